// Sheet furniture: the frame round the drawing area, the title-block fields
// of a CP sheet, and the north arrow of every plan type in both CP formats,
// all as line features on anchored points.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "drawing/Discrete.h"
#include "plan/PlanTypes.h"
#include "plan_kind_fixture.h"

namespace {

// Checks the lines and points that plans store for frames and arrows, mostly against positions
// given as paper millimetres from an edge. Tests that measure this way make a sheet, copy its
// extent and factor into the shared fields, call the plan, and compare the stored segments with
// values built by L, R, B and T. The fields are plain copies, so they must be refreshed after a
// new sheet and before a helper is used. Members are public because the table's lambdas reach them
// through a base reference, which C++ refuses for protected members in a derived test class.
class PlanFurnitureTest : public PlanKindTest {
public:
    // Paper edges and the sheet factor after Sheet().
    void ReadPaper() {
        StoredExtent(m_plan, m_x1, m_y1, m_x2, m_y2);
        // The divisor is a double so that the fraction survives: scale 500 gives 0.5 world units
        // per paper millimetre, where integer division would give 0.
        m_s = m_plan.GetScale() / 1000.0;
    }
    // The four helpers measure inward from the left, right, bottom and top edge. With a factor of
    // 2.5, L(20) lies 50 units right of the left edge and T(100) lies 250 units below the top.
    double L(double mm) const { return m_x1 + mm * m_s; }
    double R(double mm) const { return m_x2 - mm * m_s; }
    double B(double mm) const { return m_y1 + mm * m_s; }
    double T(double mm) const { return m_y2 - mm * m_s; }

    // The factor starts at 1, which is scale 1000. Tests that use a local plan set these fields
    // themselves, because ReadPaper looks only at m_plan.
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0, m_s = 1;
};

TEST_F(PlanFurnitureTest, NorthArrowOfEachTypeInBothFormats) {
    struct Case {
        uint8_t type;
        int16_t cp;
        // The expected lines from the paper read after the sheet is made.
        std::function<std::vector<PlanSegment>(const PlanFurnitureTest&)> lines;
    };
    using F = const PlanFurnitureTest&;
    // A shaft, two strokes chained from its end, and a bar.
    auto arrow = [](double sx1, double sy1, double sx2, double sy2, double ax, double ay,
                    double bx, double by, double cx1, double cy1, double cx2, double cy2) {
        // Twelve numbers make four segments: the second starts where the shaft ends and the third
        // where the second ends, while the bar shares no point with them by construction.
        return std::vector<PlanSegment>{{sx1, sy1, sx2, sy2},
                                        {sx2, sy2, ax, ay},
                                        {ax, ay, bx, by},
                                        {cx1, cy1, cx2, cy2}};
    };
    // The rows hold lambdas that capture arrow by reference, so neither they nor their copies may
    // outlive this test body.
    const std::vector<Case> cases = {
        {0, 0, [&](F p) { return arrow(p.L(20), p.T(100), p.L(20), p.T(20), p.L(25), p.T(45),
                                       p.L(18), p.T(50), p.L(18), p.T(55), p.L(22), p.T(55)); }},
        {0, 1, [&](F p) { return arrow(p.L(17), p.T(100), p.L(17), p.T(20), p.L(22), p.T(45),
                                       p.L(15), p.T(50), p.L(15), p.T(55), p.L(19), p.T(55)); }},
        {1, 0, [&](F p) { return arrow(p.R(130), p.T(100), p.R(130), p.T(20), p.R(125), p.T(45),
                                       p.R(132), p.T(50), p.R(128), p.T(55), p.R(132), p.T(55)); }},
        {1, 1, [&](F p) {
             // This is the cp 0 figure moved 9.5 mm to the right and 5 mm up: R(130) becomes
             // R(120.5) and T(100) becomes T(95). Only the bar's ends are listed the other way
             // round.
             return arrow(p.R(120.5), p.T(95), p.R(120.5), p.T(15), p.R(115.5), p.T(40),
                          p.R(122.5), p.T(45), p.R(122.5), p.T(50), p.R(118.5), p.T(50));
         }},
        {2, 0, [&](F p) { return arrow(p.R(150), p.B(30), p.R(150), p.B(120), p.R(145), p.B(90),
                                       p.R(155), p.B(80), p.R(155), p.B(70), p.R(145), p.B(70)); }},
        {3, 1, [&](F p) { return arrow(p.L(20), p.T(120), p.L(20), p.T(30), p.L(25), p.T(65),
                                       p.L(20), p.T(70), p.L(18), p.T(75), p.L(22), p.T(75)); }},
        {4, 0, [&](F p) { return arrow(p.L(15), p.T(67.5), p.L(15), p.T(13.5), p.L(18), p.T(30),
                                       p.L(13), p.T(35), p.L(13), p.T(40), p.L(17), p.T(40)); }},
        {5, 1, [&](F p) { return arrow(p.R(70), p.T(69), p.R(70), p.T(15), p.R(67), p.T(32),
                                       p.R(73), p.T(37), p.R(73), p.T(42), p.R(67), p.T(42)); }},
        {6, 0, [&](F p) { return arrow(p.R(110), p.B(20), p.R(110), p.B(80), p.R(107), p.B(60),
                                       p.R(113), p.B(55), p.R(113), p.B(50), p.R(107), p.B(50)); }},
        // The field diagram's first stroke starts at the top of its shaft.
        {kPlanFieldDiagram, 1, [&](F p) {
             // Written out in full because arrow() would chain the first stroke from the shaft's
             // second point, which here is the lower end at T(70).
             return std::vector<PlanSegment>{{p.L(10), p.T(10), p.L(10), p.T(70)},
                                             {p.L(10), p.T(10), p.L(12), p.T(35)},
                                             {p.L(12), p.T(35), p.L(8), p.T(40)},
                                             {p.L(8), p.T(50), p.L(12), p.T(50)}};
         }},
        // The bar and the box of type 46 are measured from the world origin.
        {kPlanFixedArea, 1, [&](F p) {
             // Shaft and strokes move with the paper, but the bar does not use its edges: at
             // factor 2.5 it runs from x 281.25 to 293.75 at y 150.
             auto lines = arrow(p.L(115), p.B(55), p.L(115), p.B(90), p.L(117.5), p.B(70),
                                p.L(112.5), p.B(65), 112.5 * p.m_s, 60 * p.m_s, 117.5 * p.m_s,
                                60 * p.m_s);
             // Two sides of the box are expected, the left and the top. At factor 2.5 they meet at
             // (275, 237.5).
             lines.push_back({110 * p.m_s, 50 * p.m_s, 110 * p.m_s, 95 * p.m_s});
             lines.push_back({190 * p.m_s, 95 * p.m_s, 110 * p.m_s, 95 * p.m_s});
             return lines;
         }},
        {kPlanFormatCP, 1, [&](F p) {
             // Two chains of three segments start at the tip (R(40), T(32)) and mirror each other
             // about R(40): 53 and 27 lie 13 mm either side, 44 and 36 lie 4 mm. The lower ends at
             // T(57) are not joined.
             return std::vector<PlanSegment>{
                 {p.R(40), p.T(32), p.R(53), p.T(45)}, {p.R(53), p.T(45), p.R(44), p.T(45)},
                 {p.R(44), p.T(45), p.R(44), p.T(57)}, {p.R(40), p.T(32), p.R(27), p.T(45)},
                 {p.R(27), p.T(45), p.R(36), p.T(45)}, {p.R(36), p.T(45), p.R(36), p.T(57)}};
         }},
    };
    // The old and new values of types 2 to 6 are the same.
    std::vector<Case> all = cases;
    // Each row of types 2 to 6 is repeated with the other format, 1 - cp turning 0 into 1 and 1
    // into 0. The cast is needed because the subtraction yields an int, which braces will not
    // narrow to int16_t. Appending to the copy leaves the vector being looped over untouched.
    for (const Case& c : cases)
        if (c.type >= 2 && c.type <= 6) all.push_back({c.type, static_cast<int16_t>(1 - c.cp), c.lines});
    for (const Case& c : all) {
        SCOPED_TRACE(testing::Message() << "type " << int{c.type} << " cp " << c.cp);
        // A fresh plan for each row keeps the lines of one arrow out of the next comparison.
        PreCompPlan plan("ARROW");
        m_view->ShowDrawing(&plan);
        m_ws.SetCP(c.cp);
        plan.SetPlanType(c.type);
        plan.SetScale(2500);
        plan.SetSheetRect(MapRegion(1000, 3000, 2000, 3700));
        // The paper can be read only now that the type, scale and rectangle are set. The factor
        // below is the scale of 2500 over 1000 and must change with it.
        StoredExtent(plan, m_x1, m_y1, m_x2, m_y2);
        m_s = 2.5;
        ASSERT_EQ(plan.AddNorthArrow(), 1);
        // The expected lines are worked out here, from the edges just stored in the fixture, and
        // not when the table was built.
        ExpectSameSegments(SegmentsOf(plan), c.lines(*this));
        for (const Linear* line : LinesOf(plan)) EXPECT_EQ(line->GetWidth(), kDefaultFeatureWidth);
        std::vector<Discrete*> points = PointsOf(plan);
        std::vector<Discrete*> symbols;
        for (Discrete* p : points) {
            // Points of type 110 are set aside for the symbol check below; the remaining ones must
            // be plain anchored line points.
            if (p->GetTypeCode() == 110) {
                symbols.push_back(p);
                continue;
            }
            EXPECT_EQ(p->GetTypeCode(), 0);
            EXPECT_EQ(p->GetAnchorCode(), kAnchorXY);
        }
        if (c.type == kPlanFormatCP) {
            // An assertion and not an expectation, since the next lines index the first symbol.
            ASSERT_EQ(symbols.size(), 1u);
            double x, y;
            symbols[0]->GetLocation(x, y);
            // The symbol sits on the mirror axis of the arrow, level with its shoulders: 100 units
            // from the right edge and 112.5 below the top at factor 2.5.
            EXPECT_DOUBLE_EQ(x, R(40));
            EXPECT_DOUBLE_EQ(y, T(45));
        } else {
            EXPECT_TRUE(symbols.empty());
        }
        // Hands the view back to the fixture's plan before the local one is destroyed at the end
        // of the pass.
        m_view->ShowDrawing(&m_plan);
    }
}

TEST_F(PlanFurnitureTest, OtherTypesGetTheLowerLeftArrowOnlyWithStatus44) {
    // None of these types has a row in the table above, so the arrow they get depends on the
    // status alone.
    for (uint8_t type : {uint8_t{7}, uint8_t{28}, uint8_t{31}, uint8_t{37}, uint8_t{200}}) {
        SCOPED_TRACE(int{type});
        for (uint8_t status : {uint8_t{0}, kPlanStatusInset}) {
            PreCompPlan plan("ARROW");
            plan.SetStatus(status);
            plan.SetPlanType(type);
            plan.SetSheetRect(MapRegion(0, 0, 300, 200));
            StoredExtent(plan, m_x1, m_y1, m_x2, m_y2);
            // No scale is set on this plan, and the expected positions count one world unit to the
            // millimetre.
            m_s = 1;
            // The call returns 1 whether or not it adds anything, so the result cannot show that
            // an arrow was drawn; the stored cells must be looked at.
            ASSERT_EQ(plan.AddNorthArrow(), 1);
            if (status == 0) {
                EXPECT_TRUE(LinesOf(plan).empty());
                EXPECT_TRUE(PointsOf(plan).empty());
                continue;
            }
            ExpectSameSegments(SegmentsOf(plan), {{L(10), B(10), L(10), B(70)},
                                                  {L(10), B(70), L(15), B(35)},
                                                  {L(15), B(35), L(10), B(30)},
                                                  {L(8), B(25), L(12), B(25)}});
        }
    }
}

TEST_F(PlanFurnitureTest, FormatAAtFiveHundredHasItsShaftEightAndAHalfMetresIn) {
    Sheet(kPlanFormatA, 500, 0, 0, 225, 196.5);
    ReadPaper();
    m_plan.AddNorthArrow();
    const auto segments = SegmentsOf(m_plan);
    bool found = false;
    for (const PlanSegment& s : segments)
        if (s.x1 == s.x2 && std::abs(s.x1 - (m_x1 + 8.5)) < 1e-9) {
            found = true;
            // The shaft runs upward: its first point is 100 mm below the top edge, 50 units at
            // this scale, and its second 20 mm, 10 units.
            EXPECT_DOUBLE_EQ(m_y2 - s.y1, 50);
            EXPECT_DOUBLE_EQ(m_y2 - s.y2, 10);
        }
    // Without this the test would pass when no segment matched and the checks in the loop never
    // ran.
    EXPECT_TRUE(found);
}

TEST_F(PlanFurnitureTest, FrameRoundTheDrawingAreaThenTheArrow) {
    Sheet(kPlanFormatA, 1000, 0, 0, 450, 393);
    ReadPaper();
    // Calls recorded while the sheet was made are dropped, so that index 0 below is the first call
    // of DrawFrame.
    m_device->m_calls.clear();
    m_plan.DrawFrame();
    // The paper edge first.
    ASSERT_GE(m_device->m_calls.size(), 5u);
    EXPECT_EQ(m_device->m_calls[0].kind, RecordedDeviceCall::Kind::SetPen);
    for (size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(m_device->m_calls[i].kind, RecordedDeviceCall::Kind::DrawLine);
    // At scale 1000 the stored frame has the size of the sheet rectangle, 450 by 393, with its
    // corner at the origin.
    std::vector<PlanSegment> want = {{0, 0, 450, 0}, {450, 0, 450, 393}, {450, 393, 0, 393},
                                     {0, 393, 0, 0}};
    for (PlanSegment s : std::vector<PlanSegment>{{L(17), T(100), L(17), T(20)},
                                                  {L(17), T(20), L(22), T(45)},
                                                  {L(22), T(45), L(15), T(50)},
                                                  {L(15), T(55), L(19), T(55)}})
        want.push_back(s);
    ExpectSameSegments(SegmentsOf(m_plan), want);
    // Four frame lines and four arrow lines with two points each give 16: lines that meet at a
    // corner do not share a point.
    EXPECT_EQ(PointsOf(m_plan).size(), 16u);
    for (const Linear* line : LinesOf(m_plan)) {
        EXPECT_EQ(line->GetWidth(), kDefaultFeatureWidth);
        EXPECT_EQ(line->GetTypeCode(), kNewLineType);
    }
    // Twice: a second set.
    m_plan.DrawFrame();
    EXPECT_EQ(LinesOf(m_plan).size(), 16u);
    EXPECT_EQ(PointsOf(m_plan).size(), 32u);
}

TEST_F(PlanFurnitureTest, FrameFollowsTheDrawingAreaOfType46AndStatus44) {
    m_plan.SetStatus(kPlanStatusInset);
    Sheet(kPlanFormatC3, 1000, 0, 0, 360, 166.5);
    m_plan.AddFrameLines();
    // The area lies 5 in from the left, right and top of the 360 by 166.5 sheet, and its lower
    // side is 80 up.
    ExpectSameSegments(SegmentsOf(m_plan), {{5, 80, 355, 80},
                                            {355, 80, 355, 161.5},
                                            {355, 161.5, 5, 161.5},
                                            {5, 161.5, 5, 80}});
    PreCompPlan fixed("FIXED");
    fixed.SetPlanType(kPlanFixedArea);
    // The rectangle is placed far from the expected frame on purpose: type 46 keeps its area of 20
    // to 190 by 50 to 180 whatever sheet it is given.
    fixed.SetSheetRect(MapRegion(5000, 5000, 6000, 6000));
    fixed.AddFrameLines();
    ExpectSameSegments(SegmentsOf(fixed), {{20, 50, 190, 50},
                                           {190, 50, 190, 180},
                                           {190, 180, 20, 180},
                                           {20, 180, 20, 50}});
}

TEST_F(PlanFurnitureTest, CpSheetsHaveAThickFrameAndInRegion22TheTitleFields) {
    for (int16_t region : {kRegion22, kRegion23}) {
        // The loop takes in every value from the CP format to TL, so a type numbered between them
        // is tested as a CP sheet too.
        for (uint8_t type = kPlanFormatCP; type <= kPlanFormatTL; ++type) {
            SCOPED_TRACE(testing::Message() << int{type} << " region " << region);
            m_ws.SetRegionMode(region);
            PreCompPlan plan("CP");
            plan.SetPlanType(type);
            // A 420 mm paper: the frame is 390 mm wide.
            plan.SetSheetRect(MapRegion(0, 0, 390, 450));
            plan.DrawFrame();
            std::vector<PlanSegment> want = {{0, 0, 390, 0}, {390, 0, 390, 450},
                                             {390, 450, 0, 450}, {0, 450, 0, 0}};
            if (region == kRegion22) {
                // The fields hang below the frame, from y 0 down to -110. The third line runs the
                // whole height to 450 and so covers the right side of the frame again.
                const std::vector<PlanSegment> fields = {
                    {0, 0, 0, -110},      {0, -110, 390, -110}, {390, -110, 390, 450},
                    {200, 0, 200, -110},  {295, 0, 295, -110},  {295, -90, 390, -90},
                    {337, -90, 337, -110}};
                want.insert(want.end(), fields.begin(), fields.end());
            }
            std::vector<PlanSegment> frame;
            size_t thick = 0;
            for (const Linear* line : LinesOf(plan))
                if (line->GetWidth() == 4) {
                    ++thick;
                    frame.push_back(SegmentOf(*line));
                }
            EXPECT_EQ(thick, want.size());
            ExpectSameSegments(frame, want);
            // Only the CP format itself has a north symbol.
            const size_t others = LinesOf(plan).size() - thick;
            EXPECT_EQ(others, type == kPlanFormatCP ? 6u : 0u);
        }
    }
}

TEST_F(PlanFurnitureTest, UnframedTypesGetOnlyThePaperEdge) {
    for (uint8_t type : {uint8_t{7}, uint8_t{26}, uint8_t{32}, uint8_t{kPlanFieldDiagram}}) {
        SCOPED_TRACE(int{type});
        PreCompPlan plan("PLAIN");
        plan.SetPlanType(type);
        // With this status type 7 does get an arrow when AddNorthArrow is called directly, so the
        // empty cell list below shows that DrawFrame adds none for it.
        plan.SetStatus(kPlanStatusInset);
        plan.SetSheetRect(MapRegion(0, 0, 100, 100));
        m_device->m_calls.clear();
        plan.DrawFrame();
        // The paper edge goes to the device only; its four sides are not stored as cells.
        EXPECT_EQ(m_device->CountOf(RecordedDeviceCall::Kind::DrawLine), 4u);
        EXPECT_TRUE(plan.GetCells().empty());
    }
    // A plain drawing has no paper.
    GraphicContainer drawing("D");
    // Drops the lines of the last plan in the loop, which would otherwise count against the
    // drawing.
    m_device->m_calls.clear();
    drawing.DrawFrame();
    EXPECT_TRUE(m_device->m_calls.empty());
    EXPECT_TRUE(drawing.GetCells().empty());
}

}  // namespace
