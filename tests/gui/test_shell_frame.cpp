// The main frame offscreen: start-up to the empty frame, the panes, the
// cursor slots, children by title, the toolbars, the auto-save tick, the
// kinds' menus, closing under a running command, and pictures of the frame
// for a look by eye.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "certsrc/src/TokenOperations.h"
#include "gui/test_pictures.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "platform/qt/StatusPanes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/Profile.h"
#include "shell/QtWindowService.h"
#include "shell/ShellHost.h"
#include "shell/SplashWnd.h"
#include "shell/Vlxwin32View.h"
#include "shell/WindowKinds.h"
#include "shell/WindowRegistry.h"
#include "support/TempPaths.h"

namespace {

// Base fixture with temporary paths for every test. The font and the splash picture are not there
// until a test calls InstallData, and the missing-font and splash tests rely on that.
class ShellFrame : public ::testing::Test {
protected:
    // The splash switch and the current splash window are static, so they would carry over into
    // the next test. Deleting a null Current() does nothing, so tests without a splash need no
    // check.
    ~ShellFrame() override {
        CSplashWnd::EnableSplashScreen(0);
        delete CSplashWnd::Current();
    }
    // Copies one file from the source tree's data folder. copy_file without options throws when
    // the target exists or the source is missing, so a name can be installed once per test.
    void InstallData(const char* name) {
        std::filesystem::copy_file(std::filesystem::path(VLX_SOURCE_DIR) / "data" / name,
                                   ThePaths().InstallDir() / name);
    }

    // As a member of the base class it is built before the derived fixture's members and destroyed
    // after them, so the temporary paths still hold while the frame is taken down.
    ScopedTempPaths m_temp;
};

// A frame of its own over a workspace of its own.
class FrameTest : public ShellFrame {
protected:
    // The workspace is made current before the frame is built, so whatever the frame's constructor
    // runs can already reach it. The frame is then made known both as the frame service and to the
    // workspace.
    FrameTest() {
        SetWorkspace(&m_ws);
        m_frame = std::make_unique<CMainFrame>();
        SetFrameService(m_frame.get());
        m_ws.SetMainFrame(m_frame.get());
    }
    // The frame goes first, while the workspace and the map object still exist. The global
    // pointers are then cleared because m_ws dies with the fixture and the map object has just
    // been deleted. A test may leave m_frame empty or the map object null; both are harmless here.
    ~FrameTest() override {
        m_frame.reset();
        delete theMapObj();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    // Opens through the window service and hands back the active child, so the result is the new
    // window because opening one activates it.
    CChildFrame* Open(int16_t kind, const std::string& title) {
        m_frame->WindowsService().OpenWindow(kind, kResDefault, title);
        return m_frame->WindowsService().ActiveChild();
    }

    Workspace m_ws;
    // Nothing registers this fake by hand: constructing it is enough for it to receive the message
    // boxes, which the exit test reads back from m_calls.
    FakeMessageService m_messages;
    std::unique_ptr<CMainFrame> m_frame;
};

// Runs the real start-up through QtShellHost and CVlxwin32App instead of FrameTest's bare frame,
// with both data files in place, so InitInstance gets as far as kStartupRunning.
TEST_F(ShellFrame, StartUpShowsTheEmptyFrameWithMenu219AndTheIdlePanes) {
    InstallData("qmfont.vlx");
    InstallData("splash.png");
    QtShellHost host;
    {
        CVlxwin32App app(host);
        host.SetApplication(&app);
        // An ASSERT, because the next line dereferences the main frame.
        ASSERT_EQ(app.InitInstance({}), kStartupRunning);
        CMainFrame& frame = *host.MainFrame();
        QApplication::processEvents();

        EXPECT_TRUE(frame.isVisible());
        EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
        EXPECT_NE(CSplashWnd::Current(), nullptr);
        QStringList top;
        for (QAction* action : frame.menuBar()->actions()) top << action->text();
        EXPECT_EQ(top, (QStringList{"Job", "DigitalSignature", "&Varlo", "&Help", "&Exit"}));
        // Later issues' items are there, disabled; the shell's own run.
        ASSERT_NE(frame.MenuAction(kCmdJobOpen), nullptr);
        EXPECT_TRUE(frame.MenuAction(kCmdJobOpen)->isEnabled());
        // CAD runs the Level dialog.
        EXPECT_TRUE(frame.MenuAction(kCmdWindowCad)->isEnabled());
        EXPECT_TRUE(frame.MenuAction(kCmdSignFile)->isEnabled());
        EXPECT_TRUE(frame.MenuAction(kCmdSupport)->isEnabled());
        EXPECT_TRUE(frame.MenuAction(kCmdAppExit)->isEnabled());

        StatusPanes& panes = frame.Panes();
        EXPECT_EQ(panes.PaneText(0), panes.IdleText());
        for (int pane : {1, 2, 3}) {
            EXPECT_TRUE(panes.PaneText(pane).isEmpty()) << pane;
            EXPECT_GE(panes.Pane(pane)->width(), StatusPanes::kPaneWidths[pane]) << pane;
        }
        EXPECT_GT(panes.Pane(0)->width(), 180);
        SaveWidgetShot(frame, "shell_frame.png");

        // Support: the window kind goes back to 0 and the About box runs.
        app.SetWindowKind(kKindPlan);
        QString aboutTitle;
        // The About box is modal and blocks inside RunCommand, so the code that reads and closes
        // it is queued beforehand and runs from the box's own event loop. If no box comes up,
        // aboutTitle stays empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                aboutTitle = box->windowTitle();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        EXPECT_TRUE(frame.RunCommand(kCmdSupport));
        EXPECT_EQ(aboutTitle, QStringLiteral("About vlxwin32"));
        EXPECT_EQ(app.GetWindowKind(), kKindDefault);
        // The frame is destroyed while the application object still exists; the application then
        // goes before the host it was built on.
        host.DestroyMainFrame();
    }
}

// No data file is installed, so start-up stops at the font check. The warning is a real
// QMessageBox from the Qt host, not the fake message service.
TEST_F(ShellFrame, MissingFontWarnsOverTheShownFrameAndStartUpFails) {
    QtShellHost host;
    CVlxwin32App app(host);
    host.SetApplication(&app);
    QString text;
    QString caption;
    bool frameShown = false;
    // InitInstance blocks in the warning box, so the look at it has to be queued first. The ASSERT
    // inside leaves just the lambda, not the test; the checks after InitInstance then fail on the
    // values still unset.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        // Read while the box is still open, since the point is that the frame already stands
        // behind the warning. The null check covers a box that comes before any frame exists.
        frameShown = host.MainFrame() && host.MainFrame()->isVisible();
        caption = box->windowTitle();
        if (auto* message = qobject_cast<QMessageBox*>(box)) text = message->text();
        SaveWidgetShot(*box, "shell_font_warning.png");
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(app.InitInstance({}), kStartupFailed);
    EXPECT_TRUE(frameShown);
    EXPECT_EQ(text, QStringLiteral("Quillmap Font File Not Found !"));
    EXPECT_EQ(caption, QStringLiteral("Warning"));
    // A failed start-up leaves the frame with the host, so it still has to be destroyed here.
    host.DestroyMainFrame();
}

// Takes ShowSplashScreen through its conditions one by one: switched off, switched on without a
// picture, with the picture, and called again while a splash is up, which must keep the same
// window.
TEST_F(ShellFrame, SplashOnlyWithItsPicture) {
    QWidget parent;
    CSplashWnd::ShowSplashScreen(&parent);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);  // not enabled
    CSplashWnd::EnableSplashScreen(1);
    CSplashWnd::ShowSplashScreen(&parent);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);  // no picture: no splash, no error
    InstallData("splash.png");
    CSplashWnd::ShowSplashScreen(&parent);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(CSplashWnd::Current()->isVisible());
    CSplashWnd* first = CSplashWnd::Current();
    CSplashWnd::ShowSplashScreen(&parent);
    EXPECT_EQ(CSplashWnd::Current(), first);
    // Deleting the window must also clear the static pointer, or a later ShowSplashScreen would
    // find a dead splash.
    delete first;
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(FrameTest, CoordinatePaneAndCursorSlots) {
    // The arguments are east, then north, but the pane prints north first, with two decimals:
    // 1234.5 and 678.91 give "N 678.91  E 1234.50 (m)".
    m_frame->SetCoordinateText(1234.5, 678.91);
    EXPECT_EQ(m_frame->Panes().PaneText(2), QStringLiteral("N 678.91  E 1234.50 (m)"));
    // Two 204s followed by one 0 must still show the cross, so a single 0 does not clear the
    // cursor outright. The last 0 evens out the calls.
    m_frame->SetCursorByCode(204);
    m_frame->SetCursorByCode(204);
    m_frame->SetCursorByCode(0);
    EXPECT_EQ(m_frame->Cursors().Current(), Qt::CrossCursor);
    m_frame->SetCursorByCode(0);
}

TEST_F(FrameTest, ChildrenByExactTitleInNextWindowOrder) {
    m_frame->show();
    Open(kKindDefault, "Computation Process Report");
    Open(kKindDefault, "Lot Plan");
    Open(kKindDefault, "Sketch1");
    // The list starts with the active window, so the child opened last, Sketch1, comes first.
    const std::vector<ChildWindowInfo> children = m_frame->WindowsService().Children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].title, "Sketch1");

    // The match is case-sensitive: "LOT PLAN" returns 0 and leaves Sketch1 active, while "Lot
    // Plan" returns 1 and brings that window forward.
    EXPECT_EQ(m_frame->ActivateChildByTitle("LOT PLAN"), 0);
    EXPECT_EQ(m_frame->WindowsService().ActiveChild()->windowTitle(), QStringLiteral("Sketch1"));
    EXPECT_EQ(m_frame->ActivateChildByTitle("Lot Plan"), 1);
    EXPECT_EQ(m_frame->WindowsService().ActiveChild()->windowTitle(), QStringLiteral("Lot Plan"));

    // One call has to reach three places: the child's document, the caption of the main frame and
    // the title the window service lists.
    m_frame->SetActiveDocumentTitle("Surveyed Line Entry");
    EXPECT_EQ(m_frame->WindowsService().ActiveChild()->Document().GetTitle(),
              "Surveyed Line Entry");
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Vlxwin32 - Surveyed Line Entry"));
    EXPECT_EQ(m_frame->WindowsService().Children().front().title, "Surveyed Line Entry");
    m_frame->WindowsService().CloseAllDocuments();
    EXPECT_TRUE(m_frame->WindowsService().Children().empty());
    // With no child left there is nothing to title; the call must simply return.
    m_frame->SetActiveDocumentTitle("nothing to title");
}

// New children cascade inside the client area, whatever its size: none
// opens partly outside it.
TEST_F(FrameTest, NewChildrenCascadeInsideTheClientArea) {
    // Runs at a roomy size and a tight one, because a child size or cascade step that fits 1024 by
    // 768 could stick out at 700 by 500.
    for (const QSize frameSize : {QSize(1024, 768), QSize(700, 500)}) {
        m_frame->resize(frameSize);
        m_frame->show();
        QApplication::processEvents();
        // Child geometry is relative to the MDI viewport, so the area starts at (0, 0) and takes
        // the viewport's size, not the frame's.
        const QRect area(QPoint(0, 0), m_frame->MdiArea()->viewport()->size());
        std::vector<QPoint> corners;
        for (const char* title : {"Computation Process Report", "Surveyed Line Entry FB101", "Sketch1"}) {
            CChildFrame* child = Open(kKindDefault, title);
            ASSERT_NE(child, nullptr);
            EXPECT_TRUE(area.contains(child->geometry())) << title << " in " << frameSize.width();
            corners.push_back(child->pos());
        }
        EXPECT_EQ(corners[0], QPoint(0, 0));
        EXPECT_NE(corners[1], corners[0]) << "each new child stands clear of the one before";
        // Closing all children also restarts the cascade: the second size again expects its first
        // child at (0, 0).
        m_frame->WindowsService().CloseAllDocuments();
    }
}

TEST_F(FrameTest, SigningModeBuildsOnlyTheReducedDisplayBar) {
    // The mode decides which bars CreateToolBars builds, so it is set before the call. In this
    // mode the display bar has 8 actions and the other codes give null.
    m_ws.SetSerializationMode(kSerializeGraphicsWhenStoring);
    m_frame->CreateToolBars();
    ASSERT_NE(m_frame->ToolBar(kBarDisplay), nullptr);
    EXPECT_EQ(m_frame->ToolBar(kBarDisplay)->actions().size(), 8);
    for (int code : {kBarGeometry, kBarLine, kBarPoint, kBarText, kBarSketch})
        EXPECT_EQ(m_frame->ToolBar(code), nullptr) << code;
    // Never again in this run.
    m_ws.SetSerializationMode(kSerializeWholeJob);
    m_frame->CreateToolBars();
    EXPECT_EQ(m_frame->ToolBar(kBarGeometry), nullptr);
}

TEST_F(FrameTest, ToolBarsDockAtTheirSidesAndTheToggleHidesThemOnItsSecondRun) {
    m_frame->show();
    m_frame->CreateToolBars();
    // Pairs a bar code with the side it must dock at.
    struct Dock {
        int code;
        Qt::ToolBarArea area;
    };
    for (const Dock d :
         {Dock{kBarDisplay, Qt::TopToolBarArea}, Dock{kBarGeometry, Qt::BottomToolBarArea},
          Dock{kBarText, Qt::BottomToolBarArea}, Dock{kBarLine, Qt::LeftToolBarArea},
          Dock{kBarPoint, Qt::RightToolBarArea}}) {
        ASSERT_NE(m_frame->ToolBar(d.code), nullptr) << d.code;
        EXPECT_EQ(m_frame->toolBarArea(m_frame->ToolBar(d.code)), d.area) << d.code;
        EXPECT_TRUE(m_frame->ToolBar(d.code)->isVisible()) << d.code;
    }
    // The sketch bar is built along with the others but starts hidden, unlike in signing mode,
    // where it does not exist at all.
    EXPECT_FALSE(m_frame->ToolBar(kBarSketch)->isVisible());
    // The drawing window's commands are not built: its buttons are off.
    EXPECT_FALSE(m_frame->ToolBar(kBarDisplay)->actions().front()->isEnabled());
    QApplication::processEvents();
    SaveWidgetShot(*m_frame, "shell_toolbars.png");

    // The toggle starts at 0: the first run shows what is shown already.
    EXPECT_TRUE(m_frame->RunCommand(kCmdToolBar));
    EXPECT_EQ(m_frame->Logic().m_toolBarToggle, 1);
    EXPECT_TRUE(m_frame->ToolBar(kBarPoint)->isVisible());
    // The toggle now stands at 1, so this run hides the bars that the first run, starting from 0,
    // showed.
    EXPECT_TRUE(m_frame->RunCommand(kCmdToolBar));
    for (int code : {kBarDisplay, kBarGeometry, kBarText, kBarLine, kBarPoint})
        EXPECT_FALSE(m_frame->ToolBar(code)->isVisible()) << code;
    // A single bar can be brought back by its code while the toggle has the others hidden.
    m_frame->ShowToolBarByCode(kBarPoint, 1);
    EXPECT_TRUE(m_frame->ToolBar(kBarPoint)->isVisible());
    // An unknown code must be ignored and not reach a null bar.
    m_frame->ShowToolBarByCode(70, 1);  // no such bar
}

TEST_F(FrameTest, BarStateAndToolTipsOutliveTheRunInTheProfile) {
    m_frame->show();
    m_frame->CreateToolBars();
    m_frame->ShowToolBarByCode(kBarPoint, 0);
    EXPECT_TRUE(m_frame->close());
    // The first frame is gone before the profile is read, so what the second frame shows can come
    // from nowhere but the saved file.
    m_frame.reset();

    const QString profile = Profile::FilePath();
    EXPECT_TRUE(profile.endsWith(QStringLiteral("/config/vlxwin32.ini")));
    QSettings ini(profile, QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("VLXBAR_1/ToolTips")).toInt(), 1);
    EXPECT_FALSE(ini.value(QStringLiteral("VLXBAR_1/State")).toByteArray().isEmpty());

    m_frame = std::make_unique<CMainFrame>();
    m_frame->show();
    // The saved state takes effect once the bars exist. The point bar, hidden in the first run,
    // stays hidden; the line bar is visible; the sketch bar keeps its hidden start.
    m_frame->CreateToolBars();
    EXPECT_FALSE(m_frame->ToolBar(kBarPoint)->isVisible());
    EXPECT_TRUE(m_frame->ToolBar(kBarLine)->isVisible());
    EXPECT_FALSE(m_frame->ToolBar(kBarSketch)->isVisible());
}

// The profile reached through a link, the file there with a second name:
// a change keeps the link and reaches both names.
TEST_F(FrameTest, AChangeOfTheProfileKeepsItsLinkAndItsOtherName) {
    namespace fs = std::filesystem;
    const fs::path profile = Profile::FilePath().toStdString();
    // The real file lives in another folder than the link, so leftovers can be looked for beside
    // both.
    const fs::path real = m_temp.path() / "kept" / "profile.ini";
    fs::create_directories(real.parent_path());
    fs::create_directories(profile.parent_path());
    {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the links are made.
        std::ofstream(real) << "[VLXBAR_1]\nToolTips=1\n";
    }
    // create_symlink fails if the name is taken, so any profile already written is removed first;
    // remove does not mind a missing file.
    fs::remove(profile);
    fs::create_symlink(real, profile);
    // A hard link shares the file's contents. If a save put a new file in place of the old one,
    // other.ini would keep ToolTips=1, so the change has to be written into the existing file.
    fs::create_hard_link(real, real.parent_path() / "other.ini");

    Profile::SetToolTips(0);
    // Renaming a new file onto the profile path would have turned the link into a plain file.
    EXPECT_TRUE(fs::is_symlink(profile));
    EXPECT_EQ(Profile::ToolTips(), 0);
    const auto text = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_NE(text(real).find("ToolTips=0"), std::string::npos) << text(real);
    EXPECT_EQ(text(real.parent_path() / "other.ini"), text(real));
    // A name starting with a dot would be a temporary file left behind by the save. The iterator
    // itself skips "." and "..".
    for (const auto& entry : fs::directory_iterator(real.parent_path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    for (const auto& entry : fs::directory_iterator(profile.parent_path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_F(FrameTest, TickWithAutoSaveOffDoesNothing) {
    std::filesystem::create_directories(m_temp.path() / "jobs");
    // The last part of the path is dropped when the folder is taken from it: ".../jobs/x" gives
    // ".../jobs", which is where ABC.vlx is looked for below.
    std::string folder = (m_temp.path() / "jobs" / "x").string();
    m_ws.SetJobFolderFromPath(folder);
    m_ws.SetJobName("ABC");
    ASSERT_EQ(m_ws.OpenJob(), 1);
    m_ws.SetJobOpenFlag(1);
    m_ws.SetAutoSave(0);
    // The timer starts even with auto-save off, because the setting is looked at on the tick. That
    // is why switching it on further down works without a restart.
    m_frame->StartAutoSaveTimer();
    const int timer = m_frame->Logic().m_autoSaveTimerId;
    ASSERT_NE(timer, 0);
    EXPECT_EQ(m_frame->Logic().m_autoSaveStarted, 1);
    const QString before = m_frame->Panes().PaneText(0);
    // A hand-made event with the timer's own id stands in for waiting out the interval. sendEvent
    // delivers it at once, and the same event can be sent again.
    QTimerEvent tick(timer);
    QApplication::sendEvent(m_frame.get(), &tick);
    EXPECT_EQ(m_frame->Panes().PaneText(0), before);
    EXPECT_FALSE(std::filesystem::exists(m_temp.path() / "jobs" / "ABC.vlx"));

    m_ws.SetAutoSave(1);
    QApplication::sendEvent(m_frame.get(), &tick);
    EXPECT_EQ(m_frame->Panes().PaneText(0), QStringLiteral("File Saved !"));
    EXPECT_TRUE(std::filesystem::exists(m_temp.path() / "jobs" / "ABC.vlx"));
    m_frame->KillAutoSaveTimer();
    EXPECT_EQ(m_frame->Logic().m_autoSaveTimerId, 0);
}

TEST_F(FrameTest, DefaultWindowShowsTypedTextAndLetsGoOfTheWorkspace) {
    m_frame->show();
    CChildFrame* child = Open(kKindDefault, "Velaxis 1");
    auto* view = dynamic_cast<CVlxwin32View*>(child->View());
    ASSERT_NE(view, nullptr);
    // The workspace holds the view as a DefaultView pointer, so the view is cast to that type
    // before the two are compared.
    EXPECT_EQ(m_ws.GetDefaultView(), static_cast<DefaultView*>(view));
    QApplication::processEvents();
    // The keys come out as "abc": Backspace, Tab and Return add no character, and Backspace does
    // not take the "b" away.
    QTest::keyClick(view, Qt::Key_A);
    QTest::keyClick(view, Qt::Key_B);
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_C);
    EXPECT_EQ(view->TypedText(), "abc");
    // The picture is taken before and after hiding and showing the window, so the text must be
    // repainted from what the view keeps and not be lost with the exposed area.
    const QImage shown = view->grab().toImage();
    child->hide();
    QApplication::processEvents();
    child->show();
    QApplication::processEvents();
    EXPECT_EQ(view->grab().toImage(), shown);
    // Two blank pictures would also be equal, so dark pixels are counted in the top left 60 by 30
    // corner; more than 10 means text was really drawn.
    int dark = 0;
    for (int y = 0; y < 30 && y < shown.height(); ++y)
        for (int x = 0; x < 60 && x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 10);
    SaveWidgetShot(*child, "shell_default_view.png");

    m_frame->WindowsService().CloseAllDocuments();
    // The view is destroyed with its window, so the workspace must not go on pointing at it.
    EXPECT_EQ(m_ws.GetDefaultView(), nullptr);
}

// A view that handles commands, for the routing through the real frame.
class CommandView : public QWidget, public CommandTarget {
public:
    // Handles Check Token, a command the frame also runs itself, so a test can tell which of the
    // two got it.
    explicit CommandView(std::function<void()> onCommand) {
        m_commandMap.On(kCmdCheckToken, std::move(onCommand));
    }
};

TEST_F(FrameTest, KindMenusAndTheViewFirstInTheChain) {
    // Static because the window kind registry is given its address, which must stay valid as long
    // as the kind is registered.
    static const std::vector<MenuItem> kSketchMenu{
        {MenuItem::Type::Popup,
         "&File",
         0,
         {{MenuItem::Type::Command, "Check", kCmdCheckToken, {}}}}};
    int viewRuns = 0;
    RegisterWindowKind(
        kKindSketch,
        {[&](CChildFrame&) { return new CommandView([&] { ++viewRuns; }); }, &kSketchMenu});
    m_frame->show();
    EXPECT_EQ(m_frame->ShownMenu(), &MainFrameMenu());
    Open(kKindSketch, "Sketch");
    EXPECT_EQ(m_frame->ShownMenu(), &kSketchMenu);
    ASSERT_NE(m_frame->MenuAction(kCmdCheckToken), nullptr);
    EXPECT_TRUE(m_frame->MenuAction(kCmdCheckToken)->isEnabled());
    // Both the view and the frame can run this command. The count going to 1 shows that the view
    // is asked first.
    EXPECT_TRUE(m_frame->RunCommand(kCmdCheckToken));
    EXPECT_EQ(viewRuns, 1);
    // A kind without a view of its own opens the default view.
    // (start-up registers the drawing view for plans)
    UnregisterWindowKind(kKindPlan);
    CChildFrame* plain = Open(kKindPlan, "Plan");
    EXPECT_NE(dynamic_cast<CVlxwin32View*>(plain->View()), nullptr);
    EXPECT_EQ(m_frame->ShownMenu(), &MainFrameMenu());
    m_frame->WindowsService().CloseAllDocuments();
    // Lets any events left over from closing the windows run before the menu is checked.
    QApplication::processEvents();
    EXPECT_EQ(m_frame->ShownMenu(), &MainFrameMenu());
    // Without the view the frame runs its own Check Token (its PIN dialog
    // cancelled here).
    FakeTokenDialogService pins;
    // With the view gone the same command falls through to the frame: one PIN request is counted
    // and viewRuns stays at 1.
    EXPECT_TRUE(m_frame->RunCommand(kCmdCheckToken));
    EXPECT_EQ(pins.m_pinRequests, 1);
    EXPECT_EQ(viewRuns, 1);
    // The registry outlives the test, and the registered factory refers to the test's local
    // variables, so it must not stay behind.
    UnregisterWindowKind(kKindSketch);
}

TEST_F(FrameTest, CloseAskedDuringACommandRunsAfterItReturns) {
    m_ws.SetAutoSave(1);
    bool visibleAfterClose = false;
    RegisterWindowKind(kKindSketch, {[&](CChildFrame&) {
                                         // The handler closes the frame from inside its own
                                         // command and notes that it is still visible straight
                                         // afterwards: the close is held back until the command
                                         // has returned.
                                         return new CommandView([&] {
                                             m_frame->close();
                                             visibleAfterClose = m_frame->isVisible();
                                         });
                                     },
                                     nullptr});
    m_frame->show();
    Open(kKindSketch, "Sketch");
    EXPECT_TRUE(m_frame->RunCommand(kCmdCheckToken));
    EXPECT_TRUE(visibleAfterClose);
    // The held-back close needs the event loop. Ten rounds at most keep a frame that never closes
    // from hanging the test.
    for (int i = 0; i < 10 && m_frame->isVisible(); ++i) QApplication::processEvents();
    EXPECT_FALSE(m_frame->isVisible());
    UnregisterWindowKind(kKindSketch);
}

TEST_F(FrameTest, CloseDuringAPickEndsThePickAndClosesAfterTheCommand) {
    m_ws.SetAutoSave(1);
    int16_t answer = -1;
    bool visibleAfterPick = false;
    RegisterWindowKind(kKindSketch, {[&](CChildFrame&) {
                                         return new CommandView([&] {
                                             // WaitMouseInput blocks the command, so the close is
                                             // queued beforehand and arrives through the event
                                             // loop that runs during the pick.
                                             QTimer::singleShot(0, m_frame.get(),
                                                                [&] { m_frame->close(); });
                                             PickPoint point;
                                             // No button is pressed: the close itself ends the
                                             // wait, and the command sees it as a left pick. The
                                             // frame is still visible on the next line because the
                                             // command has not returned yet.
                                             answer = m_frame->WaitMouseInput(point);
                                             visibleAfterPick = m_frame->isVisible();
                                         });
                                     },
                                     nullptr});
    m_frame->show();
    Open(kKindSketch, "Sketch");
    EXPECT_TRUE(m_frame->RunCommand(kCmdCheckToken));
    EXPECT_EQ(answer, kPickLeft);
    EXPECT_TRUE(visibleAfterPick);
    for (int i = 0; i < 10 && m_frame->isVisible(); ++i) QApplication::processEvents();
    EXPECT_FALSE(m_frame->isVisible());
    UnregisterWindowKind(kKindSketch);
}

TEST_F(FrameTest, ExitQuestionNoDiscardsAndTheFrameCloses) {
    // Auto-save off together with an existing map object is what brings up the question on exit.
    m_ws.SetAutoSave(0);
    // The global pointer owns this object. Answering No must delete or release it and leave the
    // pointer null, so the fixture's delete finds nothing more to do.
    SetMapObj(new MapObj);
    // Queued beforehand, because the question is asked and answered inside RunCommand.
    m_messages.m_answers.push_back(kNo);
    m_frame->show();
    EXPECT_TRUE(m_frame->RunCommand(kCmdAppExit));
    for (int i = 0; i < 10 && m_frame->isVisible(); ++i) QApplication::processEvents();
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_EQ(theMapObj(), nullptr);
    // Exactly one box: the close that follows the exit command must not ask a second time.
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Save the file before exit the program ??");
}

}  // namespace
