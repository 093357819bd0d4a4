// Keys for a whole editor from a script: typed text, named keys, and
// command lines typed at the "Command:" prompt.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "nib/commands/tests/translation_harness.h"
#include "nib/engine/display/key_source.h"

namespace nib::testing {

class ScriptedKeys : public KeySource {
public:
    std::optional<KeyEvent> readKey() override {
        if (onRead) onRead();
        if (keys.empty()) return std::nullopt;
        const KeyEvent next = keys.front();
        keys.pop_front();
        return next;
    }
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
    std::deque<KeyEvent> keys;
    std::function<void()> onRead;  // called before each key is read (to look at the screen)
};

}  // namespace nib::testing
