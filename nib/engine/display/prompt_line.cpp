/*
 * Reads one line on the prompt row, using a reserved history buffer as the line being edited.
 * promptInput makes that buffer current, draws the prompt and narrows the prompt window to the
 * columns after it. It then passes translated functions to the ordinary editing dispatch, keeping
 * only a fixed set of line-editing codes, until an ending key or the end function arrives. The
 * answer goes into arguments_, the row returns to full width and stays shown until the next
 * keystroke, and the saved edit settings, output suppression and previous buffer are put back.
 */
#include "nib/engine/display/prompt_line.h"

#include <algorithm>
#include <string>

#include "nib/engine/display/buffer_view.h"
#include "nib/engine/display/message_codes.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/editor_status.h"
#include "nib/engine/record_pool.h"
#include "nib/engine/text_operations.h"

namespace nib {

namespace {

// Cursor movement, character and word deletion, undelete, insert and
// overstrike, and the like.
constexpr int kAcceptedFunctions[] = {
    0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0xEC, 0x1F, 0x20, 0x22, 0x25, 0xFD, 0x28, 0x2D, 0x2E,
    0x40, 0x41, 0x42, 0x43, 0x59, 0x5B, 0x5C, 0x5F, 0x60, 0x67, 0x9F, 0xA9, 0xB5,
};

// These end the prompt whatever function the translation bound to them, because promptInput tests
// the completing key before the function code; kind and code must both match.
constexpr KeyEvent kEndingKeys[] = {
    {0, 0x0D},  // Return
    {1, 0x84},  // keypad Enter
    {1, 0x90},  // keypad 4
    {1, 0x91},  // keypad 5
    {0, 0x1B},  // Escape
    {0, 0x00},  // character 0
};

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Makes the history buffer ready for a new line and returns the previous
// answer: at most `length` entries are kept (the oldest is emptied and
// becomes the new last one), an empty last record is the line to edit.
std::string prepareHistory(TextBuffer& history, int length) {
    // The previous answer is the record the last prompt left as savedRecord, or the top record
    // when none was saved; the history must hold at least one record.
    const Record* saved = history.savedRecord != nullptr ? history.savedRecord : history.topRecord;
    std::string previous(saved->view());
    // With length 10 and 10 records, the top record is emptied and moved to the end, so the
    // history stays at 10 and that record becomes the line to edit; a single record is never
    // rotated.
    if (countChain(history.topRecord) >= length && history.topRecord->next() != nullptr) {
        Record* oldest = history.topRecord;
        deleteText(oldest, oldest->length, 0);
        unlinkChain(history, oldest, oldest, 1);
        linkChainBefore(history, nullptr, oldest, oldest, 1);
    }
    Record* last = history.bottomRecord;
    // A new empty record is added only when the last one holds text; if allocation fails, the last
    // record, text and all, becomes the edit line.
    if (last->length != 0) {
        Record* fresh = allocRecord(0);
        if (fresh != nullptr) {
            appendRecord(history, fresh);
            last = fresh;
        }
    }
    // The cursor and the view go to the last line at offset 0, so editing starts on the bottom
    // line with older answers above it.
    history.savedRecord = last;
    history.savedOffset = 0;
    history.currentLine = history.lineCount;
    history.topLine = history.currentLine;
    history.bottomLine = history.currentLine;
    history.cursorRow = 1;
    history.leftOffset = 0;
    return previous;
}

}  // namespace

void TypedArguments::set(std::string_view value) {
    // Answers longer than kSize are cut to kSize, and readOffset makes reading start again from
    // the beginning.
    length = std::min(value.size(), kSize);
    std::copy_n(value.begin(), length, text.begin());
    readOffset = 0;
}

// Any function not in the list is dropped during a prompt without effect.
bool promptAcceptsFunction(int code) {
    return std::find(std::begin(kAcceptedFunctions), std::end(kAcceptedFunctions), code) !=
           std::end(kAcceptedFunctions);
}

bool promptEndsOnKey(KeyEvent key) {
    return std::find(std::begin(kEndingKeys), std::end(kEndingKeys), key) != std::end(kEndingKeys);
}

PromptLine::PromptLine(EditorDisplay& display, MessageLine& messages, FunctionKeys& functions)
    : display_(display), messages_(messages), functions_(functions) {}

// The prompt text on the whole row, then the window narrowed to the columns
// after it (up to `right`), where the history buffer is shown.
void PromptLine::drawPrompt(std::string_view prompt, int right) {
    ScreenManager& screen = display_.screen();
    const int window = display_.promptWindow();
    const ScreenWindow* w = screen.window(window);
    if (w == nullptr) return;
    const int row = w->top;
    // The window first spans the whole row so that the prompt is written from column 1.
    screen.changeWindow(window, {kEditorWindowSet, row, row, 1, screen.columns(), 0});
    screen.selectWindow(window, nullptr);
    screen.moveCursor(1, 1);
    screen.displayTables().push(true);
    // width is capped at columns - 1 so at least one column is left for the answer: a 100-column
    // prompt on 80 columns gives width 79, and the input area is column 80.
    const int width = std::min(screen.displayWidth(bytesOf(prompt), 1), screen.columns() - 1);
    screen.writeLine(bytesOf(prompt));
    screen.displayTables().pop();
    screen.flush();
    if (right > width) screen.changeWindow(window, {kEditorWindowSet, row, row, width + 1, right, 0});
}

bool PromptLine::promptInput(int historyIndex, std::string_view prompt, bool showDefault, bool allowEmpty) {
    TextBuffer* history = reservedBuffer(historyIndex);
    EditingLocation& here = location();
    // Prompting from inside the history buffer would edit the very line being read, so it is
    // refused with a message.
    if (here.buffer == history) {
        messages_.showMessage(msg::kStringInputNotAllowed);
        return false;
    }
    DisplayHost& host = display_.host();
    ScreenManager& screen = display_.screen();
    // The settings are copied whole, so newLine and wrapColumn, cleared for the one-line edit,
    // come back at the end along with anything the editing functions changed.
    const EditSettings savedSettings = editSettings();
    const bool savedSuppressed = screen.outputSuppressed();
    TextBuffer* const previousBuffer = here.buffer;
    functions_.enterPrompt();
    editSettings().newLine = false;
    editSettings().wrapColumn = 0;
    if (host.programRunning() && host.verifyOn()) screen.setOutputSuppressed(true);

    const std::string previous = prepareHistory(*history, display_.settings().historyLength);
    // The previous answer appears in parentheses with keep count 1, so a message shown during the
    // prompt pauses first.
    if (showDefault && !previous.empty()) messages_.showText("(" + previous + ")", 1);

    const int right = screen.columns();
    // showLine redraws the prompt and the history line; a pause calls it after borrowing the row,
    // and the restorer is cleared before the locals it captures go away.
    const auto showLine = [&] {
        drawPrompt(prompt, right);
        history->window = display_.promptWindow();
        fitBufferToWindow(display_, *history);
        redrawBuffer(display_, *history);
    };
    switchToBuffer(history);
    showLine();
    messages_.setPromptRestorer(showLine);

    bool cancelled = false;
    // Return is the ending key recorded when input stops without one.
    endingKey_ = {0, 0x0D};
    for (;;) {
        screen.flush();
        const FunctionStep step = functions_.nextFunction();
        if (step.inputEnded) {
            cancelled = true;
            break;
        }
        // The key is checked whatever it is bound to, so Escape or keypad Enter end input even
        // when translated to an editing code.
        if (step.code == prompt_function::kEndInput || promptEndsOnKey(step.key)) {
            endingKey_ = step.key;
            break;
        }
        // kCancelOnEmpty cancels only on an empty line; with text present it goes through the
        // accepted-functions check like any other code.
        if (step.code == prompt_function::kCancelOnEmpty && here.record->length == 0) {
            cancelled = true;
            break;
        }
        if (!promptAcceptsFunction(step.code)) continue;
        functions_.dispatch(step.code, step.count);
        placeCursor(display_);
    }
    messages_.setPromptRestorer({});

    // With showDefault an empty line takes the previous answer: a previous "FOO.TXT" and Return on
    // an empty line yield "FOO.TXT". A cancelled answer, or an empty one without allowEmpty,
    // returns false and leaves arguments_ as it was.
    std::string answer(here.record->view());
    if (answer.empty() && showDefault && !cancelled) answer = previous;
    const bool entered = !cancelled && (!answer.empty() || allowEmpty);
    // The answer is cut to kPromptAnswerLength here, and set caps it again at kSize.
    if (entered) arguments_.set(std::string_view(answer).substr(0, kPromptAnswerLength));

    // The row goes back to its full width; it keeps the prompt and the line
    // until the next keystroke, or is cleared when the prompt was cancelled.
    const bool keepVisible = entered || host.programRunning();
    const ScreenWindow* w = screen.window(display_.promptWindow());
    if (w != nullptr) screen.changeWindow(display_.promptWindow(), {kEditorWindowSet, w->top, w->top, 1, right, 0});
    if (keepVisible) {
        screen.selectWindow(display_.promptWindow(), nullptr);
        screen.moveCursor(1, 1);
        screen.displayTables().push(true);
        // The kept row shows the prompt and the line as typed, not the default that replaced an
        // empty answer.
        screen.writeLine(bytesOf(std::string(prompt) + std::string(here.record->view())));
        screen.displayTables().pop();
        messages_.promptLineKept();
    }
    // The prompt window is full width again, so the history buffer is fitted to it anew.
    fitBufferToWindow(display_, *history);
    functions_.leavePrompt();
    // Edit settings are restored after leavePrompt, so both the key translation's modes and the
    // edit settings are as they were before the prompt.
    editSettings() = savedSettings;
    screen.setOutputSuppressed(savedSuppressed);
    switchToBuffer(previousBuffer);
    placeCursor(display_);
    return entered;
}

}  // namespace nib
