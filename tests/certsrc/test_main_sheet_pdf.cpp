// The main sheet written as a PDF by the program's own writer: the layout
// byte for byte for one line, the pages of TotalLine + 1 lines, a text of
// 2,000 pages, lines holding parentheses and backslashes read back as
// written, the empty text, and WriteTextAsPdf's failures. Every file is
// read by qpdf --check and pdftotext.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "certsrc/src/MainSheetPdf.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Format.h"
#include "support/ExternalTool.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The document the Part lays out for one line, written out piece by piece
// with the offsets of the object headers.
std::string OneLinePdf(const std::string& line) {
    // These are 21 bytes with no line end after them, so object 1 starts at offset 21.
    std::string pdf = "%PDF-1.4\rLinearized 1";
    std::vector<size_t> offsets;
    // The offset is taken before the text is added. Objects have to be added in number order,
    // because the table below relies on offsets[0] belonging to object 1.
    auto object = [&](const std::string& text) {
        offsets.push_back(pdf.size());
        pdf += text;
    };
    object("1 0 obj\r<<\r>>\rendobj\r");
    object("2 0 obj\r[ /PDF /Text ]\rendobj\r");
    object("3 0 obj\r<<\r/Pages 5 0 R\r/Type /Catalog\r>>\rendobj\r");
    object("4 0 obj\r<<\r/Type /Page\r/Parent 5 0 R\r/Resources <<\r/Font <<\r/F0 6 0 R >>\r"
           "/ProcSet 2 0 R\r>>\r/Contents 8 0 R\r>>\rendobj\r");
    object("5 0 obj\r<<\r/Kids [4 0 R ]\r/Count 1\r/Type /Pages\r/MediaBox [ 0 0 595 842 ]\r>>\rendobj\r");
    object("6 0 obj\r<<\r/Type /Font\r/Subtype /TrueType\r/Name /F0\r/BaseFont /CourierNew\r"
           "/FirstChar 32\r/LastChar 255\r/Encoding /WinAnsiEncoding\r/FontDescriptor 7 0 R\r>>\rendobj\r");
    object("7 0 obj\r<<\r/Type /FontDescriptor\r/FontName /CourierNew\r/Flags 34\r"
           "/FontBBox [ -250 -300 745 1000 ]\r/MissingWidth 621\r/StemV 109\r/StemH 109\r"
           "/ItalicAngle 0\r/CapHeight 833\r/XHeight 417\r/Ascent 833\r/Descent -300\r/Descent -300\r"
           "/Leading 133\r/MaxWidth 621\r/AvgWidth 600\r>>\rendobj\r");
    // The moves add up: 271.2 - 217.2 = 54 across and 763.68 - 8.52 = 755.16 up. The line goes in
    // unescaped, so callers must pass one without parentheses or backslashes.
    const std::string content =
        "BT\r271.2 763.68 TD\r0 0 0 rg \r/F0 7.92  Tf\r-217.2 -8.52  TD (" + line + ")Tj\rET\r";
    object("8 0 obj\r<<\r/Length 9 0 R\r>>\rstream\r" + content + "endstream\rendobj\r");
    // Object 9 is the stream length that object 8 refers to. It counts the bytes between
    // "stream\r" and "endstream", the last "\r" included.
    object("9 0 obj\r" + std::to_string(content.size()) + "\rendobj\r");
    // Taken before the table is added, because startxref has to give the place where "xref"
    // begins.
    const size_t xref = pdf.size();
    // Ten entries: the free entry 0 and the nine objects.
    pdf += "xref\r0 10\r0000000000 65535 f \r";
    // Every entry has to be exactly 20 bytes, since readers find entry n by multiplying: 10 + 1 +
    // 5 + 1 + 1 + 1 + 1.
    for (size_t offset : offsets) pdf += Format("%010lu 00000 n \r", static_cast<unsigned long>(offset));
    pdf += "trailer\r<<\r/Size 10\r/Root 3 0 R\r/Info 1 0 R\r>>\rstartxref\r" + std::to_string(xref) +
           "\r%%EOF\r";
    return pdf;
}

std::vector<std::string> NumberedLines(size_t count) {
    std::vector<std::string> lines;
    for (size_t i = 1; i <= count; ++i) lines.push_back(Format("LINE %06d\n", static_cast<int>(i)));
    return lines;
}

// The judges: qpdf reads the file with warnings at most, and pdftotext
// gives its text.
std::string JudgedText(const fs::path& pdf) {
    const ExternalToolRun check = RunExternalTool("qpdf --check " + ShellQuoted(pdf));
    // 127 is the shell's exit code for a command it cannot find.
    EXPECT_NE(check.status, 127) << "qpdf is missing: run scripts/setup-deps";
    // qpdf exits with 3 when it found warnings but no errors.
    EXPECT_TRUE(check.status == 0 || check.status == 3) << check.output;
    EXPECT_EQ(check.output.find("ERROR"), std::string::npos) << check.output;
    // -raw keeps the order of the content stream, and the final "-" sends the text to standard
    // output.
    const ExternalToolRun text = RunExternalTool("pdftotext -raw " + ShellQuoted(pdf) + " -");
    EXPECT_EQ(text.status, 0) << "pdftotext failed or is missing: " << text.output;
    return text.output;
}

int PageCount(const fs::path& pdf) {
    const ExternalToolRun pages = RunExternalTool("qpdf --show-npages " + ShellQuoted(pdf));
    EXPECT_EQ(pages.status, 0) << pages.output;
    // Output that does not begin with a number gives 0, which matches none of the page counts
    // expected here.
    return std::atoi(pages.output.c_str());
}

class MainSheetPdfTest : public ::testing::Test {
protected:
    // The folder is made first, then the workspace is pointed at it by way of a file path inside
    // it.
    MainSheetPdfTest() {
        fs::create_directories(Folder());
        SetWorkspace(&m_workspace);
        std::string path = (Folder() / "A1.vlx").string();
        m_workspace.SetJobFolderFromPath(path);
        m_workspace.SetJobName("A1");
    }
    // Runs before the members are destroyed, so the global pointer never refers to a dead
    // workspace.
    ~MainSheetPdfTest() override { SetWorkspace(nullptr); }

    fs::path Folder() const { return m_paths.path() / "data" / "A1"; }
    fs::path Pdf() const { return Folder() / "mainsht.pdf"; }
    // Every call overwrites the same sheet.pdf, so a file has to be judged before the next one is
    // written. It lies outside the job folder, apart from Pdf().
    fs::path WritePdf(const std::vector<std::string>& lines, int perPage = 78) {
        const fs::path path = m_paths.path() / "sheet.pdf";
        WriteBytes(path, MainSheetPdfBytes(lines, perPage));
        return path;
    }

    ScopedTempPaths m_paths;
    Workspace m_workspace;
    FakeMessageService m_messages;
};

TEST_F(MainSheetPdfTest, OneLineIsLaidOutByteForByte) {
    const std::string line = "JABATAN UKUR DAN PEMETAAN   Muka 1\n";
    EXPECT_EQ(MainSheetPdfBytes({line}, 78), OneLinePdf(line));
    const std::string text = JudgedText(WritePdf({line}));
    // The three spaces before "Muka" come back from pdftotext as one.
    EXPECT_NE(text.find("JABATAN UKUR DAN PEMETAAN Muka 1"), std::string::npos) << text;
}

TEST_F(MainSheetPdfTest, PagesHoldOneLineMoreThanTheReportsPage) {
    // Two report pages of 78 lines: PDF pages of 79 and 77 lines.
    const std::vector<std::string> lines = NumberedLines(156);
    const std::string bytes = MainSheetPdfBytes(lines, 78);
    // "\r" first: object 1 follows "Linearized 1" on its line.
    const size_t secondContent = bytes.find("\r11 0 obj");
    ASSERT_NE(secondContent, std::string::npos);
    auto countBetween = [&](const char* what, size_t from, size_t to) {
        // Each search starts one past the last hit. When nothing is left, find gives npos, which
        // is not below to, and the loop ends.
        int count = 0;
        for (size_t at = bytes.find(what, from); at < to; at = bytes.find(what, at + 1)) ++count;
        return count;
    };
    // Each line is shown by one Tj, so counting them counts lines: 79 + 77 = 156.
    EXPECT_EQ(countBetween(")Tj", 0, secondContent), 79);
    EXPECT_EQ(countBetween(")Tj", secondContent, bytes.size()), 77);
    EXPECT_NE(bytes.find("/Kids [4 0 R 10 0 R ]\r/Count 2\r"), std::string::npos);
    // The second page adds objects 10 to 12 to the first nine, and entry 0 makes 13.
    EXPECT_NE(bytes.find("/Size 13\r"), std::string::npos);
    const fs::path pdf = WritePdf(lines);
    EXPECT_EQ(PageCount(pdf), 2);
    const std::string text = JudgedText(pdf);
    EXPECT_NE(text.find("LINE 000079"), std::string::npos);
    EXPECT_NE(text.find("LINE 000156"), std::string::npos);
    // Another TotalLine: 10 lines to a page of 9 + 1.
    EXPECT_EQ(PageCount(WritePdf(NumberedLines(21), 9)), 3);
}

TEST_F(MainSheetPdfTest, TwoThousandPagesOutgrowNoTable) {
    // Exactly 158000 lines, so the last page is full and one more line would start page 2001.
    const std::vector<std::string> lines = NumberedLines(2000 * 79);
    const fs::path pdf = WritePdf(lines);
    EXPECT_EQ(PageCount(pdf), 2000);
    const std::string text = JudgedText(pdf);
    EXPECT_NE(text.find("LINE 158000"), std::string::npos);
}

TEST_F(MainSheetPdfTest, ParenthesesAndBackslashesReadBackAsWritten) {
    const std::vector<std::string> lines = {
        "Lot 12) closes\n", "(open only\n", "C:\\JOBS\\A1 \\) mixed (x)\n", "after\n"};
    const std::string bytes = MainSheetPdfBytes(lines, 78);
    // Each parenthesis or backslash gets a backslash before it, while the line end stays in the
    // string as it is.
    EXPECT_NE(bytes.find("(Lot 12\\) closes\n)Tj"), std::string::npos);
    // In the file, "\)" has become "\\\)": the backslash is doubled and the parenthesis then gets
    // its own.
    EXPECT_NE(bytes.find("(C:\\\\JOBS\\\\A1 \\\\\\) mixed \\(x\\)\n)Tj"), std::string::npos);
    // Without such characters the bytes are the Part's.
    EXPECT_EQ(MainSheetPdfBytes({"plain\n"}, 78), OneLinePdf("plain\n"));
    const std::string text = JudgedText(WritePdf(lines));
    // "after" shows that the unbalanced parentheses above it did not swallow the next line.
    for (const char* shown : {"Lot 12) closes", "(open only", "C:\\JOBS\\A1 \\) mixed (x)", "after"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

TEST_F(MainSheetPdfTest, AnEmptyTextMakesOneEmptyPage) {
    const std::string bytes = MainSheetPdfBytes({}, 78);
    EXPECT_NE(bytes.find("/Count 1\r"), std::string::npos);
    // ET follows the font choice directly, so the page has a content stream but shows no line.
    EXPECT_NE(bytes.find("/F0 7.92  Tf\rET\r"), std::string::npos);
    EXPECT_NE(bytes.find("/Size 10\r"), std::string::npos);
    const fs::path pdf = WritePdf({});
    EXPECT_EQ(PageCount(pdf), 1);
    // Called for the checks inside it; the text returned is not needed.
    JudgedText(pdf);
}

TEST_F(MainSheetPdfTest, WriteTextAsPdfReadsTheJobsMainSheet) {
    // No text yet.
    EXPECT_EQ(WriteTextAsPdf(), 0);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{m_workspace.GetJobFolder() +
                                       "/mainsht.txt Not Found ! Please perform ComputeAll to generate JK first !"});
    // Cleared so that the checks further down see only messages raised after this point.
    m_messages.m_calls.clear();

    WriteBytes(Folder() / "mainsht.txt", "first (1)\r\nsecond\r\n");
    ASSERT_EQ(WriteTextAsPdf(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    const std::string text = JudgedText(Pdf());
    EXPECT_NE(text.find("first (1)"), std::string::npos) << text;
    EXPECT_NE(text.find("second"), std::string::npos) << text;

    // A folder that cannot take the file: the old file stays.
    const std::string before = ReadFileBytes(Pdf());
    {
        // The folder is read-only just for this block, so the reading below and the later clean-up
        // find it writable again.
        ReadOnlyFolder readOnly(Folder());
        EXPECT_EQ(WriteTextAsPdf(), 0);
    }
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"File is in used!"});
    // A failed write must not have emptied or shortened the PDF made earlier.
    EXPECT_EQ(ReadFileBytes(Pdf()), before);
}

}  // namespace
