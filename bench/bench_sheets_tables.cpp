// Plan sheets and plan tables on a large job (targets in brackets):
// adding a row to a 20-row table of a drawing of 100,000 texts, and
// deleting it again (under 10 ms each); centring a sheet on a lot list of
// 3,000 lots (under 100 ms); drawing 20 tables of 200 rows and a library of
// 100 sheets through a device that only counts (under 250 ms).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/CountingDevice.h"
#include "compute/Lot.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/MapTable.h"
#include "drawing/SheetLibrary.h"
#include "model/ActiveView.h"
#include "model/Angle.h"
#include "model/JobInfo.h"
#include "model/Length.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/TextDrv.h"
#include "platform/Format.h"

namespace {

// A drawing window that shows the drawing and draws nothing itself.
class ShowingView : public ActiveDrawingView {
public:
    // The drawing is only pointed to, not owned, so it must outlive the use of the view.
    explicit ShowingView(GraphicContainer* drawing) : m_drawing(drawing) {}
    GraphicContainer* GetGraphicContainer() const override { return m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }

private:
    GraphicContainer* m_drawing;
};

// A workspace with the shipped font, a drawing shown and the counting
// device current, for one benchmark's life.
struct TableJob {
    // The order of the members matters: drawing and view are both initialised from shown, so shown
    // has to be declared before them. The workspace stands first and is therefore destroyed last.
    Workspace workspace;
    std::unique_ptr<GraphicContainer> shown = std::make_unique<GraphicContainer>("PLAN");
    GraphicContainer& drawing = *shown;
    ShowingView view{shown.get()};
    // Not an owner: the address is taken before the unique_ptr is moved into SetOutputDevice, and
    // serves to read the counts afterwards.
    CountingDevice* device = nullptr;
    bool fontLoaded = false;

    TableJob() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.SetActiveCadView(&view);
        auto counting = std::make_unique<CountingDevice>();
        device = counting.get();
        SetOutputDevice(std::move(counting));
        // Only a return of 1 counts as loaded. The constructor can't stop a benchmark, so each one
        // using this job tests fontLoaded and skips itself.
        fontLoaded = workspace.GetTextDrv().LoadFontFile() == 1;
    }
    // The drawing goes first, while the workspace, the view and the device are still in place for
    // its destructor. From then on the drawing reference and the view's pointer dangle, so nothing
    // may draw between the reset and the end.
    ~TableJob() {
        shown.reset();
        SetOutputDevice(nullptr);
        workspace.SetActiveCadView(nullptr);
        SetWorkspace(nullptr);
    }
    // Both ends are first added to the drawing as points, and the vertices take the locations of
    // those points. The line has its vertices and its id before the drawing receives it.
    Linear* AddLine(double x1, double y1, double x2, double y2, int32_t id) {
        auto* line = new Linear;
        line->AppendVertex(drawing.AddPointAt(x1, y1)->GetLocation());
        line->AppendVertex(drawing.AddPointAt(x2, y2)->GetLocation());
        line->SetObservedLineId(id);
        drawing.AddLine(line);
        return line;
    }
    // A row of a line without erasing and redrawing the table on the way.
    void QuickRow(MapTable& table, double x1, double y1, double x2, double y2) {
        // The bearing is the same for every row, whatever the ends; only the distance is worked
        // out from them. Ends 30 and 40 apart give hypot(30, 40) = 50 m. The row is complete
        // before release() hands it to the table.
        auto row = std::make_unique<DataSource>();
        auto bearing = std::make_unique<Angle>();
        bearing->SetValueAndUnit(123.4530, kAnglePacked);
        auto distance = std::make_unique<Length>();
        distance->SetLengthAndUnit(std::hypot(x2 - x1, y2 - y1), kMetre);
        row->SetValues(std::move(bearing), std::move(distance));
        row->PlaceIdText(x1, y1, x2, y2);
        table.AddRow(row.release());
    }
};

// 100,000 texts over 100 cells, each carrying a line number (the labels a
// row hides and shows again).
void FillTexts(GraphicContainer& drawing) {
    // No two texts share a position: i % 100 picks the cell, i / 100 % 10 the place within it and
    // i / 1000 the row. For i = 12345 that is x = 200000 + 4500 + 30 = 204530 and y = 300000 + 120
    // = 300120, with line number 1 + 2345 = 2346. Numbers run from 1 to 5000, so each is carried
    // by 20 texts and fits in 16 bits.
    for (int i = 0; i < 100000; ++i) {
        auto* text = new GraphicText;
        text->SetText(Format("%d", i));
        text->SetPosition(200000.0 + 100.0 * (i % 100) + 10.0 * (i / 100 % 10),
                          300000.0 + 10.0 * (i / 1000));
        text->SetLineNumber(static_cast<uint16_t>(1 + i % 5000));
        drawing.AddText(text);
    }
}

// Argument 0 times adding the row and argument 1 times deleting it. Both steps run in every pass,
// the other one with the clock stopped, so the table is back at 20 rows before the next pass.
void BM_AddRowOnALargeDrawing(benchmark::State& state) {
    TableJob job;
    if (!job.fontLoaded) {
        state.SkipWithError("font file not found");
        return;
    }
    FillTexts(job.drawing);
    // The new table is picked up as the last of the list, so this must directly follow AddTable.
    job.drawing.AddTable(199000.0, 299000.0, 199000.0, 299000.0);
    MapTable& table = *job.drawing.GetTables().back();
    for (int i = 0; i < 20; ++i)
        job.QuickRow(table, 200000.0 + i, 300000.0, 200050.0 + i, 300040.0);
    // Line number 77 is also carried by 20 of the texts (i = 76, 5076, 10076 and so on), so the
    // row has labels to act on.
    Linear* line = job.AddLine(200500.0, 300500.0, 200560.0, 300530.0, 77);
    const bool adding = state.range(0) == 0;
    for (auto _ : state) {
        if (!adding) state.PauseTiming();
        table.AddRowFromLine(*line);
        if (!adding) state.ResumeTiming();
        // The clock is running again at the end of a pass in both modes, as the loop expects.
        if (adding) state.PauseTiming();
        // The row count doubles as the number of the last row: 21 after the add, which is the row
        // just added.
        table.DeleteRow(table.GetRowCount());
        if (adding) state.ResumeTiming();
    }
    benchmark::DoNotOptimize(job.device->m_checksum);
    state.SetLabel(adding ? "add a row" : "delete a row");
}
BENCHMARK(BM_AddRowOnALargeDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 3,000 square lots of four stations in rows of 60.
struct LotJob {
    Workspace workspace;
    MapObj store;
    int32_t lineNumber = 0;

    LotJob() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&store);
        for (int n = 1; n <= 3000; ++n) {
            // Lots are 20 wide and 30 apart, which leaves gaps of 10. Lot 61 starts the second row
            // at x = 200000, y = 300030, and the whole block measures 1790 by 1490, small enough
            // for the 2000 by 2000 sheet below.
            const double x = 200000.0 + 30.0 * ((n - 1) % 60);
            const double y = 300000.0 + 30.0 * ((n - 1) / 60);
            const double corners[4][2] = {{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}};
            std::string route;
            for (int c = 0; c < 4; ++c) {
                auto* station = new Station(Format("S%d_%d", n, c));
                station->SetCoordinates(corners[c][0], corners[c][1]);
                store.AddStation(station);
                route += Format("S%d_%d,", n, c);
            }
            // The first station is repeated to close the figure: lot 1 gets
            // "S1_0,S1_1,S1_2,S1_3,S1_0".
            route += Format("S%d_0", n);
            for (int c = 0; c < 4; ++c) {
                auto* line = new ReducedLine();
                line->SetFromStation(Format("S%d_%d", n, c));
                // The remainder brings the fourth side back to corner 0. Line numbers run on
                // across the lots and stay unique, up to 12,000.
                line->SetToStation(Format("S%d_%d", n, (c + 1) % 4));
                line->SetBearing(90.0 * c, kAnglePacked);
                line->SetDistance(20.0, kMetre);
                line->SetNumber(++lineNumber);
                line->SetKind(kLineObserved);
                store.AddLine(line);
            }
            auto* lot = new Lot(n);
            lot->SetRoute(route);
            lot->AddToJob();
        }
    }
    // The globals are cleared in the body, before the members they point to are destroyed.
    ~LotJob() {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

void BM_CentreSheetOnThreeThousandLots(benchmark::State& state) {
    LotJob job;
    PlanRect sheet;
    sheet.SetLotList("1-3000");
    int16_t centred = 0;
    for (auto _ : state) {
        // The size is set again in each pass so that each check starts from the same call, not
        // from what the pass before left; this is timed too.
        sheet.SetSizeFromOrigin(2000.0, 2000.0);
        centred = sheet.CheckLotsWithinSheet();
    }
    // The check looks at the last pass only, and just 1 counts as centred.
    if (centred != 1) state.SkipWithError("the sheet was not centred");
}
BENCHMARK(BM_CentreSheetOnThreeThousandLots)->Unit(benchmark::kMillisecond);

void BM_DrawTablesAndSheets(benchmark::State& state) {
    TableJob job;
    if (!job.fontLoaded) {
        state.SkipWithError("font file not found");
        return;
    }
    // The tables start 500 apart, and each row's line is 30 by 40, so every distance is 50 m.
    for (int t = 0; t < 20; ++t) {
        const double left = 200000.0 + 500.0 * t;
        job.drawing.AddTable(left, 300000.0, left, 300000.0);
        MapTable& table = *job.drawing.GetTables().back();
        for (int r = 0; r < 200; ++r)
            job.QuickRow(table, left + r, 301000.0, left + r + 30.0, 301040.0);
    }
    SheetLibrary library("SET");
    for (int s = 0; s < 100; ++s) {
        auto* sheet = new PlanRect;
        // The sheets lie edge to edge, each 440 by 380: sheet 1 starts at 200440, where sheet 0
        // ends. Their names run from CP100 to CP199.
        sheet->SetRect(200000.0 + 440.0 * s, 302000.0, 200440.0 + 440.0 * s, 302380.0);
        sheet->SetScale(1000);
        sheet->SetName(Format("CP%d", 100 + s));
        library.AddSheet(sheet);
    }
    job.drawing.SetSheetLibrary(&library);
    job.drawing.SetShowSheets(1);
    job.drawing.Show() = Visibility{0, 0, 0, 0, 0};
    for (auto _ : state) job.drawing.Draw();
    benchmark::DoNotOptimize(job.device->m_checksum);
    state.counters["calls"] = static_cast<double>(job.device->Total()) / state.iterations();
    // The library is declared after the job and so is destroyed before it. The drawing must let go
    // of it here, or it would hold a dangling pointer while it is torn down.
    job.drawing.SetSheetLibrary(nullptr);
}
BENCHMARK(BM_DrawTablesAndSheets)->Unit(benchmark::kMillisecond);

}  // namespace
