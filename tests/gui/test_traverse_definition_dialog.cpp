// The traverse definition dialog on the sample job, opened from the
// computation window's Define menu as a new user meets it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>

#include "compute/LineNetwork.h"
#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "compute/ConnectionLine.h"
#include "compute/DirectLine.h"
#include "compute/ui/CalVolMenus.h"
#include "compute/ui/CalVolView.h"
#include "compute/ui/ConnectionLineDefDlg.h"
#include "compute/ui/DirectLineDefDlg.h"
#include "compute/ui/LotDefDlg.h"
#include "compute/ui/TraverseDefDlg.h"
#include "entry/ui/EntryMenus.h"
#include "gui/modal_script.h"
#include "gui/sample_job_session.h"
#include "gui/test_pictures.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "shell/MainFrame.h"

namespace {

// Takes the focus before pressing Return, as for a user typing in that box. The dialogs answer
// Return by moving the focus on, which the tests then read through QApplication::focusWidget().
void EnterIn(QWidget* widget) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Return);
}

// Opens the sample job with a computation window and runs `body` with the
// frame; the job is closed afterwards.
void InComputationWindow(
    const std::function<void(CMainFrame&, FakeMessageService&)>& body) {
    SampleJobSession session;
    // ASSERT_* returns only from the function it stands in. A failure here skips body altogether,
    // while one inside body leaves only the lambda, so the closing steps below still run.
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    {
        CMainFrame frame;
        OpenSampleJobInFrame(frame, 1000, 650);
        ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
        frame.UpdateCommandStates();
        frame.MenuAction(kCmdCalVolTraverse)->trigger();
        QApplication::processEvents();
        // The trigger above opens the computation window, so the command states are refreshed
        // again once its events have run; body goes on to check isEnabled() on the menu items.
        frame.UpdateCommandStates();
        body(frame, session.m_messages);
        ASSERT_EQ(workspace.CloseJob(), kDone);
        // Both are cleared while frame still exists, so that neither is left pointing at it when
        // the block ends.
        workspace.SetMainFrame(nullptr);
        SetFrameService(nullptr);
    }
}

}  // namespace

// The script is built before trigger() because it must be waiting when the dialog opens. Its
// lambda drives the dialog from inside trigger(), and the checks after trigger() look at what the
// dialog left in the map store. The other tests here follow the same pattern.
TEST(TraverseDefinitionDialog, SampleJobDefinesATraverseFromTheDefineMenu) {
    InComputationWindow([](CMainFrame& frame, FakeMessageService& messages) {
        QAction* traverse = frame.MenuAction(kCmdDefineTraverse);
        ASSERT_NE(traverse, nullptr);
        ASSERT_TRUE(traverse->isEnabled());
        // Opening the job may already have produced messages, so the test compares against this
        // count and not against zero.
        const size_t messagesBefore = messages.Texts().size();
        ModalScript script([&](QDialog& dialog) {
            auto& shown = static_cast<CTraverseDefDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Traverse Definition"));
            // Asserted, not just expected, because the next line dereferences item(0), which is
            // null for an empty list.
            ASSERT_EQ(shown.List()->count(), 1);
            // A row is the id padded to six characters, a colon and the station route. This
            // traverse is closed: it starts and ends on station 1.
            EXPECT_EQ(shown.List()->item(0)->text(), QStringLiteral("1     : 1,2,3,4,5,6,7,1"));
            // The dialog proposes the next id: 2 while only traverse 1 exists, 3 after the save
            // below.
            EXPECT_EQ(shown.IdEdit()->text(), QStringLiteral("2"));
            EXPECT_EQ(QApplication::focusWidget(), shown.EntryEdit());
            ASSERT_NE(shown.Button(3051), nullptr);
            ASSERT_NE(shown.Button(3007), nullptr);
            // Each Return with text in the box appends one station, so the route grows from 1 to
            // 1,2 and then 1,2,3.
            for (const char* station : {"1", "2", "3"}) {
                shown.EntryEdit()->setText(QString::fromLatin1(station));
                EnterIn(shown.EntryEdit());
            }
            EXPECT_EQ(shown.RouteEdit()->toPlainText(), QStringLiteral("1,2,3"));
            const QPixmap shot = shown.grab();
            EXPECT_TRUE(shot.save(PicturePath("traverse_dialog_sample.png")));
            // One Enter on the empty entry box saves the traverse; its
            // interior station 2 is in traverse 1, and Yes goes on.
            messages.m_answers = {kAnswerYes};
            // The answer has to be queued before this key press, because the question is asked
            // while the press is being handled.
            EnterIn(shown.EntryEdit());
            EXPECT_EQ(shown.List()->count(), 2);
            EXPECT_EQ(shown.IdEdit()->text(), QStringLiteral("3"));
            // Delete removes the selected traverse 2.
            shown.List()->item(1)->setSelected(true);
            shown.Button(3007)->click();
            EXPECT_EQ(shown.List()->count(), 1);
            // Escape closes the dialog and so lets trigger() return. What was saved or deleted
            // before it stays that way.
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        traverse->trigger();
        // Without this check a command that opened no dialog would pass over all the expectations
        // in the script unnoticed.
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        EXPECT_EQ(frame.GetCurrentRouteKind(), kKindTraverse);
        // Delete has to reach the map store as well as the list: traverse 2 is gone and traverse 1
        // is untouched.
        EXPECT_EQ(theMapObj()->FindTraverse("2"), nullptr);
        EXPECT_NE(theMapObj()->FindTraverse("1"), nullptr);
        EXPECT_FALSE(TheLineNetwork().IsBuilt());
        // Exactly one question is expected. Stations 1 and 3 also lie on traverse 1, but as the
        // ends of 1,2,3 they raise none; only station 2 does.
        ASSERT_EQ(messages.Texts().size(), messagesBefore + 1);
        EXPECT_EQ(messages.Texts().back(),
                  "Stn 2 defined more than once\nin Route (1) and Route (2)\nContinue ?");
    });
}

// Unlike the traverse dialog, this one opens with an empty id box holding the focus, so the number
// is entered before the stations. A next number, 4, is proposed only after lot 3 has been saved.
TEST(TraverseDefinitionDialog, SampleJobLotsFromTheDefineMenu) {
    InComputationWindow([](CMainFrame& frame, FakeMessageService& messages) {
        QAction* lots = frame.MenuAction(kCmdDefineLot);
        ASSERT_NE(lots, nullptr);
        ASSERT_TRUE(lots->isEnabled());
        const size_t messagesBefore = messages.Texts().size();
        ModalScript script([&](QDialog& dialog) {
            auto& shown = static_cast<CLotDefDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Define Lot"));
            ASSERT_EQ(shown.List()->count(), 2);
            EXPECT_TRUE(shown.List()->item(0)->text().startsWith(QStringLiteral("1          : ")));
            EXPECT_TRUE(shown.List()->item(1)->text().startsWith(QStringLiteral("2          : ")));
            EXPECT_TRUE(shown.IdEdit()->text().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), shown.IdEdit());
            EXPECT_TRUE(shown.findChild<QPushButton*>(QStringLiteral("button562"))->isEnabled());
            // A new lot through stations with no line between them.
            shown.IdEdit()->setText(QStringLiteral("3"));
            EnterIn(shown.IdEdit());
            EXPECT_EQ(QApplication::focusWidget(), shown.EntryEdit());
            // Ticked before the stations are entered, to show that entering them does not clear
            // it. The saved lot carries it as report byte 1.
            shown.FrameBox()->setChecked(true);
            for (const char* station : {"1", "3", "5"}) {
                shown.EntryEdit()->setText(QString::fromLatin1(station));
                EnterIn(shown.EntryEdit());
            }
            EXPECT_EQ(shown.RouteEdit()->toPlainText(), QStringLiteral("1,3,5"));
            EXPECT_TRUE(shown.FrameBox()->isChecked());
            const QPixmap shot = shown.grab();
            EXPECT_TRUE(shot.save(PicturePath("lot_dialog_sample.png")));
            // One Enter on the empty entry box saves the lot.
            EnterIn(shown.EntryEdit());
            EXPECT_EQ(shown.List()->count(), 3);
            EXPECT_EQ(shown.IdEdit()->text(), QStringLiteral("4"));
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        lots->trigger();
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        const Lot* lot = theMapObj()->FindLot(3);
        ASSERT_NE(lot, nullptr);
        EXPECT_EQ(lot->GetReportByte(), 1);
        // The route is stored as typed; station 1 is not repeated at the end to close the figure.
        EXPECT_EQ(lot->GetRouteText(), "1,3,5");
        // No question this time, although stations 1, 3 and 5 all lie on traverse 1 already.
        EXPECT_EQ(messages.Texts().size(), messagesBefore);
        EXPECT_FALSE(TheLineNetwork().IsBuilt());
    });
}

TEST(TraverseDefinitionDialog, SampleJobDirectLineSearchFromTheDefineMenu) {
    InComputationWindow([](CMainFrame& frame, FakeMessageService& messages) {
        QAction* direct = frame.MenuAction(kCmdDefineDirectLine);
        ASSERT_NE(direct, nullptr);
        ASSERT_TRUE(direct->isEnabled());
        const size_t messagesBefore = messages.Texts().size();
        // Declared outside the script so that the route shown in the dialog can be compared with
        // the stored one after the dialog has closed.
        std::string route;
        ModalScript script([&](QDialog& dialog) {
            auto& shown = static_cast<CDirectLineDefDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Define Direct Line "));
            EXPECT_EQ(shown.findChild<QPushButton*>(QStringLiteral("button544"))->text(), QStringLiteral("&Next"));
            QStringList groups;
            for (QGroupBox* group : shown.findChildren<QGroupBox*>()) groups << group->title();
            EXPECT_TRUE(groups.contains(QStringLiteral("Define Station Route"))) << groups.join(", ").toStdString();
            EXPECT_EQ(QApplication::focusWidget(), shown.FromEdit());
            // The proposed id is only required to be present. The saved line is later found by its
            // two ends, so its value does not matter here.
            const QString id = shown.IdEdit()->text();
            EXPECT_FALSE(id.isEmpty());
            shown.FromEdit()->setText(QStringLiteral("1"));
            EnterIn(shown.FromEdit());
            EXPECT_EQ(QApplication::focusWidget(), shown.ToEdit());
            shown.ToEdit()->setText(QStringLiteral("4"));
            EnterIn(shown.ToEdit());
            EXPECT_EQ(QApplication::focusWidget(), shown.BookEdit());
            // Nothing is typed in this box; Return just passes over it, and the search runs with
            // whatever it holds.
            EnterIn(shown.BookEdit());
            shown.findChild<QPushButton*>(QStringLiteral("button543"))->click();
            // Read before button544 is clicked, since that click saves the line and empties the
            // route box. Only the two ends are checked, leaving the stations between them to the
            // search.
            route = shown.RouteEdit()->toPlainText().toStdString();
            EXPECT_TRUE(route.starts_with("1,")) << route;
            EXPECT_TRUE(route.ends_with(",4")) << route;
            const QPixmap shot = shown.grab();
            EXPECT_TRUE(shot.save(PicturePath("direct_line_dialog_sample.png")));
            shown.findChild<QPushButton*>(QStringLiteral("button544"))->click();
            EXPECT_TRUE(shown.RouteEdit()->toPlainText().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), shown.FromEdit());
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        direct->trigger();
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        const DirectLine* saved = theMapObj()->FindDirectLineByEnds("1", "4");
        ASSERT_NE(saved, nullptr);
        std::string savedRoute;
        saved->GetRoute(savedRoute);
        EXPECT_EQ(savedRoute, route);
        EXPECT_EQ(messages.Texts().size(), messagesBefore);
        EXPECT_FALSE(TheLineNetwork().IsBuilt());
    });
}

// The Refix command opens the same dialog class as the direct line, but under another title and
// with the focus starting in the id box instead of the From box.
TEST(TraverseDefinitionDialog, SampleJobOffsetLineFromRefix) {
    InComputationWindow([](CMainFrame& frame, FakeMessageService& messages) {
        QAction* refix = frame.MenuAction(kCmdCalVolDefineRefix);
        ASSERT_NE(refix, nullptr);
        ASSERT_TRUE(refix->isEnabled());
        const size_t messagesBefore = messages.Texts().size();
        ModalScript script([&](QDialog& dialog) {
            auto& shown = static_cast<CDirectLineDefDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Define Offset Line "));
            EXPECT_EQ(QApplication::focusWidget(), shown.IdEdit());
            shown.IdEdit()->setText(QStringLiteral("1"));
            EnterIn(shown.IdEdit());
            EXPECT_EQ(QApplication::focusWidget(), shown.FromEdit());
            // From and To are filled without Return, so the click on button543 has to take both
            // values from the boxes itself.
            shown.FromEdit()->setText(QStringLiteral("1"));
            shown.ToEdit()->setText(QStringLiteral("4"));
            shown.findChild<QPushButton*>(QStringLiteral("button543"))->click();
            EXPECT_FALSE(TheLineNetwork().IsBuilt());
            EXPECT_FALSE(shown.RouteEdit()->toPlainText().isEmpty());
            shown.Button(416)->click();
            // The first offset box shows the ends in reverse: From 1 and To 4 give 4-1.
            EXPECT_EQ(shown.OffsetBox(0)->text(), QStringLiteral("4-1"));
            EXPECT_FALSE(shown.OffsetBox(1)->text().isEmpty());
            EXPECT_FALSE(shown.OffsetBox(2)->text().isEmpty());
            // After the save the id box is left empty, with no next id proposed.
            EXPECT_TRUE(shown.IdEdit()->text().isEmpty());
            EXPECT_EQ(shown.List()->count(), 1);
            const QPixmap shot = shown.grab();
            EXPECT_TRUE(shot.save(PicturePath("offset_line_dialog_sample.png")));
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        refix->trigger();
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        EXPECT_NE(theMapObj()->FindBaseRouteLine("1"), nullptr);
        EXPECT_EQ(messages.Texts().size(), messagesBefore);
    });
}

TEST(TraverseDefinitionDialog, SampleJobConnectionLineFromTheDefineMenu) {
    InComputationWindow([](CMainFrame& frame, FakeMessageService& messages) {
        QAction* connection = frame.MenuAction(kCmdDefineConnection);
        ASSERT_NE(connection, nullptr);
        ASSERT_TRUE(connection->isEnabled());
        const size_t messagesBefore = messages.Texts().size();
        std::string id;
        ModalScript script([&](QDialog& dialog) {
            auto& shown = static_cast<CConnectionLineDefDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Define Connection Line"));
            EXPECT_EQ(shown.findChild<QPushButton*>(QStringLiteral("button544"))->text(), QStringLiteral("Next"));
            EXPECT_TRUE(shown.TypeButton(0)->isChecked());
            EXPECT_EQ(QApplication::focusWidget(), shown.FromEdit());
            // Kept now because the saved line is looked up by this proposed id once the dialog has
            // closed.
            id = shown.IdEdit()->text().toStdString();
            shown.FromEdit()->setText(QStringLiteral("1"));
            EnterIn(shown.FromEdit());
            shown.ToEdit()->setText(QStringLiteral("2"));
            EnterIn(shown.ToEdit());
            shown.findChild<QPushButton*>(QStringLiteral("button543"))->click();
            // Stations 1 and 2 are neighbours on traverse 1, so the route found has no station
            // between them.
            EXPECT_EQ(shown.RouteEdit()->toPlainText(), QStringLiteral("1,2"));
            shown.TypeButton(2)->setChecked(true);
            const QPixmap shot = shown.grab();
            EXPECT_TRUE(shot.save(PicturePath("connection_line_dialog_sample.png")));
            shown.Button(416)->click();
            // The dialog chains lines: after 1 to 2 is saved, the old To station 2 becomes the new
            // From, To is emptied and the chosen type stays selected.
            EXPECT_EQ(shown.FromEdit()->text(), QStringLiteral("2"));
            EXPECT_TRUE(shown.ToEdit()->text().isEmpty());
            EXPECT_TRUE(shown.TypeButton(2)->isChecked());
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        connection->trigger();
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        const ConnectionLine* saved = theMapObj()->FindConnectionLine(id);
        ASSERT_NE(saved, nullptr);
        // The stored type equals the index of the type button chosen: 2, where the dialog started
        // on 0.
        EXPECT_EQ(saved->GetLineType(), 2);
        EXPECT_EQ(messages.Texts().size(), messagesBefore);
        EXPECT_FALSE(TheLineNetwork().IsBuilt());
    });
}
