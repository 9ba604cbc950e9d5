// Text boxes measured in world units from the face metrics, and the stroke
// font's line breakers: where lines are cut, how they are padded, and that
// wrapped texts reach the device line by line with or without a drawing
// window.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "plan/StrokeLines.h"
#include "plan/TextBox.h"
#include "support/RecordingDrawingView.h"
#include "test_font_fixture.h"

namespace {

// ---- Boxes ----------------------------------------------------------------------

// "AB" at size 2 on a 1:1000 drawing with the fixed metrics: 100 x 0.02 =
// 2 wide, 110 x 0.02 = 2.2 high, anchored at (10, 20).
TEST(TextBox, EachAlignmentAnchorsTheBoxItsOwnWay) {
    struct Case {
        int32_t alignment;
        double left;
        double bottom;
    };
    const Case cases[] = {
        {0, 10, 17.8},  {2, 8, 17.8},  {6, 9, 17.8},  {22, 9, 17.8}, {8, 10, 20},
        {10, 8, 20},    {14, 9, 20},   {24, 10, 20},  {99, 10, 17.8}, {-1, 10, 17.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        TextBoxCorners box{};
        ComputeWorldTextBox(10, 20, "AB", 0, 2.0, 0.0, c.alignment, false, 1000, box);
        const double expected[4][2] = {{c.left, c.bottom},
                                       {c.left + 2, c.bottom},
                                       {c.left + 2, c.bottom + 2.2},
                                       {c.left, c.bottom + 2.2}};
        // Corner order: top alignments start at the lower left too.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(box[i].x, expected[i][0], 1e-12) << i;
            EXPECT_NEAR(box[i].y, expected[i][1], 1e-12) << i;
        }
    }
}

TEST(TextBox, RotatesScalesAndWraps) {
    TextBoxCorners box{};
    // Running north, centred on its baseline: the box lies west of the
    // anchor line.
    ComputeWorldTextBox(10, 20, "AB", 0, 2.0, std::numbers::pi / 2, 14, false, 1000, box);
    const double north[4][2] = {{10, 19}, {10, 21}, {7.8, 21}, {7.8, 19}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(box[i].x, north[i][0], 1e-12) << i;
        EXPECT_NEAR(box[i].y, north[i][1], 1e-12) << i;
    }
    // The drawing's scale enlarges the box.
    ComputeWorldTextBox(0, 0, "AB", 0, 2.0, 0.0, 8, false, 2500, box);
    EXPECT_NEAR(box[2].x, 5.0, 1e-12);
    EXPECT_NEAR(box[2].y, 5.5, 1e-12);
    // A wrap width cuts the box and makes it lines high: 4 m of text in 1 m
    // is 4 lines, doubled once above one.
    ComputeWorldTextBox(0, 0, "ABCD", 1, 2.0, 0.0, 8, false, 1000, box);
    EXPECT_NEAR(box[2].x, 1.0, 1e-12);
    EXPECT_NEAR(box[2].y, 2.2 * 8, 1e-12);
    // A wider wrap width leaves one line.
    ComputeWorldTextBox(0, 0, "ABCD", 10, 2.0, 0.0, 8, false, 1000, box);
    EXPECT_NEAR(box[2].x, 4.0, 1e-12);
    EXPECT_NEAR(box[2].y, 2.2, 1e-12);
    // An empty text has no width.
    ComputeWorldTextBox(3, 4, "", 0, 2.0, 0.0, 8, false, 1000, box);
    EXPECT_EQ(box[1].x, 3.0);
}

TEST(TextBox, TheViewStateKeepsBoldAsTheWeight) {
    TrueTypeTextState state;
    state.Set(2.88, 0.5, 1, 1, 0, 3, 14, 7);
    EXPECT_EQ(state.weight, 188);
    EXPECT_EQ(state.italic, 1);
    EXPECT_EQ(state.alignment, 14);
    EXPECT_EQ(state.font, 3);
    EXPECT_EQ(state.colour, 7);
    EXPECT_FLOAT_EQ(state.glyphSize, 2.88f);
    state.Set(2.0, 0, 0, 0, 0, 16, 0, 0);
    EXPECT_EQ(state.weight, 144);
}

// ---- Breaking and padding -------------------------------------------------------

// One unit a character.
double CountWidth(const std::string& line) { return static_cast<double>(line.size()); }

TEST(StrokeLines, PaddingWidensWordGapsPassByPass) {
    EXPECT_EQ(PadLineToStrokeWidth("A B C", 7, CountWidth), "A  B  C");
    EXPECT_EQ(PadLineToStrokeWidth("A B C", 9, CountWidth), "A   B   C");
    EXPECT_EQ(PadLineToStrokeWidth("A B C", 3, CountWidth), "A B C");  // wide enough
    EXPECT_EQ(PadLineToStrokeWidth("ABC", 9, CountWidth), "ABC");      // no gap to widen
    EXPECT_EQ(PadLineToStrokeWidth(" AB", 9, CountWidth), " AB");
}

// The 200-step limit can stop a pass midway: the gaps already widened in
// that pass keep their extra space, the rest of the line follows as it was.
TEST(StrokeLines, PaddingStopsAfter200WordSteps) {
    const std::string padded = PadLineToStrokeWidth("A B C D", 1e9, CountWidth);
    // Three gaps a pass: 66 whole passes (gaps of 67), then two more steps.
    const std::string expected = "A" + std::string(68, ' ') + "B" + std::string(68, ' ') + "C" +
                                 std::string(67, ' ') + "D";
    EXPECT_EQ(padded, expected);
}

TEST(StrokeLines, LinesAreCutAtSpacesWithinTheCharacterCount) {
    struct Case {
        const char* name;
        std::string text;
        int n;
        double width;
        std::vector<std::string> wrapped;
        std::vector<std::string> fitted;  // at 1.5 lines: never padded
    };
    const Case cases[] = {
        {"the breaking space is dropped; the first line padded",
         "THE QUICK BROWN FOX", 10, 10, {"THE  QUICK", "BROWN FOX"}, {"THE QUICK", "BROWN FOX"}},
        {"a word longer than a line is cut after n characters",
         "ABCDEFGHIJKLMN", 5, 5, {"ABCDE", "FGHIJ", "KLMN"}, {"ABCDE", "FGHIJ", "KLMN"}},
        {"a line too wide is cut once more when wrapped, until it fits when fitted",
         "A B C D E", 9, 2, {"A B C D", "E"}, {"A", "B", "C", "D", "E"}},
        {"a space in first place is no place to cut", " ABCDEF", 3, 3, {" AB", "CDE", "F"},
         {" AB", "CDE", "F"}},
        {"a text that fits is one line", "AB CD", 9, 9, {"AB CD"}, {"AB CD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BreakStrokeTextWrapped(c.text, c.n, c.width, CountWidth), c.wrapped);
        EXPECT_EQ(BreakStrokeTextFitted(c.text, c.n, c.width, 1.5, CountWidth), c.fitted);
    }
    // Fitted texts of more than two lines pad the lines that hold a space.
    EXPECT_EQ(BreakStrokeTextFitted("THE QUICK BROWN FOX", 10, 10, 2.5, CountWidth),
              (std::vector<std::string>{"THE  QUICK", "BROWN FOX"}));
}

// ---- Through the stroke font and the device ---------------------------------------

class WrappedStrokeText : public StrokeFontTest {
protected:
    // "AB AB AB AB" is 8.5 wide at size 1: in a width of 4 that is 2.125
    // lines of 5 characters.
    static constexpr const char* kText = "AB AB AB AB";

    std::vector<RecordedDeviceCall> CallsOf(RecordedDeviceCall::Kind kind) {
        std::vector<RecordedDeviceCall> calls;
        for (const RecordedDeviceCall& call : Device().m_calls)
            if (call.kind == kind) calls.push_back(call);
        return calls;
    }

    void ExpectTwoLines(RecordedDeviceCall::Kind kind) {
        const auto lines = CallsOf(kind);
        ASSERT_EQ(lines.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(lines[k].text, "AB AB") << k;
            EXPECT_EQ(lines[k].x1, 5.0) << k;
            // Size 1 and 2 mm at 1:1000.
            EXPECT_EQ(lines[k].y1, 6.0 - 3.0 * static_cast<double>(k)) << k;
        }
    }
};

TEST_F(WrappedStrokeText, WithoutADrawingWindowTheLinesStillReachTheDevice) {
    ASSERT_EQ(m_workspace.GetActiveCadView(), nullptr);
    PlainStyle();
    EXPECT_EQ(Font().DrawStringWrapped(5.0, 6.0, kText, 4), 2);
    ExpectTwoLines(RecordedDeviceCall::Kind::DrawText);

    Font().ExportString("TXT", 5.0, 6.0, 1.0, 0.25, kText, 4);
    ExpectTwoLines(RecordedDeviceCall::Kind::WriteDxfText);
    for (const RecordedDeviceCall& call : CallsOf(RecordedDeviceCall::Kind::WriteDxfText)) {
        EXPECT_EQ(call.layer, "TXT");
        EXPECT_EQ(call.height, 1.0);
        EXPECT_EQ(call.angle, 0.25);
    }
}

TEST_F(WrappedStrokeText, WithADrawingWindowTheLinesReachTheDevice) {
    RecordingDrawingView view;
    view.m_runBreakers = true;
    PlainStyle();
    EXPECT_EQ(Font().DrawStringWrapped(5.0, 6.0, kText, 4), 2);
    ASSERT_EQ(view.m_breaks.size(), 1u);
    EXPECT_EQ(view.m_breaks[0].charsPerLine, 5);
    ExpectTwoLines(RecordedDeviceCall::Kind::DrawText);
    Font().ExportString("TXT", 5.0, 6.0, 1.0, 0.0, kText, 4);
    ExpectTwoLines(RecordedDeviceCall::Kind::WriteDxfText);
}

}  // namespace
