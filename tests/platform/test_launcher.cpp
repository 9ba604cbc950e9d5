#include "platform/Launcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Fakes.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Children of this process that have ended but were not reaped.
int ZombieChildren() {
    int zombies = 0;
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        std::ifstream stat(it->path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        std::string parent;
        rest >> state >> parent;
        if (parent == self && state == "Z") ++zombies;
    }
    return zombies;
}

// Polls `done` for up to ten seconds.
template <typename Done>
bool Eventually(Done done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

}  // namespace

TEST(ProcessLauncher, WaitsAndReportsExitCode) {
    ProcessLauncher launcher;
    struct Case {
        const char* program;
        std::vector<std::string> args;
        int exitCode;
    };
    const Case cases[] = {
        {"/bin/true", {}, 0},
        {"/bin/false", {}, 1},
        {"true", {}, 0},  // found through PATH
        // Arguments arrive verbatim, empty ones and blanks included.
        {"/usr/bin/test", {"", "=", ""}, 0},
        {"/usr/bin/test", {"a b", "=", "a b"}, 0},
        {"/usr/bin/test", {"a b", "=", "a"}, 1},
        {"/usr/bin/test", {"$HOME", "=", "$HOME"}, 0},
    };
    for (const Case& c : cases) {
        int exitCode = -7;
        EXPECT_TRUE(launcher.Start(c.program, c.args, true, &exitCode)) << c.program;
        EXPECT_EQ(exitCode, c.exitCode) << c.program << " " << ::testing::PrintToString(c.args);
    }
}

TEST(ProcessLauncher, NoShellParsesArguments) {
    TempFolder folder;
    const std::string name = "a b; rm -rf vlx-nothing-here 'q' \"dq\" $(echo y) `echo z` & *";
    ProcessLauncher launcher;
    int exitCode = -1;
    ASSERT_TRUE(launcher.Start("/usr/bin/touch", {(folder.path() / name).string()}, true, &exitCode));
    EXPECT_EQ(exitCode, 0);

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{name});
}

TEST(ProcessLauncher, MissingProgramAnswersFalse) {
    ProcessLauncher launcher;
    int exitCode = 0;
    EXPECT_FALSE(launcher.Start("/nonexistent/vlx-program", {}, true, &exitCode));
    EXPECT_EQ(exitCode, -1);
    EXPECT_FALSE(launcher.Start("vlx-no-such-program-anywhere", {"x"}, false, nullptr));
    EXPECT_FALSE(launcher.Start("", {}, true, &exitCode));
    // A folder is not a program.
    EXPECT_FALSE(launcher.Start("/tmp", {}, true, &exitCode));
}

// Without waiting, a program that ends with a failure at once has shown
// nothing and answers false; one that ends well or runs on was started.
TEST(ProcessLauncher, WithoutWaitAProgramThatFailsAtOnceAnswersFalse) {
    ProcessLauncher launcher;
    // Generous: the answer comes as soon as the program ends.
    launcher.SetStartGrace(std::chrono::seconds(30));
    struct Case {
        std::vector<std::string> command;
        bool started;
    };
    const Case cases[] = {
        {{"/bin/false"}, false},
        {{"/bin/sh", "-c", "exit 3"}, false},  // xdg-open with nothing to open the file
        {{"/bin/sh", "-c", "kill -9 $$"}, false},
        {{"/bin/true"}, true},
    };
    const int before = ZombieChildren();
    for (const Case& c : cases) {
        const std::vector<std::string> args(c.command.begin() + 1, c.command.end());
        EXPECT_EQ(launcher.Start(c.command[0], args, false, nullptr), c.started)
            << ::testing::PrintToString(c.command);
    }
    // Still running when the grace ends: started.
    launcher.SetStartGrace(std::chrono::milliseconds(0));
    EXPECT_TRUE(launcher.Start("/bin/sleep", {"1"}, false, nullptr));
    EXPECT_TRUE(Eventually([&] { return ZombieChildren() <= before; }));
}

TEST(ProcessLauncher, WithoutWaitLeavesNoZombies) {
    TempFolder folder;
    ProcessLauncher launcher;
    const int before = ZombieChildren();
    std::vector<fs::path> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(folder.path() / ("f" + std::to_string(i)));
        ASSERT_TRUE(launcher.Start("/usr/bin/touch", {files.back().string()}, false, nullptr));
    }
    EXPECT_TRUE(Eventually([&] {
        for (const fs::path& file : files)
            if (!fs::exists(file)) return false;
        return true;
    }));
    EXPECT_TRUE(Eventually([&] { return ZombieChildren() <= before; }))
        << ZombieChildren() << " zombie children";
}

TEST(Launcher, RolesDefaultToXdgOpenAndCanBeSet) {
    RecordingLauncher launcher;
    for (LaunchRole role : {LaunchRole::TextEditor, LaunchRole::PdfReader, LaunchRole::ImageViewer,
                            LaunchRole::Companion, LaunchRole::WordProcessor, LaunchRole::HelpViewer})
        EXPECT_EQ(launcher.RoleProgram(role), "xdg-open");
    // No program here stands for the certificate manager: nothing starts
    // until one is set, and clearing it unsets it again.
    EXPECT_EQ(launcher.RoleProgram(LaunchRole::CertificateManager), "");
    int exitCode = 0;
    EXPECT_FALSE(launcher.StartRole(LaunchRole::CertificateManager, {"x"}, true, &exitCode));
    EXPECT_EQ(exitCode, -1);
    EXPECT_TRUE(launcher.m_calls.empty());
    launcher.SetRoleProgram(LaunchRole::CertificateManager, "certtool");
    EXPECT_TRUE(launcher.StartRole(LaunchRole::CertificateManager, {"x"}));
    EXPECT_EQ(launcher.m_calls.size(), 1u);
    launcher.SetRoleProgram(LaunchRole::CertificateManager, "");
    EXPECT_EQ(launcher.RoleProgram(LaunchRole::CertificateManager), "");

    launcher.SetRoleProgram(LaunchRole::PdfReader, "/usr/bin/my reader");
    EXPECT_EQ(launcher.RoleProgram(LaunchRole::PdfReader), "/usr/bin/my reader");
    EXPECT_EQ(launcher.RoleProgram(LaunchRole::TextEditor), "xdg-open");
    launcher.SetRoleProgram(LaunchRole::PdfReader, "");
    EXPECT_EQ(launcher.RoleProgram(LaunchRole::PdfReader), "xdg-open");
}

TEST(Launcher, StartRoleRecordsProgramArgsAndWait) {
    RecordingLauncher launcher;
    launcher.SetRoleProgram(LaunchRole::TextEditor, "gedit");
    const std::vector<std::string> args = {"/data/Lot 12; rm.txt", "", "--x=\"q\""};

    EXPECT_TRUE(launcher.StartRole(LaunchRole::TextEditor, args));
    launcher.m_exitCode = 3;
    int exitCode = 0;
    EXPECT_TRUE(launcher.StartRole(LaunchRole::Companion, {"a"}, true, &exitCode));
    EXPECT_EQ(exitCode, 3);
    launcher.m_answer = false;
    EXPECT_FALSE(launcher.StartRole(LaunchRole::PdfReader, {"r.pdf"}, true, &exitCode));
    EXPECT_EQ(exitCode, -1);

    ASSERT_EQ(launcher.m_calls.size(), 3u);
    EXPECT_EQ(launcher.m_calls[0].program, "gedit");
    EXPECT_EQ(launcher.m_calls[0].args, args);
    EXPECT_FALSE(launcher.m_calls[0].wait);
    EXPECT_EQ(launcher.m_calls[1].program, "xdg-open");
    EXPECT_TRUE(launcher.m_calls[1].wait);
    EXPECT_EQ(launcher.m_calls[2].args, std::vector<std::string>{"r.pdf"});
}

TEST(Launcher, PathWithBlanksAndQuotesReachesEveryRoleAsOneArgument) {
    RecordingLauncher launcher;
    launcher.SetRoleProgram(LaunchRole::CertificateManager, "certtool");
    const std::string path = "/opt/vlx win32/read \"me\" V16.doc";
    for (size_t i = 0; i < kLaunchRoleCount; ++i) {
        launcher.m_calls.clear();
        EXPECT_TRUE(launcher.StartRole(static_cast<LaunchRole>(i), {path}));
        ASSERT_EQ(launcher.m_calls.size(), 1u) << i;
        EXPECT_EQ(launcher.m_calls[0].args, std::vector<std::string>{path}) << i;
    }
}

TEST(Launcher, ProgramWideLauncherCanBeReplacedAndRestored) {
    EXPECT_NE(dynamic_cast<ProcessLauncher*>(&TheLauncher()), nullptr);
    RecordingLauncher fake;
    SetLauncher(&fake);
    EXPECT_EQ(&TheLauncher(), &fake);
    TheLauncher().StartRole(LaunchRole::ImageViewer, {"plan.png"});
    ASSERT_EQ(fake.m_calls.size(), 1u);
    EXPECT_EQ(fake.m_calls[0].args, std::vector<std::string>{"plan.png"});
    SetLauncher(nullptr);
    EXPECT_NE(dynamic_cast<ProcessLauncher*>(&TheLauncher()), nullptr);
}

// ---- Run and wait, hidden, with a time-out

namespace {

const std::string kFakeCompanion =
    (fs::path(VLX_FIXTURES_DIR) / "companion" / "fake-kwt.sh").string();

std::vector<std::string> FileLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(ProcessLauncher, RunAndWaitPassesArgumentsVerbatimAndWaitsForTheEnd) {
    TempFolder folder;
    const fs::path record = folder.path() / "args.txt";
    const fs::path answer = folder.path() / "answer.txt";
    ProcessLauncher launcher;
    const RunResult run = launcher.RunAndWait(
        kFakeCompanion,
        {"answer", record.string(), answer.string(), "/F:PU 1 \"A\";B $(true) *", "/Q:2"},
        std::chrono::seconds(30));
    EXPECT_EQ(run.end, RunEnd::kEnded);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = FileLines(record);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "/F:PU 1 \"A\";B $(true) *");
    EXPECT_EQ(lines[2], "/Q:2");
    // Ended means written: the answer is there when the call returns.
    EXPECT_EQ(FileLines(answer), (std::vector<std::string>{"KWT ANSWER", "1201,5", "1201,6", "END"}));
}

TEST(ProcessLauncher, RunAndWaitGivesAnEmptyInputAndExitCodes) {
    ProcessLauncher launcher;
    // A read from the empty input fails at once instead of waiting.
    EXPECT_EQ(launcher.RunAndWait("/bin/sh", {"-c", "read line; exit $?"}, std::chrono::seconds(30))
                  .exitCode,
              1);
    EXPECT_EQ(launcher.RunAndWait("/bin/sh", {"-c", "exit 7"}, std::chrono::seconds(30)).exitCode, 7);
    EXPECT_EQ(launcher.RunAndWait("/no/such/program", {}, std::chrono::seconds(30)).end,
              RunEnd::kNotStarted);
    EXPECT_EQ(launcher.RunAndWait("", {}, std::chrono::seconds(30)).end, RunEnd::kNotStarted);
}

TEST(ProcessLauncher, RunAndWaitStopsAProgramPastItsTimeOut) {
    TempFolder folder;
    const fs::path record = folder.path() / "args.txt";
    FakeFrameService frame;
    ProcessLauncher launcher;
    const RunResult run = launcher.RunAndWait(
        kFakeCompanion, {"hang", record.string(), (folder.path() / "a").string(), "/Q:1"},
        std::chrono::milliseconds(300));
    EXPECT_EQ(run.end, RunEnd::kTimedOut);
    // Waiting let the frame handle its messages.
    EXPECT_GT(frame.CountOf(RecordedFrameCall::Kind::Pump), 0);
    const std::vector<std::string> lines = FileLines(record);
    ASSERT_FALSE(lines.empty());
    const pid_t pid = static_cast<pid_t>(std::stol(lines[0]));
    // Stopped and reaped: no such process, no zombie. A program an earlier
    // test started without waiting may end just now and be a zombie until
    // its own waiting thread takes it, so the count is given that moment.
    EXPECT_NE(::kill(pid, 0), 0);
    EXPECT_TRUE(Eventually([] { return ZombieChildren() == 0; }))
        << ZombieChildren() << " zombie children";
}

TEST(Launcher, RecordingLauncherRecordsRunsAndAnswersItsScript) {
    RecordingLauncher launcher;
    std::vector<std::string> seen;
    launcher.m_onRun = [&seen](const LaunchCall& call) { seen = call.args; };
    launcher.m_runEnd = RunEnd::kTimedOut;
    const RunResult run = launcher.RunAndWait("kwt", {"/F:x", "/Q:3"}, std::chrono::seconds(5));
    EXPECT_EQ(run.end, RunEnd::kTimedOut);
    ASSERT_EQ(launcher.m_calls.size(), 1u);
    EXPECT_EQ(launcher.m_calls[0].program, "kwt");
    EXPECT_TRUE(launcher.m_calls[0].wait);
    EXPECT_EQ(launcher.m_calls[0].timeout, std::chrono::seconds(5));
    EXPECT_EQ(seen, (std::vector<std::string>{"/F:x", "/Q:3"}));
}

// A watched program that fails after its start grace (xdg-open gives up
// after a few seconds when nothing can open the file) is told on the thread
// that runs the ended watches, with its exit code; the start itself never
// waits for it. One that ends well, or fails at once, runs no watch.
TEST(ProcessLauncher, AWatchedProgramThatFailsLaterIsToldWhenItEnds) {
    ProcessLauncher launcher;
    std::atomic<int> wakes{0};
    SetEndedWatchWaker([&wakes] { ++wakes; });
    std::vector<std::pair<std::string, int>> told;
    auto watch = [&told](const std::string& name) {
        return [&told, name](int exitCode) { told.emplace_back(name, exitCode); };
    };
    // Generous: the answer comes as soon as the program ends.
    launcher.SetStartGrace(std::chrono::seconds(30));
    EXPECT_FALSE(launcher.StartWatched("/bin/sh", {"-c", "exit 2"}, watch("at once")));
    launcher.SetStartGrace(std::chrono::milliseconds(100));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(launcher.StartWatched("/bin/sh", {"-c", "sleep 1; exit 4"}, watch("late")));
    EXPECT_TRUE(launcher.StartWatched("/bin/sh", {"-c", "sleep 1; kill -9 $$"}, watch("killed")));
    EXPECT_TRUE(launcher.StartWatched("/bin/sh", {"-c", "sleep 1"}, watch("well")));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
    // Nothing runs until asked for, and then on this thread.
    EXPECT_TRUE(Eventually([&] { return wakes.load() == 2; }));
    EXPECT_TRUE(told.empty());
    RunEndedWatches();
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::pair<std::string, int>>{{"killed", 128 + SIGKILL},
                                                               {"late", 4}}));
    // Each runs once; the one that ended well never does.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    told.clear();
    RunEndedWatches();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(wakes.load(), 2);
    // Without a waker the failure still waits to be run.
    SetEndedWatchWaker(nullptr);
    EXPECT_TRUE(launcher.StartWatched("/bin/sh", {"-c", "sleep 0.3; exit 1"}, watch("unwoken")));
    EXPECT_TRUE(Eventually([&] {
        RunEndedWatches();
        return !told.empty();
    }));
    EXPECT_EQ(told, (std::vector<std::pair<std::string, int>>{{"unwoken", 1}}));
    EXPECT_EQ(wakes.load(), 2);
}

// The recording fake keeps the watch with the call, for a test to play a
// late failure; a plain Start carries none.
TEST(Launcher, RecordingLauncherKeepsTheWatchOfAWatchedStart) {
    RecordingLauncher launcher;
    int told = 0;
    EXPECT_TRUE(launcher.StartWatched("viewer", {"a.txt"}, [&told](int code) { told = code; }));
    EXPECT_TRUE(launcher.Start("viewer", {"b.txt"}, false, nullptr));
    ASSERT_EQ(launcher.m_calls.size(), 2u);
    EXPECT_EQ(launcher.m_calls[0].args, std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(launcher.m_calls[0].wait);
    ASSERT_TRUE(launcher.m_calls[0].failed);
    EXPECT_FALSE(launcher.m_calls[1].failed);
    launcher.m_calls[0].failed(3);
    EXPECT_EQ(told, 3);
}
