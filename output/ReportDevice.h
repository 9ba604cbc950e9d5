#pragma once
// The paginated report writer: computation sheets, listings, the settings
// file and the submission files. Report writers only write lines (and ask
// for room for a block with EnsureLines); the device counts the lines, ends
// each page with the footer of its report kind, starts the next with the
// matching heading, numbers sheets and pages, and keeps the job's
// computation-volume numbers and pages up to date.
//
// Files are written byte for byte as given (callers supply the "\r\n") and
// replace the old file only when the report is closed.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/OutputDevice.h"

class AtomicFileWriter;
class JobInfo;

// Report kinds, which set the page length and what ends a page.
enum ReportKind : uint8_t {
    kReportUnpaged = 0,        // settings file, submission files, lists
    kReportMainSheet = 1,      // main computation sheet and lot report
    kReportSubSheet = 2,       // sub sheet, traverse, direct-line, connection
                               // and mean-line sheets
    kReportLinesListing = 4,   // all lines of the job
    kReportBase = 8,           // base and refixation reports
    kReportBearingList = 9,    // list of bearing and distance computations
    kReportKind12 = 12,        // no report sets it; the region-22 header
                               // still treats it as a sheet
    kReportPagedListing = 17,  // paged listing without footer
};

class ReportDevice : public OutputDevice {
public:
    // Entries of the table of issued computation-volume numbers, by sheet.
    static constexpr int kIssuedCvEntries = 502;
    // The region-22 sheet letter runs from 'A' to 'X', then again.
    static constexpr int kSheetLetterCycle = 24;
    // Lines per page until SetReportKind sets it.
    static constexpr int32_t kInitialPageLength = 60;
    // Pages a computation volume holds when its end page is not known.
    static constexpr int kDefaultVolumePages = 200;

    // The page and computation-volume numbers start at the job's current
    // page and volume (0 without job particulars).
    ReportDevice();
    // An unfinished report's file is discarded: the old file stays.
    ~ReportDevice() override;

    // ---- Writing

    // Writes the line, counts it and, when the page is full, ends the page
    // by the report kind. Answers 1.
    int16_t WriteLine(const std::string& line) override;
    // The text line ("%s\r\n") when given, a rule of 143 underscores when
    // `rule` is set, and `blankLines` empty lines: counted, no page check.
    int16_t WriteTextBlock(const char* text, int16_t rule, int16_t blankLines) override;
    // As WriteLine; a lines listing starts its next page with the input
    // heading, and plain reports only count the page.
    int16_t WriteText(std::string_view line) override;
    // Creates (or truncates) the file named by SetFileName: 1, or 0 when it
    // cannot be made (the device is then left without a file).
    int16_t OpenFile() override;
    // Writes the file out: 1, or 0 when it could not be written (the old
    // file then stays; GetFileError tells why).
    int16_t CloseFile() override;
    // For writers of several files: CloseFile then puts the bytes on disk
    // beside the file but leaves the file as it was, and the writer is
    // taken with TakePreparedFile to be committed with the others.
    void HoldCommit() { m_holdCommit = true; }
    std::unique_ptr<AtomicFileWriter> TakePreparedFile();
    int16_t SetFileName(const std::string& name) override;
    // The data-input heading of a lines listing: 1, or 0 when the page has
    // its heading already.
    int16_t WriteInputHeading() override;
    // The column heading of a sheet (the region-22 page header in region
    // mode 22): 1, or 0 when the page has its heading already.
    int16_t WriteSheetHeading() override;
    // The statutory page footers of a sub sheet and a main sheet.
    void WriteSubSheetFooter() override;
    int32_t GetLinesOnPage() const override;
    void WriteMainSheetFooter() override;
    // Stores the kind and sets the page length by it and the "TotalLine"
    // settings.
    void SetReportKind(uint8_t kind) override;
    // The first call only marks that the report began. Later: ends the page
    // when `lines` more do not fit, answering 1; the caller writes the next
    // heading itself.
    int16_t EnsureLines(int16_t lines) override;
    // 95 underscores.
    void WriteRule() override;

    // ---- MapInfo rows (written through WriteText, "\n" line ends)

    // MID row "%s,%.4lf,%.4lf\n": label, bearing, distance. A label that
    // is not empty goes in double quotes with its own quotes doubled: it
    // holds the seconds sign.
    void WriteMidRow(const std::string& label, double bearing, double distance);
    // MIF "Line %.3lf %.3lf %.3lf %.3lf\n", then "Pen (1,2,0) \n\n".
    void WriteMifLine(double x1, double y1, double x2, double y2);
    // MIF "Pline %d\n", "%.4lf %.4lf\n" per vertex, then "Pen (1,2,0) \n\n".
    void WriteMifPline(std::span<const WorldPoint> vertices);
    // MIF "Point %.3lf %.3lf\n", then "Symbol (40,0,12)\n\n".
    void WriteMifPoint(double x, double y);
    // The point file's MID row "%.4lf %.4lf,%.4lf,%.4lf\n": x, y, x, y.
    void WriteMifRegionRow(double x, double y);
    // MIF "Region  1\n", "  %d\n" (ring vertices), "%.3lf %.3lf\n" per
    // vertex, the pen and brush lines and "Center %.6lf %.6lf\n".
    void WriteMifRegion(std::span<const WorldPoint> ring, double centreX, double centreY);
    // The region file's MID row "%d,%.6lf,m\xB2,%.6lf,%.6lf\n": lot number,
    // area and label point.
    void WriteMidRegionRow(int32_t lotNumber, double area, double centreX, double centreY);
    // Fills the page with blank lines and ends it by the report kind; a page
    // that has already ended is left alone.
    void EndPage() override;
    int32_t GetSheetCount() const override { return m_sheetCount; }

    // ---- Computation volumes, sheets and field books

    // Index 0..501 (the sheet count); any other index is ignored.
    void StoreCvNumber(int32_t index, int32_t cvNumber, int32_t page) override;
    int16_t GetReportKind() const override { return m_reportKind; }
    int16_t GetCvNumbersUsed() const override { return m_cvNumbersUsed; }
    int16_t GetPageLength() const override { return static_cast<int16_t>(m_pageLength); }
    // The field books of the lines written next; those not yet printed on
    // this page are added to the page's list.
    void AddFieldBooks(const std::string& list) override;
    // Answers 1, 2, 3, ... in turn.
    int32_t NextSerialNumber() override { return m_serialNumber++; }
    int32_t GetLineCounter() const override { return m_lineCount; }
    void SetLineCounter(int32_t value) override { m_lineCount = value; }
    void ClearFieldBooks() override { m_fieldBooksOnPage.clear(); }

    // ---- PDF
    //
    // Sheets (kinds 1 and 2) can be written as a PDF file of the device's
    // own making; other kinds ignore PDF mode and write text.

    // 1 writes the report as PDF; set before SetReportKind and OpenFile.
    void SetPdfMode(int16_t on) override { m_pdfMode = on; }
    // The file header; OpenFile runs it in PDF mode.
    void BeginPdf() override;
    // One report line on the page; a full page is closed.
    void WritePdfLine(const std::string& line) override;
    // Closes the last page, then writes the shared objects, the
    // cross-reference table and the trailer. Runs once.
    void EndPdf() override;
    // The report lines on the PDF page; an empty page forgets its field
    // books.
    int32_t GetPdfPageLines() override;

    // The end of a report: the file is written out and, for a main sheet
    // whose file was written, the job's current volume learns its end page
    // (asking first when it had a lower one). Runs once; answers 0 when the
    // file could not be written.
    int16_t FinishOutput() override;

    // ---- Inside the device

    // Ends the page without a footer (not in unpaged reports, and not
    // twice).
    void BreakPage();
    // Moves on to the next computation volume when the page number has run
    // past the current volume's pages.
    void CheckVolumePage();
    // The region-22 page header.
    void WritePageHeader();

    // Begins a page's content stream, the title shown when the sheet
    // heading is starting the page.
    void StartPdfPage(const std::string& title);
    // A heading or footer line on the page: counted as a line, not as a
    // report line.
    void AddPdfText(std::string_view line);
    // Ends the page: footer, CV box, the stream and its length and page
    // objects.
    void ClosePdfPage();
    void WritePdfSharedObjects();
    void DrawPdfVolumeBox();
    // The footer of a PDF sheet page (both kinds).
    void WritePdfFooter();
    // Pages closed so far.
    int32_t GetPdfPagesClosed() const { return m_pdfPagesClosed; }

    // ---- State

    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetFileError() const { return m_fileError; }
    // Why the file could not be made or written, without its name.
    const std::string& GetFileReason() const { return m_fileReason; }
    int16_t GetPageNumber() const { return m_pageNumber; }
    int16_t GetCvNumber() const { return m_cvNumber; }
    bool IsPageEnded() const { return m_pageEnded != 0; }
    bool IsHeadingWritten() const { return m_headingWritten != 0; }
    const std::string& GetFieldBooksOnPage() const { return m_fieldBooksOnPage; }
    const std::string& GetCurrentFieldBooks() const { return m_currentFieldBooks; }
    // The letter of the next region-22 page header.
    char GetSheetLetter() const { return m_sheetLetters[static_cast<size_t>(m_letterIndex)]; }

protected:
    // Bytes straight to the file: not counted, no page check.
    void WriteRaw(std::string_view bytes);
    // Bytes written to the file since it was opened.
    int64_t GetFilePosition() const { return m_filePosition; }
    // PDF mode is kept for sheets only.
    bool IsPdfMode() const {
        return m_pdfMode != 0 &&
               (m_reportKind == kReportMainSheet || m_reportKind == kReportSubSheet);
    }

private:
    // Which operation wrote a line: they end full pages differently.
    enum class LineSource { Line, Text };
    struct IssuedCv {
        int16_t cvNumber = 0;
        int16_t page = 0;
    };

    int16_t WriteReportLine(std::string_view line, LineSource source);
    void EndFullPage(LineSource source);
    // Ends a page for EnsureLines.
    void EndPageForRoom();
    // The job particulars the headings and footers print: the open job's,
    // or defaults without one.
    const JobInfo& JobTexts();
    // The counters and flags every text footer leaves behind.
    void CloseFooterPage();
    // Blank lines up to the page length, written as footer lines.
    void PadPage();
    // The main sheet's computation volume and page of this sheet.
    void TakeSheetVolume();
    // The job's volume entry learns where this main sheet ended.
    void UpdateVolumeEndPage();

    // A heading's own lines, and the page end that writes a footer and the
    // next heading, never end a page themselves.
    class NoPageEnd;

    std::unique_ptr<AtomicFileWriter> m_file;
    bool m_holdCommit = false;
    std::unique_ptr<AtomicFileWriter> m_preparedFile;
    std::string m_fileName;
    int32_t m_sheetCount = 0;
    int32_t m_lineCount = 0;
    int16_t m_pageNumber = 0;
    int16_t m_cvNumber = 0;
    uint8_t m_pageEnded = 0;
    uint8_t m_reportKind = kReportUnpaged;
    uint8_t m_headingWritten = 0;
    int32_t m_pageLength = kInitialPageLength;
    uint8_t m_firstEnsureDone = 0;
    std::string m_fieldBooksOnPage;
    std::string m_currentFieldBooks;
    int16_t m_cvNumbersUsed = 0;
    std::array<IssuedCv, kIssuedCvEntries> m_issuedCv{};
    std::array<char, 26> m_sheetLetters{};
    int16_t m_letterIndex = 0;
    int32_t m_serialNumber = 1;
    // PDF output is off until the PDF writer turns it on.
    int16_t m_pdfMode = 0;
    std::string m_pageStream;
    int32_t m_pdfLines = 0;
    int64_t m_xrefPosition = 0;
    int32_t m_objectCount = 0;
    // File position of each object, by object number (entry 0 unused).
    std::vector<int64_t> m_objectOffsets;
    int16_t m_headingInProgress = 0;
    int16_t m_pageClosed = 0;
    int32_t m_pdfPagesClosed = 0;
    // A page's stream object has been begun and not yet ended.
    bool m_streamOpen = false;
    bool m_pdfBegun = false;
    bool m_pdfEnded = false;

    int64_t m_filePosition = 0;
    // The file was opened, and it was written out.
    bool m_fileOpened = false;
    bool m_fileWritten = false;
    std::string m_fileError;
    std::string m_fileReason;
    bool m_finished = false;
    bool m_noPageEnd = false;
    // Defaults printed when no job is open.
    std::unique_ptr<JobInfo> m_noJob;
};
