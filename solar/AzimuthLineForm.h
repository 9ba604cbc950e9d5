#pragma once
// "Azimuth Line" (dialog 188) without its widgets: the job's solar records
// listed by station and reference mark, one picked by a double click or
// typed, and Search. The Qt dialog is solar/ui/AzimuthLineDlg.h.

#include <map>
#include <string>
#include <vector>

class AzimuthLineForm {
public:
    enum Control : int {
        kNone = 0,
        kList = 423,
        kStation = 1014,
        kReference = 1015,
        kSearch = 1088,
    };

    // The list of the store's records, the focus on the station.
    void Open();
    // The station and mark of the row into their fields.
    void OnListDblClk(int row);
    // Enter with the focus on `focused`: true when the dialog ends with OK.
    bool OnOK(int focused);
    // Takes both texts: the dialog ends with OK.
    void OnSearch();

    std::string& Text(int id) { return m_texts[id]; }
    const std::string& Text(int id) const;

    // One line per record, "%10s-%-10s".
    std::vector<std::string> m_rows;
    int m_focus = kStation;
    bool m_focusSelected = false;
    // What OK hands back.
    std::string m_station;
    std::string m_reference;

private:
    // A row's station and mark as the record holds them: a row's text does
    // not tell them apart when the station is longer than ten characters.
    struct Key {
        std::string station;
        std::string reference;
    };
    bool CheckId(int id);

    std::vector<Key> m_keys;
    std::map<int, std::string> m_texts;
};
