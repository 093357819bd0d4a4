// Fuzzes the readers of the server's own files and of typed addresses:
// whatever the bytes, the account file loads into lists whose names fit
// their field and whose saved form reads back the same; the configuration
// words stay within their bounds and survive a save; an address that parses
// is shown as text that parses back to it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/ipv4_address.h"
#include "common/record_file.h"
#include "kovhub/accounts/account_file.h"
#include "kovhub/accounts/account_lists.h"
#include "kovhub/log/configuration.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void accountFile(kov::ByteView input) {
    using namespace kov::hub;
    AccountLists lists;
    lists.loadRecords(kov::parseRecordFile(input, kMaxAccountRecord));
    for (const Account& account : lists.accounts())
        check(account.name.size() <= kMaxUserNameLength && account.name.find('\0') == std::string::npos);
    const auto saved = lists.records();
    for (const kov::Bytes& record : saved) check(record.size() <= kMaxAccountRecord);
    AccountLists reloaded;
    reloaded.loadRecords(saved);
    check(reloaded.records() == saved);
}

void configuration(kov::ByteView input) {
    using namespace kov::hub;
    Configuration configuration;
    configuration.loadRecord(input.first(std::min(input.size(), kConfigurationReadLimit)));
    check(configuration.storageCapacity() >= kMinStorageCapacity &&
          configuration.storageCapacity() <= kMaxStorageCapacity);
    Configuration again;
    again.loadRecord(configuration.record());
    check(again.record() == configuration.record());
}

void dottedQuad(kov::ByteView input) {
    using namespace kov;
    std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    if (auto address = parseDottedQuadValue(text)) check(parseDottedQuadValue(formatDottedQuad(*address)) == address);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kov::ByteView input(data, size);
    accountFile(input);
    configuration(input);
    dottedQuad(input);
    return 0;
}
