#include "nib/commands/keyboard_input.h"

namespace nib {

KeyboardInput::KeyboardInput(KeystrokeRing& ring, ScanCodeTranslator::CapsLockReader capsLock)
    : ring_(ring), translator_(std::move(capsLock)) {}

std::optional<KeyEvent> KeyboardInput::nextFromRing() {
    while (std::optional<std::uint8_t> code = ring_.pop()) {
        if (std::optional<KeyEvent> key = translator_.feed(*code)) {
            return key;
        }
    }
    if (std::optional<MenuCommand> command = ring_.takeMenuCommand()) {
        if (menuArguments_) {
            menuArguments_(*command);
        }
        return functionKey(command->code);
    }
    return std::nullopt;
}

std::optional<KeyEvent> KeyboardInput::readKey() {
    for (;;) {
        if (std::optional<KeyEvent> key = nextFromRing()) {
            if (journal_) {
                journal_(*key);
            }
            return key;
        }
        if (!ring_.wait()) {
            return std::nullopt;
        }
    }
}

}  // namespace nib
