/*
 * Carries out range copy, move and delete on the current buffer's linked records, and pastes a
 * whole buffer in at the editing location. Each public function first resolves its two ends
 * through findRange, which orders them and clamps the offsets. It then checks every line it will
 * lengthen against kMaxRecordLength before any record is edited. cutOut holds the removal shared
 * by move and delete: it joins the rest of the last line onto the first, frees or hands over the
 * whole lines between, and updates the location, the kept positions and the change hook. Copy and
 * paste build new record chains with newRecordWith and link each chain into the other buffer in
 * one call.
 */
#include "nib/engine/ranges.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "nib/engine/editing_location.h"
#include "nib/engine/editor_status.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/kept_positions.h"
#include "nib/engine/navigation.h"
#include "nib/engine/record_pool.h"
#include "nib/engine/text_operations.h"

namespace nib {

namespace {

// A range of the current buffer with both ends found and in order.
struct FoundRange {
    // The buffer that was current when the ends were looked up; cutOut edits this one.
    TextBuffer* buffer = nullptr;
    // The records at line1 and line2; they are the same record for a one-line range.
    Record* first = nullptr;
    Record* last = nullptr;
    LineNumber line1 = 0, line2 = 0;
    std::uint16_t offset1 = 0, offset2 = 0;
};

// Fills `range` only on success, so a failed lookup leaves the caller's range as it was. The
// record for line2 is looked up only when line1 was found.
kov::Status findRange(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2,
                      FoundRange& range) {
    TextBuffer* buffer = location().buffer;
    if (buffer == nullptr) return status::kInternalConfusion;
    // Swaps lines and offsets together, so (5, 3)..(2, 7) becomes (2, 7)..(5, 3) and each offset
    // stays with its own line.
    if (line1 > line2 || (line1 == line2 && offset1 > offset2)) {
        std::swap(line1, line2);
        std::swap(offset1, offset2);
    }
    Record* first = recordAtLine(*buffer, line1);
    Record* last = first != nullptr ? recordAtLine(*buffer, line2) : nullptr;
    if (last == nullptr) return status::kInternalConfusion;
    // Clamps each offset to its own line: offset 40 on a 10-byte line becomes 10, which is the
    // line end.
    range = {buffer, first, last, line1, line2, std::min(offset1, first->length), std::min(offset2, last->length)};
    return kov::kSuccess;
}

// The text always comes from an existing record, so its size is within the largest class.
Record* newRecordWith(std::string_view text) {
    Record* record = allocRecord(text.size());
    std::memcpy(record->text(), text.data(), text.size());
    record->length = static_cast<std::uint16_t>(text.size());
    return record;
}

// A view into the record, not a copy. On a one-line range over "hello world" with offsets 6..9 it
// gives "wor"; on a longer range it runs from offset1 to the end of the first line.
std::string_view firstPiece(const FoundRange& r) {
    const std::uint16_t end = r.line1 == r.line2 ? r.offset2 : r.first->length;
    return {r.first->text() + r.offset1, static_cast<std::size_t>(end - r.offset1)};
}

// Appends `text` to the target's last record. The length was checked.
void appendToLast(Record* last, std::string_view text) {
    // Returns before the copy or ensureRoom when there is nothing to append.
    if (text.empty()) return;
    const std::string copy(text);  // `text` may lie in a record that moves
    ensureRoom(last, copy.size());
    std::memcpy(last->text() + last->length, copy.data(), copy.size());
    last->length = static_cast<std::uint16_t>(last->length + copy.size());
}

// Removes the range from its buffer. Whole lines between the ends go to
// `keptLines` (as a chain first..last) when it is given, else are freed.
// The rest of the last line joins the front of the first; the lengths were
// checked by the caller.
void cutOut(FoundRange& r, Record** keptFirst, Record** keptLast) {
    TextBuffer& buffer = *r.buffer;
    // The number of line ends inside the range, which is also how far later lines move up.
    const LineNumber removed = r.line2 - r.line1;
    BufferPlace place = placeOf(buffer);
    if (removed == 0) {
        const std::uint16_t length = static_cast<std::uint16_t>(r.offset2 - r.offset1);
        // Shifts the tail left over the removed bytes. With "abcdef" and offsets 1..4, "ef" moves
        // to offset 1, the line becomes "aef" and its length goes from 6 to 3.
        std::memmove(r.first->text() + r.offset1, r.first->text() + r.offset2, r.first->length - r.offset2);
        r.first->length = static_cast<std::uint16_t>(r.first->length - length);
        if (place.record == r.first && place.offset > r.offset1) {
            // A location after the range moves back by the cut length; one inside it goes to
            // offset1. For the example above, offset 5 becomes 2 and offset 3 becomes 1.
            place.offset = place.offset > r.offset2 ? static_cast<std::uint16_t>(place.offset - length) : r.offset1;
        }
    } else {
        Record* middleFirst = r.first->next();
        Record* middleLast = r.last->prev();
        const bool endLine = r.last->isEndFlagged() && r.last->nextRef == 0;
        // The rest is copied out because the last record is freed before the text is written into
        // the first.
        const std::string rest(r.last->text() + r.offset2, r.last->length - r.offset2);
        // Where the location goes: inside the range → its start; on the
        // rest of the last line → along with that text.
        const bool placeInside = place.line > r.line1 && place.line <= r.line2;
        // The rest of the last line is the text after offset2.
        const bool placeOnRest = place.record == r.last && place.offset > r.offset2;
        // Only used when placeOnRest holds, so the location keeps its place within the text that
        // moves.
        const auto restOffset = static_cast<std::uint16_t>(place.offset - r.offset2);
        // Whole lines lie between the ends only when the range has two or more line ends; there
        // are removed - 1 of them.
        if (middleFirst != r.last) {
            unlinkChain(buffer, middleFirst, middleLast, removed - 1);
            if (keptFirst != nullptr) {
                *keptFirst = middleFirst;
                *keptLast = middleLast;
            } else {
                freeChain(middleFirst);
            }
        }
        // The last record is always freed and never kept: its tail is joined onto the first
        // record, and moveRange copied its head beforehand.
        unlinkChain(buffer, r.last, r.last, 1);
        freeRecord(r.last);
        // Setting the length to offset1 first drops the removed text, so the room asked for covers
        // only offset1 plus the rest.
        r.first->length = r.offset1;
        ensureRoom(r.first, rest.size());
        std::memcpy(r.first->text() + r.offset1, rest.data(), rest.size());
        r.first->length = static_cast<std::uint16_t>(r.offset1 + rest.size());
        if (endLine && r.first->nextRef == 0) r.first->flags |= Record::kEndOfBuffer;
        // For the range (2,4)..(4,3): a location at (4,8) is on the rest and goes to (2,9); one at
        // (3,x) goes to (2,4). A location at (6,0) is below the range, so it takes the next branch
        // and goes to (4,0) because two lines were removed.
        if (placeInside || (place.record == r.first && place.offset > r.offset1)) {
            place.record = r.first;
            place.line = r.line1;
            place.offset = placeOnRest ? static_cast<std::uint16_t>(r.offset1 + restOffset) : r.offset1;
        } else if (place.line > r.line2) {
            place.line -= removed;
        }
        // Callers that read r.last afterwards now get the single joined record.
        r.last = r.first;
    }
    // The buffer is reported changed from line1 downward, since every line below it has moved up.
    keepPositionsAfterDelete(buffer, r.line1, r.offset1, r.line2, r.offset2);
    buffer.flags |= TextBuffer::kModified;
    hooks().linesChanged(buffer, r.line1);
}

// The joined line is the text before offset1 plus the text after offset2 on the last line. An
// offset1 of 32000 with 1000 bytes left after offset2 makes 33000, which is more than the largest
// class, so the edit is refused. On a one-line range the sum never exceeds the line's own length.
bool joinTooLong(const FoundRange& r) {
    return std::size_t{r.offset1} + (r.last->length - r.offset2) > kMaxRecordLength;
}

}  // namespace

kov::Status copyRange(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2,
                      TextBuffer& target) {
    FoundRange r;
    if (kov::Status st = findRange(line1, offset1, line2, offset2, r); st != kov::kSuccess) return st;
    // Compares with the buffer found by findRange, which is the current buffer.
    if (&target == r.buffer) return status::kInvalidCutPaste;
    Record* last = lastRecord(target).record;
    const std::string_view first = firstPiece(r);
    // Only the joined last line can grow past the limit; every new line is copied from an existing
    // record.
    if (last->length + first.size() > kMaxRecordLength) return status::kRecordTooLong;
    appendToLast(last, first);
    // A one-line range only adds text to the target's last line, so no lines are linked in.
    if (r.line1 == r.line2) return kov::kSuccess;
    Record* chainFirst = nullptr;
    Record* chainLast = nullptr;
    LineNumber count = 0;
    // Walks from the line after the first up to r.last. The last line gives only its text before
    // offset2, so an offset2 of 0 gives an empty new line.
    for (Record* line = r.first->next(); line != nullptr; line = line->next()) {
        const bool isLast = line == r.last;
        Record* copy = newRecordWith(isLast ? std::string_view(line->text(), r.offset2) : line->view());
        // Links each copy into a private chain; the whole chain is attached to the target in one
        // step below.
        if (chainLast != nullptr) {
            chainLast->nextRef = refOf(copy);
            copy->prevRef = refOf(chainLast);
        } else {
            chainFirst = copy;
        }
        chainLast = copy;
        ++count;
        if (isLast) break;
    }
    linkChainAfter(target, target.bottomRecord, chainFirst, chainLast, count);
    // With N lines before the copy the target now has N + count, so the hook starts at line N, the
    // old last line that received the first piece.
    hooks().linesChanged(target, target.lineCount - count);
    return kov::kSuccess;
}

kov::Status moveRange(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2,
                      TextBuffer& target, bool clearTarget, bool setCurrent) {
    // Checked before any lookup, so nothing changes for this case.
    if (&target == location().buffer) return status::kDeleteAbortedUndelete;
    FoundRange r;
    if (kov::Status st = findRange(line1, offset1, line2, offset2, r); st != kov::kSuccess) return st;
    if (joinTooLong(r)) return status::kRecordTooLong;
    const std::string_view first = firstPiece(r);
    // With clearTarget the target is emptied first, so its current last line does not count.
    const std::size_t targetLength = clearTarget ? 0 : lastRecord(target).record->length;
    if (targetLength + first.size() > kMaxRecordLength) return status::kRecordTooLong;

    // Clears only after every check has passed, so a refused move leaves the target intact.
    if (clearTarget) clearBuffer(target);
    Record* last = target.bottomRecord;
    appendToLast(last, first);
    // Taken after the append and before new lines arrive, so the hook covers the line that
    // received the first piece.
    const LineNumber targetLine = target.lineCount;
    if (r.line1 != r.line2) {
        // Copied before cutOut, which frees r.last.
        Record* lastPiece = newRecordWith(std::string_view(r.last->text(), r.offset2));
        Record* middleFirst = nullptr;
        Record* middleLast = nullptr;
        // The whole lines between the ends move to the target as they are, not copied.
        cutOut(r, &middleFirst, &middleLast);
        if (middleFirst != nullptr) {
            // cutOut changes only r.last, so line1 and line2 still give the count of lines between
            // the ends.
            linkChainAfter(target, target.bottomRecord, middleFirst, middleLast, r.line2 - r.line1 - 1);
        }
        appendRecord(target, lastPiece);
        if (setCurrent) {
            const EditingLocation& here = location();
            // If cutOut already put the location on the joined record, its offset is kept;
            // otherwise it goes to offset1.
            setLocation(r.first, r.line1, here.record == r.first ? here.offset : r.offset1);
        }
    } else {
        // The piece was already appended to the target, so the range only has to leave this
        // buffer.
        cutOut(r, nullptr, nullptr);
    }
    target.flags |= TextBuffer::kReceivedCut;
    hooks().linesChanged(target, targetLine);
    return kov::kSuccess;
}

kov::Status deleteRange(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2) {
    FoundRange r;
    if (kov::Status st = findRange(line1, offset1, line2, offset2, r); st != kov::kSuccess) return st;
    // Refused before anything is removed, so the buffer is unchanged.
    if (joinTooLong(r)) return status::kRecordTooLong;
    cutOut(r, nullptr, nullptr);
    return kov::kSuccess;
}

kov::Status insertBufferAt(TextBuffer* source, bool setCurrent, PasteResult& result) {
    // Reset first, so a refused paste reports no lines and no piece.
    result = {};
    EditingLocation& here = location();
    if (source == nullptr || here.buffer == nullptr || source == here.buffer) return status::kInvalidCutPaste;
    TextBuffer& buffer = *here.buffer;
    const LastRecord sourceEnd = lastRecord(*source);
    // A three-line source gives two line ends, so two new lines go before the current record.
    const LineNumber lineBreaks = sourceEnd.lines - 1;
    Record* current = here.record;
    const std::uint16_t offset = here.offset;
    const LineNumber line = buffer.currentLine;
    const std::string_view lastText = sourceEnd.record->view();
    // Without a line end the paste is a plain insertion at the offset, and linesInserted stays 0.
    if (lineBreaks == 0) {
        if (kov::Status st = insertText(lastText, offset, false, here.record); st != kov::kSuccess) return st;
        result.lastPieceLength = static_cast<std::uint16_t>(lastText.size());
        return kov::kSuccess;
    }
    // Checks both lines that grow. With offset 10 and a 20-byte first source line, the first new
    // line is 30 bytes; the current record ends up as the last source line plus its own text after
    // the offset.
    if (std::size_t{offset} + source->topRecord->length > kMaxRecordLength ||
        lastText.size() + (current->length - offset) > kMaxRecordLength) {
        return status::kRecordTooLong;
    }
    // The first new line: the text before the offset, then the first source line.
    Record* firstNew = allocRecord(std::size_t{offset} + source->topRecord->length);
    std::memcpy(firstNew->text(), current->text(), offset);
    std::memcpy(firstNew->text() + offset, source->topRecord->text(), source->topRecord->length);
    firstNew->length = static_cast<std::uint16_t>(offset + source->topRecord->length);
    Record* chainLast = firstNew;
    // Copies the source lines between the first and the last; with two source lines the loop does
    // not run.
    for (Record* s = source->topRecord->next(); s != sourceEnd.record; s = s->next()) {
        Record* copy = newRecordWith(s->view());
        chainLast->nextRef = refOf(copy);
        copy->prevRef = refOf(chainLast);
        chainLast = copy;
    }
    linkChainBefore(buffer, current, firstNew, chainLast, lineBreaks);
    // The current record keeps the text after the offset behind the last piece.
    std::memmove(current->text(), current->text() + offset, current->length - offset);
    current->length = static_cast<std::uint16_t>(current->length - offset);
    // Copied out before ensureRoom changes the current record.
    const std::string last(lastText);
    Record*& currentRef = here.record;
    ensureRoom(currentRef, last.size());
    // Moves the remaining text right to make room, then puts the last piece in front: "xyz" with
    // the piece "ab" becomes "abxyz".
    std::memmove(currentRef->text() + last.size(), currentRef->text(), currentRef->length);
    std::memcpy(currentRef->text(), last.data(), last.size());
    currentRef->length = static_cast<std::uint16_t>(currentRef->length + last.size());

    // The positions are told of an insertion at (line, offset) with lineBreaks line ends whose
    // last piece is last.size() bytes long.
    keepPositionsAfterInsert(buffer, line, offset, lineBreaks, static_cast<std::uint16_t>(last.size()));
    if (setCurrent) {
        setLocation(firstNew, line, offset);
    } else {
        // Without setCurrent the location is at the start of the last piece, lineBreaks lines
        // below the old line.
        setLocation(currentRef, line + lineBreaks, 0);
    }
    buffer.flags |= TextBuffer::kModified;
    hooks().linesChanged(buffer, line);
    result.linesInserted = lineBreaks;
    result.lastPieceLength = static_cast<std::uint16_t>(last.size());
    return kov::kSuccess;
}

}  // namespace nib
