/*
 * Carries files from the user's choice of certificate to written signatures, telling the user how
 * each attempt ended. For one file, RunSignDialog gets the choices, MakeSignRequest moves them
 * into a request, and SignFile confirms, reads the token's .p12 if needed and signs; SignFileList
 * takes the same steps for a list with one certificate source. CheckSignChoices turns the selected
 * buttons into the source and origin the later steps go by. Dialogs are reached through one
 * replaceable service, which tests can script. PINs and passwords are moved along this path and
 * cleared behind it.
 */
#include "certsrc/src/SigningSequence.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <memory>

#include "certsrc/src/CertificateStore.h"
#include "certsrc/src/FileSigner.h"
#include "certsrc/src/SignatureVerifier.h"
#include "certsrc/src/SigningTypes.h"
#include "certsrc/src/TokenOperations.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSigningWarning = "Warning";

// The caption picks the icon: exactly "Success" gives the information icon, any other text the
// warning one.
void SigningMessage(const std::string& text, const char* caption) {
    const std::string cap = caption;
    const MsgIcon icon = cap == "Success" ? MsgIcon::Information : MsgIcon::Warning;
    Messages().MessageBox(text, cap, MsgButtons::Ok, icon);
}

// Used while no service is set. Its answers are all a cancel, so signing stops at the
// confirmation, before a token or certificate is touched.
class CancellingSigningDialogs final : public SigningDialogService {
public:
    std::optional<SignChoices> RunSignDialog(const std::string&) override { return std::nullopt; }
    std::optional<SignFilesAnswer> RunSignFilesDialog() override { return std::nullopt; }
    bool RunConfirm(const std::string&) override { return false; }
};

// Not owned: whoever sets a service must keep it alive until it is replaced or reset to null.
SigningDialogService* g_signingDialogs = nullptr;


// Splits at either kind of slash, so "a/b\c.pdf" gives "c.pdf". A path ending in a slash gives an
// empty name.
std::string_view SignedFileNameOf(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The signing dialogs' file requests start in the data folder, which
// stands for "C:".
FileOpenRequest BrowseRequest(const std::string& initialName, const std::string& filter) {
    FileOpenRequest request;
    request.fileName = initialName;
    request.filter = filter;
    request.initialFolder = ThePaths().DataDir().string();
    return request;
}

// The token case: the dialog's PIN becomes the kept one, the token is
// logged in and its .p12 read into memory (the caller's source wipes it).
// False after the token operations told the user why.
bool ReadTokenP12(SecretText pin, SecretText& tokenUserPin, TokenApi& api, std::optional<std::string>& p12) {
    // The kept PIN is replaced before the login is tried, because the token operations work on
    // that variable.
    tokenUserPin = std::move(pin);
    TokenOperations token(tokenUserPin, api);
    if (token.EnsureTokenLogin() != kTokenDone) return false;
    std::string bytes;
    if (token.ReadTokenCertificate(bytes) != kTokenDone) {
        WipeBytes(bytes);
        return false;
    }
    p12 = std::move(bytes);
    // Moving a string may leave its characters behind, as with a short one held inside the object,
    // so the source is wiped as well.
    WipeBytes(bytes);
    return true;
}

}  // namespace

// ---- the dialogs' certificate group ------------------------------------------

void SignCertificateForm::OnStore() {
    store = true;
    p12 = false;
    // The five controls belong to the .p12 case. The token and file selections keep their values
    // here; OnP12 sets them afresh.
    tokenEnabled = fileEnabled = pathEnabled = pinEnabled = passwordEnabled = false;
}

void SignCertificateForm::OnP12() {
    p12 = true;
    store = false;
    tokenEnabled = fileEnabled = true;
    passwordEnabled = true;
    // Coming to the .p12 choice starts with the file, even when the token was selected before, so
    // the path is enabled and the PIN is not.
    OnFile();
}

void SignCertificateForm::OnFile() {
    file = true;
    token = false;
    pathEnabled = true;
    pinEnabled = false;
}

// Mirrors OnFile. The password field is left alone because CheckSignChoices asks for a password in
// both cases.
void SignCertificateForm::OnToken() {
    token = true;
    file = false;
    pathEnabled = false;
    pinEnabled = true;
}

// ---- the dialogs' checks ----------------------------------------------------

std::string CheckSignChoices(SignChoices& choices, SignDialogKind kind) {
    // Returns the text for the first thing missing, or an empty string. An early return can come
    // before `source` is set, as with a token and no PIN, so the choices are ready for signing
    // only after an empty answer.
    if (choices.storeSelected) choices.source = kSignSourceStore;
    if (choices.tokenSelected) {
        choices.origin = kSignOriginToken;
        if (choices.userPin.empty()) return "Please enter user pin";
    }
    if (choices.fileSelected) choices.origin = kSignOriginFile;
    if (choices.p12Selected) {
        choices.source = kSignSourceP12;
        // The path matters for the file origin alone; with the token, the .p12 is read from the
        // token itself.
        if (choices.origin == kSignOriginFile && choices.certificatePath.empty())
            return "Please select the location for the p12 file !";
        if (choices.password.empty())
            return kind == SignDialogKind::kOneFile ? "Please enter security password !"
                                                    : "Please enter password";
    }
    return {};
}

// ---- the dialog service -----------------------------------------------------

SigningDialogService& SigningDialogs() {
    static CancellingSigningDialogs none;
    return g_signingDialogs ? *g_signingDialogs : none;
}

void SetSigningDialogService(SigningDialogService* service) { g_signingDialogs = service; }

// The service in place is remembered before this one takes over, and the destructor puts it back.
// Nested fakes must therefore go in the reverse order of their making.
FakeSigningDialogService::FakeSigningDialogService() : m_previous(g_signingDialogs) {
    SetSigningDialogService(this);
}

FakeSigningDialogService::~FakeSigningDialogService() {
    SetSigningDialogService(m_previous);
    // Choices that were queued but never asked for still hold plain secrets.
    for (auto& choice : m_choices)
        if (choice) {
            WipeBytes(choice->password);
            WipeBytes(choice->userPin);
        }
}

// Sets the selections a filled-in dialog would show. For the store, both token and file stay
// unselected, whatever the origin says. CheckSignChoices is not run, so a test can pass on
// incomplete choices.
SignChoices FakeSigningDialogService::Make(const Choice& choice) const {
    SignChoices choices;
    choices.storeSelected = choice.source == kSignSourceStore;
    choices.p12Selected = !choices.storeSelected;
    choices.tokenSelected = choices.p12Selected && choice.origin == kSignOriginToken;
    choices.fileSelected = choices.p12Selected && choice.origin == kSignOriginFile;
    choices.source = choice.source;
    choices.origin = choice.origin;
    choices.certificatePath = choice.certificatePath;
    choices.password = SecretText(choice.password);
    choices.userPin = SecretText(choice.userPin);
    return choices;
}

std::optional<SignChoices> FakeSigningDialogService::RunSignDialog(const std::string& file) {
    m_signDialogFiles.push_back(file);
    // An empty queue and a queued null both mean cancel, but the null is used up, so the next call
    // gets the next answer.
    if (m_choices.empty() || !m_choices.front()) {
        if (!m_choices.empty()) m_choices.pop_front();
        return std::nullopt;
    }
    Choice choice = std::move(*m_choices.front());
    m_choices.pop_front();
    SignChoices choices = Make(choice);
    // Make has built the secret values by now; these plain strings would otherwise be freed with
    // their contents in place.
    WipeBytes(choice.password);
    WipeBytes(choice.userPin);
    return choices;
}

std::optional<SignFilesAnswer> FakeSigningDialogService::RunSignFilesDialog() {
    ++m_fileDialogs;
    // With either queue empty, nothing is taken from the other. Past this point one entry leaves
    // each, even when one of them is a cancel, so lists and choices stay paired.
    if (m_fileLists.empty() || m_choices.empty()) return std::nullopt;
    std::optional<std::vector<std::string>> files = std::move(m_fileLists.front());
    m_fileLists.pop_front();
    std::optional<SignChoices> choices = RunSignDialog({});
    // RunSignDialog recorded an empty name for this call. It is removed so that the record holds
    // only requests for the one-file dialog.
    m_signDialogFiles.pop_back();
    if (!files || !choices) return std::nullopt;
    return SignFilesAnswer{std::move(*files), std::move(*choices)};
}

bool FakeSigningDialogService::RunConfirm(const std::string& text) {
    m_confirmTexts.push_back(text);
    // Without a queued answer the fake agrees, so a test need queue only the refusals and the
    // yeses before them.
    if (m_confirms.empty()) return true;
    const bool answer = m_confirms.front();
    m_confirms.pop_front();
    return answer;
}

// ---- browsing ---------------------------------------------------------------

int16_t BrowseForFile(std::string& path, int open, const std::string& initialName,
                      const std::string& filter) {
    (void)open;  // every caller opens
    const std::optional<std::string> chosen = FileDialogs().AskOpenFileName(BrowseRequest(initialName, filter));
    if (!chosen) return 0;
    // `path` is written only on success; after a cancel or an unusable name the caller's value is
    // unchanged.
    const std::optional<std::string> core = CorePath(*chosen);
    if (!core) {
        SigningMessage("The name of " + PathText(*chosen) + " cannot be used !", kSigningWarning);
        return 0;
    }
    path = *core;
    return 1;
}

std::vector<std::string> BrowseForFiles(const std::string& initialName, const std::string& filter) {
    std::vector<std::string> paths;
    const std::optional<std::vector<std::string>> chosen =
        FileDialogs().AskOpenFileNames(BrowseRequest(initialName, filter));
    if (!chosen) return paths;
    // A name that cannot be used is reported and skipped; the other chosen files are still
    // returned.
    for (const std::string& file : *chosen) {
        const std::optional<std::string> core = CorePath(file);
        if (core)
            paths.push_back(*core);
        else
            SigningMessage("The name of " + PathText(file) + " cannot be used !", kSigningWarning);
    }
    return paths;
}

// ---- kinds of files ---------------------------------------------------------

bool NameHolds(std::string_view name, std::string_view extension) {
    // Searches the whole name, not just its end, and is case-sensitive. "a.pdf.p7s" holds ".pdf"
    // at 1 and counts; a file named just ".pdf" has it at 0 and does not.
    const size_t at = name.find(extension);
    return at != std::string_view::npos && at > 0;
}

SignFileKind KindOfFileToSign(std::string_view path) {
    const std::string_view name = SignedFileNameOf(path);
    SignFileKind kind = SignFileKind::kOther;
    // A later match overrides an earlier one, so the order decides mixed names: "a.vlx.pdf" is a
    // PDF and "a.pdf.tif" is kOther.
    if (NameHolds(name, ".vlx")) kind = SignFileKind::kJob;
    if (NameHolds(name, ".pdf")) kind = SignFileKind::kPdf;
    if (NameHolds(name, ".tif")) kind = SignFileKind::kOther;
    return kind;
}

// ---- the signer -------------------------------------------------------------

bool IsSuccessStatus(std::string_view status) {
    const std::string_view success = kStatusSuccess;
    // Equal lengths are needed before the loop can index both texts. The casts matter because
    // tolower is undefined for negative char values.
    if (status.size() != success.size()) return false;
    for (size_t i = 0; i < status.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(status[i])) != std::tolower(static_cast<unsigned char>(success[i])))
            return false;
    return true;
}

int16_t SignFile(SignRequest request, SecretText& tokenUserPin) {
    return SignFile(std::move(request), tokenUserPin, TheTokenApi());
}

int16_t SignFile(SignRequest request, SecretText& tokenUserPin, TokenApi& api) {
    // Asked first, so a refusal costs no token login.
    if (!SigningDialogs().RunConfirm(request.file)) {
        SigningMessage("Signing Process Abort !", kSigningWarning);
        return 0;
    }
    // The token's .p12 stays in memory; the source wipes it when it goes.
    std::optional<std::string> tokenCertificate;
    if (request.TokenCase() && !ReadTokenP12(std::move(request.userPin), tokenUserPin, api, tokenCertificate))
        return 0;
    std::unique_ptr<FileSigner> signer = FileSigner::Create();
    if (!signer) {
        SigningMessage("CoCreateInstance Failed.", kSigningWarning);
        return 0;
    }
    const bool store = request.source == kSignSourceStore;
    // Call this once per request: in the token case it moves the .p12 out and resets the optional,
    // so another call would fall through to the file case, for which a token request has no path.
    auto makeSource = [&](int storeKind) {
        if (store) return CertificateSource::Store(storeKind);
        if (tokenCertificate) {
            CertificateSource source =
                CertificateSource::P12Bytes(std::move(*tokenCertificate), request.password.view());
            tokenCertificate.reset();
            return source;
        }
        return CertificateSource::P12File(request.certificatePath, request.password.view());
    };

    std::string signedFile;
    bool done = false;
    std::string status;
    // Only 1 gives a .p7m, which the signer writes itself; another value gives a separate .p7s.
    // The two also ask for different store kinds.
    if (request.attached == 1) {
        signedFile = request.file + ".p7m";
        const CertificateSource source = makeSource(kCertificateStore);
        done = signer->SignAttached(request.file, signedFile, source);
        status = signer->GetStatus();
    } else {
        signedFile = request.file + ".p7s";
        const CertificateSource source = makeSource(kCertificateStoreDetached);
        std::optional<DetachedSignature> signature = signer->SignDetached(request.file, source);
        status = signer->GetStatus();
        std::unique_ptr<SignatureVerifier> verifier = SignatureVerifier::Create();
        if (!verifier) {
            SigningMessage("CoCreateInstance Failed.", kSigningWarning);
            return 0;
        }
        // The detached signature exists only in memory until the verifier saves it, and from then
        // on the verifier's status counts. Without a signature, the signer's status stays and
        // tells the user why.
        if (signature) {
            done = verifier->SaveSignature(*signature, signedFile);
            status = verifier->GetStatus();
        }
    }
    if (tokenCertificate) WipeBytes(*tokenCertificate);
    // A failed signing shows two boxes: this one, then the status with the reason.
    if (!done) SigningMessage("File Sign Failed.", kSigningWarning);
    if (IsSuccessStatus(status))
        SigningMessage(Format("%s Successfully Signed !\nSigned File %s Generated !",
                              request.file.c_str(), signedFile.c_str()),
                       "Success");
    else
        SigningMessage(status, kSigningWarning);
    // 1 says that the sequence ran to its final message, not that the file was signed. 0 is for a
    // refusal or a step that failed before that.
    return 1;
}

int16_t SignFileList(const std::vector<std::string>& files, SignChoices& choices,
                     SecretText& tokenUserPin) {
    return SignFileList(files, choices, tokenUserPin, TheTokenApi());
}

int16_t SignFileList(const std::vector<std::string>& files, SignChoices& choices,
                     SecretText& tokenUserPin, TokenApi& api) {
    std::string listed;
    for (const std::string& file : files) listed += file + "\r\n";
    // Taken out at once, so `choices` holds no password on any of the ways out below.
    SecretText password = std::move(choices.password);
    choices.password.Clear();
    if (!SigningDialogs().RunConfirm(listed)) {
        choices.userPin.Clear();
        SigningMessage("Signing Process Abort !", kSigningWarning);
        return 0;
    }
    const bool tokenCase = choices.source == kSignSourceP12 && choices.origin == kSignOriginToken;
    std::optional<std::string> tokenCertificate;
    if (tokenCase && !ReadTokenP12(std::move(choices.userPin), tokenUserPin, api, tokenCertificate)) return 0;
    // Outside the token case nobody has taken the PIN, so one typed before the user switched to
    // another source is dropped here.
    choices.userPin.Clear();
    std::unique_ptr<FileSigner> signer = FileSigner::Create();
    if (!signer) {
        // No CertificateSource exists yet to take over the .p12, so this way out wipes it itself.
        if (tokenCertificate) WipeBytes(*tokenCertificate);
        SigningMessage("CoCreateInstance Failed.", kSigningWarning);
        return 0;
    }
    std::string status;
    {
        // The block ends the source's life before a message box below waits for the user; only the
        // status is carried out.
        CertificateSource source =
            choices.source == kSignSourceStore ? CertificateSource::Store(kCertificateStore)
            : tokenCertificate ? CertificateSource::P12Bytes(std::move(*tokenCertificate), password.view())
                               : CertificateSource::P12File(choices.certificatePath, password.view());
        tokenCertificate.reset();
        password.Clear();
        signer->SignFiles(files, source);
        status = signer->GetStatus();
    }
    // Tests the beginning only, so a status with more text after the success word passes, which
    // IsSuccessStatus would not accept.
    if (status.rfind(kStatusSuccess, 0) == 0) {
        // A file chosen again under another name was signed once, under the
        // name it was first chosen by: said beside the later name.
        const std::vector<int> earlier = EarlierNamesOfSameFile(files);
        std::string text;
        // A negative entry marks the first name of a file, otherwise it is the index of that name.
        // If the third of three files is the first one again, earlier is {-1, -1, 0} and the third
        // line names files[0].
        for (size_t i = 0; i < files.size(); ++i)
            text += earlier[i] < 0 ? files[i] + "\n"
                                   : Format(kSameFileSignedOnceText, files[i].c_str(),
                                            files[static_cast<size_t>(earlier[i])].c_str()) +
                                         "\n";
        Messages().MessageBox(text + "Signed Successfully !", "Confirmation", MsgButtons::Ok,
                              MsgIcon::Information);
        return 1;
    }
    // The caption is the one the program has always given this box; the
    // icon says that nothing was signed.
    Messages().MessageBox(status, "Info", MsgButtons::Ok, MsgIcon::Warning);
    return 0;
}

std::vector<std::string> SignedFileNames(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    names.reserve(files.size());
    const std::vector<int> earlier = EarlierNamesOfSameFile(files);
    // Repeated names are skipped, since the file was signed once. A PDF keeps its name and others
    // gain a suffix: "a.pdf" and "b.vlx" give "a.pdf" and "b.vlx.p7s".
    for (size_t i = 0; i < files.size(); ++i)
        if (earlier[i] < 0) names.push_back(IsPdfFileName(files[i]) ? files[i] : files[i] + ".p7s");
    return names;
}

SignRequest MakeSignRequest(const std::string& file, int attached, SignChoices& choices) {
    SignRequest request;
    request.file = file;
    request.attached = attached;
    // Set whatever `attached` says; SignFile chooses by `attached` alone.
    request.detached = 1;
    request.source = choices.source;
    request.origin = choices.origin;
    // The store's certificate needs neither path nor password here: its
    // password is asked when it is used.
    if (request.source == kSignSourceP12) {
        if (request.origin == kSignOriginFile) request.certificatePath = choices.certificatePath;
        request.password = std::move(choices.password);
        if (request.origin == kSignOriginToken) request.userPin = std::move(choices.userPin);
    }
    // The choices are used up by this call. Secrets the request did not take, such as a PIN typed
    // before switching to a file, go here.
    choices.password.Clear();
    choices.userPin.Clear();
    return request;
}

int16_t RunSignDialog(const std::string& file, int attached, SecretText& tokenUserPin) {
    std::optional<SignChoices> choices = SigningDialogs().RunSignDialog(file);
    if (!choices) return 0;
    // The result of SignFile is dropped: 1 means that the dialog was answered, 0 that it was
    // cancelled.
    SignFile(MakeSignRequest(file, attached, *choices), tokenUserPin);
    return 1;
}

// ---- Install Certificate ----------------------------------------------------

int16_t InstallCertificateFromFile() {
    std::string path;
    if (!BrowseForFile(path, 1, "*.p12", "Certificate Files ( *.p12) | (*.p12) | All Files (*.*) |*.* ||"))
        return 0;
    std::optional<SecretText> password = PasswordPrompts().AskPassword(
        {"Certificate Password", "Enter the password of the certificate to install:"});
    if (!password) return 0;
    std::unique_ptr<FileSigner> signer = FileSigner::Create();
    if (!signer) {
        SigningMessage("CoCreateInstance Failed.", kSigningWarning);
        return 0;
    }
    const CertificateSource source = CertificateSource::P12File(path, password->view());
    password->Clear();
    // The certificate is opened with the given password before anything is stored, so a file that
    // cannot be opened leaves the installed one as it was.
    if (signer->ShowCertificate(source).empty()) {
        SigningMessage(signer->GetStatus(), kSigningWarning);
        return 0;
    }
    std::string error;
    std::string bytes;
    const bool read = ReadFile(FsPath(path), bytes);
    bool written = false;
    // A failed read short-circuits here and leaves the store alone. Ensure has to succeed before
    // the target is written.
    if (read && certstore::Ensure(&error)) {
        const fs::path target = certstore::InstalledCertificate();
        written = ReplaceFileContents(target, bytes);
        // A certificate replaced in place keeps the old bits: it is the
        // user's alone either way.
        if (written) ::chmod(target.c_str(), 0600);
    }
    // The bytes are a whole .p12, so they are wiped whether or not the write succeeded.
    WipeBytes(bytes);
    // One message covers a failed read, a store that could not be prepared and a failed write.
    if (!written) {
        SigningMessage(Format(kStatusCannotWrite, PathText(certstore::InstalledCertificate()).c_str()),
                       kSigningWarning);
        return 0;
    }
    return 1;
}
