// A press outside the drawing (a menu, a tool bar, another window) during
// any wait of the drawing window: every loop of the view, the clipboard and
// the zoom ends at once as on the right button, its figure taken away, and
// asks the frame nothing more; the commands that drive them end too. The
// frame answers as the pick loop does: after the press every pick answers
// that the user left, at once.

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "cad/CadMenus.h"
#include "cad_picking_fixture.h"
#include "drawing/CadCommand.h"
#include "drawing/EditCommands.h"
#include "drawing/GraphicContainer.h"
#include "drawing/SubdivisionCommands.h"
#include "drawing/TextCommands.h"
#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "shell/CommandTurns.h"
#include "shell/Menus.h"
#include "shell/Toolbars.h"
#include "support/DrawingBuilder.h"
#include "support/EveryCommand.h"

namespace {

constexpr char kLeaveAbortText[] = "Input Processing Abort !!";

// Thrown by the frame when a loop asks on and on without waiting: the test
// then fails instead of hanging.
struct SpinningLoop : std::runtime_error {
    SpinningLoop() : std::runtime_error("a loop asks the frame again and again without waiting") {}
};

// The scripted answers, then, like the pick loop after a press outside,
// kPickLeft for every later pick; far too many asks throw.
class LeavingFrame : public FakeFrameService {
public:
    int16_t WaitMouseInput(PickPoint& point) override {
        if (++m_asked > kSpinLimit) throw SpinningLoop();
        // What the user does while the pick waits (a press on a tool bar).
        m_waiting = true;
        if (m_onWait) std::exchange(m_onWait, nullptr)();
        m_waiting = false;
        if (m_left) return kPickLeft;
        if (m_picks.empty()) m_picks.push_back({kPickLeft, {}});
        return FakeFrameService::WaitMouseInput(point);
    }
    static constexpr int kSpinLimit = 1000;
    int m_asked = 0;
    std::function<void()> m_onWait;
    bool m_waiting = false;
    bool m_left = false;  // the command was ended: every pick answers so
};

class CadLeaveTest : public CadPickingTest {
protected:
    CadLeaveTest() {
        SetFrameService(&m_leaving);
        m_view->SetGraphicContainer(&m_drawing);
        m_workspace.SetActiveCadView(m_view.get());
        SetInputProcessor(nullptr);
    }
    ~CadLeaveTest() override {
        SetInputProcessor(nullptr);
        m_workspace.SetActiveCadView(nullptr);
        m_view->SetGraphicContainer(nullptr);
        m_workspace.SetClipboard(nullptr);
    }
    // The text the loops move and turn, and a clipboard with its reference
    // point for the loops that drag it.
    void HoldTextAndClipboard(GraphicText& text) {
        text.SetText("LOT 7");
        text.SetHeight(2.0f);
        text.SetPosition(200.0, 150.0);
        m_workspace.SetClipboard(std::make_unique<CadClipboard>());
        m_workspace.GetClipboard()->SetReferencePoint(100.0, 100.0);
    }
    // The frame's script: the picks given, then the press outside.
    void ScriptThenLeave(std::initializer_list<ScriptedPick> picks) {
        m_leaving.m_picks = picks;
        m_leaving.m_picks.push_back({kPickLeft, {}});
        m_leaving.m_asked = 0;
        m_leaving.m_calls.clear();
    }
    std::vector<std::string> Status0() const {
        std::vector<std::string> texts;
        for (const RecordedFrameCall& call : m_leaving.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0) texts.push_back(call.text);
        return texts;
    }

    LeavingFrame m_leaving;
    GraphicContainer m_drawing{"LOT"};
    DrawingBuilder m_build{m_drawing};
};

struct LeaveCase {
    const char* loop;  // file:function of the loop driven
    std::function<int16_t(CCadView&)> run;
    int16_t want;       // what the loop answers when the user leaves
    int asksWanted;     // picks the script holds: none is asked after the leave
    bool abortText = false;
};

const WorldPoint kLeaveFan[] = {{50.0, 50.0, 0.0}, {350.0, 250.0, 0.0}};

// Every loop of the view, the clipboard's among them, on `text` and the
// point (x, y).
std::vector<LeaveCase> EveryLoop(GraphicText& text, double& x, double& y) {
    return {
        {"CadViewPicking.cpp:PickPoint", [&](CCadView& v) { return v.PickPoint(x, y); }, 0, 3, true},
        {"CadViewPicking.cpp:PickPointWithRubberLine",
         [&](CCadView& v) { return v.PickPointWithRubberLine(100, 100, x, y); }, 3, 3, true},
        {"CadViewPicking.cpp:TrackRubberLine (its caller's steps)",
         [&](CCadView& v) {
             v.StartRubberLine(100, 100);
             int16_t step = 0;
             while ((step = v.TrackRubberLine(100, 100, x, y)) == 0) {
             }
             return step;
         },
         3, 3, true},
        {"CadViewPicking.cpp:PickPointWithTwoRubberLines",
         [&](CCadView& v) { return v.PickPointWithTwoRubberLines(100, 100, 300, 100, x, y); }, 3, 3},
        {"CadViewPicking.cpp:RubberFanLoop (PickPointWithRubberFan)",
         [&](CCadView& v) { return v.PickPointWithRubberFan(kLeaveFan, x, y); }, 2, 3},
        {"CadViewPicking.cpp:RubberFanLoop (PickPointWithRubberFanBrgDist)",
         [&](CCadView& v) { return v.PickPointWithRubberFanBrgDist(kLeaveFan, x, y); }, 2, 3},
        {"CadViewPicking.cpp:DragRectangle (DragSheet)",
         [&](CCadView& v) {
             double x1 = 100, y1 = 100, x2 = 200, y2 = 180;
             return v.DragSheet(x1, y1, x2, y2);
         },
         2, 3},
        {"CadViewPicking.cpp:PickTableRow",
         [&](CCadView& v) {
             int16_t row = 1;
             return v.PickTableRow(100, 100, 300, 200, 5, row);
         },
         2, 3},
        {"CadViewPicking.cpp:DragTextBox", [&](CCadView& v) { return v.DragTextBox(x, y, "LOT 7", 0); }, 2, 3},
        {"CadViewPicking.cpp:DragTextObject", [&](CCadView& v) { return v.DragTextObject(text); }, 2, 3},
        {"CadViewPicking.cpp:MouseRotateText", [&](CCadView& v) { return v.MouseRotateText(text); }, 2, 3},
        {"CadViewClipboard.cpp:WaitMouseInput (its caller's steps)",
         [&](CCadView& v) {
             int16_t code = 0;
             while ((code = v.WaitMouseInput(x, y)) == kPickMoved) {
             }
             return code;
         },
         kPickLeft, 3},
        {"CadViewClipboard.cpp:SelectWindow",
         [&](CCadView& v) {
             double x2 = 0.0, y2 = 0.0;
             return v.SelectWindow(x, y, x2, y2);
         },
         0, 3},
        {"CadViewClipboard.cpp:DragSquare", [&](CCadView& v) { return v.DragSquare(20.0, x, y); }, 2, 3},
        {"CadViewClipboard.cpp:DragClipboard", [&](CCadView& v) { return v.DragClipboard(); }, 2, 3},
    };
}

TEST_F(CadLeaveTest, EveryLoopOfTheWindowEndsAtOnceWhenTheUserLeavesTheDrawing) {
    GraphicText text;
    HoldTextAndClipboard(text);
    double x = 0.0, y = 0.0;
    const std::vector<LeaveCase> cases = EveryLoop(text, x, y);
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.loop);
        x = 250.0;
        y = 50.0;
        const double angle = text.GetAngle();
        double tx = 0.0, ty = 0.0;
        text.GetPosition(tx, ty);
        // Two moves, then the press outside.
        ScriptThenLeave({At(kPickMoved, 120, 100), At(kPickMoved, 240, 130)});
        const uint64_t before = PicksLeft();
        int16_t answer = -1;
        EXPECT_NO_THROW(answer = c.run(*m_view));
        EXPECT_EQ(answer, c.want);
        EXPECT_EQ(m_leaving.m_asked, c.asksWanted) << "asked after the leave";
        EXPECT_EQ(PicksLeft(), before + 1);
        EXPECT_TRUE(WindowIsBitmap()) << Differing() << " pixels of a figure left on the window";
        EXPECT_EQ(m_view->GetFlags().rightButton, 0) << "no right button comes up after a press outside";
        EXPECT_EQ(m_view->GetFlags().rubberRasterMode, 0);
        EXPECT_EQ(m_view->GetModeLetter(), 0);
        const auto status = Status0();
        EXPECT_EQ(!status.empty() && status.back() == kLeaveAbortText, c.abortText);
        // A text in hand is as it was.
        EXPECT_EQ(text.GetAngle(), angle);
        double nx = 0.0, ny = 0.0;
        text.GetPosition(nx, ny);
        EXPECT_EQ(nx, tx);
        EXPECT_EQ(ny, ty);
    }
}

// Asks for a point again whatever the answer, as a "Pick Again" step does.
class StubbornPick : public CadCommand {
public:
    CadStep Start() override { return CadStep::Wait(PointRequest(CadInputKind::GetPoint)); }
    CadStep OnInput(const CadEvent&) override {
        ++m_answers;
        return Start();
    }
    void Abort() override { ++m_aborts; }
    int m_answers = 0;
    int m_aborts = 0;
};

// Every command id of the drawing and plan windows' menus and of the tool
// bars.
std::set<int> DrawingWindowCommandIds() {
    return MenuAndToolBarCommands({&CadMenu135(), &CadMenu218(), &CadMenu182()});
}

TEST_F(CadLeaveTest, ACommandAskedForWhileALoopWaitsRunsOnceTheLoopHasEnded) {
    GraphicText text;
    HoldTextAndClipboard(text);
    double x = 0.0, y = 0.0;
    std::vector<LeaveCase> loops = EveryLoop(text, x, y);
    // The zoom's and the command driver's waits too.
    loops.push_back({"CadViewZoom.cpp:TwoClickPass (OnZoomIn)", [](CCadView& v) { v.OnZoomIn(); return 0; }, 0, 1});
    loops.push_back({"CadViewZoom.cpp:TwoClickPass (OnPan)", [](CCadView& v) { v.OnPan(); return 0; }, 0, 1});
    loops.push_back({"CadCommand.cpp:RunCadCommand", [](CCadView&) {
                         StubbornPick stubborn;
                         return RunCadCommand(stubborn);
                     }, 0, 1});
    const std::set<int> ids = DrawingWindowCommandIds();
    ASSERT_GT(ids.size(), 300u);

    constexpr int kLoopCommand = -1;  // the command whose loop waits
    const LeaveCase* loop = nullptr;
    bool loopReturned = false;
    int16_t loopAnswer = -1;
    struct Ran {
        int id;
        int running;
        bool afterLoop;
    };
    std::vector<Ran> ran;
    CommandTurns* turns = nullptr;
    CommandTurns dispatcher(
        // The pick loop ends a waiting command; it cannot end one that is
        // not waiting.
        [&] {
            if (!m_leaving.m_waiting) return false;
            m_leaving.m_left = true;
            return true;
        },
        [&](int id) {
            if (id != kLoopCommand) {
                ran.push_back({id, turns->Running(), loopReturned});
                return true;
            }
            loopAnswer = loop->run(*m_view);
            loopReturned = true;
            return true;
        },
        [](int id) { ADD_FAILURE() << "refused " << id; });
    turns = &dispatcher;
    int maxRunning = 0;
    dispatcher.SetWatcher([&](int, bool, int running) { maxRunning = std::max(maxRunning, running); });

    for (const LeaveCase& c : loops) {
        SCOPED_TRACE(c.loop);
        loop = &c;
        for (int id : ids) {
            SCOPED_TRACE(id);
            x = 250.0;
            y = 50.0;
            ScriptThenLeave({});
            m_leaving.m_left = false;
            ran.clear();
            loopReturned = false;
            bool askedWhileWaiting = false;
            // A press on the command's button while the loop waits.
            m_leaving.m_onWait = [&] {
                askedWhileWaiting = dispatcher.Ask(id);
                EXPECT_TRUE(ran.empty()) << "ran inside the waiting command";
                EXPECT_EQ(dispatcher.Waiting(), id);
            };
            EXPECT_NO_THROW(EXPECT_TRUE(dispatcher.Ask(kLoopCommand)));
            EXPECT_TRUE(askedWhileWaiting);
            EXPECT_EQ(loopAnswer, c.want);
            EXPECT_EQ(m_leaving.m_asked, 1) << "the loop asked on after it was ended";
            ASSERT_EQ(ran.size(), 1u);
            EXPECT_EQ(ran[0].id, id);
            EXPECT_TRUE(ran[0].afterLoop);
            EXPECT_EQ(ran[0].running, 1);
            EXPECT_EQ(dispatcher.Running(), 0);
            EXPECT_EQ(dispatcher.Waiting(), 0);
            EXPECT_TRUE(WindowIsBitmap()) << Differing() << " pixels of a figure left on the window";
            EXPECT_EQ(m_view->GetFlags().rubberRasterMode, 0);
            EXPECT_EQ(m_view->GetModeLetter(), 0);
            if (HasFailure()) return;
        }
    }
    EXPECT_EQ(maxRunning, 1);

    // Asked for while the running command does not wait for the user: it
    // cannot be ended, and the new one is refused.
    std::vector<int> refused;
    CommandTurns busy([] { return false; }, [&](int id) {
        if (id == kLoopCommand) {
            EXPECT_FALSE(busy.Ask(kCadButtonRegenerate));
        }
        return true;
    }, [&](int id) { refused.push_back(id); });
    EXPECT_TRUE(busy.Ask(kLoopCommand));
    EXPECT_EQ(refused, std::vector<int>{kCadButtonRegenerate});
}

TEST_F(CadLeaveTest, ZoomInAndPanEndWithTheWindowAsItWas) {
    for (bool zoom : {true, false}) {
        SCOPED_TRACE(zoom ? "CadViewZoom.cpp:TwoClickPass (OnZoomIn)" : "CadViewZoom.cpp:TwoClickPass (OnPan)");
        const double left = m_view->GetViewClipRect().GetLeft();
        const double top = m_view->GetViewClipRect().GetTop();
        // The first corner clicked, the box or line following the mouse.
        ScriptThenLeave({At(kPickPoint, 100, 100), At(kPickMoved, 200, 180), At(kPickMoved, 220, 190)});
        EXPECT_NO_THROW(zoom ? m_view->OnZoomIn() : m_view->OnPan());
        EXPECT_EQ(m_leaving.m_asked, 4);
        EXPECT_TRUE(WindowIsBitmap()) << Differing();
        EXPECT_EQ(m_view->GetViewClipRect().GetLeft(), left);
        EXPECT_EQ(m_view->GetViewClipRect().GetTop(), top);
    }
}

TEST_F(CadLeaveTest, TheLayerPromptEndsOnAPressOutsideAndAfterAPickTheUserLeft) {
    double x = 0.0, y = 0.0;
    // Its own wait: a press on a menu or a tool bar.
    m_port.m_promptInputs = {kPromptLeft, 'C'};
    const uint64_t before = PicksLeft();
    EXPECT_EQ(m_view->PromptSelectPoint(x, y), 0);
    EXPECT_EQ(PicksLeft(), before + 1);
    EXPECT_EQ(m_port.m_promptInputs, std::vector<int>{'C'}) << "waited again after the leave";
    // A free pick the user left: the prompt does not wait again.
    m_port.m_promptInputs = {'F', 'C'};
    ScriptThenLeave({At(kPickMoved, 120, 100)});
    EXPECT_NO_THROW(EXPECT_EQ(m_view->PromptSelectPoint(x, y), 0));
    EXPECT_EQ(m_port.m_promptInputs, std::vector<int>{'C'});
    EXPECT_EQ(m_leaving.m_asked, 2);
}

// ---- The commands that drive the loops

TEST_F(CadLeaveTest, TheCommandDriverAsksNothingMoreOnceTheUserLeft) {
    StubbornPick stubborn;
    ScriptThenLeave({At(kPickPoint, 50, 50), At(kPickMoved, 60, 60)});
    int16_t result = -1;
    EXPECT_NO_THROW(result = RunCadCommand(stubborn));
    EXPECT_EQ(result, 0);
    // The click's answer and the leave's; then it is taken back.
    EXPECT_EQ(stubborn.m_answers, 2);
    EXPECT_EQ(stubborn.m_aborts, 1);
    EXPECT_EQ(m_leaving.m_asked, 3);

    // Esc is no leave: the same command is asked again after it.
    StubbornPick again;
    m_leaving.m_picks = {{kPickEnded, {}}, {kPickEnded, {}}};
    m_leaving.m_asked = 0;
    EXPECT_NO_THROW(RunCadCommand(again));
    EXPECT_EQ(again.m_answers, 3);
}

TEST_F(CadLeaveTest, ThePivotSubdivisionsRubberLineEndsWithItsLineTakenAway) {
    const SetOutBoundary lot = {{100, 50, 0}, {200, 50, 0}, {200, 150, 0}, {100, 150, 0}, {100, 50, 0}};
    ScriptThenLeave({At(kPickMoved, 250, 200), At(kPickMoved, 300, 100), At(kPickMoved, 320, 140)});
    PivotSetOutCommand pivot(lot, 1.0);  // never within the tolerance
    int16_t result = -1;
    EXPECT_NO_THROW(result = RunCadCommand(pivot));
    EXPECT_EQ(result, kFailed);
    EXPECT_EQ(m_leaving.m_asked, 4);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
    EXPECT_EQ(Status0().back(), kLeaveAbortText);
}

TEST_F(CadLeaveTest, MouseRotateAndMoveClipboardEndWithTheirWorkPutBack) {
    GraphicText* text = m_build.Text("ROTATE", 200.0, 150.0);
    text->UpdateExtent();
    double cx = 0.0, cy = 0.0;
    for (const WorldPoint& corner : text->GetBox()) {
        cx += corner.x / 4.0;
        cy += corner.y / 4.0;
    }
    const double angle = text->GetAngle();
    // The text picked, then turned by two moves (the first is ignored).
    ScriptThenLeave({AtWorld(kPickPoint, cx, cy), AtWorld(kPickMoved, cx, cy + 50),
                     AtWorld(kPickMoved, cx - 50, cy)});
    MouseRotateCommand rotate(m_drawing);
    EXPECT_NO_THROW(RunCadCommand(rotate));
    EXPECT_EQ(m_leaving.m_asked, 4) << "the next text pick was asked after the leave";
    EXPECT_EQ(text->GetAngle(), angle);
    EXPECT_EQ(m_view->GetModeLetter(), 0);

    // The clipboard moved with the mouse, then dropped where it came from.
    CadClipboard& clipboard = NewClipboard();
    clipboard.SetSelectionRect(100.0, 100.0, 150.0, 150.0);
    clipboard.SetReferencePoint(100.0, 100.0);
    clipboard.SetDestination(100.0, 100.0);
    ScriptThenLeave({AtWorld(kPickMoved, 130, 130), AtWorld(kPickMoved, 160, 170)});
    MoveClipboardCommand move;
    int16_t moved = -1;
    EXPECT_NO_THROW(moved = RunCadCommand(move));
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(m_leaving.m_asked, 3);
    EXPECT_EQ(m_workspace.GetClipboard(), nullptr);
}

}  // namespace
