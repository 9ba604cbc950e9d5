#pragma once
// The "Base" dialog (dialog 276) without its widgets: the job's base
// comparisons in a preview of two rows each, the PO and new routes typed or
// searched between their At and To stations, Save, Delete, Delete All and
// Next, and the Enter walk through the form. The Qt dialog is
// compute/ui/BaseDlg.h.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BaseDefForm {
public:
    // The controls, by their ids.
    enum Control : int {
        kNone = 0,
        kExit = 2,
        kList = 423,
        kRouteId = 1000,
        kNext = 3231,
        kDelete = 3007,
        kSave = 3010,
        kDeleteAll = 3035,
        kPoAt = 3243,
        kPoTo = 3244,
        kPoList = 3245,
        kNewAt = 3246,
        kNewTo = 3247,
        kNewList = 3248,
        kPoSearch = 3250,
        kNewSearch = 3251,
    };

    BaseDefForm() = default;
    // The searches leave the program-wide line network built over this
    // job's lines: it goes with the dialog.
    ~BaseDefForm();
    BaseDefForm(const BaseDefForm&) = delete;
    BaseDefForm& operator=(const BaseDefForm&) = delete;

    // The preview filled, the next route id proposed.
    void Open() { RefreshList(); }

    void RefreshList();
    void OnSave();
    void OnSearchPORoute();
    void OnSearchNewRoute();
    // The comparison of a preview row (two rows each) into the fields.
    void OnDblclkList(int row);
    // The comparison of the selected row leaves the job; nothing without a
    // selected row.
    void OnDelete();
    void OnDeleteAll();
    void OnNext() { RefreshList(); }
    // Enter with the focus on `focused`; never closes the dialog.
    void OnOK(int focused);

    // The text of an edit.
    std::string& Text(int id) { return m_texts[id]; }
    const std::string& Text(int id) const;

    std::vector<std::string> m_rows;
    int m_selectedRow = -1;
    // The comparison the fields show (from the list), -1 for none.
    int m_openedIndex = -1;
    int m_focus = kPoAt;
    // Whether the focused edit has its text selected.
    bool m_focusSelected = false;

private:
    void Focus(int control, bool selected = false);
    // An empty edit is refused with its message and takes the focus.
    bool Refuse(int id, const char* message);
    void Search(int atId, int toId, int listId, const char* failure);

    std::map<int, std::string> m_texts;
};
