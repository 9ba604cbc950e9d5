/*
 * Sets the clipboard's selection rectangle from two corner points: the first call makes the
 * ClipRect, and later calls give the existing one new corners.
 */
#include "model/Workspace.h"
#include "plan/ClipRect.h"

void CadClipboard::SetSelectionRect(double x1, double y1, double x2, double y2) {
    if (!m_selection) m_selection = std::make_unique<ClipRect>();
    m_selection->SetFromCorners(x1, y1, x2, y2);
}

int16_t CadClipboard::CopyWindowContents(const std::map<int32_t, GridCode*>&) { return 0; }

int16_t CadClipboard::CopyPolygonContents(const std::map<int32_t, GridCode*>&,
                                          const PolygonGeometry&) {
    return 0;
}

int16_t CadClipboard::CutWindowContents(const std::map<int32_t, GridCode*>&) { return 0; }
