// The road from the window thread to the editing thread: a ring of 100 scan
// codes with one writer and one reader, a wake-up event, and a queue of menu
// commands. The ring itself takes no lock; the event and the menu queue do.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace nib {

// A menu choice: its function code, an optional count and an optional text
// argument (the keyword of an insertion item, for example).
struct MenuCommand {
    std::uint16_t code = 0;
    std::optional<std::int32_t> count;
    std::string text;
    bool operator==(const MenuCommand&) const = default;
};

class KeystrokeRing {
public:
    static constexpr std::size_t kEntries = 100;
    // Key presses leave this many entries free so that the releases of keys
    // already down always find room: a lost Shift or Control release would
    // leave the modifier stuck.
    static constexpr std::size_t kReservedForReleases = 12;
    // Menu choices waiting for a busy editing thread; more are refused.
    static constexpr std::size_t kMaxMenuCommands = 32;

    // Window thread. The codes of one key stroke (a possible 0xE0 prefix and
    // the code) go in together or not at all; false means they were dropped
    // and the caller beeps.
    bool pushPress(std::span<const std::uint8_t> codes);
    bool pushRelease(std::span<const std::uint8_t> codes);
    bool postMenuCommand(MenuCommand command);
    // Wakes a waiting reader for good (the editor is closing).
    void close();

    // Editing thread.
    std::optional<std::uint8_t> pop();
    std::optional<MenuCommand> takeMenuCommand();
    // Waits until the event is set, then resets it. Returns false once
    // closed and nothing is left to read.
    bool wait();
    bool closed() const { return closed_.load(); }

private:
    bool push(std::span<const std::uint8_t> codes, std::size_t keepFree);
    std::size_t used() const;
    void signal();

    std::array<std::uint8_t, kEntries> codes_{};
    std::atomic<std::size_t> writeIndex_{0};
    std::atomic<std::size_t> readIndex_{0};

    std::mutex mutex_;  // guards the event, the menu queue
    std::condition_variable wake_;
    bool eventSet_ = false;
    std::deque<MenuCommand> menuCommands_;
    std::atomic<bool> closed_{false};
};

}  // namespace nib
