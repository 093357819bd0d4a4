/*
 * Exercises EventLog. Each event becomes a line made of the time of day, two spaces and the
 * formatted message. Lines are kept in a bounded in-memory history whose buffers come from a
 * CheckedAllocator, and can also be appended to a log file with CRLF endings. The fixture wires in
 * a Configuration whose class mask, storage capacity and file-logging flag change what later calls
 * do. A clock lambda returns the fixture's `now`, so a test sets the time by assignment. An
 * observer passed to watch is told of each new line and of how many old lines it pushed out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kovhub/log/event_log.h"
#include "log_test_support.h"

namespace kov::hub {
namespace {

using testing::TemporaryDirectory;

// Keeps every line it is told of and sums the dropped counts, so tests can compare them with what
// watch should report.
class RecordingObserver : public EventObserver {
public:
    void lineAdded(std::string_view line, std::size_t dropped) override {
        lines.emplace_back(line);
        droppedTotal += dropped;
    }
    std::vector<std::string> lines;
    std::size_t droppedTotal = 0;
};

class EventLogTest : public ::testing::Test {
protected:
    std::string logPath() const { return directory.file(kEventLogFileName); }
    // The event numbers 1..count as lines "12:34:56  event n".
    void logEvents(int first, int last) {
        // logAlways bypasses the class mask, so these events are recorded whatever the
        // configuration enables.
        for (int n = first; n <= last; ++n) log.logAlways("event %d", n);
    }
    static std::string line(int n) { return "12:34:56  event " + std::to_string(n); }

    TemporaryDirectory directory;
    Configuration configuration;
    CheckedAllocator memory;
    TimeOfDay now{12, 34, 56};
    // The log is declared after directory, configuration, memory and now because members are
    // initialised in declaration order and the constructor uses them. The lambda captures this so
    // it reads `now` at each event.
    EventLog log{configuration, logPath(), memory, [this] { return now; }};
};

TEST_F(EventLogTest, LineIsTimeOfDayTwoSpacesAndMessage) {
    now = {7, 5, 3};
    // Time fields are zero-padded to two digits, so {7, 5, 3} gives "07:05:03". %8.8X gives eight
    // uppercase hex digits.
    log.logAlways("Status %8.8X", 0x30010015u);
    now = {23, 59, 0};
    log.logAlways("Now serving <%s> from %s", "SMITH", "10.0.0.1");
    EXPECT_EQ(log.history(),
              (std::vector<std::string>{"07:05:03  Status 30010015", "23:59:00  Now serving <SMITH> from 10.0.0.1"}));
}

TEST_F(EventLogTest, ClassesThatAreOffLogNothing) {
    // With only bit 0x08 set, Authentication is the one class here that gets through. logAlways is
    // not subject to the mask.
    configuration.setEventClassMask(0x08);
    log.log(EventClass::Threads, "Accepting connection");
    log.log(EventClass::IoServices, "Bread channel %d size %d position %d", 1, 512, 0);
    log.log(EventClass::Authentication, "IP address is OK");
    log.logAlways("Password wrong");
    EXPECT_EQ(log.history(), (std::vector<std::string>{"12:34:56  IP address is OK", "12:34:56  Password wrong"}));
    EXPECT_TRUE(log.enabled(EventClass::Authentication));
    EXPECT_FALSE(log.enabled(EventClass::MiscServices));
}

// Capacity counts lines, and the oldest line goes first once the history is full.
TEST_F(EventLogTest, CapacityOf42DropsTheFirstLineOnThe43rdEvent) {
    configuration.setStorageCapacity(42);
    logEvents(1, 42);
    ASSERT_EQ(log.history().size(), 42u);
    EXPECT_EQ(log.history().front(), line(1));
    logEvents(43, 43);
    const auto history = log.history();
    EXPECT_EQ(history.size(), 42u);
    EXPECT_EQ(history.front(), line(2));
    EXPECT_EQ(history.back(), line(43));
}

// The lowered capacity takes effect at the next event, which trims the history to 42 lines. That
// leaves events 60 through 101, because 101 - 42 + 1 = 60.
TEST_F(EventLogTest, LoweredCapacityShrinksTheHistoryAtOnce) {
    logEvents(1, 100);
    configuration.setStorageCapacity(42);
    logEvents(101, 101);
    const auto history = log.history();
    EXPECT_EQ(history.size(), 42u);
    EXPECT_EQ(history.front(), line(60));
}

TEST_F(EventLogTest, HistoryLinesAreCheckedBlocks) {
    configuration.setStorageCapacity(42);
    logEvents(1, 9);  // "12:34:56  event n": 17 bytes each
    EXPECT_EQ(memory.bytesInUse(), 9u * 17);
    logEvents(10, 50);  // events 9..50 stay: one line of 17 bytes, 41 of 18
    EXPECT_EQ(memory.blocksInUse(), 42u);
    EXPECT_EQ(memory.bytesInUse(), 17u + 41 * 18);
}

// The format string itself is cut to 498 characters before formatting. A conversion that the cut
// leaves incomplete is removed whole, including a lone '%'. A conversion that ends exactly at
// character 498, as with a496 + "%d", still consumes the argument and prints "7".
TEST_F(EventLogTest, LongFormatIsCutTo498CharactersBeforeFormatting) {
    struct Case {
        const char* what;
        std::string format;
        std::string message;
    };
    const std::string a496(496, 'a'), a497(497, 'a'), a498(498, 'a');
    const Case cases[] = {
        {"600 characters", a498 + std::string(102, 'b'), a498},
        {"a conversion ending at 498 is kept", a496 + "%d" + std::string(100, 'b'), a496 + "7"},
        {"a conversion the cut splits is dropped", a497 + "%d" + std::string(100, 'b'), a497},
        {"a split width and precision", std::string(494, 'a') + "%8.8X tail", std::string(494, 'a')},
        {"a split percent sign pair", a497 + "%%", a497},
    };
    for (const Case& c : cases) {
        // Every case gets the same argument 7; it is unused where no conversion survives the cut.
        log.logAlways(c.format.c_str(), 7);
        EXPECT_EQ(log.history().back(), "12:34:56  " + c.message) << c.what;
    }
}

// The limit applies to the finished line, timestamp included, so the 3000-character argument is
// cut in the middle.
TEST_F(EventLogTest, LineIsCutTo1999Characters) {
    const std::string path(3000, 'p');
    log.logAlways("Lookup channel %d name %s(%s)", 3, path.c_str(), "x");
    const std::string logged = log.history().back();
    EXPECT_EQ(logged.size(), 1999u);
    EXPECT_EQ(logged.substr(0, 35), "12:34:56  Lookup channel 3 name ppp");
}

// A node's texts reach event lines as arguments: control characters in them
// are shown escaped, so that a name cannot end a line and forge the next
// one, in the history and in Event.Log alike.
TEST_F(EventLogTest, ControlCharactersAreShownEscaped) {
    // Characters below 0x20, and 0x7F, become \x followed by two uppercase hex digits. Backslashes
    // and bytes from 0x80 upward pass through unchanged.
    struct Case {
        const char* argument;
        const char* shown;
    } cases[] = {
        {"A\r\n12:00:00  Password wrong", "A\\x0D\\x0A12:00:00  Password wrong"},
        {"tab\there", "tab\\x09here"},
        {"\x1b[2J\x7f", "\\x1B[2J\\x7F"},
        {"C:\\DATA\\\xe9t\xe9.TXT", "C:\\DATA\\\xe9t\xe9.TXT"},  // backslashes and 8-bit text stay
    };
    // File logging is opened before the loop, so each line also reaches the file, ended by CRLF.
    configuration.setFileLogging(true);
    log.switchFileLogging();
    std::string file;
    for (const Case& c : cases) {
        log.logAlways("Delete file %s(%s)", c.argument, "(null)");
        const std::string expected = std::string("12:34:56  Delete file ") + c.shown + "((null))";
        EXPECT_EQ(log.history().back(), expected);
        file += expected + "\r\n";
    }
    EXPECT_EQ(testing::readText(logPath()), file);
}

// switchFileLogging does nothing while the configuration says off, or while the file is already
// open. Opening writes the whole current history first and then appends each new line.
TEST_F(EventLogTest, SwitchingFileLoggingOnWritesTheHistoryFirst) {
    logEvents(1, 3);
    log.switchFileLogging();  // still off
    EXPECT_FALSE(log.fileLoggingActive());
    configuration.setFileLogging(true);
    log.switchFileLogging();
    EXPECT_TRUE(log.fileLoggingActive());
    logEvents(4, 5);
    log.switchFileLogging();  // already open: nothing more
    EXPECT_EQ(testing::readText(logPath()),
              line(1) + "\r\n" + line(2) + "\r\n" + line(3) + "\r\n" + line(4) + "\r\n" + line(5) + "\r\n");

    configuration.setFileLogging(false);
    log.switchFileLogging();
    EXPECT_FALSE(log.fileLoggingActive());
    logEvents(6, 6);
    configuration.setFileLogging(true);
    log.switchFileLogging();  // appends the history once more
    const std::string text = testing::readText(logPath());
    // Each line is 17 characters plus CRLF, or 19 bytes. The first opening wrote 3 history lines
    // and 2 live ones. Reopening appends all 6 lines of the history again, for 11 lines in all.
    EXPECT_EQ(text.size(), 5 * 19 + 6 * 19);
    EXPECT_EQ(text.substr(5 * 19), text.substr(0, 5 * 19) + line(6) + "\r\n");
}

// The folder "absent" does not exist, so the file cannot be opened. Logging to memory carries on
// regardless.
TEST_F(EventLogTest, UnopenableFileLeavesFileLoggingOff) {
    EventLog elsewhere(configuration, directory.file("absent/Event.Log"), memory, [this] { return now; });
    configuration.setFileLogging(true);
    elsewhere.switchFileLogging();
    EXPECT_FALSE(elsewhere.fileLoggingActive());
    elsewhere.logAlways("still kept in memory");
    EXPECT_EQ(elsewhere.history().size(), 1u);
}

// watch returns the history as it stands and registers the observer, which then sees only later
// lines. At capacity 42, event 42 fills the history and events 43 and 44 each drop one line, for a
// total of 2. Passing nullptr unregisters the observer.
TEST_F(EventLogTest, ObserverSeesEveryNewLineAfterTheHistory) {
    configuration.setStorageCapacity(42);
    logEvents(1, 41);
    RecordingObserver observer;
    const auto seen = log.watch(&observer);
    EXPECT_EQ(seen.size(), 41u);
    logEvents(42, 44);
    EXPECT_EQ(observer.lines, (std::vector<std::string>{line(42), line(43), line(44)}));
    EXPECT_EQ(observer.droppedTotal, 2u);
    log.watch(nullptr);
    logEvents(45, 45);
    EXPECT_EQ(observer.lines.size(), 3u);
}

TEST_F(EventLogTest, RefusedMemoryLosesTheEventOnly) {
    // Every allocation returns null here. The event is lost, but logAlways still returns and the
    // history stays empty.
    CheckedAllocator refusing([](std::string_view) {}, {[](std::size_t) -> void* { return nullptr; }, [](void*) {}});
    EventLog starved(configuration, "", refusing, [this] { return now; });
    starved.logAlways("lost");
    EXPECT_TRUE(starved.history().empty());
}

}  // namespace
}  // namespace kov::hub
