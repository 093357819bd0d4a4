// KOVUAF.WIN, the account file: the account list and the trusted address
// list as length-prefixed tagged-field records.
#pragma once

#include <cstddef>
#include <string>

#include "kovhub/accounts/account_lists.h"

namespace kov::hub {

inline constexpr char kAccountFileName[] = "KOVUAF.WIN";
inline constexpr std::size_t kMaxAccountRecord = 512;

// Appends the file's entries to the lists. A missing or unreadable file adds
// nothing; reading stops at a cut-off record or one above 512 bytes, and the
// whole records before it are kept.
void loadAccountFile(AccountLists& lists, const std::string& hostPath);

// Rewrites the file from the lists, crash-safely, readable by its owner
// alone (mode 0600; the owner of the file it replaces, or of its folder).
// Returns 0 or the errno of the failure; the lists are unchanged either way.
int saveAccountFile(const AccountLists& lists, const std::string& hostPath);

// Takes every permission of others and of the group from an existing file,
// as one made before the server kept it to its owner may have them.
void protectAccountFile(const std::string& hostPath);

}  // namespace kov::hub
