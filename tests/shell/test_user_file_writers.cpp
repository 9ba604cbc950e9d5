// The files of the user's own folder the program replaces: the backup of
// the code list (codec.bak), the profile and the settings file. Each
// writer is killed at every call that changes a file in turn (each write,
// cut to length, flush, rename and removal), then runs again: the file is
// that run's generation whole, under every name it has, and nothing of
// the killed run stays beside it or in the index of replaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/FileSystem.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/ScopeExit.h"
#include "shell/JobInfoForm.h"
#include "shell/Profile.h"
#include "support/KilledRun.h"
#include "support/TempPaths.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts `bytes` into the file in place: every name it has keeps it.
void PutInPlace(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One writer of the user's folder: the file it replaces, what it is
// before, and a run of it writing the generation `n`.
struct UserFileWriter {
    const char* name;
    std::function<fs::path()> file;
    std::string before;
    std::function<void(int n)> run;
    // What the next start does with it before any write: reads it (none:
    // nothing reads it then).
    std::function<void()> read = nullptr;
};

std::vector<UserFileWriter> EveryUserFileWriter() {
    return {
        {"codec.bak",
         [] { return ThePaths().ConfigDir() / "codec.bak"; },
         "the backup before\r\n",
         [](int n) {
             // The list the backup copies is the generation's.
             PutInPlace(ThePaths().ConfigDir() / "codec.txt",
                        "0101" + std::to_string(n) + "|X|JOHOR BAHRU|BANDAR X|\r\n" + std::string(9000, 'c'));
             FakeMessageService messages;
             RecordingLauncher launcher;
             SetLauncher(&launcher);
             const ScopeExit restore([] { SetLauncher(nullptr); });
             RunCodeMaintenance();
         }},
        {"profile",
         [] { return fs::path(Profile::FilePath().toStdString()); },
         "[Recent%20File%20List]\nFile1=/jobs/ABC.vlx\n",
         [](int n) { Profile::SaveBarState(QByteArray(9000, static_cast<char>('a' + n))); },
         [] { Profile::LoadRecentFiles(); }},
        {"settings file",
         [] { return ThePaths().SettingsFile(); },
         "",
         [](int n) {
             FakeMessageService messages;
             Workspace workspace;
             std::string folder = (ThePaths().DataDir() / "x").string();
             workspace.SetJobFolderFromPath(folder);
             // Generations of other lengths: a file written over in part
             // holds lines cut across.
             workspace.SetJobName(n == 1 ? "THE JOB OF THE RUN THAT WAS CUT OFF" : "JOB" + std::to_string(n));
             workspace.SetJobOpenFlag(1);
             workspace.SetJobInfo(std::make_unique<JobInfo>());
             workspace.WriteSettings();
         },
         [] {
             FakeMessageService messages;
             Workspace workspace;
             workspace.ReadSettings();
         }},
    };
}

// What a replace may leave: hidden files of the folder, and the index.
std::vector<std::string> Left(const fs::path& folder) {
    std::vector<std::string> left;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string()[0] == '.') left.push_back(it->path().string());
    for (fs::directory_iterator it(folder / "replaces", ec), end; !ec && it != end; it.increment(ec))
        left.push_back(it->path().string());
    return left;
}

}  // namespace

// Each writer with its file under one name (replaced by rename) and with a
// second name in another folder (written over in place).
TEST(UserFileWriters, KilledAnywhereTheNextRunWritesItsGenerationWhole) {
    for (const UserFileWriter& writer : EveryUserFileWriter()) {
        for (const bool secondName : {false, true}) {
            SCOPED_TRACE(std::string(writer.name) + (secondName ? ", with a second name" : ""));
            const ScopedTempPaths paths;
            const fs::path config = ThePaths().ConfigDir();
            const fs::path file = writer.file();
            const fs::path other = paths.path() / "elsewhere" / file.filename();
            fs::create_directories(config);
            fs::create_directories(other.parent_path());
            const auto reset = [&] {
                for (const auto& entry : fs::directory_iterator(config))
                    if (entry.path() != file) fs::remove_all(entry.path());
                fs::remove(other);
                if (writer.before.empty()) {
                    fs::remove(file);
                    writer.run(0);  // the writer's own file of before
                } else {
                    PutInPlace(file, writer.before);
                }
                for (const auto& entry : fs::directory_iterator(config))
                    if (entry.path() != file) fs::remove_all(entry.path());
                if (secondName) fs::create_hard_link(file, other);
            };
            // The generation 2 as a run writes it after nothing was cut off.
            reset();
            const auto run = [&](int kill, int n) {
                return RunKilledAt(kill, 1024, [&] {
                    writer.run(n);
                    return true;
                });
            };
            ASSERT_TRUE(run(0, 2));
            const std::string whole = Bytes(file);
            ASSERT_FALSE(whole.empty());
            // The generation 1 whole, and the file as it is before it.
            reset();
            const std::string before = Bytes(file);
            ASSERT_TRUE(run(0, 1));
            const std::string cutOff = Bytes(file);
            bool finished = false;
            for (int kill = 1; !finished; ++kill) {
                SCOPED_TRACE("killed at call " + std::to_string(kill));
                ASSERT_LT(kill, 400) << "the writer never ran to its end";
                reset();
                finished = run(kill, 1);
                // The next start reads it first: the generation before or
                // the one cut off, whole, and nothing of the cut-off write
                // stays even if nothing writes it again.
                if (writer.read) {
                    writer.read();
                    const std::string read = Bytes(file);
                    EXPECT_TRUE(read == (writer.before.empty() ? before : writer.before) || read == cutOff)
                        << read.size();
                    EXPECT_EQ(Left(config), std::vector<std::string>{});
                }
                ASSERT_TRUE(run(0, 2));
                EXPECT_EQ(Bytes(file), whole);
                if (secondName) {
                    EXPECT_EQ(fs::hard_link_count(file), 2u);
                    EXPECT_EQ(Bytes(other), whole);
                }
                EXPECT_EQ(Left(config), std::vector<std::string>{});
                EXPECT_EQ(Left(other.parent_path()), std::vector<std::string>{});
            }
        }
    }
}

// A replace of the profile cut off that cannot be finished (here its new
// bytes were made a link, which is never followed): the start of the
// program reads the profile several times and writes it at the end, and
// the settings file beside it is read and written too. What could not be
// finished is said once in the run, not at each of those.
TEST(UserFileWriters, AReplaceThatCannotBeFinishedIsToldOnceInARun) {
    const ScopedTempPaths paths;
    const fs::path config = ThePaths().ConfigDir();
    fs::create_directories(config);
    const fs::path profile = Profile::FilePath().toStdString();
    PutInPlace(profile, "[General]\ntips=1\n");
    fs::create_directories(paths.path() / "elsewhere");
    fs::create_hard_link(profile, paths.path() / "elsewhere" / profile.filename());
    {
        FailingFileOps ops;
        ops.failWritesFrom = 5;  // the write over the file and the one putting it back
        const ScopedFileOps scoped(&ops);
        EXPECT_FALSE(ReplaceFileContents(profile, "[General]\ntips=0\n"));
    }
    // Its new bytes, a link now.
    fs::path made;
    for (const auto& entry : fs::directory_iterator(config))
        if (entry.path().filename().string().rfind("." + profile.filename().string() + ".tmp-", 0) == 0)
            made = entry.path();
    ASSERT_FALSE(made.empty());
    fs::remove(made);
    fs::create_symlink("/dev/null", made);

    FakeMessageService messages;
    Profile::LoadRecentFiles();
    Profile::ToolTips();
    Profile::BarState();
    Profile::SetToolTips(0);
    ASSERT_EQ(messages.m_calls.size(), 1u);
    EXPECT_NE(messages.m_calls[0].text.find("is not finished: it names a link or a folder"), std::string::npos)
        << messages.m_calls[0].text;
}
