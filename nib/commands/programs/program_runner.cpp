/*
 * Runs recorded programs and records teach mode. Each run pushes an Entry holding a copy of the
 * buffer's bytes, a read offset, a repeat count and the key modes at the start. nextKey feeds key
 * events from the innermost entry and pops it when its runs are spent, so control falls back to
 * the caller. The host hears only when the first program starts and when the last one ends.
 * Teaching keeps just the buffer's name, looks the buffer up again for every recorded event, and
 * can hand the taught buffer to run when teaching ends.
 */
#include "nib/commands/programs/program_runner.h"

#include "nib/commands/programs/program_buffers.h"
#include "nib/commands/programs/program_messages.h"
#include "nib/commands/programs/program_stream.h"
#include "nib/commands/recorded_keys.h"
#include "nib/engine/interrupt.h"

namespace nib {

// reporting_ is true only while the message is shown, so reportingRefusal() lets the message line
// tell a refusal from a message that should end the innermost program.
void ProgramRunner::refuse(kov::Status code) {
    reporting_ = true;
    host_.showMessage(code);
    reporting_ = false;
}

// Refusals are checked in order: no buffer, then a name already anywhere on the stack (a program
// cannot call itself, directly or through another), then depth. Only a call that passes all three
// is pushed.
void ProgramRunner::run(TextBuffer* buffer, std::int32_t count) {
    if (count <= 0) return;
    if (buffer == nullptr) {
        refuse(msg::kNoProgram);
        return;
    }
    const std::string name(buffer->nameView());
    for (const Entry& entry : stack_) {
        if (entry.buffer == name) {
            refuse(msg::kRecursiveCall);
            return;
        }
    }
    if (stack_.size() >= kMaxDepth) {
        // The innermost program is abandoned without getting its modes back.
        pop(false);
        refuse(msg::kCallsTooDeep);
        return;
    }
    // Only the outermost call tells the host; nested calls do not.
    if (stack_.empty()) host_.programsStarted();
    stack_.push_back({name, programText(*buffer), 0, count, 0, false, keys_.modes()});
}

// Each pass checks for a user interrupt first, then reads from the innermost program. Example: a
// two-key buffer run 3 times gives 6 events and is then popped. An empty buffer run kRunForever
// times gives no event in its first run, so readThisRun stays false and it is popped at once
// instead of looping.
std::optional<KeyEvent> ProgramRunner::nextKey() {
    while (!stack_.empty() && !keyboardUntilCtrlR_) {
        if (takeUserInterrupt()) {
            abortAll();
            host_.showMessage(msg::kAbortedByUser);
            return std::nullopt;
        }
        Entry& top = stack_.back();
        if (std::optional<RecordedStep> step = readRecordedStep(top.text, top.offset)) {
            top.readThisRun = true;
            if (step->menu) host_.menuArguments(*step->menu);
            return step->event;
        }
        // The end of the buffer: another run, or back to the caller. A run
        // that gave no event would give none the next time either.
        ++top.runsDone;
        if (top.readThisRun && top.runsDone < top.repeat) {
            top.offset = 0;
            top.readThisRun = false;
            continue;
        }
        // After the pop the loop goes on reading the caller, from where it stopped.
        pop(true);
    }
    return std::nullopt;
}

void ProgramRunner::pop(bool restoreModes) {
    if (stack_.empty()) return;
    // The modes are copied before pop_back destroys the entry.
    const KeyTranslator::Modes modes = stack_.back().modes;
    stack_.pop_back();
    if (restoreModes) keys_.restoreModes(modes);
    if (stack_.empty()) {
        keyboardUntilCtrlR_ = false;
        host_.programsEnded();
    }
}

bool ProgramRunner::innermostIsKeyDefinition() const {
    if (stack_.empty()) return false;
    const std::string& name = stack_.back().buffer;
    return name.size() == 3 && name[2] >= 'a' && name[2] <= 'z';
}

void ProgramRunner::endInnermost() { pop(true); }

// runsDone is left alone, so a restart does not use up one of the program's runs.
void ProgramRunner::restartInnermost() {
    if (stack_.empty()) return;
    stack_.back().offset = 0;
    stack_.back().readThisRun = false;
}

// No entry gets its modes back here, unlike pop(true).
void ProgramRunner::abortAll() {
    if (stack_.empty()) return;
    stack_.clear();
    keyboardUntilCtrlR_ = false;
    host_.programsEnded();
}

// The buffer's name must be set before record is called, because record finds the buffer through
// teachName_. The first recorded key names the current state: command when the shift state is at
// or above kCommandKeyState, otherwise overstrike or insert, depending on the typing function.
void ProgramRunner::beginTeach(TextBuffer& buffer, std::int32_t repeat) {
    setProgramText(buffer, {});
    teachName_ = std::string(buffer.nameView());
    teachRepeat_ = repeat;
    menuChoice_.reset();
    const KeyTranslator::Modes modes = keys_.modes();
    const std::uint16_t stateKey = modes.shiftState >= kCommandKeyState         ? keys::kCommandState
                                   : modes.typingFunction == fn::kOverstrikeTyped ? keys::kOverstrikeState
                                                                                  : keys::kInsertState;
    record(namedKey(stateKey));
}

TextBuffer* ProgramRunner::endTeach(std::optional<std::int32_t> runs) {
    if (!teaching()) return nullptr;
    TextBuffer* buffer = findBuffer(teachName_);
    // The name is cleared before the run, so teaching() is false and the program's own events are
    // not recorded into the buffer being run.
    teachName_.clear();
    menuChoice_.reset();
    const std::int32_t count = runs.value_or(teachRepeat_);
    if (buffer != nullptr && count > 0) run(buffer, count);
    return buffer;
}

void ProgramRunner::record(KeyEvent event) {
    TextBuffer* buffer = teaching() ? findBuffer(teachName_) : nullptr;
    if (buffer == nullptr) return;
    std::string bytes;
    // A function event whose code matches the pending menu choice is recorded with its count and
    // text. Any function event clears the pending choice, so it applies only to the next function
    // event.
    if (event.kind == key_kind::kFunction && menuChoice_ && menuChoice_->code == event.code) {
        appendRecordedMenuCommand(bytes, *menuChoice_);
    } else {
        appendRecordedKey(bytes, event);
    }
    if (event.kind == key_kind::kFunction) menuChoice_.reset();
    appendProgramBytes(*buffer, bytes);
}

void ProgramRunner::recordProgram(char letter, const std::string& stream) {
    TextBuffer* buffer = programBuffer(programBufferName(static_cast<unsigned char>(letter)), true);
    if (buffer != nullptr) setProgramText(*buffer, stream);
}

}  // namespace nib
