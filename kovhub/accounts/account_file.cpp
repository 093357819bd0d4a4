#include "kovhub/accounts/account_file.h"

#include <sys/stat.h>

#include "common/posix_io.h"
#include "common/record_file.h"

namespace kov::hub {

void loadAccountFile(AccountLists& lists, const std::string& hostPath) {
    lists.loadRecords(loadRecordFile(hostPath, kMaxAccountRecord));
}

int saveAccountFile(const AccountLists& lists, const std::string& hostPath) {
    // The hashes log in as they stand: only the server's user may read them.
    return writePrivateFileAtomically(hostPath, buildRecordFile(lists.records()));
}

void protectAccountFile(const std::string& hostPath) {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        ::chmod(hostPath.c_str(), info.st_mode & 0700);
}

}  // namespace kov::hub
