// The VT100 escape and control sequences this terminal knows: how a
// collected sequence becomes its key, and the two dispatch tables that map
// keys to actions. A key whose last character is below "`" is looked up in
// the upper table, any other in the lower table; unknown keys are dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kovgc/emulation/character_sets.h"

namespace kov::gc {

// The collector keeps this many characters of a sequence (after ESC).
inline constexpr std::size_t kCollectorLimit = 11;
// A UTF-8 host's sequences run longer: 24-bit colours for both planes in
// one rendition take 36 characters.
inline constexpr std::size_t kXtermCollectorLimit = 64;

enum class Vt100Action : std::uint8_t {
    CursorUp,
    CursorDown,
    CursorRight,
    CursorLeft,
    CursorPosition,
    EraseInDisplay,
    EraseInLine,
    Index,
    NextLine,
    ReverseIndex,
    Designate,      // designator := set
    SingleShift,    // SS := designator, pending
    LockGL,         // GL := designator
    LockGR,         // GR := designator
    SaveCursor,
    RestoreCursor,
    SelectGraphicRendition,
    ScrollRegion,
    PrinterController,
    StatusReport,
    DeviceAttributes,
    SetTabStop,
    ClearTabStop,   // at the cursor (0) or all (3)
    SetPrivateModes,    // ESC [ ? ... h
    ResetPrivateModes,  // ESC [ ? ... l
    Swallow,        // recognised and consumed; changes nothing here
    // A UTF-8 host's screen only (xterm's vocabulary).
    CursorColumn,
    CursorRow,
    CursorNextLine,
    CursorPreviousLine,
    InsertLines,
    DeleteLines,
    InsertCharacters,
    DeleteCharacters,
    EraseCharacters,
    ScrollUpLines,
    ScrollDownLines,
    RepeatCharacter,
    KeypadApplication,
    KeypadNumeric,
    PositionReport,
    ControlString,  // OSC, DCS, PM, APC: the text up to its end is skipped
    SetModes,       // ESC [ ... h: insert mode (4)
    ResetModes,     // ESC [ ... l
    ForwardTabs,    // ESC [ n I
    BackwardTabs,   // ESC [ n Z
    FullReset,      // ESC c
    SoftReset,      // ESC [ ! p
    ScreenAlignment,    // ESC # 8
    ReportMode,         // ESC [ n $ p
    ReportPrivateMode,  // ESC [ ? n $ p
};

struct SequenceEntry {
    std::string_view key;
    Vt100Action action;
    std::uint8_t designator = 0;
    CharacterSet set = CharacterSet::Ascii;
};

// The longest key: the kept characters and the final one.
inline constexpr std::size_t kKeyLimit = kXtermCollectorLimit + 1;

// A key built from a collected sequence.
class SequenceKey {
public:
    // For a sequence that begins with "[", every character from "0" to ">"
    // (parameters and their separators) is left out; other sequences are
    // their own key. `droppedFinal` is appended when the collector was full
    // and could not keep the final character itself.
    explicit SequenceKey(std::string_view collected, char droppedFinal = '\0');
    std::string_view text() const { return {chars_.data(), size_}; }

private:
    std::array<char, kKeyLimit> chars_{};
    std::size_t size_ = 0;
};

// The entry of the upper or lower table for a key, or nullptr.
const SequenceEntry* findSequence(std::string_view key);

// A UTF-8 host's screen looks here first: xterm's sequences, some of which
// mean something else to a Kov-32 host ("[F", "[G") or nothing at all.
const SequenceEntry* findXtermSequence(std::string_view key);

}  // namespace kov::gc
