/*
 * Puts a lot number box, a View button and a grid in front of a LotCheckForm. The form works on
 * the grid's engine. View hands it the typed lot number first and then runs it, while OK runs it
 * and closes the dialog as accepted.
 */
#include "compute/ui/LotCheckDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/EnterDialog.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/QtText.h"

CLotCheckDlg::CLotCheckDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Check Lot Boundary"));
    auto* layout = new QVBoxLayout(this);
    auto* lotRow = new QHBoxLayout;
    lotRow->addWidget(new QLabel(QStringLiteral("Lot No :")));
    m_lot = new QLineEdit;
    m_lot->setObjectName(QStringLiteral("edit3077"));
    lotRow->addWidget(m_lot);
    m_view = new QPushButton(QStringLiteral("&View"));
    m_view->setObjectName(QStringLiteral("button3065"));
    // With auto default off, a focused button does not take Enter as a click; the key goes on to
    // keyPressEvent, which drops it.
    m_view->setAutoDefault(false);
    lotRow->addWidget(m_view);
    layout->addLayout(lotRow);
    m_grid = new QtGrid;
    m_grid->setObjectName(QStringLiteral("grid3076"));
    m_grid->setMinimumSize(kLotCheckFromWidth + kLotCheckToWidth + kLotCheckPaWidth + 30, 300);
    layout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("button556"));
    m_ok->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_view, &QPushButton::clicked, this, [this] { OnView(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });

    // The form is given the engine of the grid, so the grid has to exist by now.
    m_form = std::make_unique<LotCheckForm>(m_grid->Engine());
    m_form->Open();
    m_lot->setFocus();
}

// The form goes first, while the grid whose engine it was given is still alive; the base
// destructor deletes the child widgets afterwards.
CLotCheckDlg::~CLotCheckDlg() { m_form.reset(); }

void CLotCheckDlg::OnView() {
    m_form->m_lotText = FromQString(m_lot->text());
    m_form->OnView();
}

void CLotCheckDlg::OnOK() {
    // The dialog is accepted whatever the form did here, as no result is looked at.
    m_form->OnOK();
    accept();
}

void CLotCheckDlg::keyPressEvent(QKeyEvent* event) {
    // Enter never closes the dialog.
    if (IsEnterKey(*event)) return;
    QDialog::keyPressEvent(event);
}

void RunLotCheckDialog(QWidget* parent) {
    CLotCheckDlg dialog(parent);
    dialog.exec();
}
