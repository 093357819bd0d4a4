#include "kovhub/net/block.h"

#include "kovhub/log/checked_allocator.h"

namespace kov::net {

void Block::Release::operator()(std::uint8_t* bytes) const { hub::serverAllocator().free(bytes); }

Block allocateBlock(std::size_t size, const char* tag, bool zeroed) {
    Block block;
    // A zero-byte request still gets a block of its own so that "empty" means failure.
    std::size_t asked = size == 0 ? 1 : size;
    hub::CheckedAllocator& memory = hub::serverAllocator();
    void* bytes = zeroed ? memory.allocateZeroed(asked, tag) : memory.allocate(asked, tag);
    if (bytes == nullptr) return block;
    block.bytes_.reset(static_cast<std::uint8_t*>(bytes));
    block.size_ = size;
    return block;
}

}  // namespace kov::net
