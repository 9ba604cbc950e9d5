#pragma once
// Starts outside programs: the text editor, PDF reader and image viewer that
// show our outputs, the certificate manager, the companion program, the word
// processor of the read-me document and the on-line help viewer.
// A program is always started with an argument list, never through a shell
// or a command string, so names with blanks, quotes or ';' arrive verbatim.

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class LaunchRole {
    TextEditor,
    PdfReader,
    ImageViewer,
    CertificateManager,
    Companion,
    WordProcessor,
    HelpViewer,
};

// How a program run by RunAndWait ended.
enum class RunEnd { kEnded, kNotStarted, kTimedOut };

struct RunResult {
    RunEnd end = RunEnd::kNotStarted;
    int exitCode = -1;  // kEnded: the exit code, 128 + signal number after a signal
};

inline constexpr size_t kLaunchRoleCount = 7;

// Told that a watched program ended with a failure after it was started:
// its exit code (128 + signal number after a signal).
using ProgramFailed = std::function<void(int exitCode)>;

class Launcher {
public:
    Launcher();
    virtual ~Launcher() = default;

    // Starts `program` (looked up in PATH unless it holds a '/') with `args`
    // after it. With `wait`, waits for it to end and puts its exit code in
    // *exitCode (128 + signal number when a signal ended it). Answers false
    // when it could not be started; *exitCode is then -1. Without `wait`
    // *exitCode is left alone, and a program that fails at once (ends with
    // a failure within a moment of starting, as xdg-open does when nothing
    // can open the file) also answers false.
    virtual bool Start(const std::string& program, const std::vector<std::string>& args, bool wait,
                       int* exitCode) = 0;

    // Starts `program` hidden (no window, an empty input, its output
    // discarded) and waits for it to end, letting the frame service pump
    // waiting messages meanwhile. A program still running after `timeout`
    // is stopped by its process id and reaped: kTimedOut.
    virtual RunResult RunAndWait(const std::string& program, const std::vector<std::string>& args,
                                 std::chrono::milliseconds timeout) = 0;

    // Starts `program` as Start does without waiting, and watches it on:
    // when it ends with a failure later (xdg-open gives up after a few
    // seconds when nothing can open the file), `failed` runs on the
    // program's main thread, from RunEndedWatches. An early failure is
    // answered false, as by Start, and `failed` does not run for it. The
    // caller is never held up while the program runs.
    bool StartWatched(const std::string& program, const std::vector<std::string>& args,
                      ProgramFailed failed);

    // Starts the program configured for `role`; false, starting nothing,
    // while the role has no program.
    bool StartRole(LaunchRole role, const std::vector<std::string>& args, bool wait = false,
                   int* exitCode = nullptr);
    // A program name or path, never a command line. Empty restores the
    // role's default: "xdg-open", or none for the certificate manager,
    // which has no counterpart here.
    void SetRoleProgram(LaunchRole role, const std::string& program);
    const std::string& RoleProgram(LaunchRole role) const;

protected:
    // The watch of the StartWatched call under way, for the Start it makes
    // (empty for any other Start); taking it leaves none.
    ProgramFailed TakeWatch() { return std::exchange(m_watch, ProgramFailed()); }

private:
    std::array<std::string, kLaunchRoleCount> m_rolePrograms;
    ProgramFailed m_watch;
};

// Runs, on the calling thread, the watches of programs that ended with a
// failure since the last call, in the order they ended. The program's
// window side calls it when woken; tests call it themselves.
void RunEndedWatches();
// Called from the watching thread each time a failure waits to be run:
// the window side posts RunEndedWatches to its event loop. It must not
// block. Null: nobody is woken. Once set to null it is never called
// again, so the window side clears it before it goes.
void SetEndedWatchWaker(std::function<void()> waker);

// Starts real processes.
class ProcessLauncher : public Launcher {
public:
    bool Start(const std::string& program, const std::vector<std::string>& args, bool wait,
               int* exitCode) override;
    RunResult RunAndWait(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout) override;

    // How long a program started without waiting is watched for an early
    // failure; one still running then counts as started.
    void SetStartGrace(std::chrono::milliseconds grace) { m_startGrace = grace; }

private:
    std::chrono::milliseconds m_startGrace{1000};
};

struct LaunchCall {
    std::string program;
    std::vector<std::string> args;
    bool wait = false;
    // RunAndWait only: its time-out; zero for Start.
    std::chrono::milliseconds timeout{0};
    // StartWatched only: what a later failure would be told with; a test
    // calls it to play the program failing after it started.
    ProgramFailed failed;
};

// Fake for tests: records every call and starts nothing.
class RecordingLauncher : public Launcher {
public:
    bool Start(const std::string& program, const std::vector<std::string>& args, bool wait,
               int* exitCode) override;

    // Recorded like Start (with wait set); runs m_onRun, the test's stand-in
    // for what the program does, then answers m_runEnd.
    RunResult RunAndWait(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout) override;

    std::vector<LaunchCall> m_calls;
    bool m_answer = true;  // what Start answers
    int m_exitCode = 0;    // given to waiting callers when m_answer is true
    RunEnd m_runEnd = RunEnd::kEnded;
    std::function<void(const LaunchCall&)> m_onRun;
};

// Full path of `program` as the launcher would find it: a name with a '/'
// as it stands, else the first executable of that name in a PATH folder
// (never the current folder). nullopt when there is none.
std::optional<std::filesystem::path> FindProgram(const std::string& program);

// The program-wide launcher. Setting null restores the process launcher.
// The caller keeps ownership.
Launcher& TheLauncher();
void SetLauncher(Launcher* launcher);
