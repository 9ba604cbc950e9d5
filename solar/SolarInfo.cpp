/*
 * Keeps one station's sun observation record: it reads and writes the record through an archive,
 * holds its sets under their numbers, and converts dates and state codes between stored and
 * displayed forms. The map owns the sets, and lookups hand out bare pointers into it. Serialize
 * depends on one fixed field order for both directions. StoreAndSave passes the finished record to
 * the open job's store, which then writes the file.
 */
#include "solar/SolarInfo.h"

#include <utility>

#include "model/MapObj.h"
#include "platform/Archive.h"
#include "platform/Format.h"
#include "solar/StateExtent.h"

IMPLEMENT_SERIAL(SolarInfo, CObject, 1)

namespace {

// Both values must agree with SolarStateCodeOfListIndex, which does the opposite conversion.
constexpr int16_t kListIndexWilayah = 11;
constexpr int16_t kListIndexLabuan = 12;

const char* const kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MEI", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

struct Abbreviation {
    const char* text;
    int16_t code;
};

constexpr Abbreviation kAbbreviations[] = {
    {"JOH", kSolarJohore},  {"KED", kSolarKedah},          {"KEL", kSolarKelantan},
    {"MEL", kSolarMelaka},  {"SEM", kSolarNegeriSembilan}, {"PAH", kSolarPahang},
    {"PEN", kSolarPulauPinang}, {"PER", kSolarPerak},      {"PLS", kSolarPerlis},
    {"SEL", kSolarSelangor}, {"TRE", kSolarTrengganu},     {"WP", kSolarWilayah},
};

}  // namespace

SolarInfo::SolarInfo() = default;

SolarInfo::SolarInfo(std::string_view station, std::string_view reference)
    : m_station(station), m_reference(reference) {}

SolarInfo::~SolarInfo() = default;

// Date and origin pass through the same calls in both directions; the rest is written and read by
// separate branches, which must keep the same order or archives become unreadable.
void SolarInfo::Serialize(Archive& ar) {
    m_date.Serialize(ar);
    m_origin.Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_sets.size()));
        for (const auto& [number, set] : m_sets) {
            ar << number;
            ar.WriteObject(set.get());
        }
        ar << m_station << m_reference << m_observer << m_fieldBook << m_page << m_stateCode;
        return;
    }
    // Sets are gathered in a local map, so an exception part-way leaves the record's present sets
    // in place, though date and origin are already overwritten.
    SetMap sets;
    const uint32_t count = ar.ReadCount();
    for (uint32_t i = 0; i < count; ++i) {
        int32_t number = 0;
        ar >> number;
        std::unique_ptr<SolarObserve> set = ar.ReadOwned<SolarObserve>();
        // A set map never holds a number twice; a file that does is damaged
        // (and a set dropped here could still be named further on).
        if (!sets.try_emplace(number, std::move(set)).second)
            throw ArchiveError(ArchiveError::Kind::BadIndex,
                               "Set number " + std::to_string(number) + " given twice");
    }
    m_sets = std::move(sets);
    ar >> m_station >> m_reference >> m_observer >> m_fieldBook >> m_page >> m_stateCode;
}

void SolarInfo::SetDate(int16_t day, int16_t month, int16_t year) {
    m_date = SurveyDate(day, month, year);
}

void SolarInfo::GetDate(int16_t& day, int16_t& month, std::string& year) const {
    day = m_date.m_day;
    month = m_date.m_month;
    year = Format("%d", static_cast<int>(m_date.m_year));
}

int SolarMonthDays(int month, int year) {
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 0 || month >= 12) return 31;
    // Century years are leap only when divisible by 400: February 1900 gives 28 days, February
    // 2000 gives 29.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 1 && year > 0 && !leap) return 28;
    return kDays[month];
}

std::string SolarInfo::GetDateText() const {
    const int month = m_date.m_month;
    return month >= 0 && month < 12 ? kMonthNames[month] : "0";
}

void SolarInfo::SetStateFromListIndex(int16_t index) { m_stateCode = SolarStateCodeOfListIndex(index); }

int16_t SolarInfo::GetStateListIndex() const {
    if (m_stateCode == kSolarWilayah) return kListIndexWilayah;
    if (m_stateCode == kSolarLabuan) return kListIndexLabuan;
    return m_stateCode;
}

// The match is exact and case-sensitive, so "JOH" gives Johore but "joh" falls through to the
// default.
void SolarInfo::SetStateFromAbbreviation(std::string_view text) {
    for (const Abbreviation& a : kAbbreviations) {
        if (text == a.text) {
            m_stateCode = a.code;
            return;
        }
    }
    m_stateCode = kSolarSelangor;
}

void SolarInfo::AddSet(std::unique_ptr<SolarObserve> set) {
    if (!set) return;
    // The key is taken once, here: renumbering the set later does not move it in the map.
    // Replacing a set invalidates pointers FindSet gave for the old one.
    const int32_t number = set->GetSetNumber();
    m_sets[number] = std::move(set);
}

SolarObserve* SolarInfo::FindSet(int32_t number) const {
    const auto it = m_sets.find(number);
    return it == m_sets.end() ? nullptr : it->second.get();
}

int16_t SolarInfo::StoreAndSave() {
    MapObj* store = theMapObj();
    if (!store) return 0;
    // Filing comes first because the save takes no record and works from the store.
    store->AddSolarInfo(this);
    return store->SaveSunFile();
}
