// The lists the computation dialogs fill as they open on a district-office
// job: the Adjusted PO Values rows from 30,000 lines of which 2,000 are PO
// lines (half of them adjusted), and the Special Lot View from 3,000 lots
// of which 300 have special lots. Each must stay well under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "compute/Lot.h"
#include "compute/POAdjustment.h"
#include "compute/SpecialLotDef.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/POLine.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "platform/Format.h"

namespace {

constexpr int kLines = 30000;
constexpr int kPoEvery = 15;  // 2,000 PO lines
constexpr int kLots = 3000;
constexpr int kSpecialEvery = 10;  // 300 special lots

struct DialogJob {
    Workspace workspace;
    MapObj store;

    DialogJob() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&store);
        for (int i = 0; i < kLines; ++i) {
            const bool po = i % kPoEvery == 0;
            ReducedLine* line = po ? new POLine() : new ReducedLine();
            line->SetFromStation(Format("S%d", i));
            line->SetToStation(Format("S%d", i + 1));
            line->SetBearing(12.3456, 3);
            line->SetDistance(101.5 + i % 7, 0);
            line->SetNumber(i + 1);
            line->SetKind(po ? kLinePO : kLineObserved);
            if (po && i % (2 * kPoEvery) == 0) {
                line->SetAdjustedBearing(12.3501, 3);
                line->SetAdjustedDistance(101.55, 0);
                line->SetAdjusted(1);
            }
            store.AddLine(line);
        }
        for (int n = 1; n <= kLots; ++n) (new Lot(n))->AddToJob();
        for (int n = kSpecialEvery; n <= kLots; n += kSpecialEvery)
            store.FindLot(n)->SetSpecialLot(Format("%d,%d,-%d", n - 1, n - 2, n - 3));
    }
    ~DialogJob() {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

void BM_AdjustedPOValuesRows(benchmark::State& state) {
    DialogJob job;
    for (auto _ : state) benchmark::DoNotOptimize(AdjustedPOValues::FillList());
}
BENCHMARK(BM_AdjustedPOValuesRows)->Unit(benchmark::kMillisecond);

void BM_SpecialLotView(benchmark::State& state) {
    DialogJob job;
    SpecialLotForm form;
    for (auto _ : state) {
        form.FillSpecialLotList();
        benchmark::DoNotOptimize(form.m_rows.data());
    }
}
BENCHMARK(BM_SpecialLotView)->Unit(benchmark::kMillisecond);

}  // namespace
