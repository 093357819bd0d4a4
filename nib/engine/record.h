// One line of text: a 16-byte header followed by `capacity` bytes of text,
// carved from the record pool. Links are 32-bit references into the pool, so
// a record costs its header, its size class and 4 spare bytes, rounded to 4.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nib {

// The capacities a record can have, ascending. A line grows into the next
// class that holds it and keeps its class when it shrinks.
inline constexpr std::array<std::uint16_t, 40> kRecordClasses = {
    2,    7,    12,   17,   22,   27,   32,   37,    42,    47,
    52,   62,   67,   72,   75,   82,   92,   102,   122,   134,
    302,  372,  452,  552,  602,  702,  902,  1002,  1502,  2002,
    2502, 3002, 4002, 6002, 7002, 8002, 10002, 15002, 20002, 32762,
};

// The longest line the editor holds.
inline constexpr std::uint16_t kMaxRecordLength = kRecordClasses.back();

// A reference to a record: its place in the pool in 4-byte units; 0 = none.
using RecordRef = std::uint32_t;

struct Record {
    // Record flag bit 1: the record was created as its buffer's end line.
    static constexpr std::uint32_t kEndOfBuffer = 2;

    RecordRef nextRef = 0;      // following line, 0 at the end of the chain
    RecordRef prevRef = 0;      // preceding line, 0 at the start of the chain
    std::uint16_t length = 0;   // bytes of text in use
    std::uint16_t capacity = 0; // bytes of text the record can hold
    std::uint32_t flags = 0;

    Record* next() const;
    Record* prev() const;
    RecordRef ref() const;

    char* text() { return reinterpret_cast<char*>(this + 1); }
    const char* text() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view view() const { return {text(), length}; }

    bool isEndFlagged() const { return (flags & kEndOfBuffer) != 0; }
    // The end-of-buffer line: flagged, last in its chain and empty. It is
    // shown but never written out.
    bool isEndOfBuffer() const { return isEndFlagged() && nextRef == 0 && length == 0; }
};
static_assert(sizeof(Record) == 16, "the record header is 16 bytes");

// Where the pool's memory starts; records resolve references against it.
// Set once by the pool and never moved.
extern std::byte* gRecordPoolBase;

inline Record* recordAt(RecordRef ref) {
    return ref == 0 ? nullptr : reinterpret_cast<Record*>(gRecordPoolBase + std::size_t{ref} * 4);
}
inline RecordRef refOf(const Record* record) {
    return record == nullptr
               ? 0
               : static_cast<RecordRef>((reinterpret_cast<const std::byte*>(record) - gRecordPoolBase) / 4);
}
inline Record* Record::next() const { return recordAt(nextRef); }
inline Record* Record::prev() const { return recordAt(prevRef); }
inline RecordRef Record::ref() const { return refOf(this); }

}  // namespace nib
