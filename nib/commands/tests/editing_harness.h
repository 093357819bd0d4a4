// A buffer, the key translation and the editing functions wired together
// with fakes: load a text with a cursor mark, send keys, read the text back.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "nib/commands/editor_commands.h"
#include "nib/commands/tests/translation_harness.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/navigation.h"
#include "nib/engine/text_operations.h"

namespace nib::testing {

// Records every call the commands make on the view so tests can read it back afterwards. Prompts
// are answered from the answers queue in order, and an empty queue answers nullopt.
class FakeView : public CommandView {
public:
    void showMessage(kov::Status code) override { messages.push_back(code); }
    void showText(std::string_view text) override { texts.emplace_back(text); }
    void beep() override { ++beeps; }
    // The history number is ignored. Both prompt and showPrompt add their text to prompts, so
    // tests see every prompt shown in order.
    std::optional<std::string> prompt(int, std::string_view text) override {
        prompts.emplace_back(text);
        if (answers.empty()) return std::nullopt;
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Uses the same queue, so an empty answer comes only from a queued empty string; an empty
    // queue still gives nullopt.
    std::optional<std::string> promptAllowingEmpty(int history, std::string_view text) override {
        return prompt(history, text);
    }
    PromptEnd lastPromptEnd() const override { return promptEnd; }
    void showPrompt(std::string_view text) override { prompts.emplace_back(text); }
    // Keeps only the number of top lines and the bottom buffer's name for each split.
    void splitWindow(TextBuffer&, std::int32_t topLines, TextBuffer& bottom) override {
        splits.emplace_back(topLines, std::string(bottom.nameView()));
    }
    void setTabStops(int width) override { tabs = width; }
    void shiftToColumn(int column) override { shiftedTo = column; }
    // The width is 80 unless a test changes it, as the fill test sets it to 10.
    std::int32_t windowColumns() const override { return columns; }
    std::tm now() override { return clock; }
    std::string inputFileName() override { return input; }

    std::vector<kov::Status> messages;
    std::vector<std::string> texts;
    std::vector<std::string> prompts;
    std::deque<std::string> answers;
    int beeps = 0;
    int tabs = 0;
    int shiftedTo = 0;
    std::int32_t columns = 80;
    std::tm clock{};
    std::string input;
    PromptEnd promptEnd = PromptEnd::Other;
    std::vector<std::pair<std::int32_t, std::string>> splits;  // top lines, bottom buffer
};

class FakePrograms : public ProgramRecorder {
public:
    // Keeps every recorded program as its letter and key stream, in the order recorded.
    void recordProgram(char letter, const std::string& stream) override { recorded.emplace_back(letter, stream); }
    std::vector<std::pair<char, std::string>> recorded;
};

// "|" marks the cursor; "\n" separates lines.
class EditingFixture {
public:
    // Resets the text model and makes a new MAIN buffer current, so each fixture starts on an
    // empty buffer. The destructor resets the model again.
    EditingFixture() {
        resetTextModel();
        TextBuffer* main = createBuffer("MAIN", true);
        switchToBuffer(main);
    }
    ~EditingFixture() { resetTextModel(); }

    void load(std::string_view text) {
        TextBuffer& buffer = *location().buffer;
        clearBuffer(buffer);
        Record* record = buffer.topRecord;
        LineNumber line = 1;
        setLocation(record, 1, 0);
        std::uint16_t offset = 0;
        Record* cursorRecord = record;
        LineNumber cursorLine = 1;
        std::uint16_t cursorOffset = 0;
        for (char ch : text) {
            if (ch == '|') {
                cursorRecord = record;
                cursorLine = line;
                cursorOffset = offset;
            } else if (ch == '\n') {
                Record* tail = nullptr;
                splitRecord(buffer, record, line, offset, tail);
                record = tail;
                ++line;
                offset = 0;
            } else {
                insertText(std::string_view(&ch, 1), offset, false, record);
                ++offset;
                // Follows the record if the insertion moved the cursor's line into another record.
                if (cursorRecord != record && cursorLine == line) cursorRecord = record;
            }
        }
        // The cursor record is looked up again by line number once the whole text is in place,
        // rather than taken from a saved pointer.
        setLocation(recordAtLine(cursorLine), cursorLine, cursorOffset);
        // Clears the modified flag so that only the functions a test runs can set it, as the cut
        // tests check.
        buffer.flags &= ~TextBuffer::kModified;
    }

    // Writes the buffer in the same form load reads, inserting "|" at the location's offset in the
    // location's record. Loading a text and reading it back gives the same string.
    std::string text() const {
        const EditingLocation& here = location();
        std::string out;
        for (const Record* r = here.buffer->topRecord; r != nullptr; r = r->next()) {
            if (r != here.buffer->topRecord) out += '\n';
            std::string line(r->view());
            if (r == here.record) line.insert(here.offset, "|");
            out += line;
        }
        return out;
    }

    // Sends key words (see key()) and runs every function they make.
    void press(std::initializer_list<std::string_view> words) {
        for (std::string_view word : words) host.events.push_back(key(word));
        runAll();
    }
    // Types the characters of `text` one by one.
    void type(std::string_view text) {
        for (char ch : text) host.events.push_back(typedKey(static_cast<std::uint8_t>(ch)));
        runAll();
    }
    // Takes functions from the translator until it has none left, and dispatches each with the
    // count the translator gathered for it.
    void runAll() {
        while (std::optional<Translated> step = translator.nextFunction()) {
            commands.dispatch(step->code, step->count);
        }
    }

    // Members are initialised in declaration order. The translator and the commands are built from
    // references to the members declared before them, so those members must stay above them.
    KeyMap keyMap;
    FakeTranslationHost host;
    KeyTranslator translator{keyMap, host};
    FakeView view;
    FakePrograms programs;
    EditorCommands commands{translator, keyMap, view, programs};
};

}  // namespace nib::testing
