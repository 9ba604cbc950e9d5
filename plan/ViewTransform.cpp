#include "plan/ViewTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// World metres to paper tenths of a millimetre at 1:1.
constexpr double kTenthsPerMetre = 10000.0;

// A truncation that is defined for every double: held to the 32-bit range
// first, NaN giving 0. Coordinates far from the window must not wrap round.
int32_t TruncToInt32(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::clamp(value, kLow, kHigh)));
}

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0.0; }

}  // namespace

ViewTransform::ViewTransform(int16_t kind) : m_kind(kind) {}

void ViewTransform::SetWindow(double xMin, double yMin, double xMax, double yMax) {
    m_windowXMin = xMin;
    m_windowYMin = yMin;
    m_windowXMax = xMax;
    m_windowYMax = yMax;
}

void ViewTransform::SetDeviceRects(double leftX, double bottomY, double rightX, double topY) {
    m_deviceAX = leftX;
    m_deviceAY = bottomY;
    m_deviceBX = rightX;
    m_deviceBY = topY;
    m_deviceSet = 1;
}

int16_t ViewTransform::SetScale(double scale, int16_t fit) {
    // A damaged job can hold a scale of 0; nothing here may divide by it.
    if (!PositiveFinite(scale)) return 0;
    if (m_kind == kTransformPrinter) {
        m_plotFactor = kTenthsPerMetre / scale;
        return 1;
    }
    if (!m_deviceSet) return 0;

    // Worked out aside and taken over only when every value is usable, so a
    // window of one point (View All on a single point) or an empty client
    // area leaves the transform as it was.
    double screenFactor = kTenthsPerMetre / scale;
    double xMin = m_windowXMin, yMin = m_windowYMin;
    double xMax = m_windowXMax, yMax = m_windowYMax;
    double w = std::fabs(xMax - xMin);
    double h = std::fabs(yMax - yMin);
    const double dw = std::fabs(m_deviceBX - m_deviceAX);
    const double dh = std::fabs(m_deviceBY - m_deviceAY);
    if (!PositiveFinite(w) || !PositiveFinite(h) || !PositiveFinite(dw) || !PositiveFinite(dh))
        return 0;

    if (fit) {
        const double rd = dh / dw;
        const double rw = h / w;
        if (rd < rw) {
            const double e = (h / rd - w) / 2.0;
            xMin -= e;
            xMax += e;
        } else {
            const double e = (w * rd - h) / 2.0;
            yMin -= e;
            yMax += e;
        }
        w = std::fabs(xMax - xMin);
        h = std::fabs(yMax - yMin);
    }

    const double paperWidth = w * screenFactor;
    const double paperHeight = h * screenFactor;
    const double longer = paperWidth > paperHeight ? paperWidth : paperHeight;
    const double logicalFactor = kLogicalSpan / longer;
    screenFactor *= logicalFactor;
    if (!PositiveFinite(paperWidth) || !PositiveFinite(paperHeight) ||
        !PositiveFinite(logicalFactor) || !PositiveFinite(screenFactor) ||
        !std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) ||
        !std::isfinite(yMax))
        return 0;

    m_windowXMin = xMin;
    m_windowYMin = yMin;
    m_windowXMax = xMax;
    m_windowYMax = yMax;
    m_paperWidth = paperWidth;
    m_paperHeight = paperHeight;
    m_logicalFactor = logicalFactor;
    m_screenFactor = screenFactor;
    if (paperHeight > paperWidth) {
        m_logicalHeight = static_cast<int32_t>(kLogicalSpan);
        m_logicalWidth = TruncToInt32(kLogicalSpan / paperHeight * paperWidth);
    } else {
        m_logicalWidth = static_cast<int32_t>(kLogicalSpan);
        m_logicalHeight = TruncToInt32(kLogicalSpan / paperWidth * paperHeight);
    }
    return 1;
}

void ViewTransform::ScreenToWorld(int32_t lx, int32_t ly, double& x, double& y) const {
    x = lx / m_screenFactor + m_windowXMin;
    y = ly / m_screenFactor + m_windowYMin;
}

void ViewTransform::WorldToScreenF(double x, double y, double& lx, double& ly) const {
    lx = (x - m_windowXMin) * m_screenFactor;
    ly = (y - m_windowYMin) * m_screenFactor;
}

void ViewTransform::LengthToScreen(uint16_t length, int32_t& out) const {
    out = TruncToInt32(length * m_screenFactor);
}

void ViewTransform::LengthToScreenF(double length, double& out) const {
    out = length * m_screenFactor;
}

void ViewTransform::WorldToPlotter(double x, double y, int32_t& px, int32_t& py) const {
    px = TruncToInt32((x - m_windowXMin) * m_plotFactor);
    py = TruncToInt32((y - m_windowYMin) * m_plotFactor);
}
