/*
 * Puts three edits, two text lines and an OK button over a form object that makes the decisions.
 * The constructor builds the widgets, opens the form on the job and only then copies the form's
 * fields into the widgets. On OK the texts go back to the form, whose answer either ends the
 * dialog or names the edit to return to. Form and job are held by reference, so both must outlive
 * the dialog.
 */
#include "output/ui/CalVolSheetDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "platform/qt/QtText.h"

using Field = CalVolSheetForm::Field;

CCalVolSheetDlg::CCalVolSheetDlg(CalVolSheetForm& form, JobInfo& job, QWidget* parent)
    : EnterDialog(parent), m_form(form), m_job(job) {
    setWindowTitle(QStringLiteral("Input Cal Vol For Main Sheet"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Cal Vol Number")), 0, 0);
    m_volume = new QLineEdit;
    m_volume->setObjectName(QStringLiteral("edit3058"));
    layout->addWidget(m_volume, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Start Page Number ")), 1, 0);
    m_start = new QLineEdit;
    m_start->setObjectName(QStringLiteral("edit3029"));
    layout->addWidget(m_start, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("End Page Number ")), 2, 0);
    m_end = new QLineEdit;
    m_end->setObjectName(QStringLiteral("edit3068"));
    layout->addWidget(m_end, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Computation Report will be generated . ")), 3, 0,
                      1, 2);
    m_line1000 = new QLabel;
    m_line1000->setObjectName(QStringLiteral("line1000"));
    layout->addWidget(m_line1000, 4, 0, 1, 2);
    m_line1001 = new QLabel;
    m_line1001->setObjectName(QStringLiteral("line1001"));
    layout->addWidget(m_line1001, 5, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("button3123"));
    auto* skip = new QPushButton(QStringLiteral("Skip"));
    buttons->addWidget(m_ok);
    buttons->addWidget(skip);
    layout->addLayout(buttons, 6, 0, 1, 2);

    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(skip, &QPushButton::clicked, this, &QDialog::reject);
    WatchEnter();

    // Open must come before ShowForm, which copies the form's fields once; in the other order the
    // widgets would show the form as it stood before Open.
    m_form.Open(m_job);
    ShowForm();
}

// Null stands for the OK button, which is no edit: ShowForm and OnEnter then focus m_ok, while
// OnOk leaves the focus alone.
QLineEdit* CCalVolSheetDlg::EditOf(Field field) const {
    switch (field) {
        case Field::Volume: return m_volume;
        case Field::StartPage: return m_start;
        case Field::EndPage: return m_end;
        case Field::OkButton: return nullptr;
    }
    return nullptr;
}

void CCalVolSheetDlg::ShowForm() {
    m_volume->setText(ToQString(m_form.m_volumeText));
    m_start->setText(ToQString(m_form.m_startText));
    m_end->setText(ToQString(m_form.m_endText));
    m_line1000->setText(ToQString(m_form.m_line1000));
    m_line1001->setText(ToQString(m_form.m_line1001));
    if (QLineEdit* edit = EditOf(m_form.m_focus)) {
        edit->setFocus();
        if (m_form.m_selected) edit->selectAll();
    } else {
        m_ok->setFocus();
    }
}

void CCalVolSheetDlg::OnEnter(Field from) {
    const Field next = CalVolSheetForm::NextOnEnter(from);
    if (QLineEdit* edit = EditOf(next)) {
        edit->setFocus();
        edit->selectAll();
    } else {
        m_ok->setFocus();
    }
}

void CCalVolSheetDlg::OnEnterKey(QWidget* focused) {
    if (focused == m_ok) {
        OnOk();
        return;
    }
    // Any other widget, such as the Skip button, matches none of the three, and Enter does nothing
    // here.
    for (Field field : {Field::Volume, Field::StartPage, Field::EndPage})
        if (focused == EditOf(field)) OnEnter(field);
}

void CCalVolSheetDlg::OnOk() {
    m_form.m_volumeText = FromQString(m_volume->text());
    m_form.m_startText = FromQString(m_start->text());
    m_form.m_endText = FromQString(m_end->text());
    m_form.m_selected = false;
    // OkButton serves as a marker: if m_focus still holds it after Ok, the form named no edit and
    // the focus stays put. If Ok sets StartPage, the start edit is focused and its text selected.
    const Field before = m_form.m_focus = Field::OkButton;
    const auto result = m_form.Ok(m_job);
    if (result == CalVolSheetForm::kOkEnds) {
        accept();
        return;
    }
    // Of the three texts only the end page is read back when the dialog stays open; the other two
    // edits keep what was typed.
    m_end->setText(ToQString(m_form.m_endText));
    if (m_form.m_focus != before) {
        if (QLineEdit* edit = EditOf(m_form.m_focus)) {
            edit->setFocus();
            edit->selectAll();
        }
    }
}

int16_t RunCalVolSheetDialog(QWidget* parent) {
    JobInfo* job = theWorkspace().GetJobInfo();
    if (!job) return 0;
    CalVolSheetForm form;
    // The preset comes before the dialog is built, since its constructor already opens the form
    // and shows the fields.
    form.PresetFrom(*job);
    CCalVolSheetDlg dialog(form, *job, parent);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
