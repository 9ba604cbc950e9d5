#pragma once
// Feeding a drawing-window command its picks from a window test: each
// action runs when the frame waits for the next pick (none while a modal
// dialog is up), one a turn; a command still picking once the actions are
// used up is ended by Esc and counted as stuck.

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "cad/CadView.h"
#include "platform/qt/PickLoop.h"
#include "shell/MainFrame.h"
#include "shell/Menus.h"
#include "shell/Toolbars.h"

// Every command of the active window's menu bar and of the tool bars, as
// the frame built them.
inline std::set<int> ShownCommandIds(CMainFrame& frame) {
    std::set<int> ids;
    if (const std::vector<MenuItem>* menu = frame.ShownMenu())
        for (int id : MenuCommandIds(*menu)) ids.insert(id);
    for (int code : {kBarDisplay, kBarGeometry, kBarLine, kBarPoint, kBarText, kBarSketch})
        if (QToolBar* bar = frame.ToolBar(code))
            for (QAction* action : bar->actions())
                if (const int id = action->data().toInt(); id != 0) ids.insert(id);
    return ids;
}

// Runs `start` (which runs the command) while the actions are fed; true
// when the command did not get stuck. The actions left over stay in `left`.
// `patience` is how many 10 ms turns a command may wait with nothing to feed.
inline bool FeedPicks(CMainFrame& frame, const std::function<void()>& start,
                      std::vector<std::function<void()>> actions, size_t* left = nullptr,
                      int patience = 500) {
    auto queue = std::make_shared<std::deque<std::function<void()>>>(actions.begin(), actions.end());
    QTimer feeder;
    feeder.setInterval(10);
    int waited = 0;
    bool stuck = false;
    QObject::connect(&feeder, &QTimer::timeout, [&, queue] {
        if (QApplication::activeModalWidget()) return;
        if (!frame.Picking().IsPicking() || queue->empty()) {
            if (++waited > patience && frame.Picking().IsPicking()) {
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
    start();
    feeder.stop();
    if (left) *left = queue->size();
    return !stuck;
}

// The client pixel of a world point of the view.
inline QPoint ClientPixel(CCadView& view, double x, double y) {
    PainterPoint logical;
    view.WorldToScreen(x, y, logical);
    double dx = 0, dy = 0;
    view.GetMapping().ToDevice(logical.x, logical.y, dx, dy);
    return {static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))};
}
