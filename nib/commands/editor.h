// One editor: the screen and display over a window seam, the message and
// prompt lines, the key translation and the editing functions, wired
// together; run() is the editing thread's loop. Plain C++: the window and
// the keyboard come in through EditorWindow and KeySource.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "nib/commands/editor_commands.h"
#include "nib/commands/keystroke_ring.h"
#include "nib/commands/programs/program_runner.h"
#include "nib/engine/display/display_hooks.h"
#include "nib/engine/display/editor_display.h"
#include "nib/engine/display/key_source.h"
#include "nib/engine/display/message_line.h"
#include "nib/engine/display/prompt_line.h"
#include "nib/engine/screen/screen_manager.h"

namespace nib {

struct EditorOptions {
    int columns = kDefaultScreenColumns;
    bool colour = true;
    bool verbose = true;  // "MAIN" and "PASTE" rather than "A" and "P"
    unsigned screenOptions = 0;  // screen_option::kNumLock, kLaptop from start-up
    // Ends the process after a fatal error (status 1); tests record it.
    std::function<void(int)> endProcess = [](int status) {
        std::fflush(stdout);
        std::_Exit(status);
    };
};

class Editor {
public:
    Editor(EditorWindow& window, KeySource& keys, EditorOptions options = {});
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Reads keys and runs their functions until input ends.
    void run();
    // Runs one function as if it had been typed (start-up, tests).
    void runFunction(FunctionCode code, Count count = {});
    // Recognises a command line: its string argument goes to the function
    // and the line is remembered for it. Shows "Numeric argument required"
    // and "Internal confusion" itself.
    CommandLineResult parseCommand(std::string_view line);
    // Recognises and runs a command line (start-up files, tests); false
    // when its words are not a command.
    bool runCommand(std::string_view line);

    // A menu command's count and text, taken as its kind-5 event is read:
    // the count becomes the pending count and the text the function's
    // argument (and, while teaching, both go into the program). At an open
    // prompt the choice does not run, so its text is dropped rather than
    // left to answer a later prompt.
    void takeMenuArguments(const MenuCommand& command);

    EditorCommands& commands() { return *commands_; }
    ProgramRunner& runner();
    KeyTranslator& translator() { return *translator_; }
    EditorDisplay& display() { return display_; }
    MessageLine& messages() { return messages_; }
    ScreenManager& screen() { return screen_; }
    TextBuffer* primaryBuffer() const { return primary_; }
    // The exit procedure has begun: messages are printed as lines.
    bool exiting() const { return exiting_; }

    // A fatal error: the modified buffers with output files are written,
    // the journal stays, and the process ends with status 1.
    void fatalExit(kov::Status code);

private:
    class DisplayAnswers;
    class Host;
    class Functions;
    class View;
    class Programs;

    ScreenManager screen_;
    std::unique_ptr<DisplayHost> displayHost_;
    EditorDisplay display_;
    KeySource& keys_;
    MessageLine messages_;
    std::unique_ptr<Host> host_;
    KeyMap keyMap_;
    std::unique_ptr<KeyTranslator> translator_;
    std::unique_ptr<Functions> functions_;
    PromptLine prompt_;
    DisplayHooks hooks_;
    std::unique_ptr<View> view_;
    std::unique_ptr<Programs> programs_;
    std::unique_ptr<EditorCommands> commands_;
    TextBuffer* primary_ = nullptr;
    std::function<void(int)> endProcess_;
    bool exiting_ = false;
};

}  // namespace nib
