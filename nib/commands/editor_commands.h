// The dispatcher and the state the editing functions share. Every function
// code from 0x19 to 0x137 runs through dispatch(); codes the editor has no
// function for do nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nib/commands/command_view.h"
#include "nib/commands/function_codes.h"
#include "nib/commands/key_definition.h"
#include "nib/commands/key_map.h"
#include "nib/commands/key_translation.h"
#include "nib/commands/programs/number_buffers.h"
#include "nib/commands/search/buffer_search.h"
#include "nib/commands/switches.h"
#include "nib/engine/text_buffer.h"

namespace nib {

class Journal;

// Settings of the editing functions that are not switches (the yes/no
// settings are read from the switches themselves).
struct CommandSettings {
    bool forward = true;          // the direction of ADVANCE and BACKUP
    // Word characters: tokens are words of their own, separators divide words.
    std::string tokenCharacters{".,\t"};
    std::string separatorCharacters{" \0", 2};
    // Where the installed files are (nib.hlp), ending in a separator.
    std::string installDirectory;
    // The buffer HELP was asked from, which HELP in the help buffer goes back to.
    std::string helpAskedFrom;
};

// The count "A" gives the next function: SUBS goes on until no target is
// left, and no message shows while a function runs with it.
inline constexpr std::int32_t kSilentCount = 999999998;

// Lines moved by SECT and its relatives.
inline constexpr std::int32_t kSectionLines = 16;
// Token and separator lists hold at most this many characters.
inline constexpr std::size_t kWordListLength = 10;

class ProgramRunner;

class EditorCommands {
public:
    EditorCommands(KeyTranslator& keys, KeyMap& keyMap, CommandView& view, ProgramRecorder& programs);

    void dispatch(FunctionCode code, Count count);

    // The text argument of the next function: the rest of a command line,
    // or the text of a menu item. Taken (and cleared) by the function.
    void setArgument(std::string text) { argument_ = std::move(text); }
    // The argument, or the line typed at `promptText` when there is none
    // (an empty line counts only with `allowEmpty`).
    std::optional<std::string> argumentOrPrompt(int historyIndex, std::string_view promptText,
                                                bool allowEmpty = false);
    bool hasArgument() const { return argument_.has_value(); }
    const std::optional<std::string>& argument() const { return argument_; }

    // The command line the next function came from (empty: a key or a
    // menu); the switches and quit look at its length.
    void setCommandLine(std::string line) { commandLine_ = std::move(line); }
    const std::string& commandLine() const { return commandLine_; }

    // A function runs with the count of "A": messages are not shown.
    bool messagesSilenced() const { return silenced_; }

    // Set by exit and quit: the editing loop ends after this function.
    bool exitRequested() const { return exitRequested_; }
    void requestExit() { exitRequested_ = true; }
    // The lines of the exit report, also printed on standard output.
    std::vector<std::string>& exitReport() { return exitReport_; }

    Switches& switches() { return switches_; }
    CommandSettings& settings() { return settings_; }
    KeyTranslator& keys() { return keys_; }
    KeyMap& keyMap() { return keyMap_; }
    KeyDefinitions& definitions() { return definitions_; }
    CommandView& view() { return view_; }
    ProgramRecorder& programs() { return programs_; }
    SearchContext& search() { return search_; }
    bool teaching = false;  // set by teach mode
    Journal* journal = nullptr;  // the session's journal, when one is kept
    bool keepJournal = false;    // set by an exit that keeps the journal ("/S")
    // Teach mode and running programs; null when the editor runs none (the
    // program functions then do nothing).
    ProgramRunner* runner() const { return runner_; }
    void setRunner(ProgramRunner* runner) { runner_ = runner; }
    NumberBuffers& numbers() { return numbers_; }

    // The text the current line had when the cursor came to it (0x93).
    struct LineMemory {
        TextBuffer* buffer = nullptr;
        LineNumber line = 0;
        std::string text;
    };
    LineMemory& lineMemory() { return lineMemory_; }

private:
    void rememberLine();

    KeyTranslator& keys_;
    KeyMap& keyMap_;
    CommandView& view_;
    ProgramRecorder& programs_;
    KeyDefinitions definitions_;
    CommandSettings settings_;
    std::optional<std::string> argument_;
    std::string commandLine_;
    bool exitRequested_ = false;
    bool silenced_ = false;
    std::vector<std::string> exitReport_;
    Switches switches_;
    LineMemory lineMemory_;
    SearchContext search_;
    ProgramRunner* runner_ = nullptr;
    NumberBuffers numbers_;
};

// One editing function: its code runs it with the count.
using EditingFunction = void (*)(EditorCommands&, Count);

}  // namespace nib
