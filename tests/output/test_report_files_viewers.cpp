// The report viewer commands with a recording launcher: what is started on
// which file, and the messages when a sheet is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/MapObj.h"
#include "output/ReportViewers.h"
#include "platform/FileSystem.h"
#include "platform/Launcher.h"
#include "test_output_fixture.h"

namespace fs = std::filesystem;

namespace {

// Stands a recording launcher and a map store in for the program's own, so a view command runs to
// its end without starting anything. A command works out the sheet's path from the workspace,
// tells the user if the sheet is missing, and otherwise hands the path to the text editor or the
// PDF reader. The two list commands write their file first. The tests then compare the launcher's
// recorded calls with the recorded messages.
class ReportViewers : public OutputTest {
protected:
    ReportViewers() {
        std::string path = (m_temp.path() / "a1.vlx").string();
        m_workspace.SetJobFolderFromPath(path);
        m_workspace.SetJobName("a1");
        m_workspace.SetJK(0);
        // A fixed name, so that the results do not depend on the editor of the machine.
        m_launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        // The program now points at members of this fixture, which is why the destructor has to
        // take them out again.
        SetLauncher(&m_launcher);
        SetMapObj(&m_store);
    }
    // The body of a destructor runs before the members are destroyed, so the global pointers are
    // cleared while the launcher and the store still exist.
    ~ReportViewers() override {
        SetMapObj(nullptr);
        SetLauncher(nullptr);
    }

    // Writes one byte, so the file counts as present and its old contents can be recognised later.
    // The unnamed stream closes the file at the end of the statement.
    void Touch(const std::string& name) { std::ofstream(PathOf(name)) << "x"; }

    RecordingLauncher m_launcher;
    MapObj m_store;
};

// A row shared by three tests. The command is used for the trace alone, and said has a different
// meaning in each: the whole message, null, or the program's name.
struct ViewerCase {
    const char* command;
    // Takes no arguments: the job folder and JK are read from the workspace, so both must be set
    // before the call.
    int16_t (*view)();
    int16_t jk;
    const char* file;
    const char* said;  // the message, or the viewer program named in it
};

// Main sheet and other sheets have different texts, and the text is the same for both forms of a
// sheet. The caption is "Info", unlike the "Warning" given when something fails.
TEST_F(ReportViewers, MissingSheetsAreToldAndNothingIsStarted) {
    const ViewerCase cases[] = {
        {"main sheet", ViewMainSheet, 0, "mainsht.txt", "The Main Sheet Is Not Generated Yet !"},
        {"main sheet pdf", ViewMainSheet, 1, "mainsht.pdf",
         "The Main Sheet Is Not Generated Yet !"},
        {"sub sheet", ViewSubSheet, 0, "subsht.txt", "This Sheet Is Not Generated Yet !"},
        {"sub sheet pdf", ViewSubSheet, 1, "subsht.pdf", "This Sheet Is Not Generated Yet !"},
        {"base", ViewBaseReport, 0, "base.txt", "This Sheet Is Not Generated Yet !"},
    };
    for (const ViewerCase& c : cases) {
        SCOPED_TRACE(c.command);
        m_messages.m_calls.clear();
        m_workspace.SetJK(c.jk);
        EXPECT_EQ(c.view(), 0);
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, c.said);
        EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
        // The path is kept in the workspace even though no such file was found.
        EXPECT_EQ(m_workspace.GetLastOutputFile(), PathOf(c.file).string());
    }
    // Checked once after the loop, because the launcher's calls are not cleared between rows.
    EXPECT_TRUE(m_launcher.m_calls.empty());
}

TEST_F(ReportViewers, TextSheetsOpenInTheEditorWithThePathAsOneArgument) {
    // A folder with a blank and a quote reaches the editor untouched.
    const fs::path folder = m_temp.path() / "my job's; folder";
    fs::create_directories(folder);
    std::string path = (folder / "a1.vlx").string();
    m_workspace.SetJobFolderFromPath(path);
    // Written in capitals, while the table of names has mainsht.txt; the argument checked below
    // must carry the spelling on the disk.
    std::ofstream(folder / "MAINSHT.TXT") << "x";
    std::ofstream(folder / "base.txt") << "x";
    EXPECT_EQ(ViewMainSheet(), 1);
    EXPECT_EQ(ViewBaseReport(), 1);
    ASSERT_EQ(m_launcher.m_calls.size(), 2u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "editor");
    // A single element: the path is not cut at its blank and the quote and semicolon are not
    // escaped, as would be needed if it went through a shell.
    EXPECT_EQ(m_launcher.m_calls[0].args, std::vector<std::string>{(folder / "MAINSHT.TXT").string()});
    // The command returns without waiting for the editor to be closed.
    EXPECT_FALSE(m_launcher.m_calls[0].wait);
    EXPECT_EQ(m_launcher.m_calls[1].args, std::vector<std::string>{(folder / "base.txt").string()});
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// With JK 1 the program comes from the workspace's reader path and not from the editor role set in
// the fixture.
TEST_F(ReportViewers, PdfSheetsOpenInTheReaderOfTheWorkspace) {
    m_workspace.SetJK(1);
    m_workspace.SetPdfReaderPath("/opt/reader/bin/reader");
    Touch("subsht.pdf");
    EXPECT_EQ(ViewSubSheet(), 1);
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "/opt/reader/bin/reader");
    EXPECT_EQ(m_launcher.m_calls[0].args, std::vector<std::string>{PathOf("subsht.pdf").string()});
}

// The warning names the sheet written, so that it can be opened by hand.
TEST_F(ReportViewers, NoReaderFoundGivesTheWarningWithTheFile) {
    m_workspace.SetJK(1);
    // A reader that cannot be found, so the command is left without a program to start.
    m_launcher.SetRoleProgram(LaunchRole::PdfReader, "no-such-reader-program-here");
    const char* oldPath = std::getenv("PATH");
    // Copied into a string at once, since the pointer from getenv need not survive the setenv
    // below. A null is caught first, because a string cannot be built from it.
    const std::string saved = oldPath ? oldPath : "";
    // The search path is narrowed to the temporary folder, so that a reader installed on the
    // machine is not picked up.
    setenv("PATH", m_temp.path().c_str(), 1);
    Touch("mainsht.pdf");
    // The answer is held and PATH put back before anything is checked: a fatal assertion returns
    // at once and would leave the changed PATH to later tests.
    const int16_t result = ViewMainSheet();
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text,
              "The system not able to locate the Report Reader !\nPlease goto WorkSpace to "
              "locate the path for Report Reader \nor install from VLXWIN32V2.0 CD !\n\n"
              "The report is kept as " + PathOf("mainsht.pdf").string() + " !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_TRUE(m_launcher.m_calls.empty());
}

// No file is put in place first: the command writes lines.txt itself and then shows it.
TEST_F(ReportViewers, AllLinesWritesTheListAndShowsIt) {
    Job();
    EXPECT_EQ(ViewAllLines(), 1);
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].args, std::vector<std::string>{PathOf("lines.txt").string()});
    EXPECT_TRUE(Contains(ReadBytes(PathOf("lines.txt")), "DATA INPUT FILE"));
    // The report has been closed by the time the command returns, so output goes to the screen
    // again.
    EXPECT_EQ(dynamic_cast<ReportDevice*>(&theOutputDevice()), nullptr);
}

// The failed write ends the command before the viewer is reached. The one message is the "Warning"
// of the writer, with no second one about a missing sheet.
TEST_F(ReportViewers, AllLinesThatCannotBeWrittenShowsNothing) {
    std::string path = (m_temp.path() / "missing" / "a1.vlx").string();
    m_workspace.SetJobFolderFromPath(path);
    EXPECT_EQ(ViewAllLines(), 0);
    EXPECT_TRUE(m_launcher.m_calls.empty());
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
}

TEST_F(ReportViewers, CoordinatesWritesTheListAndFindsItInAnyCase) {
    Job();
    EXPECT_EQ(ViewCoordinates(), 1);
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].args, std::vector<std::string>{PathOf("coord.txt").string()});
    // The list commands record their file in the workspace just as the sheet commands do.
    EXPECT_EQ(m_workspace.GetLastOutputFile(), PathOf("coord.txt").string());
}

// The list commands write their file before showing it: one that cannot
// be written (a disk that fills) or made (a folder gone) is named, and the
// old list is not shown in its place.
TEST_F(ReportViewers, ListsNotWrittenAreNamedAndTheOldOneIsNotShown) {
    Job();
    const ViewerCase cases[] = {
        {"coordinates", ViewCoordinates, 0, "coord.txt", nullptr},
        {"all line", ViewAllLines, 0, "lines.txt", nullptr},
    };
    for (const ViewerCase& c : cases) {
        SCOPED_TRACE(c.command);
        // Puts an old list in place. If the command ignored the failed write, it would find this
        // file and show it.
        Touch(c.file);
        m_messages.m_calls.clear();
        m_launcher.m_calls.clear();
        {
            // The inner block ends the failure before the next part, so that the missing folder is
            // then the sole cause.
            FailingFileOps ops;
            ops.failWriteNumber = 1;
            const ScopedFileOps useOps(&ops);
            EXPECT_EQ(c.view(), 0);
        }
        EXPECT_TRUE(m_launcher.m_calls.empty());
        // Still the byte from Touch: a failed write does not damage the list from before.
        EXPECT_EQ(ReadBytes(PathOf(c.file)), "x");
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_TRUE(Contains(m_messages.m_calls[0].text, "The file " + PathOf(c.file).string() +
                                                             " could not be written"))
            << m_messages.m_calls[0].text;

        // The job folder gone: nothing is shown either.
        std::string gone = (m_temp.path() / "missing" / "a1.vlx").string();
        m_workspace.SetJobFolderFromPath(gone);
        m_launcher.m_calls.clear();
        EXPECT_EQ(c.view(), 0);
        EXPECT_TRUE(m_launcher.m_calls.empty());
        std::string here = (m_temp.path() / "a1.vlx").string();
        // Back to the real folder, or the next row would start in the missing one.
        m_workspace.SetJobFolderFromPath(here);
    }
}

// A viewer that cannot be started, or fails at once, is named to the user
// with the file, and the file stays where it was written.
TEST_F(ReportViewers, ViewerThatCannotShowTheFileIsNamedWithTheFile) {
    // Needed by the two list commands, which write their files before the launcher is asked.
    Job();
    m_workspace.SetPdfReaderPath("/opt/reader/bin/reader");
    // Three sheets are put in place by hand because their commands just show what is there. The
    // coordinates and line lists are left out, as their commands make them.
    Touch("mainsht.txt");
    Touch("subsht.pdf");
    Touch("base.txt");
    const ViewerCase cases[] = {
        {"coordinates", ViewCoordinates, 0, "coord.txt", "editor"},
        {"all line", ViewAllLines, 0, "lines.txt", "editor"},
        {"main sheet", ViewMainSheet, 0, "mainsht.txt", "editor"},
        {"sub sheet pdf", ViewSubSheet, 1, "subsht.pdf", "/opt/reader/bin/reader"},
        {"base", ViewBaseReport, 0, "base.txt", "editor"},
    };
    // From here the launcher records each call but answers that the program could not be started.
    m_launcher.m_answer = false;
    for (const ViewerCase& c : cases) {
        SCOPED_TRACE(c.command);
        m_messages.m_calls.clear();
        m_launcher.m_calls.clear();
        m_workspace.SetJK(c.jk);
        EXPECT_EQ(c.view(), 0);
        // One attempt and no second program: the failure goes straight to the user.
        ASSERT_EQ(m_launcher.m_calls.size(), 1u);
        EXPECT_EQ(m_launcher.m_calls[0].program, c.said);
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        const std::string path = PathOf(c.file).string();
        EXPECT_EQ(m_messages.m_calls[0].text, "The program " + std::string(c.said) +
                                                  " could not show the file\n" + path +
                                                  " !\nThe file is kept there.");
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        // The failed viewer must not cost the user the file, whether it was put there by Touch or
        // written by the command.
        EXPECT_FALSE(ReadBytes(path).empty());
    }
}

}  // namespace
