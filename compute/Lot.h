#pragma once
// A lot: a definition over its boundary route, keyed in the job store by
// its lot number.

#include <cstdint>

#include "compute/SurveyDefinition.h"

class Lot : public Loop {
public:
    Lot() = default;
    explicit Lot(int32_t lotNumber) : m_lotNumber(lotNumber) {}

    int32_t GetLotNumber() const { return m_lotNumber; }
    void SetLotNumber(int32_t lotNumber) { m_lotNumber = lotNumber; }

private:
    int32_t m_lotNumber = 0;
};
