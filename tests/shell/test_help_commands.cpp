// The hand-overs to outside programs: the on-line help, the read-me in the
// word processor (found, browsed for, or cancelled), the certificate
// manager, and View > VARLO's submission files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/ui/EntryMenus.h"
#include "job_commands_fixture.h"
#include "output/ReportViewers.h"
#include "platform/Launcher.h"
#include "shell/HelpCommands.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// An executable script standing in for a program found in PATH.
void WriteProgram(const fs::path& path) {
    WriteBytes(path, "#!/bin/sh\n");
    fs::permissions(path, fs::perms::owner_all);
}

class HelpCommandsTest : public ShellTest {
protected:
    HelpCommandsTest() { SetLauncher(&m_launcher); }
    ~HelpCommandsTest() override { SetLauncher(nullptr); }

    fs::path Install() const { return ThePaths().InstallDir(); }

    RecordingLauncher m_launcher;
    FakeFileDialogService m_files;
};

}  // namespace

TEST_F(HelpCommandsTest, OnlineHelpOpensTheUserGuidePageAndTheCertificateManagerStarts) {
    // The user guide page the build installs; without a browser set, the
    // help viewer role opens it.
    fs::create_directories(Install() / "help");
    WriteBytes(Install() / "help" / "user-guide.html", "<html></html>");
    OnOnlineHelp();
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "xdg-open");
    EXPECT_EQ(m_launcher.m_calls[0].args,
              std::vector<std::string>{(Install() / "help" / "user-guide.html").string()});
    EXPECT_FALSE(m_launcher.m_calls[0].wait);
    // The frame's browser takes it instead.
    std::vector<fs::path> opened;
    SetHelpPageOpener([&](const fs::path& page) {
        opened.push_back(page);
        return true;
    });
    m_launcher.m_calls.clear();
    OnOnlineHelp();
    SetHelpPageOpener(nullptr);
    EXPECT_EQ(opened, std::vector<fs::path>{Install() / "help" / "user-guide.html"});
    EXPECT_TRUE(m_launcher.m_calls.empty());

    // No certificate manager is set: nothing starts, and the certificate
    // file dialog, cancelled, leads to nothing said.
    m_launcher.m_calls.clear();
    OnInstallCertificate();
    EXPECT_TRUE(m_launcher.m_calls.empty());
    m_launcher.SetRoleProgram(LaunchRole::CertificateManager, "/opt/certs/manager");
    OnInstallCertificate();
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "/opt/certs/manager");
    EXPECT_TRUE(m_launcher.m_calls[0].args.empty());

    // A certificate manager that does not start is not reported.
    m_launcher.m_answer = false;
    OnInstallCertificate();
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// Without a browser the user is told, as for a report without a viewer,
// which file the user guide is: when the browser role cannot start, and
// when the frame's browser refuses the page and the role cannot either.
TEST_F(HelpCommandsTest, OnlineHelpWithoutABrowserSaysWhichFileItIs) {
    fs::create_directories(Install() / "help");
    const fs::path page = Install() / "help" / "user-guide.html";
    WriteBytes(page, "<html></html>");
    const std::string warning = ViewerFailedText("xdg-open", page.string());
    EXPECT_NE(warning.find(page.string()), std::string::npos);

    m_launcher.m_answer = false;
    OnOnlineHelp();
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, warning);
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");

    std::vector<fs::path> offered;
    SetHelpPageOpener([&](const fs::path& shown) {
        offered.push_back(shown);
        return false;
    });
    m_messages.m_calls.clear();
    m_launcher.m_calls.clear();
    OnOnlineHelp();
    SetHelpPageOpener(nullptr);
    EXPECT_EQ(offered, std::vector<fs::path>{page});
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "xdg-open");
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, warning);
}

TEST_F(HelpCommandsTest, DocumentsNotInstalledAreNamedAndNothingStarts) {
    const fs::path writer = m_temp.path() / "writer";
    WriteProgram(writer);
    m_launcher.SetRoleProgram(LaunchRole::WordProcessor, writer.string());
    const struct {
        const char* name;
        void (*command)();
        const char* document;
    } cases[] = {{"on line", OnOnlineHelp, "help/user-guide.html"}, {"about", OnReadMe, "readmeV16.doc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.m_calls.clear();
        c.command();
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text,
                  (Install() / c.document).string() + " Not Found !\nPlease copy the file !");
        EXPECT_EQ(m_messages.m_calls[0].caption, "Error");
        EXPECT_TRUE(m_launcher.m_calls.empty());
        EXPECT_TRUE(m_files.m_requests.empty());

        // A folder of that name is no document either.
        fs::create_directories(Install() / c.document);
        m_messages.m_calls.clear();
        c.command();
        EXPECT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_TRUE(m_launcher.m_calls.empty());
    }
}

TEST_F(HelpCommandsTest, ReadMeWithTheWordProcessorFound) {
    WriteBytes(Install() / "readmeV16.doc", "doc");
    const fs::path program = m_temp.path() / "office suite" / "writer";
    WriteProgram(program);
    m_launcher.SetRoleProgram(LaunchRole::WordProcessor, program.string());
    OnReadMe();
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_TRUE(m_files.m_requests.empty());
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, program.string());
    // One argument, blanks and all, with no quotes added.
    EXPECT_EQ(m_launcher.m_calls[0].args,
              std::vector<std::string>{(Install() / "readmeV16.doc").string()});
}

TEST_F(HelpCommandsTest, ReadMeWithTheWordProcessorMissingThenBrowsedOrCancelled) {
    WriteBytes(Install() / "readmeV16.doc", "doc");
    m_launcher.SetRoleProgram(LaunchRole::WordProcessor, (m_temp.path() / "no writer").string());
    const std::string kNotFound =
        "Directory For Microsoft Word Not Found !\nSystem is searching for WinWord.exe\nPlease "
        "locate the file yourself !";

    // Browsed: that program serves this one start.
    m_files.m_answers.push_back("/opt/my office/winword.exe");
    OnReadMe();
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, kNotFound);
    EXPECT_EQ(m_messages.m_calls[0].caption, "Error");
    ASSERT_EQ(m_files.m_requests.size(), 1u);
    EXPECT_EQ(m_files.m_requests[0].fileName, "winword.exe");
    EXPECT_EQ(m_files.m_requests[0].filter, "*.exe|*.exe||");
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "/opt/my office/winword.exe");
    EXPECT_EQ(m_launcher.m_calls[0].args,
              std::vector<std::string>{(Install() / "readmeV16.doc").string()});
    EXPECT_EQ(m_launcher.RoleProgram(LaunchRole::WordProcessor), (m_temp.path() / "no writer").string());

    // Cancelled: where the document lies, under the program's caption.
    m_messages.m_calls.clear();
    m_launcher.m_calls.clear();
    OnReadMe();
    ASSERT_EQ(m_messages.m_calls.size(), 2u);
    EXPECT_EQ(m_messages.m_calls[0].text, kNotFound);
    EXPECT_EQ(m_messages.m_calls[1].text, "The Help file is located in " +
                                              (Install() / "readmeV16.doc").string() +
                                              " !\nPlease refer to this file later !");
    EXPECT_EQ(m_messages.m_calls[1].caption, "");
    EXPECT_TRUE(m_launcher.m_calls.empty());
}

TEST_F(HelpCommandsTest, ReadMeLooksTheDefaultWordProcessorUpInPath) {
    WriteBytes(Install() / "readmeV16.doc", "doc");
    const fs::path bin = m_temp.path() / "bin";
    WriteProgram(bin / "xdg-open");
    const char* saved = std::getenv("PATH");
    const std::string savedPath = saved ? saved : "";
    setenv("PATH", bin.c_str(), 1);
    OnReadMe();
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "xdg-open");
}

// ---- View > VARLO -----------------------------------------------------------

class VarloViewerTest : public JobCommandsTest {
protected:
    VarloViewerTest() {
        SetLauncher(&m_launcher);
        NewSavedJob("lot7");
        m_messages.m_calls.clear();
    }
    ~VarloViewerTest() override { SetLauncher(nullptr); }
    fs::path Varlo() const { return Data() / "lot7" / "VARLO"; }

    RecordingLauncher m_launcher;
};

TEST_F(VarloViewerTest, EachFileInTheEditorOrNotGeneratedYet) {
    const struct {
        int id;
        const char* written;  // as a Windows program may have written it
    } cases[] = {{kCmdVarloFileJob, "lot7.job"},      {kCmdVarloFileFieldBook, "lot7.BKL"},
                 {kCmdVarloFileLot, "lot7.lot"},      {kCmdVarloFileBoundary, "lot7.BDY"},
                 {kCmdVarloFileLine, "lot7.NCP"},     {kCmdVarloFileRoute, "lot7.tps"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        m_messages.m_calls.clear();
        m_launcher.m_calls.clear();
        EXPECT_TRUE(JobCommands::OnViewVarloFile(c.id));
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"VARLO FILE Is Not Generated Yet !"});
        EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
        EXPECT_TRUE(m_launcher.m_calls.empty());

        WriteBytes(Varlo() / c.written, "x");
        m_messages.m_calls.clear();
        EXPECT_TRUE(JobCommands::OnViewVarloFile(c.id));
        EXPECT_TRUE(m_messages.m_calls.empty());
        ASSERT_EQ(m_launcher.m_calls.size(), 1u);
        EXPECT_EQ(m_launcher.m_calls[0].args, std::vector<std::string>{(Varlo() / c.written).string()});
    }
    EXPECT_FALSE(JobCommands::OnViewVarloFile(kCmdVarloFileJob - 1));

    // A folder in the file's place is no file to show.
    m_messages.m_calls.clear();
    fs::remove(Varlo() / "lot7.tps");
    fs::create_directories(Varlo() / "lot7.tps");
    JobCommands::OnViewVarloFile(kCmdVarloFileRoute);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"VARLO FILE Is Not Generated Yet !"});
}

// An editor that cannot show the file, at once or later (xdg-open with no
// program for it), is told with the file's path.
TEST_F(VarloViewerTest, AnEditorThatFailsIsToldWithTheFile) {
    const fs::path file = Varlo() / "lot7.JOB";
    WriteBytes(file, "x");
    EXPECT_TRUE(JobCommands::OnViewVarloFile(kCmdVarloFileJob));
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_TRUE(m_messages.m_calls.empty());
    ASSERT_TRUE(m_launcher.m_calls[0].failed);
    m_launcher.m_calls[0].failed(4);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{ViewerFailedText("xdg-open", file.string())});
    m_messages.m_calls.clear();
    m_launcher.m_answer = false;
    EXPECT_TRUE(JobCommands::OnViewVarloFile(kCmdVarloFileJob));
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{ViewerFailedText("xdg-open", file.string())});
}
