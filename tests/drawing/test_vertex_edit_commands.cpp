// The vertex and line editing commands over a scripted drawing window:
// what they pick and ask, what they change, and that the index stays sound
// after each of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/VertexEditCommands.h"
#include "model/Location.h"
#include "platform/Codes.h"
#include "support/ScriptedCadScene.h"

namespace {

// Runs the drawing's editing commands without a real window. A test builds points and lines,
// queues what the user would do in m_view->m_script, where {1, x, y} is a pick and {0} a cancel,
// puts replies to questions in m_messages.m_answers, and then calls a command on m_drawing.
// Commands use up the queue from the front, so entries left over show where a command stopped. The
// recorded inputs, mode letters and messages pile up over a test, so later counts include earlier
// calls.
class VertexEditTest : public ScriptedCadTest {
protected:
    void ExpectSoundIndex() const {
        // Comparing the fault list with an empty one, instead of testing a flag, makes a failure
        // print the faults themselves.
        EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
    }
    // Compares addresses and does not read through the given pointer, so it can be asked about a
    // line that has just been deleted.
    bool Filed(const Linear* line) const {
        for (const Linear* l : InventoryOf(m_drawing).lines)
            if (l == line) return true;
        return false;
    }
    // Vertex checks work on Location pointers, so they test identity: another point with equal
    // coordinates would not match.
    std::vector<Location*> Vertices(std::initializer_list<const Discrete*> points) const {
        std::vector<Location*> out;
        for (const Discrete* p : points) out.push_back(p->GetLocation());
        return out;
    }
    std::vector<std::string> MessageTexts() const { return m_messages.Texts(); }
};

// An inner vertex leaves the polyline; the two-vertex line ending at the
// point goes with it.
TEST_F(VertexEditTest, DeletingAPointDropsItFromItsLines) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(50.0, 0.0);
    Discrete* c = m_build.Point(100.0, 0.0);
    Discrete* d = m_build.Point(50.0, 50.0);
    Linear* polyline = m_build.Line({a, b, c});
    Linear* spur = m_build.Line({b, d});
    // The pick is about 0.22 off b at (50, 0), so the command has to find the nearest point within
    // a tolerance. No answer is queued, and the question then counts as accepted.
    m_view->m_script = {{1, 50.2, 0.1}};
    EXPECT_EQ(m_drawing.DeletePickedPoint(), 1);
    EXPECT_EQ(polyline->GetVertices(), Vertices({a, c}));
    EXPECT_TRUE(m_drawing.HoldsDeleted(spur));
    EXPECT_FALSE(Filed(spur));
    EXPECT_TRUE(m_drawing.HoldsDeleted(b));
    // Four points were built and only b goes; d stays although its one line was deleted.
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 3u);
    // There is one question for the whole deletion; losing the spur is not asked about separately.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Are You Sure !"}));
    ExpectSoundIndex();
}

// The result tells whether a point was picked, not whether it was deleted: declining the question
// still gives 1, cancelling the pick gives 0.
TEST_F(VertexEditTest, DeletingAPointDeclinedOrCancelled) {
    Discrete* a = m_build.Point(0.0, 0.0);
    m_messages.m_answers = {kNo};
    m_view->m_script = {{1, 0.0, 0.0}};
    EXPECT_EQ(m_drawing.DeletePickedPoint(), 1);
    EXPECT_FALSE(m_drawing.HoldsDeleted(a));
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 1u);
    m_view->m_script = {{0}};
    EXPECT_EQ(m_drawing.DeletePickedPoint(), 0);
    ExpectSoundIndex();
}

// The delete codes of the view, each cancelled at its first pick; other
// codes ask nothing.
TEST_F(VertexEditTest, DeleteCodesRunTheirCommand) {
    struct Case {
        int16_t code;
        size_t inputs;
    };
    for (const Case c : {Case{50, 1}, Case{60, 1}, Case{90, 1}, Case{7, 0}, Case{0, 0}}) {
        // Recorded inputs pile up, so without this the second code would count two.
        m_view->m_inputs.clear();
        m_view->m_script = {{0}};
        // A cancelled command and a code without a command both answer 0, so the number of inputs
        // asked for is what tells them apart.
        EXPECT_EQ(m_drawing.DispatchInputKey(c.code), 0) << c.code;
        EXPECT_EQ(m_view->m_inputs.size(), c.inputs) << c.code;
    }
    Discrete* a = m_build.Point(0.0, 0.0);
    m_view->m_script = {{1, 0.0, 0.0}};
    EXPECT_EQ(m_drawing.DispatchInputKey(50), 1);
    EXPECT_TRUE(m_drawing.HoldsDeleted(a));
}

// Lines go one after another until a question is declined: 1, the
// declined line kept.
TEST_F(VertexEditTest, DeletingLinesUntilAQuestionIsDeclined) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(1500.0, 0.0);
    Discrete* c = m_build.Point(0.0, 100.0);
    Discrete* d = m_build.Point(100.0, 100.0);
    Linear* across = m_build.Line({a, b});
    Linear* kept = m_build.Line({c, d});
    m_messages.m_answers = {kYes, kNo};
    // The line from x 0 to 1500 is picked at 1200, in another cell than its start, so it must be
    // found from there too. The third pick is there to stay unused.
    m_view->m_script = {{1, 1200.0, 0.0}, {1, 50.0, 100.0}, {1, 50.0, 100.0}};
    EXPECT_EQ(m_drawing.DeletePickedLines(), 1);
    EXPECT_TRUE(m_drawing.HoldsDeleted(across));
    EXPECT_FALSE(Filed(across));
    EXPECT_TRUE(Filed(kept));
    // Yes deletes the first line and no ends the command, so two of the three picks are used up.
    EXPECT_EQ(m_view->m_script.size(), 1u);
    ExpectSoundIndex();
    // The script is not set again: this call uses the pick left over from the one before, which
    // again hits the kept line.
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_drawing.DeletePickedLines(), 1);
    EXPECT_TRUE(Filed(kept));
    m_view->m_script = {{0}};
    EXPECT_EQ(m_drawing.DeletePickedLines(), 0);
}

// A vertex added, appended or excluded moves the line into or out of a
// cell: it is filed by its new vertices.
TEST_F(VertexEditTest, IncludeAppendAndExcludeRefileTheLine) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(100.0, 0.0);
    Discrete* far = m_build.Point(50.0, 1500.0);
    Discrete* end = m_build.Point(2500.0, 0.0);
    Linear* line = m_build.Line({a, b});

    // Pick the segment, then the point in the next cell north, then stop.
    m_view->m_script = {{1, 50.0, 0.0}, {1, 50.0, 1500.0}, {0}, {0}};
    m_drawing.IncludePointInLine();
    // The new vertex goes between the ends of the picked segment, not at the end of the line.
    EXPECT_EQ(line->GetVertices(), Vertices({a, far, b}));
    ExpectSoundIndex();

    // The line is picked at its first vertex, yet the new point is added behind the last one.
    m_view->m_script = {{1, 0.0, 0.0}, {1, 2500.0, 0.0}, {0}, {0}};
    m_drawing.AppendPointToLine();
    EXPECT_EQ(line->GetVertices(), Vertices({a, far, b, end}));
    ExpectSoundIndex();

    // The first pick lies on the segment from a to far: at y 300 of 1500, x is 50 * 300 / 1500 =
    // 10. Both added vertices then go in one run, which brings the line back to a and b.
    m_view->m_script = {{1, 10.0, 300.0}, {1, 50.0, 1500.0}, {1, 2500.0, 0.0}, {0}, {0}};
    m_drawing.ExcludePointFromLine();
    EXPECT_EQ(line->GetVertices(), Vertices({a, b}));
    ExpectSoundIndex();
}

// Excluding from a two-vertex line deletes it: it leaves the index and is
// not filed again.
TEST_F(VertexEditTest, ExcludeThatDeletesTheLineLeavesItOutOfTheIndex) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(1500.0, 0.0);
    Linear* line = m_build.Line({a, b});
    // Taking a out would leave a single vertex, which is no line, so the whole line goes.
    m_view->m_script = {{1, 700.0, 0.0}, {1, 0.0, 0.0}, {0}};
    m_drawing.ExcludePointFromLine();
    EXPECT_TRUE(m_drawing.HoldsDeleted(line));
    EXPECT_FALSE(Filed(line));
    ExpectSoundIndex();
}

TEST_F(VertexEditTest, JoinRefusesTheSameLineAndLinesThatDoNotTouch) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(100.0, 0.0);
    Discrete* c = m_build.Point(300.0, 0.0);
    Discrete* d = m_build.Point(400.0, 0.0);
    Linear* first = m_build.Line({a, b});
    Linear* apart = m_build.Line({c, d});
    // The same line twice, then two lines apart, then stop.
    m_view->m_script = {{1, 50.0, 0.0}, {1, 50.0, 0.0}, {1, 50.0, 0.0}, {1, 350.0, 0.0}, {0}};
    // Two pairs of picks find a line four times and are refused twice, which gives the six beeps
    // counted below.
    m_drawing.JoinLines();
    EXPECT_EQ(first->GetVertices(), Vertices({a, b}));
    EXPECT_EQ(apart->GetVertices(), Vertices({c, d}));
    EXPECT_FALSE(m_drawing.HoldsDeleted(first));
    EXPECT_FALSE(m_drawing.HoldsDeleted(apart));
    // One beep per line found, one per refusal.
    EXPECT_EQ(m_view->CountOf(RecordedViewCall::Kind::Beep), 6u);
    // Other texts may be shown in the same status pane, so only the refusals are counted.
    std::vector<std::string> refused;
    for (const std::string& text : StatusTexts(0))
        if (text == kNoConnectionPoint) refused.push_back(text);
    EXPECT_EQ(refused.size(), 2u);
    ExpectSoundIndex();
}

// The first line goes into the second, which is filed over both cells.
TEST_F(VertexEditTest, JoinedLinesAreFiledAsOne) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(100.0, 0.0);
    Discrete* c = m_build.Point(1500.0, 0.0);
    Linear* first = m_build.Line({a, b});
    Linear* second = m_build.Line({b, c});
    m_view->m_script = {{1, 50.0, 0.0}, {1, 1200.0, 0.0}, {0}};
    m_drawing.JoinLines();
    EXPECT_TRUE(m_drawing.HoldsDeleted(first));
    EXPECT_FALSE(Filed(first));
    // The line picked second survives and takes over the vertices of the first, so it now starts
    // at a and reaches c in the other cell.
    EXPECT_TRUE(Filed(second));
    EXPECT_EQ(second->GetVertices().front(), a->GetLocation());
    EXPECT_EQ(second->GetVertices().back(), c->GetLocation());
    ExpectSoundIndex();
}

// The vertex picked becomes the end of the old line, and the rest becomes a new line. After the
// first split the old line has two vertices, which makes it the case for the refusal.
TEST_F(VertexEditTest, SplitFilesThePieceAndRefusesATwoPointLine) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(100.0, 0.0);
    Discrete* c = m_build.Point(1500.0, 0.0);
    Linear* line = m_build.Line({a, b, c});
    m_view->m_script = {{1, 50.0, 0.0}, {1, 100.0, 0.0}, {0}};
    m_drawing.SplitLine();
    EXPECT_EQ(line->GetVertices(), Vertices({a, b}));
    // The test holds no pointer to the new piece, so it shows up here as the second line in the
    // index.
    EXPECT_EQ(InventoryOf(m_drawing).lines.size(), 2u);
    ExpectSoundIndex();

    // The refusal ends the command: the last pick is never asked for.
    m_view->m_script = {{1, 50.0, 0.0}, {1, 100.0, 0.0}, {1, 50.0, 0.0}};
    m_drawing.SplitLine();
    EXPECT_EQ(m_view->m_script.size(), 1u);
    // Messages pile up, so a single text also shows that the first split raised none.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Cannot split a two point line !"}));
    EXPECT_EQ(line->GetVertices(), Vertices({a, b}));
    ExpectSoundIndex();
}

// Across a cell border the point is listed in its new cell only; the mode
// letter is 57 while it moves and 0 after, also when the move is dropped.
TEST_F(VertexEditTest, MovedPointIsFiledInItsNewCellOnly) {
    Discrete* a = m_build.Point(500.0, 500.0);
    Discrete* moving = m_build.Point(999.0, 500.0);
    m_build.Line({a, moving});
    const int32_t oldKey = GridCode::KeyOf(999.0, 500.0);
    const int32_t newKey = GridCode::KeyOf(1001.0, 500.0);
    // The checks below mean something only if 999 and 1001 lie in different cells; with equal keys
    // they would contradict each other.
    ASSERT_NE(oldKey, newKey);
    m_view->m_script = {{1, 999.0, 500.0}, {1, 1001.0, 500.0}};
    EXPECT_EQ(m_drawing.MovePoint(), 1);
    EXPECT_EQ(m_view->m_modeLetters, (std::vector<char>{57, 0}));
    EXPECT_FALSE(m_drawing.FindCell(oldKey)->Points().Contains(moving));
    EXPECT_TRUE(m_drawing.FindCell(newKey)->Points().Contains(moving));
    ExpectSoundIndex();

    // The point is picked but its new place is cancelled: the result is still 1, and the mode
    // letter is set and cleared once more.
    m_view->m_script = {{1, 1001.0, 500.0}, {0}};
    EXPECT_EQ(m_drawing.MovePoint(), 1);
    EXPECT_EQ(m_view->m_modeLetters, (std::vector<char>{57, 0, 57, 0}));
    m_view->m_script = {{0}};
    EXPECT_EQ(m_drawing.MovePoint(), 0);
    // Cancelled before a point was picked, the command leaves the mode letter alone, so the count
    // stays at four.
    EXPECT_EQ(m_view->m_modeLetters.size(), 4u);
    ExpectSoundIndex();
}

// Snapping onto another point keeps two points at one place.
TEST_F(VertexEditTest, MoveSnapsWithoutMerging) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* moving = m_build.Point(100.0, 0.0);
    Discrete* other = m_build.Point(200.0, 0.0);
    m_build.Line({a, moving});
    m_view->m_script = {{1, 100.0, 0.0}, {1, 200.3, 0.2}};
    EXPECT_EQ(m_drawing.MovePoint(), 1);
    double x = 0.0, y = 0.0;
    moving->GetLocation(x, y);
    // Exactly 200.0, not the picked 200.3, shows that the coordinate came from the other point.
    EXPECT_EQ(x, 200.0);
    // The coordinates agree, but each point keeps its own Location, so either can be moved later
    // without the other.
    EXPECT_NE(moving->GetLocation(), other->GetLocation());
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 3u);
    ExpectSoundIndex();
}

// Trim Line slides a point of one line along the bearing from its
// neighbour and files it again.
TEST_F(VertexEditTest, TrimLineMovesByBearingAndDistance) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* moving = m_build.Point(900.0, 0.0);
    m_build.Line({a, moving});
    m_view->m_script = {{1, 900.0, 0.0}, {1, 1200.0, 0.0}};
    EXPECT_EQ(m_drawing.TrimLine(), 1);
    // Must hold before the second input is read by index.
    ASSERT_EQ(m_view->m_inputs.size(), 2u);
    EXPECT_EQ(m_view->m_inputs[1].kind, RecordedInputCall::Kind::RubberFanBrgDist);
    EXPECT_EQ(m_view->m_modeLetters, (std::vector<char>{57, 0}));
    double x = 0.0, y = 0.0;
    moving->GetLocation(x, y);
    // The neighbour is at the origin and the line runs along the x axis, so distance 1200 gives x
    // 1200, past the cell border the point started before.
    EXPECT_EQ(x, 1200.0);
    EXPECT_TRUE(m_drawing.FindCell(GridCode::KeyOf(1200.0, 0.0))->Points().Contains(moving));
    ExpectSoundIndex();
}

// Types 55 and 56 are refused on two vertices and leave type 1 in place; type 50 is accepted.
TEST_F(VertexEditTest, SplineTypeNeedsThreeVertices) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(100.0, 0.0);
    Linear* line = m_build.Line({a, b});
    line->SetTypeCode(1);
    struct Case {
        uint8_t type;
        uint8_t expected;
        size_t messages;
    };
    // The order matters, as the message counts are running totals: the two refusals bring them to
    // 1 and 2, and the accepted type leaves them at 2.
    for (const Case c : {Case{55, 1, 1}, Case{56, 1, 2}, Case{50, 50, 2}}) {
        m_drawing.SetCurrentLineType(c.type);
        m_drawing.SetCurrentLineColor(4);
        m_drawing.SetCurrentLineWidth(3);
        m_view->m_script = {{1, 50.0, 0.0}, {0}};
        EXPECT_EQ(m_drawing.SetLineTypeOfPicked(), 0);
        EXPECT_EQ(line->GetTypeCode(), c.expected) << int{c.type};
        EXPECT_EQ(MessageTexts().size(), c.messages) << int{c.type};
    }
    EXPECT_EQ(MessageTexts().front(), kSplineNeedsThreePoints);
    // Read after the accepted type 50, so colour and width are shown to be set along with a type
    // that is allowed.
    EXPECT_EQ(line->GetColor(), 4);
    EXPECT_EQ(line->GetWidth(), 3);
}

// Type 12 has a mark label, type 11 none.
TEST_F(VertexEditTest, PointTypeOfPickedPointsAddsItsMarkLabel) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(100.0, 0.0);
    struct Case {
        Discrete* point;
        uint8_t type;
        size_t texts;
    };
    // Text counts are totals for the drawing: type 12 on a adds one, type 11 on b adds none, so
    // both rounds expect 1.
    for (const Case c : {Case{a, 12, 1}, Case{b, 11, 1}}) {
        m_drawing.SetCurrentPointType(c.type);
        m_drawing.SetCurrentPointColor(3);
        double x = 0.0, y = 0.0;
        c.point->GetLocation(x, y);
        m_view->m_script = {{1, x, y}, {0}};
        EXPECT_EQ(m_drawing.ApplyPointTypeToPicked(), 0);
        EXPECT_EQ(c.point->GetTypeCode(), c.type);
        EXPECT_EQ(c.point->GetColor(), 3);
        const auto texts = InventoryOf(m_drawing).texts;
        // Stops the test before front() is called on an empty list. In the second round the text
        // found is still the label of a.
        ASSERT_EQ(texts.size(), c.texts) << int{c.type};
        std::string text;
        texts.front()->GetText(text);
        EXPECT_EQ(text, " T ");
        ExpectSoundIndex();
    }
}

// One pick on the first segment changes all three vertices, including c, which is not on that
// segment, and each gets its own mark label.
TEST_F(VertexEditTest, VertexPointTypesOfPickedLines) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(100.0, 0.0);
    Discrete* c = m_build.Point(100.0, 100.0);
    m_build.Line({a, b, c});
    m_drawing.SetCurrentPointType(12);
    m_drawing.SetCurrentPointColor(2);
    m_view->m_script = {{1, 50.0, 0.0}, {0}};
    EXPECT_EQ(m_drawing.SetVertexPointTypesOfPicked(), 0);
    for (const Discrete* p : {a, b, c}) {
        EXPECT_EQ(p->GetTypeCode(), 12);
        EXPECT_EQ(p->GetColor(), 2);
    }
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), 3u);
    ExpectSoundIndex();
}

}  // namespace
