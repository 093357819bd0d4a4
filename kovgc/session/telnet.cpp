/*
 * Runs a byte-at-a-time state machine over the host's stream. filter passes text through, swallows
 * IAC sequences and hands each WILL, WONT, DO or DONT option to a handler, which may queue a
 * three-byte reply upstream. Subnegotiations are skipped to their end, except a terminal-type
 * SEND, which is answered with the next name in the profile's list. The echo, binary, window-size
 * and echo-refused flags hold what has been agreed, and several handlers reply only when their
 * flag changes. setProfile resets the per-host part of that state.
 */
#include "kovgc/session/telnet.h"

#include <iterator>
#include <string_view>

namespace kov {

using namespace telnet;

std::optional<std::uint8_t> TelnetLayer::filter(std::uint8_t byte) {
    switch (state_) {
    case State::Text:
        if (byte != kIac) return byte;
        state_ = State::Command;
        return std::nullopt;
    case State::Command:
        switch (byte) {
        case kSb: state_ = State::SubOption; break;
        case kWill: state_ = State::Will; break;
        case kWont: state_ = State::Wont; break;
        case kDo: state_ = State::Do; break;
        case kDont: state_ = State::Dont; break;
        // Only this case yields data from a command: IAC IAC becomes one 255.
        case kIac: state_ = State::Text; return kIac;
        // All other commands are one byte long, so the next byte is text again.
        default: state_ = State::Text; break;  // GA, NOP and the other commands
        }
        return std::nullopt;
    case State::Will: onWill(byte); state_ = State::Text; return std::nullopt;
    case State::Wont: onWont(byte); state_ = State::Text; return std::nullopt;
    case State::Do: onDo(byte); state_ = State::Text; return std::nullopt;
    case State::Dont: onDont(byte); state_ = State::Text; return std::nullopt;
    case State::SubOption:
        // An IAC right after SB jumps straight to SubIac, so "IAC SB IAC SE" ends at once.
        state_ = byte == kOptionTerminalType ? State::SubTerminal : byte == kIac ? State::SubIac : State::SubSkip;
        return std::nullopt;
    case State::SubTerminal:
        // Only SEND (1) gets an answer; whatever follows is skipped up to IAC SE.
        if (byte == kTerminalTypeSend) sendTerminalType();
        state_ = byte == kIac ? State::SubIac : State::SubSkip;
        return std::nullopt;
    case State::SubSkip:
        if (byte == kIac) state_ = State::SubIac;
        return std::nullopt;
    case State::SubIac:
        // IAC IAC is an escaped 255 inside the subnegotiation; anything but
        // SE keeps waiting for it.
        if (byte == kIac) state_ = State::SubSkip;
        else if (byte == kSe || byte == kSeAfterLink) state_ = State::Text;
        return std::nullopt;
    }
    return std::nullopt;
}

void TelnetLayer::onWill(std::uint8_t option) {
    switch (option) {
    case kOptionBinary:
        // Only the first WILL BINARY is answered; a repeat changes nothing.
        if (!remoteBinary_) {
            remoteBinary_ = true;
            reply(kDo, option);
        }
        break;
    case kOptionEcho:
        // DO goes out only on the first WILL ECHO, but each one switches local echo off.
        if (!remoteEcho_) reply(kDo, option);
        remoteEcho_ = true;
        localEcho_ = false;
        break;
    // Any other option the host offers is refused.
    default: reply(kDont, option); break;
    }
}

void TelnetLayer::onDo(std::uint8_t option) {
    switch (option) {
    case kOptionBinary:
        if (!localBinary_) {
            localBinary_ = true;
            reply(kWill, option);
        }
        break;
    case kOptionEcho:
        if (profile_ == gc::HostProfile::Utf8) {
            // A UTF-8 host's DO ECHO asks whether the client would echo the
            // host's output back: it will not, and says so once (a host may
            // wait for the answer before it starts the login).
            if (!echoRefused_) {
                echoRefused_ = true;
                reply(kWont, option);
            }
        } else if (!localEcho_) {
            localEcho_ = true;
            reply(kWill, option);
        }
        break;
    // These two are answered on every DO, with no flag kept.
    case kOptionSuppressGoAhead: reply(kDo, option); break;
    case kOptionTerminalType: reply(kWill, option); break;
    case kOptionWindowSize:
        // A Kov-32 host is always refused the window size.
        if (profile_ != gc::HostProfile::Utf8) {
            reply(kWont, option);
        } else if (!windowSizeAgreed_) {
            windowSizeAgreed_ = true;
            reply(kWill, option);
            // Sends the size stored so far, which is 80 x 25 if setWindowSize was never called.
            sendWindowSize();
        }
        break;
    default: reply(kWont, option); break;
    }
}

void TelnetLayer::onWont(std::uint8_t option) {
    // WONT and DONT only update the flags and never queue a reply.
    if (option == kOptionBinary) {
        remoteBinary_ = false;
    } else if (option == kOptionEcho) {
        remoteEcho_ = false;
        localEcho_ = true;
    }
}

void TelnetLayer::onDont(std::uint8_t option) {
    // After DONT window size, later size changes are stored but no longer sent.
    if (option == kOptionWindowSize) windowSizeAgreed_ = false;
    else if (option == kOptionBinary) localBinary_ = false;
    else if (option == kOptionEcho) localEcho_ = false;
}

void TelnetLayer::reply(std::uint8_t verb, std::uint8_t option) {
    upstream_.queueUpstream(kIac);
    upstream_.queueUpstream(verb);
    upstream_.queueUpstream(option);
}

void TelnetLayer::setProfile(gc::HostProfile profile) {
    profile_ = profile;
    windowSizeAgreed_ = false;
    echoRefused_ = false;
    // The terminal-type list starts again from its first name for the new host.
    nextTerminalType_ = 0;
}

std::span<const std::string_view> TelnetLayer::terminalTypes() const {
    if (profile_ == gc::HostProfile::Utf8) return kUtf8TerminalTypes;
    return kTerminalTypes;
}

bool TelnetLayer::setWindowSize(int columns, int rows) {
    // An unchanged size queues nothing. A change before agreement is only stored and goes out when
    // DO window size arrives.
    if (columns == columns_ && rows == rows_) return false;
    columns_ = columns;
    rows_ = rows;
    if (!windowSizeAgreed_) return false;
    sendWindowSize();
    return true;
}

// IAC SB 31 width (16 bits) height (16 bits) IAC SE, a 255 in the numbers
// doubled.
void TelnetLayer::sendWindowSize() {
    for (std::uint8_t byte : {kIac, kSb, kOptionWindowSize}) upstream_.queueUpstream(byte);
    // Each number is sent high byte first: 300 columns gives 0x01 0x2C, and 255 gives 0x00 0xFF,
    // whose 0xFF putData doubles.
    const std::uint8_t size[] = {static_cast<std::uint8_t>(columns_ >> 8 & 0xFF), static_cast<std::uint8_t>(columns_ & 0xFF),
                                 static_cast<std::uint8_t>(rows_ >> 8 & 0xFF), static_cast<std::uint8_t>(rows_ & 0xFF)};
    putData(size, [this](std::uint8_t byte) { upstream_.queueUpstream(byte); });
    upstream_.queueUpstream(kIac);
    upstream_.queueUpstream(kSe);
}

void TelnetLayer::sendTerminalType() {
    const std::span<const std::string_view> names = terminalTypes();
    // Requests cycle through the names by index 0, 1, 2, 0, so a fourth request gets the first
    // name again.
    std::string_view name = names[nextTerminalType_ % names.size()];
    nextTerminalType_ = (nextTerminalType_ + 1) % names.size();
    for (std::uint8_t byte : {kIac, kSb, kOptionTerminalType, kTerminalTypeIs}) upstream_.queueUpstream(byte);
    // The names are sent as they are, without the IAC doubling putData applies.
    for (char c : name) upstream_.queueUpstream(static_cast<std::uint8_t>(c));
    upstream_.queueUpstream(kIac);
    upstream_.queueUpstream(kSe);
}

}  // namespace kov
