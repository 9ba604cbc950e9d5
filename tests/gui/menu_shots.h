#pragma once
// Pictures of the frame's menu bar for window tests.

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

#include "shell/MainFrame.h"
#include "test_pictures.h"

// The menu bar with every popup of it opened below, side by side.
inline void SaveMenuShot(CMainFrame& frame, const char* name) {
    std::vector<QPixmap> popups;
    int width = 0, height = 0;
    for (QAction* action : frame.menuBar()->actions()) {
        QMenu* menu = action->menu();
        if (!menu) continue;
        menu->ensurePolished();
        menu->resize(menu->sizeHint());
        popups.push_back(menu->grab());
        width += popups.back().width() + 4;
        height = std::max(height, popups.back().height());
    }
    const QPixmap bar = frame.menuBar()->grab();
    QPixmap shot(std::max(width, bar.width()), bar.height() + height + 4);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, bar);
    int x = 0;
    for (const QPixmap& popup : popups) {
        painter.drawPixmap(x, bar.height() + 4, popup);
        x += popup.width() + 4;
    }
    painter.end();
    SaveShotAs(shot, name);
}
