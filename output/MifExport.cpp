/*
 * Writes the job's drawings as MapInfo file pairs. RunMifCommand gathers the lot regions once,
 * then hands the same set to ExportMifDrawing for each drawing with a usable name. Lines and
 * points come from the drawing itself, while regions are picked from the set by the drawing's
 * extent. A file failure travels back as a MifFileFailure and ends the command.
 */
#include "output/MifExport.h"

#include <algorithm>
#include <memory>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "drawing/GraphicContainer.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

// A missing station or location gives a default WorldPoint instead of stopping the export.
WorldPoint StationPoint(const Station* station) {
    WorldPoint point;
    if (const Location* location = station ? station->GetLocation() : nullptr)
        location->GetXY(point.x, point.y);
    return point;
}

const char* PairSuffix(int16_t kind) {
    switch (kind) {
        case kMifLines: return "_Ln";
        case kMifPoints: return "_Pt";
        default: return "_Rg";
    }
}

// These columns describe the fields of each .Mid row, so their order and number must agree with
// what the row writers put out. The "Data" that opens two of the blocks is a column name; the
// "Data" line that ends the header is added by MifHeader.
const char* ColumnBlock(int16_t kind) {
    switch (kind) {
        case kMifLines:
            return "Columns 3\nData CHAR(25) \nBearing Decimal (10, 4) \nDistance Decimal (10, 4)\n";
        case kMifPoints:
            return "Columns 3\nData CHAR(25) \nX Decimal (10, 4)\nY Decimal (10, 4)\n";
        default:
            return "Columns 5\nLot CHAR (10)\nArea Decimal (15, 6)\nUnit  CHAR(3)\n"
                   "Centroid_X Decimal (15, 6)\nCentroid_Y Decimal (15, 6)\n";
    }
}

// A report device on one file, opened: null with the reason when the file
// cannot be made.
std::unique_ptr<ReportDevice> OpenPairFile(const std::string& name, MifFileFailure& failure) {
    auto device = std::make_unique<ReportDevice>();
    device->SetFileName(name);
    if (device->OpenFile() != kDone) {
        // Name and reason are copied out here because the device is destroyed on return.
        failure = {name, device->GetFileError()};
        return nullptr;
    }
    return device;
}

}  // namespace

std::vector<MifLotRegion> CollectMifLotRegions(MapObj& store) {
    std::vector<MifLotRegion> regions;
    store.BuildRouteList(kKindLot);
    // The loop walks a vector of its own, so changes to the store's route list while lots are
    // computed do not disturb it.
    const std::vector<SurveyDefinition*> lots = store.GetRouteList();
    for (SurveyDefinition* definition : lots) {
        auto* lot = dynamic_cast<Lot*>(definition);
        if (!lot || lot->GetLotNumber() == 0) continue;
        // The mean-line-only flag and the report byte keep a lot out.
        if (lot->GetMeanLineOnly() == 1 || lot->GetReportByte() == 1) continue;
        RouteComputation route(kRouteLot);
        // Must come before the legs and the label coordinates are read, as it is handed the route
        // whose lines are used below. A lot for which it returns 0 is skipped.
        if (lot->ComputeLabelPoint(route) == 0) continue;
        const std::vector<ReducedLine*>& legs = route.GetLines();
        if (legs.empty() || !legs.front()) continue;
        MifLotRegion region;
        region.lotNumber = lot->GetLotNumber();
        lot->GetArea(region.area);
        region.centreX = lot->GetLabelEasting();
        region.centreY = lot->GetLabelNorthing();
        region.ring.reserve(legs.size() + 1);
        // A reversed leg is walked from its to-station to its from-station. Legs A-B, C-B reversed
        // and C-A give the ring A, B, C, A: one point more than there are legs. A null leg still
        // adds a default point, so that count holds.
        const ReducedLine& first = *legs.front();
        region.ring.push_back(
            StationPoint(first.GetReversed() ? first.GetToStation() : first.GetFromStation()));
        for (const ReducedLine* leg : legs)
            region.ring.push_back(leg ? StationPoint(leg->GetReversed() ? leg->GetFromStation()
                                                                        : leg->GetToStation())
                                      : WorldPoint{});
        regions.push_back(std::move(region));
    }
    store.ClearRouteLists();
    return regions;
}

// The label point alone decides: a lot reaching into the extent is left out when its label point
// lies outside, and a point on the edge counts as inside. The corners may come in either order.
// Region and row are written together because MapInfo matches the objects of a .Mif to the rows of
// its .Mid by position.
void WriteMifLotRegions(std::span<const MifLotRegion> regions, double x1, double y1, double x2,
                        double y2, ReportDevice& mif, ReportDevice& mid) {
    for (const MifLotRegion& region : regions) {
        const double cx = region.centreX;
        const double cy = region.centreY;
        if (cx < std::min(x1, x2) || cx > std::max(x1, x2) || cy < std::min(y1, y2) ||
            cy > std::max(y1, y2))
            continue;
        mif.WriteMifRegion(region.ring, cx, cy);
        mid.WriteMidRegionRow(region.lotNumber, region.area, cx, cy);
    }
}

std::string MifHeader(const GraphicContainer& drawing, int16_t kind) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    drawing.GetExtent(x1, y1, x2, y2);
    std::string header = "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\n";
    header += Format("CoordSys NonEarth Units \"m\" Bounds (%.2lf, %.2lf) (%.2lf, %.2lf)\n", x1, y1,
                     x2, y2);
    header += ColumnBlock(kind);
    header += "Data\n\n";
    return header;
}

// Each count takes its own singular, and a count of zero is dropped with its comma: 1 line and 12
// texts give "1 line, 12 texts", no lines and 1 text give "1 text".
std::string MifLeftOutText(const GraphicContainer& drawing) {
    int64_t lines = 0, texts = 0;
    drawing.CountMifLeftOut(lines, texts);
    if (lines == 0 && texts == 0) return {};
    std::string parts;
    if (lines > 0) parts = Format("%lld %s", static_cast<long long>(lines), lines == 1 ? "line" : "lines");
    if (texts > 0)
        parts += Format("%s%lld %s", parts.empty() ? "" : ", ", static_cast<long long>(texts),
                        texts == 1 ? "text" : "texts");
    return drawing.GetName() + " : " + parts + " not exported\n";
}

std::string MifFileName(const std::string& base, int16_t kind) {
    return base + PairSuffix(kind) + ".Mif";
}

std::string MidFileName(const std::string& base, int16_t kind) {
    return base + PairSuffix(kind) + ".Mid";
}

int16_t ExportMifDrawing(const std::string& base, GraphicContainer& drawing,
                         std::span<const MifLotRegion> regions, MifFileFailure* failure) {
    // Takes the failure when the caller passed no place for it, so the code below can fill
    // `failed` without a null test.
    MifFileFailure local;
    MifFileFailure& failed = failure ? *failure : local;
    for (int16_t kind : {kMifLines, kMifPoints, kMifRegions}) {
        std::unique_ptr<ReportDevice> mif = OpenPairFile(MifFileName(base, kind), failed);
        if (!mif) return kFailed;
        std::unique_ptr<ReportDevice> mid = OpenPairFile(MidFileName(base, kind), failed);
        if (!mid) return kFailed;
        mif->WriteText(MifHeader(drawing, kind));
        if (kind == kMifRegions) {
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            drawing.GetExtent(x1, y1, x2, y2);
            WriteMifLotRegions(regions, x1, y1, x2, y2, *mif, *mid);
        } else {
            drawing.WriteMifRegions(*mif, *mid, kind);
        }
        // Both files are closed before the next pair is begun, and the result of closing is
        // checked, since a file that opened well can still fail here. Name and reason are read
        // while the device is alive.
        for (ReportDevice* device : {mif.get(), mid.get()}) {
            if (device->CloseFile() != kDone) {
                failed = {device->GetFileName(), device->GetFileError()};
                return kFailed;
            }
        }
    }
    return kDone;
}

int16_t RunMifCommand() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    FrameWaitCursor wait;
    OutputDevice& screen = theOutputDevice();
    // Collected once before the loop, as the regions belong to the job and not to one drawing;
    // each drawing's extent then filters them.
    const std::vector<MifLotRegion> regions = CollectMifLotRegions(*store);
    const std::string& folder = theWorkspace().GetJobFolder();
    std::string leftOut;
    {
        // Each drawing is shown while it writes itself; the view gets its
        // own drawing back on every way out.
        ShownDrawingSwitch shown(TheDrawingView());
        for (const auto& [name, drawing] : store->GetGraphicContainers()) {
            if (!drawing) continue;
            const std::string& drawingName = drawing->GetName();
            // One suffixed name is enough to test for all six files: the suffixes are equally long
            // and differ only in letters.
            if (!SafeFileName(drawingName) || !SafeFileName(drawingName + "_Ln.Mif")) {
                screen.ShowMessageCaption(Format("The drawing name %s cannot be used as a file name !",
                                                 drawingName.c_str()),
                                          "Warning");
                continue;
            }
            shown.Show(drawing.get());
            leftOut += MifLeftOutText(*drawing);
            MifFileFailure failure;
            // Unlike an unusable name, which skips one drawing, a failed file ends the whole
            // command. Files of earlier drawings stay, and the left-out text gathered so far is
            // not shown.
            if (ExportMifDrawing(folder + "/" + drawingName, *drawing, regions, &failure) !=
                kDone) {
                screen.ShowMessageCaption(FileNotWrittenText(failure.fileName, failure.reason),
                                          "Warning");
                return kFailed;
            }
        }
    }
    Messages().Beep(kBeepDefault);
    screen.ShowMessageCaption("Mif File Generated !", "Info");
    // What the files could not hold is said after, in a box of its own.
    if (!leftOut.empty()) {
        // Every entry ends in a line feed, so this drops just the last one and the box does not
        // end in a blank line.
        leftOut.pop_back();
        screen.ShowMessageCaption(leftOut, "Warning");
    }
    return kDone;
}
