#pragma once
// A job whose 3,000 lots tile a grid of 60 x 50 squares of 20 m, with 200
// connection lines, filled up to 20,000 stations and 30,000 lines that lie
// far off, as a district office's other work would. It installs itself as
// the program's workspace and job store.

#include <memory>
#include <string>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "model/ActiveView.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"

namespace lot_grid {

constexpr int kColumns = 60;
constexpr int kRows = 50;
constexpr int kJobStations = 20000;
constexpr int kJobLines = 30000;
constexpr int kConnections = 200;
constexpr double kSquare = 20.0;

std::string Node(int column, int row) { return Format("N%d_%d", column, row); }

// A job whose lots tile a grid; the stations and lines past the grid lie
// far off, as a district office's other work would.
struct LotGridJob {
    Workspace workspace;
    MapObj store;
    NullDrawingView view;
    int stations = 0;
    int lines = 0;

    void AddStation(const std::string& name, double x, double y) {
        auto* station = new Station(name);
        station->SetCoordinates(x, y);
        station->SetStatus(kStationFixed);
        store.AddStation(station);
        ++stations;
    }
    void AddLine(const std::string& from, const std::string& to, double bearing) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(kSquare, kMetre);
        line->SetNumber(++lines);
        line->SetKind(kLineObserved);
        store.AddLine(line);
    }

    LotGridJob() {
        SetWorkspace(&workspace);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.SetActiveCadView(&view);
        SetMapObj(&store);
        for (int c = 0; c <= kColumns; ++c)
            for (int r = 0; r <= kRows; ++r)
                AddStation(Node(c, r), 1000.0 + kSquare * c, 1000.0 + kSquare * r);
        for (int c = 0; c <= kColumns; ++c)
            for (int r = 0; r <= kRows; ++r) {
                if (c < kColumns) AddLine(Node(c, r), Node(c + 1, r), 90.0);
                if (r < kRows) AddLine(Node(c, r), Node(c, r + 1), 0.0);
            }
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                auto* lot = new Lot(r * kColumns + c + 1);
                lot->SetRoute(Node(c, r) + "," + Node(c + 1, r) + "," + Node(c + 1, r + 1) + "," +
                              Node(c, r + 1) + "," + Node(c, r));
                lot->AddToJob();
            }
        // Connection lines from the bottom row to stations below it.
        for (int i = 0; i < kConnections; ++i) {
            const std::string far = Format("C%d", i);
            AddStation(far, 1000.0 + 6.0 * i, 990.0);
            const std::string near = Node(i % (kColumns + 1), 0);
            AddLine(near, far, 180.0);
            auto* connection = new ConnectionLine(Format("%d", i + 1));
            connection->SetRoute(near + "," + far);
            connection->AddToJob();
        }
        const int filler = kJobStations - stations;
        for (int i = 0; i < filler; ++i)
            AddStation(Format("F%d", i), 50000.0 + 10.0 * (i % 200), 10.0 * (i / 200));
        for (int i = 0; lines < kJobLines; ++i)
            AddLine(Format("F%d", i % filler), Format("F%d", (i + 1 + i / filler) % filler), 90.0);
    }
    ~LotGridJob() {
        workspace.SetActiveCadView(nullptr);
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
};

}  // namespace lot_grid
