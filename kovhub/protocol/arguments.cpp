/*
 * Keeps the argument words A1..kMaxArguments and, for each, an optional input or output buffer
 * binding; n is 1-based, and an n outside the range is ignored when setting and reads as 0 or
 * kNotServed. The accessors share lookup, which yields a binding only when its direction matches,
 * succeeds with nothing when the word is absent (no binding and a zero word), and refuses a
 * binding of the other direction or a nonzero plain word.
 */
#include "kovhub/protocol/arguments.h"

#include <algorithm>

namespace kov::net {

namespace {
bool inRange(std::size_t n) { return n >= 1 && n <= kMaxArguments; }
}  // namespace

std::uint32_t Arguments::word(std::size_t n) const { return inRange(n) ? words_[n - 1] : 0; }

void Arguments::setWord(std::size_t n, std::uint32_t value) {
    if (inRange(n)) words_[n - 1] = value;
}

void Arguments::bindInput(std::size_t n, std::span<const std::uint8_t> bytes) {
    if (inRange(n)) bindings_[n - 1] = {BufferKind::Input, bytes, {}};
}

void Arguments::bindOutput(std::size_t n, std::span<std::uint8_t> bytes) {
    if (inRange(n)) bindings_[n - 1] = {BufferKind::Output, {}, bytes};
}

Status Arguments::lookup(std::size_t n, BufferKind wanted, const Binding*& found) const {
    found = nullptr;
    if (!inRange(n)) return kNotServed;
    const Binding& binding = bindings_[n - 1];
    if (binding.kind == wanted) {
        found = &binding;
        return kSuccess;
    }
    // A buffer of the other direction, or a plain value where an address belongs.
    if (binding.kind != BufferKind::None || words_[n - 1] != 0) return kNotServed;
    return kSuccess;  // absent
}

Status Arguments::inputBytes(std::size_t n, std::optional<std::span<const std::uint8_t>>& out) const {
    out.reset();
    const Binding* binding = nullptr;
    Status status = lookup(n, BufferKind::Input, binding);
    if (binding != nullptr) out = binding->input;
    return status;
}

Status Arguments::inputText(std::size_t n, std::optional<std::string_view>& out) const {
    out.reset();
    std::optional<std::span<const std::uint8_t>> bytes;
    Status status = inputBytes(n, bytes);
    if (bytes) {
        // The text stops at the first zero byte, or takes the whole buffer when it has none.
        auto end = std::find(bytes->begin(), bytes->end(), std::uint8_t{0});
        out.emplace(reinterpret_cast<const char*>(bytes->data()), static_cast<std::size_t>(end - bytes->begin()));
    }
    return status;
}

Status Arguments::outputBytes(std::size_t n, std::optional<std::span<std::uint8_t>>& out) const {
    out.reset();
    const Binding* binding = nullptr;
    Status status = lookup(n, BufferKind::Output, binding);
    if (binding != nullptr) out = binding->output;
    return status;
}

}  // namespace kov::net
