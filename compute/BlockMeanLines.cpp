// A mean line's job line, computation, adoption and report rows.

#include <cmath>
#include <string>

#include "compute/AngleMath.h"
#include "compute/MeanLine.h"
#include "compute/RouteComputation.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "model/ReducedLine.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// A mean bearing this far (packed degrees) from the job line's runs the
// other way.
constexpr double kOppositeBearing = 160.0;

bool IsMeasuredForCompute(uint8_t kind) { return kind == kLineObserved || kind == kLinePO; }

}  // namespace

ReducedLine* MeanLine::FindJobLine() {
    m_jobLine = nullptr;
    m_jobLineReversed = 0;
    RouteComputation ends(kRouteLineList);
    if (!ends.SetRouteEnds(m_secondRoute)) return nullptr;
    ReducedLine* line = FindJobLineBetween(ends.GetStartStation(), ends.GetEndStation());
    if (!line) return nullptr;
    m_jobLine = line;
    m_jobLineReversed = line->GetReversed();
    return line;
}

int16_t MeanLine::GetJobLineValues(std::string& from, std::string& to, double& bearing,
                                   double& distance) const {
    if (!m_jobLine) return kFailed;
    // The line's own flag is cleared by every lookup; the direction found
    // for this mean line is the one that counts.
    const uint8_t saved = m_jobLine->GetReversed();
    m_jobLine->SetReversed(m_jobLineReversed);
    m_jobLine->GetEndsAndValues(from, to, bearing, distance);
    m_jobLine->SetReversed(saved);
    return kDone;
}

int16_t MeanLine::Compute() {
    RouteComputation route(kRouteLineList);
    ReducedLine* line = FindJobLine();
    if (line && IsMeasuredForCompute(line->GetKind())) {
        ComputationLog().AddReportLine(Format("Warning : %s - %s is a measured line",
                                              line->GetFromName().c_str(),
                                              line->GetToName().c_str()));
        Messages().Beep();
        return kDone;
    }
    if (line && (line->GetKind() == kLineAdopted || line->GetKind() == kLineAk)) {
        route.SetSingleLine(*line);
        route.WriteReport();
    }
    if (!route.ComputeMeanLine(m_firstRoute, m_secondRoute)) return kFailed;

    RouteHeader* header = route.GetHeader();
    if (header && header->m_spareLeg) {
        m_bearing = header->m_spareLeg->m_bearing;
        m_distance = header->m_spareLeg->m_distance;
        header->m_spareLeg->m_kind = 0;
    } else if (FindJobLine()) {
        // The coordinates method leaves its result in the job line only.
        std::string from, to;
        double bearing = m_bearing, distance = m_distance;
        GetJobLineValues(from, to, bearing, distance);
        m_bearing = bearing;
        m_distance = distance;
    }
    route.WriteReport();
    // The closing line may have been made just now.
    if (!m_jobLine) FindJobLine();
    return kDone;
}

int16_t MeanLine::AdoptJobLine() {
    if (!m_jobLine) return kFailed;
    if (m_adopted == 0) {
        std::string from, to;
        double bearing = m_bearing, distance = m_distance;
        GetJobLineValues(from, to, bearing, distance);
        m_bearing = bearing;
        m_distance = distance;
    }
    m_adopted = 1;
    return kDone;
}

void MeanLine::WriteReportRow() const {
    OutputDevice& out = theOutputDevice();
    out.WriteText(" \r\n");
    if (!m_jobLine) return;
    std::string from, to;
    double bearing = 0.0, distance = 0.0;
    GetJobLineValues(from, to, bearing, distance);
    std::string lineBearing;
    RouteComputation::FormatDms(bearing, lineBearing);
    const std::string lineDistance = RouteComputation::FormatLength(distance);
    const char* const row = "     GARISAN    %8s   -   %8s          %10s   %10s Ki\r\n";
    // A measured dividing line is not computed (Compute leaves it with a
    // warning): its own values are the line's, marked as an existing one,
    // and no computed row of the mean line's unset values goes above them.
    if (IsMeasuredForCompute(m_jobLine->GetKind())) {
        out.WriteText(Format("     GARISAN    %8s   -   %8s          %10s   %10s Ak\r\n",
                             from.c_str(), to.c_str(), lineBearing.c_str(), lineDistance.c_str()));
        return;
    }
    if (m_adopted == 1 || m_jobLine->GetKind() == kLineAk) {
        double mean = m_bearing;
        // Across north: a mean of 0 00 10 against 359 59 50 runs the same way.
        if (PackedBearingGap(mean, bearing) > kOppositeBearing)
            RouteComputation::ReverseBearingDms(m_bearing, mean);
        std::string meanBearing;
        RouteComputation::FormatDms(mean, meanBearing);
        out.WriteText(Format(row, from.c_str(), to.c_str(), meanBearing.c_str(),
                             RouteComputation::FormatLength(m_distance).c_str()));
        out.WriteText(Format("                                                 %10s   %10s Ak\r\n",
                             lineBearing.c_str(), lineDistance.c_str()));
        return;
    }
    out.WriteText(
        Format(row, from.c_str(), to.c_str(), lineBearing.c_str(), lineDistance.c_str()));
}
