// The Telnet layer: in Telnet mode each screen byte passes here before the
// interpreter. It answers option negotiation on the upstream queue and hands
// on the bytes that are text. The client never starts a negotiation.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "kovgc/emulation/host_profile.h"

#include "kovgc/session/upstream_queue.h"

namespace kov {

namespace telnet {
inline constexpr std::uint8_t kIac = 255;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kNop = 241;
inline constexpr std::uint8_t kSe = 240;
// The demultiplexer has already turned a host's 240 into 0x13 (its disguised
// XOFF), so after IAC inside a subnegotiation this also ends it.
inline constexpr std::uint8_t kSeAfterLink = 0x13;

inline constexpr std::uint8_t kOptionBinary = 0;
inline constexpr std::uint8_t kOptionEcho = 1;
inline constexpr std::uint8_t kOptionSuppressGoAhead = 3;
inline constexpr std::uint8_t kOptionTerminalType = 24;
inline constexpr std::uint8_t kTerminalTypeIs = 0;
inline constexpr std::uint8_t kTerminalTypeSend = 1;
inline constexpr std::uint8_t kOptionWindowSize = 31;

// Answered in turn to successive terminal-type requests, then again from the first.
inline constexpr std::string_view kTerminalTypes[] = {"VT100", "DEC-VT100", "UNKNOWN"};
// A UTF-8 host is offered "xterm" first: its terminal description matches
// what that profile's screen does (wrap, colours, insert and delete, the
// editing keys); "VT100" remains for a host that does not know it.
inline constexpr std::string_view kUtf8TerminalTypes[] = {"xterm", "VT100", "UNKNOWN"};

// Hands each data byte to `put`, a 0xFF twice: alone it would be IAC.
template <class Put>
void putData(std::span<const std::uint8_t> bytes, Put&& put) {
    for (const std::uint8_t byte : bytes) {
        put(byte);
        if (byte == kIac) put(byte);
    }
}
}  // namespace telnet

class TelnetLayer {
public:
    explicit TelnetLayer(UpstreamQueue& upstream) : upstream_(upstream) {}

    // The host's profile picks the terminal types offered and whether the
    // window size is told (a UTF-8 host only). Set before connecting.
    void setProfile(gc::HostProfile profile);

    // The screen's size in cells. Once the host has asked for it (DO window
    // size), each change goes up at once; the size at the time of asking is
    // sent with the agreement. Returns whether it queued bytes.
    bool setWindowSize(int columns, int rows);
    bool windowSizeAgreed() const { return windowSizeAgreed_; }

    // The byte for the interpreter, or nothing when the layer consumed it.
    // IAC IAC gives one 0xFF.
    std::optional<std::uint8_t> filter(std::uint8_t byte);

    // Inside a command (after IAC): every byte must come here. Outside one
    // only IAC does, so the screen stage may pass runs of text on directly.
    bool inCommand() const { return state_ != State::Text; }

    bool localEcho() const { return localEcho_; }
    bool remoteEcho() const { return remoteEcho_; }
    bool localBinary() const { return localBinary_; }
    bool remoteBinary() const { return remoteBinary_; }

private:
    enum class State : std::uint8_t {
        Text,
        Command,        // after IAC
        Will,           // after IAC WILL, waiting for the option
        Wont,
        Do,
        Dont,
        SubOption,      // after IAC SB, waiting for the option
        SubTerminal,    // after IAC SB 24, waiting for the request
        SubSkip,        // skipping to IAC
        SubIac,         // after IAC inside a subnegotiation
    };

    void onWill(std::uint8_t option);
    void onWont(std::uint8_t option);
    void onDo(std::uint8_t option);
    void onDont(std::uint8_t option);
    void reply(std::uint8_t verb, std::uint8_t option);
    void sendTerminalType();
    void sendWindowSize();
    std::span<const std::string_view> terminalTypes() const;

    UpstreamQueue& upstream_;
    State state_ = State::Text;
    bool localEcho_ = true;
    bool remoteEcho_ = false;
    bool localBinary_ = false;
    bool remoteBinary_ = false;
    unsigned nextTerminalType_ = 0;
    gc::HostProfile profile_ = gc::HostProfile::Kov32;
    bool windowSizeAgreed_ = false;
    bool echoRefused_ = false;
    int columns_ = 80;
    int rows_ = 25;
};

}  // namespace kov
