// Point labels: the mark-type abbreviations, the stone numbers, and where
// a label goes beside a point with lines.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/StoneNum.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Fakes.h"
#include "support/DrawingBuilder.h"
#include "support/FeatureFixture.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingOutputDevice.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Plan scale of the drawing: a paper millimetre is half a metre.
constexpr uint16_t kLabelScale = 500;

// Runs at scale 1:500, so an expected offset in drawing units is the paper distance times 500 /
// 1000: 4 mm gives 2.0 and 6 mm gives 3.0. The scale must be set before a label is placed, because
// the tests compare offsets that depend on it.
class PointLabelTest : public DrawingFeatureTest {
protected:
    PointLabelTest() { m_drawing.SetScale(kLabelScale); }
    // The anchor's offset from the point as a bearing and a distance.
    static void AnchorOffset(Discrete& point, int16_t kind, double& bearing, double& distance) {
        // A failed ASSERT here leaves only this helper. The calling test carries on with the
        // bearing and distance it passed in, which the callers set to 0.0.
        double x = 0.0;
        double y = 0.0;
        ASSERT_EQ(point.FindLabelPlacement(x, y, kind), 1);
        double px = 0.0;
        double py = 0.0;
        point.GetLocation(px, py);
        // The easting difference goes in first, so the angle is a bearing clockwise from north: an
        // offset of (1, 0) gives pi/2, not 0.
        bearing = std::atan2(x - px, y - py);
        // Brings western bearings into the range up to 2 pi, so -pi/2 becomes 3 pi/2. The small
        // margin keeps a north bearing with rounding noise, such as -1e-12, near 0 instead of
        // turning it into almost 2 pi.
        if (bearing < -1e-9) bearing += 2 * kPi;
        distance = std::hypot(x - px, y - py);
    }
};

TEST_F(PointLabelTest, MarkTypeTexts) {
    struct Case {
        uint8_t type;
        const char* text;  // null: no label
    };
    const Case cases[] = {
        {3, " pk "}, {4, " pk "}, {5, " P "}, {6, " P "}, {7, " p "}, {8, " p "},
        {9, " Pg "}, {10, " Pg "}, {12, " T "}, {17, " PT "}, {18, " PT "}, {20, " TT "},
        {31, " GPS "}, {0, nullptr}, {11, nullptr}, {19, nullptr}, {102, nullptr},
    };
    for (const Case& c : cases) {
        Discrete* p = m_build.Point(100, 200);
        p->SetTypeCode(c.type);
        // The caller owns the label, so each one is freed at the end of its turn.
        std::unique_ptr<GraphicText> label(p->CreateMarkTypeLabel());
        if (!c.text) {
            EXPECT_EQ(label, nullptr) << int{c.type};
            continue;
        }
        ASSERT_NE(label, nullptr) << int{c.type};
        std::string text;
        label->GetText(text);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(label->GetHeight(), 2.0f);
        // No lines: due north, 4 mm.
        double x = 0.0;
        double y = 0.0;
        label->GetPosition(x, y);
        EXPECT_NEAR(x, 100.0, 1e-6);
        EXPECT_NEAR(y, 202.0, 1e-6);
    }
}

// The mark sits on the point's location and is set by the first call, whatever that call returns.
// Type 11 has no text, yet it uses up the point's one chance: changing the type to 5 afterwards
// still yields nothing.
TEST_F(PointLabelTest, LabelOnceMarksThePointEvenWithoutALabel) {
    Discrete* p = m_build.Point(0, 0);
    p->SetTypeCode(11);
    EXPECT_EQ(p->LabelOnce(), nullptr);
    EXPECT_EQ(p->GetLocation()->GetState(), kLocationLabelled);
    p->SetTypeCode(5);
    EXPECT_EQ(p->LabelOnce(), nullptr);
    Discrete* q = m_build.Point(10, 0);
    q->SetTypeCode(5);
    std::unique_ptr<GraphicText> label(q->LabelOnce());
    EXPECT_NE(label, nullptr);
    // The second call returns null because of the mark, although type 5 does have a text.
    EXPECT_EQ(q->LabelOnce(), nullptr);
}

TEST_F(PointLabelTest, StoneNumberLabelNeedsBothNumbers) {
    Discrete* p = m_build.Point(0, 0);
    EXPECT_EQ(p->CreateStoneNumberLabel("12", ""), nullptr);
    EXPECT_EQ(p->CreateStoneNumberLabel("", "3"), nullptr);
    // Has to be checked before the successful call below, which sets the mark itself. A refused
    // label must leave the point free to be labelled later.
    EXPECT_NE(p->GetLocation()->GetState(), kLocationLabelled);
    std::unique_ptr<GraphicText> label(p->CreateStoneNumberLabel("12", "3"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(p->GetLocation()->GetState(), kLocationLabelled);
    EXPECT_NE(dynamic_cast<const StoneNum*>(label->GetAttribute()), nullptr);
}

// One line: across it, to the right of its direction.
TEST_F(PointLabelTest, AnchorAcrossTheOnlyLine) {
    for (bool pointFirst : {true, false}) {
        Discrete* p = m_build.Point(1000, 1000);
        Discrete* north = m_build.Point(1000, 1050);
        if (pointFirst) m_build.Line({p, north});
        else m_build.Line({north, p});
        double bearing = 0.0;
        double distance = 0.0;
        AnchorOffset(*p, kMarkTypeLabel, bearing, distance);
        // Drawn from the point, the line heads north and its right side is east, pi/2. Drawn
        // towards the point, it heads south and its right side is west, 3 pi/2.
        EXPECT_NEAR(bearing, pointFirst ? kPi / 2 : 3 * kPi / 2, 1e-6);
        EXPECT_NEAR(distance, 2.0 * kLabelScale / 1000.0, 1e-6);
    }
}

// Neighbours at 0, 90 and 180 degrees: two equal gaps, the first wins.
TEST_F(PointLabelTest, AnchorInTheFirstOfTheWidestGaps) {
    Discrete* p = m_build.Point(0, 0);
    m_build.Line({p, m_build.Point(0, 10)});
    m_build.Line({p, m_build.Point(10, 0)});
    m_build.Line({p, m_build.Point(0, -10)});
    double bearing = 0.0;
    double distance = 0.0;
    AnchorOffset(*p, kMarkTypeLabel, bearing, distance);
    // Halfway between 0 and 90 degrees. This is also where the distance bands meet, and the 2 mm
    // expected below means that 45 degrees counts as near.
    EXPECT_NEAR(bearing, kPi / 4, 1e-6);
    // No gap from the last neighbour back to the first: the wide west
    // side is never chosen.
    EXPECT_NEAR(distance, 2.0 * kLabelScale / 1000.0, 1e-6);
}

TEST_F(PointLabelTest, AnchorWithNeighboursInOneDirectionIsNorth) {
    Discrete* p = m_build.Point(0, 0);
    Discrete* e = m_build.Point(10, 0);
    m_build.Line({p, e});
    // The second line gives the point two neighbours with the same bearing, so the rule for a
    // single line no longer applies and the gap between them is zero.
    m_build.Line({p, e});
    double bearing = 0.0;
    double distance = 0.0;
    AnchorOffset(*p, kStoneNumberLabel, bearing, distance);
    EXPECT_NEAR(bearing, 0.0, 1e-6);
    EXPECT_NEAR(distance, 6.0 * kLabelScale / 1000.0, 1e-6);
}

// Towards east or west the label sits nearer.
TEST_F(PointLabelTest, DistanceBands) {
    struct Case {
        double direction;
        double markMm;
        double otherMm;
    };
    // The directions lie just either side of the odd multiples of pi/4 (about 0.785, 2.356, 3.927
    // and 5.498), where the distance changes. From 0.77 to 0.79 a mark label moves from 4 mm to 2
    // mm.
    const Case cases[] = {
        {0.3, 4, 6}, {0.77, 4, 6}, {0.79, 2, 4}, {2.34, 2, 4}, {2.36, 4, 6},
        {3.91, 4, 6}, {3.93, 2, 4}, {5.48, 2, 4}, {5.50, 4, 6},
    };
    for (const Case& c : cases) {
        Discrete* p = m_build.Point(0, 0);
        // The line runs a quarter turn left of the wanted direction.
        const double run = c.direction - kPi / 2;
        m_build.Line({p, m_build.Point(100 * std::sin(run), 100 * std::cos(run))});
        for (int16_t kind : {kMarkTypeLabel, kStoneNumberLabel, kCoordinateLabel, kStationIdLabel}) {
            double bearing = 0.0;
            double distance = 0.0;
            AnchorOffset(*p, kind, bearing, distance);
            EXPECT_NEAR(bearing, c.direction, 1e-6);
            // The three other kinds share one distance, 2 mm more than the mark label in both
            // bands.
            const double mm = kind == kMarkTypeLabel ? c.markMm : c.otherMm;
            EXPECT_NEAR(distance, mm * kLabelScale / 1000.0, 1e-6) << c.direction << " " << kind;
        }
    }
}

}  // namespace
