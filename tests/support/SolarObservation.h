#pragma once
// Sets of a sun observation built backwards from a chosen true bearing of
// the reference mark: the readings see the sun where the almanac puts it at
// the mean time, so a correct computation gives that bearing back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "solar/Almanac.h"
#include "solar/SolarAngles.h"
#include "solar/SolarInfo.h"

struct Pointing {
    int16_t day = 15;
    int16_t month = 2;  // March
    int16_t year = 2026;
    int hour = 9;        // mean local time, whole hours and minutes
    int minute = 0;
    double altitude = 0.6;          // observed, radians
    double markBearing = 1.0;       // true bearing of the mark, radians
    double referenceReading = 0.3;  // face left, radians
    int16_t bubbles[8] = {};
};

inline double WrapCircle(double v) {
    while (v >= solar::kTwoPi) v -= solar::kTwoPi;
    while (v < 0) v += solar::kTwoPi;
    return v;
}

// The station's latitude and convergence as the record derives them.
inline void StationOf(const SolarInfo& record, double& latitude, double& convergence) {
    StateOrigin origin = record.GetStateOrigin();
    origin.SetByStateCode(record.GetStateCode());
    origin.ComputeFromCassiniOrigin();
    latitude = origin.m_stationLatitude;
    convergence = origin.m_convergence;
}

// A valid set numbered `number` for the record's station and state (the
// record's date is set to the pointing's); pointings 3 and 1 minutes
// either side of the mean time.
inline std::unique_ptr<SolarObserve> ConstructSet(SolarInfo& record, int16_t number,
                                                  const Pointing& p) {
    record.SetDate(p.day, p.month, p.year);
    double latitude = 0.0;
    double convergence = 0.0;
    StationOf(record, latitude, convergence);
    const double h = p.altitude;
    const double hc =
        h - (0.0002548066167306681 / std::tan(h) - 4.266360393763917e-05 * std::cos(h));
    const double t = p.hour + p.minute / 60.0;
    AlmanacLoader almanac;
    EXPECT_EQ(almanac.LoadMonth(p.year, p.month), 1);
    const double x = (p.day + (t - 8) / 24) / 32;
    const double declination = almanac.GetPoly()->Evaluate(x) * solar::kDegToRad;
    double azimuth = std::acos(std::clamp((std::sin(declination) - std::sin(hc) * std::sin(latitude)) /
                                              (std::cos(hc) * std::cos(latitude)),
                                          -1.0, 1.0));
    if (t > 12) azimuth = solar::kTwoPi - azimuth;
    const double sun = WrapCircle(p.referenceReading + azimuth - p.markBearing);
    const double zenith = solar::kHalfPi - h;
    auto set = std::make_unique<SolarObserve>(number);
    set->SetReading(0, RadiansToPackedDms(p.referenceReading));
    set->SetReading(9, RadiansToPackedDms(WrapCircle(p.referenceReading + solar::kPi)));
    for (int i : {1, 3}) set->SetReading(i, RadiansToPackedDms(sun));
    for (int i : {5, 7}) set->SetReading(i, RadiansToPackedDms(WrapCircle(sun + solar::kPi)));
    for (int i : {2, 4}) set->SetReading(i, RadiansToPackedDms(zenith));
    for (int i : {6, 8}) set->SetReading(i, RadiansToPackedDms(solar::kTwoPi - zenith));
    const int minutes = p.hour * 60 + p.minute;
    const int offsets[4] = {-3, -1, 1, 3};
    for (int n = 0; n < 4; ++n)
        set->SetTime(n + 1, SurveyTime((minutes + offsets[n]) / 60, (minutes + offsets[n]) % 60));
    for (int b = 0; b < 8; ++b) set->SetBubble(b, p.bubbles[b]);
    set->SetValid(1);
    return set;
}

// The grid bearing the set should give, radians.
inline double ExpectedGridBearing(const SolarInfo& record, const Pointing& p) {
    double latitude = 0.0;
    double convergence = 0.0;
    StationOf(record, latitude, convergence);
    return WrapCircle(p.markBearing + convergence);
}
