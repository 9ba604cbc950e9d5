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
// as older tools write them) and signer.der.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ExternalTool.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

inline constexpr const char* kP12Password = "Pw-4711-kerangka";
inline constexpr const char* kSignerName =
    "C=MY|O=Juru Ukur Bersekutu|CN=Ahmad Surveyor|E=ahmad@example.my|";

class TestPki {
public:
    const std::filesystem::path& Dir() const { return m_folder.path(); }
    std::filesystem::path File(const std::string& name) const { return Dir() / name; }
    const std::string& Error() const { return m_error; }

    // Runs an openssl command in the PKI folder; its output on failure.
    ExternalToolRun OpenSsl(const std::string& arguments) const {
        return RunExternalTool("cd " + ShellQuoted(Dir()) + " && openssl " + arguments);
    }

    static const TestPki& Get() {
        static TestPki pki;
        return pki;
    }

private:
    TestPki() : m_folder("vlx-pki") { Make(); }

    bool Run(const std::string& arguments) {
        const ExternalToolRun run = OpenSsl(arguments);
        if (run.status != 0 && m_error.empty())
            m_error = "openssl " + arguments + " -> " + std::to_string(run.status) + "\n" + run.output;
        return run.status == 0;
    }

    void Issue(const std::string& name, const std::string& subject, const std::string& dates = "") {
        Run("req -config pki.cnf -new -newkey rsa:2048 -nodes -keyout " + name + ".key -out " + name +
            ".csr -subj '" + subject + "'");
        Run("ca -config pki.cnf -batch -notext " + dates + " -in " + name + ".csr -out " + name + ".pem");
    }

    void Export(const std::string& name, const std::string& chain, const std::string& p12,
                const std::string& extra = "") {
        Run("pkcs12 -export " + extra + " -inkey " + name + ".key -in " + name + ".pem -certfile " +
            chain + " -passout pass:" + kP12Password + " -out " + p12);
    }

    void Make() {
        WriteBytes(File("pki.cnf"), R"([req]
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
[server]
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
[test_ca]
database = index.txt
new_certs_dir = newcerts
serial = serial
crlnumber = crlnumber
certificate = ca.pem
private_key = ca.key
default_md = sha256
default_days = 365
default_crl_days = 30
policy = any_policy
unique_subject = no
preserve = yes
x509_extensions = signer
[any_policy]
countryName = optional
organizationName = optional
commonName = supplied
emailAddress = optional
)");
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
        Run("x509 -in signer.pem -outform DER -out signer.der");
    }

    TempFolder m_folder;
    std::string m_error;
};

// The PKI, failing the test when it could not be made (openssl missing).
#define ASSERT_PKI()                                                                     \
    ASSERT_TRUE(TestPki::Get().Error().empty()) << "the test PKI could not be made:\n" \
                                                << TestPki::Get().Error()
