// A key source and recorder for the key translation: queued key events go
// in, messages, bells, taught keys and prompt texts are kept for checking.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "nib/commands/key_names.h"
#include "nib/commands/key_translation.h"

namespace nib::testing {

class FakeTranslationHost : public TranslationHost {
public:
    std::optional<KeyEvent> readKeyEvent() override {
        if (events.empty()) {
            return std::nullopt;
        }
        KeyEvent event = events.front();
        events.pop_front();
        return event;
    }
    void showMessage(std::uint32_t code) override { messages.push_back(code); }
    void bell() override { ++bells; }
    bool teaching() const override { return teach; }
    void recordTaught(KeyEvent event) override { taught.push_back(event); }
    std::optional<CommandLineResult> readCommandLine() override { return commandLine; }
    void showPrompt(const std::string& text) override { prompts.push_back(text); }

    std::deque<KeyEvent> events;
    std::vector<std::uint32_t> messages;
    int bells = 0;
    bool teach = false;
    std::vector<KeyEvent> taught;
    std::optional<CommandLineResult> commandLine;
    std::vector<std::string> prompts;
};

// A key event from a word: one character is typed as itself, anything else
// is looked up in the key-name table ("PF1", "KP7", "RETURN").
inline KeyEvent key(std::string_view word) {
    if (word.size() == 1) {
        return typedKey(static_cast<std::uint8_t>(word[0]));
    }
    const std::uint16_t number = keyNamed(word).value_or(0xFFFF);
    return number < 0x100 ? typedKey(static_cast<std::uint8_t>(number)) : namedKey(number);
}

}  // namespace nib::testing
