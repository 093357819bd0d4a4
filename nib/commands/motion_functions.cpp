// Cursor motion: characters, lines, words, sections, pages, line numbers,
// markers and character searches.
#include "nib/commands/editing_functions.h"

#include <algorithm>
#include <string_view>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_helpers.h"
#include "nib/engine/kept_positions.h"
#include "nib/engine/navigation.h"

namespace nib {

using edit::Position;

namespace {

// Widens to 64 bits before negating, so the most negative 32-bit count gives 2147483648 instead of
// overflowing.
std::int64_t magnitude(Count count) { return count.value < 0 ? -std::int64_t{count.value} : count.value; }
// A negative count reverses the set direction: with forward on, -3 goes backward; with forward
// off, -3 goes forward.
bool forwardFor(EditorCommands& c, Count count) { return c.settings().forward == (count.value >= 0); }

// Moves `lines` lines (down when positive), keeping the offset where the
// new line allows (or going to its start); stops at the ends with the
// matching message.
void moveLinesBy(EditorCommands& c, std::int64_t lines, bool toStart = false) {
    const Position from = edit::here();
    bool reached = true;
    Position p = edit::linesFrom(from, lines, &reached);
    // The message is shown when the full distance cannot be covered, and the cursor still moves to
    // the line linesFrom gave.
    if (!reached) c.view().showMessage(lines > 0 ? msg::kAdvancePastBottom : msg::kAdvancePastTop);
    // The column is clamped to the new line: offset 12 moved onto a 5-character line lands at 5.
    p.offset = toStart ? 0 : std::min(from.offset, p.record->length);
    edit::moveTo(c, p);
}

void toLineStart(EditorCommands& c, LineNumber line) {
    Position p = edit::lineStart(line);
    // A line number no line has gives a null record, and the cursor then stays where it is.
    if (p.record != nullptr) edit::moveTo(c, p);
}

// A function that moves `lines` lines to the start of the target line.
void lineStartsBy(EditorCommands& c, std::int64_t lines) { moveLinesBy(c, lines, true); }

void walkCharacters(EditorCommands& c, bool forward, std::int64_t count) {
    const CharacterWalk walk = forward ? charactersForward(count) : charactersBack(count);
    // A walk that yields no record leaves the cursor unmoved.
    if (walk.record != nullptr) edit::moveTo(c, {walk.record, walk.line, walk.offset});
}

}  // namespace

void cursorRight(EditorCommands& c, Count n) { walkCharacters(c, n.value >= 0, magnitude(n)); }
// The sign test is inverted, so a negative count moves right.
void cursorLeft(EditorCommands& c, Count n) { walkCharacters(c, n.value < 0, magnitude(n)); }
// Negated in 64 bits so that the most negative count cannot overflow.
void cursorUp(EditorCommands& c, Count n) { moveLinesBy(c, -std::int64_t{n.value}); }
void cursorDown(EditorCommands& c, Count n) { moveLinesBy(c, n.value); }

void homeOfLine(EditorCommands& c, Count n) {
    Position p = edit::here();
    for (std::int64_t i = 0; i < magnitude(n); ++i) {
        if (p.offset > 0) {
            p.offset = 0;
        } else if (p.line == 1) {
            c.view().showMessage(msg::kAdvancePastTop);
            break;
        } else if (editSettings().newLine) {
            p = edit::lineStart(p.line - 1);
        } else {
            break;
        }
    }
    edit::moveTo(c, p);
}

void startOfCurrentLine(EditorCommands& c, Count) {
    Position p = edit::here();
    p.offset = 0;
    edit::moveTo(c, p);
}

void endOfLine(EditorCommands& c, Count n) {
    Position p = edit::here();
    for (std::int64_t i = 0; i < magnitude(n); ++i) {
        // Each step first reaches this line's end. Further steps go to the ends of the following
        // lines only with newLine on, and stop at the last record.
        if (p.offset < p.record->length) {
            p.offset = p.record->length;
        } else if (Record* next = editSettings().newLine ? nextRecord(edit::buffer(), p.record) : nullptr) {
            p = {next, p.line + 1, next->length};
        } else {
            break;
        }
    }
    edit::moveTo(c, p);
}

void endOfCurrentLine(EditorCommands& c, Count) {
    Position p = edit::here();
    p.offset = p.record->length;
    edit::moveTo(c, p);
}

// EOLN: forward, the end of this line (then of the next ones); backward,
// the end of the line above, count times.
void endOfLineInDirection(EditorCommands& c, Count n) {
    if (forwardFor(c, n)) {
        endOfLine(c, {static_cast<std::int32_t>(magnitude(n)), n.given});
        return;
    }
    Position p = edit::here();
    // Backward steps go to the end of the record above each time, so from mid-line a count of 1
    // lands at the end of the line above, not of this one.
    for (std::int64_t i = 0; i < magnitude(n); ++i) {
        Record* previous = prevRecord(p.record);
        if (previous == nullptr) {
            c.view().showMessage(msg::kAdvancePastTop);
            break;
        }
        p = {previous, p.line - 1, previous->length};
    }
    edit::moveTo(c, p);
}

// "Beginning of next line up": the start of this line when the cursor is
// inside it, else the start of the line above; count times.
void lineStartUp(EditorCommands& c, Count n) {
    Position p = edit::here();
    std::int64_t steps = magnitude(n);
    // Reaching this line's start uses up one step: count 3 from mid-line goes to this start, then
    // two line starts up.
    if (p.offset > 0 && steps > 0) {
        p.offset = 0;
        edit::moveTo(c, p);
        --steps;
    }
    if (steps > 0) lineStartsBy(c, -steps);
}

void lineStartDown(EditorCommands& c, Count n) { lineStartsBy(c, magnitude(n)); }

void lineInDirection(EditorCommands& c, Count n) {
    // Both branches get the positive magnitude, because the sign has already been folded into the
    // direction.
    if (forwardFor(c, n)) {
        lineStartDown(c, {static_cast<std::int32_t>(magnitude(n)), n.given});
    } else {
        lineStartUp(c, {static_cast<std::int32_t>(magnitude(n)), n.given});
    }
}

void setAdvance(EditorCommands& c, Count) { c.settings().forward = true; }
void setBackup(EditorCommands& c, Count) { c.settings().forward = false; }

void topOfBuffer(EditorCommands& c, Count) { toLineStart(c, 1); }

namespace {

// The last record, the rest of a file still being read read first, with
// "Working" shown meanwhile.
LastRecord lastRecordRead(EditorCommands& c) {
    // With no input still open, the last record is taken directly and no Working sign is shown.
    if (!edit::buffer().has(TextBuffer::kInputOpen)) return lastRecord(edit::buffer());
    edit::WorkingSign working(c.view());
    return lastRecord(edit::buffer());
}

}  // namespace

void bottomOfBuffer(EditorCommands& c, Count) {
    const LastRecord last = lastRecordRead(c);
    // Lands at the end of the last line, whose number equals the line count.
    edit::moveTo(c, {last.record, last.lines, last.record->length});
}

void byWord(EditorCommands& c, Count n) {
    Position p = edit::here();
    const bool forward = forwardFor(c, n);
    for (std::int64_t i = 0; i < magnitude(n); ++i) {
        const Position next = edit::nextWord(c.settings(), p, forward);
        // Stops early when nextWord no longer moves, which happens at either end of the buffer.
        if (next == p) break;
        p = next;
    }
    edit::moveTo(c, p);
}

void byCharacter(EditorCommands& c, Count n) { walkCharacters(c, forwardFor(c, n), magnitude(n)); }

void sectionInDirection(EditorCommands& c, Count n) {
    // Count 2 moves 2 × kSectionLines line starts, down or up as the direction setting and the
    // count's sign decide.
    const std::int64_t lines = magnitude(n) * kSectionLines;
    lineStartsBy(c, forwardFor(c, n) ? lines : -lines);
}
// sectionDown and sectionUp follow only the count's sign and ignore the direction setting.
void sectionDown(EditorCommands& c, Count n) { lineStartsBy(c, std::int64_t{n.value} * kSectionLines); }
void sectionUp(EditorCommands& c, Count n) { lineStartsBy(c, -std::int64_t{n.value} * kSectionLines); }

// PAGE: to the next form feed in the direction, or to the end of the buffer
// that way when there is none.
void pageInDirection(EditorCommands& c, Count n) {
    const bool forward = forwardFor(c, n);
    Position p = edit::here();
    for (std::int64_t i = 0; i < magnitude(n); ++i) {
        bool found = false;
        // Each search starts one step past the cursor, so a cursor on a form feed goes on to the
        // next one.
        while (forward ? edit::stepForward(p) : edit::stepBack(p)) {
            if (p.character() == '\f') {
                found = true;
                break;
            }
        }
        // With no further form feed, p stays where stepping stopped, the end of the buffer in that
        // direction, after any form feeds already passed.
        if (!found) break;
    }
    edit::moveTo(c, p);
}

// Moves by whole windows and keeps the column: count 2 with a 24-line window moves 48 lines.
void fullPageDown(EditorCommands& c, Count n) { moveLinesBy(c, std::int64_t{n.value} * c.view().windowLines()); }
void fullPageUp(EditorCommands& c, Count n) { moveLinesBy(c, -std::int64_t{n.value} * c.view().windowLines()); }

void scrollWindow(EditorCommands& c, Count n) { c.view().scrollWindow(n.value); }
void redrawScreen(EditorCommands& c, Count) { c.view().redrawScreen(); }


void goToLine(EditorCommands& c, Count n) {
    const std::optional<std::int64_t> line =
        edit::countOrTypedNumber(c, n, "Go to line:", edit::TypedNumberEnd::BlankThenAnything);
    if (!line) return;
    // A number outside 1..0x7FFFFFFF and a number past the last line both give a null record and
    // the same message.
    Position p = *line >= 1 && *line <= 0x7FFFFFFF ? edit::lineStart(static_cast<LineNumber>(*line)) : Position{};
    if (p.record == nullptr) {
        c.view().showMessage(msg::kInvalidLineNumber);
        return;
    }
    edit::moveTo(c, p);
}

void goToPercent(EditorCommands& c, Count n) {
    const std::optional<std::int64_t> percent =
        edit::countOrTypedNumber(c, n, "Percent:", edit::TypedNumberEnd::BlankThenAnything);
    if (!percent) return;
    if (*percent < 1 || *percent > 100) {
        c.view().showMessage(msg::kPercentOutOfRange);
        return;
    }
    const LineNumber lines = lastRecordRead(c).lines;
    const auto line = static_cast<LineNumber>(std::int64_t{lines} * *percent / 100);
    toLineStart(c, line < 1 ? 1 : line);
}

void toWindowLine(EditorCommands& c, Count n) {
    // Count 1 is the top line shown. A count past the last line goes to the start of the last
    // line.
    LineNumber line = c.view().topLineShown() + n.value - 1;
    if (line < 1) line = 1;
    Position p = edit::lineStart(line);
    if (p.record == nullptr) {
        const LastRecord last = lastRecord(edit::buffer());
        p = {last.record, last.lines, 0};
    }
    edit::moveTo(c, p);
}

void rememberLocation(EditorCommands&, Count n) {
    const Position p = edit::here();
    // The marker keeps buffer, line number and offset under the count, not the record, so edits
    // can leave it pointing elsewhere.
    setMarker(n.value, &edit::buffer(), p.line, p.offset);
}

void returnToLocation(EditorCommands& c, Count n) {
    const Marker* marker = findMarker(n.value);
    // A marker set in another buffer is treated as not set here.
    if (marker == nullptr || marker->buffer != &edit::buffer()) {
        c.view().showMessage(msg::kMarkerNotSet);
        return;
    }
    Position p = edit::lineStart(marker->line);
    // The line may have gone or shrunk since the marker was set, so the saved offset is checked
    // against its current length.
    if (p.record == nullptr || marker->offset > p.record->length) {
        c.view().showMessage(msg::kSavedPositionGone);
        return;
    }
    p.offset = marker->offset;
    edit::moveTo(c, p);
}

// Reads one key and goes to the count-th next occurrence of its character
// in the direction, onto it or past it as "Search end" says.
void findCharacter(EditorCommands& c, Count n) {
    const std::optional<KeyEvent> key = c.keys().readKey();
    // Ended input or a key that is not a character ends the function with no message.
    if (!key || key->kind != key_kind::kCharacter) return;
    const char target = static_cast<char>(key->code);
    const bool forward = forwardFor(c, n);
    Position p = edit::here();
    for (std::int64_t i = 0; i < magnitude(n); ++i) {
        bool found = false;
        while (forward ? edit::stepForward(p) : edit::stepBack(p)) {
            // Line ends are stepped over and never matched.
            if (!p.atLineEnd() && p.character() == target) {
                found = true;
                break;
            }
        }
        if (!found) {
            c.view().showMessage(msg::kSearchFailure);
            return;
        }
    }
    // With Search end on, the cursor ends one step past the found character.
    if (c.switches().on(kSearchEnd)) edit::stepForward(p);
    edit::moveTo(c, p);
}

void findMatchingBracket(EditorCommands& c, Count) {
    static constexpr std::string_view kOpeners = "({[";
    static constexpr std::string_view kClosers = ")}]";
    Position p = edit::here();
    const char here = p.atLineEnd() ? '\0' : p.character();
    const std::size_t open = kOpeners.find(here);
    const std::size_t close = kClosers.find(here);
    // At a line end here is '\0' and is rejected with the not-on-bracket message.
    if (here == '\0' || (open == std::string_view::npos && close == std::string_view::npos)) {
        c.view().showMessage(msg::kNotOnBracket);
        return;
    }
    // An opener searches forward for its closer and a closer searches backward for its opener: ')'
    // at index 0 of kClosers pairs with '('.
    const bool forward = open != std::string_view::npos;
    const char mate = forward ? kClosers[open] : kOpeners[close];
    int depth = 1;
    while (forward ? edit::stepForward(p) : edit::stepBack(p)) {
        if (p.atLineEnd()) continue;
        // Depth counts nesting of this one pair only: each further `here` opens a level, each mate
        // closes one, and other bracket kinds are ignored.
        if (p.character() == here) ++depth;
        if (p.character() == mate && --depth == 0) {
            edit::moveTo(c, p);
            return;
        }
    }
    // The buffer's end in that direction was reached before the depth fell to zero, and the cursor
    // stays put.
    c.view().showMessage(msg::kSearchFailure);
}

}  // namespace nib
