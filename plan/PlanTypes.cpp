/*
 * Holds a constant table of sheet formats and answers lookups in it. The first 38 entries are
 * indexed directly by their code; the two behind them, with codes 46 and 48, are found by search,
 * and a code in neither part gets a fallback entry. Margins go through the same lookup and so
 * share its fallback, while the list of texts is copied from the table's first part. All of it is
 * constant with static lifetime, so the references and spans handed out stay valid.
 */
#include "plan/PlanTypes.h"

#include <algorithm>
#include <array>

namespace {

constexpr PlanMargins kNone{};
// The order is left, bottom, right, top: M(134, 20, 20, 20) puts the wide margin on the left.
constexpr PlanMargins M(double left, double bottom, double right, double top) {
    return {left, bottom, right, top};
}

// A sheet the same in both CP formats.
constexpr PlanTypeEntry Same(uint8_t code, const char* text, int16_t w, int16_t h, PlanMargins m,
                             bool furniture) {
    return {code, text, w, h, m, m, furniture};
}
// A sheet without margins or furniture.
constexpr PlanTypeEntry Plain(uint8_t code, const char* text, int16_t w, int16_t h) {
    return {code, text, w, h, kNone, kNone, false};
}

constexpr PlanMargins kCpMargins = M(15, 122, 15, 22);

// Entries 0 to 37 must stand at the index equal to their code, since the lookup does not compare
// codes there. A new listed type goes before the fixed area's entry and raises both kListed and
// the array size.
constexpr std::array<PlanTypeEntry, 40> kTable{{
    {0, "Format A", 594, 420, M(134, 20, 20, 20), M(129, 13.5, 15, 13.5), true},
    {1, "Format B", 420, 594, M(20, 20, 140, 20), M(13.5, 15, 133.5, 15), true},
    {2, "Format C", 594, 420, M(20, 140, 20, 20), M(15, 133.5, 15, 13.5), true},
    Same(3, "Format AO (S.T.)", 1189, 841, M(265, 30, 30, 30), true),
    Same(4, "Format A3", 390, 270, M(95, 13.5, 15, 13.5), true),
    Same(5, "Format B3", 270, 390, M(13.5, 15, 80, 15), true),
    Same(6, "Format C3", 390, 270, M(15, 90, 15, 13.5), true),
    Plain(7, "A0(L) 800 x 1150", 1105, 750),
    Plain(8, "A1(L) 550 x 800", 780, 550),
    Plain(9, "A2(L) 410 x 560", 584, 386),
    Plain(10, "A3(L) 297 x 420", 410, 263),
    Plain(11, "A4(L) 210 x 297", 287, 176),
    Plain(12, "A0(P) 1150 x 800", 750, 1105),
    Plain(13, "A1(P) 800 x 550", 550, 780),
    Plain(14, "A2(P) 584 x 386", 410, 560),
    Plain(15, "A3(P) 420 x 297", 287, 386),
    Plain(16, "A4(P) 297 x 210", 176, 287),
    // B0 has B1's size in both orientations.
    Plain(17, "B0(L) 1000 x 1414", 966, 697),
    Plain(18, "B1(L) 707 x 1000", 966, 697),
    Plain(19, "B2(L) 500 x 707", 673, 490),
    Plain(20, "B3(L) 353 x 500", 466, 343),
    Plain(21, "B4(L) 250 x 353", 319, 240),
    Plain(22, "B0(P) 1414 x 1000", 697, 966),
    Plain(23, "B1(P) 1000 x 707", 697, 966),
    Plain(24, "B2(P) 707 x 500", 490, 673),
    Plain(25, "B3(P) 500 x 353", 343, 466),
    Plain(26, "B4(P) 353 X 250", 240, 319),
    Same(27, "Format CP", 420, 594, kCpMargins, true),
    Same(28, "Format MP", 420, 594, kCpMargins, true),
    Same(29, "Format GP", 420, 594, kCpMargins, true),
    Same(30, "Format GT", 420, 594, kCpMargins, true),
    Same(31, "Format TL", 420, 594, kCpMargins, true),
    Plain(32, "FORMAT_A0L", 594, 420),
    Plain(33, "FORMAT_A0P", 594, 420),
    Plain(34, "FORMAT_A1L", 594, 420),
    Plain(35, "FORMAT_A1P", 594, 420),
    Plain(36, "FORMAT_A2L", 594, 420),
    Plain(37, "FORMAT_A2P", 594, 420),
    Same(kPlanFixedArea, nullptr, 594, 420, kNone, true),
    Plain(kPlanFieldDiagram, nullptr, 594, 420),
}};

constexpr PlanTypeEntry kOther = Plain(255, nullptr, 594, 420);

constexpr size_t kListed = 38;

// Stopping at kListed keeps the null texts of the last two entries out of the list.
constexpr std::array<const char*, kListed> MakeList() {
    std::array<const char*, kListed> list{};
    for (size_t i = 0; i < kListed; ++i) list[i] = kTable[i].listText;
    return list;
}
constexpr std::array<const char*, kListed> kFormatList = MakeList();

}  // namespace

std::span<const PlanTypeEntry> PlanTypeTable() { return kTable; }

const PlanTypeEntry& FindPlanType(uint8_t code) {
    if (code < kListed) return kTable[code];
    // From here on code and index differ: 46 stands at index 38 and 48 at 39. Code 40 matches
    // neither and ends at kOther.
    const auto found = std::find_if(kTable.begin() + kListed, kTable.end(),
                                    [code](const PlanTypeEntry& e) { return e.code == code; });
    return found == kTable.end() ? kOther : *found;
}

const PlanMargins& PlanTypeMargins(uint8_t code, int16_t cpFormat) {
    const PlanTypeEntry& entry = FindPlanType(code);
    // For Format B the right margin is 140 mm when cpFormat is 0 and 133.5 mm for any other value,
    // negative ones too.
    return cpFormat == 0 ? entry.oldMargins : entry.newMargins;
}

std::span<const char* const> PlanFormatList() { return kFormatList; }
