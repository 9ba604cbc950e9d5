/*
 * Routes the sketch window's commands: building a route by picking stations, and the station
 * commands. Station commands reach the view and its dialogs through a SketchWindow adapter, which
 * the mapped handlers share. Every run first makes its view the workspace's active one. The route
 * builder belongs to the view, so a route begun by one command can be continued by another.
 */
#include "cad/CadRoutesSketch.h"

#include <memory>

#include "cad/CadMenus.h"
#include "cad/CadView.h"
#include "cad/SketchForms.h"
#include "compute/RoutePicking.h"
#include "drawing/SketchCommands.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "shell/CommandRouting.h"

namespace {

// The sketch commands' window: the view, and its dialogs through
// TheSketchDialogs().
class CadSketchWindow : public SketchWindow {
public:
    explicit CadSketchWindow(CCadView& view) : m_view(view) {}

    bool ShowsSketch() const override { return m_view.GetFlags().sketch != 0; }
    void DrawSketch(bool layOutAgain) override {
        // DrawSketch takes no argument, so a new layout is asked for by clearing the flag first;
        // ShowsSketch answers false from here until the flag is set again.
        if (layOutAgain) m_view.GetFlags().sketch = 0;
        m_view.DrawSketch();
    }
    // The sketch's own extent (Plot All) stays as laid out.
    void SetSketchWindow(double xMin, double yMin, double xMax, double yMax) override {
        m_view.SetWorldWindow(xMin, yMin, xMax, yMax);
    }
    int16_t AskStationId(std::string& name) override {
        StationIdForm form;
        // The name is written on acceptance alone; after any other answer the caller's string is
        // unchanged.
        if (TheSketchDialogs().StationId(form) != 1) return 0;
        name = form.m_name;
        return 1;
    }
    int16_t EditSketchLineOptions(SketchLineSwitches& switches) override {
        SketchLineForm form;
        // The form starts from the caller's switches and is stored back on acceptance, so a
        // cancelled dialog leaves them as they were.
        form.Load(switches);
        if (TheSketchDialogs().SketchLineOption(form) != 1) return 0;
        form.Store(switches);
        return 1;
    }
    void EditStationCoordinates(const std::string& name) override {
        TheSketchDialogs().Coordinates(name);
    }

private:
    CCadView& m_view;
};

// Commands run on the view they were chosen in.
void RunOn(CCadView& view, CadCommand& command) {
    // Set before the command starts, because with several windows open another view may still be
    // the active one.
    theWorkspace().SetActiveCadView(&view);
    RunCadCommand(command);
}

// A station command on the sketch window, run on its view.
template <class Command>
void OnSketchCommand(CommandMap& map, int id, CCadView& view, const std::shared_ptr<CadSketchWindow>& window) {
    // The window is captured by shared pointer, since the mapping function's own pointer ends when
    // it returns. The command is made anew for each run.
    map.On(id, [&view, window] {
        Command command(*window);
        RunOn(view, command);
    });
}

}  // namespace

void RunStationIdToggle(CCadView& view) {
    // Window and command are locals here, lasting just until RunOn returns, so this can be called
    // without any mapping.
    CadSketchWindow window(view);
    SketchStationIdToggleCommand command(window);
    RunOn(view, command);
}

void MapSketchCommands(CommandMap& map, CCadView& view, CadViewWidget* widget) {
    (void)widget;
    auto window = std::make_shared<CadSketchWindow>(view);
    const std::pair<int, int16_t> kinds[] = {{kCadDefineTraverse, kKindTraverse},
                                             {kCadDefineLot, kKindLot},
                                             {kCadDefineConnectionLine, kKindConnectionLine},
                                             {kCadDefineBlock, kKindBlock}};
    for (const auto& [id, kind] : kinds) {
        map.On(id, [&view, kind] {
            // Picks into the view's own builder, which keeps its state after the command is gone;
            // Select Stn relies on that.
            RoutePickingCommand command(view.GetRouteBuilder(), kind);
            RunOn(view, command);
        });
    }
    // Select Stn goes on with the route being built; there is none before a
    // route kind was chosen.
    map.On(kCadSelectStation, [&view] {
        // The same test as in the update handler below, repeated because the command itself does
        // not depend on the menu item's state. The two must stay alike.
        if (view.GetRouteBuilder().GetKind() == kNoRouteKind) return;
        RoutePickingCommand command = RoutePickingCommand::GoingOn(view.GetRouteBuilder());
        RunOn(view, command);
    });
    map.OnUpdate(kCadSelectStation,
                 [&view](CCmdUI& ui) { ui.Enable(view.GetRouteBuilder().GetKind() != kNoRouteKind); });
    OnSketchCommand<SketchCoordinatesCommand>(map, kCadStationCoordinates, view, window);
    OnSketchCommand<SketchFindIdCommand>(map, kCadFindId, view, window);
    OnSketchCommand<SketchLocateIdCommand>(map, kCadLocateId, view, window);
    // The menu item and the button have different ids, yet each makes the same toggle command on
    // the shared window.
    for (int id : {int(kCadStationIdOnOff), int(kCadButtonStationIdOnOff)})
        OnSketchCommand<SketchStationIdToggleCommand>(map, id, view, window);
    OnSketchCommand<SketchLineOptionCommand>(map, kCadLineOption, view, window);
}
