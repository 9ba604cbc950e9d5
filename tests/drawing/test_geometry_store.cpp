// The construction-geometry store: work lines and circles, clipping to the
// view, the near search, drawing, the geometry file's layout and the refusal
// of damaged files.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "drawing/GLine.h"
#include "drawing/GeometryFile.h"
#include "drawing/GeometryObj.h"
#include "entry/InputProcessor.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Fakes.h"
#include "support/RecordBytes.h"
#include "support/ScriptedGeometryView.h"

namespace {

using ViewKind = RecordedViewCall::Kind;

// Each test runs in its own fixture object, with a fresh workspace, fresh fakes and no drawing
// window until OpenView is called. SetWorkspace and SetInputProcessor store pointers outside the
// fixture, so the destructor has to clear them before the members they may point to are gone.
class GeometryStoreTest : public ::testing::Test {
protected:
    GeometryStoreTest() { SetWorkspace(&m_workspace); }
    ~GeometryStoreTest() override {
        // The view goes first, while the workspace and the fakes still exist. The body of a
        // destructor runs before the members are destroyed, so nothing here is used after its end.
        m_view.reset();
        SetInputProcessor(nullptr);
        SetWorkspace(nullptr);
    }
    // A drawing window over (0, 0)-(100, 100).
    ScriptedGeometryView& OpenView() {
        // make_unique builds the new view before the assignment destroys the old one. Without this
        // reset the old view's destructor would run last and put its predecessor back in place of
        // the new view.
        m_view.reset();  // first: a view puts back the one active before it
        m_view = std::make_unique<ScriptedGeometryView>();
        return *m_view;
    }

    // Members are destroyed in reverse order, so keep the view declared last: it must not outlive
    // the workspace and the fakes.
    Workspace m_workspace;
    FakeFrameService m_frame;
    FakeMessageService m_messages;
    std::unique_ptr<ScriptedGeometryView> m_view;
};

// The order of the ends counts: a line with the right ends swapped fails. The comparison allows a
// few units in the last place, not a drawing tolerance.
void ExpectEnds(const GLine& line, double x1, double y1, double x2, double y2) {
    EXPECT_DOUBLE_EQ(line.GetX1(), x1);
    EXPECT_DOUBLE_EQ(line.GetY1(), y1);
    EXPECT_DOUBLE_EQ(line.GetX2(), x2);
    EXPECT_DOUBLE_EQ(line.GetY2(), y2);
}

// A point at a bearing (degrees) and distance from a centre.
void PolarPoint(double cx, double cy, double degrees, double r, double& x, double& y) {
    // Bearings run clockwise from north, so x takes the sine and y the cosine: bearing 90 at
    // distance 10 from (0, 0) gives (10, 0).
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    x = cx + r * std::sin(rad);
    y = cy + r * std::cos(rad);
}

// Serialize works both ways, and the archive decides which: one built without bytes writes, one
// built on a byte string reads.
std::string StoreBytes(GeometryObj& geometry) {
    Archive ar;
    geometry.Serialize(ar);
    return ar.TakeBuffer();
}

// Reading appends to the elements the store already has. An ArchiveError from a bad file passes
// through to the caller.
void LoadStore(GeometryObj& geometry, const std::string& bytes) {
    Archive ar(bytes);
    geometry.Serialize(ar);
}

// The layout's eleven line doubles and the base fields.
RecordBytes& LineFields(RecordBytes& b, int32_t type, int32_t reserved, int32_t limited,
                        const std::vector<double>& values) {
    // The caller must first write the class tag or a back-reference. The number of values is not
    // checked, so the same helper also writes a circle with its seven values.
    b.Long(type).Long(reserved).Long(limited);
    for (double v : values) b.Double(v);
    return b;
}

// In order: both ends, the normal form a, b, c, the foot, the direction. The values agree with
// each other: 0 * 10 + 1 * 20 - 20 = 0, the foot is (0, 20) and the direction (1, 0). The
// damaged-file cases change single values by index, so the order matters.
const std::vector<double> kLineValues = {10.0, 20.0, 30.0, 20.0, 0.0, 1.0,
                                         -20.0, 0.0, 20.0, 1.0, 0.0};
// Centre, radius, then the two limit points, which lie on the circle 10 to the right and 10 to the
// left of the centre.
const std::vector<double> kCircleValues = {50.0, 50.0, 10.0, 60.0, 50.0, 40.0, 50.0};

// Part of the store's edge cases, one table: each case sets up what it
// needs in a fresh drawing window.
TEST_F(GeometryStoreTest, EdgeCases) {
    struct Case {
        const char* name;
        std::function<void(ScriptedGeometryView&)> run;
    };
    const Case cases[] = {
        {"points closer than 1e-5 m make no line",
         [](ScriptedGeometryView& view) {
             GeometryObj& g = view.Geometry();
             // The points are 5e-6 apart, so the squared distance is 2.5e-11, below the limit of
             // 1e-10. At 1.1e-5 it is 1.21e-10 and the line is made.
             EXPECT_EQ(g.AddWorkLineThroughPoints(10.0, 10.0, 10.000005, 10.0), nullptr);
             EXPECT_EQ(g.AddWorkSegment(10.0, 10.0, 10.0, 10.000005), nullptr);
             EXPECT_EQ(g.GetElementCount(), 0u);
             // 1.1e-5 apart is enough.
             EXPECT_NE(g.AddWorkLineThroughPoints(10.0, 10.0, 10.000011, 10.0), nullptr);
         }},
        {"a vertical line is clipped to the bottom and top, a horizontal one to the sides",
         [](ScriptedGeometryView& view) {
             GeometryObj& g = view.Geometry();
             GLine* vertical = g.AddWorkLineThroughPoints(40.0, 30.0, 40.0, 35.0);
             ASSERT_NE(vertical, nullptr);
             // The given points are only 5 apart, yet the ends reach the borders, the lower border
             // first. Having ends does not make the line limited, as the next check shows.
             ExpectEnds(*vertical, 40.0, 0.0, 40.0, 100.0);
             EXPECT_EQ(vertical->GetLimited(), 0);
             GLine* horizontal = g.AddWorkLineThroughPoints(30.0, 60.0, 35.0, 60.0);
             ASSERT_NE(horizontal, nullptr);
             ExpectEnds(*horizontal, 0.0, 60.0, 100.0, 60.0);
             // The first unlimited line fitted the store to the view.
             EXPECT_EQ(g.IsExtentSet(), 1);
             EXPECT_EQ(g.IsShown(), 1);
         }},
        {"borders in order x min, x max, y min, y max; a corner may be kept twice",
         [](ScriptedGeometryView& view) {
             // This line is never added to a store, but it is still clipped to the extent of the
             // active drawing window.
             GLine diagonal;
             ASSERT_EQ(diagonal.SetThroughPoints(70.0, 60.0, 60.0, 50.0), 1);
             // y = x - 10: x min misses, x max gives (100, 90), y min (10, 0).
             ExpectEnds(diagonal, 100.0, 90.0, 10.0, 0.0);
             GLine corner;  // x + y = 0 touches the extent at (0, 0) only
             // x min gives (0, 0), x max gives (100, -100), which is outside, and y min gives (0,
             // 0) again. The corner therefore fills both ends and the line has no length.
             ASSERT_EQ(corner.SetThroughPoints(-5.0, 5.0, 5.0, -5.0), 1);
             ExpectEnds(corner, 0.0, 0.0, 0.0, 0.0);
             EXPECT_EQ(view.Geometry().GetElementCount(), 0u);
         }},
        {"a line that misses the extent keeps the points it was given",
         [](ScriptedGeometryView&) {
             GLine outside;
             // At y = 120 the line crosses the left and right borders above the top at 100 and
             // never meets the other two. Setting the line still succeeds; only ClipToExtent
             // reports the miss with 0.
             ASSERT_EQ(outside.SetThroughPoints(150.0, 120.0, 160.0, 120.0), 1);
             ExpectEnds(outside, 150.0, 120.0, 160.0, 120.0);
             EXPECT_EQ(outside.ClipToExtent(), 0);
         }},
        {"one tolerance away misses; beyond a segment the nearer end counts",
         [](ScriptedGeometryView&) {
             GLine segment;
             ASSERT_EQ(segment.SetSegment(10.0, 10.0, 20.0, 10.0), 1);
             // The comparison is strict: a distance equal to the tolerance is a miss.
             EXPECT_EQ(segment.HitTest(15.0, 10.5, 0.5), 0);
             EXPECT_EQ(segment.HitTest(15.0, 10.4999, 0.5), 1);
             // (23, 14) is 5 from the end (20, 10), though 4 from the line.
             EXPECT_EQ(segment.HitTest(23.0, 14.0, 4.5), 0);
             // The offset from the end is (3, 4), so the distance is 5: a tolerance of 4.5 misses
             // and 5.0001 hits.
             EXPECT_EQ(segment.HitTest(23.0, 14.0, 5.0001), 1);
             GCircle circle;
             circle.Set(50.0, 50.0, 10.0);
             // The distance is measured from the circle itself, not from its centre: (50, 61) is
             // 11 from the centre and so exactly 1 off the radius of 10.
             EXPECT_EQ(circle.HitTest(50.0, 61.0, 1.0), 0);
             EXPECT_EQ(circle.HitTest(50.0, 60.9, 1.0), 1);
         }},
        {"the arc from 350 to 10 degrees holds 10 to 350 degrees",
         [](ScriptedGeometryView&) {
             GCircle arc;
             arc.Set(0.0, 0.0, 10.0);
             double x1, y1, x2, y2;
             PolarPoint(0.0, 0.0, 350.0, 10.0, x1, y1);
             PolarPoint(0.0, 0.0, 10.0, 10.0, x2, y2);
             // The two limits alone could mean either part of the circle. Given in this order they
             // leave a gap of 20 degrees over north and keep the 340 degrees that pass through
             // south.
             arc.SetLimits(x1, y1, x2, y2);
             EXPECT_EQ(arc.GetLimited(), 1);
             // All these points are at the radius, so the hit test depends on the arc limits
             // alone. The outer two are half a degree inside the limits; the limit points
             // themselves are not tried, since rounding could decide them.
             for (double degrees : {10.5, 90.0, 180.0, 270.0, 349.5}) {
                 double x, y;
                 PolarPoint(0.0, 0.0, degrees, 10.0, x, y);
                 EXPECT_EQ(arc.IsOnArc(x, y), 1) << degrees;
                 EXPECT_EQ(arc.HitTest(x, y, 0.1), 1) << degrees;
             }
             for (double degrees : {0.0, 5.0, 355.0}) {
                 double x, y;
                 PolarPoint(0.0, 0.0, degrees, 10.0, x, y);
                 EXPECT_EQ(arc.IsOnArc(x, y), 0) << degrees;
                 // The point is on the full circle, well within the tolerance, and is missed only
                 // because it lies in the gap.
                 EXPECT_EQ(arc.HitTest(x, y, 0.1), 0) << degrees;
             }
             arc.ClearLimits();
             // Bearing 0 was in the gap a moment ago; without limits the whole circle counts
             // again.
             EXPECT_EQ(arc.IsOnArc(0.0, 10.0), 1);
         }},
        {"an inactive store finds nothing until activated",
         [](ScriptedGeometryView& view) {
             GeometryObj& g = view.Geometry();
             g.AddWorkSegment(0.0, 0.0, 10.0, 0.0);
             g.Deactivate();
             // The segment is only 0.1 away with a tolerance of 1.0, so nothing but the inactive
             // state can cause the null result.
             EXPECT_EQ(g.FindFirstNear(5.0, 0.1, kSearchBoth, 1.0), nullptr);
             EXPECT_EQ(g.FindNextNear(kSearchBoth), nullptr);
             g.Activate();
             EXPECT_EQ(g.FindFirstNear(5.0, 0.1, kSearchBoth, 1.0), g.GetElements()[0].get());
         }},
        {"a round trip keeps every element, its order and the reserved field",
         [](ScriptedGeometryView&) {
             RecordBytes b;
             // The extent as four doubles, then the element count as a 16-bit word.
             b.Double(1.0).Double(2.0).Double(3.0).Double(4.0).Word(2);
             LineFields(b.NewClass("GLine"), kGeoLine, 77, 1, kLineValues);
             LineFields(b.NewClass("GCircle"), kGeoCircle, -3, 1, kCircleValues);
             GeometryObj first;
             LoadStore(first, b.str());
             ASSERT_EQ(first.GetElementCount(), 2u);
             EXPECT_EQ(first.GetElements()[0]->GetReserved(), 77);
             EXPECT_EQ(first.GetElements()[1]->GetReserved(), -3);
             const std::string written = StoreBytes(first);
             GeometryObj second;
             LoadStore(second, written);
             ASSERT_EQ(second.GetElementCount(), 2u);
             EXPECT_EQ(second.GetElements()[0]->GetType(), kGeoLine);
             EXPECT_EQ(second.GetElements()[1]->GetType(), kGeoCircle);
             EXPECT_EQ(second.GetElements()[0]->GetReserved(), 77);
             // Comparing the bytes also covers the values that are not checked one by one above.
             EXPECT_EQ(StoreBytes(second), written);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // OpenView replaces the window, so each case starts with an empty store. A failed ASSERT
        // inside a lambda leaves only that lambda, and the remaining cases still run.
        c.run(OpenView());
    }
}

TEST_F(GeometryStoreTest, HandWrittenLayoutReadsBackAndWritesTheSameBytes) {
    RecordBytes b;
    b.Double(-5.0).Double(-6.0).Double(105.0).Double(106.0).Word(3);
    LineFields(b.NewClass("GLine"), kGeoLine, 0, 1, kLineValues);
    b.NewClass("GCircle").Long(kGeoCircle).Long(0).Long(0);
    for (double v : kCircleValues) b.Double(v);
    // A second line: a back-reference to the line class (index 1).
    b.Word(0x8001);
    // These eleven values do not describe a real line: the coefficients do not fit the ends. They
    // show that reading takes each value as stored instead of working it out again, since c comes
    // back as 7, the seventh value.
    LineFields(b, kGeoLine, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});

    GeometryObj g;
    LoadStore(g, b.str());
    double xMin, yMin, xMax, yMax;
    g.GetExtent(xMin, yMin, xMax, yMax);
    EXPECT_EQ(xMin, -5.0);
    EXPECT_EQ(yMax, 106.0);
    ASSERT_EQ(g.GetElementCount(), 3u);
    // A cast to a reference throws std::bad_cast when the element has another class, so a wrong
    // type cannot be read as a line.
    const auto& line = dynamic_cast<const GLine&>(*g.GetElements()[0]);
    ExpectEnds(line, 10.0, 20.0, 30.0, 20.0);
    EXPECT_EQ(line.GetLimited(), 1);
    double fx, fy, dx, dy;
    line.GetFoot(fx, fy);
    line.GetDirection(dx, dy);
    EXPECT_EQ(fy, 20.0);
    EXPECT_EQ(dx, 1.0);
    const auto& circle = dynamic_cast<const GCircle&>(*g.GetElements()[1]);
    EXPECT_EQ(circle.GetRadius(), 10.0);
    double lx1, ly1, lx2, ly2;
    circle.GetLimits(lx1, ly1, lx2, ly2);
    // The circle was written with its limited field at 0, but its limit points are kept and
    // returned all the same.
    EXPECT_EQ(lx1, 60.0);
    EXPECT_EQ(lx2, 40.0);
    const auto& third = dynamic_cast<const GLine&>(*g.GetElements()[2]);
    double a, bb, c;
    third.GetNormalForm(a, bb, c);
    EXPECT_EQ(c, 7.0);
    EXPECT_EQ(third.GetLimited(), 0);

    // The match includes the class tags, so the writer must also name GLine once and use a
    // back-reference for the second line.
    EXPECT_EQ(StoreBytes(g), b.str());

    // Files name the classes; each is known by name with schema 1.
    for (const char* name : {"Geo", "GLine", "GCircle", "GeometryObj"}) {
        // Geo is registered by name like the others, although a bare Geo is refused as an element
        // of a store.
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->m_wSchema, 1) << name;
    }
}

TEST_F(GeometryStoreTest, AnUnusedStoreWritesZerosAndReadingAppends) {
    GeometryObj unused;
    const std::string bytes = StoreBytes(unused);
    // Four doubles of 8 bytes and a count of 2 bytes make 34.
    EXPECT_EQ(bytes, std::string(34, '\0'));  // four zero doubles, count 0

    // Reading a file twice doubles its elements; the extent is replaced.
    RecordBytes b;
    b.Double(1.0).Double(2.0).Double(3.0).Double(4.0).Word(1);
    LineFields(b.NewClass("GLine"), kGeoLine, 0, 1, kLineValues);
    GeometryObj g;
    LoadStore(g, b.str());
    LoadStore(g, b.str());
    EXPECT_EQ(g.GetElementCount(), 2u);
    double xMin, yMin, xMax, yMax;
    g.GetExtent(xMin, yMin, xMax, yMax);
    EXPECT_EQ(xMax, 3.0);
}

// Any file can be chosen for reading: a damaged or foreign one is refused
// whole, the store keeping its elements and extent.
TEST_F(GeometryStoreTest, DamagedFilesAreRefusedWithoutChangingTheStore) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // This extent differs from the one the store holds before each damaged read, so an extent that
    // was taken over by mistake shows up.
    auto header = [](uint16_t count) {
        RecordBytes b;
        b.Double(0.0).Double(0.0).Double(50.0).Double(50.0).Word(count);
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
        ArchiveError::Kind kind;
    };
    std::vector<Case> cases;
    {
        // The count promises two elements and only one follows. The first is sound, so the case
        // also shows that elements read before the error are not kept.
        RecordBytes b = header(2);
        LineFields(b.NewClass("GLine"), kGeoLine, 0, 1, kLineValues);
        cases.push_back({"cut short after the first element", b.str(),
                         ArchiveError::Kind::EndOfFile});
    }
    {
        RecordBytes b = header(1);
        b.NewClass("Geo").Long(0).Long(0).Long(0);
        cases.push_back({"a bare Geo", b.str(), ArchiveError::Kind::BadClass});
    }
    {
        RecordBytes b = header(1);
        // What follows is a complete empty store, so the class is the only thing wrong with the
        // record.
        b.NewClass("GeometryObj");
        for (int i = 0; i < 4; ++i) b.Double(0.0);
        b.Word(0);
        cases.push_back({"a class that is not an element", b.str(),
                         ArchiveError::Kind::BadClass});
    }
    {
        RecordBytes b = header(1);
        b.Word(0);
        cases.push_back({"a null element", b.str(), ArchiveError::Kind::BadClass});
    }
    {
        RecordBytes b = header(1);
        // The class and the number of values are right; only the type field contradicts the class.
        LineFields(b.NewClass("GLine"), kGeoCircle, 0, 1, kLineValues);
        cases.push_back({"a line typed as a circle", b.str(), ArchiveError::Kind::BadClass});
    }
    {
        RecordBytes b = header(1);
        b.NewClass("GCircle").Long(kGeoLine).Long(0).Long(0);
        for (double v : kCircleValues) b.Double(v);
        cases.push_back({"a circle typed as a line", b.str(), ArchiveError::Kind::BadClass});
    }
    {
        RecordBytes b = header(2);
        LineFields(b.NewClass("GLine"), kGeoLine, 0, 1, kLineValues);
        // Classes and objects share one numbering: the class GLine took index 1 and the line
        // itself index 2. Without the high bit the word refers to the object, not to its class.
        b.Word(2);  // the same line again: it would have two owners
        cases.push_back({"one element referred to twice", b.str(),
                         ArchiveError::Kind::BadIndex});
    }
    {
        RecordBytes b = header(1);
        std::vector<double> values = kLineValues;
        // Index 2 is x of the second end.
        values[2] = nan;
        LineFields(b.NewClass("GLine"), kGeoLine, 0, 1, values);
        cases.push_back({"a line end that is not a number", b.str(),
                         ArchiveError::Kind::BadClass});
    }
    {
        RecordBytes b = header(1);
        std::vector<double> values = kLineValues;
        // Index 6 is c of the normal form.
        values[6] = inf;
        LineFields(b.NewClass("GLine"), kGeoLine, 0, 1, values);
        cases.push_back({"an infinite coefficient", b.str(), ArchiveError::Kind::BadClass});
    }
    {
        RecordBytes b = header(1);
        b.NewClass("GCircle").Long(kGeoCircle).Long(0).Long(0);
        for (size_t i = 0; i < kCircleValues.size(); ++i) b.Double(i == 2 ? nan : kCircleValues[i]);
        cases.push_back({"a radius that is not a number", b.str(),
                         ArchiveError::Kind::BadClass});
    }
    {
        RecordBytes b;
        // No elements follow, so the extent alone must cause the refusal.
        b.Double(0.0).Double(nan).Double(50.0).Double(50.0).Word(0);
        cases.push_back({"an extent that is not a number", b.str(),
                         ArchiveError::Kind::BadClass});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store starts with one line and the extent 1, 2, 3, 4, so that both a loss and an
        // addition can be seen after the failed read.
        GeometryObj g;
        RecordBytes kept;
        kept.Double(1.0).Double(2.0).Double(3.0).Double(4.0).Word(1);
        LineFields(kept.NewClass("GLine"), kGeoLine, 0, 1, kLineValues);
        LoadStore(g, kept.str());
        try {
            LoadStore(g, c.bytes);
            // Reached only when the read did not throw. The failure does not end the test, so the
            // checks below still report what the read did to the store.
            ADD_FAILURE() << "read";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.GetKind(), c.kind) << error.what();
        }
        EXPECT_EQ(g.GetElementCount(), 1u);
        double xMin, yMin, xMax, yMax;
        g.GetExtent(xMin, yMin, xMax, yMax);
        EXPECT_EQ(xMin, 1.0);
        EXPECT_EQ(yMax, 4.0);
    }
}

// A kept search position must not outlive the elements it points into.
TEST_F(GeometryStoreTest, RemovingElementsEndsTheNearSearch) {
    GeometryObj& g = OpenView().Geometry();
    g.AddWorkSegment(0.0, 0.0, 10.0, 0.0);
    g.AddWorkSegment(5.0, -5.0, 5.0, 5.0);
    g.AddWorkSegment(0.0, 1.0, 10.0, 1.0);
    // All three segments are within 1.0 of (5, 0.2), at distances 0.2, 0 and 0.8. The first
    // created is returned, not the nearest, and two more matches are still to come when the store
    // is emptied.
    ASSERT_EQ(g.FindFirstNear(5.0, 0.2, kSearchBoth, 1.0), g.GetElements()[0].get());
    g.DeleteAll();
    EXPECT_EQ(g.GetElementCount(), 0u);
    EXPECT_EQ(g.FindNextNear(kSearchBoth), nullptr);
    // New elements are not found by the old search either.
    g.AddWorkSegment(0.0, 0.0, 10.0, 0.0);
    // The second new segment passes through the old search point, so a position left over from the
    // first search would find it.
    g.AddWorkSegment(5.0, -5.0, 5.0, 5.0);
    EXPECT_EQ(g.FindNextNear(kSearchBoth), nullptr);
    EXPECT_EQ(g.FindFirstNear(5.0, 0.2, kSearchBoth, 1.0), g.GetElements()[0].get());
    EXPECT_EQ(g.FindNextNear(kSearchBoth), g.GetElements()[1].get());
    EXPECT_EQ(g.FindNextNear(kSearchBoth), nullptr);
}

TEST_F(GeometryStoreTest, NearSearchModesAndOrder) {
    GeometryObj& g = OpenView().Geometry();
    GCircle* circle = g.AddCircle(5.0, 0.0, 5.0);  // through (0, 0) and (10, 0)
    GLine* line = g.AddWorkSegment(0.0, 0.0, 0.0, 10.0);
    // The point is about 0.001 off the circle and on the line, so both match in either mode that
    // admits them. The circle comes first because it was created first.
    EXPECT_EQ(g.FindFirstNear(0.0, 0.1, kSearchBoth, 0.5), circle);
    EXPECT_EQ(g.FindNextNear(kSearchBoth), line);
    EXPECT_EQ(g.FindFirstNear(0.0, 0.1, kSearchLines, 0.5), line);
    EXPECT_EQ(g.FindNextNear(kSearchLines), nullptr);
    EXPECT_EQ(g.FindFirstNear(0.0, 0.1, kSearchCircles, 0.5), circle);
    EXPECT_EQ(g.FindNextNear(kSearchCircles), nullptr);
    // The mode of the next search is the one given now.
    EXPECT_EQ(g.FindFirstNear(0.0, 0.1, kSearchCircles, 0.5), circle);
    // The search goes on from the place after the circle, and the new mode then lets the line
    // through.
    EXPECT_EQ(g.FindNextNear(kSearchLines), line);
}

TEST_F(GeometryStoreTest, DrawingUsesTheRedDottedPenAndDeleteAllErases) {
    ScriptedGeometryView& view = OpenView();
    GeometryObj& g = view.Geometry();
    g.AddWorkLineThroughPoints(10.0, 20.0, 20.0, 20.0);
    // Bearing and distance are those of the two given points, due east and 10 apart, not of the
    // clipped ends, which are 100 apart.
    EXPECT_EQ(m_frame.m_panes[1], "Br 90.0000 Dist 10.000");
    g.AddCircle(50.0, 50.0, 10.0);
    // Adding the elements has already drawn them. Clearing the record leaves only the calls made
    // by DeleteAll.
    view.m_calls.clear();
    g.DeleteAll();
    ASSERT_EQ(view.m_calls.size(), 6u);
    EXPECT_EQ(view.m_calls[0].kind, ViewKind::DrawMode);
    EXPECT_EQ(view.m_calls[0].code, 0);
    EXPECT_EQ(view.m_calls[1].kind, ViewKind::SetPen);
    EXPECT_EQ(view.m_calls[1].code, 255);
    EXPECT_EQ(view.m_calls[1].values, (std::vector<double>{2.0, 1.0}));
    EXPECT_EQ(view.m_calls[2].kind, ViewKind::Line);
    // The erasing call uses the clipped ends, the same ones the line was drawn with.
    EXPECT_EQ(view.m_calls[2].values, (std::vector<double>{0.0, 20.0, 100.0, 20.0}));
    EXPECT_EQ(view.m_calls[5].kind, ViewKind::Arc);
    // Centre and radius come first; the last four values are zero for a circle that was never
    // limited.
    EXPECT_EQ(view.m_calls[5].values,
              (std::vector<double>{50.0, 50.0, 10.0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(g.GetElementCount(), 0u);
}

TEST_F(GeometryStoreTest, ActivationIsToldInPaneOne) {
    GeometryObj g;
    // No drawing window is open here, so neither the state nor the pane text depends on one.
    g.Deactivate();
    EXPECT_EQ(g.IsActive(), 0);
    EXPECT_EQ(m_frame.m_panes[1], "Geometry Inactive");
    g.Activate();
    EXPECT_EQ(g.IsActive(), 1);
    EXPECT_EQ(m_frame.m_panes[1], "Geometry Active");
}

TEST_F(GeometryStoreTest, LinesFromBearingAndNormalFormAndRefitting) {
    ScriptedGeometryView& view = OpenView();
    GeometryObj& g = view.Geometry();
    // Bearing 0: due north through (30, 40).
    GLine* north = g.AddWorkLineByBearing(30.0, 40.0, 0.0);
    ASSERT_NE(north, nullptr);
    EXPECT_NEAR(north->GetX1(), 30.0, 1e-9);
    EXPECT_NEAR(north->GetY1(), 0.0, 1e-9);
    EXPECT_NEAR(north->GetY2(), 100.0, 1e-9);
    // x = 70 as a normal form (1, 0, -70).
    GLine* normal = g.AddWorkLineFromNormalForm(1.0, 0.0, -70.0);
    // 1 * x + 0 * y - 70 = 0 is the upright line x = 70, clipped like any other unlimited line.
    ExpectEnds(*normal, 70.0, 0.0, 70.0, 100.0);
    double fx, fy;
    normal->GetFoot(fx, fy);
    // The foot is the point of the line nearest the origin, here (70, 0).
    EXPECT_EQ(fx, 70.0);
    GLine* segment = g.AddWorkSegment(10.0, 10.0, 20.0, 20.0);
    // Zooming out refits the unlimited lines only.
    view.m_window.SetWindow(-100.0, -100.0, 200.0, 200.0);
    g.FitToViewExtent();
    // The ends move outwards from 0 and 100 to -100 and 200. They are worked out from the normal
    // form, so refitting does not depend on the old ends.
    ExpectEnds(*normal, 70.0, -100.0, 70.0, 200.0);
    ExpectEnds(*segment, 10.0, 10.0, 20.0, 20.0);
    EXPECT_EQ(segment->GetLimited(), 1);
    // Limiting keeps the normal form.
    normal->LimitTo(70.0, 10.0, 70.0, 20.0);
    EXPECT_EQ(normal->GetLimited(), 1);
    double a, b, c;
    normal->GetNormalForm(a, b, c);
    EXPECT_EQ(c, -70.0);
}

TEST_F(GeometryStoreTest, PointOnLineAndProjectionAlongAnAxis) {
    GLine diagonal;
    ASSERT_EQ(diagonal.SetSegment(0.0, 0.0, 10.0, 10.0), 1);
    // The segment ends at (10, 10), but the test is against the endless line through it. The point
    // (25, 25.001) is about 0.0007 off that line, which is already too far.
    EXPECT_EQ(diagonal.PassesThrough(25.0, 25.0), 1);
    EXPECT_EQ(diagonal.PassesThrough(25.0, 25.001), 0);
    double x = 3.0, y = 5.0;
    diagonal.ProjectPoint(x, y, 1);  // y moves
    EXPECT_NEAR(x, 3.0, 1e-12);
    EXPECT_NEAR(y, 3.0, 1e-12);
    // ProjectPoint changes its arguments in place, so the point has to be set again before the
    // second call.
    x = 3.0;
    y = 5.0;
    diagonal.ProjectPoint(x, y, 0);  // x moves
    EXPECT_NEAR(x, 5.0, 1e-12);
    EXPECT_NEAR(y, 5.0, 1e-12);
    GLine vertical;
    ASSERT_EQ(vertical.SetSegment(4.0, 0.0, 4.0, 10.0), 1);
    x = 9.0;
    y = 2.0;
    // Moving y would mean finding the y of the line at x = 9, and the line x = 4 has none. The
    // mode is therefore overruled and x becomes 4.
    vertical.ProjectPoint(x, y, 1);  // near vertical: x moves whatever the mode
    EXPECT_NEAR(x, 4.0, 1e-12);
    EXPECT_EQ(y, 2.0);
    EXPECT_EQ(vertical.PassesThrough(4.0, 77.0), 1);
}

// Without a drawing window nothing is fitted, clipping keeps the end points,
// and the picks and read-outs answer 0 without asking.
TEST_F(GeometryStoreTest, WithoutADrawingWindow) {
    GeometryObj g;
    g.FitToViewExtent();
    EXPECT_EQ(g.IsExtentSet(), 0);
    EXPECT_EQ(g.IsShown(), 0);
    GLine* line = g.AddWorkLineThroughPoints(1.0, 2.0, 3.0, 4.0);
    ASSERT_NE(line, nullptr);
    ExpectEnds(*line, 1.0, 2.0, 3.0, 4.0);
    GLine segment;
    segment.SetSegment(1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(segment.ClipToExtent(), 0);
    // SetSegment made the segment limited. ClipToExtent drops that state even when it returns 0
    // and leaves the ends as they were.
    EXPECT_EQ(segment.GetLimited(), 0);
    ExpectEnds(segment, 1.0, 2.0, 3.0, 4.0);
    double x = 2.0, y = 3.0;
    EXPECT_EQ(g.SnapToIntersection(x, y), 0);
    EXPECT_EQ(g.InputIntersectionPoint(x, y), 0);
    EXPECT_EQ(g.ViewXY(1.0), 0);
    EXPECT_EQ(g.ViewBrDist(1.0), 0);
    EXPECT_EQ(g.ViewBr(1.0), 0);
    // Pane 0 is still empty, so none of the calls above wrote a prompt or a read-out there.
    EXPECT_EQ(m_frame.m_panes[0], "");
}

// A view that shows a drawing but has no transform: fitting cannot set the
// extent, and clipping must not fit again and again.
TEST_F(GeometryStoreTest, AViewWithoutATransformKeepsTheEndPoints) {
    ScriptedGeometryView& view = OpenView();
    // This must come before the first line is added, because adding an unlimited line is what
    // makes the store fit itself to the view.
    view.m_transform = nullptr;
    GLine* line = view.Geometry().AddWorkLineThroughPoints(1.0, 2.0, 3.0, 4.0);
    ASSERT_NE(line, nullptr);
    ExpectEnds(*line, 1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(view.Geometry().IsExtentSet(), 0);
}

TEST_F(GeometryStoreTest, TheFileNameIsASafeNameInTheJobFolder) {
    std::string folder = "/jobs/K123";
    ASSERT_EQ(m_workspace.SetJobFolder(folder), 1);
    // The expected paths use the folder as the workspace returns it, so they hold even if
    // SetJobFolder changes its form.
    const std::string jobFolder = m_workspace.GetJobFolder();
    EXPECT_EQ(GeometryFilePath("DXF_Roads"),
              std::filesystem::path(jobFolder) / "DXF_Roads.geo");
    EXPECT_EQ(GeometryFilePath("SKETCH 1"), std::filesystem::path(jobFolder) / "SKETCH 1.geo");
    // Both kinds of slash, the parent folder, a control character and an empty name are refused,
    // and a DXF_ prefix exempts nothing. The space in SKETCH 1 above is allowed. Refusal is an
    // empty path, which callers must check for.
    for (const char* refused : {"DXF_../x", "a/b", "..", "a\\b", "ab\x01", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_TRUE(GeometryFilePath(refused).empty());
    }
    Workspace noJob;
    SetWorkspace(&noJob);
    // The name is a good one; without a job folder there is still no path.
    EXPECT_TRUE(GeometryFilePath("SKETCH").empty());
    // noJob ends with this function, before the fixture's destructor destroys the view. Without
    // this line the global pointer would refer to a dead object in between.
    SetWorkspace(&m_workspace);
}

}  // namespace
