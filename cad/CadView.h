#pragma once
// The drawing view of every drawing window, without the window: its state,
// its world window with the mapping onto the client area, its pens and the
// drawing primitives that the screen output device forwards to it. Every
// primitive draws twice, into the window and into the off-screen bitmap
// that repaints the window, so the bitmap holds what the window shows;
// only window-only output (raster mode 12, inverting drags) differs.
//
// World points (metres, north up) become logical units of the view's
// transform (the longer side of the window spans 16000), which each
// surface's painter maps isotropically onto the client area, y up.
//
// The Qt window holds one, gives it a window port and a canvas, and
// forwards its events; tests make it on a recording canvas and a fake port.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cad/OverlayMap.h"
#include "cad/ViewWindowPort.h"
#include "compute/RouteBuilder.h"
#include "compute/StationSearch.h"
#include "model/ActiveView.h"
#include "model/AutoSave.h"
#include "plan/ClipRect.h"
#include "plan/ViewTransform.h"
#include "platform/Canvas.h"

class SurveyDefinition;
class SketchRouteDialog;
class MapRegion;
struct GlyphOutline;

// A client area without width is taken as this size for the mapping.
constexpr int32_t kDefaultClientWidth = 594;
constexpr int32_t kDefaultClientHeight = 327;

// Raster modes of SetDrawMode.
enum ViewDrawMode : int16_t {
    kDrawModeErase = 0,
    kDrawModeDraw = 1,
    kDrawModeWindowOnly = 12,
};

// Mode letters the primitives look at.
constexpr char kModeLetterInvertingDrag = 'Y';  // 89
constexpr char kPenLetterFilledCopy = 'g';

// A world window: xmin, ymin, xmax, ymax.
struct ViewWindow {
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    friend bool operator==(const ViewWindow&, const ViewWindow&) = default;
};

// A rectangle and points in logical units (rubber figures).
struct LogicalRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The pen both surfaces draw with, as last created.
struct ViewPen {
    uint32_t colour = 0;
    int16_t style = 0;
    int32_t width = 1;
    bool filled = false;
};

// The text state of the view (typed texts and their fonts).
struct ViewTextState {
    std::string inHand;
    std::string typed;
    PickPoint typedAnchor{};  // screen anchor of the typed text
    double anchorX = 0.0;
    double anchorY = 0.0;
    double angle = 0.0;
    int16_t font = kStrokeFontIndex;
    uint32_t colour = 0;
    uint32_t textColour = 0;
    float size = 2.0f;
    float defaultSize = 2.0f;
    int32_t alignment = 0;
    uint8_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    TextBoxCorners lastBox{};
    PickPoint lastPick{};  // screen point of the last accepted pick
};

class CCadView : public ActiveDrawingView {
public:
    // The view draws on `canvas` and asks `port` about its window.
    CCadView(ViewWindowPort& port, std::unique_ptr<Canvas> canvas);
    // Forgets the drawings it refers to (the job store keeps them) and
    // leaves the workspace without an active view when it was that view.
    ~CCadView() override;
    CCadView(const CCadView&) = delete;
    CCadView& operator=(const CCadView&) = delete;

    // The window has been made: the surfaces take the size of the largest
    // screen (or of the client when larger) and the screen colour, and the
    // view becomes the workspace's active drawing view. 0.
    int16_t OnCreate();
    // The client has a new size: the surfaces grow to hold it, and the
    // visible offset stays inside them.
    void OnSize(int32_t width, int32_t height, bool minimised);
    // The window is being activated: it becomes the active drawing view.
    void OnActivateView();
    // The mouse moved over the window: it becomes the active drawing view
    // when the workspace has none.
    void OnMouseMove();
    // A key went down (virtual-key code): Home fits the drawing, the arrows
    // and page keys move the window by 20 world units, numeric-pad plus and
    // minus zoom, while no text is being typed.
    void OnKeyDown(int virtualKey);

    // ---- Levels and overlays

    // Attaches the layer the frame's Level dialog chose: 'G' loads it, 'J'
    // makes a new one, any other mode attaches nothing.
    void AttachChosenLevel(const std::string& name, int16_t kind, char mode);
    int16_t LoadLevel(const std::string& name, int16_t kind);
    int16_t NewLevel(const std::string& name, int16_t kind);
    // By name from the job store: the current drawing when the view has
    // none, else an overlay; an unknown name makes a new drawing in a view
    // without one and does nothing in a view with one. 1.
    int16_t AttachLevel(const std::string& name, int16_t kind) override;
    // A new drawing of the kind (31, 32, 41, 46) only while the view has
    // none. 1.
    int16_t CreateContainer(const std::string& name, int16_t kind);
    int16_t AddOverlay(GraphicContainer* overlay);
    void DrawOverlays();
    // Forgets the overlays; the job store keeps the drawings.
    void RemoveAllOverlays();
    const OverlayMap& GetOverlays() const { return m_overlays; }
    // The overlay being drawn or edited, else the current drawing.
    GraphicContainer* GetEditContainer() const {
        return m_overlayInHand ? m_overlayInHand : m_container;
    }
    // A drawing made for a command (field diagram, sheet transfer): named,
    // titled, with the plan type, scale and sheet rectangle given, fitted
    // to its extent and registered as the active view. 1.
    int16_t CreateNamedDrawing(const std::string& name, int16_t kind, uint16_t scale,
                               uint8_t planType, const MapRegion* sheet);
    // The window's title: the current layer's name, then ", " and each
    // overlay's name.
    void UpdateLayerTitle() override;
    // ---- Layer commands (cad/CadViewLayers.cpp); dialogs through
    // TheCadLayerDialogs()

    int16_t ChooseLayer(char& mode, std::string& name, int16_t& kind) override;
    int16_t InputLayerName(std::string& name) override;
    int16_t InputLayerMerge(LayerMergeChoice& choice) override;
    int16_t RemoveOverlay(const std::string& name) override;
    int16_t ActivateOverlay(const std::string& name) override;
    void SetLayerTitle(const std::string& title) override;
    void PlotAllLayers() override { OnPlotAll(); }
    // "'R'egerate 'Z'oom 'U'nzoom 'P'an 'S'napSel 'F'reeSel 'C'ancel":
    // keys of the window's port until a point is chosen or the prompt is
    // left.
    int16_t PromptSelectPoint(double& x, double& y) override;
    void CloseLayerWindow() override;
    void OnLayerRenamed(const std::string& oldName) override;

    // The drawing's scale / 100000, 1000 without one.
    double GetTextFactor() const;
    // The world window again, then the bitmap copied to the window.
    void Refresh();

    // ---- Redraw

    // The common redraw at the view clip rectangle.
    void Redisplay();
    // After the client changed size (maximised, restored): the window keeps
    // its scale and its top-left corner over the new client, and is drawn
    // again, so a larger client shows more of the drawing. False when the
    // view has drawn nothing yet or the client kept its size.
    bool KeepScaleOverClient();
    // Fits the whole drawing into the window and draws it.
    void OnPlotAll();
    // The first time the drawing's extent, later the current window,
    // cleared and drawn again.
    void OnRegenerate();
    // Dotted grid lines every `interval` world units; none when it is not
    // above 0.
    void DrawGrid(uint32_t colour, double interval);
    // A placed signature drawn again, at the size it was placed with, when
    // its position lies in the view window (cad/CadViewPlan.cpp).
    virtual void RedrawSignatureBitmap();
    // The signature picture at the signature position, extending up and
    // right; the first placing after Insert Signature fixes its size on
    // the drawing as `factor` times its pixel size at the present zoom.
    // "Error" (caption "warning") without a picture.
    virtual void PlaceSignatureBitmap(int16_t factor);

    // ---- Clipboard and edit commands (cad/CadViewClipboard.cpp)

    // The frame's next mouse input with the cursor's world point (shown).
    int16_t WaitMouseInput(double& x, double& y) override;
    // A rubber rectangle from the first left click to the second: 1 with
    // the window, else 0 (the rectangle erased).
    int16_t SelectWindow(double& x1, double& y1, double& x2, double& y2) override;
    // The square centred on the view window becomes the rubber rectangle
    // and follows the mouse (DragRectangle).
    int16_t DragSquare(double halfSide, double& x, double& y) override;
    void PlaceCursorAtWorld(double x, double y) override;
    // 0: the window refreshed from the bitmap (frame and contents gone);
    // 1 and 12: frame and contents at the destination on the window only,
    // in colour 0. The bitmap never holds the frame; it takes the contents
    // when they are committed.
    int16_t DrawClipboardFrame(int16_t mode) override;
    // The clipboard's texts follow the cursor from the source point,
    // drawn inverted on the window: 1 with the click as destination, 2
    // on other input.
    int16_t DragClipboard() override;
    // "Scale" through TheCadScaleDialog().
    int16_t InputCopyScale(double& factor, int16_t& withText, int16_t& sameSize) override;

    // ---- Display commands and imports (CadViewDisplay.cpp); dialogs
    // through TheDisplayDialogs()

    // The window shown before the last one, when there was one.
    void OnPrevView();
    // "Extent": the drawing's extent as typed; the window stays empty
    // until the next Regenerate or Plot All.
    void OnExtent();
    // The extent of the points and texts, 20 more below and above, drawn.
    void OnGenerateExtent();
    void OnViewOption();
    void OnScale();
    void OnApplyScaling();
    void EditGridInterval();
    // Lines snapped to the grid, one after another, until one is not made.
    void OnSnapGrid();
    void OnTolerance();
    // Length unit of the drawing: 0 metre, 1 feet, 2 link.
    void OnUnit(int16_t unit);
    void OnPenOption();
    // Import Lot and Import Traverse into the current drawing; the MOSS
    // import's window fitting around the GENIO reader.
    void ImportLot();
    void ImportTraverse();
    int16_t ImportMossFile();
    // The world window on the job's lots (or traverses) widened by 100,
    // shown and made the drawing's extent; false with both kept when the
    // job has no such route with coordinates.
    bool FitToRoutes(int16_t definitionKind);

    // ---- The drawing shown

    GraphicContainer* GetGraphicContainer() const override { return m_container; }
    void SetGraphicContainer(GraphicContainer* drawing) override { m_container = drawing; }
    void WidenWorldWindowY(double margin) override;
    // The drawing's scale, 1000 without one.
    int16_t GetPlanScale() const override;
    const ViewTransform* GetViewTransform() const override { return m_transform.get(); }
    int16_t GetPrintScale() const override { return m_printScale; }

    // ---- World window and mapping

    // Shows the world window given (widened on one axis to the client's
    // aspect): the previous window is kept, both surfaces get the mapping,
    // the clip rectangle is the client's world rectangle, and the pick
    // tolerance and symbol unit are computed again. The view's own world
    // window fields are not changed. 1.
    int16_t SetWorldWindow(double xMin, double yMin, double xMax, double yMax);
    // 1 % of the longer side of the clip rectangle; stored and answered.
    void ComputePickTolerance(double& tolerance);
    // The symbol unit becomes two pixels in logical units, the half unit
    // its half.
    void ComputePixelUnit();
    // A world point in logical units, truncated toward zero and held to
    // the 32-bit range (NaN gives 0); false when it lies beyond the range
    // the surfaces can draw at.
    bool WorldToScreen(double x, double y, PainterPoint& out) const;
    // A logical coordinate as WorldToScreen gives it: truncated toward
    // zero, held to 32 bits, NaN 0.
    static int32_t LogicalOf(double value) {
        if (std::isnan(value)) return 0;
        constexpr double kLow = std::numeric_limits<int32_t>::min();
        constexpr double kHigh = std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(std::trunc(std::clamp(value, kLow, kHigh)));
    }
    // A client pixel in world coordinates.
    void ScreenToWorld(::PickPoint client, double& x, double& y) const;
    // The bitmap filled with the screen colour and copied to the window.
    void ClearDisplay();
    void ResetOffscreen();
    // The bitmap's painter given the mapping.
    void SetupOffscreenDC();
    void SetWindowMapping();
    void CopyBitmapToWindow();

    // ---- Pens

    int16_t SetPen(uint32_t colour, int16_t penStyle, int16_t widthCode, char modeLetter) override;
    int16_t SetPenColorIndex(uint8_t index) override;
    uint32_t GetPenColor() const override { return m_pen.colour; }
    // The palette colour of an index for the current device.
    uint32_t PenIndexToColor(uint32_t index) const;
    void SetDrawMode(int16_t mode) override;

    // ---- Primitives

    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawPlainSegment(double x1, double y1, double x2, double y2);
    void DrawPatternSegment(double x1, double y1, double x2, double y2);
    void DrawPolyline(std::span<const WorldPoint> points) override;
    void DrawPatternPolyline(std::span<const WorldPoint> points);
    void DrawDashedPolyline(std::span<const WorldPoint> points) override;
    int32_t DrawRectangle(double x1, double y1, double x2, double y2) override;
    // One rectangle with the brush selected.
    void DrawBox(double x1, double y1, double x2, double y2);
    void DrawCircle(double x, double y, double radius) override;
    void DrawPointSymbol(double x, double y) override;
    // A circle of the current symbol size at a logical point.
    void DrawSymbolCircle(PainterPoint centre);
    void DrawArc(double centreX, double centreY, double radius, double startX, double startY,
                 double endX, double endY) override;
    void ComputeSymbolUnit(double paperMillimetres) override;
    void SelectSymbolSize(uint8_t code) override;
    void DrawMarkerSymbol(int16_t kind, double x, double y) override;
    int16_t AddVisiblePointHead(double x, double y, FontPointList& list) override;
    int16_t AddVisiblePointTail(double x, double y, FontPointList& list) override;
    int16_t DrawPointList(const FontPointList& list) override;

    // ---- TrueType text (cad/CadViewText.cpp)
    //
    // The state the texts are drawn with is a TrueTypeTextState (font in
    // use, colour code, glyph size, alignment, weight 188 bold or 144); the
    // values given to new texts are the selected font (GetCurrentFont), the
    // label style's current size (the height) and text colour (the
    // selected colour).

    int16_t SetTextStyle(double size, double angle, uint8_t bold, uint8_t italic,
                         uint8_t underline, uint8_t fourth, int16_t fontIndex, int32_t alignment,
                         uint8_t colourIndex) override;
    void SetTextAlignment(int32_t code) override { m_trueType.alignment = code; }
    void DrawTextIfVisible(double x, double y, const std::string& text) override;
    int16_t DrawTextWrapped(double x, double y, const std::string& text, int16_t width) override;
    int16_t MeasureTextAgainstLength(double x1, double y1, double x2, double y2,
                                     const std::string& text) override;
    void ComputeTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                        TextBoxCorners& box, char kind) override;
    int16_t OutputTextPath(double x, double y, const std::string& text) override;
    void DrawStationLabel(double x, double y, const std::string& label) override;
    int16_t GetCurrentFont() const override { return m_text.font; }
    void SetCurrentFont(int16_t font) override { m_text.font = font; }
    int16_t EditBrgDistLabel(double& bearing, double& distance) override;
    int16_t ShowTextAttributeDialog(GraphicText& text, TextAttributeFields& fields) override;
    // The face of a font index, and the font in use from a face.
    static std::string GetFontFaceName(int16_t index);
    void SetFontByFaceName(const std::string& face);
    // The text filled as its glyph outlines at the anchor, on both
    // surfaces. 1.
    int16_t DrawTextOutline(double x, double y, const std::string& text);
    // The outline (at the 100-unit em) placed at (x, y) by the scale `f`
    // and the angle's cosine and sine, in logical units: into
    // m_outlinePoints and m_outlineTypes; the number of points.
    size_t MapTextOutline(const GlyphOutline& outline, double x, double y, double f, double cs,
                          double sn, bool bottom);
    // Typing feedback: the cursor "_" at the text anchor, and the text
    // being typed.
    void DrawTextCursor(bool show);
    void DrawCurrentText();
    // The Font command: font, height and colour of new texts.
    void OnTextFont();
    const TrueTypeTextState& GetTrueTypeState() const { return m_trueType; }
    // The last text box in logical units (the drags draw it).
    const std::array<PainterPoint, 4>& GetScreenTextBox() const { return m_screenTextBox; }

    // ---- Area setting out (cad/CadViewArea.cpp)

    int16_t RunAreaSetOutDialog(double total, double& area) override;
    void RedrawShown() override;
    int16_t RunAreaUnitDialog() override;
    void InvertSegment(double x1, double y1, double x2, double y2) override;
    void StartRubberLine(double x, double y) override;
    void EndRubberLine() override;

    // ---- Fields the core reads

    double GetPickTolerance() const override { return m_pickTolerance; }
    double GetGridInterval() const override { return m_gridInterval; }
    int16_t GetQueryFlag() const override { return m_queryFlag; }
    void SetQueryFlag(int16_t flag) override { m_queryFlag = flag; }
    char GetModeLetter() const override { return static_cast<char>(m_modeLetter); }
    void SetModeLetter(char letter) override { m_modeLetter = static_cast<uint8_t>(letter); }
    bool TakesKeys() const override { return m_flags.edit != 0; }
    // A beep while the sound flag is set.
    void Beep() override;

    // ---- State, for the window and the commands

    const ViewWindow& GetWorldWindow() const { return m_worldWindow; }
    void SetWorldWindowFields(const ViewWindow& window) { m_worldWindow = window; }
    const ViewWindow& GetPreviousWindow() const { return m_previousWindow; }
    const ClipRect& GetViewClipRect() const { return *m_clipRect; }
    const ViewPen& GetPen() const { return m_pen; }
    uint8_t GetPenLetter() const { return m_penLetter; }
    int32_t GetSymbolUnit() const { return m_symbolUnit; }
    int32_t GetHalfUnit() const { return m_halfUnit; }
    int32_t GetSymbolSize() const { return m_symbolSize; }
    int16_t GetOffscreenFlag() const { return m_offscreenFlag; }
    // Raster mode 12 clears it; the redisplay paths set it again.
    void SetOffscreenFlag(int16_t flag) { m_offscreenFlag = flag; }
    int32_t GetScreenColour() const { return m_screenColour; }
    void SetScreenColour(int32_t colour) { m_screenColour = colour; }
    int32_t GetBitmapWidth() const { return m_bitmapWidth; }
    int32_t GetBitmapHeight() const { return m_bitmapHeight; }
    int32_t GetVisibleOffsetX() const { return m_visibleOffsetX; }
    int32_t GetVisibleOffsetY() const { return m_visibleOffsetY; }
    // The client's size for the mapping: 594 x 327 while it has no width.
    void GetMappedClientSize(int32_t& width, int32_t& height) const;
    Canvas& GetCanvas() { return *m_canvas; }
    const LogicalMapping& GetMapping() const { return m_mapping; }

    // The rest of the state, read and set by the window's commands.
    struct Flags {
        uint8_t sketch = 0;
        int32_t rubberRasterMode = 0;
        int16_t ctrl = 0;
        int16_t shift = 0;
        int16_t capsLock = 0;
        int16_t operationCode = 0;
        uint8_t edit = 0;
        uint8_t extents = 0;
        uint8_t rightButton = 0;
        uint8_t zoomBox = 0;
        uint8_t sound = 1;
        int32_t lotCounter = 1;
        int16_t stepDirection = 3;
        char printModeLetter = '(';
        int16_t paperFormat = 0;
        int16_t printSelection = 0;
        int32_t signaturePending = 0;
        int16_t overlayCount = 0;
    };
    Flags& GetFlags() { return m_flags; }
    const Flags& GetFlags() const { return m_flags; }
    ViewTextState& GetTextState() { return m_text; }
    LogicalRect& GetRubberRect() { return m_rubberRect; }
    PainterPoint& GetRubberEnd() { return m_rubberEnd; }
    PainterPoint& GetRubberAnchor() { return m_rubberAnchor; }
    double& GetRubberAnchorWorldX() { return m_rubberAnchorX; }
    double& GetRubberAnchorWorldY() { return m_rubberAnchorY; }
    ViewWindow& GetPrintWindow() { return m_printWindow; }
    ClipRect& GetPrintSelectionRect() { return m_printSelectionWindow; }
    // Made on first need.
    ClipRect& GetSavedClipRect();
    bool HasSavedClipRect() const { return m_savedClipRect != nullptr; }
    GraphicContainer* GetOverlayInHand() const { return m_overlayInHand; }
    void SetOverlayInHand(GraphicContainer* overlay) { m_overlayInHand = overlay; }
    OverlayMap& GetOverlayMap() { return m_overlays; }
    RouteBuilder& GetRouteBuilder() { return m_routeBuilder; }
    SurveyDefinition*& PickedRoute() { return m_pickedRoute; }
    void SetGridInterval(double interval) { m_gridInterval = interval; }
    void SetPickTolerance(double tolerance) { m_pickTolerance = tolerance; }

    // ---- Picking, modal input, mouse and keyboard (cad/CadViewPicking.cpp,
    // cad/CadViewInput.cpp, cad/CadViewZoom.cpp)
    //
    // The loops read the frame through WaitInput only and end on Leave (the
    // user left the drawing) as on the right button; rubber figures are
    // drawn inverted on the window surface, never into the bitmap, and are
    // erased before a loop returns.

    // 1 with the clicked point; 0 for Esc and for the right button or a
    // leave (which say "Input Processing Abort !!").
    int16_t PickPoint(double& x, double& y) override;
    // 1 point, 0 Esc, 3 right button or a leave.
    int16_t PickPointWithRubberLine(double x0, double y0, double& x, double& y) override;
    // One step for callers that loop: 0 a move (the cursor in (x, y)),
    // 1 a click (the line stays drawn), 3 the right button or a leave; Esc
    // is ignored.
    int16_t TrackRubberLine(double x0, double y0, double& x, double& y) override;
    // 1 point, 3 right button or a leave, 2 anything else (Esc included).
    int16_t PickPointWithTwoRubberLines(double xa, double ya, double xb, double yb, double& x,
                                        double& y) override;
    // Fans of any number of lines; 1 with the point, else 2 with (x, y)
    // unchanged and the lines drawn back to it.
    int16_t PickPointWithRubberFan(std::span<const WorldPoint> fixed, double& x,
                                   double& y) override;
    // The moving point slides along the bearing from the first fixed point
    // to the start position.
    int16_t PickPointWithRubberFanBrgDist(std::span<const WorldPoint> fixed, double& x,
                                          double& y) override;
    // Drags the rubber rectangle the caller set (logical units): 1 with the
    // click's world point, else 2.
    int16_t DragRectangle(double& x, double& y);
    // A sheet of the format at the scale placed by hand: 1 with the sheet
    // centred on the click.
    int16_t PlaceSheetRectangle(int16_t format, int16_t scale, ViewWindow& rect);
    // A row (1 .. n-1; row 0 is the heading) of the table between the two
    // world corners: 1 with the row, else 2.
    int16_t PickTableRow(double x1, double y1, double x2, double y2, int16_t rows, int16_t& row) override;
    // Drags the outline of the text's box: 1 with the dropped anchor, 2 on
    // an abort.
    int16_t DragTextBox(double& x, double& y, const std::string& text, int16_t wrapWidth) override;
    // Drags the text on the window surface: 1 with the text at the click
    // (the caller draws it), 2 on an abort.
    int16_t DragTextObject(GraphicText& text) override;
    // Turns the text about its box centre with the mouse: 1 with the angle
    // set (the caller draws it), 2 on the right button or a leave (the
    // angle as it was); Esc is ignored.
    int16_t MouseRotateText(GraphicText& text) override;
    // "Label Grid Text" (279) through the label dialogs (CadRoutesLabel.cpp).
    int16_t EditGridTextSides(GridTextSides& sides) override;
    // The world rectangle dragged as the rubber rectangle: 1 with the
    // click's world point, else 2 (CadRoutesLabel.cpp).
    int16_t DragWorldRectangle(double x1, double y1, double x2, double y2, double& x, double& y);
    // Puts the cursor at the client's centre: its world point.
    void CentreCursor(double& x, double& y);

    void SetRubberAnchor(PainterPoint logical);
    void MoveRubberLine(PainterPoint logical);
    void MoveRubberRect(PainterPoint logical);
    void DrawRubberRect(PainterPoint from, PainterPoint to);
    void MoveRubberBox(PainterPoint logical);

    // Status and feedback.
    void ShowStatusMessage(const std::string& text);
    void ShowCursorCoordinates(double x, double y);
    void ShowBrgDistStatus(double bearing, double distance);
    void ShowNorthEastStatus(double x, double y);
    // 0 when the window had an Esc waiting, else 1.
    int16_t PollEscapeKey() override;
    // A dialog of unchanged size at the frame's lower-left corner, above
    // its status bar: `frameLeft`/`frameBottom` the frame's outer edges,
    // `border` the sizing-frame width, `statusHeight` the status bar's.
    static LogicalRect PlaceDialogAtFrameCorner(const LogicalRect& dialog, int32_t frameLeft,
                                                int32_t frameBottom, int32_t border,
                                                int32_t statusHeight);

    // Value input through the six value dialogs; distances in metres,
    // shown in the drawing's unit (and at the plan scale with distance
    // scaling on).
    int16_t InputShiftDistance(double& distance) override;
    // The same dialog asking a length: 0 and below are refused.
    int16_t InputLength(double& distance);
    // The plain input source's point (cad/CadViewOrthoOffset.cpp): in the
    // horizontal ('H') or vertical ('I') line mode, the start point (picked
    // when it is 0, 0) moved by a distance asked in "Enter Distance" along
    // the easting or the northing. 0 without a point; a cancelled pick or
    // distance also puts a new interactive source back.
    int16_t InputOrthoOffsetPoint(double& x, double& y) override;
    int16_t InputHorzVertDistance(double& distance, int16_t& direction) override;
    int16_t InputBearing(double& bearing) override;
    int16_t InputNumberOfParts(int16_t& count) override;
    int16_t InputPointByBrgDist(double& x, double& y) override;
    int16_t InputPointByXY(double& x, double& y) override;
    // A distance in metres as the dialogs show it, and back.
    double DistanceToShown(double metres) const;
    double DistanceFromShown(double shown) const;

    // Mouse and keyboard.
    void OnLButtonDown();
    void OnRButtonDown();
    void OnRButtonUp();
    void OnChar(int character);
    void HandleTextKey(int key);
    void StartNextTextLine();
    void CommitTypedText();
    void EndTextEntry();
    // Another command of the window starts: a text being typed or stepped
    // is given up as Esc gives it up, its figure taken off the window.
    void EndTextModeForCommand();
    void RestartTextCommand(char modeLetter);
    void RunPolygonOperation();
    // The text the step modes (81, 82, 83, 87) work on; its placement and
    // spacing are kept for Esc.
    void SetTextInHand(GraphicText* text);
    GraphicText* GetTextInHand() const { return m_textInHand; }
    // Runs a command of the window by id (the text commands the handlers
    // start); the window installs it.
    void SetCommandRunner(std::function<bool(int)> runner) { m_runCommand = std::move(runner); }

    // Zoom and pan.
    void OnZoomIn();
    void OnPan();
    // Widens the clip rectangle by `factor` of its width and height on
    // every side (a negative factor narrows it) and redisplays.
    void ZoomByFactor(double factor);
    void HandleNavigationKey(int virtualKey);

    // Sheet sizes: the drawing area of a format at a scale in world units,
    // and the paper in millimetres; a format outside the tables leaves the
    // sizes as they were.
    void GetSheetArea(int16_t format, int16_t scale, double& width, double& height) const override;
    static void GetPaperSize(int16_t format, double& width, double& height);

    // ---- Sheets (cad/CadViewSheets.cpp): the sheet dialogs over their
    // forms (cad/SheetForms.h), a sheet placed or dragged as an outline,
    // and a plan made from a sheet opened in a plan window.
    int16_t InputSheetLibraryName(std::string& name) override;
    int16_t InputNewPlanSheet(NewSheetFields& fields) override;
    void BringIntoView(double x1, double y1, double x2, double y2) override;
    int16_t PlaceSheet(int16_t format, int16_t scale, double& x1, double& y1, double& x2,
                       double& y2) override;
    int16_t DragSheet(double& x1, double& y1, double& x2, double& y2) override;
    int16_t OpenPlanWindow(GraphicContainer& plan) override;
    // The new plan window's part: the plan becomes the view's drawing with
    // mode letter 'K', titled, fitted and made the active view.
    void ShowTransferredPlan(GraphicContainer& plan);

    // ---- Field diagram and CP numbers (cad/CadViewPlan.cpp)

    // The world window fields on the stations of the job's lines, less
    // PO lines and lines with a station not yet computed, widened by 10:
    // 1, or 0 when no station was taken (the fields are then left alone).
    int16_t ComputeFieldDiagramExtent();
    // The plan "Field Diagram." on format 11 at the scale the stations
    // need, with the job's lots on it: 1. 0 after "Coordinates have not
    // distributed  !Please perform computation first !" when no station
    // has been computed.
    int16_t FitFieldDiagram();
    // The field diagram's scale for the one the extent needs: the next
    // step of 400 ... 3500, above that the whole part, at most 65535 (the
    // drawing keeps an unsigned 16-bit scale).
    static uint16_t ChooseFieldDiagramScale(double required);
    // Request CP: the companion (settings line 7) asked for one number per
    // sheet of the drawing's library, its answer (line 8) read after it
    // ended and given to the sheets in order. Silent on every failure; no
    // sheet changes then.
    void OnRequestCp();
    // Update CP: the companion of settings line 9 run with the job's file
    // reference; nothing read back.
    void OnUpdateCp();
    // The answer file into the frame's list, which is emptied first: the
    // first line skipped, then one number a line up to the end, an empty
    // line or one beginning with END in any case. 1, or 0 when the file
    // cannot be opened (the list then as it was).
    int16_t ReadCpNumberReply(const std::string& answerFile);

    // Insert Signature: the chosen picture file read ("Error", caption
    // "warning", when it cannot be, the signature then as it was) and
    // placed afresh with factor 8.
    void InsertSignature(const std::string& file);
    // How picture files are read; the window installs Qt's image readers.
    using PictureReader = std::function<bool(const std::string& file, CanvasPicture& out)>;
    static void SetPictureReader(PictureReader reader);
    // The placed signature's size in world units (0 before placing).
    double GetSignatureWidth() const { return m_signatureWidth; }
    double GetSignatureHeight() const { return m_signatureHeight; }

private:
    // "Enter Distance": a signed offset, or a length when `lengthOnly`.
    int16_t AskDistance(double& distance, bool lengthOnly);
    // The signature's world rectangle drawn on both surfaces.
    void DrawSignature();
    // The drawing (or sketch, or submission set) in the clip window, on
    // both surfaces, and the window repainted.
    void DrawShownWindow();

    CanvasPicture m_signaturePicture;
    double m_signatureWidth = 0.0;
    double m_signatureHeight = 0.0;

public:

    // ---- Printing (cad/CadViewPrint.cpp): one page "Plan" on a printer of
    // the program's printer layer, chosen in the print dialog
    // (TheCadPrintDialogs()); the printing device is current meanwhile and
    // a new screen device afterwards, whatever happened.

    // File > Print: the print window while the print mode letter is '-' or
    // '/', else the plan sheet.
    void OnFilePrintPlan();
    // Window Print (the sketch's Print too): "Window Print Setting", then
    // the page fitted to the paper or a sheet placed by hand.
    void OnWindowPrint();
    void OnPrint() { OnWindowPrint(); }
    // The page's device: the print window at the print scale, its corner
    // at the Others plotting origin; the sketch, or the drawing (in the
    // print selection window when Trim is on) with its overlays. A page
    // without paper margins (a file) takes no plotting origin.
    void PrintView(std::unique_ptr<Painter> page, int32_t plotterMode, bool paperMargins);
    // The drawing whole at its own scale with its overlays, at the
    // plotting origin of its plan type (none on a page without margins).
    void PrintPlanSheet(std::unique_ptr<Painter> page, int32_t plotterMode, bool paperMargins);
    // The job's survey lines at their sketch positions with their end
    // marks and, with station names on, the names.
    void PrintSketch();
    // The print window and scale that fit the drawing (or the sketch laid
    // out again) onto the drawing area of the print format; false, with
    // both kept, for a format without an area.
    bool FitWindowToPaper();
    int16_t GetPrintSelection() const override { return m_flags.printSelection; }
    const ClipRect* GetPrintSelectionWindow() const override { return &m_printSelectionWindow; }

private:
    // The client point of a screen point, in world coordinates and in
    // logical units.
    void ScreenToWorldAndLogical(::PickPoint screen, double& x, double& y, PainterPoint& logical) const;
    PainterPoint WorldToLogical(double x, double y) const;
    // Draws on the window surface only, inverting, with the hollow brush.
    void DrawInverted(const std::function<void(Painter&)>& draw);
    // Puts the cursor on a logical point; the loop takes it as the last
    // cursor position even where the pointer cannot move.
    PainterPoint PlaceCursorAt(PainterPoint logical);
    // The frame's next answer as the loops take it (WaitPickTurn).
    PickTurn WaitInput(::PickPoint& point);
    // The two fans; sliding along the bearing from the first fixed point.
    int16_t RubberFanLoop(std::span<const WorldPoint> fixed, double& x, double& y, bool slide);
    // One pass of Zoom In (a box) or Pan (a line): false when it ends
    // without a second click, the figure erased.
    bool TwoClickPass(bool box, double& x1, double& y1, double& x2, double& y2);

    GraphicText* m_textInHand = nullptr;
    // Held while a text is in hand (SetTextInHand).
    std::optional<EditInHand> m_textEdit;
    double m_savedTextX = 0.0;
    double m_savedTextY = 0.0;
    double m_savedTextAngle = 0.0;
    int32_t m_savedTextAlignment = 0;
    int16_t m_savedTextSpacing = 0;
    std::function<bool(int)> m_runCommand;
    // While set the bitmap takes no drawing (the text drags).
    bool m_windowOnly = false;

private:
    // Both surfaces' painters, window first.
    template <class F>
    void OnBoth(F draw) {
        draw(m_canvas->WindowPainter());
        draw(m_canvas->BitmapPainter());
    }
    void SetRasterOps(RasterOp window, RasterOp bitmap);
    // Pens of the colour, style and width on both surfaces; brush kept.
    void MakePens(uint32_t colour, int16_t style, int32_t width);
    void SelectBrush(std::optional<uint32_t> solid);
    bool BlackScreen() const;
    // DPtoLP of the window's mapping, rounded as Windows rounds.
    void DeviceToLogical(int32_t dx, int32_t dy, int32_t& lx, int32_t& ly) const;
    // The surfaces grow to the client's size.
    void FitSurfacesToClient();
    // The drawing's scale, 1000 without one.
    double ContainerScale() const;

    ViewWindowPort& m_port;
    std::unique_ptr<Canvas> m_canvas;
    LogicalMapping m_mapping;
    RasterOp m_windowRop = RasterOp::CopyPen;
    RasterOp m_bitmapRop = RasterOp::CopyPen;
    std::optional<uint32_t> m_brush;  // none: the hollow brush

    // Fields in the order the view declares them.
    ViewPen m_pen;
    int32_t m_bitmapHeight = 0;
    int32_t m_bitmapWidth = 0;
    int32_t m_visibleOffsetX = 0;
    int32_t m_visibleOffsetY = 0;
    Flags m_flags;
    int16_t m_queryFlag = 0;
    uint8_t m_modeLetter = 0;
    int32_t m_screenColour = 0;
    int16_t m_offscreenFlag = 1;
    int32_t m_symbolUnit = 0;
    int32_t m_halfUnit = 0;
    int32_t m_symbolSize = 0;
    double m_pickTolerance = 0.0;
    ViewWindow m_worldWindow{0.0, 0.0, 1000.0, 1000.0};
    LogicalRect m_rubberRect;
    PainterPoint m_rubberEnd;
    PainterPoint m_rubberAnchor;
    std::unique_ptr<ViewTransform> m_transform;
    std::unique_ptr<ClipRect> m_clipRect;
    GraphicContainer* m_container = nullptr;
    GraphicContainer* m_overlayInHand = nullptr;
    OverlayMap m_overlays;
    ViewTextState m_text;
    double m_rubberAnchorX = 0.0;
    double m_rubberAnchorY = 0.0;
    ViewWindow m_printWindow;
    int16_t m_printScale = 800;
    double m_gridInterval = -1.0;
    ViewWindow m_previousWindow;
    uint8_t m_penLetter = 0;
    RouteBuilder m_routeBuilder;
    SurveyDefinition* m_pickedRoute = nullptr;
    ClipRect m_printSelectionWindow;
    std::unique_ptr<ClipRect> m_savedClipRect;
    // TrueType text (cad/CadViewText.cpp).
    TrueTypeTextState m_trueType;
    std::array<PainterPoint, 4> m_screenTextBox{};
    // A text outline's logical points, kept between texts.
    std::vector<PainterPoint> m_outlinePoints;
    std::vector<uint8_t> m_outlineTypes;
    std::string m_outlineName;

public:
    // ---- Field-book sketch (cad/CadViewSketch.cpp)
    //
    // The job's survey lines drawn from the job store at the stations'
    // laid-out positions (their second, unsaved location). The first draw
    // lays the sketch out and sets the sketch flag; later draws reuse the
    // positions until the flag is cleared.

    // The sketch, the Sketch toolbar shown.
    virtual void DrawSketch();
    // Every station reachable from the first line's from station gets a
    // position from the bearings and distances ("Assume"), or from the
    // coordinates ("Actual"); the world window fields take the extent plus
    // 50. With the sketch flag set each placed segment is drawn as it is
    // placed, until Esc.
    void LayOutSketch();
    // "Actual": fixed and computed stations at their coordinates, fresh
    // ones without a position.
    void ComputeSketchExtentsFromStations();
    // Over the laid-out positions, from the grid kept since the last
    // layout.
    int16_t FindNearestStation(double& x, double& y, std::string& name) override;
    // The laid-out stations searched again (after a layout, or when the
    // caller moved positions).
    void RebuildSketchGrid();
    // Route picking: "Define New Lot" and the window's one route picking
    // dialog, through TheSketchDialogs().
    int16_t AskNewLotNumber(std::string& number) override;
    RouteDefineForm* OpenRouteDialog(RouteBuilder& builder) override;
    RouteDefineForm* GetRouteDialog() const override;
    void CloseRouteDialog() override;

private:
    // Widens the world window fields to hold the point.
    void WidenSketchWindow(double x, double y);
    void DrawSketchLines();
    // Traverse (true) or lot routes, each walked over its laid-out
    // stations.
    void DrawSketchRoutes(bool traverses);

    StationGrid m_sketchGrid;
    bool m_sketchGridBuilt = false;
    std::unique_ptr<SketchRouteDialog> m_routeDialog;

public:
    // ---- A loaded submission-file set (cad/CadViewVarlo.cpp, drawn by
    // varlo/VarloDrawing.h)

    // While the frame holds a loaded set every draw path of the view draws
    // the set instead of its own.
    static bool ShowsVarloSet();
    void DrawVarloFileSet() override;
    void FitVarloExtents();
    int16_t DrawVarloPointMark(double x, double y);
    uint8_t GetSketchFlag() const override { return m_flags.sketch; }
    void SetSketchFlag(uint8_t flag) override { m_flags.sketch = flag; }
    void SetVarloWorldWindow(double xMin, double yMin, double xMax, double yMax) override;
    void ShowWorldWindow() override;
    void ClearView() override { ClearDisplay(); }
    double PixelsToWorldLength(int32_t pixels) const override;
    void SetPrintScale(int16_t scale) override { m_printScale = scale; }
    int16_t HighlightLot(const Lot& lot) override;
    int16_t ShowLotAttributes(const Lot& lot) override;
    int16_t EditVarloShowText(VarloShowTextForm& form) override;
    // The corners of the highlighted lot, world units; none before Data.
    const std::vector<WorldPoint>& GetHighlight() const { return m_highlight; }

private:
    // Fills the polygon of world points on both surfaces with the solid
    // highlight brush.
    void FillHighlight(const std::vector<WorldPoint>& corners);

    std::vector<WorldPoint> m_highlight;
};
