/*
 * Asks for a range of rows through two text boxes. OK has ReadRowSelection() turn both texts into
 * m_fromRow and m_toRow and closes only if neither box was refused. DoModal() turns the outcome
 * into IDOK or IDCANCEL for the caller.
 */
#include "compute/ui/RowSelDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "compute/RowNumber.h"
#include "platform/qt/QtText.h"

CRowSelDlg::CRowSelDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Row Selection"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("From Row")), 0, 0);
    m_fromEdit = new QLineEdit;
    m_fromEdit->setObjectName(QStringLiteral("3025"));
    // Six characters at most, so the largest From row that can be typed is 999999.
    m_fromEdit->setMaxLength(6);
    layout->addWidget(m_fromEdit, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("To Row")), 1, 0);
    m_toEdit = new QLineEdit;
    m_toEdit->setObjectName(QStringLiteral("3026"));
    layout->addWidget(m_toEdit, 1, 1);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("3040"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(m_ok, &QPushButton::clicked, this, [this] { OnRowSelOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_fromEdit->setFocus();
}

// Whatever ends the dialog other than acceptance, Esc and the close box included, counts as
// IDCANCEL.
int CRowSelDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

// The result names the box that was refused, or None when both were read. The refused box gets the
// focus with its text selected, so typing replaces it.
void CRowSelDlg::OnRowSelOK() {
    const RowBox refused = ReadRowSelection(FromQString(m_fromEdit->text()),
                                            FromQString(m_toEdit->text()), m_fromRow, m_toRow);
    if (refused == RowBox::None) {
        accept();
        return;
    }
    // The dialog stays on the box that holds no row number.
    QLineEdit* box = refused == RowBox::From ? m_fromEdit : m_toEdit;
    box->setFocus();
    box->selectAll();
}
