/*
 * Converts a date/time text against a given current time in two stages: convertDateTime picks a
 * base date from the first character (a day word, a time alone meaning today, or dd-MMM[-yyyy]),
 * then readTime reads an optional time or signed offset and applies it to that base. All reading
 * goes through one Cursor, which never reads past the end (peek yields '\0' there) and caps digit
 * runs so the later arithmetic cannot overflow. Calendar checks and day arithmetic use std::chrono
 * year_month_day, and shiftDays keeps results within years 1 to 9999. Each stage returns a Status,
 * and the first one that is not kSuccess ends the conversion with an empty value.
 */
#include "kovdir/cli/date_time_value.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "kovdir/cli/characters.h"
#include "kovdir/cli/parse_status.h"

namespace kov::cli {
namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
constexpr std::int64_t kMillisecondsPerHour = 60 * kMillisecondsPerMinute;
constexpr std::int64_t kMillisecondsPerDay = 24 * kMillisecondsPerHour;
// Digit runs stop growing here; anything this large is out of range anyway.
constexpr std::uint64_t kDigitRunCap = 1'000'000'000;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
};

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // '\0' matches no character class or literal the loops test for, so every scan stops at the
    // end without a bounds check of its own.
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    bool take(char c) {
        if (atEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // Clamped so that skipping past the end leaves the cursor at the end.
    void skip(std::size_t count) { pos_ = std::min(pos_ + count, text_.size()); }
    void skipBlanks() {
        while (isBlank(peek())) ++pos_;
    }
    // Reads up to maxCount decimal digits; returns how many were read.
    std::size_t digits(std::uint64_t& value, std::size_t maxCount = SIZE_MAX) {
        std::size_t count = 0;
        value = 0;
        while (count < maxCount && isDigit(peek())) {
            // The value sticks at the cap while digits keep being consumed and counted, so
            // "12345678901" yields 1,000,000,000 with a count of 11; value times 10 stays far
            // inside 64 bits.
            value = std::min(value * 10 + static_cast<std::uint64_t>(text_[pos_++] - '0'), kDigitRunCap);
            ++count;
        }
        return count;
    }
    std::string letters(std::size_t maxCount) {
        std::string word;
        while (word.size() < maxCount && isLetter(peek())) word.push_back(toUpper(text_[pos_++]));
        return word;
    }
    // Whether the text at the cursor is digits followed by ":".
    bool digitsThenColon() const {
        // Looks ahead without moving, so "10:30" can be told from "10-JAN" before either is read.
        std::size_t ahead = 0;
        while (isDigit(peek(ahead))) ++ahead;
        return ahead > 0 && peek(ahead) == ':';
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The date moved by whole days, with the given time of day; nothing when the
// date is not a real one or the result leaves the years 1..9999.
std::optional<DateTime> shiftDays(const DateTime& date, std::int64_t days, std::uint32_t milliseconds) {
    using namespace std::chrono;
    const year_month_day start{year{date.year}, month{date.month}, day{date.day}};
    // Years 1 to 9999 span about 3.65 million days, so this bound rejects no reachable result; it
    // only keeps the sys_days sum within range before the year check.
    if (!start.ok() || days > 4'000'000 || days < -4'000'000) return std::nullopt;
    const year_month_day shifted{sys_days{start} + std::chrono::days{days}};
    const int shiftedYear = static_cast<int>(shifted.year());
    if (shiftedYear < kFirstYear || shiftedYear > kLastYear) return std::nullopt;
    return DateTime{static_cast<std::uint8_t>(static_cast<unsigned>(shifted.day())),
                    static_cast<std::uint8_t>(static_cast<unsigned>(shifted.month())),
                    static_cast<std::int16_t>(shiftedYear), milliseconds};
}

bool isPrefixOf(std::string_view word, std::string_view full) {
    // An empty word is never a prefix, so no letters cannot match a day word.
    return !word.empty() && word.size() <= full.size() && full.substr(0, word.size()) == word;
}

// YESTERDAY, TODAY, TOMORROW or NOW, by any prefix.
Status readDayWord(Cursor& cursor, const DateTime& now, DateTime& base) {
    // Called only when the first character is a letter, so the word is never empty and front() is
    // valid.
    const std::string word = cursor.letters(kMaxDayWordLength);
    std::int64_t days = 0;
    // Any one- or two-letter word starting with T is reported as ambiguous before any match is
    // tried; "TOD" and "TOM" are enough.
    if (word.front() == 'T' && word.size() < 3) return kAmbiguousDateWord;  // T, TO: TODAY or TOMORROW?
    if (isPrefixOf(word, "NOW")) {
        // NOW keeps the current time of day; the other words give midnight of their day.
        base = now;
        return kSuccess;
    }
    if (isPrefixOf(word, "YESTERDAY"))
        days = -1;
    else if (isPrefixOf(word, "TOMORROW"))
        days = 1;
    else if (!isPrefixOf(word, "TODAY"))
        return kInvalidDate;
    const auto date = shiftDays(now, days, 0);
    if (!date) return kInvalidDate;
    base = *date;
    return kSuccess;
}

// dd-MMM[-yyyy]; a two-digit year below 80 is 20yy, else 19yy.
Status readAbsoluteDate(Cursor& cursor, const DateTime& now, DateTime& base) {
    std::uint64_t day = 0;
    // Up to three digits are read so that a three-digit day is rejected here rather than leaving a
    // digit before the "-".
    const std::size_t dayDigits = cursor.digits(day, 3);
    if (dayDigits == 0 || dayDigits > 2 || !cursor.take('-')) return kInvalidDate;
    // Four letters are read so that "JANU" fails to match instead of matching JAN and leaving U
    // behind.
    const std::string monthName = cursor.letters(4);
    unsigned month = 0;
    for (unsigned i = 0; i < kMonthNames.size(); ++i)
        if (monthName == kMonthNames[i]) month = i + 1;
    if (month == 0) return kInvalidDate;
    // Without "-yyyy" the current year is used.
    std::uint64_t year = static_cast<std::uint64_t>(now.year);
    if (cursor.take('-')) {
        if (cursor.digits(year) == 0) return kInvalidDate;
        // 79 becomes 2079 and 80 becomes 1980.
        if (year < 100) year += year < 80 ? 2000 : 1900;
    }
    // Also rejects a digit run held at its cap.
    if (year < kFirstYear || year > kLastYear) return kInvalidDate;
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(year)}, std::chrono::month{month},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return kInvalidDate;  // includes 29 February outside leap years
    base = DateTime{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                    static_cast<std::int16_t>(year), 0};
    return kSuccess;
}

// [+|-]hh[:mm[:ss[.fff]]][AM|PM] after the date, applied to base.
Status readTime(Cursor& cursor, const DateTime& base, DateTime& result) {
    // convertDateTime has already taken one optional ":" before this point.
    const char sign = cursor.peek();
    const bool offset = sign == '+' || sign == '-';
    if (offset) cursor.skip(1);
    std::uint64_t hours = 0;
    std::uint64_t minutes = 0;
    std::uint64_t seconds = 0;
    std::uint64_t fraction = 0;
    // timeGiven stays false when no time digits or AM/PM appear, so TODAY alone keeps midnight and
    // NOW alone keeps the current time.
    bool timeGiven = cursor.digits(hours) > 0;
    if (cursor.take(':')) {
        timeGiven |= cursor.digits(minutes) > 0;
        if (cursor.take(':')) {
            timeGiven |= cursor.digits(seconds) > 0;
            if (cursor.take('.')) {
                const std::size_t places = cursor.digits(fraction, 3);
                // Short fractions are scaled to thousandths: ".5" gives 500 and ".05" gives 50; a
                // fourth digit is left unread and fails the end check below.
                for (std::size_t i = places; i < 3; ++i) fraction *= 10;  // tenths, hundredths, thousandths
            }
        }
    }
    cursor.skipBlanks();
    const char half = toUpper(cursor.peek());
    if ((half == 'A' || half == 'P') && toUpper(cursor.peek(1)) == 'M') {
        cursor.skip(2);
        // Hours must be 0 to 11 before AM or PM, so 11PM gives 23 hours and 12PM is refused.
        if (hours > 11) return kInvalidTime;
        if (half == 'P') hours += 12;
        timeGiven = true;
        cursor.skipBlanks();
    }
    // Anything left after the time, or the AM/PM marker and its blanks, makes it invalid.
    if (!cursor.atEnd()) return kInvalidTime;
    // Minutes and seconds are not limited to 59, so "1:90" is 2 hours 30 minutes; each part is
    // capped at 1,000,000,000, so the sum fits 64 bits.
    const std::int64_t length = static_cast<std::int64_t>(hours) * kMillisecondsPerHour +
                                static_cast<std::int64_t>(minutes) * kMillisecondsPerMinute +
                                static_cast<std::int64_t>(seconds) * kMillisecondsPerSecond +
                                static_cast<std::int64_t>(fraction);
    // Whole hours are compared, so 595:59 passes and 596 fails.
    if (length / kMillisecondsPerHour > kMaxHours) return kHoursTooLarge;

    std::int64_t time = base.milliseconds;
    // An offset adds to or subtracts from the base time, while a plain time replaces it.
    if (offset)
        time += sign == '-' ? -length : length;
    else if (timeGiven)
        time = length;
    // Division truncates toward zero, so a negative remainder is moved up a day: base 01:00 with
    // "-2" gives -3,600,000 ms, which becomes 82,800,000 ms (23:00) with days -1.
    std::int64_t days = time / kMillisecondsPerDay;
    time %= kMillisecondsPerDay;
    if (time < 0) {
        time += kMillisecondsPerDay;
        --days;
    }
    // shiftDays also rejects a base that is not a real date.
    const auto shifted = shiftDays(base, days, static_cast<std::uint32_t>(time));
    if (!shifted) return kInvalidDate;
    result = *shifted;
    return kSuccess;
}

}  // namespace

DateTimeResult convertDateTime(std::string_view text, const DateTime& now) {
    Cursor cursor(text);
    cursor.skipBlanks();
    // A text of blanks only gives the current date and time.
    if (cursor.atEnd()) return {kSuccess, now};
    DateTime base;
    const char first = cursor.peek();
    if (isLetter(first)) {
        if (Status status = readDayWord(cursor, now, base); status != kSuccess) return {status, {}};
    } else if (first == '+' || first == '-' || first == ':' || cursor.digitsThenColon()) {
        base = startOfDay(now);  // a time alone: today
    } else if (Status status = readAbsoluteDate(cursor, now, base); status != kSuccess) {
        return {status, {}};
    }
    // One optional ":" may separate the date from its time, as in dd-MMM-yyyy:hh.
    cursor.take(':');
    DateTime result;
    if (Status status = readTime(cursor, base, result); status != kSuccess) return {status, {}};
    return {kSuccess, result};
}

}  // namespace kov::cli
