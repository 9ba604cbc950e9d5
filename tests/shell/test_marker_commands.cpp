// Total and the station clean-up as the main frame runs them: status
// texts, messages, the windows closed and the computation window.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "job_commands_fixture.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "shell/MarkerCommands.h"

namespace {

// Gives each test an empty map and a fresh job on top of the job command fixture. The helpers
// Station and Lot put one object each into that map, and Status picks the status texts out of the
// calls the frame recorded.
class MarkerCommandsTest : public JobCommandsTest {
protected:
    MarkerCommandsTest() {
        SetMapObj(new MapObj);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
    }
    void Station(const char* name, const char* mark) {
        // The leading :: is needed: inside this class the plain name means the helper function and
        // not the model class.
        auto* station = new ::Station(name);
        station->SetMarker(new Marker(std::string_view(mark)));
        theMapObj()->AddStation(station);
    }
    void Lot(int number, const char* route) {
        auto* lot = new ::Lot(number);
        lot->SetRoute(route);
        theMapObj()->AddLot(lot);
    }
    // Only status calls with value 0 count; other status calls and other kinds of frame calls are
    // passed over, and the order of the calls is kept.
    std::vector<std::string> Status() const {
        std::vector<std::string> texts;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0)
                texts.push_back(call.text);
        return texts;
    }
};

}  // namespace

// The two routes name eight stations, but 2 and 4 are shared and the closing station repeats; each
// is counted once. Three with BKL count as old and one with BKB as new, 3 + 1 = 4.
TEST_F(MarkerCommandsTest, TotalShowsTheCountsInTotalMarkerInfo) {
    for (const char* name : {"1", "2", "3"}) Station(name, "BKL");
    Station("4", "BKB");
    Lot(1, "1,2,4,1");
    Lot(2, "2,3,4,2");
    OnMarkerTotals();
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].caption, "Total Marker Info");
    EXPECT_EQ(m_messages.m_calls[0].text,
              "Total Markers = 4\nNew Boundary Markers = 1\nOld Boundary Markers = 3\n"
              "TT Markers = 0\nOthers = 0");
    EXPECT_EQ(Status(), (std::vector<std::string>{"Checking ! Please Wait .....", "Done !"}));
}

// Lot 1 with its one station passes, so the empty route of lot 7 is the one named. No totals are
// shown after an error.
TEST_F(MarkerCommandsTest, TotalStopsAtARouteThatCannotBeSplit) {
    Station("1", "TT");
    Lot(1, "1");
    Lot(7, "");
    OnMarkerTotals();
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Error In Lot 7 !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
    EXPECT_EQ(Status().back(), "Stop With Error !");
    m_messages.m_calls.clear();
    auto* line = new ConnectionLine("C1");
    // Lot 7 is still wrong, yet only C1 is reported: connection lines are examined before lots,
    // and the first error ends the run.
    theMapObj()->AddConnectionLine(line);
    OnMarkerTotals();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Error In Connection Line C1 !"});
}

TEST_F(MarkerCommandsTest, CleanUpClosesTheWindowsOpensTheComputationWindowAndTells) {
    for (const char* name : {"1", "2", "3"}) Station(name, "BKL");
    auto* line = new ReducedLine;
    line->SetFromStation("1");
    line->SetToStation("2");
    line->SetNumber(1);
    line->SetKind(kLineObserved);
    theMapObj()->AddLine(line);
    // Drops what the setup logged, so that the first entry checked below comes from the clean-up
    // itself.
    m_log.clear();
    // Stations 1 and 2 are the ends of the only line; station 3 is on none and is the one removed.
    EXPECT_EQ(RemoveUnreferencedStations(m_commands), 1);
    EXPECT_EQ(theMapObj()->FindStation("3"), nullptr);
    // Every window closed first, then the computation window, then the box.
    ASSERT_GE(m_log.size(), 3u);
    EXPECT_EQ(m_log.front(), "close all");
    EXPECT_NE(std::find_if(m_log.begin(), m_log.end(),
                           [](const std::string& e) { return e.rfind("open 4 ", 0) == 0; }),
              m_log.end());
    EXPECT_EQ(m_log.back(), "box : 1 un-referenced stations deleted !");
    EXPECT_EQ(Status().front(), "Scanning station database.......");
    EXPECT_EQ(m_frame.m_calls.back().kind, RecordedFrameCall::Kind::Cursor);
    // The cursor is changed twice and the second change is the last call to the frame, so a path
    // that returns without it fails here.
    EXPECT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::Cursor), 2);
    // Every station on a line: nothing goes.
    EXPECT_EQ(RemoveUnreferencedStations(m_commands), 0);
    EXPECT_EQ(m_messages.Texts().back(), "0 un-referenced stations deleted !");
}
