#include "kovdir/cli/number_value.h"

#include "kovdir/cli/characters.h"

namespace kov::cli {
namespace {

// The digit's value in radixes up to 36, or 36 for a non-digit.
unsigned digitValue(char c) {
    if (isDigit(c)) return static_cast<unsigned>(c - '0');
    if (isLetter(c)) return static_cast<unsigned>(toUpper(c) - 'A') + 10;
    return 36;
}

unsigned radixOfPrefix(char letter) {
    switch (toUpper(letter)) {
    case 'X': return 16;
    case 'O': return 8;
    case 'B': return 2;
    default: return 0;
    }
}

}  // namespace

std::optional<std::int32_t> convertNumber(std::string_view text) {
    text = text.substr(0, kMaxNumberLength);
    std::size_t pos = 0;
    unsigned radix = 10;
    if (text.size() >= 2 && text[0] == '0' && radixOfPrefix(text[1]) != 0) {
        radix = radixOfPrefix(text[1]);
        pos = 2;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    // Unsigned arithmetic: an overlong number wraps as a 32-bit register would.
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (; pos < text.size() && digitValue(text[pos]) < radix; ++pos, ++digits)
        value = value * radix + digitValue(text[pos]);
    if (digits == 0) return std::nullopt;
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

}  // namespace kov::cli
