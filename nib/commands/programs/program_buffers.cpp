/*
 * Stores recorded key streams as the records of ordinary text buffers, kept in front of the
 * end-of-buffer line. setProgramText rebuilds a buffer from one stream, and appendProgramBytes
 * grows it during recording. programText joins the records with nothing between them, so record
 * boundaries carry no meaning.
 */
#include "nib/commands/programs/program_buffers.h"

#include <algorithm>
#include <cstring>

#include "nib/engine/record_pool.h"

namespace nib {

namespace {

// The last record before the end-of-buffer line, or null when there is none.
Record* lastTextRecord(const TextBuffer& buffer) {
    Record* last = buffer.bottomRecord;
    if (last != nullptr && last->isEndOfBuffer()) last = last->prev();
    return last;
}

// A new record holding `bytes`, linked before the end-of-buffer line.
void addRecord(TextBuffer& buffer, std::string_view bytes, std::size_t capacity) {
    // The capacity is at least kProgramRecordLength, so appendProgramBytes can later fill the
    // spare room. If the allocation fails, the bytes are dropped and nothing is linked.
    Record* record = allocRecord(std::max(bytes.size(), capacity));
    if (record == nullptr) return;
    std::memcpy(record->text(), bytes.data(), bytes.size());
    record->length = static_cast<std::uint16_t>(bytes.size());
    Record* end = buffer.bottomRecord;
    if (end != nullptr && end->isEndOfBuffer()) {
        linkChainBefore(buffer, end, record, record, 1);
    } else {
        appendRecord(buffer, record);
    }
}

}  // namespace

std::string programBufferName(unsigned char letter) {
    std::string name = "_P";
    // Space (0x20) and codes from 0x7F up take the hexadecimal form, so 0x20 gives "_P20" and 0xA5
    // gives "_PA5". Code 0x01 gives "_P^A".
    if (letter > 0x20 && letter < 0x7F) {
        name += static_cast<char>(letter);
    } else if (letter < 0x20) {
        name += {'^', static_cast<char>(letter + 0x40)};
    } else {
        constexpr char kHex[] = "0123456789ABCDEF";
        name += {kHex[letter >> 4], kHex[letter & 0xF]};
    }
    return name;
}

TextBuffer* programBuffer(std::string_view name, bool create) {
    TextBuffer* buffer = findBuffer(name);
    if (buffer == nullptr && create) buffer = createBuffer(name, false);
    return buffer;
}

std::string programText(const TextBuffer& buffer) {
    std::string text;
    for (const Record* r = buffer.topRecord; r != nullptr; r = r->next()) text += r->view();
    return text;
}

void setProgramText(TextBuffer& buffer, std::string_view stream) {
    clearBuffer(buffer);
    constexpr std::size_t kChunk = 80;
    // A 170-byte stream becomes records of 80, 80 and 10 bytes, and the last one has room for 40.
    // An empty stream leaves the buffer cleared.
    for (std::size_t from = 0; from < stream.size(); from += kChunk) {
        addRecord(buffer, stream.substr(from, kChunk), kProgramRecordLength);
    }
}

void appendProgramBytes(TextBuffer& buffer, std::string_view bytes) {
    Record* last = lastTextRecord(buffer);
    // The bytes are never split. If they do not all fit in the last record's spare room, a whole
    // new record takes them.
    if (last != nullptr && std::size_t{last->capacity} - last->length >= bytes.size()) {
        std::memcpy(last->text() + last->length, bytes.data(), bytes.size());
        last->length = static_cast<std::uint16_t>(last->length + bytes.size());
        return;
    }
    addRecord(buffer, bytes, kProgramRecordLength);
}

}  // namespace nib
