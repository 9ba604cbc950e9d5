// The WorkSpace dialog with Paper Margin and Printing Trouble Shoot, the
// marker totals and the coordinate-unit conversion, on the sample job as a
// new user meets them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "cad/ui/MarginDlg.h"
#include "cad/ui/PrintTroubleDlg.h"
#include "compute/ui/CoordinateDlg.h"
#include "entry/ui/EntryMenus.h"
#include "gui/modal_script.h"
#include "gui/sample_job_session.h"
#include "gui/test_pictures.h"
#include "model/JobInfo.h"
#include "model/Length.h"
#include "model/MapObj.h"
#include "model/MarkerTotals.h"
#include "model/Workspace.h"
#include "model/ui/CoordUnitDlg.h"
#include "platform/qt/QtMessageService.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/QtWindowService.h"
#include "shell/WorkSpaceDlg.h"

namespace {

// Runs `script` once a modal dialog of type T is up, from inside another
// modal dialog too.
template <class T>
void WhenModalUp(std::function<void(T&)> script, int tries = 400) {
    // Returns at once and looks again every 5 ms, so it must be called before the click that opens
    // the dialog: the dialog's own event loop runs the timer. With 400 tries left it looks 401
    // times, about two seconds, then gives up without a word. Callers therefore set a flag inside
    // the script and check it afterwards.
    QTimer::singleShot(5, [script, tries] {
        // The cast gives null for no dialog and for one of another type, so the wait goes on while
        // just the outer dialog is up.
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (tries > 0) WhenModalUp<T>(script, tries - 1);
            return;
        }
        // Makes the dialog the active window and lets that take effect before the script sends
        // keys or sets the focus.
        QApplication::setActiveWindow(dialog);
        QApplication::processEvents();
        // The script has to close the dialog, as the click that opened it is still waiting for
        // that.
        script(*dialog);
    });
}

template <class T>
T* Named(QWidget& dialog, const char* name) {
    // The name in the failure message tells which control is missing; the caller then gets null.
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A real message box for the length of a scope, so it can be seen.
class ShownMessages {
public:
    // The service in use is noted before it is replaced. It is not owned and must outlive this
    // object.
    explicit ShownMessages(QWidget* owner) : m_service(owner), m_previous(&Messages()) {
        SetMessageService(&m_service);
    }
    // Restores the earlier service on every way out of the scope, a failed ASSERT included.
    ~ShownMessages() { SetMessageService(m_previous); }

private:
    QtMessageService m_service;
    MessageService* m_previous;
};

// Opens the sample job in a shown frame as a new user does, runs `body`,
// then closes the job.
void OnOpenSampleJob(const std::function<void(CMainFrame&, Workspace&)>& body) {
    // Built before the frame and so destroyed after it, as the frame works on the session's
    // workspace.
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    CMainFrame frame;
    OpenSampleJobInFrame(frame, 1000, 650);
    ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
    frame.UpdateCommandStates();
    // A fatal failure inside `body` leaves only the lambda, so the job is still closed and the
    // pointers are still cleared below.
    body(frame, workspace);
    EXPECT_EQ(workspace.CloseJob(), kDone);
    // The frame is a local and dies on return, so nothing global may still point at it.
    workspace.SetMainFrame(nullptr);
    SetFrameService(nullptr);
}

}  // namespace

// Goes through the WorkSpace dialog in one visit: the two dialogs opened from it, the station
// clean-up, an OK that is refused and one that is accepted. ModalScript drives the outer dialog,
// and WhenModalUp drives each one opened above it.
TEST(WorkSpaceDialogs, SampleJobWorkSpaceMarginTroubleShootAndRefusedOk) {
    OnOpenSampleJob([](CMainFrame& frame, Workspace& workspace) {
        QAction* action = frame.MenuAction(kCmdWorkSpace);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        // The inner scripts run from timers and might not run at all, so each leaves a mark that
        // is checked at the end.
        bool marginShown = false, troubleShown = false, refusalShown = false;
        ModalScript script([&](QDialog& dialog) {
            auto& shown = static_cast<CWorkSpaceDlg&>(dialog);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("WorkSpace"));
            EXPECT_EQ(Named<QComboBox>(shown, "list3135")->currentText(), QStringLiteral("Black"));
            EXPECT_TRUE(Named<QRadioButton>(shown, "radio3258")->isChecked());
            EXPECT_EQ(Named<QLineEdit>(shown, "edit1000")->text(), QStringLiteral("84"));
            EXPECT_EQ(Named<QComboBox>(shown, "list534")->currentText(), QStringLiteral("BKL"));
            EXPECT_FALSE(Named<QRadioButton>(shown, "radio3084")->isEnabled());
            // Only visible boxes are gathered, and each title is looked up in the list, so order
            // and further groups do not matter.
            QStringList groups;
            for (QGroupBox* group : shown.findChildren<QGroupBox*>())
                if (group->isVisible()) groups << group->title();
            for (const char* title :
                 {"Data Entry ( Column )", "Data Entry ( Marker )", "Computation",
                  "Mean Line Computation Method", "VARLO Output", "Report", "DataBase",
                  "Plotting Origin (mm)", "CAD Screen Display", "CP Format",
                  "Printout Line And Text Width"})
                EXPECT_TRUE(groups.contains(QString::fromLatin1(title))) << title;
            SaveWidgetShot(shown, "workspace_dialog.png");

            WhenModalUp<CMarginDlg>([&](CMarginDlg& margin) {
                marginShown = true;
                EXPECT_EQ(margin.windowTitle(), QStringLiteral("Paper Margin"));
                SaveWidgetShot(margin, "paper_margin_dialog.png");
                // Escape rejects a QDialog, which lets the click on button3129 return.
                QTest::keyClick(&margin, Qt::Key_Escape);
            });
            Named<QPushButton>(shown, "button3129")->click();

            WhenModalUp<CPrintTroubleDlg>([&](CPrintTroubleDlg& trouble) {
                troubleShown = true;
                EXPECT_EQ(trouble.HorizontalBox()->text(), QStringLiteral("0"));
                EXPECT_EQ(trouble.FormatList()->currentText(), QStringLiteral("Format A"));
                trouble.HorizontalSide()->setCurrentIndex(0);  // Left
                trouble.HorizontalBox()->setText(QStringLiteral("3"));
                trouble.VerticalSide()->setCurrentIndex(1);  // Top
                trouble.VerticalBox()->setText(QStringLiteral("2"));
                SaveWidgetShot(trouble, "printing_trouble_shoot_dialog.png");
                // An empty box keeps it open.
                trouble.VerticalBox()->clear();
                trouble.accept();
                EXPECT_TRUE(trouble.isVisible());
                trouble.VerticalBox()->setText(QStringLiteral("2"));
                trouble.accept();
            });
            Named<QPushButton>(shown, "button3253")->click();
            // Left 3 takes 3 from x and Top 2 adds 2 to y, so -8 and -13 mean a start at -5 and
            // -15. The outer dialog's boxes follow as soon as the inner one is accepted.
            EXPECT_EQ(Named<QLineEdit>(shown, "edit3131")->text(), QStringLiteral("-8"));
            EXPECT_EQ(Named<QLineEdit>(shown, "edit3136")->text(), QStringLiteral("-13"));
            // The workspace already has the new origin, though OK of the outer dialog has not been
            // pressed.
            EXPECT_EQ(workspace.GetPrintOffsetX(kFormatA), -8);

            // "Remove un-wanted Station" runs at once: every window closed,
            // the computation window up, the count told.
            auto* recorded = dynamic_cast<FakeMessageService*>(&Messages());
            ASSERT_NE(recorded, nullptr);
            // Earlier steps may have told something, so the check is for one message more and not
            // for a total.
            const size_t before = recorded->Texts().size();
            Named<QPushButton>(shown, "button3122")->click();
            ASSERT_EQ(recorded->Texts().size(), before + 1);
            EXPECT_EQ(recorded->Texts().back(), "0 un-referenced stations deleted !");
            ASSERT_NE(frame.WindowsService().ActiveChild(), nullptr);
            EXPECT_EQ(frame.WindowsService().ActiveChild()->windowTitle(),
                      QStringLiteral("Computation Process Report"));
            // The clean-up brought up a window of the frame, so the dialog is made active again
            // for the remaining steps.
            QApplication::setActiveWindow(&shown);

            // OK with no lines per page: refused with the box, still open.
            Named<QLineEdit>(shown, "edit1000")->setText(QStringLiteral("0"));
            // Changed together with the bad line count to show that a refused OK writes nothing:
            // auto save is still 1 after the refusal and turns 0 once OK is accepted.
            Named<QCheckBox>(shown, "check3097")->setChecked(false);
            {
                ShownMessages real(&shown);
                WhenModalUp<QMessageBox>([&](QMessageBox& box) {
                    refusalShown = true;
                    EXPECT_EQ(box.text(), QStringLiteral("Invalid Total Line"));
                    EXPECT_EQ(box.windowTitle(), QStringLiteral("Warning"));
                    SaveWidgetShot(box, "workspace_invalid_total_line.png");
                    // Closing the box lets the refused OK click return.
                    box.accept();
                });
                Named<QPushButton>(shown, "button1")->click();
            }
            EXPECT_TRUE(shown.isVisible());
            EXPECT_EQ(workspace.GetAutoSave(), 1);
            Named<QLineEdit>(shown, "edit1000")->setText(QStringLiteral("60"));
            Named<QPushButton>(shown, "button1")->click();
        });
        // Does not return until the WorkSpace dialog is closed, so the marks below are final.
        action->trigger();
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        EXPECT_TRUE(marginShown);
        EXPECT_TRUE(troubleShown);
        EXPECT_TRUE(refusalShown);
        EXPECT_EQ(workspace.GetAutoSave(), 0);
        EXPECT_EQ(workspace.GetTotalLinePdf(), 60);
        // OK wrote the settings file.
        EXPECT_TRUE(std::filesystem::exists(ThePaths().SettingsFile()));
    });
}

// The expected text is worked out from the same map before the command runs, then compared with
// what the real message box shows.
TEST(WorkSpaceDialogs, SampleJobMarkerTotals) {
    OnOpenSampleJob([](CMainFrame& frame, Workspace&) {
        QAction* total = frame.MenuAction(kCmdMarkerTotals);
        ASSERT_NE(total, nullptr);
        ASSERT_TRUE(total->isEnabled());
        ASSERT_EQ(theMapObj()->GetLots().size(), 2u);
        const MarkerTotalsResult expected = CountMarkerTotals(*theMapObj());
        ASSERT_EQ(expected.m_status, MarkerTotalsResult::kCounted);
        // Stays empty if the box does not come up, and then fails the comparison below, so no
        // separate flag is needed.
        QString shownText;
        {
            ShownMessages real(&frame);
            WhenModalUp<QMessageBox>([&](QMessageBox& box) {
                shownText = box.text();
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Total Marker Info"));
                SaveWidgetShot(box, "total_marker_info.png");
                box.accept();
            });
            total->trigger();
        }
        EXPECT_EQ(shownText, QString::fromLatin1(MarkerTotalsText(expected.m_totals).c_str()));
        // Guards against a hollow match: a count of zero markers would agree with the box as well.
        EXPECT_GT(expected.m_totals.m_newBoundary + expected.m_totals.m_oldBoundary, 0);
    });
}

// Opens the unit conversion three times from the coordinate dialog: cancelled in metres, accepted
// in feet, and cancelled again. The outer boxes may change on OK only.
TEST(WorkSpaceDialogs, SampleJobCoordinateConversion) {
    OnOpenSampleJob([](CMainFrame& frame, Workspace& workspace) {
        QAction* coordinates = frame.MenuAction(kCmdDefineCoordinates);
        ASSERT_NE(coordinates, nullptr);
        ASSERT_TRUE(coordinates->isEnabled());
        bool unitShown = false;
        ModalScript script([&](QDialog& dialog) {
            auto& shown = static_cast<CCoordinateDlg&>(dialog);
            shown.StationEdit()->setText(QStringLiteral("1"));
            shown.StationEdit()->setFocus();
            // Return in the station box is what fetches the station's coordinates; setting the
            // text alone does not stand for a user's entry.
            QTest::keyClick(shown.StationEdit(), Qt::Key_Return);
            // Station 1, in metres: the same pair in and out; Cancel keeps
            // the boxes.
            const QString northing = shown.NorthingEdit()->text();
            WhenModalUp<CCoordUnitDlg>([&](CCoordUnitDlg& unit) {
                unitShown = true;
                EXPECT_EQ(unit.windowTitle(), QStringLiteral("Coordinates Unit Conversion"));
                EXPECT_EQ(unit.InEasting()->text(), QStringLiteral("52310.000"));
                EXPECT_EQ(unit.InNorthing()->text(), QStringLiteral("37480.000"));
                EXPECT_TRUE(unit.InUnit(kMetre)->isChecked());
                EXPECT_TRUE(unit.OutUnit(kMetre)->isChecked());
                SaveWidgetShot(unit, "coordinates_unit_conversion.png");
                // Link in and out shows the input unchanged.
                unit.InUnit(kLink)->click();
                unit.OutUnit(kLink)->click();
                EXPECT_EQ(unit.OutEasting()->text(), QStringLiteral("52310.000"));
                EXPECT_EQ(unit.OutNorthing()->text(), QStringLiteral("37480.000"));
                unit.reject();
            });
            shown.ConversionButton()->click();
            EXPECT_TRUE(unitShown);
            EXPECT_EQ(shown.NorthingEdit()->text(), northing);

            // A feet job: 1000 feet typed shows 304.800 metres; OK writes
            // both back.
            workspace.GetJobInfo()->SetDistanceUnit(kFeet);
            shown.EastingEdit()->setText(QStringLiteral("1000"));
            shown.NorthingEdit()->setText(QStringLiteral("2000"));
            WhenModalUp<CCoordUnitDlg>([&](CCoordUnitDlg& unit) {
                EXPECT_TRUE(unit.InUnit(kFeet)->isChecked());
                // 1000 x 0.3048 = 304.800.
                EXPECT_EQ(unit.OutEasting()->text(), QStringLiteral("304.800"));
                SaveWidgetShot(unit, "coordinates_unit_conversion_feet.png");
                // Typed after the last click: OK hands back what is shown.
                unit.InEasting()->setText(QStringLiteral("100"));
                // The output follows the typed text with no further click: 100 x 0.3048 = 30.480.
                EXPECT_EQ(unit.OutEasting()->text(), QStringLiteral("30.480"));
                unit.OkButton()->click();
            });
            shown.ConversionButton()->click();
            EXPECT_EQ(shown.EastingEdit()->text(), QStringLiteral("30.480"));
            // The untouched northing is converted too. 2000 feet gives 609.599, a thousandth below
            // 2000 x 0.3048, so this text follows the program's own conversion and not that round
            // factor.
            EXPECT_EQ(shown.NorthingEdit()->text(), QStringLiteral("609.599"));
            WhenModalUp<CCoordUnitDlg>([&](CCoordUnitDlg& unit) { unit.reject(); });
            shown.ConversionButton()->click();
            EXPECT_EQ(shown.EastingEdit()->text(), QStringLiteral("30.480"));
            // Back to metres before OnOpenSampleJob closes the job.
            workspace.GetJobInfo()->SetDistanceUnit(kMetre);
            shown.reject();
        });
        coordinates->trigger();
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
    });
}

// Needs no job or frame, since the dialog is given its workspace directly. It is shown without
// exec(), so accept() can be called several times on the same boxes.
TEST(WorkSpaceDialogs, TroubleShootMovesTheOriginEachTime) {
    Workspace workspace;
    CPrintTroubleDlg dialog(workspace);
    dialog.show();
    // Left 3, Top 2 on Format A, twice.
    dialog.HorizontalBox()->setText(QStringLiteral("3"));
    dialog.VerticalSide()->setCurrentIndex(1);
    dialog.VerticalBox()->setText(QStringLiteral("2"));
    dialog.accept();
    EXPECT_EQ(workspace.GetPrintOffsetX(kFormatA), -8);
    EXPECT_EQ(workspace.GetPrintOffsetY(kFormatA), -13);
    // The boxes keep their values, so the same move is made again from where the first one ended:
    // -8 - 3 = -11 and -13 + 2 = -11.
    dialog.accept();
    EXPECT_EQ(workspace.GetPrintOffsetX(kFormatA), -11);
    EXPECT_EQ(workspace.GetPrintOffsetY(kFormatA), -11);
    // A negative number with Right still moves to the right.
    dialog.HorizontalSide()->setCurrentIndex(1);
    dialog.HorizontalBox()->setText(QStringLiteral("-4"));
    // The seventh format goes to the "Others" offsets and not to those of Format A. The vertical
    // boxes still say Top 2, which gives the 2 expected for y.
    dialog.FormatList()->setCurrentIndex(6);
    dialog.accept();
    EXPECT_EQ(workspace.GetOthersOffsetX(), 4);
    EXPECT_EQ(workspace.GetOthersOffsetY(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
