// Automatic plan labelling on a district-office job, measured in the
// shipped stroke font (the labels' texts) and the
// fixed face metrics of the window-less view:
//  - AutoLabel of a plan showing 3,000 lots in 50 blocks (strips of 60
//    lots), with their 9,050 boundary lines drawn, on a job of 20,000
//    stations and 30,000 lines: lots of 20 m squares, and terrace lots of
//    6.1 x 24 m whose labels crowd their sides (target: each under 0.1 s);
//  - LabelAllStationIds for 20,000 points over 20,000 stations (target:
//    under 200 ms).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/Lot.h"
#include "drawing/Discrete.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/ActiveView.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "bench/MemoryDevice.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/LabelMarkRecord.h"
#include "plan/Plan.h"
#include "plan/TextDrv.h"
#include "plan/PlanTypes.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

constexpr int kBlocks = 50;
constexpr int kLotsPerBlock = 60;
constexpr int kStations = 20000;
constexpr int kLines = 30000;
constexpr double kBlockGap = 60.0;   // between the strips
constexpr double kFillerX = 50000.0; // stations and lines no plan shows

// The window-less view's metrics and a drawing of its own; station ids snap
// through the program's own coordinate search.
class BenchView : public ActiveDrawingView {
public:
    GraphicContainer* GetGraphicContainer() const override { return nullptr; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    double GetPickTolerance() const override { return 0.5; }
    int16_t SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                         uint8_t underline, uint8_t fourth, int16_t font, int32_t alignment,
                         uint8_t colour) override {
        return m_metrics.SetTextStyle(height, angle, weight, italic, underline, fourth, font,
                                      alignment, colour);
    }
    void ComputeTextBox(double x, double y, const std::string& text, int16_t wrap,
                        TextBoxCorners& box, char kind) override {
        m_metrics.ComputeTextBox(x, y, text, wrap, box, kind);
    }

private:
    NullDrawingView m_metrics;
};

struct Job {
    Workspace workspace;
    MapObj store;
    int lineNumber = 0;
    int lines = 0;
    // A lot's frontage along the strip and its depth across it.
    double width = 20.0;
    double depth = 20.0;

    void AddStation(const std::string& name, double x, double y) {
        auto* station = new Station(name);
        station->SetCoordinates(x, y);
        station->SetStatus(kStationFixed);
        station->SetMarker(new Marker(84));
        store.AddStation(station);
    }
    void AddLine(const std::string& from, const std::string& to, double bearing, double distance) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, kMetre);
        line->SetNumber(++lineNumber);
        line->SetKind(kLineObserved);
        store.AddLine(line);
        ++lines;
    }
    static std::string P(int block, int i) { return Format("%dP%d", block, i); }
    static std::string Q(int block, int i) { return Format("%dQ%d", block, i); }
    double Y0(int block) const { return 1000.0 + block * (depth + kBlockGap); }

    void Activate() {
        SetWorkspace(&workspace);
        SetMapObj(&store);
    }

    Job(double lotWidth, double lotDepth) : width(lotWidth), depth(lotDepth) {
        Activate();
        // The program draws and measures plan texts in its stroke font (a
        // bearing spread over a run counts its blanks in it).
        workspace.GetTextDrv().LoadFontFile();
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.GetJobInfo()->SetSurveyClass(1);
        int stations = 0;
        for (int b = 0; b < kBlocks; ++b) {
            const double y0 = Y0(b);
            for (int i = 0; i <= kLotsPerBlock; ++i) {
                AddStation(P(b, i), 1000.0 + width * i, y0);
                AddStation(Q(b, i), 1000.0 + width * i, y0 + depth);
                stations += 2;
            }
            for (int i = 0; i <= kLotsPerBlock; ++i) AddLine(P(b, i), Q(b, i), 0.0, depth);
            // Block notation: the bottom side with the far end of each
            // dividing line, then the top side back.
            std::string route = P(b, 0);
            for (int i = 0; i < kLotsPerBlock; ++i) {
                AddLine(P(b, i), P(b, i + 1), 90.0, width);
                AddLine(Q(b, i + 1), Q(b, i), 270.0, width);
                const int32_t number = b * kLotsPerBlock + i + 1;
                auto* lot = new Lot(number);
                lot->SetRoute(P(b, i) + "," + P(b, i + 1) + "," + Q(b, i + 1) + "," + Q(b, i) +
                              "," + P(b, i));
                lot->SetArea(width * depth);
                lot->AddToJob();
                route += "," + P(b, i + 1);
                if (i + 1 < kLotsPerBlock) route += ",-" + Q(b, i + 1);
            }
            for (int i = kLotsPerBlock; i >= 0; --i) route += "," + Q(b, i);
            route += "," + P(b, 0);
            auto* block = new Block(Format("%d", b + 1));
            block->SetRoute(route);
            block->SetLotText(Format("%d-%d", b * kLotsPerBlock + 1, (b + 1) * kLotsPerBlock));
            block->AddToJob();
        }
        // The rest of the job, outside every plan.
        const int filler = kStations - stations;
        for (int i = 0; i < filler; ++i)
            AddStation(Format("F%d", i), kFillerX + 10.0 * (i % 200), 10.0 * (i / 200));
        for (int i = 0; lines < kLines; ++i)
            AddLine(Format("F%d", i % filler), Format("F%d", (i + 1 + i / filler) % filler), 90.0,
                    10.0);
    }
    ~Job() {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    // A plan over all blocks, filled: the boundary lines drawn as class-5
    // survey lines and one block-name line per block.
    std::unique_ptr<PreCompPlan> FilledPlan() {
        auto plan = std::make_unique<PreCompPlan>("CP1");
        plan->SetPlanType(kPlanFormatA);
        plan->SetScale(1000);
        plan->SetSheetRect(MapRegion(900, 900, 1000 + width * kLotsPerBlock + 100,
                                     Y0(kBlocks) + 100));
        for (const auto& [key, line] : store.GetLines()) {
            if (line->GetFromName()[0] == 'F') continue;
            auto* drawn = new SurveyLine;
            drawn->BindObservedLine(line.get());
            drawn->SetLineClass(5);
            plan->AddSurveyLine(drawn);
        }
        for (int b = 0; b < kBlocks; ++b) {
            auto* name = new Linear;
            name->SetName(Format("%d", b + 1));
            name->SetLineClass(13);
            name->AppendVertex(plan->AddPointAt(1010.0, Y0(b) + 10.0)->GetLocation());
            name->AppendVertex(plan->AddPointAt(1011.0, Y0(b) + 10.0)->GetLocation());
            plan->AddLine(name);
        }
        return plan;
    }
};

// Built on first use, each once; the one a benchmark uses is made current.
Job& TheJob() {
    static Job job(20.0, 20.0);
    job.Activate();
    return job;
}
Job& TerraceJob() {
    static Job job(6.1, 24.0);
    job.Activate();
    return job;
}

void AutoLabelPlan(benchmark::State& state, Job& job) {
    if (job.workspace.GetTextDrv().IsEmpty()) {
        state.SkipWithError("font file not found");
        return;
    }
    SetOutputDevice(std::make_unique<MemoryDevice>());
    BenchView view;
    job.workspace.SetActiveCadView(&view);
    size_t texts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<PreCompPlan> plan = job.FilledPlan();
        state.ResumeTiming();
        benchmark::DoNotOptimize(plan->AutoLabel());
        state.PauseTiming();
        texts = 0;
        for (const auto& [key, cell] : plan->GetCells()) texts += cell->Texts().Items().size();
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["texts"] = static_cast<double>(texts);
    job.workspace.SetActiveCadView(nullptr);
    SetOutputDevice(nullptr);
}
void BM_AutoLabelPlan(benchmark::State& state) { AutoLabelPlan(state, TheJob()); }
void BM_AutoLabelTerracePlan(benchmark::State& state) { AutoLabelPlan(state, TerraceJob()); }
BENCHMARK(BM_AutoLabelPlan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoLabelTerracePlan)->Unit(benchmark::kMillisecond)->Iterations(3);

// Yes to every question: "Label Again ?".
class YesMessages : public MessageService {
public:
    int MessageBox(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        return kAnswerYes;
    }
    int AskYesNo(const std::string&, const std::string&) override { return kYes; }
    void Beep(BeepKind) override {}
};

// Label Again on the labelled plan of 20 m squares, and a save of the plan
// (the record of what the labelling made settled first), as the job file
// writes it.
void BM_LabelAgainPlan(benchmark::State& state) {
    Job& job = TheJob();
    SetOutputDevice(std::make_unique<MemoryDevice>());
    YesMessages yes;
    SetMessageService(&yes);
    BenchView view;
    job.workspace.SetActiveCadView(&view);
    std::unique_ptr<PreCompPlan> plan = job.FilledPlan();
    plan->AutoLabel();
    for (auto _ : state) benchmark::DoNotOptimize(plan->AutoLabel());
    plan.reset();
    job.workspace.SetActiveCadView(nullptr);
    SetMessageService(nullptr);
    SetOutputDevice(nullptr);
}
BENCHMARK(BM_LabelAgainPlan)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with every label of the plan moved by hand (a Cut of the whole
// sheet): each stands for its new label.
void BM_LabelAgainPlanAllMoved(benchmark::State& state) {
    Job& job = TheJob();
    SetOutputDevice(std::make_unique<MemoryDevice>());
    YesMessages yes;
    SetMessageService(&yes);
    BenchView view;
    job.workspace.SetActiveCadView(&view);
    std::unique_ptr<PreCompPlan> plan = job.FilledPlan();
    plan->AutoLabel();
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [key, cell] : plan->GetCells())
            for (GraphicText* text : cell->Texts().Items())
                if (text->GetMaker() == kMadeByLabelling) text->SetMaker(kLabelMovedByHand);
        state.ResumeTiming();
        benchmark::DoNotOptimize(plan->AutoLabel());
    }
    plan.reset();
    job.workspace.SetActiveCadView(nullptr);
    SetMessageService(nullptr);
    SetOutputDevice(nullptr);
}
BENCHMARK(BM_LabelAgainPlanAllMoved)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SaveLabelledPlan(benchmark::State& state) {
    Job& job = TheJob();
    SetOutputDevice(std::make_unique<MemoryDevice>());
    BenchView view;
    job.workspace.SetActiveCadView(&view);
    std::unique_ptr<PreCompPlan> plan = job.FilledPlan();
    plan->AutoLabel();
    size_t bytes = 0;
    const std::vector<GraphicContainer*> drawings = {plan.get()};
    for (auto _ : state) {
        Archive out;
        plan->Serialize(out);
        // Who made each text, as the job file keeps it after its records.
        WriteLabelMarks(out, drawings);
        bytes = out.Buffer().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    plan.reset();
    job.workspace.SetActiveCadView(nullptr);
    SetOutputDevice(nullptr);
}
BENCHMARK(BM_SaveLabelledPlan)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LabelAllStationIds(benchmark::State& state) {
    Job& job = TheJob();
    SetOutputDevice(std::make_unique<MemoryDevice>());
    BenchView view;
    job.workspace.SetActiveCadView(&view);
    job.workspace.SetRegionMode(kRegion22);
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<PreCompPlan>("IDS");
        drawing->SetScale(1000);
        for (const auto& [name, station] : job.store.GetStations()) {
            double e, n;
            station->GetCoordinates(e, n);
            drawing->AddPointAt(e + 0.2, n + 0.2);
        }
        state.ResumeTiming();
        drawing->LabelAllStationIds();
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    job.workspace.SetRegionMode(kRegion23);
    job.workspace.SetActiveCadView(nullptr);
    SetOutputDevice(nullptr);
}
BENCHMARK(BM_LabelAllStationIds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
