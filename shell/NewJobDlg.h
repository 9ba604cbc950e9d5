#pragma once
// The New Job dialog (also Save As) and the New Version Message, and the Qt
// forms of the job commands' dialogs.

#include <QDialog>

#include "shell/JobCommands.h"

class QLineEdit;
class QRadioButton;
class QPlainTextEdit;

class CNewJobDlg : public QDialog {
public:
    // The form's values preset the edits; on OK the form holds the result.
    explicit CNewJobDlg(NewJobForm& form, QWidget* parent = nullptr);

    QLineEdit* JobNameEdit() const { return m_jobName; }
    QLineEdit* SubDirectoryEdit() const { return m_subDirectory; }
    QRadioButton* DefaultRadio() const { return m_default; }
    QRadioButton* SubDirectoryRadio() const { return m_subRadio; }

    void accept() override;

private:
    void OnSubDirectoryChosen();
    void OnDefaultChosen();

    NewJobForm& m_form;
    QLineEdit* m_jobName;
    QRadioButton* m_default;
    QRadioButton* m_subRadio;
    QLineEdit* m_subDirectory;
};

class CVerMsgDlg : public QDialog {
public:
    explicit CVerMsgDlg(QWidget* parent = nullptr);
    QPlainTextEdit* TextEdit() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};

// Runs the dialogs above over `parent`. No level chooser yet: the drawing
// window brings it, so CAD and Layer stay disabled until then.
class QtJobDialogs : public JobDialogs {
public:
    explicit QtJobDialogs(QWidget* parent) : m_parent(parent) {}
    bool RunNewJob(NewJobForm& form) override;
    void RunVersionMessage() override;
    // The "Level" dialog in mode 'G' on the job's drawings.
    bool ChooseLevel(LevelChoice& choice) override;
    bool RunJobInfo(JobInfo& info, int regionMode) override;

private:
    QWidget* m_parent;
};
