#pragma once
// The progress bar of long operations (job open, load, save, auto-save),
// placed in a status-bar pane behind a message, and the main frame's
// progress state: a bar of 5000 units stepped by 10, with the waiting
// events pumped after every step.

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QRect>
#include <QString>
#include <functional>

class StatusPanes;

class CProgressBar : public QProgressBar {
public:
    CProgressBar();
    // Restores the pane.
    ~CProgressBar() override;

    // Makes the control inside `pane` of `panes`, range 0 to `maximum`,
    // step 1. 1 when made, 0 without a status bar.
    int Create(StatusPanes* panes, const QString& message, int size, int maximum, bool smooth,
               int pane);
    // Both show the control first.
    void SetStep(int step);
    void StepIt();
    int Step() const { return m_step; }
    // Hides the control; the pane gets its text back (pane 0: the idle text).
    void RestorePane();
    // Places the control: after the message, `size` percent of what is
    // left of the pane, a tenth of the height off top and bottom. 1 when
    // placed, 0 without control or status bar.
    int Resize();
    QRect LastRect() const { return m_lastRect; }
    const QString& Message() const { return m_message; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Weak: the status bar may go first when the frame is torn down.
    QPointer<QStatusBar> m_bar;
    QPointer<QLabel> m_label;
    const QObject* m_barObject = nullptr;
    const QObject* m_labelObject = nullptr;
    QString m_message;
    int m_size = 100;
    int m_pane = 0;
    int m_step = 1;
    QString m_previousText;
    QRect m_lastRect;
    bool m_created = false;
};

// The main frame's side: CreateProgressBar, StepProgress, FinishProgress.
class FrameProgress {
public:
    static constexpr int kMaximum = 5000;
    static constexpr int kStep = 10;
    static constexpr int kSizePercent = 40;
    static constexpr char kMessage[] = "Progress";

    // `panes` outlives this. `pump` runs after every step;
    // PumpWaitingMessages unless given.
    explicit FrameProgress(StatusPanes* panes, std::function<int()> pump = {});
    ~FrameProgress();

    // Makes the bar when there is none; step 10 (shows it); total := 0.
    void CreateProgressBar();
    // Advances by `count` units: one step for each started 10. A total
    // above 4999 removes the bar.
    void StepProgress(int count);
    // Steps to the end, removes the bar, total := 0.
    void FinishProgress();

    CProgressBar* Bar() const { return m_bar.data(); }
    int Total() const { return m_total; }

private:
    void StepAndPump(int steps);
    void RemoveBar();

    StatusPanes* m_panes;
    std::function<int()> m_pump;
    // Owned here; a child of the status bar, which deletes it when it goes
    // first.
    QPointer<CProgressBar> m_bar;
    int m_total = 0;
};
