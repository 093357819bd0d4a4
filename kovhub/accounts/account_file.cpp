#include "kovhub/accounts/account_file.h"

#include "common/record_file.h"

namespace kov::hub {

void loadAccountFile(AccountLists& lists, const std::string& hostPath) {
    lists.loadRecords(loadRecordFile(hostPath, kMaxAccountRecord));
}

int saveAccountFile(const AccountLists& lists, const std::string& hostPath) {
    return saveRecordFile(hostPath, lists.records());
}

}  // namespace kov::hub
