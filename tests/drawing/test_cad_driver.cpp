// The command driver and the rubber polygon and polyline input: every
// command leaves the same trace whether its events are fed directly or the
// driver asks the scripted window for them.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/CadCommand.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/PickCommands.h"
#include "drawing/PointCommands.h"
#include "drawing/RubberInput.h"
#include "drawing/DrawingAids.h"
#include "drawing/InputModes.h"
#include "drawing/LineInput.h"
#include "plan/GraphicText.h"
#include "entry/InputProcessor.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "support/ScriptedCadScene.h"

namespace {

// One scene serves one run of a command. Its base holds the drawing, the drawing under it and the
// scripted window, and this type adds the two objects that the case factories pass to commands.
// Each run builds a scene of its own, because the commands change the points and lines in it.
struct CadDriverScene : ScriptedCadScene {
    // The point at (100, 0), shared by two lines. PointsAndLines sets it and it is null before
    // that, so a factory that dereferences it has to run after the build step.
    Discrete* subject = nullptr;
    // A line the line-input commands build; never filed.
    std::unique_ptr<Linear> fresh = std::make_unique<Linear>();
    // The body runs before fresh is freed and before the base scene goes with its points, so both
    // ends still exist while the line is detached.
    ~CadDriverScene() { fresh->DetachFromPoints(0); }
    // The point of the drawing exactly at (x, y).
    Location* At(double x, double y) {
        Location* found = nullptr;
        // The tolerance is 0.0, so a near point is not taken instead. Callers pass coordinates
        // that PointsAndLines has built, such as (100, 100).
        m_drawing.GetOrCreatePointAt(x, y, found, 0.0);
        return found;
    }
};

// A request as the scripted window records the pick it leads to.
RecordedInputCall AsRecorded(const CadRequest& r) {
    using K = RecordedInputCall::Kind;
    // Several request kinds share one recorded kind, so the comparison cannot tell GetPoint from
    // FreshPick, or TrackRubberLine from GetPointFrom. A new request kind needs a case here, with
    // its values in the order the scripted window records them.
    switch (r.kind) {
    case CadInputKind::GetPoint:
    case CadInputKind::FreshPick:
        return {K::PickPoint, {r.x, r.y}};
    case CadInputKind::GetPointFrom:
    case CadInputKind::FreshPickFrom:
    case CadInputKind::TrackRubberLine:
        return {K::RubberLine, {r.fromX, r.fromY}};
    case CadInputKind::GetPointFromTwo:
        return {K::TwoRubberLines, {r.fromX, r.fromY, r.from2X, r.from2Y}};
    case CadInputKind::RubberBandMove:
    case CadInputKind::RubberBandMoveSnap: {
        RecordedInputCall call{r.kind == CadInputKind::RubberBandMove ? K::RubberFan
                                                                      : K::RubberFanBrgDist};
        // Every fixed point gives three values and the moving position two, so a fan of two fixed
        // points is recorded as 2 * 3 + 2 = 8 values.
        for (const WorldPoint& p : r.fixed) call.values.insert(call.values.end(), {p.x, p.y, p.z});
        call.values.insert(call.values.end(), {r.x, r.y});
        return call;
    }
    case CadInputKind::DragText: {
        double x = 0.0;
        double y = 0.0;
        // A request without a text is recorded at (0, 0).
        if (r.text) r.text->GetPosition(x, y);
        return {K::DragTextObject, {x, y}};
    }
    case CadInputKind::MouseInput:
    case CadInputKind::MouseRotateText: return {K::MouseInput, {}};
    case CadInputKind::SelectWindow: return {K::SelectWindow, {}};
    case CadInputKind::DragSquare: return {K::DragSquare, {r.extent}};
    // The sheet placings and the table row pick are their own tests' views'.
    case CadInputKind::PlaceSheet:
    case CadInputKind::DragSheet:
    case CadInputKind::PickTableRow: break;
    }
    return {};
}

// The fed run needs this because a fan takes the scripted position on answer 1 alone, while the
// other kinds take it on every answer but 0.
bool IsFan(CadInputKind kind) {
    return kind == CadInputKind::RubberBandMove || kind == CadInputKind::RubberBandMoveSnap;
}

// One row of the comparison table. Both runs call build first and make second on the same scene,
// so a factory can rely on the points that build filed.
struct CadDriverCase {
    const char* name;
    std::function<void(CadDriverScene&)> build;
    std::function<std::unique_ptr<CadCommand>(CadDriverScene&)> make;
    // The window's answers in the order they are asked for. The command has to use up every one,
    // so a spare entry fails the case just as a missing one does.
    std::deque<ScriptedInput> script;
    // What the command returns at its end, the same for both runs.
    int16_t want;
};

// Builds a factory for commands whose constructor takes the drawing first. The arguments are
// captured by value, so the factory can be called once for each run:
// OnDrawing<PickPointLocationCommand>(5.0, 6.0) makes PickPointLocationCommand(s.m_drawing, 5.0,
// 6.0) both times.
template <class C, class... A>
std::function<std::unique_ptr<CadCommand>(CadDriverScene&)> OnDrawing(A... args) {
    return [=](CadDriverScene& s) { return std::make_unique<C>(s.m_drawing, args...); };
}

// As OnDrawing, for commands that take the line to build ahead of the drawing. The line is the
// scene's own, so each run starts with an empty one.
template <class C, class... A>
std::function<std::unique_ptr<CadCommand>(CadDriverScene&)> OnFreshLine(A... args) {
    return [=](CadDriverScene& s) { return std::make_unique<C>(*s.fresh, s.m_drawing, args...); };
}

// The ground that the scripts aim at: two lines forming a corner at (100, 0), a lone point at
// (200, 50) and a text. The scripted picks hit or miss by these coordinates, so moving an object
// here changes what the cases test.
void PointsAndLines(CadDriverScene& s) {
    Discrete* a = s.m_build.Point(0.0, 0.0);
    s.subject = s.m_build.Point(100.0, 0.0);
    Discrete* b = s.m_build.Point(100.0, 100.0);
    s.m_build.Point(200.0, 50.0);
    s.m_build.Line({a, s.subject});
    s.m_build.Line({s.subject, b});
    s.m_build.Text("LOT 12", 40.0, 60.0);
    // This line is in the other drawing, under the one being edited. The picks at x = 350 lie on
    // it and on no line of the main drawing.
    s.m_under.Line({s.m_under.Point(300.0, 0.0), s.m_under.Point(400.0, 0.0)});
}

// Runs each command twice on equal scenes, first through RunCadCommand and then by handing it the
// same answers in a loop here. The requests, the result and the final trace have to agree, which
// shows that the driver adds nothing of its own to what a command does.
TEST(CadDriver, FedDirectlyOrThroughTheDriverTheTraceIsTheSame) {
    const CadDriverCase cases[] = {
        {"point pick", PointsAndLines, OnDrawing<PickPointCommand>(),
         {{1, 50.0, 50.0}, {1, 100.2, 0.3}}, 1},
        {"line pick", PointsAndLines, OnDrawing<PickLineCommand>(), {{1, 60.0, 60.0}, {1, 50.0, 0.4}},
         1},
        {"line position", PointsAndLines, OnDrawing<PickLinePositionCommand>(),
         {{1, 350.0, 0.5}}, 1},
        {"text pick", PointsAndLines, OnDrawing<PickTextCommand>(), {{1, 900.0, 900.0}, {0}}, 0},
        {"rubber point pick", PointsAndLines, OnDrawing<PickPointLocationCommand>(5.0, 6.0),
         {{1, 50.0, 50.0}, {1, 200.0, 50.0}}, 1},
        {"highlight", PointsAndLines, OnDrawing<HighlightPickedLinesCommand>(),
         {{1, 50.0, 0.2}, {1, 100.1, 50.0}, {0}}, 0},
        {"point query", PointsAndLines, OnDrawing<InquirePointsCommand>(),
         {{1, 0.0, 0.0}, {1, 300.0, 300.0}, {1, 200.0, 50.0}, {0}}, 0},
        {"line query", PointsAndLines,
         [](CadDriverScene& s) {
             return std::make_unique<InquireLinesCommand>(
                 s.m_drawing, [](Linear&) { theOutputDevice().SetStatusPane1Text("LINE"); });
         },
         {{1, 50.0, 0.2}, {1, 350.0, 0.2}, {0}}, 0},
        {"current point", PointsAndLines, OnDrawing<SetCurrentPointCommand>(), {{1, 0.0, 0.0}}, 1},
        {"polygon", PointsAndLines, [](CadDriverScene&) { return std::make_unique<DefinePolygonCommand>(); },
         {{1, 0, 0}, {1, 10, 0}, {1, 10, 10}, {1, 0, 10}, {3}}, 1},
        {"polyline", PointsAndLines,
         [](CadDriverScene&) { return std::make_unique<DefinePolylineCommand>(); },
         {{1, 0, 0}, {0}}, 0},
        {"point by pick", PointsAndLines,
         [](CadDriverScene& s) {
             s.m_ws.SetLastEasting(7.0);
             return std::make_unique<InputByPickCommand>(*s.subject);
         },
         {{1, 70.0, 80.0}}, 1},
        {"rubber move", PointsAndLines,
         [](CadDriverScene& s) {
             return std::make_unique<MovePointCommand>(*s.subject, MovePointCommand::Mode::Rubber);
         },
         {{1, 200.4, 50.2}}, 1},
        {"two-point line", PointsAndLines, OnFreshLine<InputTwoPointCommand>(),
         {{1, 0.0, 0.0}, {1, 500.0, 500.0}, {1, 100.0, 100.2}}, 1},
        {"line from a first point", PointsAndLines, OnFreshLine<InputFromFirstPointCommand>(),
         {{1, 0.0, 0.0}, {1, 30.0, 30.0}}, 1},
        {"polyline input", PointsAndLines, OnFreshLine<InputPolylineCommand>(),
         {{1, 0.0, 0.0}, {1, 100.0, 0.0}, {1, 7.0, 7.0}, {1, 100.0, 100.0}, {0}}, 1},
        {"include points", PointsAndLines,
         [](CadDriverScene& s) {
             // The fresh line gets both ends before the command is made, since the command is told
             // between which two vertices to include points.
             Location* a = s.At(0.0, 0.0);
             Location* e = s.At(100.0, 100.0);
             s.fresh->AppendVertex(a);
             s.fresh->AppendVertex(e);
             return std::make_unique<IncludePointCommand>(*s.fresh, s.m_drawing, a, e);
         },
         {{1, 200.0, 50.0}, {1, 300.0, 300.0}, {0}}, 0},
        {"exclude points", PointsAndLines,
         [](CadDriverScene& s) {
             // Filed: removing a vertex files the line again.
             Linear* line = s.m_build.Line({s.m_build.Point(0.0, 500.0), s.m_build.Point(50.0, 500.0),
                                            s.m_build.Point(100.0, 500.0)});
             // With three vertices to begin with, taking out (50, 500) still leaves the line its
             // two ends.
             return std::make_unique<ExcludePointCommand>(*line, s.m_drawing);
         },
         {{1, 50.0, 500.0}, {0}}, 2},
        {"append points", PointsAndLines, OnFreshLine<AppendFromLastPointCommand>(),
         {{1, 0.0, 0.0}, {1, 100.0, 0.0}, {1, 5.0, 5.0}, {0}}, 0},
        {"grid digitising", PointsAndLines,
         [](CadDriverScene& s) {
             // Both scripted picks, (1234.9, 1236.0) and (99.0, 1.0), lie off the multiples of
             // this interval.
             s.m_view->m_gridInterval = 10.0;
             return std::make_unique<DigitizeCommand>(*s.fresh, s.m_drawing, true);
         },
         {{1, 1234.9, 1236.0}, {1, 99.0, 1.0}, {0}}, 1},
        {"point builder", PointsAndLines, OnDrawing<InputPointBuilder>(), {{1, 5.0, 5.0}}, 1},
        {"two-point builder", PointsAndLines, OnDrawing<InputLineBuilder>(int16_t{61}),
         {{1, 0.0, 0.0}, {0}}, 1},
        {"lines in a polygon", PointsAndLines,
         [](CadDriverScene& s) {
             // One horizontal, one vertical and one diagonal work segment, all inside the square
             // from (-10, -10) to (150, 150) that the script picks.
             s.m_drawing.GetGeometry().AddWorkSegment(0.0, 20.0, 1.0, 20.0);
             s.m_drawing.GetGeometry().AddWorkSegment(20.0, 0.0, 20.0, 1.0);
             s.m_drawing.GetGeometry().AddWorkSegment(0.0, 0.0, 1.0, 1.0);
             return std::make_unique<AutoGeneratePolygonCommand>(s.m_drawing);
         },
         {{1, -10.0, -10.0}, {1, 150.0, -10.0}, {1, 150.0, 150.0}, {1, -10.0, 150.0}, {0}}, 1},
        {"free draw", PointsAndLines, OnDrawing<DigitizeLineCommand>(false),
         {{1, 10.0, 10.0}, {1, 0.3, 0.2}, {0}}, 1},
        {"arrow", PointsAndLines, OnDrawing<DrawArrowCommand>(), {{1, 0.0, 0.0}, {1, 0.0, 20.0}},
         1},
        {"connection line", PointsAndLines, OnDrawing<ConnectionLineCommand>(),
         {{1, 0.0, 0.0}, {1, 100.0, 100.0}}, 1},
        {"abuttal line", PointsAndLines, OnDrawing<AbuttalLineCommand>(),
         {{1, 100.0, 100.0}, {1, 300.0, 300.0}}, 1},
        {"clamp marks", PointsAndLines, OnDrawing<ClampMarksCommand>(),
         {{1, 0.0, 0.0}, {1, 10.0, 0.0}, {1, 40.0, 0.0}, {0}}, 0},
        {"bearing move, cancelled", PointsAndLines,
         [](CadDriverScene& s) {
             // Answer 2 ends this mode with result 0, although the scripted input carries a
             // position.
             return std::make_unique<MovePointCommand>(*s.subject,
                                                       MovePointCommand::Mode::BearingDistance);
         },
         {{2, 9.0, 9.0}}, 0},
    };
    for (const CadDriverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are declared outside the block, as they have to outlive the first scene to
        // be compared with the second run.
        std::vector<std::string> driven;
        std::vector<RecordedInputCall> asked;
        {
            // The block ends the first scene before the second is built, so the two never exist
            // side by side.
            CadDriverScene scene;
            c.build(scene);
            scene.m_view->m_script = c.script;
            auto command = c.make(scene);
            EXPECT_EQ(RunCadCommand(*command), c.want);
            EXPECT_TRUE(scene.m_view->m_script.empty());
            EXPECT_TRUE(DrawingFaults(scene.m_drawing).empty());
            // Taken while the command is still alive, as is the trace of the second run, so
            // anything a command does in its destructor is in neither.
            driven = scene.Trace();
            asked = scene.m_view->m_inputs;
        }
        CadDriverScene scene;
        c.build(scene);
        auto command = c.make(scene);
        CadStep step = command->Start();
        size_t next = 0;
        while (!step.IsDone()) {
            // Ends the test when the command asks for more than the script holds, instead of
            // reading past its end.
            ASSERT_LT(next, c.script.size());
            // The reference points into step, which the end of the loop body assigns anew, so the
            // request has to be compared and copied into the event before that.
            const CadRequest& request = step.Request();
            const RecordedInputCall recorded = AsRecorded(request);
            ASSERT_LT(next, asked.size());
            EXPECT_EQ(recorded.kind, asked[next].kind) << next;
            EXPECT_EQ(recorded.values, asked[next].values) << next;
            const ScriptedInput& input = c.script[next++];
            // The event starts at the request's own position and keeps it when the pick is
            // cancelled. Only an accepted answer replaces it with the scripted one.
            CadEvent event{input.answer, request.x, request.y};
            // With answer 2, for example, a fan keeps the request's position while any other kind
            // takes the script's.
            if (IsFan(request.kind) ? input.answer == 1 : input.answer != 0) {
                event.x = input.x;
                event.y = input.y;
            }
            step = command->OnInput(event);
        }
        EXPECT_EQ(step.Result(), c.want);
        // The loop checks each request against the driver's record. This adds that the driver did
        // not ask for more than the fed run needed.
        EXPECT_EQ(next, asked.size());
        EXPECT_EQ(scene.Trace(), driven);
    }
}

// The driver asks the current input source afresh at every request: a
// source replaced during a pick answers the next one.
TEST(CadDriver, EachRequestAsksTheSourceThatIsCurrentThen) {
    CadDriverScene scene;
    scene.m_build.Line({scene.m_build.Point(0.0, 0.0), scene.m_build.Point(100.0, 0.0)});
    struct FixedSource : InputProcessor {
        int16_t GetPoint(double& x, double& y) override {
            x = 50.0;
            y = 0.1;
            return 1;
        }
    };
    // The first pick, at (500, 500), is far from the line, so PickLine has to ask again.
    scene.m_view->m_script = {{1, 500.0, 500.0}};
    // The source changes while the first pick is still being answered. The second request then
    // gets (50, 0.1), which is on the line.
    scene.m_view->m_during = [] { SetInputProcessor(std::make_unique<FixedSource>()); };
    Linear* line = nullptr;
    EXPECT_EQ(scene.m_drawing.PickLine(line), 1);
    EXPECT_NE(line, nullptr);
    // The scripted window saw the first request only. A driver that kept its first source would
    // have come back here for the second.
    EXPECT_EQ(scene.m_view->m_inputs.size(), 1u);
}

// ---- Polygon and polyline input

struct CadOutlineTest : ::testing::Test {
    CadDriverScene scene;
    std::vector<double> x;
    std::vector<double> y;
    // Starts at -1 so that a count set to 0 can be told from one never written.
    int16_t count = -1;

    std::vector<int32_t> DrawModes() const {
        std::vector<int32_t> modes;
        for (const auto& call : scene.m_view->CallsOf(RecordedViewCall::Kind::DrawMode))
            modes.push_back(call.code);
        return modes;
    }
    // The segments in the order they were drawn, with their direction kept, so a test can tell a
    // closing segment from the one it runs back over.
    std::vector<std::vector<double>> Lines() const {
        std::vector<std::vector<double>> lines;
        for (const auto& c : scene.m_device->m_calls)
            if (c.kind == RecordedDeviceCall::Kind::DrawLine) lines.push_back({c.x1, c.y1, c.x2, c.y2});
        return lines;
    }
    // Corner i lies at (i, i * i), so no two coincide and the x of a corner tells its index.
    std::deque<ScriptedInput> Corners(int n) const {
        std::deque<ScriptedInput> script;
        for (int i = 0; i < n; ++i) script.push_back({1, double(i), double(i * i)});
        return script;
    }
};

TEST_F(CadOutlineTest, PolygonClosesAfterItsFiftiethCorner) {
    scene.m_view->m_script = Corners(60);
    EXPECT_EQ(scene.m_drawing.DefinePolygon(x, y, count), 1);
    // Fifty picked corners and the first one repeated at the end. The other ten scripted corners
    // are never asked for.
    EXPECT_EQ(count, 51);
    ASSERT_EQ(x.size(), 51u);
    EXPECT_EQ(x[50], x[0]);
    EXPECT_EQ(y[49], 49.0 * 49.0);
    EXPECT_EQ(scene.m_view->m_inputs.size(), 50u);
    EXPECT_EQ(scene.m_view->m_inputs[0].kind, RecordedInputCall::Kind::PickPoint);
    EXPECT_EQ(scene.m_view->m_inputs[49].kind, RecordedInputCall::Kind::RubberLine);
    // The rubber line for the fiftieth corner starts at the forty-ninth, which is index 48: (48,
    // 2304).
    EXPECT_EQ(scene.m_view->m_inputs[49].values, (std::vector<double>{48.0, 48.0 * 48.0}));
    // 49 segments between the corners and one that closes the polygon.
    EXPECT_EQ(Lines().size(), 50u);
    ASSERT_FALSE(scene.m_frame.m_calls.empty());
    EXPECT_EQ(scene.m_frame.m_calls.front().text, "Define The Polygon.....");

    scene.m_drawing.ErasePolygonOutline(x, y, count);
    EXPECT_TRUE(x.empty());
    EXPECT_TRUE(y.empty());
    // Erasing draws the same 50 segments again, in draw mode 0, so the total doubles.
    EXPECT_EQ(Lines().size(), 100u);
    EXPECT_EQ(DrawModes().back(), 0);
}

TEST_F(CadOutlineTest, TwoCornersAndACancelEraseBothSegments) {
    scene.m_view->m_script = {{1, 1.0, 2.0}, {1, 30.0, 40.0}, {0}};
    EXPECT_EQ(scene.m_drawing.DefinePolygon(x, y, count), 0);
    EXPECT_TRUE(x.empty());
    EXPECT_EQ(count, 0);
    // The segment and its closing run back are drawn in mode 1, then both are drawn again in mode
    // 0. Two corners make no polygon, so the result is 0 and the arrays come back empty.
    const std::vector<std::vector<double>> want = {
        {1, 2, 30, 40}, {30, 40, 1, 2}, {1, 2, 30, 40}, {30, 40, 1, 2}};
    EXPECT_EQ(Lines(), want);
    EXPECT_EQ(DrawModes(), (std::vector<int32_t>{1, 1, 0, 0}));
}

TEST_F(CadOutlineTest, CancelledFirstCornerDrawsNothing) {
    scene.m_view->m_script = {{0}};
    EXPECT_EQ(scene.m_drawing.DefinePolygon(x, y, count), 0);
    // The polygon has used the only scripted answer, so the polyline asks with an empty script and
    // still has to end with 0 and nothing drawn.
    EXPECT_EQ(scene.m_drawing.DefinePolyline(x, y, count), 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(CadOutlineTest, PolylineStopsAtItsFiftyFirstPointOpen) {
    scene.m_view->m_script = Corners(60);
    EXPECT_EQ(scene.m_drawing.DefinePolyline(x, y, count), 1);
    // The limit counts stored points. A polygon spends one of its 51 on the closing corner,
    // whereas a polyline picks all 51, joined by 50 segments.
    EXPECT_EQ(count, 51);
    EXPECT_EQ(scene.m_view->m_inputs.size(), 51u);
    EXPECT_EQ(x.back(), 50.0);
    EXPECT_EQ(Lines().size(), 50u);
    EXPECT_EQ(scene.m_frame.m_calls.front().text, "Define The Polyline.....");
    scene.m_drawing.ErasePolylineOutline(x, y, count);
    EXPECT_EQ(Lines().size(), 100u);
    EXPECT_TRUE(x.empty());
}

TEST_F(CadOutlineTest, PolylineNeedsTwoPoints) {
    scene.m_view->m_script = {{1, 5.0, 5.0}, {3}};
    EXPECT_EQ(scene.m_drawing.DefinePolyline(x, y, count), 0);
    EXPECT_TRUE(x.empty());
    EXPECT_TRUE(Lines().empty());
    // Here answer 0 ends the input, where 3 did above. With two points stored, ending the input
    // completes the polyline instead of dropping it.
    scene.m_view->m_script = {{1, 5.0, 5.0}, {1, 8.0, 9.0}, {0}};
    EXPECT_EQ(scene.m_drawing.DefinePolyline(x, y, count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(x, (std::vector<double>{5.0, 8.0}));
}

// A rubber line machine that records what the driver fed it.
class RubberLineRecorder : public CadCommand {
public:
    CadStep Start() override { return Ask(); }
    CadStep OnInput(const CadEvent& event) override {
        answers.push_back(event.answer);
        // The answer is stored before the count is tested, so the third one finishes the machine.
        return answers.size() < 3 ? Ask() : CadStep::Finish(kCadPoint);
    }
    // Only counts the calls and gives no result, so the 0 expected after an abort has to come from
    // the driver.
    void Abort() override { ++aborts; }
    std::vector<int16_t> answers;
    int aborts = 0;

private:
    CadStep Ask() { return CadStep::Wait(RubberRequest(CadInputKind::GetPointFrom, 1.0, 2.0)); }
};

// Closes a view while the driver is waiting on it for an answer. If the command runs on that view,
// the answer of that wait is not fed, Abort is called once and the result is 0. Closing another
// view leaves the command to run through.
TEST(CadDriverAbort, ClosingTheRunningViewEndsTheMachineThroughAbort) {
    struct Case {
        const char* name;
        int closeAtWait;      // the wait during which a window closes (0: none)
        bool ownView;         // the window is the one the command runs on
        // One less than the wait that was cut short: closing during the third wait leaves two
        // answers fed.
        size_t answersFed;
        int aborts;
        int16_t result;
    };
    const Case cases[] = {
        {"no close", 0, true, 3, 0, kCadPoint},
        {"own view, first wait", 1, true, 0, 1, 0},
        {"own view, third wait", 3, true, 2, 1, 0},
        {"another view", 2, false, 3, 0, kCadPoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedCadScene scene;
        ScriptedDrawingView other;  // becomes active; the scene's view is made so again
        theWorkspace().SetActiveCadView(scene.m_view.get());
        scene.m_view->m_script = {{1, 5.0, 5.0}, {1, 6.0, 6.0}, {1, 7.0, 7.0}};
        int waits = 0;
        scene.m_view->m_during = [&] {
            // The count is 1 at the first wait, so a closeAtWait of 0 never matches.
            if (++waits == c.closeAtWait) {
                EXPECT_EQ(AbortCadCommandsOn(c.ownView ? scene.m_view.get() : &other), c.ownView);
            }
        };
        RubberLineRecorder machine;
        EXPECT_EQ(RunCadCommand(machine), c.result);
        EXPECT_EQ(machine.answers.size(), c.answersFed);
        EXPECT_EQ(machine.aborts, c.aborts);
        // Nothing is left marked: the next command runs whole.
        RubberLineRecorder next;
        // The hook is taken off so that the second command meets no close, and the script is
        // filled again because an aborted run can leave it partly used.
        scene.m_view->m_during = nullptr;
        scene.m_view->m_script = {{1, 5.0, 5.0}, {1, 6.0, 6.0}, {1, 7.0, 7.0}};
        EXPECT_EQ(RunCadCommand(next), kCadPoint);
        EXPECT_EQ(next.aborts, 0);
        // With no command running on the view, there is nothing to abort and the call answers
        // false.
        EXPECT_FALSE(AbortCadCommandsOn(scene.m_view.get()));
    }
}

}  // namespace
