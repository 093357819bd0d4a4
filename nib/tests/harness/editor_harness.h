// Drives the editor's engine without a display: keys and functions go in
// from a script, buffer text and screen cells come back out. One harness is
// one editor: it resets the text model, installs the display's hooks, lays
// out the screen with the primary buffer "MAIN" (or "A") and the paste
// buffer, and undoes all of it when it goes.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nib/engine/display/display_hooks.h"
#include "nib/engine/display/editor_display.h"
#include "nib/engine/display/key_source.h"
#include "nib/engine/display/message_line.h"
#include "nib/engine/display/prompt_line.h"
#include "nib/engine/screen/screen_manager.h"
#include "nib/tests/harness/recording_window.h"

namespace nib::testing {

// Keystrokes from a script. When the script runs dry, input has ended (and
// it is noted), so that a test cannot hang on a missing key.
class ScriptedKeys : public KeySource {
public:
    std::optional<KeyEvent> readKey() override;
    void push(KeyEvent key) { keys.push_back(key); }

    std::deque<KeyEvent> keys;
    int keysRead = 0;
    bool ranDry = false;
    std::function<void()> onRead;  // called before each key is read (to look at the screen)
};

// A small stand-in for the editor's key translation and editing functions,
// enough to type and edit a line: printable characters type (0x1E), DEL
// rubs out (0x1F), the arrows move (0x1A..0x1D), Control-U (0x43) deletes to
// the start of the line, Return splits the line (0x21), keypad Enter is
// CMDMODE (0x8E) and a function event (kind 5) is its code. It keeps a
// shift state and typing function, which a prompt saves and overrides. The
// real translation takes its place in the editor.
class StandInFunctions : public FunctionKeys {
public:
    StandInFunctions(KeySource& keys, EditorDisplay& display) : keys_(keys), display_(display) {}
    FunctionStep nextFunction() override;
    void dispatch(int code, std::int32_t count) override;
    void enterPrompt() override;
    void leavePrompt() override;

    int shiftState = key_mode::kKeypadState;
    int typingFunction = key_mode::kInsertTyping;

    std::vector<int> dispatched;  // every code dispatched, in order
    std::function<void(int)> onDispatch;  // called before each function runs

private:
    KeySource& keys_;
    EditorDisplay& display_;
    KeyEvent last_;
    std::vector<std::pair<int, int>> savedModes_;
};

// The rest of the editor as the display sees it, with what it was told.
class TestHost : public DisplayHost {
public:
    std::string inputFileName(const TextBuffer& buffer) override;
    std::string currentDirectory() override { return directory; }
    bool exiting() override { return isExiting; }
    bool messagesSilenced() override { return silenced; }
    bool programRunning() override { return programs > 0; }
    bool verifyOn() override { return verify; }
    void endInnermostProgram() override {
        if (programs > 0) --programs;
        ++programsEnded;
    }
    void printLine(std::string_view line) override { printed.emplace_back(line); }
    void forcedExit(kov::Status status) override { forcedExits.push_back(status); }
    void endApplication(kov::Status status) override { applicationEnds.push_back(status); }

    std::map<std::string, std::string> inputNames;  // buffer name -> input file name
    std::string directory = "C:\\WORK";
    bool isExiting = false;
    bool silenced = false;
    int programs = 0;
    bool verify = false;
    int programsEnded = 0;
    std::vector<std::string> printed;
    std::vector<kov::Status> forcedExits;
    std::vector<kov::Status> applicationEnds;
};

struct HarnessOptions {
    int columns = 80;
    bool colour = false;
    bool borders = false;
    bool verbose = true;
};

class EditorHarness {
public:
    explicit EditorHarness(HarnessOptions options = {});
    ~EditorHarness();
    EditorHarness(const EditorHarness&) = delete;
    EditorHarness& operator=(const EditorHarness&) = delete;

    // Queues keystrokes: each character typed, a named key, a function code.
    void type(std::string_view text);
    void press(KeyEvent key) { keys.push(key); }
    void pressFunction(int code) { keys.push({key_kind::kFunction, static_cast<std::uint16_t>(code)}); }

    // Replaces the text of `buffer` with `lines` (without marking it
    // modified) and shows it again.
    void setLines(TextBuffer& buffer, const std::vector<std::string>& lines);
    // The buffer's lines, the end-of-buffer line left out.
    std::vector<std::string> lines(const TextBuffer& buffer) const;

    // Screen row `row` (from 1) after a flush, trailing blanks cut.
    std::string row(int row);
    // The caret after a flush, rows and columns from 1.
    std::pair<int, int> caret();

    RecordingWindow window;
    TestHost host;
    ScriptedKeys keys;
    ScreenManager screen{window};
    EditorDisplay display{screen, host};
    MessageLine messages{display, keys};
    StandInFunctions functions{keys, display};
    PromptLine prompt{display, messages, functions};
    DisplayHooks hooks{display, messages};
    TextBuffer* primary = nullptr;
    TextBuffer* paste = nullptr;
};

}  // namespace nib::testing
