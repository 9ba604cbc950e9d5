// The frame services the core calls: the coordinate read-out text, the
// non-drawing window titles, the recording fake and the silent default, the
// two cursor slots, and the pump that lets repaints and timers run but no
// user input.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/Fakes.h"
#include "platform/Services.h"
#include "platform/qt/Cursors.h"
#include "platform/qt/EventPump.h"

namespace {

TEST(CoordinateText, NorthingFirstTwoDecimalsTwoBlanks) {
    const struct {
        double easting;
        double northing;
        const char* text;
    } cases[] = {
        {1234.5, 678.91, "N 678.91  E 1234.50 (m)"},
        {-12.3456, -0.004, "N -0.00  E -12.35 (m)"},
        {0.125, 2.675, "N 2.67  E 0.13 (m)"},  // 0.125 is an exact tie; 2.675 is not
        {512345.678, 6123456.789, "N 6123456.79  E 512345.68 (m)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameService::CoordinateText(c.easting, c.northing), c.text);
}

TEST(NonCadTitles, AnyListedPartMarksAWindowThatIsNotADrawing) {
    const struct {
        const char* title;
        int answer;
    } cases[] = {
        {"Surveyed Line Entry - BK12", 1},
        {"Computation Process Report", 1},
        {"All Station Marker Type (23)", 1},
        {"All Station Marker Type", 0},  // the listed text ends in a blank
        {"Velaxis 1", 1},
        {"Sketch1", 1},
        {"View All Field Book [ Not Editable ]", 1},
        {"PO Line Entry", 1},
        {"LOT 12", 0},
        {"sketch", 0},  // case counts
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNonCadTitle(c.title), c.answer) << c.title;
}

TEST(FrameServices, WithoutAFrameTheCallsAreSilent) {
    SetFrameService(nullptr);
    PickPoint point{7, 8};
    // No one to pick: the user is gone, whatever the step would wait for.
    EXPECT_EQ(Frame().WaitMouseInput(point), kPickLeft);
    EXPECT_EQ(point.x, 7);
    EXPECT_EQ(Frame().PumpWaitingMessages(), 1);
    EXPECT_EQ(Frame().ActivateChildByTitle("Sketch"), 0);
    Frame().SetCoordinateText(1, 2);
    Frame().SetStatusTextSz(nullptr);
    Frame().SetFieldBookMode(kFieldBookModeLineImport);
    EXPECT_EQ(Frame().GetFieldBookMode(), 0);
}

TEST(FrameServices, TheFakeRecordsTheNewCalls) {
    FakeFrameService fake;
    fake.m_picks = {{kPickPoint, {10, 20}}, {kPickMoved, {11, 21}}, {kPickRightButton, {99, 99}}};
    fake.m_childTitles = {"Sketch1", "LOT 1"};

    Frame().SetStatusTextSz("Saving File .....");
    Frame().SetStatusPane1Text("read-out");
    Frame().SetCoordinateText(1234.5, 678.91);
    Frame().SetFieldBookMode(kFieldBookModeLineImport);
    PickPoint point;
    EXPECT_EQ(Frame().WaitMouseInput(point), kPickPoint);
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(Frame().WaitMouseInput(point), kPickMoved);
    EXPECT_EQ(point.y, 21);
    EXPECT_EQ(Frame().WaitMouseInput(point), kPickRightButton);
    EXPECT_EQ(point.x, 11);  // only points and moves set it
    EXPECT_EQ(Frame().WaitMouseInput(point), kPickEnded);  // script ran out
    EXPECT_EQ(Frame().ActivateChildByTitle("LOT 1"), 1);
    EXPECT_EQ(Frame().ActivateChildByTitle("lot 1"), 0);
    Frame().ShowToolBarByCode(50, 0);

    EXPECT_EQ(fake.m_panes[0], "Saving File .....");
    EXPECT_EQ(fake.m_panes[1], "read-out");
    EXPECT_EQ(fake.m_panes[2], "N 678.91  E 1234.50 (m)");
    EXPECT_EQ(fake.CountOf(RecordedFrameCall::Kind::Status), 3);
    EXPECT_EQ(Frame().GetFieldBookMode(), kFieldBookModeLineImport);
    EXPECT_EQ(fake.CountOf(RecordedFrameCall::Kind::Pick), 4);
    EXPECT_EQ(fake.m_calls.back().kind, RecordedFrameCall::Kind::ShowToolBar);
    EXPECT_EQ(fake.m_calls.back().value, 50);
    EXPECT_EQ(fake.m_calls.back().extra, 0);

    // A tick inside a step, as a test of a load would script it.
    int ticks = 0;
    fake.m_onStep = [&](int count) { ticks += count; };
    Frame().StepProgress(1000);
    EXPECT_EQ(ticks, 1000);
}

TEST(CursorSlots, TwoSlotsNotAStack) {
    struct Case {
        std::vector<int> codes;
        Qt::CursorShape shown;
    };
    const Case cases[] = {
        {{204, 204, 0}, Qt::CrossCursor},
        {{203, 0}, Qt::ArrowCursor},
        {{203, 204, 0}, Qt::WaitCursor},
        {{203, 204, 0, 0}, Qt::WaitCursor},
        {{206}, Qt::SizeAllCursor},
        {{204, 206, 1}, Qt::CrossCursor},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
        {
            CursorSlots cursors;
            for (int code : c.codes) cursors.SetCursorByCode(code);
            EXPECT_EQ(cursors.Current(), c.shown);
            if (c.shown == Qt::ArrowCursor) {
                EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            } else {
                ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
                EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), c.shown);
            }
        }
        // Gone with the slots, however many changes there were.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST(CursorSlots, TheScopedWaitCursorComesAndGoes) {
    {
        ScopedWaitCursor wait;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A command button clicked during a load must not run inside it; timers
// and repaints must.
TEST(EventPump, RunsTimersAndRepaintsButNoInput) {
    QPushButton button(QStringLiteral("Job > Open"));
    int commands = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++commands; });
    int paints = 0;
    struct PaintCount : QObject {
        int* n;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*n;
            return false;
        }
    } counter;
    counter.n = &paints;
    button.installEventFilter(&counter);
    button.show();
    QApplication::processEvents();

    const QPointF at(5, 5);
    QApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonPress, at, button.mapToGlobal(at),
                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonRelease, at, button.mapToGlobal(at),
                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QApplication::postEvent(&button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    QApplication::postEvent(&button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
    bool ticked = false;
    QTimer::singleShot(0, [&] { ticked = true; });
    paints = 0;
    button.update();

    EXPECT_EQ(PumpWaitingMessages(), 1);
    EXPECT_TRUE(ticked);
    EXPECT_GT(paints, 0);
    EXPECT_EQ(commands, 0);
    QApplication::processEvents();
    EXPECT_EQ(commands, 0);

    // Outside the pump the same click is a command.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(commands, 1);
}

// Esc held back by the pump is noted for the draw that pumped; other keys
// are not.
TEST(EventPump, EscHeldBackIsNotedOnce) {
    QPushButton button(QStringLiteral("Draw"));
    button.show();
    QApplication::processEvents();
    TakeEscapePressed();
    QApplication::postEvent(&button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    EXPECT_EQ(PumpWaitingMessages(), 1);
    EXPECT_FALSE(TakeEscapePressed());
    QApplication::postEvent(&button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(PumpWaitingMessages(), 1);
    EXPECT_TRUE(TakeEscapePressed());
    EXPECT_FALSE(TakeEscapePressed());
}

// A box that a timer opens in the middle of the pump is a loop of its own:
// the user can answer it.
TEST(EventPump, ABoxOpenedInsideThePumpTakesInput) {
    int answer = 0;
    QTimer::singleShot(0, [&] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("Tick"),
                        QMessageBox::Ok);
        // Both timers die with the box, so none fires in a later test.
        QTimer::singleShot(10, &box,
                           [&box] { QTest::mouseClick(box.buttons().first(), Qt::LeftButton); });
        QTimer::singleShot(3000, &box, [&box] { box.done(-1); });  // watchdog
        answer = box.exec();
    });
    EXPECT_EQ(PumpWaitingMessages(), 1);
    EXPECT_EQ(answer, QMessageBox::Ok);
}

TEST(EventPump, AnswersZeroOnceTheApplicationIsEnding) {
    int during = -1;
    QTimer::singleShot(0, [&] {
        QCoreApplication::quit();
        during = PumpWaitingMessages();
    });
    QObject watchdogScope;  // the watchdog dies with the test
    QTimer::singleShot(5000, &watchdogScope, [] { QCoreApplication::exit(1); });  // watchdog
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(during, 0);
    EXPECT_EQ(PumpWaitingMessages(), 0);
    ResetApplicationEnding();
    EXPECT_EQ(PumpWaitingMessages(), 1);
}

}  // namespace

namespace {

// A window that will not close refuses the quit; the program goes on.
TEST(EventPump, ARefusedQuitEndsNothing) {
    struct Stubborn : QWidget {
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    } stubborn;
    stubborn.show();
    int during = -1;
    QTimer::singleShot(0, [&] {
        QCoreApplication::quit();
        during = PumpWaitingMessages();
        QCoreApplication::exit(7);
    });
    QObject watchdogScope;  // the watchdog dies with the test
    QTimer::singleShot(5000, &watchdogScope, [] { QCoreApplication::exit(1); });  // watchdog
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_EQ(during, 1);
    ResetApplicationEnding();
}

}  // namespace
