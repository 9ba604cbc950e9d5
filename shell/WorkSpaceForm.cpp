/*
 * Turns stored workspace and job settings into values shaped like the dialog's controls and back,
 * without touching a widget. OnInitDialog loads them; OnOK checks the entries first and writes
 * only when they pass, while OnTroubleShooting stores the origins on its own. A list position of
 * kNone means the stored value has no entry in the list. When a typed number is refused, m_focus
 * names the edit to return to. RunWorkSpaceCommand wraps the dialog run, saves the settings and
 * has the drawing regenerated if its background no longer matches.
 */
#include "shell/WorkSpaceForm.h"

#include <algorithm>
#include <limits>

#include "model/JobInfo.h"
#include "model/TypedBoxes.h"
#include "model/Workspace.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "shell/JobInfoForm.h"

const char* const kInvalidTotalLine = "Invalid Total Line";
const char* const kInvalidTotalLinePerPage = "Invalid Total Line Per Page";
const char* const kReaderLocationEmpty =
    "File Location for Acrobat reader is empty !\nYou may not able to view JK report !";
const char* const kReaderBrowseFilter =
    "EXE Files (*.EXE)|(*.exe)|Adobe File (*.exe)|(*.exe)|All Files (*.*) |*.* ||";

namespace {

// These counts have to match the lists CWorkSpaceDlg builds: Entry turns a stored value outside
// them into kNone, so a longer list needs a larger count here.
constexpr int kCoordinateDecimalEntries = 4;
constexpr int kDistanceDecimalEntries = 4;
constexpr int kAreaDecimalEntries = 6;
constexpr int kWidthEntries = 5;
constexpr int kScreenEntries = 2;
// Stored values of the kept-marker setting; 0 stands for neither.
constexpr int kKeepLastEntry = 2;
constexpr int kKeepDefault = 1;

// The folder "Browse" starts in: where programs live here.
constexpr const char* kProgramFolder = "/usr/bin";

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return UpperAscii(a) < UpperAscii(b);
}

// `value` as a list position, or kNone when the list has no such entry.
int Entry(int value, int entries) {
    return value >= 0 && value < entries ? value : WorkSpaceForm::kNone;
}

int16_t OnOff(bool checked) { return checked ? 1 : 0; }

// The first entry from the second on, wrapping round, that begins with
// `prefix` ignoring ASCII case; the first entry when none does.
int FindMarker(const std::string& prefix) {
    const std::vector<std::string>& entries = WorkSpaceMarkerEntries();
    const std::string wanted = UpperAscii(prefix);
    const size_t count = entries.size();
    // The last step equals `count`, so entry 0 is tried after all the others. In the sorted list
    // "B" gives 1 (BKB) although BB stands at 0, and "TT" gives 30, ahead of TTPB. An empty prefix
    // matches at the first step and gives 1.
    for (size_t step = 1; step <= count; ++step) {
        const std::string& entry = entries[step % count];
        if (UpperAscii(entry).compare(0, wanted.size(), wanted) == 0 &&
            entry.size() >= wanted.size())
            return static_cast<int>(step % count);
    }
    return 0;
}

void Warn(const char* text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

std::string Number(int32_t value) { return Format("%d", value); }

}  // namespace

// Built and sorted on the first call and then unchanged, so positions stay valid for the whole
// run; the dialog's list and m_marker both depend on that.
const std::vector<std::string>& WorkSpaceMarkerEntries() {
    static const std::vector<std::string> entries = [] {
        std::vector<std::string> list{
            "BKB", "BKL", "BB",   "BL",   "Pkt",  "pkB",  "pkL",  "PB",   "PL",  "PpBB", "pPBL",
            "PgKB", "PgKL", "PgKK", "PTB",  "PTL",  "PTU",  "TT",   "TP",   "TAB", "TKB",  "TKL",
            "TTPB", "TTPL", "GPS",  "TSA",  "TSAA", "TSAB", "TSAC", "TSAD", "TSNA", "TSNB", "TADK"};
        std::stable_sort(list.begin(), list.end(), LessIgnoringCase);
        return list;
    }();
    return entries;
}

void WorkSpaceForm::OnInitDialog(const Workspace& ws, const JobInfo* job) {
    // Widths are stored from 1 and positions run from 0: a stored 3 becomes position 2, and a
    // stored 0 or 6 becomes kNone.
    m_lineWidth = Entry(ws.GetLineWidth() - 1, kWidthEntries);
    m_textWidth = Entry(ws.GetTxtWidth() - 1, kWidthEntries);
    m_dlDefine = ws.GetDLDefine() != 0;

    m_adjustedCoordinates = ws.GetMeanComp() == 1;
    m_meanDirectLine = ws.GetMeanComp() == 0;
    m_autoSearch = ws.GetAutoSearch() == 1;
    m_specialAdjustment = ws.GetSpecialAdjustment() == 1;
    m_ignoreAdoptLine = ws.GetIgnoreAdoptLine() != 0;

    m_screen = ws.GetScreenColour() != kScreenBlack ? 1 : 0;

    m_showMarkerType = ws.GetShowMarker() == 1;
    m_pauseBadMisclose = ws.GetMiscWarning() == 1;
    m_keepLastEntry = m_keepDefault = false;
    if (ws.GetUserDefineMarker() == 1) {
        m_userDefine = true;
        m_keepEnabled = true;
        m_keepLastEntry = ws.GetKeepDefaultMarker() == kKeepLastEntry;
        m_keepDefault = ws.GetKeepDefaultMarker() == kKeepDefault;
    } else {
        m_userDefine = false;
        m_keepEnabled = false;
    }

    m_tikaianShow = ws.GetTikaianShow() == 1;
    m_pageShow = ws.GetPageShow() == 1;
    m_autoSave = ws.GetAutoSave() == 1;
    m_printIndividualLot = ws.GetPrintIndividualLot() == 1;
    m_showLatDep = ws.GetShowLatDep() == 1;
    m_showCoord = ws.GetShowCoord() == 1;
    m_showPageEntry = ws.GetShowPageEntry() == 1;
    m_showKiOnPlan = ws.GetShowKiOnPlan() == 1;

    m_coordinatesDecimal = Entry(ws.GetCoordinatesDecimal(), kCoordinateDecimalEntries);
    // Distance and area decimals belong to the job, so without one both lists have nothing to show
    // and OnOK skips them.
    m_distanceDecimal = job ? Entry(job->GetDistanceDecimals(), kDistanceDecimalEntries) : kNone;
    m_areaDecimal = job ? Entry(job->GetAreaDecimals(), kAreaDecimalEntries) : kNone;

    // Each format keeps its own line count but there is a single edit; m_editShowsPdf records
    // whose count it holds.
    m_keptText = ws.GetTotalLineText();
    m_keptPdf = ws.GetTotalLinePdf();
    m_editShowsPdf = ws.GetJK() == 1;
    m_linesPerPage = Number(m_editShowsPdf ? m_keptPdf : m_keptText);

    m_marker = FindMarker(ws.GetDefaultMarker());
    OnShowMarkerType();

    ShowSheetOrigins(ws);
    m_originX[kOthersOrigin] = Number(ws.GetOthersOffsetX());
    m_originY[kOthersOrigin] = Number(ws.GetOthersOffsetY());

    m_ignoreTTMark = ws.GetIgnoreTTMark() == 1;
    m_ignoreCommonLotBoundary = ws.GetIgnoreCommonLotBoundary() == 1;

    m_pdfFormat = ws.GetJK() != 0;
    m_textFormat = !m_pdfFormat;
    m_cpNew = ws.GetCP() != 0;
    m_cpOld = !m_cpNew;

    m_readerLocation = ws.GetPdfReaderPath();
    m_printFullPage = ws.GetPrintFullPage() == 1;
    m_autoRestore = false;
    m_focus = Focus::None;
}

// The print formats take the origin slots of their own numbers. The Others slot is not touched, so
// what was typed there survives a call from OnTroubleShooting.
void WorkSpaceForm::ShowSheetOrigins(const Workspace& ws) {
    for (int format = 0; format < kPrintFormatCount; ++format) {
        m_originX[format] = Number(ws.GetPrintOffsetX(static_cast<PrintFormat>(format)));
        m_originY[format] = Number(ws.GetPrintOffsetY(static_cast<PrintFormat>(format)));
    }
}

// Returns the typed count, 1 to 32767, or 0 after warning the user; 0 can mark a refusal because
// it is no valid count. A format click gives blank text a message of its own, while on OK blank
// text goes on to the general check.
int16_t WorkSpaceForm::CheckLinesPerPage(bool emptyHasOwnMessage) {
    m_focus = Focus::None;
    if (emptyHasOwnMessage && TrimBlanks(m_linesPerPage).empty()) {
        Warn(kInvalidTotalLinePerPage);
        Messages().Beep();
        m_focus = Focus::LinesPerPage;
        return 0;
    }
    // The setting is 16 bits: a larger count cannot be kept. Digits only,
    // as a grid's page cell: "12abc" is no count of 12.
    int lines = 0;
    if (!ReadTypedWholeNumber(m_linesPerPage, std::numeric_limits<int16_t>::max(), lines) || lines == 0) {
        Warn(kInvalidTotalLine);
        Messages().Beep();
        m_focus = Focus::LinesPerPage;
        return 0;
    }
    return static_cast<int16_t>(lines);
}

// Keeps the typed count for the format being left and shows the other's. With 40 kept for text and
// 50 for PDF, typing 45 and clicking PDF keeps 45 for text and puts 50 in the edit.
void WorkSpaceForm::OnFormatClicked(bool pdf) {
    if (pdf == m_editShowsPdf) return;  // the edit already holds this format's lines
    const int16_t lines = CheckLinesPerPage(true);
    if (lines == 0) {
        // The edit still holds the other format's lines.
        m_pdfFormat = m_editShowsPdf;
        m_textFormat = !m_editShowsPdf;
        return;
    }
    (m_editShowsPdf ? m_keptPdf : m_keptText) = lines;
    m_editShowsPdf = pdf;
    m_linesPerPage = Number(pdf ? m_keptPdf : m_keptText);
}

WorkSpaceForm::OkResult WorkSpaceForm::OnOK(Workspace& ws, JobInfo* job) {
    // Refusals come before anything is stored, so Cancel afterwards still
    // leaves every setting as it was.
    const int16_t lines = CheckLinesPerPage(false);
    if (lines == 0) return OkResult::StayOpen;
    if (m_marker < 0 || m_marker >= static_cast<int>(WorkSpaceMarkerEntries().size()))
        return OkResult::StayOpen;
    if (!CheckPlotOrigins()) return OkResult::StayOpen;

    // With kNone the stored value is kept instead of being replaced by a made-up one; the decimals
    // below follow the same rule.
    if (m_lineWidth != kNone) ws.SetLineWidth(static_cast<int16_t>(m_lineWidth + 1));
    if (m_textWidth != kNone) ws.SetTxtWidth(static_cast<int16_t>(m_textWidth + 1));
    ws.SetDLDefine(OnOff(m_dlDefine));

    ws.SetMeanComp(m_meanDirectLine ? 0 : 1);
    ws.SetSpecialAdjustment(OnOff(m_specialAdjustment));
    ws.SetAutoSearch(OnOff(m_autoSearch));
    ws.SetIgnoreAdoptLine(OnOff(m_ignoreAdoptLine));

    ws.SetScreenColour(m_screen == 1 ? kScreenWhite : kScreenBlack);

    ws.SetShowMarker(OnOff(m_showMarkerType));
    ws.SetMiscWarning(OnOff(m_pauseBadMisclose));
    ws.SetUserDefineMarker(OnOff(m_userDefine));

    ws.SetKeepDefaultMarker(0);
    if (m_keepLastEntry) ws.SetKeepDefaultMarker(kKeepLastEntry);
    if (m_keepDefault) ws.SetKeepDefaultMarker(kKeepDefault);

    // No control stands behind this setting or SetSaveGraphicFile below; an accepted OK turns both
    // off.
    ws.SetOnLineSearch(0);
    ws.SetTikaianShow(OnOff(m_tikaianShow));
    ws.SetPageShow(OnOff(m_pageShow));
    ws.SetAutoSave(OnOff(m_autoSave));
    ws.SetSaveGraphicFile(0);
    ws.SetPrintIndividualLot(OnOff(m_printIndividualLot));
    ws.SetShowLatDep(OnOff(m_showLatDep));
    ws.SetShowCoord(OnOff(m_showCoord));
    ws.SetShowPageEntry(OnOff(m_showPageEntry));
    ws.SetShowKiOnPlan(OnOff(m_showKiOnPlan));

    if (m_textFormat) ws.SetJK(0);
    if (m_pdfFormat) ws.SetJK(1);
    if (!m_cpOld) ws.SetCP(1);
    if (!m_cpNew) ws.SetCP(0);

    if (m_coordinatesDecimal != kNone) ws.SetCoordinatesDecimal(static_cast<int16_t>(m_coordinatesDecimal));
    if (job && m_distanceDecimal != kNone) job->SetDistanceDecimals(static_cast<int16_t>(m_distanceDecimal));
    if (job && m_areaDecimal != kNone) job->SetAreaDecimals(static_cast<int16_t>(m_areaDecimal));

    // Both formats' lines: the edit's for the format it shows, the kept
    // one for the other.
    (m_editShowsPdf ? m_keptPdf : m_keptText) = lines;
    ws.SetTotalLineText(m_keptText);
    ws.SetTotalLinePdf(m_keptPdf);

    ws.SetDefaultMarker(WorkSpaceMarkerEntries()[static_cast<size_t>(m_marker)]);

    ws.SetIgnoreTTMark(OnOff(m_ignoreTTMark));
    ws.SetIgnoreCommonLotBoundary(OnOff(m_ignoreCommonLotBoundary));
    ReadPlotOrigins(ws);

    // An empty reader path is no refusal: the user is warned, the empty path is stored and the
    // dialog still closes.
    if (!m_readerLocation.empty()) {
        ws.SetPdfReaderPath(m_readerLocation);
    } else {
        ws.SetPdfReaderPath("");
        Warn(kReaderLocationEmpty);
    }
    ws.SetPrintFullPage(OnOff(m_printFullPage));
    return OkResult::Accepted;
}

namespace {

constexpr int kMostOrigin = 99999;

// An origin edit that CheckPlotOrigins passed; empty is 0.
int OriginOf(const std::string& text) {
    int value = 0;
    bool negative = false;
    if (!ReadTypedWholeNumber(UnsignedPart(text, negative), kMostOrigin, value)) return 0;
    return negative ? -value : value;
}

}  // namespace

// Stops at the first entry that is no whole number within 99999 either way, looking at X before Y
// in each slot. Blank text passes and later counts as 0. A bad Y in slot 2 gives Focus::OriginY
// with m_focusOrigin 2.
bool WorkSpaceForm::CheckPlotOrigins() {
    for (int i = 0; i < kOriginEdits; ++i) {
        for (const bool x : {true, false}) {
            const std::string& text = x ? m_originX[i] : m_originY[i];
            int value = 0;
            if (text.find_first_not_of(" \t") == std::string::npos ||
                ReadSignedWholeNumberBox(text, kMostOrigin, value))
                continue;
            m_focus = x ? Focus::OriginX : Focus::OriginY;
            m_focusOrigin = i;
            return false;
        }
    }
    return true;
}

// Call only after CheckPlotOrigins has returned true: OriginOf gives 0 for text it cannot read,
// and that 0 would be stored. Others has setters of its own, apart from the print formats.
void WorkSpaceForm::ReadPlotOrigins(Workspace& ws) const {
    for (int format = 0; format < kPrintFormatCount; ++format)
        ws.SetPrintOffset(static_cast<PrintFormat>(format), OriginOf(m_originX[format]),
                          OriginOf(m_originY[format]));
    ws.SetOthersOffsetX(OriginOf(m_originX[kOthersOrigin]));
    ws.SetOthersOffsetY(OriginOf(m_originY[kOthersOrigin]));
}

void WorkSpaceForm::OnSearchReader(Workspace& ws) {
    // The probe sets the workspace's reader; the dialog only shows it
    // until OK.
    const std::string kept = ws.GetPdfReaderPath();
    const bool found = ws.FindPdfReader() == 1;
    // Copied before the next line puts the old path back, which happens whether or not the search
    // succeeds.
    const std::string path = ws.GetPdfReaderPath();
    ws.SetPdfReaderPath(kept);
    if (!found) {
        Warn("Adobe Acrobat Reader Not Found !");
        return;
    }
    Messages().MessageBox("Adobe Acrobat Reader Found !", "Info", MsgButtons::Ok, MsgIcon::Information);
    m_readerLocation = path;
}

void WorkSpaceForm::OnBrowseReader() {
    FileOpenRequest request;
    request.defaultExtension = "*.*";
    request.filter = kReaderBrowseFilter;
    request.initialFolder = kProgramFolder;
    if (std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request))
        m_readerLocation = *chosen;
}

// The origins go into the workspace first, because the dialog is given the workspace and not this
// form. Afterwards the sheet origins are read back, so the form shows what the workspace then
// holds. A bad entry ends the call before anything is stored.
void WorkSpaceForm::OnTroubleShooting(Workspace& ws, const std::function<void()>& runDialog) {
    if (!CheckPlotOrigins()) return;
    ReadPlotOrigins(ws);
    if (runDialog) runDialog();
    ShowSheetOrigins(ws);
}

namespace {
// Borrowed, not owned: whoever sets it has to keep it alive, or set null before it goes.
DrawingRegeneration* g_regeneration = nullptr;
}  // namespace

DrawingRegeneration& TheDrawingRegeneration() {
    static DrawingRegeneration none;
    return g_regeneration ? *g_regeneration : none;
}

void SetDrawingRegeneration(DrawingRegeneration* regeneration) { g_regeneration = regeneration; }

// True only when the dialog ran and was accepted; otherwise nothing is written. WriteSettings has
// to follow the dialog, since OnOK is what puts the choices in the workspace.
bool RunWorkSpaceCommand(const std::function<bool()>& runDialog, DrawingRegeneration& drawing) {
    if (!runDialog || !runDialog()) return false;
    Workspace& ws = theWorkspace();
    ws.WriteSettings();
    int32_t background = 0;
    // The drawing is regenerated only when its background differs from the colour now set, as for
    // a white drawing after Black was chosen. When ActiveBackground returns false nothing is
    // compared.
    if (drawing.ActiveBackground(background) && background != ws.GetScreenColour())
        drawing.Regenerate(ws.GetScreenColour());
    return true;
}
