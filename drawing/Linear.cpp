/*
 * Keeps a drawn line as a chain of borrowed location pointers and gives it storage, picking,
 * editing, drawing and DXF output. Methods that change the chain call Location::NoteShapeChange,
 * whose count LineReach compares to know when its index is out of date. A survey line instead
 * takes its ends from the stations of a job line, found by a signed number and then kept as a
 * pointer. Editing follows an order: erase with the old chain, change it, attach or detach the
 * locations, then draw again. Incremental drawing shares one pending point and curves share one
 * buffer across the program, so neither may be interleaved between lines.
 */
#include "drawing/Linear.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "compute/AngleMath.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "compute/RouteComputation.h"
#include "output/OutputDevice.h"
#include "plan/ClipRect.h"
#include "plan/DrawStyle.h"
#include "plan/GraphicText.h"
#include "plan/Spline.h"
#include "platform/Codes.h"
#include "model/Workspace.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(Linear, Spatial, 1)
IMPLEMENT_SERIAL(SurveyLine, Linear, 1)

namespace {
// The first layout: no observed-line id and no auxiliary code in the line.
// Version 0 files are read as version 1.
constexpr uint8_t kFirstLayoutVersion = 1;

// Asked on the reading paths alone: storing writes the newer layout whatever version was read.
bool FirstLayout() { return theWorkspace().GetVersionRead() <= kFirstLayoutVersion; }

constexpr std::string_view kJoining = "Joining.....";
constexpr const char* kJoined = "Line Joined";
constexpr const char* kNotImplemented = "Not Implemented Yet !";
constexpr const char* kSplitTwoPoint = "Cannot split a two point line !";
constexpr const char* kSplitAtEnd = "Cannot split on the first point or last point of the line !";
constexpr const char* kWarning = "Warning";
constexpr std::string_view kNoEndPoints = "Error In Getting Start End Pt !";
constexpr const char* kVertexNotHeld = "Error In Find Point In Line";
// The closed-line test counts in tenths of a unit.
constexpr double kContainsScale = 10.0;

// 64 bits because SideOf multiplies differences: two of 500 km are 5,000,000 tenths each, and
// their product, 2.5e13, is far beyond 32 bits.
struct GridPoint {
    int64_t x;
    int64_t y;
};

// The cast cuts towards zero, so 12.37 becomes 123 and both 0.05 and -0.05 become 0; points within
// the same tenth fall together.
GridPoint ToGrid(double x, double y) {
    return {static_cast<int64_t>(x * kContainsScale), static_cast<int64_t>(y * kContainsScale)};
}

// Positive when p lies left of a->b.
int64_t SideOf(GridPoint a, GridPoint b, GridPoint p) {
    // For a = (0, 0), b = (0, 10) and p = (-5, 5) this gives 0 * 5 - (-5) * 10 = 50, so p is on
    // the left. Zero means that p is on the line through a and b.
    return (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
}

void XYOf(const Location* location, double& x, double& y) { location->GetXY(x, y); }

// Line types drawn as curves through their vertices; the second dashed.
constexpr uint8_t kCurveType = 55;
constexpr uint8_t kDashedCurveType = 56;
constexpr uint8_t kHighlightColor = 1;
constexpr int16_t kHighlightWidth = 10;

// The start point of the segment DrawIncremental draws next; one for the
// whole program. A plain pair: drawing moves no location.
std::optional<WorldPoint> g_pendingPoint;

// The mark code of a vertex's point; a bare vertex of `line` gets a type-0
// point in the drawing being drawn, else the active one, attached to the
// line. A bare vertex is one the line was just given (a job file's are
// given points as it is read), so the new point is its only owner; a
// station's location it only borrows.
uint8_t MarkCodeOf(Linear* line, Location* vertex, bool makePoint) {
    if (!vertex) return 0;
    if (const Discrete* point = Discrete::Of(vertex->GetPointFeature()))
        return point->GetTypeCode();
    // A feature that Discrete::Of does not accept still occupies the vertex, so no second point is
    // put on it and the code stays 0.
    if (!makePoint || !line || vertex->GetPointFeature()) return 0;
    GraphicContainer* home = GraphicContainer::HomeForNewPoints();
    if (!home) return 0;
    auto* point = new Discrete(vertex);
    point->SetTypeCode(0);
    point->AttachLine(line);
    home->AddPoint(point);
    return 0;
}

// How many set-back units a DXF segment stops short of a point of the mark
// code, so that it ends at the symbol's rim.
double SetBackFactor(uint8_t code) {
    struct Band {
        uint8_t low, high;
        double factor;
    };
    static constexpr Band kBands[] = {
        {1, 2, 1.0},      {3, 4, 2.0 / 3.0}, {5, 6, 1.0},    {7, 8, 2.0 / 3.0}, {9, 14, 1.0},
        {15, 15, 3.0},    {16, 16, 2.0 / 3.0}, {17, 18, 1.0}, {19, 19, 2.0 / 3.0}, {22, 23, 3.0},
        {24, 30, 2.0},    {31, 31, 1.0},     {32, 32, 2.0},  {40, 49, 1.0},     {81, 82, 5.0},
        {83, 84, 4.0},    {85, 87, 1.0},     {88, 89, 2.0},  {90, 90, 1.0},     {92, 93, 1.0},
        {94, 96, 2.0},    {98, 99, 2.0},     {103, 103, 1.0}, {105, 108, 1.0},
    };
    for (const Band& band : kBands)
        if (code >= band.low && code <= band.high) return band.factor;
    // A code in a gap between the bands, such as 0, 20 or 91, sets nothing back: the segment runs
    // right up to the point.
    return 0.0;
}

constexpr double kDxfSetBackMm = 0.6;

// Curves go through one buffer for the whole program rather than one per
// curve per draw.
std::span<const WorldPoint> CurveThrough(std::span<const RoutePoint> input) {
    // The returned span looks into this buffer, so it must be used up before the next curve is
    // computed over it.
    static std::vector<WorldPoint> curve(kMaxSplinePoints);
    GraphicContainer* active = nullptr;
    Spatial::GetCurrentContainer(active);
    const double scale = active ? active->GetScale() : 0.0;
    auto count = static_cast<int32_t>(input.size());
    ComputeSpline(input, std::span<WorldPoint>(curve), 1, 1, scale, count);
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // length.
    return std::span<const WorldPoint>(curve).first(static_cast<size_t>(std::max(count, 0)));
}
}  // namespace

Linear::Linear() { SetTypeCode(kNewLineType); }

// Drops the pointers without freeing the locations or calling DetachLine on them; letting go of
// the locations is the work of DetachFromPoints, before the line is destroyed.
Linear::~Linear() { m_vertices.clear(); }

void Linear::Serialize(Archive& ar) {
    Spatial::Serialize(ar);
    SerializeLinear(ar);
}

// The reads must follow the order of the writes: count, vertices, observed-line id, name, class,
// flag, auxiliary code. In the first layout the name follows the vertices directly, and
// SurveyLine::Serialize picks up the id and the auxiliary code from its own part of the record.
void Linear::SerializeLinear(Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_vertices.size()));
        for (const Location* vertex : m_vertices) ar.WriteObject(vertex);
        ar.WriteLong(m_observedLineId);
        ar.WriteString(m_name);
        ar << m_lineClass << m_lineFlag << m_auxCode;
        return;
    }
    m_vertices.clear();
    for (uint32_t n = ar.ReadCount(); n > 0; --n) m_vertices.push_back(ar.ReadRef<Location>());
    // The chain was filled without AddVertex, so the change is noted here, once for the whole
    // line.
    Location::NoteShapeChange();
    if (FirstLayout()) {
        m_name = ar.ReadString();
        ar >> m_lineClass >> m_lineFlag;
        return;
    }
    m_observedLineId = ar.ReadLong();
    m_name = ar.ReadString();
    ar >> m_lineClass >> m_lineFlag >> m_auxCode;
}

void Linear::PrefetchAhead(std::span<Linear* const> lines, size_t i) {
    const size_t n = lines.size();
    if (i + 16 < n && lines[i + 16]) __builtin_prefetch(lines[i + 16]);
    if (i + 8 < n && lines[i + 8]) __builtin_prefetch(lines[i + 8]->m_vertices.data());
    if (i + 4 < n && lines[i + 4])
        for (const Location* vertex : lines[i + 4]->m_vertices) __builtin_prefetch(vertex);
    if (i + 2 < n && lines[i + 2])
        for (const Location* vertex : lines[i + 2]->m_vertices)
            if (vertex) __builtin_prefetch(vertex->GetPointFeature());
}

// When no vertex is there the answer is false and the four outputs keep what the caller had in
// them. The first vertex found sets both corners, so no starting extremes are needed.
bool Linear::GetVertexExtent(double& x1, double& y1, double& x2, double& y2) const {
    bool any = false;
    for (const Location* vertex : m_vertices) {
        if (!vertex) continue;
        double x = 0.0;
        double y = 0.0;
        vertex->GetXY(x, y);
        if (!any) {
            x1 = x2 = x;
            y1 = y2 = y;
            any = true;
            continue;
        }
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
    }
    return any;
}

namespace {
// Visits each segment of a vertex chain whose ends are both there, with
// its distance from (x, y) by the hit test's rule; stops when visit
// answers false.
template <class Visit>
void ForEachSegmentHitDistance(const std::vector<Location*>& vertices, double x, double y,
                               Visit visit) {
    for (size_t i = 1; i < vertices.size(); ++i) {
        Location* a = vertices[i - 1];
        Location* b = vertices[i];
        // A null vertex drops both segments that touch it; its neighbours are not joined across
        // the gap.
        if (!a || !b) continue;
        double x1, y1, x2, y2;
        XYOf(a, x1, y1);
        XYOf(b, x2, y2);
        if (!visit(a, b, PointToLineDistance(x1, y1, x2, y2, x, y))) return;
    }
}
}  // namespace

// Takes the first segment in chain order that lies within the tolerance, which need not be the
// nearest; NearestSegment finds that one. The two ends are written only on a hit.
int16_t Linear::HitTest(double x, double y, Location*& segmentStart, Location*& segmentEnd,
                        double tolerance) const {
    int16_t hit = kNoHit;
    ForEachSegmentHitDistance(m_vertices, x, y, [&](Location* a, Location* b, double d) {
        // Written as a negated test so that a distance that is not a number counts as a miss.
        if (!(d <= tolerance)) return true;
        segmentStart = a;
        segmentEnd = b;
        hit = kHit;
        return false;
    });
    return hit;
}

// Measures the whole chain and keeps the smallest distance, the earlier segment winning a tie:
// with distances 0.8, 0.3 and 0.3 and a tolerance of 0.5, the second segment is returned. The
// outputs change only when something is found.
int16_t Linear::NearestSegment(double x, double y, double tolerance, Location*& segmentStart,
                               Location*& segmentEnd, double& distance) const {
    bool found = false;
    ForEachSegmentHitDistance(m_vertices, x, y, [&](Location* a, Location* b, double d) {
        // Until the first hit, distance still holds the caller's value, so it is compared only
        // once found is set.
        if (!(d <= tolerance) || (found && !(d < distance))) return true;
        segmentStart = a;
        segmentEnd = b;
        distance = d;
        found = true;
        return true;
    });
    return found ? kHit : kNoHit;
}

// The distance goes in as the limit and comes out as the measured value. The search ends at the
// first segment within the limit, not the nearest, and a miss leaves the distance as it was.
int16_t Linear::FindSegmentWithin(double x, double y, double& distance) const {
    for (size_t i = 1; i < m_vertices.size(); ++i) {
        if (!m_vertices[i - 1] || !m_vertices[i]) continue;
        double x1, y1, x2, y2;
        XYOf(m_vertices[i - 1], x1, y1);
        XYOf(m_vertices[i], x2, y2);
        // A zero-length segment has no direction to measure across.
        if (x1 == x2 && y1 == y2) continue;
        const double d = PerpendicularDistanceToSegment(x1, y1, x2, y2, x, y);
        if (d <= distance) {
            distance = d;
            return kHit;
        }
    }
    return kNoHit;
}

// Tests y alone, against the band between the two ends widened by about one unit and cut to whole
// numbers. With ends at 10.6 and 20.2 the band is 9 to 21, so a y of 21.9 passes and 22.0 does
// not. Vertices between the ends do not widen it.
int16_t Linear::IsInBoundingBox(double, double y) const {
    double x1, y1, x2, y2;
    if (!GetEndCoordinates(x1, y1, x2, y2)) return kFailed;
    const auto low = static_cast<int32_t>(std::min(y1, y2) - 1.0);
    const auto high = static_cast<int32_t>(std::max(y1, y2) + 1.0);
    const auto at = static_cast<int32_t>(y);
    return at >= low && at <= high ? kDone : kFailed;
}

int16_t Linear::GetEndCoordinates(double& x1, double& y1, double& x2, double& y2) const {
    Location* first = nullptr;
    Location* last = nullptr;
    // The status codes are tested as truth values here and in the other callers, so kFailed has to
    // stay zero and kDone non-zero. The ends are checked for null as well, since a chain may hold
    // a null vertex at either end.
    if (!GetEndPoints(first, last) || !first || !last) return kFailed;
    XYOf(first, x1, y1);
    XYOf(last, x2, y2);
    return kDone;
}

int16_t Linear::GetEndPoints(Location*& first, Location*& last) const {
    if (m_vertices.size() < 2) {
        theOutputDevice().ShowStatus(kNoEndPoints);
        return kFailed;
    }
    first = m_vertices.front();
    last = m_vertices.back();
    return kDone;
}

// Only extends the chain: the location is not told of the line. AppendVertex is the one that also
// attaches it.
void Linear::AddVertex(Location* location) {
    // A line mostly has two or three vertices: one block for them.
    if (m_vertices.capacity() == 0) m_vertices.reserve(3);
    m_vertices.push_back(location);
    Location::NoteShapeChange();
}

// The locations are not detached here; a caller that wants them to forget the line has to call
// DetachFromPoints while the chain still lists them.
void Linear::ClearVertices() {
    m_vertices.clear();
    Location::NoteShapeChange();
}

// A null location is still put into the chain, where it stands as a gap that the segment walks
// skip.
int16_t Linear::AppendVertex(Location* location) {
    // A line mostly has two or three vertices: one block for them.
    if (m_vertices.capacity() == 0) m_vertices.reserve(3);
    m_vertices.push_back(location);
    Location::NoteShapeChange();
    if (location) location->AttachLine(this);
    return kDone;
}

// Frees nothing: the line lets go of its locations and is handed to the current drawing's record
// of deleted objects. Without a current drawing only the detaching takes place. The line's cells
// are not touched here, so RemoveVertex takes it out of them beforehand.
int16_t Linear::DeleteSelf(int16_t mode) {
    DetachFromPoints(mode);
    GraphicContainer* container = nullptr;
    if (GetCurrentContainer(container)) container->RememberDeleted(this, kDeletedLineKind);
    return kDone;
}

// This is the middle between the two ends, not half-way along the chain: a line from (0, 0) over
// (5, 8) to (10, 0) gives (5, 0).
int16_t Linear::GetMidPoint(double& x, double& y) const {
    double x1, y1, x2, y2;
    if (!GetEndCoordinates(x1, y1, x2, y2)) return kFailed;
    x = (x1 + x2) / 2.0;
    y = (y1 + y2) / 2.0;
    return kDone;
}

// A line counts as closed when its first and last vertices are the same location object; two
// locations with equal coordinates do not close it.
int16_t Linear::ContainsPoint(double x, double y) const {
    if (m_vertices.size() < 2 || m_vertices.front() != m_vertices.back()) return kNoHit;
    // Winding number with half-open edges, as a filled integer region
    // counts its outline.
    const GridPoint p = ToGrid(x, y);
    int winding = 0;
    for (size_t i = 1; i < m_vertices.size(); ++i) {
        if (!m_vertices[i - 1] || !m_vertices[i]) continue;
        double x1, y1, x2, y2;
        XYOf(m_vertices[i - 1], x1, y1);
        XYOf(m_vertices[i], x2, y2);
        const GridPoint a = ToGrid(x1, y1);
        const GridPoint b = ToGrid(x2, y2);
        // An upward edge with p on its left adds one, a downward edge with p on its right takes
        // one away. For p = (5, 5) in the square (0, 0), (10, 0), (10, 10), (0, 10), the right
        // edge gives SideOf 5000 and adds one, the left edge is downward with p on its left and
        // adds nothing, and the level edges span no height: the sum is 1, inside. The same square
        // run clockwise gives -1, which is why the result is compared with zero and not by sign.
        if (a.y <= p.y && p.y < b.y && SideOf(a, b, p) > 0) ++winding;
        else if (b.y <= p.y && p.y < a.y && SideOf(a, b, p) < 0) --winding;
    }
    return winding != 0 ? kHit : kNoHit;
}

// Appends to what the vector already holds, the previous neighbour before the next. Where the
// vertex stands twice in the chain, as in a closed line, only its first place is used, so the
// front vertex of a closed line yields just the one after it.
int16_t Linear::GetNeighbourVertices(const Location* vertex, std::vector<WorldPoint>& out) const {
    const auto at = std::find(m_vertices.begin(), m_vertices.end(), vertex);
    if (!vertex || at == m_vertices.end()) {
        theOutputDevice().ShowMessage(kVertexNotHeld);
        return kFailed;
    }
    const size_t before = out.size();
    auto add = [&](const Location* location) {
        if (!location) return;
        WorldPoint point;
        XYOf(location, point.x, point.y);
        out.push_back(point);
    };
    if (at != m_vertices.begin()) add(*(at - 1));
    if (at + 1 != m_vertices.end()) add(*(at + 1));
    return out.size() > before ? kDone : kFailed;
}

// The chain itself is kept. Mode 1, used when another line has taken this one over, also marks the
// locations whose point has no attached line left; a location with that mark is passed over from
// then on, even later in the same loop.
int16_t Linear::DetachFromPoints(int16_t mode) {
    for (Location* vertex : m_vertices) {
        if (!vertex || vertex->GetState() == kLocationLeftByCut) continue;
        // Done before the point's list is looked at below, which asks whether lines remain once
        // this one has let go.
        vertex->DetachLine(this);
        auto* point = dynamic_cast<Discrete*>(vertex->GetPointFeature());
        if (mode == 1 && point && point->GetAttachedLines().empty())
            vertex->SetState(kLocationLeftByCut);
    }
    return kDone;
}

// Compares pointers, not coordinates. A null argument is found if the chain holds a null.
bool Linear::HoldsVertex(const Location* location) const {
    return std::find(m_vertices.begin(), m_vertices.end(), location) != m_vertices.end();
}

SurveyLine::SurveyLine() {
    m_drawStamp = 0;
    SetObservedLineId(0);
}

void SurveyLine::Serialize(Archive& ar) {
    Linear::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_surveyFlag << m_secondFlag;
        return;
    }
    if (FirstLayout()) {
        // The old layout keeps the id and the auxiliary code here; the two
        // flags come twice and the later pair stands.
        SetObservedLineId(ar.ReadLong());
        ar >> m_surveyFlag >> m_secondFlag;
        SetAuxCode(ar.ReadByte());
    }
    ar >> m_surveyFlag >> m_secondFlag;
}

namespace {
ReducedLine* JobLineNumbered(int32_t id) {
    MapObj* store = theMapObj();
    if (id == 0 || !store) return nullptr;
    return store->FindLineByNumber(id < 0 ? -id : id);
}

// 1 stands for a station without a mark or with mark 0.
uint8_t StationMarkCode(const Station* station) {
    // 0 is left to mean no station at all; the two mark code getters also return it when there is
    // no job line.
    if (!station) return 0;
    const Marker* mark = station->GetMarker();
    return mark && mark->GetCode() != 0 ? mark->GetCode() : 1;
}

// A station no computation placed has no end to draw to.
Location* StationLocation(const Station* station) {
    return station ? station->GetPlacedLocation() : nullptr;
}
}  // namespace

// Looked up anew at each call, where a survey line keeps the pointer it found.
ReducedLine* Linear::GetObservedLine() const { return JobLineNumbered(m_observedLineId); }

// A plain line holds just the number and has no pointer to set, so the call is refused.
int16_t Linear::SetObservedLine(ReducedLine*) { return kFailed; }

// The observed values come first; without a job line they are computed from the coordinates of the
// ends. A negative id means that the line is drawn against the direction of the observation, so
// the bearing is turned round.
int16_t Linear::GetObservedBearingDistance(double& bearing, double& distance) const {
    if (const ReducedLine* line = GetObservedLine()) {
        line->GetValues(bearing, distance);
        if (m_observedLineId < 0) ReverseBearing(bearing);
        return kDone;
    }
    double x1, y1, x2, y2;
    if (!GetEndCoordinates(x1, y1, x2, y2)) return kFailed;
    BearingDistanceDms(x1, y1, x2, y2, bearing, distance);
    return kDone;
}

uint8_t Linear::GetLineTypeCode() const {
    const ReducedLine* line = GetObservedLine();
    return line ? line->GetKind() : 0;
}

// The text goes to the job's line and not to this one, so it is shared by whatever else refers to
// that number.
int16_t Linear::SetObservedLineRemark(const std::string& text) {
    ReducedLine* line = JobLineNumbered(m_observedLineId);
    if (!line) return kFailed;
    line->SetRemark(text);
    return kDone;
}

// A failed lookup is tried again at the next call, but a pointer once found is kept even if the id
// changes later. ResolveObservedLine looks it up afresh.
ReducedLine* SurveyLine::GetObservedLine() const {
    if (!m_observedLine) m_observedLine = JobLineNumbered(GetObservedLineId());
    return m_observedLine;
}

// Sets the pointer without touching the id. Null empties the cache, although the answer is
// kFailed, and the next GetObservedLine searches by number again.
int16_t SurveyLine::SetObservedLine(ReducedLine* line) {
    m_observedLine = line;
    return line ? kDone : kFailed;
}

// Sets the pointer and the id together so that they agree. A line numbered 12 that is marked
// reversed is stored as -12, and GetObservedBearingDistance then turns its bearing.
int16_t SurveyLine::BindObservedLine(ReducedLine* line) {
    if (!line) return kFailed;
    m_observedLine = line;
    SetObservedLineId(line->GetReversed() == 1 ? -line->GetNumber() : line->GetNumber());
    return kDone;
}

// If the number is not found, the pointer held before stays in place.
int16_t SurveyLine::ResolveObservedLine() {
    ReducedLine* line = JobLineNumbered(GetObservedLineId());
    if (!line) return kFailed;
    m_observedLine = line;
    return kDone;
}

int16_t SurveyLine::GetObservedBearingDistance(double& bearing, double& distance) const {
    const ReducedLine* line = GetObservedLine();
    if (!line) return kFailed;
    line->GetValues(bearing, distance);
    if (GetObservedLineId() < 0) ReverseBearing(bearing);
    return kDone;
}

uint8_t SurveyLine::GetFromMarkCode() const {
    const ReducedLine* line = GetObservedLine();
    return line ? StationMarkCode(line->GetFromStation()) : 0;
}

uint8_t SurveyLine::GetToMarkCode() const {
    const ReducedLine* line = GetObservedLine();
    return line ? StationMarkCode(line->GetToStation()) : 0;
}

// Looks at the stations and not at the vertices. Both must have a placed location before either
// output is written, and the order is from-station to to-station whatever the sign of the id.
int16_t SurveyLine::GetEndPoints(Location*& first, Location*& last) const {
    const ReducedLine* line = GetObservedLine();
    if (!line) return kFailed;
    Location* from = StationLocation(line->GetFromStation());
    Location* to = StationLocation(line->GetToStation());
    if (!from || !to) return kFailed;
    first = from;
    last = to;
    return kDone;
}

// The first call stores the start, the second draws the segment and the null call forgets the end.
// Without that last call, the next line drawn this way would begin with a stray segment from here.
void SurveyLine::Draw() {
    Location* from = nullptr;
    Location* to = nullptr;
    if (!GetEndPoints(from, to)) return;
    DrawIncremental(from);
    DrawIncremental(to);
    DrawIncremental(nullptr);
}

void Linear::Draw() { DrawChain(kRasterDraw, true); }

void Linear::Erase() {
    DrawChain(kRasterErase, false);
    // The raster mode stays set on the device, so it is put back to drawing for whatever is drawn
    // next.
    theOutputDevice().SetRasterMode(kRasterDraw);
}

// Chains of fewer than three vertices are drawn segment by segment, curve types through the spline
// and the rest as one polyline. The full flag matters on the first path alone: it lets bare
// vertices receive points and sends the end marks to the device, which an erase must not do.
void Linear::DrawChain(int16_t mode, bool full) {
    OutputDevice& device = theOutputDevice();
    DrawStyle style;
    style.SetStyle(GetTypeCode(), GetColor(), GetWidth());
    device.SetRasterMode(mode);
    device.SetLineType(GetTypeCode());
    if (m_vertices.size() < 3) {
        for (size_t i = 1; i < m_vertices.size(); ++i) {
            Location* a = m_vertices[i - 1];
            Location* b = m_vertices[i];
            if (!a || !b) continue;
            const uint8_t markA = MarkCodeOf(this, a, full);
            const uint8_t markB = MarkCodeOf(this, b, full);
            if (full) device.SetLineEndMarkers(markA, markB);
            double x1, y1, x2, y2;
            XYOf(a, x1, y1);
            XYOf(b, x2, y2);
            style.DrawLine(x1, y1, x2, y2);
        }
        return;
    }
    const uint8_t type = GetTypeCode();
    if (type == kCurveType || type == kDashedCurveType) {
        std::vector<RoutePoint> route;
        route.reserve(m_vertices.size());
        for (const Location* vertex : m_vertices) {
            if (!vertex) continue;
            double x, y;
            XYOf(vertex, x, y);
            route.emplace_back(x, y);
        }
        const auto curve = CurveThrough(route);
        if (type == kCurveType) device.DrawPolyline(curve);
        else device.DrawDashedPolyline(curve);
        return;
    }
    // Most lines have a few vertices: their points stay on the stack.
    std::array<WorldPoint, 8> few;
    std::vector<WorldPoint> many;
    std::span<WorldPoint> route = few;
    if (m_vertices.size() > few.size()) {
        many.resize(m_vertices.size());
        route = many;
    }
    size_t count = 0;
    // A null vertex is left out and its neighbours are joined directly, unlike in ForEachSegment,
    // so count may end below the number of vertices and the span is cut to it.
    for (const Location* vertex : m_vertices) {
        if (!vertex) continue;
        XYOf(vertex, route[count].x, route[count].y);
        ++count;
    }
    device.DrawPolyline(route.first(count));
}

void Linear::ForEachSegment(
    const std::function<void(double, double, double, double)>& fn) const {
    for (size_t i = 1; i < m_vertices.size(); ++i) {
        if (!m_vertices[i - 1] || !m_vertices[i]) continue;
        double x1, y1, x2, y2;
        XYOf(m_vertices[i - 1], x1, y1);
        XYOf(m_vertices[i], x2, y2);
        fn(x1, y1, x2, y2);
    }
}

void Linear::DrawPlain() {
    DrawStyle style;
    style.SetStyle(GetTypeCode(), GetColor(), GetWidth());
    ForEachSegment([&](double x1, double y1, double x2, double y2) {
        style.DrawLine(x1, y1, x2, y2);
    });
}

void Linear::DrawHighlighted() {
    // Draw reads colour and width from the line itself, so they are swapped for the call and put
    // back afterwards.
    const uint8_t color = GetColor();
    const int16_t width = GetWidth();
    SetColor(kHighlightColor);
    SetWidth(kHighlightWidth);
    Draw();
    SetColor(color);
    SetWidth(width);
}

void Linear::DrawClipped(const ClipRect& rect) {
    DrawStyle style;
    style.SetStyle(GetTypeCode(), GetColor(), GetWidth());
    ForEachSegment([&](double x1, double y1, double x2, double y2) {
        if (rect.ClipLine(x1, y1, x2, y2) == kClipInside) style.DrawLine(x1, y1, x2, y2);
    });
}

// Called with A, B, C and then null, it stores A, draws B to A, draws C to B and forgets C. Each
// segment takes the style of the line the call is made on, while the pending point is shared by
// them all.
void Linear::DrawIncremental(const Location* location) {
    if (!location) {
        g_pendingPoint.reset();
        return;
    }
    double x, y;
    XYOf(location, x, y);
    if (!g_pendingPoint) {
        g_pendingPoint = WorldPoint{x, y};
        return;
    }
    const WorldPoint pending = *g_pendingPoint;
    DrawStyle style;
    style.SetStyle(GetTypeCode(), GetColor(), GetWidth());
    style.DrawLine(x, y, pending.x, pending.y);
    g_pendingPoint = WorldPoint{x, y};
}

int16_t Linear::RemoveVertex(Location* location) {
    Erase();
    GraphicContainer* container = nullptr;
    GetCurrentContainer(container);
    std::vector<int32_t> keys;
    if (container) {
        // The cells follow from the vertices, so they are gathered and the line is taken out of
        // them while the chain is still whole; AddLine below files it again under the shortened
        // chain.
        container->GetLineCells(*this, keys);
        GridCode::RemoveLineFromCells(*container, this, keys);
    }
    // Two vertices cannot lose one and remain a line, so the whole line is deleted. The kFailed
    // then tells the caller that the line is gone, not that nothing happened.
    if (m_vertices.size() <= 2) {
        DeleteSelf(0);
        return kFailed;
    }
    if (auto at = std::find(m_vertices.begin(), m_vertices.end(), location); at != m_vertices.end())
        m_vertices.erase(at);
    Location::NoteShapeChange();
    // A joined line may hold the point twice: stay attached while it does.
    if (location && !HoldsVertex(location)) location->DetachLine(this);
    Draw();
    if (container) container->AddLine(this);
    return kDone;
}

// Which ends meet decides how the other chain is put in. With this line A-B-C, another A-D-E is
// reversed and put in front, giving E-D-A-A-B-C; D-E-A goes in front as it stands; C-D is
// appended, giving A-B-C-C-D. The common point thus stands twice in the result, which
// RemoveVertex, Split and SetVertexPointStyle allow for.
int16_t Linear::Join(Linear* other) {
    OutputDevice& device = theOutputDevice();
    device.ShowStatus(kJoining);
    // A line cannot take itself in.
    if (!other || other == this) return kFailed;
    Location* f1 = nullptr;
    Location* l1 = nullptr;
    Location* f2 = nullptr;
    Location* l2 = nullptr;
    if (!GetEndPoints(f1, l1) || !other->GetEndPoints(f2, l2)) return kFailed;
    const std::vector<Location*> theirs = other->GetVertices();
    auto putInFront = [&](auto first, auto last) {
        m_vertices.insert(m_vertices.begin(), first, last);
        Location::NoteShapeChange();
        for (auto it = first; it != last; ++it)
            if (*it) (*it)->AttachLine(this);
    };
    if (f1 == f2) {
        putInFront(theirs.rbegin(), theirs.rend());
    } else if (f1 == l2) {
        putInFront(theirs.begin(), theirs.end());
    } else if (l1 == f2) {
        for (Location* vertex : theirs) AppendVertex(vertex);
    } else if (l1 == l2) {
        device.ShowMessage(kNotImplemented);
        return kFailed;
    } else {
        return kFailed;
    }
    Erase();
    other->Erase();
    Draw();
    // Comes after this line has been attached to the other's vertices, because mode 1 marks a
    // location whose point has no attached line left.
    other->DeleteSelf(1);
    device.SetStatusPane1Text(kJoined);
    return kDone;
}

// Splitting A-B-C-D at C leaves A-B-C here and makes C-D, both holding C. The piece is in no
// drawing yet: the caller receives the pointer and has to file it. On failure piece is null and
// the chain is unchanged.
int16_t Linear::Split(Location* vertex, Linear*& piece) {
    piece = nullptr;
    OutputDevice& device = theOutputDevice();
    if (m_vertices.size() == 2) {
        device.ShowMessageCaption(kSplitTwoPoint, kWarning);
        return kFailed;
    }
    const auto at = std::find(m_vertices.begin(), m_vertices.end(), vertex);
    if (!vertex || at == m_vertices.end()) return kFailed;
    if (at == m_vertices.begin() || at + 1 == m_vertices.end()) {
        device.ShowMessageCaption(kSplitAtEnd, kWarning);
        return kFailed;
    }
    const auto from = static_cast<size_t>(at - m_vertices.begin());
    // A null from the split vertex onwards is refused before anything changes, since each vertex
    // moved away is dereferenced to detach it.
    if (std::any_of(m_vertices.begin() + static_cast<ptrdiff_t>(from), m_vertices.end(),
                    [](const Location* v) { return v == nullptr; }))
        return kFailed;
    auto* made = new Linear;
    // The next type code serves for the one draw below, after which the piece takes this line's
    // own type. The cast wraps 255 to 0.
    made->SetTypeCode(static_cast<uint8_t>(GetTypeCode() + 1));
    for (size_t i = from; i < m_vertices.size(); ++i) made->AppendVertex(m_vertices[i]);
    // Copied before the resize drops them, and starting one past the split vertex, which stays in
    // this line and must remain attached.
    const std::vector<Location*> moved(m_vertices.begin() + static_cast<ptrdiff_t>(from) + 1,
                                       m_vertices.end());
    m_vertices.resize(from + 1);
    Location::NoteShapeChange();
    // After a join a point may stand twice: keep it while it does.
    for (Location* gone : moved)
        if (!HoldsVertex(gone)) gone->DetachLine(this);
    made->Draw();
    made->SetTypeCode(GetTypeCode());
    piece = made;
    return kDone;
}

void Linear::SetVertexPointStyle(uint8_t type, uint8_t color) {
    GraphicContainer* container = nullptr;
    GetCurrentContainer(container);
    std::vector<const Location*> done;
    for (Location* vertex : m_vertices) {
        auto* point = vertex ? dynamic_cast<Discrete*>(vertex->GetPointFeature()) : nullptr;
        // A joined line holds its common point twice: one label is enough.
        if (!point || std::find(done.begin(), done.end(), vertex) != done.end()) continue;
        done.push_back(vertex);
        // Erased while the point still has its old type and colour, then drawn again once the new
        // ones are set.
        vertex->ErasePointFeature();
        point->SetTypeCode(type);
        point->SetColor(color);
        // The label goes to the drawing when there is one; otherwise it has no owner and is
        // deleted at once.
        if (GraphicText* label = point->CreateMarkTypeLabel()) {
            if (container)
                container->AddText(label);
            else
                delete label;
        }
        vertex->DrawPointFeature();
    }
    Erase();
    Draw();
}

// Makes a type-0 point at each of the two positions, files it in the drawing and adds its location
// to the chain, drawing the one segment between them on the way. The line itself is not filed
// here.
int16_t Linear::AppendNewVertex(double x1, double y1, double x2, double y2,
                                GraphicContainer& container, uint8_t anchor) {
    for (const WorldPoint at : {WorldPoint{x1, y1}, WorldPoint{x2, y2}}) {
        auto* point = new Discrete(new Location(at.x, at.y), anchor);
        point->SetTypeCode(0);
        point->Draw();
        DrawIncremental(point->GetLocation());
        container.AddPoint(point);
        AppendVertex(point->GetLocation());
    }
    DrawIncremental(nullptr);
    return kDone;
}

int16_t Linear::AppendSnappedPoint(double x, double y) {
    GraphicContainer* container = nullptr;
    if (!GetCurrentContainer(container)) return kFailed;
    return AppendSnappedPointIn(*container, x, y);
}

// Leaves the pending point set, so that repeated calls draw a connected chain; the caller ends it
// with DrawIncremental(nullptr), as Break does. Without an active view the tolerance is 0.
int16_t Linear::AppendSnappedPointIn(GraphicContainer& container, double x, double y) {
    const ActiveDrawingView* view = theWorkspace().GetActiveCadView();
    const double tolerance = view ? view->GetPickTolerance() : 0.0;
    Location* location = nullptr;
    if (container.GetOrCreatePointAt(x, y, location, tolerance) != kFound) {
        auto* point = new Discrete(x, y);
        point->SetTypeCode(container.GetCurrentPointType());
        container.AddPoint(point);
        location = point->GetLocation();
    }
    location->DrawPointFeature();
    DrawIncremental(location);
    AppendVertex(location);
    return kDone;
}

namespace {
// Colour of a new point of a mark code from 81 to 99; -1 keeps the default.
int MarkCodeColor(uint8_t code) {
    // Tested first because the default below would give colour 1 to codes outside the range as
    // well. Within it, 86 gives 0, 90 gives 3 and 84 gives 1.
    if (code < 81 || code > 99) return -1;
    switch (code) {
        case 86: case 87: case 95: case 96: case 98: return 0;
        case 90: case 91: case 92: case 93: return 3;
        default: return 1;
    }
}
}  // namespace

// Looks with a tolerance of 0 in the one cell of the position. A point found there is used as it
// is and the code is ignored; the container serves for the search and is not given the new point.
int16_t Linear::AppendPointAt(GraphicContainer& container, uint8_t code, double x, double y) {
    Location* found = nullptr;
    const GridCode* cell = container.FindCell(GridCode::KeyOf(x, y));
    if (cell && cell->FindPointNear(x, y, found, 0.0) == kFound) {
        AppendVertex(found);
        return kDone;
    }
    AppendNewPoint(code, x, y);
    return kDone;
}

Location* Linear::AppendNewPoint(uint8_t code, double x, double y) {
    auto* point = new Discrete(x, y);
    point->SetTypeCode(code);
    if (const int color = MarkCodeColor(code); color >= 0) point->SetColor(static_cast<uint8_t>(color));
    AppendVertex(point->GetLocation());
    point->Draw();
    return point->GetLocation();
}

// Draws a third of the line from each end and leaves the middle open: with a distance of 30 the
// pieces cover 0 to 10 and 20 to 30. The lengths and directions are the observed ones where a job
// line exists. This line is erased from the screen but not taken out of the drawing here.
int16_t Linear::Break(GraphicContainer& container) {
    Erase();
    double bearing = 0.0;
    double distance = 0.0;
    Location* first = nullptr;
    Location* last = nullptr;
    if (!GetObservedBearingDistance(bearing, distance) || !GetEndPoints(first, last) || !first ||
        !last)
        return kFailed;
    const double third = distance / 3.0;
    double reverse = bearing;
    ReverseBearing(reverse);
    for (const auto& [end, towards] : {std::pair{first, bearing}, std::pair{last, reverse}}) {
        double x0, y0, x, y;
        XYOf(end, x0, y0);
        PointFromBearingDistance(towards, third, x0, y0, x, y);
        auto* piece = new Linear;
        piece->SetTypeCode(GetTypeCode());
        piece->SetColor(GetColor());
        // The end becomes the pending point, AppendSnappedPointIn draws to it from the inner
        // point, and the null call closes the chain; otherwise the second piece would start from
        // the inner point of the first.
        piece->DrawIncremental(end);
        piece->AppendVertex(end);
        piece->AppendSnappedPointIn(container, x, y);
        piece->DrawIncremental(nullptr);
        container.AddLine(piece);
        piece->Draw();
    }
    return kDone;
}

// A given location is used as it is, and code, x and y then play no part. The location that went
// into the chain is returned either way.
Location* Linear::AppendLocation(uint8_t code, Location* location, double x, double y) {
    if (!location) {
        auto* point = new Discrete(x, y);
        point->SetTypeCode(code);
        location = point->GetLocation();
    }
    AppendVertex(location);
    return location;
}

// With a at (0, 0) of code 15, b at (10, 0) of code 1 and a unit of 0.3, the ends move in by 3 *
// 0.3 = 0.9 and 1 * 0.3 = 0.3, giving (0.9, 0) to (9.7, 0).
void Linear::GetSetBackSegment(const Location* a, const Location* b, double unit, double& x1,
                               double& y1, double& x2, double& y2) {
    XYOf(a, x1, y1);
    XYOf(b, x2, y2);
    // The const_cast changes nothing: with makePoint false, MarkCodeOf just reads the vertex.
    const uint8_t codeA = MarkCodeOf(nullptr, const_cast<Location*>(a), false);
    const uint8_t codeB = MarkCodeOf(nullptr, const_cast<Location*>(b), false);
    if (codeA == 0 && codeB == 0) return;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    // Segments shorter than one unit keep their full length; this also keeps a zero length out of
    // the division below.
    if (length < 1.0) return;
    const double ux = dx / length;
    const double uy = dy / length;
    const double backA = SetBackFactor(codeA) * unit;
    const double backB = SetBackFactor(codeB) * unit;
    const double ax = x1;
    const double ay = y1;
    x1 = ax + ux * backA;
    y1 = ay + uy * backA;
    x2 = x2 - ux * backB;
    y2 = y2 - uy * backB;
}

// Writes one straight segment between the two ends, leaving out the vertices between them;
// WriteDxfVertices writes the whole chain.
int16_t Linear::WriteDxfLine(const std::string& layer, double unit) {
    Location* first = nullptr;
    Location* last = nullptr;
    if (!GetEndPoints(first, last) || !first || !last) return kFailed;
    double x1, y1, x2, y2;
    GetSetBackSegment(first, last, unit, x1, y1, x2, y2);
    theOutputDevice().WriteDxfDashedLine(layer, x1, y1, 0.0, x2, y2, 0.0, GetTypeCode());
    return kDone;
}

int16_t Linear::WriteDxfVertices(const std::string& layer) {
    OutputDevice& device = theOutputDevice();
    GraphicContainer* active = nullptr;
    GetCurrentContainer(active);
    // At a scale of 500 the unit is 500 / 1000 * 0.6 = 0.3. Without an active drawing it is 0 and
    // nothing is set back.
    const double unit = (active ? active->GetScale() : 0.0) / 1000.0 * kDxfSetBackMm;
    // Gives bare vertices their points first, since GetSetBackSegment reads marks without making
    // any. Writing the line out can therefore add points to the drawing.
    for (Location* vertex : m_vertices) MarkCodeOf(this, vertex, true);
    bool first = true;
    for (size_t i = 1; i < m_vertices.size(); ++i) {
        if (!m_vertices[i - 1] || !m_vertices[i]) continue;
        double x1, y1, x2, y2;
        GetSetBackSegment(m_vertices[i - 1], m_vertices[i], unit, x1, y1, x2, y2);
        // Only the first segment writes its start; each one then adds its end, so A-B-C goes out
        // as three vertices and not four.
        if (first) device.WriteDxfVertex(layer, x1, y1, 0.0);
        first = false;
        device.WriteDxfVertex(layer, x2, y2, 0.0);
    }
    device.EndDxfSequence();
    return kDone;
}
