#pragma once
// "Special Lot" (dialog 725): the widgets over SpecialLotForm. Enter walks
// the form and never closes it.

#include "compute/SpecialLotDef.h"
#include "compute/ui/IdControls.h"
#include "platform/qt/EnterDialog.h"

class QListWidget;

class CSpcLotDlg : public EnterDialog {
public:
    CSpcLotDlg(SpecialLotForm& form, QWidget* parent = nullptr);

    QLineEdit* Edit(int id) const { return m_controls.Edit(id); }
    QPushButton* Button(int id) const { return m_controls.Button(id); }
    QListWidget* List() const { return m_list; }

protected:
    void OnEnterKey(QWidget* focused) override;

private:
    void TakeView();
    void ShowForm();
    template <class Op>
    void Run(Op op);

    SpecialLotForm& m_form;
    IdControls m_controls;
    QListWidget* m_list = nullptr;
};

// Runs the dialog modally on the open job's lots.
void RunSpecialLotDialog(QWidget* parent);
