#pragma once
// The main frame's four status-bar panes: 0 messages (stretches, shows the
// idle text when nothing else), 1 drawing read-outs (180 px), 2 cursor
// coordinates (140 px), 3 the open job's name (60 px).
//
// A text is set at once; pane 0 wraps a text wider than itself onto more
// lines, and the bar grows to show it whole. Its pane is repainted at once
// only when the last immediate repaint is at least 20 ms old; otherwise it
// is painted at the next turn of the event loop or pump. Imports set a
// text per line, and a synchronous repaint for each would cost more than
// the import.

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QStatusBar>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Services.h"

// The idle text of pane 0: the program's name and version.
inline constexpr char kIdleStatusText[] = "Vlxwin32 Version 0.1";

class StatusPanes {
public:
    static constexpr int kPaneCount = 4;
    static constexpr int kPaneMessages = 0;
    static constexpr int kPaneReadouts = 1;
    static constexpr int kPaneCoordinates = 2;
    static constexpr int kPaneJobName = 3;
    // Least widths of panes 1 to 3; pane 0 stretches. Each is widened to
    // hold the widest text it shows (WidestPaneText) in the bar's font, and
    // further when a wider text comes.
    static constexpr std::array<int, kPaneCount> kPaneWidths{0, 180, 140, 60};
    // The widest text of panes 1 to 3: a read-out of a point far out, the
    // coordinates of a cursor there, a job's name.
    static QString WidestPaneText(int pane);
    // Shortest time between two immediate repaints.
    static constexpr int64_t kRepaintIntervalMs = 20;

    // Milliseconds from any fixed start; tests give their own.
    using Clock = std::function<int64_t()>;

    // Adds the panes to `bar` (the caller keeps the bar) and shows the idle
    // text in pane 0.
    explicit StatusPanes(QStatusBar* bar);

    QStatusBar* Bar() const { return m_bar; }
    QLabel* Pane(int pane) const;
    // The pane's rectangle in the status bar's coordinates.
    QRect PaneRect(int pane) const;
    QString PaneText(int pane) const;
    QString IdleText() const;

    // `text` in Windows-1252 bytes. Panes out of range are ignored. The
    // lines of a text of several lines are shown side by side.
    void SetStatusText(int pane, const std::string& text);
    void SetStatusTextSz(const char* text);
    void SetStatusPane1Text(const std::string& text);
    // Pane 2: "N 678.91  E 1234.50 (m)" for easting 1234.5, northing 678.91.
    void SetCoordinateText(double easting, double northing);
    // Text already in Unicode (the progress message, the idle text).
    void SetPaneText(int pane, const QString& text);
    void ShowIdleText() { SetPaneText(kPaneMessages, IdleText()); }
    // Whether pane 0 shows what only holds while a command runs: a prompt
    // (it ends in "..") or the progress of an import or export ("Retrieving
    // Lot 2", "Reading Line 2230", "Lot 2 Extent", "Item No 7"). A result
    // or a warning ("Done !", "Line break.") is not.
    bool ShowsPassingText() const;
    // After a command: a passing text gives way to the idle text.
    void EndPassingText() {
        if (ShowsPassingText()) ShowIdleText();
    }

    void SetClock(Clock clock);
    // How many texts were repainted at once, and how many left to the loop.
    int ImmediateRepaints() const { return m_immediateRepaints; }
    int DeferredRepaints() const { return m_deferredRepaints; }

private:
    void RepaintThrottled(QLabel* label);
    // The pane made wide enough for the text (it never narrows).
    void FitWidth(int pane, const QString& text);

    QPointer<QStatusBar> m_bar;
    std::array<QPointer<QLabel>, kPaneCount> m_panes;
    Clock m_clock;
    bool m_repainted = false;
    int64_t m_lastRepaintMs = 0;
    int m_immediateRepaints = 0;
    int m_deferredRepaints = 0;
};
