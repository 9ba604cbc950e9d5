#pragma once
// The "Jilid Kiraran" dialog: the five computation volumes of the job
// particulars, listed, added and removed.

#include <array>

#include "output/JilidForm.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;

class CJilidDlg : public EnterDialog {
public:
    // Works on the copies in `volumes`; they hold the result however the
    // dialog was closed.
    CJilidDlg(std::array<CalVol, JilidForm::kSlots>& volumes, int regionMode, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* NumberEdit() const { return m_number; }
    QLineEdit* StartEdit() const { return m_start; }
    QLineEdit* EndEdit() const { return m_end; }
    void OnAdd();
    void OnRemove();

protected:
    void OnEnterKey(QWidget* focused) override;

private:
    void FillList();
    void ResetName();

    std::array<CalVol, JilidForm::kSlots>& m_volumes;
    JilidForm m_form;
    const char* m_defaultName;
    QListWidget* m_list;
    QLineEdit* m_name;
    QLineEdit* m_number;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QPushButton* m_add;
};
