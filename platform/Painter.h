#pragma once
// What a printing device draws on: the printer's page in dots of 0.1 mm,
// y up from the lower-left corner of the printed window. Colours are
// COLORREF values (0x00BBGGRR). Texts are Windows-1252 bytes. The device
// owns its painter; a Qt painter draws on a PDF page or an image, a
// recording painter serves the tests.
//
// The drawing window draws on painters too, two of them (window and
// off-screen bitmap, platform/Canvas.h): it gives each a logical mapping of
// its own and a raster operation, which a printing painter never gets.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

struct PainterPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const PainterPoint&, const PainterPoint&) = default;
};

enum class PainterPenStyle : uint8_t { Solid, Dotted, DashDot, DashDotDot, Dashed };

// Point types of a closed path: a move, a line, three points of a cubic
// Bezier; the "close" forms draw the same.
enum PathPointType : uint8_t {
    kPathLineTo = 2,
    kPathLineToClose = 3,
    kPathBezierTo = 4,
    kPathBezierToClose = 5,
    kPathMoveTo = 6,
};

// Windows text alignment flags: left 0, right 2, centre 6; top 0, bottom 8.
enum PainterTextAlign : int32_t {
    kPainterAlignRight = 2,
    kPainterAlignCentre = 6,
    kPainterAlignBottom = 8,
};

// Font weights as Windows numbers them.
constexpr int32_t kPainterWeightNormal = 400;

// Raster operations of the drawing window, named as Windows names them.
// A painter that prints only copies.
enum class RasterOp : uint8_t {
    CopyPen,       // R2_COPYPEN: the pen's colour
    Not,           // R2_NOT: the destination inverted, whatever the pen
    Black,         // R2_BLACK: black
    MergeNotPen,   // R2_MERGENOTPEN: the inverted pen OR the destination
    MaskPen,       // R2_MASKPEN: the pen AND the destination
    Nop,           // R2_NOP: nothing drawn
};

// An isotropic mapping of logical units to device pixels, as the drawing
// window sets it: window extent and origin in logical units, viewport
// extent in pixels (a negative extent flips its axis). Both axes get the
// smaller of the two scales, so a unit is as long across as up.
struct LogicalMapping {
    int32_t windowExtX = 1;
    int32_t windowExtY = 1;
    int32_t windowOrgX = 0;
    int32_t windowOrgY = 0;
    int32_t viewportExtX = 1;
    int32_t viewportExtY = 1;

    // Pixels per logical unit (the same on both axes); 0 for a mapping
    // without extent.
    double Scale() const;
    // A logical point in device pixels, and back.
    void ToDevice(double lx, double ly, double& dx, double& dy) const;
    void ToLogical(double dx, double dy, double& lx, double& ly) const;
    friend bool operator==(const LogicalMapping&, const LogicalMapping&) = default;
};

struct PainterFont {
    std::string face = "Arial";
    int32_t height = 30;      // dots
    int32_t escapement = 0;   // tenths of a degree, counter-clockwise
    int32_t weight = kPainterWeightNormal;
    bool italic = false;
    friend bool operator==(const PainterFont&, const PainterFont&) = default;
};

class Painter {
public:
    virtual ~Painter() = default;

    // Lines and outlines take the pen; a width of 0 draws one dot wide.
    virtual void SetPen(uint32_t colour, int32_t width, PainterPenStyle style) = 0;
    // Circles, rectangles and polygons are filled with a solid brush, or
    // not at all with the hollow one.
    virtual void SetSolidBrush(uint32_t colour) = 0;
    virtual void SetHollowBrush() = 0;

    virtual void DrawLine(PainterPoint from, PainterPoint to) = 0;
    virtual void DrawPolyline(std::span<const PainterPoint> points) = 0;
    virtual void DrawRectangle(PainterPoint corner1, PainterPoint corner2) = 0;
    virtual void DrawCircle(PainterPoint centre, int32_t radius) = 0;
    virtual void DrawPolygon(std::span<const PainterPoint> points) = 0;
    // One closed figure of moves, lines and Beziers, filled odd-even in the
    // colour with a one-dot pen of it. The caller has checked the types.
    virtual void FillPath(std::span<const PainterPoint> points,
                          std::span<const uint8_t> types, uint32_t colour) = 0;
    // FillPath of the outline `outline` gives (nothing when it gives
    // false), which the caller names: `name` is bytes that fix the points
    // (the same name, the same points). A painter that keeps filled pixels
    // sets them again for a name it has filled under the same mapping,
    // without asking for the points; by default the points are filled.
    using OutlineSource =
        std::function<bool(std::span<const PainterPoint>& points, std::span<const uint8_t>& types)>;
    virtual void FillNamedPath(std::string_view name, const OutlineSource& outline, uint32_t colour) {
        (void)name;
        std::span<const PainterPoint> points;
        std::span<const uint8_t> types;
        if (outline(points, types)) FillPath(points, types, colour);
    }

    // Text: font, alignment flags and colour stay until changed; texts are
    // written with a transparent background.
    virtual void SetFont(const PainterFont& font) = 0;
    virtual void SetTextAlign(int32_t flags) = 0;
    virtual void SetTextColour(uint32_t colour) = 0;
    virtual void DrawText(PainterPoint at, const std::string& text) = 0;
    // Width and height of the text in the current font, in dots.
    virtual void MeasureText(const std::string& text, int32_t& width, int32_t& height) = 0;

    // ---- The drawing window's
    //
    // A printing painter keeps its own mapping and copies; the defaults
    // leave it so.

    // From now on points are logical units of the mapping.
    virtual void SetLogicalMapping(const LogicalMapping& mapping) { (void)mapping; }
    virtual void SetRasterOp(RasterOp op) { (void)op; }
    // The arc of the ellipse in the box, anticlockwise (y up) from where
    // the ray from the box's centre through `start` meets it to where the
    // ray through `end` does; the whole ellipse when the two rays are one.
    virtual void DrawArc(PainterPoint corner1, PainterPoint corner2, PainterPoint start,
                         PainterPoint end) {
        (void)corner1, (void)corner2, (void)start, (void)end;
    }
    // The ellipse in the box of two opposite corners, filled with the
    // brush selected.
    virtual void DrawEllipse(PainterPoint corner1, PainterPoint corner2) {
        (void)corner1, (void)corner2;
    }
};
