/*
 * Tests the value converters the parser relies on, each called on its own: convertNumber,
 * splitList, singleText, factorFilenames and hasFactoringGroup. Each test runs a table of inputs
 * through one function and compares the result. std::nullopt marks a number that fails to convert.
 * Factoring cases compare both the status and the values stored, including those stored before an
 * error.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kovdir/cli/number_value.h"
#include "kovdir/cli/parse_status.h"
#include "kovdir/cli/text_values.h"

namespace kov::cli {
namespace {

using Texts = std::vector<std::string>;

struct NumberCase {
    std::string_view text;
    std::optional<std::int32_t> value;
};

TEST(NumberValue, RadixSignAndStop) {
    // "0B102" reads binary "10" and stops at "2", giving 2. "0x-10" takes its sign after the
    // prefix, giving -16. "4294967295" wraps to -1 in 32 bits, and a leading blank is not skipped.
    const NumberCase cases[] = {
        {"80", 80},
        {"0x50", 80},
        {"0X5f", 95},
        {"0o17", 15},
        {"0b101", 5},
        {"0B102", 2},        // stops at the first non-digit of the radix
        {"120AB", 120},
        {"-12", -12},
        {"+7", 7},
        {"0x-10", -16},      // the sign comes after the prefix
        {"0", 0},
        {"4294967295", -1},  // 32-bit accumulation wraps
        {"4294967296", 0},
        {"-2147483648", INT32_MIN},
        {"X", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},   // a prefix needs digits
        {"0xG", std::nullopt},
        {" 5", std::nullopt},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(convertNumber(c.text), c.value) << c.text;
}

TEST(NumberValue, ReadsAtMostOneHundredCharacters) {
    // 99 zeros plus "7" is 100 characters, so the 7 is read and the result is 7. With one more
    // zero the 7 falls past the limit, leaving 0.
    const std::string zeros(kMaxNumberLength - 1, '0');
    EXPECT_EQ(convertNumber(zeros + "7"), 7);
    EXPECT_EQ(convertNumber(zeros + "07"), 0);  // the 7 is the 101st character
    EXPECT_EQ(convertNumber(std::string(kMaxNumberLength, '+') + "5"), std::nullopt);
}

struct ListCase {
    std::string_view value;
    Texts items;
};

TEST(ListValue, ItemsQuotesAndBlanks) {
    // Unquoted items lose surrounding blanks and tabs, and quoted items keep them. Single and
    // double quotes both hide commas.
    const ListCase cases[] = {
        {"NAME,SIZE=D", {"NAME", "SIZE=D"}},
        {"(A.OBJ,B.EXE)", {"A.OBJ", "B.EXE"}},
        {" A , B\t,C ", {"A", "B", "C"}},
        {"\"A B\",'C,D'", {"A B", "C,D"}},
        {"\" padded \"", {" padded "}},  // blanks inside quotes stay
        {"A,,B,", {"A", "B"}},           // empty items carry nothing
        {"A)B,C", {"A"}},                // the list ends at ")"
        {"\"unclosed, still", {"unclosed, still"}},
        {"", {}},
    };
    for (const ListCase& c : cases) EXPECT_EQ(splitList(c.value), c.items) << c.value;
}

TEST(SingleText, DropsSurroundingDoubleQuotes) {
    EXPECT_EQ(singleText("\"a b\""), "a b");
    EXPECT_EQ(singleText("\"a"), "a");
    EXPECT_EQ(singleText("'a'"), "'a'");
    EXPECT_EQ(singleText("\""), "");
}

struct FactoringCase {
    std::string_view value;
    Status status;
    Texts values;
};

TEST(FilenameFactoring, Alternatives) {
    // Only the first group in an item is expanded: "S(1,2).(C,H)" yields S1.(C,H) and S2.(C,H). In
    // "X,A(B,C" the item X is stored before the error is found.
    const FactoringCase cases[] = {
        {"*.(C,H)", kSuccess, {"*.C", "*.H"}},
        {"(A,B)X.LIS", kSuccess, {"AX.LIS", "BX.LIS"}},
        {"A.OBJ,S(1,2).(C,H)", kSuccess, {"A.OBJ", "S1.(C,H)", "S2.(C,H)"}},  // one group per item
        {"*.(OBJ, EXE) , X.LIS", kSuccess, {"*.OBJ", "*.EXE", "X.LIS"}},
        {"*.(C,)", kSuccess, {"*.C", "*."}},
        {"A)B", kSuccess, {"A)B"}},
        {"A(B", kUnmatchedParenthesis, {}},
        {"X,A(B,C", kUnmatchedParenthesis, {"X"}},
    };
    for (const FactoringCase& c : cases) {
        Texts values;
        EXPECT_EQ(factorFilenames(c.value, values), c.status) << c.value;
        EXPECT_EQ(values, c.values) << c.value;
    }
}

TEST(FilenameFactoring, Limits) {
    const std::string affix(kMaxFactoringAffix, 'P');
    Texts values;
    // Up to kMaxFactoringAffix characters are allowed on each side of a group. One more, before or
    // after, overflows.
    EXPECT_EQ(factorFilenames(affix + "(A)" + affix, values), kSuccess);
    EXPECT_EQ(factorFilenames("P" + affix + "(A)", values), kFactoringOverflow);
    EXPECT_EQ(factorFilenames("(A)S" + affix, values), kFactoringOverflow);

    // Eight values of 500 bytes plus terminators fill 4008 bytes; a ninth
    // would pass the 4096-byte buffer.
    const std::string prefix(499, 'P');
    values.clear();
    EXPECT_EQ(factorFilenames(prefix + "(1,2,3,4,5,6,7,8)", values), kSuccess);
    EXPECT_EQ(values.size(), 8u);
    values.clear();
    // On overflow the eight values already produced stay in the vector.
    EXPECT_EQ(factorFilenames(prefix + "(1,2,3,4,5,6,7,8,9)", values), kFactoringOverflow);
    EXPECT_EQ(values.size(), 8u);
}

TEST(FilenameFactoring, GroupDetectionPassesQuotes) {
    EXPECT_TRUE(hasFactoringGroup("*.(C,H)"));
    // A parenthesis inside quotes does not count as a group.
    EXPECT_FALSE(hasFactoringGroup("\"A(B\",C"));
    EXPECT_FALSE(hasFactoringGroup("A,B"));
}

}  // namespace
}  // namespace kov::cli
