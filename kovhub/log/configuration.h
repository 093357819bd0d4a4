// The server's four settings and KovNet.cfg, the file that keeps them. The
// user-interface thread changes them; every thread reads them, so each is
// an atomic word.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "common/record.h"

namespace kov::hub {

inline constexpr char kConfigurationFileName[] = "KovNet.cfg";
// The bytes of KovNet.cfg that are read; the record needs about 20.
inline constexpr std::size_t kConfigurationReadLimit = 512;

// The history lengths the Events page accepts; other values are brought to
// the nearer bound, whichever way they come in.
inline constexpr std::int32_t kMinStorageCapacity = 42;
inline constexpr std::int32_t kMaxStorageCapacity = 5000;
std::int32_t clampStorageCapacity(std::int64_t lines);

// Bits of the event class mask.
enum class EventClass : std::uint32_t {
    Threads = 0x01,         // "Thread creation and termination"
    MiscServices = 0x02,    // "System Services (miscellaneous)"
    IoServices = 0x04,      // "System Services (I/O)"
    Authentication = 0x08,  // "Authentication"
};

class Configuration {
public:
    // Tag | setting                 | default
    // 10  | accounting switch       | 1
    // 11  | write event log to file | 0
    // 12  | storage capacity        | 300
    // 13  | event class mask        | 0xFFFFFFFB (every class but I/O)
    static constexpr bool kDefaultAccounting = true;
    static constexpr bool kDefaultFileLogging = false;
    static constexpr std::int32_t kDefaultStorageCapacity = 300;
    static constexpr std::uint32_t kDefaultEventClassMask = 0xFFFFFFFB;

    bool accounting() const { return accounting_.load(std::memory_order_relaxed); }
    bool fileLogging() const { return fileLogging_.load(std::memory_order_relaxed); }
    std::int32_t storageCapacity() const { return storageCapacity_.load(std::memory_order_relaxed); }
    std::uint32_t eventClassMask() const { return eventClassMask_.load(std::memory_order_relaxed); }
    // One bit test: events of classes that are off cost no more.
    bool logs(EventClass eventClass) const { return (eventClassMask() & static_cast<std::uint32_t>(eventClass)) != 0; }

    void setAccounting(bool on) { accounting_.store(on, std::memory_order_relaxed); }
    void setFileLogging(bool on) { fileLogging_.store(on, std::memory_order_relaxed); }
    void setStorageCapacity(std::int64_t lines) {
        storageCapacity_.store(clampStorageCapacity(lines), std::memory_order_relaxed);
    }
    void setEventClassMask(std::uint32_t mask) { eventClassMask_.store(mask, std::memory_order_relaxed); }

    // Back to the defaults, then each of the tags 10..13 that the record
    // holds; tags 10 and 11 read as 0 or 1 (anything but 0 is 1).
    void loadRecord(ByteView record);
    // Integer fields 10, 11, 12, 13 and the end byte.
    Bytes record() const;

private:
    std::atomic<bool> accounting_{kDefaultAccounting};
    std::atomic<bool> fileLogging_{kDefaultFileLogging};
    std::atomic<std::int32_t> storageCapacity_{kDefaultStorageCapacity};
    std::atomic<std::uint32_t> eventClassMask_{kDefaultEventClassMask};
};

// Reads up to 512 bytes of the file into the configuration; a missing file
// leaves the defaults.
void loadConfigurationFile(Configuration& configuration, const std::string& hostPath);
// Writes the record as the whole file, crash-safely. Returns 0 or the errno
// of the failure; nothing is reported beyond that.
int saveConfigurationFile(const Configuration& configuration, const std::string& hostPath);

}  // namespace kov::hub
