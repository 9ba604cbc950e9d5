// The file sets (merge files, the field system pair, the submission set)
// replace their files as a single save does: a file reached by a link
// stays a link and its target takes the new bytes, a file with a second
// name is new under both, and the old file's mode and group stay.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "submission_job.h"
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
