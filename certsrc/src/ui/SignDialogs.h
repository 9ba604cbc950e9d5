#pragma once
// The signing dialogs: "Digital Signing Dialog" for one file (282) and for
// several files (1375), "Signing Confirmation" (286), and the certificate
// store's password prompt. The certificate group's enable rules live in
// SignCertificateGroup, shared by both signing dialogs; "&Next" checks the
// choices with CheckSignChoices. Secrets are taken from their boxes once
// and the boxes emptied.

#include <optional>
#include <string>
#include <vector>

#include "certsrc/src/CertificateStore.h"
#include "certsrc/src/SigningSequence.h"
#include "platform/qt/EnterDialog.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The "Certificate" group: "Certificate Store" 3259 / "p12" 3260, "Token"
// 3262 / "File" 3263, the password 3257, the user PIN 3280, the .p12 path
// 3264 and its browse button.
class SignCertificateGroup {
public:
    // `browseId` names the browse button (112 or 3284); its request uses
    // `browseName` and `browseFilter`.
    SignCertificateGroup(QDialog* dialog, QVBoxLayout* layout, int browseId, const char* browseName,
                         const char* browseFilter);

    QRadioButton* Store() const { return m_store; }
    QRadioButton* P12() const { return m_p12; }
    QRadioButton* Token() const { return m_token; }
    QRadioButton* File() const { return m_file; }
    QLineEdit* Password() const { return m_password; }
    QLineEdit* UserPin() const { return m_pin; }
    QLineEdit* Path() const { return m_path; }
    QPushButton* Browse() const { return m_browse; }

    // The choices as the radio buttons and boxes hold them; the secrets
    // stay in their boxes until TakeSecrets.
    SignChoices Read() const;
    // Moves the password and PIN out of their boxes into `choices`.
    void TakeSecrets(SignChoices& choices);

    void OnStore();
    void OnP12();
    void OnToken();
    void OnFile();
    void OnBrowse();

private:
    // Puts the form's selection and enabled controls on the widgets.
    void Show();

    SignCertificateForm m_form;
    QRadioButton* m_store = nullptr;
    QRadioButton* m_p12 = nullptr;
    QRadioButton* m_token = nullptr;
    QRadioButton* m_file = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_pin = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    std::string m_browseName;
    std::string m_browseFilter;
};

// "Digital Signing Dialog" for one file (282).
class CSignDlg : public EnterDialog {
public:
    explicit CSignDlg(const std::string& file, QWidget* parent = nullptr);

    SignCertificateGroup& Certificate() { return *m_group; }
    QLineEdit* FileBox() const { return m_fileBox; }
    QPushButton* ViewButton() const { return m_view; }
    QPushButton* NextButton() const { return m_next; }
    // "&Next": the choices' first complaint keeps the dialog open.
    void OnNext();
    void OnView();
    // The accepted dialog's choices; the secret boxes are emptied.
    SignChoices TakeChoices();

private:
    std::string m_fileToSign;
    std::unique_ptr<SignCertificateGroup> m_group;
    QLineEdit* m_fileBox = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_next = nullptr;
    std::optional<SignChoices> m_accepted;
};

// "Digital Signing Dialog" for several files (1375).
class CSignFilesDlg : public EnterDialog {
public:
    explicit CSignFilesDlg(QWidget* parent = nullptr);

    SignCertificateGroup& Certificate() { return *m_group; }
    QListWidget* FileList() const { return m_list; }
    QPushButton* BrowseFilesButton() const { return m_browseFiles; }
    QPushButton* ClearButton() const { return m_clear; }
    QPushButton* ViewButton() const { return m_view; }
    QPushButton* NextButton() const { return m_next; }
    void OnBrowseFiles();
    void OnClear();
    void OnView();
    void OnNext();
    SignFilesAnswer TakeAnswer();

private:
    std::unique_ptr<SignCertificateGroup> m_group;
    QListWidget* m_list = nullptr;
    QPushButton* m_browseFiles = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_next = nullptr;
    std::optional<SignFilesAnswer> m_accepted;
};

// "Signing Confirmation" (286).
class CConfirmDlg : public EnterDialog {
public:
    explicit CConfirmDlg(const std::string& text, QWidget* parent = nullptr);

    QPlainTextEdit* TextBox() const { return m_text; }
    QRadioButton* ConfirmButton() const { return m_confirm; }
    QPushButton* ViewButton() const { return m_view; }
    QPushButton* SignButton() const { return m_sign; }
    // "Sign" without "Confirm" warns and keeps the dialog open.
    void OnSign();
    void OnView();

private:
    std::string m_textShown;
    QPlainTextEdit* m_text = nullptr;
    QRadioButton* m_confirm = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_sign = nullptr;
};

// The certificate store's password prompt: a caption, a prompt and a box
// showing dots, of any length.
class CStorePasswordDlg : public EnterDialog {
public:
    CStorePasswordDlg(const PasswordRequest& request, QWidget* parent = nullptr);
    QLineEdit* PasswordBox() const { return m_password; }
    SecretText TakePassword();

private:
    QLineEdit* m_password = nullptr;
};

// The dialogs as the signing sequences ask for them, owned by the frame.
class QtSigningDialogs : public SigningDialogService {
public:
    explicit QtSigningDialogs(QWidget* parent) : m_parent(parent) {}
    std::optional<SignChoices> RunSignDialog(const std::string& file) override;
    std::optional<SignFilesAnswer> RunSignFilesDialog() override;
    bool RunConfirm(const std::string& text) override;

private:
    QWidget* m_parent;
};

class QtPasswordPrompt : public PasswordPromptService {
public:
    explicit QtPasswordPrompt(QWidget* parent) : m_parent(parent) {}
    std::optional<SecretText> AskPassword(const PasswordRequest& request) override;

private:
    QWidget* m_parent;
};
