// The date column: day-month-year and as much of the time of day as its
// width has room for.
#pragma once

#include <string>

#include "kovdir/lister/entry.h"

namespace kov::lister {

// The date field for a column of `width` (default 18), padded with blanks to
// width + 3 characters. Below width 9 the field stays blank.
std::string dateField(const EntryDate& date, int width);

}  // namespace kov::lister
