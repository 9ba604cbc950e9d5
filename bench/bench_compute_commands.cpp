// The Compute commands over a district-sized job: about 20,000 stations and
// 30,000 lines with 300 traverses of 60 legs, 200 coordinate connections,
// 500 direct lines, 50 blocks of 60 lots and 500 connection lines. Compute
// All writes its reports into a temporary job folder and its log into a
// headless grid. Also the radiation sweep running all 21 passes, and the
// route-list dialog filled with 3,000 lots (form and Qt list, offscreen).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BlockStrips.h"
#include "compute/Block.h"
#include "compute/CalVolReport.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "compute/RouteList.h"
#include "compute/Traverse.h"
#include "compute/ui/RouteListDlg.h"
#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/Format.h"
#include "platform/GridFake.h"
#include "bench/OffscreenApp.h"

namespace fs = std::filesystem;

namespace {

// Builds a synthetic job and times Compute All over it, and times the radiation sweep and the
// route-list dialog on small jobs of their own. The Job constructor sets the process-wide
// workspace, frame service and store, then lays a grid of stations and lines, files definitions
// whose routes follow those lines, and adds the blocks. The definitions refer to stations by name,
// so the row and column arithmetic has to stay inside the grid and on lines that exist. Each
// benchmark clears the pointers it set before the objects behind them go out of scope.
constexpr int kRows = 70;
constexpr int kColumns = 200;  // 14,000 grid stations, and 6,100 in the blocks
constexpr int kLines = 30000;
constexpr int kTraverses = 300;
constexpr int kSide = 15;  // 4 sides of 15 legs
constexpr int kCoordConnections = 200;
constexpr int kDirectLines = 500;
constexpr int kConnections = 500;
constexpr int kConnectionLegs = 6;
constexpr int kBlocks = 50;
constexpr int kLotsPerBlock = 60;
constexpr double kSpacing = 50.0;
constexpr double kLotSide = 20.0;

// Numbers run along the rows from 1: row 0, column 0 is S1, row 1, column 0 is S201, and the last
// station is S14000.
std::string Name(int row, int column) { return Format("S%d", row * kColumns + column + 1); }

class TempJobFolder {
public:
    TempJobFolder() {
        // The process id keeps two runs at the same time out of each other's folder.
        m_path = fs::temp_directory_path() / Format("vlx-bench-compute-%d", static_cast<int>(::getpid()));
        fs::create_directories(m_path);
    }
    ~TempJobFolder() {
        std::error_code ec;
        // With an error code a failed removal is ignored; the throwing form could end the program
        // from inside a destructor.
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

struct Job {
    TempJobFolder folder;
    Workspace workspace;
    FakeMessageService messages;
    FakeFrameService frame;
    // Held by pointer so that the destructor can destroy the store while the workspace and frame
    // service are still set. A plain member would go only after the destructor's body had cleared
    // them.
    std::unique_ptr<MapObj> store = std::make_unique<MapObj>();
    int32_t lineNumber = 0;
    std::mt19937 random{7};

    Job() {
        SetWorkspace(&workspace);
        SetFrameService(&frame);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        JobInfo& info = *workspace.GetJobInfo();
        info.SetSurveyClass(1);
        info.GetCalVol(0).SetVolume(1);
        info.GetCalVol(0).SetStartPage(1);
        workspace.SetJobRulesVersion(30);
        workspace.SetShowCoord(1);
        workspace.SetOnLineSearch(0);
        workspace.SetMeanComp(0);
        workspace.SetAutoSearch(0);
        workspace.SetIgnoreAdoptLine(1);
        workspace.SetJK(0);
        std::string path = (folder.path() / "bench.vlx").string();
        workspace.SetJobFolderFromPath(path);
        workspace.SetJobName("bench");
        SetMapObj(store.get());
        // All grid stations are filed first, because Fix looks them up by name and uses the result
        // without a test.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) store->AddStation(new Station(Name(r, c)));
        // The grid has to come before the blocks: its filling stops at a count of all lines in the
        // store, so block lines already there would leave columns unfilled.
        BuildGrid();
        BuildBlocks();
    }
    ~Job() {
        SetOutputDevice(nullptr);
        store.reset();
        SetMapObj(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }

    void AddLine(const std::string& from, const std::string& to, double bearing, double distance) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, kMetre);
        line->SetNumber(++lineNumber);
        line->SetKind(kLineObserved);
        store->AddLine(line);
    }
    // A grid line of a few millimetres' error, so the traverses misclose.
    void GridLine(int r1, int c1, int r2, int c2) {
        const std::string from = Name(r1, c1);
        const std::string to = Name(r2, c2);
        // A line is looked for in both directions, so a traverse side walked westwards uses the
        // line already filed eastwards, and neighbouring traverses share the side between them.
        if (store->FindLine(from, to) || store->FindLine(to, from)) return;
        std::uniform_real_distribution<double> error(-0.005, 0.005);
        // Rows grow northwards and columns eastwards, matching the coordinates given in Fix. Only
        // single steps along a row or a column are meant; a diagonal step would be given the
        // bearing of its row change.
        const double bearing = r2 > r1 ? 0.0 : r2 < r1 ? 180.0 : c2 > c1 ? 90.0 : 270.0;
        AddLine(from, to, bearing, kSpacing + error(random));
    }
    void Fix(int r, int c) {
        Station* station = store->FindStation(Name(r, c));
        station->SetCoordinates(c * kSpacing, r * kSpacing);
        station->SetStatus(kStationFixed);
    }
    template <class T>
    void File(T* definition, const std::string& route) {
        definition->SetRoute(route);
        definition->AddToJob();
    }

    void BuildGrid() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c + 1 < kColumns; ++c) GridLine(r, c, r, c + 1);
        const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        for (int i = 0; i < kTraverses; ++i) {
            // Thirteen squares of 15 columns fit side by side, the last ending at column 195. Each
            // further set starts two rows up, so the sets overlap; traverse 299 starts at row 46
            // and reaches row 61, within the 70 rows.
            const int r0 = (i / 13) * 2;
            const int c0 = (i % 13) * kSide;
            std::string route = Name(r0, c0);
            int r = r0, c = c0;
            // Walks east, north, west and south back to the start, so the route has 61 names for
            // 60 legs and its first and last are the same.
            for (const auto& step : steps)
                for (int k = 0; k < kSide; ++k) {
                    GridLine(r, c, r + step[0], c + step[1]);
                    r += step[0];
                    c += step[1];
                    route += "," + Name(r, c);
                }
            Fix(r0, c0);
            File(new Traverse(Format("%d", i + 1)), route);
        }
        // The blocks add 6,100 lines and their dividing lines 2,950.
        const size_t gridLines = kLines - 9050;
        // Columns are filled from the left until the store holds 20,950 lines. The rows give
        // 13,930 and the traverse sides 830 more, so the remaining 6,190 fill columns 1 to 94 and
        // part of column 95. The connection lines below rely on columns 1 to 90 being complete.
        for (int c = 1; c < kColumns && store->GetLines().size() < gridLines; ++c)
            for (int r = 0; r + 1 < kRows && store->GetLines().size() < gridLines; ++r)
                GridLine(r, c, r + 1, c);
        // Coordinate connections: four legs along a row between fixed ends.
        for (int i = 0; i < kCoordConnections; ++i) {
            const int r = 50 + i % 20;
            // Twenty connections share each block of five columns, one to a row. The next block
            // starts at column 5, so no two connections have a station in common.
            const int c0 = (i / 20) * 5;
            Fix(r, c0);
            Fix(r, c0 + 4);
            std::string route = Name(r, c0);
            for (int k = 1; k <= 4; ++k) route += "," + Name(r, c0 + k);
            File(new CoordConnection(Format("%d", i + 1)), route);
        }
        // Direct lines over three stations of a row.
        for (int i = 0; i < kDirectLines; ++i) {
            const int r = 30 + i % 20;
            const int c0 = (i / 20) * 3;
            File(new DirectLine(Format("%d", i + 1)),
                 Name(r, c0) + "," + Name(r, c0 + 1) + "," + Name(r, c0 + 2));
        }
        // Connection lines up the filled columns from fixed stations.
        for (int i = 0; i < kConnections; ++i) {
            const int c = 1 + i % 90;
            // Ninety connections stand side by side, and the next ninety continue above them:
            // number 0 runs up column 1 from row 0 to row 6, and number 90 starts at row 6. The
            // end of the lower one is thus the fixed start of the upper one.
            const int r0 = (i / 90) * kConnectionLegs;
            Fix(r0, c);
            std::string route = Name(r0, c);
            for (int k = 1; k <= kConnectionLegs; ++k) route += "," + Name(r0 + k, c);
            File(new ConnectionLine(Format("%d", i + 1)), route);
        }
    }

    void BuildBlocks() {
        AddBlockStrips(*store, kBlocks, kLotsPerBlock,
                       [this](const std::string& from, const std::string& to, double bearing) {
                           // Block lines continue the grid's numbering and get the exact lot side,
                           // without the random error of the grid lines.
                           AddLine(from, to, bearing, kLotSide);
                       });
        // As the block dialog leaves them: lots formed, dividing lines set.
        for (const auto& [id, block] : store->GetBlocks()) {
            block->FormLots();
            block->BuildMeanLines(0);
        }
    }
};

void BM_ComputeAll(benchmark::State& state) {
    Job job;
    FakeGrid grid;
    ComputationReportView view(grid);
    state.counters["lines"] = static_cast<double>(job.store->GetLines().size());
    for (auto _ : state) {
        view.ReportGrid().Clear();
        // The line network is dropped so that every run pays for building it again. The job itself
        // is not rebuilt, so the second run works on stations as the first left them.
        RouteComputation::ResetLineNetwork();
        view.RunCommand(kCmdCalVolAll);
    }
    state.counters["stations"] = static_cast<double>(job.store->GetStations().size());
    state.counters["lots"] = static_cast<double>(job.store->GetLots().size());
    // Rows count from 0, so the last index plus one is the number of rows.
    state.counters["log_rows"] = view.ReportGrid().GetLastRow() + 1;
    std::string last;
    grid.GetCellText(0, view.ReportGrid().GetLastRow(), last);
    // A run that stopped early would look fast, so a last row other than the closing message marks
    // the result as an error. The grid is cleared before each run, so this tests the final one.
    if (last != "Done !") state.SkipWithError(("Compute All ended with " + last).c_str());
}
BENCHMARK(BM_ComputeAll)->Unit(benchmark::kMillisecond)->Iterations(2);

// 30,000 lines between stations that never get coordinates: every one stays
// pending through all 21 passes.
void BM_RadiationLinesAllPasses(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    workspace.SetJobInfo(std::make_unique<JobInfo>());
    FakeMessageService messages;
    FakeComputationLog log;
    auto store = std::make_unique<MapObj>();
    SetMapObj(store.get());
    // Each line has two stations of its own (F0 to G0, F1 to G1), so none can pass coordinates on
    // to another.
    for (int i = 0; i < kLines; ++i) {
        auto* line = new ReducedLine();
        line->SetFromStation(Format("F%d", i));
        line->SetToStation(Format("G%d", i));
        line->SetBearing(45.0, kAnglePacked);
        line->SetDistance(10.0, kMetre);
        line->SetNumber(i + 1);
        line->SetKind(kLineObserved);
        store->AddLine(line);
    }
    for (auto _ : state) {
        // Emptied for each run, so left_over counts the rows of the last sweep alone.
        log.m_lines.clear();
        benchmark::DoNotOptimize(RouteComputation::ComputeRadiationLines());
    }
    state.counters["left_over"] = static_cast<double>(log.m_lines.size());
    store.reset();
    SetMapObj(nullptr);
    SetWorkspace(nullptr);
}
BENCHMARK(BM_RadiationLinesAllPasses)->Unit(benchmark::kMillisecond);

void BM_RouteListOf3000Lots(benchmark::State& state) {
    App();
    Workspace workspace;
    SetWorkspace(&workspace);
    workspace.SetJobInfo(std::make_unique<JobInfo>());
    auto store = std::make_unique<MapObj>();
    SetMapObj(store.get());
    for (int i = 1; i <= 3000; ++i) {
        auto* lot = new Lot(i);
        // A closed ring of four corners: lot 1 is P1, P2, Q2, Q1, P1. Lot 2 shares the side P2 to
        // Q2 and runs along it the other way.
        lot->SetRoute(Format("P%d,P%d,Q%d,Q%d,P%d", i, i + 1, i + 1, i, i));
        lot->AddToJob();
    }
    for (auto _ : state) {
        // The form is declared before the dialog and so outlives it. Building and destroying both
        // is part of the timed work; the dialog is never shown.
        RouteListForm form(kKindLot);
        CRouteListDlg dialog(form);
        benchmark::DoNotOptimize(dialog.List()->count());
    }
    store.reset();
    SetMapObj(nullptr);
    SetWorkspace(nullptr);
}
BENCHMARK(BM_RouteListOf3000Lots)->Unit(benchmark::kMillisecond);

}  // namespace
