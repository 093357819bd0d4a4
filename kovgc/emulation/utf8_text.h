// UTF-8 text for a UTF-8 host's screen: a decoder that takes bytes as they
// come (a character may be split between reads), how many cells a character
// takes, and the code page 437 byte that stands for it in the model.
#pragma once

#include <cstdint>

namespace kov::gc {

// Decodes byte by byte. A byte that cannot continue the character under way
// ends it as U+FFFD and is then taken on its own; overlong forms, surrogates
// and values past U+10FFFF are U+FFFD too.
class Utf8Decoder {
public:
    // Up to two characters come out of one byte (the broken one before it and
    // the byte itself); returns how many were stored in `out`.
    int feed(std::uint8_t byte, char32_t out[2]);
    // A character is under way; flush() ends it as U+FFFD (a control byte
    // came in the middle of it).
    bool pending() const { return needed_ > 0; }
    bool flush(char32_t& out);

private:
    int start(std::uint8_t byte, char32_t& out);

    char32_t value_ = 0;
    char32_t minimum_ = 0;
    int needed_ = 0;
};

// 0 for combining marks and other zero-width characters, 2 for East Asian
// wide and full-width characters and emoji, else 1.
int cellWidth(char32_t codePoint);

// The code page 437 byte showing the same character, else '?'.
std::uint8_t nearestGlyph(char32_t codePoint);

}  // namespace kov::gc
