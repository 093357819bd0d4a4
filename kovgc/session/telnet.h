// The Telnet layer: in Telnet mode each screen byte passes here before the
// interpreter. It answers option negotiation on the upstream queue and hands
// on the bytes that are text. The client never starts a negotiation.
#pragma once

#include <cstdint>
#include <optional>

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

// Answered in turn to successive terminal-type requests, then again from the first.
inline constexpr const char* kTerminalTypes[] = {"VT100", "DEC-VT100", "UNKNOWN"};
}  // namespace telnet

class TelnetLayer {
public:
    explicit TelnetLayer(UpstreamQueue& upstream) : upstream_(upstream) {}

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

    UpstreamQueue& upstream_;
    State state_ = State::Text;
    bool localEcho_ = true;
    bool remoteEcho_ = false;
    bool localBinary_ = false;
    bool remoteBinary_ = false;
    unsigned nextTerminalType_ = 0;
};

}  // namespace kov
