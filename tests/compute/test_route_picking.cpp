// Finding the nearest station (laid-out positions and coordinates) and
// route picking in a scripted drawing window.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compute/RouteBuilder.h"
#include "compute/RouteDefineForm.h"
#include "compute/RoutePicking.h"
#include "compute/StationSearch.h"
#include "compute/Traverse.h"
#include "platform/Codes.h"
#include "route_pick_job.h"
#include "support/RoutePickingView.h"

namespace {

// Exercises the nearest-station search through the view, the free function, the coordinate snap
// and the grid, then runs the whole picking command on scripted clicks. A picking test lays out
// stations and lines first, queues its clicks and message answers next, and calls Run last. The
// outcome is read from the job store, the status texts, the question box, the route dialog and the
// recorded view calls. The view and its builder live as long as the test, so a second Run starts
// from the dialog and route the first one left.
class RoutePicking : public RoutePickJob {
protected:
    RoutePicking() { m_view.m_pickTolerance = 50.0; }

    // Appends to the script instead of replacing it, so a second call continues the same picking
    // session.
    void Picks(std::initializer_list<std::pair<double, double>> points) {
        for (const auto& [x, y] : points) m_view.m_script.push_back({1, x, y});
    }
    // The command is new for each run but works on the view's own builder, which is why kind,
    // route id and station list can still be checked after it has returned.
    int16_t Run(int16_t kind) {
        RoutePickingCommand command(m_view.m_builder, kind);
        return RunCadCommand(command);
    }

    RoutePickingView m_view;
};

// ---- The nearest station

TEST_F(RoutePicking, TheNearestStationIsWithinTwentyAndTheLaterOfEqualOnesWins) {
    struct Case {
        double x, y;
        std::string found;  // empty: none
    };
    LaidOut("P1", 100.0, 100.0);
    LaidOut("P2", 110.0, 100.0);  // 5 either side of x = 105
    LaidOut("P3", 130.0, 100.0);
    // Distance is the sum of both axis offsets, not the straight line: (140, 111) is about 14.9
    // from P3 as the crow flies, but 10 + 11 = 21 exceeds the limit of 20.
    const Case cases[] = {
        {105.0, 100.0, "P2"},   // equal: the later in name order
        {101.0, 100.0, "P1"},
        {150.0, 100.0, "P3"},   // exactly 20 is taken
        {150.5, 100.0, ""},     // 20.5 is not, inside the tolerance
        {140.0, 110.0, "P3"},   // 10 + 10
        {140.0, 111.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        double x = c.x, y = c.y;
        // A marker value: a failed search must leave the caller's name and position as they were,
        // not blank them.
        std::string name = "unchanged";
        const int16_t result = m_view.FindNearestStation(x, y, name);
        if (c.found.empty()) {
            EXPECT_EQ(result, kStationNotFound);
            EXPECT_EQ(name, "unchanged");
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(StatusTexts(0).back(), "Station Not Found !");
        } else {
            EXPECT_EQ(result, kStationFound);
            EXPECT_EQ(name, c.found);
            double ex = 0.0, ey = 0.0;
            // The search moves x and y onto the station. Exact comparison is right here, because
            // the result must be the stored position and not a recomputed one.
            m_store->FindStation(c.found)->GetAltLocation()->GetXY(ex, ey);
            EXPECT_EQ(x, ex);
            EXPECT_EQ(y, ey);
            EXPECT_EQ(StatusTexts(0).back(), "Found !");
        }
    }
}

TEST_F(RoutePicking, TheToleranceLimitsTheWindowAndUnlaidStationsAreNotFound) {
    LaidOut("A", 0.0, 0.0);
    Fixed("B", 3.0, 0.0);  // coordinates but no laid-out position
    double x = 2.5, y = 0.0;
    std::string name;
    // A lies 2.5 from the point, so a tolerance of 2.0 misses it and 2.5 takes it, the window edge
    // included. B is only 0.5 away and would win both searches if stations without a laid-out
    // position counted.
    EXPECT_EQ(FindNearestStation(2.0, x, y, name), kStationNotFound);
    EXPECT_EQ(FindNearestStation(2.5, x, y, name), kStationFound);
    EXPECT_EQ(name, "A");
}

TEST_F(RoutePicking, TheSnapSearchesTheCoordinatesByTheSameRule) {
    Fixed("10", 1000.0, 2000.0);
    Fixed("11", 1010.0, 2000.0);
    Fresh("12")->SetAltCoordinates(1004.0, 2000.0);  // laid out only
    Fixed("13", 1030.0, 2000.0);
    struct Case {
        double e, n;
        std::string found;
    };
    // At 1004 station 12 would win with distance 0. Without it, 10 at distance 4 beats 11 at
    // distance 6. At 1050 station 13 is exactly 20 away and still taken.
    const Case cases[] = {
        {1005.0, 2000.0, "11"},  // equal: the later
        {1004.0, 2000.0, "10"},  // the laid-out 12 does not count here
        {1000.0, 2000.0, "10"},
        {1050.0, 2000.0, "13"},
        {1060.0, 2000.0, ""},  // 30 east: inside the tolerance, beyond 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.e);
        double e = c.e, n = c.n;
        std::string station = "unchanged";
        const int16_t result = SnapToNearestStation(50.0, e, n, station);
        if (c.found.empty()) {
            EXPECT_EQ(result, kStationNotFound);
            EXPECT_EQ(station, "unchanged");
            EXPECT_EQ(e, c.e);
        } else {
            EXPECT_EQ(result, kStationFound);
            EXPECT_EQ(station, c.found);
            double se = 0.0, sn = 0.0;
            m_store->FindStation(c.found)->GetCoordinates(se, sn);
            EXPECT_EQ(e, se);
            EXPECT_EQ(n, sn);
        }
    }
    // Unlike the view's search, the snap reports neither success nor failure in the status line.
    EXPECT_TRUE(StatusTexts(0).empty());
}

TEST(StationGrid, AGridSearchAgreesWithAWalkInStationOrder) {
    MapObj job;
    // Stations on a 7 m lattice with names out of position order, so ties
    // and cell edges are met often.
    std::vector<std::pair<std::string, std::pair<double, double>>> stations;
    for (int i = 0; i < 400; ++i) {
        // 37 and 400 share no factor, so the 400 names are distinct: i = 1 gives 1037, i = 11
        // gives 1007. All have four digits, which makes text order the same as number order.
        const std::string name = std::to_string((i * 37) % 400 + 1000);
        const double x = (i % 20) * 7.0 - 60.0, y = (i / 20) * 7.0 - 60.0;
        auto* station = new Station(name);
        station->SetAltCoordinates(x, y);
        job.AddStation(station);
    }
    StationGrid grid;
    grid.Build(job, StationGrid::Positions::LaidOut);
    ASSERT_EQ(grid.Size(), 400u);
    // With 3 the window is 6 wide, narrower than the 7 m spacing, so some points see no station.
    // With 100 the window holds many and the distance limit decides.
    for (double tolerance : {3.0, 15.0, 100.0}) {
        for (double px = -70.0; px < 90.0; px += 3.5) {
            for (double py = -70.0; py < 90.0; py += 4.5) {
                // Starting at the limit and accepting equality below does two jobs: a station
                // exactly at the limit counts, and of equal ones the later in the walk replaces
                // the earlier.
                double best = kNearestStationLimit;
                std::string walked;
                for (const auto& [name, station] : job.GetStations()) {
                    double e = 0.0, n = 0.0;
                    station->GetAltLocation()->GetXY(e, n);
                    if (e < px - tolerance || e > px + tolerance || n < py - tolerance ||
                        n > py + tolerance)
                        continue;
                    const double d = std::fabs(e - px) + std::fabs(n - py);
                    if (d <= best) {
                        best = d;
                        walked = name;
                    }
                }
                const int32_t found = grid.FindNearest(px, py, tolerance);
                // A negative index means nothing was found. It is turned into an empty name so
                // that it compares with a walk that found nothing.
                EXPECT_EQ(found < 0 ? std::string() : grid.Name(found), walked)
                    << px << "," << py << " t " << tolerance;
            }
        }
    }
}

// ---- Route picking

TEST_F(RoutePicking, PickingTheStartAgainAsksToSaveAndYesStartsTheNextRoute) {
    // The counter holds the last number used: 2 makes this route "3", and saving it makes the next
    // one "4".
    m_workspace.GetJobInfo()->SetDefinitionCounter(kKindTraverse, 2);
    LaidOut("A", 0.0, 0.0);
    LaidOut("B", 100.0, 0.0);
    LaidOut("C", 100.0, 100.0);
    Line("A", "B", 90.0, 100.0);
    Line("B", "C", 0.0, 100.0);
    Line("C", "A", 225.0, 141.421);
    // Each pick is a little off its station, such as (99, 2) at distance 3 from B. The third is
    // far from them all and must add nothing to the route without ending the picking.
    Picks({{1.0, 1.0}, {99.0, 2.0}, {300.0, 300.0}, {100.0, 98.0}, {0.5, 0.0}});
    m_messages.m_answers = {kYes};

    EXPECT_EQ(Run(kKindTraverse), kDone);

    const Traverse* saved = m_store->FindTraverse("3");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetRouteText(), "A,B,C,A");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save The Route ?"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Confirmation");
    EXPECT_EQ(StatusTexts(1), (std::vector<std::string>{"A", "B", "C", "A"}));
    // The next route is ready: its id, an empty list, the same kind.
    RouteDefineForm* form = m_view.GetRouteDialog();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->m_idEdit, "4");
    EXPECT_TRUE(form->m_rows.empty());
    EXPECT_EQ(m_view.m_builder.GetKind(), kKindTraverse);
    EXPECT_TRUE(m_view.m_builder.GetStationList().empty());
    // The pick after the save ran out of script: with no picks left the
    // loop ends without asking again.
}

TEST_F(RoutePicking, ACancelledPickWithTwoPicksAsksToSave) {
    LaidOut("A", 0.0, 0.0);
    LaidOut("B", 0.0, 50.0);
    Line("A", "B", 0.0, 50.0);
    Picks({{0.0, 0.0}, {0.0, 50.0}});
    m_messages.m_answers = {kNo};

    EXPECT_EQ(Run(kKindConnectionLine), kDone);

    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save The Route ?"});
    // Answering no stores nothing, yet the dialog keeps both stations, so the picked route is not
    // lost.
    EXPECT_TRUE(m_store->GetConnectionLines().empty());
    ASSERT_NE(m_view.GetRouteDialog(), nullptr);
    EXPECT_EQ(m_view.GetRouteDialog()->m_rows, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(m_view.GetRouteDialog()->m_caption, "Define Conn");
}

TEST_F(RoutePicking, OnePickEndsWithoutAQuestion) {
    LaidOut("A", 0.0, 0.0);
    Picks({{0.0, 0.0}});
    EXPECT_EQ(Run(kKindTraverse), kDone);
    // One station is no route, so the script running out here must not bring up the question. No
    // answer is queued for one.
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(RoutePicking, LotsAndBlocksAskTheirNumberFirst) {
    LaidOut("5", 0.0, 0.0);
    // A number of blanks only counts as none: the command fails before it opens a dialog or starts
    // any input.
    m_view.m_lotNumbers = {std::string("   ")};
    EXPECT_EQ(Run(kKindLot), kFailed);
    EXPECT_EQ(m_view.m_dialogsOpened, 0);
    EXPECT_TRUE(m_view.m_inputs.empty());

    // The blanks around the number are trimmed before it becomes the route id.
    m_view.m_lotNumbers = {std::string(" 12 ")};
    Run(kKindLot);
    ASSERT_NE(m_view.GetRouteDialog(), nullptr);
    EXPECT_EQ(m_view.GetRouteDialog()->m_caption, "Define Lot");
    EXPECT_EQ(m_view.GetRouteDialog()->m_idEdit, "12");
    EXPECT_EQ(m_view.m_builder.GetRouteId(), "12");

    // A block keeps the id it proposed, whatever number was entered.
    m_view.m_lotNumbers = {std::string("77")};
    Run(kKindBlock);
    EXPECT_EQ(m_view.m_builder.GetRouteId(), "1");
    // One question per run, the failed one and the block included.
    EXPECT_EQ(m_view.m_lotQuestions, 3);
}

TEST_F(RoutePicking, ANewRoutePickingReplacesTheDialogAndErasesItsRoute) {
    LaidOut("A", 0.0, 0.0);
    LaidOut("B", 10.0, 0.0);
    Line("A", "B", 90.0, 10.0);
    Picks({{0.0, 0.0}, {10.0, 0.0}});
    m_messages.m_answers = {kNo};
    Run(kKindTraverse);
    // Marks where the second run's calls begin. Its very first call must be the draw mode 0 that
    // goes with erasing the old route, before anything new is drawn.
    const size_t before = m_view.m_calls.size();

    Run(kKindConnectionLine);

    EXPECT_EQ(m_view.m_dialogsOpened, 2);
    EXPECT_EQ(m_view.m_builder.GetKind(), kKindConnectionLine);
    EXPECT_TRUE(m_view.m_builder.GetStationList().empty());
    ASSERT_GT(m_view.m_calls.size(), before);
    EXPECT_EQ(m_view.m_calls[before].kind, RecordedViewCall::Kind::DrawMode);
    EXPECT_EQ(m_view.m_calls[before].code, 0);
}

}  // namespace
