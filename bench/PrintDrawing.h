/*
 * Makes a fixed set of lines, marks and labels and sends it through whichever output device is
 * current. BeginPrint must come before Print when a print device is wanted, as it installs the
 * device and sets its transform. The painter given to it decides where the output ends up;
 * CountingPainter only adds up what arrives. MakeDrawing touches no device, so it can run ahead of
 * both.
 */
#pragma once
// The drawing of the print benchmarks, replayed through the current
// device as its features draw themselves: 40,000 two-vertex lines between
// code-24 marks (every tenth dashed), 40,000 boundary-mark symbols and
// 20,000 stroke-font labels, over a window of 400 m by 280 m printed at
// 1:1000, which fills an A3 sheet. Always the same.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "output/PrintDevice.h"
#include "plan/DrawStyle.h"
#include "plan/LineTypes.h"
#include "platform/Painter.h"

namespace print_drawing {

constexpr int kLines = 40000;
constexpr int kSymbols = 40000;
constexpr int kLabels = 20000;
// At 1:1000 the window becomes 400 mm by 280 mm on paper, just inside the 420 mm by 297 mm of A3.
constexpr double kWidth = 400.0;
constexpr double kHeight = 280.0;

// Takes every call and only counts it.
class CountingPainter : public Painter {
public:
    void SetPen(uint32_t, int32_t, PainterPenStyle) override { ++m_calls; }
    void SetSolidBrush(uint32_t) override { ++m_calls; }
    void SetHollowBrush() override { ++m_calls; }
    void DrawLine(PainterPoint, PainterPoint) override { ++m_calls; }
    // Adds the points, not the call: five points add 5 and an empty span adds nothing. Polygons
    // and filled paths are counted the same way.
    void DrawPolyline(std::span<const PainterPoint> points) override { m_calls += points.size(); }
    void DrawRectangle(PainterPoint, PainterPoint) override { ++m_calls; }
    void DrawCircle(PainterPoint, int32_t) override { ++m_calls; }
    void DrawPolygon(std::span<const PainterPoint> points) override { m_calls += points.size(); }
    void FillPath(std::span<const PainterPoint> points, std::span<const uint8_t>,
                  uint32_t) override {
        m_calls += points.size();
    }
    void SetFont(const PainterFont&) override { ++m_calls; }
    void SetTextAlign(int32_t) override { ++m_calls; }
    void SetTextColour(uint32_t) override { ++m_calls; }
    void DrawText(PainterPoint, const std::string&) override { ++m_calls; }
    void MeasureText(const std::string& text, int32_t& width, int32_t& height) override {
        // A made-up size of 15 units a byte, so "1000" measures 60 by 30 and no font is needed.
        // Measuring is not counted.
        width = static_cast<int32_t>(text.size()) * 15;
        height = 30;
    }
    uint64_t m_calls = 0;
};

// A drawing window showing a drawing with its boundary marks.
class ShowingView : public ActiveDrawingView {
public:
    ShowingView() { m_drawing.SetShowPoints(1); }
    GraphicContainer* GetGraphicContainer() const override { return &m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }

private:
    // Mutable because the const getter hands out a pointer through which the drawing can be
    // changed.
    mutable CadCompGraphic m_drawing{"PLAN"};
};

struct Line {
    double x1, y1, x2, y2;
    uint8_t type;
};
struct Mark {
    double x, y;
    uint8_t code;
};
struct Label {
    double x, y, angle;
    std::string text;
};

struct Drawing {
    std::vector<Line> lines;
    std::vector<Mark> marks;
    std::vector<Label> labels;
};

inline Drawing MakeDrawing() {
    // The seed is local, so each call starts the sequence again and returns the same drawing.
    uint32_t seed = 4711;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    // Keeps 5 m clear of each side: for a width of 400 the results run from 5 to just under 395.
    auto coordinate = [&](double side) { return 5.0 + (side - 10.0) * next() / 65536.0; };
    const uint8_t codes[] = {3, 15, 19, 22, 24, 25, 27, 28, 32, 40, 41, 81, 84, 88, 94, 97, 103};
    Drawing d;
    for (int i = 0; i < kLines; ++i) {
        const double x = coordinate(kWidth);
        const double y = coordinate(kHeight);
        // The far end lies -10.0 to +9.9 m from the start on each axis, so a line starting at x =
        // 5 can reach x = -5, outside the window. The braces fix the order of the two draws, which
        // keeps the sequence repeatable.
        d.lines.push_back({x, y, x + (next() % 200) / 10.0 - 10.0, y + (next() % 200) / 10.0 - 10.0,
                           static_cast<uint8_t>(i % 10 == 0 ? kLineTypeDash : kLineTypeSolid)});
    }
    // The codes are dealt in turn and start over after the last of the 17, so marks 0 and 17 both
    // get code 3.
    for (int i = 0; i < kSymbols; ++i)
        d.marks.push_back({coordinate(kWidth), coordinate(kHeight), codes[i % std::size(codes)]});
    for (int i = 0; i < kLabels; ++i)
        d.labels.push_back({coordinate(kWidth), coordinate(kHeight), (next() % 628) / 100.0,
                            std::to_string(1000 + i)});
    return d;
}

// A print device on `painter` made current, its transform set for the
// drawing's window at 1:1000.
inline PrintDevice& BeginPrint(std::unique_ptr<Painter> painter) {
    auto device = std::make_unique<PrintDevice>(std::move(painter));
    // The reference is taken before the move below empties the pointer.
    PrintDevice& printer = *device;
    SetOutputDevice(std::move(device));
    ViewTransform& transform = *printer.GetPrintTransform();
    // Replaces the whole transform, so the window and scale must be set after it.
    transform = ViewTransform(kTransformPrinter);
    transform.SetWindow(0, 0, kWidth, kHeight);
    transform.SetScale(kDefaultPlanScale, 0);
    return printer;
}

// Prints the drawing through the current device, as its features do.
inline void Print(const Drawing& d) {
    OutputDevice& device = theOutputDevice();
    for (const Line& line : d.lines) {
        DrawStyle style;
        style.SetStyle(line.type, 0, 1);
        device.SetLineType(line.type);
        // Line type and end markers are device state, so they are set before the style draws the
        // line.
        device.SetLineEndMarkers(24, 24);
        style.DrawLine(line.x1, line.y1, line.x2, line.y2);
    }
    for (const Mark& mark : d.marks) {
        MarkerStyle style;
        style.SetStyle(mark.code, 0, 1);
        // Goes through the device rather than the style, leaving the device to decide how the mark
        // is composed.
        device.DrawStyledPoint(style, mark.x, mark.y);
    }
    for (const Label& label : d.labels) {
        device.SetTextStyle(2.0, label.angle, 0, 0, 0, 0, kFontStroke, kAlignBottomCentre, 0);
        device.DrawText(label.x, label.y, label.text);
    }
}

}  // namespace print_drawing
