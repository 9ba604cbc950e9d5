// The route engine's line-chain search. Only the parts the route
// computations need so far; the search through the line network and the
// lines made from coordinates come with the direct-line configuration.

#include "compute/RouteComputation.h"
#include "model/RouteString.h"
#include "model/StringList.h"
#include "output/OutputDevice.h"

int16_t RouteComputation::SetRouteEnds(const std::string& route) {
    StringList names;
    if (!RouteString(route).SplitToList(names) || !names.GetHead()) {
        theOutputDevice().SetErrorText("Invalid Route defination");
        return 0;
    }
    m_startStation = names.GetHead()->text;
    m_endStation = names.GetTail()->text;
    return 1;
}

// Not built yet: no chain is found.
int16_t RouteComputation::SearchLineRoute(std::string& route, const std::string&,
                                          const std::string&) {
    route.clear();
    return 0;
}

// Not built yet: nothing is made.
int16_t RouteComputation::CreateLineFromCoordinatesStr(const std::string&, const std::string&) {
    return 0;
}
