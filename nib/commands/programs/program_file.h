// Loading a program file (RUN, and EXECUTE at start-up) into the program
// buffer of program files: its lines, read as stream records, become the
// buffer's records.
#pragma once

#include <string_view>

#include "common/status.h"
#include "nib/commands/programs/program_runner.h"

namespace nib {

// Reads the file called `name` into the program-file buffer; its open
// error, or "Program or journal file was empty" for a file without lines.
kov::Status loadProgramFile(std::string_view name, TextBuffer*& buffer);

// Loads the file and runs it `count` times; the status to show, if any.
kov::Status loadAndRunProgramFile(ProgramRunner& runner, std::string_view name, std::int32_t count);

}  // namespace nib
