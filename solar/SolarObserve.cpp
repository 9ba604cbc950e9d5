#include "solar/SolarObserve.h"

#include <cmath>

#include "platform/Archive.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(SolarObserve, CObject, 1)

namespace {

// The archive's order of the readings: the sun's pointings first, then the
// two pointings to the mark.
constexpr int kArchiveReadingOrder[SolarObserve::kReadingCount] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 9};

// A guard far above a double's rounding error in the minutes of an "hh.mm"
// text up to 24.59, and far below a hundredth of a minute. (A guard of 1e-15
// on the fraction is lost in the rounding above 16 hours: 16.06 read 16:05.)
constexpr double kMinuteGuard = 1e-7;

}  // namespace

SolarObserve::SolarObserve() {
    for (Angle& reading : m_readings) reading.SetValue(0.0, kAnglePacked);
    m_spareReading.SetValue(0.0, kAnglePacked);
}

SolarObserve::SolarObserve(int16_t setNumber) : SolarObserve() { m_setNumber = setNumber; }

SolarObserve::~SolarObserve() = default;

void SolarObserve::Serialize(Archive& ar) {
    for (SurveyTime& time : m_times) time.Serialize(ar);
    m_spareTime.Serialize(ar);
    for (int index : kArchiveReadingOrder) m_readings[index].Serialize(ar);
    m_spareReading.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_setNumber;
        for (int16_t bubble : m_bubbles) ar << bubble;
        ar << m_bubbleDivision << m_valid;
    } else {
        ar >> m_setNumber;
        for (int16_t& bubble : m_bubbles) ar >> bubble;
        ar >> m_bubbleDivision >> m_valid;
    }
}

void SolarObserve::SetReading(int index, double packed) {
    if (index < 0 || index >= kReadingCount) return;
    // Made through a new angle, which reduces the value below a full circle.
    const Angle reduced(packed, kAnglePacked);
    m_readings[index].SetValue(reduced.GetValue(), kAnglePacked);
}

double SolarObserve::GetReading(int index) const {
    if (index < 0 || index >= kReadingCount) return 0.0;
    return m_readings[index].GetValue();
}

const Angle& SolarObserve::GetReadingAngle(int index) const {
    if (index < 0 || index >= kReadingCount) return m_spareReading;
    return m_readings[index];
}

void SolarObserve::SetTime(int n, const SurveyTime& time) {
    if (n < 1 || n > kTimeCount) return;
    m_times[n - 1] = time;
}

SurveyTime SolarObserve::GetTime(int n) const {
    if (n < 1 || n > kTimeCount) return SurveyTime();
    return m_times[n - 1];
}

int16_t SolarObserve::SetTimeFromText(int n, std::string_view text) {
    const double t = ParseDouble(text);
    double whole = 0.0;
    std::modf(t, &whole);
    // Outside the range of an int the time is refused as it stands.
    if (!(std::fabs(whole) < 1e9)) return 0;
    const int32_t hours = static_cast<int32_t>(whole);
    const int32_t minutes = MinutesOfTime(t);
    SetTime(n, SurveyTime(hours, minutes, 0));
    return hours > 0 && hours <= 24 && minutes >= 0 && minutes < 60 ? 1 : 0;
}

int32_t SolarObserve::MinutesOfTime(double time) {
    double whole = 0.0;
    const double minuteValue = std::modf(time, &whole) * 100.0 + kMinuteGuard;
    return std::fabs(minuteValue) < 1e9 ? static_cast<int32_t>(minuteValue) : 0;
}

void SolarObserve::SetBubble(int index, int16_t value) {
    if (index < 0 || index >= kBubbleCount) return;
    m_bubbles[index] = value;
}

int16_t SolarObserve::GetBubble(int index) const {
    if (index < 0 || index >= kBubbleCount) return 0;
    return m_bubbles[index];
}

SolarComputation& SolarObserve::EnsureResult() {
    if (!m_result) m_result = std::make_unique<SolarComputation>();
    return *m_result;
}
