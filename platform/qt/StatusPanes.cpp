#include "platform/qt/StatusPanes.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>

#include <functional>
#include <utility>

#include "platform/qt/QtText.h"

namespace {

int64_t SteadyMs() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
}

QLabel* MakePane(QStatusBar* bar, int width) {
    auto* label = new QLabel(bar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setIndent(2);
    if (width > 0) {
        label->setFixedWidth(width);
    } else {
        // A long message must not widen the window: it wraps, and the bar
        // grows to show it whole (FitHeightToText).
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setMinimumWidth(0);
    }
    return label;
}

// A text wider than the label wraps, and the label takes the lines it
// needs; one that fits stays on one line, and the bar keeps its height.
void FitHeightToText(QLabel* label) {
    if (!label || label->width() <= 0) return;
    const bool wide = label->fontMetrics().horizontalAdvance(label->text()) >
                      label->contentsRect().width() - 2 * label->indent();
    if (label->wordWrap() != wide) label->setWordWrap(wide);
    // A wrapped label asks for more height than its lines take: it gets
    // just those.
    int least = 0, most = QWIDGETSIZE_MAX;
    if (wide) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->fontMetrics().height() * 3 / 2) least = most = needed;
    }
    if (label->minimumHeight() != least) label->setMinimumHeight(least);
    if (label->maximumHeight() != most) label->setMaximumHeight(most);
}

// Runs `resized` whenever the watched widget changes size.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QWidget* widget, std::function<void()> resized)
        : QObject(widget), m_resized(std::move(resized)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) m_resized();
        return false;
    }

private:
    std::function<void()> m_resized;
};

}  // namespace

StatusPanes::StatusPanes(QStatusBar* bar) : m_bar(bar), m_clock(SteadyMs) {
    if (!bar) return;
    bar->setSizeGripEnabled(false);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        QLabel* label = MakePane(bar, kPaneWidths[pane]);
        if (pane == kPaneMessages)
            bar->addWidget(label, 1);
        else
            bar->addPermanentWidget(label, 0);
        m_panes[pane] = label;
        if (pane != kPaneMessages) FitWidth(pane, WidestPaneText(pane));
    }
    m_panes[kPaneMessages]->setText(IdleText());
    new ResizeWatch(m_panes[kPaneMessages], [label = m_panes[kPaneMessages]] { FitHeightToText(label); });
}

QString StatusPanes::WidestPaneText(int pane) {
    switch (pane) {
        case kPaneReadouts: return QStringLiteral("Brg 359.5959  Dist 99999.999 (ft)");
        case kPaneCoordinates:
            return ToQString(FrameService::CoordinateText(-9999999.99, -9999999.99));
        case kPaneJobName: return QStringLiteral("SAMPLE12");
        default: return {};
    }
}

void StatusPanes::FitWidth(int pane, const QString& text) {
    QLabel* label = Pane(pane);
    if (!label || pane == kPaneMessages || text.isEmpty()) return;
    // The text, the indent on both sides and the sunken frame.
    const int needed = label->fontMetrics().horizontalAdvance(text) + 2 * label->indent() +
                       2 * label->frameWidth() + label->fontMetrics().averageCharWidth();
    if (needed > label->width()) label->setFixedWidth(needed);
}

QLabel* StatusPanes::Pane(int pane) const {
    if (pane < 0 || pane >= kPaneCount) return nullptr;
    return m_panes[pane].data();
}

QRect StatusPanes::PaneRect(int pane) const {
    QLabel* label = Pane(pane);
    if (!label || !m_bar) return {};
    return QRect(label->mapTo(m_bar.data(), QPoint(0, 0)), label->size());
}

QString StatusPanes::PaneText(int pane) const {
    QLabel* label = Pane(pane);
    return label ? label->text() : QString();
}

QString StatusPanes::IdleText() const { return QString::fromLatin1(kIdleStatusText); }

bool StatusPanes::ShowsPassingText() const {
    const QString text = PaneText(kPaneMessages).trimmed();
    // Results and warnings that end in dots too.
    if (text.contains(QStringLiteral("Completed")) || text.startsWith(QStringLiteral("Error")))
        return false;
    if (text.endsWith(QStringLiteral(".."))) return true;
    for (const char* progress : {"Retrieving ", "Reading Line ", "Item No "})
        if (text.startsWith(QLatin1String(progress))) return true;
    return text.endsWith(QStringLiteral(" Extent"));
}

void StatusPanes::SetStatusText(int pane, const std::string& text) {
    if (Pane(pane)) SetPaneText(pane, ToQString(text));
}

void StatusPanes::SetStatusTextSz(const char* text) {
    SetStatusText(kPaneMessages, text ? std::string(text) : std::string());
}

void StatusPanes::SetStatusPane1Text(const std::string& text) {
    SetStatusText(kPaneReadouts, text);
}

void StatusPanes::SetCoordinateText(double easting, double northing) {
    SetStatusText(kPaneCoordinates, FrameService::CoordinateText(easting, northing));
}

void StatusPanes::SetPaneText(int pane, const QString& given) {
    QLabel* label = Pane(pane);
    if (!label) return;
    // A pane is one line high: the lines of a longer text side by side.
    QString text = given;
    if (text.contains(QLatin1Char('\n'))) {
        text.remove(QLatin1Char('\r'));
        QStringList lines = text.split(QLatin1Char('\n'));
        lines.removeAll(QString());
        text = lines.join(QStringLiteral("   "));
    }
    FitWidth(pane, text);
    label->setText(text);  // also schedules a paint for the next loop turn
    if (pane == kPaneMessages) FitHeightToText(label);
    RepaintThrottled(label);
}

void StatusPanes::SetClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(SteadyMs);
    m_repainted = false;
}

void StatusPanes::RepaintThrottled(QLabel* label) {
    const int64_t now = m_clock();
    if (m_repainted && now - m_lastRepaintMs < kRepaintIntervalMs) {
        ++m_deferredRepaints;
        return;
    }
    m_repainted = true;
    m_lastRepaintMs = now;
    ++m_immediateRepaints;
    if (label->isVisible()) label->repaint();
}
