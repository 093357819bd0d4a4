// Select range, cut, copy and paste. The select range runs from its mark to
// the editing location; without one, the search target at the editing
// location is the range. Cut and copied text goes to the paste buffer.
#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_functions.h"
#include "nib/commands/editing_helpers.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/navigation.h"
#include "nib/engine/ranges.h"
#include "nib/engine/text_operations.h"

namespace nib {

using edit::Position;

namespace {

// Two positions bounding a piece of text; takeRange and cutOrCopyCount build them so that `from`
// never comes after `to`.
struct Range {
    Position from;
    Position to;
};

// Orders positions by line, then by offset within the line; the record pointers are not compared,
// and equal positions are not before each other.
bool before(const Position& a, const Position& b) { return a.line < b.line || (a.line == b.line && a.offset < b.offset); }

// The select range (which ends) or the target at the editing location.
std::optional<Range> takeRange(EditorCommands& c) {
    TextBuffer& buffer = edit::buffer();
    const Position here = edit::here();
    // A `selectLine` above zero marks an active select range; zero means none, which is the value
    // selectRange checks and resetRange writes.
    if (buffer.selectLine > 0) {
        const Position mark = edit::positionAt(buffer.selectLine, buffer.selectOffset);
        // The mark is cleared and the screen redrawn before the mark is checked, so even a mark
        // whose line no longer resolves to a record is used up and yields no range.
        buffer.selectLine = 0;
        c.view().redrawScreen();
        if (mark.record == nullptr) return std::nullopt;
        // The ends are ordered whichever way the cursor moved from the mark: a mark at 5:3 with
        // the location at 2:7 gives the range 2:7 to 5:3.
        return before(here, mark) ? Range{here, mark} : Range{mark, here};
    }
    // Without a mark, the search target under the editing location is the range, matched exactly
    // or not as the kSearchExact switch says.
    if (const std::optional<SearchTarget> t = targetAt(c.search(), here, c.switches().on(kSearchExact))) {
        return Range{edit::positionAt(t->startLine, t->startOffset), edit::positionAt(t->endLine, t->endOffset)};
    }
    c.view().showMessage(msg::kNoSelectRange);
    return std::nullopt;
}

// Copies the range to the paste buffer (emptied first with `replace`) and,
// with `remove`, takes it out of the text.
void cutOrCopyRange(EditorCommands& c, const Range& range, bool replace, bool remove) {
    TextBuffer* paste = pasteBuffer();
    // There must be a paste buffer, and it must not be the buffer being edited, since the text
    // would be moved or copied into its own source.
    if (paste == nullptr || paste == location().buffer) {
        c.view().showMessage(msg::kInvalidCutPaste);
        return;
    }
    kov::Status status = kov::kSuccess;
    if (remove) {
        // The `replace` flag is handed to moveRange, so emptying the paste buffer happens there;
        // on success the location returns to the range's start, where the text after the removed
        // part now begins.
        status = moveRange(range.from.line, range.from.offset, range.to.line, range.to.offset, *paste, replace, true);
        if (status == kov::kSuccess) {
            edit::buffer().flags |= TextBuffer::kModified;
            edit::moveTo(c, edit::positionAt(range.from.line, range.from.offset));
        }
    } else {
        // For a copy the paste buffer is emptied here before copyRange appends to it.
        if (replace) clearBuffer(*paste);
        status = copyRange(range.from.line, range.from.offset, range.to.line, range.to.offset, *paste);
    }
    // The status is reported and the screen redrawn whether the move or copy worked or not.
    edit::report(c, status);
    c.view().redrawScreen();
}

void cutOrCopy(EditorCommands& c, bool replace, bool remove) {
    if (const std::optional<Range> range = takeRange(c)) cutOrCopyRange(c, *range, replace, remove);
}

// Character and line cuts: the select range when there is one, else count
// characters of this line or count whole lines from this one.
void cutOrCopyCount(EditorCommands& c, Count n, bool lines, bool replace, bool remove) {
    // An active select range takes precedence and the count is then ignored.
    if (edit::buffer().selectLine > 0) return cutOrCopy(c, replace, remove);
    if (n.value < 1) {
        c.view().showMessage(msg::kCharacterCutCount);
        return;
    }
    const Position here = edit::here();
    Range range{here, here};
    if (lines) {
        range.from.offset = 0;
        for (std::int32_t i = 0; i < n.value; ++i) {
            Record* next = nextRecord(edit::buffer(), range.to.record);
            if (next == nullptr) {
                // With no next record the range stops at the end of the last line's text instead
                // of past it.
                range.to.offset = range.to.record->length;
                break;
            }
            range.to = {next, range.to.line + 1, 0};
        }
    } else {
        if (here.atLineEnd()) {
            c.view().showMessage(msg::kNothingThere);
            return;
        }
        // The count is clamped to the line length: at offset 5 of an 8-character line, a count of
        // 10 gives an end offset of 8. The sum is taken in 64 bits so a large count cannot
        // overflow.
        range.to.offset = static_cast<std::uint16_t>(std::min<std::int64_t>(here.record->length, here.offset + std::int64_t{n.value}));
    }
    cutOrCopyRange(c, range, replace, remove);
}

// Inserts `source` at the editing location; the location ends before the
// text with `stay`, else after it.
bool pasteOnce(EditorCommands& c, TextBuffer* source, bool stay) {
    // The start is kept so that, with `stay`, the location can be put back there after the insert.
    const Position start = edit::here();
    PasteResult result;
    if (!edit::report(c, insertBufferAt(source, false, result))) return false;
    if (stay) {
        // The record is looked up again from the line number instead of reusing `start.record`.
        setLocation(edit::lineStart(start.line).record, start.line, start.offset);
    } else {
        // Otherwise the offset grows by the length of the last inserted piece, leaving the
        // location after the pasted text.
        location().offset = static_cast<std::uint16_t>(location().offset + result.lastPieceLength);
    }
    edit::buffer().flags |= TextBuffer::kModified;
    return true;
}

void pasteCount(EditorCommands& c, TextBuffer* source, Count n, bool stay) {
    // A count below 1 still pastes once; a failed insert ends the repetitions, but the screen is
    // redrawn either way.
    for (std::int32_t i = 0; i < std::max(1, n.value); ++i) {
        if (!pasteOnce(c, source, stay)) break;
    }
    c.view().redrawScreen();
    c.view().followLocation();
}

// A cancelled prompt gives nullptr with no message; a name that matches no buffer gives nullptr
// after a message.
TextBuffer* namedBuffer(EditorCommands& c, std::string_view promptText) {
    const std::optional<std::string> name = c.argumentOrPrompt(kCommandHistory, promptText);
    if (!name) return nullptr;
    TextBuffer* buffer = findBuffer(*name);
    if (buffer == nullptr) c.view().showMessage(msg::kInvalidTextBuffer);
    return buffer;
}

// The lines of `source` go one per line into the current line and those
// below it at the editing location's column; short lines are filled with
// blanks to the column, and lines are added at the end when the buffer has
// too few.
void verticalPaste(EditorCommands& c, TextBuffer* source, Count n) {
    // The same refusal as for cuts: a missing source, or the buffer being edited as its own
    // source.
    if (source == nullptr || source == location().buffer) {
        c.view().showMessage(msg::kInvalidCutPaste);
        return;
    }
    const Position start = edit::here();
    TextBuffer& buffer = edit::buffer();
    for (std::int32_t time = 0; time < std::max(1, n.value); ++time) {
        // Every repetition starts again at the starting line and column, so each one goes in front
        // of the text the previous one put there.
        Record* target = start.record;
        for (const Record* piece = source->topRecord; piece != nullptr; piece = piece->next()) {
            // The source's end-of-buffer record is not copied.
            if (piece->isEndOfBuffer()) break;
            // Past the last line a new empty line is made by splitting the last record at its end,
            // and the piece goes into it.
            if (target == nullptr) {
                const LastRecord last = lastRecord(buffer);
                Record* tail = nullptr;
                if (!edit::report(c, splitRecord(buffer, last.record, last.lines, last.record->length, tail))) return;
                target = tail;
            }
            std::string text;
            // A line shorter than the column is padded first: at column 10 a 4-character line gets
            // 6 blanks, and the text goes in at offset 4.
            if (target->length < start.offset) text.assign(start.offset - target->length, ' ');
            text.append(piece->view());
            const std::uint16_t at = std::min(start.offset, target->length);
            if (!edit::report(c, insertText(text, at, false, target))) return;
            buffer.flags |= TextBuffer::kModified;
            target = nextRecord(buffer, target);
        }
    }
    // The location goes back to where the paste began.
    setLocation(edit::lineStart(start.line).record, start.line, start.offset);
    c.view().redrawScreen();
    c.view().followLocation();
}

}  // namespace

void selectRange(EditorCommands& c, Count) {
    TextBuffer& buffer = edit::buffer();
    // Only one mark at a time: a second select is refused and the first mark stays.
    if (buffer.selectLine > 0) {
        c.view().showMessage(msg::kSelectActive);
        return;
    }
    buffer.selectLine = buffer.currentLine;
    buffer.selectOffset = location().offset;
    c.view().redrawScreen();
}

void resetRange(EditorCommands& c, Count) {
    // Clears the mark without touching the paste buffer or the text.
    edit::buffer().selectLine = 0;
    c.view().redrawScreen();
}

// The append switch chooses between adding to the paste buffer and emptying it first; the remove
// switch chooses between cutting and copying.
void cutKey(EditorCommands& c, Count) { cutOrCopy(c, !c.switches().on(kCutAppend), c.switches().on(kCutRemove)); }
void appendKey(EditorCommands& c, Count) { cutOrCopy(c, false, false); }
void cutReplace(EditorCommands& c, Count) { cutOrCopy(c, true, true); }
void cutAppend(EditorCommands& c, Count) { cutOrCopy(c, false, true); }
void copyReplace(EditorCommands& c, Count) { cutOrCopy(c, true, false); }
void copyAppend(EditorCommands& c, Count) { cutOrCopy(c, false, false); }

void cutCharactersReplace(EditorCommands& c, Count n) { cutOrCopyCount(c, n, false, true, true); }
void cutCharactersAppend(EditorCommands& c, Count n) { cutOrCopyCount(c, n, false, false, true); }
void copyCharactersReplace(EditorCommands& c, Count n) { cutOrCopyCount(c, n, false, true, false); }
void copyCharactersAppend(EditorCommands& c, Count n) { cutOrCopyCount(c, n, false, false, false); }
void cutLinesReplace(EditorCommands& c, Count n) { cutOrCopyCount(c, n, true, true, true); }
void cutLinesAppend(EditorCommands& c, Count n) { cutOrCopyCount(c, n, true, false, true); }
void copyLinesReplace(EditorCommands& c, Count n) { cutOrCopyCount(c, n, true, true, false); }
void copyLinesAppend(EditorCommands& c, Count n) { cutOrCopyCount(c, n, true, false, false); }
// These variants take replace or append from the append switch, like cutKey, while the function
// itself fixes cut or copy.
void copyCharacters(EditorCommands& c, Count n) { cutOrCopyCount(c, n, false, !c.switches().on(kCutAppend), false); }
void cutCharacters(EditorCommands& c, Count n) { cutOrCopyCount(c, n, false, !c.switches().on(kCutAppend), true); }
void copyLines(EditorCommands& c, Count n) { cutOrCopyCount(c, n, true, !c.switches().on(kCutAppend), false); }
void cutLines(EditorCommands& c, Count n) { cutOrCopyCount(c, n, true, !c.switches().on(kCutAppend), true); }

// The paste-stay switch decides whether the location ends before or after the pasted text.
void pasteKey(EditorCommands& c, Count n) { pasteCount(c, pasteBuffer(), n, c.switches().on(kPasteStay)); }

void pasteNamed(EditorCommands& c, Count n) {
    if (TextBuffer* source = namedBuffer(c, "Buffer to paste:")) pasteCount(c, source, n, c.switches().on(kPasteStay));
}

void pasteNamedAfter(EditorCommands& c, Count n) {
    // This variant always ends after the pasted text, whatever the switch says.
    if (TextBuffer* source = namedBuffer(c, "Buffer to paste:")) pasteCount(c, source, n, false);
}

void verticalPasteKey(EditorCommands& c, Count n) { verticalPaste(c, pasteBuffer(), n); }

void verticalPasteNamed(EditorCommands& c, Count n) {
    if (TextBuffer* source = namedBuffer(c, "Buffer to paste:")) verticalPaste(c, source, n);
}

void selectPasteBuffer(EditorCommands& c, Count) {
    const std::optional<std::string> name = c.argumentOrPrompt(kCommandHistory, "Cut/paste buffer:");
    // A cancelled prompt leaves the paste buffer as it was.
    if (!name) return;
    TextBuffer* buffer = findBuffer(*name);
    // A name that matches no buffer makes a new buffer of that name, which becomes the paste
    // buffer.
    if (buffer == nullptr) buffer = createBuffer(*name, false);
    pasteBuffer() = buffer;
}

}  // namespace nib
