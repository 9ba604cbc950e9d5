// Locations: defaults, the working pair, heights, the forwarding to the
// drawing point that shows a location, who clears whose pointer when either
// side goes first, and the records.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "model/Location.h"
#include "model/Station.h"
#include "platform/Archive.h"
#include "test_mapobj_fixture.h"

class Linear;

namespace {

// Stands in for the drawing's point feature: attached lines with the
// distance each would measure to a query point, and a record of calls.
class TestPoint : public PointFeature {
public:
    explicit TestPoint(Location* location) : m_location(location) {
        if (m_location) m_location->SetPointFeature(this);
    }
    ~TestPoint() {
        if (m_location && m_location->GetPointFeature() == this)
            m_location->SetPointFeature(nullptr);
    }

    int16_t AttachLine(Linear* line) override {
        if (std::find(m_lines.begin(), m_lines.end(), line) == m_lines.end())
            m_lines.push_back(line);
        return 1;
    }
    int16_t DetachLine(Linear* line) override {
        const auto it = std::find(m_lines.begin(), m_lines.end(), line);
        if (it == m_lines.end()) return 0;
        m_lines.erase(it);
        return 1;
    }
    void DrawPoint() override { ++m_draws; }
    void ErasePoint() override { ++m_erases; }
    Linear* NearestAttachedLine(const Linear* excluded, double, double) override {
        Linear* best = nullptr;
        double bestDistance = 10000.0;
        for (Linear* line : m_lines) {
            if (line == excluded) continue;
            const double d = m_distance[line];
            if (d < bestDistance) {
                best = line;
                bestDistance = d;
            }
        }
        return best;
    }
    void ForgetLocation(const Location* location) override {
        if (m_location == location) m_location = nullptr;
    }

    Location* m_location;
    std::vector<Linear*> m_lines;
    std::map<const Linear*, double> m_distance;
    int m_draws = 0;
    int m_erases = 0;
};

// Line features are only compared, never used: addresses of these bytes.
char g_lineStorage[3];
Linear* LineAt(int i) { return reinterpret_cast<Linear*>(&g_lineStorage[i]); }

}  // namespace

TEST(LocationTest, DefaultsAndPairs) {
    Location fresh;
    double e = 0, n = 0, h = 7;
    fresh.GetXY(e, n);
    EXPECT_EQ(e, kUnsetCoordinate);
    EXPECT_EQ(n, kUnsetCoordinate);
    fresh.GetWorkXY(e, n);
    EXPECT_EQ(e, kUnsetCoordinate);
    EXPECT_EQ(n, kUnsetCoordinate);
    EXPECT_EQ(fresh.GetState(), kLocationNew);
    EXPECT_EQ(fresh.GetCellReference(), -1);
    EXPECT_EQ(fresh.GetPointFeature(), nullptr);

    Location given(1000.25, 2000.5);
    EXPECT_EQ(given.GetState(), kLocationFromPair);
    given.SetWorkXY(3.0, 4.0);
    given.GetXY(e, n);
    EXPECT_EQ(e, 1000.25);
    EXPECT_EQ(n, 2000.5);
    given.GetWorkXY(e, n);
    EXPECT_EQ(e, 3.0);
    EXPECT_EQ(n, 4.0);
    given.GetCoordinates3D(e, n, h);
    EXPECT_EQ(e, 1000.25);
    EXPECT_EQ(h, 0.0);

    Location3D ground(1.0, 2.0, 35.5);
    const Location& asPlain = ground;
    asPlain.GetCoordinates3D(e, n, h);
    EXPECT_EQ(h, 35.5);
    Location3D unset;
    EXPECT_EQ(unset.GetHeight(), kUnsetCoordinate);
    EXPECT_EQ(unset.GetState(), kLocationNew);
}

TEST(LocationTest, WithoutAPointNothingIsForwarded) {
    Location location(1, 2);
    EXPECT_EQ(location.AttachLine(LineAt(0)), 0);
    EXPECT_EQ(location.DetachLine(LineAt(0)), 0);
    location.DrawPointFeature();
    location.ErasePointFeature();
    EXPECT_EQ(location.FindNearestAttachedLine(nullptr, 0, 0), nullptr);
}

TEST(LocationTest, ForwardsToTheLinkedPoint) {
    Location location(1, 2);
    TestPoint point(&location);
    EXPECT_EQ(location.GetPointFeature(), &point);

    EXPECT_EQ(location.AttachLine(LineAt(0)), 1);
    EXPECT_EQ(location.AttachLine(LineAt(0)), 1);  // once only
    EXPECT_EQ(location.AttachLine(LineAt(1)), 1);
    EXPECT_EQ(point.m_lines.size(), 2u);
    point.m_distance[LineAt(0)] = 5.0;
    point.m_distance[LineAt(1)] = 2.0;
    EXPECT_EQ(location.FindNearestAttachedLine(nullptr, 0, 0), LineAt(1));
    EXPECT_EQ(location.FindNearestAttachedLine(LineAt(1), 0, 0), LineAt(0));

    EXPECT_EQ(location.DetachLine(LineAt(2)), 0);
    EXPECT_EQ(location.DetachLine(LineAt(1)), 1);
    location.DrawPointFeature();
    location.ErasePointFeature();
    location.ErasePointFeature();
    EXPECT_EQ(point.m_draws, 1);
    EXPECT_EQ(point.m_erases, 2);
}

// A station owns its location; the drawing point only points at it. Either
// may go first, and the other is left with a cleared pointer (the sanitizer
// build reports any use after free or double free here).
TEST_F(JobStoreTest, StationLocationAndPointMayBeDestroyedInEitherOrder) {
    {
        auto station = std::make_unique<Station>("A");
        station->SetCoordinates(10, 20);
        auto point = std::make_unique<TestPoint>(station->GetLocation());
        station.reset();
        EXPECT_EQ(point->m_location, nullptr);
    }
    {
        auto station = std::make_unique<Station>("B");
        station->SetCoordinates(10, 20);
        auto point = std::make_unique<TestPoint>(station->GetLocation());
        point.reset();
        EXPECT_EQ(station->GetLocation()->GetPointFeature(), nullptr);
        station->GetLocation()->DrawPointFeature();  // nothing left to call
    }
    {
        // The store destroys its stations while the drawing still shows one.
        Station* filed = StationNamed("C");
        filed->SetCoordinates(1, 2);
        TestPoint point(filed->GetLocation());
        m_store.reset();
        EXPECT_EQ(point.m_location, nullptr);
    }
}

TEST(LocationRecords, RoundTripAndLayout) {
    Workspace workspace;
    SetWorkspace(&workspace);
    Location location(123.456, -0.5);
    location.SetWorkXY(9, 9);
    Archive out;
    location.Serialize(out);
    EXPECT_EQ(out.Buffer(), RecordBytes().Double(123.456).Double(-0.5).str());

    Location3D ground(1, 2, 3);
    Archive out3;
    ground.Serialize(out3);
    EXPECT_EQ(out3.Buffer(), RecordBytes().Double(1).Double(2).Double(3).str());

    Location3D read;
    Archive in(out3.Buffer());
    read.Serialize(in);
    double e, n, h;
    read.GetCoordinates3D(e, n, h);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(h, 3);
    EXPECT_TRUE(in.AtEnd());
    SetWorkspace(nullptr);
}
