#pragma once
// The main frame's state and the parts of its work that need no window:
// the exit sequence, the auto-save tick, the Varlo scratch job, and the
// lookups of MDI children by title. The Qt main frame holds one and calls
// it; tests drive it with the recording services. No Qt here.

#include <cstdint>
#include <string>
#include <vector>

#include "certsrc/src/SecretText.h"

enum class SaveHitch : int;

class FrameLogic {
public:
    // The auto-save timer's id and interval.
    static constexpr int kAutoSaveTimerId = 1105;
    static constexpr int kAutoSaveInterval = 3600000;

    // Steps 1-5 of closing the frame: the Varlo scratch job is dropped;
    // otherwise the exit question (none in signing mode, none with "AUTO
    // SAVE" on) decides whether the job is saved. When that save fails,
    // asks whether to quit without saving (saying the last saved file is
    // unchanged): Yes drops the job; No keeps it open and the frame with
    // it, so the user can save it elsewhere. 1 when the frame may close.
    int16_t CloseForExit();

    // One tick of any timer: with a job open and "AUTO SAVE" 1, saves the
    // job file as the job holds it and refreshes its working copy, asking
    // and showing nothing (an UnattendedSave): rows typed in the windows'
    // grids and not yet stored stay as typed, and the status bar names them
    // after "File Saved !" (which follows only a save that answered 1). A
    // save that could not write the job file says so in the status bar,
    // with the recovery copy it wrote instead, and takes its progress bar
    // away. A tick that comes while a tick is saving (from its progress
    // steps) does nothing. One that comes while a command runs
    // (AutoSaveHold), whatever box the command shows, writes the job as it
    // stands when the command has changed nothing since its last whole step
    // (WholeStep), else the job as it was at that step, and saves again
    // when the command has ended; when neither can be written the status
    // bar says the save waits for the command's end. A computation's own
    // progress (not `waitingForUser`) is never looked into. While the
    // command waits for the user between whole steps (WaitBetweenSteps: a
    // pick, a form's next record) the job is saved at once as it stands,
    // with every step the command stored and any edit it holds in hand put
    // back (EditInHand). The progress bar goes with a save that was written.
    void OnTimerTick(bool waitingForUser = false);
    // The status bar's text after the hourly save: "File Saved !", and the
    // rows it could not hold.
    static std::string AutoSavedText();
    // The status bar's text while a tick waits for a command's end, and
    // what follows "File Saved !" when the job went as before the command.
    static constexpr const char* kAutoSaveWaitsText =
        "Auto Save Waits : The Job Is Saved When This Command Ends";
    static constexpr const char* kSavedBeforeTheCommandText =
        " (The Job As Before This Command; Its Work Is Saved When It Ends)";

    // Whether command `id` stands on the reviewed list of commands that
    // read nothing the data-entry grids write into the job (lines,
    // stations, marks, PO and AK lines) and rewrite no grid's rows:
    // windows, tool bars, help, the drawing's view, the overlay chosen,
    // the grid's own row and colour commands.
    static bool ReadsNothingOfTheJob(int id);
    // Every other command first settles the rows pending in the windows'
    // grids as Job > Save settles them (stored, or asked about): false
    // when the command must not run (Cancel, a refused row). True at once
    // for a command on the list.
    static bool SettleRowsBefore(int id);

    // Drops the Varlo scratch job without saving: its particulars, the
    // Varlo record lists, the job store; the flag goes to 0.
    void CloseJob();

    // Starting at the active child, activates the first child whose title
    // equals `title` exactly: 1; 0 when none does.
    static int16_t ActivateChildByTitle(const std::string& title);
    // 1 when the title belongs to a window that is not a drawing window.
    static int16_t IsNonCadTitle(const std::string& title);
    // Titles the active child's document; nothing without one.
    static void SetActiveDocumentTitle(const std::string& title);
    // The computation window's log.
    static void AddReportLine(const std::string& line);
    static void AddReportLineColor(const std::string& line, int colour);

    // Flips the ToolBar toggle and answers its new state.
    uint8_t FlipToolBarToggle();

    int m_autoSaveInterval = kAutoSaveInterval;
    int m_autoSaveTimerId = 0;      // 0 while the timer does not run
    uint8_t m_autoSaveStarted = 0;  // set when the timer first started
    int m_toolTips = 1;
    uint8_t m_toolBarsCreated = 0;
    uint8_t m_sketchBarCreated = 0;
    uint8_t m_toolBarToggle = 0;
    int16_t m_currentRouteKind = 0;
    char m_fieldBookMode = 0;
    int16_t m_currentContainerKind = 0;
    std::string m_currentLayerName;
    int m_currentReportCode = 0;
    int m_varloJobFlag = 0;
    // Computation-volume numbers of the companion program's commands.
    std::vector<std::string> m_volumeNumbers;
    std::vector<std::string> m_volumeNumbersSecond;
    // The USB token's user PIN while the program runs: empty at start,
    // forgotten after a refused login, wiped at exit. Never shown.
    SecretText m_tokenUserPin;

    // What the last hourly save met on its way (SaveHitch kinds).
    std::vector<SaveHitch> m_lastAutoSaveHitches;

private:
    bool m_saving = false;
};
