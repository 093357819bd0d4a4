/*
 * Tests the account lists and the account file that stores them. The lists hold accounts and
 * trusted addresses in memory and handle edits and lookups; records() turns them into records, and
 * saveAccountFile and loadAccountFile move those records to and from a file. The tests cover field
 * limits, address parsing, case-insensitive lookup, the exact bytes written, the file's mode,
 * record order, the record kind, and damaged, truncated or oversized input. Each test builds its
 * own lists, and tests that touch files work in a TemporaryDirectory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/ipv4_address.h"
#include "common/record_file.h"
#include "kovhub/accounts/account_file.h"
#include "kovhub/accounts/account_lists.h"
#include "log_test_support.h"

namespace kov::hub {
namespace {

using testing::TemporaryDirectory;

// Flattens the accounts to their names in list order, so a whole list can be compared with one
// vector.
std::vector<std::string> names(const AccountLists& lists) {
    std::vector<std::string> out;
    for (const Account& account : lists.accounts()) out.push_back(account.name);
    return out;
}

// The same for trusted addresses; each is the stored 32-bit value, with the first octet in the
// lowest byte.
std::vector<std::uint32_t> addresses(const AccountLists& lists) {
    std::vector<std::uint32_t> out;
    for (const TrustedAddress& trusted : lists.trustedAddresses()) out.push_back(trusted.address);
    return out;
}

TEST(AccountLists, RefusesWhatDoesNotFitTheFields) {
    AccountLists lists;
    // A 31-byte name and a 32-byte password are accepted; one byte more than either is refused.
    const std::string name31(31, 'n'), password32(32, 'p');
    EXPECT_EQ(lists.addAccount(name31, password32), EditResult::Done);
    EXPECT_EQ(lists.addAccount(name31 + "n", "pw"), EditResult::NameTooLong);
    EXPECT_EQ(lists.addAccount("user", password32 + "p"), EditResult::PasswordTooLong);
    EXPECT_EQ(lists.changeAccount(0, name31 + "n", "pw"), EditResult::NameTooLong);
    EXPECT_EQ(lists.changeAccount(0, "user", password32 + "p"), EditResult::PasswordTooLong);
    // Id 7 names no entry, since only one account exists.
    EXPECT_EQ(lists.changeAccount(7, "user", "pw"), EditResult::NoSuchEntry);
    // None of the refused edits changed the list: the single accepted account is still the only
    // one.
    EXPECT_EQ(names(lists), std::vector<std::string>{name31});
}

TEST(AccountLists, TrustedAddressTextMustBeANonZeroAddress) {
    AccountLists lists;
    // Refused texts: the all-zero address, an empty text, three parts, an octet over 255, and
    // non-digits.
    for (const char* text : {"0.0.0.0", "", "1.2.3", "300.1.1.1", "a.b.c.d"})
        EXPECT_EQ(lists.addTrustedAddress(text), EditResult::NotAnAddress) << text;
    EXPECT_EQ(lists.addTrustedAddress("10.0.0.1"), EditResult::Done);
    EXPECT_EQ(addresses(lists), std::vector<std::uint32_t>{0x0100000A});
    EXPECT_TRUE(lists.isTrusted(0x0100000A));
    EXPECT_FALSE(lists.isTrusted(0x0A));
}

TEST(AccountLists, FindIgnoresCaseAndDeletedAccounts) {
    AccountLists lists;
    EntryId first = 0, second = 0;
    ASSERT_EQ(lists.addAccount("smith", "one", &first), EditResult::Done);
    // Names that differ only in case are both accepted; lookup then returns the earlier one.
    ASSERT_EQ(lists.addAccount("SMITH", "two", &second), EditResult::Done);
    EXPECT_EQ(lists.findAccount("Smith")->id, first);
    EXPECT_EQ(lists.findAccount("SMITH")->hash, hashPassword("one"));
    EXPECT_EQ(lists.removeAccount(first), EditResult::Done);
    // Removing an id that is already gone reports NoSuchEntry rather than succeeding twice.
    EXPECT_EQ(lists.removeAccount(first), EditResult::NoSuchEntry);
    // With the first entry removed, the same lookup falls through to the second.
    EXPECT_EQ(lists.findAccount("smith")->id, second);
    // Matching is on the whole name: a prefix or a longer name finds nothing.
    EXPECT_EQ(lists.findAccount("smit"), std::nullopt);
    EXPECT_EQ(lists.findAccount("smith2"), std::nullopt);
}

TEST(AccountLists, ChangeReplacesNameAndHash) {
    AccountLists lists;
    EntryId id = 0;
    ASSERT_EQ(lists.addAccount("smith", "old", &id), EditResult::Done);
    // An empty password is accepted and hashed like any other.
    ASSERT_EQ(lists.changeAccount(id, "jones", ""), EditResult::Done);
    EXPECT_EQ(lists.findAccount("smith"), std::nullopt);
    EXPECT_EQ(lists.findAccount("jones")->hash, hashPassword(""));
}

TEST(AccountFile, TrustedAddressRecordBytes) {
    AccountLists lists;
    ASSERT_EQ(lists.addTrustedAddress("10.0.0.1"), EditResult::Done);
    ASSERT_EQ(lists.addTrustedAddress("10.0.0.0"), EditResult::Done);
    TemporaryDirectory directory;
    const std::string path = directory.file(kAccountFileName);
    ASSERT_EQ(saveAccountFile(lists, path), 0);
    // The expected file content is compared byte for byte. It holds the two address records in the
    // order they were added.
    const std::vector<std::uint8_t> expected = {
        10, 0, 0, 0, 0x0C, 0x01, 0x02, 0x0D, 0x04, 0x0A, 0x00, 0x00, 0x01, 0x00,  // 10.0.0.1
        7,  0, 0, 0, 0x0C, 0x01, 0x02, 0x0D, 0x01, 0x0A, 0x00,                    // 10.0.0.0
    };
    EXPECT_EQ(testing::readBytes(path), expected);
}

// The hashes log in as they stand: the file is its owner's alone, whether
// it is new or replaces one that others could read, and an old readable
// file is closed to them when the server starts.
TEST(AccountFile, OnlyItsOwnerMayReadIt) {
    AccountLists lists;
    ASSERT_EQ(lists.addAccount("smith", "secret"), EditResult::Done);
    TemporaryDirectory directory;
    const std::string path = directory.file(kAccountFileName);
    auto modeOf = [&] {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_mode & 07777;
    };
    // A newly created file gets mode 0600.
    ASSERT_EQ(saveAccountFile(lists, path), 0);
    EXPECT_EQ(modeOf(), 0600u);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // Saving over a file that others could read sets it back to 0600.
    ASSERT_EQ(saveAccountFile(lists, path), 0);
    EXPECT_EQ(modeOf(), 0600u);

    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    // protectAccountFile closes a readable file without rewriting it.
    protectAccountFile(path);
    EXPECT_EQ(modeOf(), 0600u);
    struct stat file {}, folder {};
    ASSERT_EQ(::stat(path.c_str(), &file), 0);
    ASSERT_EQ(::stat(directory.path().c_str(), &folder), 0);
    // The file belongs to the same user as its directory.
    EXPECT_EQ(file.st_uid, folder.st_uid);
}

TEST(AccountFile, AccountsFirstThenAddressesDeletedLeftOut) {
    AccountLists lists;
    EntryId gone = 0;
    ASSERT_EQ(lists.addTrustedAddress("1.2.3.4", &gone), EditResult::Done);
    ASSERT_EQ(lists.addAccount("ab", ""), EditResult::Done);
    ASSERT_EQ(lists.addTrustedAddress("5.6.7.8"), EditResult::Done);
    ASSERT_EQ(lists.removeTrustedAddress(gone), EditResult::Done);
    EXPECT_FALSE(lists.isTrusted(0x04030201));
    const PasswordHash hash = hashPassword("").value();
    Bytes account = {0x0A, 0x02, 'a', 'b', 0x0B, 0x20};
    account.insert(account.end(), hash.begin(), hash.end());
    account.push_back(0x00);
    // records() puts the account before the remaining address, even though an address was added
    // first. The removed address is left out.
    const std::vector<Bytes> expected = {account, {0x0C, 0x01, 0x02, 0x0D, 0x04, 5, 6, 7, 8, 0x00}};
    EXPECT_EQ(lists.records(), expected);
}

TEST(AccountFile, RemoveSaveAndAddAgainPutsTheAccountLast) {
    TemporaryDirectory directory;
    const std::string path = directory.file(kAccountFileName);
    AccountLists lists;
    EntryId smith = 0;
    ASSERT_EQ(lists.addAccount("smith", "pw", &smith), EditResult::Done);
    ASSERT_EQ(lists.addAccount("jones", "pw"), EditResult::Done);
    // Removing smith before the save leaves only jones in the file.
    ASSERT_EQ(lists.removeAccount(smith), EditResult::Done);
    ASSERT_EQ(saveAccountFile(lists, path), 0);

    AccountLists reloaded;
    loadAccountFile(reloaded, path);
    EXPECT_EQ(names(reloaded), std::vector<std::string>{"jones"});

    // Adding smith again gives a new entry, which goes after jones.
    ASSERT_EQ(lists.addAccount("smith", "pw"), EditResult::Done);
    ASSERT_EQ(saveAccountFile(lists, path), 0);
    AccountLists again;
    loadAccountFile(again, path);
    EXPECT_EQ(names(again), (std::vector<std::string>{"jones", "smith"}));
    // The account was added with "pw", yet its hash equals that of "PW".
    EXPECT_EQ(again.findAccount("SMITH")->hash, hashPassword("PW"));
}

TEST(AccountFile, KindTellsAccountsFromAddresses) {
    const PasswordHash hash = hashPassword("x").value();
    // Builds an account record with tag 10 for the name and tag 11 for the hash, plus tag 12
    // holding the kind when one is given.
    auto account = [&](std::optional<std::uint32_t> kind) {
        RecordWriter writer;
        if (kind) writer.integer(12, *kind);
        return writer.text(10, "user").bytes(11, hash).finish();
    };
    AccountLists lists;
    lists.loadRecords(std::vector<Bytes>{
        account(std::nullopt),
        account(0),
        account(1),                                                // tag 12 = 1 is an account too
        RecordWriter().integer(12, 2).integer(13, 0x0A).finish(),  // a trusted address
        RecordWriter().integer(12, 7).integer(13, 0x0B).finish(),  // any other kind as well
        RecordWriter().integer(12, 2).finish(),                    // no address: reads as 0
    });
    // A missing kind, kind 0 and kind 1 all load as accounts.
    EXPECT_EQ(names(lists), (std::vector<std::string>{"user", "user", "user"}));
    // Kinds 2 and 7 load as trusted addresses. A record without tag 13 loads with address 0.
    EXPECT_EQ(addresses(lists), (std::vector<std::uint32_t>{0x0A, 0x0B, 0}));
}

TEST(AccountFile, DamagedAccountRecords) {
    const PasswordHash hash = hashPassword("x").value();
    AccountLists lists;
    lists.loadRecords(std::vector<Bytes>{
        RecordWriter().text(10, "nohash").finish(),
        RecordWriter().text(10, "shorthash").bytes(11, ByteView(hash).first(31)).finish(),
        RecordWriter().text(10, std::string(40, 'L')).bytes(11, hash).finish(),
        RecordWriter().text(10, std::string("nul\0tail", 8)).bytes(11, hash).finish(),
        RecordWriter().bytes(11, hash).finish(),
    });
    // No whole hash: not taken. Long names are cut to the field, and a name
    // ends at a NUL.
    EXPECT_EQ(names(lists), (std::vector<std::string>{std::string(31, 'L'), "nul", ""}));
}

TEST(AccountFile, TruncatedAtEveryLengthKeepsWholeRecords) {
    AccountLists lists;
    ASSERT_EQ(lists.addAccount("smith", "one"), EditResult::Done);
    ASSERT_EQ(lists.addAccount("jones", "two"), EditResult::Done);
    ASSERT_EQ(lists.addTrustedAddress("10.0.0.1"), EditResult::Done);
    const std::vector<Bytes> records = lists.records();
    const Bytes content = buildRecordFile(records);
    // Each record takes 4 bytes in the file before its contents, so a record of 20 bytes that
    // starts at 0 ends at 24.
    std::vector<std::size_t> ends;  // where each whole record ends in the file
    std::size_t end = 0;
    for (const Bytes& record : records) ends.push_back(end += 4 + record.size());

    TemporaryDirectory directory;
    const std::string path = directory.file(kAccountFileName);
    // Every prefix of the file is loaded, from empty to whole. A prefix must yield exactly the
    // records that lie wholly inside it, so lengths 0 to 23 in the example above load nothing.
    for (std::size_t length = 0; length <= content.size(); ++length) {
        testing::writeBytes(path, Bytes(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(length)));
        AccountLists loaded;
        loadAccountFile(loaded, path);
        std::size_t whole = 0;
        while (whole < ends.size() && ends[whole] <= length) ++whole;
        EXPECT_EQ(loaded.accounts().size() + loaded.trustedAddresses().size(), whole) << "length " << length;
    }
}

TEST(AccountFile, RecordAbove512BytesEndsTheRead) {
    // This record exceeds the 512-byte limit because its name alone is 520 bytes.
    const Bytes big = RecordWriter().text(10, std::string(520, 'x')).bytes(11, hashPassword("").value()).finish();
    const Bytes good = RecordWriter().text(10, "ok").bytes(11, hashPassword("").value()).finish();
    TemporaryDirectory directory;
    const std::string path = directory.file(kAccountFileName);
    testing::writeBytes(path, buildRecordFile({good, big, good}));
    AccountLists lists;
    loadAccountFile(lists, path);
    // Reading stops at the oversized record, so the good record after it is not loaded either.
    EXPECT_EQ(names(lists), std::vector<std::string>{"ok"});
}

TEST(AccountFile, MissingFileLeavesListsEmptyAndUnwritableFileIsReported) {
    TemporaryDirectory directory;
    AccountLists lists;
    // A path inside a directory that does not exist leaves both lists empty without failing.
    loadAccountFile(lists, directory.file("absent/KOVUAF.WIN"));
    EXPECT_TRUE(lists.accounts().empty());
    EXPECT_TRUE(lists.trustedAddresses().empty());
    ASSERT_EQ(lists.addAccount("a", "b"), EditResult::Done);
    // Saving to that path reports a non-zero status.
    EXPECT_NE(saveAccountFile(lists, directory.file("absent/KOVUAF.WIN")), 0);
    // A failed save leaves the lists in memory as they were.
    EXPECT_EQ(names(lists), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace kov::hub
