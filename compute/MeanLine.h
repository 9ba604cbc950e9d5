#pragma once
// A mean line of a block: a dividing line seen from both sides of the
// block, whose bearing and distance come from the two routes around the
// block between its ends. Its id is its block's; the job store keys it by
// id and index ("%s_%d"). It borrows the job line between its ends once
// found; the store clears that link before deleting it.

#include <cstdint>
#include <string>
#include <string_view>

#include "compute/SurveyDefinition.h"
#include "model/JobGeneration.h"

class ReducedLine;

class MeanLine : public SurveyDefinition {
    DECLARE_SERIAL(MeanLine)
public:
    MeanLine() = default;
    explicit MeanLine(std::string_view id, int16_t index = 0)
        : SurveyDefinition(id), m_index(index) {}

    // The id, index, spare byte, adopted flag, bearing, distance and the two
    // routes. A mean line read has no job line.
    void Serialize(Archive& ar) override;

    // Files it among the job's mean lines; answers 1.
    int16_t AddToJob() override;
    // Deletes a mean line's or adopted line (kinds 9 and 11) between its
    // ends, forgets its job line and takes its key out; answers 1.
    int16_t RemoveFromJob() override;

    // Its number within its block: 1, 2, ...
    int16_t GetIndex() const { return m_index; }
    void SetIndex(int16_t index) { m_index = index; }
    // 1 while the mean line keeps values of its own beside the job line's.
    uint8_t GetAdopted() const { return m_adopted; }
    void SetAdopted(uint8_t flag) { m_adopted = flag; }
    // Packed ddd.mmss.
    double GetBearing() const { return m_bearing; }
    void SetBearing(double packed) { m_bearing = packed; }
    // Metres.
    double GetDistance() const { return m_distance; }
    void SetDistance(double metres) { m_distance = metres; }
    // The route from the dividing line's far end round to its near end, and
    // the route from the near end to the far end, whose first and last
    // stations are the mean line's ends.
    void SetRoutes(std::string_view first, std::string_view second) {
        m_firstRoute.assign(first);
        m_secondRoute.assign(second);
    }
    const std::string& GetFirstRoute() const { return m_firstRoute; }
    const std::string& GetSecondRoute() const { return m_secondRoute; }
    uint8_t GetSpareByte() const { return m_spare; }
    void SetSpareByte(uint8_t value) { m_spare = value; }

    // The job line between the ends; not owned.
    ReducedLine* GetJobLine() const { return m_jobLine; }
    void SetJobLine(ReducedLine* line) {
        m_jobLine = line;
        m_jobLineReversed = 0;
    }
    void ClearJobLine() { m_jobLine = nullptr; }
    // 1 when the job line is stored from the last end to the first. Kept
    // here, since every lookup in the store clears the line's own flag.
    uint8_t IsJobLineReversed() const { return m_jobLineReversed; }

    // ---- Computation (compute/BlockMeanLines.cpp)

    // The job line from the second route's first station to its last, else
    // from the last to the first (used reversed); kept and answered, null
    // when neither exists or the route does not split.
    ReducedLine* FindJobLine();
    // The mean of the two routes into the job line and this mean line. A
    // measured line between the ends is left alone with a warning. 1 done,
    // 0 failed.
    int16_t Compute();
    // The first adoption saves the job line's values in the mean line's
    // direction; 1, 0 without job line.
    int16_t AdoptJobLine();
    // The rows of the mean line in the block report.
    void WriteReportRow() const;
    // The job line's ends, bearing and distance in the mean line's
    // direction; 0 without job line.
    int16_t GetJobLineValues(std::string& from, std::string& to, double& bearing,
                             double& distance) const;

private:
    Saved<uint8_t> m_adopted = 0;
    Saved<double> m_bearing = 0.0;
    Saved<double> m_distance = 0.0;
    Saved<std::string> m_firstRoute;
    Saved<std::string> m_secondRoute;
    Saved<int16_t> m_index = 0;
    Saved<uint8_t> m_spare = 0;
    ReducedLine* m_jobLine = nullptr;
    uint8_t m_jobLineReversed = 0;
};
