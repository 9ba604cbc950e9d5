#include "compute/LotDef.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// The most entries the preview shows at once.
constexpr int kLotsVisible = 16;

std::string LotEntry(int32_t number, const std::string& route) {
    return Format("%-10ld : ", static_cast<long>(number)) + route;
}

}  // namespace

LotDefForm::LotDefForm() { SetKind(kKindLot); }

bool LotDefForm::ReadLotNumber(const std::string& text, int32_t& number) {
    const char* start = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    if (end == start) return false;
    number = static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    return true;
}

void LotDefForm::OpenDefinition() {
    SetKind(kKindLot);
    m_title = "Define Lot";
    {
        FrameWaitCursor wait;
        FillLotList();
    }
    Focus(Control::RouteId);
}

int16_t LotDefForm::LoadDefinition(const std::optional<std::string>& id) {
    if (id)
        m_idText = *id;
    else if (m_idText.empty())
        return 0;
    int32_t number = 0;
    MapObj* job = theMapObj();
    const Lot* lot = job && ReadLotNumber(m_idText.substr(0, kIdReadLength), number)
                         ? job->FindLot(number)
                         : nullptr;
    if (lot) {
        // Frame shows this lot's report byte, ticked or not.
        m_frame = lot->GetReportByte() != 0;
        std::string route;
        lot->GetRoute(route);
        if (!route.empty()) m_routeText = route;
    } else {
        m_routeText.clear();
    }
    Focus(Control::Entry);
    return 1;
}

int16_t LotDefForm::CheckNewLeg(const std::string&, const std::string&) { return 1; }

void LotDefForm::AddListItem(const std::string& id, const std::string& route) {
    m_entries.push_back(Format("%-10s : ", id.c_str()) + route);
    m_selected.push_back(false);
    const int count = static_cast<int>(m_entries.size());
    if (count > kLotsVisible) m_topIndex = count - kLotsVisible;
}

bool LotDefForm::SaveCurrent() {
    // A text without a number would be lot 0 and overwrite it.
    int32_t number = 0;
    if (!m_idText.empty() && !ReadLotNumber(m_idText.substr(0, kIdReadLength), number)) {
        Messages().MessageBox("Please Enter Route ID !", "", MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    return ConnectivityDefForm::SaveCurrent();
}

void LotDefForm::SaveDefinition(const std::string& id, const std::string& route) {
    MapObj* job = theMapObj();
    int32_t number = 0;
    if (!job || !ReadLotNumber(id, number)) return;
    Lot* lot = job->FindLot(number);
    if (lot) {
        std::string oldRoute;
        lot->GetRoute(oldRoute);
        for (std::string& entry : m_entries) {
            if (entry == LotEntry(number, oldRoute)) {
                entry = LotEntry(number, route);
                break;
            }
        }
    } else {
        lot = new Lot(id, number);
        AddListItem(id, route);
    }
    lot->SetReportByte(m_frame ? 1 : 0);
    lot->SetRoute(route);
    lot->AddToJob();
}

void LotDefForm::OnDone() {
    if (!SaveCurrent()) return;
    m_routeText.clear();
    m_entryText.clear();
    int32_t number = 0;
    if (!m_idText.empty() && ReadLotNumber(m_idText, number)) {
        m_idText = Format("%ld", static_cast<long>(number) + 1);
        Focus(Control::RouteId, true);
    } else {
        Focus(Control::RouteId);
    }
}

void LotDefForm::OnExit() { RouteComputation::ResetLineNetwork(); }
