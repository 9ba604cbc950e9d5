// Lot geometry for drawings and submission files: the point-in-lot test,
// the label point moved inside concave lots, and the outline with its
// longest side.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "compute/RouteComputation.h"
#include "compute/Traverse.h"
#include "lot_job_builder.h"

namespace {

std::vector<WorldPoint> Closed(std::vector<WorldPoint> points) {
    points.push_back(points.front());
    return points;
}

TEST(LotPointInPolygon, EdgesAreHalfOpenAtTheirUpperEnd) {
    const std::vector<WorldPoint> square = Closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // A diamond whose boundary passes through the vertices level with y 0.
    const std::vector<WorldPoint> diamond = Closed({{0, -10}, {10, 0}, {0, 10}, {-10, 0}});
    // A spike whose boundary only touches the level of its tip.
    const std::vector<WorldPoint> notch = Closed({{0, 0}, {20, 0}, {20, 20}, {10, 5}, {0, 20}});
    struct Case {
        const char* what;
        const std::vector<WorldPoint>* polygon;
        double x, y;
        int16_t outside;
    };
    const std::vector<Case> cases = {
        {"inside", &square, 5, 5, 0},
        {"east", &square, 15, 5, 1},
        {"west", &square, -5, 5, 1},
        {"on the bottom edge: the sides decide", &square, 5, 0, 0},
        {"on the top edge: the sides decide", &square, 5, 10, 1},
        {"level with a vertex to the west, inside", &diamond, 5, 0, 0},
        {"level with a vertex to the east, inside", &diamond, -5, 0, 0},
        {"level with both vertices, outside east", &diamond, 20, 0, 1},
        {"level with both vertices, outside west", &diamond, -20, 0, 1},
        {"level with the tip of a notch, inside", &notch, 15, 5, 0},
        {"level with the tip of a notch, in the notch", &notch, 10, 10, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lot::IsPointOutsidePolygon(c.x, c.y, *c.polygon), c.outside) << c.what;
}

TEST(LotLabelPoint, MovesInStepsOfOneInTheOrderPlusXMinusXPlusYMinusY) {
    struct Case {
        const char* what;
        std::vector<WorldPoint> outline;
        double x, y;  // the mean point given
        double labelX, labelY;
    };
    const std::vector<Case> cases = {
        {"inside stays", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 4.5, 4.5, 4.5, 4.5},
        // L: +x leaves the box, -x finds the vertical arm.
        {"L, -x", {{0, 0}, {100, 0}, {100, 10}, {10, 10}, {10, 100}, {0, 100}}, 36.5, 36.5, 9.5,
         36.5},
        // U with arms at both sides: +x is tried first though -x is nearer.
        {"U, +x first",
         {{0, 0}, {100, 0}, {100, 100}, {95, 100}, {95, 10}, {10, 10}, {10, 100}, {0, 100}},
         51.25, 52.5, 95.25, 52.5},
        // The vertical arm is thinner than a step: both x directions miss,
        // +y leaves the box, -y finds the bottom bar.
        {"thin L, -y",
         {{0, 0}, {100, 0}, {100, 10}, {0.4, 10}, {0.4, 100}, {0, 100}},
         33.5, 36.5, 33.5, 9.5},
        // Nothing found within the box: the mean point stays.
        {"thin cross, stays",
         {{0, 0}, {0.3, 0}, {0.3, 50}, {50, 50}, {50, 50.3}, {0.3, 50.3}, {0.3, 100}, {0, 100}},
         20.5, 20.5, 20.5, 20.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const WorldPoint& p : c.outline) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        Lot lot(1);
        lot.SetLabelPoint(c.x, c.y);
        lot.MoveLabelInside(Closed(c.outline), minX, minY, maxX, maxY);
        EXPECT_DOUBLE_EQ(lot.GetLabelEasting(), c.labelX);
        EXPECT_DOUBLE_EQ(lot.GetLabelNorthing(), c.labelY);
    }
}

class LotGeometry : public LotJob {
protected:
    // An L-shaped lot; the line L3-L4 is stored the other way round.
    Lot* LShapedLot() {
        const struct {
            const char* name;
            double x, y;
        } corners[] = {{"L1", 0, 0},   {"L2", 100, 0},  {"L3", 100, 10},
                       {"L4", 10, 10}, {"L5", 10, 100}, {"L6", 0, 100}};
        for (const auto& c : corners) Fixed(c.name, 1000 + c.x, 2000 + c.y);
        Line("L1", "L2", 90.0, 100.0);
        Line("L2", "L3", 0.0, 10.0);
        Line("L4", "L3", 90.0, 90.0);
        Line("L4", "L5", 0.0, 90.0);
        Line("L5", "L6", 270.0, 10.0);
        Line("L6", "L1", 180.0, 100.0);
        return MakeLot(4, "L1,L2,L3,L4,L5,L6,L1");
    }
};

TEST_F(LotGeometry, LabelPointOfAnLShapedLotMovesInside) {
    Lot* lot = LShapedLot();
    RouteComputation route(kRouteLot);
    EXPECT_EQ(lot->ComputeLabelPoint(route), 1);
    // The mean of the six corners, 1036.667/2036.667, lies in the notch;
    // +x leaves the box and 27 steps of -x reach the arm.
    EXPECT_NEAR(lot->GetLabelEasting(), 1000.0 + 110.0 / 3.0 - 27.0, 1e-9);
    EXPECT_NEAR(lot->GetLabelNorthing(), 2000.0 + 110.0 / 3.0, 1e-9);

}

// Drawings ask these once per lot and per hit test: a missing line answers
// as a No would, without a question, and leaves the computation's error
// text alone.
TEST_F(LotGeometry, HelpersSetTheRouteSilently) {
    Lot* lot = LShapedLot();
    Fresh("L9");
    Line("L9", "L4", 0.0, 5.0);
    lot->SetRoute("L1,L2,L3,L9,L4,L5,L6,L1");
    theOutputDevice().SetErrorText("earlier");
    m_messages.m_answers.assign(3, kYes);

    RouteComputation route(kRouteLot);
    EXPECT_EQ(lot->ComputeLabelPoint(route), 0);
    EXPECT_EQ(lot->ContainsPointTest(1005, 2050), 1);
    PolygonGeometry polygon;
    double x = 0, y = 0, bearing = 0, length = 0;
    EXPECT_EQ(lot->GetPolygonAndLongestSide(x, y, bearing, length, polygon), 0);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(ErrorText(), "earlier");

    // The computation commands still ask.
    m_messages.m_answers = {kNo};
    EXPECT_EQ(lot->Compute(), 0);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Line from L3 to L9 Not Found !\nContinue ?"});
}

TEST_F(LotGeometry, ContainsPointTestAnswersZeroInside) {
    Lot* lot = LShapedLot();
    EXPECT_EQ(lot->ContainsPointTest(1005, 2050), 0);
    EXPECT_EQ(lot->ContainsPointTest(1050, 2005), 0);
    EXPECT_EQ(lot->ContainsPointTest(1050, 2050), 1);  // the notch
    EXPECT_EQ(lot->ContainsPointTest(900, 2050), 1);
    // On the bottom edge: inside by the sides; on the top edge: outside.
    EXPECT_EQ(lot->ContainsPointTest(1005, 2000), 0);
    EXPECT_EQ(lot->ContainsPointTest(1005, 2100), 1);

    Lot* unset = MakeLot(5, "");
    EXPECT_EQ(unset->ContainsPointTest(1005, 2050), 1);
}

// The kept ring and its box test answer as the ring built afresh does, on
// the first call (which builds it) and on the next (which reuses it), for
// points inside, outside, on edges, on and beside vertices, and on the
// box's sides; also at grid coordinates of hundreds of kilometres.
TEST_F(LotGeometry, KeptRingAnswersAsTheRingBuiltAfresh) {
    for (const double origin : {0.0, 600000.0}) {
        SCOPED_TRACE(origin);
        const std::string p = origin > 0 ? "F" : "E";
        const struct {
            const char* name;
            double x, y;
        } corners[] = {{"1", 0, 0},   {"2", 100, 0},  {"3", 100, 10},
                       {"4", 10, 10}, {"5", 10, 100}, {"6", 0, 100}};
        for (const auto& c : corners) Fixed(p + c.name, origin + c.x, origin + c.y);
        Line(p + "1", p + "2", 90.0, 100.0);
        Line(p + "2", p + "3", 0.0, 10.0);
        Line(p + "4", p + "3", 90.0, 90.0);
        Line(p + "4", p + "5", 0.0, 90.0);
        Line(p + "5", p + "6", 270.0, 10.0);
        Line(p + "6", p + "1", 180.0, 100.0);
        Lot* lot = MakeLot(origin > 0 ? 8 : 7, p + "1," + p + "2," + p + "3," + p + "4," + p + "5," +
                                                     p + "6," + p + "1");
        std::vector<WorldPoint> ring;
        ASSERT_TRUE(lot->BuildRing(ring));
        ASSERT_EQ(ring.size(), 7u);

        std::vector<WorldPoint> points;
        const double tiny = 1e-7;
        for (const auto& c : corners)
            for (const double dx : {-tiny, 0.0, tiny})
                for (const double dy : {-tiny, 0.0, tiny}) points.push_back({c.x + dx, c.y + dy});
        // Edges, the notch, and the box's sides and beyond.
        for (const double v : {-50.0, -0.5, 0.0, 0.5, 5.0, 9.5, 10.0, 10.5, 50.0, 99.5, 100.0,
                               100.5, 150.0})
            for (const double w : {-1.0, 0.0, 5.0, 10.0, 55.0, 100.0, 101.0}) {
                points.push_back({v, w});
                points.push_back({w, v});
            }
        for (WorldPoint& point : points) {
            point.x += origin;
            point.y += origin;
        }
        for (int pass = 0; pass < 2; ++pass)
            for (const WorldPoint& point : points)
                ASSERT_EQ(lot->ContainsPointTest(point.x, point.y),
                          Lot::IsPointOutsidePolygon(point.x, point.y, ring))
                    << "pass " << pass << " at " << point.x - origin << ", " << point.y - origin;
        EXPECT_EQ(lot->ContainsPointTest(origin + 5, origin + 50), 0);
        EXPECT_EQ(lot->ContainsPointTest(origin + 50, origin + 50), 1);
    }
}

// Every change the ring is made of reaches the next hit test: a line's
// distance recomputed by the lot, a station moved (by its setter and
// through its location), the lot defined anew, a line deleted, and the job
// store replaced.
TEST_F(LotGeometry, HitTestsSeeEveryChangeOfTheRing) {
    m_workspace.SetAutoSearch(0);
    Lot* lot = SquareLot(12, "A", 1000.0, 2000.0, 100.0);
    ASSERT_EQ(lot->Compute(), 1);
    EXPECT_EQ(lot->ContainsPointTest(1050, 2050), 0);
    EXPECT_EQ(lot->ContainsPointTest(1150, 2050), 1);

    // The south and north sides lengthened to 200 m and the traverse round
    // the lot computed again: A2 and A3 move east.
    m_store->FindLine("A1", "A2")->SetDistance(200.0, kMetre);
    m_store->FindLine("A3", "A4")->SetDistance(200.0, kMetre);
    m_workspace.SetShowLatDep(0);
    auto* traverse = new Traverse("T1");
    traverse->SetRoute("A1,A2,A3,A4,A1");
    traverse->AddToJob();
    ASSERT_EQ(traverse->Compute(), 1);
    double e = 0, n = 0;
    m_store->FindStation("A3")->GetCoordinates(e, n);
    ASSERT_NEAR(e, 1200.0, 1e-6);
    EXPECT_EQ(lot->ContainsPointTest(1150, 2050), 0);
    EXPECT_EQ(lot->ContainsPointTest(1250, 2050), 1);

    // A corner moved by hand, then through its location.
    m_store->FindStation("A3")->SetCoordinates(1300.0, 2300.0);
    EXPECT_EQ(lot->ContainsPointTest(1190, 2150), 0);
    m_store->FindStation("A3")->GetLocation()->SetXY(1200.0, 2100.0);
    EXPECT_EQ(lot->ContainsPointTest(1190, 2150), 1);

    // The lot defined anew over another square.
    SquareLot(13, "B", 5000.0, 5000.0, 10.0);
    m_store->FindStation("B2")->SetCoordinates(5010.0, 5000.0);
    m_store->FindStation("B3")->SetCoordinates(5010.0, 5010.0);
    m_store->FindStation("B4")->SetCoordinates(5000.0, 5010.0);
    EXPECT_EQ(lot->ContainsPointTest(5005, 5005), 1);
    lot->SetRoute("B1,B2,B3,B4,B1");
    EXPECT_EQ(lot->ContainsPointTest(5005, 5005), 0);
    EXPECT_EQ(lot->ContainsPointTest(1050, 2050), 1);

    // Another job store current: its own stations and lines count.
    MapObj other;
    SetMapObj(&other);
    EXPECT_EQ(lot->ContainsPointTest(5005, 5005), 1);
    SetMapObj(m_store.get());
    EXPECT_EQ(lot->ContainsPointTest(5005, 5005), 0);

    // A boundary line deleted: the route no longer closes.
    ASSERT_EQ(m_store->DeleteLineBetween("B2", "B3"), 1);
    EXPECT_EQ(lot->ContainsPointTest(5005, 5005), 1);
}

TEST_F(LotGeometry, PolygonAndLongestSide) {
    Lot* lot = LShapedLot();
    PolygonGeometry polygon;
    double x = 0, y = 0, bearing = -1, length = -1;
    EXPECT_EQ(lot->GetPolygonAndLongestSide(x, y, bearing, length, polygon), 1);
    // The middle of the box, not the label point.
    EXPECT_DOUBLE_EQ(x, 1050.0);
    EXPECT_DOUBLE_EQ(y, 2050.0);
    // The first of the two longest sides.
    EXPECT_DOUBLE_EQ(bearing, 90.0);
    EXPECT_DOUBLE_EQ(length, 100.0);
    EXPECT_EQ(polygon.ContainsPoint(1005, 2050), 1);
    EXPECT_EQ(polygon.ContainsPoint(1050, 2050), 0);

    // The longest side used against its stored direction gives the
    // bearing of its use.
    Fixed("R1", 0, 0);
    Fixed("R2", 0, 10);
    Fixed("R3", 30, 10);
    Fixed("R4", 30, 0);
    Line("R1", "R2", 0.0, 10.0);
    Line("R3", "R2", 270.0, 30.0);
    Line("R3", "R4", 180.0, 10.0);
    Line("R4", "R1", 270.0, 30.0);
    Lot* rectangle = MakeLot(6, "R1,R2,R3,R4,R1");
    PolygonGeometry second;
    EXPECT_EQ(rectangle->GetPolygonAndLongestSide(x, y, bearing, length, second), 1);
    EXPECT_DOUBLE_EQ(bearing, 90.0);
    EXPECT_DOUBLE_EQ(length, 30.0);
    EXPECT_DOUBLE_EQ(x, 15.0);
    EXPECT_DOUBLE_EQ(y, 5.0);
}

}  // namespace
