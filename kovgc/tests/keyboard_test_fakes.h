// A bounded ring and a recording session for the keyboard tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>

#include "kovgc/emulation/keyboard/keyboard_ports.h"

namespace kov::gc::test {

class FakeRing : public ByteSink, public ByteSource {
public:
    explicit FakeRing(std::size_t capacity = 2048) : capacity_(capacity) {}

    bool put(std::span<const std::uint8_t> bytes) override {
        if (held_.size() + bytes.size() > capacity_) return false;
        held_.insert(held_.end(), bytes.begin(), bytes.end());
        return true;
    }
    bool take(std::uint8_t& byte) override {
        if (held_.empty()) return false;
        byte = held_.front();
        held_.pop_front();
        return true;
    }
    // Everything held, as a string of bytes, emptying the ring.
    std::string drain() {
        std::string bytes(held_.begin(), held_.end());
        held_.clear();
        return bytes;
    }
    std::size_t size() const { return held_.size(); }

private:
    std::size_t capacity_;
    std::deque<std::uint8_t> held_;
};

class RecordingSession : public KeyboardSession {
public:
    bool capsLockOn() const override { return capsLock; }
    void beep() override { ++beeps; }
    void runSender() override {
        ++senderRuns;
        if (sendOnRun != nullptr) sendOnRun->drain();
    }

    KeyModes keyModes() const override { return modes; }

    bool capsLock = false;
    KeyModes modes;
    int beeps = 0;
    int senderRuns = 0;
    // When set, each run of the sender empties this ring.
    FakeRing* sendOnRun = nullptr;
};

}  // namespace kov::gc::test
