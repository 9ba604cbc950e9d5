#pragma once
// Row numbers typed into the Row Selection dialog.

#include <string>

// The rows the boxes can name: the six digits the From Row box holds.
inline constexpr int kMostRowNumber = 999999;

// The box of the dialog that holds no row number, if any.
enum class RowBox { None, From, To };

// What the dialog's OK leaves in its two members. Each box is read whole as
// a row number (digits only, at most kMostRowNumber); an empty box keeps the
// member's value. A box holding anything else ("abc", "1e2", "12 5") is
// refused with "Invalid Number !" (caption "Warning") and named; both
// members are then left as they were.
RowBox ReadRowSelection(const std::string& fromText, const std::string& toText, int& fromRow,
                        int& toRow);
