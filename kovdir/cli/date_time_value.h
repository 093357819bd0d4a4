// Date/time values: the day words "YESTERDAY", "TODAY", "TOMORROW" and
// "NOW" (any prefix; words starting with T need three letters), absolute
// dates dd-MMM[-yyyy], and a time or a signed offset after them:
//   [date][:][+|-]hh[:mm[:ss[.fff]]][AM|PM]
#pragma once

#include <cstddef>

#include "common/status.h"
#include "kovdir/cli/descriptor.h"

namespace kov::cli {

// Hours above this do not fit a time in milliseconds of 31 bits.
inline constexpr unsigned kMaxHours = 595;
// Letters of a day word that are read at most.
inline constexpr std::size_t kMaxDayWordLength = 11;

struct DateTimeResult {
    Status status;  // 0, or kInvalidDate, kInvalidTime, kHoursTooLarge, kAmbiguousDateWord
    DateTime value;
};

// Converts a date/time text against the current date and time. Blanks before
// it are skipped; an empty text means now. A time that reaches past midnight
// (an offset, or 24 hours or more) moves the date by whole days.
DateTimeResult convertDateTime(std::string_view text, const DateTime& now);

// The same date at 00:00.
constexpr DateTime startOfDay(DateTime date) {
    date.milliseconds = 0;
    return date;
}

}  // namespace kov::cli
