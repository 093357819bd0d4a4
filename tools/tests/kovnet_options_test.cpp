#include "tools/kovnet/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "common/tests/pseudo_terminal.h"
#include "tools/kovnet/password.h"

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

TEST(KovnetOptions, AnUnknownOptionIsNamedAsUnknown) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"--verbose"}, "unknown option --verbose"},           // last word: not "needs a value"
        {{"--verbose", "login"}, "unknown option --verbose"},  // the command is not taken as its value
        {{"--bogus=1", "login"}, "unknown option --bogus"},
        {{"-p", "2002", "login"}, "unknown option -p"},        // one dash
        {{"--port", "2002", "--passwd", "x", "login"}, "unknown option --passwd"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseOptions(c.arguments, error));
        EXPECT_EQ(error, c.error);
    }
}

// Where the password comes from when the command line has none.
TEST(KovnetPassword, CommandLineThenEnvironmentThenATerminalPrompt) {
    auto options = [](std::vector<std::string_view> words) {
        words.push_back("ping");
        return *parse(words);
    };
    std::FILE* prompt = std::tmpfile();
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    UniqueFd notATerminal(pipeFds[0]), pipeWrite(pipeFds[1]);

    Options given = options({"--user", "SMITH", "--password", "x"});
    EXPECT_TRUE(completePassword(given, "fromenv", notATerminal.get(), prompt));
    EXPECT_EQ(given.password, "x");  // the command line wins

    Options fromEnvironment = options({"--user", "SMITH"});
    EXPECT_TRUE(completePassword(fromEnvironment, "fromenv", notATerminal.get(), prompt));
    EXPECT_EQ(fromEnvironment.password, "fromenv");

    // Not a terminal: nothing is asked and nothing read.
    Options none = options({"--user", "SMITH"});
    EXPECT_TRUE(completePassword(none, nullptr, notATerminal.get(), prompt));
    EXPECT_EQ(none.password, std::nullopt);
    EXPECT_EQ(std::ftell(prompt), 0);
    std::fclose(prompt);

    // A terminal: asked with echo off, and echo is back afterwards.
    testing::PseudoTerminal terminal;
    std::FILE* shown = ::fdopen(::dup(terminal.slave.get()), "w");
    Options asked = options({"--user", "SMITH"});
    std::thread typist = terminal.typeAfterEchoOff("s3cret\r\n");
    EXPECT_TRUE(completePassword(asked, nullptr, terminal.slave.get(), shown));
    typist.join();
    std::fclose(shown);
    EXPECT_EQ(asked.password, "s3cret");
    EXPECT_TRUE(terminal.echoing());
    const std::string echoed = terminal.echoed();
    EXPECT_NE(echoed.find("Password for SMITH: "), std::string::npos) << echoed;
    EXPECT_EQ(echoed.find("s3cret"), std::string::npos) << echoed;

    // No user: an anonymous login, nothing asked even on a terminal.
    Options anonymous = options({});
    EXPECT_TRUE(completePassword(anonymous, nullptr, terminal.slave.get(), stderr));
    EXPECT_EQ(anonymous.password, std::nullopt);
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
