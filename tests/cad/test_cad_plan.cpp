// The field diagram's scale and sheet, the CP-number request through the
// companion program, and the plan commands' forms: Edit CP Number & Lot
// and Change Stamp's one stamp.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <utility>

#include "cad/CadView.h"
#include "cad/PlanForms.h"
#include "cad/SheetSizes.h"
#include "compute/Lot.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/PlanRect.h"
#include "drawing/SheetLibrary.h"
#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/Companion.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "plan/PlanFromSheet.h"
#include "plan/PlanTypes.h"
#include "platform/Fakes.h"
#include "platform/GridEngine.h"
#include "platform/Launcher.h"
#include "platform/RecordingPainter.h"
#include "shell/CvCommands.h"
#include "shell/DrawingCommands.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingOutputDevice.h"
#include "support/ShippedStrokeFont.h"
#include "support/TempPaths.h"

namespace fs = std::filesystem;

namespace {

// Fixture for the tests that need a live view. The workspace, frame service and job are reached
// through global setters, so the constructor installs this fixture's own objects before the view
// exists and the destructor takes them out again. A derived fixture that shows its own drawing has
// to detach it itself, because its members are gone by the time this destructor runs.
class CadPlanTest : public ::testing::Test {
protected:
    // The three globals are set first, then the screen colour, and the view is created last, so
    // that OnCreate already finds the workspace, frame and job in place. The view owns the
    // recording canvas. Tests get it back through GetCanvas.
    CadPlanTest() {
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
        SetMapObj(&m_job);
        m_workspace.SetScreenColour(kScreenBlack);
        auto canvas = std::make_unique<RecordingCanvas>();
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
    }
    ~CadPlanTest() override {
        // The view goes before the globals are cleared, so its destruction still happens with the
        // job, frame and workspace installed. The globals are then cleared in the reverse order of
        // their setting.
        m_view.reset();
        SetMapObj(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }
    // Adds a station to the job. For a fresh station the coordinates passed are ignored and none
    // are set. The status is set after the coordinates, so the station ends with the status asked
    // for whatever SetCoordinates does to it.
    Station* Stn(const std::string& name, uint8_t status, double e = 0.0, double n = 0.0) {
        auto* station = new Station(name);
        if (status != kStationFresh) station->SetCoordinates(e, n);
        station->SetStatus(status);
        m_job.AddStation(station);
        return station;
    }
    // Adds a line of fixed bearing 90 and distance 10 m, whatever the coordinates of its two
    // stations. The tests using it vary the end names, the number and the kind, so the measured
    // values need not agree with the stations.
    void Line(const std::string& from, const std::string& to, int32_t number, uint8_t kind = kLineObserved) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(90.0, kAnglePacked);
        line->SetDistance(10.0, kMetre);
        line->SetKind(kind);
        line->SetNumber(number);
        m_job.AddLine(line);
    }

    // The fakes and the job are declared before the view, so they are constructed earlier and
    // outlive it. The view is built on m_port, which must exist for as long as it does.
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    Workspace m_workspace;
    MapObj m_job;
    FakeViewWindowPort m_port;
    std::unique_ptr<CCadView> m_view;
};

// ---- Field diagram

TEST(PlanNumberOfName, ThePartBeforeTheFirstUnderscoreElseTheWholeName) {
    // In "A_B_C" the first underscore counts, giving "A" and not "A_B". In "_X" the part before
    // the underscore would be empty, so the whole name is kept. The empty name comes back empty.
    const std::pair<const char*, const char*> cases[] = {
        {"CP1234_2", "CP1234"}, {"A_B_C", "A"}, {"Field Diagram.", "Field Diagram."}, {"_X", "_X"}, {"", ""}};
    for (const auto& [name, number] : cases) EXPECT_EQ(PlanNumberOfName(name), number) << name;
}

TEST(FieldDiagramScale, StepsThenTheWholePartUpToTheLargestScale) {
    const struct {
        double required;
        uint16_t scale;
    } cases[] = {
        {0.0, 400},     {399.9, 400},   {400.0, 400},   {400.1, 800},   {1000.0, 1000}, {1200.0, 1500},
        {3000.0, 3000}, {3200.0, 3500}, {3500.0, 3500}, {3500.5, 3500}, {4123.7, 4123}, {65535.9, 65535},
        // The drawing keeps an unsigned 16-bit scale: more is taken as its largest.
        {70000.0, 65535},
    };
    // Up to 3500 the required scale is raised to the next step, and a value already on a step
    // stays there: 400.0 gives 400, but 400.1 gives 800. Above 3500 the fraction is cut and not
    // rounded up, so 3500.5 gives 3500 and 4123.7 gives 4123. There the scale chosen can be
    // slightly smaller than the one required.
    for (const auto& c : cases) EXPECT_EQ(CCadView::ChooseFieldDiagramScale(c.required), c.scale) << c.required;
}

TEST_F(CadPlanTest, FreshStationsOnlyGiveTheComputationMessageAndNoDrawing) {
    // Station 3 is the one with coordinates, and its single line leads to the fresh station 2.
    // That leaves no line with two placed ends, so there is no extent to fit.
    Stn("1", kStationFresh);
    Stn("2", kStationFresh);
    Stn("3", kStationFixed, 100, 100);
    Line("1", "2", 1);
    // A computed station on a line to a fresh one is not taken either.
    Line("3", "2", 2);
    // A result of 0 goes with one message and no drawing at all: neither the view nor the job
    // holds a container afterwards. The message is compared to the letter, including its two
    // blanks before the first exclamation mark.
    EXPECT_EQ(m_view->FitFieldDiagram(), 0);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Coordinates have not distributed  !Please perform computation first !"});
    EXPECT_EQ(m_messages.m_calls.front().caption, "Warning");
    EXPECT_EQ(m_view->GetGraphicContainer(), nullptr);
    EXPECT_EQ(m_job.FindGraphicContainer(kFieldDiagramTitle), nullptr);
}

// The stations' extent (less PO lines and lines to fresh stations) needs
// 1:1200 across the format-11 area: the plan is made at 1:1500 with the
// stations 60 and 15 paper mm from its left and bottom edges.
TEST_F(CadPlanTest, FieldDiagramSheetAtTheNextScaleStep) {
    // The paper area is asked for with the same format, CP setting and plan type that the fitted
    // plan is expected to have, so the figures below follow the size table instead of repeating
    // its numbers.
    double width = 0.0, height = 0.0;
    ASSERT_TRUE(SheetAreaMillimetres(11, m_workspace.GetCP(), kPlanFieldDiagram, width, height));
    // The world window adds 10 m at each end, so the drawing needs span + 20 metres across the
    // width less the 60 mm kept at the left. Were the sheet 400 mm wide, span would be 1.2 * 340 -
    // 20 = 388 m, and 408 m over 340 mm is exactly 1:1200. The scale steps then raise that to
    // 1:1500.
    const double span = 1.2 * (width - 60.0) - 20.0;
    // A and B alone should make the extent. C lies far to the right and D far to the left and
    // below, so wrongly taking either of them would visibly stretch the window checked below.
    Stn("A", kStationFixed, 1000, 2000);
    Stn("B", kStationComputed, 1000 + span, 2010);
    Stn("C", kStationComputed, 1000 + 5 * span, 2010);  // only on a PO line
    Stn("D", kStationComputed, 900, 1000);              // only with a fresh one
    Stn("E", kStationFresh);
    Line("A", "B", 1);
    Line("B", "C", 2, kLinePO);
    Line("D", "E", 3);
    EXPECT_EQ(m_view->ComputeFieldDiagramExtent(), 1);
    // The margin is 10 m on each side of A and B: x from 1000 - 10 to 1000 + span + 10, y from
    // 2000 - 10 to 2010 + 10.
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{990, 1990, 1010 + span, 2020}));

    EXPECT_EQ(m_view->FitFieldDiagram(), 1);
    GraphicContainer* made = m_view->GetGraphicContainer();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_job.FindGraphicContainer(kFieldDiagramTitle), made);
    // The view returns the base container type, so the cast also proves that a real plan was made,
    // one that has a scale, a type and a frame.
    auto* plan = dynamic_cast<Plan*>(made);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetScale(), 1500);
    EXPECT_EQ(plan->GetPlanType(), kPlanFieldDiagram);
    // Its plan number by the naming rule: the whole name, having no "_"
    // (Plan > Edit CP Number & Lot shows it).
    std::string number;
    plan->GetPlanNumber(number);
    EXPECT_EQ(number, kFieldDiagramTitle);
    double x1, y1, x2, y2;
    plan->GetFrameRect().Get(x1, y1, x2, y2);
    // At 1:1500 one paper millimetre is 1.5 m. The 60 mm on the left are therefore 90 m and the 15
    // mm at the bottom 22.5 m, which puts the frame's lower left corner at 900, 1967.5. The corner
    // is measured from the window with its margin, not from station A itself.
    EXPECT_DOUBLE_EQ(x1, 990 - 60 * 1.5);
    EXPECT_DOUBLE_EQ(y1, 1990 - 15 * 1.5);
    EXPECT_NEAR(x2 - x1, width * 1.5, 1e-9);
    EXPECT_NEAR(y2 - y1, height * 1.5, 1e-9);
    // The lots were asked for: this job has none.
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"No Lot Found "});
}

// ---- CP numbers

class CpRequestTest : public CadPlanTest {
protected:
    // Sets up a drawing with a library of three sheets and a settings file naming the companion
    // program. The sheet count matters to the tests: it is the number the request passes on, and
    // it limits how many of the answered numbers find a sheet.
    CpRequestTest() {
        SetLauncher(&m_launcher);
        SetCompanionTimeout(std::chrono::seconds(30));
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_drawing = std::make_unique<GraphicContainer>("MAP");
        m_drawing->SetSheetLibrary(&m_library);
        m_view->SetGraphicContainer(m_drawing.get());
        for (const char* name : {"OLD1", "OLD2", "OLD3"}) {
            auto* sheet = new PlanRect;
            sheet->SetRect(0, 0, 10, 10);
            sheet->SetName(name);
            m_library.AddSheet(sheet);
        }
        WriteSettings(Program());
    }
    ~CpRequestTest() override {
        // The drawing belongs to this fixture and is destroyed before the base class destroys the
        // view, so the view must let go of it here. The launcher and the timeout are global
        // settings and are put back for the tests that follow.
        m_view->SetGraphicContainer(nullptr);
        SetLauncher(nullptr);
        SetCompanionTimeout(std::chrono::milliseconds(0));
    }
    void WriteSettings(const std::string& line7, const std::string& line9 = "kwt-update.exe /u") {
        const fs::path path = ThePaths().MapWindowsPath(kKwtPathFile);
        // Opening a file for writing does not create its folders, so they are made first.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"
                                              << line7 << "\r\n" << Answer().string() << "\r\n" << line9 << "\r\n";
    }
    // The quotes hold a program name with a blank in it. Splitting the command has to give the
    // program "my kwt.exe" and the argument "/cp", not three pieces.
    static std::string Program() { return "\"my kwt.exe\" /cp"; }
    fs::path Answer() const { return m_paths.path() / "cp answer.txt"; }
    // The companion of the launcher writes `bytes` as its answer.
    void Answering(const std::string& bytes) {
        // The answer is written while the launch runs, so it appears after the request has started
        // and before the view reads it. The bytes are captured by copy because the caller's string
        // is often a temporary that ends with the call to Answering.
        m_launcher.m_onRun = [this, bytes](const LaunchCall&) {
            std::ofstream(Answer(), std::ios::binary) << bytes;
        };
    }
    // Lists the sheet names in library order, with a "*" behind those whose auto-centre flag is
    // set. One comparison thus checks both the name and the flag: a renamed sheet reads "A1*", an
    // untouched one "OLD2".
    std::vector<std::string> SheetNames() const {
        std::vector<std::string> names;
        for (const auto& sheet : m_library.GetSheets())
            names.push_back(sheet->GetName() + (sheet->GetAutoCentre() ? "*" : ""));
        return names;
    }

    ScopedTempPaths m_paths;
    RecordingLauncher m_launcher;
    SheetLibrary m_library{"SET"};
    std::unique_ptr<GraphicContainer> m_drawing;
};

TEST_F(CpRequestTest, CompanionGetsTheReferenceAndTheSheetCountAsSingleArguments) {
    // The reference contains blanks, quotes and a semicolon, characters a command line would split
    // or interpret. It has to arrive whole as one argument, with its quotes kept.
    m_workspace.GetJobInfo()->SetSurveyFileRef("PU 1 \"A\";B");
    Answering("KWT\r\nCP 101\r\nCP 102\r\nCP 103\r\n");
    m_view->OnRequestCp();
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    const LaunchCall& call = m_launcher.m_calls.front();
    EXPECT_EQ(call.program, "my kwt.exe");
    // The companion's own arguments from the settings come first, then the file reference behind
    // "/F:" and the number of sheets behind "/Q:", here 3.
    EXPECT_EQ(call.args, (std::vector<std::string>{"/cp", "/F:PU 1 \"A\";B", "/Q:3"}));
    EXPECT_EQ(call.timeout, std::chrono::milliseconds(30000));
    // The first line of the answer is a heading and does not become a number. The lines after it
    // go to the sheets in library order, each renamed sheet gets its auto-centre flag, and the
    // frame's list shows the same numbers without the mark.
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"CP 101*", "CP 102*", "CP 103*"}));
    EXPECT_EQ(m_frame.GetCvNumberTexts(), (std::vector<std::string>{"CP 101", "CP 102", "CP 103"}));
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(m_frame.m_calls.back().kind, RecordedFrameCall::Kind::Cursor);
    EXPECT_EQ(m_frame.m_calls.back().value, 0);

    // Update CP: line 9 with the reference, nothing read back.
    m_view->OnUpdateCp();
    ASSERT_EQ(m_launcher.m_calls.size(), 2u);
    EXPECT_EQ(m_launcher.m_calls.back().program, "kwt-update.exe");
    // The update command passes the same reference but no "/Q:" argument, since no numbers are
    // being asked for.
    EXPECT_EQ(m_launcher.m_calls.back().args, (std::vector<std::string>{"/u", "/F:PU 1 \"A\";B"}));
}

TEST_F(CpRequestTest, AnswersAndFailuresTable) {
    // One answer and how the launch ended, with the sheet names and the frame's number list
    // expected afterwards. The end counts as much as the text: an answer that was written is still
    // ignored when the launch timed out or did not start.
    struct Case {
        const char* name;
        const char* answer;  // null: the companion writes none
        RunEnd end;
        std::vector<std::string> sheets;
        std::vector<std::string> list;
    };
    const std::vector<std::string> untouched{"OLD1", "OLD2", "OLD3"};
    // The list starts with an entry of its own so that two results can be told apart. A request
    // that read an answer replaces the list, even with nothing for "heading only", while a failed
    // one leaves "STALE" standing.
    const std::vector<std::string> before{"STALE"};
    const Case cases[] = {
        {"heading only", "KWT\n", RunEnd::kEnded, untouched, {}},
        {"End in any case ends", "KWT\nA1\neNd of list\nA2\n", RunEnd::kEnded, {"A1*", "OLD2", "OLD3"}, {"A1"}},
        {"two numbers for three sheets", "KWT\r\nA1\r\nA2\r\nEND\r\n", RunEnd::kEnded,
         {"A1*", "A2*", "OLD3"}, {"A1", "A2"}},
        {"numbers beyond the sheets dropped", "KWT\nA1\nA2\nA3\nA4\n", RunEnd::kEnded,
         {"A1*", "A2*", "A3*"}, {"A1", "A2", "A3", "A4"}},
        {"an empty line ends", "KWT\nA1\n\nA2\n", RunEnd::kEnded, {"A1*", "OLD2", "OLD3"}, {"A1"}},
        {"a carriage return alone ends the number", "KWT\nA1\rX\n", RunEnd::kEnded, {"A1*", "OLD2", "OLD3"}, {"A1"}},
        {"no answer written", nullptr, RunEnd::kEnded, untouched, before},
        {"timed out", "KWT\nA1\n", RunEnd::kTimedOut, untouched, before},
        {"not started", "KWT\nA1\n", RunEnd::kNotStarted, untouched, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sheets are shared by the cases and get renamed by them, so names and auto-centre
        // flags are put back before each one.
        for (size_t i = 0; i < m_library.GetSheets().size(); ++i) {
            m_library.GetSheets()[i]->SetName("OLD" + std::to_string(i + 1));
            m_library.GetSheets()[i]->SetAutoCentre(0);
        }
        m_frame.m_cvNumbers = before;
        // An answer left from an earlier request is never read.
        std::ofstream(Answer(), std::ios::binary) << "KWT\nSTALE1\nSTALE2\n";
        // For a case with no answer the writer of the case before must be removed, or it would run
        // again. The file written just above is then the one thing on disk, and the sheets staying
        // untouched shows that it was not taken for an answer.
        if (c.answer)
            Answering(c.answer);
        else
            m_launcher.m_onRun = nullptr;
        m_launcher.m_runEnd = c.end;
        m_view->OnRequestCp();
        EXPECT_EQ(SheetNames(), c.sheets);
        EXPECT_EQ(m_frame.GetCvNumberTexts(), c.list);
        EXPECT_TRUE(m_messages.m_calls.empty());
    }
}

TEST_F(CpRequestTest, NothingStartsWithoutALibraryOrWithShortSettings) {
    // With no library there are no sheets to number, so the companion is not started although the
    // settings are complete. The library is put back straight afterwards, so that the later
    // requests can fail on the settings alone.
    m_drawing->SetSheetLibrary(nullptr);
    m_view->OnRequestCp();
    m_drawing->SetSheetLibrary(&m_library);
    // Line 7 empty.
    const fs::path path = ThePaths().MapWindowsPath(kKwtPathFile);
    std::ofstream(path, std::ios::binary) << "1\n2\n3\n4\n5\n6\n\n" << Answer().string() << "\n";
    m_view->OnRequestCp();
    m_view->OnUpdateCp();
    // With the settings file gone altogether the request also ends quietly: no launch, no change
    // to the sheets and no message.
    fs::remove(path);
    m_view->OnRequestCp();
    EXPECT_TRUE(m_launcher.m_calls.empty());
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"OLD1", "OLD2", "OLD3"}));
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// ---- Edit CP Number & Lot

TEST(EditCpForm, OkTable) {
    // What is typed into the form and what it must hold after OK. On Stay the stored values remain
    // "OLD", "9" and the old flag, because the edit fields are copied into them when the form
    // accepts. The messages tell a refusal with a text from the silent one for an empty number.
    struct Case {
        const char* name;
        uint8_t skipIn;
        std::string cp;
        std::string lotsTyped;
        bool skipTicked;
        FormClose close;
        std::string cpOut, lotsOut;
        uint8_t skipOut;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"upper-cased", 0, "cp12a", "1-3", false, FormClose::Ok, "CP12A", "1-3", 0, {}},
        {"PA once upper-cased", 0, "12345pa", "1", false, FormClose::Stay, "OLD", "9", 0,
         {"PA & State Code Not Necessary !"}},
        {"empty number stays silently", 0, "", "1", false, FormClose::Stay, "OLD", "9", 0, {}},
        {"ticked empties the lots", 0, "C1", "1-3", true, FormClose::Ok, "C1", "", 1, {}},
        {"cleared on a skipped plan", 1, "C1", "", false, FormClose::Ok, "C1", "", 0, {}},
        // The boundary records hold 12 characters of it.
        {"as long as its column", 0, "cp1234567890", "1", false, FormClose::Ok, "CP1234567890",
         "1", 0, {}},
        {"one longer than its column", 0, "cp12345678901", "1", false, FormClose::Stay, "OLD",
         "9", 0,
         {"The CP number \"CP12345678901\" has 13 characters; the .bdy file holds 12 !"}},
    };
    // The lots typed are lots of the job.
    MapObj* const before = theMapObj();
    // The job is local to the test, so the earlier global is remembered and put back at the end.
    // Otherwise the global would point to a destroyed job.
    MapObj job;
    for (int32_t number : {1, 2, 3}) job.AddLot(new Lot(number));
    SetMapObj(&job);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new message service for each case, so the texts compared below come from that case
        // alone.
        FakeMessageService messages;
        EditCpForm form;
        form.cpNumber = "OLD";
        form.lots = "9";
        form.skip = c.skipIn;
        // Open fills the edit fields from the stored values, so those have to be set first. A plan
        // already marked as skipped opens with its lots box empty and read-only, even though "9"
        // is stored.
        form.Open();
        EXPECT_EQ(form.lotsReadOnly, c.skipIn == 1);
        EXPECT_EQ(form.lotsEdit, c.skipIn == 1 ? "" : "9");
        form.cpEdit = c.cp;
        form.lotsEdit = c.lotsTyped;
        // The tick comes after the typing. In "ticked empties the lots" the typed "1-3" is
        // therefore already in the box, yet the form closes with no lots and the flag at 1.
        form.OnSkipToggled(c.skipTicked);
        EXPECT_EQ(form.lotsReadOnly, c.skipTicked);
        EXPECT_EQ(form.OnOk(), c.close);
        EXPECT_EQ(form.cpNumber, c.cpOut);
        EXPECT_EQ(form.lots, c.lotsOut);
        EXPECT_EQ(form.skip, c.skipOut);
        EXPECT_EQ(messages.Texts(), c.messages);
        // The number is selected for retyping exactly in the cases that showed a message. An empty
        // number also keeps the form open, but shows nothing and selects nothing.
        EXPECT_EQ(form.selectCp, !c.messages.empty());
    }
    SetMapObj(before);
}

TEST(EditCpForm, EnterWalksToTheOkButtonThenRunsIt) {
    using Focus = EditCpForm::Focus;
    // Enter moves from the number to the lots and from there to the OK button. A control outside
    // that walk keeps the focus where it is.
    Focus at = Focus::CpNumber;
    at = EditCpForm::NextOnEnter(at);
    EXPECT_EQ(at, Focus::Lots);
    at = EditCpForm::NextOnEnter(at);
    EXPECT_EQ(at, Focus::OkButton);
    EXPECT_EQ(EditCpForm::NextOnEnter(Focus::Other), Focus::Other);
}

class PlanEditTest : public CadPlanTest {
protected:
    // A plan of known type, scale and number, shown in a window that reaches 50 beyond its sheet
    // on the left and bottom and 100 on the right and top, so the whole sheet is in view.
    PlanEditTest() {
        m_plan.SetPlanType(kPlanFormatA);
        m_plan.SetScale(1000);
        m_plan.SetSheetRect(MapRegion(0, 0, 400, 300));
        m_plan.SetLabelled(1);
        m_plan.SetPlanNumber("CP1");
        m_view->SetGraphicContainer(&m_plan);
        m_view->SetWorldWindow(-50, -50, 500, 400);
    }
    // The plan is a member of this fixture and is destroyed before the base class destroys the
    // view, so it is detached here.
    ~PlanEditTest() override { m_view->SetGraphicContainer(nullptr); }
    // A method in spite of its name. The cast holds because the base fixture gave the view a
    // RecordingCanvas.
    RecordingCanvas& m_canvas() { return static_cast<RecordingCanvas&>(m_view->GetCanvas()); }
    // Collects the texts of the sheet furniture role by walking the plan's cells. It does not
    // filter repeats: a text filed in two cells would be listed twice, so a size of 1 means one
    // text in one cell.
    std::vector<GraphicText*> FurnitureTexts() const {
        std::vector<GraphicText*> out;
        for (const auto& [key, cell] : m_plan.GetCells())
            for (GraphicText* text : cell->Texts().Items())
                if (text->GetRole() == kTextSheetFurniture) out.push_back(text);
        return out;
    }

    PreCompPlan m_plan{"CP1"};
};

// The lots box takes a list with empty or blank items ("2,,4", "2,4,"),
// as it skips them in reading; the plan never makes a lot 0 of them.
TEST_F(PlanEditTest, EmptyItemsOfTheLotsTakenMakeNoLot) {
    // The same plan is used for each text, so every round also replaces the lots of the one
    // before. In ",2-2,,4," the range 2-2 counts as the single lot 2 and the three empty items
    // give nothing.
    for (const char* text : {"2,,4", "2,4,", " ,2, ,4", ",2-2,,4,"}) {
        SCOPED_TRACE(text);
        EditCpForm form;
        form.FillFrom(m_plan);
        form.lots = text;
        form.skip = 0;
        form.ApplyTo(m_plan);
        EXPECT_EQ(m_plan.GetLotNumbers(), (std::vector<int32_t>{2, 4}));
        std::string shown;
        // The list is written back from the lot numbers, so it comes out as "2,4" however the
        // items were typed.
        m_plan.GetLotList(shown);
        EXPECT_EQ(shown, "2,4");
    }
}

TEST_F(PlanEditTest, UnchangedNumberLeavesTheTextsAndStoresLotsAndFlag) {
    EditCpForm form;
    form.FillFrom(m_plan);
    EXPECT_EQ(form.cpNumber, "CP1");
    form.lots = "2,4";
    form.skip = 0;
    // Cleared after filling the form, so that what the canvas holds afterwards can come from
    // ApplyTo alone.
    m_canvas().Clear();
    form.ApplyTo(m_plan);
    // Nothing erased or drawn.
    EXPECT_TRUE(m_canvas().Bitmap().Calls().empty());
    EXPECT_EQ(m_plan.GetLotNumbers(), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(m_plan.GetSkipInVarloFile(), 0);

    // A new number: the old text erased, the new one drawn.
    form.cpNumber = "CP7";
    // The lots are emptied and the skip flag set together with the new number, so this one call
    // has to replace all three stored values, including the 2,4 from above.
    form.lots.clear();
    form.skip = 1;
    m_canvas().Clear();
    form.ApplyTo(m_plan);
    std::string number;
    m_plan.GetPlanNumber(number);
    EXPECT_EQ(number, "CP7");
    EXPECT_EQ(m_plan.GetSkipInVarloFile(), 1);
    EXPECT_TRUE(m_plan.GetLotNumbers().empty());
}

TEST_F(PlanEditTest, ChangedStampReplacesTheOneBefore) {
    double x = 0.0, y = 0.0;
    m_plan.SetStampKind(1);
    // PlaceStamp returns the stamp's position through its two arguments. The second placing has to
    // return the same position, so the new kind takes the place of the old.
    m_plan.PlaceStamp(x, y);
    ASSERT_EQ(FurnitureTexts().size(), 1u);
    m_plan.SetStampKind(3);
    double x2 = 0.0, y2 = 0.0;
    m_plan.PlaceStamp(x2, y2);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
    const std::vector<GraphicText*> texts = FurnitureTexts();
    // Still one text: the first stamp was removed when the second was placed, not left underneath
    // it.
    ASSERT_EQ(texts.size(), 1u);
    std::string shown;
    texts.front()->GetText(shown);
    m_plan.SetStampKind(1);
    GraphicText probe;
    // The expected words are built apart from the plan, with kind 3 and the plan's own type and
    // scale. The position 0, 0 does not matter, as just the text is compared, and the plan's stamp
    // was already copied before its kind was set back to 1.
    probe.BuildStamp(3, static_cast<int8_t>(kPlanFormatA), 1000, 0, 0);
    std::string expected;
    probe.GetText(expected);
    EXPECT_EQ(shown, expected);
}

// ---- MOSS attributes

TEST_F(CadPlanTest, MossAttributesOfALineOfFiveVertices) {
    // The drawing is local to the test and destroyed before the fixture's view, which is why the
    // test detaches it at the end.
    GraphicContainer drawing("MOSS");
    m_view->SetGraphicContainer(&drawing);
    const WorldPoint corners[] = {{0, 0}, {100, 0}, {100, 50}, {40, 80}, {0, 50}};
    ASSERT_EQ(drawing.AddPolylineFromPoints(corners), 1);
    Linear* line = nullptr;
    size_t points = 0;
    // Adding the polyline files one line and a point for each of its five corners. The line is
    // found by going through the cells, and the points are summed over them, to be counted again
    // after a vertex is deleted.
    for (const auto& [key, cell] : drawing.GetCells()) {
        for (Linear* found : cell->Lines().Items()) line = found;
        points += cell->Points().Items().size();
    }
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(points, 5u);
    line->SetName("OLD");

    // The form works directly on the line and the drawing it is given, so both are set before Open
    // reads the name and the vertices into the edit fields.
    MossAttribForm form;
    form.line = line;
    form.drawing = &drawing;
    form.Open();
    EXPECT_EQ(form.nameEdit, "OLD");
    ASSERT_EQ(form.rows.size(), 5u);
    // Bearing and distance belong to the leg arriving at a vertex, so the first row has none. From
    // (0,0) to (100,0) is due east, 90.0000 over 100 m, and from (100,0) to (100,50) due north,
    // 0.0000.
    EXPECT_EQ(form.rows[0].x, "0.000");
    EXPECT_EQ(form.rows[0].bearing, "");
    EXPECT_EQ(form.rows[1].bearing, "90.0000");
    EXPECT_EQ(form.rows[1].distance, "100.000");
    EXPECT_EQ(form.rows[2].bearing, "0.0000");
    EXPECT_EQ(form.rows[2].z, "0.000");

    GridEngine engine;
    CMossAttribGrid grid(engine, form);
    grid.Show();
    // The grid has one row more than the line has vertices: six for five now, and five for four
    // after the deletion below.
    EXPECT_EQ(engine.GetNumberRows(), 6);
    EXPECT_EQ(engine.GetNumberCols(), 5);
    std::string text;
    const char* headings[] = {"X", "Y", "Z", "Bearing", "Distance"};
    const int widths[] = {80, 80, 80, 100, 100};
    // Index -1 addresses the headings: row -1 holds the column titles and column -1 the row
    // labels. The labels count from 1, so row 5 reads "6".
    for (int col = 0; col < 5; ++col) {
        engine.GetCellText(col, -1, text);
        EXPECT_EQ(text, headings[col]);
        EXPECT_EQ(engine.GetColWidth(col), widths[col]);
    }
    engine.GetCellText(-1, 5, text);
    EXPECT_EQ(text, "6");
    engine.GetCellText(2, 3, text);
    EXPECT_EQ(text, form.rows[3].z);

    // The third vertex clicked and deleted: out of the line and the drawing.
    grid.OnLClicked(1, 2, true);
    // The click passes the column first and the row second, so 1, 2 selects row 2, the third
    // vertex. The selection is kept in the form, where OnDelete picks it up.
    EXPECT_EQ(form.selectedRow, 2);
    EXPECT_EQ(m_messages.BeepCount(), 1);
    form.OnDelete();
    // The deletion changes the form and the line. The grid is shown again to take over the shorter
    // list.
    grid.Show();
    EXPECT_EQ(line->GetVertices().size(), 4u);
    ASSERT_EQ(form.rows.size(), 4u);
    // The former fourth vertex, at x 40, has moved up into row 2, and the selection is back at the
    // first row.
    EXPECT_EQ(form.rows[2].x, "40.000");
    EXPECT_EQ(form.selectedRow, 0);
    EXPECT_EQ(engine.GetNumberRows(), 5);
    // The vertex's point has to leave the drawing as well as the line, so the sum over the cells
    // falls from 5 to 4.
    points = 0;
    for (const auto& [key, cell] : drawing.GetCells()) points += cell->Points().Items().size();
    EXPECT_EQ(points, 4u);

    form.nameEdit = "BLOCK A";
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(line->GetName(), "BLOCK A");
    m_view->SetGraphicContainer(nullptr);
}

// A line keeps two vertices: a third deletion would delete the line under
// the dialog, so it only beeps.
TEST_F(CadPlanTest, MossDeleteKeepsTwoVertices) {
    GraphicContainer drawing("MOSS");
    m_view->SetGraphicContainer(&drawing);
    // Two vertices are the least a line can have, so the very first deletion must already be
    // refused.
    const WorldPoint ends[] = {{0, 0}, {10, 0}};
    ASSERT_EQ(drawing.AddPolylineFromPoints(ends), 1);
    Linear* line = nullptr;
    for (const auto& [key, cell] : drawing.GetCells())
        for (Linear* found : cell->Lines().Items()) line = found;
    ASSERT_NE(line, nullptr);
    MossAttribForm form;
    form.line = line;
    form.drawing = &drawing;
    form.Open();
    form.OnDelete();
    EXPECT_EQ(line->GetVertices().size(), 2u);
    EXPECT_EQ(form.rows.size(), 2u);
    EXPECT_EQ(m_messages.BeepCount(), 1);
    m_view->SetGraphicContainer(nullptr);
}

// ---- Insert Signature

class SignatureTest : public CadPlanTest {
protected:
    // The picture reader is a static hook of the view class, and the lambda holds this fixture's
    // address. The destructor therefore clears it, or a later test could call into a fixture that
    // no longer exists.
    SignatureTest() {
        CCadView::SetPictureReader([this](const std::string& file, CanvasPicture& out) {
            // The name is recorded before it is judged, so m_read also shows the files that
            // failed. One name succeeds, with a picture of 66 by 21 and a pixel for each position.
            // Any other name is reported as unreadable.
            m_read.push_back(file);
            if (file != "sig.png") return false;
            out.width = 66;
            out.height = 21;
            out.pixels.assign(66 * 21, 0xff000000u);
            return true;
        });
        // The position set here, 500 and 400, lies inside the window of 0 to 1000, so a placed
        // signature is visible from the start.
        m_workspace.SetSignaturePositionText("500");
        m_workspace.SetSignaturePositionY(400);
        m_view->SetWorldWindow(0, 0, 1000, 1000);
    }
    ~SignatureTest() override { CCadView::SetPictureReader(nullptr); }
    RecordingCanvas& Canvas() { return static_cast<RecordingCanvas&>(m_view->GetCanvas()); }
    // The device rectangles the signature was drawn over, in order.
    std::vector<std::vector<int64_t>> Pictures() {
        std::vector<std::vector<int64_t>> out;
        for (const CanvasCall& call : Canvas().Calls())
            if (call.kind == CanvasCall::Kind::Picture) out.push_back(call.values);
        return out;
    }
    std::vector<std::string> m_read;
};

// The size is fixed on the drawing when placed: redisplays at other zooms
// draw it at the same world size, never growing it.
TEST_F(SignatureTest, PlacedOnceThenKeptAtItsWorldSize) {
    int32_t clientWidth = 0, clientHeight = 0;
    m_view->GetMappedClientSize(clientWidth, clientHeight);
    // World units per device pixel at the moment of placing. It is taken before the insertion
    // because the window changes later, while the signature's world size must go on matching this
    // first value.
    const double perPixel = (m_view->GetViewClipRect().GetRight() - m_view->GetViewClipRect().GetLeft()) / clientWidth;
    Canvas().Clear();
    m_view->InsertSignature("sig.png");
    EXPECT_EQ(m_read, std::vector<std::string>{"sig.png"});
    // The signature is placed at eight device pixels for each picture pixel: 8 * 66 = 528 across
    // and 8 * 21 = 168 up, turned into world units at the current zoom.
    EXPECT_NEAR(m_view->GetSignatureWidth(), 8 * 66 * perPixel, 1e-9);
    EXPECT_NEAR(m_view->GetSignatureHeight(), 8 * 21 * perPixel, 1e-9);
    ASSERT_EQ(Pictures().size(), 1u);
    // Value 2 of the recorded call is the width on the device, 528 pixels, and value 4 the width
    // taken from the picture, 66.
    EXPECT_EQ(Pictures()[0][2], 8 * 66);
    EXPECT_EQ(Pictures()[0][4], 66);
    EXPECT_EQ(m_view->GetFlags().signaturePending, 1);

    // Zoomed in twice as far: twice as many pixels, the same world size,
    // however often it is drawn again.
    const ClipRect& clip = m_view->GetViewClipRect();
    // A quarter of the width on either side of the centre makes a window half as wide, hence the
    // doubled zoom. The numbers are worked out before the window is set, because clip may refer to
    // the view's own rectangle, which then changes.
    const double cx = (clip.GetLeft() + clip.GetRight()) / 2, cy = (clip.GetBottom() + clip.GetTop()) / 2;
    const double hw = (clip.GetRight() - clip.GetLeft()) / 4, hh = (clip.GetTop() - clip.GetBottom()) / 4;
    m_view->SetWorldWindow(cx - hw, cy - hh, cx + hw, cy + hh);
    // Each redraw must give about 2 * 528 = 1056 pixels, with 2 allowed for rounding. A size that
    // grew with each drawing would leave that band in the later rounds.
    for (int i = 0; i < 3; ++i) {
        Canvas().Clear();
        m_view->RedrawSignatureBitmap();
        ASSERT_EQ(Pictures().size(), 1u);
        EXPECT_NEAR(Pictures()[0][2], 2 * 8 * 66, 2);
    }
    EXPECT_NEAR(m_view->GetSignatureWidth(), 8 * 66 * perPixel, 1e-9);
    // Out of the view window: not drawn.
    m_view->SetWorldWindow(2000, 2000, 2100, 2100);
    Canvas().Clear();
    m_view->RedrawSignatureBitmap();
    EXPECT_TRUE(Pictures().empty());
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(SignatureTest, UnreadablePictureSaysErrorAndKeepsThePlacedOne) {
    m_view->InsertSignature("sig.png");
    const double width = m_view->GetSignatureWidth();
    // The reader refuses this name. The view reports it but keeps the earlier picture's size and
    // pending flag, so a failed choice does not lose the signature already placed.
    m_view->InsertSignature("broken.bmp");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Error"});
    EXPECT_EQ(m_messages.m_calls.front().caption, "warning");
    EXPECT_EQ(m_view->GetSignatureWidth(), width);
    EXPECT_EQ(m_view->GetFlags().signaturePending, 1);
    // Without any picture a placing only says so.
    CCadView fresh(m_port, std::make_unique<RecordingCanvas>());
    // This view has never read a picture, so placing adds a second message to the one from the
    // failed read.
    fresh.PlaceSignatureBitmap(8);
    EXPECT_EQ(m_messages.Texts().size(), 2u);
}

// ---- Title blocks on every sheet

// Every plan type of the Format list on the sheet its size table gives, in
// both CP formats, at three scales, with the longest place names, file
// references and names a job holds: the title block the labelling gives it
// keeps every text on the paper, off the map (the frame) and clear of the
// ink of every other text, as the screen draws them in the stroke font.
class TitleBlockSheetTest : public ::testing::Test {
protected:
    // Fills the workspace with a job of long names and loads the stroke font before the view is
    // made. The reference j stays valid after the move, because moving the pointer leaves the
    // JobInfo itself where it is.
    TitleBlockSheetTest() {
        SetWorkspace(&m_ws);
        auto job = std::make_unique<JobInfo>();
        JobInfo& j = *job;
        m_ws.SetJobInfo(std::move(job));
        j.SetStateName("JOHOR DARUL TAKZIM");
        j.SetStateCode(1);
        j.SetDistrict("KOTA TINGGI SELATAN DAN PENGERANG TIMUR LAUT");
        j.SetMukim("PENGERANG TIMUR LAUT DAN SUNGAI RENGIT BARAT DAYA");
        j.SetAreaType(1);
        j.SetSection("007 BANDAR PENAWAR TIMUR DAN TELUK RAMUNIA SELATAN");
        j.SetSurveyFileRef("PUK/JHR/KTG/2024/0001234");
        j.SetLandOfficeFileRef("PTG/JHR/KTG/2024/0009876");
        j.SetStandardSheet("123456789012345");  // the box takes 15
        j.SetSheetType(1);
        j.SetSurveyClass(2);
        j.SetSurveyedBy("ABDUL RAHMAN BIN MOHD NOOR SHAHRIL");  // 35, the box's most
        j.SetComputedBy("SITI NURHALIZA BINTI ABDUL RAHMAN");
        j.SetCheckedBy("ABU BAKAR BIN ABDULLAH PENOLONG PENGARAH UKUR KADASTER");
        j.SetApprovedBy("SR DR WAN MOHD ZULKIFLI BIN WAN ABDUL RAHMAN SHAH");
        j.SetCompletionDate(SurveyDate(25, 12, 2024));
        CalVol& volume = j.GetCalVol(0);
        volume.SetVolume(1234);
        volume.SetStartPage(1001);
        volume.SetEndPage(1999);
        LoadShippedStrokeFont(m_ws.GetTextDrv());
        m_view = std::make_unique<RecordingDrawingView>();
        m_view->m_runBreakers = true;
    }
    ~TitleBlockSheetTest() override {
        m_view.reset();
        SetWorkspace(nullptr);
    }
    // The ink of each filed text of the plan, once each.
    static std::vector<StrokeInkBox> Inks(const GraphicContainer& plan) {
        std::vector<StrokeInkBox> inks;
        // A text can be filed in several cells. Without this set it would be listed twice and then
        // be reported as sharing ink with itself.
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : plan.GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second) continue;
                const StrokeInkBox ink = DrawnStrokeInk(*text);
                // A text that draws nothing has an empty box, its left edge beyond its right, and
                // is left out, as it cannot touch anything.
                if (ink.x1 <= ink.x2) inks.push_back(ink);
                // No text of a plan is set below 2 mm.
                EXPECT_GE(text->GetHeight(), 2.0f - 1e-4f) << ink.text;
            }
        return inks;
    }
    // The words of a text: runs between blanks and the dots and rules of
    // fill-in lines.
    static std::vector<std::string> Words(const std::vector<std::string>& lines) {
        std::vector<std::string> words;
        for (const std::string& line : lines) {
            std::string word;
            // The added blank closes the last word of each line. "Mukim ....KOTA_1" gives "Mukim",
            // "KOTA" and "1": dots and rules separate words just as blanks do, so a fill-in line
            // broken in the middle of its dots is no fault.
            for (const char c : line + " ") {
                if (c == ' ' || c == '.' || c == '_') {
                    if (!word.empty()) words.push_back(word);
                    word.clear();
                } else {
                    word += c;
                }
            }
        }
        return words;
    }
    // Every filed text broken into lines only between words, as the screen
    // breaks it in the stroke font.
    static bool ExpectWholeWords(const GraphicContainer& plan) {
        bool whole = true;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : plan.GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second) continue;
                std::string shown;
                text->GetText(shown);
                TextDrv& font = theWorkspace().GetTextDrv();
                // The font driver is shared and keeps the style it was last given, so the height
                // of this text is set before its lines are measured.
                font.SetMeasureStyle(text->GetHeight(), 0.0, kAlignTopLeft);
                double spacing = 0.0;
                const std::vector<std::string> lines = font.WrappedLines(
                    shown, static_cast<uint16_t>(text->GetWrapWidth()), spacing);
                // The words of the wrapped lines must be the words of the unbroken text, in the
                // same order. A break inside "PENGERANG" would give two shorter words in place of
                // one, and the lists would differ.
                if (Words(lines) != Words({shown})) {
                    std::string broken;
                    for (const std::string& line : lines) broken += "[" + line + "]";
                    ADD_FAILURE() << "a word broken: " << broken;
                    whole = false;
                }
            }
        return whole;
    }
    // Checks the plan's texts and its plan number; false once a fault was
    // reported.
    static bool ExpectClearInk(const PreCompPlan& plan, bool offTheMap) {
        double px1, py1, px2, py2;
        // Two rectangles in world units: the extent is the paper and the frame inside it the map.
        // The ink boxes are in the same units, so they compare directly.
        plan.GetExtent(px1, py1, px2, py2);
        double fx1, fy1, fx2, fy2;
        plan.GetFrameRect().Get(fx1, fy1, fx2, fy2);
        std::vector<StrokeInkBox> inks = Inks(plan);
        GraphicText number;
        // The plan number is made on request and is not among the texts gathered from the cells,
        // so it is added by hand to be checked against the others.
        if (plan.MakePlanNumberText(number)) {
            const StrokeInkBox ink = DrawnStrokeInk(number);
            // A height in paper millimetres times the scale over 1000 is a height in metres.
            // Letters of 5 mm at 1:1000 are 5 m high and may take up to 7.5 m of ink, which a
            // second row would exceed.
            EXPECT_LE(ink.y2 - ink.y1, number.GetHeight() * plan.GetScale() / 1000.0 * 1.5)
                << "the plan number on one row: " << ink.text;
            inks.push_back(ink);
        }
        // Guards against passing for nothing: a plan on which no title block was drawn would have
        // no ink to collide.
        EXPECT_GT(inks.size(), 4u);
        bool clear = true;
        for (size_t i = 0; i < inks.size(); ++i) {
            const StrokeInkBox& a = inks[i];
            if (!(a.x1 >= px1 && a.x2 <= px2 && a.y1 >= py1 && a.y2 <= py2)) {
                ADD_FAILURE() << "off the paper: " << a.text;
                clear = false;
            }
            // Strict comparisons, so ink that just touches the frame's edge is not counted as on
            // the map.
            if (offTheMap && a.x1 < fx2 && fx1 < a.x2 && a.y1 < fy2 && fy1 < a.y2) {
                ADD_FAILURE() << "on the map: " << a.text;
                clear = false;
            }
            // Starting at i + 1 compares each pair once and no text with itself.
            for (size_t j = i + 1; j < inks.size(); ++j)
                if (a.Overlaps(inks[j])) {
                    ADD_FAILURE() << "shares ink: " << a.text << " and " << inks[j].text;
                    clear = false;
                }
        }
        return clear;
    }

    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    ScopedRecordingDevice m_device;
    std::unique_ptr<RecordingDrawingView> m_view;
};

TEST_F(TitleBlockSheetTest, EveryBlockOfEveryPlanTypeKeepsItsTextsOnThePaperOffTheMapAndApart) {
    // The longest names, names of one word wider than any wrap, then the
    // names of an ordinary job.
    for (int names : {0, 1, 2}) {
        // The three passes share one job and change it in place. Pass 0 uses the constructor's
        // names, pass 1 replaces four of them with single long words, and pass 2 has to overwrite
        // those four again along with the other long ones.
        const bool oneWord = names == 1;
        SCOPED_TRACE(names == 0 ? "longest names" : oneWord ? "one-word names" : "ordinary names");
        JobInfo& j = *m_ws.GetJobInfo();
        if (oneWord) {
            j.SetDistrict("KOTATINGGISELATANDANPENGERANGTIMURLAUT");
            j.SetMukim("PENGERANGTIMURLAUTDANSUNGAIRENGITBARATDAYA");
            j.SetSection("BANDARPENAWARTIMURDANTELUKRAMUNIASELATAN");
            j.SetCheckedBy("ABUBAKARBINABDULLAHPENOLONGPENGARAHUKUR");
        }
        if (names == 2) {
            j.SetStateName("SEMBILAN");
            j.SetDistrict("KUALA PILAH");
            j.SetMukim("ULU MUAR");
            j.SetSection("2");
            j.SetSurveyFileRef("PUK/NS/KP/2024/17");
            j.SetLandOfficeFileRef("PTG/NS/2024/88");
            j.SetStandardSheet("3651");
            j.SetSurveyedBy("AHMAD BIN ALI");
            j.SetComputedBy("SITI BINTI OMAR");
            j.SetCheckedBy("LIM AH KOW");
            j.SetApprovedBy("RAMLI BIN HASSAN");
        }
        // Counted anew for each set of names, and compared after the loops with 12 types * 3
        // regions * 2 CP settings * 5 scales = 360.
        size_t blocks = 0;
        for (int16_t region : {int16_t{0}, int16_t{kRegion21}, int16_t{kRegion22}})
            for (const PlanTypeEntry& entry : PlanTypeTable())
                for (int16_t cp : {0, 1})
                    for (uint16_t scale : {250, 500, 750, 1000, 2000})
                        for (int16_t state : {1, 8}) {  // Perak adds "Asas Kodinet 0"
                            // The types labelling gives a title block.
                            const bool titled =
                                entry.code <= kPlanFormatC3 ||
                                (entry.code >= kPlanFormatCP && entry.code <= kPlanFormatTL);
                            if (!titled) continue;
                            // Perak at 1:1000, other states at the other scales.
                            if ((state == 8) != (scale == 1000)) continue;
                            double w = 0.0, h = 0.0;
                            // A type with no sheet size is passed over here, but not unnoticed:
                            // the count of blocks after the loops would then fall short.
                            if (!SheetAreaMillimetres(entry.code, cp, 0, w, h)) continue;
                            SCOPED_TRACE(testing::Message()
                                         << "type " << int{entry.code} << " region " << region
                                         << " CP " << cp << " 1:" << scale << " state " << state);
                            m_ws.SetRegionMode(region);
                            m_ws.SetCP(cp);
                            m_ws.GetJobInfo()->SetStateCode(state);
                            m_view->m_planScale = static_cast<int16_t>(scale);
                            PreCompPlan plan("123456");
                            plan.SetPlanNumber("123456");
                            m_view->ShowDrawing(&plan);
                            plan.SetPlanType(entry.code);
                            plan.SetScale(scale);
                            plan.SetStampKind(2);  // the longest certificate
                            // Metres on the ground for one paper millimetre: 0.25 at 1:250, so a
                            // sheet 400 mm wide covers 100 m.
                            const double s = scale / 1000.0;
                            // The sheet lies away from the origin, so a text placed from 0, 0
                            // instead of from the sheet's corner would end up off the paper.
                            plan.SetSheetRect(MapRegion(5000, 7000, 5000 + w * s, 7000 + h * s));
                            plan.DrawTitleBlock();
                            ++blocks;
                            // Stops at the first plan with a fault. The trace names its type,
                            // region, CP setting, scale and state, and the hundreds of
                            // combinations after it do not bury the report.
                            if (!ExpectClearInk(plan, true)) return;
                            // A word of forty letters and more is broken only
                            // where even 2 mm letters leave no room for it.
                            if (!oneWord && !ExpectWholeWords(plan)) return;
                        }
        // Types 0 to 6 and 27 to 31 in the three region modes, both CP
        // formats, five scales.
        EXPECT_EQ(blocks, 12u * 3u * 2u * 5u);
    }

    // The field diagram: its short block on the format its window gives it.
    for (uint16_t scale : {400, 1500}) {
        SCOPED_TRACE(scale);
        double w = 0.0, h = 0.0;
        ASSERT_TRUE(SheetAreaMillimetres(11, 1, kPlanFieldDiagram, w, h));
        m_view->m_planScale = static_cast<int16_t>(scale);
        PreCompPlan plan("Field Diagram.");
        m_view->ShowDrawing(&plan);
        plan.SetPlanType(kPlanFieldDiagram);
        plan.SetScale(scale);
        // The sheet is sized by the same rule as above but starts at the origin. At 1:1500 a width
        // of 400 mm would cover 600 m.
        plan.SetSheetRect(MapRegion(0, 0, w * scale / 1000.0, h * scale / 1000.0));
        plan.DrawShortTitleBlock();
        // The map check is switched off for the short block, so its texts may lie inside the
        // frame. They still have to stay on the paper and clear of each other.
        ExpectClearInk(plan, false);
        ExpectWholeWords(plan);
    }
}

}  // namespace
