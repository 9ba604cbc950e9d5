#include "cad/CadRoutesVarlo.h"

#include "cad/CadMenus.h"
#include "cad/CadRoutesSketch.h"
#include "cad/CadView.h"
#include "model/Workspace.h"
#include "shell/CommandRouting.h"
#include "varlo/VarloViewCommands.h"

void MapVarloCommands(CommandMap& map, CCadView& view, CadViewWidget* widget) {
    (void)widget;
    // Without a loaded set Data does nothing.
    map.On(kCadViewBoundaryData, [&view] {
        theWorkspace().SetActiveCadView(&view);
        VarloBoundaryDataCommand command;
        RunCadCommand(command);
    });
    // Text Option in a window that shows the set; the station names
    // elsewhere, as the sketch's On/Off ID.
    for (int id : {int(kCadStationIdOnOff), int(kCadButtonStationIdOnOff)}) {
        map.On(id, [&view] {
            if (view.GetFlags().sketch && CCadView::ShowsVarloSet()) {
                theWorkspace().SetActiveCadView(&view);
                RunVarloTextOption(view);
            } else {
                RunStationIdToggle(view);
            }
        });
    }
}
