// Job > "&Job Info..." on the sample job, as a new user meets it: the
// sample's particulars selected from the shipped code list, another place
// picked and kept through Save and reopening.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "compute/ui/CalVolView.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "gui/sample_job_session.h"
#include "gui/sample_job_windows.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "output/ui/JilidDlg.h"
#include "shell/JobDateDlg.h"
#include "shell/JobInfoDlg.h"
#include "shell/JobInfoForm.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include "shell/MainFrame.h"
#include "shell/NewJobDlg.h"

// Exercises the job particulars, job date and jilid dialogs with the sample job or with small
// values built in the test. Dialogs opened by a command or button block their caller, so a
// ModalScript set up beforehand answers them from inside; the others are built directly and their
// handlers called. Particulars are edited on a working copy and reach a JobInfo through ApplyTo,
// apart from the distance decimals, which change at once. Dates are written back through the
// pointers given to the dialog, and only when OK accepts every row.
TEST(JobInfoDialog, SampleJobShowsAndKeepsItsParticulars) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    {
        CMainFrame frame;
        OpenSampleJobInFrame(frame, 1000, 650);
        ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
        // Region mode and open job are both in place before the states are refreshed, so the
        // enabled check below sees the menu as it stands for this job.
        workspace.SetRegionMode(23);
        frame.UpdateCommandStates();
        QtJobDialogs dialogs(&frame);
        SetJobDialogs(&dialogs);
        QAction* jobInfo = frame.MenuAction(kCmdJobInfo);
        ASSERT_NE(jobInfo, nullptr);
        ASSERT_TRUE(jobInfo->isEnabled());
        // Must exist before trigger(), which does not return until the dialog closes; the lambda
        // runs while it is open. An ASSERT inside it ends only the lambda.
        ModalScript script([](QDialog& dialog) {
            auto* info = dynamic_cast<CJobInfoDlg*>(&dialog);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->StateBox()->currentText(), "01 JOHOR");
            EXPECT_EQ(info->DistrictBox()->currentText(), "07 DAERAH CONTOH A");
            EXPECT_EQ(info->PlaceBox()->currentText(), "12 MUKIM CONTOH 2");
            EXPECT_EQ(info->SectionEdit()->text(), "004");
            EXPECT_TRUE(info->AreaButton(kAreaMukim)->isChecked());
            EXPECT_EQ(info->findChild<QLineEdit*>("edit1000")->text(), "File Pejabat Ukur");
            SaveShotAs(dialog.grab(), "job_info_sample.png");
            // The place is looked up by its full entry text, code and name. findText() gives -1
            // for a missing entry, which would leave the box with no current item and fail the
            // checks after Done.
            info->PlaceBox()->setCurrentIndex(info->PlaceBox()->findText("01 MUKIM CONTOH 1"));
            info->DoneButton()->click();
        });
        jobInfo->trigger();
        // Without this check a dialog that never opened would pass unnoticed, since the
        // expectations in the lambda would simply not run.
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        SetJobDialogs(nullptr);
        ASSERT_NE(workspace.GetJobInfo(), nullptr);
        // The picked entry "01 MUKIM CONTOH 1" comes back split into the name and the number 1,
        // while district and section keep the sample's values.
        EXPECT_EQ(workspace.GetJobInfo()->GetMukim(), "MUKIM CONTOH 1");
        EXPECT_EQ(workspace.GetJobInfo()->GetMukimCode(), 1);
        EXPECT_EQ(workspace.GetJobInfo()->GetDistrictCode(), 7);
        EXPECT_EQ(workspace.GetJobInfo()->GetSection(), "004");

        // Saving, closing everything and reopening from the recent list makes the values checked
        // next come from the stored job, not from the object the dialog changed.
        frame.RunCommand(kCmdJobSave);
        frame.RunCommand(kCmdCloseAll);
        CountingJobDialogs counting;
        SetJobDialogs(&counting);
        frame.RunCommand(kCmdJobRecent);
        SetJobDialogs(nullptr);
        ASSERT_NE(workspace.GetJobInfo(), nullptr);
        EXPECT_EQ(workspace.GetJobInfo()->GetMukim(), "MUKIM CONTOH 1");
        EXPECT_EQ(workspace.GetJobInfo()->GetMukimCode(), 1);
        EXPECT_EQ(workspace.CloseJob(), kDone);
    }
    SetFrameService(nullptr);
    workspace.SetMainFrame(nullptr);
}

TEST(JobInfoDialog, BruneiRegionShowsItsStateAndLabels) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    JobInfo info;
    info.SetStateCode(22);
    info.SetStateName("BRUNEI");
    info.SetDistrictCode(1);
    info.SetDistrict("DAERAH CONTOH G");
    info.SetMukimCode(60);
    info.SetMukim("BANDAR CONTOH G");
    info.SetAreaType(kAreaTown);
    info.SetSection("001");
    // The second argument is the region mode; 22 leaves a single state to choose, where the sample
    // test runs under 23.
    CJobInfoDlg dialog(info, 22);
    EXPECT_EQ(dialog.StateBox()->count(), 1);
    EXPECT_EQ(dialog.StateBox()->currentText(), "22 BRUNEI");
    // These captions sit in line edits and vary: edit1000 reads "File Pejabat Ukur" for the sample
    // job.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edit1000")->text(), "Rujukan");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edit1001")->text(), "File Pejabat Tanah");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edit1002")->text(), "Syit RSO");
    // Entries are the code padded to two digits, a space and the name, so district 1 shows as 01
    // and place 60 as it is.
    EXPECT_EQ(dialog.DistrictBox()->currentText(), "01 DAERAH CONTOH G");
    EXPECT_EQ(dialog.PlaceBox()->currentText(), "60 BANDAR CONTOH G");
    dialog.show();
    SaveShotAs(dialog.grab(), "job_info_brunei.png");

    // "Tiga" sets the decimals at once; Cancel keeps everything else.
    info.SetDistanceDecimals(3);
    // The click writes 1 over the 3 just stored in the caller's JobInfo, without waiting for Done.
    dialog.ClassButton(3)->click();
    EXPECT_EQ(info.GetDistanceDecimals(), 1);
    dialog.reject();
    // The same click also chose another class, but that went to the working copy and is dropped by
    // reject().
    EXPECT_EQ(info.GetSurveyClass(), kSurveyClassFirst);
}

TEST(JobInfoDialog, MissingCodeListIsReportedAndTypedPlacesAreTaken) {
    // The fresh folders hold no code list, so the constructor reports it missing and the district
    // box starts empty.
    const ScopedTempPaths paths;
    FakeMessageService messages;
    SetMessageService(&messages);
    JobInfo info;
    info.SetStateCode(1);
    info.SetStateName("JOHOR");
    CJobInfoDlg dialog(info, 23);
    const std::string path = (ThePaths().InstallDir() / "codec.txt").string();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], path + " Not Found !\nPlease copy the file !");
    EXPECT_EQ(dialog.DistrictBox()->count(), 0);
    // With no list to pick from, typed text is taken apart: "7" gives code 7 and an empty name,
    // "12 kampung baru" gives code 12 and the name in capitals, and " 123 " loses its blanks and
    // gives section 123.
    dialog.DistrictBox()->setEditText("7");
    dialog.PlaceBox()->setEditText("12 kampung baru");
    dialog.SectionEdit()->setText(" 123 ");
    dialog.OnDone();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A fresh target shows that the values come from ApplyTo and were not there before.
    JobInfo target;
    dialog.ApplyTo(target);
    EXPECT_EQ(target.GetDistrictCode(), 7);
    EXPECT_EQ(target.GetDistrict(), "");
    EXPECT_EQ(target.GetMukimCode(), 12);
    EXPECT_EQ(target.GetMukim(), "KAMPUNG BARU");
    EXPECT_EQ(target.GetSectionCode(), 123);
    SetMessageService(nullptr);
}

TEST(JobInfoDialog, ShippedCodeListIsWellFormedAndListsTheSample) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    const std::string path = CodeListPath();
    // Binary mode keeps the line ends as stored, so SplitCodeList is tried on the real bytes of
    // the list.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::vector<std::string> lines = SplitCodeList(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        ASSERT_LE(line.size(), 99u);
        // The first character that is no digit stands at index 6, so every line opens with exactly
        // six digits: two each for state, district and place, as in 010701.
        EXPECT_EQ(line.find_first_not_of("0123456789"), 6u) << line;
        // Four bars with the last one closing the line make four fields: code, state letters,
        // district name and place name.
        EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 4) << line;
        EXPECT_EQ(line.back(), '|') << line;
    }
    for (int mode : {21, 22, 23}) {
        // The first two characters of a state entry are its code, "22" from "22 BRUNEI", and that
        // is the key for the district search.
        const std::string state = StateEntriesFor(mode).front().substr(0, 2);
        EXPECT_FALSE(DistrictEntries(lines, state).empty()) << mode;
    }
    const std::vector<std::string> districts = DistrictEntries(lines, "01");
    EXPECT_NE(std::find(districts.begin(), districts.end(), "07 DAERAH CONTOH A"), districts.end());
    // The key joins state 01 and district 07; the area type narrows the result to one kind of
    // place.
    const std::vector<std::string> places = PlaceEntries(lines, "0107", kAreaMukim);
    EXPECT_NE(std::find(places.begin(), places.end(), "12 MUKIM CONTOH 2"), places.end());
}

TEST(JobDateDialog, EachDateKeepsItsRowAndComesBack) {
    // approved is left without a date, so its row opens empty and OK has something to fill in.
    SurveyDate computed(16, 3, 2026), checked(18, 3, 2026), approved, completed(12, 3, 2026);
    // The pointers go in row order: computed, checked, approved, completed. OK writes through
    // them, so the dates have to outlive the dialog's use. The last argument is the latest year
    // accepted.
    CJobDateDlg dialog({&computed, &checked, &approved, &completed}, 2026);
    EXPECT_EQ(dialog.Edit(CJobDateDlg::kComputed, 0)->text(), "16");
    EXPECT_EQ(dialog.Edit(CJobDateDlg::kChecked, 0)->text(), "18");
    // The second index picks the part: 0 the day, 1 the month, 2 the year.
    EXPECT_EQ(dialog.Edit(CJobDateDlg::kApproved, 2)->text(), "");
    EXPECT_EQ(dialog.Edit(CJobDateDlg::kCompleted, 0)->text(), "12");
    EXPECT_EQ(dialog.Edit(CJobDateDlg::kCompleted, 0)->objectName(), "edit812");
    EXPECT_EQ(dialog.Edit(CJobDateDlg::kApproved, 0)->objectName(), "edit803");
    dialog.show();
    // QApplication::focusWidget() reports a widget only for the active window, so the focus checks
    // need this.
    QApplication::setActiveWindow(&dialog);
    // The first empty edit: the approval day.
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(CJobDateDlg::kApproved, 0));
    SaveShotAs(dialog.grab(), "job_date_sample.png");
    dialog.Edit(CJobDateDlg::kApproved, 0)->setText("20");
    dialog.Edit(CJobDateDlg::kApproved, 1)->setText("3");
    dialog.Edit(CJobDateDlg::kApproved, 2)->setText("2026");
    dialog.OnOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(approved, SurveyDate(20, 3, 2026));
    // Rows nobody touched have to come back from OK with the values they were shown with.
    EXPECT_EQ(computed, SurveyDate(16, 3, 2026));
    EXPECT_EQ(checked, SurveyDate(18, 3, 2026));
    EXPECT_EQ(completed, SurveyDate(12, 3, 2026));
}

TEST(JobDateDialog, EnterMovesOnlyPastValidPartsAndOkRefusesLaterYears) {
    SurveyDate computed, checked, approved, completed;
    CJobDateDlg dialog({&computed, &checked, &approved, &completed}, 2019);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QLineEdit* day = dialog.Edit(CJobDateDlg::kComputed, 0);
    ASSERT_EQ(QApplication::focusWidget(), day);
    // Sends Return to the given widget and then drains the event queue, so a focus change has
    // settled before it is checked.
    const auto enter = [](QWidget* on) {
        QTest::keyClick(on, Qt::Key_Return);
        QApplication::processEvents();
    };
    // No day 0 exists, so Enter stays where it is; 5 lets it move on to the month.
    day->setText("0");
    enter(day);
    EXPECT_EQ(QApplication::focusWidget(), day);
    day->setText("5");
    enter(day);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(CJobDateDlg::kComputed, 1));
    // The month is still empty, and Enter passes over an empty part. Only OK notices the gap, as
    // shown further down.
    enter(dialog.Edit(CJobDateDlg::kComputed, 1));
    QLineEdit* year = dialog.Edit(CJobDateDlg::kComputed, 2);
    EXPECT_EQ(QApplication::focusWidget(), year);
    // 2020 is one past the dialog's limit of 2019 and holds the focus; the limit itself is
    // accepted below.
    year->setText("2020");
    enter(year);
    EXPECT_EQ(QApplication::focusWidget(), year);
    // Rows go computed, checked, approved, completed.
    year->setText("2019");
    enter(year);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(CJobDateDlg::kChecked, 0));
    // From the last part of the last row there is no edit left, so Enter goes to the OK button.
    dialog.Edit(CJobDateDlg::kCompleted, 2)->setFocus();
    enter(dialog.Edit(CJobDateDlg::kCompleted, 2));
    EXPECT_EQ(QApplication::focusWidget(), dialog.OkButton());
    dialog.Edit(CJobDateDlg::kApproved, 2)->setText("2020");
    dialog.OnOk();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The refused OK wrote nothing, though the computed row already had a day and a year typed in.
    EXPECT_EQ(computed, SurveyDate());
    dialog.Edit(CJobDateDlg::kApproved, 2)->setText("2019");
    // A day and a year without a month make no date.
    dialog.OnOk();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Two rows are incomplete now: computed has 5 and 2019 without a month, approved has only
    // 2019. The focus goes to the missing month of the earlier row.
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(CJobDateDlg::kComputed, 1));
    dialog.Edit(CJobDateDlg::kComputed, 1)->setText("6");
    dialog.Edit(CJobDateDlg::kApproved, 0)->setText("1");
    dialog.Edit(CJobDateDlg::kApproved, 1)->setText("1");
    dialog.OnOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(computed, SurveyDate(5, 6, 2019));
    EXPECT_EQ(approved, SurveyDate(1, 1, 2019));
}

// OK takes only days of the calendar, a part typed together with the parts
// kept; a refused date leaves every date as it was.
TEST(JobDateDialog, OkRefusesADateTheCalendarLacks) {
    // Refused are days past the month's end and 29 February outside a leap year; 29/2/2024 is
    // taken because 2024 is one. In the row with only a month, the empty day and year fall back to
    // the 31 and 2024 already held, and 31/2/2024 does not exist.
    const struct {
        const char* day;
        const char* month;
        const char* year;
        bool taken;
    } cases[] = {
        {"31", "2", "2026", false}, {"29", "2", "2025", false}, {"31", "4", "2026", false},
        {"30", "2", "2024", false}, {"", "2", "", false},       {"29", "2", "2024", true},
        {"31", "12", "2026", true}, {"30", "4", "2026", true},
    };
    for (const auto& c : cases) {
        // Names the failing row in the output. Starting from a std::string makes the + signs join
        // text instead of adding pointers.
        SCOPED_TRACE(std::string(c.day) + "/" + c.month + "/" + c.year);
        // The completion date holds 31/03/2024; the edits change parts of it.
        SurveyDate computed, checked, approved, completed(31, 3, 2024);
        CJobDateDlg dialog({&computed, &checked, &approved, &completed}, 2026);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.Edit(CJobDateDlg::kCompleted, 0)->setText(c.day);
        dialog.Edit(CJobDateDlg::kCompleted, 1)->setText(c.month);
        dialog.Edit(CJobDateDlg::kCompleted, 2)->setText(c.year);
        // The computed row gets a good date in each round. It comes before the completion row, so
        // finding it unwritten after a refusal shows that all rows are checked before any is
        // stored.
        dialog.Edit(CJobDateDlg::kComputed, 0)->setText("1");
        dialog.Edit(CJobDateDlg::kComputed, 1)->setText("3");
        dialog.Edit(CJobDateDlg::kComputed, 2)->setText("2024");
        dialog.OnOk();
        if (!c.taken) {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            // The focus goes to the day of the refused row, even where only the month was typed.
            EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(CJobDateDlg::kCompleted, 0));
            EXPECT_EQ(completed, SurveyDate(31, 3, 2024));
            EXPECT_EQ(computed, SurveyDate());
            // Leaves before std::stoi, which would throw on the empty day and year of one refused
            // row.
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(completed, SurveyDate(static_cast<int16_t>(std::stoi(c.day)),
                                        static_cast<int16_t>(std::stoi(c.month)),
                                        static_cast<int16_t>(std::stoi(c.year))));
        EXPECT_EQ(computed, SurveyDate(1, 3, 2024));
    }
}

// OK on a part that is no number of its range says so and stays on that
// edit, its text selected; no date changes.
TEST(JobDateDialog, OkSaysWhichPartItRefuses) {
    // One part per case: letters before, after or within the digits, a month above 12, a minus
    // sign and a trailing point. The other parts come from valid dates, so the refusal can only be
    // due to the text put in.
    const struct {
        CJobDateDlg::Row row;
        int part;
        const char* text;
    } cases[] = {
        {CJobDateDlg::kComputed, 1, "3x"}, {CJobDateDlg::kChecked, 0, "x1"}, {CJobDateDlg::kApproved, 1, "13"},
        {CJobDateDlg::kCompleted, 2, "20x6"}, {CJobDateDlg::kComputed, 0, "-1"}, {CJobDateDlg::kComputed, 1, "1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new service each round keeps Texts() to this round's messages, so exactly one is
        // expected.
        FakeMessageService messages;
        SetMessageService(&messages);
        SurveyDate computed(16, 3, 2026), checked(18, 3, 2026), approved(20, 3, 2026), completed(12, 3, 2026);
        CJobDateDlg dialog({&computed, &checked, &approved, &completed}, 2026);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.Edit(c.row, c.part)->setText(c.text);
        dialog.OnOk();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Invalid Date !"});
        EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(c.row, c.part));
        // The whole text is selected, so the user's next keystroke replaces the refused part.
        EXPECT_EQ(dialog.Edit(c.row, c.part)->selectedText(), dialog.Edit(c.row, c.part)->text());
        EXPECT_EQ(computed, SurveyDate(16, 3, 2026));
        EXPECT_EQ(completed, SurveyDate(12, 3, 2026));
        // Cleared inside the loop, since the service ends with the round.
        SetMessageService(nullptr);
    }
}

TEST(JilidDialog, CvEditsReachTheParticularsOnlyThroughDone) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    JobInfo info;
    info.SetStateCode(1);
    info.SetStateName("JOHOR");
    info.SetDistrictCode(7);
    info.SetDistrict("DAERAH CONTOH A");
    info.SetMukimCode(12);
    info.SetMukim("MUKIM CONTOH 2");
    info.SetSection("004");
    // One volume is present beforehand, so the jilid list opens with one row and the two added
    // below make three.
    info.GetCalVol(0).SetName("K/CONTOH");
    info.GetCalVol(0).SetVolume(118);
    info.GetCalVol(0).SetStartPage(1);
    CJobInfoDlg dialog(info, 23);
    dialog.show();
    // Set up before the button is clicked, because the click returns only after accept() has
    // closed the jilid dialog.
    ModalScript script([](QDialog& shown) {
        auto* jilid = dynamic_cast<CJilidDlg*>(&shown);
        ASSERT_NE(jilid, nullptr);
        EXPECT_EQ(jilid->List()->count(), 1);
        EXPECT_EQ(jilid->NameEdit()->text(), "JK");
        // All four edits are filled again in each round, so neither row depends on what OnAdd
        // leaves in them.
        for (const char* number : {"119", "120"}) {
            jilid->NameEdit()->setText("k/contoh");
            jilid->NumberEdit()->setText(number);
            jilid->StartEdit()->setText("1");
            jilid->EndEdit()->setText("40");
            jilid->OnAdd();
        }
        EXPECT_EQ(jilid->List()->count(), 3);
        SaveShotAs(jilid->grab(), "jilid_sample.png");
        jilid->accept();
    });
    dialog.findChild<QPushButton*>("button3067")->click();
    EXPECT_TRUE(script.m_ran);
    // The rows lie in order as 118, 119 and 120, so index 2 is the second one added. Accepting the
    // jilid dialog brings it into the working copy, while the caller's JobInfo still has 0 there.
    EXPECT_EQ(dialog.Work().GetCalVol(2).GetVolume(), 120);
    EXPECT_EQ(info.GetCalVol(2).GetVolume(), 0);
    dialog.OnDone();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The dialog result alone changes nothing in info; this copy does.
    dialog.ApplyTo(info);
    EXPECT_EQ(info.GetCalVol(1).GetVolume(), 119);
    EXPECT_EQ(info.GetCalVol(2).GetEndPage(), 40);
}

TEST(JobInfoDialog, CodeMaintenanceCopiesBacksUpAndEditsTheUsersList) {
    const ScopedTempPaths paths;
    FakeMessageService messages;
    SetMessageService(&messages);
    RecordingLauncher launcher;
    launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
    SetLauncher(&launcher);
    // The installed list is named in capitals here, while the missing-list message spells it
    // codec.txt. The constructor staying silent shows that this spelling is found too.
    const std::filesystem::path install = ThePaths().InstallDir() / "CODEC.TXT";
    {
        // The inner block closes the stream, so the record is on disk before the dialog reads the
        // list.
        std::ofstream out(install, std::ios::binary);
        out << "010701|JH|DAERAH CONTOH A|MUKIM CONTOH 1|\n";
    }
    JobInfo info;
    info.SetStateCode(1);
    info.SetStateName("JOHOR");
    CJobInfoDlg dialog(info, 23);
    EXPECT_TRUE(messages.Texts().empty());
    // One click copies the installed list to the user's config folder, makes a backup beside it,
    // shows the information text and starts the editor on the copy.
    dialog.findChild<QPushButton*>("button3071")->click();
    const std::filesystem::path user = ThePaths().ConfigDir() / "codec.txt";
    ASSERT_TRUE(std::filesystem::exists(user));
    EXPECT_EQ(ReadFileBytes(user), ReadFileBytes(install));
    // At this point backup and copy are equal, as no edit has been made yet.
    EXPECT_EQ(ReadFileBytes(ThePaths().ConfigDir() / "codec.bak"), ReadFileBytes(user));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], kCodeMaintenanceInfo);
    ASSERT_EQ(launcher.m_calls.size(), 1u);
    EXPECT_EQ(launcher.m_calls[0].args, std::vector<std::string>{user.string()});
    // The editor is started without waiting, so the dialog cannot tell when editing is finished
    // and has to read the list again later.
    EXPECT_FALSE(launcher.m_calls[0].wait);
    {
        // Appending a record takes the place of the user's edit. Its code 010802 brings in
        // district 08, which the installed list lacks.
        std::ofstream out(user, std::ios::binary | std::ios::app);
        out << "010802|JH|DAERAH CONTOH B|MUKIM CONTOH 3|\n";
    }
    // The next state choice reads the edited list.
    emit dialog.StateBox()->activated(0);
    // findText() gives -1 for an absent entry; this district can only have come from the edited
    // copy.
    EXPECT_NE(dialog.DistrictBox()->findText("08 DAERAH CONTOH B"), -1);
    SetLauncher(nullptr);
    SetMessageService(nullptr);
}
