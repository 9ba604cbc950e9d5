#pragma once
// The stroke font the program ships (data/qmfont.vlx of this tree), for
// tests that measure texts as the program draws them, and the stroke points
// of a text as the screen draws it in that font.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/Workspace.h"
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
