#pragma once
// Picking in the drawing windows: a nested event loop that answers the next
// mouse event in the main frame (WaitMouseInput), and the guard that keeps
// the frame alive while a command runs.
//
// While a pick waits, an application-wide filter reads the events of the
// frame and the widgets inside it: left press 20 (screen position), mouse
// move 22 (mouse tracking is on meanwhile), right press 21, right double
// click 23, Escape 0. A key that is a menu item's accelerator runs its
// command as the item does (the frame ends the waiting command first);
// other keys are swallowed; everything else is handled as usual. Other top-level windows run unread. After each
// event of the frame the cross-hair is shown. The end of the application
// answers kPickLeft (24): the user left the drawing.
//
// Only the mouse in the pick area (SetPickArea: the drawing area of the
// window that picks; unset, the whole frame) answers. A press anywhere else
// in the frame (a menu title, a tool bar, a window's caption buttons)
// answers kPickLeft and then does what it is for: the menu opens, the
// window closes. Every later pick of the same command answers kPickLeft at
// once, so the command has ended before the menu or button acts; unlike
// Escape, which some steps ignore, no step waits on. Moves
// outside the area answer nothing.
//
// The window system often hands over a move and the press that follows it
// at once, so a press can arrive after a move has answered but before that
// pick has returned. Such moves and presses are kept, in order, and answer
// the next picks at once (moves in a row count as the last one); what is
// still kept when the outermost command returns is dropped. A double
// click's second event comes with its press: it only turns a right press
// into a right double click.
//
// Closing the frame while a command runs would destroy it under the
// command. The frame's close handler asks DeferClose() first: while a
// command or a pick runs, the close is remembered (a waiting pick answers
// kPickLeft at once, and so does every later one) and the close event is to be ignored; when the last command
// returns (CommandScope), the frame is closed again from the event loop,
// with its question and save. The frame wraps every command in a
// CommandScope, and so the work of its timer and of its own close handler,
// which pump events too. A window inside the frame (a drawing window)
// closed under a command waits the same way (DeferWindowClose).

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Services.h"

class CursorSlots;
class QEventLoop;

class PickLoop : public QObject {
public:
    // `cursors` may be null (no cross-hair).
    PickLoop(QWidget* frame, CursorSlots* cursors);
    ~PickLoop() override;

    // A PickAnswer; `point` is set for kPickPoint and kPickMoved.
    int16_t WaitMouseInput(PickPoint& point);
    bool IsPicking() const { return m_loop != nullptr; }
    // How many picks were asked for so far.
    int64_t PicksAsked() const { return m_picksAsked; }

    // From the frame's close handler: true when the close must wait (the
    // handler then ignores the close event); a waiting pick answers
    // kPickLeft.
    bool DeferClose();
    bool ClosePending() const { return m_closePending; }
    // The same from the close handler of a window inside the frame: it is
    // closed again when the last command returns.
    bool DeferWindowClose(QWidget* window);

    // Marks a command running in the frame for its lifetime. When the
    // outermost one ends with a close pending, the frame is closed from
    // the event loop.
    class CommandScope {
    public:
        explicit CommandScope(PickLoop& loop);
        ~CommandScope();
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;

    private:
        PickLoop& m_loop;
    };
    int CommandDepth() const { return m_commandDepth; }
    // Ends the running command at its wait for the user, as a press outside
    // the drawing does: the waiting pick and every later one of the command
    // answer kPickLeft. False when no command waits for the user (nor was
    // already ended so): it cannot be ended.
    bool EndCommand();
    // A wait of the command's own saw a press outside the drawing: the
    // command has ended as on EndCommand.
    void EndCommandByLeaving() {
        if (m_commandDepth > 0) m_endCommand = true;
    }
    // A wait of a command's own (not a pick) says how EndCommand ends it,
    // while it waits; null when it has returned.
    void SetOwnWait(std::function<void()> endIt) { m_endOwnWait = std::move(endIt); }
    // Whether the running command waits for the user or has been ended:
    // what the user does meanwhile is not part of its work.
    bool CommandWaitsOrEnds() const { return m_loop != nullptr || m_endOwnWait || m_endCommand; }
    // Runs `work` once, when the outermost command has returned (at once
    // when none runs).
    void AfterCommand(std::function<void()> work);
    // Run when Esc ends a pick (the frame puts its idle prompt back; the
    // command may show a text of its own after).
    void SetOnEscape(std::function<void()> onEscape) { m_onEscape = std::move(onEscape); }
    // Which widgets of the frame take picks (the widget under the mouse).
    void SetPickArea(std::function<bool(const QWidget*)> isPickArea) {
        m_isPickArea = std::move(isPickArea);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InFrame(QObject* object) const;
    bool InPickArea(QObject* object) const;
    // A press outside the pick area: this pick and the command's later
    // ones answer kPickLeft; the press goes on to its widget.
    void EndByPressOutside(const QEvent& event);
    void Finish(int16_t answer);
    // A mouse event of the frame after this turn's answer: kept for the
    // next pick.
    void KeepForNextPick(const QEvent& event, int16_t answer, PickPoint point);
    void TrackMouse(bool on);
    void RunDeferredClose();

    QPointer<QWidget> m_frame;
    CursorSlots* m_cursors;
    QEventLoop* m_loop = nullptr;
    int16_t m_answer = kPickLeft;
    bool m_answered = false;  // this turn's answer is given; the loop is ending
    PickPoint* m_point = nullptr;
    struct KeptAnswer {
        int16_t answer;
        PickPoint point;
    };
    std::deque<KeptAnswer> m_kept;  // answers of the next picks, oldest first
    bool m_closePending = false;
    std::vector<QPointer<QWidget>> m_windowsToClose;
    int m_commandDepth = 0;
    std::vector<QPointer<QWidget>> m_tracked;  // widgets we turned tracking on for
    std::function<void()> m_onEscape;
    std::function<bool(const QWidget*)> m_isPickArea;
    int64_t m_picksAsked = 0;
    bool m_endCommand = false;  // a press outside the area ended this command's picks
    std::vector<std::function<void()>> m_afterCommand;
    std::function<void()> m_endOwnWait;
};
