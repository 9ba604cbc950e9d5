// The store never answers or keeps a pointer to an object it deleted: the
// line-number index after deleting all lines, direct lines leaving the ends
// index, a deleted line taking only its own number out, objects displaced by
// an add under a taken key; and what deleting a definition by kind answers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compute/Base.h"
#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/Traverse.h"
#include "drawing/GraphicContainer.h"
#include "drawing/SheetLibrary.h"
#include "model/LineFieldBook.h"
#include "solar/SolarInfo.h"
#include "test_mapobj_fixture.h"
#include "test_mapobj_support.h"

TEST_F(JobStoreTest, DeleteAllLinesEmptiesTheLineNumberIndex) {
    Job().SetLineFlag(1);
    AddLine("A", "B", 1);
    AddLine("B", "C", 2);
    ASSERT_NE(m_store->FindLineByNumber(1), nullptr);
    m_store->DeleteAllLines();
    EXPECT_EQ(Job().GetLineFlag(), 0);
    EXPECT_TRUE(m_store->GetLines().empty());
    EXPECT_EQ(m_store->IsLineNumberIndexBuilt(), 0);
    EXPECT_TRUE(m_store->GetLineNumberIndex().empty());
    // The deleted lines are not answered (the sanitizer build would report
    // a use after free here if the index still named them).
    EXPECT_EQ(m_store->FindLineByNumber(1), nullptr);
    EXPECT_EQ(m_store->FindLineByNumber(2), nullptr);
    ReducedLine* fresh = AddLine("A", "B", 1);
    EXPECT_EQ(m_store->FindLineByNumber(1), fresh);
}

TEST_F(JobStoreTest, DeleteLineTakesOnlyItsOwnNumberOut) {
    ReducedLine* first = AddLine("A", "B", 5);
    ReducedLine* second = AddLine("C", "D", 5);  // the index now names this one
    EXPECT_EQ(m_store->FindLineByNumber(5), second);
    EXPECT_EQ(m_store->DeleteLine(first), 1);
    EXPECT_EQ(m_store->FindLineByNumber(5), second);
    EXPECT_EQ(m_store->DeleteLineBetween("D", "C"), 1);
    EXPECT_EQ(m_store->FindLineByNumber(5), nullptr);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 2u);
    EXPECT_EQ(m_store->DeleteLine(first), 0);  // already gone
    EXPECT_EQ(m_store->GetDeletedLineCount(), 2u);
}

// Every way a direct line leaves the store takes its ends entry with it,
// so the ends index never answers a deleted line.
TEST_F(JobStoreTest, DirectLinesLeaveTheEndsIndexWithTheStore) {
    struct Case {
        const char* what;
        bool removesKeys;
        std::function<void(MapObj&)> remove;
    };
    const Case cases[] = {
        {"delete all", true, [](MapObj& s) { s.DeleteAllDirectLines(); }},
        {"delete all, RemoveFromJob not called", false,
         [](MapObj& s) { s.DeleteAllDirectLines(); }},
        {"delete by id", true, [](MapObj& s) { EXPECT_EQ(s.DeleteDirectLine("5"), 1); }},
        {"delete by id, RemoveFromJob takes nothing", false,
         [](MapObj& s) { EXPECT_EQ(s.DeleteDirectLine("5"), 1); }},
        {"delete user-defined", false, [](MapObj& s) { s.DeleteUserDirectLines(); }},
        {"delete by kind 230", false,
         [](MapObj& s) { EXPECT_EQ(s.DeleteDefinition("5", kKindDirectLine), 1); }},
        {"delete by kind 231", true,
         [](MapObj& s) { EXPECT_EQ(s.DeleteDefinition("5", kKindGeneratedDirectLine), 1); }},
        {"delete all of kind 230", true, [](MapObj& s) { s.DeleteAllOfKind(kKindDirectLine); }},
        {"displaced under its id", true,
         [](MapObj& s) { s.AddDirectLine(new TestDirectLine("5", "Q", "R")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapObj store;
        SetMapObj(&store);
        store.AddDirectLine(new TestDirectLine("5", "P", "Q", c.removesKeys));
        store.AddDirectLine(new TestDirectLine("6A", "P", "S"));
        ASSERT_NE(store.FindDirectLineByEnds("P", "Q"), nullptr);
        c.remove(store);
        EXPECT_EQ(store.FindDirectLineByEnds("P", "Q"), nullptr);
        EXPECT_EQ(store.FindDirectLine("5") != nullptr,
                  store.FindDirectLineByEnds("Q", "R") != nullptr);
        SetMapObj(m_store.get());
    }

    // An entry that another line took over stays with that line.
    auto* older = new TestDirectLine("1", "P", "Q");
    auto* newer = new TestDirectLine("2", "P", "Q");
    m_store->AddDirectLine(older);
    m_store->AddDirectLine(newer);
    EXPECT_EQ(m_store->FindDirectLineByEnds("P", "Q"), newer);
    EXPECT_EQ(m_store->DeleteDirectLine("1"), 1);
    EXPECT_EQ(m_store->FindDirectLineByEnds("P", "Q"), newer);
    // Base-comparison routes are direct lines too.
    auto* route = new TestDirectLine("3", "M", "N");
    m_store->AddBaseRouteLine(route);
    EXPECT_EQ(m_store->FindDirectLineByEnds("M", "N"), nullptr);
}

// A second object under a taken key replaces the first in the map; the
// first stays alive, owned by the store, until the store goes.
TEST_F(JobStoreTest, AddUnderATakenKeyKeepsTheDisplacedObjectAlive) {
    struct Case {
        const char* what;
        std::function<CObject*(MapObj&)> add;  // answers the object filed
        std::function<CObject*(MapObj&)> find;
    };
    const Case cases[] = {
        {"field book",
         [](MapObj& s) { auto* o = new LineFieldBook("FB"); s.AddFieldBook(o); return o; },
         [](MapObj& s) { return s.FindFieldBook("FB"); }},
        {"station", [](MapObj& s) { auto* o = new Station("A"); s.AddStation(o); return o; },
         [](MapObj& s) { return s.FindStation("A"); }},
        {"mean line", [](MapObj& s) { auto* o = new MeanLine("B", 1); s.AddMeanLine(o); return o; },
         [](MapObj& s) { return s.FindMeanLine("B", 1); }},
        {"traverse", [](MapObj& s) { auto* o = new Traverse("T"); s.AddTraverse(o); return o; },
         [](MapObj& s) { return s.FindTraverse("T"); }},
        {"lot", [](MapObj& s) { auto* o = new Lot(3); s.AddLot(o); return o; },
         [](MapObj& s) { return s.FindLot(3); }},
        {"base route",
         [](MapObj& s) { auto* o = new DirectLine("R"); s.AddBaseRouteLine(o); return o; },
         [](MapObj& s) { return s.FindBaseRouteLine("R"); }},
        {"block", [](MapObj& s) { auto* o = new Block("K"); s.AddBlock(o); return o; },
         [](MapObj& s) { return s.FindBlock("K"); }},
        {"connection line",
         [](MapObj& s) { auto* o = new ConnectionLine("C"); s.AddConnectionLine(o); return o; },
         [](MapObj& s) { return s.FindConnectionLine("C"); }},
        {"coordinate connection",
         [](MapObj& s) { auto* o = new CoordConnection("X"); s.AddCoordConnection(o); return o; },
         [](MapObj& s) { return s.FindCoordConnection("X"); }},
        {"drawing",
         [](MapObj& s) { auto* o = new GraphicContainer("G"); s.AddGraphicContainer(o); return o; },
         [](MapObj& s) { return s.FindGraphicContainerText("G"); }},
        {"sheet library",
         [](MapObj& s) { auto* o = new SheetLibrary("L"); s.AddSheetLibrary(o); return o; },
         [](MapObj& s) { return s.FindSheetLibrary("L"); }},
        {"solar record",
         [](MapObj& s) { auto* o = new SolarInfo("A", "B"); s.AddSolarInfo(o); return o; },
         [](MapObj& s) { return s.FindSolarInfo("A", "B"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapObj store;
        SetMapObj(&store);
        CObject* first = c.add(store);
        CObject* second = c.add(store);
        EXPECT_EQ(c.find(store), second);
        EXPECT_EQ(store.GetDisplacedCount(), 1u);
        EXPECT_EQ(first->GetRuntimeClass(), second->GetRuntimeClass());  // first is alive
        SetMapObj(m_store.get());
    }
}

TEST_F(JobStoreTest, DisplacedObjectsCanBeFiledAgainOrTakenBack) {
    // A line still points at the station its name used to find.
    ReducedLine* line = AddLine("A", "B", 1);
    Station* old = line->GetFromStation();
    auto* replacement = new Station("A");
    m_store->AddStation(replacement);
    EXPECT_EQ(m_store->FindStation("A"), replacement);
    EXPECT_EQ(line->GetFromStation()->GetName(), "A");

    // Adding the same object again changes nothing.
    m_store->AddStation(replacement);
    EXPECT_EQ(m_store->GetDisplacedCount(), 1u);

    // Filed again, the displaced one has one owner: the map.
    m_store->AddStation(old);
    EXPECT_EQ(m_store->FindStation("A"), old);
    EXPECT_EQ(m_store->GetDisplacedCount(), 1u);  // now the replacement

    // Taken back by its remove-key operation, it is the caller's.
    EXPECT_EQ(m_store->RemoveStationKey(replacement), 0);  // not under the key
    EXPECT_EQ(m_store->GetDisplacedCount(), 0u);
    delete replacement;

    // A displaced line leaves the number index.
    ReducedLine* other = MakeLine("A", "B", 2).release();
    m_store->AddLine(other);
    EXPECT_EQ(m_store->FindLine("A", "B"), other);
    EXPECT_EQ(m_store->FindLineByNumber(1), nullptr);
    EXPECT_EQ(m_store->FindLineByNumber(2), other);
    EXPECT_EQ(line->GetNumber(), 1);  // alive

    // A deleted line filed again leaves the deleted-lines list.
    EXPECT_EQ(m_store->DeleteLine(other), 1);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 1u);
    m_store->AddLine(other);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 0u);
    EXPECT_EQ(m_store->FindLineByNumber(2), other);
}

// What a load left unfiled (a station only lines name, a drawing no
// collection took) and is filed later has one owner: the map. The store
// frees each once (the sanitizer build).
TEST_F(JobStoreTest, UnfiledObjectsFiledLaterLeaveTheUnfiledOnes) {
    auto* station = new Station("U");
    auto* drawing = new GraphicContainer("LOOSE");
    auto* kept = new GraphicContainer("KEPT");
    std::vector<std::unique_ptr<CObject>> loose;
    loose.emplace_back(station);
    loose.emplace_back(drawing);
    loose.emplace_back(kept);
    m_store->KeepUnfiled(std::move(loose));
    EXPECT_EQ(m_store->GetUnfiledCount(), 3u);
    m_store->AddStation(station);
    m_store->AddGraphicContainer(drawing);
    EXPECT_EQ(m_store->GetUnfiledCount(), 1u);
    EXPECT_EQ(m_store->FindStation("U"), station);
    EXPECT_EQ(m_store->FindGraphicContainerText("LOOSE"), drawing);
    m_store.reset();
}

TEST_F(JobStoreTest, DeleteDefinitionAnswersWhatTheKindsDeleteAnswered) {
    struct Case {
        const char* what;
        int16_t kind;
        const char* id;
        std::function<void(MapObj&)> setup;
        int16_t answer;
    };
    const auto none = [](MapObj&) {};
    const Case cases[] = {
        {"block", kKindBlock, "B", [](MapObj& s) { s.AddBlock(new TestBlock("B", 1)); }, 1},
        {"block kept", kKindBlock, "B", [](MapObj& s) { s.AddBlock(new TestBlock("B", 0)); }, 0},
        {"no block", kKindBlock, "B", none, 0},
        {"lot", kKindLot, "12", [](MapObj& s) { s.AddLot(new Lot(12)); }, 1},
        {"no lot", kKindLot, "13", [](MapObj& s) { s.AddLot(new Lot(12)); }, 0},
        {"traverse", kKindTraverse, "T", [](MapObj& s) { s.AddTraverse(new Traverse("T")); }, 1},
        {"no traverse", kKindTraverse, "T", none, 0},
        {"direct line", kKindDirectLine, "D",
         [](MapObj& s) { s.AddDirectLine(new TestDirectLine("D", "A", "B")); }, 1},
        {"generated direct line", kKindGeneratedDirectLine, "1A",
         [](MapObj& s) { s.AddDirectLine(new TestDirectLine("1A", "A", "B")); }, 1},
        {"no direct line", kKindDirectLine, "D", none, 0},
        {"connection line", kKindConnectionLine, "C",
         [](MapObj& s) { s.AddConnectionLine(new ConnectionLine("C")); }, 1},
        {"no connection line", kKindConnectionLine, "C", none, 0},
        {"coordinate connection", kKindCoordConnection, "K",
         [](MapObj& s) { s.AddCoordConnection(new CoordConnection("K")); }, 1},
        {"no coordinate connection", kKindCoordConnection, "K", none, 0},
        {"base route", kKindBaseRoute, "R",
         [](MapObj& s) { s.AddBaseRouteLine(new TestDirectLine("R", "A", "B")); }, 1},
        {"no base route", kKindBaseRoute, "R", none, 0},
        {"mean lines are not deleted by id", kKindMeanLine, "M",
         [](MapObj& s) { s.AddMeanLine(new MeanLine("M", 0)); }, 0},
        {"unknown kind", 42, "T", [](MapObj& s) { s.AddTraverse(new Traverse("T")); }, 0},
    };
    for (const Case& c : cases) {
        for (bool byName : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (byName ? " by name" : ""));
            MapObj store;
            SetMapObj(&store);
            c.setup(store);
            const int16_t answer = byName ? store.DeleteDefinitionByName(c.id, c.kind)
                                          : store.DeleteDefinition(c.id, c.kind);
            EXPECT_EQ(answer, c.answer);
            SetMapObj(m_store.get());
        }
    }
    EXPECT_TRUE(m_messages.m_calls.empty());  // deleting never shows a message
}
