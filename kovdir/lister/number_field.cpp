/*
 * Builds the digits of a number from its unsigned magnitude, puts a comma before each group of
 * three counted from the right, and adds the sign. numberField then uses the first of the grouped,
 * plain and starred forms that fits the field.
 */
#include "kovdir/lister/number_field.h"

#include <string_view>

namespace kov::lister {

namespace {

std::string plainDigits(std::int64_t value) {
    // Built from the unsigned magnitude so that the most negative value works.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return digits;
}

std::string grouped(std::string_view digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the number of digits still to come is a multiple of three: "1234567"
        // becomes "1,234,567".
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string withSign(std::int64_t value, const std::string& text) {
    std::string signed_text(value < 0 ? 1 : 0, '-');
    return signed_text.append(text);
}

}  // namespace

std::string numberField(std::int64_t value, int width) {
    std::string digits = plainDigits(value);
    std::string commas = withSign(value, grouped(digits));
    if (width <= 0) return commas;
    std::size_t room = static_cast<std::size_t>(width);
    if (commas.size() <= room) return std::string(room - commas.size(), ' ') + commas;
    std::string plain = withSign(value, digits);
    if (plain.size() <= room) return std::string(room - plain.size(), ' ') + plain;
    std::string starred(1, '*');
    // Keeps the last width - 1 characters: 1234567 in width 5 gives "*4567", and in width 1 it
    // gives "*" alone.
    return starred.append(plain, plain.size() - (room - 1));
}

}  // namespace kov::lister
