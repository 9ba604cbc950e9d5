/*
 * Builds a PDF in memory from text lines and writes it to the job folder. SheetPdfWriter collects
 * the bytes and notes where each object starts; MainSheetPdfBytes emits the objects in ascending
 * number, then turns those offsets into the cross-reference table, so the table has to come last.
 * Objects 1 to 9 hold the shared parts and the first page, and each further page adds three.
 * WriteTextAsPdf reads mainsht.txt, has the bytes made and saves them.
 */
#include "certsrc/src/MainSheetPdf.h"

#include <filesystem>
#include <string_view>

#include "entry/TextFileReader.h"
#include "model/Workspace.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

constexpr char kSheetCr = '\r';

class SheetPdfWriter {
public:
    // Lines end with a carriage return alone.
    void Line(std::string_view text) {
        m_out.append(text);
        m_out.push_back(kSheetCr);
    }
    void Lines(std::initializer_list<std::string_view> texts) {
        for (std::string_view text : texts) Line(text);
    }
    // An object's header, its offset noted; the table grows with the pages.
    void Begin(int number) {
        if (m_offsets.size() <= static_cast<size_t>(number)) m_offsets.resize(number + 1, 0);
        // Taken before the header is written, so the offset points at the first digit of the
        // object number, where the cross-reference table must lead.
        m_offsets[number] = m_out.size();
        Line(Format("%d 0 obj", number));
    }
    std::string& Out() { return m_out; }
    const std::vector<size_t>& Offsets() const { return m_offsets; }

private:
    std::string m_out;
    std::vector<size_t> m_offsets;
};

// A line between the parentheses of a text operator: "(", ")" and "\"
// escaped, everything else as read.
void AppendEscaped(std::string& out, const std::string& line) {
    for (char c : line) {
        if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
}

void WritePageObject(SheetPdfWriter& pdf, int number, int contents, bool blankAfterFont) {
    pdf.Begin(number);
    pdf.Lines({"<<", "/Type /Page", "/Parent 5 0 R", "/Resources <<", "/Font <<"});
    pdf.Line(blankAfterFont ? "/F0 6 0 R " : "/F0 6 0 R >>");
    if (blankAfterFont) pdf.Line(">>");
    pdf.Lines({"/ProcSet 2 0 R", ">>"});
    pdf.Line(Format("/Contents %d 0 R", contents));
    pdf.Lines({">>", "endobj"});
}

}  // namespace

std::string MainSheetPdfBytes(const std::vector<std::string>& lines, int linesPerPage) {
    // A setting of 60 gives 61 lines; zero or a negative setting gives 1, so the division below
    // never meets zero.
    const size_t perPage = static_cast<size_t>(linesPerPage > 0 ? linesPerPage : 0) + 1;
    // Rounded up: at 61 lines a page, 122 lines make 2 pages and 123 make 3.
    const size_t pages = lines.empty() ? 1 : (lines.size() + perPage - 1) / perPage;
    SheetPdfWriter pdf;
    std::string& out = pdf.Out();
    out.reserve(lines.size() * 96 + pages * 400 + 2048);
    pdf.Line("%PDF-1.4");
    out.append("Linearized 1");
    pdf.Begin(1);
    pdf.Lines({"<<", ">>", "endobj"});
    pdf.Begin(2);
    pdf.Lines({"[ /PDF /Text ]", "endobj"});
    pdf.Begin(3);
    pdf.Lines({"<<", "/Pages 5 0 R", "/Type /Catalog", ">>", "endobj"});
    // The first page stands outside the numbering of the others: its page object is 4, because 3 *
    // 1 + 4 would be 7, the font descriptor. Its contents object 8 does follow the 3 * k + 5 used
    // below.
    WritePageObject(pdf, 4, 8, false);
    pdf.Begin(5);
    pdf.Line("<<");
    // From the second page on, page k is object 3 * k + 4: page 2 is 10 and page 3 is 13. The loop
    // below must give its page objects the same numbers.
    std::string kids = "/Kids [4 0 R ";
    for (size_t k = 2; k <= pages; ++k) kids += Format("%d 0 R ", static_cast<int>(3 * k + 4));
    kids += "]";
    pdf.Line(kids);
    pdf.Line(Format("/Count %d", static_cast<int>(pages)));
    pdf.Lines({"/Type /Pages", "/MediaBox [ 0 0 595 842 ]", ">>", "endobj"});
    pdf.Begin(6);
    pdf.Lines({"<<", "/Type /Font", "/Subtype /TrueType", "/Name /F0", "/BaseFont /CourierNew",
               "/FirstChar 32", "/LastChar 255", "/Encoding /WinAnsiEncoding",
               "/FontDescriptor 7 0 R", ">>", "endobj"});
    pdf.Begin(7);
    pdf.Lines({"<<", "/Type /FontDescriptor", "/FontName /CourierNew", "/Flags 34",
               "/FontBBox [ -250 -300 745 1000 ]", "/MissingWidth 621", "/StemV 109", "/StemH 109",
               "/ItalicAngle 0", "/CapHeight 833", "/XHeight 417", "/Ascent 833", "/Descent -300",
               "/Descent -300", "/Leading 133", "/MaxWidth 621", "/AvgWidth 600", ">>", "endobj"});

    std::string content;
    for (size_t k = 1; k <= pages; ++k) {
        const int c = static_cast<int>(3 * k + 5);
        if (k >= 2) WritePageObject(pdf, c - 1, c, true);
        content.clear();
        content += "BT\r271.2 763.68 TD\r0 0 0 rg \r/F0 7.92  Tf\r";
        const size_t first = (k - 1) * perPage;
        const size_t last = std::min(lines.size(), first + perPage);
        for (size_t i = first; i < last; ++i) {
            // TD moves relative to the line start and also sets the leading. The first line lands
            // at 271.2 - 217.2 = 54 across and 763.68 - 8.52 = 755.16 up, and each T* after it
            // goes down by the same 8.52.
            content += i == first ? "-217.2 -8.52  TD (" : "T* (";
            AppendEscaped(content, lines[i]);
            content += ")Tj\r";
        }
        content += "ET\r";
        pdf.Begin(c);
        pdf.Line("<<");
        // The length is a reference to the next object, c + 1, which holds content.size(). The
        // content is therefore appended as it is, without Line, whose extra carriage return would
        // not be counted.
        pdf.Line(Format("/Length %d 0 R", c + 1));
        pdf.Lines({">>", "stream"});
        out.append(content);
        pdf.Lines({"endstream", "endobj"});
        pdf.Begin(c + 1);
        pdf.Line(Format("%lu", static_cast<unsigned long>(content.size())));
        pdf.Line("endobj");
    }

    // Slot 0 of the offsets belongs to no object, so the size less one is the highest number: 9
    // for one page, 15 for three.
    const size_t objects = pdf.Offsets().size() - 1;
    const size_t xref = out.size();
    pdf.Line("xref");
    pdf.Line(Format("0 %lu", static_cast<unsigned long>(objects + 1)));
    // A table entry must be 20 bytes long: these 19 characters, the trailing blank included, and
    // the carriage return that Line adds.
    pdf.Line("0000000000 65535 f ");
    for (size_t n = 1; n <= objects; ++n)
        pdf.Line(Format("%010lu 00000 n ", static_cast<unsigned long>(pdf.Offsets()[n])));
    pdf.Lines({"trailer", "<<"});
    pdf.Line(Format("/Size %lu", static_cast<unsigned long>(objects + 1)));
    pdf.Lines({"/Root 3 0 R", "/Info 1 0 R", ">>", "startxref"});
    pdf.Line(Format("%lu", static_cast<unsigned long>(xref)));
    pdf.Line("%%EOF");
    return out;
}

int16_t WriteTextAsPdf() {
    Workspace& workspace = theWorkspace();
    const std::string folder = workspace.GetJobFolder();
    const std::string textPath = folder + "/mainsht.txt";
    TextFileReader reader;
    if (reader.Open(textPath) != 1) {
        Messages().MessageBox(textPath + " Not Found ! Please perform ComputeAll to generate JK first !",
                              "Warning", MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line) == 1) lines.push_back(line);
    const std::string bytes = MainSheetPdfBytes(lines, workspace.GetTotalLineText());
    const std::filesystem::path target = ResolveExisting(workspace.JobFolderPath() / "mainsht.pdf");
    AtomicFileWriter writer;
    // The chain stops at the first step that fails, so Commit runs only once all the bytes were
    // written; an empty job folder is refused before anything is opened for writing.
    if (folder.empty() || !writer.Open(target) || !writer.Write(bytes) || !writer.Commit()) {
        Messages().MessageBox("File is in used!", "Warning", MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    return 1;
}
