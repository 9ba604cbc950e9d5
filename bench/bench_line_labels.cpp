// Labels built from geometry, measured with the fixed face metrics in a
// drawing window stand-in at 1:1000:
//  - the automatic bearing and distance label, with its end marks, of each
//    of the 30,000 drawn survey lines of a 20,000-station job (target:
//    under 1 s);
//  - the number and area of each of 3,000 lots of 10 legs, half of them
//    small, each tried in up to five placements (target: under 0.5 s).
// Each run labels into a fresh plan, with the stations' labelled marks
// cleared, so every run does the whole work.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/Lot.h"
#include "drawing/GraphicContainer.h"
#include "model/ActiveView.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "plan/TextBox.h"
#include "platform/Format.h"
#include "bench/LargeDrawing.h"
#include "tests/support/SurveyLineJob.h"

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 200;  // 20,000 stations
constexpr int kSurveyLines = 30000;
constexpr double kSpacing = 25.0;
constexpr int kLots = 3000;
constexpr int kLotLegs = 10;

using large_drawing::Lcg;

double Fraction(Lcg& random) { return random.Next() / 65536.0; }

// A window showing the plan: the plan's scale, and text boxes measured
// as the drawing window measures them.
class LabelBenchView : public ActiveDrawingView {
public:
    explicit LabelBenchView(GraphicContainer& plan) : m_plan(&plan) {
        theWorkspace().SetActiveCadView(this);
    }
    ~LabelBenchView() override { theWorkspace().SetActiveCadView(nullptr); }
    LabelBenchView(const LabelBenchView&) = delete;
    LabelBenchView& operator=(const LabelBenchView&) = delete;
    void Show(GraphicContainer& plan) { m_plan = &plan; }
    GraphicContainer* GetGraphicContainer() const override { return m_plan; }
    int16_t GetPlanScale() const override { return static_cast<int16_t>(m_plan->GetScale()); }
    int16_t SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                         uint8_t underline, uint8_t, int16_t fontIndex, int32_t alignment,
                         uint8_t colourIndex) override {
        m_state.Set(height, angle, weight, italic, underline, fontIndex, alignment, colourIndex);
        return 1;
    }
    void ComputeTextBox(double x, double y, const std::string& text, int16_t wrapWidth,
                        TextBoxCorners& box, char kind) override {
        if (kind != kTextBoxScreenOnly)
            ComputeWorldTextBox(x, y, text, wrapWidth, m_state, m_plan->GetScale(), box);
    }

private:
    GraphicContainer* m_plan;
    TrueTypeTextState m_state;
};

struct LabelJob {
    LabelJob() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.GetJobInfo()->SetSurveyClass(1);
        workspace.GetJobInfo()->SetDistanceDecimals(3);
    }
    ~LabelJob() { SetWorkspace(nullptr); }
    Workspace workspace;
};

// 20,000 stations on a jittered grid, one in seven with a mark type and
// stone numbers; every east-west neighbour pair and the first north-south
// ones joined by job lines, every other one drawn against its job line.
struct SurveyJob : LabelJob {
    SurveyJob() {
        Lcg random;
        auto name = [](int row, int column) { return Format("S%d_%d", row, column); };
        std::vector<double> xs;
        std::vector<double> ys;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const double x = 400000.0 + kSpacing * column + 8.0 * (Fraction(random) - 0.5);
                const double y = 300000.0 + kSpacing * row + 8.0 * (Fraction(random) - 0.5);
                const bool marked = (row * kColumns + column) % 7 == 0;
                Station* station = job.AddStation(name(row, column), x, y, marked ? 12 : 0);
                if (marked) SurveyLineJob::AddStoneNumbers(*station, "12", "3456");
                xs.push_back(x);
                ys.push_back(y);
            }
        auto join = [&](int row1, int column1, int row2, int column2) {
            const size_t a = static_cast<size_t>(row1 * kColumns + column1);
            const size_t b = static_cast<size_t>(row2 * kColumns + column2);
            double bearing = 0.0;
            double distance = 0.0;
            BearingDistanceDms(xs[a], ys[a], xs[b], ys[b], bearing, distance);
            const bool reversed = lines.size() % 2 == 1;
            ReducedLine* line = reversed
                                    ? job.AddJobLine(name(row2, column2), name(row1, column1),
                                                     ReverseBearingValue(bearing), distance)
                                    : job.AddJobLine(name(row1, column1), name(row2, column2),
                                                     bearing, distance);
            lines.push_back(job.DrawLine(*line, reversed, lines.size() % 10 == 3 ? 10 : 0));
        };
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column + 1 < kColumns; ++column) join(row, column, row, column + 1);
        for (int row = 0; row + 1 < kRows && lines.size() < kSurveyLines; ++row)
            for (int column = 0; column < kColumns && lines.size() < kSurveyLines; ++column)
                join(row, column, row + 1, column);
    }
    static double ReverseBearingValue(double bearing) {
        ReverseBearing(bearing);
        return bearing;
    }
    SurveyLineJob job;
    std::vector<SurveyLine*> lines;
};

void BM_BuildLineLabel(benchmark::State& state) {
    SurveyJob survey;
    LabelBenchView view(survey.job.Drawing());
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<GraphicContainer>("PLAN");
        plan->SetScale(1000);
        view.Show(*plan);
        for (const auto& [name, station] : survey.job.Store().GetStations())
            station->GetLocation()->SetState(0);
        state.ResumeTiming();
        GraphicText tmpl;
        int labelled = 0;
        for (SurveyLine* line : survey.lines) labelled += tmpl.BuildLineLabel(*line, *plan);
        benchmark::DoNotOptimize(labelled);
        state.PauseTiming();
        made = labelled;
        view.Show(survey.job.Drawing());
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(survey.lines.size());
    state.counters["labelled"] = static_cast<double>(made);
}
BENCHMARK(BM_BuildLineLabel)->Unit(benchmark::kMillisecond);

// 3,000 lots, each a ring of 10 stations around its centre on a 60 m
// grid; radii of 11 to 13 m make small lots (under 500 m2), 16 to 20 m
// large ones.
struct LotJob : LabelJob {
    LotJob() {
        Lcg random;
        for (int n = 1; n <= kLots; ++n) {
            const double cx = 500000.0 + 60.0 * (n % 60);
            const double cy = 200000.0 + 60.0 * (n / 60);
            const bool large = n % 2 == 0;
            const double turn = Fraction(random) * 2.0 * std::numbers::pi;
            std::vector<std::string> ring;
            std::vector<WorldPoint> corners;
            for (int k = 0; k < kLotLegs; ++k) {
                const double radius = (large ? 16.0 : 11.0) + (large ? 4.0 : 2.0) * Fraction(random);
                const double a = turn + 2.0 * std::numbers::pi * k / kLotLegs;
                ring.push_back(Format("L%d_%d", n, k));
                corners.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0});
                job.AddStation(ring.back(), corners.back().x, corners.back().y);
            }
            std::string route = ring.front();
            for (size_t k = 0; k < kLotLegs; ++k) {
                const size_t next = (k + 1) % kLotLegs;
                double bearing = 0.0;
                double distance = 0.0;
                BearingDistanceDms(corners[k].x, corners[k].y, corners[next].x, corners[next].y,
                                   bearing, distance);
                job.AddJobLine(ring[k], ring[next], bearing, distance);
                route += "," + ring[next];
            }
            auto* lot = new Lot(n);
            lot->SetRoute(route);
            lot->SetArea(large ? 950.0 : 420.0);
            lot->AddToJob();
            lots.push_back(lot);
        }
    }
    SurveyLineJob job;
    std::vector<Lot*> lots;
};

void BM_LabelLot(benchmark::State& state) {
    LotJob job;
    GraphicContainer scratch("SCRATCH");
    scratch.SetScale(1000);
    LabelBenchView view(scratch);
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<GraphicContainer>("PLAN");
        plan->SetScale(1000);
        plan->SetExtent(490000.0, 190000.0, 510000.0, 210000.0);
        view.Show(*plan);
        state.ResumeTiming();
        GraphicText scratchText;
        int labelled = 0;
        for (Lot* lot : job.lots) labelled += scratchText.LabelLot(*lot, *plan);
        benchmark::DoNotOptimize(labelled);
        state.PauseTiming();
        made = labelled;
        view.Show(scratch);
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["lots"] = static_cast<double>(job.lots.size());
    state.counters["labelled"] = static_cast<double>(made);
}
BENCHMARK(BM_LabelLot)->Unit(benchmark::kMillisecond);

}  // namespace
