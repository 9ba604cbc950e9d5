#pragma once
// A map from object addresses to 32-bit indexes with open addressing: one
// allocation per growth instead of one per entry, which matters for
// archives of a million objects. Insert and find only.

#include <cstdint>
#include <cstddef>
#include <vector>

class PtrIndexMap {
public:
    // The index stored for `key`, or -1 when none.
    int64_t Find(const void* key) const {
        if (m_slots.empty()) return -1;
        for (size_t i = Hash(key) & m_mask;; i = (i + 1) & m_mask) {
            if (m_slots[i].key == key) return m_slots[i].value;
            if (!m_slots[i].key) return -1;
        }
    }
    // Stores `value` for `key`, which must not be present yet.
    void Insert(const void* key, uint32_t value) {
        if ((m_size + 1) * 2 > m_slots.size()) Grow();
        size_t i = Hash(key) & m_mask;
        while (m_slots[i].key) i = (i + 1) & m_mask;
        m_slots[i] = {key, value};
        ++m_size;
    }
    size_t Size() const { return m_size; }
    // Room for `count` keys without growing.
    void Reserve(size_t count) {
        // Not "slots": a GUI file sees that name as a macro.
        size_t wanted = m_slots.empty() ? 64 : m_slots.size();
        while (count * 2 > wanted) wanted *= 2;
        if (wanted != m_slots.size()) Rehash(wanted);
    }

private:
    struct Slot {
        const void* key = nullptr;
        uint32_t value = 0;
    };
    static size_t Hash(const void* key) {
        auto v = reinterpret_cast<uintptr_t>(key);
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdULL;
        v ^= v >> 33;
        return static_cast<size_t>(v);
    }
    void Grow() { Rehash(m_slots.empty() ? 64 : m_slots.size() * 2); }
    // Moves every key into a table of `count` slots, a power of two.
    void Rehash(size_t count) {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.resize(count);
        m_mask = count - 1;
        m_size = 0;
        for (const Slot& s : old)
            if (s.key) Insert(s.key, s.value);
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_size = 0;
};
