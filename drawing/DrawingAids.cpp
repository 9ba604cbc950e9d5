/*
 * Turns mouse picks and dialog entries into lines, marks and labels filed in the drawing. The
 * functions at the end each build a command on the stack and hand it to RunCadCommand; Start asks
 * for the first input, and OnInput takes one answer at a time until a step finishes with a result
 * code. Commands that work through a sub-command send its steps to Next, which returns unfinished
 * steps unchanged and acts on the finished one. New objects stay in unique_ptrs until they are
 * released to the drawing, so a cancelled command leaves nothing filed. Lines being built are
 * covered by a LineInHand, which must be lifted before its line is destroyed.
 */
#include "drawing/DrawingAids.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "compute/AngleMath.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/InputModes.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/StoneNum.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Paper millimetres at the drawing's scale.
double PaperToWorld(const GraphicContainer& drawing, double mm) {
    // At a scale of 500, 2 mm on paper become 2 * 500 / 1000 = 1.0 world unit.
    return mm * drawing.GetScale() / 1000.0;
}

void XYOf(const Location* location, double& x, double& y) {
    x = y = 0.0;
    // A null location gives (0, 0), so callers need no check of their own.
    if (location) location->GetXY(x, y);
}

std::unique_ptr<Linear> NewStyledLine(uint8_t type, uint8_t color) {
    auto line = std::make_unique<Linear>();
    line->SetTypeCode(type);
    line->SetColor(color);
    return line;
}

// The shaft: a two-point line of the arrow style through points found or
// made at both ends, filed; its tip.
Location* FileArrowShaft(GraphicContainer& drawing, double x1, double y1, double x2, double y2) {
    auto line = NewStyledLine(kArrowLineType, kArrowLineColor);
    line->AppendSnappedPoint(x1, y1);
    line->AppendSnappedPoint(x2, y2);
    line->DrawIncremental(nullptr);
    // The tip is read back from the line, as snapping may have found an existing point instead of
    // making one at (x2, y2). It has to be read before release() empties the pointer.
    Location* tip = line->GetVertices().back();
    drawing.AddLine(line.release());
    return tip;
}

// A head line from the tip to exactly (x, y): a head is shorter than the
// pick tolerance at most views, so snapping would fold it onto the tip.
void FileArrowHead(GraphicContainer& drawing, Location* tip, double x, double y) {
    auto line = NewStyledLine(kArrowLineType, kArrowLineColor);
    // The head starts at the shaft's own tip location, so both head lines and the shaft share one
    // point.
    line->AppendVertex(tip);
    line->AppendPointAt(drawing, 0, x, y);
    line->Draw();
    drawing.AddLine(line.release());
}

// A line dropped before it was filed lets go of its points.
void Release(std::unique_ptr<Linear>& line) {
    // Null is accepted, so a destructor may call this after the line was filed or already dropped.
    if (!line) return;
    line->DetachFromPoints(1);
    line.reset();
}

}  // namespace

// ---- Free Draw and Snap Grid -----------------------------------------------------

DigitizeLineCommand::DigitizeLineCommand(GraphicContainer& drawing, bool onGrid)
    : m_drawing(drawing), m_onGrid(onGrid) {}

// Covers a command destroyed in the middle of its input. The in-hand mark refers to the line and
// is lifted first. After Next has finished, both members are empty and nothing happens here.
DigitizeLineCommand::~DigitizeLineCommand() {
    m_inHand.reset();
    Release(m_line);
}

CadStep DigitizeLineCommand::Start() {
    m_line = NewLineInCurrentStyle(m_drawing);
    m_inHand.emplace(*m_line);
    // The grid line takes the pen width of a new feature.
    if (m_onGrid) m_line->SetWidth(kDefaultFeatureWidth);
    // The first step goes through Next as well, so a digitiser that finishes at once is filed or
    // dropped like any other.
    return Next(m_digitize.Start(*m_line, m_drawing, m_onGrid));
}

CadStep DigitizeLineCommand::OnInput(const CadEvent& event) {
    return Next(m_digitize.OnInput(event));
}

// A finished line is filed only if the digitiser succeeded and left at least two vertices; a
// single pick therefore ends as kFailed and its line is dropped.
CadStep DigitizeLineCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone || m_line->GetVertices().size() < 2) {
        m_inHand.reset();
        Release(m_line);
        return CadStep::Finish(kFailed);
    }
    // release() leaves m_line null, which keeps the destructor from touching the filed line. The
    // in-hand mark is lifted only once the drawing has the line.
    m_drawing.AddLine(m_line.release());
    m_inHand.reset();
    return CadStep::Finish(kDone);
}

// ---- VERT and Horz/Vert Line -------------------------------------------------------

CadStep ChainCommand::Start() { return Next(m_pick.Start(m_drawing)); }

CadStep ChainCommand::OnInput(const CadEvent& event) { return Next(m_pick.OnInput(event)); }

// Once the start point is picked, the whole chain runs inside this call, because its steps come
// from dialogs and not from further events. The chain's result becomes the command's result.
CadStep ChainCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kFailed);
    Location* start = m_pick->GetPicked();
    return CadStep::Finish(m_kind == Kind::Vertical ? Vertical(start) : HorzVert(start));
}

// Builds one line for the whole chain, moving only y. From (10, 20) with steps 5 and 3, points are
// asked for at (10, 20), (10, 25), (10, 25) and (10, 28), after the start vertex itself. The
// running position comes from the entered distances and is not read back from the snapped points.
int16_t ChainCommand::Vertical(Location* start) {
    auto line = NewLineInCurrentStyle(m_drawing);
    // Steps are asked in dialogs: never written half made meanwhile.
    std::optional<LineInHand> inHand(std::in_place, *line);
    line->AppendVertex(start);
    line->DrawIncremental(start);
    double x = 0.0;
    double y = 0.0;
    XYOf(start, x, y);
    int steps = 0;
    double distance = 0.0;
    while (TheDrawingView().InputShiftDistance(distance) == kDone) {
        // The end point is found again here, so each joint stands twice.
        line->AppendSnappedPoint(x, y);
        y += distance;
        line->AppendSnappedPoint(x, y);
        ++steps;
    }
    line->DrawIncremental(nullptr);
    // Cancelling the first dialog leaves a line with just its start vertex, which is dropped
    // instead of filed.
    if (steps == 0) {
        inHand.reset();
        Release(line);
        return kFailed;
    }
    Linear* filed = line.release();
    m_drawing.AddLine(filed);
    inHand.reset();
    return kDone;
}

// Unlike the vertical chain, each step files its own two-point line, so steps already entered stay
// when a later dialog is cancelled. Direction and distance live outside the loop and go into the
// next dialog with their last values.
int16_t ChainCommand::HorzVert(Location* start) {
    double x = 0.0;
    double y = 0.0;
    XYOf(start, x, y);
    int16_t direction = kDirectionHorizontal;
    double distance = 0.0;
    while (TheDrawingView().InputHorzVertDistance(distance, direction) == kDone) {
        auto line = NewLineInCurrentStyle(m_drawing);
        line->AppendSnappedPoint(x, y);
        // Codes other than horizontal move north. From (0, 0), 5 horizontal and then 3 vertical
        // file the lines (0, 0) to (5, 0) and (5, 0) to (5, 3).
        if (direction == kDirectionHorizontal)
            x += distance;
        else
            y += distance;
        line->AppendSnappedPoint(x, y);
        // The raw pointer is kept because the line is drawn after the drawing has taken it over.
        Linear* filed = line.release();
        m_drawing.AddLine(filed);
        filed->Draw();
        filed->DrawIncremental(nullptr);
    }
    // Ending the dialogs is the normal way out, so the result is kDone even if no step was
    // entered.
    return kDone;
}

// ---- Draw Arrow ------------------------------------------------------------------

CadStep DrawArrowCommand::Start() {
    theOutputDevice().SetStatusText(kArrowTailPrompt);
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint));
}

// The first point is the tail, the second the tip, told apart by m_haveTail. Nothing is filed
// before the tip is known, so a cancel at either pick leaves the drawing as it was.
CadStep DrawArrowCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kFailed);
    if (!m_haveTail) {
        m_haveTail = true;
        m_tailX = event.x;
        m_tailY = event.y;
        theOutputDevice().SetStatusText(kArrowTipPrompt);
        return CadStep::Wait(RubberRequest(CadInputKind::GetPointFrom, m_tailX, m_tailY));
    }
    const double tipX = event.x;
    const double tipY = event.y;
    Location* tip = FileArrowShaft(m_drawing, m_tailX, m_tailY, tipX, tipY);
    double theta = 0.0;
    double distance = 0.0;
    // The bearing runs from the tip back to the tail, so the head lines, 45 degrees to either
    // side, fold back along the shaft. With tail (0, 0), tip (10, 0) and scale 500, the bearing is
    // 270 degrees, the heads lie at 225 and 315, and they end near (9.29, -0.71) and (9.29, 0.71).
    BearingDistanceDms(tipX, tipY, m_tailX, m_tailY, theta, distance);
    // The bearing arrives in degrees, minutes and seconds; it is converted in place before radians
    // are added to it.
    DmsToRadians(theta);
    const double length = PaperToWorld(m_drawing, kArrowHeadMm);
    double left = theta - std::numbers::pi / 4.0;
    if (left < 0.0) left += kTwoPi;
    double right = theta + std::numbers::pi / 4.0;
    if (right > kTwoPi) right -= kTwoPi;
    for (const double bearing : {left, right})
        FileArrowHead(m_drawing, tip, tipX + length * std::sin(bearing),
                      tipY + length * std::cos(bearing));
    return CadStep::Finish(kDone);
}

// ---- Connection Line -----------------------------------------------------------------

ConnectionLineCommand::ConnectionLineCommand(GraphicContainer& drawing) : m_drawing(drawing) {}

// Same order as for a digitised line: the mark goes before the line it refers to.
ConnectionLineCommand::~ConnectionLineCommand() {
    m_inHand.reset();
    Release(m_line);
}

// The line must exist before the input starts, since the two-point input fills it directly.
CadStep ConnectionLineCommand::Start() {
    m_line = NewStyledLine(kConnectionLineType, kConnectionLineColor);
    m_inHand.emplace(*m_line);
    return Next(m_input.Start(*m_line, m_drawing));
}

CadStep ConnectionLineCommand::OnInput(const CadEvent& event) {
    return Next(m_input.OnInput(event));
}

CadStep ConnectionLineCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    // No vertex count is checked here: a kDone from the two-point input stands for both ends being
    // set.
    if (step.Result() != kDone) {
        m_inHand.reset();
        Release(m_line);
        return CadStep::Finish(kFailed);
    }
    // The pointer outlives the release because the label is built from the filed line.
    Linear* line = m_line.release();
    m_drawing.AddLine(line);
    m_inHand.reset();
    GraphicText labels;
    labels.SetHeight(TheDrawingView().GetLabelStyle().currentSize);
    labels.BuildLineLabel(*line, m_drawing);
    return CadStep::Finish(kDone);
}

// ---- Abutal --------------------------------------------------------------------------

CadStep AbuttalLineCommand::Start() { return Next(m_pick.Start(m_drawing)); }

// m_start tells the two phases apart: while it is null, events belong to the point pick;
// afterwards the next event is the direction.
CadStep AbuttalLineCommand::OnInput(const CadEvent& event) {
    if (!m_start) return Next(m_pick.OnInput(event));
    if (event.answer != kCadPoint) return CadStep::Finish(kFailed);
    double px = 0.0;
    double py = 0.0;
    XYOf(m_start, px, py);
    double bearing = 0.0;
    double distance = 0.0;
    BearingDistanceDms(px, py, event.x, event.y, bearing, distance);
    double ex = 0.0;
    double ey = 0.0;
    // The second pick gives only the bearing; its distance is not used. At a scale of 1000 the
    // line is 20 * 1000 / 1000 = 20 units long, however far away the pick was.
    PointFromBearingDistance(bearing, PaperToWorld(m_drawing, kAbuttalLengthMm), px, py, ex, ey);
    auto line = NewStyledLine(kArrowLineType, kAbuttalLineColor);
    line->AppendVertex(m_start);
    line->DrawIncremental(m_start);
    // The far end is a plain point whatever the current point type.
    const uint8_t pointType = m_drawing.GetCurrentPointType();
    // The type is switched around the making of the end point and put back below, so an exit added
    // in between must restore it too.
    m_drawing.SetCurrentPointType(0);
    line->AppendSnappedPoint(ex, ey);
    line->Draw();
    line->DrawIncremental(nullptr);
    Linear* filed = line.release();
    m_drawing.AddLine(filed);
    // The end location may carry no point feature or one of another class; the cast skips both.
    if (auto* end = dynamic_cast<Discrete*>(filed->GetVertices().back()->GetPointFeature()))
        end->SetAnchorCode(kAbuttalEndAnchor);
    m_drawing.SetCurrentPointType(pointType);
    return CadStep::Finish(kDone);
}

// Success does not finish the command here: the finished pick is turned into a wait for the
// direction, with a rubber line from the picked point.
CadStep AbuttalLineCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kFailed);
    m_start = m_pick->GetPicked();
    double x = 0.0;
    double y = 0.0;
    XYOf(m_start, x, y);
    return CadStep::Wait(RubberRequest(CadInputKind::GetPointFrom, x, y));
}

// ---- Clamp marks ---------------------------------------------------------------------

CadStep ClampMarksCommand::Start() { return CadStep::Wait(PointRequest(CadInputKind::FreshPick)); }

// Picks alternate between base and direction without end. A cancel is the only way out, so kFailed
// is returned even when marks were placed before it.
CadStep ClampMarksCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kFailed);
    if (!m_haveBase) {
        m_haveBase = true;
        m_baseX = event.x;
        m_baseY = event.y;
        return CadStep::Wait(RubberRequest(CadInputKind::FreshPickFrom, m_baseX, m_baseY));
    }
    m_haveBase = false;
    // The result is ignored: a mark the user declines simply leads on to the next base pick.
    m_drawing.PlaceClampMark(m_baseX, m_baseY, event.x, event.y);
    return CadStep::Wait(PointRequest(CadInputKind::FreshPick));
}

// ---- Stone number --------------------------------------------------------------------

StoneNumberCommand::StoneNumberCommand(GraphicContainer& drawing, StoneNumberRecord record)
    : m_drawing(drawing), m_record(std::move(record)) {}

// Defined here because the header only forward-declares GraphicText, and deleting through the
// unique_ptr needs the complete type.
StoneNumberCommand::~StoneNumberCommand() = default;

// The label is complete before the drag begins. The request refers to the text that m_text owns,
// so the text must live until the answer arrives.
CadStep StoneNumberCommand::Start() {
    auto numbers = std::make_unique<StoneNum>();
    numbers->SetNumbers(m_record.upper, m_record.lower);
    numbers->SetRadius(m_record.size);
    m_text = std::make_unique<GraphicText>();
    m_text->SetAttribute(std::move(numbers));
    m_text->SetHeight(kStoneNumberHeight);
    m_text->SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    m_text->PlaceByKind(kStoneNumberLabelKind, m_record.x, m_record.y);
    return CadStep::Wait(DragTextRequest(*m_text));
}

CadStep StoneNumberCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) {
        // The drag put the text back on screen: take it away with it.
        m_text->Draw(kRasterErase);
        m_text.reset();
        return CadStep::Finish(kFailed);
    }
    // Where the drag left it (the driver's drag has put it there already).
    m_text->SetPosition(event.x, event.y);
    // Drawn while m_text still owns it, as release() empties the pointer.
    m_text->Draw(kRasterDraw);
    m_drawing.AddText(m_text.release());
    return CadStep::Finish(kDone);
}

// ---- The drawing's operations ----------------------------------------------------------

int16_t GraphicContainer::DrawFreehand() {
    // The command's destructor runs on return and drops a line that was neither filed nor
    // cancelled.
    DigitizeLineCommand command(*this, false);
    return RunCadCommand(command);
}

int16_t GraphicContainer::DrawOnSnapGrid() {
    DigitizeLineCommand command(*this, true);
    return RunCadCommand(command);
}

int16_t GraphicContainer::DrawVerticalChain() {
    ChainCommand command(*this, ChainCommand::Kind::Vertical);
    return RunCadCommand(command);
}

int16_t GraphicContainer::DrawHorzVertChain() {
    ChainCommand command(*this, ChainCommand::Kind::HorzVert);
    return RunCadCommand(command);
}

int16_t GraphicContainer::DrawArrow() {
    DrawArrowCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::DrawConnectionLine() {
    ConnectionLineCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::DrawAbuttalLine() {
    AbuttalLineCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::PlaceClampMarks() {
    ClampMarksCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::PlaceStoneNumber(const StoneNumberRecord& record) {
    StoneNumberCommand command(*this, record);
    return RunCadCommand(command);
}

// Draws the symbol first and asks afterwards, so the user judges it on screen. At a scale of 500
// and a bearing of 90 degrees, the corner 8 mm north of the base is 4.0 units away and lands at
// (x1 + 4, y1).
int16_t GraphicContainer::PlaceClampMark(double x1, double y1, double x2, double y2) {
    const double theta = BearingRadians(x1, y1, x2, y2);
    const double unit = PaperToWorld(*this, 1.0);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    auto line = std::make_unique<Linear>();
    std::vector<std::unique_ptr<Discrete>> points;
    for (const WorldPoint& corner : kClampMarkCorners) {
        // Turned clockwise by the bearing: a corner's bearing from the base
        // grows by it, its distance stays.
        const double east = corner.x * unit;
        const double north = corner.y * unit;
        points.push_back(
            std::make_unique<Discrete>(x1 + east * c + north * s, y1 - east * s + north * c));
        // The line only refers to the location; the point itself is kept alive by the vector.
        line->AppendVertex(points.back()->GetLocation());
    }
    line->Draw();
    // On a refusal the vector frees the points when the function returns, after the line is gone.
    if (theOutputDevice().ConfirmAreYouSure() != kYes) {
        line->Erase();
        // The line goes first: the points' locations still list it.
        line.reset();
        return kFailed;
    }
    // Filing the line files its points in their cells, which own them.
    AddLine(line.release());
    // Gives up ownership without deleting. It must follow AddLine, since until then the vector is
    // the points' only owner.
    for (auto& point : points) point.release();
    return kDone;
}
