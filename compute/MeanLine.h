#pragma once
// A mean line of a block: keyed in the job store by its id and its index
// within that id ("%s_%d"). It borrows the job line it was adopted from;
// the store clears that link before deleting it.

#include <cstdint>
#include <string_view>

#include "compute/SurveyDefinition.h"

class ReducedLine;

class MeanLine : public SurveyDefinition {
public:
    MeanLine() = default;
    MeanLine(std::string_view id, uint16_t index) : SurveyDefinition(id), m_index(index) {}

    uint16_t GetIndex() const { return m_index; }
    void SetIndex(uint16_t index) { m_index = index; }

    // The job line the mean line keeps; not owned.
    ReducedLine* GetJobLine() const { return m_jobLine; }
    void SetJobLine(ReducedLine* line) { m_jobLine = line; }
    void ClearJobLine() { m_jobLine = nullptr; }

private:
    uint16_t m_index = 0;
    ReducedLine* m_jobLine = nullptr;
};
