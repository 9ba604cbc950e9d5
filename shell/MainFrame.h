#pragma once
// The MDI main frame: menu 219 (or the active window kind's menu), the
// four status panes with the progress bar, the cursors, the picking loop,
// the drawing windows' toolbars, the hourly auto-save timer and the exit.
// Every subsystem reaches it through the frame service it implements.

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QToolBar>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compute/CalVolReport.h"
#include "platform/PrintService.h"
#include "platform/Services.h"
#include "platform/qt/Cursors.h"
#include "platform/qt/DialogTitleFit.h"
#include "platform/qt/QtMessageService.h"
#include "shell/CommandRouting.h"
#include "shell/CommandTurns.h"
#include "shell/FrameLogic.h"
#include "shell/DrawingCommands.h"
#include "shell/JobCommands.h"
#include "shell/VarloCommands.h"
#include "shell/Menus.h"
#include "shell/SigningCommands.h"
#include "shell/Toolbars.h"
#include "varlo/ui/VarloSheets.h"

class CChildFrame;
class CVlxwin32App;
class FrameProgress;
class PickLoop;
class QtColourDialog;
class QtPrintService;
class QtEntryDialogs;
class QtTokenDialogs;
class QtSigningDialogs;
class QtVerifyDialogs;
class QtPasswordPrompt;
class QtJobDialogs;
class QtSubmissionDialogs;
class QtWindowService;
class StatusPanes;

class CMainFrame : public QMainWindow, public FrameService, public CommandTarget {
public:
    // `app` closes the command chain; it may be null (tests).
    explicit CMainFrame(CVlxwin32App* app = nullptr);
    ~CMainFrame() override;

    // ---- Frame service
    void SetStatusText(int pane, const std::string& text) override;
    void StepProgress(int count) override;
    void FinishProgress() override;
    void SetCursorByCode(int code) override;
    void ShowJobInfoDialog() override { m_jobCommands.ShowJobInfoDialog(); }
    int16_t AskCalVolForMainSheet() override;
    // Runs the Confirmation dialog; the answer is left in the workspace.
    void ShowConfirmationText(const std::string& text) override;
    int32_t GetVarloSetFlag() const override { return m_logic.m_varloJobFlag; }
    char GetFieldBookMode() const override { return m_logic.m_fieldBookMode; }
    void SetFieldBookMode(char mode) override { m_logic.m_fieldBookMode = mode; }
    std::string GetCurrentLayerName() const override { return m_logic.m_currentLayerName; }
    int16_t GetCurrentContainerKind() const override { return m_logic.m_currentContainerKind; }
    int16_t GetCurrentRouteKind() const override { return m_logic.m_currentRouteKind; }
    void SetCurrentRouteKind(int16_t kind) override { m_logic.m_currentRouteKind = kind; }
    // Dialog 707 on the current route kind.
    void ShowRouteListDialog() override;
    void ShowAdoptDialogForBlock(const std::string& blockId) override;
    std::vector<std::string> GetCvNumberTexts() const override { return m_logic.m_volumeNumbers; }
    // "Coordinates Unit Conversion" on the pair.
    int16_t ConvertCoordinateUnits(double& easting, double& northing) override;
    void AddCvNumber(const std::string& text) override;
    void ClearCvNumbers() override { m_logic.m_volumeNumbers.clear(); }
    void SetStatusTextSz(const char* text) override;
    void SetStatusPane1Text(const std::string& text) override;
    void SetCoordinateText(double easting, double northing) override;
    void CreateProgressBar() override;
    int PumpWaitingMessages() override;
    int16_t WaitMouseInput(PickPoint& point) override;
    // Whether a press on the widget is a pick: it lies in the drawing area
    // of the drawing window that picks.
    bool IsPickArea(const QWidget* widget) const;
    void StartAutoSaveTimer() override;
    void KillAutoSaveTimer() override;
    void CreateToolBars() override;
    void CreateSketchBar() override;
    void ShowToolBarByCode(int16_t code, int16_t show) override;
    int ActivateChildByTitle(const std::string& title) override;

    // ---- Operations of the frame
    // Through the message service, which plays the kind's sound.
    void Beep(BeepKind kind = kBeepDefault);
    // A modal OK box owned by the frame.
    void MessageOk(const std::string& text, const std::string& caption);
    void AddReportLine(const std::string& line);
    void AddReportLineColor(const std::string& line, int colour);
    int16_t IsNonCadTitle(const std::string& title) const;
    void SetActiveDocumentTitle(const std::string& title);
    // Drops the Varlo scratch job without saving.
    void CloseJob();
    // The numbered report file of `code`: 1 when its report device is the
    // current output device, 0 when it could not be opened.
    int16_t OpenReportFile(int16_t code);
    // Finishes the open report; a screen device is current afterwards. 1,
    // or 0 when the file was not written (the user has been told which and
    // why, and the file from before stays).
    int16_t CloseReportFile();
    // Command 7059.
    void OnToolBar();
    // WorkSpace (8164), "&Total" (7307) and the WorkSpace dialog's station
    // clean-up (shell/MainFrameWorkSpace.cpp).
    void OnWorkSpace();
    void OnMarkerTotals();
    void RemoveUnreferencedStations();
    // One tick of the auto-save timer. While a command waits, its prompt
    // comes back kSavedWordMs after the save's word.
    void OnTimer();
    static constexpr int kSavedWordMs = 2500;

    // Runs a command along the chain (view, document, child frame, frame,
    // application); false when nobody handles it. One at a time: asked for
    // while another runs, that one is ended first and this one runs when it
    // has returned; when it cannot be ended, this one is refused (false).
    bool RunCommand(int id);
    CommandTurns& Turns() { return m_turns; }
    // Enable and check states of every menu item and toolbar button.
    void UpdateCommandStates();

    FrameLogic& Logic() { return m_logic; }
    JobCommands& Jobs() { return m_jobCommands; }
    StatusPanes& Panes() { return *m_panes; }
    FrameProgress& Progress() { return *m_progress; }
    CursorSlots& Cursors() { return m_cursors; }
    PickLoop& Picking() { return *m_pick; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    QtWindowService& WindowsService() { return *m_windows; }
    // The bar of a show code, when made.
    QToolBar* ToolBar(int code) const;
    // The action of a command id in the menu bar, or null.
    QAction* MenuAction(int id) const;
    // The menu resource shown: 219, or the active window kind's.
    const std::vector<MenuItem>* ShownMenu() const { return m_shownMenu; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu(const std::vector<MenuItem>& menu);
    // The job, window and disk commands.
    void MapJobCommands();
    // Sketch, Field Diagram and the Varlo menu: greyed until their windows land.
    void MapDrawingCommands();
    // The data-entry windows' commands and their dialogs.
    void MapDataEntryCommands();
    // The route lists and the computations' sheet viewers.
    void MapSheetCommands();
    // WorkSpace and the marker totals.
    void MapWorkSpaceCommands();
    // Merge files, total-station imports, field-system export, Generate CV,
    // the submission files and the route definition report.
    void MapExchangeCommands();
    void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items);
    // Lists the open windows at the foot of a window's Window popup each
    // time it opens: the one chosen is brought to the front.
    void AddWindowList(QMenu* menu);
    QAction* MakeAction(const std::string& text, int id);
    void OnChildActivated();
    // The application title, and the active document's after it.
    void UpdateFrameTitle();
    QToolBar* MakeToolBar(const ToolBarDef& def);
    std::vector<CommandTarget*> CommandChain() const;
    // One command, with no other running.
    bool RunCommandNow(int id);

    CVlxwin32App* m_app;
    FrameLogic m_logic;
    JobCommands m_jobCommands{m_logic};
    DrawingCommands m_drawingCommands{m_logic};
    VarloCommands m_varloCommands{m_logic};
    QtVarloUtility m_varloUtility{this};
    std::unique_ptr<QtJobDialogs> m_jobDialogs;
    std::unique_ptr<QtEntryDialogs> m_entryDialogs;
    std::unique_ptr<QtSubmissionDialogs> m_submissionDialogs;
    std::unique_ptr<QtTokenDialogs> m_tokenDialogs;
    // Sign File, Sign JK, Sign CP's signer and their dialogs.
    SigningCommands m_signingCommands{m_logic, m_jobCommands};
    FrameCpSigner m_cpSigner{m_logic.m_tokenUserPin};
    std::unique_ptr<QtSigningDialogs> m_signingDialogs;
    std::unique_ptr<QtVerifyDialogs> m_verifyDialogs;
    std::unique_ptr<QtPasswordPrompt> m_passwordPrompt;
    QMdiArea* m_mdiArea = nullptr;
    std::unique_ptr<StatusPanes> m_panes;
    std::unique_ptr<FrameProgress> m_progress;
    CursorSlots m_cursors;
    std::unique_ptr<PickLoop> m_pick;
    // Every dialog of the program as wide as its title.
    DialogTitleFit m_titleFit;
    std::unique_ptr<QtWindowService> m_windows;
    QtMessageService m_ownedMessages;
    const std::vector<MenuItem>* m_shownMenu = nullptr;
    std::vector<QAction*> m_menuActions;
    // Menus and actions of an earlier menu bar, freed once no command runs
    // (see BuildMenu), and how deep commands are nested now.
    std::vector<QPointer<QObject>> m_retiredMenus;
    int m_commandDepth = 0;
    // Commands started so far: the prompt a tick covered comes back only
    // to the command that is still waiting for it.
    uint64_t m_commandsStarted = 0;
    CommandTurns m_turns;
    std::map<int, QToolBar*> m_toolBars;
    // While the frame lives, report lines go to the active computation
    // window and printing and colours use Qt's dialogs; the services
    // before come back when it goes.
    ActiveViewComputationLog m_computationLog;
    ComputationLogService* m_previousLog = nullptr;
    std::unique_ptr<QtPrintService> m_printService;
    std::unique_ptr<QtColourDialog> m_colourDialog;
    PrintService* m_previousPrint = nullptr;
    ColourDialogService* m_previousColour = nullptr;
};
