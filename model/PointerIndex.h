#pragma once
// A map from object addresses to numbers kept in one flat table (open
// addressing, linear probing, removal by shifting back). The drawing's cell
// lists and the store's object lists hold hundreds of thousands of entries
// on a large job: one allocation per table instead of one per entry makes
// filing and freeing a drawing much cheaper. Never walked, so its order
// cannot show anywhere.

#include <cstddef>
#include <cstdint>
#include <memory>

class PointerIndex {
public:
    PointerIndex() = default;
    PointerIndex(const PointerIndex& other) { *this = other; }
    PointerIndex& operator=(const PointerIndex& other) {
        if (this == &other) return *this;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        m_slots.reset();
        if (m_capacity != 0) {
            m_slots = std::make_unique<Slot[]>(m_capacity);
            for (size_t i = 0; i < m_capacity; ++i) m_slots[i] = other.m_slots[i];
        }
        return *this;
    }
    PointerIndex(PointerIndex&& other) noexcept { *this = std::move(other); }
    PointerIndex& operator=(PointerIndex&& other) noexcept {
        m_slots = std::move(other.m_slots);
        m_capacity = other.m_capacity;
        m_size = other.m_size;
        other.m_capacity = 0;
        other.m_size = 0;
        return *this;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    bool contains(const void* key) const { return Find(key) != nullptr; }

    // The number filed under `key`, or null.
    const size_t* Find(const void* key) const {
        if (!key || m_size == 0) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & (m_capacity - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.key == key) return &slot.value;
            if (!slot.key) return nullptr;
        }
    }
    // Files `value` under `key` unless the key is there; false then. A null
    // key is refused.
    bool Insert(const void* key, size_t value) {
        if (!key) return false;
        if ((m_size + 1) * 4 > m_capacity * 3) Grow(m_size + 1);
        for (size_t i = Home(key);; i = (i + 1) & (m_capacity - 1)) {
            Slot& slot = m_slots[i];
            if (slot.key == key) return false;
            if (!slot.key) {
                slot = {key, value};
                ++m_size;
                return true;
            }
        }
    }
    // Files or refiles `value` under `key`.
    void Assign(const void* key, size_t value) {
        if (const size_t* found = Find(key))
            const_cast<size_t&>(*found) = value;
        else
            Insert(key, value);
    }
    // False when the key was not there.
    bool Erase(const void* key) {
        if (!key || m_size == 0) return false;
        const size_t mask = m_capacity - 1;
        size_t hole = Home(key);
        while (m_slots[hole].key != key) {
            if (!m_slots[hole].key) return false;
            hole = (hole + 1) & mask;
        }
        // Moves later entries of the run back into the hole, so no probe
        // ever stops early.
        for (size_t next = (hole + 1) & mask; m_slots[next].key; next = (next + 1) & mask) {
            const size_t home = Home(m_slots[next].key);
            const bool stays = hole <= next ? (hole < home && home <= next)
                                            : (hole < home || home <= next);
            if (stays) continue;
            m_slots[hole] = m_slots[next];
            hole = next;
        }
        m_slots[hole] = {};
        --m_size;
        return true;
    }
    // Room for `count` entries without growing.
    void Reserve(size_t count) {
        if (count * 4 > m_capacity * 3) Grow(count);
    }
    void Clear() {
        m_slots.reset();
        m_capacity = 0;
        m_size = 0;
    }

private:
    struct Slot {
        const void* key = nullptr;
        size_t value = 0;
    };

    size_t Home(const void* key) const {
        // Fibonacci hashing of the address; objects are at least 8 apart.
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & (m_capacity - 1);
    }
    void Grow(size_t count) {
        size_t capacity = m_capacity ? m_capacity : 16;
        while (count * 4 > capacity * 3) capacity *= 2;
        std::unique_ptr<Slot[]> old = std::move(m_slots);
        const size_t oldCapacity = m_capacity;
        m_slots = std::make_unique<Slot[]>(capacity);
        m_capacity = capacity;
        for (size_t i = 0; i < oldCapacity; ++i) {
            if (!old[i].key) continue;
            size_t at = Home(old[i].key);
            while (m_slots[at].key) at = (at + 1) & (m_capacity - 1);
            m_slots[at] = old[i];
        }
    }

    std::unique_ptr<Slot[]> m_slots;
    size_t m_capacity = 0;  // a power of two, or 0
    size_t m_size = 0;
};
