#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

// A count that moves on at every change to what a save of the job writes
// that the store sees: whatever moves JobGeneration, the store's
// collections filed and emptied, drawings' texts and features, the job's
// particulars, and every member a record keeps as Saved (below). The
// hourly save compares it with the count at the last whole step of a
// command (WholeStep, model/AutoSave.h); for a job too large to copy at
// each step the count is all it has, so a change it did not count would
// let it write half a step.
class JobChanges {
public:
    static uint64_t Current() { return s_count; }
    static void Bump() { ++s_count; }

private:
    // Tests put the count back to play a change that a setter forgot.
    friend struct JobChangesTestAccess;
    inline static uint64_t s_count = 1;
};

// A field of a record that a save of the job writes. Every change made to
// it moves JobChanges on, wherever it is made: a setter, a computation
// that writes the member itself, a form putting a copy back, a read. An
// assignment of the value it holds already changes nothing and moves
// nothing (doubles are compared bit for bit: -0.0 is written otherwise
// than 0.0). Reading it is reading the value. The hourly save of a job
// too large to copy at each step trusts this count alone, so every saved
// member of a record is one of these.
template <class T>
class Saved {
public:
    Saved() = default;
    Saved(const T& value) : m_value(value) {}
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Saved> && std::is_constructible_v<T, const U&>)
    explicit Saved(const U& value) : m_value(value) {}
    Saved(const Saved&) = default;
    Saved(Saved&&) = default;
    Saved& operator=(const Saved& other) {
        Set(other.m_value);
        return *this;
    }
    Saved& operator=(Saved&& other) {
        Set(std::move(other.m_value));
        return *this;
    }
    // A value made for it (a text just read) is taken over, not copied.
    Saved& operator=(T&& value) {
        Set(std::move(value));
        return *this;
    }
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Saved> && std::is_constructible_v<T, const U&>)
    Saved& operator=(const U& value) {
        if constexpr (std::is_same_v<U, T>)
            Set(value);
        else
            Set(T(value));
        return *this;
    }

    operator const T&() const { return m_value; }
    operator std::string_view() const
        requires std::is_convertible_v<const T&, std::string_view>
    {
        return m_value;
    }
    const T& Get() const { return m_value; }
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>)
            return m_value;
        else
            return &m_value;
    }
    // A change in place: counted whether it changes the value or not.
    T& Edit() {
        JobChanges::Bump();
        return m_value;
    }

    // Texts.
    void assign(std::string_view text) { Set(T(text)); }
    void clear() { Set(T()); }
    bool empty() const { return m_value.empty(); }
    size_t size() const { return m_value.size(); }
    size_t length() const { return m_value.length(); }
    const char* c_str() const { return m_value.c_str(); }
    friend bool operator==(const Saved& a, const Saved& b)
        requires std::is_class_v<T>
    {
        return a.m_value == b.m_value;
    }
    friend bool operator==(const Saved& a, const T& b)
        requires std::is_class_v<T>
    {
        return a.m_value == b;
    }
    friend bool operator==(const Saved& a, const char* b)
        requires std::is_convertible_v<const T&, std::string_view>
    {
        return a.m_value == b;
    }
    friend T operator+(const Saved& a, const T& b)
        requires std::is_class_v<T>
    {
        return a.m_value + b;
    }
    friend T operator+(const T& a, const Saved& b)
        requires std::is_class_v<T>
    {
        return a + b.m_value;
    }
    friend T operator+(const Saved& a, const char* b)
        requires std::is_class_v<T>
    {
        return a.m_value + b;
    }
    friend T operator+(const char* a, const Saved& b)
        requires std::is_class_v<T>
    {
        return a + b.m_value;
    }

    // Counters.
    T operator++() { return Add(1); }
    T operator--() { return Add(-1); }
    T operator++(int) {
        const T was = m_value;
        Add(1);
        return was;
    }
    T operator--(int) {
        const T was = m_value;
        Add(-1);
        return was;
    }
    template <class U>
    T operator+=(const U& step) { return Add(step); }
    template <class U>
    T operator-=(const U& step) { return Add(-step); }

private:
    template <class U>
    T Add(const U& step) {
        Set(static_cast<T>(m_value + step));
        return m_value;
    }
    void Set(const T& value) {
        if (Same(m_value, value)) return;
        JobChanges::Bump();
        m_value = value;
    }
    void Set(T&& value) {
        if (Same(m_value, value)) return;
        JobChanges::Bump();
        m_value = std::move(value);
    }
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>)
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        else
            return a == b;
    }

    T m_value{};
};

// A saved field goes into an archive and comes out of it as its value.
template <class Archive, class T>
    requires requires(Archive& ar, const T& value) { ar << value; }
Archive& operator<<(Archive& ar, const Saved<T>& field) {
    ar << field.Get();
    return ar;
}
template <class Archive, class T>
    requires requires(Archive& ar, T& value) { ar >> value; }
Archive& operator>>(Archive& ar, Saved<T>& field) {
    T value{};
    ar >> value;
    field = std::move(value);
    return ar;
}

// A count that moves on at every change to what a lot's ring is made of:
// the current store, its stations and lines (filed, taken out, renamed),
// station coordinates, line values and ends, and definitions' routes.
// Whatever is built from them (a lot's ring for hit tests) keeps the count
// it was built at and is built again once the count has moved on, so no
// path that edits the job has to know about the caches. The job is edited
// on one thread.
class JobGeneration {
public:
    static uint64_t Current() { return s_count; }
    static void Bump() {
        ++s_count;
        JobChanges::Bump();
    }

private:
    inline static uint64_t s_count = 1;
};
