// The sheet furniture of a plan: the paper edge, the frame round the
// drawing area and the north arrow, the last two as ordinary line features
// of the plan on points that move with the sheet.

#include <array>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Workspace.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"

namespace {

// Pen width of the frame of a CP sheet, tenths of a millimetre.
constexpr int16_t kCpFrameWidth = 4;
// Point type of the circle of the CP sheet's north symbol.
constexpr uint8_t kNorthSymbolPointType = 110;

bool IsCpSheet(uint8_t type) { return type >= kPlanFormatCP && type <= kPlanFormatTL; }

// One coordinate of an arrow, mm from a paper edge (or the world origin),
// in the old and the new CP format.
struct Offset {
    char from;  // 'L' x1 +, 'R' x2 -, 'B' y1 +, 'T' y2 -, 'O' origin +
    double oldMm;
    double newMm;
};
constexpr Offset L(double mm, double newMm = -1) { return {'L', mm, newMm < 0 ? mm : newMm}; }
constexpr Offset R(double mm, double newMm = -1) { return {'R', mm, newMm < 0 ? mm : newMm}; }
constexpr Offset B(double mm, double newMm = -1) { return {'B', mm, newMm < 0 ? mm : newMm}; }
constexpr Offset T(double mm, double newMm = -1) { return {'T', mm, newMm < 0 ? mm : newMm}; }
constexpr Offset O(double mm) { return {'O', mm, mm}; }

struct ArrowPoint {
    Offset x;
    Offset y;
};
struct ArrowSegment {
    ArrowPoint from;
    ArrowPoint to;
};

// A shaft, two strokes of a half head (the first from the shaft's end, or
// its start where said) and a cross bar.
struct NorthArrow {
    uint8_t type;
    ArrowSegment shaft;
    bool strokeFromShaftStart;
    ArrowPoint stroke1;
    ArrowPoint stroke2;
    ArrowSegment bar;
};

constexpr NorthArrow kArrows[] = {
    {0, {{L(20, 17), T(100)}, {L(20, 17), T(20)}}, false, {L(25, 22), T(45)}, {L(18, 15), T(50)},
     {{L(18, 15), T(55)}, {L(22, 19), T(55)}}},
    {1, {{R(130, 120.5), T(100, 95)}, {R(130, 120.5), T(20, 15)}}, false,
     {R(125, 115.5), T(45, 40)}, {R(132, 122.5), T(50, 45)},
     {{R(128, 122.5), T(55, 50)}, {R(132, 118.5), T(55, 50)}}},
    {2, {{R(150), B(30)}, {R(150), B(120)}}, false, {R(145), B(90)}, {R(155), B(80)},
     {{R(155), B(70)}, {R(145), B(70)}}},
    {3, {{L(20), T(120)}, {L(20), T(30)}}, false, {L(25), T(65)}, {L(20), T(70)},
     {{L(18), T(75)}, {L(22), T(75)}}},
    {4, {{L(15), T(67.5)}, {L(15), T(13.5)}}, false, {L(18), T(30)}, {L(13), T(35)},
     {{L(13), T(40)}, {L(17), T(40)}}},
    {5, {{R(70), T(69)}, {R(70), T(15)}}, false, {R(67), T(32)}, {R(73), T(37)},
     {{R(73), T(42)}, {R(67), T(42)}}},
    {6, {{R(110), B(20)}, {R(110), B(80)}}, false, {R(107), B(60)}, {R(113), B(55)},
     {{R(113), B(50)}, {R(107), B(50)}}},
    {kPlanFixedArea, {{L(115), B(55)}, {L(115), B(90)}}, false, {L(117.5), B(70)},
     {L(112.5), B(65)}, {{O(112.5), O(60)}, {O(117.5), O(60)}}},
    {kPlanFieldDiagram, {{L(10), T(10)}, {L(10), T(70)}}, true, {L(12), T(35)}, {L(8), T(40)},
     {{L(8), T(50)}, {L(12), T(50)}}},
};

// The arrow of any other type on a status-44 plan, in the lower left.
constexpr NorthArrow kInsetArrow = {0,     {{L(10), B(10)}, {L(10), B(70)}}, false,
                                    {L(15), B(35)}, {L(10), B(30)},
                                    {{L(8), B(25)}, {L(12), B(25)}}};

// The two box lines beside the arrow of type 46.
constexpr ArrowSegment kFixedAreaBox[] = {
    {{O(110), O(50)}, {O(110), O(95)}},
    {{O(190), O(95)}, {O(110), O(95)}},
};

// The north symbol of a CP sheet: two half heads on a circle point.
constexpr ArrowSegment kCpSymbol[] = {
    {{R(40), T(32)}, {R(53), T(45)}}, {{R(53), T(45)}, {R(44), T(45)}},
    {{R(44), T(45)}, {R(44), T(57)}}, {{R(40), T(32)}, {R(27), T(45)}},
    {{R(27), T(45)}, {R(36), T(45)}}, {{R(36), T(45)}, {R(36), T(57)}},
};
constexpr ArrowPoint kCpSymbolPoint = {R(40), T(45)};

// Offsets to world metres on a paper.
class Paper {
public:
    Paper(const GraphicContainer& plan, double s) : m_s(s) {
        plan.GraphicContainer::GetExtent(m_x1, m_y1, m_x2, m_y2);
        m_new = theWorkspace().GetCP() != 0;
    }
    double At(const Offset& o) const {
        const double mm = (m_new ? o.newMm : o.oldMm) * m_s;
        switch (o.from) {
            case 'L': return m_x1 + mm;
            case 'R': return m_x2 - mm;
            case 'B': return m_y1 + mm;
            case 'T': return m_y2 - mm;
            default: return mm;
        }
    }
    double X(const ArrowPoint& p) const { return At(p.x); }
    double Y(const ArrowPoint& p) const { return At(p.y); }

private:
    double m_s;
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    bool m_new = true;
};

}  // namespace

void GraphicContainer::DrawFrame() {
    DrawSheetOutline();
    auto* plan = dynamic_cast<Plan*>(this);
    if (!plan || !FindPlanType(GetPlanType()).furniture) return;
    plan->AddFrameLines();
    plan->AddNorthArrow();
}

Linear* Plan::AddFurnitureLine(double x1, double y1, double x2, double y2, bool frame) {
    auto* line = new Linear;
    if (frame && IsCpSheet(m_planType)) line->SetWidth(kCpFrameWidth);
    line->AppendNewVertex(x1, y1, x2, y2, *this, kAnchorXY);
    AddLine(line);
    return line;
}

int16_t Plan::AddFrameLines() {
    double l, b, r, t;
    GetDrawingArea(l, b, r, t);
    AddFurnitureLine(l, b, r, b, true);
    AddFurnitureLine(r, b, r, t, true);
    AddFurnitureLine(r, t, l, t, true);
    AddFurnitureLine(l, t, l, b, true);
    if (theWorkspace().GetRegionMode() != kRegion22 || !IsCpSheet(m_planType)) return 1;
    // The fields of the title block in the strip below the frame.
    const double s = SheetFactor();
    AddFurnitureLine(l, b, l, b - 110 * s, true);
    AddFurnitureLine(l, b - 110 * s, l + 390 * s, b - 110 * s, true);
    AddFurnitureLine(l + 390 * s, b - 110 * s, r, t, true);
    AddFurnitureLine(l + 200 * s, b, l + 200 * s, b - 110 * s, true);
    AddFurnitureLine(l + 295 * s, b, l + 295 * s, b - 110 * s, true);
    AddFurnitureLine(l + 295 * s, b - 90 * s, r, b - 90 * s, true);
    AddFurnitureLine(l + 337 * s, b - 90 * s, l + 337 * s, b - 110 * s, true);
    return 1;
}

int16_t Plan::AddNorthArrow() {
    const Paper paper(*this, SheetFactor());
    auto segment = [&](const ArrowPoint& from, const ArrowPoint& to) {
        AddFurnitureLine(paper.X(from), paper.Y(from), paper.X(to), paper.Y(to), false);
    };
    if (m_planType == kPlanFormatCP) {
        for (const ArrowSegment& s : kCpSymbol) segment(s.from, s.to);
        auto* circle = new Discrete(paper.X(kCpSymbolPoint), paper.Y(kCpSymbolPoint));
        circle->SetTypeCode(kNorthSymbolPointType);
        AddPoint(circle);
        circle->Draw();
        return 1;
    }
    const NorthArrow* arrow = nullptr;
    for (const NorthArrow& a : kArrows)
        if (a.type == m_planType) arrow = &a;
    if (!arrow && GetStatus() == kPlanStatusInset) arrow = &kInsetArrow;
    if (!arrow) return 1;
    segment(arrow->shaft.from, arrow->shaft.to);
    segment(arrow->strokeFromShaftStart ? arrow->shaft.from : arrow->shaft.to, arrow->stroke1);
    segment(arrow->stroke1, arrow->stroke2);
    segment(arrow->bar.from, arrow->bar.to);
    if (m_planType == kPlanFixedArea)
        for (const ArrowSegment& s : kFixedAreaBox) segment(s.from, s.to);
    return 1;
}
