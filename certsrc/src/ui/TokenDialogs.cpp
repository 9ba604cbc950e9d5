/*
 * Builds the modal boxes in which a token PIN is typed or changed and a certificate's description
 * is read, and hands the answers to the caller. The service methods at the end each create a
 * dialog on the stack, run it with exec and, if it was accepted, take the secrets before the
 * dialog is destroyed. An OK button leads to a check that decides whether the dialog may close,
 * while Cancel rejects at once.
 */
#include "certsrc/src/ui/TokenDialogs.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Services.h"
#include "platform/qt/QtText.h"

namespace {

// The box has no parent yet; it gets one when its layout is joined to the dialog's, and the dialog
// then deletes it.
QLineEdit* PinBox(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kTokenPinMaxLength);
    return edit;
}

// "OK" (the default: Enter presses it) and "Cancel" under `layout`.
QPushButton* AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
    // Cancel is connected here because it needs no check. OK is returned unconnected, so each
    // caller must connect it to its own test before accept.
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

}  // namespace

SecretText ReadSecretText(const QLineEdit* edit) {
    // UTF-8, every letter as typed: a secret is no job text.
    QByteArray text = edit->text().toUtf8();
    // The length is passed explicitly, so the secret does not depend on a closing zero byte. It
    // must be built before the fill below overwrites these bytes.
    SecretText secret(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    text.fill('\0');
    return secret;
}

// Reading comes before clearing, so a second call on the same box gives an empty secret.
SecretText TakeSecretText(QLineEdit* edit) {
    SecretText secret = ReadSecretText(edit);
    edit->clear();
    return secret;
}

// ---- "Password Dialog"

CPasswordDlg::CPasswordDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Password Dialog"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Password (Token User Pin )")));
    m_pin = PinBox("edit1000");
    row->addWidget(m_pin);
    layout->addLayout(row);
    m_ok = AddOkCancel(this, layout);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
    m_pin->setFocus();
}

// An empty box leaves the dialog open without a message. The text is not trimmed, so a single
// space counts as a PIN.
void CPasswordDlg::OnOk() {
    if (!m_pin->text().isEmpty()) accept();
}

SecretText CPasswordDlg::TakePin() { return TakeSecretText(m_pin); }

// ---- "Change Token User Pin"

CChangePinDlg::CChangePinDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Change Token User Pin"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_old = PinBox("edit1000");
    m_new = PinBox("edit1001");
    m_confirm = PinBox("edit1002");
    grid->addWidget(new QLabel(QStringLiteral("Old User Pin")), 0, 0);
    grid->addWidget(m_old, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("New User Pin")), 1, 0);
    grid->addWidget(m_new, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Confirm")), 2, 0);
    grid->addWidget(m_confirm, 2, 1);
    layout->addLayout(grid);
    m_ok = AddOkCancel(this, layout);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
    m_old->setFocus();
}

void CChangePinDlg::OnOk() {
    // The three temporary secrets live until the call returns, which keeps their views valid
    // during the check. They are read, not taken, so the boxes still hold their text if the dialog
    // stays open.
    const ChangePinCheck check =
        CheckChangePin(ReadSecretText(m_old).view(), ReadSecretText(m_new).view(), ReadSecretText(m_confirm).view());
    switch (check) {
        case ChangePinCheck::Incomplete:
            return;
        case ChangePinCheck::Mismatch:
            Messages().MessageBox("Please re-enter new pin !", "Warning", MsgButtons::Ok, MsgIcon::Warning);
            // Only the focus and selection change: the old PIN stays typed, and the next key
            // replaces the whole new PIN.
            m_new->setFocus();
            m_new->selectAll();
            return;
        case ChangePinCheck::Accepted:
            accept();
            return;
    }
}

// Meant for after acceptance: all three boxes are emptied, so the answer can be had once.
ChangePinAnswer CChangePinDlg::TakeAnswer() {
    ChangePinAnswer answer;
    answer.oldPin = TakeSecretText(m_old);
    answer.newPin = TakeSecretText(m_new);
    answer.confirmation = TakeSecretText(m_confirm);
    return answer;
}

// ---- the certificate

CCertificateDlg::CCertificateDlg(const std::string& description, QWidget* parent)
    : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Certificate"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(ToQString(description));
    m_text->setReadOnly(true);
    // Without wrapping and with a fixed-width font, each line of the description stays whole and
    // text aligned with spaces keeps its columns.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setMinimumSize(760, 160);
    layout->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetDefaultButton(ok);
    WatchEnter();
}

// ---- the service

std::optional<SecretText> QtTokenDialogs::AskUserPin() {
    // A cancelled dialog gives nullopt, which the caller can tell from a PIN.
    CPasswordDlg dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.TakePin();
}

std::optional<ChangePinAnswer> QtTokenDialogs::AskChangePin() {
    CChangePinDlg dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.TakeAnswer();
}

// Blocks until the user closes the box; how it was closed makes no difference.
void QtTokenDialogs::ShowCertificate(const std::string& description) {
    CCertificateDlg dialog(description, m_parent);
    dialog.exec();
}
