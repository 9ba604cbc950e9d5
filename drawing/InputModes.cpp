/*
 * Enters points and lines into a drawing from the user's input and makes lines from construction
 * geometry inside a polygon. MakeInputModeCommand picks the machine for a code, and RunInputMode
 * or one of the modal forms runs it. Each machine passes events to an inner command and filters
 * the answer through its own Next, which lets unfinished steps through and acts only on the final
 * result. A feature stays with its builder while input runs and goes to the drawing on success, so
 * a broken-off entry has to be undone by the builder alone.
 */
#include "drawing/InputModes.h"

#include <algorithm>
#include <cmath>

#include "compute/PolygonGeometry.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/LineInput.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"

namespace {

bool IsSplineType(uint8_t type) {
    return type == kSplineLineType || type == kDashedSplineLineType;
}

// Where two work lines meet taken as unlimited lines: false when parallel.
// The same pair in either order gives the same point, bit for bit.
bool CrossingOf(const GLine& a, const GLine& b, double& x, double& y) {
    // Solves a x + b y + c = 0 for both lines by determinants. The lines x = 3 (1, 0, -3) and y =
    // 4 (0, 1, -4) give det = 1, x = 3 and y = 4. Swapping the lines negates the numerators and
    // det alike, so the quotients stay the same.
    double a1, b1, c1, a2, b2, c2;
    a.GetNormalForm(a1, b1, c1);
    b.GetNormalForm(a2, b2, c2);
    const double det = a1 * b2 - a2 * b1;
    // The finite test is needed besides the size test: a NaN determinant compares false with the
    // limit and would pass as a crossing.
    if (std::fabs(det) < 1e-12 || !std::isfinite(det)) return false;
    x = (b1 * c2 - b2 * c1) / det;
    y = (a2 * c1 - a1 * c2) / det;
    return std::isfinite(x) && std::isfinite(y);
}

// The point at a crossing: one of the drawing within 0.01, else a new one.
Location* PointAtCrossing(GraphicContainer& drawing, double x, double y) {
    // Both conditions must hold before the found point is used; otherwise a new one is made in the
    // current point type and handed to the drawing, so that a later crossing at the same place can
    // meet it in the lookup.
    Location* found = nullptr;
    if (drawing.GetOrCreatePointAt(x, y, found, kCrossingPointTolerance) == kFound && found)
        return found;
    auto* point = new Discrete(x, y);
    point->SetTypeCode(drawing.GetCurrentPointType());
    drawing.AddPoint(point);
    return point->GetLocation();
}

}  // namespace

// The caller owns the line until it releases it to a drawing.
std::unique_ptr<Linear> NewLineInCurrentStyle(const GraphicContainer& drawing) {
    auto line = std::make_unique<Linear>();
    line->SetTypeCode(drawing.GetCurrentLineType());
    line->SetColor(drawing.GetCurrentLineColor());
    line->SetWidth(drawing.GetCurrentLineWidth());
    return line;
}

// ---- Point -------------------------------------------------------------------

InputPointBuilder::InputPointBuilder(GraphicContainer& drawing) : m_drawing(drawing) {}

// Defined here because the header only forward-declares Discrete, and deleting the held point
// needs the full type.
InputPointBuilder::~InputPointBuilder() = default;

// The point must exist before the pick starts, because the pick works on it by reference.
CadStep InputPointBuilder::Start() {
    m_point = std::make_unique<Discrete>();
    m_point->SetTypeCode(m_drawing.GetCurrentPointType());
    m_point->SetColor(m_drawing.GetCurrentPointColor());
    return Next(m_pick.Start(*m_point));
}

CadStep InputPointBuilder::OnInput(const CadEvent& event) { return Next(m_pick.OnInput(event)); }

// Any final result but kDone frees the point and is reported as kAborted, whatever the pick
// answered. On success the drawing takes the point over, so m_point is empty at the end of both
// paths.
CadStep InputPointBuilder::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) {
        m_point.reset();
        return CadStep::Finish(kAborted);
    }
    m_drawing.AddPoint(m_point.release());
    return CadStep::Finish(kDone);
}

// ---- Lines -------------------------------------------------------------------

InputLineBuilder::InputLineBuilder(GraphicContainer& drawing, int16_t mode)
    : m_drawing(drawing), m_mode(mode) {}

InputLineBuilder::~InputLineBuilder() {
    // A builder dropped half-way leaves no line in its points' lists.
    if (m_line) Discard();
}

CadStep InputLineBuilder::Start() {
    m_line = NewLineInCurrentStyle(m_drawing);
    // The line is marked as in hand before the input command is built on it, so the mark covers
    // the whole time in which vertices can arrive.
    m_inHand.emplace(*m_line);
    switch (m_mode) {
    case kInputModeLineFromFirstPoint:
        m_input = std::make_unique<InputFromFirstPointCommand>(*m_line, m_drawing);
        break;
    case kInputModeTwoPointLine:
        m_input = std::make_unique<InputTwoPointCommand>(*m_line, m_drawing);
        break;
    // Takes kInputModePolyline and also any code not named above.
    default:
        // A spline is entered plain and becomes one once added.
        if (IsSplineType(m_drawing.GetCurrentLineType())) m_line->SetTypeCode(kNewLineType);
        m_input = std::make_unique<InputPolylineCommand>(*m_line, m_drawing);
        break;
    }
    return Next(m_input->Start());
}

CadStep InputLineBuilder::OnInput(const CadEvent& event) { return Next(m_input->OnInput(event)); }

// The order matters: the in-hand mark refers to the line and goes first, then the points drop the
// line from their lists, and only then is it freed. Freeing it earlier would leave the points with
// dangling pointers.
void InputLineBuilder::Discard() {
    m_inHand.reset();
    m_line->DetachFromPoints(1);
    m_line.reset();
}

// A kFailed from the inner command becomes kDone in mode 61 but stays kFailed in modes 60 and 62;
// other unsuccessful results pass through unchanged in every mode. The unfinished line is
// discarded in all these cases.
CadStep InputLineBuilder::Next(CadStep step) {
    if (!step.IsDone()) return step;
    const int16_t result = step.Result();
    if (result != kDone) {
        Discard();
        // The two-point line goes on with a new line after a missing second
        // point; its first point stays.
        if (m_mode == kInputModeTwoPointLine && result == kFailed) return CadStep::Finish(kDone);
        return CadStep::Finish(result);
    }
    // Once released, the line is no longer the destructor's to discard. The in-hand mark is lifted
    // only after the drawing has the line.
    Linear* line = m_line.release();
    m_drawing.AddLine(line);
    m_inHand.reset();
    // Only the polyline mode put a plain type in place of the spline, so only it restores the
    // type. The line is erased while still plain, so that the erasing matches what is on the
    // screen, and drawn again in the new type.
    if (m_mode == kInputModePolyline && IsSplineType(m_drawing.GetCurrentLineType())) {
        line->Erase();
        line->SetTypeCode(m_drawing.GetCurrentLineType());
        line->Draw();
    }
    return CadStep::Finish(kDone);
}

// ---- Lines from construction geometry inside a polygon -----------------------

std::vector<Linear*> GenerateLinesInPolygon(GraphicContainer& drawing,
                                            const PolygonGeometry& polygon) {
    // Borrowed pointers: the drawing's geometry keeps the work lines. Each one is handled in turn
    // as line a, so a crossing of two work lines is computed once for each of them and ends up in
    // both chains.
    std::vector<const GLine*> work;
    for (const auto& element : drawing.GetGeometry().GetElements())
        if (element && element->GetType() == kGeoLine)
            work.push_back(static_cast<const GLine*>(element.get()));
    std::vector<Linear*> made;
    std::vector<WorldPoint> crossings;
    for (const GLine* a : work) {
        crossings.clear();
        for (const GLine* b : work) {
            double x = 0.0;
            double y = 0.0;
            if (a == b || !CrossingOf(*a, *b, x, y)) continue;
            if (polygon.ContainsPoint(x, y) == 1) crossings.push_back({x, y, 0.0});
        }
        // A chain needs two ends; a single crossing gives no line.
        if (crossings.size() < 2) continue;
        std::sort(crossings.begin(), crossings.end(), [](const WorldPoint& p, const WorldPoint& q) {
            return p.x != q.x ? p.x < q.x : p.y < q.y;
        });
        for (size_t i = 1; i < crossings.size(); ++i) {
            Location* from = PointAtCrossing(drawing, crossings[i - 1].x, crossings[i - 1].y);
            Location* to = PointAtCrossing(drawing, crossings[i].x, crossings[i].y);
            // Three work lines through one place give no line of no length.
            if (from == to) continue;
            auto line = NewLineInCurrentStyle(drawing);
            line->AppendVertex(from);
            line->AppendVertex(to);
            line->Draw();
            // Noted before the release, which empties the unique_ptr. The drawing owns the line;
            // the returned list only refers to it.
            made.push_back(line.get());
            drawing.AddLine(line.release());
        }
    }
    return made;
}

CadStep AutoGeneratePolygonCommand::Start() { return Next(m_polygon.Start()); }

CadStep AutoGeneratePolygonCommand::OnInput(const CadEvent& event) {
    return Next(m_polygon.OnInput(event));
}

// Answers kFailed for every unfinished polygon, a cancelled one included, and kDone for a finished
// one even when no line came of it. The returned lines need no handling here, as they are already
// drawn and filed.
CadStep AutoGeneratePolygonCommand::Next(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kFailed);
    std::vector<double>& x = m_polygon->X();
    std::vector<double>& y = m_polygon->Y();
    const int16_t count = m_polygon->GetCount();
    PolygonGeometry polygon;
    polygon.AddEdges(x.data(), y.data(), count);
    GenerateLinesInPolygon(m_drawing, polygon);
    // The outline goes only after the lines are made, and the construction geometry is drawn last,
    // so that the erasing does not have the final say over the work lines on the screen.
    m_drawing.ErasePolygonOutline(x, y, count);
    m_drawing.GetGeometry().Draw(kRasterDraw);
    return CadStep::Finish(kDone);
}

// The three line modes share one builder, which gets the code as its mode. A new code needs a case
// here, or RunInputMode answers kFailed for it.
std::unique_ptr<CadCommand> MakeInputModeCommand(GraphicContainer& drawing, int16_t code) {
    switch (code) {
    case kInputModePoint: return std::make_unique<InputPointBuilder>(drawing);
    case kInputModeLineFromFirstPoint:
    case kInputModeTwoPointLine:
    case kInputModePolyline: return std::make_unique<InputLineBuilder>(drawing, code);
    case kInputModeGeometryInPolygon: return std::make_unique<AutoGeneratePolygonCommand>(drawing);
    default: return nullptr;
    }
}

// ---- The drawing's modal forms -------------------------------------------------

int16_t GraphicContainer::RunInputMode(int16_t code) {
    // Set before the machine is made, and left set even when the code has no builder.
    SetOperationCode(code);
    std::unique_ptr<CadCommand> command = MakeInputModeCommand(*this, code);
    return command ? RunCadCommand(*command) : static_cast<int16_t>(kFailed);
}

// The modal forms run the same machines as RunInputMode but do not set the operation code
// themselves.
int16_t GraphicContainer::InputPoint() {
    InputPointBuilder command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::InputLineByFirstPoint() {
    InputLineBuilder command(*this, kInputModeLineFromFirstPoint);
    return RunCadCommand(command);
}

int16_t GraphicContainer::InputTwoPointLine() {
    InputLineBuilder command(*this, kInputModeTwoPointLine);
    return RunCadCommand(command);
}

int16_t GraphicContainer::InputPolyline() {
    InputLineBuilder command(*this, kInputModePolyline);
    return RunCadCommand(command);
}

int16_t GraphicContainer::AutoGeneratePolygon() {
    AutoGeneratePolygonCommand command(*this);
    return RunCadCommand(command);
}

int16_t GraphicContainer::AddLabelTextAt(const std::string& text, double x, double y,
                                         int16_t font, float height, uint8_t colour) {
    // The look and place are complete before the label is drawn; the drawing takes it over
    // afterwards.
    auto* label = new GraphicText;
    label->SetText(text);
    label->SetAlignment(kAlignBottomLeft);
    label->SetPosition(x, y);
    label->SetFont(static_cast<uint16_t>(font));
    label->SetHeight(height);
    label->SetColour(colour);
    label->Draw(kRasterDraw);
    AddText(label);
    return kDone;
}
