#pragma once
// A job store with stations and job lines, and a drawing that shows them:
// each station's point feature stands on the station's own location and
// each drawn survey line is bound to its job line. Used by the label tests
// and benchmarks; needs no test framework.
//
// The drawing goes before the store, since its points hold the stations'
// locations.

#include <cstdint>
#include <string>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"

class SurveyLineJob {
public:
    explicit SurveyLineJob(int16_t scale = 1000) {
        SetMapObj(&m_store);
        m_drawing.SetScale(scale);
    }
    ~SurveyLineJob() { SetMapObj(nullptr); }
    SurveyLineJob(const SurveyLineJob&) = delete;
    SurveyLineJob& operator=(const SurveyLineJob&) = delete;

    // A station with coordinates and its point in the drawing, of that
    // point type (12 shows " T ", 0 no mark-type label).
    Station* AddStation(const std::string& name, double x, double y, uint8_t pointType = 0) {
        auto* station = new Station(name);
        station->SetCoordinates(x, y);
        m_store.AddStation(station);
        auto* point = new Discrete(station->GetLocation());
        point->SetTypeCode(pointType);
        m_drawing.AddPoint(point);
        return station;
    }
    // A boundary mark with stone numbers on the station.
    static void AddStoneNumbers(Station& station, const std::string& upper,
                                const std::string& lower) {
        station.SetMarkerText("BKB", upper, lower);
    }

    // A job line of a packed bearing and metres, numbered in turn.
    ReducedLine* AddJobLine(const std::string& from, const std::string& to, double bearing,
                            double distance, uint8_t kind = kLineObserved) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, kMetre);
        line->SetNumber(++m_lineNumber);
        line->SetKind(kind);
        m_store.AddLine(line);
        return line;
    }

    // The job line drawn between its stations' points; `reversed` binds it
    // by the negative id, as a line drawn against the job line's direction.
    SurveyLine* DrawLine(ReducedLine& job, bool reversed = false, uint8_t lineClass = 0) {
        auto* line = new SurveyLine;
        line->SetObservedLineId(reversed ? -job.GetNumber() : job.GetNumber());
        line->SetLineClass(lineClass);
        for (const Station* station : {job.GetFromStation(), job.GetToStation()}) {
            Location* location = station->GetLocation();
            line->AddVertex(location);
            if (auto* point = dynamic_cast<Discrete*>(location->GetPointFeature()))
                point->AttachLine(line);
        }
        m_drawing.AddSurveyLine(line);
        return line;
    }

    MapObj& Store() { return m_store; }
    GraphicContainer& Drawing() { return m_drawing; }

private:
    MapObj m_store;
    GraphicContainer m_drawing{"SURVEY"};
    int32_t m_lineNumber = 0;
};
