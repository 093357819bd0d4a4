/*
 * Runs three logging threads against one EventLog while the main thread keeps changing its
 * configuration and reading its history. It then checks that the history never outgrew 300 lines,
 * that the observer saw the lines, and that the allocator holds one block per history line.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "kovhub/log/event_log.h"
#include "log_test_support.h"

namespace kov::hub {
namespace {

class CountingObserver : public EventObserver {
public:
    // Called from all logging threads at once, so the count is atomic; relaxed order is enough
    // because it is read only after the joins.
    void lineAdded(std::string_view, std::size_t) override { lines.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<int> lines{0};
};

// Connection threads log while the user-interface thread changes the
// settings, reads the history and switches file logging; run under
// ThreadSanitizer this shows the log needs no outside locking.
TEST(EventLogConcurrency, LoggingWhileSettingsChange) {
    testing::TemporaryDirectory directory;
    Configuration configuration;
    CheckedAllocator memory;
    EventLog log(configuration, directory.file(kEventLogFileName), memory);
    CountingObserver observer;
    log.watch(&observer);

    constexpr int kLoggers = 3;
    constexpr int kEventsEach = 400;
    std::atomic<int> loggersDone{0};
    std::vector<std::thread> loggers;
    for (int t = 0; t < kLoggers; ++t)
        loggers.emplace_back([&, t] {
            for (int i = 0; i < kEventsEach; ++i) {
                log.log(EventClass::Threads, "thread %d event %d", t, i);
                log.logAlways("Status %8.8X", 0x30010015u);
            }
            loggersDone.fetch_add(1);
        });

    std::size_t longest = 0;
    // At least 50 rounds, and more until every logger is done, so the settings keep changing for
    // as long as the loggers run.
    for (int round = 0; round < 50 || loggersDone.load() < kLoggers; ++round) {
        configuration.setStorageCapacity(round % 2 ? kMinStorageCapacity : 300);
        configuration.setEventClassMask(round % 3 ? 0xFFFFFFFF : 0);
        configuration.setFileLogging(round % 4 < 2);
        log.switchFileLogging();
        longest = std::max(longest, log.history().size());
        (void)memory.bytesInUse();
        std::this_thread::yield();
    }
    for (auto& thread : loggers) thread.join();

    EXPECT_LE(longest, 300u);
    // The bound allows one line per iteration rather than two, because the mask is 0 in some
    // rounds.
    EXPECT_GE(observer.lines.load(), kLoggers * kEventsEach);
    // The observer is declared after log and so is destroyed first, hence the detach.
    log.watch(nullptr);
    const auto history = log.history();
    EXPECT_LE(history.size(), 300u);
    EXPECT_EQ(memory.blocksInUse(), history.size());
    for (const std::string& line : history) EXPECT_EQ(line.substr(8, 2), "  ");
}

}  // namespace
}  // namespace kov::hub
