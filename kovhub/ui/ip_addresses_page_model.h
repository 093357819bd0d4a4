// The IP addresses page and its "Trusted IP address" dialog: the trusted
// address list as the page shows it, adding and removing addresses.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kovhub/accounts/account_lists.h"
#include "kovhub/ui/control_messages.h"
#include "kovhub/ui/server_handle.h"

namespace kov::hub {

inline constexpr char kTrustedAddressesText[] =
    "Accounting is disengaged for the IP addresses listed\n"
    "below.  Include IP addresses for Kov nodes you don't\n"
    "want to bother authorizing individual accounts for.";
inline constexpr char kAddAddressLabel[] = "Add IP address";
inline constexpr char kRemoveAddressLabel[] = "Remove IP address";
inline constexpr char kAddressDialogTitle[] = "Trusted IP address";

struct TrustedAddressRow {
    EntryId id = 0;
    std::string text;  // "%d.%d.%d.%d"
};

class IpAddressesPageModel {
public:
    explicit IpAddressesPageModel(HubState& state) : state_(state) { load(); }

    // Reads the list and clears the addresses-changed mark.
    void load();
    // The trusted addresses not deleted, in list order.
    const std::vector<TrustedAddressRow>& rows() const { return rows_; }
    bool changed() const { return changed_; }

    // A text that reads as a dotted quad other than 0.0.0.0 and is not in the
    // list yet; the account file is saved at once.
    control::Outcome add(std::string_view text);
    // Marks every given entry deleted; the entries leave service at once and
    // the file at the next save (accepting the page saves it).
    control::Outcome remove(std::span<const EntryId> ids);
    // The first entry of an address, for removal by its text.
    control::Outcome find(std::string_view text, EntryId& id) const;

    // Saves the account file when the mark is set, then clears the mark.
    control::Outcome accept();

private:
    void readRows();

    HubState& state_;
    std::vector<TrustedAddressRow> rows_;
    bool changed_ = false;
};

}  // namespace kov::hub
