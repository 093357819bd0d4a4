/*
 * Keeps rows_, the page's copy of the trusted addresses, and re-reads it from state_.lists after
 * each edit. A changed_ mark records removals that are not saved yet. add saves the account lists
 * at once and clears the mark, remove only sets it, and accept saves only when it is set.
 */
#include "kovhub/ui/ip_addresses_page_model.h"

#include <algorithm>

#include "common/ipv4_address.h"
#include "kovhub/ui/accounts_page_model.h"

namespace kov::hub {

void IpAddressesPageModel::load() {
    readRows();
    changed_ = false;
}

void IpAddressesPageModel::readRows() {
    rows_.clear();
    for (const TrustedAddress& trusted : state_.lists.trustedAddresses())
        rows_.push_back({trusted.id, formatDottedQuad(trusted.address)});
}

control::Outcome IpAddressesPageModel::add(std::string_view text) {
    std::optional<std::uint32_t> address = parseDottedQuadValue(text);
    if (!address || *address == 0) return control::failure(control::kNotAnAddress, {std::string(text)});
    std::string shown = formatDottedQuad(*address);
    // A second entry would keep the address trusted after the first is removed.
    if (state_.lists.isTrusted(*address)) return control::failure(control::kAddressTrusted, {shown});
    // The list stores the formatted text. A refusal from the list is reported as "not an address".
    if (state_.lists.addTrustedAddress(shown) != EditResult::Done)
        return control::failure(control::kNotAnAddress, {std::string(text)});
    readRows();
    // The whole file is written, so earlier removals reach it too.
    if (control::Outcome saved = saveAccountLists(state_); !saved.ok()) return saved;
    changed_ = false;
    return control::success(shown + " added to the trusted addresses");
}

control::Outcome IpAddressesPageModel::remove(std::span<const EntryId> ids) {
    std::string removed;
    for (EntryId id : ids) {
        auto row = std::ranges::find(rows_, id, &TrustedAddressRow::id);
        // An id missing from rows_, or one the list does not remove, is skipped without failing
        // and adds no text.
        if (row == rows_.end() || state_.lists.removeTrustedAddress(id) != EditResult::Done) continue;
        removed += (removed.empty() ? "" : ", ") + row->text;
        changed_ = true;
    }
    readRows();
    // Two removed rows give "a, b removed from the trusted addresses"; none gives an empty
    // message.
    return control::success(removed.empty() ? std::string() : removed + " removed from the trusted addresses");
}

control::Outcome IpAddressesPageModel::find(std::string_view text, EntryId& id) const {
    std::optional<std::uint32_t> address = parseDottedQuadValue(text);
    if (!address || *address == 0) return control::failure(control::kNotAnAddress, {std::string(text)});
    std::string shown = formatDottedQuad(*address);
    // Addresses are compared as formatted text, so the first matching row wins.
    for (const TrustedAddressRow& row : rows_) {
        if (row.text == shown) {
            id = row.id;
            return control::success();
        }
    }
    return control::failure(control::kNoSuchAddress, {shown});
}

control::Outcome IpAddressesPageModel::accept() {
    if (!changed_) return control::success();
    // The mark is cleared before saving, so a failed save is not retried by a later accept.
    changed_ = false;
    return saveAccountLists(state_);
}

}  // namespace kov::hub
