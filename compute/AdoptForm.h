#pragma once
// "Adopt Line" (dialog 720) without its widgets: the edits, the focus, the
// list's selection and the Enter walk over AdoptLineModel, which lists the
// block's mean lines and adopts. The Qt dialog is compute/ui/AdoptDlg.h.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "compute/AdoptLines.h"

class AdoptLineForm {
public:
    enum Control : int {
        kNone = 0,
        kExit = 2,
        kBearing = 101,
        kDistance = 108,
        kAdoptBearing = 112,
        kId = 549,
        kList = 551,
        kAdoptDistance = 3056,
        kCancelAdoption = 3057,
    };

    // The caller gives the block (mode 3) before Open; any other mode
    // lets the user type it.
    void SetBlockGiven(std::string_view blockId) { m_model.SetBlockGiven(blockId); }
    // With the block given: the ID edit disabled with the block, the list
    // filled, the edits with the last listed line's values.
    void Open();
    // Enter with the focus on `focused`; never closes the dialog.
    void OnOK(int focused);
    void OnAdoptBearing();
    void OnAdoptDistance();
    void OnCancelAdoption();

    const std::vector<std::string>& Rows() const { return m_rows; }
    const AdoptLineModel& Model() const { return m_model; }

    std::string m_idText;
    std::string m_bearingText;
    std::string m_distanceText;
    bool m_idEnabled = true;
    // Rows selected in the list, from 0.
    std::vector<size_t> m_selected;
    int m_focus = kId;
    // Whether the focused edit has its text selected.
    bool m_focusSelected = false;

private:
    void Focus(int control, bool selected = false);
    void ShowRows();
    // Where the focus goes after a distance adoption.
    int AfterAdoption() const { return m_model.IsBlockGiven() ? kExit : kId; }

    AdoptLineModel m_model;
    std::vector<std::string> m_rows;
};
