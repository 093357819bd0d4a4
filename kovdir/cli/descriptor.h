// Descriptors of a command's parameters and qualifiers. A program declares
// the static part of each descriptor (a constexpr table of Declaration rows);
// the parser fills the rest when it parses a command text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kov::cli {

// How the value of a parameter or qualifier is read and converted.
enum class ValueType : std::uint8_t {
    Switch = 1,       // keywords, possibly a list
    TextToSlash = 3,  // text running to the next "/"
    Text = 4,         // text; filename factoring when a list
    Number = 5,
    DateTime = 6,
};

enum class ValueMode : std::uint8_t {
    None = 0,      // "=value" is refused
    Optional = 1,
    Required = 2,
};

// The declared part. For a qualifier, name is its keyword in upper case with
// one "*" after the shortest accepted abbreviation ("SO*RT" accepts SO, SOR,
// SORT); a name without "*" must be typed in full. For a parameter, name is
// its prompt text.
struct Declaration {
    std::string_view name;
    ValueType type;
    bool required;
    bool list;
    ValueMode valueMode;
    bool negatable;
};

// A calendar date and a time of day, as the date/time values carry them.
struct DateTime {
    std::uint8_t day = 0;
    std::uint8_t month = 0;  // 1..12
    std::int16_t year = 0;
    std::uint32_t milliseconds = 0;  // time of day

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// What the parser found for one descriptor.
struct ParsedValue {
    bool present = false;
    bool negated = false;
    std::vector<std::string> values;  // text values in order
    std::int32_t number = 0;          // number value; for a switch 1 given, 0 negated
    DateTime dateTime;

    std::size_t valueCount() const { return values.size(); }
};

struct Descriptor {
    Declaration declared;
    ParsedValue parsed;
};

// Fresh descriptors for a declared table, ready to be parsed into.
std::vector<Descriptor> makeDescriptors(std::span<const Declaration> table);

// The qualifier's name as shown in messages: the keyword without its "*".
std::string displayName(std::string_view name);

}  // namespace kov::cli
