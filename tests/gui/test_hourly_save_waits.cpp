// The hourly save while a command runs, through the running frame. A tick
// in a pick of a drawing command or in a route form saves at once the job
// as it stands, with every record the form has stored. A tick while a
// command shows a box, a chooser or any other dialog writes the job as it
// stands when the command has changed nothing yet, else the job as it was
// when the command began, and saves again once the command has ended: the
// file always holds a state the user saw whole, and a change stored before
// the command is in it. Only where neither can be written (the file holds
// the job as before the command already) does the status bar say the save
// waits. Never what a command holds in hand (a text on the move is written
// where it stood; a cut not put down is never written). The waiting
// command's prompt comes back after the save's word.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QListWidget>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <set>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad_pick_feeder.h"
#include "cad_text_bar_window.h"
#include "compute/CalVolReport.h"
#include "compute/Lot.h"
#include "cad/CadMenus.h"
#include "cad/ui/ValueDlgs.h"
#include "compute/ui/ConnectivityDefDlg.h"
#include "model/AutoSave.h"
#include "model/JobFile.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "compute/ui/CalVolMenus.h"
#include "entry/DataEntryView.h"
#include "entry/FBEntry.h"
#include "entry/StnEntry.h"
#include "entry/ui/EntryMenus.h"
#include "entry/ui/FBView.h"
#include "entry/ui/FieldBookNoDlg.h"
#include "entry_windows.h"
#include "modal_script.h"
#include "shell/DataEntryCommands.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "shell/MainFrame.h"
#include "platform/qt/ProgressBar.h"
#include "platform/qt/StatusPanes.h"
#include "shell/FrameLogic.h"
#include "shell/JobCommands.h"
#include "shell/Menus.h"
#include "support/DrawingBuilder.h"

namespace {

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What one tick left: the status bar's text and the job file.
struct TickSeen {
    std::string where;
    std::string status;
    std::string file;
};

// Looks every 10 ms, from its making until Stop, for a modal dialog: one
// shown goes to `meet` (as a guarded pointer: meeting it may close it);
// where none stands, `none` is called.
class DialogWatch {
public:
    explicit DialogWatch(std::function<void(QPointer<QDialog>)> meet, std::function<void()> none = {}) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [meet = std::move(meet), none = std::move(none)] {
            const QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (none) none();
            } else if (dialog->isVisible()) {
                meet(dialog);
            }
        });
        m_timer.start();
    }
    void Stop() { m_timer.stop(); }

private:
    QTimer m_timer;
};

class HourlySaveWaitsTest : public CadTextBarWindowTest {
protected:
    // Every mark and tick meanwhile looks for a change of the job's bytes
    // that moved no change count (WholeStep::UncountedChanges).
    struct CheckingCounts {
        CheckingCounts() { WholeStep::CheckCounts(true); }
        ~CheckingCounts() { WholeStep::CheckCounts(false); }
        CheckingCounts(const CheckingCounts&) = delete;
        CheckingCounts& operator=(const CheckingCounts&) = delete;
    };

    HourlySaveWaitsTest() { m_session.m_workspace.SetAutoSave(1); }

    std::filesystem::path JobFile() const { return m_session.m_workspace.JobFilePath(".vlx"); }
    // Job > Save; the job file's bytes.
    std::string Saved() {
        EXPECT_EQ(m_session.m_workspace.SaveJob(), 1);
        return FileBytes(JobFile());
    }
    // The frame's timer ticks, as it does every hour.
    TickSeen Tick(const std::string& where) {
        m_frame.Panes().SetStatusText(0, "");
        m_frame.OnTimer();
        return {where, m_frame.Panes().PaneText(0).toStdString(), FileBytes(JobFile())};
    }
    // A change stored before the command (a station filed, not yet saved):
    // every tick of the command must write it.
    static void StoreAChange(const std::string& name) {
        auto* station = new Station(name);
        station->SetCoordinates(123.0, 456.0);
        theMapObj()->AddStation(station);
    }
    // The job's first lot; one is filed when it has none.
    static Lot& FirstLot() {
        MapObj& job = *theMapObj();
        if (job.GetLots().empty()) job.AddLot(new Lot(1));
        return *job.GetLots().begin()->second;
    }
    // Another lot of the job, filed when there is none, for an island list.
    static int32_t IslandFor(const Lot& lot) {
        MapObj& job = *theMapObj();
        for (const auto& [number, filed] : job.GetLots())
            if (number != lot.GetLotNumber()) return number;
        job.AddLot(new Lot(lot.GetLotNumber() + 1));
        return lot.GetLotNumber() + 1;
    }
    // The job as a save would write it now.
    static std::string JobNow() { return JobBytesAsSaved(*theMapObj()); }
    static bool SavedBeforeTheCommand(const TickSeen& tick) {
        return tick.status.find(FrameLogic::kSavedBeforeTheCommandText) != std::string::npos;
    }
    // Each tick wrote the job as it was when the command began (`before`,
    // with the change stored before it) or as the command left it
    // (`after`), never the file of before the change (`onDisk`); one that
    // wrote the job as before the command while the command had changed
    // part of it saved again at the command's end (`atTheEnd`, the job
    // file then).
    static void ExpectWholeStates(const std::vector<TickSeen>& ticks, const std::string& onDisk,
                                  const std::string& before, const std::string& after,
                                  const std::string& atTheEnd) {
        bool again = false;
        for (const TickSeen& tick : ticks) {
            SCOPED_TRACE(tick.where);
            EXPECT_TRUE(tick.status.starts_with("File Saved !")) << tick.status;
            again = again || SavedBeforeTheCommand(tick);
            EXPECT_TRUE(tick.file == before || tick.file == after)
                << "the save wrote the job in the middle of the command";
            EXPECT_TRUE(tick.file != onDisk) << "the change stored before the command was not saved";
        }
        if (again) {
            EXPECT_TRUE(atTheEnd == after) << "the save did not run again at the command's end";
        }
    }
    // Every box and question the session's messages get meets a tick
    // while it stands.
    void TickAtEveryBox(std::vector<TickSeen>& ticks) {
        m_session.m_messages.m_whileStanding = [this, &ticks](const RecordedMessage& box) {
            if (ticks.size() <= 20) ticks.push_back(Tick("box " + box.text));
        };
    }
    void StopTickingAtBoxes() { m_session.m_messages.m_whileStanding = nullptr; }
    // Runs the command `id` with a tick at every box it shows and in every
    // dialog (then closed); at a turn without a dialog `elsewhere` may meet
    // the command's other waits (a pick). Nothing the command does may
    // change the job's bytes without moving its change count. The ticks;
    // `dialogs` counts the dialogs met.
    std::vector<TickSeen> RunTicking(int id, int& dialogs,
                                     const std::function<void(std::vector<TickSeen>&)>& elsewhere = {}) {
        std::vector<TickSeen> ticks;
        DialogWatch waits(
            [&](QPointer<QDialog> dialog) {
                if (ticks.size() > 20) return;
                ticks.push_back(Tick("dialog " + dialog->windowTitle().toStdString()));
                ++dialogs;
                if (dialog) dialog->reject();
            },
            [&] {
                if (ticks.size() <= 20 && elsewhere) elsewhere(ticks);
            });
        TickAtEveryBox(ticks);
        m_frame.UpdateCommandStates();
        const uint64_t uncounted = WholeStep::UncountedChanges();
        m_frame.RunCommand(id);
        QApplication::processEvents();
        StopTickingAtBoxes();
        waits.Stop();
        EXPECT_EQ(WholeStep::UncountedChanges(), uncounted)
            << "the command changed the job's bytes without moving its change count";
        return ticks;
    }
};

// Answers each file dialog with a file of the kind it asks for: a DXF
// file with a one-point polyline between two groups of lines, a route file
// broken half way; any other kind is cancelled.
class ImportFileDialogs : public FileDialogService {
public:
    ImportFileDialogs() : m_previous(&FileDialogs()) { SetFileDialogService(this); }
    ~ImportFileDialogs() override { SetFileDialogService(m_previous == this ? nullptr : m_previous); }
    ImportFileDialogs(const ImportFileDialogs&) = delete;
    ImportFileDialogs& operator=(const ImportFileDialogs&) = delete;

    static std::string Dxf() { return Fixture("dxf/one_point_polyline_midway.dxf"); }
    static std::string Routes() { return Fixture("imports/pmx_broken_midway.tps"); }

    std::optional<std::string> AskOpenFileName(const FileOpenRequest& request) override {
        const std::string asked = request.fileName + " " + request.defaultExtension;
        if (asked.find(".dxf") != std::string::npos) return Dxf();
        if (asked.find(".tps") != std::string::npos) return Routes();
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> AskOpenFileNames(const FileOpenRequest&) override {
        return std::nullopt;
    }

private:
    static std::string Fixture(const char* name) {
        return (std::filesystem::path(VLX_SOURCE_DIR) / "tests" / "fixtures" / name).string();
    }
    FileDialogService* m_previous;
};

// Answers every chooser by cancelling it, after a tick while it stands.
class TickingFileDialogs : public FileDialogService {
public:
    explicit TickingFileDialogs(std::function<void()> tick)
        : m_previous(&FileDialogs()), m_tick(std::move(tick)) {
        SetFileDialogService(this);
    }
    ~TickingFileDialogs() override { SetFileDialogService(m_previous == this ? nullptr : m_previous); }
    TickingFileDialogs(const TickingFileDialogs&) = delete;
    TickingFileDialogs& operator=(const TickingFileDialogs&) = delete;

    std::optional<std::string> AskOpenFileName(const FileOpenRequest&) override {
        m_tick();
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> AskOpenFileNames(const FileOpenRequest&) override {
        m_tick();
        return std::nullopt;
    }

private:
    FileDialogService* m_previous;
    std::function<void()> m_tick;
};

// Runs `script` on the next popup menu once it is up, while it lives.
class PopupScript {
public:
    explicit PopupScript(std::function<void(QMenu&)> script)
        : m_state(std::make_shared<State>(State{std::move(script)})) {
        Look(m_state);
    }
    ~PopupScript() { m_state->done = true; }
    PopupScript(const PopupScript&) = delete;
    PopupScript& operator=(const PopupScript&) = delete;

private:
    struct State {
        std::function<void(QMenu&)> script;
        int tries = 0;
        bool done = false;
    };
    static void Look(const std::shared_ptr<State>& state) {
        QTimer::singleShot(5, [state] {
            if (state->done) return;
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) {
                if (++state->tries < 400) Look(state);
                return;
            }
            state->done = true;
            state->script(*menu);
        });
    }
    std::shared_ptr<State> m_state;
};

// The job's particulars stored (as Job Info's Done stores them), a station
// filed, a drawing's text laid; then a command that changes nothing while
// its dialog or chooser stands, left standing for hours: Job Info again,
// Job > Open's and Import DXF's choosers, Layer..., the print dialog. Every
// tick writes the job with what was stored, and says "File Saved !".
TEST_F(HourlySaveWaitsTest, ATickWhileAnUntouchedDialogStandsSavesWhatWasStoredBefore) {
    constexpr int kImportDxf = 7293;
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CCadView& view = m_widget->View();
    int stored = 0;
    const struct {
        const char* stored;
        std::function<void()> store;
    } kChanges[] = {
        {"particulars", [&] { theWorkspace().GetJobInfo()->SetSection(Format("%03d", ++stored)); }},
        {"station", [&] { StoreAChange(Format("UNTOUCHED%d", ++stored)); }},
        {"text", [&] {
             DrawingBuilder(*view.GetGraphicContainer()).Text(Format("STORED%d", ++stored), 10.0, 10.0, 4.0f);
         }},
    };
    const int kCommands[] = {int(kCmdJobInfo), int(kCmdJobOpen), kImportDxf, int(kCmdLayerOpen),
                             int(kCadPrint)};
    for (const auto& change : kChanges) {
        for (int id : kCommands) {
            SCOPED_TRACE(std::string(change.stored) + " " + std::to_string(id));
            ASSERT_NE(theWorkspace().GetJobInfo(), nullptr);
            Saved();
            const std::string onDisk = FileBytes(JobFile());
            change.store();
            const std::string before = JobNow();
            ASSERT_NE(before, onDisk);
            std::vector<TickSeen> ticks;
            // Three hours pass while it stands.
            const auto hours = [&](const std::string& where) {
                for (int hour = 0; hour < 3; ++hour) ticks.push_back(Tick(where));
            };
            const TickingFileDialogs choosers([&] { hours("chooser"); });
            DialogWatch dialogs([&](QPointer<QDialog> dialog) {
                if (ticks.size() > 10) return;
                hours("dialog " + dialog->windowTitle().toStdString());
                if (dialog) dialog->reject();
            });
            TickAtEveryBox(ticks);
            m_frame.UpdateCommandStates();
            m_frame.RunCommand(id);
            QApplication::processEvents();
            StopTickingAtBoxes();
            dialogs.Stop();
            EXPECT_FALSE(ticks.empty()) << "the command showed no dialog";
            for (const TickSeen& tick : ticks) {
                SCOPED_TRACE(tick.where);
                EXPECT_EQ(tick.status, "File Saved !");
                EXPECT_TRUE(tick.file == before) << "the job stored before the dialog is not in the file";
            }
            if (HasFailure()) return;
        }
    }
}

// A record changed where it is filed, after a command that stored
// something else has ended and before a command that shows a dialog: a
// lot's plan number and island list (as the Plan and Special Lot forms
// store them), a computation volume (as Job Info's CV stores it). A tick
// while Layer...'s dialog stands writes the job with that change in it.
TEST_F(HourlySaveWaitsTest, ATickInADialogSavesARecordChangedWhereItIsFiledBeforeTheCommand) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    int stored = 0;
    const struct {
        const char* changed;
        std::function<void()> change;
    } kChanges[] = {
        {"plan number", [&] { FirstLot().SetPaText(Format("PA%d", ++stored)); }},
        {"island list", [&] {
             Lot& lot = FirstLot();
             const long other = IslandFor(lot);
             ASSERT_EQ(lot.SetSpecialLot(++stored % 2 ? Format("-%ld", other) : Format("%ld", other)), 1);
         }},
        {"report frame", [&] { FirstLot().SetReportByte(static_cast<uint8_t>(++stored % 2)); }},
        {"volume", [&] { theWorkspace().GetJobInfo()->GetCalVol(0).SetVolume(static_cast<int16_t>(++stored)); }},
    };
    for (const auto& c : kChanges) {
        SCOPED_TRACE(c.changed);
        Saved();
        // A command that stores a station ends: the step after it is taken.
        bool tickAtTheDialog = false;
        std::vector<TickSeen> ticks;
        // The job as it stands while the dialog stands (taking it here
        // leaves the command's start as the user made it).
        std::string before;
        DialogWatch dialogs([&](QPointer<QDialog> dialog) {
            if (tickAtTheDialog && ticks.empty()) {
                before = JobNow();
                ticks.push_back(Tick("dialog " + dialog->windowTitle().toStdString()));
            }
            if (dialog) dialog->reject();
        });
        StoreAChange(Format("STEP%d", ++stored));
        m_frame.UpdateCommandStates();
        m_frame.RunCommand(kCmdLayerOpen);
        QApplication::processEvents();
        c.change();
        tickAtTheDialog = true;
        m_frame.RunCommand(kCmdLayerOpen);
        QApplication::processEvents();
        dialogs.Stop();
        ASSERT_EQ(ticks.size(), 1u) << "Layer... showed no dialog";
        EXPECT_EQ(ticks[0].status, "File Saved !");
        EXPECT_TRUE(ticks[0].file == before) << "the change made before the dialog is not in the file";
    }
}

// Text Move carries the text with the mouse: a tick meanwhile saves at
// once, with the text where it stood. Cut holds the piece it took out of
// the drawing until it is put down: a tick meanwhile writes nothing and
// saves the job once the cut has been put down.
TEST_F(HourlySaveWaitsTest, ATickNeverWritesATextOnTheMoveOrACutNotPutDown) {
    constexpr int kTextMove = 686;
    constexpr int kCut = 57635;
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CCadView& view = m_widget->View();
    for (int id : {kTextMove, kCut}) {
        SCOPED_TRACE(id);
        const ViewWindow& shown = view.GetWorldWindow();
        DrawingBuilder build(*view.GetGraphicContainer());
        GraphicText* text = build.Text(id == kCut ? "CUT ME" : "MOVE ME", (shown.xMin + shown.xMax) / 2,
                                       (shown.yMin + shown.yMax) / 2, 4.0f);
        text->UpdateExtent();
        view.OnPlotAll();
        QApplication::processEvents();
        const std::string before = Saved();
        double x0 = 0.0, y0 = 0.0;
        text->GetPosition(x0, y0);
        const auto [x, y] = TextBoxCentre(*text);
        const QPoint on = Pixel(x, y);
        std::vector<TickSeen> ticks;
        const auto tick = [&] { ticks.push_back(Tick("in the pick")); };
        if (id == kTextMove)
            // Placed, Text Move picks the next text: the right button ends it.
            Run(id, {ClickAt(on), [&] { QTest::mouseMove(m_widget, on + QPoint(60, 40)); }, tick,
                     ClickAt(on + QPoint(120, 80)), ClickAt(on, Qt::RightButton)});
        else
            Run(id, {ClickAt(on - QPoint(40, 30)), ClickAt(on + QPoint(40, 30)),
                     [&] { QTest::mouseMove(m_widget, on + QPoint(60, 40)); }, tick,
                     ClickAt(on + QPoint(120, 80))});
        ASSERT_EQ(ticks.size(), 1u);
        const std::string atTheEnd = FileBytes(JobFile());
        const std::string after = Saved();
        EXPECT_NE(after, before) << "the command changed nothing";
        if (id == kTextMove) {
            EXPECT_EQ(ticks[0].status, "File Saved !");
            EXPECT_TRUE(ticks[0].file == before) << "the save wrote the text on the move";
            // Taken again after the writing: placed where it was dropped.
            double x1 = 0.0, y1 = 0.0;
            text->GetPosition(x1, y1);
            EXPECT_TRUE(x1 != x0 || y1 != y0);
        } else {
            // The file holds the job as before the cut already.
            EXPECT_EQ(ticks[0].status, FrameLogic::kAutoSaveWaitsText) << "the tick saved a cut not put down";
            EXPECT_TRUE(ticks[0].file == before);
            EXPECT_TRUE(atTheEnd == after) << "the tick held back did not save at the command's end";
        }
    }
}

// Edit > Rotate takes the points and texts inside its polygon out of the
// drawing until the turn is confirmed (the session's messages answer its
// "Are You Sure !"): a tick at the base pick or in the bearing dialog
// writes nothing then and saves the job once the turn is filed.
TEST_F(HourlySaveWaitsTest, ATickDuringARotationWaitsForTheTurnToBeFiled) {
    constexpr int kRotate = 7354;
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CCadView& view = m_widget->View();
    const ViewWindow& shown = view.GetWorldWindow();
    const double cx = (shown.xMin + shown.xMax) / 2, cy = (shown.yMin + shown.yMax) / 2;
    const double span = (shown.xMax - shown.xMin) / 40;
    DrawingBuilder build(*view.GetGraphicContainer());
    build.Point(cx, cy);
    build.Point(cx, cy + span);
    GraphicText* text = build.Text("TURN ME", cx + span / 2, cy + span / 2, 4.0f);
    text->UpdateExtent();
    view.OnPlotAll();
    QApplication::processEvents();
    const std::string before = Saved();
    std::vector<TickSeen> ticks;
    DialogWatch dialogs([&](QPointer<QDialog> dialog) {
        if (ticks.size() > 10) return;
        ticks.push_back(Tick("dialog " + dialog->windowTitle().toStdString()));
        if (auto* bearing = dynamic_cast<CBearingDlg*>(dialog.data()))
            QTest::keyClick(bearing->Edit(), Qt::Key_Return);  // a quarter turn
        else
            dialog->reject();
    });
    const QPoint centre = Pixel(cx, cy);
    const int r = std::abs(Pixel(cx + 2 * span, cy).x() - centre.x());
    Run(kRotate, {ClickAt(centre + QPoint(-r, r)), ClickAt(centre + QPoint(r, r)),
                  ClickAt(centre + QPoint(r, -r)), ClickAt(centre + QPoint(-r, -r)),
                  ClickAt(centre, Qt::RightButton), [&] { ticks.push_back(Tick("base pick")); },
                  ClickAt(centre)});
    dialogs.Stop();
    ASSERT_EQ(ticks.size(), 2u) << "the rotation did not reach its bearing";
    for (const TickSeen& tick : ticks) {
        SCOPED_TRACE(tick.where);
        EXPECT_EQ(tick.status, FrameLogic::kAutoSaveWaitsText) << "the tick saved a turn not filed";
        EXPECT_TRUE(tick.file == before) << "the save wrote the drawing without what was taken out";
    }
    const std::string atTheEnd = FileBytes(JobFile());
    const std::string after = Saved();
    EXPECT_NE(after, before) << "nothing was turned";
    EXPECT_TRUE(atTheEnd == after) << "the tick held back did not save at the command's end";
}

// A tick while Edit > Cut waits for its corners: the save's word, then the
// prompt again; the progress bar has gone.
TEST_F(HourlySaveWaitsTest, TheWaitingCommandsPromptComesBackAfterTheSavesWord) {
    constexpr int kCut = 57635;
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    Saved();
    std::vector<std::string> words, prompts;
    bool barLeft = false;
    const auto tickTwice = [&] {
        for (int i = 0; i < 2; ++i) {
            const QString prompt = m_frame.Panes().PaneText(0);
            m_frame.OnTimer();
            words.push_back(m_frame.Panes().PaneText(0).toStdString());
            barLeft = barLeft || m_frame.Progress().Bar() != nullptr;
            QTest::qWait(CMainFrame::kSavedWordMs + 300);
            prompts.push_back(m_frame.Panes().PaneText(0).toStdString());
            EXPECT_EQ(m_frame.Panes().PaneText(0), prompt);
        }
    };
    Run(kCut, {tickTwice, [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m_frame, Qt::Key_Escape); }});
    EXPECT_EQ(words, (std::vector<std::string>{"File Saved !", "File Saved !"}));
    EXPECT_EQ(prompts, (std::vector<std::string>{"Pick Two Corners Of The Window To Cut ..",
                                                 "Pick Two Corners Of The Window To Cut .."}));
    EXPECT_FALSE(barLeft) << "the tick's progress bar stayed";

    // A command ended before the word has been read leaves no prompt: the
    // cut is not waiting any more.
    Run(kCut, {[&] {
        m_frame.OnTimer();
        EXPECT_EQ(m_frame.Panes().PaneText(0).toStdString(), "File Saved !");
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m_frame, Qt::Key_Escape);
    }});
    QTest::qWait(CMainFrame::kSavedWordMs + 300);
    EXPECT_NE(m_frame.Panes().PaneText(0).toStdString(), "Pick Two Corners Of The Window To Cut ..")
        << "the prompt of an ended command came back";
}

// Every command of the Compute and Define menus of the computation window,
// each dialog it puts up met by a tick and then closed. In a form that
// stores its records one by one something is stored first: a route form's
// Done (a route of three stations of the job, closed), anything else a
// station as the form would store it; the tick saves at once the job as it
// stands, with it. In any other dialog, and inside a computation (its
// questions between the sheets), the tick waits for the command's end and
// saves then.
TEST_F(HourlySaveWaitsTest, ATickInEveryDialogOfTheComputeAndDefineMenusSavesWhatWasStored) {
    m_frame.RunCommand(kCmdWindowComp);
    QApplication::processEvents();
    const std::vector<MenuItem>* menu = m_frame.ShownMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<int> ids;
    for (const MenuItem& popup : *menu)
        if (popup.type == MenuItem::Type::Popup && (popup.text == "Compute" || popup.text == "&Define "))
            for (int id : MenuCommandIds(popup.items)) ids.push_back(id);
    ASSERT_GT(ids.size(), 20u);
    std::vector<std::string> route;
    for (const auto& [name, station] : theMapObj()->GetStations()) {
        route.push_back(name);
        if (route.size() == 3) break;
    }
    ASSERT_EQ(route.size(), 3u);
    const QString routeText =
        QString::fromStdString(route[0] + "," + route[1] + "," + route[2] + "," + route[0]);
    int dialogsMet = 0, formsDone = 0, stored = 0;
    const CheckingCounts checking;
    for (int id : ids) {
        SCOPED_TRACE(id);
        // A window an earlier command opened gives way to the computation window.
        m_frame.ActivateChildByTitle("Computation Process Report");
        QApplication::processEvents();
        Saved();
        const std::string onDisk = FileBytes(JobFile());
        StoreAChange(Format("PRE%d", id));
        std::string before = JobNow();
        bool heldToTheEnd = false;
        std::vector<TickSeen> ticks;
        DialogWatch dialogs([&](QPointer<QDialog> dialog) {
            if (ticks.size() > 20) return;
            const std::string title = dialog->windowTitle().toStdString();
            // Every route form stores its records one by one.
            if (dynamic_cast<CConnectivityDefDlg*>(dialog.data())) {
                EXPECT_TRUE(WaitBetweenSteps::Now()) << title;
            }
            if (EditInHand::Held() || !WaitBetweenSteps::Now()) {
                // A computation half way, or a dialog of a command that
                // may be in the middle of its work: the job as the command
                // began, with the change stored before it.
                ticks.push_back(Tick(title));
                EXPECT_TRUE(ticks.back().status.starts_with("File Saved !")) << title << ": " << ticks.back().status;
                EXPECT_TRUE(ticks.back().file == before) << title;
                EXPECT_TRUE(ticks.back().file != onDisk) << title << ": the change stored before is not saved";
                heldToTheEnd = heldToTheEnd || SavedBeforeTheCommand(ticks.back());
            } else {
                bool done = false;
                if (auto* form = dynamic_cast<CConnectivityDefDlg*>(dialog.data())) {
                    const int listed = form->List()->count();
                    // Lots 40, 41, ... where the form proposes no id.
                    if (form->IdEdit()->text().isEmpty())
                        form->IdEdit()->setText(QString::number(40 + formsDone));
                    form->RouteEdit()->setPlainText(routeText);
                    form->Button(416)->click();
                    // A form whose routes are not stations refuses this one.
                    done = form->List()->count() > listed;
                    formsDone += done ? 1 : 0;
                }
                if (!done) {
                    auto* station = new Station(Format("HS%d_%d", id, ++stored));
                    station->SetCoordinates(100.0, 200.0);
                    theMapObj()->AddStation(station);
                }
                ticks.push_back(Tick(title));
                EXPECT_EQ(ticks.back().status, "File Saved !") << title;
                EXPECT_TRUE(ticks.back().file != before) << title << ": what was stored is not in the save";
                // Job > Save now writes the very same: the tick wrote the job as it stands.
                EXPECT_TRUE(Saved() == ticks.back().file) << title;
                before = ticks.back().file;
            }
            if (dialog) dialog->reject();
        });
        const uint64_t uncounted = WholeStep::UncountedChanges();
        m_frame.RunCommand(id);
        QApplication::processEvents();
        dialogs.Stop();
        EXPECT_EQ(WholeStep::UncountedChanges(), uncounted)
            << "the command changed the job's bytes without moving its change count";
        if (heldToTheEnd) {
            EXPECT_TRUE(FileBytes(JobFile()) == Saved()) << "the save did not run again at the end";
        }
        dialogsMet += static_cast<int>(ticks.size());
        if (HasFailure()) break;
    }
    EXPECT_GT(dialogsMet, 10);
    EXPECT_GT(formsDone, 4);
}

// Every command of the drawing window's menus and tool bars: a tick at
// every pick it waits for (then Esc) and in every dialog it puts up (then
// closed) saves at once the job as before the command or after it. The
// commands that close or replace the job or the program are left out: the
// walk goes on in the same job.
TEST_F(HourlySaveWaitsTest, ATickAtEveryWaitOfTheDrawingWindowsCommandsSavesTheJobWhole) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    const QPointer<CadViewWidget> drawing = m_widget;
    std::set<int> ids = ShownCommandIds(m_frame);
    ASSERT_GT(ids.size(), 200u);
    for (int id : {int(kCmdJobNew), int(kCmdJobOpen), int(kCmdJobRecent), int(kCmdJobSaveAs),
                   int(kCmdRestoreFromA), int(kCmdRestoreFromB), int(kCmdCloseAll), int(kCmdAppExit)})
        ids.erase(id);
    // The readers read real files: a box they raise half way meets a tick.
    const ImportFileDialogs files;
    int picksMet = 0, dialogsMet = 0, boxesMet = 0;
    const CheckingCounts checking;
    for (int id : ids) {
        SCOPED_TRACE(id);
        // The drawing window comes back to the front after a command that
        // opened another window.
        if (ActiveCad() != drawing) {
            ASSERT_FALSE(drawing.isNull()) << "the drawing window was closed";
            m_frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(drawing->parentWidget()));
            QApplication::processEvents();
            ASSERT_EQ(ActiveCad(), drawing);
        }
        Saved();
        const std::string onDisk = FileBytes(JobFile());
        StoreAChange(Format("PRE%d", id));
        const std::string before = JobNow();
        const std::vector<TickSeen> ticks = RunTicking(id, dialogsMet, [&](std::vector<TickSeen>& seen) {
            if (!m_frame.Picking().IsPicking()) return;
            seen.push_back(Tick("pick"));
            ++picksMet;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m_frame, Qt::Key_Escape);
        });
        for (const TickSeen& tick : ticks) boxesMet += tick.where.starts_with("box ") ? 1 : 0;
        ASSERT_NE(theMapObj(), nullptr);
        const std::string atTheEnd = FileBytes(JobFile());
        ExpectWholeStates(ticks, onDisk, before, Saved(), atTheEnd);
        if (HasFailure()) break;
    }
    EXPECT_GT(picksMet, 50);
    EXPECT_GT(dialogsMet, 20);
    EXPECT_GT(boxesMet, 5);
}

// A reader that shows a box half way through its file (Import DXF at a
// one-point polyline between two groups of lines, PMX at a route block
// without a station): a tick while the box stands writes nothing, and the
// job is saved whole once the import has ended. The same file imported
// again asks first; No (the default) adds nothing.
TEST_F(HourlySaveWaitsTest, ATickWhileAReaderShowsABoxHalfWayWritesTheJobBeforeOrAfterTheImport) {
    constexpr int kImportDxf = 7293;
    const struct {
        int command;
        const char* box;
    } kCases[] = {
        {kImportDxf, "Warning : Only One Point In Poly Line Found !"},
        {kCmdImportPmx, "Wrong File Format"},
    };
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    const ImportFileDialogs files;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.box);
        Saved();
        const std::string onDisk = FileBytes(JobFile());
        StoreAChange(Format("PRE%d", c.command));
        const std::string before = JobNow();
        std::vector<TickSeen> ticks;
        m_session.m_messages.m_whileStanding = [&](const RecordedMessage& box) {
            if (box.text == c.box) ticks.push_back(Tick(box.text));
        };
        // A window the import opens afterwards (the drawing's level to
        // open) is closed unanswered: the import has ended by then.
        DialogWatch dialogs([](QPointer<QDialog> dialog) { dialog->reject(); });
        m_frame.RunCommand(c.command);
        dialogs.Stop();
        QApplication::processEvents();
        StopTickingAtBoxes();
        ASSERT_EQ(ticks.size(), 1u) << "the reader did not stop at its box";
        const std::string atTheEnd = FileBytes(JobFile());
        const std::string after = Saved();
        EXPECT_NE(after, before) << "nothing was imported";
        EXPECT_TRUE(SavedBeforeTheCommand(ticks[0])) << ticks[0].status;
        EXPECT_TRUE(ticks[0].file == before) << "the save wrote half the file";
        EXPECT_TRUE(ticks[0].file != onDisk) << "the change stored before the import was not saved";
        EXPECT_TRUE(atTheEnd == after) << "the save did not run again at the import's end";

        // Again: asked, with No the default; nothing is added.
        const size_t asked = m_session.m_messages.m_calls.size();
        m_session.m_messages.m_answers.push_back(kNo);
        m_frame.RunCommand(c.command);
        QApplication::processEvents();
        m_session.m_messages.m_answers.clear();
        ASSERT_GT(m_session.m_messages.m_calls.size(), asked);
        const RecordedMessage& question = m_session.m_messages.m_calls[asked];
        EXPECT_EQ(question.kind, RecordedMessage::Kind::Question);
        EXPECT_TRUE(question.defaultNo);
        EXPECT_NE(question.text.find("is already imported"), std::string::npos) << question.text;
        EXPECT_TRUE(Saved() == after) << "the file was imported a second time";
    }
}

// The data-entry grids' own popups and what follows them: the mark popup a
// new station's row offers in Surveyed Line, the mark popup of a mark cell
// (right button) in Surveyed Line and in All Stations, an item chosen; then
// the next command (Surveyed Line) stores the row at its "Save changes to
// row N ?" (Yes; a new line typed whole was stored by its last cell) and
// shows its Field Book Number dialog. A tick at the
// popup, the question and the dialog writes the job whole, with the change
// stored before it; and so in a job too large to copy at a step, whose
// step the change count alone tells. Nothing changes the job's bytes
// without moving its change count.
TEST_F(HourlySaveWaitsTest, ATickAtEveryEntryGridPopupAndItsDialogsSavesTheJobWhole) {
    RegisterDataEntryWindow();
    m_frame.RunCommand(kCmdWindowComp);
    QApplication::processEvents();
    const auto openFieldBook = [this](const char* book) {
        ModalScript pick([book](QDialog& dialog) {
            auto& books = static_cast<CFieldBookNoDlg&>(dialog);
            books.NameEdit()->setText(QString::fromLatin1(book));
            books.OnOpen();
        });
        m_frame.UpdateCommandStates();
        m_frame.RunCommand(kCmdSurveyedLine);
        EXPECT_TRUE(pick.m_ran);
    };
    const auto rightClick = [](QtGrid& grid, int col, int row) {
        const QPoint cell = grid.CellRect(col, row).center();
        QTest::mousePress(grid.viewport(), Qt::RightButton, {}, cell);
        QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, cell);
    };
    const struct {
        const char* name;
        std::function<QtGrid*()> open;
        // Brings the grid's popup up (a new station typed, a mark cell
        // clicked with the right button) in the row after the `loaded`
        // ones, the `n`th time.
        std::function<void(QtGrid&, int loaded, int n)> raise;
        // What the row still wants once the popup has answered.
        std::function<void(QtGrid&)> finish;
        // The row is left to the next command's question (a line typed
        // whole is stored by its last cell).
        bool asked;
    } kCases[] = {
        {"Surveyed Line, a new station's mark",
         [&] {
             openFieldBook("FB101");
             return ActiveEntryView(m_frame) ? ActiveEntryView(m_frame)->GridWidget() : nullptr;
         },
         [](QtGrid& grid, int loaded, int n) {
             grid.Surface().GotoCell(kFBColFrom, loaded);
             TypeEntryCells(grid, {"3"});
             // A station the job has not got: 8 the first time, 9 the next.
             QTest::keyClicks(grid.FocusTarget(), n % 2 ? QStringLiteral("8") : QStringLiteral("9"));
             QTest::keyClick(grid.FocusTarget(), Qt::Key_Return);
         },
         [](QtGrid& grid) { TypeEntryCells(grid, {"10.0000", "20"}); }, false},
        {"Surveyed Line, a mark cell",
         [&] {
             openFieldBook("FB101");
             return ActiveEntryView(m_frame) ? ActiveEntryView(m_frame)->GridWidget() : nullptr;
         },
         [&](QtGrid& grid, int, int) { rightClick(grid, kFBColFromMark, 0); }, [](QtGrid&) {}, true},
        {"All Stations, a mark cell",
         [&] { return OpenEntryFromMenu(m_frame, kCmdAllStations, "All Station Marker Type "); },
         [&](QtGrid& grid, int, int) { rightClick(grid, kStnColMark, 1); }, [](QtGrid&) {}, true},
    };
    const CheckingCounts checking;
    int stored = 0;
    for (const bool large : {false, true}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (large ? ", a large job" : ""));
            m_frame.ActivateChildByTitle("Computation Process Report");
            QApplication::processEvents();
            QtGrid* grid = c.open();
            ASSERT_NE(grid, nullptr);
            const int loaded = ActiveEntryView(m_frame)->Logic().Grid()->LoadedCount();
            Saved();
            if (large) m_session.m_workspace.SetJobFileSize(WholeStep::kCopiedJobFile + 1);
            const std::string onDisk = FileBytes(JobFile());
            // A station a grid of the region takes (a number).
            StoreAChange(Format("%d", 500 + ++stored));
            const std::string before = JobNow();
            std::vector<TickSeen> ticks;
            bool popupMet = false;
            {
                PopupScript popup([&](QMenu& menu) {
                    popupMet = true;
                    ticks.push_back(Tick("popup"));
                    // Another mark each time, so that the row changes.
                    QList<QAction*> items = menu.actions();
                    if (items.size() < 8) {
                        menu.close();
                        return;
                    }
                    menu.setActiveAction(items[1 + stored % 6]);
                    QTest::keyClick(&menu, Qt::Key_Return);
                });
                c.raise(*grid, loaded, stored);
                QApplication::processEvents();
            }
            c.finish(*grid);
            EXPECT_TRUE(popupMet) << "the grid showed no popup";
            // The next command stores the row, then asks for a field book.
            DialogWatch dialogs([&](QPointer<QDialog> dialog) {
                if (ticks.size() > 10) return;
                ticks.push_back(Tick("dialog " + dialog->windowTitle().toStdString()));
                if (dialog) dialog->reject();
            });
            TickAtEveryBox(ticks);
            m_frame.UpdateCommandStates();
            m_frame.RunCommand(kCmdSurveyedLine);
            QApplication::processEvents();
            StopTickingAtBoxes();
            dialogs.Stop();
            const std::string atTheEnd = FileBytes(JobFile());
            const std::string after = Saved();
            EXPECT_TRUE(after != before) << "the row was not stored";
            bool boxMet = false, dialogMet = false;
            for (const TickSeen& tick : ticks) {
                boxMet = boxMet || tick.where.starts_with("box Save changes to row");
                dialogMet = dialogMet || tick.where.starts_with("dialog ");
            }
            EXPECT_EQ(boxMet, c.asked) << "the row's question";
            EXPECT_TRUE(dialogMet) << "the command showed no dialog";
            if (!large) {
                ExpectWholeStates(ticks, onDisk, before, after, atTheEnd);
            } else {
                // Where the count cannot tell the step, the save waits and
                // the file stays as it was; the command's end saves it.
                std::string file = onDisk;
                for (const TickSeen& tick : ticks) {
                    SCOPED_TRACE(tick.where);
                    if (tick.status == FrameLogic::kAutoSaveWaitsText) {
                        EXPECT_TRUE(tick.file == file) << "the save wrote while it said it waits";
                    } else {
                        EXPECT_TRUE(tick.status.starts_with("File Saved !")) << tick.status;
                        EXPECT_TRUE(tick.file == before || tick.file == after)
                            << "the save wrote the job in the middle of the command";
                    }
                    file = tick.file;
                }
                EXPECT_TRUE(atTheEnd == after) << "the save did not run at the command's end";
            }
            m_session.m_workspace.SetJobFileSize(0);
            // The windows go: the next case starts in a new one.
            m_frame.WindowsService().CloseAllDocuments();
            QApplication::processEvents();
            m_frame.RunCommand(kCmdWindowComp);
            QApplication::processEvents();
            if (HasFailure()) return;
        }
    }
    EXPECT_EQ(WholeStep::UncountedChanges(), 0u) << "a change moved the job's bytes but not its count";
}

// Every other command of the computation window's and the data-entry
// window's menus (those of Compute and Define are walked above): a tick in
// every box, chooser and dialog it shows (each then closed or cancelled)
// writes the job whole, with the change stored before it. The commands
// that close or replace the job or the program are left out.
TEST_F(HourlySaveWaitsTest, ATickInEveryDialogOfTheComputationAndEntryWindowsMenusSavesTheJobWhole) {
    RegisterDataEntryWindow();
    const std::set<int> leftOut = {int(kCmdJobNew), int(kCmdJobOpen), int(kCmdJobRecent),
                                   int(kCmdJobSaveAs), int(kCmdRestoreFromA), int(kCmdRestoreFromB),
                                   int(kCmdCloseAll), int(kCmdAppExit)};
    std::set<int> walked;
    int dialogsMet = 0, boxesMet = 0, choosersMet = 0, stored = 0;
    const CheckingCounts checking;
    const auto walk = [&](const std::function<void()>& toFront, const char* window) {
        toFront();
        const std::vector<MenuItem>* menu = m_frame.ShownMenu();
        ASSERT_NE(menu, nullptr) << window;
        std::vector<int> ids;
        for (const MenuItem& popup : *menu) {
            if (popup.type != MenuItem::Type::Popup || popup.text == "Compute" || popup.text == "&Define ")
                continue;
            for (int id : MenuCommandIds(popup.items))
                if (!leftOut.contains(id) && walked.insert(id).second) ids.push_back(id);
        }
        for (int id : ids) {
            SCOPED_TRACE(std::string(window) + " " + std::to_string(id));
            toFront();
            Saved();
            const std::string onDisk = FileBytes(JobFile());
            StoreAChange(Format("%d", 600 + ++stored));
            const std::string before = JobNow();
            std::vector<TickSeen> chosen;
            const TickingFileDialogs choosers([&] {
                ++choosersMet;
                if (chosen.size() <= 20) chosen.push_back(Tick("chooser"));
            });
            std::vector<TickSeen> ticks = RunTicking(id, dialogsMet);
            ticks.insert(ticks.end(), chosen.begin(), chosen.end());
            for (const TickSeen& tick : ticks) boxesMet += tick.where.starts_with("box ") ? 1 : 0;
            ASSERT_NE(theMapObj(), nullptr);
            const std::string atTheEnd = FileBytes(JobFile());
            ExpectWholeStates(ticks, onDisk, before, Saved(), atTheEnd);
            if (HasFailure()) return;
        }
    };
    walk([this] {
        m_frame.ActivateChildByTitle("Computation Process Report");
        QApplication::processEvents();
        m_frame.UpdateCommandStates();
    }, "computation window");
    if (HasFailure()) return;
    bool entryOpen = false;
    walk([&] {
        if (!entryOpen || !m_frame.ActivateChildByTitle("All Station Marker Type ")) {
            m_frame.ActivateChildByTitle("Computation Process Report");
            QApplication::processEvents();
            entryOpen = OpenEntryFromMenu(m_frame, kCmdAllStations, "All Station Marker Type ") != nullptr;
        }
        QApplication::processEvents();
        m_frame.UpdateCommandStates();
    }, "data-entry window");
    EXPECT_GT(walked.size(), 50u);
    EXPECT_GT(dialogsMet, 10);
    EXPECT_GT(boxesMet, 10);
    EXPECT_GT(choosersMet, 4);
}

}  // namespace
