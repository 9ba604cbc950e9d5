/*
 * Makes work lines in the geometry store from picked points and typed values, and limits, unlimits
 * or deletes elements already there. Each command is a small state machine: Start clears the stage
 * and prompts, OnInput takes one event, and the CadStep returned either waits for more or finishes
 * with an answer. An event that is not a point ends a picking command with that event's own
 * answer. Bearings and distances are asked for in the middle of an event, through the shared input
 * processor. After its work a command goes back to its first prompt, so one run can handle several
 * lines. The GeometryObj methods at the end wrap each command in a single call.
 */
#include "drawing/LineGeometryCommands.h"

#include <cmath>
#include <memory>

#include "compute/AngleMath.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "entry/InputProcessor.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"

namespace {

constexpr char kLocatePoint[] = "Locate The Point....";
constexpr char kLocateFirstPoint[] = "Locate First Point....";
constexpr char kLocateSecondPoint[] = "Locate Second Point....";
constexpr char kLocateFirstIntersect[] = "Locate First Intersect....";
constexpr char kLocateSecondIntersect[] = "Locate Second Intersect....";
constexpr char kLocateLine[] = "Locate A Line..";
constexpr char kLocateWorkLine[] = "Locate the Work line..";
constexpr char kWorkLineNotFound[] = "Work Line Not Found. Try Again..";
constexpr char kErrorInWorkLine[] = "Error in Work Line..";
constexpr char kLocateIntersectPoint[] = "Locate Intersect Point..";
constexpr char kSelectDirection[] = "Select Workline For Direction !";
// The -1 offered here is kRightAngleEntry, which OnDirection compares exactly.
constexpr char kOffsetBearing[] = "Input Bearing Of Work Line.. Right Angle = -1 ";
constexpr char kLocateFirstWorkline[] = "Locate the first workline..";
constexpr char kLocateSecondWorkline[] = "Locate the second workline..";
constexpr char kSetbackDistance[] = "Input Corner Setback Distance (End = ENTER)";
constexpr char kLocateFirstIntersectPoint[] = "Locate First Intersect Point..";
constexpr char kNumberOfParts[] = "Input Number Of Parts..";
constexpr char kPartsBearing[] = "Input Bearing Of Work Lines.. Right Angle = -1 ";
constexpr char kFirstLimit[] = "Locate the First Limiting Point..";
constexpr char kSecondLimit[] = "Locate the Second Limiting Point..";
constexpr char kUnlimit[] = "Locate Work Line To Unlimit..";
constexpr char kLocateToDelete[] = "Locate Work Line/Circle To Delete..";
constexpr char kFirstDeletePoint[] = "Locate First Point Of Delete Line....";
constexpr char kSecondDeletePoint[] = "Locate Second Point Of Delete Line....";
constexpr char kAreYouSure[] = "Are You Sure ?";

constexpr double kHalfPi = 1.5707963267948966;
// Below this a normal form has no usable length.
constexpr double kNoNormal = 1e-10;
// The bearing entry that asks for a right angle.
constexpr double kRightAngleEntry = -1.0;

OutputDevice& Device() { return theOutputDevice(); }

// A typed bearing in radians: an entry of -1 or less is east-west.
double TypedBearingOrEastWest(double entry) {
    // Bearings are measured from the y axis, with x by sine and y by cosine, so half pi runs along
    // x. There is no base line here to be at right angles to, which is why -1 means a fixed
    // direction. An entry of -5 gives the same result as -1.
    return entry <= kRightAngleEntry ? kHalfPi : DmsToRadiansValue(entry);
}

}  // namespace

// ---- Brg At Point ----------------------------------------------------------------

BearingAtPointCommand::BearingAtPointCommand(GeometryObj& geometry, GraphicContainer& drawing,
                                             double tolerance)
    : LocatePointsCommand(geometry, &drawing, tolerance,
                          {{kLocatePoint, GeoSnap::PointOrIntersection}}) {}

// Any answer but kDone from the bearing entry ends the command with that answer and adds no line.
CadStep BearingAtPointCommand::OnLocated() {
    double entry = 0.0;
    const int16_t answer = theInputProcessor().InputBearing(entry);
    if (answer != kDone) return CadStep::Finish(answer);
    m_geometry.AddWorkLineByBearing(m_x[0], m_y[0], TypedBearingOrEastWest(entry));
    return Restart();
}

// ---- Snap Two Point and Two Intersects --------------------------------------------

SnapTwoPointsCommand::SnapTwoPointsCommand(GeometryObj& geometry, GraphicContainer& drawing)
    : LocatePointsCommand(geometry, &drawing, 0.0,
                          {{kLocateFirstPoint, GeoSnap::Point},
                           {kLocateSecondPoint, GeoSnap::Point, 0}}) {}

CadStep SnapTwoPointsCommand::OnLocated() {
    m_geometry.AddWorkLineThroughPoints(m_x[0], m_y[0], m_x[1], m_y[1]);
    return Restart();
}

TwoIntersectsCommand::TwoIntersectsCommand(GeometryObj& geometry, GraphicContainer* drawing,
                                           double tolerance)
    : LocatePointsCommand(geometry, drawing, tolerance,
                          {{kLocateFirstIntersect, GeoSnap::Intersection},
                           {kLocateSecondIntersect, GeoSnap::Intersection, 0}}) {}

CadStep TwoIntersectsCommand::OnLocated() {
    m_geometry.AddWorkLineThroughPoints(m_x[0], m_y[0], m_x[1], m_y[1]);
    return Restart();
}

// ---- Fix On Line -------------------------------------------------------------------

CadStep FixOnLineCommand::Start() {
    Device().ShowStatus(kLocateLine);
    return Next(m_pick.Start(m_drawn));
}

CadStep FixOnLineCommand::OnInput(const CadEvent& event) { return Next(m_pick.OnInput(event)); }

// Start and OnInput both send the picker's step through here. An unfinished step goes out
// unchanged, so the next event comes back to the picker. A finished one either ends the command
// or, on kDone, gives the segment as x, y of one end and x, y of the other, and picking starts
// again.
CadStep FixOnLineCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return step;
    const auto& s = m_pick->GetSegment();
    m_geometry.AddWorkLineThroughPoints(s[0], s[1], s[2], s[3]);
    return Start();
}

// ---- Parallel Line -------------------------------------------------------------------

CadStep ParallelLineCommand::Start() {
    m_haveLine = false;
    return Pick(kLocateWorkLine);
}

// The first point chooses the line, the second the side on which the parallels go. A miss on the
// first keeps the command at that stage with a message.
CadStep ParallelLineCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Remember(event);
    if (!m_haveLine) {
        const GLine* line = NearWorkLine(event.x, event.y);
        if (!line) {
            Device().ShowStatus(kWorkLineNotFound);
            return Pick();
        }
        // Only the coefficients of a*x + b*y + c are kept for the next event, so the second stage
        // does not depend on the element still being in the store.
        line->GetNormalForm(m_a, m_b, m_c);
        m_haveLine = true;
        return PickFrom(event.x, event.y);
    }
    // With a and b both near zero there is no direction, and the root of e is a divisor below.
    // Such a line is refused before any distance is asked for.
    const double e = m_a * m_a + m_b * m_b;
    if (e < kNoNormal) {
        Device().ShowStatus(kErrorInWorkLine);
        return Start();
    }
    // Positive entries are running totals towards the side picked; a
    // negative one turns to the other side.
    double side = m_a * event.x + m_b * event.y + m_c >= 0.0 ? 1.0 : -1.0;
    // Entries of 10 and then 5 give totals of 10 and 15 on the side picked. A first entry of -4
    // followed by 3 gives 4 and then 7 on the opposite side, because the total is made positive
    // again after the turn.
    double total = 0.0;
    double d = 0.0;
    while (theInputProcessor().InputDistance(d) == kDone) {
        if (d < 0.0) side = -side;
        total += d;
        m_geometry.AddWorkLineFromNormalForm(m_a, m_b, m_c - side * std::fabs(total) / std::sqrt(e));
        if (d < 0.0) total = -total;
    }
    // Leaving the distance entry ends only this series of parallels; the command then asks for
    // another line.
    return Start();
}

// ---- Offset Intersect ---------------------------------------------------------------

CadStep OffsetIntersectCommand::Start() {
    m_haveIntersection = false;
    return Pick(kLocateIntersectPoint);
}

CadStep OffsetIntersectCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Remember(event);
    if (m_haveIntersection) return OnDirection(event.x, event.y);
    // Snap is given these fields to work on, so the raw pick goes in first. After a failed snap
    // the flag stays false and the next pick overwrites them.
    m_ix = event.x;
    m_iy = event.y;
    if (!Snap(GeoSnap::Intersection, m_ix, m_iy)) return Pick();
    m_haveIntersection = true;
    return PickFrom(m_ix, m_iy, kSelectDirection);
}

// The second pick chooses the arm of the intersection to measure along. Lines near the pick are
// tried in turn until one also passes through the intersection, so a neighbour that merely lies
// close is passed over. FindNextNear carries on the search begun by FindFirstNear, so no other
// search may come between them. With no such line the command finishes.
CadStep OffsetIntersectCommand::OnDirection(double qx, double qy) {
    const GLine* direction = nullptr;
    for (Geo* near = m_geometry.FindFirstNear(qx, qy, kSearchLines, m_tolerance); near;
         near = m_geometry.FindNextNear(kSearchLines)) {
        const auto* line = dynamic_cast<const GLine*>(near);
        if (line && line->PassesThrough(m_ix, m_iy)) {
            direction = line;
            break;
        }
    }
    if (!direction) return CadStep::Finish(kDone);
    double d = 0.0;
    const int16_t answer = theInputProcessor().InputDistance(d);
    if (answer != kDone) return CadStep::Finish(answer);
    // The sign is dropped because the side picked already says which way to go from the
    // intersection.
    d = std::fabs(d);
    // Moving the pick onto the line first makes theta run exactly along it, from the intersection
    // towards the pick. With the intersection at (100, 100), a pick to the east and d = 20, the
    // new line passes through (120, 100); an entry of -1 makes it run north-south.
    direction->ProjectPoint(qx, qy, 1);
    const double theta = BearingRadians(m_ix, m_iy, qx, qy);
    Device().ShowStatus(kOffsetBearing);
    double entry = 0.0;
    // Leaving the bearing starts over at the intersection, while leaving the distance above ends
    // the command.
    if (theInputProcessor().InputBearing(entry) != kDone) return Start();
    const double px = m_ix + d * std::sin(theta);
    const double py = m_iy + d * std::cos(theta);
    // Only exactly -1 means a right angle here; another negative entry is converted as a bearing,
    // unlike in TypedBearingOrEastWest.
    const double beta = entry == kRightAngleEntry ? theta + kHalfPi : DmsToRadiansValue(entry);
    m_geometry.AddWorkLineByBearing(px, py, beta);
    return Start();
}

// ---- Corner Set Back ------------------------------------------------------------------

CadStep CornerSetBackCommand::Start() {
    m_haveFirst = false;
    return Pick(kLocateFirstWorkline);
}

CadStep CornerSetBackCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Remember(event);
    const GLine* line = NearWorkLine(event.x, event.y);
    if (!m_haveFirst) {
        if (!line) return Pick();
        Device().Beep();
        // The line is copied, so it stays usable at the second pick whatever happens to the
        // store's element. The raw pick is kept beside it because it tells which arm of the corner
        // is meant.
        m_first = *line;
        m_x1 = event.x;
        m_y1 = event.y;
        m_haveFirst = true;
        return PickFrom(m_x1, m_y1, kLocateSecondWorkline);
    }
    // A miss on the second line keeps the first one and asks again.
    if (!line) return PickFrom(m_x1, m_y1);
    return OnSecond(*line, event.x, event.y);
}

// The picks, dropped onto their lines, give the bearings from the corner along the two arms, and
// the distance is measured along each. For a corner at (0, 0), picks at (50, 0) and (0, 30) and a
// setback of 5, the new line joins (5, 0) and (0, 5).
CadStep CornerSetBackCommand::OnSecond(const GLine& second, double x2, double y2) {
    double x1 = m_x1;
    double y1 = m_y1;
    m_first.ProjectPoint(x1, y1, 1);
    second.ProjectPoint(x2, y2, 1);
    double cx = 0.0, cy = 0.0, unusedX = 0.0, unusedY = 0.0;
    int16_t count = 0;
    // Lines that do not meet (parallel ones, or one line picked twice) have
    // no corner to set back from.
    if (!GeometryObj::Intersect(m_first, second, cx, cy, unusedX, unusedY, count)) {
        Device().ShowStatus(kErrorInWorkLine);
        return Start();
    }
    const double beta1 = BearingRadians(cx, cy, x1, y1);
    const double beta2 = BearingRadians(cx, cy, x2, y2);
    Device().ShowStatus(kSetbackDistance);
    double s = 0.0;
    const int16_t answer = theInputProcessor().InputDistance(s);
    if (answer != kDone) return CadStep::Finish(answer);
    m_geometry.AddWorkLineThroughPoints(cx + s * std::sin(beta1), cy + s * std::cos(beta1),
                                        cx + s * std::sin(beta2), cy + s * std::cos(beta2));
    return Start();
}

// ---- Equal Parts ------------------------------------------------------------------------

EqualPartsCommand::EqualPartsCommand(GeometryObj& geometry, GraphicContainer* drawing,
                                     double tolerance)
    : LocatePointsCommand(geometry, drawing, tolerance,
                          {{kLocateFirstIntersectPoint, GeoSnap::Intersection},
                           {kLocateSecondIntersect, GeoSnap::Intersection, 0}}) {}

CadStep EqualPartsCommand::OnLocated() {
    InputProcessor& input = theInputProcessor();
    Device().ShowStatus(kNumberOfParts);
    int16_t parts = 0;
    int16_t answer = input.InputNumberOfParts(parts);
    if (answer != kDone) return CadStep::Finish(answer);
    Device().ShowStatus(kPartsBearing);
    double entry = 0.0;
    answer = input.InputBearing(entry);
    if (answer != kDone) return CadStep::Finish(answer);
    const double x1 = m_x[0], y1 = m_y[0];
    const double dx = m_x[1] - x1, dy = m_y[1] - y1;
    // The right angle is taken to the line joining the two intersections.
    const double beta = entry == kRightAngleEntry
                            ? BearingRadians(x1, y1, m_x[1], m_y[1]) + kHalfPi
                            : DmsToRadiansValue(entry);
    // Dividing into n parts takes n - 1 lines, as the two ends get none: from (0, 0) to (90, 0) in
    // 3 parts, lines pass through (30, 0) and (60, 0). With fewer than 2 parts the loop is not
    // entered, so a count of zero is never divided by.
    for (int i = 1; i < parts; ++i)
        m_geometry.AddWorkLineByBearing(x1 + i * dx / parts, y1 + i * dy / parts, beta);
    return Restart();
}

// ---- Limit Line and Unlimit Line -----------------------------------------------------

CadStep LimitLineCommand::Start() {
    m_haveFirst = false;
    return Pick(kFirstLimit);
}

CadStep LimitLineCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Remember(event);
    if (m_haveFirst) return OnSecond(event.x, event.y);
    // The line found is only tested for here. The pick itself is kept, and OnSecond searches from
    // it again.
    if (!NearWorkLine(event.x, event.y)) return Pick();
    Device().Beep();
    m_x1 = event.x;
    m_y1 = event.y;
    m_haveFirst = true;
    return PickFrom(m_x1, m_y1, kSecondLimit);
}

CadStep LimitLineCommand::OnSecond(double x2, double y2) {
    // The search at the first pick is made afresh: what was kept of it may
    // not have lasted over the second pick.
    GLine* line = NearWorkLine(m_x1, m_y1);
    if (!line) return Start();
    // Near a crossing the first pick may be close to two lines, and the second pick decides
    // between them. One further candidate is tried; if it misses too, or is no line, the first one
    // is kept.
    if (!line->HitTest(x2, y2, m_tolerance)) {
        auto* next = dynamic_cast<GLine*>(m_geometry.FindNextNear(kSearchLines));
        if (next && next->HitTest(x2, y2, m_tolerance)) line = next;
    }
    double x1 = m_x1;
    double y1 = m_y1;
    // The picks need only be within tolerance, so both are dropped onto the line before they
    // become its ends.
    line->ProjectPoint(x1, y1, 1);
    line->ProjectPoint(x2, y2, 1);
    line->LimitTo(x1, y1, x2, y2);
    return Start();
}

CadStep UnlimitLineCommand::Start() { return Pick(kUnlimit); }

CadStep UnlimitLineCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Remember(event);
    if (GLine* line = NearWorkLine(event.x, event.y)) {
        Device().Beep();
        // The erase has to come before the clipping, while the line still has the ends it was
        // drawn with.
        line->Draw(kRasterErase);
        line->ClipToExtent();
        line->Draw(kRasterDraw);
    }
    return Start();
}

// ---- Delete Line -----------------------------------------------------------------------

CadStep DeleteElementCommand::Start() { return Pick(kLocateToDelete); }

CadStep DeleteElementCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Remember(event);
    // The search takes both kinds of element, so circles can be deleted here as well as lines.
    Geo* element = m_geometry.FindFirstNear(event.x, event.y, kSearchBoth, m_tolerance);
    if (!element) return Pick();
    OutputDevice& device = Device();
    device.Beep();
    // The element vanishes from the screen before the question, which shows the user what would
    // go. A yes removes it from the store and destroys it, since the ownership RemoveElement
    // returns is not kept; any other answer draws it again.
    DrawGeoElement(*element, kRasterErase);
    if (device.ConfirmAreYouSure() == kYes)
        m_geometry.RemoveElement(element);
    else
        DrawGeoElement(*element, kRasterDraw);
    return Start();
}

// ---- Intersect Delete ----------------------------------------------------------------

CadStep IntersectDeleteCommand::Start() {
    // The answer is reset here and not in AskFirst, so a "yes to all" holds for every further
    // delete line until the command is started anew.
    m_answer = kNo;
    return AskFirst();
}

CadStep IntersectDeleteCommand::AskFirst() {
    m_haveFirst = false;
    return Pick(kFirstDeletePoint);
}

CadStep IntersectDeleteCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(event.answer);
    Remember(event);
    if (!m_haveFirst) {
        m_x1 = event.x;
        m_y1 = event.y;
        m_haveFirst = true;
        return PickFrom(m_x1, m_y1, kSecondDeletePoint);
    }
    // The delete line is a real element of the store for the moment, limited to the stretch
    // between the picks so that elements beyond them are not crossed. It must be dropped on both
    // ways out, whether the walk went through or was stopped.
    GLine* deleteLine = m_geometry.AddWorkLineThroughPoints(m_x1, m_y1, event.x, event.y);
    if (!deleteLine) return AskFirst();
    deleteLine->LimitTo(m_x1, m_y1, event.x, event.y);
    const bool goOn = DeleteCrossedBy(*deleteLine);
    DropDeleteLine(*deleteLine);
    return goOn ? AskFirst() : CadStep::Finish(kFailed);
}

bool IntersectDeleteCommand::DeleteCrossedBy(GLine& deleteLine) {
    // The elements there were when the delete line was made: the walk must
    // not follow the list it removes from.
    std::vector<Geo*> walk;
    walk.reserve(m_geometry.GetElementCount());
    // The delete line is left out, or it could be removed while the walk still tests against it.
    for (const auto& element : m_geometry.GetElements())
        if (element.get() != &deleteLine) walk.push_back(element.get());
    OutputDevice& device = Device();
    Workspace& ws = theWorkspace();
    for (Geo* element : walk) {
        double x1, y1, x2, y2;
        int16_t count = 0;
        if (!GeometryObj::Intersect(*element, deleteLine, x1, y1, x2, y2, count) || count <= 0)
            continue;
        // Erased before the question, so that the user sees which of the crossed elements is being
        // asked about.
        DrawGeoElement(*element, kRasterErase);
        if (m_answer != kConfirmYesToAll) {
            // A dialog closed without an answer cancels.
            ws.SetConfirmationAnswer(kNo);
            device.ShowConfirmationText(kAreYouSure);
            m_answer = ws.GetConfirmationAnswer();
        }
        // A refusal stops the whole walk, not just this element. It is drawn again, those removed
        // earlier stay removed, and the command ends with kFailed.
        if (m_answer != kYes && m_answer != kConfirmYesToAll) {
            DrawGeoElement(*element, kRasterDraw);
            return false;
        }
        // The element is destroyed here. The walk holds each pointer once, so the ones still to
        // come are not affected.
        m_geometry.RemoveElement(element);
    }
    return true;
}

// Taking the ownership out lets the line leave the store first and still be erased from the
// screen. It is destroyed on return, so the caller's reference must not be used afterwards.
void IntersectDeleteCommand::DropDeleteLine(GLine& deleteLine) {
    const std::unique_ptr<Geo> taken = m_geometry.RemoveElement(&deleteLine);
    if (taken) DrawGeoElement(*taken, kRasterErase);
}

// ---- The store's modal forms --------------------------------------------------------

int16_t GeometryObj::BearingAtPoint(GraphicContainer& drawing, double tolerance) {
    // The drawing goes by reference to commands whose constructor requires one, and by address to
    // those that take a pointer.
    return RunNewCadCommand<BearingAtPointCommand>(*this, drawing, tolerance);
}

int16_t GeometryObj::SnapTwoPoints(GraphicContainer& drawing) {
    return RunNewCadCommand<SnapTwoPointsCommand>(*this, drawing);
}

int16_t GeometryObj::TwoIntersects(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<TwoIntersectsCommand>(*this, &drawing, tolerance);
}

int16_t GeometryObj::FixOnLine(GraphicContainer& drawing) {
    return RunNewCadCommand<FixOnLineCommand>(*this, drawing);
}

int16_t GeometryObj::ParallelLine(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<ParallelLineCommand>(*this, &drawing, tolerance);
}

int16_t GeometryObj::OffsetIntersect(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<OffsetIntersectCommand>(*this, &drawing, tolerance);
}

int16_t GeometryObj::CornerSetBack(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<CornerSetBackCommand>(*this, &drawing, tolerance);
}

int16_t GeometryObj::EqualParts(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<EqualPartsCommand>(*this, &drawing, tolerance);
}

int16_t GeometryObj::LimitLine(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<LimitLineCommand>(*this, &drawing, tolerance);
}

int16_t GeometryObj::UnlimitLine(GraphicContainer& drawing, double tolerance) {
    return RunNewCadCommand<UnlimitLineCommand>(*this, &drawing, tolerance);
}

int16_t GeometryObj::DeleteElement(double tolerance) {
    // Deleting looks only at the store's own elements, so no drawing is passed.
    return RunNewCadCommand<DeleteElementCommand>(*this, tolerance);
}

// No tolerance is needed, as elements are found by crossing the delete line and not by nearness to
// a pick.
int16_t GeometryObj::IntersectDelete() { return RunNewCadCommand<IntersectDeleteCommand>(*this); }
