// Recording fakes of the network front's services and an in-memory transport.
// The service fakes are safe to share between connection threads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "kovhub/net/services.h"
#include "kovhub/net/transport.h"

namespace kov::net::testing {

// Little-endian words, for frames written out by hand.
inline std::vector<std::uint8_t> words(std::initializer_list<std::uint32_t> values) {
    // Each value is written low byte first, so 0x11223344 becomes 44 33 22 11.
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t value : values)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return bytes;
}

// A request frame: header, slot words, then `lists` (descriptor and inline lists) as given.
inline std::vector<std::uint8_t> requestFrame(std::uint32_t kind, std::uint32_t identifier,
                                              std::vector<std::uint32_t> slots, std::vector<std::uint8_t> lists) {
    // The header is nine words: a placeholder for the length, the kind, the identifier, five zero
    // words and the slot count. The placeholder is replaced by the real size once the slots and
    // lists have been appended.
    auto frame = words({0, kind, identifier, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(slots.size())});
    for (std::uint32_t slot : slots) {
        auto word = words({slot});
        frame.insert(frame.end(), word.begin(), word.end());
    }
    frame.insert(frame.end(), lists.begin(), lists.end());
    auto length = words({static_cast<std::uint32_t>(frame.size())});
    std::copy(length.begin(), length.end(), frame.begin());
    return frame;
}

class RecordingEvents : public EventSink {
public:
    // Lines read "<class> <message>", for example "0 Status 30010015", and count matches whole
    // lines exactly.
    void log(std::uint32_t eventClass, std::string_view message) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::to_string(eventClass) + " " + std::string(message));
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::size_t count(std::string_view line) const {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Accepts every user except "REFUSED"; remembers what it was shown.
class FakeDecider : public LoginDecider {
public:
    // The user, the hash bytes and the peer are recorded before the decision is made, so refused
    // logins appear in the record too.
    Status decide(const LoginRequest& login) override {
        std::lock_guard lock(mutex_);
        users_.emplace_back(login.user);
        hashes_.emplace_back(login.passwordHash.begin(), login.passwordHash.end());
        peers_.push_back(login.peerAddress);
        return login.user == "REFUSED" ? kLoginRefused : kSuccess;
    }
    std::vector<std::string> users() const {
        std::lock_guard lock(mutex_);
        return users_;
    }
    std::vector<std::vector<std::uint8_t>> hashes() const {
        std::lock_guard lock(mutex_);
        return hashes_;
    }
    std::vector<std::uint32_t> peers() const {
        std::lock_guard lock(mutex_);
        return peers_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> users_;
    std::vector<std::vector<std::uint8_t>> hashes_;
    std::vector<std::uint32_t> peers_;
};

// One perform call as the fake saw it. hadExtra tells whether the dispatcher offered a place for
// an extra result.
struct PerformedCall {
    FunctionCode code;
    std::uint32_t modifier;
    std::array<std::uint32_t, kMaxArguments> words;
    bool hadExtra;
};

// Records every call; `behaviour` (when set) acts as the operation.
class FakeOperations : public Operations {
public:
    using Behaviour = std::function<Status(FunctionCode, const Arguments&, std::uint32_t*)>;

    explicit FakeOperations(Behaviour behaviour = {}) : behaviour_(std::move(behaviour)) {}

    // The peer address is ignored. Each call is counted and gets a fresh default state.
    std::unique_ptr<ConnectionState> beginConnection(std::uint32_t) override {
        std::lock_guard lock(mutex_);
        ++begun_;
        return std::make_unique<ConnectionState>();
    }
    Status perform(FunctionCode code, ConnectionState&, std::uint32_t modifier, const Arguments& arguments,
                   std::uint32_t* extra) override {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({code, modifier, arguments.words(), extra != nullptr});
        }
        return behaviour_ ? behaviour_(code, arguments, extra) : kSuccess;
    }
    void endConnection(ConnectionState&) override {
        std::lock_guard lock(mutex_);
        ++ended_;
    }

    std::vector<PerformedCall> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    int begun() const {
        std::lock_guard lock(mutex_);
        return begun_;
    }
    int ended() const {
        std::lock_guard lock(mutex_);
        return ended_;
    }

private:
    Behaviour behaviour_;
    mutable std::mutex mutex_;
    std::vector<PerformedCall> calls_;
    int begun_ = 0;
    int ended_ = 0;
};

// Hands out its input at most `chunk` bytes per receive, then reports the
// peer closed; records every send call. The send call numbered `shortCall`
// (from 1) sends one byte fewer than asked.
class MemoryTransport : public Transport {
public:
    // The default chunk of SIZE_MAX hands over all remaining input at once. Once the input is used
    // up, receive returns 0.
    explicit MemoryTransport(std::vector<std::uint8_t> input = {}, std::size_t chunk = SIZE_MAX)
        : input_(std::move(input)), chunk_(chunk) {}

    long receive(std::uint8_t* into, std::size_t size) override {
        // n is the smallest of the requested size, the chunk and the input remaining.
        std::size_t n = std::min({size, chunk_, input_.size() - position_});
        std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(position_), n, into);
        position_ += n;
        return static_cast<long>(n);
    }
    long send(const std::uint8_t* from, std::size_t size) override {
        // The requested size is recorded before any shortening. With shortCall at 0 no call is
        // shortened, since calls are numbered from 1.
        sendSizes.push_back(size);
        // The size > 0 guard keeps an empty send from wrapping around.
        if (sendSizes.size() == shortCall && size > 0) --size;
        sent.insert(sent.end(), from, from + size);
        return static_cast<long>(size);
    }
    void loginCompleted() override { ++loginsCompleted; }

    std::vector<std::uint8_t> sent;
    std::vector<std::size_t> sendSizes;
    std::size_t shortCall = 0;
    int loginsCompleted = 0;

private:
    std::vector<std::uint8_t> input_;
    std::size_t chunk_;
    std::size_t position_ = 0;
};

}  // namespace kov::net::testing
