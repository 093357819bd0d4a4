/*
 * Formats and parses the positional "colors" value and shifts the brightness of a whole table.
 * Formatting writes all 32 colours as red,green,blue triples, each followed by a comma. Parsing
 * walks the comma-separated fields and counts them to know which component of which colour each
 * one is. It overwrites a default only when all three components of that colour parse.
 */
#include "kovgc/emulation/colour_tables.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace kov::gc {

namespace {

constexpr int kMaxDigits = 6;

// One field of the value: blanks around it are allowed, then 1 to 6 digits.
std::optional<int> parseComponent(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    // At most six digits keeps the value below one million, well inside an int.
    if (field.empty() || field.size() > kMaxDigits) return std::nullopt;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Values above 255 are held there, so "300" reads as 255.
    return std::min(value, 255);
}

}  // namespace

std::string formatColorsValue(const ColourTables& tables) {
    std::string out;
    // 40 bytes is more than enough for three components of at most three digits each, plus the
    // commas.
    char triple[40];
    for (ColourPlane plane : {ColourPlane::Foreground, ColourPlane::Background}) {
        for (Rgb colour : tables[plane]) {
            std::snprintf(triple, sizeof triple, "%d,%d,%d,", componentOf(colour, 0), componentOf(colour, 1),
                          componentOf(colour, 2));
            out += triple;
        }
    }
    return out;
}

ColourTables parseColorsValue(std::string_view value) {
    ColourTables tables;
    std::array<std::optional<int>, 3> components;
    int field = 0;
    auto takeField = [&](std::string_view text) {
        // The colour is computed before field advances; for example, field 47 is component 2 of
        // colour 15, completes it and writes foreground[15].
        const int colour = field / 3;
        components[field % 3] = parseComponent(text);
        ++field;
        if (field % 3 != 0 || colour >= 2 * kTableColours) return;
        // components is not cleared between colours, but each of its slots is rewritten within
        // every group of three fields, so a junk field spoils only its own colour.
        if (!components[0] || !components[1] || !components[2]) return;
        ColourTable& table = colour < kTableColours ? tables.foreground : tables.background;
        table[colour % kTableColours] = rgb(*components[0], *components[1], *components[2]);
    };
    while (field < 6 * kTableColours) {
        const std::size_t comma = value.find(',');
        if (comma == std::string_view::npos) {
            // The last field may lack its comma; an empty tail is no field.
            if (!value.empty()) takeField(value);
            break;
        }
        takeField(value.substr(0, comma));
        value.remove_prefix(comma + 1);
    }
    return tables;
}

ColourTable adjustedTable(const ColourTable& table, int delta) {
    ColourTable out;
    std::transform(table.begin(), table.end(), out.begin(), [delta](Rgb c) { return adjustColour(c, delta); });
    return out;
}

}  // namespace kov::gc
