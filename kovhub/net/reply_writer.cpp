/*
 * Lays out the reply as a list of pieces. The pieces point into the reply header array, the
 * per-buffer header arrays and the buffers' blocks, or at a file range for read bytes. It sums
 * their sizes and then fills the header, whose first word is that total. A small reply with no
 * file bytes is copied into one stack array and sent in chunks; any other goes to sendPieces.
 */
#include "kovhub/net/reply_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "kovhub/protocol/wire.h"

namespace kov::net {

namespace {

// The reply header, two pieces per buffer, and the filler behind bytes sent from a file.
constexpr std::size_t kMaxPieces = 2 + 2 * kMaxOutputBuffers;

}  // namespace

bool sendReply(Transport& transport, const ReplyHeader& header, std::span<const OutputBuffer> outputs,
               std::optional<std::uint32_t> firstBufferLength, std::optional<FileBytes> firstBufferFile) {
    static constexpr std::array<std::uint8_t, 4> kFiller{};
    std::array<std::uint8_t, kReplyHeaderSize> replyHeader{};
    std::array<std::array<std::uint8_t, kBufferHeaderSize>, kMaxOutputBuffers> bufferHeaders{};
    std::array<SendPiece, kMaxPieces> pieces{};
    std::size_t pieceCount = 0;
    std::uint64_t total = 0;
    auto addPiece = [&](const std::uint8_t* data, std::size_t size) {
        pieces[pieceCount++] = {data, size};
        total += size;
    };
    auto addFilePiece = [&](const FileBytes& file, std::size_t size) {
        pieces[pieceCount++] = {nullptr, size, file.file, file.offset};
        total += size;
    };

    addPiece(replyHeader.data(), replyHeader.size());
    // Buffers beyond kMaxOutputBuffers are not sent, which keeps bufferHeaders and pieces within
    // their fixed sizes.
    outputs = outputs.first(std::min(outputs.size(), kMaxOutputBuffers));
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const OutputBuffer& output = outputs[i];
        std::uint32_t length = output.size;
        // Example: a read into a 512-byte buffer that got 101 bytes reports a length of 101 and
        // sends 104 bytes, the last three being zero filler.
        if (i == 0 && firstBufferLength) length = std::min(*firstBufferLength, output.size);
        const auto padded = static_cast<std::size_t>(roundUpToWord(length));
        storeWord(&bufferHeaders[i][0], output.clientTag);
        storeWord(&bufferHeaders[i][4], length);
        addPiece(bufferHeaders[i].data(), kBufferHeaderSize);
        if (i == 0 && firstBufferFile) {
            if (firstBufferFile->count != length) return false;  // never leave the buffer's bytes unwritten
            addFilePiece(*firstBufferFile, length);
            // padded - length is the short pad up to the next word, which fits inside the
            // four-byte kFiller.
            addPiece(kFiller.data(), padded - length);
            continue;
        }
        // The block is the size rounded up, so the filler lies inside it; a
        // read wrote only the bytes before it.
        if (i == 0 && firstBufferLength) std::fill(output.memory.data() + length, output.memory.data() + padded, 0);
        addPiece(output.memory.data(), padded);
    }

    if (total > UINT32_MAX) return false;  // only limits set beyond 4 GiB could get here
    // The total includes the reply header itself, just as a frame's length word counts itself.
    storeWord(&replyHeader[0], static_cast<std::uint32_t>(total));
    storeWord(&replyHeader[4], header.kind);
    storeWord(&replyHeader[8], header.identifier);
    storeWord(&replyHeader[12], header.status);
    storeWord(&replyHeader[16], header.extra);

    // File pieces have no memory to copy, so a reply with file bytes always goes through
    // sendPieces.
    if (total <= kGatherLimit && !firstBufferFile) {
        std::array<std::uint8_t, kGatherLimit> gathered;
        std::size_t at = 0;
        for (std::size_t i = 0; i < pieceCount; ++i) {
            // An empty piece, such as zero filler, is skipped and leaves `at` unchanged.
            if (pieces[i].size != 0) std::memcpy(gathered.data() + at, pieces[i].data, pieces[i].size);
            at += pieces[i].size;
        }
        return sendInChunks(transport, gathered.data(), at);
    }
    return transport.sendPieces(std::span(pieces.data(), pieceCount));
}

}  // namespace kov::net
