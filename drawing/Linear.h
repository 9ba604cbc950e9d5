#pragma once
// The line feature of a drawing: an ordered chain of vertex locations, and
// its variant bound to an observed survey line. A line owns only its list:
// the locations belong to point features or stations, and a line never
// touches them when it goes.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/ActiveView.h"
#include "model/JobGeneration.h"
#include "model/Spatial.h"
#include "platform/ObjectPool.h"

class GraphicContainer;
class Location;
class ReducedLine;

// Type code of a new line: solid.
constexpr uint8_t kNewLineType = 50;
// Draw-pass stamp of a line never drawn: no pass takes this value.
constexpr uint32_t kNeverDrawn = 0xFFFFFFFF;
// Location state of a point left without lines by a trim or a cut; a line
// detaching itself leaves such points alone.
constexpr uint8_t kLocationLeftByCut = 51;
// Kind under which a deleted line is kept for undelete.
constexpr int16_t kDeletedLineKind = 2;

class Linear : public Spatial {
    DECLARE_SERIAL(Linear)
public:
    // Held by the million in a large drawing.
    VLX_POOLED_OBJECTS
    Linear();
    ~Linear() override;
    Linear(const Linear&) = delete;
    Linear& operator=(const Linear&) = delete;

    // Spatial part, vertices, observed-line id, name, class, flag and
    // auxiliary code (version 1: name, class and flag only).
    void Serialize(Archive& ar) override;

    const std::vector<Location*>& GetVertices() const { return m_vertices; }
    // Every change of the vertex list is noted as a shape change (see
    // Location::ShapeChanges).
    void AddVertex(Location* location);
    // Room for a known number of vertices, so that the list holds no spare.
    void ReserveVertices(size_t count) { m_vertices.reserve(count); }
    void ClearVertices();

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    uint8_t GetLineClass() const { return m_lineClass; }
    void SetLineClass(uint8_t value) { m_lineClass = value; }
    uint8_t GetFlag() const { return m_lineFlag; }
    void SetFlag(uint8_t value) { m_lineFlag = value; }
    // Negative when the feature runs against the observed line; 0 none.
    int32_t GetObservedLineId() const { return m_observedLineId; }
    void SetObservedLineId(int32_t id) { m_observedLineId = id; }
    // The stored byte; only a survey line answers it (255 otherwise).
    virtual uint8_t GetAuxCode() const { return 255; }
    void SetAuxCode(uint8_t value) { m_auxCode = value; }
    // 0; a survey line answers its survey flag.
    virtual uint8_t GetSurveyFlag() const { return 0; }

    // The pass the line was last drawn in; not stored.
    uint32_t GetDrawStamp() const { return m_drawStamp; }
    void SetDrawStamp(uint32_t stamp) { m_drawStamp = stamp; }

    // The rectangle of the vertices; false without vertices.
    bool GetVertexExtent(double& x1, double& y1, double& x2, double& y2) const;
    // Asks the processor to fetch what drawing lines[i + n] reads a few
    // lines ahead of its draw, by stages (the line, its vertex list, its
    // locations and their points): a draw of many lines spread over memory
    // otherwise waits on each of them in turn. Reads nothing it changes.
    static void PrefetchAhead(std::span<Linear* const> lines, size_t i);

    // The job line of number |id|; null for id 0, without a job or when
    // the job has no such line.
    virtual ReducedLine* GetObservedLine() const;
    // 0, no effect: only a survey line keeps its observed line.
    virtual int16_t SetObservedLine(ReducedLine* line);
    // The observed line's effective bearing (packed, reversed for a
    // negative id) and distance in metres; without one, from the first to
    // the last vertex. 0 only without end points.
    virtual int16_t GetObservedBearingDistance(double& bearing, double& distance) const;
    // The observed line's kind code; 0 without one.
    virtual uint8_t GetLineTypeCode() const;
    // Boundary-mark codes of a survey line's stations; 0 for a plain line.
    virtual uint8_t GetFromMarkCode() const { return 0; }
    virtual uint8_t GetToMarkCode() const { return 0; }
    // 1 when the observed line exists and took the text as its remark.
    int16_t SetObservedLineRemark(const std::string& text);
    // kHit at the first segment whose distance (PointToLineDistance: 100.0
    // beyond both of its ranges) is not above the tolerance.
    int16_t HitTest(double x, double y, Location*& segmentStart, Location*& segmentEnd,
                    double tolerance) const override;
    // 1 when trunc(y) lies within the end points' northings widened by 1;
    // the easting is not looked at. 0 without end points.
    int16_t IsInBoundingBox(double x, double y) const override;
    // First and last vertex; with fewer than two, a status text and 0.
    int16_t GetEndPoints(Location*& first, Location*& last) const override;
    // Appends the vertex and attaches the line to its point; 1.
    virtual int16_t AppendVertex(Location* location);
    // Detaches from the vertex points, then the active drawing keeps the
    // line for undelete (it owns it from then on); 1. Taking it out of its
    // cells is the caller's work.
    virtual int16_t DeleteSelf(int16_t mode);

    // 0 at the first segment whose foot-of-perpendicular distance is not
    // above `distance`, which takes it; 1 when none. The first wins, not
    // the nearest.
    virtual int16_t FindSegmentWithin(double x, double y, double& distance) const;
    // The segment nearest (x, y) by the hit test's distance, when it lies
    // within the tolerance: kHit with its ends and distance; of equally
    // near segments the first. kNoHit otherwise.
    int16_t NearestSegment(double x, double y, double tolerance, Location*& segmentStart,
                           Location*& segmentEnd, double& distance) const;
    // The mean of the end points; 0 without end points.
    int16_t GetMidPoint(double& x, double& y) const;
    // 0 when the line is closed on one location and (x, y) lies inside it,
    // counted on coordinates times 10, truncated: a position on the outline
    // is inside on its least-x and least-y edges, outside on the others.
    int16_t ContainsPoint(double x, double y) const;
    // Appends the coordinates of the vertices before and after the first
    // occurrence of `vertex`; 1 when one was added. A vertex the line does
    // not hold: "Error In Find Point In Line" and 0.
    int16_t GetNeighbourVertices(const Location* vertex, std::vector<WorldPoint>& out) const;
    // Detaches from every vertex point whose location is not in state 51;
    // with mode 1 a point left without lines goes to state 51. 1.
    int16_t DetachFromPoints(int16_t mode);
    // The segment A-B for DXF, each end moved along it towards the other by
    // its point's set-back factor times `unit` (a mark code's symbol
    // size); unchanged when both codes are 0 or the segment is shorter
    // than 1.
    static void GetSetBackSegment(const Location* a, const Location* b, double unit, double& x1,
                                  double& y1, double& x2, double& y2);
    // A two-vertex line as one set-back DXF line of its type; 0 without end
    // points.
    int16_t WriteDxfLine(const std::string& layer, double unit);
    // The vertices of a polyline whose header the caller wrote, each set
    // back from the segment ending there (unit 0.6 paper mm at the active
    // drawing's scale), then the end of the sequence; 1.
    int16_t WriteDxfVertices(const std::string& layer);
    // Drops the first occurrence of the vertex (re-filing the line in the
    // active drawing) and answers 1; a line of two vertices or fewer is
    // deleted instead (DeleteSelf(0)) and answers 0. The line stays attached
    // to the point while it still holds its location.
    int16_t RemoveVertex(Location* location);
    // Joins the other line at a common end point: 1 joined (the other line
    // deleted, kept for undelete), 0 not. The common point stands twice in
    // a row. Two lines starting at the same point: the other's vertices,
    // reversed, go in front, so this line keeps its direction. Two lines
    // ending at the same point are refused ("Not Implemented Yet !").
    int16_t Join(Linear* other);
    // Splits at an inner vertex: this line ends there and `piece` (new,
    // type code this one's, colour and width of a new feature) begins
    // there. 1 split, 0 not (a two-vertex line and the end vertices are
    // refused with a warning; a vertex the line does not hold silently).
    int16_t Split(Location* vertex, Linear*& piece);
    // Each vertex point (once, however often it stands in the line) takes
    // the type and colour and is redrawn; its mark-type label goes into the
    // active drawing. Then the line is erased and drawn again.
    void SetVertexPointStyle(uint8_t type, uint8_t color);
    // Two new type-0 points of the anchor code at (x1, y1) and (x2, y2),
    // each drawn, filed in `container` and appended with its segment; 1.
    int16_t AppendNewVertex(double x1, double y1, double x2, double y2,
                            GraphicContainer& container, uint8_t anchor);
    // Appends the point of the active drawing at (x, y) within the view's
    // tolerance (an overlay's point copied in), else a new point of the
    // current type filed there; draws it and its segment. 1; 0 without an
    // active drawing.
    int16_t AppendSnappedPoint(double x, double y);
    // Appends the point of `container` at exactly (x, y), else a new point
    // of the mark code (coloured by code for 81-99), drawn but not filed:
    // the caller files it. 1.
    int16_t AppendPointAt(GraphicContainer& container, uint8_t code, double x, double y);
    // AppendPointAt's new point: of the mark code (coloured by code for
    // 81-99) at (x, y), appended and drawn, not filed; its location.
    Location* AppendNewPoint(uint8_t code, double x, double y);
    // Two new lines of this line's type and colour, each from an end point a
    // third of the observed distance along the line (the far one on the
    // reversed bearing), filed in `container` and drawn. 1; 0 without
    // end points. The caller deletes this line.
    int16_t Break(GraphicContainer& container);
    // Appends the location, or a new point of the mark code at (x, y)
    // when null (not filed in any drawing); the location appended.
    Location* AppendLocation(uint8_t code, Location* location, double x, double y);
    // Draw mode, the type code as the device's line type; two vertices go
    // segment by segment with their points' mark codes as end markers (a
    // bare vertex gets a type-0 point first), more as one polyline, types
    // 55 and 56 as a curve (56 dashed).
    void Draw() override;
    // The segments' visible parts (ClipLine answering 14).
    void DrawClipped(const ClipRect& rect) override;
    // As Draw in erase mode, without end markers or new points; then draw
    // mode again.
    virtual void Erase();
    // One segment from the program's pending start point to the location,
    // which becomes the pending point; the first call only sets it. Null
    // ends: the pending point goes.
    virtual void DrawIncremental(const Location* location);
    // Segment by segment with the style, no raster-mode change, no end
    // markers, no curve.
    void DrawPlain();
    // Once in colour 1 and width 10, keeping its own.
    void DrawHighlighted();
    // Whether the location stands among the vertices.
    bool HoldsVertex(const Location* location) const;

    // ---- Enclosing figures (PolygonPath.cpp)

    // Searches the network of lines breadth-first from the segment hit at
    // (x, y) for the closed figure around that position: 1 with its area,
    // centre and the bearing of its longest side, drawn highlighted; 0 when
    // no segment lies within the tolerance (silently) or no figure encloses
    // the position ("Polygon Not Found !").
    int16_t FindEnclosingPolygon(double x, double y, double& centreX, double& centreY,
                                 double& area, double& bearing, double tolerance);
    // Walks once around the boundary from this line, turning at each point
    // to the attached line nearest (x, y), and closes the figure: its area,
    // centre and bearing. Answers the last line of the figure that crosses
    // the segment (x, y)-(x2, y2), null when none does or the walk breaks
    // off (no hit, a broken chain). The tolerance becomes 100 after the
    // first hit test.
    Linear* TraceBoundaryPolygon(double x, double y, double x2, double y2, double& centreX,
                                 double& centreY, double& area, double& bearing,
                                 double& tolerance);
    // 1 when a segment of the line meets the segment (x1, y1)-(x2, y2), ends
    // included, else 0.
    int16_t CrossesSegment(double x1, double y1, double x2, double y2) const;

    // ---- Interactive input and vertex edits on the active drawing
    // (LineInput.cpp: the modal forms of the machines in LineInput.h).
    // Without an active drawing they change nothing and answer as a
    // failed first pick.

    // 1 when a second point was added, 0 when not; 2 when picking the
    // first point failed.
    virtual int16_t InputFromFirstPoint();
    // 1 a two-vertex line; 0 cancelled or no usable second point; 2 the
    // first pick aborted; 3 the second.
    virtual int16_t InputTwoPoint();
    // 1 with 2 vertices or more, else 0.
    virtual int16_t InputPolyline();
    // Inserts picked vertices into the segment start-end, in order; 0.
    virtual int16_t IncludePoint(Location* start, Location* end);
    // Removes picked vertices until the line goes: 1; 2 when a pick was
    // aborted.
    virtual int16_t ExcludePoint();
    // Appends picked points of the drawing: 0, or 2 when the first pick
    // failed.
    int16_t AppendFromLastPoint();
    // Vertices from successive picks, snapped to points (on the grid: first
    // rounded to the snap-grid spacing): 1, or 0 when the first pick failed.
    int16_t DigitizeFreehand();
    int16_t DigitizeOnGrid();
    // Puts the location in front of the vertex at `index` (at the end past
    // the last) and attaches the line to it.
    void InsertVertex(size_t index, Location* location);

protected:
    // Draws the vertex chain in the raster mode; with `full`, end markers
    // and points for bare vertices.
    void DrawChain(int16_t mode, bool full);
    // The coordinates of each segment whose two vertices are present.
    void ForEachSegment(const std::function<void(double, double, double, double)>& fn) const;
    // AppendSnappedPoint's work in a given drawing.
    int16_t AppendSnappedPointIn(GraphicContainer& container, double x, double y);
    // The coordinates of GetEndPoints; 0 when there are none.
    int16_t GetEndCoordinates(double& x1, double& y1, double& x2, double& y2) const;
    // The record without the Spatial part's class handling, shared with
    // SurveyLine's old layout.
    void SerializeLinear(Archive& ar);
    uint8_t AuxCodeByte() const { return m_auxCode; }
    uint32_t m_drawStamp = kNeverDrawn;

private:
    // The small members first, beside the draw stamp, so that no padding
    // lies between them: a district holds half a million lines.
    Saved<uint8_t> m_lineClass = 0;
    Saved<uint8_t> m_lineFlag = 0;
    Saved<uint8_t> m_auxCode = 0;
    Saved<int32_t> m_observedLineId = 0;
    Saved<std::string> m_name;
    std::vector<Location*> m_vertices;
};

// A line drawn between the stations of an observed survey line.
class SurveyLine : public Linear {
    DECLARE_SERIAL(SurveyLine)
public:
    SurveyLine();

    // The line's record, then the two flags (older layouts in the source).
    void Serialize(Archive& ar) override;

    uint8_t GetSurveyFlag() const override { return m_surveyFlag; }
    uint8_t GetAuxCode() const override { return AuxCodeByte(); }
    void SetSurveyFlag(uint8_t value) { m_surveyFlag = value; }
    uint8_t GetSecondFlag() const { return m_secondFlag; }
    void SetSecondFlag(uint8_t value) { m_secondFlag = value; }

    // The cached line, else the job's line of number |id| (then cached).
    ReducedLine* GetObservedLine() const override;
    // Caches the line; 0 for a null line, else 1.
    int16_t SetObservedLine(ReducedLine* line) override;
    // Caches the line and takes its number as the id, negated when the line
    // is used reversed; 0 for a null line, else 1.
    int16_t BindObservedLine(ReducedLine* line);
    // 1 when the job holds the line of number |id| (now cached), else 0.
    int16_t ResolveObservedLine();
    // From the observed line only: 0 without one.
    int16_t GetObservedBearingDistance(double& bearing, double& distance) const override;
    // The station's mark code, 1 for a station without a mark or with code
    // 0; 0 without the observed line or the station.
    uint8_t GetFromMarkCode() const override;
    uint8_t GetToMarkCode() const override;
    // The Locations of the observed line's stations; 0 unless both have
    // coordinates (Station::HasCoordinates).
    int16_t GetEndPoints(Location*& first, Location*& last) const override;
    // From the from-station to the to-station, whatever the vertices;
    // nothing without both stations' Locations.
    void Draw() override;

private:
    Saved<uint8_t> m_surveyFlag = 0;
    Saved<uint8_t> m_secondFlag = 0;
    // Borrowed from the job; not stored, refilled from the id on first use.
    mutable ReducedLine* m_observedLine = nullptr;
};
