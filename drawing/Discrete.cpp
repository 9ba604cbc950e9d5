/*
 * Keeps a drawn point, its location and the lines using that location in step while the point is
 * loaded, drawn, cut, trimmed, labelled or deleted. A location comes in through TakeLocation,
 * which sets the link back to the point; the destructor goes by that link and by whether a station
 * holds the location. Lines are borrowed, and operations that make them detach walk a copy of the
 * list. Drawing sets a raster mode on the shared output device, so a line is erased before it
 * changes and drawn again afterwards. Label makers share FindLabelPlacement and return the text
 * for the caller to file.
 */
#include "drawing/Discrete.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "compute/AngleMath.h"
#include "compute/PolygonGeometry.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "output/OutputDevice.h"
#include "model/MapObj.h"
#include "model/StoneNum.h"
#include "plan/DrawStyle.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"
#include "model/Workspace.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(Discrete, Spatial, 1)

namespace {
// Files before this version hold no anchor code.
constexpr uint8_t kAnchorVersion = 11;
// Boundary-mark codes of one region's version-28 files sit 40 too low.
constexpr uint8_t kRaisedMarkVersion = 28;
constexpr int16_t kRaisedMarkRegion = 21;
// Serves both as the lowest code raised and as the amount added: 40 becomes 80, while 39 stays 39.
constexpr uint8_t kRaisedMarkFrom = 40;
}  // namespace

Discrete::Discrete() {
    SetTypeCode(kEmptyPointType);
    SetColor(kPointColor);
}

Discrete::Discrete(Location* location, int anchor) : m_anchor(static_cast<uint8_t>(anchor)) {
    SetColor(kPointColor);
    TakeLocation(location);
}

Discrete::Discrete(double x, double y) {
    SetColor(kPointColor);
    TakeLocation(new Location(x, y));
}

Discrete::~Discrete() {
    // The member is cleared before anything else, so a ForgetLocation arriving while the location
    // is being deleted would match nothing.
    Location* location = m_location;
    m_location = nullptr;
    if (!location) return;
    if (location->IsStationHeld()) {
        // Another point may have taken the station's location since; its link must survive, so
        // only the point still linked clears it.
        if (m_linked && location->GetPointFeature() == this) location->SetPointFeature(nullptr);
        return;
    }
    location->SetPointFeature(nullptr);
    delete location;
}

// Overwrites m_location without deleting or unlinking what was there. Outside loading it is called
// only when the point has no location yet or with the one it already holds; handing it a different
// one would strand an owned location.
void Discrete::TakeLocation(Location* location) {
    m_location = location;
    m_linked = false;
    if (!location) return;
    // A station-held location shown by several points links to the last.
    if (auto* previous = dynamic_cast<Discrete*>(location->GetPointFeature());
        previous && previous != this)
        previous->m_linked = false;
    location->SetPointFeature(this);
    m_linked = true;
}

void Discrete::Serialize(Archive& ar) {
    Spatial::Serialize(ar);
    if (ar.IsStoring()) {
        // The order written here is the order read below: line count, lines, location, anchor
        // byte. A new field needs a version test like the anchor's, or older files are read out of
        // step.
        ar.WriteCount(static_cast<uint32_t>(m_lines.size()));
        for (const Linear* line : m_lines) ar.WriteObject(line);
        ar.WriteObject(m_location);
        ar.WriteByte(m_anchor);
        return;
    }
    const Workspace& ws = theWorkspace();
    m_lines.clear();
    for (uint32_t n = ar.ReadCount(); n > 0; --n)
        if (Linear* line = ar.ReadRef<Linear>()) AttachLine(line);
    Location* location = ar.ReadRef<Location>();
    // A point owns its location unless a station holds it; a second point
    // claiming an owned one is a damaged file, refused by the archive.
    if (location && !location->IsStationHeld()) ar.Adopt(location).release();
    TakeLocation(location);
    // Older files have no byte here, so none may be read for them.
    m_anchor = ws.GetVersionRead() >= kAnchorVersion ? ar.ReadByte() : uint8_t{kAnchorNone};
    if (ws.GetVersionRead() == kRaisedMarkVersion && ws.GetRegionMode() == kRaisedMarkRegion &&
        GetTypeCode() >= kRaisedMarkFrom)
        SetTypeCode(static_cast<uint8_t>(GetTypeCode() + kRaisedMarkFrom));
}

// Null and repeated lines are ignored, yet the result is still 1. New lines go to the end, and
// FindLabelPlacement measures its gaps in list order.
int16_t Discrete::AttachLine(Linear* line) {
    if (line && std::find(m_lines.begin(), m_lines.end(), line) == m_lines.end())
        m_lines.push_back(line);
    return 1;
}

int16_t Discrete::DetachLine(Linear* line) {
    auto found = std::find(m_lines.begin(), m_lines.end(), line);
    if (found == m_lines.end()) return 0;
    m_lines.erase(found);
    return 1;
}

void Discrete::DrawPoint() { Draw(); }

void Discrete::ErasePoint() { Erase(); }

int16_t Discrete::GetLocation(double& x, double& y) const {
    x = 0.0;
    y = 0.0;
    if (!m_location) return kFailed;
    m_location->GetXY(x, y);
    return kDone;
}

void Discrete::SetLocation(double x, double y) {
    if (m_location) {
        m_location->SetXY(x, y);
        return;
    }
    TakeLocation(new Location(x, y));
}

// The shift is subtracted: (10, 20) offset by (3, 5) goes to (7, 15). A point without a location
// starts from (0, 0) and so gets a new one at (-dx, -dy).
int16_t Discrete::OffsetBy(double dx, double dy) {
    double x = 0.0;
    double y = 0.0;
    GetLocation(x, y);
    MoveTo(x - dx, y - dy);
    return kDone;
}

// Taking the same location again moves the link here from another point showing it, and marks that
// point as unlinked.
Location* Discrete::GetLinkedLocation() {
    if (m_location) TakeLocation(m_location);
    return m_location;
}

namespace {
// Without a location the marker would land at (0, 0), so both callers test for one first. The
// raster mode stays set on the device afterwards.
void DrawMarker(const Discrete& point, int16_t mode) {
    double x = 0.0;
    double y = 0.0;
    point.GetLocation(x, y);
    OutputDevice& device = theOutputDevice();
    device.SetRasterMode(mode);
    MarkerStyle style;
    style.SetStyle(point.GetTypeCode(), point.GetColor(), point.GetWidth());
    style.DrawPoint(x, y);
}
}  // namespace

void Discrete::Draw() {
    if (!m_location) return;
    DrawMarker(*this, kRasterDraw);
}

int16_t Discrete::Erase() {
    if (!m_location) return kFailed;
    DrawMarker(*this, kRasterErase);
    // The device is shared; left in erase mode, it would pass that mode on to whatever is drawn
    // next.
    theOutputDevice().SetRasterMode(kRasterDraw);
    return kDone;
}

// The order matters: erasing and detaching both need the location. Without an active drawing the
// point is not kept for undelete, and the result is still 1.
int16_t Discrete::EraseAndRemove() {
    Erase();
    DetachAllLines();
    GraphicContainer* container = nullptr;
    if (GetCurrentContainer(container)) container->RememberDeleted(this, kDeletedPointKind);
    return kDone;
}

int16_t Discrete::DetachAllLines() {
    // A line of two vertices deletes itself and detaches from this point
    // on the way: walk a copy.
    const std::vector<Linear*> lines = m_lines;
    for (Linear* line : lines) line->RemoveVertex(m_location);
    m_lines.clear();
    return kDone;
}

Linear* Discrete::NearestAttachedLine(const Linear* excluded, double x, double y) {
    constexpr double kSearchLimit = 10000.0;
    double limit = kSearchLimit;
    Linear* best = nullptr;
    double bestDistance = kSearchLimit;
    for (Linear* line : m_lines) {
        if (line == excluded) continue;
        if (line->FindSegmentWithin(x, y, limit) != 0) continue;
        if (!best || limit < bestDistance) {
            best = line;
            bestDistance = limit;
        }
    }
    return best;
}

// The pointer is dropped, not deleted, and the argument is only compared. Afterwards the
// destructor finds no location and does nothing more.
void Discrete::ForgetLocation(const Location* location) {
    if (location != m_location) return;
    m_location = nullptr;
    m_linked = false;
}

namespace {
// The end of the line that is not `own`.
Location* FarEnd(Location* first, Location* last, const Location* own) {
    // Compared by address, not by coordinates. When `own` is neither end, as for a point at a
    // middle vertex, the first end counts as the far one.
    return first == own ? last : first;
}

bool Inside(const PolygonGeometry& polygon, const Location* location) {
    double x = 0.0;
    double y = 0.0;
    location->GetXY(x, y);
    return polygon.ContainsPoint(x, y) == 1;
}

void PointOfTypeZero(Location* location) {
    if (auto* point = dynamic_cast<Discrete*>(location->GetPointFeature())) point->SetTypeCode(0);
}
}  // namespace

int16_t Discrete::TrimAttachedLines(PolygonGeometry& polygon, GraphicContainer& container) {
    // Deleted lines leave the list while it is walked.
    const std::vector<Linear*> lines = m_lines;
    for (Linear* line : lines) {
        Location* first = nullptr;
        Location* last = nullptr;
        if (!line->GetEndPoints(first, last)) return kFailed;
        // Erased while it still has its old shape; each path that keeps the line draws it again.
        line->Erase();
        Location* far = FarEnd(first, last, m_location);
        std::vector<int32_t> keys;
        if (Inside(polygon, far)) {
            m_location->SetState(kLocationLeftByCut);
            DetachLine(line);
            line->DeleteSelf(0);
            container.GetLineCells(*line, keys);
            GridCode::RemoveLineFromCells(container, line, keys);
            continue;
        }
        // Walk the segments from this point's end.
        std::vector<Location*> walk = line->GetVertices();
        // The walk must start at this point, so a line ending here is reversed. A closed line,
        // with this point at both ends, keeps its order.
        const bool fromEnd = walk.back() == m_location && walk.front() != m_location;
        if (fromEnd) std::reverse(walk.begin(), walk.end());
        size_t crossed = 0;
        double cx = 0.0;
        double cy = 0.0;
        bool found = false;
        for (size_t i = 1; i < walk.size() && !found; ++i) {
            if (!walk[i - 1] || !walk[i]) continue;
            double x2 = 0.0;
            double y2 = 0.0;
            walk[i - 1]->GetXY(cx, cy);
            walk[i]->GetXY(x2, y2);
            // cx and cy go in as the start of the segment and, on a hit, give the place of the
            // cut. The loop stops at once, since another round would overwrite them.
            if (polygon.SegmentCrossesEdge(cx, cy, x2, y2) == 1) {
                found = true;
                crossed = i;
            }
        }
        if (!found) {
            line->Draw();
            continue;
        }
        // The cells are collected while the line still has its old vertices; ReindexLine needs
        // them after the shape has changed.
        container.GetLineCells(*line, keys);
        auto* cut = new Discrete(cx, cy);
        cut->SetTypeCode(0);
        container.AddPoint(cut);
        // `crossed` is the index of the first vertex beyond the cut. For a walk A, B, C, D crossed
        // between B and C it is 2: A and B are dropped, C and D are kept.
        const std::vector<Location*> dropped(walk.begin(), walk.begin() + static_cast<ptrdiff_t>(crossed));
        std::vector<Location*> kept(walk.begin() + static_cast<ptrdiff_t>(crossed), walk.end());
        const bool twoVertices = line->GetVertices().size() == 2;
        if (twoVertices) {
            // The far end first, the cut last.
        } else if (fromEnd) {
            // Puts the kept vertices back in the line's own direction: a line D, C, B, A ending at
            // this point becomes D, C, cut. One starting here becomes cut, C, D.
            std::reverse(kept.begin(), kept.end());
        } else {
            kept.insert(kept.begin(), nullptr);  // the cut's place
        }
        line->ClearVertices();
        for (Location* vertex : kept) {
            if (vertex) line->AddVertex(vertex);
            else line->AppendVertex(cut->GetLocation());
        }
        if (twoVertices || fromEnd) line->AppendVertex(cut->GetLocation());
        // A closed line can still hold a dropped location among its kept vertices; that location
        // has to stay attached.
        for (Location* gone : dropped)
            if (gone && !line->HoldsVertex(gone)) gone->DetachLine(line);
        PointOfTypeZero(far);
        container.ReindexLine(line, keys);
        line->SetObservedLineId(0);
        line->Draw();
    }
    m_lines.clear();
    return kDone;
}

int16_t Discrete::CollectAttachedLinesForCut(GraphicContainer& container) {
    Workspace& ws = theWorkspace();
    CadClipboard* clipboard = ws.GetClipboard();
    if (!clipboard || !m_location) return kFailed;
    const bool move = clipboard->GetModeCode() == kClipboardMove;
    const uint32_t pass = ws.GetDrawPass();
    // Detaching changes the list: walk a copy.
    const std::vector<Linear*> lines = m_lines;
    std::vector<int32_t> keys;
    for (Linear* line : lines) {
        // A line joining two points of the cut is met from both. The stamp of this pass lets only
        // the first meeting copy it, so it does not reach the clipboard twice.
        if (line->GetDrawStamp() == pass) continue;
        line->SetDrawStamp(pass);
        Location* first = nullptr;
        Location* last = nullptr;
        if (!line->GetEndPoints(first, last)) return kFailed;
        line->Erase();
        clipboard->CopyLineInWindow(*line);
        m_location->SetState(kLocationLeftByCut);
        DetachLine(line);
        if (!move) {
            line->DetachFromPoints(0);
            continue;
        }
        // A move takes the line out of the cells it occupies now, so these are looked up before
        // the removal.
        container.GetLineCells(*line, keys);
        GridCode::RemoveLineFromCells(container, line, keys);
        // Out of every cell, the line would die with no one: the job store
        // keeps it until the cut is put back or committed.
        if (MapObj* store = container.GetStore()) store->AddSpatial(line);
        clipboard->GetCutCell().AddLine(line);
    }
    // A copy also drops the lines skipped above by their stamp; a move has detached only the lines
    // it handled.
    if (!move) m_lines.clear();
    return kDone;
}

int16_t Discrete::RetypeLinesInPolygon(const PolygonGeometry& polygon, uint8_t type,
                                       uint8_t color, int16_t width) {
    // Nothing is attached or detached here, so the list itself can be walked. Each line is erased
    // before its type, colour and width change, so that the old look is what gets erased.
    for (Linear* line : m_lines) {
        Location* first = nullptr;
        Location* last = nullptr;
        if (!line->GetEndPoints(first, last)) return kFailed;
        if (!Inside(polygon, FarEnd(first, last, m_location))) continue;
        line->Erase();
        line->SetTypeCode(type);
        line->SetColor(color);
        line->SetWidth(width);
        line->Draw();
    }
    return kDone;
}

namespace {
constexpr float kLabelHeight = 2.0f;
constexpr int8_t kStoneNumberPlacement = 35;
constexpr size_t kLabelNeighbours = 9;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Null tells CreateMarkTypeLabel to make no label.
const char* MarkTypeText(uint8_t type) {
    switch (type) {
        case 3: case 4: return " pk ";
        case 5: case 6: return " P ";
        case 7: case 8: return " p ";
        case 9: case 10: return " Pg ";
        case 12: return " T ";
        case 17: case 18: return " PT ";
        case 20: return " TT ";
        case 31: return " GPS ";
        default: return nullptr;
    }
}

// Paper millimetres from the point: towards east or west the label sits
// nearer.
double LabelDistanceMm(double direction, int16_t kind) {
    // Bearings in radians, clockwise from north. The bounds lie close to odd multiples of 45
    // degrees, leaving a quarter circle around east and another around west. A mark-type label due
    // east (1.57) sits 2 mm off, one due north (0) 4 mm.
    const bool across = (direction > 0.78 && direction < 2.35) ||
                        (direction > 3.92 && direction < 5.49);
    if (kind == kMarkTypeLabel) return across ? 2.0 : 4.0;
    return across ? 4.0 : 6.0;
}
}  // namespace

int16_t Discrete::FindLabelPlacement(double& x, double& y, int16_t kind) {
    double px = 0.0;
    double py = 0.0;
    GetLocation(px, py);
    double direction = 0.0;
    if (m_lines.size() == 1) {
        Location* first = nullptr;
        Location* last = nullptr;
        if (m_lines.front()->GetEndPoints(first, last)) {
            double x1, y1, x2, y2;
            first->GetXY(x1, y1);
            last->GetXY(x2, y2);
            double distance = 0.0;
            BearingDistanceFromDelta(x2 - x1, y2 - y1, direction, distance);
            // A quarter turn clockwise from the direction first to last, whichever end this point
            // is: a line running north gets its label to the east.
            direction += std::numbers::pi / 2.0;
        }
    } else if (m_lines.size() > 1) {
        std::vector<WorldPoint> neighbours;
        for (const Linear* line : m_lines)
            if (!line->GetNeighbourVertices(m_location, neighbours))
                theOutputDevice().ShowMessage("No Next Point Found");
        if (neighbours.size() > kLabelNeighbours) neighbours.resize(kLabelNeighbours);
        std::vector<double> bearings;
        for (const WorldPoint& n : neighbours) {
            // Exact bearings: equal gaps must compare equal.
            double bearing = std::atan2(n.x - px, n.y - py);
            if (bearing < 0.0) bearing += kTwoPi;
            bearings.push_back(bearing);
        }
        double widest = 0.0;
        for (size_t i = 1; i < bearings.size(); ++i) {
            double angle = bearings[i] - bearings[i - 1];
            // A gap across north comes out negative: from 350 to 20 degrees is -330, corrected to
            // 30. Its middle is 365 degrees, which the reduction after the branches brings to 5.
            if (angle < 0.0) angle += kTwoPi;
            // Of equal gaps the first wins. With fewer than two neighbours, or all in the same
            // direction, the direction stays 0, north.
            if (angle > widest) {
                widest = angle;
                direction = bearings[i - 1] + angle / 2.0;
            }
        }
    }
    if (direction > kTwoPi) direction -= kTwoPi;
    GraphicContainer* active = nullptr;
    GetCurrentContainer(active);
    const double scale = active ? active->GetScale() : 0.0;
    // Paper millimetres become world units: 4 mm at scale 500 is 2 units. Without an active
    // drawing the scale is 0 and the label lands on the point itself.
    const double distance = LabelDistanceMm(direction, kind) * scale / 1000.0;
    double latitude = 0.0;
    double departure = 0.0;
    LatDepFromBearing(direction, distance, latitude, departure);
    x = px + departure;
    y = py + latitude;
    return kDone;
}

GraphicText* Discrete::CreateMarkTypeLabel() {
    const char* text = MarkTypeText(GetTypeCode());
    double x = 0.0;
    double y = 0.0;
    if (!text || !m_location || !FindLabelPlacement(x, y, kMarkTypeLabel)) return nullptr;
    auto* label = new GraphicText;
    label->InitText(text, x, y, kLabelHeight);
    label->Draw(kRasterDraw);
    return label;
}

GraphicText* Discrete::LabelOnce() {
    if (!m_location || m_location->GetState() == kLocationLabelled) return nullptr;
    GraphicText* label = CreateMarkTypeLabel();
    // Set even when the type has no abbreviation, so such a point is not tried again.
    // CreateStoneNumberLabel sets the same state, so a point given stone numbers gets no mark-type
    // label here.
    m_location->SetState(kLocationLabelled);
    return label;
}

GraphicText* Discrete::CreateStoneNumberLabel(const std::string& upper, const std::string& lower) {
    if (upper.empty() || lower.empty() || !m_location) return nullptr;
    m_location->SetState(kLocationLabelled);
    auto numbers = std::make_unique<StoneNum>();
    numbers->SetNumbers(upper, lower);
    double x = 0.0;
    double y = 0.0;
    if (!FindLabelPlacement(x, y, kStoneNumberLabel)) return nullptr;
    auto* label = new GraphicText;
    label->SetHeight(kLabelHeight);
    label->SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    // The text takes over the numbers; until this point an early return frees them.
    label->SetAttribute(std::move(numbers));
    label->PlaceByKind(kStoneNumberPlacement, x, y);
    label->Draw(kRasterDraw);
    return label;
}
