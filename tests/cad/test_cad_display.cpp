// The drawing view's display commands, option dialogs' forms and imports of
// the job's lots and traverses, on a recording canvas.

#include <cmath>
#include <functional>
#include <set>

#include "cad/DisplayForms.h"
#include "cad_view_fixture.h"
#include "compute/Traverse.h"
#include "compute/lot_job_builder.h"
#include "drawing/ContainerFactory.h"
#include "drawing/Linear.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/SurveyLimits.h"
#include "support/DrawingBuilder.h"
#include "support/ScriptedDrawingView.h"
#include "support/TempFolder.h"
#include "support/TempPaths.h"

namespace {

// Dialog answers the test gives: each runs on the form and says OK (true)
// or Cancel; none set cancels.
class ScriptedDisplayDialogs : public DisplayDialogs {
public:
    // The object serves as the display dialogs for as long as it lives. It is the fixture's last
    // member, so it is destroyed first of them, after the destructor body has already reset the
    // view.
    ScriptedDisplayDialogs() { SetDisplayDialogs(this); }
    ~ScriptedDisplayDialogs() override { SetDisplayDialogs(nullptr); }

    bool RunExtent(ExtentForm& form) override { return Run(extent, form); }
    bool RunShowObj(ShowObjForm& form) override { return Run(showObj, form); }
    bool RunTextScale(TextScaleForm& form) override { return Run(textScale, form); }
    bool RunGridSize(GridSizeForm& form) override { return Run(gridSize, form); }
    bool RunPenOption(PenOptionForm& form) override { return Run(penOption, form); }

    std::function<bool(ExtentForm&)> extent;
    std::function<bool(ShowObjForm&)> showObj;
    std::function<bool(TextScaleForm&)> textScale;
    std::function<bool(GridSizeForm&)> gridSize;
    std::function<bool(PenOptionForm&)> penOption;
    // Counts the dialogs asked for, answered or not, so a test can tell a cancelled dialog from
    // one that was not opened.
    int shown = 0;

private:
    template <class F, class Form>
    bool Run(F& answer, Form& form) {
        ++shown;
        return answer ? answer(form) : false;
    }
};

// The status texts of pane 0, in order.
std::vector<std::string> Pane0Of(const FakeFrameService& frame) {
    std::vector<std::string> texts;
    for (const RecordedFrameCall& call : frame.m_calls)
        if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0) texts.push_back(call.text);
    return texts;
}

// Puts a view on a RecordingCanvas, so the tests look at painter calls instead of pixels. The view
// owns the canvas; m_canvas is a plain pointer into it and is valid only as long as m_view is.
class CadDisplayTest : public ::testing::Test {
protected:
    CadDisplayTest() {
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
        SetMapObj(&m_store);
        SetOutputDevice(nullptr);
        m_workspace.SetScreenColour(kScreenBlack);
        // 200 x 100 has the same 2 : 1 shape as the extent that Show sets, so a fitted window
        // comes out as the extent itself and is not widened on one axis.
        m_port.m_clientWidth = 200;
        m_port.m_clientHeight = 100;
        auto canvas = std::make_unique<RecordingCanvas>();
        m_canvas = canvas.get();
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
    }
    ~CadDisplayTest() override {
        // The view goes first, while the workspace and the services it may still use are in place.
        m_view.reset();
        SetOutputDevice(nullptr);
        SetMapObj(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }
    // A drawing of the job store shown in the view, extent 0..100 x 0..50,
    // with a line across it.
    GraphicContainer& Show() {
        GraphicContainer* drawing = CreateGraphicContainer("SAMPLE", kDrawingWindowSketch);
        drawing->SetExtent(0, 0, 100, 50);
        DrawingBuilder build(*drawing);
        build.Line({build.Point(10, 10), build.Point(90, 40)});
        m_view->SetGraphicContainer(drawing);
        return *drawing;
    }
    ViewWindow Shown() const {
        // Reads the window from the transform that places points on the canvas. GetWorldWindow
        // gives the view's own record of it, and the extent test checks the two separately.
        const ViewTransform& t = *m_view->GetViewTransform();
        return {t.GetWindowXMin(), t.GetWindowYMin(), t.GetWindowXMax(), t.GetWindowYMax()};
    }
    // Looks at the bitmap alone; ink put only on the window is not counted.
    size_t Ink() const { return InkOf(m_canvas->Bitmap()).size(); }
    std::vector<std::string> Pane0() const { return Pane0Of(m_frame); }

    FakeMessageService m_messages;
    FakeFrameService m_frame;
    Workspace m_workspace;
    MapObj m_store;
    FakeViewWindowPort m_port;
    RecordingCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
    ScriptedDisplayDialogs m_dialogs;
};

void ExpectWindow(const ViewWindow& got, const ViewWindow& want) {
    // The edges come back out of a computed transform, so they are compared within 1e-6 and not
    // exactly.
    EXPECT_NEAR(got.xMin, want.xMin, 1e-6);
    EXPECT_NEAR(got.yMin, want.yMin, 1e-6);
    EXPECT_NEAR(got.xMax, want.xMax, 1e-6);
    EXPECT_NEAR(got.yMax, want.yMax, 1e-6);
}

// ---- Zoom, previous view ---------------------------------------------------------------

TEST_F(CadDisplayTest, ZoomFactorsWidenAroundTheSameCentre) {
    Show();
    // Each edge moves out by the factor times the size. With 0.2 a width of 100 gives 20 on the
    // left and right and a height of 50 gives 10 below and above, so 0..100 x 0..50 becomes
    // -20..120 x -10..60. A negative factor moves the edges inwards.
    const std::pair<double, ViewWindow> cases[] = {
        {0.2, {-20, -10, 120, 60}},    // Zoom 2X: 140 x 70
        {0.4, {-40, -20, 140, 70}},    // 4X: 180 x 90
        {0.8, {-80, -40, 180, 90}},    // 8X: 260 x 130
        {-0.2, {20, 10, 80, 40}},      // keypad plus narrows
    };
    for (const auto& [factor, want] : cases) {
        // Fits the whole drawing again first, as a zoom starts from the window shown and the
        // factors would otherwise build on each other.
        m_view->OnPlotAll();
        ExpectWindow(Shown(), {0, 0, 100, 50});
        m_view->ZoomByFactor(factor);
        SCOPED_TRACE(factor);
        ExpectWindow(Shown(), want);
    }
    EXPECT_EQ(Pane0().back(), "Display Completed..");
}

TEST_F(CadDisplayTest, PrevViewTwiceReturnsToTheWindowBeforeTheFirstPress) {
    Show();
    m_view->OnPrevView();
    EXPECT_TRUE(Pane0().empty()) << "no window was shown before";
    m_view->OnPlotAll();
    m_view->ZoomByFactor(0.2);
    const ViewWindow zoomed = Shown();
    // The command exchanges the shown window with the one kept from before; it does not walk back
    // through a list. The first press therefore gives the whole drawing and the second the zoomed
    // window again.
    m_view->OnPrevView();
    ExpectWindow(Shown(), {0, 0, 100, 50});
    m_view->OnPrevView();
    ExpectWindow(Shown(), zoomed);
}

// ---- Grid -----------------------------------------------------------------------------

TEST_F(CadDisplayTest, GridIntervalsOfHundredOverMinus250To250) {
    // A square client for the square extent of 500 x 500, so that fitting adds no strip at the
    // sides in which further grid lines could fall.
    m_port.m_clientWidth = 200;
    m_port.m_clientHeight = 200;
    GraphicContainer* drawing = CreateGraphicContainer("GRID", kDrawingWindowSketch);
    drawing->SetExtent(-250, -250, 250, 250);
    m_view->SetGraphicContainer(drawing);
    double shownInterval = 0.0;
    std::string shownEdit;
    // Notes what the dialog opened with before typing over it, as the form's own fields have
    // changed by the time the checks run.
    m_dialogs.gridSize = [&](GridSizeForm& form) {
        shownInterval = form.m_interval;
        shownEdit = form.m_edit;
        form.m_edit = "100";
        return form.Ok();
    };
    m_canvas->Clear();
    m_view->EditGridInterval();
    // An interval of -1 means that no grid is set; the box then proposes 1000.0 in place of the
    // -1.
    EXPECT_EQ(shownInterval, -1.0);
    EXPECT_EQ(shownEdit, "1000.0");
    EXPECT_EQ(m_view->GetGridInterval(), 100.0);
    // A vertical grid line has the same x at both ends. The drawing has no features of its own, so
    // such a line can only come from the grid, and the set makes the order and repeats of the
    // lines irrelevant.
    std::set<int32_t> vertical;
    for (const PainterCall& call : InkOf(m_canvas->Bitmap()))
        if (call.kind == PainterCall::Kind::Line &&
            call.points[0].x == call.points[1].x)
            vertical.insert(call.points[0].x);
    std::set<int32_t> want;
    // The multiples of 100 strictly inside -250..250. Their pixels come from the view's own
    // conversion, so rounding is the same on both sides of the comparison.
    for (double x : {-200.0, -100.0, 0.0, 100.0, 200.0}) {
        PainterPoint p;
        m_view->WorldToScreen(x, 0.0, p);
        want.insert(p.x);
    }
    EXPECT_EQ(vertical, want);
}

TEST_F(CadDisplayTest, GridDialogCancelledKeepsTheInterval) {
    Show();
    // No answer is scripted for the grid dialog, so it is cancelled. The count shows that it did
    // open, and the empty pane that nothing was displayed again.
    m_view->EditGridInterval();
    EXPECT_EQ(m_dialogs.shown, 1);
    EXPECT_EQ(m_view->GetGridInterval(), -1.0);
    EXPECT_TRUE(Pane0().empty());
}

// ---- View Option ------------------------------------------------------------------------

TEST_F(CadDisplayTest, ViewOptionWritesTheFourSwitchesAndSilencesTheView) {
    GraphicContainer& drawing = Show();
    drawing.Show().tables = 1;
    std::array<uint8_t, kShowFlagCount> shown{};
    m_dialogs.showObj = [&](ShowObjForm& form) {
        shown = form.m_flags;
        // The boxes stand for points, lines, texts and geometry. Tables lies between texts and
        // geometry in the flags and has no box, so it stays 1. Sound has no box either, but lies
        // among the later flags that Ok clears, so it goes from 1 to 0.
        form.m_boxes = {false, true, false, true};
        form.Ok();
        return true;
    };
    // One beep beforehand proves that the view does sound, without which the silence checked at
    // the end would mean nothing.
    m_view->Beep();
    EXPECT_EQ(m_messages.BeepCount(), 1);
    m_view->OnViewOption();
    EXPECT_EQ(shown[kShowPoints], 1);
    EXPECT_EQ(shown[kShowSound], 1);
    const Visibility& now = drawing.Show();
    EXPECT_EQ(now.points, 0);
    EXPECT_EQ(now.lines, 1);
    EXPECT_EQ(now.texts, 0);
    EXPECT_EQ(now.tables, 1) << "the fourth flag is not the dialog's";
    EXPECT_EQ(now.geometry, 1);
    EXPECT_EQ(m_view->GetFlags().sound, 0);
    const int beeps = m_messages.BeepCount();
    m_view->Beep();
    EXPECT_EQ(m_messages.BeepCount(), beeps) << "no beep after View Option";
    EXPECT_EQ(Pane0().back(), "Display Completed..") << "regenerated";
}

// ---- Extent, Generate Extent --------------------------------------------------------------

TEST_F(CadDisplayTest, ExtentShowsNothingUntilRegenerate) {
    GraphicContainer& drawing = Show();
    m_view->OnPlotAll();
    // Takes a copy of the form as it was opened, to be checked after OnExtent has returned.
    ExtentForm opened;
    m_dialogs.extent = [&](ExtentForm& form) {
        opened = form;
        // The order is left, bottom, right, top. The empty bottom keeps its 0, and the result,
        // -50..150 x 0..100, again has the client's 2 : 1 shape, so it is shown without widening.
        form.m_edits = {"-50", "", "150", "100"};
        form.Ok();
        return true;
    };
    // Clears the earlier drawing's ink, so that the count of 0 below speaks for OnExtent alone.
    m_canvas->Clear();
    m_view->OnExtent();
    EXPECT_EQ(opened.m_edits[2], "100.00");
    double x1, y1, x2, y2;
    drawing.GetExtent(x1, y1, x2, y2);
    EXPECT_EQ((ViewWindow{x1, y1, x2, y2}), (ViewWindow{-50, 0, 150, 100}));
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{-50, 0, 150, 100}));
    ExpectWindow(Shown(), {-50, 0, 150, 100});
    EXPECT_EQ(Ink(), 0u) << "empty until Regenerate";
    m_view->OnRegenerate();
    EXPECT_GT(Ink(), 0u);
}

TEST_F(CadDisplayTest, ExtentOfNoWidthKeepsTheWindowShownAndRegenerateDraws) {
    Show();
    m_view->OnPlotAll();
    const ViewWindow before = Shown();
    // The first set has its right edge on the left one (40 and 40), the second has them reversed
    // (90 and 10).
    for (const auto& edits : {std::array<std::string, 4>{"40", "0", "40", "50"},
                              std::array<std::string, 4>{"90", "0", "10", "50"}}) {
        m_dialogs.extent = [&](ExtentForm& form) {
            form.m_edits = edits;
            form.Ok();
            return true;
        };
        m_view->OnExtent();
        ExpectWindow(Shown(), before);
        // A tolerance worked out from a window of width 0 could be infinite or not a number, and
        // one from a reversed window negative; the two checks rule out all three.
        EXPECT_TRUE(std::isfinite(m_view->GetPickTolerance()));
        EXPECT_GT(m_view->GetPickTolerance(), 0.0);
        m_canvas->Clear();
        m_view->OnRegenerate();
        EXPECT_GT(Ink(), 0u);
    }
}

TEST_F(CadDisplayTest, GenerateExtentTakesPointsAndTextsWidenedTwentyInY) {
    struct Case {
        std::vector<std::pair<double, double>> points;
        std::vector<std::pair<double, double>> texts;
        ViewWindow want;
    };
    // The margin of 20 applies to y alone: points at y 200 and 250 give 180..270, while x stays
    // 100..300. The last two rows mark the limit of a survey coordinate: -1e7 - 1 is left out,
    // which leaves one point and a window of no width, while -1e7 and 1e7 themselves still count.
    const Case cases[] = {
        {{{100, 200}, {300, 250}}, {}, {100, 180, 300, 270}},
        {{{100, 200}}, {{50, 400}}, {50, 180, 100, 420}},
        {{}, {{10, 10}, {20, 30}}, {10, -10, 20, 50}},
        // A point or text no survey holds (typed before such numbers were
        // refused) stays out, so the job's own features fill the window.
        {{{100, 200}, {1e20, 200}, {300, 250}}, {{200, -99999999999999999999.0}}, {100, 180, 300, 270}},
        {{{100, 200}, {300, -1e7 - 1}}, {}, {100, 180, 100, 220}},
        {{{100, 200}, {-1e7, 1e7}}, {}, {-1e7, 180, 100, 1e7 + 20}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case a drawing name of its own, so no case adds to the features
        // of the one before.
        GraphicContainer* drawing = CreateGraphicContainer("G" + std::to_string(n++), kDrawingWindowSketch);
        DrawingBuilder build(*drawing);
        for (const auto& [x, y] : c.points) build.Point(x, y);
        // A text reaches as far as its box, not only its insertion point;
        // the box of a text no survey holds stays out with it.
        ViewWindow want = c.want;
        for (const auto& [x, y] : c.texts)
            for (const WorldPoint& corner : build.Text("T", x, y)->GetBox()) {
                // One coordinate out of range drops the corner whole, so the good x of 200 in the
                // fourth row does not widen the window either.
                if (!IsSurveyCoordinate(corner.x) || !IsSurveyCoordinate(corner.y)) continue;
                want.xMin = std::min(want.xMin, corner.x);
                want.xMax = std::max(want.xMax, corner.x);
                want.yMin = std::min(want.yMin, corner.y - 20.0);
                want.yMax = std::max(want.yMax, corner.y + 20.0);
            }
        m_view->SetGraphicContainer(drawing);
        m_view->OnGenerateExtent();
        double x1, y1, x2, y2;
        drawing->GetExtent(x1, y1, x2, y2);
        EXPECT_EQ((ViewWindow{x1, y1, x2, y2}), want);
        EXPECT_EQ(m_view->GetWorldWindow(), want);
        // Checked against the table's own right edge, which does not depend on the boxes measured
        // above.
        if (!c.texts.empty()) {
            EXPECT_GT(x2, c.want.xMax - 1e-9);
        }
    }
}

// ---- Scale and Apply Scalling -------------------------------------------------------------

TEST_F(CadDisplayTest, ScaleChangesOnlyWhatTheDialogChanged) {
    // The typed text and the box are the dialog's answer; scale, flag and plotted are what must
    // follow from it. A drawing is fitted again for a changed scale only: in the second row 1000
    // stays 1000, and the flag changes without a new display.
    struct Case {
        const char* typed;
        bool apply;
        uint16_t scale;
        uint8_t flag;
        bool plotted;
    };
    const Case cases[] = {
        {"500", false, 500, 0, true},    // a new scale: the drawing is fitted again
        {"1000", true, 1000, 1, false},  // the flag alone
        {"500", true, 500, 1, true},
    };
    for (const Case& c : cases) {
        GraphicContainer& drawing = Show();
        drawing.SetScale(1000);
        // Fitting the whole drawing sets this flag to 1, so it is cleared first and serves below
        // as the sign that the drawing was plotted.
        m_view->GetFlags().extents = 0;
        m_dialogs.textScale = [&](TextScaleForm& form) {
            EXPECT_EQ(form.m_edit, "1000");
            form.m_edit = c.typed;
            form.m_applyBox = c.apply;
            return form.Ok();
        };
        m_view->OnScale();
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(drawing.GetScale(), c.scale);
        EXPECT_EQ(drawing.GetDistanceScaling(), c.flag);
        EXPECT_EQ(m_view->GetFlags().extents, c.plotted ? 1 : 0);
    }
}

TEST_F(CadDisplayTest, ApplyScalingToggles) {
    GraphicContainer& drawing = Show();
    m_view->OnApplyScaling();
    EXPECT_EQ(drawing.GetDistanceScaling(), 1);
    m_view->OnApplyScaling();
    EXPECT_EQ(drawing.GetDistanceScaling(), 0);
}

// ---- Units, tolerance, snap grid -----------------------------------------------------------

TEST_F(CadDisplayTest, UnitCommandsSetTheDrawingsUnitAndAreIgnoredWithoutOne) {
    m_view->OnUnit(2);  // no drawing: nothing happens
    GraphicContainer& drawing = Show();
    // The unit is passed on unchanged. As the three values differ, each check would notice if the
    // call before it had left its value in place.
    for (int16_t unit : {2, 1, 0}) {
        m_view->OnUnit(unit);
        EXPECT_EQ(drawing.GetLengthUnit(), unit);
    }
}

TEST_F(CadDisplayTest, ToleranceUntilTheNextWindow) {
    Show();
    m_view->OnPlotAll();
    const double computed = m_view->GetPickTolerance();
    // Until typed distances are asked in the window, the input answers at
    // once and the tolerance stays.
    m_view->OnTolerance();
    EXPECT_EQ(m_view->GetPickTolerance(), computed);
    // A tolerance set by hand lasts until the next regeneration, which works it out again from the
    // window; 7.5 is there to differ from the computed value.
    m_view->SetPickTolerance(7.5);
    m_view->OnRegenerate();
    EXPECT_EQ(m_view->GetPickTolerance(), computed);
}

TEST_F(CadDisplayTest, SnapGridAsksTheGridFirstAndRepeatsLinesWhileTheyAreMade) {
    GraphicContainer& drawing = Show();
    // Show has already put a line in the drawing, so the checks count from here and not from 0.
    const size_t before = InventoryOf(drawing).lines.size();
    // No grid: the dialog first; cancelled, nothing is drawn.
    m_view->OnSnapGrid();
    EXPECT_EQ(m_dialogs.shown, 1);
    EXPECT_EQ(InventoryOf(drawing).lines.size(), before);

    // With an interval above 0 the command goes straight to the picks.
    m_view->SetGridInterval(10.0);
    // The picks of the scripted view: two lines, then Esc.
    {
        // Active for its life.
        ScriptedDrawingView picks;
        picks.ShowDrawing(&drawing);
        picks.m_gridInterval = 10.0;
        // A leading 1 is a point and a leading 0 the end of input. Two points and a 0 make the
        // first line, the next two points and a 0 the second; the final 0 comes before any point,
        // so no line is made and the repetition stops.
        picks.m_script = {{1, 11, 12}, {1, 29, 12}, {0}, {1, 50, 50}, {1, 50, 71}, {0}, {0}};
        m_view->OnSnapGrid();
        EXPECT_TRUE(picks.m_script.empty());
    }
    EXPECT_EQ(m_dialogs.shown, 1) << "an interval above 0 opens no dialog";
    EXPECT_EQ(InventoryOf(drawing).lines.size(), before + 2);
}

// ---- Pen Option --------------------------------------------------------------------------

TEST_F(CadDisplayTest, PenOptionCancelLeavesTheTableAndOkWritesIt) {
    // Sends the settings file to a temporary place, so the checks for its existence start from
    // none and leave real settings alone.
    ScopedTempPaths paths;
    m_workspace.SetJobInfo(std::make_unique<JobInfo>());
    m_workspace.SetPen(1, 1, 3);
    // Reads all 24 x 9 = 216 pens through the workspace, so that one changed entry anywhere would
    // show.
    const auto table = [this] {
        std::vector<int16_t> pens;
        for (int colour = 0; colour < 24; ++colour)
            for (int size = 0; size < 9; ++size) pens.push_back(m_workspace.GetPen(colour, size));
        return pens;
    };
    const std::vector<int16_t> before = table();
    // The form's table is altered before the cancel, which shows that the form works on a copy and
    // that the workspace takes it over only after OK.
    m_dialogs.penOption = [](PenOptionForm& form) {
        form.AllNotSet();
        return false;
    };
    m_view->OnPenOption();
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(std::filesystem::exists(ThePaths().SettingsFile())) << "Cancel writes no settings";
    m_dialogs.penOption = [](PenOptionForm& form) {
        EXPECT_EQ(form.m_table[1][1], 3);
        // Row 10 is colour 1, size 1, as a row number is colour * 9 + size. That is the entry set
        // to 3 above, and Set puts 5 in its place.
        form.SelectRow(10);
        form.m_penChoice = 5;
        return form.Set();
    };
    m_view->OnPenOption();
    EXPECT_EQ(m_workspace.GetPen(1, 1), 5);
    EXPECT_TRUE(std::filesystem::exists(ThePaths().SettingsFile()));
}

// ---- The forms ---------------------------------------------------------------------------

TEST(DisplayForms, ShowObjOkKeepsTheFourthFlagAndClearsTheFurtherOnes) {
    ShowObjForm form;
    // The 7 is neither 0 nor 1, so the check after Ok can tell a flag that was kept from one that
    // was rewritten. The four boxes open from the flags at 0, 1, 2 and 4.
    form.m_flags = {1, 0, 1, 7, 1, 1, 1, 1, 1, 1};
    form.Open();
    EXPECT_EQ(form.m_boxes, (std::array<bool, 4>{true, false, true, true}));
    form.m_boxes = {true, true, true, true};
    form.Ok();
    EXPECT_EQ(form.m_flags, (std::array<uint8_t, kShowFlagCount>{1, 1, 1, 7, 1, 0, 0, 0, 0, 0}));
}

TEST(DisplayForms, ExtentTakesTypedValuesUncheckedAndKeepsEmptyOnes) {
    ExtentForm form;
    // Right is less than left and top less than bottom: neither Open nor Ok puts the edges in
    // order.
    form.m_left = 5;
    form.m_bottom = 6;
    form.m_right = 1;
    form.m_top = 2;
    form.Open();
    EXPECT_EQ(form.m_edits, (std::array<std::string, 4>{"5.00", "6.00", "1.00", "2.00"}));
    // Empty boxes keep the 5 and the 2, the blanks round the 7 are ignored, and a negative value
    // is taken.
    form.m_edits = {"", " 7 ", "-3.5", ""};
    EXPECT_TRUE(form.Ok());
    EXPECT_EQ(form.m_left, 5);
    EXPECT_EQ(form.m_bottom, 7);
    EXPECT_EQ(form.m_right, -3.5);
    EXPECT_EQ(form.m_top, 2);
    // Text that is no number is refused on its box; nothing is taken.
    FakeMessageService messages;
    // The valid "1" stands before the faulty box and must still not be stored, so the boxes are
    // all read before the first field is written. m_refused is the index of the box, here 1 for
    // the bottom.
    form.m_edits = {"1", "abc", "2", "3"};
    EXPECT_FALSE(form.Ok());
    EXPECT_EQ(form.m_refused, 1);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Invalid Coordinate !"});
    EXPECT_EQ(form.m_left, 5);
    EXPECT_EQ(form.m_bottom, 7);
}

TEST(DisplayForms, TextScaleRefusesZeroWithABeepAndEmptySilently) {
    // Declaring the fake is enough for the forms' messages and beeps to reach it; no
    // SetMessageService call follows.
    FakeMessageService messages;
    struct Case {
        const char* typed;
        bool ok;
        int beeps;
        uint16_t scale;
    };
    // 70000 does not fit the uint16_t scale, where it would wrap to 4464, so it is refused like 0.
    // Each refusal keeps the old 1000.
    const Case cases[] = {
        {"", false, 0, 1000}, {"0", false, 1, 1000}, {"70000", false, 1, 1000},
        {"-5", false, 0, 1000}, {"500", true, 0, 500},  // "-5" is told, not beeped
    };
    for (const Case& c : cases) {
        TextScaleForm form;
        form.m_scale = 1000;
        form.Open();
        EXPECT_EQ(form.m_edit, "1000");
        form.m_edit = c.typed;
        // Ticked in each case, so that m_applyScaling staying 0 shows that a refusal stores the
        // box no more than the scale.
        form.m_applyBox = true;
        // The fake goes on counting over the cases, so the difference is compared and not the
        // total.
        const int before = messages.BeepCount();
        EXPECT_EQ(form.Ok(), c.ok) << c.typed;
        EXPECT_EQ(messages.BeepCount() - before, c.beeps) << c.typed;
        EXPECT_EQ(form.m_scale, c.scale) << c.typed;
        EXPECT_EQ(form.m_applyScaling, c.ok ? 1 : 0) << c.typed;
    }
}

TEST(DisplayForms, GridSizeOffStoresMinusOneAndNoIntervalShowsThousand) {
    struct Case {
        double interval;
        const char* shown;
        const char* typed;
        bool on;
        bool ok;
        double stored;
    };
    // With the switch off, a valid 250 is not stored and the interval becomes -1. The number is
    // checked even then: "-10" is refused with the switch off and the old 50.0 stays.
    const Case cases[] = {
        {0.0, "1000.0", "250", false, true, -1.0}, {-1.0, "1000.0", "25.5", true, true, 25.5},
        {50.0, "50.0", "0", true, false, 50.0},   {50.0, "50.0", "", true, false, 50.0},
        {50.0, "50.0", "-10", false, false, 50.0},
    };
    for (const Case& c : cases) {
        GridSizeForm form;
        form.m_interval = c.interval;
        form.Open();
        EXPECT_EQ(form.m_edit, c.shown);
        // Open turns the switch on whatever the interval is, even for the stored -1 that means no
        // grid.
        EXPECT_TRUE(form.m_on);
        form.m_edit = c.typed;
        form.m_on = c.on;
        EXPECT_EQ(form.Ok(), c.ok) << c.typed;
        EXPECT_EQ(form.m_interval, c.stored) << c.typed;
    }
}

TEST(DisplayForms, PenListRowsSelectionAndSet) {
    FakeMessageService messages;
    PenOptionForm form;
    // The first index is the colour and the second the size, so these entries are the rows 10, 18,
    // 19 and 27. 13 and -4 are pens outside the list of choices.
    form.m_table[1][1] = 2;
    form.m_table[2][0] = 13;
    form.m_table[2][1] = -4;
    form.m_table[3][0] = 6;
    const std::vector<std::string> rows = form.Rows();
    ASSERT_EQ(rows.size(), 216u);
    EXPECT_EQ(rows[0], "BLACK           <1.0       NOT SET        ");
    EXPECT_EQ(rows[10], "DARK RED        2.0        RED            ");
    // The colour takes 16 characters and the size 11, so the pen's name starts at 27.
    EXPECT_EQ(rows[18].substr(27), "BLACK          ") << "13 lists as BLACK";
    EXPECT_EQ(rows[19].substr(27), "BLACK          ");
    EXPECT_EQ(rows[27].substr(27), "RED VIOLET     ");

    // Set needs both a selected row and a chosen pen; without a row it beeps and changes nothing.
    EXPECT_FALSE(form.Set()) << "no row yet";
    EXPECT_EQ(messages.BeepCount(), 1);
    form.SelectRow(10);
    EXPECT_EQ(form.m_colour, 1);
    EXPECT_EQ(form.m_size, 1);
    EXPECT_EQ(form.m_colourBox, "DARK RED");
    EXPECT_EQ(form.m_sizeBox, "2.0");
    EXPECT_EQ(form.m_penChoice, 2);
    // The list shows this row as BLACK, but the choice stays empty and does not fall on BLACK's
    // entry. Set therefore refuses, and the 13 is not replaced until a pen is really chosen.
    form.SelectRow(18);
    EXPECT_EQ(form.m_penChoice, -1) << "13 selects nothing";
    EXPECT_FALSE(form.Set()) << "no pen chosen";
    EXPECT_EQ(form.m_table[2][0], 13);
    form.m_penChoice = 12;
    EXPECT_TRUE(form.Set());
    EXPECT_EQ(form.m_table[2][0], 12);
    form.AllBlack();
    // Checks the last cell of the table, colour 23 and size 8; BLACK is pen 1 and NOT SET pen 0.
    EXPECT_EQ(form.m_table[23][8], 1);
    form.AllNotSet();
    EXPECT_EQ(form.m_table[0][0], 0);
    EXPECT_EQ(PenOptionForm::PenChoices()[10], "MAGENTA");
}

TEST(DisplayForms, LotRangeNamesTheEmptyBoxAndCutsTheSaveAsName) {
    FakeMessageService messages;
    // The form leaves the accepted file name in the workspace, so there must be one. It is a local
    // and has to be taken out again before the test returns.
    Workspace workspace;
    SetWorkspace(&workspace);
    LotRangeForm form;
    LotRangeForm::Field focus{};
    // Both boxes are empty, but one call names one box: the lots come first, and the file name is
    // reached only once they are filled.
    EXPECT_FALSE(form.Ok(focus));
    EXPECT_EQ(focus, LotRangeForm::Field::Lots);
    form.m_lots = "3-5,9";
    EXPECT_FALSE(form.Ok(focus));
    EXPECT_EQ(focus, LotRangeForm::Field::SaveAs);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"No Lot Defined !", "No File Name Defined !"}));
    // 150 characters are accepted and stored as the first 99; a name that is too long is no
    // refusal.
    form.m_saveAs = std::string(150, 'A');
    EXPECT_TRUE(form.Ok(focus));
    EXPECT_EQ(workspace.GetLastOutputFile(), std::string(99, 'A'));
    SetWorkspace(nullptr);
}

// ---- Imports -----------------------------------------------------------------------------

class CadImportTest : public LotJob {
protected:
    CadImportTest() {
        SetFrameService(&m_frame);
        auto canvas = std::make_unique<RecordingCanvas>();
        m_canvas = canvas.get();
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
        m_drawing = CreateGraphicContainer("LOTS", kDrawingWindowSketch);
        m_view->SetGraphicContainer(m_drawing);
    }
    ~CadImportTest() override {
        // The view is destroyed before the frame service is taken away; the job and its workspace
        // belong to the base class and outlive both.
        m_view.reset();
        SetFrameService(nullptr);
    }
    std::vector<std::string> Pane0() const { return Pane0Of(m_frame); }
    size_t Lines() const { return InventoryOf(*m_drawing).lines.size(); }
    // A traverse from P1 to a station X east of the lots, over a line no
    // lot has.
    void AddTraverseToX() {
        // P1 lies at (1020, 2000), so X is 80 due east of it, which is what the line's bearing of
        // 90 and length of 80 say.
        Fixed("X", 1100.0, 2000.0);
        Line("P1", "X", 90.0, 80.0);
        // After AddToJob the job holds the traverse; the test keeps no pointer and does not delete
        // it.
        auto* traverse = new Traverse("T1");
        traverse->SetRoute("P1,X");
        traverse->AddToJob();
    }

    FakeMessageService m_messages;
    FakeFrameService m_frame;
    FakeViewWindowPort m_port;
    RecordingCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
    GraphicContainer* m_drawing = nullptr;
};

TEST_F(CadImportTest, ImportLotSavesFirstAndGoesOnWhenTheSaveFails) {
    // Two squares of 20 side by side share one side, which is drawn once: 4 + 4 - 1 = 7 lines.
    Strip({1, 2}, "", 1000.0, 2000.0, true);
    m_view->ImportLot();
    // The job has no folder: the save says so, and the lots come all the same.
    EXPECT_EQ(m_messages.Texts().front(), "File could not be opened ");
    // The first and the last text frame the whole command: the save is announced before anything
    // is imported, and the import still reports its completion.
    EXPECT_EQ(Pane0().front(), "Saving ......");
    EXPECT_EQ(Pane0().back(), "Data Import Completed !");
    EXPECT_EQ(m_view->GetModeLetter(), 'K');
    EXPECT_EQ(Lines(), 7u);
    // The stations of the lots span 1000..1040 x 2000..2020, widened by 100.
    double x1, y1, x2, y2;
    m_drawing->GetExtent(x1, y1, x2, y2);
    EXPECT_EQ((ViewWindow{x1, y1, x2, y2}), (ViewWindow{900, 1900, 1140, 2120}));
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{900, 1900, 1140, 2120}));
    // The progress must reach 1000 at some point; where among the frame's calls does not matter.
    bool stepped = false;
    for (const RecordedFrameCall& call : m_frame.m_calls)
        stepped |= call.kind == RecordedFrameCall::Kind::Step && call.value == 1000;
    EXPECT_TRUE(stepped);
}

TEST_F(CadImportTest, ImportLotSavesAnUnchangedJob) {
    TempFolder folder;
    std::string path = folder.path().string();
    // A folder and a job name let the save succeed, unlike in the test before.
    m_workspace.SetJobFolder(path);
    m_workspace.SetJobName("LOTS");
    Strip({1}, "", 1000.0, 2000.0, true);
    m_view->ImportLot();
    // The message of a failed save contains "File", so no text may have it. Other messages are
    // allowed.
    for (const std::string& text : m_messages.Texts()) EXPECT_EQ(text.find("File"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::is_empty(folder.path())) << "the job was written";
}

TEST_F(CadImportTest, TraversesComeWithLotsOnlyInRegionModes21And22) {
    Strip({1, 2}, "", 1000.0, 2000.0, true);
    AddTraverseToX();
    // The lots alone give 7 lines; the traverse adds its one leg from P1 to X, which makes 8.
    const std::pair<int16_t, size_t> cases[] = {{kRegion23, 7}, {kRegion21, 8}, {kRegion22, 8}};
    for (const auto& [region, lines] : cases) {
        m_workspace.SetRegionMode(region);
        // Each region gets a fresh drawing, as lines from an earlier import would add to the
        // count.
        GraphicContainer* drawing = CreateGraphicContainer("R" + std::to_string(region), kDrawingWindowSketch);
        m_view->SetGraphicContainer(drawing);
        m_view->ImportLot();
        EXPECT_EQ(InventoryOf(*drawing).lines.size(), lines) << region;
    }
}

TEST_F(CadImportTest, NoLotsKeepsTheWindowAndTheExtent) {
    m_drawing->SetExtent(1, 2, 3, 4);
    // The window and the extent get different numbers, so a mix-up between them would show. With
    // no station to measure, neither import may widen or replace them.
    m_view->SetWorldWindowFields({10, 20, 30, 40});
    m_view->ImportLot();
    m_view->ImportTraverse();
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{10, 20, 30, 40}));
    double x1, y1, x2, y2;
    m_drawing->GetExtent(x1, y1, x2, y2);
    EXPECT_EQ((ViewWindow{x1, y1, x2, y2}), (ViewWindow{1, 2, 3, 4}));
    EXPECT_EQ(Lines(), 0u);
}

TEST_F(CadImportTest, ImportTraverseFitsToTheTraverses) {
    Strip({1}, "", 1000.0, 2000.0, true);
    // The job now holds a lot as well as the traverse, so the test can show that this command
    // leaves the lot out, both from the window and from the lines.
    AddTraverseToX();
    m_view->ImportTraverse();
    // The last leg's end is not visited: P1 alone, widened by 100.
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{920, 1900, 1120, 2100}));
    // The leg from P1 to X is drawn even though X does not count for the window; the four sides of
    // the lot are not.
    EXPECT_EQ(Lines(), 1u);
}

}  // namespace
