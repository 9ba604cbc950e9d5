#pragma once
// One set of a solar observation: two pointings to the reference mark and
// four to the sun, two on each face, with their times and the striding
// level's bubble readings.
//
// Readings by index: 0 the reference mark before the sun (face left); 1 and
// 2 the horizontal and vertical circle of pointing 1, 3 and 4 of pointing 2
// (face left), 5 and 6 of pointing 3, 7 and 8 of pointing 4 (face right);
// 9 the reference mark after the sun (face right). Vertical readings are
// zenith readings. All are packed ddd.mmss.

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/Angle.h"
#include "platform/Object.h"
#include "solar/SolarComputation.h"
#include "solar/SurveyTime.h"

class SolarInfo;

// What SolarObserve::Compute did.
enum SolarComputeResult : int16_t {
    kSolarNotComputed = 0,   // not valid, or no almanac for the date
    kSolarComputed = 1,
    kSolarNoLatitude = 2,    // the station's latitude was not found: no result
};

class SolarObserve : public CObject {
    DECLARE_SERIAL(SolarObserve)
public:
    static constexpr int kReadingCount = 10;
    static constexpr int kTimeCount = 4;
    static constexpr int kBubbleCount = 8;
    // Seconds of arc per division of the striding level.
    static constexpr int16_t kBubbleDivision = 25;

    SolarObserve();
    explicit SolarObserve(int16_t setNumber);
    ~SolarObserve() override;
    SolarObserve(const SolarObserve&) = delete;
    SolarObserve& operator=(const SolarObserve&) = delete;

    // Times 1-4 and the spare time; readings 1-8, 0, 9 and the spare
    // reading; set number, bubbles, division, valid flag.
    void Serialize(Archive& ar) override;

    int16_t GetSetNumber() const { return m_setNumber; }
    void SetSetNumber(int16_t number) { m_setNumber = number; }

    // Index 0-9; any other index does nothing (and reads 0). The value is
    // stored packed and reduced below a full circle.
    void SetReading(int index, double packed);
    double GetReading(int index) const;
    const Angle& GetReadingAngle(int index) const;

    // Pointing n 1-4; any other n does nothing (and reads a zero time).
    void SetTime(int n, const SurveyTime& time);
    SurveyTime GetTime(int n) const;
    // Time n from a text "hh.mm" (9.5 is 9 h 50 min, 9.05 is 9 h 5 min),
    // seconds 0, set whatever the text holds. 1 when the hours are above 0
    // and at most 24 and the minutes below 60; else 0.
    int16_t SetTimeFromText(int n, std::string_view text);
    // The minutes of an "hh.mm" time read as a number: 9.5 gives 50, 12.60
    // gives 60.
    static int32_t MinutesOfTime(double time);

    // Left and right end of the level for pointings 1-4: left 1, right 1,
    // left 2, ... (index 0-7); other indexes do nothing (and read 0).
    void SetBubble(int index, int16_t value);
    int16_t GetBubble(int index) const;
    int16_t GetBubbleDivision() const { return m_bubbleDivision; }
    void SetBubbleDivision(int16_t division) { m_bubbleDivision = division; }

    // 1 when the set was complete when it was last stored.
    uint8_t GetValid() const { return m_valid; }
    void SetValid(uint8_t valid) { m_valid = valid; }

    // Computes the set against its record with the almanac version given
    // (0 the first): means, station latitude and convergence, refraction,
    // level, declination, azimuth and grid bearing, in display units after.
    // The record's state origin is computed afresh.
    int16_t Compute(SolarInfo& record, int32_t almanacVersion);
    // The steps, in radians, into the result.
    void MeanReferenceReading();
    void MeanSunReading();
    void MeanAltitude();
    void MeanTime();
    void SumBubbles(double& left, double& right) const;

    // The result of the last computation; null before the first.
    SolarComputation* GetResult() const { return m_result.get(); }
    // The result, made when there is none yet.
    SolarComputation& EnsureResult();

private:
    int16_t m_setNumber = 0;
    SurveyTime m_times[kTimeCount];
    SurveyTime m_spareTime;
    Angle m_readings[kReadingCount];
    Angle m_spareReading;
    int16_t m_bubbles[kBubbleCount] = {};
    int16_t m_bubbleDivision = kBubbleDivision;
    std::unique_ptr<SolarComputation> m_result;
    uint8_t m_valid = 0;
};
