// The input-source slot and the text-file reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "entry/TextFileReader.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {


class InputSourceTest : public ::testing::Test {
protected:
    // The input source sits in one slot shared by the whole process, so a reader installed by one
    // test would still answer in the next. Clearing it here puts the interactive source back.
    ~InputSourceTest() override { SetInputProcessor(nullptr); }
    TempFolder m_temp;
};

TEST_F(InputSourceTest, TheSlotStartsInteractiveAndOwnsItsSource) {
    SetInputProcessor(nullptr);
    EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
    EXPECT_NE(dynamic_cast<InteractiveInput*>(&theInputProcessor()), nullptr);
    // Two calls must give the same object: the slot keeps its source between calls and does not
    // build a new one for each caller.
    EXPECT_EQ(&theInputProcessor(), &theInputProcessor());

    SetInputProcessor(std::make_unique<TextFileReader>());
    EXPECT_EQ(theInputProcessor().GetKind(), kInputFile);

    // The base answers as a source of nothing.
    InputProcessor base;
    EXPECT_EQ(base.GetKind(), kInputBase);
    std::string text;
    ObservationRecord record;
    EXPECT_EQ(base.ReadLine(text), 0);
    EXPECT_EQ(base.Open("x"), 0);
    EXPECT_EQ(base.OpenWithExtension(".x"), 0);
    EXPECT_EQ(base.OpenWithFilter("*.x", "X|*.x||"), 0);
    EXPECT_EQ(base.OpenWithDialog(), 0);
    EXPECT_EQ(base.OpenConfigFile(), 0);
    EXPECT_EQ(base.ReadLineRecord(record), 0);
    EXPECT_EQ(base.CheckLineRecord(record), 0);
    EXPECT_EQ(base.ImportVarloRoutes(), 0);
    EXPECT_EQ(base.ImportPmxRoutes(), 0);
    EXPECT_EQ(base.GetPathChars(text), 0);
    base.Close();
}

TEST_F(InputSourceTest, ReadsLinesWithTheirEndAndStopsAtTheEnd) {
    const fs::path path = m_temp.path() / "a.txt";
    WriteBytes(path, "one\r\ntwo\n\nlast");
    TextFileReader reader;
    ASSERT_EQ(reader.Open(path.string()), 1);
    std::string line;
    const char* expected[] = {"one\n", "two\n", "\n", "last"};
    // ReadLine answers 1 for each line delivered. CR LF comes back as a bare LF, an empty line as
    // "\n" alone, and a last line without an end as it stands, so a caller can tell "last" from
    // "last\n".
    for (const char* text : expected) {
        ASSERT_EQ(reader.ReadLine(line), 1);
        EXPECT_EQ(line, text);
    }
    // The end of the file is answered with 4, and that same call closes the file.
    EXPECT_EQ(reader.ReadLine(line), 4);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.ReadLine(line), 4);  // and keeps answering 4
    reader.Close();                       // harmless
    EXPECT_EQ(reader.ReadLine(line), 4);
}

TEST_F(InputSourceTest, LongLinesComeInPieces) {
    const fs::path path = m_temp.path() / "long.txt";
    // The 2000 characters come as 998 + 998 + 4. The first two pieces carry no "\n", which is how
    // a caller sees that the line goes on; the third ends it.
    WriteBytes(path, std::string(2000, 'x') + "\r\nnext\n");
    TextFileReader reader;
    ASSERT_EQ(reader.Open(path.string()), 1);
    std::string line;
    ASSERT_EQ(reader.ReadLine(line), 1);
    EXPECT_EQ(line, std::string(998, 'x'));
    ASSERT_EQ(reader.ReadLine(line), 1);
    EXPECT_EQ(line, std::string(998, 'x'));
    ASSERT_EQ(reader.ReadLine(line), 1);
    EXPECT_EQ(line, "xxxx\n");
    ASSERT_EQ(reader.ReadLine(line), 1);
    EXPECT_EQ(line, "next\n");
}

TEST_F(InputSourceTest, ALoneCarriageReturnStaysInTheLine) {
    const fs::path path = m_temp.path() / "cr.txt";
    // A CR is dropped only when an LF follows it directly. The one between a and b and the one at
    // the very end of the file have none, so both stay as text.
    WriteBytes(path, "a\rb\n\r");
    TextFileReader reader;
    ASSERT_EQ(reader.Open(path.string()), 1);
    std::string line;
    ASSERT_EQ(reader.ReadLine(line), 1);
    EXPECT_EQ(line, "a\rb\n");
    ASSERT_EQ(reader.ReadLine(line), 1);
    EXPECT_EQ(line, "\r");
}

TEST_F(InputSourceTest, MissingFilesDoNotOpen) {
    TextFileReader reader;
    std::string line;
    EXPECT_EQ(reader.ReadLine(line), 4);
    EXPECT_EQ(reader.Open((m_temp.path() / "none.txt").string()), 0);
    EXPECT_EQ(reader.ReadLine(line), 4);
}

TEST_F(InputSourceTest, TheSettingsFileIsTheUsersElseTheInstallCopy) {
    const ScopedTempPaths paths({.makeInstallDir = false, .makeDataDir = false});
    const PathSettings& settings = paths.Settings();

    TextFileReader reader;
    EXPECT_EQ(reader.OpenConfigFile(), 0);

    // The two settings files are spelled differently, VlxWin32.cfg in the install folder and
    // vlxwin32.cfg in the user's, which matters on a file system that tells case apart.
    WriteBytes(settings.installDir / "VlxWin32.cfg", "install\n");
    std::string line;
    ASSERT_EQ(reader.OpenConfigFile(), 1);
    ASSERT_EQ(reader.ReadLine(line), 1);
    EXPECT_EQ(line, "install\n");

    WriteBytes(settings.configDir / "vlxwin32.cfg", "user\n");
    // The reader still has the install copy open, with its end not yet reached. Opening again must
    // drop that file and start at the top of the user's, which wins while both exist.
    ASSERT_EQ(reader.OpenConfigFile(), 1);
    ASSERT_EQ(reader.ReadLine(line), 1);
    EXPECT_EQ(line, "user\n");
    EXPECT_EQ(ThePaths().SettingsFile(), settings.configDir / "vlxwin32.cfg");
}

}  // namespace
