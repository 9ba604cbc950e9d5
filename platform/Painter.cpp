/*
 * Converts between logical units and device pixels, taking one scale for both axes and each axis's
 * direction from the sign of its own ratio.
 */
#include "platform/Painter.h"

#include <algorithm>
#include <cmath>

namespace {

double Ratio(int32_t viewport, int32_t window) {
    return window == 0 ? 0.0 : static_cast<double>(viewport) / window;
}

double Sign(double value) { return value < 0.0 ? -1.0 : 1.0; }

}  // namespace

double LogicalMapping::Scale() const {
    const double sx = std::fabs(Ratio(viewportExtX, windowExtX));
    const double sy = std::fabs(Ratio(viewportExtY, windowExtY));
    // Viewport extents 800 and -600 over window extents 1000 and 1000 give 0.8 and 0.6, so 0.6
    // counts.
    return std::min(sx, sy);
}

void LogicalMapping::ToDevice(double lx, double ly, double& dx, double& dy) const {
    const double s = Scale();
    dx = (lx - windowOrgX) * s * Sign(Ratio(viewportExtX, windowExtX));
    dy = (ly - windowOrgY) * s * Sign(Ratio(viewportExtY, windowExtY));
}

void LogicalMapping::ToLogical(double dx, double dy, double& lx, double& ly) const {
    const double s = Scale();
    // A zero scale cannot be divided by, so every pixel maps to the window origin.
    if (s == 0.0) {
        lx = windowOrgX;
        ly = windowOrgY;
        return;
    }
    lx = dx / (s * Sign(Ratio(viewportExtX, windowExtX))) + windowOrgX;
    ly = dy / (s * Sign(Ratio(viewportExtY, windowExtY))) + windowOrgY;
}
