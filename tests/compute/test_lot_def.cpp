// The lot definition form: numbering by the surveyor, no leg checks, the
// Frame box and lot numbers that are not numbers.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compute/Lot.h"
#include "compute/LotDef.h"
#include "route_job_builder.h"

namespace {

using LotControl = ConnectivityDefForm::Control;

class LotDefTest : public RouteJob {
protected:
    LotDefTest() {
        SetFrameService(&m_frame);
        for (const char* name : {"1", "2", "3", "4"}) Fresh(name);
        Line("1", "2", 0.0, 10.0);
    }
    ~LotDefTest() override { SetFrameService(nullptr); }

    void Type(const std::string& entry) {
        m_form.m_entryText = entry;
        m_form.OnEnter(LotControl::Entry);
    }
    std::string RouteOf(int32_t number) {
        std::string route;
        if (Lot* lot = m_store->FindLot(number)) lot->GetRoute(route);
        return route;
    }

    FakeFrameService m_frame;
    LotDefForm m_form;
};

TEST_F(LotDefTest, RoutesNeedStationsButNoLinesAndDoneProposesTheNextNumber) {
    m_form.OpenDefinition();
    EXPECT_EQ(m_form.m_title, "Define Lot");
    EXPECT_TRUE(m_form.m_idText.empty());
    EXPECT_EQ(m_form.m_focus, LotControl::RouteId);
    m_form.m_idText = "0012";
    m_form.m_frame = true;
    for (const char* station : {"1", "2", "4", "x"}) Type(station);
    EXPECT_EQ(m_form.m_routeText, "1,2,4");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Station !"});
    m_form.OnDone();
    EXPECT_EQ(RouteOf(12), "1,2,4");
    EXPECT_EQ(m_store->FindLot(12)->GetReportByte(), 1);
    // Filed under its number, and shown so at once.
    EXPECT_EQ(m_form.m_entries, std::vector<std::string>{"12         : 1,2,4"});
    EXPECT_EQ(m_form.m_idText, "13");
    EXPECT_EQ(m_form.m_focus, LotControl::RouteId);
    EXPECT_TRUE(m_form.m_routeText.empty());
    m_form.OpenDefinition();
    EXPECT_EQ(m_form.m_entries, std::vector<std::string>{"12         : 1,2,4"});
}

TEST_F(LotDefTest, LoadingChecksFrameOrEmptiesTheRoute) {
    auto* lot = new Lot("12", 12);
    lot->SetRoute("1,2,3");
    lot->SetReportByte(1);
    lot->AddToJob();
    m_form.OpenDefinition();
    m_form.m_idText = "12";
    m_form.OnEnter(LotControl::RouteId);
    EXPECT_TRUE(m_form.m_frame);
    EXPECT_EQ(m_form.m_routeText, "1,2,3");
    EXPECT_EQ(m_form.m_focus, LotControl::Entry);
    m_form.m_idText = "99";
    m_form.OnEnter(LotControl::RouteId);
    EXPECT_TRUE(m_form.m_routeText.empty());
}

// Frame always shows the lot loaded: a lot without it loaded after one
// with it unticks the box, and Done keeps that lot's report byte at 0.
TEST_F(LotDefTest, LoadingALotSetsFrameFromThatLotTickedOrNot) {
    for (auto [number, byte] : {std::pair{1, 1}, std::pair{2, 0}}) {
        auto* lot = new Lot(std::to_string(number), number);
        lot->SetRoute("1,2,3");
        lot->SetReportByte(static_cast<uint8_t>(byte));
        lot->AddToJob();
    }
    m_form.OpenDefinition();
    const std::pair<const char*, bool> loads[] = {{"1", true}, {"2", false}, {"1", true}};
    for (const auto& [id, framed] : loads) {
        SCOPED_TRACE(id);
        m_form.m_idText = id;
        m_form.OnEnter(LotControl::RouteId);
        EXPECT_EQ(m_form.m_frame, framed);
    }
    m_form.m_idText = "2";
    m_form.OnEnter(LotControl::RouteId);
    m_form.OnDone();
    EXPECT_EQ(m_store->FindLot(2)->GetReportByte(), 0);
    EXPECT_EQ(m_store->FindLot(1)->GetReportByte(), 1);
    EXPECT_EQ(RouteOf(2), "1,2,3");
}

TEST_F(LotDefTest, LotNumberWithoutANumberOrZeroIsRefused) {
    const struct {
        const char* text;
        const char* refusal;
    } cases[] = {{"", "Please Enter Route ID !"}, {"A", "Invalid ID !"}, {"-", "Invalid ID !"},
                 {"0", "Invalid ID !"}, {"00", "Invalid ID !"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_messages.m_calls.clear();
        m_form.m_idText = c.text;
        m_form.m_routeText = "1,2";
        m_form.OnDone();
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.refusal});
        EXPECT_EQ(m_form.m_routeText, "1,2");
    }
    EXPECT_EQ(m_store->FindLot(0), nullptr);
    m_messages.m_calls.clear();
    m_form.m_idText = "0";
    m_form.OnEnter(LotControl::RouteId);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid ID !"});
    EXPECT_EQ(m_form.m_focus, LotControl::RouteId);
    EXPECT_EQ(m_form.m_idText, "0");
}

// A lot number is read whole: "1.5" is never lot 1 nor "3x" lot 3, on
// loading as on Done, and the form stays as typed.
TEST_F(LotDefTest, ALotNumberIsReadWholeOrRefusedWithTheFormAsTyped) {
    auto* lot = new Lot("1", 1);
    lot->SetRoute("1,2,3,1");
    lot->AddToJob();
    m_form.OpenDefinition();
    for (const char* text : {"1.5", "3x", "1e2", "12 5", "1,5", "+1"}) {
        SCOPED_TRACE(text);
        m_messages.m_calls.clear();
        m_form.m_idText = text;
        m_form.m_routeText = "1,4,1";
        m_form.OnDone();
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid ID !"});
        EXPECT_EQ(m_form.m_idText, text);
        EXPECT_EQ(m_form.m_routeText, "1,4,1");
        EXPECT_EQ(m_form.m_focus, LotControl::RouteId);
        // Enter in the box loads nothing either.
        m_messages.m_calls.clear();
        m_form.OnEnter(LotControl::RouteId);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid ID !"});
        EXPECT_EQ(m_form.m_routeText, "1,4,1");
        EXPECT_EQ(m_form.m_focus, LotControl::RouteId);
    }
    EXPECT_EQ(RouteOf(1), "1,2,3,1");
    EXPECT_EQ(m_store->GetLots().size(), 1u);
}

// Done on the number of a lot the form did not load asks before that lot's
// route is replaced; No keeps both the lot and the form.
TEST_F(LotDefTest, StoringOverALotNotLoadedAsksFirst) {
    auto* lot = new Lot("1", 1);
    lot->SetRoute("1,2,3,1");
    lot->AddToJob();
    m_form.OpenDefinition();
    m_form.m_idText = "01";
    m_form.m_routeText = "1,4,1";
    m_messages.m_answers = {kNo};
    m_form.OnDone();
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Lot 1 Already Exists !\nReplace It ?");
    EXPECT_TRUE(m_messages.m_calls[0].defaultNo);
    EXPECT_EQ(RouteOf(1), "1,2,3,1");
    EXPECT_EQ(m_form.m_idText, "01");
    EXPECT_EQ(m_form.m_routeText, "1,4,1");
    m_messages.m_answers = {kYes};
    m_form.OnDone();
    EXPECT_EQ(RouteOf(1), "1,4,1");
    // Loaded first, the lot is the form's own: no question.
    m_messages.m_calls.clear();
    m_form.m_idText = "1";
    m_form.OnEnter(LotControl::RouteId);
    m_form.m_routeText = "1,2,4,1";
    m_form.OnDone();
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(RouteOf(1), "1,2,4,1");
    // Done proposed 2; a lot 2 made meanwhile is asked about.
    auto* two = new Lot("2", 2);
    two->SetRoute("2,3,4,2");
    two->AddToJob();
    ASSERT_EQ(m_form.m_idText, "2");
    m_form.m_routeText = "1,3,1";
    m_messages.m_answers = {kNo};
    m_form.OnDone();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Lot 2 Already Exists !\nReplace It ?"});
    EXPECT_EQ(RouteOf(2), "2,3,4,2");
}

}  // namespace
