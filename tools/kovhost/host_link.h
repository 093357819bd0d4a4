// The host's side of the Kov-Term link, for test peers: building host
// output (channel selectors, quoting, disguised flow-control bytes,
// run-length coding) and reading what a client sends back. It keeps its own
// table of the link bytes on purpose, so that a wrong constant in the client
// cannot agree with itself.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kov::kovhost {

using Bytes = std::vector<std::uint8_t>;

enum HostByte : std::uint8_t {
    kSelectScreen = 0xE3,
    kSelectPackets = 0xE2,
    kSelectPrinter = 0xE4,
    kSelectCommands = 0xF3,
    kSelectEncoding = 0xF4,
    kIdentify = 0xF5,
    kAnnounce = 0xE7,
    kQuote = 0xE8,
    kRepeat = 0xF8,
    kRepeatTwice = 0xF9,
    kXoff = 0x13,
    kXon = 0x11,
};

class HostOutput {
public:
    HostOutput& select(HostByte selector);
    // Data for the current channel: flow-control bytes disguised, other link
    // bytes quoted, runs of 3 to 127 plain bytes run-length coded.
    HostOutput& data(std::span<const std::uint8_t> bytes);
    HostOutput& text(std::string_view text);
    HostOutput& raw(std::span<const std::uint8_t> bytes);
    HostOutput& raw(std::uint8_t byte);

    const Bytes& bytes() const { return bytes_; }

private:
    void plain(std::uint8_t byte);
    Bytes bytes_;
};

// What a client sent, split by the channel it announced.
struct ClientTraffic {
    Bytes keys;             // channel 1 (and bytes before any selector)
    Bytes identification;   // channel 6
    std::vector<Bytes> packets;  // channel 2, one per CR-ended line
    unsigned announceReplies = 0;  // 0xEB
};

// Reads the client's bytes after any session start record.
ClientTraffic readClientTraffic(std::span<const std::uint8_t> bytes);

}  // namespace kov::kovhost
