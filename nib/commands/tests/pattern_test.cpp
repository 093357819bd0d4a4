/*
 * Tests the search pattern language. compilePattern fills a Pattern, which stays empty on error.
 * PatternMatcher tries one start position per matchAt call over a PatternText and answers Match,
 * NoMatch or TooComplex. The helper here moves the start through the text itself. The file also
 * checks the literal text that must appear on a match's first line (requiredOnStartLine), the
 * case-folding search that finds it (findText), and the compile error codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "nib/commands/search/literal_text.h"
#include "nib/commands/search/pattern.h"
#include "nib/commands/search/pattern_matcher.h"
#include "nib/commands/tests/lines_text.h"

namespace nib::search {
namespace {

using testing::LinesText;

// The first match found by trying every start in text order, as flat
// offsets [start, end); {-1, -1} when there is none.
struct Found {
    // Offsets are counted across the whole text, with each line end counting one character. cursor
    // stays -1 when the match sets no cursor.
    long start = -1;
    long end = -1;
    long cursor = -1;
    bool operator==(const Found&) const = default;
};

// exact goes to the matcher. When false, letters match either case.
Found firstMatch(std::string_view patternText, std::string_view text, bool exact = false) {
    Pattern pattern;
    // A compile failure is recorded, but the search still runs.
    EXPECT_EQ(compilePattern(patternText, pattern), kov::kSuccess) << patternText;
    LinesText lines(text);
    PatternMatcher matcher(pattern, lines, exact);
    TextPoint at = lines.point(0, 0);
    for (;;) {
        MatchResult result;
        const MatchOutcome outcome = matcher.matchAt(at, result);
        // TooComplex at any start fails the test instead of being treated as no match.
        EXPECT_NE(outcome, MatchOutcome::TooComplex) << patternText;
        if (outcome == MatchOutcome::Match) {
            // Converting to whole-text offsets lets a match that crosses lines be written as one
            // range. For example, "c$d" in "abc\nde" gives {2, 5}.
            return {static_cast<long>(lines.flat(result.start)), static_cast<long>(lines.flat(result.end)),
                    result.cursor ? static_cast<long>(lines.flat(*result.cursor)) : -1};
        }
        // advance also stops on each line's end position, so a match starting at a line end is
        // tried. Running off the last line returns Found{}, which is all -1.
        if (!lines.advance(at)) return {};
    }
}

struct MatchCase {
    const char* what;
    const char* pattern;
    std::string text;
    Found found;
    bool exact = false;
};

TEST(PatternMatch, Cases) {
    // A text 0xB4 byte counts as a line end for ^ and $ but is not matched by ".". The cases below
    // check both.
    const std::string withB4 = std::string("x") + static_cast<char>(0xB4) + "y";
    // Repeats take as little as they can. "a+" in "aaa" gives {0,1}, and a trailing "b*" takes
    // none. An alternative is kept once chosen: "(a|ab)c" on "abc" keeps "a", then "c" fails
    // against "b", so there is no match anywhere.
    const MatchCase cases[] = {
        {"a*b takes the whole of aaab", "a*b", "aaab", {0, 4}},
        {"a*b takes the single b", "a*b", "b", {0, 1}},
        {"a+ is shortest first", "a+", "aaa", {0, 1}},
        {"a repeat ending the pattern takes its minimum", "ab*", "abbb", {0, 1}},
        {"[~0-9] skips a digit", "[~0-9]", "5x", {1, 2}},
        {"[^0-9] is the same", "[^0-9]", "55x", {2, 3}},
        {"the group keeps its single a", "(a+)b", "aab", {1, 3}},
        {"an alternative is chosen once", "(a|ab)c", "abc", {}},
        {"the other alternative when the first fails", "(x|ab)c", "abc", {0, 3}},
        {"case folded by default", "abc", "xABC", {1, 4}},
        {"Search exact keeps case", "abc", "xABC", {}, true},
        {"sets fold case too", "[a-c]+d", "BD", {0, 2}},
        {"a text 0xB4 is a line end for ^", "x^y", withB4, {0, 3}},
        {"and for $", "x$y", withB4, {0, 3}},
        {"but not for .", "x.y", withB4, {}},
        {"line ends join lines", "c$d", "abc\nde", {2, 5}},
        {"# is a blank", "a#b", "a b", {0, 3}},
        {"# is a line end", "a#b", "a\nb", {0, 3}},
        {"%X crosses a line end", "a%Xb", "a\nb", {0, 3}},
        {". does not", "a.b", "a\nb", {}},
        {"marks bound the target", "a<b>c", "abc", {1, 2}},
        {"@ places the cursor", "ab@c", "abc", {0, 3, 2}},
        {"& needs both at one place", "%A&[~a]", "ab", {1, 2}},
        {"a negated string takes one character", "~'ab'c", "abac", {2, 4}},
        {"a quoted string keeps meaning characters", "\"a*\"", "aa*", {1, 3}},
        {"backslash makes a character literal", "\\*", "a*", {1, 2}},
        {"{n,m} is shortest first too", "a{2,3}b", "aaaab", {1, 5}},
        {"{n} is exact", "a{2}", "aaa", {0, 2}},
        {"a repeated group", "(ab)*c", "ababc", {0, 5}},
        {"a balanced group", "%(", "x(a(b)c)d", {1, 8}},
        {"a balanced group runs across lines", "%{", "{a\n}", {0, 4}},
        {"an unbalanced group does not match", "%(", "(a(b)", {2, 5}},
        {"classes do not fold case", "%U", "aB", {1, 2}},
        {"%d is %D", "%d+x", "12x", {0, 3}},
        {"%H is upper-case hexadecimal", "%H", "gaF", {2, 3}},
        {"%W takes a tab", "a%Wb", "a\tb", {0, 3}},
        {"%C is a control character", "%C", std::string("ab\x01", 3), {2, 3}},
        {"%C is not a tab", "%C", "a\tb", {}},
        {"%Q is a double quote", "%Q", "a\"", {1, 2}},
        {"%P is not a control character", "%P", "\x01" "a", {1, 2}},
        {"| binds looser than &", "a&b|c", "c", {0, 1}},
        {"an empty match at the start", "x*", "abc", {0, 0}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(firstMatch(c.pattern, c.text, c.exact), c.found);
    }
}

// At offset 0 the group keeps one "a", and "b" then fails against the second "a". From offset 1
// the same pattern matches "ab".
TEST(PatternMatch, StartsInOrder) {
    // (a+)b fails at the start of aab: the group keeps one a.
    Pattern pattern;
    ASSERT_EQ(compilePattern("(a+)b", pattern), kov::kSuccess);
    LinesText text("aab");
    PatternMatcher matcher(pattern, text, false);
    MatchResult result;
    EXPECT_EQ(matcher.matchAt(text.point(0, 0), result), MatchOutcome::NoMatch);
    EXPECT_EQ(matcher.matchAt(text.point(0, 1), result), MatchOutcome::Match);
}

// The line has no "c", so every start, including the one at the line end, must end in NoMatch. One
// start in three is a "b". Once the last character becomes "c", the group repeats over the whole
// line, giving {0, 32762}.
TEST(PatternMatch, LongLineAgainstBacktrackingPattern) {
    // A line of the longest length a record holds: every start of (a|b)*c
    // repeats the group to the line's end. The matcher neither recurses
    // per character nor tries every start from scratch.
    std::string line;
    for (int i = 0; i < 32762; ++i) line += (i % 3 == 0) ? 'b' : 'a';
    for (const char* patternText : {"(a|b)*c", "(a*)*c", "%A*%A*c"}) {
        SCOPED_TRACE(patternText);
        Pattern pattern;
        ASSERT_EQ(compilePattern(patternText, pattern), kov::kSuccess);
        LinesText text(line);
        PatternMatcher matcher(pattern, text, false);
        TextPoint at = text.point(0, 0);
        MatchResult result;
        do {
            ASSERT_EQ(matcher.matchAt(at, result), MatchOutcome::NoMatch) << at.offset;
        } while (text.advance(at));
    }
    line.back() = 'c';
    EXPECT_EQ(firstMatch("(a|b)*c", line), (Found{0, 32762}));
}

TEST(PatternMatch, TooComplexIsReportedNotHung) {
    // Bounded repeats are not remembered (their count matters), so three
    // of them in a row take cubic time; the step bound ends the attempt.
    Pattern pattern;
    // With 2000 "a"s and no "b", each split of the run among the three repeats is tried. The
    // matcher's step bound returns TooComplex before the search finishes.
    ASSERT_EQ(compilePattern("a{0,60000}a{0,60000}a{0,60000}b", pattern), kov::kSuccess);
    LinesText text(std::string(2000, 'a'));
    PatternMatcher matcher(pattern, text, false);
    MatchResult result;
    EXPECT_EQ(matcher.matchAt(text.point(0, 0), result), MatchOutcome::TooComplex);
}

struct ErrorCase {
    const char* what;
    std::string pattern;
    // Non-zero values are pattern_error codes. The test expects the status patternError(error) for
    // them.
    std::uint16_t error;  // 0: compiles
};

// The text a search looks for before the matcher runs: the longest literal
// run every match holds on its first line, and none where an element before
// it may cross a line or an alternative comes first.
TEST(PatternRequiredText, LongestLiteralBeforeAnythingThatCrossesALine) {
    const struct {
        const char* pattern;
        const char* required;
    } cases[] = {
        {"abc", "abc"},
        {"%D{5} ne+dle", "edle"},  // the last e of e+ stands before dle
        {"a*b", "b"},
        {"[0-9]+kg", "kg"},
        {".foo", "foo"},
        {"a<b>c@d", "abcd"},       // marks take no character
        {"x$y", "x"},              // a line end may follow x
        {"a#b", "a"},
        {"%Xfoo", ""},
        {"(a|b)c", ""},
        {"~'ab'c", ""},
        {"x*", ""},
        {"%(", ""},
    };
    for (const auto& c : cases) {
        Pattern pattern;
        ASSERT_EQ(compilePattern(c.pattern, pattern), kov::kSuccess) << c.pattern;
        EXPECT_EQ(requiredOnStartLine(pattern), c.required) << c.pattern;
    }
}

// findText returns the index of the first match at or after from, or npos. An empty needle is
// found at from itself, so ("x", "", 1) gives 1. Searching "12x1" from 1 skips the "1" at 0 and
// finds 3.
TEST(PatternRequiredText, FindingTextFoldsCaseUnlessExact) {
    constexpr std::size_t npos = std::string_view::npos;
    const struct {
        const char* text;
        const char* needle;
        std::size_t from;
        bool exact;
        std::size_t found;
    } cases[] = {
        {"xABC", "abc", 0, false, 1},
        {"xABC", "abc", 0, true, npos},
        {"abcabc", "ABC", 1, false, 3},
        {"aBcAbC", "abc", 0, false, 0},
        {"ab", "abc", 0, false, npos},
        {"abc", "c", 3, false, npos},
        {"12x1", "1", 1, false, 3},
        {"x", "", 1, false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findText(c.text, c.needle, c.from, c.exact), c.found) << c.text << " " << c.needle << " " << c.from;
    }
}

// The rows mark the size limits in pairs. A literal may hold 100 characters but not 101. A set may
// hold 128 characters but not 129. Parentheses may nest 64 deep but not 65, which fails as
// kSyntax. A repeat count of 65535 is refused.
TEST(PatternCompile, Errors) {
    const ErrorCase cases[] = {
        {"a literal of 100 characters", "\"" + std::string(100, 'x') + "\"", 0},
        {"a literal of 101 characters", "\"" + std::string(101, 'x') + "\"", pattern_error::kLiteralTooLong},
        {"text left over", "a)", pattern_error::kSyntax},
        {"two repeat suffixes", "a**", pattern_error::kSyntax},
        {"~ without an element", "a~", pattern_error::kSyntax},
        {"~ before a repeat", "~*", pattern_error::kSyntax},
        {"an empty alternative", "a|", pattern_error::kSyntax},
        {"< inside parentheses", "(<a)", pattern_error::kSyntax},
        {"@ inside parentheses is allowed", "(a@b)", 0},
        {"a letter in braces", "a{x}", pattern_error::kBadRepeatCount},
        {"a range that runs backwards", "a{3,2}", pattern_error::kBadRepeatCount},
        {"no closing brace", "a{3", pattern_error::kBadRepeatCount},
        {"a count too large", "a{65535}", pattern_error::kBadRepeatCount},
        {"missing )", "(ab", pattern_error::kMissingParenthesis},
        {"an unknown class", "%Z", pattern_error::kBadClassLetter},
        {"a class letter is folded", "%a%n%.", 0},
        {"% at the end", "a%", pattern_error::kBadClassLetter},
        {"a set without ]", "[abc", pattern_error::kBadSet},
        {"a backwards set range", "[z-a]", pattern_error::kBadSet},
        {"backslash at the end", "ab\\", pattern_error::kTrailingBackslash},
        {"an unclosed literal", "'abc", pattern_error::kUnclosedLiteral},
        {"a set of 128 characters", "[" + std::string(128, 'x') + "]", 0},
        {"a set of 129 characters", "[" + std::string(129, 'x') + "]", pattern_error::kSetTooLong},
        {"a meaning character in a set", "[a.]", pattern_error::kMeaningInSet},
        {"$ and # in a set", "[$#a-c\\]]", 0},
        {"nesting at the limit", std::string(64, '(') + "a" + std::string(64, ')'), 0},
        {"nesting past the limit", std::string(65, '(') + "a" + std::string(65, ')'), pattern_error::kSyntax},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        Pattern pattern;
        const kov::Status status = compilePattern(c.pattern, pattern);
        EXPECT_EQ(status, c.error == 0 ? kov::kSuccess : patternError(c.error));
        // A failed compile leaves the pattern empty, and every successful one here leaves it
        // non-empty.
        EXPECT_EQ(pattern.empty(), c.error != 0);
    }
}

TEST(PatternCompile, ErrorCodesAreFacility13) {
    // patternError turns a pattern_error code into a kov::Status. For kMissingParenthesis the full
    // value must be 0x300D0004.
    EXPECT_EQ(patternError(pattern_error::kMissingParenthesis), 0x300D0004u);
}

}  // namespace
}  // namespace nib::search
