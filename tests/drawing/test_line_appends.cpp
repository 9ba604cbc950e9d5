// Appending vertices to a line from coordinates: reusing the point that is
// there (in the drawing or shown over it) or making one, the frame-line
// pairs, restyling a line's points and breaking a line into its end pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "plan/GraphicText.h"
#include "support/DrawingBuilder.h"
#include "support/FeatureFixture.h"
#include "support/RecordingOutputDevice.h"

namespace {

using LineAppendTest = DrawingFeatureTest;

// Tests how a line gains vertices from coordinates, how its points are restyled and how it is
// broken into end pieces. The helpers at the top read a drawing back by walking its grid cells:
// points are listed as often as they are filed, while lines and texts, which may lie in several
// cells, are gathered once through FiledOnce. The tests compare Location addresses to tell a
// reused point from a new one at the same place. Where a drawing was changed, they end by checking
// that it is still consistent.
std::vector<Discrete*> PointsFiledIn(const GraphicContainer& drawing) {
    std::vector<Discrete*> points;
    for (const auto& [key, cell] : drawing.GetCells())
        for (Discrete* p : cell->Points().Items()) points.push_back(p);
    return points;
}

// Each feature once, however many cells file it.
template <typename T, typename ListOf>
std::vector<T*> FiledOnce(const GraphicContainer& drawing, ListOf list) {
    // Keeps the order in which the cells first show an item. The search through the whole result
    // for each item is slow on large drawings but fine for the handful a test makes.
    std::vector<T*> items;
    for (const auto& [key, cell] : drawing.GetCells())
        for (T* item : list(*cell).Items())
            if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    return items;
}

std::vector<GraphicText*> TextsFiledIn(const GraphicContainer& drawing) {
    // The auto& return type hands back the cell's own list; with a plain auto the lambda would try
    // to return a copy of it.
    return FiledOnce<GraphicText>(drawing, [](const GridCode& c) -> auto& { return c.Texts(); });
}

std::vector<Linear*> LinesFiledIn(const GraphicContainer& drawing) {
    return FiledOnce<Linear>(drawing, [](const GridCode& c) -> auto& { return c.Lines(); });
}

// ASSERT_NE leaves this helper and not the calling test, so a caller that goes on to use the
// pointer needs its own check.
void ExpectAt(const Location* location, double x, double y, double tolerance = 1e-9) {
    ASSERT_NE(location, nullptr);
    double lx = 0, ly = 0;
    location->GetXY(lx, ly);
    EXPECT_NEAR(lx, x, tolerance);
    EXPECT_NEAR(ly, y, tolerance);
}

TEST_F(LineAppendTest, GetOrCreatePointAtFindsHereThenCopiesFromAnOverlay) {
    GraphicContainer overlay{"OVER"};
    DrawingBuilder overBuild{overlay};
    Discrete* own = m_build.Point(100, 100);
    overBuild.Point(500, 500);
    m_view->m_overlays = {&overlay};
    m_view->m_pickTolerance = 1.0;
    m_drawing.SetCurrentPointType(7);

    double x = 100.5, y = 99.5;
    Location* found = nullptr;
    // The place asked for is about 0.71 from the drawing's own point, inside the tolerance of 1.0.
    // A result of 0 means a point was found and 1 means there was none.
    EXPECT_EQ(m_drawing.GetOrCreatePointAt(x, y, found, 1.0), 0);
    EXPECT_EQ(found, own->GetLocation());

    x = 800, y = 800;
    EXPECT_EQ(m_drawing.GetOrCreatePointAt(x, y, found, 1.0), 1);
    // The pointer still held the earlier hit, so this also shows that a miss resets it.
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(PointsFiledIn(m_drawing).size(), 1u);

    // Only in the overlay: copied into the edited drawing at its place.
    x = 500.4, y = 499.8;
    // The last argument is 0.0 here, yet the overlay's point about 0.45 away is still taken. The
    // coordinates are passed by reference and come back moved onto that point.
    ASSERT_EQ(m_drawing.GetOrCreatePointAt(x, y, found, 0.0), 0);
    ExpectAt(found, 500, 500);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 500);
    auto* copy = dynamic_cast<Discrete*>(found->GetPointFeature());
    ASSERT_NE(copy, nullptr);
    // The copy takes the edited drawing's current point type, set to 7 above, and the overlay
    // keeps its one point.
    EXPECT_EQ(copy->GetTypeCode(), 7);
    EXPECT_EQ(copy->GetColor(), 1);
    EXPECT_EQ(PointsFiledIn(m_drawing).size(), 2u);
    EXPECT_EQ(PointsFiledIn(overlay).size(), 1u);
    ExpectSound();
}

TEST_F(LineAppendTest, AppendSnappedPointReusesOrMakesAPointAndDrawsTheSegment) {
    Discrete* a = m_build.Point(0, 0);
    m_view->m_pickTolerance = 0.5;
    m_drawing.SetCurrentPointType(9);
    Linear line;
    line.AppendVertex(a->GetLocation());
    // Sets the start of the incremental drawing, so that the next vertex appended has something to
    // be joined to.
    line.DrawIncremental(a->GetLocation());

    // About 0.36 from A and so within the pick tolerance of 0.5. A becomes a vertex for the second
    // time; the repeat is kept, not dropped.
    ASSERT_EQ(line.AppendSnappedPoint(0.3, 0.2), 1);  // onto A again
    ASSERT_EQ(line.AppendSnappedPoint(40, 0), 1);     // nothing there
    line.DrawIncremental(nullptr);

    const auto& v = line.GetVertices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1], a->GetLocation());
    ExpectAt(v[2], 40, 0);
    auto* made = dynamic_cast<Discrete*>(v[2]->GetPointFeature());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeCode(), 9);
    EXPECT_EQ(PointsFiledIn(m_drawing).size(), 2u);
    // One segment for each append, including the one from A to itself, which has no length.
    EXPECT_EQ(m_device->CountOf(RecordedDeviceCall::Kind::DrawLine), 2u);
    ExpectSound();
}

// With no drawing shown there is nowhere to look for a point or to file a new one, so the call
// returns 0 and the line stays empty.
TEST_F(LineAppendTest, AppendSnappedPointNeedsAnActiveDrawing) {
    m_view->ShowDrawing(nullptr);
    Linear line;
    EXPECT_EQ(line.AppendSnappedPoint(1, 1), 0);
    EXPECT_TRUE(line.GetVertices().empty());
}

TEST_F(LineAppendTest, AppendPointAtReusesOnlyAnExactPoint) {
    Discrete* a = m_build.Point(10, 10);
    Linear line;
    ASSERT_EQ(line.AppendPointAt(m_drawing, 15, 10, 10), 1);
    // Just 0.001 away from A, which is enough for a new point; unlike AppendSnappedPoint, no pick
    // tolerance is applied.
    ASSERT_EQ(line.AppendPointAt(m_drawing, 15, 10.001, 10), 1);
    const auto& v = line.GetVertices();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], a->GetLocation());
    EXPECT_NE(v[1], a->GetLocation());
    auto* made = dynamic_cast<Discrete*>(v[1]->GetPointFeature());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeCode(), 15);
    // Not filed: the caller files it.
    EXPECT_EQ(PointsFiledIn(m_drawing).size(), 1u);
    EXPECT_EQ(made->GetAttachedLines(), std::vector<Linear*>{&line});
    // Done before the check, which would otherwise look at a drawing that does not hold the line's
    // new point.
    m_drawing.AddPoint(made);
    ExpectSound();
}

TEST_F(LineAppendTest, AppendPointAtColoursTheHighMarkCodes) {
    // Codes 81 to 99 have colours of their own: 0 or 3 for the codes listed so, 1 for 81, 89 and
    // 99. The neighbours 80 and 100 get the ordinary point colour and so pin both ends of the
    // range.
    struct Case {
        uint8_t code;
        uint8_t color;
    } cases[] = {{86, 0}, {87, 0}, {95, 0}, {96, 0}, {98, 0}, {90, 3}, {93, 3},
                 {81, 1}, {89, 1}, {99, 1}, {80, kPointColor}, {100, kPointColor}};
    double x = 0;
    for (const auto& c : cases) {
        // Cast because a uint8_t would be printed as a character instead of a number.
        SCOPED_TRACE(static_cast<int>(c.code));
        Linear line;
        // Moving x on by 10 gives each case a place of its own, so no case can pick up a point
        // made by another.
        line.AppendPointAt(m_drawing, c.code, x += 10, 0);
        // AppendPointAt does not file the point it makes, so the test has to delete it.
        std::unique_ptr<Discrete> made(
            dynamic_cast<Discrete*>(line.GetVertices().front()->GetPointFeature()));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetColor(), c.color);
    }
}

TEST_F(LineAppendTest, AppendNewVertexFilesTwoAnchoredTypeZeroPoints) {
    GraphicContainer sheet{"SHEET"};
    auto* line = new Linear;
    // The two coordinate pairs are the ends of a segment, and the last argument becomes the anchor
    // code of both points. They are filed in the sheet passed in, not in the drawing on show,
    // which must stay empty.
    ASSERT_EQ(line->AppendNewVertex(0, 0, 0, 100, sheet, 3), 1);
    sheet.AddLine(line);
    const auto& v = line->GetVertices();
    ASSERT_EQ(v.size(), 2u);
    ExpectAt(v[0], 0, 0);
    ExpectAt(v[1], 0, 100);
    for (const Location* vertex : v) {
        auto* p = dynamic_cast<Discrete*>(vertex->GetPointFeature());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetTypeCode(), 0);
        EXPECT_EQ(p->GetAnchorCode(), 3);
    }
    EXPECT_EQ(PointsFiledIn(sheet).size(), 2u);
    EXPECT_TRUE(PointsFiledIn(m_drawing).empty());
    EXPECT_EQ(m_device->CountOf(RecordedDeviceCall::Kind::DrawLine), 1u);
    EXPECT_TRUE(DrawingFaults(sheet).empty());
    // Incremental drawing was ended: a new start draws nothing.
    Location other(5, 5);
    line->DrawIncremental(&other);
    line->DrawIncremental(nullptr);
    EXPECT_EQ(m_device->CountOf(RecordedDeviceCall::Kind::DrawLine), 1u);
}

TEST_F(LineAppendTest, SetVertexPointStyleLabelsEachPointOnce) {
    Discrete* a = m_build.Point(0, 0);
    Discrete* p = m_build.Point(50, 0);
    Discrete* b = m_build.Point(50, 50);
    // With p in the list twice, a plain walk over the vertices would label it twice; three texts
    // for four vertices show that it does not.
    Linear* line = m_build.Line({a, p, p, b});  // as a join leaves it
    line->SetVertexPointStyle(5, 2);
    for (Discrete* point : {a, p, b}) {
        EXPECT_EQ(point->GetTypeCode(), 5);
        EXPECT_EQ(point->GetColor(), 2);
    }
    const auto texts = TextsFiledIn(m_drawing);
    ASSERT_EQ(texts.size(), 3u);
    for (const GraphicText* t : texts) {
        std::string text;
        t->GetText(text);
        EXPECT_EQ(text, " P ");
    }
    ExpectSound();
}

TEST_F(LineAppendTest, BreakLeavesAThirdAtEachEnd) {
    Discrete* a = m_build.Point(0, 0);
    Discrete* b = m_build.Point(30, 0);
    Linear* line = m_build.Line({a, b});
    line->SetTypeCode(52);
    line->SetColor(4);
    line->SetWidth(7);
    ASSERT_EQ(line->Break(m_drawing), 1);

    std::vector<Linear*> pieces;
    // Compares addresses alone, so the pieces are picked out whether or not the original is still
    // filed.
    for (Linear* l : LinesFiledIn(m_drawing))
        if (l != line) pieces.push_back(l);
    ASSERT_EQ(pieces.size(), 2u);
    // The line is 30 long, so a third is 10: one piece runs from a to x = 10, the other from b
    // back to x = 20. Each starts on the original end point's own Location, not on a copy, which
    // is how the loop below finds it.
    struct Want {
        Location* start;
        double x;
    } wants[] = {{a->GetLocation(), 10.0}, {b->GetLocation(), 20.0}};
    for (const auto& want : wants) {
        SCOPED_TRACE(want.x);
        const Linear* piece = nullptr;
        for (const Linear* l : pieces)
            if (l->GetVertices().front() == want.start) piece = l;
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(piece->GetVertices().size(), 2u);
        // The bearing goes through packed seconds.
        ExpectAt(piece->GetVertices()[1], want.x, 0, 1e-5);
        EXPECT_EQ(piece->GetTypeCode(), 52);
        EXPECT_EQ(piece->GetColor(), 4);
        // Type and colour are taken over from the line, but the width is not: 7 becomes 3.
        EXPECT_EQ(piece->GetWidth(), 3);
    }
    ExpectSound();
}

// A line without vertices has no ends to start from, so Break returns 0 and files no pieces.
TEST_F(LineAppendTest, BreakNeedsEndPoints) {
    Linear line;
    EXPECT_EQ(line.Break(m_drawing), 0);
    EXPECT_TRUE(LinesFiledIn(m_drawing).empty());
}

}  // namespace
