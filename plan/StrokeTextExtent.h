#pragma once
// The room a block of stroke-font text takes: 37 characters of "A" by two
// lines, at a text height in paper millimetres and the plan scale of the
// drawing shown. Plan tables size their bands with it.

#include <cstdint>

class TextDrv;

// Sets the font to the height (angle 0, alignment 0), lays out "A", and
// adds 37 x its advance x the font size to x and 2 x the font size to y.
void AddStrokeTextExtent(TextDrv& font, uint16_t height, double& x, double& y);
