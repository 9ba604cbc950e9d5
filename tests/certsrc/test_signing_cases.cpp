// One row per result the signing commands rely on: where the certificate
// comes from, whether the signature matches, and what the verifier then
// says of its signer, trust and revocation.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SigningFixture.h"

namespace fs = std::filesystem;

namespace {

// Each row asks one thing. kSign and kVerify are settled early in the test body and return. The
// other four first need a signature that was made and verified, and then put their own question to
// the verifier.
enum class Ask {
    kSign,        // the signing call's own status
    kVerify,      // verification after one content byte changed
    kTrust,
    kRevocation,
    kSignerName,  // expected text: the signer name
    kCertificate, // expected text: the PKI file holding the signer's DER
};

// An aggregate filled by position. A row can stop after `status` and take the defaults below, but
// to set a later field it must spell out those before it, which is why store rows carry `"", true,
// true, true` ahead of their prompt answers. A new field placed in the middle would shift the
// values of the rows.
struct SigningCase {
    const char* label;
    const char* p12;  // a file of the PKI; empty: the certificate store
    const char* password;
    // Used only when `p12` is empty, as the kind of store signature; a row with a .p12 file leaves
    // it unread.
    int kind;
    Ask ask;
    const char* status;
    const char* text = "";
    // Surroundings.
    bool trustCa = true;
    bool crl = true;
    bool storeCertificate = false;
    // The answers the password prompt will give, in order; nullopt is the user pressing Cancel.
    std::vector<std::optional<std::string>> prompt = {};
};

const char* const kWrongPassword = "not-the-password-93";

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores.
const SigningCase kCases[] = {
    // Where the certificate comes from.
    {"P12FileSigns", "signer.p12", kP12Password, kCertificateP12File, Ask::kSign, "Success"},
    {"WrongPassword", "signer.p12", kWrongPassword, kCertificateP12File, Ask::kSign,
     "The certificate or its password is not valid."},
    {"FileIsNoP12", "ca.pem", kP12Password, kCertificateP12File, Ask::kSign,
     "The certificate or its password is not valid."},
    {"StoreWithPromptAnswered", "", "", kCertificateStoreDetached, Ask::kSign, "Success", "", true, true, true,
     {kP12Password}},
    {"StoreWithPromptCancelled", "", "", kCertificateStoreDetached, Ask::kSign, "Signing was cancelled.", "",
     true, true, true, {std::nullopt}},
    {"StoreWithWrongPassword", "", "", kCertificateStoreDetached, Ask::kSign,
     "The certificate or its password is not valid.", "", true, true, true, {kWrongPassword}},
    {"StoreWithoutCertificate", "", "", kCertificateStoreDetached, Ask::kSign,
     "No certificate is installed in the certificate store.", "", true, true, false, {kP12Password}},
    // The signature.
    {"ChangedByteFails", "signer.p12", kP12Password, kCertificateP12File, Ask::kVerify,
     "The signature does not match the file."},
    // Trust.
    {"Trusted", "signer.p12", kP12Password, kCertificateP12File, Ask::kTrust, "Success"},
    {"CaNotInstalled", "signer.p12", kP12Password, kCertificateP12File, Ask::kTrust,
     "The signer's certificate is not trusted.", "", false},
    {"UntrustedCa", "stranger.p12", kP12Password, kCertificateP12File, Ask::kTrust,
     "The signer's certificate is not trusted."},
    {"Expired", "expired.p12", kP12Password, kCertificateP12File, Ask::kTrust,
     "The signer's certificate has expired."},
    // Revocation.
    {"GoodWithCrl", "signer.p12", kP12Password, kCertificateP12File, Ask::kRevocation, "Success"},
    // "*" stands for the revocation's date and time, as the list gives it.
    {"Revoked", "revoked.p12", kP12Password, kCertificateP12File, Ask::kRevocation,
     "The signer's certificate was revoked on * (keyCompromise)."},
    {"UnknownWithoutCrl", "signer.p12", kP12Password, kCertificateP12File, Ask::kRevocation,
     "The revocation status of the signer's certificate is unknown.", "", true, false},
    {"UnknownForStrangersCa", "stranger.p12", kP12Password, kCertificateP12File, Ask::kRevocation,
     "The revocation status of the signer's certificate is unknown."},
    // What the verifier tells of the signer.
    {"SignerName", "signer.p12", kP12Password, kCertificateP12File, Ask::kSignerName, "Success", kSignerName},
    {"SignerNamePartsLeftEmpty", "plain.p12", kP12Password, kCertificateP12File, Ask::kSignerName, "Success",
     "C=MY||CN=Siti Juru Ukur||"},
    {"SignerNameFromTheStore", "", "", kCertificateStoreDetached, Ask::kSignerName, "Success", kSignerName,
     true, true, true, {kP12Password}},
    {"Certificate", "signer.p12", kP12Password, kCertificateP12File, Ask::kCertificate, "Success",
     "signer.der"},
};

class SigningCases : public SigningTest, public ::testing::WithParamInterface<SigningCase> {};

}  // namespace

TEST_P(SigningCases, GivesTheResultCallersRelyOn) {
    const SigningCase& row = GetParam();
    // The CA, the revocation list and the store certificate are laid out before signing, since
    // both signer and verifier may consult them.
    if (row.trustCa) TrustCa();
    if (row.crl) InstallCrl();
    if (row.storeCertificate) InstallStoreCertificate();
    m_prompt.m_answers.assign(row.prompt.begin(), row.prompt.end());

    // The content must be longer than 2048 bytes, because the kVerify branch changes the byte at
    // that index.
    const fs::path file = WriteContent("plan.tif", BinaryBytes(4096));
    const CertificateSource source =
        *row.p12 ? P12(row.p12, row.password) : CertificateSource::Store(row.kind);
    const std::string p7s = file.string() + ".p7s";
    // The program signs nothing with an expired or revoked certificate: its
    // signature is one made while it was valid, by another program.
    const std::string p12 = row.p12;
    // Dropping the four characters of ".p12" gives the base name OpenSslSign takes: "expired.p12"
    // has 11 characters, so the first 7, "expired", remain. Both branches leave the signature at
    // the same path, so what follows need not know who made it.
    const bool signedOk = p12 == "expired.p12" || p12 == "revoked.p12"
                              ? OpenSslSign(file, p12.substr(0, p12.size() - 4), p7s)
                              : SignAndSave(file, source);
    // This branch reads m_signer's status, so a kSign row must not name expired.p12 or
    // revoked.p12, which are signed by another program.
    if (row.ask == Ask::kSign) {
        EXPECT_EQ(m_signer->GetStatus(), row.status);
        // The returned flag, the status text and the .p7s on disk must agree: a failed signing
        // leaves no signature file behind.
        EXPECT_EQ(signedOk, std::string(row.status) == "Success");
        EXPECT_EQ(fs::exists(p7s), signedOk);
        if (signedOk) {
            EXPECT_EQ(Judge(p7s, file).status, 0);
        }
        // One request is due when an answer is queued and the store holds a certificate.
        // StoreWithPromptCancelled queues one nullopt, so 1; StoreWithoutCertificate queues an
        // answer too, but signing must fail before asking, so 0.
        EXPECT_EQ(m_prompt.m_requests.size(), row.prompt.size() && row.storeCertificate ? 1u : 0u);
        return;
    }
    ASSERT_TRUE(signedOk) << m_signer->GetStatus();
    if (row.ask == Ask::kVerify) {
        std::string bytes = ReadFileBytes(file);
        // Flipping the lowest bit always changes the byte and keeps the length, so a size check
        // alone would not notice it.
        bytes[2048] ^= 0x01;
        WriteBytes(file, bytes);
        EXPECT_FALSE(m_verifier->VerifySignature(p7s, file.string()));
        EXPECT_EQ(m_verifier->GetStatus(), row.status);
        EXPECT_NE(m_verifier->GetErrorFlag(), 0);
        return;
    }
    // The untrusted, expired and revoked rows must pass here as well: VerifySignature answers for
    // the match between signature and file, while trust and revocation are asked separately below,
    // of signer 1.
    ASSERT_TRUE(m_verifier->VerifySignature(p7s, file.string())) << m_verifier->GetStatus();
    EXPECT_EQ(m_verifier->GetErrorFlag(), 0);
    switch (row.ask) {
        case Ask::kTrust:
            EXPECT_EQ(m_verifier->CheckTrust(1), std::string(row.status) == "Success");
            break;
        case Ask::kRevocation:
            // An unknown revocation status counts as false, just as a revoked certificate does;
            // the status text tells them apart.
            EXPECT_EQ(m_verifier->CheckRevocation(1), std::string(row.status) == "Success");
            break;
        case Ask::kSignerName:
            EXPECT_EQ(m_verifier->GetSignerName(1), row.text);
            break;
        case Ask::kCertificate: {
            const std::string der = ReadFileBytes(Pki().File(row.text));
            // Without this, an empty expected file would match an empty certificate.
            ASSERT_FALSE(der.empty());
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing binary bytes.
            EXPECT_TRUE(m_verifier->GetCertificate(1) == der);
            EXPECT_EQ(m_verifier->GetCertificateSize(1), static_cast<int>(der.size()));
            break;
        }
        default:
            break;
    }
    // The status is read after the switch, so it is that of the row's own question and not of
    // VerifySignature.
    const std::string expected = row.status;
    const size_t star = expected.find('*');
    if (star == std::string::npos) {
        EXPECT_EQ(m_verifier->GetStatus(), expected);
    } else {
        // "dd/mm/yyyy hh:mm:ss" where the star stands.
        const std::string status = m_verifier->GetStatus();
        const std::string before = expected.substr(0, star);
        const std::string after = expected.substr(star + 1);
        // The length pins down what the two ends leave open: 40 characters before the star, 19 for
        // date and time and 17 after make 76. The digits themselves are not checked.
        EXPECT_EQ(status.size(), before.size() + 19 + after.size()) << status;
        EXPECT_TRUE(status.starts_with(before) && status.ends_with(after)) << status;
    }
}

INSTANTIATE_TEST_SUITE_P(Results, SigningCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SigningCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(SigningTest, AttachedAndDetachedFromTheStoreUseTheirKinds) {
    InstallStoreCertificate();
    const fs::path file = WriteContent("plan.tif", BinaryBytes(100));
    // Two answers for three signing calls: the third finds none left, which counts as cancelling.
    m_prompt.m_answers = {kP12Password, kP12Password};
    ASSERT_TRUE(m_signer->SignAttached(file.string(), file.string() + ".p7m",
                                       CertificateSource::Store(kCertificateStore)))
        << m_signer->GetStatus();
    EXPECT_EQ(Judge(file.string() + ".p7m").status, 0);
    ASSERT_TRUE(m_signer->SignFiles({file.string()}, CertificateSource::Store(kCertificateStore)));
    EXPECT_EQ(Judge(file.string() + ".p7s", file).status, 0);
    // The password is asked each time, never kept.
    EXPECT_EQ(m_prompt.m_requests.size(), 2u);
    EXPECT_FALSE(m_signer->SignFiles({file.string()}, CertificateSource::Store(kCertificateStore)));
    EXPECT_EQ(m_signer->GetStatus(), "Signing was cancelled.");
}

TEST_F(SigningTest, StoreFoldersArePrivateToTheUser) {
    ASSERT_TRUE(certstore::Ensure());
    for (const fs::path& folder : {certstore::Folder(), certstore::TrustedFolder(), certstore::CrlFolder()}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        // The mask drops the file type bits that st_mode also holds.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_EQ(certstore::Folder(), m_paths.Settings().configDir / "certstore");
    // A store someone opened to others is closed again.
    fs::permissions(certstore::Folder(), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    // The folder exists with mode 0744 by now, so Ensure must tighten an existing folder too, not
    // just create a missing one.
    ASSERT_TRUE(certstore::Ensure());
    struct stat info {};
    ASSERT_EQ(::stat(certstore::Folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SigningTest, WithoutAnInstalledPromptTheStorePasswordIsCancelled) {
    InstallStoreCertificate();
    SetPasswordPromptService(nullptr);
    const fs::path file = WriteContent("plan.tif", "plan");
    EXPECT_FALSE(m_signer->SignDetached(file.string(), CertificateSource::Store(kCertificateStoreDetached)));
    EXPECT_EQ(m_signer->GetStatus(), "Signing was cancelled.");
    // The checks above are EXPECTs, which carry on after a failure, so the fixture's prompt is put
    // back either way.
    SetPasswordPromptService(&m_prompt);
}

namespace {

// Gives -1 for text that does not fit the format, which then fails the lower bound in the test
// below.
std::time_t ParseLocal(const std::string& text) {
    std::tm parts{};
    if (!strptime(text.c_str(), "%d/%m/%Y %H:%M:%S", &parts)) return -1;
    // Lets mktime work out whether summer time applies; the zero from `parts{}` would claim
    // standard time and could put the result an hour off.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

}  // namespace

TEST_F(SigningTest, SigningTimeIsTheLocalTimeOfSigning) {
    const fs::path file = WriteContent("plan.tif", "plan");
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(SignAndSave(file, P12()));
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(m_verifier->VerifySignature(file.string() + ".p7s", file.string()));
    const std::string text = m_verifier->GetSigningTime(1);
    ASSERT_EQ(text.size(), 19u) << text;  // dd/mm/yyyy hh:mm:ss
    const std::time_t when = ParseLocal(text);
    // The text holds whole seconds, so a second of slack is allowed on both sides: with before and
    // after both 100, 99 to 101 passes.
    EXPECT_GE(when, before - 1) << text;
    EXPECT_LE(when, after + 1) << text;
    // Signer 2 does not exist.
    EXPECT_EQ(m_verifier->GetSigningTime(2), "");
    EXPECT_EQ(m_verifier->GetStatus(), "The file holds no signature.");
}
