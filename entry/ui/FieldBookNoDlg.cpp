/*
 * Runs two modal dialogs over form objects that hold the texts and make the decisions; the widgets
 * carry text to and fro. Before a form is asked to select, open, delete, step or accept, ReadEdits
 * copies the edits into it, and the first dialog then writes back the texts the form may have
 * changed. A dialog is accepted only when its form says so, and otherwise stays open for another
 * try. The two Run functions at the end create form and dialog for one run and pass on the form's
 * result only after an accept.
 */
#include "entry/ui/FieldBookNoDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/qt/QtText.h"

namespace {

// The edit starts without a parent; the dialog becomes its owner when the edit is added to the
// dialog's layout.
QLineEdit* MakeEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// An ampersand in the text marks the shortcut letter: "&Open" shows as Open and answers Alt+O.
QPushButton* MakeButton(const char* text, const char* name) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// ---- Field Book Number --------------------------------------------------------------

CFieldBookNoDlg::CFieldBookNoDlg(FieldBookNoForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Field Book Number"));
    auto* layout = new QGridLayout(this);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list3041"));
    // The list spans grid rows 0 to 3 in column 0; rows 0 to 2 beside it hold the labelled edits
    // and row 3 the buttons.
    layout->addWidget(m_list, 0, 0, 4, 1);
    layout->addWidget(new QLabel(QStringLiteral("Field Book")), 0, 1);
    m_name = MakeEdit("edit3044");
    // Eight Windows-1252 characters: one character each in the edit.
    m_name->setMaxLength(static_cast<int>(FieldBookNoForm::kMaxNameChars));
    layout->addWidget(m_name, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Survey File No")), 1, 1);
    m_surveyFile = MakeEdit("edit1000");
    layout->addWidget(m_surveyFile, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Field Assistant")), 2, 1);
    m_assistant = MakeEdit("edit1001");
    layout->addWidget(m_assistant, 2, 2);

    auto* buttons = new QHBoxLayout;
    m_open = MakeButton("&Open", "button3042");
    m_delete = MakeButton("&Delete", "button3007");
    auto* cancel = MakeButton("Cancel", "button2");
    buttons->addWidget(m_open);
    buttons->addWidget(m_delete);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 1, 1, 2);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { OnListEntry(row); });
    // A double click fills the edits just as a single one does; it does not open the book.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnListEntry(m_list->row(item)); });
    connect(m_open, &QPushButton::clicked, this, [this] { OnOpen(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(m_open);
    WatchEnter();

    // The form is opened first because ShowForm copies its list and texts into the widgets.
    m_form.Open();
    ShowForm();
    m_name->setFocus();
}

// The signals are blocked because a row change during the refill would run OnListEntry, whose
// ReadEdits would overwrite the form's texts with the old edits before they are shown.
void CFieldBookNoDlg::ShowForm() {
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const std::string& name : m_form.m_list) m_list->addItem(ToQString(name));
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    m_name->setText(ToQString(m_form.m_nameText));
    m_surveyFile->setText(ToQString(m_form.m_surveyFileText));
    m_assistant->setText(ToQString(m_form.m_assistantText));
}

void CFieldBookNoDlg::ReadEdits() {
    m_form.SetNameText(FromQString(m_name->text()));
    m_form.m_surveyFileText = FromQString(m_surveyFile->text());
    m_form.m_assistantText = FromQString(m_assistant->text());
}

// The row is also the index into the form's list, since ShowForm adds the names in that order. A
// row of -1 means no current entry and is ignored. The edits are read first, so the form selects
// with what the user has typed so far.
void CFieldBookNoDlg::OnListEntry(int row) {
    if (row < 0) return;
    ReadEdits();
    m_form.SelectEntry(row);
    // The selection is removed once its name is in the edit.
    const QSignalBlocker blocker(m_list);
    // With no current row left, a click on the same name counts as a row change again and refills
    // the edits.
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    m_name->setText(ToQString(m_form.m_nameText));
    m_surveyFile->setText(ToQString(m_form.m_surveyFileText));
    m_assistant->setText(ToQString(m_form.m_assistantText));
}

void CFieldBookNoDlg::OnOpen() {
    ReadEdits();
    if (m_form.OnOpen() == FieldBookNoForm::kOpenEnds) {
        accept();
        return;
    }
    // Open may have filled the two edits with the typed book's own values
    // before refusing them: the user sees and corrects what was checked,
    // and the next Open reads it back rather than what the edits held.
    m_surveyFile->setText(ToQString(m_form.m_surveyFileText));
    m_assistant->setText(ToQString(m_form.m_assistantText));
}

// When the form answers false, the list and the edits stay as the user left them.
void CFieldBookNoDlg::OnDelete() {
    ReadEdits();
    if (m_form.OnDelete()) ShowForm();
}

// ---- Change Field Book Number ---------------------------------------------------------

using ChangeField = ChangeFieldBookNoForm::Field;

CChangeFBNoDlg::CChangeFBNoDlg(ChangeFieldBookNoForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Change Field Book Number"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("From Row ")), 0, 0);
    m_from = MakeEdit("edit1000");
    layout->addWidget(m_from, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("To Row")), 1, 0);
    m_to = MakeEdit("edit1001");
    layout->addWidget(m_to, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Field Book Number")), 2, 0);
    m_fieldBook = MakeEdit("edit1002");
    layout->addWidget(m_fieldBook, 2, 1);

    auto* buttons = new QHBoxLayout;
    m_ok = MakeButton("OK", "button1087");
    auto* cancel = MakeButton("Cancel", "button2");
    // No default button: Enter walks the focus and runs OK only on OK.
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);

    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    WatchEnter();

    m_form.Open();
    m_from->setFocus();
    m_from->selectAll();
}

// Null stands for the OK button: OnEnter then focuses the button, and OnOk moves no focus.
QLineEdit* CChangeFBNoDlg::EditOf(ChangeField field) const {
    switch (field) {
        case ChangeField::FromRow: return m_from;
        case ChangeField::ToRow: return m_to;
        case ChangeField::FieldBook: return m_fieldBook;
        case ChangeField::OkButton: return nullptr;
    }
    return nullptr;
}

void CChangeFBNoDlg::ReadEdits() {
    m_form.m_fromText = FromQString(m_from->text());
    m_form.m_toText = FromQString(m_to->text());
    m_form.m_fieldBookText = FromQString(m_fieldBook->text());
}

// The form picks the next stop from the texts just read; the same field back means the focus
// stays. If FromRow leads to ToRow, that edit gets the focus with its text selected, so typing
// replaces it.
void CChangeFBNoDlg::OnEnter(ChangeField from) {
    ReadEdits();
    const ChangeField next = m_form.NextOnEnter(from);
    if (next == from) return;
    if (QLineEdit* edit = EditOf(next)) {
        edit->setFocus();
        edit->selectAll();
    } else {
        m_ok->setFocus();
    }
}

// The loop compares with the widget passed in, not with the current focus, so the focus change
// made by OnEnter cannot set off a second step. On a widget that is neither OK nor one of the
// three edits, nothing happens here.
void CChangeFBNoDlg::OnEnterKey(QWidget* focused) {
    if (focused == m_ok) {
        OnOk();
        return;
    }
    for (ChangeField field : {ChangeField::FromRow, ChangeField::ToRow, ChangeField::FieldBook})
        if (focused == EditOf(field)) OnEnter(field);
}

// The edits are read again because the user may have clicked OK without pressing Enter in them.
// After a refusal the focus moves only if the form names an edit and that edit holds text; with an
// empty one it stays where it is.
void CChangeFBNoDlg::OnOk() {
    ReadEdits();
    if (m_form.OnOk() == ChangeFieldBookNoForm::kOkEnds) {
        accept();
        return;
    }
    // A row number refused: its box again, its text selected.
    if (QLineEdit* edit = EditOf(m_form.m_focus); edit && !edit->text().isEmpty()) {
        edit->setFocus();
        edit->selectAll();
    }
}

// ---- The Qt dialogs of entry code -----------------------------------------------------

bool QtEntryDialogs::RunFieldBookNo(LineFieldBook*& chosen) {
    // The dialog keeps a reference to the form, so the form is declared first and outlives it. On
    // a cancel, `chosen` keeps the caller's value.
    FieldBookNoForm form;
    CFieldBookNoDlg dialog(form, m_parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = form.m_chosen;
    return true;
}

bool QtEntryDialogs::RunChangeFieldBookNo(ChangeFieldBookChoice& choice) {
    ChangeFieldBookNoForm form;
    CChangeFBNoDlg dialog(form, m_parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The row numbers come from the form's own fields, not from the edit texts; a cancel has
    // returned before this and leaves `choice` untouched.
    choice.m_fromRow = form.m_fromRow;
    choice.m_toRow = form.m_toRow;
    choice.m_fieldBook = form.m_chosen;
    return true;
}
