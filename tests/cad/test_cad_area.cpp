// The area dialogs' forms ("Area Setting Out ( RUVO3-ZU1)" and "Area Label
// Unit") and the setting-out searches on real window surfaces: whatever
// way a search ends, the window shows what the bitmap holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/AreaForms.h"
#include "cad_picking_fixture.h"
#include "drawing/GraphicContainer.h"
#include "drawing/SubdivisionCommands.h"
#include "platform/Codes.h"

namespace {

// ---- "Area Setting Out ( RUVO3-ZU1)"

TEST(AreaSetOutForm, OpensWithTheTotalHalfOfItAndTheTolerance) {
    AreaSetOutForm form;
    form.total = 1234.567;
    form.tolerance = 0.5;
    form.Open();
    EXPECT_EQ(form.totalEdit, "1234.567");
    EXPECT_EQ(form.areaEdit, "617.284");  // 617.2835 is 617.28349... in binary
    EXPECT_EQ(form.toleranceEdit, "0.500");
    EXPECT_EQ(AreaSetOutForm::PartChoices(),
              (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    form.OnPartsChosen(4);
    EXPECT_EQ(form.areaEdit, "308.642");
}

TEST(AreaSetOutForm, RefusesOnlyAnEmptyBoxAndAnAreaAboveTheTotal) {
    FakeMessageService messages;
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
    ~CadSetOutSurfaceTest() override { m_view->SetGraphicContainer(nullptr); }

    const SetOutBoundary m_lot = {{100, 50, 0}, {200, 50, 0}, {200, 150, 0}, {100, 150, 0}, {100, 50, 0}};
    GraphicContainer m_drawing{"LOT"};
};

TEST_F(CadSetOutSurfaceTest, EveryWayOutOfTheParallelSearchLeavesTheWindowAsTheBitmap) {
    enum class End { Accepted, Esc, NoDirection, Abort, Steps };
    for (End end : {End::Accepted, End::Esc, End::NoDirection, End::Abort, End::Steps}) {
        // Too much to ever accept for the 10000 steps' case.
        const double area = end == End::Steps ? 20000.0 : 2500.0;
        ParallelDivisionSearch search(m_lot, 200, 150, 100, 150, area);
        const CadStep ask = search.Start();
        ASSERT_FALSE(ask.IsDone());
        EXPECT_GT(Differing(), 50) << "the base line shows on the window";
        if (end == End::Esc) m_port.m_pendingKeys = {0, 0, 27};
        if (end == End::Abort) {
            search.Abort();
        } else {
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
    Script({At(kPickMoved, 250, 200), At(kPickMoved, 300, 100), At(kPickPoint, 300, 120),
            At(kPickMoved, 320, 140), Code(kPickRightButton)});
    PivotSetOutCommand pivot(m_lot, 2500.0);
    EXPECT_EQ(RunCadCommand(pivot), kFailed);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
    EXPECT_TRUE(Pane(1).back().starts_with("Brg = ")) << Pane(1).back();
}

}  // namespace
