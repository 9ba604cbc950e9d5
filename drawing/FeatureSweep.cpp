/*
 * Collects the points, lines and texts listed in drawings' cells, reduces them to one pointer per
 * object, and frees them or hands them on. The calls run in order: Reserve while the cells still
 * stand, Take for each drawing, Settle once after the last Take, then Release. The three public
 * vectors carry the state between the calls. Settle rests on a radix sort by address that brings
 * repeats side by side.
 */
#include "drawing/FeatureSweep.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <utility>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/MapObj.h"
#include "plan/GraphicText.h"

namespace {

// Below this a comparison sort is as quick.
constexpr size_t kSweepRadixFrom = 4096;
constexpr int kSweepDigitBits = 11;

uintptr_t SweepAddress(const void* item) { return reinterpret_cast<uintptr_t>(item); }

// Sorts by address, least significant digit first, over the bits in which
// the addresses differ: a few passes for a million objects.
template <class T>
void SortByAddress(std::vector<T*>& items) {
    if (items.size() < kSweepRadixFrom) {
        std::sort(items.begin(), items.end(), std::less<T*>());
        return;
    }
    uintptr_t low = SweepAddress(items.front());
    uintptr_t high = low;
    for (const T* item : items) {
        low = std::min(low, SweepAddress(item));
        high = std::max(high, SweepAddress(item));
    }
    uintptr_t differ = 0;
    // Offsets from the lowest address, ORed together, show which bits vary, so low bits that are
    // zero in every offset cost no pass. Offsets 0, 64 and 4194304 set bits 6 and 22: passes run
    // at shifts 6 and 17, and the loop stops at 28.
    for (const T* item : items) differ |= SweepAddress(item) - low;
    if (differ == 0) return;
    constexpr size_t kDigits = size_t{1} << kSweepDigitBits;
    constexpr uintptr_t kMask = kDigits - 1;
    std::vector<T*> scratch(items.size());
    const int lastBit = static_cast<int>(std::bit_width(high - low));
    for (int shift = std::countr_zero(differ); shift < lastBit; shift += kSweepDigitBits) {
        std::array<size_t, kDigits> starts{};
        for (const T* item : items) ++starts[((SweepAddress(item) - low) >> shift) & kMask];
        size_t next = 0;
        // Turns counts into first positions: counts 3, 0, 2 become 0, 3, 3.
        for (size_t& start : starts) next += std::exchange(start, next);
        // Walking forward keeps equal digits in the order of the earlier passes, which a sort from
        // the least significant digit depends on.
        for (T* item : items) scratch[starts[((SweepAddress(item) - low) >> shift) & kMask]++] = item;
        items.swap(scratch);
    }
}

template <class T>
void SettleList(std::vector<T*>& items) {
    SortByAddress(items);
    // std::unique drops only neighbouring repeats, hence the sort first.
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

template <class T>
void Drop(std::vector<T*>& items) {
    items.clear();
    items.shrink_to_fit();
}

}  // namespace

void FeatureSweep::Reserve(std::span<GraphicContainer* const> drawings) {
    // Counts on from what the sweep already holds. An object listed in several cells counts each
    // time, as Take pushes it each time.
    size_t pointCount = points.size();
    size_t lineCount = lines.size();
    size_t textCount = texts.size();
    for (const GraphicContainer* drawing : drawings) {
        if (!drawing) continue;
        for (const auto& [key, cell] : drawing->GetCells()) {
            if (!cell) continue;
            pointCount += cell->Points().Count();
            lineCount += cell->Lines().Count();
            textCount += cell->Texts().Count();
        }
    }
    points.reserve(pointCount);
    lines.reserve(lineCount);
    texts.reserve(textCount);
}

void FeatureSweep::Take(GraphicContainer& drawing) {
    // With no deleted objects the lookup per feature is skipped.
    const bool keepsDeleted = !drawing.m_deletedIndex.empty();
    auto taken = [&](const CObject* object) { return !keepsDeleted || !drawing.HoldsDeleted(object); };
    for (const auto& [key, cell] : drawing.m_cells) {
        if (!cell) continue;
        cell->Points().ForEach([&](Discrete* point) {
            if (taken(point)) points.push_back(point);
            return true;
        });
        cell->Lines().ForEach([&](Linear* line) {
            if (taken(line)) lines.push_back(line);
            return true;
        });
        cell->Texts().ForEach([&](GraphicText* text) {
            if (taken(text)) texts.push_back(text);
            return true;
        });
        // Emptied, so that the cell frees nothing when it goes.
        cell->ClearLists();
    }
    drawing.m_spanningLines.Clear();
    drawing.m_spanningTexts.Clear();
    drawing.m_lineReach.reset();
    drawing.m_cells.clear();
    drawing.m_cellSlots.clear();
}

// Must come before Release, whose loops would delete a repeated pointer twice.
void FeatureSweep::Settle() {
    SettleList(points);
    SettleList(lines);
    SettleList(texts);
}

void FeatureSweep::Release(MapObj* store) {
    // Handed over before the points go: its lists are allocated while the
    // heap holds no freed chunks to merge first.
    if (store && (!lines.empty() || !texts.empty())) {
        store->HandOverInBulk(std::vector<Spatial*>(lines.begin(), lines.end()),
                              std::vector<CObject*>(texts.begin(), texts.end()));
    } else {
        for (Linear* line : lines) delete line;
        for (GraphicText* text : texts) delete text;
    }
    // Points are freed here with or without a store.
    for (Discrete* point : points) delete point;
    // The pointers now dangle; emptying the lists leaves a second Release nothing to free.
    Drop(points);
    Drop(lines);
    Drop(texts);
}
