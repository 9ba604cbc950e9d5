#pragma once
// Row numbers typed into the Row Selection dialog.

#include <string>

// Only the first four characters count; leading digits as atoi reads them,
// 0 when there are none.
int ReadRowNumber(const std::string& text);

// What the dialog's OK leaves in its two members: an empty box keeps the
// member's value.
void ReadRowSelection(const std::string& fromText, const std::string& toText, int& fromRow,
                      int& toRow);
