/*
 * Keeps a copy of the account rows from the hub's lists, checks dialog fields, and applies add,
 * edit and remove directly to state_.lists. Every successful change goes through changedList,
 * which rereads the rows and sets the changed mark, so rows_ matches the lists after each change.
 * accept writes the account file only while the mark is set, and it clears the mark before saving,
 * whatever the save returns.
 */
#include "kovhub/ui/accounts_page_model.h"

#include <algorithm>

#include "kovhub/accounts/account_file.h"

namespace kov::hub {

void AccountsPageModel::load() {
    rows_ = state_.lists.accounts();
    changed_ = false;
}

AccountFields AccountsPageModel::editFields(EntryId id) const {
    // Looks the id up in the copied rows; an id that is not found gives an empty name, which
    // remove then uses in its failure message.
    auto row = std::ranges::find(rows_, id, &Account::id);
    return {row == rows_.end() ? std::string() : row->name, std::string()};
}

control::Outcome AccountsPageModel::check(const AccountFields& fields, std::optional<EntryId> editing) const {
    using namespace control;
    // An account without a name could only be matched by a login that names
    // nobody, which is not what anyone creating it means.
    if (fields.name.empty()) return failure(kNameMissing);
    // size() counts bytes, so a name in a multibyte encoding reaches kMaxUserNameLength with fewer
    // characters.
    if (fields.name.size() > kMaxUserNameLength) return failure(kNameTooLong, {fields.name});
    if (fields.password.size() > kMaxPasswordLength) return failure(kPasswordTooLong);
    // Logins find the first account of a name, so a second one of the same
    // name could never be used.
    if (auto other = state_.lists.findAccount(fields.name); other && other->id != editing)
        return failure(kNameTaken, {other->name});
    // Reached only when the name is non-empty, within both limits, and either unused or held by
    // the account being edited, so saving an account under its own name passes.
    return success();
}

control::Outcome AccountsPageModel::changedList(std::string message) {
    // The rows are reread from the lists rather than patched, so ids and order are the ones the
    // lists now hold.
    rows_ = state_.lists.accounts();
    changed_ = true;
    return control::success(std::move(message));
}

control::Outcome AccountsPageModel::add(const AccountFields& fields) {
    // check runs with no editing id, so any existing account of the same name fails with
    // kNameTaken.
    if (control::Outcome checked = check(fields); !checked.ok()) return checked;
    if (state_.lists.addAccount(fields.name, fields.password) != EditResult::Done)
        return control::failure(control::kNameTooLong, {fields.name});  // unreachable after the check
    return changedList("Account <" + fields.name + "> added");
}

control::Outcome AccountsPageModel::edit(EntryId id, const AccountFields& fields) {
    // Passing id lets the edited account keep its own name without a kNameTaken failure.
    if (control::Outcome checked = check(fields, id); !checked.ok()) return checked;
    if (state_.lists.changeAccount(id, fields.name, fields.password) != EditResult::Done)
        return control::failure(control::kNoSuchAccount, {fields.name});
    return changedList("Account <" + fields.name + "> changed");
}

control::Outcome AccountsPageModel::remove(EntryId id) {
    // The name is read before removal, because afterwards the row is gone and editFields would
    // give an empty name.
    std::string name = editFields(id).name;
    if (state_.lists.removeAccount(id) != EditResult::Done) return control::failure(control::kNoSuchAccount, {name});
    return changedList("Account <" + name + "> removed");
}

control::Outcome AccountsPageModel::accept() {
    // Nothing changed since load or the last accept, so the file is left as it is.
    if (!changed_) return control::success();
    changed_ = false;
    return saveAccountLists(state_);
}

control::Outcome saveAccountLists(const HubState& state) {
    // A nonzero result is an error number, which saveFailure turns into a message naming the file.
    if (int error = saveAccountFile(state.lists, state.files.accountFile))
        return control::saveFailure(state.files.accountFile, error);
    return control::success();
}

}  // namespace kov::hub
