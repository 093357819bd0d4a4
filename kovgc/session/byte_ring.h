// A circular byte buffer shared by exactly one writer thread and one reader
// thread without locks. The indices count every byte ever written and read;
// their difference is what the ring holds, so full and empty never look alike.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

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

    // Writer side: stores as many of the bytes as there is room for, in
    // order, and publishes them at once. Returns how many it stored.
    std::size_t pushSome(std::span<const std::uint8_t> bytes) {
        const std::size_t written = written_.load(std::memory_order_relaxed);
        const std::size_t room = Capacity - (written - read_.load(std::memory_order_acquire));
        const std::size_t count = std::min(room, bytes.size());
        if (count == 0) return 0;
        const std::size_t at = written % Capacity;
        const std::size_t first = std::min(count, Capacity - at);
        std::memcpy(bytes_.data() + at, bytes.data(), first);
        std::memcpy(bytes_.data(), bytes.data() + first, count - first);
        written_.store(written + count, std::memory_order_release);
        return count;
    }

    // Reader side.
    std::optional<std::uint8_t> pop() {
        std::size_t read = read_.load(std::memory_order_relaxed);
        if (written_.load(std::memory_order_acquire) == read) return std::nullopt;
        std::uint8_t byte = bytes_[read % Capacity];
        read_.store(read + 1, std::memory_order_release);
        return byte;
    }

    // Reader side: moves out as many bytes as it holds, up to into.size(),
    // in order, and frees their room at once. Returns how many it moved.
    std::size_t popSome(std::span<std::uint8_t> into) {
        const std::size_t read = read_.load(std::memory_order_relaxed);
        const std::size_t held = written_.load(std::memory_order_acquire) - read;
        const std::size_t count = std::min(held, into.size());
        if (count == 0) return 0;
        const std::size_t at = read % Capacity;
        const std::size_t first = std::min(count, Capacity - at);
        std::memcpy(into.data(), bytes_.data() + at, first);
        std::memcpy(into.data() + first, bytes_.data(), count - first);
        read_.store(read + count, std::memory_order_release);
        return count;
    }

    // Reader side: copies up to into.size() of the bytes held, from the
    // oldest, without taking them; drop() then takes what was used.
    std::size_t peekSome(std::span<std::uint8_t> into) const {
        const std::size_t read = read_.load(std::memory_order_relaxed);
        const std::size_t held = written_.load(std::memory_order_acquire) - read;
        const std::size_t count = std::min(held, into.size());
        const std::size_t at = read % Capacity;
        const std::size_t first = std::min(count, Capacity - at);
        std::memcpy(into.data(), bytes_.data() + at, first);
        std::memcpy(into.data() + first, bytes_.data(), count - first);
        return count;
    }
    // Reader side: frees the room of `count` held bytes (at most what it holds).
    void drop(std::size_t count) {
        const std::size_t read = read_.load(std::memory_order_relaxed);
        const std::size_t held = written_.load(std::memory_order_acquire) - read;
        read_.store(read + std::min(count, held), std::memory_order_release);
    }

private:
    std::array<std::uint8_t, Capacity> bytes_{};
    std::atomic<std::size_t> written_{0};
    std::atomic<std::size_t> read_{0};
};

}  // namespace kov
