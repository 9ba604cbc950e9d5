// The list of all lines of the job: marks, stone numbers, measured and
// computed lines, line-number order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "output/AllLineList.h"
#include "test_output_fixture.h"
#include "support/TestFiles.h"

namespace {

// Runs WriteAllLineList over a small job and checks the text it writes. The fixture makes its own
// store the current MapObj for as long as a test lives. A test fills that store through AddStation
// and AddLine, then calls Write, which opens a lines listing, runs the writer and returns the
// finished file's content. One test checks columns and row order, the other a store without lines.
class AllLineList : public OutputTest {
protected:
    AllLineList() { SetMapObj(&m_store); }
    ~AllLineList() override { SetMapObj(nullptr); }

    Station& AddStation(const std::string& name) {
        auto* station = new Station(name);
        m_store.AddStation(station);
        return *station;
    }

    // The measured flag picks the class and the kind together, so the two cannot disagree. An
    // empty book skips the field book call altogether.
    void AddLine(const std::string& from, const std::string& to, int32_t number, bool measured,
                 double bearing, double metres, const std::string& book = "") {
        ReducedLine* line = measured ? new ObservedLine : new ReducedLine;
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetKind(measured ? kLineObserved : kLineDirect);
        line->SetNumber(number);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(metres, kMetre);
        if (!book.empty()) {
            std::string name = book;
            line->SetFieldBookByName(name);
        }
        m_store.AddLine(line);
    }

    std::string Write() {
        auto device = OpenReport(kReportLinesListing, "lines.txt");
        WriteAllLineList(m_store, *device);
        return Finish(*device, "lines.txt");
    }

    MapObj m_store;
};

// Rows must come out as 2, 5, 5, 11. That is numeric order, since as text 11 would come before 2.
// Of the two fives, the line from A precedes the one from CP2.
TEST_F(AllLineList, MarksStonesKindsAndNumberOrder) {
    Job();
    AddStation("CP1").SetMarkerText("BKB", "12", "3");
    AddStation("CP2").SetMarkerText("PB", "", "");
    AddStation("CP3");
    AddStation("A").SetMarkerText("BKB", "7", "");
    // Filed out of number order; 5 twice, told apart by the FROM-TO key.
    AddLine("CP2", "CP3", 5, false, 90.3015, 25.5);
    AddLine("CP1", "CP2", 2, true, 45.1230, 102.345, "FB12");
    AddLine("A", "CP3", 5, true, 180.0005, 7.0, "FB12");
    AddLine("CP3", "CP1", 11, false, 270.0, 1234.0005);
    const std::string bytes = Write();
    ExpectGolden(bytes, "all-line-list.txt");

    const auto lines = Lines(bytes);
    // Guards the end() - 4 below, which would step before the start of a shorter listing.
    ASSERT_GE(lines.size(), 4u);
    std::vector<std::string> rows(lines.end() - 4, lines.end());
    EXPECT_EQ(rows[0].substr(0, 30), "CP1       BKB       12/3      ");
    EXPECT_TRUE(rows[0].ends_with("FB12        MEAS 2")) << rows[0];
    EXPECT_EQ(rows[1].substr(0, 10), "A         ");
    // Columns are ten wide, with the stone numbers from offset 20. A lone first number keeps its
    // slash.
    EXPECT_EQ(rows[1].substr(20, 10), "7/        ");
    EXPECT_EQ(rows[2].substr(0, 30), "CP2       PB                  ");
    EXPECT_TRUE(rows[2].ends_with("  COMP 5"));
    EXPECT_TRUE(rows[3].ends_with("  COMP 11"));
}

TEST_F(AllLineList, AJobWithoutLinesGivesTheHeadingOnly) {
    Job();
    const std::string empty = Write();
    EXPECT_EQ(WriteAllLineList(m_store, theOutputDevice()), 0);
    ReportDevice heading;
    heading.SetReportKind(kReportLinesListing);
    heading.SetFileName(PathOf("heading.txt").string());
    ASSERT_EQ(heading.OpenFile(), 1);
    heading.WriteInputHeading();
    // The whole output must match, so a stray row or blank line after the heading fails too.
    EXPECT_EQ(empty, Finish(heading, "heading.txt"));
    EXPECT_TRUE(Contains(empty, "DATA INPUT FILE"));
}

}  // namespace
