#include <gtest/gtest.h>

#include <string_view>

#include "kovdir/cli/keyword.h"

namespace kov::cli {
namespace {

struct KeywordCase {
    std::string_view name;
    std::string_view typed;
    bool matches;
};

TEST(KeywordMatch, AbbreviationRules) {
    constexpr KeywordCase cases[] = {
        {"SO*RT", "SO", true},
        {"SO*RT", "sor", true},
        {"SO*RT", "SORT", true},
        {"SO*RT", "SORTED", true},   // characters after the full name are not looked at
        {"SO*RT", "S", false},       // shorter than the abbreviation
        {"SO*RT", "SOX", false},     // a differing character fails even past "*"
        {"SO*RT", "SO=NAME", true},  // the word ends at "="
        {"SO*RT", "SOR/B", true},    // ... and at "/"
        {"SO*RT", "SO-RT", true},    // ... and at any other non-word character
        {"B", "B", true},            // a name without "*" is typed in full
        {"B", "b", true},
        {"B", "BR", false},
        {"MINSIZE", "MIN", false},
        {"CR*EATION_DATE", "CREATION_DATE", true},  // "_" belongs to the word
        {"CR*EATION_DATE", "CREATION-DATE", true},  // word ends at "-", past "*"
        {"CR*EATION_DATE", "CREATIONDATE", false},
        {"SIZ*E", "SIZE$1", true},
        {"SIZ*E", "", false},
    };
    for (const KeywordCase& c : cases)
        EXPECT_EQ(keywordMatches(c.name, c.typed), c.matches) << c.name << " vs " << c.typed;
}

TEST(KeywordMatch, NoForm) {
    EXPECT_TRUE(negatedKeywordMatches("H*EADER", "NOHEADER"));
    EXPECT_TRUE(negatedKeywordMatches("H*EADER", "noh=1"));
    EXPECT_FALSE(negatedKeywordMatches("H*EADER", "HEADER"));
    EXPECT_FALSE(negatedKeywordMatches("H*EADER", "NO"));
    EXPECT_FALSE(negatedKeywordMatches("H*EADER", "N"));
}

TEST(KeywordMatch, TypedWordLength) {
    EXPECT_EQ(typedWordLength("AB_$9=x"), 5u);
    EXPECT_EQ(typedWordLength("=x"), 0u);
    EXPECT_EQ(typedWordLength("\xC4X"), 0u);  // bytes above 127 are not letters
}

}  // namespace
}  // namespace kov::cli
