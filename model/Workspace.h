#pragma once
// The state of one run of the program that every subsystem reads: the open
// job (folder, name, particulars), the job file versions, the windows the
// core talks to, the values the drawing window keeps between commands, and
// every user setting of the settings file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/ActiveView.h"
#include "model/JobGeneration.h"
#include "model/JobInfo.h"
#include "model/PointerIndex.h"
#include "plan/ClipRect.h"
#include "plan/TextDrv.h"
#include "platform/FileLock.h"

class Archive;
class VarloFieldBookRecord;
class VarloJobRecord;
class VarloLineRecord;
class VarloLot;
class VarloRecordLists;
class VarloRouteRecord;
class CObject;
class GridCode;
class PolygonGeometry;
class FrameService;
class LineFieldBook;
struct SettingsLine;

// Windows the workspace points at whose interfaces come with the shell:
// the application's window opener, the view of the default window kind
// and the computation-report window. Not owned.
class ApplicationWindows;
class DefaultView;
class ComputationReportView;

class GridCode;
class Linear;

// Kind marks of the drawing clipboard: a copy, or a cut whose contents move.
enum ClipboardMode : int16_t {
    kClipboardCopy = 77,
    kClipboardMove = 79,
};

class GraphicContainer;
class GraphicText;
class Discrete;
class Location;

// The drawing window's cut, copy and paste buffer (drawing/CadClipboard.cpp).
// The workspace owns it. It holds copies of a part of a drawing in its copy
// cell (owned until committed), moves and scales them between the source
// and the destination reference point, and hands them to a drawing. A cut
// also keeps the originals it took out of the drawing in its cut cell (not
// owned: the job store keeps them meanwhile) so that they can be put back;
// a cut must be committed or restored before the clipboard goes.
class CadClipboard {
public:
    CadClipboard();
    virtual ~CadClipboard();
    CadClipboard(const CadClipboard&) = delete;
    CadClipboard& operator=(const CadClipboard&) = delete;

    // ClipboardMode; a copy until set.
    int16_t GetModeCode() const { return m_modeCode; }
    void SetModeCode(int16_t code) { m_modeCode = code; }
    // What a cut took out of the drawing, kept so it can be put back. The
    // cell does not own them: the job store keeps them meanwhile. The
    // polygon text move collects its texts here too (they stay filed).
    GridCode& GetCutCell() { return *m_cutCell; }
    // The copies: points, lines and texts in no drawing yet.
    GridCode& GetCopyCell() { return *m_copyCell; }
    const GridCode& GetCopyCell() const { return *m_copyCell; }
    // Keeps a copy of the line clipped to the clipboard's window; 1 when
    // a copy was made.
    virtual int16_t CopyLineInWindow(const Linear& line);

    // ---- Settings of a copy

    double GetScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(double factor) { m_scaleFactor = factor; }
    // The plan scale the contents were last placed at (1000 at creation).
    double GetScaleDenominator() const { return m_scaleDenominator; }
    void SetScaleDenominator(double denominator) { m_scaleDenominator = denominator; }
    uint8_t GetIncludeTexts() const { return m_includeTexts; }
    void SetIncludeTexts(uint8_t on) { m_includeTexts = on; }
    int16_t GetSameTextSize() const { return m_sameTextSize; }
    void SetSameTextSize(int16_t on) { m_sameTextSize = on; }
    bool IsPlaced() const { return m_placed != 0; }
    bool IsCommitted() const { return m_committed != 0; }
    // The drawing copied or cut from; a cut is put back there. Set by the
    // drawing's CopyWindow, CopyPolygon and CutWindow.
    void SetContainer(GraphicContainer* drawing) { m_container = drawing; }
    GraphicContainer* GetContainer() const { return m_container; }

    // ---- Window, copy and cut: a drawing hands over the cells its
    // selection window overlaps (the cells stay the drawing's).

    // The window copy and cut work in; none until set.
    void SetSelectionRect(double x1, double y1, double x2, double y2);
    const ClipRect* GetSelectionRect() const { return m_selection.get(); }
    // The window scaled about its centre by the factor (half width and
    // half height multiplied by it).
    void ScaleSelectionRect(double factor);
    // The source reference point the contents are placed from; (0, 0)
    // until set.
    void SetReferencePoint(double x, double y) {
        m_referenceX = x;
        m_referenceY = y;
    }
    void GetReferencePoint(double& x, double& y) const {
        x = m_referenceX;
        y = m_referenceY;
    }
    // The destination reference point the next placing moves them to.
    void SetDestination(double x, double y) {
        m_destinationX = x;
        m_destinationY = y;
    }
    void GetDestination(double& x, double& y) const {
        x = m_destinationX;
        y = m_destinationY;
    }
    // The frame shown around the contents: from the destination point by
    // the window's width and height. False without a window.
    bool GetFrame(double& x1, double& y1, double& x2, double& y2) const;

    virtual int16_t CopyWindowContents(const std::map<int32_t, GridCode*>& cells);
    virtual int16_t CopyPolygonContents(const std::map<int32_t, GridCode*>& cells,
                                        const PolygonGeometry& polygon);
    virtual int16_t CutWindowContents(const std::map<int32_t, GridCode*>& cells);

    // ---- Placing and handing over

    // Moves the copies to the destination (scaled by the factor about the
    // source point on the first placing; later placings shift them and,
    // for another plan scale, resize texts unless the same-size switch is
    // set), draws them, and makes the destination the source. 1.
    int16_t Place(double scaleDenominator);
    // Draws the copies where they are.
    void DrawContents();
    // Files and draws every copy in the drawing, which owns them from then
    // on; the originals of a cut stay with the job store. 1, or 0 when
    // committed already.
    int16_t CommitToContainer(GraphicContainer& drawing);
    // A cut's originals back in the drawing they came from, filed and
    // drawn; the cut cell is left empty. 1, or 0 when there was nothing.
    int16_t RestoreCut();
    // The texts of the cut cell drawn at their place shifted from the
    // source to the destination point, left where they are.
    void DragTexts(int16_t mode);
    // With flag 1 those texts are moved there and filed again in the
    // clipboard's drawing; with either flag each is drawn.
    void MoveTexts(int16_t flag);
    // True for a line copy with an end cut at the window's edge.
    bool IsCutCopy(const Linear* line) const;

private:
    // The copy of the location's point, made at (x, y) once.
    Discrete* CopyOfLocation(const Location* source, double x, double y);
    Discrete* NewPointCopy(double x, double y, uint8_t type, uint8_t colour);
    void CopyPointIfInside(Discrete& point);
    // The copy made, or null.
    GraphicText* CopyTextIfInside(GraphicText& text);
    void CopyWholeLine(const Linear& line, const std::vector<Location*>& vertices);
    // A segment copy; an end without a source location is a cut end, and a
    // piece with one keeps no link to its job line (it answers its own
    // bearing and length).
    Linear* CopySegment(const Linear& line, const Location* from, double x1, double y1,
                        const Location* to, double x2, double y2);
    Linear* NewLineCopy(const Linear& line);
    void TakeOutPoint(GridCode& cell, Discrete* point);
    void TakeOutText(GraphicText* text);
    void DeleteCopies();
    void DropCutOriginals();
    // After a commit: the originals the cut took out go to their drawing's
    // deleted-object list, lines last, so that Undelete brings them back.
    void HandCutToUndelete();

    int16_t m_modeCode = kClipboardCopy;
    std::unique_ptr<GridCode> m_copyCell;
    std::unique_ptr<GridCode> m_cutCell;
    double m_scaleFactor = 1.0;
    double m_scaleDenominator = 1000.0;
    double m_referenceX = 0.0;
    double m_referenceY = 0.0;
    double m_destinationX = 0.0;
    double m_destinationY = 0.0;
    std::unique_ptr<ClipRect> m_selection;
    uint8_t m_placed = 0;
    uint8_t m_committed = 0;
    bool m_cutTaken = false;  // CutWindowContents took features out
    uint8_t m_includeTexts = 0;
    int16_t m_sameTextSize = 1;
    GraphicContainer* m_container = nullptr;
    // Copies by their source location, so vertices share exactly the copy
    // of the same point; cut-end copies; what was seen in this copy. Flat
    // tables: a window of a large drawing copies tens of thousands.
    PointerIndex m_copies;  // to the copy's address
    PointerIndex m_cutCopies;
    PointerIndex m_seenLines;
    PointerIndex m_seenTexts;
    // The state each cut point's location had, given back on restore.
    PointerIndex m_cutStates;
};

// Version byte of the job files this program writes. Files of version 31,
// which an earlier build of this program wrote (one byte more at the end of
// each drawing text: who made it), are still read, and saved as version 30
// with that mark kept after the last record (docs/files.md).
enum JobFileVersion : uint8_t { kJobFileVersion = 30, kJobFileVersionTextMaker = 31 };

// The job rules version of files before version 24.
enum JobRulesVersion : int16_t { kJobRulesVersionOld = 23 };

// The third answer of the Confirmation dialog, beside kYes and kNo.
enum ConfirmationAnswer : int16_t { kConfirmYesToAll = 14 };

// Region modes: each selects a boundary-mark code set and several labels.
enum RegionMode : int16_t {
    kRegion21 = 21,
    kRegion22 = 22,
    kRegion23 = 23,  // the default set
};

// Survey modes; 2 selects the alternative conventions.
enum SurveyMode : int16_t {
    kSurveyMode1 = 1,
    kSurveyMode2 = 2,
};

// How the job file is serialised.
enum SerializationMode : int32_t {
    kSerializeWholeJob = 0,
    kSerializeGraphicsWhenStoring = 1,
    kSerializeGraphicsOnly = 2,
};

// The "DXF Version" setting; 0 writes plain text for MapInfo.
enum DxfVersion : int16_t {
    kDxfMapInfo = 0,
    kDxfVersion12 = 12,
    kDxfVersion14 = 14,
};

// How area texts write square metres in DXF output.
enum DxfSquareMetreFormat : int16_t {
    kDxfSqmRomanSimplex = 0,  // " m"
    kDxfSqmAutoLisp = 1,      // " %%200"
    kDxfSqmStandardM2 = 2,    // " m2"
    kDxfSqmStandardM = 3,     // " m"
    kDxfSqmSuperscript = 4,   // " m" and superscript two
};

// Background of drawing windows ("Screen Color"), as raster codes.
enum ScreenColour : int32_t {
    kScreenBlack = 0x42,
    kScreenWhite = 0xff0062,
};

// Display switches of texts in drawings, by the kind of value shown.
enum TextSwitch : int {
    kShowLotNumbers = 0,
    kShowAreas,
    kShowBearings,
    kShowDistances,
    kShowPlainTexts,  // Text and NumText
    kShowStoneNumbers,
    kShowCoordinates,
    kShowChangeSize,  // the two switches of the polygon text-style command
    kShowChangeFont,
    kTextSwitchCount
};

// Plan text sizes, in the order the settings file holds them.
enum PlanTextSize : int {
    kSizeBearings = 0,
    kSizeDistances,
    kSizeLotNumbers,
    kSizeAreas,
    kSizeCoordinates,
    kSizeStoneNumbers,
    kPlanTextSizeCount
};

// Sheet formats with print offsets, in the order the settings file holds them.
enum PrintFormat : int {
    kFormatA = 0,
    kFormatB,
    kFormatC,
    kFormatA3,
    kFormatB3,
    kFormatC3,
    kPrintFormatCount
};

// A file found by Workspace::FindFile: its name as it is on disk and its size.
struct FoundFile {
    std::string name;
    std::uintmax_t size = 0;
};

class Workspace {
public:
    static constexpr int kGridColourTables = 2;
    static constexpr int kGridRows = 4;
    static constexpr int kGridColours = 10;
    static constexpr int kPenColours = 24;
    static constexpr int kPenSizes = 9;
    static constexpr int kSketchLineOptions = 8;
    // Longest job folder SetJobFolder takes, as the folder is written with
    // "c:\" for the data folder.
    static constexpr size_t kMaxJobFolder = 50;

    // Every default; the owned members start empty.
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // ---- Job and file state

    int32_t GetSerializationMode() const { return m_serializationMode; }
    void SetSerializationMode(int32_t mode) { m_serializationMode = mode; }
    // Size of the job file (or its working copy) recorded at open and
    // raised by later saves.
    uint32_t GetJobFileSize() const { return m_jobFileSize; }
    void SetJobFileSize(uint32_t size) { m_jobFileSize = size; }
    // Set when the open could neither restore the working copy nor set it
    // aside: until the job is opened again it is neither replaced nor
    // removed, so the next open offers it again.
    void SetWorkingCopyLeft(bool left) { m_workingCopyLeft = left; }

    // Version byte of the job file being read; every record's Serialize
    // branches on it. Saving sets it to the version written.
    uint8_t GetVersionRead() const { return m_versionRead; }
    void SetVersionRead(uint8_t version) { m_versionRead = version; }
    uint8_t GetVersionWritten() const { return m_versionWritten; }

    // Kept in the job file; below 24 the route computation rounds more leg
    // kinds.
    int16_t GetJobRulesVersion() const { return m_jobRulesVersion; }
    void SetJobRulesVersion(int16_t version) { m_jobRulesVersion = version; }
    // A new job (its file did not exist when it was opened) follows the
    // rules of the version written.
    void UseNewJobRules() { m_jobRulesVersion = static_cast<int16_t>(m_versionWritten); }

    // Where the surveyor's signature picture goes on a plan: the first
    // coordinate as decimal text, the second as a number.
    const std::string& GetSignaturePositionText() const { return m_signaturePositionText; }
    void SetSignaturePositionText(const std::string& text) { m_signaturePositionText = text; }
    double GetSignaturePositionY() const { return m_signaturePositionY; }
    void SetSignaturePositionY(double y) { m_signaturePositionY = y; }
    // The setting-out tolerance, "Confirm when near to ... %": the same
    // stored value as the signature position's second coordinate.
    double GetSetOutTolerance() const { return m_signaturePositionY; }
    void SetSetOutTolerance(double percent) { m_signaturePositionY = percent; }
    // Two integers kept in the job file that nothing else uses.
    int32_t GetSpareValue(int index) const { return m_spareValues.at(static_cast<size_t>(index)); }
    void SetSpareValue(int index, int32_t value) {
        m_spareValues.at(static_cast<size_t>(index)) = value;
    }

    // Full path of the file a report or export command last produced.
    const std::string& GetLastOutputFile() const { return m_lastOutputFile; }
    void SetLastOutputFile(const std::string& path) { m_lastOutputFile = path; }

    // The open job's name (no folder, no extension) and folder (no trailing
    // '/'), Windows-1252 text as every text of the core. Files of the job
    // are named by JobFilePath, its folder by JobFolderPath.
    const std::string& GetJobName() const { return m_jobName; }
    const std::string& GetJobFolder() const { return m_jobFolder; }
    // The name becomes the first token of `text` (blank, '.', tab and
    // newline separate); empty when there is none.
    void SetJobName(const std::string& text);
    // When `text` holds a '.', the name becomes the part before the first
    // one; otherwise nothing changes.
    void SetJobNameFromFileName(const std::string& text);
    // Takes the name as it stands, blanks and dots included (a job recorded
    // by an earlier run).
    void SetJobNameAsRecorded(const std::string& name) { m_jobName = name; }
    // Takes a folder of at most kMaxJobFolder characters (a folder in the
    // data folder counted as "c:\" and the rest) as its first token, and
    // copies the folder taken back into `folder`: 1. A longer text, or one
    // without a token, is ignored: 0.
    int16_t SetJobFolder(std::string& folder);
    // The folder becomes the part of `path` before its last '/' (all of it
    // when there is none) and is copied back into `path`.
    void SetJobFolderFromPath(std::string& path);
    // The job's file `name + suffix` in the job folder ("%s/%s.vlx" and its
    // kin), as the file system names it. Empty when the name is not a safe
    // file name or there is no folder.
    std::filesystem::path JobFilePath(const std::string& suffix) const;
    // The job folder as the file system names it; empty without one.
    std::filesystem::path JobFolderPath() const;
    // Where file dialogs start: the job folder while it is there, else the
    // data folder.
    std::filesystem::path FileDialogFolder() const;
    // The same with a prefix before the name ("rescue_").
    std::filesystem::path JobFilePath(const std::string& prefix, const std::string& suffix) const;

    // ---- Opening and closing a job (model/JobFile.cpp, model/SafetyFiles.cpp)

    // Opens the job named by the job folder and name: 1 opened (an empty
    // job when its file does not exist), 0 refused, with nothing left open.
    int16_t OpenJob();
    // Saves, closes and releases the open job, its windows closed first:
    // 1. When the save fails, 0 and the job stays open, unchanged, with its
    // windows.
    int16_t CloseJob();
    // Closes the job before a job is opened (the same one again too). As
    // CloseJob, but a job file changed on disk since the job read or wrote
    // it is written over only on a Yes; No, the default, leaves the file
    // as it is and releases the job, the work it holds that was not saved
    // kept as a rescue copy beside the file and named. 0 when the job
    // stays open: a save that failed, or a rescue copy that could not be
    // written (told).
    int16_t CloseJobForAnother();
    // Closes the job's windows and releases the job without saving it: its
    // files stay as last saved (the working copy included, which then
    // matches the job file).
    void DiscardJob();
    // Save and Auto-Save: writes the job file and refreshes the working
    // copy. 1 when the job file was written; 0 after the save's own
    // message.
    // With `bytes`, those are written as the job (MapObj::SaveJobFile).
    int16_t SaveJob(const std::string* bytes = nullptr);
    // True while the current job store is the whole job that OpenJob read
    // and a save writes whole (serialisation mode 0). Only such a store may
    // be written over a job file: a loaded submission set's scratch store,
    // a job read for its drawings alone and a job opened for signing (whose
    // save would keep its drawings alone) are not. SaveJob writes nothing
    // else.
    bool HoldsWholeJob() const;
    // Version byte and job particulars of the job file; 0 when the file is
    // of a newer version.
    int16_t SerializeHeader(Archive& ar);
    // The safety files beside the job file. The working copy is refreshed
    // by every save; a restore from it is offered only when it holds work
    // newer than the job file, or the job file cannot be read.
    int16_t CheckRescueAtOpen();
    int16_t MakeTempCopy();
    int16_t RefreshTempCopy();
    // 0 when a rescue copy it had to make failed (the working copy must
    // then stay).
    int16_t CheckSavedSize();
    int16_t DeleteWorkFiles();
    // Removes what saves of the job's files left when they were cut off
    // (their hidden temporary files), and nothing else.
    void RemoveStaleSaveFiles();

    // ---- One writer per job (model/JobFile.cpp)

    // The lock that keeps the open job to this copy of the program: taken
    // by OpenJob for a job opened whole (never for one only read: signing,
    // its drawings alone), held until the job is closed or discarded. A
    // folder where no lock can be had opens the job without one.
    const FileLock& GetJobLock() const { return m_jobLock; }
    // The same lock, to write its holder line again once that is possible.
    FileLock& JobLockForRepair() { return m_jobLock; }
    // Hands over a lock taken on the job file the next OpenJob names (Save
    // As takes the new file's before it writes there); OpenJob keeps it.
    void AdoptJobLock(FileLock lock) { m_jobLock = std::move(lock); }
    // Hands the lock out, still held; the workspace holds none after.
    FileLock HandOverJobLock() { return std::move(m_jobLock); }
    // Lets the job file go: the lock is dropped and the note forgotten.
    void ReleaseJobFile() {
        m_jobLock.Release();
        ForgetJobFileOnDisk();
    }
    // Notes what the job file `path` holds now: its size and time on disk,
    // and the hash of the bytes read or written (JobBytesHash). A file that
    // is not there is noted as such.
    void NoteJobFileOnDisk(const std::filesystem::path& path, size_t bytesHash);
    // Forgets the note: no save asks about the file until the next one.
    void ForgetJobFileOnDisk() { m_jobFileOnDisk = JobFileOnDisk{}; }
    // True when the file at `path` is not what the job read or last wrote
    // (another size or time, or other bytes), or is another file than the
    // one noted. A file that is not there is no change: nothing would be
    // replaced. False without a note.
    bool JobFileChangedOnDisk(const std::filesystem::path& path) const;
    // The hash of what the job file held when it was last read or written;
    // 0 when that is not known or there was no file.
    size_t JobFileHashOnDisk() const { return m_jobFileOnDisk.exists ? m_jobFileOnDisk.hash : 0; }

    // Copies made while a job is open; kept in the settings file so that the
    // next run can offer the last job.
    const std::string& GetLastJobFolder() const { return m_lastJobFolder; }
    void SetLastJobFolder(const std::string& folder) { m_lastJobFolder = folder; }
    const std::string& GetLastJobName() const { return m_lastJobName; }
    void SetLastJobName(const std::string& name) { m_lastJobName = name; }

    // 1 while a job is open.
    int16_t GetJobOpenFlag() const { return m_jobOpen; }
    void SetJobOpenFlag(int16_t open) { m_jobOpen = open; }

    // The open job's particulars, owned here; null when no job is open.
    JobInfo* GetJobInfo() const { return m_jobInfo.get(); }
    void SetJobInfo(std::unique_ptr<JobInfo> info);
    // Without particulars, runs the frame's Job Info command, which makes
    // them and lets the user fill them in.
    void EnsureJobInfo();

    // ---- Windows (not owned)

    FrameService* GetMainFrame() const { return m_mainFrame; }
    void SetMainFrame(FrameService* frame) { m_mainFrame = frame; }
    ApplicationWindows* GetApplication() const { return m_application; }
    void SetApplication(ApplicationWindows* application) { m_application = application; }
    // The active drawing window; null while none is open.
    ActiveDrawingView* GetActiveCadView() const { return m_activeCadView; }
    void SetActiveCadView(ActiveDrawingView* view) { m_activeCadView = view; }
    DefaultView* GetDefaultView() const { return m_defaultView; }
    void SetDefaultView(DefaultView* view) { m_defaultView = view; }
    ComputationReportView* GetReportView() const { return m_reportView; }
    void SetReportView(ComputationReportView* view) { m_reportView = view; }
    // The field book of the data-entry window; cleared when it is deleted.
    LineFieldBook* GetCurrentFieldBook() const { return m_currentFieldBook; }
    void SetCurrentFieldBook(LineFieldBook* book) { m_currentFieldBook = book; }
    // Always 0: another drawing window may always be opened.
    int16_t IsCadWindowLimitReached() const { return 0; }
    // Hooks of the drawing-window commands; they do nothing.
    void RedrawHook() {}
    void CadHook() {}

    // ---- Owned members

    CadClipboard* GetClipboard() const { return m_clipboard.get(); }
    void SetClipboard(std::unique_ptr<CadClipboard> clipboard);
    // The stroke font, held for the whole run.
    TextDrv& GetTextDrv() { return m_textDrv; }
    const TextDrv& GetTextDrv() const { return m_textDrv; }
    // The records of a loaded submission-file set (varlo/VarloRecords.h):
    // lots, job, field-book, route and line records. Each list owns its
    // records.
    void AddVarloLot(std::unique_ptr<VarloLot> lot);
    void AddVarloJob(std::unique_ptr<VarloJobRecord> record);
    void AddVarloFieldBook(std::unique_ptr<VarloFieldBookRecord> record);
    void AddVarloRoute(std::unique_ptr<VarloRouteRecord> record);
    void AddVarloLine(std::unique_ptr<VarloLineRecord> record);
    // The first lot of that UPI (exact), or null.
    VarloLot* FindVarloLot(const std::string& upi) const;
    // The lot at a 0-based position, or null out of range.
    VarloLot* GetVarloLotAt(int32_t index) const;
    void DeleteVarloLots();
    // Every record of the five lists deleted.
    void ClearVarloRecords();
    const VarloRecordLists& GetVarloRecords() const { return *m_varloRecords; }
    // Asks for a file of a set and reads the six files into the lists and a
    // new job store (varlo/VarloFileSet.cpp). 1 when the whole set was
    // read; 0 after the reason was shown.
    int16_t LoadVarloFileSet();
    // Recomputes every loaded lot from its boundary records, then computes
    // the job store's traverses, lots, radiation lines and connection
    // lines. 1.
    int16_t ProcessVarloLots();

    // Numbers the drawing passes: 0 before the first call, then 1, 2, ...
    // 32 bits never run out in a session, so an object stamped in an old
    // pass can never pass for drawn in the current one.
    uint32_t NextDrawPass();
    uint32_t GetDrawPass() const { return m_drawPass; }

    // ---- Modes

    int16_t GetSurveyMode() const { return m_surveyMode; }
    void SetSurveyMode(int16_t mode) { m_surveyMode = mode; }
    int16_t GetRegionMode() const { return m_regionMode; }
    void SetRegionMode(int16_t mode) { m_regionMode = mode; }

    // ---- Outside programs and office

    // Path of the PDF reader program: a program only, started with an
    // argument list.
    const std::string& GetPdfReaderPath() const { return m_pdfReaderPath; }
    void SetPdfReaderPath(const std::string& path) { m_pdfReaderPath = path; }
    // Looks on PATH for the launcher's PDF-reader program, then xdg-open;
    // the first found becomes the PDF reader path: 1. None: 0, unchanged.
    int16_t FindPdfReader();
    // Copied into new job particulars.
    const std::string& GetOfficeName() const { return m_officeName; }
    void SetOfficeName(const std::string& name) { m_officeName = name; }

    // 1 when the file exists, looked up as Paths does (exact name, else in
    // any case); `found` then holds the name found and its size.
    int16_t FileExists(const std::filesystem::path& path, FoundFile* found = nullptr) const;
    std::optional<FoundFile> FindFile(const std::filesystem::path& path) const;

    // ---- Values the drawing window keeps between commands

    double GetLastBearing() const { return m_lastBearing; }
    void SetLastBearing(double bearing) { m_lastBearing = bearing; }
    double GetLastDistance() const { return m_lastDistance; }
    void SetLastDistance(double distance) { m_lastDistance = distance; }
    double GetLastEasting() const { return m_lastEasting; }
    void SetLastEasting(double easting) { m_lastEasting = easting; }
    double GetLastNorthing() const { return m_lastNorthing; }
    void SetLastNorthing(double northing) { m_lastNorthing = northing; }
    // Text-move step in paper millimetres.
    double GetTextStep() const { return m_textStep; }
    void SetTextStep(double step) { m_textStep = step; }
    uint8_t GetAreaLabelling() const { return m_areaLabelling; }
    void SetAreaLabelling(uint8_t value) { m_areaLabelling = value; }
    // Unit (AreaUnit code) and decimals of area labels; not stored.
    uint8_t GetAreaLabelUnit() const { return m_areaLabelUnit; }
    void SetAreaLabelUnit(uint8_t unit) { m_areaLabelUnit = unit; }
    uint8_t GetAreaLabelDecimals() const { return m_areaLabelDecimals; }
    void SetAreaLabelDecimals(uint8_t decimals) { m_areaLabelDecimals = decimals; }
    int16_t GetDrawingMode() const { return m_drawingMode; }
    void SetDrawingMode(int16_t mode) { m_drawingMode = mode; }
    uint8_t GetComputationMode() const { return m_computationMode; }
    void SetComputationMode(uint8_t mode) { m_computationMode = mode; }

    // Display switches (1 shown) and plan text sizes in millimetres.
    uint8_t GetTextSwitch(TextSwitch which) const { return m_textSwitches.at(which); }
    void SetTextSwitch(TextSwitch which, uint8_t on) { m_textSwitches.at(which) = on; }
    double GetPlanTextSize(PlanTextSize which) const { return m_planTextSizes.at(which); }
    void SetPlanTextSize(PlanTextSize which, double size) { m_planTextSizes.at(which) = size; }

    // ---- Settings of the settings file

    // "FONT": 1 draws report boxes with line-drawing characters.
    int16_t GetFont() const { return m_font; }
    void SetFont(int16_t font) { m_font = font; }
    // "TotalLine": lines per page of text reports and of PDF reports.
    int16_t GetTotalLineText() const { return m_totalLineText; }
    void SetTotalLineText(int16_t lines) { m_totalLineText = lines; }
    int16_t GetTotalLinePdf() const { return m_totalLinePdf; }
    void SetTotalLinePdf(int16_t lines) { m_totalLinePdf = lines; }
    // The PDF count when "JK" is set, else the text count.
    int16_t GetLinesPerPage() const { return m_jk ? m_totalLinePdf : m_totalLineText; }

    // Colours of the data-entry grids: table 0..1, row (grid) 0..3, colour
    // 0..9 (9 of the first table is the grid's background).
    uint32_t GetGridColour(int table, int row, int colour) const {
        return m_gridColours.at(static_cast<size_t>(table))
            .at(static_cast<size_t>(row))
            .at(static_cast<size_t>(colour));
    }
    void SetGridColour(int table, int row, int colour, uint32_t value) {
        m_gridColours.at(static_cast<size_t>(table))
            .at(static_cast<size_t>(row))
            .at(static_cast<size_t>(colour)) = value;
    }

    int16_t GetShowMarker() const { return m_showMarker; }  // "MARKER"
    void SetShowMarker(int16_t value) { m_showMarker = value; }
    int16_t GetStone() const { return m_stone; }  // "STONE"
    void SetStone(int16_t value) { m_stone = value; }
    int16_t GetAutoSearch() const { return m_autoSearch; }  // "AUTO SEARCH"
    void SetAutoSearch(int16_t value) { m_autoSearch = value; }
    int16_t GetMiscWarning() const { return m_miscWarning; }  // "MISC WARNING"
    void SetMiscWarning(int16_t value) { m_miscWarning = value; }
    int16_t GetAutoSave() const { return m_autoSave; }  // "AUTO SAVE"
    void SetAutoSave(int16_t value) { m_autoSave = value; }
    int16_t GetSaveGraphicFile() const { return m_saveGraphicFile; }  // "SAVE GRAPHIC FILE"
    void SetSaveGraphicFile(int16_t value) { m_saveGraphicFile = value; }
    // The Confirmation dialog's last answer: kYes, kNo or kConfirmYesToAll
    // (0 until a dialog answers).
    int16_t GetConfirmationAnswer() const { return m_confirmationAnswer; }
    void SetConfirmationAnswer(int16_t value) { m_confirmationAnswer = value; }
    int16_t GetPageShow() const { return m_pageShow; }  // "PAGE SHOW"
    void SetPageShow(int16_t value) { m_pageShow = value; }
    int16_t GetTikaianShow() const { return m_tikaianShow; }  // "TIKAIAN SHOW"
    void SetTikaianShow(int16_t value) { m_tikaianShow = value; }
    // "COORDINATES DECIMAL": decimal places of coordinate texts.
    int16_t GetCoordinatesDecimal() const { return m_coordinatesDecimal; }
    void SetCoordinatesDecimal(int16_t decimals) { m_coordinatesDecimal = decimals; }
    int16_t GetUserDefineMarker() const { return m_userDefineMarker; }  // "USER DEFINE MARKER"
    void SetUserDefineMarker(int16_t value) { m_userDefineMarker = value; }
    // "KEEP DEFAULT MARKER": 0 none, 1 keep default, 2 always keep last entry.
    int16_t GetKeepDefaultMarker() const { return m_keepDefaultMarker; }
    void SetKeepDefaultMarker(int16_t value) { m_keepDefaultMarker = value; }
    int16_t GetOnLineSearch() const { return m_onLineSearch; }  // "ON LINE SEARCH"
    void SetOnLineSearch(int16_t value) { m_onLineSearch = value; }
    // "DEFAULT MARKER": boundary-mark abbreviation offered in the grids.
    const std::string& GetDefaultMarker() const { return m_defaultMarker; }
    void SetDefaultMarker(const std::string& marker) { m_defaultMarker = marker; }
    int16_t GetPrintIndividualLot() const {
        return m_printIndividualLot;
    }  // "PRINT INDIVIDUAL LOT"
    void SetPrintIndividualLot(int16_t value) { m_printIndividualLot = value; }

    // Plotter pen of each drawing colour (0..23) and pen size (0..8).
    int16_t GetPen(int colour, int size) const {
        return m_pens.at(static_cast<size_t>(colour)).at(static_cast<size_t>(size));
    }
    void SetPen(int colour, int size, int16_t pen) {
        m_pens.at(static_cast<size_t>(colour)).at(static_cast<size_t>(size)) = pen;
    }

    int16_t GetShowLatDep() const { return m_showLatDep; }  // "SHOW LAT DEP"
    void SetShowLatDep(int16_t value) { m_showLatDep = value; }
    // "Screen Color": kScreenBlack or kScreenWhite.
    int32_t GetScreenColour() const { return m_screenColour; }
    void SetScreenColour(int32_t colour) { m_screenColour = colour; }
    // Sub-folder the New Job dialog proposes.
    const std::string& GetSubDirectory() const { return m_subDirectory; }
    void SetSubDirectory(const std::string& name) { m_subDirectory = name; }
    int16_t GetShowPageEntry() const { return m_showPageEntry; }
    void SetShowPageEntry(int16_t value) { m_showPageEntry = value; }
    // Station identifiers on the field sketch.
    int16_t GetShowStationId() const { return m_showStationId; }
    void SetShowStationId(int16_t value) { m_showStationId = value; }
    // Print offsets of "Others" sheets.
    int32_t GetOthersOffsetX() const { return m_othersOffsetX; }
    void SetOthersOffsetX(int32_t value) { m_othersOffsetX = value; }
    int32_t GetOthersOffsetY() const { return m_othersOffsetY; }
    void SetOthersOffsetY(int32_t value) { m_othersOffsetY = value; }
    int16_t GetShowKiOnPlan() const { return m_showKiOnPlan; }
    void SetShowKiOnPlan(int16_t value) { m_showKiOnPlan = value; }
    int16_t GetSpecialAdjustment() const { return m_specialAdjustment; }
    void SetSpecialAdjustment(int16_t value) { m_specialAdjustment = value; }
    int16_t GetIgnoreTTMark() const { return m_ignoreTTMark; }
    void SetIgnoreTTMark(int16_t value) { m_ignoreTTMark = value; }
    int16_t GetIgnoreCommonLotBoundary() const { return m_ignoreCommonLotBoundary; }
    void SetIgnoreCommonLotBoundary(int16_t value) { m_ignoreCommonLotBoundary = value; }
    int16_t GetDxfSquareMetreFormat() const { return m_dxfSquareMetreFormat; }
    void SetDxfSquareMetreFormat(int16_t format) { m_dxfSquareMetreFormat = format; }

    // "OFFSET X", "OFFSET Y": print offsets of the sheet formats.
    int32_t GetPrintOffsetX(PrintFormat format) const { return m_printOffsets.at(format)[0]; }
    int32_t GetPrintOffsetY(PrintFormat format) const { return m_printOffsets.at(format)[1]; }
    void SetPrintOffset(PrintFormat format, int32_t x, int32_t y) {
        m_printOffsets.at(format) = {x, y};
    }

    // "MEAN COMP": 0 mean direct line method, 1 adjusted coordinates method.
    int16_t GetMeanComp() const { return m_meanComp; }
    void SetMeanComp(int16_t value) { m_meanComp = value; }
    int16_t GetDxfLayer() const { return m_dxfLayer; }  // "DXF LAYER"
    void SetDxfLayer(int16_t value) { m_dxfLayer = value; }
    int16_t GetTxtLayer() const { return m_txtLayer; }  // "TXT LAYER"
    void SetTxtLayer(int16_t value) { m_txtLayer = value; }
    int16_t GetDxfVersion() const { return m_dxfVersion; }  // "DXF Version"
    void SetDxfVersion(int16_t version) { m_dxfVersion = version; }
    int16_t GetShowCoord() const { return m_showCoord; }  // "Show Coord"
    void SetShowCoord(int16_t value) { m_showCoord = value; }
    int16_t GetIgnoreAdoptLine() const { return m_ignoreAdoptLine; }  // "Ignore Adopt Line"
    void SetIgnoreAdoptLine(int16_t value) { m_ignoreAdoptLine = value; }
    int16_t GetLayerSorting() const { return m_layerSorting; }  // "LayerSorting"
    void SetLayerSorting(int16_t value) { m_layerSorting = value; }
    // "JK": report format of computation sheets, 0 text, 1 PDF.
    int16_t GetJK() const { return m_jk; }
    void SetJK(int16_t value) { m_jk = value; }
    // "CP": plan stamp format, 0 old, 1 new, -1 not chosen yet.
    int16_t GetCP() const { return m_cp; }
    void SetCP(int16_t value) { m_cp = value; }
    int16_t GetDbRestore() const { return m_dbRestore; }  // "DB Restore"
    void SetDbRestore(int16_t value) { m_dbRestore = value; }
    int16_t GetPrintFullPage() const { return m_printFullPage; }
    void SetPrintFullPage(int16_t value) { m_printFullPage = value; }
    int16_t GetLineWidth() const { return m_lineWidth; }  // "Line Width", 1-based
    void SetLineWidth(int16_t value) { m_lineWidth = value; }
    int16_t GetTxtWidth() const { return m_txtWidth; }  // "Txt Width", 1-based
    void SetTxtWidth(int16_t value) { m_txtWidth = value; }
    int16_t GetDLDefine() const { return m_dlDefine; }  // "DL Define"
    void SetDLDefine(int16_t value) { m_dlDefine = value; }

    // Settings-dialog state that is not kept in the file: the computation-
    // method group, and the eight sketch line-type switches of the Line
    // Option dialog.
    int16_t GetShowMethodGroup() const { return m_showMethodGroup; }
    void SetShowMethodGroup(int16_t value) { m_showMethodGroup = value; }
    int16_t GetSketchLineOption(int index) const {
        return m_sketchLineOptions.at(static_cast<size_t>(index));
    }
    void SetSketchLineOption(int index, int16_t value) {
        m_sketchLineOptions.at(static_cast<size_t>(index)) = value;
    }

    // ---- The settings file

    // Writes every setting to the user's settings file, replacing it whole.
    // Nothing is written without job particulars; a file that cannot be
    // written is reported and left as it was.
    void WriteSettings();
    // Reads the settings file through the current input source (the user's
    // file, else the install folder's defaults); values the file does not
    // hold keep theirs. An InteractiveInput is the current source afterwards.
    // A user's file that is there but cannot be read is named with the
    // reason, once a run, and the values in force stay.
    void ReadSettings();

private:
    friend std::vector<SettingsLine> SettingsTable(Workspace& workspace);

    // Job and file state.
    int32_t m_serializationMode = kSerializeWholeJob;
    uint32_t m_jobFileSize = 0;
    bool m_workingCopyLeft = false;
    // The identity of the job store OpenJob read whole; 0 when none.
    uint64_t m_wholeJobStore = 0;
    FileLock m_jobLock;
    // The job file as the job read or last wrote it.
    struct JobFileOnDisk {
        bool noted = false;
        std::filesystem::path path;
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        size_t hash = 0;
    };
    JobFileOnDisk m_jobFileOnDisk;
    uint8_t m_versionRead = kJobFileVersion;
    uint8_t m_versionWritten = kJobFileVersion;
    // The job settings block of the job file.
    Saved<int16_t> m_jobRulesVersion = kJobRulesVersionOld;
    Saved<std::string> m_signaturePositionText;
    Saved<double> m_signaturePositionY = 0.5;
    std::array<Saved<int32_t>, 2> m_spareValues{0, 0};
    std::string m_lastOutputFile;
    std::string m_jobName;
    std::string m_jobFolder;
    std::string m_lastJobFolder;
    std::string m_lastJobName;
    // The settings file and reason last told as unreadable, so that every
    // job command does not tell it again.
    std::string m_settingsUnreadableTold;
    int16_t m_jobOpen = 0;
    std::unique_ptr<JobInfo> m_jobInfo;

    // Windows.
    FrameService* m_mainFrame = nullptr;
    ApplicationWindows* m_application = nullptr;
    ActiveDrawingView* m_activeCadView = nullptr;
    DefaultView* m_defaultView = nullptr;
    ComputationReportView* m_reportView = nullptr;
    LineFieldBook* m_currentFieldBook = nullptr;

    // Owned members.
    std::unique_ptr<CadClipboard> m_clipboard;
    TextDrv m_textDrv;
    uint32_t m_drawPass = 0;
    std::unique_ptr<VarloRecordLists> m_varloRecords;

    int16_t m_surveyMode = kSurveyMode1;
    int16_t m_regionMode = kRegion23;
    std::string m_pdfReaderPath;
    std::string m_officeName = "JURUKUR";

    // Drawing-window values.
    double m_lastBearing = 0.0;
    double m_lastDistance = 0.0;
    double m_lastEasting = 0.0;
    double m_lastNorthing = 0.0;
    double m_textStep = 2.0;
    uint8_t m_areaLabelling = 0;
    uint8_t m_areaLabelUnit = 0;
    uint8_t m_areaLabelDecimals = 0;
    int16_t m_drawingMode = 0;
    uint8_t m_computationMode = 2;
    // Plain texts start shown, like every kind but areas.
    std::array<uint8_t, kTextSwitchCount> m_textSwitches{1, 0, 1, 1, 1, 1, 1, 1, 1};
    std::array<double, kPlanTextSizeCount> m_planTextSizes{2.0, 2.0, 3.5, 2.5, 2.0, 2.0};

    // Settings.
    int16_t m_font = 0;
    int16_t m_totalLineText = 78;
    int16_t m_totalLinePdf = 84;
    std::array<std::array<std::array<uint32_t, kGridColours>, kGridRows>, kGridColourTables>
        m_gridColours;
    int16_t m_showMarker = 1;
    int16_t m_stone = 0;
    int16_t m_autoSearch = 0;
    int16_t m_miscWarning = 1;
    int16_t m_autoSave = 1;
    int16_t m_saveGraphicFile = 0;
    int16_t m_confirmationAnswer = 0;
    int16_t m_pageShow = 1;
    int16_t m_tikaianShow = 1;
    int16_t m_coordinatesDecimal = 3;
    int16_t m_userDefineMarker = 0;
    int16_t m_keepDefaultMarker = 0;
    int16_t m_onLineSearch = 0;
    std::string m_defaultMarker = "BKL";
    int16_t m_printIndividualLot = 0;
    std::array<std::array<int16_t, kPenSizes>, kPenColours> m_pens;
    int16_t m_showLatDep = 0;
    int32_t m_screenColour = kScreenBlack;
    std::string m_subDirectory;
    int16_t m_showPageEntry = 0;
    int16_t m_showStationId = 1;
    int32_t m_othersOffsetX = 0;
    int32_t m_othersOffsetY = 0;
    int16_t m_showKiOnPlan = 1;
    int16_t m_specialAdjustment = 0;
    int16_t m_ignoreTTMark = 0;
    int16_t m_ignoreCommonLotBoundary = 1;
    int16_t m_dxfSquareMetreFormat = kDxfSqmRomanSimplex;
    std::array<std::array<int32_t, 2>, kPrintFormatCount> m_printOffsets{
        {{-5, -15}, {-5, -15}, {-5, -15}, {-7, -5}, {-5, -6}, {-5, -6}}};
    int16_t m_meanComp = 1;
    int16_t m_dxfLayer = 1;
    int16_t m_txtLayer = 1;
    int16_t m_dxfVersion = kDxfVersion12;
    int16_t m_showCoord = 1;
    int16_t m_ignoreAdoptLine = 1;
    int16_t m_layerSorting = 0;
    int16_t m_jk = 1;
    int16_t m_cp = -1;
    int16_t m_dbRestore = 0;
    int16_t m_printFullPage = 0;
    int16_t m_lineWidth = 3;
    int16_t m_txtWidth = 3;
    int16_t m_dlDefine = 0;

    int16_t m_showMethodGroup = 1;
    std::array<int16_t, kSketchLineOptions> m_sketchLineOptions{1, 1, 1, 0, 0, 0, 0, 0};
};

// The program-wide workspace. SetWorkspace puts another one in place (tests,
// the job export); the caller keeps ownership. Null puts the program's own
// workspace back.
Workspace& theWorkspace();
void SetWorkspace(Workspace* workspace);
