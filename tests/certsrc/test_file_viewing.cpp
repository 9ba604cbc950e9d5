// The viewing buttons of the signing and verifying dialogs: which program
// each starts, with which one argument, through the launcher's roles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "certsrc/src/FileViewing.h"
#include "output/ReportViewers.h"
#include "platform/Paths.h"
#include "solar/SunForm.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Launcher.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"

namespace {

class FileViewingTest : public ::testing::Test {
protected:
    FileViewingTest() {
        SetWorkspace(&m_workspace);
        SetLauncher(&m_launcher);
        m_launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        m_launcher.SetRoleProgram(LaunchRole::ImageViewer, "viewer");
        // A reader that exists: the PDF reader must be there to be started.
        m_reader = (m_paths.path() / "reader").string();
        WriteBytes(m_reader, "#!/bin/sh\n");
        std::filesystem::permissions(m_reader, std::filesystem::perms(0755));
        m_workspace.SetPdfReaderPath(m_reader);
    }
    ~FileViewingTest() override {
        SetLauncher(nullptr);
        SetWorkspace(nullptr);
    }

    ScopedTempPaths m_paths;
    Workspace m_workspace;
    RecordingLauncher m_launcher;
    FakeMessageService m_messages;
    std::string m_reader;
};

TEST_F(FileViewingTest, EachButtonPicksItsProgramAndArgument) {
    struct Case {
        ViewButton button;
        const char* name;
        const char* viewerPath;
        const char* program;  // null: nothing starts
        const char* argument;
        bool wait;
    };
    const std::string reader = m_reader;
    const Case cases[] = {
        // "&View" of the confirmation: PDF reader, else the image viewer,
        // with the whole text (several names included).
        {ViewButton::kConfirmView, "/j/mainsht.pdf", "", "reader", "/j/mainsht.pdf", false},
        {ViewButton::kConfirmView, "/j/12345.tif", "", "viewer", "/j/12345.tif", true},
        {ViewButton::kConfirmView, "/j/A1.vlx", "", "viewer", "/j/A1.vlx", true},
        {ViewButton::kConfirmView, "/j/a.tif\n/j/b.vlx", "", "viewer", "/j/a.tif\n/j/b.vlx", true},
        // "&View" of the signing dialogs: the text editor for the rest.
        {ViewButton::kSignView, "/j/mainsht.pdf", "", "reader", "/j/mainsht.pdf", false},
        {ViewButton::kSignView, "/j/12345.tif", "", "viewer", "/j/12345.tif", true},
        {ViewButton::kSignView, "/j/A1.vlx", "", "editor", "/j/A1.vlx", false},
        {ViewButton::kSignView, "/j/X.PDF", "", "editor", "/j/X.PDF", false},
        {ViewButton::kSignFilesView, "/j/a.tif.pdf", "", "reader", "/j/a.tif.pdf", false},
        {ViewButton::kSignFilesView, "", "", nullptr, "", false},
        // The verify dialogs show the signed file of a signature.
        {ViewButton::kVerifyView, "/j/a.pdf", "", "reader", "/j/a.pdf", false},
        {ViewButton::kVerifyView, "/j/12345.tif.p7s", "", "viewer", "/j/12345.tif", true},
        {ViewButton::kVerifyView, "/j/A1.vlx.p7m", "", "editor", "/j/A1.vlx", false},
        {ViewButton::kVerifyFilesView, "/j/a.pdf", "  /opt/view  ", "/opt/view", "/j/a.pdf", false},
        {ViewButton::kVerifyFilesView, "/j/a.pdf", "  ", "reader", "/j/a.pdf", false},
    };
    for (const Case& c : cases) {
        m_launcher.m_calls.clear();
        const int16_t shown = ViewFile(c.button, c.name, c.viewerPath);
        const std::string what = std::string(c.name) + " " + std::to_string(int(c.button));
        if (!c.program) {
            EXPECT_EQ(shown, 0) << what;
            EXPECT_TRUE(m_launcher.m_calls.empty()) << what;
            continue;
        }
        EXPECT_EQ(shown, 1) << what;
        ASSERT_EQ(m_launcher.m_calls.size(), 1u) << what;
        const std::string program = std::string(c.program) == "reader" ? reader : c.program;
        EXPECT_EQ(m_launcher.m_calls[0].program, program) << what;
        EXPECT_EQ(m_launcher.m_calls[0].args, std::vector<std::string>{c.argument}) << what;
        EXPECT_EQ(m_launcher.m_calls[0].wait, c.wait) << what;
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(FileViewingTest, MissingProgramsAreTold) {
    // A reader path that names no program.
    m_workspace.SetPdfReaderPath(m_reader + ".gone");
    EXPECT_EQ(ViewFile(ViewButton::kSignView, "/j/a.pdf"), 0);
    // An image viewer that does not start.
    m_launcher.m_answer = false;
    EXPECT_EQ(ViewFile(ViewButton::kSignView, "/j/a.tif"), 0);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"The Acrobat Reader is not installed !", "Error"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
    EXPECT_EQ(m_messages.m_calls[1].caption, "Error");
}

// The dialogs hold names as the program's texts (Windows-1252); every
// program started gets the name the file has on disk (UTF-8), accented
// letters included.
TEST_F(FileViewingTest, EveryViewerGetsTheFileByItsNameOnDisk) {
    const std::string e = "\xE9";         // é in the program's texts
    const std::string onDisk = "\xC3\xA9"; // é in the file's name
    const struct {
        ViewButton button;
        std::string name;
        std::string viewerPath;
        std::string program;
        std::string argument;
    } cases[] = {
        {ViewButton::kConfirmView, "/j/Pelan " + e + ".pdf", "", "reader", "/j/Pelan " + onDisk + ".pdf"},
        {ViewButton::kSignView, "/j/Pelan " + e + ".tif", "", "viewer", "/j/Pelan " + onDisk + ".tif"},
        {ViewButton::kSignView, "/j/Ukur " + e + ".vlx", "", "editor", "/j/Ukur " + onDisk + ".vlx"},
        {ViewButton::kSignFilesView, "/j/Pelan " + e + ".pdf", "", "reader", "/j/Pelan " + onDisk + ".pdf"},
        {ViewButton::kVerifyView, "/j/Ukur " + e + ".pdf.p7m", "", "reader", "/j/Ukur " + onDisk + ".pdf"},
        {ViewButton::kVerifyView, "/j/Ukur " + e + ".tif.p7s", "", "viewer", "/j/Ukur " + onDisk + ".tif"},
        {ViewButton::kVerifyFilesView, "/j/Ukur " + e + ".pdf", "/opt/Lihat" + e, "/opt/Lihat" + onDisk,
         "/j/Ukur " + onDisk + ".pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        m_launcher.m_calls.clear();
        EXPECT_EQ(ViewFile(c.button, c.name, c.viewerPath), 1);
        ASSERT_EQ(m_launcher.m_calls.size(), 1u);
        EXPECT_EQ(m_launcher.m_calls[0].program, c.program == "reader" ? m_reader : c.program);
        EXPECT_EQ(m_launcher.m_calls[0].args, std::vector<std::string>{c.argument});
    }

    // The job's reports and sun observation form in a folder with an
    // accented name: the editor is handed files that are there.
    const std::filesystem::path folder = m_paths.path() / ("Pel" + onDisk);
    std::filesystem::create_directories(folder);
    for (const char* name : {"base.txt", "sun.txt", "mainsht.txt", "mainsht.pdf"}) WriteBytes(folder / name, "x\r\n");
    std::string core = *CorePath(folder);
    ASSERT_EQ(m_workspace.SetJobFolder(core), 1);
    m_launcher.m_calls.clear();
    ViewBaseReport();
    ShowSunForm();
    ViewMainSheet();
    ASSERT_EQ(m_launcher.m_calls.size(), 3u) << ::testing::PrintToString(m_messages.Texts());
    for (const LaunchCall& call : m_launcher.m_calls) {
        ASSERT_EQ(call.args.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(call.args[0])) << call.args[0];
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
}

}  // namespace
