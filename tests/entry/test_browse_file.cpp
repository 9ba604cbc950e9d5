// The file-open dialog as the file sources ask for it, and the record-file
// reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "entry/RecordFileReader.h"
#include "entry/TextFileReader.h"
#include "model/Workspace.h"
#include "platform/Paths.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Readers are run against a fake dialog that records each request in m_requests and hands out the
// paths queued in m_answers. With no answer queued the dialog counts as cancelled, and the
// browsing or opening call returns 0.
class BrowseTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = m_temp.path() / name;
        // Binary mode keeps CR and LF as given. The temporary stream is closed at the end of the
        // statement, so the file is complete before a reader opens it.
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

    // Blanks around a pattern are cut and the empty pieces between semicolons dropped, so " *.a ;
    // *.b ;;" gives two patterns.
    const auto odd = ParseFileFilter("A| *.a ; *.b ;;|B||C|*.c");
    ASSERT_EQ(odd.size(), 1u);  // an entry without patterns is dropped; "||" ends the list
    EXPECT_EQ(odd[0].patterns, (std::vector<std::string>{"*.a", "*.b"}));
    EXPECT_TRUE(ParseFileFilter("").empty());
    EXPECT_TRUE(HasWildcard("*.ncp"));
    EXPECT_FALSE(HasWildcard("a.ncp"));
}

// The dialog starts beside the open job; without one, or when its folder
// has gone, in the data folder.
TEST_F(BrowseTest, BrowseStartsInTheJobFolderElseTheDataFolder) {
    // This folder is never created, so a job that points to it has a folder name but no folder.
    const fs::path gone = m_temp.path() / "moved";
    struct Case {
        const char* name;
        fs::path jobFolder;
        fs::path expected;
    } cases[] = {{"job", m_temp.path(), m_temp.path()},
                 {"no job", {}, ThePaths().DataDir()},
                 {"folder gone", gone, ThePaths().DataDir()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace;
        SetWorkspace(&workspace);
        if (!c.jobFolder.empty()) {
            std::string folder = c.jobFolder.string();
            workspace.SetJobFolder(folder);
        }
        m_dialogs.m_requests.clear();
        TextFileReader reader;
        // No answer is queued, so the call returns 0, but the request with its starting folder has
        // been recorded by then.
        EXPECT_EQ(reader.OpenWithFilter("*.ifo", "Info (*.ifo)|*.ifo||"), 0);
        ASSERT_EQ(m_dialogs.m_requests.size(), 1u);
        EXPECT_EQ(fs::path(m_dialogs.m_requests[0].initialFolder), c.expected);
        // The workspace lives for one pass only, so the global pointer is cleared before it is
        // destroyed.
        SetWorkspace(nullptr);
    }
}

TEST_F(BrowseTest, BrowseAsksWithTheStoredExtensionAndFilter) {
    RecordFileReader reader;
    reader.SetExtension("*.mos");
    reader.SetFilter("GENIO (*.mos)|*.mos||");
    EXPECT_EQ(reader.BrowseFile(), 0);  // cancelled
    std::string path = "unchanged";
    // A cancelled dialog still counts as having been asked: GetPath succeeds and overwrites the
    // string with an empty path.
    EXPECT_EQ(reader.GetPath(path), 1);
    EXPECT_EQ(path, "");

    // This path need not exist, since BrowseFile only asks for a name and opens nothing. It comes
    // back exactly as chosen, capitals included.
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
    // The same reader opens the file a second time and must be able to read a line from it again.
    ASSERT_EQ(text.ReadLine(line), 1);

    // A chosen file that does not open.
    m_dialogs.m_answers.push_back((m_temp.path() / "gone.tps").string());
    EXPECT_EQ(text.OpenWithDialog(), 0);
    // On Linux a folder can be opened for reading like a file, so a successful open alone would
    // not be enough to refuse it.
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

// Counts this process's open descriptors through Linux's /proc. The iterator's own descriptor is
// included each time, so only the difference between two counts means anything.
size_t OpenDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A field-system line record as the program writes it: 92 characters, then
// CR LF.
std::string FieldRecord(const char* from, const char* to, double bearing, double distance,
                        const char* book) {
    // Nine columns of 10 and one of 2 make 92 characters, and CR LF brings the record to 94. The
    // widths are minimums: a longer value is not cut but pushes the rest to the right.
    return Format("%-10s%-10s%-10s%-10s%-10s%-10s%-10.4lf%-10.3lf%-10s%-2s\r\n", from, "BKL",
                  "12/3", to, "", "", bearing, distance, book, "0");
}

// Records are the lines of a text file, each as text mode reads it: the
// line end as "\n", at most 93 bytes kept, so no record drifts into the
// next.
TEST_F(BrowseTest, RecordsAreTextLinesAndTheFileIsClosedWithTheReader) {
    const std::string first = FieldRecord("A", "B", 45.3015, 123.456, "FB1/2");
    const std::string second = FieldRecord("B", "C", 90.0, 20.5, "FB1");
    // An eleven-character name shifts the columns after it.
    const std::string longer = FieldRecord("STATION1234", "D", 180.0001, 7.0, "FB2");
    ASSERT_EQ(first.size(), 94u);
    ASSERT_EQ(longer.size(), 95u);
    const std::string lf = FieldRecord("D", "E", 270.0, 1.0, "FB3");
    // After the longer record come a record ending in a bare LF, an empty line, a CR inside a
    // line, and a last line without an end.
    const std::string bytes = first + second + longer + lf.substr(0, 92) + "\n" + "\r\n" +
                              "X\rY\r\n" + "LAST";
    const std::string file = Write("job.pob", bytes);
    // A normal record gives 92 characters and "\n", exactly the 93 bytes kept. The longer one has
    // 93 characters of text, so its line end no longer fits; the rest is dropped and the next read
    // starts at the next line.
    const auto record = [](const std::string& line) { return line.substr(0, 92) + "\n"; };
    const std::vector<std::string> expected{
        record(first), record(second), longer.substr(0, 93), record(lf), "\n", "X\rY\n", "LAST"};

    const size_t before = OpenDescriptors();
    {
        RecordFileReader reader;
        std::string line;
        EXPECT_EQ(reader.ReadLine(line), 0);  // nothing open
        m_dialogs.m_answers.push_back(file);
        ASSERT_EQ(reader.OpenWithDialog(), 1);
        EXPECT_EQ(OpenDescriptors(), before + 1);
        std::vector<std::string> read;
        while (reader.ReadLine(line) == 1) read.push_back(line);
        EXPECT_EQ(read, expected);
        EXPECT_EQ(line, "");
        // Reading on after the end keeps returning 0.
        EXPECT_EQ(reader.ReadLine(line), 0);
        // Left open: the destructor closes it.
    }
    EXPECT_EQ(OpenDescriptors(), before);

    {
        TextFileReader reader;  // a text reader may hold both files
        m_dialogs.m_answers.push_back(file);
        // The qualified call opens the record file held by the base class, and Open then opens the
        // text file. That makes two descriptors on one object, and its destruction must close
        // both.
        ASSERT_EQ(reader.RecordFileReader::OpenWithDialog(), 1);
        ASSERT_EQ(reader.Open(file), 1);
        EXPECT_EQ(OpenDescriptors(), before + 2);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
