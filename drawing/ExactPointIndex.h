#pragma once
// Points of a drawing looked up by their exact place, for whole-drawing
// copies and imports that share a vertex's point.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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
        if (std::isnan(x) || std::isnan(y) || m_slots.empty()) return nullptr;
        x += 0.0;
        y += 0.0;
        for (size_t i = SlotOf(x, y);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (!slot.location) return nullptr;
            if (Holds(slot, x, y)) return slot.location;
        }
    }
    // The location at exactly (x, y), else the one `make` answers, entered
    // there: Find and Add with one probe. `make` must not use the index,
    // and what it makes stands at (x, y).
    template <class Make>
    Location* FindOrMake(double x, double y, Make make) {
        if (std::isnan(x) || std::isnan(y)) return make();
        if ((m_count + 1) * 10 > m_slots.size() * 7) Grow();
        x += 0.0;
        y += 0.0;
        for (size_t i = SlotOf(x, y);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[i];
            if (slot.location) {
                if (Holds(slot, x, y)) return slot.location;
                continue;
            }
            Location* made = make();
            if (made) {
                slot = Slot{made};
                ++m_count;
            }
            return made;
        }
    }
    // A place already held keeps its first point. The location stands at
    // (x, y) and stays there while the index is in use.
    void Add(double x, double y, Location* location) {
        FindOrMake(x, y, [location] { return location; });
    }

private:
    // Open addressing, at most seven tenths full: imports of a million
    // vertices look every one of them up. A slot holds only the location:
    // its place is read from it, so that a district's twenty layers do not
    // keep a second copy of every coordinate while they are read.
    struct Slot {
        Location* location = nullptr;  // null: empty
    };
    static bool Holds(const Slot& slot, double x, double y) {
        double sx = 0.0;
        double sy = 0.0;
        slot.location->GetXY(sx, sy);
        return sx == x && sy == y;
    }
    // -0 and +0 are one place: callers add 0.0 first.
    size_t SlotOf(double x, double y) const {
        uint64_t bx = 0;
        uint64_t by = 0;
        std::memcpy(&bx, &x, sizeof bx);
        std::memcpy(&by, &y, sizeof by);
        uint64_t h = bx * 0x9E3779B97F4A7C15ull ^ (by + 0x632BE59BD9B4E019ull);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<size_t>(h) & (m_slots.size() - 1);
    }
    void Grow() {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        m_count = 0;
        for (const Slot& slot : old) {
            if (!slot.location) continue;
            double x = 0.0;
            double y = 0.0;
            slot.location->GetXY(x, y);
            Add(x, y, slot.location);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
