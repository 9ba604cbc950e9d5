#pragma once
// The room stroke-font text takes. A block of 37 characters of "A" by two
// lines, at a text height in paper millimetres and the plan scale of the
// drawing shown: plan tables size their bands with it. The box one string
// is drawn in: bearings are picked and written to DXF by it.

#include <cstdint>
#include <string>

#include "model/ActiveView.h"

class TextDrv;

// Sets the font to the height (angle 0, alignment 0), lays out "A", and
// adds 37 x its advance x the font size to x and 2 x the font size to y.
void AddStrokeTextExtent(TextDrv& font, uint16_t height, double& x, double& y);

// World units per glyph unit of a text of this height in paper
// millimetres, as the font's SetTextStyle sizes it: at the view's print
// scale while a Varlo file set is open, else at the plan scale.
double StrokeSizeOfHeight(double height);

// How far an alignment code moves the pen from a string's reference point
// (the font's AlignString), for a string of `advance` glyph units at a size
// and angle, with the size's sine and cosine products.
void StrokeAlignmentOffset(int32_t alignment, double advance, double size, double angle,
                           double sizeSine, double sizeCosine, double& dx, double& dy);

// The total advance, in glyph units, of the glyphs DrawString lays out for
// the text: those of its first string-length bytes, each byte's own glyph
// or the "!" that stands in for one.
double StrokeStringAdvance(const TextDrv& font, const std::string& text);

// How far the font's descenders ("g", "j", "p", "q", "y") reach below the
// baseline, in glyph units (a capital is one unit high); a third without
// those glyphs.
double StrokeDescent(const TextDrv& font);

// The box a text is drawn in by the font at its current size and angle
// with the alignment: its one line, or with a wrap width (world units) the
// lines DrawStringWrapped breaks it into, each a line spacing below the
// one before, boxed together along the text's direction. Corners as
// ComputeStrokeStringBox. The font's layout is used for measuring.
void ComputeStrokeTextBox(TextDrv& font, double x, double y, const std::string& text,
                          uint16_t wrapWidth, int32_t alignment, TextBoxCorners& box);

// The box the font's DrawString draws the string in at (x, y) with a style
// of this height (paper millimetres), angle and alignment: along the
// glyphs' advances from the pen position the alignment gives, from the
// baseline to one size above it (the top that top alignments hang from).
// Corners in order: baseline left, baseline right, top right, top left.
// The font's text state is left as it was.
void ComputeStrokeStringBox(const TextDrv& font, double x, double y, const std::string& text,
                            double height, double angle, int32_t alignment, TextBoxCorners& box);
