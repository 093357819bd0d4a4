// Text layout and changes of whole lines: fill, center, case changes,
// duplicating, indentation from the line above and restoring a line.
#include "nib/commands/editing_functions.h"

#include <algorithm>
#include <vector>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_helpers.h"
#include "nib/engine/navigation.h"
#include "nib/engine/ranges.h"
#include "nib/engine/text_operations.h"

namespace nib {

using edit::Position;

namespace {

// Fill keeps at most this many leading blanks of a paragraph's first line.
constexpr std::size_t kMaxFillIndent = 20;

// True when every character is a space or a tab, so an empty line also counts as blank. Fill uses
// this to find where a paragraph ends, and centering uses it to skip lines.
bool isBlankLine(const Record* record) {
    return std::all_of(record->view().begin(), record->view().end(), [](char ch) { return ch == ' ' || ch == '\t'; });
}


// The width text is laid out to: the wrap column, else the window's width.
std::size_t layoutWidth(EditorCommands& c) {
    const std::uint16_t wrap = editSettings().wrapColumn;
    // A wrap column of 0 means none is set. The window width is raised to at least 1, so a zero or
    // negative column count still gives a usable width: wrap 0 in an 80-column window gives 80.
    return wrap != 0 ? wrap : static_cast<std::size_t>(std::max(1, c.view().windowColumns()));
}

// Replaces the text of line `line` through the editing location.
void replaceLine(EditorCommands& c, LineNumber line, std::string_view text) {
    // Puts the location at column 0 and replaces the record's whole current length, so the old
    // text is gone whatever its size.
    Position p = edit::lineStart(line);
    setLocation(p.record, p.line, 0);
    edit::report(c, replaceText(p.record->length, text));
}

// Lays `lines` out in place of lines first..last.
void replaceLines(EditorCommands& c, LineNumber first, LineNumber last, const std::vector<std::string>& lines) {
    // The end offset of `last` is read before the delete, because deleteRange needs it and the
    // record is gone afterwards. The delete leaves one record at `first`. Each following line is
    // made by splitting the record just written at its end and writing into the new tail. Any
    // failed step is reported and the rest is dropped.
    Record* lastRecord = recordAtLine(last);
    if (!edit::report(c, deleteRange(first, 0, last, lastRecord->length))) return;
    Position p = edit::lineStart(first);
    setLocation(p.record, first, 0);
    Record* record = p.record;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            Record* tail = nullptr;
            // The record just filled is line first + i - 1; splitting at its length leaves it
            // whole and gives an empty tail below it.
            if (!edit::report(c, splitRecord(edit::buffer(), record, first + LineNumber(i) - 1, record->length, tail))) {
                return;
            }
            record = tail;
            setLocation(record, first + LineNumber(i), 0);
        }
        if (!edit::report(c, insertText(lines[i], 0, false, record))) return;
    }
    // The location ends after the last laid-out line, and the window follows it there.
    setLocation(record, first + LineNumber(lines.size()) - 1, record->length);
    c.view().followLocation();
}

// Gathers the words of lines first..last, breaking at word-class separators and tabs. The indent
// is the first line's leading blanks, cut to kMaxFillIndent. Words are then packed greedily, and
// the indent counts toward the width. With width 10 and words "aaaa", "bbbb", "cc": 4, then 4+1+4
// = 9 fits, then 9+1+2 = 12 does not, giving "aaaa bbbb" and "cc". A word wider than the width
// still gets a line of its own, because a line with no word always takes the next one.
void fillLines(EditorCommands& c, LineNumber first, LineNumber last) {
    std::vector<std::string> words;
    std::string indent;
    for (LineNumber line = first; line <= last; ++line) {
        const Record* record = recordAtLine(line);
        if (line == first) indent = edit::leadingBlanks(record).substr(0, kMaxFillIndent);
        std::string word;
        for (char ch : record->view()) {
            if (edit::wordClass(c.settings(), ch) == edit::WordClass::Separator || ch == '\t') {
                if (!word.empty()) words.push_back(std::move(word));
                word.clear();
            } else {
                word += ch;
            }
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    // Only blank lines in the range: nothing is replaced.
    if (words.empty()) {
        c.view().showMessage(msg::kNotEnoughTextForFill);
        return;
    }
    const std::size_t width = layoutWidth(c);
    std::vector<std::string> lines;
    std::string current = indent;
    bool empty = true;
    for (const std::string& word : words) {
        if (!empty && current.size() + 1 + word.size() > width) {
            lines.push_back(current);
            current = indent;
            empty = true;
        }
        current += (empty ? "" : " ") + word;
        empty = false;
    }
    lines.push_back(current);
    replaceLines(c, first, last, lines);
}

// Changes the case of the text between two positions of the current buffer.
template <typename Change>
void changeCase(EditorCommands& c, Position from, Position to, Change change) {
    if (to.line < from.line || (to.line == from.line && to.offset < from.offset)) std::swap(from, to);
    for (LineNumber line = from.line; line <= to.line; ++line) {
        Position p = edit::lineStart(line);
        const std::uint16_t begin = line == from.line ? from.offset : 0;
        const std::uint16_t end = line == to.line ? to.offset : p.record->length;
        if (end <= begin) continue;
        std::string text(p.record->text() + begin, end - begin);
        std::transform(text.begin(), text.end(), text.begin(), change);
        setLocation(p.record, line, begin);
        edit::report(c, replaceText(text.size(), text));
    }
}

// With a select range, the text between its anchor and the location changes, the selection ends
// and the cursor returns to where it was. The anchor offset is clamped because the anchor line may
// now be shorter. Without a selection the change runs over |n| characters and the cursor ends at
// the far end.
template <typename Change>
void caseFunction(EditorCommands& c, Count n, Change change) {
    TextBuffer& buffer = edit::buffer();
    const Position start = edit::here();
    if (buffer.selectLine != 0) {
        // The select range, which then ends.
        Position anchor = edit::lineStart(buffer.selectLine);
        anchor.offset = std::min(buffer.selectOffset, anchor.record->length);
        buffer.selectLine = 0;
        changeCase(c, anchor, start, change);
        Position back = edit::lineStart(start.line);
        back.offset = start.offset;
        edit::moveTo(c, back);
        return;
    }
    // The direction is the forward setting, reversed by a negative count: with forward set, n = -3
    // steps three characters back. Stepping stops early at either end of the buffer.
    const bool forward = c.settings().forward == (n.value >= 0);
    Position end = start;
    for (std::int64_t i = 0; i < std::abs(std::int64_t{n.value}); ++i) {
        if (!(forward ? edit::stepForward(end) : edit::stepBack(end))) break;
    }
    changeCase(c, start, end, change);
    Position after = edit::lineStart(end.line);
    after.offset = end.offset;
    edit::moveTo(c, after);
}

// Only ASCII letters change, by the fixed 0x20 gap between the cases; every other byte, including
// non-ASCII, is returned as it is.
char flipCase(char ch) {
    if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 0x20);
    if (ch >= 'A' && ch <= 'Z') return static_cast<char>(ch + 0x20);
    return ch;
}
char upperCase(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 0x20) : ch; }
char lowerCase(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 0x20) : ch; }

}  // namespace

// The count is ignored. With a select range, the lines from the anchor line to the current line,
// in either order, are filled and the selection ends.
void fillParagraph(EditorCommands& c, Count) {
    TextBuffer& buffer = edit::buffer();
    const LineNumber line = buffer.currentLine;
    if (buffer.selectLine != 0) {
        const LineNumber first = std::min(buffer.selectLine, line);
        const LineNumber last = std::max(buffer.selectLine, line);
        buffer.selectLine = 0;
        fillLines(c, first, last);
        return;
    }
    // The run of non-empty lines holding this line, or the next such run.
    Position p = edit::here();
    // From a blank line the search goes down to the next non-blank line; if the buffer ends first,
    // nothing is filled.
    while (isBlankLine(p.record)) {
        Record* next = nextRecord(buffer, p.record);
        if (next == nullptr) {
            c.view().showMessage(msg::kNotEnoughTextForFill);
            return;
        }
        p = {next, p.line + 1, 0};
    }
    LineNumber first = p.line;
    for (Record* r = prevRecord(p.record); r != nullptr && !isBlankLine(r); r = prevRecord(r)) --first;
    LineNumber last = p.line;
    for (Record* r = nextRecord(buffer, p.record); r != nullptr && !isBlankLine(r); r = nextRecord(buffer, r)) ++last;
    fillLines(c, first, last);
}

// "Fill to specified character": fills from this line through the line
// that holds the next occurrence of the character typed at the prompt.
void fillToCharacter(EditorCommands& c, Count) {
    const std::optional<std::string> typed = c.argumentOrPrompt(kCommandHistory, "Fill character:");
    // Only the first typed character is searched for; a cancelled or empty answer does nothing.
    if (!typed || typed->empty()) return;
    Position p = edit::here();
    // The cursor is stepped before it is tested, so a match under the cursor is skipped and the
    // nearest later one is used. Line ends are never matched.
    while (edit::stepForward(p)) {
        if (!p.atLineEnd() && p.character() == (*typed)[0]) {
            fillLines(c, edit::here().line, p.line);
            return;
        }
    }
    c.view().showMessage(msg::kSearchFailure);
}

// For up to n lines from the cursor down, each non-blank line narrower than width - 1 gets (width
// - length) / 2 blanks in front. With width 80 and a 20-character line that is 30 blanks. The
// length counts blanks the line already has. It stops at the end of the buffer.
void centerLines(EditorCommands& c, Count n) {
    const std::size_t width = layoutWidth(c);
    const Position start = edit::here();
    Position p = start;
    for (std::int32_t i = 0; i < n.value && p.record != nullptr; ++i) {
        const std::size_t length = p.record->length;
        if (length > 0 && !isBlankLine(p.record) && width > length + 1) {
            setLocation(p.record, p.line, 0);
            edit::report(c, replaceText(0, std::string((width - length) / 2, ' ')));
        }
        // The record is looked up again by line number after the edit, rather than taken from
        // p.record.
        Record* next = nextRecord(edit::buffer(), edit::lineStart(p.line).record);
        p = {next, p.line + 1, 0};
    }
    // The cursor goes to the start of the first line, even when no line changed.
    edit::moveTo(c, edit::lineStart(start.line));
}

void changeCaseFunction(EditorCommands& c, Count n) { caseFunction(c, n, flipCase); }
void upperCaseFunction(EditorCommands& c, Count n) { caseFunction(c, n, upperCase); }
void lowerCaseFunction(EditorCommands& c, Count n) { caseFunction(c, n, lowerCase); }

void duplicateCharacterLeft(EditorCommands& c, Count n) {
    const Position p = edit::here();
    // At column 0 there is no character to the left.
    if (p.offset == 0) {
        c.view().showMessage(msg::kNothingThere);
        return;
    }
    edit::insertCharacter(c, p.record->text()[p.offset - 1], n.value);
}

void duplicateCharacterAbove(EditorCommands& c, Count n) {
    const Position p = edit::here();
    const Record* above = prevRecord(p.record);
    // The character at the same byte offset above, not the same display column. A shorter line
    // above gives nothing.
    if (above == nullptr || above->length <= p.offset) {
        c.view().showMessage(msg::kNothingThere);
        return;
    }
    edit::insertCharacter(c, above->text()[p.offset], n.value);
}

void duplicateLine(EditorCommands& c, Count n) {
    const Position start = edit::here();
    // The text is copied once, so each copy is the original line.
    const std::string text(start.record->view());
    // Each pass splits the original line at its end and writes the copy into the new record right
    // below it. With n = 0 or less, nothing is added.
    for (std::int32_t i = 0; i < n.value; ++i) {
        Record* record = edit::lineStart(start.line).record;
        Record* tail = nullptr;
        if (!edit::report(c, splitRecord(edit::buffer(), record, start.line, record->length, tail))) break;
        if (!edit::report(c, insertText(text, 0, false, tail))) break;
    }
    Position back = edit::lineStart(start.line);
    back.offset = start.offset;
    edit::moveTo(c, back);
}

// Replaces the current line's leading blanks with exactly those of the line above.
void indentLikeLineAbove(EditorCommands& c, Count) {
    const Position p = edit::here();
    const Record* above = prevRecord(p.record);
    if (above == nullptr) {
        c.view().showMessage(msg::kNothingThere);
        return;
    }
    const std::string wanted = edit::leadingBlanks(above);
    const std::size_t had = edit::leadingBlanks(p.record).size();
    setLocation(p.record, p.line, 0);
    if (!edit::report(c, replaceText(had, wanted))) return;
    // Keeps the cursor on the same character. With 4 blanks replaced by 8, offset 6 becomes 10. An
    // offset inside the old blanks (say 2) goes to the end of the new ones (8).
    const std::size_t offset = p.offset >= had ? p.offset - had + wanted.size() : wanted.size();
    Position after = edit::here();
    after.offset = static_cast<std::uint16_t>(std::min<std::size_t>(offset, after.record->length));
    edit::moveTo(c, after);
}

void restoreLine(EditorCommands& c, Count) {
    const EditorCommands::LineMemory& memory = c.lineMemory();
    const Position p = edit::here();
    // Restores only a line remembered for this buffer and this line number whose text differs from
    // what is there now.
    if (memory.buffer != &edit::buffer() || memory.line != p.line || memory.text == p.record->view()) {
        c.view().showMessage(msg::kLineNotChanged);
        return;
    }
    replaceLine(c, p.line, memory.text);
    Position back = edit::here();
    // The offset is kept, clamped to the restored line's length.
    back.offset = std::min(p.offset, back.record->length);
    edit::moveTo(c, back);
}

}  // namespace nib
