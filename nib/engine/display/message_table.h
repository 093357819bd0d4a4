// The editor's whole vocabulary of messages: one row per (facility, message
// number), the severity left out, for the editor's own messages (facility
// 3), the screen manager (4), the date routines (12) and the system and file
// services (1) that the editor raises or passes on from lower layers.
#pragma once

#include <span>
#include <string>

#include "common/messages.h"

namespace nib {

// Rows keyed by facility << 16 | number.
std::span<const kov::MessageRow> editorMessages();

// The text of a code, looked up by its facility and number; a code without
// a row reads "Error XXXXXXXX" with the code in hexadecimal.
std::string messageText(kov::Status code);

}  // namespace nib
