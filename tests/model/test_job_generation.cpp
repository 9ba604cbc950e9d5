// The job's generation: every change to what a lot's ring is made of moves
// it on, whatever path makes it, and reading the job leaves it alone.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "model/JobGeneration.h"
#include "model/POLine.h"
#include "platform/Archive.h"
#include "test_mapobj_fixture.h"

namespace {

class JobGenerationTest : public JobStoreTest {
protected:
    JobGenerationTest() {
        StationNamed("A")->SetCoordinates(100.0, 200.0);
        StationNamed("B")->SetCoordinates(110.0, 200.0);
        m_line = AddLine("A", "B", 1);
    }
    ReducedLine* m_line = nullptr;
};

TEST_F(JobGenerationTest, EveryChangeMovesItOn) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"station coordinates", [] { theMapObj()->FindStation("A")->SetCoordinates(1.0, 2.0); }},
        {"through the location",
         [] { theMapObj()->FindStation("A")->GetLocation()->SetXY(3.0, 4.0); }},
        {"station renamed", [] { theMapObj()->FindStation("B")->SetName("B"); }},
        {"station filed", [] { StationNamed("C"); }},
        {"station taken out",
         [] {
             Station* c = StationNamed("D");
             ASSERT_EQ(theMapObj()->RemoveStationKey(c), 1);
             delete c;
         }},
        {"line distance", [this] { m_line->SetDistance(12.0, kMetre); }},
        {"line bearing", [this] { m_line->SetBearing(91.0, kAnglePacked); }},
        {"line value in place", [this] { m_line->EditDistance(); }},
        {"line bearing in place", [this] { m_line->EditBearing(); }},
        {"line end", [this] { m_line->SetToStation("A"); }},
        {"line kind", [this] { m_line->SetKind(kLineObserved); }},
        {"line filed", [] { AddLine("B", "A", 2); }},
        {"line deleted", [] { theMapObj()->DeleteLineBetween("A", "B"); }},
        {"adjusted PO values",
         [] {
             POLine po;
             const uint64_t before = JobGeneration::Current();
             po.SetAdjustedDistance(5.0, kMetre);
             EXPECT_NE(JobGeneration::Current(), before);
         }},
        {"lot route", [] { Lot(1).SetRoute("A,B,A"); }},
        {"store replaced", [this] { SetMapObj(m_store.get()); }},
        {"all stations deleted", [] { theMapObj()->DeleteAllStations(); }},
    };
    for (const auto& [what, change] : changes) {
        const uint64_t before = JobGeneration::Current();
        change();
        EXPECT_NE(JobGeneration::Current(), before) << what;
    }
}

TEST_F(JobGenerationTest, ReadingAndSavingLeaveItAlone) {
    const uint64_t before = JobGeneration::Current();
    double e = 0, n = 0;
    theMapObj()->FindStation("A")->GetCoordinates(e, n);
    EXPECT_NE(theMapObj()->FindLine("A", "B"), nullptr);
    EXPECT_DOUBLE_EQ(m_line->GetDistance().GetMetres(), 0.0);
    Archive ar;
    theMapObj()->Serialize(ar);
    EXPECT_EQ(JobGeneration::Current(), before);
}

}  // namespace
