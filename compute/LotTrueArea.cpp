// The special lot's part of a lot computation: the true area from the
// lots it includes and excludes, the line that names them, and the checks
// that keep a list from leading back to its own lot.

#include <string>
#include <unordered_set>
#include <vector>

#include "compute/Lot.h"
#include "model/JobGeneration.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

bool SpecialLot::LeadsTo(const Lot* target) const {
    std::vector<const SpecialLot*> pending{this};
    std::unordered_set<const Lot*> seen;
    while (!pending.empty()) {
        const SpecialLot* special = pending.back();
        pending.pop_back();
        for (const std::vector<Lot*>* list : {&special->m_included, &special->m_excluded}) {
            for (const Lot* lot : *list) {
                if (!lot) continue;
                if (lot == target) return true;
                if (!seen.insert(lot).second) continue;
                if (const SpecialLot* next = lot->GetSpecialLot()) pending.push_back(next);
            }
        }
    }
    return false;
}

void SpecialLot::TakeListsFrom(SpecialLot& other) {
    SetRoute(other.GetRouteText());
    JobChanges::Bump();
    m_excluded = std::move(other.m_excluded);
    m_included = std::move(other.m_included);
    other.EmptyLists();
}

int16_t SpecialLot::Compute() {
    ComputationLog().AddReportLine(Format("Perimeter Area = %.3lf", m_area.Get()));
    double area = m_area;
    // A list stored naming a lot twice (the dialog refuses one) would count
    // it twice: the true area fails by name.
    if (const Lot* twice = LotNamedTwice()) {
        theOutputDevice().SetErrorText(
            Format("Lot %ld Is Listed More Than Once !", static_cast<long>(twice->GetLotNumber())));
        return kFailed;
    }
    // A lot of the lists that fails, or that is computing further up (a
    // cycle stored in the job), fails the true area: its stored area would
    // be stale.
    auto addArea = [&area](Lot* lot, double sign) {
        if (lot->IsComputing()) {
            theOutputDevice().SetErrorText(
                Format("Special Lot Loop At Lot %ld !", static_cast<long>(lot->GetLotNumber())));
            return false;
        }
        if (lot->Compute() != kDone) return false;
        double lotArea = 0;
        lot->GetArea(lotArea);
        area += sign * lotArea;
        return true;
    };
    // Copies: the lots computed below belong to the job, not to the lists.
    const std::vector<Lot*> included = m_included;
    const std::vector<Lot*> excluded = m_excluded;
    for (Lot* lot : included)
        if (lot && !addArea(lot, 1.0)) return kFailed;
    for (Lot* lot : excluded)
        if (lot && !addArea(lot, -1.0)) return kFailed;
    m_area = area;
    return kDone;
}

void SpecialLot::WriteLotSheet() {
    auto numbers = [](const std::vector<Lot*>& lots) {
        std::string text;
        for (const Lot* lot : lots) {
            if (!lot) continue;
            text += Format(text.empty() ? "%ld" : ", %ld", static_cast<long>(lot->GetLotNumber()));
        }
        return text;
    };
    std::string line = "This Lot ";
    if (!m_included.empty()) line += "Included Lot(s) " + numbers(m_included);
    if (!m_included.empty() && !m_excluded.empty()) line += " And ";
    if (!m_excluded.empty()) line += "Excluded Lot(s) " + numbers(m_excluded);
    ComputationLog().AddReportLine(line);
    ComputationLog().AddReportLine(line);
}
