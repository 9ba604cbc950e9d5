// The text and label editing commands over a scripted drawing window: what
// they pick and ask, how each text is filed again when its box changes,
// and the labels made by picked lines and points.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/TextEditCommands.h"
#include "model/Angle.h"
#include "model/Location.h"
#include "model/LotText.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"
#include "support/ScriptedCadScene.h"

namespace {

class TextEditTest : public ScriptedCadTest {
protected:
    void ExpectSoundTexts() const {
        EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
    }
    // A text of the content, filed by its box.
    GraphicText* TextOf(std::unique_ptr<Attribute> content, double x, double y) {
        // Filed by a placeholder first: an empty text is filed nowhere.
        GraphicText* text = m_build.Text("x", x, y);
        std::vector<int32_t> keys;
        m_drawing.GetTextCells(*text, keys);
        GridCode::RemoveTextFromCells(m_drawing, text, keys);
        text->SetAttribute(std::move(content));
        m_drawing.AddText(text);
        return text;
    }
    GraphicText* BearingText(double x, double y) {
        return TextOf(std::make_unique<Angle>(45.3015, kAnglePacked), x, y);
    }
    static std::pair<double, double> CentreOf(const GraphicText& text) { return TextBoxCentre(text); }
    static std::vector<int32_t> Cells(const GraphicText& text) {
        std::vector<int32_t> keys;
        GridCode::CollectTextCells(text, keys);
        return keys;
    }
    bool Filed(const GraphicText* text) const {
        for (const GraphicText* t : InventoryOf(m_drawing).texts)
            if (t == text) return true;
        return false;
    }
    size_t TextsDrawn(const std::string& shown) const {
        size_t count = 0;
        for (const auto& call : m_device->m_calls)
            if (call.kind == RecordedDeviceCall::Kind::DrawText && call.text == shown) ++count;
        return count;
    }
};

// The reference text's placement comes out with the text to move; either
// pick cancelled gives nothing.
TEST_F(TextEditTest, PickTextAndReferenceGivesTheReferencePlacement) {
    GraphicText* moving = m_build.Text("MOVE", 100.0, 100.0);
    GraphicText* reference = m_build.Text("REF", 300.0, 300.0);
    reference->SetAngle(0.75);
    reference->SetAlignment(6);
    m_drawing.AddText(reference);
    const auto [mx, my] = CentreOf(*moving);
    const auto [rx, ry] = CentreOf(*reference);
    m_view->m_script = {{1, mx, my}, {1, rx, ry}};
    double x = 0.0, y = 0.0, angle = 0.0;
    int32_t alignment = 0;
    EXPECT_EQ(m_drawing.PickTextAndReference(x, y, angle, alignment), moving);
    EXPECT_EQ(x, 300.0);
    EXPECT_EQ(y, 300.0);
    EXPECT_EQ(angle, 0.75);
    EXPECT_EQ(alignment, 6);
    const auto pane = StatusTexts(0);
    EXPECT_EQ(pane.front(), kPickTextToMove);
    EXPECT_NE(std::find(pane.begin(), pane.end(), kPickReferenceText), pane.end());

    m_view->m_script = {{1, mx, my}, {0}};
    EXPECT_EQ(m_drawing.PickTextAndReference(x, y, angle, alignment), nullptr);
    float height = 0.0f;
    m_view->m_script = {{1, rx, ry}};
    EXPECT_EQ(m_drawing.PickReferenceText(x, y, angle, alignment, height), reference);
    EXPECT_EQ(height, reference->GetHeight());
}

// The text is filed again only when the dialog applied its changes.
TEST_F(TextEditTest, EditedTextIsRefiledOnlyOnOk) {
    GraphicText* text = m_build.Text("EDIT", 100.0, 100.0);
    const auto [cx, cy] = CentreOf(*text);
    TextAttributeFields moved;
    moved.x = 2500.0;
    moved.y = 100.0;
    moved.height = 3.0f;
    moved.font = 2;
    m_view->m_textAttributeAnswers = {std::nullopt, moved};
    m_view->m_script = {{1, cx, cy}};
    EXPECT_EQ(m_drawing.EditPickedText(), 1);
    ASSERT_EQ(m_view->m_shownTextAttributes.size(), 1u);
    EXPECT_EQ(m_view->m_shownTextAttributes[0].x, 100.0);
    EXPECT_EQ(Cells(*text), (std::vector<int32_t>{GridCode::KeyOf(100.0, 100.0)}));
    ExpectSoundTexts();

    m_view->m_script = {{1, cx, cy}};
    EXPECT_EQ(m_drawing.EditPickedText(), 1);
    double x = 0.0, y = 0.0;
    text->GetPosition(x, y);
    EXPECT_EQ(x, 2500.0);
    EXPECT_EQ(text->GetHeight(), 3.0f);
    EXPECT_EQ(text->GetFont(), 2);
    EXPECT_TRUE(m_drawing.FindCell(GridCode::KeyOf(2500.0, 100.0)) != nullptr);
    ExpectSoundTexts();

    m_view->m_script = {{0}};
    EXPECT_EQ(m_drawing.EditPickedText(), 0);
}

// A label of a pair is edited through the pair's dialog, not the text's.
TEST_F(TextEditTest, LabelOfAPairIsEditedThroughThePairDialog) {
    // A pair of kind 4.
    LabelSettings settings = m_view->GetLabelSettings();
    settings.kind = 4;
    ScriptedLabelDialog pair{1, 90.0, 100.0};
    pair.settings = settings;
    m_view->m_labelDialogs = {pair};
    GraphicText builder;
    ASSERT_EQ(builder.BuildTwoPointLabel(0.0, 0.0, 100.0, 0.0, m_drawing), 1);
    GraphicText* paired = nullptr;
    for (GraphicText* text : InventoryOf(m_drawing).texts)
        if (text->GetAttribute() && text->GetAttribute()->GetPartner()) paired = text;
    ASSERT_NE(paired, nullptr);
    const auto [cx, cy] = CentreOf(*paired);
    m_view->m_labelDialogs = {{1, 90.0, 120.0}};
    m_view->m_script = {{1, cx, cy}};
    EXPECT_EQ(m_drawing.EditPickedText(), 1);
    EXPECT_EQ(m_view->m_shownLabelDialogs.size(), 2u);
    EXPECT_TRUE(m_view->m_shownTextAttributes.empty());
    ExpectSoundTexts();
}

// Dragged across a cell border the text is filed where it lies; the mode
// letter is 89 during the drag and 0 after, a dropped drag included.
TEST_F(TextEditTest, DraggedTextIsFiledAtItsNewPlace) {
    GraphicText* text = m_build.Text("DRAG", 100.0, 100.0);
    const auto [cx, cy] = CentreOf(*text);
    m_view->m_script = {{1, cx, cy}, {1, 1500.0, 100.0}};
    EXPECT_EQ(m_drawing.MoveTextByDrag(), 1);
    EXPECT_EQ(m_view->m_modeLetters, (std::vector<char>{89, 0}));
    EXPECT_EQ(Cells(*text), (std::vector<int32_t>{GridCode::KeyOf(1500.0, 100.0)}));
    ExpectSoundTexts();

    const auto [nx, ny] = CentreOf(*text);
    m_view->m_script = {{1, nx, ny}, {0}};
    EXPECT_EQ(m_drawing.MoveTextByDrag(), 1);
    EXPECT_EQ(m_view->m_modeLetters, (std::vector<char>{89, 0, 89, 0}));
    double x = 0.0, y = 0.0;
    text->GetPosition(x, y);
    EXPECT_EQ(x, 1500.0);
    ExpectSoundTexts();
    m_view->m_script = {{0}};
    EXPECT_EQ(m_drawing.MoveTextByDrag(), 0);
}

// The drag command places the text itself from the event: on 1 at its
// point, otherwise where it was, whatever the drag did meanwhile.
TEST_F(TextEditTest, DragCommandPutsTheTextAtTheEventsPointOnlyOnADrop) {
    GraphicText* text = m_build.Text("DRAG", 100.0, 100.0);
    DragTextCommand dropped(*text);
    ASSERT_FALSE(dropped.Start().IsDone());
    const CadStep done = dropped.OnInput({1, 250.0, 300.0});
    EXPECT_TRUE(done.IsDone());
    EXPECT_EQ(done.Result(), 1);
    double x = 0.0, y = 0.0;
    text->GetPosition(x, y);
    EXPECT_EQ(x, 250.0);
    EXPECT_EQ(y, 300.0);

    DragTextCommand cancelled(*text);
    cancelled.Start();
    EXPECT_EQ(cancelled.OnInput({0, 900.0, 900.0}).Result(), 0);
    text->GetPosition(x, y);
    EXPECT_EQ(x, 250.0);
    EXPECT_EQ(y, 300.0);
}

TEST_F(TextEditTest, MoveWithArrowRefusesALotNumber) {
    auto number = std::make_unique<LotText>();
    number->SetLotNumber(12);
    GraphicText* lot = TextOf(std::move(number), 100.0, 100.0);
    const auto [cx, cy] = CentreOf(*lot);
    m_view->m_script = {{1, cx, cy}, {1, 500.0, 500.0}};
    EXPECT_EQ(m_drawing.MoveBearingDistanceText(), 1);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{kNotBearingDistanceText}));
    EXPECT_EQ(lot->GetAttachedLocation(), nullptr);
    EXPECT_EQ(m_view->m_script.size(), 1u);
    EXPECT_TRUE(m_view->m_modeLetters.empty());
}

// The first drag fixes where the arrow points; a second keeps it.
TEST_F(TextEditTest, SecondArrowDragKeepsTheFirstAttachedLocation) {
    GraphicText* bearing = BearingText(100.0, 100.0);
    auto [cx, cy] = CentreOf(*bearing);
    m_view->m_script = {{1, cx, cy}, {1, 150.0, 120.0}};
    EXPECT_EQ(m_drawing.MoveBearingDistanceText(), 1);
    Location* attached = bearing->GetAttachedLocation();
    ASSERT_NE(attached, nullptr);
    double ax = 0.0, ay = 0.0;
    attached->GetXY(ax, ay);
    EXPECT_EQ(std::make_pair(ax, ay), std::make_pair(100.0, 100.0));

    std::tie(cx, cy) = CentreOf(*bearing);
    m_view->m_script = {{1, cx, cy}, {1, 1200.0, 300.0}};
    EXPECT_EQ(m_drawing.MoveBearingDistanceText(), 1);
    EXPECT_EQ(bearing->GetAttachedLocation(), attached);
    attached->GetXY(ax, ay);
    EXPECT_EQ(std::make_pair(ax, ay), std::make_pair(100.0, 100.0));
    ExpectSoundTexts();
}

TEST_F(TextEditTest, DeletingATextAsksAndRefusesATableId) {
    GraphicText* id = m_build.Text("7", 100.0, 100.0);
    id->SetRole(kTextPlanTable);
    GraphicText* plain = m_build.Text("GONE", 300.0, 100.0);
    auto [ix, iy] = CentreOf(*id);
    m_view->m_script = {{1, ix, iy}};
    EXPECT_EQ(m_drawing.DeletePickedText(), 1);
    EXPECT_TRUE(Filed(id));
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, kTableIdOnlyByTable);
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");

    auto [px, py] = CentreOf(*plain);
    m_messages.m_answers = {kNo};
    m_view->m_script = {{1, px, py}};
    EXPECT_EQ(m_drawing.DeletePickedText(), 1);
    EXPECT_TRUE(Filed(plain));
    m_view->m_script = {{1, px, py}};
    EXPECT_EQ(m_drawing.DeletePickedText(), 1);
    EXPECT_FALSE(Filed(plain));
    EXPECT_TRUE(m_drawing.HoldsDeleted(plain));
    ExpectSoundTexts();
}

// A text its own cells do not all hold is taken out of every cell.
TEST_F(TextEditTest, DeletedTextLeavesStrayCellsToo) {
    GraphicText* text = m_build.Text("STRAY", 100.0, 100.0);
    const int32_t own = GridCode::KeyOf(100.0, 100.0);
    m_drawing.FindCell(own)->RemoveText(text);
    m_drawing.GetCell(GridCode::KeyOf(5500.0, 5500.0))->AddText(text);
    m_drawing.GetCell(GridCode::KeyOf(100.0, 3500.0))->AddText(text);
    const auto [cx, cy] = CentreOf(*text);
    m_view->m_script = {{1, cx, cy}};
    EXPECT_EQ(m_drawing.DeletePickedText(), 1);
    EXPECT_FALSE(Filed(text));
    EXPECT_TRUE(m_drawing.HoldsDeleted(text));
}

// A new placement crossing a cell border: found where it lies now, no
// longer where it was.
TEST_F(TextEditTest, RotatedTextIsFoundAtItsNewPlaceOnly) {
    GraphicText* text = m_build.Text("HORIZONTAL", 998.0, 500.0, 5.0f);
    text->SetAngle(0.5);
    std::vector<int32_t> keys;
    m_drawing.GetTextCells(*text, keys);
    m_drawing.ReindexText(text, keys);
    const auto [oldX, oldY] = CentreOf(*text);
    text->SetAngle(0.0);
    text->SetPosition(2500.0, 500.0);
    EXPECT_EQ(m_drawing.MoveRotateText(text, 998.0, 500.0, 0.5, text->GetAlignment()), 1);
    ExpectSoundTexts();
    EXPECT_EQ(m_drawing.MoveRotateText(nullptr, 0.0, 0.0, 0.0, 0), 0);

    const auto [newX, newY] = CentreOf(*text);
    GraphicText* found = nullptr;
    m_view->m_script = {{1, newX, newY}};
    EXPECT_EQ(m_drawing.PickText(found), 1);
    EXPECT_EQ(found, text);
    found = nullptr;
    m_view->m_script = {{1, oldX, oldY}, {0}};
    EXPECT_EQ(m_drawing.PickText(found), 0);
    EXPECT_EQ(found, nullptr);
}

// A bearing in two cells gets the height once, is erased and drawn once
// per cell, and is filed by its new box.
TEST_F(TextEditTest, TextHeightByKindChangesEachTextOnce) {
    GraphicText* bearing = BearingText(999.0, 1010.0);
    ASSERT_EQ(Cells(*bearing).size(), 2u);
    GraphicText* other = m_build.Text("OTHER", 100.0, 100.0);
    std::string shown;
    bearing->GetText(shown);
    m_device->m_calls.clear();
    m_drawing.SetTextHeightByKind(kAttributeAngle, 40.0f);
    EXPECT_EQ(bearing->GetHeight(), 40.0f);
    EXPECT_EQ(other->GetHeight(), 2.0f);
    EXPECT_EQ(TextsDrawn(shown), 4u);
    // The larger box reaches cells the old one did not.
    EXPECT_GT(Cells(*bearing).size(), 2u);
    ExpectSoundTexts();
}

// Lines of an overlay are labelled while the command holds the query flag.
TEST_F(TextEditTest, LinesOfAnOverlayAreLabelledUnderTheQueryFlag) {
    Discrete* a = m_under.Point(0.0, 0.0);
    Discrete* b = m_under.Point(100.0, 0.0);
    m_under.Line({a, b});
    m_view->m_labelDialogs = {{1, 90.0, 100.0}};
    m_view->m_script = {{1, 50.0, 0.0}, {0}};
    m_drawing.LabelLinesByPick();
    EXPECT_EQ(m_view->m_shownLabelDialogs.size(), 1u);
    EXPECT_FALSE(InventoryOf(m_drawing).texts.empty());
    std::vector<int32_t> flags;
    for (const auto& call : m_view->CallsOf(RecordedViewCall::Kind::QueryFlag))
        flags.push_back(call.code);
    EXPECT_EQ(flags, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(m_view->GetQueryFlag(), 0);
    ExpectSoundTexts();
}

TEST_F(TextEditTest, TwoPointLabelNeedsPointsAtBothClicks) {
    m_build.Point(0.0, 0.0);
    m_build.Point(100.0, 0.0);
    m_view->m_labelDialogs = {{1, 90.0, 100.0}, {1, 90.0, 100.0}};
    // One label, then a first click in an empty place ends the command.
    m_view->m_script = {{1, 0.2, 0.1}, {1, 99.8, 0.0}, {1, 500.0, 500.0}, {1, 0.0, 0.0}};
    m_drawing.LabelBetweenTwoPoints();
    EXPECT_EQ(m_view->m_shownLabelDialogs.size(), 1u);
    EXPECT_EQ(m_view->m_script.size(), 1u);
    EXPECT_EQ(m_view->m_shownLabelDialogs[0].distance, 100.0);
    const auto pane = StatusTexts(0);
    EXPECT_EQ(std::count(pane.begin(), pane.end(), kLocateFirstPointLabel), 2);
    EXPECT_EQ(std::count(pane.begin(), pane.end(), kLocateSecondPointLabel), 1);
    ExpectSoundTexts();

    // A second click in an empty place ends it too.
    const size_t texts = InventoryOf(m_drawing).texts.size();
    m_view->m_script = {{1, 0.0, 0.0}, {1, 50.0, 50.0}, {1, 100.0, 0.0}};
    m_drawing.LabelBetweenTwoPoints();
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), texts);
    EXPECT_EQ(m_view->m_script.size(), 1u);
}

TEST_F(TextEditTest, CoordinateLabelsOfPickedPoints) {
    m_build.Point(100.0, 200.0);
    m_build.Point(1500.0, 200.0);
    m_view->m_script = {{1, 100.0, 200.0}, {1, 1500.0, 200.0}, {0}};
    EXPECT_EQ(m_drawing.LabelPointCoordinates(), 1);
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), 2u);
    ExpectSoundTexts();
}

}  // namespace
