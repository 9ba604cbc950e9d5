/*
 * Keeps a list of the lots that carry a special lot and lets one lot's list be typed, looked up,
 * saved or deleted. Lookup and saving start from the lot edit, double click and deletion from a
 * list row, and a typed or listed number is resolved to a lot of the open job through one helper.
 * Rows are plain text built as number, equals sign and lot list, and are split again at the equals
 * sign. Handlers report through message boxes and set the control that should get the focus.
 */
#include "compute/SpecialLotDef.h"

#include "platform/Codes.h"

#include "compute/Lot.h"
#include "compute/LotDef.h"
#include "model/MapObj.h"
#include "model/TypedBoxes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// The job's lot an edit names; none for an unknown lot or no number.
Lot* LotNamed(const std::string& text) {
    const MapObj* job = theMapObj();
    int32_t number = 0;
    // No open job, text that is no lot number and a number the job lacks end in the same null, so
    // callers need one test.
    if (!job || !LotDefForm::ReadLotNumber(text, number)) return nullptr;
    return job->FindLot(number);
}

}  // namespace

void SpecialLotForm::Error(const char* text) {
    Messages().MessageBox(text, "Error", MsgButtons::Ok, MsgIcon::Error);
}

void SpecialLotForm::Open() {
    FillSpecialLotList();
    m_focus = kLot;
}

void SpecialLotForm::FillSpecialLotList() {
    m_rows.clear();
    // The rows are built anew, so an index kept from before could name another lot.
    m_selectedRow = -1;
    const MapObj* job = theMapObj();
    if (!job) return;
    for (const auto& [number, lot] : job->GetLots()) {
        const SpecialLot* special = lot->GetSpecialLot();
        if (!special) continue;
        // Lot 12 with the list 3,4 becomes "12 = 3,4"; the double click and the deletion find the
        // number by the first equals sign.
        m_rows.push_back(Format("%ld = ", static_cast<long>(number)) + special->GetRouteText());
    }
}

bool SpecialLotForm::ShowLotList() {
    const std::string text = m_lotText.substr(0, kLotReadLength);
    const Lot* lot = text.empty() ? nullptr : LotNamed(text);
    if (!lot) {
        Error(text.empty() ? "Invalid ID!" : "Lot Not Found");
        m_lotText.clear();
        m_focus = kLot;
        return false;
    }
    // A lot without a special lot shows an empty list, never the list of
    // the lot shown before.
    const SpecialLot* special = lot->GetSpecialLot();
    m_lotListText = special ? special->GetRouteText() : std::string();
    m_focus = kLotList;
    return true;
}

void SpecialLotForm::OnOK(int focused) {
    switch (focused) {
        case kLot: ShowLotList(); break;
        case kLotList:
            if (m_lotListText.empty()) {
                Error("Enter Lot List!");
                m_focus = kLotList;
            } else {
                m_focus = kDone;
            }
            break;
        case kDone: OnDone(); break;
        default: break;
    }
}

void SpecialLotForm::OnDone() {
    const std::string text = m_lotText.substr(0, kLotReadLength);
    if (text.empty()) return Error("Invalid ID!");
    if (m_lotListText.empty()) return Error("Re-enter Lot List!");
    // Every item a lot number, a minus before those left out.
    std::vector<int32_t> listed;
    // The parsed numbers serve only as a check; the text as typed is what gets stored.
    if (!ReadIdListBox(m_lotListText, true, listed)) {
        m_focus = kLotList;
        return;
    }
    Lot* lot = LotNamed(text);
    if (!lot) return Error("Lot Not Found !");
    lot->SetSpecialLot(m_lotListText);
    FillSpecialLotList();
}

void SpecialLotForm::OnDblclkList(int row) {
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return;
    const std::string& entry = m_rows[static_cast<size_t>(row)];
    const size_t equals = entry.find('=');
    if (equals == std::string::npos) return;
    // Blanks are kept: the lot list is trimmed when it is parsed.
    m_lotText = entry.substr(0, equals);
    // From "12 = 3,4" the lot edit gets "12 " and the lot list edit " 3,4".
    m_lotListText = entry.substr(equals + 1);
    m_selectedRow = row;
}

void SpecialLotForm::OnDelete() {
    if (m_selectedRow < 0 || static_cast<size_t>(m_selectedRow) >= m_rows.size()) return;
    const size_t row = static_cast<size_t>(m_selectedRow);
    const std::string& entry = m_rows[row];
    Lot* lot = LotNamed(entry.substr(0, entry.find('=')));
    if (!lot) return;
    lot->DeleteSpecialLot();
    // The lot has lost its special lot already, so dropping its row keeps list and job in step
    // without a refill. The selection must go too, as the index now names the next row.
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
    m_selectedRow = -1;
}

void SpecialLotForm::OnClear() {
    m_lotText.clear();
    m_lotListText.clear();
}
