// Boundary-mark symbols of points written as DXF entities: one table from
// type code to shape; codes without a shape become POINT entities.

#include <array>
#include <initializer_list>
#include <string>

#include "compute/AngleMath.h"
#include "drawing/Discrete.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"

namespace {

enum class Shape : uint8_t {
    kPoint,            // no shape: a POINT
    kCircle,           // circle s
    kDotOrCircle,      // version 14: dot s/4; else circle 2s/3
    kSquareCross,      // circle s/2, square of half-side 3s, diagonals
    kArrow,            // circle s/2, shaft and two barbs
    kHexagon,
    kCircle2,          // circle 2s
    kCircles1And2,     // circles s and 2s
    kCircle2Bar,       // circle 2s, horizontal bar
    kCircle2Cross,     // circle 2s, both bars
    kTriangle,         // circle s/2, triangle
    kTriangleBelow,    // circles s and 2s, triangle on a base 2s below
    kTriangleAbove,    // the same on a base 2s above
    kCircles124,       // circles s, 2s and 4s
    kDotHalfOrCircle,  // version 14: dot s/2; else circle s
    kFilledSymbol,     // the writer's filled symbol 88, circle 2s
    kCross,
    kCircle4,          // circle 4s
};

struct ShapeRow {
    Shape shape;
    std::initializer_list<int> codes;  // single codes; a pair {-a, b} is a range
};

// Ranges are written as the negated first code followed by the last.
const ShapeRow kShapeRows[] = {
    {Shape::kCircle, {1, 2, 5, 6, -9, 14, 17, 18, 31, -40, 49, 85, 86, 90, 92, 93, 103, -105, 108}},
    {Shape::kDotOrCircle, {3, 4, 7, 8, 16}},
    {Shape::kSquareCross, {15}},
    {Shape::kArrow, {19}},
    {Shape::kHexagon, {22, 23}},
    {Shape::kCircle2, {24, 26, 30}},
    {Shape::kCircles1And2, {25, 29, 89, 94, 95}},
    {Shape::kCircle2Bar, {27}},
    {Shape::kCircle2Cross, {28}},
    {Shape::kTriangle, {32}},
    {Shape::kTriangleBelow, {81}},
    {Shape::kTriangleAbove, {82}},
    {Shape::kCircles124, {83, 84}},
    {Shape::kDotHalfOrCircle, {87}},
    {Shape::kFilledSymbol, {88, 96, 98, 99}},
    {Shape::kCross, {97}},
    {Shape::kCircle4, {110}},
};

std::array<Shape, 256> BuildShapeTable() {
    std::array<Shape, 256> table{};
    table.fill(Shape::kPoint);
    for (const ShapeRow& row : kShapeRows) {
        int pendingLow = -1;
        for (int code : row.codes) {
            if (code < 0) {
                pendingLow = -code;
                continue;
            }
            const int low = pendingLow >= 0 ? pendingLow : code;
            for (int c = low; c <= code; ++c) table[static_cast<size_t>(c)] = row.shape;
            pendingLow = -1;
        }
    }
    return table;
}

Shape ShapeOf(uint8_t code) {
    static const std::array<Shape, 256> table = BuildShapeTable();
    return table[code];
}

// The writer calls of one point's symbol.
class SymbolWriter {
public:
    SymbolWriter(const std::string& layer, double x, double y, double z)
        : m_device(theOutputDevice()), m_layer(layer), m_x(x), m_y(y), m_z(z) {}

    void Circle(double radius) { m_device.WriteDxfCircle(m_layer, m_x, m_y, radius); }
    // A segment between points given relative to the symbol's centre.
    void Line(double ax, double ay, double bx, double by) {
        m_device.WriteDxfStyledLine(m_layer, m_x + ax, m_y + ay, m_z, m_x + bx, m_y + by, m_z);
    }
    void LineAbsolute(double ax, double ay, double bx, double by) {
        m_device.WriteDxfStyledLine(m_layer, ax, ay, m_z, bx, by, m_z);
    }
    // A closed polyline of two bulged vertices, 1.5 wide.
    void FilledDot(double radius) {
        m_device.BeginDxfPolyline(m_layer);
        for (const char* group : {"70\n", " 1\n", "40\n", "1.5\n", "41\n", "1.5\n"})
            m_device.WriteText(group);
        for (double side : {radius, -radius}) {
            m_device.WriteDxfVertex(m_layer, m_x + side, m_y, m_z);
            m_device.WriteText("42\n");
            m_device.WriteText("1.0\n");
        }
        m_device.EndDxfSequence();
    }
    // Circles s and 2s and a triangle on a base `baseDy` off the centre,
    // its apex 8s from the base's left end on the packed bearing.
    void Triangle(double s, double baseDy, double packedBearing) {
        Circle(s);
        Circle(2.0 * s);
        const double baseY = m_y + baseDy;
        const double leftX = m_x - 4.5 * s;
        const double rightX = m_x + 4.5 * s;
        LineAbsolute(m_x, baseY, rightX, baseY);
        LineAbsolute(m_x, baseY, leftX, baseY);
        double apexX = 0.0;
        double apexY = 0.0;
        PointFromBearingDistance(packedBearing, 8.0 * s, leftX, baseY, apexX, apexY);
        LineAbsolute(apexX, apexY, leftX, baseY);
        LineAbsolute(apexX, apexY, rightX, baseY);
    }
    void Point() { m_device.WriteDxfPoint(m_layer, m_x, m_y, m_z); }
    void FilledSymbol(double s, uint8_t code) { m_device.WriteDxfPolyline(m_layer, m_x, m_y, s, code); }

private:
    OutputDevice& m_device;
    const std::string& m_layer;
    double m_x;
    double m_y;
    double m_z;
};

}  // namespace

void Discrete::WriteDxfSymbol(const std::string& layer, double s) const {
    const Location* location = GetLocation();
    if (!location) return;
    double x = 0.0;
    double y = 0.0;
    location->GetXY(x, y);
    const auto* located3d = dynamic_cast<const Location3D*>(location);
    const double z = located3d ? located3d->GetHeight() : 0.0;
    const bool version14 = theWorkspace().GetDxfVersion() == kDxfVersion14;
    SymbolWriter out(layer, x, y, z);
    switch (ShapeOf(GetTypeCode())) {
        case Shape::kPoint:
            out.Point();
            break;
        case Shape::kCircle:
            out.Circle(s);
            break;
        case Shape::kDotOrCircle:
            if (version14)
                out.FilledDot(s / 4.0);
            else
                out.Circle(2.0 * s / 3.0);
            break;
        case Shape::kSquareCross: {
            out.Circle(s / 2.0);
            const double h = 3.0 * s;
            out.Line(0.0, h, h, h);
            out.Line(h, h, h, -h);
            out.Line(h, -h, -h, -h);
            out.Line(-h, -h, -h, h);
            out.Line(-h, h, 0.0, h);
            out.Line(-h, -h, h, h);
            out.Line(-h, h, h, -h);
            break;
        }
        case Shape::kArrow:
            out.Circle(s / 2.0);
            out.Line(-2.0 * s, 0.0, -6.0 * s, 0.0);
            out.Line(-s, 0.0, -3.0 * s, 2.0 * s);
            out.Line(-s, 0.0, -3.0 * s, -2.0 * s);
            break;
        case Shape::kHexagon: {
            const double corners[6][2] = {{0, 3}, {2, 1}, {2, -1}, {0, -3}, {-2, -1}, {-2, 1}};
            for (int i = 0; i < 6; ++i) {
                const auto& a = corners[i];
                const auto& b = corners[(i + 1) % 6];
                out.Line(a[0] * s, a[1] * s, b[0] * s, b[1] * s);
            }
            break;
        }
        case Shape::kCircle2:
            out.Circle(2.0 * s);
            break;
        case Shape::kCircles1And2:
            out.Circle(s);
            out.Circle(2.0 * s);
            break;
        case Shape::kCircle2Bar:
            out.Circle(2.0 * s);
            out.Line(-2.0 * s, 0.0, 2.0 * s, 0.0);
            break;
        case Shape::kCircle2Cross:
            out.Circle(2.0 * s);
            out.Line(-2.0 * s, 0.0, 2.0 * s, 0.0);
            out.Line(0.0, 2.0 * s, 0.0, -2.0 * s);
            break;
        case Shape::kTriangle:
            out.Circle(s / 2.0);
            out.Line(0.0, 2.0 * s, 2.0 * s, -2.0 * s);
            out.Line(2.0 * s, -2.0 * s, -2.0 * s, -2.0 * s);
            out.Line(-2.0 * s, -2.0 * s, 0.0, 2.0 * s);
            break;
        case Shape::kTriangleBelow:
            out.Triangle(s, -2.0 * s, 30.0);
            break;
        case Shape::kTriangleAbove:
            out.Triangle(s, 2.0 * s, 150.0);
            break;
        case Shape::kCircles124:
            out.Circle(s);
            out.Circle(2.0 * s);
            out.Circle(4.0 * s);
            break;
        case Shape::kDotHalfOrCircle:
            if (version14)
                out.FilledDot(s / 2.0);
            else
                out.Circle(s);
            break;
        case Shape::kFilledSymbol:
            out.FilledSymbol(s, 88);
            out.Circle(2.0 * s);
            break;
        case Shape::kCross:
            out.Line(-s, -s, s, s);
            out.Line(-s, s, s, -s);
            break;
        case Shape::kCircle4:
            out.Circle(4.0 * s);
            break;
    }
}
