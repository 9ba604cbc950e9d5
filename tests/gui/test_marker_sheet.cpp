// A sheet of every boundary-mark symbol, composed by the draw styles through
// the screen device and painted from the recorded view calls into a picture
// for a look by eye: on a white and on a black screen, each with its type
// code beneath. A small painter here stands in for the drawing view's
// shapes, circles, symbol units and pens.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "gui/test_pictures.h"
#include "model/Workspace.h"
#include "output/CadScreenDevice.h"
#include "plan/DrawStyle.h"
#include "support/RecordingDrawingView.h"

namespace {

using ViewKind = RecordedViewCall::Kind;

constexpr double kPixelsPerMm = 7.0;
constexpr double kCellMm = 32.0;  // room for the 13 mm ring and the 15 mm leader
constexpr int kColumns = 8;
constexpr int kLabelPixels = 22;
constexpr double kUnitAMm = 0.8;  // the view's own symbol unit A

// Every row of the marker table and a few plain types between them.
const std::vector<uint8_t> kTypes = {
    0,  3,  15, 16, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 34, 35, 81, 82, 83, 84, 85,
    86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 102, 103, 110, 111,
};

QColor FromColorRef(uint32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The drawing view's side of the recorded calls: pens, fills, the symbol
// unit B and the current radius, and the shapes of the symbol kinds in
// multiples of B, y up.
class MarkerPainter {
public:
    MarkerPainter(QPainter& painter, bool blackScreen)
        : m_painter(painter), m_blackScreen(blackScreen) {
        SetPen(0, 3, 0);
    }

    // World points are paper millimetres here (1 m at 1:1000), y up.
    static QPointF ToPixel(double x, double y) { return {x * kPixelsPerMm, -y * kPixelsPerMm}; }

    void Replay(const RecordedViewCall& call) {
        switch (call.kind) {
        case ViewKind::SetPen:
            SetPen(static_cast<uint32_t>(call.code), static_cast<int16_t>(call.values[1]),
                   static_cast<uint8_t>(call.text[0]));
            break;
        case ViewKind::SymbolUnit:
            m_unitB = call.values[0] * kPixelsPerMm;
            m_radius = m_unitB;
            break;
        case ViewKind::SymbolSize: SelectSymbolSize(call.code); break;
        case ViewKind::PointSymbol:
            m_painter.setPen(m_pen);
            m_painter.setBrush(m_fill ? QBrush(m_fillColour) : Qt::NoBrush);
            m_painter.drawEllipse(ToPixel(call.values[0], call.values[1]), m_radius, m_radius);
            break;
        case ViewKind::MarkerSymbol:
            Shape(call.code, ToPixel(call.values[0], call.values[1]));
            break;
        default: break;
        }
    }

private:
    void SetPen(uint32_t colour, int16_t width, uint8_t type) {
        QColor pen = FromColorRef(colour);
        if (colour == 0 && m_blackScreen) pen = Qt::white;
        m_pen = QPen(pen, 1.5);
        m_fill = width == kWidthFilled;
        m_fillColour = m_blackScreen || type == 103 ? Qt::white : Qt::black;
    }

    void SelectSymbolSize(int code) {
        const double a = kUnitAMm * kPixelsPerMm;
        switch (code) {
        case 0: case 2: m_radius = m_unitB; break;
        case 3: m_radius = 2 * m_unitB; break;
        case 4: m_radius = m_unitB + a; break;
        default: m_radius = a; break;
        }
        if (code == 2 || code == 4) m_pen.setColor(Qt::red);
        if (code == 3) m_pen.setColor(Qt::black);
    }

    // Points in units of B from the symbol's point, y up.
    QPointF P(QPointF at, double x, double y) const {
        return at + QPointF(x * m_unitB, -y * m_unitB);
    }
    void Line(QPointF at, double x1, double y1, double x2, double y2) {
        m_painter.drawLine(P(at, x1, y1), P(at, x2, y2));
    }
    void Outline(QPointF at, std::initializer_list<std::pair<double, double>> corners) {
        QPolygonF polygon;
        for (const auto& [x, y] : corners) polygon << P(at, x, y);
        m_painter.drawPolygon(polygon);
    }

    void Shape(int kind, QPointF at) {
        m_painter.setPen(m_pen);
        m_painter.setBrush(Qt::NoBrush);
        switch (kind) {
        case 15:
            Outline(at, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
            Line(at, -2, -2, 2, 2);
            Line(at, -2, 2, 2, -2);
            break;
        case 19:
            Line(at, -2, 0, -7, 0);
            Line(at, -2, 0, -4, 3);
            Line(at, -2, 0, -4, -3);
            break;
        case 22: case 23:
            Outline(at, {{0, 2}, {-2, 1}, {-2, -1}, {0, -2}, {2, -1}, {2, 1}});
            break;
        case 24: case 25: case 26: case 29: case 30:
            m_painter.drawEllipse(at, 2 * m_unitB, 2 * m_unitB);
            break;
        case 27: Line(at, -2, 0, 2, 0); break;
        case 28: Line(at, 0, -2, 0, 2); break;
        case 32: Outline(at, {{-2, -1}, {2, -1}, {0, 2.5}}); break;
        case 34:
            Line(at, 0, 0, 6, 0);
            Line(at, 0, 0, 1, 1);
            Line(at, 0, 0, 1, -1);
            break;
        case 81: Outline(at, {{-4, -2}, {4, -2}, {0, 4}}); break;
        case 82: Outline(at, {{-4, 2}, {4, 2}, {0, -4}}); break;
        case 84:
            m_unitB = 0.5 * kPixelsPerMm;
            m_painter.setPen(QPen(Qt::red, 1.5));
            m_painter.setBrush(Qt::red);
            m_painter.drawEllipse(at, m_unitB, m_unitB);
            break;
        case 97:
            Line(at, -1, -1, 1, 1);
            Line(at, -1, 1, 1, -1);
            break;
        default: break;
        }
    }

    QPainter& m_painter;
    bool m_blackScreen;
    QPen m_pen;
    bool m_fill = false;
    QColor m_fillColour;
    double m_unitB = kPixelsPerMm;
    double m_radius = kPixelsPerMm;
};

class MarkerSheet : public ::testing::Test {
protected:
    MarkerSheet() : m_previous(SetOutputDevice(std::make_unique<CadScreenDevice>())) {}
    ~MarkerSheet() override { SetOutputDevice(std::move(m_previous)); }

    // Centre of a type's cell in a panel, in pixels.
    static QPointF CellCentre(size_t index, int panel) {
        const double cell = kCellMm * kPixelsPerMm;
        const double x = (index % kColumns + 0.5) * cell + panel * PanelWidth();
        const double y = (index / kColumns) * (cell + kLabelPixels) + cell / 2;
        return {x, y};
    }
    static int PanelWidth() { return static_cast<int>(kColumns * kCellMm * kPixelsPerMm); }
    static int SheetHeight() {
        const int rows = static_cast<int>((kTypes.size() + kColumns - 1) / kColumns);
        return static_cast<int>(rows * (kCellMm * kPixelsPerMm + kLabelPixels));
    }

    // Draws every type on one screen colour and paints the calls into the
    // panel: 1 mm on paper is a world metre at 1:1000, so the world point is
    // the cell centre in millimetres.
    void PaintPanel(QPainter& painter, int panel, int32_t screen) {
        SetWorkspace(&m_workspace);
        m_workspace.SetScreenColour(screen);
        PaintTypes(painter, panel, screen == kScreenBlack);
        SetWorkspace(nullptr);
    }
    void PaintTypes(QPainter& painter, int panel, bool black) {
        RecordingDrawingView view;
        painter.fillRect(panel * PanelWidth(), 0, PanelWidth(), SheetHeight(),
                         black ? Qt::black : Qt::white);
        MarkerPainter shapes(painter, black);
        for (size_t i = 0; i < kTypes.size(); ++i) {
            const QPointF centre = CellCentre(i, panel);
            view.m_calls.clear();
            MarkerStyle style;
            style.SetStyle(kTypes[i], 0, 3);
            style.DrawPoint(centre.x() / kPixelsPerMm, -centre.y() / kPixelsPerMm);
            for (const RecordedViewCall& call : view.m_calls) shapes.Replay(call);
            m_drawn[{panel, kTypes[i]}] = view.m_calls;

            painter.setPen(black ? Qt::lightGray : Qt::darkGray);
            const QPointF label = centre + QPointF(-20, kCellMm * kPixelsPerMm / 2 + 4);
            painter.drawText(QRectF(label, QSizeF(40, kLabelPixels - 4)), Qt::AlignCenter,
                             QString::number(kTypes[i]));
        }
    }

    Workspace m_workspace;
    std::unique_ptr<OutputDevice> m_previous;
    std::map<std::pair<int, int>, std::vector<RecordedViewCall>> m_drawn;
};

size_t IndexOf(uint8_t type) {
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (kTypes[i] == type) return i;
    return kTypes.size();
}

int Distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

bool Near(QColor a, QColor b) { return Distance(a, b) < 60; }

// Pixels nearer a colour than the ground; a thin line is drawn partly
// transparent.
int CountNear(const QImage& image, QPointF centre, int half, QColor colour, QColor ground) {
    int count = 0;
    for (int y = -half; y <= half; ++y)
        for (int x = -half; x <= half; ++x) {
            const QColor pixel = image.pixelColor(static_cast<int>(centre.x()) + x,
                                                  static_cast<int>(centre.y()) + y);
            if (Distance(pixel, colour) < Distance(pixel, ground)) ++count;
        }
    return count;
}

// Whether a colour shows within two pixels of a point.
bool Shows(const QImage& image, QPointF at, QColor colour, QColor ground) {
    return CountNear(image, at, 2, colour, ground) > 0;
}

int CountInCell(const QImage& image, QPointF centre, QColor colour, QColor ground) {
    return CountNear(image, centre, static_cast<int>(kCellMm * kPixelsPerMm / 2) - 1, colour,
                     ground);
}

TEST_F(MarkerSheet, PaintsEveryMarkerOnWhiteAndOnBlack) {
    QImage image(2 * PanelWidth(), SheetHeight(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintPanel(painter, 0, kScreenWhite);
    PaintPanel(painter, 1, kScreenBlack);
    painter.end();
    // Kept in the pictures folder for a look by eye.
    EXPECT_TRUE(image.save(PicturePath("marker_sheet.png")));

    const double b = 0.5 * kPixelsPerMm;  // the half-millimetre unit
    for (int panel : {0, 1}) {
        SCOPED_TRACE(panel == 0 ? "white screen" : "black screen");
        const QColor ink = panel == 0 ? Qt::black : Qt::white;
        const QColor ground = panel == 0 ? Qt::white : Qt::black;
        auto at = [&](uint8_t type, double x, double y) {
            return CellCentre(IndexOf(type), panel) + QPointF(x, -y);
        };
        // 15: the square's corners and diagonals around a filled dot.
        EXPECT_TRUE(Shows(image, at(15, 2 * b, 2 * b), ink, ground));
        EXPECT_TRUE(Shows(image, at(15, -1.6 * b, 1.6 * b), ink, ground));
        EXPECT_TRUE(Near(image.pixelColor(at(15, 0, 0).toPoint()), ink));
        // 22: the hexagon's top and left corners, nothing in its middle.
        EXPECT_TRUE(Shows(image, at(22, 0, 3 * kPixelsPerMm), ink, ground));
        EXPECT_TRUE(Shows(image, at(22, -3 * kPixelsPerMm, 1.5 * kPixelsPerMm), ink, ground));
        EXPECT_TRUE(Near(image.pixelColor(at(22, 0, 0).toPoint()), ground));
        // 27 and 28: the 1 mm ring with a bar, and with the cross.
        for (uint8_t type : {27, 28}) {
            EXPECT_TRUE(Shows(image, at(type, 2 * b, 0), ink, ground)) << int(type);
            EXPECT_TRUE(Shows(image, at(type, b, 0), ink, ground)) << int(type);
        }
        EXPECT_FALSE(Shows(image, at(27, 0, b), ink, ground));
        EXPECT_TRUE(Shows(image, at(28, 0, b), ink, ground));
        // 81 to 84: blue parts in each, a red dot in 84.
        for (uint8_t type : {81, 82, 83, 84})
            EXPECT_GT(CountInCell(image, CellCentre(IndexOf(type), panel), Qt::blue, ground), 40)
                << int(type);
        EXPECT_TRUE(Near(image.pixelColor(at(84, 0, 0).toPoint()), Qt::red));
        EXPECT_TRUE(Shows(image, at(81, 0, 4 * b), Qt::blue, ground));
        EXPECT_TRUE(Shows(image, at(82, 0, -4 * b), Qt::blue, ground));
        // Filled dots: black on white, white on black.
        for (uint8_t type : {87, 88, 96})
            EXPECT_TRUE(Near(image.pixelColor(at(type, 0, 0).toPoint()), ink)) << int(type);
        // Nothing for the invisible types.
        for (uint8_t type : {20, 35}) {
            EXPECT_TRUE(m_drawn[std::make_pair(panel, int(type))].empty());
            EXPECT_EQ(CountInCell(image, CellCentre(IndexOf(type), panel), ink, ground), 0);
        }
    }
    // On white the filled dot of 103 is white all the same.
    EXPECT_TRUE(Near(image.pixelColor(CellCentre(IndexOf(103), 0).toPoint()), Qt::white));
}

}  // namespace
