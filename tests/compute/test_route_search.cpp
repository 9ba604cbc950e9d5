// "Search Route ": the definitions whose route passes through a station,
// row formats and order, ranges, direct-line ends and the warning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/RouteSearch.h"
#include "compute/Traverse.h"
#include "route_job_builder.h"

namespace {

class RouteSearchTest : public RouteJob {
protected:
    // The route is set before the definition is filed. The same pointer comes back, so a test can
    // go on changing a definition that is already in the job.
    template <class T>
    T* Define(T* definition, const std::string& route) {
        definition->SetRoute(route);
        definition->AddToJob();
        return definition;
    }
    std::vector<std::string> Search(const std::string& station) {
        return SearchRoutesThrough(*m_store, station);
    }
};

// The definitions are filed in nearly the reverse of the expected order, so rows in filing order
// would fail. Kinds come out as T, C, L, DL, B, and lot 3 precedes lot 12 because lots go by
// number; text order would put 12 first. Kind and name together fill eleven columns with the name
// at the right: T, nine blanks and 2, or DL, seven blanks and D1.
TEST_F(RouteSearchTest, RowsOfEveryKindInCollectionOrder) {
    Define(new Block("B1"), "5,6,7,5");
    Define(new DirectLine("D1"), "4,5");
    Define(new Lot(12), "5,8,9,5");
    Define(new Lot(3), "1,2,5,1");
    Define(new CoordConnection("C1"), "9,5");
    Define(new Traverse("2"), "1,5,1");
    Define(new Traverse("1"), "1,2,3");  // not through 5
    EXPECT_EQ(Search("5"), (std::vector<std::string>{
                               "T         2 : 1,5,1",
                               "C        C1 : 9,5",
                               "L         3 : 1,2,5,1",
                               "L        12 : 5,8,9,5",
                               "DL       D1 : 4,5",
                               "B        B1 : 5,6,7,5",
                           }));
}

TEST_F(RouteSearchTest, NamesCompareExactlyAndRangesExpand) {
    Define(new Lot(1), "5-9");
    // These names contain the digit 5 but none of them is station 5, so the last search of this
    // test finds lot 1 alone, through its range.
    Define(new Lot(2), "15,50,A5");
    Define(new Traverse("T"), "a,b");
    EXPECT_EQ(Search("7"), std::vector<std::string>{"L         1 : 5-9"});
    EXPECT_EQ(Search("A"), std::vector<std::string>{});
    EXPECT_EQ(Search("a"), std::vector<std::string>{"T         T : a,b"});
    // One row for a route that passes a station twice.
    EXPECT_EQ(Search("5").size(), 1u);
}

TEST_F(RouteSearchTest, DirectLineFoundByItsEndStations) {
    DirectLine* line = Define(new DirectLine("7"), "20,21");
    line->SetFromStation("20");
    line->SetToStation("30");
    // Station 30 is not in the route 20,21 and matches through the to-station; the row still
    // prints the route as entered.
    EXPECT_EQ(Search("30"), std::vector<std::string>{"DL        7 : 20,21"});
    EXPECT_EQ(Search("21").size(), 1u);
}

TEST_F(RouteSearchTest, FormSearchWarnsWhenNothingFoundAndIgnoresEmptyText) {
    Define(new Traverse("1"), "1,2,3");
    RouteExtractForm form;
    EXPECT_EQ(form.OnSearch("2"), RouteExtractForm::Result::Found);
    EXPECT_EQ(form.m_rows.size(), 1u);
    EXPECT_TRUE(m_messages.m_calls.empty());

    EXPECT_EQ(form.OnSearch(""), RouteExtractForm::Result::EmptyStation);
    // The row found for station 2 must not linger after an empty entry.
    EXPECT_TRUE(form.m_rows.empty());
    EXPECT_TRUE(m_messages.m_calls.empty());

    EXPECT_EQ(form.OnSearch("99"), RouteExtractForm::Result::NotFound);
    EXPECT_TRUE(form.m_rows.empty());
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "No Route Found !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(m_messages.m_calls[0].buttons, MsgButtons::Ok);
}

TEST_F(RouteSearchTest, NoJobStoreFindsNothing) {
    SetMapObj(nullptr);
    RouteExtractForm form;
    EXPECT_EQ(form.OnSearch("1"), RouteExtractForm::Result::NotFound);
    // Registers the fixture's store again; m_store held it throughout, and only the registered
    // pointer was null.
    SetMapObj(m_store.get());
}

}  // namespace
