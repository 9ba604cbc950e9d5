#pragma once
// The drawing of a loaded submission-file set, straight from its records
// and the scratch job the load built: every lot's boundary records as
// lines, the job's connection lines and lot sides with their bearing and
// distance labels when asked, and at each lot's label point a cross with
// the lot number and the given area. Everything goes through the current
// output device, so the same drawing serves the window and a printer; the
// view is reached through its ActiveDrawingView interface.

#include <cstdint>
#include <string>

class ActiveDrawingView;
class VarloLot;
class VarloRecordLists;

// A world rectangle; `found` is false for a set without boundary records.
struct VarloExtent {
    double xMin = 99999999.0;
    double yMin = 99999999.0;
    double xMax = -9999999.0;
    double yMax = -9999999.0;
    bool found = false;
};

// Margin around the set's boundary records, world units.
inline constexpr double kVarloExtentMargin = 20.0;

// The extent of every given from- and to-point of every boundary record,
// widened by the margin on each side.
VarloExtent ComputeVarloExtent(const VarloRecordLists& records);

// The view's world window fitted to the set (kept as it is for a set
// without boundary records).
void FitVarloExtents(ActiveDrawingView& view);

// Draws the workspace's loaded set into the view. The first drawing in a
// view fits the world window and turns every label and the station names
// off; later ones keep both.
void DrawVarloFileSet(ActiveDrawingView& view);

// A blue cross of four pixels' half width at the point. 1.
int16_t DrawVarloPointMark(ActiveDrawingView& view, double x, double y);

// Label texts. A bearing (packed ddd.mmss) as " 45\xB0 30' 05\""; a
// distance in metres as "%.3lf"; both with " ki" for a line of kind 9.
std::string VarloBearingLabel(double packed, uint8_t lineKind);
std::string VarloDistanceLabel(double metres, uint8_t lineKind);
// "%.1lf H" for a lot given in hectares, else "%.1lf m\xB2".
std::string VarloAreaLabel(const VarloLot& lot);
// The lot number: the UPI from its tenth character on.
std::string VarloLotNumberLabel(const VarloLot& lot);
