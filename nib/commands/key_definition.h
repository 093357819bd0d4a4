// Key definitions (KEYDEF, DEFINE KEY, DEFINE PROGRAM): "GOLD PF2 = DELW"
// binds a key to a function; a right side that is not one function becomes
// a recorded key stream in a program buffer that the key runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nib/commands/key_map.h"

namespace nib {

// Where recorded definitions go: the program buffer of a letter ("a".."z"
// for the long definitions of keys, "A".."Z" for DEFINE PROGRAM). The
// program's old text is replaced.
class ProgramRecorder {
public:
    virtual ~ProgramRecorder() = default;
    virtual void recordProgram(char letter, const std::string& stream) = 0;
};

class KeyDefinitions {
public:
    static constexpr int kMaxLongDefinitions = 26;

    explicit KeyDefinitions(KeyMap& keyMap) : keyMap_(keyMap) {}

    // Parses one definition and applies it; 0 or the message code of what
    // was wrong. `isProgram` is DEFINE PROGRAM.
    std::uint32_t define(std::string_view text, bool isProgram, bool teaching, ProgramRecorder& programs);

    int longDefinitions() const { return longDefinitions_; }

private:
    KeyMap& keyMap_;
    int longDefinitions_ = 0;  // only grows while the editor runs
};

}  // namespace nib
