// Bearing and distance labels: the view's label settings, the label-kind
// tables and the builders of label pairs.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/PolygonGeometry.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/ActiveView.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "plan/PenPalette.h"
#include "platform/Fakes.h"
#include "platform/Services.h"
#include "support/DrawingBuilder.h"
#include "support/RecordingOutputDevice.h"
#include "support/ScriptedDrawingView.h"

namespace {

// Every text filed in the drawing, once each.
std::vector<GraphicText*> FiledLabels(const GraphicContainer& drawing) {
    std::set<GraphicText*> seen;
    std::vector<GraphicText*> out;
    for (const auto& [key, cell] : drawing.GetCells())
        for (GraphicText* text : cell->Texts().Items())
            if (seen.insert(text).second) out.push_back(text);
    return out;
}

GraphicText* LabelOfType(const GraphicContainer& drawing, uint8_t type) {
    for (GraphicText* text : FiledLabels(drawing))
        if (text->GetAttribute() && text->GetAttribute()->GetType() == type) return text;
    return nullptr;
}

// The workspace and frame are in place before the view registers itself.
struct LabelServices {
    LabelServices() {
        SetWorkspace(&workspace);
        SetFrameService(&frame);
    }
    ~LabelServices() {
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }
    Workspace workspace;
    FakeFrameService frame;
};

class LineLabelTest : public ::testing::Test {
protected:
    LineLabelTest() {
        m_drawing.SetScale(1000);
        m_view.m_container = &m_drawing;
    }
    LabelServices m_services;
    ScopedRecordingDevice m_device;
    GraphicContainer m_drawing{"D"};
    ScriptedDrawingView m_view;
};

// Which texts each kind stands for, and the 1 mm gap of each part.
TEST(LineLabelKinds, TextsAndGapsOfEveryKind) {
    constexpr int16_t U = kShiftUpper;
    constexpr int16_t D = kShiftLower;
    struct Case {
        int kind;
        bool bearing, distance;
        int16_t bearingGap, distanceGap;
    };
    const Case cases[] = {
        {0, true, false, U, U},  {1, true, false, D, D}, {2, false, true, U, U},
        {3, false, true, D, D},  {4, true, true, U, D},  {5, true, true, D, U},
        {6, true, true, U, U},   {7, true, true, U, U},  {8, true, true, D, D},
        {9, true, true, D, D},   {10, true, true, 0, 0}, {13, true, true, 0, 0},
        {14, true, true, 0, 0},  {17, true, true, 0, 0}, {18, true, true, 0, 0},
        {-1, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        const LineLabelKind& rule = LineLabelKindOf(c.kind);
        EXPECT_EQ(rule.bearing, c.bearing) << c.kind;
        EXPECT_EQ(rule.distance, c.distance) << c.kind;
        EXPECT_EQ(rule.bearingGap, c.bearingGap) << c.kind;
        EXPECT_EQ(rule.distanceGap, c.distanceGap) << c.kind;
    }
}

// The alignments each kind gives a bearing and a distance text (-1: the
// text keeps its own, 0 for a new text).
TEST_F(LineLabelTest, AlignmentsOfEveryKind) {
    struct Case {
        int kind;
        int bearing, distance;
    };
    const Case cases[] = {
        {0, 14, 14}, {1, 6, 6},   {2, 14, 14}, {3, 6, 6},   {4, 14, 6},  {5, 6, 14},
        {6, 10, 8},  {7, 8, 10},  {8, 2, 0},   {9, 0, 2},   {10, 10, -1}, {11, -1, 10},
        {12, -1, 0}, {13, 0, -1}, {14, 6, 6},  {15, 6, 6},  {16, 6, 6},  {17, 6, 6},
    };
    for (const Case& c : cases) {
        for (const bool bearing : {true, false}) {
            GraphicText text;
            if (bearing)
                text.SetAttribute(std::make_unique<Angle>());
            else
                text.SetAttribute(std::make_unique<Length>());
            text.SetAlignment(7);  // stands for "unchanged"
            text.PlaceByKind(static_cast<int8_t>(c.kind), 0.0, 0.0);
            const int expected = bearing ? c.bearing : c.distance;
            EXPECT_EQ(text.GetAlignment(), expected == -1 ? 7 : expected)
                << "kind " << c.kind << (bearing ? " bearing" : " distance");
        }
    }
}

// Kinds 6 to 9 anchor 2 mm of paper along the line; which side depends
// on the part and on the bearing's side of 180.
TEST(LineLabelKinds, AnchorsOfKindsSixToNine) {
    struct Case {
        uint8_t kind;
        int16_t part;
        double bearing;
        double sign;  // +1 forward along the bearing
    };
    const Case cases[] = {
        {6, 3, 200, +1}, {6, 3, 45, -1}, {6, 5, 200, -1}, {6, 5, 45, +1},
        {8, 3, 200, +1}, {8, 3, 180, -1}, {8, 5, 300, -1}, {8, 5, 180, +1},
        {7, 3, 200, -1}, {7, 3, 45, +1}, {7, 5, 200, +1}, {7, 5, 45, -1},
        {9, 3, 200, -1}, {9, 3, 90, +1}, {9, 5, 270, +1}, {9, 5, 90, -1},
    };
    for (const Case& c : cases) {
        double x = 0.0;
        double y = 0.0;
        GraphicText::ComputeLabelAnchor(100.0, 50.0, x, y, c.bearing, c.kind, c.part, 1000.0);
        const double r = DmsToRadiansValue(c.bearing);
        EXPECT_NEAR(x, 100.0 + c.sign * 2.0 * std::sin(r), 1e-9) << int(c.kind) << " " << c.bearing;
        EXPECT_NEAR(y, 50.0 + c.sign * 2.0 * std::cos(r), 1e-9) << int(c.kind) << " " << c.bearing;
    }
    // Every other kind anchors at the midpoint.
    for (uint8_t kind : {0, 4, 5, 10, 17}) {
        double x = 0.0;
        double y = 0.0;
        GraphicText::ComputeLabelAnchor(100.0, 50.0, x, y, 200.0, kind, 3, 1000.0);
        EXPECT_EQ(x, 100.0);
        EXPECT_EQ(y, 50.0);
    }
}

// Kind 6 at 1:1000: anchors 2 m either side of the midpoint, then both
// texts lifted 1 mm of paper; the two contents name each other.
TEST_F(LineLabelTest, PairOfKindSixSitsEitherSideOfTheMidpoint) {
    GraphicText tmpl;
    tmpl.SetHeight(2.5f);
    tmpl.BuildLineLabels(0.0, 0.0, 100.0, 0.0, m_drawing, 90.0, 100.0, 6, 0, 10, 2, 0, 0, 17);
    GraphicText* bearing = LabelOfType(m_drawing, kAttributeAngle);
    GraphicText* distance = LabelOfType(m_drawing, kAttributeLength);
    ASSERT_NE(bearing, nullptr);
    ASSERT_NE(distance, nullptr);
    double bx = 0.0, by = 0.0, dx = 0.0, dy = 0.0;
    bearing->GetPosition(bx, by);
    distance->GetPosition(dx, dy);
    // East-west line: the bearing reads before the midpoint, the distance
    // after; both a metre up (1 mm at 1:1000).
    EXPECT_NEAR(bx, 48.0, 1e-6);
    EXPECT_NEAR(dx, 52.0, 1e-6);
    EXPECT_NEAR(by, 1.0, 1e-6);
    EXPECT_NEAR(dy, 1.0, 1e-6);
    EXPECT_EQ(bearing->GetAlignment(), 10);
    EXPECT_EQ(distance->GetAlignment(), 8);
    EXPECT_EQ(bearing->GetHeight(), 2.5f);
    EXPECT_EQ(bearing->GetAttribute()->GetPartner(), distance->GetAttribute());
    EXPECT_EQ(distance->GetAttribute()->GetPartner(), bearing->GetAttribute());
    EXPECT_EQ(bearing->GetAttribute()->GetLabel(), bearing);
    EXPECT_EQ(distance->GetAttribute()->GetLabel(), distance);
    EXPECT_EQ(bearing->GetAttribute()->GetFormat(), 6);
    EXPECT_EQ(distance->GetAttribute()->GetFormat(), 6);
    EXPECT_EQ(bearing->GetAttribute()->GetRounding(), 10);
    EXPECT_EQ(distance->GetAttribute()->GetDecimals(), 2);
    EXPECT_EQ(distance->GetAttribute()->GetShowUnit(), 0);
    EXPECT_EQ(bearing->GetLineNumber(), 17);
    EXPECT_EQ(distance->GetLineNumber(), 17);
    // Outside region mode 21 the colour stays 0.
    EXPECT_EQ(bearing->GetColour(), 0);
}

// Kinds 0 to 3 still make both texts here; a unit other than metres is
// shown.
TEST_F(LineLabelTest, PairBuilderMakesBothTextsWhateverTheKind) {
    GraphicText tmpl;
    tmpl.BuildLineLabels(0.0, 0.0, 0.0, 50.0, m_drawing, 0.0, 50.0, 2, 0, 1, 3, 1, 0, 0);
    ASSERT_EQ(FiledLabels(m_drawing).size(), 2u);
    EXPECT_EQ(LabelOfType(m_drawing, kAttributeLength)->GetAttribute()->GetShowUnit(), 1);
}

TEST_F(LineLabelTest, LayoutByTheWidthOfTheSampleLabel) {
    GraphicText tmpl;
    TextBoxCorners box{};
    theOutputDevice().SetTextFont(kLayoutSampleSize, 0.0, tmpl.GetFont(), 0);
    theOutputDevice().ComputeTextBox(0.0, 0.0, kLayoutSample, 0, box);
    const double width = std::hypot(box[1].x - box[0].x, box[1].y - box[0].y);
    ASSERT_GT(width, 0.0);
    EXPECT_EQ(tmpl.ChooseLabelLayout(10.0, 10.0, 10.0 + width * 0.9, 10.0), 4);
    EXPECT_EQ(tmpl.ChooseLabelLayout(10.0, 10.0, 10.0 + width, 10.0), 4);
    EXPECT_EQ(tmpl.ChooseLabelLayout(10.0, 10.0, 10.0 + width * 1.1, 10.0), 6);
    EXPECT_EQ(tmpl.GetHeight(), 2.0f);
}

// The view's kind 1 has no distance text: nothing is made.
TEST_F(LineLabelTest, SingleLabelRefusesThePartTheKindLacks) {
    GraphicText tmpl;
    for (const auto& [kind, part, made] :
         {std::tuple{1, 5, 0}, std::tuple{0, 5, 0}, std::tuple{2, 3, 0}, std::tuple{3, 3, 0},
          std::tuple{1, 3, 1}, std::tuple{3, 5, 1}, std::tuple{4, 5, 1}}) {
        LabelSettings settings = m_view.GetLabelSettings();
        settings.kind = static_cast<uint8_t>(kind);
        m_view.SetLabelSettings(settings);
        const size_t before = FiledLabels(m_drawing).size();
        EXPECT_EQ(tmpl.InitBearingOrDistanceLabel(0, 0, 40, 30, m_drawing, 53.0748, 50.0,
                                                  static_cast<int16_t>(part)),
                  made)
            << kind << " " << part;
        EXPECT_EQ(FiledLabels(m_drawing).size(), before + static_cast<size_t>(made));
    }
}

TEST(LabelSettings, NewViewDefaultsFollowTheSurveyClass) {
    struct Case {
        int16_t surveyClass;
        uint8_t rounding;
        uint8_t decimals;
    };
    for (const Case c : {Case{1, 10, 3}, Case{2, 30, 2}, Case{0, 60, 1}, Case{3, 60, 1}}) {
        const LabelSettings settings = LabelSettingsForSurveyClass(c.surveyClass);
        EXPECT_EQ(settings.rounding, c.rounding) << c.surveyClass;
        EXPECT_EQ(settings.decimals, c.decimals) << c.surveyClass;
        EXPECT_EQ(settings.kind, 0);
        EXPECT_EQ(settings.annotation, 4);
        EXPECT_EQ(settings.unit, 0);
        EXPECT_EQ(settings.spacing, 1);
    }
}

// Without a drawing window the settings are kept all the same, and the
// dialog is cancelled without touching the values.
TEST(LabelSettings, NullViewKeepsSettingsAndCancelsTheDialog) {
    Workspace workspace;
    SetWorkspace(&workspace);
    SetOutputDevice(nullptr);
    NullDrawingView view;
    EXPECT_EQ(view.GetLabelStyle().currentSize, 2.0f);
    EXPECT_EQ(view.GetLabelStyle().defaultSize, 2.0f);
    LabelSettings settings;
    settings.kind = 6;
    settings.unit = 2;
    view.SetLabelSettings(settings);
    EXPECT_EQ(view.GetLabelSettings(), settings);
    view.SetCurrentColourCode(3);
    EXPECT_EQ(view.GetLabelStyle().colour, 0xff0000u);
    EXPECT_EQ(view.CurrentColourCode(), 3);
    // A colour the palette lacks is code 0.
    LabelStyle style = view.GetLabelStyle();
    style.colour = 0x123456;
    view.SetLabelStyle(style);
    EXPECT_EQ(view.CurrentColourCode(), 0);
    double bearing = 45.3020;
    double distance = 12.5;
    EXPECT_EQ(view.EditBrgDistLabel(bearing, distance), 0);
    EXPECT_EQ(bearing, 45.3020);
    EXPECT_EQ(distance, 12.5);
    SetWorkspace(nullptr);
}

TEST(LabelSettings, ScriptedDialogShowsAndStoresTheSettings) {
    Workspace workspace;
    SetWorkspace(&workspace);
    SetOutputDevice(nullptr);
    {
        ScriptedDrawingView view;
        LabelSettings chosen;
        chosen.kind = 8;
        chosen.decimals = 2;
        view.m_labelDialogs.push_back({1, 120.1530, 33.25, chosen, 3.0f, uint8_t{3}, int16_t{2}});
        double bearing = 10.0;
        double distance = 5.0;
        EXPECT_EQ(view.EditBrgDistLabel(bearing, distance), 1);
        ASSERT_EQ(view.m_shownLabelDialogs.size(), 1u);
        EXPECT_EQ(view.m_shownLabelDialogs[0].bearing, 10.0);
        EXPECT_EQ(view.m_shownLabelDialogs[0].settings, LabelSettings{});
        EXPECT_EQ(bearing, 120.1530);
        EXPECT_EQ(distance, 33.25);
        EXPECT_EQ(view.GetLabelSettings(), chosen);
        EXPECT_EQ(view.GetLabelStyle().currentSize, 3.0f);
        EXPECT_EQ(view.CurrentColourCode(), 3);
        EXPECT_EQ(view.GetCurrentFont(), 2);
        // Out of answers: cancelled, nothing changes.
        EXPECT_EQ(view.EditBrgDistLabel(bearing, distance), 0);
        EXPECT_EQ(bearing, 120.1530);
        EXPECT_EQ(view.GetLabelSettings(), chosen);
    }
    SetWorkspace(nullptr);
}

}  // namespace

namespace {

// ---- Grid and coordinate labels

// The side codes in each region mode: text, bearing, role, alignment and
// the shift after placing (paper mm at the view's 1:1000).
TEST_F(LineLabelTest, GridLabelsBySideAndRegion) {
    struct Case {
        int16_t side;
        int16_t region;
        const char* text;
        double bearing;
        uint8_t role;
        int32_t alignment;
        double shiftMm;
        int16_t direction;
    };
    const Case cases[] = {
        {18, 23, " T 3512 ", 180, 2, 10, 4.0, kShiftLower},
        {18, 21, " T 3512 ", 180, 2, 10, 4.0, kShiftLower},
        {18, 22, " 3512 mE ", 180, 2, 10, 0.0, 0},
        {19, 21, " T 3512", 180, 2, 0, 1.5, kShiftLower},
        {19, 22, " B 3512", 0, 2, 0, 1.5, kShiftLower},
        {19, 23, " B 3512", 0, 2, 0, 1.5, kShiftLower},
        {20, 22, " 781 mN", 90, 3, 0, 0.0, 0},
        {20, 21, " U 781", 90, 3, 0, 1.5, kShiftLower},
        {20, 23, " U 781", 90, 3, 0, 1.5, kShiftLower},
        {21, 21, " U 781 ", 90, 3, 10, 1.5, kShiftUpper},
        {21, 22, " S 781 ", 90, 3, 10, 1.5, kShiftUpper},
        {21, 23, " S 781 ", 90, 3, 10, 1.5, kShiftUpper},
    };
    for (const Case& c : cases) {
        m_services.workspace.SetRegionMode(c.region);
        GraphicContainer drawing("G");
        GraphicText scratch;
        scratch.BuildGridLabel(c.side, -3512.4, -780.6, drawing);
        const std::vector<GraphicText*> made = FiledLabels(drawing);
        ASSERT_EQ(made.size(), 1u) << c.side << " " << c.region;
        const GraphicText& label = *made[0];
        std::string text;
        label.GetText(text);
        EXPECT_EQ(text, c.text) << c.side << " " << c.region;
        double angle = 0.0;
        BearingToMathAngle(c.bearing, angle);
        EXPECT_DOUBLE_EQ(label.GetAngle(), angle);
        EXPECT_EQ(label.IsUpsideDown(), 0);
        EXPECT_EQ(label.GetRole(), c.role);
        EXPECT_EQ(label.GetAlignment(), c.alignment) << c.side;
        EXPECT_EQ(label.GetHeight(), 2.0f);
        const double d = c.shiftMm;  // 1 mm of paper is 1 m at 1:1000
        double ex = -3512.4;
        double ey = -780.6;
        if (c.direction == kShiftLower) {
            ex += d * std::sin(angle);
            ey -= d * std::cos(angle);
        } else if (c.direction == kShiftUpper) {
            ex -= d * std::sin(angle);
            ey += d * std::cos(angle);
        }
        double x = 0.0;
        double y = 0.0;
        label.GetPosition(x, y);
        EXPECT_NEAR(x, ex, 1e-9) << c.side << " " << c.region;
        EXPECT_NEAR(y, ey, 1e-9) << c.side << " " << c.region;
    }
}

TEST_F(LineLabelTest, GridLabelOfAnUnknownSideMakesNothing) {
    for (int16_t side : {0, 17, 22, 36}) {
        GraphicText scratch;
        scratch.BuildGridLabel(side, 100.0, 200.0, m_drawing);
    }
    EXPECT_TRUE(FiledLabels(m_drawing).empty());
}

// A point without a feature keeps its own place; the label shows the two
// coordinates in letter lines, placed left-bottom and horizontal.
TEST_F(LineLabelTest, CoordinateLabelOfAPoint) {
    Location point(1234.5, -678.25);
    m_view.m_currentFont = 3;
    EXPECT_EQ(GraphicText::CreateCoordinateLabel(m_drawing, point), 1);
    const std::vector<GraphicText*> made = FiledLabels(m_drawing);
    ASSERT_EQ(made.size(), 1u);
    const GraphicText& label = *made[0];
    ASSERT_NE(label.GetAttribute(), nullptr);
    EXPECT_EQ(label.GetAttribute()->GetType(), kAttributeCoordinates);
    EXPECT_EQ(label.GetAttribute()->GetFormat(), 3);
    double e = 0.0;
    double n = 0.0;
    label.GetAttribute()->GetCoordinates(e, n);
    EXPECT_EQ(e, 1234.5);
    EXPECT_EQ(n, -678.25);
    double x = 0.0;
    double y = 0.0;
    label.GetPosition(x, y);
    EXPECT_EQ(x, 1234.5);
    EXPECT_EQ(y, -678.25);
    EXPECT_EQ(label.GetAlignment(), 8);
    EXPECT_EQ(label.GetHeight(), 2.0f);
    EXPECT_NEAR(label.GetAngle(), 0.0, 1e-6);
    EXPECT_EQ(label.GetFont(), 3);
}

}  // namespace

namespace {

// ---- Labels through the dialog

// OK with the kind chosen in the dialog and everything else as shown.
ScriptedLabelDialog ChooseKind(const ActiveDrawingView& view, uint8_t kind, double bearing,
                               double distance) {
    LabelSettings settings = view.GetLabelSettings();
    settings.kind = kind;
    ScriptedLabelDialog answer;
    answer.bearing = bearing;
    answer.distance = distance;
    answer.settings = settings;
    return answer;
}

TEST_F(LineLabelTest, CancelledDialogMakesNothingButResetsUnitAndSize) {
    LabelSettings settings = m_view.GetLabelSettings();
    settings.unit = 2;
    m_view.SetLabelSettings(settings);
    LabelStyle style = m_view.GetLabelStyle();
    style.currentSize = 3.5f;
    style.defaultSize = 2.5f;
    m_view.SetLabelStyle(style);
    GraphicText tmpl;
    EXPECT_EQ(tmpl.BuildTwoPointLabel(0, 0, 30, 40, m_drawing), 0);
    EXPECT_TRUE(FiledLabels(m_drawing).empty());
    EXPECT_EQ(m_view.GetLabelSettings().unit, 0);
    EXPECT_EQ(m_view.GetLabelStyle().currentSize, 2.5f);
    // The dialog was shown the bearing and distance between the points.
    ASSERT_EQ(m_view.m_shownLabelDialogs.size(), 1u);
    EXPECT_NEAR(m_view.m_shownLabelDialogs[0].bearing, 36.5212, 1e-4);
    EXPECT_NEAR(m_view.m_shownLabelDialogs[0].distance, 50.0, 1e-9);
}

// Which contents each kind makes, their format codes and partner links.
TEST_F(LineLabelTest, DialogLabelsOfEveryKind) {
    for (int kind = 0; kind <= 18; ++kind) {
        GraphicContainer drawing("K");
        drawing.SetScale(1000);
        m_view.m_container = &drawing;
        m_view.m_labelDialogs.push_back(
            ChooseKind(m_view, static_cast<uint8_t>(kind), 120.3000, 25.5));
        GraphicText tmpl;
        ASSERT_EQ(tmpl.BuildTwoPointLabel(0, 0, 20, -10, drawing), 1) << kind;
        GraphicText* bearing = LabelOfType(drawing, kAttributeAngle);
        GraphicText* distance = LabelOfType(drawing, kAttributeLength);
        const bool wantBearing = kind != 2 && kind != 3 && kind <= 17;
        const bool wantDistance = kind >= 2 && kind <= 17;
        EXPECT_EQ(bearing != nullptr, wantBearing) << kind;
        EXPECT_EQ(distance != nullptr, wantDistance) << kind;
        if (bearing) {
            EXPECT_EQ(bearing->GetAttribute()->GetFormat(), kind);
            EXPECT_EQ(bearing->GetAttribute()->GetLabel(), bearing);
            EXPECT_EQ(bearing->GetAttribute()->GetPartner(),
                      distance ? distance->GetAttribute() : nullptr)
                << kind;
            // A bearing between 90 and 180 reads turned round, except in
            // the pairs along the line, which take the bearing as it is.
            EXPECT_EQ(bearing->IsUpsideDown(), kind >= 6 && kind <= 9 ? 0 : 1) << kind;
        }
        if (distance) {
            EXPECT_EQ(distance->GetAttribute()->GetLabel(), distance);
            EXPECT_EQ(distance->GetAttribute()->GetPartner(),
                      bearing ? bearing->GetAttribute() : nullptr)
                << kind;
            // Alone, the distance keeps the default format code.
            if (!bearing)
                EXPECT_EQ(distance->GetAttribute()->GetFormat(), Length().GetFormat()) << kind;
            else
                EXPECT_EQ(distance->GetAttribute()->GetFormat(), kind);
        }
        EXPECT_TRUE(DrawingFaults(drawing).empty()) << kind;
    }
    m_view.m_container = &m_drawing;
}

TEST(LineLabelKinds, ShiftsWhenAPairChangesKind) {
    struct Case {
        int from, to;
        int16_t bearing, distance;
    };
    const Case cases[] = {
        {4, 8, kShiftLower, kShiftLower}, {5, 4, 0, 0},
        {0, 1, kShiftLower, 0},           {1, 0, kShiftUpper, 0},
        {8, 6, 0, kShiftUpper},           {5, 6, 0, 0},
        {8, 4, kShiftUpper, 0},           {6, 9, kShiftLower, kShiftLower},
        {12, 10, kShiftUpper, kShiftUpper}, {4, 4, 0, kShiftLower},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplacedBearingShift(c.from, c.to), c.bearing) << c.from << ">" << c.to;
        EXPECT_EQ(ReplacedDistanceShift(c.from, c.to), c.distance) << c.from << ">" << c.to;
    }
}

class LabelEditTest : public LineLabelTest {
protected:
    // A pair of kind 4 along an east-west line; answers the bearing text.
    GraphicText* MakePair(uint8_t kind = 4) {
        m_view.m_labelDialogs.push_back(ChooseKind(m_view, kind, 90.0, 100.0));
        GraphicText tmpl;
        tmpl.BuildTwoPointLabel(0, 0, 100, 0, m_drawing);
        return LabelOfType(m_drawing, kAttributeAngle);
    }
    // Edits the picked text and files it again, as the edit command does.
    int16_t Edit(GraphicText& picked) {
        std::vector<int32_t> keys;
        m_drawing.GetTextCells(picked, keys);
        const int16_t result = picked.EditBearingDistanceLabel(m_drawing);
        m_drawing.ReindexText(&picked, keys);
        return result;
    }
};

// Texts without a bearing or distance content are left alone without
// showing the dialog.
TEST_F(LabelEditTest, TextsThatAreNoPairChangeNothing) {
    GraphicText empty;
    EXPECT_EQ(empty.EditBearingDistanceLabel(m_drawing), 0);
    GraphicText plain;
    plain.SetAttribute(std::make_unique<Text>("LOT"));
    EXPECT_EQ(plain.EditBearingDistanceLabel(m_drawing), 0);
    EXPECT_TRUE(m_view.m_shownLabelDialogs.empty());
}

// A bearing cannot take another bearing, nor a distance a text, as its
// partner: the half stays alone, and an edit to a kind that needs both
// answers 0 and changes neither text.
TEST_F(LabelEditTest, PartnerOfTheWrongKindIsRefused) {
    struct Case {
        const char* what;
        std::unique_ptr<Attribute> (*own)();
        std::unique_ptr<Attribute> (*partner)();
    };
    auto angle = []() -> std::unique_ptr<Attribute> {
        return std::make_unique<Angle>(45.0, kAnglePacked);
    };
    auto length = []() -> std::unique_ptr<Attribute> {
        auto value = std::make_unique<Length>();
        value->SetLengthAndUnit(12.5, 0);
        return value;
    };
    auto text = []() -> std::unique_ptr<Attribute> { return std::make_unique<Text>("LOT"); };
    const Case cases[] = {
        {"bearing with a bearing", angle, angle},
        {"distance with a distance", length, length},
        {"bearing with a text", angle, text},
        {"distance with a text", length, text},
    };
    for (const Case& c : cases) {
        GraphicText picked;
        picked.SetAttribute(c.own());
        picked.SetHeight(2.0f);
        GraphicText other;
        other.SetAttribute(c.partner());
        other.SetHeight(2.0f);
        picked.EditAttribute()->SetPartner(other.EditAttribute());
        picked.EditAttribute()->SetLabel(&picked);
        EXPECT_EQ(picked.GetAttribute()->GetPartner(), nullptr) << c.what;
        ScriptedLabelDialog answer = ChooseKind(m_view, 8, 10.0, 20.0);
        answer.size = 5.0f;
        m_view.m_labelDialogs = {answer};
        EXPECT_EQ(picked.EditBearingDistanceLabel(m_drawing), 0) << c.what;
        EXPECT_EQ(picked.GetHeight(), 2.0f) << c.what;
        EXPECT_EQ(picked.GetAttribute()->GetFormat(), c.own()->GetFormat()) << c.what;
        EXPECT_EQ(other.GetHeight(), 2.0f) << c.what;
    }
    EXPECT_TRUE(FiledLabels(m_drawing).empty());
}

TEST_F(LabelEditTest, CancelledEditChangesNothing) {
    GraphicText* bearing = MakePair();
    ASSERT_NE(bearing, nullptr);
    double x = 0.0, y = 0.0;
    bearing->GetPosition(x, y);
    EXPECT_EQ(Edit(*bearing), 0);
    double nx = 0.0, ny = 0.0;
    bearing->GetPosition(nx, ny);
    EXPECT_EQ(nx, x);
    EXPECT_EQ(ny, y);
    // The dialog showed the pair's values and kind.
    const ShownLabelDialog& shown = m_view.m_shownLabelDialogs.back();
    EXPECT_NEAR(shown.bearing, 90.0, 1e-9);
    EXPECT_NEAR(shown.distance, 100.0, 1e-9);
    EXPECT_EQ(shown.settings.kind, 4);
}

// From 4 to 8 both texts move to the lower side; the partner is filed
// by its new box, the new values and style shown.
TEST_F(LabelEditTest, ChangingKindReplacesBothTexts) {
    GraphicText* bearing = MakePair(4);
    ASSERT_NE(bearing, nullptr);
    GraphicText* distance = LabelOfType(m_drawing, kAttributeLength);
    ScriptedLabelDialog answer = ChooseKind(m_view, 8, 90.0, 123.456);
    answer.size = 3.0f;
    m_view.m_labelDialogs.push_back(answer);
    EXPECT_EQ(Edit(*bearing), 1);
    EXPECT_EQ(bearing->GetAttribute()->GetFormat(), 8);
    EXPECT_EQ(distance->GetAttribute()->GetFormat(), 8);
    EXPECT_EQ(distance->GetHeight(), 3.0f);
    bool status = false;
    for (const RecordedFrameCall& call : m_services.frame.m_calls)
        status |= call.text == "Bearing =  90.0000 Distance = 123.456";
    EXPECT_TRUE(status);
    double value = 0.0;
    distance->GetAttribute()->GetValueIn(0, value);
    EXPECT_NEAR(value, 123.456, 1e-9);
    double bx = 0.0, by = 0.0, dx = 0.0, dy = 0.0;
    bearing->GetPosition(bx, by);
    distance->GetPosition(dx, dy);
    // The midpoint is the bearing text's old insertion point (1 m above
    // the line); kind 8 anchors 2 m along it, then 2 mm down.
    EXPECT_NEAR(bx, 48.0, 1e-6);
    EXPECT_NEAR(by, 1.0 - 2.0, 1e-6);
    EXPECT_NEAR(dx, 52.0, 1e-6);
    EXPECT_NEAR(dy, 1.0 - 2.0, 1e-6);
    EXPECT_TRUE(DrawingFaults(m_drawing).empty());
}

TEST_F(LabelEditTest, SameKindRestylesInPlaceAndKeepsTheFiling) {
    GraphicText* bearing = MakePair(4);
    ASSERT_NE(bearing, nullptr);
    GraphicText* distance = LabelOfType(m_drawing, kAttributeLength);
    double dx = 0.0, dy = 0.0;
    distance->GetPosition(dx, dy);
    ScriptedLabelDialog answer = ChooseKind(m_view, 4, 90.0, 98765.4321);
    answer.size = 6.0f;
    answer.colourCode = 3;
    m_view.m_labelDialogs.push_back(answer);
    EXPECT_EQ(Edit(*distance), 1);
    EXPECT_EQ(bearing->GetHeight(), 6.0f);
    EXPECT_EQ(bearing->GetColour(), 3);
    EXPECT_EQ(distance->GetColour(), 3);
    double nx = 0.0, ny = 0.0;
    distance->GetPosition(nx, ny);
    EXPECT_EQ(nx, dx);
    EXPECT_EQ(ny, dy);
    EXPECT_TRUE(DrawingFaults(m_drawing).empty());
}

// A bearing whose distance partner is gone: kinds 0 and 1 still work, a
// kind that needs both answers 0 and changes nothing.
TEST_F(LabelEditTest, BearingWithoutItsDistance) {
    GraphicText* bearing = MakePair(0);
    ASSERT_NE(bearing, nullptr);
    ASSERT_EQ(LabelOfType(m_drawing, kAttributeLength), nullptr);
    m_view.m_labelDialogs.push_back(ChooseKind(m_view, 4, 45.0, 10.0));
    EXPECT_EQ(Edit(*bearing), 0);
    EXPECT_EQ(bearing->GetAttribute()->GetFormat(), 0);
    EXPECT_EQ(bearing->GetHeight(), 2.0f);
    m_view.m_labelDialogs.push_back(ChooseKind(m_view, 1, 45.0, 10.0));
    EXPECT_EQ(Edit(*bearing), 1);
    EXPECT_EQ(bearing->GetAttribute()->GetFormat(), 1);
    double value = 0.0;
    bearing->GetAttribute()->GetValueIn(kAnglePacked, value);
    EXPECT_NEAR(value, 45.0, 1e-9);
    EXPECT_TRUE(DrawingFaults(m_drawing).empty());
}

}  // namespace

namespace {

// ---- Lot labels

TEST(LotLabelAttempts, SmallLotsTryAlongTheLongestLegFirst) {
    using B = LotLabelBearing;
    struct Case {
        bool large;
        int attempt;
        int8_t number, area;
        LotLabelBearing bearing;
    };
    const Case cases[] = {
        {false, 0, 31, 28, B::LongestSide}, {false, 1, 25, 26, B::AsBefore},
        {false, 2, 28, 31, B::AsBefore},    {false, 3, 25, 26, B::LongestSide},
        {false, 4, 31, 28, B::LongestSide}, {true, 0, 25, 26, B::Horizontal},
        {true, 1, 28, 31, B::AsBefore},     {true, 2, 28, 31, B::AsBefore},
        {true, 3, 25, 26, B::Horizontal},   {true, 4, 25, 26, B::LongestSide},
    };
    for (const Case& c : cases) {
        const LotLabelAttempt& rule = LotLabelAttemptOf(c.large, c.attempt);
        EXPECT_EQ(rule.numberKind, c.number) << c.large << c.attempt;
        EXPECT_EQ(rule.areaKind, c.area) << c.large << c.attempt;
        EXPECT_EQ(rule.bearing, c.bearing) << c.large << c.attempt;
    }
}

// Kinds 31 and 28 on either side of 180, w = 2: the number ends up never
// lower than the area, kinds exchanged with the places.
TEST(LotLabelPlaces, KindsThirtyOneAndTwentyEight) {
    struct Case {
        const char* what;
        int8_t number, area;
        double q, bearing;
        int8_t numberAfter, areaAfter;
        double nx, ny, ax, ay;
    };
    const double s = std::sqrt(2.0);
    const Case cases[] = {
        // Along a 45 degree leg: ahead is north-east.
        {"31, q below 180", 31, 28, 45.0, 45.0, 31, 28, s, s, -s, -s},
        {"31, q above 180: exchanged", 31, 28, 200.0, 45.0, 28, 31, s, s, -s, -s},
        {"31 at 225, q above 180", 31, 28, 225.0, 225.0, 31, 28, s, s, -s, -s},
        // Kind 28: k = 1, p = w / sqrt 2; offset (-p, -p) below 180 and
        // (p, -p) above, then exchanged to keep the number on top.
        {"28, q below 180", 28, 31, 45.0, 45.0, 31, 28, 0, 0, -2 * s, -2 * s},
        {"28 at 225, q above 180", 28, 31, 225.0, 225.0, 31, 28, 2 * s, 0, 0, -2 * s},
        // Kind 25 stacks both at the label point.
        {"25", 25, 26, 45.0, 90.0, 25, 26, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int8_t number = c.number;
        int8_t area = c.area;
        WorldPoint n{};
        WorldPoint a{};
        LotLabelPositions(number, area, 0.0, 0.0, c.q, c.bearing, 2.0, n, a);
        EXPECT_EQ(number, c.numberAfter) << c.what;
        EXPECT_EQ(area, c.areaAfter) << c.what;
        EXPECT_NEAR(n.x, c.nx, 1e-6) << c.what;
        EXPECT_NEAR(n.y, c.ny, 1e-6) << c.what;
        EXPECT_NEAR(a.x, c.ax, 1e-6) << c.what;
        EXPECT_NEAR(a.y, c.ay, 1e-6) << c.what;
        EXPECT_GE(n.y, a.y - 1e-9) << c.what;
    }
    // Along a level leg the two places are level (to the last digits of the
    // bearing's radians): both move w straight down, 2 m either side.
    int8_t number = 28;
    int8_t area = 31;
    WorldPoint n{};
    WorldPoint a{};
    LotLabelPositions(number, area, 100.0, 50.0, 90.0, 90.0, 2.0, n, a);
    EXPECT_NEAR(n.y, 48.0, 1e-6);
    EXPECT_NEAR(a.y, 48.0, 1e-6);
    EXPECT_NEAR(std::abs(n.x - a.x), 4.0, 1e-6);
    EXPECT_NEAR(n.x + a.x, 200.0, 1e-6);
    EXPECT_GE(n.y, a.y);
}

TEST_F(LineLabelTest, FitTestNeedsAllFourCornersInside) {
    PolygonGeometry square;
    const std::vector<WorldPoint> corners = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    square.AddClosedQuadEdges(corners);
    GraphicText text;
    text.SetAttribute(std::make_unique<Text>("12"));
    text.SetHeight(2.0f);
    text.SetPosition(50.0, 50.0);
    EXPECT_EQ(text.IsInsidePolygon(square), 1);
    text.SetPosition(99.9, 50.0);
    EXPECT_EQ(text.IsInsidePolygon(square), 0);
    GraphicText empty;
    empty.SetAttribute(std::make_unique<Text>(""));
    empty.SetPosition(50.0, 50.0);
    EXPECT_EQ(empty.IsInsidePolygon(square), 0);
}

}  // namespace

namespace {

// Index-plan labels: the layout by the line's length, annotation codes
// only with "Show KI On Plan", and bearings of 180 or more reduced.
TEST_F(LineLabelTest, IndexPlanLabels) {
    struct Case {
        int16_t showKi;
        double length;
        double bearing;
        uint8_t kind;
        uint8_t annotation;
        double shown;
    };
    const Case cases[] = {
        {1, 500.0, 90.0, 6, 1, 90.0},  {1, 0.5, 90.0, 4, 2, 90.0},
        {0, 500.0, 200.0, 6, 0, 20.0}, {0, 0.5, 180.0, 4, 0, 0.0},
    };
    for (const Case& c : cases) {
        m_services.workspace.SetShowKiOnPlan(c.showKi);
        GraphicContainer drawing("I");
        drawing.SetScale(1000);
        GraphicText tmpl;
        EXPECT_EQ(tmpl.BuildIndexPlanLineLabels(0, 0, c.length, 0, drawing, c.bearing, 12.5, 3),
                  1);
        GraphicText* bearing = LabelOfType(drawing, kAttributeAngle);
        ASSERT_NE(bearing, nullptr);
        const Attribute& value = *bearing->GetAttribute();
        EXPECT_EQ(value.GetFormat(), c.kind) << c.length;
        EXPECT_EQ(value.GetAnnotation(), c.annotation) << c.length;
        EXPECT_EQ(value.GetRounding(), 1);
        double shown = 0.0;
        value.GetValueIn(kAnglePacked, shown);
        EXPECT_NEAR(shown, c.shown, 1e-9) << c.bearing;
        EXPECT_EQ(bearing->GetLineNumber(), 3);
    }
}

}  // namespace
