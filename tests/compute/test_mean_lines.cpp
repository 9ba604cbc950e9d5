// A block's mean lines: defining them, computing the block, the adopt
// question and the report rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_job_builder.h"
#include "compute/AdoptLines.h"

namespace {

class MeanLines : public BlockJob {
protected:
    // The block formed, its dividing lines defined.
    Block* DefinedBlock() {
        // The lots are formed before the mean lines are built. EXPECT is used because a gtest
        // ASSERT cannot return from a function that has a result, so after a failure the block is
        // still handed back.
        Perimeter();
        Block* block = MakeBlock("B1", "1-3");
        EXPECT_EQ(block->FormLots(), kDone);
        EXPECT_EQ(block->BuildMeanLines(0), kDone);
        return block;
    }
    // The block computed without the adopt dialog, its dividing line 3-6
    // an adopted job line of that bearing and distance: its mean line.
    const MeanLine* ComputedWithAdopted36(double bearing, double distance) {
        // The adopted line has to exist before DefinedBlock runs. BuildMeanLines(0) then finds 3-6
        // in the job and leaves its kind and values alone, where it would otherwise make a direct
        // line.
        Line("3", "6", bearing, distance, kLineAdopted);
        Block* block = DefinedBlock();
        m_workspace.SetIgnoreAdoptLine(1);
        EXPECT_EQ(block->Compute(), kDone);
        const MeanLine* second = m_store->FindMeanLine("B1", 2);
        // A missing mean line does not end the test here, so callers check the returned pointer
        // for null before they use it.
        EXPECT_NE(second, nullptr);
        return second;
    }
    std::vector<std::string> LogTexts() const { return m_log.Texts(); }
    bool Logged(const std::string& text) const {
        // The whole line must match; a text that is just part of a logged line does not count.
        for (const std::string& line : m_log.Texts())
            if (line == text) return true;
        return false;
    }
    // Collects the ids of the blocks whose adopt dialog was called for; a test can set
    // m_onAdoptDialog to act as the user while Compute is still running.
    FakeFrameService m_frame;
};

TEST_F(MeanLines, ComputeModesMakeTheTwoMeanLines) {
    for (int16_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Perimeter();
        Block* block = MakeBlock("B" + std::to_string(mode), "1-3");
        ASSERT_EQ(block->BuildMeanLines(mode), kDone);
        EXPECT_EQ(block->GetMeanLineCount(), 2);
        const MeanLine* first = m_store->FindMeanLine(block->GetId(), 1);
        const MeanLine* second = m_store->FindMeanLine(block->GetId(), 2);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The two routes of a mean line go round the block on either side of its dividing line and
        // meet at its ends: 7,8,1,2 ends at 2, where 2,3,4,5,6,7 starts. Together they cover the
        // whole perimeter.
        EXPECT_EQ(first->GetFirstRoute(), "7,8,1,2");
        EXPECT_EQ(first->GetSecondRoute(), "2,3,4,5,6,7");
        EXPECT_EQ(second->GetFirstRoute(), "6,7,8,1,2,3");
        EXPECT_EQ(second->GetSecondRoute(), "3,4,5,6");
        EXPECT_EQ(first->GetAdopted(), 1);
        ASSERT_EQ(m_store->GetMeanLineWork().size(), 2u);
        EXPECT_EQ(m_store->GetMeanLineWork()[0], first);
        // Mode 2 computes each at once: the closing line 2-7 is there.
        const ReducedLine* line = m_store->FindLine("2", "7");
        if (mode == 2) {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->GetKind(), kLineDirect);
            EXPECT_DOUBLE_EQ(first->GetDistance(), 20.0);
        } else {
            EXPECT_EQ(line, nullptr);
        }
        // The work list would otherwise carry the first block's two mean lines into the next pass,
        // where a size of 2 is expected again.
        m_store->ClearMeanLineWork();
    }
}

TEST_F(MeanLines, DefineModeMakesDividingJobLines) {
    Perimeter();
    Block* block = MakeBlock("B1", "1-3");
    ASSERT_EQ(block->FormLots(), kDone);
    ASSERT_EQ(block->BuildMeanLines(0), kDone);
    for (const auto& [from, to] : {std::pair{"2", "7"}, std::pair{"3", "6"}}) {
        const ReducedLine* line = m_store->FindLine(from, to);
        ASSERT_NE(line, nullptr) << from << "-" << to;
        EXPECT_EQ(line->GetKind(), kLineDirect);
    }
    // Mode 0 creates job lines and no MeanLine objects; those appear once the block is computed.
    EXPECT_TRUE(m_store->GetMeanLines().empty());
    // A block route without dividing lines defines none.
    Block* plain = MakeBlock("B2", "9", "1,2,3,4,5,6,7,8,1");
    ASSERT_EQ(plain->FormLots(), kDone);
    EXPECT_EQ(plain->BuildMeanLines(0), kFailed);
}

TEST_F(MeanLines, ComputeWritesBlockReportAndMeanLineRows) {
    // DefinedBlock has already made 2-7 and 3-6 as job lines, and Compute gives them their values.
    // With the ignore flag at 1 no adopt dialog comes between the computation and the rows
    // compared with the golden text.
    Block* block = DefinedBlock();
    m_workspace.SetIgnoreAdoptLine(1);
    ASSERT_EQ(block->Compute(), kDone);
    EXPECT_TRUE(Logged("Computing Mean Line For Block B1 ......"));
    EXPECT_TRUE(m_store->GetMeanLineWork().empty());
    const ReducedLine* line = m_store->FindLine("2", "7");
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetMetres(), 20.0);
    ExpectLotGolden(m_device->m_bytes, "block_compute_three_lots.txt");
}

// A block without dividing lines is no error for Compute, which logs the fact and returns kDone,
// although BuildMeanLines(0) returns kFailed for such a block.
TEST_F(MeanLines, BlockWithoutMeanLinesSaysSo) {
    Perimeter();
    Block* block = MakeBlock("B7", "4", "1,2,3,4,5,6,7,8,1");
    ASSERT_EQ(block->Compute(), kDone);
    EXPECT_TRUE(Logged("No Mean Line For Block B7"));
}

struct AdoptQuestionCase {
    const char* name;
    double bearing;  // of the second dividing line, held as an adopted line
    // Passed to SetIgnoreAdoptLine; 1 keeps the dialog closed even for a bearing that would open
    // it.
    int16_t ignore;
    bool opens;
};

class MeanLineAdoptQuestion : public MeanLines,
                              public ::testing::WithParamInterface<AdoptQuestionCase> {};

// The dialog opens when the two dividing lines differ a little but not too much: 30 seconds opens
// it, while half a second counts as parallel already and 2 minutes as too far apart.
TEST_P(MeanLineAdoptQuestion, OpensOnlyForNearlyParallelLines) {
    const AdoptQuestionCase& c = GetParam();
    Line("3", "6", c.bearing, 20.0, kLineAdopted);
    Block* block = DefinedBlock();
    m_workspace.SetIgnoreAdoptLine(c.ignore);
    ASSERT_EQ(block->Compute(), kDone);
    if (c.opens) {
        EXPECT_EQ(m_frame.m_adoptDialogBlocks, std::vector<std::string>{"B1"});
    } else {
        EXPECT_TRUE(m_frame.m_adoptDialogBlocks.empty());
    }
}

// Bearings are written as degrees, a point, then minutes and seconds: 0.0030 is 30 seconds and
// 0.00005 half a second. 359.5930 is 359 degrees 59 minutes 30 seconds, 30 seconds from the first
// line at 0, though plain subtraction gives almost 360 degrees. The north cases fail if the
// difference is not taken round the circle.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeanLineAdoptQuestion,
    ::testing::Values(AdoptQuestionCase{"ThirtySeconds", 0.0030, 0, true},
                      AdoptQuestionCase{"HalfSecond", 0.00005, 0, false},
                      AdoptQuestionCase{"TwoMinutes", 0.0200, 0, false},
                      AdoptQuestionCase{"ThirtySecondsIgnored", 0.0030, 1, false},
                      // The first dividing line runs due north: these lie
                      // just west of it.
                      AdoptQuestionCase{"ThirtySecondsAcrossNorth", 359.5930, 0, true},
                      AdoptQuestionCase{"HalfSecondAcrossNorth", 359.59595, 0, false},
                      AdoptQuestionCase{"TwoMinutesAcrossNorth", 359.5800, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeanLines, AdoptionDuringTheComputationShowsInTheRows) {
    Line("3", "6", 0.0030, 20.0, kLineAdopted);
    Block* block = DefinedBlock();
    std::vector<std::string> rows;
    // The dialog is played inside Compute, before the rows are written, so a bearing adopted here
    // must already show in the report.
    m_frame.m_onAdoptDialog = [&](const std::string& id) {
        AdoptLineModel dialog;
        dialog.SetBlockGiven(id);
        dialog.Open();
        rows = dialog.GetRows();
        dialog.OnAdoptBearing("0.0000", {1});
    };
    ASSERT_EQ(block->Compute(), kDone);
    ASSERT_EQ(rows.size(), 2u);
    const ReducedLine* line = m_store->FindLine("3", "6");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetKind(), kLineAdopted);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 0.0);
    EXPECT_TRUE(Has(m_device->m_bytes,
                    "     GARISAN           3   -          6             0 00 00       20.000 Ki\r\n"));
}

TEST_F(MeanLines, CancelGivesBlockMeanLinesTheirComputedValues) {
    // The adopted distance of 20.25 differs from the computed 20.0, as does the bearing, so a
    // cancel that kept either adopted value would show below.
    const MeanLine* second = ComputedWithAdopted36(0.0030, 20.25);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAdopted(), 1);
    EXPECT_DOUBLE_EQ(second->GetBearing(), 0.0);
    EXPECT_DOUBLE_EQ(second->GetDistance(), 20.0);

    AdoptLineModel dialog;
    ASSERT_EQ(dialog.LoadBlockMeanLines("B1"), kDone);
    dialog.FillList();
    ASSERT_EQ(dialog.OnCancelAdoption(), kDone);
    const ReducedLine* line = m_store->FindLine("3", "6");
    EXPECT_EQ(line->GetKind(), kLineDirect);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(line->GetDistance().GetMetres(), 20.0);
}

TEST_F(MeanLines, MeanLineOnlyBlockNamesItselfInTheReport) {
    Block* block = DefinedBlock();
    block->SetMeanLineOnly(1);
    m_workspace.SetIgnoreAdoptLine(1);
    ASSERT_EQ(block->Compute(), kDone);
    EXPECT_TRUE(Has(m_device->m_bytes, "   Block B1 ( Compute Mean Line Only )\r\n"));
}

TEST_F(MeanLines, MeasuredDividingLineIsLeftWithAWarning) {
    Line("2", "7", 0.0, 20.0, kLineObserved);
    Block* block = DefinedBlock();
    ASSERT_EQ(block->Compute(), kDone);
    EXPECT_TRUE(Logged("Warning : 2 - 7 is a measured line"));
    EXPECT_GE(m_messages.BeepCount(), 1);
    // The block goes on with the next mean line.
    const ReducedLine* next = m_store->FindLine("3", "6");
    ASSERT_NE(next, nullptr);
    EXPECT_DOUBLE_EQ(next->GetDistance().GetMetres(), 20.0);
    EXPECT_EQ(m_store->FindLine("2", "7")->GetKind(), kLineObserved);
    // The block sheet prints the measured line with its own values only: no
    // computed row of a mean line that was never computed.
    const std::string& sheet = m_device->m_bytes;
    const size_t row = sheet.find("     GARISAN           2   -          7");
    ASSERT_NE(row, std::string::npos) << sheet;
    // The 2 added to the position takes in the line end, so the comparison covers the full row.
    EXPECT_EQ(sheet.substr(row, sheet.find("\r\n", row) + 2 - row),
              "     GARISAN           2   -          7             0 00 00       20.000 Ak\r\n");
    EXPECT_EQ(sheet.find("        0.000 Ki"), std::string::npos) << sheet;
}

TEST_F(MeanLines, BadMiscloseAnsweredNoStopsTheBlock) {
    Perimeter();
    // Changing one side after the perimeter is laid out keeps the route from closing, which brings
    // up the misclose question.
    m_store->FindLine("4", "5")->SetDistance(20.5, kMetre);
    Block* block = MakeBlock("B1", "1-3");
    ASSERT_EQ(block->FormLots(), kDone);
    m_messages.m_answers.push_back(kNo);
    EXPECT_EQ(block->Compute(), kFailed);
    EXPECT_TRUE(m_store->GetMeanLineWork().empty());
    bool asked = false;
    for (const std::string& text : m_messages.Texts())
        asked = asked || text.find("has bad misclose") != std::string::npos;
    EXPECT_TRUE(asked);
    EXPECT_EQ(m_store->FindLine("2", "7"), nullptr);  // no mean line computed

    // The same block is computed again after the refusal: Yes accepts the misclose, and the
    // stopped run must have left nothing behind that blocks this one.
    m_messages.m_answers.push_back(kYes);
    EXPECT_EQ(block->Compute(), kDone);
}

TEST_F(MeanLines, RowOfLineStoredTheOtherWay) {
    Line("7", "2", 180.0, 20.0, kLineDirect);
    MeanLine meanLine("B", 1);
    meanLine.SetRoutes("7,8,1,2", "2,3,4,5,6,7");
    meanLine.SetAdopted(0);
    // FindJobLine has to come first: it finds the line stored as 7-2 and notes in the mean line
    // that it runs the other way. The row relies on that note, so 180 degrees from 7 to 2 prints
    // as 0 00 00 from 2 to 7.
    ASSERT_NE(meanLine.FindJobLine(), nullptr);
    EXPECT_EQ(meanLine.IsJobLineReversed(), 1);
    m_store->FindLine("7", "2");  // a lookup clears the line's own flag
    meanLine.WriteReportRow();
    EXPECT_EQ(m_device->m_bytes,
              " \r\n     GARISAN           2   -          7             0 00 00       20.000 Ki\r\n");
}

// A report row of an adopted mean line: the Ki row with the mean line's
// bearing, the Ak row under it with the job line's.
std::string AdoptedRows(const char* meanBearing, const char* jobBearing) {
    // Both bearings must be ten characters wide, leading spaces included, or the Ak row no longer
    // lines up under the Ki row.
    return std::string(" \r\n") + "     GARISAN           2   -          7          " + meanBearing +
           "       20.000 Ki\r\n" + "                                                 " +
           jobBearing + "       20.000 Ak\r\n";
}

TEST_F(MeanLines, AdoptedRowIsTurnedOnlyWhenTheMeanRunsTheOtherWay) {
    // A mean of 0.0010 and a job line of 359.5950 are 20 seconds apart across north, so the mean
    // prints unchanged. A mean of 180.0010 against 0.0000 runs the opposite way and is turned by
    // 180 degrees to 0 00 10; likewise 179.5950 becomes 359 59 50.
    const struct {
        double mean, job;
        const char* meanPrinted;
        const char* jobPrinted;
    } cases[] = {
        {0.0010, 359.5950, "   0 00 10", " 359 59 50"},
        {359.5950, 0.0010, " 359 59 50", "   0 00 10"},
        {90.0010, 89.5950, "  90 00 10", "  89 59 50"},
        {180.0010, 0.0000, "   0 00 10", "   0 00 00"},
        {179.5950, 359.5950, " 359 59 50", " 359 59 50"},
    };
    Perimeter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanPrinted);
        // Removes the line of the previous case, so that FindJobLine picks up this case's bearing.
        m_store->DeleteLineBetween("2", "7");
        Line("2", "7", c.job, 20.0, kLineAdopted);
        MeanLine meanLine("B", 1);
        meanLine.SetRoutes("7,8,1,2", "2,3,4,5,6,7");
        meanLine.SetAdopted(1);
        meanLine.SetBearing(c.mean);
        meanLine.SetDistance(20.0);
        ASSERT_NE(meanLine.FindJobLine(), nullptr);
        m_device->m_bytes.clear();
        meanLine.WriteReportRow();
        EXPECT_EQ(m_device->m_bytes, AdoptedRows(c.meanPrinted, c.jobPrinted));
    }
}

TEST_F(MeanLines, DividingLineAdoptedAcrossNorthReportsOneDirection) {
    // The dividing line 3-6 runs north: the block's mean of it is due
    // north, its adopted job line 10 seconds west of north.
    const MeanLine* second = ComputedWithAdopted36(359.5950, 20.0);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetAdopted(), 1);
    const std::string& report = m_device->m_bytes;
    const size_t row = report.find("     GARISAN           3   -          6");
    ASSERT_NE(row, std::string::npos) << report;
    const std::string rows = report.substr(row, report.find(" Ak\r\n", row) + 5 - row);
    // A mean turned by mistake would print as 180 00 00, since due north and 359 59 50 are 10
    // seconds apart and not opposite.
    EXPECT_EQ(rows.find("180 00"), std::string::npos) << rows;
    EXPECT_NE(rows.find(" 359 59 50       20.000 Ak\r\n"), std::string::npos) << rows;

    // Compute Lot: the lot on that line's east side, and its sheet, use the
    // line as adopted.
    m_device->m_bytes.clear();
    Lot* lot = m_store->FindLot(2);
    ASSERT_NE(lot, nullptr);
    ASSERT_EQ(lot->Compute(), kDone);
    lot->WriteLotSheet();
    EXPECT_NE(m_device->m_bytes.find("359 59 50"), std::string::npos) << m_device->m_bytes;
    // 179 59 50 is the adopted bearing read backwards, from 6 to 3.
    EXPECT_EQ(m_device->m_bytes.find("179 59 50"), std::string::npos) << m_device->m_bytes;
}

}  // namespace
