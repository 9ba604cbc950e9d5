/*
 * Keeps the state of the line adoption dialog (texts, rows, selection and focus) and drives the
 * model from it. Each action calls the model and copies its rows and selection back only if that
 * worked. Enter steps from field to field, and a refused text is recognised by where the focus has
 * ended up.
 */
#include "compute/AdoptForm.h"

#include "platform/Codes.h"

void AdoptLineForm::Focus(int control, bool selected) {
    m_focus = control;
    m_focusSelected = selected;
}

void AdoptLineForm::ShowRows() {
    m_rows = m_model.GetRows();
    Focus(kBearing, true);
}

void AdoptLineForm::Open() {
    m_model.Open();
    if (!m_model.IsBlockGiven()) {
        Focus(kId);
        return;
    }
    m_idEnabled = false;
    m_idText = m_model.GetBlockId();
    ShowRows();
    // Read after Open, because filling the list sets these values.
    m_bearingText = m_model.GetBearingText();
    m_distanceText = m_model.GetDistanceText();
}

void AdoptLineForm::OnAdoptBearing() {
    // A refused text takes the focus back (the model told the user).
    if (!m_model.ReadBearing(m_bearingText)) return Focus(kBearing, true);
    if (m_model.OnAdoptBearing(m_bearingText, m_selected) != kDone) return;
    m_rows = m_model.GetRows();
    // The model keeps the selection after a bearing, so a distance can follow for the same rows.
    m_selected = m_model.GetSelectedRows();
}

void AdoptLineForm::OnAdoptDistance() {
    if (!m_model.ReadDistance(m_distanceText)) return Focus(kDistance, true);
    if (m_model.OnAdoptDistance(m_distanceText, m_selected) != kDone) return;
    m_rows = m_model.GetRows();
    m_selected.clear();
}

void AdoptLineForm::OnCancelAdoption() {
    if (m_model.OnCancelAdoption() != kDone) return;
    m_rows = m_model.GetRows();
    m_selected.clear();
}

void AdoptLineForm::OnOK(int focused) {
    Focus(focused);
    switch (focused) {
        case kId:
            // Loading only collects the mean lines; FillList must follow before there are rows to
            // show.
            if (m_model.LoadBlockMeanLines(m_idText) == kDone) {
                m_model.FillList();
                ShowRows();
            } else {
                m_rows.clear();
                m_selected.clear();
                Focus(kId, true);
            }
            break;
        case kBearing:
            if (m_model.ReadBearing(m_bearingText)) Focus(kDistance, true);
            break;
        case kDistance:
            if (m_model.ReadDistance(m_distanceText)) Focus(kAdoptBearing);
            break;
        case kAdoptBearing:
            // The same key goes on to "Adopt &Distance": both values are
            // adopted.
            OnAdoptBearing();
            // Focus(focused) above set kAdoptBearing, so kBearing here means that the bearing was
            // refused, and the distance is then left alone.
            if (m_focus == kBearing) break;
            Focus(kAdoptDistance);
            [[fallthrough]];
        case kAdoptDistance:
            OnAdoptDistance();
            if (m_focus != kDistance) Focus(AfterAdoption());
            break;
        default: break;
    }
}
