// The sun's azimuth and the grid bearing of the reference line from a set
// of observations, and the comparison of the sets of an observation.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"
#include "solar/Almanac.h"
#include "solar/SolarAngles.h"
#include "solar/SolarInfo.h"

using solar::kHalfPi;
using solar::kPi;
using solar::kThreeHalfPi;
using solar::kTwoPi;

namespace {

constexpr double kParallax = 4.266360393763917e-05;           // 8.8 sec
constexpr double kRefractionRegion21 = 0.000255981623625835;  // 52.8 sec
constexpr double kRefraction = 0.0002548066167306681;         // 52.5576 sec
constexpr double kLevelDivisor = 8.0;
// Local time is universal time plus 8 hours; afternoon times are kept 14
// hours back and given 6 back where they are used.
constexpr double kLocalMinusUt = 8.0;
constexpr double kAfternoonShift = 6.0;
constexpr double kNoon = 12.0;
// Two grid bearings may differ by 10 seconds.
constexpr double kGridBearingLimit = 0.001;  // packed

bool Region21() { return theWorkspace().GetRegionMode() == kRegion21; }

// A face-right reading brought to face left.
double Reverse(double v) { return v < kPi ? v + kPi : v - kPi; }

// Angles on both sides of north (the largest and the smallest more than
// half a circle apart) are averaged and compared with those below half a
// circle taken a circle more. Answers whether it did so. Angles away from
// north are left exactly as they are.
bool UnwrapAcrossNorth(double* values, size_t count) {
    // Readings of 359 and 1 degrees are 358 apart, so the 1 becomes 361 and the mean is 360, which
    // WrapMean turns into 0. A plain mean would give 180, the opposite direction. The array is
    // changed in place.
    const auto [low, high] = std::minmax_element(values, values + count);
    if (*high - *low <= kPi) return false;
    for (size_t i = 0; i < count; ++i)
        if (values[i] < kPi) values[i] += kTwoPi;
    return true;
}

// A mean taken across north, back into [0, 2 pi).
double WrapMean(double mean, bool unwrapped) {
    if (!unwrapped) return mean;
    return mean >= kTwoPi ? mean - kTwoPi : mean;
}

}  // namespace

// ---- the steps of a set -----------------------------------------------------------

void SolarObserve::MeanReferenceReading() {
    // Reading 0 is the mark on face left and reading 9 on face right. Reverse turns the second by
    // half a circle so that both point the same way before they are averaged.
    double v[2] = {PackedDmsToRadians(GetReading(0)), Reverse(PackedDmsToRadians(GetReading(9)))};
    const bool unwrapped = UnwrapAcrossNorth(v, 2);
    m_result->m_meanReferenceReading = WrapMean((v[0] + v[1]) / 2.0, unwrapped);
}

void SolarObserve::MeanSunReading() {
    // Readings 1 and 3 are face left, 5 and 7 face right. The four are unwrapped as one group, so
    // they all stay on the same side of the jump at north.
    double v[4] = {PackedDmsToRadians(GetReading(1)), PackedDmsToRadians(GetReading(3)),
                   Reverse(PackedDmsToRadians(GetReading(5))),
                   Reverse(PackedDmsToRadians(GetReading(7)))};
    const bool unwrapped = UnwrapAcrossNorth(v, 4);
    m_result->m_meanSunReading = WrapMean((v[0] + v[1] + v[2] + v[3]) / 4.0, unwrapped);
}

void SolarObserve::MeanAltitude() {
    double altitude[4];
    for (int i = 0; i < 4; ++i) {
        const double v = PackedDmsToRadians(GetReading(2 + 2 * i));
        // The readings 2, 4, 6 and 8 are measured from the zenith. Face left is taken from 90
        // degrees and face right from 270: 60 gives an altitude of 30, and so does 300.
        altitude[i] = v < 0.0 || v > kPi ? std::fabs(kThreeHalfPi - v) : std::fabs(kHalfPi - v);
    }
    m_result->m_meanAltitude = (altitude[0] + altitude[1] + altitude[2] + altitude[3]) / 4.0;
}

void SolarObserve::MeanTime() {
    double hours[4];
    for (int n = 0; n < 4; ++n) hours[n] = m_times[n].m_hours + m_times[n].m_minutes / 60.0;
    const double mean = (hours[0] + hours[1] + hours[2] + hours[3]) / 4.0;
    // A mean of 9.5 hours is kept as 1.5 with the flag 0; a mean of 15 is kept as 1 with the flag
    // 1, and the users of m_meanTime add the 6 hours back. Exactly 12 counts as morning. Time and
    // flag belong together: one without the other is 6 hours out.
    if (mean <= kNoon) {
        m_result->m_meanTime = mean - kLocalMinusUt;
        m_result->m_afternoon = 0;
    } else {
        m_result->m_meanTime = mean - kLocalMinusUt - kAfternoonShift;
        m_result->m_afternoon = 1;
    }
}

void SolarObserve::SumBubbles(double& left, double& right) const {
    left = 0.0;
    right = 0.0;
    // Even entries are left readings and odd ones right. The step of two reads the entry after i,
    // so kBubbleCount has to be even.
    for (int i = 0; i < kBubbleCount; i += 2) {
        left += m_bubbles[i];
        right += m_bubbles[i + 1];
    }
}

void SolarComputation::ComputeRefractionParallax() {
    const double h = m_meanAltitude;
    // The two branches give the combined correction opposite signs: parallax minus refraction for
    // region mode 21, refraction minus parallax otherwise. CorrectAltitude adds the first and
    // subtracts the second, so either way refraction lowers the altitude and parallax raises it.
    // Change the two methods together.
    if (Region21()) {
        m_parallax = kParallax * std::cos(h);
        m_refraction = kRefractionRegion21 / std::tan(h);
        m_refractionParallax = m_parallax - m_refraction;
    } else {
        m_refractionParallax = kRefraction / std::tan(h) - kParallax * std::cos(h);
    }
}

void SolarComputation::CorrectAltitude() {
    m_correctedAltitude = Region21() ? m_meanAltitude + m_refractionParallax
                                     : m_meanAltitude - m_refractionParallax;
}

void SolarComputation::ComputeLevelCorrection(double left, double right, int16_t division) {
    // The division is in seconds of arc and is brought to radians here. With right minus left at
    // 8, a division of 20 seconds and an altitude of 45 degrees, the correction is 20 seconds. It
    // uses the corrected altitude, so CorrectAltitude has to run before.
    m_levelCorrection = std::tan(m_correctedAltitude) * (right - left) *
                        (division / 3600.0 * solar::kDegToRad) / kLevelDivisor;
}

void SolarComputation::ComputeDeclination(int16_t day, const AlmanacPoly& poly) {
    double t = m_meanTime;
    double dd = day;
    // Before 8 in the morning local time the universal date is still the day before: 7:00 is kept
    // as -1 and becomes 23 hours of day - 1. On the first of a month that is day 0, which the
    // quartic covers. An afternoon mean of 13:00 is also kept as -1; with the 6 hours added below
    // it reaches 29 hours of day - 1, which is 5 hours of the day itself.
    if (t < 0.0) {
        t = t + 24.0;
        dd = day - 1;
    }
    if (m_afternoon) t = t + kAfternoonShift;
    // Noon local time on day 16 is 4 hours universal time, so x is (4 / 24 + 16) / 32, about
    // 0.5052.
    const double x = (t / 24.0 + dd) / 32.0;
    m_declination = poly.Evaluate(x) * solar::kDegToRad;
}

void SolarComputation::ComputeAzimuth(double latitude) {
    const double hc = m_correctedAltitude;
    // Solves the triangle of pole, zenith and sun for the angle at the zenith. The cosine of 90
    // degrees minus the declination is the declination's sine.
    const double argument = (std::cos(kHalfPi - m_declination) - std::sin(hc) * std::sin(latitude)) /
                            (std::cos(hc) * std::cos(latitude));
    // Near the meridian rounding can carry the argument past 1.
    m_sunAzimuth = std::acos(std::clamp(argument, -1.0, 1.0));
    // acos answers between 0 and half a circle, which is the eastern side. After noon the sun
    // stands in the west, so 80 degrees becomes 280.
    if (m_afternoon) m_sunAzimuth = kTwoPi - m_sunAzimuth;
}

void SolarComputation::ComputeGridBearing(double convergence) {
    // The difference turns circle readings into azimuths. With the sun at azimuth 90 and read as
    // 30 it is 60, and a mark read as 40 then has the true bearing 100.
    m_difference = m_sunAzimuth - m_meanSunReading;
    m_trueBearing = m_difference + m_meanReferenceReading;
    // The survey mode decides the sign with which the convergence enters.
    if (theWorkspace().GetSurveyMode() == kSurveyMode2)
        m_gridBearing = m_trueBearing + m_levelCorrection - convergence;
    else
        m_gridBearing = m_trueBearing + m_levelCorrection + convergence;
    // One turn is added or taken off, so 370 degrees becomes 10. m_difference and m_trueBearing
    // are not normalised and may be negative or above a full circle.
    if (m_gridBearing < 0.0)
        m_gridBearing = m_gridBearing + kTwoPi;
    else if (m_gridBearing > kTwoPi)
        m_gridBearing = m_gridBearing - kTwoPi;
}

// Run this once, after the other steps: they work in radians, and a second run would convert
// values that are already packed.
void SolarComputation::ToDisplayUnits() {
    for (double* angle : {&m_meanSunReading, &m_meanAltitude, &m_meanReferenceReading,
                          &m_refractionParallax, &m_correctedAltitude, &m_sunAzimuth, &m_difference,
                          &m_trueBearing, &m_levelCorrection, &m_declination, &m_gridBearing,
                          &m_parallax, &m_refraction})
        *angle = RadiansToPackedDms(*angle);
    // Undoes the shifts of MeanTime: 1.5 in the morning becomes 9.5 and is stored as 9.30, while 1
    // with the afternoon flag becomes 15.
    double t = m_meanTime + kLocalMinusUt;
    if (m_afternoon) t = t + kAfternoonShift;
    m_meanTime = HoursToPackedHm(t);
}

// ---- a set ------------------------------------------------------------------------

int16_t SolarObserve::Compute(SolarInfo& record, int32_t almanacVersion) {
    m_bubbleDivision = kBubbleDivision;
    if (m_valid != 1) return kSolarNotComputed;
    const SurveyDate& date = record.GetSurveyDate();
    AlmanacLoader almanac(almanacVersion);
    // The date's month is passed on unchanged, and LoadMonth counts January as 0. The lookup comes
    // before EnsureResult, so a date without a table does not create a result.
    if (!almanac.LoadMonth(date.m_year, date.m_month)) return kSolarNotComputed;
    // The four mean steps write through m_result, so the result has to exist before they run.
    SolarComputation& result = EnsureResult();
    MeanReferenceReading();
    MeanSunReading();
    MeanAltitude();
    MeanTime();

    StateOrigin& origin = record.GetStateOrigin();
    if (record.GetStateCode() == kSolarLabuan) {
        double convergence = 0.0;
        double latitude = 0.0;
        double longitude = 0.0;
        // Without the station's latitude there is no azimuth: the set gets
        // no result, and the station's values stay as they were.
        if (!solar::RsoToGeographic(origin.m_stationEasting, origin.m_stationNorthing,
                                    convergence, latitude, longitude)) {
            m_result.reset();
            return kSolarNoLatitude;
        }
        origin.SetByStateCode(kSolarLabuan);
        origin.m_convergence = convergence;
        origin.m_stationLatitude = latitude;
        origin.m_longitudeDiff = longitude;
        origin.m_latitudeDiff = origin.m_stationLatitude - origin.m_originLatitude;
    } else {
        origin.SetByStateCode(record.GetStateCode());
        origin.ComputeFromCassiniOrigin();
    }

    // Each step reads what earlier ones left: the level correction needs the corrected altitude,
    // the azimuth also needs the declination, and the bearing needs the azimuth, the level
    // correction and the mean readings.
    result.ComputeRefractionParallax();
    result.CorrectAltitude();
    double left = 0.0;
    double right = 0.0;
    SumBubbles(left, right);
    result.ComputeLevelCorrection(left, right, m_bubbleDivision);
    result.ComputeDeclination(date.m_day, *almanac.GetPoly());
    result.ComputeAzimuth(origin.m_stationLatitude);
    result.ComputeGridBearing(origin.m_convergence);
    result.ToDisplayUnits();
    // The station's latitude and convergence went into the steps above in radians, so the origin
    // is converted after them.
    origin.ToDisplayUnits();
    origin.m_longitudeDiff = RadiansToPackedDms(origin.m_longitudeDiff);
    return kSolarComputed;
}

// ---- the observation --------------------------------------------------------------

void SolarInfo::ComputeAll(int32_t almanacVersion) {
    // A failing set does not stop the others, and the warning is shown once however many sets lack
    // a latitude.
    bool noLatitude = false;
    for (int32_t number = 1; number <= 3; ++number) {
        SolarObserve* set = FindSet(number);
        if (set && set->Compute(*this, almanacVersion) == kSolarNoLatitude) noLatitude = true;
    }
    if (noLatitude)
        theOutputDevice().ShowMessageCaption(
            "Station Latitude Not Found ! Check The Station Coordinates !", "Warning");
    CompareSets();
}

void SolarInfo::CompareSets() {
    std::fill(std::begin(m_setMarks), std::end(m_setMarks), 0);
    struct Bearing {
        int32_t set;
        double packed;
    };
    // A set not held, not computed or not valid is passed over; the marks
    // name the sets used by their numbers.
    std::vector<Bearing> bearings;
    for (int32_t number = 1; number <= 3; ++number) {
        const SolarObserve* set = FindSet(number);
        if (!set || !set->GetResult() || set->GetValid() != 1) continue;
        bearings.push_back({number, set->GetResult()->m_gridBearing});
    }
    // 0.001 packed is 0 deg 0 min 10 sec, about 0.0000485 radians, the unit in which the
    // differences are compared.
    const double limit = PackedDmsToRadians(kGridBearingLimit);
    auto difference = [](double a, double b) {
        // 359.5955 and 0.0005 come out 10 seconds apart, not almost a full circle.
        double v[2] = {PackedDmsToRadians(a), PackedDmsToRadians(b)};
        UnwrapAcrossNorth(v, 2);
        return std::fabs(v[0] - v[1]);
    };
    auto mean = [](double a, double b) {
        // Packed values cannot be averaged directly: 10.5950 and 11.0010 would give 10.7980, while
        // their mean through radians is 11.0000.
        double v[2] = {PackedDmsToRadians(a), PackedDmsToRadians(b)};
        const bool unwrapped = UnwrapAcrossNorth(v, 2);
        return RadiansToPackedDms(WrapMean((v[0] + v[1]) / 2.0, unwrapped));
    };
    auto mark = [this](int32_t set) { m_setMarks[set - 1] = 1; };

    // With no usable set none of the branches runs: the marks stay cleared and the mean bearing
    // keeps its earlier value.
    if (bearings.size() == 1) {
        m_meanGridBearing = bearings[0].packed;
        mark(bearings[0].set);
    } else if (bearings.size() == 2) {
        // Both sets are marked and averaged even when they differ by more than the limit; the
        // message is a warning and changes no value.
        mark(bearings[0].set);
        mark(bearings[1].set);
        if (difference(bearings[0].packed, bearings[1].packed) > limit)
            theOutputDevice().ShowMessage(
                "Warning ! Diff. of grid bearing between 2 sets are not acceptable !");
        m_meanGridBearing = mean(bearings[0].packed, bearings[1].packed);
    } else if (bearings.size() == 3) {
        const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        int best = 0;
        double smallest = 0.0;
        for (int p = 0; p < 3; ++p) {
            const double d = difference(bearings[pairs[p][0]].packed, bearings[pairs[p][1]].packed);
            // The strict comparison keeps the earlier pair on a tie. Bearings of 45.3000, 45.3004
            // and 45.3020 differ by 4, 20 and 16 seconds, so the first two are used and their mean
            // is 45.3002.
            if (p == 0 || d < smallest) {
                best = p;
                smallest = d;
            }
        }
        // The answer changes nothing: the closest pair is used either way.
        if (smallest > limit)
            theOutputDevice().AskYesNo(
                Format("Diff. of grid bearing between 2 set = %lf",
                       PackedDmsShown(RadiansToPackedDms(std::fabs(smallest)), 6)),
                "Warning");
        // pairs holds positions in bearings, while the marks go by the set number each entry
        // carries. The third set is neither marked nor averaged.
        const Bearing& a = bearings[pairs[best][0]];
        const Bearing& b = bearings[pairs[best][1]];
        mark(a.set);
        mark(b.set);
        m_meanGridBearing = mean(a.packed, b.packed);
    }
}
