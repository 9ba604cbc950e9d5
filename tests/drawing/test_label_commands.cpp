// The field diagram's labels and the abuttal lot numbers over a scripted
// drawing window: the texts each makes, names shorter than their parts,
// and the "Accept ?" answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/LabelCommands.h"
#include "drawing/Linear.h"
#include "model/Attribute.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"
#include "platform/Services.h"
#include "support/ScriptedCadScene.h"

namespace {

// Runs the label commands against a scripted drawing window and compares the texts they file. A
// test builds lines or texts with m_build, queues the picks in m_view->m_script, takes a snapshot
// of the texts with Texts() and hands the command to RunCadCommand; NewTexts() then gives what was
// added since the snapshot. The snapshot has to be taken after the set-up and again before a
// further command, because the drawing keeps its earlier labels. The free functions that split a
// name or count up a lot number are tested directly, without a drawing.
class LabelCommandTest : public ScriptedCadTest {
protected:
    // Holds the properties a label test compares; the defaulted operator== needs all four to
    // match. Position is not among them, so a test that cares about the place has to check it
    // separately.
    struct Shown {
        std::string text;
        uint32_t alignment;
        float height;
        uint8_t colour;
        bool operator==(const Shown&) const = default;
    };
    using Before = std::set<const GraphicText*>;
    // Texts are told apart by address, not by content, so a new label with the same wording as an
    // old one still counts as new.
    Before Texts() const {
        const auto texts = InventoryOf(m_drawing).texts;
        return Before(texts.begin(), texts.end());
    }
    // The texts filed since `before`, sorted by their content.
    std::vector<Shown> NewTexts(const Before& before) const {
        std::vector<Shown> out;
        for (GraphicText* text : InventoryOf(m_drawing).texts) {
            if (before.count(text)) continue;
            std::string shown;
            text->GetText(shown);
            out.push_back({shown, static_cast<uint32_t>(text->GetAlignment()), text->GetHeight(), text->GetColour()});
        }
        // Sorting frees the expectations from the order in which the drawing lists its texts, but
        // they must then be written in sorted order themselves.
        std::sort(out.begin(), out.end(), [](const Shown& a, const Shown& b) { return a.text < b.text; });
        return out;
    }
    // A field-diagram line from (x, y) to (x + 30, y + 40), named.
    Linear* FieldLine(double x, double y, const std::string& name) {
        Linear* line = m_build.Line({m_build.Point(x, y), m_build.Point(x + 30.0, y + 40.0)});
        line->SetObservedLineId(kFieldDiagramLineLink);
        line->SetName(name);
        return line;
    }
    // Lays a name out in its fixed columns: the PA number from the start, blanks up to 29
    // characters, then the suffix. "PA1" gets 26 blanks, so "*" lands at index 29. A longer first
    // part would be cut to 29 by the resize.
    static std::string Name(const std::string& pa, const std::string& suffix) {
        std::string name = pa;
        name.resize(29, ' ');
        return name + suffix;
    }
};

TEST(FieldDiagramNames, PaNumberAndSuffixStayInsideTheName) {
    // The PA number is at most the first 20 characters and the suffix is whatever follows the
    // first 29. A name of exactly 29 characters therefore has an empty suffix, and its characters
    // 21 to 29 belong to neither part. Names shorter than either limit must be read without
    // running past their end.
    const struct {
        std::string name;
        std::string pa;
        std::string suffix;
    } cases[] = {
        {"", "", ""},
        {"PA12345", "PA12345", ""},
        {std::string(20, 'A') + "BBBBBBBBB", std::string(20, 'A'), ""},  // 29 characters
        {std::string(29, 'A') + "(K)", std::string(20, 'A'), "(K)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldDiagramPaNumber(c.name), c.pa) << c.name;
        EXPECT_EQ(FieldDiagramSuffix(c.name), c.suffix) << c.name;
    }
}

TEST_F(LabelCommandTest, PointLabelsGiveSidesOfTheOriginWithTheSuffix) {
    const struct {
        double x, y;
        std::string suffix;
        std::vector<std::string> texts;
    } cases[] = {
        {12.5, 7.25, "*", {"T 12.500*", "U 7.250*"}},
        {0.0, 0.0, "", {"B 0.000", "S 0.000"}},
        {-3.0, -4.5, "(K)", {"B 3.000(K)", "S 4.500(K)"}},
    };
    for (const auto& c : cases) {
        FieldLine(c.x, c.y, Name("PA1", c.suffix));
        const Before before = Texts();
        m_view->m_script = {{1, c.x, c.y}};
        FieldPointLabelCommand command(m_drawing);
        EXPECT_EQ(RunCadCommand(command), kDone);
        // The x label comes first here, which agrees with the sorting in NewTexts because B sorts
        // before S and T before U.
        const std::vector<Shown> expected = {{c.texts[0], kAlignTopRight, 3.0f, 1},
                                             {c.texts[1], kAlignBottomRight, 3.0f, 1}};
        EXPECT_EQ(NewTexts(before), expected) << c.x << "," << c.y;
    }
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

TEST_F(LabelCommandTest, PointOnAnOrdinaryLineGetsACoordinateLabel) {
    // This line gets no field-diagram link, so the same command has to file one coordinate label
    // in place of the pair of offsets.
    m_build.Line({m_build.Point(50.0, 60.0), m_build.Point(80.0, 60.0)});
    const size_t before = InventoryOf(m_drawing).texts.size();
    m_view->m_script = {{1, 50.0, 60.0}};
    FieldPointLabelCommand command(m_drawing);
    EXPECT_EQ(RunCadCommand(command), kDone);
    const auto texts = InventoryOf(m_drawing).texts;
    ASSERT_EQ(texts.size(), before + 1);
    EXPECT_EQ(texts.back()->GetAttribute()->GetType(), kAttributeCoordinates);
}

TEST_F(LabelCommandTest, LineAndPaLabelsOfAFieldDiagramLine) {
    FieldLine(100.0, 100.0, Name("PA98765", "A"));
    // A name shorter than 20 characters gives the whole name.
    FieldLine(300.0, 100.0, "PA55");
    Before before = Texts();
    // The middle of the line from (100, 100) to (130, 140), away from both end points.
    m_view->m_script = {{1, 115.0, 120.0}};
    FieldLineLabelCommand line(m_drawing, FieldLineLabelCommand::Kind::BearingDistance);
    EXPECT_EQ(RunCadCommand(line), kDone);
    std::vector<Shown> made = NewTexts(before);
    ASSERT_EQ(made.size(), 2u);
    // The distance is padded to seven characters before the suffix "A" is added. Its leading blank
    // sorts before any digit, which is why it comes ahead of the bearing in made[0].
    EXPECT_EQ(made[0], (Shown{" 50.000A", kAlignBottomRight, 2.5f, 0}));
    EXPECT_EQ(made[1].alignment, kAlignBottomLeft);
    EXPECT_EQ(made[1].height, 2.5f);
    EXPECT_EQ(made[1].colour, 0);
    EXPECT_EQ(made[1].text.back(), 'A');

    // Taken anew, or the two labels of the first command would be counted again.
    before = Texts();
    m_view->m_script = {{1, 115.0, 120.0}};
    FieldLineLabelCommand pa(m_drawing, FieldLineLabelCommand::Kind::PaReference);
    EXPECT_EQ(RunCadCommand(pa), kDone);
    // The first 20 characters of the name, blanks included.
    EXPECT_EQ(NewTexts(before), (std::vector<Shown>{{"LIHAT PA98765" + std::string(13, ' '), 0, 3.0f, 1}}));
    before = Texts();
    m_view->m_script = {{1, 315.0, 120.0}};
    FieldLineLabelCommand shortName(m_drawing, FieldLineLabelCommand::Kind::PaReference);
    EXPECT_EQ(RunCadCommand(shortName), kDone);
    // A short name is not padded: "PA55" follows the prefix as it is, while the longer name above
    // brings its 13 filling blanks along.
    EXPECT_EQ(NewTexts(before), (std::vector<Shown>{{"LIHAT PA55", 0, 3.0f, 1}}));
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

TEST_F(LabelCommandTest, PaLabelOfAnOrdinaryLineSaysSo) {
    m_build.Line({m_build.Point(0.0, 0.0), m_build.Point(40.0, 0.0)});
    const size_t before = InventoryOf(m_drawing).texts.size();
    m_view->m_script = {{1, 20.0, 0.0}};
    FieldLineLabelCommand pa(m_drawing, FieldLineLabelCommand::Kind::PaReference);
    RunCadCommand(pa);
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), before);
    // The refusal shows in two ways: the number of texts has not changed, and the message turns up
    // somewhere in the trace. It is searched as part of a line, so other text around it does no
    // harm.
    const auto trace = Trace();
    EXPECT_NE(std::find_if(trace.begin(), trace.end(),
                           [](const std::string& line) { return line.find(kNoPaNumber) != std::string::npos; }),
              trace.end());
}

// The job's line 1 drawn from its to-station back to its from-station (a
// lot's route walked it backwards on import) has the link -1 too: it is that
// survey line, labelled as one, not a field-diagram line.
TEST_F(LabelCommandTest, JobLineOneDrawnBackwardsIsNoFieldDiagramLine) {
    MapObj store;
    SetMapObj(&store);
    // Declared after the store and so destroyed before it: the global pointer is cleared while the
    // store still exists, also when an ASSERT leaves the test early.
    struct Unset {
        ~Unset() { SetMapObj(nullptr); }
    } unset;
    for (const auto& [name, x, y] : {std::tuple{"1", 500.0, 500.0}, std::tuple{"2", 530.0, 540.0}}) {
        auto* station = new Station(name);
        station->SetCoordinates(x, y);
        store.AddStation(station);
    }
    auto* job = new ReducedLine();
    job->SetFromStation("1");
    job->SetToStation("2");
    job->SetNumber(1);
    job->SetKind(kLineObserved);
    // Degrees, minutes and seconds packed into one decimal: 36.5212 is 36° 52' 12", the direction
    // from station 1 at (500, 500) to station 2 at (530, 540).
    job->SetBearing(36.5212, 3);
    job->SetDistance(50.0, 0);
    store.AddLine(job);
    Linear* drawn = m_build.Line({m_build.Point(530.0, 540.0), m_build.Point(500.0, 500.0)});
    // The job line's number 1 with its sign turned, since this line runs from station 2 to station
    // 1. The assertion below makes sure the link really resolves to the job line; without that,
    // the rest of the test would prove nothing.
    drawn->SetObservedLineId(-1);
    drawn->SetName("PA1");
    ASSERT_EQ(drawn->GetObservedLine(), job);
    EXPECT_FALSE(IsFieldDiagramLine(*drawn));

    // Line Label: the standard pair along the line, the bearing read backwards.
    Before before = Texts();
    m_view->m_script = {{1, 515.0, 520.0}};
    FieldLineLabelCommand line(m_drawing, FieldLineLabelCommand::Kind::BearingDistance);
    EXPECT_EQ(RunCadCommand(line), kDone);
    std::vector<uint8_t> kinds;
    for (GraphicText* text : InventoryOf(m_drawing).texts)
        if (!before.count(text)) {
            kinds.push_back(text->GetAttribute()->GetType());
            EXPECT_NE(text->GetAngle(), 0.0);  // along the line, not level
        }
    // Sorted so that it does not matter which of the two labels was filed first.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<uint8_t>{kAttributeAngle, kAttributeLength}));
    const std::vector<Shown> made = NewTexts(before);
    ASSERT_EQ(made.size(), 2u);
    // 36° 52' 12" plus 180° is 216° 52' 12", as the line is drawn against the survey direction.
    // The blank after \xB0 also ends the hex escape, which would otherwise take in a hex digit
    // that followed it.
    EXPECT_EQ(made[0].text, "216\xB0 52' 12\"");
    EXPECT_EQ(made[1].text, "50.000");

    // P&A Label: no PA number on a survey line.
    before = Texts();
    m_view->m_script = {{1, 515.0, 520.0}};
    FieldLineLabelCommand pa(m_drawing, FieldLineLabelCommand::Kind::PaReference);
    RunCadCommand(pa);
    EXPECT_TRUE(NewTexts(before).empty());
    const auto trace = Trace();
    EXPECT_NE(std::find_if(trace.begin(), trace.end(),
                           [](const std::string& text) { return text.find(kNoPaNumber) != std::string::npos; }),
              trace.end());

    // Point Label at its end: a coordinate label, no "T"/"U" pair.
    before = Texts();
    // The line's first vertex, which is the job's to-station.
    m_view->m_script = {{1, 530.0, 540.0}};
    FieldPointLabelCommand point(m_drawing);
    EXPECT_EQ(RunCadCommand(point), kDone);
    std::vector<GraphicText*> labels;
    for (GraphicText* text : InventoryOf(m_drawing).texts)
        if (!before.count(text)) labels.push_back(text);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetAttribute()->GetType(), kAttributeCoordinates);
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

TEST(AbuttalNumbers, ReadAsLeadingDigitsAndNeverPastTheLongRange) {
    const struct {
        std::string reference;
        bool made;
        int32_t next;
    } cases[] = {
        {"12", true, 13},
        {"3A", true, 4},
        {"LOT 7", true, 1},  // no leading digit: the counter starts at 1
        {"2147483646", true, INT32_MAX},
        {"2147483647", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        int32_t next = 0;
        EXPECT_EQ(NextAbuttalLotNumber(c.reference, next), c.made) << c.reference;
        // After a refusal the output value is left unchecked, so callers should go by the return
        // value.
        if (c.made) {
            EXPECT_EQ(next, c.next) << c.reference;
        }
    }
}

TEST_F(LabelCommandTest, AbuttalNumberMeasuredFromTheReferenceUntilAccepted) {
    GraphicText* reference = m_build.Text("41", 200.0, 200.0);
    const auto [rx, ry] = TextBoxCentre(*reference);
    std::vector<double> steps = {5.0, 2.5};
    int asked = 0;
    // Stands in for the step dialog and writes its answers through the references. It hands out
    // 5.0 and then 2.5; a third call would read past the end of steps, and the check on asked
    // expects exactly two.
    auto dialog = [&](double& step, int16_t& direction) -> int16_t {
        step = steps[asked++];
        direction = kShiftLower;
        return 1;
    };
    // No, then Yes: the second place is measured from the reference again.
    m_messages.m_answers = {kAnswerNo, kAnswerYes};
    m_view->m_script = {{1, rx, ry}};
    const size_t before = InventoryOf(m_drawing).texts.size();
    // The starting step 1.0 and kShiftUpper are there to be replaced: the getters below must
    // return the dialog's last answers.
    AbuttalLotNumberCommand command(m_drawing, dialog, 1.0, kShiftUpper);
    EXPECT_EQ(RunCadCommand(command), kDone);
    EXPECT_EQ(asked, 2);
    ASSERT_NE(command.GetPlaced(), nullptr);
    EXPECT_EQ(command.GetCounter(), 42);
    EXPECT_EQ(command.GetStep(), 2.5);
    EXPECT_EQ(command.GetDirection(), kShiftLower);
    std::string shown;
    command.GetPlaced()->GetText(shown);
    EXPECT_EQ(shown, "42");
    // Works out the expected place with a separate text, shifted once by 2.5 from the reference
    // position. Had the refused 5.0 been kept, the label would lie 7.5 away.
    GraphicText expected;
    expected.SetPosition(200.0, 200.0);
    expected.ShiftByPaperDistance(2.5, kShiftLower);
    double ex = 0.0, ey = 0.0, x = 0.0, y = 0.0;
    expected.GetPosition(ex, ey);
    command.GetPlaced()->GetPosition(x, y);
    EXPECT_NEAR(x, ex, 1e-9);
    EXPECT_NEAR(y, ey, 1e-9);
    // One more text, not two: the place that was turned down must leave nothing behind.
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), before + 1);
    EXPECT_EQ(m_messages.m_calls.back().caption, "Confirm");
    EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
}

TEST_F(LabelCommandTest, AbuttalCancelledAtTheQuestionOrTheDialogLeavesNoLabel) {
    GraphicText* reference = m_build.Text("7", 50.0, 50.0);
    const auto [rx, ry] = TextBoxCentre(*reference);
    for (const bool atDialog : {false, true}) {
        // Returning 0 cancels at the dialog; returning 1 lets the command go on to the question,
        // where the queued answer cancels it. The references are not touched, so the step and
        // direction stay as passed to the command.
        auto dialog = [atDialog](double&, int16_t&) -> int16_t { return atDialog ? 0 : 1; };
        m_messages.m_answers = {kAnswerCancel};
        m_view->m_script = {{1, rx, ry}};
        const size_t before = InventoryOf(m_drawing).texts.size();
        AbuttalLotNumberCommand command(m_drawing, dialog, 2.0, kShiftLower);
        EXPECT_EQ(RunCadCommand(command), kFailed);
        EXPECT_EQ(command.GetPlaced(), nullptr);
        EXPECT_EQ(InventoryOf(m_drawing).texts.size(), before);
    }
    // A reference at the top of the range makes nothing and asks nothing.
    GraphicText* top = m_build.Text("2147483647", 400.0, 50.0);
    const auto [tx, ty] = TextBoxCentre(*top);
    int asked = 0;
    m_view->m_script = {{1, tx, ty}};
    // The dialog counts its calls, so asked staying 0 shows that the command gave up before it:
    // 2147483647 has no next number.
    AbuttalLotNumberCommand command(m_drawing, [&](double&, int16_t&) -> int16_t { return ++asked; }, 2.0, 3);
    EXPECT_EQ(RunCadCommand(command), kFailed);
    EXPECT_EQ(asked, 0);
}

}  // namespace
