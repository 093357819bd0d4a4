/*
 * Parses and formats dotted-quad IPv4 text. parseDottedQuad() takes exactly four dot-separated
 * decimal parts 0..255, without leading zeros and with nothing after them. looksLikeAddress() only
 * checks the characters used. formatDottedQuad() writes the value's lowest byte first.
 */
#include "common/ipv4_address.h"

namespace kov {

namespace {

constexpr std::size_t kMostDigits = 3;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One part at the front of `text`, taken off it; nullopt when the front is
// not a number 0..255 written without a leading zero.
std::optional<std::uint8_t> takePart(std::string_view& text) {
    std::size_t digits = 0;
    while (digits < text.size() && isDigit(text[digits])) ++digits;
    // "01" is refused for its leading zero, and "1234" for its digit count before anything is
    // summed; at most 3 digits keeps the value below 1000.
    if (digits == 0 || digits > kMostDigits || (digits > 1 && text[0] == '0')) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = 0; i < digits; ++i) value = value * 10 + static_cast<unsigned>(text[i] - '0');
    // Three digits can still exceed a byte: "256" passes the digit count and is refused here.
    if (value > 255) return std::nullopt;
    text.remove_prefix(digits);
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<Ipv4Address> parseDottedQuad(std::string_view text) {
    Ipv4Address address{};
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (i > 0) {
            // Each later part needs a dot first, and an empty part has no digits: "1..2.3" fails.
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
        std::optional<std::uint8_t> part = takePart(text);
        if (!part) return std::nullopt;
        address[i] = *part;
    }
    if (!text.empty()) return std::nullopt;
    return address;
}

// Only digits and dots are checked, so "1.2" and "999.1" pass here although parseDottedQuad()
// refuses them; empty text does not pass.
bool looksLikeAddress(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!isDigit(c) && c != '.') return false;
    return true;
}

std::optional<std::uint32_t> parseDottedQuadValue(std::string_view text) {
    std::optional<Ipv4Address> address = parseDottedQuad(text);
    if (!address) return std::nullopt;
    return socketOrder(*address);
}

std::string formatDottedQuad(std::uint32_t value) {
    std::string text;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) text += '.';
        text += std::to_string((value >> (8 * octet)) & 0xFF);
    }
    return text;
}

}  // namespace kov
