// The main frame's route-list and sheet-viewer commands: the route kind
// handed to the dialog, and the file and program each viewer starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Launcher.h"
#include "shell/SheetCommands.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the route-list and sheet-viewer commands by id against a real workspace and recording
// fakes. The fixture hands the workspace, the launcher and the frame service to global setters,
// because the commands take no argument but their id and find their state that way. Each test then
// puts sheets in the job folder, sets JK where it matters, runs a command, and reads back what was
// recorded: the frame calls, the program with its arguments, or the message. The temp folder
// doubles as the job folder, so a sheet written there is one the viewers can find.
class SheetCommandsTest : public ::testing::Test {
protected:
    SheetCommandsTest() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_workspace.SetJobOpenFlag(1);
        std::string path = (m_temp.path() / "a1.vlx").string();
        // The folder is taken from the path of a job file that is never created; only its parent
        // folder matters to the viewers.
        m_workspace.SetJobFolderFromPath(path);
        m_workspace.SetJobName("a1");
        m_workspace.SetPdfReaderPath("/opt/reader");
        m_launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        SetLauncher(&m_launcher);
        SetFrameService(&m_frame);
    }
    ~SheetCommandsTest() override {
        // The pointers are cleared in the destructor body, before the members they point at are
        // destroyed.
        SetFrameService(nullptr);
        SetLauncher(nullptr);
        SetWorkspace(nullptr);
    }

    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next command looks for it.
    void Touch(const std::string& name) { std::ofstream(m_temp.path() / name) << "x"; }

    TempFolder m_temp;
    Workspace m_workspace;
    FakeFrameService m_frame;
    FakeMessageService m_messages;
    RecordingLauncher m_launcher;
};

TEST_F(SheetCommandsTest, RouteListsHandTheirKindToTheDialog) {
    const struct {
        int id;
        int16_t kind;
    } cases[] = {{7015, 220}, {7016, 230}, {7193, 231}, {7017, 200},
                 {7018, 210}, {7019, 250}, {7271, 9}};
    // A command added to the table without a case here fails the test at this line.
    ASSERT_EQ(RouteListCommandTable().size(), std::size(cases));
    std::vector<int> shownWith;
    // Reads the kind while the dialog is being opened, so setting it only afterwards would be
    // noticed.
    m_frame.m_onRouteListDialog = [&] { shownWith.push_back(m_frame.GetCurrentRouteKind()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        m_frame.m_calls.clear();
        ASSERT_TRUE(RunRouteListCommand(c.id));
        ASSERT_EQ(m_frame.m_calls.size(), 2u);
        EXPECT_EQ(m_frame.m_calls[0].kind, RecordedFrameCall::Kind::RouteKind);
        EXPECT_EQ(m_frame.m_calls[1].kind, RecordedFrameCall::Kind::RouteListDialog);
        EXPECT_EQ(m_frame.m_calls[1].value, c.kind);
        // The kinds all differ, so an entry left from the previous command, say 220 when 7016
        // expects 230, cannot pass.
        EXPECT_EQ(shownWith.back(), c.kind);
    }
    // 7184 is a sheet viewer's id, which the route-list runner must turn down.
    EXPECT_FALSE(RunRouteListCommand(7184));
}

TEST_F(SheetCommandsTest, ViewersOpenTheirSheetByJKOrAsText) {
    const struct {
        int id;
        int16_t code;
        int16_t jk;
        const char* file;
        const char* program;
    } cases[] = {
        {7184, 8, 1, "Trav.pdf", "/opt/reader"},
        {7184, 8, 0, "Trav.txt", "editor"},
        {7185, 9, 1, "DirectLn.pdf", "/opt/reader"},
        {7186, 11, 0, "ML.txt", "editor"},
        {7187, 12, 1, "Lot.pdf", "/opt/reader"},
        {7188, 13, 0, "ConnLn.txt", "editor"},
        {7345, 300, 1, "refix.txt", "editor"},
        {7360, 10, 1, "SL.txt", "editor"},
    };
    // Seven commands against eight rows: 7184 appears twice, once for each JK value.
    ASSERT_EQ(SheetViewerCommandTable().size(), 7u);
    m_workspace.SetRegionMode(kRegion21);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bool listed = false;
        for (const SheetViewerCommandEntry& entry : SheetViewerCommandTable())
            if (entry.id == c.id) {
                listed = true;
                EXPECT_EQ(entry.reportCode, c.code);
                EXPECT_EQ(entry.form, c.id == 7345 || c.id == 7360 ? SheetForm::TextOnly
                                                                  : SheetForm::ByJK);
            }
        // Without this flag an id absent from the table would skip the checks in the loop
        // unnoticed.
        EXPECT_TRUE(listed);
        m_workspace.SetJK(c.jk);
        m_launcher.m_calls.clear();
        m_messages.m_calls.clear();
        // The first run finds no sheet: the command still counts as handled, but it only shows the
        // message.
        ASSERT_TRUE(RunSheetViewerCommand(c.id));
        EXPECT_TRUE(m_launcher.m_calls.empty());
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"This Sheet Is Not Generated Yet !"});
        Touch(c.file);
        ASSERT_TRUE(RunSheetViewerCommand(c.id));
        ASSERT_EQ(m_launcher.m_calls.size(), 1u);
        EXPECT_EQ(m_launcher.m_calls[0].program, c.program);
        EXPECT_EQ(m_launcher.m_calls[0].args,
                  std::vector<std::string>{(m_temp.path() / c.file).string()});
        // Leaves the folder without sheets, so the next row's first run finds none again.
        fs::remove(m_temp.path() / c.file);
    }
}

TEST_F(SheetCommandsTest, JK0OpensTheTextSheetEvenWhenThePdfExists) {
    Touch("Trav.pdf");
    Touch("Trav.txt");
    // With both sheets present, only JK can decide between them.
    m_workspace.SetJK(0);
    ASSERT_TRUE(RunSheetViewerCommand(7184));
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].args[0], (m_temp.path() / "Trav.txt").string());
}

TEST_F(SheetCommandsTest, PdfWithoutAReaderWarnsAndStartsNothing) {
    m_workspace.SetPdfReaderPath("");
    m_launcher.SetRoleProgram(LaunchRole::PdfReader, "no-such-reader-program-here");
    Touch("Lot.pdf");
    m_workspace.SetJK(1);
    // No reader on the search path.
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    // Points the search path at a folder that was never made, so a reader installed on the machine
    // cannot be found.
    setenv("PATH", (m_temp.path() / "empty").c_str(), 1);
    RunSheetViewerCommand(7187);
    // Restored before the checks, since a failing ASSERT leaves the test at once.
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_TRUE(m_launcher.m_calls.empty());
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    // A search from position 0 that must return 0 means the text starts with this sentence; what
    // follows is left open.
    EXPECT_EQ(m_messages.m_calls[0].text.rfind("The system not able to locate the Report Reader !", 0),
              0u);
}

TEST_F(SheetCommandsTest, CommandsNeedAnOpenJob) {
    EXPECT_TRUE(IsSheetCommandEnabled());
    m_workspace.SetJobOpenFlag(0);
    EXPECT_FALSE(IsSheetCommandEnabled());
}

}  // namespace
