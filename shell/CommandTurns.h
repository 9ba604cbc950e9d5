#pragma once
// One command at a time. A command waits for the user inside a nested
// event loop, so a menu item, a tool bar button, a key or another window's
// button can ask for the next command while it still runs. Run inside the
// running one, the new command would work on the drawing as the running one
// left it mid-way (its rubber figure on the window, its raster mode, a text
// lifted out of the drawing), and the running one would then put its own
// state back over the new one's work. So every command passes through
// here: asked for while another runs, the running one is told to end (its
// wait answers that the user left, and it cleans up on its own window), and
// the new one runs once it has returned; where the running one cannot be
// ended (it is not waiting for the user), the new one is refused. No Qt
// here.

#include <functional>
#include <utility>

class CommandTurns {
public:
    // Ends the running command at its wait for the user: false when it is
    // not waiting and so cannot be ended.
    using EndRunning = std::function<bool()>;
    // Runs one command to its end: whether a handler took it.
    using Runner = std::function<bool(int id)>;
    // Tells the user why a command was not run.
    using Refuser = std::function<void(int id)>;
    // Sees every command start (true) and end (false), with how many run.
    using Watcher = std::function<void(int id, bool started, int running)>;

    CommandTurns(EndRunning end, Runner run, Refuser refuse)
        : m_end(std::move(end)), m_run(std::move(run)), m_refuse(std::move(refuse)) {}

    // `busy` tells whether the frame is in work of its own that pumps events
    // (an auto-save, the close): a command asked then is refused too.
    void SetBusy(std::function<bool()> busy) { m_busy = std::move(busy); }
    void SetWatcher(Watcher watcher) { m_watcher = std::move(watcher); }
    Runner& RunnerInUse() { return m_run; }

    // Runs `id` now when nothing runs, then any command asked for while it
    // ran. Asked for while one runs: ends it, and `id` runs after it (the
    // last one asked, once); true. Refused: false.
    bool Ask(int id) {
        if (m_running > 0 || (m_busy && m_busy())) {
            if (m_running == 0 || !m_end()) {
                m_refuse(id);
                return false;
            }
            m_waiting = id;
            return true;
        }
        const bool handled = RunOne(id);
        while (m_waiting != 0) RunOne(std::exchange(m_waiting, 0));
        return handled;
    }
    int Running() const { return m_running; }
    // The command that runs when the running one has returned, or 0.
    int Waiting() const { return m_waiting; }

private:
    bool RunOne(int id) {
        struct Count {
            CommandTurns& turns;
            int id;
            explicit Count(CommandTurns& t, int i) : turns(t), id(i) {
                ++turns.m_running;
                if (turns.m_watcher) turns.m_watcher(id, true, turns.m_running);
            }
            ~Count() {
                --turns.m_running;
                if (turns.m_watcher) turns.m_watcher(id, false, turns.m_running);
            }
        } count(*this, id);
        return m_run(id);
    }

    EndRunning m_end;
    Runner m_run;
    Refuser m_refuse;
    std::function<bool()> m_busy;
    Watcher m_watcher;
    int m_running = 0;
    int m_waiting = 0;
};
