// Collects the bytes of one channel into CR-ended lines. It holds at most
// `capacity` bytes, dropping later ones, and hands over a line only when it
// is not empty and not longer than `longestLine`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kov {

class LineCollector {
public:
    LineCollector(std::size_t capacity, std::size_t longestLine);

    // The finished line when `byte` is a CR that ends a line fit to deliver;
    // the view stays valid until the next call.
    std::optional<std::span<const std::uint8_t>> feed(std::uint8_t byte);

    std::size_t held() const { return line_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::size_t longestLine_;
    std::vector<std::uint8_t> line_;
    std::vector<std::uint8_t> finished_;
};

// Channel 2: packet lines; bytes past 4057 are dropped, the line still goes.
LineCollector makePacketLineCollector();
// Channel 5: host command lines; a line of 79 or more is not run.
LineCollector makeCommandLineCollector();

}  // namespace kov
