#include "tools/kovnet/options.h"

#include <gtest/gtest.h>

namespace kov::kovnet {
namespace {

std::optional<Options> parse(std::vector<std::string_view> arguments) {
    std::string error;
    return parseOptions(arguments, error);
}

TEST(KovnetOptions, ConnectionOptionsThenCommandsSeparatedBySemicolons) {
    auto options = parse({"--host=localhost", "--port", "2002", "--user", "SMITH", "open", "1", "C:\\A.TXT",
                          "--read-only", ";", "read", "1", "512", "0", ";", "close", "1", "--length=100"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->host, "localhost");
    EXPECT_EQ(options->port, 2002);
    EXPECT_EQ(options->user, "SMITH");
    ASSERT_EQ(options->commands.size(), 3u);
    const Invocation& open = options->commands[0];
    EXPECT_EQ(open.name(), "open");
    EXPECT_EQ(open.number(0), 1u);
    EXPECT_EQ(open.text(1), "C:\\A.TXT");
    EXPECT_TRUE(open.flag("--read-only"));
    EXPECT_EQ(options->commands[1].optionalNumber(2), 0u);
    EXPECT_EQ(options->commands[2].numberOption("--length", 0), 100u);
}

TEST(KovnetOptions, HashIsTakenAsHexadecimalBytes) {
    auto options = parse({"--hash", std::string(64, 'a').c_str(), "ping"});
    ASSERT_TRUE(options);
    ASSERT_TRUE(options->hash);
    EXPECT_EQ((*options->hash)[31], 0xAA);
    EXPECT_EQ(options->commands.at(0).name(), "ping");
}

TEST(KovnetOptions, BadCommandLinesAreRefused) {
    const std::string longPath = "C:\\" + std::string(80, 'D');
    const std::vector<std::vector<std::string_view>> cases = {
        {},                                            // no command
        {"frobnicate"},                                // unknown command
        {"raw"},                                       // raw without a code
        {"--port", "70000", "login"},                  // port out of range
        {"--hash", "abc", "login"},                    // hash too short
        {"--password", "x", "--hash", std::string_view("00000000000000000000000000000000"
                                                       "00000000000000000000000000000000"), "login"},
        {"raw", "26", "--out", "21:4"},                // no argument 21
        {"--port"},                                    // option without its value
        {"raw", "26", "0x"},                           // not a number
        {"open", "1"},                                 // a word missing
        {"open", "one", "A.TXT"},                      // a channel that is no number
        {"close", "1", "2"},                           // a word too many
        {"close", "1", "--length"},                    // option without its value
        {"close", "1", "--delete=yes"},                // a flag with a value
        {"read", "1", "512", "--bogus"},               // an option the command has not
        {"seek", "1", "0", "middle"},                  // no such origin
        {"dir", "*.*", "--files", "--directories"},    // both filters
        {"cd", longPath},                              // longer than the words hold
        {"load", "--connections", "0"},                // no connection
        {"load", "--seconds", "0"},                    // no time
    };
    for (const auto& arguments : cases) {
        std::string line;
        for (std::string_view word : arguments) line += std::string(word) + " ";
        EXPECT_FALSE(parse(arguments)) << line;
    }
}

TEST(KovnetOptions, RawRequestWithBuffersCoversTheirArgumentWords) {
    auto options = parse({"raw", "0x1A", "0", "3", "--out", "2:512", "--kind=1"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->commands.at(0).allOf("--out"), std::vector<std::string>{"2:512"});
    EXPECT_EQ(options->commands.at(0).numberOption("--kind", 2), 1u);
}

TEST(KovnetOptions, WordsAcceptNegativeAndHexadecimalForms) {
    EXPECT_EQ(parseWord("-5"), 0xFFFFFFFBu);
    EXPECT_EQ(parseWord("0xFFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(parseWord("4294967296"), std::nullopt);
    EXPECT_EQ(parseWord("-2147483649"), std::nullopt);
}

}  // namespace
}  // namespace kov::kovnet
