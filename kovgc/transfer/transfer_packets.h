// The packets of the file-transfer protocol: one line on channel 2 each.
//
//   offset 0   type: "D" data or command, "A" answer, "N" refusal, "X" message
//          1   sequence + 32
//          2   origin: "H" for the client's packets (bit 3 set); host packets
//              have bit 3 clear, and packets with it set are echoes, ignored
//          3   six bytes, spaces in answers and messages
//          9   "D": subtype + 32; "A": status (" ", "1" or an error text)
//         10   "D": encoded data
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace kov::transfer {

enum class PacketType : std::uint8_t { Data = 'D', Answer = 'A', Refusal = 'N', Message = 'X' };

enum class Subtype : std::uint8_t {
    Request = 0,     // " "  a file name or pattern the other side should send
    Header = 1,      // "!"  name "[" size as 8 hexadecimal digits "]"
    FileData = 2,    // 0x22 up to 1024 bytes of the file, encoded
    EndOfFile = 3,   // "#"
    EndOfBatch = 4,  // "$"
    Note = 5,        // "%"  message text
    Abort = 6,       // "&"
};

inline constexpr std::uint8_t kClientOrigin = 'H';
inline constexpr std::uint8_t kOriginEchoBit = 0x08;
inline constexpr std::uint8_t kSequenceBias = 32;
inline constexpr std::uint8_t kNoSequence = ' ';
inline constexpr int kSequenceWrap = 64;             // sequences run 0..64
inline constexpr std::size_t kHeaderLength = 9;      // type, sequence, origin, six reserved bytes
inline constexpr std::size_t kDataOffset = 10;
inline constexpr std::size_t kErrorAnswerLength = 19;  // code in hexadecimal, "/", a zero byte
inline constexpr std::size_t kFileDataChunk = 1024;  // file bytes per data packet
inline constexpr std::uint8_t kAccepted = ' ';
inline constexpr std::uint8_t kHostFinished = '1';

constexpr std::uint8_t sequenceCharacter(int sequence) { return static_cast<std::uint8_t>(sequence + kSequenceBias); }

// Builds the client's packets. The six reserved bytes hold zeros until the
// first answer or message fills them with spaces, and keep what they hold
// for data packets.
class PacketBuilder {
public:
    std::vector<std::uint8_t> data(int sequence, Subtype subtype, std::span<const std::uint8_t> encoded);
    // Code 0 is " ", 1 is "1", anything else the code in hexadecimal, "/" and a zero byte.
    std::vector<std::uint8_t> answer(std::uint8_t sequenceCharacter, Status code);
    std::vector<std::uint8_t> refusal(std::uint8_t sequenceCharacter);
    std::vector<std::uint8_t> message(std::string_view text);

private:
    // Type, sequence and origin, then the six reserved bytes; room for `length`.
    std::vector<std::uint8_t> start(PacketType type, std::uint8_t sequenceCharacter, bool fillReserved,
                                    std::size_t length);
    std::array<std::uint8_t, 6> reserved_{};
};

// A host packet, read without copying. Too short for its type: nullopt.
struct HostPacket {
    PacketType type;
    std::uint8_t sequenceCharacter;
    std::uint8_t origin;
    std::uint8_t subtype = 0;                 // "D" only
    std::span<const std::uint8_t> body;       // "D": data from 10; "A", "X": text from 9
};

std::optional<HostPacket> readHostPacket(std::span<const std::uint8_t> line);

// "name[0000012C]" for a file name and size; nullopt from the parser when the
// text has no "[" or the size is not 1 to 8 hexadecimal digits (a closing
// "]" may follow them).
std::vector<std::uint8_t> headerText(std::string_view name, std::uint64_t size);
struct FileHeader {
    std::string_view name;
    std::uint32_t size = 0;
};
std::optional<FileHeader> parseHeaderText(std::span<const std::uint8_t> text);

// The name part of a PC path: after the last "\", "/" or ":".
std::string_view lastPathComponent(std::string_view path);

}  // namespace kov::transfer
