#pragma once
// World (metres, easting x and northing y, north up) to the coordinates of an
// output surface and back:
//  - the drawing window (kind 21): logical window units, the longer side of
//    the visible world window spanning 16000 of them; the view maps those
//    isotropically onto its client area;
//  - the printer or plotter (kind 22): tenths of a millimetre on paper at the
//    plan scale, from the window's lower-left corner.
// A plain value: it holds no pointers and owns nothing.

#include <cstdint>

// Kinds of transform.
enum TransformKind : int16_t {
    kTransformScreen = 21,   // the drawing window
    kTransformPrinter = 22,  // printer or plotter
};

class ViewTransform {
public:
    // Logical units of the longer side of the visible window.
    static constexpr double kLogicalSpan = 16000.0;

    // Window 0..5000 both ways, factors 1, kind 0.
    ViewTransform() = default;
    // The same with the kind.
    explicit ViewTransform(int16_t kind);

    // The world window, min before max; stored as given.
    void SetWindow(double xMin, double yMin, double xMax, double yMax);
    // The device area: the client's left, bottom, right and top in pixels.
    void SetDeviceRects(double leftX, double bottomY, double rightX, double topY);
    // Sets the factors for a plan scale (1000 means 1:1000). A printer takes
    // the plot factor alone. The drawing window, with `fit`, first widens
    // the world window about its centre to the device's aspect ratio. 1 when
    // set up; 0, changing nothing, without a device area on the screen, or
    // for a scale that is not positive and finite, a window or device area
    // without width or height, or a result too large to hold.
    int16_t SetScale(double scale, int16_t fit);

    // A logical point back to the world.
    void ScreenToWorld(int32_t lx, int32_t ly, double& x, double& y) const;
    void WorldToScreenF(double x, double y, double& lx, double& ly) const;
    // A world length in logical units, truncated toward zero.
    void LengthToScreen(uint16_t length, int32_t& out) const;
    void LengthToScreenF(double length, double& out) const;
    // A world point in paper tenths of a millimetre from the window's
    // lower-left corner, truncated toward zero (and held to 32 bits).
    void WorldToPlotter(double x, double y, int32_t& px, int32_t& py) const;

    int16_t GetKind() const { return m_kind; }
    // The printing code makes the printer's transform kind 22.
    void SetKind(int16_t kind) { m_kind = kind; }
    bool IsDeviceSet() const { return m_deviceSet != 0; }
    double GetWindowXMin() const { return m_windowXMin; }
    double GetWindowYMin() const { return m_windowYMin; }
    double GetWindowXMax() const { return m_windowXMax; }
    double GetWindowYMax() const { return m_windowYMax; }
    // The window's size on paper at the scale, tenths of a millimetre.
    double GetPaperWidth() const { return m_paperWidth; }
    double GetPaperHeight() const { return m_paperHeight; }
    double GetPlotFactor() const { return m_plotFactor; }
    double GetScreenFactor() const { return m_screenFactor; }
    double GetLogicalFactor() const { return m_logicalFactor; }
    int32_t GetLogicalWidth() const { return m_logicalWidth; }
    int32_t GetLogicalHeight() const { return m_logicalHeight; }
    // Window origin for a second device context with the same mapping.
    int32_t GetLogicalOriginX() const { return m_logicalOriginX; }
    int32_t GetLogicalOriginY() const { return m_logicalOriginY; }

private:
    static constexpr double kDefaultWindowMax = 5000.0;

    double m_windowXMin = 0.0;
    double m_windowYMin = 0.0;
    double m_windowXMax = kDefaultWindowMax;
    double m_windowYMax = kDefaultWindowMax;
    double m_deviceAX = 0.0;  // client left, bottom
    double m_deviceAY = 0.0;
    double m_deviceBX = 0.0;  // client right, top
    double m_deviceBY = 0.0;
    double m_paperHeight = 0.0;
    double m_paperWidth = 0.0;
    double m_plotFactor = 0.0;  // 10000 / scale
    double m_screenFactor = 1.0;
    int16_t m_kind = 0;
    int16_t m_deviceSet = 0;
    double m_logicalFactor = 1.0;
    int32_t m_logicalWidth = 0;
    int32_t m_logicalHeight = 0;
    int32_t m_logicalOriginX = 0;
    int32_t m_logicalOriginY = 0;
};
