// Definitions leaving the job store: which job lines go with a direct line,
// connection line or mean line, and that after the store's delete
// operations no collection names a freed definition (the sanitizer build
// reports any use after free in the walks below).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/Base.h"
#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/Traverse.h"
#include "model/test_mapobj_fixture.h"

namespace {

class DefinitionRemoval : public JobStoreTest {
protected:
    // Touches every definition that any collection of the store names.
    void WalkEveryCollection() {
        std::string sink;
        for (const auto& [key, d] : m_store->GetDirectLines()) sink += d->GetId();
        for (const auto& [key, d] : m_store->GetDirectLinesByEnds()) sink += d->GetId();
        for (const auto& [key, d] : m_store->GetConnectionLines()) sink += d->GetId();
        for (const auto& [key, d] : m_store->GetMeanLines()) sink += d->GetId();
        for (const auto& [key, d] : m_store->GetTraverses()) sink += d->GetId();
        for (const auto& [number, lot] : m_store->GetLots()) {
            sink += lot->GetId();
            if (const SpecialLot* special = lot->GetSpecialLot()) {
                for (const Lot* l : special->GetIncludedLots()) sink += l->GetId();
                for (const Lot* l : special->GetExcludedLots()) sink += l->GetId();
            }
        }
        for (const auto& base : m_store->GetBases()) {
            sink += base->GetId();
            if (base->GetPoBase()) sink += base->GetPoBase()->GetId();
            if (base->GetNewBase()) sink += base->GetNewBase()->GetId();
        }
        for (const SurveyDefinition* d : m_store->GetRouteList()) sink += d->GetId();
        for (const MeanLine* d : m_store->GetMeanLineWork()) sink += d->GetId();
    }

    // The kind of the line now filed between a and b, in either direction;
    // -1 when there is none.
    int KindBetween(const std::string& a, const std::string& b) {
        ReducedLine* line = m_store->FindLine(a, b);
        if (!line) line = m_store->FindLine(b, a);
        return line ? line->GetKind() : -1;
    }
};

// Each definition deletes only the job line its own computation stored
// between its ends, found in either direction; a measured line stays.
TEST_F(DefinitionRemoval, JobLinesThatGoWithTheDefinition) {
    enum Which { kDirect, kConnection, kMean };
    struct Case {
        const char* name;
        Which which;
        uint8_t lineKind;
        bool reversed;  // the line is stored from the far end
        bool lineGoes;
    };
    const std::vector<Case> cases = {
        {"direct line, measured line", kDirect, kLineObserved, false, false},
        {"direct line, PO line", kDirect, kLinePO, true, false},
        {"direct line, its own line", kDirect, kLineDirectComputed, false, true},
        {"direct line, its own line stored reversed", kDirect, kLineDirectComputed, true, true},
        {"direct line, a connection line's", kDirect, kLineConnection, false, false},
        {"connection line, its own line", kConnection, kLineConnection, true, true},
        {"connection line, a direct line's", kConnection, kLineDirectComputed, false, false},
        {"connection line, measured line", kConnection, kLineObserved, false, false},
        {"mean line, its own line", kMean, kLineDirect, false, true},
        {"mean line, adopted line", kMean, kLineAdopted, true, true},
        {"mean line, measured line", kMean, kLineObserved, false, false},
        {"mean line, direct line's", kMean, kLineDirectComputed, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        // Ends 2 and 7 in every case.
        if (c.reversed)
            AddLine("7", "2", 1, c.lineKind);
        else
            AddLine("2", "7", 1, c.lineKind);
        AddLine("2", "3", 2);  // a line of the route, never touched
        switch (c.which) {
            case kDirect: {
                auto* line = new DirectLine("1");
                line->SetRoute("2,3,4-6,7");
                line->AddToJob();
                EXPECT_EQ(m_store->DeleteDirectLine("1"), 1);
                EXPECT_EQ(m_store->FindDirectLine("1"), nullptr);
                break;
            }
            case kConnection: {
                auto* line = new ConnectionLine("1");
                line->SetRoute("2,3,4-6,7");
                line->AddToJob();
                EXPECT_EQ(m_store->DeleteConnectionLine("1"), 1);
                EXPECT_EQ(m_store->FindConnectionLine("1"), nullptr);
                break;
            }
            case kMean: {
                auto* mean = new MeanLine("B1", 1);
                mean->SetRoutes("7,8,1,2", "2,3,4-6,7");
                mean->AddToJob();
                EXPECT_EQ(m_store->DeleteMeanLine("B1", 1), 1);
                EXPECT_EQ(m_store->FindMeanLine("B1", 1), nullptr);
                break;
            }
        }
        EXPECT_EQ(KindBetween("2", "7"), c.lineGoes ? -1 : static_cast<int>(c.lineKind));
        EXPECT_EQ(m_store->GetDeletedLineCount(), c.lineGoes ? 1u : 0u);
        EXPECT_EQ(KindBetween("2", "3"), kLineObserved);
        WalkEveryCollection();
    }
}

// A mean line taken out of the job forgets the job line it borrowed.
TEST_F(DefinitionRemoval, MeanLineForgetsItsJobLine) {
    ReducedLine* line = AddLine("3", "6", 1, kLineObserved);
    MeanLine mean("B2", 1);
    mean.SetRoutes("6,7,8,1,2,3", "3,4,5,6");
    mean.AddToJob();
    mean.SetJobLine(line);
    EXPECT_EQ(mean.RemoveFromJob(), 1);
    EXPECT_EQ(mean.GetJobLine(), nullptr);
    EXPECT_EQ(m_store->FindMeanLine("B2", 1), nullptr);
    EXPECT_EQ(m_store->FindLine("3", "6"), line);  // a measured line stays
}

// A block leaves the store by both deletes.
TEST_F(DefinitionRemoval, BlocksLeaveTheStore) {
    (new Block("B1"))->AddToJob();
    EXPECT_EQ(m_store->DeleteBlock("B1"), 1);
    EXPECT_EQ(m_store->FindBlock("B1"), nullptr);
    (new Block("B2"))->AddToJob();
    EXPECT_EQ(m_store->DeleteDefinition("B2", kKindBlock), 1);
    EXPECT_EQ(m_store->FindBlock("B2"), nullptr);
}

// No collection keeps naming a definition once the store has deleted it:
// the keyed collections, the ends index, the route list and the mean-line
// work list, the special lots' lists, and the bases with their lines.
TEST_F(DefinitionRemoval, NoCollectionNamesAFreedDefinition) {
    for (const char* id : {"1", "2", "3A"}) {
        auto* line = new DirectLine(id);
        line->SetRoute(std::string("P,") + id);
        line->AddToJob();
    }
    for (const char* id : {"C1", "C2"}) (new ConnectionLine(id))->AddToJob();
    for (int16_t index : {1, 2}) {
        auto* mean = new MeanLine("B1", index);
        mean->AddToJob();
        m_store->AppendMeanLineWork(mean);
    }
    for (int number : {213, 224, 200}) (new Lot(number))->AddToJob();
    auto* owner = new Lot(5);
    owner->AddToJob();
    ASSERT_EQ(owner->SetSpecialLot("213,224,-200"), 1);
    auto* base = new Base("1");
    base->SetPoBase(std::make_unique<DirectLine>("BASE"));
    base->SetNewBase(std::make_unique<DirectLine>("BASE"));
    m_store->AddBase(base);
    m_store->AddBase(new Base("2"));

    ASSERT_EQ(m_store->BuildRouteList(kKindDirectLine), 1);
    EXPECT_EQ(m_store->DeleteDirectLine("2"), 1);
    EXPECT_EQ(m_store->GetRouteList().size(), 2u);
    EXPECT_EQ(m_store->FindDirectLineByEnds("P", "2"), nullptr);
    WalkEveryCollection();
    EXPECT_EQ(m_store->DeleteDefinition("3A", kKindGeneratedDirectLine), 1);
    m_store->DeleteUserDirectLines();
    EXPECT_TRUE(m_store->GetRouteList().empty());
    EXPECT_TRUE(m_store->GetDirectLinesByEnds().empty());
    WalkEveryCollection();

    ASSERT_EQ(m_store->BuildRouteList(kKindConnectionLine), 1);
    EXPECT_EQ(m_store->DeleteConnectionLine("C1"), 1);
    EXPECT_EQ(m_store->GetRouteList().size(), 1u);
    WalkEveryCollection();
    m_store->ClearRouteLists();

    m_store->AppendMeanLineWork(m_store->FindMeanLine("B1", 1));
    m_store->AppendMeanLineWork(m_store->FindMeanLine("B1", 2));
    EXPECT_EQ(m_store->DeleteMeanLine("B1", 2), 1);
    ASSERT_EQ(m_store->GetMeanLineWork().size(), 1u);
    EXPECT_EQ(m_store->GetMeanLineWork()[0]->GetIndex(), 1);
    WalkEveryCollection();

    // A lot leaving the job leaves the special lots that name it.
    ASSERT_EQ(m_store->BuildRouteList(kKindLot), 1);
    EXPECT_EQ(m_store->DeleteLot(224), 1);
    EXPECT_EQ(m_store->DeleteDefinition("200", kKindLot), 1);
    const SpecialLot* special = owner->GetSpecialLot();
    ASSERT_EQ(special->GetIncludedLots().size(), 1u);
    EXPECT_EQ(special->GetIncludedLots()[0]->GetLotNumber(), 213);
    EXPECT_TRUE(special->GetExcludedLots().empty());
    EXPECT_EQ(special->GetRouteText(), "213,224,-200");  // re-linked on the next load
    EXPECT_EQ(m_store->GetRouteList().size(), 2u);
    WalkEveryCollection();

    EXPECT_EQ(m_store->DeleteBaseAt(0), 1);
    ASSERT_EQ(m_store->GetBases().size(), 1u);
    EXPECT_EQ(m_store->GetBases()[0]->GetId(), "2");
    WalkEveryCollection();
    // The store's destructor frees the rest once each.
}

}  // namespace
