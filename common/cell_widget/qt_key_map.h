// The window side of the keyboard: Qt key events named as PC keys. Qt
// reports the symbol a key produced (with a US layout: Key_Exclam for
// Shift+1), not where the key sits, so one table names for each symbol the
// PC key that makes it, with the keypad modifier and the right-hand modifier
// keys told apart. Native scan codes are not used.
#pragma once

#include <QtCore/qnamespace.h>

#include <optional>

#include "common/pc_key.h"

class QKeyEvent;

namespace kov {

// Which of a pair of modifier keys (Shift, Ctrl, Alt, the logo key) was
// used; Qt gives both the same key value.
enum class KeySide { Left, Right };

// The side of a modifier key from the key symbol the window system reports
// as the event's native virtual key (X11 and Wayland keysyms: Shift_R,
// Control_R, Alt_R, Meta_R, Super_R are the right-hand ones).
KeySide keySideFromKeysym(quint32 nativeVirtualKey);

// The PC key of a Qt key; only Qt::KeypadModifier of the modifiers matters.
std::optional<PcKey> pcKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, KeySide side = KeySide::Left);

// The set-1 bytes that key sends for a press or a release; empty for a key
// that has no PC counterpart.
ScanCodeBytes scanCodesFromQt(int qtKey, Qt::KeyboardModifiers modifiers, KeyAction action,
                              KeySide side = KeySide::Left);

struct PcKeyStroke {
    PcKey key;
    KeyAction action;
    bool operator==(const PcKeyStroke&) const = default;
};

// A key press or release event as a PC key stroke. A held key repeats on a
// PC keyboard as repeated makes without breaks, so the releases Qt puts
// between auto-repeated presses give nothing; so do events of other types
// and keys without a PC counterpart.
std::optional<PcKeyStroke> pcKeyStrokeFromEvent(const QKeyEvent& event);

}  // namespace kov
