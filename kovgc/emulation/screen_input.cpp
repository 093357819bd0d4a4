/*
 * Routes screen bytes by language. While the VT100 side is still collecting a sequence in Kov-Term
 * mode, it gets one byte per call, so each following byte is routed afresh.
 */
#include "kovgc/emulation/screen_input.h"

namespace kov::gc {

ScreenInput::ScreenInput(ScreenModel& model, EmulatorOutput& output) : vt100_(model, output), kovTerm_(model, output) {}

std::size_t ScreenInput::feed(std::span<const std::uint8_t> bytes, ScreenLanguage language) {
    if (bytes.empty()) return 0;
    if (language == ScreenLanguage::Telnet) return vt100_.feed(bytes);
    if (vt100_.collecting()) return vt100_.feed(bytes.first(1));
    return kovTerm_.feed(bytes);
}

}  // namespace kov::gc
