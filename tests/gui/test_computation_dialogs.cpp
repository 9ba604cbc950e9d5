// The base, adopt-line, special-lot, adjusted-PO and lot-check dialogs on
// the sample job, reached from the menus as a new user meets them: a PO
// line typed in PO Line Entry, then Adjusted PO Values, Define > Base...,
// Define > Lot... with Island Lot, Adopt Line on the computed block, and
// the lot check on lot 1.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "compute/Base.h"
#include "compute/Block.h"
#include "compute/CalVolReport.h"
#include "compute/Lot.h"
#include "compute/POAdjustment.h"
#include "compute/ui/AdjPODlg.h"
#include "compute/ui/AdoptDlg.h"
#include "compute/ui/BaseDlg.h"
#include "compute/ui/LotCheckDlg.h"
#include "compute/ui/LotDefDlg.h"
#include "compute/ui/SpcLotDlg.h"
#include "entry/ui/EntryMenus.h"
#include "gui/entry_windows.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Launcher.h"
#include "platform/qt/QtGrid.h"
#include "shell/ChildFrame.h"
#include "shell/DataEntryCommands.h"
#include "shell/MainFrame.h"
#include "shell/QtWindowService.h"
#include "shell/ToolCommands.h"
#include "shell/WindowKinds.h"

namespace {

// Keys go where the grid sends them: into its editor once it is open.
void TypeIntoDialogGrid(QtGrid& grid, const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(grid.FocusTarget(), *c);
}

void EnterOn(QWidget* widget) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Return);
}

void TypeAndEnter(QLineEdit* edit, const char* text) {
    edit->setText(QString::fromLatin1(text));
    EnterOn(edit);
}

QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

// Triggers a menu command that runs a modal dialog and scripts it.
void RunFromMenu(CMainFrame& frame, int id, const char* text, std::function<void(QDialog&)> script) {
    frame.UpdateCommandStates();
    QAction* action = frame.MenuAction(id);
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id;
    EXPECT_EQ(action->text(), QString::fromLatin1(text));
    ModalScript run(std::move(script));
    action->trigger();
    EXPECT_TRUE(run.m_ran) << id;
    EXPECT_FALSE(run.m_rescued) << id;
}

// Back to a computation window, whose menus carry the commands.
void OpenComputationWindow(Workspace& workspace) {
    auto& opener = static_cast<KindOpener&>(*workspace.GetApplication());
    opener.SetWindowKind(kKindComputationReport);
    opener.OnFileNew();
    QApplication::processEvents();
}

}  // namespace

TEST(ComputationDialogs, SampleJobPoValuesBaseSpecialLotAdoptAndLotCheck) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        FakeMessageService messages;
        RecordingLauncher launcher;
        launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        SetLauncher(&launcher);

        // A PO line from 1 to 4 typed in PO Line Entry.
        QtGrid* grid = OpenEntryFromMenu(frame, kCmdPoLines, "PO Line Entry");
        ASSERT_NE(grid, nullptr);
        grid->Surface().GotoCell(0, 0);
        TypeEntryCells(*grid, {"1", "4", "129.2322", "220.5", "CP1"});
        ASSERT_NE(theMapObj()->FindLine("1", "4"), nullptr);
        OpenComputationWindow(workspace);

        // Adjusted PO Values: the PO line as a base comparison adjusted it;
        // after Reset the row shows the plan values only, while Print still
        // writes the stored adjusted values; then a listing that cannot be
        // written.
        ReducedLine* poLine = theMapObj()->FindLine("1", "4");
        poLine->SetAdjustedBearing(129.3, kAnglePacked);
        poLine->SetAdjustedDistance(220.6, kMetre);
        poLine->SetAdjusted(1);
        RunFromMenu(frame, kCmdAdjustedPoValues, "Adjusted P&O Values", [&](QDialog& dialog) {
            auto& shown = static_cast<CAdjPODlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Adjusted PO Values"));
            ASSERT_EQ(shown.List()->count(), 1);
            EXPECT_EQ(shown.List()->item(0)->text(),
                      QStringLiteral("1       4       129.2322    220.500   129.3000    220.600"));
            SaveShotAs(shown.grab(), "adjusted_po_values_sample.png");
            shown.Button(3242)->click();
            ASSERT_EQ(shown.List()->count(), 1);
            EXPECT_EQ(shown.List()->item(0)->text(), QStringLiteral("1       4       129.2322    220.500"));
            messages.m_calls.clear();
            shown.Button(3119)->click();
            ASSERT_EQ(launcher.m_calls.size(), 1u);
            ASSERT_EQ(launcher.m_calls[0].args.size(), 1u);
            const std::filesystem::path listing = AdjustedPOValues::ListingPath();
            EXPECT_EQ(launcher.m_calls[0].args[0], listing.string());
            std::ifstream file(listing, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_NE(bytes.find("1          4       129.2322    220.500   129.3000    220.600\n"),
                      std::string::npos)
                << bytes;
            EXPECT_TRUE(messages.m_calls.empty());
            // A folder in the listing's place: it cannot be created.
            file.close();
            std::filesystem::remove(listing);
            std::filesystem::create_directory(listing);
            shown.Button(3119)->click();
            EXPECT_EQ(launcher.m_calls.size(), 1u);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error Open File !"});
            std::filesystem::remove(listing);
            // Enter presses OK, which closes, as Cancel does.
            EnterOn(shown.List());
            EXPECT_FALSE(shown.isVisible());
        });
        EXPECT_EQ(poLine->IsAdjusted(), 0);
        messages.m_calls.clear();

        // Define > Base...: the base 1-4 through the PO line and through
        // the sample's lines, by Enter from box to box.
        RunFromMenu(frame, kCmdCalVolDefineBase, "B&ase...", [&](QDialog& dialog) {
            auto& shown = static_cast<CBaseDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Base"));
            EXPECT_EQ(shown.Edit(BaseDefForm::kRouteId)->text(), QStringLiteral("1"));
            EXPECT_EQ(QApplication::focusWidget(), shown.Edit(BaseDefForm::kPoAt));
            TypeAndEnter(shown.Edit(BaseDefForm::kPoAt), "1");
            EXPECT_EQ(QApplication::focusWidget(), shown.Edit(BaseDefForm::kPoTo));
            TypeAndEnter(shown.Edit(BaseDefForm::kPoTo), "4");
            EXPECT_EQ(QApplication::focusWidget(), shown.Button(BaseDefForm::kPoSearch));
            // A chain takes two lines at least: the one PO line is not one,
            // so the search falls back to the lines of every kind.
            EnterOn(shown.Button(BaseDefForm::kPoSearch));
            EXPECT_EQ(shown.Edit(BaseDefForm::kPoList)->text(), QStringLiteral("1,5,4"));
            EXPECT_EQ(QApplication::focusWidget(), shown.Edit(BaseDefForm::kNewAt));
            // The surveyor's PO route is the PO line itself.
            TypeAndEnter(shown.Edit(BaseDefForm::kPoList), "1,4");
            EXPECT_EQ(QApplication::focusWidget(), shown.Edit(BaseDefForm::kNewAt));
            TypeAndEnter(shown.Edit(BaseDefForm::kNewAt), "1");
            TypeAndEnter(shown.Edit(BaseDefForm::kNewTo), "4");
            // The surveyor's own route over the sample's lines.
            TypeAndEnter(shown.Edit(BaseDefForm::kNewList), "1,2,3,4");
            EXPECT_EQ(QApplication::focusWidget(), shown.Button(BaseDefForm::kSave));
            SaveShotAs(shown.grab(), "base_dialog_typed.png");
            EnterOn(shown.Button(BaseDefForm::kSave));
            EXPECT_TRUE(shown.isVisible());
            EXPECT_EQ(Rows(shown.List()),
                      (QStringList{" 1 ( PO )  : 1,4", " 1 ( New ) : 1,2,3,4"}));
            EXPECT_EQ(shown.Edit(BaseDefForm::kRouteId)->text(), QStringLiteral("2"));
            SaveShotAs(shown.grab(), "base_dialog_sample.png");
            EnterOn(shown.Button(BaseDefForm::kExit));
            EXPECT_TRUE(shown.isVisible());
            shown.Button(BaseDefForm::kExit)->click();
        });
        ASSERT_EQ(theMapObj()->GetBases().size(), 1u);
        EXPECT_EQ(theMapObj()->GetBases()[0]->GetNewBase()->GetRouteText(), "1,2,3,4");
        EXPECT_TRUE(messages.m_calls.empty());

        // Define > Lot...: lot 1 loaded, then Island Lot with the list "2".
        RunFromMenu(frame, kCmdDefineLot, "&Lot...", [&](QDialog& dialog) {
            auto& shown = static_cast<CLotDefDlg&>(dialog);
            TypeAndEnter(shown.IdEdit(), "1");
            EXPECT_EQ(shown.RouteEdit()->toPlainText(), QStringLiteral("1,2,3,4,5,1"));
            auto* island = shown.findChild<QPushButton*>(QStringLiteral("button562"));
            ASSERT_NE(island, nullptr);
            ASSERT_TRUE(island->isEnabled());
            ModalScript special([&](QDialog& inner) {
                auto& spc = static_cast<CSpcLotDlg&>(inner);
                EXPECT_EQ(spc.windowTitle(), QStringLiteral("Special Lot"));
                EXPECT_EQ(QApplication::focusWidget(), spc.Edit(SpecialLotForm::kLot));
                TypeAndEnter(spc.Edit(SpecialLotForm::kLot), "1");
                EXPECT_EQ(QApplication::focusWidget(), spc.Edit(SpecialLotForm::kLotList));
                TypeAndEnter(spc.Edit(SpecialLotForm::kLotList), "2");
                EXPECT_EQ(QApplication::focusWidget(), spc.Button(SpecialLotForm::kDone));
                EnterOn(spc.Button(SpecialLotForm::kDone));
                EXPECT_TRUE(spc.isVisible());
                EXPECT_EQ(Rows(spc.List()), QStringList{"1 = 2"});
                SaveShotAs(spc.grab(), "special_lot_sample.png");
                EnterOn(spc.Button(SpecialLotForm::kCancel));
                EXPECT_TRUE(spc.isVisible());
                spc.Button(SpecialLotForm::kCancel)->click();
            });
            island->click();
            EXPECT_TRUE(special.m_ran);
            shown.reject();
        });
        ASSERT_NE(theMapObj()->FindLot(1)->GetSpecialLot(), nullptr);
        EXPECT_EQ(theMapObj()->FindLot(1)->GetSpecialLot()->GetRouteText(), "2");
        EXPECT_TRUE(messages.m_calls.empty());

        // The block of lots 1 and 2 divided by 5-1, computed.
        auto* block = new Block("1");
        block->SetLotText("1,2");
        block->SetRoute("1,2,3,4,5,-1,6,7,1");
        block->AddToJob();
        frame.UpdateCommandStates();
        frame.RunCommand(kCmdCalVolMeanLine);
        ASSERT_GT(theMapObj()->FindBlock("1")->GetMeanLineCount(), 0);

        // Adopt Line: the block typed, Enter lists its mean lines.
        RunFromMenu(frame, kCmdAdoptLine, "&Adopt Line...", [&](QDialog& dialog) {
            auto& shown = static_cast<CAdoptDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Adopt Line"));
            EXPECT_TRUE(shown.Edit(AdoptLineForm::kId)->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), shown.Edit(AdoptLineForm::kId));
            TypeAndEnter(shown.Edit(AdoptLineForm::kId), "1");
            EXPECT_GT(shown.List()->count(), 0);
            EXPECT_EQ(QApplication::focusWidget(), shown.Edit(AdoptLineForm::kBearing));
            EXPECT_TRUE(shown.isVisible());
            shown.resize(shown.sizeHint());
            SaveShotAs(shown.grab(), "adopt_line_sample.png");
            // The block's mean line 5-1 is the sample's measured line: the
            // walk reaches both adoptions, which leave it alone and say so.
            shown.List()->item(0)->setSelected(true);
            TypeAndEnter(shown.Edit(AdoptLineForm::kBearing), "284.0600");
            EXPECT_EQ(QApplication::focusWidget(), shown.Edit(AdoptLineForm::kDistance));
            TypeAndEnter(shown.Edit(AdoptLineForm::kDistance), "254.600");
            EXPECT_EQ(QApplication::focusWidget(), shown.Button(AdoptLineForm::kAdoptBearing));
            messages.m_calls.clear();
            EnterOn(shown.Button(AdoptLineForm::kAdoptBearing));
            EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Warning : 5 - 1 is a measured line",
                                                                 "Warning : 5 - 1 is a measured line"}));
            EXPECT_DOUBLE_EQ(theMapObj()->FindLine("5", "1")->GetBearing().GetValue(), 284.0545);
            EXPECT_EQ(QApplication::focusWidget(), shown.Edit(AdoptLineForm::kId));
            EnterOn(shown.Button(AdoptLineForm::kExit));
            EXPECT_TRUE(shown.isVisible());
            shown.Button(AdoptLineForm::kExit)->click();
        });

        // The block computation's way in: the block given, its ID greyed.
        ModalScript given([&](QDialog& dialog) {
            auto& shown = static_cast<CAdoptDlg&>(dialog);
            EXPECT_FALSE(shown.Edit(AdoptLineForm::kId)->isEnabled());
            EXPECT_EQ(shown.Edit(AdoptLineForm::kId)->text(), QStringLiteral("1"));
            EXPECT_GT(shown.List()->count(), 0);
            EXPECT_FALSE(shown.Edit(AdoptLineForm::kBearing)->text().isEmpty());
            shown.Button(AdoptLineForm::kExit)->click();
        });
        static_cast<FrameService&>(frame).ShowAdoptDialogForBlock("1");
        EXPECT_TRUE(given.m_ran);

        SetLauncher(nullptr);
    });
}

// The lot check, until the drawing window opens it: lot 1 of the sample
// job, a PA text typed and OK pressed without leaving the cell.
TEST(ComputationDialogs, LotCheckOnTheSampleJobWritesTheOpenEdit) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace&) {
        FakeMessageService messages;
        CLotCheckDlg dialog(&frame);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Check Lot Boundary"));
        dialog.LotEdit()->setText(QStringLiteral("1"));
        // Enter in the edit does not close the dialog.
        QTest::keyClick(dialog.LotEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        dialog.ViewButton()->click();
        QtGrid& grid = *dialog.Grid();
        ASSERT_EQ(dialog.Form().GetRowCount(), 5);
        std::string from, to;
        grid.Engine().GetCellText(0, 4, from);
        grid.Engine().GetCellText(1, 4, to);
        EXPECT_EQ(from + "-" + to, "5-1");
        SaveShotAs(dialog.grab(), "lot_check_sample.png");
        // Enter in the grid commits the cell, the dialog stays.
        QTest::keyClick(grid.FocusTarget(), Qt::Key_Escape);
        grid.Engine().GotoCell(2, 0);
        TypeIntoDialogGrid(grid, "PA 1");
        QTest::keyClick(grid.FocusTarget(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        grid.Engine().GotoCell(2, 1);
        TypeIntoDialogGrid(grid, "PA 2");
        ASSERT_TRUE(grid.Engine().IsEditing());
        dialog.OkButton()->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(theMapObj()->FindLine("1", "2")->GetRemark(), "PA 1");
        EXPECT_EQ(theMapObj()->FindLine("2", "3")->GetRemark(), "PA 2");
        EXPECT_TRUE(messages.m_calls.empty());
    });
}
