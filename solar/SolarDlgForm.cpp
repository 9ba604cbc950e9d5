/*
 * Runs a dialog for entering and computing solar observations, kept apart from the window itself:
 * field texts live in a map by control id, and focus is a recorded control number. Typed text goes
 * through the checks, is saved to a SolarInfo record and its numbered SolarObserve sets, is
 * computed there, and is formatted back into the fields. The record is either one the store holds
 * or a new one the form owns until Done hands it over. Fields must be saved before a computation
 * or a move to another set, because both work from the record and then overwrite what is shown.
 */
#include "solar/SolarDlgForm.h"

#include <algorithm>
#include <iterator>

#include "model/BearingParser.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/TokenReader.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "solar/Almanac.h"
#include "solar/SolarAngles.h"
#include "solar/SolarArchive.h"
#include "solar/SolarInfo.h"
#include "solar/SolarObserve.h"
#include "solar/StateExtent.h"
#include "solar/SunForm.h"

using F = SolarDlgForm;

namespace {

// Indexed by the zero-based m_monthIndex, the same number SaveHeader passes to the record's date;
// JAN is 0.
const char* const kMonths[F::kMonthCount] = {"JAN", "FEB", "MAC", "APR", "MEI", "JUN",
                                             "JULAI", "OGOS", "SEPT", "OCT", "NOV", "DIS"};

// The state list entries the opening selects.
constexpr int kJohoreIndex = 0;
constexpr int kLabuanIndex = 12;
constexpr int kSabahIndex = 13;
constexpr int kBruneiIndex = 14;
// Vertical readings at or below this were not taken.
constexpr double kNoReading = 0.00001;
// Region mode 21's origin latitude before a computation.
const char* const kRegion21OriginLatitude = "4.1444";

// What the dialog's fields hold: at most `size` characters.
std::string Limited(const std::string& text, size_t size) { return text.substr(0, size); }

// Typed values, each through the one reader of its kind; a field left
// empty (or refused before it got here) reads 0.
double NumberOf(const std::string& text) {
    double value = 0.0;
    return ReadTypedNumber(text, value) ? value : 0.0;
}
int WholeOf(const std::string& text, int limit) {
    int value = 0;
    return ReadTypedWholeNumber(text, limit, value) ? value : 0;
}
double BearingOf(const std::string& text) {
    double value = 0.0;
    return ReadTypedBearing(text, value) ? value : 0.0;
}

// The widest day, year and page the fields take.
constexpr int kDayLimit = 31;
constexpr int kYearLimit = 9999;
constexpr int kPageLimit = 9999;
// Longest time text accepted. SaveSet keeps up to 8 characters of a time, so one that passed this
// check is never cut there.
constexpr size_t kTimeSize = 7;

// A time typed "hh.mm": hours 1 to 23, the first two decimals the minutes
// (9.5 is 9 h 50 min) below 60, and nothing else but zeros: no sign, no
// seconds.
bool ReadTypedTime(const std::string& text, int& hours, int& minutes) {
    std::string token;
    double value = 0.0;
    // The number reader serves only as a first gate; its value is not used, because hours and
    // minutes are taken from the digits of the token.
    if (text.size() > kTimeSize || !ReadTypedNumber(text, value) || !TypedFieldToken(text, token))
        return false;
    // Refuses forms a number reader may take but a time may not, such as a sign or an exponent.
    if (token.find_first_not_of("0123456789.") != std::string::npos) return false;
    const size_t point = token.find('.');
    const std::string whole = token.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : token.substr(point + 1);
    // ".30" has no hour digits and is refused, and so is an hour written with three digits, such
    // as "009".
    if (whole.empty() || whole.size() > 2) return false;
    // Digits after the second decimal may only be zeros: "9.3000" passes, "9.305" does not.
    if (decimals.size() > 2 && decimals.find_first_not_of('0', 2) != std::string::npos) return false;
    // Padding on the right makes a single decimal the tens of minutes: "9.5" gives "50", "9.05"
    // gives "05", and a bare "9" gives "00".
    const std::string mm = (decimals + "00").substr(0, 2);
    hours = WholeOf(whole, 99);
    minutes = (mm[0] - '0') * 10 + (mm[1] - '0');
    // "9.75" fails here with 75 minutes, and "0.30" fails because hour 0 is not accepted.
    return hours >= 1 && hours < 24 && minutes < 60;
}

// A packed angle as the fields show it, a second of 60 carried.
std::string PackedText(double packed) { return Format("%.4f", PackedDmsShown(packed)); }

bool Region21() { return theWorkspace().GetRegionMode() == kRegion21; }

// The state list's entry for the job's own state; -1 without particulars.
int JobStateIndex() {
    const JobInfo* job = theWorkspace().GetJobInfo();
    return job ? SolarStateListIndexOfJobState(job->GetStateCode()) : -1;
}

void Tell(const char* text, const char* caption) {
    Messages().MessageBox(text, caption, MsgButtons::Ok, MsgIcon::None);
}

// The Enter walk over the fields that need no more than a step: the
// field's check and where the focus goes next.
enum class Check { None, Angle, Time, Number };
// One row of the walk. OnOK applies the check named here, while CheckTypedFields uses only the
// field and lets OnLeave choose the check by id, so a new row must agree with the field tables
// OnLeave searches.
struct Step {
    int field;
    Check check;
    int next;
};
// From the field book on, each row's next is the field of the row below it, ending at the compute
// button. Putting a field in between therefore means changing the next of the row before it too.
// Header fields with special handling, and the bubbles, have no row and reach the switch in OnOK.
constexpr Step kSteps[] = {
    {F::kObserver, Check::None, F::kDay},
    {F::kFieldBook, Check::None, F::kPage},
    {F::kPage, Check::Number, F::kStationNorthing},
    {F::kStationNorthing, Check::Number, F::kStationEasting},
    {F::kStationEasting, Check::Number, 1014},
    {1014, Check::Angle, 1015},
    {1015, Check::Time, 1032},
    {1032, Check::Angle, 1019},
    {1019, Check::Angle, 1042},
    {1042, Check::Time, 1033},
    {1033, Check::Angle, 1021},
    {1021, Check::Angle, 1045},
    {1045, Check::Time, 1020},
    {1020, Check::Angle, 1034},
    {1034, Check::Angle, 1065},
    {1065, Check::Time, 1022},
    {1022, Check::Angle, 1036},
    {1036, Check::Angle, 1082},
    {1082, Check::Angle, F::kCompute},
};

}  // namespace

SolarDlgForm::SolarDlgForm() = default;
SolarDlgForm::~SolarDlgForm() = default;

// Any index outside the table gives an empty name, including the -1 that ShowHeader sets for a
// stored month out of range.
const char* SolarDlgForm::MonthName(int index) {
    return index >= 0 && index < kMonthCount ? kMonths[index] : "";
}

// Looks a field up without adding it to the map. A field never written reads as empty, through one
// static string so that a reference can be returned.
const std::string& SolarDlgForm::Text(int id) const {
    static const std::string empty;
    const auto found = m_texts.find(id);
    return found == m_texts.end() ? empty : found->second;
}

void SolarDlgForm::Focus(int control, bool selected) {
    m_focus = control;
    m_focusSelected = selected;
}

// Shows the message, empties the field and puts the focus back on it. A field known to FieldName
// is named in the message, as in "Invalid Angle! (Ufuk 1)". Since OnLeave lets an empty field
// pass, leaving the field after a refusal does not raise the same message again.
void SolarDlgForm::Refuse(int id, const char* message) {
    const std::string name = FieldName(id);
    Messages().MessageBox(name.empty() ? std::string(message) : Format("%s (%s)", message, name.c_str()),
                          "Error", MsgButtons::Ok, MsgIcon::Error);
    Text(id).clear();
    Focus(id, false);
}

bool SolarDlgForm::CheckAngle(int id) {
    std::string& text = Text(id);
    // Digits as typed: minutes and seconds under 60, below a full circle,
    // and so as the field shows it to four decimals (359.59599 would show
    // as 360.0000, which no reading is).
    double value = 0.0;
    // Both the typed value and its rounded form have to pass, since the rounded form is what goes
    // back into the field and is read again on saving.
    if (!ReadTypedBearing(text, value) || !IsValidPackedAngle(value) ||
        !IsValidPackedAngle(PackedDmsShown(value))) {
        Refuse(id, "Invalid Angle!");
        return false;
    }
    // The field is rewritten in its four-decimal form, so 45.3 becomes 45.3000. Entries compares
    // texts, so an angle retyped in short form matches the one shown once it has been checked.
    text = PackedText(value);
    return true;
}

// Leaves an accepted time as typed. An empty time is refused here, so Enter does not step over it,
// whereas OnLeave accepts an empty field before getting this far.
bool SolarDlgForm::CheckTime(int id) {
    int hours = 0;
    int minutes = 0;
    if (!ReadTypedTime(Text(id), hours, minutes)) {
        Refuse(id, "Invalid Time!");
        return false;
    }
    return true;
}

bool SolarDlgForm::CheckBubble(int id) {
    // One division of the level's scale, a digit.
    int value = 0;
    // The length test refuses "05", which the limit of 9 alone would let through; SaveSet keeps
    // just one character of a bubble.
    if (!ReadTypedWholeNumber(Text(id), 9, value) || Text(id).size() > 1) {
        Refuse(id, "Invalid Bubble!");
        return false;
    }
    return true;
}

// Empty passes, so Enter can step over the page and the coordinates. The page has to be a whole
// number of at most four characters, the length SaveHeader keeps; the other fields take any number
// the reader accepts.
bool SolarDlgForm::CheckNumber(int id) {
    const std::string& text = Text(id);
    if (text.empty()) return true;
    if (id == kPage) {
        int page = 0;
        if (text.size() > 4 || !ReadTypedWholeNumber(text, kPageLimit, page)) {
            Refuse(id, "Invalid Page!");
            return false;
        }
        return true;
    }
    double value = 0.0;
    if (!ReadTypedNumber(text, value)) {
        Refuse(id, "Invalid Coordinate!");
        return false;
    }
    return true;
}

// Checks the day against the month and year as they stand now. Either can change afterwards, which
// is why OnOK tests DayFitsMonth again when leaving the month and the year. An empty day is
// refused here.
bool SolarDlgForm::CheckDay() {
    const std::string& text = Text(kDay);
    int day = 0;
    if (text.size() > 2 || !ReadTypedWholeNumber(text, kDayLimit, day) || day < 1 ||
        !DayFitsMonth()) {
        Refuse(kDay, "Invalid ID!");
        return false;
    }
    return true;
}

// Checks the form of the year only; whether an almanac exists for it is asked in OnOK, on Enter.
bool SolarDlgForm::CheckYear() {
    int year = 0;
    if (Text(kYear).size() > 4 || !ReadTypedWholeNumber(Text(kYear), kYearLimit, year)) {
        Refuse(kYear, "Invalid Year!");
        return false;
    }
    return true;
}

// Gives the label used in refusal messages, or an empty string for a field without one. Between
// the first and last reading, odd indexes are Ufuk and even ones Pugak, numbered in pairs: index 3
// gives "Ufuk 2" and index 4 "Pugak 2". Bubbles pair up from 0: index 2 is "Gelm. Ki 2", index 3
// "Gelm. Ka 2".
std::string SolarDlgForm::FieldName(int id) {
    for (int i = 0; i < SolarObserve::kReadingCount; ++i) {
        if (kReadingFields[i] != id) continue;
        if (i == 0) return "TR 1";
        if (i == SolarObserve::kReadingCount - 1) return "TR 2";
        return Format(i % 2 ? "Ufuk %d" : "Pugak %d", (i + 1) / 2);
    }
    for (int n = 0; n < SolarObserve::kTimeCount; ++n)
        if (kTimeFields[n] == id) return Format("Waktu %d", n + 1);
    for (int b = 0; b < SolarObserve::kBubbleCount; ++b)
        if (kBubbleFields[b] == id) return Format(b % 2 ? "Gelm. Ka %d" : "Gelm. Ki %d", b / 2 + 1);
    switch (id) {
        case kStationNorthing: return "Stesen U/S";
        case kStationEasting: return "Stesen T/B";
        case kOriginNorthing: return "Kor. Origin U/S";
        case kOriginEasting: return "Kor. Origin T/B";
        case kPage: return "MS.";
        default: return "";
    }
}

// Checks one field by its id and returns false if it was refused, in which case it has been
// emptied and given the focus. Empty fields pass, so a half-filled form can be left in any order;
// required fields are enforced by OnOK, Compute, SaveSet and OnDone.
bool SolarDlgForm::OnLeave(int id) {
    if (Text(id).empty()) return true;
    for (int field : kReadingFields)
        if (field == id) return CheckAngle(id);
    for (int field : kTimeFields)
        if (field == id) return CheckTime(id);
    for (int field : kBubbleFields)
        if (field == id) return CheckBubble(id);
    switch (id) {
        case kDay: return CheckDay();
        case kYear: return CheckYear();
        case kPage:
        case kStationNorthing:
        case kStationEasting:
        case kOriginNorthing:
        case kOriginEasting: return CheckNumber(id);
        default: return true;
    }
}

// Repeats the leave check on the typed fields before anything is saved, since a field can be
// changed without Enter. It stops at the first refusal, so one message appears and the focus stays
// on that field. Some fields are in both lists; a second pass over an accepted value changes
// nothing.
bool SolarDlgForm::CheckTypedFields() {
    for (int id : {kDay, kYear, kPage, kStationNorthing, kStationEasting, kOriginNorthing,
                   kOriginEasting})
        if (!OnLeave(id)) return false;
    for (const Step& step : kSteps)
        if (!OnLeave(step.field)) return false;
    for (int id : kBubbleFields)
        if (!OnLeave(id)) return false;
    return true;
}

// Asks for confirmation when the station does not lie in the chosen state, and returns false with
// the focus on the northing if the user declines.
bool SolarDlgForm::StationPlaceAccepted() {
    const std::string& northing = Text(kStationNorthing);
    const std::string& easting = Text(kStationEasting);
    std::string told;
    if (SolarStationInState(m_stateIndex, NumberOf(northing), NumberOf(easting), told)) return true;
    // State and coordinate texts together form the key of the last accepted answer, so Enter on
    // the easting and a later Compute ask only once. Changing any of the three texts, even just in
    // its spelling, asks again.
    const std::string kept = Format("%d|%s|%s", m_stateIndex, northing.c_str(), easting.c_str());
    if (kept == m_placeAccepted) return true;
    if (Messages().MessageBox(told + "\n\nKeep them ?", "Warning", MsgButtons::YesNo,
                              MsgIcon::Question) == kAnswerYes) {
        m_placeAccepted = kept;
        return true;
    }
    Focus(kStationNorthing, true);
    return false;
}

// Snapshot of what the user can enter, compared as a whole with m_shown to detect edits. The
// comparison is by text, so "5" and "05" differ. Result fields are left out, or a computation
// would count as an edit.
std::vector<std::string> SolarDlgForm::Entries() const {
    std::vector<std::string> entries = {Format("%d", m_monthIndex), Format("%d", m_stateIndex)};
    for (int id : {kObserver, kDay, kYear, kStation, kReference, kFieldBook, kPage, kStationNorthing,
                   kStationEasting})
        entries.push_back(Text(id));
    // The origin is typed in region mode 21 only; elsewhere the results show it.
    if (Region21()) {
        entries.push_back(Text(kOriginNorthing));
        entries.push_back(Text(kOriginEasting));
    }
    for (int id : kReadingFields) entries.push_back(Text(id));
    for (int id : kTimeFields) entries.push_back(Text(id));
    for (int id : kBubbleFields) entries.push_back(Text(id));
    return entries;
}

// The comparison sees only the fields now on the form; m_unsaved remembers edits that SaveHeader
// has already moved into the record, such as those of a set the user has since left.
bool SolarDlgForm::HasUnsavedEntries() const { return m_unsaved || Entries() != m_shown; }

// Returns whether the dialog may close. No closes without storing, Cancel keeps the dialog, and
// Yes closes only if OnDone succeeds, so a refused field or a failed write keeps the form open.
bool SolarDlgForm::OnClose() {
    if (!HasUnsavedEntries()) return true;
    const std::string& station = Text(kStation);
    const std::string& reference = Text(kReference);
    const std::string question =
        station.empty() || reference.empty()
            ? std::string("Save changes to the observation ?")
            : Format("Save changes to observation %s - %s ?", station.c_str(), reference.c_str());
    const int answer =
        Messages().MessageBox(question, "Warning", MsgButtons::YesNoCancel, MsgIcon::Question);
    if (answer == kAnswerCancel) return false;
    if (answer != kAnswerYes) return true;
    return OnDone();
}

// ---- opening and clearing ---------------------------------------------------------

void SolarDlgForm::OnInitDialog() {
    // The defaults are set first and NoteShown comes last, so that what the opening fills in is
    // not taken for something the user typed.
    ResetHeader();
    m_monthIndex = 0;
    const Workspace& ws = theWorkspace();
    // First match wins: survey mode 2, then the job's own state if it has one in the list, then
    // the region mode, and Johore when none applies.
    if (ws.GetSurveyMode() == kSurveyMode2)
        m_stateIndex = kLabuanIndex;
    else if (const int job = JobStateIndex(); job >= 0)
        m_stateIndex = job;
    else if (ws.GetRegionMode() == kRegion21)
        m_stateIndex = kSabahIndex;
    else if (ws.GetRegionMode() == kRegion22)
        m_stateIndex = kBruneiIndex;
    else
        m_stateIndex = kJohoreIndex;
    SetRecord(nullptr);
    m_utm = false;
    if (Region21()) Text(kOriginLatitude) = kRegion21OriginLatitude;
    Focus(kObserver, false);
    m_unsaved = false;
    m_placeAccepted.clear();
    NoteShown();
}

// Goes back to set 1 and empties the buffers and the set's fields. The header texts stay, as
// LookupStation and OpenSolarInfo write them separately.
void SolarDlgForm::ResetHeader() {
    m_buffers = Buffers();
    m_set = 1;
    ClearSetFields();
}

void SolarDlgForm::ResetSet() {
    for (std::string& time : m_buffers.times) time.clear();
    for (std::string& bubble : m_buffers.bubbles) bubble.clear();
}

void SolarDlgForm::ClearSetFields() {
    for (int id : kReadingFields) Text(id).clear();
    for (int id : kTimeFields) Text(id).clear();
    for (int id : kBubbleFields) Text(id).clear();
    Text(kSetNumber) = Format("%d", m_set);
}

// Points the form at a record it does not own, or at none, and frees a new record it still owned.
// The pointer passed must therefore not be the one m_owned holds.
void SolarDlgForm::SetRecord(SolarInfo* stored) {
    m_record = stored;
    m_owned.reset();
}

// Starts a new record owned by the form and frees an earlier owned one. While m_record equals
// m_owned the record is not yet in the store; OnDone uses that to decide whether to hand it over.
void SolarDlgForm::MakeRecord(const std::string& station, const std::string& reference) {
    m_owned = std::make_unique<SolarInfo>(station, reference);
    m_record = m_owned.get();
}

void SolarDlgForm::TakeStored(SolarInfo* stored) {
    SetRecord(stored);
    ResetHeader();
}

// ---- the Enter walk ---------------------------------------------------------------

void SolarDlgForm::OnOK(int focused) {
    // Fields with a row are finished here and never reach the switch. A failed check returns at
    // once, leaving the focus where the refusal put it.
    for (const Step& step : kSteps) {
        if (step.field != focused) continue;
        if (step.check == Check::Angle && !CheckAngle(focused)) return;
        if (step.check == Check::Time && !CheckTime(focused)) return;
        if (step.check == Check::Number && !CheckNumber(focused)) return;
        if (focused == kStationEasting && !StationPlaceAccepted()) return;
        // From the page on, the edit that takes the focus has its text
        // selected.
        Focus(step.next, focused != kObserver);
        return;
    }
    switch (focused) {
        case kDay:
            if (CheckDay()) Focus(kMonth, false);
            return;
        case kMonth:
            // -1 comes from ShowHeader when a stored month is out of range. The list is put back
            // to JAN but the focus stays, so the user has to confirm the month.
            if (m_monthIndex < 0) {
                Messages().MessageBox("Invalid Month!", "Error", MsgButtons::Ok, MsgIcon::Error);
                m_monthIndex = 0;
                Focus(kMonth, false);
                return;
            }
            // 31 typed before FEB was chosen is refused as 32 is.
            if (!DayFitsMonth()) {
                Refuse(kDay, "Invalid ID!");
                return;
            }
            Focus(kYear, false);
            return;
        case kYear: {
            if (!CheckYear()) return;
            // Unlike a refusal, this keeps the typed year in the field, since it is well formed
            // and only its almanac is missing.
            if (!AlmanacLoader::IsYearAvailable(WholeOf(Text(kYear), kYearLimit))) {
                Tell("Almanac not found !!", "WARNING");
                Focus(kYear, false);
                return;
            }
            // 29 FEB of a year that is not a leap year.
            if (!DayFitsMonth()) {
                Refuse(kDay, "Invalid ID!");
                return;
            }
            Focus(kState, false);
            return;
        }
        case kState:
            if (m_stateIndex < 0) {
                Messages().MessageBox("Invalid State!", "Error", MsgButtons::Ok, MsgIcon::Error);
                Focus(kState, false);
                return;
            }
            Focus(kStation, false);
            return;
        case kStation:
            if (Text(kStation).empty()) {
                Refuse(kStation, "Invalid Station!");
                return;
            }
            Focus(kReference, false);
            return;
        case kReference:
            if (Text(kReference).empty()) {
                Refuse(kReference, "Invalid Station!");
                return;
            }
            // Runs only once both names are filled in, as together they are the key of the search.
            // It may replace the whole form with a stored observation.
            LookupStation();
            Focus(kFieldBook, false);
            return;
        case kCompute:
            if (Compute()) Focus(kNext, false);
            return;
        case kNext: OnNext(); return;
        case kDone: OnDone(); return;
        default: return;  // bubbles and origin fields
    }
}

// An empty day fits, so month and year can be entered first. Otherwise 31 with APR chosen fails,
// and 29 with FEB depends on the year typed.
bool SolarDlgForm::DayFitsMonth() const {
    const std::string& day = Text(kDay);
    if (day.empty()) return true;
    return WholeOf(day, kDayLimit) <= SolarMonthDays(m_monthIndex, WholeOf(Text(kYear), kYearLimit));
}

// Compute calls this besides CheckTypedFields because the latter passes an empty day, and a
// computation needs a real one.
bool SolarDlgForm::CheckDate() { return CheckDay(); }

void SolarDlgForm::LookupStation() {
    // Without a store, or without a match, a new record is started and the typed header stays.
    // With a match, the stored header and its first set replace what is on the form.
    MapObj* store = theMapObj();
    SolarInfo* stored = store ? store->FindSolarInfo(Text(kStation), Text(kReference)) : nullptr;
    if (!stored) {
        MakeRecord(Text(kStation), Text(kReference));
        return;
    }
    TakeStored(stored);
    ShowHeader();
    ShowSet();
    NoteShown();
}

// ---- saving -----------------------------------------------------------------------

void SolarDlgForm::SaveHeader() {
    Focus(kObserver, false);
    // Edits have to be noted now: once the form shows another set, its entries no longer differ
    // from m_shown, and closing would not ask to save.
    if (Entries() != m_shown) m_unsaved = true;
    // Empty names will do, because the typed ones are set on the record below. After this line
    // m_record is never null, which OnDone relies on.
    if (!m_record) MakeRecord("", "");
    Buffers& b = m_buffers;
    b.observer = Text(kObserver);
    b.day = Limited(Text(kDay), 4);
    b.year = Limited(Text(kYear), 4);
    b.station = Text(kStation);
    b.reference = Text(kReference);
    b.fieldBook = Text(kFieldBook);
    b.page = Limited(Text(kPage), 4);
    SolarInfo& r = *m_record;
    r.SetObserver(b.observer);
    r.SetDate(static_cast<int16_t>(WholeOf(b.day, kDayLimit)), static_cast<int16_t>(m_monthIndex),
              static_cast<int16_t>(WholeOf(b.year, kYearLimit)));
    r.SetStateFromListIndex(static_cast<int16_t>(m_stateIndex));
    r.SetStationAndReference(b.station, b.reference);
    r.SetFieldBook(b.fieldBook);
    r.SetPage(static_cast<int16_t>(WholeOf(b.page, kPageLimit)));
    StateOrigin& origin = r.GetStateOrigin();
    origin.m_stationNorthing = NumberOf(Text(kStationNorthing));
    origin.m_stationEasting = NumberOf(Text(kStationEasting));
    // In other region modes the record's origin is left untouched, because the fields then only
    // display it.
    if (Region21()) {
        origin.m_originEasting = NumberOf(Text(kOriginEasting));
        origin.m_originNorthing = NumberOf(Text(kOriginNorthing));
        // Shown by the form, not typed.
        origin.m_originLatitude = NumberOf(Text(kOriginLatitude));
    }
}

// The set number does not count as typed, since the form fills it in itself.
bool SolarDlgForm::SetTyped() const {
    const auto anyTyped = [this](const auto& fields) {
        return std::any_of(std::begin(fields), std::end(fields),
                           [this](int id) { return !Text(id).empty(); });
    };
    return anyTyped(kReadingFields) || anyTyped(kTimeFields) || anyTyped(kBubbleFields);
}

bool SolarDlgForm::SaveSet() {
    // Returns false only if nothing was stored: no record, or no first reading. An incomplete set
    // is still stored and returns true, but is marked not valid and the user is warned.
    if (!m_record) return false;
    if (Text(kReadingFields[0]).empty()) {
        Tell("Invalid data enter or in-complete !", "Warning");
        return false;
    }
    std::unique_ptr<SolarObserve> made;
    // A set already in the record is edited in place. A new one stays local until it is filled and
    // joins the record at the end.
    SolarObserve* set = m_record->FindSet(m_set);
    if (!set) {
        made = std::make_unique<SolarObserve>();
        set = made.get();
    }
    set->SetSetNumber(static_cast<int16_t>(m_set));
    for (int i = 0; i < SolarObserve::kReadingCount; ++i)
        set->SetReading(i, BearingOf(Text(kReadingFields[i])));
    bool complete = true;
    // The vertical readings. An empty field reads as 0, which is at or below kNoReading, so a
    // single missing one makes the set incomplete.
    for (int i : {2, 4, 6, 8})
        if (set->GetReading(i) <= kNoReading) complete = false;
    for (int n = 0; n < SolarObserve::kTimeCount; ++n) {
        m_buffers.times[n] = Limited(Text(kTimeFields[n]), 8);
        // The loop goes on after a failure so that the remaining times are still stored. The
        // record numbers times from 1, the fields from 0.
        if (!set->SetTimeFromText(n + 1, m_buffers.times[n])) complete = false;
    }
    for (int i = 0; i < SolarObserve::kBubbleCount; ++i) {
        m_buffers.bubbles[i] = Limited(Text(kBubbleFields[i]), 1);
        set->SetBubble(i, static_cast<int16_t>(WholeOf(m_buffers.bubbles[i], 9)));
    }
    set->SetValid(complete ? 1 : 0);
    if (made) m_record->AddSet(std::move(made));
    if (!complete) Tell("Invalid data enter or in-complete !", "Warning");
    return true;
}

// ---- showing ----------------------------------------------------------------------

SolarObserve* SolarDlgForm::CurrentSetRecord() const {
    return m_record ? m_record->FindSet(m_set) : nullptr;
}

void SolarDlgForm::ShowSet() {
    const SolarObserve* set = CurrentSetRecord();
    // For a set not yet recorded the fields are emptied and the focus goes to the first reading,
    // ready for typing.
    if (!set) {
        ResetSet();
        ClearSetFields();
        ClearResults();
        Focus(kReadingFields[0], false);
        return;
    }
    Text(kSetNumber) = Format("%d", set->GetSetNumber());
    for (int i = 0; i < SolarObserve::kReadingCount; ++i)
        Text(kReadingFields[i]) = PackedText(set->GetReading(i));
    for (int n = 0; n < SolarObserve::kTimeCount; ++n) {
        const SurveyTime time = set->GetTime(n + 1);
        // Minutes need two digits, as decimals are read back by position: 9 h 5 min must show as
        // 9.05, because 9.5 would be read as 9 h 50 min.
        Text(kTimeFields[n]) = Format("%d.%02d", time.m_hours, time.m_minutes);
    }
    for (int i = 0; i < SolarObserve::kBubbleCount; ++i)
        Text(kBubbleFields[i]) = Format("%d", set->GetBubble(i));
    ShowResults();
}

void SolarDlgForm::ShowHeader() {
    if (!m_record) return;
    const SolarInfo& r = *m_record;
    int16_t day = 0;
    int16_t month = 0;
    std::string year;
    r.GetDate(day, month, year);
    Text(kObserver) = r.GetObserver();
    Text(kDay) = Format("%d", day);
    // A stored month or state outside its list becomes -1, which OnOK refuses when Enter reaches
    // that list.
    m_monthIndex = month >= 0 && month < kMonthCount ? month : -1;
    Text(kYear) = year;
    const int state = r.GetStateListIndex();
    m_stateIndex = state >= 0 && state < kSolarStateListCount ? state : -1;
    Text(kStation) = r.GetStation();
    Text(kReference) = r.GetReference();
    Text(kFieldBook) = r.GetFieldBook();
    Text(kPage) = Format("%d", r.GetPage());
    const StateOrigin& origin = r.GetStateOrigin();
    Text(kStationNorthing) = Format("%.3f", origin.m_stationNorthing);
    Text(kStationEasting) = Format("%.3f", origin.m_stationEasting);
    Text(kOriginEasting) = Format("%.4f", origin.m_originEasting);
    Text(kOriginNorthing) = Format("%.4f", origin.m_originNorthing);
}

void SolarDlgForm::ShowResults() {
    const SolarObserve* set = CurrentSetRecord();
    const SolarComputation* result = set ? set->GetResult() : nullptr;
    // With no result the fields are left as they are, so Compute and MoveToSet call ClearResults
    // first; otherwise the previous set's figures would remain.
    if (!result) return;
    // Angles are packed and carry a second of 60; metres are shown as they are.
    auto show = [this](double value, std::initializer_list<int> ids) {
        for (int id : ids) Text(id) = PackedText(value);
    };
    auto metres = [this](double value, int id) { Text(id) = Format("%.4f", value); };
    Text(kMeanTime) = Format("%.2f", result->m_meanTime);
    show(result->m_meanSunReading, {kMeanSun, kMeanSun2});
    show(result->m_meanReferenceReading, {kMeanReference, kMeanReference2});
    show(result->m_meanAltitude, {kMeanAltitude});
    show(result->m_refractionParallax, {kRefraction});
    show(result->m_correctedAltitude, {kCorrectedAltitude, kCorrectedAltitude2});
    show(result->m_sunAzimuth, {kSunAzimuth});
    show(result->m_difference, {kDifference});
    show(result->m_trueBearing, {kTrueBearing});
    show(result->m_levelCorrection, {kLevel});
    show(result->m_declination, {kDeclination});
    show(result->m_gridBearing, {kGridBearing});
    const StateOrigin& origin = m_record->GetStateOrigin();
    metres(origin.m_eastingDiff, kEastingDiff);
    metres(origin.m_northingDiff, kNorthingDiff);
    metres(origin.m_originEasting, kOriginEasting);
    metres(origin.m_originNorthing, kOriginNorthing);
    show(origin.m_originLatitude, {kOriginLatitude});
    show(origin.m_stationLatitude, {kLatitude, kStationLatitude});
    show(origin.m_latitudeDiff, {kLatitudeDiff});
    show(origin.m_longitudeDiff, {kLongitudeDiff});
    show(origin.m_convergence, {kConvergenceFactor, kConvergence});
    const double convergence = PackedDmsShown(origin.m_convergence);
    // For Labuan the minus is put into this one text only; 0.1234 shows as -0.1234 here, while the
    // record and the other two convergence fields keep the value unsigned by this step.
    Text(kConvergence2) = m_record->GetStateCode() == kSolarLabuan
                              ? Format("-%.4f", convergence)
                              : Format("%.4f", convergence);
    show(m_record->GetMeanGridBearing(), {kMeanGridBearing});
}

// The origin coordinates are not in this list because in region mode 21 they are typed entries.
void SolarDlgForm::ClearResults() {
    for (int id : {kMeanTime, kMeanSun, kMeanSun2, kMeanReference, kMeanReference2, kMeanAltitude,
                   kRefraction, kCorrectedAltitude, kCorrectedAltitude2, kSunAzimuth,
                   kDifference, kTrueBearing, kLevel, kDeclination, kGridBearing, kEastingDiff,
                   kNorthingDiff, kLatitude, kStationLatitude, kLatitudeDiff, kLongitudeDiff,
                   kConvergenceFactor, kConvergence, kConvergence2, kMeanGridBearing})
        Text(id).clear();
    // In region mode 21 this latitude is an input: OnInitDialog presets it and SaveHeader reads it
    // back, so clearing it would save an origin latitude of 0.
    if (!Region21()) Text(kOriginLatitude).clear();
}

// ---- the buttons ------------------------------------------------------------------

void SolarDlgForm::OnCompute() { Compute(); }

// Returns false only when a check fails or the station's place is declined, and OnOK then leaves
// the focus alone; on true it moves to the next-set button.
bool SolarDlgForm::Compute() {
    // A date that is no day of its month would be computed as another day.
    if (!CheckDate() || !CheckTypedFields() || !StationPlaceAccepted()) return false;
    // The computation reads the record, not the fields, so everything typed must be saved first.
    SaveHeaderAndSet();
    if (!m_record) return true;
    m_record->ComputeAll(AlmanacVersion());
    ClearResults();
    ShowResults();
    return true;
}

// Overwrites the set's fields, so callers save first. m_set has to change before ShowSet, which
// finds its set by that number.
void SolarDlgForm::MoveToSet(int set) {
    m_set = set;
    ClearResults();
    ShowSet();
    NoteShown();
}

void SolarDlgForm::OnNext() {
    if (!CheckTypedFields()) return;
    SaveHeaderAndSet();
    // At the last set the entries have still been saved; only the move is refused.
    if (m_set < kLastSet) {
        MoveToSet(m_set + 1);
        return;
    }
    Tell("Maximun Set has been reached !!!", "");
    Focus(kCompute, false);
}

void SolarDlgForm::OnPrev() {
    if (!CheckTypedFields()) return;
    SaveHeaderAndSet();
    if (m_set > 1) {
        MoveToSet(m_set - 1);
        return;
    }
    Tell("MINIMUM Record is Reached", "");
}

void SolarDlgForm::OnSearch() {
    // The callback supplies the two names; if none is installed, or it returns false, the form is
    // left as it is.
    if (!m_azimuthLine) return;
    std::string station;
    std::string reference;
    if (m_azimuthLine(station, reference)) OpenSolarInfo(station, reference);
}

// Opens an observation by name. Unlike LookupStation, it recomputes a stored record before showing
// it and tells the user when there is none, in which case a new record with these names is
// started.
void SolarDlgForm::OpenSolarInfo(const std::string& station, const std::string& reference) {
    MapObj* store = theMapObj();
    SolarInfo* stored = store ? store->FindSolarInfo(station, reference) : nullptr;
    if (!stored) {
        MakeRecord(station, reference);
        Tell("Solar Set Not Found", "Warning");
        return;
    }
    TakeStored(stored);
    stored->ComputeAll(AlmanacVersion());
    ShowHeader();
    ShowSet();
    NoteShown();
}

bool SolarDlgForm::OnDone() {
    if (Text(kStation).empty() || Text(kReference).empty()) {
        Tell("Please Enter The Station ID !", "Warning");
        return false;
    }
    if (!CheckTypedFields()) return false;
    // A set without its first reading is refused, and Done with it: nothing
    // is stored, and the form stays with everything typed, on that
    // reading. A set left wholly empty is no set when the record holds one
    // already.
    const bool setTyped = SetTyped();
    // The loop is skipped when there is no record yet, so a form with neither a record nor a first
    // reading is refused below.
    bool recordHasSet = false;
    for (int set = 1; set <= kLastSet && m_record; ++set)
        if (m_record->FindSet(set)) recordHasSet = true;
    if (Text(kReadingFields[0]).empty() && (setTyped || !recordHasSet)) {
        Tell("Invalid data enter or in-complete !", "Warning");
        Focus(kReadingFields[0], true);
        return false;
    }
    SaveHeader();
    if (setTyped) SaveSet();
    // The store takes the record over whether or not the archive is written.
    if (m_owned.get() == m_record) m_owned.release();
    // Ownership has already been given up, but m_record still points to the record, so pressing
    // Done again after a failed write saves the same one.
    if (!m_record->StoreAndSave()) {
        // The dialog stays: what was entered is not thrown away.
        WarnSunFileNotWritten();
        return false;
    }
    // Set only after a successful save, so the end code never reports Done for an observation that
    // was not written.
    m_endCode = kDone;
    return true;
}

// Prints from the record, so edits not yet saved by Compute, Next, Previous or Done do not appear.
// The form is shown only if it could be written.
void SolarDlgForm::OnPrint() {
    if (!m_record) return;
    if (!HasSunFormSets(*m_record)) {
        WarnSunFormNeedsTwoSets();
        return;
    }
    if (WriteSunForm(*m_record)) ShowSunForm();
}
