#include "cad/CadRoutesInput.h"

#include "cad/CadMenus.h"
#include "cad/CadView.h"
#include "cad/CadViewWidget.h"
#include "cad/ui/ValueDlgs.h"
#include "shell/CommandRouting.h"
#include "shell/MainFrame.h"

void MapInputCommands(CommandMap& map, CCadView& view, CadViewWidget* widget) {
    for (int id : {int(kCadZoomIn), int(kCadZoomInAlt), int(kCadButtonZoomIn)})
        map.On(id, [&view] { view.OnZoomIn(); });
    for (int id : {int(kCadPan), int(kCadButtonPan)}) map.On(id, [&view] { view.OnPan(); });
    // The typed-text handlers start the text commands again by id, along
    // the frame's command chain (the window first).
    view.SetCommandRunner([widget](int id) {
        if (!widget) return false;
        if (auto* frame = dynamic_cast<CMainFrame*>(widget->window())) return frame->RunCommand(id);
        return widget->OnCommand(id);
    });
    InstallQtValueDialogs();
}
