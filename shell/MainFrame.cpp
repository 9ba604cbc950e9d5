#include "shell/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

#include <optional>

#include "certsrc/src/ui/SignDialogs.h"
#include "certsrc/src/ui/VerifyDialogs.h"
#include "certsrc/src/ui/TokenDialogs.h"
#include "compute/ui/AdoptDlg.h"
#include "compute/ui/BlockDlg.h"
#include "compute/ui/ConnectivityDefDlg.h"
#include "compute/ui/ConnectionLineDefDlg.h"
#include "compute/ui/DirectLineDefDlg.h"
#include "compute/ui/LotDefDlg.h"
#include "compute/ui/PaDlgs.h"
#include "compute/ui/TraverseDefDlg.h"
#include "compute/ui/CoordinateDlg.h"
#include "compute/ui/RouteListDlg.h"
#include "compute/ui/YesToAllDlg.h"
#include "entry/DataEntryView.h"
#include "entry/ui/FieldBookNoDlg.h"
#include "model/ActiveView.h"
#include "model/AutoSave.h"
#include "model/Workspace.h"
#include "output/ReportFiles.h"
#include "output/ReportViewers.h"
#include "output/ui/CalVolSheetDlg.h"
#include "platform/ScopeExit.h"
#include "platform/qt/EventPump.h"
#include "platform/qt/PickLoop.h"
#include "platform/qt/ProgressBar.h"
#include "platform/qt/QtPrintService.h"
#include "platform/qt/QtText.h"
#include "platform/qt/StatusPanes.h"
#include "varlo/ui/UpiDlg.h"
#include "varlo/ui/VarloDlg.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIcons.h"
#include "shell/HelpCommands.h"
#include "entry/ui/EntryMenus.h"
#include "shell/CvCommands.h"
#include "shell/DataEntryCommands.h"
#include "shell/MergeCommands.h"
#include "shell/NewJobDlg.h"
#include "shell/Profile.h"
#include "shell/QtWindowService.h"
#include "shell/SheetCommands.h"
#include "shell/SplashWnd.h"
#include "shell/SubmissionCommands.h"
#include "shell/SunCommand.h"
#include "shell/TokenCommands.h"
#include "shell/ToolCommands.h"
#include "shell/Vlxwin32App.h"
#include "shell/WindowKinds.h"
#include "shell/WindowRegistry.h"
#include "solar/ui/SolarCommands.h"

namespace {

Qt::ToolBarArea AreaOf(DockSide side) {
    switch (side) {
        case DockSide::Top:
            return Qt::TopToolBarArea;
        case DockSide::Bottom:
            return Qt::BottomToolBarArea;
        case DockSide::Left:
            return Qt::LeftToolBarArea;
        case DockSide::Right:
            return Qt::RightToolBarArea;
    }
    return Qt::TopToolBarArea;
}

// Said when a command is asked for while the running one cannot be ended.
constexpr char kCommandRunningText[] = "Another Command Is Running !";

}  // namespace

CMainFrame::CMainFrame(CVlxwin32App* app)
    : m_app(app),
      m_ownedMessages(this),
      m_turns([this] { return m_pick && m_pick->EndCommand(); },
              [this](int id) { return RunCommandNow(id); },
              [this](int) {
                  m_panes->SetPaneText(0, QString::fromLatin1(kCommandRunningText));
                  Beep();
              }) {
    // Before any icon is looked up: the theme read first keeps its
    // fallback.
    UseFallbackIconTheme();
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    resize(1024, 768);
    m_mdiArea = new QMdiArea(this);
    setCentralWidget(m_mdiArea);
    m_windows = std::make_unique<QtWindowService>(this, m_mdiArea);
    SetWindowService(m_windows.get());
    m_previousLog = &ComputationLog();
    SetComputationLogService(&m_computationLog);
    m_printService = std::make_unique<QtPrintService>(this);
    m_printService->SetStartFolder([] { return theWorkspace().FileDialogFolder().string(); });
    m_previousPrint = &ThePrintService();
    SetPrintService(m_printService.get());
    m_colourDialog = std::make_unique<QtColourDialog>(this);
    m_previousColour = &TheColourDialog();
    SetColourDialogService(m_colourDialog.get());
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { OnChildActivated(); });

    m_commandMap.On(kCmdAppExit, [this] { close(); });
    m_commandMap.On(kCmdToolBar, [this] { OnToolBar(); });
    m_commandMap.OnUpdate(kCmdToolBar,
                          [this](CCmdUI& ui) { ui.SetCheck(m_logic.m_toolBarToggle != 0); });
    MapJobCommands();
    MapDataEntryCommands();
    MapSheetCommands();
    MapToolCommands(m_commandMap, this);
    MapHelpCommands(m_commandMap);
    m_tokenDialogs = std::make_unique<QtTokenDialogs>(this);
    SetTokenDialogService(m_tokenDialogs.get());
    MapTokenCommands(m_commandMap, m_logic);
    m_signingDialogs = std::make_unique<QtSigningDialogs>(this);
    SetSigningDialogService(m_signingDialogs.get());
    m_passwordPrompt = std::make_unique<QtPasswordPrompt>(this);
    SetPasswordPromptService(m_passwordPrompt.get());
    m_verifyDialogs = std::make_unique<QtVerifyDialogs>(this);
    SetVerifyDialogService(m_verifyDialogs.get());
    SetCpSigner(&m_cpSigner);
    MapSigningCommands(m_commandMap, m_signingCommands);
    MapDrawingCommands();
    MapWorkSpaceCommands();
    MapExchangeCommands();
    BuildMenu(MainFrameMenu());

    m_logic.m_autoSaveInterval = FrameLogic::kAutoSaveInterval;
    CSplashWnd::ShowSplashScreen(this);
    m_panes = std::make_unique<StatusPanes>(statusBar());
    m_progress = std::make_unique<FrameProgress>(m_panes.get());
    m_pick = std::make_unique<PickLoop>(this, &m_cursors);
    // Esc ends a pick: a prompt still shown (it ends in "..") gives way to
    // the idle text; a result or a warning stays.
    m_pick->SetOnEscape([this] {
        if (m_panes->PaneText(0).endsWith(QStringLiteral(".."))) m_panes->ShowIdleText();
    });
    // Picks come from the drawing area of the window that picks only: a
    // press on a menu, a tool bar or a caption button is not a point.
    m_pick->SetPickArea([this](const QWidget* widget) { return IsPickArea(widget); });
    // The auto-save and the close pump events in work of their own, which
    // no command may run inside of.
    m_turns.SetBusy([this] { return m_pick->CommandDepth() > 0; });
    StartAutoSaveTimer();
    // A tick a computation held back saves as soon as it has ended.
    AutoSaveHold::SetDueSaveRunner([this] { OnTimer(); });
    m_logic.m_toolBarsCreated = 0;
    m_logic.m_sketchBarCreated = 0;
    setAcceptDrops(true);
    qApp->installEventFilter(&m_titleFit);
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // No menu switching while the children go.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    qApp->removeEventFilter(&m_titleFit);
    if (m_logic.m_varloJobFlag) CloseJob();
    KillAutoSaveTimer();
    AutoSaveHold::SetDueSaveRunner(nullptr);
    m_progress.reset();
    if (&Windows() == m_windows.get()) SetWindowService(nullptr);
    if (&ComputationLog() == &m_computationLog) SetComputationLogService(m_previousLog);
    if (&ThePrintService() == m_printService.get()) SetPrintService(m_previousPrint);
    if (&TheColourDialog() == m_colourDialog.get()) SetColourDialogService(m_previousColour);
    if (&Frame() == this) SetFrameService(nullptr);
    if (&TheJobDialogs() == m_jobDialogs.get()) SetJobDialogs(nullptr);
    if (&TheEntryDialogs() == m_entryDialogs.get()) SetEntryDialogs(nullptr);
    if (&TheSubmissionDialogs() == m_submissionDialogs.get()) SetSubmissionDialogs(nullptr);
    if (&TheVarloUtility() == &m_varloUtility) SetVarloUtility(nullptr);
    if (&TokenDialogs() == m_tokenDialogs.get()) SetTokenDialogService(nullptr);
    if (&SigningDialogs() == m_signingDialogs.get()) SetSigningDialogService(nullptr);
    if (&PasswordPrompts() == m_passwordPrompt.get()) SetPasswordPromptService(nullptr);
    if (&VerifyDialogs() == m_verifyDialogs.get()) SetVerifyDialogService(nullptr);
    if (&TheCpSigner() == &m_cpSigner) SetCpSigner(nullptr);

    UninstallSolarCommands(this);
    if (theWorkspace().GetMainFrame() == this) theWorkspace().SetMainFrame(nullptr);
    // The children go while the frame's parts still exist.
    if (m_mdiArea) m_windows->CloseAllDocuments();
}

// ---- Frame service ----------------------------------------------------------

void CMainFrame::SetStatusText(int pane, const std::string& text) {
    m_panes->SetStatusText(pane, text);
}

void CMainFrame::SetStatusTextSz(const char* text) { m_panes->SetStatusTextSz(text); }

void CMainFrame::SetStatusPane1Text(const std::string& text) { m_panes->SetStatusPane1Text(text); }

void CMainFrame::SetCoordinateText(double easting, double northing) {
    m_panes->SetCoordinateText(easting, northing);
}

void CMainFrame::StepProgress(int count) { m_progress->StepProgress(count); }

void CMainFrame::FinishProgress() { m_progress->FinishProgress(); }

void CMainFrame::CreateProgressBar() { m_progress->CreateProgressBar(); }

void CMainFrame::SetCursorByCode(int code) { m_cursors.SetCursorByCode(code); }

int CMainFrame::PumpWaitingMessages() { return ::PumpWaitingMessages(); }

int16_t CMainFrame::WaitMouseInput(PickPoint& point) {
    // A drawing command waits for its next pick with every step so far
    // stored (an edit still in hand marks itself).
    const WaitBetweenSteps betweenSteps;
    return m_pick->WaitMouseInput(point);
}

bool CMainFrame::IsPickArea(const QWidget* widget) const {
    if (!widget || !m_mdiArea) return false;
    // The drawing window whose view picks: the workspace's active drawing
    // view, else the active window.
    const ActiveDrawingView* active = theWorkspace().GetActiveCadView();
    QMdiSubWindow* shown = m_mdiArea->activeSubWindow();
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        auto* child = dynamic_cast<CChildFrame*>(window);
        if (!child || !child->DrawingView()) continue;
        if (child->DrawingView() != active && (active || window != shown)) continue;
        const QWidget* area = child->View();
        if (area && (area == widget || area->isAncestorOf(widget))) return true;
    }
    return false;
}

void CMainFrame::StartAutoSaveTimer() {
    if (theWorkspace().GetJobOpenFlag() <= 0) return;
    if (!m_logic.m_autoSaveTimerId)
        m_logic.m_autoSaveTimerId = startTimer(m_logic.m_autoSaveInterval);
    m_logic.m_autoSaveStarted = 1;
}

void CMainFrame::KillAutoSaveTimer() {
    if (!m_logic.m_autoSaveTimerId) return;
    killTimer(m_logic.m_autoSaveTimerId);
    m_logic.m_autoSaveTimerId = 0;
}

int CMainFrame::ActivateChildByTitle(const std::string& title) {
    return FrameLogic::ActivateChildByTitle(title);
}

void CMainFrame::MapJobCommands() {
    m_jobDialogs = std::make_unique<QtJobDialogs>(this);
    SetJobDialogs(m_jobDialogs.get());
    JobCommands& jobs = m_jobCommands;
    m_commandMap.On(kCmdJobNew, [&jobs] { jobs.OnJobNew(); });
    m_commandMap.On(kCmdJobOpen, [&jobs] { jobs.OnJobOpen(); });
    m_commandMap.On(kCmdJobRecent, [&jobs] { jobs.OnJobRecent(); });
    m_commandMap.On(kCmdJobSave, [&jobs] { jobs.OnJobSave(); });
    m_commandMap.On(kCmdJobSaveAs, [&jobs] { jobs.OnJobSaveAs(); });
    m_commandMap.On(kCmdCloseAll, [&jobs] { jobs.OnCloseAll(); });
    m_commandMap.On(kCmdWindowComp, [&jobs] { jobs.OnWindowComp(); });
    m_commandMap.On(kCmdBackupToA, [&jobs] { jobs.OnBackupToDisk('A'); });
    m_commandMap.On(kCmdBackupToB, [&jobs] { jobs.OnBackupToDisk('B'); });
    m_commandMap.On(kCmdRestoreFromA, [&jobs] { jobs.OnRestoreFromDisk('A'); });
    m_commandMap.On(kCmdRestoreFromB, [&jobs] { jobs.OnRestoreFromDisk('B'); });
    m_commandMap.On(kCmdCopyVarloToA, [&jobs] { jobs.OnCopyVarloFilesToDisk('A'); });
    m_commandMap.On(kCmdCopyVarloToB, [&jobs] { jobs.OnCopyVarloFilesToDisk('B'); });
    m_commandMap.On(kCmdJobInfo, [&jobs] { jobs.OnJobInfo(); });
    m_commandMap.On(kCmdWindowCad, [&jobs] { jobs.OnWindowCad(); });
    m_commandMap.On(kCmdLayerOpen, [&jobs] { jobs.OnLayerOpen(); });
    m_commandMap.On(kCmdLayerOpenNew, [&jobs] { jobs.OnLayerOpen(); });
    // The report viewers.
    m_commandMap.On(kCmdViewMainSheet, [] { ViewMainSheet(); });
    m_commandMap.On(kCmdViewSubSheet, [] { ViewSubSheet(); });
    m_commandMap.On(kCmdViewBase, [] { ViewBaseReport(); });
    m_commandMap.On(kCmdViewCoordinates, [] { ViewCoordinates(); });
    m_commandMap.On(kCmdViewAllLines, [] { ViewAllLines(); });
    m_commandMap.On(kCmdProcessReport, [&jobs] { jobs.OnProcessReport(); });
    // View > VARLO: the submission files.
    for (int id = kCmdVarloFileJob; id <= kCmdVarloFileRoute; ++id)
        m_commandMap.On(id, [id] { JobCommands::OnViewVarloFile(id); });
}

void CMainFrame::MapDrawingCommands() {
    DrawingCommands& drawing = m_drawingCommands;
    m_commandMap.On(kCmdSketch, [&drawing] { drawing.OnSketch(); });
    m_commandMap.On(kCmdFieldDiagram, [&drawing] { drawing.OnFieldDiagram(); });
    m_commandMap.On(kCmdImportQdlb, [&drawing] { drawing.OnImportQdlb(); });
    for (int id : {int(kCmdSketch), int(kCmdFieldDiagram), int(kCmdImportQdlb)})
        m_commandMap.OnUpdate(id, [id](CCmdUI& ui) { ui.Enable(TheDrawingWindow().Available(id)); });
    VarloCommands& varlo = m_varloCommands;
    m_commandMap.On(kCmdVarloOpenJob, [&varlo] { varlo.OnOpenJob(); });
    m_commandMap.On(kCmdVarloViewData, [&varlo] { varlo.OnViewData(); });
    m_commandMap.On(kCmdVarloProcessData, [&varlo] { varlo.OnProcessData(); });
    m_commandMap.On(kCmdVarloViewGraphic, [&varlo] { varlo.OnViewGraphic(); });
    SetVarloUtility(&m_varloUtility);
    for (int id : {int(kCmdVarloOpenJob), int(kCmdVarloViewData), int(kCmdVarloProcessData),
                   int(kCmdVarloViewGraphic)})
        m_commandMap.OnUpdate(id, [id](CCmdUI& ui) { ui.Enable(TheVarloUtility().Available(id)); });
    InstallSolarCommands(this);
    m_commandMap.On(kCmdSun, [] { OnSun(); });
    m_commandMap.OnUpdate(kCmdSun, [](CCmdUI& ui) { ui.Enable(TheSolar().Available()); });
}

void CMainFrame::MapDataEntryCommands() {
    m_entryDialogs = std::make_unique<QtEntryDialogs>(this);
    SetEntryDialogs(m_entryDialogs.get());
    for (const DataEntryCommandEntry& entry : DataEntryCommandTable()) {
        const int id = entry.id;
        // A mode whose grid is not built yet keeps its command greyed.
        m_commandMap.On(id, [id] { RunDataEntryCommand(id); });
        m_commandMap.OnUpdate(id, [id](CCmdUI& ui) { ui.Enable(IsDataEntryCommandEnabled(id)); });
    }
}

void CMainFrame::MapSheetCommands() {
    auto enabled = [](CCmdUI& ui) { ui.Enable(IsSheetCommandEnabled()); };
    for (const RouteListCommandEntry& entry : RouteListCommandTable()) {
        const int id = entry.id;
        m_commandMap.On(id, [id] { RunRouteListCommand(id); });
        m_commandMap.OnUpdate(id, enabled);
    }
    for (const SheetViewerCommandEntry& entry : SheetViewerCommandTable()) {
        const int id = entry.id;
        m_commandMap.On(id, [id] { RunSheetViewerCommand(id); });
        m_commandMap.OnUpdate(id, enabled);
    }
    // The definition dialogs edit the open job themselves.
    m_commandMap.On(kCmdDefineCoordinates, [this] { RunCoordinateDialog(this, {}, 0); });
    m_commandMap.On(kCmdDefineShootingLine, [this] { RunConnectivityDialog(this); });
    m_commandMap.OnUpdate(kCmdDefineCoordinates, enabled);
    m_commandMap.OnUpdate(kCmdDefineShootingLine, enabled);
    m_commandMap.On(kCmdDefineTraverse, [this] { RunTraverseDialog(this); });
    m_commandMap.OnUpdate(kCmdDefineTraverse, enabled);
    m_commandMap.On(kCmdDefineLot, [this] { RunLotDialog(this); });
    m_commandMap.OnUpdate(kCmdDefineLot, enabled);
    m_commandMap.On(kCmdDefineDirectLine, [this] { RunDirectLineDialog(this, kKindDirectLine); });
    m_commandMap.OnUpdate(kCmdDefineDirectLine, enabled);
    m_commandMap.On(kCmdDefineConnection, [this] { RunConnectionLineDialog(this); });
    m_commandMap.OnUpdate(kCmdDefineConnection, enabled);
    m_commandMap.On(kCmdDefineBlock, [this] { RunBlockDialog(this); });
    m_commandMap.On(kCmdPaLot, [this] { RunPaLotDialog(this, kKindLot); });
    m_commandMap.On(kCmdPaConnectionOneByOne,
                    [this] { RunPaLotDialog(this, kKindConnectionLine); });
    // Its id is also the drawing window's GPS Points: settled here alone.
    m_commandMap.On(kCmdPaConnectionByAll, [this] {
        if (Windows().QueryCloseWindows()) RunPaConnectionsByAllCommand(this);
    });
    for (int id : {int(kCmdDefineBlock), int(kCmdPaLot), int(kCmdPaConnectionOneByOne),
                   int(kCmdPaConnectionByAll)})
        m_commandMap.OnUpdate(id, enabled);
}

void CMainFrame::AddCvNumber(const std::string& text) { ::AddCvNumber(m_logic.m_volumeNumbers, text); }

void CMainFrame::MapExchangeCommands() {
    for (int id : {int(kCmdGenerateMergeFiles), int(kCmdReadMergeFiles), int(kCmdTotalStationDtm),
                   int(kCmdTotalStationTc), int(kCmdGenerateFieldSystemData),
                   int(kCmdImportPmx), int(kCmdImportVarlo)}) {
        m_commandMap.On(id, [id] { RunMergeCommand(id); });
        m_commandMap.OnUpdate(id, [id](CCmdUI& ui) { ui.Enable(IsMergeCommandEnabled(id)); });
    }
    // The submission files; Route Definition also from the computation
    // window (the data-entry view takes its id and does nothing).
    m_submissionDialogs = std::make_unique<QtSubmissionDialogs>(this);
    SetSubmissionDialogs(m_submissionDialogs.get());
    InstallUpiDialog();
    for (int id : {int(kCmdGenerateVarloFiles), int(kCmdEntryRouteDefinition)}) {
        m_commandMap.On(id, [id] { RunSubmissionCommand(id); });
        m_commandMap.OnUpdate(id, [id](CCmdUI& ui) { ui.Enable(IsSubmissionCommandEnabled(id)); });
    }
    for (int id : {int(kCmdGenerateCvLots), int(kCmdGenerateCvTraverses)}) {
        m_commandMap.On(id, [id] { RunCvCommand(id); });
        m_commandMap.OnUpdate(id, [id](CCmdUI& ui) { ui.Enable(IsCvCommandEnabled(id)); });
    }
}

void CMainFrame::ShowRouteListDialog() { RunRouteListDialog(this, m_logic.m_currentRouteKind); }

void CMainFrame::ShowAdoptDialogForBlock(const std::string& blockId) {
    RunAdoptDialogForBlock(this, blockId);
}

// ---- Operations --------------------------------------------------------------

void CMainFrame::Beep(BeepKind kind) { Messages().Beep(kind); }

void CMainFrame::MessageOk(const std::string& text, const std::string& caption) {
    m_ownedMessages.MessageBox(text, caption, MsgButtons::Ok, MsgIcon::None);
}

void CMainFrame::AddReportLine(const std::string& line) { FrameLogic::AddReportLine(line); }

void CMainFrame::AddReportLineColor(const std::string& line, int colour) {
    FrameLogic::AddReportLineColor(line, colour);
}

int16_t CMainFrame::IsNonCadTitle(const std::string& title) const {
    return FrameLogic::IsNonCadTitle(title);
}

void CMainFrame::SetActiveDocumentTitle(const std::string& title) {
    FrameLogic::SetActiveDocumentTitle(title);
}

void CMainFrame::CloseJob() { m_logic.CloseJob(); }

int16_t CMainFrame::OpenReportFile(int16_t code) {
    const int16_t opened = OpenNumberedReport(code);
    m_logic.m_currentReportCode = code;
    return opened;
}

int16_t CMainFrame::CloseReportFile() { return CloseNumberedReport(); }

int16_t CMainFrame::AskCalVolForMainSheet() { return RunCalVolSheetDialog(this); }

void CMainFrame::ShowConfirmationText(const std::string& text) {
    CYesToAllDlg dialog(this);
    dialog.m_message = text;
    dialog.DoModal();
}

void CMainFrame::OnToolBar() {
    const bool show = m_logic.FlipToolBarToggle() != 0;
    for (int code : {kBarDisplay, kBarLine, kBarText, kBarGeometry, kBarPoint})
        if (QToolBar* bar = ToolBar(code)) bar->setVisible(show);
    UpdateCommandStates();
}

void CMainFrame::OnTimer() {
    // A close asked while the save pumps events waits for its end.
    PickLoop::CommandScope scope(*m_pick);
    // Outside the pump of a command's own work, a command that runs waits
    // for the user (a dialog, a pick).
    const bool waiting = !PumpingWaitingMessages();
    const QString prompt = m_panes->PaneText(StatusPanes::kPaneMessages);
    m_logic.OnTimerTick(waiting);
    // The waiting command's prompt comes back once the save's word has
    // been read.
    const QString word = m_panes->PaneText(StatusPanes::kPaneMessages);
    if (m_commandDepth == 0 || !waiting || word == prompt || !word.startsWith(QStringLiteral("File Saved !")))
        return;
    // Not once that command has ended: an ended command leaves no prompt.
    QTimer::singleShot(kSavedWordMs, this,
                       [this, prompt, word, depth = m_commandDepth, started = m_commandsStarted] {
                           if (m_commandDepth == depth && m_commandsStarted == started &&
                               m_panes->PaneText(StatusPanes::kPaneMessages) == word)
                               m_panes->SetPaneText(StatusPanes::kPaneMessages, prompt);
                       });
}

// ---- Toolbars ------------------------------------------------------------------

QToolBar* CMainFrame::MakeToolBar(const ToolBarDef& def) {
    auto* bar = new QToolBar(QString::fromLatin1(def.caption), this);
    bar->setObjectName(QStringLiteral("VLXBAR_1_%1").arg(def.id));
    bar->setIconSize(QSize(24, 24));
    bar->installEventFilter(this);
    for (int id : def.buttons) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(ButtonIcon(id), ButtonShortName(id));
        action->setToolTip(ButtonShortName(id));
        action->setStatusTip(ToQString(ButtonPrompt(id)));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    // A second bar on a side gets a row of its own.
    const Qt::ToolBarArea area = AreaOf(def.side);
    for (const auto& [code, other] : m_toolBars)
        if (toolBarArea(other) == area) {
            addToolBarBreak(area);
            break;
        }
    addToolBar(area, bar);
    // Made after the frame was shown: shown explicitly.
    bar->show();
    m_toolBars[def.code] = bar;
    return bar;
}

void CMainFrame::CreateToolBars() {
    if (m_logic.m_toolBarsCreated) return;
    m_logic.m_toolBarsCreated = 1;
    m_logic.m_toolTips = Profile::ToolTips();
    if (theWorkspace().GetSerializationMode() != kSerializeWholeJob) {
        MakeToolBar(ReducedDisplayBar());
        UpdateCommandStates();
        return;
    }
    for (const ToolBarDef& def : MainToolBars()) MakeToolBar(def);
    CreateSketchBar();
    const QByteArray state = Profile::BarState();
    if (!state.isEmpty()) restoreState(state);
    if (QToolBar* sketch = ToolBar(kBarSketch)) sketch->hide();
    UpdateCommandStates();
}

void CMainFrame::CreateSketchBar() {
    if (m_logic.m_sketchBarCreated) return;
    m_logic.m_sketchBarCreated = 1;
    MakeToolBar(SketchBar());
    UpdateCommandStates();
}

void CMainFrame::ShowToolBarByCode(int16_t code, int16_t show) {
    if (QToolBar* bar = ToolBar(code)) bar->setVisible(show != 0);
}

QToolBar* CMainFrame::ToolBar(int code) const {
    auto it = m_toolBars.find(code);
    return it == m_toolBars.end() ? nullptr : it->second;
}

// ---- Menus and commands -------------------------------------------------------

QAction* CMainFrame::MakeAction(const std::string& text, int id) {
    auto* action = new QAction(ToQString(text), this);
    action->setData(id);
    action->setStatusTip(ToQString(MenuItemPrompt(text, id)));
    if (const QIcon picture = CommandPicture(id); !picture.isNull()) action->setIcon(picture);
    // A menu text names its key after a tab ("Cu&t\tCtrl+X"): the key runs it too.
    if (const size_t tab = text.find('\t'); tab != std::string::npos)
        action->setShortcut(QKeySequence(ToQString(text.substr(tab + 1)), QKeySequence::PortableText));
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    m_menuActions.push_back(action);
    return action;
}

void CMainFrame::AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items) {
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
    for (const MenuItem& item : items) {
        switch (item.type) {
            case MenuItem::Type::Separator:
                menu->addSeparator();
                break;
            case MenuItem::Type::Command:
                menu->addAction(MakeAction(item.text, item.id));
                break;
            case MenuItem::Type::Popup:
                AddMenuItems(menu->addMenu(ToQString(item.text)), item.items);
                break;
        }
    }
}

void CMainFrame::AddWindowList(QMenu* menu) {
    static const char kListed[] = "vlxWindowListEntry";
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* old : menu->actions())
            if (old->property(kListed).toBool()) {
                menu->removeAction(old);
                old->deleteLater();
            }
        const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
        if (windows.isEmpty()) return;
        menu->addSeparator()->setProperty(kListed, true);
        int number = 0;
        for (QMdiSubWindow* window : windows) {
            QString title = window->windowTitle();
            title.replace(QStringLiteral("[*]"), QString()).replace(QLatin1Char('&'), QStringLiteral("&&"));
            ++number;
            QAction* action = menu->addAction(number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                                          : title);
            action->setProperty(kListed, true);
            action->setCheckable(true);
            action->setChecked(window == m_mdiArea->activeSubWindow());
            const QPointer<QMdiSubWindow> target(window);
            connect(action, &QAction::triggered, this, [this, target] {
                if (target) m_mdiArea->setActiveSubWindow(target);
            });
        }
    });
}

void CMainFrame::BuildMenu(const std::vector<MenuItem>& menu) {
    QMenuBar* bar = menuBar();
    // The menu may be switched from inside a command that one of these
    // actions is still running, with the popup that started it still
    // handling its click. A deferred delete would not wait for that: a
    // drawing pumps events and would free the popup under its own handler.
    // So the old menus and actions are only retired here, and freed at a
    // switch made while no command runs.
    if (m_commandDepth == 0) {
        for (QPointer<QObject>& old : m_retiredMenus) delete old.data();
        m_retiredMenus.clear();
    }
    for (QAction* action : m_menuActions) {
        action->setEnabled(false);
        action->setShortcut(QKeySequence());
        m_retiredMenus.emplace_back(action);
    }
    m_menuActions.clear();
    // The menus made by addMenu belong to the bar; they go with the old
    // configuration.
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) m_retiredMenus.emplace_back(old);
    bar->clear();
    for (const MenuItem& item : menu) {
        if (item.type == MenuItem::Type::Popup) {
            QMenu* popup = bar->addMenu(ToQString(item.text));
            AddMenuItems(popup, item.items);
            if (item.text == kChildWindowPopupText) AddWindowList(popup);
        }
        else if (item.type == MenuItem::Type::Command)
            bar->addAction(MakeAction(item.text, item.id));
    }
    m_shownMenu = &menu;
}

void CMainFrame::OnChildActivated() {
    const std::vector<MenuItem>* menu = &MainFrameMenu();
    if (CChildFrame* child = m_windows->ActiveChild()) {
        if (const WindowKindViews* views = FindWindowKindViews(child->Kind()))
            if (const std::vector<MenuItem>* own = views->MenuFor(child->Resource())) menu = own;
        connect(child, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateFrameTitle,
                Qt::UniqueConnection);
    }
    if (menu != m_shownMenu) BuildMenu(*menu);
    UpdateFrameTitle();
    UpdateCommandStates();
}

void CMainFrame::UpdateFrameTitle() {
    QString title = QString::fromLatin1(kApplicationTitle);
    if (CChildFrame* child = m_windows->ActiveChild())
        title += QStringLiteral(" - ") + child->windowTitle();
    setWindowTitle(title);
}

std::vector<CommandTarget*> CMainFrame::CommandChain() const {
    std::vector<CommandTarget*> chain;
    if (CChildFrame* child = m_windows->ActiveChild()) {
        chain.push_back(child->ViewTarget());
        chain.push_back(&child->Document());
        chain.push_back(child);
    }
    chain.push_back(const_cast<CMainFrame*>(this));
    chain.push_back(m_app);
    return chain;
}

bool CMainFrame::RunCommand(int id) { return m_turns.Ask(id); }

bool CMainFrame::RunCommandNow(int id) {
    // Every command of every menu and tool bar passes here: unless it reads
    // nothing of the job, it sees what the grids show, their pending rows
    // settled first as Job > Save settles them. The window the command came
    // from stays its target and comes back to the front after a grid
    // window asked.
    const std::vector<CommandTarget*> chain = CommandChain();
    // Every command holds the hourly save: a tick while it runs writes the
    // job as at the command's last whole step (its start, its rows settled;
    // as it stands while the command has changed nothing since) and saves
    // again at its end, whatever box it shows half way; one while it waits
    // between whole steps (a pick, a form's next record) saves what it has
    // stored (a piece cut, a text on the move are never written: the
    // commands that hold such an edit mark it, EditInHand). The step is
    // taken only when the job's change count has moved since the last.
    const AutoSaveHold holdSave;
    if (!FrameLogic::ReadsNothingOfTheJob(id)) {
        const QPointer<CChildFrame> from = m_windows->ActiveChild();
        const bool settled = FrameLogic::SettleRowsBefore(id);
        if (from && from != m_windows->ActiveChild() && from->mdiArea())
            from->mdiArea()->setActiveSubWindow(from);
        if (!settled) {
            UpdateCommandStates();
            return true;
        }
    }
    // A command started from inside another starts in that one's work.
    if (m_commandDepth == 0) WholeStep::Mark();
    bool handled = false;
    const int64_t picksBefore = m_pick->PicksAsked();
    const QString readoutsBefore = m_panes->PaneText(StatusPanes::kPaneReadouts);
    {
        // A close asked meanwhile runs when the command has returned.
        PickLoop::CommandScope scope(*m_pick);
        ++m_commandDepth;
        ++m_commandsStarted;
        ScopeExit depth([this] { --m_commandDepth; });
        handled = RouteCommand(chain, id);
    }
    if (m_commandDepth == 0) WholeStep::Mark();
    // A command that has ended leaves no prompt or progress behind, unless
    // the window's keys go on typing or stepping a text.
    const ActiveDrawingView* view = theWorkspace().GetActiveCadView();
    if (m_commandDepth == 0 && !(view && view->TakesKeys())) {
        m_panes->EndPassingText();
        // The read-outs of a command that picked (bearing and distance to
        // the cursor, the area cut off) held while it picked only; what the
        // pane showed before it ("Geometry Active") shows again.
        if (m_pick->PicksAsked() != picksBefore)
            m_panes->SetPaneText(StatusPanes::kPaneReadouts, readoutsBefore);
    }
    UpdateCommandStates();
    return handled;
}

void CMainFrame::UpdateCommandStates() {
    const std::vector<CommandTarget*> chain = CommandChain();
    auto update = [&chain](QAction* action) {
        bool ok = false;
        const int id = action->data().toInt(&ok);
        if (!ok || id == 0) return;
        CCmdUI ui(id);
        RouteUpdate(chain, ui);
        action->setEnabled(ui.m_enabled);
        if (ui.m_checked) action->setCheckable(true);
        if (action->isCheckable()) action->setChecked(ui.m_checked);
    };
    for (QAction* action : m_menuActions) update(action);
    for (const auto& [code, bar] : m_toolBars)
        for (QAction* action : bar->actions()) update(action);
}

QAction* CMainFrame::MenuAction(int id) const {
    for (QAction* action : m_menuActions)
        if (action->data().toInt() == id) return action;
    return nullptr;
}

// ---- Events ----------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Not under a running command or pick: it would go on in a frame
    // that is gone. It closes when they have returned.
    if (m_pick->DeferClose()) {
        event->ignore();
        return;
    }
    if (!m_logic.CloseForExit()) {
        // The job could not be saved and is still open.
        event->ignore();
        return;
    }
    if (m_logic.m_toolBarsCreated) {
        Profile::SaveBarState(saveState());
        Profile::SetToolTips(m_logic.m_toolTips);
    }
    KillAutoSaveTimer();
    event->accept();
}

void CMainFrame::timerEvent(QTimerEvent* event) {
    if (m_logic.m_autoSaveTimerId && event->timerId() == m_logic.m_autoSaveTimerId) {
        OnTimer();
        return;
    }
    QMainWindow::timerEvent(event);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!m_logic.m_autoSaveStarted && statusBar()->isVisible()) statusBar()->update();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // The framework's default: each file opens a default window, which
    // holds no job.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        m_windows->OpenWindow(kKindDefault, kResDefault,
                              FromQString(QFileInfo(url.toLocalFile()).fileName()));
    }
    event->acceptProposedAction();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && !m_logic.m_toolTips) return true;
    return QMainWindow::eventFilter(watched, event);
}
