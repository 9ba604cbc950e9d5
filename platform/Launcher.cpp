#include "platform/Launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/Services.h"

extern char** environ;

namespace {

const char kDefaultProgram[] = "xdg-open";

size_t RoleIndex(LaunchRole role) { return static_cast<size_t>(role); }

std::string DefaultProgram(LaunchRole role) {
    return role == LaunchRole::CertificateManager ? std::string() : std::string(kDefaultProgram);
}

bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// Waits for `pid`, going on after interrupted calls. Answers false when the
// child cannot be waited for (SIGCHLD ignored, for one).
bool WaitFor(pid_t pid, int* status) {
    for (;;) {
        pid_t done = ::waitpid(pid, status, 0);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return false;
    }
}

// Whether `pid` ended within `grace`, its status in *status. False while
// it runs on, and when it cannot be waited for. Repaints and timers go on
// meanwhile.
bool EndedWithin(pid_t pid, std::chrono::milliseconds grace, int* status) {
    const auto deadline = std::chrono::steady_clock::now() + grace;
    for (;;) {
        const pid_t done = ::waitpid(pid, status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Frame().PumpWaitingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The exit code of an ended child; 128 + the signal number after a signal.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Starts `program` with `args`; a hidden program reads an empty input and
// its output goes nowhere. False when it could not be started.
bool Spawn(const std::string& program, const std::vector<std::string>& args, bool hidden,
           pid_t* pid) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // The child starts with no blocked signals and default dispositions, so
    // a signal we ignore (SIGPIPE) is not ignored by the program we start.
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t files;
    if (posix_spawn_file_actions_init(&files) != 0) {
        posix_spawnattr_destroy(&attr);
        return false;
    }
    if (hidden) {
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }

    // posix_spawnp reports a program that cannot be run (missing, not
    // executable) in its answer, and no shell ever parses the arguments.
    const int spawned = posix_spawnp(pid, program.c_str(), &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return spawned == 0;
}

std::atomic<Launcher*> g_launcher{nullptr};

// Failures of watched programs, from their watching threads to the main
// thread, and who wakes the main thread for them.
struct EndedWatches {
    std::mutex mutex;
    std::vector<std::pair<ProgramFailed, int>> failed;
    std::function<void()> waker;
};

EndedWatches& EndedWatchQueue() {
    // Never destroyed: a watching thread may still report while the
    // program exits.
    static EndedWatches* ended = new EndedWatches;
    return *ended;
}

void ReportEndedWatch(ProgramFailed failed, int exitCode) {
    EndedWatches& ended = EndedWatchQueue();
    std::lock_guard<std::mutex> lock(ended.mutex);
    ended.failed.emplace_back(std::move(failed), exitCode);
    // Under the lock: once the waker is cleared, it is not called again.
    if (ended.waker) ended.waker();
}

LaunchCall RecordedCall(const std::string& program, const std::vector<std::string>& args,
                        bool wait) {
    LaunchCall call;
    call.program = program;
    call.args = args;
    call.wait = wait;
    return call;
}

// Whether an ended child's status is a failure.
bool ChildFailed(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

}  // namespace

Launcher::Launcher() {
    for (size_t i = 0; i < kLaunchRoleCount; ++i)
        m_rolePrograms[i] = DefaultProgram(static_cast<LaunchRole>(i));
}

bool Launcher::StartWatched(const std::string& program, const std::vector<std::string>& args,
                            ProgramFailed failed) {
    m_watch = std::move(failed);
    const bool started = Start(program, args, false, nullptr);
    // A launcher whose Start did not take the watch drops it here.
    m_watch = ProgramFailed();
    return started;
}

void RunEndedWatches() {
    std::vector<std::pair<ProgramFailed, int>> failed;
    {
        EndedWatches& ended = EndedWatchQueue();
        std::lock_guard<std::mutex> lock(ended.mutex);
        failed.swap(ended.failed);
    }
    for (auto& [tell, exitCode] : failed)
        if (tell) tell(exitCode);
}

void SetEndedWatchWaker(std::function<void()> waker) {
    EndedWatches& ended = EndedWatchQueue();
    std::lock_guard<std::mutex> lock(ended.mutex);
    ended.waker = std::move(waker);
}

bool Launcher::StartRole(LaunchRole role, const std::vector<std::string>& args, bool wait,
                         int* exitCode) {
    const std::string& program = RoleProgram(role);
    if (program.empty()) {
        if (wait && exitCode) *exitCode = -1;
        return false;
    }
    return Start(program, args, wait, exitCode);
}

void Launcher::SetRoleProgram(LaunchRole role, const std::string& program) {
    m_rolePrograms.at(RoleIndex(role)) = program.empty() ? DefaultProgram(role) : program;
}

std::optional<std::filesystem::path> FindProgram(const std::string& program) {
    if (program.empty()) return std::nullopt;
    if (program.find('/') != std::string::npos) {
        if (IsExecutableFile(program)) return std::filesystem::path(program);
        return std::nullopt;
    }
    const char* pathVariable = std::getenv("PATH");
    std::string_view folders = pathVariable ? pathVariable : "";
    while (true) {
        const size_t end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        // An empty entry is the current folder, which is never searched: a
        // program must not come from wherever this one was started.
        if (!folder.empty() && folder.front() == '/') {
            std::filesystem::path candidate = std::filesystem::path(std::string(folder)) / program;
            if (IsExecutableFile(candidate)) return candidate;
        }
        if (end == std::string_view::npos) break;
        folders.remove_prefix(end + 1);
    }
    return std::nullopt;
}

const std::string& Launcher::RoleProgram(LaunchRole role) const {
    return m_rolePrograms.at(RoleIndex(role));
}

bool ProcessLauncher::Start(const std::string& program, const std::vector<std::string>& args,
                            bool wait, int* exitCode) {
    if (wait && exitCode) *exitCode = -1;
    ProgramFailed failed = TakeWatch();
    if (program.empty()) return false;

    pid_t pid = 0;
    if (!Spawn(program, args, false, &pid)) return false;

    if (!wait) {
        // A viewer that fails at once has shown nothing: the caller tells
        // the user rather than leaving him waiting for a window.
        int status = 0;
        if (EndedWithin(pid, m_startGrace, &status)) return !ChildFailed(status);
        // Someone must reap the child or it stays a zombie. A detached thread
        // waiting for this one pid is the simplest correct way: unlike a
        // SIGCHLD handler it takes no signal disposition from the rest of the
        // program (Qt watches its own children), and unlike a double fork it
        // keeps posix_spawnp's report of a program that cannot be run. The
        // same thread sees a watched program fail late, and hands that to
        // the main thread.
        try {
            std::thread([pid, failed = std::move(failed)]() mutable {
                int status = 0;
                if (WaitFor(pid, &status) && failed && ChildFailed(status))
                    ReportEndedWatch(std::move(failed), ExitCodeOf(status));
            }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the child stays a zombie until we exit,
            // which is better than blocking the user until it ends.
        }
        return true;
    }

    int status = 0;
    if (!WaitFor(pid, &status)) return false;
    if (exitCode && (WIFEXITED(status) || WIFSIGNALED(status))) *exitCode = ExitCodeOf(status);
    return true;
}

RunResult ProcessLauncher::RunAndWait(const std::string& program,
                                      const std::vector<std::string>& args,
                                      std::chrono::milliseconds timeout) {
    RunResult result;
    if (program.empty()) return result;

    pid_t pid = 0;
    if (!Spawn(program, args, true, &pid)) return result;

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return result;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            WaitFor(pid, &status);
            result.end = RunEnd::kTimedOut;
            return result;
        }
        // Repaints and timers go on while the program works.
        Frame().PumpWaitingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.end = RunEnd::kEnded;
    result.exitCode = ExitCodeOf(status);
    return result;
}

RunResult RecordingLauncher::RunAndWait(const std::string& program,
                                        const std::vector<std::string>& args,
                                        std::chrono::milliseconds timeout) {
    LaunchCall call = RecordedCall(program, args, true);
    call.timeout = timeout;
    m_calls.push_back(std::move(call));
    if (m_onRun) m_onRun(m_calls.back());
    RunResult result;
    result.end = m_runEnd;
    if (m_runEnd == RunEnd::kEnded) result.exitCode = m_exitCode;
    return result;
}

bool RecordingLauncher::Start(const std::string& program, const std::vector<std::string>& args,
                              bool wait, int* exitCode) {
    LaunchCall call = RecordedCall(program, args, wait);
    call.failed = TakeWatch();
    m_calls.push_back(std::move(call));
    if (wait && exitCode) *exitCode = m_answer ? m_exitCode : -1;
    return m_answer;
}

Launcher& TheLauncher() {
    static ProcessLauncher processLauncher;
    Launcher* launcher = g_launcher.load();
    return launcher ? *launcher : processLauncher;
}

void SetLauncher(Launcher* launcher) { g_launcher.store(launcher); }
