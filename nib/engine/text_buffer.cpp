/*
 * Keeps the global list of text buffers and the chains of line records each buffer owns. Buffers
 * are created, looked up and deleted here, and chains are linked, unlinked and cleared. Deleting a
 * buffer also clears every reference held in the reserved slots, the paste and primary buffers,
 * the editing location and the markers. A generation counter is bumped whenever existing records
 * are moved, replaced, unlinked or freed, and chainGeneration exposes it.
 */
#include "nib/engine/text_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "nib/engine/editing_location.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/kept_positions.h"
#include "nib/engine/record_pool.h"

namespace nib {

namespace {

// A new buffer's only line asks for 80 characters (class 82).
constexpr std::size_t kFirstRecordLength = 80;

// reserved holds the lazily made reserved buffers by index. confused is the one slot used for any
// index outside that range.
struct BufferList {
    TextBuffer* head = nullptr;
    TextBuffer* tail = nullptr;
    TextBuffer* reserved[kReservedBufferCount] = {};
    TextBuffer* confused = nullptr;
    std::uint64_t generation = 0;
};

// A function-local static, created on first use and shared by every function here.
BufferList& list() {
    static BufferList theList;
    return theList;
}

Record* newEndRecord() {
    Record* record = allocRecord(kFirstRecordLength);
    record->flags = Record::kEndOfBuffer;
    return record;
}

void resetLines(TextBuffer& buffer, Record* first) {
    buffer.topRecord = first;
    buffer.bottomRecord = first;
    buffer.savedRecord = first;
    buffer.savedOffset = 0;
    buffer.lineCount = 1;
    buffer.windowLines = buffer.windowLines < 1 ? 1 : buffer.windowLines;
    buffer.topLine = buffer.bottomLine = buffer.filledRows = buffer.cursorRow = 1;
    buffer.currentLine = 1;
    buffer.leftOffset = 0;
}

}  // namespace

TextBuffer* firstBuffer() { return list().head; }

// Returns the buffer's zero-based index in the list. A buffer not on the list yields the list's
// length.
std::size_t bufferPosition(const TextBuffer* buffer) {
    std::size_t position = 0;
    for (const TextBuffer* b = list().head; b != nullptr && b != buffer; b = b->next) ++position;
    return position;
}

TextBuffer* createBuffer(std::string_view name, bool inRotation) {
    TextBuffer* buffer = new (std::nothrow) TextBuffer;
    // Allocation failure is reported through the outOfMemory hook, and then the program aborts.
    if (buffer == nullptr) {
        hooks().outOfMemory();
        std::abort();
    }
    // Names longer than kBufferNameLength are truncated, and a NUL is always written after the
    // kept characters.
    const std::size_t kept = std::min(name.size(), kBufferNameLength);
    std::memcpy(buffer->name, name.data(), kept);
    buffer->name[kept] = '\0';
    if (inRotation) buffer->flags |= TextBuffer::kInRotation;
    Record* first = newEndRecord();
    resetLines(*buffer, first);

    BufferList& l = list();
    buffer->prev = l.tail;
    if (l.tail != nullptr) l.tail->next = buffer;
    else l.head = buffer;
    l.tail = buffer;
    hooks().rebuildBufferMenus();
    return buffer;
}

TextBuffer* findBuffer(std::string_view name) {
    // Stored names hold 30 characters and a NUL: a longer name matches none.
    if (name.size() > kBufferNameLength + 1) name = name.substr(0, kBufferNameLength + 1);
    for (TextBuffer* b = list().head; b != nullptr; b = b->next) {
        if (b->nameView() == name) return b;
    }
    return nullptr;
}

void deleteBuffer(TextBuffer* buffer) {
    // A null buffer is ignored.
    if (buffer == nullptr) return;
    BufferList& l = list();
    (buffer->prev != nullptr ? buffer->prev->next : l.head) = buffer->next;
    (buffer->next != nullptr ? buffer->next->prev : l.tail) = buffer->prev;
    // Every reference to the buffer is cleared before it is freed. This covers reserved slots, the
    // confused slot, the paste and primary buffers, the location and the markers.
    for (TextBuffer*& slot : l.reserved) {
        if (slot == buffer) slot = nullptr;
    }
    if (l.confused == buffer) l.confused = nullptr;
    if (pasteBuffer() == buffer) pasteBuffer() = nullptr;
    if (primaryBuffer() == buffer) primaryBuffer() = nullptr;
    if (location().buffer == buffer) location() = EditingLocation{};
    std::erase_if(markers(), [buffer](const Marker& m) { return m.buffer == buffer; });
    freeChain(buffer->topRecord);
    ++l.generation;
    delete buffer;
    hooks().rebuildBufferMenus();
}

TextBuffer* reservedBuffer(int index) {
    BufferList& l = list();
    const bool known = index >= 0 && index < kReservedBufferCount;
    // Any index outside 0 to kReservedBufferCount - 1 shares the single confused slot and its
    // name.
    TextBuffer*& slot = known ? l.reserved[index] : l.confused;
    if (slot == nullptr) {
        // Reserved buffers are created on first use and kept out of the rotation. The menus are
        // rebuilt both inside createBuffer and again after the prompt window is bound.
        slot = createBuffer(known ? kReservedBufferNames[index] : kConfusedBufferName, false);
        hooks().bindPromptWindow(*slot);
        hooks().rebuildBufferMenus();
    }
    return slot;
}

void anyModified(bool& unsaved, bool& modified) {
    unsaved = modified = false;
    for (const TextBuffer* b = list().head; b != nullptr; b = b->next) {
        // Reserved buffers never count. A modified buffer with no open output also sets unsaved.
        if (b->isReserved() || !b->has(TextBuffer::kModified)) continue;
        modified = true;
        if (!b->has(TextBuffer::kOutputOpen)) unsaved = true;
    }
}

// A null after inserts at the top, and a null record following it means the chain becomes the
// bottom. The caller supplies count. The generation only changes when existing records follow the
// new chain, so appending with appendRecord leaves it alone.
void linkChainAfter(TextBuffer& buffer, Record* after, Record* first, Record* last, LineNumber count) {
    Record* before = after != nullptr ? after->next() : buffer.topRecord;
    first->prevRef = refOf(after);
    last->nextRef = refOf(before);
    if (after != nullptr) after->nextRef = refOf(first);
    else buffer.topRecord = first;
    if (before != nullptr) before->prevRef = refOf(last);
    else buffer.bottomRecord = last;
    buffer.lineCount += count;
    if (before != nullptr) ++list().generation;
}

void linkChainBefore(TextBuffer& buffer, Record* before, Record* first, Record* last, LineNumber count) {
    // A null before means inserting after the last record, so the chain goes at the bottom.
    linkChainAfter(buffer, before != nullptr ? before->prev() : buffer.bottomRecord, first, last, count);
}

void appendRecord(TextBuffer& buffer, Record* record) {
    linkChainAfter(buffer, buffer.bottomRecord, record, record, 1);
}

// The caller gives count, which must match the records from first to last for lineCount to stay
// right. The removed ends are cut off from their neighbours, and the records are not freed.
void unlinkChain(TextBuffer& buffer, Record* first, Record* last, LineNumber count) {
    Record* before = first->prev();
    Record* after = last->next();
    if (before != nullptr) before->nextRef = refOf(after);
    else buffer.topRecord = after;
    if (after != nullptr) after->prevRef = refOf(before);
    else buffer.bottomRecord = before;
    first->prevRef = 0;
    last->nextRef = 0;
    buffer.lineCount -= count;
    ++list().generation;
}

LineNumber countChain(const Record* first) {
    LineNumber count = 0;
    for (; first != nullptr; first = first->next()) ++count;
    return count;
}

// Repoints the buffers' top, bottom and saved records, plus the location's record, from one record
// to its replacement. Markers hold only line and offset, so they are not touched.
void replaceRecordEverywhere(Record* from, Record* to) {
    for (TextBuffer* b = list().head; b != nullptr; b = b->next) {
        if (b->topRecord == from) b->topRecord = to;
        if (b->bottomRecord == from) b->bottomRecord = to;
        if (b->savedRecord == from) b->savedRecord = to;
    }
    if (location().record == from) location().record = to;
    ++list().generation;
}

std::uint64_t chainGeneration() { return list().generation; }

// Frees every record and starts over with one fresh end-of-buffer line. Markers and selection are
// dropped, and a location in this buffer moves to offset 0 of the new line.
void clearBuffer(TextBuffer& buffer) {
    freeChain(buffer.topRecord);
    Record* first = newEndRecord();
    resetLines(buffer, first);
    std::erase_if(markers(), [&buffer](const Marker& m) { return m.buffer == &buffer; });
    buffer.selectLine = 0;
    buffer.selectOffset = 0;
    if (location().buffer == &buffer) {
        location().record = first;
        location().offset = 0;
    }
    ++list().generation;
}

}  // namespace nib
