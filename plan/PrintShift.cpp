/*
 * Turns two typed amounts and their chosen sides into signed shifts and adds them to the origin
 * the workspace keeps for the chosen format. Both boxes are read before anything is written, so
 * refused input leaves the workspace as it was.
 */
#include "plan/PrintShift.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "model/TypedBoxes.h"
#include "model/Workspace.h"
#include "platform/Format.h"

namespace {

// The box's whole value without its sign: digits, a minus allowed, and
// nothing else ("5mm" is no shift of 5).
bool Magnitude(const std::string& text, int64_t& magnitude) {
    constexpr int kMost = 99999999;
    int value = 0;
    if (!ReadSignedWholeNumberBox(text, kMost, value)) return false;
    // A typed minus is dropped: "-5" gives 5 here, and to the left becomes a shift of -5, just as
    // "5" does.
    magnitude = std::llabs(static_cast<int64_t>(value));
    return true;
}

int32_t Shifted(int32_t origin, int64_t shift) {
    // Summed in 64 bits, since an origin near the limit would overflow: 2147483647 plus 5 is held
    // at 2147483647.
    const int64_t sum = static_cast<int64_t>(origin) + shift;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool ApplyPrintShift(Workspace& workspace, const PrintShiftInput& input) {
    if (input.m_horizontal.empty() || input.m_vertical.empty()) return false;
    int64_t dx = 0, dy = 0;
    if (!Magnitude(input.m_horizontal, dx) || !Magnitude(input.m_vertical, dy)) return false;
    if (input.m_horizontalSide == PrintShiftInput::kLeft) dx = -dx;
    if (input.m_verticalSide == PrintShiftInput::kBottom) dy = -dy;
    // The range is tested before the cast, so a position of -1 falls through to the Others
    // offsets.
    if (input.m_format >= 0 && input.m_format < kPrintFormatCount) {
        const auto format = static_cast<PrintFormat>(input.m_format);
        workspace.SetPrintOffset(format, Shifted(workspace.GetPrintOffsetX(format), dx),
                                 Shifted(workspace.GetPrintOffsetY(format), dy));
        return true;
    }
    workspace.SetOthersOffsetX(Shifted(workspace.GetOthersOffsetX(), dx));
    workspace.SetOthersOffsetY(Shifted(workspace.GetOthersOffsetY(), dy));
    return true;
}
