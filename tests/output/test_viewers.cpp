// The text editor and the PDF reader get the file as one argument and are
// not waited for.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Launcher.h"
#include "output/ReportViewers.h"
#include "support/TempFolder.h"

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

// A viewer that fails after it started is told as one that fails at once,
// with the file's path; the status bar names the file in every case.
TEST_F(ViewerPrograms, AViewerThatFailsLaterIsToldWithTheFile) {
    FakeFrameService frame;
    m_ws.SetPdfReaderPath("/opt/reader");
    EXPECT_TRUE(ShowTextFile("/job/sun.txt"));
    EXPECT_EQ(frame.m_panes[0], "Showing /job/sun.txt");
    EXPECT_TRUE(ShowPdfFile("/job/MAINSHT.pdf"));
    EXPECT_EQ(frame.m_panes[0], "Showing /job/MAINSHT.pdf");
    EXPECT_TRUE(m_messages.m_calls.empty());
    ASSERT_EQ(m_launcher.m_calls.size(), 2u);
    for (const LaunchCall& call : m_launcher.m_calls) ASSERT_TRUE(call.failed);
    m_launcher.m_calls[0].failed(4);
    EXPECT_EQ(frame.m_panes[0], "Could not show /job/sun.txt");
    m_launcher.m_calls[1].failed(1);
    EXPECT_EQ(frame.m_panes[0], "Could not show /job/MAINSHT.pdf");
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{ViewerFailedText("xdg-open", "/job/sun.txt"),
                                        ViewerFailedText("/opt/reader", "/job/MAINSHT.pdf")}));
    for (const RecordedMessage& m : m_messages.m_calls) EXPECT_EQ(m.caption, "Warning");
    // At once: told the same, and the status bar says so.
    m_messages.m_calls.clear();
    m_launcher.m_answer = false;
    EXPECT_FALSE(ShowPdfFile("/job/MAINSHT.pdf"));
    EXPECT_EQ(frame.m_panes[0], "Could not show /job/MAINSHT.pdf");
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{ViewerFailedText("/opt/reader", "/job/MAINSHT.pdf")});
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

// As xdg-open does with no program for the file: it gives up with an
// error after a few seconds, long after the viewer counted as started.
TEST(ViewerProcesses, AnEditorThatFailsLaterIsToldWhenItEnds) {
    TempFolder folder;
    const std::filesystem::path editor = folder.path() / "slow-xdg-open";
    {
        std::ofstream script(editor);
        script << "#!/bin/sh\nsleep 1\nexit 4\n";
    }
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    ProcessLauncher launcher;
    launcher.SetStartGrace(std::chrono::milliseconds(100));
    SetLauncher(&launcher);
    Workspace ws;
    SetWorkspace(&ws);
    FakeMessageService messages;
    launcher.SetRoleProgram(LaunchRole::TextEditor, editor.string());
    const std::string path = "/tmp/vlx job/sun.txt";
    EXPECT_TRUE(ShowTextFile(path));
    EXPECT_TRUE(messages.m_calls.empty());
    for (int i = 0; i < 1000 && messages.m_calls.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        RunEndedWatches();
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ViewerFailedText(editor.string(), path)});
    SetWorkspace(nullptr);
    SetLauncher(nullptr);
}

}  // namespace
