#pragma once
// A traverse: a route of observed lines whose misclosure and precision
// ratio are tested against the survey class, and which carries coordinates.
// Only its on-line search flag is stored beside the route; the results of
// the last computation are not.

#include <cstdint>
#include <string_view>

#include "compute/SurveyDefinition.h"
#include "model/JobGeneration.h"

class RouteComputation;

class Traverse : public Loop {
    DECLARE_SERIAL(Traverse)
public:
    Traverse() = default;
    explicit Traverse(std::string_view id) : Loop(id) {}

    void Serialize(Archive& ar) override;

    // Files it among the job's traverses; answers 1.
    int16_t AddToJob() override;
    // Takes its key out of the job; answers 1.
    int16_t RemoveFromJob() override;
    int16_t GetKind() const override;
    int32_t GetPrecisionRatio() const override { return m_precisionRatio; }
    // Computes the route (Bowditch rule), stores the coordinates, runs the
    // on-line search once when the setting asks for it, writes the report
    // and keeps the results. 0 when the route or the computation fails; the
    // previous results then stay.
    int16_t Compute() override;
    // As Compute without the on-line search and the report.
    int16_t ComputeSilently() override;

    double GetTotalDistance() const { return m_totalDistance; }
    void SetTotalDistance(double metres) { m_totalDistance = metres; }
    void SetPrecisionRatio(int32_t ratio) { m_precisionRatio = ratio; }
    // 1 once the first on-line search of the traverse has run; it runs
    // once, even after the job is saved and opened again.
    uint8_t GetOnLineSearchDone() const { return m_onLineSearchDone; }
    void SetOnLineSearchDone(uint8_t done) { m_onLineSearchDone = done; }
    double GetMiscloseNorth() const { return m_miscloseNorth; }
    double GetMiscloseEast() const { return m_miscloseEast; }
    void SetMisclosure(double north, double east) {
        m_miscloseNorth = north;
        m_miscloseEast = east;
    }

private:
    // Misclosure, total distance and precision ratio of the computed route.
    void KeepResults(const RouteComputation& route);

    double m_totalDistance = 0;
    int32_t m_precisionRatio = 0;  // 0: no misclosure
    Saved<uint8_t> m_onLineSearchDone = 0;
    double m_miscloseNorth = 0;  // sum of latitudes
    double m_miscloseEast = 0;   // sum of departures
};
