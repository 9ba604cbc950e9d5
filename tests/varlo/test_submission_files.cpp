// The department's submission files: single records compared byte for
// byte, the writers' choices of lots, lines and stations, their failures,
// and the whole set of a job read back column by column.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/DirectLine.h"
#include "model/Workspace.h"
#include "output/ReportFiles.h"
#include "submission_job.h"
#include "varlo/RouteBlocks.h"
#include "varlo/SubmissionFiles.h"
#include "varlo_columns.h"

namespace fs = std::filesystem;
namespace vc = varlo_columns;

namespace {

// `text` left-justified in `width` columns (longer text whole).
std::string Col(const std::string& text, size_t width) {
    // The length is compared first because width - text.size() is unsigned: for a text longer than
    // its column it would wrap to a huge padding count. Col("FB1", 8) gives "FB1" and five blanks.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

// Adds nothing but a shorthand for the job record to the SubmissionJob fixture, which supplies the
// workspace, the store, the temporary folder and the recorded messages that these tests use.
class SubmissionFilesTest : public SubmissionJob {
protected:
    // The reference leads into the workspace, so a setter called through it changes the very job
    // that the writers read later. The workspace must already hold a job when this is called.
    JobInfo& Job() { return *m_workspace.GetJobInfo(); }
};

// ---- .job and .bkl -----------------------------------------------------------

// The one split the writers and the Job Information check share: the '&'
// and one blank after it are skipped, never a letter ("A&B" once lost its
// "B"); blanks before the '&' only pad the first number's column.
TEST_F(SubmissionFilesTest, SurveyFileNumberSplits) {
    // The first '&' is the one that splits, so "A&B&C" gives "A" and "B&C". `two` reports that an
    // '&' was found, not that a second number follows: "A&" is still two numbers, the second one
    // empty. Of two blanks after the '&' one survives, as in " 5678/2005".
    const struct {
        const char* reference;
        const char* first;
        const char* second;
        bool two;
    } cases[] = {
        {"1234/2005 & 5678/2005", "1234/2005", "5678/2005", true},
        {"PU/CONTOH/2026/118&PU/CONTOH/2026/1190", "PU/CONTOH/2026/118", "PU/CONTOH/2026/1190", true},
        {"1234/2005 &5678/2005", "1234/2005", "5678/2005", true},
        {"1234/2005&  5678/2005", "1234/2005", " 5678/2005", true},
        {"A&B", "A", "B", true},
        {"A&", "A", "", true},
        {"A& ", "A", "", true},
        {"&B", "", "B", true},
        {"A&B&C", "A", "B&C", true},
        {"PU/100/2026", "PU/100/2026", "", false},
        {"", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        const SurveyFileNumbers numbers = SplitSurveyFileNumber(c.reference);
        EXPECT_EQ(numbers.first, c.first);
        EXPECT_EQ(numbers.second, c.second);
        EXPECT_EQ(numbers.two, c.two);
    }
}

TEST_F(SubmissionFilesTest, JobAndFieldBookRecordsAsGolden) {
    Job().SetCompletionDate(SurveyDate(1, 2, 2005));
    Job().SetApprovedDate(SurveyDate(3, 4, 2005));
    CalVol volume;
    volume.SetVolume(12);
    volume.SetStartPage(5);
    volume.SetEndPage(9);
    // The records are formatted while this table is being filled, so the dates and the volume have
    // to be set above it.
    const struct {
        std::string record;
        std::string expected;
    } cases[] = {
        {FormatVarloJobRecord("1234/2005 ", Job(), volume),
         "1234/2005         01/02/200503/04/200512  5  12  9  \r\n"},
        {FormatVarloJobRecord("", Job(), volume),
         std::string(18, ' ') + "01/02/200503/04/200512  5  12  9  \r\n"},
        // Longer than its field: whole, every later column shifted.
        {FormatVarloJobRecord("PU/CONTOH/2026/118/XYZ", Job(), volume),
         "PU/CONTOH/2026/118/XYZ01/02/200503/04/200512  5  12  9  \r\n"},
        {FormatVarloBklRecord("FB1", "111/2026 ", "ALI"),
         Col("FB1", 8) + Col("111/2026 ", 18) + Col("ALI", 35) + "\r\n"},
        {FormatVarloBklRecord("LONGBOOK12", "", ""), "LONGBOOK12" + std::string(53, ' ') + "\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.record, c.expected);
    // 54 is 18 for the number, 10 for each of the two dates, 14 for the volumes and pages (4 + 3 +
    // 4 + 3) and 2 for the line end.
    EXPECT_EQ(cases[0].record.size(), 54u);
    // 63 is 8 + 18 + 35 and the line end. The last row's book name of 10 characters overruns its 8
    // columns by two, which makes that record 65 long.
    EXPECT_EQ(cases[3].record.size(), 63u);
}

// The survey file number is the outer loop of the file and the volume the inner one: with two
// numbers and volumes 1 and 3 the order is first/1, first/3, second/1, second/3. The unused slot 1
// between the two volumes leaves no record.
TEST_F(SubmissionFilesTest, JobFileWritesEachVolumeOncePerSurveyFileNumber) {
    SetVolume(0, 1, 5, 9);
    SetVolume(2, 3, 1, 3);
    const struct {
        const char* reference;
        std::vector<std::string> numbers;  // column 0-17 of each record, in order
    } cases[] = {
        {"1234/2005 & 5678/2005", {"1234/2005", "1234/2005", "5678/2005", "5678/2005"}},
        {"A&B", {"A", "A", "B", "B"}},
        {"PU/1&PU/2", {"PU/1", "PU/1", "PU/2", "PU/2"}},
        {"PU/100/2026", {"PU/100/2026", "PU/100/2026"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        Job().SetSurveyFileRef(c.reference);
        // The same .job file is written once for each case. The exact record count below therefore
        // also shows that a new run replaces the old content instead of adding to it.
        const VarloJobResult result = WriteVarloJobFile();
        EXPECT_EQ(result.written, 1);
        EXPECT_TRUE(result.goOn);
        const std::vector<vc::Record> records = vc::ReadRecords(VarloBytes(".job"), vc::kJob);
        ASSERT_EQ(records.size(), c.numbers.size());
        for (size_t i = 0; i < records.size(); ++i) {
            // The expected numbers carry no blanks because the records are read back without their
            // column padding.
            EXPECT_EQ(records[i].at("number"), c.numbers[i]);
            // Volumes 1 and 3 in the order of the volume records.
            EXPECT_EQ(records[i].at("startVolume"), i % 2 == 0 ? "1" : "3");
            EXPECT_EQ(records[i].at("endVolume"), records[i].at("startVolume"));
        }
    }
    EXPECT_TRUE(m_messages.Texts().empty());
}

// Two kinds of missing volume share one message text and differ in the caption and in goOn: a
// volume in use without an end page is an error and stops the set, while a job with no volume at
// all is a warning and lets it continue.
TEST_F(SubmissionFilesTest, VolumeWithoutEndPageStopsAndNoVolumeOnlyWarns) {
    Job().SetSurveyFileRef("1/2 & 3/4");
    SetVolume(0, 1, 5, 9);
    // Volume 2 has a start page but end page 0, which is what makes it faulty. Volume 4 in slot 3
    // is complete and is there to show that nothing after the fault is written, and neither is the
    // second number "3/4".
    SetVolume(1, 2, 1, 0);
    SetVolume(3, 4, 1, 2);
    VarloJobResult result = WriteVarloJobFile();
    EXPECT_FALSE(result.goOn);
    // The record before the faulty volume stays; nothing after it.
    const std::vector<vc::Record> records = vc::ReadRecords(VarloBytes(".job"), vc::kJob);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("startVolume"), "1");
    // The two calls are the beep and then the message box. Texts() leaves the beep out, so the
    // caption has to be looked up at index 1.
    ASSERT_EQ(m_messages.m_calls.size(), 2u);
    EXPECT_EQ(m_messages.BeepCount(), 1);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Please Check Cal Vol Entry !"});
    EXPECT_EQ(m_messages.m_calls[1].caption, "Error");

    // The recorder keeps its calls from one run to the next, so the first run's error must go
    // before the warning can be checked alone.
    m_messages.m_calls.clear();
    for (int slot = 0; slot < JobInfo::kCalVolCount; ++slot) SetVolume(slot, 0, 0, 0);
    result = WriteVarloJobFile();
    EXPECT_TRUE(result.goOn);
    EXPECT_EQ(result.written, 1);
    // The file was written, as `written` says, but it is empty: the record for volume 1 from the
    // first run is gone.
    EXPECT_EQ(VarloBytes(".job"), "");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Please Check Cal Vol Entry !"});
    EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
}

// A field book's own survey file number is split just like the job's, so FB1 yields two records
// that repeat its assistant. FB2 has no assistant of its own and shows AHMAD, the job's.
TEST_F(SubmissionFilesTest, FieldBookFileSplitsTheBooksOwnNumberAndSkipsReferenceRecords) {
    BuildSubmissionJob();
    MakeVarloFolder();
    ASSERT_EQ(WriteVarloBklFile(), 1);
    const std::vector<vc::Record> records = vc::ReadRecords(VarloBytes(".bkl"), vc::kBkl);
    ASSERT_EQ(records.size(), 3u);
    const std::vector<std::vector<std::string>> expected{
        {"FB1", "111/2026", "ALI"}, {"FB1", "222/2026", "ALI"}, {"FB2", "PU/100/2026", "AHMAD"}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].at("book"), expected[i][0]);
        EXPECT_EQ(records[i].at("number"), expected[i][1]);
        EXPECT_EQ(records[i].at("assistant"), expected[i][2]);
    }
    // The job's values are only borrowed: the book stays as it was.
    EXPECT_EQ(m_store->FindFieldBook("FB2")->GetFieldAssistant(), "");
}

// ---- .bdy and .lot -------------------------------------------------------------

TEST_F(SubmissionFilesTest, UpiOfTheLotsPrefixOrOfTheJobCodes) {
    // These codes make up the fallback prefix: two digits each for state, district and mukim, then
    // the section set right in three columns. 14, 1, 2 and "12" become "140102 12", and lot 35
    // follows as "140102 1235".
    Job().SetStateCode(14);
    Job().SetDistrictCode(1);
    Job().SetMukimCode(2);
    Job().SetSection("12");
    const struct {
        const char* prefix;
        int32_t number;
        const char* upi;
    } cases[] = {
        {"140102012", 35, "14010201235"},
        {"", 35, "140102 1235"},
        {"14010201", 35, "140102 1235"},  // not 9 characters: the job's codes
        {"1401020123", 7, "140102 127"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        Lot lot(c.number);
        lot.SetExtraText(c.prefix);
        EXPECT_EQ(VarloUpi(lot, Job()), c.upi);
    }
}

TEST_F(SubmissionFilesTest, LotRecordsAreaTextsAsGolden) {
    // From 20000 m2 on, the area is divided by 10000 and the unit becomes H. Decimals shrink as
    // hectares grow: 2.000, 123.5, 1235. Class 2 shows hectares even at 5000 m2, as 0.5000. In
    // square metres without set decimals, 19999.4 loses its fraction, while 9.5 and 10.0 keep one
    // place. Set decimals are capped at four, and for hectares they count in region 21 but not in
    // region 23.
    const struct {
        const char* name;
        int16_t surveyClass;
        int16_t decimals;
        int16_t region;
        double area;
        const char* text;
        const char* unit;
    } cases[] = {
        {"old format", 1, 0, 23, 19999.4, "19999", "M  "},
        {"20000 m2 in hectares", 1, 0, 23, 20000.0, "2.000", "H  "},
        {"class 2", 2, 0, 23, 5000.0, "0.5000", "H  "},
        {"over 100 ha", 1, 0, 23, 1234567.0, "123.5", "H  "},
        {"over 1000 ha", 1, 0, 23, 12345678.0, "1235", "H  "},
        {"old format small", 1, 0, 23, 9.5, "9.5", "M  "},
        {"old format exactly 10", 1, 0, 23, 10.0, "10.0", "M  "},
        {"two decimals", 1, 2, 23, 1234.567, "1234.57", "M  "},
        {"five decimals write four", 1, 5, 23, 1234.56789, "1234.5679", "M  "},
        {"region 21 takes the decimals", 1, 2, 21, 20000.0, "2.00", "H  "},
        {"other regions keep the size rule", 1, 2, 23, 20000.0, "2.000", "H  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Class, decimals and region are set again for each row, because they live in the shared
        // workspace and would otherwise carry over from the row before.
        SurveyClass(c.surveyClass);
        Job().SetAreaDecimals(c.decimals);
        m_workspace.SetRegionMode(c.region);
        Lot lot(35);
        // A prefix of nine characters is used as it stands, so the UPI is the same in all rows and
        // the area text and unit are what varies.
        lot.SetExtraText("140102012");
        lot.SetArea(c.area);
        lot.SetLabelPoint(1.5, 2.25);
        const std::string record = FormatVarloLotRecord(lot, VarloUpi(lot, Job()), Job());
        // The label point is written in the order of the call with three decimals. The unit fills
        // three columns, so "M" and "H" are followed by two blanks.
        EXPECT_EQ(record, Col("14010201235", 16) + Col("1.500", 12) + Col("2.250", 12) +
                              Col(c.text, 16) + c.unit + "\r\n");
    }
}

// Compares whole .bdy records for one stored line used both ways and for a line to a station that
// has no data yet.
TEST_F(SubmissionFilesTest, BoundaryRecordsAsGolden) {
    Fixed("A", 1000.0, 2000.5)->SetMarkerText("BKL", "12", "13");
    Fixed("B", 1100.25, 2000.5)->SetMarkerText("BKB", "", "");
    // N gets neither a mark nor coordinates. Its mark and stone columns stay blank and its
    // coordinates are written as 0.000, so the record keeps its length.
    Fresh("N");
    ReducedLine* ab = Line("A", "B", 45.3, 100.125);
    ReducedLine* an = Line("A", "N", 90.0, 5.0, kLineDirect);
    // The end of the record: the CP number and the remark "0", 12 columns each, then the line end.
    // The third case has no CP number and so builds its own end.
    const std::string tail = "PA 11       0           \r\n";
    // When a line is used reversed, mark, stone and coordinates move together with their end, and
    // the bearing turns by 180: 45.3000 becomes 225.3000. The distance stays 100.125. The single
    // characters after the second end are the class, the line code and the value code, in that
    // order.
    const struct {
        const char* name;
        std::string record;
        std::string expected;
    } cases[] = {
        {"as stored", FormatBoundaryRecord(*ab, false, "14010201235", 1, "0", "PA 11"),
         Col("14010201235", 16) + Col("BKL", 13) + Col("12/13", 10) + Col("1000.000", 12) +
             Col("2000.500", 12) + "P" + Col("45.3000", 9) + Col("100.125", 10) + "M  " +
             Col("BKB", 13) + Col("", 10) + Col("1100.250", 12) + Col("2000.500", 12) + "P" +
             "1" + "1 " + "0 " + tail},
        {"used reversed: ends swapped, back bearing",
         FormatBoundaryRecord(*ab, true, "14010201235", 1, "0", "PA 11"),
         Col("14010201235", 16) + Col("BKB", 13) + Col("", 10) + Col("1100.250", 12) +
             Col("2000.500", 12) + "P" + Col("225.3000", 9) + Col("100.125", 10) + "M  " +
             Col("BKL", 13) + Col("12/13", 10) + Col("1000.000", 12) + Col("2000.500", 12) + "P" +
             "1" + "1 " + "0 " + tail},
        {"a station without mark or coordinates, island line, class 3",
         FormatBoundaryRecord(*an, false, "", 3, "1", ""),
         Col("", 16) + Col("BKL", 13) + Col("12/13", 10) + Col("1000.000", 12) +
             Col("2000.500", 12) + "P" + Col("90.0000", 9) + Col("5.000", 10) + "M  " +
             Col("", 13) + Col("", 10) + Col("0.000", 12) + Col("0.000", 12) + "P" + "3" + "1 " +
             "1 " + Col("", 12) + Col("0", 12) + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record, c.expected);
        // The length holds for all three cases, blank fields included: 63 columns up to the first
        // end's coordinates, 23 for its type, bearing, distance and unit, 48 for the second end, 5
        // for the codes, 24 for CP number and remark, 2 for the line end.
        EXPECT_EQ(c.record.size(), 165u);
    }
}

// Checks the order of the .bdy records: each lot's lines along its route, then the lines of its
// islands, and after the lots the island connection lines.
TEST_F(SubmissionFilesTest, BoundaryFileFollowsEachLotsRouteAndItsIslands) {
    BuildSubmissionJob();
    m_messages.m_answers = {kNo};  // lot 6: "Line from A to E Not Found !"
    MakeVarloFolder();
    // The boundary writer fills this set with the lots it has labelled, and the .lot writer takes
    // it as its input.
    LabelledLots labelled;
    ASSERT_EQ(WriteVarloBdyFile(labelled), 1);
    const std::vector<vc::Record> records = vc::ReadRecords(VarloBytes(".bdy"), vc::kBdy);
    // Lot 1 (4), lot 2 (4), lot 3 (4) with lot 1 and lot 2 as islands (8),
    // the island connection line (1); lot 6 is left out.
    ASSERT_EQ(records.size(), 21u);
    // Lot 1 has no prefix of its own and gets the job's codes "140102 12" before its number. Lot 3
    // carries the prefix "140102012".
    const std::string upi1 = "140102 121";
    const std::string upi3 = "1401020123";
    std::vector<std::string> upis;
    for (const vc::Record& record : records) upis.push_back(record.at("upi"));
    // Lines of an island are written under the UPI of the lot around it: the eight records of lots
    // 1 and 2 as islands bear lot 3's UPI. The connection line belongs to no lot and has a blank
    // one.
    EXPECT_EQ(upis, (std::vector<std::string>{upi1, upi1, upi1, upi1, "140102 122", "140102 122",
                                              "140102 122", "140102 122", upi3, upi3, upi3, upi3,
                                              upi3, upi3, upi3, upi3, upi3, upi3, upi3, upi3, ""}));
    // Lot 1 uses B-C as stored, lot 2 from C to B: back bearing, ends swapped.
    EXPECT_EQ(records[1].at("fromE"), "1100.000");
    EXPECT_EQ(records[1].at("bearing"), "0.0000");
    EXPECT_EQ(records[7].at("fromN"), "1100.000");
    EXPECT_EQ(records[7].at("toN"), "1000.000");
    EXPECT_EQ(records[7].at("bearing"), "180.0000");
    // "Ignore common lot boundary" off: both carry the line's remark.
    EXPECT_EQ(records[1].at("cp"), "PA 12");
    EXPECT_EQ(records[7].at("cp"), "PA 12");
    // Value codes: kinds 9 and 11 in a lot, only kind 9 in an island.
    EXPECT_EQ(records[4].at("valueCode"), "1");
    EXPECT_EQ(records[5].at("valueCode"), "1");
    // Records 16 to 19 are lot 2 once more, now as an island of lot 3. Records 16 and 17 thus
    // stand for the same lines as records 4 and 5, and the second of them changes its code from 1
    // to 0.
    EXPECT_EQ(records[16].at("valueCode"), "1");
    EXPECT_EQ(records[17].at("valueCode"), "0");
    // The island connection line Z-A, stored A to Z, in its stored direction.
    EXPECT_EQ(records[20].at("fromE"), "1000.000");
    EXPECT_EQ(records[20].at("toE"), "900.000");
    EXPECT_EQ(records[20].at("bearing"), "315.0000");
    EXPECT_EQ(records[20].at("cp"), "PA 9");
    for (const vc::Record& record : records) {
        EXPECT_EQ(record.at("unit"), "M");
        EXPECT_EQ(record.at("class"), "1");
        EXPECT_EQ(record.at("lineCode"), "1");
        EXPECT_EQ(record.at("remark"), "0");
        // Joining the two types checks both ends in one comparison; "PP" means P at either end.
        EXPECT_EQ(record.at("fromType") + record.at("toType"), "PP");
    }
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Line from A to E Not Found !\nContinue ?"});
    EXPECT_EQ(labelled.size(), 3u);
    // Answering No to the question about the missing line leaves lot 6 out of the file and out of
    // the set as well.
    EXPECT_FALSE(labelled.contains(m_store->FindLot(6)));
}

// With the option on, the lot's CP number replaces the remark stored with the line.
TEST_F(SubmissionFilesTest, IgnoreCommonBoundaryTakesTheLotsCpNumber) {
    BuildSubmissionJob();
    m_workspace.SetIgnoreCommonLotBoundary(1);
    m_messages.m_answers = {kNo};
    MakeVarloFolder();
    LabelledLots labelled;
    ASSERT_EQ(WriteVarloBdyFile(labelled), 1);
    const std::vector<vc::Record> records = vc::ReadRecords(VarloBytes(".bdy"), vc::kBdy);
    ASSERT_EQ(records.size(), 21u);
    std::vector<std::string> cps;
    for (const vc::Record& record : records) cps.push_back(record.at("cp"));
    // An island keeps its own CP number here, PA 1 or PA 2, although its records bear the UPI of
    // lot 3. The connection line has no lot to take a number from and keeps its own remark, PA 9.
    EXPECT_EQ(cps, (std::vector<std::string>{"PA 1", "PA 1", "PA 1", "PA 1", "PA 2", "PA 2", "PA 2",
                                             "PA 2", "PA 3", "PA 3", "PA 3", "PA 3", "PA 1", "PA 1",
                                             "PA 1", "PA 1", "PA 2", "PA 2", "PA 2", "PA 2",
                                             "PA 9"}));
}

// No ends the questions, not the lots: lot 2 is answered No, so lot 3 is not asked about, yet the
// lines of all three are written. For a missing line, No drops the lot instead.
TEST_F(SubmissionFilesTest, MissingCpNumberIsAskedUntilAnsweredNo) {
    for (int number : {1, 2, 3}) {
        Fixed(Format("S%d", number), 0.0, 0.0);
        Line(Format("S%d", number), Format("T%d", number), 0.0, 1.0);
        // The route goes from S to T and back over one stored line, so each lot gives two records,
        // six for the three lots.
        AddLot(number, Format("S%d,T%d,S%d", number, number, number));
    }
    m_messages.m_answers = {kAnswerYes, kAnswerNo};
    MakeVarloFolder();
    LabelledLots labelled;
    ASSERT_EQ(WriteVarloBdyFile(labelled), 1);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Lot 1 no CP number attached !\nContinue ?",
                                        "Lot 2 no CP number attached !\nContinue ?"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    // Written either way, with an empty CP field.
    EXPECT_EQ(vc::ReadRecords(VarloBytes(".bdy"), vc::kBdy).size(), 6u);
    EXPECT_EQ(labelled.size(), 3u);
}

// Covers the three outcomes for a definition without a line: both stations known (named in the
// message), one station unknown (message without names), and a definition not marked as an island
// connection, which is passed over silently.
TEST_F(SubmissionFilesTest, IslandConnectionLineInNeitherDirectionIsWarned) {
    Fixed("A", 0.0, 0.0);
    Fixed("B", 0.0, 10.0);
    auto* missing = new ConnectionLine("1");
    missing->SetRoute("A,B");
    missing->SetLineType(kIslandLotConnectionLine);
    missing->AddToJob();
    auto* noStation = new ConnectionLine("2");
    noStation->SetRoute("A,Q");
    noStation->SetLineType(kIslandLotConnectionLine);
    noStation->AddToJob();
    // No line type is set here. B-A has no line either, so a third message would appear if the
    // writer took this definition for an island connection.
    auto* plain = new ConnectionLine("3");
    plain->SetRoute("B,A");
    plain->AddToJob();
    MakeVarloFolder();
    LabelledLots labelled;
    ASSERT_EQ(WriteVarloBdyFile(labelled), 1);
    // Missing connection lines do not make the writer fail: it still returns 1 and leaves an empty
    // file.
    EXPECT_EQ(VarloBytes(".bdy"), "");
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Island Lot Connection Line A - B Not Found !",
                                        "Island Lot Connection Line Not Found !"}));
}

TEST_F(SubmissionFilesTest, LotFileCarriesOnlyLotsLabelledThisRun) {
    BuildSubmissionJob();
    m_messages.m_answers = {kNo};
    // Lot 7 runs along the same stations as lot 1, whose lines exist. Its absence from the file is
    // thus due to the report byte and not to a missing line; the same holds for lot number 0
    // below.
    Lot* frame = AddLot(7, "A,B,C,D,A");
    frame->SetReportByte(1);
    AddLot(0, "A,B,C,D,A");
    MakeVarloFolder();
    LabelledLots labelled;
    ASSERT_EQ(WriteVarloBdyFile(labelled), 1);
    // The boundary file has to come first, since it is what puts the lots into `labelled`. With an
    // empty set this writer would have no lot to write.
    ASSERT_EQ(WriteVarloLotFile(labelled), 1);
    const std::vector<vc::Record> records = vc::ReadRecords(VarloBytes(".lot"), vc::kLot);
    ASSERT_EQ(records.size(), 3u);
    // Lot 2's 25000 m2 appear as 2.500 hectares, lot 1's 10000 m2 stay below the limit of 20000
    // and remain in metres. Lot 1's label point is the middle of its square from 1000 to 1100.
    const struct {
        const char* upi;
        const char* x;
        const char* y;
        const char* area;
        const char* unit;
    } expected[] = {
        {"140102 121", "1050.000", "1050.000", "10000", "M"},
        {"140102 122", "1150.000", "1050.000", "2.500", "H"},
        {"1401020123", "1100.000", "1050.000", "9.5", "M"},
    };
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].at("upi"), expected[i].upi);
        EXPECT_EQ(records[i].at("x"), expected[i].x);
        EXPECT_EQ(records[i].at("y"), expected[i].y);
        EXPECT_EQ(records[i].at("area"), expected[i].area);
        EXPECT_EQ(records[i].at("unit"), expected[i].unit);
    }
    // Lot 6 keeps the point it had, and the file never shows it.
    EXPECT_EQ(m_store->FindLot(6)->GetLabelEasting(), -1.0);
}

// ---- .tps ----------------------------------------------------------------------

TEST_F(SubmissionFilesTest, RouteLotAreaTexts) {
    const struct {
        int16_t decimals;
        double area;
        const char* text;
    } cases[] = {
        {0, 1234.56, "1234.600"}, {0, 0.6, "1.000"},     {0, 1.0, "1.000"},
        {0, 1.04, "1.000"},       {2, 1234.56, "1234.56"}, {5, 2.5, "2.5000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        // The function is handed the area alone and takes the decimals from the workspace's job,
        // so they must be set before the call.
        Job().SetAreaDecimals(c.decimals);
        EXPECT_EQ(RouteLotAreaText(c.area), c.text);
    }
}

// Fixes the whole .tps file: traverses, connections, lots and known stations, each block with a
// header, its lines and END.
TEST_F(SubmissionFilesTest, RouteFileBlocksAsGolden) {
    std::string long45;
    // Builds "S1,S2,...,S45". A line of the file holds up to 20 stations, so this route needs
    // lines of 20, 20 and 5.
    for (int i = 1; i <= 45; ++i) long45 += (i > 1 ? "," : "") + Format("S%d", i);
    AddTraverse("1", long45);
    AddTraverse("2", "1,2,3,4,1");
    AddTraverse("4", ",,");  // cannot be split: left out, header too
    // Its id 9 does not reach the file. The block is headed T,3, the next number after the two
    // traverses written, and the traverse left out above uses up no number.
    auto* connection = new CoordConnection("9");
    connection->SetRoute("7,8");
    connection->AddToJob();
    const struct {
        const char* id;
        uint8_t type;
    } lines[] = {{"1", kConnectionLineType}, {"2", kIslandLotConnectionLine}, {"3", kBoundaryLineType}};
    for (const auto& line : lines) {
        auto* definition = new ConnectionLine(line.id);
        definition->SetRoute("1,7");
        definition->SetLineType(line.type);
        definition->AddToJob();
    }
    Job().SetStateCode(1);
    Job().SetDistrictCode(2);
    Job().SetMukimCode(3);
    Job().SetSection("45");
    AddLot(5, "1,2,3,4,1")->SetArea(1234.56);
    AddLot(101, "3,4,5,3");
    AddLot(102, "6,7,8,6");
    // The special lot's block joins three closed routes, its own and those of lots 101 and 102.
    // Just the very last station is dropped as a repeat: 1,2,3,1 and 3,4,5,3 stay closed, and
    // 6,7,8,6 ends as 6,7,8. The minus sign before 102 leaves no trace in the stations.
    Lot* special = AddLot(100, "1,2,3,1");
    ASSERT_EQ(special->SetSpecialLot("101,-102"), 1);
    // A lot marked as mean line only gets no block. The others follow by number, so lot 100 stands
    // before 101 although it was added later.
    AddLot(103, "1,2,1")->SetMeanLineOnly(1);
    // The K block gives the second coordinate first, 2000.250 before 1000.500, the opposite of the
    // .bdy columns. Mark, stone and reference name follow.
    Station* a1 = Fixed("A1", 1000.5, 2000.25);
    a1->SetMarkerText("BKL", "12", "13");
    a1->SetReferenceName("R5");
    MakeVarloFolder();
    ASSERT_EQ(WriteVarloTpsFile(), 1);
    std::string s20_1, s20_2, s5;
    for (int i = 1; i <= 20; ++i) s20_1 += (i > 1 ? "," : "") + Format("S%d", i);
    for (int i = 21; i <= 40; ++i) s20_2 += (i > 21 ? "," : "") + Format("S%d", i);
    for (int i = 41; i <= 45; ++i) s5 += (i > 41 ? "," : "") + Format("S%d", i);
    EXPECT_EQ(VarloBytes(".tps"),
              "T,1\r\n" + s20_1 + "\r\n" + s20_2 + "\r\n" + s5 +
                  "\r\nEND\r\n"
                  "T,2\r\n1,2,3,4,1\r\nEND\r\n"
                  "T,3\r\n7,8\r\nEND\r\n"
                  "C,1\r\n1,7\r\nEND\r\n"
                  "C,2\r\n1,7\r\nEND\r\n"
                  "B,3\r\n1,7\r\nEND\r\n"
                  "L,5,01,02,03, 45,1234.600\r\n1,2,3,4\r\nEND\r\n"
                  "L,100,01,02,03, 45,0.000\r\n1,2,3,1,3,4,5,3,6,7,8\r\nEND\r\n"
                  "L,101,01,02,03, 45,0.000\r\n3,4,5\r\nEND\r\n"
                  "L,102,01,02,03, 45,0.000\r\n6,7,8\r\nEND\r\n"
                  "K,A1,P\r\n2000.250,1000.500,BKL,12/13,R5,M\r\nEND\r\n");
    // The route kind stays the lot kind after the file.
    EXPECT_EQ(m_frame.GetCurrentRouteKind(), kKindLot);
}

// With AUTO SEARCH on, the first station of a route joins the fixed stations as known. NONE starts
// the second route but is no station of the job, so it adds no K block, and its route is written
// all the same.
TEST_F(SubmissionFilesTest, AutoSearchRegistersEachRoutesFirstStation) {
    Fixed("K1", 1.0, 2.0);
    WithCoordinates("F1", 3.0, 4.0, kStationComputed);
    AddTraverse("1", "F1,X");
    AddTraverse("2", "NONE,F1");  // NONE is not a station of the job
    m_workspace.SetAutoSearch(1);
    MakeVarloFolder();
    ASSERT_EQ(WriteVarloTpsFile(), 1);
    const std::vector<vc::TpsBlock> blocks = vc::ReadTps(VarloBytes(".tps"));
    ASSERT_EQ(blocks.size(), 4u);
    // Known stations are written in order of name, so F1 comes before the fixed K1.
    EXPECT_EQ(blocks[2].header, "K,F1,P");
    EXPECT_EQ(blocks[2].coordinates, "4.000,3.000,,,,M");
    EXPECT_EQ(blocks[3].header, "K,K1,P");

    // Without AUTO SEARCH only fixed stations are known.
    m_workspace.SetAutoSearch(0);
    ASSERT_EQ(WriteVarloTpsFile(), 1);
    EXPECT_EQ(vc::ReadTps(VarloBytes(".tps")).size(), 3u);

    KnownStations known;
    // No output is needed for this part: the return value tells whether the route could be split,
    // and `known` what was registered. AUTO SEARCH is still off, yet F1 is registered, so this
    // function does not depend on the setting.
    SetOutputDevice(nullptr);
    EXPECT_EQ(WriteRouteStationsAndRegister("F1,X", known), 1);
    EXPECT_EQ(WriteRouteStationsAndRegister(",,", known), 0);
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known.begin()->first, "F1");
}

// ---- The whole set -----------------------------------------------------------

TEST_F(SubmissionFilesTest, FixtureJobSetReadsBackColumnByColumn) {
    BuildSubmissionJob();
    m_messages.m_answers = {kNo};
    EXPECT_TRUE(WriteVarloFileSet());
    // One question for the whole set: lot 6 is asked about while the boundary file is made, and
    // the other writers stay silent.
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Line from A to E Not Found !\nContinue ?"});
    for (const char* extension : {".job", ".bkl", ".bdy", ".lot", ".ncp", ".tps"})
        EXPECT_TRUE(fs::exists(m_temp.path() / "VARLO" / (std::string("job") + extension)))
            << extension;

    const std::vector<vc::Record> job = vc::ReadRecords(VarloBytes(".job"), vc::kJob);
    ASSERT_EQ(job.size(), 2u);
    EXPECT_EQ(job[0].at("number"), "PU/100/2026");
    EXPECT_EQ(job[0].at("completed"), "12/03/2026");
    EXPECT_EQ(job[0].at("approved"), "20/04/2026");
    // Volume and pages are joined so that one comparison shows them together.
    EXPECT_EQ(job[0].at("startVolume") + "/" + job[0].at("startPage") + "/" + job[0].at("endPage"),
              "7/5/9");
    EXPECT_EQ(job[1].at("startVolume") + "/" + job[1].at("startPage") + "/" + job[1].at("endPage"),
              "9/1/3");

    EXPECT_EQ(vc::ReadRecords(VarloBytes(".bkl"), vc::kBkl).size(), 3u);
    EXPECT_EQ(vc::ReadRecords(VarloBytes(".bdy"), vc::kBdy).size(), 21u);
    EXPECT_EQ(vc::ReadRecords(VarloBytes(".lot"), vc::kLot).size(), 3u);

    // Every classed line by number, stored direction, book and page.
    const std::vector<vc::Record> ncp = vc::ReadRecords(VarloBytes(".ncp"), vc::kNcp);
    ASSERT_EQ(ncp.size(), 12u);
    EXPECT_EQ(ncp[0].at("from") + "-" + ncp[0].at("to"), "A-B");
    EXPECT_EQ(ncp[0].at("fromMark") + " " + ncp[0].at("fromStone"), "BKL 12/13");
    EXPECT_EQ(ncp[0].at("toMark") + "[" + ncp[0].at("toStone") + "]", "BKB[]");
    // Book and page are joined by '/', and a line without a page shows the book alone, as FB2 does
    // in the next check.
    EXPECT_EQ(ncp[0].at("book"), "FB1/3");
    EXPECT_EQ(ncp[3].at("book"), "FB2");
    EXPECT_EQ(ncp[4].at("valueCode") + ncp[5].at("valueCode") + ncp[6].at("valueCode"), "110");
    EXPECT_EQ(ncp[11].at("from") + "-" + ncp[11].at("to") + " " + ncp[11].at("bearing"),
              "A-Z 315.0000");

    const std::vector<vc::TpsBlock> tps = vc::ReadTps(VarloBytes(".tps"));
    std::vector<std::string> headers;
    for (const vc::TpsBlock& block : tps) headers.push_back(block.header);
    // Lot 6 has its block here although the .bdy and .lot files leave it out. Lot 3 shows the
    // job's codes in its header, not its own UPI prefix.
    EXPECT_EQ(headers, (std::vector<std::string>{"T,1", "T,2", "C,1", "L,1,14,01,02, 12,10000.000",
                                                 "L,2,14,01,02, 12,25000.000",
                                                 "L,3,14,01,02, 12,9.500", "L,6,14,01,02, 12,0.000",
                                                 "K,A,P", "K,B,P"}));
    EXPECT_EQ(tps[3].stations, (std::vector<std::string>{"A", "B", "C", "D"}));
    // Lot 3's own route W,X,Y,Z,W comes first, then lot 1 closed, then lot 2 from B to C. Lot 2's
    // closing B is the last station of the block and is dropped.
    EXPECT_EQ(tps[5].stations, (std::vector<std::string>{"W", "X", "Y", "Z", "W", "A", "B", "C",
                                                         "D", "A", "B", "E", "F", "C"}));
    EXPECT_EQ(tps[7].coordinates, "1000.000,1000.000,BKL,12/13,R5,M");
    EXPECT_EQ(tps[8].coordinates, "1000.000,1100.000,BKB,,,M");
}

// The boundary writer must walk the lots even without a file, because the .lot file depends on the
// set it fills.
TEST_F(SubmissionFilesTest, UnopenedBoundaryFileStillLabelsTheLotFile) {
    BuildSubmissionJob();
    // The open warning first, then lot 6's missing line.
    m_messages.m_answers = {kAnswerOk, kNo};
    MakeVarloFolder();
    // A folder of that name stands where the file should go, so opening it for writing fails for
    // an administrator too, which a read-only mode would not ensure.
    fs::create_directory(m_temp.path() / "VARLO" / "job.bdy");
    LabelledLots labelled;
    EXPECT_EQ(WriteVarloBdyFile(labelled), 0);
    EXPECT_EQ(labelled.size(), 3u);
    ASSERT_EQ(WriteVarloLotFile(labelled), 1);
    EXPECT_EQ(vc::ReadRecords(VarloBytes(".lot"), vc::kLot).size(), 3u);
}
