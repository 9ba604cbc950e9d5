#pragma once
// Showing the finished sheets and lists: the text editor or the PDF reader
// is started on the file with an argument list, without waiting. The main
// frame's report viewer commands forward here. Each answers 1 when a viewer
// was started, 0 when it was not (the user has been told why).

#include <cstdint>

// Main Sheet: mainsht.pdf in the PDF reader when "JK" is 1, else
// mainsht.txt in the editor.
int16_t ViewMainSheet();
// Sub Sheet: subsht.pdf or subsht.txt, as ViewMainSheet.
int16_t ViewSubSheet();
// Base: base.txt in the editor.
int16_t ViewBaseReport();
// Coordinates: writes the station coordinate list, then shows it.
int16_t ViewCoordinates();
// All Line: writes the list of all lines of the job, then shows it.
int16_t ViewAllLines();
