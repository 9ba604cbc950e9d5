#pragma once
// The job lines a lot's route runs along, in route order: each pair of
// corners the route passes, the line between them whichever way it was
// measured (none when the job holds no such line).

#include <cstdint>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"

inline std::vector<const ReducedLine*> LotRouteLines(MapObj& store, int32_t number) {
    std::vector<std::string> stations;
    const std::string route = store.FindLot(number)->GetRouteText();
    for (size_t start = 0;;) {
        const size_t comma = route.find(',', start);
        stations.push_back(route.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::vector<const ReducedLine*> lines;
    for (size_t k = 0; k + 1 < stations.size(); ++k) {
        const ReducedLine* line = store.FindLine(stations[k], stations[k + 1]);
        if (!line) line = store.FindLine(stations[k + 1], stations[k]);
        if (line) lines.push_back(line);
    }
    return lines;
}
