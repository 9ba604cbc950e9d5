// Start-up of the application object over recording services: the order of
// its steps, the embedded stop, the missing font, a file named on the
// command line, and the window each kind opens.

#include <fstream>

#include "shell/Menus.h"
#include "shell/WindowKinds.h"
#include "shell_fixture.h"

namespace {

// Starts the application object over recording services and compares the event log with the
// expected steps. InitInstance shows the splash, reads the profile and makes the frame, then opens
// a window, maximises it and closes all windows again. The tests stop that sequence at different
// points: an embedding switch, a missing file, a failed frame or a missing font, and check the
// return code and what was left behind. The later ones set the window kind and check which
// resource and title File New uses for it, and how arguments are split into switches and a file.
TEST_F(ShellTest, StartsInTheFixedOrderAndEndsWithAnEmptyMdiArea) {
    InstallFont();
    CVlxwin32App app(m_host);
    ASSERT_EQ(app.InitInstance({}), kStartupRunning);

    // An open entry holds the window kind, the resource and the title. The first window is opened
    // only to be closed again.
    const EventLog expected{"splash 1", "profile",  "frame", "open 0 128 Velaxis 1",
                            "maximise", "close all"};
    EXPECT_EQ(m_log, expected);
    EXPECT_TRUE(m_windows.m_children.empty());
    EXPECT_EQ(theWorkspace().GetApplication(), static_cast<ApplicationWindows*>(&app));
    EXPECT_EQ(theWorkspace().GetMainFrame(), &m_host.m_frame);
    EXPECT_NE(theWorkspace().GetTextDrv().FindGlyph('A'), nullptr);
    EXPECT_EQ(app.GetWindowKind(), kKindDefault);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(ShellTest, EmbeddedStartStopsAfterTheFrameWithTheDrawingKind) {
    InstallFont();
    // Either prefix and any letter case must be recognised, and /Automation stops the start as
    // /Embedding does.
    for (const char* flag : {"/Embedding", "-embedding", "/Automation"}) {
        SCOPED_TRACE(flag);
        m_log.clear();
        CVlxwin32App app(m_host);
        EXPECT_EQ(app.InitInstance({flag}), kStartupEmbedded);
        EXPECT_EQ(m_log, (EventLog{"splash 1", "profile", "frame"}));
        EXPECT_EQ(app.GetWindowKind(), kKindDrawing);
        EXPECT_EQ(app.IsEmbedded(), 1);
        // No stroke font.
        EXPECT_EQ(theWorkspace().GetTextDrv().FindGlyph('A'), nullptr);
        // File New now opens a drawing window.
        app.OnFileNew();
        EXPECT_EQ(m_log.back(), "open 2 135 Sketch1");
    }
}

TEST_F(ShellTest, MissingFontWarnsAfterTheWindowWasShownAndEndsTheProgram) {
    // InstallFont is left out on purpose; the rest of the start is the usual one.
    CVlxwin32App app(m_host);
    EXPECT_EQ(app.InitInstance({}), kStartupFailed);
    // The next line subtracts two from an unsigned size, which would wrap round on a shorter log.
    ASSERT_GE(m_log.size(), 2u);
    EXPECT_EQ(m_log[m_log.size() - 2], "close all");
    EXPECT_EQ(m_log.back(), "box Warning: Quillmap Font File Not Found !");
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(m_windows.m_maximised);
}

TEST_F(ShellTest, FileOnTheCommandLineIsOpenedAndClosedAgain) {
    InstallFont();
    const auto file = m_temp.path() / "job one.vlx";
    std::ofstream(file) << "x";
    CVlxwin32App app(m_host);
    ASSERT_EQ(app.InitInstance({file.string()}), kStartupRunning);
    // Entries 0 to 2 are the splash, the profile and the frame, and entry 4 is the maximising. The
    // title is the file name without its folder.
    EXPECT_EQ(m_log[3], "open 0 128 job one.vlx");
    EXPECT_EQ(m_log[5], "close all");
    EXPECT_TRUE(m_windows.m_children.empty());
}

TEST_F(ShellTest, FileThatCannotBeOpenedEndsStartUpWithoutAMessage) {
    InstallFont();
    CVlxwin32App app(m_host);
    EXPECT_EQ(app.InitInstance({(m_temp.path() / "missing.vlx").string()}), kStartupFailed);
    // The log ends at the frame: no window was opened, so there is none to close either.
    EXPECT_EQ(m_log, (EventLog{"splash 1", "profile", "frame"}));
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(ShellTest, FrameThatCannotBeMadeEndsStartUpAndDropsTheWorkspace) {
    InstallFont();
    m_host.m_frameFails = true;
    {
        CVlxwin32App app(m_host);
        EXPECT_EQ(app.InitInstance({}), kStartupFailed);
        EXPECT_EQ(m_log, (EventLog{"splash 1", "profile", "frame"}));
        // The application object is still alive here, so the null pointer cannot be its
        // destructor's work.
        EXPECT_EQ(theWorkspace().GetApplication(), nullptr);
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(ShellTest, EachKindOpensTheWindowOfItsTable) {
    InstallFont();
    CVlxwin32App app(m_host);
    ASSERT_EQ(app.InitInstance({}), kStartupRunning);
    struct Case {
        int16_t kind;
        int16_t region;
        int32_t serialization;
        int resource;
        const char* title;
    };
    // Region and serialization can change the window of one kind: kind 1 opens 136 in region 23
    // but 180 in region 22, and kind 5 opens 182 with serialization 1 but 218 with 0.
    const Case cases[] = {
        {1, kRegion23, 0, 136, "DataEntry1"},
        {1, kRegion22, 0, 180, "Untitled"},
        {6, kRegion21, 0, 180, "Untitled"},
        {4, kRegion23, 0, 147, "Computation Report1"},
        {4, kRegion21, 0, 181, "Untitled"},
        {5, kRegion23, 1, 182, "Untitled"},
        {5, kRegion23, 0, 218, "Untitled"},
        {2, kRegion23, 1, 135, "Sketch1"},
        {7, kRegion23, 0, 168, "Untitled"},
        {14, kRegion23, 0, 178, "Untitled"},
        {0, kRegion22, 0, 128, "Velaxis 1"},
        // Kinds the table does not list open the default window.
        {13, kRegion23, 0, 128, "Velaxis 1"},
        {3, kRegion23, 0, 128, "Velaxis 1"},
        {-1, kRegion23, 0, 128, "Velaxis 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        theWorkspace().SetRegionMode(c.region);
        theWorkspace().SetSerializationMode(c.serialization);
        app.SetWindowKind(c.kind);
        app.OnFileNew();
        const RecordedWindowCall& call = m_windows.m_calls.back();
        EXPECT_EQ(call.kind, RecordedWindowCall::Kind::Open);
        // The kind is passed on unchanged even when the default window is used: kind 13 opens
        // resource 128 but is still recorded as 13.
        EXPECT_EQ(call.windowKind, c.kind);
        EXPECT_EQ(call.resource, c.resource);
        EXPECT_EQ(call.text, c.title);
        // The kind stays until someone changes it.
        EXPECT_EQ(app.GetWindowKind(), c.kind);
    }
}

TEST_F(ShellTest, SupportResetsTheKindAndShowsTheAboutBox) {
    InstallFont();
    CVlxwin32App app(m_host);
    ASSERT_EQ(app.InitInstance({}), kStartupRunning);
    // Any kind but the default would do; it makes the reset by the Support command visible.
    app.SetWindowKind(kKindPlan);
    // The empty places stand for targets that are absent; routing has to pass over them to reach
    // the application in the last one.
    CommandTarget* chain[] = {nullptr, nullptr, nullptr, nullptr, &app};
    EXPECT_TRUE(RouteCommand(chain, kCmdSupport));
    EXPECT_EQ(app.GetWindowKind(), kKindDefault);
    EXPECT_EQ(m_log.back(), "about");
    EXPECT_TRUE(RouteCommand(chain, kCmdFileNew));
    EXPECT_EQ(m_log.back(), "open 0 128 Velaxis 1");
}

}  // namespace

namespace {

TEST(CommandLine, SwitchesAndTheFileToOpen) {
    struct Case {
        std::vector<std::string> args;
        bool embedding;
        bool automation;
        const char* file;  // null: File New
    };
    // The first argument that is not a switch is the file, so "b.vlx" is ignored after "a.vlx". A
    // switch does not keep a file from being taken.
    const Case cases[] = {
        {{}, false, false, nullptr},
        {{"/Embedding"}, true, false, nullptr},
        {{"-AUTOMATION"}, false, true, nullptr},
        {{"/home/user/my job.vlx"}, false, false, "/home/user/my job.vlx"},
        {{"a.vlx", "b.vlx"}, false, false, "a.vlx"},
        {{"/Embedding", "a.vlx"}, true, false, "a.vlx"},
    };
    for (const Case& c : cases) {
        const CommandLineInfo info = ParseCommandLine(c.args);
        EXPECT_EQ(info.embedding, c.embedding);
        EXPECT_EQ(info.automation, c.automation);
        if (c.file) {
            EXPECT_EQ(info.shellCommand, CommandLineInfo::ShellCommand::FileOpen);
            EXPECT_EQ(info.fileName, c.file);
        } else {
            EXPECT_EQ(info.shellCommand, CommandLineInfo::ShellCommand::FileNew);
        }
    }
}

}  // namespace
