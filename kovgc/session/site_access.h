// What a site's host may do to the user's files through transfers it
// starts. The defaults keep it to the download folder: it reads only there
// and replaces nothing. The user's own menu transfers are not limited.
#pragma once

#include <string>

namespace kov {

struct SiteAccess {
    // "Folder the host may read"; empty: the download folder.
    std::string hostReadFolder;
    // The host may read every file the drive table reaches.
    bool hostReadsEveryDrive = false;
    // A download may replace a file of the same name.
    bool hostMayReplace = false;

    bool operator==(const SiteAccess&) const = default;
};

}  // namespace kov
