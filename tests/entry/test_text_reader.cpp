// The text-file reader: coordinate pairs, line records, cut lines, text
// mode, and opening by extension.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "entry/TextFileReader.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class TextReaderTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = m_temp.path() / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void OpenOn(const std::string& bytes) {
        ASSERT_EQ(m_reader.Open(Write("in.txt", bytes).string()), 1);
    }
    std::vector<std::string> AllLines() {
        std::vector<std::string> lines;
        std::string line;
        while (m_reader.ReadLine(line) == 1) lines.push_back(line);
        return lines;
    }

    TempFolder m_temp;
    TextFileReader m_reader;
};

TEST_F(TextReaderTest, ReadsAsWindowsTextModeDid) {
    // CR LF and LF mixed, a lone CR kept, Ctrl-Z ends the file.
    OpenOn("a\r\nb\nc\rd\r\n\x1A" "after\n");
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"a\n", "b\n", "c\rd\n"}));
    EXPECT_FALSE(m_reader.IsOpen());

    // The CR of a pair is dropped before the 998 characters are counted.
    OpenOn(std::string(997, 'x') + "\r\n" + "y");
    EXPECT_EQ(AllLines(), (std::vector<std::string>{std::string(997, 'x') + "\n", "y"}));
    OpenOn(std::string(998, 'x') + "\r\n");
    EXPECT_EQ(AllLines(), (std::vector<std::string>{std::string(998, 'x'), "\n"}));
}

// Whole lines for the readers that number them: a line of any length is
// one line, its line end kept; the last line may lack one.
TEST_F(TextReaderTest, WholeLinesJoinTheirPieces) {
    const std::string megabyte(1000000, 'x');
    OpenOn("a\r\n" + megabyte + "\r\n" + std::string(998, 'y') + "\n" + "last");
    std::vector<std::string> lines;
    std::string line;
    while (m_reader.ReadWholeLine(line) == 1) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a\n", megabyte + "\n", std::string(998, 'y') + "\n",
                                               "last"}));
    EXPECT_EQ(m_reader.ReadWholeLine(line), 4);
    EXPECT_TRUE(line.empty());
}

// Coordinate pairs as a point file writes them: one line each.
TEST_F(TextReaderTest, CoordinatePairs) {
    struct Case {
        const char* line;
        int16_t answer;
        double x, y;
    };
    const Case cases[] = {
        {"1.0D+02 2.5D+01\n", 1, 100.0, 25.0},
        {"1.2345670D+03   -4.5D+00\r\n", 1, 1234.567, -4.5},
        {"  5.0D+00\t6.0D+00  7.0D+00\n", 1, 5.0, 6.0},  // a third value is not read
        {"END\n", 5, 0, 0},
        {"XENDX 1.0D+02\n", 5, 0, 0},
        {"100.0 250.0\n", 5, 0, 0},
        {"1.0D+02 250.0\n", 5, 0, 0},  // no exponent in the second: no point
        {"1.0D+ 2.0D+01\n", 5, 0, 0},  // nothing after the exponent mark
        {"1.0D+02\n", 4, 0, 0},
        {"\n", 4, 0, 0},
        {"   \n", 4, 0, 0},
        {"x.0D+02 1.0D+01\n", 4, 0, 0},  // no mantissa
        {"1.0D+x 1.0D+01\n", 4, 0, 0},   // no exponent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        OpenOn(std::string(c.line) + "9.0D+00 9.0D+00\n");
        double x = -1.0, y = -1.0;
        EXPECT_EQ(m_reader.GetPoint(x, y), c.answer);
        if (c.answer == 1) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        } else {
            EXPECT_EQ(x, -1.0);
            EXPECT_EQ(y, -1.0);
        }
        // The next line is read on from where this one ended.
        EXPECT_EQ(m_reader.GetPoint(x, y), 1);
        EXPECT_EQ(x, 9.0);
    }
}

TEST_F(TextReaderTest, APointFileEndsWithFour) {
    OpenOn("1.0D+00 2.0D+00\n3.0D+00 4.0D+00");
    double x = 0.0, y = 0.0;
    EXPECT_EQ(m_reader.GetPoint(x, y), 1);
    EXPECT_EQ(m_reader.GetPoint(x, y), 1);
    EXPECT_EQ(y, 4.0);
    EXPECT_EQ(m_reader.GetPoint(x, y), 4);
    EXPECT_FALSE(m_reader.IsOpen());
}

// Without an open file the point read offers the line-file dialog first.
TEST_F(TextReaderTest, APointReadWithoutAFileAsksForOne) {
    FakeFileDialogService dialogs;
    double x = 0.0, y = 0.0;
    EXPECT_EQ(m_reader.GetPoint(x, y), 4);  // cancelled
    ASSERT_EQ(dialogs.m_requests.size(), 1u);
    EXPECT_EQ(dialogs.m_requests[0].fileName, "*.ncp");

    dialogs.m_answers.push_back(Write("pts.txt", "2.0D+00 3.0D+00\n").string());
    EXPECT_EQ(m_reader.GetPoint(x, y), 1);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 3.0);
}

// The rest of a line past 79 characters (points) or 88 (records) is
// skipped; it never comes back as a point or a record of its own.
TEST_F(TextReaderTest, TheRestOfALongLineIsSkipped) {
    const std::string point = "1.0D+01 2.0D+01";
    const std::string tail = " 3.0D+01 4.0D+01";
    OpenOn(point + std::string(79 - point.size(), ' ') + tail + "\n5.0D+01 6.0D+01\n");
    double x = 0.0, y = 0.0;
    EXPECT_EQ(m_reader.GetPoint(x, y), 1);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(m_reader.GetPoint(x, y), 1);
    EXPECT_EQ(x, 50.0);

    // A line of exactly 79 characters: its line end is no line of its own.
    OpenOn(point + std::string(79 - point.size(), ' ') + "\r\n5.0D+01 6.0D+01\n");
    EXPECT_EQ(m_reader.GetPoint(x, y), 1);
    EXPECT_EQ(m_reader.GetPoint(x, y), 1);
    EXPECT_EQ(x, 50.0);

    const std::string record = "A,BKB,0,B,PB,0,1.0,2.0,x,y,FB1";
    const std::string padded = record + std::string(88 - record.size(), ' ');
    OpenOn(padded + ",C,BKB,0,D,PB,0,1.0,2.0,x,y,FB2\n" + "E,BKB,0,F,PB,0,1,2,x,y,FB3\n");
    ObservationRecord rec;
    EXPECT_EQ(m_reader.ReadLineRecord(rec), 1);
    EXPECT_EQ(rec.m_fromName, "A");
    EXPECT_EQ(rec.m_fieldBook, "FB1");
    EXPECT_EQ(m_reader.ReadLineRecord(rec), 1);
    EXPECT_EQ(rec.m_fromName, "E");
    EXPECT_EQ(m_reader.ReadLineRecord(rec), 4);

    // Where the cut falls inside a field, the record loses what follows.
    OpenOn(std::string(80, 'A') + ",B,0,C,D,0,1,2,x,y,FB\n");
    EXPECT_EQ(m_reader.ReadLineRecord(rec), 0);
    EXPECT_EQ(rec.m_fromName, std::string(80, 'A'));
    EXPECT_EQ(m_reader.ReadLineRecord(rec), 4);
}

TEST_F(TextReaderTest, LineRecordsSkipEmptyFields) {
    OpenOn("S1,,BKB,3,S2,PB,4,45.3015,12.5,u,v,FB\n"
           "S1,BKB,3,S2,PB,4,45.3015,12.5,u,v\n"
           "S3,BKL,1,S4,PL,2,90,1,u,v,BOOK\n");
    ObservationRecord rec;
    // The empty field is skipped: BKB takes its place.
    ASSERT_EQ(m_reader.ReadLineRecord(rec), 1);
    EXPECT_EQ(rec.m_fromName, "S1");
    EXPECT_EQ(rec.m_fromMark, "BKB");
    EXPECT_EQ(rec.m_fromStone, 3);
    EXPECT_EQ(rec.m_toName, "S2");
    EXPECT_EQ(rec.m_toMark, "PB");
    EXPECT_EQ(rec.m_toStone, 4);
    EXPECT_EQ(rec.m_bearing, 45.3015);
    EXPECT_EQ(rec.m_distance, 12.5);
    EXPECT_EQ(rec.m_fieldBook, "FB");

    // A missing field answers 0; the fields before it are filled.
    ObservationRecord partial;
    EXPECT_EQ(m_reader.ReadLineRecord(partial), 0);
    EXPECT_EQ(partial.m_toName, "S2");
    EXPECT_EQ(partial.m_distance, 12.5);
    EXPECT_EQ(partial.m_fieldBook, "");

    // The check needs the field book there, but leaves it alone.
    ObservationRecord checked;
    checked.m_fieldBook = "kept";
    EXPECT_EQ(m_reader.CheckLineRecord(checked), 1);
    EXPECT_EQ(checked.m_fromName, "S3");
    EXPECT_EQ(checked.m_toMark, "PL");
    EXPECT_EQ(checked.m_bearing, 90.0);
    EXPECT_EQ(checked.m_fieldBook, "kept");
    EXPECT_EQ(m_reader.CheckLineRecord(checked), 4);

    OpenOn("S1,BKB,3,S2,PB,4,45.3015,12.5,u,v\n");
    EXPECT_EQ(m_reader.CheckLineRecord(checked), 0);
}

// The stored path's file name is cut at its first "."; a "." in a folder
// name plays no part.
TEST_F(TextReaderTest, OpenWithExtensionReplacesTheFileNamesExtension) {
    const fs::path folder = m_temp.path() / "job.1";
    Write("job.1/a.txt", "in the folder\n");
    Write("job.txt", "beside the folder\n");
    m_reader.SetPath((folder / "a.pdf").string());
    ASSERT_EQ(m_reader.OpenWithExtension(".txt"), 1);
    std::string line;
    ASSERT_EQ(m_reader.ReadLine(line), 1);
    EXPECT_EQ(line, "in the folder\n");

    // The first "." of the name: a.b.c becomes a + extension.
    Write("job.1/set.BKL", "upper case\n");
    m_reader.SetPath((folder / "set.v2.tps").string());
    ASSERT_EQ(m_reader.OpenWithExtension(".bkl"), 1);  // found in any case
    ASSERT_EQ(m_reader.ReadLine(line), 1);
    EXPECT_EQ(line, "upper case\n");

    m_reader.SetPath((folder / "noext").string());
    EXPECT_EQ(m_reader.OpenWithExtension(".txt"), 0);
    m_reader.SetPath((folder / "a.pdf").string());
    EXPECT_EQ(m_reader.OpenWithExtension(".lot"), 0);
    EXPECT_FALSE(m_reader.IsOpen());
    // Windows separators count as well.
    m_reader.SetPath(folder.string() + "\\a.pdf");
    EXPECT_EQ(m_reader.OpenWithExtension(".txt"), 0);  // no such file here, but no cut
}

// A stream that gives its text and then fails, as a disk or share that
// goes away half way does.
ssize_t TextThenFailure(void* cookie, char* buffer, size_t size) {
    auto* left = static_cast<std::string*>(cookie);
    if (left->empty()) {
        errno = EIO;
        return -1;
    }
    const size_t count = std::min(size, left->size());
    std::memcpy(buffer, left->data(), count);
    left->erase(0, count);
    return static_cast<ssize_t>(count);
}

// A read that fails is said, with the file and the line after which it
// stopped, and is not taken as the end of the file.
TEST_F(TextReaderTest, AReadErrorIsSaidNotTakenAsTheEnd) {
    FakeMessageService messages;
    std::string text = "L1\nL2\n";
    const cookie_io_functions_t functions{TextThenFailure, nullptr, nullptr, nullptr};
    m_reader.OpenStream(fopencookie(&text, "r", functions), "/jobs/field.ncp");
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"L1\n", "L2\n"}));
    EXPECT_TRUE(m_reader.ReadFailed());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The file /jobs/field.ncp could not be read after line 2 !\n"
                                       "The rest of the file was not read."});

    // A file read to its end says nothing.
    messages.m_calls.clear();
    OpenOn("A\nB\n");
    EXPECT_EQ(AllLines().size(), 2u);
    EXPECT_FALSE(m_reader.ReadFailed());
    EXPECT_TRUE(messages.Texts().empty());
}

}  // namespace
