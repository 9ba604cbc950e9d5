// Filling a plan: the lot list and its text form, the lots' lines and the
// connection lines drawn from the job, a clipped copy of the drawing shown,
// and the field diagram.
//
// A job line drawn on a plan carries the plan's id as its draw stamp, so
// that a line shared by two lots is drawn once.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "compute/RouteComputation.h"
#include "drawing/Discrete.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/JobInfo.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/UnplacedLines.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/ClipRect.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

// Line classes and type codes of the lines a plan is filled with.
constexpr uint8_t kClassMeasured = 5;
constexpr uint8_t kClassConnection = 10;
constexpr uint8_t kClassLot = 13;
constexpr uint8_t kTypeSolid = 50;
constexpr uint8_t kTypeDashed = 52;
constexpr uint8_t kColourConnection = 2;
constexpr uint8_t kColourLot = 3;
// Job line kinds.
constexpr uint8_t kKindMeasured = 1;
constexpr uint8_t kKindConnection = 10;
// The field diagram's inner frame, mm inside the paper.
constexpr double kInnerFrameMm = 5.0;

// 1 stands for a station without a mark or with mark 0.
uint8_t MarkCodeOf(const Station* station) {
    const Marker* mark = station ? station->GetMarker() : nullptr;
    // Falling back to 1 keeps 0 free for a cut end: AddConnectionLines and BringLinesToStations
    // use mark 0 where a line stops without reaching its station.
    return mark && mark->GetCode() != 0 ? mark->GetCode() : 1;
}

// A null station gives false, so callers may pass what a job line returns unchecked. x and y mean
// something only after true.
bool StationXY(const Station* station, double& x, double& y) {
    return station && station->HasCoordinates() && station->GetCoordinates(x, y) == 1;
}

// A point of the plan at exactly (x, y), never one of the view's overlays.
bool HasPointAt(const GraphicContainer& plan, double x, double y) {
    Location* found = nullptr;
    // Looking in the one cell that (x, y) falls in is enough because the tolerance below is 0: a
    // match has the same coordinates and so the same key.
    const GridCode* cell = plan.FindCell(GridCode::KeyOf(x, y));
    return cell && cell->FindPointNear(x, y, found, 0.0) == kFound;
}

// The definitions of a kind, copied so that nothing the walk calls can
// empty the job's working list under it.
std::vector<SurveyDefinition*> RouteListOf(MapObj& store, int16_t kind) {
    store.BuildRouteList(kind);
    std::vector<SurveyDefinition*> list = store.GetRouteList();
    store.ClearRouteLists();
    return list;
}

}  // namespace

// ---- Lot list -----------------------------------------------------------------

void Plan::GetLotList(std::string& out) const {
    // An empty list returns before out is written, so the caller's string keeps its old text.
    if (m_lots.empty()) return;
    std::string text = Format("%ld", static_cast<long>(m_lots.front()));
    // True while numbers climb by one and the range's end is still unwritten. Lots 3, 4, 5, 9
    // start as "3", add nothing for 4 and 5, then add "-5,9", giving "3-5,9".
    bool run = false;
    for (size_t i = 1; i < m_lots.size(); ++i) {
        const int32_t number = m_lots[i];
        const int32_t previous = m_lots[i - 1];
        // Compared in 64 bits because previous + 1 would overflow an int32_t at 2147483647.
        if (static_cast<int64_t>(number) == static_cast<int64_t>(previous) + 1) {
            run = true;
        } else if (run) {
            text += Format("-%ld,%ld", static_cast<long>(previous), static_cast<long>(number));
            run = false;
        } else {
            text += Format(",%ld", static_cast<long>(number));
        }
    }
    // A range that runs to the last lot has no later number to close it, so 7, 8 gets its "-8"
    // here.
    if (run) text += Format("-%ld", static_cast<long>(m_lots.back()));
    out = text;
}

// Replaces the list by expanding ranges and splitting at commas. The old list is gone even when
// this returns 0. With the skip setting at 1 it returns 1 on an empty list, so SetLotsFromText
// still goes on to BuildLotsFromList, which then has only connection lines to add.
int16_t Plan::SetLotList(const std::string& text) {
    m_lots.clear();
    if (GetSkipInVarloFile() == 1) return 1;
    if (text.empty()) return 0;
    std::string expanded;
    if (!RouteString(text).ExpandRanges(expanded)) return 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = expanded.find(',', start);
        // For the last item comma is npos, which makes the count huge; substr cuts it to the end
        // of the string.
        const std::string item = expanded.substr(start, comma - start);
        // An empty or blank item ("1,,2", "1,2,") names no lot.
        if (item.find_first_not_of(" \t\r\n") != std::string::npos)
            m_lots.push_back(static_cast<int32_t>(std::strtol(item.c_str(), nullptr, 10)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (m_lots.empty()) return 0;
    AssignPlanNumberToLots();
    return 1;
}

int16_t Plan::SetLotsFromText(const std::string& text) {
    // The furniture first: a list that fails still leaves the sheet.
    DrawFrame();
    if (SetLotList(text) == 0) return 0;
    BuildLotsFromList();
    return 1;
}

// ---- Line features ------------------------------------------------------------

Linear* Plan::MakeLineFeature(double x1, double y1, double x2, double y2, uint8_t fromMark,
                              uint8_t toMark, uint8_t kind) {
    // The kind alone picks class, type and colour here. The line comes back drawn but not yet
    // added to the plan: each caller sets its name or job line number and then has to pass it to
    // AddLine.
    auto* line = new Linear;
    line->SetContainerId(static_cast<int16_t>(GetId()));
    if (kind == kKindConnection) {
        line->SetLineClass(kClassConnection);
        line->SetTypeCode(kTypeDashed);
        line->SetColor(kColourConnection);
    } else {
        line->SetLineClass(kClassLot);
        line->SetTypeCode(kTypeSolid);
        uint8_t colour = kColourLot;
        if (theWorkspace().GetRegionMode() == kRegion21) colour = kind == kKindMeasured ? 1 : 0;
        line->SetColor(colour);
    }
    line->SetFlag(0);
    AppendFiledPointAt(*line, fromMark, x1, y1);
    AppendFiledPointAt(*line, toMark, x2, y2);
    line->Draw();
    return line;
}

Linear* Plan::MakeJobLineFeature(const ReducedLine& job, UnplacedLines* unplaced) {
    double x1, y1, x2, y2;
    // Both ends need coordinates. If either lacks them no feature is made, the job line goes to
    // the collector when one is given, and the null result must be tested before use.
    if (!StationXY(job.GetFromStation(), x1, y1) || !StationXY(job.GetToStation(), x2, y2)) {
        if (unplaced) unplaced->Check(job);
        return nullptr;
    }
    Linear* line = MakeLineFeature(x1, y1, x2, y2, MarkCodeOf(job.GetFromStation()),
                                   MarkCodeOf(job.GetToStation()), job.GetKind());
    line->SetObservedLineId(job.GetNumber());
    return line;
}

// ---- Lots -----------------------------------------------------------------------

int16_t Plan::BuildLotsFromList() {
    MapObj* store = theMapObj();
    if (!store) return 1;
    // The stamp is what keeps a boundary shared by two lots from being drawn twice. The line takes
    // the name of the lot that comes first in m_lots, since the second lot finds it stamped.
    const auto stamp = static_cast<uint32_t>(GetId());
    UnplacedLines unplaced;
    for (const int32_t number : m_lots) {
        Lot* lot = store->FindLot(number);
        if (!lot) {
            theOutputDevice().ShowMessageCaption(
                Format("Lot %ld Not Found !", static_cast<long>(number)), "Warning");
            continue;
        }
        lot->SetPaText(m_planNumber);
        RouteComputation route(kRouteLot);
        if (route.SetRoute(lot->GetRouteText()) == 0) continue;
        for (ReducedLine* job : route.GetLines()) {
            if (!job) continue;
            job->SetRemark(m_planNumber);
            if (job->HasDrawStamp(stamp) == 1) continue;
            // Stamped before the attempt to draw, so a line without coordinates is also handed to
            // the collector once and not again for the neighbouring lot.
            job->SetDrawStamp(stamp);
            Linear* line = MakeJobLineFeature(*job, &unplaced);
            if (!line) continue;
            line->SetName(Format("%ld", static_cast<long>(number)));
            AddLine(line);
        }
    }
    // Has to follow the lots: a connection is drawn only if one of its ends falls on a point
    // already in the plan.
    AddConnectionLines(true, &unplaced);
    unplaced.Report("drawn");
    return 1;
}

void Plan::AddConnectionLines(bool areaTest, UnplacedLines* unplaced) {
    MapObj* store = theMapObj();
    if (!store) return;
    MapRegion area;
    {
        double l, b, r, t;
        GetDrawingArea(l, b, r, t);
        area.SetRect(l, b, r, t);
    }
    const auto stamp = static_cast<uint32_t>(GetId());
    // Each connection is looked up as a job line by its two station names. areaTest is true for a
    // plan built from a lot list and false for the field diagram, which relies on draw stamps
    // instead.
    for (SurveyDefinition* definition : RouteListOf(*store, kKindConnectionLine)) {
        const auto* connection = dynamic_cast<const ConnectionLine*>(definition);
        if (!connection) continue;
        ReducedLine* job = store->FindLine(connection->GetFromName(), connection->GetToName());
        if (!job) {
            // The job may hold the line under the opposite direction, so the names are tried both
            // ways round. A connection with no job line either way is passed over.
            job = store->FindLine(connection->GetToName(), connection->GetFromName());
            if (!job) continue;
            job->SetReversed(1);
        }
        double x1, y1, x2, y2;
        if (!StationXY(job->GetFromStation(), x1, y1) || !StationXY(job->GetToStation(), x2, y2)) {
            // Only a line that would meet what the plan shows is named.
            const Station* ends[] = {job->GetFromStation(), job->GetToStation()};
            // x1 and y1 serve as scratch here. One end with coordinates that falls on a plan point
            // is enough to have the line reported; otherwise it is dropped without a word.
            bool meets = false;
            for (const Station* end : ends)
                meets = meets || (StationXY(end, x1, y1) && HasPointAt(*this, x1, y1));
            if (unplaced && meets) unplaced->Check(*job);
            continue;
        }
        uint8_t fromMark = MarkCodeOf(job->GetFromStation());
        uint8_t toMark = MarkCodeOf(job->GetToStation());
        // One end inside the drawing area is enough. The line is still made to its full length,
        // but the end outside gets mark 0. In this mode the draw stamp is neither read nor set.
        if (areaTest) {
            const bool fromInside = area.ContainsPoint(x1, y1) == 1;
            const bool toInside = area.ContainsPoint(x2, y2) == 1;
            if (!fromInside && !toInside) continue;
            if (!fromInside) fromMark = 0;
            if (!toInside) toMark = 0;
        } else if (job->HasDrawStamp(stamp) == 1) {
            continue;
        }
        // Only a line that meets what the plan already shows.
        if (!HasPointAt(*this, x1, y1) && !HasPointAt(*this, x2, y2)) continue;
        if (!areaTest) job->SetDrawStamp(stamp);
        Linear* line = MakeLineFeature(x1, y1, x2, y2, fromMark, toMark, kKindConnection);
        line->SetObservedLineId(job->GetNumber());
        AddLine(line);
    }
}

// ---- Clipped copy ---------------------------------------------------------------

int16_t Plan::ClipDrawingIntoSheet(const CellMap& source) {
    double l, b, r, t;
    GetDrawingArea(l, b, r, t);
    ClipRect rect;
    rect.SetFromCorners(l, b, r, t);
    DrawFrame();
    CellRefMap cells;
    // Narrows the source to the cells that touch the area; the cutting itself is left to
    // ClipCellsToRect. Mind the order of the corners: the window is given as l, t, r, b, while the
    // rectangle above takes l, b, r, t.
    GridCode::CollectCellsInWindow(source, WorldWindow{l, t, r, b}, cells);
    ClipCellsToRect(rect, cells);
    return 1;
}

// ---- Field diagram --------------------------------------------------------------

int16_t Plan::RetrievePlanLots() {
    MapObj* store = theMapObj();
    const std::vector<SurveyDefinition*> lots =
        store ? RouteListOf(*store, kKindLot) : std::vector<SurveyDefinition*>{};
    if (lots.empty()) {
        theOutputDevice().ShowMessageSz("No Lot Found ");
        return 0;
    }
    // Three passes share this stamp: lot boundaries, then connections, then measured lines. Each
    // one skips what an earlier pass stamped, so their order decides how a line with several roles
    // is drawn.
    const auto stamp = static_cast<uint32_t>(GetId());
    std::vector<int32_t> numbers;
    // The lot line drawn for each job line, for the measured lines below.
    std::unordered_map<const ReducedLine*, Linear*> lotLines;
    UnplacedLines unplaced;
    // Stamps first, so a line that cannot be placed is not tried again by a later pass. Class and
    // type replace those MakeLineFeature chose from the kind, while the colour stays as chosen
    // there.
    auto draw = [&](ReducedLine& job, uint8_t lineClass, uint8_t type) -> Linear* {
        job.SetDrawStamp(stamp);
        Linear* line = MakeJobLineFeature(job, &unplaced);
        if (!line) return nullptr;
        line->SetLineClass(lineClass);
        line->SetTypeCode(type);
        AddLine(line);
        return line;
    };
    for (SurveyDefinition* definition : lots) {
        auto* lot = dynamic_cast<Lot*>(definition);
        if (!lot) continue;
        AddUniqueLotNumber(numbers, lot->GetLotNumber());
        theOutputDevice().SetStatusText(
            Format("Retrieving Lot %ld", static_cast<long>(lot->GetLotNumber())));
        RouteComputation route(kRouteLot);
        if (route.SetRoute(lot->GetRouteText()) == 0) continue;
        for (ReducedLine* job : route.GetLines())
            if (job && job->HasDrawStamp(stamp) == 0)
                lotLines[job] = draw(*job, kClassLot, kTypeSolid);
    }
    AddConnectionLines(false, &unplaced);
    // Goes through the whole job, so measured lines outside every lot are drawn too, dashed.
    for (const auto& [key, job] : store->GetLines()) {
        if (!job || job->GetKind() != kKindMeasured) continue;
        if (job->HasDrawStamp(stamp) == 0) {
            draw(*job, kClassMeasured, kTypeDashed);
            continue;
        }
        // Drawn already as a lot's boundary: drawn once, labelled as the
        // measured line it is.
        const auto it = lotLines.find(job.get());
        // The entry is null when the boundary could not be placed. A measured line stamped by the
        // connection pass has no entry at all and keeps its connection class.
        if (it != lotLines.end() && it->second) it->second->SetLineClass(kClassMeasured);
    }
    // A labelling run of its own: each line labelled once, whatever pass
    // labelled it last.
    theWorkspace().NextDrawPass();
    // Texts present before labelling are remembered so that only new ones change maker below. A
    // text the user placed by hand keeps its mark even though the new labels start with the same
    // one.
    const std::vector<GraphicText*> texts = TextsOnce();
    const std::unordered_set<GraphicText*> before(texts.begin(), texts.end());
    LabelAllStationIds();
    LabelFieldDiagramLines();
    LabelLotList(numbers);
    for (GraphicText* text : TextsOnce())
        if (text->GetMaker() == kMadeByHand && !before.count(text))
            text->SetMaker(kLaidByFieldDiagram);
    AddNorthArrow();
    DrawShortTitleBlock();

    double x1, y1, x2, y2;
    GetPaper(x1, y1, x2, y2);
    // Millimetres on paper become world units through the sheet factor: at a factor of 0.5 the 5
    // mm inset is 2.5 units on each side.
    const double inset = kInnerFrameMm * SheetFactor();
    const double l = x1 + inset, b = y1 + inset, r = x2 - inset, t = y2 - inset;
    AddFurnitureLine(l, b, l, t, false);
    AddFurnitureLine(l, t, r, t, false);
    AddFurnitureLine(r, t, r, b, false);
    AddFurnitureLine(r, b, l, b, false);
    unplaced.Report("drawn");
    return 1;
}

// ---- The plan's lines as the job now has them -----------------------------------

std::vector<std::string> Plan::BringLinesToStations() {
    // Works in stages: collect the lines, let each claim a place for its end points, erase the
    // lines that will change, move the points, then file and draw the lines again. Returns the
    // names of lines that could not be brought along, which also refill m_staleLines.
    std::vector<std::string> notBrought;
    if (!theMapObj()) return notBrought;
    double l, b, r, t;
    GetDrawingArea(l, b, r, t);
    ClipRect area;
    area.SetFromCorners(l, b, r, t);
    // Where each end of a line drawn from a job line stands today, by the
    // point it shares with the other lines at that corner.
    struct Target {
        double x, y;
        uint8_t mark;
        // Claimed for two places: the corner no longer tells its station.
        bool torn = false;
    };
    std::unordered_map<Location*, Target> targets;
    std::vector<Location*> order;
    std::unordered_map<Location*, std::vector<Linear*>> linesAt;
    std::vector<Linear*> lines;
    {
        // A line is listed in every cell it crosses, so it can turn up many times in this walk.
        std::unordered_set<const Linear*> seen;
        for (const auto& [key, cell] : GetCells())
            for (Linear* line : cell->Lines().Items())
                if (line && seen.insert(line).second) lines.push_back(line);
    }
    std::vector<const Linear*> unplaced;
    const auto claim = [&](Location* at, double x, double y, uint8_t mark) {
        // The first claim sets the place and the mark. A later claim for the same place changes
        // nothing, and one for another place tears the corner. The order vector keeps the result
        // independent of how the map is hashed.
        const auto [it, fresh] = targets.try_emplace(at, Target{x, y, mark});
        if (fresh)
            order.push_back(at);
        else if (it->second.x != x || it->second.y != y)
            it->second.torn = true;
    };
    for (Linear* line : lines) {
        // Recorded for every line, also those without a job line, because a line that merely
        // shares a moving corner has to be erased and refiled with it.
        for (Location* vertex : line->GetVertices())
            if (vertex) linesAt[vertex].push_back(line);
        const ReducedLine* job = line->GetObservedLine();
        const std::vector<Location*>& ends = line->GetVertices();
        // Drawn from a job line the job no longer holds (a station of it
        // deleted): it stands for nothing the job has now.
        if (!job && line->GetObservedLineId() != 0) unplaced.push_back(line);
        if (!job || ends.size() != 2 || !ends[0] || !ends[1]) continue;
        const Station* from = job->GetFromStation();
        const Station* to = job->GetToStation();
        // A negative number marks a line drawn against the job line's direction. Swapping the
        // stations makes from belong to ends[0] again.
        if (line->GetObservedLineId() < 0) std::swap(from, to);
        double x1, y1, x2, y2;
        if (!StationXY(from, x1, y1) || !StationXY(to, x2, y2)) {
            unplaced.push_back(line);
            continue;
        }
        if (line->GetFlag() != 1) {
            claim(ends[0], x1, y1, MarkCodeOf(from));
            claim(ends[1], x2, y2, MarkCodeOf(to));
            continue;
        }
        // A line the frame cuts: its part inside today, a cut end unmarked.
        std::array<double, 4> segment{x1, y1, x2, y2};
        std::array<double, 4> inside{};
        if (area.ClipSegment(segment, inside) != kClipInside) {
            unplaced.push_back(line);
            continue;
        }
        // An end that clipping left untouched is still the station. If a line from x = 0 to x =
        // 100 meets a frame at x = 60, its second end becomes 60, differs from 100 and claims mark
        // 0.
        const bool fromKept = inside[0] == x1 && inside[1] == y1;
        const bool toKept = inside[2] == x2 && inside[3] == y2;
        claim(ends[0], inside[0], inside[1], fromKept ? MarkCodeOf(from) : uint8_t{0});
        claim(ends[1], inside[2], inside[3], toKept ? MarkCodeOf(to) : uint8_t{0});
    }
    // The lines whose ends move, out of the cells they stand in now.
    std::vector<Location*> moving;
    std::vector<Linear*> touched;
    // The old cells must be noted while every point still stands in its old place. That is why all
    // lines are erased and recorded in one loop and the points move in the next; a line with two
    // moving ends would otherwise be measured half moved.
    std::unordered_map<Linear*, std::vector<int32_t>> cellsOf;
    for (Location* at : order) {
        const Target& target = targets.at(at);
        // A torn corner stays where it is and its job lines are reported, though their other ends
        // may still move.
        if (target.torn) {
            for (const Linear* line : linesAt[at])
                if (line->GetObservedLine()) unplaced.push_back(line);
            continue;
        }
        auto* point = static_cast<Discrete*>(at->GetPointFeature());
        // The corner's mark as the station has it now (a cut end none).
        if (point && target.mark != 0 && point->GetTypeCode() != 0 &&
            point->GetTypeCode() != target.mark) {
            point->ErasePoint();
            point->SetTypeCode(target.mark);
            point->DrawPoint();
        }
        double x, y;
        at->GetXY(x, y);
        // Checked after the mark, so a station that changed only its mark is redrawn without any
        // line being refiled.
        if (x == target.x && y == target.y) continue;
        moving.push_back(at);
        for (Linear* line : linesAt[at])
            if (!cellsOf.count(line)) {
                line->Erase();
                GetLineCells(*line, cellsOf[line]);
                touched.push_back(line);
            }
    }
    for (Location* at : moving) {
        const Target& target = targets.at(at);
        auto* point = static_cast<Discrete*>(at->GetPointFeature());
        if (point) {
            // The point leaves the index before its coordinates change, since its cell is found
            // from them, and AddPoint files it under the new ones.
            point->ErasePoint();
            GridCode::RemovePointFromIndex(*this, point);
        }
        at->SetXY(target.x, target.y);
        if (point) {
            AddPoint(point);
            point->DrawPoint();
        }
    }
    for (Linear* line : touched) {
        ReindexLine(line, cellsOf[line]);
        line->Draw();
    }
    // Rebuilt on each run. Numbers are stored without their sign, so direction does not matter.
    // Names are listed once: three stale lines all named "12" give three numbers here but one
    // entry in the result.
    m_staleLines.clear();
    for (const Linear* line : unplaced) {
        const long number = std::abs(static_cast<long>(line->GetObservedLineId()));
        m_staleLines.insert(static_cast<uint16_t>(number));
        const std::string name = line->GetName().empty() ? Format("%ld", number) : line->GetName();
        if (std::find(notBrought.begin(), notBrought.end(), name) == notBrought.end())
            notBrought.push_back(name);
    }
    return notBrought;
}

// Adds boundaries that the labelling run stamped but the plan does not show. It depends on the
// outlines and the draw pass that run left behind, so it must come before another pass begins.
void Plan::DrawMissingLotLines() {
    MapObj* store = theMapObj();
    if (!store || m_lotOutlines.empty()) return;
    // The job lines this run labelled (they carry its pass) that the plan
    // does not draw.
    const uint32_t pass = theWorkspace().GetDrawPass();
    // Compared by absolute number, because a line drawn in reverse carries the negative one.
    std::unordered_set<int32_t> drawn;
    for (const auto& [key, cell] : GetCells())
        for (const Linear* line : cell->Lines().Items())
            if (line && line->GetObservedLineId() != 0)
                drawn.insert(std::abs(line->GetObservedLineId()));
    std::vector<ReducedLine*> missing;
    for (const auto& [key, job] : store->GetLines())
        if (job && job->HasLabelStamp(pass) == 1 && !drawn.count(std::abs(job->GetNumber())))
            missing.push_back(job.get());
    if (missing.empty()) return;
    double l, b, r, t;
    GetDrawingArea(l, b, r, t);
    const MapRegion area(l, b, r, t);
    // The lots this run labelled, in order, with their routes' stations.
    std::vector<std::pair<int32_t, std::vector<std::string>>> routes;
    for (const auto& [number, outline] : m_lotOutlines)
        if (const Lot* lot = store->FindLot(number)) {
            std::vector<std::string> stations;
            std::string route = lot->GetRouteText();
            RouteString(route).ExpandRanges(route);
            size_t start = 0;
            for (size_t comma; (comma = route.find(',', start)) != std::string::npos; start = comma + 1)
                stations.push_back(route.substr(start, comma - start));
            stations.push_back(route.substr(start));
            routes.emplace_back(number, std::move(stations));
        }
    // Sorted by lot number, so a side shared by lots 12 and 5 is named "5" whatever order the
    // outlines came in.
    std::sort(routes.begin(), routes.end());
    for (ReducedLine* job : missing) {
        double x1, y1, x2, y2;
        // Both stations must lie inside the area, so nothing added here needs cutting at the
        // frame. Passing this test also means neither station is null when their names are read.
        if (!StationXY(job->GetFromStation(), x1, y1) || !StationXY(job->GetToStation(), x2, y2) ||
            area.ContainsPoint(x1, y1) != 1 || area.ContainsPoint(x2, y2) != 1)
            continue;
        // Named after the first lot whose route runs along it.
        const std::string& from = job->GetFromStation()->GetName();
        const std::string& to = job->GetToStation()->GetName();
        const auto holder = std::find_if(routes.begin(), routes.end(), [&](const auto& route) {
            const std::vector<std::string>& at = route.second;
            // Only neighbours in the route count, in either direction. Route "1,2,3,1" covers 1-2,
            // 2-3 and 3-1, the last because station 1 is repeated at the end.
            for (size_t i = 0; i + 1 < at.size(); ++i)
                if ((at[i] == from && at[i + 1] == to) || (at[i] == to && at[i + 1] == from))
                    return true;
            return false;
        });
        if (holder == routes.end()) continue;
        Linear* line = MakeJobLineFeature(*job);
        if (!line) continue;
        line->SetName(Format("%ld", static_cast<long>(holder->first)));
        AddLine(line);
    }
}

// The test that goes with BringLinesToStations: it changes nothing and stops at the first line
// that no longer matches. Coordinates are compared exactly, so the smallest shift of a station
// counts.
bool Plan::HasLinesOffStations() const {
    for (const auto& [key, cell] : GetCells())
        for (const Linear* line : cell->Lines().Items()) {
            const ReducedLine* job = line ? line->GetObservedLine() : nullptr;
            // Drawn from a job line the job no longer holds.
            if (line && !job && line->GetObservedLineId() != 0) return true;
            const std::vector<Location*>& ends = job ? line->GetVertices() : std::vector<Location*>{};
            // Cut lines (flag 1) are passed over because their ends may rest on the frame instead
            // of a station.
            if (!job || ends.size() != 2 || !ends[0] || !ends[1] || line->GetFlag() == 1) continue;
            const Station* from = job->GetFromStation();
            const Station* to = job->GetToStation();
            if (line->GetObservedLineId() < 0) std::swap(from, to);
            double x1, y1, x2, y2, ax, ay, bx, by;
            if (!StationXY(from, x1, y1) || !StationXY(to, x2, y2)) return true;
            ends[0]->GetXY(ax, ay);
            ends[1]->GetXY(bx, by);
            if (ax != x1 || ay != y1 || bx != x2 || by != y2) return true;
        }
    return false;
}
