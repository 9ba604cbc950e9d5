/*
 * Extends the route definition dialog with a search group and three read-only offset boxes. The
 * base constructor builds the common widgets first; this one then renames, hides and rewires some
 * of them and inserts its own rows. Search, Next and Delete All run through RunFormOperation, so
 * the base's taking and showing of the form surrounds them and calls the extras here. A further
 * derived dialog can hide the Book and offset boxes.
 */
#include "compute/ui/DirectLineDefDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "model/AutoSave.h"
#include "platform/qt/QtText.h"

using Control = ConnectivityDefForm::Control;

namespace {

QLineEdit* NamedEdit(int id) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    return edit;
}

}  // namespace

CDirectLineDefDlg::CDirectLineDefDlg(DirectLineDefForm& form, QWidget* parent)
    : CConnectivityDefDlg(form, parent), m_directForm(form) {
    SetIdLabel("Route");
    // The base offers no accessor for this group, so it is found by its title; changing the title
    // in the base would leave this one unset.
    for (QGroupBox* group : findChildren<QGroupBox*>())
        if (group->title() == QStringLiteral("Station Route")) group->setTitle(QStringLiteral("Define Station Route"));
    Button(573)->setText(QStringLiteral("Clear"));
    // Dialog 119 has no coordinates button and no sequence buttons.
    for (int id : {534, 3008, 3006, 3010})
        if (QPushButton* button = Button(id)) button->hide();

    m_searchGroup = new QGroupBox(QStringLiteral("Auto Search"));
    auto* grid = new QGridLayout(m_searchGroup);
    m_from = NamedEdit(205);
    m_to = NamedEdit(207);
    m_book = NamedEdit(3044);
    m_book->setMaxLength(DirectLineDefForm::kBookLength);
    grid->addWidget(new QLabel(QStringLiteral("From Stn")), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To Stn")), 0, 2);
    grid->addWidget(m_to, 0, 3);
    m_bookLabel = new QLabel(QStringLiteral("Book"));
    grid->addWidget(m_bookLabel, 1, 0);
    grid->addWidget(m_book, 1, 1);
    m_search = new QPushButton(QStringLiteral("&Search"));
    m_search->setObjectName(QStringLiteral("button543"));
    m_next = new QPushButton(QStringLiteral("&Next"));
    m_next->setObjectName(QStringLiteral("button544"));
    grid->addWidget(m_search, 1, 2);
    grid->addWidget(m_next, 1, 3);
    // The base column holds the id row at 0, the route group at 1 and the action buttons at 2.
    // Inserting at 1 puts the search group above the route group.
    LeftColumn()->insertWidget(1, m_searchGroup);

    auto* offsetRow = new QHBoxLayout;
    for (int index = 0; index < 3; ++index) {
        m_offset[index] = NamedEdit(1000 + index);
        m_offset[index]->setReadOnly(true);
        offsetRow->addWidget(m_offset[index]);
    }
    // With the search group in place the action buttons are at 3, so inserting there puts the
    // offset boxes between the route group and the buttons.
    LeftColumn()->insertLayout(3, offsetRow);

    connect(m_search, &QPushButton::clicked, this,
            [this] { RunFormOperation([this] { m_directForm.OnSearch(); }); });
    connect(m_next, &QPushButton::clicked, this,
            [this] { RunFormOperation([this] { m_directForm.OnNext(); }); });
    // Delete All asks this dialog's own questions.
    QPushButton* deleteAll = Button(3035);
    // Removes the button's connections to this dialog, including the base's Delete All handler;
    // otherwise one click would run both operations.
    deleteAll->disconnect(this);
    connect(deleteAll, &QPushButton::clicked, this,
            [this] { RunFormOperation([this] { m_directForm.OnDeleteAll(); }); });
    // The base constructor's own ShowForm could not reach this class's ShowExtras, so the form is
    // shown again now that the boxes exist.
    ShowAgain();
}

// The offset boxes are read-only output, so they are not copied back.
void CDirectLineDefDlg::TakeExtras() {
    m_directForm.m_fromText = FromQString(m_from->text());
    m_directForm.m_toText = FromQString(m_to->text());
    m_directForm.m_bookText = FromQString(m_book->text());
}

void CDirectLineDefDlg::ShowExtras() {
    if (!m_from) return;  // still being built
    // A box that already shows its text keeps its selection.
    const auto show = [](QLineEdit* edit, const std::string& text) {
        const QString shown = ToQString(text);
        if (edit->text() != shown) edit->setText(shown);
    };
    show(m_from, m_directForm.m_fromText);
    show(m_to, m_directForm.m_toText);
    show(m_book, m_directForm.m_bookText);
    show(m_offset[0], m_directForm.m_offsetEnds);
    show(m_offset[1], m_directForm.m_offsetBearing);
    show(m_offset[2], m_directForm.m_offsetDistance);
}

// The hidden boxes still exist and are still read and filled by TakeExtras and ShowExtras, so
// those need no special case.
void CDirectLineDefDlg::HideBookAndOffset() {
    m_book->hide();
    m_bookLabel->hide();
    for (QLineEdit* box : m_offset) box->hide();
}

QWidget* CDirectLineDefDlg::ExtraFocusWidget(Control control) const {
    switch (control) {
        case Control::From: return m_from;
        case Control::To: return m_to;
        case Control::Book: return m_book;
        case Control::Search: return m_search;
        case Control::Next: return m_next;
        // Returning nullptr makes the base leave the focus unchanged.
        default: return nullptr;
    }
}

Control CDirectLineDefDlg::ExtraControl(QWidget* widget) const {
    // Without this check, a null widget would match a member that is not yet created.
    if (!widget) return Control::Other;
    if (widget == m_from) return Control::From;
    if (widget == m_to) return Control::To;
    if (widget == m_book) return Control::Book;
    if (widget == m_search) return Control::Search;
    if (widget == m_next) return Control::Next;
    return Control::Other;
}

void RunDirectLineDialog(QWidget* parent, int16_t kind) {
    DirectLineDefForm form(kind);
    CDirectLineDefDlg dialog(form, parent);
    // Each record is stored whole by its own button: an hourly save while
    // the form waits writes what it has stored.
    const WaitBetweenSteps betweenSteps;
    dialog.exec();
}
