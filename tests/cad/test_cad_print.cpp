// Printing from the drawing window on recording printers: the plotting
// origin and frame flag by plan type, Window Print fitted to the page on
// the sketch and placed by hand, a page that does not start, and the
// print dialogs' forms.

#include <algorithm>
#include <cmath>
#include <deque>

#include "cad/PrintForms.h"
#include "cad_view_fixture.h"
#include "compute/AngleMath.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "drawing/MapRegion.h"
#include "plan/Plan.h"
#include "support/RecordingPrintTarget.h"

namespace {

// The dialogs as a user answers them: Window Print's answers in turn
// (mode and format), the print dialog choosing a printer by name.
class ScriptedPrintDialogs : public CadPrintDialogs {
public:
    ScriptedPrintDialogs() { SetCadPrintDialogs(this); }
    ~ScriptedPrintDialogs() override { SetCadPrintDialogs(nullptr); }

    int16_t Print(PrintDialogForm& form) override {
        ++m_printAsked;
        m_printForm = form;
        if (!m_printOk) return 0;
        for (size_t i = 0; i < form.printers.size(); ++i)
            if (form.printers[i].name == m_printer) form.chosen = static_cast<int>(i);
        return 1;
    }
    int16_t WindowPrint(WinPrintForm& form) override {
        m_windowForms.push_back(form);
        if (m_windowAnswers.empty()) return 0;
        const char mode = m_windowAnswers.front();
        m_windowAnswers.pop_front();
        if (form.mode != mode) form.ToggleFixToPage();
        return 1;
    }

    std::string m_printer = "Recorder";
    bool m_printOk = true;
    int m_printAsked = 0;
    PrintDialogForm m_printForm;
    std::deque<char> m_windowAnswers;  // '-' or '/' per OK; then Cancel
    std::vector<WinPrintForm> m_windowForms;
};

// The view on recording surfaces, with a scripted frame and the job of
// the test.
class CadPrintTest : public CadViewTest {
protected:
    CadPrintTest() {
        SetFrameService(&m_frame);
        SetMapObj(&m_job);
        auto target = std::make_unique<RecordingPrintTarget>("Recorder", kPlotterModeRaster);
        m_target = target.get();
        m_printers.Add(std::move(target));
        m_workspace.SetPrintOffset(kFormatA3, -7, -5);
        m_workspace.SetOthersOffsetX(3);
        m_workspace.SetOthersOffsetY(4);
    }
    ~CadPrintTest() override {
        m_view->SetGraphicContainer(nullptr);
        m_view.reset();
        SetMapObj(nullptr);
        SetFrameService(nullptr);
    }
    // A pick at a client pixel, as the frame answers it.
    ScriptedPick At(int16_t code, int32_t x, int32_t y) const { return {code, {x, y}}; }
    static ScriptedPick Code(int16_t code) { return {code, {}}; }
    void Script(std::initializer_list<ScriptedPick> picks) { m_frame.m_picks = picks; }
    std::pair<double, double> World(int32_t x, int32_t y) const {
        double wx = 0.0, wy = 0.0;
        m_view->ScreenToWorld({x, y}, wx, wy);
        return {wx, wy};
    }

    // A plan of the type at 1:1000 with one line 10 m right of and 20 m
    // above the lower-left corner of its paper, shown in the view.
    void ShowPlan(uint8_t type) {
        m_plan = std::make_unique<PreCompPlan>("12345");
        m_plan->SetPlanType(type);
        m_plan->SetPlanNumber("12345");
        m_plan->SetScale(1000);
        m_plan->SetSheetRect(MapRegion(1000, 2000, 1300, 2200));
        m_plan->GetExtent(m_paperX, m_paperY, m_paperX2, m_paperY2);
        const WorldPoint line[] = {{m_paperX + 10, m_paperY + 20, 0}, {m_paperX + 30, m_paperY + 20, 0}};
        m_plan->AddPolylineFromPoints(line);
        m_view->SetGraphicContainer(m_plan.get());
    }
    // Whether the page holds a line or polyline through the two dots.
    static bool HasSegment(const RecordingPrintTarget::Document& page, PainterPoint a, PainterPoint b) {
        for (const PainterCall& call : page.calls) {
            if (call.kind != PainterCall::Kind::Line && call.kind != PainterCall::Kind::Polyline) continue;
            for (size_t i = 1; i < call.points.size(); ++i)
                if ((call.points[i - 1] == a && call.points[i] == b) || (call.points[i - 1] == b && call.points[i] == a))
                    return true;
        }
        return false;
    }
    static std::vector<std::string> TextsOf(const RecordingPrintTarget::Document& page) {
        std::vector<std::string> texts;
        for (const PainterCall& call : page.calls)
            if (call.kind == PainterCall::Kind::Text) texts.push_back(call.text);
        return texts;
    }
    Station* Stn(const std::string& name) {
        if (Station* found = m_job.FindStation(name)) return found;
        auto* station = new Station(name);
        m_job.AddStation(station);
        return station;
    }
    void Line(const std::string& from, const std::string& to, double bearing, double distance, int32_t number) {
        Stn(from);
        Stn(to);
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, kMetre);
        line->SetKind(kLineObserved);
        line->SetNumber(number);
        m_job.AddLine(line);
    }
    bool ScreenDeviceCurrent() const { return theOutputDevice().GetDeviceType() == kDeviceScreen; }

    FakeFrameService m_frame;
    MapObj m_job;
    RecordingPrinterLayer m_printers;
    RecordingPrintTarget* m_target = nullptr;
    ScriptedPrintDialogs m_dialogs;
    std::unique_ptr<PreCompPlan> m_plan;
    double m_paperX = 0, m_paperY = 0, m_paperX2 = 0, m_paperY2 = 0;
};

// File > Print of a plan: the page's lower-left corner is the paper's,
// moved by the plotting origin of the plan type's format (Others for
// the types without one), and the frame flag follows.
TEST_F(CadPrintTest, PlanSheetTakesThePlottingOriginAndFrameFlagOfItsPlanType) {
    struct Case {
        uint8_t type;
        PainterPoint origin;  // dots
        int16_t frameFlag;
    };
    for (const Case& c : {Case{4, {-70, -50}, 1}, Case{3, {30, 40}, 0}, Case{48, {30, 40}, 0}}) {
        SCOPED_TRACE(int(c.type));
        m_target->m_documents.clear();
        ShowPlan(c.type);
        m_view->OnFilePrintPlan();
        ASSERT_EQ(m_target->m_documents.size(), 1u);
        const auto& page = m_target->m_documents.front();
        EXPECT_EQ(page.name, "Plan");
        EXPECT_EQ(page.frameFlag, c.frameFlag);
        EXPECT_EQ(page.deviceMode, kPlotterModeRaster);
        // 1:1000: a metre is a millimetre, ten dots.
        EXPECT_TRUE(HasSegment(page, {100 + c.origin.x, 200 + c.origin.y}, {300 + c.origin.x, 200 + c.origin.y}));
        // The plan's own paper.
        EXPECT_NEAR(page.paper.WidthMm(), m_paperX2 - m_paperX, 1e-6);
        EXPECT_NEAR(page.paper.HeightMm(), m_paperY2 - m_paperY, 1e-6);
        EXPECT_TRUE(ScreenDeviceCurrent());
    }
    EXPECT_EQ(m_dialogs.m_printAsked, 3);
}

// A page written to a file has no margins to make up for: a plan of any
// type, and the print window too, lie on it with no plotting origin.
TEST_F(CadPrintTest, APageWithoutMarginsTakesNoPlottingOrigin) {
    m_target->m_margins = false;
    m_workspace.SetPrintOffset(kFormatA, -5, -15);
    for (uint8_t type : {uint8_t{0}, uint8_t{4}, uint8_t{3}}) {
        SCOPED_TRACE(int(type));
        m_target->m_documents.clear();
        ShowPlan(type);
        m_view->OnFilePrintPlan();
        ASSERT_EQ(m_target->m_documents.size(), 1u);
        const auto& page = m_target->m_documents.front();
        EXPECT_TRUE(HasSegment(page, {100, 200}, {300, 200}));
        EXPECT_EQ(page.frameFlag, type == 3 ? 0 : 1);
    }
    // Window Print fitted to the page: the Others pair (3, 4) is not taken.
    m_target->m_documents.clear();
    ShowPlan(0);
    m_dialogs.m_windowAnswers = {'/'};
    m_view->OnWindowPrint();
    ASSERT_EQ(m_target->m_documents.size(), 1u);
    int32_t lowest = INT32_MAX;
    for (const PainterCall& call : m_target->m_documents.front().calls)
        for (const PainterPoint& p : call.points) lowest = std::min(lowest, p.y);
    m_target->m_margins = true;
    m_target->m_documents.clear();
    m_dialogs.m_windowAnswers = {'/'};
    m_view->OnWindowPrint();
    ASSERT_EQ(m_target->m_documents.size(), 1u);
    int32_t lowestShifted = INT32_MAX;
    for (const PainterCall& call : m_target->m_documents.front().calls)
        for (const PainterPoint& p : call.points) lowestShifted = std::min(lowestShifted, p.y);
    EXPECT_EQ(lowestShifted - lowest, 40);
}

TEST_F(CadPrintTest, ThePrintDialogOffersEveryPrinterWithTheDefaultChosenAndThePdfNamedAfterThePlan) {
    m_printers.Add(std::make_unique<RecordingPrintTarget>("Other", kPlotterModeOther));
    m_printers.SetDefaultPrinter("Other", {});
    std::string folder = "c:\\jobs\\A1";
    m_workspace.SetJobFolder(folder);
    ShowPlan(4);
    m_dialogs.m_printOk = false;
    m_view->OnFilePrintPlan();
    const PrintDialogForm& form = m_dialogs.m_printForm;
    ASSERT_EQ(form.printers.size(), 2u);
    EXPECT_EQ(form.ChosenName(), "Other");
    EXPECT_TRUE(form.fileName.ends_with("12345.pdf")) << form.fileName;
    // Cancel prints nothing.
    EXPECT_TRUE(m_target->m_documents.empty());
    EXPECT_TRUE(ScreenDeviceCurrent());

    // A name that ends in a dot (the field diagram's) gets "pdf" after it.
    m_plan->SetPlanNumber("Field Diagram.");
    m_view->OnFilePrintPlan();
    const std::string offered = m_dialogs.m_printForm.fileName;
    EXPECT_TRUE(offered.ends_with("/Field Diagram.pdf") || offered.ends_with("\\Field Diagram.pdf"))
        << offered;
}

// The device tells the page the printer's kind: a plotter's pens are its
// own, a raster printer's are width-coded.
TEST_F(CadPrintTest, TheDeviceTakesThePlotterModeOfThePrinterChosen) {
    m_printers.Add(std::make_unique<RecordingPrintTarget>("Plotter", kPlotterModeOther));
    ShowPlan(4);
    for (const auto& [name, mode] : {std::pair{"Recorder", kPlotterModeRaster}, std::pair{"Plotter", kPlotterModeOther}}) {
        m_dialogs.m_printer = name;
        m_view->OnFilePrintPlan();
        auto* target = dynamic_cast<RecordingPrintTarget*>(m_printers.Find(name));
        ASSERT_EQ(target->m_documents.size(), 1u);
        EXPECT_EQ(target->m_documents.front().deviceMode, mode) << name;
    }
}

// A page that does not start: the error, nothing drawn, the screen
// device current, and the window draws as before.
TEST_F(CadPrintTest, APageThatDoesNotStartDrawsNothingAndGivesTheScreenBack) {
    ShowPlan(4);
    m_target->m_pageOk = false;
    m_view->GetFlags().printSelection = 1;
    m_view->OnFilePrintPlan();
    EXPECT_TRUE(m_target->m_documents.empty());
    ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{"Printer not set or unknown error"});
    EXPECT_EQ(m_messages.m_calls.front().caption, "Info");
    EXPECT_TRUE(ScreenDeviceCurrent());
    EXPECT_EQ(m_view->GetPrintSelection(), 0);
    m_canvas->Clear();
    m_view->SetWorldWindow(m_paperX, m_paperY, m_paperX2, m_paperY2);
    m_view->OnRegenerate();
    EXPECT_FALSE(InkOf(m_canvas->Bitmap()).empty());
}

// A page refused because its file cannot be written (a read-only PDF) is
// named with the file and why, not as an unknown printer error.
TEST_F(CadPrintTest, APageWhoseFileCannotBeWrittenNamesTheFileAndWhy) {
    ShowPlan(4);
    m_target->m_pageOk = false;
    m_target->m_endFailure = {"/jobs/plan.pdf", "cannot replace it: Permission denied"};
    m_view->OnFilePrintPlan();
    EXPECT_TRUE(m_target->m_documents.empty());
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{
                  "The file /jobs/plan.pdf could not be written : cannot replace it: Permission denied !"});
    EXPECT_TRUE(ScreenDeviceCurrent());
}

TEST_F(CadPrintTest, ADocumentTheDriverCannotWriteIsReported) {
    ShowPlan(4);
    m_target->m_endOk = false;
    m_view->OnFilePrintPlan();
    EXPECT_EQ(m_target->m_documents.size(), 1u);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Printer not set or unknown error"});
    EXPECT_TRUE(ScreenDeviceCurrent());
}

// Window Print with Fix To Page in the sketch: format 16 (A4 upright),
// the laid-out sketch fitted to its 200 x 263 mm area, Others' origin.
TEST_F(CadPrintTest, FixToPageOnTheSketchPrintsItOnFormat16AtTheFittedScale) {
    Line("A", "B", 90.0, 100.0, 1);
    Line("B", "C", 0.0, 80.0, 2);
    m_workspace.SetOthersOffsetX(0);
    m_workspace.SetOthersOffsetY(0);
    m_workspace.SetShowStationId(1);
    m_view->DrawSketch();
    m_dialogs.m_windowAnswers = {'/'};
    m_view->OnPrint();
    ASSERT_EQ(m_dialogs.m_windowForms.size(), 1u);
    const WinPrintForm& opened = m_dialogs.m_windowForms.front();
    EXPECT_EQ(opened.format, 16);
    EXPECT_EQ(opened.scale, 1000);
    EXPECT_EQ(opened.mode, '-');
    EXPECT_EQ(m_view->GetPrintScale(), 501);  // 100 m on 200 mm: 1:500, plus one
    const ViewWindow& w = m_view->GetPrintWindow();
    EXPECT_NEAR(w.xMin, 0.0, 1e-4);
    EXPECT_NEAR(w.xMax, 100.0, 1e-4);
    EXPECT_NEAR(w.yMin, 40.0 - 65.75, 1e-4);
    EXPECT_NEAR(w.yMax, 40.0 + 65.75, 1e-4);
    ASSERT_EQ(m_target->m_documents.size(), 1u);
    const auto& page = m_target->m_documents.front();
    EXPECT_DOUBLE_EQ(page.paper.WidthMm(), 210.0);
    EXPECT_DOUBLE_EQ(page.paper.HeightMm(), 297.0);
    auto dots = [&](double x, double y) {
        return PainterPoint{static_cast<int32_t>((x - w.xMin) * 10000.0 / 501),
                            static_cast<int32_t>((y - w.yMin) * 10000.0 / 501)};
    };
    EXPECT_TRUE(HasSegment(page, dots(0, 0), dots(100, 0)));
    EXPECT_TRUE(HasSegment(page, dots(100, 0), dots(100, 80)));
    std::vector<std::string> names = TextsOf(page);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(m_view->GetFlags().printModeLetter, '(');
    EXPECT_TRUE(ScreenDeviceCurrent());
}

// A placed window whose placement is cancelled opens the dialog again,
// with what was typed; a click then prints the sheet-sized window.
TEST_F(CadPrintTest, ACancelledPlacementShowsTheDialogAgain) {
    ShowPlan(4);
    m_view->SetWorldWindow(0, 0, 400, 300);
    m_dialogs.m_windowAnswers = {'-', '-'};
    Script({Code(kPickEnded), At(kPickPoint, 200, 150)});
    m_view->OnWindowPrint();
    ASSERT_EQ(m_dialogs.m_windowForms.size(), 2u);
    EXPECT_EQ(m_dialogs.m_windowForms[1].format, 0);
    ASSERT_EQ(m_target->m_documents.size(), 1u);
    // Format A at 1:1000 is 450 x 393 m, centred on the click.
    const ViewWindow& w = m_view->GetPrintWindow();
    const auto [cx, cy] = World(200, 150);
    EXPECT_NEAR(w.xMax - w.xMin, 450.0, 1e-6);
    EXPECT_NEAR(w.yMax - w.yMin, 393.0, 1e-6);
    EXPECT_NEAR((w.xMin + w.xMax) / 2, cx, 1e-6);
    EXPECT_NEAR((w.yMin + w.yMax) / 2, cy, 1e-6);
    EXPECT_EQ(m_target->m_documents.front().paper.WidthMm(), 594.0);
    EXPECT_EQ(m_view->GetFlags().printModeLetter, '(');
}

TEST_F(CadPrintTest, CancelInWindowPrintPrintsNothing) {
    ShowPlan(4);
    m_view->OnWindowPrint();
    EXPECT_EQ(m_dialogs.m_windowForms.size(), 1u);
    EXPECT_EQ(m_dialogs.m_printAsked, 0);
    EXPECT_TRUE(m_target->m_documents.empty());
}

TEST(WinPrintFormTest, ScaleBoxAndFixToPage) {
    struct Case {
        const char* scale;
        FormClose close;
        int16_t taken;
    };
    for (const Case& c : {Case{"", FormClose::Stay, 1000}, Case{"0", FormClose::Stay, 1000},
                          Case{"-20", FormClose::Stay, 1000}, Case{"40000", FormClose::Stay, 1000},
                          Case{"2500", FormClose::Ok, 2500}, Case{"750x", FormClose::Stay, 1000}}) {
        WinPrintForm form;
        form.Open();
        EXPECT_EQ(form.scaleEdit, "1000");
        form.scaleEdit = c.scale;
        form.formatIndex = 16;
        form.trimBox = true;
        EXPECT_EQ(form.OnOk(), c.close) << c.scale;
        EXPECT_EQ(form.scale, c.taken) << c.scale;
        EXPECT_EQ(form.format, c.close == FormClose::Ok ? 16 : 0);
        EXPECT_EQ(form.trim, c.close == FormClose::Ok ? 1 : 0);
    }
    WinPrintForm form;
    form.ToggleFixToPage();
    EXPECT_EQ(form.mode, '/');
    EXPECT_TRUE(form.ScaleReadOnly());
    form.scaleEdit = "1250";
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.scale, 1250);  // kept as typed
    form.ToggleFixToPage();
    EXPECT_EQ(form.mode, '-');
    EXPECT_EQ(WinPrintForm::FormatList().size(), 27u);
    EXPECT_STREQ(WinPrintForm::FormatList()[16], "A4(P) 297 x 210");
}

TEST(PrintDialogFormTest, AFilePrinterNeedsAFileName) {
    FakeMessageService messages;
    PrinterLayer layer;
    class FilePrinter : public RecordingPrintTarget {
    public:
        FilePrinter() : RecordingPrintTarget("File", kPlotterModeRaster) {}
        bool TakesFileName() const override { return true; }
    };
    layer.Add(std::make_unique<FilePrinter>());
    layer.Add(std::make_unique<RecordingPrintTarget>("Paper", kPlotterModeRaster));
    PrintDialogForm form;
    form.Open(layer, "");
    EXPECT_EQ(form.ChosenName(), "File");
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"No File Name Defined !"});
    form.fileName = "plan.pdf";
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    form.chosen = 1;
    form.fileName.clear();
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
}

}  // namespace
