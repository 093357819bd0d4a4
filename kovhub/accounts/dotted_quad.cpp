/*
 * Converts between dotted-quad text and a 32-bit address whose lowest byte is the first octet; the
 * parser places octet n by shifting it left 8n bits.
 */
#include "kovhub/accounts/dotted_quad.h"

#include <charconv>
#include <cstdio>

namespace kov::hub {

std::optional<std::uint32_t> parseDottedQuad(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);

    std::uint32_t address = 0;
    const char* pos = text.data();
    const char* end = text.data() + text.size();
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (pos == end || *pos != '.') return std::nullopt;
            ++pos;
        }
        // Digits only: no sign, no blanks, at most three of them.
        if (pos == end || *pos < '0' || *pos > '9') return std::nullopt;
        unsigned value = 0;
        auto [next, error] = std::from_chars(pos, end, value);
        if (error != std::errc() || next - pos > 3 || value > 255) return std::nullopt;
        address |= static_cast<std::uint32_t>(value) << (8 * octet);
        pos = next;
    }
    if (pos != end) return std::nullopt;
    return address;
}

std::string formatDottedQuad(std::uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address & 0xFF, (address >> 8) & 0xFF, (address >> 16) & 0xFF,
                  address >> 24);
    return text;
}

}  // namespace kov::hub
