#include "bench/kovgc/direct_feed.h"

#include <algorithm>

namespace kov::bench {

namespace {
// The receiver thread reads the socket in pieces of this size.
constexpr std::size_t kPiece = 4096;
}

DirectCore::DirectCore(gc::HostProfile profile) {
    path_.sender().setMode(SessionMode::Telnet);
    path_.setProfile(profile);
    stage_.setLinkCoding(profile == gc::HostProfile::Kov32);
    display_.create(kDesktop, ports_.font, gc::PartialPercent{});
    collector_.flush(model_);
}

void DirectCore::feed(std::span<const std::uint8_t> stream) {
    for (std::size_t at = 0; at < stream.size(); at += kPiece) {
        std::span<const std::uint8_t> read = stream.subspan(at, std::min(kPiece, stream.size() - at));
        while (!read.empty()) read = read.subspan(stage_.take(read));
        path_.pump(clock_, clock_.now() + std::chrono::hours(1));
    }
    // Nothing is drawn: one repaint at the end, as after a tick.
    collector_.flush(model_);
}

}  // namespace kov::bench
