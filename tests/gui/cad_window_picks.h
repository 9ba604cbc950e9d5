#pragma once
// Driving a drawing window's modal picks from a window test: the client
// pixel of a world point, and a command run with one action each time the
// frame waits for the next pick.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "cad/CadView.h"
#include "platform/qt/PickLoop.h"
#include "shell/MainFrame.h"

// The client pixel of a world point.
inline QPoint ClientPixelOf(CCadView& view, double x, double y) {
    PainterPoint logical;
    view.WorldToScreen(x, y, logical);
    double dx = 0, dy = 0;
    view.GetMapping().ToDevice(logical.x, logical.y, dx, dy);
    return {static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))};
}

// Runs the command; each action runs when the frame waits for the next
// pick, one event each. A command left waiting is ended by Esc and `stuck`
// set.
inline void RunCommandWithPicks(CMainFrame& frame, int id, std::vector<std::function<void()>> actions,
                                bool& stuck) {
    auto queue = std::make_shared<std::deque<std::function<void()>>>(actions.begin(), actions.end());
    QTimer feeder;
    feeder.setInterval(10);
    int waited = 0;
    QObject::connect(&feeder, &QTimer::timeout, [&, queue] {
        if (!frame.Picking().IsPicking() || queue->empty()) {
            if (++waited > 500 && frame.Picking().IsPicking()) {
                stuck = true;
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &frame,
                                Qt::Key_Escape);
            }
            return;
        }
        auto action = queue->front();
        queue->pop_front();
        action();
    });
    feeder.start();
    EXPECT_TRUE(frame.RunCommand(id)) << id;
    feeder.stop();
    EXPECT_TRUE(queue->empty()) << id;
}
