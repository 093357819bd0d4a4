/*
 * Keeps the four settings as tagged integer fields of one record and moves that record to and from
 * KovNet.cfg. loadRecord sets every setting, from its field or from its default. record() writes
 * all four back, and the file functions wrap these two.
 */
#include "kovhub/log/configuration.h"

#include <algorithm>
#include <fcntl.h>

#include "common/posix_io.h"

namespace kov::hub {

namespace {

constexpr std::uint32_t kTagAccounting = 10;
constexpr std::uint32_t kTagFileLogging = 11;
constexpr std::uint32_t kTagStorageCapacity = 12;
constexpr std::uint32_t kTagEventClassMask = 13;

}  // namespace

// Values clamp to the bounds: -1 becomes 42 and 10000 becomes 5000.
std::int32_t clampStorageCapacity(std::int64_t lines) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(lines, kMinStorageCapacity, kMaxStorageCapacity));
}

void Configuration::loadRecord(ByteView record) {
    RecordReader reader(record);
    // A missing field gives the default, so an empty record restores all four defaults.
    setAccounting(reader.integer(kTagAccounting).value_or(kDefaultAccounting) != 0);
    setFileLogging(reader.integer(kTagFileLogging).value_or(kDefaultFileLogging) != 0);
    // The word is signed: a stored 0xFFFFFFFF is -1, brought up to the minimum.
    setStorageCapacity(static_cast<std::int32_t>(reader.integer(kTagStorageCapacity).value_or(kDefaultStorageCapacity)));
    setEventClassMask(reader.integer(kTagEventClassMask).value_or(kDefaultEventClassMask));
}

Bytes Configuration::record() const {
    // Fields are written in tag order 10 to 13; the capacity is cast back to its unsigned word.
    return RecordWriter()
        .integer(kTagAccounting, accounting() ? 1 : 0)
        .integer(kTagFileLogging, fileLogging() ? 1 : 0)
        .integer(kTagStorageCapacity, static_cast<std::uint32_t>(storageCapacity()))
        .integer(kTagEventClassMask, eventClassMask())
        .finish();
}

void loadConfigurationFile(Configuration& configuration, const std::string& hostPath) {
    // A fixed 512-byte stack buffer; any longer file is read only up to that limit.
    std::uint8_t content[kConfigurationReadLimit];
    long length = 0;
    // If the open fails, length stays 0 and the record is empty.
    if (UniqueFd fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC)); fd) length = readFull(fd.get(), content, sizeof content);
    // A negative result from readFull is treated as an empty record, which means defaults.
    configuration.loadRecord(ByteView(content, static_cast<std::size_t>(std::max(length, 0L))));
}

int saveConfigurationFile(const Configuration& configuration, const std::string& hostPath) {
    return writeFileAtomically(hostPath, configuration.record());
}

}  // namespace kov::hub
