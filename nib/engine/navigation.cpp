#include "nib/engine/navigation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "nib/engine/editing_location.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/record_pool.h"

namespace nib {

namespace {

// The last line looked up, so that a walk line by line (drawing a window,
// going through a range) costs one step per line. Valid while no chain has
// changed except at its end.
struct LineFinger {
    TextBuffer* buffer = nullptr;
    Record* record = nullptr;
    LineNumber line = 0;
    // The chainGeneration() value at the time the finger was set; a later mismatch means the chain
    // changed, and the finger is ignored.
    std::uint64_t generation = 0;
};
LineFinger gFinger;

struct Start {
    Record* record;
    LineNumber line;
};

LineNumber distance(LineNumber from, LineNumber to) { return from > to ? from - to : to - from; }

Start nearestStart(TextBuffer& buffer, LineNumber line) {
    Start best{buffer.topRecord, 1};
    auto consider = [&](Record* record, LineNumber at) {
        if (record != nullptr && at >= 1 && distance(at, line) < distance(best.line, line)) best = {record, at};
    };
    consider(placeOf(buffer).record, buffer.currentLine);
    if (gFinger.buffer == &buffer && gFinger.generation == chainGeneration()) consider(gFinger.record, gFinger.line);
    consider(buffer.bottomRecord, buffer.lineCount);
    return best;
}

}  // namespace

Record* nextRecord(TextBuffer& buffer, Record* record) {
    if (Record* next = record->next()) return next;
    // Reading happens only past the bottom record and only while the input is open; anywhere else
    // a missing next record is the true end.
    if (!buffer.has(TextBuffer::kInputOpen) || buffer.inputFile == nullptr || record != buffer.bottomRecord) {
        return nullptr;
    }
    std::string_view text;
    if (!buffer.inputFile->readRecordView(text)) {
        buffer.flags &= ~TextBuffer::kInputOpen;
        hooks().refreshTitle(buffer);
        return nullptr;
    }
    // Longer input lines are cut to kMaxRecordLength so the length fits the 16-bit length field.
    text = text.substr(0, kMaxRecordLength);
    Record* read = allocRecord(text.size());
    std::memcpy(read->text(), text.data(), text.size());
    read->length = static_cast<std::uint16_t>(text.size());
    appendRecord(buffer, read);
    return read;
}

Record* prevRecord(Record* record) { return record->prev(); }

Record* recordAtLine(TextBuffer& buffer, LineNumber line) {
    if (line < 1) return nullptr;
    Start start = nearestStart(buffer, line);
    Record* record = start.record;
    LineNumber at = start.line;
    // Walking forward goes through nextRecord, so a lookup beyond the lines read so far reads
    // input until it reaches the line or the input ends.
    while (record != nullptr && at < line) {
        record = nextRecord(buffer, record);
        ++at;
    }
    // Used when the nearest start lies after the wanted line, for example the bottom record.
    while (record != nullptr && at > line) {
        record = record->prev();
        --at;
    }
    if (record == nullptr) return nullptr;
    // Only a successful lookup moves the finger, stamped with the current generation.
    gFinger = {&buffer, record, line, chainGeneration()};
    return record;
}

Record* recordAtLine(LineNumber line) {
    TextBuffer* buffer = location().buffer;
    return buffer != nullptr ? recordAtLine(*buffer, line) : nullptr;
}

LastRecord lastRecord(TextBuffer& buffer) {
    Record* record = buffer.bottomRecord;
    while (Record* next = nextRecord(buffer, record)) record = next;
    // lineCount is taken after the loop, once every remaining input record has been appended.
    return {record, buffer.lineCount};
}

bool appendEndRecord(TextBuffer& buffer, Record* record) {
    const EditSettings& settings = editSettings();
    // Inside a program or journal execution no end record is added, except at depth 1 of a journal
    // recovery.
    if (settings.executionDepth > 0 && !(settings.journalRecovery && settings.executionDepth == 1)) return false;
    // Only a non-empty record that is the bottom of the chain and has no next link gets an end
    // record after it.
    if (record->nextRef != 0 || record != buffer.bottomRecord || record->length == 0) return false;
    // While input remains, the bottom record is not the true last one.
    if (buffer.has(TextBuffer::kInputOpen)) return false;
    Record* end = allocRecord(80);
    end->flags = Record::kEndOfBuffer;
    appendRecord(buffer, end);
    // The new record takes a window row only while rows are still free.
    if (buffer.filledRows < buffer.windowLines) ++buffer.filledRows;
    return true;
}

CharacterWalk charactersForward(std::int64_t count) {
    CharacterWalk walk;
    EditingLocation& here = location();
    if (here.buffer == nullptr) return walk;
    TextBuffer& buffer = *here.buffer;
    walk.record = here.record;
    walk.line = buffer.currentLine;
    walk.offset = here.offset;
    std::int64_t remaining = std::max<std::int64_t>(count, 0);
    while (true) {
        // Characters left on this record after the current offset; stepping exactly to the
        // record's end stays on it.
        const std::int64_t available = walk.record->length - walk.offset;
        if (remaining <= available) {
            walk.offset = static_cast<std::uint16_t>(walk.offset + remaining);
            walk.characters += remaining;
            return walk;
        }
        walk.characters += available;
        remaining -= available;
        walk.offset = walk.record->length;
        // With "New line:" off the walk ends at the record's end even when part of the count
        // remains.
        if (!editSettings().newLine) return walk;
        Record* next = nextRecord(buffer, walk.record);
        // At the end of the buffer the walk may create the end-of-buffer record and step into it.
        if (next == nullptr && appendEndRecord(buffer, walk.record)) next = walk.record->next();
        if (next == nullptr) return walk;
        walk.record = next;
        ++walk.line;
        walk.offset = 0;
        ++walk.lineBreaks;
        // Crossing a line end costs one character. Example: from offset 2 of a 3-character line, a
        // count of 3 spends 1 on the rest of the line, 1 on the line end and 1 more, ending at
        // offset 1 of the next line.
        ++walk.characters;
        --remaining;
    }
}

CharacterWalk charactersBack(std::int64_t count) {
    CharacterWalk walk;
    EditingLocation& here = location();
    if (here.buffer == nullptr) return walk;
    walk.record = here.record;
    walk.line = here.buffer->currentLine;
    walk.offset = here.offset;
    std::int64_t remaining = std::max<std::int64_t>(count, 0);
    while (true) {
        // Going back, the offset itself is the number of characters available on this record.
        if (remaining <= walk.offset) {
            walk.offset = static_cast<std::uint16_t>(walk.offset - remaining);
            walk.characters += remaining;
            return walk;
        }
        walk.characters += walk.offset;
        remaining -= walk.offset;
        walk.offset = 0;
        Record* prev = walk.record->prev();
        // The walk stops at offset 0 when "New line:" is off or the first record is reached.
        if (!editSettings().newLine || prev == nullptr) return walk;
        walk.record = prev;
        --walk.line;
        walk.offset = prev->length;
        ++walk.lineBreaks;
        ++walk.characters;
        --remaining;
    }
}

std::int64_t countCharacters(LineNumber line1, std::uint16_t offset1, LineNumber line2, std::uint16_t offset2) {
    // The two ends may come in either order; they are swapped so the count is always taken
    // forward.
    if (line1 > line2 || (line1 == line2 && offset1 > offset2)) {
        std::swap(line1, line2);
        std::swap(offset1, offset2);
    }
    if (line1 == line2) return offset2 - offset1;
    TextBuffer* buffer = location().buffer;
    Record* record = buffer != nullptr ? recordAtLine(*buffer, line1) : nullptr;
    if (record == nullptr) return 0;
    // The first line counts from offset1 to its end, and 0 when offset1 lies past the record's
    // length.
    std::int64_t count = std::max(0, record->length - offset1);
    for (LineNumber line = line1 + 1; line <= line2; ++line) {
        record = nextRecord(*buffer, record);
        // If the buffer ends before line2, the characters counted so far are returned.
        if (record == nullptr) return count;
        count += 1 + (line == line2 ? std::min(offset2, record->length) : record->length);
    }
    return count;
}

}  // namespace nib
