// The argument words A1..A20 that an operation receives. A word is always a
// plain 32-bit value; an address reaches an operation only as a buffer that
// the same request frame carried (an inline input buffer) or asked for (an
// output buffer) for that word. An operation that needs a buffer asks through
// the accessors below, which tell a bound buffer, an absent one (the client
// sent 0) and a plain non-zero word where a buffer belongs (kNotServed).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/status.h"
#include "kovhub/protocol/wire.h"

namespace kov::net {

class Arguments {
public:
    // The value of argument word An, n = 1..20; 0 outside that range.
    std::uint32_t word(std::size_t n) const;
    // All twenty words in order (an operation may read them as bytes).
    const std::array<std::uint32_t, kMaxArguments>& words() const { return words_; }

    // The input buffer bound to An: 0 with the bytes, 0 with nullopt when the
    // argument is absent, kNotServed when the word is no input buffer.
    Status inputBytes(std::size_t n, std::optional<std::span<const std::uint8_t>>& out) const;
    // The same, read as text: the bytes up to the first NUL or the buffer's end.
    Status inputText(std::size_t n, std::optional<std::string_view>& out) const;
    // The output buffer bound to An, by the same rules.
    Status outputBytes(std::size_t n, std::optional<std::span<std::uint8_t>>& out) const;

    // Used by the decoder. Out-of-range n is ignored.
    void setWord(std::size_t n, std::uint32_t value);
    void bindInput(std::size_t n, std::span<const std::uint8_t> bytes);
    void bindOutput(std::size_t n, std::span<std::uint8_t> bytes);

private:
    enum class BufferKind : std::uint8_t { None, Input, Output };
    struct Binding {
        BufferKind kind = BufferKind::None;
        std::span<const std::uint8_t> input;
        std::span<std::uint8_t> output;
    };
    // Which of the two is wanted decides between "bound", "absent" and "refused".
    Status lookup(std::size_t n, BufferKind wanted, const Binding*& found) const;

    std::array<std::uint32_t, kMaxArguments> words_{};
    std::array<Binding, kMaxArguments> bindings_{};
};

}  // namespace kov::net
