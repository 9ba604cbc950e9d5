#pragma once
// "Script" (dialog 238) over ScriptForm: the script text, the list of the
// seven scripts, Start (the default button, so Enter runs it) and Exit.

#include "compute/ScriptForm.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CScriptDlg : public EnterDialog {
public:
    explicit CScriptDlg(QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_edit; }
    QListWidget* List() const { return m_list; }
    QPushButton* StartButton() const { return m_start; }
    const ScriptForm& Form() const { return m_form; }

    void OnStart();
    void OnListDoubleClick(int row);

private:
    ScriptForm m_form;
    QLineEdit* m_edit = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_start = nullptr;
};
