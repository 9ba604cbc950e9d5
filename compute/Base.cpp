#include "compute/Base.h"

#include <string>
#include <utility>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/RouteComputation.h"
#include "model/JobGeneration.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

IMPLEMENT_SERIAL(Base, SurveyDefinition, 1)

Base::Base() = default;

Base::Base(std::string_view id) : SurveyDefinition(id) {}

Base::~Base() = default;

void Base::Serialize(Archive& ar) {
    SurveyDefinition::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_poBase.get());
        ar.WriteObject(m_newBase.get());
        return;
    }
    // Both lines are the base's own: a damaged file that names one twice
    // is refused by the second adoption rather than freeing it twice.
    m_poBase = ar.ReadOwned<DirectLine>();
    m_newBase = ar.ReadOwned<DirectLine>();
}

int16_t Base::RemoveFromJob() {
    m_newBase.reset();
    m_poBase.reset();
    return kDone;
}

int16_t Base::SetNewBase(std::unique_ptr<DirectLine> line) {
    JobChanges::Bump();
    // Handing over the line it holds already changes nothing.
    if (line && line.get() == m_newBase.get())
        line.release();
    else
        m_newBase = std::move(line);
    return kDone;
}

int16_t Base::SetPoBase(std::unique_ptr<DirectLine> line) {
    JobChanges::Bump();
    if (line && line.get() == m_poBase.get())
        line.release();
    else
        m_poBase = std::move(line);
    return kDone;
}

namespace {

// The configuration mode the comparison computes with.
constexpr uint8_t kComparisonMode = 2;

// Puts the configuration mode back however the comparison is left.
class ComputationModeGuard {
public:
    ComputationModeGuard() : m_saved(theWorkspace().GetComputationMode()) {
        theWorkspace().SetComputationMode(kComparisonMode);
    }
    ~ComputationModeGuard() { Restore(); }
    ComputationModeGuard(const ComputationModeGuard&) = delete;
    ComputationModeGuard& operator=(const ComputationModeGuard&) = delete;
    void Restore() {
        if (m_restored) return;
        theWorkspace().SetComputationMode(m_saved);
        m_restored = true;
    }

private:
    uint8_t m_saved;
    bool m_restored = false;
};

// The PO legs were built from the plan values; once the lines hold their
// adjusted values, each leg takes them again, reversed where the leg runs
// against its line. The route is not built anew, so no missing-line
// question is asked a second time.
void RefreshLegsFromLines(RouteComputation& route) {
    RouteHeader* header = route.GetHeader();
    if (!header) return;
    const std::vector<ReducedLine*>& lines = route.GetLines();
    size_t index = 0;
    for (RouteLeg* leg = header->m_firstLeg; leg && index < lines.size();
         leg = leg->m_next, ++index) {
        const ReducedLine* line = lines[index];
        if (!line) continue;
        const Angle& bearing = line->GetEffectiveBearing();
        leg->m_bearing = leg->m_reversed ? bearing.GetReverseValue() : bearing.GetValue();
        leg->m_distance = line->GetEffectiveDistance().GetMetres();
    }
}

}  // namespace

int16_t Base::Compute() {
    RouteComputation po(kRouteBaseComparison);
    RouteComputation fresh(kRouteNewBase);
    OutputDevice& device = theOutputDevice();
    device.WriteLine("BASE COMPARISON\r\n\r\n");
    SetDifferences(0.0, 0.0);

    if (!m_poBase || !m_newBase) return kFailed;
    const std::string& poRoute = m_poBase->GetRouteText();
    const std::string& newRoute = m_newBase->GetRouteText();
    if (!po.SetRoute(poRoute)) return kFailed;
    if (!fresh.SetRoute(newRoute)) return kFailed;

    ComputationModeGuard mode;
    po.ComputeClosingLine();
    po.WriteReport();
    device.WriteLine(Format("PO  route : %s\r\n", poRoute.c_str()));
    fresh.ComputeClosingLine();
    fresh.WriteReport();
    mode.Restore();
    device.WriteLine(Format("New route : %s\r\n\r\n", newRoute.c_str()));

    const RouteLeg* poLeg = po.GetHeader() ? po.GetHeader()->m_spareLeg.get() : nullptr;
    const RouteLeg* newLeg = fresh.GetHeader() ? fresh.GetHeader()->m_spareLeg.get() : nullptr;
    const double poBearing = poLeg ? poLeg->m_bearing : 0.0;
    const double poDistance = poLeg ? poLeg->m_distance : 0.0;
    const double newBearing = newLeg ? newLeg->m_bearing : 0.0;
    const double newDistance = newLeg ? newLeg->m_distance : 0.0;
    SetDifferences(ReduceAngleDifference(RouteComputation::DmsToRadians(poBearing) -
                                         RouteComputation::DmsToRadians(newBearing)),
                   poDistance - newDistance);

    device.WriteLine(Format("PO   base   %8s - %8s  :  %8.4lf  %10.3lf\r\n",
                            po.GetEndStation().c_str(), po.GetStartStation().c_str(), poBearing,
                            poDistance));
    device.WriteLine(Format("New  base   %8s - %8s  :  %8.4lf  %10.3lf\r\n",
                            fresh.GetEndStation().c_str(), fresh.GetStartStation().c_str(),
                            newBearing, newDistance));
    device.WriteLine("___________________________________________________________\r\n");

    // The conversion carries seconds into minutes and minutes into degrees
    // only for positive angles: a difference of minus one minute would print
    // as -0.0060. The magnitude is converted and the sign put back.
    const double packedDifference =
        m_bearingDifference < 0.0
            ? -RouteComputation::RadiansToDms(-m_bearingDifference)
            : RouteComputation::RadiansToDms(m_bearingDifference);
    const std::string diff = Format("Diff.                               %8.4lf  %10.3lf",
                                    packedDifference, m_distanceDifference);
    ComputationLog().AddReportLine(diff);
    device.WriteLine(diff + " \r\n");
    device.WriteLine(" \r\n");

    if (device.AskYesNo("Adjust PO ?", "Ask") != kYes) return kDone;

    // A base of no length gives no scale: every PO line would get an
    // infinite or zero distance.
    if (poDistance == 0.0 || (newLeg && newDistance == 0.0)) {
        device.ShowMessageCaption("Base Distance Is Zero ! PO Not Adjusted !", "Warning");
        return kFailed;
    }
    // A new base closed across a missing line gives a wrong turn and scale.
    if (fresh.HasSkippedPair()) return kFailed;
    if (!po.AdjustPOLines(m_bearingDifference, newLeg ? newDistance : 1.0)) return kFailed;
    RefreshLegsFromLines(po);
    po.TraverseCoordinates();
    po.StoreCoordinates();
    fresh.TraverseCoordinates();
    fresh.StoreCoordinates();
    return kDone;
}
