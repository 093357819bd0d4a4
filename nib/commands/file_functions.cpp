// The file commands: edit, include, inspect, write, open, close and cancel,
// delete files, erase a buffer, the record I/O settings, and encryption.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_functions.h"
#include "nib/commands/editing_helpers.h"
#include "nib/commands/encryption.h"
#include "nib/commands/journal/journal.h"
#include "nib/commands/journal/replay_file.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/files/buffer_files.h"
#include "nib/engine/editor_status.h"
#include "nib/engine/navigation.h"
#include "nib/engine/ranges.h"
#include "nib/engine/record_pool.h"
#include "nib/engine/text_operations.h"

namespace nib {

namespace {

TextBuffer& current() { return *location().buffer; }

std::optional<std::string> fileName(EditorCommands& c, std::string_view promptText) {
    return c.argumentOrPrompt(kFileHistory, promptText);
}

// The count when given, else a number typed at the prompt.
std::optional<std::int64_t> numberArgument(EditorCommands& c, Count n, std::string_view promptText) {
    if (n.given) return n.value;
    const std::optional<std::string> typed = c.argumentOrPrompt(kCommandHistory, promptText);
    if (!typed) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(typed->data(), typed->data() + typed->size(), value);
    if (error != std::errc() || end != typed->data() + typed->size()) {
        c.view().showMessage(msg::kNumericArgumentRequired);
        return std::nullopt;
    }
    return value;
}

void showBufferFromTop(EditorCommands& c) {
    setLocation(current().topRecord, 1, 0);
    c.view().redrawScreen();
    c.view().followLocation();
}

// Replaces every line of the current buffer by `transform` of it.
template <class Transform>
void transformBuffer(EditorCommands& c, Transform transform) {
    TextBuffer& buffer = current();
    lastRecord(buffer);
    for (Record* record = buffer.topRecord; record != nullptr; record = record->next()) {
        if (record->isEndOfBuffer()) continue;
        const std::string text = transform(record->view());
        if (text.size() > record->length) {
            if (const kov::Status status = ensureRoom(record, text.size() - record->length)) {
                c.view().showMessage(status);
                continue;
            }
        }
        std::memcpy(record->text(), text.data(), text.size());
        record->length = static_cast<std::uint16_t>(text.size());
    }
    location().offset = std::min(location().offset, location().record->length);
    buffer.flags |= TextBuffer::kModified;
    c.view().redrawScreen();
}

// The name part of a file name: what follows its folders and its device.
std::string_view fileNamePart(std::string_view name) {
    const std::size_t folder = name.find_last_of("\\/:");
    return folder == std::string_view::npos ? name : name.substr(folder + 1);
}

// A name for a new buffer after `wanted`: cut to a buffer name's length,
// without the "_" of the reserved buffers; when that name is taken, ";2",
// ";3" and on are added.
std::string freeBufferName(std::string_view wanted) {
    while (!wanted.empty() && wanted.front() == '_') wanted.remove_prefix(1);
    if (wanted.empty()) wanted = "INSPECT";
    std::string name(wanted.substr(0, kBufferNameLength));
    for (int n = 2; findBuffer(name) != nullptr; ++n) {
        const std::string suffix = ";" + std::to_string(n);
        name = std::string(wanted.substr(0, kBufferNameLength - suffix.size())) + suffix;
    }
    return name;
}

using edit::WorkingSign;

// The name of "Write:" and OPEN: the argument, else the line typed at the
// prompt, which offers the input file's name (an empty line takes it).
std::optional<std::string> writeName(EditorCommands& c) {
    if (c.hasArgument()) return fileName(c, "Write:");
    return c.view().promptWithDefault(kFileHistory, "Write:", c.view().inputFileName());
}

// A write to the name SELECT writes no file: the select range is copied to
// the end of the "Substitute:" history, and the range ends.
constexpr std::string_view kSelectName = "SELECT";

bool namesSelect(std::string_view name) {
    if (name.size() != kSelectName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char ch = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 0x20) : name[i];
        if (ch != kSelectName[i]) return false;
    }
    return true;
}

void copySelectRange(EditorCommands& c) {
    TextBuffer& buffer = current();
    if (buffer.selectLine == 0) {
        c.view().showMessage(msg::kNoSelectRange);
        return;
    }
    edit::Position from = edit::positionAt(buffer.selectLine, buffer.selectOffset);
    edit::Position to = edit::here();
    if (from.line > to.line || (from.line == to.line && from.offset > to.offset)) std::swap(from, to);
    buffer.selectLine = 0;
    c.view().redrawScreen();
    if (from.record == nullptr) return;
    // The copy starts a line of its own.
    TextBuffer* history = reservedBuffer(kSubstituteHistory);
    if (history->bottomRecord->length != 0) {
        Record* fresh = allocRecord(0);
        if (fresh == nullptr) return c.view().showMessage(status::kInsufficientMemory);
        appendRecord(*history, fresh);
    }
    if (const kov::Status status = copyRange(from.line, from.offset, to.line, to.offset, *history))
        c.view().showMessage(status);
}

void crypt(EditorCommands& c, bool encrypt) {
    const std::optional<std::string> key = c.argumentOrPrompt(kCommandHistory, "Key:");
    if (!key || key->empty()) return;
    transformBuffer(c, [&](std::string_view text) { return encrypt ? encryptLine(text, *key) : decryptLine(text, *key); });
}

}  // namespace

void editFile(EditorCommands& c, Count) {
    const std::optional<std::string> name = fileName(c, "Edit:");
    if (!name) return;
    if (openForEditing(current(), *name, true, false) == kov::kSuccess) showBufferFromTop(c);
}

void includeFileFunction(EditorCommands& c, Count) {
    const std::optional<std::string> name = fileName(c, "Include:");
    if (!name) return;
    kov::Status included = kov::kSuccess;
    {
        WorkingSign working(c.view());
        included = includeFile(*name);
    }
    if (included == kov::kSuccess) c.view().redrawScreen();
}

// Inspect: the file is included into a buffer of its own, named after the
// file, where it is read as needed and never written.
void inspectFile(EditorCommands& c, Count) {
    const std::optional<std::string> name = fileName(c, "Inspect:");
    if (!name) return;
    if (!edit::report(c, edit::readableFile(*name))) return;
    TextBuffer* before = location().buffer;
    const std::string bufferName = freeBufferName(fileNamePart(*name));
    if (!switchBuffer(c, bufferName, true)) return;
    TextBuffer* inspected = location().buffer;
    if (includeFile(*name) != kov::kSuccess) {
        if (inspected != before) {
            c.view().closeWindow(*inspected);
            switchBuffer(c, before->nameView(), false);
            deleteBuffer(inspected);
        }
        return;
    }
    showBufferFromTop(c);
}

// A write of the file the journal belongs to starts the journal again at
// the editing position: a recovery opens the written file, and the edits
// before the write are in it already.
void restartJournalAfterWrite(EditorCommands& c, TextBuffer& buffer) {
    if (c.journal == nullptr || !c.journal->active()) return;
    std::string host;
    if (hostPathOf(journalNameFor(buffer.outputFileName), host) != kov::kSuccess || host != c.journal->path()) return;
    c.journal->restart(c.keys().shiftState() == kKeypadState, {buffer.currentLine, location().offset});
}

void writeOutput(EditorCommands& c, Count) {
    TextBuffer& buffer = current();
    kov::Status written = kov::kSuccess;
    {
        WorkingSign working(c.view());
        written = writeBuffer(buffer);
    }
    if (written == kov::kSuccess) restartJournalAfterWrite(c, buffer);
    c.view().followLocation();
}

void writeToFile(EditorCommands& c, Count) {
    const std::optional<std::string> name = writeName(c);
    if (!name || name->empty()) return;
    if (namesSelect(*name)) return copySelectRange(c);
    {
        WorkingSign working(c.view());
        writeBufferTo(current(), *name);
    }
    c.view().followLocation();
}

void openOutputFunction(EditorCommands& c, Count) {
    const std::optional<std::string> name = writeName(c);
    if (name && !name->empty()) openOutput(current(), *name);
}

void closeInputFunction(EditorCommands&, Count) { closeInput(current()); }
void cancelOutputFunction(EditorCommands&, Count) { cancelOutput(current()); }

void deleteFileFunction(EditorCommands& c, Count) {
    const std::optional<std::string> name = fileName(c, "Delete:");
    if (name) deleteFile(*name, "");
}

void setRecordLimit(EditorCommands& c, Count n) {
    const std::optional<std::int64_t> limit = numberArgument(c, n, "Record length:");
    if (limit) fileSettings().recordLimit = static_cast<std::size_t>(std::clamp<std::int64_t>(*limit, 1, kMaxRecordLength));
}

void setFixedRecordSize(EditorCommands& c, Count n) {
    const std::optional<std::int64_t> size = numberArgument(c, n, "Fixed record size:");
    if (size) fileSettings().fixedSize = static_cast<std::uint32_t>(std::clamp<std::int64_t>(*size, 0, kMaxRecordLength));
}

void setLfOnlyInput(EditorCommands&, Count n) { fileSettings().input = n.value > 0 ? LineEnds::LfOnly : LineEnds::CrLf; }
void setLfOnlyOutput(EditorCommands&, Count n) { fileSettings().output = n.value > 0 ? LineEnds::LfOnly : LineEnds::CrLf; }

void encryptBuffer(EditorCommands& c, Count) { crypt(c, true); }
void decryptBuffer(EditorCommands& c, Count) { crypt(c, false); }

}  // namespace nib
