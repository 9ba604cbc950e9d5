// The text step modes started as their commands start them (a pick, the
// "Offset Step Size" form), then driven by the keys on a real view; the
// forms of dialogs 242, 104 and 215; and Sort Text opening the label
// layers as the window's overlays.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "cad/CadRoutesTextEdit.h"
#include "cad/TextSwitchForms.h"
#include "cad_picking_fixture.h"
#include "drawing/GraphicContainer.h"
#include "model/Angle.h"
#include "model/MapObj.h"
#include "model/Text.h"
#include "plan/GraphicText.h"
#include "support/DrawingBuilder.h"

namespace {

// Answers dialog 215 with the step typed, OK.
class StepDialog : public TextSwitchDialogs {
public:
    int16_t OffsetStep(OffsetStepForm& form) override {
        ++opened;
        form.Open();
        form.edit = typed;
        return form.OnOk() == FormClose::Ok ? 1 : 0;
    }
    std::string typed = "2.5";
    int opened = 0;
};

class CadTextEditTest : public CadPickingTest {
protected:
    CadTextEditTest() {
        SetTextSwitchDialogs(&m_steps);
        m_drawing.SetScale(500);
        m_view->SetGraphicContainer(&m_drawing);
    }
    ~CadTextEditTest() override {
        m_view->SetGraphicContainer(nullptr);
        SetTextSwitchDialogs(nullptr);
    }
    GraphicText* TextAt(std::unique_ptr<Attribute> content, double x, double y, double angle,
                        int32_t alignment) {
        auto* text = new GraphicText;
        text->SetAttribute(std::move(content));
        text->SetHeight(20.0f);  // 10 m at 1:500
        text->SetPosition(x, y);
        text->SetAngle(angle);
        text->SetAlignment(static_cast<uint32_t>(alignment));
        m_drawing.AddText(text);
        return text;
    }
    // A left click on the middle of the text's box.
    ScriptedPick On(const GraphicText& text) const {
        const auto [x, y] = TextBoxCentre(text);
        PainterPoint logical;
        m_view->WorldToScreen(x, y, logical);
        double dx = 0.0, dy = 0.0;
        m_view->GetMapping().ToDevice(logical.x, logical.y, dx, dy);
        return At(kPickPoint, static_cast<int32_t>(std::lround(dx)), static_cast<int32_t>(std::lround(dy)));
    }
    void Forget(GraphicText* text) {
        m_drawing.RemoveTextEverywhere(text);
        delete text;
    }
    StepDialog m_steps;
    GraphicContainer m_drawing{"SKETCH"};
};

struct StepCase {
    char mode;
    int key;
    // Steps along the text (forward +) and to its upper side (+).
    int along;
    int side;
    int spacing;  // change of the bearing's spacing
    bool ended;
};

// Modes Q, R and S with each key: positions move by the step in paper
// millimetres at the drawing's scale (2.5 mm at 1:500 = 1.25 m), along the
// text's own direction; Enter files the text where it is, Esc puts back
// what the mode changed (for R the place before the jump).
TEST_F(CadTextEditTest, StepModesMoveByTheStepAtTheScale) {
    const StepCase cases[] = {
        {'Q', 37, -1, 0, 0, false}, {'Q', 39, 1, 0, 0, false}, {'Q', 38, 0, 1, 0, false},
        {'Q', 40, 0, -1, 0, false}, {'Q', 13, 0, 0, 0, true},  {'Q', 27, 0, 0, 0, true},
        {'R', 37, -1, 0, 0, false}, {'R', 39, 1, 0, 0, false}, {'R', 38, 0, 1, 0, false},
        {'R', 40, 0, -1, 0, false}, {'R', 13, 0, 0, 0, true},  {'R', 27, 0, 0, 0, true},
        {'S', 37, 0, 0, 1, false},  {'S', 39, 0, 0, -1, false}, {'S', 38, 0, 0, 0, false},
        {'S', 40, 0, 0, 0, false},  {'S', 13, 0, 0, 0, true},  {'S', 27, 0, 0, 0, true},
    };
    constexpr double kStep = 1.25;
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + " key " + std::to_string(c.key));
        auto bearing = std::make_unique<Angle>(45.3015, kAnglePacked);
        bearing->SetSpacing(3);
        GraphicText* text = TextAt(std::move(bearing), 100.0, 100.0, 0.0, 8);
        GraphicText* reference = nullptr;
        double baseX = 100.0, baseY = 100.0, angle = 0.0;
        switch (c.mode) {
        case 'Q':
            Script({On(*text)});
            RunIncremental(*m_view);
            break;
        case 'R':
            reference = TextAt(std::make_unique<Text>("REF"), 250.0, 200.0, 0.5, 6);
            baseX = 250.0;
            baseY = 200.0;
            angle = 0.5;
            Script({On(*text), On(*reference)});
            RunOrthoOffset(*m_view);
            break;
        default:
            Script({On(*text)});
            RunBearingSpacing(*m_view);
            break;
        }
        ASSERT_EQ(m_view->GetModeLetter(), c.mode);
        ASSERT_EQ(m_view->GetTextInHand(), text);
        EXPECT_EQ(m_view->GetFlags().edit, 1);
        m_view->OnKeyDown(c.key);
        double x = 0.0, y = 0.0;
        text->GetPosition(x, y);
        if (c.key == 27) {
            baseX = 100.0, baseY = 100.0;
            EXPECT_EQ(text->GetAlignment(), 8);
            EXPECT_EQ(text->GetAngle(), 0.0);
        }
        const double wantX = baseX + kStep * (c.along * std::cos(angle) - c.side * std::sin(angle));
        const double wantY = baseY + kStep * (c.along * std::sin(angle) + c.side * std::cos(angle));
        EXPECT_NEAR(x, wantX, 1e-9);
        EXPECT_NEAR(y, wantY, 1e-9);
        EXPECT_EQ(text->GetAttribute()->GetSpacing(), 3 + c.spacing);
        EXPECT_EQ(m_view->GetModeLetter(), c.ended ? 0 : c.mode);
        if (c.ended) {
            EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
        }
        if (!c.ended) m_view->HandleTextKey(27);
        Forget(text);
        if (reference) Forget(reference);
    }
    EXPECT_EQ(m_workspace.GetTextStep(), 2.5);
}

TEST_F(CadTextEditTest, CancelsLeaveNoModeAndNoChange) {
    GraphicText* text = TextAt(std::make_unique<Angle>(45.3015, kAnglePacked), 100.0, 100.0, 0.0, 8);
    // Bearing Spacing with the pick cancelled: the letter goes.
    Script({Code(kPickEnded)});
    RunBearingSpacing(*m_view);
    EXPECT_EQ(m_view->GetModeLetter(), 0);
    // Incremental with the step refused (0): nothing starts, the step stays.
    m_workspace.SetTextStep(2.0);
    m_steps.typed = "0";
    Script({On(*text)});
    RunIncremental(*m_view);
    EXPECT_EQ(m_view->GetModeLetter(), 0);
    EXPECT_EQ(m_view->GetFlags().edit, 0);
    EXPECT_EQ(m_workspace.GetTextStep(), 2.0);
    EXPECT_EQ(m_steps.opened, 1);
}

TEST_F(CadTextEditTest, SortTextOpensTheSevenLayersAsOverlays) {
    MapObj store;
    SetMapObj(&store);
    auto* drawing = new PreCompGraphic("LOT12");
    store.AddGraphicContainer(drawing);
    m_view->SetGraphicContainer(drawing);
    GraphicText* mark = new GraphicText;
    mark->SetText("MARK");
    mark->SetPosition(50.0, 50.0);
    drawing->AddText(mark);
    EXPECT_EQ(RunSortText(*m_view), 1);
    ASSERT_FALSE(m_messages.m_calls.empty());
    EXPECT_EQ(m_messages.m_calls.back().caption, "Ask");
    // The seven layers are the overlays in the order they were opened, and
    // the title lists them in that order.
    std::vector<std::string> names;
    for (const auto& [name, overlay] : m_view->GetOverlays()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"LOT12_BRG", "LOT12_DIST", "LOT12_LOT", "LOT12_AREA", "LOT12_MARK",
                                               "LOT12_ID", "LOT12_STONENUM"}));
    EXPECT_EQ(m_port.m_title,
              "LOT12, LOT12_BRG, LOT12_DIST, LOT12_LOT, LOT12_AREA, LOT12_MARK, LOT12_ID, LOT12_STONENUM");
    EXPECT_EQ(InventoryOf(*store.FindGraphicContainer("LOT12_MARK")).texts, std::vector<GraphicText*>{mark});
    // Answered No: nothing changes.
    m_messages.m_answers = {kNo};
    EXPECT_EQ(RunSortText(*m_view), 0);
    m_view->RemoveAllOverlays();
    m_view->SetGraphicContainer(&m_drawing);
    SetMapObj(nullptr);
}

// ---- The forms

TEST(TextSwitchForms, TextSizeChangeChecksTickedHeightsInReadingOrder) {
    TextSizeForm form;
    form.flags = {true, false, false, false, true, true};
    form.heights = {2.0, 2.0, 2.5, 3.5, 2.0, 2.0};
    form.Open();
    EXPECT_EQ(form.edits[kSizeRowLot], " 3.50");
    EXPECT_TRUE(form.ticked[kSizeRowBearing]);
    EXPECT_EQ(form.focus, kSizeRowBearing);
    // Stone Number ticked at 0 with a good Coordinates height: stays on Stone.
    form.edits[kSizeRowStone] = "0";
    form.edits[kSizeRowCoordinates] = "1.8";
    EXPECT_EQ(form.OnChange(), FormClose::Stay);
    EXPECT_EQ(form.focus, kSizeRowStone);
    // An unticked kind with an empty box does not block.
    form.edits[kSizeRowStone] = "2.75";
    form.edits[kSizeRowArea].clear();
    EXPECT_EQ(form.OnChange(), FormClose::Ok);
    EXPECT_EQ(form.heights[kSizeRowStone], 2.75);
    EXPECT_EQ(form.heights[kSizeRowCoordinates], 1.8);
    // An empty ticked box counts as -1.
    form.ticked[kSizeRowArea] = true;
    EXPECT_EQ(form.OnChange(), FormClose::Stay);
    EXPECT_EQ(form.focus, kSizeRowArea);
    // Enter walks Bearing, Distance, Area, Lot, Stone, Coordinates, then stops.
    int row = kSizeRowBearing;
    std::vector<int> walked{row};
    while ((row = TextSizeForm::NextRow(row)) >= 0) walked.push_back(row);
    EXPECT_EQ(walked, (std::vector<int>{kSizeRowBearing, kSizeRowDistance, kSizeRowArea, kSizeRowLot,
                                        kSizeRowStone, kSizeRowCoordinates}));
}

TEST(TextSwitchForms, SwitchDialogTicksEveryKindAndFollowsItsMode) {
    TextSwitchForm form;
    form.kinds = {0, 0, 0, 0, 0, 0, 0};
    form.changeSize = 0;
    form.changeFont = 0;
    form.mode = kTextSwitchChange;
    form.Open();
    for (bool ticked : form.kindBoxes) EXPECT_TRUE(ticked);
    EXPECT_FALSE(form.sizeBox);
    EXPECT_FALSE(form.fontBox);
    EXPECT_TRUE(form.ChangeEnabled());
    EXPECT_EQ(form.Caption(), "Polygon Change Font/Size/Color");
    form.kindBoxes[2] = false;
    form.sizeBox = true;
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.kinds, (std::array<uint8_t, 7>{1, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(form.changeSize, 1);
    EXPECT_EQ(form.changeFont, 0);
    form.mode = kTextSwitchDelete;
    EXPECT_FALSE(form.ChangeEnabled());
    EXPECT_EQ(form.Caption(), "Polygon Delete");
    form.mode = kTextSwitchMove;
    EXPECT_FALSE(form.ChangeEnabled());
    EXPECT_EQ(form.Caption(), "Polygon Move Text");
}

TEST(TextSwitchForms, OffsetStepRefusesEmptyZeroAndNegative) {
    OffsetStepForm form;
    form.step = 2.0;
    form.Open();
    EXPECT_EQ(form.edit, "2.0");
    for (const char* refused : {"", "0", "-1.5", "abc"}) {
        form.edit = refused;
        EXPECT_EQ(form.OnOk(), FormClose::Stay) << refused;
        EXPECT_EQ(form.step, 2.0);
    }
    form.edit = "0.5";
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.step, 0.5);
}

}  // namespace
