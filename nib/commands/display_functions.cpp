// Files shown for reading and what the editor tells about itself: display
// file ("DSP file:"), help (the installed nib.hlp), the version, and the
// current buffer's name and files.
#include <string>

#include "nib/commands/editing_functions.h"
#include "nib/commands/editing_helpers.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/editor_status.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/files/buffer_files.h"
#include "nib/engine/files/file_names.h"

namespace nib {

namespace {

// Buffers the shown files are read into; they stay out of the rotation set.
constexpr std::string_view kDisplayBuffer = "DISPLAY";
constexpr std::string_view kHelpBuffer = "HELP";
constexpr std::string_view kHelpFile = "nib.hlp";
constexpr std::string_view kDisplayDefaultType = ".DSP";

// Reads the file `name` for reading only into the buffer `bufferName`,
// emptied first (or made), and makes that buffer current. When the file
// cannot be read the buffer before stays current and nothing changes.
void showFileInBuffer(EditorCommands& c, std::string_view bufferName, std::string_view name) {
    // A file that cannot be read leaves the buffer as it was.
    if (!edit::report(c, edit::readableFile(name))) return;
    TextBuffer* before = location().buffer;
    TextBuffer* buffer = findBuffer(bufferName);
    const bool made = buffer == nullptr;
    if (made) buffer = createBuffer(bufferName, false);
    if (buffer == nullptr) {
        c.view().showMessage(status::kInsufficientMemory);
        return;
    }
    if (buffer->has(TextBuffer::kInputOpen)) closeInput(*buffer);
    if (buffer->has(TextBuffer::kOutputOpen)) cancelOutput(*buffer);
    switchToBuffer(buffer);
    clearBuffer(*buffer);
    setLocation(buffer->topRecord, 1, 0);
    if (openForEditing(*buffer, name, false, true) != kov::kSuccess) {
        switchToBuffer(before);
        if (made) deleteBuffer(buffer);
        c.view().showBuffer(*before, true);
        return;
    }
    buffer->flags &= ~TextBuffer::kModified;
    setLocation(buffer->topRecord, 1, 0);
    c.view().showBuffer(*buffer, true);
    c.view().followLocation();
}

}  // namespace

void displayFile(EditorCommands& c, Count) {
    const std::optional<std::string> typed = c.argumentOrPrompt(kFileHistory, "DSP file:");
    if (!typed || typed->empty()) return;
    std::string name;
    if (!edit::report(c, mergeFileSpec(*typed, kDisplayDefaultType, name))) return;
    showFileInBuffer(c, kDisplayBuffer, name);
}

void showHelp(EditorCommands& c, Count) {
    // HELP in the help buffer goes back to the buffer help was asked from.
    std::string& askedFrom = c.settings().helpAskedFrom;
    if (location().buffer->nameView() == kHelpBuffer) {
        if (TextBuffer* back = findBuffer(askedFrom); back != nullptr && back != location().buffer) {
            switchToBuffer(back);
            c.view().showBuffer(*back, true);
            c.view().followLocation();
        }
        return;
    }
    askedFrom = std::string(location().buffer->nameView());
    showFileInBuffer(c, kHelpBuffer, c.settings().installDirectory + std::string(kHelpFile));
}

void showBufferFiles(EditorCommands& c, Count) {
    TextBuffer& buffer = *location().buffer;
    const std::string input = c.view().inputFileName();
    std::string text(buffer.nameView());
    text += input.empty() ? ": no input file" : ": input " + input;
    text += buffer.has(TextBuffer::kOutputOpen) ? ", output " + buffer.outputFileName : ", no output file";
    if (buffer.has(TextBuffer::kModified)) text += ", modified";
    c.view().showText(text);
}

void forgetModifications(EditorCommands&, Count) {
    TextBuffer& buffer = *location().buffer;
    buffer.flags &= ~TextBuffer::kModified;
    hooks().refreshTitle(buffer);
}

}  // namespace nib
