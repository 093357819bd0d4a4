/*
 * Tests how decideLogin decides a login from the account lists, the configuration and the event
 * log, and which log lines each decision adds. The fixture seeds one account, smith with password
 * secret, and the trusted address 10.0.0.1. It also gives the log a clock fixed at 12:00:00.
 * decide hashes the password and passes user, hash and peer to decideLogin. The table test records
 * the history length before each case, so it compares only the lines that case appended. Further
 * tests cover removed entries, empty lists, and list edits made while other threads log in.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/ipv4_address.h"
#include "kovhub/accounts/login_decision.h"

namespace kov::hub {
namespace {

constexpr std::uint32_t kTrustedPeer = 0x0100000A;  // 10.0.0.1
constexpr std::uint32_t kOtherPeer = 0x0100007F;    // 127.0.0.1

// Lines without their time of day.
std::vector<std::string> messages(const EventLog& log) {
    std::vector<std::string> out;
    // Drops the first ten characters of every line; because the fixture's clock is fixed, that
    // prefix is the same on every line, so the rest compares exactly.
    for (const std::string& line : log.history()) out.push_back(line.substr(10));
    return out;
}

class LoginDecision : public ::testing::Test {
protected:
    // Every test starts with this one account and this one trusted address, and the address is
    // kTrustedPeer.
    LoginDecision() {
        EXPECT_EQ(lists.addAccount("smith", "secret"), EditResult::Done);
        EXPECT_EQ(lists.addTrustedAddress("10.0.0.1"), EditResult::Done);
    }

    Status decide(std::string_view user, std::string_view password, std::uint32_t peer) {
        // value() throws std::bad_optional_access if hashing refuses the password; every password
        // passed here is short enough to hash.
        const PasswordHash hash = hashPassword(password).value();
        return decideLogin({user, hash, peer}, lists, configuration, log);
    }

    AccountLists lists;
    Configuration configuration;
    CheckedAllocator memory;
    // Members are initialised in declaration order, so configuration and memory already exist when
    // log is built from them.
    EventLog log{configuration, "", memory, [] { return TimeOfDay{12, 0, 0}; }};
};

TEST_F(LoginDecision, EventsAndOutcomes) {
    using Lines = std::vector<std::string>;
    // Turns on every event class bit, so all of a case's lines are logged.
    constexpr std::uint32_t kAll = 0xFFFFFFFF;
    struct Case {
        const char* what;
        bool accounting;
        std::uint32_t mask;
        const char* user;
        const char* password;
        std::uint32_t peer;
        Status status;
        Lines events;
    };
    // The mask cases show that 0x01 keeps only the "Now serving" line, 0x08 keeps only the
    // trusted-address lines, and "Password wrong" is logged even with mask 0; the percent-sign
    // case shows that user names are written literally, not read as a format.
    const Case cases[] = {
        {"accounting off serves anyone", false, kAll, "", "", kOtherPeer, kSuccess,
         {"Now serving <> from 127.0.0.1"}},
        {"trusted address whatever the user", true, kAll, "nobody", "wrong", kTrustedPeer, kSuccess,
         {"Now serving <nobody> from 10.0.0.1", "Checking 10.0.0.1 as trusted ip", "IP address is OK"}},
        {"name matched without case", true, kAll, "SMITH", "secret", kOtherPeer, kSuccess,
         {"Now serving <SMITH> from 127.0.0.1", "Checking 127.0.0.1 as trusted ip", "Untrusted IP address",
          "Authorize user:SMITH"}},
        {"unknown user", true, kAll, "jones", "secret", kOtherPeer, kLoginRefused,
         {"Now serving <jones> from 127.0.0.1", "Checking 127.0.0.1 as trusted ip", "Untrusted IP address",
          "Authorize user:jones", "User <jones> is unknown"}},
        {"wrong password", true, kAll, "smith", "guess", kOtherPeer, kLoginRefused,
         {"Now serving <smith> from 127.0.0.1", "Checking 127.0.0.1 as trusted ip", "Untrusted IP address",
          "Authorize user:smith", "Password wrong"}},
        {"wrong password is logged with every class off", true, 0, "smith", "guess", kOtherPeer, kLoginRefused,
         {"Password wrong"}},
        {"only the thread class", true, 0x01, "jones", "", kOtherPeer, kLoginRefused,
         {"Now serving <jones> from 127.0.0.1"}},
        {"only authentication", true, 0x08, "", "", kTrustedPeer, kSuccess,
         {"Checking 10.0.0.1 as trusted ip", "IP address is OK"}},
        {"user name with a percent sign", true, kAll, "%s%n", "", kOtherPeer, kLoginRefused,
         {"Now serving <%s%n> from 127.0.0.1", "Checking 127.0.0.1 as trusted ip", "Untrusted IP address",
          "Authorize user:%s%n", "User <%s%n> is unknown"}},
    };
    for (const Case& c : cases) {
        configuration.setAccounting(c.accounting);
        configuration.setEventClassMask(c.mask);
        // The largest capacity keeps the history from dropping older lines during the loop; the
        // slice below counts on history only growing.
        configuration.setStorageCapacity(kMaxStorageCapacity);
        const std::size_t before = log.history().size();
        EXPECT_EQ(decide(c.user, c.password, c.peer), c.status) << c.what;
        Lines events = messages(log);
        // Removes the lines logged by earlier cases; before is the history length just before this
        // case ran.
        events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(events, c.events) << c.what;
    }
}

TEST_F(LoginDecision, RemovedTrustedAddressAndAccountAreRefused) {
    // front() is the entry the fixture added, the only one in each list.
    ASSERT_EQ(lists.removeTrustedAddress(lists.trustedAddresses().front().id), EditResult::Done);
    ASSERT_EQ(lists.removeAccount(lists.accounts().front().id), EditResult::Done);
    // This refusal relies on accounting being on by default, since with it off any login is
    // served.
    EXPECT_EQ(decide("smith", "secret", kTrustedPeer), kLoginRefused);
}

// A fresh, empty AccountLists is used here; the fixture's log and configuration are still used.
TEST_F(LoginDecision, EmptyListsRefuseEveryLogin) {
    AccountLists empty;
    const PasswordHash hash = hashPassword("").value();
    EXPECT_EQ(decideLogin({"", hash, kOtherPeer}, empty, configuration, log), kLoginRefused);
}

// The user-interface thread edits the lists while connection threads log in;
// under ThreadSanitizer this shows the lists need no outside locking.
TEST_F(LoginDecision, ListsChangeWhileConnectionsLogIn) {
    // Mask 0 suppresses the class-gated lines, and with the right password no "Password wrong"
    // line is written either.
    configuration.setEventClassMask(0);
    std::atomic<int> served{0};
    std::vector<std::thread> connections;
    for (int t = 0; t < 3; ++t)
        connections.emplace_back([&, t] {
            const PasswordHash hash = hashPassword("secret").value();
            for (int i = 0; i < 300; ++i) {
                // Each thread alternates between the trusted peer and the untrusted one, so both
                // the address path and the password path run concurrently.
                std::uint32_t peer = (i + t) % 2 ? kTrustedPeer : kOtherPeer;
                if (decideLogin({"smith", hash, peer}, lists, configuration, log) == kSuccess) ++served;
            }
        });
    for (int i = 0; i < 200; ++i) {
        EntryId account = 0, address = 0;
        ASSERT_EQ(lists.addAccount("user" + std::to_string(i), "pw", &account), EditResult::Done);
        ASSERT_EQ(lists.changeAccount(account, "renamed", "pw2"), EditResult::Done);
        ASSERT_EQ(lists.addTrustedAddress("10.0.0." + std::to_string(i + 2), &address), EditResult::Done);
        if (i % 2) {
            ASSERT_EQ(lists.removeAccount(account), EditResult::Done);
            ASSERT_EQ(lists.removeTrustedAddress(address), EditResult::Done);
        }
        (void)lists.records();
    }
    // The threads are joined before served and the list sizes are read.
    for (auto& thread : connections) thread.join();
    EXPECT_EQ(served.load(), 900);  // smith and the trusted address never changed
    EXPECT_EQ(lists.accounts().size(), 101u);
    EXPECT_EQ(lists.trustedAddresses().size(), 101u);
}

}  // namespace
}  // namespace kov::hub
