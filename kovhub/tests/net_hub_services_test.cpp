// The front wired to the server's own accounts and event log, over sockets.
#include "kovhub/net/hub_services.h"

#include <gtest/gtest.h>

#include "kovhub/log/checked_allocator.h"
#include "kovhub/net/server.h"
#include "net_fakes.h"
#include "tools/kovnetclient/net_client.h"

namespace kov::net {
namespace {

// Bounds every connect and receive wait, so that a server that never answers fails the test
// instead of hanging it.
constexpr std::chrono::seconds kPatience{10};

// Lines without their time of day.
std::vector<std::string> messages(const hub::EventLog& log) {
    std::vector<std::string> out;
    // substr(10) drops the first ten characters of each line, its time-of-day prefix, so the
    // checks compare message text alone; a line shorter than ten characters would make substr
    // throw std::out_of_range.
    for (const std::string& line : log.history()) out.push_back(line.substr(10));
    return out;
}

// The status of a login as SMITH with the hash of `password` (0 when no reply came).
Status loginStatus(netclient::NetClient& client, std::uint16_t port, std::string_view password) {
    // A failed connect also yields 0, so it fails the caller's status comparison just as a missing
    // reply does.
    if (client.connect("127.0.0.1", port) != 0) return 0;
    client.setReceiveTimeout(kPatience);
    auto reply = client.login("SMITH", hub::hashPassword(password).value());
    return reply ? reply->status : 0;
}

TEST(HubServices, AccountsDecideAndEventsReachTheLog) {
    // Taken before anything is built, so that the final comparison shows the server gave back
    // every block it took from the shared allocator.
    const std::size_t blocksBefore = hub::serverAllocator().blocksInUse();
    hub::AccountLists lists;
    ASSERT_EQ(lists.addAccount("smith", "secret"), hub::EditResult::Done);
    hub::Configuration configuration;
    configuration.setEventClassMask(static_cast<std::uint32_t>(hub::EventClass::Threads));
    hub::CheckedAllocator memory;
    // The clock always reports 12:00:00, so every line carries the same prefix that messages()
    // strips.
    hub::EventLog log{configuration, "", memory, [] { return hub::TimeOfDay{12, 0, 0}; }};
    EventLogSink events(log);
    AccountsLoginDecider decider(lists, configuration, log);
    testing::FakeOperations operations;
    {
        net::Server server{{decider, events, operations, hub::serverAllocator(), net::systemResolver()}};
        std::string error;
        // Port 0 lets the system choose a free port, which server.port() then reports to the
        // clients.
        ASSERT_TRUE(server.start({"127.0.0.1", 0}, &error)) << error;

        netclient::NetClient wrong;
        EXPECT_EQ(loginStatus(wrong, server.port(), "wrong"), kLoginRefused);
        netclient::NetClient right;
        // The account was added with "secret", so this accepted login requires the password to
        // match regardless of case.
        ASSERT_EQ(loginStatus(right, server.port(), "SECRET"), kLoginAccepted);
        // A request with function code 99 after a good login, which is expected to come back as
        // kNotServed rather than end the connection.
        auto unserved = right.call({netclient::kKindReply, 1, 99, 0, {}, {}, {}});
        ASSERT_TRUE(unserved);
        EXPECT_EQ(unserved->status, kNotServed);
        right.close();
        // Waits until the server has seen the close and holds no active connection before the
        // scope destroys it.
        ASSERT_TRUE(server.waitForActiveConnections(0, kPatience));
    }
    auto lines = messages(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Password wrong"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Status 30010015"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Thread exiting"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Accepting connection"), 3);
    // Every frame and buffer went back to the checked allocator.
    EXPECT_EQ(hub::serverAllocator().blocksInUse(), blocksBefore);
}

}  // namespace
}  // namespace kov::net
