#include "nib/engine/record_pool.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>

#include "nib/engine/address_space.h"
#include "nib/engine/engine_hooks.h"

namespace nib {

std::byte* gRecordPoolBase = nullptr;

namespace {

constexpr std::size_t kChunkBytes = 5000;
// A request for a block this size or more goes to the system on its own.
constexpr std::size_t kOwnBlockFrom = 5001;
// A chunk with fewer bytes than this left is retired when a block does not fit.
constexpr std::size_t kRetireBelow = 131;
// Header (16) + 4 spare bytes.
constexpr std::size_t kBlockOverhead = 20;
// References count 4-byte units in 32 bits: at most 16 GiB of records.
constexpr std::size_t kLargestReservation = std::size_t{1} << 34;

constexpr std::size_t blockBytes(std::size_t capacity) {
    return (capacity + kBlockOverhead + 3) / 4 * 4;
}

struct Pool {
    AddressSpace space;
    std::size_t systemTop = 0;  // bytes of the range handed out so far
    std::byte* chunk = nullptr;
    std::size_t chunkRemaining = 0;
    Record* freeLists[kRecordClasses.size()] = {};
    std::size_t freeCounts[kRecordClasses.size()] = {};
    // Bit i set: free list i holds a record. Finding the first list that can
    // serve a class is then one instruction, not a walk over 40 lists.
    std::uint64_t listsHolding = 0;
};
static_assert(kRecordClasses.size() <= 64, "one bit per size class");

Pool& pool() {
    static Pool thePool;
    return thePool;
}

[[noreturn]] void outOfMemory() {
    hooks().outOfMemory();
    std::abort();  // the hook ends the editor; never go on without memory
}

// Takes `bytes` of fresh memory from the system part of the range.
std::byte* fromSystem(std::size_t bytes) {
    Pool& p = pool();
    if (p.space.base() == nullptr) {
        if (!p.space.reserve(kLargestReservation)) outOfMemory();
        gRecordPoolBase = p.space.base();
        p.systemTop = 16;  // reference 0 means "no record"
    }
    if (!p.space.commit(p.systemTop + bytes)) outOfMemory();
    std::byte* block = p.space.base() + p.systemTop;
    p.systemTop += bytes;
    return block;
}

void pushFree(Record* record) {
    Pool& p = pool();
    std::size_t index = kRecordClasses.size() - 1;
    while (index > 0 && record->capacity < kRecordClasses[index]) --index;
    record->nextRef = p.freeLists[index] == nullptr ? 0 : refOf(p.freeLists[index]);
    record->prevRef = 0;
    p.freeLists[index] = record;
    ++p.freeCounts[index];
    p.listsHolding |= std::uint64_t{1} << index;
}

Record* takeFree(std::size_t classIndex) {
    Pool& p = pool();
    const std::uint64_t candidates = p.listsHolding >> classIndex;
    if (candidates == 0) return nullptr;
    const std::size_t index = classIndex + static_cast<std::size_t>(std::countr_zero(candidates));
    Record* record = p.freeLists[index];
    p.freeLists[index] = record->next();
    --p.freeCounts[index];
    if (p.freeLists[index] == nullptr) p.listsHolding &= ~(std::uint64_t{1} << index);
    return record;
}

Record* carve(std::size_t classIndex) {
    Pool& p = pool();
    const std::size_t bytes = blockBytes(kRecordClasses[classIndex]);
    if (p.chunkRemaining < bytes) {
        if (bytes >= kOwnBlockFrom || p.chunkRemaining >= kRetireBelow) {
            return std::construct_at(reinterpret_cast<Record*>(fromSystem(bytes)));
        }
        if (p.chunkRemaining > 24) {
            // The tail of a retired chunk still holds a small record.
            Record* leftover = std::construct_at(reinterpret_cast<Record*>(p.chunk));
            leftover->capacity = static_cast<std::uint16_t>(p.chunkRemaining - kBlockOverhead);
            pushFree(leftover);
        }
        p.chunk = fromSystem(kChunkBytes);
        p.chunkRemaining = kChunkBytes;
    }
    Record* record = std::construct_at(reinterpret_cast<Record*>(p.chunk));
    p.chunk += bytes;
    p.chunkRemaining -= bytes;
    return record;
}

}  // namespace

std::size_t recordClassFor(std::size_t length) {
    return static_cast<std::size_t>(
        std::lower_bound(kRecordClasses.begin(), kRecordClasses.end(), length) - kRecordClasses.begin());
}

Record* allocRecord(std::size_t length) {
    const std::size_t classIndex = recordClassFor(length);
    if (classIndex == kRecordClasses.size()) return nullptr;
    Record* record = takeFree(classIndex);
    if (record == nullptr) record = carve(classIndex);
    *record = Record{};
    record->capacity = kRecordClasses[classIndex];
    return record;
}

void freeRecord(Record* record) {
    if (record != nullptr) pushFree(record);
}

void freeChain(Record* first) {
    while (first != nullptr) {
        Record* next = first->next();
        pushFree(first);
        first = next;
    }
}

RecordPoolState recordPoolState() {
    const Pool& p = pool();
    RecordPoolState state;
    state.systemBytes = p.systemTop == 0 ? 0 : p.systemTop - 16;
    state.chunkRemaining = p.chunkRemaining;
    std::copy(std::begin(p.freeCounts), std::end(p.freeCounts), std::begin(state.freeCounts));
    return state;
}

Record* freeListHead(std::size_t classIndex) {
    return classIndex < kRecordClasses.size() ? pool().freeLists[classIndex] : nullptr;
}

void resetRecordPool() {
    Pool& p = pool();
    p.space.discard();
    if (p.space.base() != nullptr) p.systemTop = 16;
    p.chunk = nullptr;
    p.chunkRemaining = 0;
    std::fill(std::begin(p.freeLists), std::end(p.freeLists), nullptr);
    std::fill(std::begin(p.freeCounts), std::end(p.freeCounts), 0);
    p.listsHolding = 0;
}

}  // namespace nib
