#pragma once
// The drawing view's 24-entry pen palette: colour code to COLORREF
// (0x00BBGGRR) and back. Not the colour table of draw styles: the two
// differ in several entries, and each keeps its own.

#include <cstdint>

// Where the colour is shown: codes 0 and 23 (black and white) swap on a
// screen of the same colour so they stay visible; paper keeps them.
enum class PaletteSurface : uint8_t { Paper, WhiteScreen, BlackScreen };

// The colour of a code (the low byte of the argument); 24 to 255 black.
uint32_t PenIndexToColor(uint32_t index, PaletteSurface surface);
// The code of a palette colour; black and every colour not listed give 0.
uint8_t ColorToPenIndex(uint32_t colour);

// The surface of the current output device: paper for a printer, else the
// screen in the workspace's screen colour.
PaletteSurface CurrentPaletteSurface();
