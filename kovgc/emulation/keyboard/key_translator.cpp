#include "kovgc/emulation/keyboard/key_translator.h"

#include <span>
#include <string_view>

#include "common/pc_key.h"
#include "kovgc/emulation/keyboard/key_sequences.h"
#include "kovgc/emulation/keyboard/key_table.h"

namespace kov::gc {

KeyTranslator::KeyTranslator(ByteSink& upstream, ByteSink& keyboardRing, KeyboardSession& session)
    : upstream_(upstream), keyboardRing_(keyboardRing), session_(session), capsLock_(session.capsLockOn()) {}

void KeyTranslator::refreshCapsLock() { capsLock_ = session_.capsLockOn(); }

void KeyTranslator::feed(std::uint8_t byte) {
    if (byte == kExtendedPrefix) {
        extendedPending_ = true;
        return;
    }
    if (extendedPending_) {
        extendedPending_ = false;
        if (auto keyCode = extendedKeyCode(byte)) sendKeyCode(*keyCode);
        return;
    }
    const KeyEntry& entry = keyEntry(byte);
    switch (entry.kind) {
    case KeyKind::None:
        return;
    case KeyKind::ShiftPressed:
        shiftDown_ = true;
        return;
    case KeyKind::ShiftReleased:
        shiftDown_ = false;
        return;
    case KeyKind::CtrlPressed:
        ctrlDown_ = true;
        return;
    case KeyKind::CtrlReleased:
        ctrlDown_ = false;
        return;
    case KeyKind::RefreshCapsLock:
        refreshCapsLock();
        return;
    case KeyKind::AltPressed:
        altDown_ = true;
        return;
    case KeyKind::AltReleased:
        altDown_ = false;
        return;
    case KeyKind::Key:
        break;
    }
    const std::uint8_t chosen = ctrlDown_ ? entry.withCtrl : shiftDown_ ? entry.withShift : entry.plain;
    if (entry.special) {
        // A UTF-8 host hears the modifiers of a function key with the key,
        // not as another key.
        const bool modified = session_.keyModes().utf8Host && (shiftDown_ || altDown_ || ctrlDown_) &&
                              !modifiedKeySequence(entry.plain, 1).empty();
        sendKeyCode(modified ? entry.plain : chosen);
        return;
    }
    const bool lowerCaseLetter = chosen >= 'a' && chosen <= 'z';
    queueCharacter(capsLock_ && lowerCaseLetter ? static_cast<std::uint8_t>(chosen - 'a' + 'A') : chosen);
}

// A key code without a sequence sends nothing. A sequence the keyboard ring
// cannot take whole is dropped whole, with a beep.
void KeyTranslator::sendKeyCode(std::uint8_t keyCode) {
    if (session_.keyModes().utf8Host && (shiftDown_ || altDown_ || ctrlDown_)) {
        const int modifier = 1 + (shiftDown_ ? 1 : 0) + (altDown_ ? 2 : 0) + (ctrlDown_ ? 4 : 0);
        const std::string modified = modifiedKeySequence(keyCode, modifier);
        if (!modified.empty()) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(modified.data());
            if (!keyboardRing_.put(std::span(bytes, modified.size()))) session_.beep();
            return;
        }
    }
    const std::string_view sequence = keySequence(keyCode, session_.keyModes());
    if (sequence.empty()) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sequence.data());
    if (!keyboardRing_.put(std::span(bytes, sequence.size()))) session_.beep();
}

void KeyTranslator::queueCharacter(std::uint8_t character) {
    // A UTF-8 host in new line mode hears Return as CR LF, in one piece.
    if (character == '\r' && session_.keyModes().utf8Host && session_.keyModes().newLineMode) {
        const std::uint8_t newLine[] = {'\r', '\n'};
        if (!upstream_.put(newLine)) session_.beep();
        return;
    }
    // Alt+key is ESC and the key for a UTF-8 host, in one piece.
    if (altDown_ && session_.keyModes().utf8Host) {
        const std::uint8_t withEscape[] = {0x1B, character};
        if (!upstream_.put(withEscape)) session_.beep();
        return;
    }
    if (!upstream_.put(std::span(&character, 1))) session_.beep();
}

}  // namespace kov::gc
