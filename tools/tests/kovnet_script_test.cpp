// Scripts split into words and commands, and the latency histogram behind
// the load mode's percentiles.
#include "tools/kovnet/script.h"

#include <gtest/gtest.h>

#include "tools/kovnet/latency_histogram.h"

namespace kov::kovnet {
namespace {

TEST(ScriptLine, WordsQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Blanks, tabs and a trailing \r separate words; quotes keep blanks inside one word and ""
    // gives an empty word; # ends the words; ";" stays a word of its own.
    const Case cases[] = {
        {"  open 1  C:\\DIR\\A.TXT\t--read-only\r", {"open", "1", "C:\\DIR\\A.TXT", "--read-only"}},
        {"write 1 \"two words\" ; close 1", {"write", "1", "two words", ";", "close", "1"}},
        {"write 1 \"\"", {"write", "1", ""}},
        {"stat A.TXT # what it holds", {"stat", "A.TXT"}},
        {"# a comment line", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(scriptLineWords(c.line), c.words) << c.line;
    // An unclosed quote makes the whole line unreadable, rather than ending the word at the end of
    // the line.
    EXPECT_EQ(scriptLineWords("write 1 \"open quote"), std::nullopt);
}

TEST(Script, CommandsOfEveryLineInOrder) {
    std::string error;
    // Blank and comment lines add no command, and ";" splits the first line in two, so there are 3
    // commands in order.
    auto commands = parseScript("create 1 A.TXT ; write 1 abc\n\n# done\nclose 1\n", error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 3u);
    EXPECT_EQ((*commands)[1].name(), "write");
    EXPECT_EQ((*commands)[1].text(1), "abc");
    EXPECT_EQ((*commands)[2].name(), "close");
}

TEST(Script, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines count from 1, and a nested script is refused while parsing, before anything runs.
    const Case cases[] = {
        {"close 1\nclose one\n", "line 2: close: bad number one"},
        {"login\nscript other.kov", "line 2: a script cannot start another script"},
        {"write 1 \"abc", "line 1: a quote is not closed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseScript(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(LatencyHistogram, PercentilesAreExactForSmallValuesAndCloseForLargeOnes) {
    LatencyHistogram histogram;
    // An empty histogram answers 0 for any percentile.
    EXPECT_EQ(histogram.percentile(0.99), 0u);
    for (std::uint64_t value = 1; value <= 50; ++value) histogram.add(value);
    // For 1 to 50, small values land in buckets of their own, so p50 is exactly 25 and p100
    // exactly 50.
    EXPECT_EQ(histogram.percentile(0.5), 25u);
    EXPECT_EQ(histogram.percentile(1.0), 50u);

    LatencyHistogram large;
    for (int i = 0; i < 99; ++i) large.add(1000);
    // With 99 values of 1000 and one outlier, p99 still falls in 1000's bucket, and p100 falls
    // within about 3 % above the outlier.
    large.add(5'000'000);
    const std::uint64_t p99 = large.percentile(0.99);
    EXPECT_GE(p99, 1000u);
    EXPECT_LE(p99, 1032u);  // the upper edge of a bucket about 3 % wide
    const std::uint64_t top = large.percentile(1.0);
    EXPECT_GE(top, 5'000'000u);
    EXPECT_LE(top, 5'000'000u * 103 / 100);

    LatencyHistogram merged;
    merged.merge(large);
    // The merge carries large's 100 values, and 2^63 adds one more: 101.
    merged.add(std::uint64_t{1} << 63);  // the largest bucket holds even this
    EXPECT_EQ(merged.count(), 101u);
}

}  // namespace
}  // namespace kov::kovnet
