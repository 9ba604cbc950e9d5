// The PDF form of a report: one A4 page per report page, each a content
// stream built in memory and written with its length and page objects when
// the page closes; the shared objects, the cross-reference table and the
// trailer follow at the end. The bytes are fixed: signed files depend on
// them, so every line ends in a carriage return only.

#include "output/ReportPdf.h"

#include <vector>

#include "model/Workspace.h"
#include "output/ReportDevice.h"
#include "platform/Format.h"

// Works in two passes: the first pairs each ")" with the nearest "(" still open before it, the
// second copies the text and puts a backslash before what found no partner. "a)b(c)" becomes
// "a\)b(c)". Backslashes are doubled wherever they stand and play no part in the pairing.
std::string EscapePdfText(std::string_view text) {
    // Which parentheses have a partner.
    std::vector<bool> paired(text.size(), false);
    // A stack of the positions of "(" not yet closed. Whatever is left on it after the scan stays
    // unpaired, so in "((a)" the inner pair matches and only the first "(" is escaped.
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back(i);
        } else if (text[i] == ')' && !open.empty()) {
            paired[open.back()] = true;
            paired[i] = true;
            open.pop_back();
        }
    }
    std::string out;
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || ((c == '(' || c == ')') && !paired[i])) out += '\\';
        out += c;
    }
    return out;
}

namespace {

// The test keeps substr from throwing when `at` lies past the end. SplitPdfText can ask for that:
// a text without spaces that reaches `minLength` but is shorter than `limit` stays whole and gets
// an empty second line.
std::string TailFrom(const std::string& text, size_t at) {
    return at < text.size() ? text.substr(at) : std::string();
}

}  // namespace

PdfTextLines SplitPdfComputedBy(const std::string& name, size_t limit) {
    if (name.size() <= limit) return {name, {}};
    // Only the first `limit` characters are searched, so a space directly after them does not
    // count. With limit 8, "aaaa bbbb cc" gives "aaaa" and "bbbb cc"; the second line has no limit
    // of its own.
    const size_t space = name.substr(0, limit).rfind(' ');
    if (space == std::string::npos || space == 0) {
        // No space to break at: nothing may be lost.
        if (space == 0) return {name.substr(0, limit), TailFrom(name, 1)};
        return {name.substr(0, limit), TailFrom(name, limit)};
    }
    return {name.substr(0, space), TailFrom(name, space + 1)};
}

// `minLength` alone decides whether to split, whatever `limit` is. With limit 10 and minLength 8,
// "abcd efgh" still breaks into "abcd" and "efgh", although its 9 characters would fit on one
// line.
PdfTextLines SplitPdfText(const std::string& text, size_t limit, size_t minLength) {
    if (text.size() < minLength) return {text, {}};
    const size_t space = text.substr(0, limit).rfind(' ');
    if (space == std::string::npos) return {text.substr(0, limit), TailFrom(text, limit)};
    return {text.substr(0, space), TailFrom(text, space + 1)};
}

PdfTextLines SplitPdfFieldBooks(const std::string& books, size_t limit) {
    if (books.size() <= limit) return {books, {}};
    const std::string head = books.substr(0, limit);
    // The kind of separator counts before its position: with limit 8, "123,456-789" breaks after
    // the comma into "123," and "456-789", although the "-" lies further right. Books without a
    // separator stay whole on the first line, even beyond `limit`.
    size_t at = head.rfind(',');
    if (at == std::string::npos) at = head.rfind('-');
    if (at == std::string::npos) at = head.rfind('&');
    if (at == std::string::npos) return {books, {}};
    return {books.substr(0, at + 1), TailFrom(books, at + 1)};
}

// ---- The device's PDF writer ---------------------------------------------------

namespace {

// Geometry and font of the page, and the page's first line.
constexpr std::string_view kStreamStart = "BT\r271.2 763.68 TD\r0 0 0 rg \r";

}  // namespace

// Has to run before the page methods: it restarts the object numbering and the page state, and
// EndPdf writes nothing until m_pdfBegun is set.
void ReportDevice::BeginPdf() {
    m_objectCount = 0;
    m_pdfLines = 0;
    m_pageEnded = 0;
    m_headingWritten = 0;
    m_pageStream.clear();
    m_pdfPagesClosed = 0;
    m_pageClosed = 0;
    m_streamOpen = false;
    m_pdfBegun = true;
    m_pdfEnded = false;
    WriteRaw("%PDF-1.4\r");
    WriteRaw("Linearized 1\r");
    // Objects 1 to 7 are the shared ones, written at the end.
    m_objectCount = 7;
    // The index is the object number, with slot 0 unused. Slots 1 to 7 are filled by
    // WritePdfSharedObjects; the first page's stream becomes object 8.
    m_objectOffsets.assign(8, 0);
}

// Not a plain read: while the page has no lines yet, asking also empties the page's list of field
// books.
int32_t ReportDevice::GetPdfPageLines() {
    if (m_pdfLines == 0) m_fieldBooksOnPage.clear();
    return m_pdfLines;
}

// The heading is written while m_pdfLines is still 0, because StartPdfPage refuses to open a page
// once lines are counted. The length test comes after the count goes up, so with m_pageLength 60
// the page closes on its 61st counted line.
void ReportDevice::WritePdfLine(const std::string& line) {
    if (m_pdfLines == 0) {
        m_pageClosed = 0;
        WriteSheetHeading();
        m_headingInProgress = 0;
    }
    m_pageStream += "T* (";
    m_pageStream += EscapePdfText(line);
    m_pageStream += ")Tj\r";
    ++m_pdfLines;
    ++m_lineCount;
    if (m_pdfLines > m_pageLength) {
        ClosePdfPage();
        // Back at 0, the next line brings a new heading before its own text.
        m_pdfLines = 0;
    }
}

// Adds to m_lineCount but not to m_pdfLines, so text placed this way neither fills the page nor
// triggers a heading. It must come after StartPdfPage, which overwrites m_pageStream.
void ReportDevice::AddPdfText(std::string_view line) {
    m_pageStream += "T* (";
    m_pageStream += EscapePdfText(line);
    m_pageStream += ")Tj\r";
    ++m_lineCount;
}

void ReportDevice::StartPdfPage(const std::string& title) {
    if (m_pdfLines > 0) {
        ShowMessageCaption("Error in Start OPbj", "Warning");
    } else {
        const int32_t object = ++m_objectCount;
        m_objectOffsets.resize(static_cast<size_t>(object) + 1, 0);
        // The position is taken before the object's first byte is written, since the
        // cross-reference table must point at its "N 0 obj" line.
        m_objectOffsets[static_cast<size_t>(object)] = GetFilePosition();
        WriteRaw(Format("%d 0 obj\r", object));
        WriteRaw("<<\r");
        // The length is unknown until the page closes, so it is given as a reference to the next
        // object. ClosePdfPage must therefore take the very next number: nothing may raise
        // m_objectCount while a page is open.
        WriteRaw(Format("/Length %d 0 R\r", object + 1));
        WriteRaw(">>\r");
        WriteRaw("stream\r");
        m_streamOpen = true;
        m_pageStream = kStreamStart;
    }
    if (m_headingInProgress) {
        m_pageStream += "/F0 11.5  Tf\r";
        // TD moves relative to the start set by kStreamStart, to 54 and 755.16, and also sets the
        // line spacing to 8.52. Each later "T*" goes down by that amount.
        m_pageStream += "-217.2 -8.52  TD (";
        m_pageStream += EscapePdfText(title);
        m_pageStream += ")Tj\r";
    }
    m_pageStream += "/F0 9.0  Tf\r";
    ++m_lineCount;
}

void ReportDevice::ClosePdfPage() {
    // Nothing to close without a begun stream.
    if (m_pageEnded || !m_streamOpen) return;
    // The footer is text and belongs before "ET". The volume box follows it, because lines cannot
    // be drawn inside a text object.
    if (m_reportKind == kReportMainSheet || m_reportKind == kReportSubSheet) WritePdfFooter();
    m_pageStream += "ET\r";
    if (m_reportKind == kReportMainSheet) DrawPdfVolumeBox();
    // Measured once footer, "ET" and box are all in the buffer; anything appended later would make
    // the length object wrong.
    const size_t length = m_pageStream.size();
    WriteRaw(m_pageStream);
    WriteRaw("endstream\r");
    WriteRaw("endobj\r");
    m_streamOpen = false;

    const int32_t lengthObject = ++m_objectCount;
    m_objectOffsets.resize(static_cast<size_t>(lengthObject) + 1, 0);
    m_objectOffsets[static_cast<size_t>(lengthObject)] = GetFilePosition();
    WriteRaw(Format("%d 0 obj\r", lengthObject));
    WriteRaw(Format("%d\r", static_cast<int>(length)));
    WriteRaw("endobj\r");

    const int32_t pageObject = ++m_objectCount;
    m_objectOffsets.resize(static_cast<size_t>(pageObject) + 1, 0);
    m_objectOffsets[static_cast<size_t>(pageObject)] = GetFilePosition();
    std::string page = Format("%d 0 obj\r", pageObject);
    page +=
        "<<\r/Type /Page\r/Parent 5 0 R\r/Resources <<\r/Font <<\r/F0 6 0 R \r>>\r"
        "/ProcSet 2 0 R\r>>\r";
    // This page object serves the next page, not the one just closed. The first page is shared
    // object 4 with stream 8; closing it writes object 10, whose contents are stream 11, the
    // second page's. The one written with the last page is left out of /Kids.
    page += Format("/Contents %d 0 R\r", pageObject + 1);
    page += ">>\rendobj\r";
    WriteRaw(page);
    m_pageClosed = 1;
    ++m_pdfPagesClosed;
}

void ReportDevice::DrawPdfVolumeBox() {
    std::string& s = m_pageStream;
    s += "BT\r312.24 24.36  TD\r0 0 0 rg \r/F0 9.96  Tf\r0  Tc 0.03  Tw ( ) Tj\rET\r";
    static constexpr const char* kStrokes[5][2] = {
        {"520.0 70.0 m \r", "570.0 70.0 l \r"},
        {"520.0 50.0 m \r", "570.0 50.0 l \r"},
        {"520.0 30.0 m \r", "570.0 30.0 l \r"},
        {"520.0 70.00 m \r", "520.0 30.00 l \r"},
        {"570.00 70.00 m \r", "570.00 30.00 l \r"},
    };
    // Three horizontal lines at 70, 50 and 30 and two vertical ones at 520 and 570 make a box of
    // two cells. The q and Q around each stroke undo its small shift; without them the shifts
    // would add up to -1.093 at the fifth.
    for (const auto& stroke : kStrokes) {
        s += "q \r1 0 0 1 -0.2186 -0.2186 cm \r0.72 w \r1 J \r1 j \r0 0 0 RG \r";
        s += stroke[0];
        s += stroke[1];
        s += "S \rQ \r";
    }
}

// The order is forced: the page tree needs the final page count, the table needs every offset, and
// the trailer needs the table's position. A second call does nothing.
void ReportDevice::EndPdf() {
    if (!m_pdfBegun || m_pdfEnded) return;
    if (m_streamOpen) {
        // The page in progress closes even when a heading began it after
        // the last footer.
        m_pageEnded = 0;
        ClosePdfPage();
    } else if (m_pdfPagesClosed == 0) {
        // An empty report still makes one valid page.
        m_pageClosed = 0;
        // ClosePdfPage returns at once while this flag is set or no stream is open, so the flag is
        // cleared and the heading written before it is called.
        m_pageEnded = 0;
        WriteSheetHeading();
        m_headingInProgress = 0;
        ClosePdfPage();
    }
    WritePdfSharedObjects();

    m_xrefPosition = GetFilePosition();
    std::string xref = "xref\r";
    // One more than the objects, for the free entry 0. A one-page report has objects 1 to 10, so
    // this reads "0 11" and /Size is 11.
    xref += Format("0 %d\r", m_objectCount + 1);
    xref += "0000000000 65535 f \r";
    for (int32_t object = 1; object <= m_objectCount; ++object)
        xref += Format("%010lld 00000 n \r",
                       static_cast<long long>(m_objectOffsets[static_cast<size_t>(object)]));
    WriteRaw(xref);
    std::string trailer = "trailer\r<<\r";
    trailer += Format("/Size %d\r", m_objectCount + 1);
    trailer += "/Root 3 0 R\r/Info 1 0 R\r>>\rstartxref\r";
    trailer += Format("%lld\r", static_cast<long long>(m_xrefPosition));
    trailer += "%%EOF\r";
    WriteRaw(trailer);
    m_pdfEnded = true;
}

void ReportDevice::WritePdfSharedObjects() {
    auto object = [&](int32_t number, const std::string& text) {
        m_objectOffsets[static_cast<size_t>(number)] = GetFilePosition();
        WriteRaw(text);
    };
    object(1, "1 0 obj\r<<\r>>\rendobj\r");
    object(2, "2 0 obj\r[ /PDF /Text ]\rendobj\r");
    object(3, "3 0 obj\r<<\r/Pages 5 0 R\r/Type /Catalog\r>>\rendobj\r");
    object(4,
           "4 0 obj\r<<\r/Type /Page\r/Parent 5 0 R\r/Resources <<\r/Font <<\r/F0 6 0 R >>\r"
           "/ProcSet 2 0 R\r>>\r/Contents 8 0 R\r>>\rendobj\r");
    const int32_t pages = m_pdfPagesClosed < 1 ? 1 : m_pdfPagesClosed;
    std::string tree = "5 0 obj\r<<\r/Kids [4 0 R ";
    // Each page takes three objects after the shared seven, so the second page is object 10 and
    // the third 13. The first is object 4, already in the list.
    for (int32_t k = 1; k < pages; ++k) tree += Format("%d 0 R ", 7 + 3 * k);
    tree += "]\r";
    tree += Format("/Count %d\r", pages);
    tree += "/Type /Pages\r/MediaBox [ 0 0 595 842 ]\r>>\rendobj\r";
    object(5, tree);
    object(6,
           "6 0 obj\r<<\r/Type /Font\r/Subtype /TrueType\r/Name /F0\r/BaseFont /CourierNew\r"
           "/FirstChar 32\r/LastChar 255\r/Encoding /WinAnsiEncoding\r/FontDescriptor 7 0 R\r"
           ">>\rendobj\r");
    object(7,
           "7 0 obj\r<<\r/Type /FontDescriptor\r/FontName /CourierNew\r/Flags 34\r"
           "/FontBBox [ -250 -300 745 1000 ]\r/MissingWidth 621\r/StemV 109\r/StemH 109\r"
           "/ItalicAngle 0\r/CapHeight 833\r/XHeight 417\r/Ascent 833\r/Descent -300\r"
           "/Leading 133\r/MaxWidth 621\r/AvgWidth 600\r>>\rendobj\r");
}
