// The job store: finding lines in the direction asked, the line-number
// index, route lists in numeric order, definitions by route kind, drawings
// and their messages, the handed-over features, key order, and destroying a
// full store.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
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
#include "drawing/PreCompGraphic.h"
#include "drawing/SheetLibrary.h"
#include "model/LineFieldBook.h"
#include "model/Spatial.h"
#include "solar/SolarInfo.h"
#include "test_mapobj_fixture.h"
#include "test_mapobj_support.h"

namespace {

// Runs the job store through its public calls and checks what it finds, in which order it lists,
// and which objects it destroys or hands back. An object added belongs to the store until a remove
// call gives it back, and the tests create and free objects by that rule. Helpers turn lists and
// maps into vectors of strings, so contents and order are compared in one step. The test classes
// log their destruction in a shared list, which is emptied just before the step being checked, and
// a fake message service records what the store would show. Helpers that take no store work on the
// current one.
std::vector<std::string> RouteIds(const MapObj& store) {
    std::vector<std::string> ids;
    for (SurveyDefinition* d : store.GetRouteList()) ids.push_back(d->GetId());
    return ids;
}

// Keeps the map's own order, so a comparison checks sorting as well as contents. It needs text
// keys; the collections keyed by number are walked by hand in their tests.
template <class Map>
std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

using Strings = std::vector<std::string>;

}  // namespace

// Each case runs on a store of its own.
TEST_F(JobStoreTest, EdgeCasesOfTheStore) {
    struct Case {
        const char* what;
        std::function<void(MapObj&)> run;
    };
    const Case cases[] = {
        {"a line is found in its own direction only; deleting between tries both",
         [](MapObj& store) {
             ReducedLine* line = AddLine("A", "B", 1);
             EXPECT_EQ(store.FindLine("A", "B"), line);
             EXPECT_EQ(store.FindLine("B", "A"), nullptr);
             EXPECT_EQ(store.FindLineByIds("A", "B"), line);
             // The line was filed as A-B, so this succeeds only through the second, reversed try.
             // The line then moves to the deleted list and is not freed at once, which is why the
             // count below is 1.
             EXPECT_EQ(store.DeleteLineBetween("B", "A"), 1);
             EXPECT_EQ(store.FindLine("A", "B"), nullptr);
             EXPECT_EQ(store.GetDeletedLineCount(), 1u);
         }},
        {"a line of kind 0 is filed but never found",
         [](MapObj& store) {
             AddLine("A", "B", 5, kLineNotValid);
             EXPECT_EQ(store.GetLines().size(), 1u);
             EXPECT_EQ(store.FindLine("A", "B"), nullptr);
             EXPECT_EQ(store.FindLineByNumber(5), nullptr);
         }},
        {"deleting a line the store does not hold changes nothing",
         [](MapObj& store) {
             AddLine("A", "B", 1);
             // The unique_ptr stays the owner. Had the store deleted this line in spite of its
             // answer 0, it would be freed twice.
             auto loose = MakeLine("C", "D", 2);
             EXPECT_EQ(store.DeleteLine(loose.get()), 0);
             EXPECT_EQ(store.GetDeletedLineCount(), 0u);
             EXPECT_EQ(store.GetLines().size(), 1u);
         }},
        {"traverses 10, 2 and T5 list as T5, 2, 10",
         [](MapObj& store) {
             for (const char* id : {"10", "2", "T5"}) store.AddTraverse(new Traverse(id));
             // The order is that of the leading number, and T5 has none and counts as 0. Sorting
             // as text would have given 10, 2, T5.
             EXPECT_EQ(store.BuildRouteList(kKindTraverse), 1);
             EXPECT_EQ(RouteIds(store), (Strings{"T5", "2", "10"}));
         }},
        {"mean lines go to the work list, not the route list",
         [](MapObj& store) {
             store.AddMeanLine(new MeanLine("B1", 1));
             store.AddMeanLine(new MeanLine("B1", 2));
             // Puts something in the route list first, so that finding it empty afterwards proves
             // the build clears it even for a kind that is listed elsewhere.
             store.AppendToRouteList(store.FindMeanLine("B1", 1));
             EXPECT_EQ(store.BuildRouteList(kKindMeanLine), 1);
             EXPECT_TRUE(store.GetRouteList().empty());
             EXPECT_EQ(store.GetMeanLineWork().size(), 2u);
         }},
        {"kind 231 lists every direct line and deletes only the generated ones",
         [](MapObj& store) {
             // Each line gets a start station of its own, so no two of them share a pair of ends.
             for (const char* id : {"1", "2", "1A", "12A"})
                 store.AddDirectLine(new TestDirectLine(id, std::string("F") + id, "T"));
             EXPECT_EQ(store.BuildRouteList(kKindGeneratedDirectLine), 1);
             // 1 and 1A both count as 1 and fall back to the order of their ids, ahead of 2 and
             // 12.
             EXPECT_EQ(RouteIds(store), (Strings{"1", "1A", "2", "12A"}));
             // The route list holds plain pointers to these lines, so it is emptied before some of
             // them are deleted.
             store.ClearRouteLists();
             EXPECT_EQ(store.DeleteAllOfKind(kKindGeneratedDirectLine), 1);
             // Here the ids with a trailing letter, 1A and 12A, are the generated ones that go.
             EXPECT_EQ(Keys(store.GetDirectLines()), (Strings{"1", "2"}));
         }},
        {"kind 300 is not found by kind but is deleted by kind",
         [](MapObj& store) {
             auto* route = new TestDirectLine("B1", "X", "Y");
             store.AddBaseRouteLine(route);
             // Created only now, so it holds nothing but the message of the lookup below.
             FakeMessageService messages;
             EXPECT_EQ(store.FindDefinition("B1", kKindBaseRoute), nullptr);
             EXPECT_EQ(messages.Texts(), (Strings{"No Type Define"}));
             EXPECT_EQ(messages.m_calls[0].caption, "");
             EXPECT_EQ(messages.m_calls[0].buttons, MsgButtons::Ok);
             EXPECT_EQ(store.DeleteDefinition("B1", kKindBaseRoute), 1);
             EXPECT_EQ(store.FindBaseRouteLine("B1"), nullptr);
         }},
        {"a DXF layer is made once and named in the caller's text",
         [](MapObj& store) {
             std::string name = "WALL";
             GraphicContainer* first = store.GetDxfLayer(name);
             EXPECT_EQ(name, "DXF_WALL");
             // A fresh string, because the first call has turned the other one into DXF_WALL.
             std::string again = "WALL";
             EXPECT_EQ(store.GetDxfLayer(again), first);
             EXPECT_EQ(again, "DXF_WALL");
             EXPECT_EQ(store.GetGraphicContainers().size(), 1u);
             EXPECT_EQ(store.FindGraphicContainerText("DXF_WALL"), first);
         }},
        {"a block whose RemoveFromJob answers 0 is kept",
         [](MapObj& store) {
             // The second argument is what RemoveFromJob will answer. With 0 the store must
             // neither take the key out nor free the block, so the pointer stays valid for the
             // checks below.
             auto* block = new TestBlock("7", 0);
             store.AddBlock(block);
             EXPECT_EQ(store.DeleteBlock("7"), 0);
             EXPECT_EQ(block->m_removeCalls, 1);
             EXPECT_EQ(store.FindBlock("7"), block);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapObj store;
        // The cases call AddLine without naming a store, so the line goes to whichever store is
        // current.
        SetMapObj(&store);
        c.run(store);
        // Put back before the case's store ends, since destroying the current store would leave
        // the following code without one.
        SetMapObj(m_store.get());
    }
}

// The flag lives on the line object itself, so a value left by one user would reach the next. A
// successful lookup by names or by number therefore resets it to 0.
TEST_F(JobStoreTest, FindingClearsTheReversedFlag) {
    ReducedLine* line = AddLine("A", "B", 3);
    line->SetReversed(1);
    EXPECT_EQ(m_store->FindLine("A", "B"), line);
    EXPECT_EQ(line->GetReversed(), 0);
    line->SetReversed(1);
    EXPECT_EQ(m_store->FindLineByNumber(3), line);
    EXPECT_EQ(line->GetReversed(), 0);
    line->SetReversed(1);
    EXPECT_EQ(m_store->FindLine("B", "A"), nullptr);
    EXPECT_EQ(line->GetReversed(), 1);  // not found, not touched
}

TEST_F(JobStoreTest, LineKeysAreCaseSensitiveAndJoinedByOneDash) {
    ReducedLine* line = AddLine("cp1", "CP2", 1);
    EXPECT_EQ(Keys(m_store->GetLines()), (Strings{"cp1-CP2"}));
    EXPECT_EQ(m_store->FindLine("CP1", "CP2"), nullptr);
    EXPECT_EQ(m_store->FindLine("cp1", "CP2"), line);
    // Names holding a dash may meet under one key; callers build the same
    // key, so the store keeps it.
    ReducedLine* dashed = AddLine("A-1", "B", 2);
    // Both pairs give the key A-1-B: "A-1" with "B", and "A" with "1-B".
    EXPECT_EQ(m_store->FindLine("A", "1-B"), dashed);
}

// Follows the index through its states: absent in a new store, built by the first add, extended by
// later adds, cleared, and built again by the next add.
TEST_F(JobStoreTest, TheLineNumberIndexIsBuiltOnDemandAndKeptCurrent) {
    EXPECT_EQ(m_store->IsLineNumberIndexBuilt(), 0);
    ReducedLine* first = AddLine("A", "B", 10);
    EXPECT_EQ(m_store->IsLineNumberIndexBuilt(), 1);  // the first add builds it
    ReducedLine* second = AddLine("B", "C", 11);
    EXPECT_EQ(m_store->FindLineByNumber(10), first);
    EXPECT_EQ(m_store->FindLineByNumber(11), second);
    EXPECT_EQ(m_store->FindLineByNumber(12), nullptr);

    // Two lines with one number: the later-filed one is in the index.
    m_store->ClearLineNumberIndex();
    // Clearing drops only the index. Lines A-B and B-C stay filed, so the next add has to enter
    // them again together with the new line.
    EXPECT_EQ(m_store->IsLineNumberIndexBuilt(), 0);
    // Released because the store takes the line over when it is added.
    ReducedLine* later = MakeLine("Z", "Y", 10).release();
    m_store->AddLine(later);  // builds the index over every line, in key order
    // A-B and Z-Y both carry 10. Key order enters A-B first and Z-Y last, and the last entry
    // stays.
    EXPECT_EQ(m_store->FindLineByNumber(10), later);

    // Taking a key out hands the line back and leaves no number behind.
    EXPECT_EQ(m_store->RemoveLineKey("Z", "Y"), 1);
    EXPECT_EQ(m_store->RemoveLineKey("Z", "Y"), 0);
    // The index has one entry for each number. A-B also carries 10, but it does not move up when
    // the entry of Z-Y is taken out.
    EXPECT_EQ(m_store->FindLineByNumber(10), nullptr);
    // RemoveLineKey made the line the caller's again, so the store will not free it.
    delete later;
}

TEST_F(JobStoreTest, RouteListsSortByNumberAndKeepIdOrderForEqualKeys) {
    for (int lot : {120, 9, 10, -3}) m_store->AddLot(new Lot(lot));
    EXPECT_EQ(m_store->BuildRouteList(kKindLot), 1);
    std::vector<int> lots;
    // The list holds base pointers; the cast to Lot is valid because it was just built for lots
    // alone.
    for (SurveyDefinition* d : m_store->GetRouteList())
        lots.push_back(static_cast<Lot*>(d)->GetLotNumber());
    EXPECT_EQ(lots, (std::vector<int>{-3, 9, 10, 120}));

    // 12, 12A and 012 all sort as 12; X and Y as 0. Equal keys keep the
    // order of the ids, so reports repeat.
    for (const char* id : {"12A", "Y", "12", "012", "X", "-4", " 7"})
        m_store->AddConnectionLine(new ConnectionLine(id));
    EXPECT_EQ(m_store->BuildRouteList(kKindConnectionLine), 1);
    // The numbers behind this order are -4, 0, 0, 7, 12, 12, 12. The leading blank of " 7" is
    // skipped, and among the twelves the ids compare bytewise, which puts 012 before 12 and 12A.
    EXPECT_EQ(RouteIds(*m_store), (Strings{"-4", "X", "Y", " 7", "012", "12", "12A"}));

    // The list is rebuilt, not extended; other kinds come from their own
    // collections.
    m_store->AddBlock(new Block("B2"));
    m_store->AddCoordConnection(new CoordConnection("5"));
    m_store->AddBaseRouteLine(new DirectLine("9"));
    EXPECT_EQ(m_store->BuildRouteList(kKindBlock), 1);
    EXPECT_EQ(RouteIds(*m_store), (Strings{"B2"}));
    EXPECT_EQ(m_store->BuildRouteList(kKindCoordConnection), 1);
    EXPECT_EQ(RouteIds(*m_store), (Strings{"5"}));
    EXPECT_EQ(m_store->BuildRouteList(kKindBaseRoute), 1);
    EXPECT_EQ(RouteIds(*m_store), (Strings{"9"}));
    EXPECT_EQ(m_store->BuildRouteList(kKindDirectLine), 1);
    EXPECT_TRUE(m_store->GetRouteList().empty());

    // A kind without a list answers 0 and leaves the list empty.
    EXPECT_EQ(m_store->BuildRouteList(kKindBlock), 1);
    // The block list built just before makes sure that there is something to empty when the
    // unknown kind is refused.
    EXPECT_EQ(m_store->BuildRouteList(42), 0);
    EXPECT_TRUE(m_store->GetRouteList().empty());

    m_store->ClearRouteLists();
    EXPECT_TRUE(m_store->GetMeanLineWork().empty());
    EXPECT_EQ(m_store->GetBlocks().size(), 1u);  // cleared, not deleted
}

// Finds and deletes through one call for each purpose, with the route kind selecting the
// collection. Kinds that cannot be looked up by a single id must answer null with a message.
TEST_F(JobStoreTest, DefinitionsByRouteKind) {
    auto* block = new Block("B1");
    auto* lot = new Lot(12);
    auto* traverse = new Traverse("T1");
    auto* direct = new DirectLine("D1");
    auto* connection = new ConnectionLine("C1");
    auto* coord = new CoordConnection("K1");
    m_store->AddBlock(block);
    m_store->AddLot(lot);
    m_store->AddTraverse(traverse);
    m_store->AddDirectLine(direct);
    m_store->AddConnectionLine(connection);
    m_store->AddCoordConnection(coord);
    // A mean line is identified by block and number together, so the lookup by one id below cannot
    // reach it.
    m_store->AddMeanLine(new MeanLine("B1", 1));

    EXPECT_EQ(m_store->FindDefinition("B1", kKindBlock), block);
    EXPECT_EQ(m_store->FindDefinition("12", kKindLot), lot);
    EXPECT_EQ(m_store->FindDefinition("12L", kKindLot), lot);  // its integer value
    EXPECT_EQ(m_store->FindDefinition("T1", kKindTraverse), traverse);
    EXPECT_EQ(m_store->FindDefinition("D1", kKindDirectLine), direct);
    EXPECT_EQ(m_store->FindDefinition("C1", kKindConnectionLine), connection);
    EXPECT_EQ(m_store->FindDefinition("K1", kKindCoordConnection), coord);
    EXPECT_EQ(m_store->FindDefinition("T2", kKindTraverse), nullptr);
    // An id that is missing in a known kind, like T2, is a plain miss and shows no message.
    EXPECT_TRUE(m_messages.m_calls.empty());
    for (int16_t kind : std::initializer_list<int16_t>{kKindMeanLine, kKindGeneratedDirectLine,
                                                         kKindBaseRoute, 0})
        EXPECT_EQ(m_store->FindDefinition("D1", kind), nullptr) << kind;
    // One message for each of the four kinds tried, so none was reported twice or passed over.
    EXPECT_EQ(m_messages.Texts(), (Strings(4, "No Type Define")));

    EXPECT_EQ(m_store->DeleteAllOfKind(kKindMeanLine), 1);
    EXPECT_TRUE(m_store->GetMeanLines().empty());
    EXPECT_EQ(m_store->DeleteAllOfKind(kKindBaseRoute), 1);  // does nothing
    EXPECT_EQ(m_store->DeleteAllOfKind(kKindBlock), 1);
    EXPECT_EQ(m_store->DeleteAllOfKind(kKindLot), 1);
    EXPECT_EQ(m_store->DeleteAllOfKind(kKindTraverse), 1);
    EXPECT_EQ(m_store->DeleteAllOfKind(kKindDirectLine), 1);
    EXPECT_EQ(m_store->DeleteAllOfKind(kKindConnectionLine), 1);
    EXPECT_EQ(m_store->DeleteAllOfKind(kKindCoordConnection), 1);
    // The answer 1 alone proves nothing, as the base route kind gives it too without deleting. The
    // collections are therefore checked themselves.
    EXPECT_TRUE(m_store->GetBlocks().empty());
    EXPECT_TRUE(m_store->GetLots().empty());
    EXPECT_TRUE(m_store->GetTraverses().empty());
    EXPECT_TRUE(m_store->GetDirectLines().empty());
    EXPECT_TRUE(m_store->GetConnectionLines().empty());
    EXPECT_TRUE(m_store->GetCoordConnections().empty());
}

TEST_F(JobStoreTest, BaseRouteLinesReleaseTheirLotsWhenDeletedOneByOne) {
    auto* one = new TestDirectLine("1", "A", "B");
    auto* two = new TestDirectLine("2", "A", "C");
    m_store->AddBaseRouteLine(one);
    m_store->AddBaseRouteLine(two);
    EXPECT_EQ(m_store->DeleteBaseRouteLine("3"), 0);
    // The log is shared by the test classes, so entries from earlier steps must go before the one
    // deletion is counted.
    DestroyedDefinitions().clear();
    EXPECT_EQ(m_store->DeleteBaseRouteLine("1"), 1);
    EXPECT_EQ(DestroyedDefinitions(), (Strings{"direct 1"}));
    // Deleting one line releases only that line's lots. The check uses the surviving line, because
    // the deleted one can no longer be read.
    EXPECT_EQ(two->m_lotReleases, 0);
    EXPECT_EQ(two->m_removeCalls, 0);  // no RemoveFromJob for base routes

    m_store->DeleteAllBaseRouteLines();  // no lot release
    EXPECT_TRUE(m_store->GetBaseRouteLines().empty());

    auto* three = new TestDirectLine("3", "A", "B");
    m_store->AddBaseRouteLine(three);
    int releases = 0;
    // Counts in a variable outside the object, because the store destroys the line in the same
    // call and a member could not be read afterwards.
    struct Counting : TestDirectLine {
        Counting(int& counter) : TestDirectLine("4", "X", "Y"), m_counter(counter) {}
        void DeleteUnstoredLots() override { ++m_counter; }
        int& m_counter;
    };
    m_store->AddBaseRouteLine(new Counting(releases));
    // Unlike DeleteAllBaseRouteLines above, this calls DeleteUnstoredLots on the lines before they
    // go.
    m_store->ReleaseAllBaseRouteLines();
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(m_store->GetBaseRouteLines().empty());
}

TEST_F(JobStoreTest, DeletingDefinitionsTakesTheirKeysOut) {
    auto* lot = new TestLot(7);
    m_store->AddLot(lot);
    EXPECT_EQ(m_store->DeleteLot(7), 1);  // its RemoveFromJob took the key
    EXPECT_EQ(m_store->FindLot(7), nullptr);
    // A lot whose RemoveFromJob leaves the key: the store takes it out.
    struct KeyKeepingLot : Lot {
        using Lot::Lot;
        // A block that answers 0 is kept, but a lot goes all the same. The store must then remove
        // the key itself, or the map would point at a destroyed lot.
        int16_t RemoveFromJob() override { return 0; }
    };
    m_store->AddLot(new KeyKeepingLot(8));
    EXPECT_EQ(m_store->DeleteLot(8), 1);
    EXPECT_EQ(m_store->FindLot(8), nullptr);
    EXPECT_EQ(m_store->DeleteLot(8), 0);

    // Empties the log, so that it shows just the block whose RemoveFromJob answers 1.
    DestroyedDefinitions().clear();
    m_store->AddBlock(new TestBlock("B", 1));
    EXPECT_EQ(m_store->DeleteBlock("B"), 1);
    EXPECT_EQ(DestroyedDefinitions(), (Strings{"block B"}));

    m_store->AddMeanLine(new MeanLine("B", 3));
    // The number is part of the key, so the right block with the wrong number deletes nothing.
    EXPECT_EQ(m_store->DeleteMeanLine("B", 4), 0);
    EXPECT_EQ(m_store->DeleteMeanLine("B", 3), 1);
    EXPECT_TRUE(m_store->GetMeanLines().empty());

    m_store->AddConnectionLine(new ConnectionLine("C"));
    EXPECT_EQ(m_store->DeleteConnectionLine("C"), 1);
    EXPECT_EQ(m_store->DeleteConnectionLine("C"), 0);

    // A coordinate connection is taken out under the id it names itself.
    auto* coord = new CoordConnection("K");
    m_store->AddCoordConnection(coord);
    // The object stays filed under K but now calls itself K2. The store finds it under K and then
    // looks for K2 to remove, finds no such key and leaves everything in place.
    coord->SetId("K2");
    EXPECT_EQ(m_store->DeleteCoordConnection("K"), 0);
    EXPECT_EQ(m_store->FindCoordConnection("K"), coord);
    // With key and id equal again the deletion goes through.
    coord->SetId("K");
    EXPECT_EQ(m_store->DeleteCoordConnection("K"), 1);

    m_store->AddTraverse(new Traverse("T"));
    EXPECT_EQ(m_store->DeleteTraverse("T"), 1);
    EXPECT_EQ(m_store->DeleteTraverse("T"), 0);
}

// The unique_ptrs own these objects from start to end while the store holds plain pointers to
// them. Every key must be out again before the test returns, or the store would free what they
// already freed.
TEST_F(JobStoreTest, RemoveKeyHandsTheObjectBack) {
    auto traverse = std::make_unique<Traverse>("T");
    auto lot = std::make_unique<Lot>(4);
    auto block = std::make_unique<Block>("B");
    auto connection = std::make_unique<ConnectionLine>("C");
    auto coord = std::make_unique<CoordConnection>("K");
    auto mean = std::make_unique<MeanLine>("B", 2);
    auto direct = std::make_unique<DirectLine>("D");
    // A direct line is filed under its id and under its ends, so it needs both ends set before it
    // is added.
    direct->SetFromStation("P");
    direct->SetToStation("Q");
    m_store->AddTraverse(traverse.get());
    m_store->AddLot(lot.get());
    m_store->AddBlock(block.get());
    m_store->AddConnectionLine(connection.get());
    m_store->AddCoordConnection(coord.get());
    m_store->AddMeanLine(mean.get());
    m_store->AddDirectLine(direct.get());
    EXPECT_EQ(m_store->RemoveTraverseKey(traverse.get()), 1);
    EXPECT_EQ(m_store->RemoveLotKey(lot.get()), 1);
    EXPECT_EQ(m_store->RemoveBlockKey(block.get()), 1);
    EXPECT_EQ(m_store->RemoveConnectionLineKey(connection.get()), 1);
    EXPECT_EQ(m_store->RemoveCoordConnectionKey(coord.get()), 1);
    EXPECT_EQ(m_store->RemoveMeanLineKey(mean.get()), 1);
    EXPECT_EQ(m_store->RemoveDirectLineKeys(direct.get()), 1);
    // Shows that the entry under the ends went too, and not just the one under the id.
    EXPECT_EQ(m_store->FindDirectLineByEnds("P", "Q"), nullptr);
    EXPECT_EQ(m_store->RemoveTraverseKey(traverse.get()), 0);
    EXPECT_EQ(m_store->RemoveDirectLineKeys(direct.get()), 0);
    // The unique_ptrs own them again; the sanitizer build sees no double
    // free when both the store and they go.
}

// Direct lines have a second index by start and end station, kept beside the collection by id. It
// follows the direction asked, and it can be cleared and rebuilt without touching the lines.
TEST_F(JobStoreTest, DirectLinesByTheirEnds) {
    auto* one = new DirectLine("1");
    one->SetFromStation("A");
    one->SetToStation("B");
    m_store->AddDirectLine(one);
    EXPECT_EQ(m_store->FindDirectLineByEnds("A", "B"), one);
    EXPECT_EQ(m_store->FindDirectLineBetween("A", "B"), one);
    EXPECT_EQ(m_store->FindDirectLineByEnds("B", "A"), nullptr);

    m_store->ClearDirectLineEndIndex();
    // The line is still filed by id, but this lookup uses only the index and does not rebuild it.
    EXPECT_EQ(m_store->FindDirectLineByEnds("A", "B"), nullptr);
    m_store->IndexDirectLinesByEnds();
    EXPECT_EQ(m_store->FindDirectLineByEnds("A", "B"), one);
    // Ends that change are filed anew by the next indexing.
    one->SetToStation("C");
    // The index is made anew from the present ends, so A-B disappears as A-C comes in.
    m_store->IndexDirectLinesByEnds();
    EXPECT_EQ(m_store->FindDirectLineByEnds("A", "C"), one);
    EXPECT_EQ(m_store->FindDirectLineByEnds("A", "B"), nullptr);
}

TEST_F(JobStoreTest, DrawingsTheirMessagesAndPurging) {
    auto* live = new GraphicContainer("PLAN");
    auto* gone = new PreCompGraphic("OLD");
    // The status is only a mark. The drawing remains filed and can be found until the purge.
    gone->SetStatus(kContainerDeleted);
    EXPECT_EQ(live->RegisterInMapObj(), 1);
    m_store->AddGraphicContainer(gone);

    EXPECT_EQ(m_store->FindGraphicContainer("PLAN"), live);
    EXPECT_TRUE(m_messages.m_calls.empty());
    // A deleted drawing is still returned, with a message, so a caller that must avoid it has to
    // check its status.
    EXPECT_EQ(m_store->FindGraphicContainer("OLD"), gone);  // still answered
    EXPECT_EQ(m_messages.Texts(), (Strings{"Deleted Level"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "");
    EXPECT_EQ(m_store->FindGraphicContainerText("OLD"), gone);  // no message
    EXPECT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_store->FindGraphicContainer("NONE"), nullptr);

    // Destroys the drawings marked as deleted, after which the pointer to OLD must not be used.
    m_store->PurgeDeletedContainers();
    EXPECT_EQ(Keys(m_store->GetGraphicContainers()), (Strings{"PLAN"}));
    EXPECT_EQ(m_store->DeleteGraphicContainer("PLAN"), 1);
    EXPECT_EQ(m_store->DeleteGraphicContainer("PLAN"), 0);

    // The DXF layer takes the job's next graphic number and kind 24.
    Job().SetGraphicCounter(41);
    std::string name = "ROAD";
    GraphicContainer* layer = m_store->GetDxfLayer(name);
    // The counter holds the last number given out: it stood at 41, the layer gets 42, and 42 is
    // stored back in the job.
    EXPECT_EQ(layer->GetId(), 42);
    EXPECT_EQ(layer->GetKindCode(), kKindDxfLayer);
    EXPECT_EQ(layer->GetContainerKind(), kContainerDrawing);
    EXPECT_EQ(layer->GetName(), "DXF_ROAD");
    EXPECT_NE(dynamic_cast<PreCompGraphic*>(layer), nullptr);
    EXPECT_EQ(Job().GetGraphicCounter(), 42);
    std::string display;
    layer->GetPlanNumber(display);
    EXPECT_EQ(display, "DXF_ROAD");
    EXPECT_EQ(layer->GetPlanType(), kNoPlanType);
    EXPECT_EQ(layer->GetScale(), 1000);
}

// A drawing points at its sheet library without owning it. The store clears that pointer in its
// drawings before it destroys a library, or the drawing would be left pointing at freed memory.
TEST_F(JobStoreTest, SheetLibrariesAreUnlinkedFromDrawingsBeforeTheyGo) {
    auto* library = new SheetLibrary("SET A");
    EXPECT_EQ(library->RegisterInMapObj(), 1);
    EXPECT_EQ(m_store->FindSheetLibrary("SET A"), library);
    auto* drawing = new GraphicContainer("D");
    drawing->SetSheetLibrary(library);
    // The drawing has to be filed, since the store can only unlink the drawings it knows.
    m_store->AddGraphicContainer(drawing);
    EXPECT_EQ(m_store->DeleteSheetLibrary("SET A"), 1);
    EXPECT_EQ(drawing->GetSheetLibrary(), nullptr);
    EXPECT_EQ(m_store->DeleteSheetLibrary("SET A"), 0);

    auto* other = new SheetLibrary("SET B");
    m_store->AddSheetLibrary(other);
    // Linked again so that deleting all libraries is held to the same rule as deleting one.
    drawing->SetSheetLibrary(other);
    m_store->DeleteAllSheetLibraries();
    EXPECT_EQ(drawing->GetSheetLibrary(), nullptr);
    EXPECT_TRUE(m_store->GetSheetLibraries().empty());
}

TEST_F(JobStoreTest, SolarRecordsBasesAndMeanLineKeys) {
    auto* sun = new SolarInfo("A12", "A13");
    m_store->AddSolarInfo(sun);
    // The two names are joined by an underscore in the order given, so the reversed pair below
    // finds nothing.
    EXPECT_EQ(Keys(m_store->GetSolarInfo()), (Strings{"A12_A13"}));
    EXPECT_EQ(m_store->FindSolarInfo("A12", "A13"), sun);
    EXPECT_EQ(m_store->FindSolarInfo("A13", "A12"), nullptr);
    m_store->DeleteAllSolarInfo();
    EXPECT_TRUE(m_store->GetSolarInfo().empty());

    auto* first = new Base("1");
    m_store->AddBase(first);
    m_store->AddBase(new Base("2"));
    // The second add of the same pointer must be ignored, or deleting all bases would free it
    // twice.
    m_store->AddBase(first);  // once only
    EXPECT_EQ(m_store->GetBases().size(), 2u);
    // Two bases have the positions 0 and 1, so 2 is just past the end and is refused.
    EXPECT_EQ(m_store->DeleteBaseAt(2), 0);
    EXPECT_EQ(m_store->DeleteBaseAt(0), 1);
    // The bases behind a deleted one move up, so positions taken earlier no longer hold.
    EXPECT_EQ(m_store->GetBases()[0]->GetId(), "2");
    m_store->DeleteAllBases();
    EXPECT_TRUE(m_store->GetBases().empty());

    m_store->AddMeanLine(new MeanLine("BLK 1", 12));
    // Block and number are joined by an underscore. The whole key has to match, so number 1 does
    // not find the entry for 12.
    EXPECT_EQ(Keys(m_store->GetMeanLines()), (Strings{"BLK 1_12"}));
    EXPECT_NE(m_store->FindMeanLine("BLK 1", 12), nullptr);
    EXPECT_EQ(m_store->FindMeanLine("BLK 1", 1), nullptr);

    // Clearing the job line happens before a mean line goes.
    DestroyedDefinitions().clear();
    // The mean line refers to this job line, which must still exist when the mean lines are
    // deleted.
    ReducedLine* line = AddLine("A", "B", 1);
    m_store->AddMeanLine(new TestMeanLine("BLK 2", 1, line));
    m_store->DeleteAllMeanLines();
    EXPECT_EQ(DestroyedDefinitions(), (Strings{"mean line cleared"}));
}

// Saved files and reports follow these orders, so the maps must not depend on the order of adding.
TEST_F(JobStoreTest, KeyedCollectionsIterateInKeyOrder) {
    for (const char* name : {"b", "B", "\xE9", "A10", "A9", "a"}) StationNamed(name);
    // Bytewise: upper case before lower case, bytes above 0x7F last.
    EXPECT_EQ(Keys(m_store->GetStations()), (Strings{"A10", "A9", "B", "a", "b", "\xE9"}));

    for (int lot : {100, 20, 3}) m_store->AddLot(new Lot(lot));
    std::vector<int> lots;
    for (const auto& [number, lot] : m_store->GetLots()) lots.push_back(number);
    // Lots are keyed by the number itself, so 3 comes first; as text the order would be 100, 20,
    // 3.
    EXPECT_EQ(lots, (std::vector<int>{3, 20, 100}));

    AddLine("A9", "A10", 30);
    AddLine("A10", "A9", 4);
    std::vector<int> numbers;
    for (const auto& [number, line] : m_store->GetLineNumberIndex()) numbers.push_back(number);
    // The index follows the line numbers and not the line keys, so the order of adding, 30 before
    // 4, does not show.
    EXPECT_EQ(numbers, (std::vector<int>{4, 30}));
}

TEST_F(JobStoreTest, HandedOverFeaturesAreKeptOnceAndDeletedOnce) {
    auto* line = new Spatial;
    auto* text = new Spatial;
    // One line lying in three cells is handed over three times.
    EXPECT_EQ(m_store->AddSpatial(line), 1);
    EXPECT_EQ(m_store->AddSpatial(line), 0);
    EXPECT_EQ(m_store->AddSpatial(line), 0);
    // The object list is separate from the spatial list but follows the same rule: 1 when the
    // pointer is taken, 0 when it is already there.
    EXPECT_EQ(m_store->AddToObjectList(text), 1);
    EXPECT_EQ(m_store->AddToObjectList(text), 0);
    EXPECT_EQ(m_store->GetSpatialCount(), 1u);
    EXPECT_EQ(m_store->GetObjectListCount(), 1u);

    // Taken out, it belongs to the caller again.
    EXPECT_EQ(m_store->RemoveSpatial(line), 1);
    EXPECT_EQ(m_store->RemoveSpatial(line), 0);
    EXPECT_EQ(m_store->RemoveFromObjectList(text), 1);
    EXPECT_EQ(m_store->RemoveFromObjectList(text), 0);
    // Hands both features back to the store, which frees them in the purge; without this they
    // would stay with the test.
    m_store->AddSpatial(line);
    m_store->AddToObjectList(text);

    AddLine("A", "B", 1);
    m_store->DeleteLineBetween("A", "B");
    m_store->AddTraverse(new Traverse("1"));
    m_store->BuildRouteList(kKindTraverse);
    // Destroys the deleted lines and the features handed over, but only empties the route list,
    // since its traverses belong to their own collection.
    m_store->PurgeWorkLists();
    EXPECT_EQ(m_store->GetSpatialCount(), 0u);
    EXPECT_EQ(m_store->GetObjectListCount(), 0u);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 0u);
    EXPECT_TRUE(m_store->GetRouteList().empty());
    EXPECT_EQ(m_store->GetTraverses().size(), 1u);
}

TEST_F(JobStoreTest, TheFieldsOfTheJobFile) {
    EXPECT_EQ(m_store->GetLoadStatus(), 1);
    EXPECT_EQ(m_store->GetStationCount(), 0);
    EXPECT_EQ(m_store->GetLineCount(), 0);
    EXPECT_EQ(m_store->GetLotCount(), 0);
    EXPECT_EQ(m_store->GetConnectionPlanNumbers(), "");
    m_store->SetConnectionPlanNumbers("PA 1234, PA 1235");
    EXPECT_EQ(m_store->GetConnectionPlanNumbers(), "PA 1234, PA 1235");
    m_store->SetLoadStatus(0);
    EXPECT_EQ(m_store->GetLoadStatus(), 0);
    EXPECT_TRUE(RUNTIME_CLASS(MapObj)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    // The class must be registered under exactly this name to be found by text.
    EXPECT_EQ(CRuntimeClass::FromName("MapObj"), RUNTIME_CLASS(MapObj));
}

// Every collection and list filled, then the store destroyed: the sanitizer
// build reports any object deleted twice, used after its deletion or left
// behind.
TEST_F(JobStoreTest, DestroyingAFullStoreDeletesEveryObjectOnce) {
    auto* book = new LineFieldBook("FB1");
    m_store->AddFieldBook(book);
    // The same name again: the first book is set aside as displaced and not lost, so it must still
    // be freed with the store.
    m_store->AddFieldBook(new LineFieldBook("FB1"));  // displaces the first
    Station* a = StationNamed("A");
    a->SetMarkerText("BKB", "1", "2");
    a->SetCoordinates(1, 2);
    a->SetAltCoordinates(3, 4);
    a->SetReferenceName("PA 1");
    StationNamed("B")->SetReferenceName("PA 2");
    m_store->AddStation(new Station("B"));  // displaces B with its record
    ReducedLine* ab = AddLine("A", "B", 1);
    AddLine("B", "C", 2);
    AddLine("C", "D", 3);
    // Leaves a line in the deleted list, so the destructor has that list to clear as well as the
    // filed lines.
    m_store->DeleteLineBetween("C", "D");
    // Refers to a line that is still filed, so the mean line must let go of it before the lines
    // are destroyed.
    m_store->AddMeanLine(new TestMeanLine("BL", 1, ab));
    m_store->AddTraverse(new Traverse("T1"));
    m_store->AddLot(new Lot(1));
    m_store->AddLot(new Lot(1));
    m_store->AddDirectLine(new TestDirectLine("1", "A", "B"));
    m_store->AddDirectLine(new TestDirectLine("1A", "B", "C"));
    m_store->AddBaseRouteLine(new TestDirectLine("2", "A", "C"));
    m_store->AddBlock(new Block("BL"));
    m_store->AddConnectionLine(new ConnectionLine("C1"));
    m_store->AddCoordConnection(new CoordConnection("K1"));
    m_store->AddBase(new Base("1"));
    auto* library = new SheetLibrary("S");
    m_store->AddSheetLibrary(library);
    auto* drawing = new GraphicContainer("G");
    // The link is still set when the store goes, which puts the destructor to the test on drawings
    // and libraries that refer to each other.
    drawing->SetSheetLibrary(library);
    m_store->AddGraphicContainer(drawing);
    std::string layer = "L";
    m_store->GetDxfLayer(layer);
    m_store->AddSolarInfo(new SolarInfo("A", "B"));
    m_store->AddSpatial(new Spatial);
    m_store->AddToObjectList(new Spatial);
    m_store->BuildRouteList(kKindTraverse);
    // The work list now points at a mean line that the collection owns, so the destructor must not
    // delete through both.
    m_store->BuildRouteList(kKindMeanLine);
    m_store->FindLineByNumber(1);
    m_store->FindDirectLineByEnds("A", "B");
    // The three are the first field book FB1, the first station B and the first lot 1, each
    // replaced by a later object with the same key.
    EXPECT_EQ(m_store->GetDisplacedCount(), 3u);

    DestroyedDefinitions().clear();
    m_store.reset();
    EXPECT_EQ(theMapObj(), nullptr);  // the current store went
    EXPECT_EQ(DestroyedDefinitions().size(), 4u);
}

TEST_F(JobStoreTest, AStoreThatIsNotCurrentLeavesTheCurrentOneAlone) {
    {
        // This store never becomes current. Its destructor may clear the current pointer only when
        // that points at itself, so the fixture's store must remain current.
        MapObj other;
        other.AddStation(new Station("X"));
    }
    EXPECT_EQ(theMapObj(), m_store.get());
}
