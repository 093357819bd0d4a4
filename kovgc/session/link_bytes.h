// The bytes and numbers of the Kov-Term link: what the host's link bytes
// mean, what the client sends back, the ring sizes and the flow-control
// thresholds. Both session modes decode every host byte through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kov::link {

// Host to client. The first three are undone by the receiver thread, the
// rest by the demultiplexer.
inline constexpr std::uint8_t kRepeatCount = 0xF8;    // F8 n c: c stands for n - 32 copies
inline constexpr std::uint8_t kRepeatTwice = 0xF9;    // F9 c: c stands for two copies
inline constexpr std::uint8_t kQuote = 0xE8;          // E8 c: c is data
inline constexpr std::uint8_t kXoff = 0x13;           // host asks the client to stop sending
inline constexpr std::uint8_t kXon = 0x11;            // host lets the client send again
inline constexpr std::uint8_t kIdentify = 0xF5;       // host asks for the client's identification
inline constexpr std::uint8_t kAnnounceKovTerm = 0xE7;  // host switches the client to Kov-Term mode

// Downstream channels and the selector bytes that choose them.
enum class Channel : std::uint8_t {
    None = 0,       // no upstream channel announced yet
    Screen = 1,
    Packets = 2,    // file-transfer packet lines
    Printer = 3,
    Commands = 5,   // host command lines
    Encoding = 6,   // transfer encoding control (downstream), identification (upstream)
};

struct SelectorRow {
    std::uint8_t selector;
    Channel channel;
};

// host selector byte   channel
inline constexpr SelectorRow kDownstreamSelectors[] = {
    {0xE3, Channel::Screen},
    {0xE2, Channel::Packets},
    {0xE4, Channel::Printer},
    {0xF3, Channel::Commands},
    {0xF4, Channel::Encoding},
};

// Client to host: the selectors the client announces its channels with.
inline constexpr std::uint8_t kUpstreamKeys = 0xE3;            // channel 1
inline constexpr std::uint8_t kUpstreamPackets = 0xE2;         // channel 2
inline constexpr std::uint8_t kUpstreamIdentification = 0xF4;  // channel 6
inline constexpr std::uint8_t kAnnounceReply = 0xEB;           // answers 0xE7

// Data bytes that would read as flow control travel in disguise, the same
// table in both directions.
struct DisguiseRow {
    std::uint8_t wire;
    std::uint8_t data;
};

// wire   data
inline constexpr DisguiseRow kDisguisedData[] = {
    {0xEF, 0x11},
    {0xF0, 0x13},
    {0xF6, 0x91},
    {0xF7, 0x93},
};

constexpr std::uint8_t wireFormOf(std::uint8_t data) {
    for (const DisguiseRow& row : kDisguisedData)
        if (row.data == data) return row.wire;
    return data;
}

constexpr std::uint8_t dataFormOf(std::uint8_t wire) {
    for (const DisguiseRow& row : kDisguisedData)
        if (row.wire == wire) return row.data;
    return wire;
}

// Packet lines carry "e" and "g" as these, and end with CR.
inline constexpr std::uint8_t kPacketLetterE = 0xE5;
inline constexpr std::uint8_t kPacketLetterG = 0xE6;
inline constexpr std::uint8_t kPacketEnd = 13;

inline constexpr std::string_view kIdentification = "M8V3Y%E715T8";

// Ring capacities.
inline constexpr std::size_t kReceiveRingSize = 8196;
inline constexpr std::size_t kPrinterRingSize = 8196;
inline constexpr std::size_t kKeyboardRingSize = 2048;
inline constexpr std::size_t kUpstreamRingSize = 2048;

// Flow control: the receive gate closes when a ring has this much room or
// less, and reopens when it holds this much or less.
inline constexpr std::size_t kPauseFreeBytes = 1000;
inline constexpr std::size_t kResumeHeldBytes = 3062;

// Socket reads of the receiver thread.
inline constexpr std::size_t kReceiveChunk = 256;

// Sender: a selector is repeated after this many bytes on one channel.
inline constexpr unsigned kSelectorInterval = 80;
// Burst limits: smaller while the user types, so that keys go out promptly.
inline constexpr std::size_t kTypingBurst = 150;
inline constexpr std::size_t kIdleBurst = 512;
// Ticks (25 ms) that a queued key keeps the typing-activity counter up: 10 s.
inline constexpr int kTypingActivityTicks = 400;
// The host may switch the client to Kov-Term mode this many times a run.
inline constexpr unsigned kMaxAnnouncements = 6;

// Collectors.
inline constexpr std::size_t kPacketLineLimit = 4057;   // longer packet lines are cut
inline constexpr std::size_t kCommandLineLimit = 78;    // longer command lines are not run
// An outgoing packet: 10 header bytes and at most 4048 bytes of data.
inline constexpr std::size_t kOutgoingPacketLimit = 4048 + 10;

// Default ports.
inline constexpr std::uint16_t kTelnetPort = 23;
inline constexpr std::uint16_t kKovTermPort = 3;

}  // namespace kov::link
