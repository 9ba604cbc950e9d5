/*
 * Answers two lookups by format code, the drawing area and the paper size, both in millimetres and
 * both width first. Each case writes the two output values and returns true; an unknown code
 * returns false and leaves them untouched, so callers must test the answer before using the sizes.
 * The paper lookup borrows the area table for the formats whose two sizes are equal.
 */
#include "cad/SheetSizes.h"

namespace {

constexpr uint8_t kPlanTypeNarrowA3 = 44;

struct Size {
    double width;
    double height;
};

// Returns true every time, so that a case can store both sizes and report success in one
// statement.
bool Set(Size size, double& width, double& height) {
    width = size.width;
    height = size.height;
    return true;
}

}  // namespace

bool SheetAreaMillimetres(int16_t format, int16_t cpValue, uint8_t planType, double& width,
                          double& height) {
    // Matters for formats 0 to 2 alone: format 0 gives 440 x 380 when cpValue is 0 and 450 x 393
    // for any other value.
    const bool oldMargins = cpValue == 0;
    switch (format) {
    case 0: return Set(oldMargins ? Size{440, 380} : Size{450, 393}, width, height);
    case 1: return Set(oldMargins ? Size{260, 554} : Size{273, 564}, width, height);
    case 2: return Set(oldMargins ? Size{554, 260} : Size{564, 273}, width, height);
    case 3: return Set({919, 781}, width, height);
    case 4: return Set({310, 270}, width, height);
    case 5: return Set({190, 390}, width, height);
    case 6: return Set({390, 190}, width, height);
    case 7: return Set({1150, 800}, width, height);
    case 8: return Set({800, 550}, width, height);
    case 9: return Set({560, 386}, width, height);
    case 10: return Set({410, 263}, width, height);
    case 11: return Set({263, 200}, width, height);
    case 12: return Set({800, 1150}, width, height);
    case 13: return Set({550, 800}, width, height);
    case 14: return Set({386, 560}, width, height);
    // The one entry that depends on the plan type: 280 x 300 for type 44, otherwise 287 x 386.
    case 15: return Set(planType == kPlanTypeNarrowA3 ? Size{280, 300} : Size{287, 386}, width, height);
    case 16: return Set({200, 263}, width, height);
    case 17:
    case 18: return Set({966, 697}, width, height);
    case 19: return Set({673, 490}, width, height);
    case 20: return Set({466, 343}, width, height);
    case 21: return Set({319, 240}, width, height);
    case 22:
    case 23: return Set({697, 966}, width, height);
    case 24: return Set({490, 673}, width, height);
    case 25: return Set({343, 466}, width, height);
    case 26: return Set({240, 319}, width, height);
    case 27:
    case 28:
    case 29:
    case 30:
    case 31: return Set({390, 442}, width, height);
    case 32: return Set({1105, 750}, width, height);
    case 33: return Set({750, 1105}, width, height);
    case 34: return Set({820, 560}, width, height);
    case 35: return Set({584, 807}, width, height);
    case 36: return Set({584, 386}, width, height);
    case 37: return Set({410, 560}, width, height);
    default: return false;
    }
}

// The two tables do not cover the same codes: 3 and 27 to 31 have an area but no paper, while 48
// has paper but no area. The 1 and 0 handed to the area lookup have no effect, because none of the
// formats passed on depends on the CP value or the plan type. A format whose area starts to differ
// from its paper has to leave that range test and get its own case in the switch.
bool PaperSizeMillimetres(int16_t format, double& width, double& height) {
    // The B formats and the FORMAT_ sheets print on paper of their area.
    if ((format >= 17 && format <= 26) || (format >= 32 && format <= 37))
        return SheetAreaMillimetres(format, 1, 0, width, height);
    switch (format) {
    case 0:
    case 2:
    case 9: return Set({594, 420}, width, height);
    case 1:
    case 14: return Set({420, 594}, width, height);
    case 4:
    case 6:
    case 10: return Set({420, 297}, width, height);
    case 5:
    case 15: return Set({297, 420}, width, height);
    case 7: return Set({1189, 841}, width, height);
    case 8: return Set({841, 594}, width, height);
    case 11:
    case 48: return Set({297, 210}, width, height);
    case 12: return Set({841, 1189}, width, height);
    case 13: return Set({594, 841}, width, height);
    case 16: return Set({210, 297}, width, height);
    default: return false;
    }
}
