/*
 * Routes the Sheet menu to two kinds of work on the view's drawing. Steps with a command class are
 * built and run through RunCadCommand; the others are plain functions called directly on the
 * drawing. Both look the drawing up when chosen and do nothing without one.
 */
#include "cad/CadRoutesSheet.h"

#include "cad/CadView.h"
#include "cad/ui/SheetDlgs.h"
#include "drawing/GraphicContainer.h"
#include "drawing/SheetCommands.h"
#include "shell/CommandRouting.h"

namespace {

// Command ids of the Sheet menu.
enum CadSheetCommandId : int {
    kCadSheetNewLibrary = 32851,
    kCadSheetSetLibrary = 7198,
    kCadSheetAdd = 7197,
    kCadSheetEdit = 32854,
    kCadSheetMove = 32853,
    kCadSheetKill = 60025,
    kCadSheetKillAll = 7079,
    kCadSheetTransfer = 60026,
    kCadSheetTransferAll = 7295,
    kCadSheetView = 60027,
};

// Runs the command made on the view's drawing; nothing without one.
template <class Command>
void RunSheetCommandOnDrawing(CCadView& view) {
    // The command holds for one run: a new one is made each time, so nothing carries over from an
    // earlier choice.
    if (GraphicContainer* drawing = view.GetGraphicContainer()) {
        Command command(*drawing);
        RunCadCommand(command);
    }
}

template <int16_t (*Operation)(GraphicContainer&)>
void RunSheetOperation(CCadView& view) {
    // The function is fixed at compile time as a template argument, and its int16_t answer is
    // dropped.
    if (GraphicContainer* drawing = view.GetGraphicContainer()) Operation(*drawing);
}

}  // namespace

void MapSheetCommands(CommandMap& map, CCadView& view, CadViewWidget*) {
    InstallQtSheetDialogs();
    // Both library ids lead to the same operation, which is not told which of the two was chosen.
    for (int id : {int(kCadSheetNewLibrary), int(kCadSheetSetLibrary)})
        map.On(id, [&view] { RunSheetOperation<SetSheetLibrary>(view); });
    map.On(kCadSheetAdd, [&view] { RunSheetCommandOnDrawing<AddSheetCommand>(view); });
    map.On(kCadSheetEdit, [&view] { RunSheetCommandOnDrawing<EditSheetCommand>(view); });
    map.On(kCadSheetMove, [&view] { RunSheetCommandOnDrawing<MoveSheetCommand>(view); });
    map.On(kCadSheetKill, [&view] { RunSheetCommandOnDrawing<KillSheetCommand>(view); });
    map.On(kCadSheetKillAll, [&view] { RunSheetOperation<KillAllSheets>(view); });
    map.On(kCadSheetTransfer, [&view] { RunSheetCommandOnDrawing<TransferSheetCommand>(view); });
    map.On(kCadSheetTransferAll, [&view] { RunSheetOperation<TransferAllSheets>(view); });
    map.On(kCadSheetView, [&view] { RunSheetOperation<ViewSheets>(view); });
}
