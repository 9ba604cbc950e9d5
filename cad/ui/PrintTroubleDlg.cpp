/*
 * Collects a shift in two directions and a sheet format, and applies it to the workspace when the
 * user accepts. There is no form in between: accept packs the widgets' state into a
 * PrintShiftInput and ApplyPrintShift does the work. The lists pass on row numbers, so the order
 * of their entries is part of the contract with that input.
 */
#include "cad/ui/PrintTroubleDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "plan/PrintShift.h"
#include "platform/qt/QtText.h"

namespace {

QComboBox* MakeList(int id, std::initializer_list<const char*> entries) {
    auto* list = new QComboBox;
    // The id becomes part of the object name, so 3254 gives "list3254" and findChild can locate
    // the widget.
    list->setObjectName(QStringLiteral("list%1").arg(id));
    for (const char* entry : entries) list->addItem(QString::fromLatin1(entry));
    list->setCurrentIndex(0);
    return list;
}

QLineEdit* MakeBox(int id) {
    // Starting at "0" means that both boxes hold a text from the outset, and a user who shifts in
    // one direction can leave the other alone.
    auto* box = new QLineEdit(QStringLiteral("0"));
    box->setObjectName(QStringLiteral("edit%1").arg(id));
    return box;
}

}  // namespace

CPrintTroubleDlg::CPrintTroubleDlg(Workspace& workspace, QWidget* parent)
    : QDialog(parent), m_workspace(workspace) {
    setWindowTitle(QStringLiteral("Printing Trouble Shoot"));
    auto* grid = new QGridLayout(this);
    // "Right" and "Top" must stay at the rows equal to kRight and kTop, because accept compares
    // the current row with those constants.
    m_horizontalSide = MakeList(3254, {"Left", "Right"});
    m_horizontal = MakeBox(3255);
    m_verticalSide = MakeList(3260, {"Bottom", "Top"});
    m_vertical = MakeBox(3259);
    // The row itself is passed on as the format, so inserting or reordering entries changes which
    // format is shifted.
    m_format = MakeList(1018, {"Format A", "Format B", "Format C", "Format A3", "Format B3",
                               "Format C3", "Others"});
    grid->addWidget(new QLabel(QStringLiteral("The graphic should shifts to the ")), 0, 0);
    grid->addWidget(m_horizontalSide, 0, 1);
    grid->addWidget(m_horizontal, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("mm")), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("and")), 1, 0);
    grid->addWidget(m_verticalSide, 1, 1);
    grid->addWidget(m_vertical, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("mm")), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("for")), 2, 0);
    grid->addWidget(m_format, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("button1"));
    // Enter presses OK and so takes the same path through accept as a click.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("button2"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 4);
    connect(ok, &QPushButton::clicked, this, &CPrintTroubleDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CPrintTroubleDlg::accept() {
    PrintShiftInput input;
    // Any row other than kRight counts as left, even -1 for no row; the vertical side falls back
    // to bottom in the same way.
    input.m_horizontalSide = m_horizontalSide->currentIndex() == PrintShiftInput::kRight
                                 ? PrintShiftInput::kRight
                                 : PrintShiftInput::kLeft;
    input.m_horizontal = FromQString(m_horizontal->text());
    input.m_verticalSide = m_verticalSide->currentIndex() == PrintShiftInput::kTop
                               ? PrintShiftInput::kTop
                               : PrintShiftInput::kBottom;
    input.m_vertical = FromQString(m_vertical->text());
    input.m_format = m_format->currentIndex();
    // A false result leaves the dialog open with the entries kept.
    if (!ApplyPrintShift(m_workspace, input)) return;
    // The base version is named explicitly; a plain accept() would call this method again without
    // end.
    QDialog::accept();
}
