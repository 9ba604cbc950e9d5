// Line and point features on their own: hit tests, end points, the closed
// line's inside, neighbours, and how lines and points let go of each other
// so that a line stays attached to a point exactly while it holds it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <map>
#include <string>
#include <vector>

#include "compute/PolygonGeometry.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "support/DrawingBuilder.h"
#include "support/FeatureFixture.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingOutputDevice.h"

namespace {

using LineFeatureTest = DrawingFeatureTest;

// HitTest returns no distance, so the cases pin it from both sides. One tolerance sits exactly on
// the expected value and the next just below it, e.g. 3.0 hits and 2.9 misses at an offset of 3.
// The limit is therefore inclusive.
TEST_F(LineFeatureTest, HitTestDistanceRule) {
    struct Case {
        double x1, y1, x2, y2;  // the segment
        double px, py, tolerance;
        int16_t want;
    };
    const Case cases[] = {
        // Beyond both ranges of a diagonal the distance counts as 100.
        {0, 0, 10, 10, 500, -300, 100.0, kHit},
        {0, 0, 10, 10, 500, -300, 99.9, kNoHit},
        // Within the easting range of a horizontal segment: the northing
        // offset, wherever along it.
        {0, 0, 10, 0, 5, 3, 3.0, kHit},
        {0, 0, 10, 0, 5, 3, 2.9, kNoHit},
        {0, 0, 10, 0, 10, 3, 3.0, kHit},
        // Within the northing range only: the distance to the infinite line.
        {0, 0, 10, 0, 50, 0, 0.0, kHit},
    };
    for (const Case& c : cases) {
        Linear* line = m_build.Line({m_build.Point(c.x1, c.y1), m_build.Point(c.x2, c.y2)});
        Location* start = nullptr;
        Location* end = nullptr;
        EXPECT_EQ(line->HitTest(c.px, c.py, start, end, c.tolerance), c.want)
            << c.px << "," << c.py << " tol " << c.tolerance;
        // The segment's ends are looked at after a hit only; nothing is required of start and end
        // after a miss.
        if (c.want == kHit) {
            EXPECT_EQ(start, line->GetVertices().front());
            EXPECT_EQ(end, line->GetVertices().back());
        }
    }
}

// The point (9.9, 0.5) is 0.5 from A-B and 0.1 from B-C. With a tolerance of 1.0 both qualify, and
// the walk stops at A-B instead of going on to look for the smallest distance.
TEST_F(LineFeatureTest, HitTestReportsTheFirstSegmentWithinTolerance) {
    Discrete* a = m_build.Point(0, 0);
    Discrete* b = m_build.Point(10, 0);
    Discrete* c = m_build.Point(10, 1);
    Linear* line = m_build.Line({a, b, c});
    Location* start = nullptr;
    Location* end = nullptr;
    // Nearer to the second segment, but the first is within tolerance.
    ASSERT_EQ(line->HitTest(9.9, 0.5, start, end, 1.0), kHit);
    EXPECT_EQ(start, a->GetLocation());
    EXPECT_EQ(end, b->GetLocation());
}

TEST_F(LineFeatureTest, EndPointsNeedTwoVertices) {
    auto* line = new Linear;
    // The line starts without end points and is not added with AddLine. It goes to the drawing's
    // list of deleted features instead.
    m_drawing.RememberDeleted(line, kDeletedLineKind);
    Location* first = nullptr;
    Location* last = nullptr;
    EXPECT_EQ(line->GetEndPoints(first, last), 0);
    line->AppendVertex(m_build.Point(1, 1)->GetLocation());
    EXPECT_EQ(line->GetEndPoints(first, last), 0);
    double x = 0.0;
    double y = 0.0;
    EXPECT_EQ(line->GetMidPoint(x, y), 0);
    EXPECT_EQ(line->IsInBoundingBox(1, 1), 0);
    // Each failing call posts the message once: two from GetEndPoints, one from GetMidPoint and
    // one from IsInBoundingBox. The last two therefore depend on the end points and fail in the
    // same way when there are fewer than two vertices.
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>(4, "Error In Getting Start End Pt !")));

    line->AppendVertex(m_build.Point(3, 5)->GetLocation());
    ASSERT_EQ(line->GetMidPoint(x, y), 1);
    // The mean of the two end points (1, 1) and (3, 5), which here are also the only vertices.
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 3.0);
    EXPECT_EQ(line->GetEndPoints(first, last), 1);
    EXPECT_EQ(first, line->GetVertices().front());
    EXPECT_EQ(last, line->GetVertices().back());
}

TEST_F(LineFeatureTest, BoundingBoxTestsTheNorthingOnly) {
    Linear* line = m_build.Line({m_build.Point(100, 100.5), m_build.Point(110, 120.2)});
    struct Case {
        double x, y;
        int16_t want;
    };
    // Limits trunc(99.5) = 99 and trunc(121.2) = 121.
    const Case cases[] = {{1e6, 110, 1}, {105, 99.0, 1}, {105, 98.9, 0},
                          {105, 121.9, 1}, {105, 122.0, 0}, {-1e6, 121.0, 1}};
    // The tested northing is cut to a whole number too: 121.9 becomes 121 and is still inside,
    // 122.0 is not, and 98.9 becomes 98 and falls below 99. Eastings of a million either way
    // change nothing.
    for (const Case& c : cases) EXPECT_EQ(line->IsInBoundingBox(c.x, c.y), c.want) << c.y;
}

TEST_F(LineFeatureTest, ClosedLineContainsPoint) {
    Discrete* a = m_build.Point(0, 0);
    // The ring is closed by passing the same point first and last, so that both end vertices are
    // one location. Equal coordinates alone would not do, as the open line at the end shows.
    Linear* ring = m_build.Line({a, m_build.Point(10, 0), m_build.Point(10, 10),
                                 m_build.Point(0, 10), a});
    struct Case {
        double x, y;
        int16_t want;
    };
    // Coordinates are multiplied by ten and cut towards zero before the test. So -0.1 becomes -1
    // and lies outside, while -0.01 becomes 0 and lies on the left edge, which counts as inside.
    // At the other side 9.99 becomes 99, below the edge at 100, and 10 lands on it and is out.
    const Case cases[] = {
        {5, 5, kHit}, {15, 5, kNoHit}, {-0.1, 5, kNoHit},
        // -0.1 tenths truncate towards zero, onto the outline.
        {-0.01, 5, kHit},
        // The outline: inside on the least-x and least-y edges only.
        {0, 5, kHit}, {5, 0, kHit}, {10, 5, kNoHit}, {5, 10, kNoHit},
        // Counted in tenths: 9.99 truncates to 99, inside.
        {9.99, 5, kHit},
    };
    for (const Case& c : cases) EXPECT_EQ(ring->ContainsPoint(c.x, c.y), c.want) << c.x << "," << c.y;
    // The same ring run the other way round.
    Discrete* b = m_build.Point(20, 0);
    Linear* reversed = m_build.Line({b, m_build.Point(20, 10), m_build.Point(30, 10),
                                     m_build.Point(30, 0), b});
    // The direction in which the vertices run round the ring does not change the answer.
    EXPECT_EQ(reversed->ContainsPoint(25, 5), kHit);
    // Closed only by coordinates, not by the same location: open.
    Linear* open = m_build.Line({m_build.Point(40, 0), m_build.Point(50, 0), m_build.Point(50, 10),
                                 m_build.Point(40, 0)});
    // The point (48, 2) lies within the triangle these vertices trace, so the miss can come only
    // from the line not counting as closed.
    EXPECT_EQ(open->ContainsPoint(48, 2), kNoHit);
}

// The last argument works both ways. On entry it is the limit, on a hit it receives the distance
// found, and on a miss it keeps its value. A caller going through several lines can hand the same
// variable on, and each hit tightens the limit for the next line.
TEST_F(LineFeatureTest, FindSegmentWithinTakesTheFirstAndSkipsZeroLengthSegments) {
    Discrete* a = m_build.Point(0, 0);
    Discrete* p = m_build.Point(10, 0);
    Discrete* b = m_build.Point(10, 10);
    // P twice in a row makes a segment of zero length between A-P and P-B, the shape a join leaves
    // behind. The search has to get past it to reach P-B.
    Linear* line = m_build.Line({a, p, p, b});
    double best = 10000.0;
    // Nearer to P-B (1) than to A-P (2): the first within the limit wins.
    ASSERT_EQ(line->FindSegmentWithin(9, 2, best), kHit);
    EXPECT_DOUBLE_EQ(best, 2.0);
    // With the limit at 1.5 the segment A-P, 2 away, no longer qualifies, so the search passes
    // over P-P as well and takes P-B at a distance of 1.
    best = 1.5;
    ASSERT_EQ(line->FindSegmentWithin(9, 2, best), kHit);
    EXPECT_DOUBLE_EQ(best, 1.0);
    best = 0.5;
    EXPECT_EQ(line->FindSegmentWithin(9, 2, best), kNoHit);
    EXPECT_DOUBLE_EQ(best, 0.5);
    // Beyond the segments' feet nothing counts.
    best = 10000.0;
    // The point (20, 51) is only 1 off the infinite line through the segment, but its foot falls
    // at easting 20, past the end at 10. HitTest treats the same situation differently: there the
    // distance to the infinite line can count.
    EXPECT_EQ(m_build.Line({m_build.Point(0, 50), m_build.Point(10, 50)})
                  ->FindSegmentWithin(20, 51, best),
              kNoHit);
}

// The scripted lines report fixed distances, so the outcome depends only on those numbers and on
// the order of attaching. Of two lines at 2.0 the one attached first wins, which means a later
// line must be strictly nearer to replace it.
TEST_F(LineFeatureTest, NearestAttachedLineKeepsTheFirstOfEquals) {
    Discrete* p = m_build.Point(0, 0);
    ScriptedDistanceLine far(5.0);
    ScriptedDistanceLine nearFirst(2.0);
    ScriptedDistanceLine nearSecond(2.0);
    ScriptedDistanceLine nearer(1.0);
    for (Linear* line : {static_cast<Linear*>(&far), static_cast<Linear*>(&nearFirst),
                         static_cast<Linear*>(&nearSecond)})
        p->AttachLine(line);
    EXPECT_EQ(p->NearestAttachedLine(nullptr, 0, 0), &nearFirst);
    // The first argument is a line to leave out, which lets a caller standing on one line ask for
    // the next. With the first of the equals left out, the second takes its place.
    EXPECT_EQ(p->NearestAttachedLine(&nearFirst, 0, 0), &nearSecond);
    p->AttachLine(&nearer);
    // The line at 1.0 was attached last and still wins, so the order matters only between equal
    // distances.
    EXPECT_EQ(p->NearestAttachedLine(nullptr, 0, 0), &nearer);
    // Through the location, as the boundary trace asks.
    EXPECT_EQ(p->GetLocation()->FindNearestAttachedLine(&nearer, 0, 0), &nearFirst);
    ScriptedDistanceLine beyond(20000.0);
    Discrete* q = m_build.Point(1, 1);
    q->AttachLine(&beyond);
    // A distance of 20000 is too far to count even though no other line is attached, so a point
    // with attached lines can still answer null. Callers have to allow for that.
    EXPECT_EQ(q->NearestAttachedLine(nullptr, 0, 0), nullptr);
    // The scripted lines are locals of this function. The points must drop them before they are
    // destroyed, or their lists would keep pointers to dead lines.
    p->ClearAttachedLines();
    q->ClearAttachedLines();
}

TEST_F(LineFeatureTest, NeighbourVertices) {
    Discrete* a = m_build.Point(0, 0);
    Discrete* b = m_build.Point(1, 0);
    Discrete* c = m_build.Point(2, 0);
    Linear* line = m_build.Line({a, b, c});
    std::vector<WorldPoint> out;
    // The result only says whether the vertex was found; it is not the number of neighbours. B, an
    // inner vertex, adds two points and returns 1, and C, an end, adds one and returns 1 as well.
    EXPECT_EQ(line->GetNeighbourVertices(b->GetLocation(), out), 1);
    EXPECT_EQ(line->GetNeighbourVertices(c->GetLocation(), out), 1);
    // The output is appended to and not emptied between calls: A and C from the first call come
    // first, then B from the second.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].x, 0.0);
    EXPECT_EQ(out[1].x, 2.0);
    EXPECT_EQ(out[2].x, 1.0);
    Discrete* stranger = m_build.Point(5, 5);
    // A location that is not on the line returns 0, leaves the collected points as they were and
    // puts up a message.
    EXPECT_EQ(line->GetNeighbourVertices(stranger->GetLocation(), out), 0);
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Error In Find Point In Line"}));
}

TEST_F(LineFeatureTest, DetachFromPointsLeavesCutPointsAlone) {
    Discrete* a = m_build.Point(0, 0);
    Discrete* b = m_build.Point(10, 0);
    Discrete* c = m_build.Point(20, 0);
    Linear* line = m_build.Line({a, b, c});
    Linear* other = m_build.Line({b, c});
    // The state is set by hand before detaching. DetachFromPoints passes over a point marked this
    // way, so A goes on listing the line while B and C lose it.
    a->GetLocation()->SetState(kLocationLeftByCut);
    line->DetachFromPoints(1);
    EXPECT_EQ(a->GetAttachedLines(), (std::vector<Linear*>{line}));
    EXPECT_TRUE(b->GetAttachedLines() == (std::vector<Linear*>{other}));
    // B and C keep the other line.
    EXPECT_NE(b->GetLocation()->GetState(), kLocationLeftByCut);
    // The mark is set when a point loses its last line. B and C still had the other line after the
    // first detach, and become marked only now that their lists run empty.
    other->DetachFromPoints(1);
    EXPECT_EQ(b->GetLocation()->GetState(), kLocationLeftByCut);
    EXPECT_EQ(c->GetLocation()->GetState(), kLocationLeftByCut);
    // A was passed over above and still lists the line, so its list is emptied by hand before the
    // test ends.
    a->ClearAttachedLines();
}

// A point that ends a two-vertex line and a three-vertex line lets go of
// both: the first line deletes itself, which takes it out of the list being
// walked.
TEST_F(LineFeatureTest, DetachAllLinesDeletesTwoVertexLines) {
    Discrete* p = m_build.Point(0, 0);
    Discrete* a = m_build.Point(10, 0);
    Discrete* b = m_build.Point(20, 0);
    Linear* two = m_build.Line({a, p});
    Linear* three = m_build.Line({p, a, b});
    ASSERT_EQ(p->DetachAllLines(), 1);
    EXPECT_TRUE(p->GetAttachedLines().empty());
    // Without P the line A-P would be left with one vertex, too few for a line, so it goes to the
    // deleted list. The three-vertex line only loses P and lives on as A-B.
    EXPECT_TRUE(m_drawing.HoldsDeleted(two));
    EXPECT_FALSE(m_drawing.HoldsDeleted(three));
    EXPECT_EQ(three->GetVertices(), (std::vector<Location*>{a->GetLocation(), b->GetLocation()}));
    // Deleting the short line has also taken it out of the list of A, its other end, where only
    // the longer line remains.
    EXPECT_EQ(a->GetAttachedLines(), (std::vector<Linear*>{three}));
    ExpectSound();
}

TEST_F(LineFeatureTest, RemoveVertexStaysAttachedWhileTheLineHoldsThePoint) {
    Discrete* a = m_build.Point(0, 0);
    Discrete* p = m_build.Point(1500, 0);
    Discrete* b = m_build.Point(2500, 0);
    Discrete* c = m_build.Point(3500, 0);
    // P stands in the line twice but is attached to it once. The points lie 1000 or more apart, so
    // that P's cell is one the line can leave when P goes.
    Linear* line = m_build.Line({a, p, p, b, c});
    // One call takes out one occurrence. Five vertices become four, and since the other P remains,
    // the attachment has to stay; dropping it here would leave the line holding a point that does
    // not know it.
    ASSERT_EQ(line->RemoveVertex(p->GetLocation()), 1);
    EXPECT_EQ(line->GetVertices().size(), 4u);
    EXPECT_EQ(p->GetAttachedLines(), (std::vector<Linear*>{line}));
    ExpectSound();
    ASSERT_EQ(line->RemoveVertex(p->GetLocation()), 1);
    EXPECT_TRUE(p->GetAttachedLines().empty());
    ExpectSound();
    // Re-filed: the line left P's cell along with P.
    ASSERT_EQ(line->RemoveVertex(c->GetLocation()), 1);
    ExpectSound();
    // The line is down to A and B, and taking B would leave a single vertex. The line is deleted
    // instead and let go by the points it still held. A result of 0 therefore means that the line
    // is gone, not that nothing happened.
    ASSERT_EQ(line->RemoveVertex(b->GetLocation()), 0);
    EXPECT_TRUE(m_drawing.HoldsDeleted(line));
    EXPECT_TRUE(a->GetAttachedLines().empty());
    EXPECT_TRUE(b->GetAttachedLines().empty());
    EXPECT_TRUE(c->GetAttachedLines().empty());
    ExpectSound();
}

TEST_F(LineFeatureTest, PointLocation) {
    Discrete bare;
    double x = 7.0;
    double y = 7.0;
    // A point without a location reports 0 and also sets both outputs to zero, so the 7.0 put in
    // beforehand does not survive. A caller that ignores the result reads 0, 0 and not its own old
    // values.
    EXPECT_EQ(bare.GetLocation(x, y), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(bare.Erase(), 0);
    bare.SetLocation(10, 10);
    ASSERT_NE(bare.GetLocation(), nullptr);
    // The link runs both ways: setting a location also makes the location name this point as its
    // feature.
    EXPECT_EQ(bare.GetLocation()->GetPointFeature(), &bare);
    // The offset is subtracted, not added: 10 - 1 = 9 and 10 - 2 = 8.
    EXPECT_EQ(bare.OffsetBy(1, 2), 1);
    EXPECT_EQ(bare.GetLocation(x, y), 1);
    EXPECT_EQ(x, 9.0);
    EXPECT_EQ(y, 8.0);
    Location* kept = bare.GetLocation();
    bare.MoveTo(3, 4);
    // A move changes the coordinates within the same location object. Lines hold their vertices as
    // pointers to locations, so a fresh object here would leave them on the old one.
    EXPECT_EQ(bare.GetLocation(), kept);
}

TEST_F(LineFeatureTest, PointDrawsItsMarkerAndErasesInMode0) {
    Discrete* p = m_build.Point(5, 6);
    p->SetTypeCode(15);
    // Only the device's record is emptied. The view's record is kept from the beginning, so the
    // list of modes below also shows that building the point set no draw mode.
    m_device->m_calls.clear();
    p->Draw();
    EXPECT_EQ(p->Erase(), 1);
    std::vector<int32_t> modes;
    for (const auto& call : m_view->CallsOf(RecordedViewCall::Kind::DrawMode))
        modes.push_back(call.code);
    // Draw sets mode 1. Erase sets 0, draws the marker again in that mode and goes back to 1, so
    // that whatever is drawn next is not drawn in the erasing mode.
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 0, 1}));
    // The marker is drawn twice, at the point.
    size_t markers = 0;
    for (const auto& call : m_device->m_calls)
        if (call.kind == RecordedDeviceCall::Kind::DrawStyledPoint) {
            ++markers;
            EXPECT_EQ(call.x1, 5.0);
            EXPECT_EQ(call.y1, 6.0);
        }
    EXPECT_EQ(markers, 2u);
}

TEST_F(LineFeatureTest, EraseAndRemoveKeepsThePointForUndelete) {
    Discrete* p = m_build.Point(0, 0);
    Discrete* a = m_build.Point(10, 0);
    Linear* line = m_build.Line({p, a});
    // Taking the point out of the grid index is a step of its own, done here before EraseAndRemove
    // is called.
    GridCode::RemovePointFromIndex(m_drawing, p);
    ASSERT_EQ(p->EraseAndRemove(), 1);
    EXPECT_TRUE(m_drawing.HoldsDeleted(p));
    // The line has only two vertices, so it cannot outlive the point and is kept among the deleted
    // features along with it.
    EXPECT_TRUE(m_drawing.HoldsDeleted(line));
    ExpectSound();
}

using DeviceKind = RecordedDeviceCall::Kind;

// The drawing calls of the device, in order, as kind names with their codes.
std::vector<std::string> DrawCalls(const RecordingOutputDevice& device) {
    std::vector<std::string> calls;
    for (const auto& call : device.m_calls) {
        switch (call.kind) {
            case DeviceKind::SetLineEndMarkers:
                // The recorder holds the marker code of the segment's second end in its colour
                // field, so "marks 0,15" means code 0 at the start and 15 at the end. No colour is
                // involved.
                calls.push_back("marks " + std::to_string(call.code) + "," +
                                std::to_string(call.colour));
                break;
            case DeviceKind::DrawLine:
                calls.push_back("line");
                break;
            case DeviceKind::DrawPolyline:
                calls.push_back("polyline " + std::to_string(call.points.size()));
                break;
            case DeviceKind::DrawDashedPolyline:
                calls.push_back("dashed polyline");
                break;
            // Other calls, such as styled points, are left out, so the expected lists name line
            // work and end markers only.
            default:
                break;
        }
    }
    return calls;
}

// The segments drawn one by one, as x1, y1, x2, y2.
std::vector<std::array<double, 4>> DrawnSegments(const RecordingOutputDevice& device) {
    std::vector<std::array<double, 4>> drawn;
    // Polylines are not broken up here: a line sent to the device in one call adds nothing to this
    // list.
    for (const auto& call : device.m_calls)
        if (call.kind == DeviceKind::DrawLine) drawn.push_back({call.x1, call.y1, call.x2, call.y2});
    return drawn;
}

// The number of vertices decides first: with two, types 50 and 56 alike give end markers and a
// single segment. With three, the whole line goes out in one call, which is plain for type 50,
// dashed for 56 and a curve for 55.
TEST_F(LineFeatureTest, DrawChoosesSegmentsPolylineOrCurve) {
    Discrete* a = m_build.Point(0, 0);
    Discrete* b = m_build.Point(100, 0);
    Discrete* c = m_build.Point(100, 100);
    a->SetTypeCode(0);
    b->SetTypeCode(15);
    c->SetTypeCode(7);
    struct Case {
        std::vector<Discrete*> points;
        uint8_t type;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        // End markers before each segment of a two-vertex line.
        {{a, b}, 50, {"marks 0,15", "line"}},
        {{a, b, c}, 50, {"polyline 3"}},
        {{a, b, c}, 55, {}},  // a curve: checked below
        {{a, b, c}, 56, {"dashed polyline"}},
        {{a, b}, 56, {"marks 0,15", "line"}},
    };
    for (const Case& cs : cases) {
        auto* line = new Linear;
        for (Discrete* p : cs.points) line->AppendVertex(p->GetLocation());
        line->SetTypeCode(cs.type);
        m_drawing.AddLine(line);
        // The lines share their points and pile up in one drawing, so the record is emptied just
        // before each Draw and holds the calls of that line alone.
        m_device->m_calls.clear();
        line->Draw();
        EXPECT_EQ(m_device->GetLineType(), cs.type);
        const auto calls = DrawCalls(*m_device);
        if (cs.type == 55) {
            ASSERT_EQ(calls.size(), 1u);
            const auto& curve = m_device->m_calls.back();
            ASSERT_EQ(curve.kind, DeviceKind::DrawPolyline);
            // Through the vertices, with points between them.
            EXPECT_GT(curve.points.size(), 3u);
            EXPECT_EQ(curve.points.front(), std::make_pair(0.0, 0.0));
            EXPECT_EQ(curve.points.back(), std::make_pair(100.0, 100.0));
        } else {
            EXPECT_EQ(calls, cs.want) << int{cs.type};
        }
    }
    EXPECT_EQ(m_view->CallsOf(RecordedViewCall::Kind::DrawMode).back().code, kRasterDraw);
    ExpectSound();
}

TEST_F(LineFeatureTest, EraseDrawsWithoutMarkersAndReturnsToDrawMode) {
    Linear* line = m_build.Line({m_build.Point(0, 0), m_build.Point(10, 0)});
    m_device->m_calls.clear();
    line->Erase();
    // Drawing the same two-vertex line would record a "marks" entry before the segment; erasing
    // records the segment alone.
    EXPECT_EQ(DrawCalls(*m_device), (std::vector<std::string>{"line"}));
    std::vector<int32_t> modes;
    for (const auto& call : m_view->CallsOf(RecordedViewCall::Kind::DrawMode))
        modes.push_back(call.code);
    EXPECT_EQ(modes, (std::vector<int32_t>{0, 1}));
}

TEST_F(LineFeatureTest, DrawClippedDrawsOnlyVisibleParts) {
    Linear* line = m_build.Line({m_build.Point(-50, 5), m_build.Point(5, 5), m_build.Point(5, 500),
                                 m_build.Point(500, 500)});
    ClipRect rect;
    rect.SetFromCorners(0, 0, 10, 10);
    m_device->m_calls.clear();
    line->DrawClipped(rect);
    // The four-vertex line would normally go out as one polyline. Clipped, it goes out segment by
    // segment, which is why its parts show up among the single segments.
    const auto drawn = DrawnSegments(*m_device);
    // The first segment from the left edge, the second up to the top; the
    // third lies wholly outside.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], (std::array<double, 4>{0, 5, 5, 5}));
    EXPECT_EQ(drawn[1], (std::array<double, 4>{5, 5, 5, 10}));
}

TEST_F(LineFeatureTest, DrawGivesABareVertexOnePointInTheActiveDrawing) {
    Discrete* a = m_build.Point(0, 0);
    // A location made directly has no point feature yet. Drawing needs one for the vertex, so Draw
    // makes it, with type 0, and files it in the drawing.
    auto* bare = new Location(10, 0);
    auto* line = new Linear;
    line->AppendVertex(a->GetLocation());
    line->AppendVertex(bare);
    m_drawing.AddLine(line);
    line->Draw();
    auto* made = dynamic_cast<Discrete*>(bare->GetPointFeature());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeCode(), 0);
    line->Draw();
    // The second Draw finds the point made by the first and makes no other; otherwise every
    // repaint would add one more point to the drawing.
    EXPECT_EQ(bare->GetPointFeature(), made);
    size_t points = 0;
    for (const auto& [key, cell] : m_drawing.GetCells()) points += cell->Points().Items().size();
    // A and the one new point, counted over all cells.
    EXPECT_EQ(points, 2u);
    // The new point knows the line, so deleting it takes the vertex out of
    // the line rather than leaving the line on a freed location.
    EXPECT_EQ(made->GetAttachedLines(), std::vector<Linear*>{line});
    ExpectSound();
}

// An overlay drawn in the window plants its bare vertices' points in
// itself, not in the drawing being edited.
TEST_F(LineFeatureTest, DrawingAnOverlayLeavesTheActiveDrawingAlone) {
    GraphicContainer overlay("OVERLAY");
    DrawingBuilder build(overlay);
    Discrete* a = build.Point(0, 0);
    auto* bare = new Location(10, 0);
    auto* line = new Linear;
    line->AppendVertex(a->GetLocation());
    line->AppendVertex(bare);
    overlay.AddLine(line);
    // Drawing goes through the container here, not through the line itself, so the container is
    // known as the one being drawn while its lines plant their points.
    ASSERT_EQ(overlay.DrawAllCells(), 1);
    EXPECT_TRUE(m_drawing.GetCells().empty());
    Discrete* made = nullptr;
    for (const auto& [key, cell] : overlay.GetCells())
        for (Discrete* p : cell->Points().Items())
            if (p->GetLocation() == bare) made = p;
    EXPECT_NE(made, nullptr);
    // The container being drawn is shared state that lasts only as long as the drawing does. If it
    // stayed set, points planted by a later direct Draw could end up in the overlay.
    EXPECT_EQ(GraphicContainer::BeingDrawn(), nullptr);
}

TEST_F(LineFeatureTest, DrawIncrementalDrawsFromThePendingPoint) {
    Linear line;
    Location first(0, 0);
    Location second(10, 0);
    Location third(10, 10);
    m_device->m_calls.clear();
    // Null ends a sequence, and with nothing pending it does nothing. The first location after it
    // is only remembered, so two locations are needed before the device sees a call.
    line.DrawIncremental(nullptr);
    line.DrawIncremental(&first);
    EXPECT_TRUE(m_device->m_calls.empty());
    line.DrawIncremental(&second);
    line.DrawIncremental(&third);
    line.DrawIncremental(nullptr);
    line.DrawIncremental(&first);  // starts afresh
    const auto drawn = DrawnSegments(*m_device);
    // Each segment runs from the new location back to the pending one, which is why (10, 0) comes
    // before (0, 0). The new location then becomes the pending one. The restart at the end adds no
    // segment, as null had cleared what was pending.
    EXPECT_EQ(drawn, (std::vector<std::array<double, 4>>{{10, 0, 0, 0}, {10, 10, 10, 0}}));
    // Ends the sequence, so that a local of this test is not left pending.
    line.DrawIncremental(nullptr);
}

// The vertices of a line as the points' names.
std::string VertexNames(const Linear& line, const std::map<const Location*, char>& names) {
    std::string out;
    // A vertex without a name shows as '?', so an unexpected location is visible in a failed
    // comparison and cannot throw from the map.
    for (const Location* v : line.GetVertices()) out += names.count(v) ? names.at(v) : '?';
    return out;
}

// Gives points one-letter names so that the order of a line's vertices can be compared as a string
// such as "APPB". Join and Split change the vertices but leave the cells to the caller, so the
// helpers here bring the index up to date before the drawing is checked.
class LineEditTest : public LineFeatureTest {
protected:
    Discrete* Named(char name, double x, double y) {
        Discrete* p = m_build.Point(x, y);
        // The name belongs to the location, not to the point, because locations are what a line
        // holds as vertices.
        m_names[p->GetLocation()] = name;
        return p;
    }
    std::string Names(const Linear& line) const { return VertexNames(line, m_names); }
    // Files the line anew after an edit, as the commands do.
    void Refile(Linear* line) {
        std::vector<int32_t> keys;
        // The cells are worked out from the vertices the line holds now, so this has to run after
        // the edit and not before it.
        m_drawing.GetLineCells(*line, keys);
        m_drawing.ReindexLine(line, keys);
    }
    // Takes the line out of the cells that its vertices give at the time of the call, so it relies
    // on the line still having the vertices it was filed with.
    void Unfile(Linear* line) {
        std::vector<int32_t> keys;
        m_drawing.GetLineCells(*line, keys);
        GridCode::RemoveLineFromCells(m_drawing, line, keys);
    }

    // The map owns nothing. Tests that build the same letters again in a loop clear it first.
    std::map<const Location*, char> m_names;
};

// The common point stays in the joined line twice, as "APPB" shows; no vertex is dropped.
// Whichever end the two lines share, the line called on survives and the one passed in goes to the
// deleted list.
TEST_F(LineEditTest, JoinAtEachCommonEnd) {
    struct Case {
        const char* mine;
        const char* theirs;
        const char* want;
    };
    const Case cases[] = {
        {"AP", "PB", "APPB"},  // this line ends where the other starts
        {"PB", "AP", "APPB"},  // this line starts where the other ends
        {"PB", "PA", "APPB"},  // both start there: the other reversed in front
        {"PBC", "PA", "APPBC"},
    };
    for (const Case& c : cases) {
        m_names.clear();
        std::map<char, Discrete*> points;
        double x = 0.0;
        // Each round gets new points in a row along the easting: A at 10, B at 20, C at 30 and P
        // at 40.
        for (char n : std::string("ABCP")) points[n] = Named(n, x += 10.0, 0.0);
        auto build = [&](const char* names) {
            std::vector<Discrete*> list;
            for (const char* n = names; *n; ++n) list.push_back(points[*n]);
            Linear* line = new Linear;
            for (Discrete* p : list) line->AppendVertex(p->GetLocation());
            m_drawing.AddLine(line);
            return line;
        };
        Linear* mine = build(c.mine);
        Linear* theirs = build(c.theirs);
        // Emptied right before the join, so that the first status text read below is this join's
        // own.
        m_frame.m_calls.clear();
        ASSERT_EQ(mine->Join(theirs), 1) << c.mine << "+" << c.theirs;
        EXPECT_EQ(Names(*mine), c.want);
        EXPECT_TRUE(m_drawing.HoldsDeleted(theirs));
        EXPECT_EQ(StatusTexts().front(), "Joining.....");
        // Join leaves the grid alone: the absorbed line has to be taken out of its cells and the
        // surviving one filed under its new extent before the drawing is consistent again.
        Unfile(theirs);
        Refile(mine);
        ExpectSound();
        // A or B came over from the absorbed line, depending on the case, and must list the
        // survivor only. P stands in it twice and still lists it once.
        EXPECT_EQ(points['A']->GetAttachedLines(), (std::vector<Linear*>{mine}));
        EXPECT_EQ(points['P']->GetAttachedLines(), (std::vector<Linear*>{mine}));
    }
    bool pane1 = false;
    // The frame's record was last emptied before the final join, so only that join's messages are
    // searched.
    for (const auto& call : m_frame.m_calls)
        pane1 |= call.kind == RecordedFrameCall::Kind::Status && call.value == 1 &&
                 call.text == "Line Joined";
    EXPECT_TRUE(pane1);
}

TEST_F(LineEditTest, JoinRefusals) {
    Discrete* a = Named('A', 0, 0);
    Discrete* b = Named('B', 10, 0);
    Discrete* p = Named('P', 5, 5);
    Linear* ap = m_build.Line({a, p});
    Linear* bp = m_build.Line({b, p});
    // Both lines end at P. This is the one way of sharing an end that is turned down with a
    // message; the two refusals further down are silent.
    EXPECT_EQ(ap->Join(bp), 0);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Not Implemented Yet !"}));
    Linear* ab = m_build.Line({a, b});
    Discrete* c = Named('C', 20, 0);
    Linear* pc = m_build.Line({p, c});
    m_messages.m_calls.clear();
    EXPECT_EQ(pc->Join(ab), 0);  // no common point
    EXPECT_EQ(ap->Join(ap), 0);  // itself
    EXPECT_TRUE(m_messages.Texts().empty());
    // A refused join leaves the vertices of the lines as they were.
    EXPECT_EQ(Names(*ap), "AP");
    EXPECT_EQ(Names(*bp), "BP");
    EXPECT_EQ(Names(*pc), "PC");
    ExpectSound();
}

TEST_F(LineEditTest, SplitAtAnInnerVertex) {
    Discrete* a = Named('A', 0, 0);
    Discrete* b = Named('B', 10, 0);
    Discrete* c = Named('C', 20, 0);
    Discrete* d = Named('D', 30, 0);
    Linear* line = m_build.Line({a, b, c, d});
    line->SetTypeCode(52);
    line->SetColor(7);
    Linear* piece = nullptr;
    m_device->m_calls.clear();
    // The split point goes to both halves: this line keeps everything up to C, and the new piece
    // starts at C. The piece comes back unfiled, so the caller has to add it and file the
    // shortened line again.
    ASSERT_EQ(line->Split(c->GetLocation(), piece), 1);
    ASSERT_NE(piece, nullptr);
    m_drawing.AddLine(piece);
    Refile(line);
    EXPECT_EQ(Names(*line), "ABC");
    EXPECT_EQ(Names(*piece), "CD");
    // Flashed once with the type raised by one, then given this line's.
    EXPECT_EQ(m_device->GetLineType(), 53);
    EXPECT_EQ(piece->GetTypeCode(), 52);
    // Only the type follows the original line. Its colour was set to 7, but the piece has colour
    // 3.
    EXPECT_EQ(piece->GetColor(), 3);
    EXPECT_EQ(piece->GetWidth(), 3);
    // D has moved over to the piece altogether, while C, which both lines hold, lists the two of
    // them.
    EXPECT_EQ(d->GetAttachedLines(), (std::vector<Linear*>{piece}));
    EXPECT_EQ(c->GetAttachedLines(), (std::vector<Linear*>{line, piece}));
    ExpectSound();
}

TEST_F(LineEditTest, SplitWhereAJoinLeftThePointTwice) {
    Discrete* a = Named('A', 0, 0);
    Discrete* p = Named('P', 10, 0);
    Discrete* b = Named('B', 20, 0);
    Linear* line = m_build.Line({a, p, p, b});
    Linear* piece = nullptr;
    ASSERT_EQ(line->Split(p->GetLocation(), piece), 1);
    m_drawing.AddLine(piece);
    Refile(line);
    EXPECT_EQ(Names(*line), "AP");
    // The cut is made at the first P. The line ends there, and the piece starts at that same point
    // and keeps the second P too, so both lines still have P as an end.
    EXPECT_EQ(Names(*piece), "PPB");
    EXPECT_EQ(p->GetAttachedLines(), (std::vector<Linear*>{line, piece}));
    ExpectSound();
}

TEST_F(LineEditTest, SplitRefusals) {
    Discrete* a = Named('A', 0, 0);
    Discrete* b = Named('B', 10, 0);
    Discrete* c = Named('C', 20, 0);
    Discrete* x = Named('X', 50, 50);
    Linear* two = m_build.Line({a, b});
    Linear* three = m_build.Line({a, b, c});
    Linear* piece = nullptr;
    // A is also an end of this line, but the check for two points comes first and its message is
    // the one shown.
    EXPECT_EQ(two->Split(a->GetLocation(), piece), 0);
    // X is not on the line. This refusal is silent, so four refused calls leave only three message
    // boxes.
    EXPECT_EQ(three->Split(x->GetLocation(), piece), 0);
    EXPECT_EQ(three->Split(a->GetLocation(), piece), 0);
    EXPECT_EQ(three->Split(c->GetLocation(), piece), 0);
    EXPECT_EQ(piece, nullptr);
    const std::string atEnd = "Cannot split on the first point or last point of the line !";
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const auto& call : m_messages.m_calls) boxes.emplace_back(call.text, call.caption);
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{
                         {"Cannot split a two point line !", "Warning"},
                         {atEnd, "Warning"},
                         {atEnd, "Warning"}}));
    EXPECT_EQ(Names(*three), "ABC");
    ExpectSound();
}

TEST_F(LineEditTest, AppendLocationMakesAPointOnlyWhenNoneIsGiven) {
    Discrete* a = Named('A', 0, 0);
    auto* line = new Linear;
    // The code 9 and the coordinates 99, 99 do not match A, and the call still returns A's own
    // location: a given location takes precedence over them.
    EXPECT_EQ(line->AppendLocation(9, a->GetLocation(), 99, 99), a->GetLocation());
    Location* made = line->AppendLocation(31, nullptr, 5, 6);
    ASSERT_NE(made, nullptr);
    auto* point = dynamic_cast<Discrete*>(made->GetPointFeature());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetTypeCode(), 31);
    // The new point is attached to the line as part of the append, without a separate call.
    EXPECT_EQ(point->GetAttachedLines(), (std::vector<Linear*>{line}));
    m_drawing.AddLine(line);
    m_drawing.AddPoint(point);
    ExpectSound();
}

// The polygon is a square from 0 to 100 in both directions. The points to be trimmed at stand at
// its middle (50, 50), and anything at 150 lies outside, so a line heading east along northing 50
// crosses the edge at (100, 50).
class TrimTest : public LineEditTest {
protected:
    TrimTest() {
        // Five entries for four corners: the first is repeated to close the outline.
        const double xs[] = {0, 100, 100, 0, 0};
        const double ys[] = {0, 0, 100, 100, 0};
        m_square.AddEdges(xs, ys, 5);
    }
    Linear* Chain(std::initializer_list<Discrete*> points) {
        Linear* line = m_build.Line(points);
        // Any value but zero will do; it lets a test see that trimming sets the id back to 0.
        line->SetObservedLineId(7);
        return line;
    }
    static std::pair<double, double> XY(const Location* location) {
        double x = 0.0;
        double y = 0.0;
        location->GetXY(x, y);
        return {x, y};
    }

    PolygonGeometry m_square;
};

// A two-vertex line leaving the polygon runs from its far end to the edge.
TEST_F(TrimTest, TwoVertexLineIsCutAtTheEdge) {
    // Both directions must end alike: the far point first and the cut last. With P first, the line
    // is therefore turned round as well as cut.
    for (bool pointFirst : {true, false}) {
        Discrete* p = Named('P', 50, 50);
        Discrete* f = Named('F', 150, 50);
        // Both codes are set to something other than 0, so that the reset of the far end's code
        // from 15 to 0 can be seen below.
        p->SetTypeCode(5);
        f->SetTypeCode(15);
        Linear* line = pointFirst ? Chain({p, f}) : Chain({f, p});
        ASSERT_EQ(p->TrimAttachedLines(m_square, m_drawing), 1);
        ASSERT_EQ(line->GetVertices().size(), 2u);
        EXPECT_EQ(line->GetVertices().front(), f->GetLocation());
        const Location* cut = line->GetVertices().back();
        EXPECT_EQ(XY(cut), std::make_pair(100.0, 50.0));
        auto* cutPoint = dynamic_cast<Discrete*>(cut->GetPointFeature());
        ASSERT_NE(cutPoint, nullptr);
        EXPECT_EQ(cutPoint->GetTypeCode(), 0);
        EXPECT_EQ(f->GetTypeCode(), 0);
        EXPECT_EQ(line->GetObservedLineId(), 0);
        EXPECT_TRUE(p->GetAttachedLines().empty());
        // P has lost its only line and is still not marked, because the line was cut and lives on.
        // Where the lines are deleted, as in the next test, the mark is set.
        EXPECT_NE(p->GetLocation()->GetState(), kLocationLeftByCut);
        ExpectSound();
    }
}

TEST_F(TrimTest, LineEndingInsideIsDeleted) {
    Discrete* p = Named('P', 50, 50);
    Discrete* q = Named('Q', 60, 60);
    Discrete* r = Named('R', 70, 150);
    Linear* inside = Chain({p, q});
    // This line leaves the square at R and comes back to Q. Its other end alone decides, so it is
    // deleted like the one that never leaves, and not cut where it crosses.
    Linear* bent = Chain({p, r, q});
    ASSERT_EQ(p->TrimAttachedLines(m_square, m_drawing), 1);
    EXPECT_TRUE(m_drawing.HoldsDeleted(inside));
    EXPECT_TRUE(m_drawing.HoldsDeleted(bent));
    EXPECT_EQ(p->GetLocation()->GetState(), kLocationLeftByCut);
    EXPECT_TRUE(q->GetAttachedLines().empty());
    EXPECT_TRUE(r->GetAttachedLines().empty());
    ExpectSound();
}

// Longer lines: the vertices inside give way to the crossing, at this
// point's end.
TEST_F(TrimTest, LongerLineIsCutAtThisPointsEnd) {
    struct Case {
        bool pointFirst;
        const char* want;
    };
    // P and A lie inside and are replaced by X, the crossing of A-B with the edge. Unlike a
    // two-vertex line, a longer one keeps its direction: the cut comes first if P was first and
    // last if P was last.
    for (const Case& c : {Case{true, "XBC"}, Case{false, "CBX"}}) {
        m_names.clear();
        Discrete* p = Named('P', 50, 50);
        Discrete* a = Named('A', 80, 50);
        Discrete* b = Named('B', 150, 50);
        Discrete* cc = Named('C', 150, 150);
        Linear* line = c.pointFirst ? Chain({p, a, b, cc}) : Chain({cc, b, a, p});
        ASSERT_EQ(p->TrimAttachedLines(m_square, m_drawing), 1);
        // Whatever vertex has no name yet was made by the trim, so it is called X. This works only
        // because the names are cleared in each round.
        for (const Location* v : line->GetVertices())
            if (!m_names.count(v)) m_names[v] = 'X';
        EXPECT_EQ(Names(*line), c.want);
        const auto& v = line->GetVertices();
        EXPECT_EQ(XY(c.pointFirst ? v.front() : v.back()), std::make_pair(100.0, 50.0));
        EXPECT_TRUE(a->GetAttachedLines().empty());
        EXPECT_EQ(cc->GetTypeCode(), 0);
        ExpectSound();
    }
}

TEST_F(TrimTest, LineWithoutEndPointsStopsTheTrim) {
    Discrete* p = Named('P', 50, 50);
    auto* stub = new Linear;
    m_drawing.RememberDeleted(stub, kDeletedLineKind);
    // The line has no vertices through which it could become attached, so it is put into P's list
    // directly. Both operations need its other end, cannot get it, and return 0.
    p->AttachLine(stub);
    EXPECT_EQ(p->TrimAttachedLines(m_square, m_drawing), 0);
    EXPECT_EQ(p->RetypeLinesInPolygon(m_square, 54, 1, 1), 0);
    p->ClearAttachedLines();
}

TEST_F(TrimTest, RetypeLinesWhoseOtherEndIsInside) {
    Discrete* p = Named('P', 50, 50);
    Discrete* q = Named('Q', 60, 60);
    Discrete* f = Named('F', 150, 50);
    // P is the last vertex of one line and the first of the other, so the far end has to be found
    // from either side.
    Linear* inside = Chain({q, p});
    Linear* outside = Chain({p, f});
    ASSERT_EQ(p->RetypeLinesInPolygon(m_square, 54, 9, 6), 1);
    EXPECT_EQ(inside->GetTypeCode(), 54);
    EXPECT_EQ(inside->GetColor(), 9);
    EXPECT_EQ(inside->GetWidth(), 6);
    // F lies outside the square, so this line keeps the type it was created with.
    EXPECT_EQ(outside->GetTypeCode(), kNewLineType);
    ExpectSound();
}

}  // namespace

namespace {

// The end of a line is pulled back from a marked point by a factor times the unit, so that it
// stops short of the marker. Code 15 has the factor 3, so with a unit of 0.5 the end moves from
// 100 to 98.5. A factor of 0 leaves the end on the point.
TEST_F(LineFeatureTest, SetBackFactorsByMarkCode) {
    struct Case {
        uint8_t code;
        double factor;
    };
    const Case cases[] = {
        {0, 0},   {1, 1},   {3, 2.0 / 3}, {5, 1},   {8, 2.0 / 3}, {14, 1}, {15, 3},
        {16, 2.0 / 3}, {19, 2.0 / 3}, {20, 0}, {21, 0}, {23, 3}, {24, 2}, {30, 2},
        {31, 1},  {32, 2},  {33, 0},  {40, 1},  {49, 1},  {50, 0},  {80, 0},
        {81, 5},  {83, 4},  {86, 1},  {88, 2},  {90, 1},  {91, 0},  {93, 1},
        {96, 2},  {97, 0},  {99, 2},  {100, 0}, {103, 1}, {104, 0}, {108, 1}, {109, 0},
    };
    // Not 1, so that a result which ignored the unit would show up.
    const double unit = 0.5;
    for (const Case& c : cases) {
        Discrete* a = m_build.Point(0, 0);
        Discrete* b = m_build.Point(100, 0);
        a->SetTypeCode(0);
        b->SetTypeCode(c.code);
        double x1, y1, x2, y2;
        Linear::GetSetBackSegment(a->GetLocation(), b->GetLocation(), unit, x1, y1, x2, y2);
        EXPECT_DOUBLE_EQ(x1, 0.0);
        EXPECT_DOUBLE_EQ(x2, 100.0 - c.factor * unit) << int{c.code};
        EXPECT_DOUBLE_EQ(y2, 0.0);
    }
}

TEST_F(LineFeatureTest, SetBackLeavesShortSegmentsAndPlainEnds) {
    struct Case {
        double bx, by;
        uint8_t codeA, codeB;
        double want[4];
    };
    // The first segment is about 0.92 long, and pulling both ends back by 3 would turn it round,
    // so it is left whole. A segment of zero length has no direction to pull along. In the last
    // case the length is 50 and the direction (0.6, 0.8), so a start of code 15 moves 3 units
    // along it, to (1.8, 2.4).
    const Case cases[] = {
        {0.6, 0.7, 15, 15, {0, 0, 0.6, 0.7}},  // shorter than 1
        {0, 0, 15, 15, {0, 0, 0, 0}},          // zero length
        {30, 40, 0, 0, {0, 0, 30, 40}},        // both plain
        {30, 40, 15, 0, {0.6 * 3, 0.8 * 3, 30, 40}},
    };
    for (const Case& c : cases) {
        Discrete* a = m_build.Point(0, 0);
        Discrete* b = m_build.Point(c.bx, c.by);
        a->SetTypeCode(c.codeA);
        b->SetTypeCode(c.codeB);
        double got[4];
        Linear::GetSetBackSegment(a->GetLocation(), b->GetLocation(), 1.0, got[0], got[1], got[2],
                                  got[3]);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << c.bx;
    }
}

TEST_F(LineFeatureTest, DxfOutputOfLinesAndPolylines) {
    m_drawing.SetScale(1000);  // unit 0.6
    Discrete* a = m_build.Point(0, 0);
    Discrete* b = m_build.Point(100, 0);
    Discrete* c = m_build.Point(100, 100);
    b->SetTypeCode(15);
    c->SetTypeCode(0);
    Linear* two = m_build.Line({a, b});
    two->SetTypeCode(52);
    m_device->m_calls.clear();
    ASSERT_EQ(two->WriteDxfLine("LOT", 1.0), 1);
    ASSERT_EQ(m_device->m_calls.size(), 1u);
    // Refers into the device's record, so it must not be used once m_calls is emptied below.
    const auto& line = m_device->m_calls[0];
    EXPECT_EQ(line.kind, DeviceKind::WriteDxfDashedLine);
    EXPECT_EQ(line.text, "LOT");
    EXPECT_EQ(line.code, 52);
    EXPECT_DOUBLE_EQ(line.x1, 0.0);
    // The single line takes its unit from the argument: 3 times 1.0 gives 97. The vertices of the
    // polyline use the drawing's own unit of 0.6 instead, and there the same point is set back by
    // 1.8.
    EXPECT_DOUBLE_EQ(line.x2, 97.0);

    auto* bare = new Location(0, 100);
    Linear* poly = m_build.Line({a, b, c});
    // Appended after the line was built, since the builder takes points and this location has
    // none.
    poly->AppendVertex(bare);
    m_device->m_calls.clear();
    ASSERT_EQ(poly->WriteDxfVertices("LOT"), 1);
    std::vector<std::pair<double, double>> vertices;
    for (const auto& call : m_device->m_calls)
        if (call.kind == DeviceKind::WriteDxfVertex) vertices.emplace_back(call.x1, call.y1);
    // B is written once, set back from A-B; the segment B-C leaves it.
    EXPECT_EQ(vertices, (std::vector<std::pair<double, double>>{
                            {0, 0}, {100 - 1.8, 0}, {100, 100}, {0, 100}}));
    // The end record has to be the last call, after all the vertices.
    EXPECT_EQ(m_device->m_calls.back().kind, DeviceKind::EndDxfSequence);
    // The bare vertex got its point.
    EXPECT_NE(bare->GetPointFeature(), nullptr);
    // Without end points nothing is written.
    auto* stub = new Linear;
    m_drawing.RememberDeleted(stub, kDeletedLineKind);
    m_device->m_calls.clear();
    EXPECT_EQ(stub->WriteDxfLine("LOT", 1.0), 0);
    EXPECT_TRUE(m_device->m_calls.empty());
}

}  // namespace

namespace {

TEST_F(LineFeatureTest, ImportersAddNewPointsAndLinesUndrawn) {
    m_drawing.SetCurrentPointType(15);
    m_drawing.SetCurrentPointColor(4);
    m_drawing.SetCurrentLineType(52);
    m_drawing.SetCurrentLineColor(6);
    m_drawing.SetCurrentLineWidth(7);
    // Stands where the imported point and the first vertex of the polyline will go, to show that
    // neither is merged with it.
    Discrete* existing = m_build.Point(10, 10);
    m_device->m_calls.clear();
    EXPECT_EQ(m_drawing.AddPointNoDraw(10, 10), 1);
    const std::vector<WorldPoint> pairs{{10, 10}, {20, 10}, {20, 20}};
    EXPECT_EQ(m_drawing.AddPolylineFromPoints(pairs), 1);
    EXPECT_TRUE(m_device->m_calls.empty());
    size_t points = 0;
    Linear* line = nullptr;
    for (const auto& [key, cell] : m_drawing.GetCells()) {
        for (Discrete* p : cell->Points().Items()) {
            ++points;
            // This point came from the builder before the import, so the current type and colour
            // are not expected of it.
            if (p == existing) continue;
            EXPECT_EQ(p->GetTypeCode(), 15);
            EXPECT_EQ(p->GetColor(), 4);
        }
        // The same line may be met in more than one cell. The drawing has only one, so it does not
        // matter which meeting is the last.
        for (Linear* l : cell->Lines().Items()) line = l;
    }
    // Every vertex a new point, even where one stood.
    EXPECT_EQ(points, 5u);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetVertices().size(), 3u);
    // The coordinates are equal but the location is not: the imported line does not become
    // attached to the point that was there.
    EXPECT_NE(line->GetVertices().front(), existing->GetLocation());
    EXPECT_EQ(line->GetTypeCode(), 52);
    EXPECT_EQ(line->GetColor(), 6);
    EXPECT_EQ(line->GetWidth(), 7);
    ExpectSound();
}

// The importers' text: centred above its point, turned to the bearing, and
// moved height / 2.5 paper mm (at the view's scale) to its lower side.
TEST_F(LineFeatureTest, ImportedTextIsCentredTurnedAndShiftedDown) {
    struct Case {
        float height;
        double bearing;
        double angle;
        double x;
        double y;
    };
    // Scale 1000: a 2.5 mm text moves 1 m; bearing 30 is 60 degrees from
    // east, whose lower side points 30 degrees below east.
    const double half = std::sqrt(3.0) / 2.0;
    // A height of 0 gives a shift of 0, so the text stays at (100, 200). With bearing 0 the text
    // reads northwards and its lower side is to the east, so the shift of 1 m goes into x alone.
    const Case cases[] = {
        {0.0f, 30.0, std::numbers::pi / 3.0, 100.0, 200.0},
        {2.5f, 30.0, std::numbers::pi / 3.0, 100.0 + half, 200.0 - 0.5},
        {2.5f, 0.0, std::numbers::pi / 2.0, 101.0, 200.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        SCOPED_TRACE(c.bearing);
        // A new drawing for each case, so the text found in the cells can only be the one just
        // added.
        GraphicContainer drawing("MIF");
        m_device->m_calls.clear();
        ASSERT_EQ(drawing.AddTextAt("LOT 12", 100.0, 200.0, c.bearing, c.height), 1);
        GraphicText* text = nullptr;
        for (const auto& [key, cell] : drawing.GetCells())
            for (GraphicText* t : cell->Texts().Items()) text = t;
        ASSERT_NE(text, nullptr);
        std::string shown;
        text->GetText(shown);
        EXPECT_EQ(shown, "LOT 12");
        EXPECT_EQ(text->GetAlignment(), kAlignBottomCentre);
        EXPECT_FLOAT_EQ(text->GetHeight(), c.height);
        // The bearing conversion's own value of pi.
        EXPECT_NEAR(text->GetAngle(), c.angle, 1e-7);
        double x = 0.0;
        double y = 0.0;
        text->GetPosition(x, y);
        EXPECT_NEAR(x, c.x, 1e-7);
        EXPECT_NEAR(y, c.y, 1e-7);
        // Only the shift draws (filing measures the text's box, no more).
        size_t draws = 0;
        // Text can reach the device by any of three calls, so all of them are counted.
        for (const auto& call : m_device->m_calls)
            draws += call.kind == RecordedDeviceCall::Kind::DrawText ||
                     call.kind == RecordedDeviceCall::Kind::DrawTextWrapped ||
                     call.kind == RecordedDeviceCall::Kind::DrawPointList;
        // Without a height there is nothing to shift and so nothing is drawn; with one, the move
        // itself draws the text.
        EXPECT_EQ(draws > 0, c.height > 0.0f);
    }
}

}  // namespace
