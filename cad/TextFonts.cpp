/*
 * Fixed tables of face names and colour names, with a lookup from index to face and one from face
 * to index. An entry's position is its code, so the order must not change. Both lookups fall back
 * to Courier New: index 40 gives "Courier New", and that face gives back 2, not 40.
 */
#include "cad/TextFonts.h"

namespace {

constexpr std::array<const char*, kFontFaceCount> kFaces{
    "Arial",   "Courier",     "Courier New", "Fixedsys", "Lucida Console", "Modern",
    "Ms Sans Serif", "Ms Serif", "Roman",    "Script",   "Small Fonts",    "Symbol",
    "System",  "Terminal",    "Times New Roman", "Wingdings", "Quillmap"};

}  // namespace

const std::array<const char*, kFontColourCount> kFontColourNames{
    "BLACK",      "DARKRED",      "DARKGREEN", "DARKBLUE",  "DARKYELLOW", "DARKCYAN",
    "DARKMAGENTA", "LIGHTRED",    "LIGHTGREEN", "LIGHTBLUE", "LIGHTYELLOW", "LIGHTCYAN",
    "LIGHTMAGENTA", "GREY",       "SIRVER",    "LINNE",     "FUCHSIA",    "AGUA",
    "TEAL",       "PURPLE",       "OLIVE",     "MAROON",    "NAVY"};

std::string FontFaceName(int16_t index) {
    // The range test comes before the cast, since -1 as a size_t would be a huge subscript.
    if (index < 0 || index >= kFontFaceCount) return kFaces[kFontCourierNew];
    return kFaces[static_cast<size_t>(index)];
}

int16_t FontIndexOfFace(const std::string& face) {
    for (size_t i = 0; i < kFaces.size(); ++i)
        if (face == kFaces[i]) return static_cast<int16_t>(i);
    return kFontCourierNew;
}
