#pragma once
// "Printing Trouble Shoot": moving one sheet format's plotting origin by a
// few millimetres. No Qt here.

#include <cstdint>
#include <string>

class Workspace;

// The dialog's choices: which way each box moves the drawing, the two
// boxes as typed and the format (the list's position: Format A, B, C, A3,
// B3, C3, then Others; any other position, no selection included, is
// Others).
struct PrintShiftInput {
    enum Horizontal { kLeft = 0, kRight = 1 };
    enum Vertical { kBottom = 0, kTop = 1 };
    int m_horizontalSide = kLeft;
    std::string m_horizontal;
    int m_verticalSide = kBottom;
    std::string m_vertical;
    int m_format = 0;
};

// The list positions of the seven formats.
constexpr int kShiftFormatOthers = 6;

// Adds the two shifts to the chosen format's origin: each box's value
// without its sign, made negative to the left and to the bottom. False,
// changing nothing, when a box is empty or holds no whole number ("Invalid
// Number !" then).
bool ApplyPrintShift(Workspace& workspace, const PrintShiftInput& input);
