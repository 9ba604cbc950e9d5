/*
 * Reads both boxes into local copies and stores them together at the end, so a refused To box
 * cannot leave a changed From row behind.
 */
#include "compute/RowNumber.h"

#include "model/TypedBoxes.h"

RowBox ReadRowSelection(const std::string& fromText, const std::string& toText, int& fromRow,
                        int& toRow) {
    int from = fromRow;
    int to = toRow;
    if (!fromText.empty() && !ReadWholeNumberBox(fromText, kMostRowNumber, from)) return RowBox::From;
    if (!toText.empty() && !ReadWholeNumberBox(toText, kMostRowNumber, to)) return RowBox::To;
    fromRow = from;
    toRow = to;
    return RowBox::None;
}
