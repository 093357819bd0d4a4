/*
 * Parses one key definition line and applies it, either to the key map or to a program buffer.
 * tokenise splits the line into words, and parseItem reads each side's key specification into an
 * Item. define checks the left side, then takes one of two paths. If the right side comes down to
 * one function, storeBinding binds that code. Otherwise the key gets a numbered long-definition
 * code, and recordItem turns the right side into a recorded key stream for the ProgramRecorder.
 * KeyDefinitions keeps the count of long definitions, and that count picks both the code and the
 * program letter.
 */
#include "nib/commands/key_definition.h"

#include <optional>
#include <vector>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/key_names.h"
#include "nib/commands/recorded_keys.h"

namespace nib {

namespace {

// One word of the line: `upper` is what the name tables are matched against, and `end` lets TYPED
// take the raw text that follows it.
struct Token {
    std::string_view spelling;  // as typed
    std::string upper;
    std::size_t end = 0;  // offset in the text just past the token
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only ASCII a..z change, so names match in any case, and bytes above 0x7F pass through untouched.
char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

// Blanks and tabs separate tokens; "=" ends a token and is one of its own.
std::vector<Token> tokenise(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        // An "=" is always a token of length one, so "PF2=DELW" gives PF2, =, DELW with no blanks
        // needed.
        std::size_t end = i + 1;
        if (text[i] != '=') {
            while (end < text.size() && !isBlank(text[end]) && text[end] != '=') {
                ++end;
            }
        }
        Token token{text.substr(i, end - i), {}, end};
        for (char c : token.spelling) {
            token.upper += upperCase(c);
        }
        tokens.push_back(std::move(token));
        i = end;
    }
    return tokens;
}

// The state word that may follow GOLD or NOGOLD in an item; parseItem refuses TYPED on the left
// side.
enum class StateWord { None, Insert, Overstrike, Command, Typed };

// One key specification: modifiers and a key or a function.
struct Item {
    bool gold = false;
    StateWord state = StateWord::None;
    bool isFunction = false;
    std::uint16_t key = 0;     // key number, when not a function
    std::uint8_t function = 0; // function code, when a function
    std::size_t typedFrom = 0; // for TYPED: where the command text starts
};

// True at the end of the tokens or at "=", the two places where one side of a definition stops.
bool endsSide(const std::vector<Token>& tokens, std::size_t pos) {
    return pos >= tokens.size() || tokens[pos].upper == "=";
}

// Parses the item at `pos` and moves past it; 0 or a message code.
std::uint32_t parseItem(const std::vector<Token>& tokens, std::size_t& pos, bool leftSide, Item& item) {
    item = Item{};
    if (pos < tokens.size() && (tokens[pos].upper == "GOLD" || tokens[pos].upper == "NOGOLD")) {
        if (tokens[pos].upper == "GOLD" && endsSide(tokens, pos + 1)) {
            // GOLD alone at the end of a side is the GOLD function itself.
            item.isFunction = true;
            item.function = fn::kGoldFunction;
            ++pos;
            return 0;
        }
        // NOGOLD only consumes its token and leaves gold false, the same as no modifier; NOGOLD
        // alone at the end of a side is a bad key spec.
        item.gold = tokens[pos].upper == "GOLD";
        ++pos;
    }
    if (pos < tokens.size()) {
        const std::string& word = tokens[pos].upper;
        const StateWord state = word == "INS"   ? StateWord::Insert
                                : word == "OVS" ? StateWord::Overstrike
                                : word == "CMD" ? StateWord::Command
                                : word == "TYPED" ? StateWord::Typed
                                                  : StateWord::None;
        if (state != StateWord::None) {
            item.state = state;
            // For TYPED, the command text starts just past this word, at its end offset in the raw
            // line.
            item.typedFrom = tokens[pos].end;
            ++pos;
        }
    }
    if (item.state == StateWord::Typed) {
        if (leftSide) {
            return msg::kKeydefBadKeyspec;
        }
        // Every later token, "=" included, belongs to the typed command, so nothing else on the
        // line is parsed.
        pos = tokens.size();  // the rest of the line is the command
        return 0;
    }
    if (endsSide(tokens, pos)) {
        return msg::kKeydefBadKeyspec;
    }
    const Token& token = tokens[pos++];
    // A one-character token is that character in its typed case ("a" is 0x61, "A" is 0x41), so
    // single letters never reach the name tables.
    if (token.spelling.size() == 1) {
        const auto character = static_cast<unsigned char>(token.spelling[0]);
        // A key on the left needs a slot in the key map, which typed
        // characters have only below 0x80. On the right a character is
        // typed, and the highest ones are refused as markers.
        if ((leftSide && character >= 0x80) || character >= 0xBF) {
            return msg::kInvalidKeyCharacter;
        }
        item.key = character;
        return 0;
    }
    // Key names are tried before function names, so a word found in both tables, such as SELECT or
    // FIND, names the key; define then takes that key's function from the key map.
    if (std::optional<std::uint16_t> key = keyNamed(token.upper)) {
        item.key = *key;
        return 0;
    }
    if (std::optional<std::uint8_t> code = functionNamed(token.upper)) {
        item.isFunction = true;
        item.function = *code;
        return 0;
    }
    return msg::kKeydefBadKeyspec;
}

int stateOf(const Item& item) {
    // The row a right-side key is looked up in: the command-key row for CMD, the keypad row
    // otherwise (INS and OVS included), plus one for GOLD.
    const int base = item.state == StateWord::Command ? kCommandKeyState : kKeypadState;
    return base + (item.gold ? 1 : 0);
}

void storeBinding(KeyMap& map, const Item& left, FunctionCode code) {
    // -1 marks an unused row. With no state word the binding goes to both the keypad and the
    // command-key row of the chosen GOLD level; INS and OVS bind only the keypad row, CMD only the
    // command-key row.
    int rows[2] = {-1, -1};
    switch (left.state) {
    case StateWord::None:
        rows[0] = left.gold ? kGoldState : kKeypadState;
        rows[1] = left.gold ? kCommandGoldState : kCommandKeyState;
        break;
    case StateWord::Insert:
    case StateWord::Overstrike: rows[0] = left.gold ? kGoldState : kKeypadState; break;
    case StateWord::Command: rows[0] = left.gold ? kCommandGoldState : kCommandKeyState; break;
    case StateWord::Typed: return;
    }
    const int slot = keySlot(left.key);
    for (int row : rows) {
        if (row < 0) continue;
        map.bind(row, slot, code);
        // An upper-case letter also takes the slot 0x20 above it, so "A = DELW" binds both A and
        // a; a lower-case left key binds only itself.
        if (left.key >= 'A' && left.key <= 'Z') {
            map.bind(row, slot + 0x20, code);
        }
    }
}

void recordItem(std::string& stream, const Item& item, std::string_view text) {
    if (item.state == StateWord::Typed) {
        // A TYPED item replays as the DO key, then each character of the command text with leading
        // blanks skipped, then 0x0D.
        appendRecordedKey(stream, namedKey(keys::kDo));
        std::size_t from = item.typedFrom;
        while (from < text.size() && isBlank(text[from])) ++from;
        for (char c : text.substr(from)) {
            appendRecordedKey(stream, typedKey(static_cast<std::uint8_t>(c)));
        }
        appendRecordedKey(stream, typedKey(0x0D));
        return;
    }
    // A state word becomes an internal state key before the key, with GOLD or CMD choosing the
    // command-key state; when the item is a function the state word is dropped.
    if (item.state != StateWord::None && !item.isFunction) {
        const std::uint16_t stateKey = item.state == StateWord::Command || item.gold ? keys::kCommandState
                                       : item.state == StateWord::Insert           ? keys::kInsertState
                                                                                    : keys::kOverstrikeState;
        appendRecordedKey(stream, namedKey(stateKey));
    }
    // GOLD is written as the internal literal key followed by the GOLD function's code as a typed
    // byte; a function is written the same way with its own code.
    if (item.gold) {
        appendRecordedKey(stream, namedKey(keys::kLiteralCode));
        appendRecordedKey(stream, typedKey(static_cast<std::uint8_t>(fn::kGoldFunction)));
    }
    if (item.isFunction) {
        appendRecordedKey(stream, namedKey(keys::kLiteralCode));
        appendRecordedKey(stream, typedKey(item.function));
    } else {
        // Key numbers below 0x100 are typed characters; named keys keep their number.
        appendRecordedKey(stream, item.key < 0x100 ? typedKey(static_cast<std::uint8_t>(item.key))
                                                   : namedKey(item.key));
    }
}

}  // namespace

std::uint32_t KeyDefinitions::define(std::string_view text, bool isProgram, bool teaching,
                                     ProgramRecorder& programs) {
    const std::vector<Token> tokens = tokenise(text);
    std::size_t pos = 0;
    Item left;
    if (std::uint32_t status = parseItem(tokens, pos, true, left)) {
        return status;
    }
    if (left.isFunction) {
        return msg::kFunctionNameOnLeft;
    }
    // The left side must be exactly one item followed by "=", so "PF2 DELW" fails here.
    if (pos >= tokens.size() || tokens[pos].upper != "=") {
        return msg::kKeydefNoEquals;
    }
    ++pos;
    // DEFINE PROGRAM names its program by the left key, so that key must be a letter of either
    // case.
    const bool letter = (left.key >= 'A' && left.key <= 'Z') || (left.key >= 'a' && left.key <= 'z');
    if (isProgram && !letter) {
        return msg::kKeydefBadKeyspec;
    }

    // The right side, item by item, up to the first that does not parse.
    std::vector<Item> items;
    // The first right-side item that fails stops the parse; the items before it are still defined,
    // and the failure code is returned after they are recorded.
    std::uint32_t failure = 0;
    while (pos < tokens.size()) {
        Item item;
        if ((failure = parseItem(tokens, pos, false, item)) != 0) {
            break;
        }
        items.push_back(item);
    }
    if (failure != 0 && items.empty()) {
        return failure;
    }

    // A short definition: not a program, fully parsed, one non-TYPED item. A function binds its
    // code directly. A key with a slot copies its current code in the item's shift state, so "KP1
    // = PF2" takes PF2's binding now, and a later change to PF2 does not follow.
    if (!isProgram && failure == 0 && items.size() == 1 && items[0].state != StateWord::Typed) {
        const Item& item = items[0];
        FunctionCode code = fn::kTypingFunction;
        if (item.isFunction) {
            code = item.function;
        } else if (const int slot = keySlot(item.key); slot >= 0) {
            code = keyMap_.code(stateOf(item), slot);
        }
        // A key that only types, or has no slot, still holds the typing code, so it falls through
        // and is recorded as a keystroke.
        if (code != fn::kTypingFunction) {
            storeBinding(keyMap_, left, code);
            return 0;
        }
    }

    // Long definitions need a program buffer and are refused while teaching; the short ones above
    // are not.
    if (teaching) {
        return msg::kLongKeydefWhileTeaching;
    }
    char program = 0;
    if (isProgram) {
        program = upperCase(static_cast<char>(left.key));
    } else {
        // The nth long definition binds code 0x103 + n and records into program 'a' + n - 1, so
        // the first gets 0x104 and 'a' and the 26th gets 0x11D and 'z'.
        if (++longDefinitions_ > kMaxLongDefinitions) {
            return msg::kTooManyLongKeydefs;
        }
        storeBinding(keyMap_, left, static_cast<FunctionCode>(0x103 + longDefinitions_));
        program = static_cast<char>('a' + longDefinitions_ - 1);
    }
    std::string stream;
    for (const Item& item : items) {
        recordItem(stream, item, text);
    }
    // The recorder replaces the program's old text with the stream of every item that parsed.
    programs.recordProgram(program, stream);
    return failure;
}

}  // namespace nib
