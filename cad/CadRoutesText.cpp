/*
 * Routes two command ids to one font handler after installing the Qt text dialogs.
 */
#include "cad/CadRoutesText.h"

#include "cad/CadView.h"
#include "cad/ui/TextDialogs.h"

void MapTextCommands(CommandMap& map, CCadView& view, CadViewWidget*) {
    InstallQtTextDialogs();
    for (int id : {int(kCadTextFont), int(kCadButtonTextFont)})
        map.On(id, [&view] { view.OnTextFont(); });
}
