#include "kovhub/net/block.h"

#include "kovhub/log/checked_allocator.h"

namespace kov::net {

void Block::Release::operator()(std::uint8_t* bytes) const { memory->free(bytes); }

Block allocateBlock(hub::CheckedAllocator& memory, std::size_t size, const char* tag, bool zeroed) {
    Block block;
    // A zero-byte request still gets a block of its own so that "empty" means failure.
    std::size_t asked = size == 0 ? 1 : size;
    void* bytes = zeroed ? memory.allocateZeroed(asked, tag) : memory.allocate(asked, tag);
    if (bytes == nullptr) return block;
    block.bytes_ = std::unique_ptr<std::uint8_t[], Block::Release>(static_cast<std::uint8_t*>(bytes), {&memory});
    block.size_ = size;
    return block;
}

}  // namespace kov::net
