// The exchange-file commands on the sample job, as a new user meets them:
// Generate Merge File and its "Info" box, Read Merge File's file dialog and
// the merge files read into a new job, Generate CP Data To Field System in
// region mode 23, and Compute > "&Gerenate CV" > "&Lot" with a stand-in
// companion program. Pictures go to the pictures folder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "compute/CalVolReport.h"
#include "compute/Lot.h"
#include "compute/ui/CalVolView.h"
#include "entry/InputProcessor.h"
#include "entry/ui/EntryMenus.h"
#include "gui/sample_job_session.h"
#include "gui/test_pictures.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "output/Companion.h"
#include "platform/FileDialog.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtMessageService.h"
#include "shell/CvCommands.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/MergeCommands.h"
#include "support/TestFiles.h"
#include "support/TempFolder.h"
#include "support/ViewerRecordingLauncher.h"

namespace fs = std::filesystem;

namespace {

long LineCount(const fs::path& path) {
    const std::string bytes = ReadFileBytes(path);
    return std::count(bytes.begin(), bytes.end(), '\n');
}

// Grabs the next message box once it is up, then presses its first button.
class InfoBoxShot {
public:
    explicit InfoBoxShot(const char* name) : m_name(name) {
        QTimer::singleShot(0, [this] { Run(); });
    }
    QString m_text;
    QString m_title;

private:
    void Run() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++m_tries < 400) QTimer::singleShot(5, [this] { Run(); });
            return;
        }
        m_text = box->text();
        m_title = box->windowTitle();
        SaveShotAs(box->grab(), m_name);
        box->buttons().first()->click();
    }
    const char* m_name;
    int m_tries = 0;
};

// The bar's popup `bar` with its submenu `sub` drawn beside its entry.
void SavePopupShot(CMainFrame& frame, const QString& bar, const QString& sub, const char* name) {
    QMenu* menu = nullptr;
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == bar) menu = action->menu();
    ASSERT_NE(menu, nullptr);
    QMenu* submenu = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == sub) submenu = action->menu();
    ASSERT_NE(submenu, nullptr);
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    submenu->ensurePolished();
    submenu->resize(submenu->sizeHint());
    const QPixmap left = menu->grab();
    const QPixmap right = submenu->grab();
    QPixmap shot(left.width() + right.width() + 4, std::max(left.height(), right.height()));
    shot.fill(Qt::white);
    {
        QPainter painter(&shot);
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(left.width() + 4, std::max(0, left.height() - right.height()), right);
    }
    SaveShotAs(shot, name);
}

}  // namespace

TEST(ExchangeCommands, SampleJobMergeFilesFieldSystemAndCv) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    Workspace& workspace = session.m_workspace;
    CMainFrame frame;
    OpenSampleJobInFrame(frame, 1000, 650);
    ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
    frame.UpdateCommandStates();
    const fs::path folder = workspace.JobFolderPath();
    const std::string job = workspace.GetJobName();

    // Data Entry > File > "&Generate Merge File": the real "Info" box.
    QAction* generate = frame.MenuAction(kCmdGenerateMergeFiles);
    ASSERT_NE(generate, nullptr);
    ASSERT_TRUE(generate->isEnabled());
    {
        QtMessageService boxes;
        SetMessageService(&boxes);
        InfoBoxShot shot("merge_files_generated.png");
        generate->trigger();
        SetMessageService(&session.m_messages);
        EXPECT_EQ(shot.m_text, QStringLiteral("Merge Files Generated !"));
        EXPECT_EQ(shot.m_title, QStringLiteral("Info"));
    }
    for (const char* ext : {".ifo", ".ln", ".blc"})
        EXPECT_TRUE(fs::exists(folder / (job + ext))) << ext;
    EXPECT_EQ(LineCount(folder / (job + ".ln")), 8);

    // Data Preparation (region mode 23) > Generate CP Data: .pob and .tps
    // with the fixed stations 1 and 4.
    workspace.SetRegionMode(23);
    frame.UpdateCommandStates();
    QAction* fieldSystem = frame.MenuAction(kCmdGenerateFieldSystemData);
    ASSERT_NE(fieldSystem, nullptr);
    ASSERT_TRUE(fieldSystem->isEnabled());
    session.m_messages.m_calls.clear();
    fieldSystem->trigger();
    const std::string tps = ReadFileBytes(folder / (job + ".tps"));
    EXPECT_EQ(tps.substr(0, 8), "K,1,P\r\n3");
    EXPECT_NE(tps.find("K,4,P\r\n"), std::string::npos);
    EXPECT_EQ(std::count(tps.begin(), tps.end(), '\n'), 6);
    EXPECT_EQ(LineCount(folder / (job + ".pob")), 8);
    ASSERT_EQ(session.m_messages.Texts().size(), 1u);
    EXPECT_NE(session.m_messages.Texts()[0].find("Please copy to PDA"), std::string::npos);

    // "&Read Merge File...": the request the command makes, shown by the
    // program's file dialog in the job folder.
    FakeFileDialogService dialogs;
    {
        QAction* read = frame.MenuAction(kCmdReadMergeFiles);
        ASSERT_NE(read, nullptr);
        ASSERT_TRUE(read->isEnabled());
        read->trigger();  // every dialog cancelled
        ASSERT_EQ(dialogs.m_requests.size(), 2u);
        std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(dialogs.m_requests[0]);
        dialog->setDirectory(QString::fromStdString(folder.string()));
        dialog->resize(640, 420);
        dialog->show();
        QApplication::processEvents();
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 3);
        EXPECT_EQ(types->itemText(1), QStringLiteral("VLXWIN Files (*.ifo)"));
        EXPECT_EQ(types->itemText(2), QStringLiteral("All Files (*.*)"));
        SaveShotAs(dialog->grab(), "read_merge_file_dialog.png");
    }

    // The merge files read into a new, empty job: the sample's eight
    // lines, its traverse and its two lots.
    {
        auto saved = std::make_unique<MapObj>();
        MapObj* sample = theMapObj();
        SetMapObj(saved.get());
        dialogs.m_requests.clear();
        dialogs.m_answers = {(folder / (job + ".ifo")).string(), (folder / (job + ".ln")).string(),
                             (folder / (job + ".blc")).string()};
        frame.MenuAction(kCmdReadMergeFiles)->trigger();
        EXPECT_EQ(saved->GetLines().size(), 8u);
        EXPECT_EQ(saved->GetTraverses().size(), 1u);
        EXPECT_EQ(saved->GetLots().size(), 2u);
        EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
        SetMapObj(sample);
    }

    // Compute > "&Gerenate CV" > "&Lot" with the stand-in companion, in
    // survey mode 2 and text sheets.
    workspace.SetRegionMode(0);
    workspace.SetSurveyMode(2);
    workspace.SetJK(0);
    frame.UpdateCommandStates();
    TempFolder kwt;
    const fs::path answer = kwt.path() / "answer.txt";
    const fs::path settings = ThePaths().MapWindowsPath(kKwtPathFile);
    fs::create_directories(settings.parent_path());
    const std::string script = (fs::path(VLX_SOURCE_DIR) / "tests/fixtures/companion/fake-kwt.sh").string();
    WriteBytes(settings, "KWT\nsettings\n\"" + script + "\" answer \"" +
                             (kwt.path() / "args.txt").string() + "\" \"" + answer.string() +
                             "\"\n" + answer.string() + "\n");
    ViewerRecordingLauncher launcher;
    SetLauncher(&launcher);
    QAction* cvLots = frame.MenuAction(kCmdGenerateCvLots);
    ASSERT_NE(cvLots, nullptr);
    ASSERT_TRUE(cvLots->isEnabled());
    cvLots->trigger();
    SetLauncher(&session.m_launcher);
    EXPECT_TRUE(fs::exists(kwt.path() / "args.txt"));
    const std::string sheet = ReadFileBytes(folder / "mainsht.txt");
    EXPECT_NE(sheet.find("| 1201 |"), std::string::npos);
    ASSERT_EQ(launcher.m_viewers.size(), 1u);

    // A lot that starts from a station without coordinates, and No to the
    // question: the computation window says why the sheet stopped, the
    // question is not asked again, and no numbers are requested.
    {
        MapObj& store = *theMapObj();
        const struct {
            const char* from;
            const char* to;
            double bearing;
            double distance;
        } lines[] = {{"E", "F", 0.0, 100.0}, {"F", "G", 90.0, 100.0}, {"G", "E", 225.0, 141.421}};
        for (const auto& l : lines) {
            for (const char* name : {l.from, l.to})
                if (!store.FindStation(name)) store.AddStation(new Station(name));
            auto* line = new ReducedLine();
            line->SetFromStation(l.from);
            line->SetToStation(l.to);
            line->SetBearing(l.bearing, kAnglePacked);
            line->SetDistance(l.distance, kMetre);
            line->SetKind(kLineObserved);
            store.AddLine(line);
        }
        auto* lot = new Lot("3", 3);
        lot->SetRoute("E,F,G,E");
        lot->AddToJob();
        auto* view = dynamic_cast<CCalVolView*>(frame.WindowsService().ActiveChild()->View());
        ASSERT_NE(view, nullptr);
        session.m_messages.m_calls.clear();
        session.m_messages.m_answers = {kNo};
        std::remove(answer.c_str());
        SetLauncher(&launcher);
        launcher.m_viewers.clear();
        cvLots->trigger();
        SetLauncher(&session.m_launcher);
        QApplication::processEvents();
        std::vector<std::string> questions;
        for (const RecordedMessage& call : session.m_messages.m_calls)
            if (call.kind == RecordedMessage::Kind::Question) questions.push_back(call.text);
        EXPECT_EQ(questions, std::vector<std::string>{"Coordinates for Start Station are 0.0 In "
                                                      "Lot 3 !!\nDo you want to continue ?"});
        std::vector<std::string> log;
        for (int row = 0; row <= view->ReportGrid().GetLastRow(); ++row) {
            std::string text;
            view->ReportGrid().Grid().GetCellText(0, row, text);
            log.push_back(text);
        }
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
                  (std::vector<std::string>{"Coordinates for Start Station are 0.0 0.0!!",
                                            "Process Abort !!"}));
        EXPECT_FALSE(fs::exists(answer));
        EXPECT_TRUE(launcher.m_viewers.empty());
        SaveShotAs(frame.grab(), "gerenate_cv_stopped.png");
        lot->RemoveFromJob();
        delete lot;
    }

    // The popups as the computation window's menu shows them.
    SavePopupShot(frame, "Compute", "&Gerenate CV", "gerenate_cv_popup.png");
    SavePopupShot(frame, "Data Entry", "File", "data_entry_file_popup.png");

    // The frame's CV-number list, as the drawing window's reader fills it.
    Frame().AddCvNumber("CP 101");
    Frame().AddCvNumber("CP 102");
    EXPECT_EQ(frame.GetCvNumberTexts(), (std::vector<std::string>{"CP 101", "CP 102"}));
    // The sample job closes with the test: its store is not left to the next.
    EXPECT_EQ(workspace.CloseJob(), kDone);
    SetFrameService(nullptr);
    workspace.SetMainFrame(nullptr);
}
