#pragma once
// Window tests on the sample job: the application's window opener and the
// job dialogs a new user meets, counted instead of shown.

#include "model/Workspace.h"
#include "platform/WindowService.h"
#include "shell/JobCommands.h"
#include "shell/MainFrame.h"
#include "shell/WindowKinds.h"

// Opens windows as the application does: the kind's resource in the
// workspace's modes.
class KindOpener : public ApplicationWindows {
public:
    int16_t GetWindowKind() const override { return m_kind; }
    void SetWindowKind(int16_t kind) override { m_kind = kind; }
    void OnFileNew() override {
        const Workspace& workspace = theWorkspace();
        const int resource = WindowKindResource(m_kind, workspace.GetRegionMode(),
                                                workspace.GetSerializationMode());
        Windows().OpenWindow(m_kind, resource, NewWindowTitle(resource));
    }
    int16_t m_kind = 0;
};

// The New Version Message a new user meets once, counted instead of shown.
class CountingJobDialogs : public JobDialogs {
public:
    bool RunNewJob(NewJobForm&) override { return false; }
    void RunVersionMessage() override { ++m_versionMessages; }
    bool ChooseLevel(LevelChoice&) override { return false; }
    int m_versionMessages = 0;
};

// Makes `frame` the program's frame, shows it and opens the sample job as a
// new user does, with Job > Recent File: the number of New Version Messages
// met on the way.
inline int OpenSampleJobInFrame(CMainFrame& frame, int width, int height) {
    SetFrameService(&frame);
    theWorkspace().SetMainFrame(&frame);
    frame.resize(width, height);
    frame.show();
    CountingJobDialogs dialogs;
    SetJobDialogs(&dialogs);
    frame.RunCommand(kCmdJobRecent);
    SetJobDialogs(nullptr);
    return dialogs.m_versionMessages;
}
