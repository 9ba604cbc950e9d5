#pragma once
// The "WorkSpace" settings dialog without its widgets: the state of every
// control, filled from the workspace and the open job's particulars, the
// button rules, and OK storing them back. The Qt dialog
// (shell/WorkSpaceDlg.h) binds its widgets to it. No Qt here.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class JobInfo;
class Workspace;

// The default-marker list in the order the sorted list shows it.
const std::vector<std::string>& WorkSpaceMarkerEntries();

extern const char* const kInvalidTotalLine;
extern const char* const kInvalidTotalLinePerPage;
extern const char* const kReaderLocationEmpty;
// The reader "Browse" dialog's filter, as the dialog has always had it.
extern const char* const kReaderBrowseFilter;

class WorkSpaceForm {
public:
    static constexpr int kNone = -1;  // no list entry selected
    // The plotting-origin edits of the six sheet formats, then Others.
    static constexpr int kOriginEdits = 7;
    static constexpr int kOthersOrigin = 6;

    enum class Focus { None, LinesPerPage, OriginX, OriginY };
    enum class OkResult { Accepted, StayOpen };

    // ---- Data Entry
    bool m_showMarkerType = false;
    bool m_showPageEntry = false;
    bool m_showPageEntryEnabled = false;
    bool m_userDefine = false;
    bool m_keepLastEntry = false;
    bool m_keepDefault = false;
    bool m_keepEnabled = false;
    int m_marker = kNone;  // in WorkSpaceMarkerEntries()
    // ---- Computation
    bool m_autoSearch = false;
    bool m_specialAdjustment = false;
    bool m_pauseBadMisclose = false;
    bool m_ignoreTTMark = false;
    bool m_dlDefine = false;
    bool m_meanDirectLine = false;
    bool m_adjustedCoordinates = false;
    bool m_ignoreAdoptLine = false;
    bool m_ignoreCommonLotBoundary = false;
    // ---- Report
    bool m_pageShow = false;
    bool m_tikaianShow = false;
    bool m_showCoord = false;
    bool m_showLatDep = false;
    bool m_printIndividualLot = false;
    bool m_showKiOnPlan = false;
    std::string m_linesPerPage;
    int m_coordinatesDecimal = kNone;  // "0".."3"
    int m_distanceDecimal = kNone;     // "0".."3"
    int m_areaDecimal = kNone;         // "Old Format", "1".."5"
    bool m_textFormat = false;
    bool m_pdfFormat = false;
    bool m_printFullPage = false;
    std::string m_readerLocation;
    // ---- DataBase
    bool m_autoSave = false;
    bool m_autoRestore = false;  // connected to no setting
    // ---- Plotting Origin (mm): Format A, B, C, A3, B3, C3, Others
    std::array<std::string, kOriginEdits> m_originX;
    std::array<std::string, kOriginEdits> m_originY;
    // ---- CAD Screen Display: 0 "Black", 1 "White"
    int m_screen = kNone;
    // ---- CP Format
    bool m_cpOld = false;
    bool m_cpNew = false;
    // ---- Printout Line And Text Width: "1".."5"
    int m_lineWidth = kNone;
    int m_textWidth = kNone;

    Focus m_focus = Focus::None;
    int m_focusOrigin = 0;  // the origin edit of OriginX and OriginY

    void OnInitDialog(const Workspace& workspace, const JobInfo* job);
    // Checks "Lines Per Page" and the default marker first: on a refusal
    // nothing is stored and the dialog stays open. Otherwise every control
    // goes into the workspace and the job's particulars.
    OkResult OnOK(Workspace& workspace, JobInfo* job);
    // The fourteen plotting-origin edits into the workspace (an empty edit
    // stores 0).
    void ReadPlotOrigins(Workspace& workspace) const;
    // Each origin edit empty or a whole number of millimetres (a minus
    // allowed); else "Invalid Number !", the focus on it, and false.
    bool CheckPlotOrigins();

    void OnUserDefine() { m_keepEnabled = m_userDefine; }
    void OnShowMarkerType() { m_showPageEntryEnabled = m_showMarkerType; }
    // A click on a report-format radio button, the buttons already
    // switched. Switching keeps the typed lines for the format left and
    // shows the new format's; a refused text turns the buttons back.
    void OnTextFormat() { OnFormatClicked(false); }
    void OnPdfFormat() { OnFormatClicked(true); }
    // "Search": the PDF reader found on this system, or a warning.
    void OnSearchReader(Workspace& workspace);
    // "Browse": the reader chosen in a file dialog.
    void OnBrowseReader();
    // "Trouble Shooting": the origins are stored first, then `runDialog`
    // runs, then the six sheet formats' edits show the workspace again.
    void OnTroubleShooting(Workspace& workspace, const std::function<void()>& runDialog);

    // The lines the edit shows belong to this format (true: PDF).
    bool EditShowsPdf() const { return m_editShowsPdf; }

private:
    void OnFormatClicked(bool pdf);
    // "Lines Per Page" as a line count; 0 with the warning and beep when it
    // is no count a setting can hold.
    int16_t CheckLinesPerPage(bool emptyHasOwnMessage);
    void ShowSheetOrigins(const Workspace& workspace);

    // The lines of each format as typed or stored; the edit holds the
    // shown format's.
    int16_t m_keptText = 0;
    int16_t m_keptPdf = 0;
    bool m_editShowsPdf = false;
};

// The drawing view's part in WorkSpace: its background and regeneration.
// The default stands for no drawing window: nothing to regenerate.
class DrawingRegeneration {
public:
    virtual ~DrawingRegeneration() = default;
    // The active drawing view's background; false when there is no view.
    virtual bool ActiveBackground(int32_t& colour) const {
        (void)colour;
        return false;
    }
    // Gives the active view the background and regenerates it.
    virtual void Regenerate(int32_t colour) { (void)colour; }
};

// The drawing window's form; the default has no view. Null restores it.
// The caller keeps ownership.
DrawingRegeneration& TheDrawingRegeneration();
void SetDrawingRegeneration(DrawingRegeneration* regeneration);

// WorkSpace: `runDialog` (true on OK); on OK the settings file is written
// and an active drawing view whose background differs from "Screen Color"
// takes it and is regenerated. Answers whether the dialog ended with OK.
bool RunWorkSpaceCommand(const std::function<bool()>& runDialog, DrawingRegeneration& drawing);
