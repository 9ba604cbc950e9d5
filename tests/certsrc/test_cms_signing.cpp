// Signatures the component writes, judged by openssl's own CMS
// verification, and signatures openssl writes, verified by the component.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SigningFixture.h"
#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// Drives a signer and a verifier, both held by the fixture, over files in the fixture's work
// folder. Attached signatures go to a .p7m beside the file and detached ones to a .p7s, and
// openssl's exit code and output decide whether they hold. The parameterized tests run over the
// sizes listed below; the others cover the kinds of P12, batches, failed writes, unreadable input
// and changed content. Signer and verifier keep a status from their last call, so a test reads it
// before making the next one.
struct ContentCase {
    const char* name;
    size_t size;
};

// An empty file, a small binary one holding every byte value and line ends
// of both kinds (nothing may be translated), and a large one.
const ContentCase kContents[] = {
    {"empty.tif", 0},
    {"plan.tif", 70000},
    {"large.tif", 50u * 1024 * 1024},
};

class JudgedSigning : public SigningTest, public ::testing::WithParamInterface<ContentCase> {};

// gtest takes only letters, digits and underscores in a case name, so the name is cut at the dot:
// "plan.tif" gives "plan".
std::string CaseName(const ::testing::TestParamInfo<ContentCase>& info) {
    std::string name = info.param.name;
    return name.substr(0, name.find('.'));
}

}  // namespace

TEST_P(JudgedSigning, OpensslAcceptsAttachedSignatureAndGivesBackTheContent) {
    // The extra line ends make 70000 bytes into 70004. A size of zero gets none, so the empty case
    // stays truly empty.
    const std::string bytes = BinaryBytes(GetParam().size) + (GetParam().size ? "\r\n\n\r" : "");
    const fs::path file = WriteContent(GetParam().name, bytes);
    const std::string p7m = file.string() + ".p7m";

    ASSERT_TRUE(m_signer->SignAttached(file.string(), p7m, P12())) << m_signer->GetStatus();
    EXPECT_EQ(m_signer->GetStatus(), "Success");

    const fs::path out = Work() / "out.bin";
    // No content file is handed over: the signature carries it, and openssl writes what it
    // extracts to out.
    const ExternalToolRun judged = Judge(p7m, {}, out);
    ASSERT_EQ(judged.status, 0) << judged.output;
    EXPECT_NE(judged.output.find("Verification successful"), std::string::npos) << judged.output;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch, up to
    // 50 MB each.
    EXPECT_TRUE(ReadFileBytes(out) == bytes) << "the content given back differs";

    // Streamed: BER with indefinite lengths (empty content cannot be).
    const std::string written = ReadFileBytes(p7m);
    // Both leading bytes are indexed below, so a shorter file has to stop the test here.
    ASSERT_GE(written.size(), 2u);
    // 0x30 is the ASN.1 tag of a SEQUENCE, the outermost element of a CMS file.
    EXPECT_EQ(static_cast<unsigned char>(written[0]), 0x30);
    if (GetParam().size > 0) {
        // 0x80 in the length position announces an indefinite length; a definite one never uses
        // that byte.
        EXPECT_EQ(static_cast<unsigned char>(written[1]), 0x80);
    }

    ASSERT_TRUE(m_verifier->VerifySignature(p7m, file.string())) << m_verifier->GetStatus();
    EXPECT_EQ(m_verifier->GetErrorFlag(), 0);
}

TEST_P(JudgedSigning, OpensslAcceptsDetachedSignatureWithItsContent) {
    const fs::path file = WriteContent(GetParam().name, BinaryBytes(GetParam().size));
    // Both statuses are printed because signing is the signer's work and saving a signature is the
    // verifier's.
    ASSERT_TRUE(SignAndSave(file, P12())) << m_signer->GetStatus() << m_verifier->GetStatus();
    const fs::path p7s = file.string() + ".p7s";

    // A detached signature holds only the digest of the content, so openssl needs the file itself
    // as well.
    const ExternalToolRun judged = Judge(p7s, file);
    ASSERT_EQ(judged.status, 0) << judged.output;
    EXPECT_NE(judged.output.find("Verification successful"), std::string::npos) << judged.output;

    ASSERT_TRUE(m_verifier->VerifySignature(p7s.string(), file.string())) << m_verifier->GetStatus();
    EXPECT_EQ(m_verifier->GetStatus(), "Success");
    // Signers are asked for by number, and the only signer here is number 1.
    EXPECT_EQ(m_verifier->GetSignerName(1), kSignerName);
}

// Each TEST_P above runs once for each entry of kContents, so two tests and three contents give
// six runs.
INSTANTIATE_TEST_SUITE_P(Contents, JudgedSigning, ::testing::ValuesIn(kContents), CaseName);

TEST_F(SigningTest, SignatureHoldsSha256SigningTimeAndTheChain) {
    const fs::path file = WriteContent("plan.tif", "plan");
    ASSERT_TRUE(SignAndSave(file, P12()));
    // -cmsout -print dumps the structure without verifying it, so the checks below are searches in
    // that text.
    const ExternalToolRun printed =
        RunExternalTool("openssl cms -cmsout -print -inform DER -in " + ShellQuoted(file.string() + ".p7s"));
    ASSERT_EQ(printed.status, 0) << printed.output;
    EXPECT_NE(printed.output.find("sha256"), std::string::npos);
    EXPECT_NE(printed.output.find("signingTime"), std::string::npos);
    EXPECT_NE(printed.output.find("CN=Ahmad Surveyor"), std::string::npos);
    EXPECT_NE(printed.output.find("CN=Test Root CA"), std::string::npos) << "the CA is not carried";
    // openssl prints <ABSENT> for an optional field that is not there; with the content inside,
    // eContent would show its bytes.
    EXPECT_NE(printed.output.find("eContent: <ABSENT>"), std::string::npos) << "not detached";
}

TEST_F(SigningTest, LegacyAndTokenP12SignAsTheModernOne) {
    const fs::path file = WriteContent("plan.tif", BinaryBytes(1000));
    // RC2 and 3DES, as older tools write them.
    ASSERT_TRUE(SignAndSave(file, P12("signer-legacy.p12"))) << m_signer->GetStatus();
    EXPECT_EQ(Judge(file.string() + ".p7s", file).status, 0);

    // The token's copy comes as bytes, never as a file.
    fs::remove(file.string() + ".p7s");
    // The .p7s of the first half is gone by now, so the judging below can only read the signature
    // made from these bytes.
    ASSERT_TRUE(SignAndSave(file, CertificateSource::P12Bytes(ReadFileBytes(Pki().File("signer.p12")),
                                                             kP12Password)))
        << m_signer->GetStatus();
    EXPECT_EQ(Judge(file.string() + ".p7s", file).status, 0);
}

// Files others sign: attached (with definite lengths and streamed) and
// detached, each as openssl cms -sign writes it.
TEST_F(SigningTest, VerifiesWhatOpensslSigned) {
    const fs::path file = WriteContent("report.tif", BinaryBytes(300000));
    // -binary stops openssl from turning line ends into CRLF before hashing, which would give a
    // digest that the bytes on disk do not have.
    const std::string common = "cms -sign -binary -md sha256 -signer signer.pem -inkey signer.key "
                               "-certfile ca.pem -outform DER -in " + ShellQuoted(file);
    // Pairs an output name with the options that produce that form. Without -nodetach, openssl
    // leaves the content out.
    struct Made {
        const char* name;
        const char* options;
    };
    for (const Made& made : {Made{"attached.p7m", "-nodetach"}, Made{"streamed.p7m", "-nodetach -stream"},
                             Made{"detached.p7s", ""}}) {
        SCOPED_TRACE(made.name);
        const fs::path signature = Work() / made.name;
        const ExternalToolRun signedRun =
            Pki().OpenSsl(common + " " + made.options + " -out " + ShellQuoted(signature));
        ASSERT_EQ(signedRun.status, 0) << signedRun.output;
        EXPECT_TRUE(m_verifier->VerifySignature(signature.string(), file.string())) << m_verifier->GetStatus();
        EXPECT_EQ(m_verifier->GetErrorFlag(), 0);
        EXPECT_EQ(m_verifier->GetSignerName(1), kSignerName);
        EXPECT_FALSE(m_verifier->GetSigningTime(1).empty());
    }
    // Makes sure the streamed sample really has an indefinite length; otherwise it would only
    // repeat the attached case.
    EXPECT_EQ(static_cast<unsigned char>(ReadFileBytes(Work() / "streamed.p7m")[1]), 0x80);

    // Their detached signature no longer matches a changed file.
    WriteBytes(file, BinaryBytes(299999) + "x");
    // The changed file is still 300000 bytes long (299999 and one more), so the size cannot give
    // the change away and the digest has to.
    EXPECT_FALSE(m_verifier->VerifySignature((Work() / "detached.p7s").string(), file.string()));
    EXPECT_EQ(m_verifier->GetStatus(), "The signature does not match the file.");
}

TEST_F(SigningTest, SignFilesWritesDetachedSignaturesAndLeavesPdfsForTheInPlaceSigner) {
    const fs::path tif = WriteContent("plan.tif", BinaryBytes(5000));
    const fs::path job = WriteContent("job.vlx", BinaryBytes(7000));
    const fs::path pdf = WriteContent("sheet.pdf", "%PDF-1.4\n%%EOF\n");

    EXPECT_TRUE(m_signer->SignFiles({tif.string(), job.string()}, P12())) << m_signer->GetStatus();
    EXPECT_EQ(m_signer->GetStatus(), "Success");
    for (const fs::path& file : {tif, job}) {
        EXPECT_EQ(Judge(file.string() + ".p7s", file).status, 0) << file;
        EXPECT_TRUE(m_verifier->VerifySignature(file.string() + ".p7s", file.string()));
    }

    // A file that is missing stops the batch before any file is signed;
    // the status names it and says nothing was signed.
    fs::remove(tif.string() + ".p7s");
    const std::string missing = (Work() / "gone.tif").string();
    EXPECT_FALSE(m_signer->SignFiles({missing, tif.string()}, P12()));
    // The count covers the whole batch, the readable file as well as the missing one.
    EXPECT_EQ(m_signer->GetStatus(), "The file " + missing + " cannot be read.\nNone of the 2 files was signed.");
    // The earlier .p7s was removed above, so one found here could only come from the refused
    // batch.
    EXPECT_FALSE(fs::exists(tif.string() + ".p7s"));

    EXPECT_FALSE(m_signer->SignFiles({pdf.string()}, P12()));
    EXPECT_EQ(m_signer->GetStatus(), "The PDF file " + pdf.string() + " cannot be signed.");
    // The refused PDF must keep its bytes, and it must not get a .p7s as a substitute either.
    EXPECT_EQ(ReadFileBytes(pdf), "%PDF-1.4\n%%EOF\n");
    EXPECT_FALSE(fs::exists(pdf.string() + ".p7s"));
}

TEST_F(SigningTest, FailedWriteLeavesNoHalfSignatureAndKeepsTheOldOne) {
    // Large enough to need more than one write, so that the second one can be made to fail.
    const fs::path file = WriteContent("plan.tif", BinaryBytes(3u * 1024 * 1024));
    const std::string p7m = file.string() + ".p7m";
    WriteBytes(p7m, "older signature");
    {
        FailingFileOps ops;
        ops.failWriteNumber = 2;  // well into the content
        // The failing operations are in force only until this block ends. Declared after ops,
        // scoped is destroyed first and never outlives the object it points to.
        ScopedFileOps scoped(&ops);
        EXPECT_FALSE(m_signer->SignAttached(file.string(), p7m, P12()));
    }
    EXPECT_EQ(m_signer->GetStatus(), "The file " + p7m + " cannot be written.");
    EXPECT_EQ(ReadFileBytes(p7m), "older signature");
    int entries = 0;
    // Each regular file adds 1. The two expected are plan.tif and the older .p7m; a leftover
    // temporary file would make it three.
    for (const auto& entry : fs::directory_iterator(Work())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 2) << "a temporary file was left behind";

    // SaveSignature the same way.
    std::optional<DetachedSignature> signature = m_signer->SignDetached(file.string(), P12());
    // The signature is dereferenced below. It is made before the failing operations are installed,
    // so only the saving can fail.
    ASSERT_TRUE(signature);
    FailingFileOps ops;
    // Writing works this time and the rename fails, so finding no .p7s shows that the bytes do not
    // go straight to the final name.
    ops.failRename = true;
    ScopedFileOps scoped(&ops);
    const std::string p7s = file.string() + ".p7s";
    EXPECT_FALSE(m_verifier->SaveSignature(*signature, p7s));
    EXPECT_EQ(m_verifier->GetStatus(), "The file " + p7s + " cannot be written.");
    EXPECT_FALSE(fs::exists(p7s));
}

TEST_F(SigningTest, UnreadableAndUnsignedFilesAreToldApart) {
    const fs::path file = WriteContent("plan.tif", "plan");
    const std::string missing = (Work() / "none.tif").string();
    EXPECT_FALSE(m_signer->SignAttached(missing, missing + ".p7m", P12()));
    EXPECT_EQ(m_signer->GetStatus(), "The file " + missing + " cannot be read.");
    EXPECT_FALSE(fs::exists(missing + ".p7m"));

    EXPECT_FALSE(m_verifier->VerifySignature(missing + ".p7m", missing));
    // Signature and content are both missing here, and the status names the signature.
    EXPECT_EQ(m_verifier->GetStatus(), "The file " + missing + ".p7m cannot be read.");
    EXPECT_NE(m_verifier->GetErrorFlag(), 0);

    // This file can be read but is no CMS structure, so it has to get another status than the
    // missing one.
    const fs::path notSigned = WriteContent("plan.tif.p7s", BinaryBytes(2000));
    EXPECT_FALSE(m_verifier->VerifySignature(notSigned.string(), file.string()));
    EXPECT_EQ(m_verifier->GetStatus(), "The file holds no signature.");
    EXPECT_NE(m_verifier->GetErrorFlag(), 0);
    EXPECT_EQ(m_verifier->GetSignerName(1), "");
    // Asking for a signer that does not exist gives an empty name and leaves the status of the
    // failed verification in place.
    EXPECT_EQ(m_verifier->GetStatus(), "The file holds no signature.");

    // A detached signature whose content file is gone.
    fs::remove(notSigned);
    ASSERT_TRUE(SignAndSave(file, P12()));
    fs::remove(file);
    // The signature is readable this time, so the status has to name the content file instead.
    EXPECT_FALSE(m_verifier->VerifySignature(file.string() + ".p7s", file.string()));
    EXPECT_EQ(m_verifier->GetStatus(), "The file " + file.string() + " cannot be read.");
}

TEST_F(SigningTest, ShowCertificateDescribesTheP12sCertificate) {
    const std::string text = m_signer->ShowCertificate(P12());
    EXPECT_EQ(m_signer->GetStatus(), "Success");
    // The line end is part of the searched text, so a further field after the address would fail
    // the check.
    EXPECT_NE(text.find("Subject: C=MY, O=Juru Ukur Bersekutu, CN=Ahmad Surveyor, "
                        "emailAddress=ahmad@example.my\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Issuer: C=MY, O=Test Survey Authority, CN=Test Root CA\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Valid from: "), std::string::npos);
    EXPECT_NE(text.find("Valid to: "), std::string::npos);

    // Serial number and fingerprint as openssl gives them.
    const ExternalToolRun x509 =
        Pki().OpenSsl("x509 -in signer.pem -noout -serial -fingerprint -sha256");
    ASSERT_EQ(x509.status, 0) << x509.output;
    // "serial=" is 7 characters long. For "serial=0A1B" the line end is at 11, and 11 - 7 = 4
    // characters are taken.
    const std::string serial = x509.output.substr(7, x509.output.find('\n') - 7);  // "serial="
    // The fingerprint comes last in the output and its hex digits and colons hold no '=', so the
    // last '=' stands right before it.
    const size_t equals = x509.output.rfind('=');
    const std::string fingerprint = x509.output.substr(equals + 1, x509.output.find('\n', equals) - equals - 1);
    EXPECT_NE(text.find("Serial number: " + serial + "\n"), std::string::npos) << text << x509.output;
    EXPECT_NE(text.find("SHA-256 fingerprint: " + fingerprint + "\n"), std::string::npos)
        << text << x509.output;

    // A wrong password gives an empty text, and the reason is found only in the status.
    EXPECT_EQ(m_signer->ShowCertificate(P12("signer.p12", "wrong")), "");
    EXPECT_EQ(m_signer->GetStatus(), "The certificate or its password is not valid.");
}

TEST_F(SigningTest, ChangedContentInsideAnAttachedSignatureFails) {
    const fs::path file = WriteContent("plan.tif", BinaryBytes(3000) + "MARKER" + BinaryBytes(3000));
    const std::string p7m = file.string() + ".p7m";
    ASSERT_TRUE(m_signer->SignAttached(file.string(), p7m, P12()));
    std::string bytes = ReadFileBytes(p7m);
    // The content lies unencoded in the .p7m, so the marker can be found and changed in place.
    const size_t marker = bytes.find("MARKER");
    ASSERT_NE(marker, std::string::npos);
    // One letter replaces another, so all the encoded lengths stay right and only the digest stops
    // matching.
    bytes[marker] = 'N';
    WriteBytes(p7m, bytes);
    EXPECT_FALSE(m_verifier->VerifySignature(p7m, file.string()));
    EXPECT_EQ(m_verifier->GetStatus(), "The signature does not match the file.");
    EXPECT_NE(m_verifier->GetErrorFlag(), 0);
    // openssl has to refuse the same file, which shows that the change broke the signature for any
    // verifier.
    EXPECT_NE(Judge(p7m).status, 0);
}
