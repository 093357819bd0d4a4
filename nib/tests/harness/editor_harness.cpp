#include "nib/tests/harness/editor_harness.h"

#include <tuple>

#include "nib/engine/display/buffer_view.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/navigation.h"
#include "nib/engine/record_pool.h"
#include "nib/engine/text_operations.h"

namespace nib::testing {

std::optional<KeyEvent> ScriptedKeys::readKey() {
    // The hook runs before the key count changes and before the queue is checked, so it also sees
    // the read that finds the script empty.
    if (onRead) onRead();
    ++keysRead;
    if (keys.empty()) {
        ranDry = true;
        return std::nullopt;
    }
    const KeyEvent key = keys.front();
    keys.pop_front();
    return key;
}

FunctionStep StandInFunctions::nextFunction() {
    const std::optional<KeyEvent> read = keys_.readKey();
    // End of input becomes a step with code 0 and inputEnded set, so the caller stops rather than
    // waiting.
    if (!read) return {.code = 0, .count = 1, .key = {}, .inputEnded = true};
    // Kept for dispatch: code 0x1E types last_.code as the character.
    last_ = *read;
    const KeyEvent key = last_;
    int code = 0;
    if (key.kind == key_kind::kFunction) {
        code = key.code;
    } else if (key.kind == key_kind::kCharacter) {
        if (key.code == 0x7F) code = 0x1F;
        else if (key.code == 0x15) code = 0x43;
        else if (key.code == 0x0D) code = 0x21;
        else if (key.code >= 0x20) code = 0x1E;
    } else {
        // Named keys, as dispatch uses them: 0x80 goes up a line, 0x81 down, 0x82 right, 0x83
        // left, and 0x84 gives CMDMODE.
        switch (key.code) {
        case 0x80: code = 0x1C; break;
        case 0x81: code = 0x1D; break;
        case 0x82: code = 0x1A; break;
        case 0x83: code = 0x1B; break;
        case 0x84: code = 0x8E; break;
        default: break;
        }
    }
    return {code, 1, key};
}

// Every code is recorded and reported before it runs, including those the switch ignores, such as
// 0x21 and 0x8E. The body repeats count times, so a count of 0 or less edits nothing but still
// fixes the shift and cursor.
void StandInFunctions::dispatch(int code, std::int32_t count) {
    dispatched.push_back(code);
    if (onDispatch) onDispatch(code);
    EditingLocation& here = location();
    for (std::int32_t i = 0; i < count; ++i) {
        switch (code) {
        case 0x1E: {
            const char ch = static_cast<char>(last_.code);
            // A copy: the location follows a record that grows by itself.
            Record* record = here.record;
            // The offset advances only when the insert succeeds, so a failed insert leaves the
            // cursor where it was.
            if (insertText({&ch, 1}, here.offset, false, record) == kov::kSuccess) ++here.offset;
            break;
        }
        case 0x1F:
            // At offset 0 nothing is rubbed out. Otherwise the character before the cursor goes:
            // with "abc" and offset 2, 'b' is deleted and the offset becomes 1.
            if (here.offset > 0) {
                --here.offset;
                deleteText(here.record, 1, here.offset);
                redrawLine(display_, *here.buffer, here.buffer->currentLine);
            }
            break;
        case 0x43:
            // Deletes offset characters starting at 0, so everything left of the cursor goes and
            // the cursor lands at the line's start.
            deleteText(here.record, here.offset, 0);
            here.offset = 0;
            redrawLine(display_, *here.buffer, here.buffer->currentLine);
            break;
        case 0x1A:
            // The cursor may sit one past the last character, at record->length, but no further.
            if (here.offset < here.record->length) ++here.offset;
            break;
        case 0x1B:
            if (here.offset > 0) --here.offset;
            break;
        case 0x1C: moveLines(display_, -1); break;
        case 0x1D: moveLines(display_, 1); break;
        default: break;
        }
    }
    // Runs once after all repetitions, not once per step.
    checkHorizontalShift(display_);
    placeCursor(display_);
}

void StandInFunctions::enterPrompt() {
    // Saved modes form a stack, so nested prompts restore in reverse order.
    savedModes_.emplace_back(shiftState, typingFunction);
    shiftState = key_mode::kKeypadState;
    typingFunction = key_mode::kInsertTyping;
}

void StandInFunctions::leavePrompt() {
    // A leave with no matching enter is ignored.
    if (savedModes_.empty()) return;
    std::tie(shiftState, typingFunction) = savedModes_.back();
    savedModes_.pop_back();
}

std::string TestHost::inputFileName(const TextBuffer& buffer) {
    const auto it = inputNames.find(std::string(buffer.nameView()));
    // A buffer with no entry gets an empty name.
    return it == inputNames.end() ? std::string() : it->second;
}

EditorHarness::EditorHarness(HarnessOptions options) {
    // The model is reset before the hooks are installed and before any buffer exists, so each
    // harness starts empty.
    resetTextModel();
    setEngineHooks(&hooks);
    display.settings().borders = options.borders;
    display.settings().verbose = options.verbose;
    screen.initScreen(0, options.columns);
    screen.setColourMode(options.colour);
    // Short mode uses the short names "A" and "P"; the title tests rely on both forms.
    primary = createBuffer(options.verbose ? "MAIN" : "A", true);
    paste = createBuffer(options.verbose ? "PASTE" : "P", false);
    pasteBuffer() = paste;
    switchToBuffer(primary);
    // Lays out last, once the border setting and the primary buffer are in place; the primary's
    // text-line count depends on that setting.
    display.layOut(*primary);
}

EditorHarness::~EditorHarness() {
    // Removes the hooks before the reset, the reverse of the constructor's order.
    setEngineHooks(nullptr);
    resetTextModel();
}

void EditorHarness::type(std::string_view text) {
    for (char c : text) keys.push({key_kind::kCharacter, static_cast<std::uint8_t>(c)});
}

void EditorHarness::setLines(TextBuffer& buffer, const std::vector<std::string>& lines) {
    TextBuffer* const current = location().buffer;
    // Edits apply to the current buffer, so the target is made current and the previous one is
    // restored afterwards.
    switchToBuffer(&buffer);
    clearBuffer(buffer);
    Record* record = buffer.topRecord;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            Record* next = allocRecord(0);
            appendRecord(buffer, next);
            record = next;
        }
        // An empty lines vector leaves only the cleared top record, so the buffer shows one empty
        // line.
        insertText(lines[i], 0, false, record);
    }
    appendEndRecord(buffer, buffer.bottomRecord);
    // insertText marks the buffer modified, as the title test shows, so the flag is cleared after
    // loading.
    buffer.flags &= ~TextBuffer::kModified;
    setLocation(buffer.topRecord, 1, 0);
    buffer.topLine = 1;
    buffer.cursorRow = 1;
    switchToBuffer(current);
    redrawBuffer(display, buffer);
    display.refreshTitle(buffer);
}

std::vector<std::string> EditorHarness::lines(const TextBuffer& buffer) const {
    std::vector<std::string> result;
    for (const Record* r = buffer.topRecord; r != nullptr; r = r->next())
        if (!r->isEndOfBuffer()) result.emplace_back(r->view());
    return result;
}

std::string EditorHarness::row(int row) {
    screen.flush();
    return window.row(row);
}

std::pair<int, int> EditorHarness::caret() {
    screen.flush();
    // The window holds the caret from 0, and the harness reports it from 1.
    return {window.caretRow + 1, window.caretColumn + 1};
}

}  // namespace nib::testing
