// Key translation: key events become (function code, count) pairs through
// the key map, the four shift states and the prefix codes 0x00..0x16. It
// also owns the typing modes (insert or overstrike, keypad or command-key
// state) and the pending count that numeric-argument functions set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "nib/commands/function_codes.h"
#include "nib/commands/key_event.h"
#include "nib/commands/key_map.h"

namespace nib {

// The code a command line yields and the count it set, if any.
struct CommandLineResult {
    FunctionCode code = fn::kNop;
    std::optional<std::int32_t> count;
};

// What the translation asks of the rest of the editor. Every member but the
// key source has a harmless default, so a test overrides only what it needs.
class TranslationHost {
public:
    virtual ~TranslationHost() = default;
    // The next key event, from a running program or from the keyboard;
    // nullopt when input has ended (the editor is closing).
    virtual std::optional<KeyEvent> readKeyEvent() = 0;
    virtual void showMessage(std::uint32_t /*code*/) {}
    virtual void bell() {}
    virtual bool teaching() const { return false; }
    virtual void recordTaught(KeyEvent /*event*/) {}
    // True while a prompt line is being read: a command-line prefix then
    // only cancels the prefixes typed so far.
    virtual bool readingPrompt() const { return false; }
    // Reads and parses a line at the "Command:" prompt; nullopt when the
    // prompt was cancelled.
    virtual std::optional<CommandLineResult> readCommandLine() { return std::nullopt; }
    // The prompt line for the "Repeat:" count, and its end.
    virtual void showPrompt(const std::string& /*text*/) {}
    virtual void clearPrompt() {}
    // The shift state or the typing function changed (the mode indicator).
    virtual void modeChanged() {}
};

struct Translated {
    FunctionCode code = fn::kNop;
    Count count;
    bool operator==(const Translated&) const = default;
};

class KeyTranslator {
public:
    // Counts beyond these bounds would overflow with the next digit.
    static constexpr std::int32_t kCountLimit = 214748363;

    KeyTranslator(KeyMap& keyMap, TranslationHost& host);

    // Reads key events until they make a function; nullopt when input ended.
    std::optional<Translated> nextFunction();

    // A key event to be read again by the next read (it is not recorded
    // again while teaching).
    void pushBack(KeyEvent event) { pushedBack_ = event; }
    // Reads one key event for a function that reads a key itself (recorded
    // while teaching).
    std::optional<KeyEvent> readKey();
    // The key event read last: the typed character of the typing function.
    KeyEvent lastKey() const { return lastKey_; }

    void setPendingCount(Count count) { pending_ = count; }
    const std::optional<Count>& pendingCount() const { return pending_; }

    int shiftState() const { return shiftState_; }
    FunctionCode typingFunction() const { return typingFunction_; }

    // The mode functions.
    void keypadInsert();               // 0x5E
    void keypadOverstrike();           // 0x5C
    void overstrikeFor(Count count);   // 0x5B
    void commandMode(bool switchOn);   // 0x8E, with the "Command mode" switch
    void toggleTyping();               // 0xB5
    void leaveCommandKeys();           // 0xB7
    void enterCommandKeys();           // 0xB8
    // A typed character was put in; ends a 0x5B overstrike when its count
    // is used up.
    void characterTyped();
    // The GOLD digit prompt (0x6D): the count typed at "Repeat:" becomes the
    // pending count; the key after it is read again as the function.
    void repeatPrompt();

    // Saved and restored around a prompt line.
    struct Modes {
        int shiftState;
        FunctionCode typingFunction;
    };
    Modes modes() const { return {shiftState_, typingFunction_}; }
    void setModes(Modes modes);
    // A program ended while a function was being composed: its modes come
    // back, and its shift state becomes the base state of that function.
    void restoreModes(Modes modes);

private:
    struct Composing;
    enum class Step { Continue, Done };

    std::optional<KeyEvent> readEvent(bool& fresh);
    FunctionCode lookUp(KeyEvent event) const;
    Step act(FunctionCode& code, Composing& composing);
    void countDigit(int digit, Composing& composing);
    void setShiftState(int state);

    KeyMap& keyMap_;
    TranslationHost& host_;
    int shiftState_ = kKeypadState;
    FunctionCode typingFunction_ = fn::kInsertTyped;
    std::optional<Count> pending_;
    std::optional<KeyEvent> pushedBack_;
    // The base state of the function being composed (null outside
    // nextFunction).
    int* composingBase_ = nullptr;
    KeyEvent lastKey_;
    // A 0x5B overstrike: characters left, and whether the command-key state
    // comes back afterwards.
    std::int32_t overstrikeLeft_ = 0;
    bool overstrikeReturnsToCommand_ = false;
};

}  // namespace nib
