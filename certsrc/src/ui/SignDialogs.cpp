/*
 * Builds the signing dialogs in Qt and runs them for the signing sequences. A service method runs
 * a dialog modally; its "&Next" handler reads the certificate group, checks the choices, and only
 * when they pass moves the secrets out, stores the answer and accepts. The service then takes that
 * answer from the closed dialog, or returns nothing if it was cancelled. In the certificate group
 * a click changes the form first, and the widgets are then set from it.
 */
#include "certsrc/src/ui/SignDialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "certsrc/src/FileViewing.h"
#include "certsrc/src/TokenOperations.h"
#include "certsrc/src/ui/TokenDialogs.h"
#include "platform/Services.h"
#include "platform/qt/QtText.h"

namespace {

// Made without a parent; the layout it is added to gives it one, and with it an owner. The id only
// forms the object name, so 3259 becomes "radio3259", by which the widget can be looked up.
QRadioButton* SignRadio(const char* text, int id) {
    auto* radio = new QRadioButton(QString::fromLatin1(text));
    radio->setObjectName(QStringLiteral("radio%1").arg(id));
    return radio;
}

QPushButton* MakeSignButton(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    return button;
}

QLineEdit* SignBox(int id) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    return edit;
}

// "&Next" (the default button) and "Cancel" under `layout`.
QPushButton* AddNextCancel(QDialog* dialog, QVBoxLayout* layout, const char* okText) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QString::fromLatin1(okText));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // Only Cancel is connected here. The caller connects the returned button to its own handler,
    // so that a failed check can keep the dialog open.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

// The dialogs' complaints carry the application title.
void Complain(const std::string& text, const char* caption = "") {
    Messages().MessageBox(text, caption, MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace

// ---- the certificate group --------------------------------------------------

SignCertificateGroup::SignCertificateGroup(QDialog* dialog, QVBoxLayout* layout, int browseId,
                                           const char* browseName, const char* browseFilter)
    : m_browseName(browseName), m_browseFilter(browseFilter) {
    auto* group = new QGroupBox(QStringLiteral("Certificate"));
    auto* grid = new QGridLayout(group);
    m_store = SignRadio("Certificate Store", 3259);
    m_p12 = SignRadio("p12", 3260);
    m_token = SignRadio("Token", 3262);
    m_file = SignRadio("File", 3263);
    // Two pairs, each exclusive on its own.
    auto* sources = new QButtonGroup(group);
    // All four radio buttons share one parent box, and Qt would by default make them a single
    // exclusive set. Without these groups, choosing "Token" would clear "Certificate Store".
    sources->addButton(m_store);
    sources->addButton(m_p12);
    auto* origins = new QButtonGroup(group);
    origins->addButton(m_token);
    origins->addButton(m_file);
    m_password = SignBox(3257);
    m_password->setEchoMode(QLineEdit::Password);
    m_pin = SignBox(3280);
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setMaxLength(kTokenPinMaxLength);
    m_path = SignBox(3264);
    m_browse = MakeSignButton("Browse", browseId);
    grid->addWidget(m_store, 0, 0);
    grid->addWidget(m_p12, 0, 1);
    grid->addWidget(m_token, 1, 0);
    grid->addWidget(m_file, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Certificate Password")), 2, 0);
    grid->addWidget(m_password, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("User Pin")), 3, 0);
    grid->addWidget(m_pin, 3, 1, 1, 2);
    grid->addWidget(m_path, 4, 0, 1, 2);
    grid->addWidget(m_browse, 4, 2);
    layout->addWidget(group);
    // The group is not a QObject, so the dialog serves as the context that ends these connections.
    // The lambdas hold this group's address, so it must stay where it was built; the dialogs keep
    // it behind a pointer. The signal is clicked rather than toggled because setChecked does not
    // emit clicked, so Show can set the buttons without calling these handlers again.
    QObject::connect(m_store, &QRadioButton::clicked, dialog, [this] { OnStore(); });
    QObject::connect(m_p12, &QRadioButton::clicked, dialog, [this] { OnP12(); });
    QObject::connect(m_token, &QRadioButton::clicked, dialog, [this] { OnToken(); });
    QObject::connect(m_file, &QRadioButton::clicked, dialog, [this] { OnFile(); });
    QObject::connect(m_browse, &QPushButton::clicked, dialog, [this] { OnBrowse(); });
    // On opening: the store chosen, the rest disabled.
    m_store->setChecked(true);
    // Called by hand because checking the button in code emits no click; this brings the form and
    // the enabled states into step with it.
    OnStore();
}

// The form decides what is selected and enabled, and Show copies that to the widgets. The other
// three handlers follow the same order; showing first would display the state before the click.
void SignCertificateGroup::OnStore() {
    m_form.OnStore();
    Show();
}

void SignCertificateGroup::OnP12() {
    m_form.OnP12();
    Show();
}

void SignCertificateGroup::OnFile() {
    m_form.OnFile();
    Show();
}

void SignCertificateGroup::OnToken() {
    m_form.OnToken();
    Show();
}

void SignCertificateGroup::Show() {
    // Qt ignores unchecking the checked button of an exclusive group. When the form goes from
    // store to p12, the first call therefore changes nothing, and the second checks p12 and so
    // clears the store.
    m_store->setChecked(m_form.store);
    m_p12->setChecked(m_form.p12);
    m_token->setChecked(m_form.token);
    m_file->setChecked(m_form.file);
    m_token->setEnabled(m_form.tokenEnabled);
    m_file->setEnabled(m_form.fileEnabled);
    m_path->setEnabled(m_form.pathEnabled);
    m_pin->setEnabled(m_form.pinEnabled);
    m_password->setEnabled(m_form.passwordEnabled);
}

void SignCertificateGroup::OnBrowse() {
    // The path box takes the file even while it is disabled.
    std::string path;
    // A cancelled request leaves the typed or earlier path in place.
    if (BrowseForFile(path, 1, m_browseName, m_browseFilter)) m_path->setText(ToQString(path));
}

// Reads the widgets, not the form, and does so whether or not they are enabled: disabling a box
// keeps its text.
SignChoices SignCertificateGroup::Read() const {
    SignChoices choices;
    choices.storeSelected = m_store->isChecked();
    choices.p12Selected = m_p12->isChecked();
    choices.tokenSelected = m_token->isChecked();
    choices.fileSelected = m_file->isChecked();
    choices.certificatePath = FromQString(m_path->text());
    // Only whether a secret was typed matters to the checks.
    if (!m_password->text().isEmpty()) choices.password = SecretText("*");
    if (!m_pin->text().isEmpty()) choices.userPin = SecretText("*");
    return choices;
}

// Overwrites both marks set by Read. It empties the boxes, so it is called only after the checks
// pass; otherwise the user would have to type the secrets again after every complaint.
void SignCertificateGroup::TakeSecrets(SignChoices& choices) {
    choices.password = TakeSecretText(m_password);
    choices.userPin = TakeSecretText(m_pin);
}

// ---- one file ---------------------------------------------------------------

CSignDlg::CSignDlg(const std::string& file, QWidget* parent) : EnterDialog(parent), m_fileToSign(file) {
    setWindowTitle(QStringLiteral("Digital Signing Dialog"));
    auto* layout = new QVBoxLayout(this);
    auto* fileGroup = new QGroupBox(QStringLiteral("File To Sign"));
    auto* fileRow = new QHBoxLayout(fileGroup);
    m_fileBox = SignBox(3283);
    m_fileBox->setReadOnly(true);
    m_fileBox->setText(ToQString(file));
    m_fileBox->setMinimumWidth(360);
    m_view = MakeSignButton("&View", 3065);
    fileRow->addWidget(m_fileBox);
    fileRow->addWidget(m_view);
    layout->addWidget(fileGroup);
    // The vertical layout stacks things in the order they are added, so the group must be built
    // between the file box and the button row. Its widgets belong to the dialog; the group object
    // only points to them.
    m_group = std::make_unique<SignCertificateGroup>(this, layout, 112, "*.p12", kCertificateFilter);
    m_next = AddNextCancel(this, layout, "&Next");
    connect(m_view, &QPushButton::clicked, this, [this] { OnView(); });
    connect(m_next, &QPushButton::clicked, this, [this] { OnNext(); });
    SetDefaultButton(m_next);
    WatchEnter();
}

// Uses the path as it was given, not the text of the box, which saves converting it back.
void CSignDlg::OnView() { ViewFile(ViewButton::kSignView, m_fileToSign); }

// The order matters: check with the marks, then take the real secrets, then store, then accept. A
// complaint returns before anything is taken or stored, so the dialog stays open with its boxes
// untouched.
void CSignDlg::OnNext() {
    SignChoices choices = m_group->Read();
    const std::string complaint = CheckSignChoices(choices, SignDialogKind::kOneFile);
    if (!complaint.empty()) {
        Complain(complaint);
        return;
    }
    m_group->TakeSecrets(choices);
    m_accepted = std::move(choices);
    accept();
}

SignChoices CSignDlg::TakeChoices() {
    SignChoices choices = m_accepted ? std::move(*m_accepted) : SignChoices{};
    // A moved-from optional still counts as filled, so it is reset here. A second call, or one on
    // a dialog never accepted, gives default choices.
    m_accepted.reset();
    return choices;
}

// ---- several files ----------------------------------------------------------

CSignFilesDlg::CSignFilesDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Digital Signing Dialog"));
    auto* layout = new QVBoxLayout(this);
    auto* filesGroup = new QGroupBox(QStringLiteral("Files To Sign"));
    auto* filesRow = new QHBoxLayout(filesGroup);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    // Rows are kept in text order, not in the order chosen. OnNext reads them top to bottom, so
    // the files are handed on in this order too.
    m_list->setSortingEnabled(true);
    m_list->setMinimumWidth(360);
    auto* buttons = new QVBoxLayout;
    m_browseFiles = MakeSignButton("&Browse", 3116);
    m_clear = MakeSignButton("&Clear", 3282);
    m_view = MakeSignButton("&View", 3065);
    buttons->addWidget(m_browseFiles);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_view);
    buttons->addStretch();
    filesRow->addWidget(m_list);
    filesRow->addLayout(buttons);
    layout->addWidget(filesGroup);
    m_group = std::make_unique<SignCertificateGroup>(this, layout, 3284, "*.*", kCertificateFilesFilter);
    m_next = AddNextCancel(this, layout, "&Next");
    connect(m_browseFiles, &QPushButton::clicked, this, [this] { OnBrowseFiles(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(m_view, &QPushButton::clicked, this, [this] { OnView(); });
    connect(m_next, &QPushButton::clicked, this, [this] { OnNext(); });
    SetDefaultButton(m_next);
    WatchEnter();
}

void CSignFilesDlg::OnBrowseFiles() {
    // Files are added to those already listed, and one chosen twice appears twice. An empty answer
    // adds nothing.
    for (const std::string& file : BrowseForFiles("*.*", kSignFilesFilter))
        m_list->addItem(ToQString(file));
}

void CSignFilesDlg::OnClear() { m_list->clear(); }

void CSignFilesDlg::OnView() {
    QListWidgetItem* item = m_list->currentItem();
    // Qt can keep a current item that is no longer selected, so both are tested; with nothing
    // highlighted, no file is viewed.
    if (!item || !item->isSelected()) return;
    ViewFile(ViewButton::kSignFilesView, FromQString(item->text()));
}

void CSignFilesDlg::OnNext() {
    // The list is checked before the certificate choices, so with both incomplete the user hears
    // about the files first.
    if (m_list->count() == 0) {
        Complain(kNoFileSelectedText, "Warning");
        return;
    }
    SignChoices choices = m_group->Read();
    const std::string complaint = CheckSignChoices(choices, SignDialogKind::kFiles);
    if (!complaint.empty()) {
        Complain(complaint);
        return;
    }
    SignFilesAnswer answer;
    // The row text is the only record of each path, so nothing else may be added to it for
    // display.
    for (int row = 0; row < m_list->count(); ++row) answer.files.push_back(FromQString(m_list->item(row)->text()));
    m_group->TakeSecrets(choices);
    answer.choices = std::move(choices);
    m_accepted = std::move(answer);
    accept();
}

// Gives the answer once, as TakeChoices does for one file: afterwards, or without an accepted
// dialog, the file list is empty.
SignFilesAnswer CSignFilesDlg::TakeAnswer() {
    SignFilesAnswer answer = m_accepted ? std::move(*m_accepted) : SignFilesAnswer{};
    m_accepted.reset();
    return answer;
}

// ---- the confirmation -------------------------------------------------------

CConfirmDlg::CConfirmDlg(const std::string& text, QWidget* parent) : EnterDialog(parent), m_textShown(text) {
    setWindowTitle(QStringLiteral("Signing Confirmation"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Please read the declaration carefully. This may have legal significance.")));
    auto* declaration = new QGroupBox(QStringLiteral("Declaration"));
    auto* declarationLayout = new QVBoxLayout(declaration);
    auto* declared = new QLabel(QStringLiteral(
        "I hereby declare that I have viewed and understood the contents of the file I am about to sign."));
    declared->setWordWrap(true);
    declarationLayout->addWidget(declared);
    layout->addWidget(declaration);
    auto* fileGroup = new QGroupBox(QStringLiteral("File To Sign"));
    auto* fileRow = new QHBoxLayout(fileGroup);
    // A plain text box shows the text literally, where a label could take parts of it for markup.
    // Long text scrolls within the limited height.
    m_text = new QPlainTextEdit(ToQString(text));
    m_text->setObjectName(QStringLiteral("edit1001"));
    m_text->setReadOnly(true);
    m_text->setMaximumHeight(80);
    m_view = MakeSignButton("&View", 3065);
    fileRow->addWidget(m_text);
    fileRow->addWidget(m_view);
    layout->addWidget(fileGroup);
    // Nothing here ticks it, so it starts unticked and OnSign refuses until the user has acted.
    m_confirm = SignRadio("Confirm", 1026);
    layout->addWidget(m_confirm);
    m_sign = AddNextCancel(this, layout, "Sign");
    connect(m_view, &QPushButton::clicked, this, [this] { OnView(); });
    connect(m_sign, &QPushButton::clicked, this, [this] { OnSign(); });
    SetDefaultButton(m_sign);
    WatchEnter();
}

// The text shown also serves as the path to view, so the caller must pass a file path.
void CConfirmDlg::OnView() { ViewFile(ViewButton::kConfirmView, m_textShown); }

void CConfirmDlg::OnSign() {
    if (!m_confirm->isChecked()) {
        Complain("Please tick the confirm box before you proceed !", "Warning");
        return;
    }
    accept();
}

// ---- the store's password ---------------------------------------------------

CStorePasswordDlg::CStorePasswordDlg(const PasswordRequest& request, QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(ToQString(request.caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString(request.prompt)));
    m_password = SignBox(1000);
    m_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_password);
    QPushButton* ok = AddOkRow(layout, true);
    // Goes straight to accept with no check, so an empty password can be confirmed. AskPassword
    // still tells that from Cancel, which returns no value at all.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetDefaultButton(ok);
    WatchEnter();
    // Puts the cursor in the password box, so the user can type at once.
    m_password->setFocus();
}

SecretText CStorePasswordDlg::TakePassword() { return TakeSecretText(m_password); }

// ---- the services -----------------------------------------------------------

std::optional<SignChoices> QtSigningDialogs::RunSignDialog(const std::string& file) {
    CSignDlg dialog(file, m_parent);
    // Cancel, Escape and closing the window all end here. The caller gets no value, which differs
    // from accepted choices that happen to be empty.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // When exec returns, the dialog is hidden but still exists, so its answer can be taken. It is
    // destroyed on leaving this function, before its parent.
    return dialog.TakeChoices();
}

std::optional<SignFilesAnswer> QtSigningDialogs::RunSignFilesDialog() {
    CSignFilesDlg dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.TakeAnswer();
}

bool QtSigningDialogs::RunConfirm(const std::string& text) {
    CConfirmDlg dialog(text, m_parent);
    // Accepted comes only from OnSign with the box ticked, so true means the user confirmed.
    return dialog.exec() == QDialog::Accepted;
}

std::optional<SecretText> QtPasswordPrompt::AskPassword(const PasswordRequest& request) {
    CStorePasswordDlg dialog(request, m_parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The password is read here, after the dialog has closed, because this dialog stores no answer
    // of its own as the signing dialogs do.
    return dialog.TakePassword();
}
