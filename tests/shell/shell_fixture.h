/*
 * Doubles for the start-up tests that write into one shared list, so a test can check the order of
 * events across services. The window and message doubles add their entry first and then pass the
 * call to their base class, which keeps its usual record and, for messages, supplies the answer.
 * The host double logs its calls and hands out a fake frame. ShellTest owns the list and the
 * doubles, and clears the global input processor before and after a test.
 */
#pragma once
// Start-up without a display: its own folders (with or without the stroke
// font), recording message, frame and window services that write one log
// of what happened in which order, and a host standing in for the windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/InputProcessor.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "platform/WindowService.h"
#include "shell/Vlxwin32App.h"
#include "support/TempPaths.h"

using EventLog = std::vector<std::string>;

class LoggingWindows : public RecordingWindowService {
public:
    explicit LoggingWindows(EventLog& log) : m_log(log) {}
    void OpenWindow(int16_t kind, int resource, const std::string& title) override {
        m_log.push_back("open " + std::to_string(kind) + " " + std::to_string(resource) + " " +
                        title);
        RecordingWindowService::OpenWindow(kind, resource, title);
    }
    void CloseAllDocuments() override {
        m_log.push_back("close all");
        RecordingWindowService::CloseAllDocuments();
    }
    void ShowMainMaximised() override {
        m_log.push_back("maximise");
        RecordingWindowService::ShowMainMaximised();
    }

private:
    EventLog& m_log;
};

class LoggingMessages : public FakeMessageService {
public:
    explicit LoggingMessages(EventLog& log) : m_log(log) {}
    int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override {
        m_log.push_back("box " + caption + ": " + text);
        return FakeMessageService::MessageBox(text, caption, buttons, icon);
    }

private:
    EventLog& m_log;
};

class FakeHost : public StartupHost {
public:
    explicit FakeHost(EventLog& log) : m_log(log) {}
    void EnableSplashScreen(int flag) override {
        m_log.push_back("splash " + std::to_string(flag));
    }
    void LoadProfile() override { m_log.push_back("profile"); }
    // The attempt is logged even when it is set to fail, so a test can see that start-up got this
    // far. The frame stays a member of the host; the caller must not delete it.
    FrameService* CreateMainFrame() override {
        m_log.push_back("frame");
        return m_frameFails ? nullptr : &m_frame;
    }
    void RunAboutBox() override { m_log.push_back("about"); }

    bool m_frameFails = false;
    FakeFrameService m_frame;

private:
    EventLog& m_log;
};

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        // Each start-up makes its own input source; none is left from
        // another test.
        SetInputProcessor(nullptr);
    }
    ~ShellTest() override {
        SetInputProcessor(nullptr);
    }

    // Without this call the test's install folder gets no font from the fixture. copy_file throws
    // when the target exists, so call it once per test at most.
    void InstallFont() {
        std::filesystem::copy_file(std::filesystem::path(VLX_SOURCE_DIR) / "data" / "qmfont.vlx",
                                   ThePaths().InstallDir() / "qmfont.vlx");
    }
    ScopedTempPaths m_temp;
    // Must stay above the doubles: they keep a reference to it, and members are destroyed in
    // reverse order.
    EventLog m_log;
    LoggingMessages m_messages{m_log};
    LoggingWindows m_windows{m_log};
    FakeHost m_host{m_log};
};
