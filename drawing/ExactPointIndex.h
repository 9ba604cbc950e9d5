#pragma once
// Points of a drawing looked up by their exact place, for whole-drawing
// copies and imports that share a vertex's point.

#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/Location.h"

// The points of a drawing by their exact place, the first in cell-list
// order where several share one: what a lookup at tolerance 0 finds,
// without rebuilding a cell's search buckets after every new point.
class ExactPointIndex {
public:
    explicit ExactPointIndex(const GraphicContainer& drawing) {
        for (const auto& [key, cell] : drawing.GetCells())
            cell->Points().ForEach([this](Discrete* point) {
                double x = 0.0;
                double y = 0.0;
                if (point->GetLocation(x, y)) Add(x, y, point->GetLocation());
                return true;
            });
    }
    Location* Find(double x, double y) const {
        if (std::isnan(x) || std::isnan(y)) return nullptr;
        auto found = m_places.find(Place(x, y));
        return found == m_places.end() ? nullptr : found->second;
    }
    void Add(double x, double y, Location* location) {
        if (!std::isnan(x) && !std::isnan(y)) m_places.emplace(Place(x, y), location);
    }

private:
    // -0 and +0 are one place.
    static std::pair<double, double> Place(double x, double y) { return {x + 0.0, y + 0.0}; }
    struct Hash {
        size_t operator()(const std::pair<double, double>& p) const {
            return std::hash<double>()(p.first) * 31u ^ std::hash<double>()(p.second);
        }
    };
    std::unordered_map<std::pair<double, double>, Location*, Hash> m_places;
};
