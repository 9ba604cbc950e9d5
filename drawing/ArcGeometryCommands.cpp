/*
 * Adds, divides and limits circles of the geometry store from points the user locates. A command
 * works in steps: Start() asks for input, OnInput() or OnLocated() takes it, and the returned
 * CadStep either waits for more or finishes with an answer code. Most commands start over after
 * their work and so go on until an input ends them. Dividing and limiting run a nested circle pick
 * and act once it finishes with kDone. Bearings run clockwise from the y axis in radians, so x
 * goes with the sine and y with the cosine.
 */
#include "drawing/ArcGeometryCommands.h"

#include <cmath>

#include "compute/AngleMath.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "entry/InputProcessor.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"

namespace {

constexpr char kLocateCentre[] = "Locate The Centre Point....";
constexpr char kEnterRadius[] = "Enter Radius....";
constexpr char kLocateTangent[] = "Locate The Tangent Point....";
constexpr char kFirstTarget[] = "Locate The First Target Point....";
constexpr char kSecondTangent[] = "Locate The Second Tangent Point....";
constexpr char kFirstOnCircle[] = "Locate First Point On Circle....";
constexpr char kSecondOnCircle[] = "Locate Second Point On Circle....";
constexpr char kThirdOnCircle[] = "Locate Third Point On Circle....";
constexpr char kCentreOfCircle[] = "Locate The Centre Of Circle....";
constexpr char kWrongPoints[] = "Wrong Points, Try Again !";
constexpr char kCannotLocateCircle[] = "Cannot Locate Circle, Try Again !...";
constexpr char kStartingPoint[] = "Select Starting Point/Intersect !...";
constexpr char kEndingPoint[] = "Select Ending Point/Intersect !...";
constexpr char kLimitSelect[] = "Limit Circle : Select Circle !....";
constexpr char kStartingLimit[] = "Select Starting Limit !...";
constexpr char kEndingLimit[] = "Select Ending Limit!...";
constexpr char kUnlimitSelect[] = "UnLimit Circle : Select Circle !....";
// A negative entry makes the bearings fall instead of rise. The commands keep the direction in
// sigma, +1 or -1; chord and angle sizes are worked out without the sign.
constexpr char kChordPrompt[] = "Input Chord Distance (AntiClockwise = -ve)";
constexpr char kAnglePrompt[] = "Input Angle (AntiClockwise = -ve)";
constexpr char kPartsPrompt[] = "Input No. Of Parts (AntiClockwise = -ve)";
// Shown both for a chord longer than the diameter and for a radial line that could not be made.
constexpr char kExceedsLimit[] = "Chord/Angle Length Exceeds Limit For This Circle !";
constexpr char kEqualChordSelect[] = "Divide Circle / Equal Chord : Select Circle !....";
constexpr char kEqualAngleSelect[] = "Divide Circle / Equal Angle : Select Circle !....";
constexpr char kEqualPartsSelect[] = "Divide Circle / Equal Parts : Select Circle !....";
constexpr char kInputChordSelect[] = "Divide Circle / Input Chord : Select Circle !....";
constexpr char kInputAngleSelect[] = "Divide Circle / Inpuit Angle : Select Circle !....";

// Below this the three points lie in a line.
constexpr double kCollinear = 1e-10;
// How far the two distances of Centre,2Tangent may differ.
constexpr double kSameRadius = 1e-10;

OutputDevice& Device() { return theOutputDevice(); }

double Distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

// Null when nothing is found near the point and also when the find is no GCircle, as dynamic_cast
// gives null for both. The commands here only borrow the circle and never delete it.
GCircle* NearCircle(GeometryObj& geometry, double x, double y, double tolerance) {
    return dynamic_cast<GCircle*>(geometry.FindFirstNear(x, y, kSearchCircles, tolerance));
}

// The range the first direction of a division fixes: clockwise the end is
// raised past the start, anticlockwise the start past the end.
void FixRange(double sigma, double& start, double& end) {
    // With start 5.0 and end 1.0, a clockwise division gets the end 1.0 + kGeoFullTurn, while an
    // anticlockwise one keeps both and runs down from 5.0 to 1.0. Equal values stay equal, which
    // leaves the range empty.
    if (sigma > 0.0 && start > end) end += kGeoFullTurn;
    if (sigma < 0.0 && start < end) start += kGeoFullTurn;
}

// The radial work line of the circle at bearing phi, from a tenth of the
// radius behind the centre to a tenth beyond the circle; false when it
// cannot be made (a circle too small for a line).
bool AddRadialLine(GeometryObj& geometry, const GCircle& circle, double phi) {
    const double cx = circle.GetCentreX();
    const double cy = circle.GetCentreY();
    const double r = circle.GetRadius();
    double x1 = cx, y1 = cy;
    // For a centre at (0, 0), r 10 and phi 0 this is the point (0, 10); after the extension below,
    // the line runs from (0, -1) to (0, 11).
    double x2 = cx + r * std::sin(phi);
    double y2 = cy + r * std::cos(phi);
    // The line is made through the true centre and the point on the circle. Only afterwards are
    // the two points moved outward, to serve as its limits.
    GLine* line = geometry.AddWorkLineThroughPoints(x1, y1, x2, y2);
    if (!line) return false;
    GeometryObj::ExtendSegment(x1, y1, x2, y2, phi);
    line->LimitTo(x1, y1, x2, y2);
    return true;
}

// The angle a chord spans on a circle of the radius; false when the chord
// is longer than the diameter.
bool ChordAngle(double chord, double radius, double& angle) {
    // The negated comparison also turns away a NaN, and it keeps the argument of asin from going
    // above 1.
    if (!(std::fabs(chord) <= 2.0 * radius)) return false;
    // Half the chord over the radius is the sine of half the angle: chord 10 on radius 10 gives 2
    // * asin(0.5), about 1.047, and chord 20 gives half a turn. The sign of the chord is lost
    // here, so the caller has to put it back.
    angle = 2.0 * std::asin(std::fabs(chord) / (2.0 * radius));
    return true;
}

}  // namespace

// Lengthens the segment in place by a tenth of its length at both ends. The bearing must be that
// of the segment itself, since it alone splits the tenth into its x and y shares.
void GeometryObj::ExtendSegment(double& x1, double& y1, double& x2, double& y2,
                                double bearing) {
    const double tenth = 0.1 * Distance(x1, y1, x2, y2);
    const double dx = std::fabs(std::sin(bearing) * tenth);
    const double dy = std::fabs(std::cos(bearing) * tenth);
    // The shares are positive, so the order of the two ends on each axis decides which way they
    // move. An axis without a difference lands in the else branch, where its share is about 0
    // because the bearing runs along the other axis.
    if (x2 - x1 > 0.0) {
        x1 -= dx;
        x2 += dx;
    } else {
        x1 += dx;
        x2 -= dx;
    }
    if (y2 - y1 > 0.0) {
        y1 -= dy;
        y2 += dy;
    } else {
        y1 += dy;
        y2 -= dy;
    }
}

// ---- Circles from located points ---------------------------------------------------

CircleByCentreRadiusCommand::CircleByCentreRadiusCommand(GeometryObj& geometry,
                                                         GraphicContainer& drawing,
                                                         double tolerance)
    : LocatePointsCommand(geometry, &drawing, tolerance,
                          {{kLocateCentre, GeoSnap::PointOrIntersection}}) {}

// The radius is typed, not located. Any answer but kDone ends the whole command with that answer
// and adds nothing; otherwise the circle is added and the next centre is asked for.
CadStep CircleByCentreRadiusCommand::OnLocated() {
    Device().ShowStatus(kEnterRadius);
    double radius = 0.0;
    const int16_t answer = theInputProcessor().InputDistance(radius);
    if (answer != kDone) return CadStep::Finish(answer);
    m_geometry.AddCircle(m_x[0], m_y[0], radius);
    return Restart();
}

CircleByCentreTangentCommand::CircleByCentreTangentCommand(GeometryObj& geometry,
                                                           GraphicContainer& drawing,
                                                           double tolerance)
    : LocatePointsCommand(geometry, &drawing, tolerance,
                          {{kLocateCentre, GeoSnap::PointOrIntersection},
                           {kLocateTangent, GeoSnap::PointOrIntersection, 0}}) {}

// The second point lies on the circle, so its distance from the centre is the radius.
CadStep CircleByCentreTangentCommand::OnLocated() {
    m_geometry.AddCircle(m_x[0], m_y[0], Distance(m_x[0], m_y[0], m_x[1], m_y[1]));
    return Restart();
}

CircleByTangentTangentCommand::CircleByTangentTangentCommand(GeometryObj& geometry,
                                                             GraphicContainer& drawing,
                                                             double tolerance)
    : LocatePointsCommand(geometry, &drawing, tolerance,
                          {{kFirstTarget, GeoSnap::PointOrIntersection},
                           {kSecondTangent, GeoSnap::PointOrIntersection, 0}}) {}

// The two points are the ends of a diameter: (0, 0) and (6, 8) give the centre (3, 4) and the
// radius 5.
CadStep CircleByTangentTangentCommand::OnLocated() {
    m_geometry.AddCircle((m_x[0] + m_x[1]) / 2.0, (m_y[0] + m_y[1]) / 2.0,
                         Distance(m_x[0], m_y[0], m_x[1], m_y[1]) / 2.0);
    return Restart();
}

CircleByThreePointsCommand::CircleByThreePointsCommand(GeometryObj& geometry,
                                                       GraphicContainer& drawing,
                                                       double tolerance)
    : LocatePointsCommand(geometry, &drawing, tolerance,
                          {{kFirstOnCircle, GeoSnap::PointOrIntersection},
                           {kSecondOnCircle, GeoSnap::PointOrIntersection, 0},
                           {kThirdOnCircle, GeoSnap::PointOrIntersection, 1}}) {}

// Solves for the point equally far from all three. The second point is taken as the origin, which
// keeps the numbers small when the drawing's coordinates are large.
CadStep CircleByThreePointsCommand::OnLocated() {
    const double d1x = m_x[0] - m_x[1], d1y = m_y[0] - m_y[1];
    const double d2x = m_x[2] - m_x[1], d2y = m_y[2] - m_y[1];
    // The cross product of the two sides, twice the area of the triangle with a sign. The order of
    // the points may change that sign, but it cancels out in the centre.
    const double det = d1x * d2y - d2x * d1y;
    // The limit is an absolute area, so points very close together count as lying in a line too:
    // sides of 1e-6 at a right angle give 1e-12. Nothing is added then, and the points are asked
    // for again. The test must come before the division by det.
    if (std::fabs(det) < kCollinear) return Restart();
    const double h = d1x * d1x + d1y * d1y;
    const double o = d2x * d2x + d2y * d2y;
    const double k = 0.5 / det;
    // Points (1, 0), (0, 0) and (0, 1) give det 1, h 1, o 1 and k 0.5, so the centre is (0.5, 0.5)
    // and the radius about 0.707.
    const double cx = m_x[1] + (d2y * h - d1y * o) * k;
    const double cy = m_y[1] + (d1x * o - d2x * h) * k;
    m_geometry.AddCircle(cx, cy, Distance(cx, cy, m_x[0], m_y[0]));
    return Restart();
}

ArcByCentreTwoPointsCommand::ArcByCentreTwoPointsCommand(GeometryObj& geometry,
                                                         GraphicContainer& drawing,
                                                         double tolerance)
    : LocatePointsCommand(geometry, &drawing, tolerance,
                          {{kCentreOfCircle, GeoSnap::PointOrIntersection},
                           {kFirstOnCircle, GeoSnap::PointOrIntersection, 0},
                           {kSecondOnCircle, GeoSnap::PointOrIntersection, 1}}) {}

CadStep ArcByCentreTwoPointsCommand::OnLocated() {
    const double r1 = Distance(m_x[0], m_y[0], m_x[1], m_y[1]);
    const double r2 = Distance(m_x[0], m_y[0], m_x[2], m_y[2]);
    // Both points must be equally far from the centre, as (3, 4) and (5, 0) are from (0, 0). The
    // tolerance only absorbs rounding, so freely placed points will hardly pass.
    if (std::fabs(r1 - r2) > kSameRadius) {
        Device().ShowStatus(kWrongPoints);
        return Restart();
    }
    m_geometry.AddCircle(m_x[0], m_y[0], r1);
    return Restart();
}

// ---- Picking a circle ---------------------------------------------------------------------

bool CirclePick::FindCircle(const CadEvent& event) {
    // A failed search also sets m_circle to null, so the pick stays at its first step and the next
    // point searches again.
    m_circle = NearCircle(m_geometry, event.x, event.y, m_tolerance);
    if (!m_circle) Device().ShowStatus(kCannotLocateCircle);
    return m_circle != nullptr;
}

// Clears what an earlier run left, because OnInput() tells its step from m_circle and m_haveStart
// alone.
CadStep PickCircleCommand::Start() {
    m_circle = nullptr;
    m_haveStart = false;
    return Pick();
}

// Takes three points in turn: one near the circle, then the start and the end of the range. An
// answer other than a point finishes the pick with that answer.
CadStep PickCircleCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Remember(event);
    if (!m_circle) {
        if (!FindCircle(event)) return Pick();
        return PickFrom(m_circle->GetCentreX(), m_circle->GetCentreY(), kStartingPoint);
    }
    // Snap() works on copies of the event's point and moves them to what it finds. The bearings
    // are therefore those of the snapped point, not of the raw click.
    double x = event.x;
    double y = event.y;
    const double cx = m_circle->GetCentreX();
    const double cy = m_circle->GetCentreY();
    if (!m_haveStart) {
        // Without a snap the same step is asked for again, and the points already taken are kept.
        if (!Snap(GeoSnap::PointOrIntersection, x, y)) return PickFrom(cx, cy);
        m_sx = x;
        m_sy = y;
        m_haveStart = true;
        return PickFrom(m_sx, m_sy, kEndingPoint);
    }
    if (!Snap(GeoSnap::PointOrIntersection, x, y)) return PickFrom(m_sx, m_sy);
    m_start = BearingRadians(cx, cy, m_sx, m_sy);
    m_end = BearingRadians(cx, cy, x, y);
    // The start is never handed out below the end: start 1.0 and end 2.0 become 1.0 + kGeoFullTurn
    // and 2.0. A clockwise division then raises the end by a turn too, which gives back a width of
    // 1.0; an anticlockwise one runs down the long way round.
    if (m_start < m_end) m_start += kGeoFullTurn;
    return CadStep::Finish(kDone);
}

CadStep PickCircleLimitsCommand::Start() {
    m_circle = nullptr;
    m_haveStart = false;
    return Pick(kLimitSelect);
}

// Follows the same three steps but does not snap: the limits are the bearings of the points as
// clicked, and these need not lie on the circle.
CadStep PickCircleLimitsCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Remember(event);
    if (!m_circle) {
        if (!FindCircle(event)) return Pick();
        return PickFrom(m_circle->GetCentreX(), m_circle->GetCentreY(), kStartingLimit);
    }
    // Only the direction from the centre counts, not how far away the click is.
    const double bearing =
        BearingRadians(m_circle->GetCentreX(), m_circle->GetCentreY(), event.x, event.y);
    if (!m_haveStart) {
        m_start = bearing;
        m_haveStart = true;
        return PickFrom(event.x, event.y, kEndingLimit);
    }
    // Start and end are left as measured, in either order and with no turn added. Callers that
    // need an ordered range have to arrange it themselves.
    m_end = bearing;
    return CadStep::Finish(kDone);
}

// ---- Dividing a circle ------------------------------------------------------------------

CadStep CircleDivisionCommand::Start() {
    // The division's own prompt goes out first, then the nested pick is started afresh with the
    // same store, drawing and tolerance.
    Device().ShowStatus(m_prompt);
    return Next(m_pick.Start(m_geometry, m_drawing, m_tolerance));
}

CadStep CircleDivisionCommand::OnInput(const CadEvent& event) {
    return Next(m_pick.OnInput(event));
}

// Every step of the nested pick comes through here. A pick still waiting, or one that ended with
// anything but kDone, is passed on as it is; a finished one hands its circle and range to
// OnCircle(), whose step takes its place.
CadStep CircleDivisionCommand::Next(CadStep step) {
    if (!step.IsDone() || step.Result() != kDone) return step;
    return OnCircle(*m_pick->GetCircle(), m_pick->GetStart(), m_pick->GetEnd());
}

namespace {
const char* DivisionPrompt(CircleDivision mode) {
    switch (mode) {
    case CircleDivision::EqualChords: return kEqualChordSelect;
    case CircleDivision::EqualAngles: return kEqualAngleSelect;
    case CircleDivision::EqualParts: break;
    }
    return kEqualPartsSelect;
}
}  // namespace

DivideCircleCommand::DivideCircleCommand(GeometryObj& geometry, GraphicContainer* drawing,
                                         double tolerance, CircleDivision mode)
    : CircleDivisionCommand(geometry, drawing, tolerance, DivisionPrompt(mode)), m_mode(mode) {}

// Asks for one value, turns it into a signed step and draws a radial line at each step inside the
// range. start and end are copies, so FixRange() does not touch the pick's values. After the lines
// the command starts over with a new circle; an entry of 0 finishes it.
CadStep DivideCircleCommand::OnCircle(const GCircle& circle, double start, double end) {
    const double radius = circle.GetRadius();
    InputProcessor& input = theInputProcessor();
    double sigma = 1.0;
    double step = 0.0;
    int16_t answer = kFailed;
    int16_t parts = 0;
    switch (m_mode) {
    case CircleDivision::EqualChords: {
        Device().ShowStatus(kChordPrompt);
        double chord = 0.0;
        answer = input.InputDistance(chord);
        if (answer != kDone) return CadStep::Finish(answer);
        // A chord of 0 would never reach the end.
        if (chord == 0.0) return CadStep::Finish(kDone);
        sigma = chord >= 0.0 ? 1.0 : -1.0;
        // A chord longer than the diameter fits nowhere on the circle. After the message the user
        // picks a circle again rather than retyping the chord.
        if (!ChordAngle(chord, radius, step)) {
            Device().ShowMessage(kExceedsLimit);
            return Start();
        }
        step *= sigma;
        break;
    }
    case CircleDivision::EqualAngles: {
        Device().ShowStatus(kAnglePrompt);
        double angle = 0.0;
        answer = input.InputBearing(angle);
        if (answer != kDone) return CadStep::Finish(answer);
        if (angle == 0.0) return CadStep::Finish(kDone);
        sigma = angle >= 0.0 ? 1.0 : -1.0;
        // The size is converted without its sign, and sigma then gives the direction.
        step = sigma * DmsToRadiansValue(std::fabs(angle));
        break;
    }
    case CircleDivision::EqualParts:
        Device().ShowStatus(kPartsPrompt);
        answer = input.InputNumberOfParts(parts);
        if (answer != kDone) return CadStep::Finish(answer);
        if (parts == 0) return CadStep::Finish(kDone);
        sigma = parts >= 0 ? 1.0 : -1.0;
        break;
    }
    // This has to come before the step for equal parts is worked out, as that step depends on the
    // final width of the range.
    FixRange(sigma, start, end);
    // parts keeps its sign, so the step gets the right direction by itself: start 3, end 1 and -4
    // parts give (3 - 1) / -4 = -0.5.
    if (m_mode == CircleDivision::EqualParts)
        step = sigma > 0.0 ? (end - start) / parts : (start - end) / parts;
    // An empty range (start and end the same point) adds nothing; a step
    // of nothing would never reach the end.
    if (!(std::fabs(step) > 0.0)) return Start();
    // The loop begins one step past the start and stops before the end, so neither limit is meant
    // to get a line. From 1 to 3 in 4 parts the step is 0.5 and the lines stand at 1.5, 2.0 and
    // 2.5. A chord or angle that does not divide the range evenly leaves a shorter piece at the
    // end.
    for (double phi = start + step; sigma > 0.0 ? phi < end : phi > end; phi += step) {
        if (!AddRadialLine(m_geometry, circle, phi)) {
            Device().ShowMessage(kExceedsLimit);
            break;
        }
    }
    return Start();
}

DivideCircleByEntryCommand::DivideCircleByEntryCommand(GeometryObj& geometry,
                                                       GraphicContainer* drawing,
                                                       double tolerance, bool chords)
    : CircleDivisionCommand(geometry, drawing, tolerance,
                            chords ? kInputChordSelect : kInputAngleSelect),
      m_chords(chords) {}

// Keeps asking for chords or angles and draws a line after each one, measured from the line
// before. It goes back to picking a circle when the running bearing leaves the range, and finishes
// when an input does not answer kDone.
CadStep DivideCircleByEntryCommand::OnCircle(const GCircle& circle, double start, double end) {
    const double radius = circle.GetRadius();
    InputProcessor& input = theInputProcessor();
    // 0.0 means that no value has been taken yet; afterwards it holds the direction of the first
    // entry for the rest of this circle.
    double firstSigma = 0.0;
    double phi = 0.0;
    for (;;) {
        Device().ShowStatus(m_chords ? kChordPrompt : kAnglePrompt);
        double value = 0.0;
        const int16_t answer = m_chords ? input.InputDistance(value) : input.InputBearing(value);
        if (answer != kDone) return CadStep::Finish(answer);
        // A chord of 0 is the way to finish this circle and go on to another one. An angle of 0 is
        // not treated so.
        if (m_chords && value == 0.0) return Start();
        const double sigma = value >= 0.0 ? 1.0 : -1.0;
        double step = 0.0;
        if (!m_chords)
            step = DmsToRadiansValue(std::fabs(value));
        else if (!ChordAngle(value, radius, step))
            return Start();  // longer than the diameter: past any end
        step *= sigma;
        // The range is fixed once, by the first entry. Doing it again for a later entry with the
        // other sign could move a limit by a turn while phi stays where it is.
        if (firstSigma == 0.0) {
            firstSigma = sigma;
            FixRange(firstSigma, start, end);
            phi = start;
        }
        // A later entry may step back. With a range from 0 to 2, entries worth 1.5 and -0.5 put
        // lines at 1.5 and 1.0; another 1.5 reaches 2.5, which is outside and ends this circle.
        phi += step;
        // Going down, the end is the lower limit, so the tests are swapped. A bearing exactly on a
        // limit is still inside and gets its line.
        const bool outside = firstSigma > 0.0 ? (phi < start || phi > end)
                                              : (phi < end || phi > start);
        if (outside) return Start();
        AddRadialLine(m_geometry, circle, phi);
    }
}

// ---- Limit and Unlimit ----------------------------------------------------------------

CadStep LimitCircleCommand::Start() { return Next(m_pick.Start(m_geometry, m_tolerance)); }

CadStep LimitCircleCommand::OnInput(const CadEvent& event) { return Next(m_pick.OnInput(event)); }

// Waits for the nested pick as the division does, then limits the picked circle and starts over
// for the next one.
CadStep LimitCircleCommand::Next(CadStep step) {
    if (!step.IsDone() || step.Result() != kDone) return step;
    GCircle& circle = *m_pick->GetCircle();
    const double cx = circle.GetCentreX();
    const double cy = circle.GetCentreY();
    const double r = circle.GetRadius();
    const double s = m_pick->GetStart();
    const double e = m_pick->GetEnd();
    // The circle is erased while it still has its old limits; after SetLimits() the erase would
    // follow the new shape and leave parts of the old one on the screen.
    circle.Draw(kRasterErase);
    // The bearings become points on the circle itself, wherever the clicks were. Sine and cosine
    // repeat with every turn, so it does not matter whether a bearing was raised by one.
    circle.SetLimits(cx + r * std::sin(s), cy + r * std::cos(s), cx + r * std::sin(e),
                     cy + r * std::cos(e));
    circle.Draw(kRasterDraw);
    return Start();
}

CadStep UnlimitCircleCommand::Start() { return Pick(kUnlimitSelect); }

// One point is enough here. With no circle near it the pick simply goes on; otherwise the limits
// are removed and the next circle is asked for.
CadStep UnlimitCircleCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Remember(event);
    GCircle* circle = NearCircle(m_geometry, event.x, event.y, m_tolerance);
    if (!circle) return Pick();
    // As with limiting, erase first, change second, draw last.
    circle->Draw(kRasterErase);
    circle->ClearLimits();
    circle->Draw(kRasterDraw);
    return Start();
}

// ---- The store's modal forms ----------------------------------------------------------

int16_t GeometryObj::CircleByCentreRadius(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<CircleByCentreRadiusCommand>(*this, drawing, tolerance);
}

int16_t GeometryObj::CircleByCentreTangent(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<CircleByCentreTangentCommand>(*this, drawing, tolerance);
}

int16_t GeometryObj::CircleByTangentTangent(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<CircleByTangentTangentCommand>(*this, drawing, tolerance);
}

int16_t GeometryObj::CircleByThreePoints(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<CircleByThreePointsCommand>(*this, drawing, tolerance);
}

int16_t GeometryObj::ArcByCentreTwoPoints(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<ArcByCentreTwoPointsCommand>(*this, drawing, tolerance);
}

// mode is a CircleDivision value carried as an int16_t and is cast back without a check, so pass
// only values of that enum. The three methods below do so.
int16_t GeometryObj::DivideCircle(GraphicContainer& drawing, double tolerance, int16_t mode) {
    return RunNewCadCommand<DivideCircleCommand>(*this, &drawing, tolerance,
                                              static_cast<CircleDivision>(mode));
}

int16_t GeometryObj::DivideCircleEqualParts(GraphicContainer& drawing, double tolerance) {
    return DivideCircle(drawing, tolerance, int16_t(CircleDivision::EqualParts));
}

int16_t GeometryObj::DivideCircleEqualChords(GraphicContainer& drawing, double tolerance) {
    return DivideCircle(drawing, tolerance, int16_t(CircleDivision::EqualChords));
}

int16_t GeometryObj::DivideCircleEqualAngles(GraphicContainer& drawing, double tolerance) {
    return DivideCircle(drawing, tolerance, int16_t(CircleDivision::EqualAngles));
}

// Entry by angle and entry by chord share one command; the last argument is true for chords.
int16_t GeometryObj::DivideCircleByAngle(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<DivideCircleByEntryCommand>(*this, &drawing, tolerance, false);
}

int16_t GeometryObj::DivideCircleByChord(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<DivideCircleByEntryCommand>(*this, &drawing, tolerance, true);
}

// The drawing is not used, because neither limiting nor unlimiting snaps to points.
int16_t GeometryObj::LimitCircle(GraphicContainer& /*drawing*/, double tolerance) {
    return RunNewCadCommand<LimitCircleCommand>(*this, tolerance);
}

int16_t GeometryObj::UnlimitCircle(GraphicContainer& /*drawing*/, double tolerance) {
    return RunNewCadCommand<UnlimitCircleCommand>(*this, tolerance);
}

namespace {
// Runs the pick to its end and unpacks the result. Unless it ends with kDone the return is null
// and the output arguments keep their old values, so callers must check the pointer before reading
// them.
GCircle* PickedCircle(CirclePick& command, double& cx, double& cy, double& radius,
                      double& start, double& end) {
    if (RunCadCommand(command) != kDone) return nullptr;
    GCircle* circle = command.GetCircle();
    cx = circle->GetCentreX();
    cy = circle->GetCentreY();
    radius = circle->GetRadius();
    start = command.GetStart();
    end = command.GetEnd();
    return circle;
}
}  // namespace

// The command object lives only for this call, but the circle returned belongs to the store and
// outlasts it. The points are snapped, and the start comes back not below the end.
GCircle* GeometryObj::PickCircle(GraphicContainer& drawing, double tolerance, double& cx,
                                 double& cy, double& radius, double& start, double& end) {
    PickCircleCommand command(*this, &drawing, tolerance);
    return PickedCircle(command, cx, cy, radius, start, end);
}

// Takes the raw clicked directions: start and end may come back in either order.
GCircle* GeometryObj::PickCircleLimits(double tolerance, double& cx, double& cy, double& radius,
                                       double& start, double& end) {
    PickCircleLimitsCommand command(*this, tolerance);
    return PickedCircle(command, cx, cy, radius, start, end);
}
