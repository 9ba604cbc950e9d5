// The file-open dialog as the file sources ask for it, and the record-file
// reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "entry/RecordFileReader.h"
#include "entry/TextFileReader.h"
#include "platform/FileDialog.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class BrowseTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = m_temp.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    TempFolder m_temp;
    FakeFileDialogService m_dialogs;
};

TEST_F(BrowseTest, FiltersSplitIntoEntriesOfTrimmedPatterns) {
    const std::vector<FileFilterEntry> line = ParseFileFilter(TextFileReader::kLineFileFilter);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].description, "PMX/VLXWIN Files (*.ncp)");
    EXPECT_EQ(line[0].patterns,
              (std::vector<std::string>{"*.job", "*.bkl", "*.lot", "*.bdy", "*.tps", "*.TXT"}));
    EXPECT_EQ(line[1].description, "All Files (*.*)");
    EXPECT_EQ(line[1].patterns, (std::vector<std::string>{"*.*"}));

    const auto record = ParseFileFilter(RecordFileReader::kRecordFileFilter);
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].patterns, (std::vector<std::string>{"*.TXT"}));

    const auto odd = ParseFileFilter("A| *.a ; *.b ;;|B||C|*.c");
    ASSERT_EQ(odd.size(), 1u);  // an entry without patterns is dropped; "||" ends the list
    EXPECT_EQ(odd[0].patterns, (std::vector<std::string>{"*.a", "*.b"}));
    EXPECT_TRUE(ParseFileFilter("").empty());
    EXPECT_TRUE(HasWildcard("*.ncp"));
    EXPECT_FALSE(HasWildcard("a.ncp"));
}

TEST_F(BrowseTest, BrowseAsksWithTheStoredExtensionAndFilter) {
    RecordFileReader reader;
    reader.SetExtension("*.mos");
    reader.SetFilter("GENIO (*.mos)|*.mos||");
    EXPECT_EQ(reader.BrowseFile(), 0);  // cancelled
    std::string path = "unchanged";
    EXPECT_EQ(reader.GetPath(path), 1);
    EXPECT_EQ(path, "");

    m_dialogs.m_answers.push_back("/data/Jobs/KL 1/ground.MOS");
    EXPECT_EQ(reader.BrowseFile(), 1);
    ASSERT_EQ(m_dialogs.m_requests.size(), 2u);
    EXPECT_EQ(m_dialogs.m_requests[1].defaultExtension, "*.mos");
    EXPECT_EQ(m_dialogs.m_requests[1].fileName, "*.mos");
    EXPECT_EQ(m_dialogs.m_requests[1].filter, "GENIO (*.mos)|*.mos||");
    EXPECT_EQ(reader.GetPath(path), 1);
    EXPECT_EQ(path, "/data/Jobs/KL 1/ground.MOS");
    std::string chars;
    EXPECT_EQ(reader.GetPathChars(chars), 1);
    EXPECT_EQ(chars, path);

    // The base source asks nothing.
    InputProcessor base;
    EXPECT_EQ(base.BrowseFile(), 1);
    EXPECT_EQ(base.GetPath(path), 0);
    EXPECT_EQ(m_dialogs.m_requests.size(), 2u);
}

TEST_F(BrowseTest, OpeningThroughTheDialog) {
    const std::string file = Write("route.tps", "T,1\n");

    TextFileReader text;
    EXPECT_EQ(text.OpenWithDialog(), 0);  // cancelled
    m_dialogs.m_answers.push_back(file);
    EXPECT_EQ(text.OpenWithDialog(), 1);
    ASSERT_EQ(m_dialogs.m_requests.size(), 2u);
    EXPECT_EQ(m_dialogs.m_requests[1].fileName, "*.ncp");
    EXPECT_EQ(m_dialogs.m_requests[1].filter,
              "PMX/VLXWIN Files (*.ncp)|*.job;*.bkl;*.lot;*.bdy;*.tps;*.TXT|"
              "All Files (*.*)|*.*||");
    std::string line;
    ASSERT_EQ(text.ReadLine(line), 1);
    EXPECT_EQ(line, "T,1\n");

    m_dialogs.m_answers.push_back(file);
    EXPECT_EQ(text.OpenWithFilter("*.ifo", "VLXWIN Files (*.ifo)|*.ifo|All Files (*.*)|*.*||"),
              1);
    EXPECT_EQ(m_dialogs.m_requests.back().fileName, "*.ifo");
    EXPECT_EQ(text.GetExtension(), "*.ifo");
    ASSERT_EQ(text.ReadLine(line), 1);

    // A chosen file that does not open.
    m_dialogs.m_answers.push_back((m_temp.path() / "gone.tps").string());
    EXPECT_EQ(text.OpenWithDialog(), 0);
    m_dialogs.m_answers.push_back(m_temp.path().string());  // a folder
    EXPECT_EQ(text.OpenWithFilter("*.x", "X|*.x||"), 0);

    RecordFileReader records;
    m_dialogs.m_answers.push_back(file);
    EXPECT_EQ(records.OpenWithDialog(), 1);
    EXPECT_EQ(m_dialogs.m_requests.back().filter,
              "PMX/VLXWIN Files (*.ncp)|*.TXT|All Files (*.*)|*.*||");
    EXPECT_TRUE(records.IsRecordFileOpen());
    // A record reader opens nothing else.
    EXPECT_EQ(records.Open(file), 0);
    EXPECT_EQ(records.OpenWithExtension(".tps"), 0);
    EXPECT_EQ(records.OpenWithFilter("*.tps", "X|*.tps||"), 0);
}

size_t OpenDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST_F(BrowseTest, RecordsComeInFixedSizesAndTheFileIsClosedWithTheReader) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes.push_back(static_cast<char>('A' + i % 26));
    const std::string file = Write("lines.ncp", bytes);
    const size_t before = OpenDescriptors();
    {
        RecordFileReader reader;
        std::string record;
        EXPECT_EQ(reader.ReadLine(record), 0);  // nothing open
        m_dialogs.m_answers.push_back(file);
        ASSERT_EQ(reader.OpenWithDialog(), 1);
        EXPECT_EQ(OpenDescriptors(), before + 1);
        ASSERT_EQ(reader.ReadLine(record), 1);
        EXPECT_EQ(record, bytes.substr(0, 93));
        ASSERT_EQ(reader.ReadLine(record), 1);
        EXPECT_EQ(record, bytes.substr(93, 93));
        ASSERT_EQ(reader.ReadLine(record), 1);
        EXPECT_EQ(record, bytes.substr(186));  // the last, short one
        EXPECT_EQ(reader.ReadLine(record), 0);
        EXPECT_EQ(record, "");
        // Left open: the destructor closes it.
    }
    EXPECT_EQ(OpenDescriptors(), before);

    {
        TextFileReader reader;  // a text reader may hold both files
        m_dialogs.m_answers.push_back(file);
        ASSERT_EQ(reader.RecordFileReader::OpenWithDialog(), 1);
        ASSERT_EQ(reader.Open(file), 1);
        EXPECT_EQ(OpenDescriptors(), before + 2);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
