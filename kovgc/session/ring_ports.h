// The keyboard's ends of the sender's rings: key sequences and scan codes go
// into the keyboard ring, which the tick moves to the upstream ring;
// Telnet-mode characters go onto the upstream ring, but only behind the keys
// typed before them, so the host gets keys in the order they were typed.
// All take a key's bytes whole or not at all, so a full ring never keeps
// half an escape sequence. GUI thread only (these rings' single writer).
#pragma once

#include <cstdint>
#include <span>

#include "kovgc/emulation/keyboard/keyboard_ports.h"
#include "kovgc/emulation/keyboard/keys_upstream.h"
#include "kovgc/session/sender.h"

namespace kov {

class KeyboardRingEnds final : public gc::ByteSink, public gc::ByteSource {
public:
    explicit KeyboardRingEnds(Sender& sender) : sender_(sender) {}
    bool put(std::span<const std::uint8_t> bytes) override { return sender_.queueKey(bytes); }
    bool take(std::uint8_t& byte) override { return sender_.takeKeyByte(byte); }

private:
    Sender& sender_;
};

// Through Sender::queueUpstream, so that these bytes count as typing too.
class UpstreamEnd final : public gc::ByteSink {
public:
    explicit UpstreamEnd(Sender& sender) : sender_(sender) {}
    bool put(std::span<const std::uint8_t> bytes) override {
        if (sender_.upstreamRoom() < bytes.size()) return false;
        for (std::uint8_t byte : bytes) sender_.queueUpstream(byte);
        return true;
    }

private:
    Sender& sender_;
};

class CharacterSink final : public gc::ByteSink {
public:
    CharacterSink(KeyboardRingEnds& keys, UpstreamEnd& upstream, gc::KeyboardSession& session)
        : keys_(keys), upstream_(upstream), session_(session) {}
    bool put(std::span<const std::uint8_t> bytes) override {
        gc::moveKeysUpstream(keys_, upstream_, session_);
        return upstream_.put(bytes);
    }

private:
    KeyboardRingEnds& keys_;
    UpstreamEnd& upstream_;
    gc::KeyboardSession& session_;
};

}  // namespace kov
