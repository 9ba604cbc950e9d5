// The drawing clipboard: copies of a window or a polygon of a drawing, the
// originals a cut took out, and their placing and handing over.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "compute/PolygonGeometry.h"
#include "drawing/Discrete.h"
#include "drawing/StationMarks.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Attribute.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"

namespace {

// The vertices of a line: a survey line has none of its own, its stations
// are its ends.
// The line's own list where it has one, else its two ends put in `ends`.
const std::vector<Location*>& ClipboardLineVertices(const Linear& line,
                                                    std::vector<Location*>& ends) {
    ends.clear();
    if (!line.GetVertices().empty() || !dynamic_cast<const SurveyLine*>(&line))
        return line.GetVertices();
    Location* first = nullptr;
    Location* last = nullptr;
    if (line.GetEndPoints(first, last)) ends = {first, last};
    return ends;
}

std::vector<Location*> ClipboardLineVertices(const Linear& line) {
    std::vector<Location*> ends;
    return ClipboardLineVertices(line, ends);
}

// What copying points[i + n] reads, asked for by stages: the point, then
// its location.
void ClipboardPrefetchPoints(std::span<Discrete* const> points, size_t i) {
    if (i + 8 < points.size() && points[i + 8]) __builtin_prefetch(points[i + 8]);
    if (i + 4 < points.size() && points[i + 4]) __builtin_prefetch(points[i + 4]->GetLocation());
}

bool ClipboardInside(const ClipRect& rect, double x, double y) {
    return rect.ClassifyPoint(x, y) == kClipInside;
}

void ClipboardFileLine(GraphicContainer& drawing, Linear* line) {
    if (auto* survey = dynamic_cast<SurveyLine*>(line))
        drawing.AddSurveyLine(survey);
    else
        drawing.AddLine(line);
}

}  // namespace

CadClipboard::CadClipboard()
    : m_copyCell(new GridCode(GridCode::OwnedBy(0))), m_cutCell(new GridCode(GridCode::OwnedBy(0))) {}

CadClipboard::~CadClipboard() {
    // A cut never leaves its originals in neither the drawing nor a copy.
    if (m_modeCode == kClipboardMove && !m_committed) RestoreCut();
    if (!m_committed) DeleteCopies();
    m_copyCell->ClearLists();
    DropCutOriginals();
}

void CadClipboard::DeleteCopies() {
    GridCode& cell = *m_copyCell;
    for (Linear* line : cell.Lines().Items()) delete line;
    for (GraphicText* text : cell.Texts().Items()) delete text;
    for (Discrete* point : cell.Points().Items()) delete point;
    cell.ClearLists();
    m_copies.Clear();
    m_cutCopies.Clear();
}

void CadClipboard::DropCutOriginals() {
    GridCode& cut = *m_cutCell;
    // Committed originals of a drawing in no job store have no other owner.
    const bool owned = m_cutTaken && m_committed && m_container && !m_container->GetStore();
    if (owned) {
        for (Linear* line : cut.Lines().Items()) delete line;
        for (GraphicText* text : cut.Texts().Items()) delete text;
        for (Discrete* point : cut.Points().Items()) delete point;
    }
    cut.ClearLists();
}

void CadClipboard::SetSelectionRect(double x1, double y1, double x2, double y2) {
    if (!m_selection) m_selection = std::make_unique<ClipRect>();
    m_selection->SetFromCorners(x1, y1, x2, y2);
}

void CadClipboard::ScaleSelectionRect(double factor) {
    if (!m_selection) return;
    const ClipRect& r = *m_selection;
    const double cx = (r.GetLeft() + r.GetRight()) / 2.0;
    const double cy = (r.GetTop() + r.GetBottom()) / 2.0;
    const double hw = (r.GetRight() - r.GetLeft()) / 2.0 * factor;
    const double hh = (r.GetTop() - r.GetBottom()) / 2.0 * factor;
    SetSelectionRect(cx - hw, cy - hh, cx + hw, cy + hh);
}

bool CadClipboard::GetFrame(double& x1, double& y1, double& x2, double& y2) const {
    if (!m_selection) return false;
    x1 = m_destinationX;
    y1 = m_destinationY;
    x2 = x1 + std::fabs(m_selection->GetRight() - m_selection->GetLeft());
    y2 = y1 + std::fabs(m_selection->GetTop() - m_selection->GetBottom());
    return true;
}

bool CadClipboard::IsCutCopy(const Linear* line) const { return m_cutCopies.contains(line); }

// ---- Copies

Discrete* CadClipboard::NewPointCopy(double x, double y, uint8_t type, uint8_t colour) {
    auto* copy = new Discrete(x, y);
    copy->SetTypeCode(type);
    copy->SetColor(colour);
    m_copyCell->AddPoint(copy);
    return copy;
}

Discrete* CadClipboard::CopyOfLocation(const Location* source, double x, double y) {
    if (const size_t* found = m_copies.Find(source)) return reinterpret_cast<Discrete*>(*found);
    uint8_t type = 0;
    uint8_t colour = kPointColor;
    if (const Discrete* point = Discrete::Of(source->GetPointFeature())) {
        type = point->GetTypeCode();
        colour = point->GetColor();
    }
    Discrete* copy = NewPointCopy(x, y, type, colour);
    m_copies.Insert(source, reinterpret_cast<uintptr_t>(copy));
    return copy;
}

void CadClipboard::CopyPointIfInside(Discrete& point) {
    const Location* location = point.GetLocation();
    if (!location || !m_selection) return;
    double x = 0.0, y = 0.0;
    location->GetXY(x, y);
    if (ClipboardInside(*m_selection, x, y)) CopyOfLocation(location, x, y);
}

GraphicText* CadClipboard::CopyTextIfInside(GraphicText& text) {
    if (!m_selection || !m_seenTexts.Insert(&text, 0)) return nullptr;
    double x = 0.0, y = 0.0;
    text.GetPosition(x, y);
    if (!ClipboardInside(*m_selection, x, y)) return nullptr;
    auto* copy = new GraphicText;
    text.CopyTo(*copy);
    // A copy takes everything of the text: a label of the labelling is
    // still the labelling's, of the same line, so labelling again replaces
    // it with the rest instead of leaving it beside the new one.
    copy->SetMaker(text.GetMaker());
    copy->SetLineNumber(text.GetLineNumber());
    m_copyCell->AddText(copy);
    return copy;
}

Linear* CadClipboard::NewLineCopy(const Linear& line) {
    auto* copy = new Linear;
    copy->SetName(line.GetName());
    copy->SetObservedLineId(line.GetObservedLineId());
    copy->SetTypeCode(line.GetTypeCode());
    copy->SetColor(line.GetColor());
    copy->SetWidth(line.GetWidth());
    copy->SetFlag(line.GetFlag());
    m_copyCell->AddLine(copy);
    return copy;
}

void CadClipboard::CopyWholeLine(const Linear& line, const std::vector<Location*>& vertices) {
    Linear* copy = NewLineCopy(line);
    copy->ReserveVertices(vertices.size());
    for (const Location* vertex : vertices) {
        double x = 0.0, y = 0.0;
        vertex->GetXY(x, y);
        copy->AppendVertex(CopyOfLocation(vertex, x, y)->GetLocation());
    }
}

Linear* CadClipboard::CopySegment(const Linear& line, const Location* from, double x1, double y1,
                                  const Location* to, double x2, double y2) {
    Linear* copy = NewLineCopy(line);
    // A cut end is a bare new point of its own: it carries no mark. A piece
    // is no longer its job line: it answers its own bearing and length, in
    // the query and in every export, instead of the whole line's.
    auto end = [&](const Location* source, double x, double y) {
        if (source) return CopyOfLocation(source, x, y);
        m_cutCopies.Insert(copy, 0);
        copy->SetObservedLineId(0);
        return NewPointCopy(x, y, 0, kPointColor);
    };
    copy->AppendVertex(end(from, x1, y1)->GetLocation());
    copy->AppendVertex(end(to, x2, y2)->GetLocation());
    return copy;
}

int16_t CadClipboard::CopyLineInWindow(const Linear& line) {
    if (!m_selection || !m_seenLines.Insert(&line, 0)) return 0;
    std::vector<Location*> ends;
    const std::vector<Location*>& vertices = ClipboardLineVertices(line, ends);
    if (vertices.size() < 2 || std::count(vertices.begin(), vertices.end(), nullptr)) return 0;
    if (vertices.size() >= 3) {
        bool touches = false;
        for (size_t i = 0; i + 1 < vertices.size() && !touches; ++i) {
            double x1, y1, x2, y2;
            vertices[i]->GetXY(x1, y1);
            vertices[i + 1]->GetXY(x2, y2);
            touches = m_selection->ClipLine(x1, y1, x2, y2) == kClipInside;
        }
        if (!touches) return 0;
        CopyWholeLine(line, vertices);
        return 1;
    }
    double ax, ay, bx, by;
    vertices[0]->GetXY(ax, ay);
    vertices[1]->GetXY(bx, by);
    double x1 = ax, y1 = ay, x2 = bx, y2 = by;
    if (m_selection->ClipLine(x1, y1, x2, y2) != kClipInside) return 0;
    // An end still where it was lies inside and keeps its point.
    const Location* from = (x1 == ax && y1 == ay) ? vertices[0] : nullptr;
    const Location* to = (x2 == bx && y2 == by) ? vertices[1] : nullptr;
    CopySegment(line, from, x1, y1, to, x2, y2);
    return 1;
}

int16_t CadClipboard::CopyWindowContents(const std::map<int32_t, GridCode*>& cells) {
    if (!m_selection) return 0;
    // Each line and text is seen once at most: the tables take them all
    // without growing on the way.
    size_t lines = 0;
    size_t texts = 0;
    for (const auto& [key, cell] : cells) {
        if (!cell) continue;
        lines += cell->Lines().Count();
        texts += cell->Texts().Count();
    }
    m_seenLines.Reserve(m_seenLines.size() + lines);
    if (m_includeTexts) m_seenTexts.Reserve(m_seenTexts.size() + texts);
    for (const auto& [key, cell] : cells) {
        if (!cell) continue;
        // The features lie spread over memory: each is asked for a few
        // ahead of its turn.
        const std::span<Discrete* const> points = cell->Points().Slots();
        for (size_t i = 0; i < points.size(); ++i) {
            ClipboardPrefetchPoints(points, i);
            if (points[i]) CopyPointIfInside(*points[i]);
        }
        const std::span<Linear* const> lines = cell->Lines().Slots();
        for (size_t i = 0; i < lines.size(); ++i) {
            Linear::PrefetchAhead(lines, i);
            if (lines[i]) CopyLineInWindow(*lines[i]);
        }
        if (m_includeTexts)
            cell->Texts().ForEach([&](GraphicText* text) { return CopyTextIfInside(*text), true; });
    }
    return 1;
}

int16_t CadClipboard::CopyPolygonContents(const std::map<int32_t, GridCode*>& cells,
                                          const PolygonGeometry& polygon) {
    // The crossing search keeps no state between calls.
    auto& edges = const_cast<PolygonGeometry&>(polygon);
    std::vector<Discrete*> inside;
    for (const auto& [key, cell] : cells) {
        if (!cell) continue;
        cell->Points().ForEach([&](Discrete* point) {
            double x = 0.0, y = 0.0;
            if (point->GetLocation(x, y) && polygon.ContainsPoint(x, y)) {
                CopyOfLocation(point->GetLocation(), x, y);
                inside.push_back(point);
            }
            return true;
        });
    }
    auto in = [&](const Location* v) {
        double x, y;
        v->GetXY(x, y);
        return polygon.ContainsPoint(x, y) != 0;
    };
    // Each segment with an end inside: whole when both are, else the part
    // up to the polygon's edge.
    for (Discrete* point : inside) {
        for (Linear* line : point->GetAttachedLines()) {
            if (!m_seenLines.Insert(line, 0)) continue;
            const std::vector<Location*> vertices = ClipboardLineVertices(*line);
            for (size_t i = 0; i + 1 < vertices.size(); ++i) {
                const Location* a = vertices[i];
                const Location* b = vertices[i + 1];
                if (!a || !b) continue;
                const bool ina = in(a), inb = in(b);
                double ax, ay, bx, by;
                a->GetXY(ax, ay);
                b->GetXY(bx, by);
                if (ina && inb) {
                    CopySegment(*line, a, ax, ay, b, bx, by);
                } else if (ina || inb) {
                    // From the outside end to the first crossing.
                    double cx = ina ? bx : ax, cy = ina ? by : ay;
                    if (!edges.SegmentCrossesEdge(cx, cy, ina ? ax : bx, ina ? ay : by)) continue;
                    if (ina)
                        CopySegment(*line, a, ax, ay, nullptr, cx, cy);
                    else
                        CopySegment(*line, nullptr, cx, cy, b, bx, by);
                }
            }
        }
    }
    if (m_includeTexts && m_selection)
        for (const auto& [key, cell] : cells)
            if (cell)
                cell->Texts().ForEach([&](GraphicText* text) { return CopyTextIfInside(*text), true; });
    return 1;
}

// ---- Cut

void CadClipboard::TakeOutPoint(GridCode& cell, Discrete* point) {
    Location* location = point->GetLocation();
    m_cutStates.Insert(location, location->GetState());
    location->SetState(kLocationLeftByCut);
    point->CollectAttachedLinesForCut(*m_container);
    cell.RemovePoint(point);
    point->Erase();
    if (MapObj* store = m_container->GetStore()) store->AddSpatial(point);
    m_cutCell->AddPoint(point);
}

void CadClipboard::TakeOutText(GraphicText* text) {
    std::vector<int32_t> keys;
    m_container->GetTextCells(*text, keys);
    GridCode::RemoveTextFromCells(*m_container, text, keys);
    m_container->ForgetSpanning(text);
    text->Draw(kRasterErase);
    if (MapObj* store = m_container->GetStore()) store->AddToObjectList(text);
    m_cutCell->AddText(text);
}

int16_t CadClipboard::CutWindowContents(const std::map<int32_t, GridCode*>& cells) {
    if (!m_selection || !m_container) return 0;
    m_cutTaken = true;
    // The lines of the cut points are handed over once in this pass.
    theWorkspace().NextDrawPass();
    StationMarksLeftOut stations(*m_container);
    for (const auto& [key, cell] : cells) {
        if (!cell) continue;
        for (Discrete* point : cell->Points().Items()) {
            double x = 0.0, y = 0.0;
            if (!point->GetLocation(x, y) || !ClipboardInside(*m_selection, x, y)) continue;
            if (stations.Keeps(*point)) continue;
            CopyOfLocation(point->GetLocation(), x, y);
            TakeOutPoint(*cell, point);
        }
        if (!m_includeTexts) continue;
        for (GraphicText* text : cell->Texts().Items()) {
            if (!text->IsShown() || m_seenTexts.contains(text)) continue;
            double x = 0.0, y = 0.0;
            text->GetPosition(x, y);
            if (!ClipboardInside(*m_selection, x, y)) continue;
            // The text moves: a label of the labelling stays the label of
            // its line, moved by hand, so labelling again keeps it in its
            // new place with today's value instead of laying a second.
            if (GraphicText* copy = CopyTextIfInside(*text);
                copy && copy->GetMaker() == kMadeByLabelling)
                copy->SetMaker(kLabelMovedByHand);
            TakeOutText(text);
        }
    }
    stations.Report();
    return 1;
}

int16_t CadClipboard::RestoreCut() {
    GridCode& cut = *m_cutCell;
    if (!m_container || !m_cutTaken || m_modeCode != kClipboardMove ||
        (cut.Points().Empty() && cut.Lines().Empty() && cut.Texts().Empty()))
        return 0;
    GraphicContainer& drawing = *m_container;
    MapObj* store = drawing.GetStore();
    for (Discrete* point : cut.Points().Items()) {
        if (store) store->RemoveSpatial(point);
        if (Location* location = point->GetLocation()) {
            if (const size_t* state = m_cutStates.Find(location))
                location->SetState(static_cast<uint8_t>(*state));
        }
        drawing.AddPoint(point);
    }
    for (Linear* line : cut.Lines().Items()) {
        if (store) store->RemoveSpatial(line);
        for (Location* vertex : ClipboardLineVertices(*line))
            if (vertex) vertex->AttachLine(line);
        ClipboardFileLine(drawing, line);
        line->Draw();
    }
    for (Discrete* point : cut.Points().Items()) point->Draw();
    for (GraphicText* text : cut.Texts().Items()) {
        if (store) store->RemoveFromObjectList(text);
        drawing.AddText(text);
        text->Draw(kRasterDraw);
    }
    cut.ClearLists();
    m_cutStates.Clear();
    return 1;
}

// ---- Placing and handing over

int16_t CadClipboard::Place(double scaleDenominator) {
    const double ratio = scaleDenominator != 0.0 ? m_scaleDenominator / scaleDenominator : 1.0;
    const double dx = m_destinationX - m_referenceX;
    const double dy = m_destinationY - m_referenceY;
    auto moved = [&](double& x, double& y) {
        if (!m_placed) {
            x = m_destinationX + (x - m_referenceX) * m_scaleFactor;
            y = m_destinationY + (y - m_referenceY) * m_scaleFactor;
        } else {
            x += dx;
            y += dy;
        }
    };
    m_copyCell->Points().ForEach([&](Discrete* point) {
        double x = 0.0, y = 0.0;
        if (point->GetLocation(x, y)) {
            moved(x, y);
            point->MoveTo(x, y);
        }
        return true;
    });
    m_copyCell->Texts().ForEach([&](GraphicText* text) {
        double x = 0.0, y = 0.0;
        text->GetPosition(x, y);
        moved(x, y);
        text->SetPosition(x, y);
        if (m_placed && ratio != 1.0) {
            if (Attribute* content = text->EditAttribute(); content && content->GetWrapWidth() != 0)
                content->SetWrapWidth(static_cast<int16_t>(content->GetWrapWidth() / ratio));
            if (!m_sameTextSize) text->SetHeight(static_cast<float>(text->GetHeight() * ratio));
        }
        return true;
    });
    DrawContents();
    m_referenceX = m_destinationX;
    m_referenceY = m_destinationY;
    m_placed = 1;
    m_scaleDenominator = scaleDenominator;
    return 1;
}

void CadClipboard::DrawContents() {
    m_copyCell->Lines().ForEach([](Linear* line) { return line->Draw(), true; });
    m_copyCell->Points().ForEach([](Discrete* point) { return point->Draw(), true; });
    m_copyCell->Texts().ForEach([](GraphicText* text) { return text->Draw(kRasterDraw), true; });
}

int16_t CadClipboard::CommitToContainer(GraphicContainer& drawing) {
    if (m_committed) return 0;
    GridCode& copies = *m_copyCell;
    // Every vertex of a copy is a copy point of this cell (CopyOfLocation,
    // NewPointCopy): filed with the points, it needs no second filing.
    drawing.AddPoints(copies.Points().Slots());
    drawing.AddLines(copies.Lines().Slots(), true);
    // A label of the labelling pasted into another drawing is the user's
    // text there: that drawing's labelling neither laid it nor lays it
    // again, and would take it away.
    const bool elsewhere = &drawing != m_container;
    copies.Texts().ForEach([&](GraphicText* text) {
        if (elsewhere) text->SetMaker(kMadeByHand);
        return drawing.AddText(text), true;
    });
    DrawContents();
    m_committed = 1;
    // The moved originals leave the drawing: the points outside the cut
    // must not keep the lines they shared with them. They stay to be
    // undeleted (a long line cut at one end is not lost beyond the window).
    if (m_cutTaken) {
        for (Linear* line : m_cutCell->Lines().Items())
            for (Location* vertex : ClipboardLineVertices(*line))
                if (vertex) vertex->DetachLine(line);
        HandCutToUndelete();
    }
    return 1;
}

void CadClipboard::HandCutToUndelete() {
    GridCode& cut = *m_cutCell;
    if (!m_container) {
        DropCutOriginals();
        return;
    }
    GraphicContainer& drawing = *m_container;
    MapObj* store = drawing.GetStore();
    // The drawing's list owns what it holds: out of the job store's first.
    for (GraphicText* text : cut.Texts().Items()) {
        if (store) store->RemoveFromObjectList(text);
        drawing.RememberDeleted(text, kDeletedText);
    }
    for (Discrete* point : cut.Points().Items()) {
        if (store) store->RemoveSpatial(point);
        if (Location* location = point->GetLocation())
            if (const size_t* state = m_cutStates.Find(location))
                location->SetState(static_cast<uint8_t>(*state));
        drawing.RememberDeleted(point, kDeletedPoint);
    }
    // Last in the list: one Undelete brings a line back with its points.
    for (Linear* line : cut.Lines().Items()) {
        if (store) store->RemoveSpatial(line);
        drawing.RememberDeleted(line, kDeletedLine);
    }
    cut.ClearLists();
    m_cutStates.Clear();
}

void CadClipboard::DragTexts(int16_t mode) {
    const double dx = m_destinationX - m_referenceX;
    const double dy = m_destinationY - m_referenceY;
    m_cutCell->Texts().ForEach([&](GraphicText* text) {
        double x = 0.0, y = 0.0;
        text->GetPosition(x, y);
        text->SetPosition(x + dx, y + dy);
        text->Draw(mode);
        text->SetPosition(x, y);
        return true;
    });
}

void CadClipboard::MoveTexts(int16_t flag) {
    const double dx = m_destinationX - m_referenceX;
    const double dy = m_destinationY - m_referenceY;
    for (GraphicText* text : m_cutCell->Texts().Items()) {
        if (flag == 1) {
            double x = 0.0, y = 0.0;
            text->GetPosition(x, y);
            if (m_container) {
                std::vector<int32_t> keys;
                m_container->GetTextCells(*text, keys);
                GridCode::RemoveTextFromCells(*m_container, text, keys);
                m_container->ForgetSpanning(text);
            }
            text->SetPosition(x + dx, y + dy);
            if (m_container) m_container->AddText(text);
        }
        text->Draw(kRasterDraw);
    }
}
