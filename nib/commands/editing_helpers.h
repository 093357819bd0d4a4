// Small pieces the editing functions share: positions in the current buffer
// and steps across line ends, word classes, and deleting a range into an
// undelete buffer.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"
#include "nib/commands/editor_commands.h"
#include "nib/engine/editing_location.h"

namespace nib::edit {

// A place in the current buffer.
struct Position {
    Record* record = nullptr;
    LineNumber line = 0;
    std::uint16_t offset = 0;

    bool atLineEnd() const { return offset >= record->length; }
    // The character here; a line end reads as '\n'.
    char character() const { return atLineEnd() ? '\n' : record->text()[offset]; }
    bool operator==(const Position& other) const {
        return line == other.line && offset == other.offset;
    }
};

Position here();
TextBuffer& buffer();

// One character on, across a line end (reading input as it goes); false at
// the end of the buffer.
bool stepForward(Position& position);
// One character back; false at the start of the buffer.
bool stepBack(Position& position);

// The start of the line `lines` further down (up when negative) from
// `from`, or of the last line reached at an end of the buffer; `reached`
// tells whether the whole way was gone.
Position linesFrom(Position from, std::int64_t lines, bool* reached = nullptr);

// The blanks and tabs a line begins with.
std::string leadingBlanks(const Record* record);

// Makes `position` the editing location and brings the window to it.
void moveTo(EditorCommands& commands, const Position& position);
// The start of `line` (held to the lines the buffer has); null record when
// the buffer has no such line.
Position lineStart(LineNumber line);
// Offset `offset` of `line`, held to the line's length (null record when
// the buffer has no such line).
Position positionAt(LineNumber line, std::uint16_t offset);

// Word classes of a character under the current token and separator lists.
enum class WordClass { Separator, Token, Word };
WordClass wordClass(const CommandSettings& settings, char c);
// The start of the next word (forward) or of this or the previous word
// (backward) from `from`; stops at the ends of the buffer.
Position nextWord(const CommandSettings& settings, Position from, bool forward);

// Removes the range from `from` to `to` (either order) into the reserved
// undelete buffer `reserved`, which it replaces, and leaves the editing
// location at the start of the range. Messages go to the view.
kov::Status deleteInto(EditorCommands& commands, int reserved, Position from, Position to);

// Shows a status that is not success; returns whether it was success.
bool report(EditorCommands& commands, kov::Status status);

// "Working" shows while a buffer is written or a whole file read.
class WorkingSign {
public:
    explicit WorkingSign(CommandView& view) : view_(view) { view_.beginWorking(); }
    ~WorkingSign() { view_.endWorking(); }
    WorkingSign(const WorkingSign&) = delete;
    WorkingSign& operator=(const WorkingSign&) = delete;

private:
    CommandView& view_;
};

// Whether the file `name` can be read: 0, or why not ("File does not exist").
kov::Status readableFile(std::string_view name);

// Inserts `ch` `count` times at the editing location and moves past it,
// wrapping words at the word-wrap column.
void insertCharacter(EditorCommands& commands, char ch, std::int64_t count);

// The text of the current buffer between two positions (line ends as "\n").
std::string textBetween(Position from, const Position& to);

// How a number typed at a prompt may end: with blanks only, or with a
// blank and then anything (the rest is not read).
enum class TypedNumberEnd : std::uint8_t { BlanksOnly, BlankThenAnything };
inline constexpr std::int64_t kNotANumber = std::numeric_limits<std::int64_t>::min();

// The count when it was given, else a number typed at `promptText`
// (leading blanks skipped): nullopt when the prompt was cancelled,
// kNotANumber for a text that is none.
std::optional<std::int64_t> countOrTypedNumber(EditorCommands& c, Count n, std::string_view promptText,
                                               TypedNumberEnd end);

}  // namespace nib::edit
