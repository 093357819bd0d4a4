// Switches, the echo command, and leaving the editor: exit writes what was
// changed, quit discards it, each after asking when text would be lost.
#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_functions.h"
#include "nib/commands/journal/journal.h"
#include "nib/commands/programs/program_messages.h"
#include "nib/commands/programs/program_runner.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/files/buffer_files.h"

namespace nib {

namespace {

// An exit or quit whose argument holds "/S" ("/SAVE" from the menu) keeps
// the journal; any other deletes it.
void decideJournal(EditorCommands& c) {
    std::string text = c.argument().value_or(c.commandLine());
    for (char& ch : text) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 0x20 : ch);
    c.keepJournal = text.find("/S") != std::string::npos;
}

bool confirmed(EditorCommands& c, kov::Status question) {
    const std::optional<char> key = c.view().askKey(question);
    return key && (*key == 'y' || *key == 'Y');
}

// Settings elsewhere in the editor that follow a switch.
void applySwitch(EditorCommands& c, int index) {
    const bool on = c.switches().on(index);
    switch (index) {
        case kNewLine: editSettings().newLine = on; break;
        case kVerbose:
        case kAutoshift: c.view().displaySwitchesChanged(c.switches().on(kVerbose), c.switches().on(kAutoshift)); break;
        case kApplKeypad: c.keyMap().setApplicationKeypad(on); break;
        case kVerify:
            if (ProgramRunner* runner = c.runner()) runner->verifyChanged(on);
            break;
        case kBorders:
        case kColour: {
            // SET COLOR takes the colour qualifiers of its command line.
            WindowRequest request;
            const std::string& line = c.commandLine();
            if (index == kColour && line.find('/') != std::string::npos) {
                if (const kov::Status status = readWindowRequest(std::string_view(line).substr(line.find('/')), request))
                    c.view().showMessage(status);
            }
            c.view().windowLookChanged(c.switches().on(kBorders), c.switches().on(kColour), request);
            break;
        }
        default: break;
    }
}

template <int Index>
void switchFunction(EditorCommands& c, Count n) {
    const std::optional<std::string> text =
        c.switches().setSwitch(Index, n.value, n.given, c.commandLine().size());
    applySwitch(c, Index);
    if (text) c.view().showText(*text);
}

}  // namespace

EditingFunction switchFunctionFor(int index) {
    switch (index) {
        case kSearchEnd: return switchFunction<kSearchEnd>;
        case kVerbose: return switchFunction<kVerbose>;
        case kNewLine: return switchFunction<kNewLine>;
        case kPasteStay: return switchFunction<kPasteStay>;
        case kSearchExact: return switchFunction<kSearchExact>;
        case kCutAppend: return switchFunction<kCutAppend>;
        case kVerify: return switchFunction<kVerify>;
        case kEscSequences: return switchFunction<kEscSequences>;
        case kReplaceMatch: return switchFunction<kReplaceMatch>;
        case kCommandModeSwitch: return switchFunction<kCommandModeSwitch>;
        case kCutRemove: return switchFunction<kCutRemove>;
        case kQuitConfirm: return switchFunction<kQuitConfirm>;
        case kApplKeypad: return switchFunction<kApplKeypad>;
        case kSearchBounded: return switchFunction<kSearchBounded>;
        case kShowPosition: return switchFunction<kShowPosition>;
        case kBorders: return switchFunction<kBorders>;
        case kColour: return switchFunction<kColour>;
        case kAutoshift: return switchFunction<kAutoshift>;
        case kCrlf: return switchFunction<kCrlf>;
        case kDecimalNumbers: return switchFunction<kDecimalNumbers>;
        default: return nullptr;
    }
}

void echoText(EditorCommands& c, Count) {
    const std::optional<std::string> text = c.argumentOrPrompt(kCommandHistory, "Echo:");
    if (text) c.view().showText(*text);
}

kov::Status writeBuffersForExit(EditorCommands& c, bool forced) {
    for (TextBuffer* buffer = firstBuffer(); buffer != nullptr; buffer = buffer->next) {
        if (!buffer->has(TextBuffer::kOutputOpen)) continue;
        if (!buffer->has(TextBuffer::kModified)) {
            cancelOutput(*buffer);
            continue;
        }
        std::string report;
        const std::string name = buffer->outputFileName.substr(0, 57);
        c.view().beginWorking();
        const kov::Status written = writeBuffer(*buffer, true, &report);
        c.view().endWorking();
        if (written != kov::kSuccess) {
            c.view().printLine(name + "    ");
            if (!forced) return written;
            continue;
        }
        c.exitReport().push_back(name + report);
        c.view().printLine(c.exitReport().back());
    }
    for (TextBuffer* buffer = firstBuffer(); buffer != nullptr; buffer = buffer->next) {
        if (buffer->has(TextBuffer::kInputOpen)) closeInput(*buffer);
    }
    return kov::kSuccess;
}

// Exit: every modified buffer with an output file is written and its
// backup made, an unmodified one leaves its file as it was. The exit state
// begins before the writes, so that their reports print as lines. A failed
// write stops the exit: the editor stays open and shows why.
void exitEditor(EditorCommands& c, Count) {
    bool unsaved = false;
    bool modified = false;
    anyModified(unsaved, modified);
    if (unsaved && !confirmed(c, msg::kModifiedNoOutput)) return;
    c.view().setExiting(true);
    if (const kov::Status failed = writeBuffersForExit(c, false)) {
        c.view().setExiting(false);
        c.view().showMessage(failed);
        return;
    }
    decideJournal(c);
    c.requestExit();
}

// Quit: asks (by the "Quit confirm" switch) when modified text would be
// lost, then cancels every output, so that no file and no backup changes.
void quitEditor(EditorCommands& c, Count) {
    // Only a long key definition may quit from inside a program.
    if (const ProgramRunner* runner = c.runner();
        runner != nullptr && runner->running() && !runner->innermostIsKeyDefinition()) {
        c.view().showMessage(msg::kQuitInProgram);
        return;
    }
    const int confirm = c.switches().value(kQuitConfirm);
    const bool ask = confirm == 2 || (confirm == 1 && c.commandLine().size() <= 1);
    bool unsaved = false;
    bool modified = false;
    anyModified(unsaved, modified);
    if (ask && modified && !confirmed(c, msg::kConfirmQuit)) return;
    c.view().setExiting(true);
    for (TextBuffer* buffer = firstBuffer(); buffer != nullptr; buffer = buffer->next) {
        if (buffer->has(TextBuffer::kOutputOpen)) cancelOutput(*buffer);
        if (buffer->has(TextBuffer::kInputOpen)) closeInput(*buffer);
    }
    decideJournal(c);
    c.requestExit();
}

// SET J: the journal's output rate.
void setJournalRate(EditorCommands& c, Count n) {
    const kov::Status status = c.journal != nullptr ? c.journal->setRate(n.value) : msg::kJournallingNotEnabled;
    if (status != kov::kSuccess) c.view().showMessage(status);
}

}  // namespace nib
