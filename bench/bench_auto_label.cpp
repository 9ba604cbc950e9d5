// Automatic plan labelling on a district-office job, measured in the
// shipped stroke font (the labels' texts) and the
// fixed face metrics of the window-less view:
//  - AutoLabel of a plan showing 3,000 lots in 50 blocks (strips of 60
//    lots), with their 9,050 boundary lines drawn, on a job of 20,000
//    stations and 30,000 lines: lots of 20 m squares, and terrace lots of
//    6.1 x 24 m whose labels crowd their sides (target: each under 0.1 s);
//    the terrace turned 30 degrees to the sheet, and 400 narrow lots of
//    3 x 20 m in 8 strips of 50 (square to the sheet and turned 45);
//  - LabelAllStationIds for 20,000 points over 20,000 stations (target:
//    under 200 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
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
#include "model/Location.h"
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

// The shape of a job's lots: strips of lots, each lot's frontage along its
// strip and depth across it, the whole turned clockwise about (1000, 1000)
// by whole degrees.
struct Lots {
    int blocks = 50;
    int perBlock = 60;
    double width = 20.0;
    double depth = 20.0;
    int turn = 0;
};

struct Job {
    Workspace workspace;
    MapObj store;
    int lineNumber = 0;
    int lines = 0;
    const int blocks;
    const int perBlock;
    // A lot's frontage along the strip and its depth across it.
    double width = 20.0;
    double depth = 20.0;
    int turn = 0;
    // The turned lots' extent.
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;

    // A point of the lots laid square, turned.
    void Turned(double& x, double& y) const {
        const double t = turn * 3.14159265358979323846 / 180.0;
        const double dx = x - 1000.0, dy = y - 1000.0;
        x = 1000.0 + dx * std::cos(t) + dy * std::sin(t);
        y = 1000.0 - dx * std::sin(t) + dy * std::cos(t);
    }
    void AddStation(const std::string& name, double x, double y) {
        auto* station = new Station(name);
        if (x < kFillerX) {
            Turned(x, y);
            left = std::min(left, x);
            bottom = std::min(bottom, y);
            right = std::max(right, x);
            top = std::max(top, y);
        }
        station->SetCoordinates(x, y);
        station->SetStatus(kStationFixed);
        station->SetMarker(new Marker(84));
        store.AddStation(station);
    }
    void AddLine(const std::string& from, const std::string& to, double bearing, double distance) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        // Whole degrees, as packed ddd.mmss.
        if (from[0] != 'F') bearing = std::fmod(bearing + turn, 360.0);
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

    explicit Job(const Lots& lots)
        : blocks(lots.blocks), perBlock(lots.perBlock), width(lots.width),
          depth(lots.depth), turn(lots.turn) {
        Activate();
        // The program draws and measures plan texts in its stroke font (a
        // bearing spread over a run counts its blanks in it).
        workspace.GetTextDrv().LoadFontFile();
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.GetJobInfo()->SetSurveyClass(1);
        int stations = 0;
        for (int b = 0; b < blocks; ++b) {
            const double y0 = Y0(b);
            for (int i = 0; i <= perBlock; ++i) {
                AddStation(P(b, i), 1000.0 + width * i, y0);
                AddStation(Q(b, i), 1000.0 + width * i, y0 + depth);
                stations += 2;
            }
            for (int i = 0; i <= perBlock; ++i) AddLine(P(b, i), Q(b, i), 0.0, depth);
            // Block notation: the bottom side with the far end of each
            // dividing line, then the top side back.
            std::string route = P(b, 0);
            for (int i = 0; i < perBlock; ++i) {
                AddLine(P(b, i), P(b, i + 1), 90.0, width);
                AddLine(Q(b, i + 1), Q(b, i), 270.0, width);
                const int32_t number = b * perBlock + i + 1;
                auto* lot = new Lot(number);
                lot->SetRoute(P(b, i) + "," + P(b, i + 1) + "," + Q(b, i + 1) + "," + Q(b, i) +
                              "," + P(b, i));
                lot->SetArea(width * depth);
                lot->AddToJob();
                route += "," + P(b, i + 1);
                if (i + 1 < perBlock) route += ",-" + Q(b, i + 1);
            }
            for (int i = perBlock; i >= 0; --i) route += "," + Q(b, i);
            route += "," + P(b, 0);
            auto* block = new Block(Format("%d", b + 1));
            block->SetRoute(route);
            block->SetLotText(Format("%d-%d", b * perBlock + 1, (b + 1) * perBlock));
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
        if (turn == 0)
            plan->SetSheetRect(MapRegion(900, 900, 1000 + width * perBlock + 100, Y0(blocks) + 100));
        else
            plan->SetSheetRect(MapRegion(left - 100, bottom - 100, right + 100, top + 100));
        for (const auto& [key, line] : store.GetLines()) {
            if (line->GetFromName()[0] == 'F') continue;
            auto* drawn = new SurveyLine;
            drawn->BindObservedLine(line.get());
            drawn->SetLineClass(5);
            plan->AddSurveyLine(drawn);
        }
        for (int b = 0; b < blocks; ++b) {
            auto* name = new Linear;
            name->SetName(Format("%d", b + 1));
            name->SetLineClass(13);
            double x1 = 1010.0, y1 = Y0(b) + 10.0, x2 = 1011.0, y2 = y1;
            Turned(x1, y1);
            Turned(x2, y2);
            name->AppendVertex(plan->AddPointAt(x1, y1)->GetLocation());
            name->AppendVertex(plan->AddPointAt(x2, y2)->GetLocation());
            plan->AddLine(name);
        }
        return plan;
    }
};

// Built on first use, each once; the one a benchmark uses is made current.
Job& TheJob() {
    static Job job(Lots{});
    job.Activate();
    return job;
}
Job& TerraceJob() {
    static Job job(Lots{.width = 6.1, .depth = 24.0});
    job.Activate();
    return job;
}
Job& TurnedTerraceJob() {
    static Job job(Lots{.width = 6.1, .depth = 24.0, .turn = 30});
    job.Activate();
    return job;
}
Job& NarrowJob() {
    static Job job(Lots{.blocks = 8, .perBlock = 50, .width = 3.0, .depth = 20.0});
    job.Activate();
    return job;
}
Job& TurnedNarrowJob() {
    static Job job(Lots{.blocks = 8, .perBlock = 50, .width = 3.0, .depth = 20.0, .turn = 45});
    job.Activate();
    return job;
}

// A digest of every text of the plan: what it shows, where it stands
// (to the micrometre) and where its leader points, whatever the order of
// the cells.
uint32_t PlacesDigest(const PreCompPlan& plan) {
    uint32_t digest = 0;
    for (const auto& [key, cell] : plan.GetCells())
        for (const GraphicText* text : cell->Texts().Items()) {
            std::string shown;
            text->GetText(shown);
            double x = 0.0, y = 0.0, lx = 0.0, ly = 0.0;
            text->GetPosition(x, y);
            if (const Location* to = text->GetAttachedLocation()) to->GetXY(lx, ly);
            const std::string one = Format("%s|%.6f|%.6f|%.6f|%.6f", shown.c_str(), x, y, lx, ly);
            uint32_t h = 2166136261u;
            for (const char c : one) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
            digest += h;
        }
    return digest;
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
    uint32_t places = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<PreCompPlan> plan = job.FilledPlan();
        state.ResumeTiming();
        benchmark::DoNotOptimize(plan->AutoLabel());
        state.PauseTiming();
        texts = 0;
        for (const auto& [key, cell] : plan->GetCells()) texts += cell->Texts().Items().size();
        places = PlacesDigest(*plan);
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["texts"] = static_cast<double>(texts);
    // Where the labels stand: a change that only speeds the labelling up
    // keeps this figure.
    state.counters["places"] = static_cast<double>(places);
    job.workspace.SetActiveCadView(nullptr);
    SetOutputDevice(nullptr);
}
void BM_AutoLabelPlan(benchmark::State& state) { AutoLabelPlan(state, TheJob()); }
void BM_AutoLabelTerracePlan(benchmark::State& state) { AutoLabelPlan(state, TerraceJob()); }
void BM_AutoLabelTurnedTerracePlan(benchmark::State& state) { AutoLabelPlan(state, TurnedTerraceJob()); }
void BM_AutoLabelNarrowPlan(benchmark::State& state) { AutoLabelPlan(state, NarrowJob()); }
void BM_AutoLabelTurnedNarrowPlan(benchmark::State& state) { AutoLabelPlan(state, TurnedNarrowJob()); }
BENCHMARK(BM_AutoLabelPlan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoLabelTerracePlan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoLabelTurnedTerracePlan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoLabelNarrowPlan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoLabelTurnedNarrowPlan)->Unit(benchmark::kMillisecond)->Iterations(3);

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

// Processor time of the calling thread, in milliseconds.
double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A save of the labelled plan as the job file writes it: the plan's
// records, then the record of who made each text kept after the job's last
// record, what the labelling made settled first. Counters: `records_ms`
// the records alone (the layout every earlier build wrote for the plan),
// `marks_ms` the settling and the marks record, a save's mean each in
// processor time of the thread (the machine may be loaded). With
// `moved` one label is moved by hand before each save (not timed), so each
// settling has a change to find.
void SaveLabelledPlan(benchmark::State& state, bool moved) {
    Job& job = TheJob();
    SetOutputDevice(std::make_unique<MemoryDevice>());
    BenchView view;
    job.workspace.SetActiveCadView(&view);
    std::unique_ptr<PreCompPlan> plan = job.FilledPlan();
    plan->AutoLabel();
    GraphicText* label = nullptr;
    for (const auto& [key, cell] : plan->GetCells())
        for (GraphicText* text : cell->Texts().Items())
            if (!label && text->GetMaker() == kMadeByLabelling) label = text;
    size_t bytes = 0;
    double records = 0.0;
    double marks = 0.0;
    const std::vector<GraphicContainer*> drawings = {plan.get()};
    for (auto _ : state) {
        if (moved && label) {
            state.PauseTiming();
            double x, y;
            label->GetPosition(x, y);
            label->SetPosition(x + 0.5, y);
            state.ResumeTiming();
        }
        const double start = ThreadMs();
        Archive out;
        plan->Serialize(out);
        const double written = ThreadMs();
        // Who made each text, as the job file keeps it after its records.
        WriteLabelMarks(out, drawings);
        const double end = ThreadMs();
        records += written - start;
        marks += end - written;
        bytes = out.Buffer().size();
    }
    const auto saves = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["records_ms"] = saves > 0 ? records / saves : 0.0;
    state.counters["marks_ms"] = saves > 0 ? marks / saves : 0.0;
    plan.reset();
    job.workspace.SetActiveCadView(nullptr);
    SetOutputDevice(nullptr);
}
void BM_SaveLabelledPlan(benchmark::State& state) { SaveLabelledPlan(state, false); }
void BM_SaveLabelledPlanOneMoved(benchmark::State& state) { SaveLabelledPlan(state, true); }
BENCHMARK(BM_SaveLabelledPlan)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveLabelledPlanOneMoved)->Unit(benchmark::kMillisecond)->Iterations(5);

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
