/*
 * Runs the view's commands on a loaded set: the text option dialog, the attribute grid of a lot,
 * and the picking of lots by point. The text option copies workspace switches and print scale into
 * a form and writes them back once the dialog is accepted. The data command waits for a point,
 * finds the smallest lot there, highlights it and shows its attributes, then waits again until
 * some other input ends it. The dialogs in use sit behind a replaceable pointer that falls back to
 * a default object.
 */
#include "varlo/VarloViewCommands.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "model/MapObj.h"
#include "model/TokenReader.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "varlo/VarloGrid.h"

namespace {

VarloViewDialogs g_noVarloDialogs;
VarloViewDialogs* g_varloDialogs = &g_noVarloDialogs;

CadStep NextLotPick() { return CadStep::Wait(PointRequest(CadInputKind::FreshPick)); }

}  // namespace

VarloViewDialogs& TheVarloViewDialogs() { return *g_varloDialogs; }

void SetVarloViewDialogs(VarloViewDialogs* dialogs) {
    // Null restores the default, so the getter can dereference without a test. The object is not
    // owned and must outlive its use here.
    g_varloDialogs = dialogs ? dialogs : &g_noVarloDialogs;
}

// ---- Text Option

void VarloShowTextForm::Load(int16_t printScale) {
    const Workspace& workspace = theWorkspace();
    m_lotNumber = workspace.GetTextSwitch(kShowLotNumbers);
    m_area = workspace.GetTextSwitch(kShowAreas);
    m_bearing = workspace.GetTextSwitch(kShowBearings);
    m_distance = workspace.GetTextSwitch(kShowDistances);
    m_scale = printScale;
    m_scaleText = Format("%d", m_scale);
}

void VarloShowTextForm::Store() const {
    Workspace& workspace = theWorkspace();
    workspace.SetTextSwitch(kShowLotNumbers, m_lotNumber ? 1 : 0);
    workspace.SetTextSwitch(kShowAreas, m_area ? 1 : 0);
    workspace.SetTextSwitch(kShowBearings, m_bearing ? 1 : 0);
    workspace.SetTextSwitch(kShowDistances, m_distance ? 1 : 0);
}

VarloShowTextForm::Answer VarloShowTextForm::OnOK(const std::string& text) {
    m_scaleText = text;
    // Digits only, as a grid's page cell: "500abc" is no scale of 500.
    int scale = 0;
    // The int16_t limit matters because the accepted scale is later narrowed to that type for the
    // view. A refused entry keeps its text in the form but leaves the old scale number.
    if (!ReadTypedWholeNumber(text, std::numeric_limits<int16_t>::max(), scale) || scale < 1) {
        Messages().MessageBox("Please Enter The Scale Before Proceed !", "Warning", MsgButtons::Ok,
                              MsgIcon::Warning);
        return kStay;
    }
    m_scale = static_cast<int32_t>(scale);
    return kAccepted;
}

void RunVarloTextOption(ActiveDrawingView& view) {
    VarloShowTextForm form;
    form.Load(view.GetPrintScale());
    if (view.EditVarloShowText(form) == 1) {
        form.Store();
        view.SetPrintScale(static_cast<int16_t>(form.m_scale));
    }
    // Redraws after a cancelled dialog too.
    view.DrawVarloFileSet();
}

// ---- Lot Attributes

void FillVarloLotAttributes(CGridCtrl& grid, const Lot& lot) {
    // Cutting the grid to its title row drops the rows of a lot shown earlier; when the route
    // cannot be set, the titles are all that remains.
    grid.SetRowCount(1);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(0);
    grid.SetItemText(0, 0, "      Bearing     ");
    grid.SetItemText(0, 1, "     Distance     ");
    RouteComputation route(kRouteLot);
    // The engine tells why a route cannot be set; a Yes that skipped a
    // missing line leaves legs that are not the lot's.
    const bool set = route.SetRoute(lot.GetRouteText()) == 1 && route.GetHeader() &&
                     route.GetHeader()->m_skippedPairs == 0;
    if (set) {
        for (const RouteLeg* leg = route.GetHeader()->m_firstLeg; leg; leg = leg->m_next) {
            const int row = grid.InsertRow();
            // Four decimals padded to eight characters, so 45.3 becomes " 45.3000".
            grid.SetItemText(row, 0, Format("%8.4lf", leg->m_bearing));
            grid.SetItemText(row, 1, Format("%8.4lf", leg->m_distance));
            grid.SetItemFormat(row, 0, kGridFormatText);
            grid.SetItemFormat(row, 1, kGridFormatText);
        }
    }
    grid.AutoSize();
}

std::string VarloLotNumberText(const Lot& lot) {
    return Format("%ld", static_cast<long>(lot.GetLotNumber()));
}

// ---- Data

const Lot* FindSmallestLotAt(const MapObj& job, double x, double y) {
    const Lot* best = nullptr;
    double bestArea = 0.0;
    for (const auto& [number, lot] : job.GetLots()) {
        // An answer of 0 counts as a hit, any other skips the lot.
        if (lot->ContainsPointTest(x, y) != 0) continue;
        double area = 0.0;
        lot->GetArea(area);
        // Where lots of 2000 and 500 both contain the point, the 500 one wins; equal areas keep
        // the one met first.
        if (!best || area < bestArea) {
            best = lot.get();
            bestArea = area;
        }
    }
    return best;
}

CadStep VarloBoundaryDataCommand::Start() {
    if (!Frame().GetVarloSetFlag() || !theMapObj()) return CadStep::Finish(kFailed);
    return NextLotPick();
}

CadStep VarloBoundaryDataCommand::OnInput(const CadEvent& event) {
    if (event.answer != kCadPoint) return CadStep::Finish(kDone);
    const MapObj* job = theMapObj();
    // The job is fetched anew for each pick, and having none is handled like a miss: the user is
    // told and may pick again.
    const Lot* lot = job ? FindSmallestLotAt(*job, event.x, event.y) : nullptr;
    if (!lot) {
        Messages().MessageBox("Lot Not Found ! Try Again !", "Warning", MsgButtons::Ok,
                              MsgIcon::Warning);
        return NextLotPick();
    }
    ActiveDrawingView& view = TheDrawingView();
    view.HighlightLot(*lot);
    view.ShowLotAttributes(*lot);
    return NextLotPick();
}
