#include "shell/VarloCommands.h"

#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/Services.h"
#include "platform/WindowService.h"
#include "shell/DrawingCommands.h"
#include "shell/FrameLogic.h"
#include "shell/JobCommands.h"
#include "shell/WindowKinds.h"

namespace {

VarloUtility g_noVarloUtility;
VarloUtility* g_utility = &g_noVarloUtility;

}  // namespace

VarloUtility& TheVarloUtility() { return *g_utility; }

void SetVarloUtility(VarloUtility* utility) { g_utility = utility ? utility : &g_noVarloUtility; }

bool VarloFileSetUtility::LoadFileSet() { return theWorkspace().LoadVarloFileSet() == kDone; }

void VarloFileSetUtility::ProcessLots(int16_t mode) {
    (void)mode;
    theWorkspace().ProcessVarloLots();
}

bool VarloCommands::HasSet() const {
    if (m_logic.m_varloJobFlag) return true;
    Messages().MessageBox("Please Open A Varlo File First !", "Warning", MsgButtons::Ok,
                          MsgIcon::None);
    return false;
}

void VarloCommands::OnOpenJob() {
    // As for every job switch: a job whose save failed stays open.
    if (!JobCommands::CloseOpenJob()) return;
    if (m_logic.m_varloJobFlag == 1) m_logic.CloseJob();

    Frame().SetCursorByCode(kCursorWait);
    VarloUtility& varlo = TheVarloUtility();
    if (!varlo.LoadFileSet()) {
        Frame().SetCursorByCode(0);
        return;
    }
    m_logic.m_varloJobFlag = 1;
    Frame().SetStatusText(3, theWorkspace().GetJobName());
    varlo.ProcessLots(1);
    Frame().SetCursorByCode(0);
    OnViewData();
}

void VarloCommands::OnViewData() {
    if (!HasSet()) return;
    if (TheVarloUtility().RunViewData()) OnProcessData();
}

void VarloCommands::OnProcessData() {
    if (!HasSet()) return;
    // OK goes on to the drawing only where it is built: an empty window
    // would change the screen colour for nothing.
    if (TheVarloUtility().RunProcessData() && TheVarloUtility().Available(kCmdVarloViewGraphic))
        OnViewGraphic();
}

void VarloCommands::OnViewGraphic() {
    if (!HasSet()) return;
    Workspace& workspace = theWorkspace();
    // For good: the setting is written with the next settings write.
    workspace.SetScreenColour(kVarloScreenColour);
    ApplicationWindows* app = workspace.GetApplication();
    if (!app) return;
    app->SetWindowKind(kKindVarloGraphic);
    app->OnFileNew();
    TheDrawingWindow().DrawVarloFileSet();
}
