#pragma once
// The setting of the plan-sheet and plan-table tests: a job with its store,
// the shipped stroke font, a drawing at 1:1000 shown in a scripted window,
// a recording device and fake message and frame services. Stations, lines
// and lots are made with coordinates for the lot-centring tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "drawing/GraphicContainer.h"
#include "entry/InputProcessor.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/TextDrv.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "support/RecordingOutputDevice.h"
#include "support/ScriptedDrawingView.h"
#include "support/TempPaths.h"

class PlanSheetTest : public ::testing::Test {
public:
    PlanSheetTest() : m_savedPaths(ThePaths()) {
        UseSourceDataPaths();
        SetWorkspace(&m_ws);
        m_ws.SetJobInfo(std::make_unique<JobInfo>());
        m_ws.SetVersionRead(kJobFileVersion);
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        m_view = std::make_unique<ScriptedDrawingView>();
        m_view->ShowDrawing(m_drawing.get());
    }
    ~PlanSheetTest() override {
        m_view.reset();
        SetInputProcessor(nullptr);
        m_drawing.reset();
        m_store.reset();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
        SetPaths(m_savedPaths);
    }

    // A new empty store and cleared recordings and scripts.
    void FreshJob() {
        m_store.reset();
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        m_messages.m_calls.clear();
        m_frame.m_calls.clear();
        m_view->m_calls.clear();
        m_view->m_script.clear();
        m_view->m_inputs.clear();
        m_device->m_calls.clear();
        m_lineNumber = 0;
    }

    bool LoadShippedFont() { return m_ws.GetTextDrv().LoadFontFile() == 1; }

    Station* StationAt(const std::string& name, double x, double y) {
        auto* station = new Station(name);
        station->SetCoordinates(x, y);
        m_store->AddStation(station);
        return station;
    }
    Station* StationWithout(const std::string& name) {
        auto* station = new Station(name);
        m_store->AddStation(station);
        return station;
    }
    void JobLine(const std::string& from, const std::string& to) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(90.0, kAnglePacked);
        line->SetDistance(10.0, kMetre);
        line->SetNumber(++m_lineNumber);
        line->SetKind(kLineObserved);
        m_store->AddLine(line);
    }
    // A lot over the stations given in order, closed back to the first,
    // with a job line for every leg.
    void LotOver(int32_t number, const std::vector<std::string>& stations) {
        std::string route;
        for (size_t i = 0; i < stations.size(); ++i) {
            JobLine(stations[i], stations[(i + 1) % stations.size()]);
            route += stations[i] + ",";
        }
        route += stations.front();
        auto* lot = new Lot(number);
        lot->SetRoute(route);
        lot->AddToJob();
    }
    // A rectangular lot with corners named prefix1..4.
    void BoxLot(int32_t number, const std::string& prefix, double x1, double y1, double x2,
                double y2) {
        StationAt(prefix + "1", x1, y1);
        StationAt(prefix + "2", x2, y1);
        StationAt(prefix + "3", x2, y2);
        StationAt(prefix + "4", x1, y2);
        LotOver(number, {prefix + "1", prefix + "2", prefix + "3", prefix + "4"});
    }

    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0)
                texts.push_back(call.text);
        return texts;
    }

    Paths m_savedPaths;
    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    ScopedRecordingDevice m_device;
    std::unique_ptr<MapObj> m_store;
    std::unique_ptr<GraphicContainer> m_drawing = std::make_unique<GraphicContainer>("PLAN");
    std::unique_ptr<ScriptedDrawingView> m_view;
    int32_t m_lineNumber = 0;
};
