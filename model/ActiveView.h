#pragma once
// The active drawing window as the core sees it: the drawing it shows, its
// drawing primitives (each draws into the window and its off-screen copy)
// and its interactive picks. The drawing window implements it; tests fake
// it. The workspace keeps the active one, or none while no drawing window is
// open; NullDrawingView stands in then.
//
// Every primitive has a default that draws nothing and answers 0, which is
// also what the core sees while no drawing window is open.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plan/FontPoint.h"
#include "plan/PenPalette.h"

class ClipRect;
class GraphicContainer;
class ViewTransform;
class GraphicText;
class RouteBuilder;
class RouteDefineForm;
class Lot;
class VarloShowTextForm;

// A world point of a polyline or a pick: metres of the survey grid.
struct WorldPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The four corners of a text's rotated box, world units.
using TextBoxCorners = std::array<WorldPoint, 4>;

// Kind of ComputeTextBox that only updates the view's own screen box.
constexpr char kTextBoxScreenOnly = 12;

// Font index of the stroke font.
constexpr int16_t kStrokeFontIndex = 16;

// The TrueType text state of a drawing view, set by its SetTextStyle.
struct TrueTypeTextState {
    double angle = 0.0;
    int16_t font = kStrokeFontIndex;
    uint8_t colour = 0;
    float glyphSize = 2.0f;  // the TrueType size, 1.44 x the height
    int32_t alignment = 0;
    uint8_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;

    // What SetTextStyle receives; the weight becomes 188 for bold, else 144.
    void Set(double size, double angle, uint8_t bold, uint8_t italic, uint8_t underline,
             int16_t font, int32_t alignment, uint8_t colour);
};

// The bearing and distance label settings of a drawing view, read and set
// by the label builders and the "Bearing & Distance" dialog.
struct LabelSettings {
    uint8_t kind = 0;        // label kind: where the texts of a pair sit
    uint8_t annotation = 4;  // suffix code shown after the values
    uint8_t unit = 0;        // length unit: 0 metre, 1 feet, 2 link
    uint8_t rounding = 60;   // bearing rounding, seconds
    uint8_t decimals = 1;    // distance decimals
    int16_t spacing = 1;     // bearing spacing; 0 fits it to the line

    bool operator==(const LabelSettings&) const = default;
};

// A new view's settings: rounding and decimals follow the job's class of
// survey (1: 10 s and 3, 2: 30 s and 2, any other: 60 s and 1).
LabelSettings LabelSettingsForSurveyClass(int16_t surveyClass);

// Label size (paper millimetres) and colours of a view's new labels.
struct LabelStyle {
    float currentSize = 2.0f;
    float defaultSize = 2.0f;
    uint32_t colour = 0;      // current colour (a colour value)
    uint32_t textColour = 0;  // current text colour
};

class Station;

// The sides a plan's grid coordinates are written along ("Label Grid
// Text"); 1 on.
struct GridTextSides {
    uint8_t left = 0;
    uint8_t right = 1;
    uint8_t top = 1;
    uint8_t bottom = 0;

    bool operator==(const GridTextSides&) const = default;
};

// The fields of a text the "Text Attribute" dialog edits besides its
// content: font flags, position, font, colour code, height (paper mm) and
// bearing (packed).
struct TextAttributeFields {
    int16_t bold = 0;
    int16_t italic = 0;
    int16_t underline = 0;
    int16_t fourth = 0;
    double x = 0.0;
    double y = 0.0;
    uint16_t font = 0;
    uint8_t colour = 0;
    float height = 0.0f;
    double bearing = 0.0;
};

class ActiveDrawingView {
public:
    virtual ~ActiveDrawingView() = default;
    // The drawing (graphic container) the view shows.
    virtual GraphicContainer* GetGraphicContainer() const = 0;
    // Shows another drawing for a while, so that scale-dependent sizes come
    // from it (the DXF export); ShownDrawingSwitch gives the view its own
    // drawing back. Without a drawing window it does nothing.
    virtual void SetGraphicContainer(GraphicContainer* drawing);
    // Widens the world window at the bottom and the top by `margin` world
    // units (the DXF import); nothing without a drawing window.
    virtual void WidenWorldWindowY(double margin);
    // That drawing's plan scale: 1000 means 1:1000.
    virtual int16_t GetPlanScale() const = 0;
    // The view's world-to-window transform, whose world window is the part
    // of the drawing in view; none without a drawing window.
    virtual const ViewTransform* GetViewTransform() const;
    // The scale the view prints at; the stroke font sizes texts with it
    // while a Varlo file set is open.
    virtual int16_t GetPrintScale() const;

    // Line breakers of the stroke font for a text wider than `width` (world
    // units): break it at spaces into lines of at most `charsPerLine`
    // characters that fit the width, and put line k at (x, y - k x
    // lineSpacing). Fitted draws each line through the output device's
    // DrawText; wrapped writes each as DXF text with the height and angle.
    // The defaults run the stroke font's own breakers (plan/StrokeLines),
    // so every view, the null one included, answers them.
    virtual void OutputStrokeTextFitted(double x, double y, const std::string& text,
                                        double lineSpacing, int charsPerLine, uint16_t width,
                                        double lines);
    virtual void OutputStrokeTextWrapped(const std::string& layer, double x, double y,
                                         const std::string& text, double height, double angle,
                                         double lineSpacing, int charsPerLine, uint16_t width);

    // Adds the size of a stroke-font block of 37 characters by 2 lines at
    // a text height (paper millimetres) at the plan scale to x and y. The
    // default measures with the workspace's stroke font
    // (plan/StrokeTextExtent), so every view, the null one included,
    // answers it.
    virtual void AddStrokeTextExtent(uint16_t height, double& x, double& y);

    // ---- Pens

    // Window and off-screen pens for lines: colour, pen style, width code
    // and mode letter (which also sets the raster mode).
    virtual int16_t SetPen(uint32_t colour, int16_t penStyle, int16_t widthCode, char modeLetter);
    // Both pens become solid pens of width 0 in the palette colour of the
    // index.
    virtual int16_t SetPenColorIndex(uint8_t index);
    // The colour of the current pen, and a colour's palette index (0 for a
    // colour the palette does not hold). The defaults answer by the pen
    // palette (plan/PenPalette.h).
    virtual uint32_t GetPenColor() const;
    virtual uint8_t ColorToPenIndex(uint32_t colour) const;

    // ---- Points, lines and symbols

    // Adds a point record holding (x, y) at the head or the tail of the
    // list when the point lies inside the visible window; otherwise 0.
    virtual int16_t AddVisiblePointHead(double x, double y, FontPointList& list);
    virtual int16_t AddVisiblePointTail(double x, double y, FontPointList& list);
    // The marker symbol of a boundary-mark code at a point.
    virtual void DrawMarkerSymbol(int16_t code, double x, double y);
    // A circle of a world radius, its horizontal diameter, or both, by the
    // workspace's point style, when in view.
    virtual void DrawCircle(double x, double y, double radius);
    // The arc from the start point to the end point around the centre.
    virtual void DrawArc(double centreX, double centreY, double radius, double startX,
                         double startY, double endX, double endY);
    // The segment clipped to the window, plain or in the current dash style.
    virtual void DrawLine(double x1, double y1, double x2, double y2);
    // The current point symbol, when in view.
    virtual void DrawPointSymbol(double x, double y);
    // The list as one polyline.
    virtual int16_t DrawPointList(const FontPointList& list);
    // Symbol size code 0..4.
    virtual void SelectSymbolSize(uint8_t code);
    // Segment by segment, plain or dashed.
    virtual void DrawPolyline(std::span<const WorldPoint> points);
    // Alternating drawn and skipped runs.
    virtual void DrawDashedPolyline(std::span<const WorldPoint> points);
    // The four sides of the rectangle of two opposite corners.
    virtual int32_t DrawRectangle(double x1, double y1, double x2, double y2);
    // A station's label centred above its point, when in view.
    virtual void DrawStationLabel(double x, double y, const std::string& label);

    // ---- TrueType text

    // Height (paper millimetres), angle, weight, italic, underline, a fourth
    // style flag, font index, alignment code and colour index.
    virtual int16_t SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                                 uint8_t underline, uint8_t fourth, int16_t fontIndex,
                                 int32_t alignment, uint8_t colourIndex);
    // The alignment of the view's texts; the output devices set it directly.
    virtual void SetTextAlignment(int32_t code);
    // The text at a point unless the point lies outside the window.
    virtual void DrawTextIfVisible(double x, double y, const std::string& text);
    // The text split at spaces into lines of the width when wrapping is on.
    virtual int16_t DrawTextWrapped(double x, double y, const std::string& text, int16_t width);
    // 0 when the text fits between the two points on screen, else non-zero.
    virtual int16_t MeasureTextAgainstLength(double x1, double y1, double x2, double y2,
                                             const std::string& text);
    // The rotated box of the text anchored at (x, y), measured in the
    // TrueType face at the view's text state, wrapped within the width
    // (world units; 0 one line), into `box` unless kind is
    // kTextBoxScreenOnly. The default leaves the box as it was.
    virtual void ComputeTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                                TextBoxCorners& box, char kind);
    // The symbol unit in pixels for a paper size at the plan scale.
    virtual void ComputeSymbolUnit(double paperMillimetres);

    // Renders a TrueType text into its outline and hands it to the current
    // device's DrawTextPath; 1. The default has no font to render with and
    // answers 0.
    virtual int16_t OutputTextPath(double x, double y, const std::string& text);

    // ---- Printing

    // The print-selection flag: 1 prints only the print selection window.
    virtual int16_t GetPrintSelection() const;
    virtual const ClipRect* GetPrintSelectionWindow() const;
    // The clipping switch: 1 while lines drawn through a printing device are
    // clipped to the clip window. By default a view clips exactly while it
    // prints a selection, to the print selection window; the null view has
    // neither.
    virtual int16_t GetClippingSwitch() const;
    virtual const ClipRect* GetClipWindow() const;

    // ---- Interaction

    // Lets the user drag the text: 1 when a left click fixed its new
    // position (the text holds it), 2 on an abort (0 without a window).
    virtual int16_t DragTextObject(GraphicText& text);
    // Drags the box outline of the text from (x, y): 1 with (x, y) the
    // dropped anchor, 2 on an abort (0 without a window).
    virtual int16_t DragTextBox(double& x, double& y, const std::string& text,
                                int16_t wrapWidth);
    // Turns the text about its box centre with the mouse: 1 with the angle
    // set (the caller draws and files it), 2 on an abort (0 without a
    // window).
    virtual int16_t MouseRotateText(GraphicText& text) {
        (void)text;
        return 0;
    }
    // The view's mode letter: 'S' in the bearing-spacing mode.
    virtual char GetModeLetter() const;
    // Set by commands for their duration (57 while a point moves, 89 while a
    // text is dragged), back to 0 on every exit.
    virtual void SetModeLetter(char) {}
    // True while the window's keys type or step a text after the command
    // that started it returned: its prompt then stays.
    virtual bool TakesKeys() const { return false; }
    // The font index given to new texts.
    virtual int16_t GetCurrentFont() const;
    virtual void SetCurrentFont(int16_t font);

    // ---- Label settings
    //
    // Every view keeps them, the null one included, so that the label
    // builders read the same values whether or not a window is open.
    const LabelSettings& GetLabelSettings() const { return m_labelSettings; }
    void SetLabelSettings(const LabelSettings& settings) { m_labelSettings = settings; }
    const LabelStyle& GetLabelStyle() const { return m_labelStyle; }
    void SetLabelStyle(const LabelStyle& style) { m_labelStyle = style; }
    // The colour turned into a palette index (0 for a colour the palette
    // lacks), and back.
    uint8_t CurrentColourCode() const { return ::ColorToPenIndex(m_labelStyle.colour); }
    void SetCurrentColourCode(uint8_t code);
    // The "Bearing & Distance" dialog: shows the two values and the label
    // settings, font, colour and label size; on OK stores them back (the
    // values into the arguments) and answers 1, else 0 with nothing
    // changed. Without a drawing window it answers 0.
    virtual int16_t EditBrgDistLabel(double& bearing, double& distance);
    // Edits a picked text: a bearing or distance of a label pair through
    // the pair's edit (the "Bearing & Distance" dialog), any other text
    // through the "Text Attribute" dialog, whose fields the text takes on
    // OK. 1 on OK, else 0 (plan/TextAttributes.cpp).
    int16_t EditTextAttributes(GraphicText& text);
    // The "Text Attribute" dialog over the text's fields; it writes the
    // content into the text's attribute itself on OK. 1 on OK, else 0;
    // without a drawing window 0.
    virtual int16_t ShowTextAttributeDialog(GraphicText& text, TextAttributeFields& fields);
    // The query flag: 1 while the query, boundary, area and label-by-line
    // commands run; line picks then search the overlays too. Without a
    // drawing window it is 0 and setting it does nothing.
    virtual int16_t GetQueryFlag() const;
    virtual void SetQueryFlag(int16_t flag);

    // A message beep when the view's sound setting is on.
    virtual void Beep();
    // Raster operation of both contexts: 0 erase, 1 draw, 12 mask.
    virtual void SetDrawMode(int16_t mode);
    // Pick tolerance in world units.
    virtual double GetPickTolerance() const;
    // The drawings shown over the edited one, in the order of the view's
    // overlay map; none by default.
    virtual void GetOverlays(std::vector<GraphicContainer*>& out) const;
    // Takes one pending key press of the window: 0 when it was Esc, else 1
    // (also when none is waiting). Long draws stop on 0.
    virtual int16_t PollEscapeKey();
    // Modal picks of a point with rubber lines from the fixed points (any
    // number) to the cursor, and the same sliding along the bearing from the
    // first fixed point to the start. 1 with the point in (x, y), else 2
    // with (x, y) as it was.
    virtual int16_t PickPointWithRubberFan(std::span<const WorldPoint> fixed, double& x,
                                           double& y);
    virtual int16_t PickPointWithRubberFanBrgDist(std::span<const WorldPoint> fixed, double& x,
                                                  double& y);

    // ---- Input of points and values
    //
    // Modal picks and dialogs. Each answers 1 with the result in its out
    // arguments; without a drawing window the defaults answer 0 and leave
    // them as they were.

    // Pick of one world point: 0 when cancelled or aborted (an abort shows
    // "Input Processing Abort !!" itself).
    virtual int16_t PickPoint(double& x, double& y);
    // Pick with a rubber line from the given point: 0 cancelled, 3 aborted.
    virtual int16_t PickPointWithRubberLine(double fromX, double fromY, double& x, double& y);
    // Pick with rubber lines from both given points: 1 with the point, 3
    // for the right button, 2 for Esc and anything else. Only 1 is a point.
    virtual int16_t PickPointWithTwoRubberLines(double x1, double y1, double x2, double y2,
                                                double& x, double& y);
    // "Enter Coordinates": 0 when cancelled.
    virtual int16_t InputPointByXY(double& x, double& y);
    // "Enter Bearing & Distance": the new point from the given one, or from
    // the current point.
    virtual int16_t InputPointByBrgDist(double& x, double& y);
    // Offsets the point by a distance asked in "Enter Distance", along x in
    // the horizontal-line mode and along y in the vertical-line mode. When
    // the input fails the view replaces the current input source with a
    // new interactive one (possibly the source that is asking) and answers
    // 0.
    virtual int16_t InputOrthoOffsetPoint(double& x, double& y);
    // "Enter Distance".
    virtual int16_t InputShiftDistance(double& distance);
    // "Draw ToolKit - Horz / Vert Line": a distance and the direction, 72
    // horizontal or 73 vertical, shown with the given one.
    virtual int16_t InputHorzVertDistance(double& distance, int16_t& direction);
    // The grid interval, which is also the snap-grid spacing; not above 0
    // means no grid (-1.0 without a drawing window).
    virtual double GetGridInterval() const;
    // "Enter Bearing".
    virtual int16_t InputBearing(double& bearing);
    // "Input Number Of Parts": non-zero with the count.
    virtual int16_t InputNumberOfParts(int16_t& count);
    // An intersection point of the construction geometry of the shown
    // drawing, picked near the cursor: 0 when a pick is cancelled, and
    // without a drawing. The base form runs the geometry's own pick loop
    // (drawing/GeometryReadouts.cpp).
    virtual int16_t InputIntersectionPoint(double& x, double& y);

    // ---- Clipboard and edit commands (drawing/EditCommands.h)
    //
    // Without a drawing window the picks answer 0 and the dialog cancels.

    // The next mouse input of the window as the frame gives it (a
    // PickAnswer: 20 left button, 21 right button, 22 move, 23 right
    // double click, 0 Esc, 24 the user left the drawing) with the cursor's
    // world point.
    virtual int16_t WaitMouseInput(double& x, double& y);
    // A window dragged between two left clicks: 1 with the corners
    // (smaller x, smaller y, larger x, larger y), else 0.
    virtual int16_t SelectWindow(double& x1, double& y1, double& x2, double& y2);
    // A square of side 2 x halfSide dragged with the mouse from the centre
    // of the view window: 1 with the clicked centre, else 2.
    virtual int16_t DragSquare(double halfSide, double& x, double& y);
    // Puts the mouse cursor on the world point.
    virtual void PlaceCursorAtWorld(double x, double y);
    // The workspace's clipboard shown: 0 erases its frame and whatever it
    // showed on the window; 1 and 12 place the contents at the clipboard's
    // destination (CadClipboard::Place at the plan scale) and show them
    // with the frame on the window only. The base places and draws the
    // contents (drawing/CadClipboard.cpp); 1 when there is a clipboard.
    virtual int16_t DrawClipboardFrame(int16_t mode);
    // The clipboard's destination follows the cursor while its texts are
    // drawn there (DragTexts): 1 with the click as destination, 2 on any
    // other input.
    virtual int16_t DragClipboard();
    // "Scale" (the copy commands): the factor (shown, then entered) and
    // the "Clip With Text" and "Same Text Size" switches; 1 on OK.
    virtual int16_t InputCopyScale(double& factor, int16_t& withText, int16_t& sameSize);

    // ---- Route picking
    //
    // The job's station nearest to (x, y) among the laid-out positions,
    // within the pick tolerance (compute/StationSearch.h): 0 with its name
    // and (x, y) moved onto it, else 1. The default runs that search, so
    // every view, the null one included, answers it.
    virtual int16_t FindNearestStation(double& x, double& y, std::string& name);
    // "Define New Lot": 1 with the number trimmed, 0 Cancel (also without a
    // drawing window).
    virtual int16_t AskNewLotNumber(std::string& number);
    // The window's route picking dialog, one at most. OpenRouteDialog
    // makes a new one on the builder and shows it (the caller closes the
    // one left open first); CloseRouteDialog cancels and destroys it.
    // Without a drawing window there is none.
    virtual RouteDefineForm* OpenRouteDialog(RouteBuilder& builder);
    virtual RouteDefineForm* GetRouteDialog() const;
    virtual void CloseRouteDialog();

    // ---- Plan labelling

    // The job station nearest (x, y) by its coordinates within the pick
    // tolerance (compute/StationSearch.h): kFound (0) with (x, y) moved
    // onto it and the station, 1 when none. The default runs that search,
    // so every view answers it.
    virtual int16_t SnapToNearestStation(double& x, double& y, Station*& station);
    // "Label Grid Text": shows the switches; on OK stores the user's into
    // `sides` and answers 1, else 0 with them as they were.
    virtual int16_t EditGridTextSides(GridTextSides& sides) {
        (void)sides;
        return 0;
    }

    // ---- Area setting out
    //
    // "Area Setting Out ( RUVO3-ZU1)" over the total area: 1 on OK with
    // the setting-out area, 0 on Cancel (and without a drawing window).
    virtual int16_t RunAreaSetOutDialog(double total, double& area) {
        (void)total;
        (void)area;
        return 0;
    }
    // "Area Label Unit" over the workspace's area-label unit and decimals,
    // which OK stores: 1 on OK, else 0 (and without a drawing window).
    virtual int16_t RunAreaUnitDialog() { return 0; }
    // The window drawn again as it shows now, without a word: what a
    // command drew for the moment (a boundary's outline) is gone.
    virtual void RedrawShown() {}
    // Inverts the segment on the window surface only (the off-screen copy
    // is not touched); inverted again it is gone.
    virtual void InvertSegment(double x1, double y1, double x2, double y2) {
        (void)x1, (void)y1, (void)x2, (void)y2;
    }
    // A rubber line from (x, y) for TrackRubberLine steps; EndRubberLine
    // takes away what the last step left drawn.
    virtual void StartRubberLine(double x, double y) { (void)x, (void)y; }
    virtual void EndRubberLine() {}
    // One step of the rubber line: 0 a move, 1 a click, 3 the right button,
    // the cursor's world point in (x, y). Without a drawing window 3.
    virtual int16_t TrackRubberLine(double x0, double y0, double& x, double& y) {
        (void)x0, (void)y0, (void)x, (void)y;
        return 3;
    }

    // ---- Layers and overlays (drawing/LayerCommands.h)
    //
    // Without a drawing window the dialogs cancel, the prompt answers 0
    // and the rest does nothing.

    // What the "Merge Layer" dialog hands back: mode 1 typed points, 2 real
    // point (no shift), 3 points picked on the layers.
    struct LayerMergeChoice {
        std::string source;
        std::string target;
        int16_t mode = 2;
        double sourceX = 0.0;
        double sourceY = 0.0;
        double targetX = 0.0;
        double targetY = 0.0;
    };

    // The "Level" dialog in `mode` (LevelDialogMode, cad/LevelForm.h),
    // preset with `name`: 1 on OK with the name, the kind (31 map, 41
    // plan) and the mode it closed in ('G' Open, '.' Remove), else 0.
    virtual int16_t ChooseLayer(char& mode, std::string& name, int16_t& kind) {
        (void)mode, (void)name, (void)kind;
        return 0;
    }
    // "Layer" preset with the current layer's name: 1 on OK with the new
    // name (never one another layer of the job holds), else 0.
    virtual int16_t InputLayerName(std::string& name) {
        (void)name;
        return 0;
    }
    // "Merge Layer" over source and target: 1 on OK with the mode and,
    // for mode 1, the typed points.
    virtual int16_t InputLayerMerge(LayerMergeChoice& choice) {
        (void)choice;
        return 0;
    }
    // The job's layer of that name as the current layer (a view without
    // one) or as an overlay; 1.
    virtual int16_t AttachLevel(const std::string& name, int16_t kind) {
        (void)name, (void)kind;
        return 0;
    }
    // The overlay of that name taken off the view (title updated, view
    // regenerated): 1, or 0 when the view has none of that name.
    virtual int16_t RemoveOverlay(const std::string& name) {
        (void)name;
        return 0;
    }
    // The overlay of that name becomes the current layer and the current
    // layer an overlay: 1, or 0 when the view has none of that name.
    virtual int16_t ActivateOverlay(const std::string& name) {
        (void)name;
        return 0;
    }
    // The title: the current layer, then ", " and each overlay.
    virtual void UpdateLayerTitle() {}
    // The window's title set to the text alone.
    virtual void SetLayerTitle(const std::string& title) { (void)title; }
    // The current layer fitted into the window and drawn, overlays over it.
    virtual void PlotAllLayers() {}
    // A point chosen by keys while the window's own keys zoom, pan and
    // redraw: 1 with the point, 0 on Esc, 'C', the right button, a press
    // outside the drawing or a closing window.
    virtual int16_t PromptSelectPoint(double& x, double& y) {
        (void)x, (void)y;
        return 0;
    }
    // The view lets go of its layer and overlays at once (a layer is about
    // to be deleted) and its window closes, after the running command.
    virtual void CloseLayerWindow() {}
    // A layer of the view was renamed from `oldName`: an overlay entry is
    // filed under its new name, and the window is known by it.
    virtual void OnLayerRenamed(const std::string& oldName) { (void)oldName; }

    // ---- Sheets and the sheet library (drawing/SheetCommands.h)
    //
    // Without a drawing window the dialogs cancel, a sheet cannot be placed
    // or dragged (2), the sizes stay as they were and no window opens.

    // The particulars of a sheet as "New Plan Sheet" shows and returns them; a
    // new sheet may be named and asks for the next, an edited one keeps its
    // name.
    struct NewSheetFields {
        bool newSheet = true;
        uint8_t format = 0;
        std::string name;
        uint16_t scale = 1000;
        uint8_t stampKind = 1;
        int16_t askForNext = 0;
        int16_t autoCentre = 0;
        std::string lotList;
    };
    // "Sheet Library" over the name, the job's libraries listed: 1 on OK
    // with the name chosen, else 0.
    virtual int16_t InputSheetLibraryName(std::string& name) {
        (void)name;
        return 0;
    }
    // "New Plan Sheet" over the particulars: 1 on OK with the user's.
    virtual int16_t InputNewPlanSheet(NewSheetFields& fields) {
        (void)fields;
        return 0;
    }
    // The drawing area of a sheet of the format at the scale, world units;
    // a format the sheet tables lack leaves them as they were.
    virtual void GetSheetArea(int16_t format, int16_t scale, double& width, double& height) const {
        (void)format, (void)scale, (void)width, (void)height;
    }
    // A rectangle of the format's area at the scale, its first corner at
    // the window's centre, dragged as an outline: 1 with the rectangle
    // centred on the click (x1 < x2, y1 < y2), else 2.
    virtual int16_t PlaceSheet(int16_t format, int16_t scale, double& x1, double& y1, double& x2,
                               double& y2) {
        (void)format, (void)scale, (void)x1, (void)y1, (void)x2, (void)y2;
        return 2;
    }
    // A world rectangle the user has to see (a sheet just added): when it
    // is not wholly in the window, the window widens to hold it as well and
    // is drawn again. Nothing without a drawing window.
    virtual void BringIntoView(double x1, double y1, double x2, double y2) {
        (void)x1, (void)y1, (void)x2, (void)y2;
    }
    // The rectangle dragged as an outline: 1 with it moved so that its
    // centre lies at the click, else 2 with it as it was.
    virtual int16_t DragSheet(double& x1, double& y1, double& x2, double& y2) {
        (void)x1, (void)y1, (void)x2, (void)y2;
        return 2;
    }
    // A row of the table between the world corners, split into `rows`
    // bands counted from the top (band 0 the heading, not chosen), picked
    // with the mouse from `row`: 1 with the row, else 2.
    virtual int16_t PickTableRow(double x1, double y1, double x2, double y2, int16_t rows,
                                 int16_t& row) {
        (void)x1, (void)y1, (void)x2, (void)y2, (void)rows, (void)row;
        return 2;
    }
    // Opens a plan window on a plan made from a sheet: the new window
    // attaches no layer and shows the plan under its name with mode letter
    // 'K'; it becomes the active view. 1 when it opened.
    virtual int16_t OpenPlanWindow(GraphicContainer& plan) {
        (void)plan;
        return 0;
    }

    // ---- A loaded submission-file set (varlo/VarloDrawing.h)
    //
    // Without a drawing window nothing is drawn or shown, the dialogs
    // cancel and the highlight answers 0.

    // The set drawn into the view.
    virtual void DrawVarloFileSet() {}
    // The sketch flag: 1 once the view shows the sketch or the set, fitted.
    virtual uint8_t GetSketchFlag() const { return 0; }
    virtual void SetSketchFlag(uint8_t flag) { (void)flag; }
    // The view's world window becomes the rectangle and is shown.
    virtual void SetVarloWorldWindow(double xMin, double yMin, double xMax, double yMax) {
        (void)xMin, (void)yMin, (void)xMax, (void)yMax;
    }
    // The view's world window shown again as it is.
    virtual void ShowWorldWindow() {}
    // The window and its bitmap cleared to the screen colour.
    virtual void ClearView() {}
    // The world length of `pixels` device pixels, as the view converts
    // screen points; 0 without a window.
    virtual double PixelsToWorldLength(int32_t pixels) const {
        (void)pixels;
        return 0.0;
    }
    virtual void SetPrintScale(int16_t scale) { (void)scale; }
    // The lot filled in the highlight colour with its number at its centre,
    // the previous highlight taken away: 1, or 0 when its route cannot be
    // set.
    virtual int16_t HighlightLot(const Lot& lot) {
        (void)lot;
        return 0;
    }
    // "Lot Attributes" over the lot: 1 on OK.
    virtual int16_t ShowLotAttributes(const Lot& lot) {
        (void)lot;
        return 0;
    }
    // "Text Option" over the form: 1 on OK with the form's values.
    virtual int16_t EditVarloShowText(VarloShowTextForm& form) {
        (void)form;
        return 0;
    }

private:
    LabelSettings m_labelSettings{};
    LabelStyle m_labelStyle{};
};

// Plan scale of a new drawing, used where no drawing window is open.
constexpr int16_t kDefaultPlanScale = 1000;

// Stands in while no drawing window is open: a new drawing's scale, no
// drawing, and the defaults of every primitive, except that it keeps the
// TrueType text state and measures text boxes as the window would with no
// drawing shown (scale 1000), so texts are filed under real corners.
class NullDrawingView final : public ActiveDrawingView {
public:
    GraphicContainer* GetGraphicContainer() const override { return nullptr; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    // Keeps the state; 1.
    int16_t SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                         uint8_t underline, uint8_t fourth, int16_t fontIndex, int32_t alignment,
                         uint8_t colourIndex) override;
    void ComputeTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                        TextBoxCorners& box, char kind) override;
    const TrueTypeTextState& GetTextState() const { return m_textState; }
    // Keeps the palette colour of the index for the current device; 1.
    int16_t SetPenColorIndex(uint8_t index) override;
    uint32_t GetPenColor() const override { return m_penColour; }

private:
    TrueTypeTextState m_textState;
    uint32_t m_penColour = 0;
};

// Shows a drawing in the view for the switch's life; the view's own drawing
// comes back on every way out, exceptions included.
class ShownDrawingSwitch {
public:
    explicit ShownDrawingSwitch(ActiveDrawingView& view)
        : m_view(view), m_own(view.GetGraphicContainer()) {}
    ~ShownDrawingSwitch() { m_view.SetGraphicContainer(m_own); }
    ShownDrawingSwitch(const ShownDrawingSwitch&) = delete;
    ShownDrawingSwitch& operator=(const ShownDrawingSwitch&) = delete;
    void Show(GraphicContainer* drawing) { m_view.SetGraphicContainer(drawing); }

private:
    ActiveDrawingView& m_view;
    GraphicContainer* m_own;
};

inline void ActiveDrawingView::SetGraphicContainer(GraphicContainer*) {}
inline void ActiveDrawingView::WidenWorldWindowY(double) {}

// A view that does not print answers a new drawing's scale.
inline int16_t ActiveDrawingView::GetPrintScale() const { return kDefaultPlanScale; }
inline const ViewTransform* ActiveDrawingView::GetViewTransform() const { return nullptr; }

inline int16_t ActiveDrawingView::SetPen(uint32_t, int16_t, int16_t, char) { return 0; }
inline int16_t ActiveDrawingView::SetPenColorIndex(uint8_t) { return 0; }
inline uint32_t ActiveDrawingView::GetPenColor() const { return 0; }
inline uint8_t ActiveDrawingView::ColorToPenIndex(uint32_t colour) const {
    return ::ColorToPenIndex(colour);
}
inline int16_t ActiveDrawingView::OutputTextPath(double, double, const std::string&) { return 0; }
inline int16_t ActiveDrawingView::GetPrintSelection() const { return 0; }
inline const ClipRect* ActiveDrawingView::GetPrintSelectionWindow() const { return nullptr; }
inline int16_t ActiveDrawingView::GetClippingSwitch() const { return GetPrintSelection(); }
inline const ClipRect* ActiveDrawingView::GetClipWindow() const {
    return GetPrintSelectionWindow();
}
inline int16_t ActiveDrawingView::AddVisiblePointHead(double, double, FontPointList&) {
    return 0;
}
inline int16_t ActiveDrawingView::AddVisiblePointTail(double, double, FontPointList&) {
    return 0;
}
inline void ActiveDrawingView::DrawMarkerSymbol(int16_t, double, double) {}
inline void ActiveDrawingView::DrawCircle(double, double, double) {}
inline void ActiveDrawingView::DrawArc(double, double, double, double, double, double, double) {}
inline void ActiveDrawingView::DrawLine(double, double, double, double) {}
inline void ActiveDrawingView::DrawPointSymbol(double, double) {}
inline int16_t ActiveDrawingView::DrawPointList(const FontPointList&) { return 0; }
inline void ActiveDrawingView::SelectSymbolSize(uint8_t) {}
inline void ActiveDrawingView::DrawPolyline(std::span<const WorldPoint>) {}
inline void ActiveDrawingView::DrawDashedPolyline(std::span<const WorldPoint>) {}
inline int32_t ActiveDrawingView::DrawRectangle(double, double, double, double) { return 0; }
inline void ActiveDrawingView::DrawStationLabel(double, double, const std::string&) {}
inline int16_t ActiveDrawingView::SetTextStyle(double, double, uint8_t, uint8_t, uint8_t, uint8_t,
                                               int16_t, int32_t, uint8_t) {
    return 0;
}
inline void ActiveDrawingView::SetTextAlignment(int32_t) {}
inline void ActiveDrawingView::DrawTextIfVisible(double, double, const std::string&) {}
inline int16_t ActiveDrawingView::DrawTextWrapped(double, double, const std::string&, int16_t) {
    return 0;
}
inline int16_t ActiveDrawingView::MeasureTextAgainstLength(double, double, double, double,
                                                           const std::string&) {
    return 0;
}
inline void ActiveDrawingView::ComputeTextBox(double, double, const std::string&, int16_t,
                                              TextBoxCorners&, char) {}
inline int16_t ActiveDrawingView::DragTextObject(GraphicText&) { return 0; }
inline int16_t ActiveDrawingView::DragTextBox(double&, double&, const std::string&, int16_t) {
    return 0;
}
inline char ActiveDrawingView::GetModeLetter() const { return 0; }
inline int16_t ActiveDrawingView::GetCurrentFont() const { return kStrokeFontIndex; }
inline void ActiveDrawingView::SetCurrentFont(int16_t) {}
inline int16_t ActiveDrawingView::EditBrgDistLabel(double&, double&) { return 0; }
inline int16_t ActiveDrawingView::ShowTextAttributeDialog(GraphicText&, TextAttributeFields&) {
    return 0;
}
// The colour as on paper: the screen's swap of black and white is made when
// drawing, so black stays code 0 on a black screen too.
inline void ActiveDrawingView::SetCurrentColourCode(uint8_t code) {
    m_labelStyle.colour = PenIndexToColor(code, PaletteSurface::Paper);
}
inline LabelSettings LabelSettingsForSurveyClass(int16_t surveyClass) {
    LabelSettings settings;
    switch (surveyClass) {
    case 1: settings.rounding = 10; settings.decimals = 3; break;
    case 2: settings.rounding = 30; settings.decimals = 2; break;
    default: break;
    }
    return settings;
}
inline int16_t ActiveDrawingView::GetQueryFlag() const { return 0; }
inline void ActiveDrawingView::SetQueryFlag(int16_t) {}
inline void ActiveDrawingView::ComputeSymbolUnit(double) {}
inline void ActiveDrawingView::Beep() {}
inline void ActiveDrawingView::SetDrawMode(int16_t) {}
inline double ActiveDrawingView::GetPickTolerance() const { return 0.0; }
inline void ActiveDrawingView::GetOverlays(std::vector<GraphicContainer*>& out) const {
    out.clear();
}
inline int16_t ActiveDrawingView::PollEscapeKey() { return 1; }
inline int16_t ActiveDrawingView::PickPointWithRubberFan(std::span<const WorldPoint>, double&,
                                                         double&) {
    return 0;
}
inline int16_t ActiveDrawingView::PickPointWithRubberFanBrgDist(std::span<const WorldPoint>,
                                                                double&, double&) {
    return 0;
}
inline int16_t ActiveDrawingView::PickPoint(double&, double&) { return 0; }
inline int16_t ActiveDrawingView::PickPointWithRubberLine(double, double, double&, double&) {
    return 0;
}
inline int16_t ActiveDrawingView::PickPointWithTwoRubberLines(double, double, double, double,
                                                              double&, double&) {
    return 0;
}
inline int16_t ActiveDrawingView::InputPointByXY(double&, double&) { return 0; }
inline int16_t ActiveDrawingView::InputPointByBrgDist(double&, double&) { return 0; }
inline int16_t ActiveDrawingView::InputOrthoOffsetPoint(double&, double&) { return 0; }
inline int16_t ActiveDrawingView::InputShiftDistance(double&) { return 0; }
inline int16_t ActiveDrawingView::InputHorzVertDistance(double&, int16_t&) { return 0; }
inline double ActiveDrawingView::GetGridInterval() const { return -1.0; }
inline int16_t ActiveDrawingView::InputBearing(double&) { return 0; }
inline int16_t ActiveDrawingView::InputNumberOfParts(int16_t&) { return 0; }
inline int16_t ActiveDrawingView::WaitMouseInput(double&, double&) { return 0; }
inline int16_t ActiveDrawingView::SelectWindow(double&, double&, double&, double&) { return 0; }
inline int16_t ActiveDrawingView::DragSquare(double, double&, double&) { return 0; }
inline void ActiveDrawingView::PlaceCursorAtWorld(double, double) {}
inline int16_t ActiveDrawingView::DragClipboard() { return 0; }
inline int16_t ActiveDrawingView::InputCopyScale(double&, int16_t&, int16_t&) { return 0; }
inline int16_t ActiveDrawingView::AskNewLotNumber(std::string&) { return 0; }
inline RouteDefineForm* ActiveDrawingView::OpenRouteDialog(RouteBuilder&) { return nullptr; }
inline RouteDefineForm* ActiveDrawingView::GetRouteDialog() const { return nullptr; }
inline void ActiveDrawingView::CloseRouteDialog() {}
