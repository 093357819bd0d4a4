// Search patterns: the editor's own small regular-expression language,
// compiled into a tree of nodes that the matcher walks. Plain C++, no I/O.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace nib::search {

// What patterns see between two lines, and after the last one.
inline constexpr int kLineEndChar = 0xB4;
inline constexpr int kEndOfBufferChar = 0xB8;
// The true end of the text: a value no byte has, which no element consumes
// (it also reads as the end-of-buffer character).
inline constexpr int kTextEnd = 0x1B8;

// A repeat maximum of this value means no upper bound.
inline constexpr std::uint16_t kUnbounded = 65534;
// The longest quoted literal and the most characters written in one set.
inline constexpr std::size_t kMaxLiteralLength = 100;
inline constexpr std::size_t kMaxSetCharacters = 128;
// Groups nest at most this deep; deeper nesting is a syntax error, so that
// neither the compiler nor the matcher can run out of stack.
inline constexpr int kMaxNesting = 64;

// Compile errors: facility 13, severity error. The messages have no text of
// their own; the message line shows its generic text for them.
inline constexpr std::uint8_t kPatternFacility = 13;
namespace pattern_error {
inline constexpr std::uint16_t kLiteralTooLong = 1;    // quoted text of more than 100 characters
inline constexpr std::uint16_t kSyntax = 2;            // text left over, or "~" without an element
inline constexpr std::uint16_t kBadRepeatCount = 3;    // malformed {n} or {n,m}
inline constexpr std::uint16_t kMissingParenthesis = 4;
inline constexpr std::uint16_t kBadClassLetter = 5;    // "%" followed by a letter not in the table
inline constexpr std::uint16_t kBadSet = 6;            // no "]", or a range that runs backwards
inline constexpr std::uint16_t kTrailingBackslash = 7;
inline constexpr std::uint16_t kUnclosedLiteral = 8;
inline constexpr std::uint16_t kSetTooLong = 9;        // more than 128 characters in a set
inline constexpr std::uint16_t kMeaningInSet = 10;     // a character with a meaning inside a set
}  // namespace pattern_error

constexpr kov::Status patternError(std::uint16_t number) {
    return kov::makeStatus(kov::Severity::Error, kPatternFacility, number);
}

enum class NodeKind : std::uint8_t {
    Character = 1,
    String = 2,
    Either = 3,    // x|y
    Both = 4,      // x&y
    Set = 5,       // [set]
    Class = 6,     // %A and the other classes, ".", "#", "^" and "$"
    Sequence = 7,
    StartMark = 8,   // "<"
    EndMark = 9,     // ">"
    CursorMark = 10, // "@"
};

enum class CharClass : std::uint8_t {
    None,
    Letter,          // %A
    Control,         // %C
    Digit,           // %D
    Hex,             // %H
    Lower,           // %L
    Alphanumeric,    // %N
    Printable,       // %P
    Quote,           // %Q
    Upper,           // %U
    White,           // %W
    AnyButEnd,       // %X
    AnyInLine,       // "." and %.
    BlankOrLineEnd,  // "#"
    LineEnd,         // "^" and "$"
    Balanced,        // %( %[ %{ %<: the opening bracket is the node's text
};

struct PatternNode {
    NodeKind kind = NodeKind::Character;
    CharClass charClass = CharClass::None;
    bool negated = false;     // "~x": one character where x does not match
    bool setNegated = false;  // "[^...]" or "[~...]"
    std::uint16_t minRepeat = 1;
    std::uint16_t maxRepeat = 1;
    std::string text;         // Character (one byte), String, Balanced (the bracket)
    std::bitset<256> set;     // Set members; the line end is 0xB4
    std::vector<int> children;  // Either and Both: two; Sequence: its elements
};

struct Pattern {
    std::vector<PatternNode> nodes;
    int root = -1;

    bool empty() const { return root < 0; }
    const PatternNode& node(int index) const { return nodes[static_cast<std::size_t>(index)]; }
};

// Compiles `source` (without its leading ^P). On success `pattern` holds the
// tree; on failure it is empty and the result is a facility-13 code.
kov::Status compilePattern(std::string_view source, Pattern& pattern);

}  // namespace nib::search
