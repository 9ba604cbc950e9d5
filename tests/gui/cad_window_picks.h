#pragma once
// Driving a drawing window's modal picks from a window test, checking as it
// goes: every action used and the command run.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "cad_pick_feeder.h"

// The client pixel of a world point.
inline QPoint ClientPixelOf(CCadView& view, double x, double y) { return ClientPixel(view, x, y); }

// Runs the command; each action runs when the frame waits for the next
// pick, one event each. A command left waiting is ended by Esc and `stuck`
// set.
inline void RunCommandWithPicks(CMainFrame& frame, int id, std::vector<std::function<void()>> actions,
                                bool& stuck) {
    size_t left = 0;
    if (!FeedPicks(frame, [&] { EXPECT_TRUE(frame.RunCommand(id)) << id; }, std::move(actions), &left))
        stuck = true;
    EXPECT_EQ(left, 0u) << id;
}
