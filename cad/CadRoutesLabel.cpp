/*
 * Carries out the label, table and field diagram commands on the view's drawing. MapLabelCommands
 * binds each id either to a method or command on the drawing, or to a Run function here that also
 * needs dialogs, the cursor or view state. Those functions follow one pattern: fetch the drawing,
 * fill a form, ask, and change something only after an answer of 1. Settings move between the
 * view, the form and the workspace, so the order of copying matters.
 */
#include "cad/CadRoutesLabel.h"

#include <cmath>
#include <functional>

#include "cad/CadRoutesTextEdit.h"
#include "cad/CadView.h"
#include "cad/LabelForms.h"
#include "cad/ui/LabelDlgs.h"
#include "drawing/CadCommand.h"
#include "drawing/GraphicContainer.h"
#include "drawing/LabelCommands.h"
#include "drawing/MapTable.h"
#include "drawing/PolygonOperations.h"
#include "drawing/TableCommands.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/ScopeExit.h"
#include "platform/Services.h"
#include "shell/CommandRouting.h"

namespace {

// Menu ids of the Label, Table and Field Diagram menus, and the Text bar's
// label buttons.
enum CadLabelId : int {
    kLabelCoordinates = 7084, kLabelCoordinatesButton = 672,
    kLabelLine = 32837, kLabelLineButton = 671,
    kLabelTwoPoint = 32838, kLabelTwoPointButton = 673,
    kLabelAuto = 32855, kLabelAutoButton = 675,
    kLabelIndexPlan = 7279, kLabelIndexPlanButton = 668,
    kLabelStationIds = 7350,
    kFieldConnectionLine = 7261,
    kFieldSelectMark = 7263,
    kLabelPolygonAuto = 7225,
    kLabelStoneNumber = 7278, kLabelStoneNumberButton = 669,
    kLabelAbuttalLots = 7297, kLabelAbuttalLotsButton = 667,
    kFieldPointLabel = 7259,
    kFieldLineLabel = 7260,
    kFieldPaLabel = 7262,
    kTableSelectLine = 7047,
    kTableTextSize = 7058,
    kTableNew = 7046,
    kTableMove = 7048,
    kTableDeleteRow = 7057,
    kTableActive = 7055,
    kTableDelete = 7056,
    kTableEditData = 7049,
};

// Select Mark's point type and colour, for its run only.
constexpr uint8_t kMarkPointType = 24;
// Both mark values replace the drawing's current point type and colour during Select Mark and are
// put back afterwards.
constexpr uint8_t kMarkPointColour = 0;
// Connection Line's selected colour, for its run only.
constexpr uint8_t kConnectionColour = 1;
constexpr int16_t kLabelOperation = 90;
// Stroke size of a new table's first extent.
constexpr uint16_t kNewTableStrokeSize = 2;
constexpr char kModeAbuttalLetter = 'W';
constexpr char kNextLotStatus[] = "Press Enter to label next lot.";

void OnDrawing(CCadView& view, const std::function<void(GraphicContainer&)>& run) {
    if (GraphicContainer* drawing = view.GetGraphicContainer()) run(*drawing);
}

// Clearing must come first; Redisplay alone would draw over the old ink.
void RedrawWhole(CCadView& view) {
    view.ClearDisplay();
    view.Redisplay();
}

}  // namespace

void RunAutoLabel(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    {
        // The inner block ends the wait cursor before the beep, and before RunSortText may start
        // further work.
        FrameWaitCursor wait;
        drawing->AutoLabel();
        // Labelling again erases the labels it replaces and moves, each where
        // it stood, which leaves gaps in the ink of labels kept beside them:
        // the window is drawn again whole, before the status says so.
        RedrawWhole(view);
        theOutputDevice().SetStatusText("Auto Plan Label Completed !");
    }
    theOutputDevice().Beep();
    // Only region mode kRegion21 goes on to text sorting, and only after the labels exist.
    if (theWorkspace().GetRegionMode() == kRegion21) RunSortText(view);
}

void RunAutoLabelIndexPlan(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    {
        FrameWaitCursor wait;
        drawing->AutoLabelPlan();
        RedrawWhole(view);
        theOutputDevice().SetStatusText("Auto Label Plan Index Completed !");
    }
    theOutputDevice().Beep();
}

// The form starts from the view's present label settings and default text size. A cancelled dialog
// returns before any setter is called, so view and drawing stay as they were. On acceptance the
// settings, the style and the text state are all updated before the polygon labelling starts.
void RunPolygonAutoLabel(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    LabelSettings settings = view.GetLabelSettings();
    LabelStyle style = view.GetLabelStyle();
    PolyLabelForm form;
    form.format = settings.kind;
    form.rounding = settings.rounding;
    form.decimals = settings.decimals;
    form.height = style.defaultSize;
    if (TheLabelDialogs().PolyLabel(form) != 1) return;
    settings.kind = form.format;
    settings.rounding = form.rounding;
    settings.decimals = form.decimals;
    view.SetLabelSettings(settings);
    // Both sizes take the new height, so the next time this dialog opens it offers the height just
    // used.
    style.currentSize = static_cast<float>(form.height);
    style.defaultSize = static_cast<float>(form.height);
    view.SetLabelStyle(style);
    // The glyph size equals the height here, not 1.44 times it.
    view.GetTextState().size = static_cast<float>(form.height);
    drawing->ApplyToPolygon(kPolygonAutoLabel);
}

void RunStoneNumber(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    StoneNumberForm form;
    if (TheLabelDialogs().StoneNumber(form) != 1) return;
    // The number is placed at the position CentreCursor reports, without a further pick here.
    double x = 0.0, y = 0.0;
    view.CentreCursor(x, y);
    PlaceStoneNumberAt(*drawing, x, y, form.upper, form.lower, form.diameter);
}

// Places one lot number, then leaves the view ready to go on with the next. The command asks for
// step and direction through the callback, and the view's state changes to labelling only once a
// number has been placed.
void RunAbuttalLotNumber(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    Workspace& ws = theWorkspace();
    CCadView::Flags& flags = view.GetFlags();
    // Returns 1 when accepted and 0 when cancelled, leaving step and direction untouched in that
    // case. The direction goes into the view's flags at once, so it is kept even if the placing is
    // then abandoned; the step waits for the end of the command.
    auto askStep = [&flags](double& step, int16_t& direction) -> int16_t {
        LabelLotForm form;
        form.step = step;
        form.direction = direction;
        if (TheLabelDialogs().LabelLot(form) != 1) return 0;
        step = form.step;
        direction = form.direction;
        flags.stepDirection = direction;
        return 1;
    };
    AbuttalLotNumberCommand command(*drawing, askStep, ws.GetTextStep(), flags.stepDirection);
    // Both tests are needed: the placed text is handed to the view below, so it must not be null.
    if (RunCadCommand(command) != kDone || !command.GetPlaced()) return;
    // The step reaches the workspace only with an accepted number.
    flags.lotCounter = command.GetCounter();
    ws.SetTextStep(command.GetStep());
    Frame().SetStatusText(1, kNextLotStatus);
    // Operation code, edit flag, mode letter and text in hand together describe the pending label;
    // set them as a group, or the view is left with a half-changed state.
    flags.operationCode = kLabelOperation;
    flags.edit = 1;
    view.SetModeLetter(kModeAbuttalLetter);
    view.SetTextInHand(command.GetPlaced());
}

void RunTableTextSize(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    MapTable* table = nullptr;
    // A table is required as well as a result of 1, because it is used without further tests.
    if (drawing->PickTable(table) != 1 || !table) return;
    TableSizeForm form;
    form.size = static_cast<int16_t>(table->GetTextSize());
    if (TheLabelDialogs().TableSize(form) != 1) return;
    table->SetTextSize(static_cast<uint16_t>(form.size));
}

// The caller's sides are overwritten only on acceptance; 0 means they are unchanged.
int16_t CCadView::EditGridTextSides(GridTextSides& sides) {
    GridTextForm form;
    form.sides = sides;
    if (TheLabelDialogs().GridText(form) != 1) return 0;
    sides = form.sides;
    return 1;
}

// The two world corners become a logical rectangle with the y values crossed over: the second
// corner supplies the second field and the first corner the fourth. RunTableNew passes the lower y
// first, so its cy + h fills the second field. The result and the position come from
// DragRectangle.
int16_t CCadView::DragWorldRectangle(double x1, double y1, double x2, double y2, double& x, double& y) {
    const PainterPoint a = WorldToLogical(x1, y1), b = WorldToLogical(x2, y2);
    m_rubberRect = {a.x, b.y, b.x, a.y};
    return DragRectangle(x, y);
}

// The table is hidden while its rows are edited, then drawn again.
void RunTableEditData(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    MapTable* table = nullptr;
    if (drawing->PickTable(table) != 1 || !table) return;
    // Erase before the rows can change, while the table still matches what is on screen; the
    // redraw follows whatever the dialog answers.
    table->Draw(kRasterErase);
    TableDataForm form;
    form.table = table;
    TheLabelDialogs().TableData(form);
    table->Draw(kRasterDraw);
}

void RunTableNew(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    // 37 stroke characters of size 2 by four character heights, in whole
    // world units.
    double w = 0.0, h = 0.0;
    view.AddStrokeTextExtent(kNewTableStrokeSize, w, h);
    w = std::trunc(w);
    // Doubling comes before the cut to whole units: a height of 3.7 becomes 7.4 and then 7,
    // whereas cutting first would give 6.
    h = std::trunc(2.0 * h);
    double cx = 0.0, cy = 0.0;
    view.CentreCursor(cx, cy);
    double x = 0.0, y = 0.0;
    Frame().SetStatusText(0, "Place The New Table And Click ..");
    if (view.DragWorldRectangle(cx, cy, cx + w, cy + h, x, y) != 1) return;
    // The dragged position is the table's centre. With w 12, h 7 and a click at 100, 50 the table
    // runs from 94, 46.5 to 106, 53.5.
    drawing->AddTable(x - w / 2.0, y - h / 2.0, x + w / 2.0, y + h / 2.0);
}

void MapLabelCommands(CommandMap& map, CCadView& view, CadViewWidget*) {
    InstallQtLabelDialogs();
    // Maps one action to a menu id and, unless it is 0, to a button id too; 0 stands for no
    // button.
    auto both = [&map](int menu, int button, std::function<void()> run) {
        map.On(menu, run);
        if (button) map.On(button, run);
    };
    // Defers the drawing lookup to the moment of the command, and skips the action if there is
    // none.
    auto drawingCommand = [&view](std::function<void(GraphicContainer&)> run) {
        return [&view, run] { OnDrawing(view, run); };
    };
    both(kLabelCoordinates, kLabelCoordinatesButton,
         drawingCommand([](GraphicContainer& d) { d.LabelPointCoordinates(); }));
    both(kLabelLine, kLabelLineButton, drawingCommand([](GraphicContainer& d) { d.LabelLinesByPick(); }));
    both(kLabelTwoPoint, kLabelTwoPointButton,
         drawingCommand([](GraphicContainer& d) { d.LabelBetweenTwoPoints(); }));
    both(kLabelAuto, kLabelAutoButton, [&view] { RunAutoLabel(view); });
    both(kLabelIndexPlan, kLabelIndexPlanButton, [&view] { RunAutoLabelIndexPlan(view); });
    both(kLabelStationIds, 0, drawingCommand([](GraphicContainer& d) { d.LabelAllStationIds(); }));
    both(kFieldConnectionLine, 0, [&view] {
        OnDrawing(view, [&view](GraphicContainer& d) {
            // The colour is saved before it is replaced, and ScopeExit puts it back however the
            // lambda is left.
            const uint8_t colour = view.CurrentColourCode();
            view.SetCurrentColourCode(kConnectionColour);
            ScopeExit restore([&] { view.SetCurrentColourCode(colour); });
            // Lines are drawn one after another until a call returns something other than 1.
            while (d.DrawConnectionLine() == 1) {}
        });
    });
    both(kFieldSelectMark, 0, drawingCommand([](GraphicContainer& d) {
             const uint8_t type = d.GetCurrentPointType();
             const uint8_t colour = d.GetCurrentPointColor();
             d.SetCurrentPointType(kMarkPointType);
             d.SetCurrentPointColor(kMarkPointColour);
             // The restore is set up before the picking, so the changed type and colour do not
             // stay behind as the drawing's current ones.
             ScopeExit restore([&] {
                 d.SetCurrentPointType(type);
                 d.SetCurrentPointColor(colour);
             });
             d.ApplyPointTypeToPicked();
         }));
    both(kLabelPolygonAuto, 0, [&view] { RunPolygonAutoLabel(view); });
    both(kLabelStoneNumber, kLabelStoneNumberButton, [&view] { RunStoneNumber(view); });
    both(kLabelAbuttalLots, kLabelAbuttalLotsButton, [&view] { RunAbuttalLotNumber(view); });
    both(kFieldPointLabel, 0, drawingCommand([](GraphicContainer& d) {
             FieldPointLabelCommand command(d);
             RunCadCommand(command);
         }));
    // This id and kFieldPaLabel share one command class; only the Kind passed to it differs.
    both(kFieldLineLabel, 0, drawingCommand([](GraphicContainer& d) {
             FieldLineLabelCommand command(d, FieldLineLabelCommand::Kind::BearingDistance);
             RunCadCommand(command);
         }));
    both(kFieldPaLabel, 0, drawingCommand([](GraphicContainer& d) {
             FieldLineLabelCommand command(d, FieldLineLabelCommand::Kind::PaReference);
             RunCadCommand(command);
         }));
    both(kTableTextSize, 0, [&view] { RunTableTextSize(view); });
    both(kTableNew, 0, [&view] { RunTableNew(view); });
    both(kTableEditData, 0, [&view] { RunTableEditData(view); });
    both(kTableMove, 0, drawingCommand([](GraphicContainer& d) {
             MoveTablesCommand command(d);
             RunCadCommand(command);
         }));
    both(kTableDeleteRow, 0, drawingCommand([](GraphicContainer& d) {
             DeleteTableRowsCommand command(d);
             RunCadCommand(command);
         }));
    both(kTableSelectLine, 0, drawingCommand([](GraphicContainer& d) { d.AddLinesToTable(); }));
    both(kTableActive, 0, drawingCommand([](GraphicContainer& d) { d.FindTablePosition(); }));
    both(kTableDelete, 0, drawingCommand([](GraphicContainer& d) { d.DeleteTable(); }));
}
