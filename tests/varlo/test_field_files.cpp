// The field system's files and the department's line records: which lines
// and stations are written, in which order, and the bytes of each record.

#include <gtest/gtest.h>

#include <string>

#include "model/POLine.h"
#include "model/Station.h"
#include "output/ReportFiles.h"
#include "varlo/ExchangeFile.h"
#include "varlo/LineRecords.h"
#include "varlo/RouteBlocks.h"
#include "varlo/VarloColumns.h"
#include "varlo_job.h"

class FieldFilesTest : public VarloJob {
protected:
    // A job with the cases of the field line file: lines numbered 5, 2 and
    // 9 (9 of kind 0), a line of kind 11 and one of kind 3, a station whose
    // mark has stone numbers and one whose mark has none.
    void ClassedLines() {
        Line("P1", "P2", 45.3015, 120.5, kLineObserved)->SetNumber(5);
        Line("P2", "P3", 90.0, 80.25, kLineObserved)->SetNumber(2);
        Line("P3", "P4", 180.0, 10.0, kLineNotValid)->SetNumber(9);
        Line("P4", "P5", 270.0, 33.333, kLineAdopted)->SetNumber(11);
        Line("P5", "P6", 12.3456, 7.5, 3)->SetNumber(12);
        m_store->FindStation("P1")->SetMarkerText("BKL", "12", "13");
        m_store->FindStation("P2")->SetMarkerText("BKB", "", "");
    }
    void FixedStations() {
        Station* a1 = Fixed("A1", 1000.5, 2000.25);
        a1->SetMarkerText("BKL", "12", "13");
        a1->SetReferenceName("R5");
        Fixed("B2", 10.0, 20.0)->SetMarkerText("BKB", "", "");
        Fixed("C3", 1.0, 2.0);
        Fresh("FREE");
    }
    // What Generate CP Data To Field System writes.
    void WriteFieldFiles() {
        EXPECT_EQ(WriteNumberedFile(kReportCodeFieldPoints, [](OutputDevice&) { WriteVarloNcpFile(); }),
                  1);
        EXPECT_EQ(WriteFieldSystemStations(), 1);
    }
};

TEST_F(FieldFilesTest, FieldLineFileHoldsClassedLinesByNumberAsGolden) {
    ClassedLines();
    WriteFieldFiles();
    const std::string pob = JobFileBytes(".pob");
    ExpectGolden(pob, "field_system.pob");
    // Lines 2, 5, 11, 12: line 9 of kind 0 is left out.
    ASSERT_EQ(pob.size(), 4u * 94u);
    EXPECT_EQ(pob.substr(0, 10), "P2        ");
    EXPECT_EQ(pob.substr(94, 10), "P1        ");
    // Kind 11 ends "1 ", kind 3 "0 ".
    EXPECT_EQ(pob.substr(2 * 94 + 90, 4), "1 \r\n");
    EXPECT_EQ(pob.substr(3 * 94 + 90, 4), "0 \r\n");
    // P2's mark has no stone numbers: ten blanks after its abbreviation.
    EXPECT_EQ(pob.substr(0, 30), "P2        BKB                 ");
    EXPECT_EQ(pob.substr(94, 30), "P1        BKL       12/13     ");
}

TEST_F(FieldFilesTest, FieldStationFileHoldsFixedStationBlocksAsGolden) {
    FixedStations();
    WriteFieldFiles();
    const std::string tps = JobFileBytes(".tps");
    ExpectGolden(tps, "field_system.tps");
    EXPECT_EQ(tps,
              "K,A1,P\r\n2000.250,1000.500,BKL,12/13,R5,M\r\nEND\r\n"
              "K,B2,P\r\n20.000,10.000,BKB,,,M\r\nEND\r\n"
              "K,C3,P\r\n2.000,1.000,,,,M\r\nEND\r\n");
}

TEST_F(FieldFilesTest, JobWithoutFixedStationsOrClassedLinesGivesEmptyFiles) {
    Fresh("X");
    Line("X", "Y", 10.0, 10.0, kLineNotValid);
    WriteFieldFiles();
    EXPECT_TRUE(std::filesystem::exists(JobFile(".pob")));
    EXPECT_TRUE(std::filesystem::exists(JobFile(".tps")));
    EXPECT_EQ(JobFileBytes(".pob"), "");
    EXPECT_EQ(JobFileBytes(".tps"), "");
}

TEST_F(FieldFilesTest, GeneratingTwiceOverwritesBothFiles) {
    ClassedLines();
    FixedStations();
    WriteFieldFiles();
    const std::string pob = JobFileBytes(".pob");
    const std::string tps = JobFileBytes(".tps");
    WriteFieldFiles();
    EXPECT_EQ(JobFileBytes(".pob"), pob);
    EXPECT_EQ(JobFileBytes(".tps"), tps);
}

TEST_F(FieldFilesTest, RecordTakesEffectiveValuesAndNeverCutsTheReference) {
    POLine* po = PO("A", "B", 10.2030, 100.0);
    po->SetAdjustedBearing(11.0, kAnglePacked);
    po->SetAdjustedDistance(101.25, kMetre);
    po->SetAdjusted(1);
    ReducedLine* line = Line("C", "D", 20.0, 5.0);
    std::string book = "LONGBOOK12";
    line->SetFieldBookByName(book);
    line->SetPage(45);

    const std::string poRecord = FormatLineRecord(*po, LineRecordForm::kField);
    EXPECT_EQ(poRecord.substr(60, 20), "11.0000   101.250   ");
    const std::string merged = FormatLineRecord(*po, LineRecordForm::kMerge);
    EXPECT_EQ(merged.substr(60, 20), "10.2030   100.000   ");

    // Cut to its column the reference would send page 4: it is told to
    // the check in force, which refuses the file.
    const VarloColumnCheck check;
    FormatLineRecord(*line, LineRecordForm::kField);
    ASSERT_TRUE(check.First());
    EXPECT_EQ(DescribeColumnFault(*check.First(), ".pob"),
              "The line record's field book reference \"LONGBOOK12/45\" (line C - D) has 13 "
              "characters; its column in the .pob file holds 10 !");
}

TEST_F(FieldFilesTest, LongStationNameIsToldToTheCheckInForce) {
    Line("ABCDEFGHIJK", "B", 1.0, 2.0);
    const VarloColumnCheck check;
    FormatLineRecord(*m_store->FindLine("ABCDEFGHIJK", "B"), LineRecordForm::kMerge);
    ASSERT_TRUE(check.First());
    EXPECT_EQ(DescribeColumnFault(*check.First(), ".ln"),
              "The line record's from station \"ABCDEFGHIJK\" (line ABCDEFGHIJK - B) has 11 "
              "characters; its column in the .ln file holds 10 !");
}

TEST_F(FieldFilesTest, KnownStationBlockByMark) {
    FixedStations();
    EXPECT_EQ(FormatKnownStationBlock(*m_store->FindStation("A1")),
              "K,A1,P\r\n2000.250,1000.500,BKL,12/13,R5,M\r\nEND\r\n");
    // A station without coordinates gives 0.000.
    EXPECT_EQ(FormatKnownStationBlock(*m_store->FindStation("FREE")),
              "K,FREE,P\r\n0.000,0.000,,,,M\r\nEND\r\n");
}

