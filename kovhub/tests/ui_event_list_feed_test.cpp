/*
 * Tests how the Events page list keeps pace with the EventLog's bounded history. The log pushes
 * lines to an EventListFeed it watches, and the feed wakes the user-interface thread once per
 * batch. planEventListChange turns a batch's drop count and lines into rows to remove from the
 * list's start and the first line to append. applyBatch does the same to a vector, so the list can
 * be compared with log.history().
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "kovhub/ui/event_list_feed.h"
#include "log_test_support.h"

namespace kov::hub {
namespace {

// What the Events page does with a batch, on a plain list.
void applyBatch(std::vector<std::string>& list, const EventListBatch& batch) {
    EventListChange change = planEventListChange(list.size(), batch);
    // The oldest rows go first, then the batch's lines from firstNewLine on are appended.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(change.removeFromStart));
    list.insert(list.end(), batch.lines.begin() + static_cast<std::ptrdiff_t>(change.firstNewLine), batch.lines.end());
}

TEST(EventListChange, DropsComeFromTheListFirstThenFromTheNewLines) {
    struct Case {
        std::size_t rows, dropped, lines;
        std::size_t removeFromStart, firstNewLine;
    };
    // Drops are taken from the list's rows first, and the rest skip the batch's first lines: 5
    // rows, 7 drops and 3 lines remove all 5 rows and skip 2 lines, appending 1.
    const Case cases[] = {
        {5, 0, 2, 0, 0},  // the history still grows
        {5, 2, 2, 2, 0},  // a full history: as many drops as new lines
        {5, 7, 3, 5, 2},  // more drops than rows: the first new lines go unseen
        {0, 3, 3, 0, 3},  // everything new was dropped already
        {0, 9, 3, 0, 3},  // never past the batch's end
    };
    for (const Case& c : cases) {
        EventListChange change = planEventListChange(c.rows, {c.dropped, std::vector<std::string>(c.lines)});
        EXPECT_EQ(change.removeFromStart, c.removeFromStart) << c.rows << ' ' << c.dropped << ' ' << c.lines;
        EXPECT_EQ(change.firstNewLine, c.firstNewLine) << c.rows << ' ' << c.dropped << ' ' << c.lines;
    }
}

class EventListFeedTest : public ::testing::Test {
protected:
    EventListFeedTest() { configuration.setStorageCapacity(42); }

    Configuration configuration;
    EventLog log{configuration, "", serverAllocator(), [] { return TimeOfDay{}; }};
    std::atomic<int> wakes{0};
    // Declared after log, the feed is destroyed first, so each test detaches it with
    // watch(nullptr) before the end.
    EventListFeed feed{[this] { ++wakes; }};
};

TEST_F(EventListFeedTest, WakesOncePerBatch) {
    log.watch(&feed);
    log.logAlways("a");
    log.logAlways("b");
    // The second line joins the batch still waiting and wakes nobody.
    EXPECT_EQ(wakes, 1);
    EventListBatch batch = feed.take();
    EXPECT_EQ(batch.lines, (std::vector<std::string>{"00:00:00  a", "00:00:00  b"}));
    log.logAlways("c");
    EXPECT_EQ(wakes, 2);
    log.watch(nullptr);
}

TEST_F(EventListFeedTest, TheListMirrorsTheHistoryWhateverTheThreadsLog) {
    // watch returns the history at that moment, which becomes the list's starting rows.
    std::vector<std::string> list = log.watch(&feed);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i) log.logAlways("thread %d line %d", t, i);
        });
    // The user-interface thread takes batches while the others log.
    for (int i = 0; i < 20; ++i) applyBatch(list, feed.take());
    for (std::thread& thread : threads) thread.join();
    applyBatch(list, feed.take());
    EXPECT_EQ(list, log.history());
    log.watch(nullptr);
}

TEST_F(EventListFeedTest, AStuckListKeepsTheQueueBoundedAndStillEndsRight) {
    configuration.setStorageCapacity(kMaxStorageCapacity);
    std::vector<std::string> list = log.watch(&feed);
    // Three times the capacity is logged with no take. The batch stays within the capacity, and
    // its drop count covers the rest.
    for (int i = 0; i < 3 * kMaxStorageCapacity; ++i) log.logAlways("%d", i);
    EventListBatch batch = feed.take();
    EXPECT_LE(batch.lines.size(), static_cast<std::size_t>(kMaxStorageCapacity));
    applyBatch(list, batch);
    EXPECT_EQ(list, log.history());
    log.watch(nullptr);
}

}  // namespace
}  // namespace kov::hub
