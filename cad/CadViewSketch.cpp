// The field-book sketch: the job's survey lines laid out from their
// bearings and distances (or placed at the computed coordinates) and drawn
// straight from the job store, with the traverse and lot routes over them.

#include <chrono>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/CadView.h"
#include "cad/SketchForms.h"
#include "compute/AngleMath.h"
#include "compute/Lot.h"
#include "compute/RouteDefineForm.h"
#include "compute/Traverse.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "model/UnplacedLines.h"
#include "model/Workspace.h"
#include "platform/Services.h"

namespace {

// The Workspace's sketch line options, in the View Line Option order.
enum SketchOption : int {
    kSketchMeasured = 0,
    kSketchDirect = 1,
    kSketchMean = 2,
    kSketchPo = 3,
    kSketchTraverse = 4,
    kSketchFixed = 5,
    kSketchLot = 6,
    kSketchActual = 7,
};

bool SketchOn(int option) { return theWorkspace().GetSketchLineOption(option) != 0; }

constexpr double kSketchStart = 99999999.0;
constexpr double kSketchStartMax = -9999999.0;
constexpr double kSketchMargin = 50.0;
constexpr int kSketchPasses = 500;
constexpr int kSketchPassesRegion21 = 5000;
constexpr int16_t kSketchToolBar = 101;
constexpr uint32_t kSketchMeasuredPen = 0xff0000;
constexpr uint32_t kSketchPoPen = 0xc0c0c0;
constexpr uint32_t kSketchDirectPen = 0x808000;
constexpr uint32_t kSketchMeanPen = 0x00ff00;
constexpr uint32_t kSketchTraversePen = 0xff00ff;
constexpr uint32_t kSketchFixedPen = 0x0000ff;
constexpr uint32_t kSketchLotPen = 0x000000;
constexpr int16_t kSketchFixedMarker = 15;
constexpr uint8_t kSketchRouteSymbolSize = 4;
// Esc is asked at most this often while a re-layout draws.
constexpr auto kSketchEscapePoll = std::chrono::milliseconds(20);

bool SketchPosition(const Station* station, double& x, double& y) {
    if (!station || !station->GetAltLocation()) return false;
    station->GetAltLocation()->GetXY(x, y);
    return true;
}

// The pen a line of the kind is drawn with; false when its switch is off.
// Kinds without a switch of their own keep the measured-line pen.
bool SketchPenOf(uint8_t kind, uint32_t& colour) {
    switch (kind) {
    case kLineObserved: colour = kSketchMeasuredPen; return SketchOn(kSketchMeasured);
    case kLinePO: colour = kSketchPoPen; return SketchOn(kSketchPo);
    case kLineDirectComputed: colour = kSketchDirectPen; return SketchOn(kSketchDirect);
    case kLineDirect:
    case kLineAk: colour = kSketchMeanPen; return SketchOn(kSketchMean);
    default: return true;
    }
}

}  // namespace

void CCadView::WidenSketchWindow(double x, double y) {
    ViewWindow& w = m_worldWindow;
    w.xMin = std::min(w.xMin, x);
    w.yMin = std::min(w.yMin, y);
    w.xMax = std::max(w.xMax, x);
    w.yMax = std::max(w.yMax, y);
}

void CCadView::ComputeSketchExtentsFromStations() {
    m_worldWindow = {kSketchStart, kSketchStart, kSketchStartMax, kSketchStartMax};
    int32_t counted = 0;
    if (const MapObj* job = theMapObj()) {
        for (const auto& [name, station] : job->GetStations()) {
            if (!station->HasCoordinates()) {
                station->ClearAltLocation();
                continue;
            }
            double x = 0.0, y = 0.0;
            station->GetCoordinates(x, y);
            station->SetAltCoordinates(x, y);
            WidenSketchWindow(x, y);
            ++counted;
        }
    }
    // At the computed coordinates a line to a station no computation placed
    // is not drawn: say which.
    if (const MapObj* job = theMapObj()) {
        const bool po = SketchOn(kSketchPo);
        UnplacedLines unplaced;
        for (const auto& [key, line] : job->GetLines()) {
            uint32_t colour = 0;
            if (!line || (!po && line->GetKind() == kLinePO) || !SketchPenOf(line->GetKind(), colour))
                continue;
            unplaced.Check(*line);
        }
        unplaced.Report("drawn");
    }
    if (counted == 0)
        m_worldWindow = {-kSketchMargin, -kSketchMargin, kSketchMargin, kSketchMargin};
    else
        m_worldWindow = {m_worldWindow.xMin - kSketchMargin, m_worldWindow.yMin - kSketchMargin,
                         m_worldWindow.xMax + kSketchMargin, m_worldWindow.yMax + kSketchMargin};
    RebuildSketchGrid();
}

// The passes over the lines in number order are run as one search: a
// station placed by line j in pass p lets line i place its other station in
// the same pass when i comes after j, else in pass p + 1. Taking the
// placements in (pass, line) order places every station by the same line,
// at the same position and in the same order as the passes would, at the
// cost of one heap operation per line.
void CCadView::LayOutSketch() {
    if (SketchOn(kSketchActual)) {
        ComputeSketchExtentsFromStations();
        return;
    }
    MapObj* job = theMapObj();
    if (!job) return;
    const bool po = SketchOn(kSketchPo);
    std::vector<ReducedLine*> lines;
    for (const auto& [key, line] : job->GetLines()) {
        if (!po && line->GetKind() != kLineObserved) continue;
        if (!line->GetFromStation() || !line->GetToStation()) continue;
        line->GetFromStation()->ClearAltLocation();
        line->GetToStation()->ClearAltLocation();
        lines.push_back(line.get());
    }
    std::stable_sort(lines.begin(), lines.end(), [](const ReducedLine* a, const ReducedLine* b) {
        return a->GetNumber() < b->GetNumber();
    });
    if (lines.empty()) return;

    // Stations by index, and the lines at each.
    std::unordered_map<const Station*, int32_t> index;
    std::vector<Station*> stations;
    auto indexOf = [&](Station* station) {
        auto [it, added] = index.emplace(station, static_cast<int32_t>(stations.size()));
        if (added) stations.push_back(station);
        return it->second;
    };
    std::vector<std::pair<int32_t, int32_t>> ends(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        ends[i] = {indexOf(lines[i]->GetFromStation()), indexOf(lines[i]->GetToStation())};
    std::vector<std::vector<int32_t>> at(stations.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        at[static_cast<size_t>(ends[i].first)].push_back(static_cast<int32_t>(i));
        if (ends[i].second != ends[i].first)
            at[static_cast<size_t>(ends[i].second)].push_back(static_cast<int32_t>(i));
    }

    const int64_t passes =
        theWorkspace().GetRegionMode() == kRegion21 ? kSketchPassesRegion21 : kSketchPasses;
    const int64_t count = static_cast<int64_t>(lines.size());
    // (pass, line) as one number; the first station stands before line 0
    // of pass 1.
    auto timeOf = [count](int64_t pass, int64_t line) { return pass * (count + 1) + line + 1; };
    struct Candidate {
        int64_t time;
        int32_t line;
        int32_t from;  // the placed station
        bool operator>(const Candidate& other) const { return time > other.time; }
    };
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue;
    std::vector<int64_t> placedAt(stations.size(), -1);
    std::vector<char> used(lines.size(), 0);
    auto offer = [&](int32_t station) {
        const int64_t time = placedAt[static_cast<size_t>(station)];
        const int64_t pass = time / (count + 1);
        const int64_t after = time % (count + 1) - 1;
        for (int32_t i : at[static_cast<size_t>(station)]) {
            if (used[static_cast<size_t>(i)]) continue;
            const auto [a, b] = ends[static_cast<size_t>(i)];
            const int32_t other = a == station ? b : a;
            if (placedAt[static_cast<size_t>(other)] >= 0) continue;
            const int64_t linePass = i > after ? pass : pass + 1;
            if (linePass > passes) continue;
            queue.push({timeOf(linePass, i), i, station});
        }
    };

    const bool drawing = m_flags.sketch != 0;
    bool drawStopped = false;
    auto lastPoll = std::chrono::steady_clock::now() - kSketchEscapePoll;

    m_worldWindow = {kSketchStart, kSketchStart, kSketchStartMax, kSketchStartMax};
    const int32_t first = ends.front().first;
    stations[static_cast<size_t>(first)]->SetAltCoordinates(0.0, 0.0);
    WidenSketchWindow(0.0, 0.0);
    placedAt[static_cast<size_t>(first)] = timeOf(1, -1);
    offer(first);
    while (!queue.empty()) {
        const Candidate next = queue.top();
        queue.pop();
        const auto [a, b] = ends[static_cast<size_t>(next.line)];
        const int32_t other = a == next.from ? b : a;
        used[static_cast<size_t>(next.line)] = 1;
        if (placedAt[static_cast<size_t>(other)] >= 0) continue;
        const ReducedLine& line = *lines[static_cast<size_t>(next.line)];
        double bearing = 0.0, distance = 0.0;
        line.GetValues(bearing, distance);
        if (next.from != a) ReverseBearing(bearing);
        double x0 = 0.0, y0 = 0.0, x = 0.0, y = 0.0;
        SketchPosition(stations[static_cast<size_t>(next.from)], x0, y0);
        PointFromBearingDistance(bearing, distance, x0, y0, x, y);
        Station& placed = *stations[static_cast<size_t>(other)];
        placed.SetAltCoordinates(x, y);
        placedAt[static_cast<size_t>(other)] = next.time;
        WidenSketchWindow(x0, y0);
        WidenSketchWindow(x, y);
        // A layout made again (to fit it to paper) shows itself as it goes;
        // Esc stops the drawing, never the layout.
        if (drawing && !drawStopped) {
            DrawLine(x0, y0, x, y);
            DrawStationLabel(x0, y0, stations[static_cast<size_t>(next.from)]->GetName());
            DrawStationLabel(x, y, placed.GetName());
            const auto now = std::chrono::steady_clock::now();
            if (now - lastPoll >= kSketchEscapePoll) {
                lastPoll = now;
                if (PollEscapeKey() == 0) drawStopped = true;
            }
        }
        offer(other);
    }
    m_worldWindow = {m_worldWindow.xMin - kSketchMargin, m_worldWindow.yMin - kSketchMargin,
                     m_worldWindow.xMax + kSketchMargin, m_worldWindow.yMax + kSketchMargin};
    RebuildSketchGrid();
}

void CCadView::RebuildSketchGrid() {
    m_sketchGrid = StationGrid();
    if (const MapObj* job = theMapObj()) m_sketchGrid.Build(*job, StationGrid::Positions::LaidOut);
    m_sketchGridBuilt = true;
}

int16_t CCadView::FindNearestStation(double& x, double& y, std::string& name) {
    if (!m_flags.sketch || !m_sketchGridBuilt) return ActiveDrawingView::FindNearestStation(x, y, name);
    return ::FindNearestStation(m_sketchGrid, GetPickTolerance(), x, y, name);
}

void CCadView::DrawSketch() {
    // A loaded submission-file set is drawn instead, and nothing else.
    if (ShowsVarloSet()) {
        DrawVarloFileSet();
        return;
    }
    FrameService& frame = Frame();
    if (!m_flags.sketch) {
        frame.CreateSketchBar();
        LayOutSketch();
        const ViewWindow& w = m_worldWindow;
        SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
        m_flags.sketch = 1;
    }
    frame.ShowToolBarByCode(kSketchToolBar, 1);
    ClearDisplay();
    SetDrawMode(kDrawModeDraw);
    DrawSketchLines();
    if (SketchOn(kSketchTraverse)) DrawSketchRoutes(true);
    if (SketchOn(kSketchLot)) DrawSketchRoutes(false);
    // The route being picked shows over the sketch again.
    if (m_routeBuilder.GetKind() != kNoRouteKind && !m_routeBuilder.GetStationList().empty())
        m_routeBuilder.ReplayRoute(1);
    m_port.RequestRepaint();
}

void CCadView::DrawSketchLines() {
    const MapObj* job = theMapObj();
    if (!job) return;
    const bool labels = theWorkspace().GetShowStationId() != 0;
    const bool fixed = SketchOn(kSketchFixed);
    // A defined start: kinds without a pen of their own draw with this one.
    SetPen(kSketchMeasuredPen, 0, 1, 0);
    // A name is drawn once a draw, however many lines meet at its station:
    // drawing it again at the same place shows nothing more.
    std::unordered_set<const Station*> named;
    auto name = [&](const Station* station, double x, double y) {
        if (labels && named.insert(station).second) DrawStationLabel(x, y, station->GetName());
    };
    for (const auto& [key, line] : job->GetLines()) {
        const Station* from = line->GetFromStation();
        const Station* to = line->GetToStation();
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        if (!SketchPosition(from, x1, y1)) continue;
        name(from, x1, y1);
        const bool toPlaced = SketchPosition(to, x2, y2);
        if (toPlaced) name(to, x2, y2);
        if (fixed) {
            if (from->GetStatus() == kStationFixed) {
                SetPen(kSketchFixedPen, -1, 1, 0);
                DrawMarkerSymbol(kSketchFixedMarker, x1, y1);
            }
            if (toPlaced && to->GetStatus() == kStationFixed) {
                SetPen(kSketchFixedPen, -1, 1, 0);
                DrawMarkerSymbol(kSketchFixedMarker, x2, y2);
            }
        }
        uint32_t colour = GetPenColor();
        if (!SketchPenOf(line->GetKind(), colour)) continue;
        if (colour != GetPenColor() || m_pen.style != 0 || m_pen.width != 1) SetPen(colour, 0, 1, 0);
        if (toPlaced) DrawLine(x1, y1, x2, y2);
    }
}

void CCadView::DrawSketchRoutes(bool traverses) {
    MapObj* job = theMapObj();
    if (!job) return;
    auto walk = [&](const std::string& route, const std::string& id) {
        StringList names;
        if (!RouteString(route).SplitToList(names)) return;
        bool havePrevious = false;
        double px = 0.0, py = 0.0;
        for (const std::string& name : names) {
            const Station* station = job->FindStation(name);
            if (!station) {
                Messages().MessageBox("Stn " + name + " Not Found For Trav Route " + id + " !",
                                      "Warning", MsgButtons::Ok, MsgIcon::Warning);
                return;
            }
            double x = 0.0, y = 0.0;
            if (!SketchPosition(station, x, y)) continue;
            if (traverses) {
                DrawPointSymbol(x, y);
                if (havePrevious) {
                    SetDrawMode(kDrawModeErase);
                    SetPen(kSketchMeasuredPen, 0, 1, 0);
                    DrawLine(px, py, x, y);
                    SetDrawMode(kDrawModeDraw);
                    SetPen(kSketchTraversePen, 0, 1, 0);
                    DrawLine(px, py, x, y);
                }
            } else if (havePrevious) {
                DrawLine(px, py, x, y);
            }
            px = x;
            py = y;
            havePrevious = true;
        }
    };
    if (traverses) {
        SelectSymbolSize(kSketchRouteSymbolSize);
        SetPen(kSketchTraversePen, 0, 1, 0);
        for (const auto& [id, traverse] : job->GetTraverses()) walk(traverse->GetRouteText(), traverse->GetId());
    } else {
        SetPen(kSketchLotPen, -1, 1, 0);
        for (const auto& [number, lot] : job->GetLots()) walk(lot->GetRouteText(), std::to_string(number));
    }
}

// ---- Route picking

int16_t CCadView::AskNewLotNumber(std::string& number) {
    return TheSketchDialogs().AskNewLotNumber(number);
}

RouteDefineForm* CCadView::OpenRouteDialog(RouteBuilder& builder) {
    m_routeDialog = TheSketchDialogs().OpenRouteDialog(builder);
    return m_routeDialog ? &m_routeDialog->Form() : nullptr;
}

RouteDefineForm* CCadView::GetRouteDialog() const {
    return m_routeDialog ? &m_routeDialog->Form() : nullptr;
}

void CCadView::CloseRouteDialog() {
    if (!m_routeDialog) return;
    // Cancel erases the route drawn and resets the builder.
    m_routeDialog->Form().OnCancel();
    m_routeDialog.reset();
}
