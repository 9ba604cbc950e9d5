// Sketch, Field Diagram and the Varlo utility menu over a recording stand-in
// for the drawing window and the Varlo subsystem: which window opens with
// which title, mode and kind, what the new view is asked to draw, the
// chain Open Job -> View Data -> Process Data -> View Graphic, and a save
// that fails keeping the open job.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "job_commands_fixture.h"
#include "model/ActiveView.h"
#include "model/Station.h"
#include "shell/DrawingCommands.h"
#include "shell/CommandRouting.h"
#include "shell/SunCommand.h"
#include "shell/ToolCommands.h"
#include "shell/VarloCommands.h"
#include "shell/WindowKinds.h"
#include "support/RecordingDrawingView.h"
#include "varlo/VarloRecords.h"
#include "varlo/varlo_set.h"

namespace fs = std::filesystem;

namespace {

// What was asked of the drawing window and the Varlo subsystem, in order.
class RecordingSeams : public DrawingWindowSeam, public VarloUtility {
public:
    // One object takes both seams, so a test that holds it routes drawing and Varlo calls alike
    // into the same log. The pointers are global: the destructor sets them back to null rather
    // than to what was there before.
    RecordingSeams() {
        SetDrawingWindow(this);
        SetVarloUtility(this);
    }
    ~RecordingSeams() override {
        SetDrawingWindow(nullptr);
        SetVarloUtility(nullptr);
    }
    // A single override answers for both interfaces. Just the View Graphic id depends on a switch;
    // other ids are reported as available.
    bool Available(int id) const override { return id != kCmdVarloViewGraphic || m_graphicAvailable; }
    void DrawSketch() override { m_log.push_back("sketch"); }
    // The answer decides the next step of Field Diagram: 1 is followed by a plot, 0 by closing the
    // view again.
    int16_t FitFieldDiagram() override {
        m_log.push_back("fit");
        return m_fits;
    }
    void PlotAll() override { m_log.push_back("plot all"); }
    void CloseView() override { m_log.push_back("close view"); }
    void DrawVarloFileSet() override { m_log.push_back("draw set"); }
    bool LoadFileSet() override {
        m_log.push_back("load");
        return m_loads;
    }
    // The mode goes into the entry, so mode 1 reads "process 1" and a test checks the argument
    // together with the order.
    void ProcessLots(int16_t mode) override { m_log.push_back("process " + std::to_string(mode)); }
    bool RunViewData() override {
        m_log.push_back("view data");
        return m_viewDataOk;
    }
    bool RunProcessData() override {
        m_log.push_back("process data");
        return m_processDataOk;
    }

    // Shared by both interfaces, which is what lets a test compare the order of calls across them.
    std::vector<std::string> m_log;
    int16_t m_fits = 1;
    bool m_loads = true;
    // The sheet answers stand for OK (true) and Cancel (false); the chain goes on past a sheet on
    // true alone.
    bool m_viewDataOk = true;
    bool m_processDataOk = true;
    bool m_graphicAvailable = true;
};

// The seams are a member, so they are installed before a test body runs and removed after it. The
// command objects work on the base fixture's m_logic, whose state the tests set and read directly.
class DrawingVarloTest : public JobCommandsTest {
protected:
    // Picks the opens out of the mixed window log, as copies in call order. The list is built
    // afresh at each call, so it has to be called again after a further command.
    std::vector<RecordedWindowCall> Opened() const {
        std::vector<RecordedWindowCall> opened;
        for (const RecordedWindowCall& call : m_windows.m_calls)
            if (call.kind == RecordedWindowCall::Kind::Open) opened.push_back(call);
        return opened;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const RecordedWindowCall& call : m_windows.m_calls)
            if (call.kind == RecordedWindowCall::Kind::Title) titles.push_back(call.text);
        return titles;
    }

    RecordingSeams m_seams;
    DrawingCommands m_drawing{m_logic};
    VarloCommands m_varlo{m_logic};
};

TEST_F(DrawingVarloTest, UnsetSeamsAreUnavailable) {
    // The fixture has already installed its recorder; null takes it out so that the built-in
    // defaults answer.
    SetDrawingWindow(nullptr);
    SetVarloUtility(nullptr);
    for (int id : {int(kCmdSketch), int(kCmdFieldDiagram), int(kCmdImportQdlb)})
        EXPECT_FALSE(TheDrawingWindow().Available(id)) << id;
    for (int id : {int(kCmdVarloOpenJob), int(kCmdVarloViewData), int(kCmdVarloProcessData),
                   int(kCmdVarloViewGraphic)})
        EXPECT_FALSE(TheVarloUtility().Available(id)) << id;
    // With nothing installed the accessors still return a usable object: its calls answer 0 or
    // false, the same values as a failed fit or load.
    EXPECT_EQ(TheDrawingWindow().FitFieldDiagram(), 0);
    EXPECT_FALSE(TheVarloUtility().LoadFileSet());
}

TEST_F(DrawingVarloTest, SketchOpensOnceThenActivates) {
    // An arbitrary value put in beforehand. It has to survive the command, unlike in Field
    // Diagram, which sets this mode to 'K' or 'G'.
    m_logic.m_fieldBookMode = 3;
    m_drawing.OnSketch();
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0].windowKind, kKindSketch);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Sketch"});
    EXPECT_EQ(m_seams.m_log, std::vector<std::string>{"sketch"});
    EXPECT_EQ(m_logic.m_fieldBookMode, 3);

    // The open child is listed by hand, which puts the second run on the already-open path. Both
    // counts staying at 1 shows that neither a window nor a drawing was asked for again.
    m_frame.m_childTitles = {"Sketch"};
    m_drawing.OnSketch();
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_EQ(m_seams.m_log.size(), 1u);
}

TEST_F(DrawingVarloTest, FieldDiagramCases) {
    // Without a job store nothing happens at all.
    m_drawing.OnFieldDiagram();
    EXPECT_TRUE(m_frame.m_calls.empty());
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(m_logic.m_currentLayerName.empty());

    // From here on there is a job store, which the reference below needs.
    NewSavedJob("fd");
    MapObj& store = *theMapObj();
    struct Case {
        const char* what;
        bool stored;
        bool open;
        int16_t fits;
        char mode;  // 0: no window opened
        std::vector<std::string> log;
    };
    // The order matters: the third case files a container in the store that the cases share and
    // nothing here takes it out, so the two cases without a stored drawing must come first. That
    // third case has fits at 0 and still expects no "fit" entry, because a stored drawing is
    // plotted without fitting.
    const Case cases[] = {
        {"built", false, false, 1, 'K', {"fit", "plot all"}},
        {"fit fails", false, false, 0, 'K', {"fit", "close view"}},
        {"stored drawing", true, false, 0, 'G', {"plot all"}},
        {"already open", true, true, 1, 0, {}},
    };
    // Stands in as the active view, so that the command has something to leave in place or to
    // clear.
    NullDrawingView view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store keeps the container from the third case, so without the lookup the fourth
        // would add a second one of the same title.
        if (c.stored && !store.FindGraphicContainer(kFieldDiagramTitle))
            store.AddGraphicContainer(new GraphicContainer(kFieldDiagramTitle));
        m_frame.m_childTitles.clear();
        if (c.open) m_frame.m_childTitles.push_back(kFieldDiagramTitle);
        m_windows.m_calls.clear();
        m_frame.m_calls.clear();
        m_seams.m_log.clear();
        m_seams.m_fits = c.fits;
        // Mode and container kind are zeroed for each case, so the values read afterwards were set
        // by this run and not left by the one before.
        m_logic.m_fieldBookMode = 0;
        m_logic.m_currentContainerKind = 0;
        // Set again in each round because the failed fit clears it. Otherwise "stored drawing"
        // would start with no active view and fail the last check of the loop.
        m_workspace.SetActiveCadView(&view);

        m_drawing.OnFieldDiagram();
        // The frame log was cleared above, so the tool bar calls are required of the already-open
        // case too.
        EXPECT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::CreateToolBars), 1);
        ASSERT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::ShowToolBar), 1);
        EXPECT_EQ(m_logic.m_currentLayerName, "Field Diagram.");
        EXPECT_EQ(m_seams.m_log, c.log);
        // The already-open case ends here: the mode must still be the 0 set above, and the checks
        // on a new window do not apply.
        if (!c.mode) {
            EXPECT_TRUE(Opened().empty());
            EXPECT_EQ(m_logic.m_fieldBookMode, 0);
            continue;
        }
        ASSERT_EQ(Opened().size(), 1u);
        EXPECT_EQ(Opened()[0].windowKind, kKindPlan);
        EXPECT_EQ(Titles(), std::vector<std::string>{"Field Diagram."});
        EXPECT_EQ(m_logic.m_fieldBookMode, c.mode);
        EXPECT_EQ(m_logic.m_currentContainerKind, 41);
        // A failed build leaves no active drawing view behind.
        EXPECT_EQ(m_workspace.GetActiveCadView() == nullptr, c.fits == 0 && !c.stored);
    }
    // The view is local to this test while the workspace belongs to the fixture and lives longer,
    // so the pointer has to go before the view does.
    m_workspace.SetActiveCadView(nullptr);
}

TEST_F(DrawingVarloTest, VarloCommandsWantALoadedSet) {
    for (auto command : {&VarloCommands::OnViewData, &VarloCommands::OnProcessData,
                         &VarloCommands::OnViewGraphic}) {
        // Cleared in each round so that the count of 1 belongs to this command alone; otherwise
        // the second would see 2.
        m_messages.m_calls.clear();
        (m_varlo.*command)();
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, "Please Open A Varlo File First !");
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    }
    // Checked after the loop: none of the three commands got as far as the subsystem or a window.
    EXPECT_TRUE(m_seams.m_log.empty());
    EXPECT_TRUE(Opened().empty());
}

TEST_F(DrawingVarloTest, OpenJobSavesTheJobThenRunsTheChainToTheWhiteDrawing) {
    NewSavedJob("plain");
    // A start value different from the one expected below, so that the later reading shows the
    // chain changed the colour.
    m_workspace.SetScreenColour(66);
    m_messages.m_calls.clear();
    m_windows.m_calls.clear();
    m_varlo.OnOpenJob();
    // The saved job has been closed: the loaded set is marked by m_varloJobFlag and does not count
    // as an open job.
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 0);
    EXPECT_EQ(m_logic.m_varloJobFlag, 1);
    // The lots are processed straight after the load, before either sheet is shown, and the
    // drawing is asked for last.
    EXPECT_EQ(m_seams.m_log, (std::vector<std::string>{"load", "process 1", "view data",
                                                       "process data", "draw set"}));
    EXPECT_EQ(m_workspace.GetScreenColour(), 0xff0062);
    // The window log was cleared before the command, so this one open is the chain's own; the two
    // sheets open no window through this service.
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0].windowKind, 14);
    EXPECT_TRUE(m_messages.m_calls.empty());
    // The load's wait cursor came and went, after the save's.
    std::vector<int> cursors;
    for (const RecordedFrameCall& call : m_frame.m_calls)
        if (call.kind == RecordedFrameCall::Kind::Cursor) cursors.push_back(call.value);
    // Guards the index below: the size is unsigned, so with one entry size() - 2 would wrap round
    // to a huge number. The frame log still holds the cursor changes of saving the job, which is
    // why just the last two are compared.
    ASSERT_GE(cursors.size(), 2u);
    EXPECT_EQ(cursors[cursors.size() - 2], kCursorWait);
    EXPECT_EQ(cursors.back(), 0);
}

TEST_F(DrawingVarloTest, CancelInViewDataKeepsTheScratchJob) {
    // Cancel on the first sheet ends the chain there, but it does not undo the load: the set stays
    // and the flag remains 1.
    m_seams.m_viewDataOk = false;
    m_varlo.OnOpenJob();
    EXPECT_EQ(m_seams.m_log, (std::vector<std::string>{"load", "process 1", "view data"}));
    EXPECT_EQ(m_logic.m_varloJobFlag, 1);
    // Process Data later from the menu, cancelled there.
    m_seams.m_log.clear();
    m_seams.m_processDataOk = false;
    // Started from the menu, the command enters the chain at its own step. View Data is not run
    // again, and the cancel stops it before the drawing.
    m_varlo.OnProcessData();
    EXPECT_EQ(m_seams.m_log, std::vector<std::string>{"process data"});
    EXPECT_EQ(m_logic.m_varloJobFlag, 1);
}

// Until the drawing of a set is built, OK on the check sheet ends the chain:
// no window opens and the screen colour stays.
TEST_F(DrawingVarloTest, ProcessDataGoesOnToTheDrawingOnlyWhileItIsAvailable) {
    m_seams.m_graphicAvailable = false;
    // Read before the command so that the check afterwards compares with the real start colour.
    const int32_t colour = m_workspace.GetScreenColour();
    m_varlo.OnOpenJob();
    EXPECT_EQ(m_seams.m_log,
              (std::vector<std::string>{"load", "process 1", "view data", "process data"}));
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(m_workspace.GetScreenColour(), colour);
    // Keeps the check above meaningful: had the start colour already been the Varlo one, an
    // unchanged colour would prove nothing.
    EXPECT_NE(colour, kVarloScreenColour);
}

TEST_F(DrawingVarloTest, OpenJobWhoseLoadFailsLeavesNoSet) {
    // A failed load stops the chain before the lots are processed, and the flag stays 0, so the
    // other Varlo commands still have no set to work on.
    m_seams.m_loads = false;
    m_varlo.OnOpenJob();
    EXPECT_EQ(m_seams.m_log, std::vector<std::string>{"load"});
    EXPECT_EQ(m_logic.m_varloJobFlag, 0);
}

TEST_F(DrawingVarloTest, OpenJobAfterAFailedSaveKeepsTheJobOpen) {
    NewSavedJob("kept");
    // A folder in the job file's place: the save cannot write it.
    const fs::path jobFile = Data() / "kept" / "kept.vlx";
    // The file has to go first, since a folder cannot be created where a regular file of that name
    // exists. The sub-folder keeps the new folder from being empty, so a plain remove cannot clear
    // it out of the way either.
    fs::remove(jobFile);
    fs::create_directories(jobFile / "blocked");
    m_windows.m_calls.clear();
    m_varlo.OnOpenJob();
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_NE(theMapObj(), nullptr);
    // The save comes before the load, so when it fails the subsystem is not called at all.
    EXPECT_TRUE(m_seams.m_log.empty());
    EXPECT_EQ(m_logic.m_varloJobFlag, 0);
    // Closing the windows belongs to leaving a job; as the job stays, its windows must too.
    for (const RecordedWindowCall& call : m_windows.m_calls)
        EXPECT_NE(call.kind, RecordedWindowCall::Kind::CloseAll);
    fs::remove_all(jobFile);
}

}  // namespace

// ---- Import QDLB and SUN ----------------------------------------------------

namespace {

// The MapInfo import and the solar archive as recorded calls.
class RecordingImports : public RecordingSeams, public SolarSeam {
public:
    // The base constructor has already installed the drawing and Varlo seams; this adds the solar
    // one. On destruction the solar seam is cleared first, then the other two.
    RecordingImports() { SetSolar(this); }
    ~RecordingImports() override { SetSolar(nullptr); }
    // Replaces the base's answer, so m_graphicAvailable has no effect in this class.
    bool Available(int) const override { return true; }
    // Logs how many columns the file offered. The first column is chosen even when the answer is
    // Cancel, so a command that looked at the choice instead of the result would label after a
    // cancel.
    bool RunLabelDialog(MifLabelChoice& choice) override {
        m_log.push_back("labels " + std::to_string(choice.columns.size()));
        choice.chosen = {0};
        return m_labels;
    }
    void GenerateExtent() override { m_log.push_back("extent"); }
    void LoadSunFile() override { m_log.push_back("load sun"); }
    void RunSolarDialog() override { m_log.push_back("solar dialog"); }
    bool m_labels = true;
};

}  // namespace

// The folder part is dropped first, then the name is cut at its first dot:
// "/home/surveyor/data.v2/lots.2024.mif" gives "lots.2024.mif" and then "lots", the dot in
// "data.v2" playing no part. A backslash separates folders too. A name that starts with a dot, or
// a path ending in a slash, gives an empty layer name.
TEST(MapInfoLayerName, CutAtTheFileNamesFirstDotAndSafe) {
    const struct {
        const char* path;
        const char* layer;
    } cases[] = {
        {"/home/surveyor/data.v2/lots.mif", "lots"},
        {"/home/surveyor/data.v2/lots.2024.mif", "lots"},
        {"/jobs/Lot Plan.MIF", "Lot Plan"},
        {"lots.mif", "lots"},
        {"c:\\qdlb\\data.v2\\lots.mif", "lots"},
        {"/jobs/.mif", ""},     // no name before the dot
        {"/jobs/..mif", ""},
        {"/jobs/", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MapInfoLayerName(c.path), c.layer) << c.path;
}

class ImportSunTest : public JobCommandsTest {
protected:
    RecordingImports m_seams;
    DrawingCommands m_drawing{m_logic};
};

TEST_F(ImportSunTest, ImportQdlbNamesTheLayerAfterTheFile) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const fs::path folder = fs::temp_directory_path() / ("vlx-qdlb-" + std::to_string(::getpid()));
    fs::create_directories(folder / "data.v2");
    // One column and one point, matched by the single row of the .mid written below, so the first
    // import has nothing to complain about. ROADS.MIF gets the same content but no .mid.
    const std::string mif = "Version 300\nColumns 1\n  Name Char(10)\nData\n\nPoint 1 2\n";
    std::ofstream(folder / "data.v2" / "lots.mif") << mif;
    std::ofstream(folder / "data.v2" / "lots.mid") << "\"A\"\n";
    std::ofstream(folder / "ROADS.MIF") << mif;
    // The new window's view shows the drawing the pair is read into.
    GraphicContainer imported("lots");
    // Declared after the container it shows, so it is destroyed first and does not outlive what it
    // points to.
    RecordingDrawingView view;
    view.ShowDrawing(&imported);
    m_files.m_answers.push_back((folder / "data.v2" / "lots.mif").string());
    m_messages.m_calls.clear();
    m_drawing.OnImportQdlb();
    // The cells come from the point in the file: the container was empty when the command started.
    EXPECT_FALSE(imported.GetCells().empty());
    ASSERT_EQ(m_files.m_requests.size(), 1u);
    EXPECT_EQ(m_files.m_requests[0].filter, "MapInfo Files (*.mif)|*.mif|All Files (*.*)|*.*||");
    EXPECT_EQ(m_seams.m_log, (std::vector<std::string>{"labels 1", "extent"}));
    EXPECT_EQ(m_logic.m_currentLayerName, "lots");
    EXPECT_EQ(m_logic.m_currentContainerKind, 31);
    EXPECT_EQ(m_logic.m_fieldBookMode, 'G');
    std::vector<std::string> titles;
    // Stays 0 if no window opens, which the comparison with kKindDrawing would then report.
    int16_t kind = 0;
    for (const RecordedWindowCall& call : m_windows.m_calls) {
        if (call.kind == RecordedWindowCall::Kind::Title) titles.push_back(call.text);
        if (call.kind == RecordedWindowCall::Kind::Open) kind = call.windowKind;
    }
    EXPECT_EQ(titles, std::vector<std::string>{"lots"});
    EXPECT_EQ(kind, kKindDrawing);
    // Besides showing that the first import was silent, this means that the texts compared further
    // down come from the second one.
    EXPECT_TRUE(m_messages.Texts().empty());

    // Cancel in the Label dialog: imported without labels. The .MIF is
    // found in any case; without a .mid the first object tells.
    m_seams.m_log.clear();
    m_seams.m_labels = false;
    // Asked for in lower case while the file on disk is ROADS.MIF, so on a case-sensitive file
    // system an exact lookup would miss it.
    m_files.m_answers.push_back((folder / "roads.mif").string());
    m_drawing.OnImportQdlb();
    EXPECT_EQ(m_seams.m_log, (std::vector<std::string>{"labels 1", "extent"}));
    // The cancelled label choice is reported first, then the first object that has no .mid row.
    // Neither ends the import, as the extent is still generated.
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"NO Labelling !",
                                                            "Mid File rec not match to Mif Rec !"}));
    fs::remove_all(folder);
}

TEST_F(ImportSunTest, ImportQdlbEndsOnCancelAnUnsafeNameOrAnUnreadableFile) {
    // No answer is queued for the file dialog, which the fake gives back as a cancel.
    m_drawing.OnImportQdlb();  // cancelled
    // Nothing stands before the dot, so the layer name would be empty and the import ends there.
    m_files.m_answers.push_back("/survey/.mif");
    m_drawing.OnImportQdlb();
    // This name would give the layer "gone", but there is no such file. The layer name checked
    // below is still empty, so it is not set until the file has been read.
    m_files.m_answers.push_back("/survey/gone.mif");
    m_drawing.OnImportQdlb();
    EXPECT_TRUE(m_seams.m_log.empty());
    EXPECT_TRUE(m_logic.m_currentLayerName.empty());
    for (const RecordedWindowCall& call : m_windows.m_calls)
        EXPECT_NE(call.kind, RecordedWindowCall::Kind::Open);
}

TEST_F(ImportSunTest, SunNeedsAnOpenJob) {
    m_messages.m_calls.clear();
    OnSun();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Open a job first!"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_TRUE(m_seams.m_log.empty());

    NewSavedJob("sun");
    m_messages.m_calls.clear();
    OnSun();
    EXPECT_TRUE(m_messages.m_calls.empty());
    // The file is loaded before the dialog runs, and the order of the log holds that.
    EXPECT_EQ(m_seams.m_log, (std::vector<std::string>{"load sun", "solar dialog"}));
}

// ---- Query Line and Multiple UPI ----------------------------------------------

namespace {

// Answers for Query Line alone, so enabling Multiple UPI has to come from the other dialog class.
class RecordingToolDialogs : public FrameToolDialogs {
public:
    bool Available(int command) const override { return command == kCmdQueryLine; }
    void RunLineAttributes() override { m_runs->push_back("line attributes"); }
    // Not owned, and null until the test points it at its list; it must be set before the dialog
    // is run. Both recorders share one list, which shows the order of the runs.
    std::vector<std::string>* m_runs = nullptr;
};

class RecordingUpiDialog : public MultipleUpiDialog {
public:
    bool Available() const override { return m_available; }
    void Run(QWidget*) override { m_runs->push_back("upi"); }
    bool m_available = true;
    std::vector<std::string>* m_runs = nullptr;
};

// Runs the map's update for the id and returns the resulting state. A false answer from Update
// fails the test, so an id the map does not handle cannot pass for a greyed one.
bool EnabledIn(const CommandMap& map, int id) {
    CCmdUI ui(id);
    EXPECT_TRUE(map.Update(ui)) << id;
    return ui.m_enabled;
}

}  // namespace

// Each item has its own dialog: setting the UPI dialog enables Multiple
// UPI and leaves Query Line as it was, set or not.
TEST(FrameToolDialogs, GreyedUntilSetThenEachRunsItsDialog) {
    CommandMap map;
    // The map is filled once, before any dialog is set. The changes of state below therefore show
    // that the installed dialog is looked up at each update and not kept from this call.
    MapToolCommands(map, nullptr);
    EXPECT_FALSE(EnabledIn(map, kCmdQueryLine));
    EXPECT_FALSE(EnabledIn(map, kCmdMultipleUpi));

    std::vector<std::string> runs;
    RecordingUpiDialog upi;
    upi.m_runs = &runs;
    SetMultipleUpiDialog(&upi);
    EXPECT_FALSE(EnabledIn(map, kCmdQueryLine));
    EXPECT_TRUE(EnabledIn(map, kCmdMultipleUpi));

    RecordingToolDialogs dialogs;
    dialogs.m_runs = &runs;
    SetFrameToolDialogs(&dialogs);
    EXPECT_TRUE(EnabledIn(map, kCmdQueryLine));
    EXPECT_TRUE(EnabledIn(map, kCmdMultipleUpi));
    EXPECT_TRUE(map.Run(kCmdQueryLine));
    EXPECT_TRUE(map.Run(kCmdMultipleUpi));
    EXPECT_EQ(runs, (std::vector<std::string>{"line attributes", "upi"}));

    // Unavailable (no job): greyed, and a run that slips through does nothing.
    upi.m_available = false;
    EXPECT_TRUE(EnabledIn(map, kCmdQueryLine));
    EXPECT_FALSE(EnabledIn(map, kCmdMultipleUpi));
    // Run directly, past the greyed state: the handler itself has to check that the dialog is
    // available. The list stays at the two earlier runs.
    map.Run(kCmdMultipleUpi);
    EXPECT_EQ(runs.size(), 2u);

    // The dialogs are local, so both global pointers must be cleared before the test ends.
    // Clearing one at a time also shows that removing the UPI dialog leaves Query Line enabled.
    SetMultipleUpiDialog(nullptr);
    EXPECT_TRUE(EnabledIn(map, kCmdQueryLine));
    EXPECT_FALSE(EnabledIn(map, kCmdMultipleUpi));
    SetFrameToolDialogs(nullptr);
    EXPECT_FALSE(EnabledIn(map, kCmdQueryLine));
}

// Open Job with the submission-file utility itself: the set loads and its
// lot is processed; nothing shows after it until the sheets are built.
class VarloOpenJobTest : public JobCommandsTest {
protected:
    // Installs the real utility in place of a recorder, so loading and processing work on files.
    // The destructor takes it out and then closes the set a test may have left loaded.
    VarloOpenJobTest() { SetVarloUtility(&m_utility); }
    ~VarloOpenJobTest() override {
        SetVarloUtility(nullptr);
        m_logic.CloseJob();
    }

    VarloFileSetUtility m_utility;
    VarloCommands m_varlo{m_logic};
};

TEST_F(VarloOpenJobTest, SetLoadsAndProcessesAndASecondOpenJobFreesTheFirst) {
    // Without windows only Open Job is there.
    EXPECT_TRUE(TheVarloUtility().Available(kCmdVarloOpenJob));
    for (int id : {int(kCmdVarloViewData), int(kCmdVarloProcessData), int(kCmdVarloViewGraphic)})
        EXPECT_FALSE(TheVarloUtility().Available(id)) << id;

    const fs::path folder = varlo_set::WriteSmallSet(Data() / "set");
    // The second round starts with the first set still loaded. It must again end with exactly one
    // lot; records left over from round one would make it two.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_files.m_answers = {(folder / "SET.job").string()};
        m_windows.m_calls.clear();
        m_varlo.OnOpenJob();
        EXPECT_EQ(m_logic.m_varloJobFlag, 1);
        EXPECT_EQ(m_workspace.GetJobName(), "SET");
        std::string pane3;
        // Keeps the last text written to pane 3, since earlier status calls are in the same log.
        for (const RecordedFrameCall& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 3) pane3 = call.text;
        EXPECT_EQ(pane3, "SET");
        ASSERT_EQ(m_workspace.GetVarloRecords().Lots().size(), 1u);
        const VarloLot& lot = *m_workspace.GetVarloLotAt(0);
        EXPECT_NEAR(lot.m_calculatedArea, 10000.0, 1e-6);
        EXPECT_EQ(lot.m_coordinateCheck, 1);
        EXPECT_NE(theMapObj()->FindTraverse("1"), nullptr);
        // The utility reports View Data as unavailable here, so the chain ends after the lots and
        // no window may open.
        for (const RecordedWindowCall& call : m_windows.m_calls)
            EXPECT_NE(call.kind, RecordedWindowCall::Kind::Open);
    }
    // Job > New and the other job switches drop the set and its records.
    m_logic.CloseJob();
    EXPECT_TRUE(m_workspace.GetVarloRecords().IsEmpty());
    EXPECT_EQ(theMapObj(), nullptr);
}

// A loaded set is no job: Save, Save As and Backup in its window write
// nothing over the job file of its name, and say why.
TEST_F(VarloOpenJobTest, SaveSaveAsAndBackupOfALoadedSetWriteNothing) {
    // The job deliberately has the same name as the set, so that a save of the loaded set would be
    // aimed at this very job file.
    NewSavedJob("SET");
    // Added after the job was saved, so finding "S1" in the file further down proves that Open Job
    // wrote the job before closing it.
    theMapObj()->AddStation(new Station("S1"));
    const fs::path job = Data() / "SET" / "SET.vlx";
    const fs::path folder = varlo_set::WriteSmallSet(Data() / "SET" / "VARLO");
    m_files.m_answers = {(folder / "SET.job").string()};
    // Open Job saves and closes the job first.
    m_varlo.OnOpenJob();
    ASSERT_EQ(m_logic.m_varloJobFlag, 1);
    ASSERT_EQ(m_workspace.GetJobName(), "SET");
    const std::string saved = ReadAll(job);
    ASSERT_NE(saved.find("S1"), std::string::npos);

    const fs::path drive = Data() / "drive-a";
    fs::create_directories(drive);
    // Points the program's drive A at an empty folder under the test's data, where a backup would
    // become visible.
    setenv("VLXWIN32_DRIVE_A", drive.string().c_str(), 1);
    const std::string why = "The loaded VARLO files are not a job and cannot be saved as one !\n"
                            "Nothing has been saved; " + job.string() + " is unchanged.";
    // Save As must refuse before it proposes a name, so this count may not grow.
    const size_t proposed = m_dialogs.m_proposed.size();
    // Each command starts from the same state, because the one before must have left the set
    // loaded and the job file untouched. Save also has to report its failure as kFailed; for the
    // other two the message and the files tell.
    for (const auto& [name, command] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"save", [&] { EXPECT_EQ(m_commands.OnJobSave(), kFailed); }},
             {"save as", [&] { m_commands.OnJobSaveAs(); }},
             {"backup", [&] { m_commands.OnBackupToDisk('A'); }}}) {
        SCOPED_TRACE(name);
        m_messages.m_calls.clear();
        command();
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{why});
        EXPECT_EQ(ReadAll(job), saved);
        // A refused save must not leave a rescue copy beside the job file either.
        EXPECT_FALSE(fs::exists(Data() / "SET" / "rescue_SET.vlx"));
        EXPECT_EQ(m_logic.m_varloJobFlag, 1);
    }
    unsetenv("VLXWIN32_DRIVE_A");
    EXPECT_EQ(m_dialogs.m_proposed.size(), proposed);
    // Nothing reached the backup drive, and the next check shows that no second job folder was
    // made.
    EXPECT_TRUE(fs::is_empty(drive));
    EXPECT_FALSE(fs::exists(Data() / "SET_1"));
}
