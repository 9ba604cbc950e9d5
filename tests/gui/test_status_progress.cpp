// The status-bar panes and the progress bar of the main frame: widths and
// texts of the four panes, the repaint throttle (with a clock of the test's
// own), and the stepping, removal and layout of the bar in pane 0.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>
#include <QTest>

#include <memory>
#include <vector>

#include "gui/test_pictures.h"
#include "platform/qt/ProgressBar.h"
#include "platform/qt/StatusPanes.h"

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int m_paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++m_paints;
        return false;
    }
};

class StatusFrame : public ::testing::Test {
protected:
    StatusFrame() {
        m_window.resize(900, 200);
        m_panes = std::make_unique<StatusPanes>(m_window.statusBar());
        m_window.show();
        QApplication::processEvents();
    }

    QMainWindow m_window;
    std::unique_ptr<StatusPanes> m_panes;
};

TEST_F(StatusFrame, FourPanesWithFixedWidthsAndTheIdleText) {
    // At least their least widths, and wide enough for their widest texts.
    for (int pane = 1; pane < 4; ++pane) {
        QLabel* label = m_panes->Pane(pane);
        EXPECT_GE(label->width(), StatusPanes::kPaneWidths[pane]) << pane;
        EXPECT_GE(label->width(),
                  label->fontMetrics().horizontalAdvance(StatusPanes::WidestPaneText(pane)) + 2 * label->indent())
            << pane;
    }
    const int readouts = m_panes->Pane(1)->width();
    EXPECT_EQ(m_panes->PaneText(0), QString::fromLatin1(kIdleStatusText));
    for (int pane = 1; pane < 4; ++pane) EXPECT_TRUE(m_panes->PaneText(pane).isEmpty());

    // Pane 0 takes what the window gives; the others keep their widths.
    const int before = m_panes->Pane(0)->width();
    m_window.resize(1200, 200);
    QApplication::processEvents();
    EXPECT_GE(m_panes->Pane(0)->width(), before + 250);
    EXPECT_EQ(m_panes->Pane(1)->width(), readouts);
    // Panes sit left to right in their order.
    for (int pane = 1; pane < 4; ++pane)
        EXPECT_GT(m_panes->PaneRect(pane).left(), m_panes->PaneRect(pane - 1).left());

    // A long message does not widen the window.
    m_panes->SetStatusText(0, std::string(2000, 'x'));
    QApplication::processEvents();
    EXPECT_EQ(m_window.width(), 1200);
}

// A message longer than pane 0 (what the hourly save says when it cannot
// write the job file) is read whole: the pane wraps it and the bar grows;
// a short one takes one line again.
TEST_F(StatusFrame, ALongMessageIsShownWholeOnMoreLines) {
    // The frame's windows area takes what the bar leaves.
    m_window.setCentralWidget(new QWidget);
    QTest::qWait(20);
    QLabel* pane = m_panes->Pane(0);
    const int oneLine = pane->height();
    const std::string longText =
        "File Not Saved ! The job is saved in /home/surveyor/jobs/subdivision/SAMPLE_autosave.vlx "
        "instead. The job file /home/surveyor/jobs/subdivision/SAMPLE.vlx has been changed "
        "outside the program since it was opened. It is left as it is. Job > Save asks what to "
        "do.";
    for (int width : {1280, 900}) {
        SCOPED_TRACE(width);
        m_window.resize(width, 200);
        m_panes->SetStatusText(0, longText);
        QTest::qWait(50);
        EXPECT_EQ(m_panes->PaneText(0), QString::fromStdString(longText));
        EXPECT_GT(pane->fontMetrics().horizontalAdvance(m_panes->PaneText(0)), pane->width());
        EXPECT_GE(pane->height(), pane->heightForWidth(pane->width()));
        EXPECT_GE(pane->height(), 2 * pane->fontMetrics().height());
        // No more than its lines take.
        EXPECT_LE(m_window.statusBar()->height(), pane->heightForWidth(pane->width()) + oneLine);
        // All of it inside the window.
        EXPECT_LE(pane->mapTo(&m_window, QPoint(0, pane->height())).y(), m_window.height());
        EXPECT_EQ(m_window.width(), width);
    }
    m_panes->SetStatusText(0, "File Saved !");
    QTest::qWait(50);
    EXPECT_EQ(pane->height(), oneLine);
}

TEST_F(StatusFrame, TextsReachTheirPanesThroughTheCodePage) {
    m_panes->SetStatusText(0, "Job Opened !");
    m_panes->SetStatusPane1Text("N 45\xB0" "30'15\" 12.345");
    m_panes->SetCoordinateText(1234.5, 678.91);
    m_panes->SetStatusText(3, "LOT12");
    m_panes->SetStatusText(4, "nowhere");  // no such pane: ignored
    m_panes->SetStatusText(-1, "nowhere");
    EXPECT_EQ(m_panes->PaneText(0), QStringLiteral("Job Opened !"));
    EXPECT_EQ(m_panes->PaneText(1), QString::fromUtf8("N 45\u00B030'15\" 12.345"));
    EXPECT_EQ(m_panes->PaneText(2), QStringLiteral("N 678.91  E 1234.50 (m)"));
    EXPECT_EQ(m_panes->PaneText(3), QStringLiteral("LOT12"));
    m_panes->SetStatusTextSz("File Saved !");
    EXPECT_EQ(m_panes->PaneText(0), QStringLiteral("File Saved !"));
    m_panes->SetStatusTextSz(nullptr);
    EXPECT_EQ(m_panes->PaneText(0), QString());
}

TEST_F(StatusFrame, RepaintsAtOnceAtMostEveryTwentyMilliseconds) {
    int64_t now = 1000;
    m_panes->SetClock([&now] { return now; });
    PaintCounter paints(m_panes->Pane(0));

    // Each row: the clock, then whether the text is painted before the
    // call returns.
    struct Case {
        int64_t at;
        bool atOnce;
    };
    const Case cases[] = {{1000, true}, {1005, false}, {1019, false}, {1020, true},
                          {1020, false}, {1045, true}, {1046, false}, {2000, true}};
    int n = 0;
    for (const Case& c : cases) {
        now = c.at;
        const int before = paints.m_paints;
        const std::string text = "Line " + std::to_string(++n) + " Imported !";
        m_panes->SetStatusText(0, text);
        SCOPED_TRACE(text);
        // The text itself is always set at once.
        EXPECT_EQ(m_panes->PaneText(0), QString::fromStdString(text));
        EXPECT_EQ(paints.m_paints > before, c.atOnce);
    }
    EXPECT_EQ(m_panes->ImmediateRepaints(), 4);
    EXPECT_EQ(m_panes->DeferredRepaints(), 4);

    // A text held back is painted at the next turn of the loop.
    now = 2001;
    m_panes->SetStatusText(0, "Last");
    const int before = paints.m_paints;
    QApplication::processEvents();
    EXPECT_GT(paints.m_paints, before);
}

class ProgressFrame : public StatusFrame {
protected:
    ProgressFrame()
        : m_progress(m_panes.get(), [this] {
              ++m_pumps;
              if (m_progress.Bar()) m_lastValue = m_progress.Bar()->value();
              if (m_onPump) m_onPump();
              return 1;
          }) {}

    int m_pumps = 0;
    int m_lastValue = -1;
    std::function<void()> m_onPump;
    FrameProgress m_progress;
};

TEST_F(ProgressFrame, FiveStepsOfAThousandRemoveTheBarAndASixthStartsAgain) {
    for (int i = 1; i <= 4; ++i) {
        m_progress.StepProgress(1000);
        ASSERT_NE(m_progress.Bar(), nullptr);
        EXPECT_EQ(m_progress.Bar()->value(), 1000 * i);
        EXPECT_EQ(m_progress.Total(), 1000 * i);
        EXPECT_EQ(m_panes->PaneText(0), QStringLiteral("Progress"));
    }
    EXPECT_EQ(m_pumps, 400);  // one pump after every step of 10
    m_progress.StepProgress(1000);
    EXPECT_EQ(m_progress.Bar(), nullptr);
    EXPECT_EQ(m_lastValue, 5000);
    EXPECT_EQ(m_progress.Total(), 5000);  // kept until the next bar
    EXPECT_EQ(m_panes->PaneText(0), QString::fromLatin1(kIdleStatusText));

    m_progress.StepProgress(1000);
    ASSERT_NE(m_progress.Bar(), nullptr);
    EXPECT_EQ(m_progress.Bar()->value(), 1000);
    EXPECT_EQ(m_progress.Total(), 1000);
}

TEST_F(ProgressFrame, FinishStepsWhatIsLeftThenRemovesTheBar) {
    m_progress.StepProgress(1000);
    m_progress.StepProgress(1000);
    m_pumps = 0;
    m_progress.FinishProgress();
    EXPECT_EQ(m_pumps, 300);
    EXPECT_EQ(m_lastValue, 5000);
    EXPECT_EQ(m_progress.Bar(), nullptr);
    EXPECT_EQ(m_progress.Total(), 0);
    EXPECT_EQ(m_panes->PaneText(0), QString::fromLatin1(kIdleStatusText));

    // Without a bar it does nothing.
    m_pumps = 0;
    m_progress.FinishProgress();
    EXPECT_EQ(m_pumps, 0);
}

TEST_F(ProgressFrame, EveryStartedTenUnitsIsOneStep) {
    const struct {
        int count;
        int steps;
    } cases[] = {{5, 1}, {10, 1}, {11, 2}, {1000, 100}, {0, 0}, {-20, 0}};
    for (const auto& c : cases) {
        m_progress.CreateProgressBar();
        ASSERT_NE(m_progress.Bar(), nullptr);
        const int value = m_progress.Bar()->value();
        m_pumps = 0;
        m_progress.StepProgress(c.count);
        SCOPED_TRACE(c.count);
        EXPECT_EQ(m_pumps, c.steps);
        EXPECT_EQ(m_progress.Bar()->value(), value + 10 * c.steps);
    }
}

TEST_F(ProgressFrame, CreatingAgainKeepsTheBarAndStartsTheTotalAtZero) {
    m_progress.StepProgress(3000);
    CProgressBar* bar = m_progress.Bar();
    m_progress.CreateProgressBar();
    EXPECT_EQ(m_progress.Bar(), bar);
    EXPECT_EQ(m_progress.Total(), 0);
    // So two more thousands do not end it.
    m_progress.StepProgress(2000);
    EXPECT_NE(m_progress.Bar(), nullptr);
}

TEST_F(ProgressFrame, TheBarSitsBehindItsMessageInFortyPercentOfTheRest) {
    m_progress.StepProgress(2000);
    QApplication::processEvents();
    CProgressBar* bar = m_progress.Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());

    const QRect pane = m_panes->PaneRect(0);
    const QFontMetrics metrics(m_window.statusBar()->font());
    const int left = pane.left() + metrics.horizontalAdvance(QStringLiteral("Progress")) +
                     4 * metrics.horizontalAdvance(QLatin1Char(' '));
    int right = pane.left() + pane.width();
    right -= (right - left) * 60 / 100;
    const int h = pane.height();
    const QRect expected(left, pane.top() + h / 10, right - left, h - 2 * (h / 10));
    EXPECT_EQ(bar->geometry(), expected);

    // It follows the pane when the window is resized.
    m_window.resize(1300, 200);
    QApplication::processEvents();
    EXPECT_GT(bar->geometry().width(), expected.width() + 100);

    // Screenshot: the bar at 2,000 of 5,000 behind "Progress".
    m_window.resize(900, 200);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 2000);
    const QPixmap shot = m_window.grab();
    EXPECT_TRUE(shot.save(PicturePath("progress_bar.png")));
}

TEST_F(ProgressFrame, ATimerSteppingTheBarToItsEndInsideAPumpDoesNoHarm) {
    // An auto-save tick during a load steps the same bar from inside the
    // load's pump and may remove it under the running step loop.
    bool nested = false;
    m_onPump = [&] {
        if (nested || m_pumps != 50) return;
        nested = true;
        m_progress.StepProgress(5000);
    };
    m_progress.StepProgress(1000);
    EXPECT_TRUE(nested);
    EXPECT_EQ(m_progress.Bar(), nullptr);
    EXPECT_EQ(m_panes->PaneText(0), QString::fromLatin1(kIdleStatusText));

    bool finished = false;
    m_onPump = [&] {
        if (finished) return;
        finished = true;
        m_progress.FinishProgress();
    };
    m_progress.StepProgress(10);
    m_progress.CreateProgressBar();
    m_progress.FinishProgress();
    EXPECT_EQ(m_progress.Bar(), nullptr);
}

TEST(ProgressWithoutStatusBar, StepsNothingAndStillPumps) {
    StatusPanes panes(nullptr);
    int pumps = 0;
    FrameProgress progress(&panes, [&] { return ++pumps, 1; });
    progress.StepProgress(100);
    EXPECT_EQ(progress.Bar(), nullptr);
    EXPECT_EQ(pumps, 10);
    progress.FinishProgress();
}

TEST(ProgressBarOwnership, TheFrameMayGoFirst) {
    auto window = std::make_unique<QMainWindow>();
    auto panes = std::make_unique<StatusPanes>(window->statusBar());
    FrameProgress progress(panes.get(), [] { return 1; });
    progress.StepProgress(1000);
    ASSERT_NE(progress.Bar(), nullptr);
    window.reset();  // the status bar deletes its child bar
    EXPECT_EQ(progress.Bar(), nullptr);
    progress.StepProgress(10);
}

}  // namespace
