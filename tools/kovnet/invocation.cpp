/*
 * Converts the words and options of one parsed command into strings and 32-bit numbers. Positional
 * words are read by index, and options are scanned in order on each call. Repeated options keep
 * every value: textOption returns the last, allOf returns all, and flag only asks whether one is
 * present. Numbers go through parseWord, and a word that does not parse reads as 0 or as the
 * caller's fallback.
 */
#include "tools/kovnet/invocation.h"

#include <charconv>

#include "tools/kovnet/command_table.h"

namespace kov::kovnet {

std::optional<std::uint32_t> parseWord(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    int base = 10;
    // The size must exceed 2, so a bare "0x" stays base 10 and then fails in from_chars at the
    // 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Rejects an empty string such as "" or "-", any trailing characters, and values beyond 64
    // bits. A second sign fails too, so "--5" is refused.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // A negative value may reach 2^31, so "-2147483648" is accepted while "-2147483649" and
    // "4294967296" are not.
    if (negative ? value > 0x80000000ull : value > 0xFFFFFFFFull) return std::nullopt;
    // The negation wraps in 64 bits before truncation: "-1" gives value 1, then 0 - 1 keeps its
    // low 32 bits as 0xFFFFFFFF. A sign may also precede hex, so "-0x10" gives 0xFFFFFFF0.
    return static_cast<std::uint32_t>(negative ? 0 - value : value);
}

std::string_view Invocation::name() const { return spec != nullptr ? spec->name : std::string_view(); }

// at() throws past the last word, and a word that fails parseWord reads as 0.
std::uint32_t Invocation::number(std::size_t index) const { return parseWord(words.at(index)).value_or(0); }

std::optional<std::uint32_t> Invocation::optionalNumber(std::size_t index) const {
    if (!has(index)) return std::nullopt;
    return number(index);
}

bool Invocation::flag(std::string_view option) const {
    for (const auto& [name, value] : options)
        if (name == option) return true;
    return false;
}

std::string Invocation::textOption(std::string_view option, std::string_view fallback) const {
    std::string found(fallback);
    for (const auto& [name, value] : options)
        if (name == option) found = value;
    return found;
}

std::uint32_t Invocation::numberOption(std::string_view option, std::uint32_t fallback) const {
    if (!flag(option)) return fallback;
    // An option that is present but whose last value does not parse also gives the fallback. A
    // bare flag, stored with "" as its value, is one such case.
    return parseWord(textOption(option)).value_or(fallback);
}

std::vector<std::string> Invocation::allOf(std::string_view option) const {
    std::vector<std::string> values;
    for (const auto& [name, value] : options)
        if (name == option) values.push_back(value);
    return values;
}

}  // namespace kov::kovnet
