/*
 * Saves and loads the particulars of a survey job and keeps the counters that number its lines and
 * definitions. Serialize writes the current layout in one fixed order and reads it back in that
 * order, using the workspace's version read to pass over fields an older file lacks. The methods
 * that take a definition kind find their counter through DefinitionCounter, so they agree on which
 * kinds have one. The date setters go through CopyDate, which reports a job change when the date
 * differs.
 */
#include "model/JobInfo.h"

#include <algorithm>
#include <cstdint>

#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(JobInfo, CObject, 1)

namespace {

// Job-file versions at which the record gained fields.
constexpr uint8_t kVersionSheetType = 13;         // sheet type; before, a sheet description
constexpr uint8_t kVersionDistanceDecimals = 19;  // distance decimals
constexpr uint8_t kVersionSectionText = 26;       // section text kept as stored from here on
constexpr uint8_t kVersionAreaDecimals = 27;
constexpr uint8_t kVersionOfficeName = 30;

// Files before version 13 kept a description of the sheet where the number
// is now; the kind of sheet is taken from its words, the last match winning.
uint8_t SheetTypeFromDescription(const std::string& text, uint8_t sheetType) {
    // The searches are case-sensitive and run one after another without else: "LEMBAR PETA" ends
    // as kSheetLembarPiawai, and text with none of the words keeps the sheet type passed in.
    if (text.find("PETA") != std::string::npos) sheetType = kSheetPetaKadaster;
    if (text.find("LEMBAR") != std::string::npos) sheetType = kSheetLembarPiawai;
    if (text.find("SYIT") != std::string::npos) sheetType = kSheetSyitPiawai;
    return sheetType;
}

}  // namespace

JobInfo::JobInfo() : m_officeName(theWorkspace().GetOfficeName()) {}

void JobInfo::CopyDate(SurveyDate& to, const SurveyDate& from) {
    // The comparison has to come before the copies, which make both dates equal. Setting the same
    // date again bumps nothing here.
    if (to.m_day != from.m_day || to.m_month != from.m_month || to.m_year != from.m_year)
        JobChanges::Bump();
    to.m_day = from.m_day;
    to.m_month = from.m_month;
    to.m_year = from.m_year;
}

void JobInfo::GetSurveyClassName(std::string& out) const {
    switch (m_surveyClass) {
        case kSurveyClassFirst:
            out = "SATU";
            break;
        case kSurveyClassSecond:
            out = "DUA";
            break;
        case kSurveyClassThird:
            out = "TIGA";
            break;
        default:
            out = "    ";
            break;
    }
}

// Counts first and answers after, so a counter of 0 gives 1, and 2147483647 is followed by
// -2147483648.
int32_t JobInfo::NextLineNumber() {
    // Wraps like the 32-bit counter it is, without signed overflow.
    m_lineCounter = static_cast<int32_t>(static_cast<uint32_t>(m_lineCounter.Get()) + 1u);
    return m_lineCounter;
}

// Written once for const and non-const jobs: decltype makes the pointer const when Self is const.
// Every counter returned must therefore have the type of m_blockCounter.
template <typename Self>
auto JobInfo::DefinitionCounter(Self& self, int16_t kind) -> decltype(&self.m_blockCounter) {
    switch (kind) {
        case kKindBlock:
            return &self.m_blockCounter;
        case kKindTraverse:
            return &self.m_traverseCounter;
        case kKindDirectLine:
        case kKindGeneratedDirectLine:
            return &self.m_directLineCounter;
        case kKindConnectionLine:
            return &self.m_connectionCounter;
        case kKindCoordConnection:
            return &self.m_coordConnectionCounter;
        case kKindMeanLine:
            return &self.m_meanLineCounter;
        default:
            return nullptr;
    }
}

uint16_t JobInfo::GetDefinitionCounter(int16_t kind) const {
    const Saved<uint16_t>* counter = DefinitionCounter(*this, kind);
    // A 0 can mean a counter still at 0 or a kind without one; the caller cannot tell them apart.
    return counter ? counter->Get() : 0;
}

void JobInfo::SetDefinitionCounter(int16_t kind, uint16_t value) {
    if (Saved<uint16_t>* counter = DefinitionCounter(*this, kind)) *counter = value;
}

void JobInfo::StoreDefinitionNumber(int16_t kind, int32_t number) {
    // Nothing numbers mean lines by this counter; it is only reset.
    if (kind == kKindMeanLine) return;
    // With the counter at 12, number 15 sets it to 15, 12 leaves it at 12 and 5 moves it to 13.
    // Number 70000 sets it to 65535, where later calls leave it.
    Saved<uint16_t>* counter = DefinitionCounter(*this, kind);
    if (!counter) return;
    // The file keeps the counter in 16 bits: a larger id holds it at its
    // top rather than wrapping it to a low, taken number (the next id a
    // form proposes also looks at the ids held).
    if (number >= *counter)
        *counter = static_cast<uint16_t>(std::min<int32_t>(number, UINT16_MAX));
    else if (*counter < UINT16_MAX)
        ++*counter;
}

void JobInfo::Serialize(Archive& ar) {
    CObject::Serialize(ar);
    // Fields are told apart by position alone, so a change to this list needs the same change in
    // the reading half, under a version test for files already written.
    if (ar.IsStoring()) {
        m_approvedDate.Serialize(ar);
        m_computedDate.Serialize(ar);
        m_checkedDate.Serialize(ar);
        m_completionDate.Serialize(ar);
        // No count is written: kCalVolCount fixes the number of volumes, and changing it would
        // shift every later field of existing files.
        for (CalVol& volume : m_calVols) volume.Serialize(ar);
        ar.WriteByte(m_areaType);
        ar.WriteString(m_stateName);
        ar.WriteString(m_district);
        ar.WriteString(m_mukim);
        ar.WriteString(m_section);
        ar.WriteString(m_surveyFileRef);
        ar.WriteString(m_landOfficeFileRef);
        // Signed values travel as unsigned 16-bit words and are cast back on reading, so -1 is
        // stored as 65535 and returns as -1.
        ar.WriteWord(static_cast<uint16_t>(m_surveyClass));
        ar.WriteByte(m_distanceUnit);
        ar.WriteString(m_surveyedBy);
        ar.WriteString(m_computedBy);
        ar.WriteString(m_checkedBy);
        ar.WriteString(m_approvedBy);
        ar.WriteWord(static_cast<uint16_t>(m_stateCode));
        ar.WriteWord(static_cast<uint16_t>(m_districtCode));
        ar.WriteWord(static_cast<uint16_t>(m_mukimCode));
        ar.WriteWord(static_cast<uint16_t>(m_sectionCode));
        ar.WriteByte(m_lineFlag);
        ar.WriteLong(m_lineCounter);
        ar.WriteWord(m_blockCounter);
        ar.WriteWord(m_traverseCounter);
        ar.WriteWord(m_directLineCounter);
        ar.WriteWord(m_connectionCounter);
        ar.WriteWord(m_coordConnectionCounter);
        ar.WriteWord(m_meanLineCounter);
        ar.WriteWord(m_graphicCounter);
        ar.WriteString(m_standardSheet);
        ar.WriteByte(m_sheetType);
        ar.WriteWord(static_cast<uint16_t>(m_distanceDecimals));
        ar.WriteWord(static_cast<uint16_t>(m_areaDecimals));
        ar.WriteString(m_officeName);
        return;
    }

    const uint8_t version = theWorkspace().GetVersionRead();
    m_approvedDate.Serialize(ar);
    m_computedDate.Serialize(ar);
    m_checkedDate.Serialize(ar);
    m_completionDate.Serialize(ar);
    for (CalVol& volume : m_calVols) volume.Serialize(ar);
    m_areaType = ar.ReadByte();
    m_stateName = ar.ReadString();
    m_district = ar.ReadString();
    m_mukim = ar.ReadString();
    m_section = ar.ReadString();
    m_surveyFileRef = ar.ReadString();
    m_landOfficeFileRef = ar.ReadString();
    m_surveyClass = static_cast<int16_t>(ar.ReadWord());
    m_distanceUnit = ar.ReadByte();
    m_surveyedBy = ar.ReadString();
    m_computedBy = ar.ReadString();
    m_checkedBy = ar.ReadString();
    m_approvedBy = ar.ReadString();
    m_stateCode = static_cast<int16_t>(ar.ReadWord());
    m_districtCode = static_cast<int16_t>(ar.ReadWord());
    m_mukimCode = static_cast<int16_t>(ar.ReadWord());
    m_sectionCode = static_cast<int16_t>(ar.ReadWord());
    m_lineFlag = ar.ReadByte();
    m_lineCounter = ar.ReadLong();
    m_blockCounter = ar.ReadWord();
    m_traverseCounter = ar.ReadWord();
    m_directLineCounter = ar.ReadWord();
    m_connectionCounter = ar.ReadWord();
    m_coordConnectionCounter = ar.ReadWord();
    m_meanLineCounter = ar.ReadWord();
    m_graphicCounter = ar.ReadWord();
    m_standardSheet = ar.ReadString();

    // Fields the file does not hold keep the values of new particulars.
    const JobInfo defaults;
    // An older file has no sheet type byte, and reading one would take a byte of whatever follows.
    // Its string is a description, so it is cleared once the type is taken from it.
    if (version < kVersionSheetType) {
        m_sheetType = SheetTypeFromDescription(m_standardSheet, defaults.m_sheetType);
        m_standardSheet.clear();
    } else {
        m_sheetType = ar.ReadByte();
    }
    if (version >= kVersionDistanceDecimals) {
        m_distanceDecimals = static_cast<int16_t>(ar.ReadWord());
        // Versions 19 to 25 replace the section string read above with the code in at least three
        // digits: 7 becomes "007". The cast to uint16_t makes a code held as -1 print as 65535.
        if (version < kVersionSectionText)
            m_section = Format("%03d", static_cast<int>(static_cast<uint16_t>(m_sectionCode)));
    } else {
        m_distanceDecimals = defaults.m_distanceDecimals;
    }
    // The conditional reads the word only when the file has it; a version 26 file takes nothing
    // from the archive here and gets area decimals 0.
    m_areaDecimals = version >= kVersionAreaDecimals ? static_cast<int16_t>(ar.ReadWord())
                                                     : defaults.m_areaDecimals.Get();
    // Before version 30 this is the office name the workspace holds at loading, since defaults is
    // constructed during the read.
    m_officeName = version >= kVersionOfficeName ? ar.ReadString() : defaults.m_officeName.Get();
}
