// The 1000 m cell index of a drawing: cell codes and keys, filing and
// re-filing, lookups, window collection, and the drawing passes that draw
// each feature once, in key order, stoppable by Esc.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "drawing/AttachedLines.h"
#include "drawing/Discrete.h"
#include "drawing/ExactPointIndex.h"
#include "drawing/FeatureList.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "support/DrawingBuilder.h"
#include "support/FeatureFixture.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingOutputDevice.h"

namespace {

// A drawing window that answers Esc at the given poll (counting from 1).
class EscapeView : public RecordingDrawingView {
public:
    int16_t PollEscapeKey() override { return ++m_polls == m_escapeAt ? 0 : 1; }
    int m_escapeAt = 0;
    int m_polls = 0;
};

class DrawingIndexTest : public ::testing::Test {
protected:
    DrawingIndexTest() { SetWorkspace(&m_ws); }
    ~DrawingIndexTest() override { SetWorkspace(nullptr); }

    Workspace m_ws;
    FakeMessageService m_messages;
    DrawLog m_log;
    GraphicContainer m_drawing{"SKETCH"};
    DrawingBuilder m_build{m_drawing, &m_log};
};

TEST_F(DrawingIndexTest, CellCodesAndKeys) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int32_t code;
    };
    const Case cases[] = {
        {999.9, 1000}, {1000.0, 1001}, {0.0, 1000}, {-0.0, 1000}, {-0.5, 0}, {-999.9, 0},
        {-1000.0, 1}, {-1999.9, 1},
        // Beyond the 32-bit range: clamped, never undefined.
        {1e12, 1000 + 2147483}, {inf, 1000 + 2147483}, {-1e12, 2147483}, {-inf, 2147483},
        {std::nan(""), 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(GridCode::CellCode(c.v), c.code) << c.v;
    EXPECT_EQ(GridCode::KeyOf(1500, 250), 10011000);
    // A key beyond 32 bits wraps instead of overflowing.
    const int64_t wide = int64_t{1000 + 2147483} * 10000 + (1000 + 2147483);
    EXPECT_EQ(GridCode::KeyOf(1e12, inf), static_cast<int32_t>(static_cast<uint32_t>(wide)));
    GridCode cell = GridCode::WithKey(10011000);
    int32_t x = 0;
    int32_t y = 0;
    cell.KeyToCellIndices(x, y);
    EXPECT_EQ(x, 1001);
    EXPECT_EQ(y, 1000);
}

TEST_F(DrawingIndexTest, LineIsFiledUnderItsVertexCellsOnly) {
    Discrete* a = m_build.Point(500, 500);
    Discrete* b = m_build.Point(3500, 500);
    Linear* line = m_build.Line({a, b});
    std::vector<int32_t> keys;
    m_drawing.GetLineCells(*line, keys);
    EXPECT_EQ(keys, (std::vector<int32_t>{GridCode::KeyOf(500, 500), GridCode::KeyOf(3500, 500)}));
    EXPECT_TRUE(DrawingFaults(m_drawing).empty());
    // A pick near (2000, 500) searches a cell the line is not in.
    GridCode* middle = m_drawing.FindCell(GridCode::KeyOf(2000, 500));
    EXPECT_EQ(middle, nullptr);

    // Moved: out of the old cells (which stay, empty) into the new ones.
    m_drawing.GetLineCells(*line, keys);
    EXPECT_EQ(GridCode::RemovePointFromIndex(m_drawing, a), 1);
    a->GetLocation()->SetXY(-500, 500);
    m_drawing.ReindexLine(line, keys);
    m_drawing.AddPoint(a);
    EXPECT_EQ(m_drawing.FindCell(GridCode::KeyOf(500, 500))->Lines().Count(), 0u);
    EXPECT_EQ(m_drawing.FindCell(GridCode::KeyOf(500, 500))->Points().Count(), 0u);
    EXPECT_TRUE(m_drawing.FindCell(GridCode::KeyOf(-500, 500))->Lines().Contains(line));
    EXPECT_TRUE(DrawingFaults(m_drawing).empty());
    EXPECT_TRUE(m_messages.Texts().empty());
    // Moved without being taken out first: its new cell does not hold it.
    a->GetLocation()->SetXY(-1500, 500);
    EXPECT_EQ(GridCode::RemovePointFromIndex(m_drawing, a), 0);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Error"}));
    EXPECT_EQ(m_drawing.FindCell(GridCode::KeyOf(-1500, 500)), nullptr);
    a->GetLocation()->SetXY(-500, 500);
}

// Points and lines made alike for two drawings, not filed: points on a
// grid of 12 x 12 cells (more cells than the bulk filing keeps at hand),
// lines through them that leave a cell and come back, and lines on points
// that only the line files.
struct BulkFeatures {
    std::vector<Discrete*> points;
    std::vector<Linear*> lines;
};

BulkFeatures MakeBulkFeatures() {
    BulkFeatures f;
    for (int i = 0; i < 12 * 12 * 3; ++i) {
        const int cell = i % 144;
        f.points.push_back(new Discrete(-6000.0 + 1000.0 * (cell % 12) + 10.0 * (i / 144) + 1.0,
                                        -6000.0 + 1000.0 * (cell / 12) + 7.0 * (i / 144) + 1.0));
    }
    for (int i = 0; i + 2 < static_cast<int>(f.points.size()); i += 5) {
        auto* line = new Linear;
        // There and back: the first cell is met again after another.
        for (int v : {i, i + 1, i + 2, i}) line->AppendVertex(f.points[v]->GetLocation());
        f.lines.push_back(line);
    }
    for (int i = 0; i < 20; ++i) {
        auto* line = new Linear;
        line->AppendVertex((new Discrete(37.0 * i, 11.0 * i))->GetLocation());
        line->AppendVertex((new Discrete(-900.0 * i, 450.0 * i))->GetLocation());
        f.lines.push_back(line);
    }
    return f;
}

// Where a point of a drawing made from the features stands: its place in
// the point list, else (filed by a line only) after the points, by the
// place of its first line.
long BulkPlace(const BulkFeatures& f, const Discrete* point) {
    const auto at = std::find(f.points.begin(), f.points.end(), point) - f.points.begin();
    if (at < static_cast<long>(f.points.size())) return at;
    const Linear* line = point->GetAttachedLines().front();
    return static_cast<long>(f.points.size()) +
           (std::find(f.lines.begin(), f.lines.end(), line) - f.lines.begin());
}

// The two drawings of the two feature sets have the same cells, each
// listing the same features in the same order.
void ExpectSameFiling(const GraphicContainer& a, const BulkFeatures& fa,
                      const GraphicContainer& b, const BulkFeatures& fb) {
    ASSERT_GT(a.GetCells().size(), 144u);
    ASSERT_EQ(a.GetCells().size(), b.GetCells().size());
    for (const auto& [key, cell] : a.GetCells()) {
        const GridCode* other = b.FindCell(key);
        ASSERT_NE(other, nullptr) << key;
        EXPECT_EQ(other->GetOwnerId(), cell->GetOwnerId());
        std::vector<long> expected;
        std::vector<long> got;
        for (const Discrete* point : cell->Points().Items()) expected.push_back(BulkPlace(fa, point));
        for (const Discrete* point : other->Points().Items()) got.push_back(BulkPlace(fb, point));
        EXPECT_EQ(got, expected) << key;
        expected.clear();
        got.clear();
        for (const Linear* line : cell->Lines().Items())
            expected.push_back(std::find(fa.lines.begin(), fa.lines.end(), line) - fa.lines.begin());
        for (const Linear* line : other->Lines().Items())
            got.push_back(std::find(fb.lines.begin(), fb.lines.end(), line) - fb.lines.begin());
        EXPECT_EQ(got, expected) << key;
    }
    EXPECT_TRUE(DrawingFaults(a).empty());
    EXPECT_TRUE(DrawingFaults(b).empty());
}

TEST_F(DrawingIndexTest, BulkFilingFilesAsOneByOne) {
    const BulkFeatures one = MakeBulkFeatures();
    const BulkFeatures bulk = MakeBulkFeatures();
    GraphicContainer byOne("ONE");
    GraphicContainer inBulk("BULK");
    for (Discrete* point : one.points) byOne.AddPoint(point);
    for (Linear* line : one.lines) byOne.AddLine(line);
    // Null entries are passed over.
    std::vector<Discrete*> points = bulk.points;
    std::vector<Linear*> lines = bulk.lines;
    points.insert(points.begin() + 7, nullptr);
    lines.push_back(nullptr);
    inBulk.AddPoints(points);
    inBulk.AddLines(lines);
    ExpectSameFiling(byOne, one, inBulk, bulk);
}

TEST_F(DrawingIndexTest, BulkLinesOnFiledPointsFileAsOneByOne) {
    // Every point filed first, those only lines reach among them.
    auto fileEveryPoint = [](GraphicContainer& drawing, const BulkFeatures& f) {
        for (Discrete* point : f.points) drawing.AddPoint(point);
        for (const Linear* line : f.lines)
            for (const Location* vertex : line->GetVertices())
                drawing.AddPoint(Discrete::Of(vertex->GetPointFeature()));
    };
    const BulkFeatures one = MakeBulkFeatures();
    const BulkFeatures bulk = MakeBulkFeatures();
    GraphicContainer byOne("ONE");
    GraphicContainer inBulk("BULK");
    fileEveryPoint(byOne, one);
    for (Linear* line : one.lines) byOne.AddLine(line);
    fileEveryPoint(inBulk, bulk);
    inBulk.AddLines(bulk.lines, true);
    ExpectSameFiling(byOne, one, inBulk, bulk);
}

TEST(DrawingPointOf, PlainPointsSubclassesAndNone) {
    DrawLog log;
    Discrete plain(1.0, 2.0);
    RecordingPoint recording(log, "R", 3.0, 4.0);
    EXPECT_EQ(Discrete::Of(plain.GetLocation()->GetPointFeature()), &plain);
    EXPECT_EQ(Discrete::Of(recording.GetLocation()->GetPointFeature()), &recording);
    const PointFeature* constant = plain.GetLocation()->GetPointFeature();
    EXPECT_EQ(Discrete::Of(constant), &plain);
    EXPECT_EQ(Discrete::Of(static_cast<PointFeature*>(nullptr)), nullptr);
}

TEST_F(DrawingIndexTest, PointRemovalAndLookups) {
    Discrete* first = m_build.Point(100, 100);
    Discrete* second = m_build.Point(100.5, 100);
    GridCode* cell = m_drawing.FindCell(GridCode::KeyOf(100, 100));
    Location* found = nullptr;
    // Both within the tolerance: the nearer; of equally near ones the
    // first in list order; exactly at the tolerance along x still counts.
    EXPECT_EQ(cell->FindPointNear(101, 100, found, 1.0), kFound);
    EXPECT_EQ(found, second->GetLocation());
    EXPECT_EQ(cell->FindPointNear(100.25, 100, found, 1.0), kFound);
    EXPECT_EQ(found, first->GetLocation());
    EXPECT_EQ(cell->FindPointNear(99.1, 100, found, 1.0), kFound);
    EXPECT_EQ(found, first->GetLocation());
    EXPECT_EQ(cell->FindPointNear(101.5, 100, found, 1.0), kFound);
    EXPECT_EQ(found, second->GetLocation());
    EXPECT_EQ(cell->FindPointNear(103, 100, found, 1.0), kNotFound);
    EXPECT_EQ(found, nullptr);

    EXPECT_EQ(cell->RemovePoint(first), 1);
    EXPECT_EQ(cell->RemovePoint(first), 0);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Error"}));
    delete first;
}

TEST_F(DrawingIndexTest, CrowdedCellsAnswerPicksAsAScanWould) {
    // Enough points for the fine buckets; two at one position, the later
    // one listed first after a re-filing.
    std::vector<Discrete*> points;
    for (int i = 0; i < 100; ++i) points.push_back(m_build.Point(10.0 + i * 0.7, 20.0 + i * 0.3));
    Discrete* twin = m_build.Point(10.0, 20.0);
    GridCode* cell = m_drawing.FindCell(GridCode::KeyOf(10, 20));
    struct Case {
        double x, y, tolerance;
        const Discrete* want;
    };
    const Case cases[] = {
        {10.0, 20.0, 0.0, points[0]},       // first in list order
        {10.7, 20.3, 0.0, points[1]},
        {11.4, 20.6, 0.0, points[2]},
        {11.9, 20.3, 0.5, points[2]},      // exactly at the tolerance
        {10.35, 20.15, 0.34, nullptr},     // between two points
        {10.35, 20.15, 0.35, points[0]},   // equally near: the first
        {10.35, 20.15, 2.0, points[0]},    // beyond the buckets: a scan
        {10.4, 20.2, 0.5, points[1]},      // both within: the nearer
        {10.6, 20.25, 2.0, points[1]},     // the same in a scan
    };
    for (const Case& c : cases) {
        Location* found = nullptr;
        EXPECT_EQ(cell->FindPointNear(c.x, c.y, found, c.tolerance), c.want ? kFound : kNotFound);
        EXPECT_EQ(found, c.want ? c.want->GetLocation() : nullptr) << c.x << " " << c.tolerance;
    }
    // Taken out, the twin is the only one left there.
    EXPECT_EQ(cell->RemovePoint(points[0]), 1);
    Location* found = nullptr;
    EXPECT_EQ(cell->FindPointNear(10.0, 20.0, found, 0.0), kFound);
    EXPECT_EQ(found, twin->GetLocation());
    cell->AddPoint(points[0]);
    EXPECT_EQ(cell->FindPointNear(10.0, 20.0, found, 0.0), kFound);
    EXPECT_EQ(found, twin->GetLocation());
}

TEST_F(DrawingIndexTest, NearestLineIsTheLaterOfEqualOnes) {
    GridCode cell;
    cell.SetNonOwning(true);
    ScriptedDistanceLine far(5.0), near(2.0), equal(2.0), beyond(9.0);
    struct Case {
        std::vector<Linear*> lines;
        const Linear* want;
        double distance;
    };
    const Case cases[] = {
        {{&far, &near, &beyond}, &near, 2.0},
        {{&near, &equal}, &equal, 2.0},
        {{&beyond}, nullptr, 8.0},
        {{}, nullptr, 8.0},
    };
    for (const Case& c : cases) {
        cell.ClearLists();
        for (Linear* line : c.lines) cell.AddLine(line);
        Linear* found = nullptr;
        double distance = 8.0;
        EXPECT_EQ(cell.FindNearestLine(0, 0, found, distance), c.want ? kFound : kNotFound);
        EXPECT_EQ(found, c.want);
        EXPECT_EQ(distance, c.distance);
    }
    cell.ClearLists();
}

TEST_F(DrawingIndexTest, WindowCollectsCellsByCodeOrder) {
    for (int x = -5; x <= 2; ++x)
        for (int y = -4; y <= 2; ++y) m_drawing.GetCell(GridCode::KeyOf(x * 1000 + 10, y * 1000 + 10));
    CellRefMap inside;
    GridCode::CollectCellsInWindow(m_drawing.GetCells(), {-3500, -500, -1500, -2500}, inside);
    std::vector<int32_t> keys;
    for (const auto& [key, cell] : inside) keys.push_back(key);
    std::vector<int32_t> want;
    for (int32_t x = 1; x <= 3; ++x)
        for (int32_t y = 0; y <= 2; ++y) want.push_back(GridCode::KeyOfCodes(x, y));
    EXPECT_EQ(keys, want);
}

// Points at the centres of the cells around the origin, named by cell.
class WindowDrawTest : public DrawingIndexTest {
protected:
    WindowDrawTest() {
        for (int x : {-1500, -500, 500, 1500})
            for (int y : {-1500, -500, 500, 1500})
                m_build.Point(x, y, std::to_string(x) + "," + std::to_string(y));
    }
};

TEST_F(WindowDrawTest, DrawsEachCellBetweenTheEdgeCodesOnceInKeyOrder) {
    struct Case {
        WorldWindow window;
        DrawLog drawn;
    };
    const Case cases[] = {
        // Edges on -1000 and 0: the cells on both sides of each edge.
        {{-1000, 0, 0, -1000},
         {"-1500,-1500", "-1500,-500", "-1500,500", "-500,-1500", "-500,-500", "-500,500",
          "500,-1500", "500,-500", "500,500"}},
        // Straddling both axes: the four inner cells only.
        {{-200, 300, 200, -300}, {"-500,-500", "-500,500", "500,-500", "500,500"}},
        {{600, 1700, 1600, 1200}, {"500,1500", "1500,1500"}},
    };
    for (const Case& c : cases) {
        m_log.clear();
        EXPECT_EQ(m_drawing.DrawRegion(c.window), 1);
        std::vector<std::string> got = m_log;
        std::vector<std::string> want = c.drawn;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        // In key order: x code first, then y code.
        std::vector<int32_t> keys;
        for (const std::string& name : m_log) {
            const double x = std::stod(name);
            const double y = std::stod(name.substr(name.find(',') + 1));
            keys.push_back(GridCode::KeyOf(x, y));
        }
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    }
}

TEST_F(DrawingIndexTest, WindowDrawsLongLinesCrossingIt) {
    Linear* line = m_build.Line({m_build.Point(500, 500), m_build.Point(3500, 500)}, "long");
    m_log.clear();
    m_drawing.DrawRegion({1400, 600, 1600, 400});
    EXPECT_EQ(m_log, (DrawLog{"long"}));
    m_log.clear();
    m_drawing.DrawRegion({1400, 1600, 1600, 1400});
    EXPECT_TRUE(m_log.empty());
    // Once re-filed where it no longer spans cells, it leaves the list.
    std::vector<int32_t> keys;
    m_drawing.GetLineCells(*line, keys);
    GridCode::RemoveLineFromCells(m_drawing, line, keys);
    m_log.clear();
    m_drawing.DrawRegion({1400, 600, 1600, 400});
    EXPECT_TRUE(m_log.empty());
    m_drawing.AddLine(line);
}

// The boxes of the lines spanning cells are kept between draws: a window
// draw still sees a point moved and a vertex added since the last one.
TEST_F(DrawingIndexTest, WindowDrawSeesSpanningLinesMovedSinceTheLastDraw) {
    Discrete* a = m_build.Point(500, 500);
    Discrete* b = m_build.Point(3500, 500);
    Linear* line = m_build.Line({a, b}, "long");
    const WorldWindow window{1400, 600, 1600, 400};
    auto drawn = [&] {
        m_log.clear();
        m_drawing.DrawRegion(window);
        return std::count(m_log.begin(), m_log.end(), "long");
    };
    EXPECT_EQ(drawn(), 1);
    EXPECT_EQ(drawn(), 1);
    // Both ends moved north of the window, the line left filed where it was.
    a->GetLocation()->SetXY(500, 2500);
    b->GetLocation()->SetXY(3500, 2500);
    EXPECT_EQ(drawn(), 0);
    // A vertex added south of the window brings it back.
    Location south(2000, 300);
    line->AddVertex(&south);
    EXPECT_EQ(drawn(), 1);
    line->ClearVertices();
    EXPECT_EQ(drawn(), 0);
    line->AddVertex(a->GetLocation());
    line->AddVertex(b->GetLocation());
}

// Window and full draws on a small scattered drawing: each feature filed in
// a cell the window covers, and each spanning line whose vertex box meets
// the window, is drawn exactly once; nothing else is. A full draw draws
// everything once. Points move between draws.
TEST_F(DrawingIndexTest, WindowAndFullDrawsDrawWhatMeetsTheirCellsOnce) {
    uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 4000u) + 0.5;
    };
    std::vector<Discrete*> points;
    for (int i = 0; i < 120; ++i)
        points.push_back(m_build.Point(next(), next(), "P" + std::to_string(i)));
    std::vector<Linear*> lines;
    for (int i = 0; i < 60; ++i) {
        const size_t start = static_cast<size_t>(i) * 2;
        const int vertices = 2 + i % 4;
        Linear* line = new RecordingLine(m_log, "L" + std::to_string(i));
        for (int v = 0; v < vertices; ++v) {
            Discrete* point = points[(start + static_cast<size_t>(v) * 7) % points.size()];
            line->AddVertex(point->GetLocation());
            point->AttachLine(line);
        }
        m_drawing.AddLine(line);
        lines.push_back(line);
    }
    // The cells each feature was filed in, taken before anything moves.
    auto cellsOf = [](const Linear& line) {
        std::vector<int32_t> keys;
        GridCode::CollectLineCells(line, keys);
        return keys;
    };
    std::vector<std::vector<int32_t>> lineCells;
    for (Linear* line : lines) lineCells.push_back(cellsOf(*line));
    std::vector<int32_t> pointCells;
    for (Discrete* point : points) {
        double x = 0, y = 0;
        point->GetLocation(x, y);
        pointCells.push_back(GridCode::KeyOf(x, y));
    }
    auto covers = [](const WorldWindow& w, int32_t key) {
        for (int32_t cx = GridCode::CellCode(w.left); cx <= GridCode::CellCode(w.right); ++cx)
            for (int32_t cy = GridCode::CellCode(w.bottom); cy <= GridCode::CellCode(w.top); ++cy)
                if (GridCode::KeyOfCodes(cx, cy) == key) return true;
        return false;
    };
    auto expected = [&](const WorldWindow& w) {
        DrawLog names;
        for (size_t i = 0; i < lines.size(); ++i) {
            bool meets = std::any_of(lineCells[i].begin(), lineCells[i].end(),
                                     [&](int32_t key) { return covers(w, key); });
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!meets && lineCells[i].size() > 1 && lines[i]->GetVertexExtent(x1, y1, x2, y2))
                meets = x1 <= w.right && x2 >= w.left && y1 <= w.top && y2 >= w.bottom;
            if (meets) names.push_back("L" + std::to_string(i));
        }
        for (size_t i = 0; i < points.size(); ++i)
            if (covers(w, pointCells[i])) names.push_back("P" + std::to_string(i));
        std::sort(names.begin(), names.end());
        return names;
    };
    const WorldWindow windows[] = {
        {1200, 1700, 1700, 1200}, {900, 2100, 2100, 900}, {0, 500, 500, 0}, {3100, 3900, 3900, 3100},
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (const WorldWindow& w : windows) {
            m_log.clear();
            ASSERT_EQ(m_drawing.DrawRegion(w), 1);
            std::sort(m_log.begin(), m_log.end());
            EXPECT_EQ(m_log, expected(w)) << w.left << "," << w.bottom;
        }
        m_log.clear();
        ASSERT_EQ(m_drawing.Draw(), 1);
        EXPECT_EQ(m_log.size(), lines.size() + points.size());
        std::sort(m_log.begin(), m_log.end());
        EXPECT_EQ(std::adjacent_find(m_log.begin(), m_log.end()), m_log.end());
        // Points move within their cells, as a re-computation moves stations.
        for (size_t i = 0; i < points.size(); i += 3) {
            double x = 0, y = 0;
            points[i]->GetLocation(x, y);
            const double nx = std::floor(x / 1000) * 1000 + std::fmod(x * 7 + 13, 1000);
            points[i]->GetLocation()->SetXY(nx, y);
        }
    }
}

TEST_F(DrawingIndexTest, FullDrawDrawsEachLineOncePerPass) {
    Discrete* a = m_build.Point(500, 500, "a");
    Discrete* b = m_build.Point(3500, 1500, "b");
    Discrete* c = m_build.Point(-500, 2500, "c");
    Linear* line = m_build.Line({a, b, c}, "abc");
    EXPECT_EQ(m_drawing.Draw(), 1);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "abc"), 1);
    EXPECT_EQ(m_log.size(), 4u);
    const uint32_t pass = m_ws.GetDrawPass();
    EXPECT_EQ(line->GetDrawStamp(), pass);
    // The pass counter does not wrap at 1000: 1000 passes later the line
    // is drawn again.
    for (int i = 0; i < 999; ++i) m_ws.NextDrawPass();
    m_log.clear();
    m_drawing.Draw();
    EXPECT_EQ(m_ws.GetDrawPass(), pass + 1000);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "abc"), 1);
}

TEST_F(DrawingIndexTest, EscStopsTheDrawLeavingLaterStamps) {
    std::vector<Linear*> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back(m_build.Line({m_build.Point(i * 1000 + 10, 10), m_build.Point(i * 1000 + 20, 10)},
                                     "L" + std::to_string(i)));
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EscapeView view;
        view.m_container = &m_drawing;
        view.m_escapeAt = n + 1;  // Esc waits after the n-th feature
        m_log.clear();
        m_drawing.Show().points = 0;
        EXPECT_EQ(m_drawing.Draw(), 0);
        ASSERT_EQ(m_log.size(), static_cast<size_t>(n));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lines[i]->GetDrawStamp() == m_ws.GetDrawPass(), i < n) << i;
    }
}

TEST_F(DrawingIndexTest, WindowDrawOfAnotherDrawingUsesItsOwnCells) {
    m_build.Point(500, 500, "mine");
    GraphicContainer shown("SHOWN");
    DrawingBuilder other(shown, &m_log);
    other.Point(500, 500, "shown");
    RecordingDrawingView view;
    view.m_container = &shown;
    m_log.clear();
    m_drawing.DrawRegion({0, 1000, 1000, 0});
    EXPECT_EQ(m_log, (DrawLog{"mine"}));
}

TEST_F(DrawingIndexTest, ExtentCountsPointsAndTextsNotLines) {
    double x1 = 1, y1 = 1, x2 = 1, y2 = 1;
    GraphicContainer lines("LINES");
    auto* line = new Linear;
    Location a(100, 100), b(2000, 3000);
    line->AddVertex(&a);
    line->AddVertex(&b);
    lines.AddLine(line);
    lines.ComputeExtent(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({0, 0, 0, 0}));
    m_build.Point(-10, 20);
    m_build.Point(30, -40);
    m_drawing.ComputeExtent(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({-10, -40, 30, 20}));
}

// The passes again with the real features on the recording device: a
// polyline filed in three cells and a segment crossing the window from
// cells outside it each go to the device once per draw.
class RealFeaturePassTest : public DrawingFeatureTest {};

TEST_F(RealFeaturePassTest, EachFeatureOncePerDraw) {
    using Kind = RecordedDeviceCall::Kind;
    std::vector<Discrete*> points{m_build.Point(500, 5500), m_build.Point(3500, 6500),
                                  m_build.Point(-500, 7500), m_build.Point(500, 500),
                                  m_build.Point(3500, 500)};
    for (Discrete* p : points) p->SetTypeCode(15);
    m_build.Line({points[0], points[1], points[2]});
    m_build.Line({points[3], points[4]});
    m_drawing.Show().geometry = 0;
    struct Case {
        const char* name;
        bool full;
        size_t polylines;
        size_t segments;
        size_t markers;
    };
    const Case cases[] = {
        {"full", true, 1, 1, 5},
        {"window", false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int pass = 0; pass < 2; ++pass) {
            m_device->m_calls.clear();
            ASSERT_EQ(c.full ? m_drawing.Draw() : m_drawing.DrawRegion({1400, 600, 1600, 400}), 1);
            EXPECT_EQ(m_device->CountOf(Kind::DrawPolyline), c.polylines);
            EXPECT_EQ(m_device->CountOf(Kind::DrawLine), c.segments);
            EXPECT_EQ(m_device->CountOf(Kind::SetLineEndMarkers), c.segments);
            EXPECT_EQ(m_device->CountOf(Kind::DrawStyledPoint), c.markers);
        }
    }
    ExpectSound();
}


// Cells are found by key through a table made again as the drawing grows:
// every cell filed stays the one found, one cell a key, across the growth.
TEST_F(DrawingIndexTest, CellsAreFoundByKeyAcrossGrowth) {
    std::vector<Discrete*> points;
    for (int i = 0; i < 3000; ++i) {
        const double x = 500.0 + 1000.0 * (i % 97) - 40000.0;
        const double y = 500.0 + 1000.0 * (i / 97) - 20000.0;
        points.push_back(m_drawing.AddPointAt(x, y));
        // A second point in a cell filed before.
        if (i % 5 == 0) points.push_back(m_drawing.AddPointAt(x + 1.0, y + 1.0));
    }
    EXPECT_EQ(m_drawing.GetCells().size(), 3000u);
    for (Discrete* point : points) {
        double x = 0.0, y = 0.0;
        point->GetLocation(x, y);
        const int32_t key = GridCode::KeyOf(x, y);
        GridCode* cell = m_drawing.FindCell(key);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(m_drawing.GetCell(key), cell);
        EXPECT_EQ(cell->GetKey(), key);
        EXPECT_TRUE(cell->Points().Contains(point));
    }
    EXPECT_EQ(m_drawing.GetCells().size(), 3000u);
    EXPECT_TRUE(DrawingFaults(m_drawing).empty());
}

// The exact-place index answers what a search at tolerance 0 answers: the
// first point at a place, -0 and +0 one place, none where none stands,
// whatever the table's growth.
TEST_F(DrawingIndexTest, ExactPlacesFoundAsTheIndexGrows) {
    Discrete* first = m_drawing.AddPointAt(0.0, -0.0);
    m_drawing.AddPointAt(0.0, 0.0);  // the same place, filed later
    ExactPointIndex places(m_drawing);
    EXPECT_EQ(places.Find(-0.0, 0.0), first->GetLocation());
    std::vector<Location*> made;
    for (int i = 0; i < 5000; ++i) {
        const double x = 400000.0 + 0.125 * i;
        const double y = 300000.0 - 0.25 * (i % 13);
        int makes = 0;
        Location* location = places.FindOrMake(x, y, [&] {
            ++makes;
            return m_drawing.AddPointAt(x, y)->GetLocation();
        });
        EXPECT_EQ(makes, 1);
        made.push_back(location);
        // Found, not made, a second time.
        EXPECT_EQ(places.FindOrMake(x, y, [] { return static_cast<Location*>(nullptr); }), location);
    }
    for (int i = 0; i < 5000; ++i) {
        const double x = 400000.0 + 0.125 * i;
        const double y = 300000.0 - 0.25 * (i % 13);
        EXPECT_EQ(places.Find(x, y), made[i]) << i;
        EXPECT_EQ(places.Find(x, y + 0.001), nullptr) << i;
    }
    EXPECT_EQ(places.Find(std::nan(""), 0.0), nullptr);
    EXPECT_EQ(places.Find(0.0, 0.0), first->GetLocation());
}

// A point's lines, one held in place and more on the heap, kept in the
// order they came as lines come and go, against a plain list doing the
// same.
TEST_F(DrawingIndexTest, AttachedLinesKeepTheirOrderAsAListWould) {
    std::vector<std::unique_ptr<Linear>> lines;
    for (int i = 0; i < 12; ++i) lines.push_back(std::make_unique<Linear>());
    Discrete point(10.0, 20.0);
    std::vector<Linear*> model;
    std::mt19937 random(112);
    for (int step = 0; step < 4000; ++step) {
        Linear* line = lines[random() % lines.size()].get();
        const bool held = std::find(model.begin(), model.end(), line) != model.end();
        if (random() % 2) {
            point.AttachLine(line);
            if (!held) model.push_back(line);
        } else {
            EXPECT_EQ(point.DetachLine(line), held ? 1 : 0);
            if (held) model.erase(std::find(model.begin(), model.end(), line));
        }
        if (step % 500 == 0) {
            point.ClearAttachedLines();
            model.clear();
        }
        const AttachedLines& attached = point.GetAttachedLines();
        ASSERT_EQ(attached.size(), model.size()) << step;
        EXPECT_TRUE(attached == model) << step;
        EXPECT_EQ(std::vector<Linear*>(attached), model);
        if (!model.empty()) {
            EXPECT_EQ(attached.front(), model.front());
            EXPECT_EQ(attached.back(), model.back());
        }
        const AttachedLines copy = attached;
        EXPECT_TRUE(copy == model);
    }
    point.ClearAttachedLines();
}


// A cell's list, searched while short and indexed once long, answers as a
// plain list in order would: adds refused when present, removals leaving
// the others in order, positions growing with the order, across growth
// past the index and compaction after many removals.
TEST_F(DrawingIndexTest, FeatureListsAnswerAsAPlainListAcrossGrowthAndCompaction) {
    std::vector<std::unique_ptr<Linear>> pool;
    for (int i = 0; i < 300; ++i) pool.push_back(std::make_unique<Linear>());
    FeatureList<Linear> list;
    std::vector<Linear*> model;
    std::mt19937 random(1121);
    for (int step = 0; step < 20000; ++step) {
        // Grows to a few hundred, then shrinks, then grows again.
        const bool growing = (step / 2500) % 2 == 0;
        Linear* line = pool[random() % (growing ? pool.size() : 120)].get();
        const bool held = std::find(model.begin(), model.end(), line) != model.end();
        if (random() % 4 != 0 && growing) {
            EXPECT_EQ(list.Add(line), !held);
            if (!held) model.push_back(line);
        } else {
            EXPECT_EQ(list.Remove(line), held);
            if (held) model.erase(std::find(model.begin(), model.end(), line));
        }
        EXPECT_FALSE(list.Add(nullptr));
        ASSERT_EQ(list.Count(), model.size()) << step;
        EXPECT_EQ(list.Empty(), model.empty());
        if (step % 97 == 0) {
            EXPECT_EQ(list.Items(), model) << step;
            for (size_t i = 1; i < model.size(); ++i)
                EXPECT_LT(list.OrderOf(model[i - 1]), list.OrderOf(model[i]));
            for (const auto& each : pool)
                EXPECT_EQ(list.Contains(each.get()),
                          std::find(model.begin(), model.end(), each.get()) != model.end());
        }
    }
    EXPECT_THROW(list.OrderOf(nullptr), std::out_of_range);
    const uint64_t edits = list.Edits();
    list.Clear();
    EXPECT_GT(list.Edits(), edits);
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.Contains(pool[0].get()));
    EXPECT_TRUE(list.Add(pool[0].get()));
}

}  // namespace
