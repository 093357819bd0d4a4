// Teach mode and running programs: the key events that teach mode records
// into a program buffer, and the call stack of running programs that the
// key translation reads its key events from instead of the keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "nib/commands/key_definition.h"
#include "nib/commands/key_translation.h"
#include "nib/commands/keystroke_ring.h"
#include "nib/engine/text_buffer.h"

namespace nib {

// What the runner asks of the rest of the editor.
class ProgramHost {
public:
    virtual ~ProgramHost() = default;
    virtual void showMessage(kov::Status /*code*/) {}
    // A first program starts: screen output stops unless "Verify" is on.
    virtual void programsStarted() {}
    // The last program ended: the screen is brought up to date.
    virtual void programsEnded() {}
    // "Verify" changed while programs run: output follows it, and the
    // screen is brought up to date.
    virtual void verifyChanged(bool /*on*/) {}
    // A recorded menu choice is about to be read: its count and text go to
    // the function it runs.
    virtual void menuArguments(const MenuCommand& /*command*/) {}
};

class ProgramRunner : public ProgramRecorder {
public:
    static constexpr std::size_t kMaxDepth = 20;
    // "Run repeatedly".
    static constexpr std::int32_t kRunForever = 999999999;

    ProgramRunner(KeyTranslator& keys, ProgramHost& host) : keys_(keys), host_(host) {}

    // ----- running ---------------------------------------------------------
    // Runs the program in `buffer` `count` times (nothing for 0 or less);
    // `buffer` null: "No program to execute". Refusals leave the stack as
    // it was, except "Program calls too deep", which abandons the innermost
    // program.
    void run(TextBuffer* buffer, std::int32_t count);
    // The next key event of the running programs; nullopt when the keyboard
    // is to be read (no program runs, or "U" handed the keys to the user).
    std::optional<KeyEvent> nextKey();
    bool running() const { return !stack_.empty(); }
    void verifyChanged(bool on) {
        if (running()) host_.verifyChanged(on);
    }
    std::size_t depth() const { return stack_.size(); }
    // Whether the innermost program is a long key definition ("_Pa".."_Pz").
    bool innermostIsKeyDefinition() const;
    // Ends the innermost program as its end would (its modes come back).
    void endInnermost();
    // Restarts the innermost program at its first record (REP).
    void restartInnermost();
    // Empties the stack (an interrupt).
    void abortAll();
    // "U": key events come from the keyboard until a ^R is typed.
    void handToKeyboard() { keyboardUntilCtrlR_ = running(); }
    bool keyboardHanded() const { return keyboardUntilCtrlR_; }
    void takeBackFromKeyboard() { keyboardUntilCtrlR_ = false; }
    // Messages that end the innermost program (see MessageLine) do not while
    // the runner reports its own refusals.
    bool reportingRefusal() const { return reporting_; }

    // ----- teaching --------------------------------------------------------
    bool teaching() const { return !teachName_.empty(); }
    // Starts recording into `buffer` (emptied), after the state key of the
    // current modes; `repeat` is the number of runs after the end.
    void beginTeach(TextBuffer& buffer, std::int32_t repeat);
    // Stops recording; runs the program `runs` times when given, else the
    // remembered repeat count. The buffer taught, or null when none was.
    TextBuffer* endTeach(std::optional<std::int32_t> runs);
    // A key event read while teaching.
    void record(KeyEvent event);
    // The next kind-5 event read comes from a menu choice with these.
    // (A choice without either records as its plain code.)
    void menuChosen(const MenuCommand& command) {
        if (command.count || !command.text.empty()) menuChoice_ = command;
        else menuChoice_.reset();
    }

    // Long key definitions and DEFINE PROGRAM.
    void recordProgram(char letter, const std::string& stream) override;

    // ----- the selected program --------------------------------------------
    unsigned char selectedLetter() const { return selected_; }
    void select(unsigned char letter) { selected_ = letter; }

private:
    struct Entry {
        std::string buffer;     // the program buffer's name
        std::string text;       // its bytes when it started
        std::size_t offset = 0;
        std::int32_t repeat = 1;
        std::int32_t runsDone = 0;
        bool readThisRun = false;  // a run that gives no event ends the program
        KeyTranslator::Modes modes;
    };

    void refuse(kov::Status code);
    void pop(bool restoreModes);

    KeyTranslator& keys_;
    ProgramHost& host_;
    std::vector<Entry> stack_;
    bool keyboardUntilCtrlR_ = false;
    bool reporting_ = false;
    std::string teachName_;  // the program buffer being recorded
    std::int32_t teachRepeat_ = 0;
    std::optional<MenuCommand> menuChoice_;
    unsigned char selected_ = 'A';
};

}  // namespace nib
