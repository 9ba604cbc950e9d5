// The text editor and the PDF reader get the file as one argument and are
// not waited for.

#include <gtest/gtest.h>

#include <chrono>

#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Launcher.h"
#include "output/ReportViewers.h"

namespace {

class ViewerPrograms : public ::testing::Test {
protected:
    ViewerPrograms() {
        SetLauncher(&m_launcher);
        SetWorkspace(&m_ws);
    }
    ~ViewerPrograms() override {
        SetWorkspace(nullptr);
        SetLauncher(nullptr);
    }
    RecordingLauncher m_launcher;
    Workspace m_ws;
    FakeMessageService m_messages;
};

TEST_F(ViewerPrograms, PathWithBlanksAndQuotesIsOneArgumentAndNothingWaits) {
    const std::string text = "/home/s u/job 1/comp \"a\"; rm x.txt";
    EXPECT_TRUE(ShowTextFile(text));
    m_ws.SetPdfReaderPath("/opt/my reader/bin/reader");
    const std::string pdf = "/home/s u/job 1/MAINSHT 2.pdf";
    EXPECT_TRUE(ShowPdfFile(pdf));
    ASSERT_EQ(m_launcher.m_calls.size(), 2u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "xdg-open");
    EXPECT_EQ(m_launcher.m_calls[0].args, std::vector<std::string>{text});
    EXPECT_FALSE(m_launcher.m_calls[0].wait);
    EXPECT_EQ(m_launcher.m_calls[1].program, "/opt/my reader/bin/reader");
    EXPECT_EQ(m_launcher.m_calls[1].args, std::vector<std::string>{pdf});
    EXPECT_FALSE(m_launcher.m_calls[1].wait);
}

TEST_F(ViewerPrograms, EditorOfTheRoleAndNoReaderWithoutAPath) {
    m_launcher.SetRoleProgram(LaunchRole::TextEditor, "mousepad");
    EXPECT_TRUE(ShowTextFile("a.txt"));
    EXPECT_EQ(m_launcher.m_calls.back().program, "mousepad");
    EXPECT_FALSE(ShowPdfFile("a.pdf"));
    EXPECT_EQ(m_launcher.m_calls.size(), 1u);
    // A viewer that cannot be started answers false and names itself and
    // the file.
    m_launcher.m_answer = false;
    EXPECT_FALSE(ShowTextFile("a.txt"));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{
                                      "The program mousepad could not show the file\na.txt !\n"
                                      "The file is kept there."});
}

// Real programs: one that cannot be found and one that ends with a failure
// at once (as xdg-open does with nothing to open the file) are both told;
// one that runs on counts as started.
TEST(ViewerProcesses, EditorThatFailsAtOnceIsTold) {
    ProcessLauncher launcher;
    SetLauncher(&launcher);
    Workspace ws;
    SetWorkspace(&ws);
    FakeMessageService messages;
    struct Case {
        const char* editor;
        bool shown;
    };
    for (const Case& c : {Case{"vlx-no-such-editor-anywhere", false}, Case{"/bin/false", false},
                          Case{"/bin/true", true}}) {
        SCOPED_TRACE(c.editor);
        messages.m_calls.clear();
        launcher.SetRoleProgram(LaunchRole::TextEditor, c.editor);
        EXPECT_EQ(ShowTextFile("/tmp/vlx-report.txt"), c.shown);
        EXPECT_EQ(messages.m_calls.size(), c.shown ? 0u : 1u);
    }
    launcher.SetStartGrace(std::chrono::milliseconds(0));
    launcher.SetRoleProgram(LaunchRole::TextEditor, "/bin/sleep");
    messages.m_calls.clear();
    EXPECT_TRUE(ShowTextFile("1"));
    EXPECT_TRUE(messages.m_calls.empty());
    SetWorkspace(nullptr);
    SetLauncher(nullptr);
}

}  // namespace
