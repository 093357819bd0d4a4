// The progress of a transfer in the window title:
//   "Downloading name:40%, 2.5M,  0:00:12"
// The title changes only when the whole percentage does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kovgc/transfer/transfer_services.h"

namespace kov::transfer {

// The window title when no transfer shows its progress.
inline constexpr std::string_view kIdleTitle = "Kov-Term";

// What the progress display does to the window.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void setTitle(std::string_view title) { (void)title; }
    // A transfer starting ends the typing burst limit of the sender.
    virtual void clearTypingActivity() {}
    virtual void beep() {}
    // A note that does not hold the session until it is answered.
    virtual void passingNote(std::string_view text) { (void)text; }
};

// "Downloading name:" and the rest, for `done` of `size` bytes after
// `elapsed` seconds; never divides by zero.
std::string progressTitle(Direction direction, std::string_view name, std::uint64_t done, std::uint64_t size,
                          double elapsed);

class ProgressDisplay {
public:
    ProgressDisplay(ProgressWindow& window, const TransferClock& clock) : window_(window), clock_(clock) {}

    void start(std::string_view name, std::uint64_t size, Direction direction);
    void update(std::uint64_t done);
    void clear();
    bool active() const { return active_; }

private:
    ProgressWindow& window_;
    const TransferClock& clock_;
    bool active_ = false;
    double startTime_ = 0;
    std::uint64_t size_ = 0;
    unsigned lastPercent_ = 101;  // none shown yet
    Direction direction_ = Direction::Download;
    std::string name_;
};

}  // namespace kov::transfer
