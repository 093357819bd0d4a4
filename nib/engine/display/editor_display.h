// The editor's screen: the layout of its windows (buffer window, prompt
// line, message line, mode indicator), buffer titles and the caption, the
// buffer menus, the "Working" sign and the mode indicator. It sits on the
// screen manager and asks the rest of the editor what it needs through
// DisplayHost.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/status.h"
#include "nib/engine/screen/screen_manager.h"
#include "nib/engine/text_buffer.h"

namespace nib {

// The settings of the command layer and start-up that change the display.
struct DisplaySettings {
    bool verbose = true;    // off (NOVERB): "! " instead of "(mod) " in titles
    bool borders = false;   // "Borders:": buffer windows get a top border with the title
    bool autoshift = false; // "Autoshift:": shift the window sideways to keep the cursor in view
    int historyLength = 10; // entries each prompt history keeps
};

// What the display asks of the rest of the editor. Every member has a
// harmless default, so a test overrides only what it watches.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;

    // The name of the buffer's open input file (the file layer knows it).
    virtual std::string inputFileName(const TextBuffer&) { return {}; }
    // The process's current directory, for the caption.
    virtual std::string currentDirectory() { return {}; }
    // The exit procedure has begun: titles stay, messages become lines.
    virtual bool exiting() { return false; }
    // No message is shown (journal recovery at its outermost level, or the
    // repeat count that silences them).
    virtual bool messagesSilenced() { return false; }
    // Programs being run (teach mode programs, key definitions, journals).
    virtual bool programRunning() { return false; }
    // "Verify:" is on: a running program shows what it does.
    virtual bool verifyOn() { return false; }
    // A message ends the innermost running program.
    virtual void endInnermostProgram() {}
    // A line of the exit report (the message of a code while exiting).
    virtual void printLine(std::string_view) {}
    // The forced exit of a fatal error: write what must be written, keep
    // the journal, end the editor. In the editor it does not come back.
    virtual void forcedExit(kov::Status) {}
    // A fatal error while exiting: close the journal, end the application.
    virtual void endApplication(kov::Status) {}
};

// Window set of the editor's windows.
inline constexpr int kEditorWindowSet = 0;
// The message window ends at this column; the mode indicator takes the last 7.
inline constexpr int kMessageWindowRight = 73;
inline constexpr int kIndicatorWidth = 7;
inline constexpr std::size_t kTitleLength = 71;

// Colours in colour mode: (border foreground, border background, text
// foreground, text background).
inline constexpr WindowColours kMessageColours{7, 0, 4, 0};
inline constexpr WindowColours kIndicatorColours{7, 0, 10, 0};
inline constexpr WindowColours kPrimaryColours{3, 0, 2, 0};

// Menu command of the buffer at position p of the buffer list.
inline constexpr int kBufferMenuCommand = 0xCD00;

class EditorDisplay {
public:
    EditorDisplay(ScreenManager& screen, DisplayHost& host);

    ScreenManager& screen() { return screen_; }
    DisplayHost& host() { return host_; }
    DisplaySettings& settings() { return settings_; }
    const DisplaySettings& settings() const { return settings_; }

    // Creates the prompt, message and indicator windows and the primary
    // buffer's window (rows 1 .. rows - 2), and shows that buffer in it.
    kov::Status layOut(TextBuffer& primary);
    int promptWindow() const { return promptWindow_; }
    int messageWindow() const { return messageWindow_; }
    int indicatorWindow() const { return indicatorWindow_; }
    // The rows a buffer window may take: not the bottom two.
    bool bufferRowsAllowed(int top, int bottom) const;
    // Creates a window for `buffer` with the editor's borders and colours.
    kov::Status openBufferWindow(TextBuffer& buffer, int top, int bottom, int left, int right);
    // The same with the rectangle, borders and colours given.
    kov::Status openBufferWindow(TextBuffer& buffer, const WindowSpec& spec, const WindowColours& colours);
    // Binds a reserved buffer to the prompt window.
    void bindPromptWindow(TextBuffer& buffer);

    // "(mod) MAIN:A.TXT->B.TXT", at most 71 characters.
    std::string bufferTitle(const TextBuffer& buffer) const;
    // Writes the title into the border of the buffer's window and, for the
    // current buffer, sets the caption, each when it changed. Nothing while
    // exiting.
    void refreshTitle(TextBuffer& buffer);
    // The same after a change of the buffer's text, which can only have made
    // it modified: once its title says so, nothing in it is rebuilt.
    void refreshTitleAfterChange(TextBuffer& buffer);

    void rebuildBufferMenus();

    void beginWorking();
    void endWorking();
    // "Command" in the command-key states (2 and 3), "Change" with
    // overstrike typing below them, else nothing; written when the choice
    // changed or with `force`.
    void refreshModeIndicator(int shiftState, int typingFunction, bool force);

private:
    ScreenManager& screen_;
    DisplayHost& host_;
    DisplaySettings settings_;
    int promptWindow_ = -1;
    int messageWindow_ = -1;
    int indicatorWindow_ = -1;
    std::string indicatorShown_;
    std::string caption_;
    bool working_ = false;
};

}  // namespace nib
