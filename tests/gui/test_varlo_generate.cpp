// Generate VARLO Files and Route Definition on the sample job, as a new
// user meets them: Data Entry > Surveyed Line opens the data-entry window,
// its Data Preparation > Generate VARLO Files shows "VARLO Format ", OK
// writes the six files and tells so, View > VARLO > Job Detail shows the
// job file, and the computation window's Route Definition shows route.txt.
// Pictures of the dialog and the box go to the pictures folder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTest>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "compute/ui/CalVolMenus.h"
#include "entry/DataEntryView.h"
#include "entry/ui/EntryMenus.h"
#include "entry/ui/FieldBookNoDlg.h"
#include "shell/DataEntryCommands.h"
#include "gui/entry_windows.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "platform/FileDialog.h"
#include "platform/Launcher.h"
#include "platform/qt/QtMessageService.h"
#include "platform/qt/StatusPanes.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/JobCommands.h"
#include "shell/JobInfoDlg.h"
#include "shell/NewJobDlg.h"
#include "shell/SubmissionCommands.h"
#include "shell/VarloCommands.h"
#include "support/TestFiles.h"
#include "varlo/SubmissionFiles.h"
#include "varlo/VarloRecords.h"
#include "varlo/ui/VarloDlg.h"
#include "varlo/ui/VarloSheets.h"
#include "varlo/varlo_columns.h"

namespace fs = std::filesystem;
namespace vc = varlo_columns;

namespace {

std::vector<std::string> ListRows(const QListWidget& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.count(); ++i) rows.push_back(list.item(i)->text().toStdString());
    return rows;
}

// Answers every dialog of the command as the user would: checks and
// pictures "VARLO Format " and presses OK, answers Yes to each question,
// and records every box.
class GenerateScript {
public:
    GenerateScript() { Next(); }
    std::vector<std::string> m_rows;
    std::vector<std::pair<std::string, std::string>> m_boxes;  // caption, text

private:
    void Next() {
        if (m_scripts.size() < 8)
            m_scripts.push_back(std::make_unique<ModalScript>([this](QDialog& d) { Handle(d); }));
    }
    void Handle(QDialog& dialog) {
        // The success box is the last dialog: no script may be left waiting
        // once this one is gone.
        const auto* last = qobject_cast<QMessageBox*>(&dialog);
        if (!last || last->text() != QStringLiteral("6 VARLO Files Generated !")) Next();
        if (auto* check = dynamic_cast<VarloDlg*>(&dialog)) {
            m_rows = ListRows(*check->List());
            check->resize(600, 460);
            SaveShotAs(check->grab(), "varlo_format_230.png");
            check->OkButton()->click();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (!box) {
            dialog.reject();
            return;
        }
        m_boxes.emplace_back(box->windowTitle().toStdString(), box->text().toStdString());
        if (box->text() == QStringLiteral("6 VARLO Files Generated !"))
            SaveShotAs(box->grab(), "varlo_files_generated.png");
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        (yes ? yes : box->buttons().first())->click();
    }
    std::vector<std::unique_ptr<ModalScript>> m_scripts;
};

}  // namespace

TEST(VarloGenerate, SampleJobSubmissionFilesAndRouteDefinition) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        RecordingLauncher launcher;
        launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        SetLauncher(&launcher);
        const fs::path folder = workspace.JobFolderPath();
        const std::string job = workspace.GetJobName();

        // Data Entry > Surveyed Line on FB101.
        ModalScript pick([](QDialog& dialog) {
            auto& books = static_cast<CFieldBookNoDlg&>(dialog);
            books.List()->setCurrentRow(0);
            books.OnOpen();
        });
        frame.UpdateCommandStates();
        frame.MenuAction(kCmdSurveyedLine)->trigger();
        ASSERT_TRUE(pick.m_ran);
        ASSERT_EQ(frame.ShownMenu(), &DataEntryMenu136());

        // Data Preparation > Generate VARLO Files, with the real boxes.
        frame.UpdateCommandStates();
        QAction* generate = frame.MenuAction(kCmdGenerateVarloFiles);
        ASSERT_NE(generate, nullptr);
        EXPECT_TRUE(generate->isEnabled());
        EXPECT_EQ(generate->text(), QStringLiteral("Generate &VARLO Files"));
        {
            QtMessageService boxes(&frame);
            MessageService* before = &Messages();
            SetMessageService(&boxes);
            GenerateScript script;
            generate->trigger();
            SetMessageService(before);
            ASSERT_FALSE(script.m_rows.empty());
            const std::vector<std::string>& rows = script.m_rows;
            EXPECT_EQ(rows.front(), "Survey File Number : PU/CONTOH/2026/118");
            const std::string volume = " 118" + std::string(13, ' ') + "1" + std::string(15, ' ') + "1  ";
            EXPECT_NE(std::find(rows.begin(), rows.end(), volume), rows.end());
            EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                    [](const std::string& row) {
                                        return row.rfind("     FB10", 0) == 0;
                                    }),
                      2);
            EXPECT_NE(std::find(rows.begin(), rows.end(),
                                "          01          07             12         004"),
                      rows.end());
            EXPECT_EQ(rows.back(),
                      "**Warning : No CP Number specified ! Please check the plan layer !**");
            // The sample's two lots carry no CP number: asked, then the box.
            ASSERT_EQ(script.m_boxes.size(), 3u);
            EXPECT_EQ(script.m_boxes[0].second, "Lot 1 no CP number attached !\nContinue ?");
            EXPECT_EQ(script.m_boxes[2],
                      (std::pair<std::string, std::string>{"Info", "6 VARLO Files Generated !"}));
        }
        const fs::path varlo = folder / "VARLO";
        auto bytes = [&](const char* extension) { return ReadFileBytes(varlo / (job + extension)); };
        EXPECT_EQ(vc::ReadRecords(bytes(".job"), vc::kJob).size(), 1u);
        EXPECT_EQ(vc::ReadRecords(bytes(".bkl"), vc::kBkl).size(), 2u);
        EXPECT_EQ(vc::ReadRecords(bytes(".bdy"), vc::kBdy).size(), 9u);
        EXPECT_EQ(vc::ReadRecords(bytes(".lot"), vc::kLot).size(), 2u);
        EXPECT_EQ(vc::ReadRecords(bytes(".ncp"), vc::kNcp).size(), 8u);
        const std::vector<vc::TpsBlock> tps = vc::ReadTps(bytes(".tps"));
        ASSERT_EQ(tps.size(), 5u);
        EXPECT_EQ(tps[0].header, "T,1");
        EXPECT_EQ(tps[1].stations, (std::vector<std::string>{"1", "2", "3", "4", "5"}));

        // View > VARLO > Job Detail: the job file in the text editor.
        frame.UpdateCommandStates();
        QAction* jobDetail = frame.MenuAction(kCmdVarloFileJob);
        ASSERT_NE(jobDetail, nullptr);
        ASSERT_TRUE(jobDetail->isEnabled());
        jobDetail->trigger();
        ASSERT_EQ(launcher.m_calls.size(), 1u);
        EXPECT_EQ(launcher.m_calls[0].program, "editor");
        ASSERT_EQ(launcher.m_calls[0].args.size(), 1u);
        EXPECT_EQ(fs::path(launcher.m_calls[0].args[0]), varlo / (job + ".job"));
        launcher.m_calls.clear();

        // Back in the computation window: S&heet > Route Definition.
        frame.WindowsService().ActiveChild()->close();
        QApplication::processEvents();
        frame.UpdateCommandStates();
        ASSERT_EQ(frame.ShownMenu(), &CalVolMenu147());
        QAction* route = frame.MenuAction(kCmdEntryRouteDefinition);
        ASSERT_NE(route, nullptr);
        ASSERT_TRUE(route->isEnabled());
        EXPECT_EQ(route->text(), QStringLiteral("&Route Definition"));
        route->trigger();
        ASSERT_EQ(launcher.m_calls.size(), 1u);
        EXPECT_EQ(launcher.m_calls[0].args,
                  std::vector<std::string>{(folder / "route.txt").string()});
        const std::string report = ReadFileBytes(folder / "route.txt");
        for (const char* piece : {"          T,1\n          1,2,3,4,5,6,7,1\r\n          END\r\n",
                                  "          L,1,01,07,12,004,0.000\n          1,2,3,4,5\r\n",
                                  "          L,2,01,07,12,004,0.000\n          1,5,6,7\r\n",
                                  "          K,1,P\n"})
            EXPECT_NE(report.find(piece), std::string::npos) << piece;
        SetLauncher(nullptr);
    });
}

// The sample job's set generated, then read back by Varlo > Open Job: the
// job is saved and closed, the set loads under the job's name and its two
// lots come out at the sample's areas; its data sheet follows. View Graphic
// stays greyed; a second Open Job, cancelled, drops the set.
TEST(VarloGenerate, OpenJobLoadsTheSampleSetAndProcessesItsLots) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        const fs::path folder = workspace.JobFolderPath();
        const std::string job = workspace.GetJobName();
        ASSERT_TRUE(WriteVarloFileSet());
        // The sample's lot areas as its own job computes them.
        std::vector<double> areas;
        for (int32_t number : {1, 2}) {
            RouteComputation route(kRouteLot);
            ASSERT_EQ(route.SetRoute(theMapObj()->FindLot(number)->GetRouteText()), 1);
            ASSERT_EQ(route.ComputeWithArea(), 1);
            areas.push_back(route.GetHeader()->m_area);
        }
        const fs::path set = folder / "VARLO";
        const std::vector<vc::Record> lots =
            vc::ReadRecords(ReadFileBytes(set / (job + ".lot")), vc::kLot);

        // Data Entry > File's imports are enabled while the job is open.
        frame.UpdateCommandStates();
        for (int id : {int(kCmdImportVarlo), int(kCmdImportPmx)}) {
            QAction* import = frame.MenuAction(id);
            ASSERT_NE(import, nullptr) << id;
            EXPECT_TRUE(import->isEnabled()) << id;
        }

        // Job > Close All: the frame's own menu carries the Varlo menu.
        QAction* closeAll = frame.MenuAction(kCmdCloseAll);
        ASSERT_NE(closeAll, nullptr);
        closeAll->trigger();
        QApplication::processEvents();
        frame.UpdateCommandStates();
        QAction* open = frame.MenuAction(kCmdVarloOpenJob);
        ASSERT_NE(open, nullptr);
        EXPECT_TRUE(open->isEnabled());
        // The sheets and the drawing are there.
        for (int id : {int(kCmdVarloViewData), int(kCmdVarloProcessData), int(kCmdVarloViewGraphic)})
            EXPECT_TRUE(frame.MenuAction(id)->isEnabled()) << id;

        FakeFileDialogService files;
        files.m_answers = {(set / (job + ".job")).string()};
        // The loaded set's data sheet follows; Cancel ends there.
        ModalScript dataSheet([](QDialog& dialog) {
            EXPECT_NE(dynamic_cast<CVarloDataSheet*>(&dialog), nullptr);
            dialog.reject();
        });
        open->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(dataSheet.m_ran);
        EXPECT_EQ(workspace.GetJobOpenFlag(), 0);
        EXPECT_TRUE(fs::exists(folder / (job + ".vlx")));
        EXPECT_EQ(workspace.GetJobName(), job);
        const VarloRecordLists& records = workspace.GetVarloRecords();
        ASSERT_EQ(records.Lots().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const VarloLot& lot = *records.Lots()[i];
            EXPECT_EQ(lot.m_upi, lots[i].at("upi"));
            EXPECT_NEAR(lot.m_calculatedArea, areas[i], 0.01) << i;
            // The sample's traverse is computed, so its files carry every
            // station's coordinates and the lots close on them.
            EXPECT_EQ(lot.m_coordinateCheck, 1) << i;
        }
        EXPECT_EQ(records.Lines().size(), 8u);
        ASSERT_NE(theMapObj(), nullptr);
        EXPECT_NE(theMapObj()->FindTraverse("1"), nullptr);

        frame.UpdateCommandStates();
        EXPECT_TRUE(frame.MenuAction(kCmdVarloOpenJob)->isEnabled());
        files.m_answers = {std::nullopt};
        frame.MenuAction(kCmdVarloOpenJob)->trigger();
        EXPECT_TRUE(workspace.GetVarloRecords().IsEmpty());
        EXPECT_EQ(theMapObj(), nullptr);
    });
}

// In a new job made through the New Job dialog, Data Entry > File >
// "&VARLO Files..." reads the sample's .ncp and .tps, and, in a second new
// job, "&PMX..." reads that .ncp and the sample's transfer file: each ends
// with "Done !" and leaves the sample's lines and definitions in the job.
TEST(VarloGenerate, NewJobsImportTheSampleSetAndItsPmxFile) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        const std::string job = workspace.GetJobName();
        const fs::path set = workspace.JobFolderPath() / "VARLO";
        ASSERT_TRUE(WriteVarloFileSet());
        const std::vector<vc::Record> lines =
            vc::ReadRecords(ReadFileBytes(set / (job + ".ncp")), vc::kNcp);
        ASSERT_EQ(lines.size(), 8u);
        const fs::path pmx = fs::path(VLX_SOURCE_DIR) / "data" / "sample" / "routes.pmx";
        ASSERT_TRUE(fs::exists(pmx));
        frame.RunCommand(kCmdJobSave);

        QtJobDialogs dialogs(&frame);
        SetJobDialogs(&dialogs);
        // Job > New, the name typed into the dialog and OK pressed.
        auto newJob = [&](const QString& name) {
            // The job particulars follow the name: left for later with Cancel
            // (Done asks for the place codes first).
            std::unique_ptr<ModalScript> particulars;
            ModalScript script([name, &particulars](QDialog& dialog) {
                auto* form = dynamic_cast<CNewJobDlg*>(&dialog);
                ASSERT_NE(form, nullptr);
                form->JobNameEdit()->clear();
                QTest::keyClicks(form->JobNameEdit(), name);
                auto* box = form->findChild<QDialogButtonBox*>();
                ASSERT_NE(box, nullptr);
                particulars = std::make_unique<ModalScript>([](QDialog& next) {
                    auto* info = dynamic_cast<CJobInfoDlg*>(&next);
                    ASSERT_NE(info, nullptr);
                    info->findChild<QPushButton*>(QStringLiteral("button2"))->click();
                });
                box->button(QDialogButtonBox::Ok)->click();
            });
            frame.UpdateCommandStates();
            QAction* action = frame.MenuAction(kCmdJobNew);
            ASSERT_NE(action, nullptr);
            ASSERT_TRUE(action->isEnabled());
            action->trigger();
            QApplication::processEvents();
            EXPECT_TRUE(script.m_ran);
            EXPECT_FALSE(script.m_rescued);
            ASSERT_NE(particulars, nullptr);
            EXPECT_TRUE(particulars->m_ran);
            EXPECT_FALSE(particulars->m_rescued);
            EXPECT_EQ(workspace.GetJobOpenFlag(), 1);
            EXPECT_EQ(workspace.GetJobName(), name.toStdString());
            ASSERT_NE(theMapObj(), nullptr);
            EXPECT_EQ(theMapObj()->FindLine(lines[0].at("from"), lines[0].at("to")), nullptr);
        };
        // The item run from the shown menu with the files chosen in turn.
        auto import = [&](int id, std::vector<std::string> answers) {
            frame.UpdateCommandStates();
            QAction* action = frame.MenuAction(id);
            ASSERT_NE(action, nullptr) << id;
            ASSERT_TRUE(action->isEnabled()) << id;
            FakeFileDialogService files;
            for (const std::string& answer : answers) files.m_answers.push_back(answer);
            action->trigger();
            QApplication::processEvents();
            ASSERT_EQ(files.m_requests.size(), 2u);
            EXPECT_TRUE(files.m_answers.empty());
            EXPECT_EQ(frame.Panes().PaneText(0), QStringLiteral("Done !"));
        };
        auto expectSample = [&] {
            const MapObj* store = theMapObj();
            ASSERT_NE(store, nullptr);
            for (const vc::Record& line : lines)
                EXPECT_NE(theMapObj()->FindLine(line.at("from"), line.at("to")), nullptr)
                    << line.at("from") << "-" << line.at("to");
            EXPECT_NE(store->FindTraverse("1"), nullptr);
            EXPECT_NE(store->FindLot(1), nullptr);
            EXPECT_NE(store->FindLot(2), nullptr);
        };

        newJob(QStringLiteral("VARLOIN"));
        EXPECT_EQ(frame.MenuAction(kCmdImportVarlo)->text(), QStringLiteral("&VARLO Files..."));
        import(kCmdImportVarlo, {(set / (job + ".ncp")).string(), (set / (job + ".tps")).string()});
        expectSample();

        newJob(QStringLiteral("PMXIN"));
        EXPECT_EQ(frame.MenuAction(kCmdImportPmx)->text(), QStringLiteral("&PMX..."));
        import(kCmdImportPmx, {(set / (job + ".ncp")).string(), pmx.string()});
        expectSample();
        // The transfer file's fixed stations carry their coordinates.
        double e = 0.0, n = 0.0;
        ASSERT_NE(theMapObj()->FindStation("4"), nullptr);
        EXPECT_EQ(theMapObj()->FindStation("4")->GetCoordinates(e, n), 1);
        SetJobDialogs(nullptr);
    });
}
