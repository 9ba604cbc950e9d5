#pragma once
// The signing tests' PKI, made once per test run with the openssl command
// in a temporary folder:
//   ca.pem        the CA (trusted when a test installs it), with ca.crl
//                 listing revoked.pem (keyCompromise), and ca-outdated.crl,
//                 the same list made with past dates (2020)
//   signer        C, O, CN and e-mail, issued by the CA
//   plain         C and CN only
//   stranger      issued by a second CA that no one trusts
//   revoked       issued by the CA, then revoked
//   expired       issued by the CA, valid through 2020 only
//   future        issued by the CA, valid from 2099 only
//   server        issued by the CA for a web server: key encipherment and
//                 TLS server authentication only
//   webserver     issued by the CA for a web server: digital signature and
//                 key encipherment, TLS server authentication only
//   mallory       issued by the CA, CN Mallory, its organisation reading
//                 "X|CN=Ahmad Surveyor|E=ahmad@example.my"
// Each signer has <name>.p12 (AES, as openssl 3 writes it) with the
// password kP12Password, and signer also signer-legacy.p12 (RC2 and 3DES,
// as older tools write them), signer.der, and the .p12 files of
// kAccentedP12s, whose passwords have letters outside ASCII (given to
// openssl in UTF-8, as it takes them).

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ExternalTool.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

inline constexpr const char* kP12Password = "Pw-4711-kerangka";
// A .p12 of signer with a password outside ASCII: the password as openssl
// was given it and as the program hands it on (UTF-8), and its
// Windows-1252 bytes where it has them (another password).
struct AccentedP12 {
    const char* file;
    const char* cp1252;  // empty: a letter Windows-1252 lacks
    const char* utf8;
    const char* how;  // pkcs12 -export's own options
};
inline constexpr AccentedP12 kAccentedP12s[] = {
    {"signer-accented.p12", "p\xE4ssw\xF6rd", "p\xC3\xA4ssw\xC3\xB6rd", ""},
    {"signer-euro.p12", "\x80uro-1", "\xE2\x82\xACuro-1", ""},
    {"signer-euro-legacy.p12", "\x80uro-1", "\xE2\x82\xACuro-1", "-legacy"},
    {"signer-letters.p12", "", "\xC5\x81\xC3\xB3" "d\xC5\xBA\xCE\xA9", ""},  // "ŁódźΩ"
};
inline constexpr const char* kSignerName =
    "C=MY|O=Juru Ukur Bersekutu|CN=Ahmad Surveyor|E=ahmad@example.my|";

// An openssl working folder for a test PKI: the first failed command is
// kept, certificates are issued by the folder's CA (pki.cnf), and pki.cnf
// is put together from the parts below.
class PkiFolder {
public:
    const std::filesystem::path& Dir() const { return m_folder.path(); }
    std::filesystem::path File(const std::string& name) const { return Dir() / name; }
    const std::string& Error() const { return m_error; }

    // Runs an openssl command in the PKI folder; its output on failure.
    ExternalToolRun OpenSsl(const std::string& arguments) const {
        return RunExternalTool("cd " + ShellQuoted(Dir()) + " && openssl " + arguments);
    }

protected:
    explicit PkiFolder(const char* name) : m_folder(name) {}

    bool Run(const std::string& arguments) {
        const ExternalToolRun run = OpenSsl(arguments);
        if (run.status != 0 && m_error.empty())
            m_error = "openssl " + arguments + " -> " + std::to_string(run.status) + "\n" + run.output;
        return run.status == 0;
    }

    // A key and certificate `name` issued by the default CA; `how` adds to
    // the ca command (dates, extensions).
    void Issue(const std::string& name, const std::string& subject, const std::string& how = "") {
        Run("req -config pki.cnf -new -newkey rsa:2048 -nodes -keyout " + name + ".key -out " + name +
            ".csr -subj '" + subject + "'");
        Run("ca -config pki.cnf -batch -notext " + how + " -in " + name + ".csr -out " + name + ".pem");
    }

    // pki.cnf's request, CA and signer sections.
    static constexpr const char* kConfigHead = R"([req]
distinguished_name = req_dn
prompt = no
[req_dn]
CN = unused
[v3_ca]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, nonRepudiation
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
)";
    static constexpr const char* kAnyPolicy = R"([any_policy]
countryName = optional
organizationName = optional
commonName = supplied
emailAddress = optional
)";
    // A CA section: its files start with `prefix`.
    static std::string CaSection(const std::string& section, const std::string& prefix, const std::string& cert,
                                 int days) {
        return "[" + section + "]\ndatabase = " + prefix + "index.txt\nnew_certs_dir = newcerts\nserial = " + prefix +
               "serial\ncrlnumber = " + prefix + "crlnumber\ncertificate = " + cert + ".pem\nprivate_key = " + cert +
               ".key\ndefault_md = sha256\ndefault_days = " + std::to_string(days) +
               "\ndefault_crl_days = 30\npolicy = any_policy\nunique_subject = no\npreserve = yes\n"
               "x509_extensions = signer\n";
    }

    TempFolder m_folder;
    std::string m_error;
};

class TestPki : public PkiFolder {
public:
    static const TestPki& Get() {
        static TestPki pki;
        return pki;
    }

private:
    TestPki() : PkiFolder("vlx-pki") { Make(); }

    void Export(const std::string& name, const std::string& chain, const std::string& p12,
                const std::string& extra = "", const std::string& password = kP12Password) {
        Run("pkcs12 -export " + extra + " -inkey " + name + ".key -in " + name + ".pem -certfile " +
            chain + " -passout " + ShellQuoted("pass:" + password) + " -out " + p12);
    }

    void Make() {
        WriteBytes(File("pki.cnf"), std::string(kConfigHead) + R"([server]
basicConstraints = CA:false
keyUsage = critical, keyEncipherment
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[webserver]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[ca]
default_ca = test_ca
)" + CaSection("test_ca", "", "ca", 365) + kAnyPolicy);
        WriteBytes(File("index.txt"), "");
        WriteBytes(File("serial"), "1000\n");
        WriteBytes(File("crlnumber"), "1000\n");
        std::filesystem::create_directories(File("newcerts"));

        Run("req -config pki.cnf -x509 -extensions v3_ca -newkey rsa:2048 -nodes -keyout ca.key "
            "-out ca.pem -days 3650 -subj '/C=MY/O=Test Survey Authority/CN=Test Root CA'");
        Run("req -config pki.cnf -x509 -extensions v3_ca -newkey rsa:2048 -nodes -keyout ca2.key "
            "-out ca2.pem -days 3650 -subj '/C=MY/O=Unknown Authority/CN=Stranger CA'");

        Issue("signer", "/C=MY/O=Juru Ukur Bersekutu/CN=Ahmad Surveyor/emailAddress=ahmad@example.my");
        Issue("plain", "/C=MY/CN=Siti Juru Ukur");
        Issue("revoked", "/C=MY/O=Juru Ukur Bersekutu/CN=Revoked Surveyor");
        Issue("expired", "/C=MY/O=Juru Ukur Bersekutu/CN=Expired Surveyor",
              "-startdate 20200101000000Z -enddate 20201231000000Z");
        Issue("future", "/C=MY/O=Juru Ukur Bersekutu/CN=Future Surveyor",
              "-startdate 20990101000000Z -enddate 21001231000000Z");
        Issue("server", "/C=MY/O=Web Host/CN=www.example.my", "-extensions server");
        Issue("webserver", "/C=MY/O=Web Host/CN=tls.example.my", "-extensions webserver");
        Issue("mallory", "/C=MY/O=X|CN=Ahmad Surveyor|E=ahmad@example.my/CN=Mallory");
        Run("req -config pki.cnf -new -newkey rsa:2048 -nodes -keyout stranger.key -out stranger.csr "
            "-subj '/C=MY/O=Elsewhere/CN=Stranger Surveyor'");
        Run("x509 -req -in stranger.csr -CA ca2.pem -CAkey ca2.key -CAcreateserial -days 365 "
            "-extfile pki.cnf -extensions signer -out stranger.pem");

        Run("ca -config pki.cnf -revoke revoked.pem -crl_reason keyCompromise");
        Run("ca -config pki.cnf -gencrl -out ca.crl");
        Run("ca -config pki.cnf -gencrl -crl_lastupdate 20200101000000Z -crl_nextupdate 20200201000000Z "
            "-out ca-outdated.crl");

        for (const char* name : {"signer", "plain", "revoked", "expired", "future", "server", "webserver", "mallory"})
            Export(name, "ca.pem", std::string(name) + ".p12");
        Export("stranger", "ca2.pem", "stranger.p12");
        Export("signer", "ca.pem", "signer-legacy.p12", "-legacy");
        for (const AccentedP12& p12 : kAccentedP12s) Export("signer", "ca.pem", p12.file, p12.how, p12.utf8);
        Run("x509 -in signer.pem -outform DER -out signer.der");
    }

};

// The PKI, failing the test when it could not be made (openssl missing).
#define ASSERT_PKI()                                                                     \
    ASSERT_TRUE(TestPki::Get().Error().empty()) << "the test PKI could not be made:\n" \
                                                << TestPki::Get().Error()

// A second PKI for revocation's finer cases, made only by the tests that
// use it, in its own temporary folder (root.pem trusted by those tests):
//   held        issued by the root, put on hold (certificateHold)
//   gone        issued by the root, revoked (keyCompromise)
//   dsigner     issued by the root, revoked (keyCompromise) in base.crl
//   subca       an intermediate CA issued by the root, revoked
//               (cACompromise) in root-subrevoked.crl
//   subsigner   issued by subca, which lists nothing (sub.crl)
// The root's lists, in the order made:
//   old.crl          issued yesterday: held on hold, gone revoked
//   released.crl     neither listed
//   removed.crl      held listed removeFromCRL
//   stillheld.crl    held on hold still
//   base.crl         dsigner revoked; delta.crl its delta, listing nothing
//   holdbase.crl     held on hold; holddelta.crl its delta, held removeFromCRL
//   root-subrevoked.crl  subca revoked
//   tie1-hold.crl, tie2-free.crl, tie3-free.crl, tie4-hold.crl  issued
//                    at one moment, numbered in that order: held on hold,
//                    then not, then not, then on hold again
class RevocationPki : public PkiFolder {
public:
    static const RevocationPki& Get() {
        static RevocationPki pki;
        return pki;
    }

private:
    RevocationPki() : PkiFolder("vlx-pki-rev") { Make(); }

    // Yesterday, or `hours` ago, as UTCTime ("YYMMDDHHMMSSZ").
    static std::string Yesterday(int hours = 24) {
        const std::time_t when = std::time(nullptr) - 3600 * hours;
        std::tm utc{};
        gmtime_r(&when, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%y%m%d%H%M%SZ", &utc);
        return text;
    }

    // The database's line of `serial` made valid ("") or revoked with `reason`.
    void SetState(const std::string& database, const std::string& serial, const std::string& reason) {
        std::string text = ReadFileBytes(File(database));
        std::string out;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            at = end == std::string::npos ? text.size() : end + 1;
            std::vector<std::string> fields;
            for (size_t from = 0;;) {
                const size_t tab = line.find('\t', from);
                fields.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
                if (tab == std::string::npos) break;
                from = tab + 1;
            }
            if (fields.size() == 6 && fields[3] == serial) {
                fields[0] = reason.empty() ? "V" : "R";
                fields[2] = reason.empty() ? "" : m_revokedOn + "," + reason;
                line = fields[0];
                for (size_t i = 1; i < fields.size(); ++i) line += "\t" + fields[i];
            }
            out += line + "\n";
        }
        WriteBytes(File(database), out);
    }

    void GenCrl(const std::string& out, const std::string& extra = "") {
        Run("ca -config pki.cnf -gencrl " + extra + " -out " + out);
    }

    // A delta of the list just made: its number is the base number.
    void GenDelta(const std::string& out) {
        std::string base = ReadFileBytes(File("crlnumber.old"));
        base.erase(base.find_last_not_of("\r\n") + 1);
        const std::string section = "delta_" + base;
        std::ofstream(File("pki.cnf"), std::ios::app)
            << "[" << section << "]\n2.5.29.27 = critical, DER:02:02:" << base.substr(0, 2) << ":" << base.substr(2, 2)
            << "\n";
        GenCrl(out, "-crlexts " + section);
    }

    void Make() {
        m_revokedOn = Yesterday();
        WriteBytes(File("pki.cnf"), std::string(kConfigHead) + "[ca]\ndefault_ca = root_ca\n" +
                                        CaSection("root_ca", "", "root", 365) + CaSection("sub_ca", "sub-", "subca", 300) +
                                        kAnyPolicy);
        for (const char* name : {"index.txt", "sub-index.txt"}) WriteBytes(File(name), "");
        WriteBytes(File("serial"), "1000\n");
        WriteBytes(File("sub-serial"), "2000\n");
        WriteBytes(File("crlnumber"), "1000\n");
        WriteBytes(File("sub-crlnumber"), "1000\n");
        std::filesystem::create_directories(File("newcerts"));

        Run("req -config pki.cnf -x509 -extensions v3_ca -newkey rsa:2048 -nodes -keyout root.key -out root.pem "
            "-days 3650 -subj '/C=MY/O=Revocation Authority/CN=Revocation Root CA'");
        Issue("held", "/C=MY/CN=Held Surveyor");                   // 1000
        Issue("gone", "/C=MY/CN=Gone Surveyor");                   // 1001
        Issue("dsigner", "/C=MY/CN=Delta Surveyor");               // 1002
        Issue("subca", "/C=MY/CN=Test Sub CA", "-extensions v3_ca");  // 1003
        Run("req -config pki.cnf -new -newkey rsa:2048 -nodes -keyout subsigner.key -out subsigner.csr "
            "-subj '/C=MY/CN=Sub Surveyor'");
        Run("ca -config pki.cnf -name sub_ca -batch -notext -in subsigner.csr -out subsigner.pem");
        Run("ca -config pki.cnf -name sub_ca -gencrl -out sub.crl");

        // Each list as the root's database stands after the changes before it
        // (serials: 1000 held, 1001 gone, 1002 dsigner, 1003 subca; "" valid).
        const struct {
            std::vector<std::pair<std::string, std::string>> changes;
            std::string crl;
            const char* kind = "";  // "delta": of the list before; "old": issued yesterday;
                                    // "tied": issued at one moment, 12 hours ago
        } lists[] = {
            {{{"1000", "certificateHold"}, {"1001", "keyCompromise"}}, "old.crl", "old"},
            {{{"1000", ""}, {"1001", ""}}, "released.crl"},
            {{{"1000", "removeFromCRL"}}, "removed.crl"},
            {{{"1000", "certificateHold"}}, "stillheld.crl"},
            {{{"1000", ""}, {"1002", "keyCompromise"}}, "base.crl"},
            {{{"1002", ""}}, "delta.crl", "delta"},
            {{{"1000", "certificateHold"}}, "holdbase.crl"},
            {{{"1000", "removeFromCRL"}}, "holddelta.crl", "delta"},
            {{{"1000", ""}, {"1003", "cACompromise"}}, "root-subrevoked.crl"},
            {{{"1000", "certificateHold"}}, "tie1-hold.crl", "tied"},
            {{{"1000", ""}}, "tie2-free.crl", "tied"},
            {{}, "tie3-free.crl", "tied"},
            {{{"1000", "certificateHold"}}, "tie4-hold.crl", "tied"},
        };
        const std::string tiedAt = Yesterday(12);
        for (const auto& list : lists) {
            for (const auto& [serial, reason] : list.changes) SetState("index.txt", serial, reason);
            const std::string kind = list.kind;
            if (kind == "delta")
                GenDelta(list.crl);
            else
                GenCrl(list.crl, kind == "old"     ? "-crl_lastupdate " + m_revokedOn
                                 : kind == "tied" ? "-crl_lastupdate " + tiedAt
                                                  : "");
        }
    }

    std::string m_revokedOn;
};

#define ASSERT_REVOCATION_PKI()                                                                      \
    ASSERT_TRUE(RevocationPki::Get().Error().empty()) << "the revocation PKI could not be made:\n" \
                                                      << RevocationPki::Get().Error()
