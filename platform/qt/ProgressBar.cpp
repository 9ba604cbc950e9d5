/*
 * Shows a progress bar inside a pane of the status bar and keeps the program responsive while it
 * advances. CProgressBar borrows the pane's label for its message, follows the label's geometry
 * through an event filter and gives the text back when destroyed. FrameProgress creates that bar
 * on demand, turns counts of work into steps, pumps events after each one and removes the bar once
 * the total is reached.
 */
#include "platform/qt/ProgressBar.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

#include "platform/qt/EventPump.h"
#include "platform/qt/StatusPanes.h"

CProgressBar::CProgressBar() {
    setTextVisible(false);
    hide();
}

CProgressBar::~CProgressBar() { RestorePane(); }

int CProgressBar::Create(StatusPanes* panes, const QString& message, int size, int maximum,
                         bool smooth, int pane) {
    (void)smooth;  // Qt's bar has one look
    QStatusBar* bar = panes ? panes->Bar() : nullptr;
    QLabel* label = panes ? panes->Pane(pane) : nullptr;
    // Failing before anything is stored keeps m_created false, so the destructor leaves the pane
    // untouched.
    if (!bar || !label) return 0;
    m_bar = bar;
    m_label = label;
    m_barObject = bar;
    m_labelObject = label;
    setParent(bar);
    setRange(0, maximum);
    setValue(0);
    m_step = 1;
    m_message = message;
    m_size = size;
    m_pane = pane;
    // Must be read before Resize below writes the message into the label.
    m_previousText = label->text();
    m_created = true;
    setGeometry(panes->PaneRect(pane));
    // Needed because setParent hides a widget.
    show();
    bar->installEventFilter(this);
    label->installEventFilter(this);
    Resize();
    return 1;
}

void CProgressBar::SetStep(int step) {
    if (!m_created) return;
    show();
    m_step = step;
}

void CProgressBar::StepIt() {
    if (!m_created) return;
    show();
    // Clamped because QProgressBar ignores a value beyond its range, which would leave the bar
    // short of its end.
    setValue(std::min(value() + m_step, maximum()));
}

void CProgressBar::RestorePane() {
    if (!m_created) return;
    // Hidden first, so that a Resize set off by the label's new text does not put the message
    // back.
    hide();
    if (m_label) {
        m_label->setText(m_pane == StatusPanes::kPaneMessages
                             ? QString::fromLatin1(kIdleStatusText)
                             : m_previousText);
        if (m_label->isVisible()) m_label->repaint();
    }
}

int CProgressBar::Resize() {
    if (!m_created || !m_bar || !m_label) return 0;
    if (!isHidden() && m_label->text() != m_message) {
        m_label->setText(m_message);
        if (m_label->isVisible()) m_label->repaint();
    }
    const QFontMetrics metrics(m_bar->font());
    const int messageWidth = metrics.horizontalAdvance(m_message);
    const int margin = 2 * metrics.horizontalAdvance(QLatin1Char(' '));

    const QPoint origin = m_label->mapTo(m_bar.data(), QPoint(0, 0));
    int left = origin.x();
    int right = left + m_label->width();
    int top = origin.y();
    int bottom = top + m_label->height();
    // Leaves room for the message and four spaces.
    if (!m_message.isEmpty()) left += messageWidth + 2 * margin;
    // Keeps m_size percent of the remaining width: from 100 to 300 at size 75, the right edge
    // moves in by 50 to 250. A pane too narrow for the message ends with width zero.
    right -= (right - left) * (100 - m_size) / 100;
    if (right < left) right = left;
    const int h = bottom - top;
    bottom -= h / 10;
    top += h / 10;

    const QRect rect(left, top, right - left, bottom - top);
    if (rect != m_lastRect) {
        setGeometry(rect);
        m_lastRect = rect;
    }
    return 1;
}

bool CProgressBar::eventFilter(QObject* watched, QEvent* event) {
    // Compared as plain objects: they may be half torn down by now.
    if ((watched == m_barObject || watched == m_labelObject) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
         event->type() == QEvent::Show))
        Resize();
    return QProgressBar::eventFilter(watched, event);
}

FrameProgress::FrameProgress(StatusPanes* panes, std::function<int()> pump)
    : m_panes(panes), m_pump(pump ? std::move(pump) : std::function<int()>(PumpWaitingMessages)) {}

FrameProgress::~FrameProgress() { RemoveBar(); }

void FrameProgress::CreateProgressBar() {
    if (!m_bar) {
        auto* bar = new CProgressBar;
        if (bar->Create(m_panes, QString::fromLatin1(kMessage), kSizePercent, kMaximum, true,
                        StatusPanes::kPaneMessages)) {
            m_bar = bar;
        } else {
            delete bar;
        }
    }
    // Also shows a bar that already exists again, since SetStep calls show.
    if (m_bar) m_bar->SetStep(kStep);
    m_total = 0;
}

void FrameProgress::StepProgress(int count) {
    if (!m_bar) CreateProgressBar();
    // Rounds up, so any positive count moves the bar: with a step of 10, a count of 25 gives 3
    // steps. Without a bar the steps still pump.
    StepAndPump(count > 0 ? (count + kStep - 1) / kStep : 0);
    m_total += count;
    if (m_total > kMaximum - 1) RemoveBar();  // the total stays until the next bar
}

void FrameProgress::FinishProgress() {
    if (!m_bar) return;
    // Steps out what is left of the total, so the bar runs to its end before it goes.
    const int left = kMaximum - m_total;
    StepAndPump(left > 0 ? (left + kStep - 1) / kStep : 0);
    RemoveBar();
    m_total = 0;
}

void FrameProgress::StepAndPump(int steps) {
    for (int i = 0; i < steps; ++i) {
        // Looked up anew each time: a timer run by the pump may step the bar
        // to its end and remove it.
        if (m_bar) m_bar->StepIt();
        m_pump();
    }
}

void FrameProgress::RemoveBar() {
    delete m_bar.data();  // restores the pane
    m_bar = nullptr;
}
