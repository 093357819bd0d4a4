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

// Appends a copy of the range to the end of `target`: the text before the
// first line end joins the target's last record, each further line becomes a
// new record (a range ending at offset 0 ends in an empty new line). A target
// that is the current buffer gives kInvalidCutPaste. Neither buffer's
// modified flag changes; the caller decides what a copy means.
kov::Status copyRange(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2,
                      TextBuffer& target);

// Like copyRange, but the range leaves the current buffer: the rest of line2
// joins the front of line1, the records between move to `target` unchanged.
// Kept positions and the location follow as for deleteRange.
// `clearTarget` empties the target first. Sets the target's received-cut
// flag. With `setCurrent` and a range over several lines, the editing
// location goes to the joined record. A target that is the current buffer
// gives kDeleteAbortedUndelete and nothing changes.
kov::Status moveRange(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2,
                      TextBuffer& target, bool clearTarget, bool setCurrent);

// Removes the range from the current buffer, keeping nothing. The editing
// location goes to (line1, offset1) when it lay inside the range.
kov::Status deleteRange(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2);

// Inserts a copy of the whole text of `source` at the editing location: every
// line of `source` but the last becomes a new line before the current record
// (the first taking the text before the offset); the last line's text goes to
// the front of the current record, so the text after the offset ends up after
// the pasted text. Kept positions follow as for an insertion. Afterwards the
// location is at the start of the last pasted piece (the current record, now
// `linesInserted` lines further down, offset 0 when lines were inserted); with
// `setCurrent` and at least one line end it is on the first new record at the
// old offset. `source` null or the current buffer gives kInvalidCutPaste and
// nothing changes.
struct PasteResult {
    LineNumber linesInserted = 0;
    std::uint16_t lastPieceLength = 0;
};
kov::Status insertBufferAt(TextBuffer* source, bool setCurrent, PasteResult& result);

}  // namespace nib
