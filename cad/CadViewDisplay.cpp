// The drawing view's display commands (zoom factors, previous view, extent,
// view options, scale, grid, tolerance, length unit, pens) and its imports
// of the job's lots and traverses.

#include <cmath>

#include "cad/CadView.h"
#include "cad/DisplayForms.h"
#include "drawing/CadCommand.h"
#include "drawing/GraphicContainer.h"
#include "drawing/LotImport.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Services.h"

namespace {

// Generate Extent widens the extent of points and texts below and above.
constexpr double kGeneratedMargin = 20.0;
// The mode letter while Import Lot fills a drawing.
constexpr char kModeLetterImportLot = 'K';

}  // namespace

// Four zeros mean that no previous window has been stored, and the command then does nothing. A
// window with just some zero corners is still taken.
void CCadView::OnPrevView() {
    const ViewWindow& p = m_previousWindow;
    if (p.xMin == 0.0 && p.yMin == 0.0 && p.xMax == 0.0 && p.yMax == 0.0) return;
    m_clipRect->SetFromCorners(p.xMin, p.yMin, p.xMax, p.yMax);
    Redisplay();
}

void CCadView::OnExtent() {
    if (!m_container) return;
    // w refers to the member itself, so the drawing's extent is already in m_worldWindow when the
    // dialog opens.
    ViewWindow& w = m_worldWindow;
    m_container->GetExtent(w.xMin, w.yMin, w.xMax, w.yMax);
    ExtentForm form;
    form.m_left = w.xMin;
    form.m_bottom = w.yMin;
    form.m_right = w.xMax;
    form.m_top = w.yMax;
    form.Open();
    if (!TheDisplayDialogs().RunExtent(form)) return;
    w = {form.m_left, form.m_bottom, form.m_right, form.m_top};
    // The entered extent goes to three places that must agree: the drawing, its registration in
    // the map object and the view's window mapping. The bitmap is reset only after the mapping has
    // changed.
    m_container->SetExtent(w.xMin, w.yMin, w.xMax, w.yMax);
    m_container->RegisterInMapObj();
    SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
    ResetOffscreen();
    CopyBitmapToWindow();
}

void CCadView::OnGenerateExtent() {
    if (!m_container) return;
    ViewWindow& w = m_worldWindow;
    m_container->ComputeExtent(w.xMin, w.yMin, w.xMax, w.yMax);
    // Only the y range is widened here: 100 to 300 becomes 80 to 320, while the x range stays as
    // ComputeExtent gave it.
    w.yMin -= kGeneratedMargin;
    w.yMax += kGeneratedMargin;
    m_container->SetExtent(w.xMin, w.yMin, w.xMax, w.yMax);
    SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
    ClearDisplay();
    m_container->Draw();
    m_port.RequestRepaint();
}

void CCadView::OnViewOption() {
    if (!m_container) return;
    Visibility& show = m_container->Show();
    ShowObjForm form;
    // The order of this list must match the kShow indices used to read the flags back. The tables
    // flag goes in but is not taken back, so the drawing keeps its own value.
    form.m_flags = {show.points, show.lines, show.texts, show.tables, show.geometry, m_flags.sound};
    form.Open();
    if (!TheDisplayDialogs().RunShowObj(form)) return;
    show.points = form.m_flags[kShowPoints];
    show.lines = form.m_flags[kShowLines];
    show.texts = form.m_flags[kShowTexts];
    show.geometry = form.m_flags[kShowGeometry];
    // The dialog has no box for it and clears it.
    m_flags.sound = form.m_flags[kShowSound];
    OnRegenerate();
}

// Each value is applied only if it differs from the drawing's, and only a changed scale replots
// everything.
void CCadView::OnScale() {
    if (!m_container) return;
    TextScaleForm form;
    form.m_scale = m_container->GetScale();
    form.m_applyScaling = m_container->GetDistanceScaling();
    form.Open();
    if (!TheDisplayDialogs().RunTextScale(form)) return;
    if (form.m_applyScaling != m_container->GetDistanceScaling()) {
        OnApplyScaling();
        // OnApplyScaling can only toggle between 0 and 1, so the value from the form is stored
        // after it.
        m_container->SetDistanceScaling(form.m_applyScaling);
    }
    if (form.m_scale != m_container->GetScale()) {
        m_container->SetScale(form.m_scale);
        OnPlotAll();
    }
}

void CCadView::OnApplyScaling() {
    // The menu's check mark follows the drawing's flag.
    if (m_container) m_container->SetDistanceScaling(m_container->GetDistanceScaling() == 1 ? 0 : 1);
}

void CCadView::EditGridInterval() {
    GridSizeForm form;
    form.m_interval = m_gridInterval;
    form.Open();
    if (!TheDisplayDialogs().RunGridSize(form)) return;
    m_gridInterval = form.m_interval;
    OnRegenerate();
}

void CCadView::OnSnapGrid() {
    // Written as a negation so that a NaN interval counts as unset too. The dialog gets one chance
    // to supply an interval; if it is still not above zero, the command ends.
    if (!(m_gridInterval > 0.0)) EditGridInterval();
    if (!(m_gridInterval > 0.0) || !m_container) return;
    // Each round is one call on the grid, repeated for as long as the drawing answers 1.
    while (m_container->DrawOnSnapGrid() == 1) {
    }
}

void CCadView::OnTolerance() {
    double tolerance = m_pickTolerance;
    // InputLength converts between metres and the shown unit, so m_pickTolerance stays in the
    // units distances are kept in. A cancelled dialog leaves it alone.
    if (InputLength(tolerance) == 1) m_pickTolerance = tolerance;
}

void CCadView::OnUnit(int16_t unit) {
    if (m_container) m_container->SetLengthUnit(unit);
}

void CCadView::OnPenOption() {
    Workspace& workspace = theWorkspace();
    PenOptionForm form;
    // The form works on a full copy of the pen table, so cancelling leaves the workspace and the
    // stored settings as they were.
    for (int colour = 0; colour < PenOptionForm::kColours; ++colour)
        for (int size = 0; size < PenOptionForm::kSizes; ++size)
            form.m_table[colour][size] = workspace.GetPen(colour, size);
    if (!TheDisplayDialogs().RunPenOption(form)) return;
    for (int colour = 0; colour < PenOptionForm::kColours; ++colour)
        for (int size = 0; size < PenOptionForm::kSizes; ++size)
            workspace.SetPen(colour, size, form.m_table[colour][size]);
    workspace.WriteSettings();
}

// ---- Imports

bool CCadView::FitToRoutes(int16_t definitionKind) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Without such routes the box would be inverted: the view keeps its
    // window and the drawing its extent.
    if (!ExtentOfRoutes(definitionKind, x1, y1, x2, y2)) return false;
    // The box is set on the view, its mapping and the drawing together, so that what is drawn next
    // uses the same window as the drawing's extent.
    m_worldWindow = {x1, y1, x2, y2};
    SetWorldWindow(x1, y1, x2, y2);
    if (m_container) m_container->SetExtent(x1, y1, x2, y2);
    return true;
}

// Saves the job first and then imports. The fit and the bitmap reset come before the command, so
// the lots are drawn under the new window. If no lot route gives an extent, the import still runs
// in the old window.
void CCadView::ImportLot() {
    FrameService& frame = Frame();
    {
        // Lives only for this block, so the wait cursor of the save ends before the one for the
        // import begins.
        const FrameWaitCursor wait;
        frame.SetStatusText(0, "Saving ......");
        // A failed save has said why; the import goes on.
        if (MapObj* store = theMapObj()) store->SaveJobFile();
        constexpr int kSaveSteps = 1000;
        frame.StepProgress(kSaveSteps);
        SetModeLetter(kModeLetterImportLot);
    }
    const FrameWaitCursor wait;
    FitToRoutes(kKindLot);
    ResetOffscreen();
    if (m_container) {
        ImportLotCommand command(*m_container);
        RunCadCommand(command);
    }
    m_port.RequestRepaint();
    frame.SetStatusText(0, "Data Import Completed !");
    Messages().Beep(kBeepDefault);
}

void CCadView::ImportTraverse() {
    const FrameWaitCursor wait;
    FitToRoutes(kKindTraverse);
    ResetOffscreen();
    if (m_container) {
        ImportTraverseCommand command(*m_container);
        RunCadCommand(command);
    }
    m_port.RequestRepaint();
}

// Fits the view to the lot routes, as ImportLot does, but neither saves the job nor runs a
// command. Returns what ImportGenio answers, or 0 without a drawing.
int16_t CCadView::ImportMossFile() {
    const FrameWaitCursor wait;
    FitToRoutes(kKindLot);
    ResetOffscreen();
    const int16_t read = m_container ? m_container->ImportGenio() : 0;
    m_port.RequestRepaint();
    return read;
}
