#include "shell/ToolCommands.h"

#include "compute/ui/ScriptDlg.h"
#include "compute/ui/ToolDlgs.h"
#include "entry/ui/EntryMenus.h"
#include "model/Workspace.h"
#include "shell/CommandRouting.h"
#include "shell/Menus.h"

namespace {

template <class Dialog>
void RunModal(QWidget* frame) {
    Dialog dialog(frame);
    dialog.exec();
}

}  // namespace

void MapToolCommands(CommandMap& map, QWidget* frame) {
    // The calculators change nothing in the job and need none.
    map.On(kCmdToolBrgDistByCoordinates, [frame] { RunModal<CToolBrgDistDlg>(frame); });
    map.On(kCmdToolBrgDistByLoop, [frame] { RunModal<CBrgLoopDlg>(frame); });
    map.On(kCmdToolCoordinates, [frame] { RunModal<CCompCoordDlg>(frame); });
    map.On(kCmdToolMissingDistance, [frame] { RunModal<CMissingDistDlg>(frame); });
    map.On(kCmdToolSecant, [frame] { RunModal<CSecantDlg>(frame); });
    // The scripts act on the open job.
    map.On(kCmdScript, [frame] { RunModal<CScriptDlg>(frame); });
    map.OnUpdate(kCmdScript, [](CCmdUI& ui) { ui.Enable(theWorkspace().GetJobOpenFlag() > 0); });
}
