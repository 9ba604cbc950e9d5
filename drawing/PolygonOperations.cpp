// The polygon operations: the polygon input with its operation, and the
// operations on the points and texts inside a polygon.

#include "drawing/PolygonOperations.h"

#include <algorithm>
#include <unordered_set>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/StationMarks.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"

namespace {

bool PointInside(const Discrete& point, const PolygonGeometry& polygon) {
    double x = 0.0;
    double y = 0.0;
    return point.GetLocation(x, y) && polygon.ContainsPoint(x, y) == 1;
}

// A shown text whose box is known or can be measured.
bool TextTakesPart(GraphicText& text) {
    if (!text.IsShown()) return false;
    if (!text.IsExtentValid() && text.UpdateExtent() == 0) return false;
    return text.IsExtentValid();
}

// Counts corners only, so a narrow polygon that crosses the box between its corners gives 0.
int CornersInside(const GraphicText& text, const PolygonGeometry& polygon) {
    int inside = 0;
    for (const WorldPoint& corner : text.GetBox())
        if (polygon.ContainsPoint(corner.x, corner.y) == 1) ++inside;
    return inside;
}

// The operations take features out of the very lists they walk: each cell
// is walked over a copy of its list as it was when the cell was reached.
template <class Visit>
void ForEachPointInside(const CellRefMap& cells, const PolygonGeometry& polygon, Visit visit) {
    // A point without a location counts as outside and is passed over.
    for (const auto& [key, cell] : cells)
        for (Discrete* point : cell->Points().Items())
            if (PointInside(*point, polygon)) visit(*cell, point);
}

// A text can be filed in several cells and then comes up once for each of them; a visitor that
// must handle it once has to check that itself.
template <class Visit>
void ForEachText(const CellRefMap& cells, Visit visit) {
    for (const auto& [key, cell] : cells)
        for (GraphicText* text : cell->Texts().Items()) visit(*cell, text);
}

bool Confirmed() { return theOutputDevice().ConfirmAreYouSure() == kYes; }

}  // namespace

bool TextInsidePolygon(GraphicText& text, const PolygonGeometry& polygon) {
    // The box is read only after TextTakesPart has found or measured it, so the order of the two
    // tests matters.
    return TextTakesPart(text) && CornersInside(text, polygon) == 4;
}

bool TextTouchesPolygon(GraphicText& text, const PolygonGeometry& polygon) {
    return TextTakesPart(text) && CornersInside(text, polygon) > 0;
}

// ---- Selection ------------------------------------------------------------

PolygonSelection::PolygonSelection(const std::vector<double>& x, const std::vector<double>& y,
                                   int16_t count) {
    // A negative count becomes 0, and the count never runs past the shorter list: a count of 5
    // with 4 x values and 6 y values takes 4 points.
    const auto n = static_cast<int32_t>(std::min<size_t>(
        static_cast<size_t>(std::max<int16_t>(count, 0)), std::min(x.size(), y.size())));
    polygon.AddEdges(x.data(), y.data(), n);
    // With no points minmax_element would return the end iterator, which must not be read.
    if (n == 0) return;
    const auto [minX, maxX] = std::minmax_element(x.begin(), x.begin() + n);
    const auto [minY, maxY] = std::minmax_element(y.begin(), y.begin() + n);
    // The order is least x, greatest y, greatest x, least y: the points (0,0), (10,0), (10,5),
    // (0,0) give 0, 5, 10, 0.
    window = WorldWindow{*minX, *maxY, *maxX, *minY};
}

void PolygonSelection::SelectCells(const CellMap& cells) {
    selected.clear();
    GridCode::CollectCellsInWindow(cells, window, selected);
}

// ---- The command ------------------------------------------------------------

CadStep ApplyToPolygonCommand::Start() {
    // ApplyPolygonOperation gets no code as an argument but switches on the drawing's own, so the
    // code is stored there before the input starts.
    m_drawing.SetOperationCode(m_code);
    m_rotating = false;
    return AfterPolygon(m_polygon.Start());
}

// Once the polygon is in, the rotation still needs picks of its own; m_rotating says which of the
// two sub-commands gets the event.
CadStep ApplyToPolygonCommand::OnInput(const CadEvent& event) {
    if (m_rotating) return AfterRotation(m_rotate.OnInput(event));
    return AfterPolygon(m_polygon.OnInput(event));
}

// Passes an unfinished step back to the caller. Input that ends without a polygon finishes with
// kFailed and does not go through Done, so no outline is erased.
CadStep ApplyToPolygonCommand::AfterPolygon(CadStep step) {
    if (!step.IsDone()) return step;
    if (step.Result() != kDone) return CadStep::Finish(kFailed);
    // The points are moved into members because Done needs them to erase the outline, which for a
    // rotation happens several events later.
    m_x = std::move(m_polygon->X());
    m_y = std::move(m_polygon->Y());
    m_count = m_polygon->GetCount();
    if (m_code != kPolygonRotate) {
        // The result is dropped: the command finishes with kDone even when no cell lay under the
        // polygon or the user declined the question.
        m_drawing.ApplyPolygonOperation(m_x, m_y, m_count);
        return Done();
    }
    // PolygonRotateCommand keeps references to this polygon and these cells, so the selection must
    // stay in place until the rotation has ended.
    m_selection = std::make_unique<PolygonSelection>(m_x, m_y, m_count);
    m_selection->SelectCells(m_drawing.GetCells());
    if (m_selection->selected.empty()) return Done();
    m_rotating = true;
    return AfterRotation(m_rotate.Start(m_drawing, m_selection->polygon, m_selection->selected));
}

// An abandoned rotation also ends in Done: the outline is erased and the whole command still
// reports kDone.
CadStep ApplyToPolygonCommand::AfterRotation(CadStep step) {
    if (!step.IsDone()) return step;
    m_rotating = false;
    return Done();
}

CadStep ApplyToPolygonCommand::Done() {
    m_drawing.ErasePolygonOutline(m_x, m_y, m_count);
    m_selection.reset();
    return CadStep::Finish(kDone);
}

int16_t GraphicContainer::ApplyToPolygon(int16_t code) {
    ApplyToPolygonCommand command(*this, code);
    return RunCadCommand(command);
}

// Runs the operation whose code the drawing already holds, and returns kDone even when the polygon
// input was abandoned.
int16_t GraphicContainer::PolygonChangeTypes() {
    ApplyToPolygon(m_operationCode);
    return kDone;
}

int16_t GraphicContainer::TrimBlock() {
    ApplyToPolygon(kPolygonTrimBlock);
    return kDone;
}

int16_t GraphicContainer::AutoLabel() { return ApplyToPolygon(kPolygonAutoLabel); }

int16_t PreCompGraphic::AutoLabel() { return ApplyToPolygon(kPolygonAutoLabel); }

// ---- Dispatch ---------------------------------------------------------------

int16_t GraphicContainer::ApplyPolygonOperation(const std::vector<double>& x,
                                                const std::vector<double>& y, int16_t count) {
    if (count < 1 || x.empty() || y.empty()) return kFailed;
    PolygonSelection selection(x, y, count);
    selection.SelectCells(m_cells);
    const PolygonGeometry& polygon = selection.polygon;
    const CellRefMap& cells = selection.selected;

    // Labelling comes before the test for empty cells, because an overlay may have lines under the
    // polygon where this drawing has none.
    if (m_operationCode == kPolygonAutoLabel) {
        if (!cells.empty()) PolygonAutoLabelLines(polygon, cells);
        std::vector<GraphicContainer*> overlays;
        TheDrawingView().GetOverlays(overlays);
        for (GraphicContainer* overlay : overlays) {
            if (!overlay || overlay == this) continue;
            // The cells belong to one drawing, so each overlay needs its own selection from the
            // same points.
            PolygonSelection under(x, y, count);
            under.SelectCells(overlay->GetCells());
            if (!under.selected.empty()) PolygonAutoLabelLines(under.polygon, under.selected);
        }
        return kDone;
    }
    // Leaving here also spares the user a confirmation for an operation that has no cells to work
    // on.
    if (cells.empty()) return kFailed;

    switch (m_operationCode) {
    case kPolygonSetPointType: PolygonSetPointType(polygon, cells); break;
    case kPolygonSetLineType: PolygonSetLineType(polygon, cells); break;
    case kPolygonSetTextStyle: PolygonSetTextStyle(polygon, cells); break;
    case kPolygonMoveTexts:
        if (CadClipboard* clipboard = theWorkspace().GetClipboard()) {
            // The first polygon point becomes the reference point of the move. Without a clipboard
            // the collecting below does nothing, yet kDone is still returned.
            clipboard->SetReferencePoint(x.front(), y.front());
            const WorldWindow& w = selection.window;
            clipboard->SetSelectionRect(w.left, w.top, w.right, w.bottom);
        }
        PolygonCollectTextsToMove(polygon, cells);
        break;
    // ApplyToPolygonCommand runs the rotation itself and does not come here for it; a direct call
    // with this code runs the whole rotation, picks included, through PolygonRotate.
    case kPolygonRotate: PolygonRotate(polygon, cells); break;
    case kPolygonDeleteTexts:
        if (!Confirmed()) return kFailed;
        PolygonDeleteTexts(polygon, cells);
        break;
    case kPolygonSetTextRotation:
        if (!Confirmed()) return kFailed;
        PolygonSetTextRotation(polygon, cells);
        break;
    // Takes the polygon from the selection because PolygonTrimBlock wants it non-const, and the
    // local reference is const.
    case kPolygonTrimBlock: PolygonTrimBlock(selection.polygon, cells); break;
    default:
        if (!Confirmed()) return kFailed;
        PolygonDeletePoints(polygon, cells);
        break;
    }
    return kDone;
}

// ---- Points -----------------------------------------------------------------

namespace {
// Erases the point, detaches it from its lines and keeps it for undelete:
// the drawing shown keeps it, or the given one while none is shown.
void RemovePointForUndelete(GraphicContainer& drawing, Discrete* point) {
    GraphicContainer* shown = nullptr;
    Spatial::GetCurrentContainer(shown);
    point->EraseAndRemove();
    if (!shown) drawing.RememberDeleted(point, kDeletedPoint);
}
}  // namespace

int16_t GraphicContainer::PolygonDeletePoints(const PolygonGeometry& polygon,
                                              const CellRefMap& cells) {
    StationMarksLeftOut kept(*this);
    ForEachPointInside(cells, polygon, [this, &kept](GridCode& cell, Discrete* point) {
        // This test must come before RemovePoint, which would already have taken the station mark
        // out of its cell.
        if (kept.Keeps(*point)) return;
        // Only a point that really left the cell goes on to be erased and kept for undelete.
        if (cell.RemovePoint(point)) RemovePointForUndelete(*this, point);
    });
    kept.Report();
    return kDone;
}

int16_t GraphicContainer::PolygonSetPointType(const PolygonGeometry& polygon,
                                              const CellRefMap& cells) {
    ForEachPointInside(cells, polygon, [this](GridCode&, Discrete* point) {
        // The point is erased while it still has the type and colour it was drawn with, then drawn
        // again with the new ones.
        point->Erase();
        point->SetTypeCode(m_currentPointType);
        point->SetColor(m_currentPointColor);
        point->Draw();
    });
    return kDone;
}

int16_t GraphicContainer::PolygonSetLineType(const PolygonGeometry& polygon,
                                             const CellRefMap& cells) {
    // Lines are reached through their points, so a line without an attached point inside the
    // polygon is not looked at. One with both ends inside can come up from either end, each time
    // with the same type, colour and width.
    ForEachPointInside(cells, polygon, [this, &polygon](GridCode&, Discrete* point) {
        point->RetypeLinesInPolygon(polygon, m_currentLineType, m_currentLineColor,
                                    m_currentLineWidth);
    });
    return kDone;
}

int16_t GraphicContainer::PolygonTrimBlock(PolygonGeometry& polygon, const CellRefMap& cells) {
    StationMarksLeftOut kept(*this);
    ForEachPointInside(cells, polygon, [this, &polygon, &kept](GridCode& cell, Discrete* point) {
        if (kept.Keeps(*point) || !cell.RemovePoint(point)) return;
        // Trimming needs the point still attached to its lines; RemovePointForUndelete detaches
        // it, so it has to come last.
        if (!point->GetAttachedLines().empty()) point->TrimAttachedLines(polygon, *this);
        RemovePointForUndelete(*this, point);
    });
    kept.Report();
    return kDone;
}

// ---- Texts ------------------------------------------------------------------

int16_t GraphicContainer::PolygonDeleteTexts(const PolygonGeometry& polygon,
                                             const CellRefMap& cells) {
    // A text leaves every cell that holds it at once: the cells reached
    // later no longer list it.
    ForEachText(cells, [this, &polygon](GridCode& cell, GraphicText* text) {
        // The walk goes over a copy while Contains asks the live list, so a text no longer filed
        // in this cell is passed over before it is measured. All four corners must be inside: a
        // text across the boundary stays.
        if (!cell.Texts().Contains(text) || !TextInsidePolygon(*text, polygon)) return;
        DeleteText(text);
    });
    return kDone;
}

int16_t GraphicContainer::PolygonSetTextRotation(const PolygonGeometry& polygon,
                                                 const CellRefMap& cells) {
    const double bearing = theWorkspace().GetLastBearing();
    // A working cell for the turned texts. It stops a second turn of the same text and holds them
    // out of the drawing's cells until the walk is over.
    GridCode turned = GridCode::OwnedBy(m_id);
    std::vector<int32_t> keys;
    ForEachText(cells, [&](GridCode&, GraphicText* text) {
        if (turned.Texts().Contains(text) || !TextInsidePolygon(*text, polygon)) return;
        text->Draw(kRasterErase);
        // The cells are looked up before the bearing changes, since the turned box may lie over
        // others and the text would then stay behind in its old ones.
        GetTextCells(*text, keys);
        GridCode::RemoveTextFromCells(*this, text, keys);
        text->SetBearing(bearing);
        turned.AddTextOnce(text);
        text->Draw(kRasterDraw);
    });
    // Each text is filed by its turned box, and only then does the working cell let go of it.
    for (GraphicText* text : turned.Texts().Items()) AddText(text);
    turned.ClearLists();
    return kDone;
}

int16_t GraphicContainer::PolygonSetTextStyle(const PolygonGeometry& polygon,
                                              const CellRefMap& cells) {
    const Workspace& ws = theWorkspace();
    const ActiveDrawingView& view = TheDrawingView();
    const bool size = ws.GetTextSwitch(kShowChangeSize) == 1;
    const bool font = ws.GetTextSwitch(kShowChangeFont) == 1;
    // A new size gives new corners: each text's cells are taken before the
    // change, and it is filed again by its new box after the walk.
    std::vector<std::pair<GraphicText*, std::vector<int32_t>>> restyled;
    std::unordered_set<const GraphicText*> seen;
    ForEachText(cells, [&](GridCode&, GraphicText* text) {
        // Without the set, a text met again in another cell would have its cells taken a second
        // time, from the new box instead of the old one. One corner inside is enough here.
        if (seen.count(text) || !TextTouchesPolygon(*text, polygon)) return;
        seen.insert(text);
        std::vector<int32_t> keys;
        GetTextCells(*text, keys);
        restyled.emplace_back(text, std::move(keys));
        text->Draw(kRasterErase);
        if (size) text->SetHeight(view.GetLabelStyle().currentSize);
        // The colour goes with the font switch: a change of size alone leaves it as it was.
        if (font) {
            text->SetFont(static_cast<uint16_t>(view.GetCurrentFont()));
            text->SetColour(view.ColorToPenIndex(view.GetLabelStyle().textColour));
        }
        text->Draw(kRasterDraw);
    });
    for (auto& [text, keys] : restyled) ReindexText(text, keys);
    return kDone;
}

int16_t GraphicContainer::PolygonCollectTextsToMove(const PolygonGeometry& polygon,
                                                    const CellRefMap& cells) {
    CadClipboard* clipboard = theWorkspace().GetClipboard();
    if (!clipboard) return kFailed;
    GridCode& target = clipboard->GetCutCell();
    ForEachText(cells, [&](GridCode&, GraphicText* text) {
        // The cut cell itself serves as the record of texts already taken, so a text filed in
        // several cells is added once. One corner inside is enough.
        if (target.Texts().Contains(text) || !TextTouchesPolygon(*text, polygon)) return;
        target.AddText(text);
        // The text only disappears from the display here; this walk does not take it out of the
        // drawing's own cells.
        text->Draw(kRasterErase);
    });
    return kDone;
}
