#pragma once
// "Special Lot" (dialog 725) without its widgets: the lots that have a
// special lot, one entry each, and the lot list of one lot typed, listed,
// saved with Done, loaded by a double click or deleted. The Qt dialog is
// compute/ui/SpcLotDlg.h.

#include <cstdint>
#include <string>
#include <vector>

class SpecialLotForm {
public:
    enum Control : int {
        kNone = 0,
        kCancel = 2,
        kLotList = 101,
        kDone = 416,
        kClear = 573,
        kLot = 578,
        kList = 580,
        kDelete = 3007,
    };
    // The list's horizontal extent, in pixels.
    static constexpr int kListExtent = 1000;
    // The lot edit is read this far.
    static constexpr size_t kLotReadLength = 10;

    void Open();
    // "%ld = " and the lot list of every lot that has a special lot.
    void FillSpecialLotList();
    // The lot edit's lot: its lot list into the lot list edit. False after
    // the lot edit was refused and cleared.
    bool ShowLotList();
    // Enter with the focus on `focused`; the dialog stays open.
    void OnOK(int focused);
    void OnDone();
    void OnDblclkList(int row);
    // The selected entry's lot loses its special lot; nothing without a
    // selected entry.
    void OnDelete();
    void OnClear();

    std::string m_lotText;
    std::string m_lotListText;
    std::vector<std::string> m_rows;
    int m_selectedRow = -1;
    int m_focus = kLot;

private:
    void Error(const char* text);
};
