// The Compute menu and the route lists on the sample job, as a new user
// meets them: Traverse and Lot from the computation window, the route-list
// dialog of lots and of traverses, and the Traverse sheet viewer.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "compute/ui/CalVolView.h"
#include "compute/ui/RouteListDlg.h"
#include "entry/ui/EntryMenus.h"
#include "gui/modal_script.h"
#include "gui/sample_job_session.h"
#include "gui/test_pictures.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/QtWindowService.h"
#include "shell/SheetCommands.h"
#include "support/TempPaths.h"
#include "tools/make-sample-job/SampleJob.h"

namespace {

// The loop runs through GetLastRow() itself, so a last row of 0 gives one line and back() on the
// result is the bottom row of the report. Only column 0 is read.
std::vector<std::string> ReportLines(CCalVolView& view) {
    std::vector<std::string> lines;
    for (int row = 0; row <= view.ReportGrid().GetLastRow(); ++row) {
        std::string text;
        view.ReportGrid().Grid().GetCellText(0, row, text);
        lines.push_back(text);
    }
    return lines;
}

// With a start position of 0, rfind can match only at index 0, so it tests the prefix without
// scanning the rest. A text shorter than the prefix gives npos and thus false; an empty prefix
// gives true.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

}  // namespace

// The steps share one job, one frame and one report view, and their order matters: the sheet
// viewer step expects the file checked after Compute > Traverse, and the last step counts report
// lines that earlier steps also wrote.
TEST(ComputeMenu, SampleJobComputesAndListsItsRoutes) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    RecordingLauncher& launcher = session.m_launcher;
    {
        // The frame lives in an inner scope, so it is destroyed before the session and the
        // workspace it was registered with.
        CMainFrame frame;
        SetFrameService(&frame);
        workspace.SetMainFrame(&frame);
        frame.resize(1000, 650);
        frame.show();
        CountingJobDialogs dialogs;
        // The dialogs object is a local, registered just for the one command that opens the job
        // and withdrawn right after it.
        SetJobDialogs(&dialogs);
        frame.RunCommand(kCmdJobRecent);
        SetJobDialogs(nullptr);
        ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
        CChildFrame* child = frame.WindowsService().ActiveChild();
        ASSERT_NE(child, nullptr);
        auto* view = dynamic_cast<CCalVolView*>(child->View());
        ASSERT_NE(view, nullptr);
        child->showMaximized();
        frame.UpdateCommandStates();

        // Compute > Traverse.
        QAction* traverse = frame.MenuAction(kCmdCalVolTraverse);
        ASSERT_NE(traverse, nullptr);
        ASSERT_TRUE(traverse->isEnabled());
        traverse->trigger();
        QApplication::processEvents();
        std::vector<std::string> lines = ReportLines(*view);
        // Guards the indexed reads below. Four rows also make the closing line a different row
        // from the three opening ones.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0], "Computing Traverses............................");
        EXPECT_EQ(lines[1], "Processing Route 1 ");
        EXPECT_TRUE(StartsWith(lines[2], "Route 1 = Linear Misc 1 : ")) << lines[2];
        EXPECT_EQ(lines.back(), "Done !");
        SaveShotAs(frame.grab(), "compute_traverse_sample.png");
        const std::filesystem::path folder = workspace.JobFolderPath();
        // Read once and used for the rest of the test: a JK of 1 means Trav.pdf opened by the
        // reader, another value means Trav.txt opened by "editor".
        const bool pdf = workspace.GetJK() == 1;
        EXPECT_TRUE(std::filesystem::exists(folder / (pdf ? "Trav.pdf" : "Trav.txt")));

        // Compute > Lot: the sample's volume is in slot 0, so no question.
        frame.MenuAction(kCmdCalVolLot)->trigger();
        QApplication::processEvents();
        lines = ReportLines(*view);
        // std::count compares whole lines, so "Processing Lot 10" would not be taken for lot 1,
        // and a lot computed twice would fail as surely as one left out.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Processing Lot 1"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Processing Lot 2"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Printing Lot Sheet.... Please Wait !"), 1);
        EXPECT_EQ(lines.back(), "Done !");
        SaveShotAs(frame.grab(), "compute_lot_sample.png");

        // View > Route List > Lot: dialog 707 titled "Lot" with both lots.
        QAction* lotList = frame.MenuAction(kCmdRouteListLot);
        ASSERT_NE(lotList, nullptr);
        ASSERT_TRUE(lotList->isEnabled());
        // The script has to exist before trigger(), which runs the dialog modally; reject() at the
        // end of the script closes it.
        ModalScript lots([](QDialog& dialog) {
            auto& list = static_cast<CRouteListDlg&>(dialog);
            EXPECT_EQ(list.windowTitle(), QStringLiteral("Lot"));
            // A failed ASSERT returns from the lambda alone, which keeps item(0) and item(1) from
            // being read on a short list.
            ASSERT_EQ(list.List()->count(), 2);
            EXPECT_EQ(list.List()->item(0)->text(), QStringLiteral("1          : 1,2,3,4,5,1"));
            EXPECT_EQ(list.List()->item(1)->text(), QStringLiteral("2          : 1,5,6,7,1"));
            EXPECT_TRUE(list.Button(3065)->isEnabled());
            list.List()->item(0)->setSelected(true);
            QApplication::processEvents();
            SaveShotAs(list.grab(), "route_list_lot.png");
            list.reject();
        });
        lotList->trigger();
        EXPECT_TRUE(lots.m_ran);
        EXPECT_FALSE(lots.m_rescued);
        EXPECT_EQ(frame.GetCurrentRouteKind(), 210);

        // View > Route List > Traverse, then Compute on traverse 1.
        ModalScript traverses([](QDialog& dialog) {
            auto& list = static_cast<CRouteListDlg&>(dialog);
            EXPECT_EQ(list.windowTitle(), QStringLiteral("Traverse List"));
            ASSERT_EQ(list.List()->count(), 1);
            // Lots 1 and 2 share the side 1-5. Without it their routes join into the ring
            // 1,2,3,4,5,6,7,1, which is this traverse.
            EXPECT_EQ(list.List()->item(0)->text(), QStringLiteral("1     : 1,2,3,4,5,6,7,1"));
            list.List()->item(0)->setSelected(true);
            QApplication::processEvents();
            SaveShotAs(list.grab(), "route_list_traverse.png");
            // The click computes while the dialog stays open and clears the selection; its report
            // is read from the view once the dialog has closed.
            list.Button(3047)->click();
            EXPECT_TRUE(list.List()->selectedItems().isEmpty());
            list.reject();
        });
        frame.MenuAction(kCmdRouteListTraverse)->trigger();
        EXPECT_TRUE(traverses.m_ran);
        EXPECT_FALSE(traverses.m_rescued);
        lines = ReportLines(*view);
        // Two exclamation marks here, one after the menu commands: the exact text tells this run's
        // ending from the "Done !" left by Compute > Lot.
        EXPECT_EQ(lines.back(), "Done !!");

        // Sheet > Traverse: the sheet the command wrote, in its viewer.
        workspace.SetPdfReaderPath("/opt/reader");
        QAction* sheet = frame.MenuAction(kCmdSheetTraverse);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->isEnabled());
        sheet->trigger();
        // The recorder is not cleared beforehand, so a count of one also shows that the
        // computations above launched nothing.
        ASSERT_EQ(launcher.m_calls.size(), 1u);
        EXPECT_EQ(launcher.m_calls[0].program, pdf ? "/opt/reader" : "editor");
        EXPECT_EQ(launcher.m_calls[0].args,
                  std::vector<std::string>{(folder / (pdf ? "Trav.pdf" : "Trav.txt")).string()});

        // Compute > All: every computation of the job in one run, ending
        // in the main sheet; its window is the one the README shows.
        QAction* all = frame.MenuAction(kCmdCalVolAll);
        ASSERT_NE(all, nullptr);
        ASSERT_TRUE(all->isEnabled());
        all->trigger();
        QApplication::processEvents();
        lines = ReportLines(*view);
        // Compute > Traverse wrote this same line into the same view earlier. A count of 1, not 2,
        // shows that the report does not pile up from run to run. The trailing space is part of
        // the match.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Processing Route 1 "), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Processing Lot 2"), 1);
        EXPECT_EQ(lines.back(), "Done !");
        EXPECT_TRUE(std::filesystem::exists(folder / (pdf ? "mainsht.pdf" : "mainsht.txt")));
        SaveShotAs(frame.grab(), "computation_window_compute_all.png");

        // The job is closed while the frame is still registered. Both pointers to the frame are
        // then cleared before the scope ends and destroys it.
        ASSERT_EQ(workspace.CloseJob(), kDone);
        workspace.SetMainFrame(nullptr);
        SetFrameService(nullptr);
    }
}
