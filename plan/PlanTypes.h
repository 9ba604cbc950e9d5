#pragma once
// The plan types (sheet formats): the code is the entry's place in the
// New Plan Sheet dialog's "Format" list. Each type has its paper size, the
// margins between the frame and the paper edge in the old and the new CP
// format, and whether the sheet gets frame lines and a north arrow.

#include <cstdint>
#include <span>

// Plan types the program treats apart.
enum PlanType : uint8_t {
    kPlanFormatA = 0,
    kPlanFormatB = 1,
    kPlanFormatC = 2,
    kPlanFormatAO = 3,
    kPlanFormatA3 = 4,
    kPlanFormatB3 = 5,
    kPlanFormatC3 = 6,
    kPlanFormatCP = 27,
    kPlanFormatTL = 31,
    kPlanFormatA0L = 32,
    kPlanFormatA2P = 37,
    kPlanFixedArea = 46,    // a fixed drawing area, not in the list
    kPlanFieldDiagram = 48,
};

// Millimetres between the frame and the paper edge.
struct PlanMargins {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

struct PlanTypeEntry {
    uint8_t code;
    const char* listText;  // null for types outside the Format list
    int16_t width;         // paper, mm, along x
    int16_t height;        // along y
    PlanMargins oldMargins;
    PlanMargins newMargins;
    bool furniture;  // frame lines and north arrow
};

// Every listed type in code order (0 to 37), then 46 and 48.
std::span<const PlanTypeEntry> PlanTypeTable();
// The entry of a code; a code the table lacks gets 594 x 420 mm, no
// margins and no furniture.
const PlanTypeEntry& FindPlanType(uint8_t code);
// The margins of a type in the CP format given (0 old, anything else new).
const PlanMargins& PlanTypeMargins(uint8_t code, int16_t cpFormat);
// The Format list texts in order, codes 0 to 37.
std::span<const char* const> PlanFormatList();
