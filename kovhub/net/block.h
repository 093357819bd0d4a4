// Every block of memory that a frame or a buffer takes is asked for here, by
// size and tag ("request", "buf"), from the checked allocator the server was
// given, which counts and guards them all. A failed allocation gives an empty block; the
// caller then gives up its work (the connection ends).
//
// A connection keeps its large blocks for its next requests in a BlockCache:
// a stream of 1 MiB reads or writes then takes its memory once, instead of
// having it mapped and unmapped (and every page faulted in afresh) for each
// request. The cache gives its blocks back when the connection falls idle.
#pragma once

#include <array>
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

class BlockCache;

// What a block's memory goes back to when the block goes.
struct BlockRelease {
    hub::CheckedAllocator* memory = nullptr;  // set with every block it frees
    BlockCache* cache = nullptr;              // takes the block back for reuse when set
    std::size_t capacity = 0;                 // the bytes the block really has
    const char* tag = nullptr;
    void operator()(std::uint8_t* bytes) const;
};

class Block {
public:
    Block() = default;

    explicit operator bool() const { return static_cast<bool>(bytes_); }
    std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::span<std::uint8_t> span() const { return {bytes_.get(), size_}; }

private:
    friend Block allocateBlock(hub::CheckedAllocator& memory, std::size_t size, const char* tag, bool zeroed);
    friend class BlockCache;
    std::unique_ptr<std::uint8_t[], BlockRelease> bytes_;
    std::size_t size_ = 0;
};

// A block of `size` bytes (zeroed when asked), or an empty block when the
// memory cannot be had.
Block allocateBlock(hub::CheckedAllocator& memory, std::size_t size, const char* tag, bool zeroed = false);

// One connection's large blocks between its requests: one per tag, the one
// given back last. Used by the connection's thread alone; outlives every
// block it handed out.
class BlockCache {
public:
    // Smaller blocks come from the allocator's heap cheaply; larger ones are
    // given back to the system at once rather than held by an idle cache.
    static constexpr std::size_t kSmallest = 64 * 1024;
    static constexpr std::size_t kLargest = 4 * 1024 * 1024;

    explicit BlockCache(hub::CheckedAllocator& memory) : memory_(memory) {}
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;
    ~BlockCache() { release(); }

    // A block of `size` bytes (zeroed when asked): a kept one of that tag
    // when it is large enough, else a new one.
    Block take(std::size_t size, const char* tag, bool zeroed = false);
    // Gives every kept block back to the allocator.
    void release();
    bool holdsMemory() const;

private:
    friend struct BlockRelease;
    struct Kept {
        std::uint8_t* bytes = nullptr;
        std::size_t capacity = 0;
    };
    static std::size_t slotOf(const char* tag);
    void keep(std::uint8_t* bytes, std::size_t capacity, const char* tag);

    hub::CheckedAllocator& memory_;
    std::array<Kept, 2> kept_{};  // by tag: request, buffer
};

}  // namespace kov::net
