#pragma once
// "Adopt Line" (dialog 720): the widgets over AdoptLineForm. Enter walks the
// form and never closes it; the list takes several rows (Ctrl and Shift).

#include <string>

#include "compute/AdoptForm.h"
#include "compute/ui/IdControls.h"
#include "platform/qt/EnterDialog.h"

class QListWidget;

class CAdoptDlg : public EnterDialog {
public:
    // The face of the list and its column line, in pixels.
    static constexpr int kListFontPixels = 6;

    CAdoptDlg(AdoptLineForm& form, QWidget* parent = nullptr);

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

    AdoptLineForm& m_form;
    IdControls m_controls;
    QListWidget* m_list = nullptr;
};

// Mode 4: the user types the block.
void RunAdoptDialog(QWidget* parent);
// Mode 3: the block given, its mean lines listed at once.
void RunAdoptDialogForBlock(QWidget* parent, const std::string& blockId);
