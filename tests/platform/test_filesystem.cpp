#include "platform/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Paths.h"
#include "support/KilledRun.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFile(path, bytes)) << path;
    return bytes;
}

void Put(const fs::path& path, const std::string& bytes) {
    ASSERT_TRUE(ReplaceFileContents(path, bytes)) << path;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

unsigned Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

unsigned CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Bytes a text file of ours may hold: CR LF, NUL, Windows-1252 degree sign.
const std::string kNewBytes = std::string("line 1\r\n12\xB0 34'\r\n") + std::string(1, '\0') + "end";
const std::string kOldBytes = "old contents\n";

}  // namespace

TEST(ReplaceFileContents, CreatesMissingTargetWithUmaskedMode) {
    TempFolder folder;
    const fs::path target = folder.path() / "settings.cfg";
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(target, kNewBytes, &error)) << error;
    EXPECT_EQ(Contents(target), kNewBytes);
    EXPECT_EQ(Mode(target), 0644u & ~CurrentUmask());
    EXPECT_EQ(Names(folder.path()), std::set<std::string>{"settings.cfg"});
}

TEST(ReplaceFileContents, ReplacesAndKeepsPermissionBits) {
    for (unsigned mode : {0600u, 0640u, 0755u}) {
        TempFolder folder;
        const fs::path target = folder.path() / "job.vlx";
        Put(target, kOldBytes);
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);

        ASSERT_TRUE(ReplaceFileContents(target, kNewBytes));
        EXPECT_EQ(Contents(target), kNewBytes);
        EXPECT_EQ(Mode(target), mode);
        EXPECT_EQ(Names(folder.path()), std::set<std::string>{"job.vlx"});
    }
}

TEST(ReplaceFileContents, EmptyContents) {
    TempFolder folder;
    const fs::path target = folder.path() / "a.txt";
    Put(target, kOldBytes);
    ASSERT_TRUE(ReplaceFileContents(target, ""));
    EXPECT_EQ(FileSize(target), 0u);
}

TEST(ReplaceFileContents, ShortWritesAndInterruptedWritesStillWriteEverything) {
    TempFolder folder;
    const fs::path target = folder.path() / "a.txt";
    FailingFileOps ops;
    ops.maxWriteBytes = 3;
    ops.interruptWriteNumber = 2;
    {
        ScopedFileOps scoped(&ops);
        ASSERT_TRUE(ReplaceFileContents(target, kNewBytes));
    }
    EXPECT_EQ(Contents(target), kNewBytes);
    EXPECT_GT(ops.writeCalls, 2);
}

struct FailureCase {
    const char* name;
    int failWriteNumber;
    size_t maxWriteBytes;
    bool failFlush;
    bool failRename;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ReplaceFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override {
        const FailureCase& c = GetParam();
        m_ops.failWriteNumber = c.failWriteNumber;
        m_ops.maxWriteBytes = c.maxWriteBytes;
        m_ops.failFlush = c.failFlush;
        m_ops.failRename = c.failRename;
    }

    TempFolder m_folder;
    FailingFileOps m_ops;
};

TEST_P(ReplaceFailure, OldFileStaysAndNoTemporaryFileIsLeft) {
    const fs::path target = m_folder.path() / "job.vlx";
    Put(target, kOldBytes);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    std::string error;
    {
        ScopedFileOps scoped(&m_ops);
        EXPECT_FALSE(ReplaceFileContents(target, kNewBytes, &error));
    }
    EXPECT_NE(error.find("job.vlx"), std::string::npos) << error;
    EXPECT_EQ(Contents(target), kOldBytes);
    EXPECT_EQ(Mode(target), 0640u);
    EXPECT_EQ(Names(m_folder.path()), std::set<std::string>{"job.vlx"});
}

TEST_P(ReplaceFailure, MissingTargetStaysMissing) {
    const fs::path target = m_folder.path() / "new.vlx";
    std::string error;
    {
        ScopedFileOps scoped(&m_ops);
        EXPECT_FALSE(ReplaceFileContents(target, kNewBytes, &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_empty(m_folder.path()));
}

TEST_P(ReplaceFailure, StreamingWriterFailsTheSameWay) {
    const fs::path target = m_folder.path() / "report.txt";
    Put(target, kOldBytes);
    std::string error;
    {
        ScopedFileOps scoped(&m_ops);
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        // Enough to pass through the writer's buffer more than once.
        for (int i = 0; i < 20000; ++i) writer.Write("0123456789");
        EXPECT_FALSE(writer.Commit(&error));
        EXPECT_EQ(error, writer.Error());
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Contents(target), kOldBytes);
    EXPECT_EQ(Names(m_folder.path()), std::set<std::string>{"report.txt"});
}

INSTANTIATE_TEST_SUITE_P(Each, ReplaceFailure,
                         ::testing::Values(FailureCase{"FirstWrite", 1, 0, false, false},
                                           FailureCase{"LaterShortWrite", 3, 4, false, false},
                                           FailureCase{"Flush", 0, 0, true, false},
                                           FailureCase{"Rename", 0, 0, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFileContents, MissingFolderFails) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(folder.path() / "no" / "a.txt", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(ReplaceFileContents, RefusesAFolder) {
    TempFolder folder;
    fs::create_directories(folder.path() / "sub");
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(folder.path() / "sub", "x", &error));
    EXPECT_TRUE(fs::is_directory(folder.path() / "sub"));
    EXPECT_EQ(Names(folder.path()), std::set<std::string>{"sub"});
}

TEST(ReplaceFileContents, LeavesReadOnlyFileAlone) {
    FailingFileOps ops;
    ops.ownerBitsOnly = true;  // root, as CI runs, may write any file
    ScopedFileOps scoped(&ops);
    TempFolder folder;
    const fs::path target = folder.path() / "locked.txt";
    Put(target, kOldBytes);
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_FALSE(ReplaceFileContents(target, kNewBytes));
    EXPECT_EQ(Contents(target), kOldBytes);
    EXPECT_EQ(Names(folder.path()), std::set<std::string>{"locked.txt"});
}

TEST(ReplaceFileContents, ThroughALinkReplacesTheFileAndKeepsTheLink) {
    TempFolder folder;
    fs::create_directories(folder.path() / "real");
    const fs::path real = folder.path() / "real" / "settings.cfg";
    const fs::path link = folder.path() / "settings.cfg";
    Put(real, kOldBytes);
    fs::create_symlink(real, link);

    ASSERT_TRUE(ReplaceFileContents(link, kNewBytes));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(real), kNewBytes);
    EXPECT_EQ(Names(folder.path() / "real"), std::set<std::string>{"settings.cfg"});
}

TEST(AtomicFileWriter, TargetChangesOnlyAtCommit) {
    TempFolder folder;
    const fs::path target = folder.path() / "big.dxf";
    Put(target, kOldBytes);

    std::string expected;
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(target));
    for (int i = 0; i < 5000; ++i) {
        std::string line = "LINE " + std::to_string(i) + "\r\n";
        expected += line;
        ASSERT_TRUE(writer.Write(line));
    }
    const std::string large(200 * 1024, 'z');  // bigger than the buffer
    expected += large;
    ASSERT_TRUE(writer.Write(large));
    EXPECT_EQ(Contents(target), kOldBytes);

    std::string error;
    ASSERT_TRUE(writer.Commit(&error)) << error;
    EXPECT_EQ(Contents(target), expected);
    EXPECT_EQ(Names(folder.path()), std::set<std::string>{"big.dxf"});
    EXPECT_FALSE(writer.IsOpen());
}

// A writer of several files prepares each (all bytes on disk beside it)
// before it commits any: the target stays as it was until Commit, and a
// write that fails at Prepare leaves the old file and no temporary file.
TEST(AtomicFileWriter, PreparedBytesReachTheTargetOnlyAtCommit) {
    TempFolder folder;
    const fs::path target = folder.path() / "job.ln";
    Put(target, kOldBytes);
    std::string error;
    {
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        ASSERT_TRUE(writer.Write(kNewBytes));
        ASSERT_TRUE(writer.Prepare(&error)) << error;
        EXPECT_EQ(Contents(target), kOldBytes);
        ASSERT_TRUE(writer.Prepare(&error)) << error;
        ASSERT_TRUE(writer.Commit(&error)) << error;
        EXPECT_EQ(Contents(target), kNewBytes);
        EXPECT_EQ(Names(folder.path()), std::set<std::string>{"job.ln"});
    }
    {
        FailingFileOps ops;
        ops.failWriteNumber = 1;
        ScopedFileOps scoped(&ops);
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        writer.Write(kOldBytes);
        EXPECT_FALSE(writer.Prepare(&error));
        EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
        EXPECT_FALSE(writer.Commit(&error));
        EXPECT_EQ(Contents(target), kNewBytes);
        EXPECT_EQ(Names(folder.path()), std::set<std::string>{"job.ln"});
    }
}

TEST(AtomicFileWriter, DestroyedWithoutCommitLeavesTargetAndNoTemporaryFile) {
    TempFolder folder;
    const fs::path target = folder.path() / "a.txt";
    Put(target, kOldBytes);
    {
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        writer.Write(std::string(100 * 1024, 'q'));
    }
    EXPECT_EQ(Contents(target), kOldBytes);
    EXPECT_EQ(Names(folder.path()), std::set<std::string>{"a.txt"});
}

TEST(AtomicFileWriter, CommitWithoutOpenFails) {
    AtomicFileWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Write("x"));
    EXPECT_FALSE(writer.Commit(&error));
    EXPECT_FALSE(error.empty());
}

class CopyFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Put(m_from, kNewBytes);
        ASSERT_EQ(::chmod(m_from.c_str(), 0755), 0);
    }
    TempFolder m_folder;
    const fs::path m_from = m_folder.path() / "from.job";
    const fs::path m_to = m_folder.path() / "to.job";
};

TEST_F(CopyFileTest, CopiesToNewFile) {
    std::string error;
    ASSERT_TRUE(CopyFile(m_from, m_to, false, &error)) << error;
    EXPECT_EQ(Contents(m_to), kNewBytes);
    EXPECT_EQ(Mode(m_to), 0644u & ~CurrentUmask());
    EXPECT_EQ(Names(m_folder.path()), (std::set<std::string>{"from.job", "to.job"}));
}

TEST_F(CopyFileTest, LargeFileCopiesWhole) {
    std::string large;
    for (int i = 0; i < 30000; ++i) large += std::to_string(i) + ",";
    Put(m_from, large);
    ASSERT_TRUE(CopyFile(m_from, m_to, false));
    EXPECT_EQ(Contents(m_to), large);
    ASSERT_TRUE(CopyFile(m_from, m_to, true));
    EXPECT_EQ(Contents(m_to), large);
}

TEST_F(CopyFileTest, WithoutOverwriteLeavesExistingTarget) {
    Put(m_to, kOldBytes);
    std::string error;
    EXPECT_FALSE(CopyFile(m_from, m_to, false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Contents(m_to), kOldBytes);
}

TEST_F(CopyFileTest, OverwriteReplacesAndKeepsTargetMode) {
    Put(m_to, kOldBytes);
    ASSERT_EQ(::chmod(m_to.c_str(), 0600), 0);
    ASSERT_TRUE(CopyFile(m_from, m_to, true));
    EXPECT_EQ(Contents(m_to), kNewBytes);
    EXPECT_EQ(Mode(m_to), 0600u);
}

TEST_F(CopyFileTest, OntoItselfKeepsContents) {
    EXPECT_TRUE(CopyFile(m_from, m_from, true));
    EXPECT_EQ(Contents(m_from), kNewBytes);
    EXPECT_FALSE(CopyFile(m_from, m_from, false));
    EXPECT_EQ(Contents(m_from), kNewBytes);
}

TEST_F(CopyFileTest, FailedWriteLeavesNothingBehind) {
    Put(m_to, kOldBytes);
    FailingFileOps ops;
    ops.failWriteNumber = 1;
    ScopedFileOps scoped(&ops);
    EXPECT_FALSE(CopyFile(m_from, m_to, true));
    EXPECT_EQ(Contents(m_to), kOldBytes);

    const fs::path fresh = m_folder.path() / "fresh.job";
    ops.writeCalls = 0;
    EXPECT_FALSE(CopyFile(m_from, fresh, false));
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(Names(m_folder.path()), (std::set<std::string>{"from.job", "to.job"}));
}

TEST_F(CopyFileTest, MissingSourceOrFolderSourceFails) {
    std::string error;
    EXPECT_FALSE(CopyFile(m_folder.path() / "missing", m_to, true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(CopyFile(m_folder.path(), m_to, true));
    EXPECT_FALSE(fs::exists(m_to));
}

TEST(FileHelpers, ExistsSizeRemove) {
    TempFolder folder;
    const fs::path file = folder.path() / "a.txt";
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(FileSize(file), std::nullopt);
    EXPECT_FALSE(RemoveFile(file));

    Put(file, kNewBytes);
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(FileSize(file), kNewBytes.size());

    // A folder is not a file.
    EXPECT_FALSE(FileExists(folder.path()));
    EXPECT_EQ(FileSize(folder.path()), std::nullopt);
    EXPECT_FALSE(RemoveFile(folder.path()));
    EXPECT_TRUE(fs::is_directory(folder.path()));

    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(fs::exists(file));
}

TEST(FileHelpers, ReadFileFailures) {
    TempFolder folder;
    std::string bytes = "stale";
    std::string error;
    EXPECT_FALSE(ReadFile(folder.path() / "missing", bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(error.empty());
    bytes = "stale";
    EXPECT_FALSE(ReadFile(folder.path(), bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(FileHelpers, IsWritable) {
    TempFolder folder;
    const fs::path file = folder.path() / "a.txt";
    EXPECT_TRUE(IsWritable(folder.path()));
    EXPECT_FALSE(IsWritable(file));
    Put(file, "x");
    EXPECT_TRUE(IsWritable(file));

    FailingFileOps ops;
    ops.ownerBitsOnly = true;  // root, as CI runs, may write anything
    ScopedFileOps scoped(&ops);
    EXPECT_TRUE(IsWritable(file));
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_FALSE(IsWritable(file));
    EXPECT_TRUE(IsWritable(folder.path()));
    // A folder needs search permission too before files can be made in it.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0655), 0);
    EXPECT_FALSE(IsWritable(folder.path()));
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    EXPECT_FALSE(IsWritable(folder.path()));
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
}

// ---- What a replaced file keeps: its other names, owner, group, mode and
// links.

namespace {

struct stat StatOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// A group the writer is not in by default: the file's group must come from
// the old file, not from the writer.
constexpr gid_t kOtherGroup = 65534;

// A group other than the writer's own that the writer may give a file:
// any for root, else one of the user's other groups; none (nullopt) when
// the user has no other group.
std::optional<gid_t> GroupTheWriterMayGive() {
    if (::geteuid() == 0) return kOtherGroup;
    std::vector<gid_t> groups(static_cast<size_t>(::getgroups(0, nullptr)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<size_t>(i)] != ::getegid()) return groups[static_cast<size_t>(i)];
    return std::nullopt;
}

}  // namespace

class ReplacedFileKeeps : public ::testing::Test {
protected:
    fs::path File(const std::string& name) const { return m_folder.path() / name; }

    // The file of old bytes as a/job.vlx with a second name c/job.vlx,
    // nothing else in the folders a, b and c, and an empty index.
    void NamesInAAndC() {
        for (const char* folder : {"a", "b", "c"}) fs::remove_all(File(folder));
        fs::remove_all(ThePaths().ConfigDir() / "replaces");
        fs::create_directories(File("a"));
        fs::create_directories(File("c"));
        Put(File("a/job.vlx"), kOldBytes);
        ASSERT_EQ(::link(File("a/job.vlx").c_str(), File("c/job.vlx").c_str()), 0);
    }

    TempFolder m_folder;
};

TEST_F(ReplacedFileKeeps, BothNamesOfAFileWithTwoLinksSeeTheNewBytes) {
    const fs::path job = File("job.vlx");
    const fs::path other = File("copy-for-office.vlx");
    Put(job, kOldBytes);
    ASSERT_EQ(::chmod(job.c_str(), 0640), 0);
    ASSERT_EQ(::link(job.c_str(), other.c_str()), 0);
    const ino_t inode = StatOf(job).st_ino;

    std::string error;
    ASSERT_TRUE(ReplaceFileContents(job, kNewBytes, &error)) << error;
    EXPECT_EQ(Contents(job), kNewBytes);
    EXPECT_EQ(Contents(other), kNewBytes);
    EXPECT_EQ(StatOf(job).st_ino, inode);
    EXPECT_EQ(StatOf(job).st_nlink, 2u);
    EXPECT_EQ(Mode(job), 0640u);
    EXPECT_EQ(Names(m_folder.path()), (std::set<std::string>{"job.vlx", "copy-for-office.vlx"}));

    // Shorter bytes cut the file; the streaming writer does the same.
    ASSERT_TRUE(ReplaceFileContents(other, "short", &error)) << error;
    EXPECT_EQ(Contents(job), "short");
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(job));
    for (int i = 0; i < 20000; ++i) writer.Write("0123456789");
    ASSERT_TRUE(writer.Commit(&error)) << error;
    EXPECT_EQ(FileSize(other), 200000u);
    EXPECT_EQ(Names(m_folder.path()), (std::set<std::string>{"job.vlx", "copy-for-office.vlx"}));
}

// A job shared through a group (0640, a group the user is a member of)
// keeps its group: colleagues keep their access.
TEST_F(ReplacedFileKeeps, TheGroupOfTheOldFile) {
    const std::optional<gid_t> group = GroupTheWriterMayGive();
    if (!group) GTEST_SKIP() << "the user has no group but its own";
    const fs::path job = File("job.vlx");
    Put(job, kOldBytes);
    ASSERT_EQ(::chown(job.c_str(), ::geteuid(), *group), 0);
    ASSERT_EQ(::chmod(job.c_str(), 0640), 0);
    const ino_t inode = StatOf(job).st_ino;

    ASSERT_TRUE(ReplaceFileContents(job, kNewBytes));
    EXPECT_EQ(Contents(job), kNewBytes);
    EXPECT_NE(StatOf(job).st_ino, inode);  // replaced whole: the group was given
    EXPECT_EQ(StatOf(job).st_gid, *group);
    EXPECT_EQ(StatOf(job).st_uid, ::geteuid());
    EXPECT_EQ(Mode(job), 0640u);
}

TEST_F(ReplacedFileKeeps, OwnerAndGroupWhenTheNewFileCannotTakeThem) {
    // An owner (as root) or a group other than those a new file of the
    // writer gets.
    const std::optional<gid_t> group = GroupTheWriterMayGive();
    if (!group) GTEST_SKIP() << "the user has no group but its own";
    const fs::path job = File("job.vlx");
    Put(job, kOldBytes);
    ASSERT_EQ(::chmod(job.c_str(), 0664), 0);
    ASSERT_EQ(::chown(job.c_str(), ::geteuid() == 0 ? 1234 : ::geteuid(), *group), 0);
    const struct stat before = StatOf(job);

    FailingFileOps ops;
    ops.failChown = true;  // as for a user who may write the file but not own it
    ScopedFileOps scoped(&ops);
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(job, kNewBytes, &error)) << error;
    const struct stat after = StatOf(job);
    EXPECT_EQ(Contents(job), kNewBytes);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(Mode(job), 0664u);
    EXPECT_EQ(Names(m_folder.path()), std::set<std::string>{"job.vlx"});
}

// A write in place that fails puts the old bytes back, wherever it stops:
// the new bytes (write 1), the copy of the old ones (2), the write over the
// file (3).
TEST_F(ReplacedFileKeeps, TheOldBytesWhenAWriteInPlaceFails) {
    for (int failing : {1, 2, 3}) {
        SCOPED_TRACE(failing);
        const fs::path job = File("job.vlx");
        const fs::path other = File("other.vlx");
        fs::remove(job);
        fs::remove(other);
        Put(job, kOldBytes);
        ASSERT_EQ(::link(job.c_str(), other.c_str()), 0);

        FailingFileOps ops;
        ops.failWriteNumber = failing;
        ScopedFileOps scoped(&ops);
        const std::string longer(100000, 'n');
        std::string error;
        EXPECT_FALSE(ReplaceFileContents(job, longer, &error));
        EXPECT_NE(error.find("job.vlx"), std::string::npos) << error;
        EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
        EXPECT_EQ(Contents(job), kOldBytes);
        EXPECT_EQ(Contents(other), kOldBytes);
        EXPECT_EQ(Names(m_folder.path()), (std::set<std::string>{"job.vlx", "other.vlx"}));
    }
}

// When even putting the old bytes back fails, the old and the new bytes
// stay whole beside the file with the record of the replace, and the next
// writer of the file (by its other name too) finishes it first.
TEST_F(ReplacedFileKeeps, TheNewBytesAndTheirRecordWhenTheOldCannotBePutBack) {
    const fs::path job = File("job.vlx");
    Put(job, kOldBytes);
    ASSERT_EQ(::link(job.c_str(), File("other.vlx").c_str()), 0);
    FailingFileOps ops;
    ops.failWritesFrom = 5;  // the write over the file and the one putting it back (after the
                             // new bytes, the record, and the pointer to it in the index)
    std::string error;
    {
        ScopedFileOps scoped(&ops);
        EXPECT_FALSE(ReplaceFileContents(job, kNewBytes, &error));
    }
    std::set<std::string> names = Names(m_folder.path());
    names.erase("job.vlx");
    names.erase("other.vlx");
    ASSERT_EQ(names.size(), 3u);  // the old bytes, the new ones, the record
    const fs::path kept = File(*names.begin());
    EXPECT_EQ(kept.filename().string().rfind(".job.vlx.old-", 0), 0u) << kept;
    EXPECT_EQ(Contents(kept), kOldBytes);
    EXPECT_NE(error.find("the old contents are kept in \"" + kept.string() + "\""), std::string::npos)
        << error;
    EXPECT_EQ(RemoveStaleTemporaryFiles(job), 0);
    EXPECT_EQ(Names(m_folder.path()).size(), 5u);
    // The pointer to the record in the user's own index, which this run of
    // the tests keeps in a folder of its own.
    const fs::path index = ThePaths().ConfigDir() / "replaces";
    EXPECT_EQ(index.string().rfind(fs::temp_directory_path().string(), 0), 0u) << index;
    EXPECT_EQ(Names(index).size(), 1u);

    AtomicFileWriter next;
    ASSERT_TRUE(next.Open(File("other.vlx"), &error)) << error;
    EXPECT_TRUE(next.Finished().Covers(job));
    EXPECT_EQ(next.Finished().finished.size(), 1u);
    EXPECT_EQ(Contents(job), kNewBytes);
    EXPECT_EQ(Contents(File("other.vlx")), kNewBytes);
    next.Write("third");
    ASSERT_TRUE(next.Commit(&error)) << error;
    EXPECT_EQ(Names(m_folder.path()), (std::set<std::string>{"job.vlx", "other.vlx"}));
    EXPECT_EQ(Names(index), std::set<std::string>{});
    EXPECT_EQ(Contents(job), "third");
}

namespace {

// A write in place over `named` (a file with other names, made again by
// `fresh` before each try) cut off once part of `bytes` are over the file
// and putting the old bytes back fails too: the file as that leaves it.
std::string CutOffHalfWay(const std::function<void()>& fresh, const fs::path& named, const std::string& bytes) {
    for (int failFrom = 1; failFrom < 400; ++failFrom) {
        fresh();
        FailingFileOps ops;
        ops.maxWriteBytes = 16;
        ops.failWritesFrom = failFrom;
        {
            ScopedFileOps scoped(&ops);
            ReplaceFileContents(named, bytes);
        }
        const std::string half = Contents(named);
        if (half != kOldBytes && half != bytes && Names(named.parent_path()).size() == 4) return half;
    }
    ADD_FAILURE() << "no write was cut off over the file";
    return {};
}

}  // namespace

// A write in place cut off half-way through a name in p/a, then that
// folder renamed, moved or removed: an open through the file's name in c
// follows the record to where its folder has gone; where it cannot be
// found, the file is named as one that may hold part of a save, and the
// index keeps its note until the file is finished by its name in the moved
// folder, written whole, or taken as it stands.
TEST_F(ReplacedFileKeeps, ACutOffWriteFollowsItsRecordWhereverItsFolderWent) {
    const fs::path root = m_folder.path();
    const fs::path index = ThePaths().ConfigDir() / "replaces";
    const std::string longer = kNewBytes + std::string(300, 'n');
    enum class End { kFollowed, kByItsNewName, kWrittenWhole, kTakenAsItStands, kTidied };
    const auto moveFar = [&] {
        fs::create_directories(root / "x/y/z");
        fs::rename(root / "p/a", root / "x/y/z/a");
        return root / "x/y/z/a";
    };
    const struct {
        const char* what;
        std::function<fs::path()> move;  // where p/a is now (empty: gone)
        End end;
    } rows[] = {
        {"renamed", [&] { fs::rename(root / "p/a", root / "p/b"); return root / "p/b"; }, End::kFollowed},
        {"renamed, another made in its place",
         [&] {
             fs::rename(root / "p/a", root / "p/b");
             fs::create_directory(root / "p/a");
             return root / "p/b";
         },
         End::kFollowed},
        {"moved into a folder beside it",
         [&] {
             fs::create_directory(root / "p/old");
             fs::rename(root / "p/a", root / "p/old/a");
             return root / "p/old/a";
         },
         End::kFollowed},
        {"its parent renamed", [&] { fs::rename(root / "p", root / "q"); return root / "q/a"; }, End::kFollowed},
        {"moved far, then opened by its name there",
         moveFar,
         End::kByItsNewName},
        {"moved far, then written whole by the other name",
         moveFar,
         End::kWrittenWhole},
        {"removed, then taken as it stands",
         [&] {
             fs::remove_all(root / "p/a");
             return fs::path();
         },
         End::kTakenAsItStands},
        {"only its record removed", [&] {
             for (const auto& entry : fs::directory_iterator(root / "p/a"))
                 if (entry.path().filename().string().find(".rec-") != std::string::npos) fs::remove(entry);
             return root / "p/a";
         },
         End::kTidied},
    };
    const fs::path other = root / "c" / "job.vlx";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Cut off once part of the new bytes are over the file and putting
        // the old ones back fails too.
        const std::string half = CutOffHalfWay(
            [&] {
                for (const char* folder : {"p", "q", "c", "x"}) fs::remove_all(root / folder);
                fs::remove_all(index);
                fs::create_directories(root / "p/a");
                fs::create_directories(root / "c");
                Put(root / "p/a/job.vlx", kOldBytes);
                ASSERT_EQ(::link((root / "p/a/job.vlx").c_str(), other.c_str()), 0);
            },
            root / "p/a/job.vlx", longer);
        ASSERT_EQ(Names(index).size(), 1u);
        const fs::path moved = row.move();

        FinishedReplaces done = FinishCutOffReplaces(other);
        if (row.end == End::kFollowed) {
            EXPECT_EQ(done.finished.size(), 1u);
            EXPECT_TRUE(done.lost.empty());
            EXPECT_EQ(Contents(other), longer);
            EXPECT_EQ(Names(moved), std::set<std::string>{"job.vlx"});
            EXPECT_EQ(Names(index), std::set<std::string>{});
            continue;
        }
        if (row.end == End::kTidied) {
            EXPECT_TRUE(done.Empty());
            EXPECT_EQ(Names(index), std::set<std::string>{});
            continue;
        }
        ASSERT_EQ(done.lost.size(), 1u);
        EXPECT_EQ(done.lost[0].file, other);
        EXPECT_EQ(done.lost[0].record.parent_path(), root / "p/a");
        EXPECT_TRUE(done.finished.empty());
        EXPECT_EQ(Contents(other), half);
        const std::string told = FinishedReplacesText(done);
        EXPECT_NE(told.find("A save written over \"" + other.string() + "\" in place was cut off"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("is no longer there"), std::string::npos) << told;
        // Said again at every open until it is settled.
        EXPECT_EQ(FinishCutOffReplaces(other).lost.size(), 1u);
        switch (row.end) {
            case End::kByItsNewName: {
                const FinishedReplaces there = FinishCutOffReplaces(moved / "job.vlx");
                EXPECT_EQ(there.finished.size(), 1u);
                EXPECT_TRUE(there.lost.empty());
                EXPECT_EQ(Contents(other), longer);
                EXPECT_EQ(Names(moved), std::set<std::string>{"job.vlx"});
                break;
            }
            case End::kWrittenWhole: {
                AtomicFileWriter writer;
                std::string error;
                ASSERT_TRUE(writer.Open(other, &error)) << error;
                EXPECT_EQ(writer.Finished().lost.size(), 1u);
                writer.Write("third");
                ASSERT_TRUE(writer.Commit(&error)) << error;
                EXPECT_EQ(Contents(moved / "job.vlx"), "third");
                break;
            }
            case End::kTakenAsItStands:
                ForgetLostReplaces(done);
                EXPECT_EQ(Contents(other), half);
                break;
            default:
                break;
        }
        EXPECT_EQ(Names(index), std::set<std::string>{});
        EXPECT_TRUE(FinishCutOffReplaces(other).Empty());
    }
}

// A file with names in a and c, written over in place through a and
// killed at each call in turn, then opened through c (finishing what was
// recorded) or written through c: every name holds one whole generation,
// and nothing the killed writer made stays beside either name or in the
// index, also where it was killed before its record was made.
TEST_F(ReplacedFileKeeps, AWriterKilledThroughOneNameLeavesNothingOnceAnotherOpensIt) {
    const fs::path root = m_folder.path();
    const fs::path index = ThePaths().ConfigDir() / "replaces";
    const fs::path first = root / "a" / "job.vlx";
    const fs::path other = root / "c" / "job.vlx";
    const std::string longer = kNewBytes + std::string(300, 'n');
    for (const bool byWriter : {false, true}) {
        SCOPED_TRACE(byWriter ? "written through c" : "opened through c");
        bool finished = false;
        for (int kill = 1; !finished; ++kill) {
            SCOPED_TRACE(kill);
            ASSERT_LT(kill, 400) << "the write never finished";
            ASSERT_NO_FATAL_FAILURE(NamesInAAndC());
            finished = ::RunKilledAt(kill, 64, [&] { return ReplaceFileContents(first, longer); });
            if (byWriter) {
                ASSERT_TRUE(ReplaceFileContents(other, "third"));
                EXPECT_EQ(Contents(first), "third");
            } else {
                FinishCutOffReplaces(other);
                const std::string now = Contents(other);
                EXPECT_TRUE(now == kOldBytes || now == longer) << now.size();
                if (finished) {
                    EXPECT_EQ(now, longer);
                }
            }
            EXPECT_EQ(Names(root / "a"), std::set<std::string>{"job.vlx"});
            EXPECT_EQ(Names(root / "c"), std::set<std::string>{"job.vlx"});
            EXPECT_EQ(Names(index), std::set<std::string>{});
        }
    }
}

// Where the renamed folder is looked for, only a record lying beside a
// name the file still has is followed: not a copy of the folder (its
// record names a copy of the file), nor another user's folder beside it
// holding a record of that name over a file of its own. Neither is touched,
// and the write stays one that may be cut off half-way.
TEST_F(ReplacedFileKeeps, AMovedRecordIsFollowedOnlyBesideANameOfTheFile) {
    const fs::path p = File("p");
    const fs::path other = File("c") / "job.vlx";
    const std::string longer = kNewBytes + std::string(300, 'n');
    const auto fresh = [&] {
        for (const fs::path& folder : {p, File("c")}) fs::remove_all(folder);
        fs::remove_all(ThePaths().ConfigDir() / "replaces");
        fs::create_directories(p / "a");
        fs::create_directories(File("c"));
        Put(p / "a/job.vlx", kOldBytes);
        ASSERT_EQ(::link((p / "a/job.vlx").c_str(), other.c_str()), 0);
    };
    enum class Beside { kCopyOnly, kCopyAndRenamed, kAnotherUsers };
    for (const Beside beside : {Beside::kCopyOnly, Beside::kCopyAndRenamed, Beside::kAnotherUsers}) {
        SCOPED_TRACE(static_cast<int>(beside));
        if (beside == Beside::kAnotherUsers && ::geteuid() != 0) continue;  // files given away
        const std::string half = CutOffHalfWay(fresh, p / "a/job.vlx", longer);
        fs::path record;
        for (const std::string& name : Names(p / "a"))
            if (name.find(".rec-") != std::string::npos) record = p / "a" / name;
        const fs::path kept = p / "a2";
        if (beside == Beside::kAnotherUsers) {
            // Its own file under the job's name, the record's name, and the
            // files a record names.
            fs::create_directories(kept);
            const std::string letters = record.filename().string().substr(record.filename().string().size() - 8);
            Put(kept / "job.vlx", "its own");
            Put(kept / record.filename(), Contents(record));
            Put(kept / (".job.vlx.tmp-" + letters), "not the job");
            Put(kept / (".job.vlx.old-" + letters), "not the job");
            for (const auto& entry : fs::directory_iterator(kept))
                ASSERT_EQ(::lchown(entry.path().c_str(), 4321, 4321), 0);
            ASSERT_EQ(::chown(kept.c_str(), 4321, 4321), 0);
        } else {
            fs::copy(p / "a", kept, fs::copy_options::recursive);
        }
        const std::set<std::string> keptNames = Names(kept);
        const std::string keptJob = Contents(kept / "job.vlx");
        if (beside == Beside::kCopyAndRenamed)
            fs::rename(p / "a", p / "b");
        else
            fs::remove_all(p / "a");

        const FinishedReplaces done = FinishCutOffReplaces(other);
        EXPECT_EQ(Names(kept), keptNames);
        EXPECT_EQ(Contents(kept / "job.vlx"), keptJob);
        if (beside == Beside::kCopyAndRenamed) {
            EXPECT_TRUE(done.lost.empty());
            EXPECT_EQ(Contents(other), longer);
            EXPECT_EQ(Names(p / "b"), std::set<std::string>{"job.vlx"});
        } else {
            EXPECT_EQ(done.lost.size(), 1u) << FinishedReplacesText(done);
            EXPECT_TRUE(done.unchanged.empty());
            EXPECT_EQ(Contents(other), half);
        }
    }
}

// A folder copied after a write in place through it was cut off (or moved
// to another disk, which copies it), then opened by its name in the copy:
// the copy is finished as the file would have been where it holds part of
// the new bytes over the old; where it holds the old bytes whole (put back
// from a backup) it is left as it is. Never are the only whole copies of
// the new and old bytes removed from under a file left half written.
TEST_F(ReplacedFileKeeps, ACopiedFolderFinishesTheCopyOfACutOffWrite) {
    const std::string longer = kNewBytes + std::string(300, 'n');
    const fs::path copy = File("disk2") / "a" / "job.vlx";
    for (const bool putBack : {false, true}) {
        SCOPED_TRACE(putBack ? "the old bytes put back" : "as copied");
        CutOffHalfWay(
            [&] {
                fs::remove_all(File("disk2"));
                NamesInAAndC();
            },
            File("a/job.vlx"), longer);
        fs::create_directories(File("disk2"));
        fs::copy(File("a"), File("disk2/a"), fs::copy_options::recursive);
        fs::remove_all(File("a"));
        if (putBack) std::ofstream(copy, std::ios::binary | std::ios::trunc) << kOldBytes;

        const FinishedReplaces done = FinishCutOffReplaces(copy);
        EXPECT_EQ(Contents(copy), putBack ? kOldBytes : longer);
        EXPECT_EQ(done.finished.size(), putBack ? 0u : 1u);
        EXPECT_EQ(done.unchanged.size(), putBack ? 1u : 0u);
        EXPECT_EQ(Names(copy.parent_path()), std::set<std::string>{"job.vlx"});
    }
}

// A whole file never looks like one a lost record may have left half
// written: a write through a killed at each call, or the finishing of a
// cut-off write through the folder a was renamed to killed at each call,
// then the folder renamed (or left renamed) and the file opened through c:
// no question, one whole generation, and once the renamed folder's name is
// opened too, nothing left there or in the index.
TEST_F(ReplacedFileKeeps, AKillBeforeTheFolderIsRenamedNeverLeavesAWholeFileLost) {
    const fs::path root = m_folder.path();
    const fs::path index = ThePaths().ConfigDir() / "replaces";
    const fs::path other = root / "c" / "job.vlx";
    const std::string longer = kNewBytes + std::string(300, 'n');
    const auto fresh = [&] { NamesInAAndC(); };
    for (const bool killedFinishing : {false, true}) {
        SCOPED_TRACE(killedFinishing ? "the finishing killed" : "the writer killed");
        bool ended = false;
        for (int kill = 1; !ended; ++kill) {
            SCOPED_TRACE(kill);
            ASSERT_LT(kill, 400) << "never ran to its end";
            if (!killedFinishing) {
                fresh();
                ended = ::RunKilledAt(kill, 64, [&] { return ReplaceFileContents(root / "a/job.vlx", longer); });
                fs::rename(root / "a", root / "b");
            } else {
                CutOffHalfWay(fresh, root / "a/job.vlx", longer);
                fs::rename(root / "a", root / "b");
                ended = ::RunKilledAt(kill, 16, [&] {
                    FinishCutOffReplaces(other);
                    return true;
                });
            }
            const FinishedReplaces done = FinishCutOffReplaces(other);
            EXPECT_TRUE(done.lost.empty()) << FinishedReplacesText(done);
            const std::string now = Contents(other);
            if (killedFinishing)
                EXPECT_EQ(now, longer);
            else
                EXPECT_TRUE(now == kOldBytes || now == longer) << now.size();
            FinishCutOffReplaces(root / "b/job.vlx");
            RemoveStaleTemporaryFiles(root / "b/job.vlx");
            EXPECT_EQ(Names(root / "b"), std::set<std::string>{"job.vlx"});
            EXPECT_EQ(Names(index), std::set<std::string>{});
        }
    }
}

// Two copies of the program at once: one saves a file with two names in
// place over and over while the other opens files through the index (whose
// tidying removes pointers a killed writer left half-made). A pointer the
// tidying takes in the moment between its making and its writer's lock is
// written again: no save fails for it.
TEST_F(ReplacedFileKeeps, SavesInPlaceHoldWhileAnotherCopyTidiesTheIndex) {
    const fs::path job = File("job.vlx");
    Put(job, kOldBytes);
    ASSERT_EQ(::link(job.c_str(), File("other.vlx").c_str()), 0);
    std::atomic<bool> done{false};
    int tidyings = 0;
    std::thread other([&] {
        while (!done.load()) {
            FinishCutOffReplaces(File("other.vlx"));
            ++tidyings;
        }
    });
    int failed = 0;
    std::string error;
    for (int i = 0; i < 400; ++i)
        if (!ReplaceFileContents(job, kNewBytes + std::to_string(i), &error)) ++failed;
    done = true;
    other.join();
    EXPECT_EQ(failed, 0) << error;
    EXPECT_GT(tidyings, 0);
    EXPECT_EQ(Contents(File("other.vlx")), kNewBytes + "399");
}

// The user's own index that a file written in place leaves its pointer in
// cannot be written (its folder left read-only, owned by another account
// after a run under sudo, or on a disk mounted read-only): the file is
// saved all the same, as where that folder cannot be made at all; only the
// finding by a name in another folder is lost.
TEST_F(ReplacedFileKeeps, AFileWithTwoNamesIsSavedWhereTheIndexCannotBeWritten) {
    const fs::path index = ThePaths().ConfigDir() / "replaces";
    fs::create_directories(index);
    // Made unwritable for this user: by its bits, or for the super-user
    // (whom bits do not stop) by the immutable flag where the disk has it.
    const bool root = ::geteuid() == 0;
    bool locked = false;
    if (!root) {
        locked = ::chmod(index.c_str(), 0500) == 0;
    } else {
        const int fd = ::open(index.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            locked = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) ::close(fd);
    }
    if (!locked) GTEST_SKIP() << "the index folder cannot be made unwritable here";
    const auto unlock = [&] {
        if (!root) {
            ::chmod(index.c_str(), 0700);
            return;
        }
        const int fd = ::open(index.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
    };
    const fs::path job = File("job.vlx");
    Put(job, kOldBytes);
    ASSERT_EQ(::link(job.c_str(), File("other.vlx").c_str()), 0);
    std::string error;
    const bool saved = ReplaceFileContents(job, kNewBytes, &error);
    AtomicFileWriter streamed;
    bool streamedSaved = streamed.Open(File("other.vlx"), &error);
    streamed.Write("third");
    streamedSaved = streamedSaved && streamed.Commit(&error);
    unlock();
    EXPECT_TRUE(saved) << error;
    EXPECT_TRUE(streamedSaved) << error;
    EXPECT_EQ(Contents(job), streamedSaved ? "third" : kNewBytes);
    EXPECT_EQ(Names(m_folder.path()), (std::set<std::string>{"job.vlx", "other.vlx"}));
    EXPECT_EQ(Names(index), std::set<std::string>{});
}

// Permission bits the new file has already are not set again, and a file
// system that cannot set them (a FAT disk, a share refusing chmod) does not
// stop the save; any other failure to set them does.
TEST_F(ReplacedFileKeeps, PermissionBitsOnlyWhenTheyDifferAndWhereTheyCanBeSet) {
    const struct {
        unsigned mode;
        int refusal;
        bool saved;
    } cases[] = {
        {0600, EIO, true},  // the bits of the new file already: never asked
        {0640, EPERM, true},   {0640, ENOTSUP, true}, {0640, ENOSYS, true},
        {0640, EIO, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.refusal));
        const fs::path file = File("settings.cfg");
        Put(file, kOldBytes);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        FailingFileOps ops;
        ops.chmodErrno = c.refusal;
        std::string error;
        bool saved = false;
        {
            ScopedFileOps scoped(&ops);
            saved = ReplaceFileContents(file, kNewBytes, &error);
        }
        EXPECT_EQ(saved, c.saved) << error;
        EXPECT_EQ(Contents(file), c.saved ? kNewBytes : kOldBytes);
        if (!c.saved) {
            EXPECT_NE(error.find("cannot set permissions"), std::string::npos) << error;
        }
        EXPECT_EQ(Names(m_folder.path()), std::set<std::string>{"settings.cfg"});
    }
}

TEST_F(ReplacedFileKeeps, ADanglingLinkMakesItsTarget) {
    fs::create_directories(File("real"));
    const fs::path real = File("real") / "settings.cfg";
    const fs::path link = File("settings.cfg");
    fs::create_symlink("real/settings.cfg", link);  // relative, as users make them

    std::string error;
    ASSERT_TRUE(ReplaceFileContents(link, kNewBytes, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(real), kNewBytes);
    EXPECT_EQ(Names(File("real")), std::set<std::string>{"settings.cfg"});

    // A chain of links ends at the same file; a loop is refused and left.
    fs::create_symlink("settings.cfg", File("second.cfg"));
    ASSERT_TRUE(ReplaceFileContents(File("second.cfg"), kOldBytes, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(File("second.cfg")));
    EXPECT_EQ(Contents(real), kOldBytes);
    fs::create_symlink("loop-b", File("loop-a"));
    fs::create_symlink("loop-a", File("loop-b"));
    EXPECT_FALSE(ReplaceFileContents(File("loop-a"), kNewBytes, &error));
    EXPECT_NE(error.find("loop-a"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(File("loop-a")));
}

// ---- A write in place cut off, and a file replaced from one a library
// wrote.

namespace {

// Old and new bytes of several pieces each, told apart at every byte.
std::string Pattern(size_t size, char first) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + static_cast<char>(i % 23));
    return bytes;
}

}  // namespace

namespace {

// Every file of a folder by name, hidden ones too, with its bytes; each
// file is kept alive by a second name in `keep`, so that putting the
// folder back gives every name the file (the inode) it had.
struct FolderState {
    std::map<std::string, std::string> bytes;
    std::map<std::string, fs::path> kept;
};

FolderState Snapshot(const fs::path& folder, const fs::path& keep) {
    fs::create_directories(keep);
    for (const auto& entry : fs::directory_iterator(keep)) fs::remove(entry.path());
    FolderState state;
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        ReadFile(entry.path(), state.bytes[name]);
        const fs::path alive = keep / std::to_string(n++);
        EXPECT_EQ(::link(entry.path().c_str(), alive.c_str()), 0);
        state.kept[name] = alive;
    }
    return state;
}

void Restore(const fs::path& folder, const FolderState& state) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    for (const auto& [name, alive] : state.kept) ASSERT_EQ(::link(alive.c_str(), (folder / name).c_str()), 0);
    // Bytes written over in place since are put back in place; the records
    // last, so that, as when the kill left them, no file was changed after
    // its record was made but by the replace itself.
    for (const bool records : {false, true})
        for (const auto& [name, bytes] : state.bytes) {
            if ((name.find(".rec-") != std::string::npos) != records) continue;
            const int fd = ::open((folder / name).c_str(), O_WRONLY | O_TRUNC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            ::close(fd);
        }
}

// Runs `work` in a child process killed at its `kill`th call that changes
// a file (0: never); true when it ran to its end.
bool RunKilledAt(int kill, const std::function<void()>& work) {
    return ::RunKilledAt(kill, 64 * 1024, [&] {
        work();
        return true;
    });
}

// One way files are replaced: the files (each with the old and new bytes
// it gets), second names made before, and the replace.
struct ReplacePath {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> links;  // second name, first name
    std::function<void(const fs::path&, const std::vector<std::string>&)> replace;
};

std::string OldOf(size_t i) { return Pattern(70 * 1024 + i * 1000, static_cast<char>('a' + i)); }
std::string NewOf(size_t i) { return Pattern(130 * 1024 + i * 1000, static_cast<char>('A' + i)); }

void ReplaceAll(const fs::path& folder, const std::vector<std::string>& files) {
    std::vector<std::unique_ptr<AtomicFileWriter>> writers;
    std::vector<AtomicFileWriter*> all;
    for (size_t i = 0; i < files.size(); ++i) {
        writers.push_back(std::make_unique<AtomicFileWriter>());
        if (!writers.back()->Open(folder / files[i])) return;
        writers.back()->Write(NewOf(i));
        all.push_back(writers.back().get());
    }
    AtomicFileWriter::CommitAll(all);
}

std::vector<ReplacePath> EveryReplacePath() {
    return {
        {"renamed", {"job.vlx"}, {}, ReplaceAll},
        {"in place", {"job.vlx"}, {{"other.vlx", "job.vlx"}}, ReplaceAll},
        {"a set, one file in place", {"job.pob", "job.tps", "job.ncp"}, {{"tps-link", "job.tps"}},
         ReplaceAll},
        {"a library's own file",
         {"signedfiles.zip"},
         {},
         [](const fs::path& folder, const std::vector<std::string>& files) {
             AtomicFileWriter writer;
             if (!writer.Open(folder / files[0])) return;
             const fs::path staged = writer.StagingPath();
             // The library writes its own temporary file beside the one named.
             const fs::path own = staged.string() + ".Ab12Cd";
             std::ofstream(own, std::ios::binary) << NewOf(0);
             ::rename(own.c_str(), staged.c_str());
             writer.CommitFrom(staged);
         }},
        {"a copy over", {"job.tmp"}, {{"tmp-link", "job.tmp"}},
         [](const fs::path& folder, const std::vector<std::string>&) {
             CopyFile(folder / "source", folder / "job.tmp", true);
         }},
    };
}

}  // namespace

// Every way files are replaced, killed at each call that changes a file in
// turn; then the next writer's finishing, by each name of the files, run
// whole and after a kill at each of its own calls: every file is of one
// generation, the new one wherever the replace had been recorded, all
// names of a file alike, and nothing of the replace stays.
TEST_F(ReplacedFileKeeps, AReplaceKilledAnywhereIsFinishedByTheNextWriterUnderAnyName) {
    const fs::path folder = m_folder.path();
    TempFolder keep;
    for (const ReplacePath& path : EveryReplacePath()) {
        bool finished = false;
        for (int kill = 1; !finished && kill < 80; ++kill) {
            SCOPED_TRACE(std::string(path.name) + ", killed at call " + std::to_string(kill));
            for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
            for (size_t i = 0; i < path.files.size(); ++i) Put(folder / path.files[i], OldOf(i));
            std::ofstream(folder / "source", std::ios::binary) << NewOf(0);
            for (const auto& [second, first] : path.links)
                ASSERT_EQ(::link((folder / first).c_str(), (folder / second).c_str()), 0);
            finished = RunKilledAt(kill, [&] { path.replace(folder, path.files); });
            const FolderState cut = Snapshot(folder, keep.path());
            bool recorded = false;
            // A record takes its name only when whole (ending in its last
            // line): a second copy finishing it never meets one half-written.
            for (const auto& [name, bytes] : cut.bytes) {
                if (name.find(".rec-") == std::string::npos) continue;
                recorded = true;
                EXPECT_TRUE(bytes.size() >= 4 && bytes.compare(bytes.size() - 4, 4, "end\n") == 0) << name;
            }
            if (finished) {
                EXPECT_FALSE(recorded);
            }

            std::vector<std::string> names = path.files;
            for (const auto& link : path.links) names.push_back(link.first);
            for (const std::string& by : names)
                for (int again = 0; again < 40; ++again) {
                    SCOPED_TRACE("finished by " + by + ", the finishing killed at " + std::to_string(again));
                    Restore(folder, cut);
                    const auto finish = [&] {
                        FinishCutOffReplaces(folder / by);
                        RemoveStaleTemporaryFiles(folder / by);
                    };
                    const bool whole = again == 0 || RunKilledAt(again, finish);
                    if (!whole || again == 0) finish();
                    // The files beside the one finished by: its next writers.
                    for (const std::string& file : path.files) RemoveStaleTemporaryFiles(folder / file);

                    bool allNew = true, allOld = true;
                    for (size_t i = 0; i < path.files.size(); ++i) {
                        const std::string now = Contents(folder / path.files[i]);
                        EXPECT_TRUE(now == NewOf(i) || now == OldOf(i)) << path.files[i];
                        allNew = allNew && now == NewOf(i);
                        allOld = allOld && now == OldOf(i);
                    }
                    EXPECT_TRUE(allNew || allOld) << "a set of two generations";
                    if (recorded || finished) {
                        EXPECT_TRUE(allNew);
                    }
                    for (const auto& [second, first] : path.links)
                        EXPECT_EQ(Contents(folder / second), Contents(folder / first)) << second;
                    for (const auto& entry : fs::directory_iterator(folder))
                        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
                    // Without a record the finishing only tidies.
                    if ((whole && again > 0) || !recorded) break;
                }
        }
        EXPECT_TRUE(finished) << path.name;
    }
}

// A replace killed after its record was whole, and its file changed by
// the user before the next writer came (a backup copied over it, in place:
// the same file, other bytes): the user's bytes stay, told as left as
// they are, and nothing of the replace stays. Killed while it wrote the
// file over in place, the file is finished as ever.
TEST_F(ReplacedFileKeeps, AFileChangedAfterItsReplaceWasCutOffKeepsTheUsersBytes) {
    const fs::path folder = m_folder.path();
    const std::string backup = "the job as backed up\n";
    const auto wait = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    for (const bool inPlace : {false, true}) {
        bool userChanged = false, halfWritten = false;
        for (int kill = 1; kill < 80; ++kill) {
            SCOPED_TRACE(std::string(inPlace ? "in place" : "renamed") + ", killed at call " +
                         std::to_string(kill));
            // What an earlier kill left goes with the index's pointers to
            // it: a stale pointer that a file made anew (with the inode of
            // one gone) meets is tidied, a call that would move the kill.
            for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
            fs::remove_all(ThePaths().ConfigDir() / "replaces");
            Put(folder / "job.vlx", OldOf(0));
            if (inPlace) {
                ASSERT_EQ(::link((folder / "job.vlx").c_str(), (folder / "other.vlx").c_str()), 0);
            }
            if (RunKilledAt(kill, [&] { ReplaceAll(folder, {"job.vlx"}); })) break;
            bool recorded = false;  // and whole: a record cut off ends short of its last line
            for (const std::string& name : Names(folder)) {
                const std::string bytes = name.find(".rec-") != std::string::npos ? Contents(folder / name) : "";
                recorded = recorded || (bytes.size() >= 4 && bytes.compare(bytes.size() - 4, 4, "end\n") == 0);
            }
            const std::string now = Contents(folder / "job.vlx");
            if (!recorded || now == NewOf(0)) continue;
            wait();
            if (now == OldOf(0)) {
                userChanged = true;
                const int fd = ::open((folder / "job.vlx").c_str(), O_WRONLY | O_TRUNC);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::write(fd, backup.data(), backup.size()), static_cast<ssize_t>(backup.size()));
                ::close(fd);
                const FinishedReplaces done = FinishCutOffReplaces(folder / "job.vlx");
                EXPECT_EQ(Contents(folder / "job.vlx"), backup);
                ASSERT_EQ(done.unchanged.size(), 1u);
                EXPECT_TRUE(done.finished.empty());
                EXPECT_NE(FinishedReplacesText(done).find("left as they are"), std::string::npos);
            } else {
                halfWritten = true;
                EXPECT_TRUE(inPlace);
                const FinishedReplaces done = FinishCutOffReplaces(folder / "job.vlx");
                EXPECT_EQ(Contents(folder / "job.vlx"), NewOf(0));
                EXPECT_EQ(done.finished.size(), 1u);
            }
            for (const std::string& name : Names(folder)) EXPECT_NE(name[0], '.') << name;
        }
        EXPECT_TRUE(userChanged);
        EXPECT_EQ(halfWritten, inPlace);
    }
}

// A record is read from a folder others may write to: one that names a
// file outside its folder (unless it is this user's own), a link, a file
// no replace makes, or new bytes of someone else is not followed. Nothing
// it names is written or removed, it stays, and finishing says so.
TEST_F(ReplacedFileKeeps, ARecordNamingWhatNoReplaceOfItsOwnTouchesIsNotFollowed) {
    const fs::path folder = m_folder.path() / "shared";
    TempFolder elsewhere;
    const fs::path victim = elsewhere.path() / "victim.txt";
    const std::string victimBytes = "not the program's\n";
    struct Case {
        const char* name;
        std::string target, newBytes, kept;  // as the record names them
        bool inPlace;
        uid_t owner;  // of the record and the new bytes
        bool linkTarget = false;  // the target is a link to the victim
    };
    const uid_t me = ::geteuid(), other = 65534;
    const std::string outside = victim.string();
    const std::string newName = ".victim.txt.tmp-abcdefgh";
    const std::vector<Case> cases = {
        {"another's record, its target outside", outside, elsewhere.path() / newName, "", false, other},
        {"another's record, written over in place outside", outside, elsewhere.path() / newName, "", true,
         other},
        {"a kept copy that is another file", "job.vlx", ".job.vlx.tmp-abcdefgh", "notes.txt", true, me},
        {"new bytes that are another file", "job.vlx", "notes.txt", "", false, me},
        {"a target that is a link", "link.vlx", ".link.vlx.tmp-abcdefgh", "", true, me, true},
        {"another's new bytes renamed over a file not theirs", "job.vlx", ".job.vlx.tmp-abcdefgh", "",
         false, other},
        {"another's new bytes written over a file not theirs", "job.vlx", ".job.vlx.tmp-abcdefgh", "",
         true, other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        Put(victim, victimBytes);
        Put(folder / "job.vlx", kOldBytes);
        Put(folder / "notes.txt", "notes\n");
        if (c.linkTarget) fs::create_symlink(victim, folder / "link.vlx");
        const fs::path target = fs::path(c.target).is_absolute() ? fs::path(c.target) : folder / c.target;
        const fs::path made = fs::path(c.newBytes).is_absolute() ? fs::path(c.newBytes) : folder / c.newBytes;
        if (!fs::exists(made)) Put(made, "crafted\n");
        ASSERT_EQ(::lchown(made.c_str(), c.owner, c.owner), 0);
        struct stat old {}, mine {};
        ASSERT_EQ(::stat(target.c_str(), &old), 0);
        ASSERT_EQ(::stat(made.c_str(), &mine), 0);
        const auto field = [](const std::string& text) { return std::to_string(text.size()) + ":" + text + "\n"; };
        const std::string text = "vlxwin32 replace 1\n" + field("1") + field(c.inPlace ? "1" : "0") +
                                 field(std::to_string(old.st_dev)) + field(std::to_string(old.st_ino)) +
                                 field(std::to_string(mine.st_ino)) + field(c.target) + field(c.newBytes) +
                                 field(c.kept) + "end\n";
        const fs::path record = folder / ".job.vlx.rec-abcdefgh";
        Put(record, text);
        ASSERT_EQ(::chown(record.c_str(), c.owner, c.owner), 0);
        const std::map<std::string, std::string> before = {
            {"victim", Contents(victim)}, {"job", Contents(folder / "job.vlx")},
            {"notes", Contents(folder / "notes.txt")}, {"made", Contents(made)}};

        const FinishedReplaces done = FinishCutOffReplacesIn(folder);
        EXPECT_TRUE(done.finished.empty());
        EXPECT_NE(done.failure.find(record.string()), std::string::npos) << done.failure;
        EXPECT_TRUE(FinishCutOffReplaces(folder / "job.vlx").finished.empty());
        EXPECT_TRUE(FinishCutOffReplaces(target).finished.empty());
        const std::map<std::string, std::string> after = {
            {"victim", Contents(victim)}, {"job", Contents(folder / "job.vlx")},
            {"notes", Contents(folder / "notes.txt")}, {"made", Contents(made)}};
        EXPECT_EQ(after, before);
        EXPECT_TRUE(fs::exists(record));
        EXPECT_EQ(fs::is_symlink(folder / "link.vlx"), c.linkTarget);
        fs::remove(made);
    }
}

// Files written in place keep their old bytes and take their room when
// prepared: a disk too full for a copy of the second file's old bytes
// fails its Prepare, before anything was written over; once both are
// prepared, committing them needs no more room.
TEST_F(ReplacedFileKeeps, PreparedInPlaceFilesHoldTheirCopyAndTheirRoom) {
    const fs::path pob = File("job.pob");
    const fs::path tps = File("job.tps");
    const std::string oldPob(3000, 'p'), oldTps(5000, 't');
    const std::string newPob(4000, 'P'), newTps(7000, 'T');
    for (const bool roomForAll : {false, true}) {
        SCOPED_TRACE(roomForAll);
        for (const auto& entry : fs::directory_iterator(m_folder.path())) fs::remove(entry.path());
        Put(pob, oldPob);
        Put(tps, oldTps);
        ASSERT_EQ(::link(pob.c_str(), File("pob-link").c_str()), 0);
        ASSERT_EQ(::link(tps.c_str(), File("tps-link").c_str()), 0);
        const fs::file_time_type pobTime = fs::file_time_type::clock::now() - std::chrono::hours(1);
        fs::last_write_time(pob, pobTime);

        FailingFileOps ops;
        // The new bytes, the copy of the old .pob and its room (1000), and
        // the new .tps; the copy of the old .tps and its room only with
        // room for all.
        // With room for all, the record of the set takes the rest.
        constexpr long long kRecordRoom = 4096;
        ops.diskRoom = 4000 + 7000 + 3000 + 1000 + (roomForAll ? 5000 + 2000 + kRecordRoom : 4999);
        {
            ScopedFileOps scoped(&ops);
            AtomicFileWriter first, second;
            ASSERT_TRUE(first.Open(pob));
            ASSERT_TRUE(second.Open(tps));
            first.Write(newPob);
            second.Write(newTps);
            std::string error;
            ASSERT_TRUE(first.Prepare(&error)) << error;
            if (!roomForAll) {
                EXPECT_FALSE(second.Prepare(&error));
                EXPECT_EQ(second.Reason(), "cannot keep a copy of the old file: No space left on device");
                EXPECT_NE(error.find("job.tps"), std::string::npos) << error;
            } else {
                ASSERT_TRUE(second.Prepare(&error)) << error;
                EXPECT_EQ(ops.diskRoom, kRecordRoom);
                AtomicFileWriter* set[] = {&first, &second};
                ASSERT_TRUE(AtomicFileWriter::CommitAll(set, &error)) << error;
            }
        }
        // Both writers gone: the set is of one generation, nothing beside it.
        EXPECT_EQ(Contents(File("pob-link")), roomForAll ? newPob : oldPob);
        EXPECT_EQ(Contents(File("tps-link")), roomForAll ? newTps : oldTps);
        EXPECT_EQ(FileSize(pob), (roomForAll ? newPob : oldPob).size());
        // A file left as it was keeps its time too.
        if (!roomForAll) {
            EXPECT_EQ(fs::last_write_time(pob), pobTime);
        }
        EXPECT_EQ(Names(m_folder.path()),
                  (std::set<std::string>{"job.pob", "job.tps", "pob-link", "tps-link"}));
    }
}

// A disk that took the new bytes whole and has no room left for the record
// of the replace: one file renamed over needs no record and is replaced;
// a set, or a file written over in place, is refused before anything was
// touched, and nothing of it stays.
TEST_F(ReplacedFileKeeps, ADiskWithNoRoomForTheRecordReplacesWhatNeedsNone) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        bool linked;  // a second name each: written over in place
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"one file renamed over", {"job.vlx"}, false, true},
        {"a set of two", {"job.pob", "job.tps"}, false, false},
        {"one file in place", {"job.vlx"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(m_folder.path())) fs::remove(entry.path());
        std::set<std::string> names;
        long long room = 0;
        for (size_t i = 0; i < c.files.size(); ++i) {
            Put(File(c.files[i]), OldOf(i));
            names.insert(c.files[i]);
            room += static_cast<long long>(NewOf(i).size());
            if (!c.linked) continue;
            ASSERT_EQ(::link(File(c.files[i]).c_str(), File(c.files[i] + "-link").c_str()), 0);
            names.insert(c.files[i] + "-link");
            room += static_cast<long long>(OldOf(i).size() + NewOf(i).size() - OldOf(i).size());
        }
        FailingFileOps ops;
        ops.diskRoom = room;
        std::vector<std::unique_ptr<AtomicFileWriter>> writers;
        std::vector<AtomicFileWriter*> all;
        std::string error;
        bool committed = false;
        {
            ScopedFileOps scoped(&ops);
            for (size_t i = 0; i < c.files.size(); ++i) {
                writers.push_back(std::make_unique<AtomicFileWriter>());
                ASSERT_TRUE(writers.back()->Open(File(c.files[i]), &error)) << error;
                writers.back()->Write(NewOf(i));
                all.push_back(writers.back().get());
            }
            committed = AtomicFileWriter::CommitAll(all, &error);
            writers.clear();
        }
        EXPECT_EQ(committed, c.replaced) << error;
        if (!c.replaced) {
            EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        }
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(Contents(File(c.files[i])), c.replaced ? NewOf(i) : OldOf(i)) << c.files[i];
        EXPECT_EQ(Names(m_folder.path()), names);
    }
}

// ---- Every way a file is replaced, over every kind of target, and the
// failures of a full disk before and during the write and at the commit.

namespace {

enum class Target { kPlain, kLink, kChain, kSecondName, kOtherGroup, kStickyFolder };
enum class Failure { kNone, kFullBefore, kFullDuring, kCommitRefused };

struct Replacer {
    const char* name;
    std::function<bool(const fs::path&, const std::string&, std::string*)> replace;
};

std::vector<Replacer> EveryReplacer() {
    return {
        {"whole bytes", [](const fs::path& t, const std::string& b, std::string* e) {
             return ReplaceFileContents(t, b, e);
         }},
        {"streamed", [](const fs::path& t, const std::string& b, std::string* e) {
             AtomicFileWriter writer;
             if (!writer.Open(t, e)) return false;
             for (size_t at = 0; at < b.size(); at += 1000) writer.Write(std::string_view(b).substr(at, 1000));
             return writer.Commit(e);
         }},
        {"copied", [](const fs::path& t, const std::string& b, std::string* e) {
             const fs::path source = t.parent_path().parent_path() / "source.bin";
             std::ofstream(source, std::ios::binary) << b;
             const bool done = CopyFile(source, t, true, e);
             fs::remove(source);
             return done;
         }},
        {"a library's own file", [](const fs::path& t, const std::string& b, std::string* e) {
             AtomicFileWriter writer;
             if (!writer.Open(t, e)) return false;
             const fs::path staged = writer.StagingPath();
             std::FILE* out = std::fopen(staged.c_str(), "wb");
             if (!out) return false;
             std::fwrite(b.data(), 1, b.size(), out);
             std::fclose(out);
             return writer.CommitFrom(staged, e);
         }},
    };
}

// Fails the first write over `file` itself (not its temporary file or its
// copy), as a disk that fills at the commit of a file written in place.
class FailFirstWriteOver : public FailingFileOps {
public:
    explicit FailFirstWriteOver(fs::path file) : m_file(std::move(file)) {}
    ssize_t Write(int fd, const void* data, size_t size) override {
        char name[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t got = ::readlink(link.c_str(), name, sizeof name - 1);
        if (!m_failed && got > 0 && fs::path(std::string(name, static_cast<size_t>(got))) == m_file) {
            m_failed = true;
            errno = ENOSPC;
            return -1;
        }
        return FailingFileOps::Write(fd, data, size);
    }

private:
    fs::path m_file;
    bool m_failed = false;
};

}  // namespace

// The writers of the program each replace their files through one of these
// (reports, record files, sets, DXF, MIF, PDF, HP-GL, TIFF, signatures,
// the job, settings, code list, the pack, the profile).
TEST(EveryReplacer, KeepsTheNamesOfWhatItReplacesAndTheOldBytesWhenItFails) {
    const std::optional<gid_t> group = GroupTheWriterMayGive();
    const std::string before(1000, 'o');
    const std::string after = Pattern(200 * 1024, 'N');
    for (const Replacer& replacer : EveryReplacer())
        for (Target target : {Target::kPlain, Target::kLink, Target::kChain, Target::kSecondName,
                              Target::kOtherGroup, Target::kStickyFolder})
            for (Failure failure : {Failure::kNone, Failure::kFullBefore, Failure::kFullDuring,
                                    Failure::kCommitRefused}) {
                if (target == Target::kOtherGroup && !group) continue;
                // A library writes its own file: a full disk there is its
                // own failure, not one of the replace.
                const bool library = std::string(replacer.name) == "a library's own file";
                if (library && target != Target::kSecondName &&
                    (failure == Failure::kFullBefore || failure == Failure::kFullDuring))
                    continue;
                SCOPED_TRACE(std::string(replacer.name) + " target " + std::to_string(int(target)) +
                             " failure " + std::to_string(int(failure)));
                TempFolder top;
                const fs::path folder = top.path() / "job";
                fs::path real = top.path() / "real" / "file.dat";
                fs::create_directories(folder);
                fs::create_directories(real.parent_path());
                const fs::path path = folder / "file.dat";
                std::vector<fs::path> names = {path};
                switch (target) {
                    case Target::kPlain:
                    case Target::kOtherGroup: real.clear(); break;
                    case Target::kLink: fs::create_symlink(real, path); break;
                    case Target::kChain:
                        fs::create_symlink(real, folder / "middle");
                        fs::create_symlink("middle", path);
                        break;
                    case Target::kSecondName: real.clear(); break;
                    case Target::kStickyFolder:
                        ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
                        real.clear();
                        break;
                }
                const fs::path file = real.empty() ? path : real;
                Put(file, before);
                ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
                if (target == Target::kSecondName) {
                    ASSERT_EQ(::link(file.c_str(), (folder / "other").c_str()), 0);
                    names.push_back(folder / "other");
                }
                if (target == Target::kOtherGroup) {
                    ASSERT_EQ(::chown(file.c_str(), ::geteuid(), *group), 0);
                }
                if (!real.empty()) names.push_back(real);
                const struct stat was = StatOf(file);

                // At the commit: the rename refused, or for a file written
                // in place (which has none) its write over the file.
                FailFirstWriteOver ops(failure == Failure::kCommitRefused ? file : fs::path());
                ops.failRename = failure == Failure::kCommitRefused;
                if (failure == Failure::kFullBefore) ops.diskRoom = 0;
                if (failure == Failure::kFullDuring) ops.diskRoom = static_cast<long long>(after.size() / 2);
                std::string error;
                bool done = false;
                {
                    ScopedFileOps scoped(&ops);
                    done = replacer.replace(path, after, &error);
                }
                const bool fails = failure != Failure::kNone;
                EXPECT_EQ(done, !fails) << error;
                if (fails) {
                    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
                }
                for (const fs::path& name : names) EXPECT_EQ(Contents(name), fails ? before : after) << name;
                const struct stat is = StatOf(file);
                EXPECT_EQ(is.st_mode & 07777, 0640u);
                EXPECT_EQ(is.st_uid, was.st_uid);
                EXPECT_EQ(is.st_gid, was.st_gid);
                if (target == Target::kLink || target == Target::kChain) {
                    EXPECT_TRUE(fs::is_symlink(path));
                }
                if (target == Target::kSecondName) {
                    EXPECT_EQ(is.st_ino, was.st_ino);
                }
                // Nothing of the attempt is left beside the file.
                for (const fs::path& place : {folder, real.empty() ? folder : real.parent_path()})
                    for (const auto& entry : fs::directory_iterator(place))
                        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
            }
}
