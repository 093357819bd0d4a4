#include "kovdir/lister/date_field.h"

#include <array>
#include <cstdio>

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

std::string datePart(const EntryDate& date, int width) {
    char text[32];
    const char* month = kMonthNames[date.month - 1];
    if (width >= kFourDigitYear)
        std::snprintf(text, sizeof text, "%2d-%s-%04d", date.day, month, date.year);
    else
        std::snprintf(text, sizeof text, "%2d-%s-%02d", date.day, month, (date.year % 100 + 100) % 100);
    return text;
}

std::string timePart(std::uint32_t milliseconds, int room) {
    if (room < kRoomMinutes) return {};
    unsigned hours = milliseconds / 3600000, minutes = milliseconds / 60000 % 60;
    unsigned seconds = milliseconds / 1000 % 60, fraction = milliseconds % 1000;
    char text[32];
    int length = std::snprintf(text, sizeof text, " %2u:%02u", hours, minutes);
    if (room >= kRoomSeconds) length += std::snprintf(text + length, sizeof text - length, ":%02u", seconds);
    if (room >= kRoomThousandths)
        std::snprintf(text + length, sizeof text - length, ".%03u", fraction);
    else if (room >= kRoomTenths)
        std::snprintf(text + length, sizeof text - length, ".%u", fraction / 100);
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
