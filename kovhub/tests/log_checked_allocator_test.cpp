/*
 * Tests CheckedAllocator through a fixture whose allocator takes memory that comes pre-filled with
 * 0xAA and sends its diagnostics into a locked list, which each test drains with takeMessages. The
 * tests follow blocks from allocation to free. They check the block, byte and highest-use counts,
 * damage to the guard bytes before and after a block (reported at free or by a full walk), the
 * checking levels, refused and overflowing sizes, owning CheckedBlock handles, and one allocator
 * shared by several threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kovhub/log/checked_allocator.h"

namespace kov::hub {
namespace {

// Memory that comes filled with 0xAA, so that zeroing shows.
CheckedAllocator::SystemMemory dirtyMemory() {
    // The fill happens only on a non-null result, so a failed malloc still reaches the allocator
    // as null.
    return {[](std::size_t size) {
                void* memory = std::malloc(size);
                if (memory) std::memset(memory, 0xAA, size);
                return memory;
            },
            [](void* memory) { std::free(memory); }};
}

// Supplies no memory at all; its release function fails the test if the allocator ever hands back
// a block it never received.
CheckedAllocator::SystemMemory refusingMemory() {
    return {[](std::size_t) -> void* { return nullptr; }, [](void*) { ADD_FAILURE() << "nothing to release"; }};
}

class CheckedAllocatorTest : public ::testing::Test {
protected:
    // Empties the list under the lock, so each check sees only what was reported since the
    // previous call.
    std::vector<std::string> takeMessages() {
        std::lock_guard lock(messagesLock);
        return std::exchange(messages, {});
    }
    // Builds the exact line the allocator is expected to report, with the address in uppercase
    // hex; the tests pass the address of the damaged byte.
    static std::string corruption(const char* where, const void* address, const char* tag) {
        char text[128];
        std::snprintf(text, sizeof text, "\nMemory %s corruption at %" PRIXPTR ", %s\n", where,
                      reinterpret_cast<std::uintptr_t>(address), tag);
        return text;
    }
    // The sink can be called from several threads at once (see ThreadsShareOneAllocator), hence
    // the lock around the list.
    CheckedAllocator::DiagnosticSink sink() {
        return [this](std::string_view text) {
            std::lock_guard lock(messagesLock);
            messages.emplace_back(text);
        };
    }

    std::mutex messagesLock;
    std::vector<std::string> messages;
    // Declared last, so it is destroyed first, while the list and mutex its sink writes to still
    // exist.
    CheckedAllocator memory{sink(), dirtyMemory()};
};

TEST_F(CheckedAllocatorTest, CountsBlocksBytesAndTheHighestUse) {
    void* a = memory.allocate(100, "request");
    void* b = memory.allocate(28, "buf");
    EXPECT_EQ(memory.blocksInUse(), 2u);
    // Worked: 100 + 28 gives 128 bytes; freeing the 100 and adding 10 gives 38, while the highest
    // use stays at the earlier 128.
    EXPECT_EQ(memory.bytesInUse(), 128u);
    memory.free(a);
    void* c = memory.allocate(10, "buf");
    EXPECT_EQ(memory.bytesInUse(), 38u);
    EXPECT_EQ(memory.highestBytesInUse(), 128u);
    memory.free(b);
    memory.free(c);
    EXPECT_EQ(memory.blocksInUse(), 0u);
    EXPECT_EQ(memory.bytesInUse(), 0u);
    EXPECT_EQ(memory.highestBytesInUse(), 128u);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(CheckedAllocatorTest, ZeroingVariantOnlyZeroes) {
    auto* plain = static_cast<std::uint8_t*>(memory.allocate(64, "plain"));
    auto* zeroed = static_cast<std::uint8_t*>(memory.allocateZeroed(64, "zeroed"));
    // The plain block still carries the 0xAA fill at both ends, showing allocate clears nothing.
    EXPECT_EQ(plain[0], 0xAA);
    EXPECT_EQ(plain[63], 0xAA);
    EXPECT_EQ(std::count(zeroed, zeroed + 64, 0), 64);
    // The caller's pointer keeps the strictest fundamental alignment even though the allocator
    // keeps data in front of it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plain) % alignof(std::max_align_t), 0u);
    memory.free(plain);
    memory.free(zeroed);
}

TEST_F(CheckedAllocatorTest, TailCorruptionNamesTheBlocksTag) {
    auto* block = static_cast<std::uint8_t*>(memory.allocate(10, "request"));
    // Index 10 of a 10-byte block is the first guard byte after it, and that address is what the
    // report must name.
    block[10] = 0;  // the byte after the end
    memory.free(block);
    EXPECT_EQ(takeMessages(), std::vector<std::string>{corruption("tail", block + 10, "request")});
    EXPECT_EQ(memory.bytesInUse(), 0u);  // the free went on
    EXPECT_EQ(memory.blocksInUse(), 0u);
}

TEST_F(CheckedAllocatorTest, HeadCorruptionAndTheLowerCaseFirstGuardByte) {
    auto* block = static_cast<std::uint8_t*>(memory.allocate(8, "a-tag-longer-than-15"));
    block[-1] = 'x';
    memory.free(block);
    // A tag longer than 15 characters appears in the report cut to its first 15 characters.
    EXPECT_EQ(takeMessages(), std::vector<std::string>{corruption("head", block - 1, "a-tag-longer-th")});

    auto* marked = static_cast<std::uint8_t*>(memory.allocate(8, "EVENT"));
    marked[-16] = 'h';  // the first guard byte may be "h"
    memory.free(marked);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(CheckedAllocatorTest, NullFreeIsReportedUnlessSwitchedOff) {
    memory.free(nullptr);
    // With the default setting, a null free is not ignored; it produces this fixed message.
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"memfree: Freeing null memory block\n"});
    memory.setReportNullFree(false);
    memory.free(nullptr);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(CheckedAllocatorTest, PlainBlocksKeepOnlyTheirCount) {
    // At the Plain level only the block count is kept: bytesInUse stays 0 and checkAllBlocks finds
    // nothing, while allocateZeroed still clears its memory.
    CheckedAllocator plain(sink(), dirtyMemory(), CheckingLevel::Plain);
    auto* block = static_cast<std::uint8_t*>(plain.allocate(100, "request"));
    auto* zeroed = static_cast<std::uint8_t*>(plain.allocateZeroed(8, "buf"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::count(zeroed, zeroed + 8, 0), 8);
    EXPECT_EQ(plain.blocksInUse(), 2u);
    EXPECT_EQ(plain.bytesInUse(), 0u);
    EXPECT_EQ(plain.checkAllBlocks(), 0u);
    plain.free(block);
    plain.free(zeroed);
    EXPECT_EQ(plain.blocksInUse(), 0u);
    EXPECT_TRUE(takeMessages().empty());
}

// Checking every block at every allocation and free reports a corrupted
// block long before it is freed itself, each time.
TEST_F(CheckedAllocatorTest, EveryBlockIsCheckedAtEveryAllocationAndFree) {
    CheckedAllocator everyBlock(sink(), dirtyMemory(), CheckingLevel::EveryBlock);
    auto* damaged = static_cast<std::uint8_t*>(everyBlock.allocate(10, "damaged"));
    void* other = everyBlock.allocate(4, "other");
    EXPECT_TRUE(takeMessages().empty());
    damaged[10] = 0;
    const std::string report = corruption("tail", damaged + 10, "damaged");
    // This allocation does not touch the damaged block, yet the walk over all blocks reports it.
    void* next = everyBlock.allocate(4, "next");
    EXPECT_EQ(takeMessages(), std::vector<std::string>{report});
    // Freeing an unrelated block reports the same damage again, since nothing has repaired it.
    everyBlock.free(other);
    EXPECT_EQ(takeMessages(), std::vector<std::string>{report});
    // Writing 'T' back restores what the tail check expects, so the later frees, the damaged
    // block's own included, report nothing.
    damaged[10] = 'T';
    everyBlock.free(next);
    everyBlock.free(damaged);
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_EQ(everyBlock.bytesInUse(), 0u);
}

TEST_F(CheckedAllocatorTest, RefusedMemoryGivesNoBlock) {
    CheckedAllocator refusing(sink(), refusingMemory());
    // Neither the plain nor the owning allocation may count a block when no memory is given, and
    // each adds one refusal line.
    EXPECT_EQ(refusing.allocate(16, "buf"), nullptr);
    EXPECT_EQ(refusing.allocateBlock(16, "buf"), nullptr);
    EXPECT_EQ(refusing.blocksInUse(), 0u);
    // A size the header and guards cannot be added to is refused as well.
    EXPECT_EQ(memory.allocate(std::numeric_limits<std::size_t>::max() - 10, "buf"), nullptr);
    const std::string refusal = "Insufficient free memory space is available.\n";
    // Three lines: two from the refusing allocator and one from the overflowing size, all through
    // the shared sink.
    EXPECT_EQ(takeMessages(), (std::vector<std::string>{refusal, refusal, refusal}));
    EXPECT_EQ(memory.bytesInUse(), 0u);
}

TEST_F(CheckedAllocatorTest, OwnedBlocksAreFreedOnce) {
    {
        CheckedBlock block = memory.allocateZeroedBlock(32, "reply");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(memory.bytesInUse(), 32u);
        // The move leaves the source handle empty. At the end of the scope only the moved-to
        // handle frees; an empty handle that freed null would add the null-free message.
        CheckedBlock moved = std::move(block);
    }
    EXPECT_EQ(memory.blocksInUse(), 0u);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(CheckedAllocatorTest, CheckAllWalksEveryBlockInUse) {
    auto* first = static_cast<std::uint8_t*>(memory.allocate(4, "first"));
    auto* middle = static_cast<std::uint8_t*>(memory.allocate(4, "middle"));
    auto* last = static_cast<std::uint8_t*>(memory.allocate(4, "last"));
    memory.free(middle);  // unlinked from between the others
    first[4] = 0;
    last[-1] = 0;
    // The two remaining blocks are damaged, one at the tail and one at the head, so the walk
    // returns 2; the report order is not fixed, hence the sort.
    EXPECT_EQ(memory.checkAllBlocks(), 2u);
    auto reported = takeMessages();
    std::sort(reported.begin(), reported.end());
    std::vector<std::string> expected = {corruption("tail", first + 4, "first"), corruption("head", last - 1, "last")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reported, expected);
    // 'T' and 'H' restore the guard bytes, so the frees report nothing and the final walk finds 0.
    first[4] = 'T';
    last[-1] = 'H';
    memory.free(first);
    memory.free(last);
    EXPECT_EQ(memory.checkAllBlocks(), 0u);
}

TEST_F(CheckedAllocatorTest, ThreadsShareOneAllocator) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            std::vector<CheckedBlock> held;
            for (int i = 0; i < 500; ++i) {
                // Sizes run from t to 49 + t. Each thread keeps at most 8 handles and drops the
                // oldest, so allocations and frees from all four threads interleave on the one
                // allocator.
                held.push_back(memory.allocateBlock(static_cast<std::size_t>(i % 50 + t), "thread"));
                if (held.size() > 8) held.erase(held.begin());
                (void)memory.bytesInUse();
            }
        });
    for (auto& thread : threads) thread.join();
    // After the joins each thread's vector of handles has been destroyed, so every count must be
    // back at 0.
    EXPECT_EQ(memory.blocksInUse(), 0u);
    EXPECT_EQ(memory.bytesInUse(), 0u);
    EXPECT_EQ(memory.checkAllBlocks(), 0u);
    EXPECT_TRUE(takeMessages().empty());
}

}  // namespace
}  // namespace kov::hub
