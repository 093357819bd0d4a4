/*
 * Keeps the accounts and the trusted addresses in two vectors behind one mutex, and converts both
 * to and from account-file records. Every public method locks before touching either vector.
 * Removal sets a deleted flag instead of erasing, so an id is a vector index that never shifts.
 * Every reader skips flagged entries, and records() leaves them out, so they are dropped at the
 * next save and reload.
 */
#include "kovhub/accounts/account_lists.h"

#include <algorithm>
#include <mutex>

#include "common/ipv4_address.h"

namespace kov::hub {

namespace {

// Fields of the account file's records.
constexpr std::uint32_t kTagUserName = 10;
constexpr std::uint32_t kTagPasswordHash = 11;
constexpr std::uint32_t kTagKind = 12;
constexpr std::uint32_t kTagAddress = 13;
// This kind is written on every trusted-address record. Account records carry no kind field, so
// they read back with kind 0 and load as accounts again.
constexpr std::uint32_t kKindTrustedAddress = 2;

bool isAccountKind(std::uint32_t kind) { return kind == 0 || kind == 1; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Only ASCII a-z are folded and other bytes must match exactly. Names of different lengths never
// match: "alice" equals "ALICE" but not "alice ".
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return upper(x) == upper(y); });
}

// A stored name ends at its first NUL and fits the 32-byte field.
std::string storedName(std::string_view text) {
    // For example, "ab\0cd" is stored as "ab", and a 40-character name loaded from the file keeps
    // its first 31.
    text = text.substr(0, text.find('\0'));
    return std::string(text.substr(0, kMaxUserNameLength));
}

// Checks that the name and the password fit their fields, and hashes the
// password.
EditResult prepareAccount(std::string_view name, std::string_view password, PasswordHash& hash) {
    // A name over 31 characters is refused here rather than cut, so on add and change storedName
    // only strips from a NUL onward.
    if (name.size() > kMaxUserNameLength) return EditResult::NameTooLong;
    auto hashed = hashPassword(password);
    if (!hashed) return EditResult::PasswordTooLong;
    hash = *hashed;
    return EditResult::Done;
}

// Removal only marks an entry, so ids stay valid and readers never meet a
// freed entry.
template <class Entry>
EditResult markDeleted(std::vector<Entry>& entries, EntryId id) {
    if (id >= entries.size() || entries[id].deleted) return EditResult::NoSuchEntry;
    entries[id].deleted = true;
    return EditResult::Done;
}

}  // namespace

// Appends without clearing, so loading the same records twice duplicates them. A record of any
// kind other than 0 or 1 becomes a trusted address, whatever else it holds.
void AccountLists::loadRecords(std::span<const Bytes> records) {
    std::lock_guard lock(lock_);
    for (const Bytes& record : records) {
        RecordReader reader(record);
        if (!isAccountKind(reader.integerOr0(kTagKind))) {
            trusted_.push_back({reader.integerOr0(kTagAddress), false});
            continue;
        }
        // Without a whole hash the account could only be matched by a guess
        // of the missing bytes, so such a record is not taken.
        auto hash = reader.field(kTagPasswordHash);
        if (!hash || hash->size() != kPasswordHashSize) continue;
        // A record without a name field loads with an empty name.
        AccountEntry entry{storedName(reader.text(kTagUserName).value_or("")), {}, false};
        std::ranges::copy(*hash, entry.hash.begin());
        accounts_.push_back(std::move(entry));
    }
}

std::vector<Bytes> AccountLists::records() const {
    std::lock_guard lock(lock_);
    std::vector<Bytes> out;
    for (const AccountEntry& account : accounts_) {
        if (account.deleted) continue;
        out.push_back(RecordWriter().text(kTagUserName, account.name).bytes(kTagPasswordHash, account.hash).finish());
    }
    for (const TrustedEntry& trusted : trusted_) {
        if (trusted.deleted) continue;
        out.push_back(RecordWriter().integer(kTagKind, kKindTrustedAddress).integer(kTagAddress, trusted.address).finish());
    }
    return out;
}

EditResult AccountLists::addAccount(std::string_view name, std::string_view password, EntryId* id) {
    PasswordHash hash;
    // Hashing runs before the lock is taken, so login readers do not wait on it. A refused name or
    // password leaves the lists untouched.
    if (EditResult result = prepareAccount(name, password, hash); result != EditResult::Done) return result;
    std::lock_guard lock(lock_);
    accounts_.push_back({storedName(name), hash, false});
    // The index is read under the same lock as the push, so two adds at once get different ids.
    if (id) *id = accounts_.size() - 1;
    return EditResult::Done;
}

EditResult AccountLists::changeAccount(EntryId id, std::string_view name, std::string_view password) {
    PasswordHash hash;
    if (EditResult result = prepareAccount(name, password, hash); result != EditResult::Done) return result;
    std::lock_guard lock(lock_);
    // The id is checked only after hashing. A bad or deleted id returns NoSuchEntry and changes
    // nothing.
    if (id >= accounts_.size() || accounts_[id].deleted) return EditResult::NoSuchEntry;
    accounts_[id].name = storedName(name);
    accounts_[id].hash = hash;
    return EditResult::Done;
}

EditResult AccountLists::removeAccount(EntryId id) {
    std::lock_guard lock(lock_);
    return markDeleted(accounts_, id);
}

EditResult AccountLists::addTrustedAddress(std::string_view dottedQuad, EntryId* id) {
    auto address = parseDottedQuadValue(dottedQuad);
    // Duplicates are not checked, so the same address may be added twice, and isTrusted matches
    // either entry.
    if (!address || *address == 0) return EditResult::NotAnAddress;
    std::lock_guard lock(lock_);
    trusted_.push_back({*address, false});
    if (id) *id = trusted_.size() - 1;
    return EditResult::Done;
}

EditResult AccountLists::removeTrustedAddress(EntryId id) {
    std::lock_guard lock(lock_);
    return markDeleted(trusted_, id);
}

// Neither add nor change checks names for repeats, so the lowest-index live match wins. The result
// is built from copies taken under the lock.
std::optional<Account> AccountLists::findAccount(std::string_view name) const {
    std::lock_guard lock(lock_);
    for (EntryId id = 0; id < accounts_.size(); ++id) {
        const AccountEntry& entry = accounts_[id];
        if (!entry.deleted && equalIgnoringCase(entry.name, name)) return Account{id, entry.name, entry.hash};
    }
    return std::nullopt;
}

bool AccountLists::isTrusted(std::uint32_t address) const {
    std::lock_guard lock(lock_);
    return std::ranges::any_of(trusted_, [&](const TrustedEntry& t) { return !t.deleted && t.address == address; });
}

// Each Account carries its index, so an id shown on a page can be passed straight to changeAccount
// or removeAccount.
std::vector<Account> AccountLists::accounts() const {
    std::lock_guard lock(lock_);
    std::vector<Account> out;
    for (EntryId id = 0; id < accounts_.size(); ++id)
        if (!accounts_[id].deleted) out.push_back({id, accounts_[id].name, accounts_[id].hash});
    return out;
}

std::vector<TrustedAddress> AccountLists::trustedAddresses() const {
    std::lock_guard lock(lock_);
    std::vector<TrustedAddress> out;
    for (EntryId id = 0; id < trusted_.size(); ++id)
        if (!trusted_[id].deleted) out.push_back({id, trusted_[id].address});
    return out;
}

}  // namespace kov::hub
