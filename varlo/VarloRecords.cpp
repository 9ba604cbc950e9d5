/*
 * Recomputes lots from their boundary records and keeps the loaded lists with an index of lots by
 * UPI. Processing cuts a lot's lines into closed figures, runs each through one route computation,
 * writes the results back to the lines and lot, and ends with the coordinate check. The lists own
 * the lots, while the index holds plain pointers into them, so both are filled and emptied
 * together.
 */
#include "varlo/VarloRecords.h"

#include <cmath>

#include "compute/RouteComputation.h"
#include "platform/Codes.h"

namespace {

// How close a given to-point must come to the figure's start to close it.
constexpr double kFigureClosure = 1e-7;
// How far a calculated to-point may lie from the given one.
constexpr double kCoordinateTolerance = 0.5;

}  // namespace

// ---- VarloLot

int16_t VarloLot::Process() {
    RouteComputation route(0);
    const size_t count = m_lines.size();
    bool outer = true;
    for (size_t first = 0; first < count;) {
        // The route object is reused for each figure, so the legs of the one before must go first.
        route.FreeLegs();
        double x0 = 0.0, y0 = 0.0;
        m_lines[first]->GetXY(x0, y0);
        size_t end = first;
        while (end < count) {
            VarloBoundaryLine& line = *m_lines[end++];
            if (!route.AddLegFromLine(line.m_bearing, line.m_distance, line, line.m_givenTo))
                return kFailed;
            double x = 0.0, y = 0.0;
            line.m_givenTo.GetXY(x, y);
            if (std::fabs(x - x0) <= kFigureClosure && std::fabs(y - y0) <= kFigureClosure) break;
        }
        // The legs' header is neither open nor closed: the figure is computed
        // as closed on its start, also when it never comes back.
        if (!route.ComputeWithArea()) return kFailed;
        const RouteHeader& header = *route.GetHeader();
        // Legs and lines are walked in step, which relies on one leg per line in the order added.
        size_t at = first;
        for (const RouteLeg* leg = header.m_firstLeg; leg && at < end; leg = leg->m_next, ++at) {
            VarloBoundaryLine& line = *m_lines[at];
            if (leg->m_toPoint)
                line.m_calculatedTo.SetXY(leg->m_toPoint->m_easting, leg->m_toPoint->m_northing);
            line.m_latitude = leg->m_latitude;
            line.m_departure = leg->m_departure;
        }
        // An outer figure of 1000 with a hole of 40 leaves 960; ratio, misclosures and total
        // distance stay those of the outer figure.
        if (outer) {
            m_calculatedArea = header.m_area;
            m_precisionRatio = header.m_precisionRatio;
            m_latitudeMisclosure = header.m_sumLatitudes;
            m_departureMisclosure = header.m_sumDepartures;
            m_totalDistance = header.m_totalDistance;
            outer = false;
        } else {
            m_calculatedArea -= header.m_area;
        }
        first = end;
    }
    return CheckCoordinates();
}

int16_t VarloLot::CheckCoordinates() {
    m_coordinateCheck = 1;
    for (const std::unique_ptr<VarloBoundaryLine>& line : m_lines) {
        double givenX = 0.0, givenY = 0.0, calculatedX = 0.0, calculatedY = 0.0;
        line->m_givenTo.GetXY(givenX, givenY);
        line->m_calculatedTo.GetXY(calculatedX, calculatedY);
        // A difference of exactly 0.5 still passes, and one failing line settles the result.
        if (std::fabs(givenX - calculatedX) > kCoordinateTolerance ||
            std::fabs(givenY - calculatedY) > kCoordinateTolerance) {
            m_coordinateCheck = 0;
            break;
        }
    }
    return kDone;
}

// ---- VarloRecordLists

void VarloRecordLists::AddLot(std::unique_ptr<VarloLot> lot) {
    // Must come before the move, which empties the pointer. A repeated UPI keeps its first entry,
    // though the later lot still joins the list.
    m_lotsByUpi.try_emplace(lot->m_upi, lot.get());
    m_lots.push_back(std::move(lot));
}

VarloLot* VarloRecordLists::FindLot(const std::string& upi) const {
    const auto found = m_lotsByUpi.find(upi);
    return found == m_lotsByUpi.end() ? nullptr : found->second;
}

VarloLot* VarloRecordLists::GetLotAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_lots.size()) return nullptr;
    return m_lots[static_cast<size_t>(index)].get();
}

void VarloRecordLists::DeleteLots() {
    // The index goes first, so it never holds pointers to destroyed lots.
    m_lotsByUpi.clear();
    m_lots.clear();
}

void VarloRecordLists::Clear() {
    DeleteLots();
    m_jobs.clear();
    m_fieldBooks.clear();
    m_routes.clear();
    m_lines.clear();
}
