// Moving between buffers: by name, round the rotation set, the rotation
// flag, splitting the window and the full window, deleting and erasing a
// buffer, the buffer list; the window qualifiers, colours and palette.
// The windows themselves are the view's business.
#include <charconv>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_functions.h"
#include "nib/commands/editing_helpers.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/editor_status.h"
#include "nib/engine/files/buffer_files.h"
#include "nib/engine/files/record_file.h"
#include "nib/engine/navigation.h"
#include "nib/engine/ranges.h"

namespace nib {

namespace {

// Makes `buffer` current at its own editing location. A buffer that received
// text is shown from its first line, once.
void selectBuffer(EditorCommands& c, TextBuffer& buffer, bool keepScreen) {
    const bool other = location().buffer != &buffer;
    switchToBuffer(&buffer);
    const bool received = buffer.has(TextBuffer::kReceivedCut);
    if (!keepScreen && received) {
        buffer.currentLine = 1;
        buffer.topLine = 1;
        setLocation(buffer.topRecord, 1, 0);
        buffer.flags &= ~TextBuffer::kReceivedCut;
    }
    c.view().showBuffer(buffer, !keepScreen && (other || received));
}

TextBuffer* homeBuffer() {
    if (TextBuffer* main = findBuffer("MAIN")) return main;
    return findBuffer("A");
}

TextBuffer* lastBuffer() {
    TextBuffer* b = firstBuffer();
    while (b != nullptr && b->next != nullptr) b = b->next;
    return b;
}

}  // namespace

// A buffer without a window of its own gets one like the current buffer's,
// changed by the window qualifiers of `request`; when that fails, a buffer
// made here goes again.
bool switchBuffer(EditorCommands& c, std::string_view name, bool create, const WindowRequest& request) {
    TextBuffer* buffer = findBuffer(name);
    const bool made = buffer == nullptr;
    if (made) {
        if (!create) {
            c.view().showMessage(msg::kInvalidTextBuffer);
            return false;
        }
        buffer = createBuffer(name, true);
        if (buffer == nullptr) {
            c.view().showMessage(status::kInsufficientMemory);
            return false;
        }
    }
    if ((buffer->window < 0 || buffer->isReserved()) && buffer != location().buffer) {
        if (const kov::Status status = c.view().openWindowFor(*buffer, request, made)) {
            if (made) deleteBuffer(buffer);
            c.view().showMessage(status);
            return false;
        }
        // It starts at its first line (its own location, taken when it
        // becomes current).
        buffer->savedRecord = buffer->topRecord;
        buffer->savedOffset = 0;
        buffer->currentLine = buffer->cursorRow = 1;
    }
    selectBuffer(c, *buffer, false);
    return true;
}

namespace {

// The window qualifiers of a function, from the first "/" on: of its
// command line (blanks may part them there), else of the answer typed at
// its prompt.
std::string_view qualifierText(EditorCommands& c, std::string_view answer) {
    const std::string_view line = c.commandLine();
    const std::string_view source = line.find('/') != std::string_view::npos ? line : answer;
    const std::size_t slash = source.find('/');
    return slash == std::string_view::npos ? std::string_view{} : source.substr(slash);
}

void goToNamedBuffer(EditorCommands& c, bool create) {
    const std::optional<std::string> answer = c.argumentOrPrompt(kCommandHistory, "Buffer:");
    if (!answer || answer->empty()) return;
    // The name ends at "/", where the window qualifiers begin.
    std::string_view name = std::string_view(*answer).substr(0, answer->find('/'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.empty()) return;
    WindowRequest request;
    if (const kov::Status status = readWindowRequest(qualifierText(c, *answer), request)) {
        c.view().showMessage(status);
        return;
    }
    switchBuffer(c, name, create, request);
}

void stepRing(EditorCommands& c, Count n, bool right) {
    TextBuffer* current = location().buffer;
    if (n.value <= 0) return selectBuffer(c, *current, false);
    TextBuffer* b = current;
    for (std::int32_t counted = 0; counted < n.value;) {
        b = right ? (b->next != nullptr ? b->next : firstBuffer()) : (b->prev != nullptr ? b->prev : lastBuffer());
        if (b == current && counted == 0) {
            c.view().showMessage(msg::kNoMoreInRotation);
            return;
        }
        if (b->has(TextBuffer::kInRotation)) ++counted;
    }
    selectBuffer(c, *b, false);
}

// Buffers something still needs: the paste buffer, the reserved buffers.
bool stillNeeded(const TextBuffer& buffer) { return &buffer == pasteBuffer() || buffer.isReserved(); }

// A file in the buffer list: a blank and the name without its folders,
// 12 characters at most.
std::string fileField(std::string_view name) {
    const std::size_t folder = name.find_last_of("\\/");
    if (folder != std::string_view::npos) name.remove_prefix(folder + 1);
    return " " + std::string(name.substr(0, 12));
}

// One row of the buffer list: the name at column 1, the input and output
// files at 34 and 48, the records (the end-of-buffer record too) at 61 and,
// for buffers that are not reserved, "Yes" or "No" for modified at 69.
std::string bufferListRow(TextBuffer& buffer) {
    std::string row(buffer.nameView());
    auto at = [&row](std::size_t column, const std::string& text) {
        if (row.size() < column - 1) row.resize(column - 1, ' ');
        row += text;
    };
    if (RecordFile* input = inputFileOf(buffer); input != nullptr && buffer.has(TextBuffer::kInputOpen))
        at(34, fileField(input->name()));
    if (buffer.has(TextBuffer::kOutputOpen)) at(48, fileField(buffer.outputFileName));
    at(61, std::to_string(buffer.lineCount));
    if (!buffer.isReserved()) at(69, buffer.has(TextBuffer::kModified) ? "Yes" : "No");
    return row;
}

}  // namespace

void createOrGoToBuffer(EditorCommands& c, Count) { goToNamedBuffer(c, true); }
void goToBuffer(EditorCommands& c, Count) { goToNamedBuffer(c, false); }

void goToBufferAt(EditorCommands& c, Count n) {
    TextBuffer* b = firstBuffer();
    for (std::int32_t i = 0; i < n.value && b != nullptr; ++i) b = b->next;
    if (b == nullptr || n.value < 0) {
        c.view().showMessage(status::kInternalConfusion);
        return;
    }
    switchBuffer(c, b->nameView(), false);
}

void ringRight(EditorCommands& c, Count n) { stepRing(c, n, true); }
void ringLeft(EditorCommands& c, Count n) { stepRing(c, n, false); }

void rotationFlag(EditorCommands& c, Count n) {
    TextBuffer& buffer = edit::buffer();
    const bool fromCommandText = c.hasArgument();
    if (fromCommandText) c.argumentOrPrompt(kCommandHistory, {});  // the argument is used up
    const bool on = n.given ? (n.value & 1) != 0 : !buffer.has(TextBuffer::kInRotation);
    buffer.flags = on ? (buffer.flags | TextBuffer::kInRotation) : (buffer.flags & ~TextBuffer::kInRotation);
    if (!fromCommandText) c.view().showText(on ? "Rotate: Yes" : "Rotate: No ");
}

void splitWindowFunction(EditorCommands& c, Count n) {
    std::int32_t parts = n.value;
    if (!n.given) {
        const KeyEvent key = c.keys().lastKey();
        parts = c.hasArgument() ? 2 : static_cast<std::int32_t>(key.code) - '0';
    }
    TextBuffer& top = edit::buffer();
    const LineNumber lines = top.windowLines;
    // A count below 2 leaves no room for one part or the other.
    const LineNumber bottomLines = parts >= 2 ? lines / parts : 0;
    const LineNumber topLines = lines - bottomLines;
    if (bottomLines < 2 || topLines < 2) {
        c.view().showMessage(msg::kCannotSplitTiny);
        return;
    }
    const std::optional<std::string> name = c.argumentOrPrompt(kCommandHistory, "Bottom buffer:");
    if (!name || name->empty()) return;
    TextBuffer* bottom = findBuffer(*name);
    if (bottom == &top) {
        c.view().showMessage(msg::kInvalidTextBuffer);
        return;
    }
    if (bottom == nullptr) bottom = createBuffer(*name, true);
    c.view().splitWindow(top, topLines, *bottom);
    selectBuffer(c, top, false);
    c.view().showBuffer(top, true);
    selectBuffer(c, *bottom, false);
    c.view().showBuffer(*bottom, true);
}

void fullWindowFunction(EditorCommands& c, Count) {
    c.view().fullWindow(edit::buffer());
    c.view().showBuffer(edit::buffer(), true);
}

void deleteCurrentBuffer(EditorCommands& c, Count) {
    TextBuffer* current = location().buffer;
    TextBuffer* home = homeBuffer();
    if (home == nullptr) return c.view().showMessage(msg::kNoHomeBuffer);
    if (home == current) return c.view().showMessage(msg::kCannotDeletePrimary);
    // The paste buffer and the reserved buffers are still in use.
    if (stillNeeded(*current)) return c.view().showMessage(msg::kInvalidTextBuffer);
    // Its files go with it: the temporary output is deleted, the edited
    // file stays as it was.
    if (current->has(TextBuffer::kInputOpen)) closeInput(*current);
    if (current->has(TextBuffer::kOutputOpen)) cancelOutput(*current);
    c.view().closeWindow(*current);
    selectBuffer(c, *home, false);
    deleteBuffer(current);
}

void setWindowFunction(EditorCommands& c, Count) {
    const std::optional<std::string> answer = c.argumentOrPrompt(kCommandHistory, "Window:");
    if (!answer) return;
    WindowRequest request;
    kov::Status status = readWindowRequest(qualifierText(c, *answer), request);
    if (status == kov::kSuccess) status = c.view().changeWindow(request);
    if (status != kov::kSuccess) c.view().showMessage(status);
}

// CO: the colour qualifiers (BF, BB, TF, TB) for the current window; the
// other window qualifiers are left to SET WINDOW.
void windowColoursFunction(EditorCommands& c, Count) {
    const std::optional<std::string> answer = c.argumentOrPrompt(kCommandHistory, "Colours:");
    if (!answer) return;
    WindowRequest request;
    kov::Status status = readWindowRequest(qualifierText(c, *answer), request);
    WindowRequest colours;
    colours.colours = request.colours;
    if (status == kov::kSuccess) status = c.view().changeWindow(colours);
    if (status != kov::kSuccess) c.view().showMessage(status);
}

// SET RGB n=RRGGBB[,n=RRGGBB...]: the RGB value, in hexadecimal, that colour
// number n (0 to 15) shows as. A malformed pair stops there.
void setRgbFunction(EditorCommands& c, Count) {
    const std::optional<std::string> answer = c.argumentOrPrompt(kCommandHistory, "RGB:");
    if (!answer) return;
    std::string_view rest = *answer;
    while (!rest.empty()) {
        const std::size_t end = rest.find(',');
        const std::string_view pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::size_t equals = pair.find_first_of("=:");
        int number = -1;
        std::uint32_t rgb = 0;
        const bool read = equals != std::string_view::npos && equals > 0 && pair.size() - equals - 1 == 6 &&
                          std::from_chars(pair.data(), pair.data() + equals, number).ptr == pair.data() + equals &&
                          std::from_chars(pair.data() + equals + 1, pair.data() + pair.size(), rgb, 16).ptr ==
                              pair.data() + pair.size();
        const kov::Status status = read ? c.view().setPaletteColour(number, rgb) : msg::kInvalidArgument;
        if (status != kov::kSuccess) return c.view().showMessage(status);
    }
}

void showBufferList(EditorCommands& c, Count) {
    std::vector<std::string> rows;
    for (TextBuffer* b = firstBuffer(); b != nullptr; b = b->next) rows.push_back(bufferListRow(*b));
    c.view().showReport({std::string(13, ' ') + "Buffer                 Input         Output    Records Modified",
                         "-------------------------------- ------------- ------------ ------- --------"},
                        rows);
}

void eraseBuffer(EditorCommands& c, Count) {
    TextBuffer& buffer = edit::buffer();
    TextBuffer* undelete = reservedBuffer(kUndeleteLine);
    if (&buffer == undelete) return c.view().showMessage(status::kDeleteAbortedUndelete);
    const LastRecord last = lastRecord(buffer);
    if (!edit::report(c, moveRange(1, 0, last.lines, last.record->length, *undelete, true, true))) return;
    undelete->flags |= TextBuffer::kUndeleteBefore;
    // The input file is closed and the output file cancelled.
    if (buffer.has(TextBuffer::kOutputOpen)) cancelOutput(buffer);
    if (buffer.has(TextBuffer::kInputOpen)) closeInput(buffer);
    buffer.inputFile.reset();
    buffer.flags &= ~(TextBuffer::kInputOpen | TextBuffer::kOutputOpen | TextBuffer::kModified | kTruncatedInput);
    setLocation(buffer.topRecord, 1, 0);
    buffer.topLine = buffer.bottomLine = buffer.filledRows = buffer.cursorRow = 1;
    buffer.leftOffset = 0;
    c.view().showBuffer(buffer, true);
}

}  // namespace nib
