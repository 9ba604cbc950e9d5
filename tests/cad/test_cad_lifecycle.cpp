// The drawing view's levels, overlays, redraw paths and the Level form.

#include <algorithm>

#include "cad/LevelForm.h"
#include "cad_view_fixture.h"
#include "drawing/ContainerFactory.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"

namespace {

// Builds real CCadView objects against fakes for the frame, window port and canvas, and checks
// levels, overlays, redraws and the Level form through what those fakes recorded. The constructor
// installs the workspace, frame and job store as globals. A test then fills the store, calls Make
// to create a view by level name and mode letter, and reads the results from the view, the store
// or the fakes. The form tests skip the view and hand LevelForm the store directly.
class CadLifecycleTest : public ::testing::Test {
protected:
    CadLifecycleTest() {
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
        SetMapObj(&m_store);
        m_workspace.SetScreenColour(kScreenBlack);
    }
    // The view goes first because its teardown still uses the globals, such as the workspace's
    // active view. Left to member destruction, it would go only after this body had cleared them.
    ~CadLifecycleTest() override {
        m_view.reset();
        SetMapObj(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }
    // A view made as the window makes it, on the level the frame chose.
    CCadView& Make(const std::string& name, char mode, int16_t kind = kDrawingWindowSketch) {
        // The frame's choice has to be in place before OnCreate, which picks the level from it.
        m_frame.m_currentLayerName = name;
        m_frame.m_currentContainerKind = kind;
        m_frame.m_fieldBookMode = mode;
        auto canvas = std::make_unique<RecordingCanvas>();
        // Borrowed pointer: the view owns the canvas, so this is good only until the next Make or
        // m_view.reset().
        m_canvas = canvas.get();
        // Assigning here destroys the view of an earlier Make, so a reference that call returned
        // must not be used afterwards.
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
        return *m_view;
    }
    // Later pane 0 texts overwrite earlier ones, and the result is empty if there were none. Calls
    // pile up over several Makes in one test.
    std::string LastPane0() const {
        std::string last;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0) last = call.text;
        return last;
    }
    // A drawing of the job store with a line from (0, 0) to (100, 50).
    GraphicContainer* Drawing(const std::string& name) {
        GraphicContainer* drawing = CreateGraphicContainer(name, kDrawingWindowSketch);
        // The fit tests measure against this extent, 0 to 100 on x.
        drawing->SetExtent(0, 0, 100, 50);
        return drawing;
    }

    FakeMessageService m_messages;
    FakeFrameService m_frame;
    Workspace m_workspace;
    MapObj m_store;
    FakeViewWindowPort m_port;
    RecordingCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
};

TEST_F(CadLifecycleTest, OnCreateAttachesTheChosenLevelByMode) {
    GraphicContainer* sample = Drawing("SAMPLE");
    CCadView& known = Make("SAMPLE", 'G');
    EXPECT_EQ(known.GetGraphicContainer(), sample);
    EXPECT_EQ(LastPane0(), "SAMPLE  Level Loaded.");
    EXPECT_EQ(m_port.m_drawingName, "SAMPLE");

    // Under 'G' a name the store lacks is no failure: a new drawing of that name is put in the
    // store.
    CCadView& unknown = Make("NEWONE", 'G');
    ASSERT_NE(unknown.GetGraphicContainer(), nullptr);
    EXPECT_EQ(unknown.GetGraphicContainer()->GetName(), "NEWONE");
    EXPECT_EQ(m_store.FindGraphicContainer("NEWONE"), unknown.GetGraphicContainer());

    CCadView& made = Make("MADE", 'J');
    ASSERT_NE(made.GetGraphicContainer(), nullptr);
    EXPECT_EQ(LastPane0(), "New Level Created !");

    // 'K' attaches nothing even though SAMPLE exists, yet the view still becomes the active one.
    // Later tests use it to get a view without a drawing.
    CCadView& none = Make("SAMPLE", 'K');
    EXPECT_EQ(none.GetGraphicContainer(), nullptr);
    EXPECT_EQ(m_workspace.GetActiveCadView(), &none);
}

TEST_F(CadLifecycleTest, SecondAttachAddsAnOverlayAndUnknownNamesAreSilent) {
    Drawing("SAMPLE");
    GraphicContainer* other = Drawing("OTHER");
    CCadView& view = Make("SAMPLE", 'G');
    // Counted after Make, so the comparison below shows whether AttachLevel itself created a
    // drawing for the unknown name.
    const size_t drawings = m_store.GetGraphicContainers().size();
    view.AttachLevel("OTHER", kDrawingWindowSketch);
    EXPECT_EQ(view.GetOverlays().at("OTHER"), other);
    EXPECT_EQ(view.GetFlags().overlayCount, 1);
    // Attaching an overlay does not also take it in hand.
    EXPECT_EQ(view.GetOverlayInHand(), nullptr);
    view.AttachLevel("NOSUCH", kDrawingWindowSketch);
    EXPECT_EQ(m_store.GetGraphicContainers().size(), drawings);
    EXPECT_EQ(view.GetOverlays().size(), 1u);
    view.UpdateLayerTitle();
    EXPECT_EQ(m_port.m_title, "SAMPLE, OTHER");
    // Destroyed, the view leaves every drawing in the job store.
    m_view.reset();
    EXPECT_NE(m_store.FindGraphicContainer("SAMPLE"), nullptr);
    EXPECT_NE(m_store.FindGraphicContainer("OTHER"), nullptr);
    EXPECT_EQ(m_workspace.GetActiveCadView(), nullptr);
}

TEST_F(CadLifecycleTest, LabelSettingsFollowTheSurveyClass) {
    struct Row {
        int16_t surveyClass;
        uint8_t rounding;
        uint8_t decimals;
    };
    // A higher class gives coarser labels: class 1 expects rounding 10 with 3 decimals, class 3
    // rounding 60 with 1.
    for (const Row row : {Row{1, 10, 3}, Row{2, 30, 2}, Row{3, 60, 1}}) {
        auto job = std::make_unique<JobInfo>();
        job->SetSurveyClass(row.surveyClass);
        // The job goes in before Make, so each row's view is created under its own survey class.
        m_workspace.SetJobInfo(std::move(job));
        const LabelSettings settings = Make("", 'K').GetLabelSettings();
        EXPECT_EQ(settings.rounding, row.rounding) << row.surveyClass;
        EXPECT_EQ(settings.decimals, row.decimals) << row.surveyClass;
    }
}

TEST_F(CadLifecycleTest, PlotAllFitsTheExtentAndRegenerateKeepsAZoomedWindow) {
    Drawing("SAMPLE");
    CCadView& view = Make("SAMPLE", 'G');
    view.OnPlotAll();
    EXPECT_EQ(view.GetFlags().extents, 1);
    // Bounds rather than equality, since the fitted window may be larger than the extent.
    EXPECT_LE(view.GetViewClipRect().GetLeft(), 0.0);
    EXPECT_GE(view.GetViewClipRect().GetRight(), 100.0);
    EXPECT_EQ(m_workspace.GetActiveCadView(), &view);
    // A zoomed window survives the second Regenerate.
    view.SetWorldWindow(10, 10, 20, 20);
    // Read back instead of assuming 10, because the window is widened on x to suit the client's
    // aspect.
    const double left = view.GetViewClipRect().GetLeft();
    // OnPlotAll has already set the extents flag here. Without that earlier plot, as in the next
    // test, OnRegenerate fits the whole extent instead.
    view.OnRegenerate();
    EXPECT_NEAR(view.GetViewClipRect().GetLeft(), left, 1e-6);
    EXPECT_EQ(LastPane0(), "Display Completed..");
}

TEST_F(CadLifecycleTest, FirstRegenerateShowsTheWholeExtent) {
    Drawing("SAMPLE");
    CCadView& view = Make("SAMPLE", 'G');
    view.OnRegenerate();
    EXPECT_EQ(view.GetFlags().extents, 1);
    EXPECT_LE(view.GetViewClipRect().GetLeft(), 0.0);
    EXPECT_GE(view.GetViewClipRect().GetRight(), 100.0);
}

TEST_F(CadLifecycleTest, RedisplayBeepsWhateverTheSoundFlag) {
    CCadView& view = Make("", 'K');
    view.GetFlags().sound = 0;
    view.Redisplay();
    EXPECT_EQ(m_messages.BeepCount(), 1);
}

TEST_F(CadLifecycleTest, GridLinesAtMultiplesOfTheInterval) {
    CCadView& view = Make("", 'K');
    view.DrawGrid(0x0080ff, -1.0);
    // A negative interval must draw nothing at all.
    EXPECT_TRUE(InkOf(m_canvas->Bitmap()).empty());
    view.SetWorldWindow(-250, -250, 250, 250);
    // Wipes whatever setting the window drew, so the ink counted below is the grid's alone.
    m_canvas->Clear();
    view.DrawGrid(0x0080ff, 100.0);
    // The window widens on x to the client's aspect, so count the verticals
    // inside -250..250 only: -200 to 200.
    int verticals = 0;
    // Verticals are counted over the clip as actually widened, so the expected number follows the
    // client's aspect. The probes stop at 1000 either side, and the clip must stay within that.
    const ClipRect& clip = view.GetViewClipRect();
    for (double x = -1000; x <= 1000; x += 100)
        if (x >= clip.GetLeft() && x <= clip.GetRight()) ++verticals;
    int horizontals = 0;
    for (double y = -1000; y <= 1000; y += 100)
        if (y >= clip.GetBottom() && y <= clip.GetTop()) ++horizontals;
    EXPECT_EQ(InkOf(m_canvas->Bitmap()).size(), static_cast<size_t>(verticals + horizontals));
    // On y the multiples are -200, -100, 0, 100 and 200; 250 is not one. The fixed number also
    // guards the computed count above.
    EXPECT_EQ(horizontals, 5);
}

TEST_F(CadLifecycleTest, TextFactorFromTheScale) {
    // With no drawing to supply a scale, the factor is 1000.
    EXPECT_DOUBLE_EQ(Make("", 'K').GetTextFactor(), 1000.0);
    Drawing("SAMPLE")->SetScale(500);
    EXPECT_DOUBLE_EQ(Make("SAMPLE", 'G').GetTextFactor(), 0.005);
}

// ---- The Level form

TEST_F(CadLifecycleTest, LevelFormByMode) {
    Drawing("SAMPLE");
    CreateGraphicContainer("PLAN1", kDrawingWindowPlan);
    // A deleted drawing must stay out of the lists, so only SAMPLE is expected below.
    Drawing("GONE")->SetStatus(kContainerDeleted);
    struct Row {
        char mode;
        const char* caption;
        bool open, remove, readOnly;
    };
    for (const Row row : {Row{'.', "Remove Overlay", false, true, true},
                          Row{'3', "Delete Overlay", false, true, true},
                          Row{'F', "Add Overlay", true, false, false}, Row{'G', "Level", true, false, false},
                          Row{'P', "Select Current Read / Write Overlay", true, false, true},
                          Row{'x', "Level", true, true, false}}) {
        LevelForm form;
        form.m_mode = row.mode;
        form.m_levelName = "SAMPLE";
        OverlayMap overlays;
        form.Open(&m_store, &overlays);
        EXPECT_EQ(form.m_caption, row.caption) << row.mode;
        EXPECT_EQ(form.m_openEnabled, row.open) << row.mode;
        EXPECT_EQ(form.m_removeEnabled, row.remove) << row.mode;
        EXPECT_EQ(form.m_editReadOnly, row.readOnly) << row.mode;
        // These two modes list the overlay map, which is empty here. '3' also removes, but lists
        // the store's drawings.
        const bool fromOverlays = row.mode == '.' || row.mode == 'P';
        EXPECT_EQ(form.m_mapList.empty(), fromOverlays) << row.mode;
        if (!fromOverlays) {
            EXPECT_EQ(form.m_mapList, std::vector<std::string>{"SAMPLE"});
            EXPECT_EQ(form.m_planList, std::vector<std::string>{"PLAN1"});
        }
    }
}

TEST_F(CadLifecycleTest, LevelFormOpenAndRemove) {
    LevelForm form;
    form.m_mode = 'G';
    // The overlay map may be null.
    form.Open(&m_store, nullptr);
    EXPECT_TRUE(form.m_editFocused);
    // Blanks count as no name: OnOpen refuses and beeps once.
    form.m_edit = "  ";
    EXPECT_FALSE(form.OnOpen());
    EXPECT_EQ(m_messages.BeepCount(), 1);
    form.SelectPlan("PLAN1");
    EXPECT_EQ(form.m_kind, kDrawingWindowPlan);
    // Surrounding spaces are trimmed before the name is stored, so " PLAN1 " comes back as
    // "PLAN1".
    form.m_edit = " PLAN1 ";
    EXPECT_TRUE(form.OnOpen());
    EXPECT_EQ(form.m_levelName, "PLAN1");
    EXPECT_EQ(form.m_mode, 'G');
    EXPECT_FALSE(form.EnterGoesToRemove());

    LevelForm remove;
    remove.m_mode = '.';
    remove.m_levelName = "A";
    remove.Open(&m_store, nullptr);
    EXPECT_TRUE(remove.EnterGoesToRemove());
    // The preset level name "A" is not enough to remove in this mode; OnRemove refuses until
    // SelectMap has named an overlay.
    EXPECT_FALSE(remove.OnRemove());
    remove.SelectMap("OV");
    EXPECT_EQ(remove.m_kind, kDrawingWindowSketch);
    EXPECT_TRUE(remove.OnRemove());
    EXPECT_EQ(remove.m_levelName, "OV");
    EXPECT_EQ(remove.m_mode, '.');

    LevelForm activate;
    activate.m_mode = 'P';
    activate.m_levelName = "SAMPLE";
    activate.Open(&m_store, nullptr);
    // In mode 'P' the incoming level name is already in the edit when the form opens.
    EXPECT_EQ(activate.m_edit, "SAMPLE");
}

}  // namespace
