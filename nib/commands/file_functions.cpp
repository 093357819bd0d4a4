// The file commands: edit, include, inspect, write, open, close and cancel,
// delete files, erase a buffer, the record I/O settings, and encryption.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/editing_functions.h"
#include "nib/commands/encryption.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/files/buffer_files.h"
#include "nib/engine/navigation.h"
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
    if (includeFile(*name) == kov::kSuccess) c.view().redrawScreen();
}

void inspectFile(EditorCommands& c, Count) {
    const std::optional<std::string> name = fileName(c, "Inspect:");
    if (!name) return;
    if (openForEditing(current(), *name, false, true) == kov::kSuccess) showBufferFromTop(c);
}

void writeOutput(EditorCommands& c, Count) {
    writeBuffer(current());
    c.view().followLocation();
}

void writeToFile(EditorCommands& c, Count) {
    const std::optional<std::string> name = fileName(c, "Write:");
    if (!name) return;
    writeBufferTo(current(), *name);
    c.view().followLocation();
}

void openOutputFunction(EditorCommands& c, Count) {
    const std::optional<std::string> name = fileName(c, "Write:");
    if (name) openOutput(current(), *name);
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
