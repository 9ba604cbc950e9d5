// The SUN command on the sample job, as a new user reaches it: Compute >
// "&SUN" in the computation window opens "Dialog"; an observation at
// station 1 against mark 4 in JOHOR is typed in, three sets computed and
// stored with Done, and the job's archive then holds it. "&SUN" again:
// Search through "Azimuth Line" brings it back and Print writes sun.txt for
// the text editor. Data Entry > File > "&Total Station" > "DTM -720..."
// then files a collector's sun file beside it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>

#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "gui/sample_job_session.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/qt/QtText.h"
#include "platform/qt/StatusPanes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/MergeCommands.h"
#include "shell/SunCommand.h"
#include "shell/WindowKinds.h"
#include "solar/SolarArchive.h"
#include "solar/SolarInfo.h"
#include "solar/ui/AzimuthLineDlg.h"
#include "solar/ui/SolarDlg.h"
#include "support/SolarObservation.h"
#include "support/SunFormLines.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using F = SolarDlgForm;

// Focus moves first, so the field being left runs its own check before the keys arrive. Selecting
// everything makes the typed text replace the old value. An empty `text` sends no keys and so
// leaves the field as it was. The ASSERT returns from this helper alone; the calling script goes
// on.
void Type(CSolarDlg& dialog, int id, const std::string& text) {
    QLineEdit* edit = dialog.Edit(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text.c_str()));
}

// The entry the menu bar reaches through `texts`: a popup of the bar, its
// submenus, then the entry.
QAction* BarEntry(CMainFrame& frame, std::initializer_list<const char*> texts) {
    // Walks down one menu level per text. Texts are compared with their ampersand, so "&SUN"
    // matches and "SUN" would not.
    QList<QAction*> actions = frame.menuBar()->actions();
    QAction* found = nullptr;
    for (const char* text : texts) {
        // Cleared at each level, so that a match from the level above cannot pass for an entry
        // that is absent here.
        found = nullptr;
        for (QAction* action : actions)
            if (action->text() == QString::fromLatin1(text)) found = action;
        if (!found) {
            ADD_FAILURE() << "no entry " << text;
            return nullptr;
        }
        // An entry with a submenu makes that submenu the next level to search. The last entry
        // normally has none, and the loop then ends with it in `found`.
        if (found->menu()) actions = found->menu()->actions();
    }
    return found;
}

// The result fields of the current set, as the dialog shows them.
std::map<int, QString> ShownResults(CSolarDlg& dialog) {
    // Keeps the texts as displayed, not parsed numbers, so comparing two of these maps also
    // catches a change of rounding or format.
    std::map<int, QString> shown;
    for (int id : {F::kMeanTime, F::kMeanSun, F::kMeanReference, F::kMeanAltitude, F::kRefraction,
                   F::kCorrectedAltitude, F::kDeclination, F::kLatitude, F::kSunAzimuth,
                   F::kDifference, F::kTrueBearing, F::kLevel, F::kConvergence2, F::kGridBearing})
        shown[id] = dialog.Edit(id)->text();
    return shown;
}

// Double clicks the list row showing `text`, as a user picks a record.
void PickRow(CAzimuthLineDlg& dialog, const QString& text) {
    // The match is exact, so the blanks around the pair count. Requiring one hit makes a missing
    // row and a doubled row both fail here.
    const QList<QListWidgetItem*> items = dialog.List()->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    // visualItemRect() answers in viewport coordinates, which is why the clicks go to the viewport
    // and not to the list itself.
    const QPoint at = dialog.List()->visualItemRect(items[0]).center();
    // A double click is a press, a release and the double click.
    QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, {}, at);
}

// A collector's sun file: one observation of two sets at A12 against A13.
const char* const kCollectorFile =
    "BEGIN observation\n"
    "A12,A13\n"
    "YUSOF,JUMAAT,16/2/2026,FB9,33\n"
    "JOH,37480.000,52310.000\n"
    "2\n"
    "10.2030,190.2035\n"
    "9.30,120.1010,60.2020,10,11\n"
    "9.31,120.1510,60.1020,12,13\n"
    "9.33,300.2010,299.4020,14,15\n"
    "9.35,300.2510,299.5020,16,17\n"
    "11.2030,191.2035\n"
    "10.30,130.1010,50.2020,1,2\n"
    "10.31,130.1510,50.1020,3,4\n"
    "10.33,310.2010,309.4020,5,6\n"
    "10.35,310.2510,309.5020,7,8\n";

// Rows are centred in 21 characters: 9 blanks, "1-4" and 9 blanks here, 7 blanks, "A12-A13" and 7
// blanks below. The exact match in PickRow() depends on this padding.
const QString kFirstRow = QStringLiteral("         1-4         ");
const QString kSecondRow = QStringLiteral("       A12-A13       ");

}  // namespace

// The stages share one job folder and must run in this order: the first writes the archive, the
// search reads it, the import adds to it, and the last listing expects both records. After each
// dialog or import the open job's own list of observations is checked to be empty, so what a later
// stage finds has come from the archive.
TEST(SolarWindow, SampleJobObservationStoredPrintedImportedAndListed) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    CMainFrame frame;
    OpenSampleJobInFrame(frame, 1000, 650);
    ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
    ASSERT_NE(frame.WindowsService().ActiveChild(), nullptr);
    EXPECT_EQ(frame.WindowsService().ActiveChild()->Kind(), kKindComputationReport);
    // The command states are refreshed once the job is open, because isEnabled() is read on the
    // menu entries below.
    frame.UpdateCommandStates();
    const fs::path folder = workspace.JobFolderPath();
    FakeMessageService& messages = session.m_messages;
    // Drops whatever opening the job reported, so the later checks for no messages cover the sun
    // commands alone.
    messages.m_calls.clear();

    QAction* sun = BarEntry(frame, {"Compute", "&SUN"});
    ASSERT_NE(sun, nullptr);
    // Finding the entry by its texts and by its command id must give the same action, which ties
    // the visible menu path to the command.
    EXPECT_EQ(sun, frame.MenuAction(kCmdSun));
    ASSERT_TRUE(sun->isEnabled());

    const Station* station = theMapObj()->FindStation("1");
    ASSERT_NE(station, nullptr);
    double easting = 0.0, northing = 0.0;
    station->GetLocation()->GetXY(easting, northing);
    // The readings as the constructed observations make them, for the
    // station's own position in Johore.
    SolarInfo reference("1", "4");
    reference.SetStateCode(kSolarJohore);
    // The position goes through "%.3f" and back because the form is given the same three decimals
    // further down. A northing of 1234.56789 becomes 1234.568 in both places; with the full value
    // here, the readings would be made for a slightly different point.
    reference.GetStateOrigin().m_stationNorthing = std::atof(Format("%.3f", northing).c_str());
    reference.GetStateOrigin().m_stationEasting = std::atof(Format("%.3f", easting).c_str());
    const int hours[3] = {9, 10, 15};
    std::vector<std::unique_ptr<SolarObserve>> sets;
    // Set numbers start at 1 while the hours are indexed from 0: set 3 takes hours[2], which is
    // 15, an afternoon set after two morning ones.
    for (int16_t n = 1; n <= 3; ++n) {
        Pointing p;
        p.hour = hours[n - 1];
        sets.push_back(ConstructSet(reference, n, p));
    }

    // Typed in, computed set by set, stored with Done.
    std::map<int, QString> firstSetResults;
    {
        // The script has to exist before the command is triggered, since the modal dialog holds
        // trigger() until it closes. The steps inside therefore run during the trigger() call
        // below, not here.
        ModalScript run([&](QDialog& shown) {
            auto& dialog = static_cast<CSolarDlg&>(shown);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
            EXPECT_EQ(dialog.Combo(F::kState)->currentText(), QStringLiteral("JOHORE"));
            EXPECT_TRUE(dialog.Uk()->isChecked());
            Type(dialog, F::kObserver, "AHMAD");
            QTest::keyClick(dialog.Edit(F::kObserver), Qt::Key_Return);
            Type(dialog, F::kDay, "15");
            QTest::keyClick(dialog.Edit(F::kDay), Qt::Key_Return);
            // The month list counts from 0, so index 2 is March; the printed form shows it as MAR.
            dialog.Combo(F::kMonth)->setCurrentIndex(2);
            Type(dialog, F::kYear, "2026");
            QTest::keyClick(dialog.Edit(F::kYear), Qt::Key_Return);
            // Return acts as a move to the next field, not as a press of a default button: from
            // the year to the state, and from the reference mark to the field book.
            EXPECT_EQ(QApplication::focusWidget(), dialog.Combo(F::kState));
            Type(dialog, F::kStation, "1");
            Type(dialog, F::kReference, "4");
            QTest::keyClick(dialog.Edit(F::kReference), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(F::kFieldBook));
            Type(dialog, F::kFieldBook, "FB1");
            Type(dialog, F::kPage, "12");
            Type(dialog, F::kStationNorthing, Format("%.3f", northing));
            Type(dialog, F::kStationEasting, Format("%.3f", easting));
            // Each pass fills one whole set: ten readings, four times and eight bubble values.
            // Next is pressed after the first two sets only, so the third is still on show when
            // Done is clicked.
            for (int n = 0; n < 3; ++n) {
                const SolarObserve& set = *sets[n];
                for (int i = 0; i < 10; ++i)
                    Type(dialog, F::kReadingFields[i], Format("%.4f", set.GetReading(i)));
                // GetTime() counts from 1 and the field table from 0. The minutes are padded to
                // two digits, so five past nine is typed as 9.05 and cannot be taken for 9.5.
                for (int t = 0; t < 4; ++t)
                    Type(dialog, F::kTimeFields[t],
                         Format("%d.%02d", set.GetTime(t + 1).m_hours, set.GetTime(t + 1).m_minutes));
                for (int b = 0; b < 8; ++b) Type(dialog, F::kBubbleFields[b], "0");
                dialog.Button(F::kCompute)->click();
                EXPECT_FALSE(dialog.Edit(F::kGridBearing)->text().isEmpty()) << n;
                EXPECT_EQ(dialog.Edit(F::kMeanTime)->text().count(QLatin1Char('.')), 1);
                // Taken before Next changes the form to the following set. The stored record must
                // show these same texts when it is fetched again.
                if (n == 0) firstSetResults = ShownResults(dialog);
                if (n == 2) SaveShotAs(dialog.grab(), "solar_dialog_computed.png");
                if (n < 2) dialog.Button(F::kNext)->click();
            }
            EXPECT_FALSE(dialog.Edit(F::kMeanGridBearing)->text().isEmpty());
            dialog.Button(F::kDone)->click();
            // Visibility tells the two outcomes of Done apart: the form closes when the
            // observation is accepted and stays open when a set is refused.
            EXPECT_FALSE(dialog.isVisible());
        });
        sun->trigger();
        // Expectations inside a script prove nothing if the script was never entered, so m_ran is
        // checked once trigger() has returned.
        EXPECT_TRUE(run.m_ran);
        EXPECT_FALSE(run.m_rescued);
    }
    EXPECT_TRUE(theMapObj()->GetSolarInfo().empty());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    // One entry for each field id that ShownResults() reads. The size is checked first because
    // operator[] on the next line would quietly add an empty text for a missing id.
    ASSERT_EQ(firstSetResults.size(), 14u);
    EXPECT_FALSE(firstSetResults[F::kGridBearing].isEmpty());

    // The archive loads into a fresh job store with the record.
    {
        MapObj fresh;
        MapObj* open = theMapObj();
        // The fresh store stands in as the current one while the archive loads, so the record
        // found can only have come from the file.
        SetMapObj(&fresh);
        EXPECT_EQ(fresh.LoadSunFile(), 1);
        const SolarInfo* info = fresh.FindSolarInfo("1", "4");
        EXPECT_EQ(fresh.GetSolarInfo().size(), 1u);
        // The open job's store goes back before the first ASSERT. A failing ASSERT leaves the test
        // at once, and the global pointer would otherwise be left on `fresh`, which dies with this
        // block.
        SetMapObj(open);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetObserver(), "AHMAD");
        EXPECT_EQ(info->GetSets().size(), 3u);
        for (int16_t n = 1; n <= 3; ++n) EXPECT_EQ(info->FindSet(n)->GetValid(), 1) << n;
    }

    // "&SUN" again: Search through "Azimuth Line" brings the record back
    // with the same results, and Print writes sun.txt for the editor.
    session.m_launcher.m_calls.clear();
    {
        ModalScript run([&](QDialog& shown) {
            auto& dialog = static_cast<CSolarDlg&>(shown);
            // The form opens blank, so the observer's name seen after the search must have come
            // from the archive.
            EXPECT_TRUE(dialog.Edit(F::kObserver)->text().isEmpty());
            // Search opens a second modal dialog from inside the first one's script, so its own
            // script is set up before the button is clicked.
            ModalScript pick([&](QDialog& list) {
                auto* azimuth = dynamic_cast<CAzimuthLineDlg*>(&list);
                ASSERT_NE(azimuth, nullptr);
                EXPECT_EQ(azimuth->windowTitle(), QStringLiteral("Azimuth Line"));
                ASSERT_EQ(azimuth->List()->count(), 1);
                PickRow(*azimuth, kFirstRow);
                EXPECT_EQ(azimuth->Edit(AzimuthLineForm::kStation)->text(), QStringLiteral("1"));
                EXPECT_EQ(azimuth->Edit(AzimuthLineForm::kReference)->text(), QStringLiteral("4"));
                // The double click has only copied the pair into the two edits; this button is
                // what closes the list and hands the pair back to the form.
                azimuth->SearchButton()->click();
            });
            dialog.Button(F::kSearch)->click();
            EXPECT_TRUE(pick.m_ran);
            EXPECT_FALSE(pick.m_rescued);
            EXPECT_EQ(dialog.Edit(F::kObserver)->text(), QStringLiteral("AHMAD"));
            // The form comes back on set 1, which makes its fields comparable with the results
            // saved from the first set.
            EXPECT_EQ(dialog.Edit(F::kSetNumber)->text(), QStringLiteral("1"));
            EXPECT_EQ(dialog.Combo(F::kMonth)->currentIndex(), 2);
            EXPECT_EQ(ShownResults(dialog), firstSetResults);
            EXPECT_FALSE(dialog.Edit(F::kMeanGridBearing)->text().isEmpty());

            dialog.Button(F::kPrint)->click();
            // The record is in the open job's store while the dialog is up, and the store is empty
            // again afterwards, so this pointer is used inside the script only.
            const SolarInfo* record = theMapObj()->FindSolarInfo("1", "4");
            ASSERT_NE(record, nullptr);
            // Three sets that agree: the first pair is shown.
            EXPECT_EQ(record->GetSetMark(0), 1);
            EXPECT_EQ(record->GetSetMark(1), 1);
            EXPECT_EQ(record->GetSetMark(2), 0);
            const std::string text = ReadFileBytes(folder / "sun.txt");
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.back(), '\n');
            EXPECT_EQ(text.find('\r'), std::string::npos);
            const std::vector<std::string> lines = sun_form::Lines(text);
            // 1 and 2 are set numbers and match the marks at indexes 0 and 1 above. Those sets
            // were made for hours 9 and 10, the times looked for below; the set of hour 15 is not
            // printed.
            sun_form::ExpectLines(lines, *record, 1, 2,
                                  {.observer = "AHMAD", .month = "MAR", .year = "2026",
                                   .station = "1", .reference = "4", .book = "FB1", .day = 15,
                                   .page = 12});
            EXPECT_EQ(lines[3].substr(58), "Tarikh  15   Bulan MAR     Tahun 2026      |");
            EXPECT_EQ(lines[24].substr(0, 9), "| 9.00  |");
            // The second set sits 20 lines below the first: its opening time is at index 44,
            // against 24 for set 1.
            EXPECT_EQ(lines[44].substr(0, 9), "| 10.00 |");
            // Closing a fetched record that was not edited raises no question, as the empty
            // message list after the dialog shows.
            dialog.reject();
        });
        sun->trigger();
        EXPECT_TRUE(run.m_ran);
        EXPECT_FALSE(run.m_rescued);
    }
    ASSERT_EQ(session.m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(session.m_launcher.m_calls[0].program, "editor");
    EXPECT_EQ(session.m_launcher.m_calls[0].args,
              (std::vector<std::string>{(folder / "sun.txt").string()}));
    EXPECT_TRUE(theMapObj()->GetSolarInfo().empty());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});

    // Data Entry > File > "&Total Station" > "DTM -720...": the line file
    // cancelled (the route file is then not asked for), the collector's sun
    // file chosen.
    {
        TempFolder collector;
        const fs::path file = collector.path() / "obs.sun";
        WriteBytes(file, kCollectorFile);
        QAction* dtm = BarEntry(frame, {"Data Entry", "File", "&Total Station", "DTM -720..."});
        ASSERT_NE(dtm, nullptr);
        EXPECT_EQ(dtm, frame.MenuAction(kCmdTotalStationDtm));
        ASSERT_TRUE(dtm->isEnabled());
        FakeFileDialogService dialogs;
        // Answers are used in the order of the requests: the first cancels the line file, the
        // second names the sun file. Exactly two requests below shows that no route file was asked
        // for.
        dialogs.m_answers = {std::nullopt, file.string()};
        dtm->trigger();
        ASSERT_EQ(dialogs.m_requests.size(), 2u);
        EXPECT_EQ(dialogs.m_requests[0].fileName, "*.ncp");
        EXPECT_EQ(dialogs.m_requests[1].fileName, "*.SUN");
        EXPECT_EQ(dialogs.m_requests[1].filter, "DTM SUN Files (*.sun)| *.dat |All Files (*.*)|*.*||");
        // The job's own archive is left out of the listing.
        EXPECT_TRUE(IsHiddenFile(dialogs.m_requests[1], SunFilePath().string()));
        EXPECT_TRUE(theMapObj()->GetSolarInfo().empty());
        // The import says what it stored and where the sets are computed.
        ASSERT_EQ(messages.m_calls.size(), 1u);
        EXPECT_EQ(messages.m_calls[0].caption, "Info");
        // rfind() with position 0 tests for a prefix, so the wording that follows the file name is
        // left free.
        EXPECT_EQ(messages.m_calls[0].text.rfind("2 sets of station A12 to A13 from " + file.string(), 0), 0u)
            << messages.m_calls[0].text;
        messages.m_calls.clear();
    }
    {
        MapObj fresh;
        MapObj* open = theMapObj();
        SetMapObj(&fresh);
        EXPECT_EQ(fresh.LoadSunFile(), 1);
        SetMapObj(open);
        // The import adds to the archive: the typed observation keeps its three sets beside the
        // imported record, whose two sets match the count line of the collector's file.
        EXPECT_EQ(fresh.GetSolarInfo().size(), 2u);
        const SolarInfo* first = fresh.FindSolarInfo("1", "4");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetSets().size(), 3u);
        const SolarInfo* imported = fresh.FindSolarInfo("A12", "A13");
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(imported->GetObserver(), "YUSOF");
        EXPECT_EQ(imported->GetSets().size(), 2u);
    }

    // "Azimuth Line" lists both records.
    {
        ModalScript run([&](QDialog& shown) {
            auto& dialog = static_cast<CSolarDlg&>(shown);
            ModalScript list([&](QDialog& listed) {
                auto* azimuth = dynamic_cast<CAzimuthLineDlg*>(&listed);
                ASSERT_NE(azimuth, nullptr);
                ASSERT_EQ(azimuth->List()->count(), 2);
                EXPECT_EQ(azimuth->List()->findItems(kFirstRow, Qt::MatchExactly).size(), 1);
                EXPECT_EQ(azimuth->List()->findItems(kSecondRow, Qt::MatchExactly).size(), 1);
                SaveShotAs(azimuth->grab(), "solar_azimuth_line.png");
                azimuth->reject();
            });
            dialog.Button(F::kSearch)->click();
            EXPECT_TRUE(list.m_ran);
            // The inner list has already closed by the time click() returns, so the form is
            // dismissed last and trigger() can return.
            dialog.reject();
        });
        sun->trigger();
        EXPECT_TRUE(run.m_ran);
        EXPECT_FALSE(run.m_rescued);
    }
    EXPECT_TRUE(theMapObj()->GetSolarInfo().empty());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});

    EXPECT_EQ(workspace.CloseJob(), kDone);
    // `frame` is declared after `session` and is destroyed first. Both pointers are cleared here
    // so that the session's teardown cannot reach a window that is gone.
    SetFrameService(nullptr);
    workspace.SetMainFrame(nullptr);
}

// Compute > "&SUN" as a surveyor half way through a set: a time of 9.60 and
// a vertical reading of 45.3060 are refused as their fields are left,
// naming the field, and the close box asks before the typed entries go.
TEST(SolarWindow, FieldsAreCheckedAsTheyAreLeftAndAHalfTypedFormAsksOnClose) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    CMainFrame frame;
    OpenSampleJobInFrame(frame, 1000, 650);
    ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
    frame.UpdateCommandStates();
    FakeMessageService& messages = session.m_messages;
    messages.m_calls.clear();
    QAction* sun = BarEntry(frame, {"Compute", "&SUN"});
    ASSERT_NE(sun, nullptr);

    ModalScript run([&](QDialog& shown) {
        auto& dialog = static_cast<CSolarDlg&>(shown);
        // The sample job is in Johor: its state, and the coordinates wanted.
        EXPECT_EQ(dialog.Combo(F::kState)->currentText(), QStringLiteral("JOHORE"));
        const auto* note = dialog.findChild<QLabel*>(QStringLiteral("stationNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text(), QStringLiteral("Kordinat Cassini negeri"));
        // Index 12 is a state that wants RSO coordinates, so the note must follow the choice. The
        // list goes back to its first entry before anything is typed.
        dialog.Combo(F::kState)->setCurrentIndex(12);
        EXPECT_EQ(note->text(), QStringLiteral("Kordinat RSO"));
        dialog.Combo(F::kState)->setCurrentIndex(0);

        Type(dialog, F::kObserver, "AHMAD");
        Type(dialog, F::kStation, "1");
        // 9.60 would be 60 minutes. Nothing happens until the next Type() moves the focus away;
        // then the field is emptied and takes the focus back. The keys of that next call still
        // reach field 1032, because they are sent to the widget itself.
        Type(dialog, 1015, "9.60");
        Type(dialog, 1032, "120.1010");
        EXPECT_EQ(dialog.Edit(1015)->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(1015));
        Type(dialog, 1015, "9.30");
        // The four decimals are minutes and seconds, so 45.3060 has 60 seconds and is refused,
        // while 45.3000 passes.
        Type(dialog, 1019, "45.3060");
        Type(dialog, 1042, "9.31");
        EXPECT_EQ(dialog.Edit(1019)->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(1019));
        Type(dialog, 1019, "45.3000");
        dialog.Edit(1032)->setFocus();
        EXPECT_EQ(dialog.Edit(1032)->text(), QStringLiteral("120.1010"));
        EXPECT_EQ(dialog.Edit(1015)->text(), QStringLiteral("9.30"));
        // Exactly two messages: the corrected 9.30 and 45.3000 were left as well and drew none.
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Invalid Time! (Waktu 1)",
                                                              "Invalid Angle! (Pugak 1)"}));
        messages.m_calls.clear();

        // The close box: Cancel keeps every field, No closes.
        messages.m_answers = {kAnswerCancel};
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Edit(F::kObserver)->text(), QStringLiteral("AHMAD"));
        EXPECT_EQ(dialog.Edit(1015)->text(), QStringLiteral("9.30"));
        messages.m_answers = {kAnswerNo};
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        // With no reference mark typed the question names no pair; once both stations are filled
        // in it reads "observation 3 - 4", as in the next test.
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Save changes to the observation ?",
                                                              "Save changes to the observation ?"}));
        ASSERT_FALSE(messages.m_calls.empty());
        EXPECT_EQ(messages.m_calls[0].buttons, MsgButtons::YesNoCancel);
    });
    sun->trigger();
    EXPECT_TRUE(run.m_ran);
    EXPECT_FALSE(run.m_rescued);
    EXPECT_FALSE(fs::exists(SunFilePath()));

    EXPECT_EQ(workspace.CloseJob(), kDone);
    SetFrameService(nullptr);
    workspace.SetMainFrame(nullptr);
}

// The job file replaced on disk (a sync tool, a second machine) while the
// sun form waits: the hourly save asks nothing and takes no key from the
// form; the file stays, the job goes beside it, and the status bar says
// so. Then the form's close box with TR 1 empty: Yes refuses and the form
// stays with what was typed, on TR 1; nothing is stored.
TEST(SolarWindow, TheHourlySaveAsksNothingOverTheFormAndARefusedSetKeepsItOpen) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    CMainFrame frame;
    OpenSampleJobInFrame(frame, 1000, 650);
    ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
    frame.UpdateCommandStates();
    workspace.SetAutoSave(1);
    const fs::path jobFile = workspace.JobFilePath(".vlx");
    const std::string other = "another version of the job";
    {
        // The temporary stream closes at the end of this statement, so the new bytes are on disk
        // before the timer runs.
        std::ofstream(jobFile, std::ios::binary | std::ios::trunc) << other;
    }
    FakeMessageService& messages = session.m_messages;
    messages.m_calls.clear();
    QAction* sun = BarEntry(frame, {"Compute", "&SUN"});
    ASSERT_NE(sun, nullptr);

    ModalScript run([&](QDialog& shown) {
        auto& dialog = static_cast<CSolarDlg&>(shown);
        Type(dialog, F::kObserver, "ALI");
        // The timer handler is called directly while the form is open, in place of waiting for the
        // hour. The focus was left in the observer field so that a save that took it away would
        // show.
        frame.OnTimer();
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(F::kObserver));
        // The copy takes the job file's stem: job.vlx gives job_autosave.vlx in the same folder.
        const fs::path beside = jobFile.parent_path() / (jobFile.stem().string() + "_autosave.vlx");
        EXPECT_EQ(FromQString(frame.Panes().PaneText(0)),
                  "File Not Saved ! The job is saved in " + beside.string() +
                      " instead. The job file " + jobFile.string() +
                      " has been changed outside the program since it was opened. It is left as "
                      "it is. Job > Save asks what to do.");
        EXPECT_TRUE(fs::exists(beside));

        Type(dialog, F::kStation, "3");
        Type(dialog, F::kReference, "4");
        Type(dialog, 1020, "45.3000");
        messages.m_calls.clear();
        // Yes leads to the same check as Done. The set has one reading but field 1014 is empty, so
        // the refusal follows the question and the focus lands on 1014.
        messages.m_answers = {kAnswerYes};
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Save changes to observation 3 - 4 ?",
                                                              "Invalid data enter or in-complete !"}));
        EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(1014));
        EXPECT_EQ(dialog.Edit(1020)->text(), QStringLiteral("45.3000"));
        EXPECT_EQ(dialog.Edit(F::kObserver)->text(), QStringLiteral("ALI"));
        // Done refuses the same way.
        messages.m_calls.clear();
        dialog.Button(F::kDone)->click();
        EXPECT_TRUE(dialog.isVisible());
        // Done stores without asking first, so the refusal is the only message this time.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Invalid data enter or in-complete !"});
        // No is the way out for a set that cannot be stored, and the form has to close for
        // trigger() to return.
        messages.m_answers = {kAnswerNo};
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
    });
    sun->trigger();
    EXPECT_TRUE(run.m_ran);
    EXPECT_FALSE(run.m_rescued);
    EXPECT_FALSE(fs::exists(SunFilePath()));
    // Compared byte for byte: neither the hourly save nor the refused store wrote over the
    // replaced file.
    EXPECT_EQ(ReadFileBytes(jobFile), other);

    // The job is dropped here, not closed as in the other tests, since the file on disk is no
    // longer the one that was opened.
    workspace.DiscardJob();
    SetFrameService(nullptr);
    workspace.SetMainFrame(nullptr);
}
