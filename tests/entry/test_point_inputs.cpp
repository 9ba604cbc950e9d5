// The point sources and the value helpers, through a scripted drawing view.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "entry/PointInput.h"
#include "entry/TextFileReader.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "support/ScriptedDrawingView.h"

namespace {

using Kind = RecordedInputCall::Kind;
constexpr const char* kAbort = "Input Processing Abort !!";

class PointInputTest : public ::testing::Test {
protected:
    PointInputTest() { SetWorkspace(&m_workspace); }
    ~PointInputTest() override {
        SetInputProcessor(nullptr);
        SetWorkspace(nullptr);
    }

    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status) texts.push_back(call.text);
        return texts;
    }

    Workspace m_workspace;
    FakeFrameService m_frame;
    FakeMessageService m_messages;
};

TEST_F(PointInputTest, EachSourceTellsItsKind) {
    EXPECT_EQ(theInputProcessor().GetKind(), 11);  // at start-up
    EXPECT_EQ(InputProcessor().GetKind(), 0);
    EXPECT_EQ(InteractiveInput().GetKind(), 11);
    EXPECT_EQ(GeometryPointInput().GetKind(), 11);
    EXPECT_EQ(CoordinatePointInput().GetKind(), 12);
    EXPECT_EQ(BearingDistancePointInput().GetKind(), 13);
    EXPECT_EQ(RecordFileReader().GetKind(), 14);
    EXPECT_EQ(TextFileReader().GetKind(), 14);
}

// Which view operation each point operation of each source reaches, with
// what it gives the view and what it hands back.
TEST_F(PointInputTest, PointOperationsReachTheirViewOperation) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<InputProcessor>()> make;
        Kind two, from, single;  // the view call of each operation
    };
    const Case cases[] = {
        {"base", [] { return std::make_unique<InputProcessor>(); }, Kind::PickPoint,
         Kind::OrthoOffset, Kind::OrthoOffset},
        {"interactive", [] { return std::make_unique<InteractiveInput>(); },
         Kind::TwoRubberLines, Kind::RubberLine, Kind::PickPoint},
        {"geometry", [] { return std::make_unique<GeometryPointInput>(); },
         Kind::TwoRubberLines, Kind::RubberLine, Kind::Intersection},
        {"coordinate", [] { return std::make_unique<CoordinatePointInput>(); },
         Kind::PickPoint, Kind::ByXY, Kind::ByXY},
        {"bearing-distance", [] { return std::make_unique<BearingDistancePointInput>(); },
         Kind::PickPoint, Kind::ByBrgDist, Kind::ByBrgDist},
    };
    // Kind::PickPoint above stands for "no view call: answers 2".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDrawingView view;
        view.m_script = {{1, 7.0, 8.0}, {1, 9.0, 10.0}, {1, 11.0, 12.0}};
        std::unique_ptr<InputProcessor> source = c.make();

        double x = -1.0, y = -1.0;
        const int16_t two = source->GetPointFromTwo(1, 2, 3, 4, x, y);
        if (c.two == Kind::PickPoint) {
            EXPECT_EQ(two, 2);
            EXPECT_TRUE(view.m_inputs.empty());
        } else {
            EXPECT_EQ(two, 1);
            ASSERT_EQ(view.m_inputs.size(), 1u);
            EXPECT_EQ(view.m_inputs.back().kind, c.two);
            EXPECT_EQ(view.m_inputs.back().values, (std::vector<double>{1, 2, 3, 4}));
            EXPECT_EQ(x, 7.0);
        }

        const size_t before = view.m_inputs.size();
        x = y = -1.0;
        EXPECT_EQ(source->GetPointFrom(100, 200, x, y), 1);
        ASSERT_EQ(view.m_inputs.size(), before + 1);
        EXPECT_EQ(view.m_inputs.back().kind, c.from);
        if (c.from == Kind::ByXY) {
            // The given point plays no part.
            EXPECT_EQ(view.m_inputs.back().values, (std::vector<double>{-1, -1}));
        } else {
            // Given as the rubber line's start, or copied in before the
            // offset or the bearing and distance.
            EXPECT_EQ(view.m_inputs.back().values, (std::vector<double>{100, 200}));
        }

        x = 5.0;
        y = 6.0;
        EXPECT_EQ(source->GetPoint(x, y), 1);
        EXPECT_EQ(view.m_inputs.back().kind, c.single);
        if (c.single != Kind::Intersection && c.single != Kind::PickPoint) {
            EXPECT_EQ(view.m_inputs.back().values, (std::vector<double>{5, 6}));
        }
    }
    EXPECT_TRUE(StatusTexts().empty());
}

// The view's answers pass through unchanged; only an answer of 2 from the
// view adds the abort text, and only from the sources that tell it.
TEST_F(PointInputTest, AnAbortIsToldOnceAndOnlyOnAnswerTwo) {
    ScriptedDrawingView view;
    double x = 0.0, y = 0.0;

    // The pick answers 0 for Esc and abort alike and tells an abort itself.
    InteractiveInput interactive;
    view.m_script = {{0}};
    EXPECT_EQ(interactive.GetPoint(x, y), 0);
    view.m_script = {{3}};  // the rubber-line pick's abort
    EXPECT_EQ(interactive.GetPointFrom(0, 0, x, y), 3);
    view.m_script = {{2, 1, 1}, {3, 4, 4}};
    EXPECT_EQ(interactive.GetPointFromTwo(0, 0, 1, 1, x, y), 2);
    EXPECT_EQ(interactive.GetPointFromTwo(0, 0, 1, 1, x, y), 3);
    EXPECT_TRUE(StatusTexts().empty());

    view.m_script = {{2}};
    EXPECT_EQ(interactive.GetPoint(x, y), 2);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{kAbort}));

    CoordinatePointInput coordinate;
    view.m_script = {{0}, {2}, {2}};
    EXPECT_EQ(coordinate.GetPoint(x, y), 0);
    EXPECT_EQ(coordinate.GetPoint(x, y), 2);
    EXPECT_EQ(coordinate.GetPointFrom(0, 0, x, y), 2);
    BearingDistancePointInput bearing;
    view.m_script = {{2}, {2}};
    EXPECT_EQ(bearing.GetPoint(x, y), 2);
    EXPECT_EQ(bearing.GetPointFrom(0, 0, x, y), 2);
    EXPECT_EQ(StatusTexts().size(), 5u);

    // Answers of 2 without a view call tell nothing.
    EXPECT_EQ(coordinate.GetPointFromTwo(0, 0, 1, 1, x, y), 2);
    EXPECT_EQ(InputProcessor().GetPointFromTwo(0, 0, 1, 1, x, y), 2);
    EXPECT_EQ(StatusTexts().size(), 5u);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(PointInputTest, WithoutADrawingViewNothingIsPicked) {
    ASSERT_EQ(theWorkspace().GetActiveCadView(), nullptr);
    double x = 3.0, y = 4.0;
    EXPECT_EQ(InteractiveInput().GetPoint(x, y), 2);  // at once, silently
    EXPECT_EQ(InteractiveInput().GetPointFrom(1, 1, x, y), 0);
    EXPECT_EQ(InteractiveInput().GetPointFromTwo(1, 1, 2, 2, x, y), 0);
    EXPECT_EQ(GeometryPointInput().GetPoint(x, y), 0);
    EXPECT_EQ(CoordinatePointInput().GetPoint(x, y), 0);
    EXPECT_EQ(BearingDistancePointInput().GetPoint(x, y), 0);
    EXPECT_EQ(InputProcessor().GetPoint(x, y), 0);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);

    // The three helpers answer 0 and leave their values alone.
    double distance = 9.0, brg = 8.0;
    int16_t parts = 7;
    InputProcessor& source = theInputProcessor();
    EXPECT_EQ(source.InputDistance(distance), 0);
    EXPECT_EQ(source.InputBearing(brg), 0);
    EXPECT_EQ(source.InputNumberOfParts(parts), 0);
    EXPECT_EQ(distance, 9.0);
    EXPECT_EQ(brg, 8.0);
    EXPECT_EQ(parts, 7);
    EXPECT_TRUE(StatusTexts().empty());
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(PointInputTest, HelpersAskTheViewsDialogs) {
    ScriptedDrawingView view;
    view.m_script = {{1, 12.5}, {1, 45.3015}, {5, 4}, {0}};
    double distance = 0.0, brg = 0.0;
    int16_t parts = 0;
    EXPECT_EQ(theInputProcessor().InputDistance(distance), 1);
    EXPECT_EQ(distance, 12.5);
    EXPECT_EQ(theInputProcessor().InputBearing(brg), 1);
    EXPECT_EQ(brg, 45.3015);
    // Any non-zero answer of the dialog is 1.
    EXPECT_EQ(theInputProcessor().InputNumberOfParts(parts), 1);
    EXPECT_EQ(parts, 4);
    EXPECT_EQ(theInputProcessor().InputNumberOfParts(parts), 0);
    ASSERT_EQ(view.m_inputs.size(), 4u);
    EXPECT_EQ(view.m_inputs[0].kind, Kind::ShiftDistance);
    EXPECT_EQ(view.m_inputs[1].kind, Kind::Bearing);
    EXPECT_EQ(view.m_inputs[2].kind, Kind::NumberOfParts);
}

// A source whose destruction is seen.
template <typename Base>
class Watched : public Base {
public:
    explicit Watched(int& destroyed) : m_destroyed(destroyed) {}
    ~Watched() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

// The view replaces the current source when the offset input fails, while
// that very source is asking. The source must live until its call is over,
// and then go once. The sanitizer build sees any use after it went.
TEST_F(PointInputTest, ASourceReplacedWhileItRunsGoesWhenTheCallReturns) {
    ScriptedDrawingView view;
    int destroyed = 0;
    SetInputProcessor(std::make_unique<Watched<InputProcessor>>(destroyed));
    view.m_during = [&] {
        SetInputProcessor(std::make_unique<InteractiveInput>());
        EXPECT_EQ(destroyed, 0);
    };
    double x = 10.0, y = 20.0;
    EXPECT_EQ(theInputProcessor().GetPoint(x, y), 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(theInputProcessor().GetKind(), 11);

    // Nested: a point asked from inside another source's call; both
    // replaced sources wait for the outermost call.
    int outerGone = 0, innerGone = 0;
    SetInputProcessor(std::make_unique<Watched<CoordinatePointInput>>(outerGone));
    bool nested = false;
    view.m_during = [&] {
        if (nested) {
            SetInputProcessor(nullptr);
            return;
        }
        nested = true;
        SetInputProcessor(std::make_unique<Watched<BearingDistancePointInput>>(innerGone));
        double a = 0.0, b = 0.0;
        theInputProcessor().GetPoint(a, b);
        EXPECT_EQ(innerGone, 0);
        EXPECT_EQ(outerGone, 0);
    };
    EXPECT_EQ(theInputProcessor().GetPoint(x, y), 0);
    EXPECT_EQ(outerGone, 1);
    EXPECT_EQ(innerGone, 1);
    EXPECT_EQ(theInputProcessor().GetKind(), 11);

    // Outside any call a replaced source goes at once.
    int plainGone = 0;
    view.m_during = nullptr;
    SetInputProcessor(std::make_unique<Watched<InputProcessor>>(plainGone));
    SetInputProcessor(std::make_unique<InteractiveInput>());
    EXPECT_EQ(plainGone, 1);
}

}  // namespace
