// The layer commands on real drawing views in windows of a recording
// window service, with the layer dialogs answered as a user would, and
// the "Layer" and "Merge Layer" forms.

#include <cmath>
#include <deque>
#include <functional>
#include <memory>

#include "cad/LayerForms.h"
#include "cad_view_fixture.h"
#include "drawing/ContainerFactory.h"
#include "drawing/Discrete.h"
#include "drawing/GridCode.h"
#include "drawing/LayerCommands.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "platform/WindowService.h"
#include "support/DrawingBuilder.h"

namespace {

// The layer dialogs as the user answers them: Level picks a name from
// its lists and presses Open or Remove; Layer types a name and presses OK
// (the user gives up with Cancel where the dialog stays); Merge Layer runs
// the test's hand on the form. Each dialog cancels once its script is out.
class LayerDialogScript : public CadLayerDialogs {
public:
    // An answer of {} presses Open on whatever the form shows, {"ADDED"} picks that name first,
    // and {"ADDED", true} picks it and presses Remove.
    struct LevelAnswer {
        std::string pick;  // empty: Open or Remove with the edit as shown
        bool remove = false;
    };
    // The script hands out its own address, so it must stay in place while it is registered. The
    // destructor takes it out again before the object goes.
    LayerDialogScript() { SetCadLayerDialogs(this); }
    ~LayerDialogScript() override { SetCadLayerDialogs(nullptr); }

    int16_t Level(LevelForm& form) override {
        // The copy is taken before the form is touched, so m_shownLevels holds each dialog as it
        // opened, with its preset edit and lists, and not what the user made of it.
        m_shownLevels.push_back(form);
        if (m_levels.empty()) return 0;
        // Copied, not referenced, because pop_front destroys the front element on the next line.
        const LevelAnswer answer = m_levels.front();
        m_levels.pop_front();
        if (!answer.pick.empty()) {
            // A name in the plan list is picked there, and any other goes to SelectMap, even one
            // that is in neither list. That is how "NOSUCH" gets as far as the command and its
            // "Level Not Found".
            const auto& plans = form.m_planList;
            if (std::find(plans.begin(), plans.end(), answer.pick) != plans.end())
                form.SelectPlan(answer.pick);
            else
                form.SelectMap(answer.pick);
        }
        return (answer.remove ? form.OnRemove() : form.OnOpen()) ? 1 : 0;
    }
    int16_t LayerName(LayerNameForm& form) override {
        // Only the edit text is kept, since it is what shows which name the dialog opened with.
        m_shownNames.push_back(form.edit);
        if (m_names.empty()) return 0;
        form.edit = m_names.front();
        m_names.pop_front();
        if (form.OnOk() != FormClose::Ok) {
            // A refused name leaves the dialog open. The script counts that and gives up, so the
            // command sees a cancel and not a second try.
            ++m_stayed;
            return 0;
        }
        return 1;
    }
    int16_t MergeLayer(MergeLayerForm& form) override {
        m_shownMerges.push_back(form);
        if (m_merges.empty()) return 0;
        auto hand = m_merges.front();
        m_merges.pop_front();
        // The hand works on the live form after the copy was stored, so m_shownMerges shows the
        // source and target as they were offered, without the hand's edits.
        hand(form);
        return form.OnOk() == FormClose::Ok ? 1 : 0;
    }

    std::deque<LevelAnswer> m_levels;
    std::vector<LevelForm> m_shownLevels;
    std::deque<std::string> m_names;
    std::vector<std::string> m_shownNames;
    // A running total for the whole test, so a second refusal is checked as 2 and not as 1.
    int m_stayed = 0;
    std::deque<std::function<void(MergeLayerForm&)>> m_merges;
    std::vector<MergeLayerForm> m_shownMerges;
};

// Remembers how many layers the job store held when all documents closed.
class LayerWindowService : public RecordingWindowService {
public:
    void CloseAllDocuments() override {
        // Counted before the base class closes anything, so the number tells whether the layers
        // were still there when closing began. -1 stands for no job store, and also for never
        // having been called.
        m_layersAtClose = theMapObj() ? static_cast<int>(theMapObj()->GetGraphicContainers().size()) : -1;
        RecordingWindowService::CloseAllDocuments();
    }
    int m_layersAtClose = -1;
};

// The fixture makes its own workspace, frame and job store the current ones for each test. The
// commands reach them through those globals, so a test passes only the view.
class CadLayerTest : public ::testing::Test {
protected:
    CadLayerTest() {
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
        SetMapObj(&m_store);
        m_workspace.SetScreenColour(kScreenBlack);
    }
    ~CadLayerTest() override {
        // The views go first, while the store, frame and workspace are still installed. Left to
        // the member destructors, they would go only after the globals had been set to null.
        m_windows.clear();
        SetMapObj(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }

    // The port is declared before the view because the view is built on it: members are destroyed
    // in reverse order, so the view goes while its port still exists.
    struct Window {
        FakeViewWindowPort port;
        std::unique_ptr<CCadView> view;
    };
    // A drawing window opened on the layer as Layer opens it; the newest
    // is the active child.
    CCadView& Open(const std::string& name) {
        // The view's constructor gets only a port and a canvas, so the layer's name and kind reach
        // it through the frame and must be set before the view is made.
        m_frame.m_currentLayerName = name;
        m_frame.m_currentContainerKind = kDrawingWindowSketch;
        m_frame.m_fieldBookMode = 'G';
        auto window = std::make_unique<Window>();
        window->port.m_clientWidth = 600;
        window->port.m_clientHeight = 400;
        window->view = std::make_unique<CCadView>(window->port, std::make_unique<RecordingCanvas>());
        window->view->OnCreate();
        window->view->UpdateLayerTitle();
        // Inserted at the front, so the list runs from the newest window to the oldest. The entry
        // holds a plain pointer to the view, while m_windows keeps the ownership.
        m_service.m_children.insert(m_service.m_children.begin(), {name, name, window->view.get()});
        m_windows.push_back(std::move(window));
        // Each Window has its own heap allocation, so this reference and those from PortOf stay
        // valid when m_windows grows.
        return *m_windows.back()->view;
    }
    // Finds the window by the address of its view. A view not made by Open, or one already
    // cleared, throws and fails the test at once.
    FakeViewWindowPort& PortOf(const CCadView& view) {
        for (auto& window : m_windows)
            if (window->view.get() == &view) return window->port;
        throw std::runtime_error("no such window");
    }
    // A layer of the job with a line from (x, y) to (x + 10, y + 20).
    GraphicContainer* Layer(const std::string& name, double x = 0.0, double y = 0.0) {
        GraphicContainer* layer = CreateGraphicContainer(name, kDrawingWindowSketch);
        DrawingBuilder build(*layer);
        // Layer("SOURCE", 10, 10), for instance, gets a line from (10, 10) to (20, 30), the two
        // points the merge test looks for.
        build.Line({build.Point(x, y), build.Point(x + 10.0, y + 20.0)});
        return layer;
    }
    static bool HasPointAt(const GraphicContainer& layer, double x, double y) {
        // Only the grid cell that (x, y) falls in is searched, so a point counts only when it is
        // also filed under the right cell. A missing cell means no point.
        const GridCode* cell = layer.FindCell(GridCode::KeyOf(x, y));
        Location* found = nullptr;
        return cell && cell->FindPointNear(x, y, found, 1e-6) == kFound;
    }
    static size_t LineCount(const GraphicContainer& layer) {
        size_t count = 0;
        // Adds up the lines listed in each grid cell, so an empty layer gives 0.
        for (const auto& [key, cell] : layer.GetCells()) count += cell->Lines().Count();
        return count;
    }
    // Returns the texts sent to status pane 0, oldest first and from the whole test so far.
    // Callers therefore look at the last one or compare the count before and after.
    std::vector<std::string> Pane0() const {
        std::vector<std::string> texts;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0) texts.push_back(call.text);
        return texts;
    }

    FakeMessageService m_messages;
    FakeFrameService m_frame;
    Workspace m_workspace;
    MapObj m_store;
    LayerWindowService m_service;
    LayerDialogScript m_dialogs;
    // Declared last, so that anything still in it is destroyed before the store and services above
    // it.
    std::vector<std::unique_ptr<Window>> m_windows;
};

TEST_F(CadLayerTest, AddAndRemoveAnOverlayRetitleTheWindow) {
    Layer("SAMPLE");
    GraphicContainer* added = Layer("ADDED", 500, 500);
    CCadView& view = Open("SAMPLE");
    FakeViewWindowPort& port = PortOf(view);

    m_dialogs.m_levels.push_back({"ADDED"});
    OnAddOverlay(view);
    EXPECT_EQ(m_dialogs.m_shownLevels.back().m_caption, "Add Overlay");
    EXPECT_EQ(view.GetOverlays().at("ADDED"), added);
    EXPECT_EQ(view.GetFlags().overlayCount, 1);
    EXPECT_EQ(port.m_title, "SAMPLE, ADDED");
    // Cancelled: the title is shown again all the same.
    port.m_title.clear();
    // The script has no answer left, so the dialog returns 0 as on Cancel. The title was emptied
    // first, so only a fresh write can bring it back.
    OnAddOverlay(view);
    EXPECT_EQ(port.m_title, "SAMPLE, ADDED");
    // A typed name of no layer adds nothing and says so.
    m_dialogs.m_levels.push_back({"NOSUCH"});
    OnAddOverlay(view);
    // The count is still 1, the overlay added first: the unknown name neither added an entry nor
    // disturbed that one.
    EXPECT_EQ(view.GetOverlays().size(), 1u);
    EXPECT_EQ(m_messages.Texts().back(), "Level Not Found");
    EXPECT_EQ(port.m_title, "SAMPLE, ADDED");

    // Remove offers the view's overlays only.
    m_dialogs.m_levels.push_back({"ADDED", true});
    OnRemoveOverlay(view);
    // A reference into m_shownLevels, good only until the next Level dialog adds to the vector.
    const LevelForm& shown = m_dialogs.m_shownLevels.back();
    EXPECT_EQ(shown.m_caption, "Remove Overlay");
    EXPECT_EQ(shown.m_mapList, std::vector<std::string>{"ADDED"});
    EXPECT_TRUE(view.GetOverlays().empty());
    EXPECT_EQ(view.GetFlags().overlayCount, 0);
    EXPECT_EQ(port.m_title, "SAMPLE");
    EXPECT_NE(m_store.FindGraphicContainer("ADDED"), nullptr);  // only off the view
    // Taking off an overlay the view no longer has answers 0.
    EXPECT_EQ(view.RemoveOverlay("ADDED"), 0);
}

TEST_F(CadLayerTest, ActivateSwapsTheCurrentLayerAndTheOverlayButNotTheCurrentOneItself) {
    GraphicContainer* sample = Layer("SAMPLE");
    GraphicContainer* other = Layer("OTHER");
    CCadView& view = Open("SAMPLE");
    view.AttachLevel("OTHER", kDrawingWindowSketch);
    FakeViewWindowPort& port = PortOf(view);

    // The current layer chosen again: nothing done, nothing said.
    const size_t statusTexts = Pane0().size();
    // The empty answer presses Open with the edit as preset, which is the current layer's name,
    // "SAMPLE".
    m_dialogs.m_levels.push_back({});
    OnActivateOverlay(view);
    EXPECT_EQ(m_dialogs.m_shownLevels.back().m_caption, "Select Current Read / Write Overlay");
    EXPECT_EQ(m_dialogs.m_shownLevels.back().m_edit, "SAMPLE");
    EXPECT_EQ(view.GetGraphicContainer(), sample);
    EXPECT_EQ(Pane0().size(), statusTexts);

    m_dialogs.m_levels.push_back({"OTHER"});
    OnActivateOverlay(view);
    EXPECT_EQ(view.GetGraphicContainer(), other);
    // Still one overlay, since the two change places: OTHER leaves the overlays to become current
    // and SAMPLE takes its place there.
    EXPECT_EQ(view.GetOverlays().size(), 1u);
    EXPECT_EQ(view.GetOverlays().at("SAMPLE"), sample);
    EXPECT_EQ(Pane0().back(), "OTHER Activated !");
    EXPECT_EQ(port.m_title, "OTHER, SAMPLE");
    EXPECT_EQ(port.m_drawingName, "OTHER");
}

TEST_F(CadLayerTest, MergeByRealPointOrTypedPointsCopiesIntoTheCurrentLayer) {
    struct Row {
        const char* what;
        std::function<void(MergeLayerForm&)> hand;
        // The expected shift is the target point less the source point. For the typed row that is
        // 110 - 100 = 10 and 90 - 100 = -10, so (10, 10) lands on (20, 0) and (20, 30) on (30,
        // 20).
        double dx, dy;  // where the source's (10, 10) lands, less (10, 10)
    };
    // The first row types a target X without choosing typed points. The 99 must be ignored, so the
    // line arrives unshifted.
    const Row rows[] = {
        {"real point", [](MergeLayerForm& form) { form.targetXEdit = "99"; }, 0.0, 0.0},
        {"typed points",
         [](MergeLayerForm& form) {
             form.Select(kMergeByCoordinates);
             form.sourceXEdit = "100";
             form.sourceYEdit = "100";
             form.targetXEdit = "110";
             form.targetYEdit = "90";
         },
         10.0, -10.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The last row's views go before the layers are deleted, because they hold plain pointers
        // to them.
        m_windows.clear();
        m_store.DeleteAllGraphicContainers();
        GraphicContainer* source = Layer("SOURCE", 10, 10);
        // The target starts empty, so the single line found in it afterwards can only be the
        // merged one.
        GraphicContainer* target = CreateGraphicContainer("TARGET", kDrawingWindowSketch);
        CCadView& view = Open("TARGET");
        m_dialogs.m_levels.push_back({"SOURCE"});
        m_dialogs.m_merges.push_back(row.hand);
        OnMergeLayer(view);
        ASSERT_FALSE(m_dialogs.m_shownMerges.empty());
        EXPECT_EQ(m_dialogs.m_shownMerges.back().source, "SOURCE");
        EXPECT_EQ(m_dialogs.m_shownMerges.back().target, "TARGET");
        EXPECT_EQ(LineCount(*target), 1u);
        EXPECT_TRUE(HasPointAt(*target, 10 + row.dx, 10 + row.dy));
        EXPECT_TRUE(HasPointAt(*target, 20 + row.dx, 30 + row.dy));
        // The source is left as it was.
        EXPECT_EQ(LineCount(*source), 1u);
        EXPECT_TRUE(HasPointAt(*source, 10, 10));
        EXPECT_EQ(view.GetGraphicContainer(), target);
    }
}

TEST_F(CadLayerTest, MergeByGraphicCancelledAtTheSecondPickLeavesTheTargetCurrentAndUnchanged) {
    Layer("SOURCE", 10, 10);
    GraphicContainer* target = Layer("TARGET", 300, 300);
    CCadView& view = Open("TARGET");
    FakeViewWindowPort& port = PortOf(view);
    m_dialogs.m_levels.push_back({"SOURCE"});
    m_dialogs.m_merges.push_back([](MergeLayerForm& form) { form.Select(kMergeByGraphic); });
    // A free pick of the target point, then Cancel at the source point.
    port.m_promptInputs = {'F', 'C'};
    // One pick is enough: the 'F' of the first prompt uses it, and the 'C' of the second ends the
    // command before another is asked for.
    m_frame.m_picks.push_back({kPickPoint, {100, 100}});
    OnMergeLayer(view);
    EXPECT_EQ(view.GetGraphicContainer(), target);
    EXPECT_EQ(LineCount(*target), 1u);
    EXPECT_EQ(port.m_title, "TARGET");
    // Both keys are used up, which shows that the command got as far as the source point's prompt
    // and was cancelled there, not earlier.
    EXPECT_TRUE(port.m_promptInputs.empty());
    // Only the cross and the 0 cursor are gathered. The cross must come first and 0 last, so that
    // a cancelled merge does not leave the cross on the screen.
    std::vector<int> cursors;
    for (const RecordedFrameCall& call : m_frame.m_calls)
        if (call.kind == RecordedFrameCall::Kind::Cursor && (call.value == kCursorCross || call.value == 0))
            cursors.push_back(call.value);
    ASSERT_GE(cursors.size(), 2u);
    EXPECT_EQ(cursors.front(), kCursorCross);
    EXPECT_EQ(cursors.back(), 0);

    // Both picks made: the source comes in shifted by the difference.
    m_dialogs.m_levels.push_back({"SOURCE"});
    m_dialogs.m_merges.push_back([](MergeLayerForm& form) { form.Select(kMergeByGraphic); });
    port.m_promptInputs = {'F', 'F'};
    m_frame.m_picks.push_back({kPickPoint, {100, 100}});
    m_frame.m_picks.push_back({kPickPoint, {100, 100}});
    OnMergeLayer(view);
    EXPECT_EQ(view.GetGraphicContainer(), target);
    // The target's own line and the merged one make 2. The cancelled try before it added none, or
    // there would be 3.
    EXPECT_EQ(LineCount(*target), 2u);
}

TEST_F(CadLayerTest, SelectionPromptReadsKeysUntilAPointOrCancel) {
    Layer("SAMPLE");
    CCadView& view = Open("SAMPLE");
    FakeViewWindowPort& port = PortOf(view);
    // The world window has the size of the port's client area, 600 by 400, so the pick at (300,
    // 200) lies in the middle of it.
    view.SetWorldWindow(0, 0, 600, 400);
    struct Row {
        std::vector<int> inputs;
        int16_t answer;
    };
    const Row rows[] = {
        {{27}, 0},
        {{'C'}, 0},
        {{kPromptRightButton}, 0},
        {{}, 0},                // the window closes
        {{'X', '7', 'F'}, 1},   // unknown keys are ignored
    };
    for (const Row& row : rows) {
        port.m_promptInputs = row.inputs;
        // The rows that cancel never use their pick, so it is thrown away here; otherwise it would
        // pile up ahead of the next row's.
        m_frame.m_picks.clear();
        m_frame.m_picks.push_back({kPickPoint, {300, 200}});
        double x = -1, y = -1;
        EXPECT_EQ(view.PromptSelectPoint(x, y), row.answer);
        EXPECT_EQ(Pane0().back(), "'R'egerate 'Z'oom 'U'nzoom 'P'an 'S'napSel 'F'reeSel 'C'ancel");
        if (row.answer == 1) {
            double ex = 0, ey = 0;
            // The expected point comes from the view's own conversion, so the check does not
            // depend on how the world window is fitted to the screen.
            view.ScreenToWorld({300, 200}, ex, ey);
            EXPECT_DOUBLE_EQ(x, ex);
            EXPECT_DOUBLE_EQ(y, ey);
        }
    }
    // 'U' widens the window by a fifth on every side, then the prompt
    // shows again.
    const ClipRect before = view.GetViewClipRect();
    port.m_promptInputs = {'U', 27};
    const size_t texts = Pane0().size();
    double x = 0, y = 0;
    EXPECT_EQ(view.PromptSelectPoint(x, y), 0);
    const ClipRect& after = view.GetViewClipRect();
    const double width = before.GetRight() - before.GetLeft();
    // A fifth more on the left and on the right gives 1 + 0.2 + 0.2 = 1.4 times the width: a
    // window 600 wide would become 840, give or take 6.
    EXPECT_NEAR(after.GetRight() - after.GetLeft(), width * 1.4, width * 0.01);
    EXPECT_EQ(Pane0().back(), "'R'egerate 'Z'oom 'U'nzoom 'P'an 'S'napSel 'F'reeSel 'C'ancel");
    // More than one new text is needed, because the first prompt alone adds one. The second shows
    // that the prompt came back after the zoom.
    EXPECT_GT(Pane0().size(), texts + 1);
}

TEST_F(CadLayerTest, ChangeNameRefilesTheLayerAndRefusesANameTaken) {
    GraphicContainer* sample = Layer("SAMPLE");
    GraphicContainer* other = Layer("OTHER");
    CCadView& view = Open("SAMPLE");
    CCadView& showing = Open("OTHER");
    // This window has SAMPLE only as an overlay and is not the one passed to the command, so it
    // shows whether a rename reaches the other windows.
    showing.AttachLevel("SAMPLE", kDrawingWindowSketch);

    // Another layer's name: the warning beep, the dialog stays; the user
    // gives up.
    const size_t beeps = m_messages.BeepKinds().size();
    m_dialogs.m_names.push_back("OTHER");
    OnChangeLayerName(view);
    EXPECT_EQ(m_dialogs.m_shownNames.back(), "SAMPLE");
    EXPECT_EQ(m_dialogs.m_stayed, 1);
    // An ASSERT, because the next line reads the last beep and must not do so on an empty list.
    ASSERT_EQ(m_messages.BeepKinds().size(), beeps + 1);
    EXPECT_EQ(m_messages.BeepKinds().back(), kBeepWarning);
    // After the refusal both names still lead to their own layers, so nothing was refiled or
    // overwritten.
    EXPECT_EQ(m_store.FindGraphicContainerText("OTHER"), other);
    EXPECT_EQ(m_store.FindGraphicContainerText("SAMPLE"), sample);

    m_dialogs.m_names.push_back("RENAMED");
    OnChangeLayerName(view);
    EXPECT_EQ(sample->GetName(), "RENAMED");
    EXPECT_EQ(m_store.FindGraphicContainerText("RENAMED"), sample);
    EXPECT_EQ(m_store.FindGraphicContainerText("SAMPLE"), nullptr);
    // Still two layers: the renamed one was moved to its new name and not filed a second time.
    EXPECT_EQ(m_store.GetGraphicContainers().size(), 2u);
    EXPECT_EQ(PortOf(view).m_title, "RENAMED");
    EXPECT_EQ(PortOf(view).m_drawingName, "RENAMED");
    // The other window holds it as an overlay under its new name.
    EXPECT_EQ(showing.GetOverlays().count("SAMPLE"), 0u);
    EXPECT_EQ(showing.GetOverlays().at("RENAMED"), sample);

    // An empty name stays silent.
    m_dialogs.m_names.push_back("");
    OnChangeLayerName(view);
    EXPECT_EQ(m_dialogs.m_stayed, 2);
    // The count is the one after the refusal of "OTHER": neither the successful rename nor the
    // empty name added a beep.
    EXPECT_EQ(m_messages.BeepKinds().size(), beeps + 1);
}

TEST_F(CadLayerTest, DeleteOfALayerNotInTheJobSaysLevelNotFound) {
    Layer("SAMPLE");
    CCadView& view = Open("SAMPLE");
    // Lives on the test's stack and is never put in the job store, so the view shows a layer that
    // the store cannot find by name.
    GraphicContainer loose("LOOSE");
    view.SetGraphicContainer(&loose);
    m_messages.m_answers = {kYes};
    OnDeleteLayer(view);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Delete Layer LOOSE ?\nAre You Sure !", "Level Not Found"}));
    EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
    EXPECT_EQ(view.GetGraphicContainer(), &loose);
    EXPECT_EQ(PortOf(view).m_closes, 0);
    // The view lets go of the layer here because `loose` ends with the test body, while the view
    // lives on until the fixture is destroyed.
    view.SetGraphicContainer(nullptr);
}

TEST_F(CadLayerTest, DeleteTakesTheLayerOffEveryWindowAndClosesThoseWhoseCurrentLayerItIs) {
    Layer("SAMPLE");
    Layer("DOOMED", 50, 50);
    CCadView& keeps = Open("SAMPLE");
    // The three windows cover the ways to hold the layer: as an overlay here, as the layer opened
    // in `first`, and as the activated one in `second`, where SAMPLE has become the overlay.
    keeps.AttachLevel("DOOMED", kDrawingWindowSketch);
    CCadView& first = Open("DOOMED");
    // A second window where the layer became current by Activate.
    CCadView& second = Open("SAMPLE");
    second.AttachLevel("DOOMED", kDrawingWindowSketch);
    second.ActivateOverlay("DOOMED");

    // No: nothing changes.
    m_messages.m_answers = {kNo};
    OnDeleteLayer(first);
    ASSERT_FALSE(m_messages.m_calls.empty());
    EXPECT_EQ(m_messages.m_calls.back().text, "Delete Layer DOOMED ?\nAre You Sure !");
    EXPECT_EQ(m_messages.m_calls.back().caption, "Confirmation");
    // A stray Enter keeps the layer.
    EXPECT_TRUE(m_messages.m_calls.back().defaultNo);
    EXPECT_NE(m_store.FindGraphicContainerText("DOOMED"), nullptr);
    EXPECT_EQ(keeps.GetOverlays().size(), 1u);

    m_messages.m_answers = {kYes};
    OnDeleteLayer(first);
    EXPECT_EQ(m_store.FindGraphicContainerText("DOOMED"), nullptr);
    EXPECT_TRUE(keeps.GetOverlays().empty());
    EXPECT_EQ(PortOf(keeps).m_title, "SAMPLE");
    EXPECT_EQ(PortOf(keeps).m_closes, 0);
    for (CCadView* closed : {&first, &second}) {
        EXPECT_EQ(closed->GetGraphicContainer(), nullptr);
        // In `second` this covers SAMPLE too: a window about to close gives up its remaining
        // overlays, not just the deleted layer.
        EXPECT_TRUE(closed->GetOverlays().empty());
        EXPECT_EQ(PortOf(*closed).m_closes, 1);
    }
    // The workspace must not keep pointing at a view that is on its way out.
    EXPECT_NE(m_workspace.GetActiveCadView(), &first);
    // Until they close, the windows draw without the freed layer.
    for (auto& window : m_windows) {
        // The test port only counts the close request, so the view objects are still here to be
        // drawn. Nothing is compared: a pointer left to the freed layer would be used by these two
        // calls.
        window->view->OnPlotAll();
        window->view->Redisplay();
    }
}

TEST_F(CadLayerTest, DeleteAllClosesTheWindowsBeforeTheLayersGo) {
    Layer("SAMPLE");
    Layer("OTHER");
    CCadView& view = Open("SAMPLE");
    // SAMPLE is held by both windows, as current layer in one and overlay in the other, so both
    // kinds of pointer have to be cleared.
    Open("OTHER").AttachLevel("SAMPLE", kDrawingWindowSketch);
    m_messages.m_answers = {kNo};
    OnDeleteAllLayers(view);
    EXPECT_EQ(m_store.GetGraphicContainers().size(), 2u);
    EXPECT_EQ(m_messages.m_calls.back().text, "Are You Sure ??");
    EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");

    m_messages.m_answers = {kYes};
    OnDeleteAllLayers(view);
    // 2 means both layers were still in the store when closing began. 0 would mean they went
    // first, and -1 that the windows were never asked to close.
    EXPECT_EQ(m_service.m_layersAtClose, 2);
    EXPECT_TRUE(m_store.GetGraphicContainers().empty());
    EXPECT_TRUE(m_service.m_children.empty());
    // The service's list is empty, but the fixture still owns the views, so they can be checked
    // and drawn once more without any layer.
    for (auto& window : m_windows) {
        EXPECT_EQ(window->view->GetGraphicContainer(), nullptr);
        EXPECT_TRUE(window->view->GetOverlays().empty());
        window->view->OnPlotAll();
    }
}

TEST(LayerForms, LayerNameTakesUpTo19CharactersAndRefusesOnlyAnotherLayersName) {
    FakeMessageService messages;
    MapObj store;
    store.AddGraphicContainer(new GraphicContainer("SAMPLE"));
    store.AddGraphicContainer(new GraphicContainer("OTHER"));
    LayerNameForm form;
    form.name = "SAMPLE";
    // The form looks up the typed name in this store, while `name` tells it which layer is its own
    // and may keep its name.
    form.store = &store;
    form.Open();
    EXPECT_EQ(form.edit, "SAMPLE");
    struct Row {
        const char* typed;
        FormClose close;
        // A running total over the rows, not a count for each: "OTHER" brings it to 1, and the
        // later rows stay at 1 because they add none.
        int beeps;
    };
    for (const Row& row : {Row{"", FormClose::Stay, 0}, Row{"OTHER", FormClose::Stay, 1},
                           Row{"SAMPLE", FormClose::Ok, 1}, Row{"NEW", FormClose::Ok, 1}}) {
        // Set again for each row because an accepted name is written back to `name`, and each row
        // must start as SAMPLE's own dialog.
        form.name = "SAMPLE";
        form.edit = row.typed;
        EXPECT_EQ(form.OnOk(), row.close) << row.typed;
        EXPECT_EQ(messages.BeepCount(), row.beeps) << row.typed;
        if (row.close == FormClose::Ok) {
            EXPECT_EQ(form.name, row.typed);
        }
    }
    form.name = "A_NAME_LONGER_THAN_NINETEEN";
    form.Open();
    // The 27 characters are cut to the first 19, which end with the underscore after THAN.
    EXPECT_EQ(form.edit, "A_NAME_LONGER_THAN_");
}

TEST(LayerForms, MergeLayerReadsTheBoxesOnlyForTypedPoints) {
    MergeLayerForm form;
    form.Open();
    EXPECT_EQ(form.selected, kMergeRealPoint);
    EXPECT_FALSE(form.boxesEditable);
    form.sourceXEdit = "1";
    form.sourceYEdit = "2";
    form.targetXEdit = "3";
    form.targetYEdit = "4";
    // Real Point: mode 2, the boxes ignored.
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.mode, kMergeRealPoint);
    // The source X box holds "1" and the target Y box "4", yet both values stay 0, so the texts
    // were not read in this mode.
    EXPECT_EQ(form.sourceX, 0.0);
    EXPECT_EQ(form.targetY, 0.0);
    form.Select(kMergeByGraphic);
    EXPECT_FALSE(form.boxesEditable);
    form.Select(kMergeByCoordinates);
    EXPECT_TRUE(form.boxesEditable);
    // The other three texts were typed before the mode changed and are kept through Select, so
    // only this box is empty when OK reads them as 1, 2 and 3.
    form.targetYEdit = "";
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.mode, kMergeByCoordinates);
    EXPECT_EQ(form.sourceX, 1.0);
    EXPECT_EQ(form.sourceY, 2.0);
    EXPECT_EQ(form.targetX, 3.0);
    EXPECT_EQ(form.targetY, 0.0);  // an empty box reads 0
}

}  // namespace
