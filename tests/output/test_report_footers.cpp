// The statutory footers of main and sub sheets in text reports: the cases
// that change a line, and two whole reports against their golden files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "output/ReportDevice.h"
#include "platform/Format.h"
#include "test_output_fixture.h"
#include "support/TestFiles.h"

namespace {

// Builds one-page and longer sheets from a job whose particulars are known and compares what the
// ReportDevice prints at the foot of each page. The job's names, dates and reference come from
// JobInfo, while font, page numbering and region come from the workspace. FooterOf cuts the footer
// out of a finished report for the single-line cases, and the two golden tests compare whole
// files. Both sources are read when a footer is printed, so a test has to change them before the
// page ends.
class ReportFooters : public OutputTest {
protected:
    // Names and reference here fit their printed fields: "ALI BIN ABU" has 11 characters for 15
    // and "PUU/123/2020" has 12 for 16. Cases that need an overlong or split text replace single
    // values afterwards.
    void ShortJob() {
        JobInfo& job = Job();
        job.SetComputedBy("ALI BIN ABU");
        job.SetComputedDate(SurveyDate(1, 2, 2021));
        job.SetCheckedBy("SITI");
        job.SetCheckedDate(SurveyDate(3, 2, 2021));
        job.SetApprovedBy("TAN");
        job.SetApprovedDate(SurveyDate(5, 3, 2021));
        job.SetSurveyedBy("JURUUKUR SDN BHD");
        job.SetSurveyFileRef("PUU/123/2020");
        job.SetStandardSheet("3L-10");
        job.SetSurveyClass(kSurveyClassSecond);
        job.SetStateName("SELANGOR");
        job.SetStateCode(10);
        job.SetDistrict("PETALING");
        job.SetMukim("DAMANSARA");
        job.SetAreaType(kAreaMukim);
        job.SetSection("020");
    }

    // The footer lines of a one-page sheet with one body line.
    std::vector<std::string> FooterOf(uint8_t kind) {
        auto device = OpenReport(kind);
        // The list "12,13" is printed by the main sheet's second footer line, so it must be added
        // before the page ends.
        device->AddFieldBooks("12,13");
        device->WriteLine("body\r\n");
        device->EndPage();
        std::vector<std::string> lines = Lines(Finish(*device));
        // The body line and the page filled with blanks come first.
        const size_t body = static_cast<size_t>(device->GetPageLength());
        // A sheet without footer text has no lines past the body. The empty answer is what the
        // cases for regions 21 and 22 look for, and it keeps the iterator below from running past
        // the end.
        if (lines.size() <= body) return {};
        return std::vector<std::string>(lines.begin() + static_cast<ptrdiff_t>(body), lines.end());
    }
};

// Fills up with blanks but never cuts: "SITI" at width 15 gets 11 blanks, while a text of 15 or
// more comes back whole, just as an overlong name does in the footer.
std::string Pad(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string Blanks(size_t count) { return std::string(count, ' '); }

// The whole line has to agree, blanks at the end included. HasText is for a part of a line.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

bool HasText(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// The setup runs on top of the default job and settings, and the check gets the footer lines
// alone. std::function is needed because the checks capture the expected line start, which a plain
// function pointer cannot hold.
struct FooterCase {
    const char* name;
    std::function<void(JobInfo&, Workspace&)> setup;
    uint8_t kind;
    std::function<void(const std::vector<std::string>&)> check;
};

TEST_F(ReportFooters, WhatChangesTheFooterLines) {
    // The first footer line up to the survey reference: 21 characters of label, 15 of name and 34
    // of date and next label, so the reference starts at column 70, counted from 0.
    const std::string computedMain =
        "     DIHITUNG DENGAN " + Pad("ALI BIN ABU", 15) + "  TARIKH 01-02-2021   FAIL UKUR   ";
    const std::vector<FooterCase> cases = {
        {"reference with & on a main sheet",
         [](JobInfo& job, Workspace&) { job.SetSurveyFileRef("PUU/1 & PTG/2 BAB 3"); },
         kReportMainSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_GE(lines.size(), 2u);
             EXPECT_EQ(lines[0], computedMain + Pad("PUU/1 &", 16) + " PELAN AKUI");
             // The part after "&" keeps its leading blank. With 69 blanks before it, the P of PTG
             // lands at column 70, right under the P of PUU. The field books follow after the 16
             // characters of the reference and 2 blanks, at 69 + 16 + 2 = 87.
             EXPECT_EQ(lines[1], Blanks(69) + Pad(" PTG/2 BAB 3", 16) + "  12,13");
         }},
        {"reference with & on a sub sheet",
         [](JobInfo& job, Workspace&) { job.SetSurveyFileRef("PUU/1 & PTG/2 BAB 3"); },
         kReportSubSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_GE(lines.size(), 2u);
             EXPECT_EQ(lines[0], computedMain + Pad("PUU/1 &", 16) + " PELAN AKUI");
             // The sub sheet splits at "&" in the same way but has no field books on this line, so
             // the text is not padded either.
             EXPECT_EQ(lines[1], Blanks(69) + " PTG/2 BAB 3");
         }},
        {"BAB splits a main sheet's reference before its blank",
         [](JobInfo& job, Workspace&) { job.SetSurveyFileRef("PUU/123/2020 BAB 5"); },
         kReportMainSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_GE(lines.size(), 2u);
             EXPECT_EQ(lines[0], computedMain + Pad("PUU/123/2020", 16) + " PELAN AKUI");
             // The cut falls before the blank, so "PUU/123/2020 BAB 5" becomes "PUU/123/2020" and
             // " BAB 5", and the kept blank again lines the second part up with the first.
             EXPECT_EQ(lines[1], Blanks(69) + Pad(" BAB 5", 16) + "  12,13");
         }},
        {"BAB leaves a sub sheet's reference whole",
         [](JobInfo& job, Workspace&) { job.SetSurveyFileRef("PUU/123/2020 BAB 5"); },
         kReportSubSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_GE(lines.size(), 2u);
             // Unsplit, the reference has 18 characters for a field of 16. Nothing is cut off, so
             // PELAN AKUI moves two columns to the right.
             EXPECT_EQ(lines[0], computedMain + "PUU/123/2020 BAB 5 PELAN AKUI");
             // The second line is still printed, as blanks, so the number of footer lines does not
             // depend on the reference.
             EXPECT_EQ(lines[1], Blanks(69));
         }},
        {"a reference that starts with BAB stays whole",
         [](JobInfo& job, Workspace&) { job.SetSurveyFileRef("BAB 7/2020"); },
         kReportMainSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_GE(lines.size(), 2u);
             EXPECT_EQ(lines[0], computedMain + Pad("BAB 7/2020", 16) + " PELAN AKUI");
             // With no second part to print, the field books stand at 47 + 45 = 92 and not at the
             // 87 of a split reference.
             EXPECT_EQ(lines[1], Blanks(47) + Blanks(45) + "12,13");
         }},
        {"FONT 0 draws the box with underscores, bars and dashes",
         [](JobInfo&, Workspace&) {}, kReportMainSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_GE(lines.size(), 8u);
             // The top edge begins at column 89, one inside the left wall at 88, since underscores
             // have no corners to draw.
             EXPECT_EQ(lines[2], Blanks(89) + "______");
             // Other text stands to the left on this line, so only its last 8 characters, the
             // width of the box, are compared.
             EXPECT_EQ(lines[3].substr(lines[3].size() - 8), "|      |");
             EXPECT_EQ(lines[4], Blanks(88) + "| 0    |");
             // The label takes 7 characters after the 81 blanks, which brings the wall to column
             // 88 like the other rows. Each \x97 is a single byte, so the row is 81 + 7 + 8 = 96
             // bytes wide.
             EXPECT_EQ(lines[5], Blanks(81) + "    JK |\x97\x97\x97\x97\x97\x97|");
             EXPECT_EQ(lines[6].substr(lines[6].size() - 8), "| 0    |");
             EXPECT_EQ(lines[7], Blanks(88) + "|______|");
         }},
        {"FONT 1 draws it with line-drawing bytes",
         [](JobInfo&, Workspace& ws) { ws.SetFont(1); }, kReportMainSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_GE(lines.size(), 8u);
             // This top edge has corners of its own, so it starts at the wall's column 88 and is 8
             // bytes wide where the underscores were 6.
             EXPECT_EQ(lines[2], Blanks(88) + "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
             EXPECT_EQ(lines[3].substr(lines[3].size() - 8), "\xBA      \xBA");
             EXPECT_EQ(lines[4], Blanks(88) + "\xBA 0    \xBA");
             EXPECT_EQ(lines[5], Blanks(81) + "    JK \xC7\xC4\xC4\xC4\xC4\xC4\xC4\xB6");
             EXPECT_EQ(lines[6].substr(lines[6].size() - 8), "\xBA 0    \xBA");
             EXPECT_EQ(lines[7], Blanks(88) + "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
         }},
        {"PAGE SHOW 0 leaves the main sheet's page line blank",
         [](JobInfo&, Workspace& ws) { ws.SetPageShow(0); }, kReportMainSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_GE(lines.size(), 2u);
             // The line is kept with one blank in it and not dropped, so the page has the same
             // number of lines with and without its number.
             EXPECT_EQ(lines[lines.size() - 2], " ");
             EXPECT_EQ(lines.back(), "");
             EXPECT_FALSE(HasText(lines, "Page"));
         }},
        {"PAGE SHOW 1 numbers the main sheet",
         [](JobInfo&, Workspace&) {}, kReportMainSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_GE(lines.size(), 2u);
             // On the main sheet an empty line follows the page number, which is why it is looked
             // for one before the last; on the sub sheet it is the last line itself.
             EXPECT_EQ(lines[lines.size() - 2], "     Page 1");
             EXPECT_EQ(lines.back(), "");
         }},
        {"the sub sheet is numbered whatever PAGE SHOW holds",
         [](JobInfo&, Workspace& ws) { ws.SetPageShow(0); }, kReportSubSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_FALSE(lines.empty());
             EXPECT_EQ(lines.back(), "     Page 1");
         }},
        {"region 22 writes no main-sheet footer text",
         [](JobInfo&, Workspace& ws) { ws.SetRegionMode(kRegion22); }, kReportMainSheet,
         [&](const std::vector<std::string>& lines) { EXPECT_TRUE(lines.empty()); }},
        {"region 22 sub sheet: reference, sheet and village",
         [](JobInfo&, Workspace& ws) { ws.SetRegionMode(kRegion22); }, kReportSubSheet,
         [&](const std::vector<std::string>& lines) {
             ASSERT_GE(lines.size(), 3u);
             // Region 22 has RUJUKAN where region 23 prints PELAN AKUI; the start of the line is
             // the same.
             EXPECT_EQ(lines[0], computedMain + Pad("PUU/123/2020", 16) + " RUJUKAN   ");
             EXPECT_EQ(lines[2], "     DISEMAK OLEH    " + Pad("SITI", 15) +
                                     "  TARIKH 03-02-2021   SYIT RSO    " + Pad("3L-10", 15));
             // KAMPUNG takes the place of SEKSYEN, at the same column 58 and with the same section
             // value.
             EXPECT_TRUE(HasLine(lines, Blanks(58) + "KAMPUNG     020 "));
             EXPECT_FALSE(HasText(lines, "SEKSYEN"));
             EXPECT_FALSE(HasText(lines, "KELAS UKUR"));
             // The page header began sheet 1; the footer does not count it
             // again.
             EXPECT_EQ(lines.back(), "     Page 1");
         }},
        {"region 21 writes no sub-sheet footer text",
         [](JobInfo&, Workspace& ws) { ws.SetRegionMode(kRegion21); }, kReportSubSheet,
         [&](const std::vector<std::string>& lines) { EXPECT_TRUE(lines.empty()); }},
        {"region 21 writes no main-sheet footer text",
         [](JobInfo&, Workspace& ws) { ws.SetRegionMode(kRegion21); }, kReportMainSheet,
         [&](const std::vector<std::string>& lines) { EXPECT_TRUE(lines.empty()); }},
        {"state 5 prints SEMBILAN",
         [](JobInfo& job, Workspace&) {
             job.SetStateCode(5);
             job.SetStateName("NEGERI SEMBILAN");
         },
         kReportMainSheet,
         [&](const std::vector<std::string>& lines) {
             // The first NEGERI is the label of the line. The state's own "NEGERI" is left off, so
             // the word does not stand there twice.
             EXPECT_TRUE(HasLine(lines, "     NEGERI          " + Pad("SEMBILAN", 17) + "DAERAH " +
                                            Pad("PETALING", 12) + " MUKIM  " + Blanks(5) +
                                            Pad("DAMANSARA", 15)));
         }},
        {"a state name too long for its column is printed whole below",
         [](JobInfo& job, Workspace&) {
             job.SetStateCode(5);
             job.SetStateName("NEGERI SEMBILAN DARUL KHUSUS");
         },
         kReportMainSheet,
         [&](const std::vector<std::string>& lines) {
             // Two blanks after the word make this a search for the short, padded form. The full
             // name has one blank before DARUL and does not match.
             EXPECT_FALSE(HasText(lines, "SEMBILAN  "));
             // The area word is wider than its field.
             EXPECT_TRUE(HasLine(lines, "     NEGERI                           DAERAH " +
                                            Pad("PETALING", 12) + " MUKIM  " + Blanks(5) +
                                            Pad("DAMANSARA", 15)));
             // The name of 28 characters is too long for its 17, so its column stays blank and it
             // goes on the section's line. There 5 + 35 + 18 = 58 columns come before SEKSYEN, the
             // same as on a line without a name.
             EXPECT_TRUE(HasLine(lines, "     " + Pad("NEGERI SEMBILAN DARUL KHUSUS", 35) +
                                            Blanks(18) + "SEKSYEN     020 "));
         }},
        {"area words and an empty section",
         [](JobInfo& job, Workspace&) {
             job.SetAreaType(kAreaSmallTown);
             job.SetSection("");
         },
         kReportSubSheet,
         [&](const std::vector<std::string>& lines) {
             EXPECT_TRUE(HasText(lines, " PEKAN  " + Blanks(5) + "DAMANSARA"));
             // The label stays when there is no section, followed by blanks alone.
             EXPECT_TRUE(HasLine(lines, Blanks(58) + "SEKSYEN     " + "  "));
         }},
    };
    for (const FooterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the default settings and the short job.
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_workspace.SetFont(0);
        m_workspace.SetPageShow(1);
        m_workspace.SetRegionMode(kRegion23);
        // Has to come after the new JobInfo is set, because it fills in whatever job the workspace
        // holds; the case's own setup then overrides single values.
        ShortJob();
        c.setup(Job(), m_workspace);
        c.check(FooterOf(c.kind));
    }
}

// ---- Golden files ---------------------------------------------------------

// Three pages, each ended another way, with the particulars changed between
// them: short names, FONT 0 and a reference split at "BAB"; then every name
// too long for its field, FONT 1, a reference with "&", long state and
// district names; then the next computation volume, PAGE SHOW 0, the state
// that prints "SEMBILAN", a town and no section.
TEST_F(ReportFooters, AThreePageMainSheet) {
    ShortJob();
    JobInfo& job = Job();
    job.SetSurveyFileRef("PUU/123/2020 BAB 5");
    job.GetCalVol(0).SetVolume(7);
    // Volume 7 has pages 11 and 12 left, two for a report of three sheets. The third sheet
    // therefore goes on to volume 8 at its page 1.
    job.GetCalVol(0).SetStartPage(11);
    job.GetCalVol(0).SetEndPage(12);
    job.GetCalVol(1).SetName("JKB");
    job.GetCalVol(1).SetVolume(8);
    job.GetCalVol(1).SetStartPage(1);
    // An end page of 0 means that the end is not known yet; the report fills it in when it closes.
    job.GetCalVol(1).SetEndPage(0);
    job.SetCurrentVolume(7);
    job.SetCurrentPage(11);

    auto device = OpenReport(kReportMainSheet, "mainsht.txt");
    // Page 1 ends when it is full.
    device->WriteSheetHeading();
    device->AddFieldBooks("12");
    // The degree sign is passed through %c as the single byte \xB0, since the report is made of
    // bytes and column widths count them one by one.
    for (int i = 0; i < 30; ++i) device->WriteLine(Format("CP%-9d 123%c45'10\"\r\n", i, '\xB0'));
    device->AddFieldBooks("12,13");
    for (int i = 30; i < 61; ++i) device->WriteLine(Format("CP%-9d 123%c45'10\"\r\n", i, '\xB0'));
    // Page 1 is full, but sheet 2 has not been started. The particulars below may be changed here
    // because this footer has its values already.
    ASSERT_EQ(device->GetSheetCount(), 1);

    // Page 2 ends when a block does not fit.
    m_workspace.SetFont(1);
    // These names are longer than the 15 characters that the short ones are padded to, so the
    // overflow lines of the footer are printed on this page.
    job.SetComputedBy("MUHAMMAD FAIZAL BIN ABDULLAH");
    job.SetCheckedBy("NORHAYATI BINTI ISMAIL");
    job.SetApprovedBy("DATO ZAINAL ABIDIN BIN OMAR");
    job.SetSurveyedBy("JURUUKUR BERLESEN SDN BHD");
    job.SetSurveyFileRef("PUU/123/2020 & PTG/45/2019");
    job.SetStateName("NEGERI SEMBILAN DARUL KHUSUS");
    job.SetStateCode(5);
    job.SetDistrict("KUALA PILAH UTARA");
    device->AddFieldBooks("14-16");
    EXPECT_EQ(device->EnsureLines(10), 0);  // the first call only marks the start
    for (int i = 0; i < 40; ++i) device->WriteLine("LOT 1234      AREA 1.2345 HA\r\n");
    // The 40 lines written leave no room for 30 more, so the call ends the page itself and answers
    // 1. Unlike EndPage, it is asked before the block is written.
    ASSERT_EQ(device->EnsureLines(30), 1);

    // Page 3 is the last: EndPage fills it. The volume has run out.
    m_workspace.SetFont(0);
    m_workspace.SetPageShow(0);
    job.SetComputedBy("ALI BIN ABU");
    job.SetCheckedBy("SITI");
    job.SetSurveyedBy("JURUUKUR SDN BHD");
    // State code 5 from page 2 still holds. SEMBILAN is printed because of the code, even though
    // the name is now N9.
    job.SetStateName("N9");
    job.SetDistrict("REMBAU");
    job.SetAreaType(kAreaTown);
    job.SetSection("");
    job.SetSurveyClass(kSurveyClassThird);
    device->AddFieldBooks("17");
    device->WriteLine("END OF SHEET\r\n");
    // The last page has a single body line, so it has to be filled up before its footer can stand
    // at the foot.
    device->EndPage();
    EXPECT_EQ(device->GetSheetCount(), 3);

    // Compares the finished report as a whole, so a change to any heading, blank or footer line
    // shows up here.
    ExpectGolden(Finish(*device, "mainsht.txt"), "mainsht-three-pages.txt");
    // The report ended on page 1 of the second volume, whose end is now known.
    EXPECT_EQ(job.GetCurrentVolumeSlot(), 1);
    // The three sheets took pages 11 and 12 of volume 7 and page 1 of volume 8, so the unknown end
    // of 0 has become 1.
    EXPECT_EQ(job.GetCalVol(1).GetEndPage(), 1);
}

// Two pages: short names and a reference with "&"; then every name too long
// for its field (the surveyor past the sub sheet's 25 characters), a state
// name past the sub sheet's 17 and a long district.
TEST_F(ReportFooters, ASubSheet) {
    ShortJob();
    JobInfo& job = Job();
    // Split at "&" on the first page; the second page uses a reference without it, so both forms
    // are in one golden file.
    job.SetSurveyFileRef("PUU/9/2021 & PTG/7/2021");
    auto device = OpenReport(kReportSubSheet, "subsht.txt");
    device->WriteSheetHeading();
    device->AddFieldBooks("21");
    for (int i = 0; i < 62; ++i) device->WriteLine(Format("T%-4d  45%c00'00\"   100.000\r\n", i, '\xB0'));
    // As in the main sheet test, the page must be full and no new sheet begun before the
    // particulars change.
    ASSERT_EQ(device->GetSheetCount(), 1);

    job.SetComputedBy("MUHAMMAD FAIZAL BIN ABDULLAH");
    job.SetCheckedBy("NORHAYATI BINTI ISMAIL");
    job.SetApprovedBy("DATO ZAINAL ABIDIN BIN OMAR");
    // 31 characters, where the sub sheet's field has 25.
    job.SetSurveyedBy("SYARIKAT JURUUKUR BERLESEN MAJU");
    // 18 characters, one more than fit. The state code stays 10, so the name itself is what has to
    // be printed.
    job.SetStateName("PULAU PINANG UTARA");
    job.SetDistrict("SEBERANG PERAI TENGAH");
    job.SetSection("");
    job.SetSurveyFileRef("PUU/9/2021");
    device->AddFieldBooks("22");
    device->WriteLine("CLOSING LINE\r\n");
    // Fills and closes the short second page; the golden file then covers a page ended by being
    // full and one ended by the call.
    device->EndPage();

    ExpectGolden(Finish(*device, "subsht.txt"), "subsht-two-pages.txt");
}

}  // namespace
