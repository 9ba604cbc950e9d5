// Lot sheets: after every lot of a job is computed, lots of the same id,
// area and outline are gathered under one head lot (up to 12 members) and
// written as one sheet named by their numbers ("5-8,10"); a lot with a
// special lot adds the true-area lines.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/RouteString.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

// Members a head takes besides itself.
constexpr int32_t kMaxGroupMembers = 12;
// Areas further apart than this keep two lots on separate sheets.
constexpr double kSameAreaTolerance = 0.01;

// A lot number with the suffix of the suffix code, after `lead`.
std::string NumberText(const char* lead, int32_t number, uint8_t suffixCode) {
    const char* suffix = suffixCode == kLotSuffixNorth   ? "N"
                         : suffixCode == kLotSuffixSouth ? "S"
                                                         : "";
    return Format("%s%ld%s", lead, static_cast<long>(number), suffix);
}

std::vector<std::string> SplitStations(const std::string& route) {
    std::vector<std::string> out;
    StringList list;
    if (!RouteString(route).SplitToList(list)) return out;
    for (const std::string& station : list) out.push_back(station);
    return out;
}

// The base route with the other route spliced in where the base meets the
// other's first station: the other's stations follow up to the one that
// equals the base's next station, and the base goes on after it. False
// when the first meeting finds no such station.
bool SpliceOutline(const std::vector<std::string>& base, const std::vector<std::string>& other,
                   std::string& merged) {
    if (other.empty()) return false;
    std::vector<const std::string*> result;
    result.reserve(base.size() + other.size());
    bool spliced = false;
    for (size_t i = 0; i < base.size(); ++i) {
        result.push_back(&base[i]);
        if (spliced || base[i] != other[0]) continue;
        if (i + 1 >= base.size()) return false;
        const std::string& next = base[i + 1];
        size_t j = 1;
        for (; j < other.size(); ++j) {
            result.push_back(&other[j]);
            if (other[j] == next) break;
        }
        if (j == other.size()) return false;
        ++i;  // the next station was taken from the other route
        spliced = true;
    }
    if (!spliced) return false;
    merged.clear();
    for (const std::string* station : result) {
        if (!merged.empty()) merged += ',';
        merged += *station;
    }
    return true;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The head's group text with the open run closed.
std::string ClosedGroupText(const Lot& head) {
    std::string text = head.GetGroupText();
    if (head.GetRunFlag() == kRunOpen) text += NumberText("-", head.GetRunEnd(), head.GetSuffixCode());
    return text;
}

}  // namespace

void Lot::AddToLotSheets(std::vector<Lot*>& sheets) {
    m_groupPaText = m_paText;
    Lot* head = sheets.empty() ? nullptr : sheets.back();
    const bool joins = head && theWorkspace().GetPrintIndividualLot() != 1 && m_controlLot &&
                       std::fabs(m_area - head->m_area) <= kSameAreaTolerance &&
                       GetId() == head->GetId() &&
                       head->GetGroupCount() < kMaxGroupMembers &&
                       head->MergeOutline(GetRouteText());
    if (!joins) {
        // A sheet of its own; the group starts empty here rather than in
        // Compute, so that recomputing a head keeps its members.
        sheets.push_back(this);
        m_sheetRoute = GetRouteText();
        SetGroupCount(0);
        SetGroupText("");
        m_runFlag = kRunNone;
        m_runEnd = 0;
        return;
    }
    // Numbers one apart continue a run ("5-8"); any other number follows
    // after a comma, closing an open run first.
    if (head->m_runEnd == 0) head->m_runEnd = head->m_lotNumber;
    const int64_t step = static_cast<int64_t>(head->m_runEnd) - m_lotNumber;
    if (step == 1 || step == -1) {
        head->m_runFlag = kRunOpen;
    } else {
        std::string text = ClosedGroupText(*head);
        text += NumberText(",", m_lotNumber, head->m_suffixCode);
        head->SetGroupText(text);
        head->m_runFlag = kRunSingle;
    }
    head->m_runEnd = m_lotNumber;
    head->MergePaText(m_paText);
    head->SetGroupCount(head->GetGroupCount() + 1);
    ClearBoundaryLines();
}

int16_t Lot::MergeOutline(const std::string& route) {
    const std::vector<std::string> own = SplitStations(m_sheetRoute);
    const std::vector<std::string> other = SplitStations(route);
    std::string merged;
    if (SpliceOutline(own, other, merged) || SpliceOutline(other, own, merged)) {
        m_sheetRoute = merged;
        return kDone;
    }
    return kFailed;
}

int16_t Lot::MergePaText(const std::string& text) {
    if (m_groupPaText.empty()) {
        m_groupPaText = text;
        return kDone;
    }
    auto append = [this](const std::string& item) {
        if (Contains(m_groupPaText, item)) return;
        if (!m_groupPaText.empty()) m_groupPaText += ',';
        m_groupPaText += item;
    };
    std::string rest = text;
    for (;;) {
        const size_t comma = rest.find(',');
        if (comma != std::string::npos && comma != 0) {
            append(rest.substr(0, comma));
            rest.erase(0, comma + 1);
            continue;
        }
        // The last item; "PA1-5" may add just its "-5" to a text that
        // already names PA1.
        const size_t dash = rest.size() > 1 ? rest.find('-', 1) : std::string::npos;
        if (dash == std::string::npos) {
            append(rest);
        } else if (!Contains(m_groupPaText, rest.substr(0, dash))) {
            m_groupPaText += ',' + rest;
        } else if (!Contains(m_groupPaText, rest.substr(dash))) {
            m_groupPaText += rest.substr(dash);
        }
        return kDone;
    }
}

void Lot::WriteLotSheet() {
    const int32_t groupCount = GetGroupCount();
    RouteComputation route(kRouteLot);
    route.SetLotCount(groupCount);
    route.SetHeading(m_paText);
    auto finish = [this] {
        m_sheetRoute.clear();
        ClearBoundaryLines();
    };
    if (groupCount == 0) {
        if (!route.SetRoute(GetRouteText())) {
            finish();
            return;
        }
        RouteHeader& header = *route.GetHeader();
        header.m_sumLatitudes = m_miscloseNorth;
        header.m_sumDepartures = m_miscloseEast;
        header.m_totalDistance = m_perimeter;
        header.m_precisionRatio = m_precisionRatio;
        route.SetName(NumberText("", m_lotNumber, m_suffixCode));
        route.SetFrameLot(m_reportByte);
    } else {
        route.SetHeading(m_groupPaText);
        const JobInfo* job = theWorkspace().GetJobInfo();
        const int16_t state = job ? job->GetStateCode() : 0;
        const bool ownRoute = state == 2 || state == 7 || state == 8;
        if (!route.SetRoute(ownRoute ? GetRouteText() : m_sheetRoute) || !route.SumLegs()) {
            finish();
            return;
        }
        route.ComputePrecisionRatio();
        route.SetName(NumberText("", m_lotNumber, m_suffixCode) + ClosedGroupText(*this));
        m_runFlag = kRunNone;
        m_runEnd = 0;
        SetGroupText("");
    }
    route.SetLotSuffix(m_suffixCode);
    route.GetHeader()->m_lotNumber = m_lotNumber;
    route.GetHeader()->m_area = m_area;
    route.WriteReport();

    const JobInfo* job = theWorkspace().GetJobInfo();
    if (groupCount > 0 && job && job->GetStateCode() == 3) {
        route.FreeLegs();
        if (!route.SetRoute(GetRouteText()) || !route.SumLegs()) {
            finish();
            return;
        }
        route.ComputePrecisionRatio();
        route.GetHeader()->m_lotNumber = m_lotNumber;
        route.GetHeader()->m_area = m_area;
        route.WriteLotSheetReport();
    }
    SetGroupCount(0);
    finish();
}

void Lot::GetNetArea(double& area) const {
    if (!m_specialLot) return;
    double lotArea = 0;
    for (const Lot* lot : m_specialLot->GetIncludedLots()) {
        if (!lot) continue;
        lot->GetArea(lotArea);
        area -= lotArea;
    }
    for (const Lot* lot : m_specialLot->GetExcludedLots()) {
        if (!lot) continue;
        lot->GetArea(lotArea);
        area += lotArea;
    }
}

void Lot::WriteTrueAreaReport() {
    OutputDevice& device = theOutputDevice();
    double net = m_area;
    GetNetArea(net);
    std::string line =
        Format("Lot %-10ld =  %.3lf m\xB2 ", static_cast<long>(m_lotNumber), net);
    // Long lists wrap under the first figure.
    auto add = [&](const std::string& item, size_t indent) {
        line += item;
        if (line.size() <= 70) return;
        line += "\r\n";
        device.WriteLine(line);
        line.assign(indent, ' ');
    };
    if (m_specialLot) {
        double lotArea = 0;
        for (const Lot* lot : m_specialLot->GetIncludedLots()) {
            if (!lot) continue;
            lot->GetArea(lotArea);
            add(Format(" + %.3lf m\xB2 ( Lot %ld )", lotArea, static_cast<long>(lot->GetLotNumber())),
                15);
        }
        for (const Lot* lot : m_specialLot->GetExcludedLots()) {
            if (!lot) continue;
            lot->GetArea(lotArea);
            add(Format(" - %.3lf m\xB2 ( Lot %ld )", lotArea, static_cast<long>(lot->GetLotNumber())),
                16);
        }
    }
    device.WriteLine(line);
    device.WriteLine(Format("\r\nLuas Sebenar   = %.3lf m\xB2 \r\n", m_area.Get()));
}
