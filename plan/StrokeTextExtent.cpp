#include "plan/StrokeTextExtent.h"

#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "plan/TextDrv.h"

namespace {
constexpr double kBlockCharacters = 37.0;
constexpr double kBlockLines = 2.0;
}  // namespace

void AddStrokeTextExtent(TextDrv& font, uint16_t height, double& x, double& y) {
    font.SetSizeAndAngle(height, 0.0, 0);
    font.SetStringLength(1);
    font.LayoutChars("A");
    x += kBlockCharacters * font.GetTotalAdvance() * font.GetSize();
    y += kBlockLines * font.GetSize();
}

void ActiveDrawingView::AddStrokeTextExtent(uint16_t height, double& x, double& y) {
    ::AddStrokeTextExtent(theWorkspace().GetTextDrv(), height, x, y);
}
