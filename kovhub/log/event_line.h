// Making a log line: the time of day, two spaces, the formatted message.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace kov::hub {

// At most this much of a format is used; the rest is cut before formatting.
inline constexpr std::size_t kMaxEventFormat = 498;
// A whole line, time of day included, holds at most this many characters.
inline constexpr std::size_t kMaxEventLine = 1999;

struct TimeOfDay {
    int hours = 0;  // 0..23
    int minutes = 0;
    int seconds = 0;
};

// The first kMaxEventFormat characters of `format`. A conversion that the
// cut leaves unfinished is dropped whole, so the format stays well formed.
std::string cutEventFormat(const char* format);

// "%02d:%02d:%02d" for the time, two spaces, then the message formatted
// from the cut format, its control characters shown as "\xHH" (so that no
// text can end the line); cut to kMaxEventLine characters.
std::string formatEventLine(TimeOfDay time, const char* format, std::va_list arguments);

}  // namespace kov::hub
