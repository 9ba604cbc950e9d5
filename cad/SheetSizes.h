#pragma once
// The two tables of sheet sizes by paper format code (the codes of the
// "New Plan Sheet" format list): the drawing area of a plan sheet and the
// paper it is printed on, in millimetres. Placement, tables, printing and
// plan conversion read them.

#include <cstdint>

// Format code of the plan-table block, sized by its text, not by a table.
constexpr int16_t kSheetFormatTableBlock = 50;

// The drawing area (width x height): false for a code outside the table
// (and for the table block), the sizes then as they were. `cpValue` is the
// settings file's CP value (0: the old margins of formats A, B and C);
// `planType` the drawing's plan type (44 narrows format 15).
bool SheetAreaMillimetres(int16_t format, int16_t cpValue, uint8_t planType, double& width,
                          double& height);

// The paper (width x height): false for a code outside the table.
bool PaperSizeMillimetres(int16_t format, double& width, double& height);
