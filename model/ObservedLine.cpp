/*
 * Setters of a booked line, which store what the base would replace or ignore.
 */
#include "model/ObservedLine.h"

#include "model/LineFieldBook.h"

IMPLEMENT_SERIAL(ObservedLine, ReducedLine, 1)

int16_t ObservedLine::SetNumber(int32_t number) {
    StoreNumber(number);
    return 1;
}

int16_t ObservedLine::SetFieldBookByName(std::string& name) {
    const int16_t answer = ReducedLine::SetFieldBookByName(name);
    // A blank name answers 0 and keeps the old link, whose kind must then stay.
    if (answer && GetFieldBook()) GetFieldBook()->SetKind(kFieldBook);
    return answer;
}

int16_t ObservedLine::SetFieldBook(LineFieldBook* book) {
    LinkFieldBook(book);
    return 1;
}
