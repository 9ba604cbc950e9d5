#pragma once
// A survey line between two stations. So far only what the job store files
// and looks lines up by: the two stations, the number, the kind and the
// reversed flag.

#include <cstdint>
#include <string_view>

#include "platform/Object.h"

class Station;

// Kind 0 marks an object that is not a valid line: the store's lookups
// pass over it.
enum LineKind : uint8_t {
    kLineNotValid = 0,
    kLineObserved = 1,
    kLinePO = 4,
};

class ReducedLine : public CObject {
public:
    // No stations, number 0, kind 0, not reversed.
    ReducedLine() = default;
    ~ReducedLine() override = default;
    ReducedLine(const ReducedLine&) = delete;
    ReducedLine& operator=(const ReducedLine&) = delete;

    // The job store owns the stations.
    Station* GetFromStation() const { return m_from; }
    Station* GetToStation() const { return m_to; }
    // The station of that name in the current job store; a station the job
    // does not hold yet is made with the trimmed name and filed there.
    void SetFromStation(std::string_view name);
    void SetToStation(std::string_view name);

    int32_t GetNumber() const { return m_number; }
    // 0 takes the next number of the job's line counter, any other value
    // is stored; answers 0.
    virtual int16_t SetNumber(int32_t number);

    uint8_t GetKind() const { return m_kind; }
    int16_t SetKind(uint8_t kind) {
        m_kind = kind;
        return 1;
    }

    // 1 while the line is used against its stored direction; the store's
    // lookups clear it. Not stored.
    uint8_t GetReversed() const { return m_reversed; }
    void SetReversed(uint8_t reversed) { m_reversed = reversed; }

private:
    static Station* StationNamed(std::string_view name);

    Station* m_from = nullptr;
    Station* m_to = nullptr;
    int32_t m_number = 0;
    uint8_t m_kind = kLineNotValid;
    uint8_t m_reversed = 0;
};
