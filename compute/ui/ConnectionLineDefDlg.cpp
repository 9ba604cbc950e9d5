#include "compute/ui/ConnectionLineDefDlg.h"

#include <QPushButton>
#include <QRadioButton>

#include "model/AutoSave.h"

CConnectionLineDefDlg::CConnectionLineDefDlg(ConnectionLineDefForm& form, QWidget* parent)
    : CDirectLineDefDlg(form, parent), m_connectionForm(form) {
    HideBookAndOffset();
    // This dialog's Next has no mnemonic.
    if (auto* next = findChild<QPushButton*>(QStringLiteral("button544"))) next->setText(QStringLiteral("Next"));
    // Radio buttons 3170, 3171 and 3169 by line type.
    const struct {
        const char* text;
        int id;
    } types[] = {{"Connection Line", 3170}, {"Island Lot Connection Line", 3171}, {"Boundary Line", 3169}};
    for (int type = 0; type < 3; ++type) {
        m_types[type] = new QRadioButton(QString::fromLatin1(types[type].text));
        m_types[type]->setObjectName(QStringLiteral("radio%1").arg(types[type].id));
        AddBesideId(m_types[type]);
    }
    ShowAgain();
}

void CConnectionLineDefDlg::TakeExtras() {
    CDirectLineDefDlg::TakeExtras();
    if (!m_types[0]) return;  // still being built
    m_connectionForm.m_lineType = ConnectionLineDefForm::kConnection;
    for (int type = 0; type < 3; ++type)
        if (m_types[type]->isChecked()) m_connectionForm.m_lineType = static_cast<uint8_t>(type);
}

void CConnectionLineDefDlg::ShowExtras() {
    CDirectLineDefDlg::ShowExtras();
    if (!m_types[0]) return;
    if (m_connectionForm.m_lineType < 3) m_types[m_connectionForm.m_lineType]->setChecked(true);
}

void RunConnectionLineDialog(QWidget* parent) {
    ConnectionLineDefForm form;
    CConnectionLineDefDlg dialog(form, parent);
    // Each record is stored whole by its own button: an hourly save while
    // the form waits writes what it has stored.
    const WaitBetweenSteps betweenSteps;
    dialog.exec();
}
