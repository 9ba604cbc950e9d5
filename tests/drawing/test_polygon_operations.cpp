// The polygon operations on the scripted drawing window: which points and
// texts each takes, what it does to them, and that the drawing stays filed
// soundly afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/PolygonOperations.h"
#include "model/Attribute.h"
#include "model/AutoSave.h"
#include "model/Workspace.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "support/RecordingClipboard.h"
#include "support/ScriptedCadScene.h"

namespace {

// Runs the polygon operations from input to result. A test builds points, lines and texts, queues
// picks in the view's script and answers in the message service, then calls the operation and
// looks at what stayed in the grid cells, what is held as deleted and what was asked. Inputs are
// taken in the order queued, so a script has to be complete before the call that reads it. The
// rotation fixture adds a base point and a second point to turn about it. The label fixture makes
// the wanted labels in a second container and compares both sets as sorted records.
class PolygonOpsTest : public ScriptedCadTest {
protected:
    // The picks of a polygon through the corners, closed by a cancel.
    void ScriptPolygon(std::initializer_list<WorldPoint> corners) {
        // The leading 1 marks an accepted pick and a leading 0 a cancel. Entries are appended, so
        // a test can push further inputs behind the polygon and a later stage of the same
        // operation will read them.
        for (const WorldPoint& c : corners) m_view->m_script.push_back({1, c.x, c.y});
        m_view->m_script.push_back({0});
    }
    // The first pick is (x1, y1) and the closing corner is not repeated; the cancel closes the
    // outline.
    void ScriptSquare(double x1, double y1, double x2, double y2) {
        ScriptPolygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
    }
    // The corners of a text box at the axis-aligned extremes.
    struct Extent {
        double minX, minY, maxX, maxY;
    };
    static Extent ExtentOf(const GraphicText& text) {
        // The seeds lie far outside the drawing so that the first corner replaces all four. For a
        // box without corners they would come back as they are, with the minimum above the
        // maximum.
        Extent e{1e300, 1e300, -1e300, -1e300};
        for (const WorldPoint& c : text.GetBox()) {
            e.minX = std::min(e.minX, c.x);
            e.minY = std::min(e.minY, c.y);
            e.maxX = std::max(e.maxX, c.x);
            e.maxY = std::max(e.maxY, c.y);
        }
        return e;
    }
    // A triangle holding three corners of an upright text's box but not
    // its top-right one.
    void ScriptThreeCorners(const GraphicText& text) {
        const Extent e = ExtentOf(text);
        const double w = e.maxX - e.minX;
        const double h = e.maxY - e.minY;
        // Measured from the right angle, a corner is inside while its two offsets add up to less
        // than the leg. For w = 20 and h = 4 the leg is 24: the bottom-left corner gives 2, the
        // bottom-right 22 and the top-left 6, all inside, while the top-right gives 26 and stays
        // out. Half the shorter side keeps that margin for any box with width and height.
        const double leg = std::max(w, h) + 2.0 + std::min(w, h) / 2.0;
        // The right angle is picked first and is also the lower-left corner; the move test expects
        // the clipboard's reference point there.
        ScriptPolygon({{e.minX - 1, e.minY - 1}, {e.minX - 1 + leg, e.minY - 1},
                       {e.minX - 1, e.minY - 1 + leg}});
    }
    // All cells are searched, not just the one under the text's position, because a text whose box
    // crosses a cell edge is filed in more than one cell.
    bool Filed(const GraphicText* text) const {
        return std::any_of(m_drawing.GetCells().begin(), m_drawing.GetCells().end(),
                           [text](const auto& c) { return c.second->Texts().Contains(text); });
    }
    bool Filed(const Discrete* point) const {
        return std::any_of(m_drawing.GetCells().begin(), m_drawing.GetCells().end(),
                           [point](const auto& c) { return c.second->Points().Contains(point); });
    }
    // The filing faults against every text's box as measured now, so that a
    // text left filed by an old box shows.
    std::vector<std::string> Faults() {
        // Measuring again changes the texts themselves, so a test that needs a box as the
        // operation left it must read it before calling this.
        for (GraphicText* text : InventoryOf(m_drawing).texts) text->UpdateExtent();
        return DrawingFaults(m_drawing);
    }
    static WorldPoint Where(const Discrete* point) {
        WorldPoint at;
        point->GetLocation(at.x, at.y);
        return at;
    }
    // Counts over all calls recorded so far. A test running several operations either expects the
    // running total or clears the recorded calls between runs.
    size_t Questions() const {
        const auto texts = m_messages.Texts();
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), "Are You Sure !"));
    }
};

// ---- Points -----------------------------------------------------------------

TEST_F(PolygonOpsTest, DeletePointsAsksFirstAndKeepsThemForUndelete) {
    Discrete* a = m_build.Point(100, 100);
    Discrete* b = m_build.Point(110, 100);
    Discrete* out = m_build.Point(300, 100);
    // With b inside and the far end outside, this line keeps one vertex after the deletion, too
    // few for a line. The three-point line below also comes down to its one outside vertex.
    Linear* twoPoint = m_build.Line({b, out});
    Linear* three = m_build.Line({a, b, out});

    ScriptSquare(50, 50, 150, 150);
    // No answer is queued here, and the deletion goes through, so the message service's default
    // answer counts as yes.
    EXPECT_EQ(m_drawing.ApplyToPolygon(kPolygonDeletePoints), 1);
    EXPECT_EQ(m_drawing.GetOperationCode(), kPolygonDeletePoints);
    EXPECT_EQ(Questions(), 1u);
    EXPECT_FALSE(Filed(a));
    EXPECT_FALSE(Filed(b));
    EXPECT_TRUE(Filed(out));
    EXPECT_TRUE(m_drawing.HoldsDeleted(a));
    EXPECT_TRUE(m_drawing.HoldsDeleted(b));
    // The two-point line went with its point; the longer one lost two
    // vertices and then went too.
    EXPECT_TRUE(m_drawing.HoldsDeleted(twoPoint));
    EXPECT_TRUE(m_drawing.HoldsDeleted(three));
    EXPECT_TRUE(Faults().empty());
}

TEST_F(PolygonOpsTest, AnyCodeNotListedDeletesPointsAndNoLeavesAllAsItWas) {
    for (int16_t code : {int16_t(50), int16_t(7), int16_t(300)}) {
        // A fresh point is needed on each pass, since the second run of the pass before deleted
        // the last one.
        Discrete* p = m_build.Point(100, 100);
        // One answer is queued for two runs. The first run takes the No and leaves the point; the
        // second finds the queue used up and gets the default yes.
        m_messages.m_answers = {kNo};
        ScriptSquare(50, 50, 150, 150);
        // A declined question still returns 1. The result tells that the operation was run on a
        // selection, not that anything was changed.
        EXPECT_EQ(m_drawing.ApplyToPolygon(code), 1) << code;
        EXPECT_TRUE(Filed(p)) << code;
        ScriptSquare(50, 50, 150, 150);
        EXPECT_EQ(m_drawing.ApplyToPolygon(code), 1) << code;
        EXPECT_FALSE(Filed(p)) << code;
    }
}

TEST_F(PolygonOpsTest, AdjacentPointsAndTextsOfOneCellAllGo) {
    // The three neighbours lie in one cell and so in one list. Removing an entry while walking
    // that list can skip the one after it, which would leave the middle or last point filed.
    Discrete* p1 = m_build.Point(100, 100);
    Discrete* p2 = m_build.Point(101, 100);
    Discrete* p3 = m_build.Point(102, 100);
    ScriptSquare(50, 50, 150, 150);
    m_drawing.ApplyToPolygon(kPolygonDeletePoints);
    EXPECT_FALSE(Filed(p1));
    EXPECT_FALSE(Filed(p2));
    EXPECT_FALSE(Filed(p3));

    GraphicText* t1 = m_build.Text("AB", 100, 100);
    GraphicText* t2 = m_build.Text("CD", 100, 110);
    GraphicText* t3 = m_build.Text("EF", 100, 120);
    ScriptSquare(50, 50, 150, 150);
    m_drawing.ApplyToPolygon(kPolygonDeleteTexts);
    EXPECT_FALSE(Filed(t1));
    EXPECT_FALSE(Filed(t2));
    EXPECT_FALSE(Filed(t3));
    EXPECT_TRUE(m_drawing.HoldsDeleted(t2));
    EXPECT_TRUE(Faults().empty());
}

TEST_F(PolygonOpsTest, APolygonOverNoCellAnswersNoughtButAutoLabelRuns) {
    m_build.Point(100, 100);
    // The fourth corner repeats the first, so the count of 4 passed below includes the closing
    // corner of a triangle.
    const std::vector<double> x = {5000, 5100, 5100, 5000};
    const std::vector<double> y = {5000, 5000, 5100, 5000};
    for (int16_t code : {int16_t(20), int16_t(21), int16_t(22), int16_t(31), int16_t(50),
                         int16_t(65), int16_t(90), int16_t(91), int16_t(200)}) {
        // The direct call takes its operation from the code stored on the drawing, so the code has
        // to be set first; ApplyToPolygon stores it itself.
        m_drawing.SetOperationCode(code);
        EXPECT_EQ(m_drawing.ApplyPolygonOperation(x, y, 4), 0) << code;
    }
    EXPECT_EQ(Questions(), 0u);
    // The corners were handed over as arrays and no cell was selected, so the view must not have
    // been asked for any input.
    EXPECT_TRUE(m_view->m_inputs.empty());
    m_drawing.SetOperationCode(kPolygonAutoLabel);
    EXPECT_EQ(m_drawing.ApplyPolygonOperation(x, y, 4), 1);
}

TEST_F(PolygonOpsTest, ACancelledPolygonRunsNothing) {
    Discrete* p = m_build.Point(100, 100);
    // Two corners and a cancel do not enclose anything, so the pick is abandoned and the operation
    // returns 0 before asking. The same cancel after three corners closes the polygon.
    m_view->m_script = {{1, 50, 50}, {1, 150, 50}, {0}};
    EXPECT_EQ(m_drawing.ApplyToPolygon(kPolygonDeletePoints), 0);
    EXPECT_TRUE(Filed(p));
    EXPECT_EQ(Questions(), 0u);
}

TEST_F(PolygonOpsTest, SetPointTypeGivesTheCurrentTypeAndColourInsideOnly) {
    Discrete* in = m_build.Point(100, 100);
    Discrete* out = m_build.Point(300, 100);
    // The new type and colour come from the drawing's current settings, not from arguments, so
    // they are set before the call. PolygonChangeTypes likewise uses the operation code already
    // stored.
    m_drawing.SetCurrentPointType(7);
    m_drawing.SetCurrentPointColor(5);
    m_drawing.SetOperationCode(kPolygonSetPointType);
    ScriptSquare(50, 50, 150, 150);
    EXPECT_EQ(m_drawing.PolygonChangeTypes(), 1);
    EXPECT_EQ(in->GetTypeCode(), 7);
    EXPECT_EQ(in->GetColor(), 5);
    EXPECT_NE(out->GetTypeCode(), 7);
    EXPECT_EQ(Questions(), 0u);
}

TEST_F(PolygonOpsTest, SetLineTypeLeavesALineWithOneEndOutside) {
    Discrete* a = m_build.Point(100, 100);
    Discrete* b = m_build.Point(120, 100);
    Discrete* out = m_build.Point(300, 100);
    Linear* inside = m_build.Line({a, b});
    Linear* leaving = m_build.Line({b, out});
    // Taken before the call because the line's own type is whatever the builder gave it; the test
    // needs to show that it did not change, whatever it was.
    const uint8_t before = leaving->GetTypeCode();
    m_drawing.SetCurrentLineType(60);
    m_drawing.SetCurrentLineColor(6);
    m_drawing.SetCurrentLineWidth(5);
    m_drawing.SetOperationCode(kPolygonSetLineType);
    ScriptSquare(50, 50, 150, 150);
    m_drawing.PolygonChangeTypes();
    EXPECT_EQ(inside->GetTypeCode(), 60);
    EXPECT_EQ(inside->GetColor(), 6);
    EXPECT_EQ(inside->GetWidth(), 5);
    EXPECT_EQ(leaving->GetTypeCode(), before);
}

TEST_F(PolygonOpsTest, TrimBlockDeletesLinesInsideAndCutsTheOthersAtTheEdge) {
    Discrete* a = m_build.Point(100, 100);
    Discrete* b = m_build.Point(120, 100);
    Discrete* out = m_build.Point(300, 100);
    m_build.Line({a, b});
    Linear* leaving = m_build.Line({b, out});
    ScriptSquare(50, 50, 150, 150);
    // Unlike PolygonChangeTypes, TrimBlock stores its own operation code, which the next check
    // confirms.
    EXPECT_EQ(m_drawing.TrimBlock(), 1);
    EXPECT_EQ(m_drawing.GetOperationCode(), kPolygonTrimBlock);
    EXPECT_EQ(Questions(), 0u);
    EXPECT_FALSE(Filed(a));
    // The point b goes although the leaving line ended on it, because the cut puts a new vertex at
    // (150, 100) in its place. The line from 120 to 300 therefore runs from 150 to 300.
    EXPECT_FALSE(Filed(b));
    // The leaving line now ends at a new point on the edge x = 150.
    ASSERT_EQ(leaving->GetVertices().size(), 2u);
    std::vector<double> xs;
    for (const Location* v : leaving->GetVertices()) {
        double x = 0.0, y = 0.0;
        v->GetXY(x, y);
        xs.push_back(x);
    }
    // Sorted because the test does not care at which end of the line the new vertex was put.
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 150.0, 1e-6);
    EXPECT_NEAR(xs[1], 300.0, 1e-6);
    const Inventory inv = InventoryOf(m_drawing);
    // One line is left of the two: the one with both ends inside was deleted, and the cut changed
    // the other in place without adding a second piece.
    EXPECT_EQ(inv.lines.size(), 1u);
    EXPECT_TRUE(Faults().empty());
}

// ---- Texts ------------------------------------------------------------------

TEST_F(PolygonOpsTest, ThreeCornersInsideAreEnoughToRestyleButNotToDelete) {
    GraphicText* text = m_build.Text("THREE CORNERS", 100, 100);
    // The triangle is computed from the text's box, so a box that has not been measured would put
    // the picks in the wrong place.
    ASSERT_TRUE(text->IsExtentValid());
    // Restyling writes the size only while this switch is on; otherwise the height check at the
    // end would fail even for a selected text.
    m_ws.SetTextSwitch(kShowChangeSize, 1);
    LabelStyle style = m_view->GetLabelStyle();
    style.currentSize = 3.5f;
    m_view->SetLabelStyle(style);

    // The first run uses up its picks, so the same triangle is queued again for the second.
    // Deleting needs all four corners inside, while restyling accepts a text that the polygon
    // covers in part.
    ScriptThreeCorners(*text);
    m_drawing.ApplyToPolygon(kPolygonDeleteTexts);
    EXPECT_TRUE(Filed(text));
    EXPECT_FALSE(m_drawing.HoldsDeleted(text));

    ScriptThreeCorners(*text);
    m_drawing.ApplyToPolygon(kPolygonSetTextStyle);
    EXPECT_FLOAT_EQ(text->GetHeight(), 3.5f);
}

TEST_F(PolygonOpsTest, AKindSwitchedOffIsLeftByEveryTextOperation) {
    // The move operation collects into the workspace's clipboard, so one has to be in place
    // although nothing should end up in it.
    m_ws.SetClipboard(std::make_unique<RecordingClipboard>(kClipboardMove));
    m_ws.SetLastBearing(45.0);
    GraphicText* text = m_build.Text("HIDDEN", 100, 100);
    const double angle = text->GetAngle();
    const float height = text->GetHeight();
    // Switched off after the text is made and its angle and height are noted, so the text is filed
    // and lies inside the square, and its kind is the one reason to pass it over.
    m_ws.SetTextSwitch(kShowPlainTexts, 0);
    for (int16_t code : {kPolygonSetTextStyle, kPolygonMoveTexts, kPolygonDeleteTexts,
                         kPolygonSetTextRotation}) {
        LabelStyle style = m_view->GetLabelStyle();
        style.currentSize = 9.0f;
        m_view->SetLabelStyle(style);
        ScriptSquare(0, 0, 500, 500);
        m_drawing.ApplyToPolygon(code);
        EXPECT_TRUE(Filed(text)) << code;
        EXPECT_EQ(text->GetAngle(), angle) << code;
        EXPECT_EQ(text->GetHeight(), height) << code;
        EXPECT_FALSE(m_ws.GetClipboard()->GetCutCell().Texts().Contains(text)) << code;
    }
}

TEST_F(PolygonOpsTest, RestyledTextsAreFiledByTheirNewBox) {
    m_ws.SetTextSwitch(kShowChangeSize, 1);
    m_ws.SetTextSwitch(kShowChangeFont, 1);
    // Just west of a cell edge: grown, it reaches the next cell.
    GraphicText* text = m_build.Text("GROW", 990, 500);
    // The text must start wholly in the west cell, or finding it in the east cell later would
    // prove nothing about refiling.
    ASSERT_LT(ExtentOf(*text).maxX, 1000.0);
    LabelStyle style = m_view->GetLabelStyle();
    style.currentSize = 20.0f;
    m_view->SetLabelStyle(style);
    m_view->SetCurrentFont(3);
    // The square stops at 999, short of the cell edge at 1000, so the east cell is not part of the
    // selection and must be reached through the grown box alone.
    ScriptSquare(900, 400, 999, 600);
    m_drawing.ApplyToPolygon(kPolygonSetTextStyle);
    EXPECT_FLOAT_EQ(text->GetHeight(), 20.0f);
    EXPECT_EQ(text->GetFont(), 3);
    // Window draws east of the cell edge find it.
    EXPECT_TRUE(Faults().empty());
    ASSERT_GT(ExtentOf(*text).maxX, 1000.0);
    // Any place inside a cell gives its key, so 1001 stands for the cell that begins at 1000. The
    // lookup returns null where no cell exists, hence the guard below.
    const GridCode* east = m_drawing.FindCell(GridCode::KeyOf(1001, 500));
    EXPECT_TRUE(east && east->Texts().Contains(text));
}

TEST_F(PolygonOpsTest, SizeAndFontFollowTheirSwitches) {
    m_ws.SetTextSwitch(kShowChangeSize, 0);
    m_ws.SetTextSwitch(kShowChangeFont, 0);
    GraphicText* text = m_build.Text("KEPT", 100, 100);
    const float height = text->GetHeight();
    const uint16_t font = text->GetFont();
    LabelStyle style = m_view->GetLabelStyle();
    style.currentSize = 7.0f;
    m_view->SetLabelStyle(style);
    m_view->SetCurrentFont(5);
    ScriptSquare(0, 0, 500, 500);
    m_drawing.ApplyToPolygon(kPolygonSetTextStyle);
    EXPECT_EQ(text->GetHeight(), height);
    EXPECT_EQ(text->GetFont(), font);
}

TEST_F(PolygonOpsTest, MoveCollectsTouchingTextsIntoTheClipboard) {
    m_ws.SetClipboard(std::make_unique<RecordingClipboard>(kClipboardMove));
    GraphicText* touching = m_build.Text("TOUCHING", 100, 100);
    GraphicText* away = m_build.Text("AWAY", 400, 400);
    ScriptThreeCorners(*touching);
    // Taken from the same box the triangle was built on, so the expected reference point and
    // rectangle follow from it: the right angle lies one unit left of and below this extent.
    const Extent e = ExtentOf(*touching);
    m_drawing.ApplyToPolygon(kPolygonMoveTexts);

    CadClipboard& clipboard = *m_ws.GetClipboard();
    EXPECT_TRUE(clipboard.GetCutCell().Texts().Contains(touching));
    EXPECT_FALSE(clipboard.GetCutCell().Texts().Contains(away));
    EXPECT_EQ(clipboard.GetCutCell().Texts().Count(), 1u);
    // Still filed here until the clipboard places them.
    EXPECT_TRUE(Filed(touching));
    double rx = 0.0, ry = 0.0;
    clipboard.GetReferencePoint(rx, ry);
    EXPECT_EQ(rx, e.minX - 1);
    EXPECT_EQ(ry, e.minY - 1);
    ASSERT_NE(clipboard.GetSelectionRect(), nullptr);
    EXPECT_EQ(clipboard.GetSelectionRect()->GetLeft(), e.minX - 1);
    EXPECT_EQ(clipboard.GetSelectionRect()->GetBottom(), e.minY - 1);
    // The top edge is the right angle plus the leg. Since the leg is longer than the box height
    // plus 2, it ends more than one unit above the text; the right edge follows in the same way
    // from the width.
    EXPECT_GT(clipboard.GetSelectionRect()->GetTop(), e.maxY);
    EXPECT_GT(clipboard.GetSelectionRect()->GetRight(), e.maxX);
    // Erased: the last draw of the text was in erase mode.
    const auto& calls = m_view->m_calls;
    // Searched from the back to find the mode set last, as earlier draws may have set others. Code
    // 0 is erase mode.
    auto mode = std::find_if(calls.rbegin(), calls.rend(), [](const RecordedViewCall& c) {
        return c.kind == RecordedViewCall::Kind::DrawMode;
    });
    ASSERT_NE(mode, calls.rend());
    EXPECT_EQ(mode->code, 0);
    // The text is held by the drawing and by the cut cell at once. Emptying the cut cell's lists
    // leaves the drawing as its one holder before both are torn down.
    clipboard.GetCutCell().ClearLists();
}

TEST_F(PolygonOpsTest, SetTextRotationTurnsTextsInsideToTheLastBearing) {
    m_ws.SetLastBearing(90.0);
    GraphicText* inside = m_build.Text("TURN ME", 100, 100);
    // Placed at (300, 300) while the square stops at 200, so this text is outside and its angle
    // must not change.
    GraphicText* partly = m_build.Text("STAY", 300, 300);
    const double partlyAngle = partly->GetAngle();
    ScriptSquare(50, 50, 200, 200);
    // The No is used by the first run, which must leave the angle as it was. The second run gets
    // the default yes, and the total of two questions covers both runs.
    m_messages.m_answers = {kNo};
    m_drawing.ApplyToPolygon(kPolygonSetTextRotation);
    EXPECT_EQ(inside->GetAngle(), 0.0);

    ScriptSquare(50, 50, 200, 200);
    m_drawing.ApplyToPolygon(kPolygonSetTextRotation);
    EXPECT_EQ(Questions(), 2u);
    double bearing = 0.0;
    inside->GetBearing(bearing);
    EXPECT_NEAR(bearing, 90.0, 1e-9);
    EXPECT_EQ(partly->GetAngle(), partlyAngle);
    EXPECT_TRUE(Filed(inside));
    EXPECT_TRUE(Faults().empty());
}

// ---- Rotation ---------------------------------------------------------------

class PolygonRotateTest : public PolygonOpsTest {
protected:
    void SetUp() override {
        // The second point stands ten units north of the base, so a clockwise turn by b puts it at
        // 500 + 10 sin b, 500 + 10 cos b. For 90 that is (510, 500).
        base = m_build.Point(500, 500);
        north = m_build.Point(500, 510);
    }
    // The polygon round both points, the base pick and the bearings.
    void ScriptRotation(std::initializer_list<double> bearings, bool endBearings = false) {
        ScriptSquare(480, 480, 530, 530);
        // The pick is slightly off the base at (500, 500) on purpose: it has to be taken to the
        // nearby point, or the turned places would be out by 0.2 and 0.1.
        m_view->m_script.push_back({1, 500.2, 500.1});
        // A bearing is read from the first coordinate of an input, the one that holds x for a
        // pick.
        for (double b : bearings) m_view->m_script.push_back({1, b});
        // Needed after a declined turn: the command then asks for another bearing, and this cancel
        // ends the asking.
        if (endBearings) m_view->m_script.push_back({0});
    }
    // Looks the point up through the index, as a pick would, and compares the location object
    // found. A point that was moved but left filed in its old cell, or another point at the same
    // place, fails here even when its coordinates are right.
    bool FoundAt(double x, double y, const Discrete* point) const {
        const GridCode* cell = m_drawing.FindCell(GridCode::KeyOf(x, y));
        Location* found = nullptr;
        return cell && cell->FindPointNear(x, y, found, 0.01) == kFound &&
               found == point->GetLocation();
    }
    Discrete* base = nullptr;
    Discrete* north = nullptr;
};

TEST_F(PolygonRotateTest, ALonePointTurnsClockwiseAboutTheBase) {
    // Half of a right angle puts the ten units equally on both axes, about 7.07 each.
    const double r = 10.0 / std::sqrt(2.0);
    // A negative bearing does not turn the other way: -45 lands at about (507.07, 507.07), where a
    // clockwise 45 would, and -1 lands where 90 does.
    const struct {
        double bearing;
        double x, y;
    } cases[] = {
        {90.0, 510.0, 500.0},
        {-1.0, 510.0, 500.0},
        {-45.0, 500 + r, 500 + r},
        {180.0, 500.0, 490.0},
    };
    for (const auto& c : cases) {
        // Each case starts from the same place.
        ASSERT_EQ(GridCode::RemovePointFromIndex(m_drawing, north), 1);
        north->MoveTo(500, 510);
        m_drawing.AddPoint(north);
        // Without this the question count would grow from case to case and the check for one
        // question would fail on the second.
        m_messages.m_calls.clear();
        ScriptRotation({c.bearing});
        EXPECT_EQ(m_drawing.ApplyToPolygon(kPolygonRotate), 1);
        EXPECT_EQ(Questions(), 1u) << c.bearing;
        const WorldPoint at = Where(north);
        EXPECT_NEAR(at.x, c.x, 1e-5) << c.bearing;
        EXPECT_NEAR(at.y, c.y, 1e-5) << c.bearing;
        EXPECT_TRUE(FoundAt(at.x, at.y, north)) << c.bearing;
        EXPECT_TRUE(FoundAt(500, 500, base));
        EXPECT_TRUE(Faults().empty()) << c.bearing;
    }
}

TEST_F(PolygonRotateTest, NoKeepsTheTurnAndTheNextBearingTurnsFurther) {
    // Outside the polygon, so one end of the line turns while the other stays, and the line itself
    // has to be filed anew.
    Discrete* far = m_build.Point(600, 510);
    m_build.Line({north, far});
    m_messages.m_answers = {kNo, kYes};
    // The two turns of 45 add up to 90 and end at (510, 500). Had the No put the first turn back,
    // the point would stand at about (507.07, 507.07).
    ScriptRotation({45.0, 45.0});
    EXPECT_EQ(m_drawing.ApplyToPolygon(kPolygonRotate), 1);
    EXPECT_EQ(Questions(), 2u);
    EXPECT_NEAR(Where(north).x, 510.0, 1e-5);
    EXPECT_NEAR(Where(north).y, 500.0, 1e-5);
    EXPECT_TRUE(FoundAt(510, 500, north));
    // The line on the turned point is filed by its new vertex.
    EXPECT_TRUE(Faults().empty());
}

TEST_F(PolygonRotateTest, AbandonedBasePickOrBearingLeavesEverythingWhereItWas) {
    GraphicText* text = m_build.Text("LABEL", 505, 505);
    const auto box = text->GetBox();
    for (int abandon = 0; abandon < 2; ++abandon) {
        if (abandon == 0) {
            ScriptSquare(480, 480, 530, 530);
            // Abandons before any turn: what was collected has to be filed again just as it was.
            m_view->m_script.push_back({0});
        } else {
            m_messages.m_answers = {kNo};
            // Abandons after a turn of 45 was shown and declined. Cancelling the next bearing must
            // turn points and texts back, not merely stop, so the checks on the text's box allow
            // for rounding.
            ScriptRotation({45.0}, true);
        }
        EXPECT_EQ(m_drawing.ApplyToPolygon(kPolygonRotate), 1) << abandon;
        EXPECT_EQ(Where(north).x, 500.0) << abandon;
        EXPECT_NEAR(Where(north).y, 510.0, 1e-9) << abandon;
        EXPECT_TRUE(FoundAt(500, 510, north)) << abandon;
        EXPECT_TRUE(Filed(text)) << abandon;
        EXPECT_EQ(text->GetAngle(), 0.0) << abandon;
        for (size_t i = 0; i < box.size(); ++i) {
            EXPECT_NEAR(text->GetBox()[i].x, box[i].x, 1e-9) << abandon;
            EXPECT_NEAR(text->GetBox()[i].y, box[i].y, 1e-9) << abandon;
        }
        EXPECT_TRUE(Faults().empty()) << abandon;
    }
}

TEST_F(PolygonRotateTest, ATextWithACornerOutsideTheWindowLeavesEveryCell) {
    // The polygon lies west of x = 1000; the text reaches over it.
    Discrete* pivot = m_build.Point(950, 550);
    GraphicText* text = m_build.Text("REACHING OVER", 996, 550);
    ASSERT_GT(ExtentOf(*text).maxX, 1000.0);
    // Fetched before the turn so that the same cell can be checked afterwards. It lies beyond the
    // polygon, which ends at 999, so clearing the selected cells alone would leave the text listed
    // here.
    GridCode* east = m_drawing.FindCell(GridCode::KeyOf(1001, 550));
    ASSERT_TRUE(east && east->Texts().Contains(text));
    ScriptSquare(900, 500, 999, 600);
    m_view->m_script.push_back({1, 950, 550});
    m_view->m_script.push_back({1, 180.0});
    m_drawing.ApplyToPolygon(kPolygonRotate);
    EXPECT_FALSE(east->Texts().Contains(text));
    EXPECT_TRUE(Filed(text));
    // The base is inside the polygon and is collected with the rest, so it has to be filed again
    // although it does not move.
    EXPECT_TRUE(Filed(pivot));
    double x = 0.0, y = 0.0;
    text->GetPosition(x, y);
    // Half a turn about (950, 550) mirrors the position: 2 * 950 - 996 = 904, with y unchanged.
    // The text lay at bearing 90 and comes to 90 + 180 = 270.
    EXPECT_NEAR(x, 904.0, 1e-5);
    EXPECT_NEAR(y, 550.0, 1e-5);
    double bearing = 0.0;
    text->GetBearing(bearing);
    EXPECT_NEAR(bearing, 270.0, 1e-4);
    EXPECT_TRUE(Faults().empty());
}

TEST_F(PolygonRotateTest, ALabelReadingLeftToRightIsTurnedByTheBearingOnly) {
    // A label on a bearing from 180 on is drawn turned back and marked.
    GraphicText* label = m_build.Text("12.34", 505, 505);
    // The stored bearing stays 200 while the drawn angle is flipped for reading, so the two differ
    // by half a turn and the mark records it.
    label->SetBearing(200.0);
    ASSERT_EQ(label->IsUpsideDown(), 1);
    const double drawn = label->GetAngle();

    m_messages.m_answers = {kNo};
    // The label is turned to 245 and then back. Were the drawn angle read as the bearing on the
    // way, the label would come back half a turn off.
    ScriptRotation({45.0}, true);
    m_drawing.ApplyToPolygon(kPolygonRotate);
    double bearing = 0.0;
    label->GetBearing(bearing);
    EXPECT_NEAR(bearing, 200.0, 1e-9);
    EXPECT_EQ(label->IsUpsideDown(), 1);
    EXPECT_NEAR(label->GetAngle(), drawn, 1e-12);

    // 200 + 90 = 290 is still at or above 180, so the mark must stay set.
    ScriptRotation({90.0});
    m_drawing.ApplyToPolygon(kPolygonRotate);
    label->GetBearing(bearing);
    EXPECT_NEAR(bearing, 290.0, 1e-4);
    EXPECT_EQ(label->IsUpsideDown(), 1);
    // Drawn turned a quarter clockwise, not flipped.
    EXPECT_NEAR(std::remainder(label->GetAngle() - (drawn - M_PI / 2.0), 2.0 * M_PI), 0.0, 1e-6);
    EXPECT_TRUE(Faults().empty());
}

TEST_F(PolygonRotateTest, TheCommandAsksForTheBaseAgainUntilItLandsOnAPoint) {
    // Driven by hand, one input at a time, to see the state at each wait. Start gives the first
    // request and each OnInput the next, until the step is done.
    ApplyToPolygonCommand command(m_drawing, kPolygonRotate);
    CadStep step = command.Start();
    for (const WorldPoint& c : {WorldPoint{480, 480}, WorldPoint{530, 480}, WorldPoint{530, 530},
                                WorldPoint{480, 530}}) {
        ASSERT_FALSE(step.IsDone());
        step = command.OnInput({1, c.x, c.y});
    }
    step = command.OnInput({0});
    ASSERT_FALSE(step.IsDone());
    EXPECT_EQ(step.Request().kind, CadInputKind::FreshPick);
    ASSERT_FALSE(m_frame.m_calls.empty());
    // Checked against the constant and then against the literal words, so a change to the
    // constant's text also shows.
    EXPECT_EQ(m_frame.m_calls.back().text, kPickRotationBasePrompt);
    EXPECT_EQ(m_frame.m_calls.back().text, "Pick The Base Point Within The Polygon.....");
    // Collected: out of the index until the turn is filed.
    EXPECT_FALSE(Filed(north));

    // Inside the polygon but more than 15 units from both points, so it hits neither and the same
    // request comes back.
    step = command.OnInput({1, 515, 515});
    ASSERT_FALSE(step.IsDone());
    EXPECT_EQ(step.Request().kind, CadInputKind::FreshPick);

    // The bearing is read from the view's script while the base pick is being handled, not through
    // OnInput, so it must be queued before that pick.
    m_view->m_script = {{1, 90.0}};
    step = command.OnInput({1, 500, 500});
    ASSERT_TRUE(step.IsDone());
    EXPECT_EQ(step.Result(), 1);
    EXPECT_TRUE(FoundAt(510, 500, north));
}

// Answers as the fake does, after running `asked` at each question.
class MessagesThatLook : public FakeMessageService {
public:
    // The hook runs before the answer is given, so it sees the drawing and the edit state as they
    // are while the question is open.
    int AskYesNo(const std::string& text, const std::string& caption) override {
        // Calling an empty function object throws, so a service without a hook just answers.
        if (m_asked) m_asked();
        return FakeMessageService::AskYesNo(text, caption);
    }
    std::function<void()> m_asked;
};

// From the collection to the filed turn the points and texts inside are
// out of the index and may stand turned: a save at any wait in between
// (the base pick, the question after a turn) would write the drawing
// without them. The turn is an edit in hand that cannot be put back, so a
// tick waits for the command's end; abandoned or done, it is over.
TEST_F(PolygonRotateTest, TheTurnIsAnEditInHandFromCollectionToItsEnd) {
    GraphicText* text = m_build.Text("LABEL", 505, 505);
    m_build.Line({north, m_build.Point(600, 510)});
    // Writes the drawing the way a save does, inside PutBackWhile, and returns the bytes so that
    // two states can be compared whole.
    const auto drawingAsASaveWrites = [this] {
        Archive ar;
        EditInHand::PutBackWhile([&] { m_drawing.Serialize(ar); });
        return ar.TakeBuffer();
    };
    // The confirmed pass comes first and really turns the point, so the second pass starts from
    // the turned drawing. That is why the reference bytes are taken anew inside the loop.
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        const std::string before = drawingAsASaveWrites();
        MessagesThatLook messages;
        int questions = 0;
        messages.m_asked = [&] {
            ++questions;
            EXPECT_TRUE(EditInHand::Held());
            EXPECT_FALSE(EditInHand::CanPutBack());
        };
        {
            // The inner block sets the command's lifetime. In the unconfirmed pass it is destroyed
            // while waiting for the base, and its destruction has to file what was collected and
            // end the edit before the checks below.
            ApplyToPolygonCommand command(m_drawing, kPolygonRotate);
            CadStep step = command.Start();
            for (const WorldPoint& c : {WorldPoint{480, 480}, WorldPoint{530, 480},
                                        WorldPoint{530, 530}, WorldPoint{480, 530}})
                step = command.OnInput({1, c.x, c.y});
            step = command.OnInput({0});
            ASSERT_FALSE(step.IsDone());
            ASSERT_FALSE(Filed(text));
            // Waiting for the base: the drawing lacks what was collected.
            EXPECT_TRUE(EditInHand::Held());
            EXPECT_FALSE(EditInHand::CanPutBack());
            if (confirm) {
                m_view->m_script = {{1, 90.0}};
                step = command.OnInput({1, 500, 500});
                ASSERT_TRUE(step.IsDone());
                EXPECT_EQ(questions, 1);
                EXPECT_FALSE(EditInHand::Held()) << "a turn filed is no edit in hand";
                EXPECT_TRUE(FoundAt(510, 500, north));
            }
            // Unconfirmed, the command is dropped at its wait.
        }
        EXPECT_FALSE(EditInHand::Held());
        EXPECT_TRUE(Filed(text));
        if (!confirm) {
            // Comparing bytes also catches an item that came back in another order, not just one
            // that is missing or moved.
            EXPECT_EQ(drawingAsASaveWrites(), before) << "a dropped turn left a trace";
        }
        EXPECT_TRUE(Faults().empty());
    }
}

// ---- Automatic labels -------------------------------------------------------

// A label as recorded: its kind, place and shown text.
using PolygonLabelRecord = std::tuple<int, double, double, std::string>;

// Sorting makes the comparison independent of the order in which labels were made. Repeated
// records are kept, so a label made twice differs from one made once.
std::vector<PolygonLabelRecord> PolygonLabelsOf(const GraphicContainer& drawing) {
    std::vector<PolygonLabelRecord> out;
    for (GraphicText* text : InventoryOf(drawing).texts) {
        double x = 0.0, y = 0.0;
        text->GetPosition(x, y);
        std::string shown;
        text->GetText(shown);
        out.emplace_back(text->GetAttribute()->GetType(), x, y, shown);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class PolygonLabelTest : public PolygonOpsTest {
protected:
    void SetUp() override {
        // A kind that shows both texts of a pair.
        LabelSettings settings = m_view->GetLabelSettings();
        settings.kind = 4;
        m_view->SetLabelSettings(settings);
    }
    // The bearing and the distance labels of the edited drawing.
    std::pair<int, int> Counts() const {
        int bearings = 0;
        int distances = 0;
        for (const PolygonLabelRecord& label : PolygonLabelsOf(m_drawing)) {
            if (std::get<0>(label) == kAttributeAngle) ++bearings;
            if (std::get<0>(label) == kAttributeLength) ++distances;
        }
        return {bearings, distances};
    }
    // The labels a segment and a run should get, made directly.
    void ExpectDistance(WorldPoint a, WorldPoint b) {
        double bearing = 0.0, distance = 0.0;
        BearingDistanceDmsOf(a, b, bearing, distance);
        // The label is made in the expected container by the routine itself, so places and texts
        // can be compared exactly, without a tolerance. The last argument keeps the distance and
        // leaves out the bearing.
        m_template.InitBearingOrDistanceLabel(a.x, a.y, b.x, b.y, m_expected, bearing, distance,
                                              kLabelPartDistance);
    }
    // For several lines sharing a label, a and b are the ends of the whole run. Their order
    // matters, as it sets the bearing.
    void ExpectBearing(WorldPoint a, WorldPoint b) {
        double bearing = 0.0, distance = 0.0;
        BearingDistanceDmsOf(a, b, bearing, distance);
        m_template.InitBearingOrDistanceLabel(a.x, a.y, b.x, b.y, m_expected, bearing, distance,
                                              kLabelPartBearing);
    }
    static void BearingDistanceDmsOf(WorldPoint a, WorldPoint b, double& bearing,
                                     double& distance);
    void Label() {
        // The square stops short of the cell edge at 1000, so one cell is selected. A line filed
        // in two selected cells is labelled once for each.
        ScriptSquare(0, 0, 990, 990);
        EXPECT_EQ(m_drawing.AutoLabel(), 1);
        EXPECT_EQ(m_drawing.GetOperationCode(), kPolygonAutoLabel);
    }
    GraphicContainer m_expected{"EXPECTED"};
    GraphicText m_template;
};

void PolygonLabelTest::BearingDistanceDmsOf(WorldPoint a, WorldPoint b, double& bearing,
                                            double& distance) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // With the arguments in the order dx, dy the angle is measured clockwise from north: east,
    // with dx = 100 and dy = 0, gives 90. West gives -90, which the next line brings to 270.
    double degrees = std::atan2(dx, dy) * 180.0 / M_PI;
    if (degrees < 0) degrees += 360.0;
    // Whole degrees in these fixtures: packed equals degrees.
    bearing = std::round(degrees);
    distance = std::hypot(dx, dy);
}

// The three points lie on one line running north, 100 apart, so AB, BC and AC all have bearing 0
// and differ only in where they start and end.
constexpr WorldPoint kLabelA{100, 100};
constexpr WorldPoint kLabelB{100, 200};
constexpr WorldPoint kLabelC{100, 300};

TEST_F(PolygonLabelTest, CollinearLinesEndToEndGetABearingLabelEach) {
    Discrete* a = m_build.Point(kLabelA.x, kLabelA.y);
    Discrete* b = m_build.Point(kLabelB.x, kLabelB.y);
    Discrete* c = m_build.Point(kLabelC.x, kLabelC.y);
    Linear* ab = m_build.Line({a, b});
    Linear* bc = m_build.Line({b, c});
    Label();
    ExpectDistance(kLabelA, kLabelB);
    ExpectDistance(kLabelB, kLabelC);
    // The lines have the same bearing but start at different points, so they do not share a label.
    ExpectBearing(kLabelA, kLabelB);
    ExpectBearing(kLabelB, kLabelC);
    EXPECT_EQ(Counts(), std::make_pair(2, 2));
    EXPECT_EQ(PolygonLabelsOf(m_drawing), PolygonLabelsOf(m_expected));
    EXPECT_EQ(ab->GetFlag(), 1);
    EXPECT_EQ(bc->GetFlag(), 1);
}

TEST_F(PolygonLabelTest, TwoLinesFromOnePointOnOneBearingShareABearingLabel) {
    Discrete* a = m_build.Point(kLabelA.x, kLabelA.y);
    Discrete* b = m_build.Point(kLabelB.x, kLabelB.y);
    Discrete* c = m_build.Point(kLabelC.x, kLabelC.y);
    m_build.Line({a, b});
    m_build.Line({a, c});
    Label();
    ExpectDistance(kLabelA, kLabelB);
    ExpectDistance(kLabelA, kLabelC);
    // The shared label is placed on the longer stretch, A to C, while each line keeps its own
    // distance label.
    ExpectBearing(kLabelA, kLabelC);
    EXPECT_EQ(Counts(), std::make_pair(1, 2));
    EXPECT_EQ(PolygonLabelsOf(m_drawing), PolygonLabelsOf(m_expected));
}

// Two lines from one point a few seconds either side of north share one
// bearing label, as they do on one side of it; lines running apart, or
// further apart than the tolerance, keep a label each.
TEST_F(PolygonLabelTest, LinesFromOnePointShareABearingLabelAcrossNorth) {
    struct Case {
        double firstSeconds, secondSeconds;  // east of north, negative west
        bool secondSouth;
        bool shared;
    };
    const Case cases[] = {
        {-1.0, 1.0, false, true},  {1.0, -1.0, false, true},  {1.0, 3.0, false, true},
        {-3.0, 3.0, false, false}, {1.0, 7.0, false, false}, {-1.0, 1.0, true, false},
        {1.0, -1.0, true, false},
    };
    // One second of arc in radians.
    const double second = M_PI / (180.0 * 3600.0);
    double x = 100.0;
    for (const Case& c : cases) {
        Discrete* a = m_build.Point(x, 500);
        m_build.Line({a, m_build.Point(x + 200.0 * std::tan(c.firstSeconds * second), 700)});
        // The negative length also reverses the sideways offset, so the second line lies on the
        // extension through the start point, at 180 degrees plus the given seconds.
        const double along = c.secondSouth ? -300.0 : 300.0;
        m_build.Line(
            {a, m_build.Point(x + along * std::tan(c.secondSeconds * second), 500 + along)});
        // Labels of earlier cases stay in the drawing, so each case looks at the increase. The
        // strips are 80 wide and 100 apart, so no case selects the lines of another.
        const auto before = Counts();
        ScriptSquare(x - 40, 50, x + 40, 950);
        EXPECT_EQ(m_drawing.AutoLabel(), 1);
        EXPECT_EQ(Counts().first - before.first, c.shared ? 1 : 2)
            << c.firstSeconds << " " << c.secondSeconds;
        EXPECT_EQ(Counts().second - before.second, 2);
        x += 100.0;
    }
}

TEST_F(PolygonLabelTest, ALineLeavingThePolygonIsNotLabelledAndEndsTheRun) {
    Discrete* a = m_build.Point(kLabelA.x, kLabelA.y);
    Discrete* b = m_build.Point(kLabelB.x, kLabelB.y);
    Discrete* c = m_build.Point(kLabelC.x, kLabelC.y);
    // Beyond the square's edge at 990 but short of the cell edge at 1000: the line leaves the
    // polygon while staying in the selected cell.
    Discrete* out = m_build.Point(100, 995);
    m_build.Line({a, b});
    Linear* leaving = m_build.Line({b, out});
    // Would extend the first run, had the leaving line not ended it.
    m_build.Line({a, c});
    Label();
    ExpectDistance(kLabelA, kLabelB);
    ExpectBearing(kLabelA, kLabelB);
    // The same pair, AB and AC, shares one bearing label when nothing stands between them; here
    // each has its own.
    ExpectDistance(kLabelA, kLabelC);
    ExpectBearing(kLabelA, kLabelC);
    EXPECT_EQ(Counts(), std::make_pair(2, 2));
    EXPECT_EQ(PolygonLabelsOf(m_drawing), PolygonLabelsOf(m_expected));
    // The flag is set although the line got no label, so it tells that the line was dealt with,
    // not that it was labelled.
    EXPECT_EQ(leaving->GetFlag(), 1);
}

TEST_F(PolygonLabelTest, ALineInTwoSelectedCellsIsLabelledTwice) {
    Discrete* west = m_build.Point(900, 500);
    // The line crosses the cell edge at x = 1000 and the square covers both sides, so it is met
    // once in each cell.
    Discrete* east = m_build.Point(1100, 500);
    m_build.Line({west, east});
    ScriptSquare(800, 400, 1200, 600);
    m_drawing.ApplyToPolygon(kPolygonAutoLabel);
    ExpectDistance({900, 500}, {1100, 500});
    // The second distance label falls exactly on the first and is expected twice, while the
    // bearing label appears once.
    ExpectDistance({900, 500}, {1100, 500});
    ExpectBearing({900, 500}, {1100, 500});
    EXPECT_EQ(Counts(), std::make_pair(1, 2));
    EXPECT_EQ(PolygonLabelsOf(m_drawing), PolygonLabelsOf(m_expected));
}

TEST_F(PolygonLabelTest, PolylinesAreLabelledSegmentBySegment) {
    Discrete* p1 = m_build.Point(100, 100);
    Discrete* p2 = m_build.Point(100, 200);
    Discrete* p3 = m_build.Point(200, 200);
    Linear* line = m_build.Line({p1, p2, p3});
    Label();
    ExpectDistance({100, 100}, {100, 200});
    ExpectDistance({100, 200}, {200, 200});
    ExpectBearing({100, 100}, {100, 200});
    // The polyline turns from bearing 0 to 90 at its middle vertex, so its segments cannot share a
    // bearing label.
    ExpectBearing({100, 200}, {200, 200});
    EXPECT_EQ(Counts(), std::make_pair(2, 2));
    EXPECT_EQ(PolygonLabelsOf(m_drawing), PolygonLabelsOf(m_expected));
    EXPECT_EQ(line->GetFlag(), 1);
}

TEST_F(PolygonLabelTest, APolylineSegmentLeavingWithNoRunPendingIsLabelled) {
    // The segment out is labelled and starts a run; the one back in is
    // labelled too.
    Discrete* v1 = m_build.Point(400, 900);
    // Outside the square, which ends at 990, so both segments have one end outside. The way back,
    // with dx = 95 and dy = -95, has bearing 135, a whole degree as the expected labels need.
    Discrete* v2 = m_build.Point(400, 995);
    Discrete* v3 = m_build.Point(495, 900);
    m_build.Line({v1, v2, v3});
    Label();
    ExpectDistance({400, 900}, {400, 995});
    ExpectDistance({400, 995}, {495, 900});
    ExpectBearing({400, 900}, {400, 995});
    ExpectBearing({400, 995}, {495, 900});
    EXPECT_EQ(Counts(), std::make_pair(2, 2));
    EXPECT_EQ(PolygonLabelsOf(m_drawing), PolygonLabelsOf(m_expected));
}

TEST_F(PolygonLabelTest, OverlayLinesAreLabelledIntoTheEditedDrawing) {
    // Built in the overlay, which is drawn along with the edited drawing but must not receive the
    // labels itself.
    Discrete* a = m_under.Point(kLabelA.x, kLabelA.y);
    Discrete* b = m_under.Point(kLabelB.x, kLabelB.y);
    m_under.Line({a, b});
    Label();
    ExpectDistance(kLabelA, kLabelB);
    ExpectBearing(kLabelA, kLabelB);
    EXPECT_EQ(Counts(), std::make_pair(1, 1));
    EXPECT_EQ(PolygonLabelsOf(m_drawing), PolygonLabelsOf(m_expected));
    EXPECT_TRUE(InventoryOf(m_overlay).texts.empty());
}

TEST_F(PolygonLabelTest, ThePlainDrawingsAutoLabelIsTheSameOperation) {
    PreCompGraphic sketch("PRE");
    // The picks are taken from the view, so the sketch has to be the drawing it shows.
    m_view->ShowDrawing(&sketch);
    Discrete* a = DrawingBuilder(sketch).Point(kLabelA.x, kLabelA.y);
    Discrete* b = DrawingBuilder(sketch).Point(kLabelB.x, kLabelB.y);
    DrawingBuilder(sketch).Line({a, b});
    ScriptSquare(0, 0, 990, 990);
    // Called through the base class to show that the operation is offered there and not just by
    // the derived drawing.
    GraphicContainer& drawing = sketch;
    EXPECT_EQ(drawing.AutoLabel(), 1);
    EXPECT_EQ(InventoryOf(sketch).texts.size(), 2u);
    // The view was given the address of a local drawing, so it is set back before the sketch goes
    // out of scope.
    m_view->ShowDrawing(&m_drawing);
}

}  // namespace
