/*
 * Turns Qt key events into PC keys through one table searched in order. Each lookup picks a place:
 * the keypad when Qt sets the keypad modifier, the right hand when the native keysym is a
 * right-hand modifier, and the main block otherwise. It returns the key's row for that place, or
 * else the key's first row. pcKeyStrokeFromEvent ties the steps together: the event type gives
 * press or release, the keysym gives the side, and the key and modifiers give the PC key.
 * scanCodesFromQt turns the same lookup into scan code bytes.
 */
#include "common/cell_widget/qt_key_map.h"

#include <QtGui/QKeyEvent>

#include <array>

namespace kov {
namespace {

// Keypad is chosen from the modifiers and RightHand from the keysym side; Main is what is left.
enum class Place : std::uint8_t { Main, Keypad, RightHand };

// Several rows may share one Qt key in different places, and several Qt keys may share one PC key,
// such as a digit and its shifted symbol.
struct QtKeyRow {
    int qtKey;
    Place place;
    PcKey key;
};

using enum Place;

// Qt key, where it was pressed, PC key. A key looked up in a place it has no
// row for takes its first row, so each key's main row comes first: Key_Up
// without the keypad modifier is the grey arrow, and Key_Enter without it is
// still keypad Enter. Shifted symbols are those of a US layout.
constexpr std::array kQtKeys = std::to_array<QtKeyRow>({
    {Qt::Key_Escape, Main, PcKey::Escape},
    {Qt::Key_1, Main, PcKey::Digit1},          {Qt::Key_Exclam, Main, PcKey::Digit1},
    {Qt::Key_2, Main, PcKey::Digit2},          {Qt::Key_At, Main, PcKey::Digit2},
    {Qt::Key_3, Main, PcKey::Digit3},          {Qt::Key_NumberSign, Main, PcKey::Digit3},
    {Qt::Key_4, Main, PcKey::Digit4},          {Qt::Key_Dollar, Main, PcKey::Digit4},
    {Qt::Key_5, Main, PcKey::Digit5},          {Qt::Key_Percent, Main, PcKey::Digit5},
    {Qt::Key_6, Main, PcKey::Digit6},          {Qt::Key_AsciiCircum, Main, PcKey::Digit6},
    {Qt::Key_7, Main, PcKey::Digit7},          {Qt::Key_Ampersand, Main, PcKey::Digit7},
    {Qt::Key_8, Main, PcKey::Digit8},          {Qt::Key_Asterisk, Main, PcKey::Digit8},
    {Qt::Key_9, Main, PcKey::Digit9},          {Qt::Key_ParenLeft, Main, PcKey::Digit9},
    {Qt::Key_0, Main, PcKey::Digit0},          {Qt::Key_ParenRight, Main, PcKey::Digit0},
    {Qt::Key_Minus, Main, PcKey::Minus},       {Qt::Key_Underscore, Main, PcKey::Minus},
    {Qt::Key_Equal, Main, PcKey::Equal},       {Qt::Key_Plus, Main, PcKey::Equal},
    {Qt::Key_Backspace, Main, PcKey::Backspace},
    {Qt::Key_Tab, Main, PcKey::Tab},           {Qt::Key_Backtab, Main, PcKey::Tab},
    {Qt::Key_Q, Main, PcKey::Q},               {Qt::Key_W, Main, PcKey::W},
    {Qt::Key_E, Main, PcKey::E},               {Qt::Key_R, Main, PcKey::R},
    {Qt::Key_T, Main, PcKey::T},               {Qt::Key_Y, Main, PcKey::Y},
    {Qt::Key_U, Main, PcKey::U},               {Qt::Key_I, Main, PcKey::I},
    {Qt::Key_O, Main, PcKey::O},               {Qt::Key_P, Main, PcKey::P},
    {Qt::Key_BracketLeft, Main, PcKey::LeftBracket},   {Qt::Key_BraceLeft, Main, PcKey::LeftBracket},
    {Qt::Key_BracketRight, Main, PcKey::RightBracket}, {Qt::Key_BraceRight, Main, PcKey::RightBracket},
    {Qt::Key_Return, Main, PcKey::Enter},
    {Qt::Key_Control, Main, PcKey::LeftCtrl},  {Qt::Key_Control, RightHand, PcKey::RightCtrl},
    {Qt::Key_A, Main, PcKey::A},               {Qt::Key_S, Main, PcKey::S},
    {Qt::Key_D, Main, PcKey::D},               {Qt::Key_F, Main, PcKey::F},
    {Qt::Key_G, Main, PcKey::G},               {Qt::Key_H, Main, PcKey::H},
    {Qt::Key_J, Main, PcKey::J},               {Qt::Key_K, Main, PcKey::K},
    {Qt::Key_L, Main, PcKey::L},
    {Qt::Key_Semicolon, Main, PcKey::Semicolon},   {Qt::Key_Colon, Main, PcKey::Semicolon},
    {Qt::Key_Apostrophe, Main, PcKey::Apostrophe}, {Qt::Key_QuoteDbl, Main, PcKey::Apostrophe},
    {Qt::Key_QuoteLeft, Main, PcKey::Grave},       {Qt::Key_AsciiTilde, Main, PcKey::Grave},
    {Qt::Key_Shift, Main, PcKey::LeftShift},   {Qt::Key_Shift, RightHand, PcKey::RightShift},
    {Qt::Key_Backslash, Main, PcKey::Backslash},   {Qt::Key_Bar, Main, PcKey::Backslash},
    {Qt::Key_Z, Main, PcKey::Z},               {Qt::Key_X, Main, PcKey::X},
    {Qt::Key_C, Main, PcKey::C},               {Qt::Key_V, Main, PcKey::V},
    {Qt::Key_B, Main, PcKey::B},               {Qt::Key_N, Main, PcKey::N},
    {Qt::Key_M, Main, PcKey::M},
    {Qt::Key_Comma, Main, PcKey::Comma},       {Qt::Key_Less, Main, PcKey::Comma},
    {Qt::Key_Period, Main, PcKey::Period},     {Qt::Key_Greater, Main, PcKey::Period},
    {Qt::Key_Slash, Main, PcKey::Slash},       {Qt::Key_Question, Main, PcKey::Slash},
    {Qt::Key_Alt, Main, PcKey::LeftAlt},       {Qt::Key_Alt, RightHand, PcKey::RightAlt},
    {Qt::Key_AltGr, Main, PcKey::RightAlt},
    {Qt::Key_Space, Main, PcKey::Space},
    {Qt::Key_CapsLock, Main, PcKey::CapsLock},
    {Qt::Key_F1, Main, PcKey::F1},             {Qt::Key_F2, Main, PcKey::F2},
    {Qt::Key_F3, Main, PcKey::F3},             {Qt::Key_F4, Main, PcKey::F4},
    {Qt::Key_F5, Main, PcKey::F5},             {Qt::Key_F6, Main, PcKey::F6},
    {Qt::Key_F7, Main, PcKey::F7},             {Qt::Key_F8, Main, PcKey::F8},
    {Qt::Key_F9, Main, PcKey::F9},             {Qt::Key_F10, Main, PcKey::F10},
    {Qt::Key_F11, Main, PcKey::F11},           {Qt::Key_F12, Main, PcKey::F12},
    {Qt::Key_NumLock, Main, PcKey::NumLock},
    {Qt::Key_ScrollLock, Main, PcKey::ScrollLock},
    {Qt::Key_Print, Main, PcKey::PrintScreen},
    {Qt::Key_Home, Main, PcKey::Home},         {Qt::Key_Home, Keypad, PcKey::Keypad7},
    {Qt::Key_Up, Main, PcKey::Up},             {Qt::Key_Up, Keypad, PcKey::Keypad8},
    {Qt::Key_PageUp, Main, PcKey::PageUp},     {Qt::Key_PageUp, Keypad, PcKey::Keypad9},
    {Qt::Key_Left, Main, PcKey::Left},         {Qt::Key_Left, Keypad, PcKey::Keypad4},
    {Qt::Key_Clear, Keypad, PcKey::Keypad5},
    {Qt::Key_Right, Main, PcKey::Right},       {Qt::Key_Right, Keypad, PcKey::Keypad6},
    {Qt::Key_End, Main, PcKey::End},           {Qt::Key_End, Keypad, PcKey::Keypad1},
    {Qt::Key_Down, Main, PcKey::Down},         {Qt::Key_Down, Keypad, PcKey::Keypad2},
    {Qt::Key_PageDown, Main, PcKey::PageDown}, {Qt::Key_PageDown, Keypad, PcKey::Keypad3},
    {Qt::Key_Insert, Main, PcKey::Insert},     {Qt::Key_Insert, Keypad, PcKey::Keypad0},
    {Qt::Key_Delete, Main, PcKey::Delete},     {Qt::Key_Delete, Keypad, PcKey::KeypadPeriod},
    {Qt::Key_7, Keypad, PcKey::Keypad7},       {Qt::Key_8, Keypad, PcKey::Keypad8},
    {Qt::Key_9, Keypad, PcKey::Keypad9},       {Qt::Key_4, Keypad, PcKey::Keypad4},
    {Qt::Key_5, Keypad, PcKey::Keypad5},       {Qt::Key_6, Keypad, PcKey::Keypad6},
    {Qt::Key_1, Keypad, PcKey::Keypad1},       {Qt::Key_2, Keypad, PcKey::Keypad2},
    {Qt::Key_3, Keypad, PcKey::Keypad3},       {Qt::Key_0, Keypad, PcKey::Keypad0},
    {Qt::Key_Period, Keypad, PcKey::KeypadPeriod},
    {Qt::Key_Comma, Keypad, PcKey::KeypadPeriod},  // the decimal key of some layouts
    {Qt::Key_Asterisk, Keypad, PcKey::KeypadMultiply},
    {Qt::Key_Minus, Keypad, PcKey::KeypadMinus},
    {Qt::Key_Plus, Keypad, PcKey::KeypadPlus},
    {Qt::Key_Slash, Keypad, PcKey::KeypadDivide},
    {Qt::Key_Enter, Keypad, PcKey::KeypadEnter},
    {Qt::Key_Meta, Main, PcKey::LeftWindows},  {Qt::Key_Meta, RightHand, PcKey::RightWindows},
    {Qt::Key_Super_L, Main, PcKey::LeftWindows},
    {Qt::Key_Super_R, Main, PcKey::RightWindows},
    {Qt::Key_Menu, Main, PcKey::Menu},
});

// X keysyms of the right-hand modifier keys.
constexpr std::array<quint32, 5> kRightHandKeysyms{
    0xFFE2,  // Shift_R
    0xFFE4,  // Control_R
    0xFFE8,  // Meta_R
    0xFFEA,  // Alt_R
    0xFFEC,  // Super_R
};

}  // namespace

// Only the five keysyms in the list give Right. Any other value gives Left, including 0 and the
// keysym of any key that is not a modifier.
KeySide keySideFromKeysym(quint32 nativeVirtualKey) {
    for (quint32 keysym : kRightHandKeysyms)
        if (keysym == nativeVirtualKey) return KeySide::Right;
    return KeySide::Left;
}

std::optional<PcKey> pcKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, KeySide side) {
    // The keypad modifier wins over the side: Key_Home with the keypad modifier gives Keypad7
    // whichever side was reported.
    const Place wanted = modifiers.testFlag(Qt::KeypadModifier) ? Keypad
                         : side == KeySide::Right                ? RightHand
                                                                 : Main;
    // This is the key's first row in table order, used when no row matches the wanted place.
    // Key_Clear without the keypad modifier has no Main row, so it falls back to Keypad5;
    // Key_AltGr on the right falls back to RightAlt.
    const QtKeyRow* first = nullptr;
    for (const QtKeyRow& row : kQtKeys) {
        if (row.qtKey != qtKey) continue;
        // An exact place match returns at once. Key_Control with side Right finds its RightHand
        // row and gives RightCtrl.
        if (row.place == wanted) return row.key;
        if (first == nullptr) first = &row;
    }
    // A Qt key with no row at all has no PC counterpart.
    if (first == nullptr) return std::nullopt;
    return first->key;
}

ScanCodeBytes scanCodesFromQt(int qtKey, Qt::KeyboardModifiers modifiers, KeyAction action, KeySide side) {
    const std::optional<PcKey> key = pcKeyFromQt(qtKey, modifiers, side);
    // A key not in the table gives an empty result rather than failing.
    if (!key) return {};
    return ScanCodeBytes(*key, action);
}

// Auto-repeated presses are kept, so a held key gives repeated presses, but the releases Qt puts
// between them are dropped. Event types other than press and release give nothing.
std::optional<PcKeyStroke> pcKeyStrokeFromEvent(const QKeyEvent& event) {
    KeyAction action = KeyAction::Press;
    if (event.type() == QEvent::KeyRelease) {
        if (event.isAutoRepeat()) return std::nullopt;
        action = KeyAction::Release;
    } else if (event.type() != QEvent::KeyPress) {
        return std::nullopt;
    }
    const std::optional<PcKey> key =
        pcKeyFromQt(event.key(), event.modifiers(), keySideFromKeysym(event.nativeVirtualKey()));
    if (!key) return std::nullopt;
    return PcKeyStroke{*key, action};
}

}  // namespace kov
