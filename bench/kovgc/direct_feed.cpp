#include "bench/kovgc/direct_feed.h"

#include <algorithm>

namespace kov::bench {

namespace {
// The tick takes screen bytes in pieces of this size.
constexpr std::size_t kPiece = 4096;
}

DirectCore::DirectCore() {
    link_.setMode(SessionMode::Telnet);
    display_.create(kDesktop, ports_.font, gc::PartialPercent{});
    collector_.flush(model_);
}

void DirectCore::feed(std::span<const std::uint8_t> stream) {
    model_.beginBatch();
    std::size_t at = 0;
    while (at < stream.size()) {
        const std::span piece = stream.subspan(at, std::min(kPiece, stream.size() - at));
        at += std::max<std::size_t>(input_.feed(piece, gc::ScreenLanguage::Telnet), 1);
        if (model_.scrolledInBatch()) {
            model_.endBatch();
            model_.beginBatch();
        }
    }
    model_.endBatch();
    collector_.flush(model_);
}

}  // namespace kov::bench
