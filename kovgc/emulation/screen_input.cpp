#include "kovgc/emulation/screen_input.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace kov::gc {

namespace {
constexpr std::uint8_t kTelnetIac = 255;
// Text is looked at this far ahead for the next IAC. The interpreter often
// stops early (at a scroll), so a bounded look keeps a flood from being
// searched again and again to its end.
constexpr std::size_t kTelnetLookAhead = 256;
}

ScreenInput::ScreenInput(ScreenModel& model, EmulatorOutput& output)
    : model_(model), output_(output), vt100_(model, output), kovTerm_(model, output) {}

std::size_t ScreenInput::runBatch(ScreenByteSource& source, ScreenLanguage language) {
    if (model_.repaintPending()) return 0;
    model_.beginBatch();
    std::size_t interpreted = 0;
    for (;;) {
        if (at_ == end_) {
            at_ = 0;
            end_ = source.take(taken_);
            if (end_ == 0) break;
        }
        const std::size_t count = feed(std::span(taken_.data() + at_, end_ - at_), language);
        at_ += count;
        interpreted += count;
        if (model_.scrolledInBatch()) break;
    }
    model_.endBatch();
    return interpreted;
}

std::size_t ScreenInput::feed(std::span<const std::uint8_t> bytes, ScreenLanguage language) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        at += interpret(bytes.subspan(at), language);
        if (model_.scrolledInBatch()) break;
    }
    return at;
}

std::size_t ScreenInput::interpret(std::span<const std::uint8_t> bytes, ScreenLanguage language) {
    if (language == ScreenLanguage::KovTerm) {
        // A VT100 sequence begun before the switch to Kov-Term still ends
        // in the VT100 collector.
        if (vt100_.collecting()) return vt100_.feed(bytes.first(1));
        return kovTerm_.feed(bytes);
    }
    if (output_.telnetInCommand() || bytes.front() == kTelnetIac) {
        if (const std::optional<std::uint8_t> left = output_.throughTelnet(bytes.front())) vt100_.feed(*left);
        return 1;
    }
    // Outside a command the Telnet layer passes everything up to the next IAC.
    const std::size_t window = std::min(bytes.size(), kTelnetLookAhead);
    const void* iac = std::memchr(bytes.data(), kTelnetIac, window);
    const std::size_t text = iac ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(iac) - bytes.data()) : window;
    return vt100_.feed(bytes.first(text));
}

}  // namespace kov::gc
