// Logins over real sockets: accounting off, trusted addresses, accounts
// with their password hashes, and refusals that leave nothing behind.
#include "kovhub/tests/e2e_fixture.h"
#include "tools/kovnet/password.h"

namespace kov::hub::testing {
namespace {

// The login reply of a fresh connection, or nullopt when none came.
std::optional<Reply> loginReply(std::uint16_t port, std::string_view user, std::string_view password) {
    NetClient client;
    if (client.connect("127.0.0.1", port) != 0) return std::nullopt;
    client.setReceiveTimeout(kPatience);
    std::optional<netclient::PasswordHash> hash = kovnet::hashPassword(password);
    if (!hash) return std::nullopt;
    return client.login(user, *hash);
}

TEST_F(HubTest, AnyLoginIsServedWithAccountingOff) {
    start(false);
    std::optional<Reply> reply = loginReply(server->port(), "ANYONE", "whatever");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->length, 20u);
    EXPECT_EQ(reply->status, kLoginAccepted);
    EXPECT_EQ(reply->extra, 0u);
}

TEST_F(HubTest, AccountsDecideLoginsWithAccountingOn) {
    ASSERT_EQ(server->accounts().addAccount("SMITH", "SECRET"), EditResult::Done);
    start(true);
    struct Case {
        const char* user;
        const char* password;
        Status status;
    } cases[] = {
        {"SMITH", "SECRET", kLoginAccepted},
        {"smith", "SECRET", kLoginAccepted},  // names compare without regard to case
        {"SMITH", "secret", kLoginAccepted},  // passwords are upper-cased before the hash
        {"SMITH", "SECRETS", kLoginRefused},
        {"JONES", "SECRET", kLoginRefused},
    };
    for (const Case& c : cases) {
        std::optional<Reply> reply = loginReply(server->port(), c.user, c.password);
        ASSERT_TRUE(reply) << c.user;
        EXPECT_EQ(reply->status, c.status) << c.user << "/" << c.password;
    }
    EXPECT_TRUE(server->network().waitForActiveConnections(0, kPatience));

    // A refused node is not served: its connection is over.
    NetClient refused;
    ASSERT_EQ(refused.connect("127.0.0.1", server->port()), 0);
    refused.setReceiveTimeout(kPatience);
    ASSERT_TRUE(refused.login("JONES", {}));
    EXPECT_TRUE(refused.serverClosed());
}

TEST_F(HubTest, TrustedAddressesNeedNoAccount) {
    ASSERT_EQ(server->accounts().addTrustedAddress("127.0.0.1"), EditResult::Done);
    start(true);
    std::optional<Reply> reply = loginReply(server->port(), "NOBODY", "");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, kLoginAccepted);
    std::vector<std::string> history = server->events().history();
    bool checked = std::any_of(history.begin(), history.end(),
                               [](const std::string& line) { return line.ends_with("  IP address is OK"); });
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace kov::hub::testing
