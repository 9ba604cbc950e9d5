#pragma once
// The token's dialogs: "Password Dialog" (1376) for the user PIN, "Change
// Token User Pin" (1377), and the certificate dialog that shows the signing
// component's description of a certificate. PIN boxes show dots and take
// at most 8 characters; the PINs are handed over once and the boxes
// emptied.

#include <optional>
#include <string>

#include "certsrc/src/TokenOperations.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A secret box's text as UTF-8, every letter as typed (a secret is no job
// text): the one way a password or PIN is read from a box.
SecretText ReadSecretText(const QLineEdit* edit);
// The same, taken once: the box is emptied.
SecretText TakeSecretText(QLineEdit* edit);

class CPasswordDlg : public EnterDialog {
public:
    explicit CPasswordDlg(QWidget* parent = nullptr);

    QLineEdit* PinEdit() const { return m_pin; }
    QPushButton* OkButton() const { return m_ok; }
    // OK: closes the dialog unless the box is empty.
    void OnOk();
    // The PIN of an accepted dialog; empties the box.
    SecretText TakePin();

private:
    QLineEdit* m_pin = nullptr;
    QPushButton* m_ok = nullptr;
};

class CChangePinDlg : public EnterDialog {
public:
    explicit CChangePinDlg(QWidget* parent = nullptr);

    QLineEdit* OldEdit() const { return m_old; }
    QLineEdit* NewEdit() const { return m_new; }
    QLineEdit* ConfirmEdit() const { return m_confirm; }
    QPushButton* OkButton() const { return m_ok; }
    // OK: nothing while a box is empty; "Please re-enter new pin !" when
    // the new PIN and its confirmation differ, with the new PIN selected.
    void OnOk();
    ChangePinAnswer TakeAnswer();

private:
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_ok = nullptr;
};

// A certificate's description, read only.
class CCertificateDlg : public EnterDialog {
public:
    explicit CCertificateDlg(const std::string& description, QWidget* parent = nullptr);
    QPlainTextEdit* Text() const { return m_text; }

private:
    QPlainTextEdit* m_text = nullptr;
};

// The dialogs as the token commands ask for them, owned by the main frame.
class QtTokenDialogs : public TokenDialogService {
public:
    explicit QtTokenDialogs(QWidget* parent) : m_parent(parent) {}
    std::optional<SecretText> AskUserPin() override;
    std::optional<ChangePinAnswer> AskChangePin() override;
    void ShowCertificate(const std::string& description) override;

private:
    QWidget* m_parent;
};
