#pragma once
// "Base" (dialog 276): the widgets over BaseDefForm, which holds what the
// dialog shows and decides. Enter walks the form and never closes it.

#include "compute/BaseDef.h"
#include "compute/ui/IdControls.h"
#include "platform/qt/EnterDialog.h"

class QListWidget;

class CBaseDlg : public EnterDialog {
public:
    CBaseDlg(BaseDefForm& form, QWidget* parent = nullptr);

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

    BaseDefForm& m_form;
    IdControls m_controls;
    QListWidget* m_list = nullptr;
};

// Runs the dialog modally on the open job.
void RunBaseDialog(QWidget* parent);
