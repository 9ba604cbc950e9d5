// Sheets written as PDF: the file's structure byte for byte, the page
// cycle, the footer's layout, and every file checked by the PDF tools
// (qpdf, pdfinfo, pdftotext, pdftoppm), which must be installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "output/ReportDevice.h"
#include "output/ReportPdf.h"
#include "platform/Format.h"
#include "test_output_fixture.h"
#include "support/ExternalTool.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

namespace {

using ToolRun = ExternalToolRun;

// The result carries the exit status and the tool's output, and the checks below read both.
ToolRun RunTool(const std::string& command) { return RunExternalTool(command); }

// Paths are pasted into a shell command line, so each one must be quoted to stay a single
// argument.
std::string Quote(const std::filesystem::path& path) { return ShellQuoted(path); }

// The texts shown on the pages, in order: each "T* (...)Tj" of the
// content streams, unescaped.
std::vector<std::string> ShownTexts(const std::string& pdf) {
    // The title is placed with TD and not with T*, so it is not among the results.
    std::vector<std::string> texts;
    size_t at = 0;
    while ((at = pdf.find("T* (", at)) != std::string::npos) {
        // Skips the four characters of "T* (" and stands on the first byte of the text.
        at += 4;
        std::string text;
        // The end is recognised by the whole ")Tj\r", because balanced parentheses stand unescaped
        // inside a text: "(M)" would otherwise be cut short at its own parenthesis.
        while (at < pdf.size() && pdf.compare(at, 4, ")Tj\r") != 0) {
            // Drops the backslash and takes the next byte as it is, which undoes the escapes for
            // backslash and parentheses. Octal escapes and letter escapes such as \n are not
            // decoded.
            if (pdf[at] == '\\' && at + 1 < pdf.size()) ++at;
            text += pdf[at++];
        }
        texts.push_back(text);
    }
    return texts;
}

// A shown text without its line-end bytes.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // With <= a text that ends in a line feed yields one last empty entry, and an empty text
    // yields one empty entry. The loop stops once start has moved past the end.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Runs of blanks and line ends as one space.
std::string Collapsed(const std::string& text) {
    std::string out;
    // Starting as if after a blank drops leading blanks; the single trailing one is removed at the
    // end. For example "  a \r\n b\n" becomes "a b". The form feed counts as a blank too, as
    // pdftotext puts one after each page.
    bool blank = true;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\f' || c == '\t') {
            if (!blank) out += ' ';
            blank = true;
        } else {
            out += c;
            blank = false;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

class ReportPdf : public OutputTest {
protected:
    // The common job data behind the expected footers. Tests call this first and then overwrite
    // single values, so a change here shows up in the footer texts and in the golden files.
    void Particulars() {
        JobInfo& job = Job();
        job.SetOfficeName("JABATAN UKUR DAN PEMETAAN");
        job.SetComputedBy("ALI BIN ABU");
        job.SetComputedDate(SurveyDate(1, 2, 2021));
        job.SetCheckedBy("SITI");
        job.SetCheckedDate(SurveyDate(3, 2, 2021));
        job.SetApprovedBy("TAN");
        job.SetApprovedDate(SurveyDate(5, 3, 2021));
        job.SetSurveyedBy("JURUUKUR SDN BHD");
        job.SetSurveyFileRef("PUU/123/2020");
        job.SetStateName("SELANGOR");
        job.SetDistrict("PETALING");
        job.SetMukim("DAMANSARA");
        job.SetAreaType(kAreaMukim);
        job.SetSection("020");
        // Volume 7 and page 11 are set both in slot 0 and as the current values. They are the
        // numbers expected at the right edge of the main sheet's footer.
        job.GetCalVol(0).SetVolume(7);
        job.GetCalVol(0).SetStartPage(11);
        job.SetCurrentVolumeSlot(0);
        job.SetCurrentVolume(7);
        job.SetCurrentPage(11);
    }

    std::unique_ptr<ReportDevice> OpenPdf(uint8_t kind, const std::string& name = "report.pdf") {
        auto device = std::make_unique<ReportDevice>();
        // Mode, kind and name are all set before the file is opened. The kind matters as well as
        // the mode, since a kind without a PDF form is written as plain text.
        device->SetPdfMode(1);
        device->SetReportKind(kind);
        device->SetFileName(PathOf(name).string());
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(device->OpenFile(), 1);
        return device;
    }

    std::string FinishPdf(ReportDevice& device, const std::string& name = "report.pdf") {
        // EndPdf comes first, so the file is complete before Finish closes the report and reads it
        // back.
        device.EndPdf();
        return Finish(device, name);
    }

    static std::string BodyLine(int n) {
        // The literal is split after \xB0 because a hex escape would otherwise take the digits 59
        // with it. The running number makes each line unique, so a lost or misplaced line can be
        // told from its neighbours.
        return Format("  %5d   359\xB0" "59'59\"   100.000    12     1000.000   2000.000\r\n", n);
    }

    // The PDF tools on a written file: no qpdf warning but the CR-only
    // stream keyword, the page count and A4, and the body lines in order.
    void CheckWithTools(const std::string& name, int pages, const std::vector<std::string>& body) {
        const std::filesystem::path path = PathOf(name);
        const ToolRun check = RunTool("qpdf --check " + Quote(path));
        // 127 is the shell's status for a command that was not found.
        ASSERT_NE(check.status, 127) << "qpdf is missing: run scripts/setup-deps";
        // qpdf answers 3 when it found only warnings; which warnings are acceptable is decided
        // line by line below.
        EXPECT_TRUE(check.status == 0 || check.status == 3) << check.output;
        for (const std::string& line : SplitLines(check.output)) {
            // "rror" matches both "Error" and "error".
            if (line.find("WARNING") != std::string::npos || line.find("rror") != std::string::npos) {
                EXPECT_NE(line.find("stream keyword followed by carriage return only"),
                          std::string::npos)
                    << line;
            }
        }
        const ToolRun info = RunTool("pdfinfo " + Quote(path));
        ASSERT_EQ(info.status, 0) << "pdfinfo failed or is missing: " << info.output;
        const size_t count = info.output.find("Pages:");
        ASSERT_NE(count, std::string::npos) << info.output;
        // 6 is the length of "Pages:"; atoi skips the blanks that follow it.
        EXPECT_EQ(std::atoi(info.output.c_str() + count + 6), pages) << info.output;
        EXPECT_NE(info.output.find("595 x 842 pts"), std::string::npos) << info.output;
        const ToolRun text = RunTool("pdftotext -layout " + Quote(path) + " -");
        ASSERT_EQ(text.status, 0) << "pdftotext failed or is missing: " << text.output;
        // The layout mode spaces columns by its own font metrics: compare
        // the words only.
        const std::string shown = Collapsed(text.output);
        // Moves past each line that was found, so the next one must come later in the text. This
        // is what checks the order and not just the presence.
        size_t at = 0;
        for (const std::string& line : body) {
            std::string expected = Trimmed(line);
            // pdftotext answers UTF-8: the degree sign is two bytes there.
            for (size_t deg = expected.find('\xB0'); deg != std::string::npos;
                 deg = expected.find('\xB0', deg + 2))
                expected.replace(deg, 1, "\xC2\xB0");
            expected = Collapsed(expected);
            const size_t found = shown.find(expected, at);
            // An ASSERT leaves only this helper; the calling test goes on after it.
            ASSERT_NE(found, std::string::npos) << "missing or out of order: " << expected;
            at = found + expected.size();
        }
    }
};

// ---- File structure -----------------------------------------------------------------

void ExpectValidXref(const std::string& pdf, int objects) {
    // The leading CR keeps "startxref" from matching. If the table is missing, rfind answers npos,
    // and npos + 1 wraps to 0, which the next line catches.
    const size_t xref = pdf.rfind("\rxref\r") + 1;
    ASSERT_NE(xref, 0u);
    // The count includes the free entry 0, so a file with objects 1 to 10 is checked with 11.
    const std::string count = Format("xref\r0 %d\r", objects);
    EXPECT_EQ(pdf.compare(xref, count.size(), count), 0);
    size_t entry = xref + count.size();
    // Every entry is exactly 20 bytes long, which lets the loop step through the table by adding
    // 20. Entry 0 is the head of the free list with generation 65535.
    EXPECT_EQ(pdf.substr(entry, 20), "0000000000 65535 f \r");
    for (int object = 1; object < objects; ++object) {
        entry += 20;
        const std::string text = pdf.substr(entry, 20);
        ASSERT_EQ(text.substr(10), " 00000 n \r") << object;
        // The first ten digits are the object's byte offset from the start of the file, and "N 0
        // obj" must stand exactly there.
        const size_t offset = std::stoul(text.substr(0, 10));
        const std::string head = Format("%d 0 obj\r", object);
        EXPECT_EQ(pdf.compare(offset, head.size(), head), 0) << "object " << object;
    }
    // The trailer follows the last entry directly, so a table with one entry too many or too few
    // fails here.
    EXPECT_EQ(pdf.compare(entry + 20, 8, "trailer\r"), 0);
    EXPECT_NE(pdf.find(Format("/Size %d\r", objects)), std::string::npos);
    // startxref must name the offset where the table was found. The four percent signs print as
    // two, and nothing may follow the final CR.
    const std::string start = Format("startxref\r%d\r%%%%EOF\r", static_cast<int>(xref));
    EXPECT_EQ(pdf.substr(pdf.size() - start.size()), start);
}

TEST_F(ReportPdf, AOnePageMainSheetHasObjectsOneToTen) {
    Particulars();
    auto device = OpenPdf(kReportMainSheet);
    std::vector<std::string> body;
    for (int i = 1; i <= 5; ++i) {
        body.push_back(BodyLine(i));
        device->WriteLine(body.back());
    }
    const std::string pdf = FinishPdf(*device);
    EXPECT_EQ(pdf.substr(0, 22), "%PDF-1.4\rLinearized 1\r");
    // The page's content is object 8, and its length is kept in object 9. The 22 blanks before the
    // 25 letters of the office name match a title centred in 70 columns: (70 - 25) / 2 = 22.
    EXPECT_NE(pdf.find("8 0 obj\r<<\r/Length 9 0 R\r>>\rstream\rBT\r271.2 763.68 TD\r0 0 0 rg \r"
                       "/F0 11.5  Tf\r-217.2 -8.52  TD (" +
                       std::string(22, ' ') + "JABATAN UKUR DAN PEMETAAN\r\n)Tj\r/F0 9.0  Tf\r"),
              std::string::npos);
    // Object 10 is already a page object for a following page, but its content object 11 is not
    // written and the page tree lists only object 4. The table therefore ends at object 10.
    EXPECT_NE(pdf.find("10 0 obj\r<<\r/Type /Page\r"), std::string::npos);
    EXPECT_NE(pdf.find("/Contents 11 0 R\r"), std::string::npos);
    EXPECT_EQ(pdf.find("11 0 obj"), std::string::npos);
    EXPECT_NE(pdf.find("/Kids [4 0 R ]\r/Count 1\r"), std::string::npos);
    // Each line keeps its own line end inside the string.
    EXPECT_NE(pdf.find("T* (" + body[0] + "\r)Tj\r"), std::string::npos);
    ExpectValidXref(pdf, 11);
    // No line feed ends a line outside the shown strings.
    EXPECT_EQ(pdf.find(")Tj\r\n"), std::string::npos);
    CheckWithTools("report.pdf", 1, body);
}

TEST_F(ReportPdf, PagesCloseAfterTheirSixtyNinthLine) {
    Particulars();
    auto device = OpenPdf(kReportSubSheet);
    EXPECT_EQ(device->GetPageLength(), 68);
    std::vector<std::string> body;
    for (int i = 1; i <= 69; ++i) {
        body.push_back(BodyLine(i));
        device->WriteText(body.back());
        // Checked after every write, so a page that closes too early fails at the line that caused
        // it.
        EXPECT_EQ(device->GetPdfPagesClosed(), i == 69 ? 1 : 0) << i;
    }
    EXPECT_EQ(device->GetLinesOnPage(), 0);
    body.push_back(BodyLine(70));
    device->WriteText(body.back());
    EXPECT_EQ(device->GetLinesOnPage(), 1);
    const std::string pdf = FinishPdf(*device);
    // The second page is object 10. Each page after the first adds three objects, so the table
    // size is 8 + 3 * pages: 11 for one page and 14 for two.
    EXPECT_NE(pdf.find("/Kids [4 0 R 10 0 R ]\r/Count 2\r"), std::string::npos);
    ExpectValidXref(pdf, 14);
    CheckWithTools("report.pdf", 2, body);
}

// A page begun by WriteLine after the first page closes again.
TEST_F(ReportPdf, AReportWrittenOnlyWithWriteLineKeepsAllItsPages) {
    Particulars();
    auto device = OpenPdf(kReportSubSheet);
    std::vector<std::string> body;
    // 69 + 69 + 10 = 148 lines, which makes two full pages and a third that only EndPdf closes.
    for (int i = 1; i <= 69 * 2 + 10; ++i) {
        body.push_back(BodyLine(i));
        device->WriteLine(body.back());
    }
    const std::string pdf = FinishPdf(*device);
    EXPECT_NE(pdf.find("/Kids [4 0 R 10 0 R 13 0 R ]\r/Count 3\r"), std::string::npos);
    ExpectValidXref(pdf, 17);
    CheckWithTools("report.pdf", 3, body);
}

TEST_F(ReportPdf, MoreThan831PagesAreWritten) {
    Particulars();
    auto device = OpenPdf(kReportSubSheet);
    const int pages = 840;
    // 69 * 840 = 57960 lines. The largest number still fits the five columns of BodyLine, so the
    // layout stays the same throughout.
    for (int i = 1; i <= 69 * pages; ++i) device->WriteLine(BodyLine(i));
    const std::string pdf = FinishPdf(*device);
    EXPECT_NE(pdf.find(Format("/Count %d\r", pages)), std::string::npos);
    ExpectValidXref(pdf, 8 + 3 * pages);
    CheckWithTools("report.pdf", pages, {BodyLine(1), BodyLine(69 * pages)});
}

TEST_F(ReportPdf, AnEmptyReportIsOneValidPage) {
    Particulars();
    auto device = OpenPdf(kReportMainSheet);
    const std::string pdf = FinishPdf(*device);
    ExpectValidXref(pdf, 11);
    // Without a single body line the page still gets its title and column heading.
    CheckWithTools("report.pdf", 1, {"JABATAN UKUR DAN PEMETAAN", "STN     BERING"});
}

// A report replaced or abandoned before EndPdf still gets its trailer.
TEST_F(ReportPdf, AnUnfinishedPdfIsCompletedWhenTheReportEnds) {
    Particulars();
    auto device = OpenPdf(kReportSubSheet);
    device->WriteLine(BodyLine(1));
    // Calls Finish directly and leaves EndPdf out, so the completion has to come from closing the
    // report.
    const std::string pdf = Finish(*device, "report.pdf");
    ExpectValidXref(pdf, 11);
    CheckWithTools("report.pdf", 1, {BodyLine(1)});

    auto second = OpenPdf(kReportSubSheet, "first.pdf");
    second->WriteLine(BodyLine(2));
    // Opening a second file on the same device while the first is still unfinished must complete
    // the first one. The test itself never calls EndPdf for first.pdf.
    second->SetFileName(PathOf("second.pdf").string());
    ASSERT_EQ(second->OpenFile(), 1);
    second->WriteLine(BodyLine(3));
    FinishPdf(*second, "second.pdf");
    CheckWithTools("first.pdf", 1, {BodyLine(2)});
    CheckWithTools("second.pdf", 1, {BodyLine(3)});
}

TEST_F(ReportPdf, RegionMode22StartsThePageBeforeItsHeader) {
    Particulars();
    m_workspace.SetRegionMode(kRegion22);
    auto device = OpenPdf(kReportMainSheet);
    device->WriteLine(BodyLine(1));
    const std::string pdf = FinishPdf(*device);
    // The title is an empty string here, and the region's header lines follow as ordinary shown
    // texts. They must come after BT, because text written before the page has started would lie
    // outside its content stream.
    EXPECT_NE(pdf.find("stream\rBT\r271.2 763.68 TD\r0 0 0 rg \r/F0 11.5  Tf\r-217.2 -8.52  TD ()Tj\r"
                       "/F0 9.0  Tf\rT* ( \r\n)Tj\rT* (RUJUKAN"),
              std::string::npos);
    ExpectValidXref(pdf, 11);
    CheckWithTools("report.pdf", 1, {"RUJUKAN", BodyLine(1)});
}

TEST_F(ReportPdf, OtherKindsIgnorePdfMode) {
    auto device = OpenPdf(kReportLinesListing, "list.txt");
    device->WriteText("line\r\n");
    device->EndPdf();
    // The file holds nothing but the line itself: PDF mode had no effect, and EndPdf added
    // nothing.
    EXPECT_EQ(Finish(*device, "list.txt"), "line\r\n");
}

TEST_F(ReportPdf, LongOfficeNamesAndEmptyOnesAsTitles) {
    Particulars();
    Job().SetOfficeName(std::string(70, 'K'));
    auto device = OpenPdf(kReportMainSheet);
    device->WriteLine(BodyLine(1));
    std::string pdf = FinishPdf(*device);
    // A name of 70 letters gets no blanks before it and no line end after it.
    EXPECT_NE(pdf.find("TD (" + std::string(70, 'K') + ")Tj\r"), std::string::npos);

    Job().SetOfficeName("");
    auto empty = OpenPdf(kReportMainSheet, "empty.pdf");
    empty->WriteLine(BodyLine(1));
    pdf = FinishPdf(*empty, "empty.pdf");
    // With an empty name only the line end is left in the title string.
    EXPECT_NE(pdf.find("TD (\r\n)Tj\r"), std::string::npos);
    CheckWithTools("empty.pdf", 1, {BodyLine(1)});
}

// ---- Escaping -------------------------------------------------------------------

TEST(PdfEscaping, BackslashesAndUnbalancedParenthesesOnly) {
    // Balanced parentheses may stand as they are in a PDF string, so only those without a partner
    // are escaped. In ")(" neither has one, as the closing one comes first; in "((a)" the second
    // opening one pairs with the closing one and the first is escaped. The degree byte and CRLF
    // pass through unchanged.
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"(M)", "(M)"},
        {"U(+)/S(-)", "U(+)/S(-)"},
        {"A\\B", "A\\\\B"},
        {"PUU (123", "PUU \\(123"},
        {"PUU 123)", "PUU 123\\)"},
        {")(", "\\)\\("},
        {"((a)", "\\((a)"},
        {"\xB0 \r\n", "\xB0 \r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapePdfText(c.text), c.escaped) << c.text;
}

TEST_F(ReportPdf, ParticularsWithBackslashesAndParenthesesKeepThePage) {
    Particulars();
    Job().SetOfficeName("PEJABAT (SELATAN");
    // Unescaped, \12 would be read as an octal code and the parenthesis would end the string
    // early, so the reference would not appear in the extracted text.
    Job().SetSurveyFileRef("PUU\\12)");
    auto device = OpenPdf(kReportMainSheet);
    device->WriteLine("A (B\r\n");
    device->WriteLine(BodyLine(2));
    FinishPdf(*device);
    CheckWithTools("report.pdf", 1, {"PEJABAT (SELATAN", "A (B", BodyLine(2), "PUU\\12)"});
}

// ---- Room for blocks ---------------------------------------------------------------

TEST_F(ReportPdf, EnsureLinesOnPdfPages) {
    Particulars();
    auto device = OpenPdf(kReportSubSheet);
    EXPECT_EQ(device->EnsureLines(100), 0);  // the first call only marks the start
    for (int i = 1; i <= 60; ++i) device->WriteLine(BodyLine(i));
    // 60 + 8 = 68 just fits the page; the 9 requested further down make 69 and end it.
    EXPECT_EQ(device->EnsureLines(8), 0);
    EXPECT_EQ(device->EnsureLines(69), 0);  // longer than a page: never ends it
    EXPECT_EQ(device->GetPdfPagesClosed(), 0);
    EXPECT_EQ(device->EnsureLines(9), 1);
    EXPECT_EQ(device->GetPdfPagesClosed(), 1);
    EXPECT_EQ(device->GetLinesOnPage(), 0);

    // "Print Full Page": a block running more than 13 lines past the page
    // stays on it.
    m_workspace.SetPrintFullPage(1);
    for (int i = 1; i <= 60; ++i) device->WriteLine(BodyLine(i));
    // 60 + 22 = 82 is 14 past the page length of 68, so the block stays. With 21 it is 81, exactly
    // 13 past, and the page ends.
    EXPECT_EQ(device->EnsureLines(22), 0);
    EXPECT_EQ(device->EnsureLines(21), 1);
    EXPECT_EQ(device->GetPdfPagesClosed(), 2);
    FinishPdf(*device);
    // Both pages had been closed by EnsureLines, and finishing the file must not add an empty
    // third one.
    CheckWithTools("report.pdf", 2, {BodyLine(60)});
}

// ---- Names split over two lines ------------------------------------------------------

TEST(PdfNameSplits, ComputedByAndTheOtherNames) {
    // Both rules cut at the last blank within the limit, drop that blank, and cut hard at the
    // limit if there is none. The computed-by rule splits only texts longer than the limit. The
    // other rule starts at minLength, so with 24 and 24 a name of exactly 24 letters is split
    // although it would fit, and one of 23 is left whole.
    const struct {
        const char* text;
        size_t limit;
        size_t minLength;  // 0: the computed-by rule
        const char* first;
        const char* second;
    } cases[] = {
        {"ALI BIN ABU", 15, 0, "ALI BIN ABU", ""},
        {"ABCDEFGHIJKLMNO", 15, 0, "ABCDEFGHIJKLMNO", ""},
        {"ALI BIN ABU BAKAR", 15, 0, "ALI BIN ABU", "BAKAR"},
        {"ABCDEFGHIJKLMNOPQRST", 15, 0, "ABCDEFGHIJKLMNO", "PQRST"},
        {"ABCDEFGHIJKLMNOP", 15, 0, "ABCDEFGHIJKLMNO", "P"},
        {"ABCDEFGHIJKLMN", 15, 15, "ABCDEFGHIJKLMN", ""},
        {"ABCDEFGHIJKLMNO", 15, 15, "ABCDEFGHIJKLMNO", ""},
        {"ABCDEFGHIJKLMNOPQ", 15, 15, "ABCDEFGHIJKLMNO", "PQ"},
        {"SITI BINTI AHMAD", 15, 15, "SITI BINTI", "AHMAD"},
        {"JURUUKUR BERLESEN SDN BH", 24, 24, "JURUUKUR BERLESEN SDN", "BH"},
        {"JURUUKUR BERLESEN SDN B", 24, 24, "JURUUKUR BERLESEN SDN B", ""},
        {"NEGERI SEMBILAN", 15, 16, "NEGERI SEMBILAN", ""},
        {"WILAYAH PERSEKUTUAN", 15, 16, "WILAYAH", "PERSEKUTUAN"},
        {"KUALA LANGATX", 12, 13, "KUALA", "LANGATX"},
        {"KUALALANGATXY", 12, 13, "KUALALANGATX", "Y"},
    };
    for (const auto& c : cases) {
        // A minLength of 0 is only a mark in this table and is not passed on.
        const PdfTextLines lines = c.minLength == 0 ? SplitPdfComputedBy(c.text, c.limit)
                                                    : SplitPdfText(c.text, c.limit, c.minLength);
        EXPECT_EQ(lines.first, c.first) << c.text;
        EXPECT_EQ(lines.second, c.second) << c.text;
    }
}

TEST(PdfNameSplits, FieldBooks) {
    // The limit is 10. A longer list is cut behind the last comma, hyphen or ampersand within it,
    // and the separator stays on the first line: "1234,5678," has exactly 10 characters. Without a
    // separator the list stays whole, even with 12 digits.
    const struct {
        const char* books;
        const char* first;
        const char* second;
    } cases[] = {
        {"12,13", "12,13", ""},
        {"1234,5678,90", "1234,5678,", "90"},
        {"12345678-90123", "12345678-", "90123"},
        {"12345678&90123", "12345678&", "90123"},
        {"123456789012", "123456789012", ""},
    };
    for (const auto& c : cases) {
        const PdfTextLines lines = SplitPdfFieldBooks(c.books, 10);
        EXPECT_EQ(lines.first, c.first) << c.books;
        EXPECT_EQ(lines.second, c.second) << c.books;
    }
}

// ---- The footer ------------------------------------------------------------------------

TEST_F(ReportPdf, FooterLines) {
    // setup changes the common job data before the report is opened. A plain function pointer is
    // enough, since the lambdas capture nothing.
    struct Case {
        const char* name;
        uint8_t kind;
        void (*setup)(JobInfo&);
        std::vector<std::string> expected;  // shown texts found in the footer, in order
    };
    // The texts are compared with all their blanks, so they fix the columns too. The main sheet
    // ends two lines with volume 7 and page 11, while the sub sheet leaves those places blank and
    // puts its sheet count in front of the section line. A reference split at "&" keeps the sign
    // on the first line; one split before "BAB" takes the blank along to the second, where it
    // starts below the reference.
    const std::vector<Case> cases = {
        {"kind 1 with the CV number and page", kReportMainSheet, [](JobInfo&) {},
         {"   DIPROSES OLEH  : ALI BIN ABU      TARIKH: 01.02.2021   FAIL UKUR  : PUU/123/2020    "
          "PA 12,13\r\n",
          "   DISEMAK OLEH   : SITI             TARIKH: 03.02.2021   DIUKUR OLEH: JURUUKUR SDN "
          "BHD              ",
          "   DILULUSKAN OLEH: TAN              TARIKH: 05.03.2021                                 "
          "   7\r\n",
          "   NEGERI         : SELANGOR         DAERAH: PETALING     MUKIM      : DAMANSARA        "
          "  11\r\n",
          std::string(58, ' ') + "SEKSYEN    : 020" + std::string(19, ' ') + "\r\n"}},
        {"kind 2 with the sheet count", kReportSubSheet, [](JobInfo&) {},
         {"   DILULUSKAN OLEH: TAN              TARIKH: 05.03.2021       \r\n",
          "   NEGERI         : SELANGOR         DAERAH: PETALING     MUKIM      : DAMANSARA      "
          "  \r\n",
          "1" + std::string(57, ' ') + "SEKSYEN    : 020" + std::string(19, ' ') + "\r\n"}},
        {"dates unset", kReportSubSheet,
         [](JobInfo& job) {
             // A day of 0 here and a month of 0 in the next line are each enough to leave the
             // whole date blank.
             job.SetComputedDate(SurveyDate(0, 2, 2021));
             job.SetCheckedDate(SurveyDate(3, 0, 2021));
         },
         {"   DIPROSES OLEH  : ALI BIN ABU      TARIKH:              FAIL UKUR  : PUU/123/2020    "
          "PA 12,13\r\n",
          "   DISEMAK OLEH   : SITI             TARIKH:              DIUKUR OLEH: JURUUKUR SDN "
          "BHD              "}},
        {"reference split at &", kReportMainSheet,
         [](JobInfo& job) { job.SetSurveyFileRef("PUU/1&PTG/2"); },
         {"   DIPROSES OLEH  : ALI BIN ABU      TARIKH: 01.02.2021   FAIL UKUR  : PUU/1&          "
          "PA 12,13\r\n",
          Format("%70s%-15s     \r\n", "", "PTG/2")}},
        {"reference split before BAB", kReportSubSheet,
         [](JobInfo& job) { job.SetSurveyFileRef("PUU/1 BAB 5"); },
         {"   DIPROSES OLEH  : ALI BIN ABU      TARIKH: 01.02.2021   FAIL UKUR  : PUU/1           "
          "PA 12,13\r\n",
          Format("%70s%-15s     \r\n", "", " BAB 5")}},
        {"long names on two lines", kReportSubSheet,
         [](JobInfo& job) {
             // Each name is longer than its column and breaks at a blank. The rest of this one
             // gets a line of its own, while the rests of the next two names share one line, each
             // below its own column.
             job.SetComputedBy("MUHAMMAD ALI ABDULLAH");
             job.SetCheckedBy("SITI AMINAH BINTI");
             job.SetSurveyedBy("JURUUKUR BERLESEN SDN BHD");
         },
         {"   DIPROSES OLEH  : MUHAMMAD ALI     TARIKH: 01.02.2021   FAIL UKUR  : PUU/123/2020    "
          "PA 12,13\r\n",
          Format("%20s%-20s%30s%-15s     \r\n", "", "ABDULLAH", "", ""),
          "   DISEMAK OLEH   : SITI AMINAH      TARIKH: 03.02.2021   DIUKUR OLEH: JURUUKUR BERLESEN "
          "SDN              ",
          Format("%20s%-45s      %-15s ", "", "BINTI", "BHD")}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Particulars();
        c.setup(Job());
        const std::string name = Format("footer%d.pdf", index++);
        auto device = OpenPdf(c.kind, name);
        // These books appear behind "PA" at the end of the footer's first line.
        device->AddFieldBooks("12,13");
        device->WriteLine(BodyLine(1));
        device->EndPdf();
        const std::vector<std::string> shown = ShownTexts(Finish(*device, name));
        // The search goes on from the last match without stepping past it, so two neighbouring
        // expected lines must differ; equal ones would both be satisfied by a single text.
        size_t at = 0;
        for (const std::string& line : c.expected) {
            while (at < shown.size() && shown[at] != line) ++at;
            ASSERT_LT(at, shown.size()) << "missing or out of order:\n[" << line << "]";
        }
        CheckWithTools(name, 1, {BodyLine(1)});
        // Drops the job, so that what one case has set does not reach the next.
        m_workspace.SetJobInfo(nullptr);
    }
}

// The PDF footer moves on to the next computation volume in every survey
// mode, the text footer only in survey mode 1.
TEST_F(ReportPdf, MainSheetPagesRollOverToTheNextVolume) {
    Particulars();
    m_workspace.SetSurveyMode(kSurveyMode2);
    // Slot 0 starts and ends at page 11, so it has room for a single page and the second page has
    // to move on to slot 1.
    Job().GetCalVol(0).SetEndPage(11);
    Job().GetCalVol(1).SetVolume(8);
    Job().GetCalVol(1).SetStartPage(1);
    auto device = OpenPdf(kReportMainSheet);
    // 69 lines fill the first page, and the 70th opens the second.
    for (int i = 1; i <= 70; ++i) device->WriteLine(BodyLine(i));
    const std::vector<std::string> shown = ShownTexts(FinishPdf(*device));
    std::vector<std::string> boxes;
    for (const std::string& text : shown) {
        // The last four characters of these two footer lines hold the volume and the page. Each
        // page adds them in that order, so two pages give four entries: 7 and 11, then 8 and 1.
        if (text.rfind("   DILULUSKAN OLEH", 0) == 0 || text.rfind("   NEGERI", 0) == 0)
            boxes.push_back(Trimmed(text).substr(Trimmed(text).size() - 4));
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"   7", "  11", "   8", "   1"}));
    CheckWithTools("report.pdf", 2, {BodyLine(1), BodyLine(70)});
}

// ---- Golden files and the rendered page -------------------------------------------------

TEST_F(ReportPdf, AOnePageMainSheetAgainstItsGoldenFile) {
    Particulars();
    auto device = OpenPdf(kReportMainSheet);
    device->AddFieldBooks("12,13");
    std::vector<std::string> body;
    for (int i = 1; i <= 30; ++i) {
        body.push_back(BodyLine(i));
        device->WriteLine(body.back());
    }
    // The field books and job data are part of the compared bytes, so a change to Particulars or
    // BodyLine also changes what the golden file must contain.
    ExpectGolden(FinishPdf(*device), "mainsht-one-page.pdf");
    CheckWithTools("report.pdf", 1, body);
    // The rendered first page, kept in the pictures folder for a look.
    const std::filesystem::path png = TestPicturePath("report_main_sheet_page1");
    const ToolRun render =
        RunTool("pdftoppm -png -r 100 -f 1 -l 1 -singlefile " + Quote(PathOf("report.pdf")) + " " +
            Quote(png));
    ASSERT_EQ(render.status, 0) << "pdftoppm failed or is missing: " << render.output;
    // Only guards against a missing or nearly empty picture; the content is not compared.
    EXPECT_GT(std::filesystem::file_size(png.string() + ".png"), 1000u);
}

TEST_F(ReportPdf, ATwoPageSubSheetAgainstItsGoldenFile) {
    Particulars();
    Job().SetSurveyFileRef("PUU/1&PTG/2");
    auto device = OpenPdf(kReportSubSheet);
    device->AddFieldBooks("12,13-15");
    std::vector<std::string> body;
    // 80 lines are one full page of 69 and 11 lines on the second. They go through WriteText here,
    // while the one-page golden file uses WriteLine.
    for (int i = 1; i <= 80; ++i) {
        body.push_back(BodyLine(i));
        device->WriteText(body.back());
    }
    ExpectGolden(FinishPdf(*device), "subsht-two-pages.pdf");
    CheckWithTools("report.pdf", 2, body);
}

}  // namespace
