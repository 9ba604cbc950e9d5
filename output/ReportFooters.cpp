// The statutory page footers of the computation sheets in text reports: who
// computed, checked and approved the job and when, the survey file
// reference, the place, the field books of the page and, on a main sheet,
// the box with the computation volume and its page.
//
// Footer lines go straight to the file: they are not report lines, so they
// are never counted and never start a page. Names longer than their fields
// are printed whole and push the rest of the line to the right.

#include <string>
#include <string_view>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/ReportDevice.h"
#include "output/ReportPdf.h"
#include "platform/Format.h"

namespace {

// Longest names that stay on their footer line.
constexpr size_t kPersonField = 15;
// The approval line takes 58 columns before "DIUKUR OLEH " and that label takes 12, so a name of
// 18 characters ends exactly at column 88, where the volume box starts. A larger limit would let
// names push the box side out of line.
constexpr size_t kMainSurveyorField = 18;
// Sub sheets draw no volume box to the right of the surveyor, so a longer name can stay on the
// line.
constexpr size_t kSubSurveyorField = 25;
constexpr size_t kMainStateField = 18;
constexpr size_t kSubStateField = 17;
// Tested by both PlaceLine and SectionLine; it equals the %-12s column of the place line, so a
// district of 12 characters stays there and one of 13 moves down.
constexpr size_t kDistrictField = 12;

// The state whose code is 5 prints its short name.
constexpr int16_t kStateShortNamed = 5;

// Box of the computation volume and page: line-drawing bytes ("FONT" 1).
constexpr char kBoxTopLeft = '\xC9';
constexpr char kBoxDouble = '\xCD';
constexpr char kBoxTopRight = '\xBB';
constexpr char kBoxSide = '\xBA';
constexpr char kBoxDividerLeft = '\xC7';
constexpr char kBoxSingle = '\xC4';
constexpr char kBoxDividerRight = '\xB6';
constexpr char kBoxBottomLeft = '\xC8';
constexpr char kBoxBottomRight = '\xBC';
// The divider without line-drawing characters ("FONT" 0).
constexpr char kDividerDash = '\x97';

// Used for column positions, so the counts passed in must follow any change to the widths in the
// neighbouring format strings.
std::string Spaces(size_t count) { return std::string(count, ' '); }

std::string Repeat(char c, size_t count) { return std::string(count, c); }

// "%10s" of a footer date.
std::string DateText(const SurveyDate& date) {
    // A date with any part zero counts as not set and gives ten blanks, the width of a printed
    // date such as 05-03-1998, so the columns to the right stay in place.
    if (date.m_day != 0 && date.m_month != 0 && date.m_year != 0)
        return Format("%02d-%02d-%04d", date.m_day, date.m_month, date.m_year);
    return Spaces(10);
}

// The two halves of a survey file reference, printed on consecutive footer lines. An empty second
// half means the reference was not split, or that its "&" was the last character.
struct ReferenceParts {
    std::string first;
    std::string second;
};

// Up to and including the first "&", and the rest.
bool SplitAtAmpersand(const std::string& ref, ReferenceParts& parts) {
    // "PU 12&PU 13" gives "PU 12&" and "PU 13". Without an "&" the answer is false and parts is
    // left untouched, so the caller has to fill in the whole reference itself.
    const size_t amp = ref.find('&');
    if (amp == std::string::npos) return false;
    parts.first = ref.substr(0, amp + 1);
    parts.second = ref.substr(amp + 1);
    return true;
}

// Sub sheets split at the first "&" only.
ReferenceParts SplitSubSheetReference(const std::string& ref) {
    ReferenceParts parts;
    if (!SplitAtAmpersand(ref, parts)) parts.first = ref;
    return parts;
}

// Main sheets split at the first "&", else before the character that
// precedes "BAB". A reference that starts with "BAB" has no such character
// and stays whole.
ReferenceParts SplitMainSheetReference(const std::string& ref) {
    // The "&" takes precedence: a reference holding both "&" and "BAB" is split at the "&" only.
    ReferenceParts parts;
    if (SplitAtAmpersand(ref, parts)) return parts;
    const size_t bab = ref.find("BAB");
    // The zero test is needed as well as npos: bab - 1 would wrap round to the largest size_t, and
    // substr from there throws.
    if (bab == std::string::npos || bab == 0) {
        parts.first = ref;
        return parts;
    }
    // For "PU12/BAB3" find gives 5, so the first part is the 4 characters "PU12" and the second is
    // "/BAB3"; the separator goes down with the "BAB" part.
    parts.first = ref.substr(0, bab - 1);
    parts.second = ref.substr(bab - 1);
    return parts;
}

// Each word is padded to seven characters, so the %-6s and %-7s columns that print it come out
// equally wide. Any other area type is printed as a mukim.
const char* AreaWord(uint8_t areaType) {
    switch (areaType) {
        case kAreaTown:
            return "BANDAR ";
        case kAreaSmallTown:
            return "PEKAN  ";
        default:
            return "MUKIM  ";
    }
}

// Only PlaceLine uses this, and only after the full name has passed the length test. When the full
// name is too long, SectionLine prints it in full, whatever the state code.
std::string StateText(const JobInfo& job) {
    return job.GetStateCode() == kStateShortNamed ? "SEMBILAN" : job.GetStateName();
}

std::string ClassName(const JobInfo& job) {
    std::string name;
    job.GetSurveyClassName(name);
    return name;
}

// The computed line, shared by both footers; answers whether the name
// moved down to the next line.
bool ComputedLine(const JobInfo& job, const std::string& firstPart, bool region22,
                  std::string& out) {
    // The limit equals the %-15s column. A longer name leaves that column blank, so the date and
    // file reference keep their places, and the true answer obliges the caller to print the name
    // at the start of its next line.
    const std::string& name = job.GetComputedBy();
    const std::string date = DateText(job.GetComputedDate());
    if (name.size() <= kPersonField) {
        out += region22
                   ? Format("     DIHITUNG DENGAN %-15s  TARIKH %10s   FAIL UKUR   %-16s RUJUKAN   \r\n",
                            name.c_str(), date.c_str(), firstPart.c_str())
                   : Format("     DIHITUNG DENGAN %-15s  TARIKH %10s   FAIL UKUR   %-16s PELAN AKUI\r\n",
                            name.c_str(), date.c_str(), firstPart.c_str());
        return false;
    }
    out += region22
               ? Format("     DIHITUNG DENGAN                  TARIKH %10s   FAIL UKUR   %-16s RUJUKAN   \r\n",
                        date.c_str(), firstPart.c_str())
               : Format("     DIHITUNG DENGAN                  TARIKH %10s   FAIL UKUR   %-16s PELAN AKUI\r\n",
                        date.c_str(), firstPart.c_str());
    return true;
}

// The place line: state, district, area word and mukim.
std::string PlaceLine(const JobInfo& job, size_t stateField) {
    // These two tests must stay the same as those in SectionLine, and both calls of a footer must
    // pass the same stateField. Otherwise a name could be left out of both lines or printed in
    // both.
    const bool longState = job.GetStateName().size() > stateField;
    const bool longDistrict = job.GetDistrict().size() > kDistrictField;
    const char* area = AreaWord(job.GetAreaType());
    const std::string& mukim = job.GetMukim();
    // The label stays and only the name is left blank, in a gap as wide as the %-17s column, so
    // DAERAH starts at the same column in all four forms.
    if (longState) {
        if (longDistrict)
            return Format("     NEGERI                           DAERAH              %-6s     %-15s\r\n",
                          area, mukim.c_str());
        return Format("     NEGERI                           DAERAH %-12s %-6s     %-15s\r\n",
                      job.GetDistrict().c_str(), area, mukim.c_str());
    }
    const std::string state = StateText(job);
    if (longDistrict)
        return Format("     NEGERI          %-17sDAERAH              %-7s     %-15s\r\n",
                      state.c_str(), area, mukim.c_str());
    return Format("     NEGERI          %-17sDAERAH %-12s %-7s     %-15s\r\n", state.c_str(),
                  job.GetDistrict().c_str(), area, mukim.c_str());
}

// The section line: names that did not fit the place line come here.
std::string SectionLine(const JobInfo& job, size_t stateField, bool region22) {
    // Four layouts follow from the two tests: each long name is printed here under its blank
    // column on the place line, and the section keeps its own column at the right.
    const bool longState = job.GetStateName().size() > stateField;
    const bool longDistrict = job.GetDistrict().size() > kDistrictField;
    const std::string section = job.GetSection().empty() ? " " : job.GetSection();
    const char* state = job.GetStateName().c_str();
    const char* district = job.GetDistrict().c_str();
    // Region 22 labels the same section value KAMPUNG instead of SEKSYEN; which names move down is
    // decided in the same way.
    if (region22) {
        if (longState && longDistrict)
            return Format("     %-32s%-19s  KAMPUNG     %s \r\n", state, district, section.c_str());
        if (longState)
            return Format("     %-35s                  KAMPUNG     %s \r\n", state, section.c_str());
        if (longDistrict)
            return Format("                                      %-19s KAMPUNG     %s \r\n", district,
                          section.c_str());
        return Format("                                                          KAMPUNG     %s \r\n",
                      section.c_str());
    }
    if (longState && longDistrict)
        return Format("     %-32s%-19s  SEKSYEN     %s \r\n", state, district, section.c_str());
    if (longState)
        return Format("     %-35s                  SEKSYEN     %s \r\n", state, section.c_str());
    if (longDistrict)
        return Format("                                      %-19s SEKSYEN     %s \r\n", district,
                      section.c_str());
    return Format("                                                          SEKSYEN     %s \r\n",
                  section.c_str());
}

}  // namespace

// Fills the page so that the footer lands at its foot: with 50 lines used of a page length of 60
// it writes 10 blank lines, and on a full page none. The lines go out through WriteRaw, and
// m_lineCount is reset later by CloseFooterPage.
void ReportDevice::PadPage() {
    std::string blank;
    for (int32_t line = m_lineCount; line <= m_pageLength - 1; ++line) blank += " \r\n";
    WriteRaw(blank);
}

// Leaves the device between pages. While m_pageEnded is set, a further call for a footer returns
// before writing one, so a page cannot get two; clearing m_headingWritten marks the next page as
// still without its heading.
void ReportDevice::CloseFooterPage() {
    m_lineCount = 0;
    m_pageEnded = 1;
    m_headingWritten = 0;
}

void ReportDevice::WriteMainSheetFooter() {
    if (IsPdfMode()) {
        ClosePdfPage();
        return;
    }
    const Workspace& workspace = theWorkspace();
    const int16_t region = workspace.GetRegionMode();
    // These regions print no main sheet footer, yet the page still has to be counted and closed.
    // This comes before the m_pageEnded test, so the counters move on each call.
    if (region == kRegion21 || region == kRegion22) {
        // Region 22 counts its sheets where the page header begins them.
        if (region == kRegion21) ++m_sheetCount;
        ++m_pageNumber;
        // Wraps to 0 on reaching kSheetLetterCycle, so the index stays from 0 to kSheetLetterCycle
        // - 1.
        if (++m_letterIndex >= kSheetLetterCycle) m_letterIndex = 0;
        CloseFooterPage();
        return;
    }
    // An unpaged report has no page foot, and a page that has already ended has had its footer.
    if (m_reportKind == kReportUnpaged || m_pageEnded) return;

    const JobInfo& job = JobTexts();
    const ReferenceParts ref = SplitMainSheetReference(job.GetSurveyFileRef());
    TakeSheetVolume();
    // PadPage writes to the file at once, while the footer is gathered in out and written at the
    // end, so the padding has to come first.
    PadPage();

    const bool box = workspace.GetFont() == 1;
    const bool region22 = region == kRegion22;
    std::string out;

    const bool computedMoved = ComputedLine(job, ref.first, region22, out);
    const char* computedBy = job.GetComputedBy().c_str();
    // Points into m_fieldBooksOnPage, which must not change until the line below has been
    // formatted.
    const char* books = m_fieldBooksOnPage.c_str();
    // This line carries up to three things: the moved name, the second half of the reference and
    // the field books. Without a second half the books are right-aligned in a 50-character column;
    // with one they follow it.
    if (computedMoved) {
        out += ref.second.empty()
                   ? Format("     %30s           %50s\r\n", computedBy, books)
                   : Format("     %30s                                 %-16s  %s\r\n", computedBy,
                            ref.second.c_str(), books);
    } else {
        out += ref.second.empty() ? Spaces(47) + Format("%50s\r\n", books)
                                  : Spaces(69) + Format("%-16s  %s\r\n", ref.second.c_str(), books);
    }

    // Top of the volume box.
    if (box)
        out += Spaces(88) + kBoxTopLeft + Repeat(kBoxDouble, 6) + kBoxTopRight + "\r\n";
    else
        out += Spaces(89) + Repeat('_', 6) + "\r\n";

    // Checked line, with the side of the box.
    const std::string& checkedBy = job.GetCheckedBy();
    // A long name moves to the next line, which also holds the volume number, so both forms of
    // that line must still bring the box side to column 88.
    const bool checkedMoved = checkedBy.size() > kPersonField;
    const std::string checkedDate = DateText(job.GetCheckedDate());
    if (region22) {
        out += checkedMoved
                   ? Format("     DISEMAK OLEH                     TARIKH %10s   SYIT RSO   %-15s    ",
                            checkedDate.c_str(), job.GetStandardSheet().c_str())
                   : Format("     DISEMAK OLEH    %-15s  TARIKH %10s   SYIT RSO    %-15s   ",
                            checkedBy.c_str(), checkedDate.c_str(),
                            job.GetStandardSheet().c_str());
    } else {
        const std::string surveyClass = ClassName(job);
        out += checkedMoved
                   ? Format("     DISEMAK OLEH                     TARIKH %10s   KELAS UKUR  %-4s              ",
                            checkedDate.c_str(), surveyClass.c_str())
                   : Format("     DISEMAK OLEH    %-15s  TARIKH %10s   KELAS UKUR  %-4s              ",
                            checkedBy.c_str(), checkedDate.c_str(), surveyClass.c_str());
    }
    // The checked line was built without a line end so that the box side can close it. Each row of
    // the box is 8 columns wide: a side, 6 inside and a side.
    if (box)
        out += std::string(1, kBoxSide) + Spaces(6) + kBoxSide + "\r\n";
    else
        out += "|      |\r\n";

    // The computation-volume number in the box.
    if (checkedMoved) {
        // Side, blank, four digits, blank and side make the 8 columns of the box. A number above
        // 9999 would push the right side out.
        out += box ? Format("     %-30s                                                     %c %-4d %c\r\n",
                            checkedBy.c_str(), kBoxSide, m_cvNumber, kBoxSide)
                   : Format("     %-30s                                                     | %-4d |\r\n",
                            checkedBy.c_str(), m_cvNumber);
    } else {
        out += Spaces(88) + (box ? Format("%c %-4d %c\r\n", kBoxSide, m_cvNumber, kBoxSide)
                                 : Format("| %-4d |\r\n", m_cvNumber));
    }

    // Divider of the box, after the first volume's name.
    out += Spaces(81) + Format("%6s ", job.GetCalVol(0).GetName().c_str());
    // The text before it is 81 blanks, the name in 6 columns and one blank, which makes 88; a
    // volume name longer than 6 characters shifts the divider to the right.
    if (box)
        out += std::string(1, kBoxDividerLeft) + Repeat(kBoxSingle, 6) + kBoxDividerRight + "\r\n";
    else
        out += std::string(1, '|') + Repeat(kDividerDash, 6) + "|\r\n";

    // Approval line, with the volume's page in the box.
    const std::string& approvedBy = job.GetApprovedBy();
    const bool approvedMoved = approvedBy.size() > kPersonField;
    const std::string approvedDate = DateText(job.GetApprovedDate());
    out += approvedMoved ? Format("     DILULUSKAN OLEH                  TARIKH %10s   ",
                                  approvedDate.c_str())
                         : Format("     DILULUSKAN OLEH %-15s  TARIKH %10s   ",
                                  approvedBy.c_str(), approvedDate.c_str());
    const std::string& surveyedBy = job.GetSurveyedBy();
    const bool surveyedMoved = surveyedBy.size() > kMainSurveyorField;
    // Both forms are 30 columns wide, so together with the 58 before them the box side falls at
    // column 88.
    out += surveyedMoved ? std::string("DIUKUR OLEH                   ")
                         : Format("DIUKUR OLEH %-18s", surveyedBy.c_str());
    out += box ? Format("%c %-4d %c\r\n", kBoxSide, m_pageNumber, kBoxSide)
               : Format("| %-4d |\r\n", m_pageNumber);

    // Names that moved down, and the bottom of the box.
    if (approvedMoved && surveyedMoved)
        out += Format("     %-30s                       %-30s", approvedBy.c_str(),
                      surveyedBy.c_str());
    else if (approvedMoved)
        out += Format("     %-30s", approvedBy.c_str()) + Spaces(53);
    else if (surveyedMoved)
        out += Spaces(58) + Format("%-30s", surveyedBy.c_str());
    else
        out += Spaces(88);
    // Each of the four cases above fills 88 columns without a line end (35 + 53 when only the
    // approver moved, 58 + 30 when only the surveyor did), so the bottom of the box closes the
    // line.
    if (box)
        out += std::string(1, kBoxBottomLeft) + Repeat(kBoxDouble, 6) + kBoxBottomRight + "\r\n";
    else
        out += "|______|\r\n";

    // The place and section lines work as a pair: a state or district too long for the first is
    // printed by the second.
    out += PlaceLine(job, kMainStateField);
    out += SectionLine(job, kMainStateField, region22);

    // Counted before printing, so a count of 0 prints as Page 1. The sheet is counted even when
    // the page line is switched off.
    ++m_sheetCount;
    // Both forms end two lines, so the footer has the same height with or without the page number.
    out += workspace.GetPageShow() == 1 ? Format("     Page %d\r\n\r\n", m_sheetCount)
                                        : std::string(" \r\n\r\n");
    WriteRaw(out);

    // Raised only after the box has been written, because the box shows the number of the page
    // being closed.
    ++m_pageNumber;
    CloseFooterPage();
}

void ReportDevice::WriteSubSheetFooter() {
    if (IsPdfMode()) {
        ClosePdfPage();
        return;
    }
    const Workspace& workspace = theWorkspace();
    const int16_t region = workspace.GetRegionMode();
    // Here the sheet is counted and the page closed without any text. Unlike on a main sheet,
    // region 22 goes on and prints a footer.
    if (region == kRegion21) {
        ++m_sheetCount;
        CloseFooterPage();
        return;
    }
    if (m_reportKind == kReportUnpaged || m_pageEnded) return;

    const JobInfo& job = JobTexts();
    // A sub sheet reference with "BAB" but no "&" stays whole on the first line.
    const ReferenceParts ref = SplitSubSheetReference(job.GetSurveyFileRef());
    PadPage();

    const bool region22 = region == kRegion22;
    std::string out;

    const bool computedMoved = ComputedLine(job, ref.first, region22, out);
    // The line is written even when the name fits and the reference has no second half, so the
    // footer height does not depend on them.
    out += computedMoved ? Format("     %-30s              %s\r\n", job.GetComputedBy().c_str(),
                                  ref.second.c_str())
                         : Spaces(69) + Format("%s\r\n", ref.second.c_str());

    const std::string& checkedBy = job.GetCheckedBy();
    const bool checkedMoved = checkedBy.size() > kPersonField;
    const std::string checkedDate = DateText(job.GetCheckedDate());
    if (region22) {
        // The form with the name in place ends three lines itself. The moved form ends one, and
        // the name line added below ends two more, so both take three lines.
        out += checkedMoved
                   ? Format("     DISEMAK OLEH                     TARIKH %10s   SYIT RSO    %-15s\r\n",
                            checkedDate.c_str(), job.GetStandardSheet().c_str())
                   : Format("     DISEMAK OLEH    %-15s  TARIKH %10s   SYIT RSO    %-15s\r\n\r\n\r\n",
                            checkedBy.c_str(), checkedDate.c_str(),
                            job.GetStandardSheet().c_str());
    } else {
        const std::string surveyClass = ClassName(job);
        out += checkedMoved
                   ? Format("     DISEMAK OLEH                     TARIKH %10s   KELAS UKUR  %-4s\r\n",
                            checkedDate.c_str(), surveyClass.c_str())
                   : Format("     DISEMAK OLEH    %-15s  TARIKH %10s   KELAS UKUR  %-4s\r\n\r\n\r\n",
                            checkedBy.c_str(), checkedDate.c_str(), surveyClass.c_str());
    }
    if (checkedMoved) out += Format("     %-30s\r\n\r\n", checkedBy.c_str());

    const std::string& approvedBy = job.GetApprovedBy();
    const bool approvedMoved = approvedBy.size() > kPersonField;
    const std::string approvedDate = DateText(job.GetApprovedDate());
    out += approvedMoved ? Format("     DILULUSKAN OLEH                  TARIKH %10s   ",
                                  approvedDate.c_str())
                         : Format("     DILULUSKAN OLEH %-15s  TARIKH %10s   ",
                                  approvedBy.c_str(), approvedDate.c_str());
    const std::string& surveyedBy = job.GetSurveyedBy();
    const bool surveyedMoved = surveyedBy.size() > kSubSurveyorField;
    out += surveyedMoved ? std::string("DIUKUR OLEH\r\n")
                         : Format("DIUKUR OLEH %s\r\n", surveyedBy.c_str());

    // Each branch ends exactly one line, an empty one when no name moved, which keeps the lines
    // below at a fixed height.
    if (approvedMoved && surveyedMoved)
        out += Format("     %-30s                       %-30s\r\n", approvedBy.c_str(),
                      surveyedBy.c_str());
    else if (approvedMoved)
        out += Format("     %-30s\r\n", approvedBy.c_str());
    else if (surveyedMoved)
        out += Spaces(58) + Format("%-30s\r\n", surveyedBy.c_str());
    else
        out += "\r\n";
    out += "\r\n";

    out += PlaceLine(job, kSubStateField);
    out += SectionLine(job, kSubStateField, region22);

    // Region 22 counts its sheets where the page header begins them.
    if (!region22) ++m_sheetCount;
    // The sheet number is printed here whatever the page-show setting, which only the main sheet
    // footer consults.
    out += Format("     Page %d\r\n", m_sheetCount);
    WriteRaw(out);

    // m_pageNumber is left alone: in text reports a sub sheet does not use up a page of the
    // computation volume.
    CloseFooterPage();
}

// ---- PDF footer ------------------------------------------------------------------

namespace {

// Where the footer's names break over two lines.
constexpr size_t kPdfPersonLimit = 15;
constexpr size_t kPdfSurveyorLimit = 24;
constexpr size_t kPdfStateLimit = 15;
constexpr size_t kPdfDistrictLimit = 12;
constexpr size_t kPdfMukimLimit = 15;
// Also chooses the layout of the second footer line, where a longer rest of the field books needs
// more room.
constexpr size_t kPdfFieldBookLimit = 10;

// The same rule as DateText, but with dots: 07.02.1999, or ten blanks when any part is zero.
std::string PdfDateText(const SurveyDate& date) {
    if (date.m_day != 0 && date.m_month != 0 && date.m_year != 0)
        return Format("%02d.%02d.%04d", date.m_day, date.m_month, date.m_year);
    return Spaces(10);
}

}  // namespace

void ReportDevice::WritePdfFooter() {
    // A page with no lines is only marked as ended: no footer is added and neither the page nor
    // the sheet number moves on.
    if (m_pdfLines == 0) {
        m_pageEnded = 1;
        return;
    }
    if (m_reportKind == kReportUnpaged || m_pageEnded) return;

    const JobInfo& job = JobTexts();
    // PDF footers use the main sheet rule for both kinds of sheet, so here a sub sheet reference
    // is split at "BAB" too.
    const ReferenceParts ref = SplitMainSheetReference(job.GetSurveyFileRef());
    const std::string computedDate = PdfDateText(job.GetComputedDate());
    const std::string checkedDate = PdfDateText(job.GetCheckedDate());
    const std::string approvedDate = PdfDateText(job.GetApprovedDate());
    const bool mainSheet = m_reportKind == kReportMainSheet;
    // Only main sheets print the volume number and its page, so sub sheets skip this. It has to
    // run before the lines that print those numbers.
    if (mainSheet) CheckVolumePage();

    AddPdfText(" \r\n");
    AddPdfText(" \r\n");
    // The start value is read once, after the two blank lines above, and the loop then counts for
    // itself. Starting at 40 with a page length of 60 it adds 21 lines, as the end is inclusive,
    // unlike in PadPage.
    for (int32_t line = m_pdfLines; line <= m_pageLength; ++line) AddPdfText(" \r\n");

    // Each text is split in advance because its halves are printed on different footer lines, next
    // to halves of other texts.
    const PdfTextLines computed = SplitPdfComputedBy(job.GetComputedBy(), kPdfPersonLimit);
    const PdfTextLines checked = SplitPdfText(job.GetCheckedBy(), kPdfPersonLimit, kPdfPersonLimit);
    const PdfTextLines approved =
        SplitPdfText(job.GetApprovedBy(), kPdfPersonLimit, kPdfPersonLimit);
    const PdfTextLines surveyed =
        SplitPdfText(job.GetSurveyedBy(), kPdfSurveyorLimit, kPdfSurveyorLimit);
    const PdfTextLines state = SplitPdfText(job.GetStateName(), kPdfStateLimit, kPdfStateLimit + 1);
    const PdfTextLines district =
        SplitPdfText(job.GetDistrict(), kPdfDistrictLimit, kPdfDistrictLimit + 1);
    const PdfTextLines mukim = SplitPdfText(job.GetMukim(), kPdfMukimLimit, kPdfMukimLimit + 1);
    const PdfTextLines books = SplitPdfFieldBooks(m_fieldBooksOnPage, kPdfFieldBookLimit);

    AddPdfText(Format("   DIPROSES OLEH  : %-15s  TARIKH: %10s   FAIL UKUR  : %-15s PA %s\r\n",
                      computed.first.c_str(), computedDate.c_str(), ref.first.c_str(),
                      books.first.c_str()));
    // Up to 10 characters of books sit in the narrow column at the right. Longer ones start closer
    // to the reference, or, when the reference has no second half, take over its blank column: 18
    // characters are right-aligned in 30.
    if (books.second.size() <= kPdfFieldBookLimit)
        AddPdfText(Format("                    %-20s                              %-15s     %s\r\n",
                          computed.second.c_str(), ref.second.c_str(), books.second.c_str()));
    else if (!ref.second.empty())
        AddPdfText(Format("                    %-20s                              %-15s  %s\r\n",
                          computed.second.c_str(), ref.second.c_str(), books.second.c_str()));
    else
        AddPdfText(Format("                    %-20s                              %30s\r\n",
                          computed.second.c_str(), books.second.c_str()));
    AddPdfText(Format("   DISEMAK OLEH   : %-15s  TARIKH: %10s   DIUKUR OLEH: %s              ",
                      checked.first.c_str(), checkedDate.c_str(), surveyed.first.c_str()));
    AddPdfText(Format("                    %-45s      %-15s ", checked.second.c_str(),
                      surveyed.second.c_str()));
    if (mainSheet)
        AddPdfText(Format(
            "   DILULUSKAN OLEH: %-15s  TARIKH: %10s                                 %4d\r\n",
            approved.first.c_str(), approvedDate.c_str(), m_cvNumber));
    else
        AddPdfText(Format("   DILULUSKAN OLEH: %-15s  TARIKH: %10s       \r\n",
                          approved.first.c_str(), approvedDate.c_str()));
    AddPdfText(Format("                    %-15s                  \r\n", approved.second.c_str()));
    const char* area = AreaWord(job.GetAreaType());
    if (mainSheet)
        AddPdfText(Format("   NEGERI         : %-16s DAERAH: %-12s %-7s    : %-15s  %4d\r\n",
                          state.first.c_str(), district.first.c_str(), area, mukim.first.c_str(),
                          m_pageNumber));
    else
        AddPdfText(Format("   NEGERI         : %-16s DAERAH: %-12s %-7s    : %-15s  \r\n",
                          state.first.c_str(), district.first.c_str(), area, mukim.first.c_str()));

    // Stays empty on a main sheet, where %3s then prints three blanks and the rest of the line
    // keeps its place. Sub sheets raise the count first, so a count of 0 prints as 1.
    std::string number;
    if (!mainSheet) number = Format("%-3d", ++m_sheetCount);
    const std::string& section = job.GetSection();
    // These tests use the same limits as the splits above. They tell which column of the last line
    // is free to take the section.
    const bool mukimSplit = job.GetMukim().size() > kPdfMukimLimit;
    const bool districtSplit = job.GetDistrict().size() > kPdfDistrictLimit;
    // Section "000" is not printed, so all three columns can hold the second halves of state,
    // district and mukim.
    if (section == "000") {
        AddPdfText(Format("%3s                 %-24s %-25s %-15s               \r\n", number.c_str(),
                          state.second.c_str(), district.second.c_str(), mukim.second.c_str()));
    } else if (!mukimSplit) {
        // The mukim fits on one line, so its column has no second half and takes the section.
        const std::string column = Format("SEKSYEN    : %s", section.c_str());
        AddPdfText(Format("%3s                 %-24s %-12s %-20s               \r\n", number.c_str(),
                          state.second.c_str(), district.second.c_str(), column.c_str()));
    } else if (!districtSplit) {
        // The mukim needs its column for its second half, but the district does not, so the
        // section goes there.
        const std::string column = Format("SEKSYEN: %s", section.c_str());
        AddPdfText(Format("%3s                 %-16s %-33s %-20s               \r\n", number.c_str(),
                          state.second.c_str(), column.c_str(), mukim.second.c_str()));
    } else {
        // Mukim and district both need their columns, so the section is printed at the left in the
        // state's column, in place of the state's second half.
        const std::string column = Format("SEKSYEN        : %s", section.c_str());
        AddPdfText(Format("%3s%-24s                  %-25s %-15s               \r\n", number.c_str(),
                          column.c_str(), district.second.c_str(), mukim.second.c_str()));
    }

    // Advances for main and sub sheets alike, after the main sheet line has printed the old value.
    ++m_pageNumber;
    // With the line count back at 0, a further call before new text is added takes the early
    // return at the top and adds no second footer.
    m_pdfLines = 0;
    m_pageEnded = 1;
    m_headingWritten = 0;
}
