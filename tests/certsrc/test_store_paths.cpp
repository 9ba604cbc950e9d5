// Whose word a signature's judgement takes: the path from the signer to a
// certificate the store trusts, through the issuers the store and the
// signature give, every certificate on it judged by the store's lists,
// whatever the sender put in the .p12 and in whatever order; and the store's
// readers over the shapes of file that hide a list (a byte-order mark, a
// BEGIN marker inside a line, a DER object cut short).

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SigningFixture.h"
#include "certsrc/src/FileVerification.h"
#include "certsrc/src/OpenSsl.h"
#include "certsrc/src/SigningTypes.h"
#include "platform/Fakes.h"
#include "platform/Format.h"

namespace fs = std::filesystem;

namespace store_paths {

// Two roots and a cross certificate, made once per run:
//   rootA.pem   the root the store trusts
//   rootB.pem   a second root, self-signed, the store does not trust
//   cross.pem   root B's name and key, issued by root A
//   crossOld.pem the same, issued by root A earlier and expired since
//   sub.pem     a sub CA issued by root B
//   leaf.pem    a signer issued by the sub CA (leaf.key its key)
// and root A's lists: revoked.crl names the cross certificate
// (keyCompromise), clean.crl nothing, selfRevoked.crl root A itself
// (keyCompromise); rootB.crl and sub.crl name nothing.
class CrossPki : public PkiFolder {
public:
    static const CrossPki& Get() {
        static CrossPki pki;
        return pki;
    }

private:
    CrossPki() : PkiFolder("vlx-pki-cross") { Make(); }

    void Make() {
        WriteBytes(File("ext.cnf"), R"([v3_ca]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[signer]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, nonRepudiation
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
)");
        std::string lists = "[crl]\nauthorityKeyIdentifier = keyid\n";
        for (const char* ca : {"rootA", "rootB", "sub"}) {
            lists += std::string("[") + ca + "]\ndatabase = " + ca + ".idx\ncrlnumber = " + ca +
                     ".num\ncertificate = " + ca + ".pem\nprivate_key = " + ca +
                     ".key\ndefault_md = sha256\ndefault_crl_days = 30\ncrl_extensions = crl\n"
                     "new_certs_dir = .\nserial = " + ca + ".srl\npolicy = anyName\nunique_subject = no\n";
            WriteBytes(File(std::string(ca) + ".idx"), "");
            WriteBytes(File(std::string(ca) + ".srl"), "76\n");
            WriteBytes(File(std::string(ca) + ".num"), "1000\n");
        }
        // Root A's list that names root A itself, kept apart from the others.
        lists += "[rootAself]\ndatabase = rootAself.idx\ncrlnumber = rootA.num\ncertificate = rootA.pem\n"
                 "private_key = rootA.key\ndefault_md = sha256\ndefault_crl_days = 30\ncrl_extensions = crl\n";
        WriteBytes(File("rootAself.idx"), "");
        WriteBytes(File("ca.cnf"), lists + "[anyName]\ncommonName = supplied\n");
        for (const char* root : {"rootA", "rootB"})
            Run(std::string("req -x509 -newkey rsa:2048 -nodes -keyout ") + root + ".key -out " + root +
                ".pem -days 3650 -subj '/C=MY/CN=Cross Test " + root +
                "' -addext 'basicConstraints=critical,CA:true' -addext 'keyUsage=critical,keyCertSign,cRLSign'");
        // Root B's name and key, vouched for by root A.
        Run("req -new -key rootB.key -out cross.csr -subj '/C=MY/CN=Cross Test rootB'");
        Run("x509 -req -in cross.csr -CA rootA.pem -CAkey rootA.key -set_serial 0x77 -days 365 -extfile ext.cnf "
            "-extensions v3_ca -out cross.pem");
        // The same, vouched for a year that is over.
        Run("ca -config ca.cnf -name rootA -batch -notext -preserveDN -startdate 20200101000000Z -enddate "
            "20210101000000Z -in cross.csr -extfile ext.cnf -extensions v3_ca -out crossOld.pem");
        Run("req -new -newkey rsa:2048 -nodes -keyout sub.key -out sub.csr -subj '/C=MY/CN=Cross Test Sub CA'");
        Run("x509 -req -in sub.csr -CA rootB.pem -CAkey rootB.key -set_serial 0x88 -days 365 -extfile ext.cnf "
            "-extensions v3_ca -out sub.pem");
        Run("req -new -newkey rsa:2048 -nodes -keyout leaf.key -out leaf.csr -subj '/C=MY/CN=Cross Surveyor'");
        Run("x509 -req -in leaf.csr -CA sub.pem -CAkey sub.key -set_serial 0x99 -days 365 -extfile ext.cnf "
            "-extensions signer -out leaf.pem");
        Run("ca -config ca.cnf -name rootA -gencrl -out clean.crl");
        Run("ca -config ca.cnf -name rootA -revoke cross.pem -crl_reason keyCompromise");
        Run("ca -config ca.cnf -name rootA -gencrl -out revoked.crl");
        Run("ca -config ca.cnf -name rootAself -revoke rootA.pem -crl_reason keyCompromise");
        Run("ca -config ca.cnf -name rootAself -gencrl -out selfRevoked.crl");
        Run("ca -config ca.cnf -name rootB -gencrl -out rootB.crl");
        Run("ca -config ca.cnf -name sub -gencrl -out sub.crl");
    }
};

// One shape of .p12: the certificates beside the signer's, in order.
struct P12Shape {
    const char* name;
    std::vector<std::string> chain;
};
const P12Shape kShapes[] = {
    {"sub CA and cross certificate", {"sub", "cross"}},
    {"root B's self-signed copy after the cross certificate", {"sub", "cross", "rootB"}},
    {"root B's self-signed copy before the cross certificate", {"sub", "rootB", "cross"}},
    {"root B's self-signed copy first", {"rootB", "sub", "cross"}},
    {"root A besides", {"sub", "cross", "rootA"}},
    {"every certificate, root A first", {"rootA", "rootB", "cross", "sub"}},
    {"wrong order", {"cross", "sub"}},
    {"the signer alone", {}},
};

class StorePathTest : public SigningTest {
protected:
    void SetUp() override {
        SigningTest::SetUp();
        ASSERT_TRUE(Cross().Error().empty()) << "the cross-certified PKI could not be made:\n" << Cross().Error();
        ASSERT_TRUE(certstore::Ensure());
        fs::copy_file(Cross().File("rootA.pem"), certstore::TrustedFolder() / "rootA.pem");
    }
    static const CrossPki& Cross() { return CrossPki::Get(); }

    // root A's list `rootList` and the other CAs' lists in the store.
    void InstallLists(const std::string& rootList) const {
        fs::remove_all(certstore::CrlFolder());
        fs::create_directories(certstore::CrlFolder());
        for (const std::string& list : {rootList, std::string("rootB.crl"), std::string("sub.crl")})
            fs::copy_file(Cross().File(list), certstore::CrlFolder() / list);
    }
    // The shape's .p12 (password kP12Password) and its chain file.
    fs::path MakeP12(const P12Shape& shape, int number) const {
        std::string chain;
        for (const std::string& cert : shape.chain) chain += ReadFileBytes(Cross().File(cert + ".pem"));
        const fs::path chainFile = m_paths.path() / ("chain" + std::to_string(number) + ".pem");
        WriteBytes(chainFile, chain);
        const fs::path p12 = m_paths.path() / ("shape" + std::to_string(number) + ".p12");
        const ExternalToolRun run = Cross().OpenSsl(
            "pkcs12 -export -inkey leaf.key -in leaf.pem " +
            (chain.empty() ? std::string() : "-certfile " + ShellQuoted(chainFile) + " ") + "-passout " +
            ShellQuoted(std::string("pass:") + kP12Password) + " -out " + ShellQuoted(p12));
        EXPECT_EQ(run.status, 0) << run.output;
        return p12;
    }
    // openssl's word on the signer with the shape's certificates beside it.
    std::string OpenSslVerdict(const P12Shape& shape, const std::string& rootList, int number) const {
        std::string command = "verify -crl_check_all -CAfile rootA.pem -CRLfile " + rootList +
                              " -CRLfile rootB.crl -CRLfile sub.crl";
        if (!shape.chain.empty()) command += " -untrusted " + ShellQuoted(m_paths.path() / ("chain" + std::to_string(number) + ".pem"));
        return Cross().OpenSsl(command + " leaf.pem 2>&1").output;
    }

    FakeMessageService m_messages;
};

// The certificate by which root A vouches for root B is revoked in root
// A's list: the signer under root B's sub CA signs nothing with any .p12
// that leads to root A, whatever else it carries (root B's own self-signed
// certificate among it), and a signature it made elsewhere is judged
// revoked on the same path. With the list naming nothing, each such .p12
// signs and its signature verifies. openssl judges the path through the
// cross certificate alike; given root B's copy before it, it stops there
// and trusts nothing, never "OK" where the program finds the path revoked.
TEST_F(StorePathTest, EveryShapeOfP12IsJudgedOnThePathToTheTrustedRoot) {
    const std::string issuerRevoked = "(its issuer Cross Test rootB)";
    int number = 0;
    for (const P12Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ++number;
        const fs::path p12 = MakeP12(shape, number);
        const bool reachesRoot = !shape.chain.empty();
        for (const std::string rootList : {"revoked.crl", "clean.crl"}) {
            SCOPED_TRACE(rootList);
            InstallLists(rootList);
            const bool revoked = rootList == "revoked.crl";
            const std::string verdict = OpenSslVerdict(shape, rootList, number);
            if (!reachesRoot) {
                EXPECT_NE(verdict.find("unable to get local issuer certificate"), std::string::npos) << verdict;
            } else if (revoked) {
                EXPECT_EQ(verdict.find(": OK"), std::string::npos) << verdict;
            }

            // Sign File's judgement of the .p12.
            const fs::path file = WriteContent("plan" + std::to_string(number) + rootList + ".tif", "II*" + BinaryBytes(900));
            const bool signs = SignAndSave(file, CertificateSource::P12File(p12.string(), kP12Password));
            if (reachesRoot && revoked) {
                EXPECT_FALSE(signs);
                EXPECT_NE(m_signer->GetStatus().find(issuerRevoked), std::string::npos) << m_signer->GetStatus();
                EXPECT_NE(m_signer->GetStatus().find("(keyCompromise): nothing was signed."), std::string::npos)
                    << m_signer->GetStatus();
                EXPECT_FALSE(fs::exists(file.string() + ".p7s"));
            } else {
                EXPECT_TRUE(signs) << m_signer->GetStatus();
            }

            // The same .p12's signature made by openssl, as another program
            // would, judged by Verify File.
            const fs::path signature = file.string() + ".p7s";
            fs::remove(signature);
            std::string command = "cms -sign -binary -md sha256 -outform DER -signer leaf.pem -inkey leaf.key";
            if (reachesRoot) command += " -certfile " + ShellQuoted(m_paths.path() / ("chain" + std::to_string(number) + ".pem"));
            ASSERT_EQ(Cross().OpenSsl(command + " -in " + ShellQuoted(file) + " -out " + ShellQuoted(signature)).status, 0);
            VerifyRecord record;
            record.file = signature.string();
            EXPECT_EQ(VerifyFile(record), record.result);
            m_messages.m_calls.clear();
            if (!reachesRoot) {
                EXPECT_EQ(record.result, 0);
                EXPECT_EQ(record.trust, kStatusNotTrusted);
            } else if (revoked) {
                EXPECT_EQ(record.result, 0);
                EXPECT_EQ(record.trust, "Trusted");
                EXPECT_EQ(record.revocation.rfind("The certificate of Cross Test rootB, an issuer of the signer's "
                                                  "certificate, was revoked on ",
                                                  0),
                          0u)
                    << record.revocation;
                EXPECT_NE(record.revocation.find("(keyCompromise)"), std::string::npos) << record.revocation;
            } else {
                EXPECT_EQ(record.result, 1) << record.status;
                EXPECT_EQ(record.trust, "Trusted");
                EXPECT_EQ(record.revocation, kStatusSuccess);
            }
        }
    }
    // openssl agrees on the path through the cross certificate.
    InstallLists("clean.crl");
    EXPECT_NE(OpenSslVerdict(kShapes[0], "clean.crl", 1).find(": OK"), std::string::npos);
    EXPECT_NE(OpenSslVerdict(kShapes[0], "revoked.crl", 1).find("certificate revoked"), std::string::npos);
}

// Root A vouched for root B twice: once for a year that is over, and now.
// openssl takes the issuer that is valid today whichever the sender put
// first, and judges that one by root A's list; so does the program, for
// Sign File and for Verify File alike.
TEST_F(StorePathTest, AnExpiredCrossCertificateBesideAValidOneIsPassedOver) {
    const P12Shape shapes[] = {
        {"expired cross certificate first", {"sub", "crossOld", "cross"}},
        {"expired cross certificate last", {"sub", "cross", "crossOld"}},
    };
    int number = 100;
    for (const P12Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        ++number;
        const fs::path p12 = MakeP12(shape, number);
        for (const std::string rootList : {"revoked.crl", "clean.crl"}) {
            SCOPED_TRACE(rootList);
            InstallLists(rootList);
            const bool revoked = rootList == "revoked.crl";
            const std::string verdict = OpenSslVerdict(shape, rootList, number);
            EXPECT_NE(verdict.find(revoked ? "certificate revoked" : ": OK"), std::string::npos) << verdict;

            const fs::path file = WriteContent("deed" + std::to_string(number) + rootList + ".tif", "II*" + BinaryBytes(700));
            const bool signs = SignAndSave(file, CertificateSource::P12File(p12.string(), kP12Password));
            EXPECT_EQ(signs, !revoked) << m_signer->GetStatus();
            if (revoked) {
                EXPECT_NE(m_signer->GetStatus().find("(its issuer Cross Test rootB)"), std::string::npos)
                    << m_signer->GetStatus();
            }

            const fs::path signature = file.string() + ".p7s";
            fs::remove(signature);
            ASSERT_EQ(Cross().OpenSsl("cms -sign -binary -md sha256 -outform DER -signer leaf.pem -inkey leaf.key "
                                      "-certfile " + ShellQuoted(m_paths.path() / ("chain" + std::to_string(number) + ".pem")) +
                                      " -in " + ShellQuoted(file) + " -out " + ShellQuoted(signature))
                          .status,
                      0);
            VerifyRecord record;
            record.file = signature.string();
            VerifyFile(record);
            m_messages.m_calls.clear();
            EXPECT_EQ(record.trust, "Trusted") << record.status;
            if (revoked) {
                EXPECT_EQ(record.result, 0);
                EXPECT_NE(record.revocation.find("(keyCompromise)"), std::string::npos) << record.revocation;
            } else {
                EXPECT_EQ(record.result, 1) << record.status;
                EXPECT_EQ(record.revocation, kStatusSuccess);
            }
        }
    }
}

// Root A's own list revokes root A: openssl refuses every chain that ends
// there, and so does the program, in signing and in verifying.
TEST_F(StorePathTest, ATrustedRootItsOwnListRevokesIsRevoked) {
    const P12Shape shape{"sub CA and cross certificate", {"sub", "cross"}};
    const fs::path p12 = MakeP12(shape, 120);
    InstallLists("selfRevoked.crl");
    const std::string verdict = OpenSslVerdict(shape, "selfRevoked.crl", 120);
    EXPECT_NE(verdict.find("certificate revoked"), std::string::npos) << verdict;

    const fs::path file = WriteContent("root-revoked.tif", "II*" + BinaryBytes(600));
    EXPECT_FALSE(SignAndSave(file, CertificateSource::P12File(p12.string(), kP12Password)));
    EXPECT_NE(m_signer->GetStatus().find("(its issuer Cross Test rootA)"), std::string::npos) << m_signer->GetStatus();
    EXPECT_NE(m_signer->GetStatus().find("(keyCompromise): nothing was signed."), std::string::npos)
        << m_signer->GetStatus();
    EXPECT_FALSE(fs::exists(file.string() + ".p7s"));

    ASSERT_EQ(Cross().OpenSsl("cms -sign -binary -md sha256 -outform DER -signer leaf.pem -inkey leaf.key -certfile " +
                              ShellQuoted(m_paths.path() / "chain120.pem") + " -in " + ShellQuoted(file) + " -out " +
                              ShellQuoted(file.string() + ".p7s"))
                  .status,
              0);
    VerifyRecord record;
    record.file = file.string() + ".p7s";
    VerifyFile(record);
    m_messages.m_calls.clear();
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.revocation.rfind("The certificate of Cross Test rootA, an issuer of the signer's certificate, "
                                      "was revoked on ",
                                      0),
              0u)
        << record.revocation;
    EXPECT_NE(record.revocation.find("(keyCompromise)"), std::string::npos) << record.revocation;
}

// The path found is the path to the trusted root; the sender's copy of a
// root never ends it, and with no trusted root above the signer the walk
// goes as far as the issuers are known.
TEST_F(StorePathTest, APathEndsOnlyAtACertificateOfTheStore) {
    auto load = [](const std::string& name) {
        ossl::BioPtr in(BIO_new_file(CrossPki::Get().File(name + ".pem").c_str(), "r"));
        return ossl::X509Ptr(in ? PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr) : nullptr);
    };
    const ossl::X509Ptr leaf = load("leaf"), sub = load("sub"), cross = load("cross"), rootA = load("rootA"),
                        rootB = load("rootB");
    ASSERT_TRUE(leaf && sub && cross && rootA && rootB);
    using Certs = std::vector<X509*>;
    const struct {
        const char* name;
        Certs untrusted;
        Certs anchors;
        Certs path;
        bool anchored;
    } cases[] = {
        {"through the cross certificate", {rootB.get(), sub.get(), cross.get()}, {rootA.get()},
         {leaf.get(), sub.get(), cross.get(), rootA.get()}, true},
        {"root B trusted: its own root", {cross.get(), sub.get(), rootB.get()}, {rootA.get(), rootB.get()},
         {leaf.get(), sub.get(), rootB.get()}, true},
        {"no trusted root: as far as known", {sub.get(), rootB.get()}, {rootA.get()},
         {leaf.get(), sub.get(), rootB.get()}, false},
        {"nothing sent", {}, {rootA.get()}, {leaf.get()}, false},
        {"the signer itself trusted", {}, {leaf.get()}, {leaf.get()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ossl::IssuerPath path = ossl::PathToAnchor(leaf.get(), c.untrusted, c.anchors);
        EXPECT_EQ(path.certs, c.path);
        EXPECT_EQ(path.anchored, c.anchored);
    }
}

// ---- the store's readers

class StoreReaderTest : public SigningTest {
protected:
    // The lists read from a folder holding only `bytes` as "lists.crl",
    // and what was named.
    size_t ReadLists(const std::string& bytes, std::vector<std::string>& unread) {
        const fs::path folder = m_paths.path() / "lists";
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteBytes(folder / "lists.crl", bytes);
        ossl::FolderReport report;
        const size_t read = ossl::CrlsInFolder(folder, &report).size();
        unread.clear();
        for (const std::string& name : report.unread) unread.push_back(name.substr((folder / "lists.crl").string().size()));
        return read;
    }
    static std::string Der(const fs::path& pem) {
        ossl::BioPtr in(BIO_new_file(pem.c_str(), "r"));
        ossl::CrlPtr crl(in ? PEM_read_bio_X509_CRL(in.get(), nullptr, nullptr, nullptr) : nullptr);
        unsigned char* der = nullptr;
        const int n = crl ? i2d_X509_CRL(crl.get(), &der) : 0;
        std::string bytes(reinterpret_cast<char*>(der), n > 0 ? static_cast<size_t>(n) : 0);
        OPENSSL_free(der);
        return bytes;
    }
};

// A byte-order mark at a file's start is passed over, as openssl passes it
// over; a "-----BEGIN " that starts no line is a block that could not be
// read, and is named; a DER object cut short is named and the object after
// it read whole, never read with that one's first bytes.
TEST_F(StoreReaderTest, EveryListAFileHoldsIsReadOrNamed) {
    ASSERT_TRUE(CrossPki::Get().Error().empty()) << CrossPki::Get().Error();
    const std::string a = ReadFileBytes(CrossPki::Get().File("revoked.crl"));
    const std::string b = ReadFileBytes(CrossPki::Get().File("rootB.crl"));
    const std::string derA = Der(CrossPki::Get().File("revoked.crl"));
    const std::string derB = Der(CrossPki::Get().File("rootB.crl"));
    ASSERT_FALSE(derA.empty() || derB.empty());
    const std::string bom = "\xEF\xBB\xBF";
    std::string runIn = a;  // its END line run into b's BEGIN
    runIn.erase(runIn.find_last_not_of("\r\n") + 1);
    auto crlf = [](std::string text) {
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
        return text;
    };
    auto utf16 = [](const std::string& text) {
        std::string wide = "\xFF\xFE";
        for (char c : text) wide += std::string{c, '\0'};
        return wide;
    };
    const size_t firstLineEnd = a.find('\n') + 1;  // a's BEGIN line, then b whole inside a
    const std::string nested = a.substr(0, firstLineEnd) + b + a.substr(firstLineEnd);
    constexpr int kOpenSslVaries = -1;
    const struct {
        const char* name;
        std::string bytes;
        size_t read;
        std::vector<std::string> unread;  // after the file's path
        int opensslReads;                 // openssl crl reads the file's first list (a DER list cut
                                          // short: with the next one's first bytes, as its own);
                                          // kOpenSslVaries: not compared
    } cases[] = {
        {"a byte-order mark before one list", bom + a, 1, {}, true},
        {"a byte-order mark before two lists", bom + a + b, 2, {}, true},
        {"a byte-order mark with Windows line ends", bom + "\r\n" + a + b, 2, {}, true},
        {"a BEGIN inside a comment line before the lists", "see the -----BEGIN X509 CRL----- below\n" + a + b, 2,
         {" (block 1)"}, true},
        {"a BEGIN after text on its line, between lists", a + "#-----BEGIN X509 CRL-----\n" + b, 2, {" (block 2)"},
         true},
        // openssl's own verdict here turns on where the list's base64 lines
        // happen to break (it reads some such files and not others), and each
        // run's lists are new.
        {"an END line run into the next BEGIN", runIn + b, 0, {" (block 1)", " (block 2)"}, kOpenSslVaries},
        {"a BEGIN inside a line only", "x -----BEGIN X509 CRL-----\n", 0, {""}, false},
        {"a DER list cut 9 bytes short, joined with the next", derA.substr(0, derA.size() - 9) + derB, 1,
         {" (object 1)"}, true},
        {"a byte-order mark, Windows line ends throughout and text after the lists",
         crlf(bom + a + b + "exported by the CA console\n"), 2, {}, true},
        {"a UTF-16 byte-order mark and text", utf16(a), 0, {""}, false},
        {"a BEGIN after blanks at its line's start, before a list", "  " + a + b, 1, {" (block 1)"}, true},
        {"one list twice", a + a, 2, {}, true},
        {"a list inside another's block", nested, 1, {" (block 1)"}, false},
        {"two DER lists whole", derA + derB, 2, {}, true},
        {"a DER list cut short at the file's end", derB + derA.substr(0, derA.size() - 9), 1, {" (object 2)"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> unread;
        EXPECT_EQ(ReadLists(c.bytes, unread), c.read);
        EXPECT_EQ(unread, c.unread);
        const fs::path file = m_paths.path() / "judged.crl";
        WriteBytes(file, c.bytes);
        const bool der = c.bytes.find("-----BEGIN") == std::string::npos;
        const ExternalToolRun judged = RunExternalTool("openssl crl -noout " + std::string(der ? "-inform DER " : "") +
                                                       "-in " + ShellQuoted(file) + " 2>&1");
        if (c.opensslReads != kOpenSslVaries) {
            EXPECT_EQ(judged.status == 0, c.opensslReads == 1) << judged.output;
        }
    }
}

// The list a byte-order mark hid revokes: the signer it names is refused in
// signing and verifying, as openssl judges it, with an earlier list of the
// same CA after it in the file.
TEST_F(StoreReaderTest, AListAfterAByteOrderMarkRevokes) {
    ASSERT_TRUE(CrossPki::Get().Error().empty()) << CrossPki::Get().Error();
    ASSERT_TRUE(certstore::Ensure());
    fs::copy_file(CrossPki::Get().File("rootA.pem"), certstore::TrustedFolder() / "rootA.pem");
    fs::copy_file(CrossPki::Get().File("rootB.crl"), certstore::CrlFolder() / "rootB.crl");
    fs::copy_file(CrossPki::Get().File("sub.crl"), certstore::CrlFolder() / "sub.crl");
    WriteBytes(certstore::CrlFolder() / "rootA.crl", "\xEF\xBB\xBF" + ReadFileBytes(CrossPki::Get().File("revoked.crl")) +
                                                         ReadFileBytes(CrossPki::Get().File("clean.crl")));
    const ExternalToolRun judged = CrossPki::Get().OpenSsl(
        "verify -crl_check_all -CAfile rootA.pem -CRLfile " + ShellQuoted(certstore::CrlFolder() / "rootA.crl") +
        " -CRLfile rootB.crl -CRLfile sub.crl -untrusted sub.pem -untrusted cross.pem leaf.pem 2>&1");
    EXPECT_NE(judged.output.find("certificate revoked"), std::string::npos) << judged.output;

    std::string chain = ReadFileBytes(CrossPki::Get().File("sub.pem")) + ReadFileBytes(CrossPki::Get().File("cross.pem"));
    const fs::path chainFile = m_paths.path() / "bom-chain.pem";
    WriteBytes(chainFile, chain);
    const fs::path p12 = m_paths.path() / "bom.p12";
    ASSERT_EQ(CrossPki::Get()
                  .OpenSsl("pkcs12 -export -inkey leaf.key -in leaf.pem -certfile " + ShellQuoted(chainFile) +
                           " -passout " + ShellQuoted(std::string("pass:") + kP12Password) + " -out " + ShellQuoted(p12))
                  .status,
              0);
    const fs::path file = WriteContent("bom.tif", "II*" + BinaryBytes(500));
    EXPECT_FALSE(SignAndSave(file, CertificateSource::P12File(p12.string(), kP12Password)));
    EXPECT_NE(m_signer->GetStatus().find("was revoked on"), std::string::npos) << m_signer->GetStatus();
}

}  // namespace store_paths

namespace {

// A chain of `length` certificates below a self-signed root, each issued
// by the one before, with small EC keys (made in memory, quickly).
struct LongChain {
    std::vector<ossl::X509Ptr> certs;  // the root first
    std::vector<EVP_PKEY*> keys;
    ~LongChain() {
        for (EVP_PKEY* key : keys) EVP_PKEY_free(key);
    }
    explicit LongChain(int length) {
        for (int i = 0; i <= length; ++i) {
            EVP_PKEY* key = EVP_EC_gen("P-256");
            keys.push_back(key);
            X509* cert = X509_new();
            X509_set_version(cert, 2);
            ASN1_INTEGER_set(X509_get_serialNumber(cert), i + 1);
            X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
            X509_gmtime_adj(X509_getm_notAfter(cert), 3600 * 24);
            X509_NAME* name = X509_get_subject_name(cert);
            const std::string cn = "Chain " + std::to_string(i);
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()),
                                       -1, -1, 0);
            X509_set_issuer_name(cert, i == 0 ? name : X509_get_subject_name(certs.back().get()));
            X509_set_pubkey(cert, key);
            X509_sign(cert, i == 0 ? key : keys[static_cast<size_t>(i) - 1], EVP_sha256());
            certs.emplace_back(cert);
        }
    }
};

}  // namespace

// The sent certificates come with the file: a chain longer than openssl
// takes reaches no trusted root, however it is built, and the walk up it
// stays shallow.
TEST(IssuerPathTest, AChainLongerThanOpenSslTakesIsNotAnchored) {
    for (const int length : {40, 150}) {
        SCOPED_TRACE(length);
        LongChain chain(length);
        std::vector<X509*> sent;
        for (size_t i = 1; i + 1 < chain.certs.size(); ++i) sent.push_back(chain.certs[i].get());
        std::reverse(sent.begin(), sent.end());
        const ossl::IssuerPath path = ossl::PathToAnchor(chain.certs.back().get(), sent, {chain.certs[0].get()});
        EXPECT_EQ(path.anchored, length < 100);
        if (length < 100) {
            EXPECT_EQ(path.certs.size(), chain.certs.size());
        }
    }
}
