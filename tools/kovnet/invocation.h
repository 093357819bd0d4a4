// One command of a kovnet command line or script: the entry of the command
// table it names, its positional words and its options. The parser has
// checked every word against the entry, so the accessors only convert.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kov::kovnet {

struct CommandSpec;

struct Invocation {
    const CommandSpec* spec = nullptr;
    std::vector<std::string> words;                             // after the command name
    std::vector<std::pair<std::string, std::string>> options;   // "--name", value ("" for a flag)

    std::string_view name() const;
    const std::string& text(std::size_t index) const { return words.at(index); }
    std::uint32_t number(std::size_t index) const;
    bool has(std::size_t index) const { return index < words.size(); }
    std::optional<std::uint32_t> optionalNumber(std::size_t index) const;

    bool flag(std::string_view option) const;
    // The last value given for the option, or `fallback`.
    std::string textOption(std::string_view option, std::string_view fallback = {}) const;
    std::uint32_t numberOption(std::string_view option, std::uint32_t fallback) const;
    // Every value given for a repeatable option, in order.
    std::vector<std::string> allOf(std::string_view option) const;
};

// A 32-bit word: decimal, 0x-hexadecimal, or a negative decimal.
std::optional<std::uint32_t> parseWord(std::string_view text);

}  // namespace kov::kovnet
