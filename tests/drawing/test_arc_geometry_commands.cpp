// The arc commands of the construction geometry run over the scripted
// drawing window: circles from located points, the divisions of a circle
// by radial work lines (chords, angles, parts and entered values), and
// limiting and unlimiting a circle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "compute/AngleMath.h"
#include "drawing/GLine.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "support/GeometryCommandScene.h"

namespace {

using AgStrings = std::vector<std::string>;

constexpr double kAgPi = 3.14159265358979323846;
// The circle the division tests divide, and its radius.
constexpr double kAgX = 500.0;
constexpr double kAgY = 500.0;
constexpr double kAgR = 100.0;

double AgRadians(double degrees) { return degrees * kAgPi / 180.0; }

// The position on the divided circle at a bearing in degrees.
double OnCircleX(double degrees) { return kAgX + kAgR * std::sin(AgRadians(degrees)); }
// Bearings run clockwise from north, so sine gives x and cosine gives y: 0 degrees is the top of
// the circle at (500, 600) and 90 degrees its right side at (600, 500).
double OnCircleY(double degrees) { return kAgY + kAgR * std::cos(AgRadians(degrees)); }

class ArcGeometryTest : public GeometryCommandTest {
protected:
    using Op = int16_t (GeometryObj::*)(GraphicContainer&, double);

    // Lets table-driven tests call commands of the same signature through a member pointer on the
    // fixture's drawing. The result tells how the command ended: 0 after the picks were ended, 1
    // in the zero-entry test.
    int16_t Run(Op op) { return (Geometry().*op)(m_drawing, 1.0); }
    AgStrings Pane(int pane) const { return StatusTexts(pane); }

    // The circle to divide, with points at the bearings (degrees) its
    // start and end snap to.
    void CircleWithPoints(std::initializer_list<double> bearings) {
        // The circle is geometry, while the points are drawn elements for the start and end picks
        // to snap to. Without a point at a bearing, the scripted pick there would find nothing.
        Geometry().AddCircle(kAgX, kAgY, kAgR);
        for (double b : bearings) m_build.Point(OnCircleX(b), OnCircleY(b));
    }
    // Picks the circle, then its start and end (each a little off).
    void PickCircleFromTo(double startDegrees, double endDegrees) {
        // The circle is picked at its bottom, 0.3 outside, away from the points at the start and
        // end. The offsets of the later picks make sure that the exact bearings come from snapping
        // and not from the script itself.
        Script({{1, OnCircleX(180.0), OnCircleY(180.0) - 0.3},
                {1, OnCircleX(startDegrees) + 0.2, OnCircleY(startDegrees)},
                {1, OnCircleX(endDegrees) - 0.2, OnCircleY(endDegrees) + 0.1}});
    }
    // The bearings (degrees) of the radial lines, each checked to run from
    // a tenth of the radius behind the centre to a tenth beyond the circle.
    std::vector<double> RadialBearings() {
        std::vector<double> bearings;
        for (GLine* line : Lines()) {
            double x1, y1, x2, y2;
            line->GetEnds(x1, y1, x2, y2);
            // The line starts behind the centre and runs through it, so its own bearing is also
            // the bearing of the place where it crosses the circle.
            const double b = BearingRadians(x1, y1, x2, y2);
            EXPECT_EQ(line->GetLimited(), 1);
            // For a bearing of 0 the line goes from (500, 490) to (500, 610): 10 behind the centre
            // and 10 beyond the radius of 100.
            EXPECT_NEAR(x1, kAgX - 0.1 * kAgR * std::sin(b), 1e-9);
            EXPECT_NEAR(y1, kAgY - 0.1 * kAgR * std::cos(b), 1e-9);
            EXPECT_NEAR(x2, kAgX + 1.1 * kAgR * std::sin(b), 1e-9);
            EXPECT_NEAR(y2, kAgY + 1.1 * kAgR * std::cos(b), 1e-9);
            bearings.push_back(b * 180.0 / kAgPi);
        }
        return bearings;
    }
};

void ExpectBearings(const std::vector<double>& got, const std::vector<double>& want) {
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this helper
    // alone, and the calling test carries on with its next statement.
    ASSERT_EQ(got.size(), want.size());
    // Typed angles convert with the general degree factor: a few
    // millionths of a degree off per step.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << i;
}

// ---- Circles --------------------------------------------------------------------------

TEST_F(ArcGeometryTest, CirclesFromLocatedPoints) {
    // One row per command. The values are typed after all the points are picked, and made is false
    // where the points cannot give a circle.
    struct Case {
        const char* name;
        Op op;
        std::vector<std::pair<double, double>> points;  // snapped to, in pick order
        std::vector<double> values;
        bool made;
        double cx, cy, r;
        AgStrings prompts;
    };
    // The expected circles follow from the points: a centre and a point 30 and 40 away give a
    // radius of 50, the points 400 and 600 span a diameter about 500, and distances of 50 and 60
    // from one centre do not fit a single circle.
    const Case cases[] = {
        {"Centre,Radius", &GeometryObj::CircleByCentreRadius, {{500, 500}}, {50.0}, true, 500,
         500, 50, {"Locate The Centre Point....", "Enter Radius...."}},
        {"Centre,Tangent", &GeometryObj::CircleByCentreTangent, {{500, 500}, {530, 540}}, {},
         true, 500, 500, 50, {"Locate The Centre Point....", "Locate The Tangent Point...."}},
        {"Tangent,Tangent", &GeometryObj::CircleByTangentTangent, {{400, 500}, {600, 500}}, {},
         true, 500, 500, 100,
         {"Locate The First Target Point....", "Locate The Second Tangent Point...."}},
        {"3 Points", &GeometryObj::CircleByThreePoints,
         {{500, 600}, {600, 500}, {500, 400}}, {}, true, 500, 500, 100,
         {"Locate First Point On Circle....", "Locate Second Point On Circle....",
          "Locate Third Point On Circle...."}},
        {"3 Points in a line", &GeometryObj::CircleByThreePoints,
         {{100, 100}, {200, 200}, {300, 300}}, {}, false, 0, 0, 0,
         {"Locate First Point On Circle....", "Locate Second Point On Circle....",
          "Locate Third Point On Circle...."}},
        {"Centre,2Tangent", &GeometryObj::ArcByCentreTwoPoints,
         {{500, 500}, {500, 550}, {550, 500}}, {}, true, 500, 500, 50,
         {"Locate The Centre Of Circle....", "Locate First Point On Circle....",
          "Locate Second Point On Circle...."}},
        {"Centre,2Tangent at two distances", &GeometryObj::ArcByCentreTwoPoints,
         {{500, 500}, {500, 550}, {560, 500}}, {}, false, 0, 0, 0,
         {"Locate The Centre Of Circle....", "Locate First Point On Circle....",
          "Locate Second Point On Circle....", "Wrong Points, Try Again !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a drawing of its own, so points and circles of earlier rows cannot be
        // snapped to or counted.
        GraphicContainer fresh("SKETCH");
        m_view->ShowDrawing(&fresh);
        DrawingBuilder build(fresh);
        m_frame.m_calls.clear();
        m_view->m_inputs.clear();
        for (const auto& [x, y] : c.points) {
            // Points in new rows must keep clear of these misses. The closest now is the miss at
            // (540, 540), which lies 10 from the point (530, 540).
            build.Point(x, y);
            // A miss first: the pick is asked again.
            Script({{1, x + 40.0, y + 40.0}, {1, x + 0.2, y - 0.1}});
        }
        for (double v : c.values) Script({{1, v}});
        // The command starts another round after each circle; this input ends it at the first pick
        // of that round, which gives the result 0.
        Script({{0}});
        EXPECT_EQ((fresh.GetGeometry().*c.op)(fresh, 1.0), 0);
        const auto& elements = fresh.GetGeometry().GetElements();
        // The count covers the geometry elements alone; the located points are not among them. A
        // row without a circle must leave the geometry empty.
        ASSERT_EQ(elements.size(), c.made ? 1u : 0u);
        if (c.made) {
            const auto& circle = dynamic_cast<const GCircle&>(*elements[0]);
            EXPECT_NEAR(circle.GetCentreX(), c.cx, 1e-9);
            EXPECT_NEAR(circle.GetCentreY(), c.cy, 1e-9);
            EXPECT_NEAR(circle.GetRadius(), c.r, 1e-9);
            // Even the command that takes a centre and two points gives a whole circle here, not
            // an arc between the points.
            EXPECT_EQ(circle.GetLimited(), 0);
        }
        AgStrings prompts;
        // The pane also receives other texts, so just the prompts and the error text are kept.
        // Each prompt appears once although each pick missed first, which means that a miss does
        // not write the prompt again.
        for (const std::string& text : Pane(0))
            if (text.rfind("Locate", 0) == 0 || text.rfind("Enter", 0) == 0 ||
                text.rfind("Wrong", 0) == 0)
                prompts.push_back(text);
        AgStrings want = c.prompts;
        want.push_back(c.prompts.front());  // the next round
        EXPECT_EQ(prompts, want);
        // The local drawing ends with this pass, so the window is turned back to the fixture's
        // drawing before that.
        m_view->ShowDrawing(&m_drawing);
    }
}

// ---- Equal parts, chords and angles ----------------------------------------------------

TEST_F(ArcGeometryTest, DivisionsOfACircle) {
    // The value is a count, a chord length or an angle, depending on the command; a negative one
    // divides anticlockwise.
    struct Case {
        const char* name;
        Op op;
        double startDegrees, endDegrees;
        double value;
        std::vector<double> want;  // bearings of the lines, degrees
        AgStrings messages;
    };
    // A chord as long as the radius spans 2 * asin(100 / 200) = 60 degrees, which gives whole
    // numbers for the expected bearings.
    const double chordR = kAgR;
    // Clockwise from 0 to 90, four parts are 22.5 each; anticlockwise the way is 270, so the parts
    // are 67.5 and the first line is at 292.5. No line is drawn at the start or the end. Steps
    // that do not fit are dropped: chords of 60 degrees stop at 240, as 300 would pass 270.
    const Case cases[] = {
        {"4 parts from 0 to 90", &GeometryObj::DivideCircleEqualParts, 0, 90, 4, {22.5, 45, 67.5}, {}},
        {"-4 parts from 0 to 90", &GeometryObj::DivideCircleEqualParts, 0, 90, -4,
         {292.5, 225, 157.5}, {}},
        {"4 parts on a full circle from one point", &GeometryObj::DivideCircleEqualParts, 0, 0, 4,
         {}, {}},
        {"a chord of the radius steps by 60", &GeometryObj::DivideCircleEqualChords, 0, 270,
         chordR, {60, 120, 180, 240}, {}},
        {"angles of 40 from 0 to 90", &GeometryObj::DivideCircleEqualAngles, 0, 90, 40, {40, 80}, {}},
        {"angles of -40 from 90 to 0", &GeometryObj::DivideCircleEqualAngles, 90, 0, -40,
         {50, 10}, {}},
        {"a chord past the diameter", &GeometryObj::DivideCircleEqualChords, 0, 270,
         2.0 * kAgR + 0.001, {}, {"Chord/Angle Length Exceeds Limit For This Circle !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry().DeleteAll();
        m_messages.m_calls.clear();
        CircleWithPoints({c.startDegrees, c.endDegrees});
        PickCircleFromTo(c.startDegrees, c.endDegrees);
        // The value follows the three picks, and the closing input ends the round that the command
        // starts next, also after a refused chord.
        Script({{1, c.value}, {0}});
        EXPECT_EQ(Run(c.op), 0);
        ExpectBearings(RadialBearings(), c.want);
        EXPECT_EQ(m_messages.Texts(), c.messages);
    }
}

// A zero entry ends the division commands: a chord of 0 would step
// nowhere, and an angle or a count of 0 end them too.
TEST_F(ArcGeometryTest, ZeroEndsTheDivisions) {
    for (Op op : {&GeometryObj::DivideCircleEqualChords, &GeometryObj::DivideCircleEqualAngles,
                  &GeometryObj::DivideCircleEqualParts}) {
        Geometry().DeleteAll();
        CircleWithPoints({0.0, 90.0});
        PickCircleFromTo(0.0, 90.0);
        // No closing input is scripted, because the zero itself must end the command. The result
        // is 1 here, unlike the 0 after an ended pick, and the empty script shows that the zero
        // was read.
        Script({{1, 0.0}});
        EXPECT_EQ(Run(op), 1);
        EXPECT_TRUE(Lines().empty());
        EXPECT_TRUE(m_view->m_script.empty());
    }
}

TEST_F(ArcGeometryTest, DivisionPromptsAndPicks) {
    CircleWithPoints({0.0, 90.0});
    // A pick off the circle first; the start and end are picked again
    // until they snap.
    Script({{1, 700.0, 700.0}, {1, OnCircleX(0.0), OnCircleY(0.0) + 0.3}, {1, 900.0, 900.0},
            {1, OnCircleX(0.0) + 0.2, OnCircleY(0.0)}, {1, OnCircleX(90.0) - 0.2, OnCircleY(90.0)},
            {1, 2.0}, {0}});
    EXPECT_EQ(Geometry().DivideCircleEqualParts(m_drawing, 1.0), 0);
    AgStrings prompts;
    // Keeps the prompts and the circle message, which contain an exclamation mark or begin with
    // Input, and drops the notes about a missed point, which would otherwise stand between them.
    for (const std::string& text : Pane(0))
        if ((text.find('!') != std::string::npos && text.rfind("Point Not Found", 0) != 0) ||
            text.rfind("Input", 0) == 0)
            prompts.push_back(text);
    EXPECT_EQ(prompts, (AgStrings{"Divide Circle / Equal Parts : Select Circle !....",
                                  "Cannot Locate Circle, Try Again !...",
                                  "Select Starting Point/Intersect !...",
                                  "Select Ending Point/Intersect !...",
                                  "Input No. Of Parts (AntiClockwise = -ve)",
                                  "Divide Circle / Equal Parts : Select Circle !...."}));
    ExpectBearings(RadialBearings(), {45.0});
    // The start pick's rubber lines run from the centre, the end's from
    // the start.
    const auto& inputs = m_view->m_inputs;
    // Seven inputs were scripted: a miss and a hit for the circle, a miss and a hit for the start,
    // the end, the value and the closing input. The indexes below rely on that order.
    ASSERT_EQ(inputs.size(), 7u);
    EXPECT_EQ(inputs[2].values, (std::vector<double>{kAgX, kAgY}));
    EXPECT_EQ(inputs[3].values, (std::vector<double>{kAgX, kAgY}));
    EXPECT_NEAR(inputs[4].values[0], OnCircleX(0.0), 1e-9);
    EXPECT_NEAR(inputs[4].values[1], OnCircleY(0.0), 1e-9);
}

// ---- Entered chords and angles -------------------------------------------------------------

TEST_F(ArcGeometryTest, InputChordAddsALinePerEntryUntilPastTheEnd) {
    CircleWithPoints({0.0, 20.0});
    PickCircleFromTo(0.0, 20.0);
    // Each chord of 10 on the radius of 100 turns by about 5.73 degrees. Three reach 17.2; the
    // fourth would reach 22.9, past the end at 20, so it adds no line and sends the command back
    // to picking a circle.
    Script({{1, 10.0}, {1, 10.0}, {1, 10.0}, {1, 10.0}, {0}});
    EXPECT_EQ(Geometry().DivideCircleByChord(m_drawing, 1.0), 0);
    // The half chord over the radius is the sine of half the angle, hence the doubling of the arc
    // sine.
    const double step = 2.0 * std::asin(10.0 / (2.0 * kAgR)) * 180.0 / kAgPi;
    ExpectBearings(RadialBearings(), {step, 2.0 * step, 3.0 * step});
    const AgStrings pane = Pane(0);
    EXPECT_EQ(std::count(pane.begin(), pane.end(), "Divide Circle / Input Chord : Select Circle !...."),
              2);
    EXPECT_EQ(std::count(pane.begin(), pane.end(), "Input Chord Distance (AntiClockwise = -ve)"), 4);
}

TEST_F(ArcGeometryTest, InputChordOfZeroOrPastTheDiameterGoesBackToTheCircle) {
    for (double chord : {0.0, 2.0 * kAgR + 0.001}) {
        SCOPED_TRACE(chord);
        Geometry().DeleteAll();
        // The status texts are cleared for each pass, so the last one read below comes from this
        // chord and not from the one before.
        m_frame.m_calls.clear();
        CircleWithPoints({0.0, 270.0});
        PickCircleFromTo(0.0, 270.0);
        Script({{1, chord}, {0}});
        // Unlike the equal-chord command, which ends on 0 and shows a message for a chord above
        // 200, this one takes both as the end of the entries and asks for a circle again, without
        // a message. The 0 returned comes from the closing input.
        EXPECT_EQ(Geometry().DivideCircleByChord(m_drawing, 1.0), 0);
        EXPECT_TRUE(Lines().empty());
        const AgStrings pane = Pane(0);
        EXPECT_EQ(pane.back(), "Divide Circle / Input Chord : Select Circle !....");
        EXPECT_TRUE(m_messages.Texts().empty());
    }
}

TEST_F(ArcGeometryTest, InputAngleOfZeroAddsALineAtTheSameAngle) {
    CircleWithPoints({0.0, 90.0});
    PickCircleFromTo(0.0, 90.0);
    // The entries add up from the start: 5 gives a line at 5, 0 a second one at the same place,
    // and 100 would reach 105, past the end at 90, which closes the round without a line.
    Script({{1, 5.0}, {1, 0.0}, {1, 100.0}, {0}});
    EXPECT_EQ(Geometry().DivideCircleByAngle(m_drawing, 1.0), 0);
    // The entry is read as degrees, minutes and seconds, so the expected angle goes through the
    // same conversion function.
    const double five = DmsToRadiansValue(5.0) * 180.0 / kAgPi;
    ExpectBearings(RadialBearings(), {five, five});
    EXPECT_EQ(Pane(0).front(), "Divide Circle / Inpuit Angle : Select Circle !....");
    EXPECT_EQ(Pane(0).back(), "Divide Circle / Inpuit Angle : Select Circle !....");
}

// ---- Limit and Unlimit -------------------------------------------------------------------

TEST_F(ArcGeometryTest, LimitKeepsTheQuarterArcAndUnlimitRestoresTheCircle) {
    GCircle* circle = Geometry().AddCircle(kAgX, kAgY, kAgR);
    // The limit picks are not snapped: off the circle, carried onto it.
    Script({{1, 450.0, 450.0}, {1, 600.2, 500.0}, {1, 650.0, 500.0}, {1, 500.0, 700.0}, {0}});
    EXPECT_EQ(Geometry().LimitCircle(m_drawing, 1.0), 0);
    double x1, y1, x2, y2;
    circle->GetLimits(x1, y1, x2, y2);
    EXPECT_EQ(circle->GetLimited(), 1);
    // The limits are carried along the radius: (650, 500) comes to (600, 500) and (500, 700) to
    // (500, 600). The first pick of the script missed because (450, 450) is about 29 inside the
    // circle.
    EXPECT_NEAR(x1, 600.0, 1e-9);
    EXPECT_NEAR(y1, 500.0, 1e-9);
    EXPECT_NEAR(x2, 500.0, 1e-9);
    EXPECT_NEAR(y2, 600.0, 1e-9);
    // The limits were given from bearing 90 to bearing 0, and the arc kept is the quarter between
    // them that contains 45. It runs anticlockwise from start to end, so swapping the two picks
    // would not describe the same arc.
    EXPECT_EQ(circle->IsOnArc(OnCircleX(45.0), OnCircleY(45.0)), 1);
    EXPECT_EQ(circle->IsOnArc(OnCircleX(180.0), OnCircleY(180.0)), 0);
    EXPECT_EQ(Pane(0), (AgStrings{"Limit Circle : Select Circle !....",
                                  "Cannot Locate Circle, Try Again !...",
                                  "Select Starting Limit !...", "Select Ending Limit!...",
                                  "Limit Circle : Select Circle !...."}));

    // Clearing the calls leaves just the texts of the unlimit command for the comparison at the
    // end.
    m_frame.m_calls.clear();
    // Off the arc first: nothing found there.
    Script({{1, OnCircleX(180.0), OnCircleY(180.0)}, {1, 600.2, 500.0}, {0}});
    EXPECT_EQ(Geometry().UnlimitCircle(m_drawing, 1.0), 0);
    circle->GetLimits(x1, y1, x2, y2);
    EXPECT_EQ(circle->GetLimited(), 0);
    // Unlimiting also sets the stored limits to zero, besides the flag. The round brackets matter:
    // they make four zeros, where braces would make a list of the two numbers 4 and 0.
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>(4, 0.0)));
    // Three inputs go in, but the prompt is written twice and nothing else reaches the pane, so
    // unlike the limit command this one gives no message for the miss.
    EXPECT_EQ(Pane(0), (AgStrings(2, "UnLimit Circle : Select Circle !....")));
}

TEST_F(ArcGeometryTest, PickCircleAnswersTheCircleAndItsBearings) {
    CircleWithPoints({0.0, 90.0});
    PickCircleFromTo(0.0, 90.0);
    double cx = 0, cy = 0, r = 0, start = 0, end = 0;
    // The centre, radius and bearings come back through the reference arguments, the bearings in
    // radians; the result points to the circle in the geometry itself, not to a copy.
    GCircle* circle = Geometry().PickCircle(m_drawing, 1.0, cx, cy, r, start, end);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle, Circles()[0]);
    EXPECT_EQ((std::vector<double>{cx, cy, r}), (std::vector<double>{kAgX, kAgY, kAgR}));
    // The start is raised by a full turn so that it is not below the end.
    EXPECT_NEAR(start, 6.283185307180286, 1e-12);
    EXPECT_NEAR(end, kAgPi / 2.0, 1e-12);
    // Ending the circle pick gives null, so callers have to test the result before they use the
    // circle.
    Script({{0}});
    EXPECT_EQ(Geometry().PickCircle(m_drawing, 1.0, cx, cy, r, start, end), nullptr);
}

TEST_F(ArcGeometryTest, ExtendSegmentLengthensBothEnds) {
    struct Case {
        double x1, y1, x2, y2, bearingDegrees;
        double w1x, w1y, w2x, w2y;
    };
    // Each end moves out by a tenth of the length. The last row has a length of 10 from (0, 0) to
    // (-6, -8), so the start moves 1 backwards to (0.6, 0.8) and the end 1 forwards to (-6.6,
    // -8.8).
    const Case cases[] = {
        {0, 0, 0, 10, 0, 0, -1, 0, 11},
        {0, 0, 10, 0, 90, -1, 0, 11, 0},
        {0, 0, -6, -8, 216.86989764584402, 0.6, 0.8, -6.6, -8.8},
    };
    for (const Case& c : cases) {
        // The ends are changed in place, so the row is copied first. The bearing is handed in
        // separately and has to match the direction from the first end to the second.
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        GeometryObj::ExtendSegment(x1, y1, x2, y2, AgRadians(c.bearingDegrees));
        EXPECT_NEAR(x1, c.w1x, 1e-9);
        EXPECT_NEAR(y1, c.w1y, 1e-9);
        EXPECT_NEAR(x2, c.w2x, 1e-9);
        EXPECT_NEAR(y2, c.w2y, 1e-9);
    }
}

}  // namespace
