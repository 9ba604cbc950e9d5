// The Sheet commands of the drawing window over a scripted view: the
// library set or made, sheets added (by hand, auto-centred, with and
// without "Ask For Next"), edited, moved, killed, and transferred into
// plans opened in plan windows.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drawing/Linear.h"
#include "drawing/SheetCommands.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "plan/Plan.h"
#include "plan_sheet_fixture.h"

namespace {

using SheetFields = ActiveDrawingView::NewSheetFields;
using SheetBox = std::array<double, 4>;

// The view's sheet operations answered from scripts: the dialogs by
// functions (false cancels; Cancel once they run out), a placing or drag by
// a box or centre (none aborts).
class SheetScriptedView : public ScriptedDrawingView {
public:
    // The preset name is recorded before any answer, so tests can see what the dialog opened with.
    // An empty queue and a nullopt entry both cancel, but the nullopt is consumed, so a cancel can
    // be scripted ahead of a later name.
    int16_t InputSheetLibraryName(std::string& name) override {
        m_libraryShown.push_back(name);
        if (m_libraryAnswers.empty() || !m_libraryAnswers.front()) {
            if (!m_libraryAnswers.empty()) m_libraryAnswers.pop_front();
            return 0;
        }
        name = *m_libraryAnswers.front();
        m_libraryAnswers.pop_front();
        return 1;
    }
    // The fields are copied before the answer edits them in place, so m_sheetShown holds what the
    // command preset, not what was typed.
    int16_t InputNewPlanSheet(NewSheetFields& fields) override {
        m_sheetShown.push_back(fields);
        if (m_sheetAnswers.empty()) return 0;
        // Copied out of the queue first, because pop_front destroys the stored function before it
        // is called.
        const auto answer = m_sheetAnswers.front();
        m_sheetAnswers.pop_front();
        return answer(fields) ? 1 : 0;
    }
    // Format f at scale s: (100 + f) x 80 millimetres.
    void GetSheetArea(int16_t format, int16_t scale, double& width, double& height) const override {
        // Format 3 at 1:2000 gives (100 + 3) * 2000 / 1000 = 206 wide and 80 * 2000 / 1000 = 160
        // high, in ground units.
        width = (100.0 + format) * scale / 1000.0;
        height = 80.0 * scale / 1000.0;
    }
    // Returns 1 for placed and 2 for aborted, and writes the corners only when placed. The request
    // is recorded even if it is then aborted, so an empty m_placed shows that no hand placing was
    // asked for.
    int16_t PlaceSheet(int16_t format, int16_t scale, double& x1, double& y1, double& x2,
                       double& y2) override {
        m_placed.push_back({double(format), double(scale)});
        if (m_placeAnswers.empty()) return 2;
        const std::optional<std::array<double, 2>> centre = m_placeAnswers.front();
        m_placeAnswers.pop_front();
        if (!centre) return 2;
        double w = 0.0, h = 0.0;
        GetSheetArea(format, scale, w, h);
        x1 = (*centre)[0] - w / 2;
        y1 = (*centre)[1] - h / 2;
        x2 = (*centre)[0] + w / 2;
        y2 = (*centre)[1] + h / 2;
        return 1;
    }
    // Takes its centres from the same queue as PlaceSheet, so a test mixing placings and drags
    // must queue them in the order they are asked for. The box is recorded as it stood before the
    // drag.
    int16_t DragSheet(double& x1, double& y1, double& x2, double& y2) override {
        m_dragged.push_back({x1, y1, x2, y2});
        if (m_placeAnswers.empty() || !m_placeAnswers.front()) {
            if (!m_placeAnswers.empty()) m_placeAnswers.pop_front();
            return 2;
        }
        const auto centre = *m_placeAnswers.front();
        m_placeAnswers.pop_front();
        // The half sizes must be taken before the corners are overwritten below. The drag keeps
        // the size of the box passed in, whatever the sheet's format and scale.
        const double hw = (x2 - x1) / 2, hh = (y2 - y1) / 2;
        x1 = centre[0] - hw;
        x2 = centre[0] + hw;
        y1 = centre[1] - hh;
        y2 = centre[1] + hh;
        return 1;
    }
    void BringIntoView(double x1, double y1, double x2, double y2) override {
        m_broughtIntoView.push_back({x1, y1, x2, y2});
    }
    int16_t OpenPlanWindow(GraphicContainer& plan) override {
        // Stores the name rather than the plan's address, so the list stays readable whatever
        // later happens to the plan.
        m_opened.push_back(plan.GetName());
        return 1;
    }

    std::deque<std::optional<std::string>> m_libraryAnswers;
    std::vector<std::string> m_libraryShown;
    std::deque<std::function<bool(SheetFields&)>> m_sheetAnswers;
    std::vector<SheetFields> m_sheetShown;
    // Centres for PlaceSheet and DragSheet alike; nullopt stands for one aborted placing, and an
    // empty queue aborts as well.
    std::deque<std::optional<std::array<double, 2>>> m_placeAnswers;
    std::vector<std::array<double, 2>> m_placed;
    std::vector<SheetBox> m_dragged;
    std::vector<std::string> m_opened;
    std::vector<SheetBox> m_broughtIntoView;
};

// Puts a SheetScriptedView in place of the base fixture's view and adds helpers for libraries,
// sheets and dialog answers. Tests fill the view's queues, run a command, then check the library,
// the drawing and what the view recorded.
class SheetCommandTest : public PlanSheetTest {
public:
    SheetCommandTest() {
        // The old view is destroyed before its replacement is built and shown on the drawing, so
        // the fixture never holds two at once.
        m_view.reset();
        auto view = std::make_unique<SheetScriptedView>();
        view->ShowDrawing(m_drawing.get());
        // Must be taken before the move below, which leaves the local pointer null. m_view keeps
        // the ownership, and m_sheets gives access to the sheet scripts without a cast.
        m_sheets = view.get();
        m_view = std::move(view);
    }
    // Runs before the base fixture's members are destroyed, so the drawing lets go of its library
    // pointer while the drawing itself still exists.
    ~SheetCommandTest() override { m_drawing->SetSheetLibrary(nullptr); }

    // Registers the library in the store and makes it the drawing's current one, the state most
    // sheet commands need. Nothing here deletes it; the test gets a plain reference, which must
    // not be used once a command has removed the library.
    SheetLibrary& Library(const std::string& name = "LIB1") {
        auto* library = new SheetLibrary(name);
        m_store->AddSheetLibrary(library);
        m_drawing->SetSheetLibrary(library);
        return *library;
    }
    // Builds a sheet directly, bypassing the Add command. The box is x1, y1, x2, y2 and is taken
    // as given: it is not checked against the format or the scale of 1000. A nonzero autoCentre
    // sets just the flag, with no lots behind it.
    PlanRect& SheetIn(SheetLibrary& library, const std::string& name, SheetBox box,
                      uint8_t autoCentre = 0) {
        auto* sheet = new PlanRect;
        sheet->SetRect(box[0], box[1], box[2], box[3]);
        sheet->SetName(name);
        sheet->SetScale(1000);
        sheet->SetAutoCentre(autoCentre);
        library.AddSheet(sheet);
        return *sheet;
    }
    // Gives the corners as one array, so a whole box can be compared with a single exact equality.
    // That works because the test sizes and centres give values without rounding.
    static SheetBox BoxOf(const PlanRect& sheet) {
        SheetBox box{};
        sheet.GetRect(box[0], box[1], box[2], box[3]);
        return box;
    }
    // A dialog answer typing the particulars given.
    static std::function<bool(SheetFields&)> Typed(const std::string& name, uint8_t format,
                                                   uint16_t scale, int16_t ask = 0,
                                                   const std::string& lots = "") {
        // Captures by value, since the function runs later from the queue, when the reference
        // arguments may be gone.
        return [=](SheetFields& fields) {
            fields.name = name;
            fields.format = format;
            fields.scale = scale;
            fields.askForNext = ask;
            // Giving a lot list is what turns auto-centring on: "1-2" sets it to 1, while the
            // default empty list sets it to 0.
            fields.autoCentre = lots.empty() ? 0 : 1;
            fields.lotList = lots;
            return true;
        };
    }
    template <class Command>
    int16_t Run() {
        // A fresh command for each run, so whatever carries over between two runs must live in the
        // drawing, the library, its sheets or the view.
        Command command(*m_drawing);
        return RunCadCommand(command);
    }

    SheetScriptedView* m_sheets = nullptr;
};

TEST_F(SheetCommandTest, SetLibraryMakesANewOneOnlyOnYesAndShowsIt) {
    // One name for each of the two runs; the first run uses up its name although the new library
    // is then refused.
    m_sheets->m_libraryAnswers = {"LIB1", "LIB1"};
    m_messages.m_answers = {kNo, kYes};
    EXPECT_EQ(SetSheetLibrary(*m_drawing), 0);
    EXPECT_EQ(m_store->FindSheetLibrary("LIB1"), nullptr);
    EXPECT_EQ(m_drawing->GetSheetLibrary(), nullptr);
    EXPECT_EQ(SetSheetLibrary(*m_drawing), 1);
    SheetLibrary* made = m_store->FindSheetLibrary("LIB1");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_drawing->GetSheetLibrary(), made);
    EXPECT_EQ(m_drawing->GetShowSheets(), 1);
    // Two equal texts, one from each run: the refused attempt left nothing behind that would spare
    // the second question.
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>(2, "Create A New Sheet Library?"));

    // The dialog comes preset with the current name; a known name asks nothing.
    auto* other = new SheetLibrary("OTHER");
    m_store->AddSheetLibrary(other);
    m_sheets->m_libraryAnswers = {"OTHER"};
    EXPECT_EQ(SetSheetLibrary(*m_drawing), 1);
    EXPECT_EQ(m_sheets->m_libraryShown.back(), "LIB1");
    EXPECT_EQ(m_drawing->GetSheetLibrary(), other);
    // Still the two earlier questions, so choosing the existing OTHER added no message.
    EXPECT_EQ(m_messages.Texts().size(), 2u);
}

TEST_F(SheetCommandTest, EveryCommandButSetAndAddNeedsALibrary) {
    // Wrapped as functions without arguments so that command classes and free functions go through
    // the same loop.
    const std::vector<std::function<int16_t()>> commands = {
        [this] { return Run<EditSheetCommand>(); },  [this] { return Run<MoveSheetCommand>(); },
        [this] { return Run<KillSheetCommand>(); },  [this] { return Run<TransferSheetCommand>(); },
        [this] { return KillAllSheets(*m_drawing); }, [this] { return TransferAllSheets(*m_drawing); },
        [this] { return ViewSheets(*m_drawing); }};
    for (const auto& command : commands) {
        // Cleared on each pass, so the exact comparison below sees the messages of this command
        // alone.
        m_messages.m_calls.clear();
        EXPECT_EQ(command(), 0);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>({"No Sheet Library Selected !\n"}));
        // No input was asked of the view, so the library check comes before the user is made to
        // pick a sheet.
        EXPECT_TRUE(m_sheets->m_inputs.empty());
    }
}

TEST_F(SheetCommandTest, AddSheetWithoutLibraryAsksToSelectOne) {
    m_messages.m_answers = {kNo};
    EXPECT_EQ(Run<AddSheetCommand>(), 0);
    EXPECT_TRUE(m_sheets->m_libraryShown.empty());
    // Yes with the library dialog cancelled ends too.
    m_messages.m_answers = {kYes};
    // No library name has been queued, so the scripted dialog cancels.
    EXPECT_EQ(Run<AddSheetCommand>(), 0);
    EXPECT_EQ(m_sheets->m_libraryShown.size(), 1u);
    EXPECT_TRUE(m_sheets->m_sheetShown.empty());
    // Yes, then a new library: the sheet dialog follows.
    m_messages.m_answers = {kYes, kYes};
    // Of the two Yes answers, the first agrees to select a library and the second to create LIB1,
    // which the store does not hold yet.
    m_sheets->m_libraryAnswers = {"LIB1"};
    m_sheets->m_sheetAnswers = {Typed("CP1", 0, 500)};
    m_sheets->m_placeAnswers = {std::array<double, 2>{1000, 2000}};
    EXPECT_EQ(Run<AddSheetCommand>(), 1);
    ASSERT_NE(m_drawing->GetSheetLibrary(), nullptr);
    EXPECT_EQ(m_drawing->GetSheetLibrary()->GetCount(), 1);
}

TEST_F(SheetCommandTest, AddSheetAsksForTheNextOnlyWithAskForNext) {
    SheetLibrary& library = Library();
    // Without "Ask For Next": one sheet, one dialog.
    m_sheets->m_sheetAnswers = {Typed("CP1", 0, 500), Typed("NEVER", 0, 500)};
    // 100 x 80 mm at 1:500 covers 50 x 40 on the ground, so the corners lie 25 and 20 either side
    // of (1000, 2000). The "NEVER" answer queued above would be used if the dialog wrongly came up
    // again.
    m_sheets->m_placeAnswers = {std::array<double, 2>{1000, 2000}};
    EXPECT_EQ(Run<AddSheetCommand>(), 1);
    ASSERT_EQ(library.GetCount(), 1);
    EXPECT_EQ(m_sheets->m_sheetShown.size(), 1u);
    const PlanRect& first = *library.GetSheets()[0];
    EXPECT_EQ(first.GetName(), "CP1");
    EXPECT_EQ(first.GetScale(), 500);
    // 100 x 80 mm at 1:500, centred on the click.
    EXPECT_EQ(BoxOf(first), (SheetBox{975, 1980, 1025, 2020}));
    EXPECT_TRUE(m_sheets->m_sheetShown[0].newSheet);
    EXPECT_EQ(m_drawing->GetShowSheets(), 1);

    // With it: the dialog again (unnamed) after each sheet, until Cancel.
    m_sheets->m_sheetShown.clear();
    // The assignment also drops the unused "NEVER" answer. After CP2 and CP3 the queue is empty,
    // so the third dialog cancels, and the command still returns 1 because sheets were added.
    m_sheets->m_sheetAnswers = {Typed("CP2", 1, 1000, 1), Typed("CP3", 2, 1000, 1)};
    m_sheets->m_placeAnswers = {std::array<double, 2>{0, 0}, std::array<double, 2>{500, 0}};
    EXPECT_EQ(Run<AddSheetCommand>(), 1);
    ASSERT_EQ(library.GetCount(), 3);
    EXPECT_EQ(library.GetSheets()[1]->GetName(), "CP2");
    EXPECT_EQ(library.GetSheets()[2]->GetName(), "CP3");
    EXPECT_EQ(library.GetSheets()[2]->GetFormat(), 2);
    // Three dialogs for two sheets: the last is the one cancelled.
    ASSERT_EQ(m_sheets->m_sheetShown.size(), 3u);
    // Each next sheet is named afresh, in the last format.
    EXPECT_EQ(m_sheets->m_sheetShown[1].name, "");
    EXPECT_EQ(m_sheets->m_sheetShown[2].name, "");
    EXPECT_EQ(m_sheets->m_sheetShown[2].format, 2);
}

TEST_F(SheetCommandTest, AddSheetPlacingAbortedAsksAgainButAfterFailedCentringEnds) {
    SheetLibrary& library = Library();
    // A hand placing aborted shows the dialog again.
    m_sheets->m_sheetAnswers = {Typed("CP1", 0, 1000), Typed("CP1", 0, 1000)};
    m_sheets->m_placeAnswers = {std::nullopt, std::array<double, 2>{0, 0}};
    EXPECT_EQ(Run<AddSheetCommand>(), 1);
    ASSERT_EQ(m_sheets->m_sheetShown.size(), 2u);
    // The repeated dialog keeps the name already typed, unlike the one for a next sheet, which
    // starts unnamed.
    EXPECT_EQ(m_sheets->m_sheetShown[1].name, "CP1");
    EXPECT_EQ(library.GetCount(), 1);

    // Lots wider than the sheet: placed by hand with auto-centring off; an
    // aborted placing ends the command and leaves no sheet at the lots' box.
    BoxLot(1, "A", 1000, 2000, 1500, 2050);
    // The lot just made is 500 wide, while format 0 at 1:1000 covers 100, so the sheet cannot hold
    // it.
    m_sheets->m_sheetShown.clear();
    m_sheets->m_sheetAnswers = {Typed("CP2", 0, 1000, 0, "1"), Typed("NEVER", 0, 1000)};
    m_sheets->m_placeAnswers = {std::nullopt};
    EXPECT_EQ(Run<AddSheetCommand>(), 0);
    // One dialog: the "NEVER" answer is still queued, so this abort ended the command instead of
    // asking again.
    EXPECT_EQ(m_sheets->m_sheetShown.size(), 1u);
    EXPECT_EQ(library.GetCount(), 1);
    EXPECT_EQ(m_messages.Texts().back(), "Lot Boundary Outside of Plan Sheet !");

    // The same placed with a click: at the click, not centred.
    m_sheets->m_sheetAnswers = {Typed("CP2", 0, 1000, 0, "1")};
    m_sheets->m_placeAnswers = {std::array<double, 2>{100, 100}};
    EXPECT_EQ(Run<AddSheetCommand>(), 1);
    ASSERT_EQ(library.GetCount(), 2);
    const PlanRect& placed = *library.GetSheets()[1];
    // The 100 x 80 sheet about the click (100, 100): 100 - 50, 100 - 40, 100 + 50, 100 + 40.
    EXPECT_EQ(BoxOf(placed), (SheetBox{50, 60, 150, 140}));
    EXPECT_EQ(placed.GetAutoCentre(), 0);
}

TEST_F(SheetCommandTest, AddSheetAutoCentredOnItsLots) {
    SheetLibrary& library = Library();
    BoxLot(1, "A", 1000, 2000, 1040, 2030);
    BoxLot(2, "B", 1040, 2000, 1060, 2030);
    // No placing is queued, so a request for a hand placing would abort and the command could not
    // return 1.
    m_sheets->m_sheetAnswers = {Typed("CP1", 0, 1000, 0, "1-2")};
    EXPECT_EQ(Run<AddSheetCommand>(), 1);
    EXPECT_TRUE(m_sheets->m_placed.empty());
    ASSERT_EQ(library.GetCount(), 1);
    const PlanRect& sheet = *library.GetSheets()[0];
    // 100 x 80 centred on the lots' box (1000, 2000)-(1060, 2030).
    EXPECT_EQ(BoxOf(sheet), (SheetBox{980, 1975, 1080, 2055}));
    EXPECT_EQ(sheet.GetAutoCentre(), 1);
    EXPECT_EQ(sheet.GetLotList(), "1-2");
    // Centred on lots that may lie away from the window: the window shows it.
    EXPECT_EQ(m_sheets->m_broughtIntoView, (std::vector<SheetBox>{{980, 1975, 1080, 2055}}));
}

TEST_F(SheetCommandTest, EditKeepsTheCpNumberAndRestoresOnAbort) {
    SheetLibrary& library = Library();
    PlanRect& sheet = SheetIn(library, "CP7", {0, 0, 100, 80});
    // A counter other than zero, so that an edit resetting it would show.
    sheet.SetNameCounter(2);
    // Another name typed, format 3 at 1:2000, placed with a click.
    m_sheets->m_script = {{1, 50, 40}};
    m_sheets->m_sheetAnswers = {Typed("CP9", 3, 2000)};
    m_sheets->m_placeAnswers = {std::array<double, 2>{1000, 1000}};
    EXPECT_EQ(Run<EditSheetCommand>(), 1);
    ASSERT_EQ(m_sheets->m_sheetShown.size(), 1u);
    EXPECT_FALSE(m_sheets->m_sheetShown[0].newSheet);
    EXPECT_EQ(m_sheets->m_sheetShown[0].name, "CP7");
    // The typed "CP9" is dropped while the format, scale and place from the same dialog are taken.
    EXPECT_EQ(sheet.GetName(), "CP7");
    EXPECT_EQ(sheet.GetNameCounter(), 2);
    EXPECT_EQ(sheet.GetFormat(), 3);
    EXPECT_EQ(sheet.GetScale(), 2000);
    // Format 3 at 1:2000 is 206 x 160, so the corners lie 103 and 80 either side of (1000, 1000).
    EXPECT_EQ(BoxOf(sheet), (SheetBox{897, 920, 1103, 1080}));

    // Cancel, and a placing aborted, leave it as it was.
    const SheetBox before = BoxOf(sheet);
    // One pick for each of the two runs, both inside the sheet at its new place. The first run
    // stops at the dialog, so the single nullopt placing is left for the second.
    m_sheets->m_script = {{1, 1000, 1000}, {1, 1000, 1000}};
    m_sheets->m_sheetAnswers = {[](SheetFields&) { return false; }, Typed("X", 0, 500)};
    m_sheets->m_placeAnswers = {std::nullopt};
    EXPECT_EQ(Run<EditSheetCommand>(), 0);
    EXPECT_EQ(Run<EditSheetCommand>(), 0);
    EXPECT_EQ(BoxOf(sheet), before);
    // The second run had 500 typed before its placing was aborted, so the old scale must have been
    // put back.
    EXPECT_EQ(sheet.GetScale(), 2000);

    // Auto-centring chosen on lots too wide, the placing aborted: the sheet
    // is back at its place, not at the lots' box.
    BoxLot(1, "A", 5000, 5000, 9000, 5010);
    // The lot is 4000 wide against the sheet's 206, so centring fails and the command falls back
    // to a hand placing.
    m_sheets->m_script = {{1, 1000, 1000}};
    m_sheets->m_sheetAnswers = {Typed("X", 3, 2000, 0, "1")};
    m_sheets->m_placeAnswers = {std::nullopt};
    EXPECT_EQ(Run<EditSheetCommand>(), 0);
    EXPECT_EQ(BoxOf(sheet), before);
    EXPECT_EQ(sheet.GetAutoCentre(), 0);
}

TEST_F(SheetCommandTest, MoveRefusesAutoCentredSheetsAndMovesOthers) {
    SheetLibrary& library = Library();
    PlanRect& fixed = SheetIn(library, "CP1", {0, 0, 100, 80}, 1);
    PlanRect& loose = SheetIn(library, "CP2", {200, 0, 300, 80});
    // The first pick hits the auto-centred sheet and is refused, the second hits the loose one,
    // and the last entry ends the command. A refusal therefore does not stop the picking.
    m_sheets->m_script = {{1, 50, 40}, {1, 250, 40}, {0, 0, 0}};
    m_sheets->m_placeAnswers = {std::array<double, 2>{1000, 1000}};
    EXPECT_EQ(Run<MoveSheetCommand>(), 1);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>(
                                      {"The Plan Rect cannot be moved with Auto Centering Option Set !"}));
    EXPECT_EQ(BoxOf(fixed), (SheetBox{0, 0, 100, 80}));
    EXPECT_EQ(BoxOf(loose), (SheetBox{950, 960, 1050, 1040}));
    // A single drag, starting from the loose sheet's box: the fixed sheet was refused before any
    // drag began.
    EXPECT_EQ(m_sheets->m_dragged, std::vector<SheetBox>({{200, 0, 300, 80}}));
    // An aborted drag ends the command with the sheet unchanged.
    m_sheets->m_script = {{1, 1000, 1000}};
    m_sheets->m_placeAnswers = {std::nullopt};
    EXPECT_EQ(Run<MoveSheetCommand>(), 0);
    EXPECT_EQ(BoxOf(loose), (SheetBox{950, 960, 1050, 1040}));
}

TEST_F(SheetCommandTest, KillTakesThePickedSheetAndKillAllAsksTwice) {
    SheetLibrary& library = Library();
    SheetIn(library, "CP1", {0, 0, 100, 80});
    SheetIn(library, "CP2", {200, 0, 300, 80});
    SheetIn(library, "CP3", {400, 0, 500, 80});
    // The pick falls inside CP2, the middle sheet, so the check below also shows that CP3 closes
    // up behind CP1 in list order.
    m_sheets->m_script = {{1, 250, 40}};
    EXPECT_EQ(Run<KillSheetCommand>(), 1);
    ASSERT_EQ(library.GetCount(), 2);
    EXPECT_EQ(library.GetSheets()[1]->GetName(), "CP3");

    // No keeps everything.
    m_messages.m_answers = {kNo};
    EXPECT_EQ(KillAllSheets(*m_drawing), 0);
    EXPECT_EQ(library.GetCount(), 2);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>({"Are You Sure ??"}));
    // Yes, then No: the sheets go, the empty library stays.
    m_messages.m_answers = {kYes, kNo};
    EXPECT_EQ(KillAllSheets(*m_drawing), 1);
    EXPECT_EQ(library.GetCount(), 0);
    // Compared by address, so it is the same library and not a new one under the old name.
    EXPECT_EQ(m_store->FindSheetLibrary("LIB1"), &library);
    // Yes, Yes: the library goes from the drawing and the job.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kYes, kYes};
    // The library is already empty here, yet both questions are asked and the command succeeds.
    EXPECT_EQ(KillAllSheets(*m_drawing), 1);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>(
                                      {"Are You Sure ??", "Do you want to delete the empty library ??"}));
    // The removal is checked through the store and the drawing, not through the library reference,
    // which may no longer refer to a live object.
    EXPECT_EQ(m_store->FindSheetLibrary("LIB1"), nullptr);
    EXPECT_EQ(m_drawing->GetSheetLibrary(), nullptr);
    EXPECT_EQ(m_drawing->GetShowSheets(), 0);
}

TEST_F(SheetCommandTest, TransferTwiceNamesThePlansAfterTheSheet) {
    SheetLibrary& library = Library();
    PlanRect& sheet = SheetIn(library, "CP1", {0, 0, 450, 393});
    sheet.SetScale(500);
    m_sheets->m_script = {{1, 10, 10}, {1, 10, 10}};
    EXPECT_EQ(Run<TransferSheetCommand>(), 1);
    EXPECT_EQ(Run<TransferSheetCommand>(), 1);
    // The first plan takes the sheet's bare name, and later ones add an underscore and the sheet's
    // name counter.
    EXPECT_EQ(m_sheets->m_opened, std::vector<std::string>({"CP1", "CP1_1"}));
    for (const char* name : {"CP1", "CP1_1"}) {
        GraphicContainer* plan = m_store->FindGraphicContainer(name);
        ASSERT_NE(plan, nullptr) << name;
        EXPECT_EQ(plan->GetScale(), 500);
        std::string number;
        plan->GetPlanNumber(number);
        // The plan number stays the sheet's name even for CP1_1; the suffix serves to keep the
        // container names apart.
        EXPECT_EQ(number, "CP1");
    }
    // The counter is the next suffix to try: 0 gave CP1, 1 gave CP1_1, and 2 is next.
    EXPECT_EQ(sheet.GetNameCounter(), 2);
    EXPECT_EQ(StatusTexts().back(), "Transfer Plan Completed !");

    // A name another drawing holds is skipped, never taken from it.
    GraphicContainer* held = m_store->FindGraphicContainer("CP1_3");
    // Confirms CP1_3 is free beforehand, so finding it opened later means this transfer made it.
    EXPECT_EQ(held, nullptr);
    auto* other = new GraphicContainer("CP1_2");
    m_store->AddGraphicContainer(other);
    m_sheets->m_script = {{1, 10, 10}};
    EXPECT_EQ(Run<TransferSheetCommand>(), 1);
    EXPECT_EQ(m_sheets->m_opened.back(), "CP1_3");
    EXPECT_EQ(m_store->FindGraphicContainer("CP1_2"), other);
    // Counter 2 met the held CP1_2 and was passed over, 3 gave CP1_3, so 4 comes next.
    EXPECT_EQ(sheet.GetNameCounter(), 4);

    // Transfer All: every sheet in list order.
    SheetIn(library, "CP2", {500, 0, 950, 393});
    m_sheets->m_opened.clear();
    EXPECT_EQ(TransferAllSheets(*m_drawing), 1);
    // CP1 carries on from its counter of 4, while CP2, transferred for the first time, gets its
    // bare name.
    EXPECT_EQ(m_sheets->m_opened, std::vector<std::string>({"CP1_4", "CP2"}));
}

// Transferred again after a station moved: the plan made before from the
// sheet, labelled, whose line no longer stands on the job's stations, is
// named to the user; with nothing changed nothing is said.
TEST_F(SheetCommandTest, TransferAgainNamesAnEarlierPlanThatNoLongerMatchesTheJob) {
    SheetLibrary& library = Library();
    SheetIn(library, "CP1", {0, 0, 450, 393});
    Station* from = new Station("A");
    from->SetCoordinates(100.0, 100.0);
    from->SetStatus(kStationFixed);
    m_store->AddStation(from);
    Station* to = new Station("B");
    to->SetCoordinates(200.0, 100.0);
    to->SetStatus(kStationFixed);
    m_store->AddStation(to);
    auto* job = new ReducedLine();
    job->SetFromStation("A");
    job->SetToStation("B");
    job->SetNumber(1);
    job->SetKind(kLineObserved);
    m_store->AddLine(job);
    // One pick for each of the three transfers below, all inside CP1.
    m_sheets->m_script = {{1, 10, 10}, {1, 10, 10}, {1, 10, 10}};
    ASSERT_EQ(Run<TransferSheetCommand>(), 1);
    // The store hands back the general container type; the cast reaches the Plan members used
    // below and also proves that the transfer made a Plan.
    auto* plan = dynamic_cast<Plan*>(m_store->FindGraphicContainer("CP1"));
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(m_store->FindLineByNumber(1), job);
    // The drawn line is made from the job line while A and B are at their first coordinates, so it
    // matches the job until a station moves.
    Linear* drawn = plan->MakeJobLineFeature(*job);
    ASSERT_NE(drawn, nullptr);
    plan->AddLine(drawn);
    plan->SetLabelled(1);
    // Counts the exact warning over all messages recorded so far, each match adding 1. The
    // messages are not cleared between transfers, so the later counts are running totals.
    const auto stale = [&] {
        size_t told = 0;
        for (const std::string& text : m_messages.Texts())
            told += text == "Plan CP1 Made Before From This Sheet No Longer Matches The Job !\n"
                            "Label It Again To Bring Its Lines To The Job's Stations !";
        return told;
    };
    ASSERT_EQ(Run<TransferSheetCommand>(), 1);
    EXPECT_EQ(stale(), 0u);
    // Moves station A in the job alone; the line already drawn in the plan is not touched, which
    // is what makes the plan stale.
    from->SetCoordinates(100.0, 125.0);
    ASSERT_EQ(Run<TransferSheetCommand>(), 1);
    // A total of 1 after the earlier 0 means the warning came from this last transfer, and just
    // once.
    EXPECT_EQ(stale(), 1u);
    // The warning does not hold the transfer back: the third plan is still made and opened.
    EXPECT_EQ(m_sheets->m_opened, std::vector<std::string>({"CP1", "CP1_1", "CP1_2"}));
}

TEST_F(SheetCommandTest, ViewDrawsEverySheetAndShowsThem) {
    SheetLibrary& library = Library();
    SheetIn(library, "CP1", {0, 0, 100, 80});
    SheetIn(library, "CP2", {200, 0, 300, 80});
    // Switched off first, so the final check shows that the command itself turns the sheets on.
    m_drawing->SetShowSheets(0);
    // Drops the calls recorded during setup, so the rectangles counted below come from ViewSheets,
    // one for each of the two sheets.
    m_view->m_calls.clear();
    EXPECT_EQ(ViewSheets(*m_drawing), 1);
    EXPECT_EQ(m_view->CountOf(RecordedViewCall::Kind::Rectangle), 2u);
    EXPECT_EQ(m_drawing->GetShowSheets(), 1);
}

}  // namespace
