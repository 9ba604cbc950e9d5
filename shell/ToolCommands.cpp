/*
 * Binds the tool commands to modal dialogs and, where a command has a condition, to an update
 * handler that greys its item. Most dialogs are built here on demand, while Line Attributes and
 * Multiple UPI go through installed objects. Those are looked up when a handler runs, not when the
 * map is filled, so they may be set or replaced after MapToolCommands.
 */
#include "shell/ToolCommands.h"

#include "compute/ui/AdjPODlg.h"
#include "compute/ui/AdoptDlg.h"
#include "compute/ui/RouteExtractDlg.h"
#include "compute/ui/ScriptDlg.h"
#include "compute/ui/ToolDlgs.h"
#include "entry/ui/EntryMenus.h"
#include "model/Workspace.h"
#include "shell/CommandRouting.h"
#include "shell/Menus.h"

namespace {

// Dialog needs a constructor that takes the parent widget, and an exec method. Each run builds a
// new object on the stack, so no field values carry over inside it.
template <class Dialog>
void RunModal(QWidget* frame) {
    Dialog dialog(frame);
    dialog.exec();
}

FrameToolDialogs g_unavailableDialogs;
FrameToolDialogs* g_toolDialogs = &g_unavailableDialogs;
// Unlike g_toolDialogs this has no default object and may be null, so each use tests it first.
MultipleUpiDialog* g_upiDialog = nullptr;

}  // namespace

FrameToolDialogs& TheFrameToolDialogs() { return *g_toolDialogs; }

void SetFrameToolDialogs(FrameToolDialogs* dialogs) {
    g_toolDialogs = dialogs ? dialogs : &g_unavailableDialogs;
}

void SetMultipleUpiDialog(MultipleUpiDialog* dialog) { g_upiDialog = dialog; }

void MapToolCommands(CommandMap& map, QWidget* frame) {
    // The calculators change nothing in the job and need none.
    map.On(kCmdToolBrgDistByCoordinates, [frame] { RunModal<CToolBrgDistDlg>(frame); });
    map.On(kCmdToolBrgDistByLoop, [frame] { RunModal<CBrgLoopDlg>(frame); });
    map.On(kCmdToolCoordinates, [frame] { RunModal<CCompCoordDlg>(frame); });
    map.On(kCmdToolMissingDistance, [frame] { RunModal<CMissingDistDlg>(frame); });
    map.On(kCmdToolSecant, [frame] { RunModal<CSecantDlg>(frame); });
    // These read and change the open job.
    const auto jobOpen = [](CCmdUI& ui) { ui.Enable(theWorkspace().GetJobOpenFlag() > 0); };
    map.On(kCmdAdoptLine, [frame] { RunAdoptDialog(frame); });
    map.OnUpdate(kCmdAdoptLine, jobOpen);
    map.On(kCmdAdjustedPoValues, [frame] { RunModal<CAdjPODlg>(frame); });
    map.OnUpdate(kCmdAdjustedPoValues, jobOpen);
    map.On(kCmdRouteSearch, [frame] { RunModal<CRouteExtractDlg>(frame); });
    map.OnUpdate(kCmdRouteSearch, jobOpen);
    map.On(kCmdQueryLine, [] { TheFrameToolDialogs().RunLineAttributes(); });
    map.OnUpdate(kCmdQueryLine, [](CCmdUI& ui) { ui.Enable(TheFrameToolDialogs().Available(kCmdQueryLine)); });
    map.On(kCmdMultipleUpi, [frame] {
        // The same test as in the update handler, repeated so that a command arriving while no
        // dialog is set does nothing.
        if (g_upiDialog && g_upiDialog->Available()) g_upiDialog->Run(frame);
    });
    map.OnUpdate(kCmdMultipleUpi, [](CCmdUI& ui) { ui.Enable(g_upiDialog && g_upiDialog->Available()); });
    // The scripts act on the open job.
    map.On(kCmdScript, [frame] { RunModal<CScriptDlg>(frame); });
    map.OnUpdate(kCmdScript, jobOpen);
}
