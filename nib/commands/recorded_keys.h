// The recorded key stream of program buffers: what teach mode and long key
// definitions write. A typed character is its own byte; any other event is
// 0xFE, its kind and its key byte; a function code is 0xFE 0x05 0xFC and
// its two bytes, low first.
#pragma once

#include <string>

#include "nib/commands/key_event.h"

namespace nib {

inline constexpr char kRecordedEscape = static_cast<char>(0xFE);
inline constexpr char kRecordedFunction = static_cast<char>(0xFC);

inline void appendRecordedKey(std::string& stream, KeyEvent event) {
    const auto low = static_cast<char>(event.code & 0xFF);
    const auto high = static_cast<char>(event.code >> 8);
    if (event.kind == key_kind::kFunction) {
        stream += {kRecordedEscape, 0x05, kRecordedFunction, low, high};
        return;
    }
    // 0xFC and 0xFE are the stream's own markers, and 0xBB reads back as a
    // line feed: typed characters with those values take the long form.
    const auto byte = static_cast<unsigned char>(low);
    if (event.kind == key_kind::kCharacter && byte != 0xFC && byte != 0xFE && byte != 0xBB) {
        stream += low;
        return;
    }
    stream += {kRecordedEscape, static_cast<char>(event.kind), low};
}

}  // namespace nib
