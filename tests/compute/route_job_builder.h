#pragma once
// A small job for the route engine's tests: a workspace with job
// particulars of a chosen class of survey and job rules version, a job
// store, stations with or without coordinates, and lines of a kind. The
// message service and the computation log record everything, and answers
// to questions are scripted through m_messages.m_answers.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/POLine.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"

class RouteJob : public ::testing::Test {
protected:
    RouteJob() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_workspace.SetJobRulesVersion(30);
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        SetOutputDevice(nullptr);
        SurveyClass(1);
    }
    ~RouteJob() override {
        SetOutputDevice(nullptr);
        m_store.reset();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    void SurveyClass(int16_t surveyClass) { m_workspace.GetJobInfo()->SetSurveyClass(surveyClass); }
    void RulesVersion(int16_t version) { m_workspace.SetJobRulesVersion(version); }

    // A station without coordinates.
    Station* Fresh(const std::string& name) {
        if (Station* found = m_store->FindStation(name)) return found;
        auto* station = new Station(name);
        m_store->AddStation(station);
        return station;
    }
    Station* WithCoordinates(const std::string& name, double easting, double northing,
                             uint8_t status) {
        Station* station = Fresh(name);
        station->SetCoordinates(easting, northing);
        station->SetStatus(status);
        return station;
    }
    Station* Fixed(const std::string& name, double easting, double northing) {
        return WithCoordinates(name, easting, northing, kStationFixed);
    }

    // A line from `from` to `to` with a packed bearing and a distance in
    // metres, filed in the job.
    ReducedLine* Line(const std::string& from, const std::string& to, double bearing,
                      double distance, uint8_t kind = kLineObserved) {
        return FileLine<ReducedLine>(from, to, bearing, distance, kind);
    }

    // A PO line of a certified plan, filed in the job.
    POLine* PO(const std::string& from, const std::string& to, double bearing, double distance) {
        return FileLine<POLine>(from, to, bearing, distance, kLinePO);
    }

    template <class LineType>
    LineType* FileLine(const std::string& from, const std::string& to, double bearing,
                       double distance, uint8_t kind) {
        Fresh(from);
        Fresh(to);
        auto* line = new LineType();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, kMetre);
        line->SetNumber(++m_lineNumber);
        line->SetKind(kind);
        m_store->AddLine(line);
        return line;
    }

    // The perimeter of a rectangle 1-8 of 20 m squares that the block
    // "1,2,-7,3,-6,4,5,6,7,8,1" divides into three lots; the dividing lines
    // are left to the block.
    void Perimeter() {
        Fixed("1", 1000.0, 1000.0);
        Line("1", "2", 90.0, 20.0);
        Line("2", "3", 90.0, 20.0);
        Line("3", "4", 90.0, 20.0);
        Line("4", "5", 0.0, 20.0);
        Line("5", "6", 270.0, 20.0);
        Line("6", "7", 270.0, 20.0);
        Line("7", "8", 270.0, 20.0);
        Line("8", "1", 180.0, 20.0);
    }

    // A closed square A-B-C-D-A of 250 m sides from the fixed A, whose
    // latitudes close with 0.03 and departures with 0.04.
    void SquareLines() {
        Fixed("A", 1000.0, 1000.0);
        Line("A", "B", 0.0, 250.015);
        Line("B", "C", 90.0, 250.02);
        Line("C", "D", 180.0, 249.985);
        Line("D", "A", 270.0, 249.98);
    }

    static std::string ErrorText() { return theOutputDevice().GetErrorText(); }

    Workspace m_workspace;
    FakeMessageService m_messages;
    FakeComputationLog m_log;
    std::unique_ptr<MapObj> m_store;
    int32_t m_lineNumber = 0;
};
