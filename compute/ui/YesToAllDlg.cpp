/*
 * Asks a yes, yes-to-all or cancel question and leaves the detailed answer in the workspace, while
 * DoModal() returns only IDOK or IDCANCEL. The answer is set to kNo before the dialog runs, and
 * just the two Yes handlers change it.
 */
#include "compute/ui/YesToAllDlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Workspace.h"
#include "platform/qt/QtText.h"

CYesToAllDlg::CYesToAllDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Confirmation"));
    auto* layout = new QVBoxLayout(this);
    m_messageEdit = new QLineEdit;
    m_messageEdit->setObjectName(QStringLiteral("1000"));
    m_messageEdit->setReadOnly(true);
    layout->addWidget(m_messageEdit);
    m_unusedEdit = new QLineEdit;
    m_unusedEdit->setObjectName(QStringLiteral("1001"));
    m_unusedEdit->setReadOnly(true);
    layout->addWidget(m_unusedEdit);

    auto* buttons = new QHBoxLayout;
    m_yes = new QPushButton(QStringLiteral("&Yes"));
    m_yes->setObjectName(QStringLiteral("1"));
    // Enter answers Yes unless another button has the focus.
    m_yes->setDefault(true);
    m_yesToAll = new QPushButton(QStringLiteral("Yes To &All"));
    m_yesToAll->setObjectName(QStringLiteral("3235"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("2"));
    buttons->addWidget(m_yes);
    buttons->addWidget(m_yesToAll);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_yes, &QPushButton::clicked, this, [this] { OnYes(); });
    connect(m_yesToAll, &QPushButton::clicked, this, [this] { OnYesToAll(); });
    // Cancel, Esc and the close box all reject and leave the answer at kNo.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// m_message is read here, once per run, so one dialog object can ask again with a new text.
int CYesToAllDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CYesToAllDlg::OnInitDialog() {
    m_messageEdit->setText(ToQString(m_message));
    // setText() leaves the cursor at the end, which would scroll a long message to its tail;
    // position 0 shows its beginning.
    m_messageEdit->setCursorPosition(0);
    // Every way out but the two Yes buttons answers No.
    theWorkspace().SetConfirmationAnswer(kNo);
    m_yes->setFocus();
}

// The answer is stored before accept(), so it is in place when exec() returns to the caller.
void CYesToAllDlg::OnYes() {
    theWorkspace().SetConfirmationAnswer(kYes);
    accept();
}

void CYesToAllDlg::OnYesToAll() {
    theWorkspace().SetConfirmationAnswer(kConfirmYesToAll);
    accept();
}
