// Computing a lot: area, perimeter, misclosure and precision ratio over its
// boundary route, the true area through its special lot, coordinates for
// fresh stations, island lots, and the PA text of its lines.

#include <algorithm>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "model/RouteString.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

// Marks a lot as computing for as long as its computation runs, so that a
// cycle of special lots stored in the job ends instead of recursing.
class ComputingMark {
public:
    explicit ComputingMark(bool& mark) : m_mark(mark) { m_mark = true; }
    ~ComputingMark() { m_mark = false; }
    ComputingMark(const ComputingMark&) = delete;
    ComputingMark& operator=(const ComputingMark&) = delete;

private:
    bool& m_mark;
};

}  // namespace

int16_t Lot::Compute() {
    if (m_computing) {
        theOutputDevice().SetErrorText(
            Format("Special Lot Loop At Lot %ld !", static_cast<long>(m_lotNumber)));
        return kFailed;
    }
    ComputingMark mark(m_computing);
    // The sheet-group fields are left alone: a head that a later lot's
    // special lot recomputes keeps the group gathered so far.
    RouteComputation route(kRouteLot);
    ClearBoundaryLines();
    if (!route.SetRouteCopyLines(m_boundaryLines, GetRouteText())) return kFailed;
    // A ring that went on past a missing line is no boundary: the lot keeps
    // the results it had.
    if (route.HasSkippedPair()) {
        ClearBoundaryLines();
        return kFailed;
    }
    RouteHeader& header = *route.GetHeader();
    header.m_lotNumber = m_lotNumber;
    route.ComputeLotArea();
    m_area = header.m_area;
    m_perimeter = header.m_totalDistance;
    m_precisionRatio = header.m_precisionRatio;
    m_miscloseNorth = header.m_sumLatitudes;
    m_miscloseEast = header.m_sumDepartures;

    if (ComputeSpecialLot() != kDone) return kFailed;

    if (theWorkspace().GetAutoSearch() == 0) {
        if (!route.TraverseCoordinates()) return kFailed;
        route.StoreFreshStations();
    }
    return kDone;
}

int16_t Lot::ComputeSpecialLot() {
    if (!m_specialLot) return kDone;
    m_specialLot->SetArea(m_area);
    if (m_specialLot->Compute() != kDone) return kFailed;
    m_area = m_specialLot->GetArea();
    m_specialLot->WriteLotSheet();
    return kDone;
}

int16_t Lot::ComputeIslandLot() { return ComputeIslandArea() != kFailed ? kDone : kFailed; }

int16_t Lot::ComputeIslandArea() {
    const std::string& text = GetRouteText();
    if (text.empty()) {
        theOutputDevice().ShowMessageCaption(
            Format("Empty Station List For Lot %d !", static_cast<int>(m_lotNumber)), "Warning");
        return kFailed;
    }
    StringList stations;
    if (!RouteString(text).SplitToList(stations)) return kFailed;

    std::vector<std::string> loop;
    std::string loopRoute;
    bool first = true;
    // Kept aside until every loop has computed, so a failing loop leaves
    // the lot's previous results.
    double area = 0;
    double perimeter = 0;
    int32_t ratio = 0;
    for (const std::string& station : stations) {
        const bool closes = std::find(loop.begin(), loop.end(), station) != loop.end();
        if (!loopRoute.empty()) loopRoute += ',';
        loopRoute += station;
        if (!closes) {
            loop.push_back(station);
            continue;
        }
        RouteComputation route(kRouteLot);
        if (!route.SetRoute(loopRoute) || route.HasSkippedPair()) return kFailed;
        RouteHeader& header = *route.GetHeader();
        header.m_lotNumber = m_lotNumber;
        route.ComputeLotArea();
        if (first) {
            area = header.m_area;
            perimeter = header.m_totalDistance;
            ratio = header.m_precisionRatio;
            first = false;
        } else {
            area -= header.m_area;
        }
        loop.clear();
        loopRoute.clear();
    }
    m_area = area;
    if (!first) {
        m_perimeter = perimeter;
        m_precisionRatio = ratio;
    }
    return kDone;
}

void Lot::SetLinesPaText() {
    RouteComputation route(kRouteLot);
    if (!route.SetRoute(GetRouteText())) return;
    for (ReducedLine* line : route.GetLines())
        if (line) line->SetRemark(m_paText);
}
