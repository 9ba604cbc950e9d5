// Picking in the main frame with real input events: what each event
// answers, what is swallowed, what runs on untouched, and a close that
// arrives while a command waits for a pick.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

#include "platform/qt/Cursors.h"
#include "platform/qt/EventPump.h"
#include "platform/qt/PickLoop.h"

namespace {

// Stands in for a drawing view: records what reaches it.
class InputRecorder : public QWidget {
public:
    int m_keys = 0;
    int m_presses = 0;
    int m_moves = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++m_keys; }
    void mousePressEvent(QMouseEvent*) override { ++m_presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++m_moves; }
};

// The second press of a right double click, as the window system gives it:
// a press and a double click at once.
void SecondRightPress(QWidget* widget, QPointF at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// A frame whose close handler asks the pick loop first, as the main frame's.
class PickFrame : public QMainWindow {
public:
    PickLoop* m_pick = nullptr;
    int m_closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (m_pick && m_pick->DeferClose()) {
            event->ignore();
            return;
        }
        ++m_closes;
        event->accept();
    }
};

class Picking : public ::testing::Test {
protected:
    Picking() {
        m_view = new InputRecorder;
        m_view->setFocusPolicy(Qt::StrongFocus);
        m_frame.setCentralWidget(m_view);
        m_frame.resize(500, 400);
        auto* action = new QAction(QStringLiteral("New"), &m_frame);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        m_frame.addAction(action);
        QObject::connect(action, &QAction::triggered, [this] { ++m_commands; });
        m_pick = std::make_unique<PickLoop>(&m_frame, &m_cursors);
        m_frame.m_pick = m_pick.get();
        m_frame.show();
        m_frame.activateWindow();
        m_view->setFocus();
        QApplication::processEvents();
    }
    ~Picking() override { m_frame.m_pick = nullptr; }

    // Runs `script` from inside the pick; a stuck pick is ended by Escape.
    int16_t Pick(std::function<void()> script) {
        QTimer::singleShot(0, &m_frame, std::move(script));
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            m_stuck = true;
            QTest::keyClick(m_view, Qt::Key_Escape);
        });
        watchdog.start(5000);
        m_point = {-1, -1};
        const int16_t answer = m_pick->WaitMouseInput(m_point);
        EXPECT_FALSE(m_stuck) << "the pick did not answer";
        return answer;
    }

    PickFrame m_frame;
    InputRecorder* m_view;
    CursorSlots m_cursors;
    std::unique_ptr<PickLoop> m_pick;
    PickPoint m_point;
    int m_commands = 0;
    bool m_stuck = false;
};

TEST_F(Picking, LettersAreSwallowedAndEscapeCancels) {
    const int16_t answer = Pick([this] {
        QTest::keyClick(m_view, Qt::Key_A);
        QTest::keyClick(m_view, Qt::Key_Escape);
    });
    EXPECT_EQ(answer, kPickEnded);
    EXPECT_EQ(m_view->m_keys, 0);
    // Outside a pick the view gets its keys.
    QTest::keyClick(m_view, Qt::Key_A);
    EXPECT_EQ(m_view->m_keys, 1);
}

TEST_F(Picking, ALeftClickAnswersThePointOnTheScreen) {
    const int16_t answer =
        Pick([this] { QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(30, 40)); });
    EXPECT_EQ(answer, kPickPoint);
    const QPoint global = m_view->mapToGlobal(QPoint(30, 40));
    EXPECT_EQ(m_point.x, global.x());
    EXPECT_EQ(m_point.y, global.y());
    EXPECT_EQ(m_view->m_presses, 0);  // the pick took it
}

TEST_F(Picking, MovesRightClicksAndRightDoubleClicks) {
    EXPECT_FALSE(m_view->hasMouseTracking());
    bool trackingMeanwhile = false;
    int16_t answer = Pick([&] {
        trackingMeanwhile = m_view->hasMouseTracking();
        QTest::mouseMove(m_view, QPoint(120, 80));
    });
    EXPECT_TRUE(trackingMeanwhile);
    EXPECT_FALSE(m_view->hasMouseTracking());  // back as it was
    EXPECT_EQ(answer, kPickMoved);
    const QPoint global = m_view->mapToGlobal(QPoint(120, 80));
    EXPECT_EQ(m_point.x, global.x());
    EXPECT_EQ(m_point.y, global.y());

    answer = Pick([this] { QTest::mousePress(m_view, Qt::RightButton, {}, QPoint(10, 10)); });
    EXPECT_EQ(answer, kPickRightButton);
    QTest::mouseRelease(m_view, Qt::RightButton, {}, QPoint(10, 10));

    answer = Pick([this] { SecondRightPress(m_view, QPointF(10, 10)); });
    EXPECT_EQ(answer, kPickRightDouble);
    EXPECT_EQ(m_view->m_presses, 0);
}

// The window system hands over a move and the press after it at once: the
// press arrives after the move answered, before that pick returned.
TEST_F(Picking, InputArrivingWithAnAnswerAnswersTheNextPicks) {
    int16_t answer = Pick([this] {
        QTest::mouseMove(m_view, QPoint(100, 60));
        QTest::mouseMove(m_view, QPoint(110, 70));
        QTest::mouseMove(m_view, QPoint(120, 80));
        QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(120, 80));
        QTest::mouseMove(m_view, QPoint(130, 90));
        QTest::mousePress(m_view, Qt::RightButton, {}, QPoint(130, 90));
    });
    EXPECT_EQ(answer, kPickMoved);
    EXPECT_EQ(m_point.x, m_view->mapToGlobal(QPoint(100, 60)).x());
    struct Next {
        int16_t answer;
        QPoint at;
    };
    // Moves in a row are one; the right press has no point.
    for (const Next& next : {Next{kPickMoved, QPoint(120, 80)}, Next{kPickPoint, QPoint(120, 80)},
                             Next{kPickMoved, QPoint(130, 90)}, Next{kPickRightButton, QPoint(-1, -1)}}) {
        answer = Pick([] {});
        EXPECT_EQ(answer, next.answer);
        const QPoint global = next.at.x() < 0 ? next.at : m_view->mapToGlobal(next.at);
        EXPECT_EQ(m_point.x, global.x());
        EXPECT_EQ(m_point.y, global.y());
    }
    QTest::mouseRelease(m_view, Qt::RightButton, {}, QPoint(130, 90));
    EXPECT_EQ(m_view->m_presses, 0);

    // A right double click handed over with the move before it: one answer.
    answer = Pick([this] {
        QTest::mouseMove(m_view, QPoint(10, 10));
        SecondRightPress(m_view, QPointF(10, 10));
    });
    EXPECT_EQ(answer, kPickMoved);
    EXPECT_EQ(Pick([] {}), kPickRightDouble);
    // Nothing more was kept: the next pick waits for the user (Escape).
    EXPECT_EQ(Pick([this] { QTest::keyClick(m_view, Qt::Key_Escape); }), kPickEnded);
}

TEST_F(Picking, InputKeptWhenTheCommandReturnsIsDropped) {
    {
        PickLoop::CommandScope command(*m_pick);
        EXPECT_EQ(Pick([this] {
                      QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(30, 40));
                      QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(50, 60));
                  }),
                  kPickPoint);
    }
    // The next command's pick does not get the second click.
    PickLoop::CommandScope next(*m_pick);
    EXPECT_EQ(Pick([this] { QTest::keyClick(m_view, Qt::Key_Escape); }), kPickEnded);
}

// Only the drawing area takes picks. A press on a menu title or a tool
// bar button is not a point: it answers that the user left the drawing,
// every later pick of the command answers so at once (no step ignores it
// as some ignore Escape), and the menu opens or the button
// acts. Moves outside the area answer nothing.
TEST_F(Picking, APressOutsideThePickAreaEndsTheCommandsPicksAndDoesWhatItIsFor) {
    QMenu* help = m_frame.menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("About"));
    int menusShown = 0;
    QObject::connect(help, &QMenu::aboutToShow, [&] { ++menusShown; });
    QToolBar* bar = m_frame.addToolBar(QStringLiteral("Tools"));
    int triggered = 0;
    QObject::connect(bar->addAction(QStringLiteral("Tool")), &QAction::triggered, [&] { ++triggered; });
    m_pick->SetPickArea([this](const QWidget* widget) { return widget == m_view; });
    int escapes = 0;
    m_pick->SetOnEscape([&] { ++escapes; });
    QApplication::processEvents();
    QMenuBar* menus = m_frame.menuBar();
    const QPoint title = menus->actionGeometry(help->menuAction()).center();
    QWidget* button = bar->widgetForAction(bar->actions().front());
    ASSERT_NE(button, nullptr);

    {
        PickLoop::CommandScope command(*m_pick);
        // A move over the menu bar answers nothing; the press on "Help" ends.
        EXPECT_EQ(Pick([&] {
                      QTest::mouseMove(menus, title);
                      QTest::mousePress(menus, Qt::LeftButton, {}, title);
                  }),
                  kPickLeft);
        EXPECT_EQ(m_point.x, -1);
        EXPECT_EQ(escapes, 1);
        QApplication::processEvents();
        EXPECT_EQ(menusShown, 1);
        help->hide();
        // The command's next pick answers that the user left, without
        // waiting.
        PickPoint point;
        EXPECT_EQ(m_pick->WaitMouseInput(point), kPickLeft);
    }
    {
        PickLoop::CommandScope command(*m_pick);
        EXPECT_EQ(Pick([&] { QTest::mouseClick(button, Qt::LeftButton); }), kPickLeft);
        EXPECT_EQ(triggered, 1);
    }
    // The next command picks in the drawing area as before.
    PickLoop::CommandScope next(*m_pick);
    EXPECT_EQ(Pick([this] { QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(30, 40)); }),
              kPickPoint);
    EXPECT_EQ(m_point.x, m_view->mapToGlobal(QPoint(30, 40)).x());
    EXPECT_EQ(m_view->m_presses, 0);
}

// An accelerator pressed while a command waits runs its command as the
// menu item does: the frame ends the waiting command first. Other keys are
// still the pick's to swallow.
TEST_F(Picking, AShortcutWhilePickingEndsTheCommandAndRuns) {
    QTest::keyClick(m_view, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(m_commands, 1);  // the shortcut works outside a pick
    const int keys = m_view->m_keys;  // the Control key itself reached the view
    bool ended = false;
    QObject::connect(m_frame.actions().front(), &QAction::triggered, [this, &ended] { ended = m_pick->EndCommand(); });

    PickLoop::CommandScope command(*m_pick);
    const int16_t answer = Pick([this] {
        QTest::keyClick(m_view, Qt::Key_X);
        QTest::keyClick(m_view, Qt::Key_N, Qt::ControlModifier);
    });
    EXPECT_EQ(answer, kPickLeft);
    EXPECT_TRUE(ended);
    EXPECT_EQ(m_commands, 2);
    EXPECT_EQ(m_view->m_keys, keys);
    // The command's later picks answer at once.
    PickPoint point;
    EXPECT_EQ(m_pick->WaitMouseInput(point), kPickLeft);
}

TEST_F(Picking, OtherTopLevelWindowsRunUnread) {
    InputRecorder other;
    other.resize(200, 200);
    other.show();
    QApplication::processEvents();
    QPushButton button(QStringLiteral("Elsewhere"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();

    const int16_t answer = Pick([&] {
        QTest::keyClick(&other, Qt::Key_X);
        QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(m_view, Qt::Key_Escape);
    });
    EXPECT_EQ(answer, kPickEnded);
    EXPECT_EQ(other.m_keys, 1);
    EXPECT_EQ(other.m_presses, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Picking, TheCrossHairShowsAfterEachEvent) {
    m_cursors.SetCursorByCode(kCursorWait);
    Pick([this] { QTest::mouseMove(m_view, QPoint(50, 50)); });
    EXPECT_EQ(m_cursors.Current(), Qt::CrossCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    m_cursors.SetCursorByCode(0);  // previous is the cross-hair too
    EXPECT_EQ(m_cursors.Current(), Qt::CrossCursor);
}

TEST_F(Picking, ACloseWhilePickingEndsThePickAndWaitsForTheCommand) {
    int16_t answer = -1;
    {
        PickLoop::CommandScope command(*m_pick);
        answer = Pick([this] { m_frame.close(); });
        // The command carries on with its frame.
        EXPECT_EQ(answer, kPickLeft);
        EXPECT_TRUE(m_frame.isVisible());
        EXPECT_EQ(m_frame.m_closes, 0);
        EXPECT_TRUE(m_pick->ClosePending());
        // A further pick of the same command answers at once.
        PickPoint point;
        EXPECT_EQ(m_pick->WaitMouseInput(point), kPickLeft);
        QApplication::processEvents();
        EXPECT_EQ(m_frame.m_closes, 0);
    }
    // Once the command returned, the close runs from the event loop.
    QApplication::processEvents();
    EXPECT_EQ(m_frame.m_closes, 1);
    EXPECT_FALSE(m_frame.isVisible());
    EXPECT_FALSE(m_pick->ClosePending());
}

TEST_F(Picking, ACloseDuringACommandRunsOnceAfterIt) {
    {
        PickLoop::CommandScope command(*m_pick);
        {
            PickLoop::CommandScope inner(*m_pick);  // a command run by a command
            m_frame.close();  // the window system's close, delivered by a pump
        }
        QApplication::processEvents();
        EXPECT_EQ(m_frame.m_closes, 0);
        EXPECT_TRUE(m_frame.isVisible());
    }
    // The user closes again before the waiting close ran: one close only.
    m_frame.close();
    QApplication::processEvents();
    EXPECT_EQ(m_frame.m_closes, 1);
}

TEST_F(Picking, ACloseOutsideAnyCommandRunsAtOnce) {
    m_frame.close();
    EXPECT_EQ(m_frame.m_closes, 1);
}

TEST_F(Picking, TheEndOfTheApplicationAnswersThatTheUserLeft) {
    m_frame.m_pick = nullptr;  // a plain frame: it lets the quit close it
    int16_t answer = -1;
    QTimer::singleShot(0, [&] { answer = m_pick->WaitMouseInput(m_point); });
    QTimer::singleShot(50, [] { QCoreApplication::quit(); });
    QObject watchdogScope;  // the watchdog dies with the test
    QTimer::singleShot(5000, &watchdogScope, [] { QCoreApplication::exit(1); });  // watchdog
    const int code = QApplication::exec();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answer, kPickLeft);
    EXPECT_TRUE(ApplicationEnding());
    PickPoint point;
    EXPECT_EQ(m_pick->WaitMouseInput(point), kPickLeft);
    ResetApplicationEnding();
}

}  // namespace
