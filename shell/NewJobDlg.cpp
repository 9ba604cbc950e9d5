/*
 * Shows the job commands' dialogs in Qt and carries values between their widgets and the plain
 * structures the commands use. The new-job dialog hands its edits to AcceptNewJob, which checks
 * them and answers whether to close or where to put the focus. QtJobDialogs runs each dialog
 * modally from the stack, and where a result is wanted, it answers true for OK and false for
 * Cancel.
 */
#include "shell/NewJobDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cad/LevelForm.h"
#include "cad/ui/LevelDlg.h"
#include "model/MapObj.h"
#include "platform/qt/QtText.h"
#include "shell/JobInfoDlg.h"
#include "shell/NewJobForm.h"

namespace {

constexpr int kJobNameLimit = 30;

}  // namespace

CNewJobDlg::CNewJobDlg(NewJobForm& form, QWidget* parent) : QDialog(parent), m_form(form) {
    setWindowTitle(form.m_mode == kNewJobModeSaveAs ? QStringLiteral("Save As ...")
                                                    : QStringLiteral("New Job"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter Job Name :")), 0, 0);
    m_jobName = new QLineEdit(ToQString(form.m_jobName));
    // setMaxLength also cuts text already in the edit: a preset name of 35 characters is shown as
    // its first 30, and those are what OK reads.
    m_jobName->setMaxLength(kJobNameLimit);
    m_jobName->setObjectName(QStringLiteral("edit1000"));
    layout->addWidget(m_jobName, 0, 1);
    m_default = new QRadioButton(QStringLiteral("Create default directory"));
    m_default->setObjectName(QStringLiteral("radio1026"));
    m_subRadio = new QRadioButton(QStringLiteral("Create sub-directory under this directory"));
    m_subRadio->setObjectName(QStringLiteral("radio1044"));
    layout->addWidget(m_default, 1, 0, 1, 2);
    layout->addWidget(m_subRadio, 2, 0, 1, 2);
    m_subDirectory = new QLineEdit(ToQString(form.m_subDirectory));
    m_subDirectory->setObjectName(QStringLiteral("edit1001"));
    m_subDirectory->setReadOnly(true);
    layout->addWidget(m_subDirectory, 3, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewJobDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 4, 0, 1, 2);
    // The dialog starts on the default directory whatever choice the form holds. setChecked does
    // not emit clicked, so no slot runs, and the read-only state set above already fits this
    // radio.
    m_default->setChecked(true);
    connect(m_subRadio, &QRadioButton::clicked, this, [this] { OnSubDirectoryChosen(); });
    connect(m_default, &QRadioButton::clicked, this, [this] { OnDefaultChosen(); });
    m_jobName->selectAll();
    m_jobName->setFocus();
}

void CNewJobDlg::OnSubDirectoryChosen() {
    m_subDirectory->setReadOnly(false);
    m_subDirectory->selectAll();
    m_subDirectory->setFocus();
}

// The typed text stays in the edit, so it is there again when the other radio is chosen.
// AcceptNewJob ignores it while the default is checked.
void CNewJobDlg::OnDefaultChosen() { m_subDirectory->setReadOnly(true); }

// OK closes the dialog only through QDialog::accept; both focus results return without it, which
// keeps the dialog open for another try.
void CNewJobDlg::accept() {
    // AcceptNewJob stores fields as it goes: with a good sub-directory and a bad job name, the
    // sub-directory is already in the form when the name is refused. Working on a copy keeps the
    // caller's form unchanged until everything has passed.
    NewJobForm form = m_form;
    switch (AcceptNewJob(form, FromQString(m_jobName->text()), m_subRadio->isChecked(),
                         FromQString(m_subDirectory->text()))) {
        case NewJobOkResult::Accept:
            m_form = form;
            QDialog::accept();
            return;
        case NewJobOkResult::FocusSubDirectory:
            m_subDirectory->selectAll();
            m_subDirectory->setFocus();
            return;
        case NewJobOkResult::FocusJobName:
            m_jobName->selectAll();
            m_jobName->setFocus();
            return;
    }
}

CVerMsgDlg::CVerMsgDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("New Version Message"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("edit1000"));
    m_text->setReadOnly(true);
    // The edit shows CR LF as one line break.
    QString text = ToQString(kNewVersionMessage);
    text.remove(QLatin1Char('\r'));
    m_text->setPlainText(text);
    m_text->setMinimumSize(620, 200);
    layout->addWidget(m_text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

bool QtJobDialogs::RunNewJob(NewJobForm& form) {
    // The dialog keeps a reference to the form and fills it on acceptance, so nothing has to be
    // copied back here.
    CNewJobDlg dialog(form, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtJobDialogs::ChooseLevel(LevelChoice& choice) {
    LevelForm form;
    form.m_mode = kLevelModeOpen;
    form.Open(theMapObj(), nullptr);
    CLevelDlg dialog(form, m_parent);
    // The choice is written only after OK, so Cancel leaves the caller's values as they were.
    if (dialog.exec() != QDialog::Accepted) return false;
    choice.m_name = form.m_levelName;
    choice.m_kind = form.m_kind;
    return true;
}

void QtJobDialogs::RunVersionMessage() {
    CVerMsgDlg dialog(m_parent);
    dialog.exec();
}

bool QtJobDialogs::RunJobInfo(JobInfo& info, int regionMode) {
    CJobInfoDlg dialog(info, regionMode, m_parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The dialog has closed but still exists, so its values can be taken over now.
    dialog.ApplyTo(info);
    return true;
}
