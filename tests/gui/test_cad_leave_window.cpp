// A press on the menu bar while the drawing window waits in a step that
// ignores Esc (the pivot subdivision's rubber line, Mouse Rotate) through
// the real pick loop: the command ends at once with its figure taken away,
// the menu opens, and the program does not hang. A watchdog ends the test
// program should a loop spin, so a regression fails instead of hanging.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "cad/CadViewWidget.h"
#include "cad_pick_feeder.h"
#include "cad_window_support.h"
#include "drawing/CadCommand.h"
#include "drawing/GraphicContainer.h"
#include "drawing/SubdivisionCommands.h"
#include "plan/GraphicText.h"
#include "platform/qt/PickLoop.h"

namespace {

// Ends the program when the guarded work has not returned in time: a loop
// that spins without waiting runs no timer of the event loop.
class SpinWatchdog {
public:
    explicit SpinWatchdog(const char* what, std::chrono::seconds limit = std::chrono::seconds(60))
        : m_thread([this, what, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "%s: still running after %lld s, a loop spins\n", what,
                               static_cast<long long>(limit.count()));
                  std::abort();
              }
          }) {}
    ~SpinWatchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

class CadLeaveWindowTest : public CadWindowTest {
protected:
    // The title of a top menu of the frame's bar, its centre.
    QPoint MenuTitle(const QString& title, QMenu** menu) {
        QMenuBar* bar = m_frame.menuBar();
        for (QAction* action : bar->actions()) {
            if (action->text().remove('&') != title || !action->menu()) continue;
            *menu = action->menu();
            return bar->actionGeometry(action).center();
        }
        ADD_FAILURE() << "no menu " << title.toStdString();
        return {};
    }
    // Runs the command with the moves and then a press on the menu title:
    // true when it returned by itself (not ended by Esc); the menu shown.
    bool RunThenPressMenu(CadViewWidget& widget, const QString& title, std::vector<QPoint> moves,
                          const std::function<void()>& command, bool& menuShown) {
        QMenu* menu = nullptr;
        const QPoint at = MenuTitle(title, &menu);
        if (!menu) return false;
        menuShown = false;
        QObject::connect(menu, &QMenu::aboutToShow, [&] { menuShown = true; });
        std::vector<std::function<void()>> actions;
        for (const QPoint& p : moves) actions.push_back([&widget, p] { QTest::mouseMove(&widget, p); });
        actions.push_back([this, at] {
            QTest::mouseMove(m_frame.menuBar(), at);
            QTest::mousePress(m_frame.menuBar(), Qt::LeftButton, {}, at);
        });
        const int64_t asked = m_frame.Picking().PicksAsked();
        bool returned = false;
        {
            PickLoop::CommandScope scope(m_frame.Picking());
            returned = FeedPicks(m_frame, command, actions);
        }
        // A move a turn and the press: nothing asked without waiting.
        EXPECT_LE(m_frame.Picking().PicksAsked() - asked, static_cast<int64_t>(moves.size()) + 3);
        QApplication::processEvents();
        if (menu->isVisible()) menu->hide();
        QTest::mouseRelease(m_frame.menuBar(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        return returned;
    }
};

TEST_F(CadLeaveWindowTest, APressOnTheMenuBarEndsThePivotRubberLine) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    const ViewWindow& shown = view.GetWorldWindow();
    const double w = shown.xMax - shown.xMin, h = shown.yMax - shown.yMin;
    const double x0 = shown.xMin + 0.3 * w, y0 = shown.yMin + 0.3 * h;
    const SetOutBoundary lot = {{x0, y0, 0},
                                {x0 + 0.3 * w, y0, 0},
                                {x0 + 0.3 * w, y0 + 0.3 * h, 0},
                                {x0, y0 + 0.3 * h, 0},
                                {x0, y0, 0}};
    const QImage before = widget->WindowImage();
    PivotSetOutCommand pivot(lot, 1.0);  // never within the tolerance
    int16_t result = -1;
    bool menuShown = false;
    {
        SpinWatchdog watchdog("the pivot rubber line");
        EXPECT_TRUE(RunThenPressMenu(
            *widget, QStringLiteral("Help"),
            {ClientPixel(view, x0 + 0.5 * w, y0 + 0.6 * h), ClientPixel(view, x0 + 0.6 * w, y0 + 0.4 * h)},
            [&] { result = RunCadCommand(pivot); }, menuShown));
    }
    EXPECT_EQ(result, kFailed);
    EXPECT_TRUE(menuShown) << "the press did not open the menu";
    EXPECT_TRUE(widget->WindowImage() == before) << "the rubber line is still on the window";
    EXPECT_EQ(view.GetFlags().rubberRasterMode, 0);
}

TEST_F(CadLeaveWindowTest, APressOnTheMenuBarEndsMouseRotate) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    const ViewWindow& shown = view.GetWorldWindow();
    const double cx = (shown.xMin + shown.xMax) / 2, cy = (shown.yMin + shown.yMax) / 2;
    GraphicText text;
    text.SetText("ROTATE ME");
    text.SetHeight(3.0f);
    text.SetPosition(cx, cy);
    const double angle = text.GetAngle();
    const QImage before = widget->WindowImage();
    int16_t result = -1;
    bool menuShown = false;
    {
        SpinWatchdog watchdog("Mouse Rotate");
        EXPECT_TRUE(RunThenPressMenu(
            *widget, QStringLiteral("Window"),
            {ClientPixel(view, cx + 20, cy + 20), ClientPixel(view, cx + 30, cy - 10),
             ClientPixel(view, cx - 10, cy + 30)},
            [&] { result = view.MouseRotateText(text); }, menuShown));
    }
    EXPECT_EQ(result, 2);
    EXPECT_EQ(text.GetAngle(), angle);
    EXPECT_TRUE(menuShown) << "the press did not open the menu";
    EXPECT_EQ(view.GetModeLetter(), 0);
    EXPECT_TRUE(widget->WindowImage() == before) << "the turned text is left on the window";
}

}  // namespace
