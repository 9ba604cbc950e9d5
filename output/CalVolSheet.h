#pragma once
// "Input Cal Vol For Main Sheet": the computation volume and page a main
// sheet continues at. The form holds what the dialog shows and does what
// its buttons do; the Qt dialog (output/ui/CalVolSheetDlg.h) only shows the
// texts and forwards Enter and OK.

#include <cstdint>
#include <string>

class JobInfo;

class CalVolSheetForm {
public:
    enum class Field { Volume, StartPage, EndPage, OkButton };
    // What OK did: the dialog stays open, or ends with OK.
    enum OkResult : int16_t { kOkStays = 0, kOkEnds = 1 };

    static constexpr int16_t kMaxStartPage = 200;
    // End pages run below this.
    static constexpr int16_t kEndPageLimit = 200;

    // Volume and start page the caller presets; 0 means not known.
    int16_t m_volume = 0;
    int16_t m_startPage = 0;

    // The current volume slot's volume and start page of the particulars.
    void PresetFrom(const JobInfo& job);

    // Fills the edits and the two message lines; the volume gets the focus
    // with its text selected.
    void Open(const JobInfo& job);

    // OK on the texts of the three edits; messages go through Messages().
    // Changes the particulars only when it ends the dialog.
    OkResult Ok(JobInfo& job);

    // Where Enter moves the focus from `from`. On the OK button Enter runs
    // OK: the caller does that when the answer is OkButton from OkButton.
    static Field NextOnEnter(Field from);

    // ---- What the dialog shows
    std::string m_volumeText;
    std::string m_startText;
    std::string m_endText;
    std::string m_line1000;
    std::string m_line1001;
    // The edit that has the focus and whether its text is selected.
    Field m_focus = Field::Volume;
    bool m_selected = false;

private:
    void Select(Field field) {
        m_focus = field;
        m_selected = true;
    }
};
