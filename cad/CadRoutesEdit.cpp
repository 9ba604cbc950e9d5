/*
 * Ties the Edit ids to clipboard, merge, rotate and undelete work. Commands that need picks on the
 * drawing are built as objects and run through RunCadCommand; the others call the drawing or a
 * clipboard function straight away. The drawing is fetched at each run, because the one shown may
 * have changed since the map was filled.
 */
#include "cad/CadRoutesEdit.h"

#include "cad/CadView.h"
#include "cad/ui/ScaleDlg.h"
#include "drawing/EditCommands.h"
#include "drawing/GraphicContainer.h"
#include "drawing/PolygonOperations.h"
#include "shell/CommandRouting.h"

namespace {

// Command ids of the Edit menu and the point toolbar's Merge Point button.
enum CadEditCommandId : int {
    kCadEditCut = 57635,
    kCadEditRectCopy = 7053,
    kCadEditPolygonCopy = 7309,
    kCadEditMove = 7219,
    kCadEditPaste = 7039,
    kCadEditPasteOnSnap = 7305,
    kCadEditClear = 57632,
    kCadEditMergePoint = 7306,
    kCadEditMergePointButton = 61449,
    kCadEditRotate = 7354,
    kCadEditUndelete = 7310,
    kCadEditUndeleteAll = 7315,
};

// Runs the command made on the view's drawing; nothing without one.
template <class Command>
void RunEditOnDrawing(CCadView& view) {
    // The command is a local, so nothing it holds carries over from one run to the next.
    if (GraphicContainer* drawing = view.GetGraphicContainer()) {
        Command command(*drawing);
        RunCadCommand(command);
    }
}

}  // namespace

void MapEditCommands(CommandMap& map, CCadView& view, CadViewWidget*) {
    InstallQtScaleDialog();
    map.On(kCadEditCut, [&view] { RunEditOnDrawing<CutCommand>(view); });
    map.On(kCadEditRectCopy, [&view] { RunEditOnDrawing<RectCopyCommand>(view); });
    map.On(kCadEditPolygonCopy, [&view] { RunEditOnDrawing<PolygonCopyCommand>(view); });
    // Move and Clear take no drawing: they work on the clipboard, so they run even when the view
    // shows none.
    map.On(kCadEditMove, [] {
        MoveClipboardCommand command;
        RunCadCommand(command);
    });
    map.On(kCadEditPaste, [&view] {
        if (GraphicContainer* drawing = view.GetGraphicContainer()) PasteClipboard(*drawing);
    });
    map.On(kCadEditPasteOnSnap, [&view] { RunEditOnDrawing<PasteOnSnapCommand>(view); });
    map.On(kCadEditClear, [] { ClearClipboard(); });
    for (int id : {int(kCadEditMergePoint), int(kCadEditMergePointButton)})
        map.On(id, [&view] { RunEditOnDrawing<MergePointCommand>(view); });
    // The operation code is set on the drawing before ApplyToPolygon is called with the same code;
    // keep the two equal and in this order.
    map.On(kCadEditRotate, [&view] {
        if (GraphicContainer* drawing = view.GetGraphicContainer()) {
            drawing->SetOperationCode(kPolygonRotate);
            drawing->ApplyToPolygon(kPolygonRotate);
        }
    });
    map.On(kCadEditUndelete, [&view] {
        if (GraphicContainer* drawing = view.GetGraphicContainer()) drawing->Undelete();
    });
    map.On(kCadEditUndeleteAll, [&view] {
        if (GraphicContainer* drawing = view.GetGraphicContainer()) drawing->UndeleteAll();
    });
}
