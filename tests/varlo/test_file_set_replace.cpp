// The file sets (merge files, the field system pair, the submission set)
// replace their files as a single save does: a file reached by a link
// stays a link and its target takes the new bytes, a file with a second
// name is new under both, and the old file's mode and group stay.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compute/ConnectionLine.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "submission_job.h"
#include "support/FailRenameOnto.h"
#include "varlo/FileSetWriter.h"
#include "varlo/SubmissionFiles.h"

namespace fs = std::filesystem;

namespace {

struct stat StatOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// A group other than the writer's own that the writer may give a file.
std::optional<gid_t> GroupTheWriterMayGive() {
    if (::geteuid() == 0) return 65534;
    std::vector<gid_t> groups(static_cast<size_t>(::getgroups(0, nullptr)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<size_t>(i)] != ::getegid()) return groups[static_cast<size_t>(i)];
    return std::nullopt;
}

constexpr char kOld[] = "old bytes\r\n";

struct SetFiles {
    const char* name;
    std::function<bool()> write;
    std::vector<fs::path> files;
};

}  // namespace

class FileSetReplaceTest : public SubmissionJob {
protected:
    void SetUp() override {
        BuildSubmissionJob();
        MakeVarloFolder();
    }

    struct SetWriter {
        const char* name;
        std::function<bool()> write;
        std::function<fs::path()> path;  // one file of the set
    };
    // Every set with each of its files.
    std::vector<SetFiles> EverySet() {
        const fs::path varlo = m_temp.path() / "VARLO";
        std::vector<SetFiles> sets = {
            {"merge files", WriteMergeFileSet, {JobFile(".ifo"), JobFile(".ln"), JobFile(".blc")}},
            {"field system pair", WriteFieldSystemFileSet, {JobFile(".pob"), JobFile(".tps")}},
            {"submission set",
             [this] {
                 // No to the question of a lot without a CP number. A run
                 // that finishes a replace cut off before first warns of it
                 // in a box of its own, which takes the first answer.
                 m_messages.m_answers = {kNo, kNo};
                 return WriteVarloFileSet();
             },
             {}}};
        for (const char* extension : {".job", ".bkl", ".bdy", ".lot", ".ncp", ".tps"})
            sets[2].files.push_back(varlo / (std::string("job") + extension));
        return sets;
    }
    // Kills the writer of `set` at each call in turn, then runs it again.
    void KillEveryCallThenRunAgain(const SetFiles& set);
    std::vector<SetWriter> Writers() {
        return {
            {"merge files", WriteMergeFileSet, [this] { return JobFile(".ln"); }},
            {"field system pair", WriteFieldSystemFileSet, [this] { return JobFile(".pob"); }},
            {"submission set",
             [this] {
                 m_messages.m_answers = {kNo};
                 return WriteVarloFileSet();
             },
             [this] { return m_temp.path() / "VARLO" / "job.ncp"; }},
        };
    }
};

// A file of the set that is a link into another folder stays that link;
// the file it points to takes the new records.
TEST_F(FileSetReplaceTest, ALinkStaysALinkAndItsTargetIsWritten) {
    const fs::path elsewhere = m_temp.path() / "elsewhere";
    fs::create_directories(elsewhere);
    for (const SetWriter& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        const fs::path file = writer.path();
        const fs::path target = elsewhere / file.filename();
        fs::remove(file);
        WriteBytes(target, kOld);
        fs::create_symlink(target, file);
        m_messages.m_calls.clear();
        ASSERT_TRUE(writer.write()) << ::testing::PrintToString(m_messages.Texts());
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_NE(ReadFileBytes(target), kOld);
        EXPECT_NE(ReadFileBytes(target).find("FB1"), std::string::npos);
        // A dangling link makes its target.
        fs::remove(target);
        ASSERT_TRUE(writer.write()) << ::testing::PrintToString(m_messages.Texts());
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_NE(ReadFileBytes(target).find("FB1"), std::string::npos);
        fs::remove(file);
        fs::remove(target);
    }
}

// A file with a second name is new under both; the old file's mode and
// group stay.
// An earlier build's job holding traverses "01" and "1" and connection
// lines "01" and "1": every reader of the merge and submission files takes
// each pair as one record. Both sets ask first, naming the records, with
// No the default: No writes nothing and keeps the files of before; Yes
// writes them as they are.
TEST_F(FileSetReplaceTest, RecordsEveryReaderTakesAsOneAreAskedAboutFirst) {
    AddTraverse("01", "A,B,E");
    auto* line = new ConnectionLine("01");
    line->SetRoute("Z,A");
    line->AddToJob();
    const struct {
        const char* files;
        std::function<bool()> write;
        fs::path file;
    } kSets[] = {
        {"merge files", WriteMergeFileSet, JobFile(".ln")},
        {"VARLO files", WriteVarloFileSet, m_temp.path() / "VARLO" / "job.ncp"},
    };
    for (const auto& set : kSets) {
        SCOPED_TRACE(set.files);
        WriteBytes(set.file, kOld);
        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo};
        EXPECT_FALSE(set.write());
        ASSERT_EQ(m_messages.m_calls.size(), 1u) << ::testing::PrintToString(m_messages.Texts());
        const RecordedMessage& asked = m_messages.m_calls[0];
        EXPECT_EQ(asked.kind, RecordedMessage::Kind::Question);
        EXPECT_TRUE(asked.defaultNo);
        EXPECT_NE(asked.text.find("Traverse \"01\", \"1\""), std::string::npos) << asked.text;
        EXPECT_NE(asked.text.find("Connection Line \"01\", \"1\""), std::string::npos) << asked.text;
        EXPECT_NE(asked.text.find(set.files), std::string::npos) << asked.text;
        EXPECT_EQ(ReadFileBytes(set.file), kOld);

        // Yes: written as they are (the submission set then asks on).
        m_messages.m_calls.clear();
        m_messages.m_answers = {kYes, kNo};
        EXPECT_TRUE(set.write()) << ::testing::PrintToString(m_messages.Texts());
        EXPECT_NE(ReadFileBytes(set.file), kOld);
    }
}

TEST_F(FileSetReplaceTest, OtherNamesModeAndGroupStay) {
    for (const SetWriter& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        const fs::path file = writer.path();
        const fs::path other = m_temp.path() / ("other-" + file.filename().string());
        fs::remove(file);
        WriteBytes(file, kOld);
        fs::create_hard_link(file, other);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        ASSERT_TRUE(writer.write()) << ::testing::PrintToString(m_messages.Texts());
        EXPECT_EQ(ReadFileBytes(other), ReadFileBytes(file));
        EXPECT_NE(ReadFileBytes(file).find("FB1"), std::string::npos);
        EXPECT_EQ(StatOf(file).st_mode & 07777, 0640u);
        fs::remove(other);

        const std::optional<gid_t> group = GroupTheWriterMayGive();
        if (!group) continue;
        WriteBytes(file, kOld);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        ASSERT_EQ(::chown(file.c_str(), ::geteuid(), *group), 0);
        ASSERT_TRUE(writer.write()) << ::testing::PrintToString(m_messages.Texts());
        EXPECT_NE(ReadFileBytes(file), kOld);
        EXPECT_EQ(StatOf(file).st_gid, *group);
        EXPECT_EQ(StatOf(file).st_mode & 07777, 0640u);
    }
}

namespace {

}  // namespace

// Every file of a set has a second name, so each is written over in place,
// on a disk with less and less room: a set is all new or all as before,
// never of two generations, and a failure names its file and the reason.
TEST_F(FileSetReplaceTest, ASetOnAFullDiskIsOfOneGeneration) {
    const fs::path varlo = m_temp.path() / "VARLO";
    const std::vector<SetFiles> sets = EverySet();
    const auto oldBytes = [](const fs::path& file) {
        return "old " + file.filename().string() + std::string(3000, '.') + "\r\n";
    };
    for (const SetFiles& set : sets) {
        SCOPED_TRACE(set.name);
        const auto reset = [&] {
            for (const fs::path& file : set.files) {
                const fs::path other = m_temp.path() / ("other-" + file.filename().string());
                fs::remove(other);
                WriteBytes(file, oldBytes(file));
                fs::create_hard_link(file, other);
            }
        };
        // The room the whole set takes.
        reset();
        FailingFileOps measure;
        measure.diskRoom = 1LL << 40;
        {
            ScopedFileOps ops(&measure);
            ASSERT_TRUE(set.write()) << ::testing::PrintToString(m_messages.Texts());
        }
        const long long needed = (1LL << 40) - measure.diskRoom;
        std::vector<std::string> written;
        for (const fs::path& file : set.files) written.push_back(ReadFileBytes(file));

        for (int step = 0; step <= 10; ++step) {
            const long long room = needed * step / 10 - (step == 10 ? 1 : 0);
            SCOPED_TRACE(room);
            reset();
            FailingFileOps disk;
            disk.diskRoom = room;
            m_messages.m_calls.clear();
            bool ok = false;
            {
                ScopedFileOps ops(&disk);
                ok = set.write();
            }
            EXPECT_FALSE(ok);
            for (size_t i = 0; i < set.files.size(); ++i) {
                EXPECT_EQ(ReadFileBytes(set.files[i]), oldBytes(set.files[i])) << set.files[i];
                EXPECT_EQ(ReadFileBytes(m_temp.path() / ("other-" + set.files[i].filename().string())),
                          oldBytes(set.files[i]));
            }
            bool named = false;
            for (const std::string& text : m_messages.Texts())
                for (const fs::path& file : set.files)
                    named = named || (text.find("The file " + file.string() + " could not be written: ") == 0 &&
                                      text.find("No space left on device !\nNo file of the set was changed.") !=
                                          std::string::npos);
            EXPECT_TRUE(named) << ::testing::PrintToString(m_messages.Texts());
            // Nothing of the attempt is left beside the files.
            for (const fs::path& folder : {JobFile(".ln").parent_path(), varlo})
                for (const auto& entry : fs::directory_iterator(folder))
                    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        }
        // With the room it needs, the set is written whole under both names.
        reset();
        FailingFileOps disk;
        disk.diskRoom = needed;
        {
            ScopedFileOps ops(&disk);
            ASSERT_TRUE(set.write()) << ::testing::PrintToString(m_messages.Texts());
        }
        for (size_t i = 0; i < set.files.size(); ++i) {
            EXPECT_EQ(ReadFileBytes(set.files[i]), written[i]);
            EXPECT_EQ(ReadFileBytes(m_temp.path() / ("other-" + set.files[i].filename().string())), written[i]);
        }
    }
}

void FileSetReplaceTest::KillEveryCallThenRunAgain(const SetFiles& set) {
    // The user's own folder of this test, the other folders as they were.
    struct OwnConfig {
        explicit OwnConfig(const fs::path& folder) : saved(ThePaths()) {
            PathSettings settings;
            settings.installDir = saved.InstallDir();
            settings.dataDir = saved.DataDir();
            settings.configDir = folder;
            settings.tempParent = folder.parent_path();
            settings.driveA = saved.DriveA();
            settings.driveB = saved.DriveB();
            SetPaths(Paths(settings));
        }
        ~OwnConfig() { SetPaths(saved); }
        Paths saved;
    } ownConfig(m_temp.path() / "config");
    const fs::path varlo = m_temp.path() / "VARLO";
    const auto other = [&](const fs::path& file) {
        return m_temp.path() / ("other-" + file.parent_path().filename().string() + "-" +
                                file.filename().string());
    };
        SCOPED_TRACE(set.name);
        const auto reset = [&] {
            for (const fs::path& file : set.files) {
                fs::remove(other(file));
                WriteBytes(file, "old " + file.filename().string() + std::string(3000, '.') + "\r\n");
                fs::create_hard_link(file, other(file));
            }
        };
        // Every run is a process of its own, started from the same state:
        // a run changes what the next one writes.
        const auto run = [&](int kill) {
            const pid_t child = ::fork();
            if (child == 0) {
                FailingFileOps ops;
                ops.killAtCall = kill;
                SetFileOpsForTesting(&ops);
                ::_exit(set.write() ? 0 : 3);
            }
            int status = 0;
            EXPECT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
                << status;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        };
        reset();
        ASSERT_TRUE(run(0));
        std::vector<std::string> written;
        for (const fs::path& file : set.files) written.push_back(ReadFileBytes(file));
        bool finished = false;
        for (int kill = 1; !finished; ++kill) {
            SCOPED_TRACE(kill);
            ASSERT_LT(kill, 400) << "the set was never written";
            reset();
            finished = run(kill);
            ASSERT_TRUE(run(0)) << "the next run failed";
            std::vector<std::string> next;
            for (size_t i = 0; i < set.files.size(); ++i) {
                next.push_back(ReadFileBytes(set.files[i]));
                EXPECT_EQ(ReadFileBytes(other(set.files[i])), next[i]) << set.files[i];
                // What the set writes may depend on files the killed run
                // wrote besides the set (the submission set's own records):
                // from the job as it was, the next run writes the same set.
                if (!finished) {
                    EXPECT_EQ(next[i], written[i]) << set.files[i];
                }
            }
            // The next generation is the one a clean run writes from the
            // same files.
            reset();
            ASSERT_TRUE(run(0));
            for (size_t i = 0; i < set.files.size(); ++i)
                EXPECT_EQ(ReadFileBytes(set.files[i]), next[i]) << set.files[i];
            for (const fs::path& folder :
                 {JobFile(".ln").parent_path(), varlo, m_temp.path(), ThePaths().ConfigDir() / "replaces"}) {
                std::error_code ec;
                for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
                    EXPECT_TRUE(it->path().filename().string()[0] != '.' && it->path().parent_path() !=
                                    ThePaths().ConfigDir() / "replaces")
                        << it->path();
            }
        }
}

// Every file of a set has a second name in another folder, so each is
// written over in place. The writer is killed at each call that changes a
// file in turn; its next run then writes the next generation: every file
// is that generation whole under both names, and nothing of the killed run
// stays hidden beside the files or in the user's own folder.
TEST_F(FileSetReplaceTest, ASetKilledAnywhereIsWholeAfterTheNextRun) {
    const std::vector<SetFiles> sets = EverySet();
    KillEveryCallThenRunAgain(sets[0]);
    KillEveryCallThenRunAgain(sets[1]);
}

// The submission set, whose writer asks a question while it writes.
TEST_F(FileSetReplaceTest, TheSubmissionSetKilledAnywhereIsWholeAfterTheNextRun) {
    KillEveryCallThenRunAgain(EverySet()[2]);
}

// A file whose rename fails after files before it were replaced: the
// message names it and its reason, and which files are new and which are
// as before.
TEST_F(FileSetReplaceTest, AFailureAfterOthersWereReplacedNamesNewAndOldFiles) {
    const fs::path pob = JobFile(".pob"), tps = JobFile(".tps");
    WriteBytes(pob, kOld);
    WriteBytes(tps, kOld);
    FailRenameOnto failing(".tps", ENOSPC);
    m_messages.m_calls.clear();
    {
        ScopedFileOps ops(&failing);
        EXPECT_FALSE(WriteFieldSystemFileSet());
    }
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"The file " + tps.string() +
                                       " could not be replaced: cannot replace it: No space left on "
                                       "device !\nThese files are new:\n" +
                                       pob.string() + "\nThese files are the ones from before:\n" +
                                       tps.string()});
    EXPECT_NE(ReadFileBytes(pob), kOld);
    EXPECT_EQ(ReadFileBytes(tps), kOld);
}
