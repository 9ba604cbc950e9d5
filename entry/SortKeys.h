#pragma once
// Sort records: an integer key and the object it stands for (not owned).
// Lines, definitions and grid rows are listed in number order by filling a
// vector of them, sorting it by key and walking it.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <vector>

template <typename T = void>
struct SortPair {
    int32_t m_key = 0;
    T* m_object = nullptr;
};

template <typename T = void>
struct SortItem {
    int32_t m_key = 0;
    int32_t m_value = 0;  // not compared; free for the caller
    T* m_object = nullptr;
};

// Any record that leads with a signed 32-bit key.
template <typename R>
concept KeyedSortRecord = requires(const R& record) {
    { record.m_key } -> std::convertible_to<int32_t>;
};

// -1, 0 or 1 as the first record's key is below, equal to or above the
// second's. Records of different types compare by their keys alone.
template <KeyedSortRecord A, KeyedSortRecord B>
int CompareSortKeys(const A& first, const B& second) {
    const int32_t a = first.m_key;
    const int32_t b = second.m_key;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Ascending by key; records with equal keys come in no defined order.
template <KeyedSortRecord R>
void SortByKey(std::vector<R>& records) {
    std::sort(records.begin(), records.end(),
              [](const R& a, const R& b) { return CompareSortKeys(a, b) < 0; });
}

// The key of a station name: its optional sign and leading decimal digits
// after leading blanks, 0 when there are none ("12" 12, "3A" 3, "B7" 0,
// "-4" -4). Read as C's strtol reads it, clamped to 32 bits, so a long
// run of digits cannot overflow.
int32_t SortKeyFromName(std::string_view name);
