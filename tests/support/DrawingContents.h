#pragma once
// What a drawing holds, each feature counted once however many cells it is
// filed in: for tests of imports.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "plan/GraphicText.h"

struct DrawingContents {
    size_t lines = 0;
    size_t points = 0;
    std::vector<std::string> labels;   // sorted
    std::vector<size_t> vertexCounts;  // of the lines, sorted
};

// Every text filed in the drawing, once each, in the order of its cells.
inline std::vector<GraphicText*> TextsOnce(const GraphicContainer& drawing) {
    std::set<GraphicText*> seen;
    std::vector<GraphicText*> out;
    for (const auto& [key, cell] : drawing.GetCells())
        cell->Texts().ForEach([&](GraphicText* text) {
            if (seen.insert(text).second) out.push_back(text);
            return true;
        });
    return out;
}

inline DrawingContents ContentsOf(const GraphicContainer& drawing) {
    std::set<const Linear*> lines;
    std::set<GraphicText*> texts;
    DrawingContents contents;
    for (const auto& [key, cell] : drawing.GetCells()) {
        cell->Lines().ForEach([&](Linear* line) { return lines.insert(line), true; });
        cell->Texts().ForEach([&](GraphicText* text) { return texts.insert(text), true; });
        cell->Points().ForEach([&](Discrete*) { return ++contents.points, true; });
    }
    contents.lines = lines.size();
    for (const Linear* line : lines) contents.vertexCounts.push_back(line->GetVertices().size());
    for (GraphicText* text : texts) {
        std::string value;
        text->GetText(value);
        contents.labels.push_back(value);
    }
    std::sort(contents.labels.begin(), contents.labels.end());
    std::sort(contents.vertexCounts.begin(), contents.vertexCounts.end());
    return contents;
}
