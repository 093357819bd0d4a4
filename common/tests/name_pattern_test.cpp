#include "common/name_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace kov {
namespace {

struct PatternCase {
    const char* pattern;
    const char* name;
    bool kov;   // matchNamePattern
    bool host;  // matchHostWildcard
};

TEST(NamePattern, FollowsTheWildcardRules) {
    const PatternCase cases[] = {
        {"A%C", "ABC", true, false},
        {"A%C", "AC", false, false},
        {"A%C", "A%C", true, true},  // equal texts match at once; "%" is plain for the host
        {"A?C", "ABC", true, true},
        {"A?C", "AC", false, false},
        {"AB?", "AB", true, true},  // "?" may match nothing at the end
        {"AB?", "ABC", true, true},
        {"AB?", "ABCD", false, false},
        {"*.*", ".", true, true},
        {"*.*", "README", true, true},  // "*.*" means every name, dotted or not
        {"*.*", "README.TXT", true, true},
        {"*", "", true, true},
        {"*", ".", true, true},
        {"*.txt", "NOTES.TXT", true, true},  // a-z folds to A-Z
        {"***A", "BBA", true, true},         // a run of "*" is one "*"
        {"A*", "A", true, true},
        {"*A*B", "XAYAB", true, true},
        {"*A*B", "XAYBA", false, false},
        {"%", "", false, false},
        {"?", "", true, true},
        {"", "", true, true},
        {"", "A", false, false},
        {"\xE4", "\xC4", false, false},  // only a-z fold
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
        EXPECT_EQ(matchNamePattern(c.pattern, c.name), c.kov);
        EXPECT_EQ(matchHostWildcard(c.pattern, c.name), c.host);
    }
}

TEST(NamePattern, ManyStarsAgainstALongNameStayQuick) {
    // A naive recursive matcher needs about name^stars steps for this.
    std::string pattern;
    for (int i = 0; i < 30; ++i) pattern += "*A";
    pattern += "B";
    std::string name(5000, 'A');
    EXPECT_FALSE(matchNamePattern(pattern, name));
    EXPECT_TRUE(matchNamePattern(pattern, name + "B"));
}

}  // namespace
}  // namespace kov
