#include "tools/kovnet/options.h"

#include <gtest/gtest.h>

namespace kov::kovnet {
namespace {

std::optional<Options> parse(std::vector<std::string_view> arguments) {
    std::string error;
    return parseOptions(arguments, error);
}

TEST(KovnetOptions, RawRequestWithBuffersCoversTheirArgumentWords) {
    auto options = parse({"--host=localhost", "--port", "2002", "--user", "SMITH", "--out", "2:512", "raw", "0x1A",
                          "0", "3"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->host, "localhost");
    EXPECT_EQ(options->port, 2002);
    EXPECT_EQ(options->user, "SMITH");
    EXPECT_EQ(options->command, Command::Raw);
    EXPECT_EQ(options->request.code, 26u);
    // A2 carries the buffer, so the frame gets a word for it.
    EXPECT_EQ(options->request.arguments, (std::vector<std::uint32_t>{3, 0}));
    ASSERT_EQ(options->request.outputs.size(), 1u);
    EXPECT_EQ(options->request.outputs[0].argument, 2u);
    EXPECT_EQ(options->request.outputs[0].size, 512u);
}

TEST(KovnetOptions, HashIsTakenAsHexadecimalBytes) {
    auto options = parse({"--hash", std::string(64, 'a').c_str(), "ping"});
    ASSERT_TRUE(options);
    ASSERT_TRUE(options->hash);
    EXPECT_EQ((*options->hash)[31], 0xAA);
    EXPECT_EQ(options->command, Command::Ping);
}

TEST(KovnetOptions, BadCommandLinesAreRefused) {
    const std::vector<std::vector<std::string_view>> cases = {
        {},                                            // no command
        {"frobnicate"},                                // unknown command
        {"raw"},                                       // raw without a code
        {"--port", "70000", "login"},                  // port out of range
        {"--hash", "abc", "login"},                    // hash too short
        {"--password", "x", "--hash", std::string_view("00000000000000000000000000000000"
                                                       "00000000000000000000000000000000"), "login"},
        {"--out", "21:4", "raw", "26"},                // no argument 21
        {"--port"},                                    // option without its value
        {"raw", "26", "0x"},                           // not a number
    };
    for (const auto& arguments : cases) EXPECT_FALSE(parse(arguments)) << (arguments.empty() ? "" : arguments[0]);
}

TEST(KovnetOptions, WordsAcceptNegativeAndHexadecimalForms) {
    EXPECT_EQ(parseWord("-5"), 0xFFFFFFFBu);
    EXPECT_EQ(parseWord("0xFFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(parseWord("4294967296"), std::nullopt);
    EXPECT_EQ(parseWord("-2147483649"), std::nullopt);
}

}  // namespace
}  // namespace kov::kovnet
