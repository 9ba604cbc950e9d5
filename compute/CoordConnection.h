#pragma once
// A coordinate connection: a route that carries coordinates like a
// traverse, keeping its last results; only the route is stored.

#include <cstdint>
#include <string_view>

#include "compute/SurveyDefinition.h"

class CoordConnection : public Loop {
    DECLARE_SERIAL(CoordConnection)
public:
    CoordConnection() = default;
    explicit CoordConnection(std::string_view id) : Loop(id) {}

    void Serialize(Archive& ar) override;

    // Files it among the job's coordinate connections; answers 1.
    int16_t AddToJob() override;
    int16_t GetKind() const override;
    // Computes the route by the transit rule (or shares the misclosure out
    // equally under "Special adjustment"), keeps the results, stores the
    // coordinates and writes the report. 0 when the route or the
    // computation fails: then nothing is stored or written and the previous
    // results stay.
    int16_t Compute() override;

    double GetTotalDistance() const { return m_totalDistance; }
    void SetTotalDistance(double metres) { m_totalDistance = metres; }
    int32_t GetRatio() const { return m_precisionRatio; }
    void SetRatio(int32_t ratio) { m_precisionRatio = ratio; }
    double GetMiscloseNorth() const { return m_miscloseNorth; }
    double GetMiscloseEast() const { return m_miscloseEast; }
    void SetMisclosure(double north, double east) {
        m_miscloseNorth = north;
        m_miscloseEast = east;
    }

private:
    double m_totalDistance = 0;
    int32_t m_precisionRatio = 0;
    double m_miscloseNorth = 0;
    double m_miscloseEast = 0;
};
