/*
 * Hands out memory through a pluggable system allocator and, depending on the level, wraps each
 * block in a header and tail guards. At the guarded levels, live blocks form a doubly linked list
 * headed by first_, with counts, bytes and a high-water mark, all under one mutex. Frees find the
 * header by stepping back from the caller's pointer, check the guards, unlink the block and
 * release it. Diagnostics are gathered into a vector under the lock and sent to the sink only
 * after the lock is dropped.
 */
#include "kovhub/log/checked_allocator.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// The build setting; the level in use unless the build says otherwise.
#ifndef KOVHUB_ALLOCATOR_CHECKING
#define KOVHUB_ALLOCATOR_CHECKING 1
#endif
// The level is fixed at build time and is only checked here to be a valid CheckingLevel.
static_assert(KOVHUB_ALLOCATOR_CHECKING >= 0 && KOVHUB_ALLOCATOR_CHECKING <= 2,
              "KOVHUB_ALLOCATOR_CHECKING is 0, 1 or 2");

namespace kov::hub {

CheckingLevel buildCheckingLevel() { return static_cast<CheckingLevel>(KOVHUB_ALLOCATOR_CHECKING); }

namespace {

constexpr char kNoMemory[] = "Insufficient free memory space is available.\n";
constexpr char kNullFree[] = "memfree: Freeing null memory block\n";

enum class Guard { Head, Tail };

// The address prints in uppercase hexadecimal. The tag is at most 15 characters, and anything past
// 96 bytes is cut off by snprintf.
std::string corruptionText(Guard guard, const void* address, const char* tag) {
    char text[96];
    std::snprintf(text, sizeof text, "\nMemory %s corruption at %" PRIXPTR ", %s\n", guard == Guard::Head ? "head" : "tail",
                  reinterpret_cast<std::uintptr_t>(address), tag);
    return text;
}

}  // namespace

// The 16-byte alignment, together with the static_assert in allocate, keeps the caller's bytes
// right after the header at max_align_t alignment.
struct alignas(16) CheckedAllocator::BlockHeader {
    BlockHeader* previous;
    BlockHeader* next;
    char tag[kTagSize];
    std::size_t size;
    std::uint64_t serial;
    char headGuard[kGuardSize];

    std::uint8_t* block() { return reinterpret_cast<std::uint8_t*>(this + 1); }
    // The tail guard starts directly after the caller's `size` bytes, so writing one byte past the
    // end changes tail[0]. It depends on `size` being set first.
    std::uint8_t* tailGuard() { return block() + size; }

    // The address of the first bad byte of a guard, or nullptr. The first
    // head byte may also be "h".
    const void* badByte(Guard guard) {
        if (guard == Guard::Head) {
            for (std::size_t i = 0; i < kGuardSize; ++i)
                if (headGuard[i] != 'H' && !(i == 0 && headGuard[i] == 'h')) return &headGuard[i];
            return nullptr;
        }
        std::uint8_t* tail = tailGuard();
        for (std::size_t i = 0; i < kGuardSize; ++i)
            if (tail[i] != 'T') return tail + i;
        return nullptr;
    }

    // Both guards' messages, if any; returns how many.
    std::size_t check(std::vector<std::string>& messages) {
        // Returns 0, 1 or 2, one message per bad guard.
        std::size_t bad = 0;
        for (Guard guard : {Guard::Head, Guard::Tail}) {
            if (const void* where = badByte(guard)) {
                messages.push_back(corruptionText(guard, where, tag));
                ++bad;
            }
        }
        return bad;
    }
};

// A CheckedPtr built with no allocator frees nothing.
void CheckedFree::operator()(void* block) const {
    if (allocator) allocator->free(block);
}

void CheckedAllocator::writeToStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

CheckedAllocator::SystemMemory CheckedAllocator::standardMemory() {
    return {[](std::size_t size) { return std::malloc(size); }, [](void* memory) { std::free(memory); }};
}

CheckedAllocator::CheckedAllocator(DiagnosticSink sink, SystemMemory system, CheckingLevel level)
    : sink_(std::move(sink)), system_(system), level_(level) {}

// Plain blocks carry no header, so only the block count moves, and bytes_ stays 0 at this level.
void* CheckedAllocator::allocatePlain(std::size_t size, bool zeroed) {
    void* memory = system_.allocate(size);
    if (!memory) {
        sink_(kNoMemory);
        return nullptr;
    }
    if (zeroed) std::memset(memory, 0, size);
    std::lock_guard lock(lock_);
    ++blocks_;
    return memory;
}

void CheckedAllocator::freePlain(void* block) {
    {
        std::lock_guard lock(lock_);
        --blocks_;
    }
    system_.release(block);
}

// It runs only after the lock is released, so the sink never runs while the allocator's mutex is
// held.
void CheckedAllocator::report(const std::vector<std::string>& messages) const {
    for (const std::string& message : messages) sink_(message);
}

void* CheckedAllocator::allocate(std::size_t size, std::string_view tag) { return allocate(size, tag, false); }

void* CheckedAllocator::allocateZeroed(std::size_t size, std::string_view tag) { return allocate(size, tag, true); }

void* CheckedAllocator::allocate(std::size_t size, std::string_view tag, bool zeroed) {
    // Plain level: no header or guards, and the block is not linked.
    if (level_ == CheckingLevel::Plain) return allocatePlain(size, zeroed);
    // The caller's bytes start right behind the header, aligned like any
    // allocation.
    static_assert(sizeof(BlockHeader) % alignof(std::max_align_t) == 0);
    constexpr std::size_t kOverhead = sizeof(BlockHeader) + kGuardSize;
    void* memory = nullptr;
    // Near SIZE_MAX, size + kOverhead would wrap to a small request. Such a size skips the
    // allocation and is reported as lack of memory.
    if (size <= std::numeric_limits<std::size_t>::max() - kOverhead) memory = system_.allocate(size + kOverhead);
    if (!memory) {
        sink_(kNoMemory);
        return nullptr;
    }

    auto* header = static_cast<BlockHeader*>(memory);
    header->previous = nullptr;
    // Zero-filling first and copying at most 15 bytes keeps the tag NUL-terminated. A 20-character
    // tag keeps its first 15.
    std::memset(header->tag, 0, kTagSize);
    std::memcpy(header->tag, tag.data(), std::min(tag.size(), kTagSize - 1));
    header->size = size;
    std::memset(header->headGuard, 'H', kGuardSize);
    // This needs header->size from two lines above, because tailGuard() is computed from it.
    std::memset(header->tailGuard(), 'T', kGuardSize);
    if (zeroed) std::memset(header->block(), 0, size);

    std::vector<std::string> messages;
    {
        std::lock_guard lock(lock_);
        // At EveryBlock, the blocks already in use are checked before the new one is linked.
        if (level_ == CheckingLevel::EveryBlock) checkAllLocked(messages);
        header->serial = ++serial_;
        // The new block is pushed at the front of the list, and the serial numbers count every
        // guarded allocation.
        header->next = first_;
        if (first_) first_->previous = header;
        first_ = header;
        ++blocks_;
        bytes_ += size;
        // highest_ is the peak of bytes_ and never goes down.
        highest_ = std::max(highest_, bytes_);
    }
    report(messages);
    return header->block();
}

void CheckedAllocator::free(void* block) {
    // The null-free report comes before the level test, so it happens at every level.
    if (!block) {
        bool wanted;
        {
            std::lock_guard lock(lock_);
            wanted = reportNullFree_;
        }
        if (wanted) sink_(kNullFree);
        return;
    }
    if (level_ == CheckingLevel::Plain) return freePlain(block);
    // The header sits just before the caller's pointer, so the block must come from this
    // allocator's guarded allocate.
    auto* header = reinterpret_cast<BlockHeader*>(static_cast<std::uint8_t*>(block) - sizeof(BlockHeader));
    std::vector<std::string> messages;
    {
        std::lock_guard lock(lock_);
        // The block is still linked, so the full walk checks it along with the others.
        if (level_ == CheckingLevel::EveryBlock)
            checkAllLocked(messages);  // this block among them
        else
            header->check(messages);
        bytes_ -= header->size;
        --blocks_;
        // A block with no previous is the list head, so first_ moves to its successor.
        if (header->previous) header->previous->next = header->next;
        else first_ = header->next;
        if (header->next) header->next->previous = header->previous;
        // The head guard is overwritten with 'X', which badByte never accepts.
        std::memset(header->headGuard, 'X', kGuardSize);
    }
    // The release and the report both happen outside the lock.
    system_.release(header);
    report(messages);
}

void CheckedAllocator::setReportNullFree(bool on) {
    std::lock_guard lock(lock_);
    reportNullFree_ = on;
}

std::size_t CheckedAllocator::blocksInUse() const {
    std::lock_guard lock(lock_);
    return blocks_;
}

std::size_t CheckedAllocator::bytesInUse() const {
    std::lock_guard lock(lock_);
    return bytes_;
}

std::size_t CheckedAllocator::highestBytesInUse() const {
    std::lock_guard lock(lock_);
    return highest_;
}

// The caller holds lock_. At the Plain level first_ stays null, so this returns 0.
std::size_t CheckedAllocator::checkAllLocked(std::vector<std::string>& messages) const {
    std::size_t bad = 0;
    for (BlockHeader* header = first_; header; header = header->next) bad += header->check(messages);
    return bad;
}

std::size_t CheckedAllocator::checkAllBlocks() const {
    std::vector<std::string> messages;
    std::size_t bad = 0;
    {
        std::lock_guard lock(lock_);
        bad = checkAllLocked(messages);
    }
    report(messages);
    return bad;
}

CheckedAllocator& serverAllocator() {
    // Never destroyed: connection threads end with the process, after the
    // static destructors.
    static CheckedAllocator* const allocator = new CheckedAllocator();
    return *allocator;
}

}  // namespace kov::hub
