// Printing from the drawing window: File > Print of the plan sheet or of
// the print window, Window Print (placed or fitted to the page) and the
// field-book sketch on paper. Page coordinates are dots of 0.1 mm; the
// printing device replaces the screen device for the page.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "cad/CadView.h"
#include "cad/PrintForms.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/PlanConversions.h"
#include "output/PrintDevice.h"
#include "plan/DrawStyle.h"
#include "plan/PlanTypes.h"
#include "platform/OriginPainter.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/ScopeExit.h"
#include "platform/Services.h"

namespace {

constexpr char kPrintDocumentName[] = "Plan";
constexpr int32_t kDotsPerMillimetre = 10;
// The sketch's paper format (A4 portrait) and the end marks of its lines.
constexpr int16_t kSketchPrintFormat = 16;
constexpr uint8_t kSketchEndMark = 100;
constexpr uint32_t kSketchObservedColour = 0xff0000;
constexpr uint32_t kSketchOtherColour = 0x00ff00;
constexpr uint32_t kSketchNameColour = 0x00ff00;
// The margin the sketch layout adds on every side.
constexpr double kSketchLayoutMargin = 50.0;

WorldWindow PrintRegionOf(const ClipRect& clip) {
    return {clip.GetLeft(), clip.GetTop(), clip.GetRight(), clip.GetBottom()};
}

PrintPaper PaperOfSize(double width, double height) {
    PrintPaper paper;
    paper.shortMm = std::min(width, height);
    paper.longMm = std::max(width, height);
    paper.orientation = width > height ? PaperOrientation::Landscape : PaperOrientation::Portrait;
    return paper;
}

// The paper of a paper format; A4 upright for a format without one.
PrintPaper PaperOfFormat(int16_t format) {
    double width = 210.0, height = 297.0;
    CCadView::GetPaperSize(format, width, height);
    return PaperOfSize(width, height);
}

// The paper a drawing is printed whole on: a plan's sheet, any other
// drawing's extent at its scale while that makes a paper (A4 else).
PrintPaper PaperOfDrawing(const GraphicContainer* drawing) {
    if (!drawing || drawing->GetContainerKind() == kContainerPlan) return PaperForDrawing(drawing);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    drawing->GetExtent(x1, y1, x2, y2);
    const double scale = drawing->GetScale();
    // A roll of plotter paper is the most a page can be.
    constexpr double kLongestPaperMm = 5000.0;
    if (scale > 0) {
        const double w = std::abs(x2 - x1) * 1000.0 / scale, h = std::abs(y2 - y1) * 1000.0 / scale;
        if (w >= 1.0 && h >= 1.0 && w <= kLongestPaperMm && h <= kLongestPaperMm)
            return PaperOfSize(w, h);
    }
    return PaperForDrawing(drawing);
}

// The plotting origin of a paper format in dots: Formats A to C3 by the
// plan types 0, 1, 2, 4, 5 and 6; false for every other type (the Others
// pair).
bool FormatOrigin(uint8_t planType, PainterPoint& dots) {
    PrintFormat format = kFormatA;
    switch (planType) {
    case 0: format = kFormatA; break;
    case 1: format = kFormatB; break;
    case 2: format = kFormatC; break;
    case 4: format = kFormatA3; break;
    case 5: format = kFormatB3; break;
    case 6: format = kFormatC3; break;
    default: return false;
    }
    const Workspace& ws = theWorkspace();
    dots = {ws.GetPrintOffsetX(format) * kDotsPerMillimetre, ws.GetPrintOffsetY(format) * kDotsPerMillimetre};
    return true;
}

PainterPoint OthersOrigin() {
    const Workspace& ws = theWorkspace();
    return {ws.GetOthersOffsetX() * kDotsPerMillimetre, ws.GetOthersOffsetY() * kDotsPerMillimetre};
}

// The file the PDF printer offers: the drawing's name in the job folder.
std::string DefaultPrintFileName(const GraphicContainer* drawing) {
    std::string name;
    if (drawing) drawing->GetPlanNumber(name);
    if (name.empty() || !SafeFileName(name)) name = kPrintDocumentName;
    return PathText(FsPath(theWorkspace().GetJobFolder()) / FsPath(NameWithExtension(name, "pdf")));
}

// The file a printer wrote, with its folder also when only a name was typed.
std::string WrittenFileName(const std::string& typed) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(FsPath(typed), ec);
    return ec ? typed : PathText(full);
}

// A printing device on the page, shifted by the origin set up later.
struct PageDevice {
    std::unique_ptr<PrintDevice> device;
    PrintDevice* printer = nullptr;
    OriginPainter* origin = nullptr;

    // The printer's transform over the window at the scale, the printer's
    // kind, and the window's lower-left corner at the origin (dots).
    void SetUp(const ViewWindow& window, double scale, int32_t plotterMode, PainterPoint dots) {
        ViewTransform& transform = *printer->GetPrintTransform();
        transform = ViewTransform(kTransformPrinter);
        transform.SetWindow(window.xMin, window.yMin, window.xMax, window.yMax);
        transform.SetScale(scale, 0);
        printer->SetPlotterMode(plotterMode);
        origin->SetOrigin(dots);
    }
};

PageDevice MakePageDevice(std::unique_ptr<Painter> page) {
    auto shifted = std::make_unique<OriginPainter>(std::move(page));
    PageDevice made;
    made.origin = shifted.get();
    made.device = std::make_unique<PrintDevice>(std::move(shifted));
    made.printer = made.device.get();
    return made;
}

}  // namespace

void CCadView::OnFilePrintPlan() {
    // Whatever happens, Trim ends with this print and the screen device
    // is current again.
    ScopeExit done([this] {
        m_flags.printSelection = 0;
        if (theOutputDevice().GetDeviceType() != kDeviceScreen) EndOutput();
    });
    PrinterLayer& printers = ThePrinters();
    PrintDialogForm form;
    form.Open(printers, DefaultPrintFileName(m_container));
    if (TheCadPrintDialogs().Print(form) != 1) return;
    PrintTarget* target = printers.Find(form.ChosenName());
    if (!target) {
        ShowPrintError(-1);
        return;
    }
    if (target->TakesFileName()) target->SetFileName(form.fileName);
    const char mode = m_flags.printModeLetter;
    const bool window = mode == kPrintModePlaced || mode == kPrintModeFitted;
    const PrintPaper paper = window ? PaperOfFormat(m_flags.paperFormat) : PaperOfDrawing(m_container);
    std::unique_ptr<Painter> page = target->StartPage(kPrintDocumentName, paper);
    if (!page) {
        // Nothing is drawn on a page that did not start.
        ShowEndDocumentError(*target);
        EndOutput();
        return;
    }
    if (window)
        PrintView(std::move(page), target->PlotterMode(), target->HasPaperMargins());
    else
        PrintPlanSheet(std::move(page), target->PlotterMode(), target->HasPaperMargins());
    if (!target->EndDocument())
        ShowEndDocumentError(*target);
    else if (target->TakesFileName())
        // A printer that writes a file says which: the page went nowhere else.
        Messages().MessageBox(WrittenFileName(form.fileName) + " PDF File Generated !", "Info",
                              MsgButtons::Ok, MsgIcon::Information);
    if (Frame().GetVarloSetFlag()) DrawVarloFileSet();
}

void CCadView::PrintView(std::unique_ptr<Painter> page, int32_t plotterMode, bool paperMargins) {
    ScopeExit clear([this] { m_flags.printSelection = 0; });
    PageDevice made = MakePageDevice(std::move(page));
    PrintDevice& printer = *made.printer;
    RunOutput(
        std::move(made.device),
        [&](OutputDevice&) -> int16_t {
            made.SetUp(m_printWindow, m_printScale, plotterMode,
                       paperMargins ? OthersOrigin() : PainterPoint{0, 0});
            return 1;
        },
        [&](OutputDevice&) {
            if (m_flags.sketch) {
                PrintSketch();
                return;
            }
            if (!m_container) return;
            const uint8_t type = m_container->GetPlanType();
            printer.SetFrameFlag(type == kPlanFormatAO || type >= 7 ? 0 : 1);
            if (m_flags.printSelection == 1)
                m_container->DrawRegion(PrintRegionOf(m_printSelectionWindow));
            else
                m_container->Draw();
            DrawOverlays();
        });
}

void CCadView::PrintPlanSheet(std::unique_ptr<Painter> page, int32_t plotterMode,
                              bool paperMargins) {
    PageDevice made = MakePageDevice(std::move(page));
    RunOutput(
        std::move(made.device),
        [&](OutputDevice&) -> int16_t {
            if (!m_container) return 0;
            ViewWindow sheet;
            m_container->GetExtent(sheet.xMin, sheet.yMin, sheet.xMax, sheet.yMax);
            PainterPoint dots;
            const bool framed = FormatOrigin(m_container->GetPlanType(), dots);
            if (!framed) dots = OthersOrigin();
            // The origins make up for a plotter's margins; a file's page
            // has none, and the whole sheet lies on it as it is.
            if (!paperMargins) dots = {0, 0};
            made.SetUp(sheet, m_container->GetScale(), plotterMode, dots);
            made.printer->SetFrameFlag(framed ? 1 : 0);
            return 1;
        },
        [&](OutputDevice&) {
            m_container->Draw();
            ScopeExit putDown([this] { m_overlayInHand = nullptr; });
            for (const auto& [name, overlay] : m_overlays) {
                m_overlayInHand = overlay;
                overlay->Draw();
            }
        });
}

void CCadView::PrintSketch() {
    if (Frame().GetVarloSetFlag()) {
        DrawVarloFileSet();
        return;
    }
    const MapObj* job = theMapObj();
    if (!job) return;
    OutputDevice& device = theOutputDevice();
    DrawStyle line;
    MarkerStyle marker;
    auto placed = [](const Station* station, double& x, double& y) {
        if (!station || !station->GetAltLocation()) return false;
        station->GetAltLocation()->GetXY(x, y);
        return true;
    };
    for (const auto& [key, survey] : job->GetLines()) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!placed(survey->GetFromStation(), x1, y1) || !placed(survey->GetToStation(), x2, y2))
            continue;
        const uint32_t colour =
            survey->GetKind() == kLineObserved ? kSketchObservedColour : kSketchOtherColour;
        line.SetStyleByChar(0, colour, 1);
        line.DrawLine(x1, y1, x2, y2);
        marker.SetStyle(kSketchEndMark, 0, 1);
        marker.DrawPoint(x1, y1);
        marker.DrawPoint(x2, y2);
    }
    if (theWorkspace().GetShowStationId() == 0) return;
    if (auto* printer = dynamic_cast<PrintDevice*>(&device))
        printer->GetPainter().SetTextColour(kSketchNameColour);
    for (const auto& [name, station] : job->GetStations()) {
        double x = 0, y = 0;
        if (placed(station.get(), x, y)) device.DrawStationLabel(x, y, station->GetName());
    }
}

bool CCadView::FitWindowToPaper() {
    double w = 0.0, h = 0.0;
    GetSheetArea(m_flags.paperFormat, kDefaultPlanScale, w, h);
    if (!(w > 0.0) || !(h > 0.0)) return false;
    ViewWindow extent;
    if (m_flags.sketch) {
        LayOutSketch();
        extent = {m_worldWindow.xMin + kSketchLayoutMargin, m_worldWindow.yMin + kSketchLayoutMargin,
                  m_worldWindow.xMax - kSketchLayoutMargin, m_worldWindow.yMax - kSketchLayoutMargin};
    } else if (m_container) {
        m_container->GetExtent(extent.xMin, extent.yMin, extent.xMax, extent.yMax);
    }
    const double dx = std::abs(extent.xMax - extent.xMin), dy = std::abs(extent.yMax - extent.yMin);
    const double s = std::max(dx / w, dy / h) * 1000.0;
    const double cx = (extent.xMin + extent.xMax) / 2.0, cy = (extent.yMin + extent.yMax) / 2.0;
    const double halfW = w * s / 1000.0 / 2.0, halfH = h * s / 1000.0 / 2.0;
    m_printWindow = {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
    // The scale is 16 bits wide: a drawing too large for the paper even at
    // the largest scale is printed at that scale, cut.
    const double scale = std::floor(s + 1.0);
    m_printScale = static_cast<int16_t>(
        std::clamp(std::isfinite(scale) ? scale : 1.0, 1.0, double(std::numeric_limits<int16_t>::max())));
    return true;
}

void CCadView::OnWindowPrint() {
    WinPrintForm form;
    form.format = m_flags.sketch ? kSketchPrintFormat : 0;
    form.scale = kDefaultPlanScale;
    form.mode = kPrintModePlaced;
    form.trim = 0;
    const LeaveWatch leave;
    while (TheCadPrintDialogs().WindowPrint(form) == 1) {
        m_printScale = form.scale;
        m_flags.paperFormat = form.format;
        m_flags.printSelection = form.trim;
        if (form.mode == kPrintModeFitted) {
            FitWindowToPaper();
            // Trim keeps the fitted page's window.
            m_printSelectionWindow.SetFromCorners(m_printWindow.xMin, m_printWindow.yMin,
                                                  m_printWindow.xMax, m_printWindow.yMax);
            m_flags.printModeLetter = kPrintModeFitted;
            OnFilePrintPlan();
            m_flags.printModeLetter = kPrintModeSheet;
            return;
        }
        ViewWindow placed;
        if (PlaceSheetRectangle(form.format, form.scale, placed) != 1) {
            // A press outside the drawing ends the print; another answer
            // shows the dialog again.
            if (leave.Left()) break;
            continue;
        }
        m_printSelectionWindow.SetFromCorners(placed.xMin, placed.yMin, placed.xMax, placed.yMax);
        m_printWindow = placed;
        m_flags.printModeLetter = kPrintModePlaced;
        OnFilePrintPlan();
        m_flags.printModeLetter = kPrintModeSheet;
        return;
    }
    m_flags.printSelection = 0;
}
