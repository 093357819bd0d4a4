#include "kovhub/log/event_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kov::hub {

namespace {

// Where the conversion that starts at format[percent] ends (one past its
// conversion character), or npos when the text ends inside it.
std::size_t conversionEnd(const std::string& format, std::size_t percent) {
    std::size_t i = percent + 1;
    auto skip = [&](const char* set) {
        while (i < format.size() && std::strchr(set, format[i])) ++i;
    };
    skip("-+ #0");                 // flags
    skip("0123456789*");           // width
    if (i < format.size() && format[i] == '.') {
        ++i;
        skip("0123456789*");       // precision
    }
    skip("hlLqjzt");               // length modifiers
    return i < format.size() ? i + 1 : std::string::npos;
}

// Control characters written as "\xHH", so that a text from a node can
// neither end the line nor move a terminal that shows it.
void appendEscaped(std::string& to, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            to += c;
            continue;
        }
        to += "\\x";
        to += kHex[byte >> 4];
        to += kHex[byte & 0x0F];
    }
}

}  // namespace

std::string cutEventFormat(const char* format) {
    std::string cut(format, strnlen(format, kMaxEventFormat));
    for (std::size_t i = 0; i < cut.size(); ++i) {
        if (cut[i] != '%') continue;
        std::size_t end = conversionEnd(cut, i);
        if (end == std::string::npos) {
            cut.resize(i);
            break;
        }
        i = end - 1;
    }
    return cut;
}

std::string formatEventLine(TimeOfDay time, const char* format, std::va_list arguments) {
    char line[kMaxEventLine + 1];
    int prefix = std::snprintf(line, sizeof line, "%02d:%02d:%02d  ", time.hours, time.minutes, time.seconds);
    std::size_t used = std::min(static_cast<std::size_t>(prefix), kMaxEventLine);
    const std::string cut = cutEventFormat(format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int message = std::vsnprintf(line + used, sizeof line - used, cut.c_str(), arguments);
#pragma GCC diagnostic pop
    std::string text(line, used);
    if (message > 0) appendEscaped(text, std::string_view(line + used, std::min(static_cast<std::size_t>(message), kMaxEventLine - used)));
    if (text.size() > kMaxEventLine) text.resize(kMaxEventLine);
    return text;
}

}  // namespace kov::hub
