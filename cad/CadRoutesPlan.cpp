/*
 * Connects the plan and CP commands of one drawing window to their ids. The handlers ask the view
 * for its drawing when a command is chosen, not when it is mapped, so they work on what is shown
 * at that moment and do nothing where the drawing they need is absent. Dialog commands edit a form
 * and copy it to the plan on acceptance.
 */
#include "cad/CadRoutesPlan.h"

#include "cad/CadView.h"
#include "cad/PlanForms.h"
#include "cad/SheetForms.h"
#include "cad/ui/PlanDlgs.h"
#include "cad/ui/ValueDlgs.h"
#include "drawing/GraphicContainer.h"
#include "drawing/PolygonOperations.h"
#include "plan/Plan.h"
#include "platform/FileDialog.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "shell/CommandRouting.h"

namespace {

enum CadPlanCommandId : int {
    kCadPlanEditCp = 7196,
    kCadPlanTrimBlock = 7207,
    kCadPlanChangeStamp = 7209,
    kCadPlanClampMark = 7357,
    kCadPlanCentre = 7267,
    kCadPlanRequestCp = 7073,
    kCadPlanUpdateCp = 7075,
    kCadPlanMossAttributes = 7245,
    kCadPlanInsertSignature = 7368,
};

// The plan the view shows; null for any other drawing.
Plan* ShownPlan(CCadView& view) { return dynamic_cast<Plan*>(view.GetGraphicContainer()); }

// The arguments after the view go on to the command's constructor behind the drawing. The command
// is a local, so it lasts just for this one run.
template <class Command, class... Args>
void RunPlanCommandOnShown(CCadView& view, Args... args) {
    if (GraphicContainer* drawing = view.GetGraphicContainer()) {
        Command command(*drawing, args...);
        RunCadCommand(command);
    }
}

void RunEditCp(CCadView& view) {
    Plan* plan = ShownPlan(view);
    if (!plan) return;
    // The dialog changes the form alone. Any answer but 1 drops the form, and the plan keeps its
    // values.
    EditCpForm form;
    form.FillFrom(*plan);
    if (RunCadFormDialog<CEditCPDlg>(form) == 1) form.ApplyTo(*plan);
}

void RunChangeStamp(CCadView& view) {
    Plan* plan = ShownPlan(view);
    if (!plan) return;
    StampForm form;
    // The dialog opens on the plan's present kind.
    form.kind = plan->GetStampKind();
    if (TheCadSheetDialogs().Stamp(form) != 1) return;
    plan->SetStampKind(form.kind);
    // Where the stamp text went is not needed here.
    double x = 0.0, y = 0.0;
    // Placing comes after the new kind is stored, so the stamp is placed for that kind.
    plan->PlaceStamp(x, y);
}

// An Open dialog for the picture, starting in the data folder; Cancel
// leaves a placed signature as it was.
void RunInsertSignature(CCadView& view) {
    FileOpenRequest request;
    request.defaultExtension = "*.bmp";
    request.filter = "BMP Files ( *.bmp) |*.bmp| All Files (*.*) |*.* ||";
    // Without a usable path the folder becomes an empty string.
    request.initialFolder = CorePath(ThePaths().MapWindowsPath("C:\\")).value_or(std::string());
    const std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request);
    if (chosen) view.InsertSignature(*chosen);
}

}  // namespace

void RunCentrePlan(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    // Both pointers start null and are tested along with the answer, since they are dereferenced
    // further down.
    Location* first = nullptr;
    Location* second = nullptr;
    if (drawing->PickPoint(first) != 1 || !first) return;
    if (drawing->PickPoint(second) != 1 || !second) return;
    // Made after the picks, so the wait cursor covers the clearing, moving and plotting but not
    // the user's choosing.
    const FrameWaitCursor wait;
    view.ClearDisplay();
    drawing->CentrePlan(*first, *second);
    view.OnPlotAll();
}

void MapPlanCommands(CommandMap& map, CCadView& view, CadViewWidget*) {
    // The reader belongs to the class, not to this view, so mapping another window sets the same
    // function again.
    CCadView::SetPictureReader(ReadPictureFile);
    map.On(kCadPlanInsertSignature, [&view] { RunInsertSignature(view); });
    map.On(kCadPlanEditCp, [&view] { RunEditCp(view); });
    // The cast fixes the deduced argument type, so the command is handed an int16_t and not the
    // constant's own type.
    map.On(kCadPlanTrimBlock, [&view] { RunPlanCommandOnShown<ApplyToPolygonCommand>(view, int16_t(kPolygonTrimBlock)); });
    map.On(kCadPlanChangeStamp, [&view] { RunChangeStamp(view); });
    map.On(kCadPlanClampMark, [&view] {
        if (GraphicContainer* drawing = view.GetGraphicContainer()) drawing->PlaceClampMarks();
    });
    map.On(kCadPlanCentre, [&view] { RunCentrePlan(view); });
    map.On(kCadPlanRequestCp, [&view] { view.OnRequestCp(); });
    map.On(kCadPlanUpdateCp, [&view] { view.OnUpdateCp(); });
    // No menu, toolbar or accelerator carries it.
    map.On(kCadPlanMossAttributes, [&view] {
        if (GraphicContainer* drawing = view.GetGraphicContainer()) RunMossAttributes(*drawing, RunMossAttribDialog);
    });
}
