#pragma once
// Signing one file as the signing commands do it: the signing dialogs'
// choices and their checks, the request they build, the signer that turns
// a request into a signed file (the confirmation, the token's certificate
// when it comes from the token, the component's call, and the user told of
// the outcome), the browse operation of the dialogs, the installation of a
// .p12 into the certificate store, and the rule by which a file name is
// taken for a job, a PDF or a TIFF. The dialogs are reached through a
// service with a cancelling default. No Qt here.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "certsrc/src/SecretText.h"

class TokenApi;

// Where the certificate comes from.
enum SignSource : int { kSignSourceStore = 0, kSignSourceP12 = 1 };
// Where a .p12 comes from.
enum SignOrigin : int { kSignOriginToken = 0, kSignOriginFile = 1 };

// What a signing command hands to SignFile.
struct SignRequest {
    std::string file;             // core path of the file to sign
    std::string certificatePath;  // the .p12 (empty for the store and the token)
    SecretText password;          // the .p12's password (empty for the store)
    SecretText userPin;           // the token's user PIN (token case only)
    int attached = 0;             // 1: "<file>.p7m" with the content
    int detached = 1;             // the dialogs always give 1
    int source = kSignSourceStore;
    int origin = kSignOriginToken;

    bool TokenCase() const { return source == kSignSourceP12 && origin == kSignOriginToken; }
};

// The certificate group of both "Digital Signing Dialog"s as "&Next" reads
// it: which radio buttons are selected, and the boxes' texts.
struct SignChoices {
    bool storeSelected = true;  // "Certificate Store"
    bool p12Selected = false;   // "p12"
    bool tokenSelected = false; // "Token"
    bool fileSelected = false;  // "File"
    std::string certificatePath;
    SecretText password;
    SecretText userPin;
    // Filled by CheckSignChoices.
    int source = kSignSourceStore;
    int origin = kSignOriginToken;
};

// The certificate group of both "Digital Signing Dialog"s as its clicks
// leave it: the radio buttons selected and the controls that take input.
// Whenever "File" is selected the path box takes a path, typed or browsed,
// so "p12", which selects "File", opens the path box as well.
struct SignCertificateForm {
    bool store = true;  // selected
    bool p12 = false;
    bool token = false;
    bool file = false;
    bool tokenEnabled = false;  // take input
    bool fileEnabled = false;
    bool pathEnabled = false;
    bool pinEnabled = false;
    bool passwordEnabled = false;

    void OnStore();
    void OnP12();
    void OnToken();
    void OnFile();
};

// Which of the two dialogs is checked: the one-file dialog and the
// several-files one differ in the text of the empty password.
enum class SignDialogKind { kOneFile, kFiles };

// "&Next": sets source and origin in the order the dialog reads them and
// answers the first complaint ("Please enter user pin", "Please select the
// location for the p12 file !", "Please enter security password !"), or
// empty when the dialog may close. A selected "Token" asks for its PIN
// even after "Certificate Store" was chosen again; the .p12's password is
// needed for the token as for a file, since the token holds the .p12.
std::string CheckSignChoices(SignChoices& choices, SignDialogKind kind);

// The several-files dialog's complaint about an empty list.
inline constexpr const char* kNoFileSelectedText =
    "No File Selected !\n Please select files before proceed !";

// The files and choices of the several-files dialog.
struct SignFilesAnswer {
    std::vector<std::string> files;
    SignChoices choices;
};

// The signing dialogs the sequences open. The program installs the Qt
// ones; without them every dialog is cancelled.
class SigningDialogService {
public:
    virtual ~SigningDialogService() = default;
    // "Digital Signing Dialog" for one file: the choices, nullopt on Cancel.
    virtual std::optional<SignChoices> RunSignDialog(const std::string& file) = 0;
    // "Digital Signing Dialog" for several files.
    virtual std::optional<SignFilesAnswer> RunSignFilesDialog() = 0;
    // "Signing Confirmation" on the text: true on "Sign" (with "Confirm").
    virtual bool RunConfirm(const std::string& text) = 0;
};

SigningDialogService& SigningDialogs();
// Null restores the cancelling default. The caller keeps ownership.
void SetSigningDialogService(SigningDialogService* service);

// Scripted dialogs, for tests. Installs itself for its life, then puts
// the previous service back.
class FakeSigningDialogService : public SigningDialogService {
public:
    FakeSigningDialogService();
    ~FakeSigningDialogService() override;
    FakeSigningDialogService(const FakeSigningDialogService&) = delete;
    FakeSigningDialogService& operator=(const FakeSigningDialogService&) = delete;

    std::optional<SignChoices> RunSignDialog(const std::string& file) override;
    std::optional<SignFilesAnswer> RunSignFilesDialog() override;
    bool RunConfirm(const std::string& text) override;

    // One answer of the signing dialog: nullopt is Cancel.
    struct Choice {
        int source = kSignSourceStore;
        int origin = kSignOriginToken;
        std::string certificatePath;
        std::string password;
        std::string userPin;
    };
    std::deque<std::optional<Choice>> m_choices;
    std::deque<std::optional<std::vector<std::string>>> m_fileLists;
    // The confirmations' answers; a script that ran out confirms.
    std::deque<bool> m_confirms;
    std::vector<std::string> m_signDialogFiles;
    std::vector<std::string> m_confirmTexts;
    int m_fileDialogs = 0;

private:
    SignChoices Make(const Choice& choice) const;
    SigningDialogService* m_previous;
};

// The file dialog of the signing dialogs and Sign File: open (the flag 1)
// with the initial name and filter, the data folder standing for "C:".
// The chosen file's core path and 1; 0 on Cancel or for a name the core
// cannot hold (the user is told).
int16_t BrowseForFile(std::string& path, int open, const std::string& initialName,
                      const std::string& filter);
// The same allowing several files ("&Browse" of the several-files dialog).
std::vector<std::string> BrowseForFiles(const std::string& initialName, const std::string& filter);

// The filters of the dialogs' file requests.
inline constexpr const char* kCertificateFilter =
    "Certificate Files ( *.p12) |*.p12| All Files (*.*) |*.* ||";
inline constexpr const char* kCertificateFilesFilter =
    "Certificate Files ( *.p12) | All Files (*.*) |*.* ||";
inline constexpr const char* kSignFilesFilter =
    "PDF File (*.PDF)|*.pdf|TIFF Files (*.TIF)|*.tif|VLXWIN32 Files (*.VLX)|*.vlx|All Files (*.*)|*.*||";
inline constexpr const char* kSignFileFilter =
    "Job Files (*.VLX)|*.VLX|TIFF Files (*.tif)|*.tif|PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||";

// True when `name` holds `extension` after its first character, letter
// case counting: the signing commands' test of a file's kind.
bool NameHolds(std::string_view name, std::string_view extension);

// How Sign File treats a chosen file: a job is opened for signing, a PDF
// signed attached, anything else detached.
enum class SignFileKind { kJob, kPdf, kOther };
// ".vlx", then ".pdf", then ".tif" tested on the name without its folder;
// the last that matches decides, so "a.tif.pdf" counts as a TIFF.
SignFileKind KindOfFileToSign(std::string_view path);

// The component's status counts as success when it is "Success" in any
// letter case.
bool IsSuccessStatus(std::string_view status);

// Signs the request's file, telling the user of the outcome: 1 when the
// signing component was called (whatever it answered), 0 when the
// sequence stopped before. In the token case the request's PIN becomes the
// kept `tokenUserPin` and the token's .p12 is used from memory only.
int16_t SignFile(SignRequest request, SecretText& tokenUserPin);
int16_t SignFile(SignRequest request, SecretText& tokenUserPin, TokenApi& api);

// The request the one-file dialog's choices make for `file`.
SignRequest MakeSignRequest(const std::string& file, int attached, SignChoices& choices);

// Signs the files in one call of the component, after the confirmation of
// the list (each file followed by "\r\n"): a PDF in place, any other file
// into "<file>.p7s". 1 when the component's status begins with "Success"
// (the user is shown the files signed), 0 otherwise. The token's .p12 is
// used from memory only.
int16_t SignFileList(const std::vector<std::string>& files, SignChoices& choices,
                     SecretText& tokenUserPin);
int16_t SignFileList(const std::vector<std::string>& files, SignChoices& choices,
                     SecretText& tokenUserPin, TokenApi& api);

// The line of Sign Multiple Files' success message for a file chosen
// again under another name: the name and the name it was signed under.
inline constexpr const char* kSameFileSignedOnceText = "%s (the same file as %s: signed once)";

// The names Pack And Go lists for signed files: a PDF as it is, any other
// file with ".p7s" appended; a file chosen again under another name once,
// under its first name.
std::vector<std::string> SignedFileNames(const std::vector<std::string>& files);

// "Digital Signing Dialog" for the file, then SignFile with its choices:
// 1 when the dialog was accepted, 0 on Cancel.
int16_t RunSignDialog(const std::string& file, int attached, SecretText& tokenUserPin);

// Install Certificate without a certificate manager: asks for a .p12, opens
// it with the password the prompt asks for, and copies it to the
// certificate store's store.p12 (0600). Only the component's status text is
// shown, when the file does not open. 1 when installed.
int16_t InstallCertificateFromFile();
