// A server state of its own in a temporary data directory, for the tests of
// the pages' logic and the administration commands.
#pragma once

#include <string>
#include <vector>

#include "common/record_file.h"
#include "kovhub/accounts/account_file.h"
#include "kovhub/ui/server_handle.h"
#include "log_test_support.h"

namespace kov::hub::testing {

struct HubFixture {
    TemporaryDirectory directory;
    Configuration configuration;
    AccountLists lists;
    HubState state{configuration, lists,
                   {directory.file(kAccountFileName), directory.file(kConfigurationFileName)}, nullptr};

    bool fileExists(const char* name) const { return std::filesystem::exists(directory.file(name)); }

    // The account names and the addresses KOVUAF.WIN holds, in file order.
    std::vector<std::string> namesInFile() const {
        AccountLists read;
        loadAccountFile(read, state.files.accountFile);
        std::vector<std::string> out;
        for (const Account& account : read.accounts()) out.push_back(account.name);
        return out;
    }
    std::vector<std::uint32_t> addressesInFile() const {
        AccountLists read;
        loadAccountFile(read, state.files.accountFile);
        std::vector<std::uint32_t> out;
        for (const TrustedAddress& trusted : read.trustedAddresses()) out.push_back(trusted.address);
        return out;
    }
    // The four words KovNet.cfg holds.
    struct SavedConfiguration {
        bool accounting;
        bool fileLogging;
        std::int32_t storageCapacity;
        std::uint32_t eventClassMask;
    };
    SavedConfiguration configurationInFile() const {
        Configuration read;
        loadConfigurationFile(read, state.files.configurationFile);
        return {read.accounting(), read.fileLogging(), read.storageCapacity(), read.eventClassMask()};
    }
};

}  // namespace kov::hub::testing
