// "Set UPI Code" on a district office's job: the lot grid job's 3,000 lots,
// half of them already coded, and a code list of 5,000 lines. The form is
// opened (list read, the job's place preselected, the lots listed), every
// lot moved to the selection list and given the code by Save, which lists
// them again; target under 200 ms.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/LotGridJob.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"
#include "varlo/UpiForm.h"

namespace {

constexpr int kCodeListLines = 5000;
constexpr int kDistricts = 50;

struct UpiJob : lot_grid::LotGridJob {
    TempFolder folder{"vlx-bench"};
    std::string codeList = (folder.path() / "codec.txt").string();

    UpiJob() {
        JobInfo& job = *workspace.GetJobInfo();
        job.SetStateCode(1);
        job.SetStateName("JOHOR");
        job.SetDistrictCode(7);
        job.SetDistrict("DAERAH 7");
        job.SetMukimCode(12);
        job.SetMukim("TOWN 12");
        job.SetSection("004");
        // Every line in the job's state: 50 districts of 100 towns.
        std::ofstream out(codeList, std::ios::binary);
        for (int i = 0; i < kCodeListLines; ++i) {
            const int district = i / (kCodeListLines / kDistricts);
            const int town = i % (kCodeListLines / kDistricts);
            out << Format("01%02d%02d|JH|DAERAH %d|TOWN %d|\r\n", district, town, district, town);
        }
    }
};

void BM_UpiOpenMoveAllAndSave(benchmark::State& state) {
    UpiJob job;
    int number = 0;
    for (const auto& [lotNumber, lot] : job.store.GetLots())
        if (++number % 2 == 0) lot->SetExtraText("010712004");
    for (auto _ : state) {
        UpiForm form(job.store, *job.workspace.GetJobInfo(), job.codeList);
        form.Open();
        form.SetSectionText("045");
        form.MoveAllLots();
        form.MoveAllUpis();
        if (!form.Save() || form.UpiList().size() != job.store.GetLots().size())
            state.SkipWithError("not every lot was coded");
        benchmark::DoNotOptimize(form.UpiList().data());
    }
}
BENCHMARK(BM_UpiOpenMoveAllAndSave)->Unit(benchmark::kMillisecond);

}  // namespace
