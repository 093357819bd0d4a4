// Keys for a whole editor from a script: typed text, named keys, and
// command lines typed at the "Command:" prompt.
#pragma once

#include <initializer_list>
#include <string_view>

#include "nib/commands/tests/translation_harness.h"
#include "nib/tests/harness/editor_harness.h"

namespace nib::testing {

// The harness's keys, with a whole editor's words: typed text, key names
// and command lines.
class EditorScript : public ScriptedKeys {
public:
    void type(std::string_view text) {
        for (char ch : text) keys.push_back(typedKey(static_cast<std::uint8_t>(ch)));
    }
    void press(std::initializer_list<std::string_view> words) {
        for (std::string_view word : words) keys.push_back(key(word));
    }
    // F7 opens the prompt; RETURN ends the line.
    void command(std::string_view line) {
        press({"F7"});
        type(line);
        press({"RETURN"});
    }
};

}  // namespace nib::testing
