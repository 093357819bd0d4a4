// The one way this layer reads bytes that came from a peer: every step is
// checked against the end of the frame, and a step that would pass it fails
// without moving.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kovhub/protocol/wire.h"

namespace kov::net {

class WireReader {
public:
    explicit WireReader(std::span<const std::uint8_t> bytes, std::size_t position = 0)
        : bytes_(bytes), position_(position <= bytes.size() ? position : bytes.size()) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }

    bool word(std::uint32_t& out) {
        if (remaining() < 4) return false;
        out = loadWord(bytes_.data() + position_);
        position_ += 4;
        return true;
    }

    // Takes `count` bytes and then skips the filler up to the next multiple of
    // 4; both must lie inside the frame.
    bool paddedBytes(std::uint64_t count, std::span<const std::uint8_t>& out) {
        std::uint64_t padded = roundUpToWord(count);
        if (padded > remaining()) return false;
        out = bytes_.subspan(position_, static_cast<std::size_t>(count));
        position_ += static_cast<std::size_t>(padded);
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_;
};

}  // namespace kov::net
