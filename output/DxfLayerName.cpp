/*
 * Makes layer names by swapping each refused byte for "_", so "LOT 5/A" becomes "LOT_5_A";
 * different drawing names can end up as one layer.
 */
#include "output/DxfLayerName.h"

namespace {

bool RefusedInLayerName(unsigned char c) {
    // Taken as unsigned, so bytes from 0x80 up pass.
    if (c <= ' ' || c == 0x7F) return true;
    switch (c) {
        case '<': case '>': case '/': case '\\': case '"': case ':': case ';':
        case '?': case '*': case '=': case '|': case ',': case '`':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string DxfLayerName(std::string_view drawingName) {
    std::string layer(drawingName);
    for (char& c : layer)
        if (RefusedInLayerName(static_cast<unsigned char>(c))) c = '_';
    return layer;
}

std::string DxfTextLayerName(std::string_view drawingName) {
    return DxfLayerName(drawingName) + "_TXT";
}
