// Walking the lines of a buffer, reading the input file lazily as the walk
// passes the last line read, and counting characters across line ends.
#pragma once

#include <cstdint>

#include "nib/engine/text_buffer.h"

namespace nib {

// The record after `record`. Past the last record read, while the buffer's
// input file is open, one more record is read and linked; when the input is
// exhausted the input-open flag is cleared and the title refreshed. Null at
// the true end.
Record* nextRecord(TextBuffer& buffer, Record* record);
// The record before `record` (null at the start).
Record* prevRecord(Record* record);

// The record of line `line` of the current buffer (null when the buffer has
// fewer lines). Walks from the nearest known place (line 1, the current
// record, or the last line looked up), so walking line by line costs one
// step per line.
Record* recordAtLine(LineNumber line);
// The same for any buffer.
Record* recordAtLine(TextBuffer& buffer, LineNumber line);

// Reads the whole input of `buffer` and returns its last record and its
// number of lines.
struct LastRecord {
    Record* record = nullptr;
    LineNumber lines = 0;
};
LastRecord lastRecord(TextBuffer& buffer);

// When `record` is the last record of `buffer` and is not empty, links a new
// empty end-of-buffer record after it (and grows the window's filled rows
// while the window is not full) and returns true. Returns false without change
// when `record` is an empty last record or is not last, and while a program or
// journal is being executed, except at the outermost level of a journal
// recovery.
bool appendEndRecord(TextBuffer& buffer, Record* record);

// A position in the current buffer found by a character walk.
struct CharacterWalk {
    Record* record = nullptr;
    LineNumber line = 0;          // line number of `record`
    std::uint16_t offset = 0;
    LineNumber lineBreaks = 0;    // line ends crossed
    std::int64_t characters = 0;  // characters passed, a line end counting one
};
// The position `count` characters after the editing location. With "New
// line:" off the walk stops at the end of the current record; otherwise it
// goes on through the following records (reading input, appending the end
// record at the end) and stops early at the end of the buffer.
CharacterWalk charactersForward(std::int64_t count);
// The position `count` characters before the editing location; with "New
// line:" off it stops at offset 0 of the current record, else at the start of
// the buffer.
CharacterWalk charactersBack(std::int64_t count);

// Characters from (line1, offset1) to (line2, offset2) of the current buffer,
// one for every line end crossed.
std::int64_t countCharacters(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2);

}  // namespace nib
