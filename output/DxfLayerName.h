#pragma once
// The one place DXF layer names are made, for the tables, the entities and
// the text layers alike. DXF readers refuse a layer name holding blanks,
// control bytes or any of < > / \ " : ; ? * = | , and the backquote: each
// such byte becomes "_".

#include <string>
#include <string_view>

// The layer of a drawing's features, from the drawing's name.
std::string DxfLayerName(std::string_view drawingName);
// The layer of the drawing's texts when they go on a layer of their own:
// the feature layer followed by "_TXT".
std::string DxfTextLayerName(std::string_view drawingName);
