// The keyboard's ends of the link's rings: typed keys go into the keyboard
// ring, Telnet-mode answers straight onto the upstream queue. Both take a
// key's bytes whole or not at all, so a full ring never keeps half an
// escape sequence. GUI thread only (these rings' single writer).
#pragma once

#include <cstdint>
#include <span>

#include "kovgc/emulation/keyboard/keyboard_ports.h"
#include "kovgc/session/link.h"

namespace kov {

class KeyboardRingSink final : public gc::ByteSink {
public:
    explicit KeyboardRingSink(KeyRing& ring) : ring_(ring) {}
    bool put(std::span<const std::uint8_t> bytes) override {
        if (ring_.freeSpace() < bytes.size()) return false;
        for (std::uint8_t byte : bytes) ring_.push(byte);
        return true;
    }

private:
    KeyRing& ring_;
};

// Through Link::queueUpstream, so that these bytes count as typing too.
class UpstreamSink final : public gc::ByteSink {
public:
    explicit UpstreamSink(Link& link) : link_(link) {}
    bool put(std::span<const std::uint8_t> bytes) override {
        if (link_.rings().upstream.freeSpace() < bytes.size()) return false;
        for (std::uint8_t byte : bytes) link_.queueUpstream(byte);
        return true;
    }

private:
    Link& link_;
};

}  // namespace kov
