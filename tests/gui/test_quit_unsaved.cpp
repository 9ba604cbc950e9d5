// Leaving the program when the job cannot be saved: the frame's close asks
// whether to quit without saving; No keeps the frame and the job, Yes ends
// it. A picture of the question for a look by eye.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "gui/test_pictures.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/qt/QtMessageService.h"
#include "shell/MainFrame.h"
#include "shell/SplashWnd.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempPaths.h"

namespace {

// Answers the boxes that come up, in turn, each with its own step.
class BoxAnswers {
public:
    explicit BoxAnswers(std::deque<std::function<void(QMessageBox&)>> steps)
        : m_steps(std::move(steps)) {
        Poll();
    }
    bool Done() const { return m_steps.empty(); }

private:
    void Poll() {
        if (m_steps.empty()) return;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box != m_last) {
            m_last = box;
            auto step = std::move(m_steps.front());
            m_steps.pop_front();
            step(*box);
        }
        // Tied to m_context: no poll outlives this object.
        if (++m_polls < 2000) QTimer::singleShot(5, &m_context, [this] { Poll(); });
    }
    QObject m_context;
    std::deque<std::function<void(QMessageBox&)>> m_steps;
    QPointer<QMessageBox> m_last;
    int m_polls = 0;
};

void Press(QMessageBox& box, QMessageBox::StandardButton which) {
    QTimer::singleShot(0, &box, [&box, which] { box.button(which)->click(); });
}

// The frame shown with the job lot12 open, saved once and changed since,
// "AUTO SAVE" on, and the real message boxes.
class QuitUnsaved : public ::testing::Test {
protected:
    void SetUp() override {
        SetWorkspace(&ws);
        frame = std::make_unique<CMainFrame>();
        SetFrameService(frame.get());
        ws.SetMainFrame(frame.get());
        messages = std::make_unique<QtMessageService>(frame.get());
        SetMessageService(messages.get());
        std::filesystem::create_directories(folder);
        std::string path = (folder / "x").string();
        ws.SetJobFolderFromPath(path);
        ws.SetJobName("lot12");
        ASSERT_EQ(ws.OpenJob(), 1);
        ws.SetJobInfo(std::make_unique<JobInfo>());
        ws.SetAutoSave(1);
        ASSERT_EQ(ws.SaveJob(), 1);
        theMapObj()->AddStation(new Station("S1"));
        frame->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        SetMessageService(nullptr);
        messages.reset();
        frame.reset();
        CSplashWnd::EnableSplashScreen(0);
        delete CSplashWnd::Current();
        SetWorkspace(nullptr);
    }

    // Closes the frame: OK to the failed save's message, then the quit
    // question, pictured as `picture` and answered No. Its text.
    QString CloseAnsweringNo(const char* picture) {
        QString question;
        BoxAnswers answers({
            [](QMessageBox& box) { Press(box, QMessageBox::Ok); },
            [&](QMessageBox& box) {
                question = box.text();
                QTimer::singleShot(50, &box, [&box, picture] {
                    EXPECT_TRUE(box.grab().save(PicturePath(picture)));
                    box.button(QMessageBox::No)->click();
                });
            },
        });
        frame->close();
        EXPECT_TRUE(answers.Done());
        return question;
    }
    // Closes the frame again and quits without saving: the frame goes.
    void CloseAnsweringYes() {
        BoxAnswers again({
            [](QMessageBox& box) { Press(box, QMessageBox::Ok); },
            [](QMessageBox& box) { Press(box, QMessageBox::Yes); },
        });
        frame->close();
        for (int i = 0; i < 10 && frame->isVisible(); ++i) QApplication::processEvents();
        EXPECT_TRUE(again.Done());
        EXPECT_FALSE(frame->isVisible());
    }

    ScopedTempPaths paths;
    Workspace ws;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<QtMessageService> messages;
    const std::filesystem::path folder = paths.path() / "jobs" / "lot12";
};

TEST_F(QuitUnsaved, FailedSaveAtExitAsksAndNoKeepsTheFrame) {
    ReadOnlyFolder readOnly(folder);
    const QString question = CloseAnsweringNo("quit_without_saving.png");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NE(theMapObj(), nullptr);
    EXPECT_EQ(ws.GetJobOpenFlag(), 1);
    EXPECT_TRUE(question.contains(QStringLiteral("Do you want to quit without saving ?")));
    EXPECT_TRUE(question.contains(QStringLiteral(" is left unchanged.")));

    CloseAnsweringYes();
    EXPECT_EQ(theMapObj(), nullptr);
}

// Enter at the quit question keeps the frame and the job: No is its
// default, so a key pressed out of habit loses nothing.
TEST_F(QuitUnsaved, EnterAtTheQuitQuestionKeepsTheFrame) {
    ReadOnlyFolder readOnly(folder);
    QString question;
    BoxAnswers answers({
        [](QMessageBox& box) { Press(box, QMessageBox::Ok); },
        [&](QMessageBox& box) {
            question = box.text();
            QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
        },
    });
    frame->close();
    EXPECT_TRUE(answers.Done());
    EXPECT_TRUE(question.contains(QStringLiteral("Do you want to quit without saving ?")));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NE(theMapObj(), nullptr);
    EXPECT_EQ(ws.GetJobOpenFlag(), 1);

    CloseAnsweringYes();
    EXPECT_EQ(theMapObj(), nullptr);
}

TEST_F(QuitUnsaved, JobWhoseFolderWentSaysItWasSavedBefore) {
    // The job's folder is moved away while the job is open.
    const std::filesystem::path moved = paths.path() / "elsewhere";
    std::filesystem::rename(folder, moved);

    const QString question = CloseAnsweringNo("quit_folder_gone.png");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(ws.GetJobOpenFlag(), 1);
    const QString expected = QString::fromStdString(
        "The job could not be saved.\nThe job was saved as " + (folder / "lot12.vlx").string() +
        " at its last save, but what changed since cannot be written there: Save As can keep "
        "it.\nDo you want to quit without saving ?");
    EXPECT_EQ(question, expected);

    CloseAnsweringYes();
    EXPECT_TRUE(std::filesystem::exists(moved / "lot12.vlx"));
}

}  // namespace
