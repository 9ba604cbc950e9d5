// The route engine's line-chain search: chains of job lines between two
// stations over the program-wide line network, the generated direct lines
// made from them, and lines made from station coordinates.
//
// The searches are breadth first without marking queued stations, with
// fixed expansion limits and a fixed neighbour order. They decide which
// chains are found, and so which generated direct lines (and numbers) a job
// gets: keep them exactly as they are.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/DirectLine.h"
#include "compute/LineNetwork.h"
#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

constexpr int kChainExpansions = 300;
constexpr int kStraightExpansions = 50;
// Packed bearings of a straight chain may differ by this much.
constexpr double kStraightTolerance = 0.0001;
// The computation-mode byte that takes the two stations as the route.
constexpr uint8_t kPlainRoute = 1;
// The largest direct-line counter.
constexpr int kMaxDirectLineNumber = 0xFFFF;

// One queued station of a search. The path is kept as the node it was
// queued from, so names of any length cost nothing until a chain is found.
struct ChainNode {
    int32_t m_station = LineNetwork::kNoStation;
    int32_t m_parent = -1;  // -1: queued in the first expansion
    double m_bearing = 0.0;  // straight chains: bearing of the line that reached it
};

// The stations of the node's path, from the first queued one, joined by
// commas.
std::string PathOf(const std::vector<ChainNode>& nodes, int32_t index, const LineNetwork& net) {
    std::vector<int32_t> stations;
    for (int32_t at = index; at >= 0; at = nodes[static_cast<size_t>(at)].m_parent)
        stations.push_back(nodes[static_cast<size_t>(at)].m_station);
    std::string path;
    for (auto it = stations.rbegin(); it != stations.rend(); ++it) {
        if (!path.empty()) path += ',';
        path += net.GetName(*it);
    }
    return path;
}

bool IsRealLine(uint8_t kind) { return kind == kLineObserved || kind == kLineAk || kind == kLinePO; }

bool HasStatus(const Station* station) {
    return station && station->GetStatus() != kStationFresh;
}

ReducedLine* LineEitherWay(MapObj& store, const std::string& a, const std::string& b) {
    ReducedLine* line = store.FindLine(a, b);
    return line ? line : store.FindLine(b, a);
}

bool HasDirectLineBetween(const MapObj& store, const std::string& a, const std::string& b) {
    return store.FindDirectLineByEnds(a, b) || store.FindDirectLineByEnds(b, a);
}

// A generated direct line "%dA" over the route, filed in the job. An id the
// job holds already (after a counter was set back) is passed over, so an
// existing definition is never replaced.
int16_t MakeGeneratedDirectLine(const std::string& route) {
    MapObj* store = theMapObj();
    JobInfo* info = theWorkspace().GetJobInfo();
    if (!store || !info) return kFailed;
    std::string id;
    for (int tries = 0;; ++tries) {
        if (tries > kMaxDirectLineNumber) return kFailed;
        id = Format("%dA", static_cast<int>(info->NextDirectLineNumber()));
        if (!store->FindDirectLine(id)) break;
    }
    auto line = std::make_unique<DirectLine>(id);
    line->SetRoute(route);
    if (!line->AddToJob()) return kFailed;
    line.release();  // the job store owns it now
    return kDone;
}

}  // namespace

int16_t RouteComputation::MakeGeneratedDirectLine(const std::string& route) {
    return ::MakeGeneratedDirectLine(route);
}

// ---- The line network

void RouteComputation::BuildLineNetwork(int16_t filter) { TheLineNetwork().Build(filter); }

void RouteComputation::ResetLineNetwork() { TheLineNetwork().Reset(); }

// ---- Searches

int16_t RouteComputation::SearchLineChain(std::string& route, const std::string& from,
                                          const std::string& to) {
    const LineNetwork& net = TheLineNetwork();
    const int32_t target = net.FindStation(to);
    int32_t station = net.FindStation(from);
    std::vector<ChainNode> nodes;
    size_t head = 0;
    int32_t current = -1;
    std::unordered_set<int32_t> expanded;
    if (station != LineNetwork::kNoStation) expanded.insert(station);
    for (int expansion = 0; expansion < kChainExpansions; ++expansion) {
        if (station != LineNetwork::kNoStation) {
            for (const int32_t next : net.GetNeighbours(station)) {
                if (expanded.count(next)) continue;
                if (next == target) {
                    // A single line is no chain: the target counts from the
                    // second expansion on.
                    if (current < 0) continue;
                    route = from + "," + PathOf(nodes, current, net) + "," + to;
                    return kDone;
                }
                nodes.push_back({next, current, 0.0});
            }
            expanded.insert(station);
        }
        if (head == nodes.size()) return kFailed;
        current = static_cast<int32_t>(head++);
        station = nodes[static_cast<size_t>(current)].m_station;
    }
    return kFailed;
}

int16_t RouteComputation::SearchStraightChain(std::string& route, const std::string& from,
                                              const std::string& to) {
    const LineNetwork& net = TheLineNetwork();
    const int32_t target = net.FindStation(to);
    int32_t station = net.FindStation(from);
    std::vector<ChainNode> nodes;
    size_t head = 0;
    int32_t current = -1;
    double reference = 0.0;
    std::unordered_set<int32_t> expanded;
    if (station != LineNetwork::kNoStation) expanded.insert(station);
    for (int expansion = 0; expansion < kStraightExpansions; ++expansion) {
        if (station != LineNetwork::kNoStation) {
            for (const int32_t next : net.GetNeighbours(station)) {
                if (expanded.count(next)) continue;
                double bearing = 0.0;
                if (current >= 0) {
                    // Packed numbers compared as numbers, not as angles,
                    // but across north when they lie either side of it.
                    if (!GetLineBearingTo(net.GetName(station), net.GetName(next), bearing)) continue;
                    if (PackedBearingGap(bearing, reference) > kStraightTolerance) continue;
                }
                if (next == target) {
                    if (current < 0) continue;
                    route = PathOf(nodes, current, net) + "," + to;
                    return kDone;
                }
                nodes.push_back({next, current, bearing});
            }
            expanded.insert(station);
        }
        if (head == nodes.size()) return kFailed;
        current = static_cast<int32_t>(head++);
        ChainNode& node = nodes[static_cast<size_t>(current)];
        station = node.m_station;
        if (node.m_parent < 0) {
            // The first line sets the chain's bearing.
            double first = 0.0;
            GetLineBearingTo(from, net.GetName(station), first);
            node.m_bearing = first;
        }
        reference = node.m_bearing;
    }
    return kFailed;
}

namespace {

// A to b, else b to a turned round.
int16_t SearchBothWays(std::string& route, const std::string& a, const std::string& b) {
    if (RouteComputation::SearchLineChain(route, a, b)) return kDone;
    std::string back;
    if (!RouteComputation::SearchLineChain(back, b, a)) return kFailed;
    RouteComputation::ReverseRoute(back);
    route = back;
    return kDone;
}

}  // namespace

int16_t RouteComputation::SearchAnyLineChain(std::string& route, const std::string& a,
                                             const std::string& b) {
    BuildLineNetwork(kLineFilterAll);
    return SearchBothWays(route, a, b);
}

int16_t RouteComputation::SearchFieldLineChain(std::string& route, const std::string& a,
                                               const std::string& b) {
    LineNetwork& net = TheLineNetwork();
    if (!net.IsBuilt()) {
        net.Build(kLineObserved);
        net.ClearBuiltFlag();
        net.Build(kLinePO);
    }
    return SearchBothWays(route, a, b);
}

int16_t RouteComputation::SearchPOLineChain(std::string& route, const std::string& a,
                                            const std::string& b) {
    BuildLineNetwork(kLinePO);
    return SearchBothWays(route, a, b);
}

int16_t RouteComputation::ReverseRoute(std::string& route) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t comma = route.find(',', start);
        names.push_back(route.substr(start, comma == std::string::npos ? std::string::npos
                                                                       : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::string out;
    out.reserve(route.size());
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) out += ',';
        out += *it;
    }
    route = std::move(out);
    return kDone;
}

int16_t RouteComputation::GetLineBearingTo(const std::string& p, const std::string& q,
                                           double& bearing) {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    if (ReducedLine* line = store->FindLine(p, q)) {
        bearing = line->GetBearing().GetValue();
        return kDone;
    }
    if (ReducedLine* line = store->FindLine(q, p)) {
        line->SetReversed(1);
        bearing = line->GetBearing().GetReverseValue();
        return kDone;
    }
    return kFailed;
}

int16_t RouteComputation::GetLineBearingBetween(const std::string& p, const std::string& q,
                                                double& bearing) {
    return GetLineBearingTo(p, q, bearing);
}

int16_t RouteComputation::SearchLineRoute(std::string& route, const std::string& a,
                                          const std::string& b) {
    BuildLineNetwork(kLineFilterAll);
    if (SearchStraightChain(route, a, b)) return kDone;
    std::string back;  // y1,...,a
    if (!SearchStraightChain(back, b, a)) return kFailed;
    ReverseRoute(back);  // a,...,y1
    const size_t comma = back.find(',');
    route = (comma == std::string::npos ? std::string() : back.substr(comma + 1)) + "," + b;
    return kDone;
}

// ---- Direct lines

int16_t RouteComputation::EnsureDirectLine(const std::string& a, const std::string& b) {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    if (const ReducedLine* line = LineEitherWay(*store, a, b)) {
        const uint8_t kind = line->GetKind();
        if (IsRealLine(kind)) return kEnsureRealLine;
        if (kind == kLineDirect || kind == kLineAdopted) return kDone;
    }
    return ConfigureDirectLine(a, b);
}

int16_t RouteComputation::AutoSearchDirectLine(const std::string& a, const std::string& b) {
    const int16_t result =
        theWorkspace().GetDLDefine() ? EnsureDirectLine(b, a) : EnsureDirectLine(a, b);
    if (result) return result;
    // The main frame's error beep: heard with no drawing window open.
    Messages().Beep();
    const std::string failed =
        Format("Auto Search For Direct Line  %8s  -  %8s  Failed!", a.c_str(), b.c_str());
    ComputationLog().AddReportLineColor(failed, kReportLineRed);
    ComputationLog().AddReportLine("Please Define The Route Manually !");
    return theOutputDevice().AskYesNo(failed + "\nContinue ?", "Warning") == kYes ? kDone
                                                                                 : kFailed;
}

int16_t RouteComputation::ConfigureDirectLine(const std::string& a, const std::string& b) {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    if (HasDirectLineBetween(*store, a, b)) return kDone;
    theOutputDevice().SetStatusText("Configuring Direct Line.....");
    std::string chain;
    const int16_t found = theWorkspace().GetSurveyMode() == kSurveyMode2
                              ? SearchAnyLineChain(chain, a, b)
                              : SearchFieldLineChain(chain, a, b);
    if (!found) return kFailed;
    return MakeGeneratedDirectLine(chain);
}

int16_t RouteComputation::ConfigureDirectLineStr(const std::string& a, const std::string& b) {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    if (store->FindDirectLineBetween(a, b) || store->FindDirectLineBetween(b, a)) return kDone;
    theOutputDevice().SetStatusText("Configuring Direct Line.....");
    std::string chain;
    if (theWorkspace().GetComputationMode() == kPlainRoute)
        chain = a + "," + b;
    else if (!SearchFieldLineChain(chain, a, b))
        return kFailed;
    return MakeGeneratedDirectLine(chain);
}

// ---- Route ends and lines from coordinates

int16_t RouteComputation::SetRouteEnds(const std::string& route) {
    StringList names;
    if (!RouteString(route).SplitToList(names) || !names.GetHead()) {
        theOutputDevice().SetErrorText("Invalid Route defination");
        return kFailed;
    }
    m_startStation = names.GetHead()->text;
    m_endStation = names.GetTail()->text;
    return kDone;
}

int16_t RouteComputation::EnsureEndLine(const std::string& route, uint8_t kind) {
    if (!SetRouteEnds(route)) return kFailed;
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    if (LineEitherWay(*store, m_startStation, m_endStation)) return kDone;
    auto line = std::make_unique<ReducedLine>();
    line->SetKind(kind);
    line->SetFromStation(m_endStation);
    line->SetToStation(m_startStation);
    line->SetNumber(0);
    if (!line->AddToJob()) return kFailed;
    line.release();  // the job store owns it now
    return kDone;
}

int16_t RouteComputation::SetLineFromCoordinates(ReducedLine& line) {
    const Station* from = line.GetFromStation();
    const Station* to = line.GetToStation();
    if (!from || !to || !from->GetLocation() || !to->GetLocation()) return kFailed;
    if (!HasStatus(from) && !HasStatus(to)) return kFailed;
    double e1 = 0.0, n1 = 0.0, e2 = 0.0, n2 = 0.0;
    from->GetCoordinates(e1, n1);
    to->GetCoordinates(e2, n2);
    double packed = 0.0;
    double distance = 0.0;
    BearingDistanceDms(e1, n1, e2, n2, packed, distance);
    double bearing = RoundBearing(packed);
    if (bearing >= 360.0) bearing -= 360.0;
    line.SetBearing(bearing, kAnglePacked);
    line.SetDistance(RoundToJobDecimals(distance), kMetre);
    return kDone;
}

int16_t RouteComputation::CreateLineFromCoordinates(const std::string& a, const std::string& b) {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    ReducedLine* line = LineEitherWay(*store, a, b);
    std::unique_ptr<ReducedLine> made;  // a new line stays ours until it is filed
    if (!line) {
        made = std::make_unique<ReducedLine>();
        made->SetFromStation(a);
        made->SetToStation(b);
        made->SetNumber(0);
        line = made.get();
    } else if (line->GetKind() == kLineObserved) {
        return kEnsureRealLine;
    }
    // AK and adopted lines keep their own values; the coordinate values go
    // only into the closing leg.
    const bool keepValues =
        !made && (line->GetKind() == kLineAk || line->GetKind() == kLineAdopted);
    const double keptBearing = line->GetBearing().GetValue();
    const double keptDistance = line->GetDistance().GetMetres();

    if (!HasStatus(line->GetFromStation()) || !HasStatus(line->GetToStation())) {
        const std::string text = Format("%-s-%-s Coordinates not defined !!", a.c_str(), b.c_str());
        ComputationLog().AddReportLineColor(text, kReportLineRed);
        theOutputDevice().ShowMessageCaption(text, "Error");
        return kFailed;
    }
    if (!SetLineFromCoordinates(*line)) return kFailed;
    // The kind changes only once the line holds the coordinate values, so a
    // failed refresh leaves an existing line as it was.
    if (!keepValues) line->SetKind(kLineDirect);
    if (made) store->AddLine(made.release());

    FreeLegs();
    if (!CreateHeader()) return kFailed;
    m_endStation = line->GetFromName();
    m_startStation = line->GetToName();
    RouteLeg* spare = SpareLeg();
    spare->m_bearing = line->GetBearing().GetValue();
    spare->m_distance = line->GetDistance().GetMetres();
    if (keepValues) {
        line->SetBearing(keptBearing, kAnglePacked);
        line->SetDistance(keptDistance, kMetre);
    }
    return kDone;
}

int16_t RouteComputation::CreateLineFromCoordinatesStr(const std::string& a,
                                                       const std::string& b) {
    return CreateLineFromCoordinates(a, b);
}

void RouteComputation::RecomputeDirectLines() {
    MapObj* store = theMapObj();
    if (!store) return;
    std::vector<ReducedLine*> lines;
    for (const auto& [key, line] : store->GetLines())
        if (line->GetKind() == kLineDirect) lines.push_back(line.get());
    std::stable_sort(lines.begin(), lines.end(), [](const ReducedLine* x, const ReducedLine* y) {
        return x->GetNumber() < y->GetNumber();
    });
    for (ReducedLine* line : lines) SetLineFromCoordinates(*line);
}
