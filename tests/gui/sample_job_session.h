#pragma once
// What a window test on the sample job stands on: a first run seeded from
// the staged install folder, a workspace that opens windows as the
// application does, and recording messages and launcher (the text editor
// set), all put back at the end.

#include <string>

#include "compute/ui/CalVolView.h"
#include "gui/sample_job_windows.h"
#include "platform/Fakes.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "shell/QtWindowService.h"
#include "support/TempPaths.h"
#include "tools/make-sample-job/SampleJob.h"

class SampleJobSession {
public:
    SampleJobSession() : m_paths({.installDir = VLX_STAGE_DIR, .makeDataDir = false}) {
        RegisterComputationWindow();
        SetWorkspace(&m_workspace);
        m_workspace.SetApplication(&m_opener);
        m_launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        SetLauncher(&m_launcher);
    }
    ~SampleJobSession() {
        SetLauncher(nullptr);
        m_workspace.SetApplication(nullptr);
        SetWorkspace(nullptr);
    }
    SampleJobSession(const SampleJobSession&) = delete;
    SampleJobSession& operator=(const SampleJobSession&) = delete;

    const ScopedTempPaths m_paths;
    std::string m_error;
    // Seeded before the workspace is made: it reads the seeded folders.
    const bool m_seeded = SeedFirstRun(ThePaths(), m_error) == SeedResult::kSeeded;
    Workspace m_workspace;
    KindOpener m_opener;
    FakeMessageService m_messages;
    RecordingLauncher m_launcher;
};
