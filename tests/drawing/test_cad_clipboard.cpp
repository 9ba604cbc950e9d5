// The drawing clipboard and the Edit commands over it: copies of a window
// or a polygon, a cut put back or committed, placing and scaling, Paste On
// Snap, Merge Point, Undelete and Undelete All, driven through the scripted
// view as the user would drive them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "drawing/CadCommand.h"
#include "drawing/Discrete.h"
#include "drawing/EditCommands.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/StationMarks.h"
#include "model/Location.h"
#include "model/Length.h"
#include "model/Angle.h"
#include "model/ReducedLine.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Services.h"
#include "support/DrawingContents.h"
#include "support/FeatureFixture.h"
#include "support/ScriptedDrawingView.h"

namespace {

constexpr int16_t kMove = kPickMoved;
constexpr int16_t kClick = kPickPoint;
constexpr int16_t kRight = kPickRightButton;

struct Placed {
    double x;
    double y;
    bool operator<(const Placed& o) const { return x < o.x || (x == o.x && y < o.y); }
    bool operator==(const Placed& o) const {
        return std::fabs(x - o.x) < 1e-6 && std::fabs(y - o.y) < 1e-6;
    }
};

class ClipboardTest : public DrawingFeatureTest {
protected:
    ClipboardTest() {
        m_view.reset();
        auto view = std::make_unique<ScriptedDrawingView>();
        m_scripted = view.get();
        m_view = std::move(view);
        m_view->ShowDrawing(&m_drawing);
    }
    ~ClipboardTest() override { m_ws.SetClipboard(nullptr); }

    CadClipboard& Copy(double x1, double y1, double x2, double y2, uint8_t texts = 1) {
        CadClipboard& clipboard = NewClipboard();
        clipboard.SetIncludeTexts(texts);
        clipboard.SetSelectionRect(x1, y1, x2, y2);
        clipboard.SetReferencePoint(x1, y1);
        m_drawing.CopyWindow(clipboard);
        return clipboard;
    }
    void Script(std::initializer_list<ScriptedInput> inputs) {
        for (const ScriptedInput& input : inputs) m_scripted->m_script.push_back(input);
    }
    // Every point of the drawing, sorted.
    std::vector<Placed> Points() const {
        std::vector<Placed> out;
        for (Discrete* p : InventoryOf(m_drawing).points) {
            double x, y;
            p->GetLocation(x, y);
            out.push_back({x, y});
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> Messages() const { return m_messages.Texts(); }
    // Deletes the point as the point commands do (kept for undelete).
    void DeletePoint(Discrete* point) {
        GridCode::RemovePointFromIndex(m_drawing, point);
        point->EraseAndRemove();
    }

    ScriptedDrawingView* m_scripted = nullptr;
};

Placed At(const Location* location) {
    Placed p{};
    location->GetXY(p.x, p.y);
    return p;
}

// ---- Copies

TEST_F(ClipboardTest, TwoPointLineCutByTheWindowEndsOnTheEdgeMarkedCutWithoutAMark) {
    Discrete* in = m_build.Point(10, 10);
    Discrete* out = m_build.Point(30, 10);
    in->SetTypeCode(7);
    m_build.Line({in, out});
    CadClipboard& clipboard = Copy(0, 0, 20, 20);
    const auto lines = clipboard.GetCopyCell().Lines().Items();
    ASSERT_EQ(lines.size(), 1u);
    const Linear& copy = *lines.front();
    ASSERT_EQ(copy.GetVertices().size(), 2u);
    EXPECT_EQ(At(copy.GetVertices()[0]), (Placed{10, 10}));
    EXPECT_EQ(At(copy.GetVertices()[1]), (Placed{20, 10}));
    EXPECT_TRUE(clipboard.IsCutCopy(&copy));
    auto type = [](const Location* v) { return dynamic_cast<Discrete*>(v->GetPointFeature())->GetTypeCode(); };
    EXPECT_EQ(type(copy.GetVertices()[0]), 7);
    EXPECT_EQ(type(copy.GetVertices()[1]), 0);
    // The original is untouched.
    ExpectSound();
    EXPECT_EQ(Points(), (std::vector<Placed>{{10, 10}, {30, 10}}));
}

// A piece of a job line answers its own bearing and length, the figures
// the query and every export read; a line copied whole keeps its job
// line's.
TEST_F(ClipboardTest, APieceOfAJobLineAnswersItsOwnFiguresAWholeCopyItsLines) {
    MapObj store;
    SetMapObj(&store);
    auto* job = new ReducedLine();
    job->SetFromStation("4");
    job->SetToStation("5");
    job->SetBearing(90.0, kAnglePacked);
    job->SetDistance(78.515, kMetre);
    job->SetNumber(1);
    job->SetKind(kLineObserved);
    store.AddLine(job);
    Discrete* four = m_build.Point(1000, 1000);
    Discrete* five = m_build.Point(1078.5, 1000);
    Linear* line = m_build.Line({four, five});
    line->SetObservedLineId(1);
    struct Case {
        const char* what;
        double x2;
        double bearing;
        double distance;
    };
    const Case cases[] = {
        {"cut at 4.352 m", 1004.352, 90.0, 4.352},
        {"whole", 1100.0, 90.0, 78.515},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CadClipboard& clipboard = Copy(999, 995, c.x2, 1005);
        const auto lines = clipboard.GetCopyCell().Lines().Items();
        ASSERT_EQ(lines.size(), 1u);
        double bearing = 0.0, distance = 0.0;
        ASSERT_EQ(lines.front()->GetObservedBearingDistance(bearing, distance), 1);
        EXPECT_NEAR(bearing, c.bearing, 1e-9);
        EXPECT_NEAR(distance, c.distance, 1e-9);
        m_ws.SetClipboard(nullptr);
    }
    // Pasted, the piece still answers so.
    CadClipboard& clipboard = Copy(999, 995, 1004.352, 1005);
    Linear* piece = clipboard.GetCopyCell().Lines().Items().front();
    ASSERT_EQ(clipboard.CommitToContainer(m_drawing), 1);
    m_ws.SetClipboard(nullptr);
    double bearing = 0.0, distance = 0.0;
    ASSERT_EQ(piece->GetObservedBearingDistance(bearing, distance), 1);
    EXPECT_NEAR(distance, 4.352, 1e-9);
    SetMapObj(nullptr);
}

TEST_F(ClipboardTest, PolylineCrossingTheEdgeIsCopiedWholeAndSharedVerticesStayShared) {
    Discrete* a = m_build.Point(10, 10);
    Discrete* b = m_build.Point(15, 15);
    Discrete* c = m_build.Point(50, 15);
    Discrete* d = m_build.Point(5, 18);
    m_build.Line({a, b, c});
    m_build.Line({b, d});
    CadClipboard& clipboard = Copy(0, 0, 20, 20);
    const auto lines = clipboard.GetCopyCell().Lines().Items();
    ASSERT_EQ(lines.size(), 2u);
    const Linear* whole = lines[0]->GetVertices().size() == 3 ? lines[0] : lines[1];
    const Linear* pair = whole == lines[0] ? lines[1] : lines[0];
    ASSERT_EQ(whole->GetVertices().size(), 3u);
    EXPECT_EQ(At(whole->GetVertices()[2]), (Placed{50, 15}));
    EXPECT_FALSE(clipboard.IsCutCopy(whole));
    // One copy of b serves both lines.
    EXPECT_EQ(whole->GetVertices()[1], pair->GetVertices()[0]);
    EXPECT_EQ(clipboard.GetCopyCell().Points().Count(), 4u);
}

TEST_F(ClipboardTest, CopiedWhileZoomedOutPointsMetresApartStayApart) {
    // A view 2 km wide picks within 20 m: the copies must not merge.
    m_scripted->m_pickTolerance = 20.0;
    Discrete* a = m_build.Point(100, 100);
    Discrete* b = m_build.Point(110, 100);
    Discrete* c = m_build.Point(110, 130);
    m_build.Line({a, b});
    m_build.Line({b, c});
    CadClipboard& clipboard = Copy(0, 0, 2000, 2000);
    ASSERT_EQ(clipboard.GetCopyCell().Points().Count(), 3u);
    const auto lines = clipboard.GetCopyCell().Lines().Items();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0]->GetVertices()[0], lines[0]->GetVertices()[1]);
    EXPECT_EQ(At(lines[0]->GetVertices()[0]), (Placed{100, 100}));
    EXPECT_EQ(At(lines[0]->GetVertices()[1]), (Placed{110, 100}));
}

TEST_F(ClipboardTest, PlacingScalesOnceThenShiftsAndResizesTextsForAnotherPlanScale) {
    m_build.Point(10, 10);
    m_build.Text("A", 12, 14, 2.0f);
    for (int16_t sameSize : {0, 1}) {
        CadClipboard& clipboard = Copy(0, 0, 20, 20);
        clipboard.SetScaleFactor(0.5);
        clipboard.SetScaleDenominator(1000);
        clipboard.SetSameTextSize(sameSize);
        clipboard.SetDestination(100, 100);
        clipboard.Place(1000);
        GraphicText* text = clipboard.GetCopyCell().Texts().Items().at(0);
        Discrete* point = clipboard.GetCopyCell().Points().Items().at(0);
        EXPECT_EQ(At(point->GetLocation()), (Placed{105, 105}));
        EXPECT_FLOAT_EQ(text->GetHeight(), 2.0f);
        clipboard.SetDestination(200, 100);
        clipboard.Place(500);
        double x, y;
        text->GetPosition(x, y);
        EXPECT_EQ(At(point->GetLocation()), (Placed{205, 105})) << sameSize;
        EXPECT_EQ((Placed{x, y}), (Placed{206, 107})) << sameSize;
        EXPECT_FLOAT_EQ(text->GetHeight(), sameSize ? 2.0f : 4.0f);
    }
}

// ---- Cut

class CutTest : public ClipboardTest {
protected:
    // P and Q inside the window (0, 0)-(100, 100), F outside; lines P-F,
    // P-Q and Q-F; a text inside.
    CutTest() {
        m_p = m_build.Point(50, 50);
        m_q = m_build.Point(60, 60);
        m_f = m_build.Point(1500, 50);
        m_build.Line({m_p, m_f});
        m_build.Line({m_p, m_q});
        m_build.Line({m_q, m_f});
        m_text = m_build.Text("LOT 1", 40, 40);
        m_before = Points();
    }
    void SelectCutWindow() { Script({{1, 0, 0}, {1, 100, 100}}); }

    Discrete* m_p;
    Discrete* m_q;
    Discrete* m_f;
    GraphicText* m_text;
    std::vector<Placed> m_before;
};

TEST_F(CutTest, RightClickDuringTheMovePutsEverythingBackAndLeavesNoClipboard) {
    SelectCutWindow();
    Script({{kMove, 70, 70}, {kRight, 0, 0}});
    CutCommand cut(m_drawing);
    EXPECT_EQ(RunCadCommand(cut), 1);
    EXPECT_EQ(m_ws.GetClipboard(), nullptr);
    EXPECT_EQ(Points(), m_before);
    const auto inventory = InventoryOf(m_drawing);
    EXPECT_EQ(inventory.lines.size(), 3u);
    EXPECT_EQ(inventory.texts.size(), 1u);
    EXPECT_EQ(m_p->GetAttachedLines().size(), 2u);
    EXPECT_EQ(m_f->GetAttachedLines().size(), 2u);
    EXPECT_NE(m_p->GetLocation()->GetState(), kLocationLeftByCut);
    ExpectSound();
    // The seven text switches are on for good.
    for (int which = kShowLotNumbers; which <= kShowCoordinates; ++which)
        EXPECT_EQ(m_ws.GetTextSwitch(static_cast<TextSwitch>(which)), 1);
}

TEST_F(CutTest, ClickCommitsTheCutMovedAndTheOutsidePointLetsGoOfTheOldLines) {
    SelectCutWindow();
    // The frame's centre is (50, 50): the move is by (+100, +10).
    Script({{kMove, 120, 55}, {kClick, 150, 60}});
    CutCommand cut(m_drawing);
    EXPECT_EQ(RunCadCommand(cut), 1);
    EXPECT_EQ(m_ws.GetClipboard(), nullptr);
    // The cut ends of P-F and Q-F stay on the window's edge, moved with it.
    const std::vector<Placed> points = Points();
    ASSERT_EQ(points.size(), 5u);
    for (Placed want : {Placed{150, 60}, Placed{160, 70}, Placed{200, 60}, Placed{1500, 50}})
        EXPECT_NE(std::find(points.begin(), points.end(), want), points.end()) << want.x;
    const auto inventory = InventoryOf(m_drawing);
    // P-Q moved whole; P-F and Q-F cut at the edge; the text moved.
    EXPECT_EQ(inventory.lines.size(), 3u);
    ASSERT_EQ(inventory.texts.size(), 1u);
    double x, y;
    inventory.texts[0]->GetPosition(x, y);
    EXPECT_EQ((Placed{x, y}), (Placed{140, 50}));
    EXPECT_TRUE(m_f->GetAttachedLines().empty());
    ExpectSound();
}

// What a committed Cut took out stays to be undeleted: the long line P-F
// cut at P comes back whole with P, attached again at both ends, beside
// the moved piece; Undelete All brings back the rest; in a drawing of a
// job store as in one alone, and nothing is left in the store's removed
// objects (the drawing owns what it keeps for undelete).
TEST_F(CutTest, UndeleteBringsBackWhatACommittedCutTookOut) {
    for (const bool inStore : {false, true}) {
        SCOPED_TRACE(inStore ? "in a job store" : "alone");
        MapObj store;
        if (inStore) m_drawing.SetStore(&store);
        const std::vector<Placed> before = Points();
        const size_t linesBefore = InventoryOf(m_drawing).lines.size();
        const size_t textsBefore = InventoryOf(m_drawing).texts.size();
        const size_t spatialBefore = store.GetSpatialCount();
        SelectCutWindow();
        Script({{kMove, 120, 55}, {kClick, 150, 60}});
        CutCommand cut(m_drawing);
        ASSERT_EQ(RunCadCommand(cut), 1);
        EXPECT_TRUE(m_f->GetAttachedLines().empty());
        // Lines last: the first Undelete is a line, with its point.
        ASSERT_FALSE(m_drawing.GetDeletedKinds().empty());
        EXPECT_EQ(m_drawing.GetDeletedKinds().back(), "2");
        EXPECT_EQ(m_drawing.Undelete(), 1);
        EXPECT_EQ(m_f->GetAttachedLines().size(), 1u);
        Linear* back = m_f->GetAttachedLines()[0];
        const std::vector<Location*> ends = back->GetVertices();
        ASSERT_EQ(ends.size(), 2u);
        // The whole line, from its original point in the window (not the
        // moved piece's end) to F.
        const Location* inner = ends[0] == m_f->GetLocation() ? ends[1] : ends[0];
        EXPECT_TRUE(inner == m_p->GetLocation() || inner == m_q->GetLocation());
        EXPECT_TRUE(At(inner) == (Placed{50, 50}) || At(inner) == (Placed{60, 60}));
        EXPECT_EQ(inner->GetPointFeature() == m_p ? m_p->GetAttachedLines().size()
                                                   : m_q->GetAttachedLines().size(),
                  1u);
        m_messages.m_answers = {kYes};
        EXPECT_EQ(m_drawing.UndeleteAll(), 1);
        EXPECT_TRUE(m_drawing.GetDeletedKinds().empty());
        // Everything from before stands again, and the moved copies too.
        std::vector<Placed> now = Points();
        for (const Placed& p : before)
            EXPECT_NE(std::find(now.begin(), now.end(), p), now.end()) << p.x << "," << p.y;
        EXPECT_EQ(InventoryOf(m_drawing).lines.size(), linesBefore + 3);
        EXPECT_EQ(InventoryOf(m_drawing).texts.size(), textsBefore + 1);
        EXPECT_EQ(m_p->GetAttachedLines().size(), 2u);
        EXPECT_EQ(m_f->GetAttachedLines().size(), 2u);
        EXPECT_NE(m_p->GetLocation()->GetState(), kLocationLeftByCut);
        ExpectSound();
        if (inStore) {
            EXPECT_EQ(store.GetSpatialCount(), spatialBefore);
            m_drawing.SetStore(nullptr);
        }
        m_messages.m_answers.clear();
        // The next round starts from this drawing.
        m_before = Points();
    }
}

// A station mark in the window stays on its station, and a box says so:
// the move's prompt follows at once and would hide a status text.
TEST_F(CutTest, AStationMarkLeftWhereItStandsIsSaidInABox) {
    m_p->GetLocation()->SetStationHeld(true);
    SelectCutWindow();
    Script({{kMove, 120, 55}, {kClick, 150, 60}});
    CutCommand cut(m_drawing);
    EXPECT_EQ(RunCadCommand(cut), 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kStationMarksKept}));
    const std::vector<Placed> points = Points();
    EXPECT_NE(std::find(points.begin(), points.end(), Placed{50, 50}), points.end());
    EXPECT_NE(std::find(points.begin(), points.end(), Placed{160, 70}), points.end());
    // A station's location is the station's to free: this one is the point's.
    m_p->GetLocation()->SetStationHeld(false);
}

// Every way the move can end before its click puts the cut back whole.
TEST_F(CutTest, AbortedAtAnyStepOfTheMoveTheCutIsBackAndNothingLeaks) {
    for (int moves = 0; moves < 3; ++moves) {
        for (bool abort : {false, true}) {
            SelectCutWindow();
            for (int i = 0; i < moves; ++i) Script({{kMove, 60.0 + i, 60.0}});
            CutCommand cut(m_drawing);
            CadStep step = cut.Start();
            // The window's two clicks.
            CadEvent window;
            window.answer = m_scripted->SelectWindow(window.x, window.y, window.x2, window.y2);
            step = cut.OnInput(window);
            for (int i = 0; i < moves && !step.IsDone(); ++i) {
                CadEvent event;
                event.answer = m_scripted->WaitMouseInput(event.x, event.y);
                step = cut.OnInput(event);
            }
            ASSERT_FALSE(step.IsDone());
            if (abort) {
                cut.Abort();
            } else {
                CadEvent esc;  // Esc: answer 0
                step = cut.OnInput(esc);
                EXPECT_TRUE(step.IsDone());
            }
            EXPECT_EQ(m_ws.GetClipboard(), nullptr) << moves << abort;
            EXPECT_EQ(Points(), m_before) << moves << abort;
            EXPECT_EQ(InventoryOf(m_drawing).lines.size(), 3u);
            ExpectSound();
        }
    }
    // A command dropped mid-move (an exception on its way out) too.
    SelectCutWindow();
    {
        CutCommand cut(m_drawing);
        cut.Start();
        CadEvent window;
        window.answer = m_scripted->SelectWindow(window.x, window.y, window.x2, window.y2);
        EXPECT_FALSE(cut.OnInput(window).IsDone());
        ASSERT_NE(m_ws.GetClipboard(), nullptr);
    }
    EXPECT_EQ(m_ws.GetClipboard(), nullptr);
    EXPECT_EQ(Points(), m_before);
    ExpectSound();
}

TEST_F(CutTest, RestoringACutRefilesEverythingAndEmptiesTheCutCell) {
    CadClipboard& clipboard = NewClipboard();
    clipboard.SetModeCode(kClipboardMove);
    clipboard.SetIncludeTexts(1);
    clipboard.SetSelectionRect(0, 0, 100, 100);
    m_drawing.CutWindow(clipboard);
    EXPECT_EQ(clipboard.GetCutCell().Points().Count(), 2u);
    EXPECT_EQ(clipboard.GetCutCell().Lines().Count(), 3u);
    EXPECT_EQ(clipboard.GetCutCell().Texts().Count(), 1u);
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 1u);
    EXPECT_EQ(clipboard.RestoreCut(), 1);
    EXPECT_TRUE(clipboard.GetCutCell().Points().Empty());
    EXPECT_TRUE(clipboard.GetCutCell().Lines().Empty());
    EXPECT_TRUE(clipboard.GetCutCell().Texts().Empty());
    EXPECT_EQ(Points(), m_before);
    ExpectSound();
}

// ---- Copy commands, Paste, Paste On Snap, Clear

TEST_F(ClipboardTest, RectCopyAtHalfSizePastesOnePointPerPointAtHalfTheOffsets) {
    m_build.Point(10, 10);
    m_build.Point(30, 50);
    Script({{1, 0, 0}, {1, 100, 100}});
    m_scripted->m_copyScales.push_back({true, 0.5, 1, 1});
    RectCopyCommand copy(m_drawing);
    EXPECT_EQ(RunCadCommand(copy), 1);
    ASSERT_NE(m_ws.GetClipboard(), nullptr);
    // Shown at the window scaled about its centre: (25, 25)-(75, 75).
    double x1, y1, x2, y2;
    m_ws.GetClipboard()->GetFrame(x1, y1, x2, y2);
    EXPECT_EQ((Placed{x1, y1}), (Placed{25, 25}));
    EXPECT_EQ((Placed{x2, y2}), (Placed{75, 75}));
    EXPECT_EQ(m_scripted->m_clipboardFrames, (std::vector<int16_t>{0, 12}));
    EXPECT_EQ(PasteClipboard(m_drawing), 1);
    EXPECT_EQ(m_ws.GetClipboard(), nullptr);
    EXPECT_EQ(Points(), (std::vector<Placed>{{10, 10}, {30, 30}, {30, 50}, {40, 50}}));
    ExpectSound();
}

TEST_F(ClipboardTest, CancelledScaleOrWindowMakesNoClipboard) {
    m_build.Point(10, 10);
    Script({{1, 0, 0}, {1, 100, 100}});
    RectCopyCommand copy(m_drawing);
    EXPECT_EQ(RunCadCommand(copy), 0);
    Script({{0, 0, 0}});
    RectCopyCommand noWindow(m_drawing);
    EXPECT_EQ(RunCadCommand(noWindow), 0);
    EXPECT_EQ(m_ws.GetClipboard(), nullptr);
    EXPECT_EQ(ClearClipboard(), 0);
    EXPECT_EQ(PasteClipboard(m_drawing), 0);
}

TEST_F(ClipboardTest, MoveThenClearLeavesTheDrawingAsItWas) {
    m_build.Point(10, 10);
    Copy(0, 0, 20, 20);
    m_ws.GetClipboard()->SetDestination(0, 0);
    // From the frame's centre (10, 10) to (40, 10).
    Script({{kMove, 20, 10}, {kClick, 40, 10}});
    MoveClipboardCommand move;
    EXPECT_EQ(RunCadCommand(move), 1);
    ASSERT_FALSE(m_scripted->m_cursorAt.empty());
    EXPECT_EQ((Placed{m_scripted->m_cursorAt[0].x, m_scripted->m_cursorAt[0].y}), (Placed{10, 10}));
    Discrete* copy = m_ws.GetClipboard()->GetCopyCell().Points().Items().at(0);
    EXPECT_EQ(At(copy->GetLocation()), (Placed{40, 10}));
    EXPECT_EQ(ClearClipboard(), 1);
    EXPECT_EQ(Points(), (std::vector<Placed>{{10, 10}}));
    // Without a clipboard Move does nothing.
    MoveClipboardCommand none;
    EXPECT_EQ(RunCadCommand(none), 0);
}

TEST_F(ClipboardTest, PasteOnSnapAsksAgainOnEmptyGroundAndPastesOnAPointAfterAreYouSure) {
    m_build.Point(10, 10);
    m_build.Point(500, 500);  // the target
    Copy(0, 0, 20, 20);
    m_ws.GetClipboard()->SetDestination(0, 0);
    // Empty ground, then the point: No once, Yes the second time.
    Script({{kClick, 300, 300}, {kClick, 500.2, 499.9}, {kClick, 500, 500}});
    m_messages.m_answers = {kNo, kYes};
    PasteOnSnapCommand paste(m_drawing);
    EXPECT_EQ(RunCadCommand(paste), 1);
    const auto status = StatusTexts();
    EXPECT_NE(std::find(status.begin(), status.end(), kPointNotFoundPickAgain), status.end());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Are You Sure !", "Are You Sure !"}));
    EXPECT_EQ(m_ws.GetClipboard(), nullptr);
    // The frame's upper left corner (0, 20) on (500, 500): the copy of
    // (10, 10) lands at (510, 490).
    EXPECT_EQ(Points(), (std::vector<Placed>{{10, 10}, {500, 500}, {510, 490}}));
    ExpectSound();
}

TEST_F(ClipboardTest, PolygonCopyCopiesTheInsideAndCutsLinesAtTheEdge) {
    Discrete* in = m_build.Point(10, 10);
    Discrete* out = m_build.Point(40, 10);
    m_build.Line({in, out});
    m_build.Point(60, 60);
    // A square polygon (0, 0)-(20, 20) by four picks and a cancel.
    Script({{1, 0, 0}, {1, 20, 0}, {1, 20, 20}, {1, 0, 20}, {0, 0, 0}});
    m_scripted->m_copyScales.push_back({true, 1.0, 1, 1});
    // Placed 100 to the right with a click.
    Script({{kClick, 110, 10}});
    PolygonCopyCommand copy(m_drawing);
    EXPECT_EQ(RunCadCommand(copy), 1);
    ASSERT_NE(m_ws.GetClipboard(), nullptr);
    const GridCode& cell = m_ws.GetClipboard()->GetCopyCell();
    EXPECT_EQ(cell.Points().Count(), 2u);
    ASSERT_EQ(cell.Lines().Count(), 1u);
    const Linear* line = cell.Lines().Items()[0];
    EXPECT_EQ(At(line->GetVertices()[0]), (Placed{110, 10}));
    EXPECT_EQ(At(line->GetVertices()[1]), (Placed{120, 10}));
    EXPECT_EQ(ClearClipboard(), 1);
}

// Texts of the labelling (a distance of line 12, one moved by hand) beside
// one of the user's, copied with Rect. Copy and with Polygon Copy: pasted
// into their own drawing each keeps who made it and the line it labels;
// pasted into another drawing each is the user's text there, which that
// drawing's labelling neither lays nor takes away. (Copies pasted where
// they stood are copied again by the next window: what each kind of text
// becomes is compared, not how many.)
TEST_F(ClipboardTest, CopiedLabelsKeepWhoMadeThemInTheirDrawingAndAreTheUsersElsewhere) {
    struct Made {
        const char* text;
        uint8_t maker;
        uint16_t line;
    };
    const Made made[] = {{"20.000", kMadeByLabelling, 12}, {"8", kLabelMovedByHand, 0},
                         {"BATU", kMadeByHand, 0}};
    for (size_t i = 0; i < std::size(made); ++i) {
        GraphicText* text = m_build.Text(made[i].text, 5.0 + 4.0 * static_cast<double>(i), 10.0);
        text->SetMaker(made[i].maker);
        text->SetLineNumber(made[i].line);
    }
    GraphicContainer other("OTHER");
    const auto pastedInto = [&](GraphicContainer& target, bool polygon) {
        const std::vector<GraphicText*> texts = TextsOnce(target);
        const std::set<const GraphicText*> before(texts.begin(), texts.end());
        if (polygon) {
            Script({{1, 0, 0}, {1, 20, 0}, {1, 20, 20}, {1, 0, 20}, {0, 0, 0}});
            m_scripted->m_copyScales.push_back({true, 1.0, 1, 1});
            Script({{kClick, 0, 0}});
            PolygonCopyCommand copy(m_drawing);
            EXPECT_EQ(RunCadCommand(copy), 1);
        } else {
            Copy(0, 0, 20, 20);
        }
        EXPECT_EQ(PasteClipboard(target), 1);
        std::set<std::tuple<std::string, int, int>> pasted;
        for (const GraphicText* text : TextsOnce(target))
            if (!before.count(text)) {
                std::string shown;
                text->GetText(shown);
                pasted.emplace(shown, text->GetMaker(), text->GetLineNumber());
            }
        return pasted;
    };
    const std::set<std::tuple<std::string, int, int>> own = {
        {"20.000", kMadeByLabelling, 12}, {"8", kLabelMovedByHand, 0}, {"BATU", kMadeByHand, 0}};
    const std::set<std::tuple<std::string, int, int>> users = {
        {"20.000", kMadeByHand, 12}, {"8", kMadeByHand, 0}, {"BATU", kMadeByHand, 0}};
    for (const bool polygon : {false, true}) {
        SCOPED_TRACE(polygon ? "Polygon Copy" : "Rect. Copy");
        EXPECT_EQ(pastedInto(m_drawing, polygon), own);
        EXPECT_EQ(pastedInto(other, polygon), users);
    }
    m_ws.SetClipboard(nullptr);
}

// ---- Merge Point and Undelete

TEST_F(ClipboardTest, MergePointReportsThePointsAndLinesThenUndeleteBringsAPointBack) {
    Discrete* a = m_build.Point(100, 100);
    Discrete* b = m_build.Point(100.2, 100.1);
    m_build.Point(99.9, 100.2);
    Discrete* e = m_build.Point(150, 100);
    Discrete* f = m_build.Point(100, 150);
    m_build.Line({a, e});
    m_build.Line({b, f});
    Script({{1, 0.5, 0}, {1, 100, 100}, {2, 0, 0}});
    MergePointCommand merge(m_drawing);
    EXPECT_EQ(RunCadCommand(merge), 0);
    const auto status = StatusTexts();
    EXPECT_NE(std::find(status.begin(), status.end(), "3 Points Merged ! 2 Line(s) Connected !"),
              status.end());
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 3u);
    EXPECT_EQ(m_drawing.GetDeletedCount(), 2u);
    ExpectSound();
    EXPECT_EQ(m_drawing.Undelete(), 1);
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 4u);
    ExpectSound();
    // A distance cancelled, or too small, ends at once.
    Script({{0, 0, 0}});
    MergePointCommand cancelled(m_drawing);
    EXPECT_EQ(RunCadCommand(cancelled), 0);
    Script({{1, 1e-8, 0}});
    MergePointCommand tiny(m_drawing);
    EXPECT_EQ(RunCadCommand(tiny), 0);
}

// The square reaches into every cell it touches: three points round a
// cell corner, each in a cell of its own, merge into one; a square over
// nothing makes no cell.
TEST_F(ClipboardTest, MergePointTakesThePointsOfEveryCellItsSquareTouches) {
    Discrete* far = m_build.Point(1500, 1500);
    for (const auto& [x, y] : {std::pair{999.9, 999.8}, {1000.1, 1000.2}, {1000.2, 999.9}})
        m_build.Line({m_build.Point(x, y), far});
    const size_t cells = m_drawing.GetCells().size();
    Script({{1, 0.5, 0}, {1, 1000, 1000}, {1, 5500, 5500}, {2, 0, 0}});
    MergePointCommand merge(m_drawing);
    EXPECT_EQ(RunCadCommand(merge), 0);
    const auto status = StatusTexts();
    EXPECT_NE(std::find(status.begin(), status.end(), "3 Points Merged ! 3 Line(s) Connected !"),
              status.end());
    EXPECT_NE(std::find(status.begin(), status.end(), "No Point Found !"), status.end());
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 2u);
    EXPECT_EQ(m_drawing.GetCells().size(), cells);
    ExpectSound();
}

TEST_F(ClipboardTest, UndeleteBringsBackTheEndPointThenItsLineAttachedAgain) {
    EXPECT_EQ(m_drawing.Undelete(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"No Delete Object Found !"}));
    Discrete* a = m_build.Point(10, 10);
    Discrete* b = m_build.Point(20, 10);
    Linear* line = m_build.Line({a, b});
    DeletePoint(a);
    EXPECT_EQ(m_drawing.GetDeletedKinds(), (std::vector<std::string>{"2", "1"}));
    EXPECT_TRUE(InventoryOf(m_drawing).lines.empty());
    EXPECT_EQ(m_drawing.Undelete(), 1);
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 2u);
    EXPECT_TRUE(InventoryOf(m_drawing).lines.empty());
    EXPECT_EQ(m_drawing.Undelete(), 1);
    EXPECT_EQ(InventoryOf(m_drawing).lines.size(), 1u);
    EXPECT_EQ(a->GetAttachedLines(), (std::vector<Linear*>{line}));
    EXPECT_EQ(b->GetAttachedLines(), (std::vector<Linear*>{line}));
    ExpectSound();
}

TEST_F(ClipboardTest, UndeleteAllAsksWithTheCountAndRestoresEachObjectOnce) {
    EXPECT_EQ(m_drawing.UndeleteAll(), 0);
    Discrete* a = m_build.Point(10, 10);
    Discrete* b = m_build.Point(20, 10);
    Discrete* c = m_build.Point(30, 10);
    Linear* line = m_build.Line({a, b, c});
    // The vertex point first (the line keeps its other two), then the line.
    DeletePoint(b);
    std::vector<int32_t> keys;
    m_drawing.GetLineCells(*line, keys);
    GridCode::RemoveLineFromCells(m_drawing, line, keys);
    line->DeleteSelf(0);
    ASSERT_EQ(m_drawing.GetDeletedCount(), 2u);
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_drawing.UndeleteAll(), 0);
    EXPECT_EQ(m_drawing.GetDeletedCount(), 2u);
    EXPECT_EQ(m_drawing.UndeleteAll(), 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "No Delete Object Found !",
                              "Are You Sure You Want To Undelete All(2) Deleted Objects ?",
                              "Are You Sure You Want To Undelete All(2) Deleted Objects ?"}));
    EXPECT_EQ(m_drawing.GetDeletedCount(), 0u);
    EXPECT_TRUE(m_drawing.GetDeletedObjects().empty());
    const auto inventory = InventoryOf(m_drawing);
    EXPECT_EQ(inventory.points.size(), 3u);
    EXPECT_EQ(inventory.lines.size(), 1u);
    ExpectSound();
}

TEST_F(ClipboardTest, UndeleteAllOfALineBeforeItsPointRestoresThePointWithTheLine) {
    Discrete* a = m_build.Point(10, 10);
    Discrete* b = m_build.Point(20, 10);
    m_build.Line({a, b});
    // Deleting an end of a two-point line keeps the line, then the point.
    DeletePoint(a);
    DeletePoint(b);
    ASSERT_EQ(m_drawing.GetDeletedCount(), 3u);
    EXPECT_EQ(m_drawing.UndeleteAll(), 1);
    const auto inventory = InventoryOf(m_drawing);
    EXPECT_EQ(inventory.points.size(), 2u);
    EXPECT_EQ(inventory.lines.size(), 1u);
    EXPECT_EQ(a->GetAttachedLines().size(), 1u);
    EXPECT_EQ(b->GetAttachedLines().size(), 1u);
    ExpectSound();
}

}  // namespace
