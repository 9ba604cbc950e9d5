// Signing one file as the commands do: the kind a name is taken for, the
// signing dialog's checks, the signer with each kind of certificate judged
// by openssl, its failures, the token's certificate used from memory, and
// Install Certificate into the store.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "SigningFixture.h"
#include "certsrc/src/FileSigner.h"
#include "certsrc/src/SigningConfig.h"
#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/TokenOperations.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "support/SoftHsmToken.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;
using Choice = FakeSigningDialogService::Choice;

TEST(SignFileRules, TheLastExtensionFoundAfterTheFirstCharacterDecides) {
    const struct {
        const char* path;
        SignFileKind kind;
    } cases[] = {
        {"/d/JOB.vlx", SignFileKind::kJob},
        {"/d/mainsht.pdf", SignFileKind::kPdf},
        {"/d/plan.tif", SignFileKind::kOther},
        {"/d/notes.txt", SignFileKind::kOther},
        // Letter case counts: a PDF in capitals is signed detached.
        {"/d/X.PDF", SignFileKind::kOther},
        {"/d/JOB.VLX", SignFileKind::kOther},
        // ".tif" is tested last, so it wins over ".pdf".
        {"/d/a.tif.pdf", SignFileKind::kOther},
        {"/d/a.vlx.pdf", SignFileKind::kPdf},
        // Found at the first character only: not counted.
        {"/d/.pdf", SignFileKind::kOther},
        // The folder is not looked at.
        {"/jobs.vlx/plan.pdf.d/x", SignFileKind::kOther},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOfFileToSign(c.path), c.kind) << c.path;
}

TEST(SignFileRules, SuccessIsTheStatusInAnyLetterCase) {
    for (const char* status : {"Success", "SUCCESS", "success", "sUcCeSs"}) EXPECT_TRUE(IsSuccessStatus(status)) << status;
    for (const char* status : {"", "Succes", "Success.", "Successfully", " Success"})
        EXPECT_FALSE(IsSuccessStatus(status)) << status;
}

// The certificate group's clicks, in turn: which radio buttons are selected
// and which boxes take input after each. Whenever "File" is selected the
// path box takes a path, also when "p12" selected it.
TEST(SignFileRules, TheCertificateGroupOpensThePathBoxWheneverFileIsSelected) {
    struct State {
        bool store, p12, token, file;
        bool tokenEnabled, fileEnabled, path, pin, password;
    };
    auto stateOf = [](const SignCertificateForm& form) {
        return State{form.store, form.p12, form.token, form.file, form.tokenEnabled, form.fileEnabled,
                     form.pathEnabled, form.pinEnabled, form.passwordEnabled};
    };
    auto same = [](const State& a, const State& b) {
        return a.store == b.store && a.p12 == b.p12 && a.token == b.token && a.file == b.file &&
               a.tokenEnabled == b.tokenEnabled && a.fileEnabled == b.fileEnabled && a.path == b.path &&
               a.pin == b.pin && a.password == b.password;
    };
    const struct {
        const char* click;
        void (SignCertificateForm::*on)();
        State after;
    } steps[] = {
        {"p12", &SignCertificateForm::OnP12, {false, true, false, true, true, true, true, false, true}},
        {"Token", &SignCertificateForm::OnToken, {false, true, true, false, true, true, false, true, true}},
        {"Certificate Store", &SignCertificateForm::OnStore,
         {true, false, true, false, false, false, false, false, false}},
        {"p12 again", &SignCertificateForm::OnP12, {false, true, false, true, true, true, true, false, true}},
        {"File", &SignCertificateForm::OnFile, {false, true, false, true, true, true, true, false, true}},
    };
    SignCertificateForm form;
    EXPECT_TRUE(same(stateOf(form), State{true, false, false, false, false, false, false, false, false}));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.click);
        (form.*step.on)();
        EXPECT_TRUE(same(stateOf(form), step.after));
    }
}

// Each name of a batch that leads to a file listed before it, however it
// leads there, points at that earlier name; every other name stands alone.
TEST(SignFileRules, EveryNameOfAFileListedBeforeIsFound) {
    const TempFolder folder("vlx-same-file");
    const fs::path dir = folder.path();
    fs::create_directories(dir / "sub");
    WriteBytes(dir / "plan.txt", "plan\r\n");
    WriteBytes(dir / "deed.txt", "deed\r\n");
    fs::create_symlink(dir / "plan.txt", dir / "link1.txt");
    fs::create_symlink(dir / "link1.txt", dir / "link2.txt");  // a link to the link
    fs::create_symlink("../plan.txt", dir / "sub" / "relative.txt");
    fs::create_hard_link(dir / "plan.txt", dir / "hard.txt");
    const std::string d = dir.string();
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::vector<int> earlier;
    } cases[] = {
        {"three names: a link to a link, a hard link",
         {d + "/plan.txt", d + "/link2.txt", d + "/hard.txt"}, {-1, 0, 0}},
        {"spellings with ./, // and ..", {d + "/./plan.txt", d + "//plan.txt", d + "/sub/../plan.txt"}, {-1, 0, 0}},
        {"a relative link in a subfolder, then the file", {d + "/sub/relative.txt", d + "/plan.txt"}, {-1, 0}},
        {"two files, each twice", {d + "/plan.txt", d + "/deed.txt", d + "/link1.txt", d + "/./deed.txt"},
         {-1, -1, 0, 1}},
        {"a folder under two spellings", {d + "/sub", d + "/sub/", d + "/sub/."}, {-1, 0, 0}},
        {"a name leading nowhere, twice", {d + "/gone.txt", d + "//gone.txt"}, {-1, 0}},
        {"different files", {d + "/plan.txt", d + "/deed.txt", d + "/sub"}, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EarlierNamesOfSameFile(c.files), c.earlier);
    }
}

TEST(SignFileRules, NextChecksTheChoicesInTheDialogsOrder) {
    struct Case {
        const char* what;
        bool store, p12, token, file;
        const char* path;
        const char* password;
        const char* pin;
        SignDialogKind kind;
        const char* complaint;
        int source, origin;
    };
    const Case cases[] = {
        {"store", true, false, false, false, "", "", "", SignDialogKind::kOneFile, "", 0, 0},
        {"file without path", false, true, false, true, "", "pw", "", SignDialogKind::kOneFile,
         "Please select the location for the p12 file !", 1, 1},
        {"file without password", false, true, false, true, "/c.p12", "", "", SignDialogKind::kOneFile,
         "Please enter security password !", 1, 1},
        {"files without password", false, true, false, true, "/c.p12", "", "", SignDialogKind::kFiles,
         "Please enter password", 1, 1},
        {"file", false, true, false, true, "/c.p12", "pw", "", SignDialogKind::kOneFile, "", 1, 1},
        {"token without PIN", false, true, true, false, "", "pw", "", SignDialogKind::kOneFile,
         "Please enter user pin", 0, 0},
        // The token holds an encrypted .p12: its password is needed too.
        {"token without password", false, true, true, false, "", "", "1234", SignDialogKind::kOneFile,
         "Please enter security password !", 1, 0},
        {"token", false, true, true, false, "", "pw", "1234", SignDialogKind::kOneFile, "", 1, 0},
        // Back to the store with "Token" still selected: the PIN is asked.
        {"store after token", true, false, true, false, "", "", "", SignDialogKind::kOneFile,
         "Please enter user pin", 0, 0},
        {"store after file", true, false, false, true, "", "", "", SignDialogKind::kOneFile, "", 0, 1},
    };
    for (const Case& c : cases) {
        SignChoices choices;
        choices.storeSelected = c.store;
        choices.p12Selected = c.p12;
        choices.tokenSelected = c.token;
        choices.fileSelected = c.file;
        choices.certificatePath = c.path;
        choices.password = SecretText(c.password);
        choices.userPin = SecretText(c.pin);
        EXPECT_EQ(CheckSignChoices(choices, c.kind), c.complaint) << c.what;
        EXPECT_EQ(choices.source, c.source) << c.what;
        EXPECT_EQ(choices.origin, c.origin) << c.what;
    }
}

class SignFileTest : public SigningTest {
protected:
    Texts TakeMessages() {
        Texts texts = m_messages.Texts();
        m_messages.m_calls.clear();
        return texts;
    }
    std::string Success(const fs::path& file, const char* suffix) const {
        return file.string() + " Successfully Signed !\nSigned File " + file.string() + suffix +
               " Generated !";
    }
    // What a signing command asks for: the dialog's choice, then SignFile.
    int16_t Sign(const fs::path& file, int attached, Choice choice) {
        m_dialogs.m_choices = {std::move(choice)};
        return RunSignDialog(file.string(), attached, m_tokenPin);
    }
    static Choice FileChoice(const fs::path& p12, const std::string& password = kP12Password) {
        return Choice{kSignSourceP12, kSignOriginFile, p12.string(), password, ""};
    }

    FakeMessageService m_messages;
    FakeSigningDialogService m_dialogs;
    SecretText m_tokenPin;
};

TEST_F(SignFileTest, StoreAndFileCertificatesSignATiffAJobAndAPdf) {
    InstallStoreCertificate();
    const fs::path tif = WriteContent("12345.tif", std::string("II*\0plan", 8));
    const fs::path job = WriteContent("SAMPLE.vlx", std::string("\x1e\0job", 5));
    const fs::path pdf = WriteContent("mainsht.pdf", "%PDF-1.4\r%%EOF\r");
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store ? "store" : "file");
        const Choice choice = store ? Choice{} : FileChoice(Pki().File("signer.p12"));
        for (const fs::path& file : {tif, job}) {
            if (store) m_prompt.m_answers = {std::string(kP12Password)};
            ASSERT_EQ(Sign(file, 0, choice), 1);
            EXPECT_EQ(TakeMessages(), Texts{Success(file, ".p7s")});
            const ExternalToolRun judged = Judge(file.string() + ".p7s", file);
            EXPECT_EQ(judged.status, 0) << judged.output;
            fs::remove(file.string() + ".p7s");
        }
        if (store) m_prompt.m_answers = {std::string(kP12Password)};
        ASSERT_EQ(Sign(pdf, 1, choice), 1);
        // A PDF's success names the file with ".p7m" appended.
        EXPECT_EQ(TakeMessages(), Texts{Success(pdf, ".p7m")});
        const fs::path content = Work() / "content.out";
        const ExternalToolRun judged = Judge(pdf.string() + ".p7m", {}, content);
        EXPECT_EQ(judged.status, 0) << judged.output;
        EXPECT_EQ(ReadFileBytes(content), ReadFileBytes(pdf));
        fs::remove(pdf.string() + ".p7m");
    }
    // Each signing asked for confirmation on the file, and the store's
    // password was asked once per signing from the store.
    EXPECT_EQ(m_dialogs.m_confirmTexts.size(), 6u);
    EXPECT_EQ(m_dialogs.m_confirmTexts.front(), tif.string());
    EXPECT_EQ(m_prompt.m_requests.size(), 3u);
}

TEST_F(SignFileTest, TheStoreChoiceCarriesNoPathNorPassword) {
    SignChoices choices;
    choices.storeSelected = true;
    choices.source = kSignSourceStore;
    choices.certificatePath = "/somewhere/old.p12";
    choices.password = SecretText("typed before");
    choices.userPin = SecretText("1234");
    const SignRequest request = MakeSignRequest("/d/plan.tif", 0, choices);
    EXPECT_EQ(request.certificatePath, "");
    EXPECT_TRUE(request.password.empty());
    EXPECT_TRUE(request.userPin.empty());
    EXPECT_EQ(request.detached, 1);
    EXPECT_EQ(request.source, kSignSourceStore);
    EXPECT_TRUE(choices.password.empty());

    SignChoices file;
    file.source = kSignSourceP12;
    file.origin = kSignOriginFile;
    file.certificatePath = "/c/me.p12";
    file.password = SecretText("pw");
    file.userPin = SecretText("1234");
    const SignRequest p12 = MakeSignRequest("/d/a.pdf", 1, file);
    EXPECT_EQ(p12.certificatePath, "/c/me.p12");
    EXPECT_EQ(p12.password.view(), "pw");
    EXPECT_TRUE(p12.userPin.empty());
    EXPECT_EQ(p12.attached, 1);
}

TEST_F(SignFileTest, CancelStopsAndAFailedSigningStillAnswersOne) {
    const fs::path tif = WriteContent("plan.tif", "image");

    // The signing dialog cancelled: nothing happens.
    m_dialogs.m_choices = {std::nullopt};
    EXPECT_EQ(RunSignDialog(tif.string(), 0, m_tokenPin), 0);
    EXPECT_TRUE(m_dialogs.m_confirmTexts.empty());

    // The confirmation cancelled.
    m_dialogs.m_confirms = {false};
    EXPECT_EQ(Sign(tif, 0, FileChoice(Pki().File("signer.p12"))), 1);
    EXPECT_EQ(TakeMessages(), Texts{"Signing Process Abort !"});
    EXPECT_FALSE(fs::exists(tif.string() + ".p7s"));

    // A wrong password: the failure, then the component's reason.
    EXPECT_EQ(Sign(tif, 0, FileChoice(Pki().File("signer.p12"), "wrong")), 1);
    EXPECT_EQ(TakeMessages(), (Texts{"File Sign Failed.", kStatusBadCertificate}));
    EXPECT_FALSE(fs::exists(tif.string() + ".p7s"));

    // A signature that cannot be written leaves nothing behind.
    const fs::path missing = Work() / "gone" / "plan.tif";
    EXPECT_EQ(Sign(missing, 1, FileChoice(Pki().File("signer.p12"))), 1);
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "File Sign Failed.");
    EXPECT_NE(texts[1].find(missing.string()), std::string::npos) << texts[1];

    // The store without a certificate.
    m_prompt.m_answers = {std::string(kP12Password)};
    EXPECT_EQ(Sign(tif, 0, Choice{}), 1);
    EXPECT_EQ(TakeMessages(), (Texts{"File Sign Failed.", kStatusNoStoreCertificate}));
}

// A .p12 password with letters outside ASCII ("ŁódźΩ" included, which
// Windows-1252 lacks), typed in the signing dialog or the store's password
// prompt, opens the .p12 that openssl made with it (AES as openssl 3
// writes, and the older RC2 and 3DES): the password is kept and goes to
// OpenSSL as UTF-8. Its Windows-1252 bytes are another password.
TEST_F(SignFileTest, APasswordWithLettersOutsideAsciiOpensItsP12) {
    const fs::path tif = WriteContent("plan.tif", "II*" + BinaryBytes(400));
    for (const AccentedP12& p12 : kAccentedP12s) {
        SCOPED_TRACE(p12.file);
        for (const bool store : {false, true}) {
            SCOPED_TRACE(store ? "store" : "file");
            Choice choice = FileChoice(Pki().File(p12.file), p12.utf8);
            if (store) {
                fs::remove(certstore::InstalledCertificate());
                InstallStoreCertificate(p12.file);
                m_prompt.m_answers = {std::string(p12.utf8)};
                choice = Choice{};
            }
            ASSERT_EQ(Sign(tif, 0, choice), 1);
            EXPECT_EQ(TakeMessages(), Texts{Success(tif, ".p7s")});
            const ExternalToolRun judged = Judge(tif.string() + ".p7s", tif);
            EXPECT_EQ(judged.status, 0) << judged.output;
            fs::remove(tif.string() + ".p7s");
        }
        if (!*p12.cp1252) continue;
        EXPECT_EQ(Sign(tif, 0, FileChoice(Pki().File(p12.file), p12.cp1252)), 1);
        EXPECT_EQ(TakeMessages(), (Texts{"File Sign Failed.", kStatusBadCertificate}));
        EXPECT_FALSE(fs::exists(tif.string() + ".p7s"));
    }
    // View Certificate's password from signing.cfg opens the token's .p12
    // the same way, the file saved with a byte order mark or without.
    for (const AccentedP12& p12 : {kAccentedP12s[1], kAccentedP12s[3]}) {
        for (const char* mark : {"", "\xEF\xBB\xBF"}) {
            SCOPED_TRACE(std::string(p12.file) + (*mark ? " with a byte order mark" : ""));
            WriteBytes(SigningConfig::File(), std::string(mark) + "view_certificate_password = " + p12.utf8 + "\n");
            const SigningConfig config = SigningConfig::Read();
            const std::string shown = m_signer->ShowCertificate(CertificateSource::P12Bytes(
                ReadFileBytes(Pki().File(p12.file)), config.viewCertificatePassword.view()));
            EXPECT_NE(shown.find("Ahmad Surveyor"), std::string::npos) << m_signer->GetStatus();
        }
    }
}

TEST_F(SignFileTest, TheTokensCertificateSignsFromMemoryAndLeavesOnlyTheSignature) {
    SoftHsmToken token(m_paths.path() / "softhsm");
    ASSERT_TRUE(token.Ready()) << token.Error();
    FakeTokenDialogService tokenDialogs;
    {
        SecretText pin(kTokenUserPin);
        ASSERT_EQ(TokenOperations(pin).WriteTokenCertificate(ReadFileBytes(Pki().File("signer.p12"))),
                  kTokenDone);
    }
    TakeMessages();
    const fs::path tif = WriteContent("12345.tif", "tiff bytes");
    const fs::path pdf = WriteContent("mainsht.pdf", "%PDF-1.4\r%%EOF\r");
    const fs::path job = WriteContent("SAMPLE.vlx", std::string("\x1e\0job", 5));
    const std::vector<fs::path> folders = {ThePaths().DataDir(), ThePaths().TempDir(), ThePaths().InstallDir(),
                                           ThePaths().ConfigDir(), Work()};
    std::set<fs::path> expected = FilesUnder(folders);

    const Choice tokenChoice{kSignSourceP12, kSignOriginToken, "", kP12Password, kTokenUserPin};
    ASSERT_EQ(Sign(tif, 0, tokenChoice), 1);
    EXPECT_EQ(TakeMessages(), Texts{Success(tif, ".p7s")});
    EXPECT_EQ(m_tokenPin.view(), kTokenUserPin);
    ASSERT_EQ(Sign(pdf, 1, tokenChoice), 1);
    EXPECT_EQ(TakeMessages(), Texts{Success(pdf, ".p7m")});
    ASSERT_EQ(Sign(job, 0, tokenChoice), 1);
    EXPECT_EQ(TakeMessages(), Texts{Success(job, ".p7s")});
    expected.insert(job.string() + ".p7s");
    expected.insert(tif.string() + ".p7s");
    expected.insert(pdf.string() + ".p7m");
    EXPECT_EQ(FilesUnder(folders), expected);
    EXPECT_FALSE(fs::exists(FsPath("c:\\temp.p12")));
    ExternalToolRun judged = Judge(tif.string() + ".p7s", tif);
    EXPECT_EQ(judged.status, 0) << judged.output;
    judged = Judge(pdf.string() + ".p7m");
    EXPECT_EQ(judged.status, 0) << judged.output;
    judged = Judge(job.string() + ".p7s", job);
    EXPECT_EQ(judged.status, 0) << judged.output;
    EXPECT_EQ(tokenDialogs.m_pinRequests, 0);

    // A wrong PIN: the token's message, the component is not called and
    // the PIN is forgotten.
    SignRequest wrong;
    wrong.file = tif.string();
    wrong.attached = 1;
    wrong.source = kSignSourceP12;
    wrong.origin = kSignOriginToken;
    wrong.password = SecretText(kP12Password);
    wrong.userPin = SecretText("Bad-0000");
    ASSERT_EQ(SignFile(std::move(wrong), m_tokenPin), 0);
    EXPECT_FALSE(TakeMessages().empty());
    EXPECT_FALSE(fs::exists(tif.string() + ".p7m"));
    EXPECT_TRUE(m_tokenPin.empty());
}

TEST_F(SignFileTest, InstallCertificateCopiesTheCheckedP12IntoTheStore) {
    FakeFileDialogService files;
    const fs::path installed = certstore::InstalledCertificate();

    // Cancelled file dialog, then a cancelled password: nothing.
    files.m_answers = {std::nullopt, Pki().File("signer.p12").string()};
    EXPECT_EQ(InstallCertificateFromFile(), 0);
    EXPECT_EQ(InstallCertificateFromFile(), 0);
    EXPECT_FALSE(fs::exists(installed));
    ASSERT_EQ(files.m_requests.size(), 2u);
    EXPECT_EQ(files.m_requests[0].fileName, "*.p12");
    EXPECT_EQ(files.m_requests[0].filter, "Certificate Files ( *.p12) | (*.p12) | All Files (*.*) |*.* ||");
    EXPECT_EQ(files.m_requests[0].initialFolder, ThePaths().DataDir().string());

    // A wrong password: only the component's text.
    files.m_answers = {Pki().File("signer.p12").string()};
    m_prompt.m_answers = {std::string("wrong")};
    EXPECT_EQ(InstallCertificateFromFile(), 0);
    EXPECT_EQ(TakeMessages(), Texts{kStatusBadCertificate});
    EXPECT_FALSE(fs::exists(installed));

    // The right one: store.p12, the user's alone, then signing from the store.
    files.m_answers = {Pki().File("signer.p12").string()};
    m_prompt.m_answers = {std::string(kP12Password)};
    EXPECT_EQ(InstallCertificateFromFile(), 1);
    EXPECT_EQ(TakeMessages(), Texts{});
    EXPECT_EQ(ReadFileBytes(installed), ReadFileBytes(Pki().File("signer.p12")));
    struct stat st {};
    ASSERT_EQ(::stat(installed.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const fs::path tif = WriteContent("plan.tif", "image");
    m_prompt.m_answers = {std::string(kP12Password)};
    ASSERT_EQ(Sign(tif, 0, Choice{}), 1);
    EXPECT_EQ(TakeMessages(), Texts{Success(tif, ".p7s")});
}

}  // namespace
