/*
 * Gives the base behaviour of an output device: most operations do nothing or answer a fixed
 * value, and a few go on to the active drawing view. The text calls share the font kind:
 * SetTextFont and SetTextStyle store it, and SetTextAlignment and MeasureTextFit read it later to
 * choose between the stroke font and the view, so the style has to be set first. The view is
 * looked up again on each call, with a null view standing in when no window is open. Message boxes
 * and status texts go to the message service and the main frame, whatever the device.
 */
#include "output/OutputDevice.h"

#include "model/Workspace.h"
#include "plan/TextDrv.h"
#include "platform/Codes.h"
#include "platform/Services.h"

namespace {

// The stroke font comes from the workspace, so its style is not part of a device's own state. A
// new device starts with font kind 0 and therefore uses the view until kind 16 is set.
TextDrv& StrokeFont() { return theWorkspace().GetTextDrv(); }

void ShowPlainBox(const std::string& text, const std::string& caption) {
    Messages().MessageBox(text, caption, MsgButtons::Ok, MsgIcon::None);
}

// The message service may only answer yes or no.
int16_t YesOrNo(int answer) { return answer == kYes ? kYes : kNo; }

}  // namespace

ActiveDrawingView& TheDrawingView() {
    // Built on the first call and kept until the program ends, so the reference is valid even
    // without a window and callers need no null check. Do not keep the reference for later: it
    // goes on naming the old view after another becomes active.
    static NullDrawingView none;
    ActiveDrawingView* view = theWorkspace().GetActiveCadView();
    return view ? *view : none;
}

// Finishing the output cannot be moved in here: by this time the derived part is gone, and a call
// to FinishOutput would reach the base version, which merely answers kDone.
OutputDevice::~OutputDevice() = default;

// ---- Drawing ---------------------------------------------------------------

int16_t OutputDevice::SelectTextPen(uint8_t, double) { return kFailed; }

// Each call puts up a message box, so a device that draws lines has to override this and must not
// call the base version from its own.
int16_t OutputDevice::SetPen(uint32_t, int16_t, int16_t, char) {
    ShowMessageSz("Set Pen In Base Class");
    return kFailed;
}

// Answers success although the list stays as it was, so a caller cannot take kDone as proof that a
// point was added.
int16_t OutputDevice::AddPointHead(double, double, FontPointList&) { return kDone; }

int16_t OutputDevice::AddPointTail(double, double, FontPointList&) { return kDone; }

void OutputDevice::DrawSymbol(int16_t, double, double) {}

int16_t OutputDevice::DrawTextWrapped(double, double, const std::string&, int16_t) { return 0; }

void OutputDevice::DrawText(double, double, const std::string&) {}

void OutputDevice::DrawStoneNumber(double, double, int16_t, const std::string&,
                                   const std::string&) {}

void OutputDevice::DrawStyledPoint(DrawStyle&, double, double) {}

void OutputDevice::DrawArc(double, double, double, double, double, double, double) {}

void OutputDevice::DrawLine(double, double, double, double) {}

void OutputDevice::DrawPoint(double, double) {}

int16_t OutputDevice::DrawPointList(const FontPointList&) { return kDone; }

// Unlike DrawLine or DrawPoint, this is not dropped. A device for a file or paper that does not
// override it draws in the window instead of on its own medium.
int32_t OutputDevice::DrawRectangle(double x1, double y1, double x2, double y2) {
    return TheDrawingView().DrawRectangle(x1, y1, x2, y2);
}

int16_t OutputDevice::SetTextFont(double height, double angle, int16_t fontKind,
                                  int32_t alignment) {
    // Stored before the view is asked, so the kind is kept even when the view answers a failure.
    // The text size is left alone: GetTextSize still gives the height of the last SetTextStyle.
    m_fontKind = fontKind;
    ActiveDrawingView& view = TheDrawingView();
    // The style call takes a colour code, so the pen colour is first turned into an index, by the
    // same view that will use it.
    const uint8_t colour = view.ColorToPenIndex(view.GetPenColor());
    return view.SetTextStyle(height, angle, kTextFontWeight, 0, 0, 0, fontKind, alignment,
                             colour);
}

int16_t OutputDevice::SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                                   uint8_t underline, uint8_t fourth, int16_t fontKind,
                                   int32_t alignment, uint8_t colour) {
    // The stored height is narrowed to float while the font gets the full double. A height of 1.8
    // reads back as about 1.79999995, so do not compare GetTextSize with a double for equality.
    m_textSize = static_cast<float>(height);
    m_fontKind = fontKind;
    // The stroke font has no use for weight, italic, underline or the fourth flag, and they are
    // dropped. The early return also leaves the view's text style as it was before.
    if (fontKind == kFontStroke) return StrokeFont().SetTextStyle(height, angle, alignment, colour);
    return TheDrawingView().SetTextStyle(height, angle, weight, italic, underline, fourth,
                                         fontKind, alignment, colour);
}

// Null is the normal answer for a device that does not print, so callers must test it before use.
ViewTransform* OutputDevice::GetPrintTransform() { return nullptr; }

// ---- Report text -----------------------------------------------------------

int16_t OutputDevice::WriteLine(const std::string&) { return kFailed; }

int16_t OutputDevice::WriteTextBlock(const char*, int16_t, int16_t) { return kFailed; }

int16_t OutputDevice::WriteText(std::string_view) { return kFailed; }

// A prepare step that passes this answer on to RunOutput stops the job there: produce is skipped,
// and the swap still ends with a new screen device.
int16_t OutputDevice::OpenFile() { return kFailed; }

int16_t OutputDevice::CloseFile() { return kFailed; }

int16_t OutputDevice::SetFileName(const std::string&) { return kFailed; }

int16_t OutputDevice::WriteInputHeading() { return kFailed; }

int16_t OutputDevice::WriteSheetHeading() { return kFailed; }

void OutputDevice::WriteSubSheetFooter() {}

int32_t OutputDevice::GetLinesOnPage() const { return 0; }

void OutputDevice::WriteMainSheetFooter() {}

void OutputDevice::SetReportKind(uint8_t) {}

// Call this after SetTextStyle, which sets an alignment of its own and decides which font is meant
// here. With kind 16, code 6 goes to the stroke font; with kind 0 the same code goes to the view.
// The answer is the code as given, not a sign that the font accepted it.
int32_t OutputDevice::SetTextAlignment(int32_t code) {
    if (m_fontKind == kFontStroke)
        StrokeFont().SetAlignment(code);
    else
        TheDrawingView().SetTextAlignment(code);
    return code;
}

// The font must have been chosen with its height beforehand, since only the two end points and the
// text are passed on.
int16_t OutputDevice::MeasureTextFit(double x1, double y1, double x2, double y2,
                                     const std::string& text) {
    if (m_fontKind == kFontStroke) return StrokeFont().FitSpacing(x1, y1, x2, y2, text);
    return TheDrawingView().MeasureTextAgainstLength(x1, y1, x2, y2, text);
}

// 0 tells the caller that no page was ended.
int16_t OutputDevice::EnsureLines(int16_t) { return 0; }

void OutputDevice::WriteRule() {}

// ---- Drawing, continued ------------------------------------------------------

void OutputDevice::DrawTextPath(double, double, std::span<const WorldPoint>,
                                std::span<const uint8_t>, double) {}

void OutputDevice::SelectSymbolSize(uint8_t) {}

void OutputDevice::SetLineEndMarkers(uint8_t, uint8_t) {}

void OutputDevice::DrawPolyline(std::span<const WorldPoint>) {}

// ---- DXF -------------------------------------------------------------------

void OutputDevice::WriteDxfLayerTable(const std::string&) {}

int16_t OutputDevice::WriteDxfTablesSection() { return 0; }

int16_t OutputDevice::WriteDxfTables(const StringList&) { return 0; }

// The DXF steps of the base have no effect, so a whole export sequence run on a device of another
// kind writes nothing and reports no error.
void OutputDevice::WriteDxfHeader() {}

void OutputDevice::WriteDxfBlocks() {}

void OutputDevice::BeginDxfEntities(const StringList&) {}

void OutputDevice::BeginDxfEntitiesAll() {}

void OutputDevice::WriteDxfEof() {}

void OutputDevice::BeginDxfPolyline(const std::string&) {}

void OutputDevice::WriteDxfVertex(const std::string&, double, double, double) {}

void OutputDevice::WriteDxfPoint(const std::string&, double, double, double) {}

void OutputDevice::WriteDxfLine(const std::string&, double, double, double, double) {}

void OutputDevice::WriteDxfDashedLine(const std::string&, double, double, double, double, double,
                                      double, uint8_t) {}

void OutputDevice::WriteDxfStyledLine(const std::string&, double, double, double, double, double,
                                      double) {}

void OutputDevice::BeginDxfSection() {}

void OutputDevice::EndDxfSection() {}

void OutputDevice::EndDxfSequence() {}

void OutputDevice::WriteDxfTextStyled(const std::string&, double, double, double, double,
                                      const std::string&, int32_t) {}

void OutputDevice::WriteDxfText(const std::string&, double, double, double, double,
                                const std::string&) {}

void OutputDevice::WriteDxfPolyline(const std::string&, double, double, double, uint8_t) {}

void OutputDevice::WriteDxfCircle(const std::string&, double, double, double) {}

void OutputDevice::SetDxfLayerName(const std::string&) {}

void OutputDevice::SetDxfTextRotation(double) {}

void OutputDevice::SetDxfTextHeight(double) {}

// ---- Device type and pages ---------------------------------------------------

int16_t OutputDevice::GetDeviceType() const { return kDeviceScreen; }

void OutputDevice::EndPage() {}

// One rather than zero: output without pages counts as a single sheet.
int32_t OutputDevice::GetSheetCount() const { return 1; }

// ---- MOSS ------------------------------------------------------------------

void OutputDevice::WriteMossHeader() {}

void OutputDevice::WriteMossStrings() {}

void OutputDevice::BeginMossString(const std::string&) {}

void OutputDevice::WriteMossRow(double, double, double, double, double, double) {}

void OutputDevice::WriteMossEnd() {}

// ---- Computation volumes, pages and field books ------------------------------

void OutputDevice::StoreCvNumber(int32_t, int32_t, int32_t) {}

int16_t OutputDevice::GetReportKind() const { return 0; }

int16_t OutputDevice::GetCvNumbersUsed() const { return 0; }

void OutputDevice::SetPlotterMode(int32_t) {}

int16_t OutputDevice::GetPageLength() const { return 0; }

void OutputDevice::AddFieldBooks(const std::string&) {}

void OutputDevice::DrawStationLabel(double x, double y, const std::string& label) {
    TheDrawingView().DrawStationLabel(x, y, label);
}

void OutputDevice::DrawDashedPolyline(std::span<const WorldPoint>) {}

// Issued numbers start at 1, so 0 cannot be mistaken for one of them. The base keeps no counter.
int32_t OutputDevice::NextSerialNumber() { return 0; }

// ---- PDF -------------------------------------------------------------------

void OutputDevice::BeginPdf() {}

void OutputDevice::EndPdf() {}

void OutputDevice::SetPdfMode(int16_t) {}

int32_t OutputDevice::GetLineCounter() const { return 0; }

// The value is not kept: after setting 12, GetLineCounter of the base still answers 0.
void OutputDevice::SetLineCounter(int32_t) {}

void OutputDevice::WritePdfLine(const std::string&) {}

int32_t OutputDevice::GetPdfPageLines() { return 0; }

void OutputDevice::ClearFieldBooks() {}

// ---- End of output -----------------------------------------------------------

int16_t OutputDevice::FinishOutput() { return kDone; }

// ---- Message service and view forwarders -----------------------------------

namespace {
// Left unscoped so that the values convert to the pane index without a cast.
enum StatusPane : int { kPaneMessages = 0, kPaneReadouts = 1 };
}  // namespace

// A string_view need not end in a null character, so an owned string is made of it before it is
// handed on.
void OutputDevice::ShowStatus(std::string_view text) {
    Frame().SetStatusText(kPaneMessages, std::string(text));
}

void OutputDevice::SetStatusText(const std::string& text) {
    Frame().SetStatusText(kPaneMessages, text);
}

void OutputDevice::SetStatusPane1Text(const std::string& text) {
    Frame().SetStatusText(kPaneReadouts, text);
}

void OutputDevice::ShowMessageSz(std::string_view text) { ShowPlainBox(std::string(text), ""); }

void OutputDevice::ShowMessage(const std::string& text) { ShowPlainBox(text, ""); }

void OutputDevice::ShowMessageCaption(const std::string& text, const std::string& caption) {
    ShowPlainBox(text, caption);
}

int16_t OutputDevice::AskYesNo(const std::string& text, const std::string& caption) {
    // Whatever is not kYes becomes kNo, so an unexpected answer such as 0 counts as a refusal.
    return YesOrNo(Messages().AskYesNo(text, caption));
}

int16_t OutputDevice::AskYesNoCopy(const std::string& text, const std::string& caption) {
    return AskYesNo(text, caption);
}

// Compare the answer with kYes. Both answers, 9 and 10, are nonzero, so a plain truth test would
// also take No as consent.
int16_t OutputDevice::ConfirmAreYouSure() { return AskYesNo("Are You Sure !", "Confirmation"); }

void OutputDevice::ShowConfirmationText(const std::string& text) {
    Frame().ShowConfirmationText(text);
}

void OutputDevice::Beep() { TheDrawingView().Beep(); }

// The mode goes to the view that is active now and is not stored in the device, so code that
// changes it for a short time has to set the earlier mode again itself.
void OutputDevice::SetRasterMode(int16_t mode) { TheDrawingView().SetDrawMode(mode); }

void OutputDevice::GetPickTolerance(double& tolerance) {
    tolerance = TheDrawingView().GetPickTolerance();
}

// The fixed points are borrowed, not copied, so they must stay alive and unchanged until the pick
// returns. The view gets x and y by reference and its answer is passed on as it is.
int16_t OutputDevice::RubberBandMove(std::span<const WorldPoint> fixed, double& x, double& y) {
    return TheDrawingView().PickPointWithRubberFan(fixed, x, y);
}

int16_t OutputDevice::RubberBandMoveSnap(std::span<const WorldPoint> fixed, double& x,
                                         double& y) {
    return TheDrawingView().PickPointWithRubberFanBrgDist(fixed, x, y);
}

void OutputDevice::ComputeSymbolUnit(double paperMillimetres) {
    TheDrawingView().ComputeSymbolUnit(paperMillimetres);
}

// Set the text style through the view first. A style with font kind 16 goes to the stroke font
// alone, so the box would then be measured with whatever text style the view had before.
void OutputDevice::ComputeTextBox(const double& x, const double& y, const std::string& text,
                                  int16_t wrapWidth, TextBoxCorners& box) {
    TheDrawingView().ComputeTextBox(x, y, text, wrapWidth, box, 0);
}
