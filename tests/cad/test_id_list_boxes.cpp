// Every box where a list of lots is typed reads each item whole, as the id
// boxes read an id: an item that is no whole id is refused by name and the
// box stays open; nothing is stored from the list.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/DisplayForms.h"
#include "cad/PlanForms.h"
#include "cad/SheetForms.h"
#include "compute/Lot.h"
#include "compute/SpecialLotDef.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Format.h"

namespace {

class IdListBoxes : public ::testing::Test {
protected:
    IdListBoxes() {
        SetWorkspace(&m_workspace);
        SetMapObj(&m_store);
        for (int32_t number : {1, 2, 3, 9, 20}) {
            auto* lot = new Lot(number);
            lot->SetRoute("A,B,C,A");
            m_store.AddLot(lot);
        }
    }
    ~IdListBoxes() override {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    // One list box: types `text` into it and presses its OK; true when the
    // form took the list (it closed, or stored it).
    struct Box {
        const char* name;
        bool signedItems;  // "-4": a lot left out
        std::function<bool(const std::string& text)> ok;
    };
    std::vector<Box> Boxes() {
        return {
            {"Edit CP Number & Lot", false,
             [](const std::string& text) {
                 EditCpForm form;
                 form.cpNumber = "C1";
                 form.Open();
                 form.lotsEdit = text;
                 const bool took = form.OnOk() == FormClose::Ok;
                 EXPECT_EQ(form.selectLots, !took);
                 EXPECT_EQ(form.lots, took ? text : "");
                 return took;
             }},
            {"Export Lots Within This range", false,
             [](const std::string& text) {
                 LotRangeForm form;
                 form.m_lots = text;
                 form.m_saveAs = "out";
                 LotRangeForm::Field focus = LotRangeForm::Field::None;
                 const bool took = form.Ok(focus);
                 EXPECT_EQ(focus, took ? LotRangeForm::Field::None : LotRangeForm::Field::Lots);
                 return took;
             }},
            {"New Plan Sheet", false,
             [](const std::string& text) {
                 NewPlanSheetForm form;
                 form.Open();
                 form.nameEdit = "S1";
                 form.scaleEdit = "1000";
                 form.OnAutoCentreClicked(true);
                 form.lotEdit = text;
                 const bool took = form.OnOk() == FormClose::Ok;
                 EXPECT_EQ(form.fault, took ? NewPlanSheetForm::Box::None
                                            : NewPlanSheetForm::Box::LotList);
                 EXPECT_EQ(form.lotList, took ? text : "");
                 return took;
             }},
            {"Special Lot", true,
             [this](const std::string& text) {
                 m_store.FindLot(20)->DeleteSpecialLot();
                 SpecialLotForm form;
                 form.m_lotText = "20";
                 form.m_lotListText = text;
                 form.OnDone();
                 const bool took = m_store.FindLot(20)->GetSpecialLot() != nullptr;
                 if (!took) {
                     EXPECT_EQ(form.m_focus, SpecialLotForm::kLotList);
                 }
                 return took;
             }},
        };
    }

    Workspace m_workspace;
    MapObj m_store;
};

TEST_F(IdListBoxes, EveryItemIsAWholeIdOrTheListIsRefusedNamingIt) {
    const struct {
        const char* text;
        const char* bad;  // the item named; null when the list is taken
    } cases[] = {
        {"1-3,9", nullptr},
        {" 3 , 1 ", nullptr},
        {"3-1", nullptr},
        {"4294967297", "4294967297"},
        {"1e2", "1e2"},
        {"abc", "abc"},
        {"2,xyz", "xyz"},
        {"0", "0"},
        {"1.5", "1.5"},
        {"+7", "+7"},
        {"3x", "3x"},
        {"12 5", "12 5"},
        {"1000000000", "1000000000"},
        {"1-2x", "1-2x"},
        {"1-", "1-"},
        {"1-200000", "1-200000"},
        {"- 1", "- 1"},
        {"--1", "--1"},
    };
    for (const Box& box : Boxes()) {
        SCOPED_TRACE(box.name);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            FakeMessageService messages;
            EXPECT_EQ(box.ok(c.text), c.bad == nullptr);
            EXPECT_EQ(messages.Texts(), c.bad ? std::vector<std::string>{"Invalid ID : " +
                                                                         std::string(c.bad) + " !"}
                                              : std::vector<std::string>{});
        }
        // A minus is a lot left out only where the box takes one.
        FakeMessageService messages;
        EXPECT_EQ(box.ok("1,-3"), box.signedItems);
        EXPECT_EQ(messages.Texts(), box.signedItems ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"Invalid ID : -3 !"});
    }
}

// The plan's lots name lots of the job: one it does not hold is named and
// the plan keeps what it had.
TEST_F(IdListBoxes, EditCpNamesALotTheJobDoesNotHold) {
    for (const char* text : {"999999999", "1-3,5"}) {
        SCOPED_TRACE(text);
        FakeMessageService messages;
        EditCpForm form;
        form.cpNumber = "C1";
        form.lots = "9";
        form.Open();
        form.lotsEdit = text;
        EXPECT_EQ(form.OnOk(), FormClose::Stay);
        EXPECT_TRUE(form.selectLots);
        EXPECT_EQ(form.lots, "9");
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{Format(
                                        "Lot %s Not Found !", text[0] == '9' ? "999999999" : "5")});
    }
}

}  // namespace
