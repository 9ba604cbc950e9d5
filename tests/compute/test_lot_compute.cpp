// Computing lots: area, perimeter, misclosure and precision ratio of the
// boundary route, coordinates for fresh stations by "AUTO SEARCH", island
// lots, and the PA text of the boundary lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/Lot.h"
#include "lot_job_builder.h"

namespace {

class LotCompute : public LotJob {
protected:
    // The results of a closed square of side 100 m.
    static void ExpectSquareOf100(const Lot& lot) {
        double area = -1;
        lot.GetArea(area);
        EXPECT_DOUBLE_EQ(area, 10000.0);
        EXPECT_DOUBLE_EQ(lot.GetPerimeter(), 400.0);
        EXPECT_EQ(lot.GetPrecisionRatio(), 0);
        EXPECT_NEAR(lot.GetMiscloseNorth(), 0.0, 1e-9);
        EXPECT_NEAR(lot.GetMiscloseEast(), 0.0, 1e-9);
    }
};

TEST_F(LotCompute, SquareWithoutMisclosure) {
    Lot* lot = SquareLot(12, "A", 1000.0, 2000.0, 100.0);
    EXPECT_EQ(lot->Compute(), 1);
    ExpectSquareOf100(*lot);
    // One oriented copy per boundary line, owned by the lot.
    ASSERT_EQ(lot->GetBoundaryLines().size(), 4u);
    EXPECT_DOUBLE_EQ(lot->GetBoundaryLines()[2]->GetBearing().GetValue(), 270.0);
    EXPECT_DOUBLE_EQ(lot->GetBoundaryLines()[2]->GetDistance().GetMetres(), 100.0);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(LotCompute, AutoSearchDecidesWhetherFreshStationsGetCoordinates) {
    for (int16_t autoSearch : {0, 1}) {
        SCOPED_TRACE(autoSearch);
        m_workspace.SetAutoSearch(autoSearch);
        const std::string prefix = autoSearch ? "Y" : "X";
        Lot* lot = SquareLot(20 + autoSearch, prefix, 1000.0, 2000.0, 100.0);
        EXPECT_EQ(lot->Compute(), 1);
        double e = 0, n = 0;
        m_store->FindStation(prefix + "3")->GetCoordinates(e, n);
        if (autoSearch == 0) {
            EXPECT_NEAR(e, 1100.0, 1e-6);
            EXPECT_NEAR(n, 2100.0, 1e-6);
            EXPECT_EQ(m_store->FindStation(prefix + "3")->GetStatus(), kStationComputed);
        } else {
            EXPECT_EQ(e, kUnsetCoordinate);
            EXPECT_EQ(m_store->FindStation(prefix + "3")->GetStatus(), kStationFresh);
        }
    }
}

// A misclosed lot: area by transit-balanced values, the misclosure and the
// ratio from the unbalanced sums.
TEST_F(LotCompute, MisclosedLotKeepsItsMisclosure) {
    Fixed("M1", 0.0, 0.0);
    Line("M1", "M2", 90.0, 100.0);
    Line("M2", "M3", 0.0, 100.0);
    Line("M3", "M4", 270.0, 100.03);
    Line("M4", "M1", 180.0, 100.04);
    Lot* lot = MakeLot(3, "M1,M2,M3,M4,M1");
    EXPECT_EQ(lot->Compute(), 1);
    EXPECT_NEAR(lot->GetMiscloseNorth(), -0.04, 1e-9);
    EXPECT_NEAR(lot->GetMiscloseEast(), -0.03, 1e-9);
    EXPECT_EQ(lot->GetPrecisionRatio(), 8001);  // 400.07 / 0.05 + 0.5
    double area = 0;
    lot->GetArea(area);
    EXPECT_NEAR(area, 10003.5, 0.01);
}

TEST_F(LotCompute, FailuresKeepThePreviousResultsOrStoreTheArea) {
    Lot* lot = SquareLot(12, "A", 1000.0, 2000.0, 100.0);
    ASSERT_EQ(lot->Compute(), 1);

    // A missing line answered No: 0, and the lot keeps its results.
    lot->SetRoute("A1,A2,A9,A4,A1");
    Fresh("A9");
    m_messages.m_answers = {kNo};
    EXPECT_EQ(lot->Compute(), 0);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Line from A2 to A9 Not Found !\nContinue ?"}));
    double area = 0;
    lot->GetArea(area);
    EXPECT_DOUBLE_EQ(area, 10000.0);

    // The start-coordinates question declined: 0 after the area is stored.
    Line("B1", "B2", 90.0, 10.0);
    Line("B2", "B3", 0.0, 10.0);
    Line("B3", "B1", 225.0, 14.142);
    Lot* open = MakeLot(13, "B1,B2,B3,B1");
    m_messages.m_answers = {kNo};
    EXPECT_EQ(open->Compute(), 0);
    EXPECT_EQ(m_messages.Texts().back(),
              "Coordinates for Start Station are 0.0 In Lot 13 !!\nDo you want to continue ?");
    EXPECT_EQ(ErrorText(), "Coordinates for Start Station are 0.0 0.0!!");
    open->GetArea(area);
    EXPECT_NEAR(area, 50.0, 0.01);
}

// A missing line fails the lot whatever the answer to going on: a ring with
// a gap has no area, and the lot keeps what its last computation gave.
TEST_F(LotCompute, MissingLineKeepsThePreviousResults) {
    for (const int answer : {kNo, kYes}) {
        SCOPED_TRACE(answer);
        const std::string p = answer == kYes ? "Y" : "N";
        Lot* lot = SquareLot(answer == kYes ? 21 : 22, p, 1000.0, 2000.0, 100.0);
        ASSERT_EQ(lot->Compute(), 1);
        // The way round A9 is 10 m longer than the side it replaces.
        Fresh(p + "9");
        Line(p + "9", p + "3", 0.0, 110.0);
        lot->SetRoute(p + "1," + p + "2," + p + "9," + p + "3," + p + "4," + p + "1");
        m_messages.m_calls.clear();
        m_messages.m_answers = {answer};

        EXPECT_EQ(lot->Compute(), 0);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Line from " + p + "2 to " + p +
                                                               "9 Not Found !\nContinue ?"});
        ExpectSquareOf100(*lot);
        EXPECT_TRUE(lot->GetBoundaryLines().empty());
        EXPECT_EQ(m_store->FindStation(p + "9")->GetStatus(), kStationFresh);
    }
}

TEST_F(LotCompute, IslandLoopWithAGapKeepsThePreviousResults) {
    SquareLot(1, "A", 0.0, 0.0, 100.0);
    SquareLot(2, "E", 40.0, 40.0, 20.0);
    Fresh("A9");
    Line("A9", "A3", 0.0, 110.0);
    Fresh("E9");
    Line("E9", "E3", 0.0, 30.0);
    Lot* lot = MakeLot(7, "A1,A2,A3,A4,A1,E1,E2,E3,E4,E1");
    ASSERT_EQ(lot->ComputeIslandArea(), 1);
    const struct {
        const char* name;
        const char* route;
    } cases[] = {
        {"outer loop", "A1,A2,A9,A3,A4,A1,E1,E2,E3,E4,E1"},
        {"inner loop", "A1,A2,A3,A4,A1,E1,E2,E9,E3,E4,E1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lot->SetRoute(c.route);
        m_messages.m_answers = {kYes};
        EXPECT_EQ(lot->ComputeIslandArea(), 0);
        double area = 0;
        lot->GetArea(area);
        EXPECT_DOUBLE_EQ(area, 9600.0);
        EXPECT_DOUBLE_EQ(lot->GetPerimeter(), 400.0);
        EXPECT_EQ(lot->GetPrecisionRatio(), 0);
    }
}

TEST_F(LotCompute, IslandLotIsTheOuterAreaLessTheInnerOnes) {
    SquareLot(1, "A", 0.0, 0.0, 100.0);   // lines of the outer loop
    SquareLot(2, "E", 40.0, 40.0, 20.0);  // and of the island
    SquareLot(3, "H", 10.0, 10.0, 10.0);  // a second island
    Lot* lot = MakeLot(7, "A1,A2,A3,A4,A1,E1,E2,E3,E4,E1");
    EXPECT_EQ(lot->ComputeIslandLot(), 1);
    double area = 0;
    lot->GetArea(area);
    EXPECT_DOUBLE_EQ(area, 9600.0);
    EXPECT_DOUBLE_EQ(lot->GetPerimeter(), 400.0);  // the outer loop's
    EXPECT_EQ(lot->GetPrecisionRatio(), 0);

    lot->SetRoute("A1,A2,A3,A4,A1,E1,E2,E3,E4,E1,H1,H2,H3,H4,H1");
    EXPECT_EQ(lot->ComputeSilently(), 1);
    lot->GetArea(area);
    EXPECT_DOUBLE_EQ(area, 9500.0);

    // A loop that cannot be set fails the lot.
    lot->SetRoute("A1,A2,A3,A4,A1,E1,E3,E1");
    m_messages.m_answers = {kNo};
    EXPECT_EQ(lot->ComputeIslandArea(), 0);
}

TEST_F(LotCompute, IslandLotWithoutRoute) {
    Lot* lot = MakeLot(8, "");
    EXPECT_EQ(lot->ComputeIslandLot(), 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Empty Station List For Lot 8 !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
}

TEST_F(LotCompute, PaTextGoesIntoTheRemarkOfEveryBoundaryLine) {
    Lot* lot = SquareLot(12, "A", 1000.0, 2000.0, 100.0);
    Line("A1", "A3", 45.0, 141.421);
    lot->SetPaText("PA 12345");
    lot->SetLinesPaText();
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"A1", "A2"}, {"A2", "A3"}, {"A3", "A4"}, {"A4", "A1"}})
        EXPECT_EQ(m_store->FindLine(from, to)->GetRemark(), "PA 12345") << from << to;
    EXPECT_EQ(m_store->FindLine("A1", "A3")->GetRemark(), "");

    // A route that cannot be set changes nothing.
    lot->SetPaText("PA 999");
    lot->SetRoute("A1,A2,A9");
    Fresh("A9");
    m_messages.m_answers = {kNo};
    lot->SetLinesPaText();
    EXPECT_EQ(m_store->FindLine("A1", "A2")->GetRemark(), "PA 12345");
}

}  // namespace
