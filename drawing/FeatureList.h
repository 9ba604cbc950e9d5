#pragma once
// A list of borrowed pointers that keeps its order and holds each pointer at
// most once. Adding an entry already there, finding one and removing one
// take constant time: a large drawing files tens of thousands of features
// into its cells. A short list, as most cells' are, is searched from end to
// end instead and keeps no table: a district of a million entities has
// millions of entries in tens of thousands of cells. A drawing's cells
// are written by a save: every change of a list is a change of the job
// (JobChanges).

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "model/JobGeneration.h"
#include "model/PointerIndex.h"

template <class T>
class FeatureList {
public:
    // Appends unless present; false when it was there already.
    bool Add(T* item) {
        if (!item || Position(item) != kNone) return false;
        if (m_items.size() >= kEmpty) throw std::length_error("FeatureList::Add");
        m_items.push_back(item);
        ++m_count;
        ++m_edits;
        JobChanges::Bump();
        if (!m_table.empty()) {
            if (m_count * 2 > m_table.size())
                MakeTable();
            else
                Enter(m_items.size() - 1);
        } else if (m_items.size() > kSearched) {
            MakeTable();
        }
        return true;
    }
    // False when it was not in the list.
    bool Remove(const T* item) {
        const size_t found = Position(item);
        if (found == kNone) return false;
        if (!m_table.empty()) Leave(found);
        m_items[found] = nullptr;
        --m_count;
        ++m_edits;
        JobChanges::Bump();
        if (m_items.size() > 32 && m_count * 2 < m_items.size()) Compact();
        return true;
    }
    bool Contains(const T* item) const { return Position(item) != kNone; }
    // A number that grows with the entry's place in the list; only for
    // comparing two entries of the same list.
    size_t OrderOf(const T* item) const {
        const size_t found = Position(item);
        if (found == kNone) throw std::out_of_range("FeatureList::OrderOf");
        return found;
    }
    size_t Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    void Clear() {
        m_items.clear();
        m_table.clear();
        m_table.shrink_to_fit();
        if (!m_items.empty()) JobChanges::Bump();
        m_count = 0;
        ++m_edits;
    }
    // Grows with every change of the entries, for caches of the list.
    uint64_t Edits() const { return m_edits; }
    // Visits the entries in list order; stops when `visit` answers false.
    template <class Visit>
    bool ForEach(Visit visit) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (T* item = m_items[i]; item && !visit(item)) return false;
        return true;
    }
    // The entries in list order, null where one was removed; valid until
    // the list changes.
    std::span<T* const> Slots() const { return m_items; }
    // The entries in list order.
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(m_count);
        for (T* item : m_items)
            if (item) out.push_back(item);
        return out;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    static constexpr uint32_t kEmpty = 0xFFFFFFFF;
    // Lists of up to this many slots are searched, not indexed.
    static constexpr size_t kSearched = 64;

    size_t Position(const T* item) const {
        if (!item) return kNone;
        if (!m_table.empty()) {
            for (size_t i = Home(item);; i = (i + 1) & (m_table.size() - 1)) {
                const uint32_t at = m_table[i];
                if (at == kEmpty) return kNone;
                if (m_items[at] == item) return at;
            }
        }
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == item) return i;
        return kNone;
    }
    size_t Home(const T* item) const {
        const uint64_t bits = reinterpret_cast<uintptr_t>(item) >> 3;
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (m_table.size() - 1);
    }
    // The table of positions, at most half full, made anew from the slots.
    void MakeTable() {
        size_t size = 128;
        while (size < 2 * m_count + 2) size *= 2;
        m_table.assign(size, kEmpty);
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i]) Enter(i);
    }
    void Enter(size_t position) {
        size_t i = Home(m_items[position]);
        while (m_table[i] != kEmpty) i = (i + 1) & (m_table.size() - 1);
        m_table[i] = static_cast<uint32_t>(position);
    }
    // Takes the entry at `position` out of the table while its slot still
    // holds it; the entries after it move up so that no search stops early.
    void Leave(size_t position) {
        const size_t mask = m_table.size() - 1;
        size_t hole = Home(m_items[position]);
        while (m_table[hole] != position) hole = (hole + 1) & mask;
        for (size_t next = (hole + 1) & mask; m_table[next] != kEmpty; next = (next + 1) & mask) {
            const size_t home = Home(m_items[m_table[next]]);
            const bool stays = hole <= next ? (hole < home && home <= next)
                                            : (hole < home || home <= next);
            if (stays) continue;
            m_table[hole] = m_table[next];
            hole = next;
        }
        m_table[hole] = kEmpty;
    }
    void Compact() {
        size_t next = 0;
        for (T* item : m_items)
            if (item) m_items[next++] = item;
        m_items.resize(next);
        if (!m_table.empty()) MakeTable();
    }

    std::vector<T*> m_items;  // null where an entry was removed
    // Positions in m_items by the entry's hash, once the list outgrows a
    // search: four bytes a slot, the entry itself read from m_items.
    std::vector<uint32_t> m_table;
    size_t m_count = 0;
    uint64_t m_edits = 0;
};
