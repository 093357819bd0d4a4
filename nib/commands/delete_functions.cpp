// Deleting and undeleting. Deleted characters, words and lines go to the
// undelete buffers "_UNDC", "_UNDW" and "_UNDL", each holding the last one.
#include "nib/commands/editing_functions.h"

#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_helpers.h"
#include "nib/engine/navigation.h"
#include "nib/engine/ranges.h"
#include "nib/engine/text_operations.h"

namespace nib {

using edit::Position;

namespace {

// The absolute value is taken in 64 bits, so negating the smallest 32-bit count cannot overflow;
// -3 gives 3.
std::int64_t magnitude(Count count) { return count.value < 0 ? -std::int64_t{count.value} : count.value; }

Position endOf(Position p) {
    p.offset = p.record->length;
    return p;
}

// The start of the line `lines` further down, or the end of the buffer
// when there are not that many lines.
Position startOfLineBelow(Position from, std::int64_t lines) {
    Position target = edit::linesFrom(from, lines);
    if (target.line - from.line < lines) return endOf(target);
    target.offset = 0;
    return target;
}

Position characterWalk(bool forward, std::int64_t count) {
    const CharacterWalk walk = forward ? charactersForward(count) : charactersBack(count);
    return {walk.record, walk.line, walk.offset};
}

// Finds the count-th occurrence of `target` from `from` in a direction,
// within the line or across lines.
std::optional<Position> occurrence(Position from, char target, bool forward, std::int64_t count, bool acrossLines) {
    // Each occurrence is searched from one step past the previous one, so the character at `from`
    // itself is never counted.
    Position p = from;
    for (std::int64_t i = 0; i < count; ++i) {
        bool found = false;
        while (forward ? edit::stepForward(p) : edit::stepBack(p)) {
            // Within-line mode fails as soon as a step leaves the starting line.
            if (!acrossLines && p.line != from.line) return std::nullopt;
            // A line end is passed over, since it is not a character that can match.
            if (!p.atLineEnd() && p.character() == target) {
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    return p;
}

std::optional<char> readCharacter(EditorCommands& c) {
    const std::optional<KeyEvent> key = c.keys().readKey();
    // A key that is not a character, or no key, cancels without a message.
    if (!key || key->kind != key_kind::kCharacter) return std::nullopt;
    return static_cast<char>(key->code);
}

void deleteUpTo(EditorCommands& c, Count n, bool acrossLines) {
    const std::optional<char> target = readCharacter(c);
    if (!target) return;
    // The sign of the count reverses the current direction: with the setting backward, a count of
    // -2 searches forward.
    const bool forward = c.settings().forward == (n.value >= 0);
    const std::optional<Position> end = occurrence(edit::here(), *target, forward, magnitude(n), acrossLines);
    if (!end) {
        c.view().showMessage(msg::kSearchFailure);
        return;
    }
    edit::deleteInto(c, kUndeleteChar, edit::here(), *end);
}

// Count times, the undelete buffer's text at the location, which ends before
// or after it as the buffer's flag says; nothing before a first deletion.
void undelete(EditorCommands& c, int reserved, Count n) {
    TextBuffer* source = reservedBuffer(reserved);
    // The undelete buffer's own flag decides whether the location stays before the restored text.
    const bool stay = source->has(TextBuffer::kUndeleteBefore);
    // At least one insert, even for a count of zero or below; a failed insert stops the loop.
    for (std::int64_t i = 0; i < std::max<std::int64_t>(1, n.value); ++i) {
        const Position start = edit::here();
        PasteResult result;
        if (!edit::report(c, insertBufferAt(source, false, result))) break;
        if (stay) {
            setLocation(edit::lineStart(start.line).record, start.line, start.offset);
        } else {
            location().offset = static_cast<std::uint16_t>(location().offset + result.lastPieceLength);
        }
    }
    c.view().followLocation();
}

}  // namespace

void rubOut(EditorCommands& c, Count n) {
    // In overstrike typing, rubout blanks characters leftwards instead of removing them and stops
    // at the line start: at offset 2 with a count of 5, two characters are blanked.
    if (c.keys().typingFunction() == fn::kOverstrikeTyped) {
        // Overstrike: step left and blank what is there.
        for (std::int64_t i = 0; i < magnitude(n) && location().offset > 0; ++i) {
            --location().offset;
            edit::report(c, replaceText(1, " "));
        }
        c.view().followLocation();
        return;
    }
    // Otherwise the text from `count` characters back up to the location goes to the character
    // undelete buffer.
    edit::deleteInto(c, kUndeleteChar, characterWalk(false, magnitude(n)), edit::here());
}

void deleteCharacters(EditorCommands& c, Count n) {
    // The direction comes from the sign of the count alone, not from the direction setting.
    Position end = characterWalk(n.value >= 0, magnitude(n));
    // The line end before the end-of-buffer line is not a character to take.
    if (end.record->isEndOfBuffer() && end.line > edit::here().line) edit::stepBack(end);
    // A walk that moved nothing (at the end of the buffer, or at its start going back) deletes
    // nothing and says so.
    if (end == edit::here()) {
        c.view().showMessage(msg::kNothingThere);
        return;
    }
    edit::deleteInto(c, kUndeleteChar, edit::here(), end);
}

void deleteToLineBelow(EditorCommands& c, Count n) {
    edit::deleteInto(c, kUndeleteLine, edit::here(), startOfLineBelow(edit::here(), magnitude(n)));
}

void deleteFromLineEnd(EditorCommands& c, Count n) {
    const Position end = endOf(edit::here());
    // The range starts at the end of this line, so its line end and the next `count` lines go,
    // while the text before it stays.
    edit::deleteInto(c, kUndeleteLine, end, startOfLineBelow(end, magnitude(n)));
}

void deleteLines(EditorCommands& c, Count n) {
    Position start = edit::here();
    start.offset = 0;
    edit::deleteInto(c, kUndeleteLine, start, startOfLineBelow(start, magnitude(n)));
}

void deleteToEndOfLines(EditorCommands& c, Count n) {
    // A count of 1 ends at this line's end, and a count of 3 at the end of the line two below; the
    // line ends themselves are kept.
    const Position end = endOf(edit::linesFrom(edit::here(), magnitude(n) - 1));
    edit::deleteInto(c, kUndeleteLine, edit::here(), end);
}

void deleteToStartOfLines(EditorCommands& c, Count n) {
    // Mirrors the above: a count of 1 deletes back to this line's start.
    Position start = edit::linesFrom(edit::here(), -(magnitude(n) - 1));
    start.offset = 0;
    edit::deleteInto(c, kUndeleteLine, start, edit::here());
}

void deleteWords(EditorCommands& c, Count n) {
    Position end = edit::here();
    // The sign of the count gives the direction, and each step starts from where the previous word
    // step ended.
    for (std::int64_t i = 0; i < magnitude(n); ++i) end = edit::nextWord(c.settings(), end, n.value >= 0);
    edit::deleteInto(c, kUndeleteWord, edit::here(), end);
}

void deletePreviousWord(EditorCommands& c, Count n) {
    Position start = edit::here();
    // Always steps back; the sign of the count is not used.
    for (std::int64_t i = 0; i < magnitude(n); ++i) start = edit::nextWord(c.settings(), start, false);
    edit::deleteInto(c, kUndeleteWord, start, edit::here());
}

void deleteUpToInLine(EditorCommands& c, Count n) { deleteUpTo(c, n, false); }
void deleteUpToAcrossLines(EditorCommands& c, Count n) { deleteUpTo(c, n, true); }
void deleteUpToInLineThenInsert(EditorCommands& c, Count n) {
    deleteUpTo(c, n, false);
    // keypadInsert is called even when the delete found nothing or was cancelled.
    c.keys().keypadInsert();
}
void deleteUpToAcrossLinesThenInsert(EditorCommands& c, Count n) {
    deleteUpTo(c, n, true);
    c.keys().keypadInsert();
}

void deleteNextOccurrence(EditorCommands& c, Count n) {
    const std::optional<char> target = readCharacter(c);
    if (!target) return;
    const Position start = edit::here();
    // The search goes across lines in the direction given by the sign of the count; `after` is one
    // step past the found character, so exactly that character is deleted.
    const std::optional<Position> at = occurrence(start, *target, n.value >= 0, magnitude(n), true);
    if (!at) {
        c.view().showMessage(msg::kSearchFailure);
        return;
    }
    Position after = *at;
    edit::stepForward(after);
    if (edit::deleteInto(c, kUndeleteChar, *at, after) == kov::kSuccess) {
        // The cursor stays where it was (the deleted character lay elsewhere).
        Position back = start;
        // When the deleted character lay earlier on the cursor's line, the text under the cursor
        // shifted left by one, so the offset does too; the record is looked up again from the line
        // number.
        if (at->line == start.line && at->offset < start.offset) --back.offset;
        back.record = edit::lineStart(back.line).record;
        edit::moveTo(c, back);
    }
}

void deleteToWindowTop(EditorCommands& c, Count) {
    Position top = edit::lineStart(c.view().topLineShown());
    if (top.record == nullptr) top = edit::lineStart(1);
    edit::deleteInto(c, kUndeleteLine, top, edit::here());
}

void deleteToWindowBottom(EditorCommands& c, Count) {
    const Position last = edit::linesFrom(edit::here(), c.view().topLineShown() + c.view().windowLines() - 1 -
                                                      edit::here().line);
    edit::deleteInto(c, kUndeleteLine, edit::here(), endOf(last));
}

void deleteEverything(EditorCommands& c, Count) {
    const LastRecord last = lastRecord(edit::buffer());
    edit::deleteInto(c, kUndeleteLine, edit::lineStart(1), {last.record, last.lines, last.record->length});
}

void undeleteLines(EditorCommands& c, Count n) { undelete(c, kUndeleteLine, n); }
void undeleteCharacters(EditorCommands& c, Count n) { undelete(c, kUndeleteChar, n); }
void undeleteWords(EditorCommands& c, Count n) { undelete(c, kUndeleteWord, n); }

void deleteCharactersThenInsert(EditorCommands& c, Count n) {
    // Like deleteUpTo, the direction setting combines with the sign of the count.
    const Position end = characterWalk(c.settings().forward == (n.value >= 0), magnitude(n));
    edit::deleteInto(c, kUndeleteChar, edit::here(), end);
    c.keys().keypadInsert();
}

void deleteToLineEndThenInsert(EditorCommands& c, Count) {
    // Deletes to the end of the line's text; the line end stays.
    edit::deleteInto(c, kUndeleteLine, edit::here(), endOf(edit::here()));
    c.keys().keypadInsert();
}

void deleteWordsThenInsert(EditorCommands& c, Count n) {
    deleteWords(c, n);
    c.keys().keypadInsert();
}

void deletePreviousWordThenInsert(EditorCommands& c, Count n) {
    deletePreviousWord(c, n);
    c.keys().keypadInsert();
}

}  // namespace nib
