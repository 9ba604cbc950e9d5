#pragma once
// The MapInfo export: every drawing of the job as three pairs of .Mif and
// .Mid files (lines, points, lot regions) in the job folder. Each file is a
// report device of its own, written out atomically; the current output
// device stays the screen device.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/ActiveView.h"

class GraphicContainer;
class MapObj;
class ReportDevice;

// The pairs, as the drawings' MapInfo writer numbers them.
enum MifPairKind : int16_t { kMifLines = 1, kMifPoints = 2, kMifRegions = 3 };

// One lot of the job as a region: its closed ring (first leg's start, then
// the end of every leg) and its label point.
struct MifLotRegion {
    int32_t lotNumber = 0;
    double area = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    std::vector<WorldPoint> ring;
};

// The job's lots by number that can be written: a lot number, neither
// exclusion flag, a route that can be set. The route list is refreshed and
// left empty.
std::vector<MifLotRegion> CollectMifLotRegions(MapObj& store);

// The regions whose label point lies within the extent, each as a region
// object and its row.
void WriteMifLotRegions(std::span<const MifLotRegion> regions, double x1, double y1, double x2,
                        double y2, ReportDevice& mif, ReportDevice& mid);

// The .Mif header of a pair with the drawing's extent and its column block.
std::string MifHeader(const GraphicContainer& drawing, int16_t kind);

// What the pairs of the drawing leave out, one line ending in a line feed
// ("DXF_A : 3 lines, 12 texts not exported\n"): lines without two vertices
// of their own (the survey lines drawn between stations) and texts, which
// no pair holds. Empty when nothing is left out.
std::string MifLeftOutText(const GraphicContainer& drawing);

// The file names of a pair: base + "_Ln.Mif" / "_Ln.Mid" and so on.
std::string MifFileName(const std::string& base, int16_t kind);
std::string MidFileName(const std::string& base, int16_t kind);

// Why an export stopped: the file that could not be made or written, and
// the system's reason.
struct MifFileFailure {
    std::string fileName;
    std::string reason;
};

// The six files of one drawing under `base` (job folder "/" drawing name),
// the lot regions taken from `regions`. 1 when all six were written; 0 at
// the first file that could not be, which `failure` then names (the files
// written before it stay, that one keeps its old content).
int16_t ExportMifDrawing(const std::string& base, GraphicContainer& drawing,
                         std::span<const MifLotRegion> regions, MifFileFailure* failure = nullptr);

// The drawing window's MIF command over every drawing of the job, each shown
// in the active view while it is written. 1 when all files were written
// (then "Mif File Generated !", and in a second box what the files left
// out); 0 when a file failed, the command then
// stopping with a warning. A drawing whose name cannot be a file name is
// warned about and left out.
int16_t RunMifCommand();
