#pragma once
// The route definition report route.txt in the job folder: every route
// definition of the job under its section title, with the route file's
// record keys and station lists indented by ten blanks, then the fixed
// stations with their coordinates; blank lines to the end of the page.

#include <cstdint>

// Writes route.txt (report code 17). The frame's field-book mode is the
// report's while it is written and 0 afterwards; the route kind is 0
// afterwards. A definition whose route cannot be split is left out whole,
// header included. 1 when the file was opened and written out, else 0 (the
// user was told).
int16_t WriteRouteDefinitionReport();
