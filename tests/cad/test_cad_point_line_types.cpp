// The "Point Type" and "Line Type" forms (lists, what opening selects,
// the section-line width, OK), and the view's orthogonal offset point.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/PointLineTypeForms.h"
#include "cad/ValueForms.h"
#include "cad_picking_fixture.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "model/Marker.h"
#include "model/Workspace.h"
#include "plan/LineTypes.h"
#include "support/DrawingBuilder.h"

namespace {

class PointTypeFormTest : public ::testing::Test {
protected:
    PointTypeFormTest() { SetWorkspace(&m_workspace); }
    ~PointTypeFormTest() override { SetWorkspace(nullptr); }
    Workspace m_workspace;
};

TEST_F(PointTypeFormTest, EachRegionHasItsOwnListAndNullStandsForTypeZero) {
    struct Case {
        int16_t region;
        size_t count;
        const char* first;
        const char* last;
    };
    for (const Case& c : {Case{21, 19, "NULL", "OSO"}, Case{22, 15, "NULL", "Pkt"}, Case{23, 32, "PpBB", "TSNB"},
                          Case{0, 32, "PpBB", "TSNB"}}) {
        const auto& list = PointTypeList(c.region);
        ASSERT_EQ(list.size(), c.count) << c.region;
        EXPECT_EQ(list.front(), c.first);
        EXPECT_EQ(list.back(), c.last);
    }
    EXPECT_EQ(PointTypeList(23)[24], "NULL");
    EXPECT_EQ(TypeColourList().size(), 23u);
    EXPECT_EQ(TypeColourList()[14], "SIRVER");
    EXPECT_EQ(TypeColourList()[22], "NAVY");
    EXPECT_EQ(PointTypeText(0), "NULL");
}

// Region 22: the current type 0 opens on "NULL"; "OCM" stores the code
// the region's parser gives it, and a code shows as its abbreviation.
TEST_F(PointTypeFormTest, RegionTwentyTwoOpensOnNullAndStoresOcm) {
    m_workspace.SetRegionMode(kRegion22);
    PointTypeForm form;
    form.type = PointTypeText(0);
    form.colour = 1;
    form.regionMode = kRegion22;
    form.Open();
    EXPECT_EQ(form.typeSelection, 0);
    EXPECT_EQ(form.colourSelection, 1);
    form.typeSelection = 1;  // "OCM"
    form.colourSelection = 7;
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.type, "OCM");
    EXPECT_EQ(form.colour, 7);
    Marker expected;
    expected.SetFromText("OCM");
    const uint8_t code = PointTypeCode(form.type);
    EXPECT_EQ(code, expected.GetCode());
    EXPECT_NE(code, 0);
    EXPECT_EQ(PointTypeText(code), "OCM");
    // "NULL" goes back to type 0 in every region.
    for (int16_t region : {kRegion21, kRegion22, kRegion23}) {
        m_workspace.SetRegionMode(region);
        EXPECT_EQ(PointTypeCode("NULL"), 0) << region;
    }
}

TEST_F(PointTypeFormTest, OpeningSearchesFromTheSecondEntryAndOkNeedsAType) {
    PointTypeForm form;
    form.regionMode = kRegion21;
    // "O" is met at "OP" before it wraps; "N" finds "NP" before "NULL".
    for (const auto& [text, row] : {std::pair{"O", 6}, std::pair{"n", 5}, std::pair{"PY", 1},
                                    std::pair{"XYZ", kNoSelection}}) {
        form.type = text;
        form.colour = 30;  // no such colour
        form.Open();
        EXPECT_EQ(form.typeSelection, row) << text;
        EXPECT_EQ(form.colourSelection, kNoSelection);
    }
    form.typeSelection = kNoSelection;
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
    // A chosen entry is stored trimmed, with the colour kept when none is
    // selected.
    form.typeSelection = 1;
    form.colour = 3;
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.type, "PY (PRIMARY)");
    EXPECT_EQ(form.colour, 3);
}

TEST(LineTypeFormTest, OpeningSelectsTypeColourAndWidth) {
    struct Case {
        int16_t type;
        int selected;
    };
    for (const Case& c : {Case{50, 0}, Case{64, 14}, Case{72, 15}, Case{65, 16}, Case{69, 20}, Case{70, kNoSelection},
                          Case{71, kNoSelection}, Case{49, kNoSelection}, Case{0, kNoSelection}}) {
        LineTypeForm form;
        form.type = c.type;
        form.colour = 22;
        form.width = 15;
        form.Open();
        EXPECT_EQ(form.typeSelection, c.selected) << c.type;
        EXPECT_EQ(form.colourSelection, 22);
        EXPECT_EQ(form.widthSelection, 14);
    }
    LineTypeForm form;
    form.width = 0;
    form.Open();
    EXPECT_EQ(form.widthSelection, kNoSelection);
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
}

// A section line of width 3 opens on "3"; choosing a section line again
// shows "7"; any other type goes back to the stored width.
TEST(LineTypeFormTest, SectionLinesTakeWidthSeven) {
    LineTypeForm form;
    form.type = kLineTypeSection;
    form.colour = 3;
    form.width = 3;
    form.Open();
    EXPECT_EQ(form.widthSelection, 2);
    form.OnTypeChosen(14);  // "SECTION LINE"
    EXPECT_EQ(form.widthSelection, 6);
    form.OnTypeChosen(2);  // "DASH LINE"
    EXPECT_EQ(form.widthSelection, 2);
    form.OnTypeChosen(15);  // "NEW SECTION LINE"
    EXPECT_EQ(form.widthSelection, 6);
    form.colourSelection = kNoSelection;
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.type, kLineTypeNewSection);
    EXPECT_EQ(form.width, 7);
    EXPECT_EQ(form.colour, 3);
}

// ---- The orthogonal offset

class OrthoOffsetDialogs : public CadValueDialogs {
public:
    std::vector<std::string> shownDistances;
    std::vector<double> answers;  // a negative one cancels
    int16_t Bearing(BearingForm&) override { return 0; }
    int16_t BrgDist(BrgDistForm&) override { return 0; }
    int16_t XY(XYForm&) override { return 0; }
    int16_t ShiftDistance(ShiftDistForm& form) override {
        form.Open();
        shownDistances.push_back(form.edit);
        if (answers.empty() || answers.front() < 0) return 0;
        form.distance = answers.front();
        answers.erase(answers.begin());
        return 1;
    }
    int16_t HorzVert(HorzVertForm&) override { return 0; }
    int16_t Parts(PartsForm&) override { return 0; }
};

class OrthoOffsetTest : public CadPickingTest {
protected:
    OrthoOffsetTest() {
        SetCadValueDialogs(&m_dialogs);
        m_view->SetGraphicContainer(&m_drawing);
    }
    ~OrthoOffsetTest() override {
        m_view->SetGraphicContainer(nullptr);
        SetCadValueDialogs(nullptr);
        SetInputProcessor(nullptr);
    }
    OrthoOffsetDialogs m_dialogs;
    GraphicContainer m_drawing{"SKETCH"};
    DrawingBuilder m_build{m_drawing};
};

TEST_F(OrthoOffsetTest, HorizontalAlongTheEastingVerticalAlongTheNorthing) {
    struct Case {
        char mode;
        double x, y;
    };
    for (const Case& c : {Case{'H', 112.5, 40.0}, Case{'I', 100.0, 52.5}}) {
        m_view->SetModeLetter(c.mode);
        m_dialogs.answers = {12.5};
        double x = 100.0, y = 40.0;
        EXPECT_EQ(m_view->InputOrthoOffsetPoint(x, y), 1) << c.mode;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // Any other mode: no point, nothing asked.
    m_view->SetModeLetter('2');
    double x = 1.0, y = 2.0;
    const size_t asked = m_dialogs.shownDistances.size();
    EXPECT_EQ(m_view->InputOrthoOffsetPoint(x, y), 0);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(m_dialogs.shownDistances.size(), asked);
}

// From 0, 0 the start is a picked point; the plain source asks the view.
TEST_F(OrthoOffsetTest, ZeroZeroPicksTheStartPoint) {
    m_build.Point(200.0, 150.0);
    m_view->SetModeLetter('H');
    SetInputProcessor(std::make_unique<InputProcessor>());
    theWorkspace().SetActiveCadView(m_view.get());
    Script({At(kPickPoint, 200, 150)});
    m_dialogs.answers = {5.0};
    double x = 0.0, y = 0.0;
    EXPECT_EQ(theInputProcessor().GetPoint(x, y), 1);
    EXPECT_NEAR(x, 205.0, 1e-9);
    EXPECT_NEAR(y, 150.0, 1e-9);
    EXPECT_EQ(theInputProcessor().GetKind(), kInputBase);
    theWorkspace().SetActiveCadView(nullptr);
}

// Cancelling the distance (or the pick) puts the mouse back.
TEST_F(OrthoOffsetTest, CancelPutsAnInteractiveSourceBack) {
    m_build.Point(200.0, 150.0);
    m_view->SetModeLetter('I');
    for (bool cancelPick : {false, true}) {
        SetInputProcessor(std::make_unique<InputProcessor>());
        Script({cancelPick ? Code(kPickEnded) : At(kPickPoint, 200, 150)});
        m_dialogs.answers = {-1.0};
        double x = 0.0, y = 0.0;
        EXPECT_EQ(m_view->InputOrthoOffsetPoint(x, y), 0);
        EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive) << cancelPick;
    }
}

}  // namespace
