/*
 * Fills a list from the job's solar records and hands back the station and reference mark the user
 * picks or types. Open builds the rows and their keys, a double click copies a key into the text
 * fields, and OnSearch copies those fields to the results. OnOK steps the focus from station to
 * reference to search.
 */
#include "solar/AzimuthLineForm.h"

#include "model/MapObj.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "solar/SolarInfo.h"

const std::string& AzimuthLineForm::Text(int id) const {
    static const std::string empty;
    const auto found = m_texts.find(id);
    return found == m_texts.end() ? empty : found->second;
}

void AzimuthLineForm::Open() {
    m_focus = kStation;
    m_rows.clear();
    m_keys.clear();
    const MapObj* store = theMapObj();
    if (!store) return;
    for (const auto& [key, info] : store->GetSolarInfo()) {
        m_rows.push_back(Format("%10s-%-10s", info->GetStation().c_str(),
                                info->GetReference().c_str()));
        // Pushed together with the row text, so a list row number also indexes m_keys.
        m_keys.push_back({info->GetStation(), info->GetReference()});
    }
}

void AzimuthLineForm::OnListDblClk(int row) {
    if (row < 0 || row >= static_cast<int>(m_keys.size())) return;
    Text(kStation) = m_keys[row].station;
    Text(kReference) = m_keys[row].reference;
}

bool AzimuthLineForm::CheckId(int id) {
    if (!Text(id).empty()) return true;
    Messages().MessageBox("Invalid ID!", "Error", MsgButtons::Ok, MsgIcon::Error);
    m_focus = id;
    m_focusSelected = true;
    return false;
}

bool AzimuthLineForm::OnOK(int focused) {
    switch (focused) {
        case kStation:
            // A filled field moves the focus on and the dialog stays open.
            if (CheckId(kStation)) m_focus = kReference;
            return false;
        case kReference:
            if (CheckId(kReference)) m_focus = kSearch;
            return false;
        case kSearch: OnSearch(); return true;
        default: return false;
    }
}

void AzimuthLineForm::OnSearch() {
    m_station = Text(kStation);
    m_reference = Text(kReference);
}
