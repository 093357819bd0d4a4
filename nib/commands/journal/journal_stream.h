// The byte stream of a journal: how each keystroke is written and how a
// journal (whole, or cut off anywhere by a crash) is read back as events.
//
// A typed character is its own byte; a menu command with no count and no
// text is FE 05 FC and its two bytes, low first; any other keystroke is FE,
// its kind and its code byte. A menu choice that carries a count or a text
// (or whose code has a byte the stream reserves) is written under the
// menu-choice kind, which no older journal contains: FE 06 and then its
// code, count and text as hexadecimal digits, so that it replays as the
// same command. After the state key a journal names its file (FE 08, see
// appendJournalFileMark). On the disk a line feed inside the data is
// written as BB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nib/commands/key_event.h"
#include "nib/commands/keystroke_ring.h"

namespace nib {

namespace journal_byte {
inline constexpr std::uint8_t kEscape = 0xFE;       // the next byte is the kind of the next keystroke
inline constexpr std::uint8_t kValue = 0xFC;        // the next two bytes are a 16-bit value, low first
inline constexpr std::uint8_t kLineFeed = 0xBB;     // stands for 0x0A inside a line
inline constexpr std::uint8_t kMenuChoiceKind = 6;  // a menu choice with its count and text
inline constexpr std::uint8_t kPositionKind = 7;    // where editing was when the file was written
inline constexpr std::uint8_t kFileMarkKind = 8;    // the file the journal belongs to
}  // namespace journal_byte

// The longest file name a journal's file mark carries.
inline constexpr std::size_t kJournalFileNameLimit = 4095;

// The longest menu text a journal keeps (menu texts are short keywords).
inline constexpr std::size_t kJournalMenuTextLimit = 255;

// Where editing was in the journal's file when the file was written: the
// journal starts again there, so that a replay starts from what was
// written (FE 07, the line in 8 and the offset in 4 hexadecimal digits).
struct JournalPosition {
    std::int32_t line = 1;
    std::uint16_t offset = 0;
    bool operator==(const JournalPosition&) const = default;
};

// One keystroke read back, with the count and text of a menu choice; or,
// instead of a keystroke, a position or the name of the journal's file.
struct JournalEvent {
    KeyEvent key;
    std::optional<MenuCommand> menu = std::nullopt;
    std::optional<JournalPosition> position = std::nullopt;
    std::optional<std::string> file = std::nullopt;
    bool operator==(const JournalEvent&) const = default;
};

void appendJournalPosition(std::string& stream, JournalPosition position);
// The file the journal belongs to (FE 08, the length in 4 and each byte in
// 2 hexadecimal digits): written after the state key, so that a recovery
// can refuse the journal of another file that shares the journal's name.
void appendJournalFileMark(std::string& stream, std::string_view fileName);

// Appends the encoding of a keystroke (kind 5 events with `menu` set use the
// menu-choice form when they need it).
void appendJournalKey(std::string& stream, KeyEvent key, const MenuCommand* menu = nullptr);

// One flush as it goes to the file: the pending bytes with each line feed
// written as BB, then CR LF.
std::string journalLine(std::string_view pending);

// The stream as it lies in the file: lines joined (each CR LF dropped), BB
// read as a line feed where it stands for a character.
struct JournalDecoding {
    std::vector<JournalEvent> events;
    // Bytes at the end that did not make a whole keystroke (a crash during
    // a write) or a malformed menu choice, where reading stopped.
    std::size_t bytesLeftOver = 0;
};
JournalDecoding decodeJournal(std::string_view fileBytes);

// The bytes of `events` as a stream (without line ends or BB standing in).
std::string encodeJournal(const std::vector<JournalEvent>& events);

}  // namespace nib
