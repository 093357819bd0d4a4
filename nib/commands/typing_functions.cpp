// Typing: inserting and overstriking typed characters, new lines in their
// four forms, blanks, character codes and exchanging characters.
#include "nib/commands/editing_functions.h"

#include <charconv>
#include <string>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_helpers.h"
#include "nib/engine/editor_status.h"
#include "nib/engine/navigation.h"
#include "nib/engine/text_operations.h"

namespace nib {

using edit::Position;

namespace {

// Takes the key that invoked the command; only character keys give a character, and the key code
// is cut to a char.
std::optional<char> typedCharacter(EditorCommands& c) {
    const KeyEvent key = c.keys().lastKey();
    if (key.kind != key_kind::kCharacter) return std::nullopt;
    return static_cast<char>(key.code);
}


struct NewLineForm {
    bool split;        // split at the cursor (else add an empty line after)
    bool indent;       // give the new line the leading blanks of this one
    bool move;         // the editing location goes to the new line
    bool insertAfter;  // insert typing afterwards
};

// A negative count on an add-below form means opening lines above. The cursor goes to column 0,
// the form becomes "split here and stay" without indent, and the count becomes positive. A
// negative count on a split form runs no pass.
void newLines(EditorCommands& c, Count n, NewLineForm form) {
    TextBuffer& buffer = edit::buffer();
    std::int64_t count = n.value;
    if (count < 0 && !form.split) {
        // Opening lines above: from the start of this line.
        Position start = edit::here();
        start.offset = 0;
        edit::moveTo(c, start);
        form = {true, false, false, form.insertAfter};
        count = -count;
    }
    for (std::int64_t i = 0; i < count; ++i) {
        Position p = edit::here();
        const std::string indent = form.indent ? edit::leadingBlanks(p.record) : std::string();
        Record* tail = nullptr;
        // Split forms break at the cursor; add-below forms break at the end of the line, so the
        // current line stays whole.
        const std::uint16_t at = form.split ? p.offset : p.record->length;
        if (!edit::report(c, splitRecord(buffer, p.record, p.line, at, tail))) break;
        // The blanks were read before the split, from the line as it was, and go at the front of
        // the new line.
        if (!indent.empty() && !edit::report(c, insertText(indent, 0, false, tail))) break;
        if (form.move) {
            setLocation(tail, p.line + 1, static_cast<std::uint16_t>(indent.size()));
        } else {
            // Without a move, the location is reset to the original line and offset, so repeated
            // passes split at the same place.
            setLocation(location().record, p.line, p.offset);
        }
    }
    c.view().followLocation();
    // Only after every line is made is the keypad switched to insert.
    if (form.insertAfter) c.keys().keypadInsert();
}

}  // namespace

void insertTyped(EditorCommands& c, Count n) {
    if (const std::optional<char> ch = typedCharacter(c)) {
        // Non-character keys insert nothing and are not counted as typing.
        edit::insertCharacter(c, *ch, n.value);
        c.keys().characterTyped();
    }
}

void overstrikeTyped(EditorCommands& c, Count n) {
    const std::optional<char> ch = typedCharacter(c);
    if (!ch) return;
    for (std::int32_t i = 0; i < n.value; ++i) {
        EditingLocation& here = location();
        // Each repetition overwrites the character under the cursor and steps past it, or appends
        // at the end of the line. Three repetitions two characters before the end overwrite two
        // and add one.
        if (here.offset < here.record->length) {
            if (!edit::report(c, replaceText(1, std::string_view(&*ch, 1)))) break;
            setLocation(here.record, here.buffer->currentLine, static_cast<std::uint16_t>(here.offset + 1));
            c.view().followLocation();
        } else {
            edit::insertCharacter(c, *ch, 1);
        }
    }
    c.keys().characterTyped();
}

void insertNextKey(EditorCommands& c, Count n) {
    const std::optional<KeyEvent> key = c.keys().readKey();
    // The next key is read and inserted n times as it is; non-character keys and a failed read
    // insert nothing.
    if (key && key->kind == key_kind::kCharacter) edit::insertCharacter(c, static_cast<char>(key->code), n.value);
}

void insertBlanks(EditorCommands& c, Count n) {
    // A count of 0 or less inserts nothing; more than a record can hold is reported without
    // inserting.
    if (n.value <= 0) return;
    if (n.value > kMaxRecordLength) {
        edit::report(c, status::kRecordTooLong);
        return;
    }
    EditingLocation& here = location();
    Record* record = here.record;
    edit::report(c, insertText(std::string(static_cast<std::size_t>(n.value), ' '), here.offset, false, record));
    c.view().followLocation();
}

void exchangeCharacters(EditorCommands& c, Count) {
    const EditingLocation& here = location();
    // There must be a character at the cursor and one after it; "ab" there becomes "ba" in one
    // two-character replacement.
    if (here.offset + 2 > here.record->length) {
        c.view().showMessage(msg::kNothingThere);
        return;
    }
    const char swapped[2] = {here.record->text()[here.offset + 1], here.record->text()[here.offset]};
    edit::report(c, replaceText(2, std::string_view(swapped, 2)));
}

// Return splits and moves down; open-line splits and stays; the matching form also copies the
// indent; add-below ignores the offset and breaks at the line end.
void returnKey(EditorCommands& c, Count n) { newLines(c, n, {true, false, true, false}); }
void openLine(EditorCommands& c, Count n) { newLines(c, n, {true, false, false, false}); }
void newLineMatchingIndentation(EditorCommands& c, Count n) { newLines(c, n, {true, true, true, false}); }
void addLineBelow(EditorCommands& c, Count n) { newLines(c, n, {false, false, true, false}); }
void addLineBelowThenInsert(EditorCommands& c, Count n) { newLines(c, n, {false, false, true, true}); }

void insertCharacterCode(EditorCommands& c, Count n) {
    // The count is the byte to insert; anything outside 0..255 beeps instead.
    if (n.value < 0 || n.value > 0xFF) {
        c.view().beep();
        return;
    }
    edit::insertCharacter(c, static_cast<char>(n.value), 1);
}

void insertCharacterCodeTyped(EditorCommands& c, Count) {
    const std::optional<std::string> typed = c.argumentOrPrompt(kCommandHistory, "Insert ASCII code for character:");
    if (!typed) return;
    int code = -1;
    const auto [end, error] = std::from_chars(typed->data(), typed->data() + typed->size(), code);
    // The whole answer must be a decimal number: "65" gives 65, while "6x" or "" becomes -1 and
    // beeps.
    if (error != std::errc() || end != typed->data() + typed->size()) code = -1;
    insertCharacterCode(c, {code, true});
}

}  // namespace nib
