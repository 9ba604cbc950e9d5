// Survey lines: drawn and ended by the stations of their observed job line,
// whatever vertices they hold, and the link between a line feature and that
// job line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "compute/AngleMath.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "support/FeatureFixture.h"
#include "support/RecordingOutputDevice.h"

namespace {

// The fixture makes its own store the current job through SetMapObj, so a line that holds only an
// id can find its job line by number and, through that line's station names, its end points. The
// destructor body runs before m_store is destroyed, so the global pointer is cleared while the
// store still exists.
class SurveyLineTest : public DrawingFeatureTest {
protected:
    SurveyLineTest() { SetMapObj(&m_store); }
    ~SurveyLineTest() override { SetMapObj(nullptr); }

    // The station is handed to the store; tests keep the plain pointer only to compare locations
    // or set markers, and must not delete it.
    Station* JobStation(const std::string& name, double x, double y) {
        auto* station = new Station(name);
        station->SetCoordinates(x, y);
        m_store.AddStation(station);
        return station;
    }
    // A job line A-B of that number, bearing 30 deg (packed 30.0) and 100 m.
    ReducedLine* JobLine(const std::string& from, const std::string& to, int32_t number,
                         uint8_t kind = kLineObserved) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetNumber(number);
        line->SetKind(kind);
        // Bearing and distance are fixed whatever the stations' coordinates, so a test can tell
        // values read from the job line from values worked out between the stations.
        line->SetBearing(30.0, 3);
        line->SetDistance(100.0, 0);
        m_store.AddLine(line);
        return line;
    }

    MapObj m_store;
};

// Keeps only the DrawLine calls, in the order made. The device goes on collecting across draws, so
// a test that wants one draw's segments must clear m_calls first.
std::vector<std::tuple<double, double, double, double>> SegmentsDrawn(
    const RecordingOutputDevice& device) {
    std::vector<std::tuple<double, double, double, double>> drawn;
    for (const auto& call : device.m_calls)
        if (call.kind == RecordedDeviceCall::Kind::DrawLine)
            drawn.emplace_back(call.x1, call.y1, call.x2, call.y2);
    return drawn;
}

TEST_F(SurveyLineTest, DrawsBetweenTheStationsNotTheVertices) {
    Station* a = JobStation("A", 10, 20);
    Station* b = JobStation("B", 110, 220);
    JobLine("A", "B", 7);
    SurveyLine line;
    // The vertices lie well away from both stations, so any use of them would show in the end
    // points, the segment or the bounding box.
    Location stray(500, 500), other(600, 600);
    line.AddVertex(&stray);
    line.AddVertex(&other);
    line.SetObservedLineId(7);

    Location* first = nullptr;
    Location* last = nullptr;
    ASSERT_EQ(line.GetEndPoints(first, last), 1);
    // Compared by address: the line hands out the station's own Location, not a copy.
    EXPECT_EQ(first, a->GetLocation());
    EXPECT_EQ(last, b->GetLocation());

    line.Draw();
    const auto drawn = SegmentsDrawn(*m_device);
    ASSERT_EQ(drawn.size(), 1u);
    // Each segment goes from the new end back to the pending point.
    EXPECT_EQ(drawn[0], std::make_tuple(110.0, 220.0, 10.0, 20.0));
    // The pending point went: a fresh draw starts over.
    line.Draw();
    // The calls were not cleared in between, so 2 means one segment from each draw. A point left
    // pending by the first draw would have added a joining segment.
    EXPECT_EQ(SegmentsDrawn(*m_device).size(), 2u);
    // Bounding box by the stations' northings.
    EXPECT_EQ(line.IsInBoundingBox(9999, 100), 1);
    // 550 lies between the vertices' 500 and 600 but outside the stations' 20 to 220, so this
    // fails if the vertices are used. The check above passes with 9999 because the first argument
    // does not count.
    EXPECT_EQ(line.IsInBoundingBox(0, 550), 0);
}

TEST_F(SurveyLineTest, MissingJobLineOrStationMeansNothing) {
    JobStation("A", 0, 0);
    m_store.AddStation(new Station("NOXY"));
    JobLine("A", "NOXY", 3);
    struct Case {
        int32_t id;
        const char* what;
    } cases[] = {{0, "no id"}, {99, "no such job line"}, {3, "station without coordinates"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SurveyLine line;
        line.SetObservedLineId(c.id);
        Location* first = nullptr;
        Location* last = nullptr;
        EXPECT_EQ(line.GetEndPoints(first, last), 0);
        // The device is shared by all the cases, so segments from an earlier one must not count
        // here.
        m_device->m_calls.clear();
        line.Draw();
        EXPECT_TRUE(SegmentsDrawn(*m_device).empty());
    }
    SurveyLine gone;
    gone.SetObservedLineId(99);
    double bearing = -1, distance = -1;
    // With an id that matches no job line, each query answers 0 and the remark is refused.
    EXPECT_EQ(gone.GetObservedBearingDistance(bearing, distance), 0);
    EXPECT_EQ(gone.GetLineTypeCode(), 0);
    EXPECT_EQ(gone.GetFromMarkCode(), 0);
    EXPECT_EQ(gone.GetToMarkCode(), 0);
    EXPECT_EQ(gone.SetObservedLineRemark("x"), 0);
}

TEST_F(SurveyLineTest, BearingDistanceFromTheJobLineReversedForNegativeId) {
    JobStation("A", 0, 0);
    JobStation("B", 50, 0);
    JobLine("A", "B", 4);
    struct Case {
        int32_t id;
        double bearing;
    } cases[] = {{4, 30.0}, {-4, 210.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SurveyLine survey;
        survey.SetObservedLineId(c.id);
        double bearing = 0, distance = 0;
        ASSERT_EQ(survey.GetObservedBearingDistance(bearing, distance), 1);
        EXPECT_NEAR(bearing, c.bearing, 1e-9);
        EXPECT_NEAR(distance, 100.0, 1e-9);

        // A plain line with the id takes the job line's values too.
        Linear plain;
        // This line has no vertices, so the values can only come from the job line.
        plain.SetObservedLineId(c.id);
        ASSERT_EQ(plain.GetObservedBearingDistance(bearing, distance), 1);
        EXPECT_NEAR(bearing, c.bearing, 1e-9);
    }
}

TEST_F(SurveyLineTest, PlainLineFallsBackToItsEndPoints) {
    Linear line;
    line.SetObservedLineId(55);  // not in the job
    Location a(0, 0), b(0, 100);  // due east: x is the easting
    double bearing = -1, distance = -1;
    // Neither source is there yet: the id finds nothing and there are no vertices to fall back on.
    EXPECT_EQ(line.GetObservedBearingDistance(bearing, distance), 0);
    line.AddVertex(&a);
    line.AddVertex(&b);
    ASSERT_EQ(line.GetObservedBearingDistance(bearing, distance), 1);
    double expected = 0, length = 0;
    // The expected bearing comes from the same helper and coordinates, so the test checks which
    // source is used and not the angle arithmetic.
    BearingDistanceDms(0, 0, 0, 100, expected, length);
    EXPECT_DOUBLE_EQ(bearing, expected);
    EXPECT_DOUBLE_EQ(distance, 100.0);
}

TEST_F(SurveyLineTest, MarkCodesOfTheStations) {
    Station* a = JobStation("A", 0, 0);
    Station* b = JobStation("B", 10, 10);
    // C never has its marker type set, unlike A, which is set to 0 below; both are reported as
    // code 1, while 15 comes back unchanged.
    JobStation("C", 20, 20);
    JobLine("A", "B", 1);
    JobLine("B", "C", 2);
    a->SetMarkerType(0);
    b->SetMarkerType(15);
    SurveyLine ab;
    ab.SetObservedLineId(1);
    EXPECT_EQ(ab.GetFromMarkCode(), 1);  // mark 0
    EXPECT_EQ(ab.GetToMarkCode(), 15);
    SurveyLine bc;
    bc.SetObservedLineId(2);
    EXPECT_EQ(bc.GetToMarkCode(), 1);  // no mark
    Linear plain;
    // The id does match a job line here, yet a plain line still answers 0 for both marks.
    plain.SetObservedLineId(1);
    EXPECT_EQ(plain.GetFromMarkCode(), 0);
    EXPECT_EQ(plain.GetToMarkCode(), 0);
}

TEST_F(SurveyLineTest, BindResolveAndTheObservedLinesFields) {
    JobStation("A", 0, 0);
    JobStation("B", 10, 0);
    ReducedLine* job = JobLine("A", "B", 12, kLineObserved);

    SurveyLine line;
    EXPECT_EQ(line.BindObservedLine(nullptr), 0);
    EXPECT_EQ(line.SetObservedLine(nullptr), 0);
    EXPECT_EQ(line.ResolveObservedLine(), 0);
    // Binding takes the sign of the id from the reversed flag at that moment, so the line must be
    // bound again after the flag changes: -12 first, then 12.
    job->SetReversed(1);
    ASSERT_EQ(line.BindObservedLine(job), 1);
    EXPECT_EQ(line.GetObservedLineId(), -12);
    EXPECT_EQ(line.GetObservedLine(), job);
    job->SetReversed(0);
    ASSERT_EQ(line.BindObservedLine(job), 1);
    EXPECT_EQ(line.GetObservedLineId(), 12);

    SurveyLine loaded;  // as after reading: only the id
    loaded.SetObservedLineId(-12);
    EXPECT_EQ(loaded.ResolveObservedLine(), 1);
    EXPECT_EQ(loaded.GetObservedLine(), job);
    EXPECT_EQ(loaded.GetLineTypeCode(), kLineObserved);
    // The remark is written through to the job line itself, so it is read back from job.
    EXPECT_EQ(loaded.SetObservedLineRemark("BOUNDARY"), 1);
    EXPECT_EQ(job->GetRemark(), "BOUNDARY");

    Linear plain;
    // A plain line refuses a direct link, but once it has the id it finds the same job line by
    // lookup, with no call to ResolveObservedLine.
    EXPECT_EQ(plain.SetObservedLine(job), 0);
    EXPECT_EQ(plain.GetObservedLine(), nullptr);
    EXPECT_EQ(plain.GetLineTypeCode(), 0);
    plain.SetObservedLineId(12);
    EXPECT_EQ(plain.GetObservedLine(), job);
}

TEST_F(SurveyLineTest, AuxCodeAndSurveyFlagOnlyFromASurveyLine) {
    SurveyLine survey;
    survey.SetAuxCode(9);
    survey.SetSurveyFlag(4);
    Linear plain;
    plain.SetAuxCode(9);
    // Read through the base type, so the survey line's own values must come back even where the
    // caller knows only a Linear. The plain line answers 255 although 9 was set on it.
    const Linear& asLine = survey;
    EXPECT_EQ(asLine.GetAuxCode(), 9);
    EXPECT_EQ(asLine.GetSurveyFlag(), 4);
    EXPECT_EQ(plain.GetAuxCode(), 255);
    EXPECT_EQ(plain.GetSurveyFlag(), 0);
}

}  // namespace
