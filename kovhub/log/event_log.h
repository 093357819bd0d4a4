// The event log: lines kept in memory for the Events page (a first-in
// first-out history as long as the storage capacity) and, while file logging
// is on, appended to Event.Log. Any thread may log.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/posix_io.h"
#include "kovhub/log/checked_allocator.h"
#include "kovhub/log/configuration.h"
#include "kovhub/log/event_line.h"

namespace kov::hub {

inline constexpr char kEventLogFileName[] = "Event.Log";

using Clock = std::function<TimeOfDay()>;
// The local time of day.
TimeOfDay localTimeOfDay();

// Receives every new line; the Events page feeds its list from it. Called on
// the logging thread with the event lock held, so that the calls come in the
// history's order: an observer only hands the line on (for instance posts it
// to the user-interface thread) and never calls back into the log.
class EventObserver {
public:
    virtual ~EventObserver() = default;
    // `dropped` oldest lines left the history to make room for `line`.
    virtual void lineAdded(std::string_view line, std::size_t dropped) {
        (void)line;
        (void)dropped;
    }
};

class EventLog {
public:
    // `logFilePath` is the host path of Event.Log. The configuration gives the
    // class mask, the storage capacity (read at every event) and the file
    // logging switch; it must outlive the log.
    EventLog(const Configuration& configuration, std::string logFilePath,
             CheckedAllocator& memory = serverAllocator(), Clock clock = localTimeOfDay);
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool enabled(EventClass eventClass) const { return configuration_.logs(eventClass); }

    // Logs when the class is on; a class that is off costs one bit test.
    void log(EventClass eventClass, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Logs whatever the class mask says.
    void logAlways(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Follows the file logging setting: off closes Event.Log; on opens it
    // (appending, created when missing) and writes the whole history to it
    // before any new line. When it cannot be opened, file logging stays off
    // until the next switch.
    void switchFileLogging();
    bool fileLoggingActive() const;

    // The history, oldest line first.
    std::vector<std::string> history() const;
    // Starts sending new lines to `observer` (nullptr stops it) and returns
    // the history at that moment, so that no line is missed or seen twice.
    std::vector<std::string> watch(EventObserver* observer);

private:
    struct Line {
        CheckedBlock text;
        std::size_t length = 0;
        std::uint64_t serial = 0;
        std::string_view view() const { return {reinterpret_cast<const char*>(text.get()), length}; }
    };

    void append(const char* format, std::va_list arguments);
    std::vector<std::string> copyOfHistory() const;  // with the event lock held
    void writeToFile(std::string_view text, std::uint64_t serial);

    const Configuration& configuration_;
    const std::string logFilePath_;
    CheckedAllocator& memory_;
    const Clock clock_;

    // The event lock.
    mutable std::mutex eventLock_;
    std::deque<Line> history_;
    std::uint64_t lastSerial_ = 0;
    EventObserver* observer_ = nullptr;

    // Guards Event.Log; taken after the event lock is released, or before it
    // while the history is written to a newly opened file.
    mutable std::mutex fileLock_;
    UniqueFd file_;
    // Lines up to this serial went to the file with the history.
    std::uint64_t writtenWithHistory_ = 0;
};

}  // namespace kov::hub
