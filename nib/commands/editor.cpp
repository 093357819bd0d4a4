/*
 * Ties the screen, display, key translation, prompt line, program runner and editing commands
 * together. It does this through five small adapter classes, each implementing the interface one
 * of those parts calls back into. The constructor hands each part the objects made before it, and
 * the checks for null in the adapters cover calls made while later members are still empty. run()
 * takes translated functions from the key translator and dispatches them until an exit is
 * requested or input ends. runCommand parses a command line, sets its argument, and dispatches it.
 * The shared state is exiting_, the prompt nesting count held in host_, and screen output
 * suppressed while programs run without Verify.
 */
#include "nib/commands/editor.h"

#include <cstdio>
#include <filesystem>

#include "nib/commands/journal/journal.h"
#include "nib/engine/display/message_codes.h"
#include "nib/commands/command_table.h"
#include "nib/commands/editing_functions.h"
#include "nib/commands/programs/program_functions.h"
#include "nib/engine/display/buffer_view.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/files/buffer_files.h"
#include "nib/engine/files/record_file.h"
#include "nib/engine/navigation.h"
#include "nib/engine/text_operations.h"

namespace nib {

namespace {

// Keypad 4 and 5 (ADVANCE and BACKUP) as the prompt line sees them.
constexpr std::uint16_t kKeypad4 = 0x90;
constexpr std::uint16_t kKeypad5 = 0x91;

// Lines of the exit report and of fatal errors go to standard output as
// well, as lines of this system (no carriage returns).
void printToStandardOutput(std::string_view text) {
    // Every carriage return is dropped, and a newline is added when the text does not end with
    // one. Example: "Done\r\n" prints as "Done\n", and empty text prints one empty line. The flush
    // puts the line out at once, including before endProcess_ runs in fatalExit.
    std::string line;
    for (char ch : text) {
        if (ch != '\r') line += ch;
    }
    if (line.empty() || line.back() != '\n') line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Border sides between the qualifiers' bits and the screen's.
std::uint32_t qualifierBorders(std::uint8_t screenBorders) {
    // Only the four sides are carried across. Any other bits in the screen's border mask are
    // dropped, and the same holds for screenBorders below.
    return ((screenBorders & border::kTop) ? kBorderTop : 0) | ((screenBorders & border::kBottom) ? kBorderBottom : 0) |
           ((screenBorders & border::kLeft) ? kBorderLeft : 0) | ((screenBorders & border::kRight) ? kBorderRight : 0);
}
std::uint8_t screenBorders(std::uint32_t sides) {
    return static_cast<std::uint8_t>(((sides & kBorderTop) ? border::kTop : 0) |
                                     ((sides & kBorderBottom) ? border::kBottom : 0) |
                                     ((sides & kBorderLeft) ? border::kLeft : 0) |
                                     ((sides & kBorderRight) ? border::kRight : 0));
}

// A window's rectangle, borders and colours changed as the qualifiers say.
void applyRequest(const WindowRequest& request, WindowSpec& spec, WindowColours& colours) {
    // Only the parts the request holds change. An empty request leaves the rectangle, borders and
    // colours as they were.
    if (request.top) spec.top = *request.top;
    if (request.bottom) spec.bottom = *request.bottom;
    if (request.left) spec.left = *request.left;
    if (request.right) spec.right = *request.right;
    // applyBorderKeywords works on the qualifiers' bits, so the borders go out to those bits and
    // come back to the screen's.
    if (request.borderKeywords)
        spec.borders = screenBorders(applyBorderKeywords(qualifierBorders(spec.borders), *request.borderKeywords));
    // The order of this array fixes which request colour goes where: index 0 border foreground, 1
    // border background, 2 text foreground, 3 text background.
    std::uint8_t* fields[] = {&colours.borderForeground, &colours.borderBackground, &colours.textForeground,
                              &colours.textBackground};
    for (std::size_t i = 0; i < 4; ++i) {
        if (request.colours[i]) *fields[i] = *request.colours[i];
    }
}

}  // namespace

// What the display asks of the rest of the editor: the exit state, the
// printed lines and the end after a fatal error.
class Editor::DisplayAnswers : public DisplayHost {
public:
    explicit DisplayAnswers(Editor& editor) : editor_(editor) {}

    // The error_code overload does not throw. When the current directory cannot be found it
    // returns an empty path, giving an empty string.
    std::string currentDirectory() override {
        std::error_code error;
        return std::filesystem::current_path(error).string();
    }
    // An empty string stands for a buffer with no input file.
    std::string inputFileName(const TextBuffer& buffer) override {
        const RecordFile* input = inputFileOf(const_cast<TextBuffer&>(buffer));
        return input != nullptr ? input->name() : std::string();
    }
    bool exiting() override { return editor_.exiting_; }
    // commands_ is made last in the Editor constructor, so calls from the display made while the
    // Editor is still being built get false here and in verifyOn.
    bool messagesSilenced() override { return editor_.commands_ && editor_.commands_->messagesSilenced(); }
    void printLine(std::string_view text) override { printToStandardOutput(text); }
    void forcedExit(kov::Status code) override { editor_.fatalExit(code); }
    // The status is ignored: the process always ends with exit code 1.
    void endApplication(kov::Status) override { editor_.endProcess_(1); }
    bool programRunning() override;
    bool verifyOn() override { return editor_.commands_ && editor_.commands_->switches().on(kVerify); }
    void endInnermostProgram() override;

private:
    Editor& editor_;
};

namespace {
constexpr KeyEvent kControlR = typedKey(0x12);
}  // namespace

// The key translation's view of the editor: keys come from the running
// programs, else from the keyboard; the screen is brought up to date before
// the editing thread waits, and the keystroke clears the message line.
class Editor::Host : public TranslationHost {
public:
    explicit Host(Editor& editor) : editor_(editor) {}

    // Keys come from the running programs first. A ^R typed ends a "U"
    // hand-over to the keyboard (and is used up), or, outside the GOLD
    // states, ends teaching and is then read as an ordinary key.
    std::optional<KeyEvent> readKeyEvent() override {
        // Keys from running programs are returned without waiting. The screen is brought up to
        // date for each of them only when Verify is on, and always before waiting on the keyboard.
        ProgramRunner& runner = editor_.runner();
        for (;;) {
            if (std::optional<KeyEvent> key = runner.nextKey()) {
                if (editor_.commands_->switches().on(kVerify)) showScreen();
                return key;
            }
            showScreen();
            std::optional<KeyEvent> key = editor_.keys_.readKey();
            // A kept message is cleared by the first key typed after it. Keys from programs do not
            // clear it.
            if (key && editor_.messages_.keepCount() > 0) editor_.messages_.clearAfterKeystroke();
            if (key && *key == kControlR && runner.keyboardHanded()) {
                runner.takeBackFromKeyboard();
                // Going round again means a program's keys take priority once more before the next
                // keyboard read.
                continue;
            }
            const int state = editor_.translator_->shiftState();
            if (key && *key == kControlR && runner.teaching() && state != kGoldState && state != kCommandGoldState) {
                // The ^R is still returned below, so the translator reads it as an ordinary key.
                endTeach(*editor_.commands_, Count{});
            }
            return key;
        }
    }
    bool teaching() const override { return editor_.runner().teaching(); }
    void recordTaught(KeyEvent event) override { editor_.runner().record(event); }
    void showMessage(std::uint32_t code) override { editor_.messages_.showMessage(code); }
    void bell() override { editor_.screen_.beep(); }
    bool readingPrompt() const override { return prompting > 0; }
    // The current window and its owner are remembered so that they can be selected again after the
    // text is written at row 1, column 1 of the prompt window. If the prompt window cannot be
    // selected, nothing is written. With no current window (negative), none is selected
    // afterwards.
    void showPrompt(const std::string& text) override {
        const int current = editor_.screen_.currentWindow();
        TextBuffer* owner = nullptr;
        if (const ScreenWindow* w = editor_.screen_.window(current)) owner = w->owner;
        if (editor_.screen_.selectWindow(editor_.display_.promptWindow(), nullptr) != kov::kSuccess) return;
        editor_.screen_.moveCursor(1, 1);
        editor_.screen_.writeLine({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        if (current >= 0) editor_.screen_.selectWindow(current, owner);
    }
    // Clearing writes an empty line over the prompt.
    void clearPrompt() override { showPrompt({}); }
    std::optional<CommandLineResult> readCommandLine() override {
        // A cancelled prompt gives nullopt. Otherwise parseCommand also stores the argument and
        // the command line in commands_ as it parses.
        if (!editor_.prompt_.promptInput(kCommandHistory, "Command:", false, false)) return std::nullopt;
        return editor_.parseCommand(editor_.prompt_.arguments().view());
    }
    void modeChanged() override {
        // translator_ is still null while the KeyTranslator constructor runs, so this check covers
        // mode changes reported from inside it.
        if (editor_.translator_) {
            editor_.display_.refreshModeIndicator(editor_.translator_->shiftState(),
                                                  editor_.translator_->typingFunction(), false);
        }
    }

    // The depth of nested prompts. Functions::enterPrompt and leavePrompt change it. While it is
    // above 0, programsEnded does not redraw or follow the location, and takeMenuArguments does
    // not set an argument.
    int prompting = 0;

private:
    void showScreen() {
        placeCursor(editor_.display_);
        editor_.screen_.flush();
    }

    Editor& editor_;
};

// The prompt line reads whole functions through the key translation and
// runs the ones it accepts through the dispatcher.
class Editor::Functions : public FunctionKeys {
public:
    explicit Functions(Editor& editor) : editor_(editor) {}

    FunctionStep nextFunction() override {
        const std::optional<Translated> step = editor_.translator_->nextFunction();
        // When translation ends, the step reports inputEnded with code 0 and count 1.
        if (!step) return {.code = 0, .count = 1, .key = {}, .inputEnded = true};
        return {step->code, step->count.value, editor_.translator_->lastKey()};
    }
    void dispatch(int code, std::int32_t count) override {
        // A count of exactly 1 is taken as not given. Example: 5 becomes {5, true}, and 1 becomes
        // {1, false}.
        editor_.commands_->dispatch(static_cast<FunctionCode>(code), {count, count != 1});
    }
    void enterPrompt() override {
        // The modes are kept on a stack, so nested prompts put them back in reverse order. Inside
        // a prompt, typing is always keypad state with insert-typed.
        saved_.push_back(editor_.translator_->modes());
        ++editor_.host_->prompting;
        editor_.translator_->setModes({kKeypadState, fn::kInsertTyped});
    }
    void leavePrompt() override {
        // A leave with no matching enter is ignored, which keeps the prompting count from going
        // below 0.
        if (saved_.empty()) return;
        --editor_.host_->prompting;
        editor_.translator_->setModes(saved_.back());
        saved_.pop_back();
    }

private:
    Editor& editor_;
    std::vector<KeyTranslator::Modes> saved_;
};

// The editing functions' view: messages, prompts and the window that
// follows the editing location.
class Editor::View : public CommandView {
public:
    explicit View(Editor& editor) : editor_(editor) {}

    void showMessage(kov::Status code) override { editor_.messages_.showMessage(code); }
    void showText(std::string_view text) override { editor_.messages_.showText(text, 1); }
    void beep() override { editor_.screen_.beep(); }
    // The key is read straight from keys_, bypassing the translator and any running program. A key
    // that is not a character, or the end of input, gives nullopt.
    std::optional<char> askKey(kov::Status message) override {
        editor_.messages_.showMessage(message);
        editor_.screen_.beep();
        editor_.screen_.flush();
        const std::optional<KeyEvent> key = editor_.keys_.readKey();
        if (!key || key->kind != key_kind::kCharacter) return std::nullopt;
        return static_cast<char>(key->code);
    }
    void printLine(std::string_view text) override {
        // During exit the line goes only to standard output, since the screen may no longer be
        // shown.
        if (!editor_.exiting_) editor_.messages_.showText(text, 1);
        printToStandardOutput(text);
    }
    void setExiting(bool exiting) override { editor_.exiting_ = exiting; }
    void beginWorking() override { editor_.display_.beginWorking(); }
    void endWorking() override { editor_.display_.endWorking(); }
    std::string inputFileName() override {
        const RecordFile* input = location().buffer != nullptr ? inputFileOf(*location().buffer) : nullptr;
        return input != nullptr ? input->name() : std::string();
    }
    std::string outputFileName() override {
        const TextBuffer* buffer = location().buffer;
        return buffer != nullptr && buffer->has(TextBuffer::kOutputOpen) ? buffer->outputFileName : std::string();
    }
    std::optional<std::string> promptWithDefault(int historyIndex, std::string_view text,
                                                 std::string_view defaultAnswer) override {
        // An empty default is the same as a plain prompt. Otherwise the default is written into
        // the history as its previous answer before the prompt is read.
        if (defaultAnswer.empty()) return prompt(historyIndex, text);
        offerAsPreviousAnswer(historyIndex, defaultAnswer);
        if (!editor_.prompt_.promptInput(historyIndex, text, true, false)) return std::nullopt;
        return std::string(editor_.prompt_.arguments().view());
    }
    std::optional<std::string> prompt(int historyIndex, std::string_view text) override {
        if (!editor_.prompt_.promptInput(historyIndex, text, false, false)) return std::nullopt;
        return std::string(editor_.prompt_.arguments().view());
    }
    std::optional<std::string> promptAllowingEmpty(int historyIndex, std::string_view text) override {
        if (!editor_.prompt_.promptInput(historyIndex, text, false, true)) return std::nullopt;
        return std::string(editor_.prompt_.arguments().view());
    }
    PromptEnd lastPromptEnd() const override {
        const KeyEvent key = editor_.prompt_.endingKey();
        // Only the keypad 4 and 5 named keys are told apart. Every other ending key, including
        // plain characters, is Other.
        if (key == KeyEvent{key_kind::kNamedKey, kKeypad4}) return PromptEnd::Advance;
        if (key == KeyEvent{key_kind::kNamedKey, kKeypad5}) return PromptEnd::Backup;
        return PromptEnd::Other;
    }
    void showPrompt(std::string_view text) override { editor_.host_->showPrompt(std::string(text)); }

    void followLocation() override {
        EditingLocation& here = location();
        TextBuffer& buffer = *here.buffer;
        Record* record = here.record;
        const LineNumber target = buffer.currentLine;
        const std::uint16_t offset = here.offset;
        const LineNumber shown = buffer.topLine + buffer.cursorRow - 1;
        if (shown != target) {
            // Let the window move from the line it shows, scrolling or
            // redrawing as a move of that many lines does.
            if (Record* from = recordAtLine(shown)) {
                // moveLines moves from the editing location, so the location is put on the shown
                // line for the move and then set back to the target record and offset.
                setLocation(from, shown, 0);
                moveLines(editor_.display_, target - shown);
                setLocation(record, target, offset);
            } else {
                // When the shown line no longer exists, the window is centred on the target
                // instead. Example: target 30 with 20 window lines gives topLine 20 and cursorRow
                // 11.
                buffer.topLine = std::max<LineNumber>(1, target - buffer.windowLines / 2);
                buffer.cursorRow = target - buffer.topLine + 1;
                redrawBuffer(editor_.display_, buffer);
            }
        }
        checkHorizontalShift(editor_.display_);
        placeCursor(editor_.display_);
    }
    // The move ignores the scroll margins.
    void scrollWindow(std::int32_t lines) override { moveLines(editor_.display_, lines, {.noMargin = true}); }
    void redrawScreen() override {
        editor_.screen_.touchScreen();
        redrawBuffer(editor_.display_, *location().buffer);
    }
    void setTabStops(int width) override {
        // A failed change still redraws the buffer, so the window always matches whatever stops
        // the screen now holds.
        if (const kov::Status status = editor_.screen_.setTabStops(width)) editor_.messages_.showMessage(status);
        redrawBuffer(editor_.display_, *location().buffer);
    }
    void shiftToColumn(int column) override { nib::shiftToColumn(editor_.display_, *location().buffer, column); }
    void showBuffer(TextBuffer& buffer, bool redraw) override {
        ScreenManager& screen = editor_.screen_;
        // A buffer without a window, or one holding the prompt window, gets a new window. It takes
        // the current window's rectangle, or rows 1 to rows−2 at full width when the current
        // window is the prompt. Example: 24 rows gives rows 1 to 22. If opening fails, the message
        // is shown and nothing is selected.
        if (buffer.window < 0 || buffer.window == editor_.display_.promptWindow()) {
            // A window like the current one; the prompt window stays where it is.
            const ScreenWindow* w = screen.window(screen.currentWindow());
            const bool usable = w != nullptr && screen.currentWindow() != editor_.display_.promptWindow();
            const int top = usable ? w->top : 1;
            const int bottom = usable ? w->bottom : screen.rows() - 2;
            const int left = usable ? w->left : 1;
            const int right = usable ? w->right : screen.columns();
            if (const kov::Status s = editor_.display_.openBufferWindow(buffer, top, bottom, left, right)) {
                editor_.messages_.showMessage(s);
                return;
            }
        }
        screen.selectWindow(buffer.window, &buffer);
        if (redraw) {
            fitBufferToWindow(editor_.display_, buffer);
            redrawBuffer(editor_.display_, buffer);
        }
        editor_.display_.refreshTitle(buffer);
    }
    void splitWindow(TextBuffer& top, std::int32_t topLines, TextBuffer& bottom) override {
        ScreenManager& screen = editor_.screen_;
        const ScreenWindow* w = screen.window(top.window);
        if (w == nullptr) return;
        // This captures the rectangle and borders of the top buffer's window before changeWindow
        // shrinks it.
        const WindowSpec whole{kEditorWindowSet, w->top, w->bottom, w->left, w->right, w->borders};
        const int borderRows = (whole.borders & border::kTop) != 0 ? 1 : 0;
        // topLines counts text rows, so a top border adds one. Example: whole.top 1 with a top
        // border and topLines 10 gives split 11, so the top window covers rows 1 to 11 and the
        // bottom one starts at row 12.
        const int split = whole.top + borderRows + topLines - 1;
        screen.changeWindow(top.window, {kEditorWindowSet, whole.top, split, whole.left, whole.right, whole.borders});
        fitBufferToWindow(editor_.display_, top);
        const WindowSpec below{kEditorWindowSet, split + 1, whole.bottom, whole.left, whole.right, whole.borders};
        // The bottom window takes the colours of the window it was made from.
        const WindowColours colours = w->colours;
        // The bottom buffer's existing window is reused when it has one, unless that window is the
        // prompt window. Otherwise a new window is opened with the copied colours.
        if (bottom.window >= 0 && bottom.window != editor_.display_.promptWindow()) {
            screen.changeWindow(bottom.window, below, &colours);
            fitBufferToWindow(editor_.display_, bottom);
        } else if (const kov::Status s = editor_.display_.openBufferWindow(bottom, below, colours)) {
            editor_.messages_.showMessage(s);
        }
    }
    void fullWindow(TextBuffer& buffer) override {
        ScreenManager& screen = editor_.screen_;
        const ScreenWindow* w = screen.window(buffer.window);
        if (w == nullptr || buffer.window == editor_.display_.promptWindow()) return;
        // Full size leaves the last two screen rows out, the same limit openWindowFor and
        // changeWindow enforce with kBottomLinesReserved. The window keeps its borders.
        screen.changeWindow(buffer.window, {kEditorWindowSet, 1, screen.rows() - 2, 1, screen.columns(), w->borders});
        fitBufferToWindow(editor_.display_, buffer);
    }
    void closeWindow(TextBuffer& buffer) override {
        // The prompt window is never deleted. The buffer loses its window in every case, including
        // when it had none.
        if (buffer.window >= 0 && buffer.window != editor_.display_.promptWindow()) {
            editor_.screen_.deleteWindow(buffer.window, false);
        }
        buffer.window = -1;
    }
    void showReport(const std::vector<std::string>& heading, const std::vector<std::string>& body) override {
        TextBuffer& buffer = *location().buffer;
        ScreenManager& screen = editor_.screen_;
        const ScreenWindow* w = screen.window(buffer.window);
        if (w == nullptr || buffer.window == editor_.display_.promptWindow() || w->textRows < 1) return;
        const int rows = w->textRows;
        // The body starts below the heading; a window too small for both
        // shows the body on its last row.
        const int first = std::min(static_cast<int>(heading.size()) + 1, rows);
        screen.selectWindow(buffer.window, &buffer);
        screen.clearWindow(buffer.window);
        for (std::size_t i = 0; i < heading.size() && static_cast<int>(i) < first - 1; ++i)
            writeRow(static_cast<int>(i) + 1, heading[i]);
        int row = first;
        bool going = true;
        for (std::size_t i = 0; i < body.size() && going; ++i) {
            // When the page is full, the report waits for a key, then blanks the body rows and
            // starts again below the heading. If input ends during the wait, the lines left are
            // not shown.
            if (row > rows) {
                going = pauseReport();
                for (int r = first; r <= rows; ++r) writeRow(r, {});
                row = first;
            }
            if (going) writeRow(row++, body[i]);
        }
        // After the last page the report waits once more, then the buffer's own text is drawn back
        // over it.
        if (going) pauseReport();
        redrawBuffer(editor_.display_, buffer);
        placeCursor(editor_.display_);
    }
    kov::Status openWindowFor(TextBuffer& buffer, const WindowRequest& request, bool newBuffer) override {
        ScreenManager& screen = editor_.screen_;
        const ScreenWindow* w = screen.window(screen.currentWindow());
        // The prompt window never serves as the model. The fallback is the whole editing area,
        // with a top border only when the borders setting is on.
        if (screen.currentWindow() == editor_.display_.promptWindow()) w = nullptr;
        const std::uint8_t borders = editor_.display_.settings().borders ? border::kTop : 0;
        WindowSpec spec = w != nullptr ? WindowSpec{kEditorWindowSet, w->top, w->bottom, w->left, w->right, w->borders}
                                       : WindowSpec{kEditorWindowSet, 1, screen.rows() - 2, 1, screen.columns(), borders};
        // A new buffer starts with default colours. An existing one keeps the colours of the
        // window it came from.
        WindowColours colours = newBuffer || w == nullptr ? WindowColours{} : w->colours;
        applyRequest(request, spec, colours);
        // The last two screen rows are refused before anything is opened, so a failed request
        // leaves the screen unchanged.
        if (spec.bottom > screen.rows() - 2) return msg::kBottomLinesReserved;
        if (const kov::Status s = editor_.display_.openBufferWindow(buffer, spec, colours)) return s;
        if (request.margin) setScrollMargins(buffer, *request.margin);
        return kov::kSuccess;
    }
    kov::Status changeWindow(const WindowRequest& request) override {
        TextBuffer& buffer = *location().buffer;
        ScreenManager& screen = editor_.screen_;
        const ScreenWindow* w = screen.window(buffer.window);
        // With no window, or with the prompt window, nothing changes and success is returned.
        if (w == nullptr || buffer.window == editor_.display_.promptWindow()) return kov::kSuccess;
        WindowSpec spec{kEditorWindowSet, w->top, w->bottom, w->left, w->right, w->borders};
        WindowColours colours = w->colours;
        applyRequest(request, spec, colours);
        if (spec.bottom > screen.rows() - 2) return msg::kBottomLinesReserved;
        if (const kov::Status s = screen.changeWindow(buffer.window, spec, &colours)) return s;
        redrawWindow(buffer);
        if (request.margin) setScrollMargins(buffer, *request.margin);
        return kov::kSuccess;
    }
    void displaySwitchesChanged(bool verbose, bool autoshift) override {
        DisplaySettings& settings = editor_.display_.settings();
        // Titles are redrawn only when verbose changed. A change to autoshift alone refreshes
        // none, and reserved buffers are always skipped.
        const bool titlesChange = settings.verbose != verbose;
        settings.verbose = verbose;
        settings.autoshift = autoshift;
        if (titlesChange) {
            for (TextBuffer* b = firstBuffer(); b != nullptr; b = b->next) {
                if (!b->isReserved()) editor_.display_.refreshTitle(*b);
            }
        }
        if (location().buffer != nullptr && !location().buffer->isReserved()) followLocation();
    }
    void windowLookChanged(bool borders, bool colour, const WindowRequest& request) override {
        TextBuffer& buffer = *location().buffer;
        ScreenManager& screen = editor_.screen_;
        editor_.display_.settings().borders = borders;
        screen.setColourMode(colour);
        const ScreenWindow* w = screen.window(buffer.window);
        if (w != nullptr && buffer.window != editor_.display_.promptWindow()) {
            WindowSpec spec{kEditorWindowSet, w->top, w->bottom, w->left, w->right, w->borders};
            // Turning borders on adds only the top border. Turning them off clears all four sides.
            spec.borders = borders ? static_cast<std::uint8_t>(spec.borders | border::kTop) : 0;
            WindowColours colours = w->colours;
            // Only the request's colours are used here. Its rectangle, border keywords and margin
            // are ignored.
            WindowRequest coloursOnly;
            coloursOnly.colours = request.colours;
            applyRequest(coloursOnly, spec, colours);
            if (screen.changeWindow(buffer.window, spec, &colours) == kov::kSuccess) redrawWindow(buffer);
        }
        screen.touchScreen();
    }
    kov::Status setPaletteColour(int number, std::uint32_t rgb) override {
        return editor_.screen_.setPaletteColour(number, rgb);
    }
    std::int32_t windowLines() const override { return location().buffer->windowLines; }
    std::int32_t windowColumns() const override { return location().buffer->windowColumns; }
    std::int32_t topLineShown() const override { return location().buffer->topLine; }

private:
    // The prompt's history offers `answer` as its previous answer: the
    // record it would offer takes that text.
    static void offerAsPreviousAnswer(int historyIndex, std::string_view answer) {
        TextBuffer* history = reservedBuffer(historyIndex);
        if (history == nullptr) return;
        // The record the history would offer next is the saved record, or the top record when none
        // is saved.
        Record* saved = history->savedRecord != nullptr ? history->savedRecord : history->topRecord;
        // The record is emptied first, then given the answer cut to kPromptAnswerLength. If the
        // insert fails, the record stays empty and the saved pointer is left as it was.
        deleteText(saved, saved->length, 0);
        if (insertText(answer.substr(0, kPromptAnswerLength), 0, false, saved) == kov::kSuccess) {
            history->savedRecord = saved;
            history->savedOffset = 0;
        }
    }
    // After its rectangle or borders changed: the buffer drawn again with
    // its title, and the rest of the screen composed anew.
    void redrawWindow(TextBuffer& buffer) {
        ScreenManager& screen = editor_.screen_;
        screen.selectWindow(buffer.window, &buffer);
        fitBufferToWindow(editor_.display_, buffer);
        // The title is set only when the window has a top or bottom border to show it in.
        if (const ScreenWindow* w = screen.window(buffer.window); w != nullptr && (w->borders & (border::kTop | border::kBottom)))
            screen.setWindowTitle(buffer.window, editor_.display_.bufferTitle(buffer));
        redrawBuffer(editor_.display_, buffer);
        screen.touchScreen();
    }
    void writeRow(int row, std::string_view text) {
        editor_.screen_.moveCursor(row, 1);
        editor_.screen_.writeLine({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
    // Waits for a key while the report is read; false when input ended.
    bool pauseReport() {
        // A running program never waits for a key, so reports shown from programs page through
        // without stopping.
        if (editor_.displayHost_->programRunning()) return true;
        editor_.messages_.showMessage(msg::kTypeAnyCharacter);
        editor_.screen_.flush();
        const bool read = editor_.keys_.readKey().has_value();
        editor_.messages_.clearAfterKeystroke();
        return read;
    }

    Editor& editor_;
};

// The runner of teach mode and programs, and what it asks of the screen:
// no output while programs run without "Verify", the screen brought up to
// date when the last one ends.
class Editor::Programs : public ProgramHost {
public:
    // The runner gets this object as its host, so the program callbacks below reach the Editor
    // through editor_.
    Programs(Editor& editor, KeyTranslator& keys) : runner(keys, *this), editor_(editor) {}

    void showMessage(kov::Status code) override { editor_.messages_.showMessage(code); }
    void programsStarted() override {
        editor_.display_.beginWorking();
        // Without Verify, nothing reaches the screen until programsEnded, or until verifyChanged
        // turns output back on.
        if (!editor_.commands_->switches().on(kVerify)) editor_.screen_.setOutputSuppressed(true);
    }
    void programsEnded() override {
        // Output is turned back on first, so the redraw, the mode indicator and the position shown
        // below all reach the screen.
        editor_.screen_.setOutputSuppressed(false);
        editor_.display_.endWorking();
        editor_.screen_.touchScreen();
        // Inside a prompt the prompt line owns the location; it redraws itself.
        if (editor_.host_->prompting == 0) {
            editor_.view_->redrawScreen();
            editor_.view_->followLocation();
        }
        editor_.display_.refreshModeIndicator(editor_.translator_->shiftState(),
                                              editor_.translator_->typingFunction(), true);
        if (editor_.commands_->switches().on(kShowPosition)) showPosition(*editor_.commands_, Count{});
    }
    void verifyChanged(bool on) override { editor_.screen_.setOutputSuppressed(!on); }
    void menuArguments(const MenuCommand& command) override { editor_.takeMenuArguments(command); }

    ProgramRunner runner;

private:
    Editor& editor_;
};

// programs_ is null while the Editor is being built, and then this answers false.
bool Editor::DisplayAnswers::programRunning() { return editor_.programs_ && editor_.programs_->runner.running(); }

// A message ends the innermost program, except the runner's own refusals,
// which leave the stack as it decided.
void Editor::DisplayAnswers::endInnermostProgram() {
    ProgramRunner* runner = editor_.programs_ ? &editor_.programs_->runner : nullptr;
    // The runner's own refusals are reported through the message path too. They are recognised by
    // reportingRefusal and leave the program stack untouched.
    if (runner != nullptr && !runner->reportingRefusal()) runner->endInnermost();
}

Editor::Editor(EditorWindow& window, KeySource& keys, EditorOptions options)
    : screen_(window),
      displayHost_(std::make_unique<DisplayAnswers>(*this)),
      display_(screen_, *displayHost_),
      keys_(keys),
      messages_(display_, keys_),
      host_(std::make_unique<Host>(*this)),
      translator_(std::make_unique<KeyTranslator>(keyMap_, *host_)),
      functions_(std::make_unique<Functions>(*this)),
      prompt_(display_, messages_, *functions_),
      hooks_(display_, messages_),
      view_(std::make_unique<View>(*this)),
      programs_(std::make_unique<Programs>(*this, *translator_)),
      commands_(std::make_unique<EditorCommands>(*translator_, keyMap_, *view_, programs_->runner)) {
    endProcess_ = std::move(options.endProcess);
    // The runner is set again after construction, since commands_ was made with it and the Editor
    // is now complete.
    commands_->setRunner(&programs_->runner);
    // The text model is reset before any buffer is made, and hooks are installed before the screen
    // starts, so buffer and screen work reports through hooks_.
    resetTextModel();
    setEngineHooks(&hooks_);
    screen_.initScreen(options.screenOptions, options.columns);
    screen_.setColourMode(options.colour);
    display_.settings().verbose = options.verbose;
    commands_->switches().set(kVerbose, options.verbose ? 1 : 0);
    // The primary buffer and the paste buffer are both made before the first switch, so the paste
    // buffer exists from the start. Layout and the mode indicator follow the switch because they
    // read the current buffer.
    primary_ = createBuffer(options.verbose ? "MAIN" : "A", true);
    pasteBuffer() = createBuffer(options.verbose ? "PASTE" : "P", false);
    switchToBuffer(primary_);
    display_.layOut(*primary_);
    display_.refreshModeIndicator(translator_->shiftState(), translator_->typingFunction(), true);
}

Editor::~Editor() {
    // The engine loses its hooks before the text model is torn down, so the teardown reports to
    // nothing.
    setEngineHooks(nullptr);
    resetTextModel();
}

ProgramRunner& Editor::runner() { return programs_->runner; }

void Editor::fatalExit(kov::Status) {
    Journal* journal = commands_->journal;
    // A second fatal error during the exit does no more writing. It closes any journal and ends at
    // once.
    if (exiting_) {
        if (journal != nullptr) journal->close(true);
        return endProcess_(1);
    }
    exiting_ = true;
    // With a journal the edits are in it, kept for a recovery: buffers
    // written now as well would have the recovery apply them a second time.
    // Without one, writing them is the only way to keep the work.
    if (journal != nullptr && journal->active()) {
        journal->close(true);
    } else {
        writeBuffersForExit(*commands_, true);
    }
    // The exit is requested before endProcess_, so if endProcess_ returns, run() stops at its next
    // check.
    commands_->requestExit();
    endProcess_(1);
}

void Editor::runFunction(FunctionCode code, Count count) {
    // Unlike run(), this flushes after each function, so the screen is current when the caller
    // regains control.
    commands_->dispatch(code, count);
    screen_.flush();
}

void Editor::run() {
    // The loop also ends when translation gives nothing (input ended). The screen is flushed at
    // each keyboard wait by Host::readKeyEvent, and once more here at the end.
    while (!commands_->exitRequested()) {
        const std::optional<Translated> step = translator_->nextFunction();
        if (!step) break;
        commands_->dispatch(step->code, step->count);
    }
    screen_.flush();
}

// Functions whose text is the rest of the line from the start of their
// string argument, blanks and all: key definitions, keys, echoed texts.
bool takesRestOfLine(FunctionCode code) { return code == 0xBA || code == 0xC5 || code == 0xC6 || code == 0xFE; }

void Editor::takeMenuArguments(const MenuCommand& command) {
    // A menu count becomes a pending count marked as given. Menu text becomes the argument only
    // outside a prompt. While teaching, the choice is recorded as well.
    if (command.count) translator_->setPendingCount({*command.count, true});
    if (!command.text.empty() && host_->prompting == 0) commands_->setArgument(command.text);
    if (programs_->runner.teaching()) programs_->runner.menuChosen(command);
}

CommandLineResult Editor::parseCommand(std::string_view line) {
    // Text past kCommandLineLength is dropped before parsing. Both parse messages are shown but do
    // not stop the command.
    line = line.substr(0, kCommandLineLength);
    const ParsedCommand parsed = parseCommandLine(line);
    if (parsed.missingNumber) messages_.showMessage(msg::kNumericArgumentRequired);
    if (parsed.confused) messages_.showMessage(msg::kInternalConfusion);
    // For the rest-of-line codes, the argument runs from stringOffset to the end of the line even
    // when the parser found no string. Example: a 10-character line with stringOffset 4 gives an
    // argument of 6 characters, trailing blanks included.
    if (parsed.stringLength > 0 || (takesRestOfLine(parsed.code) && parsed.stringOffset < line.size())) {
        const std::size_t length = takesRestOfLine(parsed.code) ? line.size() - parsed.stringOffset : parsed.stringLength;
        commands_->setArgument(std::string(line.substr(parsed.stringOffset, length)));
    }
    // The command line is stored for every parse, including an invalid one. runCommand then clears
    // it for code 0.
    commands_->setCommandLine(std::string(line));
    CommandLineResult result;
    result.code = parsed.code;
    result.count = parsed.count;
    return result;
}

bool Editor::runCommand(std::string_view line) {
    const CommandLineResult result = parseCommand(line);
    // Code 0 means the parse found no function. The message is shown, the stored line is cleared,
    // and nothing is dispatched.
    if (result.code == 0) {
        messages_.showMessage(msg::kInvalidCommand);
        commands_->setCommandLine({});
        return false;
    }
    // A missing count becomes {1, false}, so the function cannot tell it from no count at all.
    commands_->dispatch(result.code, {result.count.value_or(1), result.count.has_value()});
    screen_.flush();
    return true;
}

}  // namespace nib
