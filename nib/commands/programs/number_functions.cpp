// The number buffers: selecting one, setting it and doing arithmetic on it
// with the count, handing it on as a count, inserting and showing it,
// comparing it, and the radix and field width numbers are written with.
#include <algorithm>

#include "nib/commands/editing_helpers.h"
#include "nib/commands/programs/number_format.h"
#include "nib/commands/programs/program_functions.h"
#include "nib/commands/programs/program_messages.h"

namespace nib {

namespace {


// Number buffer n for a count n (0..10), else the selected one; null with
// "Invalid number buffer" for a count out of range.
std::int32_t* chosenRegister(EditorCommands& c, Count n) {
    NumberBuffers& numbers = c.numbers();
    if (!n.given) return &numbers.current();
    if (n.value < 0 || n.value >= NumberBuffers::kCount) {
        c.view().showMessage(msg::kInvalidNumberBuffer);
        return nullptr;
    }
    return &numbers.registers[static_cast<std::size_t>(n.value)];
}

void arithmetic(EditorCommands& c, Arithmetic op, Count n) {
    edit::report(c, combine(c.numbers().current(), op, n.value));
}

// Whether the register compares with v as the operator key says; nullopt
// for a key that is no operator.
std::optional<bool> compared(unsigned char op, std::int32_t value, std::int32_t v) {
    switch (op) {
        case '#': case 'N': return value != v;
        case '<': case 'L': return value < v;
        case '=': case 'E': return value == v;
        case '>': case 'G': return value > v;
        case 'H': return value >= v;
        case 'M': return value <= v;
        default: return std::nullopt;
    }
}

}  // namespace

void selectNumberBuffer(EditorCommands& c, Count n) {
    const std::optional<std::int64_t> number =
        edit::countOrTypedNumber(c, n, "Number buffer (1-10):", edit::TypedNumberEnd::BlanksOnly);
    if (!number) return;
    if (*number < 1 || *number >= NumberBuffers::kCount) {
        c.view().showMessage(msg::kInvalidNumberBuffer);
        return;
    }
    c.numbers().selected = static_cast<int>(*number);
}

void setNumberBuffer(EditorCommands& c, Count n) { c.numbers().current() = n.value; }
void addToNumberBuffer(EditorCommands& c, Count n) { arithmetic(c, Arithmetic::Add, n); }
void subtractFromNumberBuffer(EditorCommands& c, Count n) { arithmetic(c, Arithmetic::Subtract, n); }
void multiplyNumberBuffer(EditorCommands& c, Count n) { arithmetic(c, Arithmetic::Multiply, n); }
void divideNumberBuffer(EditorCommands& c, Count n) { arithmetic(c, Arithmetic::Divide, n); }

void numberBufferToCount(EditorCommands& c, Count n) {
    if (const std::int32_t* value = chosenRegister(c, n)) c.keys().setPendingCount({*value, true});
}

void insertNumberBuffer(EditorCommands& c, Count n) {
    const std::int32_t* value = chosenRegister(c, n);
    if (value == nullptr) return;
    const NumberBuffers& numbers = c.numbers();
    const std::string text =
        formatField(*value, numbers.radix, numbers.fieldWidth, c.switches().on(kDecimalNumbers));
    for (char ch : text) edit::insertCharacter(c, ch, 1);
}

void showNumberBuffer(EditorCommands& c, Count n) {
    if (const std::int32_t* value = chosenRegister(c, n)) c.view().showText(formatNumber(*value, c.numbers().radix));
}

void compareNumberBuffer(EditorCommands& c, Count n) {
    const std::optional<KeyEvent> key = c.keys().readKey();
    if (!key) return;
    unsigned char op = key->kind == key_kind::kCharacter ? static_cast<unsigned char>(key->code) : 0;
    if (op >= 'a' && op <= 'z') op = static_cast<unsigned char>(op - 0x20);
    const std::optional<bool> result = compared(op, c.numbers().current(), n.given ? n.value : 0);
    if (!result) {
        c.view().showMessage(msg::kInvalidCompareOperator);
        return;
    }
    c.keys().setPendingCount({*result ? 1 : 0, true});
}

void setRadix(EditorCommands& c, Count n) {
    const std::optional<std::int64_t> radix =
        edit::countOrTypedNumber(c, n, "Radix:", edit::TypedNumberEnd::BlanksOnly);
    if (!radix) return;
    if (*radix < kMinRadix || *radix > kMaxRadix) {
        c.view().showMessage(msg::kInvalidRadix);
        return;
    }
    c.numbers().radix = static_cast<int>(*radix);
}

void setFieldWidth(EditorCommands& c, Count n) {
    const std::optional<std::int64_t> width =
        edit::countOrTypedNumber(c, n, "Field width:", edit::TypedNumberEnd::BlanksOnly);
    if (!width || *width == edit::kNotANumber) return;
    c.numbers().fieldWidth = static_cast<int>(std::clamp<std::int64_t>(*width, 1, kMaxFieldWidth));
}

}  // namespace nib
