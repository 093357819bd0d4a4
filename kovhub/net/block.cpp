#include "kovhub/net/block.h"

#include <cstring>
#include <new>

namespace kov::net {

void Block::Release::operator()(std::uint8_t* bytes) const { ::operator delete(bytes); }

Block allocateBlock(std::size_t size, const char* /*tag*/, bool zeroed) {
    Block block;
    // A zero-byte request still gets a distinct block so that "empty" means failure.
    auto* bytes = static_cast<std::uint8_t*>(::operator new(size == 0 ? 1 : size, std::nothrow));
    if (bytes == nullptr) return block;
    if (zeroed) std::memset(bytes, 0, size);
    block.bytes_.reset(bytes);
    block.size_ = size;
    return block;
}

}  // namespace kov::net
