#pragma once
// Vertex edits shared by the operations that merge points.

#include <vector>

#include "drawing/Linear.h"

// Every occurrence of `from` among the line's vertices becomes `to`.
inline void ReplaceEveryVertex(Linear& line, Location* from, Location* to) {
    std::vector<Location*> vertices = line.GetVertices();
    line.ClearVertices();
    for (Location* vertex : vertices) line.AddVertex(vertex == from ? to : vertex);
}
