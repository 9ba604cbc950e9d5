#pragma once
// A drawing-window fixture for the commands of the Text bar and its menus:
// the stroke font loaded as at start-up, and each command run from its menu
// item or button while the mouse and key steps are fed.

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <vector>

#include "cad_pick_feeder.h"
#include "cad_window_support.h"
#include "plan/TextDrv.h"
#include "shell/Toolbars.h"

class CadTextBarWindowTest : public CadWindowTest {
protected:
    CadTextBarWindowTest() { EXPECT_EQ(m_session.m_workspace.GetTextDrv().LoadFontFile(), 1); }

    // Runs the menu item or Text bar button of `id` while the picks are fed.
    void Run(int id, std::vector<std::function<void()>> picks) {
        m_frame.UpdateCommandStates();
        QAction* action = m_frame.MenuAction(id);
        if (!action)
            if (QToolBar* bar = m_frame.ToolBar(kBarText))
                for (QAction* button : bar->actions())
                    if (button->data().toInt() == id) action = button;
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(action->isEnabled()) << id;
        size_t left = 0;
        EXPECT_TRUE(FeedPicks(m_frame, [action] { action->trigger(); }, std::move(picks), &left)) << id;
        EXPECT_EQ(left, 0u) << id;
        QApplication::processEvents();
    }
    std::function<void()> ClickAt(QPoint pixel, Qt::MouseButton button = Qt::LeftButton) {
        return [this, pixel, button] { QTest::mouseClick(m_widget, button, {}, pixel); };
    }
    QPoint Pixel(double x, double y) { return ClientPixel(m_widget->View(), x, y); }

    CadViewWidget* m_widget = nullptr;
};
