#include "kovhub/log/event_log.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <fcntl.h>

namespace kov::hub {

namespace {

constexpr char kEventTag[] = "EVENT";
constexpr char kLineEnd[] = "\r\n";

}  // namespace

TimeOfDay localTimeOfDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

EventLog::EventLog(const Configuration& configuration, std::string logFilePath, CheckedAllocator& memory, Clock clock)
    : configuration_(configuration), logFilePath_(std::move(logFilePath)), memory_(memory), clock_(std::move(clock)) {}

void EventLog::log(EventClass eventClass, const char* format, ...) {
    if (!enabled(eventClass)) return;
    std::va_list arguments;
    va_start(arguments, format);
    append(format, arguments);
    va_end(arguments);
}

void EventLog::logAlways(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    append(format, arguments);
    va_end(arguments);
}

void EventLog::append(const char* format, std::va_list arguments) {
    const std::string text = formatEventLine(clock_(), format, arguments);
    CheckedBlock block = memory_.allocateBlock(text.size(), kEventTag);
    if (!block) return;  // the allocator has said why; the event is lost
    std::memcpy(block.get(), text.data(), text.size());

    // Lines that leave the history are freed when `dropped` goes, after the
    // event lock is released: the event lock and the allocator lock are
    // never held together.
    std::vector<Line> dropped;
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(eventLock_);
        serial = ++lastSerial_;
        history_.push_back(Line{std::move(block), text.size(), serial});
        // The capacity is read live; when it has been lowered the history
        // shrinks to it at once.
        auto capacity = static_cast<std::size_t>(std::max(configuration_.storageCapacity(), 1));
        while (history_.size() > capacity) {
            dropped.push_back(std::move(history_.front()));
            history_.pop_front();
        }
        if (observer_) observer_->lineAdded(text, dropped.size());
    }
    writeToFile(text, serial);
}

void EventLog::writeToFile(std::string_view text, std::uint64_t serial) {
    std::lock_guard lock(fileLock_);
    // A line that was in the history when the file was opened is there already.
    if (!file_ || serial <= writtenWithHistory_) return;
    std::string out;
    out.reserve(text.size() + 2);
    out.append(text).append(kLineEnd);
    (void)writeFull(file_.get(), out.data(), out.size());  // a failed write loses the line only
}

void EventLog::switchFileLogging() {
    std::lock_guard fileLock(fileLock_);
    if (!configuration_.fileLogging()) {
        file_.reset();
        return;
    }
    if (file_) return;
    UniqueFd file(::open(logFilePath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!file) return;
    std::string lines;
    {
        std::lock_guard lock(eventLock_);
        for (const Line& line : history_) lines.append(line.view()).append(kLineEnd);
        writtenWithHistory_ = lastSerial_;
    }
    // Lines logged from here on wait for the file lock, so they follow.
    (void)writeFull(file.get(), lines.data(), lines.size());
    file_ = std::move(file);
}

bool EventLog::fileLoggingActive() const {
    std::lock_guard lock(fileLock_);
    return static_cast<bool>(file_);
}

std::vector<std::string> EventLog::copyOfHistory() const {
    std::vector<std::string> lines;
    lines.reserve(history_.size());
    for (const Line& line : history_) lines.emplace_back(line.view());
    return lines;
}

std::vector<std::string> EventLog::history() const {
    std::lock_guard lock(eventLock_);
    return copyOfHistory();
}

std::vector<std::string> EventLog::watch(EventObserver* observer) {
    std::lock_guard lock(eventLock_);
    observer_ = observer;
    return copyOfHistory();
}

}  // namespace kov::hub
