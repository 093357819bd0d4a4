// Changing the text of records: insert, delete, replace, trim, word wrap, and
// splitting one line in two. Every operation that would make a line longer
// than kMaxRecordLength returns status::kRecordTooLong and changes nothing.
// Operations on the current record of the current buffer mark the buffer
// modified and keep the select anchor and markers on their text; for other
// records the caller does that (see kept_positions.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/status.h"
#include "nib/engine/text_buffer.h"

namespace nib {

// Makes room for `extra` more bytes in `record`: when length + extra exceeds
// the capacity the text moves to a record of the needed class, the
// neighbours, buffer tops and the editing location follow, the old record is
// freed and `record` is updated. kRecordTooLong when length + extra would pass
// kMaxRecordLength (nothing changes).
kov::Status ensureRoom(Record*& record, std::size_t extra);

// Inserts `text` at `offset` (≤ length) of `record`, moving the tail right.
// With `wrap` and a word-wrap column set, a line that would pass the column is
// built one character at a time through insertCharWrapped instead. The
// editing location does not move unless word wrap carries it along.
kov::Status insertText(std::string_view text, std::uint16_t offset, bool wrap, Record*& record);

// Removes `count` bytes at `offset` (both held inside the record), moving the
// tail left. The capacity never shrinks. The editing location is left where
// it is: a caller that deletes before it (backspace) moves it itself.
void deleteText(Record* record, std::size_t count, std::uint16_t offset);

// Removes trailing spaces of `record` but never below length `keep`; the line
// is redrawn when anything went. Like deleteText it leaves the location alone.
void trimTrailingBlanks(Record* record, std::uint16_t keep);

// Inserts `ch` at `offset` of `record` (line `line` of the current buffer)
// with word wrap at editSettings().wrapColumn: when the line has reached the
// column, the word after its last space moves to the front of the next line
// (when it fits there) or to a new line after this one, and the editing
// location follows when the offset lay inside that word. `record` and
// `offset` are updated to where `ch` went.
kov::Status insertCharWrapped(char ch, std::uint16_t& offset, Record*& record);

// At the editing location: overwrites min(oldCount, text.size()) characters of
// the current record with `text`, then inserts the rest of `text` or deletes
// the surplus old characters. The changed part of the line is redrawn and the
// kept positions follow. The location's offset stays.
kov::Status replaceText(std::size_t oldCount, std::string_view text);

// Splits `record` (line `line` of `buffer`) at `offset`: the text from
// `offset` on moves to a new record linked after it, which is returned in
// `tail`. Kept positions follow as for an inserted line break; when the
// editing location lay beyond `offset` on this record it moves to the new one.
kov::Status splitRecord(TextBuffer& buffer, Record* record, LineNumber line, std::uint16_t offset,
                        Record*& tail);

// Joins line `line` of `buffer` (record `record`) with the line after it
// (read from the input when not read yet): the next record's text is appended
// and that record is freed; a location on it moves to the joined line. Kept
// positions follow. kRecordTooLong when the joined line would be too long
// (nothing changes); success without change when `record` is the last line.
kov::Status joinWithNext(TextBuffer& buffer, Record*& record, LineNumber line);

}  // namespace nib
