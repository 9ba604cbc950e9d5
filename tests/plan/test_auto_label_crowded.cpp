// Auto Label on narrow and crowded lots, filled into the plan as the Plan
// menu fills it: every label's ink, measured along its own direction from
// the strokes the shipped font draws, keeps clear of every other label, of
// the leaders, of the corner marks and of the map frame; a lot number set
// outside its lot points into it with a leader.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "compute/lot_job_builder.h"
#include "drawing/Discrete.h"
#include "drawing/GLine.h"
#include "drawing/Linear.h"
#include "drawing/PlanRect.h"
#include "entry/TextFileReader.h"
#include "model/Attribute.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/DrawStyle.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "plan/Plan.h"
#include "plan/PlanFromSheet.h"
#include "plan/PlanTypes.h"
#include "plan/TextBox.h"
#include "platform/Format.h"
#include "platform/TextMetrics.h"
#include "support/ImportedTerrace.h"
#include "support/LabelInkJudge.h"
#include "support/LiberationSansMetrics.h"
#include "support/LotRouteLines.h"
#include "support/ReopenedJob.h"
#include "support/ScriptedDrawingView.h"
#include "support/ShippedStrokeFont.h"
#include "support/TempFolder.h"
#include "varlo/LineRecords.h"

namespace {

using Corner = std::pair<double, double>;

using label_ink::DistanceSegmentToBox;
using label_ink::DistanceToBox;
using label_ink::Fault;
using label_ink::Ink;
using label_ink::InkOf;
using label_ink::IsLotLabel;
using label_ink::Joined;
using label_ink::NamedLots;
using label_ink::Where;

using label_ink::PlanWindow;

// The text metrics a labelling runs under: the core's fixed table (every
// byte as wide) or the program's (Liberation Sans, each byte its own).
enum class Metrics { Fixed, Program };

std::string MetricsName(const testing::TestParamInfo<Metrics>& info) {
    return info.param == Metrics::Fixed ? "FixedMetrics" : "ProgramMetrics";
}

class CrowdedLotsTest : public LotJob, public testing::WithParamInterface<Metrics> {
protected:
    CrowdedLotsTest() {
        LoadShippedStrokeFont(m_workspace.GetTextDrv());
        if (GetParam() == Metrics::Program) SetTextMetricsService(&m_programMetrics);
    }
    ~CrowdedLotsTest() override { SetTextMetricsService(nullptr); }

    // A line between two corners, once whichever way it was asked for.
    void Side(const std::string& a, const std::string& b, const Corner& pa, const Corner& pb) {
        if (m_store->FindLine(a, b) || m_store->FindLine(b, a)) return;
        const double dx = pb.first - pa.first, dy = pb.second - pa.second;
        double bearing = std::atan2(dx, dy) * 180.0 / std::numbers::pi;
        if (bearing < 0.0) bearing += 360.0;
        // Packed ddd.mmss.
        const double degrees = std::floor(bearing);
        const double minutes = std::floor((bearing - degrees) * 60.0);
        const double seconds = std::round(((bearing - degrees) * 60.0 - minutes) * 60.0);
        Line(a, b, degrees + minutes / 100.0 + std::min(seconds, 59.0) / 10000.0,
             std::hypot(dx, dy));
    }
    // A lot over the named corners (anticlockwise), each corner a fixed
    // station at its place.
    void AddLot(int32_t number, const std::vector<std::pair<std::string, Corner>>& corners) {
        std::string route;
        for (size_t k = 0; k < corners.size(); ++k) {
            const auto& [name, at] = corners[k];
            // Each corner a boundary stone's ring and red dot.
            if (!m_store->FindStation(name)) Fixed(name, at.first, at.second)->SetMarkerType(84);
            const auto& [next, nextAt] = corners[(k + 1) % corners.size()];
            Side(name, next, at, nextAt);
            route += name + ",";
        }
        route += corners.front().first;
        Lot* lot = MakeLot(number, route);
        ASSERT_EQ(lot->Compute(), 1) << number;
        m_numbers.push_back(number);
    }
    // A row of lots: frontage points along `along` (a bearing, degrees),
    // depth along `back`, each lot's width from the list, from (x, y).
    void Row(int32_t first, double x, double y, double along, double back, double depth,
             const std::vector<double>& widths, const std::string& prefix) {
        const double a = along * std::numbers::pi / 180.0, b = back * std::numbers::pi / 180.0;
        double s = 0.0;
        for (size_t i = 0; i <= widths.size(); ++i) {
            const Corner front{x + s * std::sin(a), y + s * std::cos(a)};
            m_front.push_back(front);
            m_rear.push_back({front.first + depth * std::sin(b), front.second + depth * std::cos(b)});
            if (i < widths.size()) s += widths[i];
        }
        for (size_t i = 0; i < widths.size(); ++i) {
            const auto name = [&](const char* side, size_t k) { return Format("%s%s%zu", prefix.c_str(), side, k); };
            AddLot(first + static_cast<int32_t>(i), {{name("F", i), m_front[i]},
                                                     {name("F", i + 1), m_front[i + 1]},
                                                     {name("R", i + 1), m_rear[i + 1]},
                                                     {name("R", i), m_rear[i]}});
        }
        m_front.clear();
        m_rear.clear();
    }

    // The plan filled with the lots and labelled.
    void Label(uint8_t type, uint16_t scale, double x1, double y1, double x2, double y2) {
        NewPlan(type, scale, MapRegion(x1, y1, x2, y2));
        if (HasFatalFailure()) return;
        ASSERT_EQ(m_plan().AutoLabel(), 1);
    }
    // A new plan of the lots, shown, not yet labelled.
    void NewPlan(uint8_t type, uint16_t scale, const MapRegion& sheet) {
        // Filed in the job, as Plan > New files it; the job owns it.
        m_planOwned = new PreCompPlan(Format("CP%d", ++m_lastId));
        m_store->AddGraphicContainer(m_planOwned);
        m_planOwned->SetId(m_lastId);
        m_view.ShowDrawing(&m_plan());
        m_plan().SetPlanType(type);
        m_plan().SetScale(scale);
        m_plan().SetSheetRect(sheet);
        std::string list;
        for (int32_t n : m_numbers) list += (list.empty() ? "" : ",") + Format("%d", n);
        ASSERT_EQ(m_plan().SetLotsFromText(list), 1);
    }

    // Labelled on a sheet whose rectangle holds the corners with `marginMm`
    // of paper to spare.
    void LabelAround(uint8_t type, uint16_t scale, const std::vector<Corner>& corners, double marginMm) {
        double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
        for (const auto& [cx, cy] : corners) {
            x1 = std::min(x1, cx);
            y1 = std::min(y1, cy);
            x2 = std::max(x2, cx);
            y2 = std::max(y2, cy);
        }
        const double margin = marginMm * scale / 1000.0;
        Label(type, scale, x1 - margin, y1 - margin, x2 + margin, y2 + margin);
    }

    // The judge of the plan's labels of the lots.
    label_ink::Judge TheJudge() { return label_ink::Judge(*m_store, m_plan(), m_numbers); }
    std::vector<Fault> LabelFaults() { return TheJudge().Faults(); }
    std::vector<std::string> Faults() { return TheJudge().FaultTexts(); }

    // Every label clear of every other label, mark, leader and the frame;
    // or, where a lot left no clear place, the lot named to the user.
    void ExpectClearOrTold() {
        for (const std::string& fault : TheJudge().Untold(m_messages.Texts())) ADD_FAILURE() << fault;
        m_messages.m_calls.clear();
    }

    // Every lot's labels clear, and no lot named to the user.
    void ExpectClear() {
        EXPECT_EQ(Joined(Faults()), "");
        EXPECT_EQ(NamedLots(m_messages.Texts()), "");
        m_messages.m_calls.clear();
    }

    // What the user was told about lots that need a hand.
    std::string Told() const {
        std::string all;
        for (const std::string& m : m_messages.Texts()) all += m + "\n";
        return all;
    }

    // The plan's lot and side labels as they read: what, where from
    // (ox, oy), turned how, and where a leader takes each; in order of
    // kind, text and place.
    struct Placed {
        uint8_t kind;
        std::string text;
        double x, y, angle;
        bool led;
        double lx, ly;
    };
    std::vector<Placed> PictureOf(double ox, double oy) {
        std::vector<Placed> all;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : m_plan().GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second || !text->GetVisible() || !text->GetAttribute()) continue;
                const uint8_t kind = text->GetAttribute()->GetType();
                if (kind != kAttributeLotText && kind != kAttributeArea && kind != kAttributeAngle &&
                    kind != kAttributeLength)
                    continue;
                Placed placed{kind, "", 0.0, 0.0, text->GetAngle(), false, 0.0, 0.0};
                text->GetText(placed.text);
                text->GetPosition(placed.x, placed.y);
                placed.x -= ox;
                placed.y -= oy;
                if (const Location* to = text->GetAttachedLocation()) {
                    placed.led = true;
                    to->GetXY(placed.lx, placed.ly);
                    placed.lx -= ox;
                    placed.ly -= oy;
                }
                all.push_back(placed);
            }
        std::sort(all.begin(), all.end(), [](const Placed& a, const Placed& b) {
            return std::tie(a.kind, a.text, a.x, a.y) < std::tie(b.kind, b.text, b.x, b.y);
        });
        return all;
    }
    // The first difference of the two pictures; empty when alike.
    static std::string Unlike(const std::vector<Placed>& a, const std::vector<Placed>& b) {
        for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
            const Placed &p = a[k], &q = b[k];
            const bool alike = p.kind == q.kind && p.text == q.text && p.led == q.led &&
                               p.x == q.x && p.y == q.y && p.angle == q.angle &&
                               p.lx == q.lx && p.ly == q.ly;
            if (!alike)
                return Format("\"%s\" at %.6f %.6f (led %d) against \"%s\" at %.6f %.6f (led %d)",
                              p.text.c_str(), p.x, p.y, p.led, q.text.c_str(), q.x, q.y, q.led);
        }
        if (a.size() != b.size()) return Format("%zu labels against %zu", a.size(), b.size());
        return "";
    }
    // The lots' corners named with `prefix` marked with stone numbers, a
    // plan of the lots at the scale on the sheet with the job's lines of
    // those corners drawn as a sheet transfer draws them, labelled.
    void LabelStoneNumbered(const std::string& prefix, uint8_t type, uint16_t scale, const MapRegion& sheet) {
        for (const auto& [name, station] : m_store->GetStations())
            if (name.rfind(prefix, 0) == 0) station->SetMarkerText("PB", "1" + name.substr(prefix.size()), "2");
        NewPlan(type, scale, sheet);
        if (HasFatalFailure()) return;
        for (const auto& [key, line] : m_store->GetLines())
            if (line->GetFromStation()->GetName().rfind(prefix, 0) == 0)
                if (Linear* drawn = m_plan().MakeJobLineFeature(*line)) {
                    drawn->SetLineClass(0);
                    m_plan().AddLine(drawn);
                }
        ASSERT_EQ(m_plan().AutoLabel(), 1);
    }
    int16_t LabelAgain() {
        m_messages.m_answers = {kYes};
        return m_plan().AutoLabel();
    }
    // Job > Save, Exit, and the job opened again: the plan as read, shown.
    void SaveAndReopen() {
        const std::string name = m_plan().GetName();
        m_view.ShowDrawing(nullptr);
        m_store = SavedAndReopened(m_workspace, *m_store);
        m_planOwned = dynamic_cast<PreCompPlan*>(m_store->FindGraphicContainerText(name));
        ASSERT_NE(m_planOwned, nullptr);
        m_view.ShowDrawing(m_planOwned);
    }
    // The faults of a leader's head drawn over its own label's letters.
    std::vector<std::string> HeadsOnOwnLetters() {
        std::vector<std::string> found;
        for (const std::string& f : Faults())
            if (f.find("on its own letters") != std::string::npos) found.push_back(f);
        return found;
    }

    LiberationSansMetrics m_programMetrics;
    PlanWindow m_view;
    PreCompPlan* m_planOwned = nullptr;
    int16_t m_lastId = 0;
    PreCompPlan& m_plan() { return *m_planOwned; }
    std::vector<int32_t> m_numbers;
    std::vector<Corner> m_front, m_rear;
};

// At 1:1000 a 3 mm lot holds no number: those set outside point into
// their lots past every label; the others stay where they were laid, each
// on its own point, and are named. At 1:500 each lot holds its own.
TEST_P(CrowdedLotsTest, TenThreeMetreLotsAtOneToAThousandAndFiveHundred) {
    Row(101, 1000.0, 1000.0, 90.0, 0.0, 30.0, std::vector<double>(10, 3.0), "T");
    Label(kPlanFormatA3, 1000, 940.0, 960.0, 1090.0, 1070.0);
    ExpectClearOrTold();
    std::set<std::pair<double, double>> points;
    for (int32_t number = 101; number <= 110; ++number)
        for (const auto& [key, cell] : m_plan().GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                std::string shown;
                text->GetText(shown);
                double x, y;
                text->GetPosition(x, y);
                if (text->GetAttribute()->GetType() == kAttributeLotText && shown == Format("%d", number))
                    points.insert({x, y});
            }
    EXPECT_EQ(points.size(), 10u);

    // At 1:500 each lot holds its number and area; its sides' labels, longer
    // than its 3 m sides and kept off the division lines, may not all find
    // room: those lots are named.
    Label(kPlanFormatA3, 500, 940.0, 960.0, 1090.0, 1070.0);
    ExpectClearOrTold();
}

// A 2 m lot beside the frame of a Format B plan, and a cul-de-sac of
// triangular lots about a turning circle's centre.
TEST_P(CrowdedLotsTest, ATwoMetreLotBesideTheFrame) {
    AddLot(201, {{"W1", {1000.0, 1000.0}}, {"W2", {1002.0, 1000.0}}, {"W3", {1002.0, 1020.0}},
                 {"W4", {1000.0, 1020.0}}});
    Label(kPlanFormatB, 1000, 985.0, 940.0, 1200.0, 1100.0);
    ExpectClearOrTold();
}

TEST_P(CrowdedLotsTest, ACulDeSacOfTriangularLots) {
    const Corner centre{1000.0, 1000.0};
    std::vector<std::pair<std::string, Corner>> rim;
    for (int k = 0; k <= 5; ++k) {
        const double a = (200.0 + 28.0 * k) * std::numbers::pi / 180.0;
        rim.push_back({Format("C%d", k), {1000.0 + 24.0 * std::sin(a), 1000.0 + 24.0 * std::cos(a)}});
    }
    for (int k = 0; k < 5; ++k)
        AddLot(203 + k, {{"C", centre}, rim[static_cast<size_t>(k)], rim[static_cast<size_t>(k + 1)]});
    Label(kPlanFormatA3, 1000, 900.0, 900.0, 1100.0, 1080.0);
    ExpectClearOrTold();
}

// Lots not square to the sheet: parallelogram terrace lots and rectangles
// turned 134 degrees; the same lots square to it.
TEST_P(CrowdedLotsTest, LotsNotSquareToTheSheet) {
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t scale;
        double along, back;
        std::vector<double> widths;
        // Every lot holds its labels clear: none may be named.
        bool allClear;
    };
    const Case cases[] = {
        {"parallelograms", kPlanFormatB3, 750, 70.0, 340.0, {3.9, 4.4, 4.9}, false},
        // A bearing longer than the two lots' frontage, kept off the
        // division line, may find no place with a clear leader: named.
        {"turned 134", kPlanFormatA3, 750, 134.0, 44.0, {4.8, 3.9}, false},
        {"square", kPlanFormatA3, 750, 90.0, 0.0, {4.8, 3.9}, false},
    };
    int32_t first = 301;
    double x = 1000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_numbers.clear();
        Row(first, x, 1000.0, c.along, c.back, 25.0, c.widths, Format("P%d_", first));
        Label(c.type, c.scale, x - 60.0, 940.0, x + 60.0, 1060.0);
        if (c.allClear)
            ExpectClear();
        else
            ExpectClearOrTold();
        first += 10;
        x += 500.0;
    }
}

// Rows of lots turned to the sheet, skewed, narrow or fanning out as
// wedges, at Formats A3 and B3 and scales 1:500 and 1:1500: no two labels
// share ink as printed, none runs into a lot's side or corner mark, each
// lot number stands in its lot or points into it; or the lot is named.
TEST_P(CrowdedLotsTest, TurnedSkewedNarrowAndWedgeLotsShareNoInk) {
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t scale;
        double along, back, depth;
        std::vector<double> widths;
        // The rear corners this much wider apart than the front (wedges).
        double fan;
    };
    // Each lot a little wider than the one before: no two show one area.
    const auto Widths = [](int lots, double first) {
        std::vector<double> widths;
        for (int k = 0; k < lots; ++k) widths.push_back(first + 0.05 * k);
        return widths;
    };
    const Case cases[] = {
        {"6 x 20 turned 25 at A3 1:500", kPlanFormatA3, 500, 115.0, 25.0, 20.0, Widths(6, 6.0), 0.0},
        {"6 x 20 turned 45 at A3 1:500", kPlanFormatA3, 500, 135.0, 45.0, 20.0, Widths(6, 6.0), 0.0},
        {"6 x 20 turned 30 at B3 1:500", kPlanFormatB3, 500, 120.0, 30.0, 20.0, Widths(6, 6.0), 0.0},
        {"6 x 20 turned 25 at B3 1:1500", kPlanFormatB3, 1500, 115.0, 25.0, 20.0, Widths(6, 6.0), 0.0},
        {"skewed 6.5 x 22 at A3 1:500", kPlanFormatA3, 500, 90.0, 20.0, 22.0, Widths(5, 6.5), 0.0},
        {"narrow 3 x 20 at A3 1:500", kPlanFormatA3, 500, 90.0, 0.0, 20.0, Widths(6, 3.0), 0.0},
        {"equal narrow 3 x 20 at A3 1:500", kPlanFormatA3, 500, 90.0, 0.0, 20.0, std::vector<double>(6, 3.0), 0.0},
        {"narrow 3 x 20 turned 45 at B3 1:500", kPlanFormatB3, 500, 135.0, 45.0, 20.0, Widths(6, 3.0), 0.0},
        {"wedges turned 30 at A3 1:500", kPlanFormatA3, 500, 120.0, 30.0, 24.0, Widths(5, 5.0), 4.0},
        {"wedges at B3 1:1500", kPlanFormatB3, 1500, 90.0, 0.0, 30.0, Widths(5, 8.0), 6.0},
    };
    int32_t first = 601;
    double x = 1000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_numbers.clear();
        const double a = c.along * std::numbers::pi / 180.0, b = c.back * std::numbers::pi / 180.0;
        double s = 0.0;
        std::vector<Corner> front, rear;
        for (size_t i = 0; i <= c.widths.size(); ++i) {
            const double spread = c.fan * (static_cast<double>(i) - c.widths.size() / 2.0);
            front.push_back({x + s * std::sin(a), 1000.0 + s * std::cos(a)});
            rear.push_back({front.back().first + c.depth * std::sin(b) + spread * std::sin(a),
                            front.back().second + c.depth * std::cos(b) + spread * std::cos(a)});
            if (i < c.widths.size()) s += c.widths[i];
        }
        const std::string prefix = Format("K%d_", first);
        for (size_t i = 0; i < c.widths.size(); ++i) {
            const auto name = [&](const char* side, size_t k) { return Format("%s%s%zu", prefix.c_str(), side, k); };
            AddLot(first + static_cast<int32_t>(i), {{name("F", i), front[i]},
                                                     {name("F", i + 1), front[i + 1]},
                                                     {name("R", i + 1), rear[i + 1]},
                                                     {name("R", i), rear[i]}});
        }
        std::vector<Corner> corners = front;
        corners.insert(corners.end(), rear.begin(), rear.end());
        LabelAround(c.type, c.scale, corners, 40.0);
        EXPECT_GE(TheJudge().BoundarySegments().size(), 3 * c.widths.size() + 1);
        ExpectClearOrTold();
        first += 10;
        x += 1000.0;
    }
}

// A 6 m right-of-way between rural lots, taken in hectares, at 1:1500 and
// 1:500: the strip's number and area, the lots' labels and the many short
// sides' distances and bearings share no ink, keep off the strip's edges
// and corner marks, and do not run into one another; or the lot is named.
TEST_P(CrowdedLotsTest, ARightOfWayBetweenRuralLotsSharesNoInk) {
    m_workspace.GetJobInfo()->SetSurveyClass(2);
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t scale;
        double bearing;
    };
    const Case cases[] = {
        {"B3 at 1:1500", kPlanFormatB3, 1500, 60.0},
        {"A3 at 1:1500", kPlanFormatA3, 1500, 105.0},
        {"A3 at 1:500", kPlanFormatA3, 500, 75.0},
    };
    int32_t first = 6020;
    double x0 = 1000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_numbers.clear();
        // The strip's length at the scale: the lots along it fill the sheet.
        const double length = c.scale == 500 ? 60.0 : 191.67;
        const double a = c.bearing * std::numbers::pi / 180.0;
        const double ux = std::sin(a), uy = std::cos(a);
        // Square to the strip, on its left.
        const double nx = -uy, ny = ux;
        const auto at = [&](double along, double across) {
            return Corner{x0 + along * ux + across * nx, 1000.0 + along * uy + across * ny};
        };
        // The lots either side: unequal frontages, 40 m deep, with a
        // short splay where the division lines meet the strip.
        const std::vector<double> cuts = c.scale == 500 ? std::vector<double>{0.0, 15.72, 21.84, 40.0, 60.0}
                                                        : std::vector<double>{0.0, 15.72, 21.84, 73.22, 118.0, 191.67};
        const std::string p = Format("W%d_", first);
        std::vector<std::pair<std::string, Corner>> strip;
        for (size_t k = 0; k < cuts.size(); ++k) strip.push_back({Format("%sL%zu", p.c_str(), k), at(cuts[k], 0.0)});
        for (size_t k = cuts.size(); k-- > 0;) strip.push_back({Format("%sR%zu", p.c_str(), k), at(cuts[k], 6.0)});
        // Anticlockwise: along the right edge, back along the left.
        std::vector<std::pair<std::string, Corner>> way;
        for (size_t k = 0; k < cuts.size(); ++k) way.push_back(strip[k]);
        for (size_t k = 0; k < cuts.size(); ++k) way.push_back(strip[cuts.size() + k]);
        AddLot(first + 5, way);
        int32_t number = first + 10;
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const std::string l0 = Format("%sL%zu", p.c_str(), k), l1 = Format("%sL%zu", p.c_str(), k + 1);
            const std::string r0 = Format("%sR%zu", p.c_str(), k), r1 = Format("%sR%zu", p.c_str(), k + 1);
            AddLot(number++, {{l0, at(cuts[k], 0.0)}, {Format("%sA%zu", p.c_str(), k), at(cuts[k], -40.0)},
                              {Format("%sA%zu", p.c_str(), k + 1), at(cuts[k + 1], -40.0)}, {l1, at(cuts[k + 1], 0.0)}});
            AddLot(number++, {{r0, at(cuts[k], 6.0)}, {r1, at(cuts[k + 1], 6.0)},
                              {Format("%sB%zu", p.c_str(), k + 1), at(cuts[k + 1], 46.0)},
                              {Format("%sB%zu", p.c_str(), k), at(cuts[k], 46.0)}});
        }
        LabelAround(c.type, c.scale, {at(0.0, -40.0), at(0.0, 46.0), at(length, -40.0), at(length, 46.0)}, 30.0);
        EXPECT_GE(TheJudge().BoundarySegments().size(), 4 * (cuts.size() - 1));
        ExpectClearOrTold();
        first += 100;
        x0 += 2000.0;
    }
}

// A row of 6.5 m terrace lots at 1:500, the end one with a splayed corner.
TEST_P(CrowdedLotsTest, ATerraceRowWithASplayedCorner) {
    Row(401, 1000.0, 1000.0, 90.0, 0.0, 22.0, std::vector<double>(5, 6.5), "S");
    // The corner lot: its frontage cut by a 3 m splay to the side road.
    AddLot(406, {{"SF5", {1032.5, 1000.0}}, {"X1", {1036.88, 1000.0}}, {"X2", {1039.0, 1002.12}},
                 {"X3", {1039.0, 1022.0}}, {"SR5", {1032.5, 1022.0}}});
    Label(kPlanFormatA3, 500, 970.0, 970.0, 1080.0, 1040.0);
    // The splay's bearing is twice as long as the splay and kept off the
    // lines it meets: its lot may be named, the others not.
    const std::string told = NamedLots(m_messages.Texts());
    ExpectClearOrTold();
    EXPECT_TRUE(told.empty() || told.rfind("No Clear Place For Some Labels Of Lot 406 !", 0) == 0) << told;
}

// Ordinary terrace rows whose labels fit: every lot's number and area
// clear of its sides' labels and of the corner stones, and no lot named.
TEST_P(CrowdedLotsTest, OrdinaryTerraceRowsAreClearAndNoLotIsNamed) {
    struct Case {
        const char* what;
        uint16_t scale;
        double width, depth;
        int lots;
    };
    const Case cases[] = {
        {"6 m lots at 1:500", 500, 6.0, 24.0, 8},
        {"6.5 m lots at 1:500", 500, 6.5, 20.0, 8},
        {"12 m lots at 1:500", 500, 12.0, 30.0, 4},
        {"12 m lots at 1:750", 750, 12.0, 30.0, 4},
    };
    int32_t first = 501;
    double x = 1000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_numbers.clear();
        Row(first, x, 1000.0, 90.0, 0.0, c.depth, std::vector<double>(static_cast<size_t>(c.lots), c.width),
            Format("N%d_", first));
        const double half = 0.1 * c.scale;
        Label(kPlanFormatA3, c.scale, x - half, 1000.0 - half * 0.7, x + half, 1000.0 + half * 0.7);
        ExpectClear();
        first += 10;
        x += 1000.0;
    }
}

// A lot left without a clear place is named once, in one message beside
// nothing else: its neighbours whose labels fit are not named.
TEST_P(CrowdedLotsTest, OnlyTheLotWithoutAPlaceIsNamed) {
    AddLot(201, {{"W1", {1000.0, 1000.0}}, {"W2", {1002.0, 1000.0}}, {"W3", {1002.0, 1020.0}},
                 {"W4", {1000.0, 1020.0}}});
    Row(211, 1040.0, 1000.0, 90.0, 0.0, 25.0, {20.0, 20.0}, "Q");
    Label(kPlanFormatB, 1000, 985.0, 940.0, 1200.0, 1100.0);
    int told = 0;
    for (const std::string& m : m_messages.Texts())
        told += m.rfind("No Clear Place For Some Labels Of Lot ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(NamedLots(m_messages.Texts()),
              "No Clear Place For Some Labels Of Lot 201 !\nPlease Place Them By Hand Or Use A Larger Scale !");
    ExpectClearOrTold();
}

// The terrace row as the surveyor brings it in: the line file (the front
// corners' marks BKB with stone numbers, the rear ones PB) and the route
// file read by the PMX import, the corners placed as the computation
// places them, Import Lot, a Format A3 sheet at 1:500 centred on the lots
// and filled as Transfer fills it. The rear corners' mark labels " P " are
// laid with the lines; no distance and no lot label is laid over one.
TEST_P(CrowdedLotsTest, TheTerraceAsImportedKeepsItsLabelsOffTheMarkLabels) {
    ASSERT_NO_FATAL_FAILURE(ImportTerrace(*m_store));
    m_numbers = TerraceLotNumbers();
    auto* drawing = new PreCompGraphic("TERRACE");
    m_store->AddGraphicContainer(drawing);
    drawing->SetId(++m_lastId);
    m_view.ShowDrawing(drawing);
    ASSERT_EQ(drawing->RetrieveLots(), 1);
    PlanRect sheet = TerraceSheet();
    ASSERT_EQ(sheet.CheckLotsWithinSheet(), 1);
    // Filled once its own window shows it, as Transfer fills it.
    GraphicContainer* plan = MakeEmptyPlanOfSheet(sheet);
    ASSERT_NE(plan, nullptr);
    m_store->AddGraphicContainer(plan);
    plan->SetId(++m_lastId);
    m_planOwned = dynamic_cast<PreCompPlan*>(plan);
    ASSERT_NE(m_planOwned, nullptr);
    m_view.ShowDrawing(plan);
    FillPlanFromSheet(*plan, sheet, drawing);
    ASSERT_EQ(plan->AutoLabel(), 1);
    const std::string told = NamedLots(m_messages.Texts());
    ExpectClearOrTold();
    const double mm = plan->GetScale() / 1000.0;
    std::vector<Ink> markLabels, distances, bearings;
    std::set<GraphicText*> seen;
    for (const auto& [key, cell] : plan->GetCells())
        for (GraphicText* text : cell->Texts().Items()) {
            if (!seen.insert(text).second || !text->GetAttribute()) continue;
            std::string shown;
            text->GetText(shown);
            if (shown == " P ") markLabels.push_back(InkOf(*text, mm));
            if (text->GetAttribute()->GetType() == kAttributeLength)
                distances.push_back(InkOf(*text, mm));
            if (text->GetAttribute()->GetType() == kAttributeAngle) bearings.push_back(InkOf(*text, mm));
        }
    // One beside each rear corner.
    EXPECT_EQ(markLabels.size(), 9u);
    for (const Ink& mark : markLabels)
        for (const Ink& distance : distances)
            for (const TextBoxCorners& p : mark.boxes)
                for (const TextBoxCorners& q : distance.boxes)
                    EXPECT_FALSE(TextBoxesMeet(p, q, -0.01 * mm)) << Where(distance) << " on " << Where(mark);
    // A bearing (one spread over the rear lines too) whose ink comes within
    // a pen's width of a mark's label has a lot named at that corner.
    const auto lotsAtCorner = [&](const Ink& mark) {
        const TextBoxCorners& box = mark.boxes.front();
        const double x = (box[0].x + box[2].x) / 2.0, y = (box[0].y + box[2].y) / 2.0;
        std::map<int32_t, double> nearest;
        for (const int32_t number : m_numbers) {
            double cx, cy, q, longest;
            PolygonGeometry polygon;
            m_store->FindLot(number)->GetPolygonAndLongestSide(cx, cy, q, longest, polygon);
            nearest[number] = 1e300;
            for (const auto& element : polygon.GetElements()) {
                if (element->GetType() != kGeoLine) continue;
                double x1, y1, x2, y2;
                static_cast<const GLine&>(*element).GetEnds(x1, y1, x2, y2);
                nearest[number] = std::min({nearest[number], std::hypot(x1 - x, y1 - y), std::hypot(x2 - x, y2 - y)});
            }
        }
        double least = 1e300;
        for (const auto& [number, d] : nearest) least = std::min(least, d);
        std::set<int32_t> lots;
        for (const auto& [number, d] : nearest)
            if (d < least + 0.01) lots.insert(number);
        return lots;
    };
    for (const Ink& bearing : bearings)
        for (const Ink& mark : markLabels) {
            bool near = false;
            for (const TextBoxCorners& p : mark.boxes)
                for (const TextBoxCorners& q : bearing.boxes) near = near || TextBoxesMeet(p, q, 0.2 * mm);
            if (!near) continue;
            bool named = false;
            for (const int32_t lot : lotsAtCorner(mark))
                named = named || told.find(Format(" %d,", lot)) != std::string::npos ||
                        told.find(Format(" %d !", lot)) != std::string::npos;
            EXPECT_TRUE(named) << Where(bearing) << " beside " << Where(mark) << "; told: " << told;
        }
}

}  // namespace

namespace {

// One distance label on its own, searched for a place among boxes laid
// about it: the place it takes keeps clear of every box and inside the
// map frame; off its line, its leader runs to the line past every box;
// with no clear place it stays where it was laid and is handed back.
TEST_P(CrowdedLotsTest, ASideLabelTakesTheNearestClearPlaceOrStays) {
    enum class Expect { Along, Leader, Stays };
    struct Case {
        const char* what;
        // Boxes about the line from (980, 1000) to (1020, 1000), world
        // metres at 1:1000, as (x1, y1, x2, y2).
        std::vector<std::array<double, 4>> boxes;
        // The line drawn this far right of the frame's left edge instead.
        bool atFrame;
        Expect expect;
    };
    // Corner marks every 4 mm along the line.
    std::vector<std::array<double, 4>> marks;
    for (double x = 950.0; x <= 1050.0; x += 4.0) marks.push_back({x - 1.5, 998.5, x + 1.5, 1001.5});
    auto withMarks = [&](std::vector<std::array<double, 4>> more) {
        more.insert(more.end(), marks.begin(), marks.end());
        return more;
    };
    const Case cases[] = {
        {"a mark where it stands", {{999.0, 997.0, 1001.0, 999.5}}, false, Expect::Along},
        {"marks all along its line", withMarks({}), false, Expect::Leader},
        // Clear of the label three millimetres off its line, in the way of
        // the straight leader back from there.
        {"a box between its first place off the line and the line",
         withMarks({{999.4, 996.9, 1000.6, 997.9}}), false, Expect::Leader},
        {"nothing clear about it", {{900.0, 900.0, 1100.0, 1100.0}}, false, Expect::Stays},
        {"across the map frame", {}, true, Expect::Along},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filed in the job, which owns it.
        auto* plan = new PreCompPlan(Format("CP%d", ++m_lastId));
        m_store->AddGraphicContainer(plan);
        plan->SetId(m_lastId);
        m_view.ShowDrawing(plan);
        plan->SetPlanType(kPlanFormatA3);
        plan->SetScale(1000);
        plan->SetSheetRect(MapRegion(800.0, 800.0, 1200.0, 1200.0));
        double l, b, r, t;
        plan->GetDrawingArea(l, b, r, t);
        const double x0 = c.atFrame ? l - 20.0 : 980.0;
        GraphicText scratch;
        scratch.BuildAutoLineLabel(x0, 1000.0, x0 + 40.0, 1000.0, *plan, 90.0, 40.0, 1,
                                   kLabelPartDistance, 7, 0);
        GraphicText* label = nullptr;
        for (const auto& [key, cell] : plan->GetCells())
            for (GraphicText* text : cell->Texts().Items()) label = text;
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->UpdateExtent(), 1);
        double x, y;
        label->GetPosition(x, y);
        LabelBoxIndex kept(10.0);
        std::vector<TextBoxCorners> boxes;
        for (const auto& [x1, y1, x2, y2] : c.boxes) {
            boxes.push_back({WorldPoint{x1, y1, 0.0}, WorldPoint{x2, y1, 0.0}, WorldPoint{x2, y2, 0.0},
                             WorldPoint{x1, y2, 0.0}});
            kept.Add(boxes.back());
        }
        const std::vector<GraphicText*> left = KeepSideLabelsApart({label}, kept, *plan);
        double nx, ny;
        label->GetPosition(nx, ny);
        const Location* to = label->GetAttachedLocation();
        if (c.expect == Expect::Stays) {
            EXPECT_EQ(left, std::vector<GraphicText*>{label});
            EXPECT_EQ(std::make_pair(nx, ny), std::make_pair(x, y));
            EXPECT_EQ(to, nullptr);
            continue;
        }
        EXPECT_TRUE(left.empty());
        ASSERT_EQ(label->UpdateExtent(), 1);
        const TextBoxCorners& box = label->GetBox();
        for (const TextBoxCorners& other : boxes) EXPECT_FALSE(TextBoxesMeet(box, other, 0.0));
        for (const WorldPoint& corner : box)
            EXPECT_TRUE(corner.x >= l && corner.x <= r && corner.y >= b && corner.y <= t);
        if (c.expect == Expect::Along) {
            EXPECT_EQ(to, nullptr);
            EXPECT_NEAR(ny, y, 1e-6);
            continue;
        }
        ASSERT_NE(to, nullptr);
        double lx, ly;
        to->GetXY(lx, ly);
        // To its line.
        EXPECT_NEAR(ly, 1000.0, 1e-6);
        EXPECT_TRUE(lx > x0 && lx < x0 + 40.0) << lx;
        EXPECT_FALSE(SegmentCrossesBox(nx, ny, lx, ly, box, 0.05));
        for (const TextBoxCorners& other : boxes) EXPECT_FALSE(SegmentCrossesBox(nx, ny, lx, ly, other, -0.1));
    }
}

// The same crowded lots labelled by every path read the same: labelled
// again at once, again after Undelete All, on a second plan after the
// first, on a plan labelled on a thread of its own (nothing kept from an
// earlier labelling); near the origin, far below zero or millions of
// metres out, each clear or its lots named. (The frame and the grid's
// figures differ from place to place, so the places differ too.)
TEST_P(CrowdedLotsTest, TheSameLotsLabelAlikeByEveryPathAnywhere) {
    const Corner origins[] = {{1000.0, 1000.0}, {-2.5e6, -3.7e6}, {6.2e6, 8.9e5}, {-4.0e5, 7.3e6}};
    int32_t first = 101;
    for (const auto& [ox, oy] : origins) {
        SCOPED_TRACE(Format("lots at %.0f %.0f", ox, oy));
        m_numbers.clear();
        // Ten 3 m lots at 1:1000, numbers set outside with leaders, and
        // three parallelograms beside them.
        Row(first, ox, oy, 90.0, 0.0, 30.0, std::vector<double>(10, 3.0), Format("T%d_", first));
        Row(first + 20, ox + 50.0, oy, 70.0, 340.0, 25.0, {3.9, 4.4, 4.9}, Format("P%d_", first));
        const auto label = [&] { Label(kPlanFormatA3, 1000, ox - 60.0, oy - 40.0, ox + 90.0, oy + 70.0); };
        label();
        ExpectClearOrTold();
        const std::vector<Placed> labelled = PictureOf(ox, oy);
        ASSERT_GT(labelled.size(), 40u);

        ASSERT_EQ(LabelAgain(), 1);
        EXPECT_EQ(Unlike(PictureOf(ox, oy), labelled), "") << "labelled again";
        m_messages.m_answers = {kYes};
        ASSERT_EQ(m_plan().UndeleteAll(), 1);
        ASSERT_EQ(LabelAgain(), 1);
        EXPECT_EQ(Unlike(PictureOf(ox, oy), labelled), "") << "after Undelete All";

        label();
        EXPECT_EQ(Unlike(PictureOf(ox, oy), labelled), "") << "a second plan";
        std::thread(label).join();
        EXPECT_EQ(Unlike(PictureOf(ox, oy), labelled), "") << "on a thread of its own";
        m_messages.m_calls.clear();

        first += 100;
    }
}


// Narrow lots at 1:1000 whose numbers and side labels go outside with
// leaders, square to the sheet and turned: no leader's head, a lot
// number's or a side label's, is drawn over its own letters, in whatever
// frame the label is turned; the rest clear or named.
TEST_P(CrowdedLotsTest, LeaderHeadsKeepOffTheirOwnLettersAtEveryTurn) {
    struct Case {
        const char* what;
        double along, back;
    };
    const Case cases[] = {
        {"square", 90.0, 0.0},
        {"turned 45", 45.0, 315.0},
        {"turned 134", 134.0, 44.0},
        {"parallelograms", 70.0, 340.0},
        {"turned 200", 200.0, 110.0},
    };
    int32_t first = 601;
    double x = 1000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_numbers.clear();
        Row(first, x, 1000.0, c.along, c.back, 25.0, {3.0, 3.5, 4.0, 3.0, 4.5}, Format("H%d_", first));
        Label(kPlanFormatA3, 1000, x - 60.0, 940.0, x + 60.0, 1060.0);
        EXPECT_EQ(Joined(HeadsOnOwnLetters()), "");
        ExpectClearOrTold();
        first += 10;
        x += 500.0;
    }
}

// A plan of crowded lots labelled, saved and reopened labels again as it
// was: each label once, at the same place, and nothing left over.
TEST_P(CrowdedLotsTest, ReopenedAndLabelledAgainReadsAsLabelled) {
    Row(101, 1000.0, 1000.0, 90.0, 0.0, 30.0, std::vector<double>(10, 3.0), "T");
    Row(121, 1050.0, 1000.0, 70.0, 340.0, 25.0, {3.9, 4.4, 4.9}, "P");
    Label(kPlanFormatA3, 1000, 940.0, 960.0, 1090.0, 1070.0);
    ExpectClearOrTold();
    const std::vector<Placed> labelled = PictureOf(0.0, 0.0);
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen());
    EXPECT_EQ(Unlike(PictureOf(0.0, 0.0), labelled), "") << "as read";
    ASSERT_EQ(LabelAgain(), 1);
    EXPECT_EQ(Unlike(PictureOf(0.0, 0.0), labelled), "") << "labelled again";
    ExpectClearOrTold();
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen());
    ASSERT_EQ(LabelAgain(), 1);
    EXPECT_EQ(Unlike(PictureOf(0.0, 0.0), labelled), "") << "twice";
}

// A plan an earlier build labelled, its side labels' leaders cut short
// (the head back over the label's letters), saved and reopened: labelled
// again, each label is laid once, as a fresh labelling lays it, and no
// head is left on its own letters.
TEST_P(CrowdedLotsTest, ShortLeadersOfAnEarlierLabellingAreLaidAgain) {
    Row(101, 1000.0, 1000.0, 90.0, 0.0, 30.0, std::vector<double>(10, 3.0), "T");
    Row(121, 1050.0, 1000.0, 70.0, 340.0, 25.0, {3.9, 4.4, 4.9}, "P");
    Label(kPlanFormatA3, 1000, 940.0, 960.0, 1090.0, 1070.0);
    EXPECT_EQ(Joined(HeadsOnOwnLetters()), "") << "fresh";
    m_messages.m_calls.clear();
    const std::vector<Placed> fresh = PictureOf(0.0, 0.0);
    const double mm = m_plan().GetScale() / 1000.0;
    int shortened = 0;
    std::set<GraphicText*> seen;
    std::vector<GraphicText*> led;
    for (const auto& [key, cell] : m_plan().GetCells())
        for (GraphicText* text : cell->Texts().Items()) {
            if (!seen.insert(text).second || !text->GetAttribute()) continue;
            const uint8_t kind = text->GetAttribute()->GetType();
            if (text->GetAttachedLocation() && (kind == kAttributeLength || kind == kAttributeAngle))
                led.push_back(text);
        }
    for (GraphicText* text : led) {
        double x, y, tx, ty;
        text->GetPosition(x, y);
        text->GetAttachedLocation()->GetXY(tx, ty);
        const double d = std::hypot(x - tx, y - ty);
        if (d <= 1.0 * mm) continue;
        // Held 1 mm off the line, as the earlier build held it, and filed
        // where it now stands.
        std::vector<int32_t> keys;
        m_plan().GetTextCells(*text, keys);
        text->SetPosition(tx + (x - tx) / d * mm, ty + (y - ty) / d * mm);
        text->UpdateExtent();
        m_plan().ReindexText(text, keys);
        ++shortened;
    }
    ASSERT_GT(shortened, 0);
    // Taken as the labelling laid them.
    m_plan().RecordLabelPlaces();
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen());
    ASSERT_EQ(LabelAgain(), 1);
    std::vector<std::string> twice;
    for (const std::string& f : Faults())
        if (f.find(" shown ") != std::string::npos) twice.push_back(f);
    EXPECT_EQ(Joined(twice), "");
    EXPECT_EQ(Joined(HeadsOnOwnLetters()), "");
    EXPECT_EQ(Unlike(PictureOf(0.0, 0.0), fresh), "");
    ExpectClearOrTold();
}

// A lot number the user moved, its leader drawn by hand across the words
// of a bearing spread over the rear lines: labelled again, the bearing is
// laid where it was (it never moves), through that leader, and a lot is
// named to the user.
TEST_P(CrowdedLotsTest, ASpreadBearingLaidThroughAHandLeaderNamesALot) {
    Row(101, 1000.0, 1000.0, 90.0, 0.0, 30.0, std::vector<double>(10, 6.0), "T");
    Label(kPlanFormatA3, 500, 960.0, 970.0, 1100.0, 1060.0);
    ExpectClear();
    const double mm = m_plan().GetScale() / 1000.0;
    GraphicText* number = nullptr;
    std::optional<TextBoxCorners> word;
    std::set<GraphicText*> seen;
    for (const auto& [key, cell] : m_plan().GetCells())
        for (GraphicText* text : cell->Texts().Items()) {
            if (!seen.insert(text).second || !text->GetAttribute()) continue;
            const uint8_t kind = text->GetAttribute()->GetType();
            std::string shown;
            text->GetText(shown);
            if (kind == kAttributeLotText && shown == "105") number = text;
            if (kind == kAttributeAngle && !word && text->GetLineNumber() == 0) {
                const std::vector<TextBoxCorners> words = WordBoxesOf(*text);
                if (words.size() > 1) word = words[words.size() / 2];
            }
        }
    ASSERT_NE(number, nullptr);
    ASSERT_TRUE(word.has_value()) << "no bearing spread over a run of lines";
    const double wx = ((*word)[0].x + (*word)[2].x) / 2.0, wy = ((*word)[0].y + (*word)[2].y) / 2.0;
    // Moved by hand 8 mm off the word, its leader back across the word's
    // middle to 8 mm the other side.
    number->SetMaker(kLabelMovedByHand);
    number->SetPosition(wx + 1.0 * mm, wy + 8.0 * mm);
    number->SetAttachedLocation(std::make_unique<Location>(wx - 1.0 * mm, wy - 8.0 * mm));
    number->UpdateExtent();
    m_messages.m_calls.clear();
    ASSERT_EQ(LabelAgain(), 1);
    // Still where it was, and through the leader.
    bool through = false;
    seen.clear();
    for (const auto& [key, cell] : m_plan().GetCells())
        for (GraphicText* text : cell->Texts().Items()) {
            if (!seen.insert(text).second || !text->GetAttribute() ||
                text->GetAttribute()->GetType() != kAttributeAngle)
                continue;
            for (const TextBoxCorners& box : InkOf(*text, mm).boxes)
                through = through || SegmentCrossesBox(wx + 1.0 * mm, wy + 8.0 * mm, wx - 1.0 * mm,
                                                       wy - 8.0 * mm, box, 0.05 * mm);
        }
    ASSERT_TRUE(through) << "the bearing moved off the leader";
    EXPECT_NE(NamedLots(m_messages.Texts()), "") << Told();
}

// A side label the user moved by hand along its line, level with its
// neighbours' labels: labelled again, it keeps the user's place and the
// labels laid about it keep clear of its ink and a word's gap from its
// ends; or the lot is named.
TEST_P(CrowdedLotsTest, LabelledAgainAfterALabelIsMovedByHand) {
    struct Case {
        const char* what;
        // How far along its line, in paper, the label is moved.
        double alongMm;
    };
    const Case cases[] = {{"a little", 2.0}, {"up to its neighbour", 5.0}, {"past its neighbour", 9.0}};
    int32_t first = 701;
    double x = 1000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_numbers.clear();
        Row(first, x, 1000.0, 90.0, 0.0, 24.0, std::vector<double>(6, 6.0), Format("H%d_", first));
        Label(kPlanFormatA3, 500, x - 40.0, 970.0, x + 76.0, 1054.0);
        ExpectClearOrTold();
        const double mm = m_plan().GetScale() / 1000.0;
        GraphicText* moved = nullptr;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : m_plan().GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second || !text->GetAttribute() || moved) continue;
                if (text->GetAttribute()->GetType() == kAttributeLength && !text->GetAttachedLocation() &&
                    std::fabs(std::sin(text->GetAngle())) < 1e-6)
                    moved = text;
            }
        ASSERT_NE(moved, nullptr);
        double mx, my;
        moved->GetPosition(mx, my);
        std::vector<int32_t> keys;
        m_plan().GetTextCells(*moved, keys);
        moved->SetMaker(kLabelMovedByHand);
        moved->SetPosition(mx + c.alongMm * mm, my);
        moved->UpdateExtent();
        m_plan().ReindexText(moved, keys);
        ASSERT_EQ(LabelAgain(), 1);
        double ax, ay;
        moved->GetPosition(ax, ay);
        EXPECT_NEAR(ax, mx + c.alongMm * mm, 1e-9);
        EXPECT_NEAR(ay, my, 1e-9);
        ExpectClearOrTold();
        first += 10;
        x += 500.0;
    }
}

// Rows of lots whose corners carry stone numbers, the job's lines drawn as
// a sheet transfer draws them, turned every way at scales from 1:250 to
// 1:5000 and with long station ids: every label clear of the stone numbers,
// ids and marks, or its lot named; labelling again with nothing changed,
// and again after a save, lays the same and names the same lots.
TEST_P(CrowdedLotsTest, StoneNumberedCornersAtEveryTurnAndScale) {
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t scale;
        double along;
        const char* prefix;
    };
    const Case cases[] = {
        {"square at A3 1:250", kPlanFormatA3, 250, 90.0, "S"},
        {"turned 90 at A3 1:500", kPlanFormatA3, 500, 0.0, "S"},
        {"turned 135 at B3 1:1000", kPlanFormatB3, 1000, 135.0, "S"},
        {"turned 180 at A3 1:500", kPlanFormatA3, 500, 270.0, "S"},
        {"long ids at A3 1:500", kPlanFormatA3, 500, 90.0, "BOUNDARYSTONE"},
        {"square at A 1:5000", kPlanFormatA, 5000, 90.0, "S"},
    };
    int32_t first = 801;
    double x = 1000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_numbers.clear();
        const std::string prefix = Format("%s%d_", c.prefix, first);
        const double b = (c.along - 90.0) * std::numbers::pi / 180.0;
        Row(first, x, 1000.0, c.along, c.along - 90.0, 14.0, std::vector<double>(5, 8.0), prefix);
        const double margin = 40.0 * c.scale / 1000.0 + 40.0;
        const double cx = x + 20.0 * std::sin(c.along * std::numbers::pi / 180.0) + 7.0 * std::sin(b);
        const double cy = 1000.0 + 20.0 * std::cos(c.along * std::numbers::pi / 180.0) + 7.0 * std::cos(b);
        LabelStoneNumbered(prefix, c.type, c.scale, MapRegion(cx - margin, cy - margin, cx + margin, cy + margin));
        if (HasFatalFailure()) return;
        size_t stones = 0;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : m_plan().GetCells())
            for (GraphicText* text : cell->Texts().Items())
                if (seen.insert(text).second && text->GetAttribute() &&
                    text->GetAttribute()->GetType() == kAttributeStoneNum)
                    ++stones;
        EXPECT_GT(stones, 0u);
        const std::vector<Placed> labelled = PictureOf(x, 1000.0);
        const std::string told = NamedLots(m_messages.Texts());
        ExpectClearOrTold();
        ASSERT_EQ(LabelAgain(), 1);
        EXPECT_EQ(Unlike(PictureOf(x, 1000.0), labelled), "") << "labelled again";
        EXPECT_EQ(NamedLots(m_messages.Texts()), told) << "labelled again";
        ExpectClearOrTold();
        SaveAndReopen();
        ASSERT_EQ(LabelAgain(), 1);
        EXPECT_EQ(Unlike(PictureOf(x, 1000.0), labelled), "") << "reopened and labelled again";
        EXPECT_EQ(NamedLots(m_messages.Texts()), told) << "reopened and labelled again";
        ExpectClearOrTold();
        first += 10;
        x += 500.0;
    }
}

// A lot's number moved by hand onto its corner's stone number keeps the
// user's place; the lot is named at each labelling, the same lot each
// time, and labelling again with nothing changed lays the same.
TEST_P(CrowdedLotsTest, ANumberMovedOntoAStoneNumberNamesItsLotAtEveryLabelling) {
    const std::string prefix = "M901_";
    Row(901, 1000.0, 1000.0, 90.0, 0.0, 24.0, std::vector<double>(4, 10.0), prefix);
    LabelStoneNumbered(prefix, kPlanFormatA3, 500, MapRegion(960.0, 960.0, 1080.0, 1064.0));
    if (HasFatalFailure()) return;
    ExpectClearOrTold();
    const double mm = m_plan().GetScale() / 1000.0;
    GraphicText* number = nullptr;
    std::set<GraphicText*> seen;
    for (const auto& [key, cell] : m_plan().GetCells())
        for (GraphicText* text : cell->Texts().Items()) {
            if (!seen.insert(text).second || !text->GetAttribute() ||
                text->GetAttribute()->GetType() != kAttributeLotText)
                continue;
            int32_t lot = 0;
            text->GetAttribute()->GetLotNumber(lot);
            if (lot == 902) number = text;
        }
    ASSERT_NE(number, nullptr);
    // Just inside the lot, over the upper number of its corner at 1010.
    std::vector<int32_t> keys;
    m_plan().GetTextCells(*number, keys);
    number->SetMaker(kLabelMovedByHand);
    number->SetPosition(1010.0 + 1.0 * mm, 1000.0 + 2.0 * mm);
    number->UpdateExtent();
    m_plan().ReindexText(number, keys);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(LabelAgain(), 1);
        const std::vector<Placed> now = PictureOf(1000.0, 1000.0);
        bool kept = false;
        for (const Placed& p : now)
            kept = kept || (p.kind == kAttributeLotText && p.text == "902" &&
                            std::fabs(p.x - (10.0 + 1.0 * mm)) < 1e-9 && std::fabs(p.y - 2.0 * mm) < 1e-9);
        EXPECT_TRUE(kept);
        EXPECT_TRUE(label_ink::Names(NamedLots(m_messages.Texts()), 902)) << Told();
        EXPECT_FALSE(label_ink::Names(NamedLots(m_messages.Texts()), 901)) << Told();
        EXPECT_FALSE(label_ink::Names(NamedLots(m_messages.Texts()), 903)) << Told();
        ExpectClearOrTold();
    }
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Metrics, CrowdedLotsTest, testing::Values(Metrics::Fixed, Metrics::Program), MetricsName);
