/*
 * Encodes host output for the link and splits a client's bytes back into channels. Selectors and
 * raw bytes are appended as given. Data bytes go through one escaping path: flow-control bytes are
 * swapped for their wire bytes from kDisguises, other link bytes are prefixed with kQuote, and
 * repeats are run-length coded. readClientTraffic walks the client bytes once, switching channel
 * at each selector, undoing the same disguises and cutting the packet channel into CR-ended
 * packets.
 */
#include "tools/kovhost/host_link.h"

namespace kov::kovhost {

namespace {

struct Disguise {
    std::uint8_t data;
    std::uint8_t wire;
};
constexpr Disguise kDisguises[] = {{0x11, 0xEF}, {0x13, 0xF0}, {0x91, 0xF6}, {0x93, 0xF7}};

// Bytes a client's receiver or demultiplexer would act on.
bool isLinkByte(std::uint8_t byte) {
    // The disguise wire bytes, the quote byte and both repeat bytes are all in this set, so a data
    // byte equal to any of them is quoted instead of being read as a control.
    switch (byte) {
    case 0xE2: case 0xE3: case 0xE4: case 0xE7: case 0xE8:
    case 0xEF: case 0xF0: case 0xF3: case 0xF4: case 0xF5:
    case 0xF6: case 0xF7: case 0xF8: case 0xF9:
        return true;
    default:
        return false;
    }
}

// Returns the wire byte, or -1 when the byte has no disguise; an int return keeps -1 apart from
// every byte value.
int disguiseOf(std::uint8_t byte) {
    for (const Disguise& row : kDisguises)
        if (row.data == byte) return row.wire;
    return -1;
}

}  // namespace

HostOutput& HostOutput::select(HostByte selector) { return raw(selector); }

HostOutput& HostOutput::raw(std::uint8_t byte) {
    bytes_.push_back(byte);
    return *this;
}

HostOutput& HostOutput::raw(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

HostOutput& HostOutput::text(std::string_view text) {
    return data(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Disguise is tried first, then quoting: kRepeat sent as data becomes kQuote followed by kRepeat,
// and kXoff becomes its single wire byte.
void HostOutput::plain(std::uint8_t byte) {
    if (int wire = disguiseOf(byte); wire >= 0) {
        bytes_.push_back(static_cast<std::uint8_t>(wire));
    } else if (isLinkByte(byte)) {
        bytes_.push_back(kQuote);
        bytes_.push_back(byte);
    } else {
        bytes_.push_back(byte);
    }
}

HostOutput& HostOutput::data(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::uint8_t byte = bytes[i];
        // A run is cut at 127, so 200 equal bytes become one coded run of 127 followed by one of
        // 73.
        std::size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == byte && run < 127) ++run;
        bool codable = disguiseOf(byte) < 0 && !isLinkByte(byte);
        // Runs shorter than 3, and bytes that need a disguise or a quote, go out one at a time, so
        // four kXon bytes stay four disguised bytes.
        if (run >= 3 && codable) {
            bytes_.push_back(kRepeat);
            // The count is offset by 32: a run of 5 sends 37.
            bytes_.push_back(static_cast<std::uint8_t>(run + 32));
            bytes_.push_back(byte);
            i += run;
        } else {
            plain(byte);
            ++i;
        }
    }
    return *this;
}

ClientTraffic readClientTraffic(std::span<const std::uint8_t> bytes) {
    ClientTraffic traffic;
    enum class Channel { Keys, Packets, Identification } channel = Channel::Keys;
    Bytes packet;
    for (std::uint8_t byte : bytes) {
        switch (byte) {
        // Selectors only switch channel and are not stored; 0xEB is counted wherever it appears.
        case 0xE3: channel = Channel::Keys; continue;
        case 0xE2: channel = Channel::Packets; continue;
        case 0xF4: channel = Channel::Identification; continue;
        case 0xEB: ++traffic.announceReplies; continue;
        default: break;
        }
        for (const Disguise& row : kDisguises)
            if (row.wire == byte) byte = row.data;
        switch (channel) {
        case Channel::Keys: traffic.keys.push_back(byte); break;
        case Channel::Identification: traffic.identification.push_back(byte); break;
        case Channel::Packets:
            if (byte == '\r') {
                // A packet is added only at its CR, so a trailing unfinished packet is left out.
                traffic.packets.push_back(packet);
                packet.clear();
            } else {
                packet.push_back(byte == 0xE5 ? 'e' : byte == 0xE6 ? 'g' : byte);
            }
            break;
        }
    }
    return traffic;
}

}  // namespace kov::kovhost
