/*
 * Tests how a listen address text becomes an IPv4 address. "any" in either case and strict dotted
 * quads are parsed without the resolver, while other all-digit forms are refused outright. Host
 * names go to a scripted resolver, which is asked up to three times with a pause between tries.
 */
#include "kovhub/net/listen_address.h"

#include <gtest/gtest.h>

#include <deque>

namespace kov::net {
namespace {

// Hands out queued answers in order and records every name asked and every pause requested, so
// lookups need no network and pauses cost no time.
class ScriptedResolver : public HostResolver {
public:
    explicit ScriptedResolver(std::deque<std::optional<Ipv4Address>> answers) : answers_(std::move(answers)) {}
    std::optional<Ipv4Address> resolve(const std::string& name) override {
        asked.push_back(name);
        // Once the queue is empty, every further lookup fails; that is how `never` fails all three
        // tries.
        if (answers_.empty()) return std::nullopt;
        auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // Records the pause instead of sleeping, so the test can check that two pauses come between
    // three lookups.
    void pause(std::chrono::seconds duration) override { pauses.push_back(duration); }

    std::vector<std::string> asked;
    std::vector<std::chrono::seconds> pauses;

private:
    std::deque<std::optional<Ipv4Address>> answers_;
};

TEST(ListenAddress, AnyAndDottedQuadsNeedNoResolver) {
    ScriptedResolver resolver({});
    EXPECT_EQ(listenAddress("any", resolver), Ipv4Address{});
    EXPECT_EQ(listenAddress("ANY", resolver), Ipv4Address{});
    EXPECT_EQ(listenAddress("10.1.2.255", resolver), (Ipv4Address{10, 1, 2, 255}));
    EXPECT_TRUE(resolver.asked.empty());
}

TEST(ListenAddress, DigitsThatAreNoDottedQuadAreRefusedNotResolved) {
    // The resolver would take "010.0.0.1" as 8.0.0.1 and "1.2.3" as 1.2.0.3.
    ScriptedResolver resolver({Ipv4Address{8, 0, 0, 1}});
    for (const char* text : {"010.0.0.1", "1.2.3", "256.0.0.1"}) EXPECT_FALSE(listenAddress(text, resolver)) << text;
    EXPECT_TRUE(resolver.asked.empty());
}

TEST(ListenAddress, HostNameIsAskedThreeTimesWithPausesBetween) {
    ScriptedResolver late({std::nullopt, std::nullopt, Ipv4Address{192, 0, 2, 7}});
    EXPECT_EQ(listenAddress("nodehost", late), (Ipv4Address{192, 0, 2, 7}));
    EXPECT_EQ(late.asked.size(), 3u);
    EXPECT_EQ(late.pauses, (std::vector<std::chrono::seconds>{kResolvePause, kResolvePause}));

    // Failing all three times fails the listener instead of opening every interface.
    ScriptedResolver never({});
    EXPECT_FALSE(listenAddress("nodehost", never));
    EXPECT_EQ(never.asked.size(), 3u);
    EXPECT_EQ(never.pauses.size(), 2u);
}

}  // namespace
}  // namespace kov::net
