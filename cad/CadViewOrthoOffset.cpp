/*
 * Moves a start point by an entered distance along one axis, chosen by the mode letter; a start of
 * 0, 0 means that the user picks it first. The caller's x and y change only on answer 1, and a
 * failed pick or distance puts mouse input back.
 */
#include "cad/CadView.h"
#include "cad/ValueForms.h"
#include "drawing/GraphicContainer.h"
#include "entry/InteractiveInput.h"
#include "model/Location.h"

namespace {

constexpr char kOrthoHorizontal = 'H';  // 72: along the easting
constexpr char kOrthoVertical = 'I';    // 73: along the northing

// Point input goes back to the mouse.
int16_t BackToTheMouse() {
    SetInputProcessor(std::make_unique<InteractiveInput>());
    return 0;
}

}  // namespace

int16_t CCadView::InputOrthoOffsetPoint(double& x, double& y) {
    const char mode = GetModeLetter();
    if (mode != kOrthoHorizontal && mode != kOrthoVertical) return 0;
    double startX = x;
    double startY = y;
    if (startX == 0.0 && startY == 0.0) {
        Location* picked = nullptr;
        if (!m_container || m_container->PickPoint(picked) != 1 || !picked) return BackToTheMouse();
        picked->GetXY(startX, startY);
    }
    double distance = kDistanceNotSet;
    if (InputShiftDistance(distance) != 1) return BackToTheMouse();
    x = startX;
    y = startY;
    // With H, start (100, 200) and distance 5 give (105, 200).
    if (mode == kOrthoHorizontal)
        x += distance;
    else
        y += distance;
    return 1;
}
