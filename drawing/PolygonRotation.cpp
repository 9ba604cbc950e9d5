// Turning the points and texts inside a polygon about a base point. The
// collected features wait in a scratch cell, out of the index, while the
// user tries bearings; only the confirmed turn is filed.

#include <cmath>
#include <unordered_set>

#include "compute/AngleMath.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/PolygonOperations.h"
#include "drawing/StationMarks.h"
#include "entry/InputProcessor.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"

namespace {

// Clockwise, as bearings grow: by the bearing and distance from the base.
void TurnAbout(double baseX, double baseY, double angle, double& x, double& y) {
    double bearing = 0.0;
    double distance = 0.0;
    BearingDistance(baseX, baseY, x, y, bearing, distance);
    double packed = 0.0;
    AddAnglesDms(bearing, angle, packed);
    PointFromBearingDistance(packed, distance, baseX, baseY, x, y);
}

// Each line on a collected point, once.
template <class Visit>
void ForEachLineOnCollected(const GridCode& scratch, Visit visit) {
    std::unordered_set<Linear*> seen;
    for (Discrete* point : scratch.Points().Items())
        for (Linear* line : point->GetAttachedLines())
            if (seen.insert(line).second) visit(line);
}

}  // namespace

void Discrete::RotateAbout(double baseX, double baseY, double angle) {
    double x = 0.0;
    double y = 0.0;
    if (!GetLocation(x, y)) return;
    TurnAbout(baseX, baseY, angle, x, y);
    MoveTo(x, y);
}

void GraphicText::RotateAbout(double baseX, double baseY, double angle) {
    double x = 0.0;
    double y = 0.0;
    GetPosition(x, y);
    TurnAbout(baseX, baseY, angle, x, y);
    SetPosition(x, y);
    // The drawn direction turns; the bearing of a text marked upside-down
    // is 180 degrees off it and turning that instead would flip the text.
    const uint8_t upsideDown = IsUpsideDown();
    double drawn = 0.0;
    MathAngleToBearing(GetAngle(), drawn);
    DmsToRadians(drawn);
    double packed = 0.0;
    AddAnglesDms(drawn, angle, packed);
    double turned = 0.0;
    BearingToMathAngle(packed, turned);
    SetAngle(turned);
    SetUpsideDown(upsideDown);
}

// ---- The drawing's part -------------------------------------------------------

void GraphicContainer::ShowCollected(const GridCode& scratch, int16_t mode) {
    for (Discrete* point : scratch.Points().Items()) {
        if (mode == kRasterDraw)
            point->Draw();
        else
            point->Erase();
    }
    ForEachLineOnCollected(scratch, [mode](Linear* line) {
        if (mode == kRasterDraw)
            line->Draw();
        else
            line->Erase();
    });
    for (GraphicText* text : scratch.Texts().Items()) text->Draw(mode);
}

void GraphicContainer::RestoreCollected(GridCode& scratch) {
    ShowCollected(scratch, kRasterErase);
    for (Discrete* point : scratch.Points().Items()) {
        double x = 0.0;
        double y = 0.0;
        point->GetLocation()->GetWorkXY(x, y);
        point->GetLocation()->SetXY(x, y);
        AddPoint(point);
    }
    for (GraphicText* text : scratch.Texts().Items()) {
        double x = 0.0;
        double y = 0.0;
        double angle = 0.0;
        text->GetReference(x, y, angle);
        text->SetPosition(x, y);
        // A turn keeps the upside-down mark: it is the one the text had.
        const uint8_t upsideDown = text->IsUpsideDown();
        text->SetAngle(angle);
        text->SetUpsideDown(upsideDown);
        AddText(text);
    }
    ShowCollected(scratch, kRasterDraw);
}

void GraphicContainer::ReindexRotated(GridCode& scratch) {
    for (Discrete* point : scratch.Points().Items()) AddPoint(point);
    ForEachLineOnCollected(scratch, [this](Linear* line) {
        RemoveLineEverywhere(line);
        AddLine(line);
    });
    for (GraphicText* text : scratch.Texts().Items()) AddText(text);
}

int16_t GraphicContainer::PolygonRotate(const PolygonGeometry& polygon, const CellRefMap& cells) {
    PolygonRotateCommand command(*this, polygon, cells);
    return RunCadCommand(command);
}

// ---- The command ----------------------------------------------------------------

PolygonRotateCommand::~PolygonRotateCommand() {
    // Dropped half way: everything goes back where it was.
    if (m_open) m_drawing.RestoreCollected(m_scratch);
    m_scratch.ClearLists();
    m_kept.ClearLists();
    // Everything is back in the drawing before a save held back runs.
    m_inHand.reset();
}

bool PolygonRotateCommand::FindBase(double x, double y) {
    // The nearer of the nearest turned point and the nearest kept one.
    const double tolerance = TheDrawingView().GetPickTolerance();
    Location* turned = nullptr;
    Location* kept = nullptr;
    m_scratch.FindPointNear(x, y, turned, tolerance);
    m_kept.FindPointNear(x, y, kept, tolerance);
    auto distance = [x, y](const Location* at) {
        double px = 0.0;
        double py = 0.0;
        at->GetXY(px, py);
        return std::hypot(px - x, py - y);
    };
    m_base = turned;
    if (kept && (!turned || distance(kept) < distance(turned))) m_base = kept;
    return m_base != nullptr;
}

void PolygonRotateCommand::Collect() {
    m_scratch.ClearLists();
    m_scratch.SetOwnerId(m_drawing.GetId());
    m_kept.ClearLists();
    m_kept.SetOwnerId(m_drawing.GetId());
    StationMarksLeftOut stations(m_drawing);
    std::vector<int32_t> keys;
    for (const auto& [key, cell] : m_cells) {
        for (Discrete* point : cell->Points().Items()) {
            double x = 0.0;
            double y = 0.0;
            if (!point->GetLocation(x, y) || m_polygon.ContainsPoint(x, y) != 1) continue;
            // A station mark stays on its station; it may still be the base.
            if (stations.Keeps(*point)) {
                m_kept.AddPoint(point);
                continue;
            }
            point->GetLocation()->SetWorkXY(x, y);
            if (cell->RemovePoint(point)) m_scratch.AddPoint(point);
        }
        for (GraphicText* text : cell->Texts().Items()) {
            if (!TextTouchesPolygon(*text, m_polygon)) continue;
            // Out of every cell it is filed in, not just those under the
            // polygon: it is filed again by its turned box.
            m_drawing.GetTextCells(*text, keys);
            GridCode::RemoveTextFromCells(m_drawing, text, keys);
            m_scratch.AddTextOnce(text);
            double x = 0.0;
            double y = 0.0;
            text->GetPosition(x, y);
            text->SetReference(x, y, text->GetAngle());
        }
    }
}

CadStep PolygonRotateCommand::Start() {
    m_inHand.emplace();
    Collect();
    m_open = true;
    theOutputDevice().SetStatusText(kPickRotationBasePrompt);
    return CadStep::Wait(PointRequest(CadInputKind::FreshPick));
}

CadStep PolygonRotateCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) {
        // Nothing has moved yet.
        for (Discrete* point : m_scratch.Points().Items()) m_drawing.AddPoint(point);
        for (GraphicText* text : m_scratch.Texts().Items()) m_drawing.AddText(text);
        m_scratch.ClearLists();
        m_open = false;
        m_inHand.reset();
        return CadStep::Finish(kFailed);
    }
    if (!FindBase(event.x, event.y)) return CadStep::Wait(PointRequest(CadInputKind::FreshPick));
    const Location* base = m_base;
    double baseX = 0.0;
    double baseY = 0.0;
    base->GetXY(baseX, baseY);
    const int16_t result = TurnUntilConfirmed(baseX, baseY);
    if (result == kDone && m_kept.Points().Count() > 0)
        theOutputDevice().SetStatusText(kStationMarksKept);
    m_scratch.ClearLists();
    m_kept.ClearLists();
    m_open = false;
    m_inHand.reset();
    return CadStep::Finish(result);
}

int16_t PolygonRotateCommand::TurnUntilConfirmed(double baseX, double baseY) {
    for (;;) {
        double bearing = 0.0;
        if (theInputProcessor().InputBearing(bearing) != kDone) {
            m_drawing.RestoreCollected(m_scratch);
            return kFailed;
        }
        // -1 is the dialog's quarter turn; a turn is always clockwise.
        if (bearing == -1.0) bearing = 90.0;
        bearing = std::fabs(bearing);
        DmsToRadians(bearing);
        m_drawing.ShowCollected(m_scratch, kRasterErase);
        Rotate(baseX, baseY, bearing);
        m_drawing.ShowCollected(m_scratch, kRasterDraw);
        if (theOutputDevice().ConfirmAreYouSure() == kYes) {
            m_drawing.ReindexRotated(m_scratch);
            return kDone;
        }
    }
}

void PolygonRotateCommand::Rotate(double baseX, double baseY, double angle) {
    for (Discrete* point : m_scratch.Points().Items()) point->RotateAbout(baseX, baseY, angle);
    for (GraphicText* text : m_scratch.Texts().Items()) text->RotateAbout(baseX, baseY, angle);
}
