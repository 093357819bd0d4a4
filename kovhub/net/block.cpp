/*
 * Hands out blocks from the checked allocator. Each block's BlockRelease deleter frees it, or,
 * when the deleter names a cache, gives it to BlockCache::keep. take reuses the kept block of the
 * tag's slot when that block is large enough; otherwise it allocates a new block and marks it as
 * the cache's, so dropping it refills the slot. Each slot holds at most one block, because keep
 * frees the one it replaces.
 */
#include "kovhub/net/block.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "kovhub/log/checked_allocator.h"

namespace kov::net {

void BlockRelease::operator()(std::uint8_t* bytes) const {
    if (cache != nullptr)
        cache->keep(bytes, capacity, tag);
    else
        memory->free(bytes);
}

Block allocateBlock(hub::CheckedAllocator& memory, std::size_t size, const char* tag, bool zeroed) {
    Block block;
    // A zero-byte request still gets a block of its own so that "empty" means failure.
    std::size_t asked = size == 0 ? 1 : size;
    void* bytes = zeroed ? memory.allocateZeroed(asked, tag) : memory.allocate(asked, tag);
    if (bytes == nullptr) return block;
    block.bytes_ = std::unique_ptr<std::uint8_t[], BlockRelease>(static_cast<std::uint8_t*>(bytes),
                                                                     {&memory, nullptr, asked, tag});
    block.size_ = size;
    return block;
}

// This compares the tag's text, not its pointer, and every tag other than "request" shares slot 1.
std::size_t BlockCache::slotOf(const char* tag) { return std::string_view(tag) == tag::kRequest ? 0 : 1; }

Block BlockCache::take(std::size_t size, const char* tag, bool zeroed) {
    if (size < kSmallest || size > kLargest) return allocateBlock(memory_, size, tag, zeroed);
    Kept& kept = kept_[slotOf(tag)];
    Block block;
    // A kept 1 MiB block can serve a 200 KiB request, and its deleter keeps the full 1 MiB
    // capacity, so the block goes back to the slot whole.
    if (kept.bytes != nullptr && kept.capacity >= size) {
        if (zeroed) std::memset(kept.bytes, 0, size);
        block.bytes_ = std::unique_ptr<std::uint8_t[], BlockRelease>(std::exchange(kept.bytes, nullptr),
                                                                         {&memory_, this, kept.capacity, tag});
        block.size_ = size;
        return block;
    }
    block = allocateBlock(memory_, size, tag, zeroed);
    if (block) block.bytes_.get_deleter().cache = this;
    return block;
}

void BlockCache::keep(std::uint8_t* bytes, std::size_t capacity, const char* tag) {
    Kept& kept = kept_[slotOf(tag)];
    if (kept.bytes != nullptr) memory_.free(kept.bytes);
    kept = {bytes, capacity};
}

void BlockCache::release() {
    for (Kept& kept : kept_) {
        if (kept.bytes != nullptr) memory_.free(kept.bytes);
        kept = {};
    }
}

bool BlockCache::holdsMemory() const {
    for (const Kept& kept : kept_)
        if (kept.bytes != nullptr) return true;
    return false;
}

}  // namespace kov::net
