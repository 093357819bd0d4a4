/*
 * Keeps one process-wide editing state behind accessors that return references, so callers read
 * and assign the location, settings, paste buffer and primary buffer in place. switchToBuffer
 * stores the outgoing buffer's record and offset in that buffer, then takes up the incoming
 * buffer's saved place. placeOf reports that saved place for any buffer that is not current.
 * resetTextModel empties all of it, ending with the record pool.
 */
#include "nib/engine/editing_location.h"

#include <algorithm>

#include "nib/engine/kept_positions.h"
#include "nib/engine/record_pool.h"

namespace nib {

namespace {
struct EditingState {
    EditingLocation location;
    EditSettings settings;
    TextBuffer* paste = nullptr;
    TextBuffer* primary = nullptr;
};
EditingState& state() {
    static EditingState theState;
    return theState;
}
}  // namespace

EditingLocation& location() { return state().location; }
EditSettings& editSettings() { return state().settings; }
TextBuffer*& pasteBuffer() { return state().paste; }
TextBuffer*& primaryBuffer() { return state().primary; }

TextBuffer* createStartupBuffers(bool verboseNames) {
    TextBuffer* primary = createBuffer(verboseNames ? "MAIN" : "A", true);
    pasteBuffer() = createBuffer(verboseNames ? "PASTE" : "P", false);
    primaryBuffer() = primary;
    switchToBuffer(primary);
    // This comes after the switch because setLocation stores the line only in the current buffer.
    setLocation(primary->topRecord, 1, 0);
    return primary;
}

void switchToBuffer(TextBuffer* buffer) {
    EditingLocation& here = location();
    if (here.buffer == buffer) return;
    if (here.buffer != nullptr) {
        here.buffer->savedRecord = here.record;
        here.buffer->savedOffset = here.offset;
    }
    here.buffer = buffer;
    if (buffer == nullptr) {
        here.record = nullptr;
        here.offset = 0;
        return;
    }
    if (buffer->savedRecord == nullptr) {
        buffer->savedRecord = buffer->topRecord;
        buffer->currentLine = 1;
    }
    here.record = buffer->savedRecord;
    // The offset is clamped in case the record shrank meanwhile: a saved offset of 10 on a record
    // now 6 long gives 6.
    here.offset = std::min(buffer->savedOffset, here.record->length);
}

void setLocation(Record* record, LineNumber line, std::uint16_t offset) {
    EditingLocation& here = location();
    here.record = record;
    here.offset = std::min(offset, record->length);
    // The record must be non-null. With no current buffer, the line is not stored anywhere.
    if (here.buffer != nullptr) here.buffer->currentLine = line;
}

BufferPlace placeOf(TextBuffer& buffer) {
    EditingLocation& here = location();
    // For the current buffer these are references into the global location, so writing through the
    // place moves the live cursor.
    if (here.buffer == &buffer) return BufferPlace{here.record, here.offset, buffer.currentLine};
    return BufferPlace{buffer.savedRecord, buffer.savedOffset, buffer.currentLine};
}

void resetTextModel() {
    location() = EditingLocation{};
    // The pool is given back whole below, so the buffers' records do not go
    // to the free lists one by one first (a long file's millions of lines).
    for (TextBuffer* buffer = firstBuffer(); buffer != nullptr; buffer = buffer->next) {
        buffer->topRecord = buffer->bottomRecord = nullptr;
    }
    while (firstBuffer() != nullptr) deleteBuffer(firstBuffer());
    markers().clear();
    editSettings() = EditSettings{};
    pasteBuffer() = nullptr;
    primaryBuffer() = nullptr;
    // The pool goes last, once no buffer, marker or location refers to a record.
    resetRecordPool();
}

}  // namespace nib
