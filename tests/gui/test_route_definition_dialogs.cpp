// The coordinate dialog and the coordinate-connection definition dialog on
// the sample job as a new user meets them, and the one-field dialogs.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compute/CoordConnection.h"
#include "compute/ui/CalVolMenus.h"
#include "compute/ui/CalVolView.h"
#include "compute/ui/ConnectivityDefDlg.h"
#include "compute/ui/CoordinateDlg.h"
#include "compute/ui/SmallDlgs.h"
#include "entry/ui/EntryMenus.h"
#include "gui/modal_script.h"
#include "gui/sample_job_session.h"
#include "gui/test_pictures.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/QtWindowService.h"
#include "support/TempPaths.h"
#include "tools/make-sample-job/SampleJob.h"

namespace {

// Runs `script` once a modal dialog of type T is up (a dialog opened from
// another modal dialog included).
template <class T>
void WhenModal(std::function<void(T&)> script, int tries = 400) {
    // Looks every 5 ms and re-arms itself with one try fewer, so the default 400 tries give up
    // after roughly two seconds. Giving up is silent: the script then never runs, and the caller
    // has to check a flag set inside it, as modifyShown is below.
    QTimer::singleShot(5, [script, tries] {
        // The cast gives null for a modal dialog of another type, so while the outer dialog is
        // still on top the poll simply waits for the inner one.
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (tries > 0) WhenModal<T>(script, tries - 1);
            return;
        }
        // QApplication::focusWidget() answers for the active window, so the dialog is made active
        // and the events are run before the script looks at the focus or sends keys.
        QApplication::setActiveWindow(dialog);
        QApplication::processEvents();
        script(*dialog);
    });
}

// The focus is set first so that a later focus check shows where Enter moved it, not where an
// earlier step had left it.
void PressEnter(QWidget* widget) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Return);
}

}  // namespace

TEST(RouteDefinitionDialogs, SampleJobCoordinatesAndShootingLine) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    FakeMessageService& messages = session.m_messages;
    {
        // The frame lives in an inner block so that it is destroyed while the session's workspace
        // and message recorder still exist.
        CMainFrame frame;
        OpenSampleJobInFrame(frame, 1000, 650);
        ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
        frame.UpdateCommandStates();
        frame.MenuAction(kCmdCalVolTraverse)->trigger();
        QApplication::processEvents();

        // Define > Coordinates...: 1 and 4 fixed, the others computed.
        QAction* coordinates = frame.MenuAction(kCmdDefineCoordinates);
        ASSERT_NE(coordinates, nullptr);
        ASSERT_TRUE(coordinates->isEnabled());
        QStringList entries;
        // Set up before the trigger, because the dialog is worked and closed from inside
        // trigger(); m_ran is checked as soon as that returns.
        ModalScript coordinateScript([&entries](QDialog& dialog) {
            auto& shown = static_cast<CCoordinateDlg&>(dialog);
            for (int row = 0; row < shown.List()->count(); ++row)
                entries << shown.List()->item(row)->text();
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Coordinate"));
            EXPECT_TRUE(shown.FixedBox()->isChecked());
            EXPECT_EQ(QApplication::focusWidget(), shown.StationEdit());
            EXPECT_TRUE(shown.ConversionButton()->isEnabled());
            // Enter on a station loads it and moves to Northing.
            shown.StationEdit()->setText(QStringLiteral("4"));
            PressEnter(shown.StationEdit());
            // The edit shows four decimals where the list row shows three: 37522.6600 here,
            // 37522.660 in entries[3] below.
            EXPECT_EQ(shown.NorthingEdit()->text(), QStringLiteral("37522.6600"));
            EXPECT_EQ(QApplication::focusWidget(), shown.NorthingEdit());
            SaveWidgetShot(shown, "coordinate_dialog_sample.png");
            shown.reject();
        });
        coordinates->trigger();
        EXPECT_TRUE(coordinateScript.m_ran);
        EXPECT_FALSE(coordinateScript.m_rescued);
        // The checks below index rows 0 to 6, so fewer than seven rows must stop the test here.
        // Row n holds station n + 1 in these checks.
        ASSERT_GE(entries.size(), 7);
        // The station is right-aligned in 10 columns and each coordinate in 15, with three
        // decimals, then a blank and the state. The blanks are part of what is compared.
        EXPECT_EQ(entries[0], QStringLiteral("         1      37480.000      52310.000 FIXED"));
        EXPECT_EQ(entries[3], QStringLiteral("         4      37522.660      52571.204 FIXED"));
        for (int row : {1, 2, 4, 5, 6}) EXPECT_TRUE(entries[row].endsWith("COMPUTE")) << row;

        // Region mode 21: Define > Shooting Line in the next computation
        // window.
        workspace.SetRegionMode(kRegion21);
        frame.RunCommand(kCmdWindowComp);
        frame.UpdateCommandStates();
        QAction* shooting = frame.MenuAction(kCmdDefineShootingLine);
        ASSERT_NE(shooting, nullptr);
        ASSERT_TRUE(shooting->isEnabled());
        bool modifyShown = false;
        // The recorder belongs to the session and may already hold messages, so the check at the
        // end compares counts instead of expecting an empty list.
        const size_t messagesBefore = messages.Texts().size();
        ModalScript defineScript([&](QDialog& dialog) {
            auto& shown = static_cast<CConnectivityDefDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Shooting Line Define Dialog "));
            EXPECT_EQ(QApplication::focusWidget(), shown.EntryEdit());
            EXPECT_EQ(shown.IdEdit()->text(), QStringLiteral("1"));
            // Each Enter adds the entry to the end of the route and keeps the focus in the edit,
            // so three rounds build 1,2,3 without a click.
            for (const char* station : {"1", "2", "3"}) {
                shown.EntryEdit()->setText(QString::fromLatin1(station));
                PressEnter(shown.EntryEdit());
                EXPECT_EQ(QApplication::focusWidget(), shown.EntryEdit());
            }
            EXPECT_EQ(shown.RouteEdit()->toPlainText(), QStringLiteral("1,2,3"));
            EXPECT_TRUE(shown.isVisible());
            // Edit on the selected 2 opens Modify Stations; Cancel keeps it.
            QTextCursor cursor = shown.RouteEdit()->textCursor();
            // In "1,2,3" the characters are numbered from 0, so the range from 2 to 3 holds just
            // the station 2 and neither comma.
            cursor.setPosition(2);
            cursor.setPosition(3, QTextCursor::KeepAnchor);
            shown.RouteEdit()->setTextCursor(cursor);
            // The poll is armed before the click, since Modify Stations has to be answered while
            // the click is still being handled.
            WhenModal<CModifyStationsDlg>([&modifyShown](CModifyStationsDlg& modify) {
                modifyShown = true;
                EXPECT_EQ(modify.Edit()->text(), QStringLiteral("2"));
                EXPECT_EQ(modify.Edit()->selectedText(), QStringLiteral("2"));
                SaveWidgetShot(modify, "modify_stations_dialog.png");
                QTest::keyClick(modify.Edit(), Qt::Key_Escape);
            });
            shown.Button(229)->click();
            // The poll made the inner box the active window, so the outer dialog has to be made
            // active again before more keys go to it.
            QApplication::setActiveWindow(&shown);
            QApplication::processEvents();
            EXPECT_EQ(shown.RouteEdit()->toPlainText(), QStringLiteral("1,2,3"));
            // An empty entry moves to Done; Enter there saves.
            PressEnter(shown.EntryEdit());
            // This asks the dialog for its own focus widget, which does not depend on which window
            // is active, unlike QApplication::focusWidget() above.
            EXPECT_EQ(shown.focusWidget(), shown.Button(416));
            SaveWidgetShot(shown, "shooting_line_dialog_sample.png");
            // The save empties the route, moves the proposed id from 1 to 2 and adds a list row
            // with the id padded to 6 columns before the colon.
            PressEnter(shown.Button(416));
            EXPECT_TRUE(shown.RouteEdit()->toPlainText().isEmpty());
            EXPECT_EQ(shown.IdEdit()->text(), QStringLiteral("2"));
            ASSERT_EQ(shown.List()->count(), 1);
            EXPECT_EQ(shown.List()->item(0)->text(), QStringLiteral("1     : 1,2,3"));
            // Enter in the id box loads the route saved.
            shown.IdEdit()->setText(QStringLiteral("1"));
            PressEnter(shown.IdEdit());
            EXPECT_EQ(shown.RouteEdit()->toPlainText(), QStringLiteral("1,2,3"));
            EXPECT_EQ(shown.focusWidget(), shown.EntryEdit());
            shown.reject();
        });
        shooting->trigger();
        EXPECT_TRUE(defineScript.m_ran);
        EXPECT_FALSE(defineScript.m_rescued);
        EXPECT_TRUE(modifyShown);
        // Read before CloseJob, while the job's objects are still there. The dialog was left by
        // reject(), so finding the route shows that Done had already stored it.
        const CoordConnection* saved = theMapObj()->FindCoordConnection("1");
        ASSERT_NE(saved, nullptr);
        std::string route;
        saved->GetRoute(route);
        EXPECT_EQ(route, "1,2,3");
        // No refusal on the way.
        EXPECT_EQ(messages.Texts().size(), messagesBefore);
        ASSERT_EQ(workspace.CloseJob(), kDone);
        // The frame is a local about to be destroyed; without these two calls the workspace and
        // the frame service would still point to it.
        workspace.SetMainFrame(nullptr);
        SetFrameService(nullptr);
    }
}

TEST(RouteDefinitionDialogs, ModifyDialogsNeedATextAndEscCancels) {
    FakeMessageService messages;
    CModifyLotElementDlg lot;
    lot.SetText("3");
    lot.show();
    QApplication::setActiveWindow(&lot);
    QApplication::processEvents();
    EXPECT_EQ(lot.windowTitle(), QStringLiteral("Modify Lot Element"));
    EXPECT_EQ(lot.Edit()->objectName(), QStringLiteral("edit452"));
    EXPECT_EQ(lot.Edit()->selectedText(), QStringLiteral("3"));
    EXPECT_TRUE(lot.OkButton()->isDefault());
    SaveWidgetShot(lot, "modify_lot_element_dialog.png");
    // An empty text is refused with one beep and no message box, and the dialog stays open for
    // another try.
    lot.Edit()->clear();
    QTest::keyClick(lot.Edit(), Qt::Key_Return);
    EXPECT_TRUE(lot.isVisible());
    EXPECT_EQ(messages.BeepCount(), 1);
    lot.Edit()->setText(QStringLiteral("7"));
    // The keypad's Enter is a different key code from Return in Qt, so it is tried separately; it
    // must accept the text too.
    QTest::keyClick(lot.Edit(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(lot.result(), QDialog::Accepted);
    EXPECT_EQ(lot.Text(), "7");

    CModifyStationsDlg stations;
    stations.SetText("12");
    stations.show();
    QApplication::setActiveWindow(&stations);
    QApplication::processEvents();
    QTest::keyClick(stations.Edit(), Qt::Key_Escape);
    EXPECT_EQ(stations.result(), QDialog::Rejected);
}

TEST(RouteDefinitionDialogs, GoToSearchStationAndSelectLot) {
    FakeMessageService messages;
    // Starts at 5 so that the 0 expected below proves the dialog clears the caller's variable
    // before anything is typed.
    int16_t page = 5;
    CGoToDlg goTo(page);
    goTo.show();
    QApplication::setActiveWindow(&goTo);
    QApplication::processEvents();
    EXPECT_EQ(page, 0);
    EXPECT_EQ(QApplication::focusWidget(), goTo.BookEdit());
    goTo.BookEdit()->setText(QStringLiteral("B1"));
    QTest::keyClick(goTo.BookEdit(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), goTo.PageEdit());
    EXPECT_TRUE(goTo.isVisible());
    SaveWidgetShot(goTo, "go_to_dialog.png");
    // The page is still empty here. Refusal leaves the dialog open, and the recorder keeps earlier
    // texts, so the next refusal makes two equal entries.
    QTest::keyClick(goTo.PageEdit(), Qt::Key_Return);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unacceptable page number!"});
    // The whole box is the page, as a grid cell is read.
    goTo.PageEdit()->setText(QStringLiteral("12abc"));
    QTest::keyClick(goTo.PageEdit(), Qt::Key_Return);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unacceptable page number!", "Unacceptable page number!"}));
    EXPECT_TRUE(goTo.isVisible());
    goTo.PageEdit()->setText(QStringLiteral("12"));
    QTest::keyClick(goTo.PageEdit(), Qt::Key_Return);
    EXPECT_EQ(goTo.result(), QDialog::Accepted);
    // The accepted page comes back through the variable given to the constructor.
    EXPECT_EQ(page, 12);

    CSearchStationDlg search;
    search.show();
    QApplication::setActiveWindow(&search);
    QApplication::processEvents();
    EXPECT_EQ(search.windowTitle(), QStringLiteral("Search Station"));
    EXPECT_EQ(search.StationEdit()->objectName(), QStringLiteral("edit3011"));
    SaveWidgetShot(search, "search_station_dialog.png");
    // Enter with nothing typed accepts here, unlike in the two dialogs above that refuse an empty
    // text or page.
    QTest::keyClick(search.StationEdit(), Qt::Key_Return);
    EXPECT_EQ(search.result(), QDialog::Accepted);

    FakeFrameService frame;
    // Given out of order on purpose of the check below: the list sorts them as text, giving 12/4,
    // 12/40, 3/1. Sorting by number would put 3/1 first.
    frame.m_cvNumbers = {"12/40", "12/4", "3/1"};
    CSelectLotDlg select;
    select.show();
    QApplication::setActiveWindow(&select);
    QApplication::processEvents();
    ASSERT_EQ(select.List()->count(), 3);
    EXPECT_EQ(select.List()->item(0)->text(), QStringLiteral("12/4"));
    // Row 2 is 3/1. The double click only copies it into the edit, selected; it takes Enter to
    // accept the dialog.
    select.OnListDoubleClick(2);
    EXPECT_EQ(select.Edit()->text(), QStringLiteral("3/1"));
    EXPECT_EQ(select.Edit()->selectedText(), QStringLiteral("3/1"));
    SaveWidgetShot(select, "select_lot_dialog.png");
    QTest::keyClick(select.Edit(), Qt::Key_Return);
    EXPECT_EQ(select.result(), QDialog::Accepted);
    EXPECT_EQ(select.Text(), "3/1");
}

namespace {

// A job of three stations on two lines, with the frame's messages recorded.
class SmallRouteJob : public ::testing::Test {
protected:
    SmallRouteJob() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&m_store);
        for (const char* name : {"1", "2", "3"}) m_store.AddStation(new Station(name));
    }
    // The destructor's body runs before the members are destroyed, so both globals are cleared
    // while the store and the workspace still exist.
    ~SmallRouteJob() override {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    Workspace m_workspace;
    MapObj m_store;
    FakeMessageService m_messages;
};

TEST_F(SmallRouteJob, RouteBoxTakesNoLineBreakAndEscAsksForTheSequence) {
    auto* first = new CoordConnection("1");
    first->SetRoute("1,2");
    first->AddToJob();
    auto* second = new CoordConnection("2");
    second->SetRoute("2,3");
    second->AddToJob();
    // Declared before the dialog built on it, so it is destroyed after the dialog.
    ConnectivityDefForm form;
    CConnectivityDefDlg dialog(form);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    dialog.RouteEdit()->setPlainText(QStringLiteral("1,2"));
    // A plain text edit would normally put a line break in at Enter; the route must stay one line,
    // and the key must not close the dialog either.
    PressEnter(dialog.RouteEdit());
    EXPECT_EQ(dialog.RouteEdit()->toPlainText(), QStringLiteral("1,2"));
    EXPECT_TRUE(dialog.isVisible());

    ASSERT_EQ(dialog.List()->count(), 2);
    dialog.List()->item(1)->setSelected(true);
    // Moves the selected row up by one, from 1 to 0, and the selection goes with it, so a further
    // click would act on the same route. The row keeps its old id 2 for now.
    dialog.Button(3008)->click();
    EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("2     : 2,3"));
    EXPECT_TRUE(dialog.List()->item(0)->isSelected());
    // The answer is laid in before Esc, because the question comes up while that key is being
    // handled.
    m_messages.m_answers = {kAnswerYes};
    QTest::keyClick(dialog.EntryEdit(), Qt::Key_Escape);
    // Yes saves the new sequence, yet the dialog still ends as rejected.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{
                  "Connectivity Sequence have been changed\nDo you want to save the sequence !"});
    // Saving the sequence numbers the routes by their place in the list: 2,3 was moved to the top,
    // so id 1 now finds it where it used to find 1,2.
    std::string route;
    m_store.FindCoordConnection("1")->GetRoute(route);
    EXPECT_EQ(route, "2,3");
}

TEST_F(SmallRouteJob, CoordinateDialogRefusesEmptyCoordinates) {
    CoordinateForm form;
    CCoordinateDlg dialog(form);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    ASSERT_EQ(dialog.List()->count(), 3);
    // A station without a location is listed with zeros and FRESH, while its edits stay blank when
    // it is loaded, as checked below for station 2.
    EXPECT_EQ(dialog.List()->item(0)->text(),
              QStringLiteral("         1          0.000          0.000 FRESH"));
    dialog.StationEdit()->setText(QStringLiteral("2"));
    PressEnter(dialog.StationEdit());
    EXPECT_TRUE(dialog.NorthingEdit()->text().isEmpty());
    PressEnter(dialog.SaveButton());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Please Enter Coordinates !"});
    // The refused save must not leave a location behind, and the station stays in its edit so that
    // the coordinates can be added.
    EXPECT_EQ(m_store.FindStation("2")->GetLocation(), nullptr);
    EXPECT_EQ(dialog.StationEdit()->text(), QStringLiteral("2"));
    dialog.NorthingEdit()->setText(QStringLiteral("100"));
    dialog.EastingEdit()->setText(QStringLiteral("200"));
    // With both coordinates filled in, the same button saves, rewrites the station's row and
    // empties the station edit for the next one.
    dialog.SaveButton()->click();
    // Loading 2 unchecked Fixed: it is not fixed.
    EXPECT_EQ(dialog.List()->item(1)->text().toStdString(),
              "         2        100.000        200.000 COMPUTE");
    EXPECT_TRUE(dialog.StationEdit()->text().isEmpty());
}

}  // namespace
