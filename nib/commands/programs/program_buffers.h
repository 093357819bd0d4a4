// Program buffers: the text buffers named "_P" and the display name of a
// program letter that hold recorded key streams, and the one buffer for
// program files loaded by RUN and EXECUTE.
#pragma once

#include <string>
#include <string_view>

#include "nib/engine/text_buffer.h"

namespace nib {

// The buffer of program files (its name is no letter's).
inline constexpr std::string_view kProgramFileBuffer = "_PFILE";
// A full record of a program being recorded is followed by one of at least
// this many bytes.
inline constexpr std::size_t kProgramRecordLength = 40;

// "_P" and the display name of `letter`: the character itself when it is
// printable, "^" and a letter for a control character, else two
// hexadecimal digits.
std::string programBufferName(unsigned char letter);

// The buffer called `name`; created empty when `create` is set and there is
// none yet, else null.
TextBuffer* programBuffer(std::string_view name, bool create);

// The buffer's records one after another (the end-of-buffer line adds
// nothing).
std::string programText(const TextBuffer& buffer);

// Replaces the buffer's text with `stream`, cut into records.
void setProgramText(TextBuffer& buffer, std::string_view stream);

// Appends `bytes` to the last record, or to a new one when it is full.
void appendProgramBytes(TextBuffer& buffer, std::string_view bytes);

}  // namespace nib
