/*
 * Turns keystrokes into functions with a count. nextFunction reads keys, taking a pushed-back key
 * first, and moves through the shift states on shift keys and prefix codes. It collects count
 * digits and the sign in a Composing record and returns the first code beyond the prefix range
 * with that count. It then puts the shift state back to the base it started from. The KeyMap gives
 * each key's code in the current shift state, and the TranslationHost supplies keys, prompts,
 * messages and the teaching record. The typing mode, a counted overstrike and a count left by the
 * repeat prompt carry over between calls and shape the next one.
 */
#include "nib/commands/key_translation.h"

#include <utility>

#include "nib/engine/display/message_codes.h"

namespace nib {

namespace {
constexpr std::uint8_t kControlU = 0x15;
constexpr std::uint8_t kReturn = 0x0D;
}  // namespace

// The function being composed: its count, whether the count was typed or
// set, its sign, and the base state to go back to.
struct KeyTranslator::Composing {
    // `given` separates a typed or set count from the default; result() applies the sign, so a
    // negated 5 comes back as -5 and still given.
    Count count;
    std::int32_t sign = 1;
    // The state nextFunction returns to; restoreModes may overwrite it through composingBase_.
    int baseState = kKeypadState;

    Count result() const { return {sign * count.value, count.given}; }
};

KeyTranslator::KeyTranslator(KeyMap& keyMap, TranslationHost& host) : keyMap_(keyMap), host_(host) {}

std::optional<KeyEvent> KeyTranslator::readEvent(bool& fresh) {
    std::optional<KeyEvent> event;
    if (pushedBack_) {
        // A pushed-back key is not fresh, so teaching does not record it a second time.
        event = std::exchange(pushedBack_, std::nullopt);
        fresh = false;
    } else {
        event = host_.readKeyEvent();
        fresh = true;
    }
    if (event) {
        // Kept for repeatPrompt, which starts its number with this key when it is a digit.
        lastKey_ = *event;
    }
    return event;
}

std::optional<KeyEvent> KeyTranslator::readKey() {
    bool fresh = false;
    std::optional<KeyEvent> event = readEvent(fresh);
    // Only keys read here for the first time go into the teaching record.
    if (event && fresh && host_.teaching()) {
        host_.recordTaught(*event);
    }
    return event;
}

FunctionCode KeyTranslator::lookUp(KeyEvent event) const {
    if (event.kind == key_kind::kCharacter && event.code >= 0x80) {
        return fn::kTypingFunction;  // characters above 0x7F are always typed
    }
    const int slot = keySlot(keyNumberOf(event));
    if (slot < 0) {
        // A key number with no slot (a Shift or Control state of a named
        // key gives key 0x100) has no function.
        return fn::kIgnored05;
    }
    return keyMap_.code(shiftState_, slot);
}

void KeyTranslator::setShiftState(int state) {
    // The host is told only when the state actually changes.
    if (state != shiftState_) {
        shiftState_ = state;
        host_.modeChanged();
    }
}

std::optional<Translated> KeyTranslator::nextFunction() {
    Composing composing;
    if (pending_) {
        // A count left by the repeat prompt becomes this function's count, and it is used only
        // once.
        composing.count = {std::exchange(pending_, std::nullopt)->value, true};
    }
    composing.baseState = shiftState_;
    // Prompts read functions inside functions: each keeps its own base.
    struct BaseScope {
        int*& slot;
        int* outer;
        ~BaseScope() { slot = outer; }
    } scope{composingBase_, std::exchange(composingBase_, &composing.baseState)};
    for (;;) {
        bool fresh = false;
        const std::optional<KeyEvent> event = readEvent(fresh);
        if (!event) {
            // At the end of input the state goes back to the base, and no function is returned.
            setShiftState(composing.baseState);
            return std::nullopt;
        }
        if (event->kind == key_kind::kFunction) {
            const auto code = static_cast<FunctionCode>(event->code);
            // A function event skips the key map and is returned at once; ENDTEACH is kept out of
            // the teaching record.
            if (fresh && host_.teaching() && code != fn::kEndTeach) {
                host_.recordTaught(*event);
            }
            // A count left pending during this call wins over the composed one.
            const Count count = pending_ ? Count{std::exchange(pending_, std::nullopt)->value, true}
                                         : composing.result();
            setShiftState(composing.baseState);
            return Translated{code, count};
        }
        if (isShiftKind(event->kind)) {
            // A shift key steps GOLD to command GOLD, command GOLD to keypad, and any other state
            // to GOLD, before the lookup. The key is therefore looked up in its new row.
            setShiftState(shiftState_ == kGoldState ? kCommandGoldState
                          : shiftState_ == kCommandGoldState ? kKeypadState
                                                             : kGoldState);
        }
        FunctionCode code = lookUp(*event);
        if (fresh && host_.teaching() && code != fn::kEndTeach) {
            host_.recordTaught(*event);
        }
        // Prefix codes change the state or the count and the loop reads another key; any other
        // code is returned with the count so far.
        if (act(code, composing) == Step::Done) {
            setShiftState(composing.baseState);
            return Translated{code, composing.result()};
        }
    }
}

void KeyTranslator::countDigit(int digit, Composing& composing) {
    Count& count = composing.count;
    // The first digit replaces the default count, so the digits 1, 2, 3 give 1, 12, 123.
    if (!count.given) {
        count = {digit, true};
        return;
    }
    // Past the limit the count restarts from zero with a bell, so the digit being typed becomes
    // the whole count.
    if (count.value > kCountLimit || count.value < -kCountLimit) {
        count.value = 0;
        host_.bell();
    }
    count.value = count.value * 10 + digit;
}

// Acts on a prefix code; Done when `code` is a function to return.
KeyTranslator::Step KeyTranslator::act(FunctionCode& code, Composing& composing) {
    for (;;) {
        // Codes above the prefix range, or negative, are functions for the caller.
        if (code > fn::kLastPrefix || code < 0) {
            return Step::Done;
        }
        switch (code) {
        case fn::kInvalid:
            setShiftState(composing.baseState);
            // An invalid key drops both the shift state and any count.
            composing.count = Count{};
            host_.showMessage(msg::kInvalidCommand);
            return Step::Continue;
        case fn::kGold: setShiftState(kGoldState); return Step::Continue;
        case fn::kCommandKeys: setShiftState(kCommandKeyState); return Step::Continue;
        case fn::kCommandGold: setShiftState(kCommandGoldState); return Step::Continue;
        case fn::kNop: setShiftState(composing.baseState); return Step::Continue;
        case fn::kKeypadPrefix: setShiftState(kKeypadState); return Step::Continue;
        case fn::kNegate: composing.sign = -composing.sign; return Step::Continue;
        // The typing code becomes whichever of the insert and overstrike functions is current.
        case fn::kTypingFunction: code = typingFunction_; return Step::Done;
        case fn::kGoldFunction:
            // In any other state, a GOLD state included, this changes nothing.
            if (shiftState_ == kKeypadState) setShiftState(kGoldState);
            else if (shiftState_ == kCommandKeyState) setShiftState(kCommandGoldState);
            return Step::Continue;
        case fn::kCommandLine: {
            // While a prompt is being read the command line does not open; the key only drops back
            // to the base state.
            if (host_.readingPrompt()) {
                setShiftState(composing.baseState);
                return Step::Continue;
            }
            const std::optional<CommandLineResult> line = host_.readCommandLine();
            if (!line) {
                setShiftState(composing.baseState);
                return Step::Continue;
            }
            // A count given on the command line replaces the composed one. The line's code is then
            // acted on like a key's, so it may itself be a prefix.
            if (line->count) {
                composing.count = {*line->count, true};
            }
            code = line->code;
            continue;
        }
        case fn::kLiteralCode: {
            const std::optional<KeyEvent> next = readKey();
            if (!next) {
                return Step::Continue;  // the next read reports the end
            }
            // The next key is read through readKey, so teaching records it. Its low byte is acted
            // on again as a code, as recorded key streams write it, so a literal GOLD still
            // shifts.
            code = static_cast<FunctionCode>(next->code & 0xFF);
            continue;
        }
        default:
            // Count digits extend the count; every other code left in the prefix range is read and
            // dropped.
            if (code >= fn::kCountDigit0 && code <= fn::kCountDigit9) {
                countDigit(code - fn::kCountDigit0, composing);
            }
            // 0x05 and 0x16 are ignored.
            return Step::Continue;
        }
    }
}

void KeyTranslator::setModes(Modes modes) {
    // Both fields change together, and the host is always told.
    shiftState_ = modes.shiftState;
    typingFunction_ = modes.typingFunction;
    host_.modeChanged();
}

void KeyTranslator::restoreModes(Modes modes) {
    // This also moves the base of the innermost nextFunction in progress, so that call ends in
    // these modes rather than the state it started in.
    if (composingBase_ != nullptr) *composingBase_ = modes.shiftState;
    setModes(modes);
}

void KeyTranslator::keypadInsert() {
    // Choosing a typing mode by hand ends any counted overstrike.
    overstrikeLeft_ = 0;
    setModes({kKeypadState, fn::kInsertTyped});
}

void KeyTranslator::keypadOverstrike() {
    overstrikeLeft_ = 0;
    setModes({kKeypadState, fn::kOverstrikeTyped});
}

void KeyTranslator::overstrikeFor(Count count) {
    // Remembers whether overstrike began in a command-key state, so characterTyped can return
    // there.
    overstrikeReturnsToCommand_ = shiftState_ >= kCommandKeyState;
    // A count of zero or less overstrikes one character.
    overstrikeLeft_ = count.value > 0 ? count.value : 1;
    setModes({kKeypadState, fn::kOverstrikeTyped});
}

void KeyTranslator::characterTyped() {
    // Counts down only during a counted overstrike: after overstrikeFor(3), the third character
    // typed switches back to insert typing.
    if (overstrikeLeft_ > 0 && --overstrikeLeft_ == 0) {
        if (overstrikeReturnsToCommand_) {
            setModes({kCommandKeyState, fn::kInsertTyped});
        } else {
            setModes({kKeypadState, fn::kInsertTyped});
        }
    }
}

void KeyTranslator::commandMode(bool switchOn) {
    if (switchOn) {
        setShiftState(kCommandKeyState);
    }
}

void KeyTranslator::toggleTyping() {
    // Any typing function other than insert becomes insert.
    typingFunction_ = typingFunction_ == fn::kInsertTyped ? fn::kOverstrikeTyped : fn::kInsertTyped;
    host_.modeChanged();
}

void KeyTranslator::leaveCommandKeys() { setShiftState(kKeypadState); }

void KeyTranslator::enterCommandKeys() { setShiftState(kCommandKeyState); }

void KeyTranslator::repeatPrompt() {
    std::string digits;
    // If the key that opened the prompt was a digit it becomes the first digit, so a '5' shows
    // "Repeat:5".
    if (lastKey_.kind == key_kind::kCharacter && lastKey_.code >= '0' && lastKey_.code <= '9') {
        digits.push_back(static_cast<char>(lastKey_.code));
    }
    for (;;) {
        host_.showPrompt("Repeat:" + digits);
        const std::optional<KeyEvent> key = readKey();
        // End of input ends the prompt but keeps the digits typed so far.
        if (!key) {
            break;
        }
        if (key->kind == key_kind::kCharacter && key->code >= '0' && key->code <= '9') {
            digits.push_back(static_cast<char>(key->code));
        } else if (key->kind == key_kind::kCharacter && key->code == 0x7F) {
            if (!digits.empty()) {
                digits.pop_back();
            }
        } else if (*key == typedKey(kControlU)) {
            digits.clear();  // cancelled: no count
            break;
        } else if (*key == typedKey(kReturn) || *key == namedKey(keys::kEnter)) {
            break;  // only ends the number
        } else {
            pushBack(*key);  // ends the number and runs with it as its count
            break;
        }
    }
    host_.clearPrompt();
    // With no digits, no count is left.
    if (digits.empty()) {
        return;
    }
    Composing composing;
    // The digits go through countDigit, so the same limit and bell apply as for typed count
    // digits. The count is then left for the next nextFunction.
    for (char digit : digits) {
        countDigit(digit - '0', composing);
    }
    pending_ = composing.count;
}

}  // namespace nib
