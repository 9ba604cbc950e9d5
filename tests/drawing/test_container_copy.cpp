// Copies between drawings, the clipboard's cells and the anchored shift.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <memory>
#include <vector>

#include "compute/PolygonGeometry.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "support/ExportFixtureDrawing.h"
#include "support/ExportTestBase.h"

namespace {

// Finds a point by its exact place: the coordinates pick the cell, and the zero tolerance passed
// to the search keeps a near neighbour from answering. The result is null when the cell does not
// exist, when nothing is found there, or when the point feature of the found location is not a
// Discrete, so callers test it before use.
Discrete* PointAt(const GraphicContainer& drawing, double x, double y) {
    const GridCode* cell = drawing.FindCell(GridCode::KeyOf(x, y));
    Location* found = nullptr;
    if (!cell || cell->FindPointNear(x, y, found, 0.0) != kFound) return nullptr;
    return dynamic_cast<Discrete*>(found->GetPointFeature());
}

// The base class supplies the source drawing, and m_target is the separate drawing that most tests
// copy into. The base is constructed before the members, which is why m_build can dereference
// m_drawing in its initialiser.
class ContainerCopyTest : public ExportTestBase {
protected:
    ContainerCopyTest() : ExportTestBase("SOURCE") {}
    DrawingBuilder m_build{*m_drawing};
    GraphicContainer m_target{"TARGET"};
};

TEST_F(ContainerCopyTest, WholeCopyTakesEveryFeatureOnce) {
    const ExportFixture fixture = BuildExportFixture(*m_drawing, m_store);
    Discrete* lone = m_build.Point(5500.0, 6500.0);
    lone->SetTypeCode(25);
    lone->SetColor(7);
    lone->SetWidth(4);
    lone->SetAnchorCode(kAnchorY);
    GraphicText* spanning = m_build.Text("A TEXT OVER THE CELL LINE", 999.0, 500.0);
    std::vector<int32_t> keys;
    m_drawing->GetTextCells(*spanning, keys);
    // The text has to be filed in more than one cell. Otherwise the equal text counts below would
    // not show that a copy walking the cells takes it once.
    ASSERT_GT(keys.size(), 1u);
    // These header values are set before the copy because the checks on the target read them back.
    // Even the target's own name, TARGET, is expected to give way to SOURCE.
    m_drawing->SetId(12);
    m_drawing->SetScale(500);
    m_drawing->SetLabelled(1);
    m_drawing->SetDistanceScaling(1);
    EXPECT_EQ(m_drawing->CopyContentsTo(m_target), 1);

    EXPECT_EQ(m_target.GetId(), 12);
    EXPECT_EQ(m_target.GetName(), "SOURCE");
    EXPECT_EQ(m_target.GetScale(), 500);
    EXPECT_EQ(m_target.GetLabelled(), 1);
    EXPECT_EQ(m_target.GetDistanceScaling(), 1);
    ExpectSound(m_target);

    const Inventory source = InventoryOf(*m_drawing);
    const Inventory copy = InventoryOf(m_target);
    // Every line once, the one-vertex line left out, the survey line as a
    // line of its stations' places.
    EXPECT_EQ(copy.lines.size(), source.lines.size() - 1);
    EXPECT_EQ(copy.texts.size(), source.texts.size());
    EXPECT_EQ(copy.points.size(), source.points.size() + 2);  // the stations A and B

    // The lone point keeps type, colour, width and anchor.
    Discrete* copied = PointAt(m_target, 5500.0, 6500.0);
    ASSERT_NE(copied, nullptr);
    // A different address shows that the target got its own record and does not share the source's
    // point.
    EXPECT_NE(copied, lone);
    EXPECT_EQ(copied->GetTypeCode(), 25);
    EXPECT_EQ(copied->GetColor(), 7);
    EXPECT_EQ(copied->GetWidth(), 4);
    EXPECT_EQ(copied->GetAnchorCode(), kAnchorY);

    // The survey line keeps its id, class, type and colour.
    Discrete* a = PointAt(m_target, 400100.0, 300100.0);
    ASSERT_NE(a, nullptr);
    // The size is asserted first because front() on an empty list is undefined. With exactly one
    // line at station A, front() can be no other than the survey line.
    ASSERT_EQ(a->GetAttachedLines().size(), 1u);
    const Linear* survey = a->GetAttachedLines().front();
    EXPECT_EQ(survey->GetVertices().size(), 2u);
    EXPECT_EQ(survey->GetObservedLineId(), fixture.survey->GetObservedLineId());
    EXPECT_EQ(survey->GetTypeCode(), fixture.survey->GetTypeCode());
    EXPECT_EQ(survey->GetColor(), fixture.survey->GetColor());
}

// The two lines name five vertices, a-b and b-c-a, but these stand on three places. The copy must
// therefore hold three points, with both lines attached to the joint at b.
TEST_F(ContainerCopyTest, LinesMeetingAtAPointShareOneNewPoint) {
    Discrete* a = m_build.Point(10.0, 10.0);
    Discrete* b = m_build.Point(1500.0, 10.0);  // another cell
    Discrete* c = m_build.Point(2500.0, 10.0);
    b->SetTypeCode(88);
    Linear* first = m_build.Line({a, b});
    first->SetName("AB");
    first->SetFlag(3);
    first->SetWidth(9);
    first->SetLineClass(4);
    m_build.Line({b, c, a});
    m_drawing->CopyContentsTo(m_target);
    const Inventory copy = InventoryOf(m_target);
    EXPECT_EQ(copy.points.size(), 3u);
    EXPECT_EQ(copy.lines.size(), 2u);
    Discrete* joint = PointAt(m_target, 1500.0, 10.0);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetAttachedLines().size(), 2u);
    EXPECT_EQ(joint->GetTypeCode(), 88);
    // Name, flags and width are not copied.
    const Linear* ab = PointAt(m_target, 10.0, 10.0)->GetAttachedLines().front();
    EXPECT_EQ(ab->GetName(), "");
    EXPECT_EQ(ab->GetFlag(), 0);
    EXPECT_NE(ab->GetWidth(), 9);
    ExpectSound(m_target);
}

// The overlay point lies on the very place of the vertex and the pick tolerance is 5, so a lookup
// that also searched the view's overlays could return it. The type codes tell the two apart: 3
// belongs to the line's own vertex, 99 to the overlay.
TEST_F(ContainerCopyTest, AnOverlayPointOnAVertexDoesNotEnterTheCopy) {
    GraphicContainer overlay("OVERLAY");
    DrawingBuilder(overlay).Point(10.0, 10.0)->SetTypeCode(99);
    m_view->m_overlays.push_back(&overlay);
    m_view->m_pickTolerance = 5.0;
    Discrete* a = m_build.Point(10.0, 10.0);
    a->SetTypeCode(3);
    Linear* line = m_build.Line({a, m_build.Point(20.0, 20.0)});
    EXPECT_EQ(m_target.CopyLine(*line), 1);
    Discrete* copied = PointAt(m_target, 10.0, 10.0);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetTypeCode(), 3);
    EXPECT_EQ(InventoryOf(m_target).points.size(), 2u);
    EXPECT_EQ(InventoryOf(overlay).points.size(), 1u);
}

// The target already holds points at (10, 10) and (10, 20). The first vertex matches exactly and
// takes the existing point, while the second is 0.0001 off in x and gets a new one, which makes
// three points in all.
TEST_F(ContainerCopyTest, ACopyReusesOnlyAPointAtTheExactPlace) {
    Discrete* existing = DrawingBuilder(m_target).Point(10.0, 10.0);
    Linear* line = m_build.Line({m_build.Point(10.0, 10.0), m_build.Point(10.0001, 20.0)});
    DrawingBuilder(m_target).Point(10.0, 20.0);
    m_target.CopyLine(*line);
    EXPECT_EQ(existing->GetAttachedLines().size(), 1u);
    EXPECT_EQ(InventoryOf(m_target).points.size(), 3u);
}

TEST_F(ContainerCopyTest, ScaledTextCopy) {
    GraphicText* text = m_build.Text("LOT 5", 100.0, 200.0, 2.5f);
    text->SetColour(5);
    // The factor acts on the size, not on the place. The offsets are subtracted from the position
    // as they are, 100 - 10 = 90 and 200 - 20 = 180, while the height becomes 2.5 * 2 = 5 and the
    // TrueType size follows from the new height.
    EXPECT_EQ(m_target.CopyTextScaled(*text, 2.0, 10.0, 20.0), 1);
    const Inventory copy = InventoryOf(m_target);
    ASSERT_EQ(copy.texts.size(), 1u);
    double x = 0.0;
    double y = 0.0;
    copy.texts[0]->GetPosition(x, y);
    EXPECT_DOUBLE_EQ(x, 90.0);
    EXPECT_DOUBLE_EQ(y, 180.0);
    EXPECT_FLOAT_EQ(copy.texts[0]->GetHeight(), 5.0f);
    EXPECT_FLOAT_EQ(copy.texts[0]->GetTrueTypeSize(), 5.0f * 1.44f);
    EXPECT_EQ(copy.texts[0]->GetColour(), 5);
}

TEST_F(ContainerCopyTest, MergingAnOverlayOfHalfTheScaleHalvesTexts) {
    GraphicContainer other("OTHER");
    other.SetScale(500);
    DrawingBuilder build(other);
    build.Text("A", 100.0, 100.0, 4.0f);
    build.Line({build.Point(100.0, 100.0), build.Point(200.0, 100.0)});
    build.Point(300.0, 300.0);
    // Offsets are subtracted here too, so the negative one raises y: (100, 100) lands on (50, 150)
    // and (300, 300) on (250, 350). The text height goes from 4 to 2. The receiving drawing's
    // scale is not set in this test, so that factor rests on the scale the fixture gives it.
    EXPECT_EQ(m_drawing->MergeOverlay(other, 50.0, -50.0), 1);
    const Inventory merged = InventoryOf(*m_drawing);
    ASSERT_EQ(merged.texts.size(), 1u);
    EXPECT_FLOAT_EQ(merged.texts[0]->GetHeight(), 2.0f);
    EXPECT_NE(PointAt(*m_drawing, 50.0, 150.0), nullptr);
    EXPECT_NE(PointAt(*m_drawing, 150.0, 150.0), nullptr);
    EXPECT_NE(PointAt(*m_drawing, 250.0, 350.0), nullptr);  // the lone point
    EXPECT_EQ(merged.lines.size(), 1u);
    ExpectSound(*m_drawing);
}

// ---- Clipboard ------------------------------------------------------------

class RecordingClipboard : public CadClipboard {
public:
    // Each override notes its name and the cell keys, then answers 1 without touching the cells.
    // The test can thus see what the drawing handed over and that the return value is passed back.
    int16_t CopyWindowContents(const std::map<int32_t, GridCode*>& cells) override {
        calls.push_back({"copy", Keys(cells), nullptr});
        return 1;
    }
    int16_t CopyPolygonContents(const std::map<int32_t, GridCode*>& cells,
                                const PolygonGeometry& polygon) override {
        calls.push_back({"polygon", Keys(cells), &polygon});
        return 1;
    }
    int16_t CutWindowContents(const std::map<int32_t, GridCode*>& cells) override {
        calls.push_back({"cut", Keys(cells), nullptr});
        return 1;
    }
    struct Call {
        std::string what;
        std::vector<int32_t> keys;
        // Holds the address alone, to check that the caller's own polygon arrives. It must outlive
        // the recorded call, and it stays null for the two window operations.
        const PolygonGeometry* polygon;
    };
    std::vector<Call> calls;

private:
    // A std::map is walked in ascending key order, so the resulting list can be compared directly
    // with an expected one in that order.
    static std::vector<int32_t> Keys(const std::map<int32_t, GridCode*>& cells) {
        std::vector<int32_t> keys;
        for (const auto& [key, cell] : cells) keys.push_back(key);
        return keys;
    }
};

TEST_F(ContainerCopyTest, ClipboardOperationsHandOverTheCellsOfTheWindow) {
    m_build.Point(500.0, 500.0);
    m_build.Point(1500.0, 500.0);
    m_build.Point(5500.0, 500.0);
    RecordingClipboard clipboard;
    // The window has to be set before the operations, since they take their cells from it. It
    // spans x from 400 to 1600 and so reaches the first two points' cells but not the one at 5500.
    clipboard.SetSelectionRect(400.0, 400.0, 1600.0, 600.0);
    PolygonGeometry polygon;
    EXPECT_EQ(m_drawing->CopyWindow(clipboard), 1);
    EXPECT_EQ(m_drawing->CopyPolygon(clipboard, polygon), 1);
    EXPECT_EQ(m_drawing->CutWindow(clipboard), 1);
    const std::vector<int32_t> want = {GridCode::KeyOf(500.0, 500.0),
                                       GridCode::KeyOf(1500.0, 500.0)};
    ASSERT_EQ(clipboard.calls.size(), 3u);
    EXPECT_EQ(clipboard.calls[0].what, "copy");
    EXPECT_EQ(clipboard.calls[1].what, "polygon");
    EXPECT_EQ(clipboard.calls[1].polygon, &polygon);
    EXPECT_EQ(clipboard.calls[2].what, "cut");
    for (const auto& call : clipboard.calls) EXPECT_EQ(call.keys, want);
    // The cells stay in the drawing.
    EXPECT_EQ(m_drawing->GetCells().size(), 3u);

    // A window over no cell hands an empty map.
    clipboard.calls.clear();
    clipboard.SetSelectionRect(9000.0, 9000.0, 9100.0, 9100.0);
    m_drawing->CutWindow(clipboard);
    // The clipboard is still called when no cell is hit, so an implementation must cope with an
    // empty map.
    ASSERT_EQ(clipboard.calls.size(), 1u);
    EXPECT_TRUE(clipboard.calls[0].keys.empty());
}

// ---- Anchored shift ----------------------------------------------------------

TEST_F(ContainerCopyTest, AnchoredPointsMoveByTheirCode) {
    // The shift is subtracted on the axes the code names: 100 - 5 = 95 in x and 100 - 7 = 93 in y.
    // Code 9 is none of the named anchors and must leave its point in place.
    struct Case {
        uint8_t anchor;
        double x, y;
    };
    const Case cases[] = {{kAnchorNone, 100.0, 100.0}, {kAnchorXY, 95.0, 93.0},
                          {kAnchorY, 100.0, 93.0},     {kAnchorX, 95.0, 100.0},
                          {9, 100.0, 100.0}};
    // All five points start on the same coordinates, so a search by place could not tell them
    // apart. The pointers are kept in the order of the cases instead.
    std::vector<Discrete*> points;
    for (const Case& c : cases) {
        Discrete* point = DrawingBuilder(m_target).Point(100.0, 100.0);
        point->SetAnchorCode(c.anchor);
        points.push_back(point);
    }
    m_target.ShiftAnchoredItems(5.0, 7.0);
    for (size_t i = 0; i < points.size(); ++i) {
        double x = 0.0;
        double y = 0.0;
        points[i]->GetLocation(x, y);
        // The cast makes a failure print the anchor as a number, because a uint8_t would be
        // streamed as a character.
        EXPECT_DOUBLE_EQ(x, cases[i].x) << int(cases[i].anchor);
        EXPECT_DOUBLE_EQ(y, cases[i].y) << int(cases[i].anchor);
    }
    ExpectSound(m_target);
}

TEST_F(ContainerCopyTest, AShiftedPointIsFiledInItsNewCellWithItsLines) {
    Discrete* moved = m_build.Point(999.0, 500.0);
    moved->SetAnchorCode(kAnchorXY);
    Discrete* still = m_build.Point(10.0, 500.0);
    Linear* line = m_build.Line({still, moved});
    // Subtracting -2 takes x from 999 to 1001, across the cell line at 1000. The point must change
    // cells, and the line attached to it must be filed in the new cell as well.
    m_drawing->ShiftAnchoredItems(-2.0, 0.0);
    EXPECT_EQ(PointAt(*m_drawing, 1001.0, 500.0), moved);
    EXPECT_FALSE(m_drawing->FindCell(GridCode::KeyOf(999.0, 500.0))->Points().Contains(moved));
    EXPECT_TRUE(m_drawing->FindCell(GridCode::KeyOf(1001.0, 500.0))->Lines().Contains(line));
    ExpectSound(*m_drawing);
}

TEST_F(ContainerCopyTest, SheetTextsMoveOnceByTheirRole) {
    GraphicText* furniture = m_build.Text("TITLE", 998.0, 500.0);
    furniture->SetRole(kTextSheetFurniture);
    GraphicText* northing = m_build.Text("N", 100.0, 100.0);
    northing->SetRole(kTextGridNorthing);
    GraphicText* plain = m_build.Text("P", 100.0, 200.0);
    // Furniture moves on both axes, to 998 + 4 = 1002 and 500 - 6 = 494, the northing label in x
    // alone, and the plain text not at all. The furniture text enters the next cell, where a walk
    // over the cells could meet it again; a second shift would show as 1006.
    m_drawing->ShiftAnchoredItems(-4.0, 6.0);
    auto at = [](const GraphicText* t) {
        double x = 0.0, y = 0.0;
        t->GetPosition(x, y);
        return std::make_pair(x, y);
    };
    EXPECT_EQ(at(furniture), std::make_pair(1002.0, 494.0));
    EXPECT_EQ(at(northing), std::make_pair(104.0, 100.0));
    EXPECT_EQ(at(plain), std::make_pair(100.0, 200.0));
    ExpectSound(*m_drawing);
}

TEST_F(ContainerCopyTest, CentringGivesTheBoxEqualMargins) {
    m_drawing->SetExtent(0.0, 0.0, 400.0, 300.0);
    Discrete* corner = m_build.Point(50.0, 50.0);
    corner->SetAnchorCode(kAnchorXY);
    // The two corners of the box are given upper right first, then lower left.
    const Location a(120.0, 200.0);
    const Location b(60.0, 100.0);
    EXPECT_EQ(m_drawing->CentrePlan(a, b), 1);
    // dx = ((400 - 120) - (60 - 0)) / 2 = 110, dy = ((300 - 200) - (100 - 0)) / 2 = 0.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    m_drawing->GetExtent(x1, y1, x2, y2);
    // The extent moves by the negative of the shift, 0 - 110 = -110 and 400 - 110 = 290, which
    // leaves 170 on either side of the box. In y both margins are already 100, so nothing moves
    // there.
    EXPECT_DOUBLE_EQ(x1, -110.0);
    EXPECT_DOUBLE_EQ(x2, 290.0);
    EXPECT_DOUBLE_EQ(y1, 0.0);
    EXPECT_DOUBLE_EQ(60.0 - x1, x2 - 120.0);
    double x = 0.0, y = 0.0;
    corner->GetLocation(x, y);
    // The anchored corner takes the same shift as the extent, 50 - 110 = -60, and so keeps its
    // place relative to the sheet's edge.
    EXPECT_DOUBLE_EQ(x, -60.0);
    EXPECT_DOUBLE_EQ(y, 50.0);
}

}  // namespace
