/*
 * Parses a request frame from its slot count onward. The slot words come first: the code, the
 * modifier, then arguments A1 and on. Next comes a zero-ended list of output buffer entries (slot,
 * size, tag), then a zero-ended list of input buffers (slot, length, padded data). The budget is
 * taken and the output blocks allocated and bound only after the whole frame has been read within
 * every limit. A slot count the frame cannot hold, or an allocation failure, ends the connection;
 * any fault in the buffer lists gives NotServed.
 */
#include "kovhub/net/request_decoder.h"

#include <optional>

#include "kovhub/protocol/function_table.h"
#include "kovhub/protocol/wire_reader.h"

namespace kov::net {

namespace {

struct PendingOutput {
    std::uint32_t slot;
    std::uint32_t size;
    std::uint32_t clientTag;
};

// A buffer may stand only for an argument word A1..A20 that the frame has,
// and for each at most once (the function code and the modifier are values).
bool claimSlot(std::uint32_t slot, std::uint32_t slotCount, std::uint32_t& claimed) {
    // Slots 1 and 2 carry the code and the modifier, so a buffer may name only the slots from
    // kFirstArgumentSlot up to the frame's slot count.
    if (slot < kFirstArgumentSlot || slot > slotCount) return false;
    std::uint32_t bit = 1u << (slot - kFirstArgumentSlot);
    // A slot named twice is refused, whether as two outputs or as one output and one input.
    if (claimed & bit) return false;
    claimed |= bit;
    return true;
}

// The first argument slot maps to argument 1, the next one to argument 2, and so on.
std::size_t argumentIndex(std::uint32_t slot) { return slot - kFirstArgumentSlot + 1; }

}  // namespace

bool firstBufferTakesReadBytes(const DecodedRequest& request) {
    std::optional<FunctionCode> function = servedFunction(request.code);
    return function && isRead(*function) && request.outputCount != 0 &&
           request.outputs[0].argument == kReadDataArgument;
}

Decoding decodeRequest(std::span<const std::uint8_t> frame, const FrameLimits& limits, DecodedRequest& request,
                       hub::CheckedAllocator& memory, ReplyBudget* budget, BlockCache* cache) {
    WireReader reader(frame, kSlotCountOffset);
    std::uint32_t slotCount = 0;
    if (!reader.word(slotCount)) return Decoding::EndConnection;
    // 4ull makes the product 64-bit, so a huge slot count cannot wrap past the size check.
    if (kSlotWordsOffset + 4ull * slotCount > frame.size()) return Decoding::EndConnection;
    // This comes after the size check, so a count that fits the frame but exceeds kMaxSlotCount
    // gets an answer instead of ending the connection.
    if (slotCount > kMaxSlotCount) return Decoding::NotServed;

    for (std::uint32_t slot = 1; slot <= slotCount; ++slot) {
        std::uint32_t word = 0;
        reader.word(word);  // inside the frame: checked above
        if (slot == 1)
            request.code = word;
        else if (slot == 2)
            request.modifier = word;
        else
            request.arguments.setWord(argumentIndex(slot), word);
    }

    std::uint32_t claimed = 0;
    std::array<PendingOutput, kMaxOutputBuffers> pending{};
    std::size_t pendingCount = 0;
    std::uint64_t outputBytes = 0;
    for (;;) {
        std::uint32_t slot = 0;
        // The frame ran out before the zero that ends the list.
        if (!reader.word(slot)) return Decoding::NotServed;
        if (slot == 0) break;
        PendingOutput output{slot, 0, 0};
        if (!reader.word(output.size) || !reader.word(output.clientTag)) return Decoding::NotServed;
        if (pendingCount == pending.size() || !claimSlot(slot, slotCount, claimed)) return Decoding::NotServed;
        outputBytes += output.size;
        // The running sum is 64-bit, so a few sizes near 4 GiB cannot wrap back under the limit.
        if (outputBytes > limits.maxOutputBytes) return Decoding::NotServed;
        pending[pendingCount++] = output;
    }

    for (;;) {
        std::uint32_t slot = 0;
        if (!reader.word(slot)) return Decoding::NotServed;
        if (slot == 0) break;
        std::uint32_t length = 0;
        std::span<const std::uint8_t> data;
        if (!reader.word(length) || !reader.paddedBytes(length, data)) return Decoding::NotServed;
        if (!claimSlot(slot, slotCount, claimed)) return Decoding::NotServed;
        request.arguments.bindInput(argumentIndex(slot), data);
    }

    // Only a request that is whole and within every limit gets its buffers.
    std::size_t bufferBytes = 0;
    // The budget counts the same padded sizes that are allocated below.
    for (std::size_t i = 0; i < pendingCount; ++i) bufferBytes += roundUpToWord(pending[i].size);
    // Nothing is taken when there are no output bytes; if the budget refuses, nothing has been
    // allocated yet.
    if (budget != nullptr && bufferBytes != 0 && !budget->take(bufferBytes, request.budget))
        return Decoding::NotServed;
    std::optional<FunctionCode> function = servedFunction(request.code);
    const bool read = function && isRead(*function);
    for (std::size_t i = 0; i < pendingCount; ++i) {
        OutputBuffer& output = request.outputs[i];
        output.clientTag = pending[i].clientTag;
        output.size = pending[i].size;
        output.argument = argumentIndex(pending[i].slot);
        // Only a read's data buffer skips zeroing, because the read fills it and sendReply zeroes
        // the filler after the bytes read.
        const bool zeroed = !(read && i == 0 && output.argument == kReadDataArgument);
        const std::size_t bytes = roundUpToWord(pending[i].size);
        output.memory = cache != nullptr ? cache->take(bytes, tag::kBuffer, zeroed)
                                         : allocateBlock(memory, bytes, tag::kBuffer, zeroed);
        // When an allocation fails, the buffers allocated before it stay in the request, counted
        // by outputCount.
        if (!output.memory) return Decoding::EndConnection;
        // outputCount grows only after a block is in place, so it never counts a buffer without
        // memory.
        request.outputCount = i + 1;
        // The argument sees exactly `size` bytes, without the padding.
        request.arguments.bindOutput(argumentIndex(pending[i].slot), output.memory.span().first(output.size));
    }
    return Decoding::Decoded;
}

}  // namespace kov::net
