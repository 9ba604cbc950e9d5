// Pagination of text reports: page lengths by report kind, what ends a
// page, the headings, and the blocks written without a page check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/ReportDevice.h"
#include "test_output_fixture.h"

namespace {

// Adds nothing of its own; it only gives these tests a suite name over OutputTest.
class ReportPages : public OutputTest {};

// Five counted lines, each ended by CRLF. The tests below rely on that number: a page that has
// just received this heading has its line counter at 5.
const std::string kSheetHeading =
    " \r\n"
    "            STN     BERING        JARAK         BUKU               KODINET CASSINI       "
    "RUJUKAN\r\n"
    "                                   (M)          KERJA                                      "
    "JK\r\n"
    "                                                LUAR            U(+)/S(-)   T(+)/B(-)\r\n"
    " \r\n";

// Eleven counted lines, so a listing page of 70 has room for 59 more after it. One column gap
// holds a tab, which the byte comparison needs as it stands.
const std::string kInputHeading =
    " \r\n"
    "                                             DATA INPUT FILE \r\n"
    "                                             ===============\r\n"
    " \r\n"
    "                                         Final Bearings and Distances :\r\n"
    "                                        ------------------------------\r\n"
    " \r\n"
    "STN      JENIS     NO.        STN\t     JENIS     NO.        BERING    JARAK      BUKU       "
    "TYPE\r\n"
    "DARI     TANDA     BATU       KE       TANDA     BATU                  (M)      "
    "KERJA-LUAR\r\n"
    "-----------------------------------------------------------------------------------------"
    "------------\r\n"
    " \r\n";

// Writes lines until the page ends and answers how many counted lines the
// page took.
int LinesUntilPageEnd(ReportDevice& device, bool text) {
    // The cap turns a device that never ends a page into a -1 result instead of an endless loop.
    for (int written = 0; written < 1000; ++written) {
        // The result comes from the device's counter and not from the loop index, so heading lines
        // already on the page are included.
        const int32_t before = device.GetLineCounter();
        if (text)
            device.WriteText("x\r\n");
        else
            device.WriteLine("x\r\n");
        // An ordinary line raises the counter by exactly one. When a page ends, the counter falls
        // back to 0 or to the size of the next heading, and before + 1 is the line that filled the
        // page: with 65 before and a reset after, the answer is 66.
        if (device.GetLineCounter() != before + 1) return before + 1;
    }
    return -1;
}

// One row of the page length table: the report kind and region to open with, the write call to
// use, and the length expected from both the getter and the actual page break.
struct PageCase {
    const char* name;
    uint8_t kind;
    int16_t region;
    bool text;  // written with WriteText, else WriteLine
    int pageLength;
};

TEST_F(ReportPages, PagesEndAtTheLengthOfTheirKind) {
    // Under region 23 the sheets and listings give up some lines of the 78 that a base report has:
    // 78 - 12 = 66 for the main sheet, 78 - 11 = 67 for the sub sheet and 78 - 8 = 70 for the
    // listings. The region 22 rows expect 60, and the region 21 rows expect the full 78 even for
    // sheets.
    const std::vector<PageCase> cases = {
        {"main sheet", kReportMainSheet, kRegion23, false, 66},
        {"sub sheet", kReportSubSheet, kRegion23, false, 67},
        {"lines listing", kReportLinesListing, kRegion23, true, 70},
        {"paged listing", kReportPagedListing, kRegion23, false, 70},
        {"base report", kReportBase, kRegion23, false, 78},
        {"plain report by text", kReportBase, kRegion23, true, 78},
        {"main sheet, region 22", kReportMainSheet, kRegion22, false, 60},
        {"lines listing, region 22", kReportLinesListing, kRegion22, true, 60},
        {"sub sheet, region 21", kReportSubSheet, kRegion21, false, 78},
        {"main sheet, region 21", kReportMainSheet, kRegion21, false, 78},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The region is in place before the device is opened, and each case opens its own device,
        // so no line count carries over from the row before.
        m_workspace.SetRegionMode(c.region);
        auto device = OpenReport(c.kind);
        EXPECT_EQ(device->GetPageLength(), c.pageLength);
        EXPECT_EQ(LinesUntilPageEnd(*device, c.text), c.pageLength);
        // And every page after the first.
        EXPECT_EQ(LinesUntilPageEnd(*device, c.text), c.pageLength);
    }
}

TEST_F(ReportPages, ThePageLengthFollowsTheSettings) {
    // The same deductions as in the table above, now from 90: 90 - 12 = 78, 90 - 11 = 79 and 90 -
    // 8 = 82, while the unpaged kind keeps all 90.
    m_workspace.SetTotalLineText(90);
    EXPECT_EQ(OpenReport(kReportMainSheet)->GetPageLength(), 78);
    EXPECT_EQ(OpenReport(kReportSubSheet)->GetPageLength(), 79);
    EXPECT_EQ(OpenReport(kReportPagedListing)->GetPageLength(), 82);
    EXPECT_EQ(OpenReport(kReportUnpaged)->GetPageLength(), 90);
    // Region 22 keeps the length a device starts with.
    m_workspace.SetRegionMode(kRegion22);
    // The total of 90 is still set here, so 60 shows that region 22 does not derive its length
    // from it.
    EXPECT_EQ(OpenReport(kReportSubSheet)->GetPageLength(), 60);
    EXPECT_EQ(ReportDevice().GetPageLength(), 60);
}

TEST_F(ReportPages, AFullSheetPageGetsItsFooterAndTheNextHeading) {
    auto device = OpenReport(kReportSubSheet);
    ASSERT_EQ(device->WriteSheetHeading(), 1);
    // A second request on the same page answers 0 and writes nothing, otherwise the count of 62
    // lines below would no longer fill the page exactly.
    EXPECT_EQ(device->WriteSheetHeading(), 0);
    // 5 heading lines + 62 = 67, the sub sheet's length, so the last of these writes ends the
    // page.
    for (int i = 0; i < 62; ++i) device->WriteLine("line\r\n");
    EXPECT_EQ(device->GetSheetCount(), 1);
    EXPECT_TRUE(device->IsHeadingWritten());
    // The next heading is already written and counted, which is why the counter stands at 5 and
    // not at 0.
    EXPECT_EQ(device->GetLineCounter(), 5);
    const std::vector<std::string> lines = Lines(Finish(*device));
    // 67 counted lines, the footer, then the next page's heading.
    ASSERT_GT(lines.size(), 67u);
    // Index 66 is the 67th and last counted line; the footer starts right behind it and is not
    // part of the page length.
    EXPECT_EQ(lines[66], "line");
    EXPECT_EQ(lines[67], "     DIHITUNG DENGAN KOMPUTER         TARIKH              FAIL UKUR                    "
                         "PELAN AKUI");
    // The raw bytes are read again because the headings must match with their CRLF ends and
    // trailing blanks.
    const std::string bytes = ReadBytes(PathOf("report.txt"));
    EXPECT_EQ(bytes.substr(0, kSheetHeading.size()), kSheetHeading);
    EXPECT_EQ(bytes.substr(bytes.size() - kSheetHeading.size()), kSheetHeading);
}

TEST_F(ReportPages, TheListingsBreakTheirPagesWithoutFooters) {
    auto device = OpenReport(kReportLinesListing);
    ASSERT_EQ(device->WriteInputHeading(), 1);
    EXPECT_EQ(device->WriteInputHeading(), 0);
    for (int i = 0; i < 59; ++i) device->WriteText("line\r\n");
    // 11 + 59 = 70 lines: a page break, then the input heading again.
    EXPECT_EQ(device->GetLineCounter(), 11);
    // Comparing the whole file shows that nothing, neither footer nor blank line, stands between
    // the last body line and the repeated heading.
    EXPECT_EQ(Finish(*device), kInputHeading + [] {
        std::string body;
        for (int i = 0; i < 59; ++i) body += "line\r\n";
        return body;
    }() + kInputHeading);
}

TEST_F(ReportPages, PlainReportsCountTheirPages) {
    auto device = OpenReport(kReportBase);
    // The start number is read from the device, so the test checks only how far it moves.
    const int16_t firstPage = device->GetPageNumber();
    // WriteText fills the 78 lines and moves the page number on. The page does not count as ended,
    // because a new one has begun.
    for (int i = 0; i < 78; ++i) device->WriteText("t\r\n");
    EXPECT_EQ(device->GetPageNumber(), firstPage + 1);
    EXPECT_EQ(device->GetLineCounter(), 0);
    EXPECT_FALSE(device->IsPageEnded());

    ASSERT_EQ(device->WriteSheetHeading(), 1);
    // 5 heading lines + 73 = 78. Filled by WriteLine, the page is left in the ended state instead:
    // the counter is 0, the page number stays and no new heading is written.
    for (int i = 0; i < 73; ++i) device->WriteLine("l\r\n");
    EXPECT_EQ(device->GetLineCounter(), 0);
    EXPECT_TRUE(device->IsPageEnded());
    EXPECT_FALSE(device->IsHeadingWritten());
    EXPECT_EQ(device->GetPageNumber(), firstPage + 1);
}

// The first EnsureLines of a report only marks its start.
TEST_F(ReportPages, TheFirstEnsureLinesNeverEndsAPage) {
    auto device = OpenReport(kReportSubSheet);
    // 66 lines leave room for exactly one more on a sub sheet page, which separates the two
    // requests below: 66 + 1 fits, 66 + 2 = 68 does not.
    for (int i = 0; i < 66; ++i) device->WriteLine("l\r\n");
    EXPECT_EQ(device->EnsureLines(1000), 0);
    EXPECT_EQ(device->GetSheetCount(), 0);
    EXPECT_EQ(device->EnsureLines(1), 0);  // 66 + 1 fits 67
    EXPECT_EQ(device->EnsureLines(2), 1);
    EXPECT_EQ(device->GetSheetCount(), 1);
    EXPECT_TRUE(device->IsPageEnded());
    // The caller writes the next heading itself.
    EXPECT_FALSE(device->IsHeadingWritten());
    EXPECT_EQ(device->GetLineCounter(), 0);

    auto listing = OpenReport(kReportLinesListing, "listing.txt");
    // Uses up the first call, so that the next EnsureLines really checks the room.
    EXPECT_EQ(listing->EnsureLines(1), 0);
    for (int i = 0; i < 60; ++i) listing->WriteText("l\r\n");
    // 60 + 11 = 71 is one more than the 70 lines of a listing page.
    EXPECT_EQ(listing->EnsureLines(11), 1);
    EXPECT_EQ(listing->GetLineCounter(), 0);
    EXPECT_TRUE(listing->IsPageEnded());
    // Each line is 3 bytes, so a size of 180 means the page break itself wrote nothing to the
    // file.
    EXPECT_EQ(Finish(*listing, "listing.txt").size(), 60u * 3);
}

TEST_F(ReportPages, EndPageFillsThePageOnce) {
    auto device = OpenReport(kReportSubSheet);
    // Ten lines on a page of 67 leave a gap that EndPage must fill before the footer can stand in
    // its usual place.
    for (int i = 0; i < 10; ++i) device->WriteLine("l\r\n");
    device->EndPage();
    EXPECT_EQ(device->GetSheetCount(), 1);
    EXPECT_TRUE(device->IsPageEnded());
    // A page that has ended is not filled again: no empty page, no footer.
    device->EndPage();
    EXPECT_EQ(device->GetSheetCount(), 1);
    const std::vector<std::string> lines = Lines(Finish(*device));
    // 10 lines, 56 counted blanks, one more blank before the footer.
    ASSERT_GT(lines.size(), 67u);
    EXPECT_EQ(lines[9], "l");
    // Indexes 10 to 66 are 57 blank lines, so the footer starts at index 67, just as after a page
    // filled by body lines.
    for (size_t i = 10; i < 67; ++i) EXPECT_EQ(lines[i], " ") << i;
    EXPECT_NE(lines[67], " ");
    EXPECT_EQ(lines.back(), "     Page 1");

    auto plain = OpenReport(kReportBase, "plain.txt");
    plain->WriteText("t\r\n");
    plain->EndPage();
    EXPECT_TRUE(plain->IsPageEnded());
    plain->EndPage();
    // One text line and 76 filler lines make 77, one short of the page length of 78. The second
    // EndPage added none, and no footer follows.
    EXPECT_EQ(Lines(Finish(*plain, "plain.txt")).size(), 77u);
}

TEST_F(ReportPages, BlocksAndRulesGoStraightToTheFile) {
    auto device = OpenReport(kReportSubSheet);
    for (int i = 0; i < 60; ++i) device->WriteLine("l\r\n");
    // Writes the text, a rule because the second argument is 1, and 2 blank lines: 4 counted
    // lines, so the counter goes from 60 to 64.
    EXPECT_EQ(device->WriteTextBlock("TOTAL", 1, 2), 1);
    // Without a text and without a rule only the 5 blank lines remain, which takes the counter
    // from 64 to 69, past the page length of 67.
    EXPECT_EQ(device->WriteTextBlock(nullptr, 0, 5), 1);
    // Counted, but never checked against the page.
    EXPECT_EQ(device->GetLineCounter(), 69);
    EXPECT_EQ(device->GetSheetCount(), 0);
    // GetLinesOnPage answers from the same count, so setting the counter changes both.
    device->SetLineCounter(3);
    EXPECT_EQ(device->GetLinesOnPage(), 3);
    device->WriteRule();
    EXPECT_EQ(device->GetLineCounter(), 4);
    const std::string bytes = Finish(*device);
    // The first 60 * 3 bytes are the body lines. The rule inside a text block is 143 characters
    // wide, the one from WriteRule 95.
    EXPECT_EQ(bytes.substr(60 * 3), "TOTAL\r\n" + std::string(143, '_') + "\r\n" + "\r\n\r\n" +
                                        "\r\n\r\n\r\n\r\n\r\n" + std::string(95, '_') + "\r\n");
}

TEST_F(ReportPages, SerialNumbersRunFromOne) {
    // The numbering needs no open file; a new device starts it at one.
    ReportDevice device;
    EXPECT_EQ(device.NextSerialNumber(), 1);
    EXPECT_EQ(device.NextSerialNumber(), 2);
    EXPECT_EQ(device.NextSerialNumber(), 3);
}

// Fills in what the region 22 header prints. The approval date is left unset on purpose of the
// expected text: the header then shows 00/00/0000. Volume 12 and page 7 are the start from which
// the following pages count on.
JobInfo& FillRegion22Job(JobInfo& job) {
    job.SetSurveyFileRef("PTG/22/1234");
    job.SetStandardSheet("RSO 45");
    job.SetComputedBy("ALI");
    job.SetCheckedBy("ABU");
    job.SetApprovedBy("AHMAD");
    job.SetSurveyedBy("JURU UKUR BERLESEN");
    job.SetStateName("SABAH");
    job.SetDistrict("KOTA KINABALU");
    job.SetComputedDate(SurveyDate(3, 4, 2021));
    job.SetCheckedDate(SurveyDate(5, 6, 2021));
    job.SetCurrentVolume(12);
    job.SetCurrentPage(7);
    return job;
}

TEST_F(ReportPages, TheRegion22PageHeader) {
    m_workspace.SetRegionMode(kRegion22);
    FillRegion22Job(Job());
    auto device = OpenReport(kReportMainSheet);
    ASSERT_EQ(device->WriteSheetHeading(), 1);
    // 52 of these lines fill the first page and the other 3 go to the second, below its shorter
    // header.
    for (int i = 0; i < 55; ++i) device->WriteLine("l\r\n");
    const std::string bytes = Finish(*device);
    const std::string firstHeader =
        " \r\n"
        "RUJUKAN         : PTG/22/1234                                          SYIT RSO     : "
        "RSO 45         JILID : 12  ms 7   'A' MS : 1\r\n"
        " \r\n"
        "DIHISAP OLEH    : ALI                            TARIKH : 03/04/2021  \r\n"
        "DISEMAK OLEH    : ABU                            TARIKH : 05/06/2021   DAERAH       : "
        "SABAH/KOTA KINABALU\r\n"
        "DIBENARKAN OLEH :                                TARIKH : 00/00/0000   DIUKUR OLEH  : "
        "JURU UKUR BERLESEN\r\n"
        "                                            AHMAD \r\n"
        " \r\n";
    EXPECT_EQ(bytes.substr(0, firstHeader.size()), firstHeader);
    // 8 header lines and 52 more fill the first page of 60; the next page's
    // header names the next sheet, letter and page, without the people.
    const std::string secondHeader =
        " \r\n"
        "RUJUKAN         : PTG/22/1234                                          SYIT RSO     : "
        "RSO 45         JILID : 12  ms 8   'B' MS : 2\r\n"
        " \r\n"
        " \r\n";
    const size_t second = firstHeader.size() + 52 * 3;
    EXPECT_EQ(bytes.substr(second, secondHeader.size()), secondHeader);
    // The 3 remaining lines of 3 bytes end the file, so no footer is written between the pages or
    // at the end.
    EXPECT_EQ(bytes.size(), second + secondHeader.size() + 3 * 3);
}

TEST_F(ReportPages, TheRegion22BearingListHeader) {
    m_workspace.SetRegionMode(kRegion22);
    FillRegion22Job(Job());
    auto device = OpenReport(kReportBearingList);
    ASSERT_EQ(device->WriteSheetHeading(), 1);
    // The first three lines are those of the page header; the list's title and column heads then
    // take the place of the lines with the people.
    EXPECT_EQ(Finish(*device),
              " \r\n"
              "RUJUKAN         : PTG/22/1234                                          SYIT RSO     : "
              "RSO 45         JILID : 12  ms 7   'A' MS : 1\r\n"
              " \r\n"
              "\r\n"
              "***  SENARAI PENGIRAAN BERING DAN JARAK *** \r\n"
              "\r\n"
              "          STATION                       BEARING        JARAK \r\n"
              "          --------                      -------        ----- \r\n"
              " \r\n");
}

// 24 letters: after 'X' the header starts again at 'A'.
TEST_F(ReportPages, TheSheetLetterWrapsAfterX) {
    m_workspace.SetRegionMode(kRegion22);
    auto device = OpenReport(kReportMainSheet);
    // The first page holds 52 lines below its 8-line header, the others 56
    // below 4: one line into the 26th page.
    device->WriteSheetHeading();
    // 52 + 24 * 56 + 1 = 1397 lines: 25 full pages and one line that makes the 26th page start.
    for (int i = 0; i < 52 + 24 * 56 + 1; ++i) device->WriteLine("l\r\n");
    const std::string bytes = Finish(*device);
    std::string letters;
    // Each page's letter stands as "'X' MS : ".
    const std::string tail = "' MS : ";
    // A match begins at the closing quote, so the letter is one byte before it and the opening
    // quote two bytes before. Checking that quote keeps other text with the same ending out of the
    // result.
    for (size_t at = bytes.find(tail); at != std::string::npos; at = bytes.find(tail, at + 1))
        if (at >= 2 && bytes[at - 2] == '\'') letters += bytes[at - 1];
    EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWXAB");
}

// Page lengths too short for a heading: every line ends a page, and the
// headings written meanwhile never end one themselves.
TEST_F(ReportPages, TinyPagesStillEnd) {
    // A total of 12 leaves 12 - 12 = 0 lines for the main sheet and 12 - 8 = 4 for the listing,
    // both less than their headings of 5 and 11 lines.
    m_workspace.SetTotalLineText(12);
    auto main = OpenReport(kReportMainSheet);
    EXPECT_EQ(main->GetPageLength(), 0);
    main->WriteSheetHeading();
    for (int i = 0; i < 3; ++i) main->WriteLine("l\r\n");
    // One sheet for each of the three lines; the headings added none.
    EXPECT_EQ(main->GetSheetCount(), 3);
    EXPECT_EQ(main->FinishOutput(), 1);

    auto listing = OpenReport(kReportLinesListing, "listing.txt");
    EXPECT_EQ(listing->GetPageLength(), 4);
    listing->WriteInputHeading();
    for (int i = 0; i < 3; ++i) listing->WriteText("l\r\n");
    // The third line has ended its page and the heading has been written again. Its 11 lines stand
    // beyond the page length of 4 without causing another break.
    EXPECT_EQ(listing->GetLineCounter(), 11);
    EXPECT_EQ(listing->FinishOutput(), 1);
}

}  // namespace
