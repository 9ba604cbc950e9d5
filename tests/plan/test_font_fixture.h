#pragma once
// A small stroke font for the tests of the font, with binary fractions so
// that placed points compare exactly, and a workspace of its own holding it
// with a recording device current.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "model/Workspace.h"
#include "plan/CharDrv.h"
#include "plan/TextDrv.h"
#include "support/RecordingOutputDevice.h"

using Point = std::pair<double, double>;
using Polyline = std::vector<Point>;

// A glyph of the given strokes (glyph units, each stroke from its start).
inline std::unique_ptr<CharDrv> MakeGlyph(double advance, std::initializer_list<Polyline> strokes) {
    auto glyph = std::make_unique<CharDrv>();
    for (const Polyline& stroke : strokes) {
        bool first = true;
        for (const auto& [x, y] : stroke) {
            glyph->AddPoint(first ? -x : x, y);
            first = false;
        }
    }
    glyph->SetAdvance(advance);
    return glyph;
}

// Glyphs and advances:
//   A  1      (0.25,0)-(0.75,1) and (0,0.5)-(1,0.5)
//   B  0.75   (0,0)-(0.5,0)-(0.5,1)
//   C  0.5    (0.5,1)-(0.25,0)
//   i  0.25   (0.125,0)-(0.125,0.5)
//   !  0.25   (0.125,0)-(0.125,1)
//   " " 0.5 and # 0.25: strokes that must never be drawn
//   130 (degree) 0.5, 128 (superscript two) 0.5
inline void FillTestFont(TextDrv& font) {
    font.AddGlyph('A', MakeGlyph(1.0, {{{0.25, 0}, {0.75, 1}}, {{0, 0.5}, {1, 0.5}}}));
    font.AddGlyph('B', MakeGlyph(0.75, {{{0, 0}, {0.5, 0}, {0.5, 1}}}));
    font.AddGlyph('C', MakeGlyph(0.5, {{{0.5, 1}, {0.25, 0}}}));
    font.AddGlyph('i', MakeGlyph(0.25, {{{0.125, 0}, {0.125, 0.5}}}));
    font.AddGlyph('!', MakeGlyph(0.25, {{{0.125, 0}, {0.125, 1}}}));
    font.AddGlyph(' ', MakeGlyph(0.5, {{{0, 0}, {0.5, 0}}}));
    font.AddGlyph('#', MakeGlyph(0.25, {{{0, 0}, {0.25, 1}}}));
    font.AddGlyph(130, MakeGlyph(0.5, {{{0.25, 0.75}, {0.5, 1}}}));
    font.AddGlyph(128, MakeGlyph(0.5, {{{0.125, 0.5}, {0.375, 0.75}}}));
}

class StrokeFontTest : public ::testing::Test {
protected:
    StrokeFontTest() {
        SetWorkspace(&m_workspace);
        FillTestFont(Font());
    }
    ~StrokeFontTest() override { SetWorkspace(nullptr); }

    TextDrv& Font() { return m_workspace.GetTextDrv(); }
    RecordingOutputDevice& Device() { return *m_device; }

    // Size 1 at angle 0 with the reference point at the baseline's left
    // end, at the scale used without a drawing window (1000).
    void PlainStyle(double height = 1.0, double angle = 0.0, int32_t alignment = 24) {
        Font().SetSizeAndAngle(height, angle, alignment);
    }

    Workspace m_workspace;
    ScopedRecordingDevice m_device;
};
