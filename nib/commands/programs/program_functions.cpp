// Teach mode and programs: begin and end teach, running the selected, a
// named or a defined program, RUN of a program file, REP and flow control.
#include <array>
#include <utility>

#include "nib/commands/programs/program_buffers.h"
#include "nib/commands/programs/program_file.h"
#include "nib/commands/programs/program_functions.h"
#include "nib/commands/programs/program_messages.h"
#include "nib/commands/programs/program_runner.h"

namespace nib {

namespace {

constexpr std::uint16_t kControlT = 0x14;
// Program letters are characters below this.
constexpr std::uint16_t kFirstInvalidLetter = 0xBF;

// Only ASCII a..z are folded, so 'a' and 'A' both name "_PA".
unsigned char folded(unsigned char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<unsigned char>(letter - 0x20) : letter;
}

// The program letter of a key read for it, folded; nullopt (with "Invalid
// program identifier") for a key that is no character below 0xBF.
std::optional<unsigned char> letterOfKey(EditorCommands& c, const std::optional<KeyEvent>& key) {
    if (!key) return std::nullopt;
    // A missing key returns nullopt without a message. Named keys and codes 0xBF and above are
    // refused.
    if (key->kind != key_kind::kCharacter || key->code >= kFirstInvalidLetter) {
        c.view().showMessage(msg::kInvalidProgramId);
        return std::nullopt;
    }
    return folded(static_cast<unsigned char>(key->code));
}

// The first character of the text argument, folded, or the selected letter.
unsigned char letterOfArgument(EditorCommands& c, const ProgramRunner& runner) {
    if (c.hasArgument()) {
        // An empty argument, or a prompt that gives no text, falls back to the selected letter.
        const std::optional<std::string> text = c.argumentOrPrompt(kCommandHistory, {});
        if (text && !text->empty()) return folded(static_cast<unsigned char>(text->front()));
    }
    return runner.selectedLetter();
}

void runLetter(ProgramRunner& runner, unsigned char letter, std::int32_t count) {
    // Because create is false, running a letter never creates a buffer. Whatever lookup finds,
    // null included, goes to the runner.
    runner.run(programBuffer(programBufferName(letter), false), count);
}

// Shows "Teach:" and the program's name and reads one key: ^T abandons the
// teach; any other key starts it and is then read again as the first key.
void startTeach(EditorCommands& c, ProgramRunner& runner, unsigned char letter, Count n) {
    // A teach already under way is left alone, and no prompt is shown.
    if (runner.teaching()) return;
    const std::string name = programBufferName(letter);
    c.view().showPrompt("Teach:" + name);
    const std::optional<KeyEvent> key = c.keys().readKey();
    if (!key) return;
    // ^T as the first key cancels before any buffer is created.
    if (*key == typedKey(kControlT)) {
        c.view().showPrompt({});
        c.view().showMessage(msg::kTeachCancelled);
        return;
    }
    TextBuffer* buffer = programBuffer(name, true);
    if (buffer == nullptr) return;
    // The runner gets one less than the count, so a count of 3 gives 2, and it gets 0 without a
    // count.
    runner.beginTeach(*buffer, n.given ? n.value - 1 : 0);
    // The first key is recorded here and also pushed back, so it still takes effect as typed.
    runner.record(*key);
    c.keys().pushBack(*key);
}

template <int Index>
void runLongDefinition(EditorCommands& c, Count n) {
    // The letter is 'a' plus the index and is not folded, so index 0 runs "_Pa". That is a buffer
    // the folded letters from keys and arguments never name.
    if (ProgramRunner* runner = c.runner()) runLetter(*runner, static_cast<unsigned char>('a' + Index), n.value);
}

template <std::size_t... Index>
constexpr std::array<EditingFunction, sizeof...(Index)> longDefinitionTable(std::index_sequence<Index...>) {
    return {runLongDefinition<static_cast<int>(Index)>...};
}

constexpr auto kLongDefinitions = longDefinitionTable(std::make_index_sequence<kLongDefinitionCount>());

}  // namespace

EditingFunction longDefinitionFunction(int index) {
    // An out-of-range index gives a null function instead of reading past the table.
    if (index < 0 || index >= kLongDefinitionCount) return nullptr;
    return kLongDefinitions[static_cast<std::size_t>(index)];
}

void beginTeach(EditorCommands& c, Count n) {
    if (ProgramRunner* runner = c.runner()) startTeach(c, *runner, runner->selectedLetter(), n);
}

void endTeach(EditorCommands& c, Count n) {
    ProgramRunner* runner = c.runner();
    if (runner == nullptr) return;
    // Outside teach mode, ending a teach begins one for the selected program instead.
    if (!runner->teaching()) {
        startTeach(c, *runner, runner->selectedLetter(), n);
        return;
    }
    // A given count is passed on, and without one the runner gets nullopt. A null buffer back
    // means no name is shown.
    TextBuffer* buffer = runner->endTeach(n.given ? std::optional<std::int32_t>(n.value) : std::nullopt);
    c.view().showPrompt({});
    if (buffer != nullptr) c.view().showText("End teach:" + std::string(buffer->nameView()));
}

void teachCommand(EditorCommands& c, Count n) {
    if (ProgramRunner* runner = c.runner()) startTeach(c, *runner, letterOfArgument(c, *runner), n);
}

void runSelectedProgram(EditorCommands& c, Count n) {
    if (ProgramRunner* runner = c.runner()) runLetter(*runner, runner->selectedLetter(), n.value);
}

void runNamedProgram(EditorCommands& c, Count n) {
    ProgramRunner* runner = c.runner();
    if (runner == nullptr) return;
    c.view().showPrompt("Program to execute:");
    const std::optional<unsigned char> letter = letterOfKey(c, c.keys().readKey());
    // The prompt is cleared whether or not the key named a valid letter.
    c.view().showPrompt({});
    if (letter) runLetter(*runner, *letter, n.value);
}

void selectProgram(EditorCommands& c, Count) {
    ProgramRunner* runner = c.runner();
    if (runner == nullptr) return;
    c.view().showPrompt("Enter program buffer letter:");
    const std::optional<unsigned char> letter = letterOfKey(c, c.keys().readKey());
    c.view().showPrompt({});
    if (!letter) return;
    runner->select(*letter);
    // substr(2) drops "_P", so folded 'b' shows "B" and code 0x01 shows "^A".
    c.view().showText("Program buffer selected:" + programBufferName(*letter).substr(2));
}

void doCommand(EditorCommands& c, Count n) {
    if (ProgramRunner* runner = c.runner()) runLetter(*runner, letterOfArgument(c, *runner), n.value);
}

void repeatProgram(EditorCommands& c, Count) {
    // The count is not used.
    if (ProgramRunner* runner = c.runner()) runner->restartInnermost();
}

void runProgramFile(EditorCommands& c, Count n) {
    ProgramRunner* runner = c.runner();
    if (runner == nullptr) return;
    const std::optional<std::string> name = c.argumentOrPrompt(kFileHistory, "Execute:");
    if (!name) return;
    // A failed load is shown as a message and nothing runs.
    if (const kov::Status status = loadAndRunProgramFile(*runner, *name, n.value)) c.view().showMessage(status);
}

void flowControl(EditorCommands& c, Count n) {
    ProgramRunner* runner = c.runner();
    if (runner == nullptr) return;
    const std::optional<KeyEvent> key = c.keys().readKey();
    if (!key) return;
    // Keys that are not characters become 0 and reach the invalid-operator message.
    const unsigned char op = key->kind == key_kind::kCharacter ? folded(static_cast<unsigned char>(key->code)) : 0;
    if (op == 'E') {
        // 'E' leaves the innermost program only for a count above 0. Since compareNumberBuffer
        // sets the count to 1 or 0, a compare followed by 'E' makes a conditional exit.
        if (n.value > 0) runner->endInnermost();
    } else if (op == 'U') {
        runner->handToKeyboard();
    } else {
        c.view().showMessage(msg::kInvalidFlowOperator);
    }
}

void exitProgramIfPositive(EditorCommands& c, Count n) {
    // This is the same conditional exit as flow control 'E', but without reading a key.
    if (ProgramRunner* runner = c.runner(); runner != nullptr && n.value > 0) runner->endInnermost();
}

}  // namespace nib
