// The recorded key stream of program buffers: what teach mode and long key
// definitions write. A typed character is its own byte; any other event is
// 0xFE, its kind and its key byte; a function code is 0xFE 0x05 0xFC and
// its two bytes, low first. A menu choice that came with a count or a text
// is 0xFE 0x06 0xFC, its code, its count and its text, so that it runs again
// as the same command (see programs/program_stream.h for the reading).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "nib/commands/key_event.h"
#include "nib/commands/keystroke_ring.h"

namespace nib {

inline constexpr char kRecordedEscape = static_cast<char>(0xFE);
inline constexpr char kRecordedFunction = static_cast<char>(0xFC);
// The kind of a menu choice with its count and text; the keyboard never
// delivers it.
inline constexpr std::uint8_t kRecordedMenuKind = 6;
// A line feed is written as this byte, so that a program written to a file
// stays one line per record.
inline constexpr unsigned char kRecordedLineFeed = 0xBB;
// The longest text a recorded menu choice keeps.
inline constexpr std::size_t kRecordedTextLength = 255;

inline void appendRecordedKey(std::string& stream, KeyEvent event) {
    const auto low = static_cast<char>(event.code & 0xFF);
    const auto high = static_cast<char>(event.code >> 8);
    const auto byte = static_cast<unsigned char>(low);
    if (event.kind == key_kind::kFunction || byte == 0xFC) {
        stream += {kRecordedEscape, static_cast<char>(event.kind), kRecordedFunction, low, high};
        return;
    }
    if (event.kind == key_kind::kCharacter && byte == 0x0A) {
        stream += static_cast<char>(kRecordedLineFeed);
        return;
    }
    // 0xFD..0xFF are markers or skipped when bare, and 0xBB reads back as a
    // line feed: typed characters with those values take the long form.
    if (event.kind == key_kind::kCharacter && byte < 0xFD && byte != kRecordedLineFeed) {
        stream += low;
        return;
    }
    stream += {kRecordedEscape, static_cast<char>(event.kind), low};
}

// A menu choice: its code, its count (four bytes, low first, and whether it
// was given) and its text (a length byte and the bytes).
inline void appendRecordedMenuCommand(std::string& stream, const MenuCommand& command) {
    const auto count = static_cast<std::uint32_t>(command.count.value_or(1));
    const std::size_t length = std::min(command.text.size(), kRecordedTextLength);
    stream += {kRecordedEscape, static_cast<char>(kRecordedMenuKind), kRecordedFunction,
               static_cast<char>(command.code & 0xFF), static_cast<char>(command.code >> 8)};
    for (int shift = 0; shift < 32; shift += 8) stream += static_cast<char>((count >> shift) & 0xFF);
    stream += static_cast<char>(command.count ? 1 : 0);
    stream += static_cast<char>(length);
    stream.append(command.text, 0, length);
}

}  // namespace nib
