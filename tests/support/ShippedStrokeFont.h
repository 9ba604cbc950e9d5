#pragma once
// The stroke font the program ships (data/qmfont.vlx of this tree), for
// tests that measure texts as the program draws them, and the stroke points
// of a text as the screen draws it in that font.

#include <gtest/gtest.h>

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
inline std::vector<std::pair<double, double>> DrawnStrokePoints(const GraphicText& text) {
    ScopedRecordingDevice device;
    std::string shown;
    text.GetText(shown);
    TextDrv& font = theWorkspace().GetTextDrv();
    font.SetSizeAndAngle(text.GetHeight(), text.GetAngle(), text.GetAlignment());
    double x = 0.0;
    double y = 0.0;
    text.GetPosition(x, y);
    font.DrawString(x, y, shown);
    std::vector<std::pair<double, double>> points;
    for (const auto& polyline : device->Polylines())
        points.insert(points.end(), polyline.begin(), polyline.end());
    return points;
}
