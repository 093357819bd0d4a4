/*
 * Reads a program file line by line into one stream, with no separator between lines, and stores
 * it in the shared program-file buffer, replacing what was there. It then runs that buffer when
 * asked. Only the record limit is taken from the current file settings.
 */
#include "nib/commands/programs/program_file.h"

#include "nib/commands/programs/program_buffers.h"
#include "nib/commands/programs/program_messages.h"
#include "nib/engine/files/file_names.h"
#include "nib/engine/files/record_file.h"

namespace nib {

kov::Status loadProgramFile(std::string_view name, TextBuffer*& buffer) {
    // The buffer stays null until the load succeeds, so on any failure the caller sees no buffer.
    buffer = nullptr;
    std::string host;
    if (const kov::Status status = hostPathOf(name, host)) return status;
    RecordFile file;
    // Stream lines whatever the record settings say; only the record limit
    // applies.
    FileSettings settings;
    settings.recordLimit = fileSettings().recordLimit;
    file.applySettings(settings);
    if (const kov::Status status = file.openInput(name, host)) return status;
    std::string stream;
    std::string line;
    bool truncated = false;
    bool any = false;
    // Reading stops at the first status that is not success, and a truncated line is kept as it
    // was read.
    while (file.read(line, settings.recordLimit, truncated) == kov::kSuccess) {
        stream += line;
        any = true;
    }
    file.close(false);
    if (!any) return msg::kProgramFileEmpty;
    buffer = programBuffer(kProgramFileBuffer, true);
    if (buffer == nullptr) return msg::kNoProgram;
    setProgramText(*buffer, stream);
    return kov::kSuccess;
}

kov::Status loadAndRunProgramFile(ProgramRunner& runner, std::string_view name, std::int32_t count) {
    TextBuffer* buffer = nullptr;
    if (const kov::Status status = loadProgramFile(name, buffer)) return status;
    runner.run(buffer, count);
    return kov::kSuccess;
}

}  // namespace nib
