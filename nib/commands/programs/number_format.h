// Numbers as the number buffers and the numeric-argument functions write
// and read them: digits in a radix of 2..71 (values 10 and up are the
// characters from "A" on, in code order), and arithmetic that reports an
// overflow or a division by zero instead of trapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace nib {

inline constexpr int kMinRadix = 2;
inline constexpr int kMaxRadix = 71;
inline constexpr int kMaxFieldWidth = 40;

// The value of `c` as a digit of `radix`, or -1.
int digitValue(char c, int radix);

// `value` in `radix`: a leading "-" only in radix 10; in any other radix a
// negative value is written as its unsigned 32-bit pattern.
std::string formatNumber(std::int32_t value, int radix);

// As formatNumber, with a decimal point before the last two digits when
// `decimalPoint` is set ("0.05" for 5), right-aligned in `fieldWidth`
// columns when that is above 0 (a longer number is not cut).
std::string formatField(std::int32_t value, int radix, int fieldWidth, bool decimalPoint);

// Reads the digits of `text` (all of them digits of `radix`, at least one)
// with an optional sign. Radix 10 takes -2147483648..2147483647; any other
// radix an unsigned 32-bit pattern (as formatNumber writes it). Fails with
// "Not on a numeric value" or "Numeric value is too big or too small".
kov::Status parseNumber(std::string_view digits, bool negative, int radix, std::int32_t& value);

enum class Arithmetic { Add, Subtract, Multiply, Divide };

// value = value op operand, truncating division; on "Division by zero is
// undefined" or "Numeric value is too big or too small" (the smallest
// number divided by -1 included) `value` is left as it was.
kov::Status combine(std::int32_t& value, Arithmetic op, std::int32_t operand);

}  // namespace nib
