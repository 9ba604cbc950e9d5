// The main frame's commands that open a window, a dialog, a route list or a
// sheet, row by row as the frame binds them on the sample job: the window
// kind, mode and title; the dialog each one runs; the route kind each list
// gets; the file each sheet viewer shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QDialog>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "entry/ui/EntryMenus.h"
#include "gui/entry_windows.h"
#include "gui/modal_script.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "platform/Launcher.h"
#include "shell/DataEntryCommands.h"
#include "shell/DrawingCommands.h"
#include "shell/MainFrame.h"
#include "shell/SheetCommands.h"
#include "shell/ToolCommands.h"
#include "shell/WindowKinds.h"

namespace fs = std::filesystem;

namespace {

// Runs the command and answers the title of the modal dialog it put up,
// closed at once; empty when none came.
std::string DialogTitleOf(CMainFrame& frame, int id) {
    std::string title;
    ModalScript run([&title](QDialog& dialog) {
        title = dialog.windowTitle().toStdString();
        dialog.reject();
    });
    EXPECT_TRUE(frame.RunCommand(id)) << id;
    QApplication::processEvents();
    return title;
}

}  // namespace

TEST(FrameCommandTable, EveryRowAsTheFrameBindsIt) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        FakeMessageService messages;
        FakeFileDialogService files;
        RecordingLauncher launcher;
        SetLauncher(&launcher);

        // Data-entry windows: kind, mode and title of each row.
        const struct {
            int id;
            int16_t kind;
            char mode;
            const char* title;
        } entries[] = {
            {7032, 1, 0, "Surveyed Line Entry "},
            {8154, 1, 1, "View All Field Book [ Not Editable ]"},
            {8162, 1, 3, "All Station Marker Type "},
            {8163, 1, 4, "Lot Station Marker Type "},
            {7033, 6, 5, "PO Line Entry"},
            {7178, 1, 6, "Akui Line Entry "},
            {7181, 1, 7, "Enter Computed Line Reference"},
        };
        for (const auto& row : entries) {
            SCOPED_TRACE(row.id);
            const DataEntryCommandEntry* entry = FindDataEntryCommand(row.id);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->kind, row.kind);
            EXPECT_EQ(entry->mode, row.mode);
            EXPECT_STREQ(entry->title, row.title);
        }
        for (const auto& row : entries) {
            if (row.id == 7032) continue;  // asks for a field book first
            SCOPED_TRACE(row.id);
            ASSERT_TRUE(frame.RunCommand(row.id));
            QApplication::processEvents();
            EXPECT_EQ(static_cast<KindOpener&>(*workspace.GetApplication()).GetWindowKind(), row.kind);
            EXPECT_EQ(frame.Logic().m_fieldBookMode, row.mode);
            const std::vector<ChildWindowInfo> children = frame.WindowsService().Children();
            ASSERT_FALSE(children.empty());
            EXPECT_EQ(children.front().title, row.title);
        }

        // Sketch and Field Diagram: bound, greyed until the drawing window
        // draws what they open.
        frame.UpdateCommandStates();
        for (int id : {int(kCmdSketch), int(kCmdFieldDiagram)}) {
            QAction* action = frame.MenuAction(id);
            if (action) { EXPECT_EQ(action->isEnabled(), TheDrawingWindow().Available(id)) << id; }
        }

        // Definition, tool and other dialogs.
        const struct {
            int id;
            const char* title;
        } dialogs[] = {
            {7003, "Coordinate"},
            {7007, "Traverse Definition"},
            // Given kind 230, the direct-line dialog titles itself so.
            {7013, "Define Direct Line "},
            {7008, "Block Definition"},
            {7009, "Define Lot"},
            {7012, "Define Connection Line"},
            {7358, "Coordinates Connectivity Definition"},
            {7332, "Compute Brg / Dist"},
            {7338, "Comp Brg/Dist By Loop"},
            {7335, "Compute Coordinates"},
            {7336, "Missing Distance"},
            {7337, "Secant"},
            {7171, "Adopt Line"},
            {7292, "Adjusted PO Values"},
            {7303, "Search Route "},
            {7268, "Pelan Akui Number For Lot"},
            {7362, "Pelan Akui For Connection Lines"},
            {7340, "Set UPI Code"},
        };
        for (const auto& row : dialogs) {
            SCOPED_TRACE(row.id);
            EXPECT_EQ(DialogTitleOf(frame, row.id), row.title);
        }
        // One By One runs the lot dialog on connection lines.
        EXPECT_FALSE(DialogTitleOf(frame, 7269).empty());

        // Route lists: the kind the frame hands over, and the list's title.
        const struct {
            int id;
            int16_t kind;
            const char* title;
        } lists[] = {
            {7015, 220, "Traverse List"},       {7016, 230, "Direct Line"},
            {7193, 231, "Auto Generated Direct Line"}, {7017, 200, "Block"},
            {7018, 210, "Lot"},                 {7019, 250, "Connection Line"},
            {7271, 9, "Mean Line"},
        };
        for (const auto& row : lists) {
            SCOPED_TRACE(row.id);
            EXPECT_EQ(DialogTitleOf(frame, row.id), row.title);
            EXPECT_EQ(frame.GetCurrentRouteKind(), row.kind);
        }

        // Sheet viewers with "JK" 0: the text sheet of each row; the
        // shooting-line sheet is the coordinate-connectivity one in
        // region 23, as the sample job is.
        workspace.SetJK(0);
        const char* shootingLines = workspace.GetRegionMode() == kRegion23 ? "CC.txt" : "SL.txt";
        const struct {
            int id;
            const char* file;
        } sheets[] = {
            {7184, "Trav.txt"}, {7185, "DirectLn.txt"}, {7186, "ML.txt"}, {7187, "Lot.txt"},
            {7188, "ConnLn.txt"}, {7345, "refix.txt"},  {7360, shootingLines},
        };
        for (const auto& row : sheets) {
            SCOPED_TRACE(row.id);
            const fs::path path = workspace.JobFolderPath() / row.file;
            { std::ofstream(path) << "sheet\n"; }
            launcher.m_calls.clear();
            messages.m_calls.clear();
            ASSERT_TRUE(frame.RunCommand(row.id));
            ASSERT_EQ(launcher.m_calls.size(), 1u) << (messages.Texts().empty() ? "" : messages.Texts()[0]);
            ASSERT_EQ(launcher.m_calls[0].args.size(), 1u);
            EXPECT_EQ(fs::path(launcher.m_calls[0].args[0]).filename().string(), row.file);
        }
        SetLauncher(nullptr);
    });
}
