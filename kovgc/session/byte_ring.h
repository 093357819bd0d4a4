// A circular byte buffer shared by exactly one writer thread and one reader
// thread without locks. The indices count every byte ever written and read;
// their difference is what the ring holds, so full and empty never look alike.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kov {

template <std::size_t Capacity>
class ByteRing {
public:
    static constexpr std::size_t capacity() { return Capacity; }

    // Either side.
    std::size_t size() const {
        // Read the reader's index first: the writer's can only have grown since.
        std::size_t read = read_.load(std::memory_order_acquire);
        return written_.load(std::memory_order_acquire) - read;
    }
    std::size_t freeSpace() const { return Capacity - size(); }
    bool empty() const { return size() == 0; }

    // Writer side. False, and nothing stored, when the ring is full.
    bool push(std::uint8_t byte) {
        std::size_t written = written_.load(std::memory_order_relaxed);
        if (written - read_.load(std::memory_order_acquire) >= Capacity) return false;
        bytes_[written % Capacity] = byte;
        written_.store(written + 1, std::memory_order_release);
        return true;
    }

    // Reader side.
    std::optional<std::uint8_t> pop() {
        std::size_t read = read_.load(std::memory_order_relaxed);
        if (written_.load(std::memory_order_acquire) == read) return std::nullopt;
        std::uint8_t byte = bytes_[read % Capacity];
        read_.store(read + 1, std::memory_order_release);
        return byte;
    }

private:
    std::array<std::uint8_t, Capacity> bytes_{};
    std::atomic<std::size_t> written_{0};
    std::atomic<std::size_t> read_{0};
};

}  // namespace kov
