/*
 * Tests the models behind the server's property-sheet pages without any widgets: the Control
 * page's tick boxes and their event-class mask bits, the Events page's capacity entry, and the
 * add, edit and remove rules of the Accounts and IP addresses pages. Each test builds a
 * HubFixture, whose state points at KOVUAF.WIN and KovNet.cfg in a temporary directory. It then
 * either reads a page's values, changes them and accepts, or calls a page model's methods. Results
 * are checked both in the in-memory Configuration and AccountLists and in the files reloaded
 * through the fixture. Account changes reach the lists at once but the file only on accept, while
 * an added trusted address is written at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ipv4_address.h"
#include "kovhub/ui/accounts_page_model.h"
#include "kovhub/ui/control_page_model.h"
#include "kovhub/ui/events_page_model.h"
#include "kovhub/ui/ip_addresses_page_model.h"
#include "ui_control_fixture.h"

namespace kov::hub {
namespace {

using testing::HubFixture;
using testing::readText;

// --- Control page -------------------------------------------------------------

TEST(ControlPage, EachBoxIsOneClassBit) {
    // The page's order is not the bits' order.
    const std::uint32_t bits[] = {0x02, 0x04, 0x01, 0x08};
    // Each box is ticked alone, and bits[] gives the mask bit expected for each page position, so
    // box 0 must yield 0x02 and box 2 must yield 0x01.
    for (std::size_t i = 0; i < kEventClassBoxes.size(); ++i) {
        ControlPageValues values;
        values.classes[i] = true;
        EXPECT_EQ(eventClassMaskOf(values), bits[i]) << kEventClassBoxes[i].label;
        // In the other direction, a mask holding just that bit, applied to default values, must
        // tick that one box and no other.
        EXPECT_EQ(withEventClassMask({}, bits[i]).classes, values.classes) << kEventClassBoxes[i].label;
    }
}

// A fresh Configuration ticks accounting and the boxes at positions 0, 2 and 3; position 1, bit
// 0x04 in the table above, stays clear.
TEST(ControlPage, DefaultMaskTicksEveryClassButIo) {
    Configuration configuration;
    ControlPageValues values = readControlPage(configuration);
    EXPECT_TRUE(values.accounting);
    EXPECT_EQ(values.classes, (std::array<bool, 4>{true, false, true, true}));
}

TEST(ControlPage, AcceptRebuildsTheMaskFromTheBoxesAloneAndSaves) {
    HubFixture hub;
    // Of the four box bits only 0x04 is set, so the page ticks box 1. Ticking box 3 adds 0x08, and
    // accept rebuilds 0x04 | 0x08 = 0x0C, dropping the upper bits 0xFFFFFFF0 that no box shows.
    hub.configuration.setEventClassMask(0xFFFFFFF0 | 0x04);
    ControlPageValues values = readControlPage(hub.configuration);
    values.accounting = false;
    values.classes[3] = true;  // Authentication
    ASSERT_TRUE(acceptControlPage(hub.state, values).ok());
    EXPECT_EQ(hub.configuration.eventClassMask(), 0x0Cu);
    EXPECT_FALSE(hub.configuration.accounting());
    auto saved = hub.configurationInFile();
    EXPECT_EQ(saved.eventClassMask, 0x0Cu);
    EXPECT_FALSE(saved.accounting);
}

TEST(ControlPage, UntickingAllClassesGivesMaskZero) {
    HubFixture hub;
    ControlPageValues values = readControlPage(hub.configuration);
    // Value-initialising the array unticks all four boxes, and the mask becomes zero rather than
    // any default.
    values.classes = {};
    ASSERT_TRUE(acceptControlPage(hub.state, values).ok());
    EXPECT_EQ(hub.configuration.eventClassMask(), 0u);
    EXPECT_EQ(hub.configurationInFile().eventClassMask, 0u);
}

TEST(ControlPage, UnwritableConfigurationKeepsTheValuesAndSaysSo) {
    HubFixture hub;
    // A file inside a directory that does not exist cannot be written, so accept reports
    // kCannotSave with the path in its message.
    hub.state.files.configurationFile = hub.directory.file("missing/KovNet.cfg");
    ControlPageValues values = readControlPage(hub.configuration);
    values.accounting = false;
    control::Outcome outcome = acceptControlPage(hub.state, values);
    EXPECT_EQ(outcome.status, control::kCannotSave);
    EXPECT_NE(outcome.message.find("missing/KovNet.cfg"), std::string::npos) << outcome.message;
    // The new accounting value is still taken in memory although saving failed.
    EXPECT_FALSE(hub.configuration.accounting());
}

// --- Events page --------------------------------------------------------------

TEST(EventsPage, CapacityEntriesAreBroughtIntoRange) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> lines;
    };
    // In-range numbers stay as they are. Numbers below 42, zero and negatives become 42, and
    // numbers above 5000 become 5000. Digits too many for any integer also become 5000, or 42 with
    // a minus sign. Surrounding spaces and a leading plus are accepted. Empty or blank text, a
    // lone sign, trailing or inner garbage and hexadecimal give no value.
    const Case cases[] = {
        {"10", 42},   {"9999", 5000}, {"42", 42},   {"41", 42},
        {"5000", 5000}, {"5001", 5000}, {"300", 300}, {" 300 ", 300},
        {"0", 42},    {"-7", 42},     {"+77", 77},
        {"99999999999999999999999", 5000},  // far past any integer
        {"-99999999999999999999999", 42},
        {"", std::nullopt}, {" ", std::nullopt}, {"-", std::nullopt}, {"abc", std::nullopt},
        {"12x", std::nullopt}, {"1 2", std::nullopt}, {"0x40", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseStorageCapacity(c.text), c.lines) << '"' << c.text << '"';
}

TEST(EventsPage, CapacityTenStoresFortyTwoAndNineThousandStoresFiveThousand) {
    // Through accept the same clamping reaches both memory and the file: 10 is stored as 42 and
    // 9999 as 5000.
    for (auto [entered, stored] : {std::pair{"10", 42}, std::pair{"9999", 5000}}) {
        HubFixture hub;
        EventsPageValues values = readEventsPage(hub.configuration);
        values.storageCapacity = entered;
        ASSERT_TRUE(acceptEventsPage(hub.state, values).ok());
        EXPECT_EQ(hub.configuration.storageCapacity(), stored);
        EXPECT_EQ(hub.configurationInFile().storageCapacity, stored);
    }
}

TEST(EventsPage, UnchangedValuesSaveNothing) {
    HubFixture hub;
    // Accepting unchanged values must leave KovNet.cfg unwritten.
    ASSERT_TRUE(acceptEventsPage(hub.state, readEventsPage(hub.configuration)).ok());
    EXPECT_FALSE(hub.fileExists(kConfigurationFileName));
}

TEST(EventsPage, UnreadableCapacityTakesNothing) {
    HubFixture hub;
    EventsPageValues values = readEventsPage(hub.configuration);
    values.fileLogging = true;
    // One bad field rejects the whole page: the ticked file logging is not taken and no file is
    // written. checkEventsPage gives the same status on its own, without the state.
    values.storageCapacity = "lots";
    EXPECT_EQ(checkEventsPage(values).status, control::kBadCapacity);
    control::Outcome outcome = acceptEventsPage(hub.state, values);
    EXPECT_EQ(outcome.status, control::kBadCapacity);
    EXPECT_EQ(outcome.message, "Storage capacity \"lots\" is not a number of lines (42 to 5000)");
    EXPECT_FALSE(hub.configuration.fileLogging());
    EXPECT_FALSE(hub.fileExists(kConfigurationFileName));
}

TEST(EventsPage, TickingFileLoggingWritesTheHistoryToEventLog) {
    HubFixture hub;
    // The clock is fixed at 01:02:03 so the file's lines can be compared exactly.
    EventLog log(hub.configuration, hub.directory.file(kEventLogFileName), serverAllocator(),
                 [] { return TimeOfDay{1, 2, 3}; });
    hub.state.log = &log;
    // This line is logged before file logging is turned on, yet it still reaches event.log. So
    // ticking the box writes the history held so far, then later lines follow, each ending in CR
    // LF.
    log.logAlways("before");
    EventsPageValues values = readEventsPage(hub.configuration);
    values.fileLogging = true;
    ASSERT_TRUE(acceptEventsPage(hub.state, values).ok());
    log.logAlways("after");
    EXPECT_EQ(readText(hub.directory.file(kEventLogFileName)), "01:02:03  before\r\n01:02:03  after\r\n");
    EXPECT_TRUE(hub.configurationInFile().fileLogging);

    // Unticking and accepting again stops file logging on the live log.
    values.fileLogging = false;
    ASSERT_TRUE(acceptEventsPage(hub.state, values).ok());
    EXPECT_FALSE(log.fileLoggingActive());
}

// Stands in for the server so the test can set the counters' values.
struct FakeCounters : ServerControl {
    std::int32_t threads = 0;
    std::size_t bytes = 0;
    std::int32_t activeConnections() const override { return threads; }
    std::size_t bytesInUse() const override { return bytes; }
};

// refresh gives texts only for counters whose value changed since the last call: the first call
// gives both, a repeat gives neither, and each later change gives only its own.
TEST(EventsPage, CountersAreRedrawnOnlyWhenTheyChange) {
    FakeCounters server;
    ServerCounters counters(server);
    CounterTexts first = counters.refresh();
    EXPECT_EQ(first.activeThreads, "0");
    EXPECT_EQ(first.allocatedMemory, "0");

    CounterTexts same = counters.refresh();
    EXPECT_FALSE(same.activeThreads || same.allocatedMemory);

    server.bytes = 4096;
    CounterTexts memory = counters.refresh();
    EXPECT_FALSE(memory.activeThreads);
    EXPECT_EQ(memory.allocatedMemory, "4096");

    server.threads = 3;
    CounterTexts threads = counters.refresh();
    EXPECT_EQ(threads.activeThreads, "3");
    EXPECT_FALSE(threads.allocatedMemory);
}

// --- Accounts page ------------------------------------------------------------

std::vector<std::string> rowNames(const AccountsPageModel& page) {
    std::vector<std::string> out;
    for (const Account& account : page.rows()) out.push_back(account.name);
    return out;
}

TEST(AccountsPage, DialogRules) {
    // These are the longest accepted lengths, 31 characters for a name and 32 for a password; one
    // more character is refused.
    const std::string name31(31, 'N');
    const std::string password32(32, 'p');
    struct Case {
        AccountFields fields;
        Status status;
    };
    const Case cases[] = {
        {{"SMITH", "secret"}, kSuccess},
        {{name31, password32}, kSuccess},  // both fields full
        {{"JONES", ""}, kSuccess},         // the empty password has a hash too
        {{"", "secret"}, control::kNameMissing},
        {{name31 + "N", "x"}, control::kNameTooLong},
        {{"BROWN", password32 + "p"}, control::kPasswordTooLong},
        {{"smith", "other"}, control::kNameTaken},  // names match without regard to case
    };
    // One model takes all cases in order, so "smith" meets the SMITH added by the first case. Only
    // accepted adds become rows, in add order.
    HubFixture hub;
    AccountsPageModel page(hub.state);
    for (const Case& c : cases) EXPECT_EQ(page.add(c.fields).status, c.status) << '"' << c.fields.name << '"';
    EXPECT_EQ(rowNames(page), (std::vector<std::string>{"SMITH", name31, "JONES"}));
    // The refusal quotes the name as stored, not as typed.
    EXPECT_EQ(page.add({"smith", "x"}).message, "An account named <SMITH> exists already");
}

TEST(AccountsPage, EditAndRemoveNeedAnAccount) {
    HubFixture hub;
    AccountsPageModel page(hub.state);
    // No account has id 7 in an empty model, and the refused calls leave changed() false.
    EXPECT_EQ(page.edit(7, {"X", ""}).status, control::kNoSuchAccount);
    EXPECT_EQ(page.remove(7).status, control::kNoSuchAccount);
    EXPECT_FALSE(page.changed());
}

TEST(AccountsPage, DialogEditsApplyAtOnceAndTheFileIsSavedOnAccept) {
    HubFixture hub;
    AccountsPageModel page(hub.state);
    ASSERT_TRUE(page.add({"SMITH", "a"}).ok());
    ASSERT_TRUE(page.add({"JONES", "b"}).ok());
    EXPECT_TRUE(page.changed());
    // Added accounts are in service at once, and findAccount matches "jones" against JONES.
    EXPECT_TRUE(hub.lists.findAccount("jones"));     // in service before any accept
    EXPECT_FALSE(hub.fileExists(kAccountFileName));  // not saved yet

    // Accept writes the file in row order and clears changed().
    ASSERT_TRUE(page.accept().ok());
    EXPECT_FALSE(page.changed());
    EXPECT_EQ(hub.namesInFile(), (std::vector<std::string>{"SMITH", "JONES"}));
}

TEST(AccountsPage, RemovingAndAcceptingRewritesTheFileWithoutIt) {
    HubFixture hub;
    AccountsPageModel page(hub.state);
    ASSERT_TRUE(page.add({"SMITH", "a"}).ok());
    ASSERT_TRUE(page.add({"JONES", "b"}).ok());
    ASSERT_TRUE(page.accept().ok());

    EntryId smith = page.rows().front().id;
    EXPECT_EQ(page.remove(smith).message, "Account <SMITH> removed");
    EXPECT_EQ(rowNames(page), (std::vector<std::string>{"JONES"}));
    ASSERT_TRUE(page.accept().ok());
    EXPECT_EQ(hub.namesInFile(), (std::vector<std::string>{"JONES"}));

    // Added again, it goes to the end.
    ASSERT_TRUE(page.add({"SMITH", "a"}).ok());
    ASSERT_TRUE(page.accept().ok());
    EXPECT_EQ(hub.namesInFile(), (std::vector<std::string>{"JONES", "SMITH"}));
}

TEST(AccountsPage, CancelKeepsDialogEditsInMemoryButWritesNothing) {
    HubFixture hub;
    {
        AccountsPageModel page(hub.state);
        ASSERT_TRUE(page.add({"SMITH", "a"}).ok());
        ASSERT_TRUE(page.accept().ok());
    }
    // A second model on the same state starts with nothing changed.
    AccountsPageModel page(hub.state);  // the sheet opened again
    EXPECT_FALSE(page.changed());
    // Removal takes SMITH out of the lists at once, yet without accept the file still holds it.
    ASSERT_TRUE(page.remove(page.rows().front().id).ok());
    // Cancel: the page is never accepted.
    EXPECT_FALSE(hub.lists.findAccount("SMITH"));
    EXPECT_EQ(hub.namesInFile(), (std::vector<std::string>{"SMITH"}));
    page.load();
    EXPECT_FALSE(page.changed());
}

TEST(AccountsPage, EditReplacesNameAndHashInPlace) {
    HubFixture hub;
    AccountsPageModel page(hub.state);
    ASSERT_TRUE(page.add({"SMITH", "a"}).ok());
    ASSERT_TRUE(page.add({"JONES", "b"}).ok());
    EntryId smith = page.rows().front().id;
    // editFields gives the stored name and an empty password.
    EXPECT_EQ(page.editFields(smith).name, "SMITH");
    EXPECT_EQ(page.editFields(smith).password, "");

    // Another account's name in a different case is refused, while the account's own name in a
    // different case is accepted and keeps its row.
    EXPECT_EQ(page.edit(smith, {"jones", "c"}).status, control::kNameTaken);  // another account's name
    ASSERT_TRUE(page.edit(smith, {"Smith", "new"}).ok());                      // its own name, other case
    EXPECT_EQ(rowNames(page), (std::vector<std::string>{"Smith", "JONES"}));
    // The hash for password "new" is checked against hashPassword("NEW"), so the test expects case
    // not to change the stored hash. An empty password gives the hash of "".
    EXPECT_EQ(hub.lists.findAccount("SMITH")->hash, *hashPassword("NEW"));
    ASSERT_TRUE(page.edit(smith, {"Smith", ""}).ok());
    EXPECT_EQ(hub.lists.findAccount("SMITH")->hash, *hashPassword(""));
}

// --- IP addresses page ----------------------------------------------------------

std::vector<std::string> rowTexts(const IpAddressesPageModel& page) {
    std::vector<std::string> out;
    for (const TrustedAddressRow& row : page.rows()) out.push_back(row.text);
    return out;
}

TEST(IpAddressesPage, AddRules) {
    struct Case {
        const char* text;
        Status status;
    };
    const Case cases[] = {
        {"10.0.0.1", kSuccess},
        {"0.0.0.0", control::kNotAnAddress},
        {"", control::kNotAnAddress},
        {"10.0.0", control::kNotAnAddress},
        {"10.0.0.256", control::kNotAnAddress},
        {"host.example", control::kNotAnAddress},
        {"010.000.000.001", control::kNotAnAddress},  // leading zeros: octal to other tools
        {"10.0.0.1", control::kAddressTrusted},
        {"192.168.1.7", kSuccess},
    };
    HubFixture hub;
    IpAddressesPageModel page(hub.state);
    for (const Case& c : cases) EXPECT_EQ(page.add(c.text).status, c.status) << '"' << c.text << '"';
    EXPECT_EQ(rowTexts(page), (std::vector<std::string>{"10.0.0.1", "192.168.1.7"}));
}

TEST(IpAddressesPage, AnAddedAddressIsSavedAtOnce) {
    HubFixture hub;
    IpAddressesPageModel page(hub.state);
    ASSERT_TRUE(page.add("10.0.0.1").ok());
    EXPECT_EQ(hub.addressesInFile(), (std::vector<std::uint32_t>{0x0100000A}));
}

TEST(IpAddressesPage, ZeroOrEmptyAddsNothing) {
    HubFixture hub;
    IpAddressesPageModel page(hub.state);
    for (const char* text : {"0.0.0.0", ""}) EXPECT_FALSE(page.add(text).ok());
    EXPECT_TRUE(page.rows().empty());
    EXPECT_TRUE(hub.lists.trustedAddresses().empty());
    // Refused adds create no KOVUAF.WIN, the file that holds the trusted addresses along with the
    // accounts.
    EXPECT_FALSE(hub.fileExists(kAccountFileName));
}

TEST(IpAddressesPage, RemovedAddressesLeaveServiceAtOnceAndTheFileOnAccept) {
    HubFixture hub;
    IpAddressesPageModel page(hub.state);
    for (const char* text : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) ASSERT_TRUE(page.add(text).ok());
    // The selection need not be contiguous; rows 0 and 2 are removed together.
    std::vector<EntryId> selected = {page.rows()[0].id, page.rows()[2].id};
    EXPECT_EQ(page.remove(selected).message, "10.0.0.1, 10.0.0.3 removed from the trusted addresses");
    EXPECT_EQ(rowTexts(page), (std::vector<std::string>{"10.0.0.2"}));
    // Removed addresses stop being trusted at once, but the file keeps all three until accept.
    EXPECT_FALSE(hub.lists.isTrusted(*parseDottedQuadValue("10.0.0.1")));
    EXPECT_EQ(hub.addressesInFile().size(), 3u);

    ASSERT_TRUE(page.accept().ok());
    EXPECT_EQ(hub.addressesInFile(), (std::vector<std::uint32_t>{*parseDottedQuadValue("10.0.0.2")}));
}

}  // namespace
}  // namespace kov::hub
