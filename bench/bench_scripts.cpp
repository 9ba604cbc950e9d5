// The station scripts of the Script dialog on a job of 20,000 stations (a
// third fixed, a third computed, a third without coordinates; every other
// one marked): setting undefined mark types, resetting every mark type and
// making every station fixed. Each should stay under 20 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "compute/ScriptForm.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"

namespace {

constexpr int kScriptStations = 20000;

class ScriptJob {
public:
    ScriptJob() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&m_store);
        for (int i = 0; i < kScriptStations; ++i) {
            auto* station = new Station(Format(i % 2 ? "S%d" : "%d", i + 1));
            if (i % 3 != 2) {
                station->SetCoordinates(50000.0 + i * 0.37, 37000.0 + i * 0.21);
                station->SetStatus(i % 3 == 0 ? kStationFixed : kStationComputed);
            }
            if (i % 2) station->SetMarkerType(7);
            m_store.AddStation(station);
        }
    }
    ~ScriptJob() {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    // Takes the marks off every other station again.
    void Unmark() {
        int i = 0;
        for (const auto& filed : m_store.GetStations())
            if (i++ % 2 == 0) filed.second->SetMarkerType(0);
    }

private:
    Workspace m_workspace;
    MapObj m_store;
};

void BM_ScriptSetUndefinedMarkers(benchmark::State& state) {
    ScriptJob job;
    const std::string text = ScriptForm::Scripts()[ScriptForm::kSetUndefinedMarker];
    for (auto _ : state) {
        state.PauseTiming();
        job.Unmark();
        state.ResumeTiming();
        ScriptForm::Run(ScriptForm::kSetUndefinedMarker, text);
    }
}
BENCHMARK(BM_ScriptSetUndefinedMarkers)->Unit(benchmark::kMillisecond);

void BM_ScriptResetAllMarkers(benchmark::State& state) {
    ScriptJob job;
    const std::string text = ScriptForm::Scripts()[ScriptForm::kResetAllMarkers];
    for (auto _ : state) ScriptForm::Run(ScriptForm::kResetAllMarkers, text);
}
BENCHMARK(BM_ScriptResetAllMarkers)->Unit(benchmark::kMillisecond);

void BM_ScriptAllFixed(benchmark::State& state) {
    ScriptJob job;
    const std::string text = ScriptForm::Scripts()[ScriptForm::kAllFixed];
    for (auto _ : state) ScriptForm::Run(ScriptForm::kAllFixed, text);
}
BENCHMARK(BM_ScriptAllFixed)->Unit(benchmark::kMillisecond);

}  // namespace
