#include "kovdir/lister/date_field.h"

#include <array>
#include <cstdio>
#include <string>

namespace kov::lister {

namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};

// Smallest width for which a date is written at all, and the widths from
// which the four-digit year and each further part of the time fit.
constexpr int kDateMinimum = 9;
constexpr int kFourDigitYear = 11;
constexpr int kRoomMinutes = 6;    // " hh:mm"
constexpr int kRoomSeconds = 9;    // ":ss"
constexpr int kRoomTenths = 11;    // ".t"
constexpr int kRoomThousandths = 13;  // "hh" after the tenths

// Digits are written by hand: a listing formats one date per entry, and
// snprintf took a tenth of a whole listing's time.
void appendTwoDigits(std::string& out, unsigned value, char leadingZero) {
    out += value >= 10 ? static_cast<char>('0' + value / 10 % 10) : leadingZero;
    out += static_cast<char>('0' + value % 10);
}

std::string datePart(const EntryDate& date, int width) {
    std::string text;
    appendTwoDigits(text, date.day, ' ');
    text += '-';
    text += kMonthNames[date.month - 1];
    text += '-';
    if (width >= kFourDigitYear && date.year >= 0 && date.year <= 9999) {
        appendTwoDigits(text, static_cast<unsigned>(date.year) / 100, '0');
        appendTwoDigits(text, static_cast<unsigned>(date.year) % 100, '0');
    } else if (width >= kFourDigitYear) {
        char year[16];
        std::snprintf(year, sizeof year, "%04d", date.year);
        text += year;
    } else {
        appendTwoDigits(text, static_cast<unsigned>((date.year % 100 + 100) % 100), '0');
    }
    return text;
}

std::string timePart(std::uint32_t milliseconds, int room) {
    if (room < kRoomMinutes) return {};
    unsigned hours = milliseconds / 3600000, minutes = milliseconds / 60000 % 60;
    unsigned seconds = milliseconds / 1000 % 60, fraction = milliseconds % 1000;
    std::string text(1, ' ');
    if (hours >= 100) text += std::to_string(hours / 100);  // not a time of day, but shown whole
    appendTwoDigits(text, hours % 100, hours >= 100 ? '0' : ' ');
    text += ':';
    appendTwoDigits(text, minutes, '0');
    if (room >= kRoomSeconds) {
        text += ':';
        appendTwoDigits(text, seconds, '0');
    }
    if (room >= kRoomThousandths) {
        text += '.';
        text += static_cast<char>('0' + fraction / 100);
        appendTwoDigits(text, fraction % 100, '0');
    } else if (room >= kRoomTenths) {
        text += '.';
        text += static_cast<char>('0' + fraction / 100);
    }
    return text;
}

}  // namespace

std::string dateField(const EntryDate& date, int width) {
    std::string field;
    if (width >= kDateMinimum) {
        if (!date.valid()) {
            field = "No date";
        } else {
            field = datePart(date, width);
            field += timePart(date.milliseconds, width - static_cast<int>(field.size()));
        }
    }
    std::size_t padded = static_cast<std::size_t>(width > 0 ? width : 0) + 3;
    if (field.size() < padded) field.append(padded - field.size(), ' ');
    return field;
}

}  // namespace kov::lister
