// The seams between the keyboard and the rest of the client: the rings it
// writes to and reads from, and the few services of the session it needs.
// The session owns the rings; the keyboard sees only these ends of them.
#pragma once

#include <cstdint>
#include <span>

namespace kov::gc {

// The writing end of a ring. A key's bytes go in whole or not at all, so a
// full ring never leaves half an escape sequence or a lone 0xE0 behind.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False, with nothing written, when the ring lacks room for all of them.
    virtual bool put(std::span<const std::uint8_t> bytes) = 0;
};

// The reading end of a ring.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // False when the ring is empty.
    virtual bool take(std::uint8_t& byte) = 0;
};

// The host's switches that change what keys send in Telnet mode.
struct KeyModes {
    // A UTF-8 host: Alt is an ESC prefix, and the grey Home, End, PgUp and
    // PgDn keys are editing keys while the keypad is in numeric mode.
    bool utf8Host = false;
    bool cursorKeysApplication = false;  // cursor keys send ESC O A..D
    bool keypadApplication = true;
    bool newLineMode = false;  // Return sends CR LF
};

// What the keyboard asks of the session. Every member does nothing by
// default, so a test overrides only what it looks at.
class KeyboardSession {
public:
    virtual ~KeyboardSession() = default;
    // The keyboard's Caps Lock toggle as the system knows it.
    virtual bool capsLockOn() const { return false; }
    virtual void beep() {}
    // Give the sender a chance to send what the upstream ring holds.
    virtual void runSender() {}
    virtual KeyModes keyModes() const { return {}; }
};

}  // namespace kov::gc
