// Special lots linked to the lots of the job: parsing the lot list, the
// question for a missing lot, and the re-link after a load, which keeps a
// stored list the user declined to resolve.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "model/test_mapobj_fixture.h"
#include "platform/Archive.h"

namespace {

class SpecialLots : public JobStoreTest {
protected:
    SpecialLots() {
        for (int number : {0, 200, 213, 214, 215, 224}) (new Lot(number))->AddToJob();
    }

    static std::vector<int32_t> Numbers(const std::vector<Lot*>& lots) {
        std::vector<int32_t> out;
        for (const Lot* lot : lots) out.push_back(lot->GetLotNumber());
        return out;
    }

    // The lots of the current store as the job file holds them: a count,
    // then each lot.
    static std::string SaveLots() {
        theWorkspace().SetVersionRead(kJobFileVersion);
        Archive ar;
        ar.WriteLong(static_cast<int32_t>(theMapObj()->GetLots().size()));
        for (const auto& [number, lot] : theMapObj()->GetLots()) ar.WriteObject(lot.get());
        return ar.TakeBuffer();
    }

    // Reads them into a new current store, then re-links every special lot
    // to the lots just read, as loading a job does.
    void LoadLots(const std::string& bytes) {
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        Archive ar(bytes);
        for (int32_t n = ar.ReadLong(); n > 0; --n) m_store->AddLot(ar.ReadOwned<Lot>().release());
        ASSERT_TRUE(ar.AtEnd());
        for (const auto& [number, lot] : m_store->GetLots())
            if (SpecialLot* special = lot->GetSpecialLot())
                special->ParseLotList(SpecialLot::Relink::kAfterLoad);
    }
};

TEST_F(SpecialLots, LotListsLinkTheLotsOfTheJob) {
    struct Case {
        const char* list;
        std::vector<int> answers;  // to "Lot %ld Not Found !", in turn
        int16_t result;
        std::vector<int32_t> included, excluded;
        std::vector<std::string> questions;
        const char* textAfter;
    };
    const std::vector<Case> cases = {
        {"213,224,-200", {}, 1, {213, 224}, {200}, {}, "213,224,-200"},
        {"213-215", {}, 1, {213, 214, 215}, {}, {}, "213-215"},
        {"0", {}, 1, {}, {0}, {}, "0"},
        {"-0,224", {}, 1, {224}, {0}, {}, "-0,224"},
        {" 213 , -224 ", {}, 1, {213}, {224}, {}, "213 , -224"},
        {"-215,-213-214", {}, 1, {}, {215, 213}, {}, "-215,-213-214"},  // no negative ranges
        {"213,999,-998", {kYes, kYes}, 1, {213}, {},
         {"Lot 999 Not Found !", "Lot 998 Not Found !"}, "213,999,-998"},
        {"213,-999,224", {kNo}, 0, {}, {}, {"Lot 999 Not Found !"}, ""},
        {"", {}, 0, {}, {}, {}, ""},
        {",,", {}, 0, {}, {}, {}, ",,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        FakeMessageService messages;
        messages.m_answers.assign(c.answers.begin(), c.answers.end());
        SpecialLot special;
        special.SetRoute(c.list);
        EXPECT_EQ(special.ParseLotList(), c.result);
        EXPECT_EQ(Numbers(special.GetIncludedLots()), c.included);
        EXPECT_EQ(Numbers(special.GetExcludedLots()), c.excluded);
        EXPECT_EQ(messages.Texts(), c.questions);
        for (const RecordedMessage& m : messages.m_calls) {
            EXPECT_EQ(m.kind, RecordedMessage::Kind::Question);
            EXPECT_EQ(m.caption, "Warning");
        }
        EXPECT_EQ(special.GetRouteText(), c.textAfter);
    }
}

// Items one at a time, as the parser hands them over.
TEST_F(SpecialLots, ItemsAndNumbers) {
    FakeMessageService messages;
    SpecialLot special;
    EXPECT_EQ(special.AddLotItem("213"), 1);
    EXPECT_EQ(special.AddLotItem("-200xyz"), 1);  // leading digits, as the C runtime reads them
    EXPECT_EQ(special.AddLotByNumber(224), 1);
    messages.m_answers = {kYes, kNo, kNo};
    EXPECT_EQ(special.AddLotByNumber(-5), 0);
    EXPECT_EQ(special.AddLotByNumber(5), 2);
    EXPECT_EQ(special.AddLotItem("77"), 2);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Lot 5 Not Found !", "Lot 5 Not Found !",
                                                          "Lot 77 Not Found !"}));
    EXPECT_EQ(Numbers(special.GetIncludedLots()), (std::vector<int32_t>{213, 224}));
    EXPECT_EQ(Numbers(special.GetExcludedLots()), (std::vector<int32_t>{200}));
    // The most negative number has no lot of its magnitude.
    messages.m_answers = {kYes};
    EXPECT_EQ(special.AddLotItem("-2147483648"), 1);  // left out, go on
    EXPECT_EQ(messages.Texts().back(), "Lot 2147483648 Not Found !");
}

// From the dialog, a good list reuses the lot's special lot; a list
// refused (a missing lot answered No, nothing to read) leaves the special
// lot as it was stored, its list and its links.
TEST_F(SpecialLots, SetSpecialLotFromTheDialog) {
    FakeMessageService messages;
    Lot* lot = m_store->FindLot(213);
    EXPECT_EQ(lot->SetSpecialLot("214,-215"), 1);
    SpecialLot* special = lot->GetSpecialLot();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(lot->SetSpecialLot("224"), 1);
    EXPECT_EQ(lot->GetSpecialLot(), special);
    EXPECT_EQ(Numbers(special->GetIncludedLots()), (std::vector<int32_t>{224}));
    EXPECT_TRUE(special->GetExcludedLots().empty());

    for (const char* refused : {"224,999", "-215,999", "", " , "}) {
        SCOPED_TRACE(refused);
        messages.m_answers = {kNo};
        EXPECT_EQ(lot->SetSpecialLot(refused), 0);
        ASSERT_EQ(lot->GetSpecialLot(), special);
        EXPECT_EQ(special->GetRouteText(), "224");
        EXPECT_EQ(Numbers(special->GetIncludedLots()), (std::vector<int32_t>{224}));
        EXPECT_TRUE(special->GetExcludedLots().empty());
    }
}

// A blank item between commas names no lot: skipped where the list is
// typed and wherever the stored list is read again (a load), never asked
// about as lot 0.
TEST_F(SpecialLots, BlankItemsNameNoLot) {
    FakeMessageService messages;
    Lot* owner = m_store->FindLot(213);
    for (const char* list : {"-214, ,-215", "214,,224", " ,214,224, "}) {
        SCOPED_TRACE(list);
        ASSERT_EQ(owner->SetSpecialLot(list), 1);
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        LoadLots(SaveLots());
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        const SpecialLot* special = m_store->FindLot(213)->GetSpecialLot();
        ASSERT_NE(special, nullptr);
        const std::vector<int32_t> linked =
            list[0] == '-' ? Numbers(special->GetExcludedLots()) : Numbers(special->GetIncludedLots());
        EXPECT_EQ(linked, list[0] == '-' ? (std::vector<int32_t>{214, 215}) : (std::vector<int32_t>{214, 224}));
        owner = m_store->FindLot(213);
    }
}

// A lot named by a stored special lot has gone from the job. Loading asks
// about it; No leaves that special lot unlinked but keeps its list, so the
// next save writes it again instead of losing it.
TEST_F(SpecialLots, DeclinedRelinkDuringALoadKeepsTheStoredList) {
    Lot* owner = m_store->FindLot(213);
    ASSERT_EQ(owner->SetSpecialLot("214,-215,224"), 1);
    owner->GetSpecialLot()->SetArea(12.5);
    ASSERT_EQ(m_store->FindLot(200)->SetSpecialLot("214"), 1);
    EXPECT_EQ(m_store->DeleteLot(215), 1);
    const std::string saved = SaveLots();

    FakeMessageService messages;
    messages.m_answers = {kNo};
    LoadLots(saved);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Lot 215 Not Found !"}));
    const SpecialLot* special = m_store->FindLot(213)->GetSpecialLot();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->GetRouteText(), "214,-215,224");
    EXPECT_TRUE(special->GetIncludedLots().empty());
    EXPECT_TRUE(special->GetExcludedLots().empty());
    EXPECT_EQ(special->GetArea(), 12.5);
    // The other special lot is linked as usual.
    EXPECT_EQ(Numbers(m_store->FindLot(200)->GetSpecialLot()->GetIncludedLots()),
              (std::vector<int32_t>{214}));

    messages.m_answers = {kNo};
    LoadLots(SaveLots());
    EXPECT_EQ(m_store->FindLot(213)->GetSpecialLot()->GetRouteText(), "214,-215,224");

    // Going on past the missing lot links the others.
    messages.m_answers = {kYes};
    LoadLots(SaveLots());
    special = m_store->FindLot(213)->GetSpecialLot();
    EXPECT_EQ(Numbers(special->GetIncludedLots()), (std::vector<int32_t>{214, 224}));
    EXPECT_TRUE(special->GetExcludedLots().empty());
    EXPECT_EQ(special->GetRouteText(), "214,-215,224");
}

}  // namespace
