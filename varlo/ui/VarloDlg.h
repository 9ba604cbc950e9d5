#pragma once
// "VARLO Format " (template 230): the checks listed before the submission
// files are written, in a fixed-pitch list that scrolls sideways. OK goes
// on with the generation, Cancel stops it; the list is only read.

#include <string>
#include <vector>

#include "platform/qt/EnterDialog.h"
#include "shell/SubmissionCommands.h"

class QListWidget;
class QPushButton;

class VarloDlg : public EnterDialog {
public:
    // The list's horizontal extent in pixels.
    static constexpr int kListExtent = 1000;

    explicit VarloDlg(const std::vector<std::string>& rows, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Runs VarloDlg over `parent`.
class QtSubmissionDialogs : public SubmissionDialogs {
public:
    explicit QtSubmissionDialogs(QWidget* parent) : m_parent(parent) {}
    bool RunVarloCheck(const std::vector<std::string>& rows) override;

private:
    QWidget* m_parent;
};
