#include <gtest/gtest.h>

#include "nib/engine/record_pool.h"
#include "nib/engine/tests/text_model_fixture.h"
#include "nib/engine/text_operations.h"
#include "nib/engine/editor_status.h"

namespace nib::testing {
namespace {

using RecordPoolTest = TextModelTest;

std::size_t classIndexOf(std::uint16_t capacity) { return recordClassFor(capacity); }

TEST_F(RecordPoolTest, RequestsGetTheSmallestClassThatHoldsThem) {
    struct Case { std::size_t request; std::uint16_t capacity; };
    const Case cases[] = {
        {0, 2},          // an empty line still gets the smallest class
        {2, 2},
        {3, 7},
        {76, 82},        // just past a class boundary
        {80, 82},        // a new buffer's first line
        {135, 302},      // the wide gap between 134 and 302
        {32762, 32762},  // the longest line
    };
    for (const Case& c : cases) {
        Record* r = allocRecord(c.request);
        ASSERT_NE(r, nullptr) << c.request;
        EXPECT_EQ(r->capacity, c.capacity) << c.request;
        EXPECT_EQ(r->length, 0);
        EXPECT_EQ(r->flags, 0u);
        EXPECT_EQ(r->next(), nullptr);
        EXPECT_EQ(r->prev(), nullptr);
    }
    EXPECT_EQ(allocRecord(32763), nullptr);  // above the largest class: refused
}

TEST_F(RecordPoolTest, FreedRecordsGoToTheLargestClassTheyFill) {
    Record* r75 = allocRecord(75);
    freeRecord(r75);
    EXPECT_EQ(freeListHead(classIndexOf(75)), r75);
    EXPECT_EQ(recordPoolState().freeCounts[classIndexOf(75)], 1u);
    // The next request of that class takes it back.
    EXPECT_EQ(allocRecord(73), r75);
    EXPECT_EQ(freeListHead(classIndexOf(75)), nullptr);
}

TEST_F(RecordPoolTest, ARecordFromALargerListIsRelabelled) {
    Record* big = allocRecord(134);
    freeRecord(big);
    Record* small = allocRecord(1);  // the 2 list is empty: the 134 record serves
    EXPECT_EQ(small, big);
    EXPECT_EQ(small->capacity, 2);
    freeRecord(small);
    EXPECT_EQ(freeListHead(classIndexOf(2)), small);
}

TEST_F(RecordPoolTest, AChunkLeftoverOf100BecomesACapacity80RecordOnThe75List) {
    // 175 blocks of 28 bytes (capacity 7) leave 100 of the 5000-byte chunk.
    for (int i = 0; i < 175; ++i) allocRecord(7);
    ASSERT_EQ(recordPoolState().chunkRemaining, 100u);
    Record* r82 = allocRecord(82);  // needs 104 bytes: the chunk is retired
    EXPECT_EQ(recordPoolState().chunkRemaining, 5000u - 104u);
    Record* leftover = freeListHead(classIndexOf(75));
    ASSERT_NE(leftover, nullptr);
    EXPECT_EQ(leftover->capacity, 80);
    EXPECT_NE(leftover, r82);
    Record* reused = allocRecord(75);
    EXPECT_EQ(reused, leftover);
    EXPECT_EQ(reused->capacity, 75);
}

TEST_F(RecordPoolTest, LargeBlocksComeOnTheirOwnAndTheChunkIsKept) {
    allocRecord(7);
    const std::size_t remaining = recordPoolState().chunkRemaining;
    const std::size_t before = recordPoolState().systemBytes;
    Record* big = allocRecord(6000);  // 6022 bytes: never from a chunk
    EXPECT_EQ(big->capacity, 6002);
    EXPECT_EQ(recordPoolState().chunkRemaining, remaining);
    EXPECT_EQ(recordPoolState().systemBytes, before + 6024);
    // A block that does not fit while 131 bytes or more are left also comes alone.
    for (int i = 0; i < 170; ++i) allocRecord(7);  // 4972 - 170*28 = 212 left
    ASSERT_EQ(recordPoolState().chunkRemaining, 212u);
    allocRecord(302);  // 324 bytes
    EXPECT_EQ(recordPoolState().chunkRemaining, 212u);
}

TEST_F(RecordPoolTest, MemoryIsNeverReturnedOnlyReused) {
    Record* a = allocRecord(40);
    const std::size_t used = recordPoolState().systemBytes;
    freeRecord(a);
    EXPECT_EQ(recordPoolState().systemBytes, used);
    EXPECT_EQ(allocRecord(40), a);
    EXPECT_EQ(recordPoolState().systemBytes, used);
}

TEST_F(RecordPoolTest, GrowingMovesTheLineAndItsNeighboursAndTopFollow) {
    TextBuffer* b = bufferWith("B", {"top", "middle", "bottom"});
    goTo(b, 1, 0);
    Record* top = b->topRecord;
    Record* second = top->next();
    ASSERT_EQ(top->capacity, 82);
    const std::string longText(100, 'x');
    Record* ref = top;
    ASSERT_EQ(insertText(longText, 3, false, ref), kov::kSuccess);
    EXPECT_NE(ref, top);
    EXPECT_EQ(ref->capacity, 122);
    EXPECT_EQ(b->topRecord, ref);
    EXPECT_EQ(location().record, ref);
    EXPECT_EQ(second->prev(), ref);
    EXPECT_EQ(ref->next(), second);
    EXPECT_EQ(ref->view(), "top" + longText);
    // Deleting never shrinks the capacity.
    deleteText(ref, 100, 0);
    EXPECT_EQ(ref->capacity, 122);
    EXPECT_EQ(ref->view(), std::string(3, 'x'));
}

}  // namespace
}  // namespace nib::testing
