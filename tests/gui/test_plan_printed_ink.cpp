// Labelled plans printed to a PDF file through the program's own PDF
// printer, their labels judged by the ink on the printed page: the strokes
// the page draws, each with its pen's width, read from the PDF's content.
// Lots of 6 x 20 m turned 25 and 45 degrees to the sheet at A3 1:500, and a
// 6 m right-of-way between rural lots turned to the sheet at B3 1:1500, its
// division line moved along the strip a month later and labelled again: no
// label's ink meets another label's, a lot's side, a corner's mark, a
// leader or the frame, and no two labels on one line run on into one
// another; or the lot is named in "No Clear Place For Some Labels Of Lot".

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/Lot.h"
#include "compute/lot_job_builder.h"
#include "model/Attribute.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/PlanConversions.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Format.h"
#include "platform/Printers.h"
#include "platform/qt/QtPrintTargets.h"
#include "support/DrawingContents.h"
#include "support/ExternalTool.h"
#include "support/LabelInkJudge.h"
#include "support/MovedStation.h"
#include "support/ShippedStrokeFont.h"
#include "support/TempFolder.h"

namespace printed_ink {

namespace fs = std::filesystem;
using label_ink::Fault;
using label_ink::Ink;
using label_ink::Stroke;

// ---- The page as printed

// One run of the pen on the page: its points in millimetres from the
// page's lower-left corner and the pen's width; a filled figure's outline
// with no width.
struct PageStroke {
    std::vector<std::pair<double, double>> points;
    double width = 0.0;
};

// The content stream of page 1, uncompressed by qpdf.
std::string PageContent(const fs::path& pdf) {
    const ExternalToolRun pages = RunExternalTool("qpdf --show-pages " + ShellQuoted(pdf));
    EXPECT_EQ(pages.status, 0) << pages.output;
    // "page 1: 6 0 R", "  content:", then one "    7 0 R" line a stream;
    // page 1's only.
    std::istringstream lines(pages.output);
    std::string content;
    bool contents = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("page ", 0) == 0) {
            if (line.rfind("page 1:", 0) != 0) break;
            continue;
        }
        if (line.find("content:") != std::string::npos) {
            contents = true;
            continue;
        }
        std::istringstream object(line);
        int number = 0, generation = 0;
        std::string r;
        if (!contents || !(object >> number >> generation >> r) || r != "R") continue;
        const ExternalToolRun stream = RunExternalTool(
            Format("qpdf --show-object=%d,%d --filtered-stream-data ", number, generation) + ShellQuoted(pdf));
        EXPECT_EQ(stream.status, 0);
        content += stream.output + "\n";
    }
    return content;
}

// The strokes and filled outlines a page's content draws, after its
// transforms, in millimetres. Texts, images and clips draw no ink the
// plan prints (its texts are strokes of the stroke font).
std::vector<PageStroke> PageStrokes(const std::string& content) {
    struct Matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        Matrix Then(const Matrix& m) const {  // this, then m
            return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
                    e * m.a + f * m.c + m.e, e * m.b + f * m.d + m.f};
        }
    };
    struct State {
        Matrix ctm;
        double width = 1.0;
    };
    constexpr double kMmPerPoint = 25.4 / 72.0;
    std::vector<State> saved;
    State state;
    std::vector<double> operands;
    std::vector<std::vector<std::pair<double, double>>> path;
    std::vector<PageStroke> strokes;
    const auto page = [&](double x, double y) {
        const Matrix& m = state.ctm;
        return std::make_pair((m.a * x + m.c * y + m.e) * kMmPerPoint, (m.b * x + m.d * y + m.f) * kMmPerPoint);
    };
    const auto paint = [&](bool stroke, bool fill) {
        const double scale = std::sqrt(std::fabs(state.ctm.a * state.ctm.d - state.ctm.b * state.ctm.c));
        for (auto& points : path)
            if (!points.empty()) {
                if (stroke) strokes.push_back({points, state.width * scale * kMmPerPoint});
                if (fill && !stroke) strokes.push_back({points, 0.0});
            }
        path.clear();
    };
    size_t i = 0;
    const size_t n = content.size();
    while (i < n) {
        const char ch = content[i];
        if (std::isspace(static_cast<unsigned char>(ch))) {
            ++i;
            continue;
        }
        if (ch == '%') {
            while (i < n && content[i] != '\n') ++i;
            continue;
        }
        if (ch == '(') {  // a string: skipped, nested brackets and escapes kept count of
            int depth = 0;
            for (; i < n; ++i) {
                if (content[i] == '\\') {
                    ++i;
                    continue;
                }
                if (content[i] == '(') ++depth;
                if (content[i] == ')' && --depth == 0) break;
            }
            ++i;
            operands.clear();
            continue;
        }
        if (ch == '[' || ch == ']' || ch == '<' || ch == '>' || ch == '{' || ch == '}') {
            ++i;
            continue;
        }
        size_t j = i;
        if (ch == '/') ++j;
        while (j < n && !std::isspace(static_cast<unsigned char>(content[j])) &&
               std::string_view("()<>[]{}/%").find(content[j]) == std::string_view::npos)
            ++j;
        const std::string token = content.substr(i, j - i);
        i = j;
        if (token.empty()) {
            ++i;
            continue;
        }
        if (token[0] == '/') continue;
        if (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-' || token[0] == '+' || token[0] == '.') {
            operands.push_back(std::atof(token.c_str()));
            continue;
        }
        const auto arg = [&](size_t k) { return k < operands.size() ? operands[k] : 0.0; };
        if (token == "q") {
            saved.push_back(state);
        } else if (token == "Q") {
            if (!saved.empty()) state = saved.back(), saved.pop_back();
        } else if (token == "cm" && operands.size() >= 6) {
            const size_t k = operands.size() - 6;
            state.ctm = Matrix{arg(k), arg(k + 1), arg(k + 2), arg(k + 3), arg(k + 4), arg(k + 5)}.Then(state.ctm);
        } else if (token == "w" && !operands.empty()) {
            state.width = operands.back();
        } else if (token == "m" && operands.size() >= 2) {
            path.push_back({page(arg(operands.size() - 2), arg(operands.size() - 1))});
        } else if (token == "l" && operands.size() >= 2 && !path.empty()) {
            path.back().push_back(page(arg(operands.size() - 2), arg(operands.size() - 1)));
        } else if ((token == "c" || token == "v" || token == "y") && !path.empty() && !path.back().empty()) {
            // A Bezier curve, in eight straight pieces.
            const size_t count = token == "c" ? 6 : 4;
            if (operands.size() >= count) {
                const size_t k = operands.size() - count;
                // Its control points back in the page's units.
                const auto [sx, sy] = path.back().back();
                std::vector<std::pair<double, double>> p{{sx, sy}};
                for (size_t m = 0; m < count; m += 2) p.push_back(page(arg(k + m), arg(k + m + 1)));
                if (token == "v") p.insert(p.begin() + 1, p.front());
                if (token == "y") p.push_back(p.back());
                for (int s = 1; s <= 8; ++s) {
                    const double t = s / 8.0, u = 1.0 - t;
                    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
                    path.back().push_back({b0 * p[0].first + b1 * p[1].first + b2 * p[2].first + b3 * p[3].first,
                                           b0 * p[0].second + b1 * p[1].second + b2 * p[2].second +
                                               b3 * p[3].second});
                }
            }
        } else if (token == "h") {
            if (!path.empty() && !path.back().empty()) path.back().push_back(path.back().front());
        } else if (token == "re" && operands.size() >= 4) {
            const size_t k = operands.size() - 4;
            const double x = arg(k), y = arg(k + 1), w = arg(k + 2), hgt = arg(k + 3);
            path.push_back({page(x, y), page(x + w, y), page(x + w, y + hgt), page(x, y + hgt), page(x, y)});
        } else if (token == "S" || token == "s") {
            if (token == "s" && !path.empty() && !path.back().empty()) path.back().push_back(path.back().front());
            paint(true, false);
        } else if (token == "f" || token == "F" || token == "f*") {
            paint(false, true);
        } else if (token == "B" || token == "B*" || token == "b" || token == "b*") {
            paint(true, true);
        } else if (token == "n") {
            path.clear();
        }
        operands.clear();
    }
    return strokes;
}

// How far apart two segments lie.
double SegmentGap(std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> c,
                  std::pair<double, double> d) {
    if (label_ink::SegmentsCross(a.first, a.second, b.first, b.second, c.first, c.second, d.first, d.second))
        return 0.0;
    using label_ink::DistanceToSegment;
    return std::min({DistanceToSegment(a.first, a.second, c.first, c.second, d.first, d.second),
                     DistanceToSegment(b.first, b.second, c.first, c.second, d.first, d.second),
                     DistanceToSegment(c.first, c.second, a.first, a.second, b.first, b.second),
                     DistanceToSegment(d.first, d.second, a.first, a.second, b.first, b.second)});
}

// The segments of page strokes filed by 1 mm squares of the page.
class PageIndex {
public:
    struct Segment {
        std::pair<double, double> a, b;
        double width;
        size_t stroke;
    };
    void Add(const PageStroke& stroke, size_t number) {
        for (size_t k = 0; k + 1 < stroke.points.size(); ++k) {
            const Segment s{stroke.points[k], stroke.points[k + 1], stroke.width, number};
            m_segments.push_back(s);
            ForSquares(s.a, s.b, 0.0, [&](int64_t key) { m_squares[key].push_back(m_segments.size() - 1); });
        }
    }
    // The segments that may come within `reach` of the segment.
    template <class Fn>
    void Near(std::pair<double, double> a, std::pair<double, double> b, double reach, Fn&& fn) const {
        std::set<size_t> seen;
        ForSquares(a, b, reach, [&](int64_t key) {
            if (const auto found = m_squares.find(key); found != m_squares.end())
                for (const size_t s : found->second)
                    if (seen.insert(s).second) fn(m_segments[s]);
        });
    }

private:
    template <class Fn>
    static void ForSquares(std::pair<double, double> a, std::pair<double, double> b, double reach, Fn&& fn) {
        const auto lo = [&](double u, double v) { return static_cast<int64_t>(std::floor(std::min(u, v) - reach)); };
        const auto hi = [&](double u, double v) { return static_cast<int64_t>(std::floor(std::max(u, v) + reach)); };
        for (int64_t x = lo(a.first, b.first); x <= hi(a.first, b.first); ++x)
            for (int64_t y = lo(a.second, b.second); y <= hi(a.second, b.second); ++y) fn(x * 100000 + y);
    }
    std::vector<Segment> m_segments;
    std::map<int64_t, std::vector<size_t>> m_squares;
};

// ---- Lots, labelled and printed

class PrintedPlanInkTest : public LotJob {
protected:
    PrintedPlanInkTest() {
        LoadShippedStrokeFont(m_workspace.GetTextDrv());
        SetPrinters(&m_printers);
        m_printers.Add(std::make_unique<PdfPrintTarget>());
    }
    ~PrintedPlanInkTest() override {
        m_view.ShowDrawing(nullptr);
        SetPrinters(nullptr);
    }

    // A line between two corners with the bearing and distance they make,
    // once whichever way it was asked for.
    void Side(const std::string& a, const std::string& b) {
        if (m_store->FindLine(a, b) || m_store->FindLine(b, a)) return;
        double x1, y1, x2, y2, bearing, distance;
        m_store->FindStation(a)->GetCoordinates(x1, y1);
        m_store->FindStation(b)->GetCoordinates(x2, y2);
        BearingDistanceDms(x1, y1, x2, y2, bearing, distance);
        Line(a, b, bearing, std::round(distance * 1000.0) / 1000.0);
    }
    // A lot over the named corners (anticlockwise), each a fixed station at
    // its place with a boundary stone's mark.
    void AddLot(int32_t number, const std::vector<std::pair<std::string, std::pair<double, double>>>& corners) {
        std::string route;
        for (const auto& [name, at] : corners)
            if (!m_store->FindStation(name)) Fixed(name, at.first, at.second)->SetMarkerType(84);
        for (size_t k = 0; k < corners.size(); ++k) {
            Side(corners[k].first, corners[(k + 1) % corners.size()].first);
            route += corners[k].first + ",";
        }
        route += corners.front().first;
        Lot* lot = MakeLot(number, route);
        ASSERT_EQ(lot->Compute(), 1) << number;
        m_numbers.push_back(number);
    }
    // A station moved by a field-book change: its lines' values follow, and
    // the lots are computed again.
    void MoveStation(const std::string& name, double dx, double dy) {
        MoveStationAndItsLines(*m_store, name, dx, dy);
        for (const auto& [number, lot] : m_store->GetLots()) lot->Compute();
    }

    // A plan of the lots on a sheet holding every corner with 30 mm of
    // paper to spare, labelled.
    void Label(uint8_t type, uint16_t scale) {
        double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
        for (const int32_t n : m_numbers)
            for (const ReducedLine* line : LotRouteLines(*m_store, n))
                for (const Station* station : {line->GetFromStation(), line->GetToStation()}) {
                    double x, y;
                    if (station->GetCoordinates(x, y) == 0) continue;
                    x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
                }
        const double margin = 30.0 * scale / 1000.0;
        m_plan = new PreCompPlan(Format("CP%zu", ++m_plans));
        m_store->AddGraphicContainer(m_plan);
        m_plan->SetId(static_cast<int16_t>(m_plans));
        m_view.ShowDrawing(m_plan);
        m_plan->SetPlanType(type);
        m_plan->SetScale(scale);
        m_plan->SetSheetRect(MapRegion(x1 - margin, y1 - margin, x2 + margin, y2 + margin));
        std::string list;
        for (int32_t n : m_numbers) list += (list.empty() ? "" : ",") + Format("%d", n);
        ASSERT_EQ(m_plan->SetLotsFromText(list), 1);
        m_said = m_messages.Texts().size();
        ASSERT_EQ(m_plan->AutoLabel(), 1);
    }
    void LabelAgain() {
        m_said = m_messages.Texts().size();
        m_messages.m_answers = {kYes, kYes};
        ASSERT_EQ(m_plan->AutoLabel(), 1);
    }
    // The plan printed on the PDF printer, as Print of the drawing window
    // prints a plan's sheet.
    fs::path Print(const std::string& name) {
        const fs::path pdf = m_out.path() / (name + ".pdf");
        PrintTarget* target = m_printers.Find(kPdfPrinterName);
        target->SetFileName(pdf.string());
        PlanConversions conversions(m_view);
        EXPECT_EQ(conversions.SwitchDefaultPrinter(kPdfPrinterName), 1);
        EXPECT_EQ(conversions.PrintPlan("Plan"), 1);
        EXPECT_TRUE(fs::exists(pdf));
        return pdf;
    }

    // Every fault of the plan's labels as the page prints them, on lots the
    // labelling did not name.
    std::vector<std::string> PrintedFaults(const fs::path& pdf) {
        const std::vector<PageStroke> page = PageStrokes(PageContent(pdf));
        EXPECT_GT(page.size(), 100u);
        const double scale = m_plan->GetScale();
        const double mm = scale / 1000.0;
        double ex1, ey1, ex2, ey2;
        m_plan->GetExtent(ex1, ey1, ex2, ey2);
        // The sheet's lower-left corner is the page's.
        const auto onPage = [&](double x, double y) { return std::make_pair((x - ex1) / mm, (y - ey1) / mm); };
        const auto inWorld = [&](std::pair<double, double> p) { return std::make_pair(ex1 + p.first * mm, ey1 + p.second * mm); };

        // Each text's strokes where the screen lays them, on the page.
        std::vector<GraphicText*> texts;
        std::vector<std::vector<Stroke>> laid;
        for (GraphicText* text : TextsOnce(*m_plan)) {
            if (!text->GetAttribute() || !text->GetVisible() || text->GetWrapWidth() != 0) continue;
            std::vector<Stroke> strokes = label_ink::ScreenStrokesOf(*text);
            for (Stroke& stroke : strokes)
                for (auto& p : stroke) p = onPage(p.first, p.second);
            texts.push_back(text);
            laid.push_back(std::move(strokes));
        }
        PageIndex laidIndex;
        std::vector<size_t> laidText;
        for (size_t t = 0; t < texts.size(); ++t)
            for (const Stroke& stroke : laid[t]) {
                laidIndex.Add({stroke, 0.0}, laidText.size());
                laidText.push_back(t);
            }
        // Each printed stroke is the text's whose laid strokes it follows
        // (every point within a dot's rounding and a little); the rest is
        // the plan's other ink.
        constexpr double kFollowsMm = 0.2;
        std::vector<std::vector<size_t>> printedOf(texts.size());
        std::vector<size_t> other;
        for (size_t s = 0; s < page.size(); ++s) {
            const PageStroke& stroke = page[s];
            std::map<size_t, double> worst;
            bool first = true;
            for (const auto& p : stroke.points) {
                std::map<size_t, double> here;
                laidIndex.Near(p, p, kFollowsMm, [&](const PageIndex::Segment& seg) {
                    const size_t t = laidText[seg.stroke];
                    const double d = label_ink::DistanceToSegment(p.first, p.second, seg.a.first, seg.a.second,
                                                                  seg.b.first, seg.b.second);
                    if (d <= kFollowsMm && (!here.count(t) || d < here[t])) here[t] = d;
                });
                if (first) {
                    worst = here;
                    first = false;
                } else {
                    for (auto it = worst.begin(); it != worst.end();)
                        if (!here.count(it->first)) it = worst.erase(it);
                        else it->second = std::max(it->second, here[it->first]), ++it;
                }
                if (worst.empty()) break;
            }
            if (worst.empty() || stroke.width == 0.0) {
                other.push_back(s);
                continue;
            }
            const auto best = std::min_element(worst.begin(), worst.end(),
                                               [](const auto& a, const auto& b) { return a.second < b.second; });
            printedOf[best->first].push_back(s);
        }
        std::vector<Fault> faults;
        label_ink::Judge judge(*m_store, *m_plan, m_numbers);
        const std::map<uint16_t, std::set<int32_t>> ofLines = judge.LotsOfLines();
        // Each text's ink as printed, in the plan's units.
        std::map<const GraphicText*, Ink> printed;
        double textPen = 0.0;
        for (size_t t = 0; t < texts.size(); ++t) {
            std::vector<Stroke> strokes;
            for (const size_t s : printedOf[t]) {
                Stroke world;
                for (const auto& p : page[s].points) world.push_back(inWorld(p));
                strokes.push_back(world);
                textPen = std::max(textPen, page[s].width);
            }
            printed[texts[t]] = label_ink::InkOfStrokes(*texts[t], strokes, mm);
            // Printed as laid: every laid stroke has a printed one on it.
            if (printedOf[t].size() < laid[t].size()) {
                const Ink ink = label_ink::InkOf(*texts[t], mm);
                faults.push_back({Format("%s printed with %zu of its %zu strokes", label_ink::Where(ink).c_str(),
                                         printedOf[t].size(), laid[t].size()),
                                  judge.LotsOf(ink, ofLines), ink.kind == kAttributeArea});
            }
        }
        EXPECT_GT(textPen, 0.0);
        // The pens as printed.
        double linePen = 0.0;
        for (const size_t s : other) linePen = std::max(linePen, page[s].width);
        judge.textPenHalfMm = std::max(judge.textPenHalfMm, textPen / 2.0);
        // The page's dots are tenths of a millimetre.
        judge.roundingMm = 0.05 * std::sqrt(2.0);
        judge.inkOf = [&](GraphicText& text, double) { return printed.at(&text); };
        std::vector<Fault> judged = judge.Faults();
        faults.insert(faults.end(), judged.begin(), judged.end());

        // Each lot or side label's printed strokes keep clear of the page's
        // other ink (the lots' sides, the marks, the frame, the grid and the
        // leaders), its own leader aside; by more than the page's dots
        // round the two apart.
        PageIndex otherIndex;
        for (const size_t s : other) otherIndex.Add(page[s], s);
        for (size_t t = 0; t < texts.size(); ++t) {
            GraphicText& text = *texts[t];
            const uint8_t kind = text.GetAttribute()->GetType();
            if (kind != kAttributeLotText && kind != kAttributeArea && kind != kAttributeAngle &&
                kind != kAttributeLength)
                continue;
            // Its own leader's line and head, on the page.
            std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> own;
            if (const Location* to = text.GetAttachedLocation()) {
                double x1, y1, x2, y2;
                text.GetPosition(x1, y1);
                to->GetXY(x2, y2);
                own.push_back({onPage(x1, y1), onPage(x2, y2)});
                for (const auto& [hx, hy] : label_ink::LeaderHeadEnds(x1, y1, x2, y2, mm))
                    own.push_back({onPage(x2, y2), onPage(hx, hy)});
            }
            const auto isOwn = [&](const PageIndex::Segment& seg) {
                for (const auto& [a, b] : own)
                    if (label_ink::DistanceToSegment(seg.a.first, seg.a.second, a.first, a.second, b.first, b.second) <
                            kFollowsMm &&
                        label_ink::DistanceToSegment(seg.b.first, seg.b.second, a.first, a.second, b.first, b.second) <
                            kFollowsMm)
                        return true;
                return false;
            };
            std::string met;
            for (const size_t s : printedOf[t]) {
                const PageStroke& mine = page[s];
                for (size_t k = 0; k + 1 < mine.points.size() && met.empty(); ++k)
                    otherIndex.Near(mine.points[k], mine.points[k + 1], (mine.width + linePen) / 2.0 + 0.1,
                                    [&](const PageIndex::Segment& seg) {
                                        if (!met.empty() || isOwn(seg)) return;
                                        const double gap = SegmentGap(mine.points[k], mine.points[k + 1], seg.a, seg.b);
                                        if (gap + judge.roundingMm < (mine.width + seg.width) / 2.0 - 0.01)
                                            met = Format("%.2f %.2f - %.2f %.2f mm on the page (pens %.2f and "
                                                         "%.2f mm, %.2f mm apart)",
                                                         seg.a.first, seg.a.second, seg.b.first, seg.b.second,
                                                         mine.width, seg.width, gap);
                                    });
            }
            if (!met.empty()) {
                const Ink& ink = printed.at(&text);
                faults.push_back({label_ink::Where(ink) + " printed on the plan's ink at " + met,
                                  judge.LotsOf(ink, ofLines), kind == kAttributeArea});
            }
        }
        const std::vector<std::string> all = m_messages.Texts();
        return label_ink::Judge::UntoldOf(faults, {all.begin() + static_cast<long>(m_said), all.end()});
    }

    PrinterLayer m_printers;
    TempFolder m_out{"vlx-printed-ink"};
    label_ink::PlanWindow m_view;
    PreCompPlan* m_plan = nullptr;
    size_t m_plans = 0;
    size_t m_said = 0;
    std::vector<int32_t> m_numbers;
};

// Six lots of 6 x 20 m in a row turned 25 and 45 degrees to the sheet,
// each printed on Format A3 at 1:500.
TEST_F(PrintedPlanInkTest, SixByTwentyMetreLotsTurnedToTheSheetAtA3OneToFiveHundred) {
    for (const double turn : {25.0, 45.0}) {
        SCOPED_TRACE(Format("turned %.0f", turn));
        m_numbers.clear();
        const double along = (90.0 + turn) * std::numbers::pi / 180.0, back = turn * std::numbers::pi / 180.0;
        // Each row far from the other, on a plan of its own.
        const double x0 = 1000.0 + 1000.0 * turn;
        const std::string p = Format("T%.0f_", turn);
        const auto front = [&](int k) {
            const double s = 6.0 * k + 0.05 * k * (k - 1) / 2.0;
            return std::make_pair(x0 + s * std::sin(along), 1000.0 + s * std::cos(along));
        };
        const auto rear = [&](int k) {
            const auto [x, y] = front(k);
            return std::make_pair(x + 20.0 * std::sin(back), y + 20.0 * std::cos(back));
        };
        for (int k = 0; k < 6; ++k)
            AddLot(static_cast<int32_t>(100 * turn) + k,
                   {{Format("%sF%d", p.c_str(), k), front(k)}, {Format("%sF%d", p.c_str(), k + 1), front(k + 1)},
                    {Format("%sR%d", p.c_str(), k + 1), rear(k + 1)}, {Format("%sR%d", p.c_str(), k), rear(k)}});
        ASSERT_NO_FATAL_FAILURE(Label(kPlanFormatA3, 500));
        EXPECT_EQ(label_ink::Joined(PrintedFaults(Print(p + "plan"))), "");
    }
}

// A 6 m right-of-way between rural lots of uneven frontage and depth, the
// whole turned 60 degrees to the sheet, on Format B3 at 1:1500, the strip
// and the lots in hectares; a month later the division line between the
// third and fourth lots on the left re-pegged 25 m along the strip.
TEST_F(PrintedPlanInkTest, ARightOfWayBetweenRuralLotsAtB3OneToFifteenHundredAndItsMovedDivisionLine) {
    SurveyClass(2);
    const double a = 60.0 * std::numbers::pi / 180.0;
    const double ux = std::sin(a), uy = std::cos(a), nx = -uy, ny = ux;
    const auto at = [&](double along, double across) {
        return std::make_pair(1000.0 + along * ux + across * nx, 1000.0 + along * uy + across * ny);
    };
    const std::vector<double> cuts{0.0, 15.72, 21.84, 73.22, 118.0, 191.67};
    // The rear corners of the rural lots: their frontages' ends set back
    // unevenly, and some lines not square to the strip.
    const std::vector<double> leftDepth{41.5, 38.2, 44.7, 39.9, 52.3, 47.1};
    const std::vector<double> leftSkew{0.0, 3.1, -2.4, 6.8, -4.2, 0.0};
    const std::vector<double> rightDepth{46.0, 49.3, 43.8, 55.1, 50.6, 44.2};
    const std::vector<double> rightSkew{0.0, -2.7, 1.9, -5.3, 3.6, 0.0};
    std::vector<std::pair<std::string, std::pair<double, double>>> way;
    for (size_t k = 0; k < cuts.size(); ++k) way.push_back({Format("L%zu", k), at(cuts[k], 0.0)});
    for (size_t k = cuts.size(); k-- > 0;) way.push_back({Format("R%zu", k), at(cuts[k], 6.0)});
    AddLot(6025, way);
    int32_t number = 6030;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        AddLot(number++, {{Format("L%zu", k), at(cuts[k], 0.0)},
                          {Format("A%zu", k), at(cuts[k] + leftSkew[k], -leftDepth[k])},
                          {Format("A%zu", k + 1), at(cuts[k + 1] + leftSkew[k + 1], -leftDepth[k + 1])},
                          {Format("L%zu", k + 1), at(cuts[k + 1], 0.0)}});
        AddLot(number++, {{Format("R%zu", k), at(cuts[k], 6.0)},
                          {Format("R%zu", k + 1), at(cuts[k + 1], 6.0)},
                          {Format("B%zu", k + 1), at(cuts[k + 1] + rightSkew[k + 1], 6.0 + rightDepth[k + 1])},
                          {Format("B%zu", k), at(cuts[k] + rightSkew[k], 6.0 + rightDepth[k])}});
    }
    ASSERT_NO_FATAL_FAILURE(Label(kPlanFormatB3, 1500));
    EXPECT_EQ(label_ink::Joined(PrintedFaults(Print("right-of-way"))), "");

    // The division line L3-A3 re-pegged 25 m along the strip: Compute, then
    // Label Again.
    MoveStation("L3", 25.0 * ux, 25.0 * uy);
    MoveStation("A3", 25.0 * ux, 25.0 * uy);
    ASSERT_NO_FATAL_FAILURE(LabelAgain());
    EXPECT_EQ(label_ink::Joined(PrintedFaults(Print("right-of-way-moved"))), "");
}

}  // namespace printed_ink
