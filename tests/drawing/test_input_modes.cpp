// The input modes of a drawing over a scripted drawing window: one call
// enters one feature, the two-point line goes on after a missing second
// point, splines are entered plain, and code 63 turns the work lines inside
// a polygon into lines between their crossings.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/InputModes.h"
#include "drawing/Linear.h"
#include "model/AutoSave.h"
#include "model/Location.h"
#include "plan/GraphicText.h"
#include "platform/Archive.h"
#include "support/ScriptedCadScene.h"

namespace {

using ModeInputKind = RecordedInputCall::Kind;

class InputModeTest : public ScriptedCadTest {
protected:
    void ExpectSoundDrawing() { EXPECT_TRUE(DrawingFaults(m_drawing).empty()); }
    // Rounded to micrometres: crossings are computed.
    static std::pair<double, double> XYOfVertex(const Linear& line, size_t i) {
        double x = 0.0;
        double y = 0.0;
        line.GetVertices().at(i)->GetXY(x, y);
        return {Micro(x), Micro(y)};
    }
    static double Micro(double v) { return std::round(v * 1e6) / 1e6; }
};

TEST_F(InputModeTest, CodesWithoutABuilderOnlyKeepTheCode) {
    for (int16_t code : {55, 51, 59, 64, 0}) {
        EXPECT_EQ(m_drawing.RunInputMode(code), 0);
        EXPECT_EQ(m_drawing.GetOperationCode(), code);
    }
    EXPECT_TRUE(m_view->m_inputs.empty());
    EXPECT_TRUE(m_drawing.GetCells().empty());
}

TEST_F(InputModeTest, PointModeAddsOnePointPerCallUntilCancelled) {
    m_drawing.SetCurrentPointType(7);
    m_view->m_script = {{1, 10.0, 20.0}, {0}};
    EXPECT_EQ(m_drawing.RunInputMode(kInputModePoint), 1);
    EXPECT_EQ(m_drawing.RunInputMode(kInputModePoint), 2);
    const Inventory items = InventoryOf(m_drawing);
    ASSERT_EQ(items.points.size(), 1u);
    EXPECT_EQ(items.points[0]->GetTypeCode(), 7);
    EXPECT_EQ(m_drawing.GetOperationCode(), kInputModePoint);
    ExpectSoundDrawing();
}

// The command goes on with a new line; the first point stays, free of the
// line that was never made.
TEST_F(InputModeTest, TwoPointLineWithoutSecondPointLeavesOnlyItsFirstPoint) {
    Discrete* a = m_build.Point(100.0, 100.0);
    m_build.Point(200.0, 100.0);
    m_view->m_script = {{1, 100.0, 100.0}, {0}, {1, 100.0, 100.0}, {1, 200.0, 100.0}, {0}};
    EXPECT_EQ(m_drawing.RunInputMode(kInputModeTwoPointLine), 1);
    EXPECT_TRUE(InventoryOf(m_drawing).lines.empty());
    EXPECT_TRUE(a->GetAttachedLines().empty());
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 2u);
    EXPECT_EQ(m_drawing.RunInputMode(kInputModeTwoPointLine), 1);
    const Inventory items = InventoryOf(m_drawing);
    ASSERT_EQ(items.lines.size(), 1u);
    EXPECT_EQ(items.lines[0]->GetTypeCode(), m_drawing.GetCurrentLineType());
    EXPECT_EQ(items.lines[0]->GetColor(), m_drawing.GetCurrentLineColor());
    // The next line starts at the last point, and its Esc ends the command.
    EXPECT_EQ(m_drawing.RunInputMode(kInputModeTwoPointLine), 1);
    EXPECT_EQ(m_drawing.RunInputMode(kInputModeTwoPointLine), 2);
    EXPECT_EQ(InventoryOf(m_drawing).lines.size(), 1u);
    ExpectSoundDrawing();
}

TEST_F(InputModeTest, LineFromAFirstPointTakesThePositionAsGiven) {
    m_build.Point(0.0, 0.0);
    m_view->m_script = {{1, 0.0, 0.0}, {1, 25.0, 0.0}, {0}};
    EXPECT_EQ(m_drawing.RunInputMode(kInputModeLineFromFirstPoint), 1);
    // The next one starts at the new point, and is dropped when cancelled.
    EXPECT_EQ(m_drawing.RunInputMode(kInputModeLineFromFirstPoint), 0);
    const Inventory items = InventoryOf(m_drawing);
    ASSERT_EQ(items.lines.size(), 1u);
    EXPECT_EQ(XYOfVertex(*items.lines[0], 1), std::make_pair(25.0, 0.0));
    for (const Discrete* p : items.points)
        for (const Linear* l : p->GetAttachedLines()) EXPECT_EQ(l, items.lines[0]);
    ExpectSoundDrawing();
}

TEST_F(InputModeTest, SplinePolylineIsEnteredPlainAndRedrawnAsASpline) {
    Discrete* first = m_build.Point(0.0, 0.0);
    m_build.Point(50.0, 10.0);
    m_build.Point(100.0, 0.0);
    m_drawing.SetCurrentLineType(56);
    m_view->m_script = {{1, 0.0, 0.0}, {1, 50.0, 10.0}, {1, 100.0, 0.0}, {0}};
    // The line in hand, seen through its first point while picks are asked.
    std::vector<int> typesWhileEntered;
    m_view->m_during = [&] {
        for (const Linear* l : first->GetAttachedLines()) typesWhileEntered.push_back(l->GetTypeCode());
    };
    EXPECT_EQ(m_drawing.RunInputMode(kInputModePolyline), 1);
    m_view->m_during = nullptr;
    EXPECT_EQ(typesWhileEntered, (std::vector<int>{50, 50, 50}));
    const Inventory items = InventoryOf(m_drawing);
    ASSERT_EQ(items.lines.size(), 1u);
    EXPECT_EQ(items.lines[0]->GetTypeCode(), 56);
    EXPECT_EQ(items.lines[0]->GetVertices().size(), 3u);
    EXPECT_EQ(m_drawing.GetCurrentLocation(), nullptr);
    ExpectSoundDrawing();
}

// A line being entered is carried by the points it was snapped to before
// it is filed. A save at any of its waits (a pick, a step's dialog) writes
// the drawing with no point carrying a line the drawing does not hold:
// read back, such a line would hang on its points outside the drawing.
// Once filed, every builder's line is carried by its points again.
TEST_F(InputModeTest, ASaveWhileALineIsEnteredWritesNoPointCarryingIt) {
    struct Builder {
        const char* name;
        std::deque<ScriptedInput> script;
        std::function<int16_t(GraphicContainer&)> run;
    };
    const std::vector<Builder> builders = {
        {"polyline", {{1, 0.0, 0.0}, {1, 50.0, 10.0}, {1, 100.0, 0.0}, {0}},
         [](GraphicContainer& d) { return d.RunInputMode(kInputModePolyline); }},
        {"two-point line", {{1, 0.0, 0.0}, {1, 50.0, 10.0}},
         [](GraphicContainer& d) { return d.RunInputMode(kInputModeTwoPointLine); }},
        {"line from a first point", {{1, 0.0, 0.0}, {1, 30.0, 30.0}},
         [](GraphicContainer& d) { return d.RunInputMode(kInputModeLineFromFirstPoint); }},
        {"free draw", {{1, 0.0, 0.0}, {1, 20.0, 5.0}, {1, 40.0, 5.0}, {0}},
         [](GraphicContainer& d) { return d.DrawFreehand(); }},
        {"connection line", {{1, 0.0, 0.0}, {1, 100.0, 0.0}},
         [](GraphicContainer& d) { return d.DrawConnectionLine(); }},
        {"vertical chain", {{1, 50.0, 10.0}, {1, 5.0}, {1, 5.0}, {0}},
         [](GraphicContainer& d) { return d.DrawVerticalChain(); }},
    };
    m_build.Point(0.0, 0.0);
    m_build.Point(50.0, 10.0);
    m_build.Point(100.0, 0.0);
    for (const Builder& builder : builders) {
        SCOPED_TRACE(builder.name);
        m_drawing.SetCurrentLocation(nullptr);
        const size_t linesBefore = InventoryOf(m_drawing).lines.size();
        int saves = 0, carriedUnfiled = 0;
        m_view->m_during = [&] {
            Archive ar;
            EditInHand::PutBackWhile([&] {
                ++saves;
                const Inventory items = InventoryOf(m_drawing);
                const std::set<const Linear*> filed(items.lines.begin(), items.lines.end());
                for (const Discrete* p : items.points)
                    for (const Linear* l : p->GetAttachedLines()) carriedUnfiled += filed.count(l) ? 0 : 1;
                m_drawing.Serialize(ar);
            });
        };
        m_view->m_script = builder.script;
        builder.run(m_drawing);
        m_view->m_during = nullptr;
        EXPECT_GE(saves, 2);
        EXPECT_EQ(carriedUnfiled, 0) << "a save wrote a line still being entered";
        EXPECT_FALSE(EditInHand::Held());
        EXPECT_EQ(InventoryOf(m_drawing).lines.size(), linesBefore + 1);
        ExpectSoundDrawing();
    }
}

TEST_F(InputModeTest, AddLabelTextAtFilesAnAlignedTextInItsStyle) {
    EXPECT_EQ(m_drawing.AddLabelTextAt("LOT 7", 10.0, 20.0, 3, 2.5f, 4), 1);
    const Inventory items = InventoryOf(m_drawing);
    ASSERT_EQ(items.texts.size(), 1u);
    const GraphicText& text = *items.texts[0];
    std::string value;
    text.GetText(value);
    EXPECT_EQ(value, "LOT 7");
    EXPECT_EQ(text.GetAlignment(), 8);
    EXPECT_EQ(text.GetFont(), 3);
    EXPECT_FLOAT_EQ(text.GetHeight(), 2.5f);
    EXPECT_EQ(text.GetColour(), 4);
    double x = 0.0;
    double y = 0.0;
    text.GetPosition(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(10.0, 20.0));
}

// ---- Code 63 ------------------------------------------------------------------------

class GeometryInPolygonTest : public InputModeTest {
protected:
    void SquarePolygonScript() {
        m_view->m_script = {{1, 0.0, 0.0}, {1, 100.0, 0.0}, {1, 100.0, 100.0}, {1, 0.0, 100.0},
                            {0}};
    }
    void AddWorkLine(double x1, double y1, double x2, double y2) {
        ASSERT_NE(m_drawing.GetGeometry().AddWorkSegment(x1, y1, x2, y2), nullptr);
    }
    std::set<std::pair<double, double>> PointPlaces() const {
        std::set<std::pair<double, double>> places;
        for (const Discrete* p : InventoryOf(m_drawing).points) {
            double x = 0.0;
            double y = 0.0;
            p->GetLocation(x, y);
            places.insert({Micro(x), Micro(y)});
        }
        return places;
    }
};

// y = 50, x = 30 and y = x cross each other inside; y = x + 60 crosses x = 30
// inside only and y = 50 outside, so it is crossed once and yields nothing.
// Work lines count as unlimited: the short segments here do not touch.
TEST_F(GeometryInPolygonTest, WorkLinesBecomeLinesBetweenSharedCrossings) {
    AddWorkLine(40.0, 50.0, 45.0, 50.0);
    AddWorkLine(30.0, 60.0, 30.0, 70.0);
    AddWorkLine(60.0, 60.0, 70.0, 70.0);
    AddWorkLine(0.0, 60.0, 5.0, 65.0);
    m_drawing.GetGeometry().AddCircle(50.0, 50.0, 20.0);
    SquarePolygonScript();
    EXPECT_EQ(m_drawing.RunInputMode(kInputModeGeometryInPolygon), 1);
    EXPECT_EQ(PointPlaces(), (std::set<std::pair<double, double>>{
                                 {30.0, 30.0}, {30.0, 50.0}, {50.0, 50.0}, {30.0, 90.0}}));
    const Inventory items = InventoryOf(m_drawing);
    EXPECT_EQ(items.points.size(), 4u);
    std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> segments;
    for (const Linear* line : items.lines) {
        ASSERT_EQ(line->GetVertices().size(), 2u);
        segments.insert({XYOfVertex(*line, 0), XYOfVertex(*line, 1)});
    }
    using Seg = std::pair<std::pair<double, double>, std::pair<double, double>>;
    EXPECT_EQ(segments, (std::set<Seg>{{{30.0, 50.0}, {50.0, 50.0}},
                                       {{30.0, 30.0}, {30.0, 50.0}},
                                       {{30.0, 50.0}, {30.0, 90.0}},
                                       {{30.0, 30.0}, {50.0, 50.0}}}));
    EXPECT_EQ(items.lines.size(), 4u);
    ExpectSoundDrawing();
}

TEST_F(GeometryInPolygonTest, CrossingsOnExistingPointsShareThemAndNoPolygonChangesNothing) {
    Discrete* shared = m_build.Point(30.005, 50.0);
    AddWorkLine(40.0, 50.0, 45.0, 50.0);
    AddWorkLine(30.0, 60.0, 30.0, 70.0);
    AddWorkLine(60.0, 60.0, 70.0, 70.0);
    m_view->m_script = {{1, 0.0, 0.0}, {1, 100.0, 0.0}, {0}};
    EXPECT_EQ(m_drawing.RunInputMode(kInputModeGeometryInPolygon), 0);
    EXPECT_TRUE(InventoryOf(m_drawing).lines.empty());
    SquarePolygonScript();
    EXPECT_EQ(m_drawing.RunInputMode(kInputModeGeometryInPolygon), 1);
    EXPECT_EQ(InventoryOf(m_drawing).points.size(), 3u);
    EXPECT_EQ(shared->GetAttachedLines().size(), 2u);
    ExpectSoundDrawing();
}

}  // namespace
