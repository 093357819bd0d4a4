// Fuzzes a buffer shown in its window: the input is a text and a script of
// moves and jumps, shifts, margins, edits, windows and prompts. After every step the
// current buffer's cursor row lies in its window and agrees with its top and
// current lines, the editing location is the record of the current line,
// and every screen handed over keeps its caret on it.
#include <string>
#include <vector>

#include "nib/engine/display/buffer_view.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/navigation.h"
#include "nib/engine/text_operations.h"
#include "nib/tests/fuzz_script.h"
#include "nib/tests/harness/editor_harness.h"

namespace {

using namespace nib;
using fuzzing::require;

// Reads a length byte and takes eight times that many script bytes, then splits them at newlines.
// A length byte of 2 gives 16 bytes. The result always holds at least one line, possibly an empty
// one.
std::vector<std::string> linesFrom(fuzzing::Script& script) {
    std::vector<std::string> lines(1);
    const auto text = script.run(script.byte() * 8u);
    for (std::uint8_t byte : text) {
        if (byte == '\n') lines.emplace_back();
        else lines.back() += static_cast<char>(byte);
    }
    return lines;
}

void checkCurrentBuffer(testing::EditorHarness& editor) {
    const EditingLocation& here = location();
    require(here.buffer != nullptr && here.record != nullptr);
    const TextBuffer& b = *here.buffer;
    require(here.offset <= here.record->length);
    require(recordAtLine(b.currentLine) == here.record);
    // A buffer with a negative window is not shown, so only the location checks above apply to it.
    if (b.window < 0) return;
    require(b.topLine >= 1);
    require(1 <= b.cursorRow && b.cursorRow <= b.windowLines);
    require(b.currentLine - b.topLine + 1 == b.cursorRow);
    require(0 <= b.filledRows && b.filledRows <= b.windowLines);
    const auto [row, column] = editor.caret();
    require(1 <= row && row <= kScreenRows);
    require(1 <= column && column <= editor.screen.columns());
}

void step(testing::EditorHarness& editor, fuzzing::Script& script) {
    TextBuffer& b = *location().buffer;
    // Values 11 and up modulo 12 fall to the default step.
    switch (script.byte() % 12) {
    case 0: editor.setLines(b, linesFrom(script)); break;
    case 1: {
        // The two flags come from the low bits of two further bytes.
        const MoveFlags flags{(script.byte() & 1) != 0, (script.byte() & 1) != 0};
        moveLines(editor.display, script.number(), flags);
        break;
    }
    case 2:
        if (script.byte() & 1) {
            moveLines(editor.display, script.number() * 50);
        } else if (const LineNumber line = 1 + script.byte() * 2; Record* record = recordAtLine(line)) {
            setLocation(record, line, 0);
            followLocation(editor.display, {(script.byte() & 1) != 0, (script.byte() & 1) != 0});
        }
        break;
    case 3:
        // The offset is even, from 0 to 510; the shift check and the caret then follow it.
        setLocation(location().record, b.currentLine, static_cast<std::uint16_t>(script.byte() * 2));
        checkHorizontalShift(editor.display);
        placeCursor(editor.display);
        break;
    case 4: editor.display.settings().autoshift = script.byte() & 1; break;
    case 5: shiftToColumn(editor.display, b, script.number() * 300); break;
    case 6:
        setScrollMargins(b, script.number() % 30);
        break;
    case 7: {
        const auto text = script.run(script.byte() % 40);
        Record* record = location().record;
        if (insertText({reinterpret_cast<const char*>(text.data()), text.size()}, location().offset, false, record) ==
            kov::kSuccess)
            location().offset = static_cast<std::uint16_t>(location().offset + text.size());
        break;
    }
    case 8: {
        // Another buffer in a window of its own, made current.
        TextBuffer* other = createBuffer("OTHER" + std::to_string(script.byte() % 4), true);
        // Rows run from 1 to 23 and columns from 1 to 80, and bottom and right never come before
        // top and left.
        const int top = 1 + script.byte() % 23, bottom = top + script.byte() % (24 - top);
        const int left = 1 + script.byte() % 80, right = left + script.byte() % (81 - left);
        // A buffer already in a window is reused. When opening a window fails, the step ends
        // without switching.
        if (other->window < 0 && editor.display.openBufferWindow(*other, top, bottom, left, right) != kov::kSuccess)
            break;
        switchToBuffer(other);
        fitBufferToWindow(editor.display, *other);
        break;
    }
    case 9: switchToBuffer(editor.primary); break;
    case 10: {
        const auto keys = script.run(script.byte() % 16);
        // The queued keys are what the prompt then reads as its input.
        for (std::uint8_t key : keys) editor.press({static_cast<std::uint8_t>(key & 1), static_cast<std::uint16_t>(key)});
        editor.prompt.promptInput(script.byte() % 9, "Prompt: ", script.byte() & 1, script.byte() & 1);
        // Keys the prompt left unread are cleared, so they cannot leak into later steps.
        editor.keys.keys.clear();
        break;
    }
    // Other values show a message whose code varies only in its low byte.
    default: editor.messages.showMessage(0x30030000u | script.byte()); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Script script({data, size});
    // The first byte chooses whether the harness draws borders.
    testing::EditorHarness editor({.borders = (script.byte() & 1) != 0});
    while (!script.done()) {
        // The checks run after every step, so a failure points at the step just taken.
        step(editor, script);
        checkCurrentBuffer(editor);
    }
    return 0;
}
