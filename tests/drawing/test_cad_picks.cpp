// The pick commands of a drawing run over a scripted drawing window: which
// cells and drawings they search, what they show, what they answer, and
// that a pick in an empty place leaves the index as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compute/AngleMath.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/PickCommands.h"
#include "entry/InputProcessor.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Archive.h"
#include "support/ScriptedCadScene.h"

namespace {

using InputKind = RecordedInputCall::Kind;
using ViewKind = RecordedViewCall::Kind;

class CadPickTest : public ScriptedCadTest {
protected:
    std::vector<std::string> Pane(int pane) const { return StatusTexts(pane); }
    size_t Beeps() const { return m_view->CountOf(ViewKind::Beep); }
    size_t CellCount() const { return m_drawing.GetCells().size() + m_overlay.GetCells().size(); }
};

// A lot's 2.1 m splay at a whole-lot view (a tolerance of 3 m): a click
// 3 cm from corner 4 takes corner 4, though corner 3 was filed first and
// lies within the tolerance too.
TEST_F(CadPickTest, PointPickTakesTheNearestPointWithinTheTolerance) {
    m_view->m_pickTolerance = 3.0;
    Discrete* corner3 = m_build.Point(100.0, 100.0);
    Discrete* corner4 = m_build.Point(101.485, 101.485);
    struct Case {
        double x, y;
        const Discrete* want;
        const char* readout;
    };
    const Case cases[] = {
        {101.515, 101.485, corner4, "X 101.485 Y 101.485 (m)"},
        {100.02, 99.99, corner3, "X 100.000 Y 100.000 (m)"},
    };
    for (const Case& c : cases) {
        m_view->m_script = {{1, c.x, c.y}};
        Location* picked = nullptr;
        EXPECT_EQ(m_drawing.PickPoint(picked), 1);
        EXPECT_EQ(picked, c.want->GetLocation()) << c.x;
        EXPECT_EQ(Pane(1).back(), c.readout);
    }
    EXPECT_EQ(Pane(0).back(), "Feature Code = Point");
    EXPECT_EQ(Beeps(), 2u);
}

// Of the overlays' points within the tolerance the nearest is copied in,
// whichever overlay comes first.
TEST_F(CadPickTest, OverlayPointSearchTakesTheNearestOfAllOverlays) {
    GraphicContainer second("SECOND");
    m_view->m_overlays = {&m_overlay, &second};
    m_under.Point(300.0, 400.0);
    DrawingBuilder(second).Point(300.6, 400.0);
    double x = 300.5, y = 400.0;
    EXPECT_EQ(m_drawing.FindPointNearInView(x, y), 0);
    EXPECT_EQ(x, 300.6);
    Location* found = nullptr;
    EXPECT_EQ(m_drawing.FindPointForPaste(300.2, 400.0, found), 0);
    ASSERT_NE(found, nullptr);
    found->GetXY(x, y);
    EXPECT_EQ(x, 300.0);
    m_view->m_overlays = {&m_overlay};
}

// A point across a cell border is picked, from this drawing before the
// overlay's; a miss makes nothing, and neither drawing gains a cell.
TEST_F(CadPickTest, PointPickReachesAcrossACellBorderAndMakesNothing) {
    Discrete* own = m_build.Point(1000.2, 500.0);
    m_under.Point(1000.3, 500.0);
    const size_t cells = CellCount();
    m_view->m_script = {{1, 5500.0, 5500.0}, {1, 999.9, 500.0}};
    Location* picked = nullptr;
    EXPECT_EQ(m_drawing.PickPoint(picked), 1);
    EXPECT_EQ(picked, own->GetLocation());
    EXPECT_EQ(Pane(0), (std::vector<std::string>{"Pick A Point.....",
                                                 "Point Not Found ! Pick Again.....",
                                                 "Feature Code = Point"}));
    EXPECT_EQ(CellCount(), cells);
    EXPECT_EQ(m_drawing.GetCells().begin()->second->Points().Count(), 1u);
    EXPECT_EQ(Beeps(), 1u);
    // The overlay's point across the border, for Paste On Snap.
    Location* found = nullptr;
    EXPECT_EQ(m_drawing.FindPointForPaste(999.8, 500.0, found), kFound);
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(CellCount(), cells);
}

// Clicks all round cell edges and corners, on both sides of zero, take
// the nearest point within the tolerance square, as a scan of every point
// of both drawings finds it: the pick, the position snap and the overlay
// search alike. Corners at E 400999.0 and E 401000.2: a click at
// E 400999.9 takes the one 0.3 m away.
TEST_F(CadPickTest, PicksAroundCellEdgesTakeTheNearestPointOfAScanOfEveryPoint) {
    const std::vector<WorldPoint> own = {
        {400999.0, 5000.0}, {401000.2, 5000.0}, {1000.0, 1000.0}, {999.6, 999.7},
        {1000.1, 999.2},    {999.5, 1000.4},    {1000.3, 1000.35}, {-0.2, 0.1},
        {0.3, -0.4},        {0.0, 0.0},         {-0.45, -0.6},    {1000.0, -0.25}};
    const std::vector<WorldPoint> under = {{999.2, 1000.9}, {0.45, 0.55}, {-1000.1, 0.0}};
    for (const WorldPoint& p : own) m_build.Point(p.x, p.y);
    for (const WorldPoint& p : under) m_under.Point(p.x, p.y);
    const double tolerance = 1.5;
    m_view->m_pickTolerance = tolerance;
    // The nearest of `points` in the tolerance square about (x, y); its
    // squared distance, or -1 when none lies in it.
    auto scan = [&](const std::vector<WorldPoint>& points, double x, double y) {
        double best = -1.0;
        for (const WorldPoint& p : points) {
            if (p.x < x - tolerance || p.x > x + tolerance || p.y < y - tolerance ||
                p.y > y + tolerance)
                continue;
            const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
            if (best < 0.0 || d < best) best = d;
        }
        return best;
    };
    auto squared = [](const Location* at, double x, double y) {
        double px = 0.0, py = 0.0;
        at->GetXY(px, py);
        return (px - x) * (px - x) + (py - y) * (py - y);
    };
    const std::vector<WorldPoint> centres = {{401000.0, 5000.0}, {1000.0, 1000.0}, {0.0, 0.0},
                                             {1000.0, 0.0}, {-1000.0, 0.0}};
    const size_t cells = CellCount();
    int clicks = 0;
    for (const WorldPoint& c : centres) {
        for (double dx = -2.1; dx <= 2.1; dx += 0.15) {
            for (double dy = -2.1; dy <= 2.1; dy += 0.15) {
                const double x = c.x + dx, y = c.y + dy;
                SCOPED_TRACE(testing::Message() << x << " " << y);
                ++clicks;
                const double want = scan(own, x, y);
                Location* found = nullptr;
                const int16_t answer = m_drawing.FindNearestPoint(x, y, tolerance, found);
                if (want < 0.0) {
                    EXPECT_EQ(answer, kNotFound);
                } else {
                    ASSERT_EQ(answer, kFound);
                    EXPECT_DOUBLE_EQ(squared(found, x, y), want);
                }
                // The snap: this drawing's nearest, else the overlay's.
                const double wantUnder = scan(under, x, y);
                double sx = x, sy = y;
                const int16_t snapped = m_drawing.PickPointCoordinates(sx, sy);
                if (want < 0.0 && wantUnder < 0.0) {
                    EXPECT_EQ(snapped, 0);
                } else {
                    EXPECT_EQ(snapped, 1);
                    EXPECT_DOUBLE_EQ((sx - x) * (sx - x) + (sy - y) * (sy - y),
                                     want >= 0.0 ? want : wantUnder);
                }
                Location* pasted = nullptr;
                if (wantUnder < 0.0) {
                    EXPECT_EQ(m_drawing.FindPointForPaste(x, y, pasted), kNotFound);
                } else {
                    ASSERT_EQ(m_drawing.FindPointForPaste(x, y, pasted), kFound);
                    EXPECT_DOUBLE_EQ(squared(pasted, x, y), wantUnder);
                }
            }
        }
    }
    EXPECT_GT(clicks, 4000);
    EXPECT_EQ(CellCount(), cells);
    // Through the pick command at the corners.
    m_view->m_pickTolerance = 3.0;
    m_view->m_script = {{1, 400999.9, 5000.0}};
    Location* picked = nullptr;
    ASSERT_EQ(m_drawing.PickPoint(picked), 1);
    double px = 0.0, py = 0.0;
    picked->GetXY(px, py);
    EXPECT_EQ(px, 401000.2);
}

// Line picks take the nearest line, the ones filed in the cells beside the
// click's included; of lines crossing at the click, the first filed.
TEST_F(CadPickTest, LinePicksTakeTheNearestLineAcrossCellEdges) {
    Linear* west = m_build.Line({m_build.Point(999.0, 400.0), m_build.Point(999.0, 600.0)});
    Linear* east = m_build.Line({m_build.Point(1000.3, 400.0), m_build.Point(1000.3, 600.0)});
    Linear* farther = m_build.Line({m_build.Point(500.0, 299.4), m_build.Point(600.0, 299.4)});
    Linear* nearer = m_build.Line({m_build.Point(500.0, 300.2), m_build.Point(600.0, 300.2)});
    Linear* first = m_build.Line({m_build.Point(700.0, 750.0), m_build.Point(800.0, 750.0)});
    m_build.Line({m_build.Point(750.0, 700.0), m_build.Point(750.0, 800.0)});
    struct Case {
        double x, y;
        const Linear* want;
    };
    const Case cases[] = {
        {999.9, 500.0, east}, {999.4, 500.0, west}, {1000.9, 500.0, east},
        {550.0, 300.0, nearer}, {550.0, 299.5, farther}, {750.0, 750.0, first},
    };
    m_view->m_pickTolerance = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        m_view->m_script = {{1, c.x, c.y}};
        Location* start = nullptr;
        Location* end = nullptr;
        Linear* line = nullptr;
        ASSERT_EQ(m_drawing.PickLineAndEndPoints(start, end, line), 1);
        EXPECT_EQ(line, c.want);
        EXPECT_EQ(start, c.want->GetVertices().front());
        m_view->m_script = {{1, c.x, c.y}};
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_EQ(m_drawing.PickLinePosition(x1, y1, x2, y2), 1);
        double wx = 0, wy = 0;
        c.want->GetVertices().back()->GetXY(wx, wy);
        EXPECT_EQ(x2, wx);
        EXPECT_EQ(y2, wy);
    }
    // An overlay line across the border, in the query.
    Linear* under = m_under.Line({m_under.Point(2000.2, 0.0), m_under.Point(2000.2, 50.0)});
    m_view->m_queryFlag = 1;
    m_view->m_script = {{1, 1999.5, 25.0}};
    Linear* line = nullptr;
    ASSERT_EQ(m_drawing.PickLine(line), 1);
    EXPECT_EQ(line, under);
}

// An overlay point picked is copied into the edited drawing, in the point
// query too.
TEST_F(CadPickTest, OverlayPointIsCopiedInDuringTheQuery) {
    m_drawing.SetCurrentPointType(7);
    m_under.Point(300.0, 400.0);
    m_view->m_script = {{1, 300.4, 400.3}, {0}};
    EXPECT_EQ(m_drawing.InquirePoints(), 0);
    ASSERT_EQ(m_drawing.GetCells().size(), 1u);
    const GridCode& cell = *m_drawing.GetCells().begin()->second;
    ASSERT_EQ(cell.Points().Count(), 1u);
    Discrete* copy = cell.Points().Items().front();
    EXPECT_EQ(copy->GetTypeCode(), 7);
    double x = 0.0, y = 0.0;
    copy->GetLocation(x, y);
    EXPECT_EQ(x, 300.0);
    EXPECT_EQ(y, 400.0);
}

TEST_F(CadPickTest, PointQueryShowsEachPickUntilAbandonedWithTheFlagSet) {
    m_build.Point(10.0, 20.0);
    m_build.Point(30.5, 40.25);
    // 2: the right button; the interactive source passes it on.
    m_view->m_script = {{1, 10.0, 20.0}, {1, 30.5, 40.0}, {2}};
    EXPECT_EQ(m_drawing.InquirePoints(), 0);
    EXPECT_EQ(Pane(1), (std::vector<std::string>{"X 10.000 Y 20.000 (m)", "X 10.000 Y 20.000 (m)",
                                                 "X 30.500 Y 40.250 (m)",
                                                 "X 30.500 Y 40.250 (m)"}));
    const auto flags = m_view->CallsOf(ViewKind::QueryFlag);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0].code, 1);
    EXPECT_EQ(flags[1].code, 0);
    EXPECT_EQ(m_view->m_queryFlag, 0);
    EXPECT_EQ(Pane(0).back(), "Input Processing Abort !!");
}

TEST_F(CadPickTest, ReadoutsFollowTheLengthUnit) {
    m_build.Point(20.1168, 0.0);
    m_view->m_script = {{1, 20.1168, 0.0}, {1, 20.1168, 0.0}, {1, 20.1168, 0.0}, {1, 20.1168, 0.0}};
    const char* want[] = {"X 20.117 Y 0.000 (m)", "X 66.000 Y 0.000 (ft)",
                          "X 100.000 Y 0.000 (lk)", ""};
    for (int16_t unit = 0; unit < 4; ++unit) {
        m_frame.m_calls.clear();
        m_drawing.SetLengthUnit(unit);
        Location* picked = nullptr;
        EXPECT_EQ(m_drawing.PickPoint(picked), 1);
        EXPECT_EQ(Pane(1).back(), want[unit]) << unit;
    }
}

TEST_F(CadPickTest, CurrentPointIsThePickedLocation) {
    Discrete* point = m_build.Point(5.0, 6.0);
    m_view->m_script = {{1, 5.0, 6.0}, {0}};
    EXPECT_EQ(m_drawing.SetCurrentPoint(), 1);
    EXPECT_EQ(m_drawing.GetCurrentLocation(), point->GetLocation());
    EXPECT_EQ(m_drawing.SetCurrentPoint(), 0);
    EXPECT_EQ(m_drawing.GetCurrentLocation(), point->GetLocation());
}

// The line picks search the overlays only while the view's query flag is
// set.
TEST_F(CadPickTest, LinePickSearchesOverlaysOnlyWithTheQueryFlag) {
    Linear* under = m_under.Line({m_under.Point(0.0, 0.0), m_under.Point(100.0, 0.0)});
    for (int16_t flag : {0, 1}) {
        SCOPED_TRACE(flag);
        m_frame.m_calls.clear();
        m_view->m_calls.clear();
        m_view->m_queryFlag = flag;
        m_view->m_script = {{1, 50.0, 0.5}, {0}};
        Location* start = nullptr;
        Location* end = nullptr;
        Linear* line = nullptr;
        const int16_t result = m_drawing.PickLineAndEndPoints(start, end, line);
        if (flag == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(line, nullptr);
            EXPECT_EQ(Pane(0), (std::vector<std::string>{"Pick A Line...",
                                                         "Line Not Found ! Pick Again....."}));
            EXPECT_EQ(Beeps(), 0u);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(line, under);
            EXPECT_EQ(start, under->GetVertices().front());
            EXPECT_EQ(end, under->GetVertices().back());
            EXPECT_EQ(Pane(0), (std::vector<std::string>{"Pick A Line..."}));
            EXPECT_EQ(Beeps(), 1u);
        }
    }
}

// A line is picked wherever it runs, in the cells its segments cross
// without a vertex too, before a farther line filed there; the line pick
// asks the current source, not a fresh one.
TEST_F(CadPickTest, LinePicksFindLongLinesInCellsTheyCrossWithoutVertices) {
    // 2.8 km along N 300150; an 860 m diagonal through the cell E 400 km,
    // N 300 km; a line across E 0 in a negative northing; a short line
    // 0.7 m beside the first, filed in its middle cell.
    Linear* straight = m_build.Line({m_build.Point(400100.0, 300150.0), m_build.Point(402900.0, 300150.0)});
    Linear* diagonal = m_build.Line({m_build.Point(400600.0, 299900.0), m_build.Point(401200.0, 300516.0)});
    Linear* cassini = m_build.Line({m_build.Point(-1500.0, -2300.0), m_build.Point(500.0, -2300.0)});
    Linear* beside = m_build.Line({m_build.Point(401400.0, 300150.8), m_build.Point(401450.0, 300150.8)});
    auto along = [](double t) { return std::pair{400600.0 + 600.0 * t, 299900.0 + 616.0 * t}; };
    struct Case {
        double x, y;
        const Linear* want;
    };
    std::vector<Case> cases = {
        {401360.0, 300150.0, straight}, {401500.0, 300150.0, straight},
        {401640.0, 300150.3, straight}, {401420.0, 300150.1, straight},
        {401420.0, 300150.6, beside},   {-900.0, -2300.0, cassini},
        {-500.0, -2299.2, cassini},     {-100.0, -2300.5, cassini},
    };
    for (double t : {0.2, 0.3, 0.4, 0.5, 0.6}) {
        const auto [x, y] = along(t);
        cases.push_back({x, y, diagonal});
    }
    // What the picks learn of the lines is not stored with the drawing.
    auto stored = [this] {
        Archive ar;
        m_drawing.Serialize(ar);
        return ar.TakeBuffer();
    };
    const std::string before = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        // No vertex of the line wanted lies in the cell of the click.
        for (const Location* vertex : c.want->GetVertices()) {
            double vx = 0.0, vy = 0.0;
            vertex->GetXY(vx, vy);
            if (c.want != beside) {
                EXPECT_NE(GridCode::KeyOf(vx, vy), GridCode::KeyOf(c.x, c.y));
            }
        }
        m_view->m_script = {{1, c.x, c.y}};
        Location* start = nullptr;
        Location* end = nullptr;
        Linear* line = nullptr;
        ASSERT_EQ(m_drawing.PickLineAndEndPoints(start, end, line), 1);
        EXPECT_EQ(line, c.want);
        EXPECT_EQ(start, c.want->GetVertices().front());
        EXPECT_EQ(end, c.want->GetVertices().back());
        double limit = 1000.0;
        EXPECT_EQ(m_drawing.FindNearestLine(c.x, c.y, limit), c.want);
    }
    // Beyond the tolerance of every line: not found, and asked again.
    m_view->m_script = {{1, 401500.0, 300152.0}, {0}};
    Linear* line = nullptr;
    EXPECT_EQ(m_drawing.PickLine(line), 0);
    EXPECT_EQ(Pane(0).back(), "Line Not Found ! Pick Again.....");
    EXPECT_EQ(stored(), before);

    // Taken out of its cells (as Delete and Break do), the long line is no
    // longer found between its vertices; filed again, it is.
    std::vector<int32_t> keys;
    m_drawing.GetLineCells(*straight, keys);
    GridCode::RemoveLineFromCells(m_drawing, straight, keys);
    Location* start = nullptr;
    Location* end = nullptr;
    EXPECT_EQ(m_drawing.FindNearestLineAt(401500.0, 300150.0, 1.0, start, end, line), kNotFound);
    m_drawing.AddLine(straight);
    EXPECT_EQ(m_drawing.FindNearestLineAt(401500.0, 300150.0, 1.0, start, end, line), kFound);
    EXPECT_EQ(line, straight);

    // A tolerance of many cells (a view of a whole district) over a line
    // whose vertices lie beyond them.
    Linear* far = m_build.Line({m_build.Point(-20000.0, 50000.0), m_build.Point(20000.0, 50000.0)});
    EXPECT_EQ(m_drawing.FindNearestLineAt(300.0, 52000.0, 6000.0, start, end, line), kFound);
    EXPECT_EQ(line, far);
}

// Random long lines over cells on both sides of E 0 and N 0, two cells
// crowded with short lines: every pick, near a line or not, at a tolerance
// the crowded cells answer by square and at one they answer by a walk,
// takes a line at the distance a scan of every line gives; so does a line
// moved since the last pick.
TEST_F(CadPickTest, LinePicksAgreeWithAScanOfEveryLine) {
    std::mt19937 random(141);
    std::uniform_real_distribution<double> across(-1800.0, 2300.0);
    std::vector<Linear*> lines;
    for (int i = 0; i < 160; ++i)
        lines.push_back(m_build.Line({m_build.Point(across(random), across(random)),
                                      m_build.Point(across(random), across(random)),
                                      m_build.Point(across(random), across(random))}));
    std::uniform_real_distribution<double> inCell(0.0, 1000.0);
    std::uniform_real_distribution<double> shortStep(-40.0, 40.0);
    for (double ox : {0.0, -1000.0})
        for (int i = 0; i < 200; ++i) {
            const double x = ox + inCell(random);
            const double y = inCell(random);
            lines.push_back(m_build.Line({m_build.Point(x, y),
                                          m_build.Point(x + shortStep(random), y + shortStep(random))}));
        }
    // The hit rule measures to the segment's line wherever the click lies
    // within either of its ranges, beyond its ends too; the scan takes the
    // segments that come within the tolerance.
    auto trueDistance = [](const Location* a, const Location* b, double x, double y) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        a->GetXY(x1, y1);
        b->GetXY(x2, y2);
        const double dx = x2 - x1, dy = y2 - y1;
        const double t = std::clamp(((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - x1 - t * dx, y - y1 - t * dy);
    };
    auto scan = [&](double x, double y, double tolerance, double& nearest) {
        bool found = false;
        for (const Linear* line : lines) {
            const auto& v = line->GetVertices();
            for (size_t i = 1; i < v.size(); ++i) {
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                v[i - 1]->GetXY(x1, y1);
                v[i]->GetXY(x2, y2);
                const double d = PointToLineDistance(x1, y1, x2, y2, x, y);
                if (trueDistance(v[i - 1], v[i], x, y) > tolerance || !(d <= tolerance)) continue;
                if (!found || d < nearest) nearest = d;
                found = true;
            }
        }
        return found;
    };
    auto check = [&](double x, double y, double tolerance) {
        SCOPED_TRACE(testing::Message() << x << " " << y << " " << tolerance);
        Location* start = nullptr;
        Location* end = nullptr;
        Linear* line = nullptr;
        double nearest = 0.0;
        const bool found = scan(x, y, tolerance, nearest);
        const int16_t result = m_drawing.FindNearestLineAt(x, y, tolerance, start, end, line);
        if (found) {
            ASSERT_EQ(result, kFound);
        }
        if (result != kFound) return;
        double d = 0.0;
        Location* a = nullptr;
        Location* b = nullptr;
        ASSERT_EQ(line->NearestSegment(x, y, tolerance, a, b, d), kHit);
        EXPECT_EQ(start, a);
        EXPECT_EQ(end, b);
        // Nearer than the scan's only by a hit beyond the segment's end.
        if (found && d >= nearest - GridCode::kOnTheLine)
            EXPECT_NEAR(d, nearest, GridCode::kOnTheLine);
        else
            EXPECT_GT(trueDistance(a, b, x, y), tolerance);
    };
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> offset(-1.5, 1.5);
    auto clicks = [&](double tolerance) {
        for (int i = 0; i < 400; ++i) {
            // On or beside a segment of a line, anywhere along it.
            const Linear* line = lines[size_t(random() % lines.size())];
            const size_t segment = random() % (line->GetVertices().size() - 1);
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            line->GetVertices()[segment]->GetXY(x1, y1);
            line->GetVertices()[segment + 1]->GetXY(x2, y2);
            const double t = unit(random);
            const double side = i % 4 == 0 ? 0.0 : offset(random);
            const double length = std::hypot(x2 - x1, y2 - y1);
            check(x1 + t * (x2 - x1) - side * (y2 - y1) / length,
                  y1 + t * (y2 - y1) + side * (x2 - x1) / length, tolerance);
        }
        for (int i = 0; i < 100; ++i) check(across(random), across(random), tolerance);
    };
    clicks(1.0);
    clicks(150.0);
    // A tolerance of many cells (a whole-district view).
    for (int i = 0; i < 20; ++i) check(across(random), across(random), 5000.0);
    // A long line moved across other cells is found along its new course
    // only.
    Linear* moved = lines.front();
    std::vector<int32_t> keys;
    m_drawing.GetLineCells(*moved, keys);
    Location* vertex = moved->GetVertices()[1];
    Discrete* point = Discrete::Of(vertex->GetPointFeature());
    ASSERT_EQ(GridCode::RemovePointFromIndex(m_drawing, point), 1);
    vertex->SetXY(-1700.0, 2200.0);
    m_drawing.ReindexLine(moved, keys);
    m_drawing.AddPoint(point);
    clicks(1.0);
}

// The line query shows each picked line's bearing and distance until a pick
// is abandoned, with the query flag set meanwhile.
TEST_F(CadPickTest, LineQueryShowsEachPickedLineUntilAbandoned) {
    m_build.Line({m_build.Point(100.0, 100.0), m_build.Point(100.0, 125.0)});
    m_build.Line({m_build.Point(300.0, 100.0), m_build.Point(325.0, 100.0)});
    m_view->m_script = {{1, 100.2, 110.0}, {1, 310.0, 100.1}, {0}};
    EXPECT_EQ(m_drawing.InquireLines(), 0);
    const std::vector<std::string> panes = Pane(1);
    ASSERT_GE(panes.size(), 2u);
    EXPECT_EQ(panes[panes.size() - 2], "Brg   0.0000  Dist    25.000 (m) ");
    EXPECT_EQ(panes.back(), "Brg  90.0000  Dist    25.000 (m) ");
    EXPECT_EQ(m_view->m_queryFlag, 0);
}

TEST_F(CadPickTest, LinePositionSearchesOverlaysWhateverTheFlag) {
    m_under.Line({m_under.Point(0.0, 0.0), m_under.Point(100.0, 50.0)});
    m_view->m_queryFlag = 0;
    m_view->m_script = {{1, 50.0, 25.2}};
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    EXPECT_EQ(m_drawing.PickLinePosition(x1, y1, x2, y2), 1);
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{0, 0, 100, 50}));
    EXPECT_EQ(Beeps(), 1u);

    // The input's own answer passes; hidden lines answer 0 before asking.
    m_view->m_script = {{3, 0.0, 0.0}};
    SetInputProcessor(nullptr);
    EXPECT_EQ(m_drawing.PickLinePosition(x1, y1, x2, y2), 3);
    m_drawing.Show().lines = 0;
    const size_t asked = m_view->m_inputs.size();
    EXPECT_EQ(m_drawing.PickLinePosition(x1, y1, x2, y2), 0);
    EXPECT_EQ(m_view->m_inputs.size(), asked);
}

// A text wider than a cell is found from a cell that holds none of its
// corners, by the scan of every cell.
TEST_F(CadPickTest, TextPickFallsBackToEveryCell) {
    GraphicText* text = m_build.Text("A TEXT FAR WIDER THAN ONE CELL", 100.0, 100.0, 200.0f);
    const TextBoxCorners& box = text->GetBox();
    const double cx = (box[0].x + box[2].x) / 2.0;
    const double cy = (box[0].y + box[2].y) / 2.0;
    for (const WorldPoint& corner : box)
        ASSERT_NE(GridCode::KeyOf(corner.x, corner.y), GridCode::KeyOf(cx, cy));
    m_view->m_script = {{1, cx + 5000.0, cy}, {1, cx, cy}};
    GraphicText* picked = nullptr;
    EXPECT_EQ(m_drawing.PickText(picked), 1);
    EXPECT_EQ(picked, text);
    EXPECT_EQ(Pane(0), (std::vector<std::string>{"Text Not Found ! Pick Again....."}));
    EXPECT_EQ(Beeps(), 1u);
}

TEST_F(CadPickTest, HiddenPointsRefuseTheSnapAndTheRubberPick) {
    m_build.Point(10.0, 10.0);
    m_drawing.SetShowPoints(0);
    double x = 10.0, y = 10.0;
    Location* picked = nullptr;
    EXPECT_EQ(m_drawing.PickPointCoordinates(x, y), 0);
    EXPECT_EQ(m_drawing.PickPointLocation(0.0, 0.0, picked), 0);
    EXPECT_TRUE(m_view->m_inputs.empty());
    EXPECT_TRUE(Pane(0).empty());
}

TEST_F(CadPickTest, RubberPointPickSearchesThisDrawingOnly) {
    Discrete* own = m_build.Point(40.0, 40.0);
    m_under.Point(20.0, 20.0);
    m_view->m_script = {{1, 20.0, 20.0}, {1, 40.5, 39.5}};
    Location* picked = nullptr;
    EXPECT_EQ(m_drawing.PickPointLocation(1.0, 2.0, picked), 1);
    EXPECT_EQ(picked, own->GetLocation());
    ASSERT_EQ(m_view->m_inputs.size(), 2u);
    EXPECT_EQ(m_view->m_inputs[1].kind, InputKind::RubberLine);
    EXPECT_EQ(m_view->m_inputs[1].values, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(Pane(0), (std::vector<std::string>{"Point Not Found ! Pick Again.....",
                                                 "Feature Code = Point"}));
    // The rubber line's abort answer passes.
    m_view->m_script = {{3}};
    EXPECT_EQ(m_drawing.PickPointLocation(1.0, 2.0, picked), 3);
}

TEST_F(CadPickTest, PositionSnapFindsThisDrawingThenTheOverlays) {
    m_build.Point(10.0, 10.0);
    m_under.Point(60.0, 60.0);
    double x = 10.4, y = 9.7;
    EXPECT_EQ(m_drawing.PickPointCoordinates(x, y), 1);
    EXPECT_EQ(x, 10.0);
    x = 60.5;
    y = 60.5;
    EXPECT_EQ(m_drawing.PickPointCoordinates(x, y), 1);
    EXPECT_EQ(y, 60.0);
    x = 90.0;
    EXPECT_EQ(m_drawing.PickPointCoordinates(x, y), 0);
    EXPECT_EQ(Pane(1), (std::vector<std::string>{"X 10.000 Y 10.000 (m)", "X 60.000 Y 60.000 (m)"}));
    EXPECT_EQ(Pane(0).back(), "Point Not Found ! Pick Again.....");
    EXPECT_EQ(Beeps(), 2u);
    // Paste on snap leaves the position alone.
    Location* found = nullptr;
    x = 60.5;
    EXPECT_EQ(m_drawing.FindPointForPaste(x, 60.5, found), kFound);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(x, 60.5);
}

TEST_F(CadPickTest, NearestLineTakesTheLaterOfEquals) {
    Discrete* a = m_build.Point(0.0, 0.0);
    m_build.Line({a, m_build.Point(100.0, 0.0)});
    Linear* second = m_build.Line({m_build.Point(0.0, 10.0), m_build.Point(100.0, 10.0)});
    double limit = 10000.0;
    EXPECT_EQ(m_drawing.FindNearestLine(50.0, 5.0, limit), second);
    EXPECT_DOUBLE_EQ(limit, 5.0);

    // Overlays only with the query flag, and not where this drawing has one.
    Linear* under = m_under.Line({m_under.Point(3000.0, 0.0), m_under.Point(3100.0, 0.0)});
    limit = 10000.0;
    EXPECT_EQ(m_drawing.FindNearestLine(3050.0, 5.0, limit), nullptr);
    m_view->m_queryFlag = 1;
    EXPECT_EQ(m_drawing.FindNearestLine(3050.0, 5.0, limit), under);
}

TEST_F(CadPickTest, HighlightRedrawsPickedLinesPlainUntilCancelled) {
    Linear* line = m_build.Line({m_build.Point(0.0, 0.0), m_build.Point(100.0, 0.0)});
    line->SetTypeCode(52);
    line->SetColor(3);
    line->SetWidth(4);
    m_view->m_script = {{1, 50.0, 0.2}, {1, 20.0, 0.1}, {0}};
    EXPECT_EQ(m_drawing.HighlightPickedLines(), 0);
    EXPECT_EQ(m_view->m_inputs.size(), 3u);
    // Each pick: the erase, then the plain segment in draw mode with the
    // highlight pen.
    std::vector<const RecordedDeviceCall*> pens;
    for (const auto& call : m_device->m_calls)
        if (call.kind == RecordedDeviceCall::Kind::SetPen) pens.push_back(&call);
    ASSERT_FALSE(pens.empty());
    // The mode letter carries the line type; the width code is 1.
    EXPECT_EQ(pens.back()->text, std::string(1, char(50)));
    EXPECT_EQ(pens.back()->fontKind, 1);
    EXPECT_NE(pens.front()->text, std::string(1, char(50)));
    EXPECT_EQ(line->GetTypeCode(), 52);
    EXPECT_EQ(line->GetColor(), 3);
    EXPECT_EQ(line->GetWidth(), 4);
    const auto modes = m_view->CallsOf(ViewKind::DrawMode);
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(modes.back().code, 1);
}

}  // namespace
