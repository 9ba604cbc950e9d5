/*
 * Puts itself in the workspace as the active view, so code that draws through the workspace ends
 * up here and leaves a log instead of a picture. Line-breaker calls go to m_breaks and the
 * primitives pass through Record into m_calls, so order is kept within each log but not between
 * the two. Drawing switches and window widenings have lists of their own, and plain getters leave
 * no trace. Tests set the public answer fields before running the drawing code and read the logs
 * afterwards.
 */
#pragma once
// A recording stand-in for the active drawing window: settable plan and
// print scales, the stroke font's line breakers recorded with their
// arguments (they draw nothing), and every drawing primitive and pick
// recorded in order with answers from settable values. Made the
// workspace's active view for its life, then the previous one is put back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/ClipRect.h"
#include "plan/TextBox.h"

// One call to either line breaker. Fields marked for the other kind keep their defaults, so a
// height of 0.0 in a Fitted record means that none was passed, not that it was zero.
struct RecordedBreak {
    enum class Kind { Fitted, Wrapped } kind;
    std::string layer{};  // wrapped only
    double x = 0.0;
    double y = 0.0;
    std::string text{};
    double height = 0.0;  // wrapped only
    double angle = 0.0;   // wrapped only
    double lineSpacing = 0.0;
    int charsPerLine = 0;
    uint16_t width = 0;
    double lines = 0.0;  // fitted only
};

// One flat shape for all primitives, so that mixed calls can sit in a single ordered log; how the
// fields read depends on kind. DrawCircle(10, 20, 5) is stored as Circle with values {10, 20, 5},
// an empty text and code 0.
struct RecordedViewCall {
    enum class Kind {
        SetPen,
        SetPenColorIndex,
        TextPath,
        AddPointHead,
        AddPointTail,
        MarkerSymbol,
        Circle,
        Arc,
        Line,
        PointSymbol,
        PointList,
        SymbolSize,
        Polyline,
        DashedPolyline,
        Rectangle,
        StationLabel,
        TextStyle,
        TextAlignment,
        Text,
        TextWrapped,
        Measure,
        TextBox,
        SymbolUnit,
        Beep,
        DrawMode,
        RubberFan,
        RubberFanBrgDist,
        QueryFlag,
    } kind;
    // The numbers of the call in argument order (points as x, y pairs;
    // polylines and fixed points as x, y, z).
    std::vector<double> values{};
    // The text drawn or measured or the station label; for SetPen, the mode letter as a
    // one-character string.
    std::string text{};
    // Codes: pen style and width (values), colour or colour index, symbol
    // code, alignment, wrap width, size code, draw mode, point count.
    int32_t code = 0;
};

class RecordingDrawingView : public ActiveDrawingView {
public:
    // The print scale does not follow the plan scale: with one argument given, it stays at
    // kDefaultPlanScale.
    explicit RecordingDrawingView(int16_t planScale = kDefaultPlanScale,
                                  int16_t printScale = kDefaultPlanScale)
        : m_planScale(planScale),
          m_printScale(printScale),
          m_previous(theWorkspace().GetActiveCadView()) {
        // The initialiser list has already saved the old view. Were this done first, m_previous
        // would point at this object and the destructor would leave the workspace with the address
        // of a dead view.
        theWorkspace().SetActiveCadView(this);
    }
    // Puts the saved view back without checking which one is active now, so nested views must end
    // in reverse order of construction. With A made before B, B's end brings back A, and A's end
    // brings back what was there before both.
    ~RecordingDrawingView() override { theWorkspace().SetActiveCadView(m_previous); }
    // The workspace holds this object's address, and a copy's destructor would put the previous
    // view back while the original was still in use.
    RecordingDrawingView(const RecordingDrawingView&) = delete;
    RecordingDrawingView& operator=(const RecordingDrawingView&) = delete;

    GraphicContainer* GetGraphicContainer() const override { return m_container; }
    // The drawing the window shows; none by default.
    void ShowDrawing(GraphicContainer* drawing) { m_container = drawing; }
    // The switch of an export: every drawing shown is recorded in turn.
    void SetGraphicContainer(GraphicContainer* drawing) override {
        m_container = drawing;
        // Null and repeated drawings are listed too, so the length of m_shown is the number of
        // switches. ShowDrawing sets the starting drawing without adding to it.
        m_shown.push_back(drawing);
    }
    // Only the margin is kept; the transform that GetViewTransform returns does not change.
    void WidenWorldWindowY(double margin) override { m_widened.push_back(margin); }
    std::vector<GraphicContainer*> m_shown;
    std::vector<double> m_widened;
    const ViewTransform* GetViewTransform() const override { return m_transform; }
    int16_t GetPlanScale() const override { return m_planScale; }
    int16_t GetPrintScale() const override { return m_printScale; }

    void OutputStrokeTextFitted(double x, double y, const std::string& text, double lineSpacing,
                                int charsPerLine, uint16_t width, double lines) override {
        RecordedBreak call{.kind = RecordedBreak::Kind::Fitted};
        call.x = x;
        call.y = y;
        call.text = text;
        call.lineSpacing = lineSpacing;
        call.charsPerLine = charsPerLine;
        call.width = width;
        call.lines = lines;
        m_breaks.push_back(call);
        // Recorded first, so the entry stands whether or not the real breaker runs. The qualified
        // name calls the base version directly; a plain call would dispatch back to this override
        // and never end. Whatever overridden primitives the base version calls on this view are
        // logged in m_calls.
        if (m_runBreakers)
            ActiveDrawingView::OutputStrokeTextFitted(x, y, text, lineSpacing, charsPerLine,
                                                      width, lines);
    }
    void OutputStrokeTextWrapped(const std::string& layer, double x, double y,
                                 const std::string& text, double height, double angle,
                                 double lineSpacing, int charsPerLine, uint16_t width) override {
        // Unlike the fitted form, this one fills layer, height and angle and leaves lines at 0.0.
        RecordedBreak call{.kind = RecordedBreak::Kind::Wrapped};
        call.layer = layer;
        call.x = x;
        call.y = y;
        call.text = text;
        call.height = height;
        call.angle = angle;
        call.lineSpacing = lineSpacing;
        call.charsPerLine = charsPerLine;
        call.width = width;
        m_breaks.push_back(call);
        if (m_runBreakers)
            ActiveDrawingView::OutputStrokeTextWrapped(layer, x, y, text, height, angle,
                                                       lineSpacing, charsPerLine, width);
    }

    // ---- Primitives, recorded

    int16_t SetPen(uint32_t colour, int16_t penStyle, int16_t widthCode,
                   char modeLetter) override {
        // The colour is stored as a signed code, so values from 0x80000000 up read back negative;
        // cast to uint32_t before comparing. A mode letter of 0 gives a text of length one holding
        // a zero byte, not an empty text.
        Record(RecordedViewCall::Kind::SetPen, {double(penStyle), double(widthCode)},
               std::string(1, modeLetter), static_cast<int32_t>(colour));
        return m_setPenAnswer;
    }
    int16_t SetPenColorIndex(uint8_t index) override {
        Record(RecordedViewCall::Kind::SetPenColorIndex, {}, {}, index);
        return 1;
    }
    // Answers from the settable field alone: SetPen and SetPenColorIndex do not change it.
    uint32_t GetPenColor() const override { return m_penColour; }
    uint8_t ColorToPenIndex(uint32_t colour) const override {
        // A palette of one entry. With m_penColour 255 and m_penIndex 7, colour 255 gives 7 and
        // 254 gives 0.
        return colour == m_penColour ? m_penIndex : 0;
    }
    int16_t AddVisiblePointHead(double x, double y, FontPointList& list) override {
        // The offer is logged even when it is then refused; a refusal returns 0 and leaves the
        // list as it was. Accepted points go in at the front, so offering A, B, C yields the list
        // C, B, A.
        Record(RecordedViewCall::Kind::AddPointHead, {x, y});
        if (!m_acceptPoints) return 0;
        list.insert(list.begin(), FontPoint(x, y));
        return 1;
    }
    int16_t AddVisiblePointTail(double x, double y, FontPointList& list) override {
        Record(RecordedViewCall::Kind::AddPointTail, {x, y});
        if (!m_acceptPoints) return 0;
        // Appends, so points offered as A, B, C stay in that order.
        list.emplace_back(x, y);
        return 1;
    }
    void DrawMarkerSymbol(int16_t code, double x, double y) override {
        Record(RecordedViewCall::Kind::MarkerSymbol, {x, y}, {}, code);
    }
    void DrawCircle(double x, double y, double radius) override {
        Record(RecordedViewCall::Kind::Circle, {x, y, radius});
    }
    void DrawArc(double centreX, double centreY, double radius, double startX, double startY,
                 double endX, double endY) override {
        Record(RecordedViewCall::Kind::Arc, {centreX, centreY, radius, startX, startY, endX, endY});
    }
    void DrawLine(double x1, double y1, double x2, double y2) override {
        Record(RecordedViewCall::Kind::Line, {x1, y1, x2, y2});
    }
    void DrawPointSymbol(double x, double y) override {
        Record(RecordedViewCall::Kind::PointSymbol, {x, y});
    }
    int16_t DrawPointList(const FontPointList& list) override {
        std::vector<double> values;
        for (const FontPoint& point : list) {
            values.push_back(point.GetX());
            values.push_back(point.GetY());
        }
        // An empty list is still logged, with no values and code 0. Three points give six values
        // and code 3.
        Record(RecordedViewCall::Kind::PointList, std::move(values), {},
               static_cast<int32_t>(list.size()));
        return m_pointListAnswer;
    }
    void SelectSymbolSize(uint8_t code) override {
        Record(RecordedViewCall::Kind::SymbolSize, {}, {}, code);
    }
    void DrawPolyline(std::span<const WorldPoint> points) override {
        Record(RecordedViewCall::Kind::Polyline, Flatten(points), {},
               static_cast<int32_t>(points.size()));
    }
    void DrawDashedPolyline(std::span<const WorldPoint> points) override {
        Record(RecordedViewCall::Kind::DashedPolyline, Flatten(points), {},
               static_cast<int32_t>(points.size()));
    }
    int32_t DrawRectangle(double x1, double y1, double x2, double y2) override {
        Record(RecordedViewCall::Kind::Rectangle, {x1, y1, x2, y2});
        return m_rectangleAnswer;
    }
    void DrawStationLabel(double x, double y, const std::string& label) override {
        Record(RecordedViewCall::Kind::StationLabel, {x, y}, label);
    }
    // Values: height, angle, weight, italic, underline, fourth flag, font
    // index, colour index; code: the alignment. Kept as the text state.
    int16_t SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                         uint8_t underline, uint8_t fourth, int16_t fontIndex, int32_t alignment,
                         uint8_t colourIndex) override {
        // The state is kept for later ComputeTextBox calls. The fourth flag is not part of it and
        // shows up only in the log. Both are updated even if m_textStyleAnswer is set to report
        // failure.
        m_textState.Set(height, angle, weight, italic, underline, fontIndex, alignment,
                        colourIndex);
        Record(RecordedViewCall::Kind::TextStyle,
               {height, angle, double(weight), double(italic), double(underline), double(fourth),
                double(fontIndex), double(colourIndex)},
               {}, alignment);
        return m_textStyleAnswer;
    }
    void SetTextAlignment(int32_t code) override {
        // Logged only; m_textState keeps the alignment given by the last SetTextStyle.
        Record(RecordedViewCall::Kind::TextAlignment, {}, {}, code);
    }
    void DrawTextIfVisible(double x, double y, const std::string& text) override {
        Record(RecordedViewCall::Kind::Text, {x, y}, text);
    }
    int16_t DrawTextWrapped(double x, double y, const std::string& text, int16_t width) override {
        Record(RecordedViewCall::Kind::TextWrapped, {x, y}, text, width);
        return m_wrappedAnswer;
    }
    int16_t MeasureTextAgainstLength(double x1, double y1, double x2, double y2,
                                     const std::string& text) override {
        Record(RecordedViewCall::Kind::Measure, {x1, y1, x2, y2}, text);
        return m_measureAnswer;
    }
    // Values: x, y, glyph size and angle of the text state; code: the wrap
    // width. Measured as the null view measures.
    void ComputeTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                        TextBoxCorners& box, char kind) override {
        Record(RecordedViewCall::Kind::TextBox,
               {x, y, double(m_textState.glyphSize), m_textState.angle}, text, wrapWidth);
        // For a screen-only request the box is left untouched, so the caller sees whatever it held
        // before. Otherwise the result depends on the text state, so SetTextStyle has to come
        // first for the box to match a style.
        if (kind != kTextBoxScreenOnly)
            ComputeWorldTextBox(x, y, text, wrapWidth, m_textState, kTextBoxDefaultScale, box);
    }
    char GetModeLetter() const override { return m_modeLetter; }
    int16_t GetCurrentFont() const override { return m_currentFont; }
    void SetCurrentFont(int16_t font) override { m_currentFont = font; }
    void ComputeSymbolUnit(double paperMillimetres) override {
        Record(RecordedViewCall::Kind::SymbolUnit, {paperMillimetres});
    }
    void Beep() override { Record(RecordedViewCall::Kind::Beep, {}); }
    void SetDrawMode(int16_t mode) override {
        Record(RecordedViewCall::Kind::DrawMode, {}, {}, mode);
    }
    int16_t GetQueryFlag() const override { return m_queryFlag; }
    // Code: the flag set.
    void SetQueryFlag(int16_t flag) override {
        Record(RecordedViewCall::Kind::QueryFlag, {}, {}, flag);
        // Kept as well as logged, so GetQueryFlag returns the last flag set. Assigning m_queryFlag
        // directly gives a starting value without a log entry.
        m_queryFlag = flag;
    }
    double GetPickTolerance() const override { return m_pickTolerance; }
    // Replaces what the caller's vector held instead of adding to it.
    void GetOverlays(std::vector<GraphicContainer*>& out) const override { out = m_overlays; }
    int16_t PickPointWithRubberFan(std::span<const WorldPoint> fixed, double& x,
                                   double& y) override {
        Record(RecordedViewCall::Kind::RubberFan, Flatten(fixed), {},
               static_cast<int32_t>(fixed.size()));
        // The point is overwritten even when the answer is 0, which is the default, so a caller's
        // earlier x and y do not survive a refused pick.
        x = m_pickX;
        y = m_pickY;
        return m_pickAnswer;
    }
    int16_t PickPointWithRubberFanBrgDist(std::span<const WorldPoint> fixed, double& x,
                                          double& y) override {
        Record(RecordedViewCall::Kind::RubberFanBrgDist, Flatten(fixed), {},
               static_cast<int32_t>(fixed.size()));
        // Shares its answer and point with the plain rubber fan; only the recorded kind tells
        // which pick was asked for.
        x = m_pickX;
        y = m_pickY;
        return m_pickAnswer;
    }

    // Records the text and hands the fixed outline below to the current
    // device, as the window hands over the outline it renders.
    int16_t OutputTextPath(double x, double y, const std::string& text) override {
        Record(RecordedViewCall::Kind::TextPath, {x, y}, text);
        // The outline is the same for every text; only the position and the string change from
        // call to call.
        theOutputDevice().DrawTextPath(x, y, m_outlinePoints, m_outlineTypes, m_outlineScale);
        return 1;
    }
    int16_t GetPrintSelection() const override { return m_printSelection; }
    const ClipRect* GetPrintSelectionWindow() const override { return &m_printWindow; }

    // Calls of one kind, in order.
    std::vector<RecordedViewCall> CallsOf(RecordedViewCall::Kind kind) const {
        // Returns copies, which stay valid while more calls are logged. The order relative to
        // other kinds is lost, so check that in m_calls.
        std::vector<RecordedViewCall> calls;
        for (const auto& call : m_calls)
            if (call.kind == kind) calls.push_back(call);
        return calls;
    }
    size_t CountOf(RecordedViewCall::Kind kind) const { return CallsOf(kind).size(); }

    int16_t m_planScale;
    int16_t m_printScale;
    // The drawing shown (not owned), the mode letter and the current font.
    GraphicContainer* m_container = nullptr;
    // Not owned; null until a test sets it, and handed out as it stands.
    const ViewTransform* m_transform = nullptr;
    char m_modeLetter = 0;
    int16_t m_currentFont = kStrokeFontIndex;
    TrueTypeTextState m_textState;
    // The line breakers run the stroke font's own after recording.
    bool m_runBreakers = false;
    std::vector<RecordedBreak> m_breaks;
    // Nothing here empties the logs, so a test that checks a second step clears them itself or
    // counts from the earlier size.
    std::vector<RecordedViewCall> m_calls;

    // Answers.
    bool m_acceptPoints = true;  // AddVisiblePoint*: the point is in view
    int16_t m_setPenAnswer = 1;
    int16_t m_pointListAnswer = 1;
    int32_t m_rectangleAnswer = 1;
    int16_t m_textStyleAnswer = 1;
    int16_t m_wrappedAnswer = 1;
    int16_t m_measureAnswer = 0;
    uint32_t m_penColour = 0;
    uint8_t m_penIndex = 0;  // ColorToPenIndex of the pen colour
    double m_pickTolerance = 0.0;
    int16_t m_queryFlag = 0;
    std::vector<GraphicContainer*> m_overlays;  // in map order
    int16_t m_pickAnswer = 0;
    double m_pickX = 0.0;
    double m_pickY = 0.0;
    // Printing: the print-selection flag and window, and the outline that
    // OutputTextPath hands over (a unit square by default).
    int16_t m_printSelection = 0;
    ClipRect m_printWindow;
    std::vector<WorldPoint> m_outlinePoints = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // One code for each outline point, four and four by default; replace both vectors together to
    // keep them in step.
    std::vector<uint8_t> m_outlineTypes = {6, 2, 2, 3};
    double m_outlineScale = 1.0;

private:
    // The values usually arrive as a braced list, where an integer variable would be a narrowing
    // error; hence the double() casts at the calls.
    void Record(RecordedViewCall::Kind kind, std::vector<double> values, std::string text = {},
                int32_t code = 0) {
        RecordedViewCall call{.kind = kind};
        call.values = std::move(values);
        call.text = std::move(text);
        call.code = code;
        m_calls.push_back(std::move(call));
    }
    // Copies the coordinates, since a span does not own its points and they may be gone when the
    // log is read. Two points give six numbers: x, y, z, x, y, z.
    static std::vector<double> Flatten(std::span<const WorldPoint> points) {
        std::vector<double> values;
        for (const WorldPoint& point : points) {
            values.push_back(point.x);
            values.push_back(point.y);
            values.push_back(point.z);
        }
        return values;
    }

    // Not owned; it has to outlive this object, because the destructor makes it active again.
    ActiveDrawingView* m_previous;
};
