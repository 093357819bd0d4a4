// The two vocabularies of key definitions: names of keys and names of
// functions. Both are searched in table order and the first row whose name
// begins with the given word wins, so "PAGE" names PAGEUP and "DEL" names
// 0x7F; tests pin that order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nib {

struct KeyName {
    std::string_view name;  // at most 7 characters
    std::uint16_t key;      // key number
};

struct FunctionName {
    std::string_view name;  // at most 8 characters
    std::uint8_t code;
};

extern const std::array<KeyName, 104> kKeyNames;
extern const std::array<FunctionName, 42> kFunctionNames;

// First key whose name begins with `upperWord` (already upper case).
std::optional<std::uint16_t> keyNamed(std::string_view upperWord);
// First function whose name begins with `upperWord`.
std::optional<std::uint8_t> functionNamed(std::string_view upperWord);

}  // namespace nib
