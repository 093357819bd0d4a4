// The message line (the bottom row): message codes shown as their texts,
// texts with a keep count, the pause ("Press a key...") that keeps a message
// from being overwritten unseen, fatal errors and the beep.
#pragma once

#include <functional>
#include <string_view>

#include "common/status.h"
#include "nib/engine/display/editor_display.h"
#include "nib/engine/display/key_source.h"

namespace nib {

inline constexpr std::string_view kPressAKey = "Press a key...";

class MessageLine {
public:
    MessageLine(EditorDisplay& display, KeySource& keys);

    // Shows the text of `code`; severity 4 beeps. A message still waiting to
    // be read is acknowledged first with "Press a key...".
    void showMessage(kov::Status code);
    // Shows a text; keep count 1 makes the next message pause first, 0 or 2
    // and more let it replace this one.
    void showText(std::string_view text, int keepCount);
    // Writes the text on the bottom line with the beep, then ends the editor
    // through the host (a forced exit, or the end of the application when
    // the editor is already exiting).
    void fatalError(kov::Status code);
    // After a keystroke: the message line is cleared and the keep count is
    // 0; an answered prompt left on the prompt line goes too.
    void clearAfterKeystroke();
    // The prompt line shows an answered prompt until the next keystroke.
    void promptLineKept() { promptKept_ = true; }

    int keepCount() const { return keepCount_; }
    // While a prompt reads a line it puts its row back with this after a
    // pause has used the row.
    void setPromptRestorer(std::function<void()> restorer) { promptRestorer_ = std::move(restorer); }
    // The beep of severe messages (a 5582 Hz tone of 500 ms where the
    // platform can; its own beep elsewhere).
    void beep() { display_.screen().beep(); }

private:
    void acknowledgePending();
    bool recoveringQuietly();
    void write(std::string_view text);
    void writeInWindow(int window, std::string_view text);

    EditorDisplay& display_;
    KeySource& keys_;
    std::function<void()> promptRestorer_;
    int keepCount_ = 0;
    bool shown_ = false;
    bool promptKept_ = false;
};

}  // namespace nib
