// The drawing view's part of the area commands: the two area dialogs and
// the figures the setting-out searches show on the window surface.

#include "cad/AreaForms.h"
#include "cad/CadView.h"
#include "model/Workspace.h"

int16_t CCadView::RunAreaSetOutDialog(double total, double& area) {
    Workspace& workspace = theWorkspace();
    AreaSetOutForm form;
    form.total = total;
    form.tolerance = workspace.GetSetOutTolerance();
    if (!TheCadAreaDialogs().SetOut(form)) return 0;
    workspace.SetSetOutTolerance(form.tolerance);
    area = form.area;
    return 1;
}

int16_t CCadView::RunAreaUnitDialog() {
    Workspace& workspace = theWorkspace();
    AreaUnitForm form;
    form.unit = workspace.GetAreaLabelUnit();
    form.decimals = workspace.GetAreaLabelDecimals();
    if (!TheCadAreaDialogs().Unit(form)) return 0;
    workspace.SetAreaLabelUnit(form.unit);
    workspace.SetAreaLabelDecimals(form.decimals);
    return 1;
}

void CCadView::RedrawShown() {
    ClearDisplay();
    DrawShownWindow();
}

void CCadView::InvertSegment(double x1, double y1, double x2, double y2) {
    const PainterPoint a = WorldToLogical(x1, y1), b = WorldToLogical(x2, y2);
    DrawInverted([&](Painter& p) { p.DrawLine(a, b); });
}

void CCadView::StartRubberLine(double x, double y) {
    m_rubberAnchorX = x;
    m_rubberAnchorY = y;
    SetRubberAnchor(WorldToLogical(x, y));
}

void CCadView::EndRubberLine() {
    // Drawn back to the anchor, the last line is gone and nothing is drawn.
    MoveRubberLine(m_rubberAnchor);
    m_flags.rubberRasterMode = 0;
}
