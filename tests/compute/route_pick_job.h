#pragma once
// The route job of the route builder and route picking tests: stations
// laid out in the sketch, a fresh line network for every test, and the
// status bar recorded.

#include <string>
#include <vector>

#include "compute/RouteComputation.h"
#include "route_job_builder.h"

class RoutePickJob : public RouteJob {
protected:
    RoutePickJob() { RouteComputation::ResetLineNetwork(); }
    ~RoutePickJob() override { RouteComputation::ResetLineNetwork(); }

    // A station laid out in the sketch at (x, y).
    Station* LaidOut(const std::string& name, double x, double y) {
        Station* station = Fresh(name);
        station->SetAltCoordinates(x, y);
        return station;
    }
    // The texts of a status-bar pane, in order.
    std::vector<std::string> StatusTexts(int pane = 0) const {
        std::vector<std::string> texts;
        for (const auto& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == pane)
                texts.push_back(call.text);
        return texts;
    }

    FakeFrameService m_frame;
};
