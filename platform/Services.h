#pragma once
// Services the core calls on the user interface: message boxes and
// questions, status texts, progress and cursors. The program installs Qt
// implementations at start-up; tests install the recording fakes of
// platform/Fakes.h. Without an installed service the calls are answered by a
// silent default (OK, "No"), so core code never needs a display.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Codes.h"

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
// What a message box answers, by the button pressed.
enum MsgAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };
// The system sounds a beep plays.
enum BeepKind : int { kBeepDefault = 0, kBeepInformation = 1, kBeepStop = 2, kBeepWarning = 3 };

class MessageService {
public:
    virtual ~MessageService() = default;
    // Modal box; an empty caption means the application title.
    virtual int MessageBox(const std::string& text, const std::string& caption,
                           MsgButtons buttons, MsgIcon icon) = 0;
    // Question with Yes and No buttons; answers kYes (9) or kNo (10) only.
    virtual int AskYesNo(const std::string& text, const std::string& caption) = 0;
    // A question whose No gives up unsaved work: only its buttons answer it
    // (Esc and the close button do nothing), so a stray Esc loses nothing.
    virtual int AskYesNoByButtons(const std::string& text, const std::string& caption) {
        return AskYesNo(text, caption);
    }
    // A question whose Yes does something that cannot be taken back (deletes,
    // sends a PIN): No is the default button, so a stray Enter answers No.
    virtual int AskYesNoDefaultNo(const std::string& text, const std::string& caption) {
        return AskYesNo(text, caption);
    }
    virtual void Beep(BeepKind kind = kBeepDefault) = 0;
    // A box whose text is UTF-8, for the one text that must show a letter
    // Windows-1252 has not: the letter a field refused. Without a window
    // such letters become "?".
    virtual int MessageBoxUtf8(const std::string& utf8Text, const std::string& caption,
                               MsgButtons buttons, MsgIcon icon);
};

// A box or question standing: the message services hold one for as long
// as they wait for its answer. A command with a box up is in the middle of
// its work, whatever it has stored so far (the hourly save reads it).
class StandingBox {
public:
    StandingBox();
    ~StandingBox();
    StandingBox(const StandingBox&) = delete;
    StandingBox& operator=(const StandingBox&) = delete;
    // How many stand now, one over another.
    static int Count();
};

// What the picking loop answers.
enum PickAnswer : int16_t {
    kPickEnded = 0,         // Escape
    kPickPoint = 20,        // left button pressed
    kPickRightButton = 21,  // right button pressed
    kPickMoved = 22,        // cursor moved
    kPickRightDouble = 23,  // right button double click
    // The user left the drawing: a press outside it (a menu, a tool bar,
    // another window), its window or the program closing. The running
    // command ends, whatever its step; every later pick of the same command
    // answers it at once.
    kPickLeft = 24,
};

// A position on the screen, in pixels.
struct PickPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// How the loops of the drawing window take an answer of the picking loop.
// Esc is a step's own affair (some steps ignore it); Leave ends the step as
// the right button does and the command with it.
enum class PickTurn { Point, Move, RightButton, RightDouble, Escape, Leave };

// The turn of an answer. An answer no loop knows counts as Leave, so that
// no loop waits on it again.
PickTurn TurnOfPick(int16_t answer);
// The answer of a turn (Leave is kPickLeft).
int16_t PickAnswerOf(PickTurn turn);
// Waits for the next pick in the frame (Frame().WaitMouseInput) and gives
// its turn, the screen position for Point and Move. Every loop of the
// drawing window reads the frame through it.
PickTurn WaitPickTurn(PickPoint& point);
// How many waits have answered Leave so far, program-wide. A caller that
// asks for more than one pick compares it before and after: once it
// changed, the user has left and nothing more is asked.
uint64_t PicksLeft();
// Counts a leave that a wait of its own saw (the layer prompt's).
void NoteLeftDrawing();
// Made where a command begins: Left() tells whether the user has left the
// drawing since.
class LeaveWatch {
public:
    bool Left() const { return PicksLeft() != m_start; }

private:
    uint64_t m_start = PicksLeft();
};

class FrameService {
public:
    virtual ~FrameService() = default;
    // Pane 0 messages, 1 drawing read-outs, 2 cursor coordinates, 3 job name.
    virtual void SetStatusText(int pane, const std::string& text) = 0;
    // Advances the progress bar by `count` units out of 5000.
    virtual void StepProgress(int count) = 0;
    // Fills the bar to the end and removes it.
    virtual void FinishProgress() = 0;
    // 203 wait, 204 cross-hair, 206 size; any other code restores the cursor.
    virtual void SetCursorByCode(int code) = 0;
    // Job Info: when the workspace holds no job particulars, gives it new
    // ones with the defaults, then runs the Job Information dialog on them.
    virtual void ShowJobInfoDialog() = 0;
    // 1 while a Varlo file set is loaded (texts are then sized at the
    // drawing view's print scale), else 0.
    virtual int32_t GetVarloSetFlag() const { return 0; }
    // The main frame's field-book mode: what the next data-entry or drawing
    // window opens on; kFieldBookModeLineImport while line files are
    // imported.
    virtual char GetFieldBookMode() const { return 0; }
    // "Input Cal Vol For Main Sheet": the volume and page a main sheet
    // continues at, preset from the job's current volume slot; the dialog
    // may change the job's volumes and current page. 1 on OK, 0 on Skip
    // (and without a frame).
    virtual int16_t AskCalVolForMainSheet() { return 0; }
    // The "Confirmation" dialog showing the text; its answer is left in the
    // workspace (Workspace::GetConfirmationAnswer).
    virtual void ShowConfirmationText(const std::string&) {}
    // The "Adopt Line" dialog, modal, on the mean lines of the job's
    // mean-line work list with the block given; nothing without a frame.
    virtual void ShowAdoptDialogForBlock(const std::string& blockId) { (void)blockId; }

    // The definition kind the next route list opens on.
    virtual int16_t GetCurrentRouteKind() const { return 0; }
    virtual void SetCurrentRouteKind(int16_t kind) { (void)kind; }
    // The route-list dialog "View", modal, on the current route kind;
    // nothing without a frame.
    virtual void ShowRouteListDialog() {}
    // "Coordinates Unit Conversion": the easting and northing given are
    // converted in place. 1 on OK, 0 on Cancel (and without a frame).
    virtual int16_t ConvertCoordinateUnits(double& easting, double& northing) {
        (void)easting;
        (void)northing;
        return 0;
    }
    // The frame's list of CV-number texts, in the order they came.
    virtual std::vector<std::string> GetCvNumberTexts() const { return {}; }
    // Appends a text to that list; nothing without a frame.
    virtual void AddCvNumber(const std::string& text) { (void)text; }
    // Empties that list; nothing without a frame.
    virtual void ClearCvNumbers() {}

    // Pane 0, as SetStatusText(0, text).
    virtual void SetStatusTextSz(const char* text) { SetStatusText(0, text ? text : ""); }
    // Pane 1, the drawing read-outs.
    virtual void SetStatusPane1Text(const std::string& text) { SetStatusText(1, text); }
    // Pane 2: CoordinateText(easting, northing).
    virtual void SetCoordinateText(double easting, double northing) {
        SetStatusText(2, CoordinateText(easting, northing));
    }
    // Makes the progress bar when there is none and starts its total at 0.
    virtual void CreateProgressBar() {}
    // Handles waiting events except user input (repaints and timers run, no
    // command does); 1, or 0 when the application is ending.
    virtual int PumpWaitingMessages() { return 1; }
    // Waits for the next pick in the frame: a PickAnswer, with the screen
    // position for kPickPoint and kPickMoved. Without a frame there is no
    // one to pick: kPickLeft.
    virtual int16_t WaitMouseInput(PickPoint& point) {
        (void)point;
        return kPickLeft;
    }
    // Sets what the next data-entry or drawing window opens on.
    virtual void SetFieldBookMode(char mode) { (void)mode; }
    // The layer the next drawing window opens on, as the Level dialog (or
    // a command that opens a drawing) chose it: its name and container kind.
    virtual std::string GetCurrentLayerName() const { return {}; }
    virtual int16_t GetCurrentContainerKind() const { return 0; }
    // The hourly auto-save timer: started only while a job is open.
    virtual void StartAutoSaveTimer() {}
    virtual void KillAutoSaveTimer() {}
    // The drawing windows' toolbars, made once.
    virtual void CreateToolBars() {}
    virtual void CreateSketchBar() {}
    // Bar codes 50 Point, 60 Line, 80 Geometry, 90 Text, 100 Display, 101
    // Sketch; others do nothing.
    virtual void ShowToolBarByCode(int16_t code, int16_t show) {
        (void)code;
        (void)show;
    }
    // Activates the first child window, from the active one on, whose
    // title equals `title` exactly; 1, or 0 when none does.
    virtual int ActivateChildByTitle(const std::string& title) {
        (void)title;
        return 0;
    }

    // "N 678.91  E 1234.50 (m)": northing first.
    static std::string CoordinateText(double easting, double northing);
};

// 1 when the title is one of a window that is not a drawing window, else 0.
int IsNonCadTitle(const std::string& title);

// The field-book mode held while line files are imported (and while a
// drawing's plan is transferred): refused lines are then told in the status
// bar, not in a box each.
enum FieldBookMode : char { kFieldBookModeLineImport = 75 };

// Program-wide services. Setting null restores the silent default. The
// caller keeps ownership.
MessageService& Messages();
void SetMessageService(MessageService* service);
FrameService& Frame();
void SetFrameService(FrameService* service);

// The computation window's log: lines that computations add to its report
// grid while it is the active computation window. Without one (and without
// an installed service) the lines go nowhere.
enum ReportLineColour : int {
    kReportLineBlack = 0,  // also any code but 1, 2 and 3
    kReportLineRed = 1,
    kReportLineGreen = 2,
    kReportLineBlue = 3,
};

class ComputationLogService {
public:
    virtual ~ComputationLogService() = default;
    // A black line.
    virtual void AddReportLine(const std::string& text) = 0;
    virtual void AddReportLineColor(const std::string& text, int colour) = 0;
};

ComputationLogService& ComputationLog();
void SetComputationLogService(ComputationLogService* service);

// Cursor codes.
enum CursorCode : int { kCursorWait = 203, kCursorCross = 204, kCursorSize = 206 };

// The wait cursor for the length of a scope, through the frame service;
// the normal cursor comes back on every way out, exceptions included.
class FrameWaitCursor {
public:
    FrameWaitCursor() { Frame().SetCursorByCode(kCursorWait); }
    ~FrameWaitCursor() { Frame().SetCursorByCode(0); }
    FrameWaitCursor(const FrameWaitCursor&) = delete;
    FrameWaitCursor& operator=(const FrameWaitCursor&) = delete;
};
