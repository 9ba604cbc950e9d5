// Signing and verifying as an attacker and a careful surveyor would try
// them: a renamed signature beside another file, a web server's
// certificate, an attached PDF signature, certificates outside their
// validity, stale outcomes after a second unpacking, the prepared archive
// kept until a new one is written, and damaged files (a PDF whose /Size
// lies, absurd numbers, an archive that unpacks to a gigabyte, a subject
// whose organisation imitates another signer). openssl, pdfsig and
// pdftotext judge where they can.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SigningFixture.h"
#include "certsrc/src/FileVerification.h"
#include "certsrc/src/MainSheetPdf.h"
#include "certsrc/src/SignedPack.h"
#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/VerifyForms.h"
#include "platform/Fakes.h"
#include "platform/Format.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/FileSystem.h"
#include "support/FailWritesTo.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

class SigningFaultsTest : public SigningTest {
protected:
    void SetUp() override {
        SigningTest::SetUp();
        TrustCa();
        InstallCrl();
        SetLauncher(&m_launcher);
        m_launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        m_launcher.SetRoleProgram(LaunchRole::ImageViewer, "viewer");
    }
    void TearDown() override { SetLauncher(nullptr); }

    Texts TakeMessages() {
        Texts texts = m_messages.Texts();
        m_messages.m_calls.clear();
        return texts;
    }
    VerifyRecord Verify(const fs::path& file) {
        VerifyRecord record;
        record.file = file.string();
        VerifyFile(record);
        return record;
    }
    // A request of the one-file signing dialog for a .p12 file of the PKI.
    static SignRequest Request(const fs::path& file, int attached, const std::string& p12 = "signer.p12") {
        SignRequest request;
        request.file = file.string();
        request.attached = attached;
        request.source = kSignSourceP12;
        request.origin = kSignOriginFile;
        request.certificatePath = TestPki::Get().File(p12).string();
        request.password = SecretText(kP12Password);
        return request;
    }
    SignChoices FileChoices(const std::string& p12 = "signer.p12") {
        SignChoices choices;
        choices.storeSelected = false;
        choices.p12Selected = true;
        choices.fileSelected = true;
        choices.source = kSignSourceP12;
        choices.origin = kSignOriginFile;
        choices.certificatePath = Pki().File(p12).string();
        choices.password = SecretText(kP12Password);
        return choices;
    }
    // a.pdf, b.tif and c.vlx in `folder`, signed with signer.p12; their
    // names as Pack And Go lists them.
    Texts SignedSet(const fs::path& folder) {
        fs::create_directories(folder);
        WriteBytes(folder / "a.pdf", MainSheetPdfBytes({"HELAIAN UTAMA\r\n"}, 78));
        WriteBytes(folder / "b.tif", "II*" + BinaryBytes(4000));
        WriteBytes(folder / "c.vlx", "job" + BinaryBytes(3000));
        const Texts files = {(folder / "a.pdf").string(), (folder / "b.tif").string(), (folder / "c.vlx").string()};
        SignChoices choices = FileChoices();
        EXPECT_EQ(SignFileList(files, choices, m_pin), 1);
        TakeMessages();
        return SignedFileNames(files);
    }

    FakeMessageService m_messages;
    FakeSigningDialogService m_dialogs;
    RecordingLauncher m_launcher;
    SecretText m_pin;
};

// ---- a signature and the file it signs ---------------------------------------

TEST_F(SigningFaultsTest, ARenamedAttachedSignatureDoesNotVouchForTheFileBesideIt) {
    const std::string genuineBytes = "II*genuine plan " + BinaryBytes(3000);
    const fs::path genuine = WriteContent("genuine.tif", genuineBytes);
    const fs::path p7m = genuine.string() + ".p7m";
    ASSERT_TRUE(m_signer->SignAttached(genuine.string(), p7m.string(), P12())) << m_signer->GetStatus();
    const fs::path lot = Work() / "lot99.tif.p7s";
    fs::copy_file(p7m, lot);
    WriteContent("lot99.tif", "II*unsigned lot " + BinaryBytes(500));

    VerifyRecord record = Verify(lot);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.status, kStatusMismatch);
    EXPECT_TRUE(record.signerName.empty());
    EXPECT_EQ(TakeMessages(), Texts{kStatusMismatch});
    // openssl takes it for no detached signature of the file either.
    EXPECT_NE(Judge(lot, Work() / "lot99.tif").status, 0);

    // Beside the very bytes it carries it holds; one byte more and it does not.
    WriteContent("lot99.tif", genuineBytes);
    EXPECT_EQ(Verify(lot).result, 1);
    WriteContent("lot99.tif", genuineBytes + "x");
    EXPECT_EQ(Verify(lot).result, 0);
    // Without the file beside it there is nothing it signs.
    fs::remove(Work() / "lot99.tif");
    EXPECT_EQ(Verify(lot).result, 0);
    TakeMessages();

    // View File of the .p7m shows what was signed, not a file that merely
    // shares the name.
    WriteContent("genuine.tif", "II*swapped in later");
    VerifyForm form;
    form.m_file = p7m.string();
    form.ViewFile();
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    ASSERT_EQ(m_launcher.m_calls[0].args.size(), 1u);
    const std::string shown = m_launcher.m_calls[0].args[0];
    EXPECT_EQ(m_launcher.m_calls[0].program, "viewer");
    EXPECT_NE(fs::path(shown), genuine);
    EXPECT_EQ(fs::path(shown).filename(), "genuine.tif");
    EXPECT_EQ(ReadFileBytes(FsPath(shown)), genuineBytes);
    EXPECT_EQ(TakeMessages(), Texts{});

    // A damaged .p7m shows nothing and says why.
    std::string damaged = ReadFileBytes(p7m);
    damaged[damaged.size() / 2] ^= 0x20;
    WriteBytes(Work() / "damaged.tif.p7m", damaged);
    form.m_file = (Work() / "damaged.tif.p7m").string();
    form.ViewFile();
    EXPECT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(TakeMessages().size(), 1u);
}

TEST_F(SigningFaultsTest, ACertificateNotMeantForSigningSignsNothingAndVerifiesNothing) {
    // A web server's certificate from the trusted CA.
    const fs::path file = WriteContent("web.tif", "II*" + BinaryBytes(1500));
    const fs::path p7s = file.string() + ".p7s";
    ASSERT_TRUE(OpenSslSign(file, "server", p7s));
    const ExternalToolRun judged = Judge(p7s, file);
    EXPECT_NE(judged.status, 0);
    EXPECT_NE(judged.output.find("unsuitable certificate purpose"), std::string::npos) << judged.output;

    const VerifyRecord record = Verify(p7s);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.trust, kStatusSignerNotForSigning);
    EXPECT_EQ(record.status, kStatusSignerNotForSigning);
    EXPECT_EQ(TakeMessages(), Texts{kStatusSignerNotForSigning});

    // The program refuses to sign with it, saying why.
    const fs::path other = WriteContent("other.tif", "II*" + BinaryBytes(800));
    EXPECT_FALSE(SignAndSave(other, P12("server.p12")));
    EXPECT_EQ(m_signer->GetStatus(), Format(kStatusNotForSigning, "www.example.my"));
    EXPECT_FALSE(fs::exists(other.string() + ".p7s"));
    EXPECT_EQ(SignFile(Request(other, 1, "server.p12"), m_pin), 1);
    EXPECT_EQ(TakeMessages(), (Texts{"File Sign Failed.", Format(kStatusNotForSigning, "www.example.my")}));
    EXPECT_FALSE(fs::exists(other.string() + ".p7m"));
}

// View File of a signed file whose name holds an accented letter: the
// viewer is handed the content written out under its name as on disk.
TEST_F(SigningFaultsTest, ViewFileOfAnAccentedNameHandsTheViewerTheNameOnDisk) {
    const fs::path file = WriteContent("Ukur \xC3\xA9.tif", "II*" + BinaryBytes(600));
    const std::string core = *CorePath(file);
    ASSERT_EQ(core, (Work() / "Ukur \xE9.tif").string());
    ASSERT_TRUE(m_signer->SignAttached(core, core + ".p7m", P12())) << m_signer->GetStatus();
    VerifyForm form;
    form.m_file = core + ".p7m";
    form.ViewFile();
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    ASSERT_EQ(m_launcher.m_calls[0].args.size(), 1u);
    const fs::path shown = m_launcher.m_calls[0].args[0];
    EXPECT_EQ(shown.filename(), "Ukur \xC3\xA9.tif");
    EXPECT_EQ(ReadFileBytes(shown), ReadFileBytes(file));
    EXPECT_EQ(TakeMessages(), Texts{});
}

TEST_F(SigningFaultsTest, AServerAuthOnlyCertificateIsRefusedNamingItsExtendedKeyUsage) {
    // Its key usage allows signatures; its extended key usage is TLS only.
    const fs::path file = WriteContent("tls.tif", "II*" + BinaryBytes(700));
    EXPECT_FALSE(SignAndSave(file, P12("webserver.p12")));
    EXPECT_EQ(m_signer->GetStatus(),
              "The certificate of tls.example.my is not meant for signing (its extended key usage does not allow "
              "it): nothing was signed.");
    EXPECT_FALSE(fs::exists(file.string() + ".p7s"));
}

// A certificate its issuer's list names as revoked signs nothing, as an
// expired one does, whatever the list's dates; openssl agrees it is revoked.
TEST_F(SigningFaultsTest, ARevokedCertificateSignsNothingAndSaysWhy) {
    const ExternalToolRun judged = Pki().OpenSsl("verify -crl_check -CAfile ca.pem -CRLfile ca.crl revoked.pem");
    EXPECT_NE(judged.output.find("certificate revoked"), std::string::npos) << judged.output;
    for (const char* crl : {"ca.crl", "ca-outdated.crl"}) {
        SCOPED_TRACE(crl);
        fs::remove_all(certstore::CrlFolder());
        InstallCrl(crl);
        const fs::path file = WriteContent("revoked.tif", "II*" + BinaryBytes(900));
        EXPECT_FALSE(SignAndSave(file, P12("revoked.p12")));
        const std::string status = m_signer->GetStatus();
        EXPECT_EQ(status.rfind("The certificate of Revoked Surveyor was revoked on ", 0), 0u) << status;
        EXPECT_TRUE(status.ends_with(" (keyCompromise): nothing was signed.")) << status;
        EXPECT_FALSE(fs::exists(file.string() + ".p7s"));
        const fs::path pdf = WriteContent("revoked.pdf", "%PDF-1.4\n");
        EXPECT_EQ(SignFile(Request(pdf, 1, "revoked.p12"), m_pin), 1);
        EXPECT_EQ(TakeMessages(), (Texts{"File Sign Failed.", status}));
        EXPECT_FALSE(fs::exists(pdf.string() + ".p7m"));
        // Its neighbour, not listed, signs as ever.
        EXPECT_TRUE(SignAndSave(file, P12("signer.p12"))) << m_signer->GetStatus();
        fs::remove(file.string() + ".p7s");
    }
}

TEST_F(SigningFaultsTest, APdfSignedAttachedVerifiesAsTheSignatureItIs) {
    const fs::path pdf = Work() / "mainsht.pdf";
    WriteBytes(pdf, MainSheetPdfBytes({"STESEN  BERING      JARAK\r\n"}, 78));
    EXPECT_EQ(SignFile(Request(pdf, 1), m_pin), 1);
    const fs::path p7m = pdf.string() + ".p7m";
    EXPECT_EQ(TakeMessages(), Texts{Format("%s Successfully Signed !\nSigned File %s Generated !",
                                           pdf.string().c_str(), p7m.string().c_str())});
    const ExternalToolRun judged = Judge(p7m);
    EXPECT_EQ(judged.status, 0) << judged.output;
    const VerifyRecord record = Verify(p7m);
    EXPECT_EQ(record.result, 1) << record.status;
    EXPECT_EQ(record.status, kFileVerifiedText);
    EXPECT_EQ(TakeMessages(), Texts{});

    // A name is a PDF when it ends in ".pdf"; a signature is CMS whatever
    // comes before its end.
    const struct {
        const char* name;
        bool pdf;
    } names[] = {{"/j/a.pdf", true},          {"/j/mainsht.pdf.p7m", false}, {"/j/x.pdf.p7s", false},
                 {"/j/.pdf", false},          {"/j/a.PDF", false},           {"/j/d.pdf/a.tif", false},
                 {"c:\\j\\b.tif.pdf", true}};
    for (const auto& n : names) EXPECT_EQ(IsPdfFileName(n.name), n.pdf) << n.name;
}

TEST_F(SigningFaultsTest, ACertificateOutsideItsValiditySignsNothing) {
    const struct {
        const char* p12;
        std::string said;
    } cases[] = {
        {"expired.p12", "The certificate of Expired Surveyor expired on "},
        {"future.p12", "The certificate of Future Surveyor is not valid before "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p12);
        const fs::path tif = WriteContent("plan.tif", "II*" + BinaryBytes(900));
        const fs::path pdf = Work() / "report.pdf";
        const std::string pdfBytes = MainSheetPdfBytes({"LAPORAN\r\n"}, 78);
        WriteBytes(pdf, pdfBytes);
        // Sign File, Sign JK and Sign CP: detached and attached alike.
        for (const int attached : {0, 1}) {
            EXPECT_EQ(SignFile(Request(attached ? pdf : tif, attached, c.p12), m_pin), 1);
            const Texts texts = TakeMessages();
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[0], "File Sign Failed.");
            EXPECT_EQ(texts[1].rfind(c.said, 0), 0u) << texts[1];
            EXPECT_NE(texts[1].find(": nothing was signed."), std::string::npos) << texts[1];
        }
        // Sign Multiple Files.
        SignChoices choices = FileChoices(c.p12);
        EXPECT_EQ(SignFileList({tif.string(), pdf.string()}, choices, m_pin), 0);
        const Texts texts = TakeMessages();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind(c.said, 0), 0u) << texts[0];
        EXPECT_FALSE(fs::exists(tif.string() + ".p7s"));
        EXPECT_FALSE(fs::exists(tif.string() + ".p7m"));
        EXPECT_FALSE(fs::exists(pdf.string() + ".p7m"));
        EXPECT_EQ(ReadFileBytes(pdf), pdfBytes);
    }
}

// ---- Verify Multiple Files and Pack And Go ------------------------------------

namespace {

// The entries of a zip archive, or -1 when it cannot be opened.
long long ZipEntries(const fs::path& archive) {
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (!zip) return -1;
    const long long count = zip_get_num_entries(zip, 0);
    zip_discard(zip);
    return count;
}

}  // namespace

// The pack handed over through a link into another folder, where the
// archive also has a second name and its own mode: the link stays a link,
// both names take the new archive, the mode stays; a disk that fills while
// it is written over leaves the old archive whole and is named.
TEST_F(SigningFaultsTest, ThePackKeepsTheLinkOtherNamesAndModeOfTheArchiveItReplaces) {
    const Texts names = SignedSet(Work() / "set");
    const fs::path handOver = Work() / "hand-over";
    fs::create_directories(handOver);
    const fs::path target = handOver / "signed.zip";
    WriteBytes(target, "old archive");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    fs::create_hard_link(target, handOver / "for-the-office.zip");
    PreparePackFolders();
    fs::remove(signpack::ArchivePath());
    fs::create_symlink(target, signpack::ArchivePath());

    ASSERT_EQ(PackAndGo(names), 1) << ::testing::PrintToString(TakeMessages());
    TakeMessages();
    EXPECT_TRUE(fs::is_symlink(signpack::ArchivePath()));
    EXPECT_EQ(ZipEntries(target), 5);
    EXPECT_EQ(ReadFileBytes(handOver / "for-the-office.zip"), ReadFileBytes(target));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const std::string packed = ReadFileBytes(target);
    std::vector<signpack::ArchiveEntry> entries;
    for (const char* name : {"a.pdf", "c.vlx"})
        entries.push_back({Work() / "set" / name, std::string(signpack::kEntryFolder) + name});
    FailWritesTo fullDisk(".signed.zip.tmp-");
    std::string error;
    {
        ScopedFileOps ops(&fullDisk);
        EXPECT_FALSE(signpack::WriteArchive(entries, signpack::ArchivePath(), error));
    }
    EXPECT_EQ(error, "Cannot write \"" + target.string() + "\": write failed: No space left on device");
    EXPECT_EQ(ReadFileBytes(target), packed);
    EXPECT_EQ(ReadFileBytes(handOver / "for-the-office.zip"), packed);
    for (const auto& entry : fs::directory_iterator(handOver))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    for (const auto& entry : fs::directory_iterator(signpack::ArchivePath().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(SigningFaultsTest, UnpackingAnotherArchiveDropsTheOutcomesOfTheFilesItReplaces) {
    const Texts names = SignedSet(Work() / "set");
    PreparePackFolders();
    ASSERT_EQ(PackAndGo(names), 1);
    fs::copy_file(signpack::ArchivePath(), Work() / "good.zip");
    // The same names, one byte of the TIFF changed after signing (an
    // archive Pack And Go itself no longer makes: it leaves such a pair out).
    std::string tif = ReadFileBytes(Work() / "set" / "b.tif");
    tif[100] ^= 1;
    WriteBytes(Work() / "set" / "b.tif", tif);
    std::vector<signpack::ArchiveEntry> entries;
    for (const char* name : {"a.pdf", "b.tif", "b.tif.p7s", "c.vlx", "c.vlx.p7s"})
        entries.push_back({Work() / "set" / name, std::string(signpack::kEntryFolder) + name});
    std::string error;
    ASSERT_TRUE(signpack::WriteArchive(entries, Work() / "tampered.zip", error)) << error;
    TakeMessages();

    VerifyFilesForm form;
    form.AddPaths({(Work() / "good.zip").string()});
    form.Verify();
    ASSERT_EQ(form.m_entries.size(), 3u);
    for (const std::string& entry : form.m_entries)
        EXPECT_EQ(entry.substr(entry.find("-->")), "-->Verified Successfully") << entry;
    form.Show(1);
    EXPECT_EQ(form.m_boxes.name, "Ahmad Surveyor");
    TakeMessages();

    form.AddPaths({(Work() / "tampered.zip").string()});
    const fs::path verify = signpack::VerifyFolder();
    EXPECT_EQ(form.m_entries, (Texts{(verify / "a.pdf").string(), (verify / "b.tif.p7s").string(),
                                     (verify / "c.vlx.p7s").string()}));
    ASSERT_EQ(form.m_records.size(), 3u);
    for (const auto& record : form.m_records) EXPECT_FALSE(record.has_value());
    EXPECT_TRUE(form.m_boxes.name.empty());
    form.Verify();
    EXPECT_EQ(form.m_entries[1], (verify / "b.tif.p7s").string() + "-->" + kStatusMismatch);
    EXPECT_EQ(form.m_entries[2], (verify / "c.vlx.p7s").string() + "-->Verified Successfully");
}

TEST_F(SigningFaultsTest, PackAndGoKeepsThePreparedArchiveUntilANewOneIsWritten) {
    const Texts names = SignedSet(Work() / "set");
    PreparePackFolders();
    ASSERT_EQ(PackAndGo(names), 1);
    const std::string first = ReadFileBytes(signpack::ArchivePath());
    ASSERT_FALSE(first.empty());
    TakeMessages();
    {
        // A second Sign Multiple Files opens Pack And Go; Cancel.
        FakeVerifyDialogService dialogs;
        dialogs.m_pack = false;
        VerifyDialogs().RunPackDialog(names);
    }
    EXPECT_EQ(ReadFileBytes(signpack::ArchivePath()), first);
    EXPECT_EQ(TakeMessages(), Texts{});
}

// ---- damaged files -------------------------------------------------------------

// A one-page PDF with objects 1 to 5 (catalogue, pages, page, contents,
// font) and the trailer's /Size as given.
std::string OnePagePdf(const std::string& size) {
    const std::string content = "BT /F1 18 Tf 20 100 Td (Lot 99 boundary) Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (const size_t offset : offsets) pdf += Format("%010zu 00000 n \n", offset);
    pdf += "trailer\n<< /Size " + size + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

TEST_F(SigningFaultsTest, ANewPdfObjectIsNumberedPastEveryObjectTheFileHolds) {
    const fs::path pdf = Work() / "lot99.pdf";
    WriteBytes(pdf, OnePagePdf("4"));
    ASSERT_TRUE(m_signer->SignFiles({pdf.string()}, P12())) << m_signer->GetStatus();
    const std::string bytes = ReadFileBytes(pdf);
    EXPECT_NE(bytes.find("\n6 0 obj\n<< /Type /Sig"), std::string::npos);
    EXPECT_EQ(bytes.find("\n4 0 obj\n<< /Type /Sig"), std::string::npos);
    const ExternalToolRun text = RunExternalTool("pdftotext " + ShellQuoted(pdf) + " -");
    EXPECT_NE(text.output.find("Lot 99 boundary"), std::string::npos) << text.output;
    const ExternalToolRun pdfsig = RunExternalTool("pdfsig " + ShellQuoted(pdf));
    EXPECT_NE(pdfsig.output.find("Signature Validation: Signature is Valid."), std::string::npos) << pdfsig.output;
    int isSigned = 0;
    EXPECT_EQ(m_verifier->VerifySignedPdf(pdf.string(), isSigned), 0) << m_verifier->GetStatus();
}

TEST_F(SigningFaultsTest, AbsurdPdfNumbersAreRefusedWithTheirReason) {
    // A /Size near 2^63.
    const fs::path huge = Work() / "huge.pdf";
    const std::string hugeBytes = OnePagePdf("9223372036854775806");
    WriteBytes(huge, hugeBytes);
    EXPECT_FALSE(m_signer->SignFiles({huge.string()}, P12()));
    EXPECT_EQ(m_signer->GetStatus(), Format(kStatusPdfOutOfRange, huge.string().c_str()));
    EXPECT_EQ(ReadFileBytes(huge), hugeBytes);

    // A signature field whose /ByteRange holds 2^63 - 1.
    const fs::path pdf = Work() / "ranges.pdf";
    WriteBytes(pdf, OnePagePdf("6"));
    ASSERT_TRUE(m_signer->SignFiles({pdf.string()}, P12())) << m_signer->GetStatus();
    std::string bytes = ReadFileBytes(pdf);
    const size_t at = bytes.find("/ByteRange ");
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + std::strlen("/ByteRange ");
    // The array and the blanks that pad it before /Contents.
    const size_t end = bytes.find("/Contents", from) - 1;
    std::string absurd = "[0 1 4 9223372036854775807]";
    absurd.resize(end - from, ' ');
    bytes.replace(from, end - from, absurd);
    WriteBytes(pdf, bytes);
    int isSigned = 0;
    EXPECT_EQ(m_verifier->VerifySignedPdf(pdf.string(), isSigned), 1);
    EXPECT_EQ(isSigned, 1);
    EXPECT_EQ(m_verifier->GetStatus(), kStatusPdfRangesOutOfRange);
    const VerifyRecord record = Verify(pdf);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(record.status, kStatusPdfRangesOutOfRange);
}

// A source of `size` zero bytes, for an archive entry that packs small.
struct Zeros {
    zip_uint64_t size = 0;
    zip_uint64_t done = 0;
};

zip_int64_t ZeroSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* zeros = static_cast<Zeros*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            zeros->done = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const zip_uint64_t n = std::min(length, zeros->size - zeros->done);
            std::memset(data, 0, static_cast<size_t>(n));
            zeros->done += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = zeros->size;
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_ERROR: {
            auto* codes = static_cast<int*>(data);
            codes[0] = codes[1] = 0;
            return 2 * sizeof(int);
        }
        default:
            return 0;
    }
}

TEST_F(SigningFaultsTest, AnArchiveThatUnpacksToAGigabyteIsRefusedBeforeAnythingIsWritten) {
    const fs::path archive = Work() / "bomb.zip";
    Zeros zeros;
    zeros.size = zip_uint64_t(1) << 30;
    {
        int error = 0;
        zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(zip, nullptr);
        zip_source_t* source = zip_source_function(zip, ZeroSource, &zeros);
        ASSERT_GE(zip_file_add(zip, "vlxdata/sign/plan.tif", source, 0), 0) << zip_strerror(zip);
        static const std::string kSmall = "small and honest";
        zip_source_t* small = zip_source_buffer(zip, kSmall.data(), kSmall.size(), 0);
        ASSERT_GE(zip_file_add(zip, "vlxdata/sign/note.txt", small, 0), 0);
        ASSERT_EQ(zip_close(zip), 0);
    }
    ASSERT_LT(fs::file_size(archive), 2u << 20);

    const signpack::Extraction extraction = signpack::ExtractArchive(archive, Work() / "out");
    EXPECT_TRUE(extraction.opened);
    ASSERT_EQ(extraction.refused.size(), 1u);
    EXPECT_EQ(extraction.refused[0].rfind("vlxdata/sign/plan.tif (1073741824 bytes packed in ", 0), 0u)
        << extraction.refused[0];
    EXPECT_NE(extraction.refused[0].find("compressed more than 1000 to 1)"), std::string::npos);
    EXPECT_FALSE(fs::exists(Work() / "out" / "vlxdata" / "sign" / "plan.tif"));
    EXPECT_EQ(ReadFileBytes(Work() / "out" / "vlxdata" / "sign" / "note.txt"), "small and honest");
    for (const auto& entry : fs::recursive_directory_iterator(Work() / "out"))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();

    // Verify Multiple File says which entry it left out.
    const Texts listed = UnpackForVerifying(archive.string());
    EXPECT_TRUE(listed.empty());
    const Texts texts = TakeMessages();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("were not extracted: vlxdata/sign/plan.tif (1073741824 bytes"), std::string::npos)
        << texts[0];
}

TEST_F(SigningFaultsTest, EveryPartOfTheSignersNameIsTheCertificatesOwn) {
    // Mallory's organisation reads "X|CN=Ahmad Surveyor|E=ahmad@example.my".
    const fs::path file = WriteContent("lot7.tif", "II*" + BinaryBytes(1200));
    ASSERT_TRUE(SignAndSave(file, P12("mallory.p12"))) << m_signer->GetStatus();
    const VerifyRecord record = Verify(file.string() + ".p7s");
    EXPECT_EQ(record.result, 1) << record.status;
    const VerifyBoxes boxes = BoxesOf(record);
    EXPECT_EQ(boxes.country, "MY");
    EXPECT_EQ(boxes.organisation, "X|CN=Ahmad Surveyor|E=ahmad@example.my");
    EXPECT_EQ(boxes.name, "Mallory");
    EXPECT_EQ(boxes.email, "");

    // Escaped bars and backslashes stay inside their part.
    const SignerNameParts parts = SplitSignerName("C=MY|O=a\\|b\\\\|CN=c\\=d|E=e|");
    EXPECT_EQ(parts.country, "MY");
    EXPECT_EQ(parts.organisation, "a|b\\");
    EXPECT_EQ(parts.name, "c=d");
    EXPECT_EQ(parts.email, "e");
}

}  // namespace
