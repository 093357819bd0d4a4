/*
 * Runs a byte ring with one writer and one reader, a menu queue guarded by a mutex, and a flag
 * with a condition variable that wakes the reader. The window thread publishes codes with a
 * release store of the write index. The editing thread pops them with acquire loads, takes menu
 * commands under the lock and calls wait between empty rounds.
 */
#include "nib/commands/keystroke_ring.h"

namespace nib {

std::size_t KeystrokeRing::used() const {
    const std::size_t write = writeIndex_.load(std::memory_order_acquire);
    const std::size_t read = readIndex_.load(std::memory_order_acquire);
    // Adding kEntries before subtracting keeps the unsigned difference from wrapping: write 3 and
    // read 98 give (3 + 100 - 98) % 100 = 5.
    return (write + kEntries - read) % kEntries;
}

bool KeystrokeRing::push(std::span<const std::uint8_t> codes, std::size_t keepFree) {
    // One entry always stays empty so that equal indexes mean an empty ring.
    const std::size_t free = kEntries - 1 - used();
    // With 90 entries used, 9 are free: a 2-code press needs 2 + 12 = 14 and is refused, while a
    // 2-code release still fits.
    if (codes.size() + keepFree > free) {
        return false;
    }
    std::size_t write = writeIndex_.load(std::memory_order_relaxed);
    for (std::uint8_t code : codes) {
        codes_[write] = code;
        write = (write + 1) % kEntries;
    }
    // The codes are written before this release store, so the reader never sees an index that
    // covers unwritten bytes.
    writeIndex_.store(write, std::memory_order_release);
    signal();
    return true;
}

bool KeystrokeRing::pushPress(std::span<const std::uint8_t> codes) { return push(codes, kReservedForReleases); }

bool KeystrokeRing::pushRelease(std::span<const std::uint8_t> codes) { return push(codes, 0); }

bool KeystrokeRing::postMenuCommand(MenuCommand command) {
    {
        std::lock_guard lock(mutex_);
        if (menuCommands_.size() >= kMaxMenuCommands) {
            return false;
        }
        menuCommands_.push_back(std::move(command));
    }
    signal();
    return true;
}

void KeystrokeRing::close() {
    closed_.store(true);
    signal();
}

void KeystrokeRing::signal() {
    {
        std::lock_guard lock(mutex_);
        eventSet_ = true;
    }
    wake_.notify_one();
}

std::optional<std::uint8_t> KeystrokeRing::pop() {
    const std::size_t read = readIndex_.load(std::memory_order_relaxed);
    if (read == writeIndex_.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    const std::uint8_t code = codes_[read];
    readIndex_.store((read + 1) % kEntries, std::memory_order_release);
    return code;
}

std::optional<MenuCommand> KeystrokeRing::takeMenuCommand() {
    std::lock_guard lock(mutex_);
    if (menuCommands_.empty()) {
        return std::nullopt;
    }
    MenuCommand command = std::move(menuCommands_.front());
    menuCommands_.pop_front();
    return command;
}

bool KeystrokeRing::wait() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return eventSet_ || closed_.load(); });
    eventSet_ = false;
    // A closed ring still returns true while codes or menu commands remain, so they are all read
    // before input ends.
    return !(closed_.load() && used() == 0 && menuCommands_.empty());
}

}  // namespace nib
