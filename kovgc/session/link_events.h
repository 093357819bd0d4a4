// What the link hands to the rest of the client. Every member has a no-op
// default so that a test or a stage overrides only what it needs. All are
// called on the GUI thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kov {

enum class SessionMode : std::uint8_t {
    KovTerm,  // the host's own link: keys as scan codes, the host's screen language
    Telnet,   // Telnet negotiation: keys as VT100 sequences, VT100 screen
};

class LinkEvents {
public:
    virtual ~LinkEvents() = default;

    // The sender's burst for the socket, handed over without waiting;
    // returns how many of its bytes the socket took (0 when not connected).
    virtual std::size_t sendRaw(std::span<const std::uint8_t> bytes) {
        (void)bytes;
        return 0;
    }
    // The mode was set; the keyboard follows it.
    virtual void modeChanged(SessionMode mode) { (void)mode; }
    // Every byte taken from the receive ring, link bytes included (session log).
    virtual void logByte(std::uint8_t byte) { (void)byte; }
    // A run of them in one call; by default one by one.
    virtual void logBytes(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t byte : bytes) logByte(byte);
    }
    // Screen or printer bytes came: the transfer engine's time-out restarts.
    virtual void hostOutputSeen(std::size_t bytes) { (void)bytes; }
    // Channel 2: a whole packet line, without its CR.
    virtual void packetLineArrived(std::span<const std::uint8_t> line) { (void)line; }
    // Channel 5: a whole host command line, without its CR.
    virtual void commandLineArrived(std::string_view line) { (void)line; }
    // Channel 6: the host set the transfer encoding level.
    virtual void encodingLevelChanged(int level) { (void)level; }
    // A UTF-8 host named the window; empty: it took its name back.
    virtual void hostTitleChanged(std::string_view title) { (void)title; }
    // The printer ring holds the receive gate or is full: the printer
    // service takes its turn between the data path's rounds.
    virtual void servicePrinter() {}
    // The sender took the whole of a self-acknowledged packet and has nothing
    // more to send: the engine treats this as the host's acceptance.
    virtual void packetSelfAcknowledged() {}
};

}  // namespace kov
