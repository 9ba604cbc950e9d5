// The calculators of Compute > Tools and the Script dialog on the sample
// job, opened from the menus as a new user meets them: Enter moves the
// focus as the forms say and never closes a calculator, Exit closes it, and
// Enter runs Start in the Script dialog.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "compute/ToolDialogs.h"
#include "compute/ui/CalVolMenus.h"
#include "compute/ui/CalVolView.h"
#include "compute/ui/CoordinateDlg.h"
#include "compute/ui/ScriptDlg.h"
#include "compute/ui/ToolDlgs.h"
#include "entry/ui/EntryMenus.h"
#include "gui/modal_script.h"
#include "gui/sample_job_session.h"
#include "gui/test_pictures.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "shell/MainFrame.h"
#include "shell/Menus.h"

namespace {

// Types into the box and presses Enter there.
void TypeAndEnter(CToolDlg& dialog, int id, const char* text) {
    // The ASSERT leaves only this helper when the box is missing; the calling script carries on
    // with its next line. setText replaces whatever the box held, so only the Enter travels as a
    // real key event, and it needs the focus set just before it.
    QLineEdit* edit = dialog.Edit(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(QString::fromLatin1(text));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
}

// Enter on the focused control.
void EnterOnFocus() {
    // Pressing Enter wherever the focus happens to be makes the focus order part of the test: a
    // step that left the focus on the wrong control would act on that control, and the next
    // expectation would show it.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Return);
}

// There is no null check here, unlike in TypeAndEnter, so the id must be that of an edit box the
// dialog really has.
QString Shown(CToolDlg& dialog, int id) { return dialog.Edit(id)->text(); }

// One calculator and its walk-through. The caption serves both as the expected window title and as
// the trace text. The script runs while the dialog is open and must leave it open, because the
// loop below still checks that it is visible, takes the picture and clicks Exit.
struct ToolCase {
    int command;
    const char* caption;
    const char* shot;
    std::function<void(CToolDlg&)> script;
};

}  // namespace

// The session is declared before the frame, so the frame is destroyed first, while the workspace
// and the message service still exist. The steps build on one another: calculators on the opened
// job, then the traverse, then the script, then the coordinate list that shows what the script
// did.
TEST(ToolDialogs, SampleJobToolsAndScript) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    FakeMessageService& messages = session.m_messages;
    CMainFrame frame;
    OpenSampleJobInFrame(frame, 1000, 650);
    ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
    // The loop asserts that each menu action is enabled, so the states are brought up to date once
    // the job is open.
    frame.UpdateCommandStates();
    // Messages from opening the job are dropped here, so the empty list expected after the loop
    // speaks for the calculators alone.
    messages.m_calls.clear();

    using Dist = ToolBrgDistForm;
    const std::vector<ToolCase> cases{
        {kCmdToolBrgDistByCoordinates, "Compute Brg / Dist", "tool_brg_dist_by_coordinates.png",
         [](CToolDlg& dialog) {
             EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(Dist::kStation1));
             TypeAndEnter(dialog, Dist::kStation1, "1");
             // Enter on a station number fills in that station's coordinates and moves the focus
             // on to the second station.
             EXPECT_EQ(Shown(dialog, Dist::kNorthing1), QStringLiteral("37480.000"));
             EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(Dist::kStation2));
             TypeAndEnter(dialog, Dist::kStation2, "4");
             EXPECT_EQ(Shown(dialog, Dist::kEasting2), QStringLiteral("52571.204"));
             EXPECT_EQ(QApplication::focusWidget(), dialog.Button(Dist::kCompute));
             EnterOnFocus();
             // Station 4 lies 52571.204 - 52310.000 = 261.204 east of station 1. The bearing is
             // packed as degrees.minutes and seconds, 80.4328 being 80 degrees 43'28", and 264.665
             // times its sine gives the same 261.204.
             EXPECT_EQ(Shown(dialog, Dist::kBearing), QStringLiteral("80.4328"));
             EXPECT_EQ(Shown(dialog, Dist::kDistance), QStringLiteral("264.665"));
             EXPECT_TRUE(dialog.Edit(Dist::kBearing)->isReadOnly());
             EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(Dist::kStation1));
             // The old number comes back selected, so typing the next station replaces it.
             EXPECT_EQ(dialog.Edit(Dist::kStation1)->selectedText(), QStringLiteral("1"));
         }},
        {kCmdToolBrgDistByLoop, "Comp Brg/Dist By Loop", "tool_brg_dist_by_loop.png",
         [](CToolDlg& dialog) {
             using Loop = BrgLoopForm;
             for (const char* bearing : {"0.0000", "90.0000"}) {
                 TypeAndEnter(dialog, Loop::kBearing, bearing);
                 EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(Loop::kDistance));
                 TypeAndEnter(dialog, Loop::kDistance, "10");
                 EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(Loop::kBearing));
             }
             ASSERT_EQ(dialog.List()->count(), 2);
             // Item 1 is the second leg, as rows count from zero. The distance is listed as it was
             // typed, without added decimals.
             EXPECT_EQ(dialog.List()->item(1)->text(), QStringLiteral("   90.0000           10"));
             EnterOnFocus();  // an empty bearing: on to Compute
             EXPECT_EQ(QApplication::focusWidget(), dialog.Button(Loop::kCompute));
             EnterOnFocus();
             // Ten north and then ten east end at (10, 10). The result is the leg back to the
             // start: south-west, 225 degrees, and 10 times the root of 2, or 14.142.
             EXPECT_EQ(Shown(dialog, Loop::kBearing), QStringLiteral("225.0000"));
             EXPECT_EQ(Shown(dialog, Loop::kDistance), QStringLiteral("14.142"));
             // The boxes the legs were typed into now hold the result, so they are locked and the
             // focus goes to Next.
             EXPECT_TRUE(dialog.Edit(Loop::kDistance)->isReadOnly());
             EXPECT_EQ(QApplication::focusWidget(), dialog.Button(Loop::kNext));
         }},
        {kCmdToolCoordinates, "Compute Coordinates", "tool_coordinates.png",
         [](CToolDlg& dialog) {
             using Coord = CompCoordForm;
             // A leg from station 1 of the sample.
             TypeAndEnter(dialog, Coord::kNorthing, "37480.000");
             TypeAndEnter(dialog, Coord::kEasting, "52310.000");
             TypeAndEnter(dialog, Coord::kBearing, "90.0000");
             TypeAndEnter(dialog, Coord::kDistance, "100");
             ASSERT_EQ(dialog.List()->count(), 1);
             // Due east adds the whole 100 to the easting, 52310 to 52410, and leaves the northing
             // at 37480.
             EXPECT_EQ(dialog.List()->item(0)->text(),
                       QStringLiteral("   90.0000      100.000    37480.000    52410.000"));
             EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(Coord::kBearing));
         }},
        {kCmdToolMissingDistance, "Missing Distance", "tool_missing_distance.png",
         [](CToolDlg& dialog) {
             using Miss = MissingDistForm;
             TypeAndEnter(dialog, Miss::kBearing1, "0");
             TypeAndEnter(dialog, Miss::kDistance1, "10");
             TypeAndEnter(dialog, Miss::kBearing2, "120");
             TypeAndEnter(dialog, Miss::kBearing3, "240");
             EXPECT_EQ(QApplication::focusWidget(), dialog.Button(Miss::kCompute));
             EnterOnFocus();
             // Bearings 0, 120 and 240 turn by equal angles, so the figure closes only as an
             // equilateral triangle: with one side of 10 both missing sides are 10.
             EXPECT_EQ(Shown(dialog, Miss::kDistance2), QStringLiteral("10.000"));
             EXPECT_EQ(Shown(dialog, Miss::kDistance3), QStringLiteral("10.000"));
             EXPECT_EQ(QApplication::focusWidget(), dialog.Button(Miss::kNext));
         }},
        {kCmdToolSecant, "Secant", "tool_secant.png",
         [](CToolDlg& dialog) {
             using Sec = SecantForm;
             TypeAndEnter(dialog, Sec::kBearing1, "0");
             EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(Sec::kWidth1));
             TypeAndEnter(dialog, Sec::kWidth1, "10");
             TypeAndEnter(dialog, Sec::kBearing2, "90");
             TypeAndEnter(dialog, Sec::kWidth2, "10");
             EXPECT_EQ(QApplication::focusWidget(), dialog.Button(Sec::kCompute));
             EnterOnFocus();
             // Only the presence of a result is checked here, not its value.
             EXPECT_FALSE(Shown(dialog, Sec::kResultDistance).isEmpty());
         }},
    };
    for (const ToolCase& tool : cases) {
        SCOPED_TRACE(tool.caption);
        QAction* action = frame.MenuAction(tool.command);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        bool closed = false;
        // The script must exist before the action is triggered, since the dialog is worked and
        // closed before trigger() returns. That also keeps the captured references valid.
        ModalScript script([&tool, &closed](QDialog& shown) {
            // A cast to a reference throws if some other dialog comes up, so the script cannot go
            // on with the wrong one.
            auto& dialog = dynamic_cast<CToolDlg&>(shown);
            EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(tool.caption));
            tool.script(dialog);
            // Enter moved the focus about; the dialog is still up.
            EXPECT_TRUE(dialog.isVisible());
            SaveWidgetShot(dialog, tool.shot);
            dialog.Button(kToolExit)->click();
            closed = !dialog.isVisible();
        });
        action->trigger();
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        EXPECT_TRUE(closed);
    }
    // No refusal on the way.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    messages.m_calls.clear();

    // Compute > Traverse gives the other stations coordinates; the
    // coordinate dialog lists a station without any as FRESH.
    frame.MenuAction(kCmdCalVolTraverse)->trigger();
    QApplication::processEvents();
    // Cleared again so that the single message counted after Start is the script's own.
    messages.m_calls.clear();

    // Window > Script: entry 5 chosen by a double click, Enter runs Start.
    QAction* scriptAction = frame.MenuAction(kCmdScript);
    ASSERT_NE(scriptAction, nullptr);
    ASSERT_TRUE(scriptAction->isEnabled());
    ModalScript scriptRun([&messages](QDialog& shown) {
        auto& dialog = dynamic_cast<CScriptDlg&>(shown);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Script"));
        EXPECT_EQ(dialog.DefaultButton(), dialog.StartButton());
        ASSERT_EQ(dialog.List()->count(), 7);
        EXPECT_EQ(dialog.List()->item(0)->text(),
                  QStringLiteral("Apply Control Lot OFF to all lot "));
        QListWidget* list = dialog.List();
        // The row's rectangle is in viewport coordinates, which is why the clicks go to the
        // viewport and not to the list itself.
        const QRect row = list->visualItemRect(list->item(5));
        // A double click is a press, a release and the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(dialog.Edit()->text(), QStringLiteral("Set All Stations To Fixed Status"));
        dialog.Edit()->setFocus();
        QTest::keyClick(dialog.Edit(), Qt::Key_Return);
        ASSERT_EQ(messages.m_calls.size(), 1u);
        EXPECT_EQ(messages.m_calls[0].text, "Done !");
        EXPECT_EQ(messages.m_calls[0].caption, "Info");
        EXPECT_TRUE(dialog.isVisible());
        SaveWidgetShot(dialog, "script_dialog.png");
        // Start leaves the dialog open, so it has to be dismissed here for trigger() to return.
        dialog.reject();
    });
    scriptAction->trigger();
    EXPECT_TRUE(scriptRun.m_ran);
    EXPECT_FALSE(scriptRun.m_rescued);
    // The change is checked in the model first, then in what the coordinate dialog lists.
    for (const auto& filed : theMapObj()->GetStations())
        EXPECT_EQ(filed.second->GetStatus(), kStationFixed) << filed.first;

    // Define > Coordinates... shows every station FIXED.
    QAction* coordinates = frame.MenuAction(kCmdDefineCoordinates);
    ASSERT_NE(coordinates, nullptr);
    QStringList entries;
    ModalScript coordinateScript([&entries](QDialog& shown) {
        auto& dialog = dynamic_cast<CCoordinateDlg&>(shown);
        for (int row = 0; row < dialog.List()->count(); ++row)
            entries << dialog.List()->item(row)->text();
        SaveWidgetShot(dialog, "script_coordinates_fixed.png");
        dialog.reject();
    });
    coordinates->trigger();
    EXPECT_TRUE(coordinateScript.m_ran);
    // Without this an empty list would pass the loop below unnoticed.
    ASSERT_FALSE(entries.isEmpty());
    for (const QString& entry : entries) EXPECT_TRUE(entry.endsWith("FIXED")) << entry.toStdString();

    ASSERT_EQ(workspace.CloseJob(), kDone);
    // The workspace lets go of the frame before the frame, a local of this test, is destroyed.
    workspace.SetMainFrame(nullptr);
    SetFrameService(nullptr);
}
