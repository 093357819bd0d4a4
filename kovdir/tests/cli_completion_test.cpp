// The bash completion script offers every qualifier of the table, and the NO
// form of every negatable one, so that the two cannot drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "kovdir/cli/kovdir_qualifiers.h"

namespace kov::cli::kovdir {
namespace {

std::string fullName(std::string_view name) {
    std::string full;
    for (char c : name)
        if (c != '*') full += c;
    return full;
}

bool offers(const std::string& script, const std::string& word) {
    // A word of the lists stands between blanks (or a line end), or ends in
    // "=" for a qualifier that needs its value.
    for (std::size_t at = script.find(word); at != std::string::npos; at = script.find(word, at + 1)) {
        const char after = at + word.size() < script.size() ? script[at + word.size()] : ' ';
        const char before = at > 0 ? script[at - 1] : ' ';
        if ((before == ' ' || before == '"') && (after == ' ' || after == '\n' || after == '"' || after == '='))
            return true;
    }
    return false;
}

TEST(Completion, OffersEveryQualifierAndItsNoForm) {
    std::ifstream file(KOVDIR_COMPLETION);
    ASSERT_TRUE(file) << KOVDIR_COMPLETION;
    const std::string script((std::istreambuf_iterator<char>(file)), {});
    for (const Declaration& qualifier : kQualifiers) {
        const std::string name = fullName(qualifier.name);
        EXPECT_TRUE(offers(script, "/" + name)) << name;
        EXPECT_EQ(offers(script, "/NO" + name), qualifier.negatable) << name;
    }
}

}  // namespace
}  // namespace kov::cli::kovdir
