#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/JobGeneration.h"

class Linear;

// The lines a drawing point carries, in the order they were attached. Most
// points carry one line or none: that one is held in place, so that a
// point of an imported district needs no heap block of its own; a second
// line moves the list to the heap. Read as a vector of lines is read. A
// save writes the list with its point: every change of it is a change of
// the job (JobChanges).
class AttachedLines {
public:
    using value_type = Linear*;
    using size_type = std::size_t;
    using const_iterator = Linear* const*;
    using iterator = const_iterator;

    AttachedLines() { m_one = nullptr; }
    ~AttachedLines() { Release(); }
    AttachedLines(const AttachedLines& other) : AttachedLines() { Assign(other.begin(), other.size()); }
    AttachedLines& operator=(const AttachedLines& other) {
        if (this != &other) {
            JobChanges::Bump();
            clear();
            Assign(other.begin(), other.size());
        }
        return *this;
    }

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_type capacity() const { return m_capacity; }
    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + m_size; }
    Linear* front() const { return Data()[0]; }
    Linear* back() const { return Data()[m_size - 1]; }
    Linear* operator[](size_type i) const { return Data()[i]; }
    operator std::vector<Linear*>() const { return std::vector<Linear*>(begin(), end()); }
    friend bool operator==(const AttachedLines& a, const std::vector<Linear*>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

    void push_back(Linear* line) {
        JobChanges::Bump();
        if (m_size == m_capacity) Grow(m_capacity * 2);
        Data()[m_size++] = line;
    }
    // Takes one line out; the others keep their order.
    void erase(const_iterator at) {
        Linear** data = Data();
        const size_type i = static_cast<size_type>(at - data);
        JobChanges::Bump();
        std::memmove(data + i, data + i + 1, (m_size - i - 1) * sizeof(Linear*));
        --m_size;
    }
    void clear() {
        if (m_size != 0) JobChanges::Bump();
        m_size = 0;
    }

private:
    static constexpr uint32_t kInPlace = 1;

    bool OnHeap() const { return m_capacity > kInPlace; }
    Linear** Data() { return OnHeap() ? m_many : &m_one; }
    Linear* const* Data() const { return OnHeap() ? m_many : &m_one; }
    void Grow(uint32_t capacity) {
        auto** grown = new Linear*[capacity];
        std::copy(begin(), end(), grown);
        Release();
        m_many = grown;
        m_capacity = capacity;
    }
    void Assign(const_iterator from, size_type count) {
        if (count > m_capacity) Grow(static_cast<uint32_t>(count));
        std::copy(from, from + count, Data());
        m_size = static_cast<uint32_t>(count);
    }
    void Release() {
        if (OnHeap()) delete[] m_many;
        m_one = nullptr;
        m_capacity = kInPlace;
    }

    union {
        Linear* m_one;
        Linear** m_many;
    };
    uint32_t m_size = 0;
    uint32_t m_capacity = kInPlace;
};
