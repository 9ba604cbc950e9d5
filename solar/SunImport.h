#pragma once
// The total-station sun file: one observation (header and sets) read
// through the current input source and merged into the solar archive.

#include <cstdint>

// Asks for the file, reads it whole, then files it into the job's solar
// records (merged into the record of the same station and mark) and
// rewrites the archive. 1 when the file was read and stored; 0 when it was
// cancelled, is not a sun file, or ends early (nothing changes then), or
// when the archive could not be written (the user is told). Outside the SUN
// dialog the archive is loaded first and the records dropped afterwards, so
// the records already archived stay.
int16_t ImportDtmSunFile();
