/*
 * Runs the point, line and construction-geometry commands of a drawing window, many of them as
 * loops that repeat one input step until it stops answering done. The handlers share one
 * PointLineRoutes object: each renews the leave watch, fetches the current drawing and passes it
 * to the command's body. A body may first store an operation code in the view's flags and install
 * an input processor; the loops that read the code need it set beforehand. The coordinate,
 * geometry and bearing loops install the interactive processor again at their end. The tables also
 * supply the list of routed ids.
 */
#include "cad/CadRoutesPointLine.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "cad/CadView.h"
#include "cad/CadViewWidget.h"
#include "cad/ui/PointLineTypeDlgs.h"
#include "drawing/EditCommands.h"
#include "drawing/GeometryForwarding.h"
#include "drawing/GraphicContainer.h"
#include "drawing/InputModes.h"
#include "drawing/PointLineCommands.h"
#include "entry/InteractiveInput.h"
#include "entry/PointInput.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/Services.h"
#include "shell/CommandRouting.h"

namespace {

// Mode letters the point and line commands leave.
constexpr char kPointModeLetter = '2';         // 50
// Note that vertical lines go by 'I', not 'V'. OrthoLines passes either letter to the view
// unchanged.
constexpr char kHorizontalLineLetter = 'H';    // 72
constexpr char kVerticalLineLetter = 'I';      // 73

// Point commands: menu id and bar button.
enum PointLineRouteId : int {
    // Ids stay int in the map: 32790 already exceeds 32767, the largest int16_t, so these could
    // not take the narrowing that the forwarded geometry ids go through.
    kArbitraryPoint = 32790, kArbitraryPointButton = 653,
    kPointByXY = 32787, kPointByXYButton = 650,
    kPointByBrgDist = 32788, kPointByBrgDistButton = 651,
    kPointByGeometry = 32789, kPointByGeometryButton = 652,
    kSetCurrentPoint = 32794, kSetCurrentPointButton = 654,
    kMovePoint = 32791, kMovePointButton = 655,
    kDeletePoint = 32792, kDeletePointButton = 656,
    kPolygonDelete = 32793, kPolygonDeleteButton = 657,
    kPolygonOperationButton = 640,
    kShowAllPointsButton = 661,
    // Lines.
    kLineByXY = 50001, kLineByXYButton = 621,
    kLineByBrgDist = 32820, kLineByBrgDistButton = 622,
    kTwoPointLine = 32821, kTwoPointLineButton = 623,
    kPolyline = 32822, kPolylineButton = 624,
    kHorizontalLineButton = 637,
    kVerticalLineButton = 638,
    kHorzVertLine = 32811,
    kVerticalChain = 32812,
    kFreeDraw = 32814,
    kDrawArrow = 7258,
    kDeleteLine = 32828, kDeleteLineButton = 631,
    kIncludePoint = 32824, kIncludePointButton = 626,
    kAppendPoint = 32833, kAppendPointButton = 627,
    kExcludePoint = 32825, kExcludePointButton = 628,
    kJoinLine = 32826, kJoinLineButton = 629,
    kSplitLine = 32827, kSplitLineButton = 630,
    kShowAllLinesButton = 639,
    kAbuttal = 7311, kAbuttalButton = 636,
    kBreakLine = 7312, kBreakLineButton = 61447,
    kTrimLine = 7313, kTrimLineButton = 61448,
    kEliminateDuplicates = 7333,
    // Construction geometry besides the forwarded ones.
    kGeometryShow = 953,
    kGeometryHide = 954,
    kAutogenerate = 32823, kAutogenerateButton = 625,
    // Type buttons.
    kSetPointTypeButton = 659,
    kEditPointTypeButton = 660,
    kSetVertexPointTypeButton = 634,
    kSetLineTypeButton = 635,
    kChangeLineTypeButton = 633,
    kPolygonLineTypeButton = 641,
    kPolygonPointTypeButton = 662,
};

// The geometry commands forwarded by id (RunGeometryCommand).
constexpr std::array kForwardedGeometry{940,  941,  942,  943,  944,  945,  946,  947,  948,  949,
                                        950,  951,  952,  7092, 7093, 7094, 7095, 7096, 7097, 7098,
                                        7099, 7100, 7101, 7102, 7103, 7104, 7105, 7106, 7107, 7108, 7167};

// The type commands and their buttons.
constexpr std::pair<int, int> kTypeCommands[] = {
    {kCmdSetPointType, kSetPointTypeButton},
    {kCmdEditPointType, kEditPointTypeButton},
    {kCmdSetVertexPointType, kSetVertexPointTypeButton},
    {kCmdSetLineType, kSetLineTypeButton},
    {kCmdSetSplineType, 0},
    {kCmdChangeLineType, kChangeLineTypeButton},
    {kCmdPolygonLineType, kPolygonLineTypeButton},
    {kCmdPolygonPointType, kPolygonPointTypeButton},
};

// The rest: command and its button (0 none).
constexpr std::pair<int, int> kOwnCommands[] = {
    {kArbitraryPoint, kArbitraryPointButton}, {kPointByXY, kPointByXYButton},
    {kPointByBrgDist, kPointByBrgDistButton}, {kPointByGeometry, kPointByGeometryButton},
    {kSetCurrentPoint, kSetCurrentPointButton}, {kMovePoint, kMovePointButton},
    {kDeletePoint, kDeletePointButton},       {kPolygonDelete, kPolygonDeleteButton},
    {kPolygonOperationButton, 0},             {kShowAllPointsButton, 0},
    {kLineByXY, kLineByXYButton},             {kLineByBrgDist, kLineByBrgDistButton},
    {kTwoPointLine, kTwoPointLineButton},     {kPolyline, kPolylineButton},
    {kHorizontalLineButton, 0},               {kVerticalLineButton, 0},
    {kHorzVertLine, 0},                       {kVerticalChain, 0},
    {kFreeDraw, 0},                           {kDrawArrow, 0},
    {kDeleteLine, kDeleteLineButton},         {kIncludePoint, kIncludePointButton},
    {kAppendPoint, kAppendPointButton},       {kExcludePoint, kExcludePointButton},
    {kJoinLine, kJoinLineButton},             {kSplitLine, kSplitLineButton},
    {kShowAllLinesButton, 0},                 {kAbuttal, kAbuttalButton},
    {kBreakLine, kBreakLineButton},           {kTrimLine, kTrimLineButton},
    {kEliminateDuplicates, 0},                {kGeometryShow, 0},
    {kGeometryHide, 0},                       {kAutogenerate, kAutogenerateButton},
};

// What a command runs on: the view's drawing and the window's closing.
class PointLineRoutes : public std::enable_shared_from_this<PointLineRoutes> {
public:
    // The object has to be owned by a shared_ptr before Map is called, because On takes
    // shared_from_this for its handlers. The widget may be null; Closing then relies on the leave
    // watch alone.
    PointLineRoutes(CCadView& view, CadViewWidget* widget) : m_view(view), m_widget(widget) {}

    void Map(CommandMap& map);

private:
    using Step = std::function<int16_t(GraphicContainer&)>;

    // A loop stops once the window is closing (its picks would go to a
    // view that is going away) or the user has left the drawing by a press
    // outside it (every later pick of the command would answer at once).
    bool Closing() const { return (m_widget && m_widget->IsClosing()) || m_leave.Left(); }
    // Runs `step` while it answers 1.
    void Repeat(GraphicContainer& drawing, const Step& step) const {
        // Closing is tested before each step, so a window already closing gets no step at all.
        // With answers 1, 1, 0 the step runs three times, the third ending the loop.
        while (!Closing() && step(drawing) == kDone) {
        }
    }
    // Registers one body under several ids, usually a menu item and its button. An id of 0 means
    // there is no button and is skipped, as for kCmdSetSplineType, which gets a single handler.
    // The body is copied into each handler and may capture a plain `this`, since the handler's own
    // shared pointer keeps the object alive.
    void On(CommandMap& map, std::initializer_list<int> ids, std::function<void(GraphicContainer&)> run) {
        for (int id : ids)
            if (id != 0)
                // Each handler keeps the routes alive for the window's life.
                map.On(id, [self = shared_from_this(), run] {
                    // Renewed before the body runs; a press outside the drawing during an earlier
                    // command would otherwise still count and end this one's loop before its first
                    // step.
                    self->m_leave = LeaveWatch();
                    // Fetched at each run, since the view may show another drawing by then.
                    // Without a drawing the body is not called, even one that ignores its
                    // argument.
                    if (GraphicContainer* drawing = self->m_view.GetGraphicContainer()) run(*drawing);
                });
    }
    // The code lives in the view's flags and outlasts the command. SourceLoop and
    // BearingDistanceLoop take their mode from it, so their callers must set it first.
    void SetOperation(int16_t code) { m_view.GetFlags().operationCode = code; }
    int16_t Operation() const { return m_view.GetFlags().operationCode; }

    // The coordinate and geometry loops: the source installed for their
    // run, mode letter '2'.
    void SourceLoop(GraphicContainer& drawing, std::unique_ptr<InputProcessor> source);
    // The bearing-and-distance loop: the first point is picked, later ones
    // chain from the point just made, until a run is aborted.
    void BearingDistanceLoop(GraphicContainer& drawing);
    void TwoPointLines(GraphicContainer& drawing);
    void OrthoLines(GraphicContainer& drawing, char letter);
    void Regenerate() { m_view.OnRegenerate(); }

    CCadView& m_view;
    CadViewWidget* m_widget;
    LeaveWatch m_leave;  // since the running command began
};

void PointLineRoutes::SourceLoop(GraphicContainer& drawing, std::unique_ptr<InputProcessor> source) {
    // The source must be in place before the first step, which would otherwise take its point from
    // the processor of an earlier command.
    SetInputProcessor(std::move(source));
    m_view.CopyBitmapToWindow();
    m_view.SetModeLetter(kPointModeLetter);
    // Read once, so the whole loop keeps to one mode even if the flag changes while it runs.
    const int16_t code = Operation();
    Repeat(drawing, [code](GraphicContainer& d) { return d.RunInputMode(code); });
    // Reached however the loop ends, so later commands that install no source of their own find
    // the interactive one.
    SetInputProcessor(std::make_unique<InteractiveInput>());
}

void PointLineRoutes::BearingDistanceLoop(GraphicContainer& drawing) {
    SetInputProcessor(std::make_unique<BearingDistancePointInput>());
    m_view.CopyBitmapToWindow();
    // So that a second run picks its first point again.
    theWorkspace().SetLastEasting(0.0);
    // Both coordinates are cleared once per command, ahead of the outer loop, and not again
    // between its chains.
    theWorkspace().SetLastNorthing(0.0);
    const int16_t code = Operation();
    // Starts as done so that the outer loop is entered.
    int16_t answer = kDone;
    // Two loops with different ends: the inner one goes on while the answer is done, the outer one
    // until it is aborted. With done, done, then some third answer, the chain ends after three
    // runs and a new one begins; an aborted answer ends both loops.
    while (answer != kAborted && !Closing()) {
        // Clearing the current location is what starts a new chain, as the next run then has no
        // previous point to go on from.
        drawing.SetCurrentLocation(nullptr);
        do {
            answer = drawing.RunInputMode(code);
        } while (answer == kDone && !Closing());
    }
    SetInputProcessor(std::make_unique<InteractiveInput>());
}

void PointLineRoutes::TwoPointLines(GraphicContainer& drawing) {
    // The mode is passed to each step directly; storing it as well keeps the view's flag in line
    // with the running command.
    SetOperation(kInputModeTwoPointLine);
    Repeat(drawing, [](GraphicContainer& d) { return d.RunInputMode(kInputModeTwoPointLine); });
    // Dropped so that a later command does not go on from the last line's point.
    drawing.SetCurrentLocation(nullptr);
}

// The horizontal and vertical commands differ in nothing but this letter; the source and the loop
// are the same for both. The letter must therefore be set before the first pick.
void PointLineRoutes::OrthoLines(GraphicContainer& drawing, char letter) {
    m_view.SetModeLetter(letter);
    // The plain source offsets along the axis; it stays current until one
    // of its picks or distances is cancelled.
    SetInputProcessor(std::make_unique<InputProcessor>());
    TwoPointLines(drawing);
}

void PointLineRoutes::Map(CommandMap& map) {
    // ---- Points
    On(map, {kArbitraryPoint, kArbitraryPointButton}, [this](GraphicContainer& d) {
        // Installed anew because another source may still be current: OrthoLines, for one, does
        // not put the interactive one back itself.
        SetInputProcessor(std::make_unique<InteractiveInput>());
        m_view.CopyBitmapToWindow();
        Frame().SetStatusText(0, kPickAPointPrompt);
        Repeat(d, [](GraphicContainer& g) { return g.InputPoint(); });
    });
    On(map, {kPointByXY, kPointByXYButton}, [this](GraphicContainer& d) {
        // SourceLoop reads this code, so the order of the two calls matters. The point commands by
        // bearing and by geometry follow the same pattern.
        SetOperation(kInputModePoint);
        SourceLoop(d, std::make_unique<CoordinatePointInput>());
    });
    On(map, {kPointByBrgDist, kPointByBrgDistButton}, [this](GraphicContainer& d) {
        SetOperation(kInputModePoint);
        BearingDistanceLoop(d);
    });
    On(map, {kPointByGeometry, kPointByGeometryButton}, [this](GraphicContainer& d) {
        SetOperation(kInputModePoint);
        SourceLoop(d, std::make_unique<GeometryPointInput>());
    });
    On(map, {kSetCurrentPoint, kSetCurrentPointButton}, [](GraphicContainer& d) { d.SetCurrentPoint(); });
    On(map, {kMovePoint, kMovePointButton}, [this](GraphicContainer& d) {
        SetOperation(kInputModePoint);
        Repeat(d, [](GraphicContainer& g) { return g.MovePoint(); });
        // Set after the loop, however it ended, whereas SourceLoop sets the same letter before its
        // first step.
        m_view.SetModeLetter(kPointModeLetter);
    });
    On(map, {kDeletePoint, kDeletePointButton}, [this](GraphicContainer& d) {
        SetOperation(kInputModePoint);
        // Goes on for any answer but 0, unlike Repeat, which goes on for done alone.
        while (!Closing() && d.DispatchInputKey(kInputModePoint) != 0) {
        }
    });
    On(map, {kPolygonDelete, kPolygonDeleteButton}, [this](GraphicContainer&) {
        // RunPolygonOperation takes no code as argument. This command stores the point mode first,
        // while the polygon operation button below leaves the flag as the previous command set it.
        SetOperation(kInputModePoint);
        m_view.RunPolygonOperation();
    });
    On(map, {kPolygonOperationButton}, [this](GraphicContainer&) { m_view.RunPolygonOperation(); });
    On(map, {kShowAllPointsButton},
       [this](GraphicContainer& d) { ShowOnly(d, ShowOnlyKind::Points, [this] { Regenerate(); }); });

    // ---- Lines
    On(map, {kLineByXY, kLineByXYButton}, [this](GraphicContainer& d) {
        // A line by coordinates must begin at its own first point; a location left by an earlier
        // command would be taken as already given.
        d.SetCurrentLocation(nullptr);
        SetOperation(kInputModeLineFromFirstPoint);
        SourceLoop(d, std::make_unique<CoordinatePointInput>());
    });
    On(map, {kLineByBrgDist, kLineByBrgDistButton}, [this](GraphicContainer& d) {
        d.SetCurrentLocation(nullptr);
        SetOperation(kInputModeLineFromFirstPoint);
        BearingDistanceLoop(d);
    });
    // No source is installed here, so the points come through whichever processor is current.
    On(map, {kTwoPointLine, kTwoPointLineButton}, [this](GraphicContainer& d) { TwoPointLines(d); });
    On(map, {kPolyline, kPolylineButton}, [this](GraphicContainer& d) {
        d.SetCurrentLocation(nullptr);
        SetOperation(kInputModePolyline);
        Repeat(d, [](GraphicContainer& g) { return g.RunInputMode(kInputModePolyline); });
    });
    On(map, {kHorizontalLineButton}, [this](GraphicContainer& d) { OrthoLines(d, kHorizontalLineLetter); });
    On(map, {kVerticalLineButton}, [this](GraphicContainer& d) { OrthoLines(d, kVerticalLineLetter); });
    // The member function pointer serves as a Step: std::function calls it on the drawing it is
    // given. This works for members that need no argument and whose result converts to int16_t.
    On(map, {kHorzVertLine}, [this](GraphicContainer& d) { Repeat(d, &GraphicContainer::DrawHorzVertChain); });
    On(map, {kVerticalChain}, [this](GraphicContainer& d) { Repeat(d, &GraphicContainer::DrawVerticalChain); });
    On(map, {kFreeDraw}, [this](GraphicContainer& d) { Repeat(d, &GraphicContainer::DrawFreehand); });
    On(map, {kDrawArrow}, [this](GraphicContainer& d) { Repeat(d, &GraphicContainer::DrawArrow); });
    On(map, {kDeleteLine, kDeleteLineButton}, [this](GraphicContainer& d) {
        SetOperation(kInputModeLineFromFirstPoint);
        while (!Closing() && d.DispatchInputKey(kInputModeLineFromFirstPoint) != 0) {
        }
    });
    On(map, {kIncludePoint, kIncludePointButton}, [](GraphicContainer& d) { d.IncludePointInLine(); });
    On(map, {kAppendPoint, kAppendPointButton}, [](GraphicContainer& d) { d.AppendPointToLine(); });
    On(map, {kExcludePoint, kExcludePointButton}, [](GraphicContainer& d) { d.ExcludePointFromLine(); });
    On(map, {kJoinLine, kJoinLineButton}, [](GraphicContainer& d) { d.JoinLines(); });
    On(map, {kSplitLine, kSplitLineButton}, [](GraphicContainer& d) { d.SplitLine(); });
    On(map, {kShowAllLinesButton},
       [this](GraphicContainer& d) { ShowOnly(d, ShowOnlyKind::Lines, [this] { Regenerate(); }); });
    On(map, {kAbuttal, kAbuttalButton}, [this](GraphicContainer& d) { Repeat(d, &GraphicContainer::DrawAbuttalLine); });
    On(map, {kBreakLine, kBreakLineButton}, [](GraphicContainer& d) {
        BreakLineCommand command(d);
        RunCadCommand(command);
    });
    On(map, {kTrimLine, kTrimLineButton}, [this](GraphicContainer& d) {
        // Set before the loop, as trimming passes no mode of its own to the drawing.
        SetOperation(kInputModePoint);
        Repeat(d, &GraphicContainer::TrimLine);
    });
    On(map, {kEliminateDuplicates}, [](GraphicContainer& d) { EliminateDuplicateLinesWithNotice(d); });

    // ---- Construction geometry
    for (int id : kForwardedGeometry)
        On(map, {id}, [id](GraphicContainer& d) { RunGeometryCommand(d, static_cast<int16_t>(id)); });
    On(map, {kGeometryShow}, [](GraphicContainer& d) { d.SetGeometryShown(1); });
    On(map, {kGeometryHide}, [](GraphicContainer& d) { d.SetGeometryShown(0); });
    On(map, {kAutogenerate, kAutogenerateButton}, [this](GraphicContainer& d) {
        SetOperation(kInputModeGeometryInPolygon);
        Repeat(d, [](GraphicContainer& g) { return g.RunInputMode(kInputModeGeometryInPolygon); });
    });

    // ---- Point and line types
    // The dialogs open over the window whose command it is.
    for (const auto& [command, button] : kTypeCommands)
        On(map, {command, button}, [this, id = command](GraphicContainer& d) {
            // Mapping has done this once, but windows mapped later install their own widget;
            // repeating it makes this window's widget the latest before the dialog opens.
            InstallQtPointLineTypeDialogs(m_widget);
            // A button runs under its command's id, not its own, so the type command sees one id
            // for both.
            RunPointLineTypeCommand(d, id);
        });
}

}  // namespace

// The list is built on the first call and kept for the life of the program, so the span stays
// valid. It comes from the tables and not from the map: a command added to Map by hand needs its
// entry in kOwnCommands too, or it is left out here.
std::span<const int> PointLineCommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all(kForwardedGeometry.begin(), kForwardedGeometry.end());
        for (const auto& table : {std::span<const std::pair<int, int>>(kOwnCommands),
                                  std::span<const std::pair<int, int>>(kTypeCommands)})
            for (const auto& [command, button] : table) {
                all.push_back(command);
                // A button of 0 adds nothing, so such a pair gives one id where others give two.
                if (button != 0) all.push_back(button);
            }
        return all;
    }();
    return ids;
}

void MapPointLineCommands(CommandMap& map, CCadView& view, CadViewWidget* widget) {
    InstallQtPointLineTypeDialogs(widget);
    // The shared pointer made here is temporary. The copies held by the handlers keep the routes
    // alive after this returns, until the last handler is gone.
    std::make_shared<PointLineRoutes>(view, widget)->Map(map);
}
