// The account list and the trusted address list. The user-interface thread
// changes them; connection threads read them during logins. Entries are never
// taken out while the server runs: removal marks them deleted, so an entry's
// id stays valid for the life of the lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/record.h"
#include "kovhub/accounts/password_hash.h"

namespace kov::hub {

// A user name fills a 32-byte field with its terminating NUL.
inline constexpr std::size_t kMaxUserNameLength = 31;

using EntryId = std::size_t;

struct Account {
    EntryId id = 0;
    std::string name;
    PasswordHash hash{};
};

struct TrustedAddress {
    EntryId id = 0;
    std::uint32_t address = 0;  // socket-layer order, first octet lowest
};

enum class EditResult {
    Done,
    NameTooLong,      // over kMaxUserNameLength characters
    PasswordTooLong,  // over kMaxPasswordLength characters
    NotAnAddress,     // not four numbers 0..255, or the address 0
    NoSuchEntry,      // the id names no entry, or a deleted one
};

class AccountLists {
public:
    // Appends the entries of account-file records: an account for a tag 12
    // of 0, 1 or none; a trusted address for any other tag 12.
    void loadRecords(std::span<const Bytes> records);
    // The records of the account file: accounts, then trusted addresses,
    // each in list order, deleted entries left out.
    std::vector<Bytes> records() const;

    // The new account goes to the end of the list; `id` receives its id.
    EditResult addAccount(std::string_view name, std::string_view password, EntryId* id = nullptr);
    // Replaces name and hash; an empty password gives the empty password's hash.
    EditResult changeAccount(EntryId id, std::string_view name, std::string_view password);
    EditResult removeAccount(EntryId id);

    EditResult addTrustedAddress(std::string_view dottedQuad, EntryId* id = nullptr);
    EditResult removeTrustedAddress(EntryId id);

    // The first account not deleted whose name matches without regard to case.
    std::optional<Account> findAccount(std::string_view name) const;
    bool isTrusted(std::uint32_t address) const;

    // The entries not deleted, in list order (what the pages show).
    std::vector<Account> accounts() const;
    std::vector<TrustedAddress> trustedAddresses() const;

private:
    struct AccountEntry {
        std::string name;
        PasswordHash hash{};
        bool deleted = false;
    };
    struct TrustedEntry {
        std::uint32_t address = 0;
        bool deleted = false;
    };

    // Held only for a scan or a single change; logins are too rare for
    // readers to need a lock of their own.
    mutable std::mutex lock_;
    std::vector<AccountEntry> accounts_;
    std::vector<TrustedEntry> trusted_;
};

}  // namespace kov::hub
