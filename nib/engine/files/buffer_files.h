// A buffer's files: opening a file for editing or inspection, including a
// file, writing the buffer through a temporary file with backup rotation,
// closing and cancelling, deleting and renaming files. Each operation shows
// its messages through the engine hooks and returns its status (0 or the
// message that stopped it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"
#include "nib/engine/files/file_names.h"
#include "nib/engine/files/record_file.h"
#include "nib/engine/text_buffer.h"

namespace nib {

// The output file of a buffer: a temporary file beside the file it will
// replace, and what that file was when the output was opened.
class OutputFile : public RecordFile {
public:
    std::string targetPath;  // host path written at the end (links followed)
    DeviceName device = DeviceName::None;
    FileIdentity target;     // the file at targetPath when the output opened
    FileIdentity source;     // the buffer's input file, when it had one
    bool changeWarned = false;  // the change on disk was reported once
    bool printAtClose = false;  // PRN: the temporary file goes to `lp`
};

RecordFile* inputFileOf(TextBuffer& buffer);
OutputFile* outputFileOf(TextBuffer& buffer);

// Opens `typedName` as the buffer's input and, unless `readOnly`, a
// temporary output for it, then reads the first window's worth of lines.
// With `allowNew` a missing file leaves the buffer empty under that name.
kov::Status openForEditing(TextBuffer& buffer, std::string_view typedName, bool allowNew, bool readOnly);

// Opens the buffer's output under `typedName` ("Write:", OPEN).
kov::Status openOutput(TextBuffer& buffer, std::string_view typedName);

// Include (and Inspect into a fresh buffer): into an empty last line of a
// buffer without input the file becomes its lazy input; elsewhere it is
// read whole and inserted at the editing location.
kov::Status includeFile(std::string_view typedName);

// Reads up to `count` records (-1: all) of `file` and inserts them at the
// editing location of the current buffer.
kov::Status insertFromFile(RecordFile& file, LineNumber count);

// Writes the whole buffer to its output file and finishes it: the file of
// the output name becomes its ".BAK" backup and the temporary file takes its
// name. Shows the record count ("NAME 12 records"); while `exiting` the name
// is left out and the count is returned in `report`.
kov::Status writeBuffer(TextBuffer& buffer, bool exiting = false, std::string* report = nullptr);
// Opens an output under `typedName` and writes the buffer to it.
kov::Status writeBufferTo(TextBuffer& buffer, std::string_view typedName);

kov::Status closeInput(TextBuffer& buffer);
// Deletes the temporary output file; the edited file stays as it was.
kov::Status cancelOutput(TextBuffer& buffer);
kov::Status deleteFile(std::string_view name, std::string_view defaultName);
kov::Status renameFile(std::string_view oldName, std::string_view newName, std::string_view defaultName);

// The record count message: name (at most 57 characters) and count.
std::string recordCountMessage(std::string_view name, std::int64_t count, bool exiting);

// The per-process counter of temporary extensions (.001 to .997).
void resetTemporaryCounter(int value = 0);

}  // namespace nib
