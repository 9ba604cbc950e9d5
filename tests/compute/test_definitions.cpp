// The survey definition classes: ids, kinds, defaults, the base answers of
// the virtual interface, routes and their end stations, filing in the job
// store, and what each class owns.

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
#include "compute/SurveyDefinition.h"
#include "compute/Traverse.h"
#include "model/test_mapobj_fixture.h"

namespace {

using Definitions = JobStoreTest;

// Kind and precision ratio of every route definition, as the computation
// window and the lot sheets ask them.
TEST_F(Definitions, KindsAndPrecisionRatios) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Loop>()> make;
        int16_t kind;
        int32_t ratio;
    };
    const std::vector<Case> cases = {
        {"loop", [] { return std::make_unique<Loop>("1"); }, kNoDefinitionKind, -1},
        {"traverse",
         [] {
             auto t = std::make_unique<Traverse>("1");
             t->SetPrecisionRatio(25000);
             return t;
         },
         kKindTraverse, 25000},
        {"lot",
         [] {
             auto l = std::make_unique<Lot>(7);
             l->SetPrecisionRatio(8000);
             return l;
         },
         kKindLot, 8000},
        {"coordinate connection",
         [] {
             auto c = std::make_unique<CoordConnection>("1");
             c->SetRatio(12000);  // its own result, not a precision ratio of the kind
             return c;
         },
         kKindCoordConnection, -1},
        {"direct line", [] { return std::make_unique<DirectLine>("1"); }, kKindDirectLine, -1},
        // A generated direct line is a direct line too; 231 is only the
        // store's test of the id.
        {"generated direct line", [] { return std::make_unique<DirectLine>("4A"); },
         kKindDirectLine, -1},
        {"connection line", [] { return std::make_unique<ConnectionLine>("1"); },
         kKindConnectionLine, -1},
        {"block", [] { return std::make_unique<Block>("1"); }, kNoDefinitionKind, -1},
        {"special lot", [] { return std::make_unique<SpecialLot>(); }, kNoDefinitionKind, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Loop> d = c.make();
        EXPECT_EQ(d->GetKind(), c.kind);
        EXPECT_EQ(d->GetPrecisionRatio(), c.ratio);
    }
}

// Lot 12 made from its number is 12L in region mode 21; in the other modes
// the id is the caller's. Only the tagged constructor keeps the caller's id
// in mode 21, whatever string type the id has.
TEST_F(Definitions, LotIdsByRegionMode) {
    struct Case {
        int16_t region;
        std::string fromNumber, fromCharId, fromStringId, keptId;
    };
    const std::vector<Case> cases = {
        {kRegion21, "12L", "12L", "12L", "LOT A"},
        {kRegion22, "", "LOT A", "LOT A", "LOT A"},
        {kRegion23, "", "LOT A", "LOT A", "LOT A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        m_workspace.SetRegionMode(c.region);
        const std::string id = "LOT A";
        EXPECT_EQ(Lot(12).GetId(), c.fromNumber);
        EXPECT_EQ(Lot("LOT A", 12).GetId(), c.fromCharId);
        EXPECT_EQ(Lot(id, 12).GetId(), c.fromStringId);
        EXPECT_EQ(Lot(Lot::kKeepId, id, 12).GetId(), c.keptId);
        EXPECT_EQ(Lot(Lot::kKeepId, id, 12).GetLotNumber(), 12);
    }
}

TEST_F(Definitions, DefaultsOfEveryConstructor) {
    m_workspace.SetRegionMode(kRegion21);
    Lot made;
    Lot byNumber(3);
    Lot byId("3", 3);
    Lot kept(Lot::kKeepId, "3", 3);
    for (const Lot* lot : {&made, &byNumber, &byId, &kept}) {
        EXPECT_EQ(lot->IsControlLot(), 1);
        EXPECT_EQ(lot->GetRunFlag(), kRunNone);
        EXPECT_EQ(lot->GetRunEnd(), 0);
        EXPECT_EQ(lot->GetMeanLineOnly(), 0);
        EXPECT_EQ(lot->GetSuffixCode(), kLotSuffixNone);
        EXPECT_EQ(lot->GetReportByte(), 0);
        EXPECT_EQ(lot->GetSpecialLot(), nullptr);
        EXPECT_TRUE(lot->GetBoundaryLines().empty());
        double area = -1;
        lot->GetArea(area);
        EXPECT_EQ(area, 0);
        EXPECT_EQ(lot->GetGroupCount(), 0);
        EXPECT_TRUE(lot->GetGroupText().empty());
    }
    EXPECT_EQ(made.GetLotNumber(), 0);
    EXPECT_TRUE(made.GetId().empty());

    for (const Block& block : {Block(), Block("B")}) {
        EXPECT_EQ(block.GetControlLot(), 1);
        EXPECT_EQ(block.GetMeanLineOnly(), 0);
        EXPECT_EQ(block.GetMeanLineCount(), 0);
        EXPECT_TRUE(block.GetLots().empty());
    }
    Traverse traverse("T");
    EXPECT_EQ(traverse.GetOnLineSearchDone(), 0);
    EXPECT_EQ(traverse.GetPrecisionRatio(), 0);
    EXPECT_EQ(ConnectionLine("C").GetLineType(), kConnectionLineType);
    MeanLine mean("B", 2);
    EXPECT_EQ(mean.GetAdopted(), 0);
    EXPECT_EQ(mean.GetJobLine(), nullptr);
    Base base("1");
    EXPECT_EQ(base.GetNewBase(), nullptr);
    EXPECT_EQ(base.GetPoBase(), nullptr);
}

// The base answers of the virtual interface, as every kind without an
// override of its own gives them.
TEST_F(Definitions, BaseAnswersOfTheInterface) {
    Loop loop("L1");
    EXPECT_EQ(loop.AddToJob(), 0);
    EXPECT_EQ(loop.RemoveFromJob(), 0);
    EXPECT_EQ(loop.ReservedOperation(), 0);
    EXPECT_EQ(loop.Compute(), 0);
    EXPECT_EQ(loop.ComputeSilently(), 0);
    EXPECT_EQ(loop.ComputeIslandArea(), 0);
    loop.SetLineType(kBoundaryLineType);  // a loop keeps no line type
    EXPECT_EQ(loop.GetLineType(), 0);
    EXPECT_EQ(loop.SetRoute("1-3,A"), 1);
    std::string out;
    EXPECT_EQ(loop.GetRoute(out), 1);
    EXPECT_EQ(out, "1-3,A");  // kept as written
    EXPECT_EQ(loop.GetRouteChars(out), 1);
    EXPECT_EQ(out, "1-3,A");

    ConnectionLine line("C");
    Loop& asLoop = line;
    asLoop.SetLineType(kIslandLotConnectionLine);
    EXPECT_EQ(asLoop.GetLineType(), kIslandLotConnectionLine);

    MeanLine mean("B", 1);
    Base base("1");
    for (SurveyDefinition* d : std::initializer_list<SurveyDefinition*>{&mean, &base}) {
        EXPECT_EQ(d->ReservedOperation(), 0);
    }
    EXPECT_EQ(base.AddToJob(), 0);  // bases are appended by the base dialog
}

TEST_F(Definitions, IdTexts) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<SurveyDefinition>()> make;
        std::string idChars;
    };
    const std::vector<Case> cases = {
        {"traverse", [] { return std::make_unique<Traverse>("T 12"); }, "T 12"},
        {"mean line", [] { return std::make_unique<MeanLine>("B1", 3); }, "B1"},
        {"lot by its number, not its id",
         [] { return std::make_unique<Lot>(Lot::kKeepId, "LOT", 120); }, "120"},
        {"negative lot number", [] { return std::make_unique<Lot>(-3); }, "-3"},
        {"block by its lot list",
         [] {
             auto b = std::make_unique<Block>("7");
             b->SetLotText("1-3N,9");
             return b;
         },
         "1-3N,9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SurveyDefinition> d = c.make();
        std::string out = "old";
        d->GetIdChars(out);
        EXPECT_EQ(out, c.idChars);
    }
    Traverse t("T1");
    t.GetIdRef() += "X";
    std::string text;
    t.GetIdText(text);
    EXPECT_EQ(text, "T1X");
}

// Direct and connection lines take their end stations from the route,
// ranges expanded; a route without stations leaves both empty.
TEST_F(Definitions, RouteEndsOfDirectAndConnectionLines) {
    struct Case {
        const char* route;
        const char* from;
        const char* to;
    };
    const std::vector<Case> cases = {
        {"A,B,C", "A", "C"}, {"12-15", "12", "15"},    {"15-12,X", "15", "X"},
        {"CP1-CP3", "CP1-CP3", "CP1-CP3"},  // names with a dash are not ranges
        {"A", "A", "A"},     {",,B,,", "B", "B"},      {"", "", ""},
        {",,", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        DirectLine direct("D");
        ConnectionLine connection("C");
        for (Loop* line : std::initializer_list<Loop*>{&direct, &connection}) {
            line->SetRoute("OLD1,OLD2");
            EXPECT_EQ(line->SetRoute(c.route), 1);
            EXPECT_EQ(line->GetRouteText(), c.route);
        }
        EXPECT_EQ(direct.GetFromName(), c.from);
        EXPECT_EQ(direct.GetToName(), c.to);
        EXPECT_EQ(connection.GetFromName(), c.from);
        EXPECT_EQ(connection.GetToName(), c.to);
    }
}

TEST_F(Definitions, EndStationsAndReferenceName) {
    Station* a = StationNamed("A");
    DirectLine direct("D");
    direct.SetRoute("A,B,Z");
    EXPECT_EQ(direct.GetFromStation(), a);
    EXPECT_EQ(direct.GetToStation(), nullptr);  // the job has no Z
    ConnectionLine connection("C");
    connection.SetFromStation("Z");
    connection.SetToStation("A");
    EXPECT_EQ(connection.GetFromStation(), nullptr);
    EXPECT_EQ(connection.GetToStation(), a);

    direct.SetReferenceName("RR 12");
    direct.SetReferenceName("");
    EXPECT_EQ(direct.GetReferenceName(), "RR 12");
}

// AddToJob files each kind in its own collection of the current store.
TEST_F(Definitions, AddToJobFilesEachKind) {
    auto* traverse = new Traverse("T1");
    auto* lot = new Lot(12);
    auto* direct = new DirectLine("D1");
    direct->SetRoute("P,Q,R");
    auto* connection = new ConnectionLine("C1");
    auto* coord = new CoordConnection("K1");
    auto* block = new Block("B1");
    auto* mean = new MeanLine("B1", 2);
    for (SurveyDefinition* d : std::initializer_list<SurveyDefinition*>{
             traverse, lot, direct, connection, coord, block, mean})
        EXPECT_EQ(d->AddToJob(), 1);
    EXPECT_EQ(m_store->FindTraverse("T1"), traverse);
    EXPECT_EQ(m_store->FindLot(12), lot);
    EXPECT_EQ(m_store->FindDirectLine("D1"), direct);
    EXPECT_EQ(m_store->FindDirectLineByEnds("P", "R"), direct);
    EXPECT_EQ(m_store->FindConnectionLine("C1"), connection);
    EXPECT_EQ(m_store->FindCoordConnection("K1"), coord);
    EXPECT_EQ(m_store->FindBlock("B1"), block);
    EXPECT_EQ(m_store->FindMeanLine("B1", 2), mean);

    // A special lot lives inside its lot only.
    SpecialLot special;
    EXPECT_EQ(special.AddToJob(), 0);

    // Without a job store nothing is filed and the caller keeps the object.
    SetMapObj(nullptr);
    Traverse loose("T2");
    EXPECT_EQ(loose.AddToJob(), 0);
    SetMapObj(m_store.get());
}

// A traverse or lot leaves the store by its key; a coordinate connection,
// special lot and loop have nothing to take out.
TEST_F(Definitions, RemoveFromJobOfTraversesAndLots) {
    auto traverse = std::make_unique<Traverse>("T1");
    auto lot = std::make_unique<Lot>(4);
    auto coord = std::make_unique<CoordConnection>("K1");
    traverse->AddToJob();
    lot->AddToJob();
    coord->AddToJob();
    EXPECT_EQ(traverse->RemoveFromJob(), 1);
    EXPECT_EQ(lot->RemoveFromJob(), 1);
    EXPECT_EQ(m_store->FindTraverse("T1"), nullptr);
    EXPECT_EQ(m_store->FindLot(4), nullptr);
    EXPECT_EQ(coord->RemoveFromJob(), 0);
    EXPECT_EQ(m_store->FindCoordConnection("K1"), coord.get());
    m_store->RemoveCoordConnectionKey(coord.get());
    EXPECT_EQ(SpecialLot().RemoveFromJob(), 0);
    // The unique_ptrs own them again: the sanitizer build sees one free each.
}

// Ownership: a base frees the direct line it replaces and both at the end;
// blocks and special lots never free the lots they list.
TEST_F(Definitions, WhatEachClassOwns) {
    static std::vector<std::string> freed;
    struct CountedLine : DirectLine {
        using DirectLine::DirectLine;
        ~CountedLine() override { freed.push_back(GetId()); }
    };
    freed.clear();
    {
        Base base("1");
        EXPECT_EQ(base.SetPoBase(std::make_unique<CountedLine>("PO1")), 1);
        EXPECT_EQ(base.SetNewBase(std::make_unique<CountedLine>("NEW1")), 1);
        EXPECT_EQ(base.SetPoBase(std::make_unique<CountedLine>("PO2")), 1);
        EXPECT_EQ(freed, (std::vector<std::string>{"PO1"}));
        // Handing over the line it holds keeps it.
        EXPECT_EQ(base.SetNewBase(std::unique_ptr<DirectLine>(base.GetNewBase())), 1);
        EXPECT_EQ(base.GetNewBase()->GetId(), "NEW1");
        EXPECT_EQ(freed.size(), 1u);
        EXPECT_EQ(base.SetNewBase(nullptr), 1);
        EXPECT_EQ(freed, (std::vector<std::string>{"PO1", "NEW1"}));
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"PO1", "NEW1", "PO2"}));

    freed.clear();
    {
        Base base("2");
        base.SetPoBase(std::make_unique<CountedLine>("PO"));
        base.SetNewBase(std::make_unique<CountedLine>("NEW"));
        EXPECT_EQ(base.RemoveFromJob(), 1);
        EXPECT_EQ(base.GetPoBase(), nullptr);
        EXPECT_EQ(base.GetNewBase(), nullptr);
        EXPECT_EQ(freed.size(), 2u);
    }
    EXPECT_EQ(freed.size(), 2u);

    auto* lot = new Lot(213);
    lot->AddToJob();
    {
        Block block("B");
        block.AddLot(lot);
        auto holder = std::make_unique<Lot>(1);
        EXPECT_EQ(holder->SetSpecialLot("213"), 1);
    }
    // Still the job's (the sanitizer build reports a use after free else).
    EXPECT_EQ(m_store->FindLot(213)->GetLotNumber(), 213);
}

}  // namespace
