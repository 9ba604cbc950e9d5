#pragma once
// A list of borrowed pointers that keeps its order and holds each pointer at
// most once. Adding an entry already there, finding one and removing one
// take constant time: a large drawing files tens of thousands of features
// into its cells. A short list, as most cells' are, is searched from end to
// end instead and keeps no table: a district of a million entities has
// millions of entries in tens of thousands of cells.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "model/PointerIndex.h"

template <class T>
class FeatureList {
public:
    // Appends unless present; false when it was there already.
    bool Add(T* item) {
        if (!item || Position(item) != kNone) return false;
        if (m_indexed) m_index.Insert(item, m_items.size());
        m_items.push_back(item);
        ++m_count;
        ++m_edits;
        if (!m_indexed && m_items.size() > kSearched) MakeIndex();
        return true;
    }
    // False when it was not in the list.
    bool Remove(const T* item) {
        const size_t found = Position(item);
        if (found == kNone) return false;
        m_items[found] = nullptr;
        if (m_indexed) m_index.Erase(item);
        --m_count;
        ++m_edits;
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
        m_index.Clear();
        m_indexed = false;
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
    // Lists of up to this many slots are searched, not indexed.
    static constexpr size_t kSearched = 64;

    size_t Position(const T* item) const {
        if (!item) return kNone;
        if (m_indexed) {
            const size_t* found = m_index.Find(item);
            return found ? *found : kNone;
        }
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == item) return i;
        return kNone;
    }
    void MakeIndex() {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i]) m_index.Insert(m_items[i], i);
        m_indexed = true;
    }
    void Compact() {
        size_t next = 0;
        for (T* item : m_items) {
            if (!item) continue;
            if (m_indexed) m_index.Assign(item, next);
            m_items[next++] = item;
        }
        m_items.resize(next);
    }

    std::vector<T*> m_items;  // null where an entry was removed
    PointerIndex m_index;     // made once the list outgrows a search
    size_t m_count = 0;
    bool m_indexed = false;
    uint64_t m_edits = 0;
};
