/*
 * Checks that joinCommandLine keeps only the program's base name and requotes arguments that hold
 * blanks or double quotes.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "kovdir/cli/command_line.h"

namespace kov::cli {
namespace {

TEST(JoinCommandLine, QuotesWhatTheShellUnquoted) {
    constexpr std::array<std::string_view, 6> arguments = {
        "*.C", "/SORT=NAME", "my file", "/EXCLUDE=a b.obj", "say \"hi\" now", "/NO SUCH",
    };
    EXPECT_EQ(joinCommandLine("/usr/local/bin/kovdir", arguments),
              "kovdir *.C /SORT=NAME \"my file\" /EXCLUDE=\"a b.obj\" 'say \"hi\" now' /NO SUCH");
    // With no arguments, the line is the program name alone.
    EXPECT_EQ(joinCommandLine("kovdir", {}), "kovdir");
}

}  // namespace
}  // namespace kov::cli
