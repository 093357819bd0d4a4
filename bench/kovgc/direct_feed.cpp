#include "bench/kovgc/direct_feed.h"

#include <algorithm>

#include "kovgc/session/link_bytes.h"

namespace kov::bench {

namespace {
// The stream goes through the receive stage in pieces of this size, half
// the receive ring, so that the ring never fills before a pump empties it.
constexpr std::size_t kPiece = link::kReceiveRingSize / 2;
}

DirectCore::DirectCore(gc::HostProfile profile) {
    driver_.attachConnector(*this);
    driver_.start(connectingStart("127.0.0.1:23", true, profile));
    driver_.connectEnded(ConnectOutcome{});
    stage_.setLinkCoding(profile == gc::HostProfile::Kov32);
}

void DirectCore::feed(std::span<const std::uint8_t> stream) {
    DataPath& path = driver_.dataPath();
    for (std::size_t at = 0; at < stream.size(); at += kPiece) {
        std::span<const std::uint8_t> read = stream.subspan(at, std::min(kPiece, stream.size() - at));
        while (!read.empty()) read = read.subspan(stage_.take(read));
        path.pump(ports_.clock, ports_.clock.now() + std::chrono::hours(1));
    }
    // Nothing is drawn: one tick at the end, with its repaint.
    driver_.tick();
}

}  // namespace kov::bench
