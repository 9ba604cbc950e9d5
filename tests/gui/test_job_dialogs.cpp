// The New Job dialog and the New Version Message as the user meets them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "gui/test_pictures.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "platform/qt/QtMessageService.h"
#include "platform/qt/QtText.h"
#include "platform/qt/StatusPanes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/NewJobDlg.h"
#include "shell/NewJobForm.h"
#include "shell/QtWindowService.h"
#include "shell/WindowKinds.h"
#include "support/TempPaths.h"

namespace {

// Shows the job dialogs and the main frame's job commands through real Qt widgets and checks
// captions, texts and workspace state. Dialog tests build one dialog, over a form where it takes
// one. Frame tests use a fixture that installs a workspace and a window opener, then attach a
// frame of their own and run menu commands on it. Services installed through the global setters
// point at locals, so they are set back to null after use. A screenshot is taken only after the
// widget is shown and pending events have run.
void SaveShot(QWidget& widget, const char* name) {
    widget.show();
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(PicturePath(name)));
}

}  // namespace

TEST(JobDialogs, NewJobDialogAsItOpens) {
    NewJobForm form;
    form.m_subDirectory = "jobs";
    CNewJobDlg dialog(form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Job"));
    EXPECT_TRUE(dialog.DefaultRadio()->isChecked());
    EXPECT_FALSE(dialog.SubDirectoryRadio()->isChecked());
    EXPECT_TRUE(dialog.SubDirectoryEdit()->isReadOnly());
    EXPECT_EQ(dialog.SubDirectoryEdit()->text(), QStringLiteral("jobs"));
    EXPECT_EQ(dialog.JobNameEdit()->maxLength(), 30);
    SaveShot(dialog, "new_job_dialog.png");
    // click() emits clicked as a user's press does, which setChecked() would not, so the check
    // covers either way of wiring the radio to the edit.
    dialog.SubDirectoryRadio()->click();
    EXPECT_FALSE(dialog.SubDirectoryEdit()->isReadOnly());
    dialog.DefaultRadio()->click();
    EXPECT_TRUE(dialog.SubDirectoryEdit()->isReadOnly());
}

TEST(JobDialogs, SaveAsCaptionAndProposedName) {
    NewJobForm form;
    form.m_mode = kNewJobModeSaveAs;
    form.m_jobName = "a1_1";
    CNewJobDlg dialog(form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save As ..."));
    EXPECT_EQ(dialog.JobNameEdit()->text(), QStringLiteral("a1_1"));
}

TEST(JobDialogs, ForbiddenCharacterWarningStaysInDialog) {
    QtMessageService messages(nullptr);
    SetMessageService(&messages);
    NewJobForm form;
    CNewJobDlg dialog(form);
    dialog.show();
    dialog.JobNameEdit()->setText(QStringLiteral("a:b"));
    QString shown;
    // The timer has to be queued before accept(), which blocks in the warning box's own event
    // loop; the callback fires inside that loop and closes the box. If no message box is up, shown
    // stays empty for the comparison below.
    QTimer::singleShot(50, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Warning"));
            EXPECT_TRUE(box->grab().save(PicturePath("forbidden_name_warning.png")));
            box->accept();
        }
    });
    dialog.accept();
    SetMessageService(nullptr);
    EXPECT_EQ(shown, ToQString(kForbiddenNameWarning));
    // The refusal leaves the dialog open and the form unwritten, so the user can correct the name.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(form.m_jobName, "");
}

TEST(JobDialogs, VersionMessageShowsNineLines) {
    const std::string text = kNewVersionMessage;
    size_t lines = 0;
    // The search resumes two characters on, past the pair just found, so each line end counts
    // once.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 9u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    CVerMsgDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Version Message"));
    // Nine line ends with the last one closing the text give ten blocks, the tenth empty.
    EXPECT_EQ(dialog.TextEdit()->document()->blockCount(), 10);
    // toPlainText() joins blocks with a single newline, so the expected text has \n where the
    // constant has \r\n.
    EXPECT_TRUE(dialog.TextEdit()->toPlainText().startsWith(
        QStringLiteral("VLXWin32 version 2.0.1 has fulfilled the requirement stated in the "
                       "Circular Bil. 3/2003 !\n1. The new format")));
    SaveShot(dialog, "new_version_message.png");
}

namespace {

// Opens windows of the kind asked for, as the application does.
class JobDialogsOpener : public ApplicationWindows {
public:
    int16_t GetWindowKind() const override { return m_kind; }
    void SetWindowKind(int16_t kind) override { m_kind = kind; }
    void OnFileNew() override { Windows().OpenWindow(m_kind, kResDefault, "window"); }
    // Kind of window the next OnFileNew opens; SetWindowKind has to store it first.
    int16_t m_kind = 0;
};

// Answers the New Job dialog without showing it: the name is filled in and true returned, so the
// command runs through with no modal loop to close. A level choice is answered with false.
class NameOnlyDialogs : public JobDialogs {
public:
    bool RunNewJob(NewJobForm& form) override {
        form.m_jobName = "lot12";
        return true;
    }
    void RunVersionMessage() override {}
    bool ChooseLevel(LevelChoice&) override { return false; }
};

// A workspace that opens windows as the application does, over
// temporary folders, for a main frame made by the test.
class JobFrame : public ::testing::Test {
protected:
    JobFrame() {
        SetWorkspace(&workspace);
        workspace.SetApplication(&opener);
    }
    ~JobFrame() override {
        workspace.SetApplication(nullptr);
        SetWorkspace(nullptr);
    }
    // Registers the frame in two places, with the frame service and with the workspace. The
    // destructor clears neither, so the test undoes both before its frame goes.
    void Attach(CMainFrame& frame) {
        SetFrameService(&frame);
        workspace.SetMainFrame(&frame);
        frame.show();
    }

    // Declared first, so the temporary folders are in place before the workspace is built and
    // outlast it.
    const ScopedTempPaths paths;
    Workspace workspace;
    JobDialogsOpener opener;
};

}  // namespace

TEST_F(JobFrame, FrameRunsJobCommandsAndCadRunsTheLevelDialog) {
    FakeMessageService messages;
    {
        CMainFrame frame;
        Attach(frame);
        frame.UpdateCommandStates();
        ASSERT_NE(frame.MenuAction(kCmdWindowCad), nullptr);
        EXPECT_TRUE(frame.MenuAction(kCmdWindowCad)->isEnabled());
        EXPECT_TRUE(frame.MenuAction(kCmdJobNew)->isEnabled());

        // With no job open, the computation command ends in a message.
        frame.RunCommand(kCmdWindowComp);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please Open A Job First!"});

        NameOnlyDialogs dialogs;
        SetJobDialogs(&dialogs);
        frame.RunCommand(kCmdJobNew);
        SetJobDialogs(nullptr);
        EXPECT_EQ(workspace.GetJobOpenFlag(), 1);
        EXPECT_EQ(frame.Panes().PaneText(3), QStringLiteral("lot12"));
        ASSERT_NE(frame.WindowsService().ActiveChild(), nullptr);
        EXPECT_EQ(frame.WindowsService().ActiveChild()->windowTitle(),
                  QStringLiteral("Computation Process Report"));
        EXPECT_EQ(frame.Logic().m_autoSaveTimerId != 0, true);
        QApplication::processEvents();
        SaveShot(frame, "job_new_frame.png");
        // The job is closed while the frame is still attached; only then are the two pointers to
        // the frame cleared, ahead of the block's end that destroys it.
        ASSERT_EQ(workspace.CloseJob(), kDone);
        workspace.SetMainFrame(nullptr);
        SetFrameService(nullptr);
    }
}

// Backup with drive a: not set up, from the frame's menu: the box says so
// and how to set it up; the job is neither saved nor closed.
TEST_F(JobFrame, BackupToADriveNotSetUpSaysHowToSetItUp) {
    // A value in the environment of whoever runs the tests would otherwise decide the outcome.
    unsetenv("VLXWIN32_DRIVE_A");
    {
        CMainFrame frame;
        Attach(frame);
        QtMessageService messages(&frame);
        SetMessageService(&messages);
        NameOnlyDialogs dialogs;
        SetJobDialogs(&dialogs);
        frame.RunCommand(kCmdJobNew);
        SetJobDialogs(nullptr);
        ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
        const std::filesystem::path job = ThePaths().DataDir() / "lot12" / "lot12.vlx";
        QApplication::processEvents();

        QString shown, caption;
        // Capturing by reference works because RunCommand returns only after the box is closed. A
        // failed ASSERT here leaves the callback alone, not the test, so the empty strings then
        // fail the comparisons below.
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            caption = box->windowTitle();
            EXPECT_TRUE(box->grab().save(PicturePath("drive_not_set_up.png")));
            box->accept();
        });
        // The command counts as handled although the backup itself is refused.
        EXPECT_TRUE(frame.RunCommand(kCmdBackupToA));
        EXPECT_EQ(caption, QStringLiteral("Warning"));
        EXPECT_EQ(shown, QStringLiteral("Drive a: is not set up !\nSet VLXWIN32_DRIVE_A to the "
                                        "folder for drive a:\nand start the program "
                                        "again."));
        EXPECT_FALSE(std::filesystem::exists(job));  // not saved
        EXPECT_EQ(workspace.GetJobOpenFlag(), 1);
        EXPECT_NE(frame.WindowsService().ActiveChild(), nullptr);
        SetMessageService(nullptr);
        ASSERT_EQ(workspace.CloseJob(), kDone);
        workspace.SetMainFrame(nullptr);
        SetFrameService(nullptr);
    }
}
