/*
 * Turns the ring's scan codes and menu commands into key events for the editing thread.
 * nextFromRing feeds every waiting scan code through the translator before it takes a menu
 * command. readKey loops over it, passes each event to the journal and skips a line feed that
 * directly follows a carriage return when the crlf hook says so. It sleeps on the ring between
 * empty rounds.
 */
#include "nib/commands/keyboard_input.h"

namespace nib {

KeyboardInput::KeyboardInput(KeystrokeRing& ring, ScanCodeTranslator::CapsLockReader capsLock)
    : ring_(ring), translator_(std::move(capsLock)) {}

std::optional<KeyEvent> KeyboardInput::nextFromRing(std::optional<MenuCommand>& menu) {
    // Codes that complete no event, such as a prefix, are consumed here without returning.
    while (std::optional<std::uint8_t> code = ring_.pop()) {
        if (std::optional<KeyEvent> key = translator_.feed(*code)) {
            return key;
        }
    }
    if (std::optional<MenuCommand> command = ring_.takeMenuCommand()) {
        // The hook runs before the event is returned, so the count and text are in place when the
        // function runs.
        if (menuArguments_) {
            menuArguments_(*command);
        }
        const KeyEvent key = functionKey(command->code);
        menu = std::move(command);
        return key;
    }
    return std::nullopt;
}

std::optional<KeyEvent> KeyboardInput::readKey() {
    for (;;) {
        std::optional<MenuCommand> menu;
        if (std::optional<KeyEvent> key = nextFromRing(menu)) {
            if (journal_) {
                journal_(*key, menu ? &*menu : nullptr);
            }
            // The flag is set afresh for each event, so only the event right after a carriage
            // return can be skipped.
            const bool lineFeedAfterReturn = afterCarriageReturn_ && *key == typedKey(0x0A);
            afterCarriageReturn_ = *key == typedKey(0x0D);
            if (lineFeedAfterReturn && crlf_ && crlf_()) continue;
            return key;
        }
        if (!ring_.wait()) {
            return std::nullopt;
        }
    }
}

}  // namespace nib
