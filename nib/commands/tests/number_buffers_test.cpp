// Number buffers, numeric arguments and arithmetic on numeric text, run
// through the dispatcher on a buffer with a cursor mark.
#include <gtest/gtest.h>

#include <limits>

#include "nib/commands/programs/number_format.h"
#include "nib/commands/programs/program_messages.h"
#include "nib/commands/tests/editing_harness.h"

namespace nib {
namespace {

// Limits of the 32-bit value range. Rows push values past them to check that overflow reports
// kValueOutOfRange and leaves the stored value as it was.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// One function: its code, its count (given unless `given` is false) and the
// key it reads, if it reads one.
struct Step {
    FunctionCode code;
    // Count 1 unless a row gives another.
    std::int32_t count = 1;
    // Zero means the function reads no key.
    char key = 0;
    // When false, the count is dispatched as not typed. The compare row shows that this makes it
    // compare against 0 instead of the count.
    bool given = true;
};

struct Row {
    const char* name;
    const char* text;  // "|" marks the cursor
    std::vector<Step> steps;
    const char* expected;
    // When empty, the row requires that no message at all was shown.
    std::optional<kov::Status> message;
    // When set, the count left pending in the translator after the last step, for example 1 or 0
    // for a comparison or a fetched register value. When empty, it is not checked.
    std::optional<std::int32_t> pending;
};

void runRow(const Row& row) {
    SCOPED_TRACE(row.name);
    // Each row gets a fresh fixture, so registers, radix and field width set by earlier rows do
    // not carry over.
    testing::EditingFixture f;
    f.load(row.text);
    for (const Step& step : row.steps) {
        // The key is queued before dispatch, because the function reads it while it runs.
        if (step.key != 0) f.host.events.push_back(typedKey(static_cast<std::uint8_t>(step.key)));
        f.commands.dispatch(step.code, {step.count, step.given});
    }
    EXPECT_EQ(f.text(), row.expected);
    if (row.message) {
        EXPECT_EQ(f.view.messages, std::vector<kov::Status>{*row.message});
    } else {
        EXPECT_TRUE(f.view.messages.empty());
    }
    if (row.pending) {
        // ASSERT stops the row here, so the next line never dereferences an empty pendingCount.
        ASSERT_TRUE(f.translator.pendingCount().has_value());
        EXPECT_EQ(f.translator.pendingCount()->value, *row.pending);
    }
}

// Traced examples: -1 in radix 16 is printed as its 32-bit pattern FFFFFFFF. A field width of 45
// is cut to 40, so 7 is right-aligned after 39 blanks. The arithmetic row computes 5+3-1 = 7,
// times 4 is 28, and 28/3 truncates to 9.
TEST(NumberBuffers, RegistersRadixWidthAndComparison) {
    const Row rows[] = {
        {"compare G: buffer 2 holds 7, above 5", "|", {{0x33, 2}, {0x34, 7}, {0xFB, 5, 'G'}}, "|", {}, 1},
        {"compare without a count is against 0", "|", {{0x34, -1}, {0xFB, 1, 'l', false}}, "|", {}, 1},
        {"compare M: at most", "|", {{0x34, 4}, {0xFB, 3, 'M'}}, "|", {}, 0},
        {"an unknown compare operator", "|", {{0xFB, 3, 'Q'}}, "|", msg::kInvalidCompareOperator, {}},
        {"radix 16 inserts 255 as FF", "|", {{0x91, 16}, {0x34, 255}, {0x36, 1, 0, false}}, "FF|", {}, {}},
        {"a negative value in radix 16 is its 32-bit pattern", "|", {{0x91, 16}, {0x34, -1}, {0x36, 1, 0, false}},
         "FFFFFFFF|", {}, {}},
        {"field width 45 is taken as 40", "|", {{0xBC, 45}, {0x34, 7}, {0x36, 1, 0, false}},
         "                                       7|", {}, {}},
        {"field width 0 is taken as 1", "|", {{0xBC, 0}, {0x34, 12}, {0x36, 1, 0, false}}, "12|", {}, {}},
        {"numbers are xx.yy", "|", {{0xC9, 1}, {0x34, 5}, {0x36, 1, 0, false}}, "0.05|", {}, {}},
        {"a register chosen by the count", "|", {{0x33, 3}, {0x34, 9}, {0x33, 1}, {0x35, 3}}, "|", {}, 9},
        {"buffer 11 is no number buffer", "|", {{0x35, 11}}, "|", msg::kInvalidNumberBuffer, {}},
        {"select takes 1..10 only", "|", {{0x33, 0}}, "|", msg::kInvalidNumberBuffer, {}},
        {"radix 72 is refused", "|", {{0x91, 72}}, "|", msg::kInvalidRadix, {}},
        {"arithmetic: (5 + 3 - 1) * 4 / 3", "|", {{0x34, 5}, {0x37, 3}, {0x38, 1}, {0x39, 4}, {0x3A, 3}, {0x35, 1, 0, false}},
         "|", {}, 9},
        {"division by zero changes nothing", "|", {{0x34, 5}, {0x3A, 0}, {0x35, 1, 0, false}}, "|",
         msg::kDivisionByZero, 5},
        {"the smallest number divided by -1", "|", {{0x34, kMin}, {0x3A, -1}, {0x35, 1, 0, false}}, "|",
         msg::kValueOutOfRange, kMin},
        {"an addition past the largest number", "|", {{0x34, kMax}, {0x37, 1}, {0x35, 1, 0, false}}, "|",
         msg::kValueOutOfRange, kMax},
        {"a product past the smallest number", "|", {{0x34, kMin / 2}, {0x39, 3}, {0x35, 1, 0, false}}, "|",
         msg::kValueOutOfRange, kMin / 2},
    };
    for (const Row& row : rows) runRow(row);
}

// Text arithmetic reads the whole number around the cursor, including a sign just before the
// digits, and leaves the cursor at the start of the result. For example, "x 4|1 y" plus 1 becomes
// "x |42 y", and "a -|5" times 3 becomes "a |-15". On division by zero, overflow or no number
// under the cursor, the text is left unchanged and a message is shown.
TEST(NumberBuffers, NumericArgumentsAndArithmeticOnText) {
    const Row rows[] = {
        {"add to the number under the cursor", "x 4|1 y", {{0x83, 1}}, "x |42 y", {}, {}},
        {"subtract below zero", "|3", {{0x82, 5}}, "|-2", {}, {}},
        {"a sign before the digits counts", "a -|5", {{0x85, 3}}, "a |-15", {}, {}},
        {"on the sign itself", "|-8", {{0x84, 2}}, "|-4", {}, {}},
        {"radix 16 text", "|FF", {{0x91, 16}, {0x83, 1}}, "|100", {}, {}},
        {"text division by zero", "|12", {{0x84, 0}}, "|12", msg::kDivisionByZero, {}},
        {"text overflow", "|2147483647", {{0x83, 1}}, "|2147483647", msg::kValueOutOfRange, {}},
        {"not on a number", "a|bc", {{0x83, 1}}, "a|bc", msg::kNotOnNumber, {}},
        {"digits at the cursor as a count", "ab|123", {{0x89, 1}}, "ab|123", {}, 123},
        {"a character code as a count", "|A", {{0x8A, 1}}, "|A", {}, 65},
        {"the rest of the line as a count", "ab|cde", {{0x88, 1}}, "ab|cde", {}, 3},
        {"occurrences of a character", "a|bab", {{0x98, 1, 'a'}}, "a|bab", {}, 2},
        {"the next word's length", "ab| cdef gh", {{0xE4, 1}}, "ab| cdef gh", {}, 4},
        {"the column", "abc|d", {{0x95, 1}}, "abc|d", {}, 4},
        {"the line", "a\nb|", {{0x96, 1}}, "a\nb|", {}, 2},
        {"run repeatedly", "|", {{0x97, 1}}, "|", {}, 999999999},
    };
    for (const Row& row : rows) runRow(row);
}

// A round trip through formatNumber and parseNumber. The sign is passed to parseNumber as a flag,
// separate from the digits, so kMin's magnitude 2147483648 must parse when the negative flag is
// set. Radix 71's digit for 70 is "}", so 71 is written "10".
TEST(NumberFormat, DigitsInEveryRadix) {
    struct Case {
        std::int32_t value;
        int radix;
        const char* text;
    };
    const Case cases[] = {
        {0, 10, "0"},       {-42, 10, "-42"},    {kMin, 10, "-2147483648"}, {5, 2, "101"},
        {-1, 2, "11111111111111111111111111111111"}, {70, 71, "}"}, {71, 71, "10"}, {35, 36, "Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(c.value, c.radix), c.text) << c.value << " in radix " << c.radix;
        std::int32_t back = 0;
        const bool negative = c.text[0] == '-';
        EXPECT_EQ(parseNumber(std::string_view(c.text).substr(negative ? 1 : 0), negative, c.radix, back), kov::kSuccess);
        EXPECT_EQ(back, c.value) << c.text;
    }
}

}  // namespace
}  // namespace nib
