/*
 * Derives both host paths from the data directory's host names for the fixed file names.
 */
#include "kovhub/accounts/account_file.h"
#include "kovhub/ui/server_handle.h"

namespace kov::hub {

ServerFiles serverFilesIn(const DataDirectory& directory) {
    return {directory.hostFileName(kAccountFileName), directory.hostFileName(kConfigurationFileName)};
}

}  // namespace kov::hub
