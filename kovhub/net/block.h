// Every block of memory that a frame or a buffer takes is asked for here, by
// size and tag ("request", "buf"), from the checked allocator the server was
// given, which counts and guards them all. A failed allocation gives an empty block; the
// caller then gives up its work (the connection ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace kov::hub {
class CheckedAllocator;
}

namespace kov::net {

namespace tag {
inline constexpr const char* kRequest = "request";
inline constexpr const char* kBuffer = "buf";
}  // namespace tag

class Block {
public:
    Block() = default;

    explicit operator bool() const { return static_cast<bool>(bytes_); }
    std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::span<std::uint8_t> span() const { return {bytes_.get(), size_}; }

private:
    friend Block allocateBlock(hub::CheckedAllocator& memory, std::size_t size, const char* tag, bool zeroed);
    struct Release {
        hub::CheckedAllocator* memory;  // set with every block it frees
        void operator()(std::uint8_t* bytes) const;
    };
    std::unique_ptr<std::uint8_t[], Release> bytes_;
    std::size_t size_ = 0;
};

// A block of `size` bytes (zeroed when asked), or an empty block when the
// memory cannot be had.
Block allocateBlock(hub::CheckedAllocator& memory, std::size_t size, const char* tag, bool zeroed = false);

}  // namespace kov::net
