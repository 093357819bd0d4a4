// Reading a recorded key stream: the bytes of a program buffer, its records
// one after another, turned back into key events. A bare byte is a typed
// character (0xBB stands for a line feed; 0xFD and 0xFF are skipped); 0xFE
// takes the next byte as the kind of the following event, whose key is the
// byte after it; 0xFC takes the next two bytes as the key, low first. A menu
// choice (kind 6) also carries its count and text. Whatever the bytes, the
// reader moves forward and ends: an unknown kind or a cut-off event is
// dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "nib/commands/key_event.h"
#include "nib/commands/keystroke_ring.h"

namespace nib {

struct RecordedStep {
    KeyEvent event;
    // A menu choice's count and text, to be handed to the function before
    // its kind-5 event is read.
    std::optional<MenuCommand> menu;
};

// The next event from `offset` on, which moves past it; nullopt at the end
// of the stream.
std::optional<RecordedStep> readRecordedStep(std::string_view stream, std::size_t& offset);

}  // namespace nib
