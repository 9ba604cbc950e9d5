// The job's generation: every change to what a lot's ring is made of moves
// it on, whatever path makes it, and reading the job leaves it alone.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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
    // Each test starts with stations A and B, ten units apart in the first coordinate, and one
    // line between them.
    JobGenerationTest() {
        StationNamed("A")->SetCoordinates(100.0, 200.0);
        StationNamed("B")->SetCoordinates(110.0, 200.0);
        m_line = AddLine("A", "B", 1);
    }
    // Borrowed from the store, so it must not be used once the line has been deleted.
    ReducedLine* m_line = nullptr;
};

TEST_F(JobGenerationTest, EveryChangeMovesItOn) {
    // The changes run in this order on one store and build on each other. The cases that use
    // m_line come before the deletion, and the one that deletes all stations comes last. Giving B
    // the name it already has is expected to count as well.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"station coordinates", [] { theMapObj()->FindStation("A")->SetCoordinates(1.0, 2.0); }},
        {"through the location",
         [] { theMapObj()->FindStation("A")->GetLocation()->SetXY(3.0, 4.0); }},
        {"station renamed", [] { theMapObj()->FindStation("B")->SetName("B"); }},
        {"station filed", [] { StationNamed("C"); }},
        {"station taken out",
         [] {
             // RemoveStationKey takes the station out of the store without freeing it, so the case
             // has to delete it. A failed ASSERT_EQ leaves the lambda alone, not the whole test.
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
             // Taken after the POLine is built, so that its construction cannot pass for the
             // change under test; the outer loop could not tell the two apart.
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
        // Any difference will do, since one change may move the number on by more than one.
        EXPECT_NE(JobGeneration::Current(), before) << what;
    }
}

TEST_F(JobGenerationTest, ReadingAndSavingLeaveItAlone) {
    const uint64_t before = JobGeneration::Current();
    double e = 0, n = 0;
    theMapObj()->FindStation("A")->GetCoordinates(e, n);
    EXPECT_NE(theMapObj()->FindLine("A", "B"), nullptr);
    EXPECT_DOUBLE_EQ(m_line->GetDistance().GetMetres(), 0.0);
    // A default archive is a writing one, so this is the saving half of the test.
    Archive ar;
    theMapObj()->Serialize(ar);
    EXPECT_EQ(JobGeneration::Current(), before);
}

// A saved field counts a change only when its value really changes (bit for
// bit for a double), however the new value is handed to it.
TEST(SavedField, CountsEveryRealChangeAndNoOther) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool counted;
    };
    Saved<double> number = 0.0;
    Saved<std::string> text = std::string("ABC");
    const std::string same = "ABC";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The cases share number and text, so each starts from the value the one before it left. With
    // == instead of a comparison of bits, -0.0 over 0.0 would be missed and the same NaN would
    // count again.
    const std::vector<Case> cases = {
        {"0.0 over 0.0", [&] { number = 0.0; }, false},
        {"-0.0 over 0.0", [&] { number = -0.0; }, true},
        {"NaN over -0.0", [&] { number = nan; }, true},
        {"the same NaN again", [&] { number = nan; }, false},
        {"a text equal to it, copied", [&] { text = same; }, false},
        {"a text equal to it, moved", [&] { text = std::string("ABC"); }, false},
        {"a new text, moved", [&] { text = std::string(40, 'X'); }, true},
        {"a new text, from a field moved", [&] {
             Saved<std::string> other = std::string("DEF");
             text = std::move(other);
         }, true},
        {"a literal", [&] { text = "GHI"; }, true},
    };
    for (const Case& c : cases) {
        const uint64_t before = JobChanges::Current();
        c.change();
        EXPECT_EQ(JobChanges::Current() != before, c.counted) << c.what;
    }
    EXPECT_TRUE(std::isnan(number.Get()));
    EXPECT_EQ(text.Get(), "GHI");
    number = -0.0;
    // signbit is needed here because -0.0 == 0.0 holds, and an equality check would pass for the
    // wrong zero.
    EXPECT_TRUE(std::signbit(number.Get()));
}

}  // namespace
