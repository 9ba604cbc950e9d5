// The drawing of a large loaded submission-file set: 3,000 lots of ten
// boundary records (30,000) and 300 connection lines, with every label on
// (lot numbers, areas, bearings and distances of the connection lines and
// of every lot side), into a 1600 x 1000 Qt window. Target under 0.5 s.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/OffscreenApp.h"
#include "cad/CadView.h"
#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/Format.h"
#include "platform/qt/QtPainter.h"
#include "varlo/VarloRecords.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;
constexpr int kLotsPerRow = 60;
constexpr int kLots = 3000;
constexpr int kConnections = 300;
constexpr double kLotSide = 50.0;

// A lot of ten corners: a square whose sides hold extra corners.
std::vector<std::pair<double, double>> LotCorners(int lot) {
    // Lots fill rows of 60 and touch their neighbours, as the step equals the side. Lot 61 is the
    // second of the second row, at e = 10050, n = 20050.
    const double e = 10000.0 + (lot % kLotsPerRow) * kLotSide;
    const double n = 20000.0 + (lot / kLotsPerRow) * kLotSide;
    const double s = kLotSide;
    // The corners run anticlockwise from the lower left, with east to the right and north up.
    // Indices 0, 3, 5 and 8 are the corners of the square; the lower and upper sides hold two
    // extra points each, the other two one each. The connection lines rely on index 5 being the
    // upper right.
    return {{e, n},          {e + s / 3, n},     {e + 2 * s / 3, n}, {e + s, n},
            {e + s, n + s / 2}, {e + s, n + s},  {e + 2 * s / 3, n + s}, {e + s / 3, n + s},
            {e, n + s},      {e, n + s / 2}};
}

// The lot number is part of the name, so touching lots have separate stations even where their
// corners coincide.
std::string CornerName(int lot, size_t corner) { return Format("L%d_%zu", lot, corner); }

// Holds the same lots twice: as VarloLot records in the workspace, and as stations, lines and lots
// in the store. The constructor also installs the globals and makes the first drawing, so a
// benchmark times later drawings only.
class VarloScene {
public:
    VarloScene() {
        App();
        SetOutputDevice(nullptr);
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
        m_frame.m_varloSetFlag = 1;
        m_workspace.SetScreenColour(kScreenWhite);
        m_fontLoaded = m_workspace.GetTextDrv().LoadFontFile() == 1;
        SetMapObj(&m_store);
        int lineNumber = 1;
        auto station = [this](const std::string& name, double e, double n) {
            auto* s = new Station(name);
            s->SetCoordinates(e, n);
            s->SetStatus(kStationFixed);
            m_store.AddStation(s);
        };
        auto line = [&](const std::string& from, const std::string& to, double e1, double n1,
                        double e2, double n2) {
            // A line counts as present whichever way round it was filed, so a pair of stations
            // gets one line at most and a skipped one uses up no number.
            if (m_store.FindLine(from, to) || m_store.FindLine(to, from)) return;
            auto* l = new ReducedLine();
            l->SetFromStation(from);
            l->SetToStation(to);
            const double de = e2 - e1, dn = n2 - n1;
            // East comes first in atan2, which gives the angle clockwise from north. The result
            // lies between -180 and 180, so negative ones are raised by 360: a side running due
            // west gives -90 and becomes 270.
            double degrees = std::atan2(de, dn) * 180.0 / 3.14159265358979323846;
            if (degrees < 0) degrees += 360.0;
            l->SetBearing(Angle::DegreesToDms(kDmsRound, degrees), kAnglePacked);
            l->SetDistance(std::hypot(de, dn), kMetre);
            l->SetKind(kLineObserved);
            l->SetNumber(lineNumber++);
            m_store.AddLine(l);
        };
        for (int i = 0; i < kLots; ++i) {
            const auto corners = LotCorners(i);
            auto lot = std::make_unique<VarloLot>();
            lot->m_upi = Format("012345678%d", i + 1);
            std::string route;
            for (size_t k = 0; k < corners.size(); ++k) {
                const auto& [e, n] = corners[k];
                // The remainder makes the tenth record run from corner 9 back to corner 0, which
                // closes the lot.
                const auto& [e2, n2] = corners[(k + 1) % corners.size()];
                auto record = std::make_unique<VarloBoundaryLine>();
                record->SetXY(e, n);
                record->m_givenTo.SetXY(e2, n2);
                lot->m_lines.push_back(std::move(record));
                const std::string name = CornerName(i, k);
                const std::string next = CornerName(i, (k + 1) % corners.size());
                // Each corner comes up twice, as a start and as an end, so it is looked up before
                // it is added. Corner 0 adds two stations, corners 1 to 8 only their next one, and
                // corner 9 none.
                if (!m_store.FindStation(name)) station(name, e, n);
                if (!m_store.FindStation(next)) station(next, e2, n2);
                line(name, next, e, n, e2, n2);
                route.append(name).append(",");
            }
            // Every name above was followed by a comma, so adding the first one again closes the
            // route: "L0_0,L0_1,...,L0_9,L0_0".
            route += CornerName(i, 0);
            // The label point is the middle of the square, kept as text: "10025.000" and
            // "20025.000" for lot 0. The given area is 2500.
            lot->m_labelEasting = Format("%.3f", corners[0].first + kLotSide / 2);
            lot->m_labelNorthing = Format("%.3f", corners[0].second + kLotSide / 2);
            lot->m_givenArea = kLotSide * kLotSide;
            m_workspace.AddVarloLot(std::move(lot));
            auto* job = new Lot(i + 1);
            job->SetRoute(route);
            m_store.AddLot(job);
        }
        for (int i = 0; i < kConnections; ++i) {
            const std::string from = CornerName(i * 10, 0);
            // Runs from the lower left of every tenth lot to the upper right of the lot after it,
            // 100 east and 50 north, about 111.8 m. The last pair is lots 2990 and 2991, within
            // the 3,000; raising kConnections above 300 would ask for stations that don't exist.
            const std::string to = CornerName(i * 10 + 1, 5);
            double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
            m_store.FindStation(from)->GetCoordinates(e1, n1);
            m_store.FindStation(to)->GetCoordinates(e2, n2);
            line(from, to, e1, n1, e2, n2);
            auto* connection = new ConnectionLine(Format("C%d", i));
            connection->SetRoute(from + "," + to);
            m_store.AddConnectionLine(connection);
        }
        // The port and the canvas get the same size, and the port has it before the view is made.
        m_port.m_clientWidth = kWidth;
        m_port.m_clientHeight = kHeight;
        m_view = std::make_unique<CCadView>(m_port, std::make_unique<QtCanvas>(kWidth, kHeight));
        m_view->OnCreate();
        // The first drawing fits the set and turns the labels off.
        m_view->DrawVarloFileSet();
        for (TextSwitch which : {kShowLotNumbers, kShowAreas, kShowBearings, kShowDistances})
            m_workspace.SetTextSwitch(which, 1);
    }
    // The view goes first, while the workspace, store and frame service it was set up with are
    // still installed. The records are cleared before the globals are withdrawn, and the members
    // themselves are destroyed only after this body.
    ~VarloScene() {
        m_view.reset();
        m_workspace.ClearVarloRecords();
        SetMapObj(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }
    CCadView& View() { return *m_view; }
    bool FontLoaded() const { return m_fontLoaded; }

private:
    Workspace m_workspace;
    FakeFrameService m_frame;
    MapObj m_store;
    FakeMessageService m_messages;
    FakeViewWindowPort m_port;
    // Declared after the port, which was passed to its constructor, so that the port is there
    // first.
    std::unique_ptr<CCadView> m_view;
    bool m_fontLoaded = false;
};

void BM_DrawVarloFileSet(benchmark::State& state) {
    VarloScene scene;
    if (!scene.FontLoaded()) {
        state.SkipWithError("font file not found");
        return;
    }
    CCadView& view = scene.View();
    // Repeats the drawing on one unchanged scene, so building the lots and the first fit stay out
    // of the time.
    for (auto _ : state) view.DrawVarloFileSet();
}
BENCHMARK(BM_DrawVarloFileSet)->Unit(benchmark::kMillisecond);

}  // namespace
