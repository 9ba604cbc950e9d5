#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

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

// When even putting the old bytes back fails, their copy stays beside the
// file, is named, and is no temporary file a later clean-up removes.
TEST_F(ReplacedFileKeeps, TheCopyOfTheOldBytesWhenTheyCannotBePutBack) {
    const fs::path job = File("job.vlx");
    Put(job, kOldBytes);
    ASSERT_EQ(::link(job.c_str(), File("other.vlx").c_str()), 0);
    FailingFileOps ops;
    ops.failWritesFrom = 3;  // the write over the file and the one putting it back
    std::string error;
    {
        ScopedFileOps scoped(&ops);
        EXPECT_FALSE(ReplaceFileContents(job, kNewBytes, &error));
    }
    std::set<std::string> names = Names(m_folder.path());
    names.erase("job.vlx");
    names.erase("other.vlx");
    ASSERT_EQ(names.size(), 1u);
    const fs::path kept = File(*names.begin());
    EXPECT_EQ(kept.filename().string().rfind(".job.vlx.old-", 0), 0u) << kept;
    EXPECT_EQ(Contents(kept), kOldBytes);
    EXPECT_NE(error.find("the old contents are kept in \"" + kept.string() + "\""), std::string::npos)
        << error;
    EXPECT_EQ(RemoveStaleTemporaryFiles(job), 0);
    EXPECT_TRUE(fs::exists(kept));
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
