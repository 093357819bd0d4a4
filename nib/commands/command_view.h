// What the editing functions ask of the screen, the message and prompt
// lines and the clock. The editor implements it over its display; tests use
// a recording fake. Every member has a harmless default.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "nib/commands/qualifiers.h"
#include "nib/engine/text_buffer.h"

namespace nib {

class CommandView {
public:
    virtual ~CommandView() = default;

    virtual void showMessage(kov::Status /*code*/) {}
    // A text (not a code) on the message line.
    virtual void showText(std::string_view /*text*/) {}
    virtual void beep() {}
    // Reads a line at a prompt; nullopt when cancelled or empty.
    virtual std::optional<std::string> prompt(int /*historyIndex*/, std::string_view /*text*/) {
        return std::nullopt;
    }
    // The same, but an empty line is an answer (nullopt only when cancelled).
    virtual std::optional<std::string> promptAllowingEmpty(int historyIndex, std::string_view text) {
        return prompt(historyIndex, text);
    }
    // A prompt that offers `defaultAnswer` as the previous answer: it is
    // shown on the message line and an empty line takes it. Without one it
    // is an ordinary prompt.
    virtual std::optional<std::string> promptWithDefault(int historyIndex, std::string_view text,
                                                         std::string_view /*defaultAnswer*/) {
        return prompt(historyIndex, text);
    }
    // How the last prompt line was ended: the ADVANCE and BACKUP keys set
    // the direction of a search.
    enum class PromptEnd { Other, Advance, Backup };
    virtual PromptEnd lastPromptEnd() const { return PromptEnd::Other; }
    // A text on the prompt line (a question answered by one key).
    virtual void showPrompt(std::string_view /*text*/) {}

    // Shows `message` with the bell and reads one key: its character, or
    // nothing for a key that is not a character (or when input ended).
    virtual std::optional<char> askKey(kov::Status /*message*/) { return std::nullopt; }
    // A line of the exit report: shown, and printed on standard output.
    virtual void printLine(std::string_view /*text*/) {}
    // The exit begins (or is given up after a failed write): meanwhile
    // messages print as lines and the titles stay as they are.
    virtual void setExiting(bool /*exiting*/) {}
    // A long operation (writing a buffer, reading a whole file) begins and
    // ends: "Working" and the wait cursor show meanwhile.
    virtual void beginWorking() {}
    virtual void endWorking() {}

    // The editing location moved: bring the window to it and place the cursor.
    virtual void followLocation() {}
    // Scrolls the window `lines` rows (negative: the other way).
    virtual void scrollWindow(std::int32_t /*lines*/) {}
    virtual void redrawScreen() {}
    virtual void setTabStops(int /*width*/) {}
    virtual int tabWidth() const { return 8; }
    // The window's first column shows column `column`.
    virtual void shiftToColumn(int /*column*/) {}
    // Text rows of the current buffer's window and the first line shown.
    virtual std::int32_t windowLines() const { return 23; }
    virtual std::int32_t windowColumns() const { return 80; }
    virtual std::int32_t topLineShown() const { return 1; }

    // Buffers and their windows. A buffer becomes the current window's owner
    // (its window is made like the current one when it has none) and, with
    // `redraw`, is shown again; the title and caption follow.
    virtual void showBuffer(TextBuffer& /*buffer*/, bool /*redraw*/) {}
    // The current window keeps its top `topLines` text lines; `bottom` gets
    // the rows below them, in its own window.
    virtual void splitWindow(TextBuffer& /*top*/, std::int32_t /*topLines*/, TextBuffer& /*bottom*/) {}
    // The buffer's window takes the whole text area.
    virtual void fullWindow(TextBuffer& /*buffer*/) {}
    // A window for a buffer that has none: the rectangle and borders of the
    // current buffer's window and, for a buffer just made, the colours
    // (7, 0, 7, 0), else the current window's; then what `request` says.
    // 0, or why there is no window.
    virtual kov::Status openWindowFor(TextBuffer& /*buffer*/, const WindowRequest& /*request*/, bool /*newBuffer*/) {
        return kov::kSuccess;
    }
    // The current buffer's window changed as `request` says (SET WINDOW).
    virtual kov::Status changeWindow(const WindowRequest& /*request*/) { return kov::kSuccess; }
    // The "Verbose:" or "Autoshift:" switch changed: titles mark a modified
    // buffer with "(mod) " or "! ", and the window shifts sideways to keep
    // the cursor in view, or does not.
    virtual void displaySwitchesChanged(bool /*verbose*/, bool /*autoshift*/) {}
    // The "Borders:" or "Color:" switch changed: the current window is drawn
    // with or without its border, the screen with or without colours (the
    // colours of `request` given to the current window first).
    virtual void windowLookChanged(bool /*borders*/, bool /*colour*/, const WindowRequest& /*request*/) {}
    // The RGB value (0xRRGGBB) colour number `number` shows as.
    virtual kov::Status setPaletteColour(int /*number*/, std::uint32_t /*rgb*/) { return kov::kSuccess; }
    // The buffer's window goes (the buffer is about to be deleted).
    virtual void closeWindow(TextBuffer& /*buffer*/) {}

    // A report in the current buffer's window: the heading rows stay at the
    // top, the body rows follow below them a windowful at a time, and each
    // full window and the last one wait for a key ("Type any character to
    // continue...", not while a program runs); then the buffer is shown again.
    virtual void showReport(const std::vector<std::string>& /*heading*/, const std::vector<std::string>& /*body*/) {}

    // The current buffer's input and output file names (empty: none).
    virtual std::string inputFileName() { return {}; }
    virtual std::string outputFileName() { return {}; }
    // The local date and time.
    virtual std::tm now() {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return local;
    }
};

}  // namespace nib
