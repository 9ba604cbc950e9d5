// Help > On Line, the read-me and View > VARLO on the sample job, from the
// menus as a new user meets them, with the boxes the user sees.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/ui/EntryMenus.h"
#include "gui/entry_windows.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/qt/QtMessageService.h"
#include "shell/HelpCommands.h"
#include "shell/MainFrame.h"
#include "shell/Menus.h"
#include "shell/WindowKinds.h"
#include "support/TestFiles.h"

namespace {

QAction* EnabledAction(CMainFrame& frame, int id, const char* text) {
    frame.UpdateCommandStates();
    QAction* action = frame.MenuAction(id);
    EXPECT_NE(action, nullptr) << id;
    if (!action) return nullptr;
    EXPECT_TRUE(action->isEnabled()) << id;
    EXPECT_EQ(action->text(), QString::fromLatin1(text));
    return action;
}

// Runs `command` with the real boxes; each box that comes up is checked
// against `expected` (caption, text), pictured as `shot`, and closed.
void WithRealBoxes(CMainFrame& frame, const std::function<void()>& command,
                   const std::vector<std::pair<std::string, std::string>>& expected,
                   const char* shot) {
    QtMessageService boxes(&frame);
    MessageService* before = &Messages();
    SetMessageService(&boxes);
    size_t seen = 0;
    std::function<void(QDialog&)> check;
    std::vector<std::unique_ptr<ModalScript>> scripts;
    check = [&](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        if (seen < expected.size()) {
            EXPECT_EQ(box.windowTitle().toStdString(), expected[seen].first);
            EXPECT_EQ(box.text().toStdString(), expected[seen].second);
            if (seen == 0) SaveShotAs(box.grab(), shot);
        }
        ++seen;
        if (seen < expected.size()) scripts.push_back(std::make_unique<ModalScript>(check));
        box.buttons().first()->click();
    };
    scripts.push_back(std::make_unique<ModalScript>(check));
    command();
    EXPECT_EQ(seen, expected.size());
    SetMessageService(before);
}

// The install folder here is the build's staged one: documents a test
// writes there go again when it ends.
class InstalledForTheTest {
public:
    void Write(const std::filesystem::path& path, const std::string& bytes) {
        WriteBytes(path, bytes);
        m_paths.push_back(path);
    }
    ~InstalledForTheTest() {
        std::error_code ec;
        for (const auto& path : m_paths) std::filesystem::remove(path, ec);
    }

private:
    std::vector<std::filesystem::path> m_paths;
};

}  // namespace

TEST(HelpVarloCommands, SampleJobHelpReadMeAndSubmissionFiles) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        FakeMessageService messages;
        RecordingLauncher launcher;
        SetLauncher(&launcher);
        FakeFileDialogService files;  // the browse is cancelled
        InstalledForTheTest installed;

        // Help > On Line: the user guide page the build made, in the
        // browser (here a recording one); the page has the guide's text.
        const std::filesystem::path page = ThePaths().InstallDir() / "help" / "user-guide.html";
        ASSERT_TRUE(std::filesystem::exists(page)) << page;
        EXPECT_NE(ReadFileBytes(page).find("<h2 id=\"the-drawing-window\">The drawing window</h2>"), std::string::npos);
        std::vector<std::filesystem::path> opened;
        SetHelpPageOpener([&](const std::filesystem::path& shown) {
            opened.push_back(shown);
            return true;
        });
        QAction* help = EnabledAction(frame, kCmdHelpOnLine, "&On Line");
        ASSERT_NE(help, nullptr);
        help->trigger();
        EXPECT_EQ(opened, std::vector<std::filesystem::path>{page});
        EXPECT_TRUE(launcher.m_calls.empty());

        // An install without it: the user is told where it belongs, and no
        // browser opens.
        const std::filesystem::path folder = page.parent_path();
        const std::filesystem::path aside = folder.string() + ".aside";
        struct PutBack {
            std::filesystem::path from, to;
            ~PutBack() { std::filesystem::rename(from, to); }
        };
        std::filesystem::rename(folder, aside);
        {
            const PutBack back{aside, folder};
            opened.clear();
            WithRealBoxes(frame, [help] { help->trigger(); },
                          {{"Error", page.string() + " Not Found !\nPlease copy the file !"}},
                          "help_not_found.png");
        }
        SetHelpPageOpener(nullptr);
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(launcher.m_calls.empty());

        // Help > About while the read-me is not installed: told the same
        // way, and no word processor is looked for.
        launcher.SetRoleProgram(LaunchRole::WordProcessor, "/nonexistent/word processor");
        const std::string document = (ThePaths().InstallDir() / "readmeV16.doc").string();
        QAction* about = EnabledAction(frame, kCmdReadMe, "&About");
        ASSERT_NE(about, nullptr);
        WithRealBoxes(frame, [about] { about->trigger(); },
                      {{"Error", document + " Not Found !\nPlease copy the file !"}},
                      "readme_not_found.png");
        EXPECT_TRUE(launcher.m_calls.empty());
        EXPECT_TRUE(files.m_requests.empty());

        // Installed, without a word processor: the "Error" box, then the
        // browse, cancelled, and where the document lies.
        installed.Write(document, "doc");
        WithRealBoxes(frame, [about] { about->trigger(); },
                      {{"Error",
                        "Directory For Microsoft Word Not Found !\nSystem is searching for "
                        "WinWord.exe\nPlease locate the file yourself !"},
                       {"Vlxwin32",
                        "The Help file is located in " + document +
                            " !\nPlease refer to this file later !"}},
                      "readme_error_box.png");
        EXPECT_TRUE(launcher.m_calls.empty());
        ASSERT_EQ(files.m_requests.size(), 1u);
        EXPECT_EQ(files.m_requests[0].fileName, "winword.exe");

        // View > VARLO > Job Detail on a job that never wrote its files.
        auto& opener = static_cast<KindOpener&>(*workspace.GetApplication());
        opener.SetWindowKind(kKindComputationReport);
        opener.OnFileNew();
        QApplication::processEvents();
        QAction* jobDetail = EnabledAction(frame, kCmdVarloFileJob, "Job Detail   *.JOB");
        ASSERT_NE(jobDetail, nullptr);
        WithRealBoxes(frame, [jobDetail] { jobDetail->trigger(); },
                      {{"Info", "VARLO FILE Is Not Generated Yet !"}}, "varlo_not_generated.png");
        EXPECT_TRUE(launcher.m_calls.empty());
        SetLauncher(nullptr);
    });
}
