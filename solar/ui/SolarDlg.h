#pragma once
// The solar observation dialog ("Dialog", 181): the widgets over
// SolarDlgForm, which holds what the dialog shows and decides. Enter walks
// the form; Done ends the dialog with 1087 once the record is stored.

#include <map>

#include "compute/ui/IdControls.h"
#include "platform/qt/EnterDialog.h"
#include "solar/SolarDlgForm.h"

class QComboBox;
class QLabel;
class QRadioButton;

class CSolarDlg : public EnterDialog {
public:
    CSolarDlg(SolarDlgForm& form, QWidget* parent = nullptr);

    QLineEdit* Edit(int id) const { return m_controls.Edit(id); }
    QPushButton* Button(int id) const { return m_controls.Button(id); }
    QComboBox* Combo(int id) const;
    QRadioButton* Utm() const { return m_utm; }
    QRadioButton* Uk() const { return m_uk; }

    // The close box and Escape: entries not yet stored are asked about.
    void reject() override;

protected:
    void OnEnterKey(QWidget* focused) override;

private:
    // The id of the control holding `widget` (a combo box's own edit
    // included); 0 for none.
    int IdOf(const QWidget* widget) const;
    void TakeView();
    void ShowForm();
    template <class Op>
    void Run(Op op);
    // The focus moved from `old` to `now`: a field of the dialog it left is
    // checked.
    void OnFocusChanged(QWidget* old, QWidget* now);
    void ShowStationNote();

    SolarDlgForm& m_form;
    IdControls m_controls;
    std::map<int, QComboBox*> m_combos;
    QRadioButton* m_utm = nullptr;
    QRadioButton* m_uk = nullptr;
    QLabel* m_stationNote = nullptr;
    // A leave check is showing its refusal.
    bool m_leaving = false;
};

// Runs the dialog modally on the open job's solar records.
void RunSolarDialog(QWidget* parent);
