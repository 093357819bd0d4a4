#include "nib/commands/editor_commands.h"

#include "nib/commands/function_table.h"
#include "nib/engine/editing_location.h"

namespace nib {

EditorCommands::EditorCommands(KeyTranslator& keys, KeyMap& keyMap, CommandView& view, ProgramRecorder& programs)
    : keys_(keys), keyMap_(keyMap), view_(view), programs_(programs), definitions_(keyMap) {}

std::optional<std::string> EditorCommands::argumentOrPrompt(int historyIndex, std::string_view promptText,
                                                            bool allowEmpty) {
    if (argument_) {
        std::string text = std::move(*argument_);
        argument_.reset();
        return text;
    }
    return allowEmpty ? view_.promptAllowingEmpty(historyIndex, promptText) : view_.prompt(historyIndex, promptText);
}

// The text of the current line as the cursor found it, for "restore line":
// taken whenever a function starts on another line than the one kept.
void EditorCommands::rememberLine() {
    const EditingLocation& here = location();
    if (here.buffer == nullptr || here.record == nullptr) return;
    if (lineMemory_.buffer == here.buffer && lineMemory_.line == here.buffer->currentLine) return;
    lineMemory_ = {here.buffer, here.buffer->currentLine, std::string(here.record->view())};
}

void EditorCommands::dispatch(FunctionCode code, Count count) {
    EditingFunction function = editingFunction(code);
    if (function == nullptr || location().buffer == nullptr) {
        argument_.reset();
        commandLine_.clear();
        return;
    }
    rememberLine();
    {
        // Functions that this one runs (prompts, programs) stay silent too.
        struct Silence {
            bool& flag;
            bool outer;
            ~Silence() { flag = outer; }
        } silence{silenced_, silenced_};
        silenced_ = silenced_ || (count.given && count.value == kSilentCount);
        function(*this, count);
    }
    argument_.reset();
    commandLine_.clear();
    rememberLine();
}

}  // namespace nib
