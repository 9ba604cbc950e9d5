#pragma once
// Particulars of one survey job: where the land lies, file references and
// standard sheet, class of survey and distance unit, the people and dates,
// the office, the computation volumes with the volume and page the main
// sheet continues at, the counters that number new lines, definitions and
// drawings, and the decimal places of distances and areas. The first object
// of the job file; the workspace owns the open job's one.

#include <array>
#include <cstdint>
#include <string>

#include "model/CalVol.h"
#include "model/JobGeneration.h"
#include "model/SurveyDate.h"
#include "platform/Object.h"

// Classes of survey. A job outside 1..3 (0 included) is treated like the
// "any other class" row of each rule that reads it.
enum SurveyClass : int16_t {
    kSurveyClassFirst = 1,
    kSurveyClassSecond = 2,
    kSurveyClassThird = 3,
};

// Kind of place below the district.
enum AreaType : uint8_t {
    kAreaTown = 0,  // bandar
    kAreaMukim = 1,
    kAreaSmallTown = 2,  // pekan
};

// Kind of map sheet.
enum SheetType : uint8_t {
    kSheetPetaKadaster = 0,
    kSheetLembarPiawai = 1,
    kSheetSyitPiawai = 2,
    kSheetSyitRso = 3,
};

// Unit of field distances.
enum DistanceUnit : uint8_t {
    kDistanceMetre = 0,
    kDistanceFeet = 1,
    kDistanceLink = 2,
    kDistanceChain = 3,
};

// Kinds of survey definitions that carry a numbering counter.
enum DefinitionKind : int16_t {
    kKindMeanLine = 9,
    kKindBlock = 200,
    kKindLot = 210,
    kKindTraverse = 220,
    kKindDirectLine = 230,
    kKindGeneratedDirectLine = 231,
    kKindConnectionLine = 250,
    kKindCoordConnection = 260,
    kKindBaseRoute = 300,
};

class JobInfo : public CObject {
    DECLARE_SERIAL(JobInfo)
public:
    static constexpr int kCalVolCount = 5;

    // Every default; the office name is the workspace's at this moment.
    JobInfo();
    JobInfo(const JobInfo&) = default;
    JobInfo& operator=(const JobInfo&) = default;

    // The record; reading branches on the workspace's version read.
    void Serialize(Archive& ar) override;

    // Place names and codes.
    const std::string& GetStateName() const { return m_stateName; }
    void SetStateName(const std::string& name) { m_stateName = name; }
    const std::string& GetDistrict() const { return m_district; }
    void SetDistrict(const std::string& name) { m_district = name; }
    const std::string& GetMukim() const { return m_mukim; }
    void SetMukim(const std::string& name) { m_mukim = name; }
    const std::string& GetSection() const { return m_section; }
    void SetSection(const std::string& section) { m_section = section; }
    int16_t GetStateCode() const { return m_stateCode; }
    void SetStateCode(int16_t code) { m_stateCode = code; }
    int16_t GetDistrictCode() const { return m_districtCode; }
    void SetDistrictCode(int16_t code) { m_districtCode = code; }
    int16_t GetMukimCode() const { return m_mukimCode; }
    void SetMukimCode(int16_t code) { m_mukimCode = code; }
    int16_t GetSectionCode() const { return m_sectionCode; }
    void SetSectionCode(int16_t code) { m_sectionCode = code; }
    uint8_t GetAreaType() const { return m_areaType; }
    void SetAreaType(uint8_t type) { m_areaType = type; }

    // File references and the standard sheet.
    const std::string& GetSurveyFileRef() const { return m_surveyFileRef; }
    void SetSurveyFileRef(const std::string& ref) { m_surveyFileRef = ref; }
    const std::string& GetLandOfficeFileRef() const { return m_landOfficeFileRef; }
    void SetLandOfficeFileRef(const std::string& ref) { m_landOfficeFileRef = ref; }
    const std::string& GetStandardSheet() const { return m_standardSheet; }
    void SetStandardSheet(const std::string& sheet) { m_standardSheet = sheet; }
    uint8_t GetSheetType() const { return m_sheetType; }
    void SetSheetType(uint8_t type) { m_sheetType = type; }

    int16_t GetSurveyClass() const { return m_surveyClass; }
    void SetSurveyClass(int16_t surveyClass) { m_surveyClass = surveyClass; }
    // The class as a word: "SATU", "DUA", "TIGA", else four blanks.
    void GetSurveyClassName(std::string& out) const;

    uint8_t GetDistanceUnit() const { return m_distanceUnit; }
    void SetDistanceUnit(uint8_t unit) { m_distanceUnit = unit; }

    // People and office.
    const std::string& GetSurveyedBy() const { return m_surveyedBy; }
    void SetSurveyedBy(const std::string& name) { m_surveyedBy = name; }
    const std::string& GetComputedBy() const { return m_computedBy; }
    void SetComputedBy(const std::string& name) { m_computedBy = name; }
    const std::string& GetCheckedBy() const { return m_checkedBy; }
    void SetCheckedBy(const std::string& name) { m_checkedBy = name; }
    const std::string& GetApprovedBy() const { return m_approvedBy; }
    void SetApprovedBy(const std::string& name) { m_approvedBy = name; }
    const std::string& GetOfficeName() const { return m_officeName; }
    void SetOfficeName(const std::string& name) { m_officeName = name; }

    // Dates: the getters give the date object itself; the setters copy day,
    // month and year. A date handed out to be written to counts as a
    // change of the job.
    SurveyDate& GetApprovedDate() { return Changed(m_approvedDate); }
    const SurveyDate& GetApprovedDate() const { return m_approvedDate; }
    SurveyDate& GetComputedDate() { return Changed(m_computedDate); }
    const SurveyDate& GetComputedDate() const { return m_computedDate; }
    SurveyDate& GetCheckedDate() { return Changed(m_checkedDate); }
    const SurveyDate& GetCheckedDate() const { return m_checkedDate; }
    SurveyDate& GetCompletionDate() { return Changed(m_completionDate); }
    const SurveyDate& GetCompletionDate() const { return m_completionDate; }
    void SetApprovedDate(const SurveyDate& date) { CopyDate(m_approvedDate, date); }
    void SetComputedDate(const SurveyDate& date) { CopyDate(m_computedDate, date); }
    void SetCheckedDate(const SurveyDate& date) { CopyDate(m_checkedDate, date); }
    void SetCompletionDate(const SurveyDate& date) { CopyDate(m_completionDate, date); }

    // Computation volumes, slots 0..4, and where the main sheet continues.
    // A volume handed out is written to through its own saved fields.
    CalVol& GetCalVol(int slot) { return m_calVols.at(static_cast<size_t>(slot)); }
    const CalVol& GetCalVol(int slot) const { return m_calVols.at(static_cast<size_t>(slot)); }
    int32_t GetCurrentVolumeSlot() const { return m_currentVolumeSlot; }
    void SetCurrentVolumeSlot(int32_t slot) { m_currentVolumeSlot = slot; }
    int16_t GetCurrentVolume() const { return m_currentVolume; }
    void SetCurrentVolume(int16_t volume) { m_currentVolume = volume; }
    int16_t GetCurrentPage() const { return m_currentPage; }
    void SetCurrentPage(int16_t page) { m_currentPage = page; }

    // Lines: the last number given, and the next one.
    int32_t GetLastLineNumber() const { return m_lineCounter; }
    void SetLastLineNumber(int32_t number) { m_lineCounter = number; }
    int32_t NextLineNumber();
    uint8_t GetLineFlag() const { return m_lineFlag; }
    void SetLineFlag(uint8_t flag) { m_lineFlag = flag; }

    // Definition and drawing counters: each Next adds 1 (16 bits, so 65535
    // is followed by 0) and answers the new value.
    uint16_t NextBlockNumber() { return ++m_blockCounter; }
    uint16_t NextTraverseNumber() { return ++m_traverseCounter; }
    uint16_t NextDirectLineNumber() { return ++m_directLineCounter; }
    uint16_t NextConnectionNumber() { return ++m_connectionCounter; }
    uint16_t NextCoordConnectionNumber() { return ++m_coordConnectionCounter; }
    uint16_t NextGraphicNumber() { return ++m_graphicCounter; }
    uint16_t GetGraphicCounter() const { return m_graphicCounter; }
    void SetGraphicCounter(uint16_t counter) { m_graphicCounter = counter; }

    // The counter of a definition kind: blocks, traverses, direct lines
    // (230 and 231), connection lines, coordinate connections and mean
    // lines; 0 for any other kind.
    uint16_t GetDefinitionCounter(int16_t kind) const;
    void SetDefinitionCounter(int16_t kind, uint16_t counter);
    // A definition numbered `number` of `kind` was stored: the counter
    // becomes the number when it is not below the counter, else the counter
    // advances by 1. Mean lines and kinds without a counter are left alone.
    void StoreDefinitionNumber(int16_t kind, int32_t number);

    // Decimal places of distances (0..3) and of areas: 0 chooses them from
    // the size of the area, 1..5 are fixed.
    int16_t GetDistanceDecimals() const { return m_distanceDecimals; }
    void SetDistanceDecimals(int16_t decimals) { m_distanceDecimals = decimals; }
    int16_t GetAreaDecimals() const { return m_areaDecimals; }
    void SetAreaDecimals(int16_t decimals) { m_areaDecimals = decimals; }

private:
    static void CopyDate(SurveyDate& to, const SurveyDate& from);
    static SurveyDate& Changed(SurveyDate& date) {
        JobChanges::Bump();
        return date;
    }
    // The counter member of a definition kind; null for a kind without one.
    template <typename Self>
    static auto DefinitionCounter(Self& self, int16_t kind) -> decltype(&self.m_blockCounter);

    Saved<uint8_t> m_areaType = kAreaMukim;
    Saved<std::string> m_stateName;
    Saved<std::string> m_district;
    Saved<std::string> m_mukim;
    Saved<std::string> m_section;
    Saved<std::string> m_surveyFileRef;
    Saved<std::string> m_landOfficeFileRef;
    Saved<int16_t> m_surveyClass = kSurveyClassFirst;
    Saved<uint8_t> m_distanceUnit = kDistanceMetre;
    Saved<std::string> m_surveyedBy;
    Saved<std::string> m_computedBy{"KOMPUTER"};
    Saved<std::string> m_checkedBy;
    Saved<std::string> m_approvedBy;
    Saved<uint8_t> m_sheetType = kSheetPetaKadaster;
    Saved<std::string> m_standardSheet;
    SurveyDate m_approvedDate;
    SurveyDate m_computedDate;
    SurveyDate m_checkedDate;
    SurveyDate m_completionDate;
    Saved<std::string> m_officeName;
    std::array<CalVol, kCalVolCount> m_calVols;
    Saved<int32_t> m_currentVolumeSlot = 0;
    Saved<int16_t> m_currentVolume = 0;
    Saved<int16_t> m_currentPage = 0;
    Saved<int16_t> m_stateCode = 0;
    Saved<int16_t> m_districtCode = 0;
    Saved<int16_t> m_mukimCode = 0;
    Saved<int16_t> m_sectionCode = 0;
    Saved<uint8_t> m_lineFlag = 0;
    Saved<int32_t> m_lineCounter = 0;
    Saved<uint16_t> m_blockCounter = 0;
    Saved<uint16_t> m_traverseCounter = 0;
    Saved<uint16_t> m_directLineCounter = 0;
    Saved<uint16_t> m_connectionCounter = 0;
    Saved<uint16_t> m_coordConnectionCounter = 0;
    Saved<uint16_t> m_meanLineCounter = 0;
    Saved<uint16_t> m_graphicCounter = 0;
    Saved<int16_t> m_distanceDecimals = 3;
    Saved<int16_t> m_areaDecimals = 0;
};
