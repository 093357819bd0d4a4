// The substitute tables of the data encoding: which character stands for a
// byte in the shifted state. Table A serves the text rules; table B, for the
// binary rules, is table A plus the ranges below, each mapping in order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kov::transfer {

// One byte of table A and the character that stands for it while shifted.
struct Substitute {
    std::uint8_t byte;
    std::uint8_t character;
};

// Not every control byte has an entry here; 0x16 and 0x1E are absent, so at text levels they
// travel as two half-byte digits.
inline constexpr Substitute kTableA[] = {
    {0x00, ' '},  {0x01, 0x22}, {0x02, '#'},  {0x03, '$'},  {0x04, '&'},  {0x05, '\''}, {0x06, '('},
    {0x07, ')'},  {0x08, 'Q'},  {0x09, 'R'},  {0x0A, '*'},  {0x0B, 'S'},  {0x0C, 'T'},  {0x0D, 'U'},
    {0x0E, 'V'},  {0x0F, 'W'},  {0x10, 'X'},  {0x11, 'Y'},  {0x12, 'Z'},  {0x13, '['},  {0x14, 0x5C},
    {0x15, ']'},  {0x17, '_'},  {0x18, '{'},  {0x19, 'a'},  {0x1A, 'b'},  {0x1B, '+'},  {0x1C, 'c'},
    {0x1D, 'd'},  {0x1F, 'f'},  {0x20, ','},  {0x43, '-'},  {0x45, '.'},  {0x4D, '/'},  {0x52, '|'},
    {0x53, 'A'},  {0x56, 'B'},  {0x5F, 'C'},  {0x80, 'D'},  {0xE0, 'z'},  {0xE1, 'y'},  {0xE2, 'M'},
    {0xE3, 'L'},  {0xE4, 'x'},  {0xE5, 'K'},  {0xE6, '}'},  {0xE7, 'w'},  {0xE8, 'J'},  {0xE9, 'I'},
    {0xEA, 'v'},  {0xEB, 'H'},  {0xEC, 'G'},  {0xED, 'u'},  {0xEE, 'F'},  {0xEF, 'N'},  {0xF0, 't'},
    {0xF1, 's'},  {0xF2, 'r'},  {0xF3, 'q'},  {0xF4, 'p'},  {0xF5, 'o'},  {0xF6, 'n'},  {0xF7, 'm'},
    {0xF8, 'l'},  {0xF9, 'k'},  {0xFA, 'O'},  {0xFB, 'j'},  {0xFC, 'i'},  {0xFD, 'h'},  {0xFE, 'E'},
    {0xFF, 'P'},
};

// Table B's own entries: bytes first..last map to character, character + 1, ...
struct SubstituteRange {
    std::uint8_t first;
    // Inclusive, so a range with first equal to last covers one byte.
    std::uint8_t last;
    std::uint8_t character;
};

// A byte's character is the range's character plus (byte - first). For example, a range {0x10,
// 0x12, 0x80} would give 0x80, 0x81 and 0x82.
inline constexpr SubstituteRange kTableBExtra[] = {
    {0x16, 0x16, 0x25}, {0x1E, 0x1E, 0x65}, {0x21, 0x21, 0x67}, {0x22, 0x42, 0x7E},
    {0x44, 0x44, 0x9F}, {0x46, 0x4C, 0xA0}, {0x4E, 0x51, 0xA7}, {0x54, 0x55, 0xAB},
    {0x57, 0x5E, 0xAD}, {0x60, 0x7F, 0xB5}, {0x81, 0x8B, 0xD5}, {0x8C, 0x94, 0x01},
    {0x95, 0x96, 0x0B}, {0x97, 0x99, 0x0E}, {0x9A, 0x9A, 0x12}, {0x9B, 0xA6, 0x14},
};

// A table in both directions; 0xFFFF marks "no entry".
struct SubstituteTable {
    // Indexed by byte. The values are 16 bits wide so that 0xFFFF can mark no entry outside the
    // byte range.
    std::array<std::uint16_t, 256> characterOf{};
    // Indexed by character; it gives the byte a shifted character decodes to.
    std::array<std::uint16_t, 256> byteOf{};

    std::optional<std::uint8_t> character(std::uint8_t byte) const {
        if (characterOf[byte] > 0xFF) return std::nullopt;
        return static_cast<std::uint8_t>(characterOf[byte]);
    }
    std::optional<std::uint8_t> byte(std::uint8_t character) const {
        if (byteOf[character] > 0xFF) return std::nullopt;
        return static_cast<std::uint8_t>(byteOf[character]);
    }
};

// Table A goes in first and then, for binary, B's ranges. Each add overwrites both slots, so a
// later entry for the same byte or character replaces an earlier one.
constexpr SubstituteTable makeSubstituteTable(bool binary) {
    SubstituteTable table;
    table.characterOf.fill(0xFFFF);
    table.byteOf.fill(0xFFFF);
    auto add = [&table](unsigned byte, unsigned character) {
        table.characterOf[byte] = static_cast<std::uint16_t>(character);
        table.byteOf[character] = static_cast<std::uint16_t>(byte);
    };
    for (const Substitute& entry : kTableA) add(entry.byte, entry.character);
    // Only the binary table gets the ranges; the text table is table A alone.
    if (binary)
        for (const SubstituteRange& range : kTableBExtra)
            for (unsigned byte = range.first; byte <= range.last; ++byte)
                add(byte, range.character + (byte - range.first));
    return table;
}

// Both tables are built at compile time, since makeSubstituteTable is constexpr.
inline constexpr SubstituteTable kSubstitutesA = makeSubstituteTable(false);
inline constexpr SubstituteTable kSubstitutesB = makeSubstituteTable(true);

}  // namespace kov::transfer
