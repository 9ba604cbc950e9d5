#pragma once
// Route blocks of the exchange files: the shared station-list writer, the
// known-station block, the merge route file (.blc, keyword records) and the
// field system's known-station file (.tps). Writers write into the current
// output device; the file-level writers open and close their numbered
// report themselves.

#include <cstdint>
#include <string>

class OutputDevice;
class Station;

// Names a station line holds at most.
inline constexpr int kStationsPerLine = 20;
// The frame's mode while the route definition report is written: station
// lines are indented by ten blanks.
inline constexpr char kFieldBookModeRouteReport = 17;

// The station lines of a route and its "END" line, each ended by CR LF, at
// most 20 names a line. While the frame's route kind is the lot kind the
// route's closing station is left out. False, with `out` untouched, when
// the route cannot be split into names.
bool FormatRouteStations(const std::string& route, std::string& out);

// FormatRouteStations written to the current output device: 1, or 0 with
// nothing written.
int16_t WriteRouteStations(const std::string& route);

// A known station's block: "K,<name>,P", its coordinate line with the mark
// fields and reference name, "END"; CR LF each.
std::string FormatKnownStationBlock(const Station& station);
// Its coordinate line alone, without a line end: northing, easting, mark
// abbreviation, stone numbers, reference name, "M".
std::string FormatKnownStationCoordinates(const Station& station);

// The merge route file "<job>.blc": traverses, blocks, connection lines,
// coordinate connections, numbered lots and direct lines, then the fixed
// stations. A definition whose route cannot be split is left out whole,
// header included, so the file stays readable. Sets the frame's route kind
// to 0. 1 when the file was opened and written, else 0 (the user was told).
int16_t WriteMergeRouteFile();
// Its records, into `device`.
void WriteMergeRouteRecords(OutputDevice& device);

// The field system's "<job>.tps": a known-station block per fixed station
// of the job, in the store's (name) order. 1 when written, else 0.
int16_t WriteFieldSystemStations();
// Its records, into `device`.
void WriteFieldSystemStationRecords(OutputDevice& device);
