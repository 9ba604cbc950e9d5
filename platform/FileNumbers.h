#pragma once
// Numbers in the files the program reads (line files, routes, sun files,
// exchange formats, settings): a field is a number only when the whole
// field, blanks and tabs around it aside, is one number in C syntax (no
// locale). "135.3O15", "8O.250", "#315.0000", "2,000.000" and an empty field
// are not numbers; a caller leaves the record out and names it.

#include <cstdint>
#include <string_view>

// False, with `value` untouched, when the field is empty, holds anything
// beside the number, or holds a number too large for a double.
bool ReadFileNumber(std::string_view field, double& value);
// A whole number: optional sign and digits only; false past int64's range.
bool ReadFileWholeNumber(std::string_view field, int64_t& value);

// True when a comma-separated number field and the field after it read as
// one number written with a thousands separator ("1" and "000.000" of
// "1,000.000"): the first one to three digits with an optional sign and no
// point, the second three digits, optionally with a point and decimals.
// Such a pair shifts every field after it, and may still make the line's
// field count come right.
bool LooksLikeThousandsGroup(std::string_view field, std::string_view next);
