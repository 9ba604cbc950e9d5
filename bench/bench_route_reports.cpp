// Route reports written to a text report file: 300 traverses of 60 legs and
// 3,000 lots of 8 legs, as a district's computation sheets.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"

namespace {

// Builds routes with ready-made headers and legs, so that the benchmark times the writing of
// reports and not the computing of routes. The 3,300 routes are made once and written again in
// each pass to a new report device, which is installed as the output device for WriteReport. The
// start point is shared by all routes through a plain pointer, so the caller must keep it alive as
// long as they are.
std::unique_ptr<RouteComputation> MakeRoute(int16_t type, int index, int legs, RoutePoint& start) {
    auto route = std::make_unique<RouteComputation>(type);
    route->SetName(Format("R%d", index));
    route->SetRouteEnds(Format("S%d,S%d", index, index + legs));
    route->CreateHeader();
    RouteHeader& h = *route->GetHeader();
    h.m_startPoint = &start;
    // Leg i ends at station index + i + 1, so the last leg reaches the end named in SetRouteEnds:
    // index 5 with 8 legs runs from S5 to S13.
    for (int i = 0; i < legs; ++i) {
        RouteLeg* leg = route->NewLeg();
        leg->m_toStation = Format("S%d", index + i + 1);
        leg->m_bearing = 12.3045 + i;
        leg->m_distance = 50.0 + i;
        leg->m_latitude = 10.0 + i;
        leg->m_departure = 20.0 - i;
        leg->m_northing = 1000.0 + i;
        leg->m_easting = 2000.0 + i;
        leg->m_fieldBookRef = "FB 12/3";
    }
    // Set by hand and not summed from the legs, so these totals do not agree with them.
    h.m_totalDistance = 1234.567;
    h.m_sumLatitudes = 0.012;
    h.m_sumDepartures = -0.021;
    h.m_precisionRatio = 12000;
    h.m_area = 1500.0 + index;
    h.m_lotNumber = index;
    return route;
}

void BM_RouteReports(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    workspace.SetJobInfo(std::make_unique<JobInfo>());
    workspace.SetShowCoord(1);
    workspace.SetTikaianShow(1);
    TempFolder folder("vlx-bench");
    const std::string file = (folder.path() / "routes.txt").string();
    // Declared before the routes, and so destroyed after them.
    RoutePoint start(2000.0, 1000.0);
    std::vector<std::unique_ptr<RouteComputation>> routes;
    for (int i = 0; i < 300; ++i) routes.push_back(MakeRoute(kRouteTraverse, i, 60, start));
    for (int i = 0; i < 3000; ++i) routes.push_back(MakeRoute(kRouteLot, i, 8, start));
    for (auto _ : state) {
        auto device = std::make_unique<ReportDevice>();
        // Kept because the unique_ptr is moved into SetOutputDevice below, while FinishOutput
        // still has to be called on the report before the device is taken out.
        ReportDevice* report = device.get();
        report->SetReportKind(kReportMainSheet);
        report->SetFileName(file);
        if (report->OpenFile() != 1) {
            state.SkipWithError("cannot open the report file");
            break;
        }
        SetOutputDevice(std::move(device));
        for (auto& route : routes) route->WriteReport();
        report->FinishOutput();
        SetOutputDevice(nullptr);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    SetWorkspace(nullptr);
}
BENCHMARK(BM_RouteReports)->Unit(benchmark::kMillisecond);

}  // namespace
