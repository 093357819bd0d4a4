/*
 * Undoes the link coding byte by byte in feed, which carries a pending quote, a pending count and
 * the next copy count between calls; plainRun lets callers skip feed while none of these is
 * pending.
 */
#include "kovgc/session/receive_decoder.h"

#include <algorithm>

#include "kovgc/session/link_bytes.h"

namespace kov {

DecodedByte ReceiveDecoder::feed(std::uint8_t byte) {
    if (countNext_) {
        countNext_ = false;
        // Taken as a signed 8-bit number: 1 to 127 copies; 0 or less stores
        // nothing of the byte that follows.
        repeatCount_ = static_cast<std::int8_t>(static_cast<std::uint8_t>(byte - 32));
        return {byte, 0};
    }
    if (quoteNext_) {
        quoteNext_ = false;
    } else if (byte == link::kQuote) {
        quoteNext_ = true;
    } else if (byte == link::kRepeatCount) {
        countNext_ = true;
        return {byte, 0};
    } else if (byte == link::kRepeatTwice) {
        repeatCount_ = 2;
        return {byte, 0};
    }
    int copies = repeatCount_ > 0 ? repeatCount_ : 0;
    repeatCount_ = 1;
    return {byte, copies};
}

std::size_t ReceiveDecoder::plainRun(std::span<const std::uint8_t> bytes) const {
    // Any pending state means the next byte must go through feed.
    if (quoteNext_ || countNext_ || repeatCount_ != 1) return 0;
    const auto coding = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t byte) {
        return byte == link::kQuote || byte == link::kRepeatCount || byte == link::kRepeatTwice;
    });
    return static_cast<std::size_t>(coding - bytes.begin());
}

}  // namespace kov
