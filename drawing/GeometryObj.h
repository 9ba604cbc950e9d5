#pragma once
// The construction geometry of a drawing: its work lines and circles in
// creation order, owned by the store, the world window the unlimited lines
// are clipped to, and the state of the near search. The drawing shown in the
// drawing window supplies the view, the extent of clipping and the picks;
// without a drawing window the operations that need one change nothing and
// answer 0.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/GLine.h"
#include "platform/Object.h"

class Archive;
class GraphicContainer;

// Marks a missing intersection point.
constexpr double kNoIntersection = -9999.0;

// Near-search modes.
enum GeoSearchMode : int16_t {
    kSearchLines = 0,
    kSearchCircles = 1,
    kSearchBoth = -1,  // any value but 0 and 1
};

// 1 with the crossing point of the segments (x1, y1)-(x2, y2) and
// (x3, y3)-(x4, y4), ends included; 0 when they do not meet or are parallel
// (x and y are then left as they were). The point is taken along the first
// segment.
int16_t IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4, double& x, double& y);

// Bearing in radians of the difference (dx, dy) by the read-outs' own rule:
// along an axis exactly 0, pi/2, pi or 3 pi/2 (no difference at all reads
// as pi), otherwise atan2(dx, dy) with a full circle added west of north.
double ReadoutBearing(double dx, double dy);

class GeometryObj : public CObject {
    DECLARE_SERIAL(GeometryObj)
public:
    GeometryObj() = default;
    // Draws nothing; the elements go with the store.
    ~GeometryObj() override = default;
    GeometryObj(const GeometryObj&) = delete;
    GeometryObj& operator=(const GeometryObj&) = delete;

    // ---- Elements

    // Appends an element; the store owns it. Answers the element.
    Geo* AddElement(std::unique_ptr<Geo> element);
    // A new unlimited work line through the two points, appended and drawn,
    // its bearing and distance shown in status pane 1; null when the points
    // coincide.
    GLine* AddWorkLineThroughPoints(double x1, double y1, double x2, double y2);
    // A new work line limited to the segment, appended and not drawn; null
    // when the ends coincide (nothing is appended).
    GLine* AddWorkSegment(double x1, double y1, double x2, double y2);
    // A new unlimited work line through the point at the bearing (radians),
    // appended and drawn; null when it cannot be made.
    GLine* AddWorkLineByBearing(double x, double y, double bearing);
    // A new unlimited work line a*x + b*y + c = 0, appended and drawn.
    GLine* AddWorkLineFromNormalForm(double a, double b, double c);
    // A new full work circle, appended and drawn.
    GCircle* AddCircle(double cx, double cy, double radius);
    // Erases every element, deletes them all and ends the near search.
    void DeleteAll();
    // Takes the element out of the list (null when it is not there) and
    // ends the near search; nothing is drawn.
    std::unique_ptr<Geo> RemoveElement(const Geo* element);

    // Every element in list order, in the raster mode (1 draws, 0 erases).
    void Draw(int16_t rasterMode) const;

    std::size_t GetElementCount() const { return m_elements.size(); }
    const std::vector<std::unique_ptr<Geo>>& GetElements() const { return m_elements; }

    // ---- Near search

    // The first element in list order hit at (x, y): lines only in mode 0,
    // circles only in mode 1, both otherwise. Nothing while inactive. Keeps
    // the point, tolerance and place for FindNextNear.
    Geo* FindFirstNear(double x, double y, int16_t mode, double tolerance);
    // The next element hit at the kept point after the last one found.
    Geo* FindNextNear(int16_t mode);
    // Forgets the kept search: FindNextNear finds nothing until the next
    // FindFirstNear. Every removal of an element runs it.
    void ClearSearchState();

    // ---- State

    // Active: near searches find elements. Each also tells status pane 1.
    void Activate();
    void Deactivate();
    int16_t IsActive() const { return m_active; }
    void SetActive(int16_t active) { m_active = active; }
    int16_t IsShown() const { return m_shown; }
    void SetShown(int16_t shown) { m_shown = shown; }
    int16_t IsExtentSet() const { return m_extentSet; }
    void GetExtent(double& xMin, double& yMin, double& xMax, double& yMax) const {
        xMin = m_xMin;
        yMin = m_yMin;
        xMax = m_xMax;
        yMax = m_yMax;
    }
    // The extent becomes the world window of the drawing window and every
    // unlimited line is clipped to it again. Without a drawing window
    // nothing changes.
    void FitToViewExtent();

    // ---- Intersections (answers 1 when the elements meet, else 0)

    // The outputs are first set to kNoIntersection and count to 0. Two
    // lines meet where their segments between the end points cross (count
    // 1); a line and a circle, or two circles, where the full line and
    // circles do, count being the points that also lie within both
    // elements' limits.
    static int16_t Intersect(const Geo& e1, const Geo& e2, double& x1, double& y1, double& x2,
                             double& y2, int16_t& count);
    // 1 with the crossing of the two lines taken between their end points,
    // else 0 (x and y unchanged).
    static int16_t IntersectSegments(const GLine& l1, const GLine& l2, double& x, double& y);
    static int16_t IntersectLineCircle(const GLine& line, const GCircle& circle, double& x1,
                                       double& y1, double& x2, double& y2, int16_t& count);
    static int16_t IntersectCircles(const GCircle& c1, const GCircle& c2, double& x1, double& y1,
                                    double& x2, double& y2, int16_t& count);
    // 1 with the crossing of the first two elements near (x, y).
    int16_t NearestIntersection(double x, double y, int16_t mode, double tolerance, double& ix,
                                double& iy);
    // 1 when an intersection lies near the point, which it then replaces;
    // the drawing window's pick tolerance is used. 0 otherwise, and without
    // a drawing window.
    int16_t SnapToIntersection(double& x, double& y);

    // ---- Picks and read-outs (0 without a drawing window)

    // Picks in the drawing window until a pick lies near an intersection
    // (1 with it) or the pick is not taken (0).
    int16_t InputIntersectionPoint(double& x, double& y);
    // "View  XY": the coordinates of picked intersections in status pane 1,
    // until the user ends the picks.
    int16_t ViewXY(double tolerance);
    // "View Br Dist": bearing and distance between two picked
    // intersections, repeatedly.
    int16_t ViewBrDist(double tolerance);
    // "View Br": the bearing of picked work lines, repeatedly.
    int16_t ViewBr(double tolerance);

    // ---- Line and arc commands (LineGeometryCommands.cpp,
    // ArcGeometryCommands.cpp). Each repeats until a pick or value input is
    // abandoned and answers that input's answer; the drawing is the one
    // whose points are snapped to, the tolerance the pick tolerance.

    int16_t BearingAtPoint(GraphicContainer& drawing, double tolerance);
    int16_t SnapTwoPoints(GraphicContainer& drawing);
    int16_t TwoIntersects(GraphicContainer& drawing, double tolerance);
    int16_t FixOnLine(GraphicContainer& drawing);
    int16_t ParallelLine(GraphicContainer& drawing, double tolerance);
    int16_t OffsetIntersect(GraphicContainer& drawing, double tolerance);
    int16_t CornerSetBack(GraphicContainer& drawing, double tolerance);
    int16_t EqualParts(GraphicContainer& drawing, double tolerance);
    int16_t LimitLine(GraphicContainer& drawing, double tolerance);
    int16_t UnlimitLine(GraphicContainer& drawing, double tolerance);
    int16_t DeleteElement(double tolerance);
    int16_t IntersectDelete();

    int16_t CircleByCentreRadius(GraphicContainer& drawing, double tolerance);
    int16_t CircleByCentreTangent(GraphicContainer& drawing, double tolerance);
    int16_t CircleByTangentTangent(GraphicContainer& drawing, double tolerance);
    int16_t CircleByThreePoints(GraphicContainer& drawing, double tolerance);
    int16_t ArcByCentreTwoPoints(GraphicContainer& drawing, double tolerance);
    // Mode 0 equal chords, 1 equal angles, 2 equal parts.
    int16_t DivideCircle(GraphicContainer& drawing, double tolerance, int16_t mode);
    int16_t DivideCircleEqualParts(GraphicContainer& drawing, double tolerance);
    int16_t DivideCircleEqualChords(GraphicContainer& drawing, double tolerance);
    int16_t DivideCircleEqualAngles(GraphicContainer& drawing, double tolerance);
    int16_t DivideCircleByAngle(GraphicContainer& drawing, double tolerance);
    int16_t DivideCircleByChord(GraphicContainer& drawing, double tolerance);
    int16_t LimitCircle(GraphicContainer& drawing, double tolerance);
    int16_t UnlimitCircle(GraphicContainer& drawing, double tolerance);
    // A picked circle with the bearings (radians) of a located start and
    // end from its centre, start >= end; null when a pick was abandoned.
    GCircle* PickCircle(GraphicContainer& drawing, double tolerance, double& cx, double& cy,
                        double& radius, double& start, double& end);
    // A picked circle with the bearings of two picked positions (not
    // snapped) for limiting it; null when a pick was abandoned.
    GCircle* PickCircleLimits(double tolerance, double& cx, double& cy, double& radius,
                              double& start, double& end);
    // Lengthens the segment by a tenth of its length at each end, the
    // shifts taken along the bearing (radians).
    static void ExtendSegment(double& x1, double& y1, double& x2, double& y2, double bearing);

    // ---- File layout

    // Extent, count and one object reference per element. Loading reads the
    // whole layout before it changes anything, then replaces the extent and
    // appends the elements; it refuses (ArchiveError, the store unchanged)
    // anything but work lines and circles, an element whose type disagrees
    // with its class, an element referred to twice and values that are not
    // finite.
    void Serialize(Archive& ar) override;

private:
    // Whether an element is looked at in a search mode.
    static bool InMode(const Geo& element, int16_t mode);
    // The next hit from `from` on with the kept point and tolerance.
    Geo* SearchFrom(std::size_t from, int16_t mode);

    double m_xMin = 0.0;
    double m_yMin = 0.0;
    double m_xMax = 0.0;
    double m_yMax = 0.0;
    std::vector<std::unique_ptr<Geo>> m_elements;
    // Index of the element after the last hit; m_searchSet is false while
    // no search is kept.
    std::size_t m_searchNext = 0;
    bool m_searchSet = false;
    double m_searchX = 0.0;
    double m_searchY = 0.0;
    double m_searchTolerance = 0.0;
    int16_t m_shown = 0;
    int16_t m_active = 1;
    int16_t m_extentSet = 0;
};
