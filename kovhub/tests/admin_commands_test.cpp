/*
 * Tests runAdminCommand, the command-line administration of the account file and the settings. The
 * fixture's run clears both output streams and builds an AdminIo over the fixture's files. Its
 * password callback records that it was asked, then either supplies the given password or fails
 * with kNoPassword. The tests read results back through HubFixture's file helpers and
 * loadAccountFile. They cover accounts, trusted addresses, --set values and their clamping,
 * argument errors, the exit-status mapping, and an unwritable directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/ipv4_address.h"
#include "kovhub/ui/admin_commands.h"
#include "ui_control_fixture.h"

namespace kov::hub {
namespace {

class AdminCommandsTest : public ::testing::Test {
protected:
    // Runs one command line against the fixture's files.
    int run(std::vector<std::string> arguments, std::optional<std::string> password = std::nullopt) {
        // Both streams are emptied so each run's output is checked on its own.
        out.str("");
        err.str("");
        passwordAsked = false;
        // The callback captures password and passwordAsked by reference; AdminIo is used only
        // within this call.
        AdminIo io{hub.state.files, out, err, [&](std::string& typed) {
                       passwordAsked = true;
                       if (!password) return control::failure(control::kNoPassword);
                       typed = *password;
                       return control::success();
                   }};
        return runAdminCommand(arguments, io);
    }

    testing::HubFixture hub;
    std::ostringstream out;
    std::ostringstream err;
    bool passwordAsked = false;
};

TEST_F(AdminCommandsTest, AccountsAreAddedListedAndRemovedInTheAccountFile) {
    EXPECT_EQ(run({"--add-account", "SMITH"}, "secret"), 0);
    EXPECT_EQ(out.str(), "Account <SMITH> added\n");
    // The "--option=value" form works as well as a separate argument, and an empty password is
    // accepted.
    EXPECT_EQ(run({"--add-account=jones"}, ""), 0);
    EXPECT_EQ(hub.namesInFile(), (std::vector<std::string>{"SMITH", "jones"}));
    AccountLists lists;
    loadAccountFile(lists, hub.state.files.accountFile);
    // The lowercase lookup finds "SMITH", and the stored hash equals the hash of the uppercase
    // password.
    EXPECT_EQ(lists.findAccount("smith")->hash, *hashPassword("SECRET"));

    EXPECT_EQ(run({"--list-accounts"}), 0);
    EXPECT_EQ(out.str(), "SMITH\njones\n");

    // Removal matches the name without regard to case, and the message shows the spelling that was
    // stored.
    EXPECT_EQ(run({"--remove-account", "Smith"}), 0);
    EXPECT_EQ(out.str(), "Account <SMITH> removed\n");
    EXPECT_EQ(hub.namesInFile(), (std::vector<std::string>{"jones"}));
}

TEST_F(AdminCommandsTest, AccountRulesAreThoseOfTheDialog) {
    ASSERT_EQ(run({"--add-account", "SMITH"}, "a"), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> password;
        Status status;
        bool asksPassword;
    };
    // The name checks come before the password prompt, so asksPassword is false for them. The name
    // limit is below 32 characters, while a 33-character password fails the hash's limit only
    // after the prompt.
    const Case cases[] = {
        {{"--add-account", "smith"}, "b", control::kNameTaken, false},  // checked before the password
        {{"--add-account", std::string(32, 'N')}, "b", control::kNameTooLong, false},
        {{"--add-account", ""}, "b", control::kNameMissing, false},
        {{"--add-account", "JONES"}, std::string(33, 'p'), control::kPasswordTooLong, true},
        {{"--add-account", "JONES"}, std::nullopt, control::kNoPassword, true},
        {{"--remove-account", "BROWN"}, std::nullopt, control::kNoSuchAccount, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments, c.password), exitStatusOf(c.status)) << c.arguments[1];
        EXPECT_EQ(passwordAsked, c.asksPassword) << c.arguments[1];
        char status[32];
        // Every failure message ends with the full status as eight uppercase hex digits.
        std::snprintf(status, sizeof status, "(status %8.8X)\n", static_cast<unsigned>(c.status));
        EXPECT_TRUE(err.str().ends_with(status)) << err.str();
    }
    // No failing case changed the file; only the first SMITH remains.
    EXPECT_EQ(hub.namesInFile(), (std::vector<std::string>{"SMITH"}));
}

TEST_F(AdminCommandsTest, FailuresPrintTheMessageAndTheFullStatus) {
    // 8 is the low byte of 0x30010908, the status shown in the message.
    EXPECT_EQ(run({"--remove-account", "BROWN"}), 8);
    EXPECT_EQ(err.str(), "kovhub: There is no account named <BROWN> (status 30010908)\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(AdminCommandsTest, TrustedAddresses) {
    EXPECT_EQ(run({"--add-trusted", "10.0.0.1"}), 0);
    EXPECT_EQ(out.str(), "10.0.0.1 added to the trusted addresses\n");
    // A leading zero reads as octal to other tools: refused, not guessed.
    EXPECT_EQ(run({"--add-trusted", "192.168.001.7"}), exitStatusOf(control::kNotAnAddress));
    EXPECT_EQ(run({"--add-trusted", "192.168.1.7"}), 0);
    EXPECT_EQ(run({"--list-trusted"}), 0);
    EXPECT_EQ(out.str(), "10.0.0.1\n192.168.1.7\n");

    // The all-zero address and an empty string are both refused.
    EXPECT_EQ(run({"--add-trusted", "0.0.0.0"}), exitStatusOf(control::kNotAnAddress));
    EXPECT_EQ(run({"--add-trusted", ""}), exitStatusOf(control::kNotAnAddress));
    EXPECT_EQ(run({"--add-trusted", "10.0.0.1"}), exitStatusOf(control::kAddressTrusted));
    EXPECT_EQ(run({"--remove-trusted", "10.9.9.9"}), exitStatusOf(control::kNoSuchAddress));

    EXPECT_EQ(run({"--remove-trusted", "10.0.0.1"}), 0);
    EXPECT_EQ(out.str(), "10.0.0.1 removed from the trusted addresses\n");
    // The file stores the address as a number, compared here with the parsed value.
    EXPECT_EQ(hub.addressesInFile(), (std::vector<std::uint32_t>{*parseDottedQuadValue("192.168.1.7")}));
}

TEST_F(AdminCommandsTest, RemovingAnAddressListedTwiceRemovesEveryEntry) {
    AccountLists lists;
    // AccountLists accepts the same address twice, so the file is written with a duplicate that no
    // command could create.
    lists.addTrustedAddress("10.0.0.1");
    lists.addTrustedAddress("10.0.0.1");
    ASSERT_EQ(saveAccountFile(lists, hub.state.files.accountFile), 0);
    EXPECT_EQ(run({"--remove-trusted", "10.0.0.1"}), 0);
    EXPECT_TRUE(hub.addressesInFile().empty());
}

TEST_F(AdminCommandsTest, SettingsFollowThePageRules) {
    struct Case {
        const char* assignment;
        int exitStatus;
        const char* shown;
    };
    // Capacity is clamped: 10 becomes 42 and 9999 becomes 5000, while 300 is kept. Masks are read
    // as decimal or 0x hex. Values over 32 bits or negative are refused, and failing assignments
    // print nothing to out.
    const Case cases[] = {
        {"accounting=off", 0, "accounting=off\n"},
        {"accounting=on", 0, "accounting=on\n"},
        {"events=0", 0, "events=0x00 (no classes)\n"},
        {"events=0x0B", 0,
         "events=0x0B (System Services (miscellaneous), Thread creation and termination, Authentication)\n"},
        {"events=255", 0,  // only the four classes are kept
         "events=0x0F (System Services (miscellaneous), System Services (I/O), Thread creation and termination, "
         "Authentication)\n"},
        {"capacity=10", 0, "capacity=42\n"},
        {"capacity=9999", 0, "capacity=5000\n"},
        {"capacity=300", 0, "capacity=300\n"},
        {"logfile=on", 0, "logfile=on\n"},
        {"logfile=off", 0, "logfile=off\n"},
        {"accounting=yes", exitStatusOf(control::kBadSwitch), ""},
        {"events=0x", exitStatusOf(control::kBadMask), ""},
        {"events=0x100000000", exitStatusOf(control::kBadMask), ""},
        {"events=-1", exitStatusOf(control::kBadMask), ""},
        {"capacity=many", exitStatusOf(control::kBadCapacity), ""},
        {"capacity", exitStatusOf(control::kMissingValue), ""},
        {"colour=blue", exitStatusOf(control::kUnknownSetting), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run({"--set", c.assignment}), c.exitStatus) << c.assignment << err.str();
        EXPECT_EQ(out.str(), c.shown) << c.assignment;
    }
    // The last accepted values are the file's.
    auto saved = hub.configurationInFile();
    EXPECT_TRUE(saved.accounting);
    EXPECT_EQ(saved.eventClassMask, 0x0Fu);
    EXPECT_EQ(saved.storageCapacity, 300);
    EXPECT_FALSE(saved.fileLogging);
}

TEST_F(AdminCommandsTest, CommandLineErrors) {
    struct Case {
        std::vector<std::string> arguments;
        Status status;
    };
    const Case cases[] = {
        {{"--add-account"}, control::kMissingValue},
        {{"--set"}, control::kMissingValue},
        {{"--list-accounts", "extra"}, control::kUnexpectedArgument},
        {{"--list-accounts=x"}, control::kUnexpectedArgument},
        {{"--add-trusted", "10.0.0.1", "10.0.0.2"}, control::kUnexpectedArgument},
        {{"--headless", "--list-accounts"}, control::kUnknownOption},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.arguments), exitStatusOf(c.status)) << c.arguments[0];
    // None of these malformed command lines created either file.
    EXPECT_FALSE(hub.fileExists(kAccountFileName));
    EXPECT_FALSE(hub.fileExists(kConfigurationFileName));
}

TEST(AdminCommandLine, RecognisesItsOptionsAnywhere) {
    EXPECT_TRUE(isAdminCommandLine(std::vector<std::string>{"--list-accounts"}));
    // An admin option is recognised after other options, and also in the --set= form.
    EXPECT_TRUE(isAdminCommandLine(std::vector<std::string>{"--port", "2", "--set=capacity=50"}));
    EXPECT_FALSE(isAdminCommandLine(std::vector<std::string>{"--headless", "--port", "2"}));
    EXPECT_FALSE(isAdminCommandLine(std::vector<std::string>{}));
}

TEST(AdminExitStatus, LowByteOrOne) {
    EXPECT_EQ(exitStatusOf(0), 0);
    EXPECT_EQ(exitStatusOf(0x30010907), 7);
    // A nonzero status whose low byte is 0 maps to 1, so a failure never exits with 0.
    EXPECT_EQ(exitStatusOf(0x30010900), 1);
}

TEST_F(AdminCommandsTest, AnUnwritableDataDirectoryIsReported) {
    // The account file is pointed into a subdirectory that does not exist.
    hub.state.files.accountFile = hub.directory.file("gone/KOVUAF.WIN");
    EXPECT_EQ(run({"--add-trusted", "10.0.0.1"}), exitStatusOf(control::kCannotSave));
    // The error message names the path that could not be written.
    EXPECT_NE(err.str().find("gone/KOVUAF.WIN"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace kov::hub
