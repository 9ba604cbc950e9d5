// Lot sheets: which lots share a sheet, the sheet names built from their
// numbers, merged outlines and PA texts, and the true-area lines.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "lot_job_builder.h"

namespace {

class LotSheets : public LotJob {
protected:
    static std::vector<int32_t> Heads(const std::vector<Lot*>& sheets) {
        std::vector<int32_t> out;
        for (const Lot* lot : sheets) out.push_back(lot->GetLotNumber());
        return out;
    }
    // Titles of the lot reports written.
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        const std::string& bytes = m_device->m_bytes;
        for (size_t at = bytes.find("   LOT   "); at != std::string::npos;
             at = bytes.find("   LOT   ", at + 1))
            out.push_back(bytes.substr(at + 9, bytes.find("\r\n", at) - at - 9));
        return out;
    }
};

// Lots in strip cells, in the order of the job's lot list, give the sheet
// names; every number carries its suffix once.
TEST_F(LotSheets, SheetNamesListTheGroupInRuns) {
    struct Case {
        std::vector<int32_t> numbers;
        uint8_t suffix;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {{5, 6, 7, 8}, kLotSuffixNone, {"5-8"}},
        {{5, 6, 9}, kLotSuffixNone, {"5-6,9"}},
        {{5, 7}, kLotSuffixNone, {"5,7"}},
        {{5, 7, 8}, kLotSuffixNone, {"5,7-8"}},
        {{5, 6, 8, 10, 11, 12}, kLotSuffixNone, {"5-6,8,10-12"}},
        {{5, 6, 7, 9}, kLotSuffixNorth, {"5N-7N,9N"}},
        {{5, 7, 8}, kLotSuffixNorth, {"5N,7N-8N"}},
        {{5, 7}, kLotSuffixSouth, {"5S,7S"}},
        {{5}, kLotSuffixNorth, {"5N"}},
    };
    int strip = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.numbers));
        m_store->DeleteAllLots();
        m_device->m_bytes.clear();
        for (Lot* lot : Strip(c.numbers, Format("S%d", strip++))) lot->SetSuffixCode(c.suffix);
        const std::vector<Lot*> sheets = RunLotCommand();
        EXPECT_EQ(Heads(sheets), std::vector<int32_t>{c.numbers.front()});
        EXPECT_EQ(Titles(), c.titles);
        // Written and reset.
        EXPECT_EQ(sheets[0]->GetRunFlag(), kRunNone);
        EXPECT_EQ(sheets[0]->GetRunEnd(), 0);
        EXPECT_EQ(sheets[0]->GetGroupText(), "");
        EXPECT_EQ(sheets[0]->GetSheetRoute(), "");
        EXPECT_TRUE(sheets[0]->GetBoundaryLines().empty());
    }
}

TEST_F(LotSheets, GroupsTakeSameIdAreaAndControlLots) {
    // Every lot on its own sheet.
    Strip({1, 2, 3}, "A");
    m_workspace.SetPrintIndividualLot(1);
    EXPECT_EQ(Heads(RunLotCommand()), (std::vector<int32_t>{1, 2, 3}));
    m_workspace.SetPrintIndividualLot(0);
    EXPECT_EQ(Heads(RunLotCommand()), (std::vector<int32_t>{1}));

    // A lot of another id never joins, whatever its area; nor does a lot
    // that is not a control lot; a lot of mean lines only is left out.
    m_store->FindLot(2)->SetId("B7");
    EXPECT_EQ(Heads(RunLotCommand()), (std::vector<int32_t>{1, 2, 3}));
    m_store->FindLot(2)->SetId("");
    m_store->FindLot(3)->SetControlLot(0);
    EXPECT_EQ(Heads(RunLotCommand()), (std::vector<int32_t>{1, 3}));
    m_store->FindLot(2)->SetMeanLineOnly(1);
    EXPECT_EQ(Heads(RunLotCommand()), (std::vector<int32_t>{1, 3}));
}

TEST_F(LotSheets, AreasJoinUpToADifferenceOfExactlyOneHundredth) {
    const double a = 0.01;
    const double b = 0.02;
    ASSERT_EQ(b - a, 0.01);  // exactly, which most decimal pairs are not
    std::vector<Lot*> lots = Strip({1, 2});
    struct Case {
        double second;
        size_t sheets;
    };
    for (const Case& c : {Case{b, 1}, Case{std::nextafter(b, 1.0), 2}, Case{a - 0.005, 1},
                          Case{0.0, 1}, Case{-0.0000001, 2}}) {
        SCOPED_TRACE(c.second);
        lots[0]->SetArea(a);
        lots[1]->SetArea(c.second);
        std::vector<Lot*> sheets;
        lots[0]->AddToLotSheets(sheets);
        lots[1]->AddToLotSheets(sheets);
        EXPECT_EQ(sheets.size(), c.sheets);
    }
}

TEST_F(LotSheets, FourteenthIdenticalLotStartsANewSheet) {
    std::vector<int32_t> numbers;
    for (int32_t n = 1; n <= 15; ++n) numbers.push_back(n);
    Strip(numbers);
    const std::vector<Lot*> sheets = RunLotCommand();
    EXPECT_EQ(Heads(sheets), (std::vector<int32_t>{1, 14}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"1-13", "14-15"}));
}

// A lot whose outline does not meet the head's sheet route starts a sheet
// of its own.
TEST_F(LotSheets, LotsThatDoNotShareABoundaryKeepTheirSheets) {
    Strip({1}, "A");
    Strip({2}, "B", 2000.0, 1000.0);
    EXPECT_EQ(Heads(RunLotCommand()), (std::vector<int32_t>{1, 2}));
}

// A head that a later lot's special lot computes again keeps its group.
TEST_F(LotSheets, RecomputedHeadKeepsItsGroup) {
    Strip({5, 6});
    Lot* other = SquareLot(9, "K", 5000.0, 5000.0, 30.0);
    ASSERT_EQ(other->SetSpecialLot("5"), 1);
    const std::vector<Lot*> sheets = RunLotCommand();
    EXPECT_EQ(Heads(sheets), (std::vector<int32_t>{5, 9}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"5-6", "9"}));
    EXPECT_TRUE(Has(m_device->m_bytes, "Luas Sebenar   = 1300.000 m\xB2 \r\n"));
}

// A group's report follows its outline, or the head's own route in states
// 2, 7 and 8; state 3 adds the head's own sheet naming the others.
TEST_F(LotSheets, GroupReportByStateCode) {
    m_workspace.GetJobInfo()->SetDistanceDecimals(3);
    struct Case {
        int16_t state;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {5, {"   LOT   5-7\r\n", "JUMLAH          160.000"}},
        {2, {"   LOT 5\r\n", "JUMLAH           80.000",
             "   DIMENSA DAN KELUASAN BAGI LOT 6-7 ADALAH SAMA DENGAN LOT 5\r\n"}},
        {3, {"   LOT   5-7\r\n", "JUMLAH          160.000", "    Lot 5\r\n",
             "JUMLAH           80.000",
             "     DIMENSA DAN KELUASAN BAGI LOT-LOT 6-7 ADALAH SAMA DENGAN LOT 5\r\n"}},
    };
    Strip({5, 6, 7});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        m_workspace.GetJobInfo()->SetStateCode(c.state);
        m_device->m_bytes.clear();
        RunLotCommand();
        size_t at = 0;
        for (const std::string& part : c.parts) {
            const size_t found = m_device->m_bytes.find(part, at);
            EXPECT_NE(found, std::string::npos) << part;
            if (found != std::string::npos) at = found + part.size();
        }
    }
}

TEST_F(LotSheets, MergeOutlineJoinsNeighboursIntoTheirCommonOutline) {
    std::vector<Lot*> lots = Strip({1, 2, 3});
    Lot* head = lots[1];
    struct Case {
        std::string route;
        int16_t result;
        std::string outline;
    };
    const std::vector<Case> cases = {
        // The right neighbour: met at its first station.
        {"P2,P3,Q3,Q2,P2", 1, "P1,P2,P3,Q3,Q2,Q1,P1"},
        // The left neighbour: the head's route is spliced into it.
        {"P0,P1,Q1,Q0,P0", 1, "P0,P1,P2,Q2,Q1,Q0,P0"},
        // No common side.
        {"X1,X2,X3,X1", 0, "P1,P2,Q2,Q1,P1"},
        {"P2,X2,X3,P2", 0, "P1,P2,Q2,Q1,P1"},
        {"", 0, "P1,P2,Q2,Q1,P1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        head->SetSheetRoute("P1,P2,Q2,Q1,P1");
        EXPECT_EQ(head->MergeOutline(c.route), c.result);
        EXPECT_EQ(head->GetSheetRoute(), c.outline);
    }
}

TEST_F(LotSheets, MergePaTextAddsItemsNotYetNamed) {
    struct Case {
        const char* group;
        const char* other;
        const char* merged;
    };
    const std::vector<Case> cases = {
        {"", "PA 1,PA 2", "PA 1,PA 2"},
        {"PA 1", "PA 2", "PA 1,PA 2"},
        {"PA 1,PA 2", "PA 2,PA 3", "PA 1,PA 2,PA 3"},
        {"PA 10", "PA 1", "PA 10"},  // a substring counts as named
        {"PA 1", "PA 1-5", "PA 1-5"},
        {"PA 2", "PA 1-5", "PA 2,PA 1-5"},
        {"PA 1-5", "PA 1-5", "PA 1-5"},
        {"PA 1", "PA 3,PA 4-6", "PA 1,PA 3,PA 4-6"},
        {"PA 1", "", "PA 1"},
    };
    Lot lot(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " + " + c.other);
        lot.SetGroupPaText(c.group);
        EXPECT_EQ(lot.MergePaText(c.other), 1);
        EXPECT_EQ(lot.GetGroupPaText(), c.merged);
    }
}

// The group's PA texts head the group's report.
TEST_F(LotSheets, GroupReportCarriesTheMergedPaText) {
    std::vector<Lot*> lots = Strip({1, 2, 3});
    lots[0]->SetPaText("PA 100");
    lots[1]->SetPaText("PA 100");
    lots[2]->SetPaText("PA 101");
    RunLotCommand();
    EXPECT_EQ(m_device->m_fieldBooks, (std::vector<std::string>{"PA 100,PA 101"}));
    EXPECT_TRUE(Has(m_device->m_bytes, "LUAS SE LOT 1-3 = ( 400 METER PERSEGI ) "));
}

TEST_F(LotSheets, TrueAreaReportWrapsLongLists) {
    auto make = [this](int32_t number, double area) {
        auto* lot = new Lot(number);
        lot->SetArea(area);
        lot->AddToJob();
        return lot;
    };
    Lot* lot = make(213, 0);
    make(214, 1234.5);
    make(215, 20.25);
    make(216, 3.125);
    make(200, 100.0);
    make(201, 7.5);
    make(202, 0.5);
    ASSERT_EQ(lot->SetSpecialLot("214-216,-200,-201,-202"), 1);
    lot->SetArea(5000.0);
    double net = 5000.0;
    lot->GetNetArea(net);
    EXPECT_DOUBLE_EQ(net, 5000.0 - 1234.5 - 20.25 - 3.125 + 100.0 + 7.5 + 0.5);
    lot->WriteTrueAreaReport();
    ExpectLotGolden(m_device->m_bytes, "lot_true_area.txt");
}

}  // namespace
