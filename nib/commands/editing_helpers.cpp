/*
 * Shared editing helpers, all working on the buffer of the global editing location. A Position
 * holds a record pointer, a line number and an offset. stepForward, stepBack and linesFrom walk
 * records with nextRecord and prevRecord and change the line number in step with the record. Word
 * motion sorts characters into classes using the command settings. Edits end with moveTo, which
 * sets the global location and has the view follow it. deleteInto and insertCharacter change the
 * text and pass any failure status to report, which shows it as a message.
 */
#include "nib/commands/editing_helpers.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>

#include "common/file_error.h"
#include "common/file_status.h"

#include "nib/engine/editor_status.h"
#include "nib/engine/files/file_names.h"
#include "nib/engine/navigation.h"
#include "nib/engine/ranges.h"
#include "nib/engine/text_operations.h"

namespace nib::edit {

// The line number comes from the buffer's currentLine, since the location itself holds only the
// record and offset.
Position here() {
    const EditingLocation& location = ::nib::location();
    return {location.record, location.buffer->currentLine, location.offset};
}

TextBuffer& buffer() { return *::nib::location().buffer; }

// An offset equal to the record's length is the line end, so a line of length 3 has four places.
// From offset 3 the step goes to offset 0 of the next record, with line + 1.
bool stepForward(Position& position) {
    if (position.offset < position.record->length) {
        ++position.offset;
        return true;
    }
    Record* next = nextRecord(buffer(), position.record);
    if (next == nullptr) {
        return false;
    }
    position = {next, position.line + 1, 0};
    return true;
}

// From offset 0 this lands on the previous record's line end (offset = its length), so crossing a
// line break takes exactly one step, the same as stepForward.
bool stepBack(Position& position) {
    if (position.offset > 0) {
        --position.offset;
        return true;
    }
    Record* previous = prevRecord(position.record);
    if (previous == nullptr) {
        return false;
    }
    position = {previous, position.line - 1, previous->length};
    return true;
}

Position linesFrom(Position from, std::int64_t lines, bool* reached) {
    const std::int64_t steps = lines < 0 ? -lines : lines;
    for (std::int64_t i = 0; i < steps; ++i) {
        Record* next = lines > 0 ? nextRecord(buffer(), from.record) : prevRecord(from.record);
        if (next == nullptr) {
            if (reached != nullptr) *reached = false;
            return {from.record, from.line, 0};
        }
        from = {next, from.line + (lines > 0 ? 1 : -1), 0};
    }
    if (reached != nullptr) *reached = true;
    from.offset = 0;
    return from;
}

// Stops at the first character that is neither blank nor tab, so an empty or unindented line gives
// an empty string.
std::string leadingBlanks(const Record* record) {
    std::string blanks;
    for (char ch : record->view()) {
        if (ch != ' ' && ch != '\t') break;
        blanks += ch;
    }
    return blanks;
}

// The location is set first because followLocation reads it to decide how the window must move.
void moveTo(EditorCommands& commands, const Position& position) {
    setLocation(position.record, position.line, position.offset);
    commands.view().followLocation();
}

// Lines below 1 give a null record without calling recordAtLine. The line number is kept as given
// even when the record is null.
Position lineStart(LineNumber line) {
    Record* record = line >= 1 ? recordAtLine(line) : nullptr;
    return {record, line, 0};
}

// Example: for a line of length 5, offset 9 becomes 5, the line end. With a null record the offset
// is 0.
Position positionAt(LineNumber line, std::uint16_t offset) {
    Position p = lineStart(line);
    p.offset = p.record != nullptr ? std::min<std::uint16_t>(offset, p.record->length) : 0;
    return p;
}

// The line end ('\n', which is what Position::character reads there) is always a separator. The
// separator list is checked before the token list, so a character found in both counts as a
// separator.
WordClass wordClass(const CommandSettings& settings, char c) {
    if (c == '\n' || settings.separatorCharacters.find(c) != std::string::npos) {
        return WordClass::Separator;
    }
    if (settings.tokenCharacters.find(c) != std::string::npos) {
        return WordClass::Token;
    }
    return WordClass::Word;
}

// A token is a word of one character: forward it takes a single step. Example on "ab  cd" from
// offset 0: the word steps go to offset 2, the separators to offset 4 ('c'). Backward from offset
// 4: a step to 3, separators back to 1 ('b'), then the word back to 0. At either end of the
// buffer, the position where the steps stopped is returned.
Position nextWord(const CommandSettings& settings, Position from, bool forward) {
    Position p = from;
    auto cls = [&](const Position& at) { return wordClass(settings, at.character()); };
    if (forward) {
        // Past the rest of this word, then past the separators.
        if (cls(p) == WordClass::Token) {
            stepForward(p);
        } else if (cls(p) == WordClass::Word) {
            while (cls(p) == WordClass::Word && stepForward(p)) {
            }
        }
        while (cls(p) == WordClass::Separator && stepForward(p)) {
        }
        return p;
    }
    // Back over separators to the previous word, then to its start.
    if (!stepBack(p)) {
        return p;
    }
    while (cls(p) == WordClass::Separator) {
        if (!stepBack(p)) return p;
    }
    if (cls(p) == WordClass::Word) {
        // The steps are tried on a copy, so p stops on the word's first character and not on the
        // separator before it.
        Position before = p;
        while (stepBack(before) && cls(before) == WordClass::Word) {
            p = before;
        }
    }
    return p;
}

// A name that cannot be turned into a host path gives that conversion's status, and access() is
// not called. errno is read straight after the failed access() call, before anything else can
// change it.
kov::Status readableFile(std::string_view name) {
    std::string host;
    if (const kov::Status status = hostPathOf(name, host)) return status;
    if (::access(host.c_str(), R_OK) == 0) return kov::kSuccess;
    return kov::statusForFileError(kov::fileErrorKindFromErrno(errno), kov::file_status::kFileNotFound);
}

// Success shows nothing, so callers can chain `if (!report(...)) return;` after each step.
bool report(EditorCommands& commands, kov::Status status) {
    if (status != kov::kSuccess) {
        commands.view().showMessage(status);
        return false;
    }
    return true;
}

// Positions are ordered by line and then offset. Equal positions return success at once: the
// reserved buffer keeps its earlier contents and the location does not move.
kov::Status deleteInto(EditorCommands& commands, int reserved, Position from, Position to) {
    if (to.line < from.line || (to.line == from.line && to.offset < from.offset)) {
        std::swap(from, to);
    }
    if (from == to) {
        return kov::kSuccess;
    }
    TextBuffer* target = reservedBuffer(reserved);
    // Text deleted backwards from the location comes back before it.
    const bool deletedForward = !(here() == to);
    const kov::Status status = moveRange(from.line, from.offset, to.line, to.offset, *target, true, true);
    if (status == kov::kSuccess) {
        target->flags = deletedForward ? (target->flags | TextBuffer::kUndeleteBefore)
                                       : (target->flags & ~TextBuffer::kUndeleteBefore);
        // After the move, the start is looked up again from its line number rather than taken from
        // from.record, and the offset is then put back.
        Position start = lineStart(from.line);
        start.offset = from.offset;
        moveTo(commands, start);
    }
    // On failure the message is shown and the location stays where it was. The status is returned
    // either way so callers can stop.
    report(commands, status);
    return status;
}

std::string textBetween(Position from, const Position& to) {
    std::string text;
    while (!(from == to)) {
        text += from.character();
        if (!stepForward(from)) break;
    }
    return text;
}

// Inserts `ch` `count` times at the editing location and moves past it,
// wrapping words at the word-wrap column.
void insertCharacter(EditorCommands& c, char ch, std::int64_t count) {
    // Zero and negative counts insert nothing and leave the location and window as they are.
    if (count <= 0) return;
    if (count > kMaxRecordLength) {
        // No line holds that much; refuse before building the text.
        report(c, status::kRecordTooLong);
        return;
    }
    EditingLocation& here = location();
    // A wrap column of 0 means no wrapping, and the whole run is inserted in one insertText call.
    if (editSettings().wrapColumn == 0) {
        const std::string text(static_cast<std::size_t>(count), ch);
        Record* record = here.record;
        const std::uint16_t offset = here.offset;
        if (!edit::report(c, insertText(text, offset, false, record))) return;
        // The new offset is the old one plus the count. Example: offset 4 and count 3 put the
        // location at offset 7 of the same line.
        setLocation(record, here.buffer->currentLine, static_cast<std::uint16_t>(offset + text.size()));
    } else {
        // One character at a time, so the wrap check runs after each one. A failure part way
        // leaves the characters inserted so far and skips followLocation.
        for (std::int64_t i = 0; i < count; ++i) {
            // Word wrap may carry the location to the next line; it keeps
            // the location's line number true as it does.
            Record* record = here.record;
            std::uint16_t offset = here.offset;
            if (!edit::report(c, insertCharWrapped(ch, offset, record))) return;
            setLocation(record, here.buffer->currentLine, static_cast<std::uint16_t>(offset + 1));
        }
    }
    // The window follows only once, after all the characters are in.
    c.view().followLocation();
}


std::optional<std::int64_t> countOrTypedNumber(EditorCommands& c, Count n, std::string_view promptText,
                                               TypedNumberEnd end) {
    // A given count is used without any prompt, even when its value would not parse as typed text.
    if (n.given) return n.value;
    const std::optional<std::string> typed = c.argumentOrPrompt(kCommandHistory, promptText);
    if (!typed) return std::nullopt;
    std::string_view text = *typed;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::int64_t value = 0;
    // from_chars accepts a leading '-' but not '+'. A value outside int64 range is an error, so it
    // also gives kNotANumber.
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return kNotANumber;
    const std::string_view rest(stop, static_cast<std::size_t>(text.data() + text.size() - stop));
    // Example: with BlanksOnly, "12  " gives 12 and "12 x" gives kNotANumber. With
    // BlankThenAnything, "12 x" gives 12, but "12x" still gives kNotANumber.
    const bool ends = end == TypedNumberEnd::BlanksOnly ? rest.find_first_not_of(' ') == std::string_view::npos
                                                        : rest.empty() || rest.front() == ' ';
    return ends ? value : kNotANumber;
}

}  // namespace nib::edit
