/*
 * Writes a report line by line, either as raw text or as lines of PDF pages, and divides it into
 * pages with headings and footers. SetReportKind fixes the page length, and OpenFile has to
 * succeed before text is written, because bytes without a file are dropped. In text mode WriteLine
 * and WriteText count lines and end a full page by themselves, while EnsureLines ends one early to
 * keep a block together. The heading and page-ended flags tie these steps together, and the volume
 * and page numbers are shared with the job. FinishOutput closes the file and settles the last
 * page.
 */
#include "output/ReportDevice.h"

#include <filesystem>
#include <utility>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// Lines a page keeps free for its footer, by report kind (text reports),
// and for the PDF page frame.
constexpr int32_t kMainSheetFooterLines = 12;
constexpr int32_t kSubSheetFooterLines = 11;
constexpr int32_t kListingFooterLines = 8;
constexpr int32_t kPdfFrameLines = 16;

constexpr std::string_view kBlankLine = " \r\n";

}  // namespace

// Set for its life: lines written meanwhile never end a page.
class ReportDevice::NoPageEnd {
public:
    // Keeps the flag's former value so that the destructor can put it back.
    explicit NoPageEnd(ReportDevice& device) : m_flag(device.m_noPageEnd), m_saved(m_flag) {
        m_flag = true;
    }
    // Restores the saved value instead of clearing the flag, because guards nest: EndFullPage
    // holds one while WriteSheetHeading makes its own, and the inner one must not lift the outer
    // one's protection.
    ~NoPageEnd() { m_flag = m_saved; }
    NoPageEnd(const NoPageEnd&) = delete;
    NoPageEnd& operator=(const NoPageEnd&) = delete;

private:
    // Must be declared before m_saved, since members are initialised in this order and m_saved
    // reads the flag through it.
    bool& m_flag;
    bool m_saved;
};

ReportDevice::ReportDevice() {
    // The report goes on from the job's current volume and page; without a job the members keep
    // their initial values.
    if (const JobInfo* job = theWorkspace().GetJobInfo()) {
        m_pageNumber = job->GetCurrentPage();
        m_cvNumber = job->GetCurrentVolume();
    }
    for (size_t i = 0; i < m_sheetLetters.size(); ++i)
        m_sheetLetters[i] = static_cast<char>('A' + i);
}

ReportDevice::~ReportDevice() = default;

// Gives headings something to read even without a job. The empty JobInfo is made at first need and
// owned by the device, so the returned reference outlives the call.
const JobInfo& ReportDevice::JobTexts() {
    if (const JobInfo* job = theWorkspace().GetJobInfo()) return *job;
    if (!m_noJob) m_noJob = std::make_unique<JobInfo>();
    return *m_noJob;
}

// ---- File -------------------------------------------------------------------

void ReportDevice::WriteRaw(std::string_view bytes) {
    // Without an open file the bytes are dropped silently and the position stays where it is.
    if (!m_file) return;
    m_file->Write(bytes);
    m_filePosition += static_cast<int64_t>(bytes.size());
}

// Just stores the name; a file already open keeps going until the next OpenFile.
int16_t ReportDevice::SetFileName(const std::string& name) {
    m_fileName = name;
    return kDone;
}

int16_t ReportDevice::OpenFile() {
    // A file still open is written out first, never dropped.
    CloseFile();
    // The writer stays local until it has opened, so after a failure m_file is null and later
    // writes do nothing.
    auto file = std::make_unique<AtomicFileWriter>();
    std::string error;
    if (m_fileName.empty()) {
        m_fileError = "No report file name";
        m_fileReason = "no file name";
        return kFailed;
    }
    if (!file->Open(std::filesystem::path(m_fileName), &error)) {
        m_fileError = error;
        m_fileReason = file->Reason();
        return kFailed;
    }
    m_file = std::move(file);
    m_filePosition = 0;
    // FinishOutput reads this pair: opened but not written means that the report failed. The file
    // and position must be in place before BeginPdf.
    m_fileOpened = true;
    m_fileWritten = false;
    if (IsPdfMode()) BeginPdf();
    return kDone;
}

int16_t ReportDevice::CloseFile() {
    // Closing again, or without a file, is a success and changes nothing.
    if (!m_file) return kDone;
    // A PDF left unfinished (a report replaced, a writer that threw) still
    // gets its cross-reference table and trailer.
    if (m_pdfBegun && !m_pdfEnded) EndPdf();
    std::string error;
    // With the commit held back, the file is only prepared and then kept for TakePreparedFile;
    // otherwise it is committed at once.
    const bool written = m_holdCommit ? m_file->Prepare(&error) : m_file->Commit(&error);
    // Read now, because the writer is moved away or destroyed just below.
    const std::string reason = m_file->Reason();
    if (written && m_holdCommit)
        m_preparedFile = std::move(m_file);
    else
        m_file.reset();
    if (!written) {
        m_fileError = error;
        m_fileReason = reason;
        return kFailed;
    }
    m_fileWritten = true;
    return kDone;
}

// Ownership passes to the caller, so a second call gives null until another file has been
// prepared.
std::unique_ptr<AtomicFileWriter> ReportDevice::TakePreparedFile() {
    return std::move(m_preparedFile);
}

int16_t ReportDevice::FinishOutput() {
    // A repeated call reports the same outcome without lowering the page number a second time.
    if (m_finished) return m_fileOpened && !m_fileWritten ? kFailed : kDone;
    m_finished = true;
    CloseFile();
    // A report that opened no file counts as done, and the page number and volume entry stay as
    // they are.
    if (!m_fileOpened) return kDone;
    if (!m_fileWritten) return kFailed;
    // The page number points at the page after the last footer.
    --m_pageNumber;
    if (m_reportKind == kReportMainSheet) UpdateVolumeEndPage();
    return kDone;
}

void ReportDevice::UpdateVolumeEndPage() {
    JobInfo* job = theWorkspace().GetJobInfo();
    if (!job) return;
    const int32_t slot = job->GetCurrentVolumeSlot();
    if (slot < 0 || slot >= JobInfo::kCalVolCount) return;
    CalVol& entry = job->GetCalVol(slot);
    // End page 0 means not set yet, so it is filled in without asking.
    if (entry.GetEndPage() == 0) {
        entry.SetEndPage(m_pageNumber);
        return;
    }
    // The user is asked only when the report is still in this volume and ran past its recorded
    // end: with end page 40, page 43 asks and page 38 leaves the entry alone.
    if (m_cvNumber != entry.GetVolume() || entry.GetEndPage() >= m_pageNumber) return;
    const std::string question = Format(
        "User Enter : CV : %4d  End Page : %d\nSystem Find : CV : %4d  End Page : %4d\n"
        "Update CV Setting ?",
        m_cvNumber, entry.GetEndPage(), m_cvNumber, m_pageNumber);
    if (AskYesNoCopy(question, "Confirmation") == kYes) entry.SetEndPage(m_pageNumber);
}

// ---- Writing lines ------------------------------------------------------------

int16_t ReportDevice::WriteLine(const std::string& line) {
    return WriteReportLine(line, LineSource::Line);
}

int16_t ReportDevice::WriteText(std::string_view line) {
    return WriteReportLine(line, LineSource::Text);
}

int16_t ReportDevice::WriteReportLine(std::string_view line, LineSource source) {
    if (IsPdfMode()) {
        // Both clear "page ended": a page begun by WriteLine must be able to
        // close again.
        m_pageEnded = 0;
        // In PDF mode the line does not go through m_lineCount; GetLinesOnPage reads m_pdfLines
        // for that reason.
        std::string pdfLine(line);
        pdfLine += '\r';
        WritePdfLine(pdfLine);
        return kDone;
    }
    WriteRaw(line);
    // Has to be cleared before EndFullPage, because BreakPage returns at once when the page
    // already counts as ended.
    m_pageEnded = 0;
    ++m_lineCount;
    // The line that reaches the page length ends the page: with length 54, the 54th line is
    // written and the footer or break follows it.
    if (m_lineCount >= m_pageLength && !m_noPageEnd) EndFullPage(source);
    return kDone;
}

void ReportDevice::EndFullPage(LineSource source) {
    // Footers and headings that write through WriteLine or WriteText come back into
    // WriteReportLine, and without the guard a full count would start another page end from inside
    // this one.
    NoPageEnd guard(*this);
    switch (m_reportKind) {
        case kReportMainSheet:
            WriteMainSheetFooter();
            WriteSheetHeading();
            break;
        case kReportSubSheet:
            WriteSubSheetFooter();
            WriteSheetHeading();
            break;
        case kReportLinesListing:
            // Clears m_headingWritten as well; otherwise the heading writers below would return
            // without writing.
            BreakPage();
            if (source == LineSource::Text)
                WriteInputHeading();
            else
                WriteSheetHeading();
            break;
        case kReportPagedListing:
            BreakPage();
            // Lines from WriteText get no new heading in this kind of listing.
            if (source == LineSource::Line) WriteSheetHeading();
            break;
        default:
            // WriteText runs straight on to the next page number, while WriteLine marks the page
            // as ended so that a heading is due.
            if (source == LineSource::Text) {
                ++m_pageNumber;
                m_lineCount = 0;
            } else {
                m_lineCount = 0;
                m_pageEnded = 1;
                m_headingWritten = 0;
            }
            break;
    }
}

// Writes past WriteReportLine: the lines are counted, but a full page is noticed only at the next
// WriteLine or WriteText. The text comes without its line end, which is added here, and a null
// text is skipped.
int16_t ReportDevice::WriteTextBlock(const char* text, int16_t rule, int16_t blankLines) {
    if (text) {
        WriteRaw(text);
        WriteRaw("\r\n");
        ++m_lineCount;
    }
    if (rule) {
        WriteRaw(std::string(143, '_') + "\r\n");
        ++m_lineCount;
    }
    for (int16_t i = 0; i < blankLines; ++i) {
        WriteRaw("\r\n");
        ++m_lineCount;
    }
    return kDone;
}

// Goes through WriteText, so unlike the rule in WriteTextBlock it can end the page.
void ReportDevice::WriteRule() { WriteText(std::string(95, '_') + "\r\n"); }

int32_t ReportDevice::GetLinesOnPage() const { return IsPdfMode() ? m_pdfLines : m_lineCount; }

// ---- Pages --------------------------------------------------------------------

void ReportDevice::SetReportKind(uint8_t kind) {
    // Set before the region test, so the kind changes even where the page length does not.
    m_reportKind = kind;
    const Workspace& workspace = theWorkspace();
    const int32_t textLines = workspace.GetTotalLineText();
    const int32_t pdfLines = workspace.GetTotalLinePdf();
    switch (workspace.GetRegionMode()) {
        case kRegion22:
            // The page length stays; a new list starts with its header.
            if (kind == kReportBearingList) m_headingWritten = 0;
            return;
        case kRegion21:
            // Region 21 gives every kind the whole text length and keeps no lines free for a
            // footer.
            m_pageLength = textLines;
            return;
        default:
            break;
    }
    switch (kind) {
        case kReportMainSheet:
            // With 66 text lines in the settings, a main sheet gets 66 - 12 = 54 lines, and its
            // footer takes the rest.
            m_pageLength = IsPdfMode() ? pdfLines - kPdfFrameLines : textLines - kMainSheetFooterLines;
            break;
        case kReportSubSheet:
            m_pageLength = IsPdfMode() ? pdfLines - kPdfFrameLines : textLines - kSubSheetFooterLines;
            break;
        case kReportLinesListing:
        case kReportPagedListing:
            // Listings use the text length in PDF mode too.
            m_pageLength = textLines - kListingFooterLines;
            break;
        default:
            m_pageLength = textLines;
            break;
    }
}

void ReportDevice::BreakPage() {
    // An unpaged report has no breaks. On a page already ended the call does nothing, so it may be
    // repeated; it writes no footer and leaves the page number alone.
    if (m_reportKind == kReportUnpaged || m_pageEnded) return;
    m_pageEnded = 1;
    m_lineCount = 0;
    m_headingWritten = 0;
}

int16_t ReportDevice::EnsureLines(int16_t lines) {
    // The first call has no earlier block to part from, so it answers 0 without looking at the
    // room left.
    if (!m_firstEnsureDone) {
        m_firstEnsureDone = 1;
        return 0;
    }
    if (IsPdfMode()) {
        // "Print Full Page" lets a block run far into the footer area.
        if (theWorkspace().GetPrintFullPage() == 1 && m_pageLength - (m_pdfLines + lines) < -13)
            return 0;
        // A block that fills the page exactly still fits: 48 lines used and 2 asked stay on a page
        // of 50.
        if (m_pdfLines + lines <= m_pageLength) return 0;
        // A block longer than a page would not fit on the next one either.
        if (lines > m_pageLength) return 0;
    } else if (m_lineCount + lines <= m_pageLength) {
        return 0;
    }
    EndPageForRoom();
    // Tells the caller that the page was ended and the block starts on a new one.
    return 1;
}

// Sheets get their footer at once and listings a plain break; the remaining kinds go through
// EndPage, which first fills the page with blank lines.
void ReportDevice::EndPageForRoom() {
    switch (m_reportKind) {
        case kReportMainSheet:
            WriteMainSheetFooter();
            break;
        case kReportSubSheet:
            WriteSubSheetFooter();
            break;
        case kReportLinesListing:
        case kReportPagedListing:
            BreakPage();
            break;
        default:
            EndPage();
            break;
    }
}

void ReportDevice::EndPage() {
    // Filling an ended page would only make an empty page (with a footer,
    // and for a main sheet a computation-volume page of its own).
    if (m_pageEnded) return;
    // Stops one line short on purpose, because a line that reaches the page length would set off
    // EndFullPage. From 40 lines on a page of 50, nine blanks bring the count to 49, and the
    // switch below ends the page once.
    for (int32_t line = m_lineCount + 1; line <= m_pageLength - 1; ++line) WriteText(kBlankLine);
    switch (m_reportKind) {
        case kReportMainSheet:
            WriteMainSheetFooter();
            break;
        case kReportSubSheet:
            WriteSubSheetFooter();
            break;
        case kReportLinesListing:
        case kReportPagedListing:
            BreakPage();
            break;
        default:
            m_lineCount = 0;
            m_pageEnded = 1;
            m_headingWritten = 0;
            break;
    }
}

// ---- Headings -------------------------------------------------------------------

int16_t ReportDevice::WriteSheetHeading() {
    // Returns 0 when the page already has its heading and 1 when one was written; AddFieldBooks
    // uses the answer to tell whether a new page began.
    if (m_headingWritten) return 0;
    NoPageEnd guard(*this);
    if (theWorkspace().GetRegionMode() == kRegion22) {
        WritePageHeader();
        return 1;
    }
    const bool pdf = IsPdfMode();
    if (pdf) {
        m_headingInProgress = 1;
        const std::string& office = JobTexts().GetOfficeName();
        // The office name is centred in 70 columns: a name of 20 characters gets (70 - 20) / 2 =
        // 25 blanks before it. A name of 70 or more goes in as it is.
        std::string title;
        if (office.empty())
            title = "\r\n";
        else if (office.size() < 70)
            title = std::string((70 - office.size()) / 2, ' ') + office + "\r\n";
        else
            title = office;
        StartPdfPage(title);
        AddPdfText("\r\n");
        AddPdfText("\r\n");
    } else {
        WriteLine(" \r\n");
    }
    // In text mode the heading passes through WriteLine, so its lines count towards the page
    // length.
    auto emit = [&](const char* text) {
        if (pdf)
            AddPdfText(text);
        else
            WriteLine(text);
    };
    emit(
        "            STN     BERING        JARAK         BUKU               KODINET CASSINI       "
        "RUJUKAN\r\n");
    emit(
        "                                   (M)          KERJA                                    "
        "  JK\r\n");
    emit(
        "                                                LUAR            U(+)/S(-)   "
        "T(+)/B(-)\r\n");
    emit(" \r\n");
    m_headingWritten = 1;
    // The new page starts with the books in use now; AddFieldBooks adds later ones to this list.
    m_fieldBooksOnPage = m_currentFieldBooks;
    return 1;
}

void ReportDevice::WritePageHeader() {
    NoPageEnd guard(*this);
    const bool pdf = IsPdfMode();
    if (pdf) {
        // The page must exist before its lines; it has no title.
        m_headingInProgress = 1;
        StartPdfPage("");
    }
    auto emit = [&](const std::string& text) {
        if (pdf)
            AddPdfText(text);
        else
            this->WriteLine(text);
    };
    emit(" \r\n");
    // May move on to another volume, so it has to run before the line below prints the volume and
    // page numbers. The sheet count is raised first for the same reason.
    CheckVolumePage();
    ++m_sheetCount;
    const JobInfo& job = JobTexts();
    emit(Format(
        "RUJUKAN         : %-15s                                      SYIT RSO     : %-10s     "
        "JILID : %-3d ms %-3d '%c' MS : %d\r\n",
        job.GetSurveyFileRef().c_str(), job.GetStandardSheet().c_str(), m_cvNumber,
        m_pageNumber, GetSheetLetter(), m_sheetCount));
    emit(" \r\n");
    const bool sheet = m_reportKind == kReportMainSheet || m_reportKind == kReportSubSheet ||
                       m_reportKind == kReportBase || m_reportKind == kReportKind12;
    // The names and dates appear on the first sheet alone; later sheets carry just the reference
    // line.
    if (sheet && m_sheetCount == 1) {
        const SurveyDate& computed = job.GetComputedDate();
        const SurveyDate& checked = job.GetCheckedDate();
        const SurveyDate& approved = job.GetApprovedDate();
        emit(Format("DIHISAP OLEH    : %-30s TARIKH : %02d/%02d/%04d  \r\n",
                         job.GetComputedBy().c_str(), computed.m_day, computed.m_month,
                         computed.m_year));
        emit(Format(
            "DISEMAK OLEH    : %-30s TARIKH : %02d/%02d/%04d   DAERAH       : %s/%s\r\n",
            job.GetCheckedBy().c_str(), checked.m_day, checked.m_month, checked.m_year,
            job.GetStateName().c_str(), job.GetDistrict().c_str()));
        emit(Format(
            "DIBENARKAN OLEH :                                TARIKH : %02d/%02d/%04d   "
            "DIUKUR OLEH  : %s\r\n",
            approved.m_day, approved.m_month, approved.m_year, job.GetSurveyedBy().c_str()));
        emit(Format("                   %30s \r\n", job.GetApprovedBy().c_str()));
    }
    if (m_reportKind == kReportBearingList) {
        emit("\r\n");
        emit("***  SENARAI PENGIRAAN BERING DAN JARAK *** \r\n");
        emit("\r\n");
        emit("          STATION                       BEARING        JARAK \r\n");
        emit("          --------                      -------        ----- \r\n");
    }
    emit(" \r\n");
    m_headingWritten = 1;
}

int16_t ReportDevice::WriteInputHeading() {
    // Shares the flag with WriteSheetHeading, so whichever of the two runs first heads the page
    // and the other writes nothing.
    if (m_headingWritten) return 0;
    NoPageEnd guard(*this);
    WriteText(" \r\n");
    WriteText("                                             DATA INPUT FILE \r\n");
    WriteText("                                             ===============\r\n");
    WriteText(" \r\n");
    WriteText("                                         Final Bearings and Distances :\r\n");
    WriteText("                                        ------------------------------\r\n");
    WriteText(" \r\n");
    WriteText(
        "STN      JENIS     NO.        STN\t     JENIS     NO.        BERING    JARAK      BUKU  "
        "     TYPE\r\n");
    WriteText(
        "DARI     TANDA     BATU       KE       TANDA     BATU                  (M)      "
        "KERJA-LUAR\r\n");
    WriteText(std::string(101, '-') + "\r\n");
    WriteText(" \r\n");
    m_headingWritten = 1;
    return 1;
}

// ---- Computation volumes ----------------------------------------------------------

void ReportDevice::CheckVolumePage() {
    JobInfo* job = theWorkspace().GetJobInfo();
    if (!job) return;
    const int32_t slot = job->GetCurrentVolumeSlot();
    if (slot < 0 || slot >= JobInfo::kCalVolCount) {
        // A damaged job names no volume: run on as when the volumes are
        // used up.
        if (m_pageNumber <= kDefaultVolumePages) return;
        Frame().AskCalVolForMainSheet();
        // Volume 0 and page 0 stand for no volume left, as in the other branches that run out.
        m_cvNumber = 0;
        m_pageNumber = 0;
        return;
    }
    CalVol& entry = job->GetCalVol(slot);
    // The entry's end page counts only while the job is still on this volume at its start page;
    // otherwise the default length below applies, as it does for an end page that was not set.
    int32_t limit = m_cvNumber == entry.GetVolume() && job->GetCurrentPage() == entry.GetStartPage()
                        ? entry.GetEndPage()
                        : 0;
    if (limit == 0) limit = kDefaultVolumePages;
    // The limit itself still belongs to the volume: with limit 40, page 40 stays and page 41 moves
    // on.
    if (m_pageNumber <= limit) return;
    if (entry.GetEndPage() == 0) entry.SetEndPage(static_cast<int16_t>(limit));
    const int32_t next = slot + 1;
    if (next >= JobInfo::kCalVolCount) {
        // The job's page is put at the end of the used volume before the user is asked for a new
        // one.
        job->SetCurrentPage(entry.GetEndPage());
        Frame().AskCalVolForMainSheet();
        m_cvNumber = 0;
        m_pageNumber = 0;
        return;
    }
    const CalVol& following = job->GetCalVol(next);
    // A start page of 0 marks the next entry as not filled in, and then the user is asked instead.
    if (following.GetStartPage() != 0) {
        job->SetCurrentVolumeSlot(next);
        job->SetCurrentVolume(following.GetVolume());
        job->SetCurrentPage(following.GetStartPage());
    } else {
        job->SetCurrentPage(entry.GetEndPage());
        Frame().AskCalVolForMainSheet();
    }
    // Read back from the job after either branch, so that the device and the job agree on volume
    // and page.
    m_cvNumber = job->GetCurrentVolume();
    m_pageNumber = job->GetCurrentPage();
}

void ReportDevice::StoreCvNumber(int32_t index, int32_t cvNumber, int32_t page) {
    // An index outside the table is ignored. The entries are those TakeSheetVolume looks up by
    // sheet count, and both numbers are cut to 16 bits.
    if (index < 0 || index >= kIssuedCvEntries) return;
    m_issuedCv[static_cast<size_t>(index)] = {static_cast<int16_t>(cvNumber),
                                               static_cast<int16_t>(page)};
}

void ReportDevice::TakeSheetVolume() {
    if (theWorkspace().GetSurveyMode() == kSurveyMode1) {
        CheckVolumePage();
        return;
    }
    // Raised even when the sheet count lies outside the table.
    ++m_cvNumbersUsed;
    if (m_sheetCount >= 0 && m_sheetCount < kIssuedCvEntries) {
        // The sheet count is the index from 0, so raising it before or after this call decides
        // which entry a sheet gets.
        const IssuedCv& issued = m_issuedCv[static_cast<size_t>(m_sheetCount)];
        m_cvNumber = issued.cvNumber;
        m_pageNumber = issued.page;
    } else {
        // Past the issued numbers: as when the volumes are used up.
        m_cvNumber = 0;
        m_pageNumber = 0;
    }
}

// ---- Field books --------------------------------------------------------------------

namespace {

bool IsBookSeparator(char c) { return c == ',' || c == '-'; }

// True when `item` stands in `books` as a whole field-book number (or, for
// a range's "-n" part, as a whole range end): "1" is not in "12".
bool HasItem(const std::string& books, std::string_view item) {
    // An empty item, as between two commas, counts as present, so nothing is added for it.
    if (item.empty()) return true;
    // A partial match does not end the search: looking for "1" in "12,1" fails at the start, where
    // a 2 follows, and succeeds after the comma.
    for (size_t at = books.find(item); at != std::string::npos; at = books.find(item, at + 1)) {
        const size_t end = at + item.size();
        // An item that begins with '-' brings its own separator, so the character before it does
        // not matter: "-5" is found in "3-5" but not in "3-55".
        const bool startsClean = at == 0 || item.front() == '-' || IsBookSeparator(books[at - 1]);
        const bool endsClean = end == books.size() || IsBookSeparator(books[end]);
        if (startsClean && endsClean) return true;
    }
    return false;
}

}  // namespace

void ReportDevice::AddFieldBooks(const std::string& list) {
    // Set before the heading is written, because WriteSheetHeading copies it as the new page's
    // list.
    m_currentFieldBooks = list;
    if (WriteSheetHeading() == 1 || m_fieldBooksOnPage.empty()) {
        // Needed even after a new heading, since the region 22 path of WriteSheetHeading returns
        // without copying the list.
        m_fieldBooksOnPage = list;
        return;
    }
    size_t start = 0;
    // Adds just the books the page does not list yet: "2,4" added to "1,2" gives "1,2,4".
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string_view item = std::string_view(list).substr(start, end - start);
        const size_t dash = item.find('-');
        if (dash != std::string_view::npos) {
            // A range ends the scan.
            if (HasItem(m_fieldBooksOnPage, item.substr(0, dash))) {
                // The tail keeps its dash: for "3-5" it is "-5", which HasItem matches as a range
                // end.
                const std::string_view tail = item.substr(dash);
                if (!HasItem(m_fieldBooksOnPage, tail)) m_fieldBooksOnPage += tail;
            } else {
                m_fieldBooksOnPage += ',';
                // Takes the rest of the list and not just the range: "3-5,8" added to "1" gives
                // "1,3-5,8". The return below then skips nothing that still had to be added.
                m_fieldBooksOnPage += list.substr(start);
            }
            return;
        }
        if (!HasItem(m_fieldBooksOnPage, item)) {
            if (!m_fieldBooksOnPage.empty()) m_fieldBooksOnPage += ',';
            m_fieldBooksOnPage += item;
        }
        // Steps over the comma; after the last item start lies beyond the end of the list and the
        // loop stops.
        start = end + 1;
    }
}
