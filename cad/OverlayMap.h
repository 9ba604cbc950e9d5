#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class GraphicContainer;

// The overlays of a drawing view by layer name, kept in the order they were
// added: the title lists them and the view draws them in that order, as the
// user (or Sort Text) opened them. A view holds a handful, so lookups walk
// the list.
class OverlayMap {
public:
    using value_type = std::pair<std::string, GraphicContainer*>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

    iterator find(const std::string& name) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->first == name) return it;
        return m_entries.end();
    }
    const_iterator find(const std::string& name) const {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->first == name) return it;
        return m_entries.end();
    }
    std::size_t count(const std::string& name) const { return find(name) == end() ? 0 : 1; }
    GraphicContainer* at(const std::string& name) const {
        const auto it = find(name);
        if (it == end()) throw std::out_of_range("no overlay " + name);
        return it->second;
    }
    // The entry of the name; a new name is added last.
    GraphicContainer*& operator[](const std::string& name) {
        if (const auto it = find(name); it != end()) return it->second;
        return m_entries.emplace_back(name, nullptr).second;
    }
    iterator erase(const_iterator it) { return m_entries.erase(it); }

private:
    std::vector<value_type> m_entries;
};
