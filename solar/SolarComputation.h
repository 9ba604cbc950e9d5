#pragma once
// The result of one set of a solar observation. Angles are radians while
// the set is computed and packed ddd.mmss afterwards; the mean time is
// decimal hours from universal time during the computation and local time
// as packed h.mm afterwards. Not archived: every computation starts again
// from the readings.

#include <cstdint>

#include "platform/Object.h"

class AlmanacPoly;

class SolarComputation : public CObject {
    DECLARE_SERIAL(SolarComputation)
public:
    SolarComputation() = default;

    // The steps of a set's computation (SolarObserve::Compute), radians.
    // Refraction and parallax at the mean altitude.
    void ComputeRefractionParallax();
    void CorrectAltitude();
    // From the sums of the left and right bubble readings and the level's
    // division (seconds of arc).
    void ComputeLevelCorrection(double left, double right, int16_t division);
    // The month's quartic at the mean time of day `day`.
    void ComputeDeclination(int16_t day, const AlmanacPoly& poly);
    // The sun's azimuth at the station's latitude.
    void ComputeAzimuth(double latitude);
    // The true and grid bearing of the mark with the convergence.
    void ComputeGridBearing(double convergence);
    // Every angle to packed ddd.mmss, the mean time to local packed h.mm.
    void ToDisplayUnits();

    double m_meanTime = 0.0;
    double m_meanSunReading = 0.0;       // "P.Ke Mth"
    double m_meanAltitude = 0.0;         // "Purata Tinjah"
    double m_meanReferenceReading = 0.0; // "P.Ke TR."
    double m_refractionParallax = 0.0;   // "Biasan & Bezalihat"
    double m_correctedAltitude = 0.0;    // "Tinjah Laras"
    double m_sunAzimuth = 0.0;           // "Az Mh Kira"
    double m_difference = 0.0;           // azimuth minus mean reading to the sun
    double m_trueBearing = 0.0;          // "TR Benar"
    double m_levelCorrection = 0.0;      // "Aras +/-"
    double m_declination = 0.0;          // "Dek. w. tilik"
    double m_gridBearing = 0.0;          // "Bg. Gerid TR"
    double m_parallax = 0.0;             // region mode 21 only
    double m_refraction = 0.0;           // region mode 21 only
    uint8_t m_afternoon = 0;             // 1 when the mean time is after 12 hours
};
