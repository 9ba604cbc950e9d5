#pragma once
// The output device: everything drawn, printed, reported or exported goes
// through the one current device. This base answers every operation with
// its harmless default; each device overrides what its medium needs. The
// operations keep the order of the device interface (drawing, report text,
// DXF, MOSS and PDF groups); the reserved slots of that order are left out.
//
// The same class carries the message service (status texts, message boxes,
// yes/no questions) and a few forwarders to the active drawing view; they
// work on whatever device is current.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "model/ActiveView.h"
#include "plan/FontPoint.h"

class DrawStyle;
class StringList;
class ViewTransform;

// Answers of GetDeviceType.
enum DeviceType : int16_t {
    kDeviceScreen = 21,   // also report devices
    kDevicePrinter = 23,  // printer or plotter
    kDeviceDxf = 24,      // DXF writer
};

// Font kinds a device draws its texts with.
enum FontKind : int16_t {
    kFontTrueType = 0,  // the drawing view's text; also every kind but 16
    kFontStroke = 16,   // the stroke font of plans
};

// Text alignment codes: the Windows alignment flags (left 0, right 2,
// centre 6; top 0, bottom 8) combined.
enum TextAlignment : int32_t {
    kAlignTopLeft = 0,
    kAlignTopRight = 2,
    kAlignTopCentre = 6,
    kAlignBottomLeft = 8,
    kAlignBottomRight = 10,
    kAlignBottomCentre = 14,
    // The baseline (24) in place of the bottom: DXF justifications of texts
    // that stand on their baseline.
    kAlignOnBaselineLeft = 24,
    kAlignOnBaselineRight = 26,
    kAlignOnBaselineCentre = 30,
};

// Raster modes of SetRasterMode.
enum RasterMode : int16_t {
    kRasterErase = 0,
    kRasterDraw = 1,
    kRasterMask = 12,
};

// Modes of SetPlotterMode: the print commands pass 2 for a raster
// printer, 0 for any other kind.
enum PlotterMode : int32_t {
    kPlotterModeOther = 0,
    kPlotterModeRaster = 2,
};

// Weight code of the drawing view's texts chosen by SetTextFont.
constexpr uint8_t kTextFontWeight = 144;

class OutputDevice {
public:
    OutputDevice() = default;
    virtual ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    // ---- Drawing

    // Selects the pen of stroke-font texts: a colour code and the text
    // height in paper millimetres. Answers 0 when the device cannot (the
    // base always).
    virtual int16_t SelectTextPen(uint8_t colour, double height);
    // Pen of lines: colour, line type, width code, mode letter. A device
    // that draws no lines shows "Set Pen In Base Class" and answers 0.
    virtual int16_t SetPen(uint32_t colour, int16_t lineType, int16_t widthCode, char modeLetter);
    // Start and continue a polyline of the stroke font: the device makes a
    // point for the world point and adds it at the head or the tail of the
    // list, or answers 0 to refuse it (the screen refuses points outside
    // its window). The base adds nothing and answers 1.
    virtual int16_t AddPointHead(double x, double y, FontPointList& list);
    virtual int16_t AddPointTail(double x, double y, FontPointList& list);
    // The marker symbol of a boundary-mark code at a point.
    virtual void DrawSymbol(int16_t code, double x, double y);
    // Draws a text wrapped within a width in world units and answers how it
    // was drawn (the text value keeps that as its drawn id). The base draws
    // nothing and answers 0.
    virtual int16_t DrawTextWrapped(double x, double y, const std::string& text,
                                    int16_t width);
    // Draws a text at a world anchor; the base draws nothing.
    virtual void DrawText(double x, double y, const std::string& text);
    // A boundary stone's numbers: the upper above and the lower below the
    // point, and the stone circle of the radius in paper millimetres. The
    // device places them; the base draws nothing.
    virtual void DrawStoneNumber(double x, double y, int16_t radius, const std::string& upper,
                                 const std::string& lower);
    // The marker symbol of a drawing style at a point.
    virtual void DrawStyledPoint(DrawStyle& style, double x, double y);
    // The arc from the start point to the end point around the centre.
    virtual void DrawArc(double centreX, double centreY, double radius, double startX,
                         double startY, double endX, double endY);
    virtual void DrawLine(double x1, double y1, double x2, double y2);
    // The current point symbol at a point.
    virtual void DrawPoint(double x, double y);
    // Draws the list as one polyline in the current pen; the list stays the
    // caller's. The base draws nothing and answers 1.
    virtual int16_t DrawPointList(const FontPointList& list);
    // A rectangle of two opposite corners; the base has the drawing view
    // draw it.
    virtual int32_t DrawRectangle(double x1, double y1, double x2, double y2);
    // The drawing view's text for the font kinds other than 16: height,
    // angle, font kind and alignment, weight 144, not italic, not
    // underlined, in the view's current pen colour. Keeps the font kind.
    virtual int16_t SetTextFont(double height, double angle, int16_t fontKind, int32_t alignment);
    // Text style: height in paper millimetres, angle in radians, four style
    // flags (weight, italic, underline, a fourth), font kind, alignment and
    // colour code. Keeps the height and the font kind; the stroke font
    // (kind 16) takes height, angle, alignment and colour, every other kind
    // goes to the drawing view's text. Answers what they answer.
    virtual int16_t SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                                 uint8_t underline, uint8_t fourth, int16_t fontKind,
                                 int32_t alignment, uint8_t colour);
    // The world-to-paper transform of a printing device; null elsewhere.
    virtual ViewTransform* GetPrintTransform();

    // ---- Report text (the base discards it and answers 0)

    // A line that carries its own line end.
    virtual int16_t WriteLine(const std::string& line);
    // An optional text line, an optional rule and a number of blank lines,
    // written without any page check.
    virtual int16_t WriteTextBlock(const char* text, int16_t rule, int16_t blankLines);
    // A line that carries its own line end.
    virtual int16_t WriteText(std::string_view line);
    virtual int16_t OpenFile();
    virtual int16_t CloseFile();
    virtual int16_t SetFileName(const std::string& name);
    virtual int16_t WriteInputHeading();
    virtual int16_t WriteSheetHeading();
    virtual void WriteSubSheetFooter();
    virtual int32_t GetLinesOnPage() const;
    virtual void WriteMainSheetFooter();
    virtual void SetReportKind(uint8_t kind);
    // Alignment of the texts drawn next, for the stroke font (font kind 16)
    // or the drawing view's text otherwise. Answers the code.
    virtual int32_t SetTextAlignment(int32_t code);
    // How much room a text leaves between two world points, by the stroke
    // font (font kind 16) or the drawing view: 0 when there is none, else
    // the free room, passed on as they answer it.
    virtual int16_t MeasureTextFit(double x1, double y1, double x2, double y2,
                                   const std::string& text);
    // Ends the page when the next `lines` lines do not fit: 1 when it did.
    virtual int16_t EnsureLines(int16_t lines);
    virtual void WriteRule();

    // ---- Drawing, continued

    // A TrueType text outline rendered by the drawing view: the text's
    // reference point, the path points with their point types, and the
    // scale.
    virtual void DrawTextPath(double x, double y, std::span<const WorldPoint> points,
                              std::span<const uint8_t> types, double scale);
    // Symbol size code 0..4.
    virtual void SelectSymbolSize(uint8_t code);
    // Boundary-mark codes at the two ends of the next line.
    virtual void SetLineEndMarkers(uint8_t first, uint8_t second);
    virtual void DrawPolyline(std::span<const WorldPoint> points);

    // ---- DXF (only the DXF writer writes; the base answers 0 where it
    // answers)

    virtual void WriteDxfLayerTable(const std::string& layer);
    virtual int16_t WriteDxfTablesSection();
    virtual int16_t WriteDxfTables(const StringList& drawings);
    virtual void WriteDxfHeader();
    virtual void WriteDxfBlocks();
    virtual void BeginDxfEntities(const StringList& drawings);
    virtual void BeginDxfEntitiesAll();
    virtual void WriteDxfEof();
    virtual void BeginDxfPolyline(const std::string& layer);
    virtual void WriteDxfVertex(const std::string& layer, double x, double y, double z);
    virtual void WriteDxfPoint(const std::string& layer, double x, double y, double z);
    virtual void WriteDxfLine(const std::string& layer, double x1, double y1, double x2,
                              double y2);
    virtual void WriteDxfDashedLine(const std::string& layer, double x1, double y1, double z1,
                                    double x2, double y2, double z2, uint8_t lineType);
    virtual void WriteDxfStyledLine(const std::string& layer, double x1, double y1, double z1,
                                    double x2, double y2, double z2);
    virtual void BeginDxfSection();
    virtual void EndDxfSection();
    virtual void EndDxfSequence();
    virtual void WriteDxfTextStyled(const std::string& layer, double x, double y, double height,
                                    double rotation, const std::string& text,
                                    int32_t alignment);
    // A DXF TEXT entity on a layer.
    virtual void WriteDxfText(const std::string& layer, double x, double y, double height,
                              double rotation, const std::string& text);
    virtual void WriteDxfPolyline(const std::string& layer, double x, double y, double unused,
                                  uint8_t marker);
    virtual void WriteDxfCircle(const std::string& layer, double x, double y, double radius);
    virtual void SetDxfLayerName(const std::string& name);
    virtual void SetDxfTextRotation(double rotation);
    virtual void SetDxfTextHeight(double height);

    // ---- Device type and pages

    virtual int16_t GetDeviceType() const;
    // Ends the current page by the report kind.
    virtual void EndPage();
    virtual int32_t GetSheetCount() const;

    // ---- MOSS (no device writes it)

    virtual void WriteMossHeader();
    virtual void WriteMossStrings();
    virtual void BeginMossString(const std::string& name);
    virtual void WriteMossRow(double x1, double y1, double z1, double x2, double y2, double z2);
    virtual void WriteMossEnd();

    // ---- Computation volumes, pages and field books

    // Computation-volume number and page issued for the sheet `index`.
    virtual void StoreCvNumber(int32_t index, int32_t cvNumber, int32_t page);
    virtual int16_t GetReportKind() const;
    virtual int16_t GetCvNumbersUsed() const;
    // kPlotterModeRaster on a raster printer, kPlotterModeOther otherwise.
    virtual void SetPlotterMode(int32_t mode);
    virtual int16_t GetPageLength() const;
    // The field books ("12,13-15") of the lines written next.
    virtual void AddFieldBooks(const std::string& list);
    // A station's label; the base has the drawing view draw it.
    virtual void DrawStationLabel(double x, double y, const std::string& label);
    virtual void DrawDashedPolyline(std::span<const WorldPoint> points);
    // A running number, from 1.
    virtual int32_t NextSerialNumber();

    // ---- PDF

    virtual void BeginPdf();
    virtual void EndPdf();
    virtual void SetPdfMode(int16_t on);
    virtual int32_t GetLineCounter() const;
    virtual void SetLineCounter(int32_t value);
    virtual void WritePdfLine(const std::string& line);
    virtual int32_t GetPdfPageLines();
    virtual void ClearFieldBooks();

    // ---- End of output

    // Finishes what the device produced (a report closes its file and
    // updates the job's computation volume). The swap routines below run it
    // once before the device is destroyed; destroying a device never does.
    // Answers 1, or 0 when the output could not be completed.
    virtual int16_t FinishOutput();

    // ---- Message service and view forwarders

    // Pane 0 of the status bar.
    void ShowStatus(std::string_view text);
    void SetStatusText(const std::string& text);
    // Pane 1 of the status bar (read-outs such as bearing and distance).
    void SetStatusPane1Text(const std::string& text);
    // Plain message boxes with an OK button; no caption of their own.
    void ShowMessageSz(std::string_view text);
    void ShowMessage(const std::string& text);
    void ShowMessageCaption(const std::string& text, const std::string& caption);
    // Yes/No questions: 9 for Yes, 10 for No, never anything else.
    int16_t AskYesNo(const std::string& text, const std::string& caption);
    int16_t AskYesNoCopy(const std::string& text, const std::string& caption);
    // "Are You Sure !" in a "Confirmation" box: 9 or 10.
    int16_t ConfirmAreYouSure();
    // The main frame's "Confirmation" dialog with the text.
    void ShowConfirmationText(const std::string& text);
    void Beep();
    void SetRasterMode(int16_t mode);
    void GetPickTolerance(double& tolerance);
    // The drawing view's modal rubber-band picks; (x, y) is the point.
    int16_t RubberBandMove(std::span<const WorldPoint> fixed, double& x, double& y);
    int16_t RubberBandMoveSnap(std::span<const WorldPoint> fixed, double& x, double& y);
    void ComputeSymbolUnit(double paperMillimetres);
    // The box of the text anchored at (x, y), wrapped within the width
    // (world units, 0 one line), measured by the drawing view at its
    // current TrueType text state (SetTextFont); its four world corners go
    // to `box`.
    void ComputeTextBox(const double& x, const double& y, const std::string& text,
                        int16_t wrapWidth, TextBoxCorners& box);
    // The text of the last computation error.
    void SetErrorText(const std::string& text) { m_errorText = text; }
    const std::string& GetErrorText() const { return m_errorText; }

    // The font kind last chosen for texts; a new device starts with 0.
    int16_t GetFontKind() const { return m_fontKind; }
    // The text height last given to SetTextStyle; a new device starts with 0.
    float GetTextSize() const { return m_textSize; }
    // The line type last given to a printing device's SetPen.
    int32_t GetLineType() const { return m_lineType; }
    // A line feature makes its type code the current line type as it draws.
    void SetLineType(int32_t type) { m_lineType = type; }

protected:
    void SetFontKind(int16_t kind) { m_fontKind = kind; }
    void SetTextSize(float size) { m_textSize = size; }

private:
    int16_t m_fontKind = kFontTrueType;
    float m_textSize = 0.0f;
    std::string m_errorText;
    int32_t m_lineType = 0;
};

// The active drawing view, or a null view (scale 1000, draws nothing,
// answers 0) while no drawing window is open.
ActiveDrawingView& TheDrawingView();

// The current device. Never null: a new screen device serves until another
// is set.
OutputDevice& theOutputDevice();
// Makes `device` current and answers the one it replaces, which is neither
// finished nor destroyed. Null makes a new screen device current. For the
// swap routines below and for tests.
std::unique_ptr<OutputDevice> SetOutputDevice(std::unique_ptr<OutputDevice> device);

// Output to somewhere other than the drawing window swaps the current
// device: the current one is finished and destroyed, the new one is made
// current, prepared and written through, then finished and destroyed, and a
// new screen device is made current.
//
// BeginOutput finishes the current device and makes `device` current; the
// old one is destroyed after the new one is in place, so there is always a
// current device. When finishing the old device throws, `device` is current
// all the same and the exception is passed on.
OutputDevice& BeginOutput(std::unique_ptr<OutputDevice> device);
// Finishes the current device and makes a new screen device current, also
// when finishing throws (the exception is passed on). Answers what the
// finish step answered.
int16_t EndOutput();

// The whole swap around one job of output: `prepare` readies the new device
// (name, kind, open) and answers 1 to go on; `produce` writes through the
// current device. Answers 0 when prepare did not answer 1, else what the
// finish step answered. Whatever happens, an exception from prepare or
// produce included, the device is finished and a new screen device is
// current afterwards; the exception is passed on.
template <typename Prepare, typename Produce>
int16_t RunOutput(std::unique_ptr<OutputDevice> device, Prepare&& prepare, Produce&& produce);

// ---- Implementation of the template

namespace output_detail {
// Ends the swap after a failure, keeping the first exception.
void EndOutputAfterFailure() noexcept;
}  // namespace output_detail

template <typename Prepare, typename Produce>
int16_t RunOutput(std::unique_ptr<OutputDevice> device, Prepare&& prepare, Produce&& produce) {
    int16_t prepared = 0;
    try {
        OutputDevice& current = BeginOutput(std::move(device));
        prepared = prepare(current);
        if (prepared == 1) produce(current);
    } catch (...) {
        output_detail::EndOutputAfterFailure();
        throw;
    }
    const int16_t finished = EndOutput();
    return prepared == 1 ? finished : 0;
}
