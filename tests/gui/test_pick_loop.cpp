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
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

    answer = Pick([this] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), m_view->mapToGlobal(QPointF(10, 10)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(10, 10),
                          m_view->mapToGlobal(QPointF(10, 10)), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        // As the window system gives the second press of a double click.
        QApplication::sendEvent(m_view, &press);
        QApplication::sendEvent(m_view, &twice);
    });
    EXPECT_EQ(answer, kPickRightDouble);
    EXPECT_EQ(m_view->m_presses, 0);
}

TEST_F(Picking, NoShortcutFiresWhilePicking) {
    QTest::keyClick(m_view, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(m_commands, 1);  // the shortcut works outside a pick
    const int keys = m_view->m_keys;  // the Control key itself reached the view

    const int16_t answer = Pick([this] {
        QTest::keyClick(m_view, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(m_view, Qt::Key_Escape);
    });
    EXPECT_EQ(answer, kPickEnded);
    EXPECT_EQ(m_commands, 1);
    EXPECT_EQ(m_view->m_keys, keys);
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
        EXPECT_EQ(answer, kPickEnded);
        EXPECT_TRUE(m_frame.isVisible());
        EXPECT_EQ(m_frame.m_closes, 0);
        EXPECT_TRUE(m_pick->ClosePending());
        // A further pick of the same command answers 0 at once.
        PickPoint point;
        EXPECT_EQ(m_pick->WaitMouseInput(point), kPickEnded);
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

TEST_F(Picking, TheEndOfTheApplicationAnswersZero) {
    m_frame.m_pick = nullptr;  // a plain frame: it lets the quit close it
    int16_t answer = -1;
    QTimer::singleShot(0, [&] { answer = m_pick->WaitMouseInput(m_point); });
    QTimer::singleShot(50, [] { QCoreApplication::quit(); });
    QObject watchdogScope;  // the watchdog dies with the test
    QTimer::singleShot(5000, &watchdogScope, [] { QCoreApplication::exit(1); });  // watchdog
    const int code = QApplication::exec();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answer, kPickEnded);
    EXPECT_TRUE(ApplicationEnding());
    PickPoint point;
    EXPECT_EQ(m_pick->WaitMouseInput(point), kPickEnded);
    ResetApplicationEnding();
}

}  // namespace
