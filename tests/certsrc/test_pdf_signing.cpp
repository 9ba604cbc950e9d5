// PDFs signed in place: an incremental update with an adbe.pkcs7.detached
// signature that pdfsig, qpdf and pdftotext accept, checked again by the
// component; and PDFs that cannot be signed left as they were.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SigningFixture.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/ReportDevice.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "support/ReadOnlyFolder.h"

namespace fs = std::filesystem;

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// True when the last cross-reference section is a table, false for a stream.
bool LastXrefIsTable(const std::string& bytes) {
    const size_t at = bytes.rfind("startxref");
    const size_t offset = std::stoull(bytes.substr(at + 9, 24));
    return bytes.compare(offset, 4, "xref") == 0;
}

class PdfSigningTest : public SigningTest {
protected:
    void SetUp() override {
        SigningTest::SetUp();
        SetWorkspace(&m_workspace);
        auto info = std::make_unique<JobInfo>();
        info->SetOfficeName("JABATAN UKUR DAN PEMETAAN");
        info->SetComputedBy("AHMAD SURVEYOR");
        m_workspace.SetJobInfo(std::move(info));
        TrustCa();
    }
    void TearDown() override { SetWorkspace(nullptr); }

    // A main sheet as the report writer makes it.
    fs::path MainSheet(const std::string& name, int lines = 120) {
        const fs::path file = Work() / name;
        ReportDevice device;
        device.SetPdfMode(1);
        device.SetReportKind(kReportMainSheet);
        device.SetFileName(file.string());
        EXPECT_EQ(device.OpenFile(), 1);
        for (int i = 0; i < lines; ++i)
            device.WriteLine(Format("T%-6d %3d %10.3f %12.3f %12.3f\r\n", i, i % 360, 25.0 + i / 8.0,
                                    1000.0 + i, 2000.0 - i));
        device.EndPdf();
        device.FinishOutput();
        return file;
    }

    // The same sheet with a cross-reference stream and object streams.
    fs::path Rewritten(const fs::path& from, const std::string& name) {
        const fs::path to = Work() / name;
        const ExternalToolRun run = RunExternalTool("qpdf --object-streams=generate " + ShellQuoted(from) + " " +
                                                    ShellQuoted(to));
        EXPECT_TRUE(run.status == 0 || run.status == 3) << run.output;  // 3: the sheet's own warnings
        EXPECT_TRUE(fs::exists(to));
        return to;
    }

    // What qpdf --check finds wrong: its warning and error lines. The report
    // writer's CR-only stream keyword is a warning of every sheet, signed
    // or not; signing must add none.
    std::string QpdfProblems(const fs::path& pdf) {
        const ExternalToolRun run = RunExternalTool("qpdf --check " + ShellQuoted(pdf));
        EXPECT_TRUE(run.status == 0 || run.status == 3) << run.output;  // 2: errors
        std::string problems;
        size_t start = 0;
        while (start < run.output.size()) {
            const size_t end = std::min(run.output.find('\n', start), run.output.size());
            const std::string line = run.output.substr(start, end - start);
            if (line.find("WARNING") != std::string::npos || line.find("rror") != std::string::npos)
                problems += line + "\n";
            start = end + 1;
        }
        return problems;
    }

    std::string Text(const fs::path& pdf) {
        const ExternalToolRun run = RunExternalTool("pdftotext " + ShellQuoted(pdf) + " -");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }

    // Everything a signed PDF must pass, with `signatures` signatures.
    void ExpectSigned(const fs::path& pdf, int signatures, const std::string& text) {
        const ExternalToolRun checked = RunExternalTool("pdfsig " + ShellQuoted(pdf));
        EXPECT_EQ(Count(checked.output, "Signature Validation: Signature is Valid."), signatures) << checked.output;
        EXPECT_EQ(Count(checked.output, "Signature Type: adbe.pkcs7.detached"), signatures) << checked.output;
        const size_t last = checked.output.rfind(Format("Signature #%d:", signatures));
        ASSERT_NE(last, std::string::npos) << checked.output;
        EXPECT_NE(checked.output.find("Total document signed", last), std::string::npos) << checked.output;
        EXPECT_EQ(Count(checked.output, "Not total document signed"), signatures - 1) << checked.output;

        EXPECT_EQ(QpdfProblems(pdf), m_unsignedProblems);
        EXPECT_EQ(Text(pdf), text);

        int isSigned = -1;
        EXPECT_EQ(m_verifier->VerifySignedPdf(pdf.string(), isSigned), 0) << m_verifier->GetStatus();
        EXPECT_EQ(isSigned, 1);
        EXPECT_EQ(m_verifier->GetErrorFlag(), 0);
        EXPECT_EQ(m_verifier->GetStatus(), "Success");
        EXPECT_EQ(m_verifier->GetSignerName(1), kSignerName);
        EXPECT_EQ(m_verifier->GetSigningTime(1).size(), 19u);
        EXPECT_TRUE(m_verifier->GetCertificate(1) == ReadFileBytes(Pki().File("signer.der")));
        EXPECT_TRUE(m_verifier->CheckTrust(1)) << m_verifier->GetStatus();
    }

    // Signs the PDF twice in place, checking it after each.
    void SignTwice(const fs::path& pdf, bool table) {
        const std::string original = ReadFileBytes(pdf);
        const std::string text = Text(pdf);
        m_unsignedProblems = QpdfProblems(pdf);
        ASSERT_TRUE(m_signer->SignFiles({pdf.string()}, P12())) << m_signer->GetStatus();
        EXPECT_EQ(m_signer->GetStatus(), "Success");
        EXPECT_FALSE(fs::exists(pdf.string() + ".p7s"));
        const std::string once = ReadFileBytes(pdf);
        EXPECT_EQ(once.compare(0, original.size(), original), 0) << "earlier bytes changed";
        EXPECT_EQ(LastXrefIsTable(once), table);
        ExpectSigned(pdf, 1, text);

        ASSERT_TRUE(m_signer->SignFiles({pdf.string()}, P12())) << m_signer->GetStatus();
        EXPECT_EQ(ReadFileBytes(pdf).compare(0, once.size(), once), 0) << "the first signature's bytes changed";
        ExpectSigned(pdf, 2, text);
    }

    Workspace m_workspace;
    std::string m_unsignedProblems;
};

}  // namespace

TEST_F(PdfSigningTest, MainSheetWithCrossReferenceTable) {
    SignTwice(MainSheet("mainsht.pdf"), true);
}

TEST_F(PdfSigningTest, MainSheetWithObjectStreams) {
    SignTwice(Rewritten(MainSheet("plain.pdf"), "mainsht.pdf"), false);
}

// Two pages of a grid printed through Qt's PDF writer (QPdfWriter on A4 at
// 150 dpi, as the print service writes printed grids), with its fonts.
TEST_F(PdfSigningTest, PdfFromQtsWriter) {
    const fs::path pdf = Work() / "printed-grid.pdf";
    fs::copy_file(fs::path(VLX_FIXTURES_DIR) / "certsrc" / "printed-grid.pdf", pdf);
    SignTwice(pdf, true);
}

TEST_F(PdfSigningTest, ChangesAfterSigningAreFound) {
    const fs::path pdf = MainSheet("mainsht.pdf");
    ASSERT_TRUE(m_signer->SignFiles({pdf.string()}, P12()));
    const std::string signedBytes = ReadFileBytes(pdf);

    // One byte inside a signed range: the signing date's digit.
    std::string changed = signedBytes;
    const size_t date = changed.rfind("/M (D:");
    ASSERT_NE(date, std::string::npos);
    changed[date + 6] = changed[date + 6] == '2' ? '3' : '2';
    WriteBytes(pdf, changed);
    ExternalToolRun checked = RunExternalTool("pdfsig " + ShellQuoted(pdf));
    EXPECT_NE(checked.output.find("Digest Mismatch"), std::string::npos) << checked.output;
    int isSigned = -1;
    EXPECT_NE(m_verifier->VerifySignedPdf(pdf.string(), isSigned), 0);
    EXPECT_EQ(isSigned, 1);
    EXPECT_NE(m_verifier->GetErrorFlag(), 0);
    EXPECT_EQ(m_verifier->GetStatus(), "The signature does not match the file.");

    // Bytes appended after signing.
    WriteBytes(pdf, signedBytes + "% appended later\n");
    checked = RunExternalTool("pdfsig " + ShellQuoted(pdf));
    EXPECT_NE(checked.output.find("Not total document signed"), std::string::npos) << checked.output;
    EXPECT_NE(m_verifier->VerifySignedPdf(pdf.string(), isSigned), 0);
    EXPECT_EQ(isSigned, 1);
    EXPECT_EQ(m_verifier->GetStatus(), "The PDF file was changed after it was signed.");
}

TEST_F(PdfSigningTest, UnsignedPdfIsNotSigned) {
    const fs::path pdf = MainSheet("mainsht.pdf");
    int isSigned = -1;
    EXPECT_NE(m_verifier->VerifySignedPdf(pdf.string(), isSigned), 0);
    EXPECT_EQ(isSigned, 0);
    EXPECT_EQ(m_verifier->GetStatus(), "The file holds no signature.");
}

// A PDF with a second name in another folder, written over in place
// through the first and cut off half-way, and the first name's folder then
// removed with the record of that write: the file may hold only part of
// it, so it is not signed as it stands, and the batch it is in stops.
TEST_F(PdfSigningTest, APdfWhoseCutOffWriteWasLostWithItsFolderIsNotSigned) {
    const fs::path good = MainSheet("good.pdf");
    const std::string goodBytes = ReadFileBytes(good);
    const fs::path first = Work() / "a" / "sheet.pdf";
    const fs::path other = Work() / "c" / "sheet.pdf";
    const std::string longer = goodBytes + "%" + std::string(20000, 'x') + "\n";
    std::string half;
    for (int failFrom = 1;; ++failFrom) {
        ASSERT_LT(failFrom, 400) << "no write was cut off over the file";
        fs::remove_all(Work() / "a");
        fs::remove_all(Work() / "c");
        fs::remove_all(ThePaths().ConfigDir() / "replaces");
        fs::create_directories(first.parent_path());
        fs::create_directories(other.parent_path());
        fs::copy_file(good, first);
        ASSERT_EQ(::link(first.c_str(), other.c_str()), 0);
        FailingFileOps ops;
        ops.maxWriteBytes = 4096;
        ops.failWritesFrom = failFrom;
        {
            ScopedFileOps scoped(&ops);
            ReplaceFileContents(first, longer);
        }
        half = ReadFileBytes(other);
        if (half != goodBytes && half != longer && fs::file_size(other) > 0 &&
            !fs::is_empty(ThePaths().ConfigDir() / "replaces"))
            break;
    }
    fs::remove_all(Work() / "a");

    EXPECT_FALSE(m_signer->SignFiles({other.string(), good.string()}, P12()));
    const std::string status = m_signer->GetStatus();
    EXPECT_EQ(status.rfind("The PDF file " + other.string() + " cannot be signed.\nReason: a save written over "
                           "it was cut off and its record is lost",
                           0),
              0u)
        << status;
    EXPECT_NE(status.find("None of the 2 files was signed."), std::string::npos) << status;
    EXPECT_TRUE(ReadFileBytes(other) == half);
    EXPECT_TRUE(ReadFileBytes(good) == goodBytes);
}

TEST_F(PdfSigningTest, PdfThatCannotBeSignedIsLeftAsItWas) {
    const fs::path good = MainSheet("good.pdf");
    const std::string goodBytes = ReadFileBytes(good);
    const fs::path truncated = WriteContent("truncated.pdf", goodBytes.substr(0, goodBytes.size() / 2));
    const fs::path encrypted = Work() / "encrypted.pdf";
    const ExternalToolRun run = RunExternalTool("qpdf --encrypt user-pw owner-pw 256 -- " + ShellQuoted(good) +
                                                " " + ShellQuoted(encrypted));
    ASSERT_TRUE(run.status == 0 || run.status == 3) << run.output;
    ASSERT_TRUE(fs::exists(encrypted));
    const fs::path notPdf = WriteContent("notes.pdf", "not a PDF at all\n");

    for (const fs::path& pdf : {truncated, encrypted, notPdf}) {
        SCOPED_TRACE(pdf.filename().string());
        const std::string before = ReadFileBytes(pdf);
        EXPECT_FALSE(m_signer->SignFiles({pdf.string()}, P12()));
        EXPECT_EQ(m_signer->GetStatus(), "The PDF file " + pdf.string() + " cannot be signed.");
        EXPECT_TRUE(ReadFileBytes(pdf) == before);
    }

    // A full disk while the signed file is written.
    {
        FailingFileOps ops;
        ops.failWriteNumber = 1;  // a small sheet is written in one piece
        ScopedFileOps scoped(&ops);
        EXPECT_FALSE(m_signer->SignFiles({good.string()}, P12()));
        EXPECT_EQ(m_signer->GetStatus(),
                  "The PDF file " + good.string() + " cannot be signed.\nReason: write failed: Input/output error");
    }
    EXPECT_TRUE(ReadFileBytes(good) == goodBytes);

    // A folder that cannot be written: the update has nowhere to go.
    {
        ReadOnlyFolder readOnly(Work());
        EXPECT_FALSE(m_signer->SignFiles({good.string()}, P12()));
        EXPECT_EQ(m_signer->GetStatus(), "The PDF file " + good.string() +
                                             " cannot be signed.\nReason: cannot make a temporary file: Permission denied");
    }
    EXPECT_TRUE(ReadFileBytes(good) == goodBytes);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(Work())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 4) << "a temporary file was left behind";
}
