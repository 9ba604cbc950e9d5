// Copies between drawings, the clipboard's cells, and the shift of the
// items anchored to a plan sheet.

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/ExactPointIndex.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"

namespace {

// The clipboard's window as a world window; none gives no cells.
bool SelectionWindow(const CadClipboard& clipboard, WorldWindow& window) {
    const ClipRect* rect = clipboard.GetSelectionRect();
    if (!rect) return false;
    window = {rect->GetLeft(), rect->GetTop(), rect->GetRight(), rect->GetBottom()};
    return true;
}

// Without a selection rectangle the result stays empty, and the callers still pass that empty set
// on to the clipboard.
void CollectSelectedCells(const CellMap& cells, const CadClipboard& clipboard,
                          CellRefMap& result) {
    WorldWindow window;
    if (SelectionWindow(clipboard, window)) GridCode::CollectCellsInWindow(cells, window, result);
}

// Values taken from a source vertex, so the shift is worked out on them and never touches the
// source drawing. The type stays 0 where the location has no Discrete point.
struct VertexCopy {
    double x = 0.0;
    double y = 0.0;
    uint8_t type = 0;
};

// A null location is skipped, which shortens the list; a line can thereby fall below the two
// vertices a copy needs.
void AddVertexCopy(const Location* location, std::vector<VertexCopy>& out) {
    if (!location) return;
    VertexCopy copy;
    location->GetXY(copy.x, copy.y);
    if (const auto* point = dynamic_cast<const Discrete*>(location->GetPointFeature()))
        copy.type = point->GetTypeCode();
    out.push_back(copy);
}

// How an anchor code (or a text role) moves an item with a shift.
bool AnchorOffset(uint8_t code, double dx, double dy, double& mx, double& my) {
    switch (code) {
        case kAnchorXY: mx = dx; my = dy; return true;
        case kAnchorY: mx = 0.0; my = dy; return true;
        case kAnchorX: mx = dx; my = 0.0; return true;
        default: return false;
    }
}

}  // namespace

// ---- Clipboard -------------------------------------------------------------

int16_t GraphicContainer::CopyWindow(CadClipboard& clipboard) {
    clipboard.SetContainer(this);
    CellRefMap cells;
    CollectSelectedCells(m_cells, clipboard, cells);
    clipboard.CopyWindowContents(cells);
    cells.clear();
    return 1;
}

// The cells are still chosen by the clipboard's selection rectangle, not by the polygon, so that
// rectangle has to be set before this call; the polygon is applied to the contents by the
// clipboard.
int16_t GraphicContainer::CopyPolygon(CadClipboard& clipboard, const PolygonGeometry& polygon) {
    clipboard.SetContainer(this);
    CellRefMap cells;
    CollectSelectedCells(m_cells, clipboard, cells);
    clipboard.CopyPolygonContents(cells, polygon);
    cells.clear();
    return 1;
}

int16_t GraphicContainer::CutWindow(CadClipboard& clipboard) {
    clipboard.SetContainer(this);
    CellRefMap cells;
    CollectSelectedCells(m_cells, clipboard, cells);
    clipboard.CutWindowContents(cells);
    cells.clear();
    return 1;
}

// ---- Feature copies ----------------------------------------------------------

int16_t GraphicContainer::CopyLine(const Linear& source) {
    return CopyLineShifted(source, 0.0, 0.0) ? 1 : 0;
}

int16_t GraphicContainer::CopyLineOffset(const Linear& source, double dx, double dy) {
    return CopyLineShifted(source, dx, dy) ? 1 : 0;
}

// Reads all source vertices first, then builds a plain Linear in this drawing, whatever kind of
// line the source was. The shift is subtracted: a vertex at x 105 with dx 100 lands at x 5.
// Passing an index replaces the grid lookup for shared points, and the caller must then keep using
// the same index for the whole batch. The result is null when fewer than two vertices are usable.
Linear* GraphicContainer::CopyLineShifted(const Linear& source, double dx, double dy,
                                          ExactPointIndex* places) {
    std::vector<VertexCopy> vertices;
    for (const Location* vertex : source.GetVertices()) AddVertexCopy(vertex, vertices);
    // A survey line has no vertices of its own: its stations are its ends.
    if (source.GetVertices().empty() && dynamic_cast<const SurveyLine*>(&source)) {
        Location* first = nullptr;
        Location* last = nullptr;
        if (source.GetEndPoints(first, last)) {
            AddVertexCopy(first, vertices);
            AddVertexCopy(last, vertices);
        }
    }
    // Tested before anything is allocated or filed, so a refused line leaves no stray points in
    // the drawing.
    if (vertices.size() < 2) return nullptr;
    auto* line = new Linear;
    for (VertexCopy& vertex : vertices) {
        vertex.x -= dx;
        vertex.y -= dy;
        // Only a point of this drawing at exactly the place is shared: a
        // copy never reaches into the view's overlays.
        Location* found = nullptr;
        if (places) {
            found = places->Find(vertex.x, vertex.y);
        } else if (const GridCode* cell = FindCell(GridCode::KeyOf(vertex.x, vertex.y))) {
            cell->FindPointNear(vertex.x, vertex.y, found, 0.0);
        }
        // Lines that met in the source meet in the copy through one shared location; the point
        // already there keeps its own type, and the copied type is dropped.
        if (found) {
            line->AppendVertex(found);
            continue;
        }
        Location* made = line->AppendLocation(vertex.type, nullptr, vertex.x, vertex.y);
        // Filed at once so later vertices can find it. In a ring (0, 0), (10, 0), (10, 10), (0, 0)
        // the last vertex then reuses the first one's location instead of making a second point
        // there.
        AddPoint(dynamic_cast<Discrete*>(made->GetPointFeature()));
        if (places) places->Add(vertex.x, vertex.y, made);
    }
    // The source's name is not carried over here; a caller that wants it sets it on the returned
    // line.
    line->SetObservedLineId(source.GetObservedLineId());
    line->SetLineClass(source.GetLineClass());
    line->SetTypeCode(source.GetTypeCode());
    line->SetColor(source.GetColor());
    // Comes after the loop, so the line is added with its full set of vertices.
    AddLine(line);
    return line;
}

int16_t GraphicContainer::CopyText(const GraphicText& source) {
    CopyTextShifted(source, 1.0, 0.0, 0.0);
    return 1;
}

int16_t GraphicContainer::CopyTextScaled(const GraphicText& source, double factor, double dx,
                                         double dy) {
    CopyTextShifted(source, factor, dx, dy);
    return 1;
}

// The factor changes only the height, not the position: a height of 2.5 with factor 2 becomes 5.
// The text is offset before it is added, so the drawing receives it at its final place.
GraphicText* GraphicContainer::CopyTextShifted(const GraphicText& source, double factor,
                                               double dx, double dy) {
    auto* text = new GraphicText;
    source.CopyTo(*text);
    text->SetHeight(static_cast<float>(source.GetHeight() * factor));
    if (dx != 0.0 || dy != 0.0) text->OffsetBy(dx, dy);
    AddText(text);
    return text;
}

// Points on lines with two or more vertices are left out because copying those lines already makes
// or shares their points. The lone ones are gathered first and created afterwards, outside the
// walk over the cells.
void GraphicContainer::CopyLonePointsTo(GraphicContainer& target, double dx, double dy) const {
    std::vector<const Discrete*> lone;
    for (const auto& [key, cell] : m_cells)
        cell->Points().ForEach([&](const Discrete* point) {
            // A line of one vertex is not copied: its point counts as lone.
            const auto& lines = point->GetAttachedLines();
            const bool onCopiedLine = std::any_of(lines.begin(), lines.end(), [](const Linear* l) {
                return l->GetVertices().size() >= 2;
            });
            if (point->GetLocation() && !onCopiedLine) lone.push_back(point);
            return true;
        });
    for (const Discrete* point : lone) {
        double x = 0.0;
        double y = 0.0;
        point->GetLocation(x, y);
        // The shift is subtracted as in CopyLineShifted, so lone points keep their position
        // relative to the copied lines.
        auto* copy = new Discrete(x - dx, y - dy);
        copy->SetTypeCode(point->GetTypeCode());
        copy->SetColor(point->GetColor());
        copy->SetWidth(point->GetWidth());
        copy->SetAnchorCode(point->GetAnchorCode());
        target.AddPoint(copy);
    }
}

// ---- Whole drawings ----------------------------------------------------------

int16_t GraphicContainer::CopyContentsTo(GraphicContainer& target) {
    return CopyFeaturesTo(target, false);
}

// Gives the target this drawing's id, extent, name, scale and flags, then copies lines, texts and
// lone points. What the target already holds is not removed. With keepOrigins the line names and
// the texts' maker and line number come along as well. Copying a drawing onto itself does nothing
// and still answers 1.
int16_t GraphicContainer::CopyFeaturesTo(GraphicContainer& target, bool keepOrigins) {
    if (&target == this) return 1;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    GetExtent(x1, y1, x2, y2);
    target.SetId(m_id);
    target.SetExtent(x1, y1, x2, y2);
    target.SetLabelled(m_labelled);
    target.SetDistanceScaling(m_distanceScaling);
    target.SetName(m_name);
    target.SetScale(GetScale());
    ExactPointIndex places(target);
    // A line or text can be listed in several cells. One fresh pass number, written to the lines'
    // draw stamp and the texts' visit stamp, makes sure each is copied at its first meeting only.
    const uint32_t pass = theWorkspace().NextDrawPass();
    for (const auto& [key, cell] : m_cells) {
        cell->Lines().ForEach([&](Linear* line) {
            if (line->GetDrawStamp() == pass) return true;
            Linear* copy = target.CopyLineShifted(*line, 0.0, 0.0, &places);
            if (copy && keepOrigins) copy->SetName(line->GetName());
            // Stamped even when no copy was made, so a line too short to copy is not tried again
            // in the next cell.
            line->SetDrawStamp(pass);
            return true;
        });
        cell->Texts().ForEach([&](GraphicText* text) {
            if (text->GetVisitStamp() == pass) return true;
            GraphicText* copy = target.CopyTextShifted(*text, 1.0, 0.0, 0.0);
            if (keepOrigins) {
                copy->SetMaker(text->GetMaker());
                copy->SetLineNumber(text->GetLineNumber());
            }
            text->SetVisitStamp(pass);
            return true;
        });
    }
    CopyLonePointsTo(target, 0.0, 0.0);
    return 1;
}

int16_t GraphicContainer::MergeOverlay(GraphicContainer& other, double dx, double dy) {
    if (&other == this) return 1;
    // Text heights are scaled by the ratio of the two drawings' scales: merging from scale 1000
    // into 500 gives 2, so a height of 2.5 becomes 5. The cast keeps the division from being cut
    // to a whole number.
    const double ratio = static_cast<double>(other.GetScale()) / GetScale();
    ExactPointIndex places(*this);
    const uint32_t pass = theWorkspace().NextDrawPass();
    for (const auto& [key, cell] : other.GetCells()) {
        cell->Lines().ForEach([&](Linear* line) {
            if (line->GetDrawStamp() == pass) return true;
            CopyLineShifted(*line, dx, dy, &places);
            line->SetDrawStamp(pass);
            return true;
        });
        cell->Texts().ForEach([&](GraphicText* text) {
            if (text->GetVisitStamp() == pass) return true;
            CopyTextScaled(*text, ratio, dx, dy);
            text->SetVisitStamp(pass);
            return true;
        });
    }
    // Called on the other drawing with this one as the target, using the same shift as for the
    // lines.
    other.CopyLonePointsTo(*this, dx, dy);
    return 1;
}

// ---- Anchored items -----------------------------------------------------------

int16_t GridCode::ShiftAnchoredItems(GraphicContainer& container, GridCode& scratch, double dx,
                                     double dy) {
    std::vector<int32_t> keys;
    for (Discrete* point : m_points.Items()) {
        double mx = 0.0;
        double my = 0.0;
        if (!point->GetLocation() || !AnchorOffset(point->GetAnchorCode(), dx, dy, mx, my))
            continue;
        // The lines leave their cells before any vertex of theirs moves.
        for (Linear* line : point->GetAttachedLines()) {
            // A line with two anchored ends is met twice. The second time one end has already
            // moved, so cells worked out then would no longer be the ones it is filed in; scratch
            // refusing the duplicate skips that.
            if (!scratch.m_lines.Add(line)) continue;
            container.GetLineCells(*line, keys);
            RemoveLineFromCells(container, line, keys);
        }
        RemovePoint(point);
        point->OffsetBy(mx, my);
        scratch.AddPoint(point);
    }
    for (GraphicText* text : m_texts.Items()) {
        double mx = 0.0;
        double my = 0.0;
        // For texts the role serves as the anchor code.
        if (!AnchorOffset(text->GetRole(), dx, dy, mx, my)) continue;
        container.GetTextCells(*text, keys);
        RemoveTextFromCells(container, text, keys);
        // A text is shifted only when scratch takes it for the first time, so one met again is not
        // moved twice.
        if (scratch.AddTextOnce(text)) text->OffsetBy(mx, my);
    }
    return 1;
}

void GridCode::ReindexCollectedTexts(GraphicContainer& container) {
    m_texts.ForEach([&](GraphicText* text) { return container.AddText(text), true; });
}

// Works in two phases: every cell gives up its anchored items first, and only then are they added
// back. Refiling during the walk could put a moved item into a cell still to come, where it would
// be shifted again.
void GraphicContainer::ShiftAnchoredItems(double dx, double dy) {
    GridCode scratch = GridCode::OwnedBy(m_id);
    // The cell pointers are copied out so that the walk does not iterate over the map itself while
    // items are being taken out of the cells.
    std::vector<GridCode*> cells;
    cells.reserve(m_cells.size());
    for (const auto& [key, cell] : m_cells) cells.push_back(cell.get());
    for (GridCode* cell : cells) cell->ShiftAnchoredItems(*this, scratch, dx, dy);
    scratch.Points().ForEach([&](Discrete* point) { return AddPoint(point), true; });
    scratch.Lines().ForEach([&](Linear* line) { return AddLine(line), true; });
    scratch.ReindexCollectedTexts(*this);
    // The items are back in the container by now, so scratch drops its lists before it goes out of
    // scope.
    scratch.ClearLists();
}

// The shift is half the difference between the opposite margins. With an area from x 0 to 100 and
// points at 10 and 50, the margins are 10 and 50, so dx is 20 and both would become 30.
int16_t GraphicContainer::CentrePlan(const Location& first, const Location& second) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    GetDrawingArea(x1, y1, x2, y2);
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    first.GetXY(ax, ay);
    second.GetXY(bx, by);
    // Each axis is sorted by itself, so any two opposite corners, in either order, give the same
    // box.
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    const double dx = ((x2 - bx) - (ax - x1)) / 2.0;
    const double dy = ((y2 - by) - (ay - y1)) / 2.0;
    MoveBy(dx, dy);
    // Uses the same dx and dy as the move before it, but reaches only items whose anchor code or
    // role names an axis.
    ShiftAnchoredItems(dx, dy);
    return 1;
}
