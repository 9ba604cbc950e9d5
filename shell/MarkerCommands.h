#pragma once
// The main frame's marker totals and station clean-up as sequences over
// the frame, window and message services. No Qt here.

#include <cstdint>

class JobCommands;

// "&Total": counts the boundary marks of the open job's connection lines
// and lots and shows them in "Total Marker Info"; a route that cannot be
// split stops it with "Error In ..." before anything is shown.
void OnMarkerTotals();

// "Remove un-wanted Station": settles the rows pending in the windows'
// grids (Cancel ends it here), closes every window, brings up the
// computation window and deletes the stations no line uses, then tells
// how many went. Answers that number (0 without an open job).
int32_t RemoveUnreferencedStations(JobCommands& jobs);
