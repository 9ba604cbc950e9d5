#pragma once
// A workspace over temporary install, data and config folders, recording
// services, a frame that knows whether its auto-save timer runs, and
// scripted job dialogs, for the job and disk commands.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model/MapObj.h"
#include "platform/FileDialog.h"
#include "shell/FrameLogic.h"
#include "shell/JobCommands.h"
#include "shell_fixture.h"

// The timer runs only while a job is open, as the frame's does.
class TimerFrame : public FakeFrameService {
public:
    void StartAutoSaveTimer() override {
        FakeFrameService::StartAutoSaveTimer();
        m_timerRunning = theWorkspace().GetJobOpenFlag() > 0;
    }
    void KillAutoSaveTimer() override {
        FakeFrameService::KillAutoSaveTimer();
        m_timerRunning = false;
    }
    bool m_timerRunning = false;
};

class ScriptedJobDialogs : public JobDialogs {
public:
    ScriptedJobDialogs() { SetJobDialogs(this); }
    ~ScriptedJobDialogs() override { SetJobDialogs(nullptr); }
    bool RunNewJob(NewJobForm& form) override {
        m_proposed.push_back(form);
        if (!m_accept) return false;
        form.m_jobName = m_jobName;
        form.m_folderChoice = m_folderChoice;
        if (m_folderChoice == kFolderSubDirectory) form.m_subDirectory = m_subDirectory;
        return true;
    }
    void RunVersionMessage() override { ++m_versionMessages; }
    bool ChooseLevel(LevelChoice& choice) override {
        if (!m_levelAccept) return false;
        choice = m_level;
        return true;
    }
    bool RunJobInfo(JobInfo& info, int) override {
        m_jobInfoRuns.push_back(&info);
        return false;
    }
    std::vector<const JobInfo*> m_jobInfoRuns;

    bool m_accept = true;
    std::string m_jobName;
    int m_folderChoice = kFolderDefault;
    std::string m_subDirectory;
    std::vector<NewJobForm> m_proposed;
    int m_versionMessages = 0;
    bool m_levelAccept = true;
    LevelChoice m_level;
};

class JobCommandsTest : public ShellTest {
protected:
    JobCommandsTest() {
        SetWorkspace(&m_workspace);
        m_workspace.SetMainFrame(&m_frame);
        m_workspace.SetApplication(&m_app);
    }
    ~JobCommandsTest() override {
        // The store of a job still open is the test's to free.
        delete theMapObj();
        SetMapObj(nullptr);
        m_workspace.SetJobInfo(nullptr);
        m_workspace.SetMainFrame(nullptr);
        m_workspace.SetApplication(nullptr);
        SetWorkspace(nullptr);
    }

    std::filesystem::path Data() const { return ThePaths().DataDir(); }
    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A new job of that name in the data folder, saved once.
    void NewSavedJob(const std::string& name) {
        m_dialogs.m_jobName = name;
        m_dialogs.m_folderChoice = kFolderDefault;
        m_commands.OnJobNew();
        ASSERT_EQ(m_workspace.GetJobOpenFlag(), 1);
        ASSERT_EQ(m_commands.OnJobSave(), kDone);
    }
    bool HasBox(const std::string& text, const std::string& caption) const {
        for (const RecordedMessage& call : m_messages.m_calls)
            if (call.text == text && call.caption == caption) return true;
        return false;
    }

    Workspace m_workspace;
    TimerFrame m_frame;
    CVlxwin32App m_app{m_host};
    FrameLogic m_logic;
    JobCommands m_commands{m_logic};
    ScriptedJobDialogs m_dialogs;
    FakeFileDialogService m_files;
};
