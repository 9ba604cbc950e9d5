// The drawing view's part of the Sheet commands (drawing/SheetCommands.h):
// the sheet dialogs, sheets placed and dragged as outlines, and the plan
// window a transfer opens.

#include <algorithm>

#include "cad/CadView.h"
#include "cad/SheetForms.h"
#include "drawing/GraphicContainer.h"
#include "drawing/SheetLibrary.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Services.h"
#include "platform/WindowService.h"
#include "shell/WindowKinds.h"

// Each dialog method copies the caller's values into a form and copies them back only when the
// dialog answers 1, so any other answer leaves the caller's values as they were. The placing and
// dragging methods treat their corner references the same way, but hand a different answer on
// unchanged. BringIntoView widens this view's own window, while OpenPlanWindow makes a second view
// and gives it the finished plan through ShowTransferredPlan before plotting it.
int16_t CCadView::InputSheetLibraryName(std::string& name) {
    SheetLibraryForm form;
    form.name = name;
    if (const MapObj* store = theMapObj())
        for (const auto& [libraryName, library] : store->GetSheetLibraries())
            form.libraries.push_back(libraryName);
    if (TheCadSheetDialogs().Library(form) != 1) return 0;
    name = form.name;
    return 1;
}

int16_t CCadView::InputNewPlanSheet(NewSheetFields& fields) {
    NewPlanSheetForm form;
    // The entry mode goes one way: fields.newSheet chooses it here and is not written back after
    // the dialog.
    form.entryMode = fields.newSheet ? kNewSheetEntry : 1;
    form.format = fields.format;
    form.name = fields.name;
    form.scale = fields.scale;
    form.stampKind = fields.stampKind;
    form.askForNext = fields.askForNext;
    form.autoCentre = fields.autoCentre;
    form.lotList = fields.lotList;
    if (TheCadSheetDialogs().NewPlanSheet(form) != 1) return 0;
    fields.format = form.format;
    fields.name = form.name;
    fields.scale = form.scale;
    fields.stampKind = form.stampKind;
    fields.askForNext = form.askForNext;
    fields.autoCentre = form.autoCentre;
    fields.lotList = form.lotList;
    return 1;
}

int16_t CCadView::PlaceSheet(int16_t format, int16_t scale, double& x1, double& y1, double& x2,
                             double& y2) {
    ViewWindow rect;
    const int16_t answer = PlaceSheetRectangle(format, scale, rect);
    if (answer != 1) return answer;
    x1 = rect.xMin;
    y1 = rect.yMin;
    x2 = rect.xMax;
    y2 = rect.yMax;
    return 1;
}

int16_t CCadView::DragSheet(double& x1, double& y1, double& x2, double& y2) {
    // The rubber rectangle runs from top left to bottom right, so x1 pairs with y2, the upper edge
    // in world coordinates.
    const PainterPoint topLeft = WorldToLogical(x1, y2);
    const PainterPoint bottomRight = WorldToLogical(x2, y1);
    m_rubberRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    // The cursor starts at the sheet's centre because the point the drag returns is taken as the
    // new centre.
    PlaceCursorAt(WorldToLogical((x1 + x2) / 2.0, (y1 + y2) / 2.0));
    double x = 0.0, y = 0.0;
    const int16_t answer = DragRectangle(x, y);
    if (answer != 1) return answer;
    // Half sizes must be taken before the corners are overwritten. A sheet from (0, 0) to (40, 20)
    // dropped at (100, 50) becomes (80, 40) to (120, 60), its size unchanged.
    const double halfWidth = (x2 - x1) / 2.0, halfHeight = (y2 - y1) / 2.0;
    x1 = x - halfWidth;
    y1 = y - halfHeight;
    x2 = x + halfWidth;
    y2 = y + halfHeight;
    return 1;
}

// The corners may come in either order. A rectangle already wholly shown causes no redraw.
void CCadView::BringIntoView(double x1, double y1, double x2, double y2) {
    const ClipRect& shown = *m_clipRect;
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double bottom = std::min(y1, y2), top = std::max(y1, y2);
    if (left >= shown.GetLeft() && right <= shown.GetRight() && bottom >= shown.GetBottom() &&
        top <= shown.GetTop())
        return;
    // What was shown and the rectangle, with a margin so that its edges do
    // not fall on the window's.
    double wl = std::min(left, shown.GetLeft()), wr = std::max(right, shown.GetRight());
    double wb = std::min(bottom, shown.GetBottom()), wt = std::max(top, shown.GetTop());
    // Two percent of the longer side goes on all four sides: a union of 200 by 50 gains 4 on each.
    const double margin = std::max(wr - wl, wt - wb) * 0.02;
    wl -= margin;
    wr += margin;
    wb -= margin;
    wt += margin;
    GetSavedClipRect() = *m_clipRect;
    ClearDisplay();
    SetWorldWindow(wl, wb, wr, wt);
    DrawShownWindow();
}

int16_t CCadView::OpenPlanWindow(GraphicContainer& plan) {
    ApplicationWindows* application = theWorkspace().GetApplication();
    if (!application) return 0;
    // The frame's mode 'K' makes the new view attach no layer: it shows the
    // plan made already.
    FrameService& frame = Frame();
    const char mode = frame.GetFieldBookMode();
    frame.SetFieldBookMode(kFieldBookModeLineImport);
    application->SetWindowKind(kKindPlan);
    application->OnFileNew();
    // The mode is put back before the new view is checked, so the early return below also leaves
    // the frame as it was found.
    frame.SetFieldBookMode(mode);
    auto* opened = dynamic_cast<CCadView*>(theWorkspace().GetActiveCadView());
    // If this view is still the active one, no new view took over, and attaching the plan would
    // replace this view's own container.
    if (!opened || opened == this) return 0;
    opened->ShowTransferredPlan(plan);
    Windows().MaximiseActiveChild();
    opened->OnPlotAll();
    return 1;
}

void CCadView::ShowTransferredPlan(GraphicContainer& plan) {
    // Only the address is kept, so the plan must outlive this view's use of it.
    m_container = &plan;
    m_port.SetDrawingName(plan.GetName());
    m_port.SetTitle(plan.GetName());
    SetModeLetter(static_cast<char>(kFieldBookModeLineImport));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    plan.GetExtent(x1, y1, x2, y2);
    m_worldWindow = {x1, y1, x2, y2};
    SetWorldWindow(x1, y1, x2, y2);
    double tolerance = 0.0;
    ComputePickTolerance(tolerance);
    theWorkspace().SetActiveCadView(this);
}
