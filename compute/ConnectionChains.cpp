// Batch operations over many job lines: connection-line chains (lines that
// continue each other are reported as one block) and radiation lines
// (coordinates carried along measured lines until nothing more can be
// computed).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/ConnectionLine.h"
#include "compute/RouteComputation.h"
#include "model/Angle.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// Packed bearings of a straight connection chain may differ by this much.
constexpr double kChainTolerance = 0.00001;
// The route type the radiation lines are computed with: their latitudes and
// departures are rounded as a traverse's.
constexpr int16_t kRouteRadiation = 1;
// Passes over the lines that could not be computed yet.
constexpr int kRadiationPasses = 21;

}  // namespace

int16_t RouteComputation::AddConnectionLineStr(const std::string& from, const std::string& to) {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    ReducedLine* line = store->FindLine(from, to);
    if (!line) {
        line = store->FindLine(to, from);
        if (!line) return kFailed;
        line->SetReversed(1);
    }
    if (theWorkspace().GetSurveyMode() == kSurveyMode1)
        ComputationLog().AddReportLine(
            Format("Connection Line    %8s   -   %-8s", from.c_str(), to.c_str()));

    const Angle& effective = line->GetEffectiveBearing();
    const double bearing = line->GetReversed() ? effective.GetReverseValue() : effective.GetValue();
    if (from != m_endStation || !m_header) {
        // The line does not continue the chain: the chain is complete.
        if (m_header) {
            WriteConnectionLineReport();
            FreeLegs();
        }
        m_chainBearing = bearing;
        m_straightChain = 1;
        if (!CreateHeader()) return kFailed;
    }
    if (!AddLeg(*line)) return kFailed;
    // Taken across north: a chain running north stays straight whichever
    // side of north its bearings fall.
    if (PackedBearingGap(bearing, m_chainBearing) > kChainTolerance) m_straightChain = 0;
    if (m_header->m_legCount == 1) m_startStation = from;
    m_endStation = to;
    return kDone;
}

int16_t RouteComputation::AddConnectionLine(const std::string& from, const std::string& to) {
    if (!AddConnectionLineStr(from, to)) return kFailed;
    // The report device repeats this text in the headings of the chain.
    theOutputDevice().AddFieldBooks(m_heading);
    return kDone;
}

void ComputeRadiationLines() {
    MapObj* store = theMapObj();
    if (!store) return;
    RouteComputation route(kRouteRadiation);
    std::vector<ReducedLine*> lines;
    for (const auto& [key, line] : store->GetLines())
        if (line->GetKind() == kLineObserved) lines.push_back(line.get());
    std::stable_sort(lines.begin(), lines.end(), [](const ReducedLine* a, const ReducedLine* b) {
        return a->GetNumber() < b->GetNumber();
    });

    std::vector<ReducedLine*> pending;
    for (ReducedLine* line : lines)
        if (route.ComputeRadiationLine(*line) == kFailed) pending.push_back(line);
    // Computed lines stay in the list; they answer "both known" from then on.
    for (int pass = 0; pass < kRadiationPasses && !pending.empty(); ++pass) {
        int uncomputed = 0;
        for (ReducedLine* line : pending)
            if (route.ComputeRadiationLine(*line) == kFailed) ++uncomputed;
        if (uncomputed == 0) break;
    }
}

void RouteComputation::WriteConnectionLineChains(const std::vector<ConnectionLine*>& lines) {
    RouteComputation chain(kRouteConnectionLine);
    for (ConnectionLine* line : lines) {
        if (line->Compute() != kDone) continue;
        chain.AddConnectionLineStr(line->GetFromName(), line->GetToName());
        chain.SetHeading(line->GetNote());
    }
    // The last chain is still open.
    if (chain.GetHeader() && chain.GetHeader()->m_legCount > 0) chain.WriteConnectionLineReport();
}

int16_t RouteComputation::ComputeRadiationLines() {
    MapObj* store = theMapObj();
    if (!store || store->GetLines().empty()) return kFailed;
    RouteComputation route(kRouteRadiation);
    std::vector<ReducedLine*> lines;
    lines.reserve(store->GetLines().size());
    for (const auto& [key, line] : store->GetLines()) lines.push_back(line.get());
    std::stable_sort(lines.begin(), lines.end(), [](const ReducedLine* a, const ReducedLine* b) {
        return a->GetNumber() < b->GetNumber();
    });
    std::vector<ReducedLine*> pending;
    for (ReducedLine* line : lines)
        if (route.ComputeRadiationLine(*line) == kFailed) pending.push_back(line);
    int uncomputed = 0;
    for (int pass = 0; pass < kRadiationPasses && !pending.empty(); ++pass) {
        uncomputed = 0;
        for (ReducedLine* line : pending)
            if (route.ComputeRadiationLine(*line) == kFailed) ++uncomputed;
        if (uncomputed == 0) break;
    }
    if (uncomputed > 0) {
        for (const ReducedLine* line : pending) {
            const Station* from = line->GetFromStation();
            const Station* to = line->GetToStation();
            if (!from || !to || from->GetStatus() != kStationFresh ||
                to->GetStatus() != kStationFresh)
                continue;
            ComputationLog().AddReportLineColor(
                Format("%8s -%8s  Coordinates not defined in both stations --> Failed !!",
                       line->GetFromName().c_str(), line->GetToName().c_str()),
                kReportLineRed);
        }
    }
    Messages().Beep();
    return kDone;
}
