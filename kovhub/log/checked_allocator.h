// The checked allocator: every block of the server's own dynamic memory is
// tagged and guarded, so that an overrun is reported when the block is freed
// and the Events page can show the bytes in use.
//
// How much it checks is chosen when the server is built
// (KOVHUB_ALLOCATOR_CHECKING, see CheckingLevel); tests may pick a level for
// an allocator of their own.
//
// A guarded block is laid out as
//   header: links to the previous and next block, tag (16 bytes), size,
//           serial number, 16 head guard bytes "H"
//   the caller's bytes
//   16 tail guard bytes "T"
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kov::hub {

class CheckedAllocator;

enum class CheckingLevel {
    Plain = 0,       // plain blocks; only the number of blocks is kept
    Guarded = 1,     // guarded blocks, each checked when it is freed
    EveryBlock = 2,  // guarded blocks, all of them checked at every allocation and free
};

// The level the server was built with.
CheckingLevel buildCheckingLevel();

// Frees a block through its allocator; the deleter of CheckedPtr.
struct CheckedFree {
    CheckedAllocator* allocator = nullptr;
    void operator()(void* block) const;
};

template <class T>
using CheckedPtr = std::unique_ptr<T, CheckedFree>;
using CheckedBlock = CheckedPtr<std::uint8_t[]>;

class CheckedAllocator {
public:
    // Where the diagnostic texts go; nothing in the server shows them.
    using DiagnosticSink = std::function<void(std::string_view)>;
    // The memory underneath; replaced in tests to see a refusal.
    struct SystemMemory {
        void* (*allocate)(std::size_t);
        void (*release)(void*);
    };

    static constexpr std::size_t kTagSize = 16;  // 15 characters and a NUL
    static constexpr std::size_t kGuardSize = 16;

    static void writeToStandardError(std::string_view text);
    static SystemMemory standardMemory();

    explicit CheckedAllocator(DiagnosticSink sink = writeToStandardError, SystemMemory system = standardMemory(),
                              CheckingLevel level = buildCheckingLevel());
    CheckedAllocator(const CheckedAllocator&) = delete;
    CheckedAllocator& operator=(const CheckedAllocator&) = delete;

    // nullptr (after "Insufficient free memory space is available.\n") when
    // the system refuses the memory.
    void* allocate(std::size_t size, std::string_view tag);
    void* allocateZeroed(std::size_t size, std::string_view tag);
    // Checks both guards, reports a bad byte with the block's tag, and frees
    // the block all the same. A null block is reported and otherwise ignored.
    void free(void* block);

    CheckedBlock allocateBlock(std::size_t size, std::string_view tag) { return own(allocate(size, tag)); }
    CheckedBlock allocateZeroedBlock(std::size_t size, std::string_view tag) { return own(allocateZeroed(size, tag)); }

    // "memfree: Freeing null memory block\n" can be switched off.
    void setReportNullFree(bool on);

    CheckingLevel level() const { return level_; }
    std::size_t blocksInUse() const;
    // Bytes are not counted by plain blocks: 0 at that level.
    std::size_t bytesInUse() const;
    std::size_t highestBytesInUse() const;
    // Checks the guards of every block in use, reporting each bad guard;
    // returns the number of bad guards (0 for plain blocks).
    std::size_t checkAllBlocks() const;

private:
    struct alignas(16) BlockHeader;

    CheckedBlock own(void* block) { return CheckedBlock(static_cast<std::uint8_t*>(block), CheckedFree{this}); }
    void* allocate(std::size_t size, std::string_view tag, bool zeroed);
    void* allocatePlain(std::size_t size, bool zeroed);
    void freePlain(void* block);
    // Every block's guards, under the lock; the messages are sent after it.
    std::size_t checkAllLocked(std::vector<std::string>& messages) const;
    void report(const std::vector<std::string>& messages) const;

    DiagnosticSink sink_;
    SystemMemory system_;
    const CheckingLevel level_;
    mutable std::mutex lock_;
    BlockHeader* first_ = nullptr;
    std::size_t blocks_ = 0;
    std::size_t bytes_ = 0;
    std::size_t highest_ = 0;
    std::uint64_t serial_ = 0;
    bool reportNullFree_ = true;
};

// The allocator that the server's code shares; it lives until the process
// ends, so threads still running at exit may go on using it.
CheckedAllocator& serverAllocator();

}  // namespace kov::hub
