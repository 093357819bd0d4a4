// Number values: an optional radix prefix "0x" (16), "0o" (8) or "0b" (2),
// an optional sign, then digits of the radix. Reading stops at the first
// character that is not a digit of the radix; what follows is not looked at
// ("120AB" is 120).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kov::cli {

// Characters of a number value that are read at most.
inline constexpr std::size_t kMaxNumberLength = 100;

// The value, accumulated in 32 bits with wrap-around and then negated for
// "-"; nothing when no digit was found.
std::optional<std::int32_t> convertNumber(std::string_view text);

}  // namespace kov::cli
