#pragma once
// The solar observation dialog ("Dialog", 181) without its widgets: the
// header of an observation, its sets 1 to 3 with their readings, times and
// bubbles, the Enter walk through the fields with their checks, Compute,
// Next, Prev, Search, Done and Print, and the results of the current set.
// The record it shows is the job store's, or one of its own until Done
// stores it (dropped with the form otherwise). The Qt dialog is
// solar/ui/SolarDlg.h.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SolarInfo;
class SolarObserve;

class SolarDlgForm {
public:
    // The controls, by their ids.
    enum Control : int {
        kNone = 0,
        // Header.
        kObserver = 1080,
        kDay = 1002,
        kMonth = 1009,  // combo box
        kYear = 1004,
        kSetNumber = 1081,
        kState = 1044,  // combo box
        kStation = 1001,
        kReference = 1005,
        kFieldBook = 1068,
        kPage = 1078,
        // Station and origin.
        kOriginNorthing = 1073,
        kOriginEasting = 1070,
        kStationNorthing = 1062,
        kStationEasting = 1074,
        kNorthingDiff = 1064,
        kEastingDiff = 1061,
        kLatitudeDiff = 1067,
        kLongitudeDiff = 1075,
        kOriginLatitude = 1069,
        kConvergenceFactor = 1076,
        kStationLatitude = 1071,
        kConvergence = 1077,
        // Results of the set.
        kMeanTime = 1041,
        kMeanSun = 1035,
        kMeanReference = 1037,
        kMeanAltitude = 1038,
        kRefraction = 1039,
        kCorrectedAltitude = 1040,
        kDeclination = 1049,
        kLatitude = 1051,
        kCorrectedAltitude2 = 1052,
        kSunAzimuth = 1053,
        kMeanSun2 = 1054,
        kDifference = 1093,
        kMeanReference2 = 1056,
        kTrueBearing = 1057,
        kLevel = 1058,
        kConvergence2 = 1059,
        kGridBearing = 1060,
        kMeanGridBearing = 1063,
        // Buttons.
        kCompute = 32780,
        kNext = 1084,
        kPrev = 1083,
        kDone = 1087,
        kSearch = 1088,
        kPrint = 3119,
        kUtm = 3254,
        kUk = 3255,
    };
    // Readings 0 to 9, times 1 to 4, bubbles left 1, right 1, ... right 4.
    static constexpr int kReadingFields[10] = {1014, 1032, 1019, 1033, 1021,
                                               1020, 1034, 1022, 1036, 1082};
    static constexpr int kTimeFields[4] = {1015, 1042, 1045, 1065};
    static constexpr int kBubbleFields[8] = {1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030};
    static constexpr int kMonthCount = 12;
    // Sets 1 to 3 are shown.
    static constexpr int kLastSet = 3;

    SolarDlgForm();
    ~SolarDlgForm();
    SolarDlgForm(const SolarDlgForm&) = delete;
    SolarDlgForm& operator=(const SolarDlgForm&) = delete;

    // Opening: set 1 of no record, the first month, the state of the
    // workspace's survey and region mode, "UK".
    void OnInitDialog();
    // Enter with the focus on `focused`.
    void OnOK(int focused);
    // The focus leaves the field `id`: what is typed there is checked as
    // Enter checks it (an empty field waits for Compute). False after the
    // refusal, the focus back on the field.
    bool OnLeave(int id);
    // The close box or Escape: with entries not yet stored, "Save changes
    // to ..." (Yes stores as Done does, No drops them, Cancel stays). True
    // when the dialog ends; m_endCode is 1087 when the record was stored.
    bool OnClose();
    // Something typed (or saved into the record by Compute, Next or Prev)
    // since the dialog opened or last showed a record.
    bool HasUnsavedEntries() const;
    // What a refusal calls a field: "Ufuk 2", "Waktu 1", "Stesen U/S"...;
    // empty for a field whose message names it already.
    static std::string FieldName(int id);

    void ResetHeader();
    void ResetSet();
    void ClearSetFields();
    // The record of the station and mark becomes current: the store's, or a
    // new one.
    void LookupStation();
    void SaveHeader();
    // Takes the current set's fields into the record (a set not complete is
    // taken as not valid, and told). False, told, when TR 1 is empty: the
    // set is refused and nothing is taken.
    bool SaveSet();
    void ShowSet();
    void ShowHeader();
    void ShowResults();
    // Empties the result fields (the origin's coordinates stay).
    void ClearResults();

    void OnCompute();
    void OnNext();
    void OnPrev();
    // The Azimuth Line dialog (m_azimuthLine), then OpenSolarInfo.
    void OnSearch();
    void OpenSolarInfo(const std::string& station, const std::string& reference);
    // True when the dialog ends (m_endCode 1087): the record is stored.
    bool OnDone();
    void OnPrint();

    // The text of an edit; the combo boxes' texts are their entries.
    std::string& Text(int id) { return m_texts[id]; }
    const std::string& Text(int id) const;

    SolarInfo* Record() const { return m_record; }
    int CurrentSet() const { return m_set; }
    // The dialog's month list (Malay names) and state list entry.
    static const char* MonthName(int index);

    // The selected entries of the combo boxes; -1 for none.
    int m_monthIndex = -1;
    int m_stateIndex = -1;
    // "UTM" selected (the second almanac version), else "UK".
    bool m_utm = false;
    int m_focus = kObserver;
    // Whether the focused edit has its text selected.
    bool m_focusSelected = false;
    // 1087 once Done stored the record.
    int m_endCode = 0;
    // Runs the Azimuth Line dialog: true on OK, with the station and mark.
    std::function<bool(std::string& station, std::string& reference)> m_azimuthLine;

private:
    // What the dialog last read from its fields, limited as the fields are.
    struct Buffers {
        std::string observer, day, year, station, reference, fieldBook, page;
        std::string times[4];
        std::string bubbles[8];
    };

    void Focus(int control, bool selected);
    // A failed field check: its message ("Error", error icon) with the
    // field's name, the field emptied, the focus kept.
    void Refuse(int id, const char* message);
    bool CheckAngle(int id);
    bool CheckBubble(int id);
    // Coordinates and the page: a number typed there is one.
    bool CheckNumber(int id);
    // The day typed: 1 to 31 and a day of its month.
    bool CheckDay();
    // One to four digits.
    bool CheckYear();
    // Every field with a typed value, as leaving it checks it: false at the
    // first refusal.
    bool CheckTypedFields();
    // The station's coordinates put it in the chosen state, or the
    // surveyor says to go on with them: false leaves the focus on them.
    bool StationPlaceAccepted();
    // The texts and entries a close asks about.
    std::vector<std::string> Entries() const;
    void NoteShown() { m_shown = Entries(); }
    // Whether the day typed (if any) is a day of the month chosen, in the
    // year typed when there is one.
    bool DayFitsMonth() const;
    // The day a computation needs: 1 to 31 and a day of its month, else
    // "Invalid ID!" as Enter gives it.
    bool CheckDate();
    // Compute: false when the date was refused (nothing saved or computed).
    bool Compute();
    bool CheckTime(int id);
    // Something is typed in the current set's readings, times or bubbles.
    bool SetTyped() const;
    void SetRecord(SolarInfo* stored);
    void MakeRecord(const std::string& station, const std::string& reference);
    // The record of the store, made current with its lists and header.
    void TakeStored(SolarInfo* stored);
    int32_t AlmanacVersion() const { return m_utm ? 1 : 0; }
    SolarObserve* CurrentSetRecord() const;
    void SaveHeaderAndSet() {
        SaveHeader();
        SaveSet();
    }
    void MoveToSet(int set);

    std::map<int, std::string> m_texts;
    // The entries as the form last showed them.
    std::vector<std::string> m_shown;
    // Typed entries went into the record and are not yet stored.
    bool m_unsaved = false;
    // The state and coordinates the surveyor kept though they lie outside
    // the state.
    std::string m_placeAccepted;
    Buffers m_buffers;
    SolarInfo* m_record = nullptr;
    // The record while it is the form's own (not in the job store).
    std::unique_ptr<SolarInfo> m_owned;
    int m_set = 1;
};
