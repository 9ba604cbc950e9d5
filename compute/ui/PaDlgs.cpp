/*
 * Holds two dialogs on pelan numbers. The first lets a CPaLotForm work on a grid's engine: Save
 * leaves the dialog open, and each way of closing by reject() passes through the form's Exit().
 * The second is a single text box whose text travels in m_text, set before the dialog runs and
 * read after OK. The "By All" command hands the second dialog to RunPaConnectionsByAll as a
 * callback that asks for the text.
 */
#include "compute/ui/PaDlgs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtGrid.h"
#include "platform/qt/QtText.h"

namespace {

// The id becomes part of the object name, so id 1 gives "button1". Auto default is off, so a
// button becomes the default only where a dialog sets it.
QPushButton* MakeButton(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// ---- 227 -----------------------------------------------------------------------

CPaLotDlg::CPaLotDlg(int16_t kind, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pelan Akui Number For Lot"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new QtGrid;
    m_grid->setObjectName(QStringLiteral("grid3076"));
    m_grid->setMinimumSize(kPaSideHeadingWidth + kPaColumnWidth + 30, 320);
    layout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    m_save = MakeButton("&Save", 1);
    m_exit = MakeButton("&Exit", 2);
    // Enter outside the grid saves; the grid keeps its own Enter.
    m_save->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, [this] { m_form->Save(); });
    connect(m_exit, &QPushButton::clicked, this, [this] { reject(); });

    // The kind has to be in the form before Open() runs, and the grid has to exist before its
    // engine is passed on.
    m_form = std::make_unique<CPaLotForm>(m_grid->Engine());
    m_form->m_kind = kind;
    m_form->Open();
}

// Drops the form before the base destructor deletes the grid it works on.
CPaLotDlg::~CPaLotDlg() { m_form.reset(); }

// The form's Exit() runs while the dialog is still open; the dialog then closes whatever came of
// it.
void CPaLotDlg::reject() {
    m_form->Exit();
    QDialog::reject();
}

// ---- 228 -----------------------------------------------------------------------

CPaConnDlg::CPaConnDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Pelan Akui For Connection Lines"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Enter all the pelan number involved for the connection lines :")));
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("edit1000"));
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    m_ok = MakeButton("OK", 1);
    QPushButton* cancel = MakeButton("Cancel", 2);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // m_text changes only on OK, so after Cancel it still holds what the caller put in.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_text = FromQString(m_edit->text());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(m_ok);
    WatchEnter();
}

// The edit is filled here and not in the constructor, because the caller sets m_text after
// construction.
void CPaConnDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_edit->setText(ToQString(m_text));
    m_edit->setFocus();
}

void RunPaLotDialog(QWidget* parent, int16_t kind) {
    CPaLotDlg dialog(kind, parent);
    dialog.exec();
}

void RunPaConnectionsByAllCommand(QWidget* parent) {
    // Each call builds a new dialog, starting from the text passed in. Cancel returns false and
    // leaves that text as it was.
    RunPaConnectionsByAll([parent](std::string& text) {
        CPaConnDlg dialog(parent);
        dialog.m_text = text;
        if (dialog.exec() != QDialog::Accepted) return false;
        text = dialog.m_text;
        return true;
    });
}
