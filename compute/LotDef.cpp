/*
 * Runs a lot definition form: typed text is read as a number, the number finds the lot in the job,
 * and the lot's route and report byte pass between the lot and the form's boxes. ReadLotNumber is
 * the gate for loading, lookup and saving, so text that does not read as a number finds and
 * creates no lot. The list entries are plain text beside the job's lots, so a save has to update
 * both.
 */
#include "compute/LotDef.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/TypedBoxes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// The most entries the preview shows at once.
constexpr int kLotsVisible = 16;

// SaveDefinition finds an entry by comparing it with this exact text, so the padding and separator
// must stay the same as in AddListItem.
std::string LotEntry(int32_t number, const std::string& route) {
    return Format("%-10ld : ", static_cast<long>(number)) + route;
}

}  // namespace

LotDefForm::LotDefForm() { SetKind(kKindLot); }

// On failure number is left untouched, so callers must test the result before using it.
bool LotDefForm::ReadLotNumber(const std::string& text, int32_t& number) {
    int value = 0;
    if (!ReadIdText(text, IdBoxForm::Lot, value)) return false;
    number = value;
    return true;
}

IdBoxForm LotDefForm::IdForm() const { return IdBoxForm::Lot; }

// Different spellings of one number share a key: 0012 gives 12. Text that does not read as a
// number comes back unchanged.
std::string LotDefForm::RecordKey(const std::string& id) const {
    int32_t number = 0;
    return ReadLotNumber(id, number) ? Format("%ld", static_cast<long>(number)) : id;
}

bool LotDefForm::HoldsRecord(const std::string& id) const {
    const MapObj* job = theMapObj();
    int32_t number = 0;
    return job && ReadLotNumber(id, number) && job->FindLot(number);
}

std::string LotDefForm::HeldKey(const std::string& typed) const {
    return HoldsRecord(typed) ? RecordKey(typed) : std::string();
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
    // Never the lot of its first digits: the box stays as typed.
    std::string key;
    int32_t number = 0;
    if (!ReadIdKey(key) || !ReadLotNumber(key, number)) return 0;
    MapObj* job = theMapObj();
    const Lot* lot = job ? job->FindLot(number) : nullptr;
    NoteOpened(key, lot != nullptr);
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
    // An unknown number also answers 1: with the route box cleared, the form is ready to define a
    // new lot.
    return 1;
}

// Accepts every leg unseen, since a lot's route needs no lines between its stations.
int16_t LotDefForm::CheckNewLeg(const std::string&, const std::string&) { return 1; }

void LotDefForm::AddListItem(const std::string& id, const std::string& route) {
    m_entries.push_back(Format("%-10s : ", id.c_str()) + route);
    m_selected.push_back(false);
    const int count = static_cast<int>(m_entries.size());
    // Scrolls so that the newest entry is the last one visible: with 20 entries the top index
    // becomes 4, showing entries 4 to 19.
    if (count > kLotsVisible) m_topIndex = count - kLotsVisible;
}

bool LotDefForm::SaveCurrent() {
    // A lot is stored under its number only: the opened lot's own text
    // ("0012") is no way round the number read whole.
    int32_t number = 0;
    // An empty box is not refused here but goes on to the base class.
    if (!IdBoxText(m_idText).empty() && !ReadLotNumber(m_idText, number)) {
        RefuseTypedBox(kInvalidId);
        Focus(Control::RouteId, true);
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
        // The old route must be read before SetRoute below replaces it, because the list entry can
        // only be found by its old text.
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
        // Offers the next number for quick entry: after lot 12 the box holds 13.
        m_idText = Format("%ld", static_cast<long>(number) + 1);
        Focus(Control::RouteId, true);
    } else {
        Focus(Control::RouteId);
    }
}

void LotDefForm::OnExit() { RouteComputation::ResetLineNetwork(); }
