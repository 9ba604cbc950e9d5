// The block definition dialog and the PA-number dialogs on the sample job,
// reached from the computation window's menus as a new user meets them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "compute/Block.h"
#include "compute/Lot.h"
#include "compute/ui/BlockDlg.h"
#include "compute/ui/CalVolView.h"
#include "compute/ui/PaDlgs.h"
#include "entry/ui/EntryMenus.h"
#include "gui/modal_script.h"
#include "gui/sample_job_session.h"
#include "gui/test_pictures.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/qt/QtGrid.h"
#include "shell/MainFrame.h"

namespace {

// Focus is set before the key is sent, so a handler that moves focus on Return starts from this
// widget. The focus checks that follow in the dialogs depend on that.
void EnterIn(QWidget* widget) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Return);
}

// Each entry replaces the edit's whole text and is then committed with Return, as if typed into an
// empty field. The entries go in one by one because a committed entry can change the dialog before
// the next is set.
void TypeEntries(QLineEdit* edit, std::initializer_list<const char*> entries) {
    for (const char* entry : entries) {
        edit->setText(QString::fromLatin1(entry));
        EnterIn(edit);
    }
}

// Keys go where the grid sends them: into its editor once it is open.
void TypeIntoGrid(QtGrid& grid, const char* text) {
    // The focus target is asked for again at each character, since the first key may open the
    // editor and the rest must then go there.
    for (const char* c = text; *c; ++c) QTest::keyClick(grid.FocusTarget(), *c);
}

}  // namespace

TEST(BlockAndPaDialogs, SampleJobBlockLotPaTextsAndByAll) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    FakeMessageService& messages = session.m_messages;
    {
        // The frame lives in an inner scope so that it is destroyed before the session, whose
        // workspace it was attached to.
        CMainFrame frame;
        OpenSampleJobInFrame(frame, 1000, 650);
        ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
        // The menu actions' enabled states are refreshed after the job is open; the isEnabled
        // checks below read them.
        frame.UpdateCommandStates();

        // Define > Block Mean Comp...: lots 1 and 2 round 1 to 7, divided
        // by the line 5-1.
        QAction* blockAction = frame.MenuAction(kCmdDefineBlock);
        ASSERT_NE(blockAction, nullptr);
        ASSERT_TRUE(blockAction->isEnabled());
        EXPECT_EQ(blockAction->text(), QStringLiteral("&Block Mean Comp..."));
        // The count is kept so that the later comparisons show that no message was raised,
        // whatever opening the job had already put there.
        const size_t messagesBefore = messages.Texts().size();
        // The script has to exist before the action is triggered: trigger() runs the modal dialog
        // and comes back after it has closed, so the steps inside must be waiting for it.
        ModalScript blockScript([](QDialog& dialog) {
            auto& shown = static_cast<CBlockDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Block Definition"));
            EXPECT_EQ(shown.IdEdit()->text(), QStringLiteral("1"));
            EXPECT_TRUE(shown.ControlLotBox()->isChecked());
            EXPECT_FALSE(shown.MeanLineOnlyBox()->isChecked());
            EnterIn(shown.IdEdit());
            EXPECT_EQ(QApplication::focusWidget(), shown.LotEntryEdit());
            TypeEntries(shown.LotEntryEdit(), {"1", "2"});
            EXPECT_EQ(shown.LotListEdit()->toPlainText(), QStringLiteral("1,2"));
            // One more Return with no new entry set ends the lot list and moves on to the points.
            // The point entry below ends the same way, on button 416.
            EnterIn(shown.LotEntryEdit());
            EXPECT_EQ(QApplication::focusWidget(), shown.EntryEdit());
            // The -1 between 5 and 6 goes in like a point number and stays in the route text as
            // typed; the route ends on its starting point, 1.
            TypeEntries(shown.EntryEdit(), {"1", "2", "3", "4", "5", "-1", "6", "7", "1"});
            EXPECT_EQ(shown.RouteEdit()->toPlainText(), QStringLiteral("1,2,3,4,5,-1,6,7,1"));
            SaveWidgetShot(shown, "block_dialog_typed.png");
            EnterIn(shown.EntryEdit());
            EXPECT_EQ(shown.focusWidget(), shown.Button(416));
            // Return on this button adds the definition to the list and readies the dialog for the
            // next one: the id goes from 1 to 2, the route is emptied and focus returns to the lot
            // entry.
            EnterIn(shown.Button(416));
            ASSERT_EQ(shown.List()->count(), 1);
            EXPECT_EQ(shown.List()->item(0)->text(), QStringLiteral("1     : 1,2 : 1,2,3,4,5,-1,6,7,1"));
            EXPECT_EQ(shown.IdEdit()->text(), QStringLiteral("2"));
            EXPECT_TRUE(shown.RouteEdit()->toPlainText().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), shown.LotEntryEdit());
            shown.Button(3063)->click();
            SaveWidgetShot(shown, "block_dialog_sample.png");
            // The dialog is left by reject, yet the block is found in the map object afterwards,
            // so it was stored while the dialog was open and not by accepting it.
            shown.reject();
        });
        blockAction->trigger();
        // Without this check a dialog that never opened would pass, because the expectations
        // inside the script would not have run.
        EXPECT_TRUE(blockScript.m_ran);
        EXPECT_FALSE(blockScript.m_rescued);
        EXPECT_EQ(messages.Texts().size(), messagesBefore);
        const Block* block = theMapObj()->FindBlock("1");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetLotText(), "1,2");
        // The lot's own route closes on point 1 straight from 5 and has no -1, unlike the block's
        // route.
        EXPECT_EQ(theMapObj()->FindLot(1)->GetRouteText(), "1,2,3,4,5,1");
        EXPECT_EQ(theMapObj()->FindLot(1)->GetId(), "1");

        // Pelan Akui For Cal Vol > Lot: a text typed into each lot's row.
        QAction* paLot = frame.MenuAction(kCmdPaLot);
        ASSERT_NE(paLot, nullptr);
        ASSERT_TRUE(paLot->isEnabled());
        EXPECT_EQ(paLot->text(), QStringLiteral("&Lot"));
        ModalScript paScript([](QDialog& dialog) {
            auto& shown = static_cast<CPaLotDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Pelan Akui Number For Lot"));
            QtGrid& grid = *shown.Grid();
            ASSERT_EQ(grid.Engine().GetNumberRows(), 2);
            std::string side;
            // The cell is given as column, then row, both from 0; column -1 is the heading at the
            // side. So (-1, 1) is the heading of the second row, lot 2.
            grid.Engine().GetCellText(-1, 1, side);
            EXPECT_EQ(side, "2");
            EXPECT_TRUE(grid.Engine().IsEditing());
            TypeIntoGrid(grid, "PA 2201 & 2202");
            // Down commits the first row and moves to the second, which takes over the text just
            // typed.
            QTest::keyClick(grid.FocusTarget(), Qt::Key_Down);
            std::string carried;
            grid.Engine().GetCellText(0, 1, carried);
            EXPECT_EQ(carried, "PA 2201 & 2202");
            // Typing replaces the carried text instead of adding to it: lot 2 ends up with "PA
            // 2203" alone.
            TypeIntoGrid(grid, "PA 2203");
            SaveWidgetShot(shown, "pa_lot_dialog_sample.png");
            // Enter in the grid is the grid's: nothing is saved yet.
            QTest::keyClick(grid.FocusTarget(), Qt::Key_Return);
            EXPECT_TRUE(shown.isVisible());
            EXPECT_EQ(theMapObj()->FindLot(1)->GetPaText(), "");
            // Saving rewrites the separator, so "PA 2201 & 2202" becomes "PA 2201 , 2202" both in
            // the grid and in the lot.
            shown.SaveButton()->click();
            std::string first;
            grid.Engine().GetCellText(0, 0, first);
            EXPECT_EQ(first, "PA 2201 , 2202");
            shown.ExitButton()->click();
        });
        paLot->trigger();
        EXPECT_TRUE(paScript.m_ran);
        EXPECT_FALSE(paScript.m_rescued);
        EXPECT_EQ(theMapObj()->FindLot(1)->GetPaText(), "PA 2201 , 2202");
        EXPECT_EQ(theMapObj()->FindLot(2)->GetPaText(), "PA 2203");
        EXPECT_EQ(messages.Texts().size(), messagesBefore);

        // Connection Line > By All: one text for every connection line.
        QAction* byAll = frame.MenuAction(kCmdPaConnectionByAll);
        ASSERT_NE(byAll, nullptr);
        ASSERT_TRUE(byAll->isEnabled());
        // A known text is stored first, so the script can tell that the dialog opens with the
        // current value.
        theMapObj()->SetConnectionPlanNumbers("PA 1");
        ModalScript byAllScript([](QDialog& dialog) {
            auto& shown = static_cast<CPaConnDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Pelan Akui For Connection Lines"));
            EXPECT_EQ(shown.Edit()->text(), QStringLiteral("PA 1"));
            shown.Edit()->setText(QStringLiteral("PA 3301, PA 3302"));
            SaveWidgetShot(shown, "pa_by_all_dialog_sample.png");
            // The script makes no closing call: here Return in the edit both stores the text and
            // ends the dialog, unlike Return in the lot grid.
            EnterIn(shown.Edit());
        });
        byAll->trigger();
        EXPECT_TRUE(byAllScript.m_ran);
        EXPECT_FALSE(byAllScript.m_rescued);
        EXPECT_EQ(theMapObj()->GetConnectionPlanNumbers(), "PA 3301, PA 3302");

        // The job is closed while the frame is still attached; then both global links to the frame
        // are cleared, before the end of the scope destroys it.
        ASSERT_EQ(workspace.CloseJob(), kDone);
        workspace.SetMainFrame(nullptr);
        SetFrameService(nullptr);
    }
}
