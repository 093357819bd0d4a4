/*
 * Converts between the 32-bit register values and their written digits, and does arithmetic on
 * them that is checked before it is stored. digitValue is the one digit decoder that parseNumber
 * uses. formatNumber writes digits that parseNumber reads back in the same radix, and formatField
 * builds on formatNumber for text that is inserted. parseNumber and combine write their output
 * value only on success; otherwise they return a status.
 */
#include "nib/commands/programs/number_format.h"

#include <algorithm>
#include <limits>

#include "nib/commands/programs/program_messages.h"

namespace nib {

int digitValue(char c, int radix) {
    const auto code = static_cast<unsigned char>(c);
    int value = -1;
    if (code >= '0' && code <= '9') value = code - '0';
    // Any code from 'A' up counts as 10 plus its distance from 'A', so 'Z' is 35 and 'a' is 42;
    // ':' through '@' give -1.
    if (code >= 'A') value = code - 'A' + 10;
    return value >= 0 && value < radix ? value : -1;
}

std::string formatNumber(std::int32_t value, int radix) {
    radix = std::clamp(radix, kMinRadix, kMaxRadix);
    const bool negative = radix == 10 && value < 0;
    // The magnitude is 64 bits wide, so -2147483648 negates to 2147483648 without overflow. In
    // other radixes the bit pattern is used, so -1 in radix 16 becomes FFFFFFFF.
    std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                       : static_cast<std::uint32_t>(value);
    std::string digits;
    // The do-while writes at least one digit, so 0 gives "0" and the result is never empty. Digits
    // come least significant first and the sign is added before the reversal: -26 collects "62-"
    // and returns "-26".
    do {
        const auto digit = static_cast<int>(magnitude % static_cast<std::uint64_t>(radix));
        digits += static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
        magnitude /= static_cast<std::uint64_t>(radix);
    } while (magnitude != 0);
    if (negative) digits += '-';
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string formatField(std::int32_t value, int radix, int fieldWidth, bool decimalPoint) {
    std::string text = formatNumber(value, radix);
    if (decimalPoint) {
        // Zeros go after any sign until three digits remain, so 5 becomes "005" and then "0.05",
        // and -5 becomes "-0.05".
        const std::size_t sign = text.front() == '-' ? 1 : 0;
        while (text.size() - sign < 3) text.insert(sign, 1, '0');
        text.insert(text.size() - 2, 1, '.');
    }
    if (fieldWidth > 0 && text.size() < static_cast<std::size_t>(fieldWidth)) {
        text.insert(0, static_cast<std::size_t>(fieldWidth) - text.size(), ' ');
    }
    return text;
}

kov::Status parseNumber(std::string_view digits, bool negative, int radix, std::int32_t& value) {
    if (digits.empty()) return msg::kNotOnNumber;
    const std::uint64_t limit = radix == 10 ? (negative ? 0x80000000ULL : 0x7FFFFFFFULL) : 0xFFFFFFFFULL;
    std::uint64_t magnitude = 0;
    for (char c : digits) {
        const int digit = digitValue(c, radix);
        if (digit < 0) return msg::kNotOnNumber;
        magnitude = magnitude * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        // The limit is checked after every digit, so the magnitude never nears 64-bit overflow.
        // Radix 10 accepts 2147483648 only with a sign.
        if (magnitude > limit) return msg::kValueOutOfRange;
    }
    const auto pattern = static_cast<std::uint32_t>(magnitude);
    // The negation is done on the unsigned pattern, so a signed 2147483648 wraps to -2147483648,
    // and "-1" in radix 16 gives FFFFFFFF, which is -1.
    value = negative ? static_cast<std::int32_t>(0U - pattern) : static_cast<std::int32_t>(pattern);
    return kov::kSuccess;
}

kov::Status combine(std::int32_t& value, Arithmetic op, std::int32_t operand) {
    // Results are computed in 64 bits, where even a product of two 32-bit values fits, and then
    // range-checked. This is also how -2147483648 / -1 = 2147483648 is caught.
    std::int64_t result = 0;
    switch (op) {
        case Arithmetic::Add: result = std::int64_t{value} + operand; break;
        case Arithmetic::Subtract: result = std::int64_t{value} - operand; break;
        case Arithmetic::Multiply: result = std::int64_t{value} * operand; break;
        case Arithmetic::Divide:
            if (operand == 0) return msg::kDivisionByZero;
            result = std::int64_t{value} / operand;
            break;
    }
    if (result < std::numeric_limits<std::int32_t>::min() || result > std::numeric_limits<std::int32_t>::max()) {
        return msg::kValueOutOfRange;
    }
    value = static_cast<std::int32_t>(result);
    return kov::kSuccess;
}

}  // namespace nib
