#pragma once
// Particulars of the open job. Only what the display values read so far:
// the class of survey (rounding of bearings, decimals of distances) and the
// fixed decimals of areas. The rest of the particulars and the record join
// this class later.

#include <cstdint>

#include "platform/Object.h"

// Classes of survey. A job outside 1..3 (0 included) is treated like the
// "any other class" row of each rule that reads it.
enum SurveyClass : int16_t {
    kSurveyClassFirst = 1,
    kSurveyClassSecond = 2,
    kSurveyClassThird = 3,
};

class JobInfo : public CObject {
public:
    JobInfo() = default;

    int16_t GetSurveyClass() const { return m_surveyClass; }
    void SetSurveyClass(int16_t surveyClass) { m_surveyClass = surveyClass; }

    // Decimal places of areas: 0 chooses them from the size of the area,
    // 1..5 are fixed.
    int16_t GetAreaDecimals() const { return m_areaDecimals; }
    void SetAreaDecimals(int16_t decimals) { m_areaDecimals = decimals; }

private:
    int16_t m_surveyClass = kSurveyClassFirst;
    int16_t m_areaDecimals = 0;
};
