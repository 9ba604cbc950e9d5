#pragma once
// The features taken out of drawings' cells when the drawings go. A job's
// close takes every drawing's features into one sweep, so each cell is
// walked once, nothing is looked up per feature, and the objects are freed
// in address order, which walks memory forward instead of jumping from
// cell to cell.

#include <span>
#include <vector>

class Discrete;
class GraphicContainer;
class GraphicText;
class Linear;
class MapObj;

struct FeatureSweep {
    std::vector<Discrete*> points;
    std::vector<Linear*> lines;
    std::vector<GraphicText*> texts;

    // Room for what the drawings' cells list.
    void Reserve(std::span<GraphicContainer* const> drawings);
    // Moves every feature the drawing's cells list into the sweep (the
    // objects it keeps for undelete stay its own) and drops its cells: the
    // drawing is left empty and the sweep frees what it took.
    void Take(GraphicContainer& drawing);
    // Sorts each list by address and keeps each object once (a feature may
    // be listed in several cells and several drawings).
    void Settle();
    // Frees the points; hands the lines and texts to `store` in one batch,
    // which frees each once with its work lists, or frees them without a
    // store. Leaves the lists empty.
    void Release(MapObj* store);
};
