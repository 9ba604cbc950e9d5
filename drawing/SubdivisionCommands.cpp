/*
 * Divides a picked boundary by a straight line so that the part cut off matches a required area,
 * and holds related area and distance commands. A pass picks the boundary, asks for the area and
 * runs a parallel or pivot search; trial lines are measured and compared with the workspace
 * tolerance, and the accepted one is added to the drawing. Commands are nested: an outer Next
 * hands on a waiting inner step, and reads the result of a finished one before it starts the
 * following stage. Inverted segments, rubber lines and outlines are temporary, so the ways out
 * have to take them away.
 */
#include "drawing/SubdivisionCommands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "compute/AngleMath.h"
#include "compute/RouteComputation.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/PenPalette.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

// Pen of the boundary edges: palette colour 1, solid, width code 10; of an
// accepted pivot line: solid, width code 5.
constexpr uint8_t kSetOutEdgeColour = 1;
constexpr int16_t kSetOutEdgeWidth = 10;
constexpr int16_t kSetOutLineWidth = 5;
constexpr int16_t kSetOutSolidPen = 0;
// Distance from a trial line (m) within which a corner lies on it, and the
// slack at the ends of the trial segment.
constexpr double kSetOutOnLine = 1e-8;
constexpr double kSetOutAlongSlack = 1e-12;

void DrawSetOutEdge(const WorldPoint& a, const WorldPoint& b) {
    OutputDevice& device = theOutputDevice();
    device.SetRasterMode(kRasterDraw);
    device.SetPen(PenIndexToColor(kSetOutEdgeColour, PaletteSurface::Paper), kSetOutSolidPen,
                  kSetOutEdgeWidth, 0);
    device.DrawLine(a.x, a.y, b.x, b.y);
}

void DrawSetOutEdges(std::span<const WorldPoint> boundary) {
    // Starting at 1 lets an empty or one-point boundary draw nothing. The ring is not closed here:
    // callers append the first point beforehand.
    for (std::size_t i = 1; i < boundary.size(); ++i) DrawSetOutEdge(boundary[i - 1], boundary[i]);
}

void ShowPointsSelected(std::size_t count) {
    theOutputDevice().SetStatusText(Format(kPointsSelected, static_cast<int>(count)));
}

WorldPoint SetOutPointOf(const Location* location) {
    WorldPoint point;
    location->GetXY(point.x, point.y);
    return point;
}

// The shoelace area of the corners, closed from the last back to the first.
double SetOutShoelaceArea(const std::vector<WorldPoint>& corners) {
    // For (0,0), (4,0), (4,3) the terms are 0, 0 and 12, which gives an area of 6. The sign of the
    // sum depends only on the direction of the corners and is dropped. A repeated corner adds a
    // zero term, so callers need not filter repeats.
    double sum = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const WorldPoint& p = corners[i == 0 ? corners.size() - 1 : i - 1];
        const WorldPoint& q = corners[i];
        sum += p.x * q.y - q.x * p.y;
    }
    return std::fabs(sum) / 2.0;
}

// The area of a closed boundary through the route computation of a lot.
double SetOutBoundaryArea(std::span<const WorldPoint> boundary) {
    // The points have to be in before the area is computed. They include the closing repeat of the
    // first corner, as the pick commands deliver it.
    RouteComputation lot(kRouteLot);
    for (const WorldPoint& p : boundary) lot.AddPolygonPoint(p.x, p.y);
    lot.ComputePolygonArea();
    lot.BuildLegsFromPolygon(0);
    return lot.GetArea();
}

// Where the trial line, between its end points, crosses the edge from v
// to w. An edge's start on the line counts, its end does not: a line
// through a corner crosses once there, on the edge that leaves it, however
// the rounding of the two edges falls (a pivot line always passes through
// the first corner).
bool SetOutCrossingOnEdge(const GLine& trial, const WorldPoint& v, const WorldPoint& w, double& x,
                    double& y) {
    // The signs of sv and sw tell on which side of the trial line the edge's ends lie; different
    // signs mean that the edge crosses it.
    double a = 0.0, b = 0.0, c = 0.0;
    trial.GetNormalForm(a, b, c);
    const double sv = a * v.x + b * v.y + c;
    const double sw = a * w.x + b * w.y + c;
    if (std::fabs(sv) <= kSetOutOnLine) {
        x = v.x;
        y = v.y;
    } else if (std::fabs(sw) > kSetOutOnLine && (sv < 0.0) != (sw < 0.0)) {
        // With sv = 3 and sw = -1, t is 0.75 and the crossing lies three quarters of the way from
        // v to w. The signs differ and neither value is near zero here, so the divisor cannot
        // vanish.
        const double t = sv / (sv - sw);
        x = v.x + t * (w.x - v.x);
        y = v.y + t * (w.y - v.y);
    } else {
        return false;
    }
    // Within the trial line's segment (the part inside the extent).
    const double ex = trial.GetX2() - trial.GetX1(), ey = trial.GetY2() - trial.GetY1();
    // This is the squared length, which suits the projection below: on a trial from (0,0) to
    // (10,0), a crossing at x = 12 gives 120 / 100 = 1.2 and is rejected. A trial shorter than
    // 1e-5 is refused, which also guards the division.
    const double length = ex * ex + ey * ey;
    if (length < 1e-10) return false;
    const double along = ((x - trial.GetX1()) * ex + (y - trial.GetY1()) * ey) / length;
    return along >= -kSetOutAlongSlack && along <= 1.0 + kSetOutAlongSlack;
}

}  // namespace

// ---- The area divider -----------------------------------------------------------------

int16_t MeasureDividedPart(std::span<const WorldPoint> boundary, const GLine& trial,
                           DividedPart& part) {
    // The part runs from the first crossing along the boundary to the second, and the trial line
    // closes it. For the square (0,0), (10,0), (10,10), (0,10), (0,0) cut at x = 4, the corners
    // become (4,0), (10,0), (10,10), (4,10) and the area is 60. The walk stops at the second
    // crossing, so later ones on a concave boundary are not looked at.
    part.corners.clear();
    part.area = 0.0;
    bool first = false;
    for (std::size_t k = 0; k + 1 < boundary.size(); ++k) {
        const WorldPoint& v = boundary[k];
        const WorldPoint& w = boundary[k + 1];
        GLine edge;
        // An edge that SetSegment refuses is passed over with its start corner. For a repeated
        // corner nothing is lost, since the next edge starts at the same place.
        if (!edge.SetSegment(v.x, v.y, w.x, w.y)) continue;
        if (first) part.corners.push_back(v);
        double ix = 0.0, iy = 0.0;
        if (!SetOutCrossingOnEdge(trial, v, w, ix, iy)) continue;
        if (!first) {
            first = true;
            part.x1 = ix;
            part.y1 = iy;
            part.corners.push_back({ix, iy, 0.0});
            continue;
        }
        part.x2 = ix;
        part.y2 = iy;
        part.corners.push_back({ix, iy, 0.0});
        part.area = SetOutShoelaceArea(part.corners);
        return 1;
    }
    // Fewer than two crossings leave the area at 0, but the corners and the first crossing may
    // already be filled in. Callers must go by the result before they read the part.
    return 0;
}

int16_t MeasurePivotPart(std::span<const WorldPoint> boundary, const GLine& trial,
                         DividedPart& part) {
    part.corners.clear();
    part.area = 0.0;
    // The smallest boundary accepted is a triangle: three corners and the repeat of the pivot.
    if (boundary.size() < 4) return 0;
    // The pivot's own edges meet the line only at the pivot (unless they
    // run along it): the other crossing lies on an edge between them. Its
    // side is never asked of the pivot, which the rounding of the line's
    // normal form puts on either side by a hair.
    const WorldPoint& pivot = boundary.front();
    part.x1 = pivot.x;
    part.y1 = pivot.y;
    part.corners.push_back(pivot);
    // In a triangle A, B, C, A this is 2, so only the edge from B to C is tried, and a crossing P
    // on it gives the part A, B, P. In a four-sided lot it is 3 and two edges are tried.
    const std::size_t last = boundary.size() - 2;  // the edge back to the pivot
    for (std::size_t k = 1; k < last; ++k) {
        const WorldPoint& v = boundary[k];
        const WorldPoint& w = boundary[k + 1];
        part.corners.push_back(v);
        double ix = 0.0, iy = 0.0;
        if (!SetOutCrossingOnEdge(trial, v, w, ix, iy)) continue;
        part.x2 = ix;
        part.y2 = iy;
        part.corners.push_back({ix, iy, 0.0});
        part.area = SetOutShoelaceArea(part.corners);
        return 1;
    }
    part.corners.clear();
    return 0;
}

// The crossing points are written as soon as the line cuts the boundary twice, even if the part is
// then refused. They describe an accepted line only when the result is 1.
int16_t AreaDivider(std::span<const WorldPoint> boundary, const GLine& trial, double required,
                    double& x1, double& y1, double& x2, double& y2) {
    DividedPart part;
    if (!MeasureDividedPart(boundary, trial, part)) return 0;
    x1 = part.x1;
    y1 = part.y1;
    x2 = part.x2;
    y2 = part.y2;
    return AreaDivider(part, required);
}

// The required area is a divisor and must not be zero; the pass makes sure it is positive before
// any search starts. The difference is in percent of the required area: 500 asked and 495 measured
// gives 1.0, and a part that is too large gives a negative value.
int16_t AreaDivider(const DividedPart& part, double required) {
    const double p = part.area;
    const double r = (required - p) / required * 100.0;
    // A part a hair above the area asked is no difference: 0.0%, not -0.0%.
    const double shown = NoNegativeZero(r, 1);
    OutputDevice& device = theOutputDevice();
    const std::string measured = Format("Area Divided %.3lf m sq !\nDiff %.3lf - %.3lf = %.1lf%%",
                                        p, required, p, shown);
    // The unrounded difference is compared, not the one shown. Outside the tolerance the user sees
    // the status text and is asked nothing, so a search can call this for trial after trial.
    if (std::fabs(r) > theWorkspace().GetSetOutTolerance()) {
        device.SetStatusText(measured + "   Press ESC Key To Stop !");
        return 0;
    }
    const std::string ask = measured + "\nAccept Line Computed ? ";
    device.SetStatusText(ask);
    // Both questions need a Yes. A refusal returns the same 0 as a part outside the tolerance, so
    // a caller that must tell the two apart has to measure the part itself, as the parallel search
    // does.
    if (device.AskYesNo(ask, "Ask") != kYes) return 0;
    const std::string sure = Format("Area Divided %.3lf m sq\nDiff %.3lf - %.3lf = %.1lf%%\nAre You Sure ? ",
                                    p, required, p, shown);
    return device.AskYesNo(sure, "Ask") == kYes ? 1 : 0;
}

// ---- Boundary of point features --------------------------------------------------------

CadStep PickBoundaryPointFeaturesCommand::Start() {
    m_boundary.clear();
    m_locations.clear();
    m_onFirst = true;
    return Next(m_first.Start(m_drawing));
}

CadStep PickBoundaryPointFeaturesCommand::OnInput(const CadEvent& event) {
    return Next(m_onFirst ? m_first.OnInput(event) : m_next.OnInput(event));
}

CadStep PickBoundaryPointFeaturesCommand::Next(CadStep step) {
    // A loop is used because a newly started pick may itself be done at once; the command returns
    // only when a pick waits or the boundary is concluded.
    while (step.IsDone()) {
        // A pick that ends without a point ends the boundary too. Conclude then closes it if there
        // are enough corners.
        if (step.Result() != kDone) return Conclude(false);
        Location* picked = m_onFirst ? m_first->GetPicked() : m_next->GetPicked();
        m_boundary.push_back(SetOutPointOf(picked));
        // The location itself is compared, not its coordinates, so a different point at the same
        // place does not close the boundary. Picking the first point twice in a row does close it,
        // and Conclude then rejects the single corner.
        if (!m_locations.empty() && picked == m_locations.front()) {
            // The first point again: the boundary is closed.
            TheDrawingView().Beep();
            m_locations.push_back(picked);
            ShowPointsSelected(m_boundary.size());
            return Conclude(true);
        }
        m_locations.push_back(picked);
        if (m_boundary.size() >= 2)
            DrawSetOutEdge(m_boundary[m_boundary.size() - 2], m_boundary.back());
        ShowPointsSelected(m_boundary.size());
        m_onFirst = false;
        const WorldPoint& last = m_boundary.back();
        step = m_next.Start(m_drawing, last.x, last.y);
    }
    return step;
}

CadStep PickBoundaryPointFeaturesCommand::Conclude(bool closed) {
    // A closing pick repeats the first point: three corners and the repeat.
    const std::size_t corners = m_boundary.size() - (closed ? 1 : 0);
    if (corners < 3) return CadStep::Finish(kFailed);
    // After this both lists end with their first entry, whichever way the picking ended, and they
    // stay the same length.
    if (!closed) {
        m_boundary.push_back(m_boundary.front());
        m_locations.push_back(m_locations.front());
    }
    // The closing edge has not been drawn during the picking, so the whole ring is drawn now.
    DrawSetOutEdges(m_boundary);
    return CadStep::Finish(kDone);
}

// ---- Boundary of positions ----------------------------------------------------------------

CadStep PickBoundaryPointsCommand::Start() {
    m_boundary.clear();
    theOutputDevice().SetStatusText(kBoundaryPointsPrompt);
    return Ask();
}

CadStep PickBoundaryPointsCommand::Ask() const {
    if (m_boundary.empty()) return CadStep::Wait(PointRequest(CadInputKind::GetPoint));
    const WorldPoint& last = m_boundary.back();
    return CadStep::Wait(RubberRequest(CadInputKind::FreshPickFrom, last.x, last.y));
}

CadStep PickBoundaryPointsCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return Conclude();
    double x = event.x;
    double y = event.y;
    // A point of the drawing is preferred. Failing that, the nearest intersection within the pick
    // tolerance is taken, and with neither the pick is dropped and the same request made again.
    if (m_drawing.PickPointCoordinates(x, y) != kDone) {
        double ix = 0.0, iy = 0.0;
        if (!m_drawing.GetGeometry().NearestIntersection(x, y, kSearchBoth,
                                                         TheDrawingView().GetPickTolerance(), ix, iy))
            return Ask();
        x = ix;
        y = iy;
        TheDrawingView().Beep();
        m_drawing.ShowCoordinates(x, y);
    } else {
        TheDrawingView().Beep();
    }
    // The comparison is exact, so it relies on a second pick of the first point yielding the very
    // same coordinates. The closing pick is not stored.
    if (!m_boundary.empty() && x == m_boundary.front().x && y == m_boundary.front().y) {
        theOutputDevice().Beep();
        return Conclude();
    }
    m_boundary.push_back({x, y, 0.0});
    if (m_boundary.size() >= 2) DrawSetOutEdge(m_boundary[m_boundary.size() - 2], m_boundary.back());
    ShowPointsSelected(m_boundary.size());
    return Ask();
}

CadStep PickBoundaryPointsCommand::Conclude() {
    // No closing repeat is in the list yet, so the size is the number of corners, unlike in the
    // point feature version, where the repeat has to be subtracted.
    if (m_boundary.size() < 3) return CadStep::Finish(kFailed);
    const WorldPoint first = m_boundary.front();
    if (m_boundary.back().x != first.x || m_boundary.back().y != first.y) m_boundary.push_back(first);
    DrawSetOutEdges(m_boundary);
    return CadStep::Finish(kDone);
}

// ---- The parallel search -------------------------------------------------------------------

ParallelDivisionSearch::ParallelDivisionSearch(SetOutBoundary boundary, double x1, double y1,
                                               double x2, double y2, double required)
    : m_boundary(std::move(boundary)), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_required(required) {}

// A search that is dropped halfway still clears its inverted lines from the screen.
ParallelDivisionSearch::~ParallelDivisionSearch() { TakeAway(); }

// Inverting a segment a second time restores the screen, so showing and hiding are the same call
// and the flag keeps them in pairs. The trial line must not change while it is shown, or the
// second call would invert a different segment.
void ParallelDivisionSearch::ShowTrial(bool shown) {
    if (m_trialShown == shown) return;
    TheDrawingView().InvertSegment(m_trial.GetX1(), m_trial.GetY1(), m_trial.GetX2(), m_trial.GetY2());
    m_trialShown = shown;
}

void ParallelDivisionSearch::TakeAway() {
    ShowTrial(false);
    if (m_baseShown) {
        TheDrawingView().InvertSegment(m_x1, m_y1, m_x2, m_y2);
        m_baseShown = false;
    }
}

void ParallelDivisionSearch::Abort() { TakeAway(); }

CadStep ParallelDivisionSearch::Start() {
    // Trial lines are clipped to the extent in view at the start, and crossings beyond the clipped
    // ends do not count. A boundary reaching out of the view can therefore fail to be cut twice.
    m_work.FitToViewExtent();
    // Two points that give no line end the search before anything has been inverted.
    if (!m_base.SetThroughPoints(m_x1, m_y1, m_x2, m_y2)) return CadStep::Finish(kFailed);
    TheDrawingView().InvertSegment(m_x1, m_y1, m_x2, m_y2);
    m_baseShown = true;
    return AskDirection();
}

CadStep ParallelDivisionSearch::AskDirection() {
    theOutputDevice().SetStatusText(kShowDirection);
    return CadStep::Wait(
        RubberRequest(CadInputKind::GetPointFrom, (m_x1 + m_x2) / 2.0, (m_y1 + m_y2) / 2.0));
}

CadStep ParallelDivisionSearch::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) {
        TakeAway();
        return CadStep::Finish(kFailed);
    }
    double a = 0.0, b = 0.0, c = 0.0;
    m_base.GetNormalForm(a, b, c);
    const double norm = a * a + b * b;
    if (norm < 1e-10) {
        theOutputDevice().SetStatusText("Error in Work Line..");
        return AskDirection();
    }
    // The sign tells on which side of the base line the user pointed, and the trials move that
    // way. A point on the line itself counts as the positive side.
    double side = a * event.x + b * event.y + c >= 0.0 ? 1.0 : -1.0;
    // The step is the required area's number divided by the number of steps, used as a distance.
    // The last trial thus has an offset equal to that number.
    const double step = m_required / kParallelSearchSteps;
    const double tolerance = theWorkspace().GetSetOutTolerance();
    // The trial line at an offset from the base line, shown in place of the
    // one before.
    auto place = [&](double offset) {
        // The old trial has to be hidden before m_trial is replaced, because hiding inverts the
        // segment m_trial holds.
        ShowTrial(false);
        const double d = std::sqrt(offset * offset / norm);
        m_trial = GLine();
        // With a base line y = 20 written as a = 0, b = 1, c = -20, an offset of 3 on the positive
        // side gives c = -23, the line y = 23.
        m_trial.SetFromNormalForm(a, b, c - side * d);
        m_trial.ClipTo(m_work);
        ShowTrial(true);
        ++m_trials;
    };
    // The divider's answer for the line in place: its question when the part
    // lies within the tolerance.
    auto divide = [&]() {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        if (!AreaDivider(m_boundary, m_trial, m_required, x1, y1, x2, y2)) return false;
        // The screen is cleared before the result is kept. The segment stored runs between the two
        // crossings, not along the whole clipped trial.
        TakeAway();
        m_segment = {x1, y1, x2, y2};
        return true;
    };
    // How far the part of the line in place is off the required area, in
    // percent; false when the line does not cut the boundary twice.
    auto measure = [&](double& percent) {
        DividedPart part;
        if (!MeasureDividedPart(m_boundary, m_trial, part)) return false;
        percent = (m_required - part.area) / m_required * 100.0;
        return true;
    };
    double offset = 0.0;
    // The last trial measured outside the tolerance, while the one after it
    // has not been refused within it. The first is a hair off the picked
    // line (on it, a side of the lot is no cut): the required area may lie
    // within the first step.
    if (step < 0.0) side = -side;
    bool before = false;
    double beforeOffset = step * 1e-3, beforePercent = 0.0;
    {
        GLine picked;
        picked.SetFromNormalForm(a, b, c - side * std::sqrt(beforeOffset * beforeOffset / norm));
        picked.ClipTo(m_work);
        DividedPart part;
        if (MeasureDividedPart(m_boundary, picked, part)) {
            beforePercent = (m_required - part.area) / m_required * 100.0;
            before = std::fabs(beforePercent) > tolerance;
        }
    }
    ActiveDrawingView& view = TheDrawingView();
    for (int k = 0; k < kParallelSearchSteps; ++k) {
        // A result of 0 from the poll is taken as the request to stop. It is asked at each trial
        // because the loop does not return to the input steps while it runs.
        if (view.PollEscapeKey() == 0) {
            TakeAway();
            return CadStep::Finish(kFailed);
        }
        offset += step;
        place(offset);
        // The divider goes first since it may end the search. Its 0 does not say why, so the line
        // is measured again below to separate no cut, refused and out of tolerance.
        if (divide()) return CadStep::Finish(kDone);
        double percent = 0.0;
        if (!measure(percent)) {
            before = false;
            continue;
        }
        if (std::fabs(percent) <= tolerance) {
            // Proposed and refused: the search goes on from here.
            before = false;
            continue;
        }
        // A positive difference means a part that is too small, a negative one a part that is too
        // large. For 100 required, parts of 90 and 115 give 10 and -15, so the wanted line lies
        // between the two offsets.
        if (before && (percent > 0.0) != (beforePercent > 0.0)) {
            // A step wider than the tolerance's window stepped over the
            // required area: look between the two trials, the next offset
            // where the area would be were it to grow evenly, keeping the
            // pair that still brackets it.
            double lowOffset = beforeOffset, lowPercent = beforePercent;
            double highOffset = offset, highPercent = percent;
            for (int i = 0; i < kParallelRefineSteps; ++i) {
                if (view.PollEscapeKey() == 0) {
                    TakeAway();
                    return CadStep::Finish(kFailed);
                }
                // Offsets 4 and 5 with differences 10 and -15 give 4 - 10 * 1 / -25 = 4.4. The two
                // differences keep opposite signs, so the divisor is not zero.
                double between = lowOffset - lowPercent * (highOffset - lowOffset) / (highPercent - lowPercent);
                // Halves the pair when the even guess creeps along one end.
                if (i % 2 == 1 || !(between > std::min(lowOffset, highOffset) &&
                                    between < std::max(lowOffset, highOffset)))
                    between = (lowOffset + highOffset) / 2.0;
                place(between);
                double inner = 0.0;
                if (!measure(inner)) break;
                if (std::fabs(inner) <= tolerance) {
                    // A line refused here ends the refinement, since further halving would only
                    // propose nearly the same line again.
                    if (divide()) return CadStep::Finish(kDone);
                    break;
                }
                // The end with the same sign is replaced, so the pair still encloses the required
                // area. An inner difference of 3 at 4.4 moves the low end from 4 to 4.4.
                if ((inner > 0.0) == (lowPercent > 0.0)) {
                    lowOffset = between;
                    lowPercent = inner;
                } else {
                    highOffset = between;
                    highPercent = inner;
                }
            }
            // Refused or not found: the steps go on past the pair.
            place(offset);
        }
        // This trial becomes the near end of the next pair, so an area that shrinks again further
        // on, as it can on an irregular lot, is still noticed.
        before = true;
        beforeOffset = offset;
        beforePercent = percent;
    }
    // Only the trial is hidden. The base line stays inverted, because the direction is asked again
    // from its middle.
    ShowTrial(false);
    // The whole run of steps found no line: said, and the side asked again.
    theOutputDevice().ShowMessageCaption(kNoLineFound, "Warning");
    return AskDirection();
}

// ---- Parallel setting out -------------------------------------------------------------------

CadStep ParallelSetOutCommand::Start() {
    theOutputDevice().SetStatusText(kSelectParallelLine);
    m_picking = true;
    return Next(m_side.Start(m_drawing));
}

CadStep ParallelSetOutCommand::OnInput(const CadEvent& event) {
    return Next(m_picking ? m_side.OnInput(event) : m_search->OnInput(event));
}

void ParallelSetOutCommand::Abort() {
    if (m_search) m_search->Abort();
}

// Two stages take turns here. A failed side pick ends the command, while a failed or cancelled
// search goes back to picking a side, so leaving from within a search takes a second cancel at the
// side pick.
CadStep ParallelSetOutCommand::Next(CadStep step) {
    while (step.IsDone()) {
        if (m_picking) {
            if (step.Result() != kDone) return CadStep::Finish(kFailed);
            const auto& s = m_side->GetSegment();
            m_search = std::make_unique<ParallelDivisionSearch>(m_boundary, s[0], s[1], s[2], s[3],
                                                                m_required);
            m_picking = false;
            step = m_search->Start();
            continue;
        }
        if (step.Result() == kDone) {
            // The segment has to be copied out before the reset destroys the search that holds it.
            m_segment = m_search->GetSegment();
            m_search.reset();
            return CadStep::Finish(kDone);
        }
        m_search.reset();
        theOutputDevice().SetStatusText(kTryAgain);
        m_picking = true;
        step = m_side.Start(m_drawing);
    }
    return step;
}

// ---- Pivot setting out -------------------------------------------------------------------------

CadStep PivotSetOutCommand::Track() const {
    const WorldPoint& pivot = m_boundary.front();
    return CadStep::Wait(RubberRequest(CadInputKind::TrackRubberLine, pivot.x, pivot.y));
}

CadStep PivotSetOutCommand::Start() {
    // Track and OnInput take the first corner without a test of their own, so an empty boundary
    // must be stopped here.
    if (m_boundary.empty()) return CadStep::Finish(kFailed);
    m_work.FitToViewExtent();
    TheDrawingView().StartRubberLine(m_boundary.front().x, m_boundary.front().y);
    return Track();
}

void PivotSetOutCommand::Abort() { TheDrawingView().EndRubberLine(); }

CadStep PivotSetOutCommand::OnInput(const CadEvent& event) {
    // An answer of 0 is measured just like a picked point, so the line can be tried while it is
    // being tracked. Other answers end the command, and the rubber line with it.
    if (event.answer != 0 && event.answer != kCadPoint) {
        TheDrawingView().EndRubberLine();
        return CadStep::Finish(kFailed);
    }
    const WorldPoint& pivot = m_boundary.front();
    double bearing = 0.0, distance = 0.0;
    BearingDistance(pivot.x, pivot.y, event.x, event.y, bearing, distance);
    theOutputDevice().SetStatusPane1Text(
        Format("Brg = %.4lf Dist = %3.lf", RadiansToDmsValue(bearing), distance));
    GLine trial;
    // A position that gives no line with the pivot, such as the pivot itself, is passed over and
    // the tracking goes on.
    if (!trial.SetThroughPoints(pivot.x, pivot.y, event.x, event.y)) return Track();
    trial.ClipTo(m_work);
    DividedPart part;
    if (!MeasurePivotPart(m_boundary, trial, part) || !AreaDivider(part, m_required))
        return Track();
    const double x1 = part.x1, y1 = part.y1, x2 = part.x2, y2 = part.y2;
    // The rubber line is ended before the accepted line is drawn in its place, once the user has
    // confirmed it.
    TheDrawingView().EndRubberLine();
    // Black, which a black screen draws white.
    OutputDevice& device = theOutputDevice();
    device.SetRasterMode(kRasterDraw);
    device.SetPen(0x000000, kSetOutSolidPen, kSetOutLineWidth, 0);
    device.DrawLine(x1, y1, x2, y2);
    m_segment = {x1, y1, x2, y2};
    return CadStep::Finish(kDone);
}

// ---- One pass of a subdivision --------------------------------------------------------------

CadStep SubdividePassCommand::Start() {
    m_searching = false;
    m_search.reset();
    return Next(m_boundary.Start(m_drawing));
}

CadStep SubdividePassCommand::OnInput(const CadEvent& event) {
    return Next(m_searching ? m_search->OnInput(event) : m_boundary.OnInput(event));
}

void SubdividePassCommand::Abort() {
    if (m_search) m_search->Abort();
    if (Outlined()) TheDrawingView().RedrawShown();
}

// The first edge is drawn with the second point, so two locations are the fewest that leave
// something on the screen to redraw.
bool SubdividePassCommand::Outlined() { return m_boundary->GetLocations().size() >= 2; }

CadStep SubdividePassCommand::Cancel() {
    if (Outlined()) TheDrawingView().RedrawShown();
    return CadStep::Finish(kFailed);
}

CadStep SubdividePassCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    // The same function serves both stages, and this flag tells whose result has arrived: the
    // search's here, the boundary pick's further down.
    if (m_searching) {
        if (step.Result() != kDone) return Cancel();
        // The casts rely on m_kind matching the class built below; a new kind has to be added in
        // both places.
        const auto& s = m_kind == Kind::Parallel
                            ? static_cast<ParallelSetOutCommand&>(*m_search).GetSegment()
                            : static_cast<PivotSetOutCommand&>(*m_search).GetSegment();
        m_drawing.AddTwoPointLine(s[0], s[1], s[2], s[3]);
        return CadStep::Finish(kDone);
    }
    if (step.Result() != kDone) return Cancel();
    const SetOutBoundary& boundary = m_boundary->GetBoundary();
    double required = 0.0;
    // The dialog is given the area of the whole boundary and hands back the part to cut off.
    // Cancelling it clears the outline, as a failed pick does.
    if (!TheDrawingView().RunAreaSetOutDialog(SetOutBoundaryArea(boundary), required)) return Cancel();
    // A required area of 0 or less has no step to search with.
    if (!(required > 0.0)) return Cancel();
    if (m_kind == Kind::Parallel)
        m_search = std::make_unique<ParallelSetOutCommand>(m_drawing, boundary, required);
    else
        m_search = std::make_unique<PivotSetOutCommand>(boundary, required);
    // Set before the search starts, because the search may be done at once and its result must not
    // be read as the boundary's.
    m_searching = true;
    return Next(m_search->Start());
}

CadStep SubdivisionCommand::Start() {
    m_pass = std::make_unique<SubdividePassCommand>(m_drawing, m_kind);
    return Next(m_pass->Start());
}

CadStep SubdivisionCommand::OnInput(const CadEvent& event) { return Next(m_pass->OnInput(event)); }

void SubdivisionCommand::Abort() {
    // The state is read before the pass is aborted, so that the window is redrawn once: by the
    // pass for its own outline, or below for outlines left by earlier passes.
    const bool outlined = m_pass && m_pass->Outlined();
    if (m_pass) m_pass->Abort();
    // The pass redraws the window when it drew an outline itself.
    if (m_outlined && !outlined) TheDrawingView().RedrawShown();
}

// Each successful pass is followed by a new one, and the command ends with the first pass that
// fails. It reports kFailed then even when lines have been added.
CadStep SubdivisionCommand::Next(CadStep step) {
    while (step.IsDone()) {
        if (step.Result() == kFailed) {
            // If the first pass succeeds and the second is left before its second point, the
            // second has nothing to redraw and the first one's outline is removed here.
            if (m_outlined && !m_pass->Outlined()) TheDrawingView().RedrawShown();
            return CadStep::Finish(kFailed);
        }
        // This has to be noted before the pass is replaced, since the new one starts without any
        // points.
        m_outlined = m_outlined || m_pass->Outlined();
        ++m_added;
        m_pass = std::make_unique<SubdividePassCommand>(m_drawing, m_kind);
        step = m_pass->Start();
    }
    return step;
}

// ---- Area of a boundary of positions ----------------------------------------------------------

CadStep AreaByBoundaryPointsCommand::Start() { return Next(m_pick.Start(m_drawing)); }

CadStep AreaByBoundaryPointsCommand::OnInput(const CadEvent& event) {
    return Next(m_pick.OnInput(event));
}

CadStep AreaByBoundaryPointsCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kFailed);
    RouteComputation lot(kRouteLot);
    for (const WorldPoint& p : m_pick->GetBoundary()) lot.AddPolygonPoint(p.x, p.y);
    lot.ComputePolygonArea();
    const double area = lot.GetArea();
    OutputDevice& device = theOutputDevice();
    device.SetStatusText(Format("Area = %.3lf m\xB2", area));
    if (area > 0.0) {
        // Any answer but No adds the label, unlike the distance label further down, which needs a
        // Yes.
        if (device.AskYesNo(Format("Area = %.3lf m\xB2\nLabel Area ?", area), "Ask") != kNo) {
            double x = 0.0, y = 0.0, bearing = 0.0;
            lot.GetPolygonCentre(x, y, bearing);
            m_drawing.AddAreaLabel(area, x, y, bearing);
        }
    } else {
        device.ShowMessage(Format("Area = %.3lf m\xB2\nInvalid Area !!", area));
    }
    return CadStep::Finish(kDone);
}

CadStep BoundaryPointsCommand::Start() {
    // Set before the inner command starts. Next clears it whenever the inner step is done, which
    // also covers a start that fails at once.
    m_query.Set();
    return Next(m_area.Start());
}

CadStep BoundaryPointsCommand::OnInput(const CadEvent& event) { return Next(m_area.OnInput(event)); }

CadStep BoundaryPointsCommand::Next(CadStep step) {
    if (step.IsDone()) m_query.Clear();
    return step;
}

// ---- View 2 Pts Brg/Dist ------------------------------------------------------------------

CadStep ViewTwoPointsCommand::Start() {
    m_onFirst = true;
    return Next(m_first.Start(m_drawing));
}

CadStep ViewTwoPointsCommand::AskSecond() const {
    return CadStep::Wait(RubberRequest(CadInputKind::FreshPickFrom, m_x, m_y));
}

CadStep ViewTwoPointsCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kFailed);
    m_first->GetPicked()->GetXY(m_x, m_y);
    m_onFirst = false;
    theOutputDevice().SetStatusText(kSelectSecondPoint);
    return AskSecond();
}

CadStep ViewTwoPointsCommand::OnInput(const CadEvent& event) {
    if (m_onFirst) return Next(m_first.OnInput(event));
    if (event.answer != kCadPoint) return CadStep::Finish(kFailed);
    double x = event.x, y = event.y;
    // A miss keeps the first point and asks for the second again.
    if (m_drawing.PickPointCoordinates(x, y) != kDone) return AskSecond();
    double bearing = 0.0, distance = 0.0;
    BearingDistance(m_x, m_y, x, y, bearing, distance);
    theOutputDevice().SetStatusPane1Text(
        Format("Brg  %8.4lf    Dist  %-10.3lf", RadiansToDmsValue(bearing), distance));
    // The command starts over after each pair, so it ends only when a pick fails or is cancelled.
    return Start();
}

// ---- Total Dist ---------------------------------------------------------------------------

// The line network is built from the job's lines as they are when the
// command starts, and let go when it ends.
TotalDistCommand::TotalDistCommand(GraphicContainer& drawing)
    : m_drawing(drawing), m_routes(std::make_unique<RouteComputation>(kRouteParseOnly)) {
    RouteComputation::ResetLineNetwork();
}

TotalDistCommand::~TotalDistCommand() { RouteComputation::ResetLineNetwork(); }

CadStep TotalDistCommand::Start() {
    theOutputDevice().SetStatusText(kTotalDistFirstPrompt);
    return AskFirst();
}

CadStep TotalDistCommand::AskFirst() {
    m_onFirst = true;
    return CadStep::Wait(PointRequest(CadInputKind::FreshPick));
}

CadStep TotalDistCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kFailed);
    double x = event.x, y = event.y;
    Station* station = nullptr;
    // A miss on the second pick also drops the first station, as AskFirst goes back to the
    // beginning.
    if (TheDrawingView().SnapToNearestStation(x, y, station) != 0 || !station) {
        theOutputDevice().SetStatusText(kTotalDistNoStation);
        return AskFirst();
    }
    if (m_onFirst) {
        m_first = station->GetName();
        m_x = x;
        m_y = y;
        m_onFirst = false;
        theOutputDevice().SetStatusText(kTotalDistSecondPrompt);
        return CadStep::Wait(RubberRequest(CadInputKind::FreshPickFrom, m_x, m_y));
    }
    return Measure(station->GetName());
}

CadStep TotalDistCommand::Measure(const std::string& second) {
    OutputDevice& device = theOutputDevice();
    std::string chain;
    if (!m_routes->SearchLineRoute(chain, m_first, second)) {
        device.SetStatusText(kLineRouteFailed);
        return AskFirst();
    }
    // The first station is put in front of the chain found: first station A and chain "B,C" give
    // "A,B,C", the list GetRouteSpan is asked to measure.
    const std::string route = Format("%s,%s", m_first.c_str(), chain.c_str());
    double x = 0.0, y = 0.0, bearing = 0.0, length = 0.0;
    // One call supplies both the length for the text and the position and bearing for its label.
    if (!m_routes->GetRouteSpan(route, x, y, bearing, length)) {
        device.SetStatusText(kRouteSpanFailed);
        return AskFirst();
    }
    const std::string text = Format(kTotalDistFormat, length);
    if (device.AskYesNo(Format("Total Distance For %s - %s\n(%s ) = %s\nLabel ?", m_first.c_str(),
                               second.c_str(), route.c_str(), text.c_str()),
                        "Confirmation") != kYes)
        return AskFirst();
    auto* label = new GraphicText;
    label->InitText(text, x, y, kTotalDistHeight);
    label->SetColour(kTotalDistColour);
    label->SetBearing(bearing);
    label->PlaceByKind(kTotalDistLabelKind, x, y);
    label->ShiftByPaperDistance(kTotalDistShiftMm, kShiftUpper);
    m_drawing.AddText(label);
    return AskFirst();
}

// ---- The drawing's forms ------------------------------------------------------------------

int16_t GraphicContainer::AddTwoPointLine(double x1, double y1, double x2, double y2) {
    // The line's vertices are the locations of these points themselves, so the line and its end
    // points share their positions.
    Discrete* first = AddPointAt(x1, y1);
    Discrete* second = AddPointAt(x2, y2);
    auto* line = new Linear;
    line->SetTypeCode(m_currentLineType);
    line->SetColor(m_currentLineColor);
    line->SetWidth(m_currentLineWidth);
    line->AppendVertex(first->GetLocation());
    line->AppendVertex(second->GetLocation());
    // Attached, the line bounds the figures the area commands walk.
    first->AttachLine(line);
    second->AttachLine(line);
    AddLine(line);
    // The points are drawn after the line so that they come out on top of it.
    line->Draw();
    first->Draw();
    second->Draw();
    return 1;
}

int16_t GraphicContainer::AreaByBoundaryPoints() {
    AreaByBoundaryPointsCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::SubdivideByParallelLine() {
    // This runs a single pass, whereas SubdivisionCommand repeats passes until one fails. The pass
    // lives on the stack, so it must be finished by the time RunCadCommand returns.
    SubdividePassCommand pass(*this, SubdividePassCommand::Kind::Parallel);
    return RunCadCommand(pass);
}

int16_t GraphicContainer::SubdivideByPivotBearing() {
    SubdividePassCommand pass(*this, SubdividePassCommand::Kind::Pivot);
    return RunCadCommand(pass);
}
