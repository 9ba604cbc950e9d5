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

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <atomic>
#include <map>
#include <set>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "cad/CadMenus.h"
#include "cad/CadViewWidget.h"
#include "cad_pick_feeder.h"
#include "cad_text_bar_window.h"
#include "cad_window_support.h"
#include "drawing/CadCommand.h"
#include "drawing/ContainerFactory.h"
#include "drawing/PlanRect.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "drawing/GraphicContainer.h"
#include "drawing/SubdivisionCommands.h"
#include "plan/GraphicText.h"
#include "platform/qt/PickLoop.h"
#include "shell/Menus.h"
#include "shell/Toolbars.h"
#include "support/DrawingBuilder.h"

namespace {

// Ends the program when the guarded work has not returned in time: a loop
// that spins without waiting runs no timer of the event loop.
class SpinWatchdog {
public:
    // The watch thread starts inside the initialiser list and uses the mutex, the condition
    // variable and the flag at once, which works because m_thread is declared after them and so is
    // built last. `what` is kept as a bare pointer and must outlive the object; the callers pass
    // string literals.
    explicit SpinWatchdog(const char* what, std::chrono::seconds limit = std::chrono::seconds(60))
        : m_thread([this, what, limit] {
              // wait_for gives this lock up while it sleeps, so the destructor can take the mutex
              // to set the flag.
              std::unique_lock lock(m_mutex);
              // The predicate is read before sleeping and after each wake-up, so a finish
              // announced before the thread got here is seen and a spurious wake-up does not end
              // the wait. The result is false when the limit has passed with the flag still unset.
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "%s: still running after %lld s, a loop spins\n", what,
                               static_cast<long long>(limit.count()));
                  // The stuck code runs on another thread and cannot be made to return from here,
                  // so the whole process is ended; the message on stderr tells which step it was.
                  std::abort();
              }
          }) {}
    // Ends the watch when the guarded block is left: flag, wake-up, then join, so the thread is
    // gone before the members it reads are destroyed.
    ~SpinWatchdog() {
        {
            // Setting the flag under the mutex keeps the change from falling between the thread's
            // check of the predicate and its going to sleep, where the notification would be lost.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        // A std::thread destroyed while still joinable calls std::terminate, so the join is needed
        // even though the thread has nothing left to do.
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Keep this the last member: members are built in the order of declaration, and the thread
    // uses the three above as soon as it runs.
    std::thread m_thread;
};

// Holds the steps shared by the tests that leave a waiting command through the menu bar: find the
// title, feed moves and the press to the pick loop, then close the menu again.
class CadLeaveWindowTest : public CadWindowTest {
protected:
    // The title of a top menu of the frame's bar, its centre.
    QPoint MenuTitle(const QString& title, QMenu** menu) {
        QMenuBar* bar = m_frame.menuBar();
        for (QAction* action : bar->actions()) {
            // The mnemonic mark is taken out before comparing, so "&Help" matches "Help". Entries
            // of the bar without a menu are passed over.
            if (action->text().remove('&') != title || !action->menu()) continue;
            *menu = action->menu();
            return bar->actionGeometry(action).center();
        }
        // On a miss `menu` is left as the caller set it; RunThenPressMenu starts it at null and
        // gives up on that.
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
        // The signal is watched rather than the menu's visibility afterwards, so a menu that
        // opened and closed again still counts as shown.
        QObject::connect(menu, &QMenu::aboutToShow, [&] { menuShown = true; });
        std::vector<std::function<void()>> actions;
        // Each move is an action of its own, so the waiting command gets them one by one; `p` is
        // copied because the loop variable is gone when the action runs.
        for (const QPoint& p : moves) actions.push_back([&widget, p] { QTest::mouseMove(&widget, p); });
        // The last action presses without releasing. The release follows once the command has
        // returned and the menu is hidden, so the press alone has to end the command.
        actions.push_back([this, at] {
            QTest::mouseMove(m_frame.menuBar(), at);
            QTest::mousePress(m_frame.menuBar(), Qt::LeftButton, {}, at);
        });
        // The counter runs on over the life of the frame's picker, so the difference from this
        // value is what belongs to this command.
        const int64_t asked = m_frame.Picking().PicksAsked();
        bool returned = false;
        {
            PickLoop::CommandScope scope(m_frame.Picking());
            returned = FeedPicks(m_frame, command, actions);
        }
        // A move a turn and the press: nothing asked without waiting.
        EXPECT_LE(m_frame.Picking().PicksAsked() - asked, static_cast<int64_t>(moves.size()) + 3);
        QApplication::processEvents();
        // An open popup would take the mouse events that follow, so it is hidden before the
        // release is sent to the bar.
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
    // The lot and the mouse positions are fractions of the shown window, so they land inside it
    // whatever part of the sample is displayed.
    const double w = shown.xMax - shown.xMin, h = shown.yMax - shown.yMin;
    const double x0 = shown.xMin + 0.3 * w, y0 = shown.yMin + 0.3 * h;
    // A rectangle from 0.3 to 0.6 of the window in both directions; the first corner is repeated
    // as the fifth point to close the ring.
    const SetOutBoundary lot = {{x0, y0, 0},
                                {x0 + 0.3 * w, y0, 0},
                                {x0 + 0.3 * w, y0 + 0.3 * h, 0},
                                {x0, y0 + 0.3 * h, 0},
                                {x0, y0, 0}};
    // Taken before the command draws anything, as the picture the window has to return to.
    const QImage before = widget->WindowImage();
    PivotSetOutCommand pivot(lot, 1.0);  // never within the tolerance
    int16_t result = -1;
    bool menuShown = false;
    {
        // The inner block limits the watch to the command: the watchdog is joined at its end,
        // before the results are checked.
        SpinWatchdog watchdog("the pivot rubber line");
        EXPECT_TRUE(RunThenPressMenu(
            *widget, QStringLiteral("Help"),
            {ClientPixel(view, x0 + 0.5 * w, y0 + 0.6 * h), ClientPixel(view, x0 + 0.6 * w, y0 + 0.4 * h)},
            [&] { result = RunCadCommand(pivot); }, menuShown));
    }
    EXPECT_EQ(result, kFailed);
    EXPECT_TRUE(menuShown) << "the press did not open the menu";
    EXPECT_TRUE(widget->WindowImage() == before) << "the rubber line is still on the window";
    // The picture may already be right while the view still holds its rubber line mode, which
    // would affect later drawing, so the flag is checked as well.
    EXPECT_EQ(view.GetFlags().rubberRasterMode, 0);
}

TEST_F(CadLeaveWindowTest, APressOnTheMenuBarEndsMouseRotate) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    const ViewWindow& shown = view.GetWorldWindow();
    const double cx = (shown.xMin + shown.xMax) / 2, cy = (shown.yMin + shown.yMax) / 2;
    // This text is a local object that is not added to the drawing, so the picture taken below
    // does not contain it and a single pixel of it left behind makes the last comparison fail.
    GraphicText text;
    text.SetText("ROTATE ME");
    text.SetHeight(3.0f);
    text.SetPosition(cx, cy);
    // Kept to be compared exactly at the end: the moves turn the text on the screen, but a command
    // that is broken off must leave the stored angle untouched.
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

// ---- One command at a time

class CadOneCommandWindowTest : public CadTextBarWindowTest {
protected:
    // The move id serves twice: to find the button through its action's data, and as the command
    // id given to Run.
    static constexpr int kMoveButton = 686;
    static constexpr int kTextInputMenu = 32840;
    static constexpr int kCutMenu = 57635;

    // A text to move, in the middle of the window the view shows.
    static GraphicText* TextInTheMiddle(CCadView& view) {
        GraphicContainer* drawing = view.GetGraphicContainer();
        // The middle is worked out from the window shown at the time of the call, so a later zoom
        // or pan no longer has the text at its centre.
        const ViewWindow& shown = view.GetWorldWindow();
        DrawingBuilder build(*drawing);
        GraphicText* text =
            build.Text("MOVE ME", (shown.xMin + shown.xMax) / 2, (shown.yMin + shown.yMax) / 2, 4.0f);
        // Brings the text's extent up to date with the position and height just given.
        text->UpdateExtent();
        return text;
    }
    // The button of `id` on the bar of `code`.
    QToolButton* Button(int code, int id) {
        // Buttons are found by the command id stored in their action's data. A missing bar, an
        // unknown id or a widget of another kind gives null, which the tests check before
        // clicking.
        QToolBar* bar = m_frame.ToolBar(code);
        if (!bar) return nullptr;
        for (QAction* action : bar->actions())
            if (action->data().toInt() == id) return qobject_cast<QToolButton*>(bar->widgetForAction(action));
        return nullptr;
    }
    // A click on the button as the window system hands it over: press and
    // release together, both read by the loop that waits.
    static std::function<void()> PressAndRelease(QToolButton* button) {
        return [button] {
            QTest::mousePress(button, Qt::LeftButton);
            QTest::mouseRelease(button, Qt::LeftButton);
        };
    }
    std::function<void()> MoveTo(QPoint pixel) {
        // The pixel is copied, but m_widget is read when the move is played, so it must by then be
        // the window that the command works in.
        return [this, pixel] { QTest::mouseMove(m_widget, pixel); };
    }
    // A plan of Format A at 1:1000 round the sample's stations, opened from
    // the Level dialog's Plan list: its window.
    CadViewWidget* OpenPlanWindow() {
        auto* plan = dynamic_cast<Plan*>(CreateGraphicContainer("PLAN1", kDrawingWindowPlan));
        if (!plan) return nullptr;
        // Start values above any real coordinate, so the first station with coordinates replaces
        // both. Just the lower left corner is sought, as the sheet has a fixed size.
        double minX = 1e18, minY = 1e18;
        for (const auto& [name, station] : theMapObj()->GetStations()) {
            double e = 0, n = 0;
            // A return of 0 means the station gave no coordinates; its zeros would otherwise drag
            // the minimum to the origin.
            if (station->GetCoordinates(e, n) == 0) continue;
            minX = std::min(minX, e), minY = std::min(minY, n);
        }
        plan->SetPlanType(kPlanFormatA);
        plan->SetScale(1000);
        // The sheet measures 450 by 393 ground units and starts 40 to the left of and 60 below the
        // lowest station coordinates, which leaves a margin round the stations.
        plan->SetSheetRect(MapRegion(minX - 40, minY - 60, minX + 410, minY + 333));
        // The choice has to be prepared before the command runs, since the dialog opens within
        // that command. m_ran then tells whether the dialog really came up.
        auto script = ChooseInLevelDialog(QStringLiteral("PLAN1"), nullptr, true);
        m_frame.RunCommand(kCmdWindowCad);
        EXPECT_TRUE(script->m_ran);
        QApplication::processEvents();
        return ActiveCad();
    }
    // Each command asked for while Zoom In waits for its first corner (as
    // its item or button does): it runs once Zoom In has ended, never
    // inside it. The commands are seen, not run.
    void EveryCommandWaitsForZoomIn(const std::set<int>& ids) {
        EveryCommandWaitsForZoomIn(ids, [this](int id) { return m_frame.RunCommand(id); });
    }
    // The same, each asked for by `ask` (its item, its key).
    void EveryCommandWaitsForZoomIn(const std::set<int>& ids, const std::function<bool(int)>& ask) {
        CommandTurns& turns = m_frame.Turns();
        // The real runner is kept for two uses: the wrapper below calls it for Zoom In, and it is
        // put back at the end.
        const CommandTurns::Runner run = turns.RunnerInUse();
        std::vector<std::pair<int, int>> ran;  // id, commands running then
        bool zoomStarted = false, zoomReturned = false;
        // The first call after a reset is Zoom In and goes to the real runner; each later one is
        // noted down and reported as handled. So a request made during Zoom In shows when it would
        // have run without having its effect on the drawing.
        turns.RunnerInUse() = [&](int id) {
            if (zoomStarted) {
                ran.emplace_back(id, turns.Running());
                EXPECT_TRUE(zoomReturned) << id << " ran inside Zoom In";
                return true;
            }
            zoomStarted = true;
            const bool handled = run(id);
            // Set once the real runner is back, so a command arriving while this is still false
            // was started from within Zoom In.
            zoomReturned = true;
            return handled;
        };
        for (int id : ids) {
            SCOPED_TRACE(id);
            ran.clear();
            // Both flags go back for each id; otherwise the wrapper would take the next Zoom In
            // for a waiting command and just note it down.
            zoomStarted = zoomReturned = false;
            bool asked = false;
            size_t left = 0;
            // Zoom In waits for its first corner and is fed one action, the request itself. No
            // corner and no Esc are given, so it is the request that has to end it.
            EXPECT_TRUE(FeedPicks(m_frame, [this] { m_frame.RunCommand(kCadButtonZoomIn); },
                                  {[&] {
                                      asked = ask(id);
                                      // Checked right after asking, while Zoom In is still on the
                                      // stack: the request may be accepted but must not have run
                                      // yet.
                                      EXPECT_TRUE(ran.empty());
                                  }},
                                  &left));
            EXPECT_EQ(left, 0u);
            EXPECT_TRUE(asked);
            EXPECT_TRUE(zoomReturned);
            ASSERT_EQ(ran.size(), 1u) << "the command did not run once";
            EXPECT_EQ(ran[0].first, id);
            // The number of commands running as this one started. 1 is the command alone; Zoom In
            // still being active would make it 2.
            EXPECT_EQ(ran[0].second, 1);
            EXPECT_EQ(turns.Running(), 0);
            EXPECT_FALSE(m_frame.Picking().IsPicking());
            // Stops at the first id that fails, since a command left waiting would make the ids
            // after it fail too.
            if (HasFailure()) break;
        }
        turns.RunnerInUse() = run;
    }
};

TEST_F(CadOneCommandWindowTest, EveryCommandOfTheDrawingAndPlanWindowsWaitsForTheRunningOne) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    const std::set<int> drawing = ShownCommandIds(m_frame);
    // A lower bound, so that a menu read wrongly or nearly empty does not pass as a complete
    // sweep.
    ASSERT_GT(drawing.size(), 200u);
    EveryCommandWaitsForZoomIn(drawing);
    // The plan window's menu.
    m_widget = OpenPlanWindow();
    ASSERT_NE(m_widget, nullptr);
    ASSERT_EQ(m_frame.ShownMenu(), &CadMenu218());
    std::set<int> plan = ShownCommandIds(m_frame);
    // Commands that the drawing window shares were swept above; what remains are those that only
    // the plan window shows.
    std::erase_if(plan, [&drawing](int id) { return drawing.count(id) != 0; });
    ASSERT_FALSE(plan.empty());
    EveryCommandWaitsForZoomIn(plan);
}

// Every accelerator of the menus the frame built, pressed while Zoom In
// waits: its command runs once Zoom In has ended, as its item does.
TEST_F(CadOneCommandWindowTest, EveryAcceleratorPressedDuringZoomInRunsItsCommandAfterIt) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    std::map<int, QKeySequence> keys;
    // Goes down into submenus and collects the leaves that have a shortcut, by command id. It is a
    // std::function taken by reference because it calls itself.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->menu()) walk(action->menu()->actions());
            else if (!action->shortcut().isEmpty()) keys[action->data().toInt()] = action->shortcut();
        }
    };
    walk(m_frame.menuBar()->actions());
    // Two commands known to have keys, checked so that a walk which finds too little fails here
    // instead of sweeping a short list.
    for (int id : {int(kCadSave), kCutMenu}) ASSERT_EQ(keys.count(id), 1u) << id;
    std::set<int> ids;
    for (const auto& [id, key] : keys) ids.insert(id);
    EveryCommandWaitsForZoomIn(ids, [&](int id) {
        // Sending the keys to the drawing window needs it to have the focus, as it would when a
        // user types during Zoom In.
        m_widget->setFocus();
        QTest::keySequence(m_widget, keys[id]);
        // A key press reports nothing back, so this says "asked" regardless; the proof is the
        // wrapper's record of the command having run once.
        return true;
    });
}

// Create Text ended by a button: the typed text goes from the window with
// the command, as it is not in the drawing.
TEST_F(CadOneCommandWindowTest, AButtonPressedWhileATextIsTypedTakesTheTypedTextAway) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CCadView& view = m_widget->View();
    QToolButton* move = Button(kBarText, kMoveButton);
    ASSERT_NE(move, nullptr);
    m_widget->View().OnPlotAll();
    QApplication::processEvents();
    const QImage before = m_widget->WindowImage();
    const QPoint anchor(m_widget->width() / 3, m_widget->height() / 3);
    Run(kTextInputMenu, {ClickAt(anchor)});
    // The click has placed the text and the command has returned, yet the view stays in typing
    // mode. That is why the keys below go straight to the widget and not through FeedPicks.
    ASSERT_EQ(view.GetFlags().edit, 1);
    QTest::keyClicks(m_widget, QStringLiteral("ABC"));
    QApplication::processEvents();
    ASSERT_EQ(view.GetTextState().typed, "ABC");
    // Makes sure the letters were visible at all; without this the final comparison could pass
    // with nothing ever drawn.
    ASSERT_FALSE(before == m_widget->WindowImage());
    size_t left = 0;
    // Move is pressed while the text is being typed and then waits for a pick of its own, which
    // the Esc ends.
    EXPECT_TRUE(FeedPicks(m_frame, [&] { move->click(); }, {[this] { QTest::keyClick(m_widget, Qt::Key_Escape); }},
                          &left));
    QApplication::processEvents();
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(view.GetFlags().edit, 0);
    EXPECT_TRUE(view.GetTextState().typed.empty());
    const QImage after = m_widget->WindowImage();
    // Counting pixels instead of comparing whole pictures lets a failure show how much was left
    // behind.
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) differing += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(differing, 0) << "the typed text is left on the window";
}

TEST_F(CadOneCommandWindowTest, RegeneratePressedDuringZoomInTakesTheBoxAwayFirst) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    QToolButton* zoomIn = Button(kBarDisplay, kCadButtonZoomIn);
    QToolButton* regenerate = Button(kBarDisplay, kCadButtonRegenerate);
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_NE(regenerate, nullptr);
    const QPoint corner(m_widget->width() / 4, m_widget->height() / 4);
    size_t left = 0;
    int regenerated = 0;
    // Told of each command's start and end with the number then running; only starts of Regenerate
    // are counted here.
    m_frame.Turns().SetWatcher([&](int id, bool started, int running) {
        if (id == kCadButtonRegenerate && started) {
            ++regenerated;
            EXPECT_EQ(running, 1) << "Regenerate ran inside Zoom In";
        }
    });
    // The first click fixes a corner and the two moves stretch the box, so a box is on the screen
    // when Regenerate is pressed.
    EXPECT_TRUE(FeedPicks(m_frame, [&] { zoomIn->click(); },
                          {ClickAt(corner), MoveTo(corner + QPoint(150, 100)), MoveTo(corner + QPoint(200, 120)),
                           PressAndRelease(regenerate)},
                          &left));
    // The watcher refers to locals of this test and is taken off before the later click, which
    // would otherwise be counted too.
    m_frame.Turns().SetWatcher(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(regenerated, 1);
    EXPECT_FALSE(m_frame.Picking().IsPicking());
    const QImage after = m_widget->WindowImage();
    // The picture of Regenerate alone.
    regenerate->click();
    QApplication::processEvents();
    EXPECT_TRUE(after == m_widget->WindowImage()) << "Zoom In's box is left on the new picture";
}

TEST_F(CadOneCommandWindowTest, ACommandThatPicksPressedDuringPanGetsItsOwnPicks) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CCadView& view = m_widget->View();
    QToolButton* pan = Button(kBarDisplay, kCadButtonPan);
    QToolButton* zoomIn = Button(kBarDisplay, kCadButtonZoomIn);
    ASSERT_NE(pan, nullptr);
    ASSERT_NE(zoomIn, nullptr);
    const double wideBefore = view.GetViewClipRect().GetRight() - view.GetViewClipRect().GetLeft();
    const QPoint a(m_widget->width() / 3, m_widget->height() / 3);
    // The box spans a sixth of the window each way. In a window 600 pixels wide it runs from 200
    // to 300, so the zoom should leave about a sixth of the width; the check at the end asks for
    // less than half.
    const QPoint b = a + QPoint(m_widget->width() / 6, m_widget->height() / 6);
    size_t left = 0;
    // Zoom In pressed while Pan waits; its box then drawn by two clicks,
    // and its repeat ended by the right button.
    EXPECT_TRUE(FeedPicks(m_frame, [&] { pan->click(); },
                          {PressAndRelease(zoomIn), ClickAt(a), MoveTo(b), ClickAt(b), ClickAt(a, Qt::RightButton)},
                          &left));
    QApplication::processEvents();
    EXPECT_EQ(left, 0u) << "Zoom In took no picks: the press was lost";
    const double wideAfter = view.GetViewClipRect().GetRight() - view.GetViewClipRect().GetLeft();
    EXPECT_LT(wideAfter, wideBefore / 2) << "not zoomed in";
}

TEST_F(CadOneCommandWindowTest, ZoomOutPressedDuringTextMoveShowsTheTextWhereItStays) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CCadView& view = m_widget->View();
    GraphicContainer* drawing = view.GetGraphicContainer();
    ASSERT_NE(drawing, nullptr);
    GraphicText* text = TextInTheMiddle(view);
    QToolButton* zoomOut = Button(kBarDisplay, kCadButtonZoomOut);
    ASSERT_NE(zoomOut, nullptr);
    m_widget->View().OnPlotAll();
    QApplication::processEvents();
    const auto [tx, ty] = TextBoxCentre(*text);
    const QPoint on = Pixel(tx, ty);
    double x0 = 0, y0 = 0;
    text->GetPosition(x0, y0);
    // The text is picked up and dragged by 120 by 80 pixels without being put down, then Zoom Out
    // is pressed. The drag must leave no trace in the stored position or in the new picture.
    Run(kMoveButton, {ClickAt(on), MoveTo(on + QPoint(60, 40)), MoveTo(on + QPoint(120, 80)), PressAndRelease(zoomOut)});
    double x = 0, y = 0;
    text->GetPosition(x, y);
    // Compared exactly, since the position must not have been written at all; moving the text and
    // moving it back could leave a rounding difference.
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
    EXPECT_EQ(DrawingFaults(*drawing), std::vector<std::string>{});
    EXPECT_FALSE(m_frame.Picking().IsPicking());
    const QImage after = m_widget->WindowImage();
    // Back to the window before, then Zoom Out alone: the same picture.
    Button(kBarDisplay, kCadButtonPrevView)->click();
    QApplication::processEvents();
    zoomOut->click();
    QApplication::processEvents();
    const QImage alone = m_widget->WindowImage();
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) differing += after.pixel(x, y) != alone.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels differ from Zoom Out alone: the text is shown where it does not stay";
}

TEST_F(CadOneCommandWindowTest, APressOnAnotherDrawingWindowDuringTextMoveCleansUpTheFirst) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CadViewWidget* first = m_widget;
    CCadView& view = first->View();
    GraphicContainer* drawing = view.GetGraphicContainer();
    ASSERT_NE(drawing, nullptr);
    GraphicText* text = TextInTheMiddle(view);
    double cx = 0, cy = 0;
    text->GetPosition(cx, cy);
    // A second window beside it.
    CadViewWidget* second = OpenPlanWindow();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // The view widget sits directly in its MDI child window, and it is that child which the area
    // activates.
    auto* firstChild = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    auto* secondChild = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    ASSERT_NE(firstChild, nullptr);
    ASSERT_NE(secondChild, nullptr);
    // Tiling puts both windows in sight and changes their size, so the picture and the pixel of
    // the text are taken only after it.
    m_frame.MdiArea()->tileSubWindows();
    m_frame.MdiArea()->setActiveSubWindow(firstChild);
    QApplication::processEvents();
    view.OnPlotAll();
    QApplication::processEvents();
    const QImage tiled = first->WindowImage();
    const auto [tx, ty] = TextBoxCentre(*text);
    const QPoint on = ClientPixel(view, tx, ty);
    // The moves below are sent to whatever m_widget holds when they run, and that has to be the
    // window whose text is dragged.
    m_widget = first;
    // The last action clicks in the other window while the text still hangs on the mouse; it must
    // end the move in the first window as well as activate the second.
    Run(kMoveButton, {ClickAt(on), MoveTo(on + QPoint(40, 30)), MoveTo(on + QPoint(80, 50)), [second] {
                          QTest::mousePress(second, Qt::LeftButton, {}, QPoint(10, 10));
                          QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(10, 10));
                      }});
    QApplication::processEvents();
    double x = 0, y = 0;
    text->GetPosition(x, y);
    EXPECT_DOUBLE_EQ(x, cx);
    EXPECT_DOUBLE_EQ(y, cy);
    EXPECT_TRUE(first->WindowImage() == tiled) << "the first window shows the text where it was dragged";
    EXPECT_EQ(m_frame.MdiArea()->activeSubWindow(), secondChild);
    // The active window of the MDI area and the active view of the workspace are kept separately,
    // so both are checked. The cast gives the two pointers one type for the comparison.
    EXPECT_EQ(theWorkspace().GetActiveCadView(), static_cast<ActiveDrawingView*>(&second->View()));
}

}  // namespace
