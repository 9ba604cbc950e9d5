#pragma once
// A list of borrowed pointers that keeps its order and holds each pointer at
// most once. Adding an entry already there, finding one and removing one
// take constant time: a large drawing files tens of thousands of features
// into its cells.

#include <cstddef>
#include <unordered_map>
#include <vector>

template <class T>
class FeatureList {
public:
    // Appends unless present; false when it was there already.
    bool Add(T* item) {
        if (!item || m_index.count(item)) return false;
        m_index.emplace(item, m_items.size());
        m_items.push_back(item);
        return true;
    }
    // False when it was not in the list.
    bool Remove(const T* item) {
        auto found = m_index.find(item);
        if (found == m_index.end()) return false;
        m_items[found->second] = nullptr;
        m_index.erase(found);
        if (m_items.size() > 32 && m_index.size() * 2 < m_items.size()) Compact();
        return true;
    }
    bool Contains(const T* item) const { return m_index.count(item) != 0; }
    // A number that grows with the entry's place in the list; only for
    // comparing two entries of the same list.
    size_t OrderOf(const T* item) const { return m_index.at(item); }
    size_t Count() const { return m_index.size(); }
    bool Empty() const { return m_index.empty(); }
    void Clear() {
        m_items.clear();
        m_index.clear();
    }
    // Visits the entries in list order; stops when `visit` answers false.
    template <class Visit>
    bool ForEach(Visit visit) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (T* item = m_items[i]; item && !visit(item)) return false;
        return true;
    }
    // The entries in list order.
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(m_index.size());
        for (T* item : m_items)
            if (item) out.push_back(item);
        return out;
    }

private:
    void Compact() {
        size_t next = 0;
        for (T* item : m_items) {
            if (!item) continue;
            m_index[item] = next;
            m_items[next++] = item;
        }
        m_items.resize(next);
    }

    std::vector<T*> m_items;  // null where an entry was removed
    std::unordered_map<const T*, size_t> m_index;
};
