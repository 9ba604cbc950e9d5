#pragma once
// The sun observations at one station against one reference mark: the
// header of the observation and its sets (one per set number, owned). The
// job store keys the records by station and mark joined with "_" (A12 and
// A13 give A12_A13).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "model/SurveyDate.h"
#include "platform/Object.h"
#include "solar/SolarObserve.h"
#include "solar/StateOrigin.h"

// Days of month 0-11 (31 for any other); February has 29 unless `year` is
// given (above 0) and is not a leap year.
int SolarMonthDays(int month, int year);

class SolarInfo : public CObject {
    DECLARE_SERIAL(SolarInfo)
public:
    using SetMap = std::map<int32_t, std::unique_ptr<SolarObserve>>;

    SolarInfo();
    SolarInfo(std::string_view station, std::string_view reference);
    ~SolarInfo() override;
    SolarInfo(const SolarInfo&) = delete;
    SolarInfo& operator=(const SolarInfo&) = delete;

    // Date, state origin, the sets by number, station, mark, observer,
    // field book, page and state code.
    void Serialize(Archive& ar) override;

    const std::string& GetStation() const { return m_station; }
    const std::string& GetReference() const { return m_reference; }
    void SetStationAndReference(std::string_view station, std::string_view reference) {
        m_station.assign(station);
        m_reference.assign(reference);
    }
    const std::string& GetObserver() const { return m_observer; }
    void SetObserver(std::string_view observer) { m_observer.assign(observer); }
    const std::string& GetFieldBook() const { return m_fieldBook; }
    void SetFieldBook(std::string_view book) { m_fieldBook.assign(book); }
    int16_t GetPage() const { return m_page; }
    void SetPage(int16_t page) { m_page = page; }

    // Month 0-11.
    void SetDate(int16_t day, int16_t month, int16_t year);
    // The day, the month (0-11) and the year as decimal text.
    void GetDate(int16_t& day, int16_t& month, std::string& year) const;
    const SurveyDate& GetSurveyDate() const { return m_date; }
    // The month's name on the observation form ("JAN" .. "DEC"), "0" for a
    // month outside 0-11.
    std::string GetDateText() const;

    int16_t GetStateCode() const { return m_stateCode; }
    void SetStateCode(int16_t code) { m_stateCode = code; }
    // The state list of the dialog: index 11 is stored as code 14 and index
    // 12 as code 20, every other index as itself. Reading back, 14 gives 11
    // and 20 gives 12; so Brunei (14) shows as Wilayah Persekutuan.
    void SetStateFromListIndex(int16_t index);
    int16_t GetStateListIndex() const;
    // The total-station files' abbreviations; an unknown one is Selangor.
    void SetStateFromAbbreviation(std::string_view text);

    StateOrigin& GetStateOrigin() { return m_origin; }
    const StateOrigin& GetStateOrigin() const { return m_origin; }

    // Takes the set over under its set number, deleting the set that number
    // held.
    void AddSet(std::unique_ptr<SolarObserve> set);
    SolarObserve* FindSet(int32_t number) const;
    const SetMap& GetSets() const { return m_sets; }

    // Files the record in the open job's store and rewrites the job's solar
    // archive: the answer of the save (0 without an open job). The caller
    // tells the user of a failure (WarnSunFileNotWritten).
    int16_t StoreAndSave();

    // Computes sets 1, 2 and 3 (those held) with the almanac version given,
    // then compares them. A station whose latitude is not found is told
    // once.
    void ComputeAll(int32_t almanacVersion);
    // The grid bearings of the valid computed sets 1 to 3: their mean, the
    // marks of the sets used, and a warning through the output device when
    // they disagree by more than 10 seconds.
    void CompareSets();

    // The observation form of sets A and B (the comparison's marks) through
    // the current device, line by line: 1, or 0 with nothing written when
    // the two sets are not both held and computed.
    int16_t WriteForm();

    // Kept by the comparison of the sets; not archived.
    double GetMeanGridBearing() const { return m_meanGridBearing; }
    void SetMeanGridBearing(double packed) { m_meanGridBearing = packed; }
    uint8_t GetSetMark(int index) const { return index >= 0 && index < 3 ? m_setMarks[index] : 0; }
    void SetSetMark(int index, uint8_t mark) {
        if (index >= 0 && index < 3) m_setMarks[index] = mark;
    }

private:
    std::string m_station;
    std::string m_reference;
    std::string m_observer;
    std::string m_fieldBook;
    int16_t m_page = 0;
    int16_t m_stateCode = kSolarJohore;
    SurveyDate m_date;
    StateOrigin m_origin;
    SetMap m_sets;
    double m_meanGridBearing = 0.0;
    uint8_t m_setMarks[3] = {};
};
