#pragma once
// A base comparison: one base line computed through the lines of a previous
// survey (the PO base) and through the new survey's lines (the new base),
// each route a direct line that the base owns. The job store keeps the
// bases in a list.

#include <cstdint>
#include <memory>
#include <string_view>

#include "compute/DirectLine.h"
#include "compute/SurveyDefinition.h"

class Base : public SurveyDefinition {
    DECLARE_SERIAL(Base)
public:
    Base();
    explicit Base(std::string_view id);
    // Frees both direct lines.
    ~Base() override;

    // The id, the PO base, then the new base, each an owned object.
    void Serialize(Archive& ar) override;

    // Frees both direct lines and forgets them; answers 1.
    int16_t RemoveFromJob() override;

    // Compares the base through both routes and writes the comparison into
    // the current report; on the surveyor's Yes turns and scales the PO lines
    // onto the new base and carries coordinates along both routes. 1 done
    // (also when the adjustment is declined), 0 when a route cannot be set or
    // a base distance is 0.
    int16_t Compute();

    // Each takes the direct line over and frees the one it replaces;
    // answers 1.
    int16_t SetNewBase(std::unique_ptr<DirectLine> line);
    int16_t SetPoBase(std::unique_ptr<DirectLine> line);
    DirectLine* GetNewBase() const { return m_newBase.get(); }
    DirectLine* GetPoBase() const { return m_poBase.get(); }

    // Results of the last comparison: radians and metres.
    double GetBearingDifference() const { return m_bearingDifference; }
    double GetDistanceDifference() const { return m_distanceDifference; }
    void SetDifferences(double bearingRadians, double distanceMetres) {
        m_bearingDifference = bearingRadians;
        m_distanceDifference = distanceMetres;
    }

private:
    std::unique_ptr<DirectLine> m_newBase;
    std::unique_ptr<DirectLine> m_poBase;
    double m_bearingDifference = 0;
    double m_distanceDifference = 0;
};
