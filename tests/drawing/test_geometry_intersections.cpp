// Intersections of work elements, the nearest intersection to a pick, and
// the pick loops over them: "GL/GA Point" and the read-outs View XY, View Br
// Dist and View Br, with scripted picks.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/GLine.h"
#include "drawing/GeometryObj.h"
#include "entry/InputProcessor.h"
#include "entry/PointInput.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "support/ScriptedGeometryView.h"

namespace {

constexpr double kPiValue = 3.14159265358979323846;

class GeometryPickTest : public ::testing::Test {
protected:
    GeometryPickTest() {
        SetWorkspace(&m_workspace);
        m_view = std::make_unique<ScriptedGeometryView>();
    }
    ~GeometryPickTest() override {
        m_view.reset();
        SetInputProcessor(nullptr);
        SetWorkspace(nullptr);
    }
    GeometryObj& Store() { return m_view->Geometry(); }

    // Texts of one status pane, in order.
    std::vector<std::string> PaneTexts(int pane) const {
        std::vector<std::string> texts;
        for (const auto& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == pane)
                texts.push_back(call.text);
        return texts;
    }

    Workspace m_workspace;
    FakeFrameService m_frame;
    FakeMessageService m_messages;
    std::unique_ptr<ScriptedGeometryView> m_view;
};

using Strings = std::vector<std::string>;

// The crossing cases of two elements, one table over Intersect and, from a
// pick, NearestIntersection.
TEST_F(GeometryPickTest, IntersectionCases) {
    struct Case {
        const char* name;
        // Adds the elements to the store (in the view over (0,0)-(100,100)).
        std::function<void(GeometryObj&)> build;
        int16_t answer;
        int16_t count;
        double x1, y1, x2, y2;
        // A pick near both elements and the nearest intersection expected
        // there (answer 0: none).
        double pickX, pickY;
        int16_t nearAnswer;
        double nearX, nearY;
    };
    const double none = kNoIntersection;
    const Case cases[] = {
        {"two crossing unlimited lines",
         [](GeometryObj& g) {
             g.AddWorkLineThroughPoints(10.0, 50.0, 20.0, 50.0);
             g.AddWorkLineThroughPoints(30.0, 10.0, 30.0, 20.0);
         },
         1, 1, 30.0, 50.0, none, none, 30.4, 50.4, 1, 30.0, 50.0},
        {"two parallel lines",
         [](GeometryObj& g) {
             g.AddWorkLineThroughPoints(10.0, 50.0, 20.0, 50.0);
             g.AddWorkLineThroughPoints(10.0, 50.5, 20.0, 50.5);
         },
         0, 0, none, none, none, none, 15.0, 50.2, 0, 0.0, 0.0},
        {"segments whose lines cross outside both",
         [](GeometryObj& g) {
             g.AddWorkSegment(10.0, 10.0, 20.0, 10.0);
             g.AddWorkSegment(20.5, 5.0, 20.5, 9.5);
         },
         0, 0, none, none, none, none, 20.3, 9.8, 0, 0.0, 0.0},
        {"an unlimited line through the centre of a circle of radius 10",
         [](GeometryObj& g) {
             g.AddWorkLineThroughPoints(10.0, 50.0, 20.0, 50.0);
             g.AddCircle(50.0, 50.0, 10.0);
         },
         1, 2, 40.0, 50.0, 60.0, 50.0, 59.8, 50.1, 1, 60.0, 50.0},
        {"a line tangent to a circle",
         [](GeometryObj& g) {
             g.AddWorkLineThroughPoints(10.0, 60.0, 20.0, 60.0);
             g.AddCircle(50.0, 50.0, 10.0);
         },
         1, 1, 50.0, 60.0, none, none, 50.2, 60.1, 1, 50.0, 60.0},
        {"circles of radius 5 with centres 10 apart touch at the midpoint",
         [](GeometryObj& g) {
             g.AddCircle(20.0, 20.0, 5.0);
             g.AddCircle(30.0, 20.0, 5.0);
         },
         1, 1, 25.0, 20.0, none, none, 25.0, 20.3, 1, 25.0, 20.0},
        {"concentric circles",
         [](GeometryObj& g) {
             g.AddCircle(20.0, 20.0, 5.0);
             g.AddCircle(20.0, 20.0, 5.5);
         },
         0, 0, none, none, none, none, 20.0, 25.2, 0, 0.0, 0.0},
        {"two crossings of which only one lies on the arc",
         [](GeometryObj& g) {
             g.AddCircle(50.0, 50.0, 5.0);
             // The crossings are (53, 54) and (53, 46); the arc of the
             // second circle runs from bearing 270 to bearing 180.
             GCircle* arc = g.AddCircle(56.0, 50.0, 5.0);
             arc->SetLimits(51.0, 50.0, 56.0, 45.0);
         },
         1, 1, 53.0, 54.0, 53.0, 46.0, 53.0, 46.2, 1, 53.0, 46.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        c.build(Store());
        ASSERT_EQ(Store().GetElementCount(), 2u);
        const Geo& e1 = *Store().GetElements()[0];
        const Geo& e2 = *Store().GetElements()[1];
        double x1 = 1.0, y1 = 1.0, x2 = 1.0, y2 = 1.0;
        int16_t count = 9;
        EXPECT_EQ(GeometryObj::Intersect(e1, e2, x1, y1, x2, y2, count), c.answer);
        EXPECT_EQ(count, c.count);
        EXPECT_NEAR(x1, c.x1, 1e-9);
        EXPECT_NEAR(y1, c.y1, 1e-9);
        EXPECT_NEAR(x2, c.x2, 1e-9);
        EXPECT_NEAR(y2, c.y2, 1e-9);
        // Either order gives the same answer.
        int16_t swapped = 9;
        EXPECT_EQ(GeometryObj::Intersect(e2, e1, x1, y1, x2, y2, swapped), c.answer);

        double nx = 0.0, ny = 0.0;
        EXPECT_EQ(Store().NearestIntersection(c.pickX, c.pickY, kSearchBoth, 1.0, nx, ny),
                  c.nearAnswer);
        if (c.nearAnswer) {
            EXPECT_NEAR(nx, c.nearX, 1e-9);
            EXPECT_NEAR(ny, c.nearY, 1e-9);
        }
    }
}

TEST_F(GeometryPickTest, OnlyTheFirstTwoElementsNearAPickAreTried) {
    GeometryObj& g = Store();
    g.AddWorkLineThroughPoints(10.0, 50.0, 20.0, 50.0);  // y = 50
    g.AddWorkLineThroughPoints(10.0, 9.5, 20.0, 19.5);   // y = x - 0.5
    g.AddWorkLineThroughPoints(50.0, 10.0, 50.0, 20.0);  // x = 50
    double x = 0.0, y = 0.0;
    ASSERT_EQ(g.NearestIntersection(50.2, 50.2, kSearchBoth, 1.0, x, y), 1);
    EXPECT_NEAR(x, 50.5, 1e-9);  // y = 50 with the diagonal, not x = 50
    EXPECT_NEAR(y, 50.0, 1e-9);
    // Two lines snap to their crossing however far it is from the pick.
    ASSERT_EQ(g.NearestIntersection(51.5, 50.4, kSearchLines, 1.0, x, y), 1);
    EXPECT_NEAR(x, 50.5, 1e-9);
    EXPECT_NEAR(y, 50.0, 1e-9);
    // A line and a circle: only a crossing within the tolerance.
    g.DeleteAll();
    g.AddWorkLineThroughPoints(10.0, 50.0, 20.0, 50.0);
    g.AddCircle(50.0, 50.0, 10.0);
    EXPECT_EQ(g.NearestIntersection(40.3, 50.3, kSearchBoth, 1.0, x, y), 1);
    EXPECT_NEAR(x, 40.0, 1e-9);
    // Near both elements but not near a crossing.
    EXPECT_EQ(g.NearestIntersection(40.9, 50.9, kSearchBoth, 1.0, x, y), 0);
}

TEST_F(GeometryPickTest, SnapUsesTheViewToleranceAndKeepsAMissedPoint) {
    GeometryObj& g = Store();
    g.AddWorkLineThroughPoints(10.0, 50.0, 20.0, 50.0);
    g.AddCircle(50.0, 50.0, 10.0);
    double x = 60.3, y = 50.2;
    m_view->m_pickTolerance = 0.2;
    EXPECT_EQ(g.SnapToIntersection(x, y), 0);
    EXPECT_EQ(x, 60.3);
    m_view->m_pickTolerance = 1.0;
    EXPECT_EQ(g.SnapToIntersection(x, y), 1);
    EXPECT_NEAR(x, 60.0, 1e-9);
    EXPECT_NEAR(y, 50.0, 1e-9);
}

TEST_F(GeometryPickTest, ReadoutBearingRule) {
    const double full = 6.283185307180286;
    struct Case {
        double dx, dy, bearing;
    };
    const Case cases[] = {
        {0.0, 5.0, 0.0},
        {0.0, -5.0, kPiValue},
        {0.0, 0.0, kPiValue},  // no difference reads as south
        {5.0, 0.0, kPiValue / 2.0},
        {-5.0, 0.0, 3.0 * kPiValue / 2.0},
        {1.0, 1.0, kPiValue / 4.0},
        {-1.0, -1.0, std::atan2(-1.0, -1.0) + full},
        {-1.0, 1.0, std::atan2(-1.0, 1.0) + full},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadoutBearing(c.dx, c.dy), c.bearing) << c.dx << c.dy;
}

TEST_F(GeometryPickTest, ViewXYShowsNorthingFirstUntilThePicksEnd) {
    Store().AddWorkLineThroughPoints(30.0, 10.0, 30.0, 20.0);  // x = 30
    Store().AddWorkLineThroughPoints(10.0, 70.0, 20.0, 70.0);  // y = 70
    m_view->m_script = {{1, 30.2, 70.3}, {1, 5.0, 5.0}, {2, 0.0, 0.0}};
    EXPECT_EQ(Store().ViewXY(1.0), 1);
    // The interactive source tells the abort itself.
    EXPECT_EQ(PaneTexts(0), (Strings{"Locate The Intersect....", "Locate The Intersect....",
                                     "Locate The Intersect....", "Input Processing Abort !!"}));
    EXPECT_EQ(PaneTexts(1).back(), "N 70.000 E 30.000");
    EXPECT_EQ(m_view->m_picks.size(), 3u);
}

TEST_F(GeometryPickTest, AnInactiveStoreKeepsAskingUntilTheUserEnds) {
    Store().AddWorkLineThroughPoints(30.0, 10.0, 30.0, 20.0);
    Store().AddWorkLineThroughPoints(10.0, 70.0, 20.0, 70.0);
    Store().Deactivate();
    m_frame.m_calls.clear();
    m_view->m_script = {{1, 30.0, 70.0}, {1, 30.0, 70.0}, {0, 0.0, 0.0}};
    EXPECT_EQ(Store().ViewXY(1.0), 1);
    EXPECT_EQ(PaneTexts(0), Strings(3, "Locate The Intersect...."));
    EXPECT_TRUE(PaneTexts(1).empty());
}

TEST_F(GeometryPickTest, ViewBrDistShowsTheScaledDistance) {
    // A 1:500 drawing with distance scaling on.
    m_view = nullptr;
    m_view = std::make_unique<ScriptedGeometryView>(500);
    m_view->m_drawing.SetDistanceScaling(1);
    Store().AddWorkLineThroughPoints(10.0, 50.0, 20.0, 50.0);  // y = 50
    Store().AddWorkLineThroughPoints(40.0, 10.0, 40.0, 20.0);  // x = 40
    Store().AddWorkLineThroughPoints(50.0, 10.0, 50.0, 20.0);  // x = 50
    m_frame.m_calls.clear();
    m_view->m_script = {
        {1, 5.0, 5.0},      // no intersection: start again
        {1, 40.2, 50.1},    // first
        {1, 49.8, 49.9},    // second, 10 m east
        {1, 49.8, 49.9},    // first
        {2, 0.0, 0.0},      // aborted second pick ends the command
    };
    EXPECT_EQ(Store().ViewBrDist(1.0), 1);
    EXPECT_EQ(PaneTexts(1), Strings{"Br 90.0000 Dist 20.000"});
    EXPECT_EQ(PaneTexts(0),
              (Strings{"Locate The First Intersect....", "Locate The First Intersect....",
                       "Locate The Second Intersect....", "Locate The First Intersect....",
                       "Locate The Second Intersect...."}));
    // The second pick draws its rubber line from the first intersection.
    ASSERT_EQ(m_view->m_picks.size(), 5u);
    EXPECT_TRUE(m_view->m_picks[2].rubberLine);
    EXPECT_EQ(m_view->m_picks[2].fromX, 40.0);
    EXPECT_EQ(m_view->m_picks[2].fromY, 50.0);

    // Without scaling the world distance, and a bearing west of north.
    m_view->m_drawing.SetDistanceScaling(0);
    m_view->m_script = {{1, 49.8, 49.9}, {1, 40.2, 50.1}, {0, 0.0, 0.0}};
    EXPECT_EQ(Store().ViewBrDist(1.0), 1);
    EXPECT_EQ(PaneTexts(1).back(), "Br 270.0000 Dist 10.000");
}

TEST_F(GeometryPickTest, ViewBrReadsTheBearingOfPickedWorkLines) {
    Store().AddWorkSegment(10.0, 10.0, 20.0, 20.0);  // 45 degrees
    Store().AddWorkSegment(60.0, 60.0, 60.0, 40.0);  // due south
    Store().AddCircle(80.0, 80.0, 5.0);               // circles are not read
    m_view->m_script = {{1, 80.0, 85.0}, {1, 15.0, 15.2}, {1, 60.1, 50.0}, {2, 0.0, 0.0}};
    EXPECT_EQ(Store().ViewBr(1.0), 1);
    EXPECT_EQ(PaneTexts(1), (Strings{"Br 45.0000", "Br 180.0000"}));
    EXPECT_EQ(PaneTexts(0),
              (Strings{"Locate the Work line..", "Work Line Not Found. Try Again..",
                       "Locate the Work line..", "Locate the Work line..",
                       "Input Processing Abort !!"}));
}

// "GL/GA Point": the point source's pick is the geometry's own loop, which
// picks through the view (the source's pick would call itself).
TEST_F(GeometryPickTest, GeometryPointInputPicksIntersections) {
    Store().AddWorkLineThroughPoints(30.0, 10.0, 30.0, 20.0);
    Store().AddWorkLineThroughPoints(10.0, 70.0, 20.0, 70.0);
    SetInputProcessor(std::make_unique<GeometryPointInput>());
    m_view->m_script = {{1, 5.0, 5.0}, {1, 30.4, 69.7}};
    double x = 0.0, y = 0.0;
    EXPECT_EQ(theInputProcessor().GetPoint(x, y), 1);
    EXPECT_EQ(x, 30.0);
    EXPECT_EQ(y, 70.0);
    EXPECT_EQ(PaneTexts(0), Strings(2, "Locate The Intersect...."));
    EXPECT_EQ(m_view->m_picks.size(), 2u);

    // Any answer but a point ends it.
    for (int16_t answer : {0, 2, 3}) {
        m_view->m_script = {{answer, 30.0, 70.0}};
        x = y = 1.0;
        EXPECT_EQ(theInputProcessor().GetPoint(x, y), 0) << answer;
    }

    // A view that shows no drawing has no intersections and asks nothing.
    m_view->m_container = nullptr;
    m_view->m_picks.clear();
    m_view->m_script = {{1, 30.0, 70.0}};
    EXPECT_EQ(theInputProcessor().GetPoint(x, y), 0);
    EXPECT_TRUE(m_view->m_picks.empty());
}

}  // namespace
