// The whole-row walks of the field-book grid on the scripted grid.

#include <gtest/gtest.h>

#include "entry_grid_fixture.h"
#include "fb_row_walks.h"
#include "platform/GridFake.h"

namespace {

class FakeWalkDriver : public FBWalkDriver {
public:
    GridEngine& Engine() override { return m_grid; }
    int Type(const std::string& text, int popupItem) override {
        const size_t before = m_grid.PopupsShown().size();
        m_grid.ChoosePopupItem(popupItem);
        m_grid.Type(text);
        m_grid.ClearPopupAnswers();
        return static_cast<int>(m_grid.PopupsShown().size() - before);
    }

    FakeGrid m_grid;
};

TEST(FBRowWalks, EveryWalkStoresWhatWasTypedAndChosen) {
    for (const FBRowWalk& walk : FBRowWalks()) {
        SCOPED_TRACE(WalkName(walk));
        FakeWalkDriver driver;
        EXPECT_EQ(RunFBRowWalk(driver, walk), ExpectedWalk(walk));
        // The next row starts at the stored row's To.
        EXPECT_EQ(driver.m_grid.GetCurrentRow(), 1);
        EXPECT_EQ(driver.m_grid.GetCurrentCol(), 0);
    }
}

// The same walks on the last row of a book of 40 lines, continued three legs
// past it by keys alone: every leg is stored as typed and the entry waits on
// the next row's From.
TEST(FBRowWalks, OnTheLastRowOfFortyLinesEachWalkRunsOnForThreeLegs) {
    for (const FBRowWalk& walk : FBRowWalks()) {
        SCOPED_TRACE(WalkName(walk));
        FakeWalkDriver driver;
        FBWalkResult expected = ExpectedWalk(walk);
        expected.legs = ExpectedLegs(walk, 3);
        EXPECT_EQ(RunFBRowWalk(driver, walk, 40, 3), expected);
        EXPECT_EQ(driver.m_grid.GetCurrentRow(), 44);
        EXPECT_EQ(driver.m_grid.GetCurrentCol(), 0);
        EXPECT_EQ(driver.m_grid.GetNumberRows(), 45);
    }
}

}  // namespace
