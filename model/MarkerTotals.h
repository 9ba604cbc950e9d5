#pragma once
// Two walks over the whole job store: the boundary-mark totals of the
// job's connection lines and lots, and the removal of the stations that no
// line uses. No Qt here; the main frame's commands show what they answer.

#include <cstdint>
#include <string>

class MapObj;

struct MarkerTotals {
    int32_t m_totalMarkers = 0;   // every station of the job
    int32_t m_newBoundary = 0;    // boundary stations with a new-boundary mark
    int32_t m_oldBoundary = 0;    // boundary stations with any other mark
    int32_t m_ttBoundary = 0;     // boundary stations marked TT
    int32_t m_ttMarkers = 0;      // every station of the job marked TT
    // What is left when each station is taken away once: the TT boundary
    // markers are among the TT markers.
    int32_t Others() const { return m_totalMarkers - m_newBoundary - m_oldBoundary - m_ttMarkers; }
};

struct MarkerTotalsResult {
    enum Status { kCounted, kBadConnectionLine, kBadLot };
    Status m_status = kCounted;
    // The definition whose route could not be split: the connection
    // line's id or the lot's number.
    std::string m_connectionLine;
    int32_t m_lot = 0;
    MarkerTotals m_totals;
};

// Whether a mark abbreviation is one of the new boundary markers, and TT;
// letters compared without regard to case.
bool IsNewBoundaryMark(const std::string& abbreviation);
bool IsTTMark(const std::string& abbreviation);

// Splits the routes of every connection line (by the integer value of its
// id) and then every lot (by number); stops at the first route that cannot
// be split, with nothing counted. A station on several routes counts once;
// names that are not stations of the job are skipped. Changes nothing.
MarkerTotalsResult CountMarkerTotals(const MapObj& store);

// The box text: the six-line form when there is a TT boundary marker,
// else the five-line form.
std::string MarkerTotalsText(const MarkerTotals& totals);

// Removes and deletes every station of the job that no line the store
// holds uses: the filed lines, the deleted lines not yet purged, lines
// displaced by a later line under their key, and the lots' copies of their
// boundary lines. Answers how many stations went.
int32_t RemoveUnusedStations(MapObj& store);
