// The lot's outline as polygon edges, with the middle of its extent and its
// longest side, for placing the lot's label in drawings.

#include <vector>

#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "compute/RouteComputation.h"
#include "model/Location.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "platform/Codes.h"

// Walks the route's lines once, collecting each line's far end as a vertex and tracking the
// longest leg, then closes the outline and hands it to polygon. A route that fails to parse or has
// no lines answers kFailed before any output is written.
int16_t Lot::GetPolygonAndLongestSide(double& centreX, double& centreY, double& bearing,
                                      double& length, PolygonGeometry& polygon) const {
    RouteComputation route(kRouteParseOnly);
    if (!route.SetRouteSilently(GetRouteText())) return kFailed;
    const std::vector<ReducedLine*>& lines = route.GetLines();
    if (lines.empty()) return kFailed;
    std::vector<double> xs;
    std::vector<double> ys;
    xs.reserve(lines.size() + 1);
    ys.reserve(lines.size() + 1);
    double best = 0;
    bearing = 0;
    length = 0;
    const RouteLeg* leg = route.GetHeader()->m_firstLeg;
    for (const ReducedLine* line : lines) {
        double x = 0, y = 0;
        // A reversed line is used from its To station to its From station, so its far end is the
        // From station. A missing line, station or location leaves the vertex at 0, 0.
        const Station* station =
            !line ? nullptr : line->GetReversed() ? line->GetFromStation() : line->GetToStation();
        if (const Location* location = station ? station->GetLocation() : nullptr)
            location->GetXY(x, y);
        xs.push_back(x);
        ys.push_back(y);
        // The legs follow the lines one for one, in the direction of use.
        if (leg) {
            // The strict comparison keeps the first of several equally long legs; if none is
            // longer than zero, bearing and length stay 0.
            if (leg->m_distance > best) {
                best = leg->m_distance;
                bearing = leg->m_bearing;
                length = leg->m_distance;
            }
            leg = leg->m_next;
        }
    }
    double minX = xs.front(), maxX = xs.front(), minY = ys.front(), maxY = ys.front();
    for (size_t i = 1; i < xs.size(); ++i) {
        if (xs[i] < minX) minX = xs[i];
        if (xs[i] > maxX) maxX = xs[i];
        if (ys[i] < minY) minY = ys[i];
        if (ys[i] > maxY) maxY = ys[i];
    }
    // Repeating the first vertex closes the outline, so four lines hand over five points.
    xs.push_back(xs.front());
    ys.push_back(ys.front());
    polygon.AddEdges(xs.data(), ys.data(), static_cast<int32_t>(xs.size()));
    // The middle of the extent, not the mean of the vertices: eastings 0, 0 and 12 give 6, not 4.
    centreX = (minX + maxX) / 2;
    centreY = (minY + maxY) / 2;
    return kDone;
}
