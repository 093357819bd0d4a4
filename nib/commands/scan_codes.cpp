#include "nib/commands/scan_codes.h"

#include <array>
#include <utility>

namespace nib {

namespace {

constexpr std::uint8_t kNumLockCode = 0x45;

constexpr std::uint8_t kExtendedPrefix = 0xE0;

// Keys reached with the 0xE0 prefix: the grey editing keys, keypad / and
// keypad Enter. Every other extended code is ignored.
struct ExtendedKey {
    std::uint8_t scanCode;
    std::uint8_t special;  // kind-1 code
};
constexpr ExtendedKey kExtendedKeys[] = {
    {0x52, 0x97},  // Insert
    {0x53, 0x98},  // Delete (Remove)
    {0x4B, 0x83},  // left
    {0x4D, 0x82},  // right
    {0x48, 0x80},  // up
    {0x50, 0x81},  // down
    {0x47, 0xB5},  // Home
    {0x4F, 0xB6},  // End
    {0x49, 0x9A},  // Prev page
    {0x51, 0x9B},  // Next page
    {0x35, 0xB3},  // keypad /
    {0x1C, 0x84},  // keypad Enter
};

// The key table: for each key its code in the plain, shifted and Control
// state and its kind. Kind-1 keys give their code only in the plain state.
struct KeyCodes {
    std::uint8_t scanCode;
    std::uint8_t plain;
    std::uint8_t shifted;
    std::uint8_t control;
    std::uint8_t kind;
};
constexpr std::uint8_t C = key_kind::kCharacter;
constexpr std::uint8_t N = key_kind::kNamedKey;

// clang-format off
constexpr KeyCodes kKeyTable[] = {
    {0x01, 0x1B, 0, 0, C},           // Escape
    {0x02, '1', '!', 0, C},
    {0x03, '2', '@', 0, C},
    {0x04, '3', '#', '#', C},
    {0x05, '4', '$', '$', C},
    {0x06, '5', '%', '%', C},
    {0x07, '6', '^', 0x1E, C},
    {0x08, '7', '&', '&', C},
    {0x09, '8', '*', '*', C},
    {0x0A, '9', '(', '(', C},
    {0x0B, '0', ')', ')', C},
    {0x0C, '-', '_', 0x1F, C},
    {0x0D, '=', '+', '+', C},
    {0x0E, 0x7F, 0x7F, 0x7F, C},     // Backspace
    {0x0F, 0x09, 0x0C, 0x0E, C},     // Tab
    {0x10, 'q', 'Q', 0x01, C},       // Control-Q gives 0x01
    {0x11, 'w', 'W', 0x17, C},
    {0x12, 'e', 'E', 0x05, C},
    {0x13, 'r', 'R', 0x12, C},
    {0x14, 't', 'T', 0x14, C},
    {0x15, 'y', 'Y', 0x19, C},
    {0x16, 'u', 'U', 0x15, C},
    {0x17, 'i', 'I', 0x09, C},
    {0x18, 'o', 'O', 0x0F, C},
    {0x19, 'p', 'P', 0x10, C},
    {0x1A, '[', '{', 0x1B, C},
    {0x1B, ']', '}', 0x1D, C},
    {0x1C, 0x0D, 0x0D, 0x74, C},     // Enter
    {0x1E, 'a', 'A', 0x01, C},
    {0x1F, 's', 'S', 0x00, C},       // Control-S gives 0x00
    {0x20, 'd', 'D', 0x04, C},
    {0x21, 'f', 'F', 0x06, C},
    {0x22, 'g', 'G', 0x07, C},
    {0x23, 'h', 'H', 0x08, C},
    {0x24, 'j', 'J', 0x0A, C},
    {0x25, 'k', 'K', 0x0B, C},
    {0x26, 'l', 'L', 0x0C, C},
    {0x27, ';', ':', ':', C},
    {0x28, '\'', '"', '"', C},
    {0x29, '`', '~', '~', C},
    {0x2B, '\\', '|', 0x1C, C},
    {0x2C, 'z', 'Z', 0x1A, C},
    {0x2D, 'x', 'X', 0x18, C},
    {0x2E, 'c', 'C', 0x03, C},
    {0x2F, 'v', 'V', 0x16, C},
    {0x30, 'b', 'B', 0x02, C},
    {0x31, 'n', 'N', 0x0E, C},
    {0x32, 'm', 'M', 0x0D, C},
    {0x33, ',', '<', '<', C},
    {0x34, '.', '>', '>', C},
    {0x35, '/', '?', '?', C},
    {0x39, ' ', ' ', ' ', C},        // space
    {0x56, '\\', '|', '|', C},
    {0x3B, 0x85, 0, 0, N},           // F1 = PF1
    {0x3C, 0x86, 0, 0, N},           // F2 = PF2
    {0x3D, 0x87, 0, 0, N},           // F3 = PF3
    {0x3E, 0x88, 0, 0, N},           // F4 = PF4
    {0x45, 0x85, 0, 0, N},           // Num Lock = PF1
    {0x37, 0x87, 0, 0, N},           // keypad * = PF3
    {0x3F, 0x9C, 0, 0, N},           // F5
    {0x40, 0x9D, 0, 0, N},
    {0x41, 0x9E, 0, 0, N},
    {0x42, 0x9F, 0, 0, N},
    {0x43, 0xA0, 0, 0, N},
    {0x44, 0xA1, 0, 0, N},           // F10
    {0x57, 0xA2, 0, 0, N},           // F11
    {0x58, 0xA3, 0, 0, N},           // F12
    {0x47, 0x93, 0, 0, N},           // keypad 7
    {0x48, 0x94, 0, 0, N},           // keypad 8
    {0x49, 0x95, 0, 0, N},           // keypad 9
    {0x4A, 0x8A, 0, 0, N},           // keypad -
    {0x4B, 0x90, 0, 0, N},           // keypad 4
    {0x4C, 0x91, 0, 0, N},           // keypad 5
    {0x4D, 0x92, 0, 0, N},           // keypad 6
    {0x4E, 0xB2, 0, 0, N},           // keypad +
    {0x4F, 0x8D, 0, 0, N},           // keypad 1
    {0x50, 0x8E, 0, 0, N},           // keypad 2
    {0x51, 0x8F, 0, 0, N},           // keypad 3
    {0x52, 0x8C, 0, 0, N},           // keypad 0
    {0x53, 0x8B, 0, 0, N},           // keypad .
};
// clang-format on

// What a scan code does.
enum class ScanType : std::uint8_t {
    Ignored = 0,
    Key = 1,
    SetShift = 2,
    ClearShift = 3,
    SetControl = 4,
    ClearControl = 5,
    ReadCapsLock = 6,
};
struct ScanEntry {
    ScanType type = ScanType::Ignored;
    std::uint8_t index = 0;  // row of the key table for ScanType::Key
};

constexpr std::array<ScanEntry, 256> buildScanTable() {
    std::array<ScanEntry, 256> table{};
    for (std::size_t i = 0; i < std::size(kKeyTable); ++i) {
        table[kKeyTable[i].scanCode] = {ScanType::Key, static_cast<std::uint8_t>(i)};
    }
    table[0x2A] = {ScanType::SetShift, 0};   // left Shift
    table[0x36] = {ScanType::SetShift, 0};   // right Shift
    table[0xAA] = {ScanType::ClearShift, 0};
    table[0xB6] = {ScanType::ClearShift, 0};
    table[0x1D] = {ScanType::SetControl, 0};
    table[0x9D] = {ScanType::ClearControl, 0};
    table[0xBA] = {ScanType::ReadCapsLock, 0};  // Caps Lock release
    return table;
}
constexpr std::array<ScanEntry, 256> kScanTable = buildScanTable();

}  // namespace

ScanCodeTranslator::ScanCodeTranslator(CapsLockReader capsLock) : readCapsLock_(std::move(capsLock)) {
    if (readCapsLock_) {
        capsLock_ = readCapsLock_();
    }
}

std::optional<KeyEvent> ScanCodeTranslator::feed(std::uint8_t scanCode) {
    if (scanCode == kExtendedPrefix) {
        extended_ = true;
        return std::nullopt;
    }
    if (std::exchange(extended_, false)) {
        for (const ExtendedKey& key : kExtendedKeys) {
            if (key.scanCode == scanCode) {
                return namedKey(0x100 + key.special);
            }
        }
        return std::nullopt;
    }
    const ScanEntry entry = kScanTable[scanCode];
    switch (entry.type) {
    case ScanType::Ignored: return std::nullopt;
    case ScanType::Key: return numLockKept_ && scanCode == kNumLockCode ? std::nullopt : deliver(scanCode);
    case ScanType::SetShift: shift_ = true; return std::nullopt;
    case ScanType::ClearShift: shift_ = false; return std::nullopt;
    case ScanType::SetControl: control_ = true; return std::nullopt;
    case ScanType::ClearControl: control_ = false; return std::nullopt;
    case ScanType::ReadCapsLock:
        if (readCapsLock_) {
            capsLock_ = readCapsLock_();
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<KeyEvent> ScanCodeTranslator::deliver(std::uint8_t scanCode) const {
    const KeyCodes& key = kKeyTable[kScanTable[scanCode].index];
    std::uint8_t code = control_ ? key.control : shift_ ? key.shifted : key.plain;
    if (key.kind == key_kind::kNamedKey) {
        return namedKey(static_cast<std::uint16_t>(0x100 + code));
    }
    if (capsLock_ && code >= 'a' && code <= 'z') {
        code = static_cast<std::uint8_t>(code - 0x20);
    }
    return typedKey(code);
}

}  // namespace nib
