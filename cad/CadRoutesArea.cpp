/*
 * Binds menu and toolbar ids to short actions that look up the view's drawing when a command is
 * chosen, not when the map is built. An action either calls the drawing directly or makes a
 * command object on it and hands that to RunCadCommand. Without a drawing the choice does nothing.
 */
#include "cad/CadRoutesArea.h"

#include <functional>

#include "cad/CadView.h"
#include "cad/ui/AreaDlgs.h"
#include "drawing/AreaCommands.h"
#include "drawing/GraphicContainer.h"
#include "drawing/PickCommands.h"
#include "drawing/SubdivisionCommands.h"

namespace {

// Runs a command on the drawing the view shows; nothing without one.
void RunOnShown(CCadView& view, const std::function<void(GraphicContainer&)>& run) {
    if (GraphicContainer* drawing = view.GetGraphicContainer()) run(*drawing);
}

// The command object lives for one run only. The arguments may be captured by reference because
// RunOnShown calls the lambda before it returns.
template <class Command, class... Args>
void RunCommandOnShown(CCadView& view, Args... args) {
    RunOnShown(view, [&](GraphicContainer& drawing) {
        Command command(drawing, args...);
        RunCadCommand(command);
    });
}

}  // namespace

void MapAreaCommands(CommandMap& map, CCadView& view, CadViewWidget*) {
    InstallQtAreaDialogs();
    map.On(kCadSubdivideParallel, [&view] {
        RunCommandOnShown<SubdivisionCommand>(view, SubdividePassCommand::Kind::Parallel);
    });
    map.On(kCadSubdividePivot, [&view] {
        RunCommandOnShown<SubdivisionCommand>(view, SubdividePassCommand::Kind::Pivot);
    });
    map.On(kCadBoundaryPoints, [&view] { RunCommandOnShown<BoundaryPointsCommand>(view); });
    map.On(kCadBoundaryLines, [&view] { RunCommandOnShown<BoundaryLinesCommand>(view); });
    for (int id : {int(kCadAreaLabel), int(kCadAreaPointPick), int(kCadButtonLabelArea)})
        map.On(id, [&view] {
            // The drawing is tested first, so the unit dialog does not open when there is nothing
            // to measure; a false answer from the dialog ends the command before any pick.
            if (!view.GetGraphicContainer() || !view.RunAreaUnitDialog()) return;
            RunCommandOnShown<AreaPointPickCommand>(view);
        });
    for (int id : {int(kCadQueryPoint), int(kCadButtonQueryPoint)})
        map.On(id, [&view] { RunOnShown(view, [](GraphicContainer& d) { d.InquirePoints(); }); });
    for (int id : {int(kCadQueryLine), int(kCadButtonQueryLine)})
        map.On(id, [&view] { RunOnShown(view, [](GraphicContainer& d) { d.InquireLines(); }); });
    for (int id : {int(kCadViewTwoPoints), int(kCadButtonViewTwoPoints)})
        map.On(id, [&view] { RunCommandOnShown<ViewTwoPointsCommand>(view); });
    map.On(kCadTotalDist, [&view] { RunCommandOnShown<TotalDistCommand>(view); });
}
