// The room of a 37-character, two-line stroke-font block that plan tables
// size their bands with, answered by every drawing view.

#include <gtest/gtest.h>

#include <memory>

#include "output/OutputDevice.h"

#include "support/RecordingDrawingView.h"
#include "test_font_fixture.h"

namespace {

class StrokeTextExtentTest : public StrokeFontTest {};

TEST_F(StrokeTextExtentTest, AddsThirtySevenAdvancesOfAAndTwoSizesAtThePlanScale) {
    struct Case {
        int16_t scale;  // 0: no drawing window
        uint16_t height;
        double dx;
        double dy;
    };
    // "A" advances 1 glyph unit; the size is height x scale / 1000.
    const Case cases[] = {{0, 2, 74.0, 4.0}, {1000, 3, 111.0, 6.0}, {500, 2, 37.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        std::unique_ptr<RecordingDrawingView> view;
        if (c.scale) view = std::make_unique<RecordingDrawingView>(c.scale);
        Font().SetSizeAndAngle(5.0, 1.0, 14);
        double x = 10.0;
        double y = 20.0;
        TheDrawingView().AddStrokeTextExtent(c.height, x, y);
        EXPECT_DOUBLE_EQ(x, 10.0 + c.dx);
        EXPECT_DOUBLE_EQ(y, 20.0 + c.dy);
        // The font is left at the height, upright, aligned 0.
        EXPECT_DOUBLE_EQ(Font().GetSize(), c.dy / 2.0);
        EXPECT_EQ(Font().GetAngle(), 0.0);
        EXPECT_EQ(Font().GetAlignment(), 0);
    }
}

}  // namespace
