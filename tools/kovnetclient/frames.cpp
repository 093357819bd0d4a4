/*
 * Encodes the frames sent to the file server and decodes its replies, with every integer a
 * little-endian 32-bit word. buildLoginFrame fills a fixed 90-byte frame. buildRequestFrame lays
 * out a 36-byte header, then the code, modifier and argument words, then output descriptors and
 * inline inputs, with each of the two lists ended by a zero word. Word 0 of a request frame gets
 * its total size last. parseReply reads the 20-byte header and then tag/length/data buffers, which
 * must end exactly at the end of the frame.
 */
#include "tools/kovnetclient/frames.h"

#include <algorithm>

namespace kov::netclient {

namespace {

// The user field covers bytes 49 to 56 and the 32-byte hash starts at 58, so 58 + 32 = 90 reaches
// kLoginFrameSize; byte 57 stays zero.
constexpr std::size_t kLoginUserOffset = 49;
constexpr std::size_t kLoginUserCharacters = 8;
constexpr std::size_t kLoginHashOffset = 58;
constexpr std::size_t kSlotWordsOffset = 36;

// Appends the value least significant byte first.
void putWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Writes over bytes that already exist; bytes at through at+3 must already be in the vector.
void setWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t getWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Rounds up to a multiple of 4: 5 gives 8, 8 stays 8, 0 stays 0.
std::size_t padded(std::size_t size) { return (size + 3) & ~std::size_t{3}; }

}  // namespace

std::vector<std::uint8_t> textBuffer(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

std::vector<std::uint8_t> buildLoginFrame(std::string_view user, const PasswordHash& hash, std::uint32_t word4,
                                          std::uint32_t word8) {
    // The frame starts zero-filled, so a short user name is followed by NULs.
    std::vector<std::uint8_t> frame(kLoginFrameSize, 0);
    setWord(frame, 0, kLoginFrameSize);
    setWord(frame, 4, word4);
    setWord(frame, 8, word8);
    // A longer name is cut with no NUL after it: ABCDEFGHIJ keeps ABCDEFGH.
    user = user.substr(0, kLoginUserCharacters);
    std::copy(user.begin(), user.end(), frame.begin() + kLoginUserOffset);
    std::copy(hash.begin(), hash.end(), frame.begin() + kLoginHashOffset);
    return frame;
}

std::vector<std::uint8_t> buildRequestFrame(const Request& request) {
    // Header bytes 0 to 35; word 0 is filled last, and the word at offset 32 counts the slot words
    // that follow.
    std::vector<std::uint8_t> frame(kSlotWordsOffset, 0);
    setWord(frame, 4, request.kind);
    setWord(frame, 8, request.identifier);
    // The count is the code and the modifier plus the arguments: three arguments give 5.
    setWord(frame, 32, static_cast<std::uint32_t>(2 + request.arguments.size()));
    putWord(frame, request.code);
    putWord(frame, request.modifier);
    for (std::uint32_t word : request.arguments) putWord(frame, word);
    for (const OutputRequest& output : request.outputs) {
        // Each output descriptor is three words: the slot, the size the server should allocate,
        // and a tag the reply echoes.
        putWord(frame, slotOf(output.argument));
        putWord(frame, output.size);
        putWord(frame, output.clientTag);
    }
    // The zero word ends the outputs; slotOf never gives 0 for a descriptor.
    putWord(frame, 0);
    for (const InputBuffer& input : request.inputs) {
        putWord(frame, slotOf(input.argument));
        putWord(frame, static_cast<std::uint32_t>(input.data.size()));
        frame.insert(frame.end(), input.data.begin(), input.data.end());
        // Data is zero-padded to a word boundary, so 3 bytes of data take 4 bytes after the 8-byte
        // header.
        frame.resize(padded(frame.size()), 0);
    }
    putWord(frame, 0);
    // The length is known only now; it counts the length word itself.
    setWord(frame, 0, static_cast<std::uint32_t>(frame.size()));
    return frame;
}

std::optional<Reply> parseReply(std::span<const std::uint8_t> frame) {
    if (frame.size() < kReplyHeaderSize) return std::nullopt;
    // The header words in order are length, kind, identifier, status and extra; the length word is
    // not compared with the span's size.
    Reply reply{getWord(frame, 0), getWord(frame, 4), getWord(frame, 8), getWord(frame, 12), getWord(frame, 16), {}};
    std::size_t at = kReplyHeaderSize;
    // The loop runs while a buffer header still fits; fewer leftover bytes fall to the final
    // check.
    while (frame.size() - at >= 8) {
        ReplyBuffer buffer{getWord(frame, at), {}};
        std::size_t length = getWord(frame, at + 4);
        at += 8;
        // The padded length must fit in what is left: a length of 5 needs 8 bytes.
        if (padded(length) > frame.size() - at) return std::nullopt;
        buffer.data.assign(frame.begin() + static_cast<std::ptrdiff_t>(at),
                           frame.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += padded(length);
        reply.buffers.push_back(std::move(buffer));
    }
    // Leftover bytes too few to form a buffer header make the frame invalid.
    if (at != frame.size()) return std::nullopt;
    return reply;
}

}  // namespace kov::netclient
