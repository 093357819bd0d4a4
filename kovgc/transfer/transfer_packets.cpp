/*
 * Builds the client's packets and slices host lines, following the byte layout set out in the
 * header. start writes the nine-byte head that data, answer and message then extend. The reserved
 * bytes persist in the builder, so a data packet carries whatever the last answer or message left
 * in them. readHostPacket checks only lengths, and its spans point into the caller's line.
 * headerText and parseHeaderText convert between a name with its size and "name[XXXXXXXX]".
 */
#include "kovgc/transfer/transfer_packets.h"

#include <cstdio>

namespace kov::transfer {

std::vector<std::uint8_t> PacketBuilder::start(PacketType type, std::uint8_t sequenceCharacter, bool fillReserved,
                                                std::size_t length) {
    // Nothing resets the reserved bytes to zero, so once they are spaces they stay spaces.
    if (fillReserved) reserved_.fill(' ');
    std::vector<std::uint8_t> packet;
    packet.reserve(length);
    packet.push_back(static_cast<std::uint8_t>(type));
    packet.push_back(sequenceCharacter);
    packet.push_back(kClientOrigin);
    for (std::uint8_t byte : reserved_) packet.push_back(byte);
    return packet;
}

std::vector<std::uint8_t> PacketBuilder::data(int sequence, Subtype subtype, std::span<const std::uint8_t> encoded) {
    std::vector<std::uint8_t> packet =
        start(PacketType::Data, sequenceCharacter(sequence), false, kDataOffset + encoded.size());
    // Example: Subtype::Header (1) goes out as 33, "!".
    packet.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(subtype) + kSequenceBias));
    packet.insert(packet.end(), encoded.begin(), encoded.end());
    return packet;
}

std::vector<std::uint8_t> PacketBuilder::answer(std::uint8_t sequenceCharacter, Status code) {
    std::vector<std::uint8_t> packet = start(PacketType::Answer, sequenceCharacter, true, kErrorAnswerLength);
    if (code == 0 || code == 1) {
        packet.push_back(code == 0 ? kAccepted : kHostFinished);
        return packet;
    }
    char digits[9];
    // Eight uppercase hexadecimal digits, for example "30010005" for kFileNotFound. With 9 head
    // bytes, the digits, "/" and the zero byte, the packet comes to 19 bytes.
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(code));
    packet.insert(packet.end(), digits, digits + 8);
    packet.push_back('/');
    packet.push_back(0);
    return packet;
}

std::vector<std::uint8_t> PacketBuilder::refusal(std::uint8_t sequenceCharacter) {
    // A refusal has no reserved bytes and leaves reserved_ untouched.
    return {static_cast<std::uint8_t>(PacketType::Refusal), sequenceCharacter, kClientOrigin};
}

std::vector<std::uint8_t> PacketBuilder::message(std::string_view text) {
    std::vector<std::uint8_t> packet = start(PacketType::Message, kNoSequence, true, kHeaderLength + text.size());
    packet.insert(packet.end(), text.begin(), text.end());
    return packet;
}

std::optional<HostPacket> readHostPacket(std::span<const std::uint8_t> line) {
    if (line.size() < 3) return std::nullopt;
    // The type byte is not checked first, and an unknown value falls through the switch to
    // nullopt.
    HostPacket packet{static_cast<PacketType>(line[0]), line[1], line[2], 0, {}};
    switch (packet.type) {
    case PacketType::Data:
        // A subtype byte below 32 is refused rather than wrapped. Example: "#" gives subtype 3,
        // and a line of exactly 10 bytes has an empty body.
        if (line.size() < kDataOffset || line[kHeaderLength] < kSequenceBias) return std::nullopt;
        packet.subtype = static_cast<std::uint8_t>(line[kHeaderLength] - kSequenceBias);
        packet.body = line.subspan(kDataOffset);
        return packet;
    case PacketType::Answer:
        if (line.size() < kDataOffset) return std::nullopt;
        // The answer body starts at the status byte itself.
        packet.body = line.subspan(kHeaderLength);
        return packet;
    case PacketType::Message:
        if (line.size() < kHeaderLength) return std::nullopt;
        packet.body = line.subspan(kHeaderLength);
        return packet;
    case PacketType::Refusal:
        return packet;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> headerText(std::string_view name, std::uint64_t size) {
    char digits[9];
    // Only the low 32 bits are printed. Example: 300 gives "0000012C".
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(size & 0xFFFFFFFF));
    std::vector<std::uint8_t> text(name.begin(), name.end());
    text.push_back('[');
    text.insert(text.end(), digits, digits + 8);
    text.push_back(']');
    return text;
}

std::optional<FileHeader> parseHeaderText(std::span<const std::uint8_t> text) {
    std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
    // The last "[" is taken, so "a[1][0000000A]" gives the name "a[1]" and the size 10.
    std::size_t bracket = view.rfind('[');
    if (bracket == std::string_view::npos) return std::nullopt;
    std::string_view digits = view.substr(bracket + 1);
    // The "]" is optional, and any other byte after the digits fails the parse.
    if (digits.ends_with(']')) digits.remove_suffix(1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t size = 0;
    for (char digit : digits) {
        unsigned value;
        if (digit >= '0' && digit <= '9') value = static_cast<unsigned>(digit - '0');
        else if (digit >= 'A' && digit <= 'F') value = static_cast<unsigned>(digit - 'A' + 10);
        else if (digit >= 'a' && digit <= 'f') value = static_cast<unsigned>(digit - 'a' + 10);
        else return std::nullopt;
        // Example: "12C" builds 0x1, then 0x12, then 0x12C, which is 300.
        size = size << 4 | value;
    }
    return FileHeader{view.substr(0, bracket), size};
}

std::string_view lastPathComponent(std::string_view path) {
    std::size_t cut = path.find_last_of("\\/:");
    // Example: "C:\DOCS\A.TXT" gives "A.TXT", and a path ending in a separator gives an empty
    // name.
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace kov::transfer
