#include "nib/engine/display/display_hooks.h"

#include "nib/engine/display/buffer_view.h"

namespace nib {

// A change may also have made the buffer modified: the title follows.
void DisplayHooks::lineChanged(TextBuffer& buffer, Record&, std::int32_t line, std::uint16_t) {
    redrawLine(display_, buffer, line);
    display_.refreshTitleAfterChange(buffer);
}

void DisplayHooks::linesChanged(TextBuffer& buffer, std::int32_t line) {
    redrawFrom(display_, buffer, line);
    display_.refreshTitleAfterChange(buffer);
}

}  // namespace nib
