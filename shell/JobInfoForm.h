#pragma once
// What the Job Information and "Tarikh" dialogs decide, without the windows:
// the region texts and state lists, reading the code list, the district and
// place lists built from it, the checks of "&Done" and of the date parts.
// No Qt here.

#include <cstdint>
#include <string>
#include <vector>

// Labels of the survey file, land office file and sheet edits.
struct JobInfoRegionTexts {
    const char* m_surveyFile = "";
    const char* m_landOfficeFile = "";
    const char* m_sheet = "";
};
JobInfoRegionTexts RegionTextsFor(int regionMode);

// The state entries as the state box shows them (upper case), in order.
std::vector<std::string> StateEntriesFor(int regionMode);

// The sheet-type entries, codes 0..3.
extern const char* const kSheetTypeNames[4];
// The unit entries, codes 0..3.
extern const char* const kUnitNames[4];

// The code list's text split into lines: a trailing "\r" dropped, lines
// over 99 characters split, blanks trimmed at both ends, empty lines
// skipped, file order kept. A line whose code (its first six characters,
// or those before the first "|") holds a character that is no digit is
// left out and named in `faults` ("line 3 \"01O745|...\"").
std::vector<std::string> SplitCodeList(const std::string& text,
                                       std::vector<std::string>* faults = nullptr);

// Field `index` (0-based) of a code-list line: the text between the
// separators, the last one running to the line's end; empty when missing.
std::string CodeListField(const std::string& line, int index);

// Whether a two-character place code belongs to an area type (0 town,
// 1 mukim, 2 small town), compared as text: "40".."69" a town, below a
// mukim, above a small town.
bool PlaceCodeInArea(const std::string& code, int areaType);

// The district entries ("dd NAME") of every line of state `stateCode`
// (two characters), each text once, in list order.
std::vector<std::string> DistrictEntries(const std::vector<std::string>& lines, const std::string& stateCode);
// The place entries ("pp NAME") of every line whose first four characters
// are `key` and whose place code belongs to `areaType`, each text once.
std::vector<std::string> PlaceEntries(const std::vector<std::string>& lines, const std::string& key, int areaType);

// The text "%02d NAME" an entry of a stored code and name begins with.
std::string CodedEntryText(int code, const std::string& name);
// The first entry beginning with `prefix`, ASCII case ignored; -1 when none.
int FindEntryByPrefix(const std::vector<std::string>& entries, const std::string& prefix);

// A district or place as "&Done" reads its text: upper-cased, the name from
// the fourth character (empty when shorter), the code from the whole text
// when it is one character long, else from its first two characters.
struct CodedChoice {
    int16_t m_code = 0;
    std::string m_name;
};
CodedChoice ReadCodedChoice(const std::string& text);

// ASCII upper case and blank trimming, as the dialogs use them.
std::string UpperAscii(std::string text);
std::string TrimBlanks(const std::string& text);

// A message of the dialogs; an empty caption means the application's title.
struct FormMessage {
    std::string m_text;
    std::string m_caption;
};

// What "&Done" reads of the place: the state entry (empty when none is
// selected), the district and place texts (selected or typed) and the
// section edit.
struct JobPlaceInput {
    std::string m_state;
    std::string m_district;
    std::string m_place;
    std::string m_section;
};
struct JobPlace {
    int16_t m_stateCode = 0;
    std::string m_stateName;
    CodedChoice m_district;
    CodedChoice m_place;
    std::string m_section;
    int16_t m_sectionCode = 0;
};
// False with the first failure's message (the dialog stays open); on
// failure `place` holds what was read before the failing check.
bool CheckJobPlace(const JobPlaceInput& input, JobPlace& place, FormMessage& message);

extern const char* const kSurveyorNameTooLong;
constexpr size_t kSurveyorNameMax = 35;

// The survey file number as typed: false with a warning when one of its
// numbers is longer than the submission files' column for it (the dialog
// stays open).
bool CheckSurveyFileNumber(const std::string& text, FormMessage& message);

// The code list's missing-file message for `path`.
FormMessage MissingCodeListMessage(const std::string& path);
// The lines of the code list at `path` that were left out, named.
FormMessage CodeListFaultMessage(const std::string& path, const std::vector<std::string>& faults);
extern const char* const kCodeMaintenanceInfo;

// Stages of a date part.
enum DateStage : int { kDateDay = 1, kDateMonth = 2, kDateYear = 3 };
// The number a date edit holds, when it is a valid part of its stage: day
// 1..31, month 1..12, year 1951 to `currentYear`. The whole edit is the
// number (digits only, blanks around them aside): "3x" is no month.
bool ReadDatePart(const std::string& text, DateStage stage, int currentYear, int16_t& value);
// What the dates dialog says of an edit that holds no part of a date, or a
// date the calendar lacks (caption "Warning").
inline constexpr const char* kInvalidDatePart = "Invalid Date !";
// The current year of the platform clock.
int CurrentClockYear();

class JobInfo;
class Workspace;

// The particulars the dialog edits, copied from `work` into `target`:
// place names and codes, sheet, file references, class, unit, people,
// dates, office name (also the workspace's, so later new jobs start with
// it), the five volumes, sheet type and area type. Nothing else.
void ApplyJobInfoValues(const JobInfo& work, JobInfo& target, Workspace& workspace);

// The distance decimals a class button sets at once: 3, 2, 1.
int16_t ClassDistanceDecimals(int surveyClass);

// The code list the dialog reads: the user's copy beside the settings when
// it exists, else the install folder's (each found ignoring case); the
// install folder's path when neither exists.
std::string CodeListPath();

// "&Code Maintenance": makes the user's copy of the code list from the
// install folder's when there is none, backs it up to codec.bak beside it,
// shows the Info text and starts the text editor on it (not waited for;
// an editor that cannot start, or fails, is named with the file's path).
// False, with the missing-list message, when there is
// no list at all.
bool RunCodeMaintenance();
