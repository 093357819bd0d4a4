/*
 * Edits the text of records in place and keeps buffer bookkeeping in step. The raw helpers only
 * move bytes. The public operations clamp their offsets, grow a record through ensureRoom when
 * needed, and, for the current record of the editing location, shift kept positions, set kModified
 * and notify the hooks. Word wrap runs per character: insertText hands long current lines to
 * insertCharWrapped, which may call wrapTailWord to move the last word down a line. splitRecord
 * and joinWithNext change the chain through linkChainAfter and unlinkChain. ensureRoom can replace
 * a record, so every caller must carry on with the updated pointer it returns.
 */
#include "nib/engine/text_operations.h"

#include <algorithm>
#include <cstring>

#include "nib/engine/editing_location.h"
#include "nib/engine/editor_status.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/kept_positions.h"
#include "nib/engine/navigation.h"
#include "nib/engine/record_pool.h"

namespace nib {

namespace {

bool isCurrentRecord(const Record* record) {
    return location().buffer != nullptr && location().record == record;
}

// Bookkeeping after the text of the current record changed.
void currentLineChanged(Record* record, std::uint16_t fromOffset) {
    TextBuffer& buffer = *location().buffer;
    buffer.flags |= TextBuffer::kModified;
    hooks().lineChanged(buffer, *record, buffer.currentLine, fromOffset);
}

// Precondition: capacity is at least length + text.size() (ensured by ensureRoom or a record
// allocated for the text). Nothing here checks room, kept positions or flags.
void rawInsert(Record* record, std::uint16_t offset, std::string_view text) {
    char* at = record->text() + offset;
    std::memmove(at + text.size(), at, record->length - offset);
    std::memcpy(at, text.data(), text.size());
    record->length = static_cast<std::uint16_t>(record->length + text.size());
}

// Precondition: offset + count does not pass length; callers clamp first.
void rawDelete(Record* record, std::size_t count, std::uint16_t offset) {
    char* at = record->text() + offset;
    std::memmove(at, at + count, record->length - offset - count);
    record->length = static_cast<std::uint16_t>(record->length - count);
}

// Trims trailing spaces of line `line` of `buffer` down to `keep`, keeping
// positions inside the line.
void trimLine(TextBuffer& buffer, Record* record, LineNumber line, std::uint16_t keep) {
    // Example: "ab   " with keep 0 gives end 2, so 3 bytes go at offset 2. Positions in the
    // removed spaces collapse to offset 2 of the same line.
    const std::uint16_t length = record->length;
    std::uint16_t end = length;
    while (end > keep && record->text()[end - 1] == ' ') --end;
    if (end == length) return;
    rawDelete(record, length - end, end);
    keepPositionsAfterDelete(buffer, line, end, line, length);
}

// The word after the last space of `record` (start == length when none).
std::uint16_t tailWordStart(const Record* record) {
    // memrchr finds the last space. For "foo bar" it is at 3 and the result is 4; with no space
    // the result equals length, which insertCharWrapped takes as nothing to wrap.
    const void* space = memrchr(record->text(), ' ', record->length);
    if (space == nullptr) return record->length;
    return static_cast<std::uint16_t>(static_cast<const char*>(space) - record->text() + 1);
}

bool wordGoesToNewLine(const Record* record, std::uint16_t offset, const Record* next, std::size_t wordLength,
                       std::size_t column) {
    // A new line is used when the insertion point is at or past the end of the line, when there is
    // no next line, or when the next line is empty.
    if (offset >= record->length || next == nullptr || next->length == 0) return true;
    // The 1 is the space that joins the word to the next line's text. Example: column 80, next
    // length 70, word 12 gives 83 > 80, so a new line.
    if (next->length + 1 + wordLength > std::min<std::size_t>(column, kMaxRecordLength)) return true;
    const char first = next->text()[0];
    // A next line that begins with a blank also gets a new line rather than taking the word at its
    // front.
    return first == ' ' || first == '\t';
}

// Moves the tail word of the current record (line `line`) to the next line.
// `record` and `offset` become the place where the pending insertion goes.
void wrapTailWord(TextBuffer& buffer, Record*& record, LineNumber line, std::uint16_t& offset,
                  std::uint16_t wordStart) {
    const auto wordLength = static_cast<std::uint16_t>(record->length - wordStart);
    // The word is copied now because the record is cut to wordStart below.
    const std::string word(record->text() + wordStart, wordLength);
    Record* next = nextRecord(buffer, record);
    if (wordGoesToNewLine(record, offset, next, wordLength, editSettings().wrapColumn)) {
        Record* fresh = allocRecord(wordLength);
        rawInsert(fresh, 0, word);
        // An inserted line break at the end of this line moves positions on later lines down by
        // one.
        keepPositionsAfterInsert(buffer, line, record->length, 1, 0);
        linkChainAfter(buffer, record, fresh, fresh, 1);
        next = fresh;
    } else {
        // ensureRoom may replace `next`, and the reference gets the new record. Its status is not
        // checked.
        ensureRoom(next, wordLength + 1u);  // fits: checked by wordGoesToNewLine
        // Positions on the next line shift right by the word plus its joining space, before the
        // bytes move.
        keepPositionsAfterInsert(buffer, line + 1, 0, 0, static_cast<std::uint16_t>(wordLength + 1));
        rawInsert(next, 0, word + ' ');
    }
    // Positions inside the word go to the start of line + 1. This must happen before the length is
    // cut below.
    keepPositionsAfterMove(buffer, line, wordStart, line + 1, 0);
    // Only the length shrinks; the capacity stays.
    record->length = wordStart;
    // Example: "hello world" has wordStart 6, so offset 11 becomes offset 5 on line + 1. The word
    // sits at the front of that line in both branches, so the subtraction holds either way.
    if (offset >= wordStart) {
        // The insertion point lay in the moved word: the location goes along.
        offset = static_cast<std::uint16_t>(offset - wordStart);
        record = next;
        // `record` now names the lower line, so the line that lost the word is reached through
        // prev and fully trimmed.
        Record* left = next->prev();
        setLocation(next, line + 1, offset);
        trimLine(buffer, left, line, 0);
    } else {
        // Spaces before the insertion point are kept so that the pending character lands after
        // them.
        trimLine(buffer, record, line, offset);
    }
    buffer.flags |= TextBuffer::kModified;
    // Two lines changed, so the redraw starts at `line`.
    hooks().linesChanged(buffer, line);
}

}  // namespace

kov::Status ensureRoom(Record*& record, std::size_t extra) {
    // `record` may be the editing location itself, which the replacement
    // below rewrites: work on a copy of the pointer.
    Record* old = record;
    // Example: length 78 with 3 extra needs 81.
    const std::size_t needed = std::size_t{old->length} + extra;
    // The check comes before anything changes, so a refusal leaves the record as it was.
    if (needed > kMaxRecordLength) return status::kRecordTooLong;
    if (needed <= old->capacity) return kov::kSuccess;
    // The new record is linked by taking over the old one's links and pointing both neighbours at
    // it.
    Record* larger = allocRecord(needed);
    larger->nextRef = old->nextRef;
    larger->prevRef = old->prevRef;
    larger->length = old->length;
    std::memcpy(larger->text(), old->text(), old->length);
    if (Record* prev = larger->prev()) prev->nextRef = refOf(larger);
    if (Record* next = larger->next()) next->prevRef = refOf(larger);
    // Buffer tops, bottoms, saved records and the location are redirected before the old record is
    // freed, so none of them is left pointing at it.
    replaceRecordEverywhere(old, larger);
    // The old record's links are cleared so that freeRecord gets an unlinked record.
    old->nextRef = old->prevRef = 0;
    freeRecord(old);
    record = larger;
    return kov::kSuccess;
}

kov::Status insertText(std::string_view text, std::uint16_t offset, bool wrap, Record*& record) {
    // An offset past the end means append.
    offset = std::min(offset, record->length);
    const std::uint16_t column = editSettings().wrapColumn;
    // Wrapping applies only to the current record when the result would pass the column. Other
    // records and short lines take the plain path.
    if (wrap && column != 0 && isCurrentRecord(record) && record->length + text.size() > column) {
        // Refused before the first character when the text could not fit
        // even without wrapping, so that a refusal changes nothing.
        if (record->length + text.size() > kMaxRecordLength) return status::kRecordTooLong;
        // insertCharWrapped may move `record` and `offset` to the lower line. The ++ then places
        // the next character after the one just inserted.
        for (char ch : text) {
            if (kov::Status st = insertCharWrapped(ch, offset, record); st != kov::kSuccess) return st;
            ++offset;
        }
        return kov::kSuccess;
    }
    // `record` may now be a different, larger record.
    if (kov::Status st = ensureRoom(record, text.size()); st != kov::kSuccess) return st;
    rawInsert(record, offset, text);
    if (isCurrentRecord(record)) {
        TextBuffer& buffer = *location().buffer;
        // Positions at or after `offset` on the current line shift right by the inserted length.
        keepPositionsAfterInsert(buffer, buffer.currentLine, offset, 0, static_cast<std::uint16_t>(text.size()));
        currentLineChanged(record, offset);
    }
    return kov::kSuccess;
}

void deleteText(Record* record, std::size_t count, std::uint16_t offset) {
    offset = std::min(offset, record->length);
    // Example: length 10, offset 8, count 5 gives count 2.
    count = std::min<std::size_t>(count, record->length - offset);
    if (count == 0) return;
    rawDelete(record, count, offset);
    if (isCurrentRecord(record)) {
        TextBuffer& buffer = *location().buffer;
        // Positions inside the deleted range collapse to `offset`; those after it shift left by
        // count.
        keepPositionsAfterDelete(buffer, buffer.currentLine, offset, buffer.currentLine,
                                 static_cast<std::uint16_t>(offset + count));
        currentLineChanged(record, offset);
    }
}

void trimTrailingBlanks(Record* record, std::uint16_t keep) {
    std::uint16_t end = record->length;
    while (end > keep && record->text()[end - 1] == ' ') --end;
    // It goes through deleteText, so the current record's positions, flag and redraw follow.
    // trimLine, by contrast, takes the line number from its caller.
    if (end != record->length) deleteText(record, record->length - end, end);
}

kov::Status insertCharWrapped(char ch, std::uint16_t& offset, Record*& record) {
    TextBuffer* buffer = location().buffer;
    const std::uint16_t column = editSettings().wrapColumn;
    // A full line is refused before any trim or wrap.
    if (record->length >= kMaxRecordLength) return status::kRecordTooLong;
    if (buffer == nullptr || column == 0 || !isCurrentRecord(record)) {
        return insertText(std::string_view(&ch, 1), offset, false, record);
    }
    offset = std::min(offset, record->length);
    // Trailing spaces past the insertion point are dropped first so they do not count toward the
    // column.
    trimTrailingBlanks(record, offset);
    // A space typed at the end of the line never wraps. Any other character wraps once the line
    // has reached the column.
    if ((ch != ' ' || offset < record->length) && record->length >= column) {
        const std::uint16_t wordStart = tailWordStart(record);
        // wordStart 0 cannot occur from tailWordStart. wordStart equal to length means there is no
        // space or the line ends in one, so a single word longer than the column stays.
        if (wordStart > 0 && wordStart < record->length) {
            wrapTailWord(*buffer, record, buffer->currentLine, offset, wordStart);
        }
    }
    // `record` and `offset` may now point into the lower line that the word moved to.
    return insertText(std::string_view(&ch, 1), offset, false, record);
}

kov::Status replaceText(std::size_t oldCount, std::string_view text) {
    EditingLocation& here = location();
    if (here.buffer == nullptr) return status::kInternalConfusion;
    // This is a reference, so a record replaced during the insertion is seen here through the
    // location.
    Record*& record = here.record;
    const std::uint16_t offset = here.offset;
    // Only characters up to the end of the line can be replaced.
    oldCount = std::min<std::size_t>(oldCount, record->length - offset);
    // The length check comes before the overwrite, so a refusal changes nothing.
    if (record->length - oldCount + text.size() > kMaxRecordLength) return status::kRecordTooLong;
    const std::size_t common = std::min(oldCount, text.size());
    // Example: oldCount 3 with "abcde" overwrites 3 bytes and inserts "de" after them. oldCount 5
    // with "ab" overwrites 2 bytes and deletes 3.
    std::memcpy(record->text() + offset, text.data(), common);
    const auto afterCommon = static_cast<std::uint16_t>(offset + common);
    if (text.size() > oldCount) {
        Record* target = record;
        insertText(text.substr(common), afterCommon, false, target);
    } else if (oldCount > text.size()) {
        deleteText(record, oldCount - text.size(), afterCommon);
    }
    // The redraw and modified flag start at `offset`, covering the overwritten part that the
    // insert or delete did not report.
    currentLineChanged(record, offset);
    return kov::kSuccess;
}

kov::Status splitRecord(TextBuffer& buffer, Record* record, LineNumber line, std::uint16_t offset, Record*& tail) {
    offset = std::min(offset, record->length);
    // The tail's capacity is sized to the moved text, which may be empty.
    tail = allocRecord(record->length - offset);
    rawInsert(tail, 0, std::string_view(record->text() + offset, record->length - offset));
    // The end-of-buffer flag moves only when this record is the last linked one.
    if (record->isEndFlagged() && record->nextRef == 0) {
        // The end line stays last: the flag goes with the new last record.
        record->flags &= ~Record::kEndOfBuffer;
        tail->flags |= Record::kEndOfBuffer;
    }
    record->length = offset;
    linkChainAfter(buffer, record, tail, tail, 1);
    // This is the same shift as an inserted line break at `offset`: positions after it move to the
    // next line.
    keepPositionsAfterInsert(buffer, line, offset, 1, 0);
    BufferPlace place = placeOf(buffer);
    if (place.record == record && place.offset > offset) {
        place.record = tail;
        place.offset = static_cast<std::uint16_t>(place.offset - offset);
        place.line = line + 1;
    } else if (place.line > line) {
        ++place.line;
    }
    buffer.flags |= TextBuffer::kModified;
    hooks().linesChanged(buffer, line);
    return kov::kSuccess;
}

kov::Status joinWithNext(TextBuffer& buffer, Record*& record, LineNumber line) {
    // nextRecord may read the next line from the input file.
    Record* next = nextRecord(buffer, record);
    if (next == nullptr) return kov::kSuccess;
    const std::uint16_t joinAt = record->length;
    // ensureRoom may replace `record`, and the caller's reference follows. A refusal comes before
    // any text moves.
    if (kov::Status st = ensureRoom(record, next->length); st != kov::kSuccess) return st;
    rawInsert(record, joinAt, next->view());
    // When the absorbed record was the last one, the joined record takes its end-of-buffer role.
    if (next->isEndFlagged() && next->nextRef == 0) record->flags |= Record::kEndOfBuffer;
    BufferPlace place = placeOf(buffer);
    if (place.record == next) {
        place.record = record;
        place.offset = static_cast<std::uint16_t>(place.offset + joinAt);
        place.line = line;
    } else if (place.line > line + 1) {
        --place.line;
    }
    // The removed line break spans from (line, joinAt) to (line + 1, 0), so the next line's
    // positions land after joinAt on the joined line.
    keepPositionsAfterDelete(buffer, line, joinAt, line + 1, 0);
    // The record is unlinked before it is freed so that the buffer's top, bottom and count stay
    // true.
    unlinkChain(buffer, next, next, 1);
    freeRecord(next);
    buffer.flags |= TextBuffer::kModified;
    hooks().linesChanged(buffer, line);
    return kov::kSuccess;
}

}  // namespace nib
