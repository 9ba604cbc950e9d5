/*
 * Turns pen codes into colours for the surface being drawn on, and colours back into codes by a
 * separate table, so a round trip need not return the same code.
 */
#include "plan/PenPalette.h"

#include <array>
#include <utility>

#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xffffff;
constexpr int kCodes = 24;

// Colours repeat here: code 7 gives 0x0000ff, which ColorToPenIndex turns back into 1.
constexpr std::array<uint32_t, kCodes> kPalette = {
    kBlack,   0x0000ff, 0x00ff00, 0xff0000, 0x00ffff, 0x808000, 0x800080, 0x0000ff,
    0x00ff00, 0xff0000, 0x00ffff, 0xffff00, 0xff00ff, 0x808080, 0xc0c0c0, 0x00ff00,
    0xff00ff, 0xffff00, 0x808000, 0x800080, 0x008080, 0x000080, 0xff00ff, kWhite,
};

// The way back names one code per colour, 0x008000 among them although
// the palette draws code 2 brighter.
constexpr std::array<std::pair<uint32_t, uint8_t>, 15> kCodeOfColour = {{
    {0x000080, 21}, {0x0000ff, 1},  {0x008000, 2},  {0x008080, 20}, {0x00ff00, 8},
    {0x00ffff, 4},  {0x800000, 22}, {0x800080, 19}, {0x808000, 18}, {0x808080, 13},
    {0xc0c0c0, 14}, {0xff0000, 3},  {0xff00ff, 12}, {0xffff00, 11}, {0xffffff, 23},
}};

}  // namespace

uint32_t PenIndexToColor(uint32_t index, PaletteSurface surface) {
    // Higher bits are dropped before the range check, so 0x117 counts as code 23.
    const uint32_t code = index & 0xffu;
    if (code >= kCodes) return kBlack;
    if (code == 0 && surface == PaletteSurface::BlackScreen) return kWhite;
    if (code == kCodes - 1 && surface == PaletteSurface::WhiteScreen) return kBlack;
    return kPalette[code];
}

uint8_t ColorToPenIndex(uint32_t colour) {
    for (const auto& [value, code] : kCodeOfColour)
        if (value == colour) return code;
    // Black has no table entry and ends here too, so a caller cannot tell it from an unknown
    // colour.
    return 0;
}

PaletteSurface CurrentPaletteSurface() {
    // Any device other than the screen counts as paper, whatever the workspace's screen colour.
    if (theOutputDevice().GetDeviceType() != kDeviceScreen) return PaletteSurface::Paper;
    return theWorkspace().GetScreenColour() == kScreenBlack ? PaletteSurface::BlackScreen
                                                            : PaletteSurface::WhiteScreen;
}

int16_t NullDrawingView::SetPenColorIndex(uint8_t index) {
    // The surface is resolved now; a later change of device or screen colour does not itself
    // update the stored colour.
    m_penColour = PenIndexToColor(index, CurrentPaletteSurface());
    return 1;
}
