// Site addresses: host, optional ":port", the mode's default port.
#include <gtest/gtest.h>

#include "kovgc/session/link_status.h"
#include "kovgc/session/session_start.h"
#include "kovgc/session/site_address.h"
#include "kovgc/tests/link_test_names.h"

namespace kov::test {
namespace {

// One table row: the text to parse, whether Telnet mode picks the default port, the status
// expected and, for kSuccess rows only, the host and port expected.
struct AddressCase {
    const char* name;
    const char* text;
    bool telnet;
    Status status;
    const char* host;
    std::uint16_t port;
};

// The rows fix the defaults. A missing, empty or zero port gives 23 in Telnet mode and 3
// otherwise. Brackets are stripped from the host. A bracketless text with several colons, such as
// 2001:db8::7, is taken whole as the host.
const AddressCase kAddressCases[] = {
    {"explicit port", "kov.example:2001", false, kSuccess, "kov.example", 2001},
    {"bare name in telnet mode", "kov.example", true, kSuccess, "kov.example", 23},
    {"bare name in kov term mode", "kov.example", false, kSuccess, "kov.example", 3},
    {"port zero is the default", "10.1.2.3:0", true, kSuccess, "10.1.2.3", 23},
    {"empty port is the default", "10.1.2.3:", false, kSuccess, "10.1.2.3", 3},
    {"port too large", "h:65536", true, link::kBadArgument, "", 0},
    {"port not a number", "h:telnet", true, link::kBadArgument, "", 0},
    {"port with trailing text", "h:23x", true, link::kBadArgument, "", 0},
    {"no host", ":23", true, link::kBadArgument, "", 0},
    {"empty address", "", true, link::kBadArgument, "", 0},
    {"IPv6 with a port", "[::1]:2323", true, kSuccess, "::1", 2323},
    {"IPv6 in brackets, default port", "[fe80::1%eth0]", false, kSuccess, "fe80::1%eth0", 3},
    {"IPv6 without brackets", "2001:db8::7", true, kSuccess, "2001:db8::7", 23},
    {"name in brackets", "[kov.example]:24", true, kSuccess, "kov.example", 24},
    {"unclosed bracket", "[::1:23", true, link::kBadArgument, "", 0},
    {"text after the bracket", "[::1]23", true, link::kBadArgument, "", 0},
    {"empty brackets", "[]:23", true, link::kBadArgument, "", 0},
    {"IPv6 port too large", "[::1]:70000", true, link::kBadArgument, "", 0},
};

class Address : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Address, Parses) {
    const AddressCase& row = GetParam();
    SiteAddress parsed;
    // ASSERT, so a wrong status ends the case before host and port are compared.
    ASSERT_EQ(parseSiteAddress(row.text, row.telnet, parsed), row.status);
    // Failing rows carry an empty host and port 0, which are never checked.
    if (row.status != kSuccess) return;
    EXPECT_EQ(parsed.host, row.host);
    EXPECT_EQ(parsed.port, row.port);
}

INSTANTIATE_TEST_SUITE_P(Table, Address, ::testing::ValuesIn(kAddressCases), RowName());

TEST(ConnectingText, NamesTheSiteElseItsAddress) {
    // The site name wins when set; an empty name falls back to the address text as given, port
    // included.
    EXPECT_EQ(link::connectingText("Office", "10.0.0.1:23"), "Connecting to Office");
    EXPECT_EQ(link::connectingText("", "10.0.0.1:23"), "Connecting to 10.0.0.1:23");
}

TEST(SessionStart, ThirtyBytesOfTerminalShape) {
    auto record = buildSessionStart();
    // Only the first seven bytes are listed; value-initialization of the array zeroes the rest up
    // to kSessionStartSize.
    std::array<std::uint8_t, kSessionStartSize> expected{0x19, 0x06, 0x00, 0x00, 8, 25, 80};
    EXPECT_EQ(record, expected);
}

}  // namespace
}  // namespace kov::test
