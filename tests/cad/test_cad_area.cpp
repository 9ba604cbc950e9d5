// The area dialogs' forms ("Area Setting Out ( RUVO3-ZU1)" and "Area Label
// Unit") and the setting-out searches on real window surfaces: whatever
// way a search ends, the window shows what the bitmap holds.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/AreaForms.h"
#include "cad_picking_fixture.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/SubdivisionCommands.h"
#include "platform/Codes.h"
#include "support/DrawingBuilder.h"

namespace {

// ---- "Area Setting Out ( RUVO3-ZU1)"

TEST(AreaSetOutForm, OpensWithTheTotalHalfOfItAndTheTolerance) {
    // The form is driven without a dialog around it: total and tolerance go in as numbers, Open
    // writes the boxes from them with three decimals, and the proposed area is half the total.
    AreaSetOutForm form;
    form.total = 1234.567;
    form.tolerance = 0.5;
    form.Open();
    EXPECT_EQ(form.totalEdit, "1234.567");
    EXPECT_EQ(form.areaEdit, "617.284");  // 617.2835 is 617.28349... in binary
    EXPECT_EQ(form.toleranceEdit, "0.500");
    EXPECT_EQ(AreaSetOutForm::PartChoices(),
              (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // Choosing a number of parts divides the total again and overwrites the area box: 1234.567 / 4
    // = 308.64175, shown as 308.642.
    form.OnPartsChosen(4);
    EXPECT_EQ(form.areaEdit, "308.642");
}

TEST(AreaSetOutForm, RefusesOnlyAnEmptyBoxAndAnAreaAboveTheTotal) {
    FakeMessageService messages;
    // Area and tolerance are the typed texts, areaOut and toleranceOut the form's numbers after
    // OnOk. A refusal stores neither: "500" with an empty tolerance leaves area at 0, although 500
    // is valid. An area equal to the total passes, 1000.001 against 1000 does not, and a tolerance
    // of -1.5 is stored as 1.5.
    struct Case {
        const char* area;
        const char* tolerance;
        FormClose close;
        AreaSetOutForm::Box fault;
        double areaOut;
        double toleranceOut;
    } cases[] = {
        {"", "0.5", FormClose::Stay, AreaSetOutForm::Box::Area, 0, 0.5},
        {"1000.001", "0.5", FormClose::Stay, AreaSetOutForm::Box::Area, 0, 0.5},
        {"500", "", FormClose::Stay, AreaSetOutForm::Box::Tolerance, 0, 0.5},
        {"1000", "-1.5", FormClose::Ok, AreaSetOutForm::Box::None, 1000, 1.5},
        // Kept as the dialog has always taken them; the pass ends on them.
        {"0", "0.5", FormClose::Ok, AreaSetOutForm::Box::None, 0, 0.5},
        {"-20", "0.5", FormClose::Ok, AreaSetOutForm::Box::None, -20, 0.5},
    };
    for (const Case& c : cases) {
        messages.m_calls.clear();
        AreaSetOutForm form;
        form.total = 1000.0;
        form.Open();
        form.areaEdit = c.area;
        form.toleranceEdit = c.tolerance;
        EXPECT_EQ(form.OnOk(), c.close) << c.area;
        EXPECT_EQ(form.fault, c.fault) << c.area;
        EXPECT_EQ(form.area, c.areaOut) << c.area;
        EXPECT_EQ(form.tolerance, c.toleranceOut) << c.area;
        // Of the refusals, the area above the total alone shows a message; an empty box is
        // reported through fault and says nothing.
        const bool warned = std::string(c.area) == "1000.001";
        ASSERT_EQ(messages.m_calls.size(), warned ? 1u : 0u) << c.area;
        if (warned) {
            EXPECT_EQ(messages.m_calls[0].text, kSetOutAreaTooLarge);
            EXPECT_EQ(messages.m_calls[0].caption, "Warning");
        }
    }
}

// ---- "Area Label Unit"

TEST(AreaUnitForm, UnknownUnitsShowSquareMetresAndLargeDecimalsStoreZero) {
    // Unit and radio are numbered differently, as unit 2 has no button: units 0, 1, 3 and 4 open
    // as radios 0, 1, 2 and 3, and OK maps the radio back. Unit 2 opens on radio 0, so a plain OK
    // turns it into 0. Stored decimals of 7 show as "0"; a typed 10 is kept, a typed 12 becomes 0.
    struct Case {
        uint8_t unit;
        uint8_t decimals;
        int radio;
        const char* shown;
        const char* typed;
        uint8_t unitOut;
        uint8_t decimalsOut;
    } cases[] = {
        {2, 1, 0, "1", "1", 0, 1},   // square link: not offered
        {1, 3, 1, "3", "12", 1, 0},  // above 10
        {3, 0, 2, "0", "4", 3, 4},
        {4, 7, 3, "0", "", 4, 7},    // an empty list keeps them
        {0, 2, 0, "2", "10", 0, 10},
    };
    for (const Case& c : cases) {
        AreaUnitForm form;
        form.unit = c.unit;
        form.decimals = c.decimals;
        form.Open();
        EXPECT_EQ(form.radio, c.radio) << int(c.unit);
        EXPECT_EQ(form.decimalsEdit, c.shown) << int(c.unit);
        form.decimalsEdit = c.typed;
        EXPECT_EQ(form.OnOk(), FormClose::Ok);
        EXPECT_EQ(form.unit, c.unitOut) << int(c.unit);
        EXPECT_EQ(form.decimals, c.decimalsOut) << int(c.unit);
    }
    EXPECT_EQ(AreaUnitForm::DecimalChoices(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

// ---- The searches on the window

class CadSetOutSurfaceTest : public CadPickingTest {
protected:
    CadSetOutSurfaceTest() { m_view->SetGraphicContainer(&m_drawing); }
    // The members of this class are destroyed before the base destructor resets the view, so the
    // view must let go of m_drawing here.
    ~CadSetOutSurfaceTest() override { m_view->SetGraphicContainer(nullptr); }

    // A square of 100 x 100, area 10000. The first corner is repeated as the fifth entry to close
    // it, so loops over the corners stop at 4.
    const SetOutBoundary m_lot = {{100, 50, 0}, {200, 50, 0}, {200, 150, 0}, {100, 150, 0}, {100, 50, 0}};
    GraphicContainer m_drawing{"LOT"};
};

TEST_F(CadSetOutSurfaceTest, EveryWayOutOfTheParallelSearchLeavesTheWindowAsTheBitmap) {
    enum class End { Accepted, Esc, NoDirection, Abort, Steps };
    for (End end : {End::Accepted, End::Esc, End::NoDirection, End::Abort, End::Steps}) {
        // Too much to ever accept for the 10000 steps' case.
        const double area = end == End::Steps ? 20000.0 : 2500.0;
        // The base line is the lot's side from (200, 150) to (100, 150). 2500 is a quarter of the
        // lot; 20000 is twice the lot, more than a line across it can cut off.
        ParallelDivisionSearch search(m_lot, 200, 150, 100, 150, area);
        const CadStep ask = search.Start();
        ASSERT_FALSE(ask.IsDone());
        EXPECT_GT(Differing(), 50) << "the base line shows on the window";
        if (end == End::Esc) m_port.m_pendingKeys = {0, 0, 27};
        if (end == End::Abort) {
            search.Abort();
        } else {
            // The point, the middle of the lot, gives the direction from the base line; with code
            // 0 instead of 1 there is no direction, and the search ends with kFailed.
            const CadStep done = search.OnInput({end == End::NoDirection ? int16_t(0) : int16_t(1), 150, 100});
            if (end == End::Steps) {
                EXPECT_FALSE(done.IsDone());
                // The base line stays for the next direction.
                EXPECT_GT(Differing(), 50);
                search.Abort();
            } else {
                EXPECT_TRUE(done.IsDone());
                EXPECT_EQ(done.Result(), end == End::Accepted ? kDone : kFailed);
            }
        }
        EXPECT_TRUE(WindowIsBitmap()) << int(end) << " " << Differing();
        m_port.m_pendingKeys.clear();
    }
}

TEST_F(CadSetOutSurfaceTest, ThePivotLineTurnsWithTheMouseAndTheRightButtonTakesItAway) {
    m_messages.m_answers = {kNo, kNo, kNo, kNo};
    const auto a = World(250, 200), b = World(300, 100);
    (void)a;
    (void)b;
    // The point pick is not the last entry: a further move and the right button follow it, and the
    // command ends with kFailed.
    Script({At(kPickMoved, 250, 200), At(kPickMoved, 300, 100), At(kPickPoint, 300, 120),
            At(kPickMoved, 320, 140), Code(kPickRightButton)});
    PivotSetOutCommand pivot(m_lot, 2500.0);
    EXPECT_EQ(RunCadCommand(pivot), kFailed);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
    EXPECT_TRUE(Pane(1).back().starts_with("Brg = ")) << Pane(1).back();
}

// The area dialog answering OK with an area, or cancelling.
class SetOutAnswer : public CadAreaDialogs {
public:
    // Installs itself as the area dialogs for its lifetime and leaves none behind, so two of these
    // must not overlap.
    explicit SetOutAnswer(double area) : m_area(area) { SetCadAreaDialogs(this); }
    ~SetOutAnswer() override { SetCadAreaDialogs(nullptr); }
    int16_t SetOut(AreaSetOutForm& form) override {
        // The negated comparison makes a NaN cancel as well as 0 and negative areas; the form is
        // then left untouched.
        if (!(m_area > 0.0)) return 0;
        form.area = m_area;
        return 1;
    }
    int16_t Unit(AreaUnitForm&) override { return 0; }

private:
    double m_area;
};

TEST_F(CadSetOutSurfaceTest, ACancelledSubdivisionTakesItsRedOutlineOffTheWindow) {
    DrawingBuilder build(m_drawing);
    std::vector<Discrete*> corners;
    // The four distinct corners become points. The modulo below closes the ring: the line from
    // corner 3 goes to (3 + 1) % 4 = 0.
    for (int i = 0; i < 4; ++i) corners.push_back(build.Point(m_lot[i].x, m_lot[i].y));
    for (int i = 0; i < 4; ++i) build.Line({corners[i], corners[(i + 1) % 4]});
    m_view->SetPickTolerance(2.0);
    m_workspace.SetActiveCadView(m_view.get());
    m_view->Redisplay();
    // A QImage copy shares its pixels until one side is written to, so this keeps the picture from
    // before the commands while the canvas is painted on.
    const QImage drawn = m_canvas->WindowImage();
    auto corner = [&](int i) { return AtWorld(kPickPoint, m_lot[i].x, m_lot[i].y); };
    struct Case {
        const char* way;
        SubdividePassCommand::Kind kind;
        double area;  // the dialog's; 0 cancels it
        std::vector<ScriptedPick> picks;
    };
    using Kind = SubdividePassCommand::Kind;
    // Picking corner 0 again closes the outline, which leads on to the area dialog.
    const std::vector<ScriptedPick> closed = {corner(0), corner(1), corner(2), corner(3), corner(0)};
    auto then = [&](std::initializer_list<ScriptedPick> more) {
        std::vector<ScriptedPick> picks = closed;
        picks.insert(picks.end(), more);
        return picks;
    };
    const Case cases[] = {
        {"two corners, then the right button", Kind::Pivot, 2500.0,
         {corner(0), corner(1), Code(kPickRightButton)}},
        {"two corners, then a press outside", Kind::Pivot, 2500.0, {corner(0), corner(1), Code(kPickLeft)}},
        {"the area dialog cancelled", Kind::Pivot, 0.0, closed},
        {"the pivot line's right button", Kind::Pivot, 2500.0,
         then({At(kPickMoved, 300, 250), At(kPickMoved, 320, 200), Code(kPickRightButton)})},
        {"a press outside during the pivot line", Kind::Pivot, 2500.0,
         then({At(kPickMoved, 300, 250), Code(kPickLeft)})},
        {"the parallel side pick cancelled", Kind::Parallel, 2500.0, then({Code(kPickRightButton)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const SetOutAnswer dialog(c.area);
        m_frame.m_picks.assign(c.picks.begin(), c.picks.end());
        SubdivisionCommand command(m_drawing, c.kind);
        EXPECT_EQ(RunCadCommand(command), kFailed);
        EXPECT_EQ(command.GetLinesAdded(), 0);
        // An empty script shows that the command got as far as the intended cancel and did not
        // fail earlier.
        EXPECT_TRUE(m_frame.m_picks.empty());
        // Window and bitmap would also agree if the outline had been left on both, so the window
        // is compared with the earlier picture as well.
        EXPECT_TRUE(m_canvas->WindowImage() == drawn) << "the outline is still on the window";
        EXPECT_TRUE(WindowIsBitmap()) << Differing();
    }
    m_workspace.SetActiveCadView(nullptr);
}

}  // namespace
