/*
 * Checks that standardRequest finds a help or version request anywhere in the arguments before
 * "--". It also checks the exact text that the version request prints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program_info.h"

namespace kov {
namespace {

// words is taken by value, so the char pointers handed to standardRequest point into strings that
// live until it returns.
StandardRequest requestOf(std::vector<std::string> words) {
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    return standardRequest(arguments);
}

TEST(StandardRequest, HelpOrVersionBeforeTheEndOfOptions) {
    struct Case {
        std::vector<std::string> arguments;
        StandardRequest request;
    };
    const Case cases[] = {
        {{}, StandardRequest::None},
        {{"--help"}, StandardRequest::Help},
        {{"-h"}, StandardRequest::Help},
        {{"--version"}, StandardRequest::Version},
        {{"*.TXT", "/SIZE", "--version"}, StandardRequest::Version},  // anywhere
        {{"--version", "--help"}, StandardRequest::Version},         // the first wins
        {{"--", "--help"}, StandardRequest::None},                   // a file named --help
        {{"--helpme", "-help", "--Version"}, StandardRequest::None},  // whole words only
    };
    for (const Case& c : cases) {
        std::string line;
        // The arguments joined by spaces name the failing case in the message.
        for (const std::string& word : c.arguments) line += word + " ";
        EXPECT_EQ(requestOf(c.arguments), c.request) << line;
    }
}

TEST(StandardRequest, VersionNamesTheProgramAndTheSuiteVersion) {
    EXPECT_FALSE(suiteVersion().empty());
    // The version line is the program name, the suite's name in parentheses, the suite version and
    // a newline.
    EXPECT_EQ(versionText("kovdir"), "kovdir (Kov suite) " + std::string(suiteVersion()) + "\n");
}

}  // namespace
}  // namespace kov
