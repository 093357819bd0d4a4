// Reading a fuzz input as a script of operations and their arguments, and
// the check that ends a run when an invariant breaks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace nib::fuzzing {

inline void require(bool condition) {
    if (!condition) std::abort();
}

class Script {
public:
    explicit Script(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    std::uint8_t byte() { return done() ? 0 : bytes_[at_++]; }
    // A small signed number, often outside the ranges the callee accepts.
    int number() { return static_cast<std::int8_t>(byte()); }
    std::span<const std::uint8_t> run(std::size_t length) {
        length = std::min(length, bytes_.size() - at_);
        auto out = bytes_.subspan(at_, length);
        at_ += length;
        return out;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace nib::fuzzing
