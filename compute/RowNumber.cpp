#include "compute/RowNumber.h"

#include "platform/Format.h"

int ReadRowNumber(const std::string& text) { return ParseInt(std::string_view(text).substr(0, 4)); }

void ReadRowSelection(const std::string& fromText, const std::string& toText, int& fromRow,
                      int& toRow) {
    if (!fromText.empty()) fromRow = ReadRowNumber(fromText);
    if (!toText.empty()) toRow = ReadRowNumber(toText);
}
