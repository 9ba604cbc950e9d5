#pragma once
// A line booked in a field book. It takes its number as given and links
// field books; the field book it is linked to by name becomes a field book
// (kind 1) even when the job held it as a reference record.

#include "model/ReducedLine.h"

class ObservedLine : public ReducedLine {
    DECLARE_SERIAL(ObservedLine)
public:
    ObservedLine() = default;

    // Stores any number, 0 included; 1.
    int16_t SetNumber(int32_t number) override;
    int16_t SetFieldBookByName(std::string& name) override;
    // Links the book (null unlinks); 1.
    int16_t SetFieldBook(LineFieldBook* book) override;
};
