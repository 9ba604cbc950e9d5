/*
 * Builds five small modal dialogs and ties each widget to a form object. Four of them hold a form
 * that keeps the texts and decides in Ok() or on a double click what happens; the dialog only
 * copies text and focus in and out and closes when Ok() gives true. "Search Station" has no form
 * and simply accepts. The Run functions wrap the two text dialogs so that a caller's string goes
 * in and comes back changed only on OK.
 */
#include "compute/ui/SmallDlgs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "compute/ui/RouteListDlg.h"
#include "platform/qt/QtText.h"

namespace {

// The id goes into the object name, 432 giving "edit432", so the edit can be found by number. It
// has no parent here; the layout it is added to gives it one.
QLineEdit* MakeEdit(int id) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    return edit;
}

QPushButton* MakeButton(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    return button;
}

// With everything selected, the first key typed replaces the whole text.
void SelectAllWithFocus(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

}  // namespace

// ---- 713 and 710 ----------------------------------------------------------------

CModifyTextDlg::CModifyTextDlg(const char* title, const char* label, int labelId, int editId,
                               QWidget* parent)
    : EnterDialog(parent) {
    setWindowTitle(QString::fromLatin1(title));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QString::fromLatin1(label));
    caption->setObjectName(QStringLiteral("label%1").arg(labelId));
    layout->addWidget(caption);
    m_edit = MakeEdit(editId);
    layout->addWidget(m_edit);
    m_ok = MakeButton("OK", 1);
    layout->addWidget(m_ok);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
}

// The edit is filled at each show from the form, so SetText() must come before exec(): a later
// call is not seen in the edit, and a new show drops whatever was typed and not accepted.
void CModifyTextDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_edit->setText(ToQString(m_form.m_text));
    SelectAllWithFocus(m_edit);
}

// The form judges the typed text; on false the dialog stays open with the text as typed. Text()
// reads the form, not the edit.
void CModifyTextDlg::OnOk() {
    if (m_form.Ok(FromQString(m_edit->text()))) accept();
}

CModifyStationsDlg::CModifyStationsDlg(QWidget* parent)
    : CModifyTextDlg("Modify Stations ", "Edit station or inserting station:", 434, 432, parent) {}

CModifyLotElementDlg::CModifyLotElementDlg(QWidget* parent)
    : CModifyTextDlg("Modify Lot Element", "Enter edited lot or inserting lot:", 451, 452,
                     parent) {}

namespace {

// The string is written only after an accepted run, so Esc leaves the caller's text as it was.
bool RunModifyText(CModifyTextDlg& dialog, std::string& text) {
    dialog.SetText(text);
    if (dialog.exec() != QDialog::Accepted) return false;
    text = dialog.Text();
    return true;
}

}  // namespace

bool RunModifyStationsDialog(QWidget* parent, std::string& text) {
    CModifyStationsDlg dialog(parent);
    return RunModifyText(dialog, text);
}

bool RunModifyLotElementDialog(QWidget* parent, std::string& text) {
    CModifyLotElementDlg dialog(parent);
    return RunModifyText(dialog, text);
}

// ---- 123 ----------------------------------------------------------------------------

CGoToDlg::CGoToDlg(int16_t& page, QWidget* parent) : EnterDialog(parent), m_form(page) {
    setWindowTitle(QStringLiteral("Go To"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Go to"));
    group->setObjectName(QStringLiteral("group210"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Book No.")), 0, 0);
    m_book = MakeEdit(212);
    grid->addWidget(m_book, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Page No.")), 1, 0);
    m_page = MakeEdit(214);
    grid->addWidget(m_page, 1, 1);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    m_ok = MakeButton("&OK", 1);
    auto* cancel = MakeButton("Cancel", 2);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(m_ok);
    WatchEnter();
    // The form is opened once the controls exist, and the book number takes the focus first.
    m_form.Open();
    m_book->setFocus();
}

// The form gets both texts and the place of the focus, since its Ok() works from all three. Its
// answer says whether the dialog ends.
void CGoToDlg::OnOk() {
    m_form.m_bookText = FromQString(m_book->text());
    m_form.m_pageText = FromQString(m_page->text());
    // Enter leaves the focus in the edit being typed in, so the form can tell the two fields
    // apart; a focus on anything else, such as a button, counts as Other.
    QWidget* focused = focusWidget();
    m_form.m_focus = focused == m_book   ? GoToForm::Control::Book
                     : focused == m_page ? GoToForm::Control::Page
                                         : GoToForm::Control::Other;
    // m_focus is read again after Ok(), so a focus the form has moved is followed. Page and Other
    // both lead to the page edit. This is done before accept(), whether or not the dialog ends.
    const bool ends = m_form.Ok();
    (m_form.m_focus == GoToForm::Control::Book ? m_book : m_page)->setFocus();
    if (ends) accept();
}

// ---- 1370 ---------------------------------------------------------------------------

CSearchStationDlg::CSearchStationDlg(QWidget* parent) : EnterDialog(parent) {
    // The typed station stays in the edit, where StationEdit() reaches it after the dialog has
    // closed.
    setWindowTitle(QStringLiteral("Search Station"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Station ID")), 0, 0);
    m_station = MakeEdit(3011);
    layout->addWidget(m_station, 0, 1);
    m_ok = MakeButton("OK", 1);
    auto* cancel = MakeButton("Cancel", 2);
    layout->addWidget(m_ok, 1, 0);
    layout->addWidget(cancel, 1, 1);
    // OK reads no box.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(m_ok);
    WatchEnter();
}

// ---- 222 ----------------------------------------------------------------------------

CSelectLotDlg::CSelectLotDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Select Lot"));
    auto* layout = new QVBoxLayout(this);
    m_edit = MakeEdit(1000);
    layout->addWidget(m_edit);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    m_list->setFont(RouteListFont());
    layout->addWidget(m_list);
    m_ok = MakeButton("OK", 1);
    layout->addWidget(m_ok);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    // The form knows rows by number, so the clicked item is turned into its row first.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnListDoubleClick(m_list->row(item)); });
    SetDefaultButton(m_ok);
    WatchEnter();
    m_form.Open();
    // Rows are added in the order of m_entries, so list row n is entry n. Sorting the widget would
    // break the row numbers given to the form.
    for (const std::string& entry : m_form.m_entries) m_list->addItem(ToQString(entry));
}

// A double click only brings the form's text for that row into the edit, selected and ready to be
// changed; OK is still needed to close.
void CSelectLotDlg::OnListDoubleClick(int row) {
    m_form.OnListDoubleClick(row);
    m_edit->setText(ToQString(m_form.m_editText));
    SelectAllWithFocus(m_edit);
}

// The edit alone counts here: a row that is merely selected in the list is not passed on.
void CSelectLotDlg::OnOk() {
    if (m_form.Ok(FromQString(m_edit->text()))) accept();
}
