// The lister's seam to the terminal: text to standard output and one key.
// The real console is console_posix.h; tests record what is written.
#pragma once

#include <string_view>

#include "common/status.h"

namespace kov::lister {

class Console {
public:
    virtual ~Console() = default;
    // Writes the text as it is (no new line added).
    virtual Status write(std::string_view text) = 0;
    // Makes written text visible (before waiting for a key, and at the end).
    virtual Status flush() { return kSuccess; }
    // Waits for one key press.
    virtual void waitForKey() {}
};

}  // namespace kov::lister
