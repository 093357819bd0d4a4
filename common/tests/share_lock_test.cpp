/*
 * Exercises two locking mechanisms: ShareTable, which grants Shared or Exclusive leases per
 * FileIdentity, and byte-range locks taken on descriptors through lockRange, unlockRange and
 * checkRangeFree. The ShareTable tests expect leases to conflict only on the same identity, to be
 * given back when destroyed or released, and never to overlap when four threads race for an
 * exclusive one. identityOf is expected to name the file rather than the open, so two opens with
 * different modes compare equal. RangeLockTest gives each test a fresh folder holding a 100-byte
 * file, and its tests expect range locks to conflict even between two descriptors of one process,
 * read-only opens to share, and bad descriptors or overflowing ranges to report errors.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/posix_io.h"
#include "common/range_lock.h"
#include "common/share_table.h"
#include "temp_folder.h"

namespace kov {
namespace {

using testing::TempFolder;

TEST(ShareTable, ExclusiveOpensConflictWithEveryOtherOpen) {
    ShareTable table;
    FileIdentity file{1, 42};
    FileIdentity other{1, 43};
    {
        auto first = table.acquire(file, ShareMode::Shared);
        auto second = table.acquire(file, ShareMode::Shared);
        ASSERT_TRUE(first && second);
        // A refused acquire yields an empty result, so two Shared holders block the Exclusive
        // request.
        EXPECT_FALSE(table.acquire(file, ShareMode::Exclusive));
        // The lease on the other file is a temporary that is destroyed at the end of this
        // statement, so it is held only long enough to prove there is no conflict.
        EXPECT_TRUE(table.acquire(other, ShareMode::Exclusive));  // another file is no conflict
        EXPECT_EQ(table.openCount(file), 2u);
    }
    // Leaving the block destroys both Shared leases; the expected count of zero shows destruction
    // gives them back.
    EXPECT_EQ(table.openCount(file), 0u);
    auto exclusive = table.acquire(file, ShareMode::Exclusive);
    ASSERT_TRUE(exclusive);
    EXPECT_FALSE(table.acquire(file, ShareMode::Shared));
    EXPECT_FALSE(table.acquire(file, ShareMode::Exclusive));
    // The moved-to lease takes over the hold, so destroying the emptied original must not free the
    // file.
    ShareTable::Lease moved = std::move(*exclusive);
    exclusive.reset();  // the moved-from lease gives nothing back
    EXPECT_FALSE(table.acquire(file, ShareMode::Shared));
    // An explicit release gives the hold back while the lease object still exists.
    moved.release();
    EXPECT_TRUE(table.acquire(file, ShareMode::Shared));
}

TEST(ShareTable, AtMostOneExclusiveHolderAcrossThreads) {
    ShareTable table;
    FileIdentity file{7, 7};
    std::atomic<int> holders{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                // Four threads each try 2000 times; the lease is destroyed at the end of the if
                // block, after holders is decremented.
                if (auto lease = table.acquire(file, ShareMode::Exclusive)) {
                    // fetch_add returns the previous count, so any non-zero value means another
                    // thread held an exclusive lease at the same moment.
                    if (holders.fetch_add(1) != 0) overlapped = true;
                    holders.fetch_sub(1);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(overlapped);
    // All threads are joined and every lease is destroyed, so nothing may remain counted.
    EXPECT_EQ(table.openCount(file), 0u);
}

TEST(ShareTable, IdentityIsTheFileNotTheOpen) {
    TempFolder tree;
    std::string path = tree.file("shared.dat");
    UniqueFd a(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    UniqueFd b(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(identityOf(a.get()) && identityOf(b.get()));
    // A read-only open and a read-write open of one path must give the same identity.
    EXPECT_EQ(*identityOf(a.get()), *identityOf(b.get()));
    EXPECT_FALSE(identityOf(-1));
}

class RangeLockTest : public ::testing::Test {
protected:
    UniqueFd openFile(int mode) { return UniqueFd(::open(path.c_str(), mode | O_CLOEXEC)); }
    TempFolder tree;
    // tree is declared before path, so the folder exists before file() runs; members are
    // initialised in declaration order.
    std::string path = tree.file("locked.dat", std::string(100, 'x'));
};

TEST_F(RangeLockTest, TwoOpensInOneProcessConflict) {
    UniqueFd first = openFile(O_RDWR);
    UniqueFd second = openFile(O_RDWR);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(lockRange(first.get(), 0, 10), FileErrorKind::None);
    // The second open asks for bytes 5 to 14, which overlap the first open's bytes 0 to 9.
    EXPECT_EQ(lockRange(second.get(), 5, 10), FileErrorKind::LockViolation);
    EXPECT_EQ(lockRange(second.get(), 10, 10), FileErrorKind::None);  // touching ranges do not overlap
    // Byte 9 lies inside the first open's lock, so even the check passed false reports a
    // violation.
    EXPECT_EQ(checkRangeFree(second.get(), 9, 1, false), FileErrorKind::LockViolation);
    EXPECT_EQ(checkRangeFree(first.get(), 0, 10, true), FileErrorKind::None);  // its own lock
    // A zero-length range conflicts with nothing, even inside the first open's locked bytes.
    EXPECT_EQ(lockRange(second.get(), 0, 0), FileErrorKind::None);  // a zero-length range locks nothing
    EXPECT_EQ(lockRange(first.get(), 50, 0), FileErrorKind::None);
    EXPECT_EQ(lockRange(second.get(), 30, 10), FileErrorKind::None);

    EXPECT_EQ(unlockRange(first.get(), 0, 10), FileErrorKind::None);
    EXPECT_EQ(lockRange(second.get(), 0, 10), FileErrorKind::None);
    // Closing the second open drops all of its locks, bytes 0 to 19 and 30 to 39, so the first
    // open can then lock bytes 0 to 39.
    second.reset();  // closing an open drops its locks
    EXPECT_EQ(lockRange(first.get(), 0, 40), FileErrorKind::None);
}

TEST_F(RangeLockTest, ReadOnlyOpensShareButMeetWriters) {
    UniqueFd reader1 = openFile(O_RDONLY);
    UniqueFd reader2 = openFile(O_RDONLY);
    UniqueFd writer = openFile(O_RDWR);
    EXPECT_EQ(lockRange(reader1.get(), 0, 10), FileErrorKind::None);
    EXPECT_EQ(lockRange(reader2.get(), 0, 10), FileErrorKind::None);
    // Read locks held by both readers block the writer even on a single byte.
    EXPECT_EQ(lockRange(writer.get(), 5, 1), FileErrorKind::LockViolation);
    // Passed true, the check counts the readers' locks and fails; passed false, it does not.
    EXPECT_EQ(checkRangeFree(writer.get(), 0, 1, true), FileErrorKind::LockViolation);
    EXPECT_EQ(checkRangeFree(writer.get(), 0, 1, false), FileErrorKind::None);
}

TEST_F(RangeLockTest, BadDescriptorsAndRanges) {
    UniqueFd file = openFile(O_RDWR);
    EXPECT_EQ(lockRange(-1, 0, 1), FileErrorKind::InvalidFile);
    // Offset plus length passes UINT64_MAX in both of these calls, and each is expected to report
    // Other.
    EXPECT_EQ(lockRange(file.get(), UINT64_MAX, 1), FileErrorKind::Other);
    EXPECT_EQ(lockRange(file.get(), 1, UINT64_MAX), FileErrorKind::Other);
}

}  // namespace
}  // namespace kov
