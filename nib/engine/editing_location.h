// The process-wide editing location (current buffer, current record, offset),
// the paste buffer, and the settings of the command layer that the text
// operations consult.
#pragma once

#include <cstdint>

#include "nib/engine/text_buffer.h"

namespace nib {

struct EditingLocation {
    TextBuffer* buffer = nullptr;  // the current buffer; its currentLine is the record's line
    Record* record = nullptr;      // the current record
    std::uint16_t offset = 0;      // 0 = before the first character; ≤ record->length
};

// Settings owned by the command layer that change what the text operations do.
struct EditSettings {
    bool newLine = true;          // "New line:": character walks cross line ends
    std::uint16_t wrapColumn = 0; // word-wrap column, 0 = no wrap
    int executionDepth = 0;       // programs or journals being executed, nested
    bool journalRecovery = false; // the outermost execution is a journal recovery
};

EditingLocation& location();
EditSettings& editSettings();
// The paste buffer ("PASTE", or "P" without verbose names).
TextBuffer*& pasteBuffer();
// The primary buffer ("MAIN", or "A" without verbose names), which the buffer
// commands never delete.
TextBuffer*& primaryBuffer();

// The buffers every session starts with: the primary buffer (in the rotation
// set) and the paste buffer, named "MAIN" and "PASTE", or "A" and "P" when
// verbose names are off. The primary buffer becomes current at its first line,
// offset 0. Returns the primary buffer.
TextBuffer* createStartupBuffers(bool verboseNames);

// Makes `buffer` current at `record` (line `line`) and `offset`; the offset is
// held to the record's length. The previous current buffer keeps its
// location in its saved record and offset.
void switchToBuffer(TextBuffer* buffer);
// Moves the location within the current buffer.
void setLocation(Record* record, LineNumber line, std::uint16_t offset);

// Where a buffer's own editing location lives: the global location for the
// current buffer, its saved record and offset for any other; the line is the
// buffer's currentLine in both cases. Operations that add or remove lines
// keep it on its text through this.
struct BufferPlace {
    Record*& record;
    std::uint16_t& offset;
    LineNumber& line;
};
BufferPlace placeOf(TextBuffer& buffer);

// Forgets every buffer, marker, setting and record (the pool is emptied too).
// The editor never does this; each test and fuzz case starts from it.
void resetTextModel();

}  // namespace nib
