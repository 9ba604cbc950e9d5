/*
 * Holds the rules behind the job particulars dialogs, free of widgets: reading the code list,
 * offering entries from it, checking what was entered and copying the result into the job. The
 * lines of SplitCodeList are searched by the digits at their start, and CheckJobPlace later takes
 * the chosen entries apart again. Both directions rely on one form of entry: two digits, a blank
 * and the name. Code maintenance works on the user's copy of the list, which CodeListPath prefers
 * to the installed one.
 */
#include "shell/JobInfoForm.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unordered_set>

#include "model/JobInfo.h"
#include "model/TokenReader.h"
#include "model/Workspace.h"
#include "output/ReportViewers.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "varlo/VarloColumns.h"

// The position in this table is what the dialog stores as the sheet type, so another order would
// change the meaning of types already stored. The same holds for the units below.
const char* const kSheetTypeNames[4] = {"PETA KADASTER", "LEMBAR PIAWAI", "SYIT PIAWAI", "SYIT RSO"};
const char* const kUnitNames[4] = {"Metre", "Feet", "Link", "Chain"};
const char* const kSurveyorNameTooLong = "Surveyer name cannot more than 35 characters !";
const char* const kCodeMaintenanceInfo =
    "You are about to make some changes to the Codec.Txt. The System will backup the orginal copy to Codec.Bak";

JobInfoRegionTexts RegionTextsFor(int regionMode) {
    switch (regionMode) {
    case 21:
        return {"Surveyed Paper No.", "Title .", "Standard Sheet No."};
    case 22:
        return {"Rujukan", "File Pejabat Tanah", "Syit RSO"};
    case 23:
        return {"File Pejabat Ukur", "File Pejabat Tanah", "Syit Piawai"};
    default:
        return {};
    }
}

// Changes a to z only; the bytes of other characters pass through, whatever the locale.
std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string TrimBlanks(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Callers cut these entries at fixed positions, the code from 0 and the name from 3, so a new one
// needs two digits and a single blank.
std::vector<std::string> StateEntriesFor(int regionMode) {
    if (regionMode == 21) return {"21 SABAH"};
    if (regionMode == 22) return {"22 BRUNEI"};
    static const char* const kStates[] = {
        "01 Johor", "02 Kedah", "03 Kelantan", "04 Melaka", "05 Negeri Sembilan", "06 Pahang",
        "08 Perak", "09 Perlis", "07 Pulau Pinang", "10 Selangor", "11 Terengganu",
        "14 Wilayah Persekutuan Kuala Lumpur", "16 Wilayah Persekutuan Putra Jaya", "20 Labuan", "21 Sabah"};
    std::vector<std::string> entries;
    for (const char* state : kStates) entries.push_back(UpperAscii(state));
    return entries;
}

namespace {

// Whether the code at the start of a code-list line (state, district and
// place, two digits each, up to the first "|") holds only digits.
bool CodeIsNumber(const std::string& line) {
    // Without a bar, find answers the largest size_t and min falls back to 6. For "0105|X" only
    // the four digits are tested, and an empty line passes.
    const size_t end = std::min<size_t>(6, line.find('|'));
    for (size_t i = 0; i < end && i < line.size(); ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return true;
}

}  // namespace

std::vector<std::string> SplitCodeList(const std::string& text, std::vector<std::string>* faults) {
    // The list was read in pieces of at most 99 characters; a longer line
    // goes on as a line of its own.
    constexpr size_t kPiece = 99;
    std::vector<std::string> lines;
    size_t start = 0;
    size_t number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text; start then goes past the
        // size and ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Blank and refused lines count too, so the number is the line's place in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A code that is no number would put the place under a code no
        // one can choose: the line is named and left out.
        if (const std::string first = TrimBlanks(line.substr(0, kPiece)); !CodeIsNumber(first)) {
            if (faults) faults->push_back(Format("line %zu \"%s\"", number, first.c_str()));
            start = end + 1;
            continue;
        }
        // A line of 150 characters gives pieces of 99 and 51, each trimmed, and blank pieces are
        // dropped. Only the first piece has had its code tested.
        for (size_t at = 0; at < line.size() || at == 0; at += kPiece) {
            const std::string piece = TrimBlanks(line.substr(at, kPiece));
            if (!piece.empty()) lines.push_back(piece);
            if (line.empty()) break;
        }
        start = end + 1;
    }
    return lines;
}

// Fields count from 0, the code being the first: in "010541|A|B|C" field 2 is B, and field 3 is C,
// which runs to the end of the line. A field past the last bar is empty.
std::string CodeListField(const std::string& line, int index) {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t bar = line.find('|', start);
        if (bar == std::string::npos) return {};
        start = bar + 1;
    }
    const size_t end = line.find('|', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Codes compare as text, which agrees with their order as numbers because both sides have two
// digits. Type 0 takes 40 to 69, type 1 the codes below and type 2 those above; another type
// matches nothing.
bool PlaceCodeInArea(const std::string& code, int areaType) {
    const bool town = code >= "40" && code <= "69";
    switch (areaType) {
    case 0:
        return town;
    case 1:
        return code < "40";
    case 2:
        return code > "69";
    default:
        return false;
    }
}

namespace {

// The set only tells whether an entry is new; the vector keeps the order of first appearance. The
// insert copies the entry, so it can still be moved afterwards.
void AddOnce(std::vector<std::string>& entries, std::unordered_set<std::string>& seen, std::string entry) {
    if (seen.insert(entry).second) entries.push_back(std::move(entry));
}

}  // namespace

// For state 01 the lines "010541|A|B|C" and "010542|A|B|D" both give "05 B", which is listed once.
// The state code must have exactly two characters, or no line matches.
std::vector<std::string> DistrictEntries(const std::vector<std::string>& lines, const std::string& stateCode) {
    std::vector<std::string> entries;
    std::unordered_set<std::string> seen;
    for (const std::string& line : lines) {
        if (line.size() < 4 || line.compare(0, 2, stateCode) != 0) continue;
        AddOnce(entries, seen, line.substr(2, 2) + " " + CodeListField(line, 2));
    }
    return entries;
}

// With key 0105 and area type 0 the line "010541|A|B|C" gives "41 C"; type 1 passes over it, as 41
// is not below 40. Lines under six characters have no full code and are skipped.
std::vector<std::string> PlaceEntries(const std::vector<std::string>& lines, const std::string& key, int areaType) {
    std::vector<std::string> entries;
    std::unordered_set<std::string> seen;
    for (const std::string& line : lines) {
        if (line.size() < 6 || line.compare(0, 4, key) != 0) continue;
        const std::string code = line.substr(4, 2);
        if (!PlaceCodeInArea(code, areaType)) continue;
        AddOnce(entries, seen, code + " " + CodeListField(line, 3));
    }
    return entries;
}

// Builds the same form as the list entries, so that FindEntryByPrefix can find it there: 5 and "X"
// give "05 X".
std::string CodedEntryText(int code, const std::string& name) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d ", code);
    return number + name;
}

int FindEntryByPrefix(const std::vector<std::string>& entries, const std::string& prefix) {
    const std::string wanted = UpperAscii(prefix);
    // The first match wins. A code without a name, such as "05 ", finds the first entry with that
    // code, and an empty prefix matches the first entry of all.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].size() >= wanted.size() && UpperAscii(entries[i]).compare(0, wanted.size(), wanted) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// The number at the start of `text`, as atoi reads it.
int16_t LeadingNumber(const std::string& text) {
    // Reading stops at the first character that is no digit, and text without a number gives 0.
    // The limit on value ends a long run of digits before the int can overflow.
    int value = 0;
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value < 100000) value = value * 10 + (text[at++] - '0');
    return static_cast<int16_t>(negative ? -value : value);
}

}  // namespace

CodedChoice ReadCodedChoice(const std::string& text) {
    const std::string upper = UpperAscii(text);
    CodedChoice choice;
    // The text "05 X" gives code 5 and name X. With fewer than four characters there is no room
    // for a name, so only the code is read.
    choice.m_name = upper.size() < 4 ? std::string() : upper.substr(3);
    choice.m_code = LeadingNumber(upper.size() == 1 ? upper : upper.substr(0, 2));
    return choice;
}

// Goes from the state down to the section and stops at the first fault. The place is filled along
// the way, so it is complete only when the answer is true.
bool CheckJobPlace(const JobPlaceInput& input, JobPlace& place, FormMessage& message) {
    if (input.m_state.empty()) {
        message = {"Which State !", "Warning"};
        return false;
    }
    const std::string state = UpperAscii(input.m_state);
    place.m_stateCode = LeadingNumber(state.substr(0, 2));
    place.m_stateName = state.size() < 4 ? std::string() : state.substr(3);
    if (input.m_district.empty()) {
        message = {"Which District !", "Warning"};
        return false;
    }
    place.m_district = ReadCodedChoice(input.m_district);
    if (input.m_place.empty()) {
        message = {"Which Town ?", "Warning"};
        return false;
    }
    place.m_place = ReadCodedChoice(input.m_place);
    if (input.m_section.empty()) {
        message = {"Which Section !", "Warning"};
        return false;
    }
    // Trimmed before the length is tested: " 012 " becomes "012" and passes, with section code 12.
    // A section of blanks gets past the empty test above and is refused for its length.
    place.m_section = TrimBlanks(UpperAscii(input.m_section));
    place.m_sectionCode = LeadingNumber(place.m_section);
    if (place.m_section.size() != 3) {
        message = {"Invalid Section Code ! Must Be 3 Characters !", ""};
        return false;
    }
    return true;
}

FormMessage MissingCodeListMessage(const std::string& path) {
    return {path + " Not Found !\nPlease copy the file !", "Error"};
}

FormMessage CodeListFaultMessage(const std::string& path, const std::vector<std::string>& faults) {
    // The first are named; a list of many is summed up after them.
    constexpr size_t kNamed = 10;
    std::string text = "The code list " + path +
                       " holds lines whose code is no number; their places are left out:";
    for (size_t i = 0; i < faults.size() && i < kNamed; ++i) text += "\n" + faults[i];
    // Twelve faults give ten named lines and then "and 2 more".
    if (faults.size() > kNamed) text += Format("\nand %zu more", faults.size() - kNamed);
    return {text, "Warning"};
}

// Tests one part by itself, so day 31 passes whatever the month; CJobDateDlg::OnOk tests the whole
// date. The value is written only on success.
bool ReadDatePart(const std::string& text, DateStage stage, int currentYear, int16_t& value) {
    int number = 0;
    if (!ReadTypedWholeNumber(text, 9999, number)) return false;
    int low = 1;
    int high = 31;
    if (stage == kDateMonth) high = 12;
    if (stage == kDateYear) {
        low = 1951;
        high = currentYear;
    }
    if (number < low || number > high) return false;
    value = static_cast<int16_t>(number);
    return true;
}

// The system clock counts in UTC, so around New Year the answer can differ from the local year.
int CurrentClockYear() {
    const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    return static_cast<int>(today.year());
}

// Copies field by field, not the whole object. The distance decimals are not among the fields,
// because the class buttons set them in the live particulars and the dialog's copy still holds the
// earlier ones.
void ApplyJobInfoValues(const JobInfo& work, JobInfo& target, Workspace& workspace) {
    target.SetStateName(work.GetStateName());
    target.SetDistrict(work.GetDistrict());
    target.SetMukim(work.GetMukim());
    target.SetSection(work.GetSection());
    target.SetStateCode(work.GetStateCode());
    target.SetDistrictCode(work.GetDistrictCode());
    target.SetMukimCode(work.GetMukimCode());
    target.SetSectionCode(work.GetSectionCode());
    target.SetStandardSheet(work.GetStandardSheet());
    target.SetSurveyFileRef(work.GetSurveyFileRef());
    target.SetLandOfficeFileRef(work.GetLandOfficeFileRef());
    target.SetSurveyClass(work.GetSurveyClass());
    target.SetDistanceUnit(work.GetDistanceUnit());
    target.SetSurveyedBy(work.GetSurveyedBy());
    target.SetComputedBy(work.GetComputedBy());
    target.SetCheckedBy(work.GetCheckedBy());
    target.SetApprovedBy(work.GetApprovedBy());
    target.SetApprovedDate(work.GetApprovedDate());
    target.SetCheckedDate(work.GetCheckedDate());
    target.SetComputedDate(work.GetComputedDate());
    target.SetCompletionDate(work.GetCompletionDate());
    target.SetOfficeName(work.GetOfficeName());
    workspace.SetOfficeName(work.GetOfficeName());
    for (int slot = 0; slot < JobInfo::kCalVolCount; ++slot) target.GetCalVol(slot) = work.GetCalVol(slot);
    target.SetSheetType(work.GetSheetType());
    target.SetAreaType(work.GetAreaType());
}

// Class 3 gives one decimal and class 2 gives two; class 1 and any other value give three.
int16_t ClassDistanceDecimals(int surveyClass) {
    return static_cast<int16_t>(surveyClass == 3 ? 1 : surveyClass == 2 ? 2 : 3);
}

std::string CodeListPath() {
    const Paths& paths = ThePaths();
    // With neither the user's nor the installed list found, the installed path is answered all the
    // same, so that the message about the missing file can name it.
    if (auto user = FindFile(paths.ConfigDir(), "codec.txt")) return user->string();
    const std::filesystem::path install = paths.MapWindowsPath("c:\\program files\\vlxwin32\\codec.txt");
    if (auto found = FindFile(install.parent_path(), "codec.txt")) return found->string();
    return install.string();
}

// Without a user's copy one is first made from the installed list, which itself is never opened
// for changes here.
bool RunCodeMaintenance() {
    namespace fs = std::filesystem;
    const Paths& paths = ThePaths();
    fs::path user = paths.ConfigDir() / "codec.txt";
    if (auto found = FindFile(paths.ConfigDir(), "codec.txt")) {
        user = *found;
    } else {
        const fs::path install = paths.MapWindowsPath("c:\\program files\\vlxwin32\\codec.txt");
        const auto source = FindFile(install.parent_path(), "codec.txt");
        std::error_code error;
        fs::create_directories(paths.ConfigDir(), error);
        // A folder that could not be created shows up here as a failed copy, so its error code is
        // not tested separately.
        if (!source || !CopyFile(*source, user, true)) {
            const FormMessage missing = MissingCodeListMessage(install.string());
            Messages().MessageBox(missing.m_text, missing.m_caption, MsgButtons::Ok, MsgIcon::None);
            return false;
        }
    }
    // The backup is announced only once it is there.
    const fs::path backup = user.parent_path() / "codec.bak";
    std::string error;
    // Without a backup there would be no way back from a bad change, so the list is not opened.
    if (!CopyFile(user, backup, true, &error)) {
        Messages().MessageBox(Format("The backup copy %s of the code list could not be written !\n%s\nThe "
                                     "code list has not been opened for changes.",
                                     PathText(backup).c_str(), error.c_str()),
                              "Warning", MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    Messages().MessageBox(kCodeMaintenanceInfo, "Info", MsgButtons::Ok, MsgIcon::None);
    // An editor that cannot start is named with the file, as every viewer is.
    ShowTextFile(user.string());
    // True tells the dialog that the list may have changed and has to be read again.
    return true;
}

// An empty fault means that the number is accepted; message is then left as it was.
bool CheckSurveyFileNumber(const std::string& text, FormMessage& message) {
    const std::string fault = SurveyFileNumberFault(text);
    if (fault.empty()) return true;
    message = {fault, "Warning"};
    return false;
}
