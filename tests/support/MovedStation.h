#pragma once
// A station moved by a field-book change: its coordinates shifted and the
// bearing and distance of every job line from or to it made again from the
// stations (distances to the millimetre), as the computation leaves them.

#include <cmath>
#include <string>

#include "compute/AngleMath.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"

inline void MoveStationAndItsLines(MapObj& store, const std::string& name, double dx, double dy) {
    Station* station = store.FindStation(name);
    double x, y;
    station->GetCoordinates(x, y);
    station->SetCoordinates(x + dx, y + dy);
    for (const auto& [key, line] : store.GetLines()) {
        const Station* from = line->GetFromStation();
        const Station* to = line->GetToStation();
        if (from != station && to != station) continue;
        double x1, y1, x2, y2, bearing, distance;
        from->GetCoordinates(x1, y1);
        to->GetCoordinates(x2, y2);
        BearingDistanceDms(x1, y1, x2, y2, bearing, distance);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(std::round(distance * 1000.0) / 1000.0, kMetre);
    }
}
