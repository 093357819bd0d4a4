// Range operations on the current buffer: copy and move ranges into other
// buffers, delete them, and paste a whole buffer in at the editing location.
// Lines count from 1, offsets from 0; a range runs from (line1, offset1) to
// (line2, offset2) with the start not after the end (offsets are held to
// their lines' lengths). A line that cannot be found gives
// status::kInternalConfusion and nothing is done.
#pragma once

#include <cstdint>

#include "common/status.h"
#include "nib/engine/text_buffer.h"

namespace nib {

// Appends a copy of the range to the end of `target` (which may not be the
// current buffer): the text before the first line end joins the target's
// last record, each further line becomes a new record.
kov::Status copyRange(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2,
                      TextBuffer& target);

// Like copyRange, but the range leaves the current buffer: the rest of line2
// joins the front of line1, the records between move to `target` unchanged.
// `clearTarget` empties the target first. Sets the target's received-cut
// flag. With `setCurrent` and a range over several lines, the editing
// location goes to the joined record. A target that is the current buffer
// gives kDeleteAbortedUndelete and nothing changes.
kov::Status moveRange(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2,
                      TextBuffer& target, bool clearTarget, bool setCurrent);

// Removes the range from the current buffer, keeping nothing. The editing
// location goes to (line1, offset1) when it lay inside the range.
kov::Status deleteRange(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2);

// Inserts a copy of the whole text of `source` at the editing location: the
// text after the offset ends up after the pasted text on the current record.
// With `setCurrent` and at least one line end, the location's record becomes
// the first new record. `source` null or the current buffer gives
// kInvalidCutPaste and nothing changes.
struct PasteResult {
    LineNumber linesInserted = 0;
    std::uint16_t lastPieceLength = 0;
};
kov::Status insertBufferAt(TextBuffer* source, bool setCurrent, PasteResult& result);

}  // namespace nib
