/*
 * Drives the message row and the pause that guards it, with keepCount_ saying whether the text now
 * shown must be read before another replaces it. showMessage and showText first call
 * acknowledgePending, which, when the count reaches zero, writes "Press a key..." on the prompt
 * row, beeps and waits for a key. Then the new text is written and the count set. While exiting,
 * texts are printed through the host instead of drawn. During quiet journal recovery nothing is
 * drawn, but pauses still take their keys. clearAfterKeystroke resets the count and blanks what a
 * keystroke has made stale.
 */
#include "nib/engine/display/message_line.h"

#include <span>
#include <string>

#include "nib/engine/display/buffer_view.h"
#include "nib/engine/display/message_table.h"
#include "nib/engine/editing_location.h"

namespace nib {

MessageLine::MessageLine(EditorDisplay& display, KeySource& keys) : display_(display), keys_(keys) {}

void MessageLine::writeInWindow(int window, std::string_view text) {
    ScreenManager& screen = display_.screen();
    // If the window cannot be selected, nothing is written.
    if (screen.selectWindow(window, nullptr) != kov::kSuccess) return;
    screen.moveCursor(1, 1);
    screen.displayTables().push(true);
    screen.writeLine({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    screen.displayTables().pop();
}

void MessageLine::write(std::string_view text) {
    writeInWindow(display_.messageWindow(), text);
    // shown_ records whether the message row holds text, so clearAfterKeystroke blanks it only
    // when needed.
    shown_ = !text.empty();
    placeCursor(display_);
}

// A journal recovery at its outermost level shows nothing, yet each pause
// of the session it rebuilds took a key: the same pause takes the same key
// from the journal, unseen, so that it is not replayed as typed text.
bool MessageLine::recoveringQuietly() {
    const EditSettings& settings = editSettings();
    return settings.journalRecovery && settings.executionDepth == 1 && !display_.host().programRunning();
}

void MessageLine::acknowledgePending() {
    // A count of 0 means nothing is waiting and 1 pauses now; with 2 the first call only drops it
    // to 1, so the message after next pauses.
    if (keepCount_ == 0) return;
    if (--keepCount_ != 0) return;
    if (recoveringQuietly()) {
        keys_.readKey();
        return;
    }
    ScreenManager& screen = display_.screen();
    const ScreenWindow* prompt = screen.window(display_.promptWindow());
    // The prompt window may be narrowed behind a prompt: the pause takes the
    // whole row and gives it back as it was.
    WindowInfo info;
    const bool narrowed = prompt != nullptr && screen.windowInfo(display_.promptWindow(), info) == kov::kSuccess &&
                          (info.left != 1 || info.right != screen.columns());
    if (narrowed)
        screen.changeWindow(display_.promptWindow(), {kEditorWindowSet, info.top, info.bottom, 1, screen.columns(), 0});
    // The pause text goes on the prompt row, not the message row, so the message being
    // acknowledged stays visible while the key is awaited.
    writeInWindow(display_.promptWindow(), kPressAKey);
    beep();
    screen.flush();
    keys_.readKey();
    // After the key both rows are blanked, then the narrowed columns come back and promptRestorer_
    // redraws an open prompt on the row.
    writeInWindow(display_.promptWindow(), {});
    write({});
    if (narrowed)
        screen.changeWindow(display_.promptWindow(), {kEditorWindowSet, info.top, info.bottom, info.left, info.right, 0});
    if (promptRestorer_) promptRestorer_();
}

void MessageLine::showMessage(kov::Status code) {
    DisplayHost& host = display_.host();
    // In quiet recovery the pending pause still takes its key from the journal, and the new
    // message counts as unread, so the next one takes a key too, as in the recorded session.
    if (recoveringQuietly()) {
        acknowledgePending();
        keepCount_ = 1;
        return;
    }
    if (host.messagesSilenced()) return;
    if (host.programRunning()) host.endInnermostProgram();
    acknowledgePending();
    const std::string text = messageText(code);
    if (host.exiting()) {
        host.printLine("\r\n    " + text + "\r\n");
        return;
    }
    write(text);
    if (kov::severityOf(code) == static_cast<unsigned>(kov::Severity::Severe)) beep();
    // Every shown message becomes unread, so the next message or text pauses first.
    keepCount_ = 1;
}

void MessageLine::showText(std::string_view text, int keepCount) {
    acknowledgePending();
    if (recoveringQuietly()) {
        keepCount_ = keepCount;
        return;
    }
    if (display_.host().exiting()) {
        display_.host().printLine("\r\n    " + std::string(text) + "\r\n");
        return;
    }
    write(text);
    keepCount_ = keepCount;
}

void MessageLine::fatalError(kov::Status code) {
    DisplayHost& host = display_.host();
    const std::string text = messageText(code);
    // While exiting the text is printed, not drawn, and endApplication ends everything in place of
    // a forced exit.
    if (host.exiting()) {
        host.printLine(text + "\r\n");
        beep();
        host.endApplication(code);
        return;
    }
    write(text);
    beep();
    // Flushed so the text is on screen before forcedExit, which in the editor does not return.
    display_.screen().flush();
    host.printLine(text + "\r\n");
    host.forcedExit(code);
}

void MessageLine::clearAfterKeystroke() {
    // The count drops to 0 whatever it was, so the next message replaces this one without a pause.
    keepCount_ = 0;
    if (promptKept_) {
        promptKept_ = false;
        writeInWindow(display_.promptWindow(), {});
        // With the message row empty the cursor returns to the text now; otherwise write({}) below
        // places it.
        if (!shown_) placeCursor(display_);
    }
    if (shown_) write({});
}

}  // namespace nib
