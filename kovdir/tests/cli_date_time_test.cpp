/*
 * Tests convertDateTime against the fixed time kNow. The cases cover day words and their
 * abbreviations, absolute dates, times with AM and PM, carries, the hour limit, signed offsets and
 * the calendar's ends. Each table goes through expectConverted.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "kovdir/cli/date_time_value.h"
#include "kovdir/cli/parse_status.h"

namespace kov::cli {
namespace {

// Milliseconds since midnight. For example, at(13, 45, 30, 250) = ((13·60+45)·60+30)·1000+250 =
// 49,530,250.
constexpr std::uint32_t at(std::uint32_t hours, std::uint32_t minutes = 0, std::uint32_t seconds = 0,
                           std::uint32_t milliseconds = 0) {
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

constexpr DateTime date(int day, int month, int year, std::uint32_t milliseconds = 0) {
    return {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month), static_cast<std::int16_t>(year),
            milliseconds};
}

// Friday 15 March 2024, 13:45:30.250.
constexpr DateTime kNow = date(15, 3, 2024, at(13, 45, 30, 250));

struct DateTimeCase {
    std::string_view text;
    Status status;
    DateTime value;
};

// The expected value is compared only on success, so the {} values of failing cases are never
// checked.
void expectConverted(const DateTimeCase& c) {
    const DateTimeResult result = convertDateTime(c.text, kNow);
    EXPECT_EQ(result.status, c.status) << c.text;
    if (c.status == kSuccess) {
        EXPECT_EQ(result.value, c.value) << c.text;
    }
}

// A word may be cut to any prefix that is unique: "Y", "TOD" and "N" work, while "T" and "TO" fit
// both TODAY and TOMORROW. Day words give midnight, but NOW and empty text keep the current time.
TEST(DateTimeValue, DayWords) {
    const DateTimeCase cases[] = {
        {"", kSuccess, kNow},
        {"  ", kSuccess, kNow},
        {"YESTERDAY", kSuccess, date(14, 3, 2024)},
        {"Y", kSuccess, date(14, 3, 2024)},
        {"  yest", kSuccess, date(14, 3, 2024)},
        {"TOD", kSuccess, date(15, 3, 2024)},
        {"today", kSuccess, date(15, 3, 2024)},
        {"TOM", kSuccess, date(16, 3, 2024)},
        {"N", kSuccess, kNow},
        {"NOW", kSuccess, kNow},
        {"T", kAmbiguousDateWord, {}},
        {"TO", kAmbiguousDateWord, {}},
        {"TOX", kInvalidDate, {}},
        {"TODAYS", kInvalidDate, {}},
        {"NOON", kInvalidDate, {}},
        {"MONDAY", kInvalidDate, {}},
        {"TODAY:10:30", kSuccess, date(15, 3, 2024, at(10, 30))},
        {"NOW:", kSuccess, kNow},  // a ":" with no time keeps the word's time
    };
    for (const DateTimeCase& c : cases) expectConverted(c);
}

// Two-digit years 80 to 99 map to the 1900s and 00 to 79 map to the 2000s, as 99→1999, 80→1980,
// 79→2079 and 20→2020 show. Leap years follow the Gregorian rule: 2000 has 29 February, but 1900
// and 2023 do not.
TEST(DateTimeValue, AbsoluteDates) {
    const DateTimeCase cases[] = {
        {"5-JAN-99", kSuccess, date(5, 1, 1999)},
        {"5-JAN-20", kSuccess, date(5, 1, 2020)},
        {"5-jan-79", kSuccess, date(5, 1, 2079)},
        {"05-Jan-80", kSuccess, date(5, 1, 1980)},
        {"5-JAN-1880", kSuccess, date(5, 1, 1880)},
        {"5-JAN", kSuccess, date(5, 1, 2024)},  // the current year
        {"29-FEB-2000", kSuccess, date(29, 2, 2000)},
        {"29-FEB-2024", kSuccess, date(29, 2, 2024)},
        {"30-FEB-2000", kInvalidDate, {}},
        {"29-FEB-1900", kInvalidDate, {}},
        {"29-FEB-2023", kInvalidDate, {}},
        {"31-APR-2024", kInvalidDate, {}},
        {"0-JAN-2024", kInvalidDate, {}},
        {"123-JAN-2024", kInvalidDate, {}},
        {"5-JANUARY-2024", kInvalidDate, {}},
        {"5-JA", kInvalidDate, {}},
        {"5-XYZ-2024", kInvalidDate, {}},
        {"5-JAN-", kInvalidDate, {}},
        {"5-JAN-10000", kInvalidDate, {}},
        {"5", kInvalidDate, {}},
        {"5-JAN-2024X", kInvalidTime, {}},  // trailing text
    };
    for (const DateTimeCase& c : cases) expectConverted(c);
}

// Field overflow carries into the next unit: "10:90" is 11:30. "595:" is 24 days and 19 hours
// after today's midnight, which is 8 April at 19:00, while 596 hours exceeds the limit. Offsets
// count from midnight when no time is given, so "-1" is 14 March at 23:00. NOW+12 keeps the
// seconds and gives 01:45:30.250 on the 16th.
TEST(DateTimeValue, TimesAndOffsets) {
    const DateTimeCase cases[] = {
        {"5-JAN-2024:10:30", kSuccess, date(5, 1, 2024, at(10, 30))},
        {"5-JAN-2024:1:2:3.4", kSuccess, date(5, 1, 2024, at(1, 2, 3, 400))},
        {"5-JAN-2024:1:2:3.45", kSuccess, date(5, 1, 2024, at(1, 2, 3, 450))},
        {"5-JAN-2024:1:2:3.456", kSuccess, date(5, 1, 2024, at(1, 2, 3, 456))},
        {"10:30", kSuccess, date(15, 3, 2024, at(10, 30))},  // a time alone is today
        {":7", kSuccess, date(15, 3, 2024, at(7))},
        {"10:30PM", kSuccess, date(15, 3, 2024, at(22, 30))},
        {"10:30 pm", kSuccess, date(15, 3, 2024, at(22, 30))},
        {"0:30AM", kSuccess, date(15, 3, 2024, at(0, 30))},
        {"11:59:59PM", kSuccess, date(15, 3, 2024, at(23, 59, 59))},
        {"12:00PM", kInvalidTime, {}},  // PM hours are at most 11
        {"12:00AM", kInvalidTime, {}},
        {"10:90", kSuccess, date(15, 3, 2024, at(11, 30))},  // carries
        {"0:0:3600.5", kSuccess, date(15, 3, 2024, at(1, 0, 0, 500))},
        {"25:", kSuccess, date(16, 3, 2024, at(1))},
        {"595:", kSuccess, date(8, 4, 2024, at(19))},
        {"596:", kHoursTooLarge, {}},
        {"595:60", kHoursTooLarge, {}},  // over the limit after the carry
        {"99999999999999999999:", kHoursTooLarge, {}},
        {"+1", kSuccess, date(15, 3, 2024, at(1))},
        {"-1", kSuccess, date(14, 3, 2024, at(23))},  // before today's midnight
        {"NOW+12", kSuccess, date(16, 3, 2024, at(1, 45, 30, 250))},
        {"NOW-14:00:00", kSuccess, date(14, 3, 2024, at(23, 45, 30, 250))},
        {"1-MAR-2024-1", kSuccess, date(29, 2, 2024, at(23))},
        {"31-DEC-2023:+24", kSuccess, date(1, 1, 2024)},
        {"TOM-48", kSuccess, date(14, 3, 2024)},
        {"10:30X", kInvalidTime, {}},
        {"10:30:15.1234", kInvalidTime, {}},
        {"10.5", kInvalidDate, {}},   // digits without ":" start a date
        {"10:30.5", kInvalidTime, {}},  // a fraction only follows seconds
        {"10:30 AMX", kInvalidTime, {}},
        {"1-JAN-1:-24", kSuccess, date(31, 12, 2000)},
    };
    for (const DateTimeCase& c : cases) expectConverted(c);
}

// A result past 31 December 9999, or a current date that does not exist, gives kInvalidDate.
TEST(DateTimeValue, StaysInsideTheCalendar) {
    EXPECT_EQ(convertDateTime("31-DEC-9999:+24", kNow).status, kInvalidDate);
    EXPECT_EQ(convertDateTime("TOM", date(31, 12, 9999)).status, kInvalidDate);
    EXPECT_EQ(convertDateTime("TODAY", date(31, 2, 2024)).status, kInvalidDate);  // a broken clock
}

}  // namespace
}  // namespace kov::cli
