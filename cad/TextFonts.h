#pragma once
// The font table of drawing texts: font index to face name and back, and the
// colour names of the "Font" dialog. Every opener of that dialog maps the
// index of a text through here both ways.

#include <array>
#include <cstdint>
#include <string>

// Faces of indices 0 to 16; 16 is the stroke font.
constexpr int16_t kFontFaceCount = 17;
// The index any face outside the table gets, and the face of any index
// outside it.
constexpr int16_t kFontCourierNew = 2;

// "Arial" for 0 ... "Wingdings" for 15, "Quillmap" for 16; "Courier New"
// for any other index.
std::string FontFaceName(int16_t index);
// The index of a face (case-sensitive); 2 for a face the table lacks.
int16_t FontIndexOfFace(const std::string& face);

// The colour list of the "Font" dialog: the position is the colour code.
constexpr int kFontColourCount = 23;
extern const std::array<const char*, kFontColourCount> kFontColourNames;
