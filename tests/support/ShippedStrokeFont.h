#pragma once
// The stroke font the program ships (data/qmfont.vlx of this tree), for
// tests that measure texts as the program draws them, and the stroke points
// and ink of a text as the screen draws it in that font.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/TextDrv.h"
#include "platform/Paths.h"
#include "support/RecordingOutputDevice.h"
#include "support/TempPaths.h"

// Loads the shipped font into `font`; the program's folders are put back.
inline void LoadShippedStrokeFont(TextDrv& font) {
    const Paths saved = ThePaths();
    UseSourceDataPaths();
    const int16_t loaded = font.LoadFontFile();
    SetPaths(saved);
    ASSERT_EQ(loaded, 1) << "data/qmfont.vlx";
}

// The stroke points of a text drawn in the workspace's stroke font at the
// plan scale, as the screen draws it: its style's height, angle and
// alignment, at its insertion point.
// The workspace's stroke font set to a text's style at the plan scale, its
// shown string and insertion point.
inline TextDrv& StrokeFontStyledFor(const GraphicText& text, std::string& shown, double& x,
                                    double& y) {
    text.GetText(shown);
    TextDrv& font = theWorkspace().GetTextDrv();
    font.SetSizeAndAngle(text.GetHeight(), text.GetAngle(), text.GetAlignment());
    text.GetPosition(x, y);
    return font;
}

inline std::vector<std::pair<double, double>> DrawnStrokePoints(const GraphicText& text) {
    ScopedRecordingDevice device;
    std::string shown;
    double x = 0.0;
    double y = 0.0;
    StrokeFontStyledFor(text, shown, x, y).DrawString(x, y, shown);
    std::vector<std::pair<double, double>> points;
    for (const auto& polyline : device->Polylines())
        points.insert(points.end(), polyline.begin(), polyline.end());
    return points;
}

// The box round a text's ink, world units; empty (x1 > x2) without ink.
struct StrokeInkBox {
    std::string text;
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    bool Overlaps(const StrokeInkBox& o) const {
        return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2;
    }
};

// The ink of a text drawn as the screen device draws it in the stroke font:
// through its own Draw, a wrapped text broken into lines by the drawing
// view (a recording view must be told to run its breakers).
inline StrokeInkBox DrawnStrokeInk(GraphicText& text) {
    struct StrokeDevice : RecordingOutputDevice {
        void DrawText(double x, double y, const std::string& shown) override {
            RecordingOutputDevice::DrawText(x, y, shown);
            theWorkspace().GetTextDrv().DrawString(x, y, shown);
        }
        int16_t DrawTextWrapped(double x, double y, const std::string& shown,
                                int16_t width) override {
            RecordingOutputDevice::DrawTextWrapped(x, y, shown, width);
            return static_cast<int16_t>(theWorkspace().GetTextDrv().DrawStringWrapped(
                x, y, shown, static_cast<uint16_t>(width)));
        }
    };
    auto owned = std::make_unique<StrokeDevice>();
    StrokeDevice* device = owned.get();
    auto previous = SetOutputDevice(std::move(owned));
    text.Draw(1);
    StrokeInkBox ink;
    text.GetText(ink.text);
    for (const auto& stroke : device->Polylines())
        for (const auto& [x, y] : stroke) {
            ink.x1 = std::min(ink.x1, x);
            ink.y1 = std::min(ink.y1, y);
            ink.x2 = std::max(ink.x2, x);
            ink.y2 = std::max(ink.y2, y);
        }
    SetOutputDevice(std::move(previous));
    return ink;
}

// The baseline a text is drawn on in the workspace's stroke font at the
// plan scale: the left end of its first glyph and the end of its last
// advance, as the screen lays it out from its style and insertion point.
struct DrawnBaseline {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};
inline DrawnBaseline DrawnBaselineOf(const GraphicText& text) {
    std::string shown;
    double x = 0.0;
    double y = 0.0;
    TextDrv& font = StrokeFontStyledFor(text, shown, x, y);
    font.SetPenPosition(x, y);
    const double length = font.LayoutString(shown);
    font.AlignString();
    DrawnBaseline line;
    line.x1 = font.GetPenX();
    line.y1 = font.GetPenY();
    line.x2 = line.x1 + length * std::cos(text.GetAngle());
    line.y2 = line.y1 + length * std::sin(text.GetAngle());
    return line;
}
