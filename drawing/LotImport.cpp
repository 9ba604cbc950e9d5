// Filling a drawing with the job's lots, traverses and connection lines:
// one survey line per job line, styled by what the line belongs to.

#include <algorithm>
#include <string>
#include <unordered_set>

#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "compute/SurveyDefinition.h"
#include "drawing/Discrete.h"
#include "drawing/ExactPointIndex.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/LotImport.h"
#include "model/JobInfo.h"
#include "model/Marker.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/UnplacedLines.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"

SurveyLineStyle LotLineStyle(uint8_t jobLineKind) {
    // The braces fill class, type and colour in that order; a lot line keeps type 50 and colour 3
    // whatever its kind.
    return {static_cast<uint8_t>(jobLineKind == kLineDirect ? 9 : 13), 50, 3};
}

// Mode 22 shares its colour with mode 21 and its type with the remaining modes, so neither field
// alone tells the three cases apart.
SurveyLineStyle TraverseLineStyle(int16_t regionMode) {
    if (regionMode == kRegion21) return {5, 50, 1};
    if (regionMode == kRegion22) return {5, 52, 1};
    return {5, 52, 3};
}

// Class 10 and colour 2 occur in neither of the other two styles. The kind only switches the type:
// kind 2 gives {10, 50, 2}, kind 1 gives {10, 52, 2}.
SurveyLineStyle ConnectionLineStyle(uint8_t connectionKind) {
    return {10, static_cast<uint8_t>(connectionKind == 2 ? 50 : 52), 2};
}

namespace {

// Returns a new line that is neither drawn nor filed; the caller has to pass it on to
// AddSurveyLine, as the three Add methods below do.
SurveyLine* MakeSurveyLine(ReducedLine& jobLine, const SurveyLineStyle& style) {
    auto* line = new SurveyLine;
    line->BindObservedLine(&jobLine);
    line->SetLineClass(style.lineClass);
    line->SetTypeCode(style.type);
    line->SetColor(style.colour);
    return line;
}

// The job lines a drawing shows already. A job line's stamp holds only the
// last drawing that took it, so after an import into another drawing the
// stamp no longer tells; the drawing's own survey lines do.
class ShownJobLines {
public:
    // Reads the cells once, before the import adds anything; lines added afterwards become known
    // only through Take. Survey lines with observed id 0 are left out, as 0 names no job line.
    explicit ShownJobLines(const GraphicContainer& drawing) : m_id(drawing.GetId()) {
        for (const auto& [key, cell] : drawing.GetCells())
            for (const Linear* line : cell->Lines().Items())
                if (dynamic_cast<const SurveyLine*>(line) && line->GetObservedLineId() != 0)
                    m_numbers.insert(Magnitude(line->GetObservedLineId()));
    }
    // True when the line is new to the drawing; it is then stamped and
    // counted as shown.
    bool Take(ReducedLine& line) {
        // Catches a job line that comes round again in the same import, such as a side shared by
        // two lots: the first Take stamped it with this drawing's id.
        if (line.HasDrawStamp(m_id)) return false;
        const int32_t number = line.GetNumber();
        // Number 0 is neither looked up nor stored. Otherwise the first unnumbered line would
        // block all later ones; for them the stamp alone decides.
        if (number != 0 && m_numbers.count(Magnitude(number))) return false;
        line.SetDrawStamp(m_id);
        if (number != 0) m_numbers.insert(Magnitude(number));
        return true;
    }

private:
    // Widened before the sign is turned, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    static int64_t Magnitude(int32_t id) { return id < 0 ? -static_cast<int64_t>(id) : id; }

    uint32_t m_id;
    // Ids without their sign: a survey line that holds -12 and a job line numbered 12 count as the
    // same line.
    std::unordered_set<int64_t> m_numbers;
};

// A point at each station of the lines a drawing shows, of the station's
// mark (1 for a station without one), so that picks find the corners as
// they find any point. A place that holds a point already keeps it: a
// second import, or a corner shared by two lots, adds none.
class StationPoints {
public:
    explicit StationPoints(GraphicContainer& drawing) : m_drawing(drawing), m_places(drawing) {}
    void Give(const ReducedLine& line) {
        Give(line.GetFromStation());
        Give(line.GetToStation());
    }

private:
    void Give(const Station* station) {
        double x = 0.0, y = 0.0;
        // A station that is missing or has no usable coordinates is passed over; the other end of
        // the line still gets its point.
        if (!station || !station->HasCoordinates() || station->GetCoordinates(x, y) != 1) return;
        m_places.FindOrMake(x, y, [&]() -> Location* {
            const Marker* mark = station->GetMarker();
            // AddPointAt takes only the place, so the mark is handed over through the drawing's
            // current point type. The old type is put back at once, or the import would leave the
            // drawing set to the last station's mark.
            const uint8_t before = m_drawing.GetCurrentPointType();
            // A marker whose code is 0 is treated like no marker at all and gives type 1.
            m_drawing.SetCurrentPointType(mark && mark->GetCode() != 0 ? mark->GetCode() : 1);
            Discrete* point = m_drawing.AddPointAt(x, y);
            m_drawing.SetCurrentPointType(before);
            point->Draw();
            return point->GetLocation();
        });
    }

    GraphicContainer& m_drawing;
    ExactPointIndex m_places;
};

// The job lines of the definition's route, in route order.
template <class Fn>
void WalkRoute(RouteComputation& walk, const Loop& definition, Fn&& fn) {
    // The walker is shared by all definitions of an import, so the route is set anew for each one
    // before its lines are read. Null entries among the lines are passed over.
    std::string route;
    definition.GetRoute(route);
    walk.SetRoute(route);
    for (ReducedLine* line : walk.GetLines())
        if (line) fn(*line);
}

}  // namespace

int16_t GraphicContainer::AddLotSurveyLine(ReducedLine& line, const std::string& lotId) {
    SurveyLine* survey = MakeSurveyLine(line, LotLineStyle(line.GetKind()));
    // A side shared by two lots is added only once, so it bears the id of the lot that was walked
    // first.
    survey->SetName(lotId);
    survey->Draw();
    AddSurveyLine(survey);
    return 1;
}

int16_t GraphicContainer::AddTraverseSurveyLine(ReducedLine& line) {
    // The region mode comes from the workspace at the time of the import; lines drawn earlier keep
    // the style they were given then.
    SurveyLine* survey = MakeSurveyLine(line, TraverseLineStyle(theWorkspace().GetRegionMode()));
    survey->Draw();
    AddSurveyLine(survey);
    return 1;
}

int16_t GraphicContainer::AddConnectionSurveyLine(ReducedLine& line, uint8_t kind) {
    SurveyLine* survey = MakeSurveyLine(line, ConnectionLineStyle(kind));
    survey->Draw();
    AddSurveyLine(survey);
    return 1;
}

// Makes two passes, first over the lots and then over the connection lines, refilling the job's
// route list for each. Both passes share the same records of shown lines, corner points and
// unplaced lines, so a connection that is also a lot side keeps its lot style. A job without lots
// fails before the second pass, even if it has connection lines.
int16_t GraphicContainer::RetrieveLots() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    OutputDevice& device = theOutputDevice();
    RouteComputation walk(kRouteLot);
    job->BuildRouteList(kKindLot);
    // Region 21 changes the job itself before anything is drawn: each listed lot is renamed after
    // its number, so lot 12 gets the id 12L, and then every block forms its lots.
    if (theWorkspace().GetRegionMode() == kRegion21) {
        for (SurveyDefinition* definition : job->GetRouteList())
            if (auto* lot = dynamic_cast<Lot*>(definition))
                lot->SetId(Format("%dL", static_cast<int>(lot->GetLotNumber())));
        job->BuildRouteList(kKindBlock);
        for (SurveyDefinition* definition : job->GetRouteList())
            if (auto* block = dynamic_cast<Block*>(definition)) block->FormLots();
        // The route list holds blocks at this point, so the lots have to be listed again before
        // they can be walked.
        job->BuildRouteList(kKindLot);
    }
    // Tested after the blocks have had their turn, so that the answer rests on the list as it
    // stands then.
    if (job->GetRouteList().empty()) {
        job->ClearRouteLists();
        device.ShowMessageSz("No Lot Found ");
        return kFailed;
    }
    ShownJobLines shown(*this);
    StationPoints points(*this);
    UnplacedLines unplaced;
    // The lists are refilled below; walk a copy.
    const std::vector<SurveyDefinition*> lots = job->GetRouteList();
    for (SurveyDefinition* definition : lots) {
        auto* lot = dynamic_cast<Lot*>(definition);
        if (!lot) continue;
        const std::string id = lot->GetId();
        device.SetStatusText(Format("Retrieving Lot %ld", static_cast<long>(lot->GetLotNumber())));
        WalkRoute(walk, *lot, [&](ReducedLine& line) {
            // A line that fails the check gets neither a survey line nor points.
            if (!unplaced.Check(line)) return;
            if (shown.Take(line)) AddLotSurveyLine(line, id);
            // Done for lines the drawing shows already as well, so importing again can still
            // supply a corner that has no point.
            points.Give(line);
        });
    }
    job->ClearRouteLists();
    job->BuildRouteList(kKindConnectionLine);
    const std::vector<SurveyDefinition*> connections = job->GetRouteList();
    for (SurveyDefinition* definition : connections) {
        auto* connection = dynamic_cast<ConnectionLine*>(definition);
        if (!connection) continue;
        // The job may hold the line in the other direction. A connection from A to B is then found
        // as B to A and marked as reversed.
        ReducedLine* line = job->FindLine(connection->GetFromName(), connection->GetToName());
        if (!line) {
            line = job->FindLine(connection->GetToName(), connection->GetFromName());
            if (line) line->SetReversed(1);
        }
        // A connection found in neither direction is dropped here before the check, so unplaced
        // never hears of it.
        if (!line || !unplaced.Check(*line)) continue;
        if (shown.Take(*line)) AddConnectionSurveyLine(*line, connection->GetLineType());
        points.Give(*line);
    }
    job->ClearRouteLists();
    unplaced.Report("drawn");
    return kDone;
}

// Follows the lot pass of RetrieveLots without the region's preparation. The records start afresh,
// but ShownJobLines reads the drawing again, so a traverse leg already drawn as a lot side is not
// drawn twice and keeps the lot style.
int16_t GraphicContainer::ImportTraverse() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    OutputDevice& device = theOutputDevice();
    job->BuildRouteList(kKindTraverse);
    if (job->GetRouteList().empty()) {
        job->ClearRouteLists();
        device.ShowMessageSz("No TRAVERSE Found ");
        return kFailed;
    }
    ShownJobLines shown(*this);
    StationPoints points(*this);
    UnplacedLines unplaced;
    RouteComputation walk(kRouteTraverse);
    const std::vector<SurveyDefinition*> traverses = job->GetRouteList();
    for (SurveyDefinition* definition : traverses) {
        auto* traverse = dynamic_cast<Loop*>(definition);
        if (!traverse) continue;
        device.SetStatusText(Format("Retrieving Traverse %s", traverse->GetId().c_str()));
        WalkRoute(walk, *traverse, [&](ReducedLine& line) {
            if (!unplaced.Check(line)) return;
            if (shown.Take(line)) AddTraverseSurveyLine(line);
            points.Give(line);
        });
    }
    job->ClearRouteLists();
    unplaced.Report("drawn");
    return kDone;
}

// ---- The window of the imports

namespace {

// Each definition's route stations in order, ranges expanded.
template <class Fn>
void ForEachRoute(int16_t definitionKind, Fn&& fn) {
    MapObj* job = theMapObj();
    if (!job) return;
    job->BuildRouteList(definitionKind);
    const std::vector<SurveyDefinition*> list = job->GetRouteList();
    // The pointers are copied and the job's lists cleared before fn runs, so fn is free to have
    // other lists built.
    job->ClearRouteLists();
    for (SurveyDefinition* item : list) {
        // Lot derives from Loop, so this one cast lets both lots and traverses through.
        auto* definition = dynamic_cast<Loop*>(item);
        if (!definition) continue;
        std::string route, expanded;
        definition->GetRoute(route);
        // A route whose ranges cannot be expanded is skipped without a message, and fn is not
        // called for it.
        if (RouteString(route).ExpandRanges(expanded) != 1) continue;
        std::vector<std::string> stations;
        size_t start = 0;
        // Splits at the commas and drops empty pieces. For "1,2,,5" the starts are 0, 2, 4 and 5:
        // the third piece is empty, and the last one runs to the end because a failed find is cut
        // back to the length. The result is 1, 2, 5.
        while (start <= expanded.size()) {
            const size_t comma = std::min(expanded.find(',', start), expanded.size());
            if (comma > start) stations.push_back(expanded.substr(start, comma - start));
            start = comma + 1;
        }
        fn(*definition, stations);
    }
}

}  // namespace

bool ExtentOfRoutes(int16_t definitionKind, double& xMin, double& yMin, double& xMax,
                    double& yMax) {
    // The corners start crossed over, so that the first station replaces all four values. This
    // needs coordinates between -9999999.9 and 9999999.9. A single station at (500, 800) ends as
    // the box (400, 700)-(600, 900).
    constexpr double kStart = 9999999.9;
    constexpr double kMargin = 100.0;
    double x1 = kStart, y1 = kStart, x2 = -kStart, y2 = -kStart;
    bool any = false;
    // Needs no null test: ForEachRoute calls nothing when there is no job.
    MapObj* job = theMapObj();
    ForEachRoute(definitionKind, [&](Loop& definition,
                                     const std::vector<std::string>& stations) {
        if (auto* lot = dynamic_cast<Lot*>(&definition))
            theOutputDevice().SetStatusText(
                Format("Lot %ld Extent", static_cast<long>(lot->GetLotNumber())));
        else
            theOutputDevice().SetStatusText(
                Format("Traverse %s Extent", definition.GetId().c_str()));
        // Every leg's start: all but the last station.
        for (size_t i = 0; i + 1 < stations.size(); ++i) {
            // A closed route such as 1,2,3,1 loses nothing by leaving out its last entry, since
            // station 1 was visited as the first.
            const Station* station = job->FindStation(stations[i]);
            double x = 0, y = 0;
            if (!station || !station->HasCoordinates() || station->GetCoordinates(x, y) != 1)
                continue;
            x1 = std::min(x1, x);
            y1 = std::min(y1, y);
            x2 = std::max(x2, x);
            y2 = std::max(y2, y);
            any = true;
        }
    });
    if (!any) return false;
    xMin = x1 - kMargin;
    yMin = y1 - kMargin;
    xMax = x2 + kMargin;
    yMax = y2 + kMargin;
    return true;
}

// The set answers whether a name has come before, while the vector keeps the order. Routes 1,2,3,1
// and 3,2,5 give 1, 2, 3, 5.
std::vector<std::string> StationsOfRoutes(int16_t definitionKind) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    ForEachRoute(definitionKind, [&](Loop&, const std::vector<std::string>& stations) {
        for (const std::string& name : stations)
            if (seen.insert(name).second) out.push_back(name);
    });
    return out;
}

// ---- The drawing window's import commands ---------------------------------------

CadStep ImportLotCommand::Start() {
    const int16_t result = m_drawing.RetrieveLots();
    const int16_t region = theWorkspace().GetRegionMode();
    // The traverses are imported even when no lot was found, and their own result is dropped. They
    // come second, so lines shared with a lot are already in the drawing.
    if (region == kRegion21 || region == kRegion22) m_drawing.ImportTraverse();
    return CadStep::Finish(result);
}

CadStep ImportTraverseCommand::Start() { return CadStep::Finish(m_drawing.ImportTraverse()); }
