// The keys of a PC keyboard and the set-1 scan codes they send. The window
// layer names keys in these terms; everything below it sees only what a PC
// keyboard would send: a make code on press, the make code | 0x80 (break) on
// release, each preceded by 0xE0 for the extended keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kov {

enum class KeyAction { Press, Release };

// Each enumerator's value is its row index in kPcScanCodes, so the enumerators and the table rows
// must keep the same order. rowsFollowTheKeyOrder checks this at compile time, and a new key goes
// into both at the same place.
enum class PcKey : std::uint8_t {
    Escape,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Minus, Equal, Backspace, Tab,
    Q, W, E, R, T, Y, U, I, O, P, LeftBracket, RightBracket, Enter,
    LeftCtrl,
    A, S, D, F, G, H, J, K, L, Semicolon, Apostrophe, Grave,
    LeftShift, Backslash,
    Z, X, C, V, B, N, M, Comma, Period, Slash, RightShift,
    KeypadMultiply, LeftAlt, Space, CapsLock,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    NumLock, ScrollLock,
    Keypad7, Keypad8, Keypad9, KeypadMinus,
    Keypad4, Keypad5, Keypad6, KeypadPlus,
    Keypad1, Keypad2, Keypad3, Keypad0, KeypadPeriod,
    Iso102nd, F11, F12,
    // Extended keys (0xE0 prefix).
    KeypadEnter, RightCtrl, KeypadDivide, PrintScreen, RightAlt,
    Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
    LeftWindows, RightWindows, Menu,
};

// Sent as a byte of its own ahead of an extended key's code, on release as well as on press.
inline constexpr std::uint8_t kExtendedPrefix = 0xE0;
// ORed into the make code for a release. Every make code in the table is below 0x80, so a break
// byte never equals any make code.
inline constexpr std::uint8_t kBreakBit = 0x80;

// One table row: a key's make code and whether the prefix goes before it. Some extended keys share
// a make code with a plain key (Enter and KeypadEnter both have 0x1C), and only the extended flag
// tells them apart.
struct PcScanCode {
    PcKey key;
    std::uint8_t make;
    bool extended;
};

// One row per key, in the order of the enumeration.
inline constexpr std::array<PcScanCode, 104> kPcScanCodes{{
    {PcKey::Escape, 0x01, false},
    {PcKey::Digit1, 0x02, false},       {PcKey::Digit2, 0x03, false},
    {PcKey::Digit3, 0x04, false},       {PcKey::Digit4, 0x05, false},
    {PcKey::Digit5, 0x06, false},       {PcKey::Digit6, 0x07, false},
    {PcKey::Digit7, 0x08, false},       {PcKey::Digit8, 0x09, false},
    {PcKey::Digit9, 0x0A, false},       {PcKey::Digit0, 0x0B, false},
    {PcKey::Minus, 0x0C, false},        {PcKey::Equal, 0x0D, false},
    {PcKey::Backspace, 0x0E, false},    {PcKey::Tab, 0x0F, false},
    {PcKey::Q, 0x10, false},            {PcKey::W, 0x11, false},
    {PcKey::E, 0x12, false},            {PcKey::R, 0x13, false},
    {PcKey::T, 0x14, false},            {PcKey::Y, 0x15, false},
    {PcKey::U, 0x16, false},            {PcKey::I, 0x17, false},
    {PcKey::O, 0x18, false},            {PcKey::P, 0x19, false},
    {PcKey::LeftBracket, 0x1A, false},  {PcKey::RightBracket, 0x1B, false},
    {PcKey::Enter, 0x1C, false},        {PcKey::LeftCtrl, 0x1D, false},
    {PcKey::A, 0x1E, false},            {PcKey::S, 0x1F, false},
    {PcKey::D, 0x20, false},            {PcKey::F, 0x21, false},
    {PcKey::G, 0x22, false},            {PcKey::H, 0x23, false},
    {PcKey::J, 0x24, false},            {PcKey::K, 0x25, false},
    {PcKey::L, 0x26, false},            {PcKey::Semicolon, 0x27, false},
    {PcKey::Apostrophe, 0x28, false},   {PcKey::Grave, 0x29, false},
    {PcKey::LeftShift, 0x2A, false},    {PcKey::Backslash, 0x2B, false},
    {PcKey::Z, 0x2C, false},            {PcKey::X, 0x2D, false},
    {PcKey::C, 0x2E, false},            {PcKey::V, 0x2F, false},
    {PcKey::B, 0x30, false},            {PcKey::N, 0x31, false},
    {PcKey::M, 0x32, false},            {PcKey::Comma, 0x33, false},
    {PcKey::Period, 0x34, false},       {PcKey::Slash, 0x35, false},
    {PcKey::RightShift, 0x36, false},   {PcKey::KeypadMultiply, 0x37, false},
    {PcKey::LeftAlt, 0x38, false},      {PcKey::Space, 0x39, false},
    {PcKey::CapsLock, 0x3A, false},
    {PcKey::F1, 0x3B, false},           {PcKey::F2, 0x3C, false},
    {PcKey::F3, 0x3D, false},           {PcKey::F4, 0x3E, false},
    {PcKey::F5, 0x3F, false},           {PcKey::F6, 0x40, false},
    {PcKey::F7, 0x41, false},           {PcKey::F8, 0x42, false},
    {PcKey::F9, 0x43, false},           {PcKey::F10, 0x44, false},
    {PcKey::NumLock, 0x45, false},      {PcKey::ScrollLock, 0x46, false},
    {PcKey::Keypad7, 0x47, false},      {PcKey::Keypad8, 0x48, false},
    {PcKey::Keypad9, 0x49, false},      {PcKey::KeypadMinus, 0x4A, false},
    {PcKey::Keypad4, 0x4B, false},      {PcKey::Keypad5, 0x4C, false},
    {PcKey::Keypad6, 0x4D, false},      {PcKey::KeypadPlus, 0x4E, false},
    {PcKey::Keypad1, 0x4F, false},      {PcKey::Keypad2, 0x50, false},
    {PcKey::Keypad3, 0x51, false},      {PcKey::Keypad0, 0x52, false},
    {PcKey::KeypadPeriod, 0x53, false}, {PcKey::Iso102nd, 0x56, false},
    {PcKey::F11, 0x57, false},          {PcKey::F12, 0x58, false},
    {PcKey::KeypadEnter, 0x1C, true},   {PcKey::RightCtrl, 0x1D, true},
    {PcKey::KeypadDivide, 0x35, true},  {PcKey::PrintScreen, 0x37, true},
    {PcKey::RightAlt, 0x38, true},
    {PcKey::Home, 0x47, true},          {PcKey::Up, 0x48, true},
    {PcKey::PageUp, 0x49, true},        {PcKey::Left, 0x4B, true},
    {PcKey::Right, 0x4D, true},         {PcKey::End, 0x4F, true},
    {PcKey::Down, 0x50, true},          {PcKey::PageDown, 0x51, true},
    {PcKey::Insert, 0x52, true},        {PcKey::Delete, 0x53, true},
    {PcKey::LeftWindows, 0x5B, true},   {PcKey::RightWindows, 0x5C, true},
    {PcKey::Menu, 0x5D, true},
}};

// Holds when every row's key equals its index and the last enumerator ends the table. Since the
// enumerators run from 0 without gaps, every key then has exactly one row, and scanCodeOf may
// index by key without searching. A row out of place or a key without a row fails the build.
constexpr bool rowsFollowTheKeyOrder() {
    for (std::size_t i = 0; i < kPcScanCodes.size(); ++i)
        if (static_cast<std::size_t>(kPcScanCodes[i].key) != i) return false;
    return static_cast<std::size_t>(PcKey::Menu) + 1 == kPcScanCodes.size();
}
static_assert(rowsFollowTheKeyOrder(), "one row per key, in enumeration order");

// Plain indexing by the enumerator's value, correct only because of the static_assert above.
constexpr const PcScanCode& scanCodeOf(PcKey key) {
    return kPcScanCodes[static_cast<std::size_t>(key)];
}

// The bytes one key sends for a press or a release: [0xE0] code.
class ScanCodeBytes {
public:
    // The empty value: no bytes, and empty() is true.
    constexpr ScanCodeBytes() = default;
    // Builds one or two bytes: the prefix if the key is extended, then the make code for a press
    // or make | 0x80 for a release. For example, Up released gives 0xE0, then 0x48 | 0x80 = 0xC8.
    // A plain key such as Q pressed gives just 0x10.
    constexpr ScanCodeBytes(PcKey key, KeyAction action) {
        const PcScanCode& code = scanCodeOf(key);
        if (code.extended) bytes_[size_++] = kExtendedPrefix;
        bytes_[size_++] = action == KeyAction::Press ? code.make
                                                     : static_cast<std::uint8_t>(code.make | kBreakBit);
    }
    // A view into this object's own array, so it must not outlive the ScanCodeBytes it came from.
    constexpr std::span<const std::uint8_t> bytes() const { return {bytes_.data(), size_}; }
    constexpr bool empty() const { return size_ == 0; }

private:
    // Two bytes suffice because a key sends at most the prefix and one code. size_ counts the used
    // bytes, from 0 up to 2.
    std::array<std::uint8_t, 2> bytes_{};
    std::size_t size_ = 0;
};

}  // namespace kov
