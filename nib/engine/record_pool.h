// The process-wide record pool: 40 size classes, one free list per class,
// records carved from 5000-byte chunks (large ones on their own). Memory is
// never given back to the system; freed records wait on their class's list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nib/engine/record.h"

namespace nib {

// Index of the smallest class whose capacity is at least `length`;
// kRecordClasses.size() when `length` exceeds the largest class.
std::size_t recordClassFor(std::size_t length);

// A record that holds at least `length` bytes: capacity = the smallest class
// capacity ≥ length, length 0, no links, no flags. Returns null for a length
// above kMaxRecordLength (callers refuse such edits beforehand with
// status::kRecordTooLong). When the system refuses memory the editor ends
// through EngineHooks::fatalError; this function then does not return.
Record* allocRecord(std::size_t length);

// Puts `record` on the free list of the largest class whose capacity does not
// exceed the record's capacity. The record must be unlinked from any chain.
void freeRecord(Record* record);
// Frees `first` and every record after it through `next`.
void freeChain(Record* first);

// What the pool holds, for tests, the fuzzer and the benchmark.
struct RecordPoolState {
    std::size_t systemBytes = 0;     // bytes obtained from the system
    std::size_t chunkRemaining = 0;  // bytes left in the current chunk
    std::size_t freeCounts[kRecordClasses.size()] = {};
};
RecordPoolState recordPoolState();
// The head of a class's free list (null when the list is empty).
Record* freeListHead(std::size_t classIndex);

// Forgets every record and gives the memory back. The editor never does
// this; tests and the fuzzer start each case from an empty pool with it.
void resetRecordPool();

}  // namespace nib
