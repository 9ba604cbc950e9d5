#include "shell/FrameLogic.h"

#include <filesystem>
#include <set>

#include "cad/CadMenus.h"
#include "cad/CadRoutesDisplay.h"
#include "cad/CadRoutesLayer.h"
#include "cad/CadRoutesSketch.h"
#include "compute/CalVolReport.h"
#include "entry/DataEntryView.h"
#include "entry/ui/EntryMenus.h"
#include "model/AutoSave.h"
#include "model/JobFile.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/WindowService.h"
#include "shell/JobCommands.h"
#include "shell/Menus.h"
#include "shell/SunCommand.h"

namespace {

// The exit question's answers; Cancel stands for "no question" in signing
// mode.
enum ExitAnswer { kExitCancel, kExitYes, kExitNo };

// What the failed save leaves of the job: its last saved file unchanged,
// unless it was written over from outside since; or, when that file has
// gone with its folder, that the job was saved
// before and only the changes since are at stake; or nothing at all.
std::string WhatIsKept() {
    const Workspace& workspace = theWorkspace();
    const std::filesystem::path job = workspace.JobFilePath(".vlx");
    const std::filesystem::path found = job.empty() ? job : ResolveExisting(job);
    // Written over since (a restore, a colleague's copy): the job as last
    // saved is no longer there either.
    if (!found.empty() && FileExists(found) && workspace.JobFileChangedOnDisk(found))
        return Format("The job file %s has been changed outside the program and is left as it "
                      "is: the job as this program last saved it is not in it. Save As can keep "
                      "it.",
                      PathText(found).c_str());
    if (!found.empty() && FileExists(found))
        return Format("The last saved file %s is left unchanged.", PathText(found).c_str());
    // A size is recorded when the job was opened from its file or saved.
    if (!job.empty() && workspace.GetJobFileSize() > 0)
        return Format("The job was saved as %s at its last save, but what changed since "
                      "cannot be written there: Save As can keep it.",
                      PathText(job).c_str());
    return "The job has not been saved before: its work will be lost.";
}

// After a save at exit failed: 1 when the user chooses to quit anyway.
// No is the default: a stray Enter keeps the program and its work.
bool AskQuitWithoutSaving() {
    const std::string kept = WhatIsKept();
    return Messages().AskYesNoDefaultNo("The job could not be saved.\n" + kept +
                                   "\nDo you want to quit without saving ?",
                               "Confirmation") == kYes;
}

// The windows go before the job they show.
void DeleteStore() {
    Windows().CloseAllDocuments();
    delete theMapObj();
    SetMapObj(nullptr);
}

}  // namespace

int16_t FrameLogic::CloseForExit() {
    Workspace& workspace = theWorkspace();
    if (m_varloJobFlag) {
        DeleteStore();
        return kDone;
    }
    // A row changed in a grid and not stored yet is asked about before
    // the job is saved.
    if (!Windows().QueryCloseWindows()) return kFailed;
    Frame().SetStatusText(0, "Saving File...Please Wait !!");
    ExitAnswer answer;
    if (workspace.GetSerializationMode() != kSerializeWholeJob)
        answer = kExitCancel;
    else if (workspace.GetAutoSave() != 0)
        answer = kExitYes;
    else
        answer =
            Messages().AskYesNoByButtons("Save the file before exit the program ??",
                                         "Confirmation") == kYes
                ? kExitYes
                : kExitNo;
    if (answer == kExitCancel) workspace.SetAutoSave(0);
    if (answer == kExitYes) workspace.SetAutoSave(1);

    FrameWaitCursor wait;
    if (!theMapObj()) return kDone;
    if (workspace.GetAutoSave() == 1) {
        // A failed save keeps the job until the user agrees to lose what
        // was not saved; otherwise the frame stays, so the job can be
        // saved elsewhere.
        if (!workspace.CloseJob()) {
            if (!AskQuitWithoutSaving()) return kFailed;
            workspace.DiscardJob();
        }
    } else {
        // Left unsaved: the job's lock goes with it, as on every close.
        workspace.DiscardJob();
    }
    return kDone;
}

void FrameLogic::OnTimerTick(bool waitingForUser) {
    if (m_saving) return;
    // Outside a command, or while it waits for the user between whole
    // steps (a pick, a form's next record), the job goes as it stands; an
    // edit held in hand is put back for the writing.
    const bool betweenSteps = waitingForUser && EditInHand::CanPutBack() &&
                              (!AutoSaveHold::Held() || WaitBetweenSteps::Now());
    const bool inTheWork = (AutoSaveHold::Held() || EditInHand::Held()) && !betweenSteps;
    Workspace& workspace = theWorkspace();
    if (workspace.GetJobOpenFlag() <= 0 || workspace.GetAutoSave() != 1) {
        if (inTheWork) AutoSaveHold::NoteDue();
        return;
    }
    MapObj* store = theMapObj();
    if (!store || !workspace.HoldsWholeJob()) return;
    // In the middle of a command's work, whatever box it shows: the job as
    // it stands when the command has changed nothing since its last whole
    // step, else the job as at that step (before the command); and the
    // save runs again once the command has ended. A computation that pumps
    // its own progress is never looked at: its job is half way by nature.
    std::string now;
    const std::string* bytes = nullptr;
    if (inTheWork) {
        if (waitingForUser && EditInHand::CanPutBack()) now = JobBytesAsSaved(*store);
        bytes = WholeStep::Writable(now.empty() ? nullptr : &now);
        if (bytes != &now) AutoSaveHold::NoteDue();
        if (!bytes) {
            Frame().SetStatusText(0, kAutoSaveWaitsText);
            return;
        }
    }
    struct SavingScope {
        bool& flag;
        explicit SavingScope(bool& f) : flag(f) { flag = true; }
        ~SavingScope() { flag = false; }
    } saving(m_saving);
    // Nothing is asked or shown: a question would hold up the save for as
    // long as it waits, and a key typed as it came up would answer it. A
    // row typed and not yet stored stays as typed, and is named below.
    UnattendedSave unattended;
    Frame().SetStatusText(0, "Saving File .....");
    Frame().StepProgress(1000);
    int16_t saved = kFailed;
    {
        FrameWaitCursor wait;
        // The store may have gone while the progress step pumped events.
        if (theMapObj() == store) saved = workspace.SaveJob(bytes);
    }
    m_lastAutoSaveHitches = unattended.Hitches();
    if (saved == kDone) {
        // The bar is this tick's own: it goes with the save.
        if (!JobFileBusy()) Frame().FinishProgress();
        std::string text = AutoSavedText();
        if (bytes && bytes != &now) text += kSavedBeforeTheCommandText;
        if (const std::string remarks = unattended.SavedRemarks(); !remarks.empty())
            text += " " + remarks;
        Frame().SetStatusText(0, text);
        return;
    }
    // A save another command was running has the file: this tick only
    // stood by, and that save's progress bar is its own.
    if (JobFileBusy()) return;
    Frame().FinishProgress();
    // The job went while the progress step pumped events.
    if (theMapObj() != store) return;
    Frame().SetStatusText(0, unattended.NotSavedText());
}

std::string FrameLogic::AutoSavedText() {
    std::string text = "File Saved !";
    std::string windows;
    for (const PendingGridRows& window : Windows().PendingRows()) {
        if (window.rows.empty()) continue;
        std::string rows;
        for (int row : window.rows) rows += (rows.empty() ? "" : ", ") + Format("%d", row);
        std::string title = window.title;
        while (!title.empty() && title.back() == ' ') title.pop_back();
        windows += (windows.empty() ? "" : "; ") + title +
                   (window.rows.size() == 1 ? " row " : " rows ") + rows;
    }
    if (!windows.empty()) text += " Not yet stored: " + windows;
    return text;
}

bool FrameLogic::ReadsNothingOfTheJob(int id) {
    // Reviewed one by one: none of these reads the lines, stations, marks,
    // PO or AK lines the entry grids write, nor rewrites a grid's rows.
    static const std::set<int> kReadNothing{
        // Windows, tool bars and help.
        kCmdWindowComp, kCmdWindowCad, kCmdToolBar, kRouteButtonPointBar, kRouteButtonLineBar,
        kRouteButtonTextBar, kRouteButtonGeometryBar, kCmdHelpOnLine, kCmdSupport, kCmdReadMe,
        // The drawing window's view: redraw, clear, zoom, pan, the previous
        // view, and the sketch's station names shown or hidden.
        kCadPlotAll, kCadButtonPlotAll, kCadRegenerate, kCadRegenerateAlt, kCadButtonRegenerate,
        kCadClear, kCadClearAlt, kCadZoomIn, kCadZoomInAlt, kCadButtonZoomIn, kCadButtonZoomOut,
        kCadZoom2X, kCadZoom4X, kCadZoom6X, kCadZoom8X, kCadPan, kCadButtonPan, kCadPrevView,
        kCadButtonPrevView, kCadStationIdOnOff, kCadButtonStationIdOnOff,
        // The choice of the overlay drawn into.
        kCadLayerActivateOverlay, kCadLayerActivateOverlayButton,
        // The entry grid's own work on its rows: Update stores them with
        // their checks, Copy, Paste and Delete act on the rows as shown;
        // and its colours.
        kCmdEntryCopy, kCmdEntryPaste, kCmdEntryUpdate, kCmdEntryDelete, kCmdEntryPageColour,
        kCmdEntryTextColour, kCmdEntryHeadingColour,
        // The computation window's log cleared; the job's particulars; the
        // solar observations, kept apart from the lines and stations.
        kCmdCalVolClear, kCmdJobInfo, kCmdSun};
    return kReadNothing.contains(id);
}

bool FrameLogic::SettleRowsBefore(int id) {
    // The rows a grid shows are what the surveyor means: a command that
    // read the job's older values would answer for other data than shown,
    // and one that rewrote the rows would lose what was typed.
    return ReadsNothingOfTheJob(id) || Windows().QueryCloseWindows();
}

void FrameLogic::CloseJob() {
    Workspace& workspace = theWorkspace();
    Windows().CloseAllDocuments();
    workspace.SetJobInfo(nullptr);
    workspace.ClearVarloRecords();
    DeleteStore();
    m_varloJobFlag = 0;
}

int16_t FrameLogic::ActivateChildByTitle(const std::string& title) {
    const std::vector<ChildWindowInfo> children = Windows().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].title == title) {
            Windows().ActivateChild(i);
            return kDone;
        }
    }
    return kFailed;
}

int16_t FrameLogic::IsNonCadTitle(const std::string& title) {
    return static_cast<int16_t>(::IsNonCadTitle(title));
}

void FrameLogic::SetActiveDocumentTitle(const std::string& title) {
    Windows().SetActiveTitle(title);
}

void FrameLogic::AddReportLine(const std::string& line) { ComputationLog().AddReportLine(line); }

void FrameLogic::AddReportLineColor(const std::string& line, int colour) {
    ComputationLog().AddReportLineColor(line, colour);
}

uint8_t FrameLogic::FlipToolBarToggle() {
    m_toolBarToggle = m_toolBarToggle ? 0 : 1;
    return m_toolBarToggle;
}
