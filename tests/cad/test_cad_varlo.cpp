// The drawing view with a loaded submission-file set: every draw path draws
// the set instead of its own drawing, and the Data command's highlight.

#include <functional>

#include "cad_view_fixture.h"
#include "cad/PrintForms.h"
#include "compute/Lot.h"
#include "drawing/ContainerFactory.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "output/PlanConversions.h"
#include "shell/VarloCommands.h"
#include "support/RecordingPrintTarget.h"
#include "varlo/VarloRecords.h"

namespace {

// Counts the set's drawings.
class CadVarloCountingView : public CCadView {
public:
    using CCadView::CCadView;
    // Counts before handing on to the base, so the set is still really drawn and its lines reach
    // the recorded bitmap. The view's own calls are seen only because the method is virtual.
    void DrawVarloFileSet() override {
        ++m_setDrawings;
        CCadView::DrawVarloFileSet();
    }
    int m_setDrawings = 0;
};

// The colour that tells the grid from the set in the bitmap: without a set some lines must carry
// it, with one none may.
constexpr uint32_t kGridPen = 0x0080ff;

// The print dialog answered OK on the default printer.
class VarloPrintAnswers : public CadPrintDialogs {
public:
    // Registers itself for as long as it lives, so it has to exist before the print command runs;
    // the destructor leaves no pointer to a dead object behind.
    VarloPrintAnswers() { SetCadPrintDialogs(this); }
    ~VarloPrintAnswers() override { SetCadPrintDialogs(nullptr); }
    int16_t Print(PrintDialogForm&) override { return 1; }
    int16_t WindowPrint(WinPrintForm&) override { return 0; }
};

class CadVarloTest : public ::testing::Test {
protected:
    // The services come first because the view is built and created against them; the lot and the
    // drawing are also in place before OnCreate runs.
    CadVarloTest() {
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
        SetMapObj(&m_store);
        SetOutputDevice(nullptr);
        m_workspace.SetScreenColour(kVarloScreenColour);
        // One lot of the set, 1000..1100 by 2000..2100.
        auto lot = std::make_unique<VarloLot>();
        lot->m_upi = "012345678001";
        const double corners[][2] = {{1000, 2000}, {1100, 2000}, {1100, 2100}, {1000, 2100}};
        for (int i = 0; i < 4; ++i) {
            auto line = std::make_unique<VarloBoundaryLine>();
            line->SetXY(corners[i][0], corners[i][1]);
            line->m_givenTo.SetXY(corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]);
            lot->m_lines.push_back(std::move(line));
        }
        lot->m_labelEasting = "1050";
        lot->m_labelNorthing = "2050";
        m_workspace.AddVarloLot(std::move(lot));
        // A drawing of the job with its grid: what the view draws of its own.
        GraphicContainer* drawing = CreateGraphicContainer("SAMPLE", kDrawingWindowSketch);
        drawing->SetExtent(0, 0, 100, 50);
        m_frame.m_currentLayerName = "SAMPLE";
        m_frame.m_currentContainerKind = kDrawingWindowSketch;
        m_frame.m_fieldBookMode = 'G';
        auto canvas = std::make_unique<RecordingCanvas>();
        // The pointer is taken before the move, since the view owns the canvas from the next line
        // on; m_canvas is therefore good only while m_view lives.
        m_canvas = canvas.get();
        m_view = std::make_unique<CadVarloCountingView>(m_port, std::move(canvas));
        m_view->OnCreate();
        m_view->SetGridInterval(10.0);
    }
    // The view goes first, while the services it was built on are still registered. The
    // registrations are then cleared because they point at members that die right after this body.
    ~CadVarloTest() override {
        m_view.reset();
        m_workspace.ClearVarloRecords();
        SetOutputDevice(nullptr);
        SetMapObj(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }
    // Lines drawn into the bitmap with a pen of the colour.
    size_t BitmapLinesIn(uint32_t colour) const {
        size_t count = 0;
        // The latest pen call decides the colour of a line. The start value 0 means that lines
        // drawn before a first pen call count as black.
        uint32_t pen = 0;
        for (const PainterCall& call : m_canvas->Bitmap().Calls()) {
            if (call.kind == PainterCall::Kind::Pen) pen = call.colour;
            if (call.kind == PainterCall::Kind::Line && pen == colour) ++count;
        }
        return count;
    }

    FakeMessageService m_messages;
    FakeFrameService m_frame;
    Workspace m_workspace;
    MapObj m_store;
    FakeViewWindowPort m_port;
    RecordingCanvas* m_canvas = nullptr;
    std::unique_ptr<CadVarloCountingView> m_view;
};

TEST_F(CadVarloTest, DrawPathsDrawALoadedSetOnceAndNothingElse) {
    struct Path {
        const char* name;
        std::function<void(CCadView&)> run;
    };
    const Path paths[] = {
        {"Plot All", [](CCadView& v) { v.OnPlotAll(); }},
        {"Regenerate", [](CCadView& v) { v.OnRegenerate(); }},
        {"Redisplay", [](CCadView& v) { v.Redisplay(); }},
        {"sketch", [](CCadView& v) { v.DrawSketch(); }},
    };
    // Seven cases: four paths with a set, then three without, as the sketch path is left out
    // there.
    for (int flag : {1, 0}) {
        for (const Path& path : paths) {
            if (!flag && std::string(path.name) == "sketch") continue;
            m_frame.m_varloSetFlag = flag;
            m_view->GetFlags().extents = 0;
            m_view->m_setDrawings = 0;
            // Leaves only the calls of the path about to run; lines of an earlier path would
            // otherwise enter the counts below.
            m_canvas->Clear();
            path.run(*m_view);
            SCOPED_TRACE(std::string(path.name) + (flag ? " with a set" : " without"));
            if (flag) {
                EXPECT_EQ(m_view->m_setDrawings, 1);
                EXPECT_EQ(BitmapLinesIn(kGridPen), 0u);
                EXPECT_GE(BitmapLinesIn(0x000000), 4u);  // the lot's boundary in black
            } else {
                EXPECT_EQ(m_view->m_setDrawings, 0);
                EXPECT_GT(BitmapLinesIn(kGridPen), 0u);
            }
        }
        // Drawing a set leaves this flag at 1, as the next test shows, and the round without a set
        // must not start from it.
        m_view->GetFlags().sketch = 0;
    }
}

// The first drawing fits the set with its margin; Plot All keeps the
// window the user has since zoomed to.
TEST_F(CadVarloTest, SetIsFittedOnceAndTheCrossIsFourPixelsWide) {
    m_frame.m_varloSetFlag = 1;
    m_view->DrawVarloFileSet();
    // The lot's 100 by 100 square grows by 20 on each side, from 1000 - 20 = 980 to 2100 + 20 =
    // 2120.
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{980, 1980, 1120, 2120}));
    EXPECT_EQ(m_view->GetFlags().sketch, 1);
    // Four of the client's 594 pixels, within the rounding of logical units.
    const ClipRect& shown = m_view->GetViewClipRect();
    // The fitted square is widened to the client's shape, so a pixel is worth about 140 / 327 =
    // 0.43 and four of them about 1.71.
    const double perPixel = (shown.GetRight() - shown.GetLeft()) / kDefaultClientWidth;
    EXPECT_NEAR(m_view->PixelsToWorldLength(4), 4 * perPixel, 0.01);
    // Stands for a zoom to a 20 by 20 square inside the lot. If Plot All fitted the set again, the
    // window would be back at 980 to 1120.
    m_view->SetWorldWindowFields({1040, 2040, 1060, 2060});
    m_view->OnPlotAll();
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{1040, 2040, 1060, 2060}));
    EXPECT_EQ(m_view->m_setDrawings, 2);
}

TEST_F(CadVarloTest, PlanPrintDrawsTheSetAgainAfterwards) {
    RecordingPrinterLayer printers;
    printers.Add(std::make_unique<RecordingPrintTarget>("Office", 2));
    for (int flag : {0, 1}) {
        m_frame.m_varloSetFlag = flag;
        m_view->m_setDrawings = 0;
        EXPECT_EQ(PlanConversions(*m_view).PrintPlan("Plan"), 1);
        // The flag doubles as the expected count: 0 drawings without a set, exactly 1 with it. The
        // printed plan itself must add none.
        EXPECT_EQ(m_view->m_setDrawings, flag);
    }
}

// A print of the window draws the set on the page (the sketch path of the
// print) and once again on the screen afterwards.
TEST_F(CadVarloTest, WindowPrintDrawsTheSetOnThePageAndAgainOnTheScreen) {
    RecordingPrinterLayer printers;
    auto target = std::make_unique<RecordingPrintTarget>("Recorder", kPlotterModeRaster);
    RecordingPrintTarget* printer = target.get();
    printers.Add(std::move(target));
    VarloPrintAnswers answers;
    m_frame.m_varloSetFlag = 1;
    m_view->DrawVarloFileSet();  // the window's first drawing
    for (int flag : {1, 0}) {
        m_frame.m_varloSetFlag = flag;
        m_view->m_setDrawings = 0;
        // Keeps the page of this pass alone, so the size check can ask for exactly 1 and front()
        // is the right document.
        printer->m_documents.clear();
        m_view->GetPrintWindow() = {980, 1980, 1120, 2120};
        m_view->SetPrintScale(1000);
        m_view->GetFlags().printModeLetter = kPrintModePlaced;
        m_view->OnFilePrintPlan();
        m_view->GetFlags().printModeLetter = '(';
        SCOPED_TRACE(flag ? "with a set" : "without");
        EXPECT_EQ(m_view->m_setDrawings, flag ? 2 : 0);
        ASSERT_EQ(printer->m_documents.size(), 1u);
        size_t lines = 0;
        for (const PainterCall& call : printer->m_documents.front().calls)
            if (call.kind == PainterCall::Kind::Line || call.kind == PainterCall::Kind::Polyline) ++lines;
        if (flag) {
            EXPECT_GE(lines, 4u);  // the lot's four boundary records at least
        } else {
            EXPECT_EQ(lines, 0u);  // the job has no survey line to sketch
        }
        // The printer must not stay the current device, since the palette gives some pens other
        // colours on paper than on the screen.
        EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);
    }
}

TEST_F(CadVarloTest, HighlightFillsTheLotAndTakesThePreviousAway) {
    auto station = [this](const char* name, double e, double n) {
        auto* s = new Station(name);
        s->SetCoordinates(e, n);
        s->SetStatus(kStationFixed);
        m_store.AddStation(s);
    };
    auto line = [this](const char* from, const char* to, double bearing, double distance) {
        auto* l = new ReducedLine();
        l->SetFromStation(from);
        l->SetToStation(to);
        l->SetBearing(bearing, kAnglePacked);
        l->SetDistance(distance, kMetre);
        l->SetKind(kLineObserved);
        l->SetNumber(static_cast<int32_t>(m_store.GetLines().size()) + 1);
        m_store.AddLine(l);
    };
    station("A", 1000, 2000);
    station("B", 1100, 2000);
    station("C", 1100, 2100);
    line("A", "B", 90.0, 100.0);
    line("B", "C", 0.0, 100.0);
    // Bearings count clockwise from north. C to A goes 100 west and 100 south, hence 225 degrees
    // and the root of 20000, 141.421; the triangle closes on A.
    line("C", "A", 225.0, 141.421);
    auto* lot = new Lot(7);
    lot->SetRoute("A,B,C,A");
    m_store.AddLot(lot);
    auto* broken = new Lot(8);
    // No station X is stored, so this route cannot be resolved to points.
    broken->SetRoute("A,B,X,A");
    m_store.AddLot(broken);
    m_view->SetWorldWindow(980, 1980, 1120, 2120);
    m_canvas->Clear();

    // Goes first, while no highlight is kept: a refused lot must leave the bitmap untouched, and
    // no earlier highlight can disturb that check.
    EXPECT_EQ(m_view->HighlightLot(*broken), 0);
    EXPECT_TRUE(m_canvas->Bitmap().Calls().empty());

    EXPECT_EQ(m_view->HighlightLot(*lot), 1);
    EXPECT_EQ(m_view->GetHighlight().size(), 4u);
    for (RecordingPainter* painter : {&m_canvas->Window(), &m_canvas->Bitmap()}) {
        const PainterCall* fill = LastOf(*painter, PainterCall::Kind::Polygon);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->points.size(), 4u);
        const PainterCall* brush = LastOf(*painter, PainterCall::Kind::SolidBrush);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(brush->colour, 0xffff80u);
        const PainterCall* text = LastOf(*painter, PainterCall::Kind::Text);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "7");
        const PainterCall* font = LastOf(*painter, PainterCall::Kind::Font);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->font.face, "Courier New");
        EXPECT_TRUE(font->font.italic);
        EXPECT_EQ(LastOf(*painter, PainterCall::Kind::TextColour)->colour, 0x0080ffu);
    }

    // The second highlight first fills the first again in erase mode.
    m_canvas->Clear();
    EXPECT_EQ(m_view->HighlightLot(*lot), 1);
    std::vector<RasterOp> fills;
    // Pairs each fill with the raster mode in force, CopyPen until a call sets another.
    RasterOp rop = RasterOp::CopyPen;
    for (const PainterCall& call : m_canvas->Bitmap().Calls()) {
        if (call.kind == PainterCall::Kind::Raster) rop = call.rop;
        if (call.kind == PainterCall::Kind::Polygon) fills.push_back(rop);
    }
    // Masking 0xffff80 onto white leaves 0xffff80; merging its inverse 0x00007f restores 0xffffff.
    // So the first fill undoes the old highlight and the second draws the new one, in that order.
    EXPECT_EQ(fills, (std::vector<RasterOp>{RasterOp::MergeNotPen, RasterOp::MaskPen}));
}

}  // namespace
