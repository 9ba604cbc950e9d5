// The text commands over a scripted drawing window: rotation and
// justification, Copy Text, Mouse Rotate, the polygon text operations with
// the kind switches, Change Text Size, and the label layers of drawings and
// plans. Every change must leave each text filed by its box.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/PolygonOperations.h"
#include "drawing/TextCommands.h"
#include "model/Angle.h"
#include "model/Area.h"
#include "model/Coordinates.h"
#include "model/Length.h"
#include "model/LotText.h"
#include "model/MapObj.h"
#include "model/StoneNum.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "platform/Codes.h"
#include "support/ScriptedCadScene.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The scripted window, with the clipboard drag and the mouse turn taken
// from the script too: 1 with the point as the clipboard's destination,
// or with x as the text's new angle.
class TextCommandView : public ScriptedDrawingView {
public:
    // Takes the next script entry as the end of the drag. On 1 its point becomes the destination
    // of the workspace's clipboard, so a clipboard must exist by then. Any other answer comes back
    // as 2 with the destination untouched.
    int16_t DragClipboard() override {
        double x = 0.0, y = 0.0;
        const int16_t answer = WaitMouseInput(x, y);
        if (answer != 1) return 2;
        theWorkspace().GetClipboard()->SetDestination(x, y);
        return 1;
    }
    // The entry's x is read as an angle in radians and its y is ignored. The text is turned only
    // on 1, so an entry {2, 2.5, 0.0} returns 2 and leaves the angle as it was.
    int16_t MouseRotateText(GraphicText& text) override {
        double angle = 0.0, unused = 0.0;
        const int16_t answer = WaitMouseInput(angle, unused);
        if (answer == 1) text.SetAngle(angle);
        return answer == 1 ? 1 : 2;
    }
};

// Fixture whose tests work in one order: place texts, queue the mouse input in the view's script,
// then run the command, which takes the entries from the front. Input queued after the run would
// come too late.
class TextCommandsTest : public ScriptedCadTest {
protected:
    // The base fixture's view is destroyed before its replacement is built, so the two never exist
    // together. The new view starts with no setup from here, so the drawing and the pick tolerance
    // have to be given to it again.
    TextCommandsTest() {
        m_view.reset();
        m_view = std::make_unique<TextCommandView>();
        m_view->ShowDrawing(&m_drawing);
        m_view->m_pickTolerance = 1.0;
    }
    // Content, height, position, angle and alignment are all set before the text is added, because
    // the drawing files a text by its box and each of them can change that box. Later tests count
    // on the height of 2.
    GraphicText* TextOf(std::unique_ptr<Attribute> content, double x, double y, double angle = 0.0,
                        int32_t alignment = 0) {
        auto* text = new GraphicText;
        text->SetAttribute(std::move(content));
        text->SetHeight(2.0f);
        text->SetPosition(x, y);
        text->SetAngle(angle);
        text->SetAlignment(static_cast<uint32_t>(alignment));
        m_drawing.AddText(text);
        return text;
    }
    GraphicText* Plain(double x, double y, double angle = 0.0, int32_t alignment = 0) {
        return TextOf(std::make_unique<Text>("MARK A"), x, y, angle, alignment);
    }
    // The box centre is worked out when this is called, not when the command reads it. Call it
    // after the last change to the text, or the scripted click may land where the text used to be.
    void PickAt(const GraphicText& text) {
        const auto [x, y] = TextBoxCentre(text);
        m_view->m_script.push_back({1, x, y});
    }
    void Cancel() { m_view->m_script.push_back({0}); }
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // faults found.
    void ExpectSound() const { EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{}); }
    std::vector<GraphicText*> Texts() const { return InventoryOf(m_drawing).texts; }
    void Turn(TextTurn turn) {
        TextTurnCommand command(m_drawing, turn);
        RunCadCommand(command);
    }
    // A square polygon closed by a cancel.
    void ScriptSquare(double x1, double y1, double x2, double y2) {
        // The first corner names std::pair so that the type of the whole list can be deduced from
        // it. The corners go round in order and the first is not repeated.
        for (const auto& [x, y] : {std::pair{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}})
            m_view->m_script.push_back({1, x, y});
        Cancel();
    }
};

// ---- Rotation and justification --------------------------------------------------------

TEST(TextTurnRules, ReversedAndJustifiedAlignments) {
    struct Row {
        int32_t alignment, reversed, left, centre, right;
    };
    // Reversing swaps 0 with 10, 2 with 8 and 6 with 14. Justifying stays within a group: 0, 2 and
    // 6 go to 2, 6 or 0, while 8, 10 and 14 go to 10, 14 or 8. So 14 set to the left gives 10, not
    // 2. The values 24 and 5 belong to neither group and stay as they are.
    const Row rows[] = {
        {0, 10, 2, 6, 0},   {2, 8, 2, 6, 0},     {6, 14, 2, 6, 0},     {8, 2, 10, 14, 8},
        {10, 0, 10, 14, 8}, {14, 6, 10, 14, 8},  {24, 24, 24, 24, 24}, {5, 5, 5, 5, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.alignment);
        EXPECT_EQ(ReversedAlignment(r.alignment), r.reversed);
        EXPECT_EQ(ReversedAlignment(ReversedAlignment(r.alignment)), r.alignment);
        EXPECT_EQ(JustifiedAlignment(r.alignment, TextTurn::Left), r.left);
        EXPECT_EQ(JustifiedAlignment(r.alignment, TextTurn::Centre), r.centre);
        EXPECT_EQ(JustifiedAlignment(r.alignment, TextTurn::Right), r.right);
    }
    // The angles sit on and just beside the points where adding half a turn wraps round. Two
    // reversals may give 0 for 2 pi or the other way about, so the difference is taken with
    // std::remainder, which treats the two as equal.
    for (double angle : {0.0, 1e-12, kPi - 1e-12, kPi, kPi + 1e-12, 2 * kPi - 1e-12, 2 * kPi}) {
        SCOPED_TRACE(angle);
        const double once = ReversedAngle(angle);
        EXPECT_GE(once, 0.0);
        EXPECT_LE(once, 2 * kPi);
        EXPECT_NEAR(std::remainder(ReversedAngle(once) - angle, 2 * kPi), 0.0, 1e-9);
    }
}

TEST_F(TextCommandsTest, EveryAlignmentAndAngleThroughTheCommands) {
    for (int32_t alignment : {0, 2, 6, 8, 10, 14, 24}) {
        for (double angle : {0.0, 0.3, kPi, 2 * kPi - 0.3}) {
            SCOPED_TRACE(std::to_string(alignment) + " at " + std::to_string(angle));
            GraphicText* text = Plain(300.0, 300.0, angle, alignment);
            ExpectSound();
            // Reversed twice: angle (within 2 pi) and alignment come back.
            PickAt(*text);
            Cancel();
            Turn(TextTurn::Reversed);
            EXPECT_EQ(text->GetAlignment(), ReversedAlignment(alignment));
            EXPECT_NEAR(text->GetAngle(), ReversedAngle(angle), 1e-12);
            ExpectSound();
            // The centre is computed again because the turn may have moved the box.
            PickAt(*text);
            Cancel();
            Turn(TextTurn::Reversed);
            EXPECT_EQ(text->GetAlignment(), alignment);
            EXPECT_NEAR(std::remainder(text->GetAngle() - angle, 2 * kPi), 0.0, 1e-9);
            ExpectSound();
            // Each justification, re-filed by its new box (24 stays but is
            // filed again all the same).
            for (TextTurn side : {TextTurn::Left, TextTurn::Centre, TextTurn::Right}) {
                PickAt(*text);
                Cancel();
                // Read before each turn, as the justifications build on one another. Starting from
                // 0, Left gives 2, Centre then gives 6 and Right gives 0 again; starting from 8
                // the chain is 10, 14, 8.
                const int32_t before = text->GetAlignment();
                Turn(side);
                EXPECT_EQ(text->GetAlignment(), JustifiedAlignment(before, side));
                ExpectSound();
            }
            EXPECT_EQ(StatusTexts(0).back(), kTextTurnDone);
            // Each round puts its text at the same point, so the old one must go or the next pick
            // could find it. It is taken out of the drawing before it is deleted, so that no cell
            // keeps a pointer to freed memory.
            m_drawing.RemoveTextEverywhere(text);
            delete text;
        }
    }
}

TEST_F(TextCommandsTest, HorizontalSameTextAndSameLineRotation) {
    GraphicText* text = Plain(100.0, 100.0, 1.0);
    PickAt(*text);
    Cancel();
    Turn(TextTurn::Horizontal);
    EXPECT_NEAR(text->GetAngle(), 0.0, 1e-7);  // the bearing conversion's own constant
    ExpectSound();

    GraphicText* leader = Plain(400.0, 100.0, 0.75);
    // The order of the picks matters: first the text to change, then the one whose angle it takes.
    PickAt(*text);
    PickAt(*leader);
    Cancel();
    Turn(TextTurn::SameText);
    EXPECT_DOUBLE_EQ(text->GetAngle(), 0.75);
    ExpectSound();

    // A line bearing 45 degrees: the text runs along it.
    m_build.Line({m_build.Point(600.0, 600.0), m_build.Point(700.0, 700.0)});
    PickAt(*text);
    // The click is the midpoint of the line from (600, 600) to (700, 700). Equal steps in x and y
    // give an angle of pi / 4.
    m_view->m_script.push_back({1, 650.0, 650.0});
    Cancel();
    Turn(TextTurn::SameLine);
    EXPECT_NEAR(text->GetAngle(), kPi / 4.0, 1e-7);
    ExpectSound();
}

// ---- Copy Text and Mouse Rotate ---------------------------------------------------------

TEST_F(TextCommandsTest, CopyTextKeepsTheDroppedCopyAndNothingOfAnAbortedOne) {
    GraphicText* source = TextOf(std::make_unique<LotText>(7), 100.0, 100.0);
    // The script alternates between a pick and the answer to the drag it starts; the last cancel
    // stands where a third pick would be.
    PickAt(*source);
    m_view->m_script.push_back({1, 150.0, 120.0});  // dropped
    PickAt(*source);
    m_view->m_script.push_back({2});  // aborted
    Cancel();
    CopyTextCommand command(m_drawing);
    RunCadCommand(command);
    const std::vector<GraphicText*> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    // The inventory promises no order here, so the copy is whichever text is not the source.
    GraphicText* copy = texts[0] == source ? texts[1] : texts[0];
    std::string shown;
    copy->GetText(shown);
    EXPECT_EQ(shown, "7");
    double x = 0.0, y = 0.0;
    copy->GetPosition(x, y);
    EXPECT_NE(std::pair(x, y), std::pair(100.0, 100.0));
    source->GetPosition(x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(100.0, 100.0));
    ExpectSound();
}

TEST_F(TextCommandsTest, MouseRotateKeepsAClickAndPutsBackAnAbort) {
    GraphicText* text = Plain(100.0, 100.0);
    PickAt(*text);
    m_view->m_script.push_back({1, 1.25, 0.0});  // turned to 1.25 rad
    PickAt(*text);
    // The aborted entry carries a different angle on purpose: 1.25 from the first turn must
    // survive it.
    m_view->m_script.push_back({2, 2.5, 0.0});  // aborted
    Cancel();
    MouseRotateCommand command(m_drawing);
    RunCadCommand(command);
    EXPECT_DOUBLE_EQ(text->GetAngle(), 1.25);
    EXPECT_EQ(m_view->GetModeLetter(), 0);
    ExpectSound();
}

// ---- Polygon text operations ---------------------------------------------------------------

class PolygonTextTest : public TextCommandsTest {
protected:
    // One text of every kind inside 0..400 x 0..400, by kind.
    std::map<uint8_t, GraphicText*> EveryKind() {
        // Six kinds lie on the row y = 50 and two, the coordinates and the NumText, on y = 200.
        // The move test relies on this to have texts both inside and outside its polygon.
        std::map<uint8_t, GraphicText*> kinds;
        kinds[kAttributeText] = TextOf(std::make_unique<Text>("MARK"), 50.0, 50.0);
        kinds[kAttributeLotText] = TextOf(std::make_unique<LotText>(3), 100.0, 50.0);
        auto area = std::make_unique<Area>();
        area->SetValue(120.0, 0);
        kinds[kAttributeArea] = TextOf(std::move(area), 150.0, 50.0);
        kinds[kAttributeAngle] = TextOf(std::make_unique<Angle>(45.3015, kAnglePacked), 200.0, 50.0);
        auto length = std::make_unique<Length>();
        length->SetValue(12.5, 0);
        kinds[kAttributeLength] = TextOf(std::move(length), 250.0, 50.0);
        auto stone = std::make_unique<StoneNum>();
        stone->SetNumbers("12", "3");
        kinds[kAttributeStoneNum] = TextOf(std::move(stone), 300.0, 50.0);
        auto coordinates = std::make_unique<Coordinates>();
        coordinates->SetCoordinates(10.0, 20.0);
        kinds[kAttributeCoordinates] = TextOf(std::move(coordinates), 50.0, 200.0);
        kinds[kAttributeNumText] = TextOf(std::make_unique<NumText>("12"), 100.0, 200.0);
        return kinds;
    }
    // The seven kind switches of dialog 104 (lot, area, bearing, distance,
    // text, stone, coordinates).
    void Switches(std::array<uint8_t, 7> on) {
        // The position in the array is cast straight to the switch, so the order of the seven
        // values must match the enum's values 0 to 6.
        for (int i = 0; i < 7; ++i) m_ws.SetTextSwitch(static_cast<TextSwitch>(i), on[i]);
    }
    // Compares pointers and never follows the one asked about, so it can be called for a text the
    // drawing no longer holds.
    bool Filed(const GraphicText* text) const {
        for (const GraphicText* t : Texts())
            if (t == text) return true;
        return false;
    }
};

TEST_F(PolygonTextTest, DeleteTakesOnlyTheSwitchedOnKindsWithPlainTextForZeroAndTen) {
    const auto kinds = EveryKind();
    // Bearings, distances and plain texts off.
    Switches({1, 1, 0, 0, 0, 1, 1});
    ScriptSquare(0.0, 0.0, 400.0, 400.0);
    Cancel();
    RunPolygonDeleteTexts(m_drawing);
    for (const auto& [kind, text] : kinds) {
        // Angle and Length follow the third and fourth switches. Text and NumText both follow the
        // fifth, so one zero keeps the two of them.
        const bool kept = kind == kAttributeAngle || kind == kAttributeLength ||
                          kind == kAttributeText || kind == kAttributeNumText;
        EXPECT_EQ(Filed(text), kept) << int(kind);
    }
    ExpectSound();
}

TEST_F(PolygonTextTest, ChangeSizeRestylesTheSwitchedOnKindsOnly) {
    const auto kinds = EveryKind();
    Switches({0, 0, 1, 1, 0, 0, 0});
    m_ws.SetTextSwitch(kShowChangeSize, 1);
    m_ws.SetTextSwitch(kShowChangeFont, 0);
    // The style is read, changed in one field and put back, so its other settings stay as they
    // were.
    LabelStyle style = m_view->GetLabelStyle();
    style.currentSize = 4.5f;
    m_view->SetLabelStyle(style);
    ScriptSquare(0.0, 0.0, 400.0, 400.0);
    RunPolygonTextStyle(m_drawing);
    for (const auto& [kind, text] : kinds) {
        const bool changed = kind == kAttributeAngle || kind == kAttributeLength;
        EXPECT_EQ(text->GetHeight(), changed ? 4.5f : 2.0f) << int(kind);
    }
    ExpectSound();
}

TEST_F(PolygonTextTest, MoveDroppedMovesAndFilesTheTextsAndAnAbortLeavesThemFiled) {
    const auto kinds = EveryKind();
    Switches({1, 1, 1, 1, 1, 1, 1});
    // Dropped 30 m east and 10 m north of the polygon's first corner.
    ScriptSquare(0.0, 0.0, 400.0, 100.0);
    m_view->m_script.push_back({1, 30.0, 10.0});
    EXPECT_EQ(RunPolygonMoveTexts(m_drawing), kDone);
    double x = 0.0, y = 0.0;
    kinds.at(kAttributeAngle)->GetPosition(x, y);
    // The offset is the drop point less the first corner (0, 0), so the bearing at (200, 50) lands
    // on (230, 60).
    EXPECT_DOUBLE_EQ(x, 230.0);
    EXPECT_DOUBLE_EQ(y, 60.0);
    kinds.at(kAttributeCoordinates)->GetPosition(x, y);
    EXPECT_DOUBLE_EQ(x, 50.0);  // outside the polygon
    EXPECT_EQ(theWorkspace().GetClipboard(), nullptr);
    EXPECT_EQ(m_view->GetModeLetter(), 0);
    ExpectSound();

    // Aborted: every text where it was, still filed; redrawn and counted.
    ScriptSquare(0.0, 0.0, 400.0, 100.0);
    // After the first move the row lies at y = 60 with x from 80 to 330, still inside the polygon,
    // so the abort is tried on texts that really were picked up.
    m_view->m_script.push_back({2});
    EXPECT_EQ(RunPolygonMoveTexts(m_drawing), kFailed);
    kinds.at(kAttributeAngle)->GetPosition(x, y);
    EXPECT_DOUBLE_EQ(x, 230.0);
    EXPECT_EQ(theWorkspace().GetClipboard(), nullptr);
    EXPECT_EQ(Texts().size(), kinds.size());
    // Drawing follows every filed pointer, so a text freed by the abort but still filed would be
    // touched here.
    for (GraphicText* text : Texts()) text->Draw(kRasterDraw);
    ExpectSound();
}

// ---- Text sizes ---------------------------------------------------------------------------

TEST_F(PolygonTextTest, ChangeTextSizeWithOnlyStoneNumberResizesStoneNumbers) {
    const auto kinds = EveryKind();
    // Starting from the current choice leaves every height not set below at its present value.
    TextSizeChoice choice = CurrentTextSizeChoice();
    choice.on.fill(false);
    choice.on[5] = true;  // stone number
    choice.height[5] = 3.25;
    choice.height[0] = 9.0;  // not switched on: not stored
    ChangeTextSizes(m_drawing, choice);
    for (const auto& [kind, text] : kinds)
        EXPECT_EQ(text->GetHeight(), kind == kAttributeStoneNum ? 3.25f : 2.0f) << int(kind);
    EXPECT_EQ(m_ws.GetPlanTextSize(kSizeStoneNumbers), 3.25);
    EXPECT_EQ(m_ws.GetPlanTextSize(kSizeBearings), 2.0);
    // The choice also sets the show switches: on for the stone numbers, off for the bearings,
    // though this test never sets them itself.
    EXPECT_EQ(m_ws.GetTextSwitch(kShowStoneNumbers), 1);
    EXPECT_EQ(m_ws.GetTextSwitch(kShowBearings), 0);
    ExpectSound();
}

// ---- Label layers of drawings and plans ------------------------------------------------------

class LabelLayerTest : public TextCommandsTest {
protected:
    LabelLayerTest() { SetMapObj(&m_store); }
    // The global pointer is cleared while m_store still exists, since members are destroyed after
    // this body has run.
    ~LabelLayerTest() override { SetMapObj(nullptr); }
    MapObj m_store;
};

TEST_F(LabelLayerTest, APlansLayersArePlansAndADrawingsAreDrawings) {
    auto* plan = new PreCompPlan("PA1");
    m_store.AddGraphicContainer(plan);
    auto* sketch = new PreCompGraphic("SK1");
    m_store.AddGraphicContainer(sketch);
    // The casts give both entries one type, which the list needs for its element type to be
    // deduced.
    for (GraphicContainer* owner : {static_cast<GraphicContainer*>(plan), static_cast<GraphicContainer*>(sketch)}) {
        SCOPED_TRACE(owner->GetName());
        m_view->ShowDrawing(owner);
        auto* bearing = new GraphicText;
        bearing->SetAttribute(std::make_unique<Angle>(45.3015, kAnglePacked));
        bearing->SetPosition(10.0, 10.0);
        owner->AddText(bearing);
        auto* mark = new GraphicText;
        mark->SetText("MARK");
        mark->SetPosition(20.0, 10.0);
        owner->AddText(mark);
        ASSERT_EQ(owner->SortTextsIntoLayers(), 1);
        // All seven layers are expected although the owner holds only two texts, so layers with
        // nothing to receive are made as well. They are looked up in the store by the owner's name
        // plus the suffix, such as PA1_BRG.
        for (const char* suffix : {"_BRG", "_DIST", "_LOT", "_AREA", "_MARK", "_ID", "_STONENUM"}) {
            GraphicContainer* layer = m_store.FindGraphicContainer(owner->GetName() + suffix);
            ASSERT_NE(layer, nullptr) << suffix;
            EXPECT_EQ(layer->GetContainerKind(), owner->GetContainerKind()) << suffix;
        }
        // The layer must hold the very same text object, and the owner ends up empty: sorting
        // moves texts and makes no copies.
        EXPECT_EQ(InventoryOf(*m_store.FindGraphicContainer(owner->GetName() + "_BRG")).texts,
                  std::vector<GraphicText*>{bearing});
        EXPECT_EQ(InventoryOf(*m_store.FindGraphicContainer(owner->GetName() + "_MARK")).texts,
                  std::vector<GraphicText*>{mark});
        EXPECT_TRUE(InventoryOf(*owner).texts.empty());
    }
    // The view belongs to a base fixture and outlives m_store, so it is turned back to a drawing
    // that does not depend on the store.
    m_view->ShowDrawing(&m_drawing);
}

}  // namespace
