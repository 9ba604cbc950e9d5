// Marker totals over the job's lots and connection lines, and the removal
// of stations no line uses.

#include <gtest/gtest.h>

#include <string>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "model/Marker.h"
#include "model/MarkerTotals.h"
#include "test_mapobj_fixture.h"

namespace {

class MarkerTotalsTest : public JobStoreTest {
protected:
    Station* Marked(const std::string& name, const char* mark) {
        Station* station = StationNamed(name);
        if (mark) station->SetMarker(new Marker(std::string_view(mark)));
        return station;
    }
    void AddLotRoute(int number, const std::string& route) {
        auto* lot = new Lot(number);
        lot->SetRoute(route);
        m_store->AddLot(lot);
    }
    void AddConnection(const std::string& id, const std::string& route) {
        auto* line = new ConnectionLine(id);
        line->SetRoute(route);
        m_store->AddConnectionLine(line);
    }
};


TEST_F(MarkerTotalsTest, MarksAreClassifiedIgnoringCase) {
    for (const char* mark : {"PpBB", "BKB", "PB", "pkB", "PgKB", "bkb", "PPBB"})
        EXPECT_TRUE(IsNewBoundaryMark(mark)) << mark;
    for (const char* mark : {"BKL", "TT", "PBB", ""}) EXPECT_FALSE(IsNewBoundaryMark(mark)) << mark;
    EXPECT_TRUE(IsTTMark("tt"));
    EXPECT_FALSE(IsTTMark("TTPB"));
}

TEST_F(MarkerTotalsTest, SharedBoundaryStationsCountOnce) {
    // Lots 1 and 2 share 2 and 3; the connection line adds 5; 6 has no
    // mark; 7 is not on any route; "X" is no station of the job.
    Marked("1", "BKB");
    Marked("2", "BKL");
    Marked("3", "TT");
    Marked("4", "PB");
    Marked("5", "BKL");
    Marked("6", nullptr);
    Marked("7", "TT");
    AddLotRoute(1, "1,2,3,1");
    AddLotRoute(2, "2,4,3,6,2");
    AddConnection("1", "3,5,X");
    const MarkerTotalsResult result = CountMarkerTotals(*m_store);
    ASSERT_EQ(result.m_status, MarkerTotalsResult::kCounted);
    const MarkerTotals& t = result.m_totals;
    EXPECT_EQ(t.m_totalMarkers, 7);
    EXPECT_EQ(t.m_newBoundary, 2);  // 1 and 4
    EXPECT_EQ(t.m_oldBoundary, 2);  // 2 and 5
    EXPECT_EQ(t.m_ttBoundary, 1);   // 3
    EXPECT_EQ(t.m_ttMarkers, 2);    // 3 and 7
    // Each station taken away once: 7 - 2 - 2 - 2 leaves 6 (unmarked).
    EXPECT_EQ(t.Others(), 1);
    EXPECT_EQ(MarkerTotalsText(t),
              "Total Markers = 7\nNew Boundary Markers = 2\nOld Boundary Markers = 2\n"
              "TT Boundary Markers = 1\nTT Markers = 2\nOthers = 1");
}

TEST_F(MarkerTotalsTest, FiveLineFormWithoutTTBoundaryMarkers) {
    MarkerTotals totals;
    totals.m_totalMarkers = 10;
    totals.m_newBoundary = 3;
    totals.m_oldBoundary = 4;
    totals.m_ttMarkers = 1;
    EXPECT_EQ(MarkerTotalsText(totals),
              "Total Markers = 10\nNew Boundary Markers = 3\nOld Boundary Markers = 4\n"
              "TT Markers = 1\nOthers = 2");
}

TEST_F(MarkerTotalsTest, RouteThatCannotBeSplitStopsFirst) {
    Marked("1", "BKB");
    AddConnection("2", "1");
    AddConnection("10", "");
    AddConnection("9", "");
    AddLotRoute(4, "");
    MarkerTotalsResult result = CountMarkerTotals(*m_store);
    // Connection lines come first, by the integer value of their ids.
    EXPECT_EQ(result.m_status, MarkerTotalsResult::kBadConnectionLine);
    EXPECT_EQ(result.m_connectionLine, "9");
    EXPECT_EQ(result.m_totals.m_totalMarkers, 0);
    m_store->DeleteAllConnectionLines();
    result = CountMarkerTotals(*m_store);
    EXPECT_EQ(result.m_status, MarkerTotalsResult::kBadLot);
    EXPECT_EQ(result.m_lot, 4);
}

TEST_F(MarkerTotalsTest, CleanUpKeepsEveryStationOnALine) {
    for (const char* name : {"1", "2", "3"}) Marked(name, "BKL");
    AddLine("1", "2", 1);
    AddLine("2", "3", 2);
    EXPECT_EQ(RemoveUnusedStations(*m_store), 0);
    EXPECT_EQ(m_store->GetStations().size(), 3u);
}

TEST_F(MarkerTotalsTest, CleanUpKeepsStationsOfLinesHeldOutsideTheLineMap) {
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "8"}) Marked(name, "BKL");
    AddLine("1", "2", 1);
    // A line displaced by a later line under its key: once the later one
    // is deleted and purged, only the displaced line names 5 and 6.
    ReducedLine* displaced = AddLine("5", "6", 3);
    ReducedLine* later = AddLine("5", "6", 4);
    ASSERT_EQ(m_store->GetDisplacedCount(), 1u);
    ASSERT_EQ(m_store->DeleteLine(later), 1);
    m_store->PurgeWorkLists();
    // A deleted line not yet purged still points to 3 and 4.
    ReducedLine* deleted = AddLine("3", "4", 2);
    ASSERT_EQ(m_store->DeleteLine(deleted), 1);
    ASSERT_EQ(m_store->GetDeletedLineCount(), 1u);
    AddLine("7", "8", 5);
    Marked("9", "BKL");
    Marked("10", nullptr);

    EXPECT_EQ(RemoveUnusedStations(*m_store), 2);
    EXPECT_EQ(m_store->FindStation("9"), nullptr);
    EXPECT_EQ(m_store->FindStation("10"), nullptr);
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "8"})
        EXPECT_NE(m_store->FindStation(name), nullptr) << name;
    // Nothing the store holds points to a deleted station (the sanitizer
    // build reads every one).
    EXPECT_EQ(m_store->GetDeletedLines().front()->GetFromStation()->GetName(), "3");
    EXPECT_EQ(displaced->GetToStation()->GetName(), "6");
    m_store->PurgeWorkLists();
    EXPECT_EQ(RemoveUnusedStations(*m_store), 2);  // 3 and 4 go with their line
}

}  // namespace
