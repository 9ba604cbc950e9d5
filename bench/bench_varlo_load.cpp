// Open Job's load and processing of a district office's set: 3,000 lots of
// ten boundary records each (30,000 records), 30,000 lines and 300
// traverses of 100 lines with their known start stations. Loading and
// processing together: target under 2 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "tests/support/TempFolder.h"
#include "tests/varlo/varlo_set.h"
#include "varlo/VarloRecords.h"

namespace {

using varlo_set::BoundaryRecord;
using varlo_set::Corner;
using varlo_set::LineRecord;
using varlo_set::LotRecord;

constexpr int kLots = 3000;
constexpr int kLines = 30000;
constexpr int kTraverses = 300;
// 30,000 lines over 300 traverses gives 100 each, so traverse t starts at station 100 * t and ends
// on the station where the next one starts.
constexpr int kTraverseLines = kLines / kTraverses;

// Writes the whole set once and installs its own workspace as the current one, so an object must
// live as long as anything loads or processes. The folder is declared first and therefore
// destroyed last, after the workspace and the dialogs.
struct LoadSet {
    TempFolder folder{"vlx-bench"};
    Workspace workspace;
    FakeFileDialogService dialogs;

    LoadSet() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        const std::filesystem::path set = folder.path();
        std::string lot, bdy, ncp, tps;
        for (int i = 0; i < kLots; ++i) {
            // Seven fixed digits and the lot number padded to eight make 15 characters: lot 1 is
            // 140102000000001.
            const std::string upi = Format("1401020%08d", i + 1);
            lot += LotRecord(upi, "600.000", "M  ") + "\r\n";
            // A 30 m by 20 m lot walked in 10 m legs.
            const double e = 1000.0 + 40.0 * (i % 60);
            // Whole-number division starts a new row after every 60 lots: i = 61 stands at 1040,
            // 1030. Steps of 40 and 30 leave a 10 m gap around the 30 by 20 lots, so no two share
            // a corner.
            const double n = 1000.0 + 30.0 * (i / 60);
            static const struct {
                double de, dn;
                const char* bearing;
            } kLegs[] = {{10, 0, "90.0000"},  {10, 0, "90.0000"},   {10, 0, "90.0000"},
                         {0, 10, "0.0000"},   {0, 10, "0.0000"},    {-10, 0, "270.0000"},
                         {-10, 0, "270.0000"}, {-10, 0, "270.0000"}, {0, -10, "180.0000"},
                         {0, -10, "180.0000"}};
            // The ten legs go three east, two north, three west and two south, so the walk ends on
            // its first corner and encloses the 600 given in the lot record.
            Corner at{e, n};
            for (const auto& leg : kLegs) {
                const Corner to{at.easting + leg.de, at.northing + leg.dn};
                bdy += BoundaryRecord(upi, at, leg.bearing, 10.0, to) + "\r\n";
                at = to;
            }
        }
        // Each line starts at the end of the one before, P0 to P30000, so the stations named by
        // the traverses are ends of these lines.
        for (int i = 0; i < kLines; ++i)
            ncp += LineRecord(Format("P%d", i), Format("P%d", i + 1)) + "\r\n";
        for (int t = 0; t < kTraverses; ++t) {
            const int first = t * kTraverseLines;
            tps += Format("K,P%d,P\r\n%.3f,%.3f,,,,M\r\nEND\r\n", first, 1000.0,
                          1000.0 + 100.0 * first);
            tps += Format("T,%d\r\n", t + 1);
            // Both ends are listed, so 100 lines need 101 stations: five rows of 20 and a sixth
            // with the last station alone.
            for (int s = first; s <= first + kTraverseLines; s += 20) {
                std::string names;
                for (int k = s; k < s + 20 && k <= first + kTraverseLines; ++k)
                    names += (names.empty() ? "" : ",") + Format("P%d", k);
                tps += names + "\r\n";
            }
            tps += "END\r\n";
        }
        varlo_set::WriteSetFile(set / "BIG.job", "PU/1/2026         01/02/202603/04/2026   7  5   7  9\r\n");
        varlo_set::WriteSetFile(set / "BIG.Bkl", "FB1     1/2026            ALI\r\n");
        varlo_set::WriteSetFile(set / "BIG.lot", lot);
        varlo_set::WriteSetFile(set / "BIG.Bdy", bdy);
        varlo_set::WriteSetFile(set / "BIG.Ncp", ncp);
        varlo_set::WriteSetFile(set / "BIG.Tps", tps);
    }
    ~LoadSet() {
        // The current map object is deleted while the workspace is still installed, and both
        // pointers are then cleared so that neither outlives its object.
        delete theMapObj();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

void BM_LoadAndProcessVarloSet(benchmark::State& state) {
    LoadSet set;
    for (auto _ : state) {
        set.dialogs.m_answers = {(set.folder.path() / "BIG.job").string()};
        if (set.workspace.LoadVarloFileSet() != 1) state.SkipWithError("the set did not load");
        set.workspace.ProcessVarloLots();
    }
    state.counters["lots"] = static_cast<double>(set.workspace.GetVarloRecords().Lots().size());
}
BENCHMARK(BM_LoadAndProcessVarloSet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
