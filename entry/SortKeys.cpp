/*
 * Sorts station names by number, leaving the reading to ParseInt.
 */
#include "entry/SortKeys.h"

#include "platform/Format.h"

int32_t SortKeyFromName(std::string_view name) { return ParseInt(name); }
