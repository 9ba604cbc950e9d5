// Stored plans: the layout after the drawing's, read from a record written
// by hand at both sides of the skip-flag version, written again to the same
// bytes, damaged records refused, and jobs holding plans saved, opened and
// saved again byte for byte.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/Linear.h"
#include "model/test_jobfile_fixture.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Archive.h"
#include "support/DrawingBuilder.h"
#include "support/RecordBytes.h"

namespace {

// Stores plans to bytes and reads them back under a chosen file version, comparing fields and then
// bytes. Store and HandRecord both yield a record that begins with its class, so ReadAt can ask
// for a Plan and receive a PreCompPlan. The version is not part of the record: it is set on the
// shared workspace, which must be installed before anything is read. Fill supplies a plan with
// awkward values for the round trip and truncation tests.
class PlanRecordTest : public ::testing::Test {
protected:
    PlanRecordTest() { SetWorkspace(&m_ws); }
    // The body runs before the members are destroyed, so the global pointer is cleared while m_ws
    // still exists.
    ~PlanRecordTest() override { SetWorkspace(nullptr); }

    static std::string Store(const CObject& object) {
        Archive out;
        out.WriteObject(&object);
        return out.TakeBuffer();
    }
    // Sets the version first, since the reader takes the layout from it, and notes the bytes left
    // so that a test can check that the whole record was used. If the read throws, m_left keeps
    // its former value.
    template <class T>
    std::unique_ptr<T> ReadAt(const std::string& bytes, uint8_t version) {
        m_ws.SetVersionRead(version);
        Archive in(bytes);
        auto read = in.ReadOwned<T>();
        m_left = in.Remaining();
        return read;
    }
    // The record of a plan of no cells or tables, by hand.
    static std::string HandRecord(const std::string& cls, uint8_t version) {
        RecordBytes r;
        r.NewClass(cls);
        r.Word(0);                                          // cells
        r.Double(-95).Double(-13.5).Double(295).Double(256.5);  // extent
        r.Word(0);                                          // tables
        r.String("CP 9").Word(500).Word(4).Byte(0).Byte(1);
        // Version 12 has no byte here at all, not a zero. Read under the wrong version, everything
        // after this point would be shifted by one byte.
        if (version >= 13) r.Byte(1);                       // skip flag
        // A 16-bit count followed by 32-bit numbers. The repeated 5 and the negative number must
        // come back in the same order, neither merged nor dropped.
        r.Word(3).Long(5).Long(-2).Long(5);                 // lots
        r.Double(0).Double(0).Double(280).Double(243);      // frame
        r.String("PA 1").Byte(kPlanFormatA3);
        // The block names come last and only for the derived class, so a Plan record ends at the
        // type byte.
        if (cls == "PreCompPlan") r.Word(2).String("B1").String("BLOK 2");
        return r.str();
    }
    // A plan with something in every field.
    static void Fill(PreCompPlan& plan) {
        plan.SetScale(2000);
        plan.SetId(12);
        plan.SetPlanType(kPlanFormatB);
        plan.SetSheetRect(MapRegion(100, 200, 880, 1340));
        plan.SetPlanNumber("PA 12345");
        // Holds a duplicate, a negative number and one too large for 16 bits.
        plan.SetLotNumbers({7, 8, 7, -1, 100000});
        // An empty name and a byte outside ASCII must both survive the round trip.
        plan.SetBlockNames({"BLOK A", "", "BLOK \xC9"});
        plan.SetLabelled(1);
        plan.SetSkipInVarloFile(1);
        // Differs from the 1 that a plan has after reading, so a test can tell whether the value
        // was kept.
        plan.SetStampKind(6);
        DrawingBuilder build(plan);
        build.Line({build.Point(150, 250), build.Point(1150, 250), build.Point(1150, 1250)});
        build.Text("LOT 7", 300, 300);
        plan.AddTable(110, 500, 160, 450);
    }

    Workspace m_ws;
    FakeMessageService m_messages;
    size_t m_left = 0;
};

TEST_F(PlanRecordTest, HandWrittenRecordsReadAtEitherSideOfTheSkipFlag) {
    for (const std::string cls : {"Plan", "PreCompPlan"}) {
        // The versions are the last without the skip flag, the first with it, and a later one.
        for (uint8_t version : {uint8_t{12}, uint8_t{13}, uint8_t{30}}) {
            SCOPED_TRACE(testing::Message() << cls << " version " << int{version});
            const std::string bytes = HandRecord(cls, version);
            // Asks for the base class in both passes; the class named in the record decides what
            // is created, which the runtime class check confirms.
            auto plan = ReadAt<Plan>(bytes, version);
            ASSERT_NE(plan, nullptr);
            EXPECT_EQ(m_left, 0u);
            EXPECT_EQ(plan->GetRuntimeClass()->m_lpszClassName, cls);
            EXPECT_EQ(plan->GetName(), "CP 9");
            EXPECT_EQ(plan->GetScale(), 500);
            EXPECT_EQ(plan->GetId(), 4);
            EXPECT_EQ(plan->GetLabelled(), 1);
            EXPECT_EQ(plan->GetSkipInVarloFile(), version >= 13 ? 1 : 0);
            EXPECT_EQ(plan->GetLotNumbers(), (std::vector<int32_t>{5, -2, 5}));
            double x1, y1, x2, y2;
            plan->GetFrameRect().Get(x1, y1, x2, y2);
            EXPECT_EQ(x2, 280);
            EXPECT_EQ(y2, 243);
            // The qualified call bypasses any override in Plan and returns the drawing's own
            // extent, which is the one in the record.
            plan->GraphicContainer::GetExtent(x1, y1, x2, y2);
            EXPECT_EQ(x1, -95);
            EXPECT_EQ(y2, 256.5);
            std::string number;
            plan->GetPlanNumber(number);
            EXPECT_EQ(number, "PA 1");
            EXPECT_EQ(plan->GetPlanType(), kPlanFormatA3);
            EXPECT_EQ(plan->GetStampKind(), 1);
            // The cast gives null for a bare Plan, which has no block names to compare.
            if (auto* pre = dynamic_cast<PreCompPlan*>(plan.get())) {
                EXPECT_EQ(pre->GetBlockNames(), (std::vector<std::string>{"B1", "BLOK 2"}));
            }
            // Written again it is the newest layout, the skip flag included.
            if (version >= 13) { EXPECT_EQ(Store(*plan), bytes); }
        }
    }
}

TEST_F(PlanRecordTest, FullPlanReadsBackToTheSameBytesWithStampKindOne) {
    PreCompPlan plan("CP 12345");
    Fill(plan);
    const std::string bytes = Store(plan);
    auto read = ReadAt<PreCompPlan>(bytes, kJobFileVersion);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(m_left, 0u);
    // The plan was stored with kind 6 and reads back as 1, yet both write the same bytes below, so
    // the kind is not part of the record.
    EXPECT_EQ(read->GetStampKind(), 1);
    EXPECT_EQ(read->GetLotNumbers(), plan.GetLotNumbers());
    EXPECT_EQ(read->GetBlockNames(), plan.GetBlockNames());
    EXPECT_EQ(read->GetPlanType(), kPlanFormatB);
    EXPECT_EQ(read->GetTables().size(), 1u);
    EXPECT_EQ(Store(*read), bytes);
}

TEST_F(PlanRecordTest, ManyLotsTakeTheLongCount) {
    PreCompPlan plan("BIG");
    // 70000 is more than a 16-bit count can hold, so the list needs the long form: the word 0xFFFF
    // and then a 32-bit count.
    std::vector<int32_t> lots(70000);
    for (size_t i = 0; i < lots.size(); ++i) lots[i] = static_cast<int32_t>(i) - 5;
    plan.SetLotNumbers(lots);
    const std::string bytes = Store(plan);
    auto read = ReadAt<PreCompPlan>(bytes, kJobFileVersion);
    EXPECT_EQ(read->GetLotNumbers(), lots);
    EXPECT_EQ(Store(*read), bytes);
}

// A damaged count must not make the reader allocate what the file cannot
// hold: it is a bad index, and the job does not open.
TEST_F(PlanRecordTest, CountsPastTheEndAreABadIndex) {
    const std::string head = HandRecord("PreCompPlan", 30);
    // Everything up to the lot count, and after the lots up to the names.
    const size_t lotsAt = head.find(std::string("\x03\x00\x05\x00", 4));
    ASSERT_NE(lotsAt, std::string::npos);
    const std::string beforeLots = head.substr(0, lotsAt);
    // Skips the two count bytes and three lots of four bytes each.
    const std::string afterLots = head.substr(lotsAt + 2 + 12);
    // The count takes 2 bytes, B1 with its length byte 3, and BLOK 2 with its own 7, which makes
    // 12. The literals are split because B is a hex digit and would be read as part of the escape
    // before it.
    const std::string namesTail = std::string("\x02\x00\x02" "B1\x06" "BLOK 2", 12);
    const std::string beforeNames = head.substr(0, head.size() - namesTail.size());
    struct Case {
        const char* why;
        std::string bytes;
    };
    // Low byte first, as in the record; the lambda below puts the low word first in the same way.
    auto word = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    auto dword = [&](uint32_t v) { return word(v & 0xFFFF) + word(v >> 16); };
    // The counts are chosen for how they compare with the bytes left. 0x40000000 lots of four
    // bytes come to exactly 2^32, which is 0 in 32-bit arithmetic. The short count of 30 is below
    // the 50 bytes that follow, but 30 lots need 120. Three names cannot fit in two bytes, as each
    // takes at least a length byte.
    const Case cases[] = {
        {"huge long lot count", beforeLots + word(0xFFFF) + dword(0xFFFFFFF0) + afterLots},
        {"long lot count one past", beforeLots + word(0xFFFF) + dword(0x40000000) + afterLots},
        // Fits the bytes left, not at four bytes a lot.
        {"short lot count", beforeLots + word(30) + afterLots},
        {"huge long name count", beforeNames + word(0xFFFF) + dword(0xFFFFFFFF)},
        {"name count past the end", beforeNames + word(3) + std::string("\x01" "A", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A try block is used because the kind of the error matters here, which EXPECT_THROW does
        // not check.
        try {
            ReadAt<PreCompPlan>(c.bytes, 30);
            ADD_FAILURE() << "read";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.GetKind(), ArchiveError::Kind::BadIndex) << e.what();
        }
    }
}

TEST_F(PlanRecordTest, TruncatedRecordsAreRefusedAtEveryLength) {
    PreCompPlan plan("CP");
    Fill(plan);
    const std::string bytes = Store(plan);
    // Runs from the empty record to one byte short of the whole; the full length is left out
    // because it must read.
    for (size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_THROW(ReadAt<PreCompPlan>(bytes.substr(0, size), kJobFileVersion), ArchiveError);
    }
}

// ---- Jobs ---------------------------------------------------------------------

TEST_F(PlanRecordTest, StoreWithPlansWritesTheSameBytesAgainInEitherMode) {
    m_ws.SetJobInfo(std::make_unique<JobInfo>());
    for (int32_t mode : {kSerializeWholeJob, kSerializeGraphicsOnly}) {
        SCOPED_TRACE(mode);
        m_ws.SetSerializationMode(mode);
        MapObj store;
        // The plan is filled after it has been added, through the pointer kept here. Nothing in
        // the test deletes it.
        auto* plan = new PreCompPlan("CP 12345");
        store.AddGraphicContainer(plan);
        Fill(*plan);
        store.AddGraphicContainer(new Plan("BARE"));
        m_ws.SetVersionRead(kJobFileVersion);
        Archive out;
        store.Serialize(out);
        const std::string bytes = out.TakeBuffer();

        MapObj loaded;
        Archive in(bytes);
        loaded.Serialize(in);
        ASSERT_EQ(loaded.GetGraphicContainers().size(), 2u);
        auto* read = dynamic_cast<PreCompPlan*>(loaded.FindGraphicContainerText("CP 12345"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetBlockNames(), plan->GetBlockNames());
        // Set again so that the second write starts from the same version as the first.
        m_ws.SetVersionRead(kJobFileVersion);
        Archive again;
        loaded.Serialize(again);
        EXPECT_EQ(again.TakeBuffer(), bytes);
    }
    // Puts the mode back to the whole job after the loop has left it at graphics only.
    m_ws.SetSerializationMode(kSerializeWholeJob);
}

class PlanJobTest : public JobFileTest {};

TEST_F(PlanJobTest, JobWithPlansSavesOpensAndSavesAgainByteForByte) {
    MapObj& store = FillEveryClass();
    auto* plan = new PreCompPlan("CP 12345");
    store.AddGraphicContainer(plan);
    plan->SetScale(1000);
    plan->SetPlanType(kPlanFormatA);
    plan->SetSheetRect(MapRegion(0, 0, 450, 393));
    plan->SetPlanNumber("12345");
    plan->SetLotNumbers({10, 11});
    plan->SetBlockNames({"B1"});
    plan->SetStampKind(4);
    DrawingBuilder build(*plan);
    build.Line({build.Point(10, 10), build.Point(1200, 10)});
    build.Text("10", 50, 50);
    plan->AddTable(20, 300, 120, 250);
    auto* bare = new Plan("OLD");
    bare->SetPlanType(31);
    store.AddGraphicContainer(bare);

    ASSERT_EQ(store.SaveJobFile(), 1) << ::testing::PrintToString(m_messages.Texts());
    const std::string first = Read(Job(".vlx"));
    // Store, drawings and job info are all dropped, so what is checked below can only come from
    // the file. The references and pointers taken above are not used after this.
    delete theMapObj();
    SetMapObj(nullptr);
    m_ws.SetJobInfo(nullptr);

    ASSERT_EQ(m_ws.OpenJob(), 1);
    MapObj& loaded = *theMapObj();
    auto* read = dynamic_cast<PreCompPlan*>(loaded.FindGraphicContainerText("CP 12345"));
    ASSERT_NE(read, nullptr);
    // The kind set above was 4; as with single records, an opened plan has 1.
    EXPECT_EQ(read->GetStampKind(), 1);
    EXPECT_EQ(read->GetLotNumbers(), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(read->GetBlockNames(), std::vector<std::string>{"B1"});
    // The plan must point to the store it was loaded into, not the deleted one.
    EXPECT_EQ(read->GetStore(), &loaded);
    auto* old = loaded.FindGraphicContainerText("OLD");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetRuntimeClass(), RUNTIME_CLASS(Plan));
    EXPECT_EQ(old->GetPlanType(), 31);
    EXPECT_EQ(SavedBytes(), first);
}

}  // namespace
