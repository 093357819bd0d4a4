// Numeric arguments: functions that set the pending count, which the next
// function takes as its count, from the text at the editing location or
// from a key; and arithmetic on a number written in the text.
#include "nib/commands/editing_helpers.h"
#include "nib/commands/programs/number_format.h"
#include "nib/commands/programs/program_functions.h"
#include "nib/commands/programs/program_messages.h"
#include "nib/engine/text_operations.h"

namespace nib {

namespace {

constexpr std::int32_t kForever = 999999999;

void setCount(EditorCommands& c, std::int64_t value) {
    c.keys().setPendingCount({static_cast<std::int32_t>(value), true});
}

// The number written around the editing location: the run of digits of the
// radix that holds it (the location may also be on a "-" just before
// them), with a "-" just before the digits as its sign.
struct NumberInText {
    std::uint16_t start = 0;   // the sign, or the first digit
    std::uint16_t length = 0;  // sign and digits
    bool negative = false;
    std::string_view digits;
};

std::optional<NumberInText> numberAt(const edit::Position& here, int radix) {
    const std::string_view line = here.record->view();
    std::size_t at = here.offset;
    if (at < line.size() && line[at] == '-' && at + 1 < line.size() && digitValue(line[at + 1], radix) >= 0) ++at;
    if (at >= line.size() || digitValue(line[at], radix) < 0) return std::nullopt;
    std::size_t first = at;
    while (first > 0 && digitValue(line[first - 1], radix) >= 0) --first;
    std::size_t end = at;
    while (end < line.size() && digitValue(line[end], radix) >= 0) ++end;
    NumberInText number;
    number.digits = line.substr(first, end - first);
    number.negative = first > 0 && line[first - 1] == '-';
    if (number.negative) --first;
    number.start = static_cast<std::uint16_t>(first);
    number.length = static_cast<std::uint16_t>(end - first);
    return number;
}

// Reads the number at the editing location; nullopt after showing why not.
std::optional<std::pair<NumberInText, std::int32_t>> readNumberHere(EditorCommands& c) {
    const edit::Position here = edit::here();
    const std::optional<NumberInText> number = numberAt(here, c.numbers().radix);
    if (!number) {
        c.view().showMessage(msg::kNotOnNumber);
        return std::nullopt;
    }
    std::int32_t value = 0;
    if (!edit::report(c, parseNumber(number->digits, number->negative, c.numbers().radix, value))) return std::nullopt;
    return std::pair{*number, value};
}

void numericText(EditorCommands& c, Arithmetic op, Count n) {
    const std::optional<std::pair<NumberInText, std::int32_t>> found = readNumberHere(c);
    if (!found) return;
    auto [number, value] = *found;
    if (!edit::report(c, combine(value, op, n.value))) return;
    const edit::Position here = edit::here();
    edit::moveTo(c, {here.record, here.line, number.start});
    edit::report(c, replaceText(number.length, formatNumber(value, c.numbers().radix)));
}

// One key read after showing `promptText` on the prompt line.
std::optional<KeyEvent> askForKey(EditorCommands& c, std::string_view promptText) {
    c.view().showPrompt(promptText);
    std::optional<KeyEvent> key = c.keys().readKey();
    c.view().showPrompt({});
    return key;
}

}  // namespace

void countFromDigits(EditorCommands& c, Count) {
    if (const auto found = readNumberHere(c)) setCount(c, found->second);
}

void countFromCharacter(EditorCommands& c, Count) {
    const edit::Position here = edit::here();
    if (here.atLineEnd()) {
        c.view().showMessage(msg::kNothingThere);
        return;
    }
    setCount(c, static_cast<unsigned char>(here.character()));
}

void countFromTypedKey(EditorCommands& c, Count) {
    const std::optional<KeyEvent> key = askForKey(c, "ASCII code for what character:");
    if (key) setCount(c, key->kind == key_kind::kNamedKey ? keyNumberOf(*key) : key->code);
}

void countLineRest(EditorCommands& c, Count) {
    const edit::Position here = edit::here();
    setCount(c, here.atLineEnd() ? 0 : here.record->length - here.offset);
}

void countCharacterInLine(EditorCommands& c, Count) {
    const std::optional<KeyEvent> key = askForKey(c, "Character to count:");
    if (!key || key->kind != key_kind::kCharacter) return;
    std::int64_t found = 0;
    for (char ch : edit::here().record->view()) found += static_cast<unsigned char>(ch) == key->code ? 1 : 0;
    setCount(c, found);
}

// The length of the word at the cursor when the cursor is at its start,
// else of the next word on the line (0 when there is none).
void countNextWord(EditorCommands& c, Count) {
    const edit::Position here = edit::here();
    const std::string_view line = here.record->view();
    auto cls = [&](std::size_t at) { return edit::wordClass(c.settings(), line[at]); };
    std::size_t at = here.offset;
    if (at > 0 && at < line.size() && cls(at) == edit::WordClass::Word && cls(at - 1) == edit::WordClass::Word) {
        while (at < line.size() && cls(at) == edit::WordClass::Word) ++at;
    }
    while (at < line.size() && cls(at) == edit::WordClass::Separator) ++at;
    std::size_t end = at;
    if (end < line.size() && cls(end) == edit::WordClass::Token) {
        ++end;
    } else {
        while (end < line.size() && cls(end) == edit::WordClass::Word) ++end;
    }
    setCount(c, static_cast<std::int64_t>(end - at));
}

void countColumn(EditorCommands& c, Count) { setCount(c, edit::here().offset + 1); }
void countLine(EditorCommands& c, Count) { setCount(c, edit::here().line); }
void countForever(EditorCommands& c, Count) { setCount(c, kForever); }

void showCount(EditorCommands& c, Count n) { c.view().showText(formatNumber(n.value, c.numbers().radix)); }

void addToNumericText(EditorCommands& c, Count n) { numericText(c, Arithmetic::Add, n); }
void subtractFromNumericText(EditorCommands& c, Count n) { numericText(c, Arithmetic::Subtract, n); }
void multiplyNumericText(EditorCommands& c, Count n) { numericText(c, Arithmetic::Multiply, n); }
void divideNumericText(EditorCommands& c, Count n) { numericText(c, Arithmetic::Divide, n); }

}  // namespace nib
