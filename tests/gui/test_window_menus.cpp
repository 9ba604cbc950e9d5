// The menus of the computation and data-entry windows: with a job open one
// of them is the menu bar, so each carries the frame's Help and Exit as
// menu 219 does, and the main-frame popups the windows share are one
// definition. On the sample job, Help > Support and Exit are reached from
// both windows' menu bars.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "compute/CalVolReport.h"
#include "compute/ui/CalVolMenus.h"
#include "compute/ui/CalVolView.h"
#include "entry/DataEntryView.h"
#include "entry/ui/EntryMenus.h"
#include "entry/ui/FBView.h"
#include "entry/ui/FieldBookNoDlg.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "gui/sample_job_windows.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "platform/qt/QtText.h"
#include "shell/ChildFrame.h"
#include "shell/DataEntryCommands.h"
#include "shell/JobCommands.h"
#include "shell/MainFrame.h"
#include "shell/SubmissionCommands.h"
#include "shell/MergeCommands.h"
#include "shell/QtWindowService.h"
#include "shell/Vlxwin32App.h"
#include "shell/WindowKinds.h"
#include "support/TempPaths.h"
#include "tools/make-sample-job/SampleJob.h"

namespace {

// Looks at the given level only, so a nested popup is reached by one call for each level. The text
// must match exactly, "&" and trailing spaces included, as in "&Define ". A command of the same
// text does not count. The pointer goes into `items` and holds as long as that list does; null
// means no match.
const MenuItem* PopupNamed(const std::vector<MenuItem>& items, const std::string& text) {
    for (const MenuItem& item : items)
        if (item.type == MenuItem::Type::Popup && item.text == text) return &item;
    return nullptr;
}

// Wraps the popup in a list of one, since MenuCommandIds takes a list. The ids come in menu order,
// with those of nested popups among them.
std::vector<int> PopupIds(const MenuItem& popup) { return MenuCommandIds({popup}); }

// For questions of membership. Equal ids fold into one here, so the check for duplicates uses the
// plain list instead.
std::set<int> IdSet(const std::vector<MenuItem>& items) {
    const std::vector<int> ids = MenuCommandIds(items);
    return {ids.begin(), ids.end()};
}

// Top level only and in order, popups and plain commands alike, so the whole bar can be compared
// in one go.
std::vector<std::string> BarTexts(const std::vector<MenuItem>& menu) {
    std::vector<std::string> texts;
    for (const MenuItem& item : menu) texts.push_back(item.text);
    return texts;
}

// One window's menu and what is expected of it. `menu` is a pointer to what a menu function
// returns by reference, so that menu has to outlive the case.
struct WindowMenuCase {
    const char* name;
    const std::vector<MenuItem>* menu;
    // Set for 147 and 136. These have Data Preparation on the bar and Connection Line as a popup,
    // and lack the two Shooting Line commands.
    bool region23;
    // True for the computation window, which has Compute; false for the data-entry window, which
    // has Option under Window and the field book change.
    bool computation;
    std::vector<std::string> bar;
};

// Both windows in both region families. Within a window the bars differ by one entry: 147 is 181
// plus "Data Preparation", and 136 is 180 plus the same.
std::vector<WindowMenuCase> WindowMenuCases() {
    return {
        {"147", &CalVolMenu147(), true, true,
         {"&Job", "Compute", "&Define ", "Data Entry", "S&heet", "View", "Report",
          "Data Preparation", "Window", "&Help", "&Exit"}},
        {"181", &CalVolMenu181(), false, true,
         {"&Job", "Compute", "&Define ", "Data Entry", "S&heet", "View", "Report", "Window",
          "&Help", "&Exit"}},
        {"136", &DataEntryMenu136(), true, false,
         {"&Job", "Edit", "Data Entry", "&Define ", "S&heet", "View", "Data Preparation", "Window",
          "&Help", "&Exit"}},
        {"180", &DataEntryMenu180(), false, false,
         {"&Job", "Edit", "Data Entry", "&Define ", "S&heet", "View", "Window", "&Help",
          "&Exit"}},
    };
}

}  // namespace

// Works on the menu definitions alone, with no window or job. The frame's menu serves as the model
// for the shared parts, and the two flags of a case decide which entries must be there and which
// must not.
TEST(WindowMenus, EveryPopupWhereItsWindowAndRegionPlaceIt) {
    const std::vector<MenuItem>& frameMenu = MainFrameMenu();
    const MenuItem* frameHelp = PopupNamed(frameMenu, "&Help");
    ASSERT_NE(frameHelp, nullptr);
    for (const WindowMenuCase& c : WindowMenuCases()) {
        // Names the menu in each failure message, as the four cases run the same checks.
        SCOPED_TRACE(c.name);
        const std::vector<MenuItem>& menu = *c.menu;
        EXPECT_EQ(BarTexts(menu), c.bar);

        // The frame's Help and Exit, as on menu 219.
        const MenuItem* help = PopupNamed(menu, "&Help");
        ASSERT_NE(help, nullptr);
        // Equal sizes are asserted first, because the loop indexes both lists.
        ASSERT_EQ(help->items.size(), frameHelp->items.size());
        for (size_t i = 0; i < help->items.size(); ++i) {
            EXPECT_EQ(help->items[i].text, frameHelp->items[i].text);
            EXPECT_EQ(help->items[i].id, frameHelp->items[i].id);
        }
        // Exit is a plain command at the end of the bar, not a popup, so back() has to find it.
        EXPECT_EQ(menu.back().type, MenuItem::Type::Command);
        EXPECT_EQ(menu.back().text, frameMenu.back().text);
        EXPECT_EQ(menu.back().id, kCmdAppExit);

        // Window: WorkSpace and Script; the data-entry window's colours
        // under Option.
        const MenuItem* window = PopupNamed(menu, "Window");
        ASSERT_NE(window, nullptr);
        const std::vector<int> windowIds = PopupIds(*window);
        EXPECT_EQ(windowIds.front(), kCmdWorkSpace);
        EXPECT_EQ(windowIds[1], kCmdScript);
        const MenuItem* option = PopupNamed(window->items, "Option");
        // Option must be there for the data-entry window and absent for the computation window; a
        // stray popup fails just as a missing one does.
        EXPECT_EQ(option != nullptr, !c.computation);
        if (option) {
            EXPECT_EQ(PopupIds(*option), (std::vector<int>{kCmdEntryPageColour, kCmdEntryTextColour,
                                                           kCmdEntryHeadingColour}));
        }

        // View: the report viewers, a route list a kind, the submission
        // files and their copy to a diskette; the same on every window.
        const MenuItem* view = PopupNamed(menu, "View");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(PopupIds(*view), PopupIds(ViewPopup()));
        // Comparing with ViewPopup() shows that the definition is shared, but not that it is
        // complete: an entry dropped from it would vanish on both sides. These fixed ids catch
        // that. Further ids are allowed.
        const std::set<int> viewIds = IdSet({*view});
        for (int id : {8142, 8153, 8120, 8140, 8151, 7042, 7015, 7016, 7193, 7017, 7018, 7019,
                       7271, 7280, 7281, 7282, 7283, 7284, 7285, 7290, 7291})
            EXPECT_TRUE(viewIds.count(id)) << id;
        // Goes down a level at a time, View > VARLO > Copy VARLO File To, checking each pointer
        // before it is used.
        const MenuItem* varlo = PopupNamed(view->items, "VARLO");
        ASSERT_NE(varlo, nullptr);
        const MenuItem* copy = PopupNamed(varlo->items, "Copy VARLO File To");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(PopupIds(*copy), (std::vector<int>{kCmdCopyVarloToA, kCmdCopyVarloToB}));

        // Data Entry: Marker with Total, Pelan Akui by region, the File
        // imports.
        const MenuItem* entry = PopupNamed(menu, "Data Entry");
        ASSERT_NE(entry, nullptr);
        const MenuItem* marker = PopupNamed(entry->items, "Marker");
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(PopupIds(*marker).back(), kCmdMarkerTotals);
        const MenuItem* file = PopupNamed(entry->items, "File");
        ASSERT_NE(file, nullptr);
        // Order counts here: the ids are compared as a list, not as a set.
        EXPECT_EQ(PopupIds(*file),
                  (std::vector<int>{kCmdImportVarlo, kCmdImportPmx, kCmdGenerateMergeFiles,
                                    kCmdReadMergeFiles, kCmdTotalStationDtm, kCmdTotalStationTc}));
        const MenuItem* pelanAkui = PopupNamed(entry->items, "Pelan Akui For Cal &Vol");
        ASSERT_NE(pelanAkui, nullptr);
        const MenuItem* connection = PopupNamed(pelanAkui->items, "Connection Line");
        // With region23 the entry is a popup of two commands; without it, a single command at the
        // end of Pelan Akui. PopupNamed passes over commands, so null is the right answer there.
        EXPECT_EQ(connection != nullptr, c.region23);
        if (connection)
            EXPECT_EQ(PopupIds(*connection),
                      (std::vector<int>{kCmdPaConnectionByAll, kCmdPaConnectionOneByOne}));
        else
            EXPECT_EQ(pelanAkui->items.back().text, "&Connection Line...");
        // The count in a set is 0 or 1, so this asks whether the command is there at all: no for
        // computation, yes for data entry.
        EXPECT_EQ(IdSet(entry->items).count(kCmdEntryChangeFieldBookNo), c.computation ? 0u : 1u);

        // Region differences of Define, Sheet and Data Preparation.
        const MenuItem* define = PopupNamed(menu, "&Define ");
        const MenuItem* sheet = PopupNamed(menu, "S&heet");
        ASSERT_NE(define, nullptr);
        ASSERT_NE(sheet, nullptr);
        // The Shooting Line commands of Define and Sheet come and go together: present in 181 and
        // 180, absent from 147 and 136.
        EXPECT_EQ(IdSet({*define}).count(kCmdDefineShootingLine), c.region23 ? 0u : 1u);
        EXPECT_EQ(IdSet({*sheet}).count(kCmdSheetShootingLine), c.region23 ? 0u : 1u);
        EXPECT_EQ(PopupIds(*sheet).back(), kCmdEntryRouteDefinition);
        const MenuItem* preparation = PopupNamed(menu, "Data Preparation");
        // No assertion for a missing popup, because the bar comparison above has already settled
        // which menus have it.
        if (preparation) {
            // Only the data-entry window generates the submission files here.
            std::vector<int> ids{kCmdPoLines, kCmdGenerateFieldSystemData};
            // So 147 expects two ids and 136 expects three, with the VARLO files last.
            if (!c.computation) ids.push_back(kCmdGenerateVarloFiles);
            EXPECT_EQ(PopupIds(*preparation), ids);
        }

        // Compute and its calculators are the computation window's.
        const MenuItem* compute = PopupNamed(menu, "Compute");
        EXPECT_EQ(compute != nullptr, c.computation);
        if (compute) {
            const MenuItem* tools = PopupNamed(compute->items, "Tools");
            ASSERT_NE(tools, nullptr);
            EXPECT_EQ(PopupIds(*tools), PopupIds(ToolsPopup()));
        }

        // An entry built twice would be a second item of the same id; only
        // Quit and Exit share theirs.
        std::map<int, int> count;
        // Counted from the plain list, since a set would hide a repeated id. The id of Exit must
        // come up exactly twice: once for Quit and once for the last entry of the bar.
        for (int id : MenuCommandIds(menu)) ++count[id];
        for (const auto& [id, n] : count) EXPECT_EQ(n, id == kCmdAppExit ? 2 : 1) << id;
    }
}

namespace {

// Start-up's host, of which the Support command asks only the About box.
class AboutCountingHost : public StartupHost {
public:
    void EnableSplashScreen(int) override {}
    void LoadProfile() override {}
    // The test builds its own CMainFrame on the stack, so the host has none to give.
    FrameService* CreateMainFrame() override { return nullptr; }
    // Counts instead of opening a dialog, which would otherwise wait for a user.
    void RunAboutBox() override { ++m_aboutBoxes; }
    int m_aboutBoxes = 0;
};

// Null both when the text is not on the bar and when the action has no popup, as with Exit.
QMenu* BarPopup(CMainFrame& frame, const QString& text) {
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == text) return action->menu();
    return nullptr;
}

// Ids are kept in the action's data. An action without data reads as 0, so 0 is no id to search
// for. Submenus are not entered.
QAction* ActionIn(QMenu* menu, int id) {
    for (QAction* action : menu->actions())
        if (action->data().toInt() == id) return action;
    return nullptr;
}

// The shown bar mirrors the window's menu, popups and ids included.
void ExpectBarShows(QMenu* shown, const std::vector<MenuItem>& items) {
    // Takes the two lists in step, separators included, so one extra or missing action fails on
    // the size before an index can go wrong. A fatal failure leaves this level only; the popup
    // above goes on with its other entries.
    const QList<QAction*> actions = shown->actions();
    ASSERT_EQ(actions.size(), qsizetype(items.size())) << FromQString(shown->title());
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const MenuItem& item = items[size_t(i)];
        // A separator has no text or id worth comparing, so being one is enough.
        if (item.type == MenuItem::Type::Separator) {
            EXPECT_TRUE(actions[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(FromQString(actions[i]->text()), item.text);
        if (item.type == MenuItem::Type::Popup) {
            ASSERT_NE(actions[i]->menu(), nullptr) << item.text;
            ExpectBarShows(actions[i]->menu(), item.items);
        } else {
            EXPECT_EQ(actions[i]->data().toInt(), item.id);
        }
    }
}

// The bar is a QMenuBar and not a QMenu, so its top level is compared here and each popup is
// handed to the overload above. A command on the bar is compared by text alone;
// ExpectHelpAndExitReachTheFrame checks the id of Exit.
void ExpectBarShows(CMainFrame& frame, const std::vector<MenuItem>& menu) {
    const QList<QAction*> top = frame.menuBar()->actions();
    ASSERT_EQ(top.size(), qsizetype(menu.size()));
    for (qsizetype i = 0; i < top.size(); ++i) {
        const MenuItem& item = menu[size_t(i)];
        EXPECT_EQ(FromQString(top[i]->text()), item.text);
        if (item.type == MenuItem::Type::Popup) {
            ASSERT_NE(top[i]->menu(), nullptr) << item.text;
            ExpectBarShows(top[i]->menu(), item.items);
        }
    }
}

// Help > Support and Exit on the shown bar: there, enabled, and Support
// runs the application's About box.
void ExpectHelpAndExitReachTheFrame(CMainFrame& frame, AboutCountingHost& host,
                                    CVlxwin32App& app) {
    // Brings the enabled states up to date before they are read below.
    frame.UpdateCommandStates();
    QMenu* help = BarPopup(frame, QStringLiteral("&Help"));
    ASSERT_NE(help, nullptr);
    QAction* support = ActionIn(help, kCmdSupport);
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->text(), QStringLiteral("Su&pport"));
    EXPECT_TRUE(support->isEnabled());
    // On Line starts the help viewer.
    ASSERT_NE(ActionIn(help, kCmdHelpOnLine), nullptr);
    EXPECT_TRUE(ActionIn(help, kCmdHelpOnLine)->isEnabled());
    QAction* exit = frame.menuBar()->actions().back();
    EXPECT_EQ(exit->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(exit->data().toInt(), int(kCmdAppExit));
    EXPECT_EQ(exit->menu(), nullptr);
    EXPECT_TRUE(exit->isEnabled());

    // Set to something other than the default first, so that the last check shows that Support put
    // it back.
    app.SetWindowKind(kKindPlan);
    // This runs twice for each case with the same host, so the count is compared with its value
    // before the click: the second run goes from 1 to 2.
    const int before = host.m_aboutBoxes;
    // A disabled action ignores trigger(), so the count would also show a command that is listed
    // but cannot be run.
    support->trigger();
    EXPECT_EQ(host.m_aboutBoxes, before + 1);
    EXPECT_EQ(app.GetWindowKind(), kKindDefault);
}

}  // namespace

// Opens the sample job in a real frame for each region family and goes through the computation
// window, the data-entry window and the Window popup, then out by Exit. The shown bar is compared
// with the definitions each time the front window changes.
TEST(WindowMenus, HelpSupportAndExitFromTheSampleJobsWindows) {
    struct Case {
        int16_t region;
        const std::vector<MenuItem>* computation;
        const std::vector<MenuItem>* entry;
        // Which window is in front when Exit is chosen: data entry in the first case, computation
        // in the second, so both bars are tried.
        bool exitFromComputation;
    };
    const Case cases[] = {
        {kRegion23, &CalVolMenu147(), &DataEntryMenu136(), false},
        {kRegion21, &CalVolMenu181(), &DataEntryMenu180(), true},
    };
    // Both kinds are registered once, before a frame has to open a window of either.
    RegisterComputationWindow();
    RegisterDataEntryWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        // New folders for each case, with the data folder left out so that SeedFirstRun finds a
        // first start and answers kSeeded.
        const ScopedTempPaths paths({.installDir = VLX_STAGE_DIR, .makeDataDir = false});
        std::string error;
        ASSERT_EQ(SeedFirstRun(ThePaths(), error), SeedResult::kSeeded) << error;
        Workspace workspace;
        SetWorkspace(&workspace);
        AboutCountingHost host;
        CVlxwin32App app(host);
        workspace.SetApplication(&app);
        FakeMessageService messages;
        {
            // An inner scope, so the frame is gone before the application and the workspace it
            // works with are let go.
            CMainFrame frame(&app);
            OpenSampleJobInFrame(frame, 1100, 600);
            ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
            workspace.SetShowMarker(0);
            // The job as opened already has the first case's menu. The other region is set
            // afterwards and needs a new window, as an open one keeps the menu it was built with.
            if (c.region != kRegion23) {
                // The next computation window is built from the other
                // region family's menu.
                workspace.SetRegionMode(c.region);
                frame.RunCommand(kCmdWindowComp);
            }
            // Kept so that the Window popup can bring this window back later.
            CChildFrame* computation = frame.WindowsService().ActiveChild();
            ASSERT_NE(computation, nullptr);
            // Compares addresses: it must be the same menu object, not one with equal contents.
            // ExpectBarShows then checks what Qt really displays.
            ASSERT_EQ(frame.ShownMenu(), c.computation);
            ExpectBarShows(frame, *c.computation);
            ExpectHelpAndExitReachTheFrame(frame, host, app);
            const std::string region = c.region == kRegion23 ? "147" : "181";
            SaveMenuShot(frame, ("menu_bar_" + region + ".png").c_str());

            // Surveyed Line from the bar opens the data-entry window.
            ModalScript pick([](QDialog& dialog) {
                // The script is set up before the command is triggered, because the trigger does
                // not return until the modal dialog is closed. The cast relies on the field book
                // dialog being the one that opens.
                auto& fieldBooks = static_cast<CFieldBookNoDlg&>(dialog);
                fieldBooks.NameEdit()->setText(QStringLiteral("FB101"));
                fieldBooks.OnOpen();
            });
            frame.MenuAction(kCmdSurveyedLine)->trigger();
            EXPECT_TRUE(pick.m_ran);
            ASSERT_EQ(frame.WindowsService().ActiveChild()->Kind(), kKindDataEntry);
            ASSERT_EQ(frame.ShownMenu(), c.entry);
            ExpectBarShows(frame, *c.entry);
            ExpectHelpAndExitReachTheFrame(frame, host, app);
            SaveMenuShot(frame, (std::string("menu_bar_") + (c.region == kRegion23 ? "136" : "180") +
                                 ".png")
                                    .c_str());

            // The Window popup lists the open windows, the front one
            // checked; the one chosen comes to the front, and back.
            CChildFrame* entry = frame.WindowsService().ActiveChild();
            // Expects one checkable entry in the Window popup for each open window, in the order
            // of subWindowList(), then chooses `wanted` and checks that it came to the front.
            const auto chooseWindow = [&](CChildFrame* wanted) {
                QMenu* windowMenu = nullptr;
                for (QAction* action : frame.menuBar()->actions())
                    if (action->text() == QStringLiteral("Window")) windowMenu = action->menu();
                ASSERT_NE(windowMenu, nullptr);
                // Sent by hand, so the list is brought up to date as it is when a user opens the
                // popup, without the popup being put on screen.
                emit windowMenu->aboutToShow();
                std::vector<QAction*> listed;
                // Window entries are told from commands by being checkable. Another checkable item
                // in this popup would upset the count below.
                for (QAction* action : windowMenu->actions())
                    if (action->isCheckable()) listed.push_back(action);
                const QList<QMdiSubWindow*> windows = frame.MdiArea()->subWindowList();
                ASSERT_EQ(listed.size(), static_cast<size_t>(windows.size()));
                QAction* chosen = nullptr;
                for (qsizetype k = 0; k < windows.size(); ++k) {
                    QAction* action = listed[static_cast<size_t>(k)];
                    // Only the end of the text is compared, which leaves room for a prefix before
                    // the title.
                    EXPECT_TRUE(action->text().endsWith(windows[k]->windowTitle())) << action->text().toStdString();
                    EXPECT_EQ(action->isChecked(), windows[k] == frame.MdiArea()->activeSubWindow());
                    if (windows[k] == wanted) chosen = action;
                }
                // Ends the lambda alone; the test goes on after it with the failure recorded.
                ASSERT_NE(chosen, nullptr);
                chosen->trigger();
                QApplication::processEvents();
                EXPECT_EQ(frame.WindowsService().ActiveChild(), wanted);
            };
            // The data-entry window is in front at this point, so this is a true change, and the
            // bar has to follow it both ways.
            chooseWindow(computation);
            EXPECT_EQ(frame.ShownMenu(), c.computation);
            chooseWindow(entry);
            EXPECT_EQ(frame.ShownMenu(), c.entry);

            // Exit from the bar ends the program as Job > Quit does: the
            // exit question, the job saved and closed, the frame closed.
            if (c.exitFromComputation) {
                frame.MdiArea()->setActiveSubWindow(computation);
                QApplication::processEvents();
                ASSERT_EQ(frame.ShownMenu(), c.computation);
            }
            // Exit must be enabled for the front window, or the trigger below does nothing.
            frame.UpdateCommandStates();
            // Set to 0 so that finding 1 after the exit shows that leaving changed it.
            workspace.SetAutoSave(0);
            // Drops what was told so far, so the full list can be compared with the single exit
            // question.
            messages.m_calls.clear();
            frame.menuBar()->actions().back()->trigger();
            QApplication::processEvents();
            EXPECT_FALSE(frame.isVisible());
            EXPECT_EQ(workspace.GetJobOpenFlag(), 0);
            EXPECT_EQ(messages.Texts(),
                      (std::vector<std::string>{"Save the file before exit the program ??"}));
            EXPECT_EQ(workspace.GetAutoSave(), 1);
            // The frame is destroyed at the end of this scope, so the global pointers to it are
            // cleared first.
            workspace.SetMainFrame(nullptr);
            SetFrameService(nullptr);
        }
        // The application and the workspace are locals of this case; the next one builds and sets
        // its own.
        workspace.SetApplication(nullptr);
        SetWorkspace(nullptr);
    }
}
