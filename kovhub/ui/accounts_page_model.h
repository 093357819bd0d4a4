// The Accounts page and its "Authorized Account" dialog: the account list as
// the page shows it, and the rules for adding, changing and removing an
// account. Dialog edits apply to the in-memory list at once; the account
// file is saved when the page is accepted and something changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kovhub/accounts/account_lists.h"
#include "kovhub/ui/control_messages.h"
#include "kovhub/ui/server_handle.h"

namespace kov::hub {

inline constexpr char kAccountsColumnTitle[] = "Name";
inline constexpr char kAddAccountLabel[] = "Add account";
inline constexpr char kEditAccountLabel[] = "Edit account";
inline constexpr char kRemoveAccountLabel[] = "Remove account";
inline constexpr char kAccountDialogTitle[] = "Authorized Account";
inline constexpr char kAccountNameLabel[] = "Name:";
inline constexpr char kAccountPasswordLabel[] = "Password:";

// What the "Authorized Account" dialog holds.
struct AccountFields {
    std::string name;
    std::string password;
};

class AccountsPageModel {
public:
    explicit AccountsPageModel(HubState& state) : state_(state) { load(); }

    // Reads the list and clears the accounts-changed mark.
    void load();
    // The accounts not deleted, in list order.
    const std::vector<Account>& rows() const { return rows_; }
    bool changed() const { return changed_; }

    // The dialog for Edit: the account's name and an empty password.
    AccountFields editFields(EntryId id) const;

    // The dialog's rules: a name of 1..31 characters that no other account
    // has (`editing` is the account being changed, if any) and a password of
    // at most 32 characters.
    control::Outcome check(const AccountFields& fields, std::optional<EntryId> editing = std::nullopt) const;

    // Each checks the fields first; on success the mark is set and the rows
    // are read again.
    control::Outcome add(const AccountFields& fields);
    control::Outcome edit(EntryId id, const AccountFields& fields);
    control::Outcome remove(EntryId id);

    // Saves the account file when the mark is set, then clears the mark.
    control::Outcome accept();

private:
    control::Outcome changedList(std::string message);

    HubState& state_;
    std::vector<Account> rows_;
    bool changed_ = false;
};

// Saves both lists to the account file.
control::Outcome saveAccountLists(const HubState& state);

}  // namespace kov::hub
