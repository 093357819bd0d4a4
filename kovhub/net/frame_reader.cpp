/*
 * Reads a length-prefixed frame. The four-byte length word comes first and is checked against the
 * bounds and against its own size. Then comes a block of at least kFirstBufferSize bytes, which
 * takes the word and the remaining length - 4 bytes. Any failure returns nullopt and drops the
 * block.
 */
#include "kovhub/net/frame_reader.h"

#include <algorithm>

#include "kovhub/protocol/wire.h"

namespace kov::net {

std::optional<Frame> readFrame(Transport& transport, FrameBounds bounds, hub::CheckedAllocator& memory,
                               BlockCache* cache) {
    std::uint8_t lengthWord[4];
    if (!receiveExactly(transport, lengthWord, sizeof lengthWord)) return std::nullopt;
    std::uint32_t length = loadWord(lengthWord);
    // The length counts its own four bytes, so a value below 4 would make length - 4 wrap around.
    if (length < bounds.minimum || length < sizeof lengthWord || length > bounds.maximum) return std::nullopt;

    // Small frames share one block size; a larger one gets a block of its own length.
    const std::size_t size = std::max<std::size_t>(length, kFirstBufferSize);
    Frame frame{cache != nullptr ? cache->take(size, tag::kRequest) : allocateBlock(memory, size, tag::kRequest),
                length};
    if (!frame.storage) return std::nullopt;
    std::copy(std::begin(lengthWord), std::end(lengthWord), frame.storage.data());
    // For example, a length word of 64 leaves 60 bytes to receive, after the 4 already copied in.
    if (!receiveExactly(transport, frame.storage.data() + 4, length - 4)) return std::nullopt;
    return frame;
}

}  // namespace kov::net
