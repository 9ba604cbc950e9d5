#pragma once
// The route a surveyor builds in the drawing window by picking stations one
// after the other: the picked stations become a route text, stations that
// no line joins are bridged by a straight chain of lines or by a new direct
// line, the route is drawn as it grows, and it is finally stored as a
// traverse, lot, block or connection line of the job. The drawing window
// owns one; the route picking dialog works on it.

#include <cstdint>
#include <string>

#include "model/JobInfo.h"

// The builder's kind is a definition kind (block, lot, traverse or
// connection line), or this while no route command runs.
constexpr int16_t kNoRouteKind = 0;

// Drawn legs: a solid red pen of width 10.
constexpr char kRouteLegStyle = 50;
constexpr uint32_t kRouteLegColour = 255;
constexpr int16_t kRouteLegWidth = 10;

class RouteBuilder {
public:
    RouteBuilder() = default;

    // Kind 0, route id, station list and start station emptied, pick count
    // 0, pick mode 1. The current station stays.
    void Reset();
    // Blocks and traverses: the route id becomes the job's number of that
    // kind + 1; other kinds keep theirs.
    void SetNextFreeId();

    // Counts the pick; 1 when the station was added (a first station
    // starts the route), 0 when it could not be joined to the route.
    int16_t AddStation(const std::string& name);
    // What to append after a comma to go from `from` to `to`: `to` when a
    // line joins them, else a chain found or a direct line made as the kind
    // asks (the user is asked first where it matters); 0 refused.
    int16_t ConnectStations(const std::string& from, const std::string& to,
                            std::string& segment);
    // A typed station or numeric range ("3-6"); every leg of a range must be
    // a line of the job. 1 with the segment to append, 0 refused (the user
    // was told why). The builder itself is not changed.
    int16_t AddStationRange(const std::string& text, std::string& segment);
    // Drops the last station of the list; 0 when the list does not split.
    int16_t RemoveLastStation();

    // The leg from the current station to the named one, between their
    // laid-out positions, through the current output device; the named
    // station becomes the current one.
    void DrawLegTo(const std::string& name);
    // Draws (1) or erases (0) the whole route in the drawing window.
    void ReplayRoute(int16_t mode);
    // Stores the route as a definition of the builder's kind: 1 saved, 0
    // not (no id, an id that is no whole number, no stations, or the user
    // would not replace the definition stored under the id).
    int16_t SaveRoute();

    int16_t GetKind() const { return m_kind; }
    void SetKind(int16_t kind) { m_kind = kind; }
    const std::string& GetRouteId() const { return m_routeId; }
    void SetRouteId(const std::string& id) { m_routeId = id; }
    // The route dialog shows the stored route of `id`: saving under it
    // replaces that route without a question.
    void SetOpenedId(const std::string& id) { m_openedId = id; }
    const std::string& GetStationList() const { return m_stationList; }
    void SetStationList(const std::string& list) { m_stationList = list; }
    const std::string& GetStartStation() const { return m_startStation; }
    const std::string& GetCurrentStation() const { return m_currentStation; }
    int16_t GetPickCount() const { return m_pickCount; }
    int16_t GetPickMode() const { return m_pickMode; }

private:
    // A direct line "%dA" over a chain, or the station alone when none is
    // found and the user goes on.
    int16_t BridgeByDirectLine(bool found, const std::string& chain, const std::string& to,
                               std::string& segment);

    int16_t m_kind = kNoRouteKind;
    std::string m_routeId;
    std::string m_openedId;
    std::string m_stationList;
    std::string m_startStation;
    std::string m_currentStation;
    int16_t m_pickCount = 0;
    int16_t m_pickMode = 1;
};
