// Plan sheets: the plan-type table, the paper and drawing area from the
// frame, moving the sheet, the paper edge, the plan-number text, the lots'
// plan numbers and the whole-plan copies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "drawing/MapTable.h"
#include "drawing/SheetLibrary.h"
#include "model/MapObj.h"
#include "output/DxfLayerName.h"
#include "plan/GraphicText.h"
#include "plan/PlanTypes.h"
#include "plan_kind_fixture.h"
#include "support/DrawingBuilder.h"

namespace {

using DeviceCall = RecordedDeviceCall::Kind;

// Sets the fixture plan's type, scale and frame through Sheet, then checks the values read back
// from the plan or the calls recorded by the device and view. Sheet measures are millimetres of
// paper and the frame is in world metres, so a margin of m millimetres reaches m * scale / 1000
// metres beyond the frame. The paper is worked out and stored when the frame is set or moved.
// SetCP therefore has to come before Sheet unless a test is after the older stored paper. Recorded
// calls pile up, so the loops that count them clear m_calls on each pass.
class PlanSheetTest : public PlanKindTest {};

// Pins the defaults that the other tests lean on, above all scale 1000, where one millimetre on
// paper equals one world metre.
TEST_F(PlanSheetTest, NewPlanAndPlainDrawingAnswerTheirKinds) {
    Plan plan("P");
    EXPECT_EQ(plan.GetContainerKind(), kContainerPlan);
    EXPECT_EQ(plan.GetPlanType(), 0);
    EXPECT_EQ(plan.GetStampKind(), 1);
    EXPECT_EQ(plan.GetLabelled(), 0);
    EXPECT_EQ(plan.GetScale(), 1000);
    EXPECT_EQ(plan.RetrieveLots(), 0);
    // Starts as a non-empty string so that the check below proves GetPlanNumber overwrites its
    // argument even when the plan has no number.
    std::string number = "x";
    plan.GetPlanNumber(number);
    EXPECT_EQ(number, "");
    GraphicContainer plain("D");
    EXPECT_EQ(plain.GetContainerKind(), kContainerDrawing);
    EXPECT_EQ(plain.GetPlanType(), kNoPlanType);
    EXPECT_EQ(plain.GetStampKind(), 1);
    // A plain drawing has no number of its own and answers with its name instead, so a caller
    // cannot take a non-empty result as proof of a numbered plan.
    plain.GetPlanNumber(number);
    EXPECT_EQ(number, "D");
}

// ---- The plan-type table ------------------------------------------------------

TEST_F(PlanSheetTest, TableGivesSizesMarginsAndFurnitureOfEveryType) {
    struct Row {
        uint8_t code;
        int16_t w, h;
        // Margins run left, bottom, right, top. "old" applies when the CP format is 0 and "now"
        // for the non-zero formats tried below.
        PlanMargins old, now;
        bool furniture;
    };
    const PlanMargins none{};
    // Codes 27 to 31 share these margins in both formats, so the same object fills both columns of
    // the rows added for them.
    const PlanMargins cp{15, 122, 15, 22};
    // Codes 38 and 255 lie past the 38 listed formats, yet they still answer with 594 x 420, no
    // margins and no furniture. A lookup with an unlisted code thus gives a usable row rather than
    // a failure.
    std::vector<Row> rows = {
        {0, 594, 420, {134, 20, 20, 20}, {129, 13.5, 15, 13.5}, true},
        {1, 420, 594, {20, 20, 140, 20}, {13.5, 15, 133.5, 15}, true},
        {2, 594, 420, {20, 140, 20, 20}, {15, 133.5, 15, 13.5}, true},
        {3, 1189, 841, {265, 30, 30, 30}, {265, 30, 30, 30}, true},
        {4, 390, 270, {95, 13.5, 15, 13.5}, {95, 13.5, 15, 13.5}, true},
        {5, 270, 390, {13.5, 15, 80, 15}, {13.5, 15, 80, 15}, true},
        {6, 390, 270, {15, 90, 15, 13.5}, {15, 90, 15, 13.5}, true},
        {7, 1105, 750, none, none, false},   {8, 780, 550, none, none, false},
        {9, 584, 386, none, none, false},    {10, 410, 263, none, none, false},
        {11, 287, 176, none, none, false},   {12, 750, 1105, none, none, false},
        {13, 550, 780, none, none, false},   {14, 410, 560, none, none, false},
        {15, 287, 386, none, none, false},   {16, 176, 287, none, none, false},
        {17, 966, 697, none, none, false},   {18, 966, 697, none, none, false},
        {19, 673, 490, none, none, false},   {20, 466, 343, none, none, false},
        {21, 319, 240, none, none, false},   {22, 697, 966, none, none, false},
        {23, 697, 966, none, none, false},   {24, 490, 673, none, none, false},
        {25, 343, 466, none, none, false},   {26, 240, 319, none, none, false},
        {46, 594, 420, none, none, true},    {48, 594, 420, none, none, false},
        {38, 594, 420, none, none, false},   {255, 594, 420, none, none, false},
    };
    for (uint8_t code = 27; code <= 31; ++code) rows.push_back({code, 420, 594, cp, cp, true});
    for (uint8_t code = 32; code <= 37; ++code)
        rows.push_back({code, 594, 420, none, none, false});
    for (const Row& row : rows) {
        SCOPED_TRACE(int{row.code});
        int16_t w = 0, h = 0;
        // The size is asked for by code and does not depend on the type m_plan itself has, which
        // is why no Sheet call is needed here.
        m_plan.GetSheetSize(row.code, w, h);
        EXPECT_EQ(w, row.w);
        EXPECT_EQ(h, row.h);
        // The value -1 shows that the format is tested against zero and not compared with 1:
        // anything but 0 picks the newer margins.
        for (int16_t format : {0, 1, -1}) {
            const PlanMargins& m = PlanTypeMargins(row.code, format);
            const PlanMargins& want = format == 0 ? row.old : row.now;
            EXPECT_EQ(m.left, want.left);
            EXPECT_EQ(m.bottom, want.bottom);
            EXPECT_EQ(m.right, want.right);
            EXPECT_EQ(m.top, want.top);
        }
        EXPECT_EQ(FindPlanType(row.code).furniture, row.furniture);
    }
}

// The position in the list is the plan-type code, so inserting or reordering a text would make a
// choice by index select another format.
TEST_F(PlanSheetTest, FormatListHoldsTheDialogTextsInCodeOrder) {
    const auto list = PlanFormatList();
    // Codes 0 to 37 make 38 entries. Type 46 has a row in the table but no entry here.
    ASSERT_EQ(list.size(), 38u);
    EXPECT_STREQ(list[0], "Format A");
    EXPECT_STREQ(list[3], "Format AO (S.T.)");
    EXPECT_STREQ(list[7], "A0(L) 800 x 1150");
    EXPECT_STREQ(list[17], "B0(L) 1000 x 1414");
    EXPECT_STREQ(list[26], "B4(P) 353 X 250");
    EXPECT_STREQ(list[27], "Format CP");
    EXPECT_STREQ(list[31], "Format TL");
    EXPECT_STREQ(list[32], "FORMAT_A0L");
    EXPECT_STREQ(list[37], "FORMAT_A2P");
    // Catches a gap in the list: a code without a text would otherwise hand a null pointer to
    // whoever reads the list as C strings.
    for (size_t i = 0; i < list.size(); ++i) EXPECT_NE(list[i], nullptr) << i;
}

// ---- Paper, frame and drawing area -------------------------------------------

TEST_F(PlanSheetTest, PaperOfAFormatASheetInTheNewFormat) {
    // The frame is chosen so that frame and margins fill the sheet exactly: 129 + 450 + 15 = 594
    // across and 13.5 + 393 + 13.5 = 420 up.
    Sheet(kPlanFormatA, 1000, 0, 0, 450, 393);
    double x1, y1, x2, y2;
    m_plan.GetExtent(x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, -129);
    EXPECT_DOUBLE_EQ(y1, -13.5);
    EXPECT_DOUBLE_EQ(x2, 465);
    EXPECT_DOUBLE_EQ(y2, 406.5);
    EXPECT_DOUBLE_EQ(x2 - x1, 594);
    EXPECT_DOUBLE_EQ(y2 - y1, 420);
    // StoredExtent reads the paper kept with the plan, whereas GetExtent works it out afresh.
    // Right after the frame is set the two must agree.
    StoredExtent(m_plan, x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, -129);
    EXPECT_DOUBLE_EQ(y2, 406.5);
    // At 1:500 every margin halves.
    Sheet(kPlanFormatA, 500, 0, 0, 225, 196.5);
    m_plan.GetExtent(x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, -64.5);
    EXPECT_DOUBLE_EQ(y2, 203.25);
}

// GetExtent follows the CP format at once, but the stored paper stays as it was until the frame is
// next set or moved. Code that changes the format must do one of these before it relies on the
// stored paper.
TEST_F(PlanSheetTest, ChangedCpFormatReachesTheStoredPaperAtTheNextSetOrMove) {
    // These three types have different margin sums in the two formats. For Format A the sides add
    // up to 129 + 15 = 144 in the newer format and 134 + 20 = 154 in the older one, so the 400 m
    // frame gives paper 544 or 554 wide.
    for (uint8_t type : {kPlanFormatA, kPlanFormatB, kPlanFormatC}) {
        SCOPED_TRACE(int{type});
        m_ws.SetCP(1);
        Sheet(type, 1000, 0, 0, 400, 300);
        double before[4], now[4], computed[4];
        StoredExtent(m_plan, before[0], before[1], before[2], before[3]);
        m_ws.SetCP(0);
        StoredExtent(m_plan, now[0], now[1], now[2], now[3]);
        m_plan.GetExtent(computed[0], computed[1], computed[2], computed[3]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(now[i], before[i]);
        // Both differences are left minus right, so they are negative widths. Comparing widths
        // shows that the paper changes size and has not merely shifted.
        EXPECT_NE(computed[0] - computed[2], before[0] - before[2]);
        // A move by nothing still recomputes the stored paper, which makes it a way to refresh the
        // paper without touching the frame.
        m_plan.MoveSheet(0, 0);
        StoredExtent(m_plan, now[0], now[1], now[2], now[3]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(now[i], computed[i]);
    }
}

// With zero margins the paper is the frame itself, whatever the scale or CP format. Exact
// comparison is right here because nothing is added to the corners.
TEST_F(PlanSheetTest, PlainFormatsHaveThePaperOfTheirFrame) {
    std::vector<uint8_t> types;
    for (uint8_t t = 7; t <= 26; ++t) types.push_back(t);
    for (uint8_t t = 32; t <= 37; ++t) types.push_back(t);
    for (int16_t format : {0, 1}) {
        m_ws.SetCP(format);
        for (uint8_t type : types) {
            SCOPED_TRACE(int{type});
            Sheet(type, 2500, 10, 20, 310, 220);
            double x1, y1, x2, y2;
            m_plan.GetExtent(x1, y1, x2, y2);
            EXPECT_EQ(x1, 10);
            EXPECT_EQ(y1, 20);
            EXPECT_EQ(x2, 310);
            EXPECT_EQ(y2, 220);
        }
    }
}

// The type is looked at before the status: type 46 keeps its fixed area even with the inset
// status. For the other types shown, the inset status shrinks the frame and status 1 returns it
// unchanged.
TEST_F(PlanSheetTest, DrawingAreaByTypeAndStatus) {
    struct Case {
        uint8_t type;
        uint8_t status;
        MapRegion frame;
        double x1, y1, x2, y2;
    };
    // The inset is in paper millimetres and follows the scale. At 1:500 the 80 mm at the bottom
    // become 40 m and the 5 mm on the other sides 2.5 m, so a 300 x 200 frame gives 2.5, 40 to
    // 297.5, 197.5.
    const Case cases[] = {
        // Type 46: the same fixed area wherever the frame is (1:500).
        {kPlanFixedArea, 0, {0, 0, 100, 100}, 10, 25, 95, 90},
        {kPlanFixedArea, 0, {5000, 7000, 5300, 7200}, 10, 25, 95, 90},
        {kPlanFixedArea, kPlanStatusInset, {5000, 7000, 5300, 7200}, 10, 25, 95, 90},
        // Status 44: the frame less 5 / 80 / 5 / 5 mm.
        {kPlanFormatA, kPlanStatusInset, {0, 0, 300, 200}, 2.5, 40, 297.5, 197.5},
        {7, kPlanStatusInset, {0, 0, 300, 200}, 2.5, 40, 297.5, 197.5},
        {kPlanFormatA, 1, {0, 0, 300, 200}, 0, 0, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.type});
        // The plan is shared by the cases, so the status is set on each pass. Otherwise the inset
        // of one case would carry over into the next.
        m_plan.SetStatus(c.status);
        Sheet(c.type, 500, 0, 0, 0, 0);
        m_plan.SetSheetRect(c.frame);
        double x1, y1, x2, y2;
        m_plan.GetDrawingArea(x1, y1, x2, y2);
        EXPECT_DOUBLE_EQ(x1, c.x1);
        EXPECT_DOUBLE_EQ(y1, c.y1);
        EXPECT_DOUBLE_EQ(x2, c.x2);
        EXPECT_DOUBLE_EQ(y2, c.y2);
    }
}

// The offset is taken away from the coordinates: MoveBy(10, 0) turns x from 0..450 into -10..440,
// and MoveSheet(0, -5) turns y from 0..393 into 5..398. A caller that wants the frame to go east
// has to pass a negative x.
TEST_F(PlanSheetTest, MovingBySubtractsSoTenEastMovesTheFrameWest) {
    Sheet(kPlanFormatA, 1000, 0, 0, 450, 393);
    m_plan.MoveBy(10, 0);  // the drawing's own move is the sheet's
    double x1, y1, x2, y2;
    m_plan.GetFrameRect().Get(x1, y1, x2, y2);
    EXPECT_EQ(x1, -10);
    EXPECT_EQ(x2, 440);
    EXPECT_EQ(y1, 0);
    // The stored paper goes along with the frame by the same 10 m: -129 becomes -139 and 465
    // becomes 455.
    StoredExtent(m_plan, x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, -139);
    EXPECT_DOUBLE_EQ(x2, 455);
    m_plan.MoveSheet(0, -5);
    m_plan.GetFrameRect().Get(x1, y1, x2, y2);
    EXPECT_EQ(y1, 5);
    EXPECT_EQ(y2, 398);
}

// ---- The paper edge ---------------------------------------------------------------

TEST_F(PlanSheetTest, PaperEdgeIsFourLinesInTheScreensContrastColour) {
    Sheet(kPlanFormatA, 1000, 0, 0, 450, 393);
    for (int32_t screen : {kScreenBlack, kScreenWhite}) {
        m_ws.SetScreenColour(screen);
        m_device->m_calls.clear();
        m_plan.DrawSheetOutline();
        // One SetPen and four DrawLine calls. The pen has to come first, or the edge would be
        // drawn with whatever pen was set before.
        ASSERT_EQ(m_device->m_calls.size(), 5u);
        const RecordedDeviceCall& pen = m_device->m_calls[0];
        EXPECT_EQ(pen.kind, DeviceCall::SetPen);
        EXPECT_EQ(pen.colour, screen == kScreenBlack ? 0xFFFFFF : 0);
        EXPECT_EQ(pen.code, 0);      // solid
        EXPECT_EQ(pen.fontKind, 1);  // width code
        // The edge runs from the lower-left corner along the bottom, up the right side, back along
        // the top and down again, each line starting where the last one ended.
        const double want[4][4] = {{-129, -13.5, 465, -13.5},
                                   {465, -13.5, 465, 406.5},
                                   {465, 406.5, -129, 406.5},
                                   {-129, 406.5, -129, -13.5}};
        for (int i = 0; i < 4; ++i) {
            const RecordedDeviceCall& line = m_device->m_calls[static_cast<size_t>(i) + 1];
            EXPECT_EQ(line.kind, DeviceCall::DrawLine);
            EXPECT_EQ(line.x1, want[i][0]);
            EXPECT_EQ(line.y1, want[i][1]);
            EXPECT_EQ(line.x2, want[i][2]);
            EXPECT_EQ(line.y2, want[i][3]);
        }
    }
    // The edge is an aid for the screen. On a printer not even the pen may be set, hence the check
    // for an empty call list rather than for missing lines.
    m_device->m_deviceType = kDevicePrinter;
    m_device->m_calls.clear();
    m_plan.DrawSheetOutline();
    EXPECT_TRUE(m_device->m_calls.empty());
}

// Draw and DrawRegion have to give the same result here, so both go through the same checks.
TEST_F(PlanSheetTest, FullDrawShowsPaperAndNumberButNeverTheSheetLibrary) {
    Sheet(kPlanFormatA, 1000, 0, 0, 450, 393);
    m_plan.SetLabelled(1);
    m_plan.SetPlanNumber("77");
    SheetLibrary library("LIB");
    auto* sheet = new PlanRect;
    sheet->SetRect(0, 0, 100, 100);
    library.AddSheet(sheet);
    m_plan.SetSheetLibrary(&library);
    m_plan.SetShowSheets(1);
    // With geometry switched off, the four lines counted below can be put down to the paper edge,
    // which does not depend on this switch.
    m_plan.Show().geometry = 0;
    for (int region = 0; region < 2; ++region) {
        m_device->m_calls.clear();
        m_view->m_calls.clear();
        if (region == 0)
            EXPECT_EQ(m_plan.Draw(), 1);
        else
            EXPECT_EQ(m_plan.DrawRegion(WorldWindow{-200, 500, 600, -100}), 1);
        EXPECT_EQ(m_device->CountOf(DeviceCall::DrawLine), 4u);
        EXPECT_EQ(m_view->CallsOf(RecordedViewCall::Kind::Rectangle).size(), 0u);
        bool numbered = false;
        for (const auto& call : m_device->m_calls)
            numbered |= call.kind == DeviceCall::DrawTextWrapped && call.text == "PA 77";
        EXPECT_TRUE(numbered);
    }
    // The library is local to this test while the plan belongs to the fixture and outlives it, so
    // the plan must let go of the pointer before the library is destroyed.
    m_plan.SetSheetLibrary(nullptr);
}

// ---- The plan number ------------------------------------------------------------

TEST_F(PlanSheetTest, PlanNumberStandsAtItsPlaceForEachFormat) {
    struct Case {
        uint8_t type;
        int16_t cp;
        double dx, dy;  // mm from the paper's lower-left corner
        double height;
        int wrapMm;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 20, 20, 10, 105, "PA 12345"},  {0, 1, 17, 14, 10, 105, "PA 12345"},
        {1, 0, 300, 20, 10, 105, "PA 12345"}, {1, 1, 300, 15, 10, 105, "PA 12345"},
        {2, 0, 20, 20, 10, 105, "PA 12345"},  {2, 1, 20, 20, 10, 105, "PA 12345"},
        {3, 1, 40, 30, 10, 105, "PT 12345"},  {4, 1, 15, 15, 7, 70, "PA 12345"},
        {5, 0, 210, 17, 7, 70, "PA 12345"},   {6, 1, 17, 17, 7, 70, "PA 12345"},
    };
    m_plan.SetLabelled(1);
    m_plan.SetPlanNumber("12345");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.type} << " cp " << c.cp);
        // Has to come before Sheet, because setting the frame is what stores the paper with the
        // margins of the current format.
        m_ws.SetCP(c.cp);
        Sheet(c.type, 2000, 1000, 2000, 1500, 2400);
        double x1, y1, x2, y2;
        StoredExtent(m_plan, x1, y1, x2, y2);
        m_device->m_calls.clear();
        m_plan.DrawPlanNumber(1);
        std::vector<RecordedDeviceCall> texts;
        for (const auto& call : m_device->m_calls)
            if (call.kind == DeviceCall::DrawTextWrapped) texts.push_back(call);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_DOUBLE_EQ(texts[0].x1, x1 + c.dx * 2);
        EXPECT_DOUBLE_EQ(texts[0].y1, y1 + c.dy * 2);
        // The wrap width is in world metres and grows with the scale, 105 mm becoming 210 at
        // 1:2000. The text height checked below stays in millimetres and does not.
        EXPECT_EQ(texts[0].code, c.wrapMm * 2);
        bool styled = false;
        for (const auto& call : m_device->m_calls)
            if (call.kind == DeviceCall::SetTextStyle) {
                styled = true;
                EXPECT_EQ(call.height, c.height);
                EXPECT_EQ(call.code, kAlignBottomLeft);
            }
        EXPECT_TRUE(styled);
    }
}

TEST_F(PlanSheetTest, PlanNumberWrapWidthRoundsToTheNearestMetre) {
    m_plan.SetLabelled(1);
    m_plan.SetPlanNumber("9");
    // Cutting off the fraction would give 34, so the expected 35 tells rounding from truncation.
    Sheet(kPlanFormatA, 333, 0, 0, 100, 100);  // 105 x 0.333 = 34.965
    m_plan.DrawPlanNumber(1);
    ASSERT_EQ(m_device->CountOf(DeviceCall::DrawTextWrapped), 1u);
    for (const auto& call : m_device->m_calls)
        if (call.kind == DeviceCall::DrawTextWrapped) { EXPECT_EQ(call.code, 35); }
}

// Each of the first five cases breaks a single condition, so a failure points at the check that
// was lost. The number is kept as text: "0" counts as no number, while "012" keeps its leading
// zero.
TEST_F(PlanSheetTest, PlanNumberOnlyOnLabelledNumberedSheetsOfTheFirstSevenTypes) {
    struct Case {
        const char* why;
        uint8_t type;
        const char* number;
        uint8_t labelled;
        uint8_t texts;
        // Mode 0 erases and still has to send the same text as drawing does, since the text must
        // be repeated to be removed.
        int16_t mode;
        const char* shown;  // null: nothing
    };
    const Case cases[] = {
        {"plan number 0", 0, "0", 1, 1, 1, nullptr},
        {"not labelled", 0, "12", 0, 1, 1, nullptr},
        {"CP sheet", 27, "12", 1, 1, 1, nullptr},
        {"plain format", 7, "12", 1, 1, 1, nullptr},
        {"texts hidden", 0, "12", 1, 0, 1, nullptr},
        {"erased", 0, "12", 1, 1, 0, "PA 12"},
        {"drawn", 6, "012", 1, 1, 1, "PA 012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Sheet(c.type, 1000, 0, 0, 450, 393);
        m_plan.SetPlanNumber(c.number);
        m_plan.SetLabelled(c.labelled);
        m_plan.Show().texts = c.texts;
        m_device->m_calls.clear();
        m_plan.DrawPlanNumber(c.mode);
        std::vector<std::string> shown;
        for (const auto& call : m_device->m_calls)
            if (call.kind == DeviceCall::DrawTextWrapped) shown.push_back(call.text);
        if (!c.shown) {
            // A number that is not shown must leave the device untouched, with no style or pen
            // call sent ahead of the decision.
            EXPECT_TRUE(m_device->m_calls.empty());
            continue;
        }
        EXPECT_EQ(shown, std::vector<std::string>{c.shown});
    }
}

// The suffix follows the number without a space and does not affect the prefix, so it is tried
// with both PA and PT.
TEST_F(PlanSheetTest, SurveyModeTwoAppendsCals) {
    m_ws.SetSurveyMode(kSurveyMode2);
    m_plan.SetLabelled(1);
    m_plan.SetPlanNumber("55");
    for (uint8_t type : {kPlanFormatA, kPlanFormatAO}) {
        Sheet(type, 1000, 0, 0, 450, 393);
        m_device->m_calls.clear();
        m_plan.DrawPlanNumber(1);
        std::vector<std::string> shown;
        for (const auto& call : m_device->m_calls)
            if (call.kind == DeviceCall::DrawTextWrapped) shown.push_back(call.text);
        EXPECT_EQ(shown, std::vector<std::string>{type == kPlanFormatA ? "PA 55CALS" : "PT 55CALS"});
    }
}

// A DXF writer gets one plain text through WriteDxfText in place of the wrapped text used on
// screen. The name with a blank and a slash makes sure the layer goes through DxfLayerName and is
// not the raw drawing name.
TEST_F(PlanSheetTest, OnADxfWriterThePlanNumberIsATextOnTheDrawingsLayer) {
    PreCompPlan plan("CP 1/2");
    m_view->ShowDrawing(&plan);
    plan.SetPlanType(kPlanFormatA3);
    plan.SetSheetRect(MapRegion(0, 0, 280, 243));
    plan.SetLabelled(1);
    plan.SetPlanNumber("4321");
    m_device->m_deviceType = kDeviceDxf;
    plan.DrawPlanNumber(1);
    std::vector<RecordedDeviceCall> dxf;
    for (const auto& call : m_device->m_calls) {
        EXPECT_NE(call.kind, DeviceCall::DrawTextWrapped);
        if (call.kind == DeviceCall::WriteDxfText) dxf.push_back(call);
    }
    ASSERT_EQ(dxf.size(), 1u);
    EXPECT_EQ(dxf[0].layer, DxfLayerName("CP 1/2"));
    EXPECT_EQ(dxf[0].text, "PA 4321");
    EXPECT_EQ(dxf[0].height, 7);
    EXPECT_EQ(dxf[0].angle, 0);
    // At the first corner of the text's box, which hangs from the left-bottom
    // insertion point 15 mm in from the paper corner.
    GraphicText probe;
    // The paper corner is the frame corner at 0, 0 less the margins of 95 and 13.5 mm, at the new
    // plan's scale of 1:1000. The probe builds the same text to find its box, so the expected
    // position follows the font measurements instead of fixed numbers.
    probe.InitTitleText("PA 4321", -95 + 15, -13.5 + 15, 7.0f, 70);
    probe.SetAlignment(kAlignBottomLeft);
    ASSERT_EQ(probe.UpdateExtent(), 1);
    EXPECT_DOUBLE_EQ(dxf[0].x1, probe.GetBox()[0].x);
    EXPECT_DOUBLE_EQ(dxf[0].y1, probe.GetBox()[0].y);
    // Gives the view the fixture's plan again, since the plan shown above is local and ends with
    // this test.
    m_view->ShowDrawing(&m_plan);
}

// ---- Lots ---------------------------------------------------------------------------

TEST_F(PlanSheetTest, ListedLotsTakeThePlanNumberUpToTheFirstMissingLot) {
    auto* store = new MapObj;
    SetMapObj(store);
    for (int32_t n : {10, 11, 12}) store->AddLot(new Lot(n));
    m_plan.SetPlanNumber("PA 900");
    // Number 99 has no lot, and the run stops there. Lots 12 and 10 come before it and are set,
    // while 11 comes after it and keeps its empty text although it exists. The order of the list
    // therefore decides which lots are reached.
    m_plan.SetLotNumbers({12, 10, 99, 11});
    m_plan.AssignPlanNumberToLots();
    EXPECT_EQ(store->FindLot(12)->GetPaText(), "PA 900");
    EXPECT_EQ(store->FindLot(10)->GetPaText(), "PA 900");
    EXPECT_EQ(store->FindLot(11)->GetPaText(), "");
    delete store;
    // Clears the global pointer so that the last call meets no job at all. It has to return
    // quietly instead of looking up lots.
    SetMapObj(nullptr);
    m_plan.AssignPlanNumberToLots();  // without a job: nothing
}

// ---- Copies ----------------------------------------------------------------------------

TEST_F(PlanSheetTest, PlainPlanCopiesNothing) {
    Plan plan("P");
    DrawingBuilder build(plan);
    // Gives the plan something to copy; with an empty plan the check for an empty target would
    // prove nothing.
    build.Line({build.Point(0, 0), build.Point(10, 0)});
    GraphicContainer target("T");
    EXPECT_EQ(plan.CopyAllTo(target), 1);
    EXPECT_EQ(plan.CopyContentsTo(target), 1);
    EXPECT_TRUE(target.GetCells().empty());
    EXPECT_EQ(target.GetName(), "T");
}

// Covers the three parts of a whole copy: the sheet fields, the tables and the cell contents. The
// copies must be objects of their own, so that changing or destroying one plan leaves the other
// intact.
TEST_F(PlanSheetTest, WholeCopyTakesSheetTablesAndEachLineOnce) {
    Sheet(kPlanFormatB, 2000, 100, 200, 900, 1300);
    m_plan.SetId(7);
    m_plan.SetPlanNumber("PA 31");
    m_plan.SetLabelled(1);
    m_plan.SetDistanceScaling(1);
    m_plan.AddTable(10, 50, 60, 20);
    m_plan.AddTable(110, 50, 160, 20);
    DrawingBuilder build(m_plan);
    // Through three cells.
    Linear* line = build.Line({build.Point(500, 500), build.Point(1500, 500), build.Point(2500, 500)});
    ASSERT_NE(line, nullptr);
    m_ws.SetCP(0);  // the stored paper is copied, not the one this would give

    PreCompPlan target("OTHER");
    EXPECT_EQ(m_plan.CopyAllTo(target), 1);
    EXPECT_EQ(target.GetId(), 7);
    EXPECT_EQ(target.GetPlanType(), kPlanFormatB);
    EXPECT_EQ(target.GetScale(), 2000);
    // The target gives up its own name "OTHER" for the source's, unlike the copy from a plain
    // Plan, where the target's name stays.
    EXPECT_EQ(target.GetName(), "CP1");
    EXPECT_EQ(target.GetLabelled(), 1);
    EXPECT_EQ(target.GetDistanceScaling(), 1);
    std::string number;
    target.GetPlanNumber(number);
    EXPECT_EQ(number, "PA 31");
    double a[4], b[4];
    target.GetFrameRect().Get(a[0], a[1], a[2], a[3]);
    m_plan.GetFrameRect().Get(b[0], b[1], b[2], b[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]);
    StoredExtent(target, a[0], a[1], a[2], a[3]);
    StoredExtent(m_plan, b[0], b[1], b[2], b[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]);
    ASSERT_EQ(target.GetTables().size(), 2u);
    // Compares addresses, not contents: the target must hold tables of its own rather than share
    // those of the source.
    EXPECT_NE(target.GetTables()[0].get(), m_plan.GetTables()[0].get());
    double l, bt, r, t;
    target.GetTables()[1]->GetRect(l, bt, r, t);
    EXPECT_EQ(l, 110);
    const auto lines = LinesOf(target);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetVertices().size(), 3u);
    EXPECT_NE(lines[0], line);

    // Into a plain drawing the sheet fields have nowhere to go.
    GraphicContainer plain("PLAIN");
    EXPECT_EQ(m_plan.CopyAllTo(plain), 1);
    EXPECT_EQ(plain.GetTables().size(), 2u);
    EXPECT_EQ(LinesOf(plain).size(), 1u);
    // Copying a plan onto itself has to leave it alone. Without that check in the copy, the two
    // tables could be doubled or lost while being read.
    EXPECT_EQ(m_plan.CopyAllTo(m_plan), 1);
    EXPECT_EQ(m_plan.GetTables().size(), 2u);
}

}  // namespace
