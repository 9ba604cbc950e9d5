// What a job leaves behind when things go wrong: opens that are refused,
// saves cut off by a crash (the working copy and the restore question),
// the hidden temporary files of saves that never reached their rename, and
// two copies of the program on one job (the lock, and the question before a
// save replaces a file changed on disk).
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "model/AutoSave.h"
#include "model/SafetyFiles.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "support/FailRenameOnto.h"
#include "support/FailWritesTo.h"
#include "support/KilledRun.h"
#include "support/ReadOnlyFolder.h"
#include "support/SavedJob.h"
#include "test_jobfile_fixture.h"

namespace fs = std::filesystem;

namespace {

const char* const kRestoreQuestion =
    "Program didn't exit properly previously. Do you want to restore the data from the "
    "temporary file?";

// Sets the file's modification time a minute back.
void MakeOlder(const fs::path& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

class CrashSafetyTest : public JobFileTest {
protected:
    // The job "ABC" saved with `count` stations and closed.
    void SavedJob(int count) {
        ASSERT_EQ(m_ws.OpenJob(), 1);
        m_ws.SetJobInfo(std::make_unique<JobInfo>());
        for (int i = 0; i < count; ++i) AddStation("S" + std::to_string(i));
        ASSERT_EQ(m_ws.CloseJob(), 1);
    }
    static void AddStation(const std::string& name) {
        auto* station = new Station(name);
        station->SetCoordinates(1000.0 + name.size(), 2000.0);
        theMapObj()->AddStation(station);
    }
    // Stations in a job file; -1 when it cannot be read.
    int StationsIn(const fs::path& path) {
        if (!Exists(path)) return -1;
        MapObj store;
        if (!ReadSavedJob(path, store)) return -1;
        return static_cast<int>(store.GetStations().size());
    }
    // Hidden temporary files of saves in the job folder.
    std::vector<std::string> SaveTemporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (name[0] == '.' && name.find(".tmp-") != std::string::npos) names.push_back(name);
        }
        return names;
    }
    ~CrashSafetyTest() override {
        for (const pid_t child : m_children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    // Another copy of the program, forked from this one, that has opened
    // the job as every job command does and keeps it until it is killed
    // (at the latest when the test ends); -1 when it could not open it.
    pid_t FirstCopyWithTheJobOpen() {
        int toParent[2];
        if (::pipe(toParent) != 0) return -1;
        const pid_t child = ::fork();
        if (child < 0) return -1;
        if (child == 0) {
            ::close(toParent[0]);
            if (m_ws.OpenJob() != 1) ::_exit(2);
            const char opened = 1;
            if (::write(toParent[1], &opened, 1) != 1) ::_exit(3);
            for (;;) ::pause();
        }
        ::close(toParent[1]);
        char opened = 0;
        const bool open = ::read(toParent[0], &opened, 1) == 1;
        ::close(toParent[0]);
        if (open) {
            m_children.push_back(child);
            return child;
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    // A crash with the job open: the store goes, its files stay.
    void Crash() {
        delete theMapObj();
        SetMapObj(nullptr);
        m_ws.SetJobInfo(nullptr);
        m_ws.SetJobOpenFlag(0);
    }

    // Opens the job as set now, whole, answering nothing: it must ask
    // nothing. The stations it has; -1 when it did not open.
    int OpenedWithoutAQuestion() {
        m_messages.m_calls.clear();
        m_messages.m_answers = {};
        const int16_t opened = m_ws.OpenJob();
        EXPECT_EQ(opened, 1);
        for (const RecordedMessage& call : m_messages.m_calls)
            EXPECT_NE(call.kind, RecordedMessage::Kind::Question) << call.text;
        return opened == 1 ? static_cast<int>(theMapObj()->GetStations().size()) : -1;
    }

    std::vector<pid_t> m_children;  // forked copies, killed at the end
    // A job saved and killed at each call in turn, opened by turns under
    // its name and under a second name in `otherFolder`.
    void KilledSavesOpenedByTurnsUnderTwoNames(const fs::path& otherFolder);
};

TEST_F(CrashSafetyTest, RefusedOpenLeavesNoJobProgressBarOrName) {
    SavedJob(2);
    const std::string good = Read(Job(".vlx"));
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string message;  // the first message shown
    };
    const fs::path gone = m_temp.path() / "moved";
    const Case cases[] = {
        {"folder gone",
         [&] {
             std::string folder = (gone / "x").string();
             m_ws.SetJobFolderFromPath(folder);
         },
         "The job file " + (gone / "ABC.vlx").string() +
             " cannot be read : No such file or directory !"},
        {"folder is a file",
         [&] {
             Write(gone, "x");
             std::string folder = (gone / "x").string();
             m_ws.SetJobFolderFromPath(folder);
         },
         "The job file " + (gone / "ABC.vlx").string() + " cannot be read : Not a directory !"},
        {"damaged", [&] { Write(Job(".vlx"), good.substr(0, good.size() / 2)); },
         "The job file " + Job(".vlx").string() + " is damaged or incomplete"},
        {"unreadable",
         [&] {
             fs::remove(Job(".vlx"));
             fs::create_directory(Job(".vlx"));
         },
         "The job file " + Job(".vlx").string() + " cannot be read : Is a directory !"},
        {"newer version", [&] { Write(Job(".vlx"), static_cast<char>(kJobFileVersionTextMaker + 1) + good.substr(1)); },
         "This data file has been saved under newer version format."},
        {"name not a file name", [&] { m_ws.SetJobName(".."); }, "The job file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseJob("ABC");
        fs::remove_all(gone);
        for (const char* suffix : {".vlx", ".tmp", ".b4r"}) fs::remove_all(Job(suffix));
        Write(Job(".vlx"), good);
        c.setUp();
        m_frame.SetStatusText(3, "OLD");
        m_frame.m_calls.clear();
        m_messages.m_calls.clear();
        m_messages.m_answers = {kYes};

        EXPECT_EQ(m_ws.OpenJob(), 0);
        ASSERT_FALSE(m_messages.m_calls.empty());
        EXPECT_EQ(m_messages.m_calls[0].text.rfind(c.message, 0), 0u) << m_messages.m_calls[0].text;
        EXPECT_EQ(theMapObj(), nullptr);
        EXPECT_EQ(m_ws.GetJobInfo(), nullptr);
        EXPECT_EQ(m_ws.GetJobOpenFlag(), 0);
        EXPECT_FALSE(m_frame.m_progressShown);
        EXPECT_EQ(m_frame.m_panes[3], "");
        // Nothing was made where the folder has gone.
        EXPECT_FALSE(fs::is_directory(gone));
    }
}

// A restore that cannot put the working copy in place (a full disk) says
// so as the job's own message does, and the job still opens: from its
// file as it is (the default) or read from the working copy; neither file
// is touched, and the working copy is offered again at the next open.
TEST_F(CrashSafetyTest, FailedRestoreOpensTheJobFileOrTheWorkingCopyAsChosen) {
    for (const bool fromCopy : {false, true}) {
        SCOPED_TRACE(fromCopy ? "from the working copy" : "as it is");
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        SavedJob(2);
        const std::string job = Read(Job(".vlx"));
        ASSERT_EQ(m_ws.OpenJob(), 1);
        AddStation("NEWER");
        ASSERT_EQ(m_ws.SaveJob(), 1);
        const std::string newer = Read(Job(".vlx"));
        Crash();
        m_ws.ReleaseJobFile();
        Write(Job(".vlx"), job);
        MakeOlder(Job(".vlx"));
        ASSERT_EQ(Read(Job(".tmp")), newer);

        FailRenameOnto fullDisk("ABC.vlx", ENOSPC);
        ScopedFileOps ops(&fullDisk);
        m_messages.m_calls.clear();
        m_messages.m_answers = {kYes, kAnswerOk, kAnswerOk, fromCopy ? kYes : kNo};
        ASSERT_EQ(m_ws.OpenJob(), 1);
        const std::vector<std::string> texts = m_messages.Texts();
        ASSERT_EQ(texts.size(), 4u);
        const std::string where = (m_folder / "ABC").string();
        EXPECT_EQ(texts[2], "The system not able to restore the vlx file !\nPlease try to copy the " +
                                where + ".tmp to " + where + ".vlx from File Explorer !");
        EXPECT_EQ(texts[3].rfind("The job file " + Job(".vlx").string() +
                                     " could not be replaced : No space left on device !\nThe job "
                                     "file " + Job(".vlx").string() + " has not been changed.",
                                 0),
                  0u)
            << texts[3];
        EXPECT_TRUE(m_messages.m_calls[3].defaultNo);
        EXPECT_EQ(theMapObj()->GetStations().size(), fromCopy ? 3u : 2u);
        EXPECT_EQ(Read(Job(".vlx")), job);
        EXPECT_EQ(Read(Job(".tmp")), newer);
        m_ws.DiscardJob();
        EXPECT_EQ(Read(Job(".tmp")), newer);
    }
}

TEST_F(CrashSafetyTest, DamagedJobFileOffersTheWorkingCopy) {
    SavedJob(3);
    const std::string good = Read(Job(".vlx"));
    const std::string damaged = good.substr(0, good.size() - 7);
    for (int answer : {kNo, kYes}) {
        SCOPED_TRACE(answer == kYes ? "yes" : "no");
        Write(Job(".vlx"), damaged);
        Write(Job(".tmp"), good);
        // Older than the job file, but the job file cannot be read: the
        // restore cannot lose saved work.
        MakeOlder(Job(".tmp"));
        fs::remove(m_folder / "rescue_ABC.vlx");
        m_messages.m_calls.clear();
        m_messages.m_answers = {answer};
        const int16_t opened = m_ws.OpenJob();
        ASSERT_GE(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, kRestoreQuestion);
        if (answer == kYes) {
            ASSERT_EQ(opened, 1);
            EXPECT_EQ(theMapObj()->GetStations().size(), 3u);
            EXPECT_EQ(Read(Job(".vlx")), good);
            EXPECT_EQ(Read(Job(".b4r")), damaged);
            EXPECT_EQ(m_ws.GetJobFileSize(), good.size());
        } else {
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(m_messages.m_calls.back().text.rfind("The job file " + Job(".vlx").string() +
                                                               " is damaged or incomplete",
                                                           0),
                      0u);
            EXPECT_EQ(Read(Job(".vlx")), damaged);
            EXPECT_EQ(Read(m_folder / "rescue_ABC.vlx"), good);
        }
    }

    // A working copy holding the same damaged bytes is not offered.
    ASSERT_EQ(m_ws.CloseJob(), 1);
    Write(Job(".vlx"), damaged);
    Write(Job(".tmp"), damaged);
    m_messages.m_calls.clear();
    EXPECT_EQ(m_ws.OpenJob(), 0);
    EXPECT_EQ(m_messages.m_calls.size(), 1u);
}

TEST_F(CrashSafetyTest, SaveCutOffBeforeTheWorkingCopyNeverOffersOlderWork) {
    // The trap: the job file is saved, the crash comes before the
    // working copy follows. The working copy is older and smaller.
    SavedJob(5);
    ASSERT_EQ(m_ws.OpenJob(), 1);
    AddStation("NEW");
    {
        FailRenameOnto ops(".tmp");
        ScopedFileOps scope(&ops);
        ASSERT_EQ(m_ws.SaveJob(), 1);
    }
    EXPECT_EQ(StationsIn(Job(".vlx")), 6);
    EXPECT_EQ(StationsIn(Job(".tmp")), 5);
    Crash();

    m_messages.m_calls.clear();
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls[0].text;
    EXPECT_EQ(theMapObj()->GetStations().size(), 6u);
    // The working copy follows the job file again.
    EXPECT_EQ(StationsIn(Job(".tmp")), 6);
}

TEST_F(CrashSafetyTest, StaleSaveTemporariesGoAtOpenAndClose) {
    SavedJob(1);
    const std::vector<std::string> ours = {".ABC.vlx.tmp-abcd1234", ".ABC.tmp.tmp-0a1b2c3d",
                                           ".rescue_ABC.vlx.tmp-zzzzzzzz", ".ABC.b4r.tmp-12345678"};
    // Another job's, the wrong length, other characters, no leading dot,
    // another case: none of them is a temporary file of this job's saves.
    const std::vector<std::string> others = {
        ".ABCD.vlx.tmp-abcd1234", ".ABC.vlx.tmp-abcd123", ".ABC.vlx.tmp-abcd12345",
        ".ABC.vlx.tmp-ABCD1234",  "ABC.vlx.tmp-abcd1234", ".abc.vlx.tmp-abcd1234",
        ".ABC.vlx.tmp-abcd_234"};
    for (const char* step : {"open", "close"}) {
        SCOPED_TRACE(step);
        for (const std::string& name : ours) Write(m_folder / name, "partial save");
        for (const std::string& name : others) Write(m_folder / name, "not ours");
        // A folder of that name is not a file a save left.
        fs::create_directories(m_folder / ".ABC.vlx.tmp-dir12345" / "keep");
        if (step == std::string("open"))
            ASSERT_EQ(m_ws.OpenJob(), 1);
        else
            ASSERT_EQ(m_ws.CloseJob(), 1);
        for (const std::string& name : ours) EXPECT_FALSE(Exists(m_folder / name)) << name;
        for (const std::string& name : others) EXPECT_EQ(Read(m_folder / name), "not ours") << name;
        EXPECT_TRUE(Exists(m_folder / ".ABC.vlx.tmp-dir12345" / "keep"));
    }
}

// The program killed at random moments while it saves, again and again: the
// next open never asks to restore older work, and loses no save that
// finished.
TEST_F(CrashSafetyTest, KilledDuringSavesTheNextOpenNeverOffersOlderWork) {
    constexpr int kStations = 2000;
    constexpr int kKills = 40;
    SavedJob(kStations);
    std::mt19937 random(2026);
    int questions = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The program: opens the job and saves after every change; each
            // finished save is told through the pipe with its station count.
            ::close(pipeFds[0]);
            if (m_ws.OpenJob() != 1) ::_exit(2);
            for (int i = 0; i < 100000; ++i) {
                AddStation("R" + std::to_string(round) + "_" + std::to_string(i));
                if (m_ws.SaveJob() != 1) ::_exit(3);
                const int32_t count = static_cast<int32_t>(theMapObj()->GetStations().size());
                if (::write(pipeFds[1], &count, sizeof count) != sizeof count) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        int32_t saved = 0;
        auto readCount = [&] { return ::read(pipeFds[0], &saved, sizeof saved) == sizeof saved; };
        // Two saves measure how long one takes; the kill comes at a random
        // moment of a later one.
        ASSERT_TRUE(readCount());
        const auto first = std::chrono::steady_clock::now();
        ASSERT_TRUE(readCount());
        const auto period = std::chrono::steady_clock::now() - first;
        std::uniform_real_distribution<double> phase(0.0, 1.0);
        std::this_thread::sleep_for(
            std::chrono::duration_cast<std::chrono::microseconds>(period * phase(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the program ended by itself: " << status;
        while (readCount()) {
        }
        ::close(pipeFds[0]);

        const int inJobFile = StationsIn(Job(".vlx"));
        const int inWorkingCopy = StationsIn(Job(".tmp"));
        EXPECT_GE(inJobFile, saved) << "a finished save was lost";
        m_messages.m_calls.clear();
        m_messages.m_answers = {kYes};
        ASSERT_EQ(m_ws.OpenJob(), 1);
        for (const RecordedMessage& call : m_messages.m_calls) {
            if (call.kind != RecordedMessage::Kind::Question) continue;
            ++questions;
            EXPECT_EQ(call.text, kRestoreQuestion);
            EXPECT_GT(inWorkingCopy, inJobFile) << "the restore offered older work";
        }
        EXPECT_GE(static_cast<int>(theMapObj()->GetStations().size()), saved);
        EXPECT_TRUE(SaveTemporaries().empty());
        ASSERT_EQ(m_ws.CloseJob(), 1);
    }
    // Every save writes the job file first and its working copy after it,
    // so no kill leaves a working copy newer than the job file.
    EXPECT_EQ(questions, 0);
}

// A job file with a second name is written over in place. The program is
// killed at one call after another of such a save (each write, cut to
// length, flush, rename and removal); the job is then opened by one of its
// names, first by a copy of the program killed inside that open, then
// whole: it never asks which copy to take, it has the newest whole job
// (the save's whenever that was recorded whole), both names hold it, and
// nothing of the save stays. The second name lies beside the first or in
// another folder, where the record of the save is found through the
// user's own index of replaces.
TEST_F(CrashSafetyTest, KilledWhileASaveWritesOverTheJobFileTheNextOpenUnderAnyNameFinishesIt) {
    KilledSavesOpenedByTurnsUnderTwoNames(m_folder);
    KilledSavesOpenedByTurnsUnderTwoNames(m_temp.path() / "handed");
}

// A save by the job's first name is killed at each call in turn. The job is
// then opened by its second name in another folder, given more work and
// closed (saved). The next open by the first name keeps that work whatever
// the cut-off save left beside that name, asks nothing, and leaves nothing
// of the cut-off save beside either name; both names hold the same bytes.
TEST_F(CrashSafetyTest, WorkSavedByAnotherNameAfterACutOffSaveStaysWhenTheFirstNameOpens) {
    const fs::path other = m_temp.path() / "handed";
    fs::create_directories(other);
    SavedJob(600);
    ASSERT_EQ(::link(Job(".vlx").c_str(), (other / "HANDED.vlx").c_str()), 0);
    const auto leftIn = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name[0] == '.' && name.find(".lock") == std::string::npos) names.push_back(name);
        }
        return names;
    };
    bool finished = false;
    for (int kill = 1; !finished; ++kill) {
        SCOPED_TRACE(kill);
        ASSERT_LT(kill, 400) << "the save never finished";
        const std::string cut = "K" + std::to_string(kill), later = "L" + std::to_string(kill);
        UseJob("ABC");
        finished = RunKilledAt(0, 2048, [&] {
            if (m_ws.OpenJob() != 1) return false;
            AddStation(cut);
            FailingFileOps ops;
            ops.maxWriteBytes = 2048;
            ops.killAtCall = kill;
            SetFileOpsForTesting(&ops);
            return m_ws.SaveJob() == 1;
        });
        std::string byFolder = (other / "x").string();
        m_ws.SetJobFolderFromPath(byFolder);
        m_ws.SetJobName("HANDED");
        const int opened = OpenedWithoutAQuestion();
        ASSERT_GE(opened, 0);
        const bool hadCut = theMapObj()->FindStation(cut) != nullptr;
        AddStation(later);
        ASSERT_EQ(m_ws.CloseJob(), 1);
        UseJob("ABC");
        EXPECT_EQ(OpenedWithoutAQuestion(), opened + 1);
        EXPECT_NE(theMapObj()->FindStation(later), nullptr);
        EXPECT_EQ(theMapObj()->FindStation(cut) != nullptr, hadCut);
        EXPECT_EQ(leftIn(m_folder), std::vector<std::string>{});
        EXPECT_EQ(leftIn(other), std::vector<std::string>{});
        ASSERT_EQ(m_ws.CloseJob(), 1);
        EXPECT_EQ(Read(other / "HANDED.vlx"), Read(Job(".vlx")));
    }
}

// A job file with a second name: a hard link beside it or in another
// folder, or a symbolic link in another folder (to a file with one name, so
// saved by rename, or with two, so written over in place). A save by one
// name is killed at each call in turn (each write, cut to length, flush,
// rename and removal); the job is then opened by another name, whole, and
// also after a copy of the program was killed at each call of that open in
// turn until its finishing is done. The open never asks, has the newest
// whole job (the save's whenever it was recorded), every name holds it,
// and nothing of the save stays beside the opened name, beside the job
// file once its save was recorded, or in the index of replaces.
TEST_F(CrashSafetyTest, KilledWhileASaveWritesOverTheJobFileTheNextOpenByAnyOtherNameFinishesIt) {
    constexpr int kStations = 120;
    const fs::path other = m_temp.path() / "handed";
    const fs::path index = ThePaths().ConfigDir() / "replaces";
    struct Name {
        fs::path folder;
        std::string job;
    };
    struct Row {
        const char* name;
        // Makes the second name of ABC.vlx.
        std::function<void()> make;
        Name savedBy, openedBy;
        std::vector<fs::path> kept;  // the names a reset keeps
    };
    const Name abc{m_folder, "ABC"};
    const fs::path job = m_folder / "ABC.vlx";
    const auto link = [job](const fs::path& name) {
        return [job, name] { ASSERT_EQ(::link(job.c_str(), name.c_str()), 0); };
    };
    const auto symlink = [job](const fs::path& name) {
        return [job, name] { ASSERT_EQ(::symlink(job.c_str(), name.c_str()), 0); };
    };
    const std::vector<Row> rows = {
        {"a hard link beside it", link(m_folder / "HANDED.vlx"), abc, {m_folder, "HANDED"},
         {job, m_folder / "HANDED.vlx"}},
        {"a hard link in another folder", link(other / "HANDED.vlx"), abc, {other, "HANDED"},
         {job, other / "HANDED.vlx"}},
        {"a hard link in another folder, saved by it", link(other / "HANDED.vlx"), {other, "HANDED"}, abc,
         {job, other / "HANDED.vlx"}},
        {"a symbolic link in another folder", symlink(other / "LINKED.vlx"), abc, {other, "LINKED"},
         {job, other / "LINKED.vlx"}},
        {"a symbolic link in another folder to a file with two names, saved by it",
         [&] {
             symlink(other / "LINKED.vlx")();
             link(m_folder / "SECOND.vlx")();
         },
         {other, "LINKED"}, abc, {job, other / "LINKED.vlx", m_folder / "SECOND.vlx"}},
    };
    const auto use = [&](const Name& name) {
        std::string folder = (name.folder / "x").string();
        m_ws.SetJobFolderFromPath(folder);
        m_ws.SetJobName(name.job);
    };
    // Runs `work` in a copy of the program killed at its `at`th call that
    // changes a file (0: never); true when it ran to its end and answered 1.
    const auto runKilledAt = [](int at, const std::function<int()>& work) {
        return RunKilledAt(at, 2048, [&] { return work() == 1; });
    };
    // Files a replace left in `folder`: of every file, or of `of` alone.
    const auto leftIn = [](const fs::path& folder, const std::string& of = "") {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name[0] != '.' || name.ends_with(".lock")) continue;
            if (of.empty() || name.rfind("." + of + ".", 0) == 0) left.push_back(name);
        }
        return left;
    };
    const auto recorded = [&](const fs::path& folder, const std::string& of = "") {
        const std::vector<std::string> left = leftIn(folder, of);
        return std::any_of(left.begin(), left.end(),
                           [](const std::string& name) { return name.find(".rec-") != std::string::npos; });
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(m_folder);
        fs::remove_all(other);
        fs::remove_all(index);
        fs::create_directories(m_folder);
        fs::create_directories(other);
        UseJob("ABC");
        SavedJob(kStations);
        const std::string before = Read(job);
        row.make();
        // Every run starts from the job as saved before, in the same file.
        const auto reset = [&] {
            for (const fs::path& folder : {m_folder, other})
                for (const auto& entry : fs::directory_iterator(folder))
                    if (std::find(row.kept.begin(), row.kept.end(), entry.path()) == row.kept.end())
                        fs::remove_all(entry.path());
            fs::remove_all(index);
            std::ofstream(job, std::ios::binary | std::ios::trunc) << before;
        };
        const fs::path openedFolder =
            FileLock::RealFile(row.openedBy.folder / (row.openedBy.job + ".vlx")).parent_path();
        // The records of the save of the job file lie beside the file that
        // name reaches.
        const fs::path saved = FileLock::RealFile(row.savedBy.folder / (row.savedBy.job + ".vlx"));
        const auto jobFileRecorded = [&] { return recorded(saved.parent_path(), saved.filename().string()); };
        bool finished = false;
        bool finishedAtOpen = false;
        for (int kill = 1; !finished; ++kill) {
            ASSERT_LT(kill, 400) << "the save never finished";
            for (int second = 0;; ++second) {
                SCOPED_TRACE("killed at call " + std::to_string(kill) + ", the open at call " +
                             std::to_string(second));
                ASSERT_LT(second, 400) << "the open never finished";
                reset();
                use(row.savedBy);
                finished = runKilledAt(0, [&] {
                    if (m_ws.OpenJob() != 1) return 0;
                    AddStation("NEW");
                    FailingFileOps ops;
                    ops.maxWriteBytes = 2048;
                    ops.killAtCall = kill;
                    SetFileOpsForTesting(&ops);
                    return static_cast<int>(m_ws.SaveJob());
                });
                // The save of the job file was recorded and not done.
                const bool jobRecorded = jobFileRecorded();
                use(row.openedBy);
                const bool openEnded =
                    second > 0 && runKilledAt(second, [&] { return static_cast<int>(m_ws.OpenJob()); });
                const bool pending = jobFileRecorded() || recorded(openedFolder);

                const int now = OpenedWithoutAQuestion();
                ASSERT_GE(now, 0);
                EXPECT_GE(now, kStations);
                EXPECT_LE(now, kStations + 1);
                if (jobRecorded || finished) {
                    EXPECT_EQ(now, kStations + 1);
                }
                finishedAtOpen = finishedAtOpen || (jobRecorded && now == kStations + 1);
                EXPECT_EQ(StationsIn(job), now);
                for (const fs::path& name : row.kept) EXPECT_EQ(Read(name), Read(job)) << name;
                for (const fs::path& folder : {row.openedBy.folder, openedFolder})
                    EXPECT_EQ(leftIn(folder), std::vector<std::string>{}) << folder;
                if (jobRecorded) {
                    EXPECT_EQ(leftIn(saved.parent_path(), saved.filename().string()), std::vector<std::string>{});
                }
                std::error_code ec;
                EXPECT_TRUE(!fs::exists(index) || fs::is_empty(index, ec));
                m_ws.DiscardJob();
                // Nothing was left to finish, or the finishing was walked.
                if (!pending || openEnded) break;
            }
        }
        EXPECT_TRUE(finishedAtOpen) << "no kill fell between the record and the end of the save";
        // The next open by the name that saved clears what it left.
        use(row.savedBy);
        ASSERT_EQ(m_ws.OpenJob(), 1);
        EXPECT_EQ(static_cast<int>(theMapObj()->GetStations().size()), kStations + 1);
        for (const fs::path& folder : {m_folder, other})
            EXPECT_EQ(leftIn(folder), std::vector<std::string>{}) << folder;
        m_ws.DiscardJob();
    }
}

void CrashSafetyTest::KilledSavesOpenedByTurnsUnderTwoNames(const fs::path& otherFolder) {
    {
    SCOPED_TRACE(otherFolder.string());
    fs::remove_all(m_folder);
    fs::remove_all(otherFolder);
    fs::create_directories(m_folder);
    fs::create_directories(otherFolder);
    UseJob("ABC");
    SavedJob(600);
    ASSERT_EQ(::link(Job(".vlx").c_str(), (otherFolder / "HANDED.vlx").c_str()), 0);
    const std::pair<fs::path, std::string> names[] = {{m_folder, "ABC"}, {otherFolder, "HANDED"}};
    const fs::path index = ThePaths().ConfigDir() / "replaces";
    int stations = 600;
    bool finished = false;
    bool finishedAtOpen = false;
    for (int kill = 1; !finished; kill += 2) {
        SCOPED_TRACE(kill);
        ASSERT_LT(kill, 2000) << "the save never finished";
        const auto& by = names[(kill / 2) % 2];
        const auto runKilledAt = [](int at, const std::function<int()>& work) {
            return RunKilledAt(at, 2048, [&] { return work() == 1; });
        };
        UseJob("ABC");
        finished = runKilledAt(0, [&] {
            if (m_ws.OpenJob() != 1) return 0;
            AddStation("K" + std::to_string(kill));
            FailingFileOps ops;
            ops.maxWriteBytes = 2048;
            ops.killAtCall = kill;
            SetFileOpsForTesting(&ops);
            return static_cast<int>(m_ws.SaveJob());
        });
        // The open by the other name, cut off at one of its own calls.
        std::string byFolder = (by.first / "x").string();
        m_ws.SetJobFolderFromPath(byFolder);
        m_ws.SetJobName(by.second);
        runKilledAt(kill % 9 + 1, [&] { return static_cast<int>(m_ws.OpenJob()); });
        const int now = OpenedWithoutAQuestion();
        ASSERT_GE(now, 0);
        // Nothing saved is lost; the save is had whole or not at all.
        EXPECT_GE(now, stations);
        EXPECT_LE(now, stations + 1);
        finishedAtOpen = finishedAtOpen || (!finished && now == stations + 1);
        stations = now;
        // Nothing a save of the job file cut off left stays beside either
        // of its names, also when it was cut off before its record was
        // made; nor anything of the other files of the name opened. (The
        // working copy and the other files of the name that saved are its
        // own, cleared at its next open, below.)
        for (const fs::path& folder : {m_folder, otherFolder}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                if (folder != by.first && name.find(".vlx.") == std::string::npos) continue;
                EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
                EXPECT_EQ(name.find(".old-"), std::string::npos) << name;
                EXPECT_EQ(name.find(".rec-"), std::string::npos) << name;
            }
        }
        // Nothing stays in the index either.
        std::error_code ec;
        EXPECT_TRUE(!fs::exists(index) || fs::is_empty(index, ec));
        ASSERT_EQ(m_ws.CloseJob(), 1);
        EXPECT_EQ(Read(otherFolder / "HANDED.vlx"), Read(m_folder / "ABC.vlx"));
        EXPECT_EQ(StationsIn(m_folder / "ABC.vlx"), stations);
    }
    // Some kill fell after the save was recorded and before it was done.
    EXPECT_TRUE(finishedAtOpen);
    UseJob("ABC");
    ASSERT_EQ(m_ws.OpenJob(), 1);
    for (const fs::path& folder : {m_folder, otherFolder})
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name[0] != '.' || name.find(".lock") != std::string::npos) << name;
        }
    ASSERT_EQ(m_ws.CloseJob(), 1);
    }
}

// A save through the job file's name in another folder cut off while it
// wrote over the file, and that folder then moved where its record cannot
// be followed: the open by this name says so and asks, No the default
// (nothing opened, the note kept for the open by the moved name, which
// finishes the save); Yes opens the file as it stands.
TEST_F(CrashSafetyTest, AJobWhoseCutOffSaveLeftWithItsFolderIsOpenedOnlyWhenTheUserSays) {
    SavedJob(5);
    const std::string old = Read(Job(".vlx"));
    ASSERT_EQ(m_ws.OpenJob(), 1);
    for (int i = 0; i < 400; ++i) AddStation("N" + std::to_string(i));
    ASSERT_EQ(m_ws.SaveJob(), 1);
    const std::string newer = Read(Job(".vlx"));
    ASSERT_EQ(m_ws.CloseJob(), 1);
    const fs::path saver = m_temp.path() / "other" / "a";
    const fs::path far = m_temp.path() / "other" / "x" / "y" / "a";
    const fs::path index = ThePaths().ConfigDir() / "replaces";
    for (const int answer : {kNo, kYes}) {
        SCOPED_TRACE(answer == kYes ? "Yes" : "No");
        std::string half;
        for (int failFrom = 1;; ++failFrom) {
            ASSERT_LT(failFrom, 2000) << "no write was cut off over the file";
            fs::remove_all(m_temp.path() / "other");
            fs::remove_all(index);
            fs::create_directories(saver);
            fs::remove(Job(".vlx"));
            Write(Job(".vlx"), old);
            ASSERT_EQ(::link(Job(".vlx").c_str(), (saver / "ABC.vlx").c_str()), 0);
            FailingFileOps ops;
            ops.maxWriteBytes = 4096;
            ops.failWritesFrom = failFrom;
            {
                ScopedFileOps scoped(&ops);
                ReplaceFileContents(saver / "ABC.vlx", newer);
            }
            half = Read(Job(".vlx"));
            if (half != old && half != newer && fs::exists(index) && !fs::is_empty(index)) break;
        }
        fs::create_directories(far.parent_path());
        fs::rename(saver, far);

        m_messages.m_calls.clear();
        m_messages.m_answers = {answer};
        const int16_t opened = m_ws.OpenJob();
        ASSERT_FALSE(m_messages.m_calls.empty());
        const RecordedMessage& asked = m_messages.m_calls[0];
        EXPECT_EQ(asked.kind, RecordedMessage::Kind::Question);
        EXPECT_TRUE(asked.defaultNo);
        EXPECT_NE(asked.text.find("A save written over \"" + Job(".vlx").string() + "\" in place was cut off"),
                  std::string::npos)
            << asked.text;
        EXPECT_NE(asked.text.find("Open the job as it stands ?"), std::string::npos) << asked.text;
        if (answer == kNo) {
            EXPECT_NE(opened, 1);
            EXPECT_EQ(Read(Job(".vlx")), half);
            EXPECT_FALSE(fs::is_empty(index));
            // The open by the moved name finishes the save, and then every
            // name opens the job as saved without a word.
            UseJob("ABC");
            std::string farFolder = (far / "x").string();
            m_ws.SetJobFolderFromPath(farFolder);
            m_messages.m_calls.clear();
            m_messages.m_answers = {};
            ASSERT_EQ(m_ws.OpenJob(), 1);
            EXPECT_EQ(theMapObj()->GetStations().size(), 405u);
            ASSERT_EQ(m_messages.m_calls.size(), 1u);
            EXPECT_NE(m_messages.m_calls[0].kind, RecordedMessage::Kind::Question) << m_messages.m_calls[0].text;
            EXPECT_EQ(m_messages.m_calls[0].text.rfind("The program stopped before it had finished replacing", 0), 0u)
                << m_messages.m_calls[0].text;
            ASSERT_EQ(m_ws.CloseJob(), 1);
            EXPECT_TRUE(fs::is_empty(index));
            UseJob("ABC");
            EXPECT_EQ(OpenedWithoutAQuestion(), 405);
            m_ws.DiscardJob();
        } else {
            // Taken as it stands: judged as any job file is, and never
            // asked about again.
            EXPECT_TRUE(fs::is_empty(index));
            if (opened == 1) m_ws.DiscardJob();
            m_messages.m_calls.clear();
            m_messages.m_answers = {};
            m_ws.OpenJob();
            for (const RecordedMessage& call : m_messages.m_calls)
                EXPECT_EQ(call.text.find("is no longer there"), std::string::npos) << call.text;
            if (m_ws.GetJobOpenFlag()) m_ws.DiscardJob();
        }
        UseJob("ABC");
    }
}

// A save killed once its record was whole and before the job file was
// replaced, and the job folder then refusing the rename that finishes it
// (a folder the user may only read): the job opens as it was saved before,
// saying what could not be finished; the next open where it can be
// written finishes it.
TEST_F(CrashSafetyTest, AJobWhoseCutOffSaveCannotBeFinishedOpensAsItIsAndSaysSo) {
    SavedJob(5);
    const auto recorded = [&] {
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            const std::string bytes = name.find(".rec-") != std::string::npos ? Read(entry.path()) : "";
            if (bytes.size() >= 4 && bytes.compare(bytes.size() - 4, 4, "end\n") == 0) return true;
        }
        return false;
    };
    int stations = 5;
    for (int kill = 1; !recorded(); ++kill) {
        ASSERT_LT(kill, 400) << "no kill fell between the record and the rename";
        stations = StationsIn(Job(".vlx"));
        const pid_t child = ::fork();
        if (child == 0) {
            if (m_ws.OpenJob() != 1) ::_exit(2);
            AddStation("K" + std::to_string(kill));
            FailingFileOps ops;
            ops.killAtCall = kill;
            SetFileOpsForTesting(&ops);
            ::_exit(m_ws.SaveJob() == 1 ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    ASSERT_EQ(StationsIn(Job(".vlx")), stations);
    {
        FailRenameOnto refused(".vlx", EACCES);
        ScopedFileOps scoped(&refused);
        m_messages.m_calls.clear();
        ASSERT_EQ(m_ws.OpenJob(), 1);
        EXPECT_EQ(theMapObj()->GetStations().size(), static_cast<size_t>(stations));
        const std::vector<std::string> texts = m_messages.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind("Cannot write \"" + Job(".vlx").string() + "\": ", 0), 0u) << texts[0];
        EXPECT_NE(texts[0].find("The replace that was cut off is finished the next time."), std::string::npos)
            << texts[0];
        m_ws.DiscardJob();
    }
    EXPECT_TRUE(recorded());
    m_messages.m_calls.clear();
    ASSERT_EQ(m_ws.OpenJob(), 1);
    // The save finished is the one the record holds (the killed run may
    // have been writing the job at its open or at its save).
    const std::vector<std::string> texts = m_messages.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].rfind("The program stopped before it had finished replacing these files", 0), 0u)
        << texts[0];
    EXPECT_NE(texts[0].find(Job(".vlx").string()), std::string::npos) << texts[0];
    EXPECT_EQ(static_cast<int>(theMapObj()->GetStations().size()), StationsIn(Job(".vlx")));
    EXPECT_GE(static_cast<int>(theMapObj()->GetStations().size()), stations);
    EXPECT_FALSE(recorded());
    EXPECT_TRUE(SaveTemporaries().empty());
    m_ws.DiscardJob();
}

// The working copy with a second name is written over in place when the
// job is opened. The program is killed at each call of that open in turn
// that changes a file: the next open never offers a half-written working
// copy as newer work (nor asks anything), opens the job whole, and leaves
// nothing of the cut-off write.
TEST_F(CrashSafetyTest, AWorkingCopyCutOffWhileWrittenInPlaceIsNeverOfferedHalfWritten) {
    SavedJob(600);
    bool finished = false;
    for (int kill = 1; !finished; ++kill) {
        SCOPED_TRACE(kill);
        ASSERT_LT(kill, 500) << "the open never finished";
        // A working copy of an earlier, smaller state, with a second name.
        fs::remove(m_folder / "kept.tmp");
        Write(Job(".tmp"), std::string(5000, 'w'));
        ASSERT_EQ(::link(Job(".tmp").c_str(), (m_folder / "kept.tmp").c_str()), 0);
        MakeOlder(Job(".tmp"));
        m_messages.m_answers = {kNo};
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FailingFileOps ops;
            ops.maxWriteBytes = 2048;
            ops.killAtCall = kill;
            SetFileOpsForTesting(&ops);
            ::_exit(m_ws.OpenJob() == 1 ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
        m_messages.m_calls.clear();
        m_messages.m_answers = {};
        ASSERT_EQ(m_ws.OpenJob(), 1);
        for (const RecordedMessage& call : m_messages.m_calls)
            EXPECT_NE(call.kind, RecordedMessage::Kind::Question) << call.text;
        EXPECT_EQ(static_cast<int>(theMapObj()->GetStations().size()), 600);
        EXPECT_EQ(Read(Job(".tmp")), Read(Job(".vlx")));
        EXPECT_EQ(Read(m_folder / "kept.tmp"), Read(Job(".vlx")));
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name[0] != '.' || name == ".ABC.vlx.lock") << name;
        }
        ASSERT_EQ(m_ws.CloseJob(), 1);
    }
}

// ---- One writer per job ------------------------------------------------------

std::string RefusalText(const fs::path& job, long pid) {
    return Format("The job %s is open in another copy of the program (process %ld) !",
                  job.string().c_str(), pid);
}

std::string OverwriteQuestion(const fs::path& job) {
    return "The job file " + job.string() +
           " has been changed outside the program since it was opened. Overwrite it ?";
}

// Another copy of the program, forked from this one, opens the job the way
// every job command does: the second copy is refused and touches nothing,
// not even the hidden file of a save the first may be writing; killed, the
// first leaves no lock behind.
TEST_F(CrashSafetyTest, ASecondCopyIsRefusedUntilTheFirstIsKilled) {
    SavedJob(3);
    const pid_t child = FirstCopyWithTheJobOpen();
    ASSERT_GT(child, 0) << "the first copy did not open the job";

    const std::string jobFile = Read(Job(".vlx"));
    const std::string workingCopy = Read(Job(".tmp"));
    const fs::path inFlight = m_folder / ".ABC.vlx.tmp-abcd1234";
    Write(inFlight, "the first copy's save");
    m_messages.m_calls.clear();
    EXPECT_EQ(m_ws.OpenJob(), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{RefusalText(Job(".vlx"), child)});
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_EQ(m_ws.GetJobOpenFlag(), 0);
    EXPECT_FALSE(m_ws.GetJobLock().Holds());
    EXPECT_EQ(Read(Job(".vlx")), jobFile);
    EXPECT_EQ(Read(Job(".tmp")), workingCopy);
    EXPECT_EQ(Read(inFlight), "the first copy's save");

    // The system drops the lock of a killed process.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    m_messages.m_calls.clear();
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls[0].text;
    EXPECT_EQ(theMapObj()->GetStations().size(), 3u);
    EXPECT_TRUE(m_ws.GetJobLock().Holds());
    // The lock file the dead copy left now names this one.
    const fs::path lockFile = m_folder / ".ABC.vlx.lock";
    EXPECT_EQ(Read(lockFile), std::to_string(::getpid()) + "\n" + FileLock::HostName() + "\n");
    EXPECT_FALSE(Exists(inFlight));
    ASSERT_EQ(m_ws.CloseJob(), 1);
    EXPECT_FALSE(m_ws.GetJobLock().Holds());
    EXPECT_FALSE(Exists(lockFile));
}

// The lock is the job file's, whatever path reaches it: a second copy that
// opens the job through a link to the file, or through a link to its folder,
// meets the first copy's lock and writes nothing through the link.
TEST_F(CrashSafetyTest, ASecondCopyOpeningThroughALinkMeetsTheSameLock) {
    SavedJob(3);
    fs::create_symlink("ABC.vlx", m_folder / "OTHER.vlx");
    const fs::path linkedFolder = m_temp.path() / "linked";
    fs::create_directory_symlink(m_folder, linkedFolder);
    const pid_t child = FirstCopyWithTheJobOpen();
    ASSERT_GT(child, 0) << "the first copy did not open the job";

    const std::string jobFile = Read(Job(".vlx"));
    const std::string workingCopy = Read(Job(".tmp"));
    const struct {
        const char* name;
        fs::path folder;
        std::string job;
    } paths[] = {
        {"a link to the job file", m_folder, "OTHER"},
        {"a link to the job's folder", linkedFolder, "ABC"},
        {"a link to the job file in a linked folder", linkedFolder, "OTHER"},
    };
    for (const auto& c : paths) {
        SCOPED_TRACE(c.name);
        std::string folder = c.folder.string() + "/x";
        m_ws.SetJobFolderFromPath(folder);
        m_ws.SetJobName(c.job);
        m_messages.m_calls.clear();
        EXPECT_EQ(m_ws.OpenJob(), 0);
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{RefusalText(c.folder / (c.job + ".vlx"), child)});
        EXPECT_EQ(theMapObj(), nullptr);
        EXPECT_FALSE(m_ws.GetJobLock().Holds());
    }
    EXPECT_EQ(Read(m_folder / "ABC.vlx"), jobFile);
    EXPECT_EQ(Read(m_folder / "ABC.tmp"), workingCopy);
    EXPECT_FALSE(Exists(m_folder / "OTHER.tmp"));
    EXPECT_TRUE(fs::is_symlink(m_folder / "OTHER.vlx"));
    // One lock file, beside the real job file.
    EXPECT_FALSE(Exists(m_folder / ".OTHER.vlx.lock"));
    EXPECT_TRUE(Exists(m_folder / ".ABC.vlx.lock"));
}

// A second hard link of the job file, in its folder or in another one, is
// the same file: a second copy of the program opening the job by it meets
// the first copy's lock and writes nothing.
TEST_F(CrashSafetyTest, ASecondCopyOpeningByAnotherHardLinkMeetsTheSameLock) {
    SavedJob(3);
    const fs::path elsewhere = m_temp.path() / "handed-over";
    fs::create_directories(elsewhere);
    ASSERT_EQ(::link(Job(".vlx").c_str(), (m_folder / "HARD.vlx").c_str()), 0);
    ASSERT_EQ(::link(Job(".vlx").c_str(), (elsewhere / "ABC.vlx").c_str()), 0);
    const pid_t child = FirstCopyWithTheJobOpen();
    ASSERT_GT(child, 0) << "the first copy did not open the job";
    const std::string jobFile = Read(Job(".vlx"));
    for (const fs::path& job : {m_folder / "HARD.vlx", elsewhere / "ABC.vlx"}) {
        SCOPED_TRACE(job.string());
        std::string folder = job.parent_path().string() + "/x";
        m_ws.SetJobFolderFromPath(folder);
        m_ws.SetJobName(job.stem().string());
        m_messages.m_calls.clear();
        EXPECT_EQ(m_ws.OpenJob(), 0);
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{"The job " + job.string() +
                                           " is open in another copy of the program !"});
        EXPECT_EQ(theMapObj(), nullptr);
        EXPECT_FALSE(m_ws.GetJobLock().Holds());
        EXPECT_FALSE(Exists(job.parent_path() / ("." + job.filename().string() + ".lock")));
        EXPECT_FALSE(Exists(job.parent_path() / (job.stem().string() + ".tmp")));
    }
    EXPECT_EQ(Read(Job(".vlx")), jobFile);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::string other = (elsewhere / "x").string();
    m_ws.SetJobFolderFromPath(other);
    m_ws.SetJobName("ABC");
    EXPECT_EQ(m_ws.OpenJob(), 1);
    EXPECT_EQ(m_ws.CloseJob(), 1);
}

// A lock file's name taken by a folder, a link or a pipe tells nothing of
// who has the job: the open is refused, naming it, and nothing is touched.
TEST_F(CrashSafetyTest, ALockPathThatIsNoRegularFileRefusesTheOpen) {
    SavedJob(2);
    const fs::path lockFile = m_folder / ".ABC.vlx.lock";
    const std::string jobFile = Read(Job(".vlx"));
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { fs::create_directory(lockFile); }},
        {"a link to a lock file", [&] {
             Write(m_folder / "elsewhere.lock", "");
             fs::create_symlink("elsewhere.lock", lockFile);
         }},
        {"a dangling link", [&] { fs::create_symlink("nowhere.lock", lockFile); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0644), 0); }},
    };
    const std::string refusal = "The job " + Job(".vlx").string() + " cannot be locked : its lock file " +
                                lockFile.string() +
                                " is not a regular file !\nNothing has been done; remove it, then try again.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        m_messages.m_calls.clear();
        EXPECT_EQ(m_ws.OpenJob(), 0);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{refusal});
        EXPECT_EQ(theMapObj(), nullptr);
        EXPECT_EQ(m_ws.GetJobOpenFlag(), 0);
        EXPECT_FALSE(m_ws.GetJobLock().Holds());
        EXPECT_FALSE(Exists(m_folder / "nowhere.lock"));
        EXPECT_EQ(Read(Job(".vlx")), jobFile);
        FileLock probe;
        EXPECT_EQ(probe.Take(Job(".vlx")), FileLock::Outcome::kBlocked);
        std::error_code ec;
        fs::remove(lockFile, ec);
    }
    // Gone, the job opens as ever.
    m_messages.m_calls.clear();
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_TRUE(m_ws.GetJobLock().Holds());
    ASSERT_EQ(m_ws.CloseJob(), 1);
}

// A folder where no lock file can be made at all opens the job without a
// lock, and says so once.
TEST_F(CrashSafetyTest, AFolderWithoutLocksOpensTheJobAndSaysSoOnce) {
    // Even root cannot make a file in /sys.
    const fs::path folder = "/sys";
    FileLock probe;
    std::string reason;
    if (probe.Take(folder / "VLXTEST.vlx", nullptr, &reason) != FileLock::Outcome::kUnavailable)
        GTEST_SKIP() << "/sys takes files here";
    std::string path = folder.string() + "/x";
    m_ws.SetJobFolderFromPath(path);
    m_ws.SetJobName("VLXTEST");
    m_messages.m_calls.clear();
    ASSERT_EQ(m_ws.OpenJob(), 1);
    ASSERT_GE(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0],
              "The job /sys/VLXTEST.vlx cannot be locked here (" + reason +
                  ") : it is not protected against a second copy of the program opening it !");
    size_t told = 0;
    for (const std::string& text : m_messages.Texts()) told += text.find("not protected") != std::string::npos;
    EXPECT_EQ(told, 1u);
    EXPECT_FALSE(m_ws.GetJobLock().Holds());
    m_ws.DiscardJob();
}

// Every way a job changes hands lets the lock go or carries it on: closed,
// discarded, refused, and a job only read never takes it or writes.
TEST_F(CrashSafetyTest, TheLockIsHeldFromOpenToCloseAndNeverForAJobOnlyRead) {
    SavedJob(2);
    FileLock other;
    auto otherCanTake = [&] {
        const bool taken = other.Take(Job(".vlx")) == FileLock::Outcome::kTaken;
        other.Release();
        return taken;
    };
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_FALSE(otherCanTake());
    ASSERT_EQ(m_ws.CloseJob(), 1);
    EXPECT_TRUE(otherCanTake());
    ASSERT_EQ(m_ws.OpenJob(), 1);
    m_ws.DiscardJob();
    EXPECT_TRUE(otherCanTake());

    // A job read for signing while another copy has it: no lock, no
    // restore question, no working copy, nothing removed.
    ASSERT_EQ(other.Take(Job(".vlx")), FileLock::Outcome::kTaken);
    const std::string jobFile = Read(Job(".vlx"));
    Write(Job(".tmp"), jobFile + "the other copy's newer work");
    MakeOlder(Job(".vlx"));
    const fs::path inFlight = m_folder / ".ABC.vlx.tmp-abcd1234";
    Write(inFlight, "the other copy's save");
    for (int32_t mode : {kSerializeGraphicsWhenStoring, kSerializeGraphicsOnly}) {
        SCOPED_TRACE(mode);
        m_ws.SetSerializationMode(mode);
        m_messages.m_calls.clear();
        ASSERT_EQ(m_ws.OpenJob(), 1);
        EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls[0].text;
        EXPECT_FALSE(m_ws.GetJobLock().Holds());
        m_ws.DiscardJob();
        EXPECT_EQ(Read(Job(".vlx")), jobFile);
        EXPECT_EQ(Read(Job(".tmp")), jobFile + "the other copy's newer work");
        EXPECT_EQ(Read(inFlight), "the other copy's save");
        EXPECT_FALSE(Exists(Job(".b4r")));
        EXPECT_FALSE(Exists(m_folder / "rescue_ABC.vlx"));
    }
    // Opened whole it is refused, naming the holder (this process here).
    m_ws.SetSerializationMode(kSerializeWholeJob);
    m_messages.m_calls.clear();
    EXPECT_EQ(m_ws.OpenJob(), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{RefusalText(Job(".vlx"), ::getpid())});
    EXPECT_EQ(Read(Job(".tmp")), jobFile + "the other copy's newer work");
    // A copy on another machine sharing the folder is named with it.
    Write(m_folder / ".ABC.vlx.lock", "4242\notherpc\n");
    m_messages.m_calls.clear();
    EXPECT_EQ(m_ws.OpenJob(), 0);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"The job " + Job(".vlx").string() +
                                       " is open in another copy of the program (process 4242 on "
                                       "otherpc) !"});
}

// This copy's lock is its own whatever its holder line says. A line a full
// disk kept out is said at the open; once there is room the saves go on
// and write it. A lock file put in place of this copy's by another holder
// is another copy's, whatever process it names.
TEST_F(CrashSafetyTest, TheLockIsThisCopysOwnWhateverItsHolderLineSays) {
    SavedJob(1);
    const fs::path lockFile = FileLock::LockPath(Job(".vlx"));
    FileLock::FailHolderWritesForTesting(ENOSPC);
    m_messages.m_calls.clear();
    const int16_t opened = m_ws.OpenJob();
    FileLock::FailHolderWritesForTesting(0);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(Read(lockFile), "");
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"The job " + Job(".vlx").string() + " is open, but its lock file " +
                                       lockFile.string() +
                                       " could not be written : No space left on device !\nThe job "
                                       "may not be saved there until this is mended."});

    // Room again: the save goes, and writes the line.
    m_messages.m_calls.clear();
    AddStation("MORE");
    EXPECT_EQ(m_ws.SaveJob(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls[0].text;
    EXPECT_TRUE(Read(lockFile).starts_with(std::to_string(::getpid()) + "\n")) << Read(lockFile);

    for (const std::string line : {"", "0\n", "1\nelsewhere\n", "not a holder"}) {
        SCOPED_TRACE(line);
        // Rewritten in place: the same lock file.
        std::ofstream(lockFile, std::ios::binary | std::ios::trunc) << line;
        m_messages.m_calls.clear();
        AddStation("MORE" + std::to_string(line.size()));
        EXPECT_EQ(m_ws.SaveJob(), 1);
        EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls[0].text;
    }

    // Another holder's lock file in place of this copy's.
    fs::remove(lockFile);
    FileLock other;
    ASSERT_EQ(other.Take(Job(".vlx")), FileLock::Outcome::kTaken);
    m_messages.m_calls.clear();
    EXPECT_EQ(m_ws.SaveJob(), 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text.rfind("The job " + Job(".vlx").string() +
                                                   " is open in another copy of the program",
                                               0),
              0u);
    other.Release();
    // Gone again: this copy takes it back, and the save at close goes.
    m_messages.m_calls.clear();
    ASSERT_EQ(m_ws.CloseJob(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// A save never replaces a job file that changed on disk since it was read
// or last written without asking; No keeps the file and the job open.
TEST_F(CrashSafetyTest, ASaveAsksBeforeReplacingAFileChangedOnDisk) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"other bytes", [&] { Write(Job(".vlx"), Read(Job(".vlx")) + "more"); }},
        {"touched", [&] {
             fs::last_write_time(Job(".vlx"),
                                 fs::last_write_time(Job(".vlx")) + std::chrono::seconds(5));
         }},
        {"restored with its size and time", [&] {
             const auto time = fs::last_write_time(Job(".vlx"));
             std::string bytes = Read(Job(".vlx"));
             bytes[bytes.size() / 2] ^= 0x55;
             Write(Job(".vlx"), bytes);
             fs::last_write_time(Job(".vlx"), time);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        SavedJob(2);
        ASSERT_EQ(m_ws.OpenJob(), 1);
        AddStation("MINE");
        c.change();
        const std::string outside = Read(Job(".vlx"));
        for (int answer : {kNo, kYes}) {
            SCOPED_TRACE(answer == kYes ? "yes" : "no");
            m_messages.m_calls.clear();
            m_messages.m_answers = {answer};
            EXPECT_EQ(m_ws.SaveJob(), answer == kYes ? 1 : 0);
            ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{OverwriteQuestion(Job(".vlx"))});
            EXPECT_EQ(m_messages.m_calls[0].caption, "Confirmation");
            ASSERT_NE(theMapObj(), nullptr);
            EXPECT_EQ(m_ws.GetJobOpenFlag(), 1);
            if (answer == kNo) {
                EXPECT_EQ(Read(Job(".vlx")), outside);
            }
        }
        EXPECT_EQ(StationsIn(Job(".vlx")), 3);
        // Written by the program, the file is its own again: no question.
        m_messages.m_calls.clear();
        EXPECT_EQ(m_ws.SaveJob(), 1);
        ASSERT_EQ(m_ws.CloseJob(), 1);
        EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls[0].text;
    }
}

TEST_F(CrashSafetyTest, WhatANewJobOrAGoneFileMeetsAtItsSave) {
    // A new job: a file that turns up before the first save is not its own.
    ASSERT_EQ(m_ws.OpenJob(), 1);
    m_ws.SetJobInfo(std::make_unique<JobInfo>());
    AddStation("MINE");
    Write(Job(".vlx"), "someone else's");
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_ws.CloseJob(), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{OverwriteQuestion(Job(".vlx"))});
    EXPECT_EQ(Read(Job(".vlx")), "someone else's");
    // Gone again, the file is written without a question: nothing would be
    // replaced.
    fs::remove(Job(".vlx"));
    m_messages.m_calls.clear();
    EXPECT_EQ(m_ws.CloseJob(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls[0].text;
    EXPECT_EQ(StationsIn(Job(".vlx")), 1);
}

// ---- The hourly save's recovery copies -------------------------------------------

class RecoveryCopyTest : public CrashSafetyTest {
protected:
    fs::path Recovery(const std::string& number = "") const {
        return m_folder / ("ABC_autosave" + number + ".vlx");
    }
    // The hourly save of the open job: 1 when it wrote the job file.
    int16_t HourlySave(fs::path* wroteBeside = nullptr) {
        UnattendedSave unattended;
        const int16_t saved = m_ws.SaveJob();
        if (wroteBeside) *wroteBeside = unattended.RecoveryCopy();
        return saved;
    }
    // The job of two stations open with a third added; its file replaced on
    // disk by an older version of one station (a sync tool, a restore);
    // the hourly save keeps the work in the recovery copy. Answers the
    // older version's bytes.
    std::string HourOfWorkBesideAReplacedFile() {
        SavedJob(1);
        const std::string older = Read(Job(".vlx"));
        EXPECT_EQ(m_ws.OpenJob(), 1);
        AddStation("SAVED");
        EXPECT_EQ(m_ws.CloseJob(), 1);
        EXPECT_EQ(m_ws.OpenJob(), 1);
        AddStation("HOUR");
        Write(Job(".vlx"), older);
        MakeOlder(Job(".vlx"));
        fs::path beside;
        EXPECT_EQ(HourlySave(&beside), 0);
        EXPECT_EQ(beside, Recovery());
        return older;
    }
};

// A run killed after the hourly save kept its work beside a replaced job
// file: the next open names that copy and offers it; either answer keeps
// both versions, and the working copy is made only after.
TEST_F(RecoveryCopyTest, TheNextOpenOffersTheRecoveryCopy) {
    for (int answer : {kYes, kNo}) {
        SCOPED_TRACE(answer == kYes ? "yes" : "no");
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        const std::string older = HourOfWorkBesideAReplacedFile();
        const std::string hour = Read(Recovery());
        Crash();
        m_ws.ReleaseJobFile();  // the system drops a killed copy's lock

        m_messages.m_calls.clear();
        // Declined, the working copy of the killed run (the job as that run
        // opened it, newer than the replaced file) is offered next.
        m_messages.m_answers = {answer, answer == kYes ? int{kAnswerOk} : int{kNo}};
        ASSERT_EQ(m_ws.OpenJob(), 1);
        ASSERT_GE(m_messages.m_calls.size(), 1u);
        const std::string& question = m_messages.m_calls[0].text;
        EXPECT_EQ(question.rfind("The hourly save could not write the job file and kept the job in " +
                                     Recovery().string() + " (newer than the job file).",
                                 0),
                  0u)
            << question;
        EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Question);
        EXPECT_FALSE(Exists(Recovery()));
        if (answer == kYes) {
            EXPECT_EQ(theMapObj()->GetStations().size(), 3u);
            EXPECT_EQ(Read(Job(".vlx")), hour);
            EXPECT_EQ(Read(Job(".b4r")), older);
        } else {
            EXPECT_EQ(theMapObj()->GetStations().size(), 1u);
            EXPECT_EQ(Read(Job(".vlx")), older);
            EXPECT_EQ(Read(m_folder / "rescue_ABC_autosave.vlx"), hour);
            ASSERT_EQ(m_messages.m_calls.size(), 2u);
            EXPECT_EQ(m_messages.m_calls[1].text, kRestoreQuestion);
        }
        EXPECT_EQ(Read(Job(".tmp")), Read(Job(".vlx")));
        ASSERT_EQ(m_ws.CloseJob(), 1);
        // Dealt with once: the next open asks nothing.
        m_messages.m_calls.clear();
        ASSERT_EQ(m_ws.OpenJob(), 1);
        EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls[0].text;
        m_ws.DiscardJob();
    }
}

// Every file a recovery has set aside ("rescue_*" and "*.b4r") with its
// bytes.
std::map<std::string, std::string> SetAsideFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("rescue_") || name.ends_with(".b4r")) {
            std::string bytes;
            ReadFile(entry.path(), bytes);
            files[name] = bytes;
        }
    }
    return files;
}

// Two crashes, each answered Yes or No: whatever the answers, no copy set
// aside replaces one set aside before, and each question names the file
// it makes.
TEST_F(RecoveryCopyTest, TwoCrashesSetAsideEveryCopyUnderANameOfItsOwn) {
    for (const int first : {kYes, kNo}) {
        for (const int second : {kYes, kNo}) {
            SCOPED_TRACE(std::string(first == kYes ? "yes" : "no") + ", " +
                         (second == kYes ? "yes" : "no"));
            fs::remove_all(m_folder);
            fs::create_directories(m_folder);
            SavedJob(1);
            ASSERT_EQ(m_ws.OpenJob(), 1);
            std::map<std::string, std::string> before;
            int round = 0;
            for (const int answer : {first, second}) {
                SCOPED_TRACE(++round);
                // An hour of work, the job file replaced on disk meanwhile,
                // then a crash.
                ASSERT_EQ(m_ws.SaveJob(), 1);
                const std::string replaced = Read(Job(".vlx"));
                AddStation("HOUR" + std::to_string(round));
                Write(Job(".vlx"), replaced);
                MakeOlder(Job(".vlx"));
                fs::path beside;
                ASSERT_EQ(HourlySave(&beside), 0);
                ASSERT_EQ(beside, Recovery());
                const std::string hour = Read(Recovery());
                Crash();
                m_ws.ReleaseJobFile();

                const fs::path b4r = Job(".b4r");
                const fs::path b4rNamed = Exists(b4r) ? m_folder / "ABC-2.b4r" : b4r;
                const fs::path aside = m_folder / "rescue_ABC_autosave.vlx";
                const fs::path asideNamed = Exists(aside) ? m_folder / "rescue_ABC_autosave-2.vlx" : aside;
                m_messages.m_calls.clear();
                // Declined, the killed run's working copy is offered and
                // declined too.
                m_messages.m_answers = {answer, answer == kYes ? int{kAnswerOk} : int{kNo}};
                ASSERT_EQ(m_ws.OpenJob(), 1);
                ASSERT_FALSE(m_messages.m_calls.empty());
                const std::string& question = m_messages.m_calls[0].text;
                EXPECT_NE(question.find("Yes: the job file is kept as " + b4rNamed.string() +
                                        " and replaced by it.\nNo: it is set aside as " +
                                        asideNamed.string() + "."),
                          std::string::npos)
                    << question;
                const std::map<std::string, std::string> now = SetAsideFiles(m_folder);
                for (const auto& [name, bytes] : before) {
                    ASSERT_TRUE(now.contains(name)) << name;
                    EXPECT_EQ(now.at(name), bytes) << name;
                }
                EXPECT_GT(now.size(), before.size());
                if (answer == kYes) {
                    EXPECT_EQ(Read(b4rNamed), replaced);
                    EXPECT_EQ(Read(Job(".vlx")), hour);
                } else {
                    EXPECT_EQ(Read(asideNamed), hour);
                }
                before = now;
            }
            m_ws.DiscardJob();
        }
    }
}

// A recovery copy dated before the job file (the job was saved after it,
// or the copy came from a machine whose clock is behind) is never put
// forward: it is set aside and the job opens from its file, asking
// nothing. Here it holds the hour's work the job file lacks, and the word
// says that it may: never that nothing is missing.
TEST_F(RecoveryCopyTest, ACopyOlderThanTheJobFileIsSetAsideWithAWord) {
    HourOfWorkBesideAReplacedFile();
    const std::string hour = Read(Recovery());
    Crash();
    m_ws.ReleaseJobFile();
    // Saved afterwards by another copy of the program (the state the killed
    // run opened).
    const std::string saved = Read(Job(".tmp"));
    Write(Job(".vlx"), saved);
    MakeOlder(Recovery());
    Write(m_folder / "rescue_ABC_autosave.vlx", "set aside before");

    m_messages.m_calls.clear();
    m_messages.m_answers = {};
    ASSERT_EQ(m_ws.OpenJob(), 1);
    const fs::path aside = m_folder / "rescue_ABC_autosave-2.vlx";
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Box);
    EXPECT_EQ(m_messages.m_calls[0].text,
              "The recovery copy " + Recovery().string() + " is dated before the job file " +
                  Job(".vlx").string() +
                  ", but it differs from it: it may hold work the job file lacks (the clock of "
                  "the machine that wrote it may be behind).\nIt has been set aside as " +
                  aside.string() +
                  "; the job is opened from its file. Keep that copy until you have checked what "
                  "it holds.");
    EXPECT_EQ(theMapObj()->GetStations().size(), 2u);
    EXPECT_EQ(Read(Job(".vlx")), saved);
    EXPECT_FALSE(Exists(Job(".b4r")));
    EXPECT_FALSE(Exists(Recovery()));
    EXPECT_EQ(Read(aside), hour);
    EXPECT_EQ(Read(m_folder / "rescue_ABC_autosave.vlx"), "set aside before");
    m_ws.DiscardJob();
}

// A shared folder without hard links (as an SMB share answers) cannot
// rename without replacing: the copy is set aside by exclusive create, then
// removed, on No at the offer and for a copy dated before the job file.
TEST_F(RecoveryCopyTest, ACopyIsSetAsideWhereTheFolderHasNoHardLinks) {
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "dated before the job file" : "offered, answered No");
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        HourOfWorkBesideAReplacedFile();
        const std::string hour = Read(Recovery());
        Crash();
        m_ws.ReleaseJobFile();
        if (older)
            fs::last_write_time(Recovery(),
                                fs::file_time_type::clock::now() - std::chrono::minutes(5));
        Write(m_folder / "rescue_ABC_autosave.vlx", "set aside before");
        FailingFileOps ops;
        ops.noHardLinks = true;
        ScopedFileOps scoped(&ops);
        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo, kNo};
        ASSERT_EQ(m_ws.OpenJob(), 1);
        const fs::path aside = m_folder / "rescue_ABC_autosave-2.vlx";
        EXPECT_EQ(Read(aside), hour);
        EXPECT_FALSE(Exists(Recovery()));
        EXPECT_EQ(Read(m_folder / "rescue_ABC_autosave.vlx"), "set aside before");
        for (const RecordedMessage& call : m_messages.m_calls)
            EXPECT_EQ(call.text.find("could not be written"), std::string::npos) << call.text;
        m_ws.DiscardJob();
    }
}

// The same folder full as well: the copy cannot be made, and the recovery
// copy stays whole where it is, no part of a copy left beside it.
TEST_F(RecoveryCopyTest, ACopyThatCannotBeSetAsideOnAFullFolderStaysWhole) {
    HourOfWorkBesideAReplacedFile();
    const std::string hour = Read(Recovery());
    Crash();
    m_ws.ReleaseJobFile();
    FailingFileOps ops;
    ops.noHardLinks = true;
    ops.failWritesFrom = 1;
    ScopedFileOps scoped(&ops);
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo, kNo};
    m_ws.OpenJob();
    EXPECT_EQ(Read(Recovery()), hour);
    EXPECT_FALSE(Exists(m_folder / "rescue_ABC_autosave.vlx"));
    EXPECT_FALSE(Exists(m_folder / "rescue_ABC_autosave-2.vlx"));
    bool told = false;
    for (const RecordedMessage& call : m_messages.m_calls)
        told = told || call.text.find("could not be written") != std::string::npos;
    EXPECT_TRUE(told);
    m_ws.DiscardJob();
}

// The hourly save could not write the job file and kept the job beside
// it; Save As then wrote just that under a new name: the copy has done its
// work, and the old job's next open offers nothing.
TEST_F(RecoveryCopyTest, ACopyWhoseWorkWentToAJobFileByAnotherNameGoes) {
    HourOfWorkBesideAReplacedFile();
    const std::string hour = Read(Recovery());
    // What Save As does when the job's own file cannot be written.
    m_ws.SetJobName("NEW");
    m_ws.ReleaseJobFile();
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1);
    EXPECT_EQ(Read(m_folder / "NEW.vlx"), hour);
    EXPECT_FALSE(Exists(Recovery()));
    m_ws.DiscardJob();

    UseJob("ABC");
    m_messages.m_calls.clear();
    ASSERT_EQ(m_ws.OpenJob(), 1);
    for (const std::string& text : m_messages.Texts())
        EXPECT_EQ(text.find("The hourly save"), std::string::npos) << text;
    m_ws.DiscardJob();

    // A copy holding other work than what was saved stays.
    UseJob("ABC");
    ASSERT_EQ(m_ws.OpenJob(), 1);
    AddStation("HOUR");
    Write(Job(".vlx"), "replaced again");
    fs::path beside;
    ASSERT_EQ(HourlySave(&beside), 0);
    AddStation("LATER");
    m_ws.SetJobName("NEWER");
    m_ws.ReleaseJobFile();
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1);
    EXPECT_TRUE(Exists(beside));
    m_ws.DiscardJob();
}

// The job folder cannot be written at the offer: the user is told so and
// that the job file has not been changed, and the job opens from its file
// as it is (the default) or read from the copy; nothing is written, and the
// copy is offered again at the next open.
TEST_F(RecoveryCopyTest, AReadOnlyFolderAtTheOfferOpensTheJobEitherWay) {
    HourOfWorkBesideAReplacedFile();
    const std::string hour = Read(Recovery());
    const std::string job = Read(Job(".vlx"));
    Crash();
    m_ws.ReleaseJobFile();
    for (const bool fromCopy : {false, true}) {
        SCOPED_TRACE(fromCopy ? "from the copy" : "as it is");
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_folder))
            if (!entry.path().filename().string().starts_with(".")) files[entry.path().filename()] = Read(entry.path());
        {
            ReadOnlyFolder readOnly(m_folder);
            m_messages.m_calls.clear();
            // The killed run's working copy is asked about the same way
            // when the job opens from its file.
            m_messages.m_answers = {fromCopy ? kYes : kNo, kNo};
            ASSERT_EQ(m_ws.OpenJob(), 1);
            const std::vector<std::string> texts = m_messages.Texts();
            const std::string start = "The job folder " + m_folder.string() +
                                      " cannot be written : Permission denied !\nThe job file " +
                                      Job(".vlx").string() + " has not been changed.\nDo you want to "
                                      "open the job from " + Recovery().string() + " ?";
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts[0].rfind(start, 0), 0u) << texts[0];
            EXPECT_TRUE(m_messages.m_calls[0].defaultNo);
            if (!fromCopy) {
                ASSERT_EQ(texts.size(), 2u);
                EXPECT_NE(texts[1].find("open the job from " + Job(".tmp").string() + " ?"),
                          std::string::npos)
                    << texts[1];
            } else {
                EXPECT_EQ(texts.size(), 1u);
            }
            EXPECT_EQ(theMapObj()->GetStations().size(), fromCopy ? 3u : 1u);
            // A save cannot write there either: the job stays open.
            EXPECT_EQ(m_ws.CloseJob(), 0);
            m_ws.DiscardJob();
        }
        for (const auto& [name, bytes] : files) EXPECT_EQ(Read(m_folder / name), bytes) << name;
        EXPECT_EQ(Read(Recovery()), hour);
        EXPECT_EQ(Read(Job(".vlx")), job);
    }

    // Read from the copy, and saved once the folder can be written again:
    // the job file holds that work and the copy goes.
    {
        ReadOnlyFolder readOnly(m_folder);
        m_messages.m_answers = {kYes};
        ASSERT_EQ(m_ws.OpenJob(), 1);
    }
    m_messages.m_answers = {kYes};
    ASSERT_EQ(m_ws.SaveJob(), 1);
    EXPECT_EQ(StationsIn(Job(".vlx")), 3);
    EXPECT_FALSE(Exists(Recovery()));
    m_ws.DiscardJob();
}

// A recovery copy left at the open (the folder could not be written then)
// is never written over by this run's hourly save: it goes to the next
// name, and the next open offers both.
TEST_F(RecoveryCopyTest, ACopyLeftAtTheOpenIsNeverWrittenOver) {
    HourOfWorkBesideAReplacedFile();
    const std::string hour = Read(Recovery());
    Crash();
    m_ws.ReleaseJobFile();
    {
        ReadOnlyFolder readOnly(m_folder);
        m_messages.m_answers = {kNo, kNo};
        ASSERT_EQ(m_ws.OpenJob(), 1);
    }
    AddStation("AFTER");
    Write(Job(".vlx"), Read(Job(".vlx")) + "changed");
    fs::path beside;
    EXPECT_EQ(HourlySave(&beside), 0);
    EXPECT_EQ(beside, Recovery("2"));
    EXPECT_EQ(Read(Recovery()), hour);
    m_ws.DiscardJob();
}

// One name per job, replaced by each hourly save whatever older runs left
// there; once the job file is saved the copy has done its work and goes.
TEST_F(RecoveryCopyTest, OneNameIsReplacedEachTimeAndGoesOnceTheJobFileIsSaved) {
    HourOfWorkBesideAReplacedFile();
    // Names older runs left, none held.
    for (const char* number : {"", "2", "3", "4", "5", "6", "7", "8", "9"})
        Write(Recovery(number), std::string("left by an older run ") + number);
    AddStation("LATER");
    fs::path beside;
    EXPECT_EQ(HourlySave(&beside), 0);
    EXPECT_EQ(beside, Recovery());
    EXPECT_EQ(StationsIn(Recovery()), 4);
    EXPECT_EQ(Read(Recovery("2")), "left by an older run 2");

    // Job > Save, Yes to the question: the job file has it all now.
    m_messages.m_answers = {kYes};
    ASSERT_EQ(m_ws.SaveJob(), 1);
    EXPECT_EQ(StationsIn(Job(".vlx")), 4);
    EXPECT_FALSE(Exists(Recovery()));
    EXPECT_EQ(Read(Recovery("9")), "left by an older run 9");

    // A copy rewritten by someone else since is not this run's to remove.
    Write(Job(".vlx"), "replaced again");
    EXPECT_EQ(HourlySave(&beside), 0);
    Write(Recovery(), "rewritten elsewhere");
    m_messages.m_answers = {kYes};
    ASSERT_EQ(m_ws.SaveJob(), 1);
    EXPECT_EQ(Read(Recovery()), "rewritten elsewhere");
}

// A recovery copy that another copy of the program opened as its job is
// that copy's: never written, never offered; the hourly save goes to the
// next name instead.
TEST_F(RecoveryCopyTest, ARecoveryCopyAnotherCopyHoldsIsNeitherWrittenNorOffered) {
    HourOfWorkBesideAReplacedFile();
    const std::string first = Read(Recovery());
    FileLock otherCopy;
    ASSERT_EQ(otherCopy.Take(Recovery()), FileLock::Outcome::kTaken);
    AddStation("LATER");
    fs::path beside;
    EXPECT_EQ(HourlySave(&beside), 0);
    EXPECT_EQ(beside, Recovery("2"));
    EXPECT_EQ(Read(Recovery()), first);
    EXPECT_EQ(StationsIn(Recovery("2")), 4);

    Crash();
    m_ws.ReleaseJobFile();
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo, kNo};
    ASSERT_EQ(m_ws.OpenJob(), 1);
    const std::vector<std::string> texts = m_messages.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find(Recovery("2").string() + " ("), std::string::npos) << texts[0];
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& text) { return text.starts_with("The hourly save"); }),
              1);
    EXPECT_EQ(Read(Recovery()), first);
    EXPECT_TRUE(Exists(m_folder / "rescue_ABC_autosave2.vlx"));
}

// A copy of the program that touches a job another live copy works on
// (read for signing, a lock lost) never removes or replaces that copy's
// working copy.
TEST_F(RecoveryCopyTest, AnotherLiveCopysWorkingCopyIsLeftAlone) {
    SavedJob(2);
    const pid_t first = FirstCopyWithTheJobOpen();
    ASSERT_GT(first, 0);
    const std::string theirs = Read(Job(".tmp"));
    ASSERT_FALSE(theirs.empty());
    Write(Job(".vlx"), theirs + "changed");
    m_ws.MakeTempCopy();
    EXPECT_EQ(Read(Job(".tmp")), theirs);
    m_ws.DeleteWorkFiles();
    EXPECT_EQ(Read(Job(".tmp")), theirs);
    // Once that copy has gone, the working copy is this run's to handle.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    m_children.clear();
    m_ws.DeleteWorkFiles();
    EXPECT_FALSE(Exists(Job(".tmp")));
}

}  // namespace
