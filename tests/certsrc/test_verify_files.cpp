// Verifying signed files as the verify commands do (trust and revocation
// decide with the signature, nothing written beside the file), signing a
// list of files, Pack And Go judged by unzip, zipinfo, pdfsig and openssl,
// unpacking a receiver's archive (a hostile one included) and the verify
// forms over them.

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <zip.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SigningFixture.h"
#include "certsrc/src/FileVerification.h"
#include "certsrc/src/MainSheetPdf.h"
#include "certsrc/src/OpenSsl.h"
#include "certsrc/src/SignedPack.h"
#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/TokenOperations.h"
#include "certsrc/src/VerifyForms.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;
using Choice = FakeSigningDialogService::Choice;

TEST(SignerNameDisplay, CutsAtBarsAndShowsTheTextAfterTheFirstEquals) {
    const struct {
        const char* name;
        SignerNameParts shown;
    } cases[] = {
        {kSignerName, {"MY", "Juru Ukur Bersekutu", "Ahmad Surveyor", "ahmad@example.my"}},
        {"C=MY||CN=Siti Juru Ukur||", {"MY", "", "Siti Juru Ukur", ""}},
        // No bar: every part empty.
        {"C=MY, O=Somewhere, CN=Someone", {"", "", "", ""}},
        // A part with no bar after it stays empty.
        {"C=MY|O=Firm", {"MY", "", "", ""}},
        // No "=": the whole part; a second "=" is kept.
        {"MY|O=a=b|CN=x|E=y|more|", {"MY", "a=b", "x", "y"}},
        {"", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SignerNameParts parts = SplitSignerName(c.name);
        EXPECT_EQ(parts.country, c.shown.country);
        EXPECT_EQ(parts.organisation, c.shown.organisation);
        EXPECT_EQ(parts.name, c.shown.name);
        EXPECT_EQ(parts.email, c.shown.email);
    }
}

TEST(ArchiveEntryNames, OnlyRelativeSlashSeparatedNamesAreSafe) {
    for (const char* name : {"vlxdata/sign/a.pdf", "a.pdf", "vlxdata/", "vlxdata/sign/", "x/y.z..p7s", "..a"})
        EXPECT_TRUE(signpack::IsSafeEntryName(name)) << name;
    for (const char* name : {"", "../x", "/x", "vlxdata/sign/../../x", "vlxdata\\sign\\x", "C:/x", "c:x",
                             "a/./b", "a//b", "..", "a/..", "/"})
        EXPECT_FALSE(signpack::IsSafeEntryName(name)) << name;
}

// The date a CRL gives for a certificate's revocation, as the program
// shows dates (local time), read by openssl and turned by date(1).
std::string RevokedOnText(const fs::path& crl, const fs::path& cert) {
    std::string serial = RunExternalTool("openssl x509 -serial -noout -in " + ShellQuoted(cert)).output;
    serial = serial.substr(serial.find('=') + 1);
    serial.erase(serial.find_last_not_of("\r\n") + 1);
    const std::string listed = RunExternalTool("openssl crl -text -noout -in " + ShellQuoted(crl)).output;
    const size_t entry = listed.find("Serial Number: " + serial);
    if (entry == std::string::npos) return "(not listed)";
    const std::string key = "Revocation Date: ";
    const size_t at = listed.find(key, entry) + key.size();
    const std::string gmt = listed.substr(at, listed.find('\n', at) - at);
    std::string local = RunExternalTool("date -d '" + gmt + "' '+%d/%m/%Y %H:%M:%S'").output;
    local.erase(local.find_last_not_of("\r\n") + 1);
    return local;
}

class VerifyFilesTest : public SigningTest {
protected:
    void SetUp() override {
        SigningTest::SetUp();
        TrustCa();
        InstallCrl();
    }

    Texts TakeMessages() {
        Texts texts = m_messages.Texts();
        m_messages.m_calls.clear();
        return texts;
    }
    VerifyRecord Verify(const fs::path& file) {
        VerifyRecord record;
        record.file = file.string();
        EXPECT_EQ(VerifyFile(record), record.result);
        return record;
    }
    // The folder's names, to see that verifying writes nothing.
    static std::set<std::string> Listing(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.insert(entry.path().lexically_relative(folder).string());
        return names;
    }
    // A main sheet PDF to sign in place.
    fs::path Pdf(const std::string& name) const {
        const fs::path path = Work() / name;
        WriteBytes(path, MainSheetPdfBytes({"STESEN  BERING      JARAK\r\n", "T1      90.0000   25.000\r\n"}, 78));
        return path;
    }
    static Choice FileChoice(const std::string& p12 = "signer.p12", const std::string& password = kP12Password) {
        return Choice{kSignSourceP12, kSignOriginFile, TestPki::Get().File(p12).string(), password, ""};
    }
    int16_t SignList(const std::vector<std::string>& files, Choice choice) {
        m_dialogs.m_choices = {std::move(choice)};
        std::optional<SignChoices> choices = m_dialogs.RunSignDialog({});
        return SignFileList(files, *choices, m_pin);
    }
    // a.pdf, b.tif and c.vlx signed with signer.p12; their names in the pack list.
    std::vector<std::string> ThreeSignedFiles(const fs::path& folder) {
        fs::create_directories(folder);
        const fs::path pdf = folder / "a.pdf";
        WriteBytes(pdf, MainSheetPdfBytes({"HELAIAN UTAMA\r\n"}, 78));
        WriteBytes(folder / "b.tif", std::string("II*\0plan", 8) + BinaryBytes(5000));
        WriteBytes(folder / "c.vlx", std::string("\x1e\0job", 5) + BinaryBytes(3000));
        const std::vector<std::string> files = {pdf.string(), (folder / "b.tif").string(),
                                                (folder / "c.vlx").string()};
        EXPECT_EQ(SignList(files, FileChoice()), 1);
        TakeMessages();
        return SignedFileNames(files);
    }
    static std::string ZipInfo(const fs::path& archive) {
        const ExternalToolRun run = RunExternalTool("zipinfo -1 " + ShellQuoted(archive));
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }

    FakeMessageService m_messages;
    FakeSigningDialogService m_dialogs;
    FakeFileDialogService m_files;
    SecretText m_pin;
};

TEST_F(VerifyFilesTest, EachCaseGivesItsResultStatusAndBoxes) {
    struct Case {
        const char* name;
        const char* p12;
        bool attached;
        bool tamper;
        int result;
        std::string status;
        std::string trust;
        std::string revocation;
        const char* crl = "ca.crl";  // the store's one revocation list
    };
    // A revoked signer is told with the date and the reason its list gives.
    const std::string revoked = Format(kStatusSignerRevokedOn,
                                       RevokedOnText(Pki().File("ca.crl"), Pki().File("revoked.pem")).c_str(),
                                       " (keyCompromise)");
    const std::string revokedOutdated =
        Format(kStatusSignerRevokedOn, RevokedOnText(Pki().File("ca-outdated.crl"), Pki().File("revoked.pem")).c_str(),
               " (keyCompromise)");
    ossl::BioPtr futurePem(BIO_new_file(Pki().File("future.pem").c_str(), "r"));
    ossl::X509Ptr future(PEM_read_bio_X509(futurePem.get(), nullptr, nullptr, nullptr));
    ASSERT_TRUE(future);
    const std::string notYetValid = Format(kStatusNotYetValid, ossl::LocalTimeText(X509_get0_notBefore(future.get())).c_str());
    const Case cases[] = {
        {"trusted .p7s", "signer.p12", false, false, 1, kFileVerifiedText, "Trusted", kStatusSuccess},
        {"trusted .p7m", "signer.p12", true, false, 1, kFileVerifiedText, "Trusted", kStatusSuccess},
        {"untrusted CA", "stranger.p12", false, false, 0, kStatusNotTrusted, kStatusNotTrusted,
         kStatusRevocationUnknown},
        {"expired", "expired.p12", false, false, 0, kStatusExpired, kStatusExpired, kStatusSuccess},
        // Named as Sign File names it, with the date it starts.
        {"not yet valid", "future.p12", false, false, 0, notYetValid, notYetValid, kStatusSuccess},
        {"revoked", "revoked.p12", false, false, 0, revoked, "Trusted", revoked},
        // A revocation is never undone: a list past its next update that
        // names the certificate still tells it; one that does not name it
        // vouches for nothing.
        {"revoked, the list outdated", "revoked.p12", false, false, 0, revokedOutdated, "Trusted", revokedOutdated,
         "ca-outdated.crl"},
        {"trusted, the list outdated", "signer.p12", false, false, 1, kFileVerifiedText, "Trusted",
         kStatusRevocationUnknown, "ca-outdated.crl"},
        {"tampered", "signer.p12", false, true, 0, kStatusMismatch, "", ""},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = WriteContent("plan" + std::to_string(++number) + ".tif", "II*" + BinaryBytes(2000));
        fs::remove_all(certstore::CrlFolder());
        InstallCrl(c.crl);
        fs::path signedFile;
        const std::string p12 = c.p12;
        if (p12 == "expired.p12" || p12 == "revoked.p12" || p12 == "future.p12") {
            // Signed while it was valid, by another program.
            signedFile = file.string() + ".p7s";
            ASSERT_TRUE(OpenSslSign(file, p12.substr(0, p12.size() - 4), signedFile));
        } else if (c.attached) {
            signedFile = file.string() + ".p7m";
            ASSERT_TRUE(m_signer->SignAttached(file.string(), signedFile.string(), P12(c.p12)));
        } else {
            signedFile = file.string() + ".p7s";
            ASSERT_TRUE(SignAndSave(file, P12(c.p12)));
        }
        if (c.tamper) {
            std::string bytes = ReadFileBytes(file);
            bytes[1000] ^= 1;
            WriteBytes(file, bytes);
        }
        const std::set<std::string> before = Listing(Work());
        const VerifyRecord record = Verify(signedFile);
        EXPECT_EQ(Listing(Work()), before);  // no copy, no certificate written
        EXPECT_EQ(record.result, c.result);
        EXPECT_EQ(record.status, c.status);
        EXPECT_EQ(record.trust, c.trust);
        EXPECT_EQ(record.revocation, c.revocation);
        const VerifyBoxes boxes = BoxesOf(record);
        EXPECT_EQ(boxes.status, c.status);
        EXPECT_EQ(boxes.trust, c.trust);
        EXPECT_EQ(boxes.revocation, c.revocation);
        if (c.tamper) {
            EXPECT_FALSE(record.signatureHolds);
            EXPECT_TRUE(boxes.signingTime.empty() && boxes.name.empty());
            EXPECT_TRUE(record.certificate.empty());
        } else {
            EXPECT_TRUE(record.signatureHolds);
            EXPECT_FALSE(boxes.signingTime.empty());
            EXPECT_FALSE(boxes.name.empty());
            EXPECT_NE(DescribeCertificateDer(record.certificate).find("Subject: "), std::string::npos);
        }
        // A refused file is told with its reason; a verified one is not.
        const Texts texts = TakeMessages();
        if (c.result == 1)
            EXPECT_TRUE(texts.empty()) << texts.front();
        else
            EXPECT_EQ(texts, Texts{c.status});
    }
    // The trusted signer's boxes in full.
    const VerifyRecord record = Verify(Work() / "plan1.tif.p7s");
    const VerifyBoxes boxes = BoxesOf(record);
    EXPECT_EQ(boxes.country, "MY");
    EXPECT_EQ(boxes.organisation, "Juru Ukur Bersekutu");
    EXPECT_EQ(boxes.name, "Ahmad Surveyor");
    EXPECT_EQ(boxes.email, "ahmad@example.my");
}

TEST_F(VerifyFilesTest, UnknownRevocationPassesAndSaysSo) {
    fs::remove(certstore::CrlFolder() / "ca.crl");
    const fs::path file = WriteContent("plan.tif", "II*plan");
    ASSERT_TRUE(SignAndSave(file, P12()));
    const VerifyRecord record = Verify(file.string() + ".p7s");
    EXPECT_EQ(record.result, 1);
    EXPECT_EQ(record.status, kFileVerifiedText);
    EXPECT_EQ(record.revocation, kStatusRevocationUnknown);
}

// ---- revocation's finer cases: holds, delta lists, revoked issuers

class RevocationCasesTest : public VerifyFilesTest {
protected:
    void SetUp() override {
        VerifyFilesTest::SetUp();
        ASSERT_REVOCATION_PKI();
        fs::copy_file(Rev().File("root.pem"), certstore::TrustedFolder() / "revocation-root.pem");
    }
    static const RevocationPki& Rev() { return RevocationPki::Get(); }

    // A file signed by `name` of the revocation PKI (with `chain` beside it)
    // and verified with only `crls` in the store's list folder.
    VerifyRecord SignAndVerify(const std::string& name, const std::vector<std::string>& crls,
                               const std::string& chain = "root.pem") {
        std::vector<std::pair<fs::path, std::string>> files;
        for (const std::string& crl : crls) files.emplace_back(Rev().File(crl), crl);
        return SignAndVerifyAs(name, files, chain);
    }
    // The same with each list file copied into the folder under a name of its own.
    VerifyRecord SignAndVerifyAs(const std::string& name, const std::vector<std::pair<fs::path, std::string>>& crls,
                               const std::string& chain = "root.pem") {
        return SignAndVerifyWith(Rev().File(name + ".pem"), Rev().File(name + ".key"), Rev().File(chain), crls);
    }
    // The same for a signer's certificate and key anywhere.
    VerifyRecord SignAndVerifyWith(const fs::path& pem, const fs::path& key, const fs::path& chain,
                                   const std::vector<std::pair<fs::path, std::string>>& crls) {
        fs::remove_all(certstore::CrlFolder());
        fs::create_directories(certstore::CrlFolder());
        for (const auto& [crl, as] : crls) fs::copy_file(crl, certstore::CrlFolder() / as);
        if (m_arrange) m_arrange();
        const fs::path file =
            WriteContent(pem.stem().string() + std::to_string(++m_filesMade) + ".tif", "II*" + BinaryBytes(800));
        const fs::path signature = file.string() + ".p7s";
        const std::string command = "openssl cms -sign -binary -md sha256 -outform DER -signer " + ShellQuoted(pem) +
                                    " -inkey " + ShellQuoted(key) + " -certfile " + ShellQuoted(chain) + " -in " +
                                    ShellQuoted(file) + " -out " + ShellQuoted(signature);
        EXPECT_EQ(RunExternalTool(command).status, 0);
        return Verify(signature);
    }
    // The answer expected, given where each list went ("n.crl" of the store,
    // as the program names it).
    using PlacedAs = std::function<std::string(const fs::path&)>;
    using Expected = std::function<std::string(const PlacedAs&)>;
    // Verified with the lists read in every order (the n-th read is "n.crl"),
    // the answer is `revocation` each time, and the file refused only when
    // `revocation` is `refused`.
    void ExpectInEveryOrder(const char* name, const std::vector<fs::path>& crls, const std::string& revocation,
                            const std::function<bool(const std::string&)>& refused) {
        ExpectInEveryOrder(name, crls, Expected([revocation](const PlacedAs&) { return revocation; }), refused);
    }
    void ExpectInEveryOrder(const char* name, const std::vector<fs::path>& crls, const Expected& expected,
                            const std::function<bool(const std::string&)>& refused) {
        std::vector<size_t> order(crls.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        do {
            std::vector<std::pair<fs::path, std::string>> files;
            std::string read;
            for (size_t i = 0; i < order.size(); ++i) {
                files.emplace_back(crls[order[i]], std::to_string(i) + ".crl");
                read += crls[order[i]].filename().string() + " ";
            }
            SCOPED_TRACE(std::string(name) + " reading " + read);
            const VerifyRecord record = SignAndVerifyAs(name, files);
            const std::string revocation = expected([&](const fs::path& crl) {
                for (const auto& [from, as] : files)
                    if (from == crl) return (certstore::CrlFolder() / as).string();
                return std::string("(not placed)");
            });
            EXPECT_EQ(record.revocation, revocation);
            EXPECT_EQ(record.result, refused(revocation) ? 0 : 1);
            TakeMessages();
        } while (std::next_permutation(order.begin(), order.end()));
    }
    std::string SignerRevoked(const std::string& crl, const std::string& name, const char* reason) const {
        return Format(kStatusSignerRevokedOn, RevokedOnText(Rev().File(crl), Rev().File(name + ".pem")).c_str(),
                      reason);
    }

    int m_filesMade = 0;
    // Run once the lists are in place, before the file is signed and verified.
    std::function<void()> m_arrange;
};

// A hold ends: listed only in lists older than the issuer's current one,
// which names it no more (or names it removeFromCRL), it is released, as
// openssl judges; every other reason stays, whatever the lists' dates.
TEST_F(RevocationCasesTest, AReleasedHoldNoLongerRevokesAndOtherReasonsStay) {
    const ExternalToolRun judged =
        RunExternalTool("cd " + ShellQuoted(Rev().Dir()) +
                        " && openssl verify -crl_check -CAfile root.pem -CRLfile old.crl -CRLfile released.crl held.pem");
    EXPECT_NE(judged.output.find("held.pem: OK"), std::string::npos) << judged.output;
    const std::string hold = " (certificateHold)";
    const struct {
        const char* name;
        std::vector<std::string> crls;
        int result;
        std::string revocation;
    } cases[] = {
        {"held", {"old.crl", "released.crl"}, 1, kStatusSuccess},
        {"held", {"old.crl", "removed.crl"}, 1, kStatusSuccess},
        {"held", {"holdbase.crl", "holddelta.crl"}, 1, kStatusSuccess},
        {"held", {"old.crl"}, 0, SignerRevoked("old.crl", "held", hold.c_str())},
        {"held", {"old.crl", "stillheld.crl"}, 0, SignerRevoked("stillheld.crl", "held", hold.c_str())},
        {"held", {"holdbase.crl"}, 0, SignerRevoked("holdbase.crl", "held", hold.c_str())},
        {"gone", {"old.crl", "released.crl"}, 0, SignerRevoked("old.crl", "gone", " (keyCompromise)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + c.crls.front() + (c.crls.size() > 1 ? ", " + c.crls.back() : ""));
        const VerifyRecord record = SignAndVerify(c.name, c.crls);
        EXPECT_EQ(record.result, c.result);
        EXPECT_EQ(record.revocation, c.revocation);
        EXPECT_EQ(record.status, c.result == 1 ? std::string(kFileVerifiedText) : c.revocation);
        EXPECT_EQ(TakeMessages(), c.result == 1 ? Texts{} : Texts{c.revocation});
    }
}

// A delta list tells only what changed since its base: alone it vouches
// for nothing, read with its base it tells what the base lists.
TEST_F(RevocationCasesTest, ADeltaListAloneVouchesForNothing) {
    VerifyRecord record = SignAndVerify("dsigner", {"delta.crl"});
    EXPECT_EQ(record.revocation, kStatusRevocationUnknown);
    EXPECT_EQ(record.status, kFileVerifiedText);  // an unknown state passes, and says so
    record = SignAndVerify("dsigner", {"base.crl", "delta.crl"});
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.revocation, SignerRevoked("base.crl", "dsigner", " (keyCompromise)"));
    record = SignAndVerify("held", {"holddelta.crl"});
    EXPECT_EQ(record.revocation, kStatusRevocationUnknown);
    record = SignAndVerify("held", {"released.crl", "delta.crl"});
    EXPECT_EQ(record.revocation, kStatusSuccess);
}

// A list of the revocation PKI, changed by `change` and signed again by
// `key` into `out`; false when a step fails.
bool WriteChangedCopy(const fs::path& crl, const fs::path& key, const fs::path& out,
                      const std::function<bool(X509_CRL*)>& change) {
    BIO* in = BIO_new_file(crl.c_str(), "r");
    X509_CRL* list = in ? PEM_read_bio_X509_CRL(in, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(in);
    BIO* keyIn = BIO_new_file(key.c_str(), "r");
    EVP_PKEY* pkey = keyIn ? PEM_read_bio_PrivateKey(keyIn, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(keyIn);
    bool ok = list && pkey && change(list) && X509_CRL_sign(list, pkey, EVP_sha256()) > 0;
    if (ok) {
        BIO* o = BIO_new_file(out.c_str(), "w");
        ok = o && PEM_write_bio_X509_CRL(o, list) == 1;
        BIO_free(o);
    }
    EVP_PKEY_free(pkey);
    X509_CRL_free(list);
    return ok;
}

// `crl` again, signed by `key`, with the thisUpdate given ("261305120000Z",
// month 13, is no date), or, without one, issued five days from now.
bool WriteRedatedCopy(const fs::path& crl, const fs::path& key, const fs::path& out,
                      const char* thisUpdate = nullptr) {
    ASN1_TIME* issued = thisUpdate ? ASN1_UTCTIME_new() : X509_time_adj_ex(nullptr, 5, 0, nullptr);
    ASN1_TIME* next = thisUpdate ? nullptr : X509_time_adj_ex(nullptr, 35, 0, nullptr);
    const bool ok = WriteChangedCopy(crl, key, out, [&](X509_CRL* list) {
        return issued && (!thisUpdate || ASN1_STRING_set(issued, thisUpdate, -1) == 1) &&
               X509_CRL_set1_lastUpdate(list, issued) == 1 && (!next || X509_CRL_set1_nextUpdate(list, next) == 1);
    });
    ASN1_TIME_free(next);
    ASN1_TIME_free(issued);
    return ok;
}

// The issuer's current list is found whatever order the list folder's
// files are read in: of two lists issued at one moment the higher CRL
// number is the newer. A list whose dates do not parse, or that is not
// issued yet, releases nothing and vouches for nothing, but a revocation
// it names stands (a hold there too: no view can be shown newer). Delta
// lists read with their base as before.
TEST_F(RevocationCasesTest, TheAnswerDoesNotDependOnTheOrderTheListsAreRead) {
    const fs::path undated = m_paths.path() / "undated.crl";
    const fs::path undatedRevoking = m_paths.path() / "undated-old.crl";
    const fs::path ahead = m_paths.path() / "ahead.crl";
    ASSERT_TRUE(WriteRedatedCopy(Rev().File("released.crl"), Rev().File("root.key"), undated, "261305120000Z"));
    ASSERT_TRUE(WriteRedatedCopy(Rev().File("old.crl"), Rev().File("root.key"), undatedRevoking, "261305120000Z"));
    ASSERT_TRUE(WriteRedatedCopy(Rev().File("released.crl"), Rev().File("root.key"), ahead));
    const std::string hold = " (certificateHold)";
    const struct {
        const char* name;
        std::vector<fs::path> crls;
        std::string revocation;
    } cases[] = {
        {"held", {Rev().File("tie1-hold.crl"), Rev().File("tie2-free.crl")}, kStatusSuccess},
        {"held", {Rev().File("tie3-free.crl"), Rev().File("tie4-hold.crl")},
         SignerRevoked("tie4-hold.crl", "held", hold.c_str())},
        {"held", {Rev().File("tie1-hold.crl"), Rev().File("tie2-free.crl"), undated}, kStatusSuccess},
        {"held", {Rev().File("stillheld.crl"), undated}, SignerRevoked("stillheld.crl", "held", hold.c_str())},
        {"held", {undated}, kStatusRevocationUnknown},
        {"held", {Rev().File("holdbase.crl"), Rev().File("holddelta.crl")}, kStatusSuccess},
        {"dsigner", {Rev().File("base.crl"), Rev().File("delta.crl")},
         SignerRevoked("base.crl", "dsigner", " (keyCompromise)")},
        // A revocation is never undone by a list whose dates are odd.
        {"gone", {undatedRevoking, Rev().File("released.crl")},
         SignerRevoked(undatedRevoking.string(), "gone", " (keyCompromise)")},
        {"held", {undatedRevoking, Rev().File("released.crl")},
         SignerRevoked(undatedRevoking.string(), "held", hold.c_str())},
        {"held", {Rev().File("old.crl"), ahead}, SignerRevoked("old.crl", "held", hold.c_str())},
        {"held", {ahead}, kStatusRevocationUnknown},
    };
    for (const auto& c : cases)
        ExpectInEveryOrder(c.name, c.crls, c.revocation, [](const std::string& revocation) {
            return revocation != kStatusSuccess && revocation != kStatusRevocationUnknown;
        });
}

// `crl` again, signed by `key`, with one extension more: an Issuing
// Distribution Point as openssl's configuration writes it ("onlyCA:TRUE"),
// or, for an empty `idp`, a critical extension no one knows.
bool WriteScopedCopy(const fs::path& crl, const fs::path& key, const fs::path& out, const char* idp) {
    X509_EXTENSION* extension = nullptr;
    if (*idp) {
        extension = X509V3_EXT_conf_nid(nullptr, nullptr, NID_issuing_distribution_point, idp);
    } else {
        ASN1_OBJECT* unknown = OBJ_txt2obj("1.3.6.1.4.1.55555.7", 1);
        ASN1_OCTET_STRING* value = ASN1_OCTET_STRING_new();
        if (unknown && value && ASN1_OCTET_STRING_set(value, reinterpret_cast<const unsigned char*>("\x05\x00"), 2))
            extension = X509_EXTENSION_create_by_OBJ(nullptr, unknown, 1, value);
        ASN1_OCTET_STRING_free(value);
        ASN1_OBJECT_free(unknown);
    }
    const bool ok = WriteChangedCopy(
        crl, key, out, [&](X509_CRL* list) { return extension && X509_CRL_add_ext(list, extension, -1) == 1; });
    X509_EXTENSION_free(extension);
    return ok;
}

// A list speaks only of the certificates its scope takes in: a newer list
// for CA certificates only, for some reasons only, or for another
// distribution point neither releases a hold nor vouches; one with a
// critical extension no one knows is not read at all (not even to revoke):
// an answer short of "revoked" names it, and the file is not verified.
// Every order of the lists alike.
TEST_F(RevocationCasesTest, AListSpeaksOnlyForTheCertificatesItsScopeTakesIn) {
    const fs::path key = Rev().File("root.key");
    const fs::path onlyCa = m_paths.path() / "only-ca.crl";
    const fs::path someReasons = m_paths.path() / "some-reasons.crl";
    const fs::path elsewhere = m_paths.path() / "elsewhere.crl";
    const fs::path critical = m_paths.path() / "critical.crl";
    const fs::path criticalRevoking = m_paths.path() / "critical-old.crl";
    const fs::path onlyUsers = m_paths.path() / "only-users.crl";
    ASSERT_TRUE(WriteScopedCopy(Rev().File("released.crl"), key, onlyCa, "critical,onlyCA:TRUE"));
    ASSERT_TRUE(WriteScopedCopy(Rev().File("released.crl"), key, someReasons, "critical,onlysomereasons:keyCompromise"));
    ASSERT_TRUE(WriteScopedCopy(Rev().File("released.crl"), key, elsewhere,
                                "critical,fullname:URI:http://crl.example.my/part2.crl"));
    ASSERT_TRUE(WriteScopedCopy(Rev().File("released.crl"), key, critical, ""));
    ASSERT_TRUE(WriteScopedCopy(Rev().File("old.crl"), key, criticalRevoking, ""));
    ASSERT_TRUE(WriteScopedCopy(Rev().File("released.crl"), key, onlyUsers, "critical,onlyuser:TRUE"));
    // openssl's judge on the hold with the scoped list beside it.
    for (const fs::path& scoped : {onlyCa, someReasons, elsewhere, critical}) {
        const ExternalToolRun judged = RunExternalTool(
            "cd " + ShellQuoted(Rev().Dir()) + " && openssl verify -crl_check -CAfile root.pem -CRLfile old.crl "
            "-CRLfile " + ShellQuoted(scoped) + " held.pem");
        EXPECT_EQ(judged.output.find("held.pem: OK"), std::string::npos) << scoped << judged.output;
    }
    const std::string held = SignerRevoked("old.crl", "held", " (certificateHold)");
    const Expected criticalNamed = [&](const PlacedAs& placed) {
        return Format(kStatusRevocationUnused,
                      (placed(criticalRevoking) +
                       " (block 1) was set aside (it carries a critical extension the program does not know)")
                          .c_str());
    };
    auto said = [](const std::string& text) { return Expected([text](const PlacedAs&) { return text; }); };
    const struct {
        const char* name;
        std::vector<fs::path> crls;
        Expected revocation;
    } cases[] = {
        {"held", {Rev().File("old.crl"), onlyCa}, said(held)},
        {"held", {Rev().File("old.crl"), someReasons}, said(held)},
        {"held", {Rev().File("old.crl"), elsewhere}, said(held)},
        {"held", {Rev().File("old.crl"), critical}, said(held)},
        {"held", {Rev().File("old.crl"), onlyUsers}, said(kStatusSuccess)},
        {"held", {onlyCa}, said(kStatusRevocationUnknown)},
        {"held", {someReasons}, said(kStatusRevocationUnknown)},
        {"held", {elsewhere}, said(kStatusRevocationUnknown)},
        {"gone", {criticalRevoking}, criticalNamed},
        {"gone", {criticalRevoking, onlyCa}, criticalNamed},
    };
    for (const auto& c : cases)
        ExpectInEveryOrder(c.name, c.crls, c.revocation, [&held](const std::string& revocation) {
            return revocation == held || revocation.rfind("The revocation status of the signer's certificate is unknown:", 0) == 0;
        });

    // The list set aside speaks in no box of its own: the answer tells.
    SignAndVerifyAs("held", {{Rev().File("old.crl"), "old.crl"}, {critical, "new.crl"}});
    EXPECT_EQ(TakeMessages(), Texts{held});
}

// The revoked certificate's credentials as the signer would hold them.
ossl::Credentials RevocationCredentials(const fs::path& pem, const fs::path& chain = {}) {
    ossl::Credentials credentials;
    BIO* in = BIO_new_file(pem.c_str(), "r");
    credentials.cert.reset(in ? PEM_read_bio_X509(in, nullptr, nullptr, nullptr) : nullptr);
    BIO_free(in);
    credentials.chain.reset(sk_X509_new_null());
    // The certificates that came with it.
    BIO* rest = chain.empty() ? nullptr : BIO_new_file(chain.c_str(), "r");
    while (rest) {
        X509* cert = PEM_read_bio_X509(rest, nullptr, nullptr, nullptr);
        if (!cert) break;
        sk_X509_push(credentials.chain.get(), cert);
    }
    BIO_free(rest);
    ERR_clear_error();
    return credentials;
}

// Every block of every file of the store is tried: a damaged one is passed
// over and named, and an answer built on a folder not read whole neither
// says the certificate is good nor lets it sign.
TEST_F(RevocationCasesTest, EveryBlockOfTheStoreIsReadOrNamed) {
    const std::string released = ReadFileBytes(Rev().File("released.crl"));
    const std::string revoking = ReadFileBytes(Rev().File("old.crl"));  // gone: keyCompromise
    const std::string damaged = "-----BEGIN X509 CRL-----\nMIIBdamaged==\n-----END X509 CRL-----\n";
    const std::string cutShort = revoking.substr(0, revoking.size() / 2);
    const fs::path bundle = certstore::CrlFolder() / "bundle.pem";
    const std::string block2 = bundle.string() + " (block 2)";
    const std::string gone = SignerRevoked("old.crl", "gone", " (keyCompromise)");
    const struct {
        const char* name;
        std::string bytes;
        std::string revocation;
    } cases[] = {
        {"a damaged block between", released + damaged + revoking, gone},
        {"a damaged block first", damaged + released + revoking, gone},
        {"a damaged block last", released + damaged, Format(kStatusRevocationUnread, block2.c_str())},
        {"a list cut short", released + cutShort, Format(kStatusRevocationUnread, block2.c_str())},
        // The next list's BEGIN then stands inside the cut line: no marker,
        // and what runs to its END is one damaged block.
        {"a list cut short before another", released + cutShort + revoking,
         Format(kStatusRevocationUnread, block2.c_str())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = m_paths.path() / "bundle.pem";
        WriteBytes(file, c.bytes);
        const VerifyRecord record = SignAndVerifyAs("gone", {{file, "bundle.pem"}});
        EXPECT_EQ(record.revocation, c.revocation);
        EXPECT_EQ(record.result, 0);
        EXPECT_EQ(record.status, c.revocation);
        TakeMessages();
        // Nor does it sign.
        std::string status;
        EXPECT_FALSE(ossl::CheckNotRevoked(RevocationCredentials(Rev().File("gone.pem")), status));
        EXPECT_NE(status.find(c.revocation == gone ? "was revoked on" : block2), std::string::npos) << status;
    }

    // A file of the list folder that is no list at all is named too.
    const fs::path junk = m_paths.path() / "junk.crl";
    WriteBytes(junk, "not a list");
    const VerifyRecord record = SignAndVerifyAs("held", {{Rev().File("released.crl"), "a.crl"}, {junk, "b.crl"}});
    const std::string named = (certstore::CrlFolder() / "b.crl").string();
    EXPECT_EQ(record.revocation, Format(kStatusRevocationUnread, named.c_str()));
    std::string status;
    EXPECT_FALSE(ossl::CheckNotRevoked(RevocationCredentials(Rev().File("held.pem")), status));
    EXPECT_NE(status.find(named), std::string::npos) << status;
    TakeMessages();

    // A trusted certificate after a damaged block is read; a damaged block
    // alone is named where the signer cannot be traced to a trusted root.
    const fs::path trusted = certstore::TrustedFolder() / "revocation-root.pem";
    const std::string root = ReadFileBytes(Rev().File("root.pem"));
    const std::string damagedCert = "-----BEGIN CERTIFICATE-----\nMIIBdamaged==\n-----END CERTIFICATE-----\n";
    WriteBytes(trusted, damagedCert + root);
    EXPECT_EQ(SignAndVerify("held", {"released.crl"}).trust, "Trusted");
    WriteBytes(trusted, damagedCert);
    const VerifyRecord untraced = SignAndVerify("held", {"released.crl"});
    EXPECT_EQ(untraced.trust, Format(kStatusNotTrustedUnread, (trusted.string() + " (block 1)").c_str()));
    EXPECT_EQ(untraced.result, 0);
}

// A revocation whose date does not parse says so, in verifying and signing.
TEST_F(RevocationCasesTest, ARevocationDateThatDoesNotParseIsSaidSo) {
    ASN1_TIME* undated = ASN1_UTCTIME_new();
    const fs::path out = m_paths.path() / "undated-entries.crl";
    const bool ok = WriteChangedCopy(Rev().File("old.crl"), Rev().File("root.key"), out, [&](X509_CRL* list) {
        bool changed = undated && ASN1_STRING_set(undated, "261305120000Z", -1) == 1;
        STACK_OF(X509_REVOKED)* entries = X509_CRL_get_REVOKED(list);
        for (int i = 0; changed && i < sk_X509_REVOKED_num(entries); ++i)
            changed = X509_REVOKED_set_revocationDate(sk_X509_REVOKED_value(entries, i), undated) == 1;
        return changed;
    });
    ASN1_TIME_free(undated);
    ASSERT_TRUE(ok);

    const VerifyRecord record = SignAndVerifyAs("gone", {{out, "undated.crl"}});
    EXPECT_EQ(record.revocation, Format(kStatusSignerRevokedOn, "a date that could not be read", " (keyCompromise)"));
    std::string status;
    EXPECT_FALSE(ossl::CheckNotRevoked(RevocationCredentials(Rev().File("gone.pem")), status));
    EXPECT_NE(status.find("was revoked on a date that could not be read (keyCompromise)"), std::string::npos)
        << status;
}

// The DER bytes of a PEM list.
std::string DerOfCrl(const fs::path& pem) {
    BIO* in = BIO_new_file(pem.c_str(), "r");
    X509_CRL* crl = in ? PEM_read_bio_X509_CRL(in, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(in);
    unsigned char* der = nullptr;
    const int n = crl ? i2d_X509_CRL(crl, &der) : 0;
    std::string bytes = n > 0 ? std::string(reinterpret_cast<char*>(der), static_cast<size_t>(n)) : std::string();
    OPENSSL_free(der);
    X509_CRL_free(crl);
    return bytes;
}

// A PEM list written again under a pass phrase (Proc-Type: 4,ENCRYPTED).
bool WriteEncryptedCopy(const fs::path& pem, const fs::path& out) {
    BIO* in = BIO_new_file(pem.c_str(), "r");
    X509_CRL* crl = in ? PEM_read_bio_X509_CRL(in, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(in);
    BIO* o = BIO_new_file(out.c_str(), "w");
    static const unsigned char kPass[] = "secret";
    const bool ok = crl && o &&
                    PEM_ASN1_write_bio(reinterpret_cast<i2d_of_void*>(i2d_X509_CRL), PEM_STRING_X509_CRL, o, crl,
                                       EVP_aes_128_cbc(), kPass, 6, nullptr, nullptr) == 1;
    BIO_free(o);
    X509_CRL_free(crl);
    return ok;
}

// The store's readers over the shapes its files come in: every object of
// every file is read, or the file is named; a folder that cannot be read is
// named; a list whose signature fails is set aside and named; a list past
// its next update releases no hold; PKCS#7 bundles and openssl's TRUSTED
// CERTIFICATE are read; an encrypted block is named without a pass phrase
// asked. An answer short of "revoked" that could depend on what was not
// used is "unknown", names it, and neither verifies the file nor lets the
// certificate sign. openssl verify -crl_check judges the list sets.
TEST_F(RevocationCasesTest, TheStoreReadersOverEveryShapeOfFile) {
    const fs::path crlFolder = certstore::CrlFolder();
    const fs::path trustedRoot = certstore::TrustedFolder() / "revocation-root.pem";
    const fs::path dir = m_paths.path() / "shapes";
    fs::create_directories(dir);
    auto made = [&](const std::string& name, const std::string& bytes) {
        WriteBytes(dir / name, bytes);
        return dir / name;
    };
    // Two DER lists joined with cat, the newer revoking (Windows CAs publish DER).
    const fs::path joined = made("joined.crl", DerOfCrl(Rev().File("released.crl")) + DerOfCrl(Rev().File("base.crl")));
    const fs::path trailing = made("trailing.crl", DerOfCrl(Rev().File("released.crl")) + "\r\n\x01garbage");
    // A DER list joined with a PEM one, either way round: the DER one, the
    // newer, revokes.
    const fs::path derThenPem =
        made("der-pem.crl", DerOfCrl(Rev().File("base.crl")) + ReadFileBytes(Rev().File("released.crl")));
    const fs::path pemThenDer =
        made("pem-der.crl", "# fetched\r\n" + ReadFileBytes(Rev().File("released.crl")) + DerOfCrl(Rev().File("base.crl")));
    // Text around a block, an old editor's end-of-file mark included, is no list.
    const fs::path textAround = made("text.crl", "Certificate Revocation List (CRL):\r\n\tVersion 2\f\n" +
                                                     ReadFileBytes(Rev().File("released.crl")) + "\r\n\x1a");
    // Two PEM lists, the first one's END line a dash short and the second,
    // revoking, begun on that line: openssl reads neither.
    std::string firstPem = ReadFileBytes(Rev().File("released.crl"));
    const size_t endLine = firstPem.find("-----END X509 CRL-----");
    ASSERT_NE(endLine, std::string::npos);
    firstPem.replace(endLine, std::string::npos, "-----END X509 CRL----");
    const fs::path shortEnd = made("short-end.crl", firstPem + ReadFileBytes(Rev().File("base.crl")));
    // A DER list cut short, joined to the start of the next one.
    const std::string releasedDer = DerOfCrl(Rev().File("released.crl"));
    const fs::path cutShort =
        made("cut.crl", releasedDer.substr(0, releasedDer.size() - 12) + DerOfCrl(Rev().File("base.crl")).substr(0, 12));
    std::string flippedBytes = DerOfCrl(Rev().File("stillheld.crl"));
    ASSERT_FALSE(flippedBytes.empty());
    flippedBytes.back() ^= 0x10;
    const fs::path flipped = made("flipped.crl", flippedBytes);
    const fs::path forged = dir / "forged.crl";
    ASSERT_TRUE(WriteChangedCopy(Rev().File("released.crl"), Rev().File("held.key"), forged,
                                 [](X509_CRL*) { return true; }));
    // Released an hour ago, out of force half an hour ago; old.crl (in
    // force) still holds the certificate.
    const fs::path lapsed = dir / "lapsed.crl";
    ASSERT_TRUE(WriteChangedCopy(Rev().File("released.crl"), Rev().File("root.key"), lapsed, [](X509_CRL* list) {
        ASN1_TIME* issued = X509_time_adj_ex(nullptr, 0, -3600, nullptr);
        ASN1_TIME* next = X509_time_adj_ex(nullptr, 0, -1800, nullptr);
        const bool ok = X509_CRL_set1_lastUpdate(list, issued) == 1 && X509_CRL_set1_nextUpdate(list, next) == 1;
        ASN1_TIME_free(issued);
        ASN1_TIME_free(next);
        return ok;
    }));
    const fs::path encrypted = dir / "encrypted.crl";
    ASSERT_TRUE(WriteEncryptedCopy(Rev().File("old.crl"), encrypted));
    const fs::path bundle = dir / "lists.p7b";
    const fs::path rootBundle = dir / "root.p7b";
    const fs::path rootTrusted = dir / "root-trusted.pem";
    ASSERT_EQ(Rev().OpenSsl("crl2pkcs7 -in base.crl -out " + ShellQuoted(bundle)).status, 0);
    ASSERT_EQ(Rev().OpenSsl("crl2pkcs7 -nocrl -certfile root.pem -out " + ShellQuoted(rootBundle)).status, 0);
    ASSERT_EQ(Rev().OpenSsl("x509 -in root.pem -addtrust emailProtection -trustout -out " + ShellQuoted(rootTrusted))
                  .status,
              0);
    ASSERT_NE(ReadFileBytes(rootTrusted).find("BEGIN TRUSTED CERTIFICATE"), std::string::npos);
    ASSERT_NE(ReadFileBytes(encrypted).find("Proc-Type: 4,ENCRYPTED"), std::string::npos);

    // openssl's judgement of a list set: its output holds `judged`.
    auto judge = [&](const std::vector<fs::path>& crls, const std::string& signer, const std::string& judged) {
        std::string command = "verify -crl_check -CAfile root.pem";
        for (const fs::path& crl : crls) command += " -CRLfile " + ShellQuoted(crl);
        const ExternalToolRun run = Rev().OpenSsl(command + " " + signer + ".pem");
        EXPECT_NE(run.output.find(judged), std::string::npos) << command << "\n" << run.output;
    };
    // (openssl alone takes the list of the higher number for the newer only
    // when their dates differ: the second list is judged on its own.)
    judge({Rev().File("base.crl")}, "dsigner", "certificate revoked");
    judge({Rev().File("old.crl"), lapsed}, "held", "certificate revoked");
    judge({forged}, "held", "CRL signature failure");
    EXPECT_NE(Rev().OpenSsl("crl -noout -in " + ShellQuoted(shortEnd)).status, 0);
    ASSERT_EQ(Rev().OpenSsl("crl -inform DER -in " + ShellQuoted(flipped) + " -out " + ShellQuoted(dir / "flipped.pem"))
                  .status,
              0);
    judge({dir / "flipped.pem", Rev().File("released.crl")}, "held", "CRL signature failure");

    const std::string unusable = "The revocation status of the signer's certificate is unknown: ";
    const std::string setAsideSignature = " was set aside (its signature does not verify with its issuer's key)";
    const bool root = ::geteuid() == 0;
    const struct Case {
        const char* name;
        const char* signer;
        std::vector<std::pair<fs::path, std::string>> crls;
        std::function<void()> arrange;
        std::string revocation;
        std::string trust = "Trusted";
        std::string refusedSigning;  // what signing's refusal names; empty: it signs
    } cases[] = {
        {"two DER lists joined, the second revoking", "dsigner", {{joined, "joined.crl"}}, nullptr,
         SignerRevoked("base.crl", "dsigner", " (keyCompromise)"), "Trusted", "was revoked on"},
        {"a DER list with bytes after it", "held", {{trailing, "trailing.crl"}}, nullptr,
         unusable + (crlFolder / "trailing.crl").string() + " (object 2) could not be read.", "Trusted",
         "trailing.crl (object 2) could not be read"},
        // The BEGIN line then starts after the DER bytes: no block at all,
        // as openssl reads it.
        {"a DER list before a PEM one", "dsigner", {{derThenPem, "der-pem.crl"}}, nullptr,
         unusable + (crlFolder / "der-pem.crl").string() + " could not be read.", "Trusted",
         "der-pem.crl could not be read"},
        {"a DER list after a PEM one", "dsigner", {{pemThenDer, "pem-der.crl"}}, nullptr,
         unusable + (crlFolder / "pem-der.crl").string() + " (bytes after block 1) could not be read.", "Trusted",
         "pem-der.crl (bytes after block 1) could not be read"},
        {"text around a PEM list", "held", {{textAround, "text.crl"}}, nullptr, kStatusSuccess, "Trusted", ""},
        // The BEGIN inside the END line is a block that could not be read.
        {"a PEM END line run into the next BEGIN", "dsigner", {{shortEnd, "short-end.crl"}}, nullptr,
         unusable + (crlFolder / "short-end.crl").string() + " (block 1), " + (crlFolder / "short-end.crl").string() +
             " (block 2) could not be read.",
         "Trusted", "short-end.crl (block 2) could not be read"},
        {"a DER list cut short, joined to the next one's start", "held", {{cutShort, "cut.crl"}}, nullptr,
         unusable + (crlFolder / "cut.crl").string() + setAsideSignature + ".", "Trusted", setAsideSignature},
        {"the list folder a plain file", "held", {},
         [&] {
             fs::remove_all(crlFolder);
             fs::copy_file(Rev().File("released.crl"), crlFolder);
         },
         unusable + crlFolder.string() + " (not a folder) could not be read.", "Trusted", "(not a folder)"},
        {"the list folder a link to itself", "held", {},
         [&] {
             fs::remove_all(crlFolder);
             fs::create_symlink(crlFolder, crlFolder);
         },
         unusable + crlFolder.string() + " (the folder cannot be examined) could not be read.", "Trusted",
         "(the folder cannot be examined)"},
        {"a newer list whose signature fails", "held",
         {{Rev().File("released.crl"), "a.crl"}, {flipped, "b.crl"}}, nullptr,
         unusable + (crlFolder / "b.crl").string() + setAsideSignature + ".", "Trusted", setAsideSignature},
        {"a list forged with another key, alone", "held", {{forged, "forged.crl"}}, nullptr,
         unusable + (crlFolder / "forged.crl").string() + " (block 1)" + setAsideSignature + ".", "Trusted",
         setAsideSignature},
        {"a newer release already out of force", "held", {{Rev().File("old.crl"), "a.crl"}, {lapsed, "b.crl"}},
         nullptr, SignerRevoked("old.crl", "held", " (certificateHold)"), "Trusted", "was revoked on"},
        {"a PEM PKCS#7 bundle of lists", "dsigner", {{bundle, "lists.p7b"}}, nullptr,
         SignerRevoked("base.crl", "dsigner", " (keyCompromise)"), "Trusted", "was revoked on"},
        {"a PEM PKCS#7 bundle in trusted/", "held", {{Rev().File("released.crl"), "a.crl"}},
         [&] {
             fs::remove(trustedRoot);
             fs::copy_file(rootBundle, certstore::TrustedFolder() / "root.p7b");
         },
         kStatusSuccess, "Trusted", ""},
        {"an openssl TRUSTED CERTIFICATE in trusted/", "held", {{Rev().File("released.crl"), "a.crl"}},
         [&] {
             fs::remove(trustedRoot);
             fs::copy_file(rootTrusted, certstore::TrustedFolder() / "root-trusted.pem");
         },
         kStatusSuccess, "Trusted", ""},
        {"an encrypted PEM list", "held", {{Rev().File("released.crl"), "a.crl"}, {encrypted, "b.crl"}}, nullptr,
         unusable + (crlFolder / "b.crl").string() + " (block 1) could not be read.", "Trusted",
         "b.crl (block 1) could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_arrange = c.arrange;
        const VerifyRecord record = SignAndVerifyAs(c.signer, c.crls);
        EXPECT_EQ(record.revocation, c.revocation);
        EXPECT_EQ(record.trust, c.trust);
        EXPECT_EQ(record.result, c.revocation == kStatusSuccess ? 1 : 0) << record.status;
        TakeMessages();
        std::string status;
        const bool signs = ossl::CheckNotRevoked(RevocationCredentials(Rev().File(std::string(c.signer) + ".pem")), status);
        EXPECT_EQ(signs, c.refusedSigning.empty()) << status;
        if (!c.refusedSigning.empty()) {
            EXPECT_NE(status.find(c.refusedSigning), std::string::npos) << status;
        }
        // The store as it was.
        m_arrange = nullptr;
        fs::remove_all(crlFolder);
        fs::create_directories(crlFolder);
        for (const fs::path& extra : {certstore::TrustedFolder() / "root.p7b", certstore::TrustedFolder() / "root-trusted.pem"})
            fs::remove(extra);
        if (!fs::exists(trustedRoot)) fs::copy_file(Rev().File("root.pem"), trustedRoot);
    }

    // A folder the user may not open (root opens every folder).
    if (!root) {
        m_arrange = [&] { fs::permissions(crlFolder, fs::perms::none); };
        const VerifyRecord record = SignAndVerifyAs("held", {{Rev().File("released.crl"), "a.crl"}});
        m_arrange = nullptr;
        EXPECT_EQ(record.revocation, unusable + crlFolder.string() + " (the folder cannot be opened) could not be read.");
        std::string status;
        EXPECT_FALSE(ossl::CheckNotRevoked(RevocationCredentials(Rev().File("held.pem")), status));
        fs::permissions(crlFolder, fs::perms::owner_all);
    }
}

// A PEM marker counts only on a line of its own, and a block is read only
// when its bytes are one object whole, as openssl reads it alone: anything
// else is named, never read as some other object's bytes.
TEST_F(RevocationCasesTest, APemBlockIsReadOnlyWhenItIsOneObjectBetweenMarkerLines) {
    const fs::path folder = m_paths.path() / "pem-lines";
    const std::string root = ReadFileBytes(Rev().File("root.pem"));
    const std::string held = ReadFileBytes(Rev().File("held.pem"));
    // root.pem's END line and held.pem's BEGIN line gone: one block, two
    // certificates' bytes.
    const size_t rootEnd = root.find("-----END CERTIFICATE-----");
    const size_t heldBody = held.find('\n') + 1;
    ASSERT_NE(rootEnd, std::string::npos);
    std::string crlf = root;
    for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.replace(at, 1, "\r\n");
    const struct {
        const char* name;
        std::string bytes;
        size_t read;
        std::vector<std::string> unread;  // after the file's path
    } cases[] = {
        {"two blocks", root + held, 2, {}},
        {"line ends of Windows, blanks after a marker", crlf + "-----BEGIN CERTIFICATE-----  \n" + held.substr(heldBody), 2,
         {}},
        {"an END and the next BEGIN line gone", root.substr(0, rootEnd) + held.substr(heldBody), 0, {" (block 1)"}},
        {"an END line run into the next BEGIN", root.substr(0, rootEnd) + "-----END CERTIFICATE----" + held, 0,
         {" (block 1)", " (block 2)"}},
        {"a BEGIN inside a line only", "see -----BEGIN CERTIFICATE----- below\n", 0, {""}},
        {"a block cut short by the next", root.substr(0, rootEnd) + held, 1, {" (block 1)"}},
        {"a block never ended", root + held.substr(0, held.size() - 30), 1, {" (block 2)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = folder / "certs.pem";
        WriteBytes(file, c.bytes);
        ossl::FolderReport report;
        const std::vector<ossl::X509Ptr> certs = ossl::CertificatesInFolder(folder, &report);
        EXPECT_EQ(certs.size(), c.read);
        std::vector<std::string> unread;
        for (const std::string& suffix : c.unread) unread.push_back(file.string() + suffix);
        EXPECT_EQ(report.unread, unread);
    }
    // openssl refuses the END line run into the next BEGIN as well.
    WriteBytes(folder / "certs.pem", root.substr(0, rootEnd) + "-----END CERTIFICATE----" + held);
    const ExternalToolRun judged = RunExternalTool("openssl x509 -noout -in " + ShellQuoted(folder / "certs.pem") + " 2>&1");
    EXPECT_NE(judged.status, 0) << judged.output;
}

// A list is believed only from a signer openssl would take for it, or, in
// the issuer's name, from another trusted certificate of that name that may
// sign lists (the CA renewed under its old name with a new key, a list
// signer it delegated to): such a list revokes what it names but releases
// nothing and vouches for nothing. A list whose signer may not sign lists,
// or whose authority key identifier names another key, is set aside and
// named; the answer built without it is not "Success". openssl judges which
// lists it would use.
TEST_F(RevocationCasesTest, AListIsBelievedOnlyFromASignerThatMaySignItForTheIssuer) {
    const fs::path dir = m_paths.path() / "shapes";
    fs::create_directories(dir);
    const std::string in = "cd " + ShellQuoted(dir) + " && openssl ";
    const std::string rootName = "/C=MY/O=Revocation Authority/CN=Revocation Root CA";
    WriteBytes(dir / "ext.cnf",
               "[list_signer]\nbasicConstraints = CA:false\nkeyUsage = critical, cRLSign\n"
               "subjectKeyIdentifier = hash\nauthorityKeyIdentifier = keyid\n"
               "[no_list_signing]\nbasicConstraints = CA:false\nkeyUsage = critical, digitalSignature\n"
               "subjectKeyIdentifier = hash\nauthorityKeyIdentifier = keyid\n"
               "[sub_no_crl]\nbasicConstraints = critical, CA:true\nkeyUsage = critical, keyCertSign\n"
               "subjectKeyIdentifier = hash\nauthorityKeyIdentifier = keyid\n"
               "[signer]\nbasicConstraints = CA:false\nkeyUsage = critical, digitalSignature, nonRepudiation\n"
               "subjectKeyIdentifier = hash\nauthorityKeyIdentifier = keyid\n");
    auto run = [&](const std::string& command) {
        const ExternalToolRun done = RunExternalTool(in + command + " 2>&1");
        EXPECT_EQ(done.status, 0) << command << "\n" << done.output;
        return done.status == 0;
    };
    // `name` issued by `ca` with the extensions of `section`.
    auto issue = [&](const std::string& name, const std::string& subject, const fs::path& ca, const fs::path& caKey,
                     const std::string& section, int serial) {
        return run("req -new -newkey rsa:2048 -nodes -keyout " + name + ".key -out " + name + ".csr -subj '" +
                   subject + "' 2>&1 && openssl x509 -req -in " + name + ".csr -CA " + ShellQuoted(ca) + " -CAkey " +
                   ShellQuoted(caKey) + " -set_serial " + std::to_string(serial) + " -days 365 -extfile ext.cnf " +
                   "-extensions " + section + " -out " + name + ".pem");
    };
    // The renewed root: the root's name, a key of its own.
    ASSERT_TRUE(run("req -x509 -newkey rsa:2048 -nodes -keyout root2.key -out root2.pem -days 3650 -subj '" +
                    rootName + "' -addext 'basicConstraints=critical,CA:true' "
                               "-addext 'keyUsage=critical,keyCertSign,cRLSign'"));
    // Delegated list signers of the root's name, one allowed to sign lists.
    ASSERT_TRUE(issue("delegated", rootName, Rev().File("root.pem"), Rev().File("root.key"), "list_signer", 0x5001));
    ASSERT_TRUE(issue("nocrlsign", rootName, Rev().File("root.pem"), Rev().File("root.key"), "no_list_signing", 0x5002));
    // A sub CA whose key usage leaves out cRLSign, and a signer of it.
    ASSERT_TRUE(issue("ncsub", "/C=MY/CN=No List Sub CA", Rev().File("root.pem"), Rev().File("root.key"), "sub_no_crl",
                      0x5003));
    ASSERT_TRUE(issue("nsigner", "/C=MY/CN=No List Surveyor", dir / "ncsub.pem", dir / "ncsub.key", "signer", 0x6001));
    WriteBytes(dir / "ncchain.pem", ReadFileBytes(dir / "ncsub.pem") + ReadFileBytes(Rev().File("root.pem")));

    // A list of the root's name signed again by `key`, with `change` made first.
    auto resigned = [&](const std::string& from, const std::string& key, const std::string& out,
                        const std::function<bool(X509_CRL*)>& change = nullptr) {
        const fs::path keyFile = fs::exists(dir / key) ? dir / key : Rev().File(key);
        EXPECT_TRUE(WriteChangedCopy(Rev().File(from), keyFile, dir / out,
                                     [&](X509_CRL* list) { return !change || change(list); }));
        return dir / out;
    };
    // An authority key identifier naming `keyId`.
    auto withKeyId = [](std::string keyId) {
        return [keyId](X509_CRL* list) {
            AUTHORITY_KEYID* akid = AUTHORITY_KEYID_new();
            akid->keyid = ASN1_OCTET_STRING_new();
            const bool ok = ASN1_OCTET_STRING_set(akid->keyid, reinterpret_cast<const unsigned char*>(keyId.data()),
                                                  int(keyId.size())) == 1 &&
                            X509_CRL_add1_ext_i2d(list, NID_authority_key_identifier, akid, 0, X509V3_ADD_DEFAULT) == 1;
            AUTHORITY_KEYID_free(akid);
            return ok;
        };
    };
    ossl::BioPtr rootIn(BIO_new_file(Rev().File("root.pem").c_str(), "r"));
    ossl::X509Ptr root(PEM_read_bio_X509(rootIn.get(), nullptr, nullptr, nullptr));
    ASSERT_TRUE(root && X509_get0_subject_key_id(root.get()));
    const ASN1_OCTET_STRING* rootKeyId = X509_get0_subject_key_id(root.get());
    const std::string rootKey(reinterpret_cast<const char*>(ASN1_STRING_get0_data(rootKeyId)),
                              size_t(ASN1_STRING_length(rootKeyId)));
    ossl::BioPtr subIn(BIO_new_file((dir / "ncsub.pem").c_str(), "r"));
    ossl::X509Ptr ncsub(PEM_read_bio_X509(subIn.get(), nullptr, nullptr, nullptr));
    ASSERT_TRUE(ncsub);

    const fs::path renewed = resigned("base.crl", "root2.key", "renewed.crl");
    const fs::path delegated = resigned("base.crl", "delegated.key", "delegated.crl");
    const fs::path notAllowed = resigned("base.crl", "nocrlsign.key", "nocrlsign.crl");
    const fs::path otherKeyId = resigned("released.crl", "root.key", "otherkeyid.crl", withKeyId(std::string(20, 'B')));
    const fs::path ownKeyId = resigned("released.crl", "root.key", "ownkeyid.crl", withKeyId(rootKey));
    const fs::path renewedDelta = resigned("holddelta.crl", "root2.key", "renewed-delta.crl");
    const fs::path subList = resigned("released.crl", "ncsub.key", "ncsub.crl", [&](X509_CRL* list) {
        return X509_CRL_set_issuer_name(list, X509_get_subject_name(ncsub.get())) == 1;
    });

    // openssl's word on each shape.
    auto judge = [&](const std::string& command, const std::string& said) {
        const ExternalToolRun done = RunExternalTool(in + command + " 2>&1");
        EXPECT_NE(done.output.find(said), std::string::npos) << command << "\n" << done.output;
    };
    WriteBytes(dir / "roots.pem", ReadFileBytes(Rev().File("root.pem")) + ReadFileBytes(dir / "root2.pem"));
    WriteBytes(dir / "delegating.pem", ReadFileBytes(Rev().File("root.pem")) + ReadFileBytes(dir / "delegated.pem"));
    const std::string dsigner = ShellQuoted(Rev().File("dsigner.pem"));
    judge("verify -crl_check -CAfile roots.pem -CRLfile renewed.crl " + dsigner, "CRL signature failure");
    judge("verify -crl_check -CAfile delegating.pem -CRLfile delegated.crl " + dsigner, "CRL signature failure");
    judge("verify -crl_check -CAfile " + ShellQuoted(Rev().File("root.pem")) + " -CRLfile otherkeyid.crl " +
              ShellQuoted(Rev().File("held.pem")),
          "unable to get certificate CRL");
    judge("verify -crl_check -CAfile " + ShellQuoted(Rev().File("root.pem")) + " -CRLfile ownkeyid.crl " +
              ShellQuoted(Rev().File("held.pem")),
          ": OK");
    judge("verify -crl_check_all -CAfile " + ShellQuoted(Rev().File("root.pem")) + " -untrusted ncsub.pem -CRLfile " +
              ShellQuoted(Rev().File("released.crl")) + " -CRLfile ncsub.crl nsigner.pem",
          "key usage does not include CRL signing");

    const std::string unknown = "The revocation status of the signer's certificate is unknown: ";
    auto setAside = [](const std::string& as, const char* why) {
        return (certstore::CrlFolder() / as).string() + " (block 1) was set aside (" + why + ")";
    };
    const char* mayNotSign = "the certificate that signed it may not sign revocation lists";
    const char* anotherKey = "its authority key identifier names another key than the one that signed it";
    const fs::path trustedExtra = certstore::TrustedFolder() / "extra.pem";
    const struct Case {
        const char* name;
        fs::path pem, key, chain;
        std::vector<std::pair<fs::path, std::string>> crls;
        fs::path trusted;  // put beside the root in the store
        std::string revocation;
        std::string refusedSigning;  // what signing's refusal names; empty: it signs
    } cases[] = {
        {"the renewed root's list, alone", Rev().File("dsigner.pem"), Rev().File("dsigner.key"), Rev().File("root.pem"),
         {{renewed, "a.crl"}}, dir / "root2.pem", SignerRevoked("base.crl", "dsigner", " (keyCompromise)"),
         "was revoked on"},
        {"the renewed root's list, not trusted", Rev().File("dsigner.pem"), Rev().File("dsigner.key"),
         Rev().File("root.pem"), {{renewed, "a.crl"}}, {},
         unknown + setAside("a.crl", "its signature does not verify with its issuer's key") + ".", "set aside"},
        {"a delegated list signer's list", Rev().File("dsigner.pem"), Rev().File("dsigner.key"), Rev().File("root.pem"),
         {{delegated, "a.crl"}}, dir / "delegated.pem", SignerRevoked("base.crl", "dsigner", " (keyCompromise)"),
         "was revoked on"},
        {"a delegated signer that may not sign lists", Rev().File("dsigner.pem"), Rev().File("dsigner.key"),
         Rev().File("root.pem"), {{notAllowed, "a.crl"}}, dir / "nocrlsign.pem",
         unknown + setAside("a.crl", mayNotSign) + ".", "may not sign revocation lists"},
        // Another key's list names no one: the root's own still tells.
        {"the renewed root's list beside the root's own", Rev().File("held.pem"), Rev().File("held.key"),
         Rev().File("root.pem"), {{Rev().File("released.crl"), "a.crl"}, {resigned("released.crl", "root2.key", "r2.crl"), "b.crl"}},
         dir / "root2.pem", kStatusSuccess, ""},
        // Only the issuer's own delta may release a hold.
        {"the root's own delta releases a hold", Rev().File("held.pem"), Rev().File("held.key"), Rev().File("root.pem"),
         {{Rev().File("holdbase.crl"), "a.crl"}, {Rev().File("holddelta.crl"), "b.crl"}}, dir / "root2.pem",
         kStatusSuccess, ""},
        {"the renewed root's delta does not", Rev().File("held.pem"), Rev().File("held.key"), Rev().File("root.pem"),
         {{Rev().File("holdbase.crl"), "a.crl"}, {renewedDelta, "b.crl"}}, dir / "root2.pem",
         SignerRevoked("holdbase.crl", "held", " (certificateHold)"), "was revoked on"},
        {"a sub CA without cRLSign", dir / "nsigner.pem", dir / "nsigner.key", dir / "ncchain.pem",
         {{Rev().File("released.crl"), "a.crl"}, {subList, "b.crl"}}, {},
         unknown + setAside("b.crl", mayNotSign) + ".", "may not sign revocation lists"},
        {"a key identifier of another key", Rev().File("held.pem"), Rev().File("held.key"), Rev().File("root.pem"),
         {{otherKeyId, "a.crl"}}, {}, unknown + setAside("a.crl", anotherKey) + ".", "names another key"},
        {"the key identifier of the signer's key", Rev().File("held.pem"), Rev().File("held.key"),
         Rev().File("root.pem"), {{ownKeyId, "a.crl"}}, {}, kStatusSuccess, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(trustedExtra);
        if (!c.trusted.empty()) fs::copy_file(c.trusted, trustedExtra);
        const VerifyRecord record = SignAndVerifyWith(c.pem, c.key, c.chain, c.crls);
        EXPECT_EQ(record.revocation, c.revocation);
        EXPECT_EQ(record.trust, "Trusted");
        EXPECT_EQ(record.result, c.revocation == kStatusSuccess ? 1 : 0) << record.status;
        TakeMessages();
        std::string status;
        const bool signs = ossl::CheckNotRevoked(RevocationCredentials(c.pem, c.chain), status);
        EXPECT_EQ(signs, c.refusedSigning.empty()) << status;
        if (!c.refusedSigning.empty()) {
            EXPECT_NE(status.find(c.refusedSigning), std::string::npos) << status;
        }
    }
    fs::remove(trustedExtra);
}

// A certificate without an authority key identifier names its issuer by
// name alone: of two roots of one name, its issuer is the one whose key
// signed it, and only that one's lists judge it. Here the true issuer's
// list revokes it and the other root's (read first) does not: it is
// revoked, and signs nothing.
TEST_F(RevocationCasesTest, OfTwoIssuersOfOneNameTheOneWhoseKeySignedJudges) {
    const fs::path dir = m_paths.path() / "no-akid";
    fs::create_directories(dir);
    WriteBytes(dir / "ext.cnf",
               "[noakid]\nbasicConstraints = CA:false\nkeyUsage = critical, digitalSignature, nonRepudiation\n"
               "subjectKeyIdentifier = none\nauthorityKeyIdentifier = none\n");
    const std::string in = "cd " + ShellQuoted(dir) + " && openssl ";
    ExternalToolRun run = RunExternalTool(
        in + "req -x509 -newkey rsa:2048 -nodes -keyout root2.key -out root2.pem -days 3650 "
             "-subj '/C=MY/O=Revocation Authority/CN=Revocation Root CA' -addext 'basicConstraints=critical,CA:true' "
             "-addext 'keyUsage=critical,keyCertSign,cRLSign' 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    // Serial 1001, which the root's old.crl revokes (keyCompromise).
    run = RunExternalTool(in + "x509 -req -in " + ShellQuoted(Rev().File("held.csr")) + " -CA " +
                          ShellQuoted(Rev().File("root.pem")) + " -CAkey " + ShellQuoted(Rev().File("root.key")) +
                          " -set_serial 0x1001 -days 30 -extfile ext.cnf -extensions noakid -out nakid.pem 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    fs::copy_file(Rev().File("held.key"), dir / "nakid.key");
    ASSERT_EQ(RunExternalTool(in + "x509 -in nakid.pem -noout -text | grep -c 'Key Identifier'").output, "0\n");
    const fs::path otherList = dir / "root2.crl";
    ASSERT_TRUE(WriteChangedCopy(Rev().File("released.crl"), dir / "root2.key", otherList, [](X509_CRL*) { return true; }));
    // Read before the true root ("-2" sorts first).
    fs::copy_file(dir / "root2.pem", certstore::TrustedFolder() / "revocation-root-2.pem");

    const VerifyRecord record = SignAndVerifyAs((dir / "nakid").string(),
                                                {{Rev().File("old.crl"), "a.crl"}, {otherList, "b.crl"}});
    EXPECT_EQ(record.revocation.rfind("The signer's certificate was revoked on", 0), 0u) << record.revocation;
    EXPECT_EQ(record.result, 0);
    std::string status;
    EXPECT_FALSE(ossl::CheckNotRevoked(RevocationCredentials(dir / "nakid.pem"), status)) << status;
    EXPECT_NE(status.find("was revoked on"), std::string::npos) << status;
    fs::remove(certstore::TrustedFolder() / "revocation-root-2.pem");
}

// The store's own folder a plain file (what copying a list to its path
// makes while the folder is missing): its lists and trusted certificates
// cannot be read, and that is said; the answer is unknown and signing
// refuses, as for a list folder that is a file.
TEST_F(RevocationCasesTest, AStoreFolderThatIsAFileIsNamed) {
    m_arrange = [] {
        fs::remove_all(certstore::Folder());
        fs::copy_file(Rev().File("released.crl"), certstore::Folder());
    };
    const VerifyRecord record = SignAndVerifyAs("held", {});
    m_arrange = nullptr;
    const std::string named = certstore::Folder().string() + " (not a folder)";
    EXPECT_EQ(record.revocation,
              "The revocation status of the signer's certificate is unknown: " + named + " could not be read.");
    EXPECT_EQ(record.result, 0);
    std::string status;
    EXPECT_FALSE(ossl::CheckNotRevoked(RevocationCredentials(Rev().File("held.pem")), status));
    EXPECT_NE(status.find(named), std::string::npos) << status;
    fs::remove(certstore::Folder());
}

// A read of the store that lasts shows the progress bar, and ends it.
TEST_F(RevocationCasesTest, ALongReadOfTheStoreShowsThatWorkGoesOn) {
    FakeFrameService frame;
    fs::remove_all(certstore::CrlFolder());
    fs::create_directories(certstore::CrlFolder());
    fs::copy_file(Rev().File("released.crl"), certstore::CrlFolder() / "a.crl");
    ossl::FolderReport report;
    EXPECT_EQ(ossl::CrlsInFolder(certstore::CrlFolder(), &report).size(), 1u);
    EXPECT_TRUE(frame.m_calls.empty());  // a small folder: no bar

    WriteBytes(certstore::CrlFolder() / "b.crl", std::string(9u << 20, 'x'));
    EXPECT_EQ(ossl::CrlsInFolder(certstore::CrlFolder(), &report).size(), 1u);
    int steps = 0;
    int finished = 0;
    std::vector<int> cursors;
    for (const RecordedFrameCall& call : frame.m_calls) {
        if (call.kind == RecordedFrameCall::Kind::Step) steps += call.value;
        if (call.kind == RecordedFrameCall::Kind::Finish) ++finished;
        if (call.kind == RecordedFrameCall::Kind::Cursor) cursors.push_back(call.value);
    }
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 5000);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(cursors, (std::vector<int>{kCursorWait, 0}));
    EXPECT_EQ(report.unread.back(), (certstore::CrlFolder() / "b.crl").string());
}

// Before signing the same rule holds: a certificate an odd list revokes
// signs nothing, whatever the current list says.
TEST_F(RevocationCasesTest, ACertificateAnOddListRevokesSignsNothing) {
    const fs::path undatedRevoking = m_paths.path() / "undated-old.crl";
    ASSERT_TRUE(WriteRedatedCopy(Rev().File("old.crl"), Rev().File("root.key"), undatedRevoking, "261305120000Z"));
    const fs::path ahead = m_paths.path() / "ahead.crl";
    ASSERT_TRUE(WriteRedatedCopy(Rev().File("released.crl"), Rev().File("root.key"), ahead));
    const struct {
        const char* name;
        std::vector<fs::path> crls;
    } cases[] = {
        {"gone", {undatedRevoking, Rev().File("released.crl")}},
        {"held", {Rev().File("old.crl"), ahead}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(certstore::CrlFolder());
        fs::create_directories(certstore::CrlFolder());
        for (const fs::path& crl : c.crls) fs::copy_file(crl, certstore::CrlFolder() / crl.filename());
        ossl::Credentials credentials;
        BIO* in = BIO_new_file(Rev().File(std::string(c.name) + ".pem").c_str(), "r");
        credentials.cert.reset(in ? PEM_read_bio_X509(in, nullptr, nullptr, nullptr) : nullptr);
        BIO_free(in);
        credentials.chain.reset(sk_X509_new_null());
        ASSERT_TRUE(credentials.cert);
        std::string status;
        EXPECT_FALSE(ossl::CheckNotRevoked(credentials, status));
        EXPECT_NE(status.find("was revoked on"), std::string::npos) << status;
    }
}

// The certificate revoked is named: the signer's issuer, not the signer.
TEST_F(RevocationCasesTest, ARevokedIssuerIsNamedWithTheDateAndReason) {
    const VerifyRecord record = SignAndVerify("subsigner", {"sub.crl", "root-subrevoked.crl"}, "subca.pem");
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.trust, "Trusted");
    const std::string said =
        Format(kStatusIssuerRevokedOn, "Test Sub CA",
               RevokedOnText(Rev().File("root-subrevoked.crl"), Rev().File("subca.pem")).c_str(), " (cACompromise)");
    EXPECT_EQ(record.revocation, said);
    EXPECT_EQ(record.status, said);
    EXPECT_EQ(TakeMessages(), Texts{said});
    // Its issuer's lists naming nothing, it verifies.
    const VerifyRecord good = SignAndVerify("subsigner", {"sub.crl", "released.crl"}, "subca.pem");
    EXPECT_EQ(good.result, 1) << good.status;
    EXPECT_EQ(good.revocation, kStatusSuccess);
}

TEST_F(VerifyFilesTest, PdfsAreVerifiedWhereTheyAreAndAnUnsignedOneIsRefused) {
    const fs::path pdf = Pdf("report.pdf");
    // A file named like the PDF without ".pdf", and the signer's .p12
    // beside it: neither may be touched.
    WriteBytes(Work() / "report", "the user's own file");
    fs::copy_file(Pki().File("signer.p12"), Work() / "report.p12");
    const std::string p12 = ReadFileBytes(Work() / "report.p12");

    VerifyRecord unsigned_ = Verify(pdf);
    EXPECT_EQ(unsigned_.result, 0);
    EXPECT_EQ(unsigned_.status, kFileNotSignedText);
    EXPECT_EQ(TakeMessages(), (Texts{"file verified failed", kFileNotSignedText}));

    ASSERT_TRUE(m_signer->SignFiles({pdf.string()}, P12()));
    const std::set<std::string> before = Listing(Work());
    const VerifyRecord record = Verify(pdf);
    EXPECT_EQ(record.result, 1);
    EXPECT_EQ(record.status, kFileVerifiedText);
    EXPECT_EQ(record.trust, "Trusted");
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Listing(Work()), before);
    EXPECT_EQ(ReadFileBytes(Work() / "report"), "the user's own file");
    EXPECT_EQ(ReadFileBytes(Work() / "report.p12"), p12);

    // A byte changed inside the signed range.
    std::string bytes = ReadFileBytes(pdf);
    const size_t at = bytes.find("T1");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'X';
    WriteBytes(pdf, bytes);
    const VerifyRecord tampered = Verify(pdf);
    EXPECT_EQ(tampered.result, 0);
    EXPECT_EQ(tampered.status, kStatusMismatch);
    EXPECT_EQ(TakeMessages(), (Texts{"file verified failed", kStatusMismatch}));
}

TEST_F(VerifyFilesTest, SignFileListConfirmsTheListAndSignsEachFile) {
    const fs::path pdf = Pdf("a.pdf");
    const fs::path tif = WriteContent("b.tif", "II*plan");
    const std::vector<std::string> files = {pdf.string(), tif.string()};

    // Cancelled confirmation.
    m_dialogs.m_confirms = {false};
    EXPECT_EQ(SignList(files, FileChoice()), 0);
    EXPECT_EQ(TakeMessages(), Texts{"Signing Process Abort !"});
    EXPECT_FALSE(fs::exists(tif.string() + ".p7s"));

    // A failure status is shown as it stands.
    EXPECT_EQ(SignList(files, FileChoice("signer.p12", "wrong")), 0);
    EXPECT_EQ(TakeMessages(), Texts{kStatusBadCertificate});

    EXPECT_EQ(SignList(files, FileChoice()), 1);
    EXPECT_EQ(m_dialogs.m_confirmTexts.back(), pdf.string() + "\r\n" + tif.string() + "\r\n");
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, pdf.string() + "\n" + tif.string() + "\nSigned Successfully !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Confirmation");
    EXPECT_EQ(Judge(tif.string() + ".p7s", tif).status, 0);
    EXPECT_FALSE(fs::exists(pdf.string() + ".p7s"));
    EXPECT_EQ(SignedFileNames(files), (Texts{pdf.string(), tif.string() + ".p7s"}));
}

TEST_F(VerifyFilesTest, PackAndGoWritesTheSignedFilesUnderVlxdataSign) {
    // A folder holding ".p7s" in its name: only the final ".p7s" goes.
    const std::vector<std::string> names = ThreeSignedFiles(Work() / "set.p7s");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1], (Work() / "set.p7s" / "b.tif.p7s").string());

    // An earlier archive stays when the dialog opens, and goes, whatever
    // its case, once the new one is written.
    const fs::path data = ThePaths().DataDir();
    WriteBytes(data / "signedfiles.ZIP", "old");
    PreparePackFolders();
    EXPECT_EQ(ReadFileBytes(data / "signedfiles.ZIP"), "old");
    EXPECT_TRUE(fs::is_directory(signpack::SignFolder()));

    EXPECT_EQ(PackAndGo(names), 1);
    EXPECT_FALSE(fs::exists(data / "signedfiles.ZIP"));
    EXPECT_EQ(TakeMessages(),
              Texts{"All the signed files have been zip to " + (data / "signedfiles").string() + ".zip"});
    const fs::path archive = data / "signedfiles.zip";
    const ExternalToolRun tested = RunExternalTool("unzip -t " + ShellQuoted(archive));
    EXPECT_EQ(tested.status, 0) << tested.output;
    EXPECT_EQ(ZipInfo(archive),
              "vlxdata/sign/a.pdf\nvlxdata/sign/b.tif\nvlxdata/sign/b.tif.p7s\nvlxdata/sign/c.vlx\n"
              "vlxdata/sign/c.vlx.p7s\n");
    EXPECT_TRUE(fs::is_empty(signpack::SignFolder()));

    // The judges on what unzip takes out.
    const fs::path out = m_paths.path() / "out";
    const ExternalToolRun unzipped =
        RunExternalTool("unzip -q " + ShellQuoted(archive) + " -d " + ShellQuoted(out));
    ASSERT_EQ(unzipped.status, 0) << unzipped.output;
    const fs::path sign = out / "vlxdata" / "sign";
    const ExternalToolRun pdfsig = RunExternalTool("pdfsig " + ShellQuoted(sign / "a.pdf"));
    EXPECT_NE(pdfsig.output.find("Signature Validation: Signature is Valid."), std::string::npos)
        << pdfsig.output;
    for (const char* name : {"b.tif", "c.vlx"}) {
        const ExternalToolRun judged = Judge(sign / (std::string(name) + ".p7s"), sign / name);
        EXPECT_EQ(judged.status, 0) << name << judged.output;
        EXPECT_EQ(ReadFileBytes(sign / name), ReadFileBytes(Work() / "set.p7s" / name));
    }
}

// Files of one name from different folders all go into the pack, each
// under its folder's name, and the receiver verifies each beside its own
// content; a pair changed after signing is left out and named (unzip -l
// and openssl judge the archive).
TEST_F(VerifyFilesTest, PackAndGoKeepsFilesOfOneNameApartAndLeavesOutWhatNoLongerVerifies) {
    const fs::path lot20 = Work() / "Lot 20";
    const fs::path lot21 = Work() / "Lot 21";
    fs::create_directories(lot20);
    fs::create_directories(lot21);
    WriteBytes(lot20 / "survey data.txt", "STN 20 bearings\r\n");
    WriteBytes(lot21 / "survey data.txt", "STN 21 bearings\r\n");
    const std::vector<std::string> files = {(lot20 / "survey data.txt").string(), (lot21 / "survey data.txt").string(),
                                            (lot20 / "other.txt").string()};
    WriteBytes(lot20 / "other.txt", "alone");
    ASSERT_EQ(SignList(files, FileChoice()), 1);
    TakeMessages();
    PreparePackFolders();
    EXPECT_EQ(PackAndGo(SignedFileNames(files)), 1);
    EXPECT_EQ(TakeMessages(), Texts{"All the signed files have been zip to " +
                                    (ThePaths().DataDir() / "signedfiles").string() + ".zip"});
    const fs::path archive = signpack::ArchivePath();
    EXPECT_EQ(ZipInfo(archive),
              "vlxdata/sign/Lot 20/survey data.txt\nvlxdata/sign/Lot 20/survey data.txt.p7s\n"
              "vlxdata/sign/Lot 21/survey data.txt\nvlxdata/sign/Lot 21/survey data.txt.p7s\n"
              "vlxdata/sign/other.txt\nvlxdata/sign/other.txt.p7s\n");
    const ExternalToolRun listed = RunExternalTool("unzip -l " + ShellQuoted(archive));
    EXPECT_NE(listed.output.find("vlxdata/sign/Lot 20/survey data.txt.p7s"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("vlxdata/sign/Lot 21/survey data.txt.p7s"), std::string::npos) << listed.output;
    const fs::path out = m_paths.path() / "out";
    ASSERT_EQ(RunExternalTool("unzip -q " + ShellQuoted(archive) + " -d " + ShellQuoted(out)).status, 0);
    for (const char* lot : {"Lot 20", "Lot 21"}) {
        const fs::path folder = out / "vlxdata" / "sign" / lot;
        EXPECT_EQ(Judge(folder / "survey data.txt.p7s", folder / "survey data.txt").status, 0) << lot;
        EXPECT_EQ(ReadFileBytes(folder / "survey data.txt"), ReadFileBytes(Work() / lot / "survey data.txt"));
    }

    // The receiver lists and verifies both, each beside its own content.
    VerifyFilesForm form;
    form.AddPaths({archive.string()});
    TakeMessages();
    const fs::path sign = signpack::VerifyFolder() / "vlxdata" / "sign";
    EXPECT_EQ(form.m_entries, (Texts{(signpack::VerifyFolder() / "other.txt.p7s").string(),
                                     (sign / "Lot 20" / "survey data.txt.p7s").string(),
                                     (sign / "Lot 21" / "survey data.txt.p7s").string()}));
    form.Verify();
    for (const std::string& entry : form.m_entries)
        EXPECT_EQ(entry.substr(entry.find("-->")), "-->Verified Successfully") << entry;

    // Lot 21's file changed after it was signed: its pair is left out and
    // named; Lot 20's, alone of its name now, lies in vlxdata/sign.
    WriteBytes(lot21 / "survey data.txt", "STN 21 bearings, changed\r\n");
    EXPECT_EQ(PackAndGo(SignedFileNames(files)), 0);
    EXPECT_EQ(TakeMessages(), Texts{"The signed files have been zip to " + (ThePaths().DataDir() / "signedfiles").string() +
                                    ".zip, except these, which were left out:\nsurvey data.txt.p7s (it no longer "
                                    "verifies with survey data.txt: " + std::string(kStatusMismatch) + ")"});
    EXPECT_EQ(ZipInfo(archive), "vlxdata/sign/other.txt\nvlxdata/sign/other.txt.p7s\nvlxdata/sign/survey data.txt\n"
                                "vlxdata/sign/survey data.txt.p7s\n");
    EXPECT_EQ(RunExternalTool("openssl cms -verify -inform DER -binary -noverify -in " +
                              ShellQuoted(lot21 / "survey data.txt.p7s") + " -content " +
                              ShellQuoted(lot21 / "survey data.txt") + " -out /dev/null")
                  .status == 0,
              false);
    // A signed PDF changed after it was signed is named alike.
    const fs::path pdf = Pdf("lot22.pdf");
    ASSERT_TRUE(m_signer->SignFiles({pdf.string()}, P12()));
    WriteBytes(pdf, ReadFileBytes(pdf) + "% appended\n");
    EXPECT_EQ(PackAndGo({pdf.string()}), 0);
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("lot22.pdf (its signature no longer verifies: " + std::string(kStatusPdfChanged) + ")"),
              std::string::npos)
        << texts[0];
}

// A receiver on Windows unpacks names that differ only in letter case into
// one file: such names are kept apart as names of one spelling are, and a
// pair no folder tells apart is left out and named, never unpacked over
// another.
TEST_F(VerifyFilesTest, PackAndGoKeepsApartNamesThatDifferOnlyInCase) {
    std::vector<std::string> files;
    for (const char* path : {"Lot 1/Plan.tif", "Lot 2/plan.tif", "Blok/x.txt", "BLOK/x.txt"}) {
        fs::create_directories((Work() / path).parent_path());
        files.push_back(WriteContent(path, std::string(path) + BinaryBytes(200)).string());
    }
    ASSERT_EQ(SignList(files, FileChoice()), 1);
    TakeMessages();
    PreparePackFolders();
    EXPECT_EQ(PackAndGo(SignedFileNames(files)), 0);
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("left out:\n" + (Work() / "BLOK" / "x.txt.p7s").string() +
                            " (another file of its name is in the pack)"),
              std::string::npos)
        << texts[0];
    EXPECT_EQ(ZipInfo(signpack::ArchivePath()),
              "vlxdata/sign/Lot 1/Plan.tif\nvlxdata/sign/Lot 1/Plan.tif.p7s\nvlxdata/sign/Lot 2/plan.tif\n"
              "vlxdata/sign/Lot 2/plan.tif.p7s\nvlxdata/sign/x.txt\nvlxdata/sign/x.txt.p7s\n");
}

// A folder the pack makes for files of one name is no file's name: a file
// called as the folder goes under its own folder's name (an archive cannot
// hold "Lot A" as a file and as a folder; unzip takes out only one).
TEST_F(VerifyFilesTest, PackAndGoGivesNoFileTheNameOfAFolderItMakes) {
    std::vector<std::string> files;
    for (const char* path : {"Lot A/f.txt", "Lot B/f.txt", "C/Lot A"}) {
        fs::create_directories((Work() / path).parent_path());
        files.push_back(WriteContent(path, std::string(path) + BinaryBytes(200)).string());
    }
    ASSERT_EQ(SignList(files, FileChoice()), 1);
    TakeMessages();
    PreparePackFolders();
    EXPECT_EQ(PackAndGo(SignedFileNames(files)), 1);
    TakeMessages();
    const std::string listed = ZipInfo(signpack::ArchivePath());
    EXPECT_EQ(listed,
              "vlxdata/sign/Lot B/f.txt\nvlxdata/sign/Lot B/f.txt.p7s\nvlxdata/sign/work/C/Lot A\n"
              "vlxdata/sign/work/C/Lot A.p7s\nvlxdata/sign/work/Lot A/f.txt\nvlxdata/sign/work/Lot A/f.txt.p7s\n");
    const fs::path out = m_paths.path() / "out";
    const ExternalToolRun unzipped =
        RunExternalTool("unzip -q " + ShellQuoted(signpack::ArchivePath()) + " -d " + ShellQuoted(out));
    EXPECT_EQ(unzipped.status, 0) << unzipped.output;
}

// A file put on the list twice (browsed for again, or spelt another way)
// is signed once: a PDF gets one signature, not two.
TEST_F(VerifyFilesTest, SignMultipleFilesSignsAFileListedTwiceOnce) {
    const fs::path pdf = Pdf("twice.pdf");
    const fs::path tif = WriteContent("twice.tif", "II*" + BinaryBytes(300));
    const std::vector<std::string> files = {pdf.string(), tif.string(), pdf.string(),
                                            (Work() / "." / "twice.pdf").string(), tif.string()};
    EXPECT_EQ(SignList(files, FileChoice()), 1);
    TakeMessages();
    const ExternalToolRun pdfsig = RunExternalTool("pdfsig " + ShellQuoted(pdf));
    EXPECT_NE(pdfsig.output.find("Signature #1"), std::string::npos) << pdfsig.output;
    EXPECT_EQ(pdfsig.output.find("Signature #2"), std::string::npos) << pdfsig.output;
    EXPECT_EQ(Judge(tif.string() + ".p7s", tif).status, 0);
}

// Sign Multiple Files checks every file before it signs any: one damaged
// PDF leaves every file as it was and the message says so; once it is
// taken off the list each PDF gets one signature, not two.
TEST_F(VerifyFilesTest, SignMultipleFilesChecksEveryFileBeforeSigningAny) {
    std::vector<std::string> files;
    for (const char* name : {"a.tif", "b.txt", "c.vlx"}) files.push_back(WriteContent(name, name + BinaryBytes(300)).string());
    files.push_back(Pdf("d.pdf").string());
    files.push_back(Pdf("e.pdf").string());
    const fs::path rosak = WriteContent("rosak.pdf", "%PDF-1.4\n1 0 obj\n<< /Type /Catalog");
    files.push_back(rosak.string());
    std::map<std::string, std::string> before;
    for (const std::string& file : files) before[file] = ReadFileBytes(file);

    EXPECT_EQ(SignList(files, FileChoice()), 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text,
              Format(kStatusPdfNotSigned, rosak.string().c_str()) + "\nNone of the 6 files was signed.");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
    TakeMessages();
    for (const std::string& file : files) {
        EXPECT_EQ(ReadFileBytes(file), before[file]) << file;
        EXPECT_FALSE(fs::exists(file + ".p7s")) << file;
    }

    // Without it the batch signs, each PDF once.
    files.pop_back();
    EXPECT_EQ(SignList(files, FileChoice()), 1);
    TakeMessages();
    for (const char* name : {"d.pdf", "e.pdf"}) {
        const ExternalToolRun pdfsig = RunExternalTool("pdfsig " + ShellQuoted(Work() / name));
        EXPECT_NE(pdfsig.output.find("Signature #1"), std::string::npos) << pdfsig.output;
        EXPECT_EQ(pdfsig.output.find("Signature #2"), std::string::npos) << pdfsig.output;
    }
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Judge(files[i] + ".p7s", files[i]).status, 0) << files[i];

    // A write that fails half-way: the message says what was signed and
    // what was not, so that the batch is not signed twice.
    const std::vector<std::string> two = {WriteContent("f.tif", "II*f").string(), WriteContent("g.tif", "II*g").string()};
    {
        FailingFileOps ops;
        ops.failRename = true;
        ScopedFileOps scoped(&ops);
        EXPECT_EQ(SignList(two, FileChoice()), 0);
    }
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(Format(kStatusCannotWrite, (two[0] + ".p7s").c_str())), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("None of the 2 files was signed."), std::string::npos) << texts[0];
}

// A batch holds no descriptor per file while it waits to replace them: a
// list longer than the descriptors a desktop session allows still signs.
TEST_F(VerifyFilesTest, ALongBatchSignsWithinTheDescriptorLimit) {
    std::vector<std::string> files;
    for (int i = 0; i < 120; ++i) files.push_back(WriteContent(Format("f%03d.tif", i), Format("II*%d", i)).string());
    files.push_back(Pdf("last.pdf").string());
    size_t open = 0;
    for ([[maybe_unused]] const auto& fd : fs::directory_iterator("/proc/self/fd")) ++open;
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(open + 48);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const int signedAll = SignList(files, FileChoice());
    ::setrlimit(RLIMIT_NOFILE, &saved);
    const Texts texts = TakeMessages();
    EXPECT_EQ(signedAll, 1) << (texts.empty() ? "" : texts[0]);
    for (const std::string& file : {files.front(), files[60], files[119]})
        EXPECT_EQ(Judge(file + ".p7s", file).status, 0) << file;
    const ExternalToolRun pdfsig = RunExternalTool("pdfsig " + ShellQuoted(files.back()));
    EXPECT_NE(pdfsig.output.find("Signature #1"), std::string::npos) << pdfsig.output;
}

// A PDF that cannot be written in place (read-only, its folder open) stops
// the batch before any file is signed; mended, the batch signs each PDF
// once. Judged as an ordinary user judges write access.
TEST_F(VerifyFilesTest, AReadOnlyPdfStopsTheBatchBeforeAnyFileIsSigned) {
    std::vector<std::string> files = {Pdf("a.pdf").string(), WriteContent("b.tif", "II*b" + BinaryBytes(300)).string(),
                                      Pdf("c.pdf").string(), Pdf("d.pdf").string()};
    fs::permissions(files[2], fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::map<std::string, std::string> before;
    for (const std::string& file : files) before[file] = ReadFileBytes(file);
    const std::set<std::string> listing = Listing(Work());
    {
        FailingFileOps ops;
        ops.ownerBitsOnly = true;
        ScopedFileOps scoped(&ops);
        EXPECT_EQ(SignList(files, FileChoice()), 0);
    }
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], Format(kStatusPdfNotSigned, files[2].c_str()) +
                            "\nReason: cannot replace it: Permission denied\nNone of the 4 files was signed.");
    for (const std::string& file : files) EXPECT_EQ(ReadFileBytes(file), before[file]) << file;
    EXPECT_EQ(Listing(Work()), listing);  // no signature file, no temporary file left

    fs::permissions(files[2], fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(SignList(files, FileChoice()), 1);
    TakeMessages();
    for (const size_t i : {0u, 2u, 3u}) {
        const ExternalToolRun pdfsig = RunExternalTool("pdfsig " + ShellQuoted(files[i]));
        EXPECT_NE(pdfsig.output.find("Signature #1"), std::string::npos) << pdfsig.output;
        EXPECT_EQ(pdfsig.output.find("Signature #2"), std::string::npos) << pdfsig.output;
    }
    EXPECT_EQ(Judge(files[1] + ".p7s", files[1]).status, 0);
}

// A batch killed at each call that changes a file in turn, the PDF among
// its files with a second name: the next run of the batch finishes the
// replace the killed one had recorded and signs only what it had not, so
// each PDF carries one signature (under both names), each signature file
// verifies, and nothing hidden stays.
TEST_F(VerifyFilesTest, ABatchKilledAnywhereIsFinishedByItsNextRunAndSignsEachFileOnce) {
    bool finished = false;
    int finishedByTheNextRun = 0;
    for (int kill = 1; !finished && kill < 200; kill += 2) {
        SCOPED_TRACE(kill);
        for (const auto& entry : fs::directory_iterator(Work())) fs::remove_all(entry.path());
        const std::vector<std::string> files = {Pdf("a.pdf").string(), WriteContent("b.tif", "II*b").string(),
                                                Pdf("c.pdf").string()};
        ASSERT_EQ(::link(files[0].c_str(), (Work() / "a-second-name.pdf").c_str()), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FailingFileOps ops;
            ops.killAtCall = kill;
            SetFileOpsForTesting(&ops);
            ::_exit(SignList(files, FileChoice()) == 1 ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        finished = WIFEXITED(status) && WEXITSTATUS(status) == 3;
        ASSERT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
        m_messages.m_calls.clear();
        if (!finished) {
            ASSERT_EQ(SignList(files, FileChoice()), 1);
            for (const std::string& text : TakeMessages())
                if (text.find("they have now been given the contents") != std::string::npos) ++finishedByTheNextRun;
        }
        for (const std::string& pdf : {files[0], files[2]}) {
            const ExternalToolRun pdfsig = RunExternalTool("pdfsig " + ShellQuoted(pdf));
            EXPECT_NE(pdfsig.output.find("Signature #1"), std::string::npos) << pdfsig.output;
            EXPECT_EQ(pdfsig.output.find("Signature #2"), std::string::npos) << pdfsig.output;
        }
        EXPECT_EQ(ReadFileBytes(files[0]), ReadFileBytes((Work() / "a-second-name.pdf").string()));
        EXPECT_EQ(Judge(files[1] + ".p7s", files[1]).status, 0);
        for (const auto& entry : fs::directory_iterator(Work()))
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(finishedByTheNextRun, 0);
}

// A file written to while the pack is being made never goes into the
// archive as if it were the file that was verified: its pair is left out
// and named, the others are packed, and every pair in the archive verifies.
TEST_F(VerifyFilesTest, AFileChangedWhileItIsPackedIsLeftOutAndNamed) {
    const std::vector<std::string> names = ThreeSignedFiles(Work() / "set");
    const fs::path big = WriteContent("a-big.tif", "II*" + BinaryBytes(20u << 20));
    ASSERT_EQ(SignList({big.string()}, FileChoice()), 1);
    TakeMessages();
    std::vector<std::string> listed = names;
    listed.push_back(big.string() + ".p7s");
    PreparePackFolders();

    FakeFrameService frame;
    int changes = 0;
    frame.m_onStep = [&](int) {
        if (changes++ > 0) return;
        std::fstream file(big, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096);
        file.put('X');
    };
    EXPECT_EQ(PackAndGo(listed), 0);
    EXPECT_GT(changes, 0);  // a pack of this size shows its progress
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(big.string() + ".p7s (a-big.tif changed after it was verified)"), std::string::npos)
        << texts[0];
    const fs::path archive = signpack::ArchivePath();
    EXPECT_EQ(ZipInfo(archive),
              "vlxdata/sign/a.pdf\nvlxdata/sign/b.tif\nvlxdata/sign/b.tif.p7s\nvlxdata/sign/c.vlx\n"
              "vlxdata/sign/c.vlx.p7s\n");
    EXPECT_TRUE(fs::is_empty(signpack::SignFolder()));
    int finished = 0;
    for (const RecordedFrameCall& call : frame.m_calls)
        if (call.kind == RecordedFrameCall::Kind::Finish) ++finished;
    EXPECT_GE(finished, 1);
}

TEST_F(VerifyFilesTest, AnArchiveThatCannotBeWrittenIsSaidSoAndTheSignFolderIsEmptied) {
    const std::vector<std::string> names = ThreeSignedFiles(Work() / "set");
    PreparePackFolders();
    // A folder in the archive's place: libzip cannot put the archive there.
    fs::create_directories(signpack::ArchivePath() / "inside");
    EXPECT_EQ(PackAndGo(names), 0);
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("The file " + (ThePaths().DataDir() / "signedfiles").string() +
                                 ".zip could not be written !",
                             0),
              0u)
        << texts[0];
    EXPECT_TRUE(fs::is_empty(signpack::SignFolder()));
    EXPECT_TRUE(fs::exists(signpack::ArchivePath() / "inside"));

}

TEST_F(VerifyFilesTest, PackAndGoLeavesOutASignatureWithoutItsFileAndNamesWhatItLeftOut) {
    const std::vector<std::string> names = ThreeSignedFiles(Work() / "set");
    const std::string base = (ThePaths().DataDir() / "signedfiles").string();
    // b.tif.p7s is there but the file it signs is gone; c.vlx.p7s is gone.
    fs::remove(Work() / "set" / "b.tif");
    fs::remove(Work() / "set" / "c.vlx.p7s");
    PreparePackFolders();
    EXPECT_EQ(PackAndGo(names), 0);
    EXPECT_EQ(TakeMessages(), Texts{"The signed files have been zip to " + base +
                                    ".zip, except these, which were left out:\n"
                                    "b.tif.p7s (the file it signs, b.tif, is not found)\n"
                                    "c.vlx.p7s (not found)"});
    EXPECT_EQ(ZipInfo(signpack::ArchivePath()), "vlxdata/sign/a.pdf\n");

    // Nothing left to pack: no archive is written in place of the last one.
    fs::remove(Work() / "set" / "a.pdf");
    EXPECT_EQ(PackAndGo(names), 0);
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("No signed file was zip to " + base + ".zip", 0), 0u) << texts[0];
    EXPECT_EQ(ZipInfo(signpack::ArchivePath()), "vlxdata/sign/a.pdf\n");
}

// The pairs of a pack are verified side by side: what is left out is still
// named in the order it was listed, whatever order the checks end in, and
// every pair that holds goes in.
TEST_F(VerifyFilesTest, PackAndGoNamesWhatItLeavesOutInTheOrderListed) {
    const fs::path set = Work() / "many";
    fs::create_directories(set);
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        const fs::path file = set / ("lot" + std::to_string(i) + ".txt");
        // Odd lots are noise, which is stored; even ones are text, deflated.
        std::string text;
        for (int line = 0; line < 2000; ++line) text += "STN " + std::to_string(i) + " bearing " + std::to_string(line % 7) + "\r\n";
        WriteBytes(file, i % 2 ? "STN " + std::to_string(i) + "\r\n" + BinaryBytes(20000 + 997 * i) : text);
        files.push_back(file.string());
    }
    ASSERT_EQ(SignList(files, FileChoice()), 1);
    TakeMessages();
    std::vector<std::string> names = SignedFileNames(files);
    ASSERT_EQ(names.size(), 12u);
    WriteBytes(set / "lot9.txt", "changed");
    fs::remove(set / "lot5.txt");
    WriteBytes(set / "lot2.txt", ReadFileBytes(set / "lot2.txt") + "x");
    fs::remove(set / "lot7.txt.p7s");
    names.insert(names.begin() + 4, (set / "lot4.txt.p7s").string());  // listed twice: packed once
    PreparePackFolders();
    EXPECT_EQ(PackAndGo(names), 0);
    const std::string mismatch = kStatusMismatch;
    EXPECT_EQ(TakeMessages(),
              Texts{"The signed files have been zip to " + (ThePaths().DataDir() / "signedfiles").string() +
                    ".zip, except these, which were left out:\n"
                    "lot2.txt.p7s (it no longer verifies with lot2.txt: " + mismatch + ")\n"
                    "lot5.txt.p7s (the file it signs, lot5.txt, is not found)\n"
                    "lot7.txt.p7s (not found)\n"
                    "lot9.txt.p7s (it no longer verifies with lot9.txt: " + mismatch + ")"});
    std::string packed;
    for (int i : {0, 1, 10, 11, 3, 4, 6, 8})
        packed += "vlxdata/sign/lot" + std::to_string(i) + ".txt\nvlxdata/sign/lot" + std::to_string(i) + ".txt.p7s\n";
    EXPECT_EQ(ZipInfo(signpack::ArchivePath()), packed);
    const ExternalToolRun listing = RunExternalTool("zipinfo " + ShellQuoted(signpack::ArchivePath()));
    ASSERT_EQ(listing.status, 0) << listing.output;
    for (int i : {0, 1, 3, 4, 6, 8, 10, 11}) {
        const std::string name = " vlxdata/sign/lot" + std::to_string(i) + ".txt\n";
        const size_t at = listing.output.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        const std::string line = listing.output.substr(listing.output.rfind('\n', at) + 1, at - listing.output.rfind('\n', at));
        EXPECT_NE(line.find(i % 2 ? " stor " : " defX "), std::string::npos) << line;
    }
}

TEST_F(VerifyFilesTest, TheArchiveRoundTripsThroughVerifyMultipleFiles) {
    const std::vector<std::string> names = ThreeSignedFiles(Work() / "set");
    PreparePackFolders();
    ASSERT_EQ(PackAndGo(names), 1);
    TakeMessages();
    // A stale file in the verify folders goes before unpacking.
    fs::create_directories(signpack::VerifyFolder() / "vlxdata" / "sign");
    WriteBytes(signpack::VerifyFolder() / "vlxdata" / "sign" / "old.p7s", "stale");

    VerifyFilesForm form;
    m_files.m_multiAnswers = {std::vector<std::string>{signpack::ArchivePath().string()}};
    form.Browse();
    ASSERT_EQ(m_files.m_requests.size(), 1u);
    EXPECT_TRUE(m_files.m_multiRequests[0]);
    EXPECT_EQ(m_files.m_requests[0].fileName, "*.p7s");
    EXPECT_EQ(m_files.m_requests[0].filter, kVerifyFilesFilter);
    EXPECT_EQ(TakeMessages(), Texts{"Extract the Zip File ? "});
    const fs::path verify = signpack::VerifyFolder();
    // The PDF once, each signature once; their contents are not listed.
    EXPECT_EQ(form.m_entries, (Texts{(verify / "a.pdf").string(), (verify / "b.tif.p7s").string(),
                                     (verify / "c.vlx.p7s").string()}));
    form.Verify();
    for (const std::string& entry : form.m_entries)
        EXPECT_EQ(entry.substr(entry.find("-->")), "-->Verified Successfully") << entry;
    form.Show(1);
    EXPECT_EQ(form.m_boxes.name, "Ahmad Surveyor");
    EXPECT_EQ(form.m_boxes.trust, "Trusted");

    // Without the CA among the trusted ones, a second Verify cuts the old
    // outcome off and shows the trust text.
    fs::remove(certstore::TrustedFolder() / "ca.pem");
    form.Verify();
    ASSERT_EQ(form.m_entries.size(), 3u);
    EXPECT_EQ(form.m_entries[0], (verify / "a.pdf").string() + "-->" + kStatusNotTrusted);
    EXPECT_EQ(form.m_entries[2], (verify / "c.vlx.p7s").string() + "-->" + kStatusNotTrusted);
    form.Show(2);
    EXPECT_EQ(form.m_boxes.status, kStatusNotTrusted);
    EXPECT_EQ(form.m_boxes.trust, kStatusNotTrusted);
    EXPECT_EQ(form.m_boxes.country, "MY");

    // Answering No to the question lists nothing.
    m_messages.m_answers = {kNo};
    VerifyFilesForm again;
    again.AddPaths({signpack::ArchivePath().string()});
    EXPECT_TRUE(again.m_entries.empty());
}

// Writes an archive entry by entry; `link` entries are symbolic links.
void WriteHostileArchive(const fs::path& path, const std::vector<std::pair<std::string, bool>>& entries) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    static const std::string kBytes = "hostile";
    for (const auto& [name, link] : entries) {
        zip_source_t* source = zip_source_buffer(zip, kBytes.data(), kBytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << name << zip_strerror(zip);
        const zip_uint32_t mode = link ? (S_IFLNK | 0777) : (S_IFREG | 0644);
        zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

TEST_F(VerifyFilesTest, AHostileArchiveWritesNothingOutsideTheVerifyFolder) {
    const fs::path archive = Work() / "from someone & else.zip";
    WriteHostileArchive(archive, {{"../x", false},
                                  {"/x", false},
                                  {"vlxdata/sign/../../x", false},
                                  {"vlxdata/sign/link.p7s", true},
                                  {"vlxdata\\sign\\x.p7s", false},
                                  {"vlxdata/sign/good.p7s", false}});
    const std::set<std::string> outside = Listing(m_paths.path());
    VerifyFilesForm form;
    form.AddPaths({archive.string()});
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Entries of " + archive.string() +
                            " were not extracted: ../x, /x, vlxdata/sign/../../x, vlxdata/sign/link.p7s, "
                            "vlxdata\\sign\\x.p7s");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(texts[1], "Extract the Zip File ? ");
    EXPECT_EQ(form.m_entries, Texts{(signpack::VerifyFolder() / "good.p7s").string()});
    // Only the verify folder's files are new.
    std::set<std::string> added;
    for (const std::string& name : Listing(m_paths.path()))
        if (!outside.count(name)) added.insert(name);
    for (const std::string& name : added) EXPECT_EQ(name.rfind("data/verify", 0), 0u) << name;
    EXPECT_FALSE(fs::exists(m_paths.path() / "x"));
    EXPECT_FALSE(fs::exists(ThePaths().DataDir() / "x"));
    EXPECT_FALSE(fs::exists("/x"));
    EXPECT_FALSE(fs::is_symlink(signpack::VerifyFolder() / "vlxdata" / "sign" / "link.p7s"));
}

TEST_F(VerifyFilesTest, AnArchiveWithoutVlxdataSignListsNothingAndShowsTheError) {
    const fs::path archive = Work() / "other.zip";
    WriteHostileArchive(archive, {{"elsewhere/a.p7s", false}});
    VerifyFilesForm form;
    form.AddPaths({archive.string()});
    EXPECT_EQ(TakeMessages(), (Texts{"Extract the Zip File ? ", "error 2"}));
    EXPECT_EQ(m_messages.m_calls.size(), 0u);
    EXPECT_TRUE(form.m_entries.empty());

    // Not an archive at all.
    const fs::path bogus = WriteContent("bogus.zip", "not a zip");
    form.AddPaths({bogus.string()});
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("The file " + bogus.string() + " cannot be read.", 0), 0u) << texts[0];
}

TEST_F(VerifyFilesTest, TheFormsKeepTheirListSortedAndTheirRecordsInPlace) {
    VerifyFilesForm form;
    form.AddPaths({"/d/b.p7s", "/d/A.p7s", "/d/c.pdf"});
    EXPECT_EQ(form.m_entries, (Texts{"/d/A.p7s", "/d/b.p7s", "/d/c.pdf"}));
    EXPECT_EQ(form.m_records.size(), 3u);
    form.Verify();
    EXPECT_EQ(form.m_entries[0], "/d/A.p7s-->" + std::string("The file /d/A.p7s cannot be read."));
    EXPECT_EQ(EntryFile(form.m_entries[0]), "/d/A.p7s");
    EXPECT_EQ(form.m_entries[2], "/d/c.pdf-->" + std::string(kFileNotSignedText));
    TakeMessages();
    // No record, no certificate: nothing happens; a record without one: "Error".
    form.ViewCertificate(5);
    form.ViewCertificate(0);
    EXPECT_EQ(TakeMessages(), Texts{"Error"});

    // The single dialog's form: Browse enables the viewer path for a PDF.
    VerifyForm single;
    EXPECT_FALSE(single.m_viewerEnabled);
    const fs::path pdf = Pdf("x.pdf");
    m_files.m_answers = {pdf.string()};
    EXPECT_TRUE(single.Browse());
    EXPECT_EQ(m_files.m_requests.back().fileName, "*.p7m");
    EXPECT_EQ(m_files.m_requests.back().filter, kVerifyFileFilter);
    EXPECT_TRUE(single.m_viewerEnabled);
    single.Verify();
    EXPECT_EQ(single.m_valid, 0);
    EXPECT_EQ(single.m_boxes.status, kFileNotSignedText);
    TakeMessages();

    // A path typed into the file box is the file verified; with none chosen
    // or typed, Verify says so instead of naming no file.
    VerifyForm typed;
    typed.Verify();
    EXPECT_EQ(typed.m_boxes.status, kNoFileChosenText);
    EXPECT_EQ(TakeMessages(), Texts{kNoFileChosenText});
    typed.ChooseFile("  " + pdf.string() + " ");
    EXPECT_EQ(typed.m_file, pdf.string());
    EXPECT_TRUE(typed.m_viewerEnabled);
    typed.Verify();
    EXPECT_EQ(typed.m_boxes.status, kFileNotSignedText);
    typed.ChooseFile("");
    typed.Verify();
    EXPECT_EQ(typed.m_boxes.status, kNoFileChosenText);
    EXPECT_FALSE(typed.m_viewerEnabled);
}

// ---- a batch says what it did

// One file chosen under two names (a link to it, a second name of it, a
// second spelling of its path) is signed once, under the name chosen first,
// and the success message says so beside the other name; Pack And Go is
// offered each file once and packs it whole.
TEST_F(VerifyFilesTest, AFileChosenUnderTwoNamesIsSignedOnceAndSaidSo) {
    const struct {
        const char* name;
        std::function<void(const fs::path& file, const fs::path& other)> make;
    } ways[] = {
        {"a symbolic link", [](const fs::path& file, const fs::path& other) { fs::create_symlink(file, other); }},
        {"a hard link", [](const fs::path& file, const fs::path& other) { fs::create_hard_link(file, other); }},
    };
    int number = 0;
    for (const auto& way : ways) {
        for (const char* extension : {".txt", ".pdf"}) {
            SCOPED_TRACE(std::string(way.name) + " to a " + extension);
            const fs::path folder = Work() / ("twice" + std::to_string(++number));
            fs::create_directories(folder);
            const fs::path file = folder / (std::string("plan") + extension);
            if (std::string(extension) == ".pdf")
                WriteBytes(file, MainSheetPdfBytes({"HELAIAN UTAMA\r\n"}, 78));
            else
                WriteBytes(file, "plan text\r\n");
            const fs::path other = folder / (std::string("other") + extension);
            way.make(file, other);
            const std::vector<std::string> chosen = {file.string(), other.string()};
            EXPECT_EQ(SignList(chosen, FileChoice()), 1);
            EXPECT_EQ(TakeMessages(), Texts{file.string() + "\n" +
                                            Format(kSameFileSignedOnceText, other.string().c_str(), file.string().c_str()) +
                                            "\nSigned Successfully !"});
            const std::vector<std::string> packed = SignedFileNames(chosen);
            if (std::string(extension) == ".pdf") {
                const ExternalToolRun pdfsig = RunExternalTool("pdfsig " + ShellQuoted(file));
                EXPECT_NE(pdfsig.output.find("Signature #1"), std::string::npos) << pdfsig.output;
                EXPECT_EQ(pdfsig.output.find("Signature #2"), std::string::npos) << pdfsig.output;
                EXPECT_EQ(packed, Texts{file.string()});
            } else {
                EXPECT_EQ(Judge(file.string() + ".p7s", file).status, 0);
                EXPECT_FALSE(fs::exists(other.string() + ".p7s"));
                EXPECT_EQ(packed, Texts{file.string() + ".p7s"});
            }
            PreparePackFolders();
            EXPECT_EQ(PackAndGo(packed), 1);
            EXPECT_EQ(TakeMessages(),
                      Texts{Format("All the signed files have been zip to %s.zip",
                                   (ThePaths().DataDir() / "signedfiles").string().c_str())});
        }
    }
}

// A disk that fills half-way stops the batch with every file as it was,
// and the message gives the reason once: the file first refused with it,
// then the others it stops, by name.
TEST_F(VerifyFilesTest, ADiskThatFillsHalfWayIsNamedOnce) {
    // The room two signed PDFs take, and half another's.
    const fs::path probe = Pdf("probe.pdf");
    ASSERT_EQ(SignList({probe.string()}, FileChoice()), 1);
    TakeMessages();
    const long long signedSize = static_cast<long long>(fs::file_size(probe));
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) files.push_back(Pdf("full" + std::to_string(i) + ".pdf").string());
    std::map<std::string, std::string> before;
    for (const std::string& file : files) before[file] = ReadFileBytes(file);
    {
        FailingFileOps ops;
        ops.diskRoom = signedSize * 5 / 2;
        ScopedFileOps scoped(&ops);
        EXPECT_EQ(SignList(files, FileChoice()), 0);
    }
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 1u);
    const std::string& text = texts[0];
    const size_t first = text.find(" cannot be signed.");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(" cannot be signed.", first + 1), std::string::npos) << text;  // once
    EXPECT_NE(text.find("\nReason: write failed: No space left on device\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nThe same reason stops these 3 files:\n" + files[3] + "\n" + files[4] + "\n" + files[5] +
                        "\nNone of the 6 files was signed."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.rfind(Format(kStatusPdfNotSigned, files[2].c_str()), 0), 0u) << text;
    for (const std::string& file : files) {
        EXPECT_EQ(ReadFileBytes(file), before[file]) << file;
        EXPECT_FALSE(fs::exists(file + ".p7s")) << file;
    }
}

// A file written through a shared memory map keeps its times: its state
// cannot tell it changed after it was verified, its bytes do. Written
// while it is packed, it is left out and named, the rest packed.
TEST_F(VerifyFilesTest, AFileChangedThroughAMemoryMapWhileItIsPackedIsLeftOut) {
    const std::vector<std::string> names = ThreeSignedFiles(Work() / "set");
    const std::string bytes = "II*" + BinaryBytes(20u << 20);
    const fs::path big = WriteContent("a-big.tif", bytes);
    ASSERT_EQ(SignList({big.string()}, FileChoice()), 1);
    TakeMessages();
    std::vector<std::string> listed = names;
    listed.push_back(big.string() + ".p7s");
    PreparePackFolders();

    // The page written is made dirty before the pack: a later write to it
    // through the map leaves the file's times as they are.
    const int fd = ::open(big.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    void* mapped = ::mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* at = static_cast<char*>(mapped) + bytes.size() - 100;  // read late in the pack
    *at = bytes[bytes.size() - 100];
    FakeFrameService frame;
    bool sameState = false;
    int changes = 0;
    frame.m_onStep = [&](int) {
        if (changes++ > 0) return;
        const std::optional<signpack::FileState> was = signpack::StateOf(big);
        *at = static_cast<char>(*at ^ 0x5a);
        sameState = was && was == signpack::StateOf(big);
    };
    EXPECT_EQ(PackAndGo(listed), 0);
    ::munmap(mapped, bytes.size());
    ::close(fd);
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(sameState);  // the file's state said nothing
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(big.string() + ".p7s (a-big.tif changed after it was verified)"), std::string::npos)
        << texts[0];
    EXPECT_EQ(ZipInfo(signpack::ArchivePath()),
              "vlxdata/sign/a.pdf\nvlxdata/sign/b.tif\nvlxdata/sign/b.tif.p7s\nvlxdata/sign/c.vlx\n"
              "vlxdata/sign/c.vlx.p7s\n");
}

// The archive takes a file's bytes only when they are the bytes its
// signature vouches for, wherever in the file a byte changed: a signed
// file, a PDF's signed ranges and the signature between them. Its state is
// given as it stands after the change, as a write through a memory map
// leaves it.
TEST_F(VerifyFilesTest, TheArchiveTakesOnlyTheBytesASignatureVouchesFor) {
    const fs::path tif = WriteContent("vouched.tif", "II*" + BinaryBytes(70000));
    const fs::path pdf = Pdf("vouched.pdf");
    ASSERT_EQ(SignList({tif.string(), pdf.string()}, FileChoice()), 1);
    TakeMessages();
    std::unique_ptr<SignatureVerifier> verifier = SignatureVerifier::Create();
    ASSERT_TRUE(verifier->VerifySignature(tif.string() + ".p7s", tif.string()));
    const std::optional<SignedBytes> tifBytes = verifier->GetSignedBytes();
    int isSigned = 0;
    ASSERT_EQ(verifier->VerifySignedPdf(pdf.string(), isSigned), 0);
    const std::optional<SignedBytes> pdfBytes = verifier->GetSignedBytes();
    ASSERT_TRUE(tifBytes && pdfBytes);
    ASSERT_EQ(pdfBytes->ranges.size(), 2u);
    const std::uint64_t gap = pdfBytes->ranges[0].length;
    const std::string tifOriginal = ReadFileBytes(tif);
    const std::string pdfOriginal = ReadFileBytes(pdf);
    const struct {
        const char* name;
        fs::path file;
        const SignedBytes* vouched;
        std::int64_t changedAt;  // -1: no change
    } cases[] = {
        {"a signed file as verified", tif, &*tifBytes, -1},
        {"a byte of a signed file", tif, &*tifBytes, 65000},
        {"a PDF as verified", pdf, &*pdfBytes, -1},
        {"a byte of a PDF's first range", pdf, &*pdfBytes, 20},
        {"a digit of a PDF's signature", pdf, &*pdfBytes, static_cast<std::int64_t>(gap + 7)},
        {"a byte of a PDF's second range", pdf, &*pdfBytes,
         static_cast<std::int64_t>(pdfBytes->ranges[1].offset + pdfBytes->ranges[1].length / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.file == tif ? tifOriginal : pdfOriginal;
        if (c.changedAt >= 0) {
            char& byte = bytes[static_cast<size_t>(c.changedAt)];
            byte = byte == '0' ? '1' : (std::isxdigit(static_cast<unsigned char>(byte)) ? '0' : static_cast<char>(byte ^ 1));
        }
        WriteBytes(c.file, bytes);
        signpack::ArchiveEntry entry{c.file, "vlxdata/sign/" + c.file.filename().string(), false,
                                     signpack::StateOf(c.file), std::make_shared<const SignedBytes>(*c.vouched)};
        std::string error;
        fs::path changed;
        const bool written = signpack::WriteArchive({entry}, Work() / "vouched.zip", error, &changed);
        EXPECT_EQ(written, c.changedAt < 0) << error;
        EXPECT_EQ(changed, c.changedAt < 0 ? fs::path() : c.file);
    }
}

// A PDF signed twice holds both signatures; the archive takes it whole,
// and a signature file rewritten while the pack is made goes in as it was
// verified.
TEST_F(VerifyFilesTest, APdfSignedTwiceAndASignatureRewrittenDuringThePackArePackedAsVerified) {
    const fs::path pdf = Pdf("twice.pdf");
    ASSERT_EQ(SignList({pdf.string()}, FileChoice()), 1);
    ASSERT_EQ(SignList({pdf.string()}, FileChoice()), 1);
    TakeMessages();
    const ExternalToolRun pdfsig = RunExternalTool("pdfsig " + ShellQuoted(pdf));
    EXPECT_NE(pdfsig.output.find("Signature #2"), std::string::npos) << pdfsig.output;
    const fs::path tif = WriteContent("rewritten.tif", "II*" + BinaryBytes(30u << 20));
    ASSERT_EQ(SignList({tif.string()}, FileChoice()), 1);
    TakeMessages();
    const std::string signature = ReadFileBytes(tif.string() + ".p7s");
    for (const std::string& file : {pdf.string(), tif.string(), tif.string() + ".p7s"})
        ASSERT_EQ(RunExternalTool("touch -d '2021-03-04 10:20:30' " + ShellQuoted(file)).status, 0);
    PreparePackFolders();
    FakeFrameService frame;
    int steps = 0;
    frame.m_onStep = [&](int) {
        if (steps++ == 0) WriteBytes(tif.string() + ".p7s", "not a signature");
    };
    EXPECT_EQ(PackAndGo({pdf.string(), tif.string() + ".p7s"}), 1);
    EXPECT_GT(steps, 0);
    TakeMessages();
    EXPECT_EQ(ZipInfo(signpack::ArchivePath()),
              "vlxdata/sign/rewritten.tif\nvlxdata/sign/rewritten.tif.p7s\nvlxdata/sign/twice.pdf\n");
    const fs::path out = Work() / "unpacked";
    fs::create_directories(out);
    ASSERT_EQ(RunExternalTool("cd " + ShellQuoted(out) + " && unzip -q " + ShellQuoted(signpack::ArchivePath())).status, 0);
    EXPECT_EQ(ReadFileBytes(out / "vlxdata/sign/rewritten.tif.p7s"), signature);
    // Each entry keeps its file's time, the signature's as it was verified.
    const ExternalToolRun times = RunExternalTool(
        "python3 -c \"import sys, zipfile; print([i.date_time[:3] for i in zipfile.ZipFile(sys.argv[1]).infolist()])\" " +
        ShellQuoted(signpack::ArchivePath()));
    EXPECT_EQ(times.output, "[(2021, 3, 4), (2021, 3, 4), (2021, 3, 4)]\n");
    EXPECT_EQ(ReadFileBytes(out / "vlxdata/sign/twice.pdf"), ReadFileBytes(pdf));
}

}  // namespace
