#pragma once
// The calculators of Compute > Tools: one Qt dialog over each form of
// compute/ToolDialogs.h, built from the form's control table. No button is
// a default one, so Enter goes to the form with the focused control.

#include <map>
#include <memory>

#include "compute/ToolDialogs.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CToolDlg : public EnterDialog {
public:
    QLineEdit* Edit(int id) const;
    QPushButton* Button(int id) const;
    QListWidget* List() const { return m_list; }
    ToolForm& Form() const { return *m_form; }

protected:
    CToolDlg(std::unique_ptr<ToolForm> form, QWidget* parent);
    void OnEnterKey(QWidget* focused) override;

private:
    void OnButton(int id);
    void OnListDoubleClick(int row);
    int IdOf(QWidget* widget) const;
    void TakeView();
    void ShowForm();

    std::unique_ptr<ToolForm> m_form;
    std::map<int, QLineEdit*> m_edits;
    std::map<int, QPushButton*> m_buttons;
    QListWidget* m_list = nullptr;
};

class CToolBrgDistDlg : public CToolDlg {
public:
    explicit CToolBrgDistDlg(QWidget* parent = nullptr);
};

class CBrgLoopDlg : public CToolDlg {
public:
    explicit CBrgLoopDlg(QWidget* parent = nullptr);
};

class CCompCoordDlg : public CToolDlg {
public:
    explicit CCompCoordDlg(QWidget* parent = nullptr);
};

class CMissingDistDlg : public CToolDlg {
public:
    explicit CMissingDistDlg(QWidget* parent = nullptr);
};

class CSecantDlg : public CToolDlg {
public:
    explicit CSecantDlg(QWidget* parent = nullptr);
};
