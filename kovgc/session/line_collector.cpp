#include "kovgc/session/line_collector.h"

#include "kovgc/session/link_bytes.h"

namespace kov {

LineCollector::LineCollector(std::size_t capacity, std::size_t longestLine)
    : capacity_(capacity), longestLine_(longestLine) {
    line_.reserve(capacity);
}

std::optional<std::span<const std::uint8_t>> LineCollector::feed(std::uint8_t byte) {
    if (byte != '\r') {
        if (line_.size() < capacity_) line_.push_back(byte);
        return std::nullopt;
    }
    finished_.swap(line_);
    line_.clear();
    if (finished_.empty() || finished_.size() > longestLine_) return std::nullopt;
    return std::span<const std::uint8_t>(finished_);
}

LineCollector makePacketLineCollector() {
    return LineCollector(link::kPacketLineLimit, link::kPacketLineLimit);
}

LineCollector makeCommandLineCollector() {
    // One byte more than a runnable line is held, so that an over-long line
    // is told apart from a full one.
    return LineCollector(link::kCommandLineLimit + 1, link::kCommandLineLimit);
}

}  // namespace kov
